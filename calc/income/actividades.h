#pragma once
// Economic activities: the rows of Actividades Directas (direct estimation, normal and
// simplified), Actividades Estimacion Objetiva (modules) and Actividades Agrarias (the
// agricultural net-yield formula), each into one declaration column.
#include <QString>

#include "calc/core/matriz.h"
#include "platform/base/currency.h"

namespace vex {

struct EstadoCalculo;
struct TablasDelContribuyente;
struct Calculo;
struct PasosCalculo;
struct LeyEstimacion;
class FilaDatos;

// The readers of the three activity tables with their calculators.
void InstalarActividades(PasosCalculo& pasos);

// ---- Direct estimation ----

// The working amounts of one direct-estimation row. EntidadAtribucion reads them by number, so
// the numbering is the contract between the two.
namespace directa {
enum Entrada : int {
  kRetenciones = 0,         // withholdings, set only for an entity
  kIngresosExplotacion = 1,  // 1..9: the income lines (1 the attributed yield of a participation)
  kTotalIngresos = 10,
  kPrimerGasto = 11,  // 11..37: the expense lines
  kUltimoGasto = 37,
  kSumaGastos = 48,
  kProvisiones = 49,          // normal form
  kGastosNormal = 50,         // normal form: 48 + 49
  kDiferencia = 51,           // simplified form: 10 - 48
  kDificilJustificacion = 52,  // simplified form
  kGastosSimplificada = 53,   // simplified form: 48 + 52
  kRendimientoNeto = 54,
  kReduccionIrregular = 55,
  kRendimientoReducido = 56,  // 54 - 55 (- 57 for a participation)
  kParteReducciones = 57,     // a participation's share of the previous pass's activity reductions
  kReduccionInicio = 58,      // EntidadAtribucion's own
  kEntradas = 59,
};
// The columns of the income lines 1..9 and of the expense lines 11..37, in entry order.
extern const char* const kIngresos[9];
extern const char* const kGastos[27];
}  // namespace directa

// Errors go to the common report with "Procedimiento Act. Directas"; the row is then left for
// that column. A perceptor the column has no slot for, or a holder that is neither "D", "C" nor a
// member digit in a joint column, is such an error, raised before anything changes. A row of the
// run's `tablas` is read once for all the taxpayer's passes.
void CalculoActividadDirecta(EstadoCalculo& e, const FilaDatos& fila, int columna, double proporcion,
                             const TablasDelContribuyente* tablas = nullptr);

// ---- Objective estimation: modules ----

// The working amounts of one module row in one column (DatosModulo).
namespace modulos {
enum Entrada : int {
  kUnidades = 0,       // 0..6: units of modules 1..7
  kRendimientos = 14,  // 14..20: their yields as data entry stored them
  kPrevio = 22,        // sum of the yields
  kIncentivosEmpleo = 24,
  kIncentivosInversion = 25,
  kReducido = 27,  // 22 - 24 - 25
  kEspecial = 28,
  kTrasEspecial = 30,
  kPequena = 31,
  kTrasPequena = 33,
  kTemporada = 34,
  kTrasTemporada = 36,
  kTrasExceso = 38,
  kInicio = 39,
  kTrasInicio = 41,
  kCorriente = 42,       // the formula's running yield
  kNetoModulos = 44,     // after every index
  kReduccionFila = 45,   // the row's rate, then its amount
  kGastosExtraordinarios = 47,
  kReduccionGeneral = 48,  // the rate, then the amount
  kOtrasPercepciones = 51,
  kNeto = 52,   // net yield of the activity
  kLorca = 53,  // a rate below 0.66 or an amount, then the reduction
  kEntradas = 54,
};
// The summary handed to the block and to EntidadAtribucion (ResumenModulo), entries 0..32.
inline constexpr int kResumen = 33;
}  // namespace modulos

// The module formula on a row's amounts; `exceso` is its heading's excess threshold and
// `epigrafe` the heading as a number. Completes entries 22 to 53.
void CalculoModulo(const LeyEstimacion& ley, int epigrafe, Currency exceso, Matriz<Currency>& d);

// One module row in one column, its amounts filled by the reader (`d`, DatosModulo). Errors go
// to the common report with "Procedimiento de Act. Obj. Módulos".
void CalculoActividadModulos(EstadoCalculo& e, const FilaDatos& fila, int columna, double proporcion,
                             Matriz<Currency>& d, Currency exceso);

// The calculator that the module reader hands each column: seeks the row's heading in the run's
// LegalRenta, fills the row's amounts and computes it. A heading missing there leaves the row
// out with one warning per heading in AvisoCalculo.
void CalculadorModulos(Calculo& c, const FilaDatos& fila, int columna, double proporcion);

// ---- Objective estimation: agriculture, livestock and forestry ----

// The working amounts of one agricultural row (DatosAgraria), entries 0..131: entries 0..20 the
// income of the product-group positions (P1, P2 own, P2 leased, P3, P4, P5, P6 own, P6 leased,
// P7, P8, P9 own, P9 leased, P10, P11, P12 own, P12 leased, P13 own, P13 leased, P14, P15, P16),
// 30 + p their indices, 60 + p their yields; the rest as the formula names them.
namespace agraria {
inline constexpr int kEntradas = 132;
inline constexpr int kPosiciones = 21;
inline constexpr int kIndice = 30, kRendimiento = 60;
enum Entrada : int {
  kForestal = 85,
  kTotalRendimientos = 86,
  kAmortizacion = 87,
  kPrevio = 89,  // net yield before the indices
  kMediosAjenos = 90,
  kAsalariados = 93,
  kPiensos = 96,
  kCorriente = 100,
  kTrasGeneral = 102,
  kReduccionFila = 103,
  kGastosExtraordinarios = 104,
  kJovenes = 105,
  kReduccionJovenes = 106,
  kReduccionGeneral = 107,
  kNeto = 110,
  kParticipacion = 111,
  kGasoleoPropias = 112,
  kGasoleoArrendadas = 113,
  kAmortizacionPropias = 116,
  kAmortizacionArrendadas = 117,
  kAmortizacionGanaderas = 119,
  kGasoleoGanaderas = 120,
  kArrendadas = 121,
  kPequena = 122,
  kEcologica = 123,
  kRetencionesAtribucion = 126,
  kPlasticosPropias = 127,
  kPlasticosArrendadas = 128,
  kPlasticosGanaderas = 129,
  kImporteGeneral = 130,
  kEnergeticos = 131,
};
// The product group (1..16) of each position.
inline constexpr int kGrupo[kPosiciones] = {1, 2, 2, 3, 4, 5, 6, 6, 7, 8, 9, 9, 10, 11, 12, 12, 13, 13, 14, 15, 16};
}  // namespace agraria

// The agricultural net-yield formula on a row's amounts at the holder's share. `pequenaPrevia`
// is item 49 of the holder's person record (the previous pass's agricultural small-income
// reduction); the 2021 edition does not read it.
void CalculoProductosAgrarios(const LeyEstimacion& ley, double proporcion, Matriz<Currency>& d, Currency pequenaPrevia,
                              bool conPequenaPrevia);

// One agricultural row in one column, its amounts filled by the reader. Errors go to the common
// report with "Procedimiento de Actividades Agrarias/Ganaderas".
void CalculoActividadAgraria(EstadoCalculo& e, const FilaDatos& fila, int columna, double proporcion,
                             Matriz<Currency>& d);

// The calculator the agricultural reader hands each column: fills the row's amounts and computes it.
void CalculadorAgrario(EstadoCalculo& e, const FilaDatos& fila, int columna, double proporcion);

}  // namespace vex
