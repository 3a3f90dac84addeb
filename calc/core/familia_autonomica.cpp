// What the member processing prepares for the regional family deductions: counts, bases and
// capped amounts per child (births, nursery, school material, care of children), the weights of
// Cantabria's relatives and the disabled-person amounts of the Balearic rules. The regional
// calculators apply the income limits later.
#include <algorithm>

#include <QRegularExpression>

#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/familia_autonomica.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"

namespace vex::familia {

// Returns a reference to the box in the column being filled. Most steps add to it child after
// child, so the boxes also serve as running counters between calls.
Currency& Contexto::B(int casilla) { return C(c, casilla, k.col); }
bool Contexto::ConConyuge() const { return !k.conjunta && c.e.HayConyuge; }
// The result is used as an index into ImportesPersona: 0 for the joint return, 1 the declarant, 2
// the spouse. Callers have to rule out -1 before indexing.
int Contexto::Persona() const {
  if (k.conjunta) return 0;
  if (k.persona == QLatin1String("D")) return 1;
  if (k.persona == QLatin1String("C")) return 2;
  return -1;
}

namespace {

// The unit is the ten-thousandth: Cd(5000) is 0.5 and Cd(100) is one cent.
Currency Cd(std::int64_t diezmilesimas) { return Currency::DesdeDiezmilesimas(diezmilesimas); }
// Used for shares and intermediate amounts that must not yet be rounded like a final amount; R
// does that rounding.
Currency D(double v) { return Currency::DesdeDouble(v); }
Currency R(double v) { return RedondearImporte(v); }

// The first slot of two whose first box is free; the second when both are taken.
int Hueco(Contexto& x, int primero, int segundo) { return x.B(primero).EsCero() ? primero : segundo; }

// What every community counts of a descendant's birth and disability.
void Nacimientos(Contexto& x) {
  const Miembro& m = x.m;
  // Communities with nacimientoPropio count births in a step of their own, so the general count
  // leaves them out.
  if (m.edad == 0 && !x.d.nacimientoPropio) {
    if (m.convivencia > 1) x.B(casilla::PARTE_CONVIVENCIA_AUT) = Cd(5000);
    x.B(casilla::HIJOS_NACIDOS) += 1;
  }
  // The flag opens the disability amount to children of any age; without it only those of age 0
  // qualify. The grade must be at least 33.
  const bool cualquierEdad = m.edad == 0 || x.d.discapacidadCualquierEdad;
  if (cualquierEdad && m.discapacidad > 32) {
    x.B(casilla::NACIMIENTOS_MULTIPLES) += 1;
    x.B(casilla::DED_NACIMIENTO_DISCAPACIDAD_ARAGON) +=
        R(x.c.e.Ley().familiaAutonomica.aragonNacimientoDiscapacidad * x.parte);
  }
}

}  // namespace

// Adds to HIJOS_NACIDOS, which Nacimientos also raises unless nacimientoPropio is set; without
// that flag the same child would be counted twice.
void NacimientoValencia(Contexto& x) {
  const Miembro& m = x.m;
  if (m.edad != 0) return;
  const double s = 1 / x.conv;
  if (x.c.e.HijosMismaFecha) x.B(casilla::CONVIVENCIA_PARTO_MULTIPLE_VALENCIA) = m.convivencia;
  x.B(casilla::MARCA_NACIMIENTO_VALENCIA) = 1;
  // The cohabitants' share is halved again in an individual return with a spouse: two cohabitants
  // give 0.5, and then 0.25.
  const double parte = x.ConConyuge() ? s / 2 : s;
  x.B(casilla::HIJOS_NACIMIENTO_VALENCIA) += D(parte);
  x.B(casilla::HIJOS_NACIDOS) += D(parte);
  // A mental disability counts from grade 33, any other from 65.
  if ((m.Si("MinusvaliaPsiquica") && m.discapacidad > 32) || m.discapacidad > 64)
    x.B(casilla::DED_HIJOS_DISCAPACITADOS_VALENCIA) += 1;
}

// Relies on BloqueDescendienteAutonomico having raised GRADO_DISCAPACIDAD_HIJO_CANARIAS for this
// child before the community's steps run; with the counter at zero nothing is given.
void DiscapacidadCanarias(Contexto& x) {
  const Miembro& m = x.m;
  const bool cualquierEdad = m.edad == 0 || x.d.discapacidadCualquierEdad;
  if (!cualquierEdad || m.discapacidad <= 64 || x.B(casilla::GRADO_DISCAPACIDAD_HIJO_CANARIAS).EsCero()) return;
  // The counter includes the present child, so the first takes amount 0 of the table and the
  // second and later ones amount 1.
  const bool dos = x.B(casilla::GRADO_DISCAPACIDAD_HIJO_CANARIAS) >= Currency(2);
  x.B(casilla::DED_NACIMIENTO_DISCAPACIDAD_CANARIAS) +=
      R(x.c.e.Ley().familiaAutonomica.canariasNacimientoDiscapacidad[dos ? 1 : 0] * x.parte);
  x.B(dos ? casilla::NACIMIENTOS_DISCAPACIDAD_2_CANARIAS : casilla::NACIMIENTOS_DISCAPACIDAD_1_CANARIAS) += D(x.parte);
  x.B(casilla::MARCA_NACIMIENTO_COMPARTIDO_AUT) = 1;
}

// Castilla-La Mancha's amount goes by the children of each birth or adoption, not by the births
// of the year: a child of the same date as the newborn walked just before joins his birth, which
// takes the amount of its new number in place of the old. Working boxes of the column, which no
// form box uses, keep that birth's date and children.
constexpr int kFechaPartoMancha = casilla::FECHA_PARTO_MANCHA, kHijosPartoMancha = casilla::HIJOS_PARTO_MANCHA;

void NacimientoCastillaLaMancha(Contexto& x) {
  const Miembro& m = x.m;
  if (m.edad != 0) return;
  // The adoption date, when filled, identifies the event in place of the birth date.
  QString fecha = m.Lleno("FechaAdopcion") ? m.Texto("FechaAdopcion") : m.Texto("FechaNacimiento");
  fecha.remove(QRegularExpression(QStringLiteral("[^0-9]")));
  // Eighteen digits fit in a 64-bit integer, and the value goes in as raw ten-thousandths without
  // scaling, so equal dates give equal boxes.
  const Currency dia = Cd(fecha.left(18).toLongLong());  // the date's digits, only compared
  // Only the date of the last newborn is remembered, so children of one birth must be walked one
  // after another to be joined.
  const int hijos = x.B(kFechaPartoMancha) == dia ? int(x.B(kHijosPartoMancha).ADouble()) + 1 : 1;
  x.B(kFechaPartoMancha) = dia;
  x.B(kHijosPartoMancha) = Currency(hijos);
  const Currency* importe = x.c.e.Ley().familiaAutonomica.castillaLaManchaNacimiento;
  // Zero children give nothing, and from the third on the third amount applies.
  const auto del = [&](int n) { return n == 0 ? Currency() : R(importe[std::min(n, 3) - 1] * x.parte); };
  // Adding the difference replaces the old amount: the first twin adds del(1), the second del(2) -
  // del(1), and the total is del(2). A new date starts again at del(1) - 0.
  x.B(casilla::DED_NACIMIENTO_MANCHA_FAMILIA) += del(hijos) - del(hijos - 1);
}

void NacimientoAndalucia(Contexto& x) {
  const Miembro& m = x.m;
  const EstadoCalculo& e = x.c.e;
  if (m.edad != 0) return;
  const LeyFamiliaAutonomica& f = e.Ley().familiaAutonomica;
  Currency importe = f.andaluciaNacimiento;
  if (e.HijosMismaFecha) {
    importe = f.andaluciaNacimientoMultiple;
    x.B(casilla::MARCA_PARTO_MULTIPLE_ANDALUCIA) = 2;
  }
  // An earlier single birth's amount, whole or halved, becomes the multiple birth's.
  if (x.B(casilla::DED_NACIMIENTO_ADOPCION_ANDALUCIA) == f.andaluciaNacimiento ||
      x.B(casilla::DED_NACIMIENTO_ADOPCION_ANDALUCIA) == R(f.andaluciaNacimiento * 0.5))
    x.B(casilla::DED_NACIMIENTO_ADOPCION_ANDALUCIA) = x.B(casilla::DED_NACIMIENTO_ADOPCION_ANDALUCIA) * 2;
  // When cohabitants are given, the amount is divided by their number and the column's share is
  // not applied: 200 between 2 gives 100. Otherwise the share decides.
  x.B(casilla::DED_NACIMIENTO_ADOPCION_ANDALUCIA) +=
      m.convivencia > 0 ? R(importe.ADouble() / m.convivencia) : R(importe * x.parte);
}

// Counts the column's share of the child, not a whole child, and leaves the amount out: a share of
// 0.5 adds 0.5.
void NacimientoContado(Contexto& x) {
  if (x.m.edad != 0) return;
  x.B(casilla::NACIMIENTOS_AUT) += D(x.parte);
  x.B(casilla::MARCA_NACIMIENTOS_AUT) = 2;
}

// Takes the children born in the two years before, by age 1 or 2, and adds the column's share of
// each.
void UnoODosMadrid(Contexto& x) {
  if (x.m.edad == 1 || x.m.edad == 2) x.B(casilla::HIJOS_ADOPTADOS) += D(x.parte);
}

// The three boxes weigh the child differently. With a spouse, an individual return and convivencia
// 0 they take 1, 1 and 0.5; with convivencia 2 they take 0.5, the column's share and 0.5.
void UnoODosValencia(Contexto& x) {
  const Miembro& m = x.m;
  if (m.edad != 1 && m.edad != 2) return;
  const double s = 1 / x.conv;
  x.B(casilla::HIJOS_ADOPTADOS) += D(s);
  x.B(casilla::MARCA_NACIMIENTO_VALENCIA) = m.convivencia > 0 ? D(x.parte) : Currency(1);
  x.B(casilla::HIJOS_NACIDOS_12_VALENCIA) += D(x.ConConyuge() && m.convivencia == 0 ? s / 2 : s);
}

namespace {

// The cap of a child who turns 3 in the year, for the part of the year before his birthday.
double TopeTresAnios(const Miembro& m, double tope) { return m.edad == 3 ? tope * m.Mes("FechaNacimiento") / 12 : tope; }

// The nursery expenses of a child under `edades`, with the figures of his community; none
// without expenses.
struct Guarderia {
  Currency gastos, base;
  // Stays null when there is nothing to deduct, and the nursery steps test it before touching a
  // box.
  const LeyFamiliaAutonomica::Guarderia* g = nullptr;
  bool tres = false;
};
// Reads x.guarderias, which must be loaded before the steps run. Each early exit returns g as
// null, whether for lack of expenses, for age or for a community outside the table.
Guarderia GastosGuarderia(Contexto& x, int edades) {
  Guarderia r;
  r.gastos = x.guarderias;
  const int com = x.k.comunidad;
  if (!(r.gastos > Currency()) || x.m.edad >= edades || com < 0 || com >= kComunidadesLey) return r;
  r.tres = x.m.edad == 3;
  // Expenses are split among the cohabitants and then by the column's share: 1,200 with 2
  // cohabitants and a share of 0.5 gives 300.
  r.base = R(r.gastos.ADouble() / x.conv * x.parte);
  r.g = &x.c.e.Ley().familiaAutonomica.guarderia[std::size_t(com)];
  return r;
}

}  // namespace

void GuarderiaAragon(Contexto& x) {
  const Guarderia n = GastosGuarderia(x, 4);
  if (!n.g) return;
  // The form has room for two children; a further one rewrites the second slot, while the
  // deduction box goes on adding each child's amount.
  const int slot = Hueco(x, casilla::GUARDERIA_ARAGON_HIJO_1, casilla::GUARDERIA_ARAGON_HIJO_2);
  x.B(slot) = n.base;
  x.B(slot + 1) = 1;
  // The cap applies child by child, with the rate and the cap rounded separately. With a rate of
  // 0.15, a base of 300 gives 45, which stands unless the shared cap is lower.
  x.B(casilla::DED_GUARDERIA_ARAGON) +=
      std::min(R(n.base * n.g->tipo), R((n.tres ? n.g->maximoTresAnios : n.g->maximo) * x.parte));
}

void GuarderiaCastillaLaMancha(Contexto& x) {
  const Guarderia n = GastosGuarderia(x, 4);
  if (!n.g) return;
  const EstadoCalculo& e = x.c.e;
  const Miembro& m = x.m;
  // Each slot takes four consecutive boxes: the base, 1 with a spouse or 2 without, a fixed 1, and
  // the child's number.
  const int slot = Hueco(x, casilla::GUARDERIA_MANCHA_1, casilla::GUARDERIA_MANCHA_2);
  x.B(slot) = n.base;
  x.B(slot + 1) = e.HayConyuge ? 1 : 2;
  x.B(slot + 2) = 1;
  x.B(slot + 3) = m.contador;
  // Keeps the number of the first child that qualifies; later ones find the box filled.
  if ((e.HayConyuge || m.tributacion == QLatin1String("I")) && x.B(casilla::CONTADOR_GUARDERIA_MANCHA).EsCero())
    x.B(casilla::CONTADOR_GUARDERIA_MANCHA) = m.contador;
  x.B(casilla::DED_GUARDERIA_MANCHA) +=
      std::min(R(n.base * n.g->tipo), R((n.tres ? n.g->maximoTresAnios : n.g->maximo) * x.parte));
}

void GuarderiaMurcia(Contexto& x) {
  const Guarderia n = GastosGuarderia(x, 4);
  if (!n.g) return;
  // Fills the first free box of three. A fourth child finds none, but his deduction is still added
  // below.
  for (int b : {casilla::GUARDERIA_MURCIA_1, casilla::GUARDERIA_MURCIA_2, casilla::GUARDERIA_MURCIA_3})
    if (x.B(b).EsCero()) {
      x.B(b) = n.base;
      break;
    }
  x.B(casilla::DED_GUARDERIA_MURCIA) += std::min(R(n.base * n.g->tipo), R(n.g->maximo * x.parte));
}

void GuarderiaCantabria(Contexto& x) {
  const Guarderia n = GastosGuarderia(x, 3);
  if (!n.g) return;
  const Miembro& m = x.m;
  const int slot = Hueco(x, casilla::GUARDERIA_CANTABRIA_1, casilla::GUARDERIA_CANTABRIA_2);
  const bool despoblado = m.Si("RiesgoDespoblamiento");
  // The share is applied and rounded before dividing by the cohabitants, the reverse of the order
  // used for n.base, so the two can differ by a fraction of a cent.
  const Currency importe = D(R(n.gastos * x.parte).ADouble() / x.conv);
  x.B(slot) = importe;
  // Gives 2 when there is a spouse and no perceptor is named, 1 in the other cases; only the 1
  // carries the amount to the third box.
  x.B(slot + 1) = x.c.e.HayConyuge && m.perceptor.trimmed().isEmpty() ? 2 : 1;
  if (x.B(slot + 1) == Currency(1)) x.B(slot + 2) += importe;
  if (despoblado) x.B(casilla::MARCA_DESPOBLAMIENTO_CANTABRIA) = 1;
  // The depopulation mark changes the rate and the cap together, and below it also chooses the
  // deduction box, so the two kinds add up apart.
  const Currency deduccion = std::min(R(importe * (despoblado ? n.g->tipoDespoblamiento : n.g->tipo)),
                                      R((despoblado ? n.g->maximoDespoblamiento : n.g->maximo) * x.parte));
  x.B(despoblado ? casilla::DED_GUARDERIA_DESPOBLAMIENTO_CANTABRIA : casilla::DED_GUARDERIA_CANTABRIA) += deduccion;
}

void GuarderiaAsturias(Contexto& x) {
  const Guarderia n = GastosGuarderia(x, 4);
  if (!n.g) return;
  const Miembro& m = x.m;
  const int slot = Hueco(x, casilla::GUARDERIA_ASTURIAS_1, casilla::GUARDERIA_ASTURIAS_2);
  const bool despoblado = m.Si("RiesgoDespoblamiento");
  const Currency importe = D(R(n.gastos * x.parte).ADouble() / x.conv);
  x.B(slot) = importe;
  x.B(slot + 1) = x.Compartido() ? 2 : 1;
  // The birth month is recorded only for a child who turns 3, whose cap depends on it.
  if (n.tres) x.B(slot + 2) = m.Mes("FechaNacimiento");
  if (despoblado) x.B(casilla::MARCA_GUARDERIA_DESPOBLAMIENTO_ASTURIAS) = 1;
  // The cap is shared first and then cut by month for a child of 3: 500 for one born in June
  // becomes 500 * 6 / 12 = 250.
  const double tope = TopeTresAnios(m, (despoblado ? n.g->maximoDespoblamiento : n.g->maximo) * x.parte);
  x.B(casilla::DED_GUARDERIA_ASTURIAS) +=
      std::min(R(importe * (despoblado ? n.g->tipoDespoblamiento : n.g->tipo)), R(tope));
}

// Has one rate and one cap, with no depopulation variant; the cap goes through TopeTresAnios for a
// child who turns 3.
void GuarderiaCanarias(Contexto& x) {
  const Guarderia n = GastosGuarderia(x, 4);
  if (!n.g) return;
  const int slot = Hueco(x, casilla::GUARDERIA_CANARIAS_1, casilla::GUARDERIA_CANARIAS_2);
  const Currency importe = R(n.gastos.ADouble() / x.conv * x.parte);
  x.B(slot) = importe;
  x.B(slot + 1) = x.Compartido() ? 2 : 1;
  x.B(casilla::DED_GUARDERIA_CANARIAS) +=
      std::min(R(importe * n.g->tipo), R(TopeTresAnios(x.m, n.g->maximo.ADouble())));
}

void CuidadoAsturias(Contexto& x) {
  const Miembro& m = x.m;
  const LeyFamiliaAutonomica& f = x.c.e.Ley().familiaAutonomica;
  // Any nursery expense rules this deduction out, and GuarderiaAsturias requires some, so one
  // child cannot give both.
  if (x.guarderias > Currency() || m.edad > f.asturiasCuidadoEdad) return;
  double importe = f.asturiasCuidado * x.parte;
  // The year he turns 26, the months before his birthday; the year he turns 25 is whole.
  if (m.edad == f.asturiasCuidadoEdad) {
    // A child born in March counts 2 months and takes 2/12 of the amount; one born in January
    // counts none.
    const int meses = m.Mes("FechaNacimiento") - 1;
    x.B(casilla::MESES_CUIDADO_ASTURIAS) += meses;
    importe = importe * meses / 12;
  }
  x.B(casilla::MARCA_CUIDADO_ASTURIAS) = x.Compartido() || m.convivencia > 1 ? 2 : 1;
  x.B(casilla::DESCENDIENTES_CUIDADO_ASTURIAS) += 1;
  x.B(casilla::DED_CUIDADO_DESCENDIENTES_ASTURIAS) += R(importe);
}

// A working woman's children by their order of birth, every child counting for the order, those
// of 18 or more too; one of 18 or more gives only the amount of a dependent person, with 65 % or
// more whatever his age (Decreto Legislativo 1/2010 de la Región de Murcia, art. 1.Catorce).
void HijosMurcia(Contexto& x) {
  const Miembro& m = x.m;
  const EstadoCalculo& e = x.c.e;
  // The column must belong to a woman: in a joint return either spouse will do, in an individual
  // one only its own holder.
  const bool mujer = (e.SexoDeclarante == QLatin1String("M") && (x.k.conjunta || x.k.persona == QLatin1String("D"))) ||
                     (e.SexoConyuge == QLatin1String("M") && (x.k.conjunta || x.k.persona == QLatin1String("C")));
  const QString p = m.perceptor.trimmed();
  // A child assigned to one parent counts only in that parent's column; with no perceptor he
  // counts in both.
  if (!mujer || !(x.k.conjunta || p.isEmpty() || p == x.k.persona)) return;
  // Raised before the age test so that adult children take up a place in the order.
  x.B(casilla::HIJOS_MUJER_TRABAJADORA_MURCIA) += 1;
  const bool grave = m.discapacidad > 64;
  if (m.edad >= 18) {
    if (grave) {
      x.B(casilla::DED_MUJERES_TRABAJADORAS_MURCIA) += e.Ley().familiaAutonomica.murciaAscendiente;
      x.B(casilla::ASCENDIENTES_MURCIA) += 1;
    }
    return;
  }
  // The place depends on the order in which the children are walked: after a child of 20, one of
  // 10 is second and takes hijos[1].
  const double orden = x.B(casilla::HIJOS_MUJER_TRABAJADORA_MURCIA).ADouble();
  // The third amount serves both the third and later children and a severely disabled child in any
  // place.
  const Currency* hijos = e.Ley().familiaAutonomica.murciaHijos;
  if (orden == 1) {
    x.B(casilla::MARCA_HIJO_1_MURCIA) = 1;
    x.B(casilla::MARCA_HIJO_1_DISCAPACIDAD_MURCIA) = grave ? 1 : 2;
    x.B(casilla::DED_MUJERES_TRABAJADORAS_MURCIA) += grave ? hijos[2] : hijos[0];
  } else if (orden == 2) {
    x.B(casilla::MARCA_HIJO_2_MURCIA) = 1;
    x.B(casilla::MARCA_HIJO_2_DISCAPACIDAD_MURCIA) = grave ? 1 : 2;
    x.B(casilla::DED_MUJERES_TRABAJADORAS_MURCIA) += grave ? hijos[2] : hijos[1];
  } else {
    x.B(casilla::HIJOS_OTROS_MURCIA) += 1;
    x.B(casilla::DED_MUJERES_TRABAJADORAS_MURCIA) += hijos[2];
  }
}

namespace {

// The cap of a school-material scale for the bases of the return; the limits are "up to".
Currency TopeMaterial(const LeyFamiliaAutonomica::TramosMaterial& t, Currency renta) {
  // One cent is added to the limits compared with "less than", so that an income exactly at the
  // limit still qualifies.
  const Currency centimo = Cd(100);
  if (!(renta < t.renta[2] + centimo)) return {};
  // With limits of 100, 200 and 300, an income of 100 takes the first cap, 200 the second, 200.01
  // and 300 the third, and 300.01 has already returned zero.
  return renta < t.renta[0] + centimo ? t.tope[0] : renta > t.renta[1] ? t.tope[2] : t.tope[1];
}

// The second box of a school-material slot: 2 shared, 1 whole, 0 without joint taxation.
int Segunda(const Contexto& x) {
  if (x.m.tributacion == QLatin1String("I") || !x.c.e.HayConyuge) return 0;
  return x.Compartido() ? 2 : 1;
}

// A child's school-material expenses shared by the column and the cohabitants; none without.
bool GastosMaterial(const Contexto& x, Currency& gastos) {
  // Hands over the child's whole expenses; dividing by share and cohabitants is left to the
  // callers.
  gastos = x.material;
  return gastos > Currency();
}

}  // namespace

void MaterialAsturias(Contexto& x) {
  Currency gastos;
  if (!GastosMaterial(x, gastos)) return;
  const EstadoCalculo& e = x.c.e;
  const Currency base = R(gastos.ADouble() * x.parte / x.conv);
  x.B(casilla::HIJOS_ASTURIAS) += D(x.parte);
  const int k = x.Persona();
  const LeyFamiliaAutonomica& f = e.Ley().familiaAutonomica;
  const LeyFamiliaAutonomica::TramosMaterial& t = k == 0 ? f.asturiasMaterialConjunta : f.asturiasMaterialIndividual;
  Currency tope;
  // For a column of neither spouse the cap stays at zero, and so does the deduction, though the
  // expenses are still recorded.
  if (k >= 0) tope = TopeMaterial(t, e.ImportesPersona(k).Importe(0));
  // A large family takes its own cap whatever the income, even where the scale gave zero.
  if (e.GradoFamiliaNumerosa == 1 || e.GradoFamiliaNumerosa == 2) {
    tope = t.numerosa;
    x.B(casilla::MARCA_MATERIAL_NUMEROSA_ASTURIAS) = 1;
  }
  const int slot = Hueco(x, casilla::MATERIAL_ASTURIAS_1, casilla::MATERIAL_ASTURIAS_2);
  x.B(slot) = base;
  x.B(slot + 1) = Segunda(x);
  x.B(casilla::DED_LIBROS_TEXTO_ASTURIAS) += std::min(base, tope);
}

void MaterialBaleares(Contexto& x) {
  Currency gastos;
  if (!GastosMaterial(x, gastos)) return;
  const EstadoCalculo& e = x.c.e;
  const Currency tope = D(e.Ley().familiaAutonomica.balearesMaterial * x.parte);
  if (x.k.conjunta || x.m.tributacion == QLatin1String("C") || e.CompensaConyuges) {
    x.B(casilla::HIJOS_LIBROS_CONJUNTA_BALEARES) += 1;
  } else {
    x.B(casilla::HIJOS_LIBROS_INDIVIDUAL_BALEARES) += 1;
    x.B(casilla::MARCA_LIBROS_INDIVIDUAL_BALEARES) = 1;
  }
  x.B(casilla::HIJOS_LIBROS_BALEARES) += 1;
  x.B(casilla::MATERIAL_ESCOLAR_BALEARES) += R(gastos.ADouble() / x.conv * x.parte);
  // Assigned, not added, because it is worked out afresh from the running totals, which must be
  // raised first. The cap is pooled: at 100 a child, expenses of 150 and 40 give 190, where
  // separate caps would give 140.
  x.B(casilla::DED_LIBROS_TEXTO_BALEARES) = std::min(x.B(casilla::MATERIAL_ESCOLAR_BALEARES),
                                                     D(tope.ADouble() * x.B(casilla::HIJOS_LIBROS_BALEARES).ADouble()));
}

// Only gathers counts and expenses, and sets no deduction box. Each child goes to the whole or the
// shared count, never to both.
void MaterialCastillaLaMancha(Contexto& x) {
  Currency gastos;
  if (!GastosMaterial(x, gastos)) return;
  x.B(casilla::HIJOS_MANCHA) += D(x.parte);
  if (x.k.entero || (x.m.tributacion == QLatin1String("I") && !x.c.e.CompensaConyuges))
    x.B(casilla::HIJOS_MATERIAL_ENTEROS_MANCHA) += 1;
  else x.B(casilla::HIJOS_MATERIAL_COMPARTIDOS_MANCHA) += 1;
  x.B(casilla::MATERIAL_ESCOLAR_MANCHA) += R(gastos.ADouble() / x.conv * x.parte);
}

void MaterialExtremadura(Contexto& x) {
  Currency gastos;
  if (!GastosMaterial(x, gastos)) return;
  x.B(casilla::HIJOS_MATERIAL_EXTREMADURA) += D(x.parte);
  x.B(casilla::MARCA_CONVIVENCIA_AUT) = x.m.convivencia > 1 ? x.m.convivencia : 1;
  // The expenses only open the right to the deduction; the amount is the act's fixed figure,
  // shared by column and cohabitants.
  x.B(casilla::DED_MATERIAL_ESCOLAR_EXTREMADURA) +=
      D(x.c.e.Ley().familiaAutonomica.extremaduraMaterial * x.parte / x.conv);
}

void MaterialAndalucia(Contexto& x) {
  Currency gastos;
  if (!GastosMaterial(x, gastos)) return;
  // Slots are pairs of boxes, free while the first is zero. The search stops at
  // MATERIAL_ANDALUCIA_FIN at the latest.
  int slot = casilla::MATERIAL_ANDALUCIA_1;
  while (slot < casilla::MATERIAL_ANDALUCIA_FIN && !x.B(slot).EsCero()) slot += 2;
  const Currency importe = D(gastos.ADouble() / x.conv * x.parte);
  x.B(slot) = importe;
  x.B(slot + 1) = x.m.convivencia > 1 ? x.m.convivencia : x.Compartido() ? 2 : 1;
  const LeyFamiliaAutonomica& f = x.c.e.Ley().familiaAutonomica;
  // The cap is halved when the child is shared, whatever the number of cohabitants, which has
  // already reduced the expenses.
  const Currency tope = x.Compartido() ? D(f.andaluciaMaterial.ADouble() / 2) : f.andaluciaMaterial;
  x.B(casilla::DED_GASTOS_EDUCATIVOS_ANDALUCIA) += std::min(R(importe * f.andaluciaMaterialTipo), tope);
}

void ConciliacionValencia(Contexto& x) {
  const Miembro& m = x.m;
  const EstadoCalculo& e = x.c.e;
  const bool mujerD = e.SexoDeclarante == QLatin1String("M"), mujerC = e.SexoConyuge == QLatin1String("M");
  // The right goes to a woman's column or to a joint return with a woman in it; when both spouses
  // have the same sex, the declarant's column has it too.
  const bool cabe = (x.k.conjunta && (mujerD || mujerC)) || (x.k.persona == QLatin1String("D") && mujerD) ||
                    (x.k.persona == QLatin1String("C") && mujerC) ||
                    (x.k.persona == QLatin1String("D") && e.SexoDeclarante == e.SexoConyuge);
  if (!cabe) return;
  const int anio = m.Lleno("FechaAdopcion") ? m.Anio("FechaAdopcion") : m.Anio("FechaNacimiento");
  const int mes = m.Mes("FechaNacimiento");
  const int Y = e.Ejercicio;
  const LeyFamiliaAutonomica& f = e.Ley().familiaAutonomica;
  int meses;
  Currency importe;
  // The three years add up to 24 months. For a child born in May, year Y-3 gives 13 - 5 = 8, Y-4
  // gives 12 and Y-5 gives 5 - 1 = 4.
  if (anio == Y - 4) {
    meses = 12;
    importe = f.valenciaConciliacion;
  } else if (anio == Y - 5) {
    meses = mes - 1;
    importe = R(f.valenciaConciliacionMes * meses);
  } else if (anio == Y - 3) {
    meses = 13 - mes;
    importe = R(f.valenciaConciliacionMes * meses);
  } else {
    return;
  }
  const int slot = Hueco(x, casilla::CONCILIACION_VALENCIA_HIJO_1, casilla::CONCILIACION_VALENCIA_HIJO_2);
  x.B(casilla::DED_CONCILIACION_VALENCIA) += importe;
  // The slot holds months, not money. A child born in January of Y-5 gives 0, which leaves the
  // slot free for the next one.
  x.B(slot) = meses;
}

void HijosGalicia(Contexto& x) {
  const Miembro& m = x.m;
  const EstadoCalculo& e = x.c.e;
  const int k = x.Persona();
  // Must precede the income lookup, which would otherwise be indexed with -1.
  if (k < 0) return;
  const Currency base = e.ImportesPersona(k).Importe(0) - e.ImportesPersona(k).Importe(1);
  const LeyFamiliaAutonomica& f = e.Ley().familiaAutonomica;
  // Both limits "no supere" (igual o menor a).
  if (base > f.galiciaRenta) return;
  // Counts children of any age, since an older child or a newborn still sets the place of those
  // who follow.
  x.B(casilla::HIJOS_ANTERIORES_ORDEN_GALICIA) += 1;
  const double orden = x.B(casilla::HIJOS_ANTERIORES_ORDEN_GALICIA).ADouble();
  const bool discapacitado = m.discapacidad >= 33;
  // The amounts of the two years after the birth: by order up to the lower limit, 300 a child
  // above it up to 31,000; the year's own child is the birth step's, and an older one gives none
  // (Decreto Legislativo 1/2011 de Galicia, art. 5.Dos; the agency's help of 2022, 10.11.1).
  if (m.edad == 1 || m.edad == 2) {
    // Up to the lower income limit the amount depends on the place, with the third figure for the
    // third child and later; above it, all places take the same amount.
    double importe = base > f.galiciaRentaBaja ? f.galiciaHijo.ADouble()
                                               : f.galiciaHijoOrden[orden == 1 ? 0 : orden == 2 ? 1 : 2].ADouble();
    // Doubled before the split: an amount of 300 with a grade of 33 and two cohabitants gives 600
    // / 2 = 300.
    if (m.discapacidad > 32) importe *= 2;
    x.B(casilla::HIJOS_ANTERIORES_IMPORTE_GALICIA) += R(importe / x.conv);
  }
  const Currency medio = Cd(5000);
  const Currency cuenta = m.convivencia > 0 || e.HayConyuge ? medio : Currency(1);
  if (orden == 1) {
    x.B(casilla::HIJOS_ANTERIORES_ORDEN_1_GALICIA) += cuenta;
    x.B(casilla::MARCA_HIJOS_ANTERIORES_ORDEN_1_GALICIA) = discapacitado ? 1 : 2;
  } else if (orden == 2) {
    x.B(casilla::HIJOS_ANTERIORES_ORDEN_2_GALICIA) += cuenta;
    x.B(casilla::MARCA_HIJOS_ANTERIORES_ORDEN_2_GALICIA) = discapacitado ? 1 : 2;
  } else {
    x.B(discapacitado ? casilla::HIJOS_ANTERIORES_ORDEN_3_DISCAPACIDAD_GALICIA
                      : casilla::HIJOS_ANTERIORES_ORDEN_3_GALICIA) += medio;
  }
}


// Runs once for a member in a column. It raises the counts common to all communities, then fills
// the context and hands it to the steps listed for the column's community.
void BloqueDescendienteAutonomico(Calculo& c, const Miembro& m, EnColumna& k) {
  // The boxes accumulate, so a second walk over the same member would count him twice.
  if (m.segundaPasada) return;
  const DescriptorComunidad& d = ReglasDeComunidad(k.comunidad);
  // The cohabitants' divisor is never below 1, so the steps can divide by it when convivencia is
  // 0.
  Contexto x{c, m, k, d, k.parte.ADouble(), m.convivencia > 1 ? double(m.convivencia) : 1.0};
  x.B(casilla::ORDEN_ULTIMO_HIJO) += 1;
  // Comes before the community's steps because DiscapacidadCanarias reads this counter with the
  // present child included.
  if (m.discapacidad >= d.gradoDiscapacidadGrave) {
    x.B(casilla::GRADO_DISCAPACIDAD_HIJO_CANARIAS) += 1;
    // Castilla y León's amount is filled only from the joint column, for a member without income
    // of his own; the loop below then passes the counts on to the individual columns.
    if (k.conjunta && !m.EsOtros() && m.rentas.EsCero() && (m.edad > 64 || m.edad < 18 || m.discapacidad == 99)) {
      const LeyFamiliaAutonomica& f = c.e.Ley().familiaAutonomica;
      x.B(casilla::DED_DISCAPACIDAD_FAMILIAR_LEON) +=
          m.edad > 64 ? f.castillaLeonFamiliarMayor65 : f.castillaLeonFamiliar;
      x.B(casilla::FAMILIARES_DISCAPACITADOS_ENTEROS_LEON) += 1;
      x.B(casilla::MARCA_FAMILIAR_DISCAPACITADO_LEON) = 1;
      // The individual columns of the declarant and the spouse: the parent's own column counts
      // the member whole (2585), a member of both counts shared in each (2584).
      const QString p = m.perceptor.trimmed();
      // Looks at no more than the two columns after the joint one, and stops before column 7.
      for (int col = k.col + 1; col <= k.col + 2 && col < 7; ++col) {
        const QString persona = c.e.PersonaColumna(col).trimmed();
        if (persona != QLatin1String("D") && persona != QLatin1String("C")) continue;
        if (p.isEmpty()) C(c, casilla::FAMILIARES_DISCAPACITADOS_COMPARTIDOS_LEON, col) += 1;
        else if (p == persona) C(c, casilla::FAMILIARES_DISCAPACITADOS_ENTEROS_LEON, col) += 1;
        else continue;
        C(c, casilla::MARCA_FAMILIAR_DISCAPACITADO_LEON, col) = 1;
      }
    }
  }
  if (m.discapacidad > 32 || m.edad < 18) {
    x.B(casilla::HIJOS_GALICIA_CUIDADO) += 1;
    if (!m.EsOtros() && (m.edad < 18 || m.discapacidad == 99)) x.B(casilla::DESCENDIENTES_DISCAPACITADOS_MENORES) += 1;
  }
  // Members of other filiations go on only when the text starts with 1. The counters above have
  // already taken them in.
  if (m.EsOtros() && !m.Texto("OtrasFiliaciones").startsWith(u'1')) return;

  Nacimientos(x);
  // Nursery and school expenses are loaded here for all the steps, which read them from the
  // context and skip the child when they are zero.
  x.guarderias = m.Importe("Guarderias");
  x.material = m.Importe("MaterialEscolar");
  // The steps run in the order of the community's table and share the column's boxes, so a step
  // may depend on what an earlier one wrote.
  for (ItemDescendiente item : d.descendiente) item(x);
}

void FamiliaCantabria(Calculo& c, const Miembro& m, EnColumna& k) {
  if (m.segundaPasada || m.Texto("PresentaPatrimonio") == QLatin1String("SI")) return;
  // A member shared between two columns weighs 0.5 in each.
  const Currency peso = k.mitad ? Cd(5000) : Currency(1);
  // The weights add up: a descendant of 2 with a grade of 65 or more counts 2, one for age and one
  // for disability, or 1 when halved.
  if (m.Descendiente() && m.edad < 3) C(c, casilla::DED_CUIDADO_FAMILIARES_CANTABRIA, k.col) += peso;
  if (!m.Descendiente() && m.edad > 70) C(c, casilla::DED_CUIDADO_FAMILIARES_CANTABRIA, k.col) += peso;
  if (m.discapacidad > 64) C(c, casilla::DED_CUIDADO_FAMILIARES_CANTABRIA, k.col) += peso;
}

void DiscapacidadAutonomica(Calculo& c, const Miembro& m, EnColumna& k) {
  const EstadoCalculo& e = c.e;
  const int i = k.col;
  // A positive PeriodoBaleares selects the earlier amounts, for both degrees of disability.
  const bool reducido = e.PeriodoBaleares > 0;
  const LeyFamiliaAutonomica& f = e.Ley().familiaAutonomica;
  // Checks the index before reading, since the first columns have none one or two places back.
  const auto conjuntaAntes = [&](int n) { return i - n >= 0 && e.TiposColumna(i - n) == QLatin1String("C"); };
  if ((m.Si("MinusvaliaPsiquica") && m.discapacidad > 32) || m.discapacidad > 64) {
    C(c, casilla::DED_DISCAPACIDAD_BALEARES_FAMILIA, i) +=
        reducido ? f.balearesDiscapacidadGraveAnterior : f.balearesDiscapacidadGrave;
    if (k.conjunta) {
      C(c, casilla::DISCAPACITADOS_PSIQUICOS_BALEARES, i) += 1;
    } else {
      C(c, casilla::DISCAPACITADOS_CONTADOR_BALEARES, i) += 1;
      // An individual column that follows a joint one within two places also fills the box used by
      // joint returns.
      if (conjuntaAntes(1) || conjuntaAntes(2)) C(c, casilla::DISCAPACITADOS_PSIQUICOS_BALEARES, i) += 1;
    }
  } else {
    // No minimum grade is tested here: a member who misses the severe test takes the lower amount,
    // so the caller decides who gets this far.
    C(c, casilla::DED_DISCAPACIDAD_BALEARES_FAMILIA, i) +=
        reducido ? f.balearesDiscapacidadAnterior : f.balearesDiscapacidad;
    if (k.conjunta) {
      C(c, casilla::DISCAPACITADOS_CONJUNTA_BALEARES, i) += 1;
    } else {
      C(c, casilla::DISCAPACITADOS_FISICOS_BALEARES, i) += 1;
      if (e.TiposColumna(0) == QLatin1String("C")) C(c, casilla::DISCAPACITADOS_CONJUNTA_BALEARES, i) += 1;
    }
  }
}

}  // namespace vex::familia
