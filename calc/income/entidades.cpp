/*
 * Posts one row of attributed income: it finds or opens the entity's slot in the column's
 * register, picks the column that takes the entity's block of boxes, and adds the row's amounts
 * there and to the declaration column's totals. A table per kind maps numbered entries of the
 * amounts to boxes, so one loop does the posting for all kinds. The kinds' own adjustments run
 * before it, because the loop posts whatever the entries hold by then. The mark in the register
 * keeps an entity in the same place, own boxes or sheet, on its later rows.
 */
#include "calc/income/entidades.h"

#include <algorithm>
#include <optional>

#include "calc/core/estado_calculo.h"
#include "calc/core/fila.h"
#include "calc/income/bloques.h"
#include "calc/income/comun.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"

namespace vex {

namespace {

// Marks of a register entry: its block sits in the column's own boxes, or goes to a sheet. At most
// one entity of a column gets the first mark.
constexpr int kMarcaPropia = 357, kMarcaHoja = 9999;

// Where an entry of a kind's amounts goes: a box of the block, a box of the declaration column
// (0 none) and a box of the declaration column that takes the amount when it is positive.
struct Destino {
  int entrada, bloque, propia = 0, positiva = 0;
};

// Entry 4 with 200 adds 200 to its block box, to RES_CM_ATRIBUCION and to RENTA_GENERAL_POSITIVA;
// with -200 it adds to the first two and leaves the third alone.
constexpr Destino kMobiliario[] = {
    {0, casilla::ATRIB_CM_0, casilla::RES_RET_ATRIBUCION},
    {1, casilla::ATRIB_CM_1},
    {2, casilla::ATRIB_CM_2},
    {3, casilla::ATRIB_CM_3},
    {4, casilla::ATRIB_CM_4, casilla::RES_CM_ATRIBUCION, casilla::RENTA_GENERAL_POSITIVA},
    {5, casilla::ATRIB_CM_5, casilla::RES_CMA_ATRIBUCION, casilla::CM_AHORRO_POSITIVO},
    {6, casilla::ATRIB_CM_6, casilla::RES_CMA_ATRIBUCION_2}};
constexpr Destino kInmobiliario[] = {
    {1, casilla::ATRIB_INM_1},
    {2, casilla::ATRIB_INM_2},
    {3, casilla::ATRIB_INM_3, casilla::RES_INM_ATRIBUCION, casilla::RENTA_GENERAL_POSITIVA},
    {4, casilla::ATRIB_INM_4, casilla::RES_RET_ATRIBUCION_2},
    {5, casilla::ATRIB_INM_5}};
constexpr Destino kGanancias[] = {
    {0, casilla::ATRIB_GP_0, casilla::RES_RET_ATRIBUCION_4},
    {1, casilla::ATRIB_GP_1, casilla::ATRIB_GP_GENERAL, casilla::RENTA_GENERAL_POSITIVA},
    {2, casilla::ATRIB_GP_2, casilla::GP_PERDIDAS_ATRIBUCION_GENERAL},
    {3, casilla::ATRIB_GP_3},
    {4, casilla::ATRIB_GP_4},
    {5, casilla::ATRIB_GP_5},
    {6, casilla::ATRIB_GP_6},
    {7, casilla::ATRIB_GP_7},
    {8, casilla::ATRIB_GP_8},
    {9, casilla::ATRIB_GP_9},
    {10, casilla::ATRIB_GP_10},
    {11, casilla::ATRIB_GP_11},
    {12, casilla::ATRIB_GP_12, casilla::GP_GANANCIAS_ATRIBUCION_AHORRO, casilla::RENTA_AHORRO_POSITIVA},
    {13, casilla::ATRIB_GP_13, casilla::GP_PERDIDAS_ATRIBUCION_AHORRO}};
// Entries 56 and 58 are posted as the start-up rule leaves them. The table of DN differs only in
// posting entry 54 to ATRIB_ACT_RENDIMIENTO where this one posts entry 51.
constexpr Destino kDirectaSimplificada[] = {
    {0, casilla::ATRIB_ACT_0, casilla::RES_RET_ATRIBUCION_3},
    {51, casilla::ATRIB_ACT_DS_51},
    {52, casilla::ATRIB_ACT_52},
    {55, casilla::ATRIB_ACT_REDUCCION},
    {57, casilla::ATRIB_ACT_PARTE_REDUCCIONES},
    {58, casilla::ATRIB_ACT_REDUCCION_INICIO},
    {56, casilla::ATRIB_ACT_NETO, casilla::RES_AE_ATRIBUCION, casilla::RENTA_GENERAL_POSITIVA}};
constexpr Destino kDirectaNormal[] = {
    {0, casilla::ATRIB_ACT_0, casilla::RES_RET_ATRIBUCION_3},
    {54, casilla::ATRIB_ACT_RENDIMIENTO},
    {52, casilla::ATRIB_ACT_52},
    {55, casilla::ATRIB_ACT_REDUCCION},
    {57, casilla::ATRIB_ACT_PARTE_REDUCCIONES},
    {58, casilla::ATRIB_ACT_REDUCCION_INICIO},
    {56, casilla::ATRIB_ACT_NETO, casilla::RES_AE_ATRIBUCION, casilla::RENTA_GENERAL_POSITIVA}};
constexpr Destino kModulos[] = {
    {0, casilla::ATRIB_ACT_0, casilla::RES_RET_ATRIBUCION_3},
    {29, casilla::ATRIB_ACT_RENDIMIENTO},
    {30, casilla::ATRIB_ACT_REDUCCION},
    {32, casilla::ATRIB_ACT_PARTE_REDUCCIONES},
    {31, casilla::ATRIB_ACT_NETO, casilla::RES_AE_ATRIBUCION, casilla::RENTA_GENERAL_POSITIVA}};
// The yield and the share of reductions have no entry here: EntidadAtribucion adds to those two
// boxes itself.
constexpr Destino kAgrarias[] = {
    {126, casilla::ATRIB_ACT_0, casilla::RES_RET_ATRIBUCION_3},
    {103, casilla::ATRIB_ACT_REDUCCION},
    {110, casilla::ATRIB_ACT_NETO, casilla::RES_AE_ATRIBUCION, casilla::RENTA_GENERAL_POSITIVA}};

struct Clase {
  const char* codigo;
  int casilla392, casilla356;  // kind code and form of the activity (0: not written)
  bool criterioCaja;           // reads CriterioCobrosPagos
  const Destino* destinos;
  int n;
};

// The array's length is deduced, so n cannot drift from the table it counts.
template <int N>
constexpr Clase K(const char* codigo, int c392, int c356, bool caja, const Destino (&d)[N]) {
  return {codigo, c392, c356, caja, d, N};
}

constexpr Clase kClases[] = {
    K("M", 4, 0, false, kMobiliario),       K("I", 3, 0, false, kInmobiliario),
    K("G", 9, 0, false, kGanancias),        K("DS", 6, 2, true, kDirectaSimplificada),
    K("DN", 6, 1, true, kDirectaNormal),    K("B", 7, 3, true, kModulos),
    K("A", 8, 3, true, kAgrarias),
};

// Codes match exactly, case included. An unknown one throws, and as the caller looks the kind up
// first, nothing has been written by then.
const Clase& BuscarClase(const QString& codigo) {
  for (const Clase& k : kClases)
    if (codigo == QLatin1String(k.codigo)) return k;
  throw Error(err::LlamadaNoValida, DescripcionError(err::LlamadaNoValida));
}

// The share of the previous pass's activity reductions that falls on the amount: the person's
// reductions times the amount over the person's total net activity yield.
// Nothing when the amount, the reductions or the total is not above 0.
std::optional<Currency> ParteReducciones(const EstadoCalculo& e, int columna, Currency importe) {
  const QString persona = e.PersonaColumna(columna).trimmed();
  // Record 0 serves a column of type C, record 1 the person D and record 2 anyone else.
  const int p = e.TiposColumna(columna) == u'C' ? 0 : persona == u'D' ? 1 : 2;
  const auto& ip = e.ImportesPersona(p).Importe;
  const Currency reducciones = ip(48) + ip(49) + ip(50), total = ip(47);
  // Also keeps the division away from a zero total. With reductions of 300, an amount of 1,000 and
  // a total of 4,000 the share is 300 × 1,000 / 4,000 = 75.
  if (!(importe > Currency() && reducciones > Currency() && total > Currency())) return std::nullopt;
  return RedondearImporte(reducciones.ADouble() * importe.ADouble() / total.ADouble());
}

// Item 40 of the person record numbered like the declaration column; columns without a record
// keep nothing.
void SumarImportePersona(EstadoCalculo& e, int columna, Currency importe) {
  if (columna < e.ImportesPersona.Entradas()) e.ImportesPersona(columna).Importe(40) += importe;
}

}  // namespace

namespace ingresos {

void EntidadAtribucion(EstadoCalculo& e, int& columnaBloque, int columna, const QString& perceptor,
                       const QString& nif, Currency porcentaje, const QString& clase, Matriz<Currency>& importes,
                       const QString& inicioActividad, const FilaDatos& fila) {
  auto& C = e.Casillas;
  const Clase& k = BuscarClase(clase);
  const QString noResidente = TextoCampo(fila, "IdentificacionNoResidente"_campo).trimmed();
  QString identificacion = nif.trimmed();
  if (identificacion.isEmpty()) identificacion = noResidente;
  identificacion = identificacion.toUpper();
  const Currency contador = ImporteCampo(fila, "Contador"_campo);
  const bool caja = k.criterioCaja && ingresos::Si(fila, "CriterioCobrosPagos"_campo);

  QString persona = perceptor.trimmed().isEmpty() ? QStringLiteral(".") : perceptor.trimmed().left(1);
  if (ingresos::Individual(e, columna)) persona = QStringLiteral("D");
  int codigo;
  // A digit n gives n + 3, so perceptor 1 is 4 and 2 is 5; a blank perceptor is 4 when there is a
  // spouse and 2 when not.
  if (persona == u'D') codigo = 2;
  else if (persona == u'C') codigo = 3;
  else if (persona == u'.') codigo = e.HayConyuge ? 4 : 2;
  else codigo = (persona[0].isDigit() ? persona[0].digitValue() : 0) + 3;

  // The register: the entity of this person and identification, or the first free slot.
  int s = 1;
  // Slots fill from 1 without gaps, so the first empty one ends the search; s passes the last slot
  // only when all of them hold other entities.
  for (; s <= kEntidadesColumna; ++s) {
    const vex::EntidadAtribucion& r = e.EntidadesAtribucion(s, columna);
    if (r.Persona.isEmpty() || (r.Persona == persona && r.Nif == identificacion)) break;
  }
  if (s > kEntidadesColumna)
    throw Error(err::IndiceFueraDeIntervalo, QStringLiteral("No caben más de %1 entidades en régimen de atribución de rentas.").arg(kEntidadesColumna));
  vex::EntidadAtribucion& entidad = e.EntidadesAtribucion(s, columna);
  // A new entity takes the column's own block while no entity holds it, resident or not (box
  // 357 alone would not tell a non-resident entity's block, which leaves it at 0).
  bool propiaOcupada = false;
  for (int j = 1; j < s; ++j) propiaOcupada = propiaOcupada || e.EntidadesAtribucion(j, columna).Marca == kMarcaPropia;
  // A known entity stays where its first row put it; a new one needs a sheet once the own block is
  // held.
  const bool hoja = entidad.Persona.isEmpty() ? propiaOcupada : entidad.Marca == kMarcaHoja;
  // Asked for before the slot is filled, so that a failure here leaves no entity registered
  // without its sheet.
  if (hoja) PedirHoja(e, columnaBloque, kBloqueEntidad);
  if (entidad.Persona.isEmpty()) {
    entidad.Persona = persona;
    entidad.Nif = identificacion;
    entidad.Marca = hoja ? kMarcaHoja : kMarcaPropia;
  }
  if (hoja) columnaBloque = Casillas::kColumnaTrabajo;
  const int b = columnaBloque;

  // These boxes are assigned, so a later row written to the same block replaces them, while the
  // amounts add up in the loop at the end.
  C(casilla::ATRIB_PERCEPTOR, b) = codigo;
  C(casilla::ATRIB_CONTADOR_FILA, b) = contador;
  C(casilla::ATRIB_CONTADOR, b) = contador;
  if (!noResidente.isEmpty()) {
    C(casilla::ATRIB_CONTADOR_NO_RESIDENTE, b) = contador;
    C(casilla::ATRIB_CONTADOR, b) = Currency();
  }
  C(casilla::ATRIB_PORCENTAJE, b) = porcentaje;
  C(casilla::ATRIB_CLASE, b) = k.casilla392;
  if (k.casilla356) C(casilla::ATRIB_FORMA_ACTIVIDAD, b) = k.casilla356;
  if (caja) C(casilla::ATRIB_CRITERIO_CAJA, b) = 1;

  // The kinds' own rules, before the amounts are written.
  if (clase == QLatin1String("DS") || clase == QLatin1String("DN")) {
    // The cap limits the base of the reduction, not the reduction itself. With a cap of 100,000
    // and a rate of 0.2, a net of 150,000 would put 20,000 in entry 58 and leave 130,000 in entry
    // 56.
    if (inicioActividad == QStringLiteral("Sí") && importes(56) > Currency()) {
      const LeyActividades& ley = e.Ley().actividades;
      importes(58) = RedondearImporte(std::min(importes(56), ley.inicioMaximoPartida).ADouble() * ley.inicio);
      importes(56) -= importes(58);
    }
    if (hoja) SumarImportePersona(e, columna, importes(57));
  } else if (clase == u'B') {
    if (const auto parte = ParteReducciones(e, columna, importes(31))) {
      importes(32) = *parte;
      importes(31) -= *parte;
    }
  } else if (clase == u'A') {
    const Currency parte = ParteReducciones(e, columna, importes(110)).value_or(Currency());
    importes(110) -= parte;
    C(casilla::ATRIB_ACT_RENDIMIENTO, b) += importes(102) - importes(104) - importes(106);
    C(casilla::ATRIB_ACT_PARTE_REDUCCIONES, b) += parte;
    if (hoja) SumarImportePersona(e, columna, parte);
  } else if (clase == u'I' && importes(6) > Currency()) {
    // Entry 6 carries a box number stored as an amount; dividing by the scale gives the whole
    // number back. Were it 700, entries 7 to 10 would go to boxes 700 to 703 and entry 11 to 704;
    // one block has its fifth box elsewhere.
    const int primera = int(importes(6).Diezmilesimas() / Currency::kEscala);
    for (int j = 0; j < 4; ++j) C(primera + j, b) = importes(7 + j);
    C(primera == casilla::HUECO_INMUEBLE_ENTIDAD_9 ? casilla::HUECO_INMUEBLE_ENTIDAD_9_ENTRADA_11 : primera + 4, b) =
        importes(11);
    if (b == Casillas::kColumnaTrabajo) C(casilla::HOJA_HASTA, b) = kFinEntidadInmueble;
  }

  for (int d = 0; d < k.n; ++d) {
    const Destino& x = k.destinos[d];
    const Currency v = importes(x.entrada);
    C(x.bloque, b) += v;
    // The totals go to the declaration column even when the block went to the work column.
    if (x.propia) C(x.propia, columna) += v;
    if (x.positiva && v > Currency()) C(x.positiva, columna) += v;
  }
}

}  // namespace ingresos
}  // namespace vex
