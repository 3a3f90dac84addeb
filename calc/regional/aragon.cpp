#include "calc/regional/aragon.h"

#include "calc/core/estado_calculo.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"

namespace vex {

using namespace literales;

LeyAragon LeyAragon::Resolver(const TablaParametros& t) {
  LeyAragon l;
  l.renta = LimiteDe(t, QStringLiteral("c02.renta"));
  l.tercerHijo = t.Importe("c02.tercer_hijo");
  l.tercerHijoRentaBaja = t.Importe("c02.tercer_hijo.renta_baja");
  l.dependiente = t.Importe("c02.dependientes");
  l.adopcionInternacional = t.Importe("c02.adopcion_internacional");
  l.ecologicas = t.Tasa("c02.donaciones_ecologicas.tipo");
  l.ecologicasLimite = t.Tasa("c02.donaciones_ecologicas.limite");
  l.terrorismoBase = t.Importe("c02.vivienda_terrorismo.base_maxima");
  l.terrorismo = t.Tasa("c02.vivienda_terrorismo.tipo");
  l.accionesMab = t.Tasa("c02.acciones.mab.tipo");
  l.accionesMabTope = t.Importe("c02.acciones.mab.maximo");
  l.accionesNuevas = t.Tasa("c02.acciones.nuevas.tipo");
  l.accionesNuevasTope = t.Importe("c02.acciones.nuevas.maximo");
  l.ruralEdad = t.Entero("c02.vivienda_rural.edad");
  l.ruralBase = t.Importe("c02.vivienda_rural.base_maxima");
  l.rural = t.Tasa("c02.vivienda_rural.tipo");
  l.dacionRenta = LimiteDe(t, QStringLiteral("c02.dacion_pago.renta"));
  l.dacionBase = t.Importe("c02.dacion_pago.base_maxima");
  l.dacion = t.Tasa("c02.dacion_pago.tipo");
  l.viviendaSocial = t.Tasa("c02.vivienda_social.tipo");
  for (auto [clase, libros] : {std::pair{"conjunta", &l.librosConjunta}, std::pair{"individual", &l.librosIndividual}}) {
    const QString p = QStringLiteral("c02.libros.%1.").arg(QLatin1String(clase));
    const auto importe = [&](const QString& n) { return t.Importe((p + n).toLatin1().constData()); };
    for (int i = 0; i < 3; ++i) libros->limite[i] = Limite::Leer(t, p + QStringLiteral("limite.%1").arg(i + 1));
    for (int i = 0; i < 4; ++i) libros->importe[i] = importe(QStringLiteral("importe.%1").arg(i + 1));
    libros->limiteNumerosa = Limite::Leer(t, p + QStringLiteral("numerosa.limite"));
    libros->importeNumerosa = importe(QStringLiteral("numerosa.importe"));
  }
  l.poblacionPrimero = t.Importe("c02.poblacion_pequena.primer_hijo");
  l.poblacionSegundo = t.Importe("c02.poblacion_pequena.segundo_hijo");
  l.poblacionRenta = LimiteDe(t, QStringLiteral("c02.poblacion_pequena.renta"));
  l.nacimientoDiscapacidad = t.Importe("c02.nacimiento_discapacidad");
  l.mayoresRenta = LimiteDe(t, QStringLiteral("c02.mayor_70.renta"));
  l.economiaSocial = t.Tasa("c02.economia_social.tipo");
  l.economiaSocialTope = t.Importe("c02.economia_social.maximo");
  l.guarderiaAhorro = Limite::Leer(t, "c02.guarderia.renta.ahorro");
  l.guarderiaRenta = LimiteDe(t, QStringLiteral("c02.guarderia.renta"));
  l.minimoExentoPatrimonio = t.Importe("c02.patrimonio.minimo_exento");
  return l;
}

namespace {

const LeyAragon& L(const EstadoCalculo& e) { return Figuras<LeyAragon>(e.Ley()); }

// ---- Loading ----

bool Joven(int edad, int limite) { return edad <= limite; }

// The rural dwelling: the part of the column's persons who are young; in the joint column a row
// of one spouse asks that spouse's age.
void CargarViviendaRural(CargaFila& k) {
  const Currency v = k.Importe(QStringLiteral("ViviendaRuralAragon"));
  if (!(v > Currency())) return;
  const int edad = L(k.e).ruralEdad;
  const bool declarante = Joven(k.e.EdadDeclarante, edad), conyuge = Joven(k.e.EdadConyuge, edad);
  const QString pc = k.Persona();
  double f = 0;
  if (pc.isEmpty() && k.e.HayConyuge) {
    f = (declarante ? 0.5 : 0) + (conyuge ? 0.5 : 0);
    if (k.parte == 1 && f == 0.5) {
      const QString p1 = k.Texto(QStringLiteral("Perceptor1")).left(1);
      if (p1 == u'D') f = declarante ? 1 : 0;
      else if (p1 == u'C') f = conyuge ? 1 : 0;
    }
  } else if (pc.isEmpty() || pc == u'D') {
    f = declarante ? 1 : 0;
  } else if (pc == u'C') {
    f = conyuge ? 1 : 0;
  }
  if (f > 0) k.C(casilla::DED_VIVIENDA_RURAL_ARAGON) += RedondearImporte(f * k.parte * v.ADouble());
}

void CargarDacionEnPago(CargaFila& k) {
  const Currency a = k.ParteDe(QStringLiteral("ArrendamientoHabitualAragon"));
  if (!(a > Currency())) return;
  k.C(casilla::DED_DACION_PAGO_ARAGON) += a;
  k.AnotarDacionEnPago(a);
}

void CargarLibros(CargaFila& k) {
  const Currency hijos = k.Importe(QStringLiteral("NumeroHijosLibrosAragon"));
  if (!(hijos > Currency())) return;
  k.C(casilla::DED_LIBROS_TEXTO_ARAGON) += k.ParteDe(QStringLiteral("LibrosTextoAragon"));
  k.C(casilla::HIJOS_LIBROS_ARAGON) = hijos;
  k.C(casilla::BECAS_ARAGON) += k.ParteDe(QStringLiteral("ImporteBecasAragon"));
}

// First or second child born in a small town, with the number of parents who take it.
void CargarPoblacionPequena(CargaFila& k) {
  const QString orden = k.Texto(QStringLiteral("HijosMunicipiosPequenosAragon")).left(1);
  const LeyAragon& ley = L(k.e);
  Currency importe;
  if (orden == u'1') {
    importe = ley.poblacionPrimero;
    k.C(casilla::MARCA_POBLACION_PEQUENA_1) = 1;
  } else if (orden == u'2') {
    importe = ley.poblacionSegundo;
    k.C(casilla::MARCA_POBLACION_PEQUENA_2) = 1;
  } else {
    return;
  }
  const QString estado = k.e.EstadoCivilDeclarante.left(1);
  const QString titulares = k.Texto(QStringLiteral("Perceptor1")).left(1) + k.Texto(QStringLiteral("Perceptor2")).left(1);
  Currency& padres = k.C(casilla::PADRES_POBLACION_PEQUENA);
  if (k.e.HayConyuge || estado == u'P') padres = 2;
  if (estado == u'S' || estado == u'V') padres = 1;
  if (titulares == QLatin1String("D.") || titulares == QLatin1String("C.")) padres = 1;
  if (padres.EsCero()) padres = 2;
  k.C(casilla::DED_HIJOS_POBLACION_PEQUENA_ARAGON) += k.Parte(importe);
}

// Social-economy entities: the deduction of each row capped, and the column's total too, the joint
// column's as well (art. 110-19: 4000 "tanto en tributación individual como en tributación
// conjunta").
void CargarEconomiaSocial(CargaFila& k) {
  const Currency a = k.ParteDe(QStringLiteral("EconomiaSocialAragon"));
  if (!(a > Currency())) {
    k.terminada = true;
    return;
  }
  const LeyAragon& ley = L(k.e);
  const Currency d = std::min(RedondearImporte(a * ley.economiaSocial), ley.economiaSocialTope);
  k.C(casilla::DED_ECONOMIA_SOCIAL_ARAGON) += d;
  k.C(casilla::DED_ECONOMIA_SOCIAL_ARAGON) = std::min(k.C(casilla::DED_ECONOMIA_SOCIAL_ARAGON), ley.economiaSocialTope);
  k.C(casilla::ECONOMIA_SOCIAL_TOTAL) += a;
  const Currency contador = k.Importe(QStringLiteral("Contador"));
  if (k.C(casilla::ECONOMIA_SOCIAL_CONTADOR_1).EsCero()) {
    k.C(casilla::ECONOMIA_SOCIAL_IMPORTE_1) = a;
    k.C(casilla::ECONOMIA_SOCIAL_CONTADOR_1) = contador;
  } else {
    k.C(casilla::ECONOMIA_SOCIAL_IMPORTE_2) += a;
    k.C(casilla::ECONOMIA_SOCIAL_CONTADOR_2) = contador;
  }
}

ReglasCarga ConstruirCarga(const Ley& l) {
  using namespace regla;
  const LeyAragon& ley = Figuras<LeyAragon>(l);
  return {
      SumarEntero(QStringLiteral("HijosAragon"), casilla::DED_TERCER_HIJO_ARAGON),
      SumarExacta(QStringLiteral("CuidadoPersonasAragon"), casilla::DED_DEPENDIENTES_ARAGON),
      SumarParte(QStringLiteral("AdopcionInternacionalAragon"), casilla::DED_ADOPCION_INTERNACIONAL_ARAGON,
                 ley.adopcionInternacional.ADouble()),
      SumarParte(QStringLiteral("DonacionesEcologicasAragon"), casilla::DED_DONACIONES_ECOLOGICAS_ARAGON),
      SumarParte(QStringLiteral("ViviendaTerrorismoAragon"), casilla::DED_VIVIENDA_TERRORISMO_ARAGON),
      Entidad(QStringLiteral("AccionesAragon"), casilla::DED_MAB_ARAGON, kEntidadesB),
      Entidad(QStringLiteral("AccionesNuevasAragon"), casilla::DED_ACCIONES_INVESTIGACION_ARAGON, kEntidadesA),
      Propia(CargarViviendaRural),
      Propia(CargarDacionEnPago),
      SumarParte(QStringLiteral("ArrendamientoSocialAragon"), casilla::DED_ALQUILER_SOCIAL_ARAGON),
      Propia(CargarLibros),
      Propia(CargarPoblacionPequena),
      Propia(CargarEconomiaSocial),
  };
}

// ---- Computing ----

// The working base less the taxpayer's and the descendants' minimums.
Currency Ajustada(const ColumnaAutonomica& k) {
  return k.C(casilla::DA_BASES) - k.C(casilla::RES_MIN_CONTRIBUYENTE) - k.C(casilla::RES_MIN_DESCENDIENTES);
}

bool RentaBaja(const ColumnaAutonomica& k) { return Cumple(k, Ajustada(k), L(k.e).renta); }

Currency Mitad(Currency v) { return RedondearImporte(v.ADouble() / 2); }

void TercerHijo(ColumnaAutonomica& k) {
  if (k.C(casilla::DED_TERCER_HIJO_ARAGON).EsCero() && k.C(casilla::HIJOS_NACIDOS) > Currency()) {
    if (k.C(casilla::DESCENDIENTES_CON_MINIMO) == Currency(3) && k.C(casilla::HIJOS_NACIDOS) > Currency(1))
      k.C(casilla::HIJOS_NACIDOS) = 1;
    k.C(casilla::DED_TERCER_HIJO_ARAGON) = k.C(casilla::HIJOS_NACIDOS);
  }
  if (k.C(casilla::DED_TERCER_HIJO_ARAGON) > Currency() && k.C(casilla::DESCENDIENTES_CON_MINIMO) > Currency(2)) {
    const LeyAragon& ley = L(k.e);
    const Currency n = k.C(casilla::DED_TERCER_HIJO_ARAGON);
    const Currency importe = RentaBaja(k) ? ley.tercerHijoRentaBaja : ley.tercerHijo;
    k.C(casilla::HIJOS_ARAGON_N) = n;
    const QString estado = k.e.EstadoCivilDeclarante.left(1);
    k.C(casilla::MARCA_ESTADO_CIVIL_ARAGON) = estado == u'P' || estado == u'C' ? 1 : 2;
    k.C(casilla::DED_TERCER_HIJO_ARAGON) = RedondearImporte(importe * n.ADouble());
  } else {
    k.C(casilla::DED_TERCER_HIJO_ARAGON) = Currency();
  }
  if (k.Individual()) k.C(casilla::DED_TERCER_HIJO_ARAGON) = Mitad(k.C(casilla::DED_TERCER_HIJO_ARAGON));
}

void Dependientes(ColumnaAutonomica& k) {
  if (k.C(casilla::DED_DEPENDIENTES_ARAGON).EsCero() && k.C(casilla::PESO_DISCAPACITADOS_GRAVES) > Currency())
    k.C(casilla::DED_DEPENDIENTES_ARAGON) =
        Currency::DesdeDouble(k.C(casilla::PESO_DISCAPACITADOS_GRAVES).ADouble() / 2);
  const Currency importe = L(k.e).dependiente;
  k.C(casilla::DED_DEPENDIENTES_ARAGON) = RedondearImporte(importe * k.C(casilla::DED_DEPENDIENTES_ARAGON).ADouble());
  if (k.C(casilla::DED_DEPENDIENTES_ARAGON) == importe) {
    k.C(casilla::MARCA_DEPENDIENTES_ARAGON_1) = 1;
    k.C(casilla::MARCA_DEPENDIENTES_ARAGON_2) = 1;
  } else if (k.C(casilla::DED_DEPENDIENTES_ARAGON) == Currency::DesdeDouble(importe.ADouble() / 2)) {
    k.C(casilla::MARCA_DEPENDIENTES_ARAGON_1) = 1;
    k.C(casilla::MARCA_DEPENDIENTES_ARAGON_2) = 2;
  }
  if (!RentaBaja(k)) k.C(casilla::DED_DEPENDIENTES_ARAGON) = Currency();
}

void Ecologicas(ColumnaAutonomica& k) {
  if (!(k.C(casilla::DED_DONACIONES_ECOLOGICAS_ARAGON) > Currency())) return;
  const LeyAragon& ley = L(k.e);
  k.C(casilla::DONACIONES_ECOLOGICAS_ARAGON) = k.C(casilla::DED_DONACIONES_ECOLOGICAS_ARAGON);
  k.Tasa(casilla::DED_DONACIONES_ECOLOGICAS_ARAGON, ley.ecologicas);
  k.Tope(casilla::DED_DONACIONES_ECOLOGICAS_ARAGON,
         RedondearImporte(k.C(casilla::CUOTA_INTEGRA_AUT) * ley.ecologicasLimite));
}

// Of the two share deductions only the larger stays.
void Acciones(ColumnaAutonomica& k) {
  if (k.C(casilla::DED_MAB_ARAGON) > Currency() && k.C(casilla::DED_ACCIONES_INVESTIGACION_ARAGON) > Currency()) {
    if (k.C(casilla::DED_ACCIONES_INVESTIGACION_ARAGON) < k.C(casilla::DED_MAB_ARAGON))
      Limpiar(k, {casilla::DED_ACCIONES_INVESTIGACION_ARAGON, casilla::ENTIDADES_A_CONTADOR_1,
                  casilla::ENTIDADES_A_IMPORTE_1, casilla::ENTIDADES_A_CONTADOR_2, casilla::ENTIDADES_A_IMPORTE_2,
                  casilla::ENTIDADES_A_TOTAL});
    else
      Limpiar(k, {casilla::DED_MAB_ARAGON, casilla::ENTIDADES_B_CONTADOR_1, casilla::ENTIDADES_B_IMPORTE_1,
                  casilla::ENTIDADES_B_CONTADOR_2, casilla::ENTIDADES_B_IMPORTE_2, casilla::ENTIDADES_B_TOTAL});
  }
  k.C(casilla::ACCIONES_DETALLE) = k.C(casilla::DED_ACCIONES_INVESTIGACION_ARAGON);
  k.C(casilla::ACCIONES_MAB_DETALLE) = k.C(casilla::DED_MAB_ARAGON);
}

void ViviendaRural(ColumnaAutonomica& k) {
  if (RentaBaja(k)) {
    const LeyAragon& ley = L(k.e);
    k.C(casilla::DED_VIVIENDA_ARAGON_BASE) = k.C(casilla::DED_VIVIENDA_RURAL_ARAGON);
    k.Tope(casilla::DED_VIVIENDA_RURAL_ARAGON, ley.ruralBase);
    k.Tasa(casilla::DED_VIVIENDA_RURAL_ARAGON, ley.rural);
  } else {
    Limpiar(k, {casilla::DED_VIVIENDA_RURAL_ARAGON, casilla::DED_VIVIENDA_ARAGON_BASE});
  }
}

void DacionEnPago(ColumnaAutonomica& k) {
  const LeyAragon& ley = L(k.e);
  if (Cumple(k, k.C(casilla::DA_BASES), ley.dacionRenta)) {
    k.Tope(casilla::DED_DACION_PAGO_ARAGON, ley.dacionBase);
    k.Tasa(casilla::DED_DACION_PAGO_ARAGON, ley.dacion);
  } else {
    Limpiar(k, {casilla::DED_DACION_PAGO_ARAGON, casilla::CONTADOR_DACION_PAGO, casilla::MARCA_DACION_PAGO_EXTRANJERO,
                casilla::ALQUILER_DACION_PAGO});
  }
  k.C(casilla::DACION_PAGO_BASE) = k.C(casilla::DED_DACION_PAGO_ARAGON);
}

// The landlord's social rental: the rent at the part of the general base that the regional
// quota on it is.
void ViviendaSocial(ColumnaAutonomica& k) {
  if (k.C(casilla::DED_ALQUILER_SOCIAL_ARAGON) > Currency() && k.C(casilla::BI_GENERAL_REDUCCIONES) > Currency()) {
    k.C(casilla::DED_ALQUILER_SOCIAL_ARAGON_BASE) = k.C(casilla::DED_ALQUILER_SOCIAL_ARAGON);
    k.C(casilla::DED_ALQUILER_SOCIAL_ARAGON) =
        Currency::DesdeDouble(k.C(casilla::RES_CUOTA_GENERAL_AUT) / k.C(casilla::BI_GENERAL_REDUCCIONES) *
                              k.C(casilla::DED_ALQUILER_SOCIAL_ARAGON).ADouble());
    k.Tasa(casilla::DED_ALQUILER_SOCIAL_ARAGON, L(k.e).viviendaSocial);
  } else {
    k.C(casilla::DED_ALQUILER_SOCIAL_ARAGON) = Currency();
  }
}

// The annex's share of each child: equal parts, the last child the rest.
void RepartoLibros(ColumnaAutonomica& k) {
  const Currency hijos = k.C(casilla::HIJOS_LIBROS_ARAGON);
  if (hijos == Currency(1)) {
    k.C(casilla::LIBROS_ARAGON_HIJO_1) = k.C(casilla::DED_LIBROS_TEXTO_ARAGON);
    k.C(casilla::BECAS_ARAGON_HIJO_1) = k.C(casilla::BECAS_ARAGON);
    return;
  }
  for (int n = 2; n <= 4; ++n) {
    if (hijos != Currency(n)) continue;
    for (int i = 0; i < 2; ++i) {
      const Currency total = k.C(i == 0 ? casilla::DED_LIBROS_TEXTO_ARAGON : casilla::BECAS_ARAGON);
      const Currency parte = n == 2 ? Currency::DesdeDouble(total.ADouble() / 2) : RedondearImporte(total.ADouble() / n);
      for (int h = 0; h < n - 1; ++h) k.C(casilla::LIBROS_ARAGON_HIJO_1 + 2 * h + i) = parte;
      k.C(casilla::LIBROS_ARAGON_HIJO_1 + 2 * (n - 1) + i) = total - parte * (n - 1);
    }
  }
}

Currency ImporteLibros(const LeyAragon::Libros& l, bool numerosa, Currency renta) {
  if (numerosa) return l.limiteNumerosa.Cumple(renta) ? l.importeNumerosa : Currency();
  for (int i = 0; i < 3; ++i)
    if (l.limite[i].Cumple(renta)) return l.importe[i];
  return l.importe[3];
}

void Libros(ColumnaAutonomica& k) {
  if (k.C(casilla::DED_LIBROS_TEXTO_ARAGON) > Currency()) {
    RepartoLibros(k);
    const LeyAragon& ley = L(k.e);
    const Currency renta = k.Suma({casilla::BI_GENERAL, casilla::BI_AHORRO});
    const bool numerosa = k.e.GradoFamiliaNumerosa > 0;
    Currency f;
    if (!k.Individual()) {
      f = ImporteLibros(ley.librosConjunta, numerosa, renta);
      if (k.e.Casillas(casilla::DED_LIBROS_TEXTO_ARAGON, 1) > Currency() &&
          k.e.Casillas(casilla::DED_LIBROS_TEXTO_ARAGON, 2) > Currency())
        f = f * 2;
    } else {
      f = ImporteLibros(ley.librosIndividual, numerosa, renta);
    }
    k.Tope(casilla::DED_LIBROS_TEXTO_ARAGON, RedondearImporte(f * k.C(casilla::HIJOS_LIBROS_ARAGON).ADouble()));
  }
  k.C(casilla::DED_LIBROS_TEXTO_ARAGON) =
      std::max(k.C(casilla::DED_LIBROS_TEXTO_ARAGON) - k.C(casilla::BECAS_ARAGON), Currency());
}

void PoblacionPequena(ColumnaAutonomica& k) {
  const LeyAragon& ley = L(k.e);
  if (Cumple(k, k.C(casilla::DA_BASES), ley.poblacionRenta))
    k.C(casilla::DED_HIJOS_POBLACION_PEQUENA_ARAGON) = k.C(casilla::DED_HIJOS_POBLACION_PEQUENA_ARAGON) * 2;
  if (k.C(casilla::DED_HIJOS_POBLACION_PEQUENA_ARAGON) < k.C(casilla::DED_NACIMIENTO_DISCAPACIDAD_ARAGON))
    Limpiar(k, {casilla::DED_HIJOS_POBLACION_PEQUENA_ARAGON, casilla::MARCA_POBLACION_PEQUENA_1,
                casilla::MARCA_POBLACION_PEQUENA_2, casilla::PADRES_POBLACION_PEQUENA});
  if (k.C(casilla::DED_NACIMIENTO_DISCAPACIDAD_ARAGON) < k.C(casilla::DED_HIJOS_POBLACION_PEQUENA_ARAGON))
    k.C(casilla::DED_NACIMIENTO_DISCAPACIDAD_ARAGON) = Currency();
}

// The marks of the disabled child's birth: the parents' part of one child's amount, of two, or
// the whole amount.
void NacimientoDiscapacidad(ColumnaAutonomica& k) {
  if (!(k.C(casilla::DED_NACIMIENTO_DISCAPACIDAD_ARAGON) > Currency())) return;
  const double uno = L(k.e).nacimientoDiscapacidad.ADouble() * (k.e.HayConyuge ? 0.5 : 1);
  k.C(casilla::MARCA_CONYUGE_NACIMIENTO_DISCAPACIDAD_ARAGON) = k.e.HayConyuge ? 1 : 2;
  if (k.C(casilla::DED_NACIMIENTO_DISCAPACIDAD_ARAGON) == RedondearImporte(uno))
    k.C(casilla::CODIGO_NACIMIENTO_DISCAPACIDAD_ARAGON) = 1;
  if (k.C(casilla::DED_NACIMIENTO_DISCAPACIDAD_ARAGON) == RedondearImporte(uno * 2))
    k.C(casilla::CODIGO_NACIMIENTO_DISCAPACIDAD_ARAGON) = 2;
  if (k.C(casilla::DED_NACIMIENTO_DISCAPACIDAD_ARAGON) == RedondearImporte(uno * 3))
    k.C(casilla::CODIGO_NACIMIENTO_DISCAPACIDAD_ARAGON) = 3;
}

void Mayores70(ColumnaAutonomica& k) {
  const LeyAragon& ley = L(k.e);
  if (Cumple(k, k.C(casilla::DA_BASES), ley.mayoresRenta) || !k.e.RepetirPasada) {
    if (k.Individual()) {
      if (k.Suma({casilla::TRAB_RDTO_NETO, casilla::RES_AE_DIRECTA, casilla::RES_AE_OBJETIVA, casilla::RES_AE_AGRARIA,
                  casilla::RES_AE_ATRIBUCION, casilla::RES_AIE, casilla::RES_TFI, casilla::CM_SEGUROS_BLOQUE_2_FIN})
              .EsCero())
        k.C(casilla::DED_MAYORES_70_ARAGON) = Currency();
    } else if (k.Conjunta() && k.e.RepetirPasada) {
      k.C(casilla::DED_MAYORES_70_ARAGON) = Currency();
      for (int p = 1; p <= 2; ++p)
        if (k.e.ImportesPersona(p).Importe(29) > Currency())
          k.C(casilla::DED_MAYORES_70_ARAGON) += k.e.Ley().familiaAutonomica.mayor70;
    }
  } else {
    k.C(casilla::DED_MAYORES_70_ARAGON) = Currency();
  }
}

// The social-economy deduction against each share deduction: the smaller goes.
void EconomiaSocial(ColumnaAutonomica& k) {
  for (int acciones : {casilla::DED_MAB_ARAGON, casilla::DED_ACCIONES_INVESTIGACION_ARAGON}) {
    if (!(k.C(acciones) > Currency() && k.C(casilla::DED_ECONOMIA_SOCIAL_ARAGON) > Currency())) continue;
    if (k.C(casilla::DED_ECONOMIA_SOCIAL_ARAGON) < k.C(acciones))
      Limpiar(k, {casilla::DED_ECONOMIA_SOCIAL_ARAGON, casilla::ECONOMIA_SOCIAL_TOTAL, casilla::ECONOMIA_SOCIAL_DETALLE,
                  casilla::ECONOMIA_SOCIAL_CONTADOR_1, casilla::ECONOMIA_SOCIAL_IMPORTE_1,
                  casilla::ECONOMIA_SOCIAL_CONTADOR_2, casilla::ECONOMIA_SOCIAL_IMPORTE_2});
    else if (acciones == casilla::DED_MAB_ARAGON)
      k.C(casilla::DED_MAB_ARAGON) = Currency();
    else
      Limpiar(k, {casilla::DED_ACCIONES_INVESTIGACION_ARAGON, casilla::ENTIDADES_A_CONTADOR_1,
                  casilla::ENTIDADES_A_IMPORTE_1, casilla::ENTIDADES_A_CONTADOR_2, casilla::ENTIDADES_A_IMPORTE_2,
                  casilla::ENTIDADES_A_TOTAL, casilla::ACCIONES_DETALLE});
  }
}

void Guarderia(ColumnaAutonomica& k) {
  const LeyAragon& ley = L(k.e);
  if (!ley.guarderiaAhorro.Cumple(k.C(casilla::BL_AHORRO)) ||
      !Cumple(k, k.Suma({casilla::BL_GENERAL, casilla::BL_AHORRO}), ley.guarderiaRenta))
    k.C(casilla::DED_GUARDERIA_ARAGON) = Currency();
}

void MinimoExento(ColumnaAutonomica& k) {
  if (k.Individual()) k.C(casilla::PAT_MINIMO_EXENTO) = L(k.e).minimoExentoPatrimonio;
}

PasosAutonomicos ConstruirDeducciones(const Ley& l) {
  using namespace paso;
  const LeyAragon& ley = Figuras<LeyAragon>(l);
  return {
      Propio(TercerHijo),
      Propio(Dependientes),
      Propio(Ecologicas),
      Copiar(casilla::DED_VIVIENDA_TERRORISMO_ARAGON, casilla::VIVIENDA_TERRORISMO_ARAGON_BASE),
      Tope(casilla::DED_VIVIENDA_TERRORISMO_ARAGON, ley.terrorismoBase),
      Tasa(casilla::DED_VIVIENDA_TERRORISMO_ARAGON, ley.terrorismo),
      Tasa(casilla::DED_MAB_ARAGON, ley.accionesMab),
      Tope(casilla::DED_MAB_ARAGON, ley.accionesMabTope),
      Tasa(casilla::DED_ACCIONES_INVESTIGACION_ARAGON, ley.accionesNuevas),
      Tope(casilla::DED_ACCIONES_INVESTIGACION_ARAGON, ley.accionesNuevasTope),
      Propio(Acciones),
      Propio(ViviendaRural),
      Propio(DacionEnPago),
      Propio(ViviendaSocial),
      Propio(Libros),
      Propio(PoblacionPequena),
      Propio(NacimientoDiscapacidad),
      Propio(Mayores70),
      Propio(EconomiaSocial),
      Propio(Guarderia),
      Propio(MinimoExento),
  };
}

}  // namespace

const BloquesAutonomicos& BloquesAragon() { return BloquesDe<ConstruirCarga, nullptr, ConstruirDeducciones>(); }

}  // namespace vex
