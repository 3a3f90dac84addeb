/*
 * Shows a grid of taxpayers with their record counts per section and turns the user's pick into a
 * comma-separated answer. One snapshot query fills both the recordset and the grid's model, so a
 * position found by searching the recordset serves directly as a grid row. The first show loads
 * the rows sorted by code and then moves to the requested code, and a click on one of the first
 * three headings runs the query again in another order. A change of current cell refreshes the two
 * message lines and the count laid over the grid. Keys, double-clicks and clicks on that count end
 * in one method that stores the answer and closes the dialog, which the opening function then
 * reads.
 */
#include "entry/register/vista_general.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

#include "entry/engine/busqueda.h"
#include "entry/engine/secciones.h"
#include "entry/register/brw_mnt.h"
#include "entry/register/modelo_filas.h"
#include "platform/base/textos.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/colores.h"
#include "shell/configuracion.h"
#include "shell/errores.h"
#include "shell/etiqueta_pulsable.h"
#include "shell/form_inicializar.h"
#include "shell/globales.h"
#include "shell/menu_iconos.h"

namespace vex {

namespace {

constexpr int kSecciones = 14;
// Must equal the number of entries in kFijas. A grid column minus this is its section: column 14
// is section 11, while columns 0 to 2 give a negative number, which stands for no section.
constexpr int kPrimeraCuenta = 3;  // grid column of section 0
constexpr int kRegionales = 20;
constexpr int kSeccionRegional = 11;

// Indexed by section, so the order here must follow the section numbers. The accents are UTF-8,
// hence fromUtf8 wherever these are read.
const char* const kTitulosCortos[kSecciones] = {
    "Unidad Familiar", "Rdtos. Trabajo", "Inmobiliario",   "Mobiliario",    "Activ.Directas",
    "M.Empresariales", "Agrícolas-Gan.", "A.T.E.-U.T.E.",  "Ganancias-Pér.", "Reducciones",
    "Ded.Generales",   "D.Autonómicas",  "O.D.Patrimonio", "C.Pendientes"};

// The sortable columns: caption, field of the rows, sort key.
struct ColumnaFija {
  const char* titulo;
  // Names a column of the query's result. It feeds the model and the search criterion, so it must
  // match the names and aliases in ConsultaVistaGeneral.
  const char* campo;
  // Goes as it stands after ORDER BY, so it carries the table alias C. It can differ from campo:
  // the name column shows surnames and name joined but sorts by the first surname.
  const char* orden;
  int ancho;  // twips
};
constexpr ColumnaFija kFijas[3] = {
    {"Código", "Codigo", "C.Codigo", 1200}, {"N.I.F.", "Nif", "C.Nif", 1200}, {"Apellidos y Nombre", "Nombre", "C.Apellido1", 3900}};
constexpr int kAnchoCuenta = 480;  // twips
constexpr int kAltoFila = 270;     // twips
constexpr int kAltoCabeceras = 1380;

// The family that stands in for Arial, with the same metrics: a setting, Liberation Sans when
// it is missing.
QString FuenteArial() {
  const QString f = LeerIni(FicheroIniGeneral, QStringLiteral("General"), QStringLiteral("FuenteArial"));
  return f.isEmpty() ? QStringLiteral("Liberation Sans") : f;
}

// The section captions, printed upwards, one per count column.
class Cabeceras : public QWidget {
 public:
  // The width is in pixels, already converted, so that stepping by it keeps each caption over its
  // grid column without rounding drift.
  Cabeceras(QWidget* padre, int anchoColumna) : QWidget(padre), ancho_(anchoColumna) {
    setObjectName(QStringLiteral("PcFich"));
    setAutoFillBackground(true);
  }
  void FijarAnchoColumna(int ancho) {
    ancho_ = ancho;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter g(this);
    QFont letra(FuenteArial());
    letra.setPixelSize(qRound(140 / double(kTwipsPorPixel)));
    g.setFont(letra);
    g.setPen(ColorTexto);
    const int ascenso = QFontMetrics(letra).ascent();
    int x = Pixeles(45);
    for (int s = 0; s < kSecciones; ++s) {
      g.save();
      // After the turn of -90 degrees the text runs upwards and its baseline is a vertical line.
      // Moving right by the ascent puts the tops of the letters at x instead of the baseline. The
      // save and restore around it keep the turns from adding up.
      g.translate(x + ascenso, height() - Pixeles(30));
      g.rotate(-90);
      g.drawText(0, 0, QString::fromUtf8(kTitulosCortos[s]));
      g.restore();
      x += ancho_;
    }
  }

 private:
  int ancho_;
};

}  // namespace

QString TituloCortoSeccion(int seccion) {
  return seccion >= 0 && seccion < kSecciones ? QString::fromUtf8(kTitulosCortos[seccion]) : QString();
}

QString ConsultaVistaGeneral(int columnaOrden) {
  // Grouped, a count of no rows is no row, so Null; ungrouped it is 0.
  const auto cuenta = [](const QString& tabla, const QString& alias, bool nuloSinFilas) {
    // The three-argument arg() replaces all markers in one pass, so text put in is not scanned
    // again. The subquery is tied to the outer row through C.Codigo, and each call passes its own
    // alias.
    return QStringLiteral("(SELECT Count(*) FROM [%1] AS %2 WHERE %2.Codigo = C.Codigo%3)")
        .arg(tabla, alias, nuloSinFilas ? QStringLiteral(" GROUP BY %1.Codigo").arg(alias) : QString());
  };
  QStringList columnas{QStringLiteral("C.Codigo"), QStringLiteral("C.Nif"),
                       QStringLiteral("(C.Apellido1 & ' ' & C.Apellido2 & ', ' & C.Nombre) AS Nombre")};
  for (int s = 0; s < kSecciones; ++s) {
    // The regional count adds up 20 tables: k = 7 reads Autonomicas07 under the alias A7. These
    // counts stay ungrouped because a single Null term would make the whole sum Null.
    if (s == kSeccionRegional) {
      QStringList regionales;
      for (int k = 1; k <= kRegionales; ++k)
        regionales << cuenta(QStringLiteral("Autonomicas%1").arg(k, 2, 10, QLatin1Char('0')), QStringLiteral("A%1").arg(k), false);
      columnas << u'(' + regionales.join(QStringLiteral(" + ")) + QStringLiteral(") AS C11");
    } else {
      columnas << cuenta(QString::fromLatin1(SeccionDe(s)->tabla), QStringLiteral("S%1").arg(s), true) +
                      QStringLiteral(" AS C%1").arg(s);
    }
  }
  // An index outside 0 to 2 falls back to the nearest sortable column, so kFijas is never read out
  // of bounds.
  const int c = std::clamp(columnaOrden, 0, 2);
  return QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
         QStringLiteral(" FROM [Contribuyentes] AS C WHERE C.Apl2 = 1 ORDER BY ") + QString::fromLatin1(kFijas[c].orden);
}

// Only builds and places the widgets; the query waits for the first show.
VistaGeneral::VistaGeneral(const QString& codigo, QWidget* padre) : QDialog(padre), codigoInicial_(codigo) {
  setObjectName(QStringLiteral("VistaGeneral"));
  setWindowTitle(QStringLiteral("Vista General"));
  setProperty("Tag", codigo);

  titulo_ = new QLabel(QStringLiteral("Vista general de todos los códigos de KWO"), this);
  titulo_->setObjectName(QStringLiteral("lb_0"));
  QFont grande = titulo_->font();
  grande.setBold(true);
  titulo_->setFont(grande);

  auto* buscar = new EtiquetaPulsable(this);
  buscar->setObjectName(QStringLiteral("ImBuscar"));
  buscar->setPixmap(MenuIconos().ImBuscar[std::clamp(TemaColor, 0, 3)]);
  buscar->setAlignment(Qt::AlignCenter);
  buscar->alPulsar = [this] { ImBuscar_Click(); };
  imBuscar_ = buscar;
  auto* lbBuscar = new EtiquetaPulsable(QStringLiteral("Buscar"), this);
  lbBuscar->setObjectName(QStringLiteral("lb_1"));
  lbBuscar->alPulsar = [this] { ImBuscar_Click(); };

  modelo_ = new ModeloFilas(this);
  grid_ = CrearRejilla(*this, QStringLiteral("Dg"), *modelo_, false, Pixeles(kAltoFila));
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The filter sees the grid's keys before the table does, so Return, F4 and Escape can act on the
  // dialog.
  grid_->installEventFilter(this);
  // Tied to the selection model the grid has at this point. Giving the grid another model later
  // would replace it and leave this connection on the old one.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { CeldaActual(); });
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { Cabecera_Click(c); });
  connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { DevolverValor(QStringLiteral("0")); });
  // The user scrolling the grid moves the cells under the count laid over one: back to the
  // code, which hides the count. A scroll that follows the current cell moves the count along.
  const auto alDesplazar = [this] {
    // Called without scrolling into view, which would undo the user's own scroll.
    if (FilaActual() >= 0 && ColumnaActual() != 0) IrA(FilaActual(), 0, false);
  };
  for (QScrollBar* barra : {grid_->verticalScrollBar(), grid_->horizontalScrollBar()}) {
    // actionTriggered comes from the user's actions and not from setValue, so it tells them apart
    // from a scroll made by scrollTo. valueChanged covers both and puts the count back over its
    // cell.
    connect(barra, &QScrollBar::actionTriggered, this, alDesplazar);
    connect(barra, &QScrollBar::valueChanged, this, [this] { CeldaActual(); });
  }

  cabeceras_ = new Cabeceras(this, Pixeles(kAnchoCuenta));

  txDg_ = new QLineEdit(this);
  txDg_->setObjectName(QStringLiteral("TxDg"));
  txDg_->setReadOnly(true);
  // The focus stays in the grid, whose keys the event filter handles.
  txDg_->setFocusPolicy(Qt::NoFocus);
  txDg_->setAlignment(Qt::AlignCenter);
  txDg_->setToolTip(QStringLiteral(" Ver los registros ... "));
  txDg_->setCursor(Qt::PointingHandCursor);
  txDg_->installEventFilter(this);
  txDg_->hide();

  for (int i = 0; i < 2; ++i) {
    mensaje_[i] = new QLabel(this);
    mensaje_[i]->setObjectName(QStringLiteral("LbMsg_%1").arg(i));
  }

  // Loading.
  mensaje_[0]->clear();
  mensaje_[1]->clear();
  grid_->lower();
  Colocar();
  FormInicializar(*this, 0, 0, true, true);
  FijarColorFondo(*cabeceras_, ColorTema5);
  FijarColorTexto(*titulo_, ColorTema3);
  for (QLabel* m : mensaje_) FijarColorTexto(*m, ColorTema3);
  FijarColorFondo(*txDg_, ColorTema2);
}

VistaGeneral::~VistaGeneral() = default;

void VistaGeneral::Colocar() {
  const int margen = 8;
  int anchoFijas = 0;
  // Each width is converted before adding, as in MontarConsulta, so the total matches the real
  // columns to the pixel. In twips the fixed columns take 1200 + 1200 + 3900 = 6300 and the counts
  // 14 × 480 = 6720.
  for (const ColumnaFija& c : kFijas) anchoFijas += Pixeles(c.ancho);
  const int anchoCuentas = kSecciones * Pixeles(kAnchoCuenta);
  const int barra = grid_->verticalScrollBar()->sizeHint().width();
  const int anchoGrid = anchoFijas + anchoCuentas + barra + 2 * grid_->frameWidth();
  titulo_->setGeometry(margen, margen, 420, 22);
  imBuscar_->setGeometry(margen + anchoGrid - 84, margen, 22, 22);
  findChild<QLabel*>(QStringLiteral("lb_1"))->setGeometry(margen + anchoGrid - 60, margen, 60, 22);
  const int arribaCabeceras = margen + 30;
  // Starts after the grid's left frame and the fixed columns, so that the first caption stands
  // over column 3.
  cabeceras_->setGeometry(margen + grid_->frameWidth() + anchoFijas, arribaCabeceras, anchoCuentas,
                          Pixeles(kAltoCabeceras));
  const int filas = 22;
  const int altoGrid = Pixeles(kAltoFila) * (filas + 1) + 2 * grid_->frameWidth() + 4;
  grid_->setGeometry(margen, cabeceras_->y() + cabeceras_->height(), anchoGrid, altoGrid);
  mensaje_[0]->setGeometry(margen, grid_->y() + altoGrid + 4, anchoGrid, 20);
  mensaje_[1]->setGeometry(margen, mensaje_[0]->y() + 20, anchoGrid, 20);
  setFixedSize(anchoGrid + 2 * margen, mensaje_[1]->y() + 20 + margen);
}

void VistaGeneral::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Form_Activate();
}

void VistaGeneral::Form_Activate() {
  // A dialog gets a show event each time it is shown; the flag keeps a later one from reloading
  // the rows and losing the user's place. It is cleared before the work, so a nested call also
  // returns at once.
  if (!primeraActivacion_) return;
  primeraActivacion_ = false;
  cabeceras_->update();
  // Sorting by code must come before SituarCodigo: the first code not below the one sought is the
  // nearest only in code order.
  MontarConsulta(0);
  SituarCodigo(codigoInicial_);
  if (grid_->isEnabled()) grid_->setFocus();
  PunteroNormal();
}

void VistaGeneral::MontarConsulta(int c) {
  c = std::clamp(c, 0, 2);
  const QString titulo = QString::fromUtf8(kFijas[c].titulo);
  imBuscar_->setToolTip(QStringLiteral(" Buscar registro por  '") + titulo + QStringLiteral("' "));
  setWindowTitle(QStringLiteral("Vista General (ordenado por ") + titulo + u')');
  columnaOrden_ = c;
  // Repeats the query for as long as TratarError answers te::Reintentar. With another answer, the
  // recordset and the model are both emptied, so neither keeps rows of the former order.
  for (;;) {
    int r;
    try {
      filas_ = BDRenta.OpenRecordset(ConsultaVistaGeneral(c), jet::dbOpenSnapshot);
      break;
    } catch (const std::exception& e) {
      r = TratarError(objectName(), QStringLiteral("MontarConsulta()"), ErrorDesde(e));
    }
    if (r != te::Reintentar) {
      filas_ = jet::Recordset();
      modelo_->Cargar(filas_, {});
      return;
    }
  }
  QList<ColumnaModelo> columnas;
  for (const ColumnaFija& f : kFijas) columnas.append({QString::fromLatin1(f.campo), QString::fromUtf8(f.titulo), Qt::AlignLeft, {}});
  for (int s = 0; s < kSecciones; ++s)
    columnas.append({QStringLiteral("C%1").arg(s), QString::number(s), Qt::AlignHCenter, {}});
  modelo_->Cargar(filas_, columnas);
  // The widths follow the loading because a header has no sections to resize until the model has
  // columns.
  for (int k = 0; k < 3; ++k) grid_->setColumnWidth(k, Pixeles(kFijas[k].ancho));
  for (int s = 0; s < kSecciones; ++s) grid_->setColumnWidth(kPrimeraCuenta + s, Pixeles(kAnchoCuenta));
  if (modelo_->rowCount() > 0) IrA(0, c);
  // Needed even after IrA: currentChanged is not emitted when there are no rows or the current
  // cell stays the same.
  CeldaActual();
}

int VistaGeneral::FilaActual() const {
  // -1 means no current cell. Callers test this one, since ColumnaActual answers 0 in that case,
  // the same as for the code column.
  const QModelIndex i = grid_->currentIndex();
  return i.isValid() ? i.row() : -1;
}

int VistaGeneral::ColumnaActual() const {
  const QModelIndex i = grid_->currentIndex();
  return i.isValid() ? i.column() : 0;
}

QString VistaGeneral::CodigoFila(int fila) const { return modelo_->Texto(fila, 0); }

void VistaGeneral::IrA(int fila, int columna, bool mostrar) {
  // Also keeps std::clamp from getting an upper limit of -1, below its lower one, which is
  // undefined.
  if (modelo_->rowCount() == 0) return;
  const QModelIndex i =
      modelo_->index(std::clamp(fila, 0, modelo_->rowCount() - 1), std::clamp(columna, 0, modelo_->columnCount() - 1));
  // Emits currentChanged when the cell changes, which runs CeldaActual. If scrollTo then moves the
  // grid, valueChanged runs it again and the count follows.
  grid_->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
  if (mostrar) grid_->scrollTo(i);
}

// The message lines and the count over the current cell.
void VistaGeneral::CeldaActual() {
  const int fila = FilaActual(), columna = ColumnaActual();
  // Hidden first, so that the early returns below leave no count over a former cell.
  txDg_->hide();
  if (fila < 0 || columna < kPrimeraCuenta) {
    mensaje_[0]->setText(QStringLiteral(" Return o Doble-Click para seleccionar el código"));
    mensaje_[1]->setText(QStringLiteral(" Seleccione con el ratón la cabecera de esta columna para ordenarla."));
    return;
  }
  const QString titulo = TituloCortoSeccion(columna - kPrimeraCuenta);
  const QString cuenta = modelo_->Texto(fila, columna);
  mensaje_[0]->setText(QStringLiteral(" Return para ir a ") + titulo);
  if (cuenta.isEmpty()) {
    mensaje_[1]->clear();
    return;
  }
  mensaje_[1]->setText(QStringLiteral(" Hay ") + cuenta + QStringLiteral(" registro(s) de ") + titulo +
                       QStringLiteral(" (pulse F4 para verlos ...)"));
  const QRect celda = grid_->visualRect(grid_->currentIndex());
  // visualRect is relative to the grid's viewport, while the count is a child of the dialog, so
  // the corner has to be translated.
  const QPoint p = grid_->viewport()->mapTo(this, celda.topLeft());
  txDg_->setGeometry(p.x(), p.y(), celda.width() + 1, celda.height() + 1);
  txDg_->setText(cuenta);
  txDg_->show();
  txDg_->raise();
}

void VistaGeneral::SituarCodigo(const QString& codigo) {
  if (codigo.isEmpty() || modelo_->rowCount() == 0) return;
  try {
    // With codes 10, 20 and 30, looking for 15 finds position 1, which is row 1; looking for 40
    // finds nothing and goes to the last row, 2. A search that throws leaves the current cell as
    // it was.
    filas_.FindFirst(QStringLiteral("Codigo >= ?"), {codigo});
    IrA(filas_.NoMatch() ? modelo_->rowCount() - 1 : int(filas_.AbsolutePosition()), ColumnaActual());
  } catch (const std::exception&) {
  }
}

// The answer names the cell the search was opened from: the view's rows, read-only, need no
// refresh before it closes.
void VistaGeneral::RetornarSeleccion(int seccion) {
  const int fila = FilaActual();
  // F4 on columns 0 to 2 arrives here with a negative section and does nothing.
  if (seccion < 0 || fila < 0) return;
  const QString codigo = CodigoFila(fila);
  const QString contador = BuscarEnSeccion(MostrarBrwMnt, seccion, codigo);
  if (contador.isEmpty()) return;
  Responder(seccion, codigo, contador);
}

void VistaGeneral::DevolverValor(const QString& contador) {
  const int fila = FilaActual();
  if (fila < 0) return;
  // A negative section is let through here, unlike in RetornarSeleccion, because Responder writes
  // it as E.
  Responder(ColumnaActual() - kPrimeraCuenta, CodigoFila(fila), contador);
}

void VistaGeneral::Responder(int seccion, const QString& codigo, const QString& contador) {
  // From column 5 with code 7 and counter 0 the answer is "2,7,0"; from column 1 it is "E,7,0". It
  // is stored before accept() ends the dialog; reject() leaves it empty.
  respuesta_ = (seccion < 0 ? QStringLiteral("E") : QString::number(seccion)) + u',' + codigo + u',' + contador;
  accept();
}

void VistaGeneral::ImBuscar_Click() {
  if (modelo_->rowCount() == 0) return;
  const QString respuesta = InputBox(imBuscar_->toolTip() + QStringLiteral("\n\n\nIntroducir el valor a buscar:"),
                                     QStringLiteral("Buscar un registro ..."));
  if (Recortar(respuesta).isEmpty()) return;
  const QString campo = QString::fromLatin1(kFijas[columnaOrden_].campo);
  // Moves to the sort column first, so the cell stands there even if the search below throws.
  IrA(std::max(0, FilaActual()), columnaOrden_);
  try {
    // The typed value goes as a parameter, so quotes in it cannot break the criterion. The field
    // name comes from kFijas.
    filas_.FindFirst(u'[' + campo + QStringLiteral("] >= ?"), {respuesta});
    IrA(filas_.NoMatch() ? modelo_->rowCount() - 1 : int(filas_.AbsolutePosition()), columnaOrden_);
  } catch (const std::exception&) {
  }
}

void VistaGeneral::Cabecera_Click(int c) {
  if (c >= 0 && c < kPrimeraCuenta) {
    // Loading again puts the current cell on the first row; the taxpayer that was current is not
    // looked up again.
    MontarConsulta(c);
    return;
  }
  MsgBox(QStringLiteral("No se permite ordenar por esta columna."), mb::Informacion, QStringLiteral("Información"));
}

bool VistaGeneral::eventFilter(QObject* o, QEvent* e) {
  if (o == txDg_ && e->type() == QEvent::MouseButtonRelease) {
    RetornarSeleccion(ColumnaActual() - kPrimeraCuenta);
    return true;
  }
  if (o == grid_ && e->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(e);
    const bool control = k->modifiers() & Qt::ControlModifier;
    switch (k->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter: DevolverValor(QStringLiteral("0")); return true;
      case Qt::Key_F4: RetornarSeleccion(ColumnaActual() - kPrimeraCuenta); return true;
      case Qt::Key_Escape: reject(); return true;
      case Qt::Key_Home:
      case Qt::Key_End:
        // Without Ctrl these keys go on to the table's own handling. With it, the row becomes the
        // first or last and the column is kept.
        if (!control) break;
        IrA(k->key() == Qt::Key_Home ? 0 : modelo_->rowCount() - 1, ColumnaActual());
        return true;
      default: break;
    }
  }
  return QDialog::eventFilter(o, e);
}

QString AbrirVistaGeneral(const QString& codigo) {
  VistaGeneral vista(codigo);
  MostrarModal(vista);
  // Read once the modal run is over; the result is a copy, as the dialog is destroyed on return.
  return vista.Respuesta();
}

}  // namespace vex
