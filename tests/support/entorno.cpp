#include "tests/support/entorno.h"

#include "editions/edicion.h"
#include "shell/globales.h"

namespace vex::prueba {

Entorno::Entorno() {
  rutaAplicacion_ = RutaAplicacion;
  rutaDatos_ = RutaDatos;
  RutaAplicacion = Programa();
  RutaDatos = Datos();
  IdAplicacion = EdicionActual().IdAplicacion();
  NombreBDGeneral = "GEN" + EdicionActual().Sufijo() + ".MDB";
}

Entorno::~Entorno() {
  RutaAplicacion = rutaAplicacion_;
  RutaDatos = rutaDatos_;
}

}  // namespace vex::prueba
