/*
 * Works out the wealth tax of one declaration column in place, reading and writing the shared box
 * array. The path runs from the taxable base through the exempt minimum, the community's scale,
 * the joint limit with income tax and the deductions down to the amount to pay. Under joint income
 * tax a column needs two calls: the "N" call stops at the full quota, and a later one applies the
 * limit over the quotas of the individual columns. That later round must take column 1 first,
 * because the other columns read the total it leaves in its box.
 */
#include "calc/core/patrimonio.h"

#include <algorithm>

#include "calc/core/calculo.h"
#include "calc/core/comunidades.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/ley.h"
#include "calc/core/tarifas.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"

namespace vex {

namespace {

constexpr int kReglasEstatales = 99;
const Currency kCero;

// The part of the savings base left out of the limit, from the figures of column k; the box
// keeps its value when the column has no such gains.
void BaseAhorroExcluida(EstadoCalculo& e, int k, Currency& casilla755) {
  const auto C = [&](int b) { return e.Casillas(b, k); };
  if (!(C(casilla::GP_ELEMENTOS_MAS_UN_ANO) > kCero &&
        C(casilla::RES_AHORRO_PENDIENTE_1) < C(casilla::SALDO_GP_AHORRO)))
    return;
  Currency n = C(casilla::SALDO_GP_AHORRO);
  for (int b :
       {casilla::RES_AHORRO_COMPENSADO, casilla::RES_AHORRO_PENDIENTE_1, casilla::RES_AHORRO_PENDIENTE_5,
        casilla::RES_AHORRO_PENDIENTE_9, casilla::RES_AHORRO_PENDIENTE_13, casilla::RES_AHORRO_PENDIENTE_2,
        casilla::RES_AHORRO_PENDIENTE_6, casilla::RES_AHORRO_PENDIENTE_10, casilla::GP_CM_AHORRO_COMPENSADO_2018})
    n -= C(b);
  // When only part of the balance comes from these gains, the net amount is cut in the same ratio:
  // gains of 6,000 in a balance of 10,000, with 8,000 left after the offsets, give 4,800.
  Currency v = C(casilla::GP_ELEMENTOS_MAS_UN_ANO) < C(casilla::SALDO_GP_AHORRO)
                   ? RedondearImporte(n.ADouble() * C(casilla::GP_ELEMENTOS_MAS_UN_ANO).ADouble() /
                                      C(casilla::SALDO_GP_AHORRO).ADouble())
                   : n;
  // Offsets larger than the balance count as nothing; a negative figure would raise the income
  // base it is later subtracted from.
  casilla755 = std::max(v, kCero);
}

// The part of a quota in proportion a / b of it, to cents.
Currency Parte(Currency importe, Currency a, Currency b) {
  // The divisor b must not be zero; each call below sits behind a test that it is positive.
  return RedondearImporte(importe.ADouble() * a.ADouble() / b.ADouble());
}

Currency Por(Currency importe, double factor) { return RedondearImporte(importe * factor); }

class CuotaPatrimonio {
 public:
  CuotaPatrimonio(EstadoCalculo& e, int columna, const QString& tributacion)
      : e_(e), ley_(e.Ley().patrimonio), col_(columna), conjunta_(tributacion == QLatin1String("C")) {}

  void Calcular(int imprimirDeclarante, int imprimirConyuge, const QString& marca, int comunidad) {
    const QString persona = e_.PersonaColumna(col_);
    // A print mark given for the column's own person takes priority, because the obligation test
    // further down fills this box only while it is zero.
    if (imprimirDeclarante > 0 && persona == QLatin1String("D")) C(casilla::MARCA_PATRIMONIO) = imprimirDeclarante;
    if (imprimirConyuge > 0 && persona == QLatin1String("C")) C(casilla::MARCA_PATRIMONIO) = imprimirConyuge;
    C(casilla::PAT_BASE_IMPONIBLE) = C(casilla::PAT_BIENES_NO_EXENTOS) - C(casilla::PAT_DEUDAS);

    bool& estatales = e_.PatrimonioReglasEstatales.at(std::size_t(col_));
    // The choice of state rules has to be remembered here, since the box that holds it is zeroed
    // just below. The "S" call relies on the flag left by the earlier call.
    if (marca != QLatin1String("S")) estatales = C(casilla::COMUNIDAD_PATRIMONIO_ELEGIDA) == Currency(kReglasEstatales);
    if (C(casilla::COMUNIDAD_PATRIMONIO_ELEGIDA) == Currency(kReglasEstatales)) {
      C(casilla::COMUNIDAD_PATRIMONIO_ELEGIDA) = kCero;
      C(casilla::PAT_MINIMO_EXENTO) = e_.MinimoExentoPatrimonio;
    }
    if (estatales) comunidad = kReglasEstatales;
    // The liquidation loaded this scale for the column; the storage's call comes after the other
    // columns loaded theirs.
    CargarTarifaPatrimonio(e_, Currency(comunidad));

    // Stays at zero for a negative taxable base: the box keeps the negative amount, while the
    // quota is worked out on nothing.
    Currency base;
    if (C(casilla::PAT_BASE_IMPONIBLE) < kCero) {
      C(casilla::PAT_BASE_LIQUIDABLE) = C(casilla::PAT_BASE_IMPONIBLE);
    } else {
      C(casilla::PAT_BASE_LIQUIDABLE) = std::max(C(casilla::PAT_BASE_IMPONIBLE) - C(casilla::PAT_MINIMO_EXENTO), kCero);
      base = C(casilla::PAT_BASE_LIQUIDABLE);
    }

    // No return is due when the base is under the exempt minimum, the assets do not meet the
    // obligation rule and the personal-obligation mark is empty. The quota and the limit are then
    // skipped, and the deductions work on the quota boxes as they stand.
    if (C(casilla::PAT_BASE_IMPONIBLE) < C(casilla::PAT_MINIMO_EXENTO) &&
        !ley_.obligadoPorBienes.Cumple(BienesObligacion()) &&
        C(casilla::MARCA_SIN_OBLIGACION_PERSONAL).EsCero()) {
      if (C(casilla::MARCA_PATRIMONIO).EsCero()) C(casilla::MARCA_PATRIMONIO) = 2;
    } else {
      if (C(casilla::MARCA_PATRIMONIO).EsCero()) C(casilla::MARCA_PATRIMONIO) = 1;
      CuotaIntegra(base);
      // The joint limit looks only at the quota of assets that yield income, so three boxes leave
      // the base first. With a base of 1,000,000, 200,000 in those boxes and a quota of 5,000, the
      // part is 4,000.
      C(casilla::PAT_BASE_BIENES_PRODUCTIVOS) =
          std::max(C(casilla::PAT_BASE_IMPONIBLE) - C(casilla::PAT_VIVIENDA_EXCESO_2) - C(casilla::PAT_ARTE) -
                       C(casilla::PAT_OTROS_BIENES),
                   kCero);
      if (C(casilla::PAT_BASE_IMPONIBLE) > kCero)
        C(casilla::PAT_CUOTA_BIENES_PRODUCTIVOS) = Parte(
            C(casilla::PAT_CUOTA_INTEGRA), C(casilla::PAT_BASE_BIENES_PRODUCTIVOS), C(casilla::PAT_BASE_IMPONIBLE));
      // The limit needs the quotas of the other columns, which may not be worked out yet. The
      // deductions are skipped as well, since they start from the quota after the limit.
      if (conjunta_ && marca == QLatin1String("N")) return;
      Limite();
    }
    if (C(casilla::MARCA_SIN_OBLIGACION_PERSONAL) == Currency(1))
      C(casilla::PAT_CUOTA_BIENES_PRODUCTIVOS) = C(casilla::PAT_LIMITE_REDUCCION) =
          C(casilla::PAT_LIMITE_REDUCCION_MAXIMA) = kCero;
    Deducciones(comunidad);
  }

 private:
  Currency& C(int b) { return e_.Casillas(b, col_); }
  Currency& C0(int b) { return e_.Casillas(b, 0); }

  // The assets that make the return due whatever the quota: all of them, exempt or not, before
  // debts (Ley 19/1991, art. 37.b, as the Manual de Patrimonio reads it). Box 218 holds those
  // not exempt; the exempt part of the main home and the exempt business assets and shares are
  // boxes of their own.
  Currency BienesObligacion() {
    Currency bienes = C(casilla::PAT_BIENES_NO_EXENTOS);
    for (int b : {casilla::PAT_VIVIENDA_EXENTA, casilla::PAT_ITEM_D, casilla::PAT_ITEM_H1, casilla::PAT_ITEM_H2})
      bienes += C(b);
    return bienes;
  }

  // Boxes 237 to 241 from the bracket of the base; its quota.
  Currency CuotaEscala(Currency base) {
    const TramoPatrimonio* tramo = nullptr;
    for (int fila = 1; fila <= 8 && !tramo; ++fila)
      if (const TramoPatrimonio& t = e_.EscalaPatrimonio(fila); Cumple(base, t.desde, Currency::DesdeDouble(t.limite)))
        tramo = &t;
    // Below every bracket the last rate applies to the whole base.
    const TramoPatrimonio ultimo{0, 0, e_.EscalaPatrimonio(EstadoCalculo::kFilasEscalaPatrimonio).tipo};
    if (!tramo) tramo = &ultimo;
    // The bracket's limite is where its remainder starts. A row with limite 100,000, cuota 200 and
    // tipo 0.003 turns a base of 150,000 into 200 + 50,000 x 0.003 = 350, and the rate box shows
    // 0.3.
    C(casilla::PAT_TRAMO_LIMITE) = Currency::DesdeDouble(tramo->limite);
    C(casilla::PAT_TRAMO_CUOTA) = RedondearImporte(tramo->cuota);
    C(casilla::PAT_TRAMO_TIPO) = Currency::DesdeDouble(tramo->tipo * 100);
    C(casilla::PAT_TRAMO_RESTO_BASE) = base - C(casilla::PAT_TRAMO_LIMITE);
    C(casilla::PAT_TRAMO_CUOTA_RESTO) = RedondearImporte(tramo->tipo * C(casilla::PAT_TRAMO_RESTO_BASE).ADouble());
    return C(casilla::PAT_TRAMO_CUOTA) + C(casilla::PAT_TRAMO_CUOTA_RESTO);
  }

  void CuotaIntegra(Currency base) {
    Currency cuota;
    if (C(casilla::PAT_BASE_CONJUNTA) > kCero) {
      // Exempt wealth that counts for the rate: the base at the average rate of base and exempt
      // wealth together.
      const Currency conjunto = base + C(casilla::PAT_BASE_CONJUNTA);
      C(casilla::PAT_CUOTA_INTEGRA) = CuotaEscala(conjunto);
      // The average rate is cut, not rounded, to four decimals. With a base of 600,000, exempt
      // wealth of 400,000 and a quota of 4,567 on the whole, 0.004567 becomes 0.0045 and the base
      // pays 2,700. The divisor is above zero because the base passed in is never negative.
      const Currency medio = Currency::DesdeDiezmilesimas(
          EscalarDecimal(C(casilla::PAT_CUOTA_INTEGRA) / conjunto, 4, Redondeo::HaciaMenosInfinito));
      cuota = RedondearImporte(base * medio.ADouble());
    } else {
      cuota = CuotaEscala(base);
    }
    C(casilla::PAT_CUOTA_TRAS_LIMITE) = C(casilla::PAT_CUOTA_INTEGRA) = cuota;
  }

  // The joint limit of income tax and wealth tax: boxes 224 to 229, 255, 256, 755, 756 and the
  // quota after the limit in box 230.
  void Limite() {
    Currency sumaCuotas, baseRenta;
    Currency t, u, p;  // the joint limit's income-yielding quota parts and full quotas, and the column's own
    if (!conjunta_) {
      BaseAhorroExcluida(e_, col_, C(casilla::PAT_LIMITE_GP_AHORRO));
      baseRenta = C(casilla::DA_BASES) + C(casilla::PAT_LIMITE_RENTAS_EXENTAS) - C(casilla::PAT_LIMITE_GP_AHORRO);
      C(casilla::PAT_LIMITE_BASE_RENTA) = C(casilla::DA_BASES);
      if (C(casilla::BI_AHORRO) > kCero)
        C(casilla::PAT_LIMITE_CUOTA_GP) =
            Parte(C(casilla::CUOTA_AHORRO_TOTAL), C(casilla::PAT_LIMITE_GP_AHORRO), C(casilla::BI_AHORRO));
      C(casilla::PAT_LIMITE_CUOTA_RENTA) = C(casilla::CUOTA_INTEGRA_TOTAL);
      // The gains left out of the income base must leave the quotas too, otherwise the two sides
      // of the comparison would not cover the same income.
      sumaCuotas =
          C(casilla::CUOTA_INTEGRA_TOTAL) + C(casilla::PAT_CUOTA_BIENES_PRODUCTIVOS) - C(casilla::PAT_LIMITE_CUOTA_GP);
    } else {
      C(casilla::PAT_LIMITE_CUOTA_RENTA) = C0(casilla::CUOTA_INTEGRA_TOTAL);
      for (int k = 0; k < EstadoCalculo::kColumnas && !e_.TiposColumna(k).isEmpty(); ++k)
        if (!e_.PersonaColumna(k).trimmed().isEmpty()) u += e_.Casillas(casilla::PAT_CUOTA_INTEGRA, k);
      // Column 1 must come first. It replaces its own part with the total, so a later column that
      // summed again would count too much: with parts of 3,000 and 2,000, column 1 stores 5,000
      // and a second sum would give 7,000.
      if (col_ == 1) {
        for (int k = 0; k < EstadoCalculo::kColumnas && !e_.TiposColumna(k).isEmpty(); ++k)
          if (!e_.PersonaColumna(k).trimmed().isEmpty()) t += e_.Casillas(casilla::PAT_CUOTA_BIENES_PRODUCTIVOS, k);
      } else {
        // Column 1's call left the sum in its box 225.
        t = e_.Casillas(casilla::PAT_CUOTA_BIENES_PRODUCTIVOS, 1);
        // When column 1 holds nothing, the figure in column 2 takes its place. For column 2 itself
        // that is its own part, so its share p / t is 1.
        if (t.EsCero() && e_.Casillas(casilla::PAT_CUOTA_BIENES_PRODUCTIVOS, 2) > kCero)
          t = e_.Casillas(casilla::PAT_CUOTA_BIENES_PRODUCTIVOS, 2);
      }
      sumaCuotas = C0(casilla::CUOTA_INTEGRA_TOTAL) + t;
      // Saved before the total overwrites the box, because the split of the reduction needs this
      // column's own part.
      p = C(casilla::PAT_CUOTA_BIENES_PRODUCTIVOS);
      C(casilla::PAT_CUOTA_BIENES_PRODUCTIVOS) = t;
      BaseAhorroExcluida(e_, 0, C(casilla::PAT_LIMITE_GP_AHORRO));
      if (C(casilla::BI_AHORRO) > kCero && C0(casilla::BI_AHORRO) > kCero) {
        C(casilla::PAT_LIMITE_CUOTA_GP) =
            Parte(C0(casilla::CUOTA_AHORRO_TOTAL), C(casilla::PAT_LIMITE_GP_AHORRO), C0(casilla::BI_AHORRO));
        sumaCuotas -= C(casilla::PAT_LIMITE_CUOTA_GP);
      }
      baseRenta = C0(casilla::DA_BASES) + C0(casilla::PAT_LIMITE_RENTAS_EXENTAS) - C(casilla::PAT_LIMITE_GP_AHORRO);
      C(casilla::PAT_LIMITE_BASE_RENTA) = C0(casilla::DA_BASES);
      C(casilla::PAT_LIMITE_RENTAS_EXENTAS) = C0(casilla::PAT_LIMITE_RENTAS_EXENTAS);
    }
    C(casilla::PAT_LIMITE_MAXIMO) = std::max(Por(baseRenta, ley_.limiteBase), kCero);
    C(casilla::PAT_LIMITE_SUMA_CUOTAS) = std::max(sumaCuotas, kCero);
    const bool noResidente = C(casilla::MARCA_SIN_OBLIGACION_PERSONAL) == Currency(1);
    // Clearing the foreign tax and the foreign assets here also rules out the foreign deduction,
    // because Deducciones needs both boxes above zero.
    if (noResidente)
      for (int b : {casilla::PAT_LIMITE_CUOTA_RENTA, casilla::PAT_CUOTA_BIENES_PRODUCTIVOS,
                    casilla::PAT_LIMITE_SUMA_CUOTAS, casilla::PAT_LIMITE_MAXIMO, casilla::PAT_LIMITE_REDUCCION,
                    casilla::PAT_LIMITE_REDUCCION_MAXIMA, casilla::PAT_LIMITE_RENTAS_EXENTAS,
                    casilla::PAT_LIMITE_BASE_RENTA, casilla::PAT_LIMITE_GP_AHORRO, casilla::PAT_LIMITE_CUOTA_GP,
                    casilla::PAT_TIPO_MEDIO, casilla::PAT_IMPUESTO_EXTRANJERO, casilla::PAT_BIENES_EXTRANJERO})
        C(b) = kCero;

    // The full quota stands when the two taxes together stay under the maximum, and also when the
    // column has no exempt minimum.
    if (C(casilla::PAT_LIMITE_SUMA_CUOTAS) < C(casilla::PAT_LIMITE_MAXIMO) || C(casilla::PAT_MINIMO_EXENTO).EsCero()) {
      C(casilla::PAT_CUOTA_TRAS_LIMITE) = C(casilla::PAT_CUOTA_INTEGRA);
      return;
    }
    C(casilla::PAT_LIMITE_REDUCCION) = C(casilla::PAT_LIMITE_SUMA_CUOTAS) - C(casilla::PAT_LIMITE_MAXIMO);
    if (C(casilla::PAT_BASE_IMPONIBLE) > kCero && !conjunta_) {
      // For example, an excess of 10,000 on a quota of 20,000, with limiteReduccion at 0.8 and
      // cuotaMinima at 0.2, is under the ceiling of 16,000 and leaves 10,000 to pay. An excess of
      // 18,000 passes the ceiling, and the quota falls to the minimum of 4,000.
      C(casilla::PAT_LIMITE_REDUCCION_MAXIMA) =
          noResidente ? kCero : Por(C(casilla::PAT_CUOTA_INTEGRA), ley_.limiteReduccion);
      C(casilla::PAT_CUOTA_TRAS_LIMITE) = C(casilla::PAT_LIMITE_REDUCCION_MAXIMA) < C(casilla::PAT_LIMITE_REDUCCION)
                                              ? Por(C(casilla::PAT_CUOTA_INTEGRA), ley_.cuotaMinima)
                                              : C(casilla::PAT_CUOTA_INTEGRA) - C(casilla::PAT_LIMITE_REDUCCION);
      return;
    }
    C(casilla::PAT_LIMITE_REDUCCION_MAXIMA) = Por(u, ley_.limiteReduccion);
    // The ceiling is tested for all columns together, then the reduction is split by this column's
    // part: 10,000 with p at 3,000 and t at 5,000 gives 6,000. The test on t avoids a zero
    // divisor.
    if (C(casilla::PAT_LIMITE_REDUCCION) < C(casilla::PAT_LIMITE_REDUCCION_MAXIMA) && t > kCero) {
      C(casilla::PAT_LIMITE_REDUCCION) = RedondearImporte(p / t * C(casilla::PAT_LIMITE_REDUCCION).ADouble());
      C(casilla::PAT_CUOTA_TRAS_LIMITE) = C(casilla::PAT_CUOTA_INTEGRA) - C(casilla::PAT_LIMITE_REDUCCION);
    } else {
      if (t > kCero)
        C(casilla::PAT_LIMITE_REDUCCION) =
            RedondearImporte(C(casilla::PAT_LIMITE_REDUCCION).ADouble() * p.ADouble() / t.ADouble());
      C(casilla::PAT_CUOTA_TRAS_LIMITE) = Por(C(casilla::PAT_CUOTA_INTEGRA), ley_.cuotaMinima);
    }
    // The comparison needed the ceiling of all columns together; the box ends with this column's
    // own.
    C(casilla::PAT_LIMITE_REDUCCION_MAXIMA) = Por(C(casilla::PAT_CUOTA_INTEGRA), ley_.limiteReduccion);
  }

  // Ceuta and Melilla, taxes paid abroad, the regional bonuses and the amount to pay.
  void Deducciones(int comunidad) {
    if (C(casilla::PAT_BIENES_CEUTA) > kCero && C(casilla::PAT_BASE_IMPONIBLE) > kCero) {
      C(casilla::PAT_CUOTA_CEUTA) =
          Parte(C(casilla::PAT_CUOTA_TRAS_LIMITE), C(casilla::PAT_BIENES_CEUTA), C(casilla::PAT_BASE_IMPONIBLE));
      C(casilla::PAT_BONIFICACION_CEUTA) = Por(C(casilla::PAT_CUOTA_CEUTA), ley_.ceutaMelilla);
    }
    if (C(casilla::PAT_IMPUESTO_EXTRANJERO) > kCero && C(casilla::PAT_BIENES_EXTRANJERO) > kCero) {
      // The box of foreign assets is borrowed to hold their tax at the average rate and gets its
      // value back afterwards. A quota of 2,000 on a base of 400,000 gives a rate of 0.005;
      // foreign assets of 100,000 then bear 500, which is the deduction when the tax paid abroad
      // was 650.
      const Currency extranjero = C(casilla::PAT_BIENES_EXTRANJERO);
      if (C(casilla::PAT_BASE_LIQUIDABLE) > kCero) {
        const Currency medio =
            Currency::DesdeDouble(C(casilla::PAT_CUOTA_TRAS_LIMITE) / C(casilla::PAT_BASE_LIQUIDABLE));
        C(casilla::PAT_BIENES_EXTRANJERO) = Por(C(casilla::PAT_BIENES_EXTRANJERO), medio.ADouble());
        C(casilla::PAT_TIPO_MEDIO) = medio * 100;
      } else {
        C(casilla::PAT_BIENES_EXTRANJERO) = kCero;
      }
      C(casilla::PAT_DED_EXTRANJERO) = std::min(C(casilla::PAT_IMPUESTO_EXTRANJERO), C(casilla::PAT_BIENES_EXTRANJERO));
      C(casilla::PAT_BIENES_EXTRANJERO) = extranjero;
    } else if (C(casilla::PAT_IMPUESTO_EXTRANJERO) > kCero) {
      C(casilla::PAT_IMPUESTO_EXTRANJERO) = kCero;
    } else if (C(casilla::PAT_BIENES_EXTRANJERO) > kCero) {
      C(casilla::PAT_BIENES_EXTRANJERO) = kCero;
    }
    C(casilla::PAT_CUOTA_BONIFICADA) = std::max(
        C(casilla::PAT_CUOTA_TRAS_LIMITE) - C(casilla::PAT_DED_EXTRANJERO) - C(casilla::PAT_BONIFICACION_CEUTA), kCero);
    // Reset because the Galicia rules add to this box, so a second call for the column would count
    // the earlier bonus again.
    C(casilla::PAT_BONIFICACION_AUTONOMICA_2) = kCero;

    if (C(casilla::PAT_BONIFICACION_BIENES) + C(casilla::PAT_BIENES_PROTEGIDOS) + C(casilla::PAT_BIENES_BONIFICADOS_2) >
            kCero &&
        C(casilla::PAT_BASE_IMPONIBLE) > kCero) {
      using P = DescriptorComunidad::Patrimonio;
      const P regla = ReglasDeComunidad(comunidad).patrimonio;
      if (regla == P::Cataluna) {
        // From here on the box holds a share of the quota and no longer the value of the assets.
        C(casilla::PAT_BIENES_PROTEGIDOS) =
            Parte(C(casilla::PAT_CUOTA_BONIFICADA), C(casilla::PAT_BIENES_PROTEGIDOS), C(casilla::PAT_BASE_IMPONIBLE));
        // The second term caps the bonus when the protected assets exceed the base, which happens
        // because debts lower the base but not the assets.
        C(casilla::PAT_BONIFICACION_AUTONOMICA) =
            std::min(Por(C(casilla::PAT_BIENES_PROTEGIDOS), ley_.cataluniaProtegido),
                     Por(C(casilla::PAT_CUOTA_BONIFICADA), ley_.cataluniaProtegido));
        C(casilla::PAT_BONIFICACION_BIENES) = Parte(
            C(casilla::PAT_CUOTA_BONIFICADA), C(casilla::PAT_BONIFICACION_BIENES), C(casilla::PAT_BASE_IMPONIBLE));
        C(casilla::PAT_BONIFICACION_AUTONOMICA) +=
            std::min(Por(C(casilla::PAT_BONIFICACION_BIENES), ley_.cataluniaOtros),
                     Por(C(casilla::PAT_CUOTA_BONIFICADA), ley_.cataluniaOtros));
      } else if (regla == P::Galicia) {
        C(casilla::PAT_BONIFICACION_BIENES) = Parte(
            C(casilla::PAT_CUOTA_BONIFICADA), C(casilla::PAT_BONIFICACION_BIENES), C(casilla::PAT_BASE_IMPONIBLE));
        C(casilla::PAT_BONIFICACION_AUTONOMICA_2) +=
            std::min({Por(C(casilla::PAT_BONIFICACION_BIENES), ley_.galiciaEmpresa),
                      Por(C(casilla::PAT_CUOTA_BONIFICADA), ley_.galiciaEmpresa), ley_.galiciaEmpresaMaxima});
        if (C(casilla::PAT_BIENES_BONIFICADOS_2) > kCero) {
          C(casilla::PAT_BIENES_BONIFICADOS_2) = Parte(
              C(casilla::PAT_CUOTA_BONIFICADA), C(casilla::PAT_BIENES_BONIFICADOS_2), C(casilla::PAT_BASE_IMPONIBLE));
          C(casilla::PAT_BONIFICACION_AUTONOMICA_2) += C(casilla::PAT_BIENES_BONIFICADOS_2);
        }
      }
    }
    // A bonus of the whole quota takes it as it is.
    const double bonificacion =
        comunidad >= 0 && comunidad < kComunidadesLey ? ley_.bonificacion[std::size_t(comunidad)] : 0;
    // A community-wide rate replaces the bonus by assets set above instead of adding to it; a rate
    // of zero leaves that bonus standing.
    if (bonificacion == 1) C(casilla::PAT_BONIFICACION_AUTONOMICA) = C(casilla::PAT_CUOTA_BONIFICADA);
    else if (bonificacion > 0)
      C(casilla::PAT_BONIFICACION_AUTONOMICA) = Por(C(casilla::PAT_CUOTA_BONIFICADA), bonificacion);

    C(casilla::PAT_CUOTA_RESULTANTE) =
        std::max(C(casilla::PAT_CUOTA_BONIFICADA) - C(casilla::PAT_BONIFICACION_AUTONOMICA) -
                     C(casilla::PAT_BONIFICACION_AUTONOMICA_2),
                 kCero);
    C(casilla::PAT_CUOTA_A_INGRESAR) = C(casilla::PAT_CUOTA_RESULTANTE);
    // With a result of 1,500 and 1,000 in the earlier-return box, 500 is left to pay. The mark
    // alone, with no earlier amount, leaves the whole 1,500.
    if (C(casilla::PATRIMONIO_COMPLEMENTARIA) > kCero || C(casilla::MARCA_PATRIMONIO_COMPLEMENTARIA) == Currency(1)) {
      C(casilla::PAT_CUOTA_COMPLEMENTARIA) = C(casilla::PAT_CUOTA_RESULTANTE);
      C(casilla::PAT_CUOTA_COMPLEMENTARIA_RESTO) =
          std::max(C(casilla::PAT_CUOTA_COMPLEMENTARIA) - C(casilla::PATRIMONIO_COMPLEMENTARIA), kCero);
      C(casilla::PAT_CUOTA_A_INGRESAR) = C(casilla::PAT_CUOTA_COMPLEMENTARIA_RESTO);
    }
  }

  EstadoCalculo& e_;
  const LeyPatrimonio& ley_;
  const int col_;
  const bool conjunta_;
};

}  // namespace

void CalculoCuotaPatrimonio(Calculo& c, int columna, int imprimirDeclarante, int imprimirConyuge, QString& marca,
                            const QString& tributacion, int comunidad) {
  CuotaPatrimonio(c.e, columna, tributacion).Calcular(imprimirDeclarante, imprimirConyuge, marca, comunidad);
}

void InstalarPatrimonio(PasosCalculo& pasos) {
  pasos.LeerDatosPatrimoniales = LeerDatosPatrimoniales;
  pasos.CalculoCuotaPatrimonio = CalculoCuotaPatrimonio;
}

}  // namespace vex
