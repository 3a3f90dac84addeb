#include "shell/tel_email.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

#include "shell/form_inicializar.h"
#include "platform/base/error.h"
#include "platform/base/informe_errores.h"
#include "platform/base/textos.h"
#include "platform/jet/dao.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/colores.h"
#include "shell/procesos.h"

namespace vex {

void ModeloTelEmail::Fijar(std::vector<QStringList> filas) {
  beginResetModel();
  filas_ = std::move(filas);
  endResetModel();
}

int ModeloTelEmail::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : int(filas_.size()); }

int ModeloTelEmail::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : kColumnas; }

QVariant ModeloTelEmail::data(const QModelIndex& indice, int rol) const {
  if (!indice.isValid() || rol != Qt::DisplayRole || indice.row() >= rowCount()) return {};
  const QStringList& f = filas_[size_t(indice.row())];
  return indice.column() < f.size() ? f[indice.column()] : QString();
}

QVariant ModeloTelEmail::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
  static const char* const kTitulos[kColumnas] = {"Nombre", "NIF", "Teléfono", "Email", "Tipo"};
  if (rol != Qt::DisplayRole) return {};
  if (orientacion == Qt::Vertical) return seccion + 1;
  return seccion >= 0 && seccion < kColumnas ? QString::fromUtf8(kTitulos[seccion]) : QVariant();
}

QString ModeloTelEmail::UnboundRowsSelected(const QItemSelectionModel& seleccion) {
  std::vector<int> filas;
  for (const QModelIndex& i : seleccion.selectedRows()) filas.push_back(i.row());
  std::sort(filas.begin(), filas.end());
  filas.erase(std::unique(filas.begin(), filas.end()), filas.end());
  QString texto;
  for (int f : filas) texto += QStringLiteral(";%1;").arg(f);
  return texto;
}

void ModeloTelEmail::UnboundDeleteRows(const QString& filas) {
  std::vector<int> numeros;
  for (const QString& p : filas.split(u';', Qt::SkipEmptyParts)) {
    bool ok = false;
    const int n = p.toInt(&ok);
    if (ok && n >= 0 && n < rowCount()) numeros.push_back(n);
  }
  std::sort(numeros.begin(), numeros.end());
  numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
  for (auto it = numeros.rbegin(); it != numeros.rend(); ++it) {
    beginRemoveRows({}, *it, *it);
    filas_.erase(filas_.begin() + *it);
    endRemoveRows();
  }
}

TelEmail::TelEmail(MarcadorTelefono& marcador, QWidget* parent) : QDialog(parent), marcador_(marcador), modelo_(this) {
  setObjectName(QStringLiteral("TelEmail"));
  setWindowTitle(QStringLiteral("Lista de Teléfonos y Email"));
  setFixedSize(Pixeles(11400), Pixeles(7200));

  auto* marco = new Shape(this);
  marco->setObjectName(QStringLiteral("Shape1"));
  marco->setGeometry(Pixeles(120), Pixeles(120), width() - Pixeles(240), Pixeles(6200));

  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("DbGrid"));
  grid_->setGeometry(Pixeles(240), Pixeles(240), width() - Pixeles(480), Pixeles(5960));
  grid_->setModel(&modelo_);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->verticalHeader()->setDefaultSectionSize(Pixeles(240));
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->horizontalHeader()->setStretchLastSection(true);
  const int anchos[ModeloTelEmail::kColumnas] = {4000, 1500, 1600, 2600, 1400};
  for (int c = 0; c < ModeloTelEmail::kColumnas; ++c) grid_->setColumnWidth(c, Pixeles(anchos[c]));

  llamar_ = new QPushButton(QStringLiteral("Llamar por &Teléfono"), this);
  llamar_->setObjectName(QStringLiteral("CmOp_2"));
  llamar_->setGeometry(Pixeles(4200), Pixeles(6500), Pixeles(2300), Pixeles(450));
  if (marcador_.Disponible()) connect(llamar_, &QPushButton::clicked, this, &TelEmail::LlamarTelefono);
  else MarcarNoDisponible(*llamar_);
  email_ = new QPushButton(QStringLiteral("Enviar un &Email"), this);
  email_->setObjectName(QStringLiteral("CmOp_1"));
  email_->setGeometry(Pixeles(6650), Pixeles(6500), Pixeles(2300), Pixeles(450));
  salir_ = new QPushButton(QStringLiteral("&Salir"), this);
  salir_->setObjectName(QStringLiteral("CmOp_0"));
  salir_->setGeometry(Pixeles(9100), Pixeles(6500), Pixeles(2060), Pixeles(450));
  for (QPushButton* b : {llamar_, email_, salir_}) b->setAutoDefault(false);
  connect(email_, &QPushButton::clicked, this, &TelEmail::EnviarEmail);
  connect(salir_, &QPushButton::clicked, this, &QDialog::reject);

  FormInicializar(*this, 0, 0, false, false);
  FijarColorFondo(*grid_, ColorCampoMarcado);
  FijarColorTexto(*grid_, ColorTexto);
}

bool TelEmail::CargarRegistros(const QString& tabla) {
  jet::Database& db = tabla == QLatin1String("Contribuyentes") ? BDGeneral : BDRenta;
  // The engine's "&" takes a Null part as empty, so a person without a second surname is kept.
  const QString sql = QStringLiteral("Select (Apellido1 & ' ' & Apellido2 & ' ' & Nombre) as vNombre"
                                     ",Nif,Telefono,Email,'") +
                      tabla + QStringLiteral("' as Tipo from [") + tabla + u']';
  const qsizetype antes = ls_.size();
  for (;;) {
    try {
      jet::Recordset rs = db.OpenRecordset(sql, jet::dbOpenSnapshot);
      while (!rs.Eof()) {
        const QString nombre = rs.Field(QStringLiteral("vNombre")).Texto();
        if (!Recortar(nombre).isEmpty())
          ls_ << QStringList{nombre, rs.Field(QStringLiteral("Nif")).Texto(), rs.Field(QStringLiteral("Telefono")).Texto(),
                             rs.Field(QStringLiteral("Email")).Texto(), rs.Field(QStringLiteral("Tipo")).Texto()}
                     .join(u'|');
        rs.MoveNext();
      }
      return true;
    } catch (const std::exception& e) {
      ls_.remove(antes, ls_.size() - antes);
      if (TratarError(QStringLiteral("TelEmail"), QStringLiteral("CargarRegistros%()"), ErrorDesde(e), tabla) !=
          te::Reintentar)
        return false;
    }
  }
}

bool TelEmail::BuscarRegistros() {
  PunteroEspera();
  ls_.clear();
  const bool ok = CargarRegistros(QStringLiteral("Contribuyentes")) && CargarRegistros(QStringLiteral("Representantes"));
  PunteroNormal();
  return ok;
}

void TelEmail::LlenarGrid() {
  std::vector<QStringList> filas;
  filas.reserve(size_t(ls_.size()));
  for (const QString& linea : ls_) {
    QStringList partes;
    TrocearTexto(linea, u'|', partes);
    while (partes.size() < ModeloTelEmail::kColumnas) partes << QString();
    QString telefono = Recortar(partes[2]);
    for (QChar c : {u' ', u'.', u'-', u'(', u')'}) QuitarCaracter(telefono, c);
    partes[2] = telefono;
    filas.push_back(partes.mid(0, ModeloTelEmail::kColumnas));
  }
  modelo_.Fijar(std::move(filas));
  if (modelo_.rowCount() > 0) grid_->setCurrentIndex(modelo_.index(0, 0));
}

bool TelEmail::Preparar() {
  if (!BuscarRegistros() || ls_.isEmpty()) return false;
  LlenarGrid();
  return true;
}

void TelEmail::LlamarTelefono() {
  const QModelIndex actual = grid_->currentIndex();
  if (!actual.isValid()) return;
  marcador_.Marcar(modelo_.Fila(actual.row()).value(2));
}

void TelEmail::EnviarEmail() {
  const QModelIndex actual = grid_->currentIndex();
  if (!actual.isValid()) return;
  AbrirCorreo(modelo_.Fila(actual.row()).value(3));
}

}  // namespace vex
