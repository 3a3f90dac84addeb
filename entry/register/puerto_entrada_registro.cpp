#include "entry/register/puerto_entrada_registro.h"

#include "entry/register/miembros_uf.h"
#include "entry/register/selec_codigo.h"
#include "entry/register/selectores.h"
#include "entry/register/vista_general.h"

namespace vex {

QString PuertoEntradaRegistro::SelecUnCodigo() { return ElegirUnCodigo(); }

QString PuertoEntradaRegistro::VistaGeneral(const QString& codigo) { return AbrirVistaGeneral(codigo); }

void PuertoEntradaRegistro::Selector(QWidget& formulario, const QString& selector, const QString& argumento) {
  SelectorEntradaDatos(formulario, selector, argumento);
}

void PuertoEntradaRegistro::MasDatos(QWidget& formulario, const QString& dialogo, const QString& tag) {
  MasDatosEntradaDatos(formulario, miembros_, dialogo, tag);
}

}  // namespace vex
