#include "calc/regional/madrid.h"

#include "calc/core/estado_calculo.h"
#include "calc/core/ley.h"
#include "calc/regional/comunidades.h"
#include "calc/regional/reglas.h"
#include "editions/casillas.h"
#include "editions/escalas.h"
#include "platform/base/importes.h"

namespace vex {

using namespace literales;

namespace {

const QString kSi = QStringLiteral("Sí");

// ---- Loading ----

// Children born or adopted in the year; twice the amount for a multiple birth.
void CargarNacimientos(CargaFila& k) {
  const Currency hijos = k.Importe(QStringLiteral("HijosMadrid"));
  if (!(hijos > Currency())) return;
  const LeyMadrid& ley = k.e.Ley().madrid;
  double importe = ley.nacimiento.ADouble();
  if (k.Es(QStringLiteral("PartoMultipleMadrid"), kSi)) {
    importe = ley.nacimientoMultiple.ADouble();
    k.C(casilla::HIJOS_PARTO_MULTIPLE_MADRID) = k.Parte(hijos);
  }
  k.C(casilla::HIJOS_NACIMIENTO_MADRID) = k.Parte(hijos);
  k.C(casilla::MARCA_NACIMIENTO_MADRID) = 2;
  k.C(casilla::DED_NACIMIENTO_MADRID) += RedondearImporte(importe * hijos * k.parte);
}

// Foster care of minors: an amount for one, another for two, and more for each one beyond.
void CargarAcogimientoMenores(CargaFila& k) {
  const Currency menores = k.Importe(QStringLiteral("AcogimientoMenoresMadrid"));
  if (!(menores > Currency())) return;
  const double n = menores.ADouble();
  const LeyMadrid& ley = k.e.Ley().madrid;
  const double dos = ley.acogimientoDosMenores.ADouble();
  const double importe = n >= 3 ? dos + ley.acogimientoMenorMas.ADouble() * (n - 2) : n >= 2 ? dos : ley.acogimientoMenor.ADouble();
  k.C(casilla::DED_ACOGIMIENTO_MENORES_MADRID) += RedondearImporte(importe * k.parte);
}

// Educational expenses: a deduction per row by kind of expense, capped, and the amounts of the
// row kept in the groups of the annex.
void CargarGastosEducativos(CargaFila& k) {
  const Currency gasto = k.Importe(QStringLiteral("GastosEducativosMadrid"));
  if (!(gasto > Currency())) return;
  const Currency g = k.Parte(gasto);
  const Currency tipo = k.Importe(QStringLiteral("TipoGastoEducativoMadrid"));
  const LeyMadrid& ley = k.e.Ley().madrid;
  double tasa = ley.escolaridad;
  int casilla = casilla::GASTOS_EDUCATIVOS_ESCOLARIDAD_MADRID;
  Currency tope = ley.escolaridadTope;
  if (tipo == Currency(3) || tipo == Currency(2)) {
    const bool dos = tipo == Currency(2);
    tasa = dos ? ley.idiomas : ley.vestuario;
    casilla = dos ? casilla::GASTOS_EDUCATIVOS_IDIOMAS_MADRID : casilla::GASTOS_EDUCATIVOS_VESTUARIO_MADRID;
    tope = ley.idiomasVestuarioTope;
    k.C(dos ? casilla::GASTOS_EDUCATIVOS_IDIOMAS_BASE_MADRID : casilla::GASTOS_EDUCATIVOS_VESTUARIO_BASE_MADRID) += g;
    k.C(casilla::MARCA_GASTOS_EDUCATIVOS_MADRID) = 2;
  } else {
    const int grupo =
        k.C(casilla::GASTOS_EDUCATIVOS_GRUPO_1_MADRID).EsCero()   ? casilla::GASTOS_EDUCATIVOS_GRUPO_1_MADRID
        : k.C(casilla::GASTOS_EDUCATIVOS_GRUPO_2_MADRID).EsCero() ? casilla::GASTOS_EDUCATIVOS_GRUPO_2_MADRID
                                                                  : casilla::GASTOS_EDUCATIVOS_GRUPO_3_MADRID;
    k.C(grupo) += g;
    if (tipo == Currency(4)) {
      tope = ley.escolaridadTopeMenor;
      k.C(grupo + 1) = 1;
    }
    k.C(grupo + 4) = k.tributacion == u'C' && k.e.HayConyuge ? 1 : 2;
  }
  Currency deduccion = RedondearImporte(g * tasa);
  if (deduccion > tope) deduccion = tope;
  k.C(casilla) += deduccion;
}

// ---- Computing ----

// The family test: the working base "no supere" its limits and, in an individual column, the two
// spouses' incomes together "no supere" theirs (art. 4.1).
bool PruebaFamiliar(const ColumnaAutonomica& k) {
  const LeyMadrid& ley = k.e.Ley().madrid;
  if (!Cumple(k, k.base, LimiteLegal{ley.baseIndividual, ley.baseConjunta})) return false;
  return !(k.Individual() && !ley.rentasConyuges.Cumple(k.DeLosConyuges(31)));
}

bool Pareja(const ColumnaAutonomica& k) { return k.e.EstadoCivilDeclarante.left(1) == u'P'; }

void Nacimientos(ColumnaAutonomica& k) {
  if (k.C(casilla::NACIMIENTOS_AUT) > Currency() && k.C(casilla::DED_NACIMIENTO_MADRID).EsCero()) {
    const LeyMadrid& ley = k.e.Ley().madrid;
    double importe = ley.nacimiento.ADouble();
    if (k.C(casilla::MARCA_PARTO_MULTIPLE) == Currency(1)) {
      importe = ley.nacimientoMultiple.ADouble();
      k.C(casilla::HIJOS_PARTO_MULTIPLE_MADRID) = k.C(casilla::NACIMIENTOS_AUT);
    }
    k.C(casilla::HIJOS_NACIMIENTO_MADRID) = k.C(casilla::NACIMIENTOS_AUT);
    k.C(casilla::MARCA_NACIMIENTO_MADRID) = Pareja(k) ? 1 : 2;
    k.C(casilla::DED_NACIMIENTO_MADRID) += RedondearImporte(k.C(casilla::NACIMIENTOS_AUT) * importe);
    if (!PruebaFamiliar(k)) k.C(casilla::DED_NACIMIENTO_MADRID) = Currency();
    if (k.C(casilla::DED_NACIMIENTO_MADRID).EsCero())
      Limpiar(k, {casilla::HIJOS_NACIMIENTO_MADRID, casilla::MARCA_NACIMIENTO_MADRID,
                  casilla::HIJOS_PARTO_MULTIPLE_MADRID});
  }
}

void Adopciones(ColumnaAutonomica& k) {
  if (k.C(casilla::HIJOS_ADOPTADOS) > Currency() && k.C(casilla::DED_NACIMIENTO_MADRID).EsCero()) {
    const LeyMadrid& ley = k.e.Ley().madrid;
    double importe = ley.nacimiento.ADouble();
    k.C(casilla::MARCA_HIJOS_ANTERIORES_MADRID) = 2;
    if (Pareja(k)) {
      importe = ley.adopcionPareja.ADouble();
      k.C(casilla::MARCA_HIJOS_ANTERIORES_MADRID) = 1;
    }
    k.C(casilla::HIJOS_ANTERIORES_MADRID) = k.C(casilla::HIJOS_ADOPTADOS);
    k.C(casilla::DED_NACIMIENTO_MADRID) += RedondearImporte(k.C(casilla::HIJOS_ADOPTADOS) * importe);
  }
}

void ComprobarNacimientos(ColumnaAutonomica& k) {
  if (!PruebaFamiliar(k)) k.C(casilla::DED_NACIMIENTO_MADRID) = Currency();
  if (k.tributacion == u'I' && k.C(casilla::DED_NACIMIENTO_MADRID).EsCero())
    Limpiar(k,
            {casilla::HIJOS_NACIMIENTO_MADRID, casilla::MARCA_NACIMIENTO_MADRID, casilla::HIJOS_PARTO_MULTIPLE_MADRID,
             casilla::HIJOS_ANTERIORES_MADRID, casilla::MARCA_HIJOS_ANTERIORES_MADRID});
}

// Rent above a fifth of the bases: 30 % of at most 3333.34. The joint column shows the rent of
// both individual columns.
void Alquiler(ColumnaAutonomica& k) {
  const LeyMadrid& ley = k.e.Ley().madrid;
  const Currency quinto = RedondearImporte(k.Suma({casilla::BI_GENERAL, casilla::BI_AHORRO}) * ley.alquilerParteBase);
  if (quinto < k.C(casilla::DED_ALQUILER_MADRID)) {
    const Currency pagado = k.Conjunta() ? k.e.Casillas(casilla::DED_ALQUILER_MADRID, k.columna + 1) +
                                               k.e.Casillas(casilla::DED_ALQUILER_MADRID, k.columna + 2)
                                         : k.C(casilla::DED_ALQUILER_MADRID);
    k.C(casilla::DED_ALQUILER_MADRID) = k.DeduccionAlquiler(k.C(casilla::DED_ALQUILER_MADRID), ley.alquilerUmbral,
                                                            ley.alquilerTope, ley.alquilerTipo, pagado);
  } else {
    k.C(casilla::DED_ALQUILER_MADRID) = Currency();
  }
}

void SinAlquiler(ColumnaAutonomica& k) {
  if (k.C(casilla::DED_ALQUILER_MADRID).EsCero()) LimpiarCasillasComunes(k.e, k.columna);
}

// The family's income: the joint column's own, else both spouses' as their columns left it.
Currency RentaFamiliar(const ColumnaAutonomica& k) {
  return k.Persona().isEmpty() ? k.C(casilla::DA_BASES) : k.DeLosConyuges(0);
}

void GastosEducativos(ColumnaAutonomica& k) {
  if (k.C(casilla::GASTOS_EDUCATIVOS_ESCOLARIDAD_MADRID) > Currency() ||
      k.C(casilla::GASTOS_EDUCATIVOS_IDIOMAS_MADRID) > Currency() ||
      k.C(casilla::GASTOS_EDUCATIVOS_VESTUARIO_MADRID) > Currency()) {
    Currency miembros = k.C(casilla::DESCENDIENTES_CON_MINIMO) + 1;
    if (k.e.HayConyuge) miembros += 1;
    k.C(casilla::DESCENDIENTES_EDUCATIVOS_MADRID) = k.C(casilla::DESCENDIENTES_MENORES_DISCAPACITADOS);
    if (!k.e.Ley().madrid.rentaPorMiembro.Por(miembros).Cumple(RentaFamiliar(k)))
      Limpiar(k, {casilla::GASTOS_EDUCATIVOS_ESCOLARIDAD_MADRID, casilla::GASTOS_EDUCATIVOS_IDIOMAS_MADRID,
                  casilla::GASTOS_EDUCATIVOS_VESTUARIO_MADRID});
    k.C(casilla::DED_GASTOS_EDUCATIVOS_MADRID) =
        k.Suma({casilla::GASTOS_EDUCATIVOS_ESCOLARIDAD_MADRID, casilla::GASTOS_EDUCATIVOS_IDIOMAS_MADRID,
                casilla::GASTOS_EDUCATIVOS_VESTUARIO_MADRID});
  }
}

// Care of children under 3. What was paid is no deduction without a child of the age.
void CuidadoHijos(ColumnaAutonomica& k) {
  if (!(k.C(casilla::DED_CUIDADO_HIJOS_MADRID) > Currency())) return;
  if (!(k.C(casilla::DESCENDIENTES_MENORES_4_NACIMIENTO) > Currency())) {
    k.C(casilla::DED_CUIDADO_HIJOS_MADRID) = Currency();
    return;
  }
  const LeyMadrid& ley = k.e.Ley().madrid;
  k.C(casilla::DESCENDIENTES_CUIDADO_MADRID) =
      k.C(casilla::DESCENDIENTES_MENORES_DISCAPACITADOS) + (k.Persona().isEmpty() ? 0 : 1);
  if (!ley.rentaPorMiembro.Por(k.C(casilla::DESCENDIENTES_CUIDADO_MADRID)).Cumple(RentaFamiliar(k)))
    k.C(casilla::DED_CUIDADO_HIJOS_MADRID) = Currency();
  double tasa = ley.cuidadoHijos;
  Currency tope = ley.cuidadoHijosTope;
  k.C(casilla::MARCA_CUIDADO_HIJOS_MADRID) = 2;
  if (k.e.GradoFamiliaNumerosa > 0) {
    tasa = ley.cuidadoHijosNumerosa;
    tope = ley.cuidadoHijosTopeNumerosa;
    k.C(casilla::MARCA_CUIDADO_HIJOS_MADRID) = 1;
  }
  k.Tasa(casilla::DED_CUIDADO_HIJOS_MADRID, tasa);
  k.Tope(casilla::DED_CUIDADO_HIJOS_MADRID, tope);
}

// Two or more descendants with low income: a share of the regional quota that the other
// deductions leave.
void DosDescendientes(ColumnaAutonomica& k) {
  const LeyMadrid& ley = k.e.Ley().madrid;
  if (k.C(casilla::DESCENDIENTES_COMPUTADOS) > Currency(1) && ley.dosDescendientesRenta.Cumple(k.DeLosConyuges(0)) &&
      k.C(casilla::MARCA_INGRESOS_REDUCIDOS_MADRID).EsCero()) {
    const Currency resto = k.CuotaRestante(
        {casilla::DED_VIVIENDA_AUTONOMICA, casilla::RES_DED_BIC_AUT, casilla::RES_DED_DONATIVOS_AUT,
         casilla::RES_DED_INV_EMPRESARIAL_AUT, casilla::RES_DED_RIC_AUT, casilla::RES_DED_RIC_AUT_2,
         casilla::RES_DED_CEUTA_AUT, casilla::RES_DED_ALQUILER_AUT, casilla::DED_NACIMIENTO_MADRID,
         casilla::DED_ADOPCION_INTERNACIONAL_MADRID, casilla::DED_ACOGIMIENTO_MENORES_MADRID,
         casilla::DED_ACOGIMIENTO_MAYORES_MADRID, casilla::DED_ALQUILER_MADRID, casilla::DED_GASTOS_EDUCATIVOS_MADRID,
         casilla::DED_NUEVAS_ENTIDADES_MADRID, casilla::DED_AUTOEMPLEO_MADRID, casilla::DED_MAB_MADRID});
    k.C(casilla::DED_DOS_DESCENDIENTES_MADRID) = RedondearImporte(resto * ley.dosDescendientes);
    k.C(casilla::MARCA_INGRESOS_REDUCIDOS_MADRID) = 1;
  } else {
    k.C(casilla::MARCA_INGRESOS_REDUCIDOS_MADRID) = Currency();
  }
}

void Donativos(ColumnaAutonomica& k) {
  if (!(k.C(casilla::DED_DONATIVOS_CLUBES_MADRID) > Currency())) return;
  const LeyMadrid& ley = k.e.Ley().madrid;
  Currency limite = RedondearImporte(k.C(casilla::BASES_SOMETIDAS) * ley.donativosLimite);
  if (limite < Currency()) limite = Currency();
  k.C(casilla::BASE_DONATIVOS_CLUBES_MADRID) = k.C(casilla::DED_DONATIVOS_CLUBES_MADRID);
  k.Tope(casilla::DED_DONATIVOS_CLUBES_MADRID, limite);
  k.Tasa(casilla::DED_DONATIVOS_CLUBES_MADRID, ley.donativos);
}

ReglasCarga ConstruirCarga(const Ley& l) {
  using namespace regla;
  const LeyMadrid& ley = l.madrid;
  return {
      Propia(CargarNacimientos),
      FijarParte(QStringLiteral("HijosEjerAnterioresMadrid"), casilla::HIJOS_ANTERIORES_MADRID),
      Fijar(QStringLiteral("HijosEjerAnterioresMadrid"), casilla::MARCA_HIJOS_ANTERIORES_MADRID, 2),
      SumarParte(QStringLiteral("HijosEjerAnterioresMadrid"), casilla::DED_NACIMIENTO_MADRID, ley.nacimiento.ADouble()),
      MarcaSi(QStringLiteral("PartoMultipleMadrid"), kSi, casilla::MARCA_PARTO_MULTIPLE, 1),
      SumarParte(QStringLiteral("AcogimientoMadrid"), casilla::DED_ACOGIMIENTO_MAYORES_MADRID,
                 ley.acogimientoMayores.ADouble()),
      SumarParte(QStringLiteral("AcogimientoMadrid"), casilla::ACOGIMIENTO_MENORES_MADRID),
      Fijar(QStringLiteral("AcogimientoMadrid"), casilla::MARCA_ACOGIMIENTO_MENORES_MADRID, 1),
      Propia(CargarAcogimientoMenores),
      Propia(CargarGastosEducativos),
      SumarParte(QStringLiteral("AdopcionInternacionalMadrid"), casilla::DED_ADOPCION_INTERNACIONAL_MADRID,
                 ley.adopcionInternacional.ADouble()),
      SumarParte(QStringLiteral("AdopcionInternacionalMadrid"), casilla::ADOPCION_INTERNACIONAL_MADRID),
      Fijar(QStringLiteral("AdopcionInternacionalMadrid"), casilla::MARCA_ADOPCION_INTERNACIONAL_MADRID, 2),
      regla::Alquiler(QStringLiteral("AlquilerViviendaMadrid"), casilla::DED_ALQUILER_MADRID, ley.alquilerEdad,
                      QStringLiteral("ParoAlquilerMadrid"), ley.alquilerEdadDesempleado,
                      casilla::MARCA_ALQUILER_MADRID),
      Entidad(QStringLiteral("AccionesNuevasMadrid"), casilla::DED_NUEVAS_ENTIDADES_MADRID, kEntidadesA),
      Entidad(QStringLiteral("AccionesCotizanMadrid"), casilla::DED_MAB_MADRID, kEntidadesB),
      JovenTitular(QStringLiteral("AutoEmpleoMadrid"), ley.autoempleoEdad, casilla::DED_AUTOEMPLEO_MADRID,
                   ley.autoempleo),
      MarcaSi(QStringLiteral("IngresosReducidosMadrid"), QStringLiteral("No"), casilla::MARCA_INGRESOS_REDUCIDOS_MADRID,
              1),
      SumarParte(QStringLiteral("DonativosClubsMadrid"), casilla::DED_DONATIVOS_CLUBES_MADRID),
      SumarParte(QStringLiteral("CuidadoHijosMenoresMadrid"), casilla::DED_CUIDADO_HIJOS_MADRID),
      SumarParte(QStringLiteral("CuidadoHijosMenoresMadrid"), casilla::CUIDADO_HIJOS_MENORES_MADRID),
  };
}

PasosAutonomicos ConstruirDeducciones(const Ley& l) {
  using namespace paso;
  const LeyMadrid& ley = l.madrid;
  return {
      Propio(Nacimientos),
      Propio(Adopciones),
      Propio(ComprobarNacimientos),
      Propio(Alquiler),
      // The foster-care and rent deductions: the bases "no supere" their limits (arts. 6, 7 and 8).
      Propio([](ColumnaAutonomica& k) {
        const LeyMadrid& f = k.e.Ley().madrid;
        const LimiteLegal limite{f.baseAcogimientoIndividual, f.baseAcogimientoConjunta};
        if (!Cumple(k, k.Suma({casilla::BI_GENERAL, casilla::BI_AHORRO}), limite))
          Limpiar(k, {casilla::DED_ACOGIMIENTO_MAYORES_MADRID, casilla::DED_ACOGIMIENTO_MENORES_MADRID,
                      casilla::DED_ALQUILER_MADRID});
      }),
      Propio(SinAlquiler),
      Propio(GastosEducativos),
      Propio(CuidadoHijos),
      Tasa(casilla::DED_MAB_MADRID, ley.accionesCotizan),
      Tope(casilla::DED_MAB_MADRID, ley.accionesCotizanTope),
      Copiar(casilla::DED_MAB_MADRID, casilla::ACCIONES_MAB_DETALLE),
      LimpiarSiPositivo(casilla::DED_MAB_MADRID,
                        {casilla::DED_NUEVAS_ENTIDADES_MADRID, casilla::ENTIDADES_A_CONTADOR_1,
                         casilla::ENTIDADES_A_IMPORTE_1, casilla::ENTIDADES_A_CONTADOR_2,
                         casilla::ENTIDADES_A_IMPORTE_2, casilla::ENTIDADES_A_TOTAL, casilla::ACCIONES_DETALLE}),
      Tasa(casilla::DED_NUEVAS_ENTIDADES_MADRID, ley.accionesNuevas),
      Tope(casilla::DED_NUEVAS_ENTIDADES_MADRID, ley.accionesNuevasTope),
      Copiar(casilla::DED_NUEVAS_ENTIDADES_MADRID, casilla::ACCIONES_DETALLE),
      LimpiarSiCero(casilla::ACCIONES_DETALLE,
                    {casilla::ENTIDADES_A_CONTADOR_1, casilla::ENTIDADES_A_IMPORTE_1, casilla::ENTIDADES_A_CONTADOR_2,
                     casilla::ENTIDADES_A_IMPORTE_2, casilla::ENTIDADES_A_TOTAL}),
      Propio(DosDescendientes),
      Propio(Donativos),
  };
}

}  // namespace

const BloquesAutonomicos& BloquesMadrid() { return BloquesDe<ConstruirCarga, nullptr, ConstruirDeducciones>(); }

}  // namespace vex
