#include "entry/sections/instalar_secciones.h"

#include "entry/sections/agrarias.h"
#include "entry/sections/deducciones_cuota.h"
#include "entry/sections/directa.h"
#include "entry/sections/increpat.h"
#include "entry/sections/inmobiliario.h"
#include "entry/sections/mobiliario_patrimonio.h"
#include "entry/sections/modulos.h"
#include "entry/sections/pendientes.h"
#include "entry/sections/secciones_simples.h"

namespace vex {

void InstalarSeccionesEntrada(PuertoInmobiliario* inmobiliario) {
  InstalarSeccionesSimples();
  InstalarSeccionesPatrimonio();
  InstalarSeccionInmobiliario(inmobiliario);
  InstalarSeccionesDeducciones();
  InstalarSeccionPendientes();
  InstalarSeccionDirecta();
  InstalarSeccionAgrarias();
  InstalarSeccionModulos();
  InstalarSeccionIncrePat();
}

}  // namespace vex
