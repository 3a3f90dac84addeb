#include "entry/sections/secciones_entrada.h"

#include "entry/sections/agrarias.h"
#include "entry/sections/dedauto.h"
#include "entry/sections/deducciones_cuota.h"
#include "entry/sections/directa.h"
#include "entry/sections/increpat.h"
#include "entry/sections/inmobiliario.h"
#include "entry/sections/mobiliario_patrimonio.h"
#include "entry/sections/modulos.h"
#include "entry/sections/pendientes.h"
#include "entry/sections/secciones_simples.h"

namespace vex {

bool HaySeccionEntrada(int indice) { return indice >= 1 && indice <= 13; }

std::unique_ptr<FormularioMnt> CrearSeccionEntrada(int indice, PuertoMnt& puerto, PuertoInmobiliario* inmobiliario) {
  switch (indice) {
    case 1: return std::make_unique<Trabajo>(puerto);
    case 2: return std::make_unique<Inmobiliario>(puerto, inmobiliario);
    case 3: return std::make_unique<Mobiliario>(puerto);
    case 4: return std::make_unique<Directa>(puerto);
    case 5: return std::make_unique<Modulos>(puerto);
    case 6: return std::make_unique<Agrarias>(puerto);
    case 7: return std::make_unique<TransFis>(puerto);
    case 8: return std::make_unique<IncrePat>(puerto);
    case 9: return std::make_unique<Reducciones>(puerto);
    case 10: return std::make_unique<DedCuota>(puerto);
    case 11: return std::make_unique<DedAuto>(puerto);
    case 12: return std::make_unique<OtrosDatos>(puerto);
    case 13: return std::make_unique<Pendientes>(puerto);
    default: return nullptr;
  }
}

}  // namespace vex
