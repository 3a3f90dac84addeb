/*
 * Takes one movable-capital row into a declaration column, then adds the wealth value of its
 * asset. The class table decides the path: exempt rows touch two boxes and stop, rows received
 * through an entity go as a small vector of amounts to the entity block, and the rest feed the
 * class boxes and the column totals. Amounts are scaled by the share first, and every branch works
 * on those scaled copies. A step that fails under Paso ends the row there, so the steps after it,
 * wealth value included, do not run.
 */
#include "calc/income/mobiliario.h"

#include <algorithm>
#include <optional>

#include "calc/core/estado_calculo.h"
#include "calc/core/fila.h"
#include "calc/core/reparto.h"
#include "calc/income/comun.h"
#include "calc/income/entidades.h"
#include "calc/income/filas_recordadas.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"

namespace vex {

namespace {

using namespace ingresos;

// Handed to each Paso call of the income calculation as the routine's name.
const QString kRutina = QStringLiteral("Procedimiento de Capital Mobiliario");

// The group picks the branch: Ahorro nets income against the insurance reduction, General against
// both kinds of expenses, and Exenta leaves before either netting.
enum class Grupo { Ahorro, General, Exenta };

// A class of income (the first character of ClaseActivoRenta): its group, its income box and
// the boxes that only rows received without an entity feed (0 none).
struct ClaseRenta {
  char clase;
  Grupo grupo;
  // Box numbers, where 0 is tested as "no box". Class 3, for example, has only an income box, so
  // its withholding never goes to a class box.
  int ingreso, retencion, gastos, reduccion;
  bool gastosConOtros;  // the expenses box takes administration plus other expenses
};

// Each class character appears once, because the search stops at the first match. The column
// totals further down name the income boxes one by one, so a savings or general class with a new
// income box must be added to those sums too.
constexpr ClaseRenta kClases[] = {
    {'1', Grupo::Ahorro, casilla::CM_INTERESES, casilla::CM_RETENCIONES, casilla::CM_GASTOS_CUENTAS, 0, false},
    {'A', Grupo::Ahorro, casilla::CM_ACTIVOS_BONIFICADOS, casilla::CM_RET_BONIFICADOS, casilla::CM_GASTOS_BONIFICADOS,
     0, false},
    {'F', Grupo::Ahorro, casilla::CM_DIVIDENDOS, casilla::CM_RET_DIVIDENDOS, casilla::CM_GASTOS_DIVIDENDOS, 0, false},
    {'3', Grupo::Ahorro, casilla::CM_LETRAS_TESORO, 0, 0, 0, false},
    {'4', Grupo::Ahorro, casilla::CM_TRANSMISION_ACTIVOS, casilla::CM_RET_TRANSMISION_ACTIVOS,
     casilla::CM_GASTOS_TRANSMISION_ACTIVOS, 0, false},
    {'8', Grupo::Ahorro, casilla::CM_SEGUROS_VIDA, casilla::CM_RET_SEGUROS, 0, 0, false},
    {'6', Grupo::Ahorro, casilla::CM_OTROS_AHORRO, casilla::CM_RET_OTROS_AHORRO, 0, 0, false},
    {'H', Grupo::Ahorro, casilla::CM_PLANES_AHORRO_LARGO_PLAZO, casilla::CM_RET_PLANES_AHORRO, 0, 0, false},
    {'G', Grupo::Ahorro, casilla::CM_DEUDA_SUBORDINADA, casilla::CM_RET_DEUDA_SUBORDINADA, 0, 0, false},
    {'B', Grupo::General, casilla::CM_ARRENDAMIENTO_MUEBLES, casilla::CM_RET_ARRENDAMIENTO_MUEBLES,
     casilla::CM_GASTOS_ARRENDAMIENTO_MUEBLES, casilla::CM_RED_ARRENDAMIENTO_MUEBLES, true},
    {'C', Grupo::General, casilla::CM_ASISTENCIA_TECNICA, casilla::CM_RET_ASISTENCIA_TECNICA,
     casilla::CM_GASTOS_ASISTENCIA_TECNICA, casilla::CM_RED_ASISTENCIA_TECNICA, true},
    {'D', Grupo::General, casilla::CM_PROPIEDAD_INTELECTUAL, casilla::CM_RET_PROPIEDAD_INTELECTUAL, 0,
     casilla::CM_RED_PROPIEDAD_INTELECTUAL, false},
    {'E', Grupo::General, casilla::CM_PROPIEDAD_INDUSTRIAL, casilla::CM_RET_PROPIEDAD_INDUSTRIAL, 0,
     casilla::CM_RED_PROPIEDAD_INDUSTRIAL, false},
    {'5', Grupo::General, casilla::CM_OTROS_GENERAL, casilla::CM_RET_OTROS_GENERAL, casilla::CM_GASTOS_OTROS_GENERAL,
     casilla::CM_RED_OTROS_GENERAL, true},
    {'7', Grupo::Exenta, casilla::RES_RENTAS_EXENTAS, 0, 0, 0, false},
    {'9', Grupo::Exenta, casilla::RES_RENTAS_EXENTAS_2, 0, 0, 0, false},
};

// Returns null for an empty or unknown class. The caller then skips the income part but still
// works out the wealth value.
const ClaseRenta* BuscarClase(const QString& clase) {
  if (clase.isEmpty()) return nullptr;
  for (const ClaseRenta& k : kClases)
    if (clase[0] == QLatin1Char(k.clase)) return &k;
  return nullptr;
}

// Ceiling for the capitals of one insurance row, compared with amounts that are already scaled by
// the share.
constexpr int kLimiteSeguros = 400000;

// The row's columns as read, before any share is applied. The caller scales them into Importes and
// leaves this copy unchanged.
struct FilaMobiliario {
  Currency porcentaje, ingresos, retencion, administracion, otros, reduccion, reduccionSeguro, especie,
      retencionEspecie, capitalAnterior, capitalActual, noPracticada, contador;
  QString titular, clase, nif, noResidente, perceptor1, perceptor2, nifCampo;
  bool derechosAutor = false;

  FilaMobiliario(const FilaDatos& f) {
    const auto I = [&](const Campo& c) { return ImporteCampo(f, c); };
    porcentaje = I("PorcentajeParticipacion"_campo), ingresos = I("IngresosIntegros"_campo), retencion = I("Retencion"_campo);
    administracion = I("GastosAdministracion"_campo), otros = I("OtrosGastos"_campo), reduccion = I("ImporteReduccion"_campo);
    reduccionSeguro = I("ReduccionSeguro"_campo), especie = I("RdtoEspecie"_campo), retencionEspecie = I("RetencionEspecie"_campo);
    capitalAnterior = I("ImporteDT4Anterior"_campo), capitalActual = I("ImporteDT4Actual"_campo);
    noPracticada = I("RetencionNoPracticada"_campo), contador = I("Contador"_campo);
    titular = TextoCampo(f, "Titular"_campo).trimmed().left(1);
    clase = TextoCampo(f, "ClaseActivoRenta"_campo).trimmed().left(1);
    // Kept untrimmed because it is passed on to the entity block as it stands; PorEntidad trims
    // its own copy for the test.
    nifCampo = TextoCampo(f, "NIF"_campo);
    noResidente = TextoCampo(f, "IdentificacionNoResidente"_campo);
    perceptor1 = Perceptor(f, "Perceptor1"_campo);
    perceptor2 = Perceptor(f, "Perceptor2"_campo);
    derechosAutor = Si(f, "DerechosAutor"_campo);
  }
  // An identification alone is not enough: with a NIF but a percentage of zero the row counts as
  // received directly and feeds the class boxes.
  bool PorEntidad() const {
    return (!noResidente.trimmed().isEmpty() || !nifCampo.trimmed().isEmpty()) && porcentaje > Currency();
  }
};

// The block code of a group in the target column: 2, or 3 to 5 in the perceptor columns.
int CodigoGrupo(int destino) { return destino >= 4 && destino <= 6 ? destino - 1 : 2; }

// The amounts of the row in the column, each scaled and rounded on its own.
struct Importes {
  // Filled by position with a brace list in CalculoCapitalMobiliario, so reordering these members
  // silently swaps amounts unless that list changes with them.
  Currency ingresos, retencion, administracion, otros, reduccion, reduccionSeguro, especie, retencionEspecie,
      anterior, actual, noPracticada;
};

// The transitional reduction of an insurance contract, on the contract's own capital limit, and
// its block of capitals in the own column.
void RegimenTransitorio(EstadoCalculo& e, int destino, int propia, const FilaMobiliario& r, Importes& x) {
  auto C = [&](int b, int col) -> Currency& { return e.Casillas(b, col); };
  const Currency limite(kLimiteSeguros);
  // The earlier capital uses up the limit first; what is left of it is the room for the current
  // capital.
  x.anterior = std::min(x.anterior, limite);
  // The reduction shrinks in proportion to the current capital that still fits. With 300000
  // earlier, 200000 current and a reduction of 10000, 100000 fits and the reduction becomes 5000.
  // The test on the current capital also prevents a division by zero.
  if (x.anterior + x.actual > limite && x.actual > Currency()) {
    x.reduccionSeguro = RedondearImporte((limite - x.anterior).ADouble() * x.reduccionSeguro.ADouble() /
                                         x.actual.ADouble());
    // Must follow the line above, which divides by the current capital before it is cut.
    x.actual = limite - x.anterior;
  }
  C(casilla::CM_REDUCCIONES_AHORRO, destino) += x.reduccionSeguro;
  // The reduction is already added at this point; only the block of capitals is left out when
  // there are none to show.
  if (x.anterior.EsCero() && x.actual.EsCero()) return;
  const QString par = r.perceptor1 + r.perceptor2;
  // The key comes from the pair of perceptors, whichever way round they stand: "DC" and "CD" give
  // 5, "D." gives 2, "C." gives 3, and a pair not listed keeps 4.
  int clave = 4;
  if (par == QLatin1String("DC") || par == QLatin1String("CD") || par == QLatin1String("..")) clave = 5;
  else if (par == QLatin1String("D.") || par == QLatin1String(".D")) clave = 2;
  else if (par == QLatin1String("C.") || par == QLatin1String(".C")) clave = 3;
  // These tests come last on purpose: an individual return forces 2 whatever the pair, and a
  // perceptor column then overrides both, with 4, 5 and 6 giving 2, 3 and 4.
  if (Individual(e, propia)) clave = 2;
  if (destino == 4) clave = 2;
  else if (destino == 5) clave = 3;
  else if (destino == 6) clave = 4;
  // Rows with the same key add up in the first block. A row whose key differs from the one stored
  // there moves to the second block and sets the extra-sheet box.
  int primera = casilla::CM_CLAVE_BLOQUE;
  if (!C(casilla::CM_CLAVE_BLOQUE, propia).EsCero() && C(casilla::CM_CLAVE_BLOQUE, propia) != Currency(clave)) {
    primera = casilla::CM_SEGUROS_BLOQUE_2;
    C(casilla::HOJAS_CLASE_11, propia) = 1;
  }
  C(primera, propia) = clave;
  // The two capitals live in the boxes numbered right after the key, in both blocks, so this
  // relies on those box numbers staying consecutive.
  C(primera + 1, propia) += x.anterior;
  C(primera + 2, propia) += x.actual;
}

}  // namespace

void CalculoCapitalMobiliario(EstadoCalculo& e, int destino, double proporcion, const FilaDatos& fila, int propia,
                              const QString& persona, const TablasDelContribuyente* tablas) {
  auto C = [&](int b, int col) -> Currency& { return e.Casillas(b, col); };
  // Optional because the row type has no default constructor and is built inside the step's
  // lambda.
  std::optional<FilaMobiliario> fr;
  if (!Paso(e, kRutina, [&] {
        // One cache per thread. The second key is a constant because reading this row depends on
        // nothing but the row itself.
        thread_local FilasRecordadas<FilaMobiliario, bool> leidas;
        fr.emplace(leidas.Leer(tablas, fila, true, [&] { return FilaMobiliario(fila); }));
      }))
    return;
  const FilaMobiliario& r = *fr;
  const ClaseRenta* k = BuscarClase(r.clase);

  // A titular of N, or a class not in the table, brings no income; control drops to the end of the
  // function.
  if (r.titular != u'N' && k) {
    const double s = ConPorcentaje(proporcion, r.porcentaje);
    // The order follows the members of Importes. The withholding not made is kept for class A
    // alone and is zero for the others.
    Importes x{Escalar(s, r.ingresos),        Escalar(s, r.retencion),       Escalar(s, r.administracion),
               Escalar(s, r.otros),           Escalar(s, r.reduccion),       Escalar(s, r.reduccionSeguro),
               Escalar(s, r.especie),         Escalar(s, r.retencionEspecie), Escalar(s, r.capitalAnterior),
               Escalar(s, r.capitalActual),   k->clase == 'A' ? Escalar(s, r.noPracticada) : Currency()};
    const bool entidad = r.PorEntidad();
    // For these two classes the amounts in kind join the income and its withholding before the
    // paths part, so the entity block and the class boxes see the same totals.
    if (k->clase == '1' || k->clase == '5') {
      x.ingresos += x.especie;
      x.retencion += x.retencionEspecie;
    }
    if (k->grupo == Grupo::Exenta) {
      // Exempt income goes to the row's own column even when destino is a perceptor column. The
      // counter box is assigned, not added, so it holds the last such row.
      C(k->ingreso, propia) += x.ingresos;
      C(k->clase == '7' ? casilla::CONTADOR_CM_EXENTO_GENERAL : casilla::CONTADOR_CM_EXENTO_AHORRO, propia) =
          r.contador;
      return;
    }
    if (!entidad) {
      if (k->retencion) C(k->retencion, destino) += x.retencion;
      if (k->gastos) C(k->gastos, destino) += x.administracion + (k->gastosConOtros ? x.otros : Currency());
      if (k->reduccion) C(k->reduccion, destino) += x.reduccion;
      // Class A also reports the withholding not made: alone in the own column, and added to the
      // real one in the destination's total.
      if (k->clase == 'A') {
        C(casilla::RES_RET_BONIFICADAS, propia) += x.noPracticada;
        C(casilla::CM_RET_BONIFICADOS_TOTAL, destino) += x.retencion + x.noPracticada;
      } else if (k->clase == '5') {
        C(casilla::MARCA_CM_OTROS_GENERAL, destino) = 1;
      }
    }

    // An entity row without income takes the else branch, so its withholding still reaches
    // RET_CAPITAL although the class boxes above were skipped.
    if (entidad && !x.ingresos.EsCero()) {
      // Through an entity: the entity block takes the amounts instead of the class boxes.
      Matriz<Currency> a(7);
      // Slot 1 is the net, 3 the reduction and 4 the net after it. Income of 1000 with 50 and 50
      // of expenses and a reduction of 200 gives 900, 200 and 700.
      a(1) = x.ingresos - x.administracion - x.otros;
      a(3) = x.reduccion;
      a(4) = a(1) - a(3);
      if (!Paso(e, kRutina, [&] {
            // The split works on local copies, and its net and reduction go back into the vector
            // only once it has returned.
            Currency neto = a(4), reduccion = a(3);
            QString p1 = r.perceptor1, p2 = r.perceptor2;
            RepartirEntrePerceptores(e, propia, neto, reduccion, p1, p2, QStringLiteral("M"), neto);
            a(4) = neto;
            a(3) = reduccion;
          }))
        return;
      a(0) = x.retencion;
      // Savings income reaches the entity block as one figure: slot 6 for class G, slot 5 for the
      // rest. Slots 1 to 4 are cleared so that the same amount is not also passed as general
      // income.
      if (k->grupo == Grupo::Ahorro) {
        a(k->clase == 'G' ? 6 : 5) = a(4);
        a(1) = a(2) = a(3) = a(4) = Currency();
      }
      if (!Paso(e, kRutina, [&] {
            int columnaBloque = propia;
            // The perceptor goes over as the row's own text, not as the code that Perceptor made
            // of it.
            ingresos::EntidadAtribucion(e, columnaBloque, propia, TextoCampo(fila, "Perceptor1"_campo), r.nifCampo,
                              r.porcentaje, QStringLiteral("M"), a, QStringLiteral("No"), fila);
          }))
        return;
    } else {
      C(k->ingreso, destino) += x.ingresos;
      C(casilla::RET_CAPITAL, propia) += x.retencion;
      Currency neto;
      if (k->grupo == Grupo::Ahorro) {
        C(casilla::CM_GASTOS, destino) += x.administracion;
        // The administration expense leaves the net here and is absent from `neto` below; taking
        // it off there as well would count it twice. Income of 1000 with 30 of expense adds 970 to
        // this box in all, and 1000 to the positive savings.
        C(casilla::RES_CMA_NETO, propia) -= x.administracion;
        x.otros = Currency();
        // The call lowers the reduction in place when the capital limit applies, so it must run
        // before `neto` is worked out. Other classes have it cleared and deduct nothing.
        if (k->clase == '8' && x.reduccionSeguro > Currency()) RegimenTransitorio(e, destino, propia, r, x);
        else x.reduccionSeguro = Currency();
        // CodigoGrupo gives 3, 4 and 5 for columns 4, 5 and 6, and 2 elsewhere. It is assigned, so
        // further rows of the column leave it unchanged.
        if (!x.ingresos.EsCero() || !x.administracion.EsCero())
          C(casilla::MARCA_BLOQUE_CM_AHORRO, destino) = CodigoGrupo(destino);
        neto = x.ingresos - x.reduccionSeguro;
        C(casilla::RES_CMA_NETO, propia) += neto;
        if (neto > Currency()) C(casilla::CM_AHORRO_POSITIVO, propia) += neto;
        // The item is passed with its sign reversed: a positive yield arrives as a negative
        // amount.
        AcumularPartida(e, propia, -neto, QStringLiteral("M"), QStringLiteral("*"), persona);
      } else {
        x.reduccionSeguro = Currency();
        C(casilla::CM_GASTOS_GENERAL, destino) += x.otros;
        C(casilla::CM_REDUCCIONES_GENERAL, destino) += x.reduccion;
        if (r.derechosAutor) C(casilla::MARCA_DERECHOS_AUTOR, destino) = 1;
        if (!x.ingresos.EsCero() || !x.otros.EsCero())
          C(casilla::MARCA_BLOQUE_CM_GENERAL, destino) = CodigoGrupo(destino);
        // The reduction is not taken off here; it goes to its own box above and to the split below
        // as a separate amount.
        neto = x.ingresos - x.administracion - x.otros;
        C(casilla::RES_CM_NETO, propia) += neto;
        C(casilla::RENTA_GENERAL_POSITIVA, propia) += neto;
      }
      const int d = destino;
      // Totals are rebuilt from the boxes after each row rather than added to, so earlier rows are
      // not counted twice. The three savings lines build on one another and must keep this order,
      // as must the general ones.
      C(casilla::CM_INGRESOS, d) = C(casilla::CM_INTERESES, d) + C(casilla::CM_ACTIVOS_BONIFICADOS, d) +
                                   C(casilla::CM_DIVIDENDOS, d) + C(casilla::CM_LETRAS_TESORO, d) +
                                   C(casilla::CM_TRANSMISION_ACTIVOS, d) + C(casilla::CM_SEGUROS_VIDA, d) +
                                   C(casilla::CM_OTROS_AHORRO, d) + C(casilla::CM_DEUDA_SUBORDINADA, d) +
                                   C(casilla::CM_PLANES_AHORRO_LARGO_PLAZO, d);
      C(casilla::CM_NETO, d) = C(casilla::CM_INGRESOS, d) - C(casilla::CM_GASTOS, d);
      C(casilla::CM_NETO_REDUCIDO, d) = C(casilla::CM_NETO, d) - C(casilla::CM_REDUCCIONES_AHORRO, d);
      C(casilla::CM_GENERAL_INGRESOS, d) = C(casilla::CM_ARRENDAMIENTO_MUEBLES, d) +
                                           C(casilla::CM_ASISTENCIA_TECNICA, d) +
                                           C(casilla::CM_PROPIEDAD_INTELECTUAL, d) +
                                           C(casilla::CM_PROPIEDAD_INDUSTRIAL, d) + C(casilla::CM_OTROS_GENERAL, d);
      C(casilla::CM_GENERAL_NETO, d) = C(casilla::CM_GENERAL_INGRESOS, d) - C(casilla::CM_GASTOS_GENERAL, d);
      C(casilla::CM_GENERAL_NETO_REDUCIDO, d) = C(casilla::CM_GENERAL_NETO, d) - C(casilla::CM_REDUCCIONES_GENERAL, d);
      C(casilla::RES_CM_INGRESOS, propia) = C(casilla::CM_GENERAL_INGRESOS, d);
      C(casilla::RES_CM_GASTOS_REDUCCIONES, propia) =
          C(casilla::CM_GASTOS_GENERAL, d) + C(casilla::CM_REDUCCIONES_GENERAL, d);
      if (!Paso(e, kRutina, [&] {
            // Copies again, so the split cannot alter the amounts of the row.
            Currency n = neto, reduccion = x.reduccion;
            QString p1 = r.perceptor1, p2 = r.perceptor2;
            RepartirEntrePerceptores(e, propia, n, reduccion, p1, p2, QStringLiteral("M"), n);
          }))
        return;
    }
  }
  // Exempt rows with a titular of N skipped the block above and its early return; this keeps them
  // out of the wealth value too.
  if (k && k->grupo == Grupo::Exenta) return;
  // Receives the caller's proportion, not `s`, because the wealth value applies its own percentage
  // from the row.
  Paso(e, kRutina, [&] { ValorPatrimonialMobiliario(e, destino, proporcion, fila, tablas); });
}

namespace {

// The row's columns that the wealth value reads, in the order it reads them.
struct FilaPatrimonioMobiliario {
  Currency porcentaje, saldo, medio, nominal, valorMedio;
  QString clase, titular;
  // Zero means no birth year, which turns off the split between usufruct and bare ownership.
  int nacimiento = 0;

  explicit FilaPatrimonioMobiliario(const FilaDatos& f) {
    const auto I = [&](const Campo& c) { return ImporteCampo(f, c); };
    porcentaje = I("PorcentajePatrimonio"_campo);
    saldo = I("Saldo3112"_campo), medio = I("SaldoMedio"_campo);
    nominal = I("ValorNominal"_campo), valorMedio = I("ValorMedio"_campo);
    // Cut to two characters before trimming, so a one-letter class followed by a space still
    // compares equal to "E".
    clase = TextoCampo(f, "ClaseActivoPatrimonio"_campo).left(2).trimmed();
    titular = TextoCampo(f, "Titular"_campo).trimmed().left(1);
    nacimiento = EnteroCampo(f, "AñoNacimiento"_campo);
  }
};

}  // namespace

void ValorPatrimonialMobiliario(EstadoCalculo& e, int columna, double proporcion, const FilaDatos& fila,
                                const TablasDelContribuyente* tablas) {
  auto C = [&](int b) -> Currency& { return e.Casillas(b, columna); };
  // Separate from the cache of the income reading, since it holds a different set of columns of
  // the same row.
  thread_local FilasRecordadas<FilaPatrimonioMobiliario, bool> leidas;
  const FilaPatrimonioMobiliario& r =
      leidas.Leer(tablas, fila, true, [&] { return FilaPatrimonioMobiliario(fila); });
  const double s = ConPorcentaje(proporcion, r.porcentaje);
  const Currency saldo = Escalar(s, r.saldo), medio = Escalar(s, r.medio);
  const Currency nominal = Escalar(s, r.nominal), valorMedio = Escalar(s, r.valorMedio);
  const QString& clase = r.clase;
  const QString& titular = r.titular;
  const int nacimiento = r.nacimiento;
  // Base for both usufruct and bare ownership: the highest of the four scaled values, whatever the
  // class.
  const Currency mayor = std::max({nominal, saldo, medio, valorMedio});
  const auto es = [&](std::initializer_list<const char*> l) {
    for (const char* c : l)
      if (clase == QLatin1String(c)) return true;
    return false;
  };
  // Each value goes to its class box and to the common total together, which keeps the two in
  // step.
  const auto sumar = [&](int b, Currency v) {
    C(b) += v;
    C(casilla::PAT_BIENES_NO_EXENTOS) += v;
  };

  Currency v = nominal;
  if (titular != u'P' && nacimiento > 0) {
    // Usufruct and bare ownership: a percentage that falls with the usufructuary's age.
    const int porcentaje = std::clamp(89 - (e.Ejercicio - nacimiento), 10, 70);
    const Currency usufructo = RedondearImporte(porcentaje * mayor.ADouble() / 100);
    // A usufruct has a single box for every asset class, so the class is not looked at.
    if (titular == u'U') return sumar(casilla::PAT_USUFRUCTO, usufructo);
    v = mayor - usufructo;
    if (es({"E", "F2"})) return sumar(casilla::PAT_DEPOSITOS, v);
    if (es({"G4"})) return sumar(casilla::PAT_VALORES_G4, v);
  } else if (titular == u'U') {
    // Without a birth year there is no percentage to apply, so a usufruct adds nothing.
    return;
  }
  // The average value wins when there is one, otherwise the highest of the rest. For a titular of
  // P with nominal 1000, balance 1200 and average balance 900, v is 1200; an average value of 1100
  // would make it 1100. The three classes excluded here choose their value in their own branches.
  if (!es({"E", "F2", "G4"}) && titular != u'N')
    v = !valorMedio.EsCero() ? valorMedio : std::max({v, saldo, medio});
  if (clase == u'E') {
    // Deposits look at the two balances only; the nominal value plays no part.
    sumar(casilla::PAT_DEPOSITOS, std::max(saldo, medio));
  } else if (clase == QLatin1String("F1")) {
    sumar(casilla::PAT_DEUDA_PUBLICA, v);
  } else if (clase == QLatin1String("F2")) {
    // The nominal value stands if there is one; the highest of the other three is only a fallback.
    sumar(casilla::PAT_VALORES_F2, v.EsCero() ? std::max({saldo, medio, valorMedio}) : v);
  } else if (clase == QLatin1String("G1")) {
    sumar(casilla::PAT_ACCIONES_COTIZADAS, v);
  } else if (clase == QLatin1String("G2")) {
    sumar(casilla::PAT_ACCIONES_NO_COTIZADAS, v);
  } else if (clase == QLatin1String("G3")) {
    sumar(casilla::PAT_VALORES_G3, v);
  } else if (clase == QLatin1String("G4")) {
    // Takes the highest of the four values even when a nominal value is present. A class that
    // matches no branch adds nothing.
    sumar(casilla::PAT_VALORES_G4, std::max({v, saldo, medio, valorMedio}));
  }
}

}  // namespace vex
