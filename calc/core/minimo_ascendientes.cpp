// The ascendant, disability and own-return minimums of a member in a column, state and
// regional, the family counters that go with them, and the sharing among cohabitants.
#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/miembros.h"
#include "platform/base/importes.h"

namespace vex::familia {

namespace {

Currency Cd(std::int64_t diezmilesimas) { return Currency::DesdeDiezmilesimas(diezmilesimas); }
const Currency kMedio = Cd(5000);

bool Valencia(const EstadoCalculo& e, int comunidad) { return comunidad == 17 && !e.PeriodoValencia; }

Currency Ascendiente65(const EstadoCalculo& e, int comunidad) {
  switch (comunidad) {
    case 1: return 1200;
    case 11: return 1199;
    case 12: return Cd(11971500);
    default: return Valencia(e, comunidad) ? Currency(1265) : Currency(1150);
  }
}

Currency Ascendiente75(const EstadoCalculo& e, int comunidad) {
  switch (comunidad) {
    case 1: return 2660;
    case 11: return 2659;
    case 12: return Cd(26545500);
    default: return Valencia(e, comunidad) ? Currency(2805) : Currency(2550);
  }
}

struct Importes {
  Currency disE, asiE, disA, asiA;
};

// The regional disability and assistance amounts of the communities that change them for every
// member: from 65 % (grave) or from 33 %.
bool Generales(const EstadoCalculo& e, int comunidad, bool grave, Importes& r) {
  switch (comunidad) {
    case 1: r.disA = grave ? Currency(9390) : Currency(3130); r.asiA = 3130; return true;
    case 11: r.disA = grave ? Currency(9387) : Currency(3129); r.asiA = 3129; return true;
    case 12: r.disA = grave ? Currency(9369) : Currency(3123); r.asiA = 3123; return true;
    default:
      if (!Valencia(e, comunidad)) return false;
      r.disA = grave ? Currency(9900) : Currency(3300);
      r.asiA = 3300;
      return true;
  }
}

// The amounts of a member who belongs whole to the column; the assistance only when it applies.
Importes Enteros(const EstadoCalculo& e, const Miembro& m, const EnColumna& k, bool propia) {
  const bool grave = m.discapacidad >= 65;
  const bool asistencia = grave || m.Si("AyudaTercerasPersonas");
  const bool descendiente = m.Descendiente() || m.discapacidad == 99;
  Importes r;
  r.disE = grave ? Currency(9000) : Currency(3000);
  r.asiE = 3000;
  r.disA = r.disE;
  r.asiA = r.asiE;
  if (!Generales(e, k.comunidad, grave, r) && !propia) {
    if (k.comunidad == 4) {
      if (grave ? (!k.conjunta || descendiente) : m.Descendiente()) r.disA = grave ? Currency(9900) : Currency(3300);
      if (!grave || !k.conjunta || descendiente) r.asiA = 3300;
    } else if (k.comunidad == 16) {
      if (grave ? descendiente : m.Descendiente()) r.disA = grave ? Currency(9900) : Currency(3300);
    }
  }
  if (!asistencia) r.asiE = r.asiA = Currency();
  return r;
}

// Half of the whole amounts, but a shared descendant of community 16 with 65 % or more takes
// 1650 of disability.
Importes Compartidos(const EstadoCalculo& e, const Miembro& m, const EnColumna& k) {
  Importes r = Enteros(e, m, k, false);
  for (Currency* v : {&r.disE, &r.asiE, &r.disA, &r.asiA}) *v = Currency::DesdeDouble(v->ADouble() / 2);
  if (k.comunidad == 16 && m.Descendiente() && m.discapacidad >= 65) r.disA = 1650;
  return r;
}

void Poner(EnColumna& k, const Importes& r) {
  k.disE = r.disE;
  k.asiE = r.asiE;
  k.disA = r.disA;
  k.asiA = r.asiA;
}

void Murcia(Calculo& c, const Miembro& m, const EnColumna& k) {
  if (k.comunidad != 13 || !(m.edad >= 76 || m.discapacidad >= 66)) return;
  C(c, 3201, k.col) += 400;
  C(c, 3207, k.col) += 1;
}

}  // namespace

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
  k.ascE = 1150;
  k.ascA = Ascendiente65(e, k.comunidad);
  const int conv = m.convivencia;
  if (m.edad > 74 && (k.conjunta || !m.fallecido)) {
    if (!C(c, 708, i).EsCero()) {
      C(c, 708, i) += conv > 1 ? RedondearImporte(100.0 / conv) : Currency(100);
      C(c, 2455, i) += 1;
    }
    k.ascE = 2550;
    k.ascA = Ascendiente75(e, k.comunidad);
    C(c, 1141, i) += 1;
    C(c, 2799, i) = m.contador;
    if (m.discapacidad >= 66) {
      C(c, 1141, i) = 99;
      C(c, 2799, i) = Currency();
    }
  }
  // The joint column keeps the regional amount of a deceased ascendant under 75.
  if (m.fallecido && (!k.conjunta || m.edad > 74)) k.ascE = k.ascA = 1150;
  if (m.edad > 74 || (m.edad > 64 && m.discapacidad > 32)) {
    k.parte = conv > 1 ? Currency::DesdeDouble(1.0 / conv) : Currency(1);
    C(c, 2705, i) = conv > 1 ? Currency(conv) : Currency(1);
    C(c, 1418, i) += k.parte;
  }
  if (!k.conjunta && (m.discapacidad > 64 || m.edad > 74)) C(c, 1125, i) += conv > 0 ? 1 : 2;
  Murcia(c, m, k);
}

void PesosConjunta(Calculo& c, const Miembro& m, EnColumna& k) {
  const bool mayor = !m.Descendiente() && m.edad > 74;
  if (m.discapacidad > 64) C(c, 181, k.col) += 1;
  if (m.discapacidad > 64 || mayor) C(c, 1125, k.col) += m.convivencia > 0 ? 1 : 2;
}

void MinimoPropio(Calculo& c, const Miembro& m, EnColumna& k) {
  const EstadoCalculo& e = c.e;
  const int i = k.col;
  k.perE = 5550;
  k.perA = k.comunidad == 1 ? Currency(5790) : Valencia(e, k.comunidad) ? Currency(6105) : Currency(5550);
  Importes r;
  if (m.discapacidad > 32) r = Enteros(e, m, k, true);
  C(c, 61, i) += k.perE;
  C(c, 1722, i) += k.perA;
  C(c, 21, i) += r.disE + r.asiE;
  C(c, 1725, i) += r.disA + r.asiA;
  k.perE = k.perA = Currency();
}

void MinimoDiscapacidad(Calculo& c, const Miembro& m, EnColumna& k) {
  const EstadoCalculo& e = c.e;
  const int i = k.col;
  const bool grave = m.discapacidad > 64;
  if (k.conjunta) {
    C(c, 1143, i) += m.convivencia > 1 ? kMedio : Currency(1);
    if (m.Descendiente()) C(c, 1299, i) += 1;
    if (grave) {
      C(c, 1139, i) += 1;
      if (m.Descendiente()) C(c, 1381, i) += 1;
      k.canarias = 600;
    }
    Poner(k, Enteros(e, m, k, false));
    DiscapacidadAutonomica(c, m, k);
    return;
  }
  if (!m.EsOtros() && (m.edad < 18 || m.discapacidad == 99)) C(c, 2797, i) += 1;
  if (k.persona != QLatin1String("D") && k.persona != QLatin1String("C")) return;
  if (k.entero) {
    if (grave) {
      k.canarias = 600;
      C(c, 181, i) += 1;
      C(c, 1139, i) += 1;
      if ((k.comunidad == 7 || k.comunidad == 10) && m.Texto("PresentaPatrimonio") == QLatin1String("SI"))
        C(c, 1139, i) -= 1;
      if (m.Descendiente()) C(c, 1381, i) += 1;
    }
    if (m.Descendiente()) C(c, 1299, i) += 1;
    Poner(k, Enteros(e, m, k, false));
    C(c, 1143, i) += k.comunidad == 1 && m.convivencia > 0 ? kMedio : Currency(1);
  } else if (k.mitad) {
    k.parte = kMedio;
    if (grave) {
      k.canarias = e.HayConyuge ? Currency(300) : Currency(600);
      C(c, 181, i) += kMedio;
      C(c, 1139, i) += kMedio;
      if (m.Descendiente()) C(c, 1381, i) += kMedio;
    }
    Poner(k, Compartidos(e, m, k));
    if (m.Descendiente()) C(c, 1299, i) += 1;
    C(c, 1143, i) += kMedio;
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
      C(c, 1839, i) = 1;
      if (k.comunidad == 3) C(c, 1706, i) = 1;
      if (k.comunidad == 17) C(c, 1441, i) = 1;
    }
    if (k.parteDeduccion == Currency(1)) k.parteDeduccion = Currency::DesdeDouble(1.0 / conv);
  }
  if (k.clase == u'X') return;
  if (k.canarias > Currency()) {
    C(c, 1579, i) += k.canarias;
    C(c, 2568, i) += k.canarias == Currency(600) ? Currency(1) : k.canarias == Currency(300) ? kMedio : Cd(2500);
    C(c, 2569, i) = 1;
  }
  C(c, 63, i) += k.ascE;
  C(c, 1724, i) += k.ascA;
  if (m.rentas < Currency(8000)) {
    C(c, 21, i) += k.disE + k.asiE;
    C(c, 1725, i) += k.disA + k.asiA;
  }
}

}  // namespace vex::familia
