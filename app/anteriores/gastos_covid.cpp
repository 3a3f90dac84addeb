#include "app/anteriores/gastos_covid.h"

#include <QLineEdit>

#include "entry/engine/campos.h"
#include "entry/engine/validacion.h"
#include "platform/ui/mensajes.h"

namespace vex {

MasDatosInmCovid::MasDatosInmCovid(QWidget& inmobiliario)
    : DialogoDetalle(QStringLiteral("MasDatosInm_Covid"), QStringLiteral("Gastos COVID"), inmobiliario, false) {
  constexpr int x = 150, ancho = 130, alto = 22;
  CrearCampo(0, QRect(x, 12, ancho, alto), QStringLiteral("NIF arrendatario"), x - 14);
  CrearCampo(1, QRect(x, 42, ancho, alto), QStringLiteral("Importe del gasto"), x - 14);
  Copiar(0, kCampoNif);
  Copiar(1, kCampoImporte);
  CamposNif({0});
  Ajustar(x + ancho + 130, 80);
}

void MasDatosInmCovid::DefinirCampos() {
  DefinirCampo(*this, 0, 0, QStringLiteral("NIFArrendatarioCovid"), QStringLiteral("A09  "), QStringLiteral("@"));
  DefinirCampo(*this, 1, 1, QStringLiteral("GastosLocalesCovid"), QStringLiteral("D1102"), QStringLiteral("@"));
}

bool MasDatosInmCovid::Comprobar(Validacion& v) {
  const bool conNif = !v.Recortado(0).isEmpty();
  const bool conImporte = v.Importe(1) != Currency();
  if (conNif && !conImporte) v.Fallo(1, -1, QStringLiteral("Se ha de informar el Importe del gasto."));
  if (!conNif && conImporte) v.Fallo(0, -1, QStringLiteral("Se ha de informar el NIF del arrendatario."));
  return true;
}

void AbrirGastosCovid(QWidget& inmobiliario) {
  const QLineEdit* accesorio = Cmp(inmobiliario, MasDatosInmCovid::kCampoAccesorio);
  if (accesorio && accesorio->text().trimmed() == QStringLiteral("Sí")) {
    MsgBox(QStringLiteral("En un inmueble accesorio los gastos se deben informar en el inmueble principal."),
           mb::OK | mb::Informacion, QStringLiteral("Información"));
    return;
  }
  QLineEdit* importe = Cmp(inmobiliario, MasDatosInmCovid::kCampoImporte);
  MasDatosInmCovid dialogo(inmobiliario);
  MostrarDetalle(dialogo, importe);
  if (importe && importe->isEnabled()) importe->setFocus();
}

}  // namespace vex
