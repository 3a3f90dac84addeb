// The liquid quotas of a column, the sharing of the deduction that depends on the liquid quota
// between the spouses' individual returns, the differential quota and the result of the return,
// complementary and amended returns, and the regional part of the quota.
#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/etapas_liquidacion.h"
#include "calc/core/liquidacion.h"
#include "editions/casillas.h"

namespace vex {

using namespace literales;

namespace {

using namespace etapas;

// Starts from a default Currency, taken here as zero, so the order of the boxes in the list has no
// effect on the total.
Currency Suma(const Columna& k, std::initializer_list<int> cajas) {
  Currency s;
  for (int b : cajas) s += k[b];
  return s;
}

// The column is const but its operator[] returns a writable reference, so this clears the real
// boxes of the return.
void Cero(const Columna& k, std::initializer_list<int> cajas) {
  for (int b : cajas) k[b] = 0;
}

// Works out the result stage of one column. It lives for a single call and keeps its state in the
// boxes, which later statements read back, so the order of the steps in Ejecutar is part of the
// calculation.
class Resultado {
 public:
  Resultado(Calculo& c, PasadaLiquidacion& p, int i, Sentencias& s)
      : c_(c), e_(c.e), p_(p), i_(i), s_(s), k{c.e.Casillas, i} {}

  void Ejecutar() {
    const Currency cero;
    // A retry repeats this whole block. That does no harm because both liquid quotas are rebuilt
    // from the gross quotas before RepartoClaseX subtracts from them; moving that subtraction to a
    // statement of its own would let a retry take it twice.
    s_([&] {
      // The state half stops at zero: a gross quota of 1,000 with deductions of 1,200 leaves 0,
      // and the unused 200 does not pass to the regional half.
      k[casilla::CUOTA_LIQUIDA_ESTATAL] =
          Max(k[casilla::CUOTA_INTEGRA] -
                  Suma(k, {casilla::RES_DED_BIC, casilla::RES_DED_DONATIVOS, casilla::RES_DED_VIVIENDA_1,
                           casilla::RES_DED_VIVIENDA_2, casilla::RES_DED_VIVIENDA_4, casilla::RES_DED_VIVIENDA_3,
                           casilla::RES_DED_INV_EMPRESARIAL, casilla::RES_DED_RIC_2, casilla::RES_DED_RIC,
                           casilla::RES_DED_CEUTA, casilla::RES_DED_ALQUILER, casilla::RES_DED_EMPRESAS_NUEVAS,
                           casilla::RES_DED_OBRAS_MEJORA}),
              cero);
      // The regional half has its own floor, applied before the two halves are added.
      k[casilla::CUOTA_LIQUIDA_AUTONOMICA] =
          Max(k[casilla::CUOTA_INTEGRA_AUT] -
                  Suma(k, {casilla::RES_DED_BIC_AUT, casilla::RES_DED_DONATIVOS_AUT, casilla::RES_DED_VIVIENDA_AUT_1,
                           casilla::RES_DED_VIVIENDA_AUT_2, casilla::RES_DED_VIVIENDA_AUT_4,
                           casilla::RES_DED_VIVIENDA_AUT_3, casilla::RES_DED_INV_EMPRESARIAL_AUT,
                           casilla::RES_DED_RIC_AUT_2, casilla::RES_DED_RIC_AUT, casilla::RES_DED_CEUTA_AUT,
                           casilla::RES_DED_ALQUILER_AUT, casilla::RES_DED_AUTONOMICAS}),
              cero);
      // Has to come after both halves are known and before the totals below, which must already
      // carry the reduced quotas.
      if (e_.TiposColumna(i_) == u'S') RepartoClaseX();
      // Deductions lost from earlier years are added after the floor, so they are owed in full
      // even when this year's deductions have wiped out the quota.
      k[casilla::RES_CUOTA_LIQUIDA] =
          k[casilla::CUOTA_LIQUIDA_ESTATAL] + Suma(k, {casilla::RES_PERDIDA_DED_1, casilla::RES_PERDIDA_DED_2,
                                                       casilla::RES_PERDIDA_DED_3, casilla::RES_PERDIDA_DED_4});
      k[casilla::RES_CUOTA_LIQUIDA_AUT] = k[casilla::CUOTA_LIQUIDA_AUTONOMICA] +
                                          Suma(k, {casilla::RES_PERDIDA_DED_AUT_1, casilla::RES_PERDIDA_DED_AUT_2,
                                                   casilla::RES_PERDIDA_DED_AUT_3, casilla::RES_PERDIDA_DED_AUT_4});
      k[casilla::RES_CUOTA_LIQUIDA_TOTAL] = k[casilla::RES_CUOTA_LIQUIDA] + k[casilla::RES_CUOTA_LIQUIDA_AUT];
    });
    // An optional step, skipped when it is not installed. It sits between the total liquid quota
    // and the statement that caps the deduction against that total.
    s_([&] {
      if (c_.pasos.DeduccionDobleImposicion) c_.pasos.DeduccionDobleImposicion(c_, i_);
    });
    s_([&] {
      // The capped amount is written back to the box, since the regional part further down reads
      // it again: a deduction of 950 against a quota of 800 becomes 800.
      k[casilla::RES_DED_DOBLE_IMPOSICION] =
          Min(k[casilla::RES_DED_DOBLE_IMPOSICION], k[casilla::RES_CUOTA_LIQUIDA_TOTAL]);
      // The cap above covers only the first deduction; the other three can still exceed what
      // remains, hence the floor.
      k[casilla::RES_CUOTA_RESULTANTE] = Max(
          k[casilla::RES_CUOTA_LIQUIDA_TOTAL] - k[casilla::RES_DED_DOBLE_IMPOSICION] -
              k[casilla::RES_DED_INTERNACIONAL] - k[casilla::RES_DED_DERECHOS_IMAGEN] - k[casilla::RES_RET_BONIFICADAS],
          cero);
      k[casilla::RES_PAGOS_CUENTA] =
          Suma(k, {casilla::RET_TRABAJO, casilla::RET_CAPITAL, casilla::RES_RET_ARRENDAMIENTOS,
                   casilla::RES_RET_ACTIVIDADES, casilla::RES_RET_ATRIBUCION, casilla::RES_RET_ATRIBUCION_2,
                   casilla::RES_RET_ATRIBUCION_3, casilla::RES_RET_ATRIBUCION_4, casilla::RES_RET_ART11_2,
                   casilla::RET_TRANSPARENCIA, casilla::RES_RET_GANANCIAS, casilla::RES_PAGOS_FRACCIONADOS,
                   casilla::RES_CUOTA_IRNR, casilla::RES_RET_ART11});
      // There is no floor here: a quota of 1,000 with payments of 1,400 gives -400, and the
      // negative sign carries through to the result as a refund.
      k[casilla::CUOTA_DIFERENCIAL] = k[casilla::RES_CUOTA_RESULTANTE] - k[casilla::RES_PAGOS_CUENTA];
      // The work-income test of the obligation to file runs only in individual columns.
      if (e_.TiposColumna(i_) == u'S') {
        // The two tests can only clear the mark, never set it. It survives when both limits are
        // met, and it must be settled before the differential quota is tested against it.
        const LeyObligacion& obligacion = e_.Ley().obligacion;
        if (!obligacion.trabajo.Cumple(k[casilla::RES_TRAB_NETO_REDUCIDO])) k[casilla::MARCA_NO_OBLIGADO] = 0;
        if (!obligacion.capitalGanancias.Cumple(k[casilla::RES_CMA_NETO] + k[casilla::RES_CM_INGRESOS]))
          k[casilla::MARCA_NO_OBLIGADO] = 0;
      }
      // Someone not obliged to file pays nothing, but a negative quota is left alone so that the
      // refund is kept.
      if (k[casilla::MARCA_NO_OBLIGADO] == 1 && k[casilla::CUOTA_DIFERENCIAL] > cero) k[casilla::CUOTA_DIFERENCIAL] = 0;
      // Must run before the result is formed, because it may clear the deduction that the next
      // expression subtracts.
      if (k[casilla::RES_DED_CONY_DISCAPACIDAD] > cero) ConyugeDiscapacitado();
      // Each deduction is subtracted and its advance added back: 1,200 deducted with 1,200 already
      // advanced changes nothing, while 1,200 with 500 advanced lowers the result by 700. The
      // result may go below zero.
      k[casilla::RES_RESULTADO] =
          k[casilla::CUOTA_DIFERENCIAL] - k[casilla::RES_DED_MATERNIDAD] + k[casilla::RES_DED_MATERNIDAD_ANTICIPO] -
          k[casilla::RES_DED_GUARDERIA] - k[casilla::RES_DED_DESC_DISCAPACIDAD] +
          k[casilla::RES_DED_DESC_DISCAPACIDAD_ANTICIPO] - k[casilla::RES_DED_ASC_DISCAPACIDAD] +
          k[casilla::RES_DED_ASC_DISCAPACIDAD_ANTICIPO] - k[casilla::RES_DED_CONY_DISCAPACIDAD] +
          k[casilla::RES_DED_CONY_DISCAPACIDAD_ANTICIPO] - k[casilla::RES_DED_FAMILIA_NUMEROSA] +
          k[casilla::RES_DED_FAMILIA_NUMEROSA_ANTICIPO] - k[casilla::RES_DED_ASC_SEPARADO] +
          k[casilla::RES_DED_ASC_SEPARADO_ANTICIPO] + k[casilla::PENDIENTE_REG_DESCENDIENTE] +
          k[casilla::PENDIENTE_REG_ASCENDIENTE];
      k[casilla::RES_RESULTADO] = k[casilla::RES_RESULTADO] - k[casilla::RES_DED_MATERNIDAD_3] -
                                  k[casilla::RES_DED_MATERNIDAD_4] - k[casilla::RES_DED_MATERNIDAD_5] -
                                  k[casilla::RES_DED_MATERNIDAD_6];
      k[casilla::RESINGDEV] = k[casilla::RES_RESULTADO];
      // With an earlier payment, only the difference is left to settle: a result of 500 after 300
      // already paid gives 200.
      if (k[casilla::RES_ANTERIOR_INGRESO] > cero || k[casilla::MARCA_COMPLEMENTARIA] > cero)
        k[casilla::RES_REGULARIZACION] = k[casilla::RES_RESULTADO] - k[casilla::RES_ANTERIOR_INGRESO];
      // An earlier refund has to be given back: a result of -100 after a refund of 400 gives 300.
      // When both earlier boxes are filled, this assignment replaces the one above.
      if (k[casilla::RES_ANTERIOR_DEVOLUCION] > cero)
        k[casilla::RES_REGULARIZACION] = k[casilla::RES_RESULTADO] + k[casilla::RES_ANTERIOR_DEVOLUCION];
      // Comes last because it discards the regularisation just computed along with the boxes it
      // came from; the result itself stays.
      if (k[casilla::MARCA_COMPLEMENTARIA_ESPECIAL] == 1)
        Cero(k, {casilla::RES_ANTERIOR_INGRESO, casilla::RES_ANTERIOR_DEVOLUCION, casilla::RES_REGULARIZACION,
                 casilla::MARCA_COMPLEMENTARIA});
    });
    if (k[casilla::CONTADOR_FILA_PENDIENTES] > cero)
      s_([&] {
        if (c_.pasos.ResultadoRectificativa) c_.pasos.ResultadoRectificativa(c_, i_, p_.tributacion);
      });
    s_([&] {
      k[casilla::MARCA_ANUALIDADES] = 1;
      const int comunidad = e_.ComunidadDeclarante;
      // Only codes 1 to 17 fill the regional boxes; with any other code they keep what they held.
      if (comunidad >= 1 && comunidad <= 17) {
        k[casilla::RESULTADO_AUTONOMICO] = k[casilla::RES_CUOTA_LIQUIDA_AUT];
        // Half of the three deductions is charged to the region: 301.00 in total gives 150.50. The
        // first of them is already capped by the total liquid quota.
        k[casilla::RESULTADO_AUTONOMICO_MITAD] =
            R((k[casilla::RES_DED_DOBLE_IMPOSICION] + k[casilla::RES_DED_INTERNACIONAL] +
               k[casilla::RES_DED_DERECHOS_IMAGEN]) *
              0.5);
        k[casilla::RESULTADO_AUTONOMICO_NETO] =
            Max(k[casilla::RES_CUOTA_LIQUIDA_AUT] - k[casilla::RESULTADO_AUTONOMICO_MITAD] -
                    k[casilla::RESULTADO_AUTONOMICO_OTROS],
                cero);
      }
    });
  }

 private:
  // The deduction of class "X" that depends on the liquid quota, taken from the individual
  // column by the share of the other members.
  void RepartoClaseX() {
    // Without a positive earlier quota the two boxes are not reloaded, and the difference is taken
    // from the values they already hold.
    if (p_.CuotaLiquidaPrevia > Currency()) {
      k[casilla::CUOTA_UE_UNIDAD_FAMILIAR] = k[casilla::CUOTA_LIQUIDA_ESTATAL] + k[casilla::CUOTA_LIQUIDA_AUTONOMICA];
      k[casilla::CUOTA_UE_CONJUNTA] = p_.CuotaLiquidaPrevia;
    }
    // What the family pays separately beyond the joint quota: 3,000 of this column plus 1,000 of
    // the others, less 3,400 joint, gives 600.
    k[casilla::CUOTA_UE_DIFERENCIA] =
        k[casilla::CUOTA_UE_UNIDAD_FAMILIAR] + k[casilla::CUOTA_UE_RESTO_MIEMBROS] - k[casilla::CUOTA_UE_CONJUNTA];
    if (k[casilla::CUOTA_UE_DIFERENCIA] > Currency()) {
      k[casilla::CUOTA_UE_A_DEDUCIR] = k[casilla::CUOTA_UE_DIFERENCIA];
      // Razon raises error 11 on a zero divisor, so the sum is tested first.
      if (k[casilla::CUOTA_UE_RESTO_MIEMBROS] + k[casilla::CUOTA_UE_UNIDAD_FAMILIAR] > Currency()) {
        // The part of the difference that belongs to the other members: 1,000 / 4,000 of 600 is
        // 150.
        const Currency v = R(Razon(k[casilla::CUOTA_UE_RESTO_MIEMBROS],
                                   k[casilla::CUOTA_UE_UNIDAD_FAMILIAR] + k[casilla::CUOTA_UE_RESTO_MIEMBROS]) *
                             k[casilla::CUOTA_UE_DIFERENCIA].ADouble());
        // The state half bears the others' part whole plus half of the rest, and the regional half
        // bears the other half: with 600 and 150, 225 + 150 = 375 here and 225 below, 600 in all.
        k[casilla::RES_DED_RESIDENTES_UE] = R((k[casilla::CUOTA_UE_A_DEDUCIR] - v) / 2.0) + v;
        k[casilla::RES_DED_RESIDENTES_UE_AUT] = R((k[casilla::CUOTA_UE_A_DEDUCIR] - v) / 2.0);
      }
    } else {
      // With no excess the deduction boxes go to zero, so the subtractions below change nothing,
      // and the family marks are dropped too.
      Cero(k, {casilla::CUOTA_UE_DIFERENCIA, casilla::CUOTA_UE_A_DEDUCIR, casilla::RES_DED_RESIDENTES_UE,
               casilla::RES_DED_RESIDENTES_UE_AUT, casilla::MARCA_DESCENDIENTE_UE, casilla::MARCA_CONYUGE_UE});
    }
    k[casilla::CUOTA_LIQUIDA_ESTATAL] -= k[casilla::RES_DED_RESIDENTES_UE];
    k[casilla::CUOTA_LIQUIDA_AUTONOMICA] -= k[casilla::RES_DED_RESIDENTES_UE_AUT];
  }

  // The deduction for a disabled spouse goes when the spouse's own income passes the act's limit.
  void ConyugeDiscapacitado() {
    const QString persona = e_.PersonaColumna(i_);
    // The first argument is the disability grade of the other spouse and the second is that
    // spouse's index in ImportesPersona. A grade of 32 or less, or income within the limit, leaves
    // the boxes as they are.
    const auto quitar = [&](int discapacidad, int otro) {
      if (discapacidad <= 32 || e_.Ley().familia.rentasConyugeDiscapacitado.Cumple(e_.ImportesPersona(otro).Importe(31))) return;
      // When an advance was recorded, the count and the months stay beside it and only the
      // deduction goes.
      if (k[casilla::DCD_IMPORTE_ANTICIPADO].EsCero())
        Cero(k, {casilla::DISCAPACITADO_CONTADOR, casilla::DCD_TODO_PERIODO, casilla::DCD_PRIMER_MES,
                 casilla::DCD_ULTIMO_MES, casilla::RES_DED_CONY_DISCAPACIDAD, casilla::DCD_DEDUCCION});
      else
        Cero(k, {casilla::RES_DED_CONY_DISCAPACIDAD, casilla::DCD_DEDUCCION});
    };
    // The roles cross: the declarant's column looks at the spouse, person 2, and the spouse's
    // column at the declarant, person 1. Other columns pass both tests by.
    if (persona == u'D') quitar(e_.DiscapacidadConyuge, 2);
    if (persona == u'C') quitar(e_.DiscapacidadDeclarante, 1);
    // The caller enters only with a positive deduction, so zero here means quitar has just removed
    // it.
    if (k[casilla::RES_DED_CONY_DISCAPACIDAD].EsCero()) {
      k[casilla::DCD_DEDUCCION] = 0;
      if (k[casilla::RES_DED_CONY_DISCAPACIDAD_ANTICIPO].EsCero())
        Cero(k, {casilla::DISCAPACITADO_CONTADOR, casilla::DCD_TODO_PERIODO, casilla::DCD_PRIMER_MES,
                 casilla::DCD_ULTIMO_MES, casilla::DCD_IMPORTE_ANTICIPADO});
    }
  }

  Calculo& c_;
  EstadoCalculo& e_;
  PasadaLiquidacion& p_;
  int i_;
  Sentencias& s_;
  Columna k;
};

}  // namespace

// A new Resultado is built for each column, so nothing passes from one to the next except through
// the boxes and the pass.
void ResultadoLiquidacion(Calculo& c, PasadaLiquidacion& p, int columna) {
  etapas::Etapa(c, p, [&](Sentencias& s) { Resultado(c, p, columna, s).Ejecutar(); });
}

}  // namespace vex
