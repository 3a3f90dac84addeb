#include "agency/modelos_presentados.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <vector>

#include "agency/kwo_json.h"
#include "agency/presentacion_directa.h"
#include "agency/validar_pat.h"
#include "entry/engine/busqueda.h"
#include "entry/register/brw_mnt.h"
#include "platform/base/informe_errores.h"
#include "platform/base/texto_es.h"
#include "platform/base/textos.h"
#include "platform/jet/dao.h"
#include "platform/net/https.h"
#include "platform/ui/ajuste.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/colores.h"
#include "shell/configuracion.h"
#include "shell/consultas.h"
#include "shell/etiqueta_pulsable.h"
#include "shell/form_inicializar.h"
#include "shell/globales.h"
#include "shell/menu_iconos.h"

namespace vex {

namespace {

const QString kNombre = QStringLiteral("ModelosPresentados");
constexpr int kColumnas = 9;
constexpr int kColumnaPdf = 6;
constexpr int kColumnaDireccion = 8;

// The in-memory table the grid shows: rows of 9 texts, read only.
class TablaModelos : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(filas_.size()); }
  int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : kColumnas; }
  QVariant data(const QModelIndex& i, int rol) const override {
    if (!i.isValid() || (rol != Qt::DisplayRole && rol != Qt::ToolTipRole)) return {};
    return filas_[size_t(i.row())][size_t(i.column())];
  }
  QVariant headerData(int s, Qt::Orientation o, int rol) const override {
    static const char* kTitulos[kColumnas] = {"Modelo", "Tipo",  "Fecha / Hora", "Justificante", "NRC",
                                              "Importe", "PDF", "Contador",     "Dirección"};
    if (rol != Qt::DisplayRole) return {};
    if (o == Qt::Horizontal && s >= 0 && s < kColumnas) return QString::fromUtf8(kTitulos[s]);
    return o == Qt::Vertical ? QVariant(s + 1) : QVariant();
  }
  Qt::ItemFlags flags(const QModelIndex& i) const override {
    return i.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
  }
  void Fijar(std::vector<std::vector<QString>> filas) {
    beginResetModel();
    filas_ = std::move(filas);
    endResetModel();
  }
  // The cells emptied, the number of rows kept.
  void Vaciar() {
    if (filas_.empty()) return;
    for (auto& f : filas_) std::fill(f.begin(), f.end(), QString());
    emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnas - 1));
  }
  QString Celda(int fila, int columna) const {
    return fila >= 0 && fila < rowCount() ? filas_[size_t(fila)][size_t(columna)] : QString();
  }

 private:
  std::vector<std::vector<QString>> filas_;
};

TablaModelos& Tabla(QAbstractTableModel* m) { return static_cast<TablaModelos&>(*m); }

bool EsIntro(int tecla) { return tecla == Qt::Key_Return || tecla == Qt::Key_Enter; }

}  // namespace

QString FechaRespuesta(const QString& t) {
  QDate d = QDate::fromString(t.trimmed(), QStringLiteral("yyyy-MM-dd"));
  if (!d.isValid()) d = FechaDesdeTexto(t.trimmed()).value_or(QDate());
  return d.isValid() ? FormatoFecha(d, u"dd-mm-yyyy") : t;
}

QString ValorIdRespuesta(const QString& clave, const QString& respuesta) {
  for (const QString& linea : respuesta.split(QStringLiteral("\r\n"))) {
    const qsizetype p = linea.indexOf(clave, 0, Qt::CaseInsensitive);
    if (p >= 0) return linea.mid(p + clave.size());
  }
  return {};
}

std::optional<QStringList> CargarModelosPresentados(const QString& codigo) {
  QStringList filas;
  const auto fallo = EjecutarReintentando(kNombre, QStringLiteral("CargarModelosPresentados%()"), [&] {
    filas.clear();
    jet::Recordset rs = BDRenta.OpenRecordset(
        QStringLiteral("SELECT Modelo, Tipo, Contador, Respuesta FROM ModelosPresentados WHERE Codigo = ? "
                       "ORDER BY Modelo, Tipo, Contador"),
        jet::dbOpenSnapshot, 0, {codigo});
    for (; !rs.Eof(); rs.MoveNext()) {
      const QString r = rs[QStringLiteral("Respuesta")].Texto();
      if (r.trimmed().isEmpty()) continue;
      const QStringList campos = {rs[QStringLiteral("Modelo")].Texto(),
                                  rs[QStringLiteral("Tipo")].Texto(),
                                  FechaRespuesta(ValorIdRespuesta(QStringLiteral("Fecha="), r)) + QStringLiteral("  ") +
                                      ValorIdRespuesta(QStringLiteral("Hora="), r),
                                  ValorIdRespuesta(QStringLiteral("Justificante="), r),
                                  ValorIdRespuesta(QStringLiteral("NRCPago="), r),
                                  ValorIdRespuesta(QStringLiteral("ImporteAIngresar="), r),
                                  QString(),
                                  rs[QStringLiteral("Contador")].Texto(),
                                  ValorIdRespuesta(QStringLiteral("urlpdf="), r)};
      filas << campos.join(u'|');
    }
    rs.Close();
  });
  if (fallo) return std::nullopt;
  return filas;
}

ModelosPresentados::ModelosPresentados(QWidget* padre) : QDialog(padre) {
  setObjectName(kNombre);
  setWindowTitle(QStringLiteral("Modelos Presentados"));
  resize(Pixeles(13200), Pixeles(6600));
  const char* rotulos[] = {"Código", "N I F", " Razón Social"};
  const QRect sitios[] = {{Pixeles(1200), Pixeles(240), Pixeles(1500), Pixeles(330)},
                          {Pixeles(3900), Pixeles(240), Pixeles(1500), Pixeles(330)},
                          {Pixeles(7000), Pixeles(240), Pixeles(5900), Pixeles(330)}};
  const int xRotulo[] = {240, 3000, 5600};
  for (int i = 0; i < 3; ++i) {
    auto* l = new QLabel(QString::fromUtf8(rotulos[i]), this);
    l->setObjectName(QStringLiteral("Lb_%1").arg(i));
    l->setGeometry(Pixeles(xRotulo[i]), Pixeles(270), Pixeles(900), Pixeles(300));
    cmp_[i] = new QLineEdit(this);
    cmp_[i]->setObjectName(QStringLiteral("Cmp_%1").arg(i));
    cmp_[i]->setGeometry(sitios[i]);
    cmp_[i]->installEventFilter(this);
  }
  cmp_[1]->setReadOnly(true);
  cmp_[2]->setReadOnly(true);
  auto* brw = new EtiquetaPulsable(this);
  brw->setObjectName(QStringLiteral("ImBrw"));
  brw->setPixmap(MenuIconos().ImBuscar[std::clamp(TemaColor, 0, 3)]);
  brw->setToolTip(QStringLiteral(" Buscar un código "));
  brw->alPulsar = [this] { ImBrw_Click(); };
  brw->setGeometry(Pixeles(2760), Pixeles(240), 22, 22);
  imBrw_ = brw;

  modelo_ = new TablaModelos(this);
  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("DbGrid"));
  grid_->setModel(modelo_);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->verticalHeader()->setDefaultSectionSize(Pixeles(280));
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->setGeometry(Pixeles(240), Pixeles(840), Pixeles(12700), Pixeles(4800));
  // Wide enough for the bold headings and the whole date and time of a filing.
  const int anchos[kColumnas] = {900, 500, 2500, 2100, 1800, 1200, 500, 1000, 1700};
  for (int c = 0; c < kColumnas; ++c) grid_->setColumnWidth(c, Pixeles(anchos[c]));
  grid_->installEventFilter(this);
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { ColocarPdf(); });

  pcDg_ = new QToolButton(grid_->viewport());
  pcDg_->setObjectName(QStringLiteral("PcDg"));
  pcDg_->setText(QStringLiteral("PDF"));
  pcDg_->setToolTip(QStringLiteral("Abrir el justificante de la presentación"));
  pcDg_->hide();
  connect(pcDg_, &QToolButton::clicked, this, &ModelosPresentados::PcDg_Click);

  auto* salir = new QPushButton(QStringLiteral("&Salir"), this);
  salir->setObjectName(QStringLiteral("CmOp_0"));
  salir->setGeometry(Pixeles(11300), Pixeles(5880), Pixeles(1600), Pixeles(420));
  salir->setAutoDefault(false);
  connect(salir, &QPushButton::clicked, this, &QDialog::close);
  FormInicializar(*this, 0, 0, true, true);
  AjustarAnchosATextos(*this);
}

ModelosPresentados::~ModelosPresentados() = default;

void ModelosPresentados::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (activado_) return;
  activado_ = true;
  cmp_[0]->setText(LeerIni(FicheroIniGeneral, QStringLiteral("General"), QStringLiteral("UltimoCodigoKWO")));
  cmp_[0]->setFocus();
  CodigoConFoco();
  PunteroNormal();
}

void ModelosPresentados::CodigoConFoco() {
  cmp_[0]->selectAll();
  imBrw_->show();
  for (int i : {1, 2}) {
    cmp_[i]->clear();
    cmp_[i]->setEnabled(false);
  }
  Tabla(modelo_).Vaciar();
  grid_->setEnabled(false);
  pcDg_->hide();
}

bool ModelosPresentados::eventFilter(QObject* o, QEvent* e) {
  if (o == cmp_[0] && e->type() == QEvent::FocusIn) {
    CodigoConFoco();
  } else if ((o == cmp_[1] || o == cmp_[2]) && e->type() == QEvent::FocusIn && grid_->isEnabled()) {
    grid_->setFocus();
  } else if (o == cmp_[0] && e->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Escape) {
      close();
      return true;
    }
    if (k->key() == Qt::Key_L && k->modifiers() == Qt::ControlModifier) {
      ImBrw_Click();
      return true;
    }
    if (EsIntro(k->key())) {
      Buscar();
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

void ModelosPresentados::Buscar() {
  const QString codigo = cmp_[0]->text().trimmed();
  if (!SituarContribuyente(codigo)) {
    MsgBox(QStringLiteral("El código no existe."), mb::Informacion, QStringLiteral("Información"));
    return;
  }
  cmp_[1]->setText(RsContribuyentes[QStringLiteral("NIF")].Texto());
  cmp_[2]->setText(NombreCompleto(RsContribuyentes));
  ls_.clear();
  if (const std::optional<QStringList> filas = CargarModelosPresentados(codigo)) ls_ = *filas;
  if (ls_.isEmpty()) {
    PunteroNormal();
    MsgBox(QStringLiteral("No existen modelos presentados del código ") + codigo, mb::Informacion,
           QStringLiteral("Información"));
    return;
  }
  LlenarGrid();
  imBrw_->hide();
  for (int i : {1, 2}) cmp_[i]->setEnabled(true);
  grid_->setEnabled(true);
  grid_->setFocus();
  grid_->setCurrentIndex(modelo_->index(0, 0));
  ColocarPdf();
}

void ModelosPresentados::LlenarGrid() {
  // A single filed model gives a second, empty row.
  const qsizetype n = ls_.size() == 1 ? 2 : ls_.size();
  auto filas = std::vector<std::vector<QString>>(static_cast<size_t>(n), std::vector<QString>(kColumnas));
  for (qsizetype f = 0; f < ls_.size(); ++f) {
    QStringList partes;
    TrocearTexto(ls_[f], u'|', partes);
    for (int c = 0; c < kColumnas && c < partes.size(); ++c) filas[size_t(f)][size_t(c)] = partes[c];
  }
  Tabla(modelo_).Fijar(std::move(filas));
}

void ModelosPresentados::ColocarPdf() {
  const QModelIndex actual = grid_->currentIndex();
  if (!actual.isValid() || Tabla(modelo_).Celda(actual.row(), kColumnaDireccion).trimmed().isEmpty()) {
    pcDg_->hide();
    return;
  }
  const QRect celda = grid_->visualRect(modelo_->index(actual.row(), kColumnaPdf));
  pcDg_->setGeometry(celda.x(), celda.y(), celda.width() + 1, grid_->rowHeight(actual.row()));
  pcDg_->show();
  pcDg_->raise();
}

void ModelosPresentados::PcDg_Click() {
  const QModelIndex actual = grid_->currentIndex();
  if (!actual.isValid()) return;
  const QString direccion = Tabla(modelo_).Celda(actual.row(), kColumnaDireccion).trimmed();
  if (direccion.isEmpty()) return;
  // The address came from the server: followed only to the agency's hosts.
  if (net::DireccionDeLaAgencia(direccion, kwo::HostsAgencia()))
    kwo::LlamarWeb(direccion);
  else
    MsgBox(QStringLiteral("La dirección del justificante no es de la AEAT, por lo que no se ha abierto:\n\n") + direccion,
           mb::Informacion, QStringLiteral("Información"));
}

void ModelosPresentados::ImBrw_Click() {
  if (!HayContribuyentes()) return;
  const QString codigo = RegBuscar(MostrarBrwMnt, QStringLiteral("EntradaDatos"), cmp_[0]->text(), {}, {}, {});
  if (!codigo.isEmpty()) cmp_[0]->setText(codigo);
  cmp_[0]->setFocus();
}

void ModelosPresentadosPD() {
  ModelosPresentados ventana;
  MostrarModal(ventana);
}

}  // namespace vex
