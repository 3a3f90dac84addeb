// Two state deductions of the liquidation: the energy-efficiency works of residential buildings
// (a share of a yearly base within a cumulative one, the excess carried forward) and the
// double-taxation deduction for income taxed abroad.
#include <algorithm>

#include "calc/core/calculo.h"
#include "calc/core/deducciones_cuota.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/hojas.h"
#include "platform/base/importes.h"

namespace vex {

namespace {

constexpr int kT = Casillas::kColumnaTrabajo;
constexpr int kHojaEficiencia = 187;
constexpr int kDesdeHoja = 2893, kHastaHoja = 3228;  // the spouse's line, carried base included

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
      C(3223, columna) = 2;
      if (!conjunta) {
        C(3224, columna) = o.P;
        C(3225, columna) = aplicado;
        if (o.P - aplicado > cero) C(3226, columna) = o.P - aplicado;
      } else if (aplicado == o.P) {
        C(3224, columna) = C(3225, columna) = d.P;
      } else {
        // What stays pending is shared by each spouse's pending base.
        const Currency queda = o.P - aplicado;
        const Currency quedaDeclarante = R(queda * (d.P / o.P));
        const Currency quedaConyuge = queda - quedaDeclarante;
        C(3224, columna) = d.P;
        C(3226, columna) = quedaDeclarante;
        C(3225, columna) = d.P - quedaDeclarante;
        if (s.P > cero) {
          C(3223, kT) = 3;
          C(3224, kT) = s.P;
          C(3226, kT) = quedaConyuge;
          C(3225, kT) = s.P - quedaConyuge;
          lineaConyuge = true;
        }
      }
    }

    const Currency libre = ley.eficienciaAcumulada - o.U - o.P;
    const bool todo = conjunta && o.P.EsCero();
    if (todo || libre > cero) {
      const Currency este = todo ? o.W : std::min(libre, o.W);
      C(3222, columna) = este;
      if (este <= anual) {
        v += este;
      } else {
        v += anual;
        C(3223, columna) = 2;
        const Currency lleva = este - anual;
        if (!conjunta) {
          C(3228, columna) = C(2898, columna) = lleva;
        } else {
          // The base carried forward is shared by each spouse's works.
          const Currency llevaDeclarante = o.W > cero ? R(lleva * (d.W / o.W)) : lleva;
          const Currency llevaConyuge = lleva - llevaDeclarante;
          C(3228, columna) = C(2898, columna) = llevaDeclarante;
          if (llevaDeclarante.EsCero() && C(3224, columna).EsCero()) C(3223, columna) = cero;
          if (llevaConyuge > cero) {
            C(3228, kT) = llevaConyuge;
            C(3223, kT) = 3;
            C(2898, columna) += llevaConyuge;
            lineaConyuge = true;
          }
        }
      }
    }
    C(2896, columna) = v;
    C(2897, columna) = R(v * ley.eficiencia);

    if (lineaConyuge) {
      C(3227, columna) += 1;
      if (SeGrabaHoja(e, columna, tributacion)) {
        C(1200, columna) = C(1201, columna) = kHojaEficiencia;
        C(1, kT) = kDesdeHoja;
        C(2, kT) = kHastaHoja;
        GrabarHojaAuxiliar(c, columna, codigo, QStringLiteral("N"));
      }
      e.Casillas.PonerACero(1, 2, kT);
      e.Casillas.PonerACero(kDesdeHoja, kHastaHoja, kT);
      C(1200, columna) = cero;
    }
  }
  C(2899, columna) += C(2897, columna);
}

void DeduccionDobleImposicion(Calculo& c, int columna) {
  EstadoCalculo& e = c.e;
  const auto C = [&](int b) -> Currency& { return e.Casillas(b, columna); };
  const Currency cero;
  const Currency cuotaIntegra = C(43) + C(48), cuotaLiquida = C(44) + C(46);
  if (!(cuotaIntegra > cero)) return;

  // Rents of the work and other general income: the rate of the state and regional general
  // quotas brought to the liquid quota, over the general liquidable base.
  const double tipoGeneral = TipoMedio(R((C(705) + C(706)) * (cuotaLiquida / cuotaIntegra)), C(32));
  const auto sumar = [&](Currency w, Currency impuesto, double tipo) { C(85) += std::min(R(w * tipo), impuesto); };

  for (const auto& [renta, impuesto] : {std::pair{2065, 2064}, std::pair{3031, 3033}}) {
    if (C(renta) > cero && C(impuesto) > cero && C(125) > cero && C(3) > cero && C(2068) > cero) {
      const Currency parte = R(C(renta) * (C(5) / C(3)));
      const Currency w = R(C(32) * (parte / C(2068)));
      sumar(w, C(impuesto), tipoGeneral);
    }
  }
  for (const auto& [renta, impuesto] : {std::pair{2850, 2064}, std::pair{3032, 3033}}) {
    if (C(renta) > cero && C(impuesto) > cero && C(125) > cero && C(2068) > cero) {
      if (C(renta) > C(2068)) C(renta) = C(2068);
      const Currency w = R(C(32) * (C(renta) / C(2068)));
      sumar(w, C(impuesto), tipoGeneral);
    }
  }

  // The general and savings parts of the savings-kind rows.
  const auto tipoAhorro = [&] { return TipoMedio(R((C(37) + C(36)) / cuotaIntegra * cuotaLiquida.ADouble()), C(38)); };
  const auto parteGeneral = [&](int renta, int total, int impuesto, double tipo) {
    Currency base = C(700);
    for (int b : {1808, 1820, 351, 424, 1806, 1744, 1828, 350, 1807}) base -= C(b);
    if (C(700) > cero) {
      Currency bruto = C(700);
      for (int b : {112, 120, 111, 106, 113, 114, 115, 439, 159})
        if (C(b) < cero) bruto -= C(b);
      base = R(C(renta) * (base / bruto));
    }
    if (base > C(renta)) base = R(base / C(total) * C(renta).ADouble());
    sumar(base, C(impuesto), tipo);
  };
  const auto parteAhorro = [&](int renta, int total, int impuesto, double tipo) {
    Currency base = C(31);
    for (int b : {1504, 1819, 352, 245, 1803, 1512, 1827, 349, 1804}) base -= C(b);
    sumar(R(base / C(total) * C(renta).ADouble()), C(impuesto), tipo);
  };

  if (C(38) > cero && C(2067) + C(2116) > cero && C(2069) + C(2114) > cero) {
    const double tipo = tipoAhorro();
    if (C(2116) > cero && C(2114) > cero) parteGeneral(2116, 2114, 2066, tipo);
    if (C(2069) > cero && C(2067) > cero) parteAhorro(2067, 2069, 2066, tipo);
  }
  if (C(38) > cero && C(3035) + C(3034) > cero) {
    const double tipo = tipoAhorro();
    if (C(2069) + C(2114) > cero) {
      if (C(3034) > cero && C(2114) > cero) parteGeneral(3034, 2114, 3036, tipo);
      if (C(2069) > cero && C(3035) > cero) parteAhorro(3035, 2069, 3036, tipo);
    }
  }
}

}  // namespace vex
