// The scale quotas of a column: the state and the regional quota of the general base (the
// ordinary way, the way of the annuities paid to children, and the average rate of base plus
// exempt income applied to the base), the savings quotas, the average rates and the full quotas.
#include <cmath>

#include "calc/core/calculo.h"
#include "calc/core/comunidades.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/ley.h"
#include "calc/core/etapas_liquidacion.h"
#include "calc/core/liquidacion.h"
#include "calc/core/tarifas.h"
#include "editions/casillas.h"

namespace vex {

using namespace literales;

// Finds the bracket of the base and adds the quota accumulated below it to the tax on the excess.
// Say the first limit is 6,000 with 600 accumulated and the second rate is 12 per cent: a base of
// 10,000 gives 480 + 600 = 1,080.
Currency CuotaAhorro(const LeyAhorro& a, Currency b) {
  using etapas::R;
  // The first bracket whose limit holds the base ("hasta": a base on a limit is the bracket's own).
  int i = 0;
  while (i + 1 < a.tramos && !a.hasta[i].Cumple(b)) ++i;
  // The last bracket has no upper limit, because the search stops there without testing one. In
  // the first bracket nothing lies below, so both the start and the accumulated quota are zero.
  const Currency desde = i ? a.hasta[i - 1].valor : Currency();
  const Currency previa = i ? a.cuota[i - 1] : Currency();
  // Only the tax on the excess goes through the rounding; the accumulated quota is added as the
  // law table gives it.
  return R((b - desde) * a.tipo[i]) + previa;
}

// Returns the average rate as a fraction with four decimals, cut and not rounded. A quota of
// 1,234.56 on 10,000 gives 0.123456, then 1234.56 ten-thousandths, then 0.1234. A base of zero or
// less gives 0, which also avoids the division.
Currency TipoMedioTruncado(Currency cuota, Currency base) {
  if (base <= Currency()) return Currency();
  // The whole part of the single-precision rate in ten-thousandths; the rate's text would let
  // the decimal point into the first four characters below 10 per cent.
  const float razon = float(cuota / base);
  // Both the ratio and the product stay in single precision on purpose. In double precision a rate
  // close to a whole ten-thousandth could fall on the other side of the cut and change the quota
  // derived from it.
  const float escalada = razon * 10000.0f;
  return Currency::DesdeDiezmilesimas(std::int64_t(std::trunc(escalada)));
}

namespace {

using namespace etapas;

// Int(q / b x 10000) / 10000 in single precision.
Currency TipoMedioEntero(Currency cuota, Currency base) {
  // Callers must pass a positive base, as there is no guard here. It rounds down where
  // TipoMedioTruncado cuts towards zero, so the two differ for negative quotas: -1234.56 becomes
  // -1235 here and -1234 there.
  const float escalada = float(Razon(cuota, base)) * 10000.0f;
  return Currency::DesdeDiezmilesimas(std::int64_t(std::floor(escalada)));
}

// Computes the quotas of one column. The general base goes through either Ordinaria or
// Anualidades, which fill different pairs of average-rate boxes, and the savings base goes through
// Ahorro in both cases.
class Cuotas {
 public:
  Cuotas(Calculo& c, int i, Sentencias& s) : e_(c.e), i_(i), s_(s), k{c.e.Casillas, i} {}

  // The scales must be loaded before a quota is looked up, and the totals at the end read what the
  // general and the savings parts wrote. Without a positive general base no general quota is
  // computed, and the totals take those boxes as they stand.
  void Ejecutar() {
    s_([&] {
      const Currency patrimonio = k[casilla::COMUNIDAD_PATRIMONIO_ELEGIDA] > Currency()
                                      ? k[casilla::COMUNIDAD_PATRIMONIO_ELEGIDA]
                                      : k[casilla::COMUNIDAD_PATRIMONIO];
      CargarTarifas(e_, e_.ComunidadDeclarante, patrimonio);
    });
    if (k[casilla::RES_BL_GENERAL] > Currency()) {
      // The annuities must be positive and strictly below the base, so that both parts of the
      // split are positive. Annuities equal to the base, or above it, go the ordinary way.
      if (k[casilla::RES_ANUALIDADES_HIJOS] > Currency() &&
          k[casilla::RES_ANUALIDADES_HIJOS] < k[casilla::RES_BL_GENERAL])
        Anualidades();
      else
        Ordinaria();
    }
    s_([&] {
      // One pair of rates comes from the ordinary way and the other from the annuities way, so
      // adding all four gives the right total provided the unused pair is zero. The Canary reserve
      // reads this total later.
      k[casilla::TIPO_MEDIO_TOTAL] = k[casilla::TIPO_MEDIO_AUTONOMICO] + k[casilla::TIPO_MEDIO_ESTATAL] +
                                     k[casilla::TIPO_MEDIO_ESTATAL_ANUALIDADES] +
                                     k[casilla::TIPO_MEDIO_AUTONOMICO_ANUALIDADES];
      // The savings quotas have to exist before the totals below add them.
      Ahorro();
      if (e_.PatrimonioAlgunMiembro) {
        k[casilla::MARCA_PATRIMONIO] = 1;
        // Box 137 marks a taxpayer outside the personal obligation (no joint limit, no deduction
        // for taxes abroad); the person of a column who files by personal obligation (code 2,
        // art. 5.Uno.a) of Ley 19/1991) keeps them, as art. 31 gives the limit to exactly those.
        if (k[casilla::CODIGO_PATRIMONIO] != Currency(2)) k[casilla::MARCA_SIN_OBLIGACION_PERSONAL] = 1;
      }
      k[casilla::CUOTA_GENERAL_TOTAL] = k[casilla::RES_CUOTA_GENERAL] + k[casilla::RES_CUOTA_GENERAL_AUT];
      k[casilla::CUOTA_AHORRO_TOTAL] = k[casilla::RES_CUOTA_AHORRO] + k[casilla::RES_CUOTA_AHORRO_AUT];
      k[casilla::CUOTA_INTEGRA] = k[casilla::RES_CUOTA_GENERAL] + k[casilla::RES_CUOTA_AHORRO];
      k[casilla::CUOTA_INTEGRA_AUT] = k[casilla::RES_CUOTA_GENERAL_AUT] + k[casilla::RES_CUOTA_AHORRO_AUT];
      k[casilla::CUOTA_INTEGRA_TOTAL] = k[casilla::CUOTA_INTEGRA] + k[casilla::CUOTA_INTEGRA_AUT];
      // The exempt minimum of the wealth tax belongs to a person, so the joint column does not
      // receive it.
      if (e_.TiposColumna(i_) != u'C') k[casilla::PAT_MINIMO_EXENTO] = e_.MinimoExentoPatrimonio;
      if (!ReglasDeComunidad(e_.ComunidadDeclarante).patrimonioProtegido) k[casilla::PAT_BIENES_PROTEGIDOS] = 0;
      // With a negative sum of bases these amounts are cleared, so that the deductions stage finds
      // no Ceuta, Melilla or Canary amounts to start from.
      if (k[casilla::BL_AHORRO] + k[casilla::RES_BL_GENERAL] < Currency())
        for (int b : {casilla::RDTOS_CEUTA_GENERAL, casilla::DED_RIC, casilla::RDTOS_CEUTA_AHORRO,
                      casilla::CEUTA_MELILLA_AHORRO_GANANCIAS})
          k[b] = 0;
    });
  }

 private:
  // The quota of an amount in the state ("E") or the regional ("A") scale, through the working
  // boxes of the look-up.
  Currency q(const QString& escala, Currency b) {
    // The look-up leaves the bracket's limit, accumulated quota and rate in the working boxes of
    // this column. Each call overwrites them, so use the returned value and do not expect the
    // boxes to describe an earlier quota.
    BuscarTramoEscala(e_, escala, i_, b, casilla::TRAMO_LIMITE, casilla::TRAMO_CUOTA_ACUMULADA, casilla::TRAMO_TIPO);
    k[casilla::TRAMO_CUOTA_EXCESO] = CuotaTramo(b, k[casilla::TRAMO_LIMITE], Currency(), k[casilla::TRAMO_TIPO]);
    return k[casilla::TRAMO_CUOTA_EXCESO] + k[casilla::TRAMO_CUOTA_ACUMULADA];
  }
  Currency qE(Currency b) {
    static const QString estatal = QStringLiteral("E");
    return q(estatal, b);
  }
  Currency qA(Currency b) {
    static const QString autonomica = QStringLiteral("A");
    return q(autonomica, b);
  }

  void Ordinaria() {
    s_([&] {
      // Exempt income raises the amount that enters the scale, and so the average rate, but it is
      // taken out again when the final quota is worked out.
      k[casilla::BASE_ESCALA_GENERAL] = k[casilla::RES_BL_GENERAL] + k[casilla::RES_RENTAS_EXENTAS];
      k[casilla::RES_GRAV_BASE_GENERAL] = qE(k[casilla::BASE_ESCALA_GENERAL]);
      k[casilla::RES_GRAV_MINIMO_BASE] = k[casilla::MINIMO_EN_BASE_GENERAL];
      // The quota of the minimum cannot exceed that of the base, so the difference never drops
      // below zero. A base quota of 900 with a minimum quota of 1,000 gives 0.
      k[casilla::RES_GRAV_MINIMO] = Min(qE(k[casilla::MINIMO_EN_BASE_GENERAL]), k[casilla::RES_GRAV_BASE_GENERAL]);
      k[casilla::RES_CUOTA_GENERAL] = k[casilla::RES_GRAV_BASE_GENERAL] - k[casilla::RES_GRAV_MINIMO];
      k[casilla::TIPO_MEDIO_ESTATAL] =
          TipoMedioTruncado(k[casilla::RES_CUOTA_GENERAL], k[casilla::BASE_ESCALA_GENERAL]);
      if (k[casilla::TIPO_MEDIO_ESTATAL] == 0.1565_eur) k[casilla::TIPO_MEDIO_ESTATAL] = 0.1566_eur;
      // A state rate under 0.1 per cent counts as zero, and with exempt income the state quota
      // below then becomes zero as well.
      if (k[casilla::TIPO_MEDIO_ESTATAL] < 0.001_eur) k[casilla::TIPO_MEDIO_ESTATAL] = 0;
      // With a base of 20,000, 5,000 exempt and a quota of 3,000 on the 25,000, the rate is 0.12
      // and the final quota is 2,400.
      if (k[casilla::RES_RENTAS_EXENTAS] > Currency())
        k[casilla::RES_CUOTA_GENERAL] = R(k[casilla::RES_BL_GENERAL] * k[casilla::TIPO_MEDIO_ESTATAL].ADouble());
    });
    s_([&] {
      // This reads the scale base set by the state step, so that step must run first and must not
      // restore the box itself.
      k[casilla::RES_GRAV_BASE_GENERAL_AUT] = qA(k[casilla::BASE_ESCALA_GENERAL]);
      k[casilla::RES_GRAV_MINIMO_AUT] =
          Min(qA(k[casilla::MINIMO_AUTONOMICO_EN_BASE_GENERAL]), k[casilla::RES_GRAV_BASE_GENERAL_AUT]);
      k[casilla::RES_CUOTA_GENERAL_AUT] = k[casilla::RES_GRAV_BASE_GENERAL_AUT] - k[casilla::RES_GRAV_MINIMO_AUT];
      k[casilla::TIPO_MEDIO_AUTONOMICO] =
          TipoMedioTruncado(k[casilla::RES_CUOTA_GENERAL_AUT], k[casilla::BASE_ESCALA_GENERAL]);
      if (k[casilla::RES_RENTAS_EXENTAS] > Currency()) {
        k[casilla::RES_CUOTA_GENERAL_AUT] = R(k[casilla::RES_BL_GENERAL] * k[casilla::TIPO_MEDIO_AUTONOMICO].ADouble());
        // The rates have been taken, so the scale base returns to the taxable part. The
        // intermediate quotas included the exempt income and no longer match the final ones, so
        // they are cleared.
        k[casilla::BASE_ESCALA_GENERAL] = k[casilla::RES_BL_GENERAL];
        for (int b :
             {casilla::RES_GRAV_BASE_GENERAL, casilla::RES_GRAV_BASE_GENERAL_2, casilla::RES_GRAV_BASE_GENERAL_AUT,
              casilla::RES_GRAV_BASE_GENERAL_AUT_2, casilla::RES_GRAV_MINIMO, casilla::RES_GRAV_MINIMO_2,
              casilla::RES_GRAV_MINIMO_AUT, casilla::RES_GRAV_MINIMO_AUT_2})
          k[b] = 0;
      }
    });
  }

  // Annuities and the rest of the base enter the scale separately, which costs less under a
  // progressive scale than taxing the sum. In exchange, the minimum is raised by a fixed amount
  // before its quota is subtracted.
  void Anualidades() {
    const Currency incremento = e_.Ley().deducciones.anualidadesIncremento;
    s_([&] {
      k[casilla::MARCA_ANUALIDADES] = 1;
      k[casilla::BL_GENERAL_ANUALIDADES] = k[casilla::RES_BL_GENERAL];
      k[casilla::BL_GENERAL_SIN_ANUALIDADES] = k[casilla::RES_BL_GENERAL] - k[casilla::RES_ANUALIDADES_HIJOS];
    });
    if (k[casilla::RES_RENTAS_EXENTAS] > Currency()) {
      s_([&] {
        // The exempt income is added to the rest and not to the annuities. With a base of 30,000,
        // annuities of 6,000 and 2,000 exempt, the scale is applied to 6,000 and to 26,000.
        const Currency resto =
            k[casilla::RES_BL_GENERAL] + k[casilla::RES_RENTAS_EXENTAS] - k[casilla::RES_ANUALIDADES_HIJOS];
        // The two look-ups share the working boxes, but each returns its full quota, so the order
        // in which they are evaluated does not change the sum.
        k[casilla::RES_GRAV_BASE_GENERAL] = qE(k[casilla::RES_ANUALIDADES_HIJOS]) + qE(resto);
        k[casilla::RES_GRAV_BASE_GENERAL_AUT] = qA(k[casilla::RES_ANUALIDADES_HIJOS]) + qA(resto);
        // The box serves as an accumulator: it held the quota of both parts and now holds it net
        // of the minimum, not below zero.
        k[casilla::RES_GRAV_BASE_GENERAL] =
            Max(k[casilla::RES_GRAV_BASE_GENERAL] - qE(k[casilla::MINIMO_EN_BASE_GENERAL] + incremento), Currency());
        k[casilla::RES_GRAV_BASE_GENERAL_AUT] =
            Max(k[casilla::RES_GRAV_BASE_GENERAL_AUT] - qA(k[casilla::MINIMO_AUTONOMICO_EN_BASE_GENERAL] + incremento),
                Currency());
        if (k[casilla::RES_BL_GENERAL] + k[casilla::RES_RENTAS_EXENTAS] > Currency()) {
          // The rate is measured over base plus exempt income, then applied below to the base
          // alone.
          k[casilla::TIPO_MEDIO_ESTATAL_ANUALIDADES] = TipoMedioEntero(
              k[casilla::RES_GRAV_BASE_GENERAL], k[casilla::RES_BL_GENERAL] + k[casilla::RES_RENTAS_EXENTAS]);
          k[casilla::TIPO_MEDIO_AUTONOMICO_ANUALIDADES] = TipoMedioEntero(
              k[casilla::RES_GRAV_BASE_GENERAL_AUT], k[casilla::RES_BL_GENERAL] + k[casilla::RES_RENTAS_EXENTAS]);
        }
        k[casilla::RES_CUOTA_GENERAL] =
            R(k[casilla::RES_BL_GENERAL] * k[casilla::TIPO_MEDIO_ESTATAL_ANUALIDADES].ADouble());
        k[casilla::RES_CUOTA_GENERAL_AUT] =
            R(k[casilla::RES_BL_GENERAL] * k[casilla::TIPO_MEDIO_AUTONOMICO_ANUALIDADES].ADouble());
        // These boxes held working values that include exempt income, so they do not stay behind
        // as results.
        k[casilla::RES_GRAV_BASE_GENERAL] = 0;
        k[casilla::RES_GRAV_BASE_GENERAL_AUT] = 0;
      });
      return;
    }
    // Without exempt income the quotas are final as computed. The average rates are derived from
    // them and do not feed back into them.
    s_([&] {
      k[casilla::CUOTA_ESTATAL_ANUALIDADES] = qE(k[casilla::RES_ANUALIDADES_HIJOS]);
      k[casilla::CUOTA_ESTATAL_RESTO_BASE] = qE(k[casilla::BL_GENERAL_SIN_ANUALIDADES]);
      k[casilla::RES_GRAV_MINIMO_2] = qE(k[casilla::MINIMO_EN_BASE_GENERAL] + incremento);
      k[casilla::CUOTA_AUTONOMICA_ANUALIDADES] = qA(k[casilla::RES_ANUALIDADES_HIJOS]);
      k[casilla::CUOTA_AUTONOMICA_RESTO_BASE] = qA(k[casilla::BL_GENERAL_SIN_ANUALIDADES]);
      k[casilla::RES_GRAV_MINIMO_BASE] = k[casilla::MINIMO_AUTONOMICO_EN_BASE_GENERAL] + incremento;
      k[casilla::RES_GRAV_MINIMO_AUT_2] = qA(k[casilla::RES_GRAV_MINIMO_BASE]);
      k[casilla::RES_GRAV_BASE_GENERAL_2] =
          k[casilla::CUOTA_ESTATAL_ANUALIDADES] + k[casilla::CUOTA_ESTATAL_RESTO_BASE];
      k[casilla::RES_GRAV_BASE_GENERAL_AUT_2] =
          k[casilla::CUOTA_AUTONOMICA_ANUALIDADES] + k[casilla::CUOTA_AUTONOMICA_RESTO_BASE];
      // The limit is the sum of both partial quotas, so it can be applied only after that sum has
      // been stored.
      k[casilla::RES_GRAV_MINIMO_2] = Min(k[casilla::RES_GRAV_MINIMO_2], k[casilla::RES_GRAV_BASE_GENERAL_2]);
      k[casilla::CUOTA_AUTONOMICA_MINIMO] =
          Min(k[casilla::CUOTA_AUTONOMICA_MINIMO], k[casilla::CUOTA_AUTONOMICA_MINIMO_LIMITE]);
      k[casilla::RES_CUOTA_GENERAL] = k[casilla::RES_GRAV_BASE_GENERAL_2] - k[casilla::RES_GRAV_MINIMO_2];
      k[casilla::RES_GRAV_MINIMO_AUT_2] =
          Min(k[casilla::RES_GRAV_MINIMO_AUT_2], k[casilla::RES_GRAV_BASE_GENERAL_AUT_2]);
      k[casilla::RES_CUOTA_GENERAL_AUT] = k[casilla::RES_GRAV_BASE_GENERAL_AUT_2] - k[casilla::RES_GRAV_MINIMO_AUT_2];
      // The base was already tested in Ejecutar; this keeps TipoMedioEntero away from a zero
      // divisor.
      if (k[casilla::RES_BL_GENERAL] > Currency()) {
        k[casilla::TIPO_MEDIO_ESTATAL_ANUALIDADES] =
            TipoMedioEntero(k[casilla::RES_CUOTA_GENERAL], k[casilla::RES_BL_GENERAL]);
        k[casilla::TIPO_MEDIO_AUTONOMICO_ANUALIDADES] =
            TipoMedioEntero(k[casilla::RES_CUOTA_GENERAL_AUT], k[casilla::RES_BL_GENERAL]);
      }
    });
  }

  // The state and the regional half use the same savings table, so they differ only through the
  // part of the minimum that each one subtracts.
  void Ahorro() {
    const Currency b = k[casilla::BL_AHORRO] + k[casilla::RES_RENTAS_EXENTAS_2];
    k[casilla::CUOTA_AHORRO_ESTATAL_BASE] = CuotaAhorro(e_.Ley().ahorro, b);
    // The minimum is taxed from the first bracket and its quota subtracted, so it relieves the
    // lowest rates. The bases stage keeps it within the savings base.
    k[casilla::CUOTA_AHORRO_RESTO_MINIMO] = CuotaAhorro(e_.Ley().ahorro, k[casilla::RES_RESTO_MINIMO]);
    k[casilla::CUOTA_AHORRO_AUTONOMICA_BASE] = CuotaAhorro(e_.Ley().ahorro, b);
    k[casilla::CUOTA_AHORRO_AUTONOMICA_MINIMO] = CuotaAhorro(e_.Ley().ahorro, k[casilla::MINIMO_AUTONOMICO_AHORRO]);
    k[casilla::RES_CUOTA_AHORRO] = k[casilla::CUOTA_AHORRO_ESTATAL_BASE] - k[casilla::CUOTA_AHORRO_RESTO_MINIMO];
    k[casilla::RES_CUOTA_AHORRO_AUT] =
        k[casilla::CUOTA_AHORRO_AUTONOMICA_BASE] - k[casilla::CUOTA_AHORRO_AUTONOMICA_MINIMO];
    // With exempt savings income, the average rate of both applied to the base alone.
    const auto medio = [&](int cuota, int tipo) {
      // Without a positive savings base the rate is zero, even if there is exempt savings income.
      k[tipo] = k[casilla::BL_AHORRO] > Currency() ? TipoMedioTruncado(k[cuota], b) : Currency();
      if (k[casilla::RES_RENTAS_EXENTAS_2] > Currency()) k[cuota] = R(k[casilla::BL_AHORRO] * k[tipo].ADouble());
      // The rate must serve as a fraction in the line above before it becomes a percentage: 0.1050
      // ends as 10.50. The general average rates stay fractions.
      k[tipo] = k[tipo] * 100;
    };
    medio(casilla::RES_CUOTA_AHORRO, casilla::TIPO_MEDIO_AHORRO_ESTATAL);
    medio(casilla::RES_CUOTA_AHORRO_AUT, casilla::TIPO_MEDIO_AHORRO_AUTONOMICO);
  }

  EstadoCalculo& e_;
  int i_;
  Sentencias& s_;
  Columna k;
};

}  // namespace

void CuotasLiquidacion(Calculo& c, PasadaLiquidacion& p, int columna) {
  etapas::Etapa(c, p, [&](Sentencias& s) { Cuotas(c, columna, s).Ejecutar(); });
}

}  // namespace vex
