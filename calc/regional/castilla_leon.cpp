/*
 * Gathers what a table's rows say for one declaration column and turns it into that community's
 * deductions. The loading rules add raw prices, expenses, counts and ready amounts to the column's
 * boxes, row by row. The final steps then rework many of those same boxes in place with income
 * tests, rates and caps, so a box can hold a count or a price first and a deduction later. The
 * last steps spend the regional quota through `restante`: other deductions first, then family
 * amounts pending from earlier years, then this year's. Both lists depend on their order, and
 * their figures come from the edition's parameters.
 */
#include "calc/regional/castilla_leon.h"

#include <QDate>
#include <algorithm>
#include <optional>

#include "calc/core/estado_calculo.h"
#include "calc/core/fila.h"
#include "calc/core/nif_numero.h"
#include "calc/regional/comunidades.h"
#include "calc/regional/reglas.h"
#include "editions/casillas.h"
#include "editions/parametros.h"
#include "platform/base/importes.h"

namespace vex {

using namespace literales;

// Reads each figure of the edition once, so the rules and steps below hold no amounts of their
// own. Importe gives money, Tasa a rate to multiply by, and Entero a whole number, which also
// serves for ages, dates and yes/no switches.
LeyCastillaLeon LeyCastillaLeon::Resolver(const TablaParametros& t) {
  LeyCastillaLeon l;
  l.renta = LimiteDe(t, QStringLiteral("c08.renta"));
  l.numerosa = t.Importe("c08.familia_numerosa");
  l.numerosaDiscapacidad = t.Importe("c08.familia_numerosa.discapacidad");
  l.numerosaDescendiente = t.Importe("c08.familia_numerosa.descendiente");
  l.numerosaDescendientes = t.Entero("c08.familia_numerosa.descendientes");
  // The steps are open-ended: the amount of step 3 also serves a fourth or fifth child, and step 1
  // serves an order of 0. The step's count box stays 0, since CargarNacimiento keeps the order
  // itself.
  l.nacimiento = {{1, t.Importe("c08.nacimiento.1")}, {2, t.Importe("c08.nacimiento.2")},
                  {3, t.Importe("c08.nacimiento.3")}};
  l.nacimientoRural = {{1, t.Importe("c08.nacimiento.rural.1")}, {2, t.Importe("c08.nacimiento.rural.2")},
                       {3, t.Importe("c08.nacimiento.rural.3")}};
  l.adopcion = t.Importe("c08.adopcion");
  l.adopcionInternacional = t.Importe("c08.adopcion.internacional");
  l.partoAnterior = t.Importe("c08.parto_multiple.anterior");
  l.partoMultiple = t.Tasa("c08.parto_multiple.tipo");
  l.partoMultipleVarios = t.Tasa("c08.parto_multiple.tipo.varios");
  l.partoMultipleHijos = t.Entero("c08.parto_multiple.hijos");
  l.edadJoven = t.Entero("c08.joven.edad");
  // This is a share of the tax bases and not an amount; Patrimonio turns it into the common limit
  // of three boxes.
  l.patrimonioLimite = t.Tasa("c08.patrimonio_cultural.limite_base");
  l.patrimonio = t.Tasa("c08.patrimonio_cultural.tipo");
  l.guarderiaTope = t.Importe("c08.cuidado.guarderia.maximo");
  l.empleada = t.Tasa("c08.cuidado.empleada.tipo");
  l.empleadaTope = t.Importe("c08.cuidado.empleada.maximo");
  l.ruralBase = t.Importe("c08.vivienda_rural.base_maxima");
  l.rural = t.Tasa("c08.vivienda_rural.tipo");
  l.alquiler = t.Tasa("c08.alquiler.tipo");
  l.alquilerTope = t.Importe("c08.alquiler.maximo");
  l.alquilerRural = t.Tasa("c08.alquiler.tipo.rural");
  l.alquilerTopeRural = t.Importe("c08.alquiler.maximo.rural");
  l.cuotas = t.Tasa("c08.empleados_hogar.tipo");
  l.cuotasTope = t.Importe("c08.empleados_hogar.maximo");
  l.medioambienteBase = t.Importe("c08.medioambiente.base_maxima");
  l.medioambiente = t.Tasa("c08.medioambiente.tipo");
  l.investigacion = t.Tasa("c08.investigacion.tipo");
  l.emprendimiento = t.Tasa("c08.emprendimiento.tipo");
  l.emprendimientoTope = t.Importe("c08.emprendimiento.maximo");
  l.rehabilitacionBase = t.Importe("c08.rehabilitacion_alquiler.base_maxima");
  l.rehabilitacion = t.Tasa("c08.rehabilitacion_alquiler.tipo");
  l.viviendaNuevaBase = t.Importe("c08.vivienda_nueva.base_maxima");
  l.viviendaNueva = t.Tasa("c08.vivienda_nueva.tipo");
  // Dates are kept as whole numbers of the form yyyymmdd, which CargarViviendaNueva splits into
  // year, month and day.
  l.proyectoDesde = t.Entero("c08.vivienda_nueva.proyecto_desde");
  // An edition without the row puts no end to the endorsement's dates.
  l.proyectoHasta = t.Buscar(QStringLiteral("c08.vivienda_nueva.proyecto_hasta"))
                        ? t.Entero("c08.vivienda_nueva.proyecto_hasta")
                        : 99991231;
  l.movilidad = t.Tasa("c08.movilidad.tipo");
  l.movilidadTope = t.Importe("c08.movilidad.maximo");
  l.movilidadTopeConjunta = t.Importe("c08.movilidad.maximo.conjunta");
  // Any number other than 0 turns the switch on. It decides which box BaseFamiliar subtracts as
  // the personal minimum.
  l.minimoAutonomico = t.Entero("c08.renta.minimo_autonomico") != 0;
  l.movilidadPorPersonas = t.Entero("c08.movilidad.por_personas") != 0;
  return l;
}

namespace {

// Es compares the whole text exactly, so the accent counts: "Si" without it is not a yes.
const QString kSi = QStringLiteral("Sí");

const LeyCastillaLeon& L(const EstadoCalculo& e) { return Figuras<LeyCastillaLeon>(e.Ley()); }

// Rounds at once, so a caller that applies the row's share afterwards rounds a second time.
Currency Mitad(Currency v) { return RedondearImporte(v / 2); }

// ---- Loading ----

// The column's income figure: items 0 less 1 of the record of the column's persons.
Currency RentaFila(const CargaFila& k) {
  // An empty person is the joint column and reads record 0, the declarant reads 1 and the spouse
  // 2. Any other text gives an income of zero instead of reaching a record that does not exist.
  const QString p = k.Persona();
  const int registro = p.isEmpty() ? 0 : p == u'D' ? 1 : p == u'C' ? 2 : -1;
  if (registro < 0) return {};
  return k.e.ImportesPersona(registro).Importe(0) - k.e.ImportesPersona(registro).Importe(1);
}

// The column's income figure within the family limit of the column: the joint one for the joint
// column.
bool PasaFila(const CargaFila& k) {
  // The limit follows the column and not the presence of a spouse. This test uses the person
  // records while rows are loading; PasaFamiliar repeats the idea on finished boxes. The
  // large-family amount is tested here alone, so no final step clears it.
  const LeyCastillaLeon& ley = L(k.e);
  return (k.Persona().isEmpty() ? ley.renta.conjunta : ley.renta.individual).Cumple(RentaFila(k));
}

// A large family. A title shared by two ascendants (box 2050 = 2) halves this amount alone: the
// row's other fields keep the row's share.
void CargarFamiliaNumerosa(CargaFila& k) {
  const Currency descendientes = k.Importe(QStringLiteral("FamiliaLeon"));
  if (!(descendientes > Currency())) return;
  const LeyCastillaLeon& ley = L(k.e);
  // The disability amount replaces the general one; the two are not added.
  Currency importe = k.C(casilla::DISCAPACITADOS_GRAVES) > Currency() ? ley.numerosaDiscapacidad : ley.numerosa;
  if (PasaFila(k)) {
    // Only the descendants beyond the threshold earn the extra: with a threshold of 3 and 5
    // descendants, PorCada gets 2, and with exactly 3 nothing is added.
    const Currency mas = descendientes - Currency(ley.numerosaDescendientes);
    if (mas > Currency()) importe += PorCada(ley.numerosaDescendiente, mas);
  } else {
    // A family over the limit gets zero, but the method goes on, so the marks and the number of
    // ascendants below are still written.
    importe = Currency();
  }
  // The halving works on a copy, because k.parte is read by the rules that follow for this row.
  double parte = k.parte;
  if (k.Conjunta() && k.e.HayConyuge) {
    k.C(casilla::MARCA_NUMEROSA_CONJUNTA_LEON) = 1;
  } else {
    k.C(casilla::MARCA_NUMEROSA_INDIVIDUAL_LEON) = 1;
    // The condition covers both tests before the choice: a spouse, or a civil status beginning
    // with P, gives 2, and anything else 1. A number of ascendants already in box DFN_ASCENDIENTES
    // then takes precedence.
    k.C(casilla::PROGENITORES_NUMEROSA_LEON) =
        k.e.HayConyuge || k.e.EstadoCivilDeclarante.left(1) == u'P' ? 2 : 1;
    if (k.C(casilla::DFN_ASCENDIENTES) > Currency())
      k.C(casilla::PROGENITORES_NUMEROSA_LEON) = k.C(casilla::DFN_ASCENDIENTES);
    // Only an undivided row is halved. An amount of 500 with share 1 and two ascendants gives 250;
    // a row that already has share 0.5 also gives 250 and is not cut to 125.
    if (parte == 1 && k.C(casilla::DFN_ASCENDIENTES) == Currency(2)) parte = 0.5;
  }
  k.C(casilla::DED_FAMILIA_NUMEROSA_LEON) += RedondearImporte(importe * parte);
}

// The children born or adopted, by birth order, on the small municipalities' scale or the general
// one; a shared child (fewer than one left) takes its part of the amount.
void CargarNacimiento(CargaFila& k) {
  const Currency hijos = k.Importe(QStringLiteral("HijosLeon"));
  if (!(hijos > Currency())) return;
  const LeyCastillaLeon& ley = L(k.e);
  // A row with children clears the family birth box, which AlquilerYEmpleados would otherwise use
  // when the birth deduction is zero.
  k.C(casilla::DED_NACIMIENTO_FAMILIA_LEON) = Currency();
  int orden = Entero(k.Importe(QStringLiteral("NumeroOrdenLeon")));
  double quedan = hijos.ADouble();
  Currency total;
  if (PasaFila(k)) {
    const EscalaOrden& escala = k.Es(QStringLiteral("Municipio5000Leon"), kSi) ? ley.nacimientoRural : ley.nacimiento;
    const bool discapacidad = k.Es(QStringLiteral("HijosNacidosMinusvalidosLeon"), kSi);
    // Takes one child per turn, starting from the order of the row's first child. With 2.5
    // children from order 2, orders 2 and 3 pay in full and order 4 pays half of the last step's
    // amount. Over the income limit the loop is skipped and the row adds zero.
    for (; quedan > 0; ++orden, quedan -= 1) {
      Currency importe = TramoDeOrden(escala, orden).importe;
      if (quedan < 1) importe = RedondearImporte(importe * quedan);
      // Each turn overwrites the box, so it ends with the order of the last child; an order of 0
      // or less is stored as 1.
      k.C(casilla::ORDEN_NACIMIENTO_LEON) = orden <= 1 ? 1 : orden;
      // Doubling comes after the fraction has been rounded, and applies to every child of the row,
      // as the field belongs to the row and not to one child.
      if (discapacidad) importe = RedondearImporte(importe * 2);
      total += importe;
    }
  }
  // This correction has to come before the comparison below, which must see the corrected order: a
  // stored 3 becomes 2 when the children share a date.
  if (k.e.HijosMismaFecha && k.C(casilla::ORDEN_NACIMIENTO_LEON) == Currency(3))
    k.C(casilla::ORDEN_NACIMIENTO_LEON) = 2;
  k.C(casilla::DED_NACIMIENTO_LEON) += k.Parte(total);
  // An order higher than ORDEN_ULTIMO_HIJO moves to the second box and empties the first, so after
  // a row only one of the two receives it.
  if (k.C(casilla::ORDEN_ULTIMO_HIJO) < k.C(casilla::ORDEN_NACIMIENTO_LEON)) {
    k.C(casilla::ORDEN_NACIMIENTO_LEON_2) = k.C(casilla::ORDEN_NACIMIENTO_LEON);
    k.C(casilla::ORDEN_NACIMIENTO_LEON) = Currency();
  }
}

// Needs the box of descendants under 4 to be filled beforehand, as no rule of this block writes
// it. Without such a descendant the contributions are ignored.
void CargarCuotasEmpleada(CargaFila& k) {
  if (!(k.C(casilla::DESCENDIENTES_MENORES_4_NACIMIENTO) > Currency()) ||
      !(k.Importe(QStringLiteral("CuotasSSLeon")) > Currency()))
    return;
  // The same rounded share goes to two boxes: AlquilerYEmpleados later turns the first into a
  // deduction by rate and cap, while the second keeps the contributions paid. The employee's
  // number is that of the last row loaded.
  const Currency v = k.ParteDe(QStringLiteral("CuotasSSLeon"));
  k.C(casilla::DED_EMPLEADOS_HOGAR_LEON) += v;
  k.C(casilla::CUOTAS_EMPLEADOS_HOGAR_LEON) += v;
  k.C(casilla::NIF_EMPLEADA_HOGAR_LEON) = NifANumero(k.Texto(QStringLiteral("NIF")).trimmed());
}

// The young test of the dwelling and the rent: by the row's holders in the joint column (half
// when one of two holders alone is young), by the column's person otherwise. Without a spouse
// every column is the declarant's.
Joven JovenFila(const CargaFila& k) {
  const EstadoCalculo& e = k.e;
  // The age must be strictly below the limit: with a limit of 36, a person of 35 passes and one of
  // 36 does not.
  const int limite = L(e).edadJoven;
  const bool declarante = e.EdadDeclarante < limite;
  const bool conyuge = e.HayConyuge && e.EdadConyuge < limite;
  const auto si = [](bool joven) { return joven ? Joven::Todo : Joven::Nada; };
  // Replacing the person by "D" keeps a joint column without a spouse out of the holders' test
  // below, where a row in the spouse's name would fail.
  const QString p = e.HayConyuge ? k.Persona() : QStringLiteral("D");
  if (p.isEmpty()) {
    switch (k.TitularesFila()) {
      case Titulares::Declarante: return si(declarante);
      case Titulares::Conyuge: return si(conyuge);
      // With both as holders, one young and one not give Mitad, so a price of 1,000 counts as 500
      // before the row's share.
      case Titulares::Ambos: return declarante && conyuge ? Joven::Todo : declarante || conyuge ? Joven::Mitad : Joven::Nada;
    }
  }
  if (p == u'D') return si(declarante);
  if (p == u'C') return si(conyuge);
  return Joven::Nada;
}

// The amount that the young test leaves, before the row's share; none when it fails.
std::optional<Currency> DeJovenes(const CargaFila& k, Currency importe) {
  switch (JovenFila(k)) {
    case Joven::Todo: return importe;
    case Joven::Mitad: return Mitad(importe);
    case Joven::Nada: break;
  }
  // An empty result is not the same as zero: callers then write nothing at all, neither amounts
  // nor rental marks.
  return std::nullopt;
}

// Adds up the price only. The cap on the price, the rate and the income test come later, in
// CuidadoYViviendaRural.
void CargarViviendaRural(CargaFila& k) {
  const Currency v = k.Importe(QStringLiteral("ViviendaCastillaLeon"));
  if (!(v > Currency())) return;
  if (const auto importe = DeJovenes(k, v)) k.C(casilla::DED_VIVIENDA_JOVENES_RURAL_LEON) += k.Parte(*importe);
}

// The rent of young tenants: the 25 % case when the row has it, else the 20 % one.
void CargarAlquiler(CargaFila& k) {
  const Currency a20 = k.Importe(QStringLiteral("Alquiler20CastillaLeon"));
  const Currency a25 = k.Importe(QStringLiteral("Alquiler25CastillaLeon"));
  // The test is on the rounded shares, so a rent whose share comes to zero leaves no mark and
  // takes up no rental slot.
  if (!(k.Parte(a20) + k.Parte(a25) > Currency())) return;
  // A row with both rents uses the 25 % one alone; its 20 % rent is not added.
  const bool rural = !a25.EsCero();
  const auto importe = DeJovenes(k, rural ? a25 : a20);
  if (!importe) return;
  const Currency renta = k.Parte(*importe);
  k.C(rural ? casilla::ALQUILER_JOVENES_RURAL_LEON : casilla::DED_ALQUILER_JOVENES_LEON) += renta;
  // The first rental takes the first type box and a later one the second, where 2 stands for the
  // rural case and 1 for the general. It relies on an empty type box being 0.
  k.C(k.C(casilla::TIPO_ALQUILER_1).EsCero() ? casilla::TIPO_ALQUILER_1 : casilla::TIPO_ALQUILER_2) = rural ? 2 : 1;
  k.AnotarArrendamiento(renta);
}

// Child care: the nursery option ("No" to the household employee) or the employee's.
void CargarCuidado(CargaFila& k) {
  if (!(k.C(casilla::DESCENDIENTES_MENORES_4_NACIMIENTO) > Currency()) ||
      !(k.Importe(QStringLiteral("CuidadoHijosLeon")) > Currency()))
    return;
  const Currency contador = k.Importe(QStringLiteral("Contador"));
  k.C(casilla::CONTADOR_CUIDADO_GUARDERIA_LEON) = Currency();
  // Only the exact text "No" selects the nursery; a blank field is treated as the employee's case.
  // The mark set here is what later leads CuidadoYViviendaRural to Guarderia.
  if (k.Es(QStringLiteral("EmpleadaHogarLeon"), QStringLiteral("No"))) {
    k.C(casilla::MARCA_GUARDERIA_LEON) = 1;
    k.C(casilla::CONTADOR_CUIDADO_GUARDERIA_LEON) = contador;
    k.C(casilla::CONTADOR_CUIDADO_EMPLEADA_LEON) = Currency();
  } else {
    k.C(casilla::CONTADOR_CUIDADO_EMPLEADA_LEON) = contador;
  }
  k.C(casilla::DED_CUIDADO_HIJOS_LEON) += k.ParteDe(QStringLiteral("CuidadoHijosLeon"));
  // The first number found is kept and later rows do not replace it, unlike the household
  // employee's number, where the last row wins.
  if (k.C(casilla::NIF_GUARDERIA_LEON).EsCero())
    k.C(casilla::NIF_GUARDERIA_LEON) = NifANumero(k.Texto(QStringLiteral("NIF")).trimmed());
}

// A taxpayer living in a public residence loses his disability amount; the joint column keeps
// both spouses' amounts in box 1529.
void CargarResidencias(CargaFila& k) {
  if (!(k.C(casilla::DED_DISCAPACIDAD_LEON) > Currency()) && !(k.C(casilla::DISCAPACITADOS_CONYUGE_LEON) > Currency()))
    return;
  const bool si = k.Es(QStringLiteral("ResidenciasPublicasContribuyenteLeon"), kSi);
  const QString p = k.Persona();
  if (p.isEmpty()) {
    if (si) switch (k.TitularesFila()) {
        case Titulares::Declarante: k.C(casilla::DED_DISCAPACIDAD_LEON) = Currency(); break;
        case Titulares::Conyuge: k.C(casilla::DISCAPACITADOS_CONYUGE_LEON) = Currency(); break;
        case Titulares::Ambos:
          k.C(casilla::DED_DISCAPACIDAD_LEON) = Mitad(k.C(casilla::DED_DISCAPACIDAD_LEON));
          k.C(casilla::DISCAPACITADOS_CONYUGE_LEON) = Mitad(k.C(casilla::DISCAPACITADOS_CONYUGE_LEON));
          break;
      }
    // The spouse's amount is moved, not copied. Zeroing its box keeps a later row, and
    // DiscapacidadYAdopcion, which adds that box again, from counting it twice.
    k.C(casilla::DED_DISCAPACIDAD_LEON) += k.C(casilla::DISCAPACITADOS_CONYUGE_LEON);
    k.C(casilla::DISCAPACITADOS_CONYUGE_LEON) = Currency();
  } else if (si) {
    if (p == u'D') k.C(casilla::DED_DISCAPACIDAD_LEON) = Currency();
    if (p == u'C') k.C(casilla::DISCAPACITADOS_CONYUGE_LEON) = Currency();
  }
  // The mark goes only when no disability amount is left for either person.
  if (k.C(casilla::DED_DISCAPACIDAD_LEON).EsCero() && k.C(casilla::DISCAPACITADOS_CONYUGE_LEON).EsCero())
    k.C(casilla::MARCA_FAMILIAR_DISCAPACITADO_LEON) = Currency();
}

// A newly built dwelling, unscaled; a project whose endorsement falls outside the act's dates
// (1 September 2011 to 31 December 2012) records nothing.
void CargarViviendaNueva(CargaFila& k) {
  const Currency v = k.Importe(QStringLiteral("AdquisicionVivNuevaLeon"));
  if (!(v > Currency())) return;
  const auto fecha = FechaCampo(k.fila, QStringLiteral("FechaProyectoViviendaLeon"));
  // A row without a project date skips the date test and still adds its price, but leaves the
  // row's counter unset.
  if (fecha) {
    // Splits yyyymmdd by division: 20110901 gives 2011, then 201109 % 100 = 9, then 1. Both ends
    // of the period are accepted.
    const auto dia = [](int f) { return QDate(f / 10000, f / 100 % 100, f % 100); };
    const LeyCastillaLeon& ley = L(k.e);
    if (*fecha < dia(ley.proyectoDesde) || *fecha > dia(ley.proyectoHasta)) return;
    k.C(casilla::CONTADOR_VIVIENDA_NUEVA_LEON) = k.Importe(QStringLiteral("Contador"));
  }
  k.C(casilla::DED_VIVIENDA_NUEVA_LEON) += v;
}

// A fixed amount for each row that says yes, with no income test at this point;
// CuidadoYViviendaRural clears the box when the family is over the limit.
void CargarPartoAnterior(CargaFila& k) {
  if (k.Es(QStringLiteral("PartoMultipleEjerAnteriorLeon"), kSi))
    k.C(casilla::DED_PARTO_MULTIPLE_ANTERIOR_LEON) += k.Parte(L(k.e).partoAnterior);
}

// The vehicle, unscaled, with the number of its owners; the row's last field.
void CargarMovilidad(CargaFila& k) {
  // Set before the early return, so the row ends even when it has no vehicle. A rule placed after
  // this one would not be reached.
  k.terminada = true;
  const Currency v = k.Importe(QStringLiteral("MovilidadSostenibleLeon"));
  if (!(v > Currency())) return;
  k.C(casilla::DED_MOVILIDAD_LEON) += v;
  // Copies the running total and not this row's price alone. The copy preserves the price, because
  // Movilidad later multiplies the deduction box by the rate.
  k.C(casilla::MOVILIDAD_LEON_PRECIO) = k.C(casilla::DED_MOVILIDAD_LEON);
  k.C(casilla::CONTADOR_MOVILIDAD_LEON) = k.Importe(QStringLiteral("Contador"));
  const QString d = k.Duenos();
  const bool uno = d == QLatin1String("D.") || d == QLatin1String("C.") || d == QLatin1String(".D") ||
                   d == QLatin1String(".C") || !k.e.HayConyuge;
  // Movilidad divides the cap by this number in some editions, so it must stay 1 or 2 once a
  // vehicle is recorded. "DC" or ".." gives 2, provided there is a spouse.
  k.C(casilla::MARCA_MOVILIDAD_LEON) = uno ? 1 : 2;
}

ReglasCarga ConstruirCarga(const Ley& l) {
  using namespace regla;
  const LeyCastillaLeon& ley = Figuras<LeyCastillaLeon>(l);
  // What a box holds after loading differs by rule. National adoption is already money, since the
  // amount per child is the factor; international adoption and multiple births are still counts
  // that final steps convert. Donations are loaded twice, as one box is later scaled and the other
  // keeps the sum given. The entity rule passes box 0 because the rule before it has already added
  // the investment. CargarMovilidad must remain last.
  return {
      Propia(CargarFamiliaNumerosa),
      MarcaSi(QStringLiteral("Municipio5000Leon"), kSi, casilla::NIVEL_NACIMIENTO_LEON, 2),
      MarcaSi(QStringLiteral("Municipio5000Leon"), QStringLiteral("No"), casilla::NIVEL_NACIMIENTO_LEON, 1),
      Propia(CargarNacimiento),
      SumarParte(QStringLiteral("AdopcionNacionalLeon"), casilla::DED_ADOPCION_LEON, ley.adopcion.ADouble()),
      SumarParte(QStringLiteral("AdopcionInternacionalCastillaLeon"), casilla::DED_ADOPCION_INTERNACIONAL_LEON),
      SumarEntero(QStringLiteral("NumeroHijosPartoMultipleLeon"), casilla::DED_PARTO_MULTIPLE_LEON),
      Propia(CargarCuotasEmpleada),
      Propia(CargarViviendaRural),
      Propia(CargarAlquiler),
      SumarParte(QStringLiteral("DonacionesLeon"), casilla::DED_DONACIONES_PATRIMONIO_LEON),
      SumarParte(QStringLiteral("DonacionesLeon"), casilla::DONACIONES_LEON),
      SumarParte(QStringLiteral("RestauracionLeon"), casilla::DED_INVERSION_PATRIMONIO_LEON),
      Propia(CargarCuidado),
      Propia(CargarResidencias),
      SumarParte(QStringLiteral("EnergeticosCastillaLeon"), casilla::DED_MEDIOAMBIENTE_LEON),
      Propia(CargarViviendaNueva),
      Propia(CargarPartoAnterior),
      SumarParte(QStringLiteral("RehabilitacionAlquilerLeon"), casilla::DED_REHABILITACION_ALQUILER_LEON),
      SumarParte(QStringLiteral("DedFamiliaresPendientesLeon"), casilla::DED_PENDIENTE_2019_LEON),
      SumarParte(QStringLiteral("DedFamiliaresPendientes2Leon"), casilla::DED_PENDIENTE_2020_LEON),
      SumarParte(QStringLiteral("DedFamiliaresPendientes3Leon"), casilla::DED_PENDIENTE_2021_LEON),
      SumarParte(QStringLiteral("FomentoEmprendimientoLeon"), casilla::DED_EMPRENDIMIENTO_LEON),
      Entidad(QStringLiteral("FomentoEmprendimientoLeon"), 0, kEntidadesA),
      SumarParte(QStringLiteral("FomentoInvestigacionLeon"), casilla::DED_INVESTIGACION_LEON),
      Propia(CargarMovilidad),
  };
}

// ---- Final computing ----

Currency BaseFamiliar(const ColumnaAutonomica& k) {
  // The edition's switch chooses between the regional minimum and the general one.
  return k.C(casilla::DA_BASES) - k.C(L(k.e).minimoAutonomico ? casilla::RES_MIN_TOTAL_AUT : casilla::RES_MIN_TOTAL);
}

bool PasaFamiliar(const ColumnaAutonomica& k) { return Cumple(k, BaseFamiliar(k), L(k.e).renta); }

// Heritage donations first, then the investments, then the research donations, within one tenth
// of the bases together (art. 9: "la base máxima conjunta de las tres deducciones").
void Patrimonio(ColumnaAutonomica& k) {
  const LeyCastillaLeon& ley = L(k.e);
  if (k.C(casilla::DED_DONACIONES_PATRIMONIO_LEON) > Currency() ||
      k.C(casilla::DED_INVERSION_PATRIMONIO_LEON) > Currency() || k.C(casilla::DED_INVESTIGACION_LEON) > Currency()) {
    // The limit applies to the sums given and not to the deductions, so it comes before the rates.
    // With bases of 30,000 and a share of 0.10 the limit is 3,000: donations of 2,000 and
    // investments of 1,500 leave 2,000 and 1,000, and research gets 0.
    Currency limite = ParteDe(k.C(casilla::BASES_SOMETIDAS), ley.patrimonioLimite);
    for (int b : {casilla::DED_DONACIONES_PATRIMONIO_LEON, casilla::DED_INVERSION_PATRIMONIO_LEON,
                  casilla::DED_INVESTIGACION_LEON}) {
      k.Tope(b, limite);
      limite -= k.C(b);
    }
  }
  // The rate for research is missing here because ConstruirFinales applies it as a step of its
  // own; adding it would apply it twice.
  k.Tasa(casilla::DED_DONACIONES_PATRIMONIO_LEON, ley.patrimonio);
  k.Tasa(casilla::DED_INVERSION_PATRIMONIO_LEON, ley.patrimonio);
}

void PartoMultiple(ColumnaAutonomica& k) {
  // On entry the box holds the number of children and on exit an amount, so the step must run
  // once. It also has to precede AlquilerYEmpleados, which may clear the birth deduction or fill
  // it from another box.
  if (!(k.C(casilla::DED_PARTO_MULTIPLE_LEON) > Currency())) return;
  const LeyCastillaLeon& ley = L(k.e);
  // With a threshold of 3, two children take the first rate and three or more the second: a birth
  // deduction of 1,000 at a rate of 0.5 gives 500.
  k.C(casilla::DED_PARTO_MULTIPLE_LEON) = RedondearImporte(
      k.C(casilla::DED_NACIMIENTO_LEON) * (k.C(casilla::DED_PARTO_MULTIPLE_LEON) < Currency(ley.partoMultipleHijos)
                                               ? ley.partoMultiple
                                               : ley.partoMultipleVarios));
}

// The nursery's expenses less the state's nursery increase of the maternity deduction (box 1552),
// within the cap less that increase.
void Guarderia(ColumnaAutonomica& k) {
  const Currency tope = L(k.e).guarderiaTope;
  k.C(casilla::BASE_GUARDERIA_LEON) = k.C(casilla::RES_DED_GUARDERIA);
  k.C(casilla::BASE_CUIDADO_HIJOS_GUARDERIA_LEON) = k.C(casilla::DED_CUIDADO_HIJOS_LEON);
  // When the state increase already covers the expenses, nothing is left to deduct and the
  // nursery's number is removed too.
  if (!(k.C(casilla::RES_DED_GUARDERIA) < k.C(casilla::DED_CUIDADO_HIJOS_LEON))) {
    Limpiar(k, {casilla::DED_CUIDADO_HIJOS_LEON, casilla::NIF_GUARDERIA_LEON});
    return;
  }
  Currency importe;
  if (k.C(casilla::DED_CUIDADO_HIJOS_LEON) > tope) {
    // The increase is taken from the cap when the expenses exceed it, and from the expenses
    // otherwise. With a cap of 1,000 and an increase of 300, expenses of 1,500 give 700 and
    // expenses of 800 give 500. An increase above the cap gives 0.
    importe = tope - k.C(casilla::RES_DED_GUARDERIA);
    if (importe < Currency()) {
      importe = Currency();
      Limpiar(k, {casilla::NIF_GUARDERIA_LEON, casilla::CONTADOR_CUIDADO_GUARDERIA_LEON});
    }
  } else {
    importe = k.C(casilla::DED_CUIDADO_HIJOS_LEON) - k.C(casilla::RES_DED_GUARDERIA);
  }
  if (importe > tope) {
    k.C(casilla::TOPE_GUARDERIA_LEON) = std::max(tope - k.C(casilla::BASE_GUARDERIA_LEON), Currency());
    k.Tope(casilla::DED_CUIDADO_HIJOS_LEON, k.C(casilla::TOPE_GUARDERIA_LEON));
  } else {
    // The nursery's result is deducted in full; no rate applies to it, unlike the employee's.
    k.C(casilla::DED_CUIDADO_HIJOS_LEON) = importe;
    k.C(casilla::TOPE_GUARDERIA_LEON) = k.C(casilla::DED_CUIDADO_HIJOS_LEON);
  }
}

void CuidadoYViviendaRural(ColumnaAutonomica& k) {
  const LeyCastillaLeon& ley = L(k.e);
  const bool guarderia = k.C(casilla::MARCA_GUARDERIA_LEON) == Currency(1);
  // Over the limit, the multiple-birth and heritage boxes worked out by the two earlier steps are
  // cleared here as well. The care expenses are first kept in their base box, so only the
  // deduction is lost.
  if (!PasaFamiliar(k)) {
    Limpiar(k, {casilla::DED_VIVIENDA_JOVENES_RURAL_LEON, casilla::NIF_GUARDERIA_LEON, casilla::DED_PARTO_MULTIPLE_LEON,
                casilla::DED_PARTO_MULTIPLE_ANTERIOR_LEON, casilla::DED_DONACIONES_PATRIMONIO_LEON,
                casilla::DED_INVERSION_PATRIMONIO_LEON});
    k.C(guarderia ? casilla::BASE_CUIDADO_HIJOS_GUARDERIA_LEON : casilla::BASE_CUIDADO_HIJOS_EMPLEADA_LEON) =
        k.C(casilla::DED_CUIDADO_HIJOS_LEON);
    k.C(casilla::DED_CUIDADO_HIJOS_LEON) = Currency();
    return;
  }
  if (guarderia) {
    Guarderia(k);
  } else {
    // The base is copied before the rate overwrites it. Here the cap limits the deduction: 2,000
    // at 0.3 gives 600, and a cap of 500 leaves 500.
    k.C(casilla::BASE_CUIDADO_HIJOS_EMPLEADA_LEON) = k.C(casilla::DED_CUIDADO_HIJOS_LEON);
    k.Tasa(casilla::DED_CUIDADO_HIJOS_LEON, ley.empleada);
    k.Tope(casilla::DED_CUIDADO_HIJOS_LEON, ley.empleadaTope);
    k.C(casilla::DED_CUIDADO_HIJOS_LEON_COPIA) = k.C(casilla::DED_CUIDADO_HIJOS_LEON);
  }
  // The base box keeps the full price. For the dwelling the cap limits the price and the rate
  // comes after it, the reverse of the employee's order above.
  k.C(casilla::BASE_VIVIENDA_JOVENES_RURAL_LEON) = k.C(casilla::DED_VIVIENDA_JOVENES_RURAL_LEON);
  k.Tope(casilla::DED_VIVIENDA_JOVENES_RURAL_LEON, ley.ruralBase);
  k.Tasa(casilla::DED_VIVIENDA_JOVENES_RURAL_LEON, ley.rural);
}

// The adoption expenses, national and international alike, within the family limits (arts. 4.5
// and 10).
void DiscapacidadYAdopcion(ColumnaAutonomica& k) {
  k.C(casilla::DED_DISCAPACIDAD_LEON) +=
      k.C(casilla::DISCAPACITADOS_CONYUGE_LEON) + k.C(casilla::DED_DISCAPACIDAD_FAMILIAR_LEON);
  // Up to here the international box holds children, as shares of the rows; PorCada turns them
  // into money. National adoption needs no such step.
  if (PasaFamiliar(k))
    k.C(casilla::DED_ADOPCION_INTERNACIONAL_LEON) =
        PorCada(L(k.e).adopcionInternacional, k.C(casilla::DED_ADOPCION_INTERNACIONAL_LEON));
  else
    Limpiar(k, {casilla::DED_DISCAPACIDAD_LEON, casilla::DED_ADOPCION_INTERNACIONAL_LEON, casilla::DED_ADOPCION_LEON});
  // FamiliaresDelAno reads only the international box, so national adoption reaches the quota
  // through this sum. Over the limit both are zero by now.
  k.C(casilla::DED_ADOPCION_INTERNACIONAL_LEON) += k.C(casilla::DED_ADOPCION_LEON);
}

// The rent of box `renta` at its rate and cap on the shared rent boxes, into box 1413.
void AlquilerJoven(ColumnaAutonomica& k, int renta, double tasa, Currency tope) {
  if (!(k.C(renta) > Currency())) return;
  // The rent is saved first because in the general case `renta` is the same box that receives the
  // deduction at the end. A column without this kind of rent returns earlier and leaves the shared
  // boxes as they were.
  k.C(casilla::ALQUILER_DEDUCCION) = k.C(renta);
  k.C(casilla::DED_ALQUILER_AUTONOMICA) = RedondearImporte(k.C(casilla::ALQUILER_DEDUCCION) * tasa);
  k.Tope(casilla::DED_ALQUILER_AUTONOMICA, tope);
  k.C(casilla::DED_ALQUILER_JOVENES_LEON) = k.C(casilla::DED_ALQUILER_AUTONOMICA);
}

void AlquilerYEmpleados(ColumnaAutonomica& k) {
  // The return also skips the birth fallback at the end, so a family over the limit cannot get the
  // birth deduction back through it.
  if (!PasaFamiliar(k)) {
    LimpiarCasillasComunes(k.e, k.columna);
    Limpiar(k, {casilla::DED_ALQUILER_JOVENES_LEON, casilla::DED_EMPLEADOS_HOGAR_LEON, casilla::DED_NACIMIENTO_LEON});
    return;
  }
  const LeyCastillaLeon& ley = L(k.e);
  AlquilerJoven(k, casilla::DED_ALQUILER_JOVENES_LEON, ley.alquiler, ley.alquilerTope);
  AlquilerJoven(k, casilla::ALQUILER_JOVENES_RURAL_LEON, ley.alquilerRural, ley.alquilerTopeRural);
  k.Tasa(casilla::DED_EMPLEADOS_HOGAR_LEON, ley.cuotas);
  k.Tope(casilla::DED_EMPLEADOS_HOGAR_LEON, ley.cuotasTope);
  // Applies only when the rows left no birth deduction. The multiple-birth amount has been worked
  // out earlier and does not take this figure into account.
  if (k.C(casilla::DED_NACIMIENTO_LEON).EsCero())
    k.C(casilla::DED_NACIMIENTO_LEON) = k.C(casilla::DED_NACIMIENTO_FAMILIA_LEON);
}

// The vehicle's cap, shared among its owners in the edition that counts them.
void Movilidad(ColumnaAutonomica& k) {
  const LeyCastillaLeon& ley = L(k.e);
  k.Tasa(casilla::DED_MOVILIDAD_LEON, ley.movilidad);
  const bool porPersonas = ley.movilidadPorPersonas;
  // The joint cap needs a joint column with a spouse and, in the edition that counts owners, two
  // owners of the vehicle.
  const bool conjunta =
      k.Conjunta() && k.e.HayConyuge && (!porPersonas || k.C(casilla::MARCA_MOVILIDAD_LEON) > Currency(1));
  Currency tope = conjunta ? ley.movilidadTopeConjunta : ley.movilidadTope;
  // With caps of 2,000 and 3,000 and two owners, the joint column gets 1,500 and an individual one
  // 1,000. The mark is 0 when there is no vehicle, and the test avoids dividing by it.
  if (porPersonas && k.C(casilla::MARCA_MOVILIDAD_LEON) > Currency())
    tope = RedondearImporte(tope / k.C(casilla::MARCA_MOVILIDAD_LEON));
  k.Tope(casilla::DED_MOVILIDAD_LEON, tope);
}

// What is left of the regional quota after the state deductions' regional parts and every
// other deduction of the community.
void Restante(ColumnaAutonomica& k) {
  // Needs finished amounts, so it follows every rate and cap. The family deductions are left out
  // on purpose of the list, as the next two steps take them from what remains; a new deduction
  // outside that group has to be added here to lower the quota.
  k.restante = k.CuotaRestante(
      {casilla::DED_VIVIENDA_AUTONOMICA, casilla::RES_DED_BIC_AUT, casilla::RES_DED_DONATIVOS_AUT,
       casilla::RES_DED_INV_EMPRESARIAL_AUT, casilla::RES_DED_RIC_AUT, casilla::RES_DED_RIC_AUT_2,
       casilla::RES_DED_CEUTA_AUT, casilla::RES_DED_ALQUILER_AUT, casilla::DED_DISCAPACIDAD_LEON,
       casilla::DED_VIVIENDA_JOVENES_RURAL_LEON, casilla::DED_DONACIONES_PATRIMONIO_LEON,
       casilla::DED_INVESTIGACION_LEON, casilla::DED_INVERSION_PATRIMONIO_LEON, casilla::DED_ALQUILER_JOVENES_LEON,
       casilla::DED_MEDIOAMBIENTE_LEON, casilla::DED_VIVIENDA_NUEVA_LEON, casilla::DED_EMPRENDIMIENTO_LEON,
       casilla::DED_REHABILITACION_ALQUILER_LEON, casilla::DED_MOVILIDAD_LEON});
}

// The pending family deductions of the three earlier years, oldest first, on the remaining
// quota: box 1872 what is applied; the 2020 and 2021 rests stay pending (1874, 1787). The
// oldest year's rest has no later year to go to and is dropped.
void Pendientes(ColumnaAutonomica& k) {
  struct Pendiente {
    int casilla, resto;
  };
  // The order of the entries is the order of payment, and a 0 means that the rest has no box.
  const Pendiente pendientes[] = {{casilla::DED_PENDIENTE_2019_LEON, 0},
                                  {casilla::DED_PENDIENTE_2020_LEON, casilla::DED_PENDIENTE_2020_APLICADA_LEON},
                                  {casilla::DED_PENDIENTE_2021_LEON, casilla::DED_PENDIENTE_2021_APLICADA_LEON}};
  for (const Pendiente& p : pendientes) {
    // With 250 left and pending amounts of 100, 200 and 50, the amounts applied are 100, 150 and
    // 0, and the rests of the last two years are 50 and 50.
    const Currency aplicado = k.TomarDeCuota(k.C(p.casilla));
    // The first year assigns and the others add, which drops any earlier value of the box; the
    // 2019 entry must therefore stay first.
    if (p.casilla == casilla::DED_PENDIENTE_2019_LEON)
      k.C(casilla::DED_PENDIENTE_APLICADA_LEON) = aplicado;
    else
      k.C(casilla::DED_PENDIENTE_APLICADA_LEON) += aplicado;
    // Despite their names, these boxes receive what was not applied.
    if (p.resto) k.C(p.resto) = k.C(p.casilla) - aplicado;
  }
}

// The family deductions of the year on what the pending ones left: box 1785 what is applied,
// box 1788 what stays pending; the deductions' own boxes keep their amounts.
void FamiliaresDelAno(ColumnaAutonomica& k) {
  bool primera = true;
  for (int b : {casilla::DED_PARTO_MULTIPLE_ANTERIOR_LEON, casilla::DED_FAMILIA_NUMEROSA_LEON,
                casilla::DED_NACIMIENTO_LEON, casilla::DED_PARTO_MULTIPLE_LEON, casilla::DED_CUIDADO_HIJOS_LEON,
                casilla::DED_ADOPCION_INTERNACIONAL_LEON, casilla::DED_EMPLEADOS_HOGAR_LEON}) {
    const Currency f = k.C(b);
    // Must be read before TomarDeCuota, which uses up the quota. An amount equal to the quota does
    // not count as fitting, but it adds 0 to the pending box. With 300 left, 100 and 200 are
    // applied in full and a following 50 stays pending.
    const bool cabe = f < k.restante;
    const Currency aplicado = k.TomarDeCuota(f);
    if (primera && cabe)
      k.C(casilla::DED_FAMILIA_APLICADA_LEON) = aplicado;
    else
      k.C(casilla::DED_FAMILIA_APLICADA_LEON) += aplicado;
    if (!cabe) k.C(casilla::DED_PENDIENTE_2022_LEON) += f - aplicado;
    primera = false;
  }
}

PasosAutonomicos ConstruirFinales(const Ley& l) {
  using namespace paso;
  const LeyCastillaLeon& ley = Figuras<LeyCastillaLeon>(l);
  // The birth order and level are cleared after AlquilerYEmpleados, the last step that can change
  // the birth deduction. A Copiar before the rate keeps the capped base, as for the environment
  // and the rehabilitation; for entrepreneurship it comes after rate and cap and keeps the
  // deduction. Restante, Pendientes and FamiliaresDelAno must close the list in this order, since
  // each uses the quota left by the one before.
  return {
      Propio(Patrimonio),
      Propio(PartoMultiple),
      Propio(CuidadoYViviendaRural),
      Propio(DiscapacidadYAdopcion),
      Propio(AlquilerYEmpleados),
      LimpiarSiCero(casilla::DED_NACIMIENTO_LEON,
                    {casilla::NIVEL_NACIMIENTO_LEON, casilla::ORDEN_NACIMIENTO_LEON, casilla::ORDEN_NACIMIENTO_LEON_2}),
      Tope(casilla::DED_MEDIOAMBIENTE_LEON, ley.medioambienteBase),
      Copiar(casilla::DED_MEDIOAMBIENTE_LEON, casilla::BASE_MEDIOAMBIENTE_LEON),
      Tasa(casilla::DED_MEDIOAMBIENTE_LEON, ley.medioambiente),
      Tasa(casilla::DED_INVESTIGACION_LEON, ley.investigacion),
      Tasa(casilla::DED_EMPRENDIMIENTO_LEON, ley.emprendimiento),
      Tope(casilla::DED_EMPRENDIMIENTO_LEON, ley.emprendimientoTope),
      Copiar(casilla::DED_EMPRENDIMIENTO_LEON, casilla::ACCIONES_DETALLE),
      Tope(casilla::DED_REHABILITACION_ALQUILER_LEON, ley.rehabilitacionBase),
      Copiar(casilla::DED_REHABILITACION_ALQUILER_LEON, casilla::BASE_REHABILITACION_ALQUILER_LEON),
      Tasa(casilla::DED_REHABILITACION_ALQUILER_LEON, ley.rehabilitacion),
      Tope(casilla::DED_VIVIENDA_NUEVA_LEON, ley.viviendaNuevaBase),
      Tasa(casilla::DED_VIVIENDA_NUEVA_LEON, ley.viviendaNueva),
      Propio(Movilidad),
      Propio(Restante),
      Propio(Pendientes),
      Propio(FamiliaresDelAno),
  };
}

}  // namespace

const BloquesAutonomicos& BloquesCastillaLeon() {
  // The nullptr leaves the second of the three blocks empty: this community supplies only loading
  // rules and final steps.
  return BloquesDe<ConstruirCarga, nullptr, ConstruirFinales>();
}

}  // namespace vex
