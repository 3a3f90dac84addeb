#include "calc/regional/asturias.h"

#include <algorithm>

#include "calc/core/estado_calculo.h"
#include "calc/regional/comunidades.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"

namespace vex {

using namespace literales;

LeyAsturias LeyAsturias::Resolver(const TablaParametros& t) {
  LeyAsturias l;
  l.renta = LimiteDe(t, QStringLiteral("c03.renta"));
  l.rentaBaja = LimiteDe(t, QStringLiteral("c03.renta_baja"));
  l.acogimientoMayores = t.Importe("c03.acogimiento_mayores");
  l.adopcionInternacional = t.Importe("c03.adopcion_internacional");
  l.partoMultiple = t.Importe("c03.parto_multiple");
  l.acogimientoDias = t.Entero("c03.acogimiento_menores.dias");
  l.acogimientoDiasLargo = t.Entero("c03.acogimiento_menores.dias_largo");
  l.acogimientoCorto = t.Importe("c03.acogimiento_menores.importe");
  l.acogimientoLargo = t.Importe("c03.acogimiento_menores.importe_largo");
  l.hijosRurales = t.Importe("c03.hijos_zona_rural");
  l.inicioActividad = t.Importe("c03.autonomo_zona_rural");
  l.transporteTope = t.Importe("c03.transporte.maximo");
  l.joven = t.Entero("c03.vivienda_rural.edad");
  l.viviendaRural = t.Tasa("c03.vivienda_rural.tipo");
  l.viviendaRuralIncrementado = t.Tasa("c03.vivienda_rural.tipo.incrementado");
  l.viviendaRuralBase = t.Importe("c03.vivienda_rural.base_maxima");
  l.vehiculoBase = t.Importe("c03.vehiculo.base_maxima");
  l.vehiculo = t.Tasa("c03.vehiculo.tipo");
  l.alquilerParteBase = t.Tasa("c03.alquiler.parte_base");
  l.alquilerBase = t.Importe("c03.alquiler.base_maxima");
  l.alquiler = t.Tasa("c03.alquiler.tipo");
  l.alquilerRural = t.Tasa("c03.alquiler.tipo.rural");
  l.descendientes = LimiteDe(t, QStringLiteral("c03.cuidado_descendientes.renta"));
  l.discapacidad = t.Entero("c03.vivienda_discapacidad.grado");
  l.viviendaDiscapacidadBase = t.Importe("c03.vivienda_discapacidad.base_maxima");
  l.viviendaDiscapacidad = t.Tasa("c03.vivienda_discapacidad.tipo");
  l.numerosaGeneral = t.Importe("c03.familia_numerosa.general");
  l.numerosaEspecial = t.Importe("c03.familia_numerosa.especial");
  l.monoparental = t.Importe("c03.monoparental");
  l.monoparentalRenta = Limite::Leer(t, "c03.monoparental.renta");
  l.forestal = t.Tasa("c03.gestion_forestal.tipo");
  l.forestalTope = t.Importe("c03.gestion_forestal.maximo");
  l.fincas = t.Tasa("c03.fincas_rusticas.tipo");
  l.fincasLimite = t.Tasa("c03.fincas_rusticas.limite");
  l.protegidaIndividual = t.Importe("c03.vivienda_protegida.maximo");
  l.protegidaConjunta = t.Importe("c03.vivienda_protegida.maximo.conjunta");
  return l;
}

namespace {

const LeyAsturias& L(const EstadoCalculo& e) { return Figuras<LeyAsturias>(e.Ley()); }

Currency& Item(EstadoCalculo& e, int persona, int importe) { return e.ImportesPersona(persona).Importe(importe); }

bool Joven(const EstadoCalculo& e, int edad) { return edad <= L(e).joven; }

// ---- Loading ----

// The column's person, the declarant's when no spouse counts: empty only in the joint column
// of a couple, where the row's amounts go to the owners' person records.
QString PersonaCarga(const CargaFila& k) { return k.e.HayConyuge ? k.Persona() : QStringLiteral("D"); }

void CargarViviendaProtegida(CargaFila& k) {
  const Currency actual = k.Importe(QStringLiteral("ViviendaProtegidaAsturias"));
  const Currency pendiente = k.Importe(QStringLiteral("ViviendaProtegidaPendienteAsturias"));
  if (!(actual > Currency() || pendiente > Currency())) return;
  k.C(casilla::MARCA_VIVIENDA_PROTEGIDA_ASTURIAS) = k.parte == 1 || !k.e.HayConyuge ? 1 : 2;
  k.C(casilla::VIVIENDA_PROTEGIDA_ASTURIAS) += k.Parte(actual);
  k.C(casilla::VIVIENDA_PROTEGIDA_ANTERIOR_ASTURIAS) += k.Parte(pendiente);
}

// One urban (mark 2) or rural (mark 1) rent: outside the joint column of a couple the column's
// marks of its own rent, then the rent, its kind and the landlord's slots.
void Alquiler(CargaFila& k, const QString& campo, int casilla, int marca) {
  const Currency a = k.ParteDe(campo);
  if (!(a > Currency())) return;
  if (!PersonaCarga(k).isEmpty()) {
    if (!k.C(casilla::MARCA_ALQUILER_ASTURIAS_1).EsCero())
      k.C(casilla::MARCA_ALQUILER_ASTURIAS_2) = 1;
    else
      k.C(casilla::MARCA_ALQUILER_ASTURIAS_1) = 1;
  }
  k.C(casilla) += a;
  if (!k.C(casilla::MARCA_ALQUILER_1).EsCero())
    k.C(casilla::MARCA_ALQUILER_2) = marca;
  else
    k.C(casilla::MARCA_ALQUILER_1) = marca;
  k.AnotarArrendamiento(a);
}

void CargarAlquilerUrbano(CargaFila& k) {
  Alquiler(k, QStringLiteral("AlquilerViviendaAsturias"), casilla::DED_ALQUILER_ASTURIAS, 2);
}
void CargarAlquilerRural(CargaFila& k) {
  Alquiler(k, QStringLiteral("AlquilerViviendaRuralAsturias"), casilla::DED_ALQUILER_RURAL_ASTURIAS, 1);
}

void CargarPartoMultiple(CargaFila& k) {
  const Currency hijos = k.Importe(QStringLiteral("NumeroHijosPartoMultipleAsturias"));
  if (!(hijos > Currency())) return;
  k.C(casilla::HIJOS_PARTO_MULTIPLE_ASTURIAS) = hijos;
  k.C(casilla::MARCA_PARTO_MULTIPLE_ASTURIAS) = k.parte == 0.5 ? 2 : 1;
  k.C(casilla::DED_PARTO_MULTIPLE_ASTURIAS) +=
      RedondearImporte(k.parte * L(k.e).partoMultiple.ADouble() * hijos.ADouble());
}

void CargarAcogimientoMenores(CargaFila& k) {
  const LeyAsturias& ley = L(k.e);
  const Currency dias = k.Importe(QStringLiteral("DiasAcogimientoAsturias"));
  if (!(dias > Currency(ley.acogimientoDias))) return;
  if (k.e.HayConyuge) k.C(casilla::ACOGIMIENTO_CONYUGE_ASTURIAS) += 1;
  const Currency parte = Currency::DesdeDouble(k.parte);
  const bool largo = dias > Currency(ley.acogimientoDiasLargo);
  k.C(largo ? casilla::ACOGIMIENTO_LARGO_ASTURIAS : casilla::ACOGIMIENTO_CORTO_ASTURIAS) += parte;
  k.C(casilla::DED_ACOGIMIENTO_MENORES_ASTURIAS) +=
      RedondearImporte((largo ? ley.acogimientoLargo : ley.acogimientoCorto) * k.parte);
}

void CargarHijosRurales(CargaFila& k) {
  const Currency hijos = k.Importe(QStringLiteral("NumeroHijosRuralesAsturias"));
  if (!(hijos > Currency())) return;
  k.C(casilla::HIJOS_RURAL_ASTURIAS) = hijos;
  k.C(casilla::MARCA_HIJOS_RURAL_ASTURIAS) = k.parte == 0.5 ? 1 : 2;
  k.C(casilla::DED_HIJOS_RURAL_ASTURIAS) += RedondearImporte(k.parte * L(k.e).hijosRurales.ADouble() * hijos.ADouble());
}

// The cap is per taxpayer: in the joint column of a couple each spouse's expenses within his own.
void CargarTransporte(CargaFila& k) {
  const Currency gasto = k.Importe(QStringLiteral("GastosTransporteAsturias"));
  if (!(gasto > Currency())) return;
  const Currency tope = L(k.e).transporteTope;
  if (k.SumarAPersonas(kTransporteAsturias, gasto)) {
    k.C(casilla::DED_TRANSPORTE_RURAL_ASTURIAS) =
        std::min(Item(k.e, 1, kTransporteAsturias), tope) + std::min(Item(k.e, 2, kTransporteAsturias), tope);
    return;
  }
  k.C(casilla::DED_TRANSPORTE_RURAL_ASTURIAS) += k.Parte(gasto);
  if (k.C(casilla::DED_TRANSPORTE_RURAL_ASTURIAS) > tope) k.C(casilla::DED_TRANSPORTE_RURAL_ASTURIAS) = tope;
}

// 1000 for each taxpayer who starts: in the joint column of a couple, for each spouse who does.
void CargarInicioActividad(CargaFila& k) {
  if (!k.Es(QStringLiteral("InicioActividadAsturias"), QStringLiteral("Sí"))) return;
  const Currency importe = L(k.e).inicioActividad;
  if (k.SumarAPersonas(kInicioActividadAsturias, Currency(1))) {
    const int personas = (Item(k.e, 1, kInicioActividadAsturias) > Currency() ? 1 : 0) +
                         (Item(k.e, 2, kInicioActividadAsturias) > Currency() ? 1 : 0);
    k.C(casilla::DED_AUTONOMOS_RURAL_ASTURIAS) = importe * personas;
    return;
  }
  k.C(casilla::DED_AUTONOMOS_RURAL_ASTURIAS) = importe;
}

double TipoViviendaRural(const EstadoCalculo& e, bool incrementado) {
  const LeyAsturias& ley = L(e);
  return incrementado || e.GradoFamiliaNumerosa > 0 ? ley.viviendaRuralIncrementado : ley.viviendaRural;
}

// The rural dwelling in a depopulated area: the owners' rates in the joint column of a couple,
// the young persons of the column and the column's rate.
void CargarViviendaRural(CargaFila& k) {
  const Currency v = k.Importe(QStringLiteral("ViviendaRuralDespoblaAsturias"));
  if (!(v > Currency())) return;
  EstadoCalculo& e = k.e;
  const bool declarante = Joven(e, e.EdadDeclarante), conyuge = Joven(e, e.EdadConyuge);
  if (!PersonaCarga(k).isEmpty()) {
    k.C(casilla::MARCA_VIVIENDA_RURAL_ASTURIAS) = 1;
  } else {
    switch (k.TitularesFila()) {
      case Titulares::Declarante:
        Item(e, 1, kTipoViviendaAsturias) = Currency::DesdeDouble(TipoViviendaRural(e, declarante));
        k.C(casilla::MARCA_VIVIENDA_RURAL_ASTURIAS) = 1;
        break;
      case Titulares::Conyuge:
        Item(e, 2, kTipoViviendaAsturias) = Currency::DesdeDouble(TipoViviendaRural(e, conyuge));
        k.C(casilla::MARCA_VIVIENDA_RURAL_ASTURIAS) = 1;
        break;
      case Titulares::Ambos:
        k.C(casilla::MARCA_VIVIENDA_RURAL_ASTURIAS) = 2;
        Item(e, 1, kTipoViviendaAsturias) = Currency::DesdeDouble(TipoViviendaRural(e, declarante));
        Item(e, 2, kTipoViviendaAsturias) = Currency::DesdeDouble(TipoViviendaRural(e, conyuge));
        break;
    }
  }
  const QString pc = k.Persona();
  int jovenes = 0;
  if (pc.isEmpty())
    jovenes = (declarante ? 1 : 0) + (conyuge ? 1 : 0);
  else if (pc == u'D')
    jovenes = declarante ? 1 : 0;
  else if (pc == u'C')
    jovenes = conyuge ? 1 : 0;
  if (k.tributacion != u'C' || jovenes != 1 || k.parte != 1)
    k.C(casilla::VIVIENDA_RURAL_ASTURIAS) += k.Parte(v);
  else
    k.C(casilla::VIVIENDA_RURAL_ASTURIAS) += RedondearImporte(v.ADouble() * 0.5);
  k.C(casilla::TIPO_VIVIENDA_RURAL_ASTURIAS) = Currency::DesdeDouble(TipoViviendaRural(e, jovenes != 0));
}

void CargarVehiculo(CargaFila& k) {
  const Currency v = k.Importe(QStringLiteral("ImporteVehiculoElecAsturias"));
  if (!(v > Currency())) return;
  k.C(casilla::CONTADOR_VEHICULO_ELECTRICO_ASTURIAS) = k.Importe(QStringLiteral("Contador"));
  const QString titulares = k.Texto(QStringLiteral("Perceptor1")).left(1) + k.Texto(QStringLiteral("Perceptor2")).left(1);
  const bool uno = titulares == QLatin1String("D.") || titulares == QLatin1String("C.") ||
                   titulares == QLatin1String(".D") || titulares == QLatin1String(".C");
  k.C(casilla::MARCA_VEHICULO_ELECTRICO_ASTURIAS) = uno || !k.e.HayConyuge ? 1 : 2;
  const Currency base = L(k.e).vehiculoBase;
  if (k.Conjunta()) {
    // One vehicle for each taxpayer, each within its own 50000: the two spouses' vehicles of a
    // joint return take two caps, a vehicle bought by both one.
    Currency parte = k.Parte(v);
    if (parte > base) parte = base;
    k.C(casilla::VEHICULO_ELECTRICO_ASTURIAS) += parte;
    const Currency tope = k.e.HayConyuge ? base + base : base;
    if (k.C(casilla::VEHICULO_ELECTRICO_ASTURIAS) > tope) k.C(casilla::VEHICULO_ELECTRICO_ASTURIAS) = tope;
    return;
  }
  k.C(casilla::VEHICULO_ELECTRICO_ASTURIAS) += k.Parte(v);
  const Currency limite = RedondearImporte(base.ADouble() / k.C(casilla::MARCA_VEHICULO_ELECTRICO_ASTURIAS).ADouble());
  if (k.C(casilla::VEHICULO_ELECTRICO_ASTURIAS) > limite) k.C(casilla::VEHICULO_ELECTRICO_ASTURIAS) = limite;
}

ReglasCarga ConstruirCarga(const Ley& l) {
  using namespace regla;
  const LeyAsturias& ley = Figuras<LeyAsturias>(l);
  const QString si = QStringLiteral("Sí");
  return {
      Fijar(QStringLiteral("AcogimientoAsturias"), casilla::MARCA_ACOGIMIENTO_ASTURIAS, 1),
      MarcaParte(QStringLiteral("AcogimientoAsturias"), casilla::PARTE_ACOGIMIENTO_ASTURIAS),
      SumarParte(QStringLiteral("AcogimientoAsturias"), casilla::DED_ACOGIMIENTO_MAYORES_ASTURIAS,
                 ley.acogimientoMayores.ADouble()),
      SumarParte(QStringLiteral("ViviendaContribuyenteAsturias"), casilla::DED_VIVIENDA_DISCAPACITADO_ASTURIAS),
      Fijar(QStringLiteral("ViviendaConyugeAsturias"), casilla::MARCA_VIVIENDA_CONYUGE_ASTURIAS, 1),
      SumarParte(QStringLiteral("ViviendaConyugeAsturias"), casilla::DED_VIVIENDA_FAMILIAR_DISCAPACITADO_ASTURIAS),
      Propia(CargarViviendaProtegida),
      SumaPersonas(QStringLiteral("AlquilerViviendaAsturias"), kParteAsturias),
      Propia(CargarAlquilerUrbano),
      SumaPersonas(QStringLiteral("AlquilerViviendaRuralAsturias"), kParteAsturias),
      Propia(CargarAlquilerRural),
      SumarParte(QStringLiteral("DonacionFincasAsturias"), casilla::DED_FINCAS_RUSTICAS_ASTURIAS),
      Fijar(QStringLiteral("AdopcionInternacionalAsturias"), casilla::MARCA_ADOPCION_ASTURIAS, 1),
      MarcaParte(QStringLiteral("AdopcionInternacionalAsturias"), casilla::PARTE_ADOPCION_ASTURIAS),
      SumarParte(QStringLiteral("AdopcionInternacionalAsturias"), casilla::DED_ADOPCION_INTERNACIONAL_ASTURIAS,
                 ley.adopcionInternacional.ADouble()),
      Propia(CargarPartoMultiple),
      Propia(CargarAcogimientoMenores),
      Fijar(QStringLiteral("GestionForestalAsturias"), casilla::MARCA_GESTION_FORESTAL_ASTURIAS, 1),
      SumarParte(QStringLiteral("GestionForestalAsturias"), casilla::DED_GESTION_FORESTAL_ASTURIAS),
      MarcaSi(QStringLiteral("AplicaMonoParenAsturias"), si, casilla::MARCA_MONOPARENTAL, 1),
      Propia(CargarHijosRurales),
      PropiaPersonas(CargarInicioActividad, {kInicioActividadAsturias}),
      PropiaPersonas(CargarTransporte, {kTransporteAsturias}),
      SumaPersonas(QStringLiteral("ViviendaRuralDespoblaAsturias"), kParteAsturias),
      Propia(CargarViviendaRural),
      Propia(CargarVehiculo),
  };
}

// ---- Computing ----

// The joint column of a couple, or any column of a joint choice, shares the amounts by person.
bool PorPersonas(const ColumnaAutonomica& k) {
  return k.e.HayConyuge && (k.Persona().isEmpty() || k.tributacion == u'C');
}

// Each person's part lowered to the cap, or to half of it when both have one; the mark box gets
// 2 then. Returns the two parts.
std::pair<Currency, Currency> PartesPersonas(ColumnaAutonomica& k, Currency tope, int marca) {
  Currency& d = Item(k.e, 1, kParteAsturias);
  Currency& c = Item(k.e, 2, kParteAsturias);
  k.C(marca) = 1;
  if (d > Currency() && c > Currency()) {
    tope = RedondearImporte(tope.ADouble() / 2);
    k.C(marca) = 2;
  }
  d = std::min(d, tope);
  c = std::min(c, tope);
  return {d, c};
}

// The rent of one kind: capped (by person where the amounts are shared) and at its rate.
void RentaAlquiler(ColumnaAutonomica& k, int casilla, double tasa) {
  const LeyAsturias& ley = L(k.e);
  k.C(casilla::ALQUILER_DEDUCCION) = k.C(casilla);
  if (PorPersonas(k)) {
    const auto [d, c] = PartesPersonas(k, ley.alquilerBase, casilla::MARCA_ALQUILER_ASTURIAS_1);
    k.C(casilla) = RedondearImporte(d * tasa) + RedondearImporte(c * tasa);
  } else {
    k.Tope(casilla, ley.alquilerBase);
    k.Tasa(casilla, tasa);
  }
  k.C(casilla::DED_ALQUILER_AUTONOMICA) = k.C(casilla);
}

// The rents and the rural council's deductions: an urban rent (the general one) takes the lower
// limit and leaves neither the rural rent nor the rural dwelling. The unpaid fostering of over-65s
// has the lower limit whatever the rent, and the births, the start as self-employed and the
// transport of a council at risk of depopulation the higher one.
void Alquileres(ColumnaAutonomica& k) {
  const LeyAsturias& ley = L(k.e);
  const bool urbano = k.C(casilla::DED_ALQUILER_ASTURIAS) > Currency();
  if (urbano) Limpiar(k, {casilla::DED_ALQUILER_RURAL_ASTURIAS, casilla::VIVIENDA_RURAL_ASTURIAS});
  if (!Cumple(k, k.base, ley.rentaBaja))
    Limpiar(k, {casilla::DED_ACOGIMIENTO_MAYORES_ASTURIAS, casilla::PARTE_ACOGIMIENTO_ASTURIAS,
                casilla::MARCA_ACOGIMIENTO_ASTURIAS});
  if (Cumple(k, k.base, urbano ? ley.rentaBaja : ley.renta)) {
    const Currency x = RedondearImporte(k.base * ley.alquilerParteBase);
    if (!(x < k.C(casilla::DED_ALQUILER_ASTURIAS))) k.C(casilla::DED_ALQUILER_ASTURIAS) = Currency();
    if (k.C(casilla::DED_ALQUILER_ASTURIAS) > Currency())
      RentaAlquiler(k, casilla::DED_ALQUILER_ASTURIAS, ley.alquiler);
    if (!(x < k.C(casilla::DED_ALQUILER_RURAL_ASTURIAS))) k.C(casilla::DED_ALQUILER_RURAL_ASTURIAS) = Currency();
    if (k.C(casilla::DED_ALQUILER_RURAL_ASTURIAS) > Currency())
      RentaAlquiler(k, casilla::DED_ALQUILER_RURAL_ASTURIAS, ley.alquilerRural);
    k.C(casilla::DED_ALQUILER_ASTURIAS) += k.C(casilla::DED_ALQUILER_RURAL_ASTURIAS);
  } else {
    Limpiar(k, {casilla::DED_ALQUILER_ASTURIAS, casilla::DED_ALQUILER_RURAL_ASTURIAS, casilla::MARCA_ALQUILER_1,
                casilla::MARCA_ALQUILER_2, casilla::VIVIENDA_RURAL_ASTURIAS, casilla::MARCA_VIVIENDA_RURAL_ASTURIAS,
                casilla::MARCA_VIVIENDA_RURAL_NUMEROSA_ASTURIAS, casilla::TIPO_VIVIENDA_RURAL_ASTURIAS});
  }
  if (!Cumple(k, k.base, ley.renta))
    Limpiar(k, {casilla::DED_HIJOS_RURAL_ASTURIAS, casilla::DED_AUTONOMOS_RURAL_ASTURIAS,
                casilla::DED_TRANSPORTE_RURAL_ASTURIAS});
  if (k.C(casilla::DED_ALQUILER_ASTURIAS).EsCero() && k.C(casilla::DED_ALQUILER_RURAL_ASTURIAS).EsCero())
    LimpiarCasillasComunes(k.e, k.columna);
}

void Guarderia(ColumnaAutonomica& k) {
  const LeyAsturias& ley = L(k.e);
  const bool alto = k.C(casilla::MARCA_GUARDERIA_DESPOBLAMIENTO_ASTURIAS) == Currency(1);
  if (!Cumple(k, k.base, alto ? ley.renta : ley.rentaBaja)) k.C(casilla::DED_GUARDERIA_ASTURIAS) = Currency();
}

void CuidadoDescendientes(ColumnaAutonomica& k) {
  const LeyAsturias& ley = L(k.e);
  if (Cumple(k, k.base, ley.descendientes)) {
    if (k.C(casilla::MARCA_CUIDADO_ASTURIAS) > Currency() && !k.e.HayConyuge)
      k.C(casilla::DED_CUIDADO_DESCENDIENTES_ASTURIAS) = Currency::DesdeDouble(
          k.C(casilla::DED_CUIDADO_DESCENDIENTES_ASTURIAS) / k.C(casilla::MARCA_CUIDADO_ASTURIAS));
  } else {
    k.C(casilla::DED_CUIDADO_DESCENDIENTES_ASTURIAS) = Currency();
  }
}

// The dwelling of a disabled person (436) or of a disabled relative (437): halved in the joint
// column of a couple where one of them is not disabled enough, capped and at the rate.
void ViviendaDiscapacidad(ColumnaAutonomica& k) {
  const LeyAsturias& ley = L(k.e);
  const EstadoCalculo& e = k.e;
  const QString pc = k.Persona();
  const bool propia = (e.DiscapacidadDeclarante > ley.discapacidad && (pc.isEmpty() || pc == u'D')) ||
                      (e.DiscapacidadConyuge > ley.discapacidad && (pc.isEmpty() || pc == u'C'));
  const bool mitad = pc.isEmpty() && e.HayConyuge &&
                     (e.DiscapacidadDeclarante <= ley.discapacidad || e.DiscapacidadConyuge <= ley.discapacidad);
  if (propia) {
    if (mitad)
      k.C(casilla::DED_VIVIENDA_DISCAPACITADO_ASTURIAS) =
          RedondearImporte(k.C(casilla::DED_VIVIENDA_DISCAPACITADO_ASTURIAS).ADouble() / 2);
    k.Tope(casilla::DED_VIVIENDA_DISCAPACITADO_ASTURIAS, ley.viviendaDiscapacidadBase);
    k.C(casilla::VIVIENDA_DISCAPACITADO_ASTURIAS_BASE) = k.C(casilla::DED_VIVIENDA_DISCAPACITADO_ASTURIAS);
    k.Tasa(casilla::DED_VIVIENDA_DISCAPACITADO_ASTURIAS, ley.viviendaDiscapacidad);
  } else {
    k.C(casilla::DED_VIVIENDA_DISCAPACITADO_ASTURIAS) = Currency();
  }
  if (propia || k.C(casilla::FAMILIARES_DISCAPACIDAD) > Currency()) {
    if (mitad)
      k.C(casilla::DED_VIVIENDA_FAMILIAR_DISCAPACITADO_ASTURIAS) =
          RedondearImporte(k.C(casilla::DED_VIVIENDA_FAMILIAR_DISCAPACITADO_ASTURIAS).ADouble() / 2);
    k.C(casilla::VIVIENDA_FAMILIAR_DISCAPACITADO_ASTURIAS_BASE) =
        k.C(casilla::DED_VIVIENDA_FAMILIAR_DISCAPACITADO_ASTURIAS);
    k.Tope(casilla::DED_VIVIENDA_FAMILIAR_DISCAPACITADO_ASTURIAS, ley.viviendaDiscapacidadBase);
    k.Tasa(casilla::DED_VIVIENDA_FAMILIAR_DISCAPACITADO_ASTURIAS, ley.viviendaDiscapacidad);
  } else {
    k.C(casilla::DED_VIVIENDA_FAMILIAR_DISCAPACITADO_ASTURIAS) = Currency();
  }
  if (k.C(casilla::DED_VIVIENDA_DISCAPACITADO_ASTURIAS) > Currency() &&
      k.C(casilla::DED_VIVIENDA_FAMILIAR_DISCAPACITADO_ASTURIAS) > Currency()) {
    if (k.C(casilla::DED_VIVIENDA_FAMILIAR_DISCAPACITADO_ASTURIAS) < k.C(casilla::DED_VIVIENDA_DISCAPACITADO_ASTURIAS))
      Limpiar(k, {casilla::DED_VIVIENDA_FAMILIAR_DISCAPACITADO_ASTURIAS,
                  casilla::VIVIENDA_FAMILIAR_DISCAPACITADO_ASTURIAS_BASE, casilla::MARCA_VIVIENDA_CONYUGE_ASTURIAS});
    else
      Limpiar(k, {casilla::DED_VIVIENDA_DISCAPACITADO_ASTURIAS, casilla::VIVIENDA_DISCAPACITADO_ASTURIAS_BASE});
  }
}

void FamiliaNumerosa(ColumnaAutonomica& k) {
  const EstadoCalculo& e = k.e;
  if (!(e.GradoFamiliaNumerosa > 0 && k.C(casilla::DESCENDIENTES_CON_MINIMO) > Currency())) return;
  const LeyAsturias& ley = L(e);
  const bool general = e.GradoFamiliaNumerosa == 1;
  Currency importe = general ? ley.numerosaGeneral : ley.numerosaEspecial;
  k.C(general ? casilla::MARCA_FAMILIA_NUMEROSA_GENERAL : casilla::MARCA_FAMILIA_NUMEROSA_ESPECIAL) = 1;
  k.C(casilla::MARCA_FAMILIA_NUMEROSA_ASTURIAS) = 1;
  // The state deduction shared with the other parent.
  const Currency estatalCompartida = RedondearImporte(e.Ley().familia.numerosa.ADouble() / 2);
  if ((k.Individual() && e.HayConyuge) || k.C(casilla::DFN_DEDUCCION) == estatalCompartida) {
    importe = RedondearImporte(importe.ADouble() / 2);
    k.C(casilla::MARCA_FAMILIA_NUMEROSA_ASTURIAS) = 2;
  }
  k.C(casilla::DED_FAMILIA_NUMEROSA_ASTURIAS) += importe;
}

// A single-parent family (art. 12), as the single-parent deduction and the rural dwelling's
// raised rate take it.
bool FamiliaMonoparental(ColumnaAutonomica& k) {
  const EstadoCalculo& e = k.e;
  const QString estado = e.EstadoCivilDeclarante.left(1);
  return !e.HayConyuge &&
         (k.C(casilla::RES_MIN_DESCENDIENTES) > Currency() || k.C(casilla::RES_MIN_ASCENDIENTES) > Currency()) &&
         k.C(casilla::HIJOS_GALICIA_CUIDADO) > Currency() &&
         (estado == u'S' || estado == u'V' || estado == u'D') &&
         k.C(casilla::MARCA_MONOPARENTAL) == Currency(1);
}

void Monoparental(ColumnaAutonomica& k) {
  const EstadoCalculo& e = k.e;
  if (!FamiliaMonoparental(k)) {
    k.C(casilla::DED_MONOPARENTAL_ASTURIAS) = Currency();
    return;
  }
  const LeyAsturias& ley = L(e);
  if (ley.monoparentalRenta.Cumple(k.Suma({casilla::BI_GENERAL, casilla::BI_AHORRO, casilla::RES_ANUALIDADES_HIJOS})))
    k.C(casilla::DED_MONOPARENTAL_ASTURIAS) = ley.monoparental;
}

void GestionForestal(ColumnaAutonomica& k) {
  const LeyAsturias& ley = L(k.e);
  k.C(casilla::BASE_GESTION_FORESTAL_ASTURIAS) = k.C(casilla::DED_GESTION_FORESTAL_ASTURIAS);
  k.Tasa(casilla::DED_GESTION_FORESTAL_ASTURIAS, ley.forestal);
  k.Tope(casilla::DED_GESTION_FORESTAL_ASTURIAS, ley.forestalTope);
}

void FincasRusticas(ColumnaAutonomica& k) {
  const LeyAsturias& ley = L(k.e);
  k.C(casilla::FINCAS_RUSTICAS_ASTURIAS_BASE) = k.C(casilla::DED_FINCAS_RUSTICAS_ASTURIAS);
  k.Tasa(casilla::DED_FINCAS_RUSTICAS_ASTURIAS, ley.fincas);
  k.Tope(casilla::DED_FINCAS_RUSTICAS_ASTURIAS,
         RedondearImporte(std::max(k.Suma({casilla::BL_GENERAL, casilla::BL_AHORRO}), Currency()) * ley.fincasLimite));
}

void ViviendaRural(ColumnaAutonomica& k) {
  if (k.C(casilla::VIVIENDA_RURAL_ASTURIAS) > Currency()) {
    const LeyAsturias& ley = L(k.e);
    if (PorPersonas(k)) {
      const auto [d, c] = PartesPersonas(k, ley.viviendaRuralBase, casilla::MARCA_VIVIENDA_RURAL_ASTURIAS);
      k.C(casilla::DED_VIVIENDA_RURAL_ASTURIAS) =
          RedondearImporte(d.ADouble() * Item(k.e, 1, kTipoViviendaAsturias).ADouble()) +
          RedondearImporte(c.ADouble() * Item(k.e, 2, kTipoViviendaAsturias).ADouble());
    } else {
      // A single parent takes the raised rate like the young and the large families.
      if (FamiliaMonoparental(k))
        k.C(casilla::TIPO_VIVIENDA_RURAL_ASTURIAS) = Currency::DesdeDouble(ley.viviendaRuralIncrementado);
      k.Tope(casilla::VIVIENDA_RURAL_ASTURIAS, ley.viviendaRuralBase);
      k.C(casilla::DED_VIVIENDA_RURAL_ASTURIAS) = RedondearImporte(
          k.C(casilla::VIVIENDA_RURAL_ASTURIAS).ADouble() * k.C(casilla::TIPO_VIVIENDA_RURAL_ASTURIAS).ADouble());
    }
  }
  if (k.e.GradoFamiliaNumerosa > 0 || !k.e.HayConyuge) k.C(casilla::MARCA_VIVIENDA_RURAL_NUMEROSA_ASTURIAS) = 1;
}

void Vehiculo(ColumnaAutonomica& k) {
  if (k.C(casilla::VEHICULO_ELECTRICO_ASTURIAS) > Currency())
    k.C(casilla::DED_VEHICULOS_ELECTRICOS_ASTURIAS) =
        RedondearImporte(k.C(casilla::VEHICULO_ELECTRICO_ASTURIAS) * L(k.e).vehiculo);
}

// The protected dwelling within what the other deductions leave of the quota: the amount
// pending from the previous year first, then this year's; what does not fit is carried forward.
void ViviendaProtegida(ColumnaAutonomica& k) {
  if (!(k.C(casilla::VIVIENDA_PROTEGIDA_ASTURIAS) > Currency() ||
        k.C(casilla::VIVIENDA_PROTEGIDA_ANTERIOR_ASTURIAS) > Currency()))
    return;
  const LeyAsturias& ley = L(k.e);
  const Currency resto = k.CuotaRestante({casilla::DED_ACOGIMIENTO_MAYORES_ASTURIAS,
                                          casilla::DED_VIVIENDA_DISCAPACITADO_ASTURIAS,
                                          casilla::DED_VIVIENDA_FAMILIAR_DISCAPACITADO_ASTURIAS,
                                          casilla::DED_ALQUILER_ASTURIAS,
                                          casilla::DED_FINCAS_RUSTICAS_ASTURIAS,
                                          casilla::DED_ADOPCION_INTERNACIONAL_ASTURIAS,
                                          casilla::DED_PARTO_MULTIPLE_ASTURIAS,
                                          casilla::DED_FAMILIA_NUMEROSA_ASTURIAS,
                                          casilla::DED_MONOPARENTAL_ASTURIAS,
                                          casilla::DED_ACOGIMIENTO_MENORES_ASTURIAS,
                                          casilla::DED_GESTION_FORESTAL_ASTURIAS,
                                          casilla::DED_GUARDERIA_ASTURIAS,
                                          casilla::DED_LIBROS_TEXTO_ASTURIAS,
                                          casilla::DED_HIJOS_RURAL_ASTURIAS,
                                          casilla::DED_VEHICULOS_ELECTRICOS_ASTURIAS,
                                          casilla::DED_CUIDADO_DESCENDIENTES_ASTURIAS,
                                          casilla::DED_AUTONOMOS_RURAL_ASTURIAS,
                                          casilla::DED_TRANSPORTE_RURAL_ASTURIAS,
                                          casilla::DED_VIVIENDA_RURAL_ASTURIAS,
                                          casilla::DED_TRABAJOS_CUALIFICADOS_ASTURIAS,
                                          casilla::DED_TRASLADO_LABORAL_ASTURIAS});
  Currency limite = k.tributacion == u'I' || k.Individual() ? ley.protegidaIndividual : ley.protegidaConjunta;
  if (!k.e.HayConyuge) limite = ley.protegidaConjunta;
  if (k.C(casilla::VIVIENDA_PROTEGIDA_ANTERIOR_ASTURIAS) + k.C(casilla::VIVIENDA_PROTEGIDA_ASTURIAS) > limite) {
    k.Tope(casilla::VIVIENDA_PROTEGIDA_ANTERIOR_ASTURIAS, limite);
    k.Tope(casilla::VIVIENDA_PROTEGIDA_ASTURIAS, limite - k.C(casilla::VIVIENDA_PROTEGIDA_ANTERIOR_ASTURIAS));
  }
  Currency queda;
  if (resto < k.C(casilla::VIVIENDA_PROTEGIDA_ANTERIOR_ASTURIAS)) {
    k.C(casilla::DED_VIVIENDA_PROTEGIDA_2021_ASTURIAS) = resto;
    k.C(casilla::VIVIENDA_PROTEGIDA_ANTERIOR_PENDIENTE_ASTURIAS) =
        k.C(casilla::VIVIENDA_PROTEGIDA_ANTERIOR_ASTURIAS) - resto;
  } else {
    k.C(casilla::DED_VIVIENDA_PROTEGIDA_2021_ASTURIAS) = k.C(casilla::VIVIENDA_PROTEGIDA_ANTERIOR_ASTURIAS);
    queda = resto - k.C(casilla::VIVIENDA_PROTEGIDA_ANTERIOR_ASTURIAS);
  }
  if (queda < k.C(casilla::VIVIENDA_PROTEGIDA_ASTURIAS)) {
    k.C(casilla::VIVIENDA_PROTEGIDA_PENDIENTE_ASTURIAS) = k.C(casilla::VIVIENDA_PROTEGIDA_ASTURIAS) - queda;
    k.C(casilla::DED_VIVIENDA_PROTEGIDA_2022_ASTURIAS) = queda;
  } else {
    k.C(casilla::DED_VIVIENDA_PROTEGIDA_2022_ASTURIAS) = k.C(casilla::VIVIENDA_PROTEGIDA_ASTURIAS);
  }
  k.C(casilla::DED_VIVIENDA_PROTEGIDA_ASTURIAS) =
      k.C(casilla::DED_VIVIENDA_PROTEGIDA_2021_ASTURIAS) + k.C(casilla::DED_VIVIENDA_PROTEGIDA_2022_ASTURIAS);
}

PasosAutonomicos ConstruirDeducciones(const Ley&) {
  using namespace paso;
  return {
      Propio(Alquileres),
      Propio(Guarderia),
      Propio(CuidadoDescendientes),
      Propio(ViviendaDiscapacidad),
      Propio(FamiliaNumerosa),
      Propio(Monoparental),
      Propio(GestionForestal),
      Propio(FincasRusticas),
      Propio(ViviendaRural),
      Propio(Vehiculo),
      Propio(ViviendaProtegida),
  };
}

}  // namespace

const BloquesAutonomicos& BloquesAsturias() { return BloquesDe<ConstruirCarga, nullptr, ConstruirDeducciones>(); }

}  // namespace vex
