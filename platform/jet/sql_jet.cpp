/*
 * Translates Jet SQL text into SQLite SQL, or into structured definitions of tables and indexes.
 * The text is cut into tokens, nested by brackets into a tree, rewritten level by level and
 * written out again. The tables gathered from each query level supply the column types used to
 * reject mismatched comparisons and to tell real columns from aliases. Order matters: tables are
 * qualified before names are looked up, and comparisons are checked before runs of operands are
 * folded into raw text whose tokens can no longer be read. CREATE, DROP and ALTER take a separate
 * path through a small cursor reader and yield no SQL.
 */
#include "platform/jet/sql_jet.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <QTime>
#include <cmath>

#include "platform/jet/errores_jet.h"
#include "platform/jet/valor.h"

namespace vex::jet::sql {

namespace {

// Ident covers keywords and bare names alike; EsPalabra tells them apart later. Crudo marks text
// that is already in SQLite form, so EmitirNodo copies it without quoting it again.
enum class TT { Ident, Corchete, Cadena, Numero, Fecha, Param, Op, Abre, Coma, PuntoComa, Crudo };

struct Token {
  TT t;
  QString s;
};

struct Nodo {
  Token tok;
  std::vector<Nodo> hijos;  // a group "( ... )" when tok.t == TT::Abre
  bool EsGrupo() const { return tok.t == TT::Abre; }
};
using Nodos = std::vector<Nodo>;

[[noreturn]] void Sintaxis(QStringView texto) { throw ErrorJet(err::ErrorDeSintaxis, texto.toString()); }

bool Es(const QString& s, const char* palabra) { return s.compare(QLatin1StringView(palabra), Qt::CaseInsensitive) == 0; }

// Words that SQLite must read as words; every other bare name is written quoted.
const QSet<QString>& Palabras() {
  // Built once on first use and shared by later calls. Entries are upper case because EsPalabra
  // folds the token before looking it up.
  static const QSet<QString> p = [] {
    QSet<QString> r;
    for (const char* w : {"SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "IN", "IS", "NULL", "LIKE", "BETWEEN", "AS",
                          "ON", "JOIN", "INNER", "LEFT", "RIGHT", "OUTER", "CROSS", "GROUP", "BY", "ORDER", "HAVING",
                          "ASC", "DESC", "DISTINCT", "ALL", "UNION", "INSERT", "INTO", "VALUES", "UPDATE", "SET",
                          "DELETE", "EXISTS", "ESCAPE", "CASE", "WHEN", "THEN", "ELSE", "END", "COLLATE", "CAST"})
      r.insert(QString::fromLatin1(w));
    return r;
  }();
  return p;
}
// Tests membership of the set above, which decides quoting. The overload below compares with one
// given word and ignores the set, so it also recognises words such as CREATE or CONSTRAINT that
// are not in it. A bracketed name is a Corchete token, so [Order] is a name for both.
bool EsPalabra(const Token& t) { return t.t == TT::Ident && Palabras().contains(t.s.toUpper()); }
bool EsPalabra(const Token& t, const char* w) { return t.t == TT::Ident && Es(t.s, w); }

bool EsCaracterNombre(QChar c) { return c.isLetterOrNumber() || c == '_' || c == '$' || c.unicode() > 127; }

// #date# literals: month first as the engine's SQL writes them, unless the first number cannot
// be a month; a four-digit first number is the year. A time may follow or stand alone.
double NumeroFecha(const QString& texto) {
  QString s = texto.trimmed();
  // A time without a date keeps this day, the one Jet's date numbers count from, so the result
  // holds just the fraction of the day.
  QDate fecha(1899, 12, 30);
  QTime hora(0, 0);
  QString parteHora;
  const int espacio = s.indexOf(' ');
  QString parteFecha = s;
  // Only a colon announces a time. Text without one goes whole to the date branch, where anything
  // but three numbers is a syntax error.
  if (s.contains(':')) {
    if (espacio >= 0) {
      parteFecha = s.left(espacio);
      parteHora = s.mid(espacio + 1).trimmed();
    } else {
      parteFecha.clear();
      parteHora = s;
    }
  }
  if (!parteFecha.isEmpty()) {
    const QStringList p = parteFecha.split(QRegularExpression(QStringLiteral("[/.-]")));
    if (p.size() != 3) Sintaxis(texto);
    bool ok[3];
    int n[3];
    for (int i = 0; i < 3; ++i) n[i] = p[i].toInt(&ok[i]);
    if (!ok[0] || !ok[1] || !ok[2]) Sintaxis(texto);
    int a, m, d;
    // #03/04/2020# is read as 4 March, #25/12/2020# as 25 December because 25 cannot be a month,
    // and #2020-12-25# as year, month, day because its first part has four characters.
    if (p[0].size() == 4) a = n[0], m = n[1], d = n[2];
    else if (n[0] > 12) d = n[0], m = n[1], a = n[2];
    else m = n[0], d = n[1], a = n[2];
    // Two-digit years pivot at 30: 29 becomes 2029 and 30 becomes 1930.
    if (a < 100) a += a < 30 ? 2000 : 1900;
    fecha = QDate(a, m, d);
    if (!fecha.isValid()) Sintaxis(texto);
  }
  if (!parteHora.isEmpty()) {
    QString h = parteHora.toUpper();
    bool pm = false, am = false;
    if (h.endsWith(QLatin1StringView("PM"))) pm = true, h.chop(2);
    else if (h.endsWith(QLatin1StringView("AM"))) am = true, h.chop(2);
    const QStringList p = h.trimmed().split(':');
    if (p.size() < 2 || p.size() > 3) Sintaxis(texto);
    int hh = p[0].toInt(), mm = p[1].toInt(), ss = p.size() > 2 ? p[2].toInt() : 0;
    // Noon and midnight are the special cases: 12 PM stays 12 and 12 AM becomes 0, while 3 PM
    // becomes 15.
    if (pm && hh < 12) hh += 12;
    if (am && hh == 12) hh = 0;
    hora = QTime(hh, mm, ss);
    if (!hora.isValid()) Sintaxis(texto);
  }
  return NumeroDesdeFecha(QDateTime(fecha, hora));
}

std::vector<Token> Tokenizar(QStringView sql) {
  std::vector<Token> r;
  const qsizetype n = sql.size();
  qsizetype i = 0;
  // Reads a delimited piece, starting on the opening mark and leaving i just past the closing one.
  // With dobleEscapa a doubled mark stands for one, so 'It''s' yields It's; brackets and dates end
  // at the first closing mark. Reaching the end of the text first is a syntax error.
  auto hasta = [&](QChar cierre, bool dobleEscapa) {
    QString s;
    ++i;
    for (;;) {
      if (i >= n) Sintaxis(sql);
      if (sql[i] == cierre) {
        if (dobleEscapa && i + 1 < n && sql[i + 1] == cierre) {
          s += cierre;
          i += 2;
          continue;
        }
        ++i;
        return s;
      }
      s += sql[i++];
    }
  };
  while (i < n) {
    const QChar c = sql[i];
    if (c.isSpace()) {
      ++i;
    } else if (c == '\'' || c == '"') {
      r.push_back({TT::Cadena, hasta(c, true)});
    } else if (c == '[') {
      r.push_back({TT::Corchete, hasta(']', false)});
    } else if (c == '#') {
      r.push_back({TT::Fecha, hasta('#', false)});
    } else if (c.isDigit() || (c == '.' && i + 1 < n && sql[i + 1].isDigit() &&
                               (r.empty() || (r.back().t != TT::Ident && r.back().t != TT::Corchete)))) {
      // A number may start with a point, as in .5, unless the token before it is a name; there the
      // point is left to become the qualifier's dot.
      const qsizetype ini = i;
      while (i < n && sql[i].isDigit()) ++i;
      if (i < n && sql[i] == '.') {
        ++i;
        while (i < n && sql[i].isDigit()) ++i;
      }
      // The exponent is taken only when a digit follows the e, directly or after a sign. Otherwise
      // the letter is left to start the next token.
      if (i < n && (sql[i] == 'e' || sql[i] == 'E') && i + 1 < n &&
          (sql[i + 1].isDigit() || ((sql[i + 1] == '+' || sql[i + 1] == '-') && i + 2 < n && sql[i + 2].isDigit()))) {
        i += 2;
        while (i < n && sql[i].isDigit()) ++i;
      }
      // The digits are kept as text rather than converted, so the number reaches SQLite exactly as
      // it was written.
      r.push_back({TT::Numero, sql.mid(ini, i - ini).toString()});
    } else if (EsCaracterNombre(c)) {
      const qsizetype ini = i;
      while (i < n && EsCaracterNombre(sql[i])) ++i;
      r.push_back({TT::Ident, sql.mid(ini, i - ini).toString()});
    } else if (c == '?') {
      r.push_back({TT::Param, QStringLiteral("?")});
      ++i;
    } else if (c == '(') {
      r.push_back({TT::Abre, QStringLiteral("(")});
      ++i;
    } else if (c == ')') {
      // The closing bracket has no type of its own; Agrupar recognises it as an Op with this text
      // and removes it from the tree.
      r.push_back({TT::Op, QStringLiteral(")")});
      ++i;
    } else if (c == ',') {
      r.push_back({TT::Coma, QStringLiteral(",")});
      ++i;
    } else if (c == ';') {
      r.push_back({TT::PuntoComa, QStringLiteral(";")});
      ++i;
    } else if ((c == '<' || c == '>') && i + 1 < n && (sql[i + 1] == '=' || (c == '<' && sql[i + 1] == '>'))) {
      // Two-character comparisons have to be matched before the single characters below, or "<="
      // would become two operators and EsComparacion would not see it whole.
      r.push_back({TT::Op, sql.mid(i, 2).toString()});
      i += 2;
    } else if (QStringLiteral("=<>+-*/\\^&.!").contains(c)) {
      r.push_back({TT::Op, QString(c)});
      ++i;
    } else {
      Sintaxis(sql);
    }
  }
  return r;
}

// Nests the tokens by their brackets.
Nodos Agrupar(const std::vector<Token>& t, QStringView sql) {
  // A stack of open levels, with the statement itself at the bottom. An opening bracket pushes an
  // empty level; a closing one pops it and appends it as a group to the level beneath. A closing
  // bracket with just the bottom level left, or a level still open at the end, is a syntax error.
  std::vector<Nodos> pila(1);
  for (const Token& k : t) {
    if (k.t == TT::Abre) {
      pila.emplace_back();
    } else if (k.t == TT::Op && k.s == ")") {
      if (pila.size() < 2) Sintaxis(sql);
      Nodo g{{TT::Abre, QStringLiteral("(")}, std::move(pila.back())};
      pila.pop_back();
      pila.back().push_back(std::move(g));
    } else {
      pila.back().push_back({k, {}});
    }
  }
  if (pila.size() != 1) Sintaxis(sql);
  return std::move(pila[0]);
}

// Wraps finished SQLite text as a single node, so that it can stand among the other nodes of a
// level.
Nodo Crudo(const QString& s) { return {{TT::Crudo, s}, {}}; }

QString Emitir(const Nodos& v);

// Writes one node in SQLite's spelling. It needs the whole level because a bare name followed by a
// group is a function call and stays unquoted, while the same name elsewhere is quoted as an
// identifier. Strings come out in single quotes even when the statement used double ones, since
// SQLite reads double quotes as identifiers.
QString EmitirNodo(const Nodos& v, size_t i) {
  const Nodo& n = v[i];
  switch (n.tok.t) {
    case TT::Abre: return '(' + Emitir(n.hijos) + ')';
    case TT::Ident: {
      const bool llamada = i + 1 < v.size() && v[i + 1].EsGrupo();
      if (EsPalabra(n.tok) || llamada) return n.tok.s;
      return Entrecomillar(n.tok.s);
    }
    case TT::Corchete: return Entrecomillar(n.tok.s);
    case TT::Cadena: return Literal(n.tok.s);
    // The date is written as its number; 17 significant digits are enough to read the same double
    // back.
    case TT::Fecha: return QString::number(NumeroFecha(n.tok.s), 'g', 17);
    default: return n.tok.s;
  }
}

QString Emitir(const Nodos& v) {
  QString s;
  for (size_t i = 0; i < v.size(); ++i) {
    // Nodes are separated by a space except around a dot, so a qualified name comes out as
    // "t"."x".
    const bool punto = v[i].tok.t == TT::Op && v[i].tok.s == ".";
    const bool trasPunto = i > 0 && v[i - 1].tok.t == TT::Op && v[i - 1].tok.s == ".";
    if (i > 0 && !punto && !trasPunto) s += ' ';
    s += EmitirNodo(v, i);
  }
  return s;
}

// A name that can mean a table, column or alias: a bare word outside the keyword set, or anything
// in brackets, even a keyword.
bool EsNombre(const Nodo& n) { return (n.tok.t == TT::Ident && !EsPalabra(n.tok)) || n.tok.t == TT::Corchete; }
bool EsPunto(const Nodo& n) { return n.tok.t == TT::Op && n.tok.s == "."; }

// ---- Tables named by the statement ----

struct Referencia {
  QString escrito;  // the name as the statement wrote it
  QString alias;
  Tabla tabla;
};

// The tables visible at one query level, with their columns. The vector columnas runs parallel to
// tablas and is filled through ctx, which has to be set before any lookup.
struct Ambito {
  std::vector<Referencia> tablas;
  std::vector<std::vector<Columna>> columnas;  // loaded on demand
  Contexto* ctx = nullptr;

  const std::vector<Columna>& ColumnasDe(size_t i) {
    // Tables may have been added since the last call, so the parallel vector is grown first. An
    // empty entry means not loaded yet; a table that reports no columns is therefore asked again
    // each time.
    if (columnas.size() < tablas.size()) columnas.resize(tablas.size());
    if (columnas[i].empty()) columnas[i] = ctx->Columnas(tablas[i].tabla);
    return columnas[i];
  }
  // Type of the column that the name means, 0 when it is unknown or ambiguous.
  int TipoDe(const QString& calificador, const QString& nombre) {
    // An empty qualifier matches every table, so the name must occur exactly once among them; with
    // two tables that both have an Id, an unqualified Id gives 0. A table with an alias answers to
    // the alias and not to its own name.
    int tipo = 0, vistos = 0;
    for (size_t i = 0; i < tablas.size(); ++i) {
      const Referencia& r = tablas[i];
      if (!calificador.isEmpty() && calificador.compare(r.alias.isEmpty() ? r.escrito : r.alias, Qt::CaseInsensitive) != 0)
        continue;
      for (const Columna& c : ColumnasDe(i))
        if (c.nombre.compare(nombre, Qt::CaseInsensitive) == 0) tipo = c.tipo, ++vistos;
    }
    return vistos == 1 ? tipo : 0;
  }
  // Unlike TipoDe, this also says yes to an ambiguous name, because a name held by several tables
  // is still a column and not an alias.
  bool EsColumna(const QString& nombre) {
    for (size_t i = 0; i < tablas.size(); ++i)
      for (const Columna& c : ColumnasDe(i))
        if (c.nombre.compare(nombre, Qt::CaseInsensitive) == 0) return true;
    return false;
  }
};

// A name the context cannot resolve is not rejected here; it keeps its spelling and is placed in
// the context's schema.
Tabla ResolverTabla(Contexto& ctx, const QString& nombre) {
  if (auto t = ctx.Resolver(nombre)) return *t;
  return {ctx.Esquema(), nombre};
}

QString Calificada(const Tabla& t) { return Entrecomillar(t.esquema) + '.' + Entrecomillar(t.nombre); }

// Words that close a FROM list. Without them the commas of ORDER BY or of a SET list would still
// announce tables.
bool FinDeDesde(const Token& t) {
  for (const char* w : {"WHERE", "GROUP", "ORDER", "HAVING", "UNION", "SET", "INTO", "VALUES", "SELECT"})
    if (EsPalabra(t, w)) return true;
  return false;
}

// Qualifies the tables of one level (FROM lists, JOIN, UPDATE, INSERT INTO, DELETE FROM) with
// their schema and gathers them for the column lookups. A bracketed join in a FROM list is a
// list of its own.
void CalificarTablas(Nodos& v, Contexto& ctx, Ambito& ambito, bool enLista = false) {
  // esperaTabla means the next node should be a table, and enLista means a comma announces another
  // one. The first node after such an announcement clears esperaTabla, so aliases and ON
  // conditions are passed over untouched.
  bool esperaTabla = enLista;
  bool sinAlias = false;  // targets of UPDATE / INSERT / DELETE take no alias
  ambito.ctx = &ctx;
  for (size_t i = 0; i < v.size(); ++i) {
    Nodo& n = v[i];
    if (n.tok.t == TT::Ident) {
      if (EsPalabra(n.tok, "FROM")) {
        enLista = esperaTabla = true;
        // Set again at each FROM: in "INSERT INTO a SELECT x FROM b c" the target takes no alias,
        // but the source table b may take c.
        sinAlias = EsPalabra(v[0].tok, "DELETE");
        continue;
      }
      if (EsPalabra(n.tok, "JOIN")) {
        esperaTabla = true;
        continue;
      }
      if (EsPalabra(n.tok, "UPDATE") && i == 0) {
        esperaTabla = sinAlias = true;
        enLista = false;
        continue;
      }
      if (EsPalabra(n.tok, "INTO") && EsPalabra(v[0].tok, "INSERT")) {
        esperaTabla = sinAlias = true;
        continue;
      }
      if (FinDeDesde(n.tok)) enLista = false;
    }
    if (n.tok.t == TT::Coma && enLista) {
      esperaTabla = true;
      continue;
    }
    if (!esperaTabla) continue;
    esperaTabla = false;
    // A subquery is skipped here because ProcesarNivel later gives it a scope of its own. Other
    // brackets hold a nested join, whose tables join this same scope.
    if (n.EsGrupo()) {
      if (!n.hijos.empty() && !EsPalabra(n.hijos[0].tok, "SELECT")) CalificarTablas(n.hijos, ctx, ambito, true);
      continue;
    }
    if (!EsNombre(n)) continue;
    Referencia r;
    r.escrito = n.tok.s;
    r.tabla = ResolverTabla(ctx, r.escrito);
    size_t j = i + 1;
    if (j < v.size() && EsPalabra(v[j].tok, "AS")) ++j;
    if (!sinAlias && j < v.size() && EsNombre(v[j])) r.alias = v[j].tok.s;
    QString texto = Calificada(r.tabla);
    // When the context resolves the name to a differently named table, the written name is added
    // as an alias; otherwise columns qualified with the written name would no longer match
    // anything.
    if (!sinAlias && r.alias.isEmpty() && r.tabla.nombre.compare(r.escrito, Qt::CaseInsensitive) != 0)
      texto += QStringLiteral(" AS ") + Entrecomillar(r.escrito);
    // Replaces only the table's own node. Any alias nodes after it stay in the level and are
    // emitted in their turn. The node must be raw, or EmitirNodo would quote schema and table as
    // one identifier.
    n = Crudo(texto);
    ambito.tablas.push_back(r);
  }
}

// ---- Expressions ----

bool EsOperando(const Nodo& n) {
  switch (n.tok.t) {
    // NULL is the one keyword that counts as a value; the others end a run of operands.
    case TT::Ident: return !EsPalabra(n.tok) || EsPalabra(n.tok, "NULL");
    case TT::Corchete: case TT::Cadena: case TT::Numero: case TT::Fecha: case TT::Param: case TT::Crudo:
    case TT::Abre:
      return true;
    default: return false;
  }
}

// Tells whether a node belongs to a run of operands. Function names, their groups, dots and
// arithmetic operators do; commas, comparisons and words such as AND or AS do not, so they bound
// the runs that Segmento receives.
bool EsMiembro(const Nodos& v, size_t i) {
  const Nodo& n = v[i];
  if (n.tok.t == TT::Ident && i + 1 < v.size() && v[i + 1].EsGrupo() && (Es(n.tok.s, "LEFT") || Es(n.tok.s, "RIGHT")))
    return true;
  if (EsOperando(n)) return true;
  if (n.tok.t == TT::Op) {
    static const QString ops = QStringLiteral("+-*/\\^&.%");
    return n.tok.s.size() == 1 && ops.contains(n.tok.s[0]);
  }
  return false;
}

QString Unir(const std::vector<QString>& partes, const QString& funcion) {
  QString s = funcion + '(';
  for (size_t i = 0; i < partes.size(); ++i) s += (i ? QStringLiteral(", ") : QString()) + partes[i];
  return s + ')';
}

// Jet's "&" joins texts (a Null counts as empty) and "+" adds numbers or joins texts; SQLite's
// operators do neither, so a run of operands becomes calls of the engine's own functions,
// keeping the queries' precedence ("+" binds tighter than "&").
Nodos Segmento(Nodos seg) {
  // Splits first at "&", which binds loosest, and then at binary "+" and "-" inside each part. So
  // a & b + c becomes VexConcatenar("a", VexSuma("b", "c")). A run with neither "&" nor "+" is
  // returned as it came, since SQLite can evaluate it directly.
  auto hayOp = [&](const char* op) {
    for (const Nodo& n : seg)
      if (n.tok.t == TT::Op && n.tok.s == QLatin1StringView(op)) return true;
    return false;
  };
  if (!hayOp("&") && !hayOp("+")) return seg;
  std::vector<Nodos> partes(1);
  for (Nodo& n : seg) {
    if (n.tok.t == TT::Op && n.tok.s == "&") partes.emplace_back();
    else partes.back().push_back(std::move(n));
  }
  std::vector<QString> textos;
  for (Nodos& p : partes) {
    // An "&" without an operand on one side, as in "a & & b", leaves an empty part.
    if (p.empty()) Sintaxis(QStringLiteral("&"));
    // Terms split at the binary + and -.
    std::vector<Nodos> terminos(1);
    std::vector<QString> ops;
    for (size_t i = 0; i < p.size(); ++i) {
      // A sign is binary only after an operand. In "a * -b" the minus follows an operator, so it
      // stays inside the term.
      const bool binario = i > 0 && p[i].tok.t == TT::Op && (p[i].tok.s == "+" || p[i].tok.s == "-") &&
                           EsOperando(p[i - 1]);
      if (binario && !terminos.back().empty()) {
        ops.push_back(p[i].tok.s);
        terminos.emplace_back();
      } else {
        terminos.back().push_back(std::move(p[i]));
      }
    }
    // Folds the terms from left to right, which keeps subtraction in order: a - b + c becomes
    // VexSuma("a" - "b", "c"), and a + b - c becomes VexSuma("a", "b") - "c".
    QString acc = Emitir(terminos[0]);
    for (size_t k = 0; k < ops.size(); ++k) {
      const QString t = Emitir(terminos[k + 1]);
      if (ops[k] == "+") acc = Unir({acc, t}, QStringLiteral("VexSuma"));
      else acc = acc + QStringLiteral(" - ") + t;
    }
    textos.push_back(acc);
  }
  Nodos r;
  r.push_back(Crudo(textos.size() == 1 ? textos[0] : Unir(textos, QStringLiteral("VexConcatenar"))));
  return r;
}

// Cuts a level into the longest runs of operands and operators, passes each to Segmento and puts
// the result back in place. Nodes between the runs are moved across unchanged.
void ReescribirSegmentos(Nodos& v) {
  Nodos r;
  size_t i = 0;
  while (i < v.size()) {
    if (!EsMiembro(v, i)) {
      r.push_back(std::move(v[i++]));
      continue;
    }
    Nodos seg;
    while (i < v.size() && EsMiembro(v, i)) seg.push_back(std::move(v[i++]));
    for (Nodo& n : Segmento(std::move(seg))) r.push_back(std::move(n));
  }
  v = std::move(r);
}

bool EsComparacion(const Nodo& n) {
  // Covers the symbol operators alone, so LIKE, IN and BETWEEN are not subject to the type check.
  if (n.tok.t != TT::Op) return false;
  for (const char* op : {"=", "<>", "<", ">", "<=", ">="})
    if (n.tok.s == QLatin1StringView(op)) return true;
  return false;
}

bool EsAritmetico(const Nodo& n) {
  static const QString ops = QStringLiteral("+-*/\\^&%");
  return n.tok.t == TT::Op && n.tok.s.size() == 1 && ops.contains(n.tok.s[0]);
}

// A comparison of a column with a literal of another kind stops the statement, as the engine
// does ("Codigo = 5" on a text, "Contador = '5'" on a number).
void ComprobarTipos(const Nodos& v, Ambito& ambito, bool criterio) {
  // With no table in scope there are no column types to compare with. Wherever the kind of an
  // operand is uncertain, the helpers below answer "unknown" and the comparison passes; only a
  // plain column against a plain literal can stop the statement.
  if (ambito.tablas.empty()) return;
  const size_t n = v.size();
  // size_t(-1) stands for "no neighbour". In "Codigo + 1 = 5" the operand next to the comparison
  // is part of a sum, so its own type says nothing about the whole side.
  auto suelto = [&](size_t antes, size_t despues) {  // nothing arithmetic around the operand
    return (antes == size_t(-1) || !EsAritmetico(v[antes])) && (despues >= n || !EsAritmetico(v[despues]));
  };
  // The column that ends just before position i, 0 when it is no plain column.
  auto izquierda = [&](size_t i) -> int {
    // i is at least 1 here because the loop below skips a comparison at position 0; otherwise the
    // subtraction would wrap.
    const size_t c = i - 1;
    if (!EsNombre(v[c])) return 0;
    if (c >= 2 && EsPunto(v[c - 1])) {
      if (!EsNombre(v[c - 2]) || !suelto(c >= 3 ? c - 3 : size_t(-1), i)) return 0;
      return ambito.TipoDe(v[c - 2].tok.s, v[c].tok.s);
    }
    if (c >= 1 && EsPunto(v[c - 1])) return 0;
    if (!suelto(c >= 1 ? c - 1 : size_t(-1), i)) return 0;
    return ambito.TipoDe(QString(), v[c].tok.s);
  };
  // The mirror of izquierda, looking forward from the operator. It also has to rule out a name
  // followed by a group, which is a function call and not a column.
  auto derecha = [&](size_t i) -> int {
    const size_t c = i + 1;
    if (c >= n || !EsNombre(v[c])) return 0;
    if (c + 2 < n && EsPunto(v[c + 1])) {
      if (!EsNombre(v[c + 2]) || !suelto(i, c + 3) || (c + 3 < n && (EsPunto(v[c + 3]) || v[c + 3].EsGrupo()))) return 0;
      return ambito.TipoDe(v[c].tok.s, v[c + 2].tok.s);
    }
    if (c + 1 < n && (EsPunto(v[c + 1]) || v[c + 1].EsGrupo())) return 0;
    if (!suelto(i, c + 1)) return 0;
    return ambito.TipoDe(QString(), v[c].tok.s);
  };
  // TT::Op is the answer for "no usable literal", and choca treats it as compatible with
  // everything.
  auto literal = [&](size_t c, size_t antes, size_t despues) -> TT {
    if (c >= n) return TT::Op;
    const TT t = v[c].tok.t;
    if (t != TT::Cadena && t != TT::Numero && t != TT::Fecha) return TT::Op;
    return suelto(antes, despues) ? t : TT::Op;
  };
  // Text and memo columns accept just strings; date columns accept dates and numbers; the numeric
  // range accepts just numbers, so even a #date# clashes there. The range test relies on the type
  // constants from dbBoolean to dbDouble being consecutive. Types not covered here never clash.
  auto choca = [](int tipo, TT lit) {
    if (tipo == 0 || lit == TT::Op) return false;
    if (tipo == dbText || tipo == dbMemo) return lit != TT::Cadena;
    if (tipo == dbDate) return lit == TT::Cadena;
    if (tipo >= dbBoolean && tipo <= dbDouble) return lit != TT::Numero;
    return false;
  };
  // Outside a criterion, checking starts at WHERE, HAVING or ON and stops at the next clause, so
  // the "=" of an assignment in SET is not taken for a comparison.
  bool activo = criterio;
  for (size_t i = 0; i < n; ++i) {
    const Token& t = v[i].tok;
    if (t.t == TT::Ident) {
      if (EsPalabra(t, "WHERE") || EsPalabra(t, "HAVING") || EsPalabra(t, "ON")) activo = true;
      else if (EsPalabra(t, "SET") || EsPalabra(t, "ORDER") || EsPalabra(t, "GROUP") || EsPalabra(t, "SELECT"))
        activo = criterio;
    }
    if (!activo || !EsComparacion(v[i]) || i == 0 || i + 1 >= n) continue;
    // In "Codigo = -5" the literal sits one place further on. Its minus is a sign, so it is
    // reported as no neighbour; otherwise suelto would take it for arithmetic and the clash would
    // go unseen.
    const bool negativo = v[i + 1].tok.t == TT::Op && v[i + 1].tok.s == "-";
    const size_t der = negativo ? i + 2 : i + 1;
    const TT litDer = literal(der, negativo ? size_t(-1) : i, der + 1);
    const TT litIzq = literal(i - 1, i >= 2 ? i - 2 : size_t(-1), i);
    if (choca(izquierda(i), litDer) || choca(derecha(i), litIzq)) throw ErrorJet(err::TiposEnCriterios);
  }
}

void ProcesarNivel(Nodos& v, Contexto& ctx, Ambito* heredado, bool criterio, Ambito* salida = nullptr);

// Jet lets a select item use the alias of an earlier item ("... AS A1, CInt('0' & A1)");
// SQLite does not, so such a name is replaced by the aliased expression.
void SustituirAlias(Nodos& v, const QHash<QString, Nodos>& alias, Ambito& ambito) {
  for (size_t i = 0; i < v.size(); ++i) {
    Nodo& n = v[i];
    if (n.EsGrupo()) {
      // A subquery has its own select list and tables, so outer aliases are not carried into it.
      if (!n.hijos.empty() && EsPalabra(n.hijos[0].tok, "SELECT")) continue;
      SustituirAlias(n.hijos, alias, ambito);
      continue;
    }
    if (!EsNombre(n)) continue;
    // Names next to a dot are qualifiers or qualified columns, and a name before a group is a
    // function; none of them can mean an alias.
    if ((i > 0 && EsPunto(v[i - 1])) || (i + 1 < v.size() && (EsPunto(v[i + 1]) || v[i + 1].EsGrupo()))) continue;
    const auto it = alias.find(n.tok.s.toUpper());
    // A real column wins over an alias of the same name.
    if (it == alias.end() || ambito.EsColumna(n.tok.s)) continue;
    // The expression goes in as a group so that its precedence survives: with "a - b AS s, s * 2"
    // the second item becomes (a - b) * 2.
    n = Nodo{{TT::Abre, QStringLiteral("(")}, *it};
  }
}

void AliasDeLaLista(Nodos& v, Ambito& ambito) {
  size_t i = 1;
  while (i < v.size() && (EsPalabra(v[i].tok, "DISTINCT") || EsPalabra(v[i].tok, "ALL"))) ++i;
  QHash<QString, Nodos> alias;
  size_t inicio = i;
  // Runs one step past the last node so that the final item is closed even when no FROM or INTO
  // follows.
  for (; i <= v.size(); ++i) {
    const bool fin = i == v.size() || EsPalabra(v[i].tok, "FROM") || EsPalabra(v[i].tok, "INTO");
    if (!fin && v[i].tok.t != TT::Coma) continue;
    // Item [inicio, i).
    Nodos item(v.begin() + inicio, v.begin() + i);
    // Substitution swaps one node for one node, so the item keeps its length and can be moved back
    // over the same positions. It happens before the item's own alias is recorded, so a chain of
    // aliases is stored already expanded and an item cannot refer to itself.
    if (!alias.isEmpty()) {
      SustituirAlias(item, alias, ambito);
      std::move(item.begin(), item.end(), v.begin() + inicio);
    }
    if (i - inicio >= 3 && EsPalabra(v[i - 2].tok, "AS") && EsNombre(v[i - 1]))
      alias.insert(v[i - 1].tok.s.toUpper(), Nodos(v.begin() + inicio, v.begin() + (i - 2)));
    if (fin) break;
    inicio = i + 1;
  }
}

// Settles the word-level differences of one level before anything else reads it. Groups are not
// entered here; ProcesarNivel reaches them in its recursion.
void Retoques(Nodos& v) {
  Nodos r;
  for (size_t i = 0; i < v.size(); ++i) {
    Nodo& n = v[i];
    if (n.tok.t == TT::PuntoComa) continue;  // "...;)" inside a subquery
    if (n.tok.t == TT::Ident) {
      if (Es(n.tok.s, "DISTINCTROW")) continue;
      // Jet's True is -1, not 1. The "$" is removed before the test for Left and Right below, so
      // Left$(a, 2) also ends up as VexLeft.
      if (Es(n.tok.s, "TRUE")) n = Crudo(QStringLiteral("-1"));
      else if (Es(n.tok.s, "FALSE")) n = Crudo(QStringLiteral("0"));
      else if (Es(n.tok.s, "MOD")) n.tok = {TT::Op, QStringLiteral("%")};
      else if (n.tok.s.endsWith('$') && i + 1 < v.size() && v[i + 1].EsGrupo()) n.tok.s.chop(1);
      // Left( and Right( name functions, which SQLite's grammar keeps for joins.
      if (i + 1 < v.size() && v[i + 1].EsGrupo() && (Es(n.tok.s, "LEFT") || Es(n.tok.s, "RIGHT")))
        n.tok.s = Es(n.tok.s, "LEFT") ? QStringLiteral("VexLeft") : QStringLiteral("VexRight");
    } else if (n.tok.t == TT::Op && n.tok.s == "!" && i > 0 && EsNombre(v[i - 1])) {
      n.tok.s = QStringLiteral(".");
    }
    r.push_back(std::move(n));
  }
  v = std::move(r);
}

// Rewrites one bracket level and, through recursion, everything inside it. A level that starts
// with a query verb builds its own scope; function arguments and plain brackets use the inherited
// one, which may be null. A subquery does not see the outer tables, so a name that belongs to them
// has unknown type there and is not checked. With salida the caller receives the scope built at
// this level.
void ProcesarNivel(Nodos& v, Contexto& ctx, Ambito* heredado, bool criterio, Ambito* salida) {
  Retoques(v);
  Ambito propio;
  propio.ctx = &ctx;
  Ambito* ambito = heredado;
  const bool consulta = !v.empty() && v[0].tok.t == TT::Ident &&
                        (EsPalabra(v[0].tok, "SELECT") || EsPalabra(v[0].tok, "UPDATE") ||
                         EsPalabra(v[0].tok, "DELETE") || EsPalabra(v[0].tok, "INSERT"));
  if (consulta) {
    CalificarTablas(v, ctx, propio);
    ambito = &propio;
    // Needs the tables gathered just above, because a real column must win over an alias. It runs
    // before the recursion so that the expressions copied in are processed like the rest.
    if (EsPalabra(v[0].tok, "SELECT")) AliasDeLaLista(v, propio);
  }
  // Carries the clause down into the groups: brackets inside WHERE are checked as criteria even
  // though the word itself is outside them.
  bool region = criterio;
  for (Nodo& n : v) {
    if (n.tok.t == TT::Ident) {
      if (EsPalabra(n.tok, "WHERE") || EsPalabra(n.tok, "HAVING") || EsPalabra(n.tok, "ON")) region = true;
      else if (EsPalabra(n.tok, "SET") || EsPalabra(n.tok, "ORDER") || EsPalabra(n.tok, "GROUP") || EsPalabra(n.tok, "SELECT"))
        region = criterio;
    }
    if (n.EsGrupo()) ProcesarNivel(n.hijos, ctx, ambito, region);
  }
  // The check has to come before the folding below, which turns columns and literals into raw
  // text. The groups are already rewritten by now, so Segmento emits their final form.
  if (ambito) ComprobarTipos(v, *ambito, criterio);
  ReescribirSegmentos(v);
  if (salida) *salida = propio;
}

// "SET t.x = ..." names the column alone in SQLite.
void QuitarCalificadoresDeSet(Nodos& v) {
  // izquierda is true from SET or a comma up to the next "=", so only assignment targets lose
  // their qualifier: "SET t.x = t.y, t.z = 1" becomes "SET x = t.y, z = 1". Commas inside function
  // calls lie in groups and do not interfere.
  bool enSet = false, izquierda = false;
  Nodos r;
  for (size_t i = 0; i < v.size(); ++i) {
    if (EsPalabra(v[i].tok, "SET")) enSet = izquierda = true;
    else if (EsPalabra(v[i].tok, "WHERE")) enSet = false;
    else if (enSet && v[i].tok.t == TT::Coma) izquierda = true;
    else if (enSet && v[i].tok.t == TT::Op && v[i].tok.s == "=") izquierda = false;
    if (enSet && izquierda && EsNombre(v[i]) && i + 2 < v.size() && EsPunto(v[i + 1]) && EsNombre(v[i + 2])) {
      ++i;  // drops "t" and "."
      continue;
    }
    r.push_back(std::move(v[i]));
  }
  v = std::move(r);
}

bool EsAgregado(const Nodos& v, size_t desde, size_t hasta) {
  for (size_t i = desde; i < hasta; ++i) {
    // An aggregate's name counts only when a group follows, so a column called Count or First does
    // not.
    if (v[i].tok.t != TT::Ident || i + 1 >= v.size() || !v[i + 1].EsGrupo()) continue;
    for (const char* f : {"COUNT", "SUM", "AVG", "MIN", "MAX", "FIRST", "LAST", "STDEV", "VAR"})
      if (Es(v[i].tok.s, f)) return true;
  }
  return false;
}

// Translates a query and, for a selection from a single table without joins, grouping, DISTINCT,
// UNION or aggregates, also fills in its separate pieces: list, FROM item and the remainder.
Consulta TraducirConsulta(Nodos v, Contexto& ctx) {
  Consulta c;
  const bool borrar = EsPalabra(v[0].tok, "DELETE");
  if (borrar) {  // "DELETE * FROM", "DELETE t.* FROM": only "DELETE FROM" remains
    size_t j = 1;
    while (j < v.size() && !EsPalabra(v[j].tok, "FROM")) ++j;
    if (j == v.size()) Sintaxis(Emitir(v));
    // Drops what lies between DELETE and FROM, since SQLite's grammar allows nothing there.
    v.erase(v.begin() + 1, v.begin() + j);
  }
  if (EsPalabra(v[0].tok, "UPDATE")) QuitarCalificadoresDeSet(v);
  c.seleccion = EsPalabra(v[0].tok, "SELECT");
  // The shape of a plain selection, read before the rewriting.
  size_t desde = 0, finDesde = v.size();
  bool simple = c.seleccion;
  for (size_t i = 1; i < v.size(); ++i) {
    const Token& t = v[i].tok;
    if (EsPalabra(t, "DISTINCT") || EsPalabra(t, "GROUP") || EsPalabra(t, "UNION") || EsPalabra(t, "JOIN")) simple = false;
    // Position 0 holds the verb, so 0 can stand for "no FROM found". finDesde equal to the size
    // means the FROM part runs to the end.
    if (EsPalabra(t, "FROM") && !desde) desde = i;
    else if (desde && finDesde == v.size() && (EsPalabra(t, "WHERE") || EsPalabra(t, "ORDER") || EsPalabra(t, "HAVING")))
      finDesde = i;
    if (desde && i > desde && finDesde == v.size() && t.t == TT::Coma) simple = false;
  }
  if (!desde || desde + 1 >= finDesde || !EsNombre(v[desde + 1]) || EsAgregado(v, 1, desde)) simple = false;
  Ambito ambito;
  ProcesarNivel(v, ctx, nullptr, false, &ambito);
  c.sql = Emitir(v);
  if (simple && !ambito.tablas.empty()) {
    // After the rewriting the FROM item is one raw node.
    size_t d = 0, f = v.size();
    // The positions are searched again because rewriting changes the number of nodes: a run with
    // "&" shrinks to one, and DISTINCTROW disappears.
    for (size_t i = 1; i < v.size(); ++i) {
      if (!d && EsPalabra(v[i].tok, "FROM")) d = i;
      else if (d && f == v.size() && (EsPalabra(v[i].tok, "WHERE") || EsPalabra(v[i].tok, "ORDER") || EsPalabra(v[i].tok, "HAVING")))
        f = i;
    }
    if (d && d + 1 < f && v[d + 1].tok.t == TT::Crudo) {
      const Referencia& r = ambito.tablas[0];
      c.simple = true;
      c.tabla = r.tabla;
      // The name by which the other clauses refer to the table: the alias if there is one, else
      // the name as written, which CalificarTablas keeps valid.
      c.referencia = Entrecomillar(r.alias.isEmpty() ? r.escrito : r.alias);
      c.lista = Emitir(Nodos(v.begin() + 1, v.begin() + d));
      c.desde = Emitir(Nodos(v.begin() + d + 1, v.begin() + f));
      // Starts at WHERE, ORDER or HAVING and is empty when the selection has none of them.
      c.resto = Emitir(Nodos(v.begin() + f, v.end()));
    }
  }
  return c;
}

// ---- Definitions ----

struct Lector {
  // Held by reference, so the nodes must outlive the reader; callers that cut out a slice keep it
  // alive for the whole call.
  const Nodos& v;
  size_t i = 0;
  QStringView sql;
  bool Fin() const { return i >= v.size(); }
  const Nodo& Actual() const {
    if (Fin()) Sintaxis(sql);
    return v[i];
  }
  bool Palabra(const char* w) {
    // Advances only on a match, which lets callers try alternatives one after another and treat
    // optional words by ignoring the result.
    if (!Fin() && EsPalabra(v[i].tok, w)) return ++i, true;
    return false;
  }
  void Exigir(const char* w) {
    if (!Palabra(w)) Sintaxis(sql);
  }
  QString Nombre() {
    const Nodo& n = Actual();
    // Takes any bare word, keywords included, so it also serves to read a type name.
    if (n.tok.t != TT::Ident && n.tok.t != TT::Corchete) Sintaxis(sql);
    ++i;
    return n.tok.s;
  }
  const Nodos& Grupo() {
    const Nodo& n = Actual();
    if (!n.EsGrupo()) Sintaxis(sql);
    ++i;
    return n.hijos;
  }
};

// Splits a group at its commas.
std::vector<Nodos> Elementos(const Nodos& g) {
  std::vector<Nodos> r(1);
  for (const Nodo& n : g) {
    if (n.tok.t == TT::Coma) r.emplace_back();
    else r.back().push_back(n);
  }
  // Empty brackets give no elements. A stray comma, as in "(a,)", does leave an empty element,
  // which the readers reject when they ask for its name.
  if (r.size() == 1 && r[0].empty()) r.clear();
  return r;
}

std::vector<std::pair<QString, bool>> CamposDeIndice(const Nodos& g, QStringView sql) {
  std::vector<std::pair<QString, bool>> r;
  for (const Nodos& e : Elementos(g)) {
    Lector l{e, 0, sql};
    const QString nombre = l.Nombre();
    bool desc = false;
    // ASC is read and dropped, being the default; anything left after it is an error.
    if (l.Palabra("DESC")) desc = true;
    else l.Palabra("ASC");
    if (!l.Fin()) Sintaxis(sql);
    r.emplace_back(nombre, desc);
  }
  if (r.empty()) Sintaxis(sql);
  return r;
}

// Reads "name type [(size)] [options]". Key constraints written next to the field become
// single-field indexes, added to the caller's list instead of being stored in the field.
DefCampo LeerCampo(const Nodos& e, QStringView sql, std::vector<DefIndice>& indices, const QString& tabla) {
  Lector l{e, 0, sql};
  DefCampo c;
  c.nombre = l.Nombre();
  const QString palabra = l.Nombre();
  QString declarado = palabra;
  if (!l.Fin() && l.Actual().EsGrupo()) {
    const Nodos& g = l.Grupo();
    if (g.empty() || g[0].tok.t != TT::Numero) Sintaxis(sql);
    // Rebuilds the text for LeerTipo, for example TEXT(50), using just the first number in the
    // brackets.
    declarado += '(' + g[0].tok.s + ')';
  }
  const auto tipo = LeerTipo(declarado);
  if (!tipo) throw ErrorJet(3292);
  c.tipo = tipo->tipo;
  c.tamano = tipo->tamano;
  c.contador = tipo->contador;
  while (!l.Fin()) {
    if (l.Palabra("NOT")) {
      l.Exigir("NULL");
      c.requerido = true;
    } else if (l.Palabra("NULL")) {
    } else if (l.Palabra("WITH")) {
      // The compression option is accepted but leaves no trace in the field; a plain NULL is
      // treated the same way.
      if (!l.Palabra("COMPRESSION")) l.Exigir("COMP");
    } else {
      QString nombre;
      if (l.Palabra("CONSTRAINT")) nombre = l.Nombre();
      DefIndice ix;
      ix.tabla = tabla;
      ix.campos = {{c.nombre, false}};
      if (l.Palabra("PRIMARY")) {
        l.Exigir("KEY");
        ix.primario = ix.unico = ix.requerido = true;
        ix.nombre = nombre.isEmpty() ? QStringLiteral("PrimaryKey") : nombre;
      } else if (l.Palabra("UNIQUE")) {
        ix.unico = true;
        ix.nombre = nombre.isEmpty() ? c.nombre : nombre;
      } else {
        Sintaxis(sql);
      }
      indices.push_back(ix);
    }
  }
  return c;
}

// "[CONSTRAINT name] PRIMARY KEY (a, b)" or "UNIQUE (a)".
bool LeerRestriccion(const Nodos& e, QStringView sql, const QString& tabla, DefIndice& ix) {
  // Returns false when the element does not begin as a constraint, and the caller then reads it as
  // a field. Once CONSTRAINT and a name have been read that is no longer possible, so another word
  // is an error.
  Lector l{e, 0, sql};
  QString nombre;
  if (l.Palabra("CONSTRAINT")) nombre = l.Nombre();
  ix.tabla = tabla;
  if (l.Palabra("PRIMARY")) {
    l.Exigir("KEY");
    ix.primario = ix.unico = ix.requerido = true;
    if (nombre.isEmpty()) nombre = QStringLiteral("PrimaryKey");
  } else if (l.Palabra("UNIQUE")) {
    ix.unico = true;
  } else {
    if (!nombre.isEmpty()) Sintaxis(sql);
    return false;
  }
  ix.campos = CamposDeIndice(l.Grupo(), sql);
  // An unnamed UNIQUE takes the name of its first field; an unnamed primary key has already been
  // called PrimaryKey above.
  if (nombre.isEmpty()) nombre = ix.campos[0].first;
  ix.nombre = nombre;
  if (!l.Fin()) Sintaxis(sql);
  return true;
}

// Tries CREATE, then DROP, and requires ALTER otherwise. Each branch checks that nothing is left
// over, so trailing text is refused rather than ignored.
Orden TraducirDefinicion(const Nodos& v, QStringView sql) {
  Lector l{v, 0, sql};
  if (l.Palabra("CREATE")) {
    if (l.Palabra("TABLE")) {
      CrearTabla c;
      c.tabla = l.Nombre();
      for (const Nodos& e : Elementos(l.Grupo())) {
        DefIndice ix;
        if (LeerRestriccion(e, sql, c.tabla, ix)) c.indices.push_back(ix);
        else c.campos.push_back(LeerCampo(e, sql, c.indices, c.tabla));
      }
      if (!l.Fin() || c.campos.empty()) throw ErrorJet(3290);
      return c;
    }
    CrearIndice c;
    c.indice.unico = l.Palabra("UNIQUE");
    l.Exigir("INDEX");
    c.indice.nombre = l.Nombre();
    l.Exigir("ON");
    c.indice.tabla = l.Nombre();
    c.indice.campos = CamposDeIndice(l.Grupo(), sql);
    if (l.Palabra("WITH")) {
      while (!l.Fin()) {
        // A primary index is also unique and required, the same combination that the PRIMARY KEY
        // constraint sets.
        if (l.Palabra("PRIMARY")) c.indice.primario = c.indice.unico = c.indice.requerido = true;
        else if (l.Palabra("DISALLOW")) l.Exigir("NULL"), c.indice.requerido = true;
        else if (l.Palabra("IGNORE")) l.Exigir("NULL"), c.indice.ignorarNulos = true;
        else throw ErrorJet(3294);
      }
    }
    if (!l.Fin()) throw ErrorJet(3294);
    return c;
  }
  if (l.Palabra("DROP")) {
    if (l.Palabra("TABLE")) {
      QuitarTabla q{l.Nombre()};
      if (!l.Fin()) throw ErrorJet(3295);
      return q;
    }
    l.Exigir("INDEX");
    QuitarIndice q;
    q.nombre = l.Nombre();
    l.Exigir("ON");
    q.tabla = l.Nombre();
    if (!l.Fin()) throw ErrorJet(3295);
    return q;
  }
  l.Exigir("ALTER");
  l.Exigir("TABLE");
  const QString tabla = l.Nombre();
  if (l.Palabra("ADD")) {
    if (EsPalabra(l.Actual().tok, "CONSTRAINT")) {
      CrearIndice c;
      // The reader works on a slice that starts at the word CONSTRAINT, which was only looked at
      // above and not consumed.
      if (!LeerRestriccion(Nodos(v.begin() + l.i, v.end()), sql, tabla, c.indice)) throw ErrorJet(3293);
      return c;
    }
    l.Palabra("COLUMN");
    // The list exists just to detect a key constraint on the new column: the result can carry one
    // field but no index, so such a statement is refused.
    std::vector<DefIndice> indices;
    AnadirColumna a{tabla, LeerCampo(Nodos(v.begin() + l.i, v.end()), sql, indices, tabla)};
    if (!indices.empty()) throw ErrorJet(3293);
    return a;
  }
  if (l.Palabra("DROP")) {
    if (l.Palabra("CONSTRAINT")) {
      QuitarIndice q{tabla, l.Nombre()};
      if (!l.Fin()) throw ErrorJet(3293);
      return q;
    }
    l.Palabra("COLUMN");
    QuitarColumna q{tabla, l.Nombre()};
    if (!l.Fin()) throw ErrorJet(3293);
    return q;
  }
  throw ErrorJet(3293);
}

}  // namespace

// Writes an identifier between double quotes and doubles those inside it, so a"b becomes "a""b"
// and cannot end the name early.
QString Entrecomillar(const QString& identificador) {
  QString s;
  s.reserve(identificador.size() + 2);
  s += u'"';
  if (identificador.contains(u'"')) {
    for (const QChar c : identificador) {
      if (c == u'"') s += u'"';
      s += c;
    }
  } else {
    s += identificador;
  }
  s += u'"';
  return s;
}

QString Literal(const QString& texto) {
  QString s = texto;
  // Same rule with single quotes: It's becomes 'It''s'.
  s.replace('\'', QStringLiteral("''"));
  return '\'' + s + '\'';
}

std::optional<TipoDeclarado> LeerTipo(QStringView declarado) {
  QString d = declarado.trimmed().toString().toUpper();
  // -1 means that no size was given, which is distinct from a size of 0, since that one is
  // rejected below.
  int tamano = -1;
  const int par = d.indexOf('(');
  if (par >= 0) {
    const int cierre = d.indexOf(')', par);
    if (cierre < 0) return std::nullopt;
    bool ok = false;
    // Only the part before a comma is read, and it must be a whole number; otherwise the type is
    // refused.
    tamano = d.mid(par + 1, cierre - par - 1).section(',', 0, 0).trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    d = d.left(par).trimmed();
  }
  struct Par {
    const char* palabra;
    int tipo;
  };
  static const Par tabla[] = {
      {"BIT", dbBoolean},       {"LOGICAL", dbBoolean},     {"LOGICAL1", dbBoolean},   {"YESNO", dbBoolean},
      {"BOOLEAN", dbBoolean},   {"BYTE", dbByte},           {"TINYINT", dbByte},       {"INTEGER1", dbByte},
      {"SHORT", dbInteger},     {"SMALLINT", dbInteger},    {"INTEGER2", dbInteger},   {"LONG", dbLong},
      {"INT", dbLong},          {"INTEGER", dbLong},        {"INTEGER4", dbLong},      {"COUNTER", -1},
      {"AUTOINCREMENT", -1},    {"CURRENCY", dbCurrency},   {"MONEY", dbCurrency},     {"SINGLE", dbSingle},
      {"REAL", dbSingle},       {"FLOAT4", dbSingle},       {"IEEESINGLE", dbSingle},  {"DOUBLE", dbDouble},
      {"FLOAT", dbDouble},      {"FLOAT8", dbDouble},       {"IEEEDOUBLE", dbDouble},  {"NUMBER", dbDouble},
      {"NUMERIC", dbDouble},    {"DATETIME", dbDate},       {"DATE", dbDate},          {"TIME", dbDate},
      {"TIMESTAMP", dbDate},    {"BINARY", dbBinary},       {"VARBINARY", dbBinary},   {"TEXT", dbText},
      {"CHAR", dbText},         {"VARCHAR", dbText},        {"STRING", dbText},        {"ALPHANUMERIC", dbText},
      {"CHARACTER", dbText},    {"NCHAR", dbText},          {"NVARCHAR", dbText},      {"LONGBINARY", dbLongBinary},
      {"GENERAL", dbLongBinary}, {"OLEOBJECT", dbLongBinary}, {"IMAGE", dbLongBinary}, {"MEMO", dbMemo},
      {"LONGTEXT", dbMemo},     {"LONGCHAR", dbMemo},       {"NOTE", dbMemo},          {"NTEXT", dbMemo},
  };
  for (const Par& p : tabla) {
    if (d != QLatin1StringView(p.palabra)) continue;
    TipoDeclarado t;
    // -1 in the table marks the counter words, which yield a long with the counter flag set.
    t.tipo = p.tipo == -1 ? dbLong : p.tipo;
    t.contador = p.tipo == -1;
    if (t.tipo == dbText || t.tipo == dbBinary) {
      // TEXT alone means 255, TEXT(50) means 50, and TEXT(0) or TEXT(300) are refused. The other
      // types accept no size, so LONG(4) gives nullopt.
      t.tamano = tamano < 0 ? 255 : tamano;
      if (t.tamano < 1 || t.tamano > 255) return std::nullopt;
    } else if (tamano >= 0) {
      return std::nullopt;
    }
    return t;
  }
  return std::nullopt;
}

Orden Traducir(QStringView jet, Contexto& ctx) {
  std::vector<Token> t = Tokenizar(jet);
  while (!t.empty() && t.back().t == TT::PuntoComa) t.pop_back();
  if (t.empty()) throw ErrorJet(3129);
  // Trailing semicolons are gone by now, so one at the outer level separates two statements and is
  // refused. Inside brackets it is let through, and Retoques removes it.
  for (size_t i = 0, nivel = 0; i < t.size(); ++i) {
    if (t[i].t == TT::Abre) ++nivel;
    else if (t[i].t == TT::Op && t[i].s == ")") --nivel;
    else if (t[i].t == TT::PuntoComa && nivel == 0) throw ErrorJet(3142);
  }
  Nodos v = Agrupar(t, jet);
  const Token& primero = v[0].tok;
  if (EsPalabra(primero, "CREATE") || EsPalabra(primero, "DROP") || Es(primero.s, "ALTER")) return TraducirDefinicion(v, jet);
  if (!(EsPalabra(primero, "SELECT") || EsPalabra(primero, "INSERT") || EsPalabra(primero, "UPDATE") ||
        EsPalabra(primero, "DELETE")))
    throw ErrorJet(3129);
  if (EsPalabra(primero, "SELECT")) {
    // "SELECT a INTO B FROM C" is split into the target B and the plain selection "SELECT a FROM
    // C". The search stops at FROM, because INTO belongs before it.
    for (size_t i = 1; i < v.size(); ++i) {
      if (EsPalabra(v[i].tok, "FROM")) break;
      if (!EsPalabra(v[i].tok, "INTO")) continue;
      if (i + 1 >= v.size() || !EsNombre(v[i + 1])) Sintaxis(jet);
      SeleccionInto s;
      s.tabla = v[i + 1].tok.s;
      size_t fin = i + 2;
      if (fin + 1 < v.size() && EsPalabra(v[fin].tok, "IN")) throw ErrorJet(err::OperacionNoValida);
      v.erase(v.begin() + i, v.begin() + fin);
      s.seleccion = TraducirConsulta(std::move(v), ctx);
      return s;
    }
  }
  return TraducirConsulta(std::move(v), ctx);
}

// Translates a bare condition, with no verb or WHERE, against the fields of a record set.
QString TraducirCriterio(QStringView criterio, Contexto& ctx, const std::vector<Columna>& campos) {
  std::vector<Token> t = Tokenizar(criterio);
  if (t.empty()) Sintaxis(criterio);
  Nodos v = Agrupar(t, criterio);
  // The record set's fields stand as the one table of the criterion.
  class Campos : public Contexto {
   public:
    // Answers for the table without a name with the given fields and passes everything else to the
    // real context, so subqueries inside the criterion still find their own tables. It keeps
    // references only and lives no longer than this call.
    Campos(Contexto& base, const std::vector<Columna>& c) : base_(base), c_(c) {}
    QString Esquema() const override { return base_.Esquema(); }
    std::optional<Tabla> Resolver(const QString& n) override { return base_.Resolver(n); }
    std::vector<Columna> Columnas(const Tabla& t) override { return t.nombre.isEmpty() ? c_ : base_.Columnas(t); }

   private:
    Contexto& base_;
    const std::vector<Columna>& c_;
  } propio(ctx, campos);
  Ambito a;
  a.ctx = &propio;
  a.tablas.push_back({QString(), QString(), Tabla{}});
  // The true flag makes comparisons be checked from the first node, since no WHERE will appear to
  // switch the check on.
  ProcesarNivel(v, propio, &a, true);
  return Emitir(v);
}

}  // namespace vex::jet::sql
