// The deductions from the full quota of a column, in their fixed order, with the calculators of
// the main home, the regional deductions, energy efficiency and the business investment; the
// halves of the state deductions and the total of the community's regional deductions.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

#include "calc/core/calculo.h"
#include "calc/core/comunidades.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/etapas_liquidacion.h"
#include "calc/core/ley.h"
#include "calc/core/liquidacion.h"
#include "calc/core/totales_autonomicos.h"
#include "editions/casillas.h"

namespace vex {

using namespace literales;

namespace {

using namespace etapas;

// Donation rows are numbered from 1 to this one, and it also sizes the list of rows with a code.
constexpr int kUltimaFilaDonacion = 80;

// The group of a business-investment entry by its box code; 0 for an entry this stage skips.
int GrupoInversion(int casilla) {
  // The group selects the accumulator of an entry and how its percentage limit is set: group 1
  // takes the column's limit, group 3 takes a raised one in some cases, and groups 2 and 4 keep
  // their own. A new group would need a larger accumulator array in InversionesEmpresariales.
  switch (casilla) {
    case casilla::INV_EMPRESARIAL_ANTERIOR:
    case casilla::INV_EMPRESARIAL_842:
    case casilla::INV_EMPRESARIAL_845:
    case casilla::INV_EMPRESARIAL_848:
    case casilla::INV_EMPRESARIAL_851:
    case casilla::INV_EMPRESARIAL_854:
    case casilla::INV_EMPRESARIAL_866:
    case casilla::INV_EMPRESARIAL_869:
    case casilla::INV_INNOVACION:
    case casilla::INV_CINE:
    case casilla::INV_EM:
    case casilla::INV_IB:
    case casilla::INV_EMPRESARIAL_884:
    case casilla::INV_EMPRESARIAL_1339:
    case casilla::INV_EMPRESARIAL_1342:
    case casilla::INV_GP:
    case casilla::INV_TR:
    case casilla::INV_US:
    case casilla::INV_ED:
    case casilla::INV_EMPRESARIAL_1688:
    case casilla::INV_EMPRESARIAL_1691:
    case casilla::INV_MP: case casilla::INV_EMPRESARIAL_1697:
      return 1;
    case casilla::INV_EMPRESARIAL_GRUPO2:
      return 2;
    case casilla::INV_CANARIAS_468:
    case casilla::INV_CANARIAS_INNOVACION:
    case casilla::INV_CANARIAS_CINE:
    case casilla::INV_CANARIAS_ED:
    case casilla::INV_CANARIAS_480:
      return 3;
    case casilla::INV_CANARIAS_ACTIVOS:
      return 4;
    default:
      return 0;
  }
}

// Computes the deductions of one column. Most methods work out a whole deduction, store it and
// then write equal state and regional halves, which Ejecutar adds at the end.
class Deducciones {
 public:
  Deducciones(Calculo& c, PasadaLiquidacion& p, int i, Sentencias& s)
      : c_(c), e_(c.e), p_(p), i_(i), s_(s), k{c.e.Casillas, i} {}

  void Ejecutar() {
    const int comunidad = e_.ComunidadDeclarante;
    s_([&] { CeutaMelilla(); });
    s_([&] { PatrimonioHistorico(); });
    s_([&] { Donaciones(); });
    s_([&] {
      if (c_.pasos.DeduccionVivienda) c_.pasos.DeduccionVivienda(c_, i_, comunidad, p_.tributacion);
    });
    // This earlier calculator runs just for communities whose descriptor asks for it. A community
    // without a descriptor skips it.
    if (const DescriptorComunidad* d = DescriptorDeComunidad(comunidad); d && d->previas)
      s_([&] {
        if (c_.pasos.CalculoDeduccionesAutonomicasPrevias) c_.pasos.CalculoDeduccionesAutonomicasPrevias(c_, i_, comunidad);
      });
    s_([&] {
      Alquiler();
      NuevasEmpresas();
    });
    s_([&] {
      if (c_.pasos.DeduccionEficienciaEnergetica)
        c_.pasos.DeduccionEficienciaEnergetica(c_, i_, p_.tributacion, p_.codigo);
    });
    s_([&] { Autonomicas(comunidad); });
    // This one opens its own steps, one for each investment entry, so it is not wrapped in a step
    // here.
    InversionesEmpresariales();
    s_([&] {
      // The order matters in this block: the reserve completes DED_RIC before it is halved, and
      // InversionBC subtracts those halves from the quota. The reinvested profits join DED_I_D_I
      // before that box is added to the business investments.
      ReservaCanarias();
      BeneficiosReinvertidos();
      k[casilla::RES_DED_RIC] = R(k[casilla::DED_RIC] * 0.5);
      k[casilla::RES_DED_RIC_AUT] = k[casilla::RES_DED_RIC];
      InversionBC();
      k[casilla::DED_INVERSIONES_EMPRESARIALES] += k[casilla::DED_I_D_I];
    });
    s_([&] {
      // The halves are taken only now, when the entries and DED_I_D_I have both been added. The
      // regional half is a copy of the state one, not the remainder of the total.
      k[casilla::RES_DED_INV_EMPRESARIAL] = R(k[casilla::DED_INVERSIONES_EMPRESARIALES] * 0.5);
      k[casilla::RES_DED_INV_EMPRESARIAL_AUT] = k[casilla::RES_DED_INV_EMPRESARIAL];
      // The regional total has to wait until the community's calculator has filled its boxes.
      SumarDeduccionesAutonomicas(e_, i_, comunidad);
      Currency total;
      for (int b :
           {casilla::DED_VIVIENDA_ESTATAL, casilla::RES_DED_BIC, casilla::RES_DED_DONATIVOS,
            casilla::RES_DED_INV_EMPRESARIAL, casilla::RES_DED_RIC, casilla::RES_DED_RIC_2, casilla::RES_DED_CEUTA,
            casilla::RES_DED_ALQUILER, casilla::RES_DED_ALQUILER_AUT, casilla::DED_VIVIENDA_AUTONOMICA,
            casilla::RES_DED_BIC_AUT, casilla::RES_DED_DONATIVOS_AUT, casilla::RES_DED_INV_EMPRESARIAL_AUT,
            casilla::RES_DED_RIC_AUT, casilla::RES_DED_RIC_AUT_2, casilla::RES_DED_CEUTA_AUT})
        total += k[b];
      k[casilla::DEDUCCIONES_TOTAL] = total;
    });
  }

 private:
  // 60 per cent of the quota that belongs to the income obtained in Ceuta and Melilla.
  void CeutaMelilla() {
    const double tipo = ley_.ceutaMelilla;
    // The general part cannot exceed the deduction on the whole general quota, even if the income
    // from Ceuta and Melilla is larger than the base.
    const Currency tope = R(k[casilla::CUOTA_GENERAL_TOTAL] * tipo);
    // The box may already hold an amount, which is the starting point and counts towards the
    // general cap.
    Currency d = k[casilla::DED_CEUTA_AHORRO];
    // With 10,000 of such income in a base of 40,000 and a quota of 8,000, a quarter of the quota
    // is 2,000, and 60 per cent of that is 1,200. Both tests also keep a zero or negative base out
    // of the division.
    if (k[casilla::RDTOS_CEUTA_GENERAL] > Currency() && k[casilla::BI_GENERAL_REDUCCIONES] > Currency())
      d += R(R(Razon(k[casilla::RDTOS_CEUTA_GENERAL], k[casilla::BI_GENERAL_REDUCCIONES]) *
               k[casilla::CUOTA_GENERAL_TOTAL]) *
             tipo);
    d = Min(d, tope);
    const Currency topeAhorro = R(k[casilla::CUOTA_AHORRO_TOTAL] * tipo);
    // Each kind of savings income is capped on its own, not the two together, and the result is
    // added after the general cap has been applied.
    for (int b : {casilla::RDTOS_CEUTA_AHORRO, casilla::CEUTA_MELILLA_AHORRO_GANANCIAS})
      if (k[b] > Currency() && k[casilla::BI_AHORRO] > Currency())
        d += Min(R(R(Razon(k[b], k[casilla::BI_AHORRO]) * k[casilla::CUOTA_AHORRO_TOTAL]) * tipo), topeAhorro);
    // The box now holds the whole deduction, general part included, and the halves are taken from
    // it.
    k[casilla::DED_CEUTA_AHORRO] = d;
    k[casilla::RES_DED_CEUTA] = R(k[casilla::DED_CEUTA_AHORRO] * 0.5);
    k[casilla::RES_DED_CEUTA_AUT] = k[casilla::RES_DED_CEUTA];
  }

  void PatrimonioHistorico() {
    // Without a base the method leaves all its boxes as they were.
    if (k[casilla::BASE_PATRIMONIO_HISTORICO] <= Currency()) return;
    // The base is limited to a share of the taxed bases. If those are negative the limit is zero,
    // and so is the deduction.
    k[casilla::BASE_PATRIMONIO_HISTORICO] =
        Min(k[casilla::BASE_PATRIMONIO_HISTORICO],
            Max(R(k[casilla::BASES_SOMETIDAS] * ley_.limiteBaseGeneral), Currency()));
    k[casilla::DED_PATRIMONIO_HISTORICO] = R(k[casilla::BASE_PATRIMONIO_HISTORICO] * ley_.patrimonioHistorico);
    k[casilla::RES_DED_BIC] = R(k[casilla::DED_PATRIMONIO_HISTORICO] * 0.5);
    k[casilla::RES_DED_BIC_AUT] = k[casilla::RES_DED_BIC];
  }

  // Gives access for writing. Use it just for rows that will change, and Leida for the rest, so
  // that rows merely looked at do not count as touched.
  FilaDeduccion& Fila(int f) { return e_.FilasDeduccion(f, i_); }
  // A row only read: the array's emptying for the next pass then need not reach it.
  const FilaDeduccion& Leida(int f) const { return std::as_const(e_.FilasDeduccion)(f, i_); }

  // Takes the excess from the bases of the rows that qualify, from the last row down; the row
  // that covers what is left loses only that.
  // Currency(1), not 1_eur: clang 14 leaves a consteval literal inside a template uncalled.
  template <class F>
  void Recortar(Currency exceso, F&& cuenta, bool conCasilla563) {
    // Stops when less than one unit is left, so a smaller excess stays in the bases. An excess of
    // 300 against a last row of 200 and the one before of 250 leaves them at 0 and 150.
    for (int f = kUltimaFilaDonacion; f >= 1 && exceso >= Currency(1); --f) {
      FilaDeduccion& r = Fila(f);
      if (!cuenta(r.Codigo)) continue;
      if (r.Base < exceso) {
        exceso -= r.Base;
        r.Base = 0;
      } else {
        r.Base -= exceso;
        if (conCasilla563) k[casilla::BASE_DONATIVOS_E] -= exceso;
        exceso = 0;
      }
    }
  }

  // Goes through the donations in a fixed order: add the bases by kind, trim kinds A and B to
  // their own limit, cap kind E, trim the others to what remains of the general limit, and then
  // compute the deductions. Each limit depends on bases already trimmed by the one before.
  void Donaciones() {
    const auto ab = [](const QString& l) { return l == u'A' || l == u'B'; };
    // Kind E is left out because it has a maximum of its own and is added separately further down.
    const auto otras = [&](const QString& l) { return !ab(l) && l != u'E'; };
    Currency sumaAB, sumaOtras;
    // The rows with a code, in walking order: the only ones the later walks take.
    std::array<int, kUltimaFilaDonacion> conCodigo;
    // Only the first entries of the list, up to this count, are ever set, so the later walks must
    // stop there.
    int cuantas = 0;
    for (int f = 1; f <= kUltimaFilaDonacion; ++f) {
      const FilaDeduccion& r = Leida(f);
      if (r.Codigo.isEmpty()) {  // most rows: counted with the others, as otras() takes them
        if (!r.Base.EsCero()) sumaOtras += R(r.Base.ADouble());
        continue;
      }
      conCodigo[std::size_t(cuantas++)] = f;
      if (ab(r.Codigo)) sumaAB += R(r.Base.ADouble());
      if (otras(r.Codigo)) sumaOtras += R(r.Base.ADouble());
    }
    Currency limite = Max(R(k[casilla::BASES_SOMETIDAS] * ley_.limiteDonacionesAB), Currency());
    // The trimming comes before the walk below, so BASE_DONATIVOS_AB adds up the bases as already
    // reduced.
    if (limite < sumaAB) Recortar(sumaAB - limite, ab, false);
    for (int n = 0; n < cuantas; ++n) {
      const int f = conCodigo[std::size_t(n)];
      const FilaDeduccion& leida = Leida(f);
      if (ab(leida.Codigo)) k[casilla::BASE_DONATIVOS_AB] += leida.Base;
      if (leida.Codigo == u'E') {
        FilaDeduccion& r = Fila(f);
        k[casilla::BASE_DONATIVOS_E] += r.Base;
        // The maximum applies to the running total, so the row that crosses it is the one that
        // loses. With a maximum of 600 and rows of 400 and 350, the second drops by 150 to 200 and
        // the box stays at 600.
        if (k[casilla::BASE_DONATIVOS_E] > ley_.partidosMaximo) {
          r.Base -= k[casilla::BASE_DONATIVOS_E] - ley_.partidosMaximo;
          k[casilla::BASE_DONATIVOS_E] = ley_.partidosMaximo;
        }
      }
    }
    const Currency t = sumaOtras + k[casilla::BASE_DONATIVOS_E];
    // Kinds A and B have already used part of the general limit, so the others get what is left,
    // or zero if nothing is.
    limite = Max(R(k[casilla::BASES_SOMETIDAS] * ley_.limiteBaseGeneral) - k[casilla::BASE_DONATIVOS_AB], Currency());
    if (limite < t) Recortar(t - limite, [&](const QString& l) { return !ab(l) && !l.isEmpty(); }, true);
    if (k[casilla::BASE_DONATIVOS_E] < Currency()) k[casilla::BASE_DONATIVOS_E] = 0;

    // One allowance at the higher rate, taken by the rows in walking order.
    Currency franquicia = ley_.franquiciaDonaciones;
    const auto escalonada = [&](Currency base, double fuera, double dentro) {
      // Say the allowance is 250 at 80 per cent, with 40 per cent beyond it. A base of 400 gives
      // 150 at 40 plus 250 at 80, which is 60 + 200 = 260, and uses up the allowance. A base of
      // 100 would give 80 and leave 150 for the next row.
      Currency v = franquicia < base ? R((base - franquicia) * fuera) + R(franquicia * dentro) : R(base * dentro);
      // The allowance is reduced after the amount has been computed, because the line above still
      // needs its earlier value.
      franquicia = Max(franquicia - base, Currency());
      return v;
    };
    // The walk goes from the last row to the first, so the rows with higher numbers use the
    // allowance first. Reversing it would change the result when rows have different rates.
    for (int n = cuantas - 1; n >= 0; --n) {
      const int f = conCodigo[std::size_t(n)];
      // A row trimmed to zero is skipped, and keeps its code and rate.
      if (Leida(f).Base <= Currency()) continue;
      FilaDeduccion& r = Fila(f);
      // This amount, at the row's own rate, serves kinds E and F. Kinds A to D ignore it and use
      // the rates of the law with the shared allowance.
      const Currency v = R(r.Base * r.Tipo.ADouble());
      if (r.Codigo == u'A') {
        k[casilla::DED_DONATIVOS_PRIORITARIOS] +=
            escalonada(r.Base, ley_.donacionRestoPrioritariaRecurrente, ley_.donacionPrimerosPrioritaria);
      } else if (r.Codigo == u'B') {
        k[casilla::DED_DONATIVOS_PRIORITARIOS] +=
            escalonada(r.Base, ley_.donacionRestoPrioritaria, ley_.donacionPrimerosPrioritaria);
      } else if (r.Codigo == u'C') {
        k[casilla::BASE_DONATIVOS_CD] += r.Base;
        k[casilla::DED_DONATIVOS_LEY49] += escalonada(r.Base, ley_.donacionRestoRecurrente, ley_.donacionPrimeros);
      } else if (r.Codigo == u'D') {
        k[casilla::BASE_DONATIVOS_CD] += r.Base;
        k[casilla::DED_DONATIVOS_LEY49] += escalonada(r.Base, ley_.donacionResto, ley_.donacionPrimeros);
      } else if (r.Codigo == u'E') {
        k[casilla::DED_DONATIVOS_E] += v;
      } else if (r.Codigo == u'F') {
        k[casilla::BASE_DONATIVOS_F] += r.Base;
        k[casilla::DED_DONATIVOS_F] += v;
      }
      // A row is emptied once counted, so that another walk over the rows would not deduct it
      // again.
      r.Codigo.clear();
      r.Tipo = 0;
      r.Base = 0;
    }
    // If kind E gave no deduction, its base must not remain in the box.
    if (k[casilla::DED_DONATIVOS_E].EsCero()) k[casilla::BASE_DONATIVOS_E] = 0;
    k[casilla::RES_DED_DONATIVOS] = R((k[casilla::DED_DONATIVOS_LEY49] + k[casilla::DED_DONATIVOS_PRIORITARIOS] +
                                       k[casilla::DED_DONATIVOS_F] + k[casilla::DED_DONATIVOS_E]) *
                                      0.5);
    k[casilla::RES_DED_DONATIVOS_AUT] = k[casilla::RES_DED_DONATIVOS];
  }

  // The rental of the main home under the transitional rules.
  void Alquiler() {
    // The taxable bases must be within the maximum. Otherwise the branch below clears the base and
    // the related rental boxes.
    if (k[casilla::BASE_ALQUILER_TRANSITORIO] > Currency() && ley_.alquilerBaseMaxima.Cumple(k[casilla::DA_BASES])) {
      Currency limite = ley_.alquilerMaximo;
      // Above the first threshold the maximum falls in a straight line. With a maximum of 9,000, a
      // slope of 1.5, a threshold of 17,000 and bases of 19,000, the limit is 9,000 - 3,000 =
      // 6,000.
      if (!ley_.alquilerBaseReduccion.Cumple(k[casilla::DA_BASES]))
        limite -= R(ley_.alquilerPendiente * (k[casilla::DA_BASES] - ley_.alquilerBaseReduccion.valor).ADouble());
      k[casilla::BASE_ALQUILER_TRANSITORIO] = Min(k[casilla::BASE_ALQUILER_TRANSITORIO], limite);
      k[casilla::RES_DED_ALQUILER] = R(ley_.alquilerTipo * k[casilla::BASE_ALQUILER_TRANSITORIO].ADouble());
      // The whole deduction is saved here because the next line halves the box it came from.
      k[casilla::DED_ALQUILER_ESTATAL] = k[casilla::RES_DED_ALQUILER];
      k[casilla::RES_DED_ALQUILER] = R(k[casilla::RES_DED_ALQUILER] * 0.5);
      k[casilla::RES_DED_ALQUILER_AUT] = k[casilla::RES_DED_ALQUILER];
    } else {
      for (int b :
           {casilla::CONTADOR_ALQUILER_TRANSITORIO, casilla::BASE_ALQUILER_TRANSITORIO,
            casilla::ALQUILER_ESTATAL_ANTERIOR, casilla::CONTADOR_ALQUILER_ESTATAL, casilla::ALQUILER_ESTATAL_OTROS})
        k[b] = 0;
    }
  }

  void NuevasEmpresas() {
    // The amount is cut to the legal maximum before the rate is applied. This deduction goes into
    // a single box and is not split into halves.
    if (k[casilla::RET_TRABAJO_FILAS] > Currency()) {
      k[casilla::BASE_NUEVAS_EMPRESAS] = Min(k[casilla::RET_TRABAJO_FILAS], ley_.nuevasEmpresasMaximo);
      k[casilla::RES_DED_EMPRESAS_NUEVAS] = R(k[casilla::BASE_NUEVAS_EMPRESAS] * ley_.nuevasEmpresasTipo);
    } else {
      k[casilla::CONTADOR_NUEVAS_EMPRESAS_1] = 0;
      k[casilla::CONTADOR_NUEVAS_EMPRESAS_2] = 0;
    }
  }

  void Autonomicas(int comunidad) {
    const PasosCalculo& pasos = c_.pasos;
    const DescriptorComunidad* d = DescriptorDeComunidad(comunidad);
    // A community without a descriptor gets the common calculator. For the two special kinds there
    // is no such fallback: if their own calculator is not set, nothing is computed.
    const CalculadoraAutonomica calculadora = d ? d->calculadora : CalculadoraAutonomica::Autonomicas;
    if (calculadora == CalculadoraAutonomica::Andalucia) {
      if (pasos.CalculoDeduccionesAndalucia) pasos.CalculoDeduccionesAndalucia(c_, i_, comunidad, p_.modo, p_.tributacion);
    } else if (calculadora == CalculadoraAutonomica::AragonAsturiasCanarias) {
      if (pasos.CalculoDeduccionesAragonAsturiasCanarias)
        pasos.CalculoDeduccionesAragonAsturiasCanarias(c_, i_, comunidad, p_.tributacion);
    } else if (pasos.CalculoDeduccionesAutonomicas) {
      pasos.CalculoDeduccionesAutonomicas(c_, i_, comunidad, p_.modo, p_.tributacion);
    }
  }

  void InversionesEmpresariales() {
    const LeyInversiones& inv = e_.Ley().inversiones;
    const Currency limite = Currency::DesdeDouble(inv.limite);
    const Currency incrementado = Currency::DesdeDouble(inv.limiteIncrementado);
    s_([&] {
      // The box changes meaning here: it comes in as an amount to compare with a share of the full
      // quota and goes out as the limit that applies. The step must therefore not run twice on the
      // same value.
      if (k[casilla::CUOTA_INTEGRA_TOTAL] > Currency() && k[casilla::LIMITE_INCENTIVOS_EMPRESARIALES] > Currency())
        k[casilla::LIMITE_INCENTIVOS_EMPRESARIALES] =
            Cumple(k[casilla::LIMITE_INCENTIVOS_EMPRESARIALES], inv.umbralComparacion,
                   R(k[casilla::CUOTA_INTEGRA_TOTAL] * inv.umbralIncremento))
                ? incrementado
                : limite;
      else
        k[casilla::LIMITE_INCENTIVOS_EMPRESARIALES] = limite;
    });
    // The accumulators live outside the steps, so each group keeps its own from one row to the
    // next. Index 0 is unused, because entries of that group are skipped.
    std::array<Currency, 5> acumulado{};  // by group, from 1
    // The ten earlier years and the fiscal year itself, whose own entries the keys of the
    // business-investment rows file under the fiscal year, each year's rows in their order (the
    // rows' years do not change meanwhile). Most rows are empty or of another year: one walk
    // sorts out the others, read as such, so that the pass's emptying need not reset them.
    std::vector<std::pair<int, int>> filas;  // year and entry
    for (int j = 0; j < e_.FilasInversion.Entradas(); ++j)
      if (const int ejercicio = std::as_const(e_.FilasInversion)(j, i_).Ejercicio;
          ejercicio >= e_.Ejercicio - 10 && ejercicio <= e_.Ejercicio)
        filas.emplace_back(ejercicio, j);
    // Older years go first, so they are applied before newer ones. The sort has to be stable, as a
    // plain one could swap rows of the same year and change which of them is applied first.
    std::stable_sort(filas.begin(), filas.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& fila : filas) {
      const int j = fila.second;
      s_([&] {
        FilaInversion& f = e_.FilasInversion(j, i_);
        const int grupo = GrupoInversion(f.Casilla);
        // This leaves the step of the current row alone; the loop goes on with the next one.
        if (grupo == 0) return;
        if (grupo == 1) f.PorcentajeLimite = k[casilla::LIMITE_INCENTIVOS_EMPRESARIALES];
        // Canary entries keep their own percentage unless the column earned the raised limit. The
        // test compares with the exact value stored in the first step.
        if (grupo == 3 && k[casilla::LIMITE_INCENTIVOS_EMPRESARIALES] == incrementado)
          f.PorcentajeLimite = Currency::DesdeDouble(inv.canariasLimiteIncrementado);
        if (c_.pasos.AplicarInvEmpresariales)
          c_.pasos.AplicarInvEmpresariales(c_, i_, k[casilla::CUOTA_INTEGRA_TOTAL], j, acumulado[std::size_t(grupo)],
                                           casilla::DED_INVERSIONES_EMPRESARIALES);
      });
    }
    // Each box takes in the four that follow it at steps of three, so this relies on the numbering
    // of the boxes. It must come after all the rows have been applied, since it adds their
    // results.
    s_([&] {
      // The boxes of the entries gathered by year.
      for (int b :
           {casilla::INV_EMPRESARIAL_ANTERIOR, casilla::INV_EMPRESARIAL_ANTERIOR_B, casilla::INV_EMPRESARIAL_ANTERIOR_C,
            casilla::INV_EMPRESARIAL_GRUPO2, casilla::INV_EMPRESARIAL_GRUPO2_B, casilla::INV_EMPRESARIAL_GRUPO2_C})
        k[b] += k[b + 3] + k[b + 6] + k[b + 9] + k[b + 12];
    });
  }

  void ReservaCanarias() {
    // The average rate comes from the quota stage as a fraction. Without an allocation or a rate,
    // DED_RIC stays as it was.
    if (k[casilla::RIC_DOTACION] <= Currency() || k[casilla::TIPO_MEDIO_TOTAL] <= Currency()) return;
    Currency x = R(k[casilla::RIC_DOTACION] * k[casilla::TIPO_MEDIO_TOTAL].ADouble());
    const float r =
        float(Razon(k[casilla::RES_CUOTA_GENERAL] + k[casilla::RES_CUOTA_GENERAL_AUT], k[casilla::BI_GENERAL]));
    Currency b = k[casilla::RIC_RENDIMIENTOS];
    // When no income is given, the net activity results take its place and are stored in the box,
    // so that it shows the figure really used.
    if (b <= Currency()) {
      b = k[casilla::RES_AE_ATRIBUCION] + k[casilla::RES_AE_NETO_DIRECTA];
      k[casilla::RIC_RENDIMIENTOS] = b;
    }
    b = Max(b, Currency());
    const double limite = ley_.reservaCanarias;
    // Two limits apply, one on the share of the quota that belongs to this income and one on the
    // whole general quota. With a ratio of 0.2, income of 10,000, a quota of 6,000 and a limit of
    // 80 per cent, they are 1,600 and 4,800, so 1,600 holds.
    const Currency y = Min(R(double(r) * b.ADouble() * limite),
                           R((k[casilla::RES_CUOTA_GENERAL] + k[casilla::RES_CUOTA_GENERAL_AUT]) * limite));
    x = Min(x, y);
    k[casilla::DED_RIC] += x;
  }

  void BeneficiosReinvertidos() {
    // All three amounts must be positive, which also keeps the division below away from zero.
    if (k[casilla::BENEFICIOS_REINVERTIDOS] > Currency() && k[casilla::RES_BL_GENERAL] > Currency() &&
        k[casilla::RENTA_GENERAL_POSITIVA] > Currency()) {
      // Profits of 5,000 with a liquidable base of 20,000 and positive income of 25,000 count as
      // 4,000. If the liquidable base is smaller than the profits, it is taken directly, without
      // the proportion.
      k[casilla::BENEFICIOS_REINVERTIDOS_BASE] =
          k[casilla::RES_BL_GENERAL] < k[casilla::BENEFICIOS_REINVERTIDOS]
              ? k[casilla::RES_BL_GENERAL]
              : R(k[casilla::BENEFICIOS_REINVERTIDOS].ADouble() * k[casilla::RES_BL_GENERAL].ADouble() /
                  k[casilla::RENTA_GENERAL_POSITIVA].ADouble());
      k[casilla::DED_BENEFICIOS_REINVERTIDOS] =
          k[casilla::MARCA_TIPO_BENEFICIOS_REINVERTIDOS] == 1
              ? R(k[casilla::BENEFICIOS_REINVERTIDOS_BASE] * ley_.beneficiosReinvertidosReducido)
              : R(k[casilla::BENEFICIOS_REINVERTIDOS_BASE] * ley_.beneficiosReinvertidos);
      // The deduction cannot exceed the two full quotas together. The cap comes before it joins
      // DED_I_D_I, so that box receives the limited amount.
      k[casilla::DED_BENEFICIOS_REINVERTIDOS] =
          Min(k[casilla::DED_BENEFICIOS_REINVERTIDOS], k[casilla::CUOTA_INTEGRA] + k[casilla::CUOTA_INTEGRA_AUT]);
      k[casilla::DED_I_D_I] += k[casilla::DED_BENEFICIOS_REINVERTIDOS];
    }
    // If nothing is left to deduct, the data of the reinvested profits are cleared along with the
    // result.
    if (k[casilla::DED_I_D_I].EsCero())
      for (int b : {casilla::BENEFICIOS_REINVERTIDOS, casilla::BENEFICIOS_REINVERTIDOS_BASE,
                    casilla::DED_BENEFICIOS_REINVERTIDOS, casilla::MARCA_TIPO_BENEFICIOS_REINVERTIDOS})
        k[b] = 0;
  }

  void InversionBC() {
    if (k[casilla::INVERSION_BC] <= Currency() || k[casilla::BI_GENERAL_REDUCCIONES] <= Currency()) return;
    // The general quotas enter net of the reserve's halves, so those must already be set. The
    // share is that of the investment in the base before reductions, which the test above keeps
    // positive.
    Currency x = R(((k[casilla::RES_CUOTA_GENERAL] - k[casilla::RES_DED_RIC]) +
                    (k[casilla::RES_CUOTA_GENERAL_AUT] - k[casilla::RES_DED_RIC_AUT]))
                       .ADouble() *
                   k[casilla::INVERSION_BC].ADouble() / k[casilla::BI_GENERAL_REDUCCIONES].ADouble());
    x = R(x * 0.5);
    k[casilla::RES_DED_RIC_2] = R(x * 0.5);
    k[casilla::RES_DED_RIC_AUT_2] = k[casilla::RES_DED_RIC_2];
  }

  Calculo& c_;
  EstadoCalculo& e_;
  PasadaLiquidacion& p_;
  int i_;
  Sentencias& s_;
  Columna k;
  // This is initialised from the state reference, so it must stay declared after that member:
  // members are initialised in the order of their declaration.
  const LeyDeducciones& ley_ = e_.Ley().deducciones;
};

}  // namespace

void DeduccionesLiquidacion(Calculo& c, PasadaLiquidacion& p, int columna) {
  etapas::Etapa(c, p, [&](Sentencias& s) { Deducciones(c, p, columna, s).Ejecutar(); });
}

}  // namespace vex
