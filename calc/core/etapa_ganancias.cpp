// The savings base of a column: the balances of gains and losses and of movable capital, the
// offset of a negative balance of one against the other, the amounts pending from earlier years,
// and the offsets spread over the spouses' items of the joint column. Also the statement runner
// that every stage shares.
#include <array>
#include <cmath>

#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/ley.h"
#include "calc/core/etapas_liquidacion.h"
#include "calc/core/liquidacion.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"
#include "platform/base/informe_errores.h"

namespace vex {

namespace etapas {

namespace {
// Thrown past the rest of a stage once its pass is interrupted; not an error of the program.
struct Interrupcion {};
}  // namespace

// Runs one statement of a stage through PasoCalculo. A false return marks the shared pass as
// interrupted and then throws, so the rest of the stage's body is skipped without each caller
// having to test a result. The throw needs Etapa above it on the stack, since that is where
// Interrupcion is caught.
void Sentencias::operator()(RefFuncion<void()> sentencia) {
  if (PasoCalculo(c_.e, QStringLiteral("Procedimiento Acumular Importes"), sentencia)) return;
  p_.interrumpida = true;
  throw Interrupcion{};
}

// Frame for a whole stage. The flag lives in the pass, not in the stage, so once one stage is
// interrupted every later call with the same pass returns here before doing any work. Interrupcion
// does not derive from std::exception and needs its own handler, which is empty because the flag
// was set before the throw. The second handler takes errors raised between statements, for example
// in the conditions that decide whether a statement runs.
void Etapa(Calculo& c, PasadaLiquidacion& p, RefFuncion<void(Sentencias&)> cuerpo) {
  if (p.interrumpida) return;
  Sentencias s(c, p);
  try {
    cuerpo(s);
  } catch (const Interrupcion&) {
  } catch (const std::exception& error) {
    // A test between statements: nothing to repeat, so the pass ends whatever the answer.
    c.e.RespuestaError = TratarError({}, QStringLiteral("Procedimiento Acumular Importes"), ErrorDesde(error));
    p.interrumpida = true;
  }
}

Currency R(double importe) { return RedondearImporte(importe); }

// Quotient of two amounts as a plain double, unrounded. A zero divisor raises the program's own
// Error with the division code before the division is attempted.
double Razon(Currency a, Currency b) {
  if (b.EsCero()) throw Error(err::DivisionPorCero, DescripcionError(err::DivisionPorCero));
  return a / b;
}

}  // namespace etapas

// Fills the table of steps through which the calculation reaches the liquidation stages. The steps
// are called through this table, as the code below does with AplicarImportesPendientes, which it
// tests before use.
void InstalarEtapasLiquidacion(PasosCalculo& pasos) {
  pasos.GananciasLiquidacion = GananciasLiquidacion;
  pasos.BasesLiquidacion = BasesLiquidacion;
  pasos.CuotasLiquidacion = CuotasLiquidacion;
  pasos.DeduccionesLiquidacion = DeduccionesLiquidacion;
  pasos.ResultadoLiquidacion = ResultadoLiquidacion;
  pasos.CierreColumna = CierreColumna;
}

namespace {

using namespace etapas;
using namespace literales;

// Boxes added up into RES_GPA_GANANCIAS. A new source of savings gains has to be listed here to
// reach the balance.
constexpr int kGanancias[] = {casilla::GP_GANANCIAS_ATRIBUCION_AHORRO, casilla::GP_TRANSMISION_AHORRO_17,
                              casilla::GP_ACCIONES_GANANCIAS,          casilla::GP_DERECHOS_GANANCIAS,
                              casilla::GP_INM_TOTAL_PRIVADA,           casilla::GP_INM_TOTAL_AFECTA,
                              casilla::GP_FONDOS_TRANSMISION,          casilla::GP_EJ_ANTERIOR_GANANCIAS,
                              casilla::GP_RESIDENCIA_GANANCIAS,        casilla::GP_CRIPTO_GANANCIAS,
                              casilla::GP_OTROS_TOTAL_PRIVADA,         casilla::GP_OTROS_TOTAL_AFECTA};
// Counterpart for RES_GPA_PERDIDAS. The total is subtracted from the gains, so a loss counts as
// such when its box holds a positive amount.
constexpr int kPerdidas[] = {casilla::GP_PERDIDAS_ATRIBUCION_AHORRO,
                             casilla::GP_PERDIDA_TRANSMISION_AHORRO_7,
                             casilla::GP_ACCIONES_PERDIDAS,
                             casilla::GP_DERECHOS_PERDIDAS,
                             casilla::GP_INM_TOTAL_PERDIDAS,
                             casilla::GP_EJ_ANTERIOR_PERDIDAS,
                             casilla::GP_CRIPTO_PERDIDAS,
                             casilla::GP_OTROS_TOTAL_PERDIDAS};

// A list of four boxes, one per origin year from the oldest, that one kind of pending amount
// fills against one component of the savings base.
using Lista = std::array<int, 4>;
// The position in the list, not the number in the box name, ties a box to its origin year: Aplicar
// pairs entry j with the campaign year less 4 plus j. Reordering the entries would move amounts to
// other years.
constexpr Lista kGananciasContraGanancias = {casilla::RES_AHORRO_PENDIENTE_5, casilla::RES_AHORRO_PENDIENTE_9,
                                             casilla::RES_AHORRO_PENDIENTE_13, casilla::RES_AHORRO_PENDIENTE_1};
constexpr Lista kCapitalContraCapital = {casilla::RES_AHORRO_PENDIENTE_7, casilla::RES_AHORRO_PENDIENTE_11,
                                         casilla::RES_AHORRO_PENDIENTE_14, casilla::RES_AHORRO_PENDIENTE_3};
// Pending amounts of class MOR taken from the balance of gains, once that balance has met its own
// class.
constexpr Lista kCapitalContraGanancias = {casilla::RES_AHORRO_PENDIENTE_2, casilla::RES_AHORRO_PENDIENTE_6,
                                           casilla::RES_AHORRO_PENDIENTE_10, casilla::GP_CM_AHORRO_COMPENSADO_2018};
// The reverse crossing: pending amounts of class DP2 taken from the net movable capital.
constexpr Lista kGananciasContraCapital = {casilla::RES_AHORRO_PENDIENTE_4, casilla::RES_AHORRO_PENDIENTE_8,
                                           casilla::RES_AHORRO_PENDIENTE_12, casilla::RES_AHORRO_PENDIENTE_15};

// Adds the boxes of a half-open range of codes; an empty range gives zero.
Currency Suma(const Columna& k, const int* desde, const int* hasta) {
  Currency s;
  for (const int* b = desde; b != hasta; ++b) s += k[*b];
  return s;
}
// With cuantas below 4 only the oldest years are added. Aplicar's callers pass j, so year j sees
// what the years before it used, and year 0 sees zero.
Currency Suma(const Columna& k, const Lista& l, int cuantas = 4) { return Suma(k, l.data(), l.data() + cuantas); }

// The stage for one column. The methods pass their results to each other through the boxes of that
// column, not through return values, so what each one reads depends on those that ran before.
class Ganancias {
 public:
  Ganancias(Calculo& c, int i, Sentencias& s) : c_(c), e_(c.e), i_(i), s_(s), k{c.e.Casillas, i} {}

  // The order matters: Saldos sets the balances and this year's offsets, Pendientes draws on what
  // they leave, and BaseAhorro subtracts both. ParteGeneral has to precede PartidasConyuges
  // because it resets the flag that the latter raises. Only a column of type C has its items
  // spread.
  void Ejecutar() {
    Saldos();
    Pendientes();
    BaseAhorro();
    ParteGeneral();
    if (e_.TiposColumna(i_) == u'C') PartidasConyuges();
  }

 private:
  // The pending amounts of a kind applied into the boxes of a list, each call seeing what the
  // earlier ones left.
  void Aplicar(const Lista& l, const QString& clase, const std::function<Currency(int j)>& disponible) {
    for (int j = 0; j < 4; ++j) {
      const int ejercicio = e_.Ejercicio - 4 + j;
      // The available amount is worked out inside the statement, after the previous year's box was
      // written. For campaign 2022 the four calls go from 2018 to 2021, so the oldest amounts are
      // used first.
      s_([&] {
        if (c_.pasos.AplicarImportesPendientes)
          c_.pasos.AplicarImportesPendientes(c_, i_, disponible(j), l[std::size_t(j)], clase, ejercicio);
      });
    }
  }

  void Saldos() {
    s_([&] {
      k[casilla::RES_GPA_GANANCIAS] = Suma(k, std::begin(kGanancias), std::end(kGanancias));
      k[casilla::RES_GPA_PERDIDAS] = Suma(k, std::begin(kPerdidas), std::end(kPerdidas));
      k[casilla::SALDO_GP_AHORRO] = k[casilla::RES_GPA_GANANCIAS] - k[casilla::RES_GPA_PERDIDAS];
    });
    // Adds to what the box already holds, so running the stage twice without resetting the box
    // would count the gains twice.
    s_([&] { k[casilla::RENTA_AHORRO_POSITIVA] += k[casilla::RES_GPA_GANANCIAS]; });
    // Only one of the two components can be negative against the other.
    s_([&] {
      // A loss is kept as a positive amount in its own box and the balance goes to 0, so later
      // steps never subtract a negative. Gains of 1000 and losses of 5000 leave 4000 here; with a
      // net capital of 8000 and a share of 0.25, the offset is the smaller of 4000 and 2000, that
      // is 2000.
      if (k[casilla::SALDO_GP_AHORRO] < Currency()) {
        k[casilla::SALDO_GP_AHORRO_NEGATIVO_TOTAL] = -k[casilla::SALDO_GP_AHORRO];
        k[casilla::SALDO_GP_AHORRO] = 0;
        if (k[casilla::CM_AHORRO_NETO] > Currency())
          k[casilla::RES_AHORRO_COMPENSADO_2] = Min(k[casilla::SALDO_GP_AHORRO_NEGATIVO_TOTAL],
                                                    R(k[casilla::CM_AHORRO_NETO] * e_.Ley().ahorro.compensacion));
      } else if (k[casilla::SALDO_GP_AHORRO_NEGATIVO] > Currency()) {
        // Here the negative balance is that of movable capital, also held as a positive amount,
        // and the share is measured on the balance of gains. A zero balance gives a zero offset.
        k[casilla::RES_AHORRO_COMPENSADO] =
            Min(k[casilla::SALDO_GP_AHORRO_NEGATIVO], R(k[casilla::SALDO_GP_AHORRO] * e_.Ley().ahorro.compensacion));
      }
    });
  }

  // Each component first meets pending amounts of its own class, without the percentage limit, and
  // only then those of the other class, within it. All four rounds need MARCA_PENDIENTES above 0.
  void Pendientes() {
    const QString dp2 = QStringLiteral("DP2"), mor = QStringLiteral("MOR");
    if (k[casilla::SALDO_GP_AHORRO] > Currency() && k[casilla::MARCA_PENDIENTES] > Currency())
      Aplicar(kGananciasContraGanancias, dp2, [&](int j) {
        // With a balance of 6000, an offset of 1000 and 2000 used by the oldest year, the second
        // year can still take 3000.
        return k[casilla::SALDO_GP_AHORRO] - k[casilla::RES_AHORRO_COMPENSADO] - Suma(k, kGananciasContraGanancias, j);
      });
    if (k[casilla::CM_AHORRO_NETO] > Currency() && k[casilla::MARCA_PENDIENTES] > Currency())
      Aplicar(kCapitalContraCapital, mor, [&](int j) {
        return k[casilla::CM_AHORRO_NETO] - k[casilla::RES_AHORRO_COMPENSADO_2] - Suma(k, kCapitalContraCapital, j);
      });

    // Within the offsetting share of the other component, shared by the four years.
    const Currency g = k[casilla::SALDO_GP_AHORRO] - Suma(k, kGananciasContraGanancias);
    // A remainder of exactly one cent does not open this round.
    if (g - k[casilla::RES_AHORRO_COMPENSADO] > 0.01_eur && k[casilla::MARCA_PENDIENTES] > Currency() &&
        k[casilla::SALDO_GP_AHORRO] > Currency())
      Aplicar(kCapitalContraGanancias, mor, [&](int j) {
        // The share is a single allowance that this year's offset and the earlier years of the
        // list use up together. On a balance of 10000 at 0.25, with 1000 offset and 600 taken by
        // the oldest year, 900 remains for the next, before the cap by g. Max keeps an exhausted
        // allowance at 0.
        return Min(Max(R(k[casilla::SALDO_GP_AHORRO] * e_.Ley().ahorro.compensacion) -
                           k[casilla::RES_AHORRO_COMPENSADO] - Suma(k, kCapitalContraGanancias, j),
                       Currency()),
                   g);
      });
    if (k[casilla::CM_AHORRO_NETO] - k[casilla::RES_AHORRO_COMPENSADO_2] - Suma(k, kCapitalContraCapital) >
            Currency() &&
        k[casilla::MARCA_PENDIENTES] > Currency() && k[casilla::CM_AHORRO_NETO] > Currency())
      Aplicar(kGananciasContraCapital, dp2, [&](int j) {
        return Min(Max(R(k[casilla::CM_AHORRO_NETO] * e_.Ley().ahorro.compensacion) -
                           k[casilla::RES_AHORRO_COMPENSADO_2] - Suma(k, kGananciasContraCapital, j),
                       Currency()),
                   k[casilla::CM_AHORRO_NETO] - Suma(k, kCapitalContraCapital));
      });
  }

  void BaseAhorro() {
    s_([&] {
      // Both components less everything taken from them: this year's crossed offset and the two
      // lists of pending amounts that each one met.
      k[casilla::BI_AHORRO] = k[casilla::SALDO_GP_AHORRO] - k[casilla::RES_AHORRO_COMPENSADO] -
                              Suma(k, kGananciasContraGanancias) - Suma(k, kCapitalContraGanancias) +
                              k[casilla::CM_AHORRO_NETO] - k[casilla::RES_AHORRO_COMPENSADO_2] -
                              Suma(k, kCapitalContraCapital) - Suma(k, kGananciasContraCapital);
      // A single cent either way is treated as a rounding remainder; two cents stay in the base.
      if (k[casilla::BI_AHORRO] == 0.01_eur || k[casilla::BI_AHORRO] == -0.01_eur) k[casilla::BI_AHORRO] = 0;
    });
  }

  void ParteGeneral() {
    s_([&] {
      // Cleared before the sum, so that a negative result of prizes does not lower the other
      // gains.
      if (k[casilla::GP_PREMIOS_GENERAL] < Currency()) k[casilla::GP_PREMIOS_GENERAL] = 0;
      k[casilla::RES_GP_GANANCIAS] = k[casilla::ATRIB_GP_GENERAL] + k[casilla::GP_PREMIOS_GENERAL] +
                                     k[casilla::GP_PREMIOS_OTROS_GENERAL] + k[casilla::GP_OTRAS_GENERAL] +
                                     k[casilla::GP_GENERAL_TRANSMISION];
      k[casilla::RES_GP_PERDIDAS] = k[casilla::GP_PERDIDAS_ATRIBUCION_GENERAL] + k[casilla::GP_OTRAS_PERDIDAS_GENERAL];
      k[casilla::RES_GP_SALDO] = k[casilla::RES_GP_GANANCIAS] - k[casilla::RES_GP_PERDIDAS];
      k[casilla::RES_GP_PENDIENTE_GANANCIAS] = 0;
    });
    if (k[casilla::RES_GP_SALDO] < Currency()) {
      s_([&] {
        // Same convention as in the savings part: the negative balance is stored as a positive
        // amount and the balance itself is left at 0.
        k[casilla::SALDO_GP_GENERAL_NEGATIVO] = -k[casilla::RES_GP_SALDO];
        k[casilla::RES_GP_SALDO] = 0;
      });
    } else {
      // The campaign year stands for every pending year of the code.
      s_([&] {
        if (c_.pasos.AplicarImportesPendientes)
          c_.pasos.AplicarImportesPendientes(c_, i_, k[casilla::RES_GP_SALDO], casilla::RES_GP_PENDIENTE_GANANCIAS,
                                             QStringLiteral("DP1"), e_.Ejercicio + 1);
      });
    }
    // Takes the total of general gains, not the balance after losses.
    if (k[casilla::RES_GP_GANANCIAS] > Currency()) s_([&] { AbsorberLista(k[casilla::RES_GP_GANANCIAS]); });
    s_([&] {
      // The totals are tested, not the balances: gains of 500 against losses of 500 balance to 0
      // but keep both marks.
      if (k[casilla::RES_GP_GANANCIAS].EsCero() && k[casilla::RES_GP_PERDIDAS].EsCero() &&
          k[casilla::RES_GPA_GANANCIAS].EsCero() && k[casilla::RES_GPA_PERDIDAS].EsCero()) {
        k[casilla::MARCA_DT9] = 0;
        k[casilla::MARCA_GP_SIN_SALDOS] = 0;
      }
    });
    if (k[casilla::RES_SALDO_RENDIMIENTOS] > Currency())
      s_([&] {
        if (c_.pasos.CompensarPerdidasPendientes) c_.pasos.CompensarPerdidasPendientes(c_, i_);
      });
    s_([&] {
      k[casilla::RENTA_GENERAL_POSITIVA] += k[casilla::RES_GP_GANANCIAS] - k[casilla::ATRIB_GP_GENERAL];
      // What this year's offset left unused of each negative balance: with 4000 negative and 2000
      // offset, 2000 stays pending.
      k[casilla::CM_NEGATIVO_PENDIENTE] = k[casilla::SALDO_GP_AHORRO_NEGATIVO] - k[casilla::RES_AHORRO_COMPENSADO];
      k[casilla::GP_NEGATIVO_AHORRO_PENDIENTE] =
          k[casilla::SALDO_GP_AHORRO_NEGATIVO_TOTAL] - k[casilla::RES_AHORRO_COMPENSADO_2];
      // Reset for every column type, so a column without spouses' items does not keep the flag of
      // an earlier one.
      e_.PartidasAhorroRepartidas = false;
    });
  }

  // The gain items absorb the amount in list order.
  void AbsorberLista(Currency a) {
    // Entries count from 1 and the list ends at the first empty mark. Entries with a mark other
    // than * are passed over without ending it.
    for (int j = 1; j < e_.ListaPartidas.Entradas() && !e_.ListaPartidas(j, i_).Marca.isEmpty(); ++j) {
      Partida& p = e_.ListaPartidas(j, i_);
      if (p.Marca != u'*') continue;
      Absorber(p.Importe, a);
    }
  }
  // Both arguments change: the item falls by what it can take and a keeps the rest for the next
  // call. An amount of 1000 against items of 300 and 900 leaves them at 0 and 200.
  static void Absorber(Currency& importe, Currency& a) {
    if (importe < a) {
      a -= importe;
      importe = 0;
    } else {
      importe -= a;
      a = 0;
    }
  }

  // The savings items of the column in use, in list order, of one kind.
  template <class F>
  void Partidas(const QString& clase, F&& f) {
    // Unlike AbsorberLista, this walk stops at the first entry not marked *. The item is handed
    // over by reference, so f changes the stored one.
    for (int j = 1; j < e_.PartidasColumna.Entradas() && e_.PartidasColumna(j, i_).Marca == u'*'; ++j) {
      PartidaColumna& p = e_.PartidasColumna(j, i_);
      if (p.Clase == clase) f(p);
    }
  }

  // A spouse's negative balance of the kind is wiped out by the other's larger positive one, or
  // charged against the other's items.
  void Signos(const QString& clase) {
    const QString d = QStringLiteral("D"), cy = QStringLiteral("C");
    Currency a, b;
    // The totals per spouse are taken before any item changes and are not refreshed, so one case
    // can meet two of the tests below. With one item each, -300 for D and 1000 for C, the first
    // test sets D to 0 and the last lowers C to 700.
    Partidas(clase, [&](PartidaColumna& p) {
      if (p.Codigo == d) a += p.Importe;
      if (p.Codigo == cy) b += p.Importe;
    });
    const auto de = [&](const QString& quien, const std::function<void(Currency&)>& f) {
      Partidas(clase, [&](PartidaColumna& p) {
        if (p.Codigo == quien) f(p.Importe);
      });
    };
    const Currency cero;
    if (a < b && b > cero && a < cero) de(d, [](Currency& x) { x = 0; });
    if (b + 0.01_eur < a && a > cero && b < cero) de(cy, [](Currency& x) { x = 0; });
    if (b < a && b < cero) de(d, [&](Currency& x) { x += b; });
    if (a < b && a < cero) de(cy, [&](Currency& x) { x += a; });
  }

  // Each item of the kind above 0 gives up the share r of itself.
  bool Repartir(const QString& clase, float r) {
    // Tells whether an item above 0 was found, even if its share rounds to nothing.
    // PartidasConyuges relies on this to decide on the fallback.
    bool alguna = false;
    Partidas(clase, [&](PartidaColumna& p) {
      if (p.Importe <= Currency()) return;
      alguna = true;
      // Rounded item by item, so the reductions together can differ by cents from the offset being
      // spread.
      p.Importe -= R(p.Importe * double(r));
    });
    return alguna;
  }

  void PartidasConyuges() {
    const QString ganancias = QStringLiteral("I"), capital = QStringLiteral("M");
    bool& repartido = e_.PartidasAhorroRepartidas;  // the annexes read it
    if (k[casilla::RES_AHORRO_COMPENSADO_2] > Currency())
      s_([&] {
        // The part of the negative balance that was offset: 2000 out of 4000 gives 0.5, and each
        // gain item above 0 loses half. Saldos takes the offset as a minimum with that balance, so
        // the share does not exceed 1.
        const float r = float(Razon(k[casilla::RES_AHORRO_COMPENSADO_2], k[casilla::SALDO_GP_AHORRO_NEGATIVO_TOTAL]));
        // Signs are settled between the spouses first, because Repartir skips items at or below 0
        // and must see the amounts already netted.
        Signos(ganancias);
        if (Repartir(ganancias, r)) repartido = true;
      });
    if (k[casilla::RES_AHORRO_COMPENSADO] > Currency())
      s_([&] {
        const float r = float(Razon(k[casilla::RES_AHORRO_COMPENSADO], k[casilla::SALDO_GP_AHORRO_NEGATIVO]));
        Signos(capital);
        if (Repartir(capital, r)) {
          // The flag and the two personal amounts change only when some capital item was above 0.
          repartido = true;
          e_.ImportesPersona(1).Importe(37) = 0;
          e_.ImportesPersona(2).Importe(37) = 0;
        }
      });
    // Fallback when neither round found an item above 0. It leaves the flag false, as the items
    // were not reduced by a share.
    if (k[casilla::RES_AHORRO_COMPENSADO_2] > Currency() && !repartido)
      s_([&] {
        Currency a = k[casilla::RES_AHORRO_COMPENSADO_2];
        Partidas(ganancias, [&](PartidaColumna& p) { Absorber(p.Importe, a); });
      });
  }

  Calculo& c_;
  EstadoCalculo& e_;
  int i_;
  Sentencias& s_;
  // Gives access by box code to column i of the shared boxes; the item lists are read with the
  // same index.
  Columna k;
};

}  // namespace

// Entry point installed as a step. The working object lives only for this call, and its results
// stay in the calculation state.
void GananciasLiquidacion(Calculo& c, PasadaLiquidacion& p, int columna) {
  etapas::Etapa(c, p, [&](Sentencias& s) { Ganancias(c, columna, s).Ejecutar(); });
}

}  // namespace vex
