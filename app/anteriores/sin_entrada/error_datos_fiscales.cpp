/*
 * Shows a fixed list of tick boxes and converts them to and from a flag string, one character per
 * box in table order. The opener's string is held until the first show, which loads it into the
 * boxes. Accepting writes the boxes out to a separate string and works out the indicator before
 * the dialog closes, so the opener finds both ready. Cancelling leaves both as they were.
 */
#include "app/anteriores/sin_entrada/error_datos_fiscales.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "platform/ui/mensajes.h"
#include "shell/form_inicializar.h"

namespace vex {

namespace {
// Position carries the meaning: entry i labels box i and so character i of the flag string.
// Reordering or inserting entries changes how an existing string is read.
const char* const kCasillas[ErrorDatosFiscales::kCasillas] = {
    "Rendimientos del trabajo",
    "Premios",
    "Actividades económicas",
    "Planes de pensiones y mutualidades",
    "Subvenciones e indemnizaciones satisfechas a agricultores y ganaderos",
    "Rendimientos de cuentas bancarias",
    "Rendimientos de letras del tesoro",
    "Ventas de fondos de inversión",
    "Ventas de activos financieros y otros valores mobiliarios",
    "Rendimientos explícitos de capital mobiliario",
    "Rendimientos implícitos de capital mobiliario",
    "Rendimientos de operaciones de seguro",
    "Arrendamientos de inmuebles",
    "Donaciones",
    "Préstamos hipotecarios",
    "Pagos fraccionados de empresarios y profesionales",
    "Información catastral",
    "Deducción por maternidad",
};
}  // namespace

ErrorDatosFiscales::ErrorDatosFiscales(const QString& tag, const QString& cadena, QWidget* parent)
    : QDialog(parent), tag_(tag), inicial_(cadena) {
  setObjectName(QStringLiteral("ErrorDatosFiscales"));
  setWindowTitle(QStringLiteral("Disconformidad con Datos Fiscales"));
  auto* cabecera = new QLabel(QStringLiteral("Indicar en que no se está conforme con los Datos Fiscales"), this);
  cabecera->setObjectName(QStringLiteral("LbCabecera"));
  cabecera->setGeometry(12, 8, 460, 22);
  for (int i = 0; i < kCasillas; ++i) {
    // Inside the class kCasillas is the count; the label table of the same name is reached only
    // through vex::.
    ch_[i] = new QCheckBox(QString::fromUtf8(vex::kCasillas[i]), this);
    ch_[i]->setObjectName(QStringLiteral("ChDF_") + QString::number(i));
    ch_[i]->setGeometry(12, 36 + 22 * i, 460, 20);
  }
  const char* const botones[] = {"&Aceptar", "&Cancelar"};
  for (int i = 0; i < 2; ++i) {
    cmOp_[i] = new QPushButton(QString::fromUtf8(botones[i]), this);
    cmOp_[i]->setObjectName(QStringLiteral("cCmOp_") + QString::number(i));
    cmOp_[i]->setGeometry(272 + 104 * i, 36 + 22 * kCasillas + 10, 96, 26);
    cmOp_[i]->setAutoDefault(false);
  }
  connect(cmOp_[0], &QPushButton::clicked, this, [this] {
    GuardarDisconformidad();
    accept();
  });
  connect(cmOp_[1], &QPushButton::clicked, this, &QDialog::reject);
  setFixedSize(484, 36 + 22 * kCasillas + 48);
  FormInicializar(*this, 0, 0, true, true);
}

void ErrorDatosFiscales::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Loading again on a later show would overwrite the user's ticks with the opener's string.
  if (activado_) return;
  activado_ = true;
  if (!tag_.isEmpty()) CargarDisconformidad(inicial_);
  PunteroNormal();
}

void ErrorDatosFiscales::CargarDisconformidad(const QString& cadena) {
  // "12" becomes "12" and sixteen zeros, so c.at(i) is in range for each box.
  const QString c = cadena.leftJustified(kCasillas, u'0', true);
  for (int i = 0; i < kCasillas; ++i) {
    switch (c.at(i).unicode()) {
      case u'0': ch_[i]->setCheckState(Qt::Unchecked); break;
      case u'1': ch_[i]->setCheckState(Qt::Checked); break;
      case u'2':
        // With three states on, the user's clicks can bring the box back to grey as well.
        ch_[i]->setTristate(true);
        ch_[i]->setCheckState(Qt::PartiallyChecked);
        break;
      default: break;
    }
  }
}

void ErrorDatosFiscales::GuardarDisconformidad() {
  if (tag_.isEmpty()) return;
  cadena_.clear();
  for (const QCheckBox* ch : ch_) {
    switch (ch->checkState()) {
      case Qt::Checked: cadena_ += u'1'; break;
      case Qt::PartiallyChecked: cadena_ += u'2'; break;
      default: cadena_ += u'0'; break;
    }
  }
  // Grey does not count as disagreement: a string with "2" but no "1" gives "No".
  indicador_ = cadena_.contains(u'1') ? QStringLiteral("Sí") : QStringLiteral("No");
}

}  // namespace vex
