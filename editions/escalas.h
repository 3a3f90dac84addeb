#pragma once
// The tax scales of a fiscal year as its law prints them: brackets from the highest lower limit
// down to the bracket that starts at 0, each with the cumulative quota at its limit and its
// marginal rate. The quotas are the printed ones (sums of rounded amounts), so a quota may be a
// cent away from the exact product of the bracket below. The figures are rows of the edition's
// parameter file, which the law reader resolves (`Ley::escalas`, calc/core/ley.h); the
// calculation copies them into its working tables once per declaration column.
//
// A bracket holds a base that stands to its limit as `desde` says: from the limit itself (">=")
// where the law prints the scale as a table ("base liquidable hasta ... cuota íntegra"), only
// above it (">") where the law states the bracket's quota apart ("cuando la base liquidable sea
// superior a ... la cuota íntegra será de ..."); a base on the limit then takes the bracket below.
#include <cstdint>
#include <vector>

#include "editions/comparacion.h"
#include "platform/base/currency.h"

namespace vex {

// An income-tax bracket; the rate is in per cent.
struct TramoRenta {
  Currency limite, cuota, tipo;
  Comparacion desde = Comparacion::MayorOIgual;
};
// A wealth-tax bracket, in double precision as the wealth-tax quota works; the rate is a
// fraction (0.002 is 0.2 per cent).
struct TramoPatrimonio {
  double limite, cuota, tipo;
  Comparacion desde = Comparacion::MayorOIgual;
};

// A community's own income-tax scale. Valencia has a second scale for a tax period that ended
// early in the year; the other communities leave it empty (one scale serves either way).
struct EscalaComunidad {
  int comunidad;
  std::vector<TramoRenta> tramos;
  std::vector<TramoRenta> tramosPeriodoCorto = {};
};

struct PatrimonioComunidad {
  int comunidad;
  std::vector<TramoPatrimonio> tramos;
};

struct EscalasEjercicio {
  std::vector<TramoRenta> estatal;
  // The regional scale of every community without one of its own.
  std::vector<TramoRenta> autonomicaGeneral;
  std::vector<TramoPatrimonio> patrimonioEstatal;
  std::vector<EscalaComunidad> autonomicas;
  std::vector<PatrimonioComunidad> patrimonios;
};

namespace literales {

// An exact amount written as a plain decimal literal: 62950.75_eur (at most four decimals).
consteval Currency operator""_eur(const char* texto) {
  std::int64_t unidades = 0, fraccion = 0;
  int decimales = -1;
  for (const char* p = texto; *p; ++p) {
    if (*p == '\'') continue;
    if (*p == '.') {
      if (decimales >= 0) throw "two decimal points";
      decimales = 0;
      continue;
    }
    if (*p < '0' || *p > '9') throw "not a plain decimal";
    if (decimales < 0) {
      unidades = unidades * 10 + (*p - '0');
    } else {
      if (++decimales > 4) throw "more than four decimals";
      fraccion = fraccion * 10 + (*p - '0');
    }
  }
  for (int d = decimales < 0 ? 0 : decimales; d < 4; ++d) fraccion *= 10;
  return Currency::DesdeDiezmilesimas(unidades * Currency::kEscala + fraccion);
}

}  // namespace literales
}  // namespace vex
