// The taxable bases of a column, the base reductions in their order (what the general base
// cannot take of the joint-taxation reduction and of the compensatory pensions passes to the
// savings base), the liquidable bases and the allocation of the state and the regional minimum.
#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/etapas_liquidacion.h"
#include "calc/core/liquidacion.h"
#include "editions/casillas.h"

namespace vex {

namespace {

using namespace etapas;

// The minimum goes to the general base (with the exempt income that counts for the rate) as far
// as it reaches; the rest to the savings base up to its size, and what is left over is lost.
void AsignarMinimo(const Columna& k, int minimo, int general, int ahorro) {
  // A minimum below the general base plus exempt income goes whole to the general box, and the
  // savings box keeps what it held before. With a minimum of 5,550, a base of 20,000 and 1,000
  // exempt, the general box gets 5,550.
  if (k[minimo] < k[casilla::RES_BL_GENERAL] + k[casilla::RES_RENTAS_EXENTAS]) {
    k[general] = k[minimo];
    return;
  }
  // A negative general base takes nothing, so the floor at zero sends the whole minimum on to the
  // rest. With a minimum of 5,550, a base of 3,000, no exempt income and a savings base of 2,000,
  // the general box gets 3,000, the savings box 2,000, and 550 is lost.
  k[general] = Max(k[casilla::RES_BL_GENERAL], Currency());
  const Currency resto = k[minimo] - k[general];
  // Without a positive savings base the box is not written at all.
  if (k[casilla::BL_AHORRO] > Currency()) k[ahorro] = Min(resto, k[casilla::BL_AHORRO]);
}

// The steps depend on their order: the trial reduction reads the copied bases, the final
// reductions leave remainders for the savings base, and the minimum needs both liquidable bases
// finished. A reduction box first holds what is claimed and ends up holding what was really
// applied.
void Bases(Calculo& c, PasadaLiquidacion& p, int i, Sentencias& s) {
  const Columna k{c.e.Casillas, i};
  const Currency cero;
  s([&] {
    // A general loss of 1,000 with 400 already offset leaves 600 pending.
    k[casilla::GP_NEGATIVO_GENERAL_PENDIENTE] =
        Max(k[casilla::SALDO_GP_GENERAL_NEGATIVO] - k[casilla::RES_GP_COMPENSADO], cero);
    // There is no floor here. The general base may come out negative, and the later branches rely
    // on seeing that sign.
    k[casilla::BI_GENERAL] = k[casilla::RES_GP_SALDO] - k[casilla::RES_GP_PENDIENTE_GANANCIAS] +
                             k[casilla::RES_SALDO_RENDIMIENTOS] - k[casilla::RES_GP_PENDIENTE_RENDIMIENTOS] -
                             k[casilla::RES_GP_COMPENSADO];
    k[casilla::BI_GENERAL_REDUCCIONES] = k[casilla::BI_GENERAL];
    k[casilla::BI_AHORRO_COPIA] = k[casilla::BI_AHORRO];
    k[casilla::DA_BASES] = k[casilla::BI_GENERAL_REDUCCIONES] + k[casilla::BI_AHORRO_COPIA];
  });
  // The joint-taxation reduction over both bases, kept for the comparison of the spouses.
  s([&] {
    // This step works on separate boxes, so the real bases stay untouched for the final reductions
    // further down.
    k[casilla::RES_RED_CONJUNTA] = k[casilla::RED_TRIBUTACION_CONJUNTA];
    k[casilla::BL_AHORRO_INDIVIDUAL] = k[casilla::BI_AHORRO_COPIA];
    k[casilla::BI_GENERAL_DISPONIBLE_REDUCCIONES] = k[casilla::BI_GENERAL_REDUCCIONES];
    // A reduction of 3,400 against 10,000 leaves 6,600 available. Against 2,400 it leaves nothing
    // available and 1,000 over.
    if (k[casilla::RED_TRIBUTACION_CONJUNTA] < k[casilla::BI_GENERAL_DISPONIBLE_REDUCCIONES]) {
      k[casilla::BI_GENERAL_DISPONIBLE_REDUCCIONES] -= k[casilla::RED_TRIBUTACION_CONJUNTA];
    } else {
      const Currency resto = k[casilla::RED_TRIBUTACION_CONJUNTA] - k[casilla::BI_GENERAL_DISPONIBLE_REDUCCIONES];
      // A negative general base of an individual column lowers the savings base, below 0 too.
      k[casilla::BL_AHORRO_INDIVIDUAL] = k[casilla::RED_TRIBUTACION_CONJUNTA] < k[casilla::BL_AHORRO_INDIVIDUAL]
                                             ? k[casilla::BL_AHORRO_INDIVIDUAL] - resto
                                             : cero;
      k[casilla::BI_GENERAL_DISPONIBLE_REDUCCIONES] = 0;
    }
  });
  s([&] {
    if (c.pasos.CalcularReduccionPensiones) c.pasos.CalcularReduccionPensiones(c, i, p.tributacion, p.codigo);
  });
  s([&] {
    // From here BL_GENERAL is a running remainder, and each reduction can take only what the ones
    // before it have left.
    k[casilla::BL_GENERAL] = k[casilla::BI_GENERAL_REDUCCIONES];
    if (k[casilla::BL_GENERAL] >= k[casilla::RES_RED_CONJUNTA]) {
      k[casilla::BL_GENERAL] -= k[casilla::RES_RED_CONJUNTA];
    } else {
      // A negative base can absorb nothing, so the whole reduction passes to the savings base.
      // Without this case a base of -500 would turn a reduction of 3,400 into a remainder of
      // 3,900.
      if (k[casilla::BL_GENERAL] < cero) {
        k[casilla::RES_REMANENTE_CONJUNTA] = k[casilla::RES_RED_CONJUNTA];
        k[casilla::RES_RED_CONJUNTA] = 0;
      } else {
        k[casilla::RES_REMANENTE_CONJUNTA] = k[casilla::RES_RED_CONJUNTA] - k[casilla::BL_GENERAL];
        k[casilla::RES_RED_CONJUNTA] = k[casilla::BL_GENERAL];
      }
      k[casilla::BL_GENERAL] = 0;
    }
    // Trims a reduction box to what is left of the base. The excess is dropped from the box and,
    // unlike the joint and the pension remainders, is not carried to the savings base.
    const auto reducir = [&](int b) {
      if (k[casilla::BL_GENERAL] >= k[b]) {
        k[casilla::BL_GENERAL] -= k[b];
      } else {
        k[b] = k[casilla::BL_GENERAL];
        k[casilla::BL_GENERAL] = 0;
      }
    };
    for (int b : {casilla::RES_RED_PREVISION, casilla::RES_RED_PREVISION_CONYUGE, casilla::RES_RED_DISCAPACITADOS,
                  casilla::RES_RED_PATRIMONIO_PROTEGIDO})
      reducir(b);
    // The claimed box stays as it is and the applied part goes to another one. With 1,000 of base
    // left and 1,500 claimed, 1,000 is applied and 500 waits for the savings base.
    if (k[casilla::BL_GENERAL] >= k[casilla::RED_PENSIONES_COMPENSATORIAS_CONYUGE]) {
      k[casilla::RES_RED_PENSIONES_COMPENSATORIAS] = k[casilla::RED_PENSIONES_COMPENSATORIAS_CONYUGE];
      k[casilla::BL_GENERAL] -= k[casilla::RES_RED_PENSIONES_COMPENSATORIAS];
    } else {
      k[casilla::RES_REMANENTE_ANUALIDADES] = k[casilla::RED_PENSIONES_COMPENSATORIAS_CONYUGE] - k[casilla::BL_GENERAL];
      k[casilla::RES_RED_PENSIONES_COMPENSATORIAS] = k[casilla::BL_GENERAL];
      k[casilla::BL_GENERAL] = 0;
    }
    reducir(casilla::RES_RED_DEPORTISTAS);
    // Negative only when the general base itself is.
    k[casilla::BL_GENERAL] = k[casilla::BI_GENERAL_REDUCCIONES] - k[casilla::RES_RED_CONJUNTA] -
                             k[casilla::RES_RED_PREVISION] - k[casilla::RES_RED_PREVISION_CONYUGE] -
                             k[casilla::RES_RED_DISCAPACITADOS] - k[casilla::RES_RED_PATRIMONIO_PROTEGIDO] -
                             k[casilla::RES_RED_PENSIONES_COMPENSATORIAS] - k[casilla::RES_RED_DEPORTISTAS];
  });
  // In the negative branch RES_BL_GENERAL is set before CompensarBases is called. In the other it
  // is set afterwards, because it subtracts RES_BLG_PENDIENTE.
  if (k[casilla::BL_GENERAL] < cero) {
    s([&] {
      k[casilla::BI_GENERAL_NEGATIVA] = -k[casilla::BL_GENERAL];
      k[casilla::RES_BL_GENERAL] = k[casilla::BL_GENERAL];
    });
    s([&] {
      if (c.pasos.CompensarBases) c.pasos.CompensarBases(c, i, p.tributacion, p.codigo);
    });
  } else {
    s([&] {
      if (c.pasos.CompensarBases) c.pasos.CompensarBases(c, i, p.tributacion, p.codigo);
    });
    s([&] { k[casilla::RES_BL_GENERAL] = k[casilla::BL_GENERAL] - k[casilla::RES_BLG_PENDIENTE]; });
  }
  s([&] {
    k[casilla::BL_AHORRO] = k[casilla::BI_AHORRO_COPIA];
    // The joint remainder takes from the savings base before the pension remainder does. A
    // remainder of 500 against a savings base of 300 is cut to 300 and leaves the base at 0.
    if (k[casilla::BL_AHORRO] >= k[casilla::RES_REMANENTE_CONJUNTA]) {
      k[casilla::BL_AHORRO] -= k[casilla::RES_REMANENTE_CONJUNTA];
    } else {
      k[casilla::RES_REMANENTE_CONJUNTA] = Max(k[casilla::BL_AHORRO], cero);
      k[casilla::BL_AHORRO] = 0;
    }
    if (k[casilla::BL_AHORRO] >= k[casilla::RES_REMANENTE_ANUALIDADES]) {
      k[casilla::BL_AHORRO] -= k[casilla::RES_REMANENTE_ANUALIDADES];
    } else {
      k[casilla::RES_REMANENTE_ANUALIDADES] = k[casilla::BL_AHORRO];
      k[casilla::BL_AHORRO] = 0;
    }
  });
  s([&] {
    k[casilla::RES_MIN_TOTAL_AUT] = k[casilla::RES_MIN_CONTRIBUYENTE_AUT] + k[casilla::RES_MIN_DESCENDIENTES_AUT] +
                                    k[casilla::RES_MIN_ASCENDIENTES_AUT] + k[casilla::RES_MIN_DISCAPACIDAD_AUT];
    k[casilla::RES_MIN_TOTAL] = k[casilla::RES_MIN_CONTRIBUYENTE] + k[casilla::RES_MIN_DESCENDIENTES] +
                                k[casilla::RES_MIN_ASCENDIENTES] + k[casilla::RES_MIN_DISCAPACIDAD];
    AsignarMinimo(k, casilla::RES_MIN_TOTAL, casilla::MINIMO_EN_BASE_GENERAL, casilla::RES_RESTO_MINIMO);
    AsignarMinimo(k, casilla::RES_MIN_TOTAL_AUT, casilla::MINIMO_AUTONOMICO_EN_BASE_GENERAL,
                  casilla::MINIMO_AUTONOMICO_AHORRO);
    // The deductions stage takes its percentage limits on donations and historic heritage from
    // this sum. It uses BL_GENERAL, before RES_BLG_PENDIENTE is subtracted, and a negative general
    // base lowers it.
    k[casilla::BASES_SOMETIDAS] = k[casilla::BL_GENERAL] + k[casilla::BL_AHORRO];
  });
}

}  // namespace

void BasesLiquidacion(Calculo& c, PasadaLiquidacion& p, int columna) {
  etapas::Etapa(c, p, [&](Sentencias& s) { Bases(c, p, columna, s); });
}

}  // namespace vex
