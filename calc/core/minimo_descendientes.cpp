// The descendant minimum of one descendant in one column, state and regional, with the increase
// under 3, the column's descendant counters and Castilla y León's birth deduction.
#include <algorithm>

#include "calc/core/calculo.h"
#include "calc/core/comunidades.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/ley.h"
#include "calc/core/miembros.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"

namespace vex::familia {

namespace {

Currency Cd(std::int64_t diezmilesimas) { return Currency::DesdeDiezmilesimas(diezmilesimas); }

Currency Mitad(Currency v) { return Currency::DesdeDouble(v.ADouble() / 2); }

bool Tutela(const Miembro& m) { return m.Texto("OtrasFiliaciones").startsWith(u'1'); }

}  // namespace

void MinimoDescendiente(Calculo& c, const Miembro& m, int col, int comunidad, int peso) {
  EstadoCalculo& e = c.e;
  const int conv = m.convivencia;
  if (m.edad < 4) {
    C(c, casilla::DESCENDIENTES_MENORES_3, col) += 1;
    C(c, casilla::DESCENDIENTES_MENORES_4_CONVIVENCIA, col) += conv == 2   ? Cd(5000)
                                                               : conv == 3 ? Cd(3333)
                                                               : conv == 4 ? Cd(2500)
                                                                           : Currency(1);
  }
  if (e.HayConyuge) AsignarHuecoDescendiente(c, m, col);
  if (m.edad > 24 && m.discapacidad < 32) return;

  C(c, casilla::DESCENDIENTES_COMPUTADOS, col) += 1;
  C(c, casilla::ORDEN_DESCENDIENTE, col) += 1;
  const double orden = C(c, casilla::ORDEN_DESCENDIENTE, col).ADouble();
  const int n = orden == 1 ? 0 : orden == 2 ? 1 : orden == 3 ? 2 : 3;
  const Ley& ley = e.Ley();
  const LeyMinimos& est = ley.minimos;
  const LeyMinimos& reg = ley.MinimosAutonomicos(comunidad, e.PeriodoValencia);
  Currency minE = est.descendiente[n], minA = reg.descendiente[n];
  Currency incE = est.menorTres, incA = reg.menorTres;
  if (m.Lleno("FechaFallecimiento")) {
    // A child who died in the year takes no birth order.
    C(c, casilla::ORDEN_DESCENDIENTE, col) -= 1;
    minE = minA = est.descendiente[0];
  } else {
    const bool menor = m.Lleno("FechaAdopcion")
                           ? (m.edadNacimiento < 18 || m.discapacidad == 99) && !Tutela(m)
                           : m.edad < 18 || m.discapacidad == 99;
    if (menor) C(c, casilla::MARCA_DESCENDIENTE_MENOR, col) = 1;
  }
  if (!ley.familia.rentasMiembro.Cumple(m.rentas)) return;
  if (peso == 1 && e.EstadoCivilDeclarante != QLatin1String("P")) {
    minE = Mitad(minE);
    minA = Mitad(minA);
    incE = Mitad(incE);
    incA = Mitad(incA);
  }
  if (m.discapacidad > 64) C(c, casilla::DESCENDIENTES_DISCAPACIDAD_64, col) += 1;
  if (conv > 0) {
    C(c, casilla::DED_MONOPARENTAL_CANARIAS, col) = Currency();
    if (C(c, casilla::DESCENDIENTES_DISCAPACIDAD_64, col) > Currency())
      C(c, casilla::DESCENDIENTES_DISCAPACIDAD_64, col) -= 1;
    for (Currency* v : {&minE, &minA, &incE, &incA}) *v = RedondearImporte(v->ADouble() / conv);
  }
  if (m.edad < 3) {
    C(c, casilla::RES_MIN_DESCENDIENTES, col) += incE;
    C(c, casilla::RES_MIN_DESCENDIENTES_AUT, col) += incA;
  }
  C(c, casilla::RES_MIN_DESCENDIENTES, col) += minE;
  C(c, casilla::RES_MIN_DESCENDIENTES_AUT, col) += minA;

  if (m.edad == 0 && ReglasDeComunidad(comunidad).nacimientoEnMinimo && !Tutela(m)) {
    C(c, casilla::NIVEL_NACIMIENTO_LEON, col) = col <= 4 ? e.ImportesPersona(col).Importe(26) : Currency();
    const bool alto = C(c, casilla::NIVEL_NACIMIENTO_LEON, col) == Currency(2);
    const double o = C(c, casilla::ORDEN_DESCENDIENTE, col).ADouble();
    const int orden3 = o == 1 ? 1 : o == 2 ? 2 : o == 3 ? 3 : o == 4 ? 4 : 5;
    const LeyFamiliaAutonomica& f = ley.familiaAutonomica;
    const Currency* const tabla = alto ? f.nacimientoAlto : f.nacimiento;
    Currency importe = tabla[std::min(orden3, 3) - 1];
    C(c, casilla::ORDEN_NACIMIENTO_LEON, col) = orden3;
    if (conv > 1 || (peso == 1 && e.EstadoCivilDeclarante != QLatin1String("P"))) importe = Mitad(importe);
    if (m.discapacidad > 32) importe = importe * 2;
    C(c, casilla::DED_NACIMIENTO_FAMILIA_LEON, col) += importe;
    if (C(c, casilla::NIVEL_NACIMIENTO_LEON, col).EsCero()) C(c, casilla::NIVEL_NACIMIENTO_LEON, col) = 1;
  }
}

}  // namespace vex::familia
