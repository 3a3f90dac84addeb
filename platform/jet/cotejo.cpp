#include "platform/jet/cotejo.h"

#include <algorithm>
#include <array>

namespace vex::jet {

namespace {

struct Peso {
  char32_t primario;    // the letter without accent, case folded
  char32_t secundario;  // the letter with its accent, case folded
};

Peso Calcular(char32_t c) {
  if (c < 128) {
    const char32_t m = (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return {m, m};
  }
  if (c > 0xFFFF) return {c, c};
  const QChar q{char16_t(c)};
  const char32_t plegado = q.toCaseFolded().unicode();
  char32_t base = plegado;
  if (q.decompositionTag() == QChar::Canonical) {
    const QString d = q.decomposition();
    if (!d.isEmpty()) base = d[0].toCaseFolded().unicode();
  }
  return {base, plegado};
}

// Weights of the Latin letters are looked up; the rest are worked out as they come.
const std::array<Peso, 0x250>& Tabla() {
  static const std::array<Peso, 0x250> t = [] {
    std::array<Peso, 0x250> r{};
    for (char32_t c = 0; c < r.size(); ++c) r[c] = Calcular(c);
    return r;
  }();
  return t;
}

inline Peso PesoDe(char32_t c) { return c < 0x250 ? Tabla()[c] : Calcular(c); }

// Reads one code point of UTF-8; malformed bytes stand for themselves.
inline char32_t Leer(const unsigned char*& p, const unsigned char* fin) {
  const unsigned char b = *p++;
  if (b < 0x80) return b;
  int n = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  char32_t c = n == 3 ? (b & 0x07) : n == 2 ? (b & 0x0F) : (b & 0x1F);
  if (n == 0) return b;
  while (n-- > 0 && p < fin && (*p & 0xC0) == 0x80) c = (c << 6) | (*p++ & 0x3F);
  return c;
}

template <typename Siguiente>
int Comparar(Siguiente a, Siguiente b) {
  int secundaria = 0;
  for (;;) {
    char32_t ca, cb;
    const bool hayA = a(ca), hayB = b(cb);
    if (!hayA || !hayB) {
      if (hayA) return 1;
      if (hayB) return -1;
      return secundaria;
    }
    if (ca == cb) continue;
    const Peso pa = PesoDe(ca), pb = PesoDe(cb);
    if (pa.primario != pb.primario) return pa.primario < pb.primario ? -1 : 1;
    if (secundaria == 0 && pa.secundario != pb.secundario) secundaria = pa.secundario < pb.secundario ? -1 : 1;
  }
}

struct DesdeUtf8 {
  const unsigned char* p;
  const unsigned char* fin;
  bool operator()(char32_t& c) {
    if (p >= fin) return false;
    c = Leer(p, fin);
    return true;
  }
};

struct DesdeUtf16 {
  QStringView s;
  qsizetype i = 0;
  bool operator()(char32_t& c) {
    if (i >= s.size()) return false;
    const QChar q = s[i++];
    if (q.isHighSurrogate() && i < s.size() && s[i].isLowSurrogate()) c = QChar::surrogateToUcs4(q, s[i++]);
    else c = q.unicode();
    return true;
  }
};

bool Igual(char32_t a, char32_t b) { return a == b || PesoDe(a).secundario == PesoDe(b).secundario; }

bool Como(const char32_t* t, const char32_t* tf, const char32_t* p, const char32_t* pf) {
  while (p < pf) {
    const char32_t c = *p;
    if (c == '*') {
      while (p < pf && *p == '*') ++p;
      if (p == pf) return true;
      for (const char32_t* s = t; s <= tf; ++s)
        if (Como(s, tf, p, pf)) return true;
      return false;
    }
    if (t == tf) return false;
    if (c == '?') {
      ++t, ++p;
    } else if (c == '#') {
      if (*t < '0' || *t > '9') return false;
      ++t, ++p;
    } else if (c == '[') {
      const char32_t* q = p + 1;
      const bool negado = q < pf && *q == '!';
      if (negado) ++q;
      const char32_t* inicio = q;
      while (q < pf && (*q != ']' || q == inicio)) ++q;
      if (q == pf) {  // no closing bracket: a plain character
        if (!Igual(*t, c)) return false;
        ++t, ++p;
        continue;
      }
      bool dentro = false;
      const char32_t x = PesoDe(*t).secundario;
      for (const char32_t* r = inicio; r < q; ++r) {
        if (r + 2 < q && r[1] == '-') {
          if (x >= PesoDe(r[0]).secundario && x <= PesoDe(r[2]).secundario) dentro = true;
          r += 2;
        } else if (Igual(*t, *r)) {
          dentro = true;
        }
      }
      if (dentro == negado) return false;
      ++t;
      p = q + 1;
    } else {
      if (!Igual(*t, c)) return false;
      ++t, ++p;
    }
  }
  return t == tf;
}

}  // namespace

// Keys compared often share a long start (codes, NIFs): the characters of a common start are
// equal and leave no secondary difference, so the comparison starts where the two part, backed
// up to the character that spans it.
int CompararJet(QStringView a, QStringView b) {
  const qsizetype n = std::min(a.size(), b.size());
  qsizetype k = 0;
  while (k < n && a[k] == b[k]) ++k;
  if (k > 0 && a[k - 1].isHighSurrogate()) --k;  // it may pair with what follows in one of them
  return Comparar(DesdeUtf16{a.sliced(k)}, DesdeUtf16{b.sliced(k)});
}

int CompararJetUtf8(const char* a, int na, const char* b, int nb) {
  const auto* pa = reinterpret_cast<const unsigned char*>(a);
  const auto* pb = reinterpret_cast<const unsigned char*>(b);
  const int n = std::min(na, nb);
  int k = 0;
  while (k < n && pa[k] == pb[k]) ++k;
  // A continuation byte never starts a character; any other byte always does.
  const auto continua = [](unsigned char c) { return (c & 0xC0) == 0x80; };
  while (k > 0 && ((k < na && continua(pa[k])) || (k < nb && continua(pb[k])))) --k;
  return Comparar(DesdeUtf8{pa + k, pa + na}, DesdeUtf8{pb + k, pb + nb});
}

// Equal texts have the same letters with their accents, case folded, one by one.
std::uint32_t HashJet(QStringView s) {
  std::uint32_t h = 2166136261u;
  DesdeUtf16 leer{s};
  for (char32_t c; leer(c);) h = (h ^ std::uint32_t(PesoDe(c).secundario)) * 16777619u;
  return h;
}

bool ComoJet(QStringView texto, QStringView patron) {
  const QList<uint> t = texto.toUcs4(), p = patron.toUcs4();
  const auto* tt = reinterpret_cast<const char32_t*>(t.constData());
  const auto* pp = reinterpret_cast<const char32_t*>(p.constData());
  return Como(tt, tt + t.size(), pp, pp + p.size());
}

}  // namespace vex::jet
