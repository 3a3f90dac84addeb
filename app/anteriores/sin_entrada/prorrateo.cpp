/*
 * Fills in missing amounts, scales them to the days counted and returns the income imputed on what
 * is left of r after s.
 */
#include "app/anteriores/sin_entrada/prorrateo.h"

#include <QDate>
#include <algorithm>

#include "calc/core/ley.h"
#include "platform/base/importes.h"
#include "platform/base/texto_es.h"

namespace vex {

namespace {
int DiasContados(int ejercicio, const QString& modo, const QString& fecha) {
  const std::optional<QDate> d = FechaDesdeTexto(fecha.trimmed());
  if (!d || !d->isValid() || d->year() != ejercicio) return 0;
  // The added one counts both ends: 31 December in mode "I" is 1 day.
  return modo == QLatin1String("I") ? int(d->daysTo(QDate(ejercicio, 12, 31))) + 1
                                    : int(QDate(ejercicio, 1, 1).daysTo(*d)) + 1;
}
}  // namespace

Currency ProrratearDias(const Ley& ley, int ejercicio, const QString& modo, const QString& fecha, Currency& p,
                        Currency& q, Currency& r, Currency& s) {
  if (p.EsCero()) p = std::max(q, r);
  // Done after p is filled: with p and r both zero, r takes q's value.
  if (r.EsCero()) r = p;
  if (modo != QLatin1String("*") && !fecha.trimmed().isEmpty()) {
    const int dias = DiasContados(ejercicio, modo, fecha);
    if (dias > 0) {
      const double factor = RedondearImporte(double(dias) / QDate(ejercicio, 1, 1).daysInYear()).ADouble();
      for (Currency* c : {&q, &s, &p, &r}) *c = RedondearImporte(*c * factor);
    }
  }
  // s is cut to r's share of q: with q 200, s 50 and r 100 it becomes 25.
  if (!s.EsCero() && q > Currency()) s = RedondearImporte(r * s.ADouble() / q.ADouble());
  const Currency resultado = RedondearImporte((r - s) * ley.inmobiliario.imputacion);
  return resultado < Currency() ? Currency() : resultado;
}

}  // namespace vex
