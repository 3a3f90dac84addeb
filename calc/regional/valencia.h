#pragma once
// Comunitat Valenciana: the loading of its rows and the computing of its deductions, early and
// final, with its figures. Its amounts come in two sets: the earlier one of a tax period that
// ended before the change of the law (`EstadoCalculo::PeriodoValencia`), the later one otherwise.
#include <optional>

#include "calc/regional/bloques.h"

namespace vex {

class TablaParametros;

// The person-record items the Valencian rows and deductions share.
namespace valencia {
inline constexpr int kAlquiler = 3, kTipoAlquiler = 4, kTopeAlquiler = 5, kAlquilerActividad = 6;
inline constexpr int kViviendaJoven = 7, kViviendaDiscapacidad = 8;
inline constexpr int kRendimientos = 24, kFactor = 25, kAlquileres = 26, kObrasAnteriores = 27, kObrasPeriodo = 28;
inline constexpr int kFamiliaNumerosa = 41, kBase = 0;
}  // namespace valencia

// Valencia's deductions (Ley 13/1997 de la Comunitat Valenciana, art. 4, and the wording of
// Decreto-ley 14/2022 for a period ending from 28 October 2022); rows c17.*.
struct LeyValencia {
  // The figures that differ by set: c17.X (the later) and c17.anterior.X (the earlier).
  struct Conjunto {
    bool anterior = false;  // the earlier set, whose tests read other bases
    Currency partoMultiple, conciliacionMes, guarderiaTope, ayudasVivienda;
    Currency alquilerTope[3];  // by the rate's tier: general, young or disabled, young and disabled
    LimitesRenta viviendaJoven;
    Currency alquilerReferencia;
    Currency vehiculos[5];     // by category
    Currency nacimiento, discapacidadHijo, discapacidadHijoPrimero, mayores, ascendientes;
    Currency numerosaGeneral, numerosaEspecial, numerosaTramo;
    LimitesRenta numerosaRenta, numerosaPlena;
    // The main income test, the whole amount's limit, the factor's reference and band.
    LimitesRenta renta, rentaPlena, referencia, tramo;
    LimitesRenta rentaSegunda;
    Currency descendientesRenta, alquilerActividad, obrasPeriodo, renovables, cultura;
    std::optional<Currency> fertilidad, hipotecaTope;  // empty in a set without them
  };
  Conjunto despues, antes;

  int edadJoven = 0;  // c17.joven.edad: young below it
  double vivienda = 0;
  Currency donacionesTramo;
  double donacionesTramoTipo = 0, donacionesTipo = 0, donacionesLimite = 0;
  double patrimonioCultural = 0, otrosFines = 0, otrosFinesEstatal = 0;
  double alquilerTipos[3] = {};  // by tier
  double alquilerReferencia = 0, vehiculos = 0, guarderia = 0, hipoteca = 0, alquilerActividad = 0;
  Currency materialEscolar, despoblamiento;
  int fertilidadDesde = 0, fertilidadHasta = 0;
  Currency obrasAnteriores;
  double obrasAnterioresTipo = 0, obrasPeriodoTipo = 0, obrasPeriodoDiscapacidad = 0;
  double renovables = 0, renovablesAlto = 0, cultura = 0, descendientes = 0;
  Currency culturaRenta, patrimonio, patrimonioDiscapacidad;

  // The set of the run's tax period.
  const Conjunto& De(bool periodoAnterior) const { return periodoAnterior ? antes : despues; }

  static LeyValencia Resolver(const TablaParametros& t);
};

// Its loading rules and early and final steps, as the blocks registered against its descriptor.
const BloquesAutonomicos& BloquesValencia();

}  // namespace vex
