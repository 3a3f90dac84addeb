#pragma once
// Finds box numbers written as literals in the calculation's sources, where the code should
// name them (casilla::NAME, editions/fy2022/casillas.csv). A lexical reading, with no compiler:
// a literal counts where a box goes, namely
// - an argument of a box accessor (kAccesores: the function, its argument count and which
//   arguments are boxes), as the argument itself, a branch of "?:" or the base of "+"/"-";
// - an element of a list of boxes: a braced list of literals and names with at least one box
//   name in it (or in a sibling row of its table), a list passed where a function takes boxes
//   (kListas), or a list variable of boxes (kVariablesLista);
// - a box field of a record table (kRegistros: the record type or the table's variable, and the
//   fields that hold boxes);
// - the value given to, or compared with, a variable that holds a box: one named after a box
//   ("casilla", "...Casilla"), one the code uses as a box (alone or as the base of an offset) or
//   sets from a box name within its scope, the case labels of a switch over it, and the range
//   of a sheet (HOJA_DESDE, HOJA_HASTA).
// A literal 0 is no box. What was found is reported by file and line.
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace vex::prueba {

struct LiteralDeCasilla {
  QString archivo;
  int linea = 0;
  int valor = 0;
};

// What the reading met of its tables, by entry: a table entry never met is stale.
struct CoberturaLiterales {
  QHash<QString, int> vistos;
};

namespace literales {

struct Accesor {
  const char* nombre;  // "k[" for a subscript
  int argumentos;
  std::vector<int> cajas;
  const char* soloEn = nullptr;  // files ("|" between them) where the name is that accessor
};

inline const std::vector<Accesor>& Accesores() {
  static const std::vector<Accesor> a = {
      {"Alquiler", 3, {1}},
      {"Alquiler", 4, {2}},
      {"Alquiler", 6, {1, 5}},
      {"AlquilerJoven", 4, {1}},
      {"AlquilerGrupo", 3, {1, 2}},
      {"AnotarAlquilerMarcado", 2, {0}},
      {"AplicarImportesPendientes", 6, {3}},
      {"AplicarInvEmpresariales", 6, {5}},
      {"AplicarLista", 7, {5}},
      {"AplicarPlanesMinusvalidos", 5, {2}},
      {"AsignarMinimo", 4, {1, 2, 3}},
      {"B", 1, {0}},
      {"BuscarTramoEscala", 7, {4, 5, 6}},
      {"C", 1, {0}},
      {"C", 2, {0}},
      {"c", 2, {0}},
      {"C", 3, {1}},
      {"C0", 1, {0}},
      {"C1", 1, {0}},
      {"CalculaPensiones", 5, {4}},
      {"CargarDonacion", 6, {2, 3}},
      {"CargarSiempre", 3, {2}},
      {"CargarUltima", 6, {2, 3}},
      {"Casillas", 2, {0}},
      {"casillas", 2, {0}},
      {"Contador", 2, {1}},
      {"Copiar", 2, {0, 1}},
      {"CopiarCasillas", 4, {0, 1}},
      {"D", 1, {0}},
      {"d", 12, {6}},
      {"Donacion", 2, {1}},
      {"Donacion", 5, {1, 2, 4}},
      {"Donativo", 3, {0, 1}},
      {"Emancipacion", 5, {4}},
      {"Entidad", 3, {1}},
      {"Fecha", 2, {0}},
      {"Fijar", 3, {1}},
      {"FijarParte", 2, {1}},
      {"FijarValor", 2, {1}},
      {"GrabarHojaColumna", 6, {4, 5}},
      {"HijosOrden", 5, {3, 4}},
      {"Hueco", 3, {1, 2}},
      {"Inversion", 3, {1}},
      {"JovenTitular", 4, {2}},
      {"k[", 1, {0}},
      {"k", 2, {0}},
      {"LimitarACuota", 1, {0}},
      {"LimpiarSiCero", 2, {0}},
      {"LimpiarSiPositivo", 2, {0}},
      {"MarcaParte", 2, {1}},
      {"Marcas", 5, {2, 3}},
      {"MarcaSi", 4, {2}},
      {"maternidad", 4, {3}},
      {"medio", 2, {0, 1}, "calc/core/etapa_cuotas.cpp"},
      {"nif", 2, {0}},
      {"Obras", 3, {0}},
      {"P", 1, {0}},
      {"parteAhorro", 4, {0, 1, 2}},
      {"parteGeneral", 4, {0, 1, 2}},
      {"PartesPersonas", 3, {2}},
      {"Plazos", 2, {0}},
      {"poner", 2, {0}},
      {"PonerACero", 3, {0, 1}},
      {"PorHijo", 5, {2, 3}},
      {"PorPersona", 4, {2}},
      {"reducir", 1, {0}},
      {"reducirEn", 1, {0}},
      {"RentaAlquiler", 3, {1}},
      {"siVacia", 2, {0}},
      {"SlotEscuela", 5, {3, 4}},
      {"sumar", 2, {0}, "calc/core/pendientes.cpp|calc/income/mobiliario.cpp"},
      {"Sumar", 6, {0, 1, 2}},
      {"SumarEntero", 2, {1}},
      {"SumarExacta", 2, {1}},
      {"SumarParte", 2, {1}},
      {"SumarParte", 3, {1}},
      {"Tasa", 2, {0}},
      {"TasaTope", 4, {1}},
      {"Tope", 2, {0}},
      {"X", 1, {0}},
  };
  return a;
}

// Functions that take a list of boxes, by the list's argument.
inline const std::vector<std::pair<const char*, int>>& Listas() {
  static const std::vector<std::pair<const char*, int>> l = {
      {"Limpiar", 1}, {"d", 5},     {"d", 7},          {"CuotaRestante", 0},     {"Suma", 0},      {"Suma", 1},
      {"Cero", 1},    {"LimpiarSiCero", 1}, {"LimitarCuota", 0}, {"LimpiarSiPositivo", 1}, {"Inversores", 1},
  };
  return l;
}

// Variables given lists of boxes.
inline const QStringList& VariablesLista() {
  static const QStringList v = {QStringLiteral("registroSi")};
  return v;
}

// Records whose tables hold boxes among other figures: the type (or the table's variable, for a
// type the reading cannot see) and the fields that are boxes.
inline const std::vector<std::pair<const char*, std::vector<int>>>& Registros() {
  static const std::vector<std::pair<const char*, std::vector<int>>> r = {
      {"ClaseHoja", {1, 2, 3}},
      {"BloqueDetalle", {1, 3, 4}},
      {"R", {1}},
      {"Especifica", {1}},
      {"VarianteCarga", {0}},
      {"Proveedores", {3, 5}},
      {"ClaseRenta", {2, 3, 4, 5}},
      {"BloqueAnexo", {1, 2, 3, 4, 5, 6, 7}},
      {"Patrimonio", {1}},
      {"Anexo", {1, 2, 3}},
      {"Destino", {1, 2, 3}},
      {"Apartado", {1}},
      {"Grupo", {0, 1, 2, 5, 6}},
      {"nacimientos", {2}},
      {"nacimiento", {2}},
      {"inquilinos", {2}},
      {"partes", {1}},
      {"kMotivos", {1}},
  };
  return r;
}

struct Token {
  enum Tipo { Id, Num, Literal, Op } tipo;
  QString texto;
  int linea;
  bool Es(QStringView s) const { return tipo != Literal && texto == s; }
  // A whole decimal literal: its value, else -1.
  int Entero() const {
    if (tipo != Num) return -1;
    bool ok = false;
    const int v = texto.toInt(&ok);
    return ok && !texto.startsWith(u'0') ? v : (texto == QLatin1String("0") ? 0 : -1);
  }
};

// The tokens of C++ text: comments, preprocessor lines, and the insides of strings and
// characters left out.
inline std::vector<Token> Tokens(const QString& s) {
  std::vector<Token> t;
  const qsizetype n = s.size();
  int linea = 1;
  bool inicio = true;  // only blanks so far on the line
  const auto ident = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
  for (qsizetype i = 0; i < n;) {
    const QChar c = s[i];
    if (c == u'\n') {
      ++linea, ++i, inicio = true;
      continue;
    }
    if (c.isSpace()) {
      ++i;
      continue;
    }
    if (c == u'#' && inicio) {
      while (i < n && s[i] != u'\n') {
        if (s[i] == u'\\' && i + 1 < n && s[i + 1] == u'\n') ++linea, ++i;
        ++i;
      }
      continue;
    }
    inicio = false;
    if (c == u'/' && i + 1 < n && s[i + 1] == u'/') {
      while (i < n && s[i] != u'\n') ++i;
      continue;
    }
    if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
      const qsizetype e = s.indexOf(QLatin1String("*/"), i + 2);
      const qsizetype fin = e < 0 ? n : e + 2;
      linea += int(QStringView(s).mid(i, fin - i).count(u'\n'));
      i = fin;
      continue;
    }
    if (c == u'"' || c == u'\'') {
      const int desde = linea;
      qsizetype j = i + 1;
      // A raw string: R"delimiter( ... )delimiter".
      if (c == u'"' && !t.empty() && t.back().tipo == Token::Id && t.back().texto.endsWith(u'R') &&
          t.back().linea == linea) {
        const qsizetype abre = s.indexOf(u'(', j);
        const QString cierre = u')' + s.mid(j, abre - j) + u'"';
        const qsizetype e = s.indexOf(cierre, abre);
        j = e < 0 ? n : e + cierre.size();
      } else {
        while (j < n && s[j] != c && s[j] != u'\n') j += s[j] == u'\\' ? 2 : 1;
        ++j;
      }
      linea += int(QStringView(s).mid(i, j - i).count(u'\n'));
      t.push_back({Token::Literal, QString(), desde});
      i = j;
      continue;
    }
    if (c.isDigit()) {
      qsizetype j = i;
      while (j < n && (ident(s[j]) || s[j] == u'.' || s[j] == u'\'')) ++j;
      t.push_back({Token::Num, s.mid(i, j - i), linea});
      i = j;
      continue;
    }
    if (ident(c)) {
      qsizetype j = i;
      while (j < n && ident(s[j])) ++j;
      t.push_back({Token::Id, s.mid(i, j - i), linea});
      i = j;
      continue;
    }
    const QStringView dos = QStringView(s).mid(i, 2);
    if (dos == u"::" || dos == u"->" || dos == u"&&" || dos == u"||") {
      t.push_back({Token::Op, dos.toString(), linea});
      i += 2;
      continue;
    }
    t.push_back({Token::Op, QString(c), linea});
    ++i;
  }
  return t;
}

using Tramo = std::pair<int, int>;  // tokens [first, second)

class Lector {
 public:
  Lector(QString archivo, const QString& texto, CoberturaLiterales* cobertura)
      : archivo_(std::move(archivo)), t_(Tokens(texto)), cobertura_(cobertura) {}

  QList<LiteralDeCasilla> Leer() {
    ArgumentosDeAccesores();
    for (int i = 0; i < N(); ++i)
      if (t_[i].Es(u"{") && !hechas_.contains(i)) Lista(i, {}, {}, false, false);
    NombradasCasilla();
    RangosDeHoja();
    for (int k = 0; k + 2 < N(); ++k) {
      if (t_[k].tipo == Token::Id && (t_[k + 1].Es(u"=") || t_[k + 1].Es(u"{")) && !t_[k + 2].Es(u"=")) {
        for (const Tramo& p : Partes(Derecha(k + 2)))
          if (Clase(p) == 'X') usos_.insert(k);
      }
    }
    VariablesDeCasilla();
    return hallazgos_;
  }

 private:
  int N() const { return int(t_.size()); }
  bool Es(int i, QStringView s) const { return i >= 0 && i < N() && t_[i].Es(s); }
  static bool Abre(const Token& x) { return x.Es(u"(") || x.Es(u"[") || x.Es(u"{"); }
  static bool Cierra(const Token& x) { return x.Es(u")") || x.Es(u"]") || x.Es(u"}"); }
  void Visto(const QString& entrada) {
    if (cobertura_) ++cobertura_->vistos[entrada];
  }
  void Marca(int i) {
    if (!marcados_.contains(i)) hallazgos_.push_back({archivo_, t_[i].linea, t_[i].Entero()});
    marcados_.insert(i);
  }

  // The index of the bracket that closes the one at i.
  int Cierre(int i) const {
    int d = 0;
    for (int j = i; j < N(); ++j) {
      if (Abre(t_[j])) ++d;
      else if (Cierra(t_[j]) && --d == 0) return j;
    }
    return N() - 1;
  }
  // The innermost bracket open before i, or -1.
  int Abridor(int i) const {
    int d = 0;
    for (int k = i - 1; k >= 0; --k) {
      if (Cierra(t_[k])) ++d;
      else if (Abre(t_[k]) && d-- == 0) return k;
    }
    return -1;
  }
  // The top-level comma-separated pieces between the bracket at i and its closer: a call's
  // arguments, or a list's elements (none when a ";" shows a block rather than a list).
  std::optional<std::vector<Tramo>> Piezas(int i, bool lista) const {
    std::vector<Tramo> out;
    const int fin = Cierre(i);
    int d = 0, desde = i + 1;
    for (int k = i + 1; k < fin; ++k) {
      if (Abre(t_[k])) ++d;
      else if (Cierra(t_[k])) --d;
      else if (d == 0 && t_[k].Es(u",")) out.push_back({desde, k}), desde = k + 1;
      else if (d == 0 && lista && t_[k].Es(u";")) return std::nullopt;
    }
    if (!lista || desde < fin) out.push_back({desde, fin});
    return out;
  }
  // The value parts of an expression: the branches of "?:", else the whole.
  std::vector<Tramo> Partes(Tramo r) const {
    while (r.second - r.first >= 2 && t_[r.first].Es(u"(") && Cierre(r.first) == r.second - 1) ++r.first, --r.second;
    int d = 0, q = -1;
    for (int i = r.first; i < r.second && q < 0; ++i) {
      if (Abre(t_[i])) ++d;
      else if (Cierra(t_[i])) --d;
      else if (d == 0 && t_[i].Es(u"?")) q = i;
    }
    if (q < 0) return {r};
    int anidadas = 0;
    d = 0;
    for (int j = q + 1; j < r.second; ++j) {
      if (Abre(t_[j])) ++d;
      else if (Cierra(t_[j])) --d;
      else if (d == 0 && t_[j].Es(u"?")) ++anidadas;
      else if (d == 0 && t_[j].Es(u":") && anidadas-- == 0) {
        std::vector<Tramo> a = Partes({q + 1, j});
        const std::vector<Tramo> b = Partes({j + 1, r.second});
        a.insert(a.end(), b.begin(), b.end());
        return a;
      }
    }
    return {r};
  }
  // The literal of a value part that stands as a box: the part itself, or the base of an offset.
  int Literal(Tramo p) const {
    const int n = p.second - p.first;
    if (n >= 1 && t_[p.first].Entero() > 0 &&
        (n == 1 || t_[p.first + 1].Es(u"+") || t_[p.first + 1].Es(u"-")))
      return p.first;
    return -1;
  }
  bool Nombre(int i, int fin) const {
    return i + 3 <= fin && t_[i].Es(u"casilla") && t_[i + 1].Es(u"::") && t_[i + 2].tipo == Token::Id;
  }
  // N a box literal, Z a zero, X a box name, I an identifier, O anything else.
  char Clase(Tramo p) const {
    const int n = p.second - p.first;
    if (Literal(p) >= 0) return 'N';
    if (n == 1 && t_[p.first].Entero() == 0) return 'Z';
    if (Nombre(p.first, p.second) && (n == 3 || t_[p.first + 3].Es(u"+") || t_[p.first + 3].Es(u"-"))) return 'X';
    if (n == 1 && t_[p.first].tipo == Token::Id) return 'I';
    return 'O';
  }
  char ClaseElemento(Tramo e) const {
    if (e.second > e.first && t_[e.first].Es(u"{") && Cierre(e.first) == e.second - 1) return 'L';
    QSet<char> cs;
    for (const Tramo& p : Partes(e)) cs.insert(Clase(p));
    for (char c : {'O', 'N', 'X', 'I'})
      if (cs.contains(c)) return c;
    return 'Z';
  }
  void MarcaLiterales(Tramo r) {
    for (const Tramo& p : Partes(r))
      if (const int l = Literal(p); l >= 0) Marca(l);
  }
  // An identifier standing alone as a value part, or as the base of an offset, is a variable
  // used as a box.
  void Usa(Tramo r) {
    for (const Tramo& p : Partes(r)) {
      if (t_[p.first].tipo != Token::Id) continue;
      if (p.second - p.first == 1 || t_[p.first + 1].Es(u"+") || t_[p.first + 1].Es(u"-")) usos_.insert(p.first);
    }
  }
  // An expression from k to the end of its statement, argument or operand of "&&" / "||".
  Tramo Derecha(int k) const {
    int d = 0, j = k;
    for (; j < N(); ++j) {
      const Token& x = t_[j];
      if (Abre(x)) ++d;
      else if (Cierra(x)) {
        if (d == 0) break;
        --d;
      } else if (d == 0 && (x.Es(u";") || x.Es(u",") || x.Es(u"&&") || x.Es(u"||"))) break;
    }
    return {k, j};
  }

  // The operand of a comparison from k: as Derecha, ending too where a "?" makes it a condition.
  Tramo Operando(int k) const {
    Tramo r = Derecha(k);
    int d = 0;
    for (int j = r.first; j < r.second; ++j) {
      if (Abre(t_[j])) ++d;
      else if (Cierra(t_[j])) --d;
      else if (d == 0 && t_[j].Es(u"?")) return {r.first, j};
    }
    return r;
  }

  void ArgumentosDeAccesores() {
    static const QSet<QString> kNoDeclaran = {QStringLiteral("return"), QStringLiteral("case"), QStringLiteral("else"),
                                              QStringLiteral("do")};
    for (int i = 0; i + 1 < N(); ++i) {
      const Token& t = t_[i];
      if (t.tipo != Token::Id || !(Es(i + 1, u"(") || Es(i + 1, u"["))) continue;
      if (i > 0 && t_[i - 1].tipo == Token::Id && !kNoDeclaran.contains(t_[i - 1].texto)) continue;  // a declaration
      const std::vector<Tramo> args = *Piezas(i + 1, false);
      const QString nombre = t.texto + (Es(i + 1, u"[") ? QStringLiteral("[") : QString());
      for (const Accesor& a : Accesores()) {
        if (nombre != QLatin1String(a.nombre) || int(args.size()) != a.argumentos) continue;
        if (a.soloEn && !QString::fromLatin1(a.soloEn).split(u'|').contains(archivo_)) continue;
        Visto(QStringLiteral("%1/%2").arg(nombre).arg(a.argumentos));
        for (int ix : a.cajas) {
          MarcaLiterales(args[std::size_t(ix)]);
          Usa(args[std::size_t(ix)]);
        }
      }
      if (Es(i + 1, u"[")) continue;
      for (const auto& [funcion, ix] : Listas()) {
        if (t.texto != QLatin1String(funcion) || ix >= int(args.size())) continue;
        const Tramo a = args[std::size_t(ix)];
        if (a.second > a.first && t_[a.first].Es(u"{") && Cierre(a.first) == a.second - 1) {
          Visto(QStringLiteral("%1{%2}").arg(t.texto).arg(ix));
          Lista(a.first, {}, {}, true, false);
        }
      }
    }
  }

  // The record type and the variable of the list that opens at i, as far as they show.
  std::pair<QString, QString> TipoDe(int i) const {
    static const QSet<QString> kNoTipo = {QStringLiteral("return"), QStringLiteral("constexpr"),
                                          QStringLiteral("const"), QStringLiteral("inline"), QStringLiteral("static")};
    int j = i - 1;
    if (j >= 0 && t_[j].tipo == Token::Id) {
      if (j >= 1 && t_[j - 1].tipo == Token::Id && !kNoTipo.contains(t_[j - 1].texto)) return {t_[j - 1].texto, t_[j].texto};
      return {t_[j].texto, {}};
    }
    if (Es(j, u"=")) --j;
    if (Es(j, u"]")) {
      while (j >= 0 && !t_[j].Es(u"[")) --j;
      --j;
    }
    if (j >= 0 && t_[j].tipo == Token::Id)
      return {j >= 1 && t_[j - 1].tipo == Token::Id ? t_[j - 1].texto : QString(), t_[j].texto};
    return {};
  }

  void Lista(int i, QString tipo, QString var, bool deCajas, bool conNombre) {
    const std::optional<std::vector<Tramo>> els = Piezas(i, true);
    if (!els) return;
    hechas_.insert(i);
    if (tipo.isEmpty() && var.isEmpty()) std::tie(tipo, var) = TipoDe(i);
    if (VariablesLista().contains(var)) {
      deCajas = true;
      Visto(var);
    }
    const std::vector<int>* campos = nullptr;
    for (const auto& [nombre, c] : Registros())
      if (!campos && (tipo == QLatin1String(nombre) || (!EsRegistro(tipo) && var == QLatin1String(nombre)))) {
        campos = &c;
        Visto(QLatin1String(nombre));
      }
    std::vector<char> cl;
    for (const Tramo& e : *els) cl.push_back(ClaseElemento(e));
    if (!cl.empty() && std::all_of(cl.begin(), cl.end(), [](char c) { return c == 'L'; })) {
      // A table of rows: a box name in any row makes its literals boxes.
      bool nombres = false;
      for (const Tramo& e : *els)
        if (const auto sub = Piezas(e.first, true))
          for (const Tramo& x : *sub) nombres = nombres || ClaseElemento(x) == 'X';
      for (const Tramo& e : *els) Lista(e.first, tipo, var, deCajas, nombres);
      return;
    }
    if (campos) {
      for (int ix : *campos) {
        if (ix >= int(els->size())) continue;
        const Tramo e = (*els)[std::size_t(ix)];
        if (e.second > e.first && t_[e.first].Es(u"{")) {
          for (int k = e.first; k < e.second; ++k)
            if (t_[k].Entero() > 0) Marca(k);
        }
        MarcaLiterales(e);
        Usa(e);
      }
      return;
    }
    const bool todas = std::all_of(cl.begin(), cl.end(), [](char c) { return c == 'N' || c == 'X' || c == 'I' || c == 'Z'; });
    const bool hayNombre = std::find(cl.begin(), cl.end(), 'X') != cl.end();
    if (!cl.empty() && todas && (hayNombre || conNombre || deCajas)) {
      for (const Tramo& e : *els) {
        MarcaLiterales(e);
        Usa(e);
      }
    }
  }
  static bool EsRegistro(const QString& tipo) {
    for (const auto& r : Registros())
      if (tipo == QLatin1String(r.first)) return true;
    return false;
  }

  static bool NombreDeCasilla(const QString& id) {
    static const QRegularExpression re(QStringLiteral("^casilla(?!s)|Casilla$"));
    return re.match(id).hasMatch();
  }

  // Values given to, or compared with, a variable named after a box.
  void NombradasCasilla() {
    for (int i = 0; i + 2 < N(); ++i) {
      if (t_[i].tipo != Token::Id || !NombreDeCasilla(t_[i].texto)) continue;
      if ((Es(i + 1, u"=") || Es(i + 1, u"{")) && !Es(i + 2, u"=")) MarcaLiterales(Derecha(i + 2));
      else if ((Es(i + 1, u"=") || Es(i + 1, u"!")) && Es(i + 2, u"=")) MarcaLiterales(Operando(i + 3));
    }
  }

  // The boxes given as the range of an auxiliary sheet.
  void RangosDeHoja() {
    for (int i = 1; i < N(); ++i) {
      if (!(t_[i].Es(u"HOJA_DESDE") || t_[i].Es(u"HOJA_HASTA")) || !Es(i - 1, u"::")) continue;
      int k = i + 1, d = 0;
      for (; k < N() && !(d == 0 && t_[k].Es(u")")); ++k) {
        if (t_[k].Es(u"(") || t_[k].Es(u"[")) ++d;
        else if (t_[k].Es(u")") || t_[k].Es(u"]")) --d;
      }
      if (Es(k + 1, u"=") && !Es(k + 2, u"=")) {
        const Tramo r = Derecha(k + 2);
        MarcaLiterales(r);
        Usa(r);
      }
    }
  }

  struct Declarada {
    QString nombre;
    int en, desde, hasta;  // the declaration and the tokens of its scope
  };
  // The int variables declared and their scopes: a parameter's is its function's body, one of
  // namespace scope the whole file, any other the rest of the block it is declared in.
  std::vector<Declarada> Declaradas() const {
    std::vector<Declarada> out;
    static const QSet<QString> kSentencias = {QStringLiteral("for"), QStringLiteral("if"), QStringLiteral("while"),
                                              QStringLiteral("switch")};
    for (int i = 0; i + 1 < N(); ++i) {
      if (!t_[i].Es(u"int") || t_[i + 1].tipo != Token::Id) continue;
      if (i > 0 && (t_[i - 1].Es(u"unsigned") || t_[i - 1].Es(u"long") || t_[i - 1].Es(u"short"))) continue;
      int ab = Abridor(i);
      if (ab > 0 && t_[ab].Es(u"(") && t_[ab - 1].tipo == Token::Id && !kSentencias.contains(t_[ab - 1].texto)) {
        int k = Cierre(ab) + 1;
        while (k < N() && !t_[k].Es(u"{") && !t_[k].Es(u";") && !t_[k].Es(u",") && !t_[k].Es(u")")) ++k;
        if (Es(k, u"{")) out.push_back({t_[i + 1].texto, i + 1, k, Cierre(k)});
        continue;
      }
      if (ab >= 0 && t_[ab].Es(u"(")) ab = Abridor(ab);
      int fin = ab >= 0 ? Cierre(ab) : N();
      if (ab >= 1 && (t_[ab - 1].Es(u"namespace") || (ab >= 2 && t_[ab - 2].Es(u"namespace")))) fin = N();
      for (int k = i + 1; k < N();) {
        if (t_[k].tipo == Token::Id) out.push_back({t_[k].texto, k, k, fin});
        int d = 0, q = 0;
        for (; k < N(); ++k) {
          const Token& x = t_[k];
          if (Abre(x)) ++d;
          else if (Cierra(x)) {
            if (d == 0) break;
            --d;
          } else if (d == 0 && x.Es(u"?")) ++q;
          else if (d == 0 && x.Es(u":") && q > 0) --q;
          else if (d == 0 && (x.Es(u";") || x.Es(u",") || x.Es(u":"))) break;
        }
        if (!Es(k, u",")) break;
        ++k;
      }
    }
    return out;
  }

  // A variable that holds a box: what it is given or compared with, and the case labels of a
  // switch over it.
  void VariablesDeCasilla() {
    for (const Declarada& v : Declaradas()) {
      bool caja = NombreDeCasilla(v.nombre);
      for (int u : usos_) caja = caja || (u >= v.desde && u <= v.hasta && t_[u].texto == v.nombre);
      if (!caja) continue;
      for (int k = std::max(v.en, v.desde); k + 2 < v.hasta; ++k) {
        if (t_[k].tipo != Token::Id || t_[k].texto != v.nombre) continue;
        if (k > 0 && (t_[k - 1].Es(u".") || t_[k - 1].Es(u"->") || t_[k - 1].Es(u"::"))) continue;
        const Token& op = t_[k + 1];
        const bool igual = t_[k + 2].Es(u"=");
        if ((op.Es(u"=") && !igual) || op.Es(u"{")) MarcaLiterales(Derecha(k + 2));
        else if ((op.Es(u"=") || op.Es(u"!") || op.Es(u"<") || op.Es(u">")) && igual) MarcaLiterales(Operando(k + 3));
        else if (op.Es(u"<") || op.Es(u">")) MarcaLiterales(Operando(k + 2));
      }
      for (int k = v.desde; k + 4 < v.hasta; ++k) {
        if (!(t_[k].Es(u"switch") && Es(k + 1, u"(") && t_[k + 2].texto == v.nombre && Es(k + 3, u")") && Es(k + 4, u"{")))
          continue;
        const int fin = Cierre(k + 4);
        for (int m = k + 5; m + 2 < fin; ++m)
          if (t_[m].Es(u"case") && t_[m + 1].Entero() > 0 && Es(m + 2, u":")) Marca(m + 1);
      }
    }
  }

  QString archivo_;
  std::vector<Token> t_;
  CoberturaLiterales* cobertura_;
  QList<LiteralDeCasilla> hallazgos_;
  QSet<int> hechas_;
  QSet<int> marcados_;
  QSet<int> usos_;  // identifiers used as a box, by token
};

}  // namespace literales

// The box literals of one source file; `archivo` is its path from the source tree's root.
inline QList<LiteralDeCasilla> LiteralesDeCasillas(const QString& archivo, const QString& texto,
                                                   CoberturaLiterales* cobertura = nullptr) {
  return literales::Lector(archivo, texto, cobertura).Leer();
}

}  // namespace vex::prueba
