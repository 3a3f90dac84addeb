#include "calc/regional/extremadura.h"

#include <algorithm>

#include "calc/core/estado_calculo.h"
#include "calc/regional/comunidades.h"
#include "calc/regional/reglas.h"
#include "editions/casillas.h"
#include "editions/parametros.h"
#include "platform/base/importes.h"

namespace vex {

using namespace literales;

LeyExtremadura LeyExtremadura::Resolver(const TablaParametros& t) {
  LeyExtremadura l;
  l.edadJoven = t.Entero("c10.joven.edad");
  l.viviendaBase = t.Importe("c10.vivienda_jovenes.base_maxima");
  l.vivienda = t.Tasa("c10.vivienda_jovenes.tipo");
  l.viviendaRuralJoven = t.Tasa("c10.vivienda_jovenes.tipo.rural");
  l.trabajo = t.Importe("c10.trabajo.importe");
  l.trabajoMaximo = LimiteUnico(t, "c10.trabajo.maximo");
  l.trabajoOtras = LimiteUnico(t, "c10.trabajo.otras_rentas");
  l.familiar = t.Importe("c10.familiares_discapacidad");
  l.acogimientoDias = t.Entero("c10.acogimiento.dias");
  l.acogimientoDiasLargo = t.Entero("c10.acogimiento.dias_largo");
  l.acogimiento = t.Importe("c10.acogimiento.importe");
  l.acogimientoLargo = t.Importe("c10.acogimiento.importe_largo");
  l.partoMultiple = t.Importe("c10.parto_multiple");
  l.renta = LimiteDe(t, QStringLiteral("c10.renta"));
  l.rentaAlta = LimiteDe(t, QStringLiteral("c10.renta_alta"));
  l.guarderia = t.Tasa("c10.guarderia.tipo");
  l.guarderiaTope = t.Importe("c10.guarderia.maximo");
  l.municipio = t.Tasa("c10.municipio_pequeno.tipo");
  l.interesesBase = t.Importe("c10.intereses_jovenes.maximo");
  l.intereses = t.Tasa("c10.intereses_jovenes.tipo");
  l.viudedad = t.Importe("c10.viudedad");
  l.viudedadHijos = t.Importe("c10.viudedad.hijos");
  l.alquilerTope = t.Importe("c10.alquiler.maximo");
  l.alquiler = t.Tasa("c10.alquiler.tipo");
  l.alquilerRuralBase = t.Importe("c10.alquiler.rural.base_maxima");
  l.alquilerRural = t.Tasa("c10.alquiler.rural.tipo");
  l.patrimonio = t.Importe("c10.patrimonio.minimo_exento");
  l.patrimonioDiscapacidad = t.Importe("c10.patrimonio.minimo_exento.discapacidad");
  l.gradoMedio = t.Entero("c10.patrimonio.grado_medio");
  l.patrimonioMedia = t.Importe("c10.patrimonio.minimo_exento.discapacidad_media");
  l.patrimonioGrave = t.Importe("c10.patrimonio.minimo_exento.discapacidad_grave");
  l.participaciones = t.Tasa("c10.participaciones.tipo");
  l.participacionesTope = t.Importe("c10.participaciones.maximo");
  l.viviendaRuralBase = t.ImporteOpcional("c10.vivienda_rural.base_maxima");
  l.viviendaRural = t.Tasa("c10.vivienda_rural.tipo");
  return l;
}

namespace {

const LeyExtremadura& L(const EstadoCalculo& e) { return Figuras<LeyExtremadura>(e.Ley()); }

// ---- Loading ----

bool Joven(const CargaFila& k, int edad) { return edad < L(k.e).edadJoven; }

// The young dwelling's test: the joint column asks for either person, an own column for its
// person (a joint column without a spouse always passes, his age counting as 0).
bool ColumnaJoven(const CargaFila& k) {
  const bool d = Joven(k, k.e.EdadDeclarante), c = Joven(k, k.EdadConyugePrueba());
  const QString p = k.Persona();
  if (p.isEmpty()) return d || c;
  if (p == u'D') return d;
  if (p == u'C') return c;
  return false;
}

void CargarViviendaJoven(CargaFila& k) {
  if (!ColumnaJoven(k)) return;
  k.C(casilla::DED_VIVIENDA_JOVENES_EXTREMADURA) += k.ParteDe(QStringLiteral("ViviendaExtremadura"));
  k.C(casilla::DED_VIVIENDA_JOVENES_RURAL_EXTREMADURA) += k.ParteDe(QStringLiteral("JovenesViviendaRuralExtremadura"));
}

void CargarAcogimiento(CargaFila& k) {
  const Currency menores = k.Importe(QStringLiteral("AcogimientoExtremadura"));
  if (!(menores > Currency())) return;
  const LeyExtremadura& ley = L(k.e);
  // The whole amount from 183 days of living together, the smaller one above 90 days.
  const int dias = Entero(k.Importe(QStringLiteral("DiasAcogimientoExtremadura")));
  const Currency porMenor = dias >= ley.acogimientoDiasLargo ? ley.acogimientoLargo
                            : dias > ley.acogimientoDias     ? ley.acogimiento
                                                             : Currency();
  k.C(casilla::DED_ACOGIMIENTO_EXTREMADURA) += RedondearImporte(k.parte * porMenor.ADouble() * menores.ADouble());
}

void CargarPartoMultiple(CargaFila& k) {
  const Currency hijos = k.Importe(QStringLiteral("HijosPartosMultipleExtremadura"));
  if (!(hijos > Currency())) return;
  k.C(casilla::DED_PARTO_MULTIPLE_EXTREMADURA) +=
      RedondearImporte(L(k.e).partoMultiple.ADouble() * k.parte * hijos.ADouble());
  k.C(casilla::HIJOS_PARTO_MULTIPLE_EXTREMADURA) = k.Parte(hijos);
  k.C(casilla::MARCA_HIJOS_COMPARTIDOS_AUT) = k.e.HayConyuge ? 1 : 2;
}

void CargarCuidadoHijos(CargaFila& k) {
  const Currency v = k.ParteDe(QStringLiteral("CuidadoHjjosMenoresExtremadura"));
  if (!(v > Currency())) return;
  k.C(casilla::DED_GUARDERIA_EXTREMADURA) += v;
  k.C(casilla::CUIDADO_HIJOS_EXTREMADURA) += v;
  if (k.e.HayConyuge) k.C(casilla::CUIDADO_HIJOS_CONYUGE_EXTREMADURA) += v;
}

// The rent of the habitual dwelling of a young or disabled tenant (a large family takes it
// whoever rents). The joint column gathers each entitled owner's part in his record; an own
// column's record would be the same row counted again.
void CargarAlquiler(CargaFila& k) {
  const Currency normal = k.Importe(QStringLiteral("GastosAlquilerNormalExtremadura"));
  const Currency rural = k.Importe(QStringLiteral("GastosAlquilerRuralExtremadura"));
  if (!(normal > Currency() || rural > Currency())) return;
  EstadoCalculo& e = k.e;
  Currency importe = normal > Currency() ? normal : rural;
  const bool numerosa = e.GradoFamiliaNumerosa > 0;
  const auto califica = [&k](int discapacidad, int edad) { return discapacidad > 64 || Joven(k, edad); };
  const bool declarante = califica(e.DiscapacidadDeclarante, e.EdadDeclarante);
  const bool conyuge = califica(e.DiscapacidadConyuge, k.EdadConyugePrueba());
  const auto anotar = [&e](int persona, Currency v) { e.ImportesPersona(persona).Importe(kAlquilerExtremadura) += v; };
  const QString p = k.Persona();
  bool apta = false;
  if (p.isEmpty()) {
    const bool d = declarante || numerosa, c = conyuge || numerosa;
    switch (k.TitularesFila()) {
      case Titulares::Declarante:
        if ((apta = d)) anotar(1, importe);
        break;
      case Titulares::Conyuge:
        if ((apta = c)) anotar(2, importe);
        break;
      case Titulares::Ambos: {
        const Currency mitad = RedondearImporte(importe / 2);
        if (d) anotar(1, mitad);
        if (c) anotar(2, mitad);
        apta = d || c;
        break;
      }
    }
  } else if (p == u'D') {
    // When both spouses qualify, an own column takes its share of the rent.
    apta = declarante;
    if (apta && e.HayConyuge && conyuge) importe = k.Parte(importe);
  } else if (p == u'C') {
    apta = conyuge;
    if (apta && declarante) importe = k.Parte(importe);
  }
  if (!apta && !numerosa) return;
  const int clase = normal > Currency() ? 2 : 1;
  k.C(normal > Currency() ? casilla::DED_ALQUILER_EXTREMADURA : casilla::DED_ALQUILER_RURAL_EXTREMADURA) += importe;
  k.C(k.C(casilla::MARCA_ALQUILER_1).EsCero() ? casilla::MARCA_ALQUILER_1 : casilla::MARCA_ALQUILER_2) = clase;
  if (k.C(casilla::MARCA_FAMILIA_NUMEROSA).EsCero()) k.C(casilla::MARCA_FAMILIA_NUMEROSA) = 2;
  // An edition without the rural areas' deductions marks every rent as one holder's.
  const QString duenos = k.Duenos();
  const bool uno = duenos == QLatin1String("D.") || duenos == QLatin1String("C.") || !e.HayConyuge ||
                   !L(e).viviendaRuralBase;
  k.C(k.C(casilla::MARCA_NACIMIENTO_COMPARTIDO_AUT).EsCero() ? casilla::MARCA_NACIMIENTO_COMPARTIDO_AUT
                                                             : casilla::MARCA_EDUCACION_INDIVIDUAL_CANARIAS) =
      uno ? 1 : 2;
  k.AnotarArrendamiento(importe);
}

// The rural areas' deductions; an edition without them ends the row before.
void CargarRural(CargaFila& k) {
  if (!L(k.e).viviendaRuralBase) {
    k.terminada = true;
    return;
  }
  k.C(casilla::VIVIENDA_RURAL_EXTREMADURA) += k.ParteDe(QStringLiteral("AdquisicionRuralExtremadura"));
  if (k.Es(QStringLiteral("ViveMuni3000HabiExtremadura"), QStringLiteral("Sí")))
    k.C(casilla::MARCA_MUNICIPIO_PEQUENO_EXTREMADURA) = 1;
}

// The interest of the young's dwelling loan; the row ends here.
void CargarIntereses(CargaFila& k) {
  k.terminada = true;
  const Currency v = k.Importe(QStringLiteral("InteresesVivHabiJovenesExtremadura"));
  if (!(v > Currency())) return;
  const bool d = Joven(k, k.e.EdadDeclarante), c = Joven(k, k.EdadConyugePrueba());
  const QString p = k.Persona();
  if (p.isEmpty()) {
    k.C(casilla::INTERESES_JOVENES_EXTREMADURA) += k.TitularesFila() == Titulares::Ambos ? RedondearImporte(v / 2) : v;
  } else if (p == u'D') {
    if (d) k.C(casilla::INTERESES_JOVENES_EXTREMADURA) += k.e.HayConyuge && c ? k.Parte(v) : v;
  } else if (p == u'C') {
    if (c) k.C(casilla::INTERESES_JOVENES_EXTREMADURA) += k.e.HayConyuge && d ? k.Parte(v) : v;
  }
}

ReglasCarga ConstruirCarga(const Ley&) {
  using namespace regla;
  return {
      Propia(CargarViviendaJoven),
      SumarParte(QStringLiteral("FamiliaresExtremadura"), casilla::FAMILIARES_CANTABRIA),
      Propia(CargarAcogimiento),
      Propia(CargarPartoMultiple),
      Propia(CargarCuidadoHijos),
      SumarParte(QStringLiteral("AdquisicionParticipacionesExtremadura"), casilla::DED_PARTICIPACIONES_EXTREMADURA),
      Entidad(QStringLiteral("AdquisicionParticipacionesExtremadura"), 0, kEntidadesA),
      PropiaPersonas(CargarAlquiler, {kAlquilerExtremadura}),
      Propia(CargarRural),
      Propia(CargarIntereses),
  };
}

// ---- Computing ----

Currency Item(const EstadoCalculo& e, int persona, int importe) { return e.ImportesPersona(persona).Importe(importe); }

// The general and savings base of the income tests.
Currency BaseTotal(const ColumnaAutonomica& k) {
  return k.C(casilla::BI_GENERAL_REDUCCIONES) + k.C(casilla::BI_AHORRO_COPIA);
}

bool EsDe(const ColumnaAutonomica& k, const char* persona) { return k.Persona() == QLatin1String(persona); }

void ViviendaJoven(ColumnaAutonomica& k) {
  const LeyExtremadura& ley = L(k.e);
  k.Tope(casilla::DED_VIVIENDA_JOVENES_EXTREMADURA, ley.viviendaBase);
  k.Tope(casilla::DED_VIVIENDA_JOVENES_RURAL_EXTREMADURA, ley.viviendaBase);
  k.C(casilla::BASE_VIVIENDA_JOVENES_EXTREMADURA) = k.C(casilla::DED_VIVIENDA_JOVENES_EXTREMADURA);
  k.Tasa(casilla::DED_VIVIENDA_JOVENES_EXTREMADURA, ley.vivienda);
  if (k.C(casilla::DED_VIVIENDA_JOVENES_RURAL_EXTREMADURA) > Currency()) {
    k.C(casilla::BASE_VIVIENDA_JOVENES_EXTREMADURA) = k.C(casilla::DED_VIVIENDA_JOVENES_RURAL_EXTREMADURA);
    k.C(casilla::DED_VIVIENDA_JOVENES_EXTREMADURA) =
        RedondearImporte(k.C(casilla::DED_VIVIENDA_JOVENES_RURAL_EXTREMADURA) * ley.viviendaRuralJoven);
  }
}

// Every perceptor of the column with little work income and hardly any other.
void TrabajoDependiente(ColumnaAutonomica& k) {
  const LeyExtremadura& ley = L(k.e);
  for (int s = 1; s < EstadoCalculo::kPerceptores && !k.e.Perceptores(s, k.columna).isEmpty(); ++s) {
    const Currency trabajo = k.e.TrabajoPerceptor(s, k.columna).RendimientoIntegroTrabajo;
    const Currency otras = k.e.ActividadesPerceptor(s, k.columna).RendimientoActividadDeduccion;
    if (trabajo > Currency() && Cumple(k, trabajo, ley.trabajoMaximo) && Cumple(k, otras, ley.trabajoOtras))
      k.C(casilla::DED_TRABAJO_DEPENDIENTE_EXTREMADURA) += ley.trabajo;
  }
}

// The care of children of 14 or less: the cap of an own column follows what each parent took in
// the first pass. Above the limit a large family of a small town keeps it (art. 12 bis, as for
// the deductions of the income test); the small-town and young-interest deductions do not.
void Guarderia(ColumnaAutonomica& k) {
  const LeyExtremadura& ley = L(k.e);
  if (!Cumple(k, BaseTotal(k), ley.rentaAlta)) {
    Limpiar(k, {casilla::DED_MUNICIPIO_PEQUENO_EXTREMADURA, casilla::INTERESES_JOVENES_EXTREMADURA});
    if (!(k.e.GradoFamiliaNumerosa > 0 && k.C(casilla::MARCA_MUNICIPIO_PEQUENO_EXTREMADURA) == Currency(1))) {
      k.C(casilla::DED_GUARDERIA_EXTREMADURA) = Currency();
      return;
    }
  }
  if (k.Suma({casilla::TRAB_INGRESOS, casilla::RES_AE_NETO_DIRECTA, casilla::RES_AE_NETO_OBJETIVA,
              casilla::RES_AE_NETO_AGRARIA, casilla::RES_AE_ATRIBUCION})
          .EsCero())
    k.C(casilla::DED_GUARDERIA_EXTREMADURA) = Currency();
  k.Tasa(casilla::DED_GUARDERIA_EXTREMADURA, ley.guarderia);
  Currency tope = ley.guarderiaTope;
  if (!k.Conjunta()) {
    const Currency d = Item(k.e, 1, 29), c = Item(k.e, 2, 29);
    tope = d + c > ley.guarderiaTope ? RedondearImporte(ley.guarderiaTope / 2) : d + c;
    if ((EsDe(k, "D") && c.EsCero()) || (EsDe(k, "C") && d.EsCero())) tope = ley.guarderiaTope;
  }
  k.Tope(casilla::DED_GUARDERIA_EXTREMADURA, tope);
}

// A part of the regional quota for living in a small town; in the joint column, the whole
// regional quota shared by each person's total base of his own return, for the persons who live
// there (art. 11 ter; Manual práctico de Renta 2022, Extremadura: cuota íntegra autonómica
// conjunta x base liquidable total del contribuyente ÷ suma de las bases de todos).
void MunicipioPequeno(ColumnaAutonomica& k) {
  if (k.C(casilla::DED_MUNICIPIO_PEQUENO_EXTREMADURA) != Currency(1) ||
      !(k.C(casilla::CUOTA_INTEGRA_AUT) > Currency())) {
    k.C(casilla::DED_MUNICIPIO_PEQUENO_EXTREMADURA) = Currency();
    return;
  }
  Currency base = k.C(casilla::CUOTA_INTEGRA_AUT);
  if (k.Persona().isEmpty()) {
    const EstadoCalculo& e = k.e;
    const auto total = [&e](int p) {
      return std::max(Item(e, p, 52), Currency()) + std::max(Item(e, p, 53), Currency());
    };
    const Currency todas = total(1) + total(2);
    base = Currency();
    for (int p = 1; p <= 2; ++p)
      if (e.ImportesPersona(p).Indicador == 1 && todas > Currency())
        base += RedondearImporte(k.C(casilla::CUOTA_INTEGRA_AUT) * total(p).ADouble() / todas.ADouble());
  }
  k.C(casilla::DED_MUNICIPIO_PEQUENO_EXTREMADURA) = RedondearImporte(base * L(k.e).municipio);
}

// Every widowed taxpayer within the income test: living in a small town only raises its limits
// (arts. 7 and 12 bis). Incompatible with the dependent-work deduction.
void Viudedad(ColumnaAutonomica& k) {
  const EstadoCalculo& e = k.e;
  if (e.EstadoCivilDeclarante.left(1) != u'V') {
    k.C(casilla::DED_VIUDOS_EXTREMADURA) = Currency();
    return;
  }
  const LeyExtremadura& ley = L(e);
  if (e.GradoFamiliaNumerosa == 0) k.C(casilla::MARCA_VIUDOS_SIN_NUMEROSA_EXTREMADURA) = 1;
  k.C(casilla::DED_TRABAJO_DEPENDIENTE_EXTREMADURA) = Currency();
  if (k.C(casilla::DED_VIUDOS_EXTREMADURA) == Currency(99999) && k.C(casilla::RES_MIN_DESCENDIENTES) > Currency()) {
    k.C(casilla::DED_VIUDOS_EXTREMADURA) = ley.viudedadHijos;
    k.C(casilla::MARCA_VIUDOS_EXTREMADURA) = 1;
  } else {
    k.C(casilla::DED_VIUDOS_EXTREMADURA) = ley.viudedad;
  }
}

// The rent: the whole cap in the joint column and where the other spouse has no rent of his
// own, half of it otherwise.
void Alquiler(ColumnaAutonomica& k) {
  const LeyExtremadura& ley = L(k.e);
  const EstadoCalculo& e = k.e;
  Currency u = ley.alquilerTope;
  if (!k.Conjunta()) {
    u = RedondearImporte(ley.alquilerTope / 2);
    k.C(casilla::MARCA_NACIMIENTO_COMPARTIDO_AUT) = 2;
    const auto sinAlquiler = [&e](int p) { return Item(e, p, kAlquilerExtremadura).EsCero() || Item(e, p, 26).EsCero(); };
    if ((EsDe(k, "D") && sinAlquiler(2)) || (EsDe(k, "C") && sinAlquiler(1))) {
      u = ley.alquilerTope;
      k.C(casilla::MARCA_NACIMIENTO_COMPARTIDO_AUT) = 1;
    }
  }
  const bool entera = u == ley.alquilerTope;
  k.C(casilla::ALQUILER_DEDUCCION) = k.C(casilla::ALQUILER_TOTAL);
  double tasa;
  if (k.C(casilla::DED_ALQUILER_EXTREMADURA) > Currency()) {
    k.Tope(casilla::ALQUILER_DEDUCCION, RedondearImporte(u / ley.alquiler));
    tasa = ley.alquiler;
  } else {
    k.Tope(casilla::ALQUILER_DEDUCCION, entera ? ley.alquilerRuralBase : RedondearImporte(ley.alquilerRuralBase / 2));
    tasa = ley.alquilerRural;
  }
  k.C(casilla::DED_ALQUILER_AUTONOMICA) = RedondearImporte(k.C(casilla::ALQUILER_DEDUCCION) * tasa);
  k.C(casilla::ALQUILER_DEDUCCION) = k.C(casilla::ALQUILER_TOTAL);
  k.C(casilla::DED_ALQUILER_EXTREMADURA) = k.C(casilla::DED_ALQUILER_AUTONOMICA);
  if (k.C(casilla::DED_ALQUILER_EXTREMADURA) > Currency())
    k.C(casilla::MARCA_ALQUILER_MUNICIPIO_EXTREMADURA) = k.C(casilla::MARCA_MUNICIPIO_PEQUENO_EXTREMADURA);
}

// The deductions of the income test, which a large family of a small town passes always.
void PruebaRenta(ColumnaAutonomica& k) {
  const LeyExtremadura& ley = L(k.e);
  const EstadoCalculo& e = k.e;
  const bool pequeno = k.C(casilla::MARCA_MUNICIPIO_PEQUENO_EXTREMADURA) == Currency(1);
  const bool numerosa = e.GradoFamiliaNumerosa > 0;
  if (!(Cumple(k, BaseTotal(k), pequeno ? ley.rentaAlta : ley.renta) || (numerosa && pequeno))) {
    Limpiar(k, {casilla::DED_PARTO_MULTIPLE_EXTREMADURA, casilla::DED_MATERIAL_ESCOLAR_EXTREMADURA,
                casilla::DED_VIUDOS_EXTREMADURA, casilla::DED_ALQUILER_EXTREMADURA,
                casilla::DED_VIVIENDA_JOVENES_EXTREMADURA, casilla::FAMILIARES_CANTABRIA});
    return;
  }
  if (pequeno) k.C(casilla::MARCA_MUNICIPIO_PEQUENO_RENTA_EXTREMADURA) = 1;
  if (numerosa && pequeno) {
    k.C(casilla::MARCA_MUNICIPIO_PEQUENO_NUMEROSA_EXTREMADURA) = 1;
    k.C(casilla::MARCA_MUNICIPIO_PEQUENO_RENTA_EXTREMADURA) = Currency();
  }
  k.C(casilla::DED_FAMILIARES_DISCAPACIDAD_EXTREMADURA) = k.C(casilla::FAMILIARES_CANTABRIA) > Currency()
                                                              ? k.C(casilla::FAMILIARES_CANTABRIA)
                                                              : k.C(casilla::FAMILIARES_DISCAPACIDAD);
  k.C(casilla::FAMILIARES_CANTABRIA) = k.C(casilla::DED_FAMILIARES_DISCAPACIDAD_EXTREMADURA);
  k.C(casilla::DED_FAMILIARES_DISCAPACIDAD_EXTREMADURA) =
      PorCada(ley.familiar, k.C(casilla::DED_FAMILIARES_DISCAPACIDAD_EXTREMADURA));
  if (k.C(casilla::DED_FAMILIARES_DISCAPACIDAD_EXTREMADURA) > Currency()) k.C(casilla::PROGENITORES_NUMEROSA_LEON) = 1;
  if (k.C(casilla::HIJOS_NACIDOS).EsCero()) k.C(casilla::DED_PARTO_MULTIPLE_EXTREMADURA) = Currency();
  Viudedad(k);
  Alquiler(k);
}

// The wealth-tax exempt minimum of an own column, by its person's disability.
void Patrimonio(ColumnaAutonomica& k) {
  if (!k.Individual() || !(EsDe(k, "D") || EsDe(k, "C"))) return;
  const LeyExtremadura& ley = L(k.e);
  const int grado = EsDe(k, "D") ? k.e.DiscapacidadDeclarante : k.e.DiscapacidadConyuge;
  k.C(casilla::PAT_MINIMO_EXENTO) = ley.patrimonio;
  if (grado < 33) return;
  k.C(casilla::GRADO_DISCAPACIDAD_COMPRADOR) = grado;
  k.C(casilla::PAT_MINIMO_EXENTO) = grado >= 65               ? ley.patrimonioGrave
                                    : grado >= ley.gradoMedio ? ley.patrimonioMedia
                                                              : ley.patrimonioDiscapacidad;
}

void MaterialEscolar(ColumnaAutonomica& k) {
  if (!(k.C(casilla::DED_MATERIAL_ESCOLAR_EXTREMADURA) > Currency())) return;
  k.C(casilla::MARCA_MATERIAL_MUNICIPIO_EXTREMADURA) = k.C(casilla::MARCA_MUNICIPIO_PEQUENO_EXTREMADURA);
  if (k.e.GradoFamiliaNumerosa > 0) {
    k.C(casilla::MARCA_MATERIAL_NUMEROSA_EXTREMADURA) = 1;
    k.C(casilla::MARCA_MATERIAL_MUNICIPIO_EXTREMADURA) = Currency();
  }
}

// Of the rural dwelling and the young's loan interest only the larger stays.
void MayorVivienda(ColumnaAutonomica& k) {
  if (k.C(casilla::DED_INTERESES_JOVENES_EXTREMADURA) < k.C(casilla::DED_VIVIENDA_RURAL_EXTREMADURA))
    Limpiar(k, {casilla::DED_INTERESES_JOVENES_EXTREMADURA, casilla::INTERESES_JOVENES_EXTREMADURA});
  else if (k.C(casilla::DED_VIVIENDA_RURAL_EXTREMADURA) < k.C(casilla::DED_INTERESES_JOVENES_EXTREMADURA))
    Limpiar(k, {casilla::DED_VIVIENDA_RURAL_EXTREMADURA, casilla::VIVIENDA_RURAL_EXTREMADURA});
}

PasosAutonomicos ConstruirPrevias(const Ley& l) {
  using namespace paso;
  const LeyExtremadura& ley = Figuras<LeyExtremadura>(l);
  return {
      Propio(ViviendaJoven),
      Propio(TrabajoDependiente),
      Copiar(casilla::MARCA_MUNICIPIO_PEQUENO_EXTREMADURA, casilla::DED_MUNICIPIO_PEQUENO_EXTREMADURA),
      Propio(Guarderia),
      Propio(MunicipioPequeno),
      Copiar(casilla::INTERESES_JOVENES_EXTREMADURA, casilla::DED_INTERESES_JOVENES_EXTREMADURA),
      Tope(casilla::DED_INTERESES_JOVENES_EXTREMADURA, ley.interesesBase),
      Tasa(casilla::DED_INTERESES_JOVENES_EXTREMADURA, ley.intereses),
      Propio(PruebaRenta),
      Propio([](ColumnaAutonomica& k) {
        if (k.C(casilla::DED_ALQUILER_EXTREMADURA).EsCero()) LimpiarCasillasComunes(k.e, k.columna);
      }),
      Propio(Patrimonio),
      Propio(MaterialEscolar),
      Tasa(casilla::DED_PARTICIPACIONES_EXTREMADURA, ley.participaciones),
      Tope(casilla::DED_PARTICIPACIONES_EXTREMADURA, ley.participacionesTope),
      Copiar(casilla::DED_PARTICIPACIONES_EXTREMADURA, casilla::ACCIONES_DETALLE),
      Copiar(casilla::VIVIENDA_RURAL_EXTREMADURA, casilla::DED_VIVIENDA_RURAL_EXTREMADURA),
      Tope(casilla::DED_VIVIENDA_RURAL_EXTREMADURA, ley.viviendaRuralBase.value_or(Currency())),
      Tasa(casilla::DED_VIVIENDA_RURAL_EXTREMADURA, ley.viviendaRural),
      Propio(MayorVivienda),
  };
}

}  // namespace

const BloquesAutonomicos& BloquesExtremadura() { return BloquesDe<ConstruirCarga, ConstruirPrevias, nullptr>(); }

}  // namespace vex
