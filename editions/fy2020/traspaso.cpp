#include "editions/reglas_traspaso.h"

namespace vex {

const ReglasTraspaso& ReglasTraspasoFy2020() {
  static const ReglasTraspaso r{
      2020, "GEN20.MDB", "KWO20.MDB", "VEXTemp20.Mdb", 2501, {2016, 2017, 2018, 2019}, 2,
      false, true, false, nullptr, "ERROR",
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
      {"ServiciosPersonalesNIF1", "ServiciosPersonalesNIF2", "GastosFContratoNIF1", "GastosFContratoNIF2",
       "GastosDefensaJuridicaNIF1", "GastosDefensaJuridicaNIF2", "GastosReparacionNIF1", "GastosReparacionNIF2",
       "GastosReparacionNIF3", "GastosReparacionNIF4", "GastosReparacionNIF5", "NIFMejora1Amor", "NIFMejora2Amor",
       "NIFMejora3Amor", "NIFMejora11Acce", "NIFMejora12Acce", "NIFMejora13Acce", "NIFMejora21Acce",
       "NIFMejora22Acce", "NIFMejora23Acce", "NIFMejora31Acce", "NIFMejora32Acce", "NIFMejora33Acce"},
      false, false, false, false, "0-Sin Listar",
      {{"Perdida patrimonial B.General ", "PerdidasInferior", 2144, 2144, 'G', {{2149, 2016}, {2152, 2017}, {2155, 2018}},
        2143, "Perdida patrimonial B.General 2019", 2019},
       {"Perdida patrimonial B.Ahorro ", "PerdidasSuperior", 2157, 2157, 'A', {{2162, 2016}, {2165, 2017}, {2168, 2018}},
        2156, "Perdida patrimonial B.Ahorro 2019", 2019},
       {"Rdtos. C.Mobiliario pendientes ", "MobiliarioResto", 2170, 2170, 'A',
        {{2175, 2016}, {2178, 2017}, {2181, 2018}}, 2169, "Rdtos. C.Mobiliario pendientes 2019", 2019},
       {"Plan de pesnión pendientes ", "PlanPension", 2183, 2183, 'P',
        {{2188, 2015}, {2191, 2016}, {2194, 2017}, {2197, 2018}}, 2198, "Plan de pensión pendiente 2019", 2019},
       {"P. pensión discapacitados ", "PlanPensionMinusvalidos", 2215, 2215, 'P',
        {{2220, 2015}, {2223, 2016}, {2226, 2017}, {2229, 2018}}, 2230, "P. pensión discapacitados del 2019", 2019},
       {"P. pensión discapacitados ", "PlanPensionParientes", 2232, 2232, 'A',
        {{2238, 2015}, {2241, 2016}, {2244, 2017}, {2247, 2018}}, 2248, "P. pensión discapacitados del 2019", 2019},
       {"P. pensión P.Protegido ", "PlanPensionPatrimonioProtegido", 2250, 2250, 'A',
        {{2256, 2016}, {2259, 2017}, {2262, 2018}}, 2263, "P. pensión P.Protegido 2019", 2019},
       {"B. liquidable neg. ", "BasesNegativa", 2282, 2282, 'A', {{2287, 2016}, {2290, 2017}, {2293, 2018}}, 2281,
        "B. liquidable neg. 2019", 2019}},
      {"PerdidasInferior", "PerdidasSuperior", "MobiliarioResto", "PlanPension", "PlanPensionPromotor",
       "PlanPensionMinusvalidos", "PlanPensionParientes", "PlanPensionPatrimonioProtegido", "BasesNegativa"},
      {{"Importe pendiente del 2016", 2016, {2149, 2162, 2175, 2191, 0, 2223, 2241, 2256, 2287}},
       {"Importe pendiente del 2017", 2017, {2152, 2165, 2178, 2194, 0, 2226, 2244, 2259, 2290}},
       {"Importe pendiente del 2018", 2018, {2155, 2168, 2181, 2197, 0, 2229, 2247, 2262, 2293}},
       {"Importe pendiente del 2019", 2019, {2143, 2156, 2169, 2198, 0, 2230, 2248, 2263, 2281}}},
      true};
  return r;
}

}  // namespace vex
