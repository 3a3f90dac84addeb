// The taxable bases of a column, the base reductions in their order (what the general base
// cannot take of the joint-taxation reduction and of the compensatory pensions passes to the
// savings base), the liquidable bases and the allocation of the state and the regional minimum.
#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/etapas_liquidacion.h"
#include "calc/core/liquidacion.h"

namespace vex {

namespace {

using namespace etapas;

// The minimum goes to the general base (with the exempt income that counts for the rate) as far
// as it reaches; the rest to the savings base up to its size, and what is left over is lost.
void AsignarMinimo(const Columna& k, int minimo, int general, int ahorro) {
  if (k[minimo] < k[32] + k[189]) {
    k[general] = k[minimo];
    return;
  }
  k[general] = Max(k[32], Currency());
  const Currency resto = k[minimo] - k[general];
  if (k[38] > Currency()) k[ahorro] = Min(resto, k[38]);
}

void Bases(Calculo& c, PasadaLiquidacion& p, int i, Sentencias& s) {
  const Columna k{c.e.Casillas, i};
  const Currency cero;
  s([&] {
    k[129] = Max(k[1087] - k[258], cero);
    k[185] = k[26] - k[797] + k[65] - k[25] - k[258];
    k[27] = k[185];
    k[246] = k[186];
    k[190] = k[27] + k[246];
  });
  // The joint-taxation reduction over both bases, kept for the comparison of the spouses.
  s([&] {
    k[681] = k[62];
    k[695] = k[246];
    k[132] = k[27];
    if (k[62] < k[132]) {
      k[132] -= k[62];
    } else {
      const Currency resto = k[62] - k[132];
      // A negative general base of an individual column lowers the savings base, below 0 too.
      k[695] = k[62] < k[695] ? k[695] - resto : cero;
      k[132] = 0;
    }
  });
  s([&] {
    if (c.pasos.CalcularReduccionPensiones) c.pasos.CalcularReduccionPensiones(c, i, p.tributacion, p.codigo);
  });
  s([&] {
    k[125] = k[27];
    if (k[125] >= k[681]) {
      k[125] -= k[681];
    } else {
      if (k[125] < cero) {
        k[688] = k[681];
        k[681] = 0;
      } else {
        k[688] = k[681] - k[125];
        k[681] = k[125];
      }
      k[125] = 0;
    }
    const auto reducir = [&](int b) {
      if (k[125] >= k[b]) {
        k[125] -= k[b];
      } else {
        k[b] = k[125];
        k[125] = 0;
      }
    };
    for (int b : {28, 195, 42, 694}) reducir(b);
    if (k[125] >= k[685]) {
      k[29] = k[685];
      k[125] -= k[29];
    } else {
      k[692] = k[685] - k[125];
      k[29] = k[125];
      k[125] = 0;
    }
    reducir(686);
    // Negative only when the general base itself is.
    k[125] = k[27] - k[681] - k[28] - k[195] - k[42] - k[694] - k[29] - k[686];
  });
  if (k[125] < cero) {
    s([&] {
      k[200] = -k[125];
      k[32] = k[125];
    });
    s([&] {
      if (c.pasos.CompensarBases) c.pasos.CompensarBases(c, i, p.tributacion, p.codigo);
    });
  } else {
    s([&] {
      if (c.pasos.CompensarBases) c.pasos.CompensarBases(c, i, p.tributacion, p.codigo);
    });
    s([&] { k[32] = k[125] - k[511]; });
  }
  s([&] {
    k[38] = k[246];
    if (k[38] >= k[688]) {
      k[38] -= k[688];
    } else {
      k[688] = Max(k[38], cero);
      k[38] = 0;
    }
    if (k[38] >= k[692]) {
      k[38] -= k[692];
    } else {
      k[692] = k[38];
      k[38] = 0;
    }
  });
  s([&] {
    k[1726] = k[1722] + k[1723] + k[1724] + k[1725];
    k[64] = k[61] + k[60] + k[63] + k[21];
    AsignarMinimo(k, 64, 20, 18);
    AsignarMinimo(k, 1726, 1727, 1728);
    k[167] = k[125] + k[38];
  });
}

}  // namespace

void BasesLiquidacion(Calculo& c, PasadaLiquidacion& p, int columna) {
  etapas::Etapa(c, p, [&](Sentencias& s) { Bases(c, p, columna, s); });
}

}  // namespace vex
