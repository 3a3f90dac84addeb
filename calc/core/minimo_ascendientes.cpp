// The ascendant, disability and own-return minimums of a member in a column, state and
// regional, the family counters that go with them, and the sharing among cohabitants.
#include "calc/core/calculo.h"
#include "calc/core/comunidades.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/familia_autonomica.h"
#include "calc/core/ley.h"
#include "calc/core/miembros.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"

namespace vex::familia {

namespace {

Currency Cd(std::int64_t diezmilesimas) { return Currency::DesdeDiezmilesimas(diezmilesimas); }
const Currency kMedio = Cd(5000);

struct Importes {
  Currency disE, asiE, disA, asiA;
};

const LeyMinimos& Regionales(const EstadoCalculo& e, int comunidad) {
  return e.Ley().MinimosAutonomicos(comunidad, e.PeriodoValencia);
}

// The communities whose disability and assistance amounts are their own for every member (from
// 65 %, grave, or from 33 %).
bool Generales(const EstadoCalculo& e, int comunidad, bool grave, Importes& r) {
  if (ReglasDeComunidad(comunidad).discapacidadMiembros != DiscapacidadMiembros::Todos) return false;
  const LeyMinimos& m = Regionales(e, comunidad);
  r.disA = grave ? m.discapacidadGrave : m.discapacidad;
  r.asiA = m.asistencia;
  return true;
}

// The amounts of a member who belongs whole to the column; the assistance only when it applies.
Importes Enteros(const EstadoCalculo& e, const Miembro& m, const EnColumna& k, bool propia) {
  const bool grave = m.discapacidad >= 65;
  const bool asistencia = grave || m.Si("AyudaTercerasPersonas");
  const bool descendiente = m.Descendiente() || m.discapacidad == 99;
  const Ley& ley = e.Ley();
  Importes r;
  r.disE = grave ? ley.minimos.discapacidadGrave : ley.minimos.discapacidad;
  r.asiE = ley.minimos.asistencia;
  r.disA = r.disE;
  r.asiA = r.asiE;
  if (!Generales(e, k.comunidad, grave, r) && !propia) {
    const DiscapacidadMiembros regla = ReglasDeComunidad(k.comunidad).discapacidadMiembros;
    if (regla == DiscapacidadMiembros::Baleares) {
      const LeyMinimos& b = Regionales(e, k.comunidad);
      if (grave ? (!k.conjunta || descendiente) : m.Descendiente()) r.disA = grave ? b.discapacidadGrave : b.discapacidad;
      if (!grave || !k.conjunta || descendiente) r.asiA = b.asistencia;
    } else if (regla == DiscapacidadMiembros::Rioja) {
      const LeyFamiliaAutonomica& f = ley.familiaAutonomica;
      if (grave ? descendiente : m.Descendiente()) r.disA = grave ? f.riojaDescendienteGrave : f.riojaDescendiente;
    }
  }
  if (!asistencia) r.asiE = r.asiA = Currency();
  return r;
}

// Half of the whole amounts, but a shared descendant of community 16 with 65 % or more takes
// that community's amount of its own.
Importes Compartidos(const EstadoCalculo& e, const Miembro& m, const EnColumna& k) {
  Importes r = Enteros(e, m, k, false);
  for (Currency* v : {&r.disE, &r.asiE, &r.disA, &r.asiA}) *v = Currency::DesdeDouble(v->ADouble() / 2);
  if (ReglasDeComunidad(k.comunidad).discapacidadMiembros == DiscapacidadMiembros::Rioja && m.Descendiente() &&
      m.discapacidad >= 65)
    r.disA = e.Ley().familiaAutonomica.riojaDescendienteCompartido;
  return r;
}

void Poner(EnColumna& k, const Importes& r) {
  k.disE = r.disE;
  k.asiE = r.asiE;
  k.disA = r.disA;
  k.asiA = r.asiA;
}

}  // namespace

// A working woman's dependent person: an ascendant over 75, or with 65 % or more whatever his age
// (Decreto Legislativo 1/2010 de la Región de Murcia, art. 1.Catorce).
void AscendienteMurcia(Calculo& c, const Miembro& m, EnColumna& k) {
  if (!(m.edad > 75 || m.discapacidad >= 65)) return;
  C(c, casilla::DED_MUJERES_TRABAJADORAS_MURCIA, k.col) += c.e.Ley().familiaAutonomica.murciaAscendiente;
  C(c, casilla::ASCENDIENTES_MURCIA, k.col) += 1;
}

void MinimoAscendiente(Calculo& c, const Miembro& m, EnColumna& k) {
  EstadoCalculo& e = c.e;
  const int i = k.col;
  const QString p = m.perceptor.trimmed();
  if (!k.conjunta && !(k.persona == p || !e.HayConyuge)) {
    // The other spouse's ascendant is only placed, and only when the spouses compensate.
    if (e.CompensaConyuges) AsignarHuecoAscendiente(c, m, i, QString());
    return;
  }
  AsignarHuecoAscendiente(c, m, i, k.conjunta ? QString() : m.perceptor);
  const Ley& ley = e.Ley();
  const LeyMinimos& reg = Regionales(e, k.comunidad);
  k.ascE = ley.minimos.ascendiente;
  k.ascA = reg.ascendiente;
  const int conv = m.convivencia;
  if (m.edad > 74 && (k.conjunta || !m.fallecido)) {
    if (!C(c, casilla::DED_MONOPARENTAL_ANDALUCIA, i).EsCero()) {
      const Currency importe = ley.familiaAutonomica.monoparentalAscendiente75;
      C(c, casilla::DED_MONOPARENTAL_ANDALUCIA, i) += conv > 1 ? RedondearImporte(importe.ADouble() / conv) : importe;
      C(c, casilla::ASCENDIENTES_MONOPARENTAL_ANDALUCIA, i) += 1;
    }
    k.ascE = ley.minimos.ascendiente75;
    k.ascA = reg.ascendiente75;
    C(c, casilla::ASCENDIENTES_MAYORES_75, i) += 1;
    C(c, casilla::CONTADOR_ASCENDIENTE_MAYOR_75, i) = m.contador;
    if (m.discapacidad >= 66) {
      C(c, casilla::ASCENDIENTES_MAYORES_75, i) = 99;
      C(c, casilla::CONTADOR_ASCENDIENTE_MAYOR_75, i) = Currency();
    }
  }
  // The joint column keeps the regional amount of a deceased ascendant under 75.
  if (m.fallecido && (!k.conjunta || m.edad > 74)) k.ascE = k.ascA = ley.minimos.ascendiente;
  if (m.edad > 74 || (m.edad > 64 && m.discapacidad > 32)) {
    k.parte = conv > 1 ? Currency::DesdeDouble(1.0 / conv) : Currency(1);
    C(c, casilla::MARCA_ASCENDIENTES_VALENCIA, i) = conv > 1 ? Currency(conv) : Currency(1);
    C(c, casilla::ASCENDIENTES_VALENCIA, i) += k.parte;
  }
  if (!k.conjunta && (m.discapacidad > 64 || m.edad > 74))
    C(c, casilla::PESO_DISCAPACITADOS_GRAVES, i) += conv > 0 ? 1 : 2;
  if (const ItemMiembro item = ReglasDeComunidad(k.comunidad).ascendiente) item(c, m, k);
}

void PesosConjunta(Calculo& c, const Miembro& m, EnColumna& k) {
  const bool mayor = !m.Descendiente() && m.edad > 74;
  if (m.discapacidad > 64) C(c, casilla::DISCAPACITADOS_GRAVES, k.col) += 1;
  if (m.discapacidad > 64 || mayor) C(c, casilla::PESO_DISCAPACITADOS_GRAVES, k.col) += m.convivencia > 0 ? 1 : 2;
}

void MinimoPropio(Calculo& c, const Miembro& m, EnColumna& k) {
  const EstadoCalculo& e = c.e;
  const int i = k.col;
  k.perE = e.Ley().minimos.contribuyente;
  k.perA = Regionales(e, k.comunidad).contribuyenteMiembro;
  Importes r;
  if (m.discapacidad > 32) r = Enteros(e, m, k, true);
  C(c, casilla::RES_MIN_CONTRIBUYENTE, i) += k.perE;
  C(c, casilla::RES_MIN_CONTRIBUYENTE_AUT, i) += k.perA;
  C(c, casilla::RES_MIN_DISCAPACIDAD, i) += r.disE + r.asiE;
  C(c, casilla::RES_MIN_DISCAPACIDAD_AUT, i) += r.disA + r.asiA;
  k.perE = k.perA = Currency();
}

void MinimoDiscapacidad(Calculo& c, const Miembro& m, EnColumna& k) {
  const EstadoCalculo& e = c.e;
  const int i = k.col;
  const bool grave = m.discapacidad > 64;
  const Currency canarias = e.Ley().familiaAutonomica.canariasDiscapacidad;
  if (k.conjunta) {
    C(c, casilla::FAMILIARES_DISCAPACITADOS, i) += m.convivencia > 1 ? kMedio : Currency(1);
    if (m.Descendiente()) C(c, casilla::DESCENDIENTES_DISCAPACITADOS_2, i) += 1;
    if (grave) {
      C(c, casilla::FAMILIARES_DISCAPACIDAD, i) += 1;
      if (m.Descendiente()) C(c, casilla::DESCENDIENTES_DISCAPACIDAD_GRAVE, i) += 1;
      k.canarias = canarias;
    }
    Poner(k, Enteros(e, m, k, false));
    DiscapacidadAutonomica(c, m, k);
    return;
  }
  if (!m.EsOtros() && (m.edad < 18 || m.discapacidad == 99))
    C(c, casilla::DESCENDIENTES_DISCAPACITADOS_MENORES, i) += 1;
  if (k.persona != QLatin1String("D") && k.persona != QLatin1String("C")) return;
  if (k.entero) {
    if (grave) {
      k.canarias = canarias;
      C(c, casilla::DISCAPACITADOS_GRAVES, i) += 1;
      C(c, casilla::FAMILIARES_DISCAPACIDAD, i) += 1;
      if (ReglasDeComunidad(k.comunidad).patrimonioSinDiscapacidad && m.Texto("PresentaPatrimonio") == QLatin1String("SI"))
        C(c, casilla::FAMILIARES_DISCAPACIDAD, i) -= 1;
      if (m.Descendiente()) C(c, casilla::DESCENDIENTES_DISCAPACIDAD_GRAVE, i) += 1;
    }
    if (m.Descendiente()) C(c, casilla::DESCENDIENTES_DISCAPACITADOS_2, i) += 1;
    Poner(k, Enteros(e, m, k, false));
    C(c, casilla::FAMILIARES_DISCAPACITADOS, i) +=
        ReglasDeComunidad(k.comunidad).convivientesPorMitad && m.convivencia > 0 ? kMedio : Currency(1);
  } else if (k.mitad) {
    k.parte = kMedio;
    if (grave) {
      k.canarias = e.HayConyuge ? Currency::DesdeDouble(canarias.ADouble() / 2) : canarias;
      C(c, casilla::DISCAPACITADOS_GRAVES, i) += kMedio;
      C(c, casilla::FAMILIARES_DISCAPACIDAD, i) += kMedio;
      if (m.Descendiente()) C(c, casilla::DESCENDIENTES_DISCAPACIDAD_GRAVE, i) += kMedio;
    }
    Poner(k, Compartidos(e, m, k));
    if (m.Descendiente()) C(c, casilla::DESCENDIENTES_DISCAPACITADOS_2, i) += 1;
    C(c, casilla::FAMILIARES_DISCAPACITADOS, i) += kMedio;
  } else {
    return;
  }
  DiscapacidadAutonomica(c, m, k);
}

void RepartoYTotales(Calculo& c, const Miembro& m, EnColumna& k) {
  const int i = k.col;
  const int conv = m.convivencia;
  k.parteDeduccion = k.parte;
  if (conv > 0) {
    k.canarias = Currency::DesdeDouble(k.canarias.ADouble() / conv);
    for (Currency* v : {&k.ascE, &k.ascA, &k.disE, &k.disA, &k.asiE, &k.asiA})
      *v = RedondearImporte(v->ADouble() / conv);
    if (conv > 1 && m.Descendiente()) {
      C(c, casilla::MARCA_ASCENDIENTES, i) = 1;
      if (const int casilla = ReglasDeComunidad(k.comunidad).casillaHijoCompartido) C(c, casilla, i) = 1;
    }
    if (k.parteDeduccion == Currency(1)) k.parteDeduccion = Currency::DesdeDouble(1.0 / conv);
  }
  if (k.clase == u'X') return;
  if (k.canarias > Currency()) {
    // The count is the share of the whole amount: one, a half, or a quarter otherwise.
    const Currency entero = c.e.Ley().familiaAutonomica.canariasDiscapacidad;
    C(c, casilla::DED_FAMILIARES_DISCAPACIDAD_CANARIAS, i) += k.canarias;
    C(c, casilla::DISCAPACITADOS_ASCENDIENTES_CANARIAS, i) +=
        k.canarias == entero                                        ? Currency(1)
        : k.canarias == Currency::DesdeDouble(entero.ADouble() / 2) ? kMedio
                                                                    : Cd(2500);
    C(c, casilla::MARCA_CONVIVENCIA_AUT, i) = 1;
  }
  C(c, casilla::RES_MIN_ASCENDIENTES, i) += k.ascE;
  C(c, casilla::RES_MIN_ASCENDIENTES_AUT, i) += k.ascA;
  if (c.e.Ley().familia.rentasMiembro.Cumple(m.rentas)) {
    C(c, casilla::RES_MIN_DISCAPACIDAD, i) += k.disE + k.asiE;
    C(c, casilla::RES_MIN_DISCAPACIDAD_AUT, i) += k.disA + k.asiA;
  }
}

}  // namespace vex::familia
