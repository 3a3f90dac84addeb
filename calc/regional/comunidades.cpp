#include "calc/regional/comunidades.h"

#include <mutex>

#include "calc/core/comunidades.h"
#include "calc/core/estado_calculo.h"
#include "calc/regional/bloques.h"
#include "calc/regional/andalucia.h"
#include "calc/regional/aragon.h"
#include "calc/regional/asturias.h"
#include "calc/regional/baleares.h"
#include "calc/regional/canarias.h"
#include "calc/regional/cantabria.h"
#include "calc/regional/castilla_mancha.h"
#include "calc/regional/castilla_leon.h"
#include "calc/regional/catalunya.h"
#include "calc/regional/extremadura.h"
#include "calc/regional/galicia.h"
#include "calc/regional/madrid.h"
#include "calc/regional/murcia.h"
#include "calc/regional/rioja.h"
#include "calc/regional/valencia.h"
#include "editions/casillas.h"

namespace vex {

const BloquesAutonomicos* BloquesAutonomicosDe(int comunidad) {
  static std::once_flag registrados;
  std::call_once(registrados, [] {
    // One line per community whose rules file has landed.
    RegistrarBloquesAutonomicos(1, &BloquesAndalucia());
    RegistrarBloquesAutonomicos(2, &BloquesAragon());
    RegistrarBloquesAutonomicos(3, &BloquesAsturias());
    RegistrarBloquesAutonomicos(4, &BloquesBaleares());
    RegistrarBloquesAutonomicos(5, &BloquesCanarias());
    RegistrarBloquesAutonomicos(6, &BloquesCantabria());
    RegistrarBloquesAutonomicos(7, &BloquesCastillaLaMancha());
    RegistrarBloquesAutonomicos(8, &BloquesCastillaLeon());
    RegistrarBloquesAutonomicos(9, &BloquesCatalunya());
    RegistrarBloquesAutonomicos(10, &BloquesExtremadura());
    RegistrarBloquesAutonomicos(11, &BloquesGalicia());
    RegistrarBloquesAutonomicos(12, &BloquesMadrid());
    RegistrarBloquesAutonomicos(13, &BloquesMurcia());
    RegistrarBloquesAutonomicos(16, &BloquesRioja());
    RegistrarBloquesAutonomicos(17, &BloquesValencia());
  });
  return BloquesDeComunidad(comunidad);
}

void LimpiarOtrasComunidades(EstadoCalculo& e, int columna, int comunidad) {
  for (const DescriptorComunidad& d : Comunidades())
    if (d.codigo != comunidad)
      for (int b : d.limpieza) e.Casillas.Anular(b, columna);
}

void LimpiarCasillasComunes(EstadoCalculo& e, int columna) {
  for (int b :
       {casilla::CONTADOR_ARRENDADOR_1, casilla::MARCA_ARRENDADOR_1_EXTRANJERO, casilla::ALQUILER_ARRENDADOR_1,
        casilla::CONTADOR_ARRENDADOR_2, casilla::MARCA_ARRENDADOR_EXTRANJERO, casilla::ALQUILER_OTROS_ARRENDADORES,
        casilla::ALQUILER_TOTAL, casilla::ALQUILER_DEDUCCION, casilla::DED_ALQUILER_AUTONOMICA})
    e.Casillas.Anular(b, columna);
}

}  // namespace vex
