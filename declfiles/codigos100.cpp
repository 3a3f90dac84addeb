#include "declfiles/codigos100.h"

#include "platform/base/error.h"
#include "platform/base/texto_es.h"

namespace vex {

bool GeneracionAbortada = false;

LineasDeclaracion::LineasDeclaracion() : celdas_(std::size_t(kPaginas * kBloques)) {}

LineasDeclaracion::Celda& LineasDeclaracion::CeldaDe(int pagina, int bloque) {
  if (pagina < 0 || pagina >= kPaginas || bloque < 0 || bloque >= kBloques)
    throw Error(err::IndiceFueraDeIntervalo, DescripcionError(err::IndiceFueraDeIntervalo));
  return celdas_[std::size_t(pagina * kBloques + bloque)];
}

const LineasDeclaracion::Celda* LineasDeclaracion::CeldaDe(int pagina, int bloque) const {
  if (pagina < 0 || pagina >= kPaginas || bloque < 0 || bloque >= kBloques)
    throw Error(err::IndiceFueraDeIntervalo, DescripcionError(err::IndiceFueraDeIntervalo));
  return &celdas_[std::size_t(pagina * kBloques + bloque)];
}

QString& LineasDeclaracion::Linea(int pagina, int bloque, int linea) {
  Celda& c = CeldaDe(pagina, bloque);
  if (linea < 0 || linea >= kLineas)
    throw Error(err::IndiceFueraDeIntervalo, DescripcionError(err::IndiceFueraDeIntervalo));
  if (c.lineas.empty()) c.lineas.resize(kLineas);
  return c.lineas[std::size_t(linea)];
}

QString LineasDeclaracion::Linea(int pagina, int bloque, int linea) const {
  const Celda* c = CeldaDe(pagina, bloque);
  if (linea < 0 || linea >= kLineas)
    throw Error(err::IndiceFueraDeIntervalo, DescripcionError(err::IndiceFueraDeIntervalo));
  return c->lineas.empty() ? QString() : c->lineas[std::size_t(linea)];
}

bool LineasDeclaracion::Usada(int pagina, int bloque) const { return CeldaDe(pagina, bloque)->usada; }

void LineasDeclaracion::MarcarUsada(int pagina, int bloque, bool usada) { CeldaDe(pagina, bloque).usada = usada; }

void LineasDeclaracion::Limpiar() {
  for (Celda& c : celdas_) c = Celda();
}

QString RegistroPersona::Texto(const QString& campo) const {
  if (!existe) return {};
  const auto it = campos.constFind(campo);
  if (it == campos.constEnd() || it->isNull()) return {};
  return it->toString();
}

RegistroCodigos100& CodigosItem100() {
  static RegistroCodigos100 registro;
  return registro;
}

QString TextoImporte100(Currency importe) {
  // A zero amount is blank, as the format's zero section says.
  if (importe.EsCero()) return QString(13, u' ');
  return (QString(13, u' ') + FormatoNumero(importe, u"0.00;-0.00;#;#")).right(13);
}

QString TextoNumeroPlano100(Currency importe) {
  QString t = importe.TextoC();
  t.replace(u'.', u',');
  return t;
}

Currency Casilla100(const std::vector<Currency>& casillas, int n) {
  return n >= 0 && n < int(casillas.size()) ? casillas[std::size_t(n)] : Currency();
}

}  // namespace vex
