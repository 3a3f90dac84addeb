#include "declfiles/linea100.h"

#include <QHash>
#include <utility>

#include "platform/base/error.h"
#include "shell/xml_texto.h"

namespace vex {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Below this length the text operations cost less than keeping the form.
constexpr qsizetype kLargoConForma = 400;

// A value that cannot be taken for markup, a line end or a placeholder once written.
bool Inerte(const QString& v) {
  for (QChar ch : v) {
    const char16_t u = ch.unicode();
    if (u == u'#' || u == u'<' || u == u'>' || u == u'\r' || u == u'\n') return false;
  }
  return true;
}

void SustituirEnTexto(QString& linea, const QString& clave, const QString& v) {
  if (!v.isEmpty() || linea.isEmpty()) {
    linea.replace(clave, v);
    return;
  }
  const qsizetype p = linea.indexOf(clave) + 1;  // from 1, 0 when absent
  if (p < 3) return;
  const qsizetype abre = linea.lastIndexOf(u'<', p - 3);
  if (abre < 0) throw Error(err::LlamadaNoValida, DescripcionError(err::LlamadaNoValida));
  const QString nombre = linea.mid(abre + 1, p - 2 - (abre + 1));
  QuitarVacioEnLinea100(linea, nombre, p - 1, clave.size());
}

}  // namespace

// The element's text cut into its lines: every line a tag alone or one leaf "<name>value</name>"
// after its blanks (or a blank line), every "#" in the text a placeholder that is a leaf's whole
// value. In it "<name></name>" can only be a leaf of that name without value, and a placeholder
// only that leaf's value, so the text operations come down to the leaves.
struct LineaDeclaracion::Forma {
  struct Pieza {
    qsizetype inicio = 0, fin = 0;        // the line in texto, without its CR LF
    qsizetype valor = -1, finValor = -1;  // a leaf's value in texto
    int nombre = -1;                      // a leaf's name, by number
    int clave = -1;                       // the placeholder its value is, by number
    bool blanca = false;
  };
  QString texto;
  std::vector<Pieza> piezas;
  bool conFinal = false;  // the text ends in CR LF
  int noBlancas = 0;
  QHash<QString, int> claves;
  std::vector<std::vector<int>> porClave;   // the leaves of each placeholder, in order
  std::vector<std::vector<int>> porNombre;  // the leaves of each name

  static std::shared_ptr<const Forma> Leer(const QString& t);
  static std::shared_ptr<const Forma> De(const QString& t);
};

std::shared_ptr<const LineaDeclaracion::Forma> LineaDeclaracion::Forma::Leer(const QString& t) {
  auto f = std::make_shared<Forma>();
  f->texto = t;
  QHash<QStringView, int> nombres;
  const qsizetype n = t.size();
  const QChar* d = t.constData();
  for (qsizetype desde = 0; desde < n;) {
    qsizetype fin = desde;
    while (fin < n && d[fin] != u'\r' && d[fin] != u'\n') ++fin;
    if (fin < n && (d[fin] == u'\n' || fin + 1 >= n || d[fin + 1] != u'\n')) return nullptr;
    Pieza p;
    p.inicio = desde;
    p.fin = fin;
    qsizetype c = desde;
    while (c < fin && d[c].isSpace()) ++c;
    if (c == fin) {
      p.blanca = true;
    } else {
      if (d[c] != u'<') return nullptr;
      qsizetype cierra = c + 1;
      while (cierra < fin && d[cierra] != u'>' && d[cierra] != u'<' && d[cierra] != u'#') ++cierra;
      if (cierra == fin || d[cierra] != u'>') return nullptr;
      if (cierra + 1 < fin) {
        // A leaf: its name, a value without markup and its own end tag.
        const QStringView nombre(d + c + 1, cierra - c - 1);
        if (nombre.isEmpty() || nombre.front() == u'/') return nullptr;
        for (QChar ch : nombre)
          if (ch.isSpace() || ch == u'"' || ch == u'/') return nullptr;
        qsizetype abre = cierra + 1;
        while (abre < fin && d[abre] != u'<' && d[abre] != u'>') ++abre;
        if (abre == fin || d[abre] != u'<') return nullptr;
        const QStringView cola(d + abre, fin - abre);
        if (cola.size() != nombre.size() + 3 || !cola.startsWith(u"</") || cola.back() != u'>' ||
            cola.mid(2, nombre.size()) != nombre)
          return nullptr;
        p.valor = cierra + 1;
        p.finValor = abre;
        const QStringView valor(d + p.valor, p.finValor - p.valor);
        if (valor.contains(u'#')) {
          if (!EsMarcador100(valor)) return nullptr;
          const QString clave = valor.toString();
          auto k = f->claves.constFind(clave);
          if (k == f->claves.constEnd()) {
            k = f->claves.insert(clave, int(f->porClave.size()));
            f->porClave.emplace_back();
          }
          p.clave = *k;
          f->porClave[std::size_t(p.clave)].push_back(int(f->piezas.size()));
        }
        auto m = nombres.constFind(nombre);
        if (m == nombres.constEnd()) {
          m = nombres.insert(nombre, int(f->porNombre.size()));
          f->porNombre.emplace_back();
        }
        p.nombre = *m;
        f->porNombre[std::size_t(p.nombre)].push_back(int(f->piezas.size()));
      }
      // Otherwise a tag alone, with no "#", "<" or ">" inside it.
      ++f->noBlancas;
    }
    f->piezas.push_back(p);
    if (fin == n) break;
    desde = fin + kCrLf.size();
    if (desde == n) f->conFinal = true;
  }
  // Placeholders are what pays; and a text that ends in CR LF with blank lines in it is not one a
  // removal left, which the text operations would read otherwise.
  if (f->claves.isEmpty() || f->piezas.empty()) return nullptr;
  if (f->conFinal)
    for (const Pieza& p : f->piezas)
      if (p.blanca) return nullptr;
  return f;
}

std::shared_ptr<const LineaDeclaracion::Forma> LineaDeclaracion::Forma::De(const QString& t) {
  // The long lines are a handful of the template's elements, the same texts in every file.
  thread_local QHash<QString, std::shared_ptr<const Forma>> leidas;
  constexpr qsizetype kLeidas = 256;
  if (const auto f = leidas.constFind(t); f != leidas.constEnd()) return *f;
  if (leidas.size() >= kLeidas) leidas.clear();
  std::shared_ptr<const Forma> f = Leer(t);
  leidas.insert(t, f);
  return f;
}

// What the items wrote into a line of that form.
struct LineaDeclaracion::Estado {
  enum : std::uint8_t { kComoPlantilla, kEscrita, kQuitada };
  explicit Estado(std::shared_ptr<const Forma> f)
      : forma(std::move(f)), valores(forma->piezas.size()), marca(forma->piezas.size(), kComoPlantilla),
        vivas(forma->noBlancas) {}

  std::shared_ptr<const Forma> forma;
  std::vector<QString> valores;      // of the leaves written
  std::vector<std::uint8_t> marca;
  bool normalizada = false;  // a removal dropped the blank lines and ended every line in CR LF
  int vivas;                 // lines neither removed nor blank

  bool Vacia() const { return normalizada && vivas == 0; }
  bool ValorVacio(int i) const {
    const Forma::Pieza& p = forma->piezas[std::size_t(i)];
    return marca[std::size_t(i)] == kEscrita ? valores[std::size_t(i)].isEmpty() : p.valor == p.finValor;
  }

  void Reemplazar(int clave, const QString& v) {
    for (int i : forma->porClave[std::size_t(clave)])
      if (marca[std::size_t(i)] == kComoPlantilla) {
        marca[std::size_t(i)] = kEscrita;
        valores[std::size_t(i)] = v;
      }
  }

  // The first leaf still holding the placeholder goes empty, then every empty leaf of its name.
  void Quitar(int clave) {
    for (int i : forma->porClave[std::size_t(clave)]) {
      if (marca[std::size_t(i)] != kComoPlantilla) continue;
      marca[std::size_t(i)] = kEscrita;
      valores[std::size_t(i)] = QString();
      for (int j : forma->porNombre[std::size_t(forma->piezas[std::size_t(i)].nombre)])
        if (marca[std::size_t(j)] != kQuitada && ValorVacio(j)) {
          marca[std::size_t(j)] = kQuitada;
          --vivas;
        }
      normalizada = true;
      return;
    }
  }

  QString Texto() const {
    const QString& t = forma->texto;
    QString r;
    r.reserve(t.size() + 64);
    const auto pieza = [&](std::size_t i) {
      const Forma::Pieza& p = forma->piezas[i];
      if (marca[i] != kEscrita) {
        r.append(QStringView(t).mid(p.inicio, p.fin - p.inicio));
        return;
      }
      r.append(QStringView(t).mid(p.inicio, p.valor - p.inicio));
      r.append(valores[i]);
      r.append(QStringView(t).mid(p.finValor, p.fin - p.finValor));
    };
    const std::size_t n = forma->piezas.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (normalizada) {
        if (marca[i] == kQuitada || forma->piezas[i].blanca) continue;
        pieza(i);
        r.append(kCrLf);
        continue;
      }
      if (i > 0) r.append(kCrLf);
      pieza(i);
    }
    if (!normalizada && forma->conFinal) r.append(kCrLf);
    return r;
  }
};

LineaDeclaracion::LineaDeclaracion(const LineaDeclaracion& otra)
    : texto_(otra.texto_), estado_(otra.estado_ ? std::make_unique<Estado>(*otra.estado_) : nullptr),
      sinForma_(otra.sinForma_) {}

LineaDeclaracion& LineaDeclaracion::operator=(const LineaDeclaracion& otra) {
  if (this != &otra) *this = LineaDeclaracion(otra);
  return *this;
}

LineaDeclaracion::LineaDeclaracion() = default;
LineaDeclaracion::LineaDeclaracion(LineaDeclaracion&&) noexcept = default;
LineaDeclaracion& LineaDeclaracion::operator=(LineaDeclaracion&&) noexcept = default;
LineaDeclaracion::~LineaDeclaracion() = default;

bool LineaDeclaracion::Vacia() const { return estado_ ? estado_->Vacia() : texto_.isEmpty(); }

QString& LineaDeclaracion::Texto() {
  ComoTexto();
  sinForma_ = false;
  return texto_;
}

QString LineaDeclaracion::Copia() const { return estado_ ? estado_->Texto() : texto_; }

void LineaDeclaracion::ComoTexto() {
  if (!estado_) return;
  texto_ = estado_->Texto();
  estado_.reset();
}

LineaDeclaracion::Estado* LineaDeclaracion::ConForma() {
  if (estado_) return estado_.get();
  if (sinForma_) return nullptr;
  sinForma_ = true;
  if (texto_.size() < kLargoConForma) return nullptr;
  std::shared_ptr<const Forma> forma = Forma::De(texto_);
  if (!forma) return nullptr;
  estado_ = std::make_unique<Estado>(std::move(forma));
  texto_ = QString();
  sinForma_ = false;
  return estado_.get();
}

void LineaDeclaracion::Sustituir(const QString& clave, const QString& valor) {
  if (Estado* e = ConForma()) {
    if (EsMarcador100(clave) && (valor.isEmpty() || Inerte(valor))) {
      const auto k = e->forma->claves.constFind(clave);
      // A placeholder the form does not hold is nowhere in its text.
      if (k == e->forma->claves.constEnd()) return;
      if (valor.isEmpty() && !e->Vacia()) e->Quitar(*k);
      else e->Reemplazar(*k, valor);
      return;
    }
    ComoTexto();
    sinForma_ = true;
  }
  SustituirEnTexto(texto_, clave, valor);
}

void LineaDeclaracion::Reemplazar(const QString& clave, const QString& valor) {
  if (Estado* e = ConForma()) {
    if (EsMarcador100(clave) && Inerte(valor)) {
      const auto k = e->forma->claves.constFind(clave);
      if (k != e->forma->claves.constEnd()) e->Reemplazar(*k, valor);
      return;
    }
    ComoTexto();
    sinForma_ = true;
  }
  texto_.replace(clave, valor);
}

namespace {

// The line of the text around position p: from the end of the line end before it (or the
// start) to the line end after it; -1 when none follows.
std::pair<qsizetype, qsizetype> LineaDe(const QString& texto, qsizetype p) {
  const qsizetype antes = p >= kCrLf.size() ? texto.lastIndexOf(kCrLf, p - kCrLf.size()) : -1;
  return {antes < 0 ? 0 : antes + kCrLf.size(), texto.indexOf(kCrLf, p)};
}

bool EnBlanco(const QString& texto, qsizetype desde, qsizetype hasta) {
  for (qsizetype c = desde; c < hasta; ++c)
    if (!texto[c].isSpace()) return false;
  return true;
}

}  // namespace

bool EsMarcador100(QStringView v) {
  if (v.size() < 3 || v.front() != u'#' || v.back() != u'#') return false;
  for (qsizetype i = 1; i + 1 < v.size(); ++i) {
    const char16_t u = v[i].unicode();
    if (!((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'_')) return false;
  }
  return true;
}

void QuitarVacioEnLinea100(QString& linea, const QString& nombre, qsizetype marca, qsizetype largo) {
  const QString par = u'<' + nombre + QStringLiteral("></") + nombre + u'>';
  if (!linea.endsWith(kCrLf)) {
    linea.remove(marca, largo);
    linea = QuitarElementoXml(linea, nombre);
    return;
  }
  // The placeholder's own element goes with it in one move when it is "<name>#KEY#</name>", and
  // its line when nothing else stands there; then the other empty elements of that name.
  qsizetype junta = -1;  // where that element stood: no other one is looked for across it
  const qsizetype abre = marca - nombre.size() - 2, cierra = marca + largo;
  if (abre >= 0 && QStringView(linea).mid(abre, nombre.size() + 2) == QStringView(par).left(nombre.size() + 2) &&
      QStringView(linea).mid(cierra, nombre.size() + 3) == QStringView(par).mid(nombre.size() + 2)) {
    const qsizetype fin = cierra + nombre.size() + 3;
    const auto [inicio, finLinea] = LineaDe(linea, abre);
    if (EnBlanco(linea, inicio, abre) && EnBlanco(linea, fin, finLinea)) {
      linea.remove(inicio, finLinea + kCrLf.size() - inicio);
    } else {
      linea.remove(abre, fin - abre);
      junta = abre;
    }
  } else {
    linea.remove(marca, largo);
  }
  for (qsizetype p = linea.indexOf(par); p >= 0; p = linea.indexOf(par, p)) {
    if (p < junta && p + par.size() > junta) {
      ++p;
      continue;
    }
    const auto [inicio, fin] = LineaDe(linea, p);
    if (EnBlanco(linea, inicio, p) && EnBlanco(linea, p + par.size(), fin)) {
      linea.remove(inicio, fin + kCrLf.size() - inicio);
      if (junta > inicio) junta -= fin + kCrLf.size() - inicio;
      p = inicio;
    } else {
      linea.remove(p, par.size());
      if (junta > p) junta -= par.size();
    }
  }
}

}  // namespace vex
