// Two state deductions of the liquidation: the energy-efficiency works of residential buildings
// (a share of a yearly base within a cumulative one, the excess carried forward) and the
// double-taxation deduction for income taxed abroad.
#include <algorithm>

#include "calc/core/calculo.h"
#include "calc/core/deducciones_cuota.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/hojas.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"

namespace vex {

namespace {

constexpr int kT = Casillas::kColumnaTrabajo;
constexpr int kHojaEficiencia = 187;
constexpr int kDesdeHoja = casilla::OBRAS_RESIDENCIAL_SITUACION,
              kHastaHoja = casilla::EFICIENCIA_EXCESO_ANEXO;  // the spouse's line, carried base included

// Works amount, base applied in earlier years and base pending from the previous year.
struct Obras {
  Currency W, U, P;
};

Obras DePersona(const EstadoCalculo& e, int persona) {
  const auto& r = e.ImportesPersona(persona).Importe;
  return {r(cuota::kObrasPersona), r(cuota::kBaseAplicadaPersona), r(cuota::kExcesoPersona)};
}

// The sheet is written for the joint return of a joint or undecided taxation and for an own
// return of a taxpayer who did not choose joint taxation.
bool SeGrabaHoja(const EstadoCalculo& e, int columna, const QString& tributacion) {
  const bool propia = !e.PersonaColumna(columna).trimmed().isEmpty();
  const bool conjunta = tributacion == QLatin1String("C");
  return ((conjunta || tributacion == QLatin1String(" ") || tributacion.isEmpty()) && !propia) ||
         (!conjunta && propia);
}

// The average effective rate: the quota over the base, cut to four decimals.
double TipoMedio(Currency cuota, Currency base) {
  if (base.EsCero()) return 0;
  return double(EscalarDecimal(cuota / base, 4, Redondeo::HaciaMenosInfinito)) / 10000.0;
}

Currency R(double d) { return RedondearImporte(d); }

}  // namespace

void DeduccionEficienciaEnergetica(Calculo& c, int columna, const QString& tributacion, const QString& codigo) {
  EstadoCalculo& e = c.e;
  const LeyDeducciones& ley = e.Ley().deducciones;
  const auto C = [&](int b, int col) -> Currency& { return e.Casillas(b, col); };
  const Currency cero;
  const bool conjunta = e.TiposColumna(columna) == QLatin1String("C");
  const QString persona = e.PersonaColumna(columna).trimmed();

  Obras o, d, s;
  bool calcula = true;
  if (conjunta) {
    d = DePersona(e, 1);
    s = DePersona(e, 2);
    o = {d.W + s.W, d.U + s.U, d.P + s.P};
  } else if (persona == QLatin1String("D")) {
    o = DePersona(e, 1);
  } else if (persona == QLatin1String("C")) {
    o = DePersona(e, 2);
  } else {
    calcula = false;
  }

  const Currency margen = ley.eficienciaAcumulada - o.U;
  if (calcula && margen > cero) {
    Currency anual = std::min(margen, ley.eficienciaAnual);
    Currency v;
    bool lineaConyuge = false;
    if (o.P > cero) {
      const Currency aplicado = std::min(o.P, anual);
      anual -= aplicado;
      v = aplicado;
      C(casilla::EFICIENCIA_MARCA_ANEXO, columna) = 2;
      if (!conjunta) {
        C(casilla::EFICIENCIA_PENDIENTE_INICIO, columna) = o.P;
        C(casilla::EFICIENCIA_PENDIENTE_APLICADO, columna) = aplicado;
        if (o.P - aplicado > cero) C(casilla::EFICIENCIA_PENDIENTE_RESTO, columna) = o.P - aplicado;
      } else if (aplicado == o.P) {
        C(casilla::EFICIENCIA_PENDIENTE_INICIO, columna) = C(casilla::EFICIENCIA_PENDIENTE_APLICADO, columna) = d.P;
      } else {
        // What stays pending is shared by each spouse's pending base.
        const Currency queda = o.P - aplicado;
        const Currency quedaDeclarante = R(queda * (d.P / o.P));
        const Currency quedaConyuge = queda - quedaDeclarante;
        C(casilla::EFICIENCIA_PENDIENTE_INICIO, columna) = d.P;
        C(casilla::EFICIENCIA_PENDIENTE_RESTO, columna) = quedaDeclarante;
        C(casilla::EFICIENCIA_PENDIENTE_APLICADO, columna) = d.P - quedaDeclarante;
        if (s.P > cero) {
          C(casilla::EFICIENCIA_MARCA_ANEXO, kT) = 3;
          C(casilla::EFICIENCIA_PENDIENTE_INICIO, kT) = s.P;
          C(casilla::EFICIENCIA_PENDIENTE_RESTO, kT) = quedaConyuge;
          C(casilla::EFICIENCIA_PENDIENTE_APLICADO, kT) = s.P - quedaConyuge;
          lineaConyuge = true;
        }
      }
    }

    const Currency libre = ley.eficienciaAcumulada - o.U - o.P;
    const bool todo = conjunta && o.P.EsCero();
    if (todo || libre > cero) {
      const Currency este = todo ? o.W : std::min(libre, o.W);
      C(casilla::EFICIENCIA_IMPORTE_EJERCICIO, columna) = este;
      if (este <= anual) {
        v += este;
      } else {
        v += anual;
        C(casilla::EFICIENCIA_MARCA_ANEXO, columna) = 2;
        const Currency lleva = este - anual;
        if (!conjunta) {
          C(casilla::EFICIENCIA_EXCESO_ANEXO, columna) = C(casilla::EFICIENCIA_EXCESO, columna) = lleva;
        } else {
          // The base carried forward is shared by each spouse's works.
          const Currency llevaDeclarante = o.W > cero ? R(lleva * (d.W / o.W)) : lleva;
          const Currency llevaConyuge = lleva - llevaDeclarante;
          C(casilla::EFICIENCIA_EXCESO_ANEXO, columna) = C(casilla::EFICIENCIA_EXCESO, columna) = llevaDeclarante;
          if (llevaDeclarante.EsCero() && C(casilla::EFICIENCIA_PENDIENTE_INICIO, columna).EsCero())
            C(casilla::EFICIENCIA_MARCA_ANEXO, columna) = cero;
          if (llevaConyuge > cero) {
            C(casilla::EFICIENCIA_EXCESO_ANEXO, kT) = llevaConyuge;
            C(casilla::EFICIENCIA_MARCA_ANEXO, kT) = 3;
            C(casilla::EFICIENCIA_EXCESO, columna) += llevaConyuge;
            lineaConyuge = true;
          }
        }
      }
    }
    C(casilla::EFICIENCIA_BASE, columna) = v;
    C(casilla::EFICIENCIA_DEDUCCION, columna) = R(v * ley.eficiencia);

    if (lineaConyuge) {
      C(casilla::HOJAS_EFICIENCIA, columna) += 1;
      if (SeGrabaHoja(e, columna, tributacion)) {
        C(casilla::HOJA_CLASE, columna) = C(casilla::HOJA_CAMPO1, columna) = kHojaEficiencia;
        C(casilla::HOJA_DESDE, kT) = kDesdeHoja;
        C(casilla::HOJA_HASTA, kT) = kHastaHoja;
        GrabarHojaAuxiliar(c, columna, codigo, QStringLiteral("N"));
      }
      e.Casillas.PonerACero(casilla::HOJA_DESDE, casilla::HOJA_HASTA, kT);
      e.Casillas.PonerACero(kDesdeHoja, kHastaHoja, kT);
      C(casilla::HOJA_CLASE, columna) = cero;
    }
  }
  C(casilla::RES_DED_OBRAS_MEJORA, columna) += C(casilla::EFICIENCIA_DEDUCCION, columna);
}

void DeduccionDobleImposicion(Calculo& c, int columna) {
  EstadoCalculo& e = c.e;
  const auto C = [&](int b) -> Currency& { return e.Casillas(b, columna); };
  const Currency cero;
  const Currency cuotaIntegra = C(casilla::CUOTA_INTEGRA) + C(casilla::CUOTA_INTEGRA_AUT),
                 cuotaLiquida = C(casilla::CUOTA_LIQUIDA_ESTATAL) + C(casilla::CUOTA_LIQUIDA_AUTONOMICA);
  if (!(cuotaIntegra > cero)) return;

  // Rents of the work and other general income: the rate of the state and regional general
  // quotas brought to the liquid quota, over the general liquidable base.
  const double tipoGeneral =
      TipoMedio(R((C(casilla::RES_CUOTA_GENERAL) + C(casilla::RES_CUOTA_GENERAL_AUT)) * (cuotaLiquida / cuotaIntegra)),
                C(casilla::RES_BL_GENERAL));
  const auto sumar = [&](Currency w, Currency impuesto, double tipo) {
    C(casilla::RES_DED_DOBLE_IMPOSICION) += std::min(R(w * tipo), impuesto);
  };

  for (const auto& [renta, impuesto] :
       {std::pair{casilla::DOBLE_IMPOSICION_RENTA_TRABAJO, casilla::DOBLE_IMPOSICION_IMPUESTO_GENERAL},
        std::pair{casilla::DOBLE_IMPOSICION_RENTA_TRABAJO_2, casilla::DOBLE_IMPOSICION_IMPUESTO_GENERAL_2}}) {
    if (C(renta) > cero && C(impuesto) > cero && C(casilla::BL_GENERAL) > cero && C(casilla::TRAB_RDTO_NETO) > cero &&
        C(casilla::RENTA_GENERAL_POSITIVA) > cero) {
      const Currency parte = R(C(renta) * (C(casilla::RES_TRAB_NETO_REDUCIDO) / C(casilla::TRAB_RDTO_NETO)));
      const Currency w = R(C(casilla::RES_BL_GENERAL) * (parte / C(casilla::RENTA_GENERAL_POSITIVA)));
      sumar(w, C(impuesto), tipoGeneral);
    }
  }
  for (const auto& [renta, impuesto] :
       {std::pair{casilla::DOBLE_IMPOSICION_RENTA_OTRA, casilla::DOBLE_IMPOSICION_IMPUESTO_GENERAL},
        std::pair{casilla::DOBLE_IMPOSICION_RENTA_OTRA_2, casilla::DOBLE_IMPOSICION_IMPUESTO_GENERAL_2}}) {
    if (C(renta) > cero && C(impuesto) > cero && C(casilla::BL_GENERAL) > cero &&
        C(casilla::RENTA_GENERAL_POSITIVA) > cero) {
      if (C(renta) > C(casilla::RENTA_GENERAL_POSITIVA)) C(renta) = C(casilla::RENTA_GENERAL_POSITIVA);
      const Currency w = R(C(casilla::RES_BL_GENERAL) * (C(renta) / C(casilla::RENTA_GENERAL_POSITIVA)));
      sumar(w, C(impuesto), tipoGeneral);
    }
  }

  // The general and savings parts of the savings-kind rows.
  const auto tipoAhorro = [&] {
    return TipoMedio(
        R((C(casilla::RES_CUOTA_AHORRO) + C(casilla::RES_CUOTA_AHORRO_AUT)) / cuotaIntegra * cuotaLiquida.ADouble()),
        C(casilla::BL_AHORRO));
  };
  const auto parteGeneral = [&](int renta, int total, int impuesto, double tipo) {
    Currency base = C(casilla::CM_AHORRO_NETO);
    for (int b : {casilla::RES_AHORRO_PENDIENTE_7, casilla::RES_AHORRO_PENDIENTE_11, casilla::RES_AHORRO_PENDIENTE_14,
                  casilla::RES_AHORRO_PENDIENTE_3, casilla::RES_AHORRO_PENDIENTE_4, casilla::RES_AHORRO_PENDIENTE_8,
                  casilla::RES_AHORRO_PENDIENTE_12, casilla::RES_AHORRO_PENDIENTE_15, casilla::RES_AHORRO_COMPENSADO_2})
      base -= C(b);
    if (C(casilla::CM_AHORRO_NETO) > cero) {
      Currency bruto = C(casilla::CM_AHORRO_NETO);
      for (int b : {casilla::CM_INTERESES, casilla::CM_ACTIVOS_BONIFICADOS, casilla::CM_DIVIDENDOS,
                    casilla::CM_LETRAS_TESORO, casilla::CM_TRANSMISION_ACTIVOS, casilla::CM_SEGUROS_VIDA,
                    casilla::CM_OTROS_AHORRO, casilla::DED_ALQUILER_ASTURIAS, casilla::CM_PLANES_AHORRO_LARGO_PLAZO})
        if (C(b) < cero) bruto -= C(b);
      base = R(C(renta) * (base / bruto));
    }
    if (base > C(renta)) base = R(base / C(total) * C(renta).ADouble());
    sumar(base, C(impuesto), tipo);
  };
  const auto parteAhorro = [&](int renta, int total, int impuesto, double tipo) {
    Currency base = C(casilla::SALDO_GP_AHORRO);
    for (int b :
         {casilla::RES_AHORRO_PENDIENTE_5, casilla::RES_AHORRO_PENDIENTE_9, casilla::RES_AHORRO_PENDIENTE_13,
          casilla::RES_AHORRO_PENDIENTE_1, casilla::RES_AHORRO_PENDIENTE_2, casilla::RES_AHORRO_PENDIENTE_6,
          casilla::RES_AHORRO_PENDIENTE_10, casilla::GP_CM_AHORRO_COMPENSADO_2018, casilla::RES_AHORRO_COMPENSADO})
      base -= C(b);
    sumar(R(base / C(total) * C(renta).ADouble()), C(impuesto), tipo);
  };

  if (C(casilla::BL_AHORRO) > cero &&
      C(casilla::DOBLE_IMPOSICION_RENTA_AHORRO) + C(casilla::DOBLE_IMPOSICION_RENTA_CM) > cero &&
      C(casilla::RENTA_AHORRO_POSITIVA) + C(casilla::CM_AHORRO_POSITIVO) > cero) {
    const double tipo = tipoAhorro();
    if (C(casilla::DOBLE_IMPOSICION_RENTA_CM) > cero && C(casilla::CM_AHORRO_POSITIVO) > cero)
      parteGeneral(casilla::DOBLE_IMPOSICION_RENTA_CM, casilla::CM_AHORRO_POSITIVO,
                   casilla::DOBLE_IMPOSICION_IMPUESTO_AHORRO, tipo);
    if (C(casilla::RENTA_AHORRO_POSITIVA) > cero && C(casilla::DOBLE_IMPOSICION_RENTA_AHORRO) > cero)
      parteAhorro(casilla::DOBLE_IMPOSICION_RENTA_AHORRO, casilla::RENTA_AHORRO_POSITIVA,
                  casilla::DOBLE_IMPOSICION_IMPUESTO_AHORRO, tipo);
  }
  if (C(casilla::BL_AHORRO) > cero &&
      C(casilla::DOBLE_IMPOSICION_RENTA_OTRA_AHORRO_2) + C(casilla::DOBLE_IMPOSICION_RENTA_MOBILIARIO_AHORRO_2) >
          cero) {
    const double tipo = tipoAhorro();
    if (C(casilla::RENTA_AHORRO_POSITIVA) + C(casilla::CM_AHORRO_POSITIVO) > cero) {
      if (C(casilla::DOBLE_IMPOSICION_RENTA_MOBILIARIO_AHORRO_2) > cero && C(casilla::CM_AHORRO_POSITIVO) > cero)
        parteGeneral(casilla::DOBLE_IMPOSICION_RENTA_MOBILIARIO_AHORRO_2, casilla::CM_AHORRO_POSITIVO,
                     casilla::DOBLE_IMPOSICION_IMPUESTO_AHORRO_2, tipo);
      if (C(casilla::RENTA_AHORRO_POSITIVA) > cero && C(casilla::DOBLE_IMPOSICION_RENTA_OTRA_AHORRO_2) > cero)
        parteAhorro(casilla::DOBLE_IMPOSICION_RENTA_OTRA_AHORRO_2, casilla::RENTA_AHORRO_POSITIVA,
                    casilla::DOBLE_IMPOSICION_IMPUESTO_AHORRO_2, tipo);
    }
  }
}

}  // namespace vex
