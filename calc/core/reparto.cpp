#include "calc/core/reparto.h"

#include "calc/core/estado_calculo.h"
#include "platform/base/importes.h"

namespace vex {

namespace {

const QString kNadie = QStringLiteral(".");

// The first character of a perceptor column past its leading blanks, '.' for a blank one: the
// one character of Perceptor's text, without making it.
QChar Inicial(const QString& p) {
  qsizetype i = 0;
  while (i < p.size() && p[i].isSpace()) ++i;
  return i == p.size() ? QChar(u'.') : p[i];
}

// The first character of a perceptor column; blank is nobody.
QString Perceptor(const QString& p) {
  // The first character after the leading blanks, as trimmed().left(1), without making either.
  qsizetype i = 0;
  while (i < p.size() && p[i].isSpace()) ++i;
  if (i == p.size()) return kNadie;
  return i == 0 && p.size() == 1 ? p : QString(p[i]);
}

// The slot of the perceptor in the column, taking the first free one when it has none.
int SlotPerceptor(EstadoCalculo& e, int columna, const QString& codigo) {
  int s = 1;
  while (s < EstadoCalculo::kPerceptores && !e.Perceptores(s, columna).isEmpty() &&
         e.Perceptores(s, columna) != codigo)
    ++s;
  if (s >= EstadoCalculo::kPerceptores) throw Error(err::IndiceFueraDeIntervalo, {});
  if (e.Perceptores(s, columna).isEmpty()) e.Perceptores(s, columna) = codigo;
  return s;
}

}  // namespace

double ProporcionPerceptor(const EstadoCalculo& e, const QString& perceptor1, const QString& perceptor2,
                           int columna) {
  if (e.TiposColumna(columna) == u'C') return 1;
  const QChar nadie(u'.');
  const QChar p1 = Inicial(perceptor1), p2 = Inicial(perceptor2);
  const QString& persona = e.PersonaColumna(columna);
  if (p1 == nadie && p2 == nadie) {
    if (persona == u'D') return e.HayConyuge ? 0.5 : 1;
    if (persona == u'C') return e.HayConyuge ? 0.5 : 0;
    return 0;
  }
  if (persona == p1 || persona == p2) return (p1 == nadie || p2 == nadie) ? 1 : 0.5;
  return 0;
}

void RepartirEntrePerceptores(EstadoCalculo& e, int columna, Currency& importe1, Currency& importe2,
                              QString& perceptor1, QString& perceptor2, const QString& clase,
                              const Currency& importe3) {
  perceptor1 = Perceptor(perceptor1);
  perceptor2 = Perceptor(perceptor2);
  if (perceptor1 == u'.' && perceptor2 == u'.') {
    perceptor1 = QStringLiteral("D");
    if (e.HayConyuge) perceptor2 = QStringLiteral("C");
  }
  const QString persona = e.PersonaColumna(columna).trimmed();
  if (!persona.isEmpty()) {
    perceptor1 = persona;
    perceptor2 = kNadie;
  }
  if (perceptor1 == u'.' && perceptor2 != u'.') {
    perceptor1 = perceptor2;
    perceptor2 = kNadie;
  }

  const int nombrados = (perceptor1 != u'.') + (perceptor2 != u'.');
  importe1 = RedondearImporte(importe1 / double(nombrados));
  importe2 = RedondearImporte(importe2 / double(nombrados));

  // Every slot is found before anything is added, so that a row that does not fit adds nothing.
  int huecos[2];
  int n = 0;
  for (const QString* p : {&perceptor1, &perceptor2})
    if (*p != u'.') huecos[n++] = SlotPerceptor(e, columna, *p);

  const bool conTercero = clase == u'I' || clase == u'M' || clase == u'G';
  for (int k = 0; k < n; ++k) {
    ActividadesDePerceptor& a = e.ActividadesPerceptor(huecos[k], columna);
    a.RendimientoNetoPerceptor += importe1;
    a.ReduccionIrregularPerceptor += importe2;
    if (conTercero) a.RendimientoActividadDeduccion += importe3;
  }
}

void AcumularPartida(EstadoCalculo& e, int columna, Currency importe, const QString& clase,
                     const QString& marca, const QString& codigo) {
  int k = 1;
  while (k <= 7) {
    const PartidaColumna& p = e.PartidasColumna(k, columna);
    if (p.Codigo.isEmpty() || (p.Codigo == codigo && p.Clase == clase)) break;
    ++k;
  }
  PartidaColumna& p = e.PartidasColumna(k, columna);  // entry 8 when none of the seven qualified
  p.Marca = marca;
  p.Importe += importe;
  p.Clase = clase;
  p.Codigo = codigo;
}

void AnadirPartida(EstadoCalculo& e, int columna, Currency importe, const QString& marca, const QString& codigo) {
  constexpr int kAmpliacion = 10;
  int k = 1;
  while (e.ListaPartidas(k, columna).Marca == QLatin1String("*")) ++k;
  // A free entry always follows the used ones.
  if (k + 1 >= e.ListaPartidas.Entradas()) e.ListaPartidas.Crecer(e.ListaPartidas.Entradas() + kAmpliacion);
  Partida& p = e.ListaPartidas(k, columna);
  p.Codigo = codigo;
  p.Importe = importe;
  p.Marca = marca;
}

}  // namespace vex
