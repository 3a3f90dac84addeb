#include "editions/reglas_traspaso.h"

namespace vex {

const ReglasTraspaso& ReglasTraspasoFy2019() {
  static const ReglasTraspaso r{
      2019, "GEN19.MDB", "KWO19.MDB", "VEXTemp19.Mdb", 2351, {2015, 2016, 2017, 2018}, 3,
      false, false, false, nullptr, "ERROR",
      {{"MIEMBROSUF", {"AÑONACIMIENTO", "DISCAPACIDAD", "CONVIVENCIA"}},
       {"CAPITAL INMOBILIARIO",
        {"PORCENTAJEPARTICIPACION", "AÑONACIMIENTO", "PORCENTAJEPATRIMONIO", "DIASUSOINMUEBLE", "VALORADQUISICION",
         "VALORCOMPROBADO"}},
       {"CAPITAL MOBILIARIO", {"PORCENTAJEPARTICIPACION", "AÑONACIMIENTO", "PORCENTAJEPATRIMONIO", "NUMEROTITULOS"}},
       {"ACTIVIDADES DIRECTAS", {"PORCENTAJEPARTICIPACION", "EPIGRAFE"}},
       {"ACTIVIDADES AGRARIAS",
        {"PORCENTAJEPARTICIPACION", "PRODUCCIONAJENOS", "PERSONALASALARIADO", "TARRENDADAS", "PIENSOSADQUIRIDOS",
         "P1_INDICE1", "P3_INDICE", "P4_INDICE", "P6_INDICE", "P7_INDICE", "P9_INDICE", "P12_INDICE", "P13_INDICE",
         "P2_INDICEPROPIAS", "P5_INDICEPROPIAS", "P8_INDICEPROPIAS", "P10_INDICEPROPIAS", "P11_INDICEPROPIAS",
         "P2_INDICEARRENDADAS", "P5_INDICEARRENDADAS", "P8_INDICEARRENDADAS", "P10_INDICEARRENDADAS",
         "P11_INDICEARRENDADAS"}},
       {"TRANSPARENCIA FISCAL", {"PORCENTAJEPARTICIPACION"}},
       {"DEDUCCIONES CUOTA", {"PORCENTAJEPARTICIPACION", "PORCENTAJEDEDUCCION", "EJERCICIOINVERSION"}},
       {"DATOS PATRIMONIALES", {"PORCENTAJEPARTICIPACION"}}},
      {},
      false, false, false, true, "1-Pendiente",
      {{"Perdida patrimonial B.General ", "PerdidasInferior", 2144, 2144, 'G', {{2149, 2015}, {2152, 2016}, {2155, 2017}},
        2143, "Perdida patrimonial B.General 2018", 2018},
       {"Perdida patrimonial B.Ahorro ", "PerdidasSuperior", 2157, 2157, 'A', {{2162, 2015}, {2165, 2016}, {2168, 2017}},
        2156, "Perdida patrimonial B.Ahorro 2018", 2018},
       {"Rdtos. C.Mobiliario pendientes ", "MobiliarioResto", 2170, 2170, 'A',
        {{2175, 2015}, {2178, 2016}, {2181, 2017}}, 2169, "Rdtos. C.Mobiliario pendientes 2018", 2018},
       {"Plan de pesnión pendientes ", "PlanPension", 2183, 2183, 'P',
        {{2188, 2014}, {2191, 2015}, {2194, 2016}, {2197, 2017}}, 2198, "Plan de pensión pendiente 2018", 2018},
       {"P. pensión discapacitados ", "PlanPensionMinusvalidos", 2215, 2215, 'P',
        {{2220, 2014}, {2223, 2015}, {2226, 2016}, {2229, 2017}}, 2230, "P. pensión discapacitados del 2018", 2018},
       {"P. pensión discapacitados ", "PlanPensionParientes", 2232, 2232, 'A',
        {{2238, 2014}, {2241, 2015}, {2244, 2016}, {2247, 2017}}, 2248, "P. pensión discapacitados del 2018", 2018},
       {"P. pensión P.Protegido ", "PlanPensionPatrimonioProtegido", 2250, 2250, 'A',
        {{2256, 2015}, {2259, 2016}, {2262, 2017}}, 2263, "P. pensión P.Protegido 2018", 2018},
       {"B. liquidable neg. ", "BasesNegativa", 2282, 2282, 'A', {{2287, 2015}, {2290, 2016}, {2293, 2017}}, 2281,
        "B. liquidable neg. 2018", 2018}},
      {"PerdidasInferior", "PerdidasSuperior", "MobiliarioResto", "PlanPension", "PlanPensionPromotor",
       "PlanPensionMinusvalidos", "PlanPensionParientes", "PlanPensionPatrimonioProtegido", "BasesNegativa"},
      {{"Importe pendiente del 2015", 2015, {2149, 2162, 2175, 2191, 0, 2223, 2241, 2256, 2287}},
       {"Importe pendiente del 2016", 2016, {2152, 2165, 2178, 2194, 0, 2226, 2244, 2259, 2290}},
       {"Importe pendiente del 2017", 2017, {2155, 2168, 2181, 2197, 0, 2229, 2247, 2262, 2293}},
       {"Importe pendiente del 2018", 2018, {2143, 2156, 2169, 2198, 0, 2230, 2248, 2263, 2281}}},
      true};
  return r;
}

}  // namespace vex
