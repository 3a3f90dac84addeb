/*
 * Keeps the lines of a document under construction, remembers the last seek made on each table,
 * and holds the small conversions that the item codes share. Lines live in a flat table of page
 * and block cells; taking a line for writing makes it, while the const readers report a line not
 * yet made as empty. The remembered seeks hold only while nothing else moves the tables, so
 * Olvidar has to run once that stops being true. Amounts become text with a decimal comma.
 */
#include "declfiles/codigos100.h"

#include "platform/base/error.h"
#include "platform/jet/dao.h"
#include "platform/base/texto_es.h"

namespace vex {

bool GeneracionAbortada = false;

LineasDeclaracion::LineasDeclaracion() : celdas_(std::size_t(kPaginas * kBloques)) {}

LineasDeclaracion::Celda& LineasDeclaracion::CeldaDe(int pagina, int bloque) {
  // Each index is tested on its own because the flat position would hide a bad block: page 3,
  // block 6 gives 24, which is page 4, block 0.
  if (pagina < 0 || pagina >= kPaginas || bloque < 0 || bloque >= kBloques)
    throw Error(err::IndiceFueraDeIntervalo, DescripcionError(err::IndiceFueraDeIntervalo));
  return celdas_[std::size_t(pagina * kBloques + bloque)];
}

const LineasDeclaracion::Celda* LineasDeclaracion::CeldaDe(int pagina, int bloque) const {
  if (pagina < 0 || pagina >= kPaginas || bloque < 0 || bloque >= kBloques)
    throw Error(err::IndiceFueraDeIntervalo, DescripcionError(err::IndiceFueraDeIntervalo));
  return &celdas_[std::size_t(pagina * kBloques + bloque)];
}

LineaDeclaracion& LineasDeclaracion::LineaDe(int pagina, int bloque, int linea) {
  Celda& c = CeldaDe(pagina, bloque);
  if (linea < 0 || linea >= kLineas)
    throw Error(err::IndiceFueraDeIntervalo, DescripcionError(err::IndiceFueraDeIntervalo));
  // A cell's lines are made up to the highest one written: most cells use a few of their lines.
  // Its room is taken for all of them at once, so that a line in hand stays where it is while
  // a later one is made.
  if (c.lineas.empty()) c.lineas.reserve(kLineas);
  // Growth stays inside the reserved room, so references already handed out remain good until
  // Limpiar replaces the cell.
  if (std::size_t(linea) >= c.lineas.size()) c.lineas.resize(std::size_t(linea) + 1);
  return c.lineas[std::size_t(linea)];
}

QString& LineasDeclaracion::Linea(int pagina, int bloque, int linea) { return LineaDe(pagina, bloque, linea).Texto(); }

QString LineasDeclaracion::Linea(int pagina, int bloque, int linea) const {
  const Celda* c = CeldaDe(pagina, bloque);
  if (linea < 0 || linea >= kLineas)
    throw Error(err::IndiceFueraDeIntervalo, DescripcionError(err::IndiceFueraDeIntervalo));
  // A valid line beyond the highest one made reads as empty and is not created.
  return std::size_t(linea) < c->lineas.size() ? c->lineas[std::size_t(linea)].Copia() : QString();
}

bool LineasDeclaracion::LineaVacia(int pagina, int bloque, int linea) const {
  const Celda* c = CeldaDe(pagina, bloque);
  if (linea < 0 || linea >= kLineas)
    throw Error(err::IndiceFueraDeIntervalo, DescripcionError(err::IndiceFueraDeIntervalo));
  return std::size_t(linea) >= c->lineas.size() || c->lineas[std::size_t(linea)].Vacia();
}

bool LineasDeclaracion::Usada(int pagina, int bloque) const { return CeldaDe(pagina, bloque)->usada; }

void LineasDeclaracion::MarcarUsada(int pagina, int bloque, bool usada) { CeldaDe(pagina, bloque).usada = usada; }

void LineasDeclaracion::Limpiar() {
  for (Celda& c : celdas_) c = Celda();
}

bool BusquedasFichero100::Buscar(jet::Recordset& rs, int entrada, const jet::Parametros& claves) {
  // An entry outside the table has no memory, so its seek is made each time.
  Hecha* h = entrada >= 0 && entrada < int(hechas_.size()) ? &hechas_[std::size_t(entrada)] : nullptr;
  if (h && h->valida && h->claves == claves) return h->hallada;
  // Dropped before the seek: if Seek throws, a later call with the old key must not rely on a
  // position that may have moved.
  if (h) h->valida = false;
  rs.Seek(QStringLiteral("="), claves);
  const bool hallada = !rs.NoMatch();
  if (h) *h = Hecha{true, claves, hallada};
  return hallada;
}

void BusquedasFichero100::Olvidar() { hechas_ = {}; }

QString RegistroPersona::Texto(const QString& campo) const {
  if (!existe) return {};
  const auto it = campos.constFind(campo);
  if (it == campos.constEnd() || it->isNull()) return {};
  return it->toString();
}

QString TextoImporte100(Currency importe) {
  // A zero amount is blank, as the format's zero section says.
  if (importe.EsCero()) return QString(13, u' ');
  // "0.00;-0.00" written directly (every item amount goes through here): the magnitude
  // rounded half up to cents, at least one whole digit, and the amount's own sign.
  const std::int64_t d = importe.Diezmilesimas();
  // Negated as unsigned, since the lowest 64-bit value has no positive counterpart.
  unsigned long long m = d < 0 ? 0ULL - static_cast<unsigned long long>(d) : static_cast<unsigned long long>(d);
  // 1.2350 arrives as 12350: 123 cents with 50 left over, which rounds up to 124 and is written
  // 1,24.
  m = m / 100 + (m % 100 * 2 >= 100 ? 1 : 0);
  char16_t texto[32];
  int i = 32;
  texto[--i] = char16_t(u'0' + m % 10);
  texto[--i] = char16_t(u'0' + m / 10 % 10);
  texto[--i] = u',';
  for (unsigned long long entero = m / 100;;) {
    texto[--i] = char16_t(u'0' + entero % 10);
    entero /= 10;
    if (entero == 0) break;
  }
  // The sign follows the unrounded amount, so -0.0049 gives -0,00.
  if (d < 0) texto[--i] = u'-';
  const int largo = 32 - i;
  // A text over 13 characters loses its leading ones, the sign included.
  if (largo >= 13) return QString(reinterpret_cast<const QChar*>(texto + 32 - 13), 13);
  QString r(13 - largo, u' ');
  r.append(reinterpret_cast<const QChar*>(texto + i), largo);
  return r;
}

QString TextoNumeroPlano100(Currency importe) {
  QString t = importe.TextoC();
  t.replace(u'.', u',');
  return t;
}

Currency Casilla100(const std::vector<Currency>& casillas, int n) {
  // A box number outside the vector reads as zero, so callers cannot tell it from a zero box.
  return n >= 0 && n < int(casillas.size()) ? casillas[std::size_t(n)] : Currency();
}

}  // namespace vex
