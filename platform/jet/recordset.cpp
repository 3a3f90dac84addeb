// Record sets. Every change goes to the table as a statement with bound values, the row named
// by its rowid.
#include <QSet>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/jet/cotejo.h"
#include "platform/jet/motor.h"

namespace vex::jet {

namespace detail {

using sql::Entrecomillar;

namespace {

// Exact currency below this many ten-thousandths (a hundred thousand million) comes back from
// the currency columns' rounding as it went in; larger amounts outgrow a double's digits.
constexpr std::int64_t kMonedaSinRedondeo = 1'000'000'000'000'000;

// One term of an order. The text in expr goes into the statement as it stands, so it must already
// be quoted (ColumnasOrden does it); desc turns both the sort and the comparisons on that column.
struct Col {
  QString expr;
  bool desc = false;
};

// The rows that come after (or before, or at) the values in the order of the columns, as a
// condition: row values where SQLite can use the index, the expanded form where Nulls or
// descending columns need it (Nulls sort first, as the record sets' order has them).
// enlazados receives the positions in vals of the values its "?" stand for, in their order.
QString CondicionOrden(const std::vector<Col>& cols, const std::vector<Valor>& vals, const QString& rel,
                       std::vector<std::size_t>& enlazados) {
  // vals may not be longer than cols, since both are read with the same index. The order in which
  // positions are pushed into enlazados must be the order in which the "?" appear in the text,
  // because SQLite numbers plain "?" from left to right.
  const size_t n = cols.size();
  auto eq = [&](size_t i) {
    // A Null is matched with IS NULL and takes no "?", so it pushes nothing: "= ?" with a Null
    // bound would match no row.
    if (vals[i].EsNulo()) return cols[i].expr + QStringLiteral(" IS NULL");
    enlazados.push_back(i);
    return cols[i].expr + QStringLiteral(" = ?");
  };
  if (rel == QLatin1StringView("=")) {
    QStringList partes;
    for (size_t i = 0; i < n; ++i) partes << eq(i);
    return partes.join(QStringLiteral(" AND "));
  }
  // rel is one of "=", ">", ">=", "<" and "<="; after "=" is dealt with, its first character gives
  // the direction and a length of 1 means the row at the values is left out.
  const bool sube = rel.startsWith('>');
  const bool estricta = rel.size() == 1;
  // The short form serves only upward comparisons. A Null in a row value makes SQLite's comparison
  // Null, so with "<" the rows holding Nulls, which come first in the order, would be lost; with
  // ">" those rows are rightly left out.
  bool rapido = sube;
  for (size_t i = 0; i < n; ++i)
    if (cols[i].desc || vals[i].EsNulo()) rapido = false;
  if (rapido) {
    QStringList c, m;
    for (size_t i = 0; i < n; ++i) {
      c << cols[i].expr;
      m << QStringLiteral("?");
      enlazados.push_back(i);
    }
    return '(' + c.join(',') + ") " + rel + " (" + m.join(',') + ')';
  }
  // One term per column: equal on the columns before it, beyond on this one. For a ascending and b
  // descending, ">" the values 3 and 5 gives (a > ?) OR (a = ? AND (b < ? OR b IS NULL)), with
  // enlazados 0, 0, 1. The pass with i == n adds the row equal on every column, for ">=" and "<="
  // alone.
  QStringList terminos;
  for (size_t i = 0; i <= n; ++i) {
    if (i == n && estricta) break;
    QStringList partes;
    for (size_t j = 0; j < i && j < n; ++j) partes << eq(j);
    if (i < n) {
      // On a descending column the rows that come after hold smaller values, so the direction
      // asked for and the column's own cancel out or add up: ">" on a descending column becomes
      // "<".
      const bool mayor = sube != cols[i].desc;
      if (mayor) {
        if (vals[i].EsNulo()) {
          partes << cols[i].expr + QStringLiteral(" IS NOT NULL");
        } else {
          enlazados.push_back(i);
          partes << cols[i].expr + QStringLiteral(" > ?");
        }
      } else {
        if (vals[i].EsNulo()) {
          // Nothing comes before a Null: drop the bindings of this term.
          for (size_t j = 0; j < i; ++j)
            if (!vals[j].EsNulo()) enlazados.pop_back();
          continue;
        }
        enlazados.push_back(i);
        // Nulls sort below any value, so "smaller than" has to name them apart; "< ?" alone would
        // skip them.
        partes << '(' + cols[i].expr + QStringLiteral(" < ? OR ") + cols[i].expr + QStringLiteral(" IS NULL)");
      }
    }
    terminos << '(' + (partes.isEmpty() ? QStringLiteral("1") : partes.join(QStringLiteral(" AND "))) + ')';
  }
  // No term is left when nothing can come before the values, as with "<" and a single Null; the
  // condition is then false for every row instead of an empty WHERE that would let all of them
  // through.
  return terminos.isEmpty() ? QStringLiteral("0") : terminos.join(QStringLiteral(" OR "));
}

// The number as eight bytes, lowest first, whatever the machine's own order: 258 gives 2, 1 and
// six zeros. The shift is made on the unsigned value so that negative numbers keep their bit
// pattern.
QByteArray Marcador(std::int64_t v) {
  QByteArray b(8, '\0');
  for (int i = 0; i < 8; ++i) b[i] = char((quint64(v) >> (8 * i)) & 0xff);
  return b;
}

// Undoes Marcador. Another length is refused before any byte is read, and each byte goes through
// quint8 so that one above 127 does not spread its sign over the higher ones.
std::int64_t DesdeMarcador(const QByteArray& b) {
  if (b.size() != 8) throw ErrorJet(err::MarcadorNoValido);
  quint64 v = 0;
  for (int i = 0; i < 8; ++i) v |= quint64(quint8(b[i])) << (8 * i);
  return std::int64_t(v);
}

bool EsTexto(int tipo) { return tipo == dbText || tipo == dbMemo; }

// ---- A row's values as text, written straight into its line ----

void AnadirDigitos(QString& d, unsigned long long n) {
  // Twenty places hold the largest 64-bit number, 18446744073709551615. Digits are filled in from
  // the end, and the do loop runs once even for 0, which is written "0".
  char16_t b[20];
  int k = 20;
  do {
    b[--k] = char16_t(u'0' + n % 10);
    n /= 10;
  } while (n);
  d.append(reinterpret_cast<const QChar*>(b + k), 20 - k);
}

void AnadirEntero(QString& d, long long n) {
  if (n < 0) d += u'-';
  // The subtraction from 0ULL gives the magnitude of the lowest long long too, which has no
  // positive counterpart and could not be negated as it is.
  AnadirDigitos(d, n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n));
}

// Currency::TextoC() with the decimal comma, as Valor::AsString() writes it.
void AnadirMoneda(QString& d, Currency c) {
  static_assert(Currency::kEscala == 10000);
  const std::int64_t v = c.Diezmilesimas();
  const unsigned long long a = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  if (v < 0) d += u'-';
  AnadirDigitos(d, a / Currency::kEscala);
  unsigned frac = unsigned(a % Currency::kEscala);
  if (!frac) return;
  // The fraction always starts as a comma and four digits, then loses its trailing zeros: 12.5 is
  // held as 125000, leaves 5000 over, is laid out as ",5000" and cut to ",5". The cut stops before
  // the comma because a zero fraction has already returned.
  char16_t b[5] = {u','};
  int n = 5;
  for (int k = 4; k >= 1; --k, frac /= 10) b[k] = char16_t(u'0' + frac % 10);
  while (b[n - 1] == u'0') --n;
  d.append(reinterpret_cast<const QChar*>(b), n);
}

// QString::fromUtf8's text; ASCII (nearly every value) widened in place.
void AnadirUtf8(QString& d, const char* p, int n) {
  int i = 0;
  while (i < n && static_cast<unsigned char>(p[i]) < 0x80) ++i;
  // One byte above 127 sends the whole value to fromUtf8, as bytes and UTF-16 units then no longer
  // match one to one. Below, where n bytes are n characters, the line can be grown by exactly n.
  if (i < n) {
    d += QString::fromUtf8(p, n);
    return;
  }
  const qsizetype k = d.size();
  d.resize(k + n);
  QChar* o = d.data() + k;
  for (int j = 0; j < n; ++j) o[j] = QChar(char16_t(static_cast<unsigned char>(p[j])));
}

// The column's value as Sentencia::Leer(col, tipo).Texto() gives it, without the value where
// the text is the statement's own or a number's digits.
void AnadirTexto(QString& d, const Sentencia& s, int col, int tipo) {
  sqlite3_stmt* st = s.st();
  // The way is chosen by what the cell holds and by the type it is read as together, since SQLite
  // may keep a whole number in a currency column or a text in a numeric one. Pairs without a
  // direct way break out to Leer at the end, so a new type gives the right text even before it has
  // a case here. Null adds nothing.
  const int clase = sqlite3_column_type(st, col);
  switch (clase) {
    case SQLITE_NULL: return;
    case SQLITE_INTEGER:
      if (tipo == 0 || tipo == dbByte || tipo == dbInteger || tipo == dbLong) return AnadirEntero(d, sqlite3_column_int64(st, col));
      if (tipo == dbCurrency) return AnadirMoneda(d, Currency::DesdeUnidades(sqlite3_column_int64(st, col)));
      break;
    case SQLITE_FLOAT:
      if (tipo == dbCurrency) return AnadirMoneda(d, Currency::DesdeDouble(sqlite3_column_double(st, col)));
      break;
    case SQLITE_TEXT:
      if (tipo == 0 || EsTexto(tipo))
        return AnadirUtf8(d, reinterpret_cast<const char*>(sqlite3_column_text(st, col)), sqlite3_column_bytes(st, col));
      break;
    default: break;
  }
  d += s.Leer(col, tipo, clase).Texto();
}

}  // namespace

struct RecordsetImpl {
  // The state of a record set in one of three forms. A table cursor holds only its current row and
  // finds the others by key; a dynaset over a simple query holds rowids in filas and reads each
  // row on arrival; the rest hold their rows in datos. Tell the last two apart by whether sqlTodas
  // is empty, not by tipo: a dynaset whose query is not simple also keeps its rows in datos.
  std::shared_ptr<BaseImpl> base;
  int tipo = dbOpenDynaset;
  bool actualizable = false;
  bool cerrado = false;
  jet::Fields campos;
  std::vector<int> columna;  // per field: its position in the table's definition, -1 if none
  std::vector<int> lectura;  // per field: the type it is read as (0: as SQLite holds it)
  sql::Tabla tabla;
  std::shared_ptr<DefTabla> def;
  Parametros params;
  // Dynaset and snapshot.
  QString sqlTodas, sqlFila, sqlConsulta;
  // The rowids of a dynaset in the order the query gave them. Rows found to be gone are taken out
  // by Ir, and rows added by Update go to the end.
  std::vector<std::int64_t> filas;
  std::vector<std::vector<Valor>> datos;
  // Index into filas or datos: -1 before the first row and Filas() after the last, so that one
  // step back or forward from either end lands on a row. Table cursors do not use it.
  long pos = -1;
  bool hueco = false;  // the current row was deleted; pos already names the next one
  // Table.
  QString indice;
  std::vector<std::pair<int, bool>> orden;  // field, descending
  std::int64_t rowid = 0;
  std::vector<Valor> clave;  // the index fields of the current row as stored
  bool hayClave = false;
  // The table cursor's current row was deleted through it. clave and rowid still hold its place,
  // from which MoveNext and MovePrevious go on.
  bool borrada = false;
  // Common state.
  bool bof = true, eof = true, hayActual = false, noMatch = false;
  bool primeraPendiente = false;  // a table's first row still to be read (Asegurar)
  std::vector<Valor> actual;
  int modo = dbEditNone;
  // The row under edit, one value per field. cambiado marks the fields to be written, and both are
  // empty while modo is dbEditNone.
  std::vector<Valor> buffer;
  std::vector<bool> cambiado;
  // Bookmark of the row last written by Update; empty until there is one.
  QByteArray ultimo;

  // The statements of the table cursor's seeks and moves by their form (Mover), for the index set.
  struct Movimiento {
    QString relacion;
    std::size_t valores = 0;
    std::uint64_t nulos = 0;  // the values that are Null, a bit each
    bool conRowid = false, inverso = false;
    QString sql;
    std::vector<std::size_t> enlazados;
  };
  // These texts have the index's order written into them, so SetIndex must clear the list when
  // orden changes.
  std::vector<Movimiento> movimientos;

  mutable QString nombreTabla, sqlContador;  // built once, used on every row
  QHash<QByteArray, QString> sqlAltas;        // INSERT by the set of fields given

  WorkspaceImpl& ws() const { return *base->ws; }
  const QString& Tabla() const {
    if (nombreTabla.isEmpty()) nombreTabla = Entrecomillar(tabla.esquema) + '.' + Entrecomillar(tabla.nombre);
    return nombreTabla;
  }
  // A table cursor gets 0 here, as it fills neither list, so callers must deal with dbOpenTable
  // before they ask.
  long Filas() const { return long(sqlTodas.isEmpty() ? datos.size() : filas.size()); }
  int PosicionDe(const QString& nombre) const {
    const int i = campos.IndexOf(nombre);
    if (i < 0) throw ErrorJet(err::ElementoNoEncontrado);
    return i;
  }

  void Comprobar() const {
    // cerrado has to be tested first: Cerrar moves base away, and a closed record set has no
    // database left to ask.
    if (cerrado) throw ErrorJet(err::ObjetoNoValido);
    base->Comprobar();
  }

  // Describes the first n columns of the statement in campos, columna and lectura, which grow in
  // step, and adds each schema met to esquemas once. actualizable and tabla must be set before the
  // call, because they decide which columns can be written.
  void Metadatos(sqlite3_stmt* st, int n, std::vector<QString>& esquemas) {
    const auto texto = [](const char* p) { return p ? TextoUtf8(p, int(std::strlen(p))) : QString(); };
    // One definition per table, however many of its columns the statement gives; a run of
    // columns of one table (nearly always all of them) takes its names once.
    QHash<QString, std::shared_ptr<DefTabla>> vistas;
    QByteArray tablaVista, esquemaVisto;
    QString esquema, nombreTabla;
    std::shared_ptr<DefTabla> def2;
    bool vista = false, propia = false;
    for (int i = 0; i < n; ++i) {
      Field f;
      const char* nombre = sqlite3_column_name(st, i);
      int pos = -1, lee = 0;
      const char* t = sqlite3_column_table_name(st, i);
      const char* c = sqlite3_column_origin_name(st, i);
      const char* d = sqlite3_column_database_name(st, i);
      // SQLite names a table, schema and origin only for a column taken straight from a table; for
      // an expression these are null and the type is looked for in the declaration.
      if (t && c && d) {
        if (!vista || tablaVista != t || esquemaVisto != d) {
          vista = true;
          tablaVista = t;
          esquemaVisto = d;
          esquema = texto(d);
          nombreTabla = texto(t);
          // The separator keeps two different pairs from giving the same key: without it schema
          // "a" with table "bc" and schema "ab" with table "c" would both be "abc".
          const QString clave = esquema + '\x1f' + nombreTabla;
          auto v = vistas.find(clave);
          if (v == vistas.end()) {
            v = vistas.insert(clave, ws().Definicion(esquema, nombreTabla));
            if (std::find(esquemas.begin(), esquemas.end(), esquema) == esquemas.end()) esquemas.push_back(esquema);
          }
          def2 = *v;
          // Only columns of the record set's own table get a position in columna. The others keep
          // -1, which SetField refuses and Actualizar passes over.
          propia = actualizable && esquema == tabla.esquema && nombreTabla == tabla.nombre;
        }
        const QString campo = texto(c);
        f.nombre_ = nombre && std::strcmp(nombre, c) == 0 ? campo : texto(nombre);
        if (const DefTabla* def = def2.get()) {
          if (const auto k = def->posiciones->Exacto(def->campos, campo); k >= 0) {
            const Field& o = def->campos[std::size_t(k)];
            f.tipo_ = o.tipo_;
            f.tamano_ = o.tamano_;
            f.atributos_ = o.atributos_;
            f.vacio_ = o.vacio_;
            f.requerido_ = o.requerido_;
            lee = o.tipo_;
            if (propia) {
              pos = k;
              // A counter's value comes from NuevoContador, so the field is not marked as
              // updatable and SetField turns it down.
              if (!def->contador[std::size_t(k)]) f.atributos_ |= dbUpdatableField;
            }
          }
        }
        f.tablaOrigen_ = nombreTabla;
        f.campoOrigen_ = campo;
      } else {
        f.nombre_ = texto(nombre);
        if (const char* decl = sqlite3_column_decltype(st, i)) {
          if (auto tipo = sql::LeerTipo(QString::fromUtf8(decl))) {
            f.tipo_ = tipo->tipo;
            f.tamano_ = tipo->tamano;
            lee = tipo->tipo;
          }
        }
      }
      if (lee == 0) f.tipo_ = 0;  // known once a value is seen
      f.ordinal_ = i;
      campos.campos_.push_back(f);
      columna.push_back(pos);
      lectura.push_back(lee);
    }
  }

  // Expressions take the type of their first value: the fields still without one, each row
  // until none is left.
  std::vector<std::size_t> SinTipo() const {
    std::vector<std::size_t> r;
    for (size_t i = 0; i < lectura.size(); ++i)
      if (lectura[i] == 0 && campos.campos_[i].tipo_ == 0) r.push_back(i);
    return r;
  }
  // Must be called with the statement on a row. A field whose value is Null stays in sinTipo for
  // the next row; the others get their type and leave the list. lectura stays 0 for them, so their
  // values go on being read as SQLite holds them.
  void Inferir(sqlite3_stmt* st, std::vector<std::size_t>& sinTipo) {
    std::erase_if(sinTipo, [&](std::size_t i) {
      Field& f = campos.campos_[i];
      switch (sqlite3_column_type(st, int(i))) {
        case SQLITE_INTEGER: f.tipo_ = dbLong; break;
        case SQLITE_FLOAT: f.tipo_ = dbDouble; break;
        case SQLITE_TEXT: f.tipo_ = dbText, f.tamano_ = 255; break;
        case SQLITE_BLOB: f.tipo_ = dbLongBinary; break;
        default: return false;
      }
      return true;
    });
  }

  // Runs after the rows have been through Inferir. A field still without a type had only Nulls, or
  // there were no rows, and becomes a text of 255. The second pass then marks each field as fixed
  // or variable unless its definition already said so.
  void CerrarTipos() {
    for (Field& f : campos.campos_) {
      if (f.tipo_ != 0) continue;
      f.tipo_ = dbText;
      f.tamano_ = 255;
    }
    for (Field& f : campos.campos_) {
      const bool variable = f.tipo_ == dbText || f.tipo_ == dbMemo || f.tipo_ == dbBinary || f.tipo_ == dbLongBinary;
      if (!(f.atributos_ & (dbFixedField | dbVariableField))) f.atributos_ |= variable ? dbVariableField : dbFixedField;
    }
  }

  // A row's values. Wide rows are mostly Null: those are made in place, without a value to move.
  std::vector<Valor> LeerFila(const Sentencia& s, int desde) const {
    std::vector<Valor> r;
    r.reserve(lectura.size());
    for (size_t i = 0; i < lectura.size(); ++i) {
      // desde skips what comes before the fields: 1 for the table cursor, whose statement begins
      // with the rowid, and 0 for the other forms.
      const int columna = desde + int(i);
      const int clase = sqlite3_column_type(s.st(), columna);
      if (clase == SQLITE_NULL) r.emplace_back();
      else r.push_back(s.Leer(columna, lectura[i], clase));
    }
    return r;
  }

  // The query's own parameters take the first positions and extra the ones after: with two in
  // params, the first of extra is bound as ?3. Too few is reported with the number missing; too
  // many is refused as well.
  void EnlazarConsulta(Sentencia& s, const Parametros& extra = {}) const {
    const int esperados = sqlite3_bind_parameter_count(s.st());
    const int dados = int(params.size() + extra.size());
    if (esperados > dados) throw ErrorJet(err::PocosParametros, QString::number(esperados - dados));
    if (esperados < dados) throw ErrorJet(err::ArgumentoNoValido);
    s.EnlazarTodos(params);
    s.EnlazarTodos(extra, int(params.size()) + 1);
  }

  // ---- Opening ----

  void AbrirTabla(const sql::Tabla& t, bool soloLectura) {
    tabla = t;
    // No query is translated here. Fields, columna and lectura follow the definition's columns one
    // by one, which is also the order in which LeerSql expects them from "SELECT rowid, *".
    def = base->Definicion(t);
    if (!def) throw ErrorJet(err::TablaNoEncontrada, t.nombre);
    actualizable = !soloLectura;
    const std::vector<Field>& abiertos = def->camposAbiertos[actualizable ? 1 : 0];
    campos.campos_ = abiertos;
    campos.nombres_ = def->posiciones;
    for (size_t k = 0; k < def->campos.size(); ++k) columna.push_back(int(k));
    lectura.insert(lectura.end(), def->tipos.begin(), def->tipos.end());
    primeraPendiente = true;
  }

  // A table's record set stands on its first row once opened or given an index; the row is read
  // when something asks where it stands, so that a Seek straight after reads only its own.
  void Asegurar() {
    if (!primeraPendiente) return;
    // The first row is looked for once. An empty table ends with bof and eof both true and without
    // a key, so that the moves do not start from an old one.
    primeraPendiente = false;
    if (!Primera(false)) {
      bof = eof = true;
      hayActual = hayClave = false;
    }
  }

  // The columns from what an earlier opening of the same translation read, or read now from
  // the statement prepared afresh: a kept one may predate a schema change until it is stepped.
  // The fresh one is kept for the opening that follows.
  void Columnas(const QString& sql, int extra, Traduccion& tr, int manera) {
    // manera picks the kept set: 0 for a query read whole, 1 for a read-only dynaset and 2 for an
    // updatable one. They are kept apart because columna and the updatable mark differ between
    // them even for the same columns.
    std::optional<Columnado>& guardado = tr.columnado[manera];
    if (!guardado) {
      ws().Olvidar(sql);
      Sentencia s(ws(), sql);
      std::vector<QString> esquemas;
      Metadatos(s.st(), s.Columnas() - extra, esquemas);
      // Ties the kept columns to the version of each schema they came from.
      for (const QString& e : esquemas) tr.Anotar(e, ws().Version(e));
      campos.nombres_ = Fields::Indexar(campos.campos_);
      guardado = Columnado{campos.campos_, campos.nombres_, columna, lectura};
      return;
    }
    campos.campos_ = guardado->campos;
    campos.nombres_ = guardado->nombres;
    columna = guardado->columna;
    lectura = guardado->lectura;
  }

  void AbrirConsulta(const sql::Consulta& c, bool soloLectura, Traduccion& tr) {
    // A dynaset needs a query whose rows each stand for one rowid. A "?" in the column list rules
    // it out, since sqlFila uses ?1 for the rowid and binds nothing else. Other queries take the
    // second branch, where actualizable stays false.
    if (tipo == dbOpenDynaset && c.simple && !c.lista.contains('?')) {
      tabla = c.tabla;
      def = base->Definicion(c.tabla);
      actualizable = !soloLectura && def != nullptr;
      // The rowid goes last so that the fields keep positions from 0; that is the one extra column
      // taken off in Columnas and the one read with Columnas() - 1. Buscar picks it out by the
      // name __vexid.
      sqlTodas = "SELECT " + c.lista + ", " + c.referencia + ".rowid AS __vexid FROM " + c.desde + ' ' + c.resto;
      sqlFila = "SELECT " + c.lista + " FROM " + c.desde + " WHERE " + c.referencia + ".rowid = ?1";
      Columnas(sqlTodas, 1, tr, actualizable ? 2 : 1);
      Sentencia s(ws(), sqlTodas);
      EnlazarConsulta(s);
      std::vector<std::size_t> sinTipo = SinTipo();
      // All rows are stepped through at once, which fixes the members and their order until
      // Requery. Only rowids are kept, so later changes to a member's values are seen when it is
      // read again.
      while (s.Paso()) {
        filas.push_back(s.Entero(s.Columnas() - 1));
        if (!sinTipo.empty()) Inferir(s.st(), sinTipo);
      }
    } else {
      sqlConsulta = c.sql;
      Columnas(sqlConsulta, 0, tr, 0);
      Sentencia s(ws(), sqlConsulta);
      EnlazarConsulta(s);
      std::vector<std::size_t> sinTipo = SinTipo();
      while (s.Paso()) {
        if (!sinTipo.empty()) Inferir(s.st(), sinTipo);
        datos.push_back(LeerFila(s, 0));
      }
    }
    CerrarTipos();
    Empezar();
  }

  void Empezar() {
    hueco = false;
    if (Filas() > 0) Ir(0, 1);
    else bof = eof = true, pos = -1, hayActual = false;
  }

  // Reads the members again with the parameters given at opening. Fields and their types stay as
  // they were.
  void Rellenar() {
    if (!sqlTodas.isEmpty()) {
      filas.clear();
      Sentencia s(ws(), sqlTodas);
      EnlazarConsulta(s);
      while (s.Paso()) filas.push_back(s.Entero(s.Columnas() - 1));
    } else {
      datos.clear();
      Sentencia s(ws(), sqlConsulta);
      EnlazarConsulta(s);
      while (s.Paso()) datos.push_back(LeerFila(s, 0));
    }
  }

  // ---- Table cursor ----

  std::vector<Col> ColumnasOrden(bool conRowid) const {
    std::vector<Col> r;
    for (const auto& [k, desc] : orden) r.push_back({Entrecomillar(campos[k].Name()), desc});
    // The rowid settles ties between equal keys. Without it the order would not be total, and a
    // move from one of several rows with the same key could skip the others or come back to the
    // same one.
    if (conRowid) r.push_back({QStringLiteral("rowid"), false});
    return r;
  }

  // Backwards, every column is turned round, the rowid too: a, b DESC, rowid becomes a DESC, b,
  // rowid DESC. Turning only some would make MovePrevious follow another path than MoveNext.
  QString Orden(bool inverso) const {
    QStringList partes;
    for (const Col& c : ColumnasOrden(true)) partes << c.expr + ((c.desc != inverso) ? QStringLiteral(" DESC") : QString());
    return partes.join(QStringLiteral(", "));
  }

  // The rowid is column 0 and the fields start at 1; LeerSql depends on this layout. salto is the
  // number of rows passed over in that order.
  QString SqlLeer(const QString& donde, bool inverso, long salto) const {
    QString sql = "SELECT rowid, * FROM " + Tabla();
    if (!donde.isEmpty()) sql += " WHERE " + donde;
    sql += " ORDER BY " + Orden(inverso) + " LIMIT 1";
    if (salto > 0) sql += QStringLiteral(" OFFSET %1").arg(salto);
    return sql;
  }

  bool Leer(const QString& donde, const Parametros& binds, bool inverso, long salto = 0) {
    return LeerSql(SqlLeer(donde, inverso, salto), binds);
  }

  // To the first row in the index's order (backwards: the last) that stands in relation rel
  // (as Seek's) to the values, given for the index's first columns (conRowid: for all of them
  // and the rowid after). A seek or a move of the same form is made with the same statement.
  bool Mover(const std::vector<Valor>& vals, const QString& rel, bool conRowid, bool inverso) {
    // The text changes with which values are Null, as "IS NULL" takes no binding, so the pattern
    // is part of the form: a Null in the second of three values gives 2. From 64 values on the
    // pattern does not fit its bits, and the statement is built anew each time.
    std::uint64_t nulos = 0;
    const bool guardable = vals.size() < 64;
    for (std::size_t i = 0; guardable && i < vals.size(); ++i)
      if (vals[i].EsNulo()) nulos |= std::uint64_t(1) << i;
    const Movimiento* m = nullptr;
    if (guardable)
      for (const Movimiento& hecho : movimientos)
        if (hecho.valores == vals.size() && hecho.nulos == nulos && hecho.conRowid == conRowid &&
            hecho.inverso == inverso && hecho.relacion == rel) {
          m = &hecho;
          break;
        }
    Movimiento nuevo;
    if (!m) {
      std::vector<Col> cols = ColumnasOrden(conRowid);
      // Cuts the order down to the columns that have a value: a Seek with one key on an index of
      // three fields compares the first alone, while the ORDER BY still uses all of them.
      cols.resize(vals.size());
      nuevo = Movimiento{rel, vals.size(), nulos, conRowid, inverso, {}, {}};
      nuevo.sql = SqlLeer(CondicionOrden(cols, vals, rel, nuevo.enlazados), inverso, 0);
      m = &nuevo;
      if (guardable) {
        // nuevo has been emptied by the move, so m is pointed at the stored copy. The pointer is
        // used only until the end of this call, as a later push_back may move the list.
        movimientos.push_back(std::move(nuevo));
        m = &movimientos.back();
      }
    }
    // A value is bound as often as the condition mentions it: enlazados 0, 0, 1 binds the first
    // value twice and then the second.
    Parametros binds;
    binds.reserve(m->enlazados.size());
    for (std::size_t i : m->enlazados) binds.push_back(vals[i]);
    return LeerSql(m->sql, binds);
  }

  bool LeerSql(const QString& sql, const Parametros& binds) {
    Sentencia s(ws(), sql);
    s.EnlazarTodos(binds);
    // With no row, nothing of the cursor has changed yet: the old row, key and flags stay, and the
    // caller decides whether that means the end, the beginning or a failed seek.
    if (!s.Paso()) return false;
    rowid = s.Entero(0);
    actual = LeerFila(s, 1);
    clave.clear();
    // The key is read as SQLite holds it (type 0), not as the field's type, so that it compares
    // with the stored columns without a conversion in between.
    for (const auto& [k, desc] : orden) clave.push_back(s.Leer(1 + k, 0));
    hayActual = hayClave = true;
    borrada = false;
    bof = eof = false;
    return true;
  }

  // The last row is simply the first one of the order turned round.
  bool Primera(bool ultima) { return Leer({}, {}, ultima); }

  // The values for ColumnasOrden(true), in the same order: index fields, then the rowid.
  std::vector<Valor> ClaveCompleta() const {
    std::vector<Valor> v;
    v.reserve(clave.size() + 1);
    v.insert(v.end(), clave.begin(), clave.end());
    v.emplace_back(static_cast<long long>(rowid));
    return v;
  }

  // The neighbour is found by comparing with the key kept from the last row read, not with an open
  // statement. That is why it still works after the row was deleted or others were inserted: from
  // key 3 and rowid 7, the next may be key 3 with rowid 8.
  bool Contigua(bool adelante) {
    static const QString mayor = QStringLiteral(">"), menor = QStringLiteral("<");
    return Mover(ClaveCompleta(), adelante ? mayor : menor, true, !adelante);
  }

  // ---- Positions of dynasets and snapshots ----

  bool Cargar(long p) {
    // Puts row p, which must be within range, into actual. It gives false only when a dynaset's
    // row no longer exists, and it leaves pos and the flags for the caller to set.
    if (sqlTodas.isEmpty()) {
      actual = datos[p];
      return true;
    }
    Sentencia s(ws(), sqlFila);
    s.Enlazar(1, Valor(static_cast<long long>(filas[p])));
    if (!s.Paso()) return false;
    actual = LeerFila(s, 0);
    return true;
  }

  // Stands on row p or, if it is gone, on the nearest one left in the direction of dir. Running
  // out of rows sets bof or eof, and both when none are left.
  void Ir(long p, int dir) {
    hueco = false;
    hayActual = false;
    while (p >= 0 && p < Filas()) {
      if (Cargar(p)) {
        pos = p;
        hayActual = true;
        bof = eof = false;
        return;
      }
      // Going forward p stays, since the next row slides into its place; going back it must step
      // down. With rowids 10, 20, 30 and 20 gone, p = 1 leads to 30 forwards and, after the step
      // to 0, to 10 backwards.
      filas.erase(filas.begin() + p);  // deleted meanwhile: no longer a member
      if (dir < 0) --p;
    }
    pos = p < 0 ? -1 : Filas();
    if (Filas() == 0) bof = eof = true;
    else if (p < 0) bof = true, eof = false;
    else eof = true, bof = false;
  }

  // Closed by its own Close or with its database: a pending edit is lost, and the rows and the
  // database are let go (a workspace or a file is never held by a record set kept after them).
  void Cerrar() {
    if (cerrado) return;
    cerrado = true;
    Descartar();
    filas.clear();
    datos.clear();
    actual.clear();
    clave.clear();
    hayActual = hayClave = primeraPendiente = false;
    bof = eof = true;
    // The last holder of a closed database may be this record set: it goes after the flag.
    std::shared_ptr<BaseImpl> soltada = std::move(base);
  }

  // ---- Editing ----

  void Descartar() {
    // Leaves editing without writing. The moves, searches and seeks call it first, so a pending
    // AddNew or Edit does not outlive a change of row.
    modo = dbEditNone;
    buffer.clear();
    cambiado.clear();
  }

  void SinRegistro() const {
    // Always throws. Callers have already found hayActual false; this only tells a row deleted
    // through this record set from having no row at all.
    if (borrada || hueco) throw ErrorJet(err::RegistroEliminado);
    throw ErrorJet(err::SinRegistroActivo);
  }

  void ComprobarActualizable() const {
    if (!actualizable) throw ErrorJet(err::SoloLectura);
    base->ComprobarEscritura();
  }

  Valor NuevoContador(const QString& campo) {
    if (sqlContador.isEmpty() && ws().Definicion(tabla.esquema, QLatin1StringView(kTablaContadores)))
      sqlContador = "UPDATE " + Entrecomillar(tabla.esquema) + '.' + Entrecomillar(QLatin1StringView(kTablaContadores)) +
                    " SET Valor = Valor + 1 WHERE Tabla = ?1 AND Campo = ?2 RETURNING Valor";
    // The count is raised and read back in one statement, so the number is taken at once, even if
    // the new row is later cancelled. When no row of the counters table matches, the statement
    // gives nothing and the method goes on to the maximum below.
    if (!sqlContador.isEmpty()) {
      Sentencia s(ws(), sqlContador);
      s.Enlazar(1, tabla.nombre);
      s.Enlazar(2, campo);
      if (s.Paso(true)) {
        const Valor v(static_cast<long long>(s.Entero(0)));
        // SQLite finishes a statement with RETURNING only once it has been stepped to its end.
        while (s.Paso(true)) {}
        return v;
      }
    }
    // A table whose count the engine does not keep (made elsewhere): the next free number.
    Sentencia s(ws(), "SELECT coalesce(max(" + Entrecomillar(campo) + "), 0) + 1 FROM " + Tabla(), false);
    s.Paso();
    return Valor(static_cast<long long>(s.Entero(0)));
  }

  Valor Valorde(int i) const {
    // While a row is being added or edited its fields read back from buffer, so a value just set,
    // or a counter just given by AddNew, can be seen before Update.
    if (modo != dbEditNone) return buffer[i];
    if (!hayActual) SinRegistro();
    return actual[i];
  }

  // Indexes that take no Null refuse the row before SQLite sees it.
  void ComprobarNulos() const {
    for (const Index& ix : def->indices) {
      if (!ix.Required() && !ix.Primary()) continue;
      for (const auto& [nombre, desc] : ix.FieldList()) {
        const int i = campos.IndexOf(nombre);
        // An index field that is not among the record set's own columns has no value here to test
        // and is passed over.
        if (i >= 0 && columna[i] >= 0 && buffer[i].EsNulo()) throw ErrorJet(err::IndiceConNulo);
      }
    }
  }

  // Writes the changed fields of the row under edit. The checks come before anything is discarded,
  // so after a refusal, such as a Null in a required index, the edit is still open and the caller
  // can correct the field and call again.
  void Actualizar() {
    if (modo == dbEditNone) throw ErrorJet(err::SinAddNewNiEdit);
    base->ComprobarEscritura();
    ComprobarNulos();
    // One character per field, '1' if it is to be written: first and third of three gives "101".
    // Both vals and the column names are gathered by rising position, which keeps each "?" with
    // its column, and the mask serves as key to the INSERT already built for the same fields.
    QByteArray mascara(qsizetype(buffer.size()), '0');
    Parametros vals;
    for (size_t i = 0; i < buffer.size(); ++i)
      if (cambiado[i] && columna[i] >= 0) {
        mascara[qsizetype(i)] = '1';
        vals.push_back(buffer[i]);
      }
    auto columnas = [&] {
      QStringList cols;
      for (size_t i = 0; i < buffer.size(); ++i)
        if (mascara[qsizetype(i)] == '1') cols << Entrecomillar(def->campos[columna[i]].Name());
      return cols;
    };
    std::int64_t id;
    if (modo == dbEditAdd) {
      QString& sql = sqlAltas[mascara];
      if (sql.isEmpty()) {
        const QStringList cols = columnas();
        sql = "INSERT INTO " + Tabla();
        if (cols.isEmpty()) {
          // SQLite takes no empty column list, so a row with no field set needs this form.
          sql += QStringLiteral(" DEFAULT VALUES");
        } else {
          QStringList marcas;
          for (int i = 0; i < cols.size(); ++i) marcas << QStringLiteral("?");
          sql += " (" + cols.join(',') + ") VALUES (" + marcas.join(',') + ')';
        }
      }
      Sentencia s(ws(), sql);
      s.EnlazarTodos(vals);
      // Amounts of exact currency below a hundred thousand million come back from rounding as
      // they went in, so the table's rounding of every currency column is skipped for them.
      const bool exactas = std::all_of(vals.begin(), vals.end(), [](const Valor& v) {
        // Values of other kinds do not count against it, but a single amount at or above the
        // limit, on either side of zero, leaves the rounding on for the whole row.
        return v.clase() != Valor::Clase::Moneda || std::abs(v.AsCurrency().Diezmilesimas()) < kMonedaSinRedondeo;
      });
      {
        // Raises the connection's counter for this one INSERT and lowers it again on leaving the
        // block, also when Ejecutar throws; otherwise later statements would go without rounding.
        const struct SinRedondeo {
          int& n;
          bool activo;
          SinRedondeo(int& m, bool a) : n(m), activo(a) { n += activo; }
          ~SinRedondeo() { n -= activo; }
        } sinRedondeo(ws().sinRedondeo, exactas);
        s.Ejecutar(true);
      }
      // Has to be read straight after the INSERT, before another one on the same connection
      // replaces it.
      id = sqlite3_last_insert_rowid(ws().db);
      Descartar();
      // The new row joins at the end, wherever the query's order would have it, and the current
      // row does not change. SetBookmark with LastModified leads to it.
      if (!sqlTodas.isEmpty()) filas.push_back(id);
    } else {
      id = tipo == dbOpenTable ? rowid : filas[pos];
      const QStringList cols = columnas();
      if (!cols.isEmpty()) {
        QStringList asignaciones;
        for (const QString& c : cols) asignaciones << c + QStringLiteral(" = ?");
        Sentencia s(ws(), "UPDATE " + Tabla() + " SET " + asignaciones.join(',') + " WHERE rowid = ?");
        s.EnlazarTodos(vals);
        // The rowid's "?" stands after the assignments: with two changed fields it is the third.
        s.Enlazar(int(vals.size()) + 1, Valor(static_cast<long long>(id)));
        s.Ejecutar(true);
        // No row touched means that it was deleted since it was read. The edit is given up, as
        // there is nothing left to write it to.
        if (sqlite3_changes(ws().db) == 0) {
          Descartar();
          throw ErrorJet(err::RegistroEliminado);
        }
      }
      Descartar();
      if (tipo == dbOpenTable) {
        Parametros b{Valor(static_cast<long long>(id))};
        // Read again so that actual and clave hold what the table now has. If an index field was
        // changed, the cursor goes on from the row's new place in the order.
        Leer(QStringLiteral("rowid = ?"), b, false);
      } else {
        Cargar(pos);
      }
    }
    ultimo = Marcador(id);
  }
};

// The list holds weak references, so it does not keep record sets alive; it is there for
// CerrarRegistros to reach them. Cleaning only at a limit keeps the cost low: with 100 left after
// a cleaning, the next is at 200, or at kMinRegistros if that is more.
void BaseImpl::Registrar(const std::shared_ptr<RecordsetImpl>& r) {
  // The list drops the record sets already gone whenever it has doubled since it last did.
  if (registros.size() >= limpiarRegistros) {
    std::erase_if(registros, [](const std::weak_ptr<RecordsetImpl>& w) { return w.expired(); });
    limpiarRegistros = std::max<std::size_t>(kMinRegistros, 2 * registros.size());
  }
  registros.push_back(r);
}

void BaseImpl::CerrarRegistros() {
  std::vector<std::weak_ptr<RecordsetImpl>> abiertos;
  // Closing a record set lets go of its hold on this database, so the members are settled first
  // and the loop works on a local list.
  abiertos.swap(registros);
  limpiarRegistros = kMinRegistros;
  for (const std::weak_ptr<RecordsetImpl>& w : abiertos)
    if (std::shared_ptr<RecordsetImpl> r = w.lock()) r->Cerrar();
}

}  // namespace detail

using detail::RecordsetImpl;

namespace {

// What a record set's source names: a SELECT, or a table (its name without brackets).
struct Fuente {
  QString nombre;
  std::optional<sql::Tabla> tabla;
};

Fuente LeerFuente(detail::BaseImpl& b, const QString& fuente) {
  Fuente f{fuente.trimmed(), {}};
  QString& nombre = f.nombre;
  // The word must end after its six letters: "SELECT*" is a query, "Selecciones" a table. A name
  // in brackets starts with "[" and is therefore taken for a table whatever follows.
  const bool esSql = nombre.startsWith(QLatin1StringView("SELECT"), Qt::CaseInsensitive) &&
                     (nombre.size() == 6 || !nombre[6].isLetterOrNumber());
  if (nombre.startsWith('[') && nombre.endsWith(']')) nombre = nombre.mid(1, nombre.size() - 2);
  if (!esSql) {
    f.tabla = b.Tabla(nombre);
    if (!f.tabla) throw ErrorJet(err::TablaNoEncontrada, nombre);
  }
  return f;
}

}  // namespace

Recordset detail::BaseImpl::Abrir(const QString& fuente, int tipo, int opciones, const Parametros& p) {
  Comprobar();
  const auto [nombre, t] = LeerFuente(*this, fuente);
  // With no type asked for, a table of this database's own schema opens as a table cursor; a table
  // of another schema or a SELECT opens as a dynaset.
  const bool local = t && t->esquema == Esquema();
  if (tipo == 0) tipo = local ? dbOpenTable : dbOpenDynaset;
  auto r = std::make_shared<RecordsetImpl>();
  r->base = shared_from_this();
  r->tipo = tipo;
  r->params = p;
  const bool lectura = (opciones & dbReadOnly) || soloLectura || tipo == dbOpenSnapshot || tipo == dbOpenForwardOnly;
  if (tipo == dbOpenTable) {
    if (!t) throw ErrorJet(err::OperacionNoValida);
    if (!p.empty()) throw ErrorJet(err::ArgumentoNoValido);
    r->AbrirTabla(*t, lectura);
  } else {
    // A table opened as anything but dbOpenTable goes the way of a query over all its columns, so
    // both kinds of source share one path from here.
    const std::shared_ptr<Traduccion> traduccion = Traducida(t ? "SELECT * FROM [" + nombre + ']' : fuente);
    const auto* c = std::get_if<sql::Consulta>(&traduccion->orden);
    if (!c || !c->seleccion) throw ErrorJet(err::OperacionNoValida);
    r->AbrirConsulta(*c, lectura, *traduccion);
  }
  // Registered once it has opened, so a source that fails leaves no entry behind.
  Registrar(r);
  return Recordset(r);
}

void Database::LeerComoTexto(const QString& fuente, QChar separador, const PorFilaDeTexto& porFila,
                             const Parametros& params) {
  detail::BaseImpl& b = Impl();
  b.Comprobar();
  const auto [nombre, t] = LeerFuente(b, fuente);
  const std::shared_ptr<detail::Traduccion> traduccion = b.Traducida(t ? "SELECT * FROM [" + nombre + ']' : fuente);
  const auto* c = std::get_if<sql::Consulta>(&traduccion->orden);
  if (!c || !c->seleccion) throw ErrorJet(err::OperacionNoValida);
  // The columns and the types they are read as, as a snapshot of the same source has them.
  RecordsetImpl r;
  // This record set lives on the stack and is never registered: it only supplies the columns,
  // their types and the binding, while the rows go straight from the statement to the line and are
  // not kept.
  r.base = b.shared_from_this();
  r.tipo = dbOpenSnapshot;
  r.params = params;
  r.Columnas(c->sql, 0, *traduccion, 0);
  detail::Sentencia s(r.ws(), c->sql);
  r.EnlazarConsulta(s);
  const int n = int(r.lectura.size());
  QString linea;
  std::vector<qsizetype> finales(static_cast<std::size_t>(n));
  while (s.Paso()) {
    linea.resize(0);  // its buffer kept from row to row
    for (int i = 0; i < n; ++i) {
      detail::AnadirTexto(linea, s, i, r.lectura[std::size_t(i)]);
      // Each entry is where its value ends, before the separator. The values ab, nothing and 7
      // with ";" make "ab;;7;" and ends 2, 3, 5; the next value starts one place after the end
      // before it. Values are not quoted, so these ends, and not a search for the separator, tell
      // them apart.
      finales[std::size_t(i)] = linea.size();
      linea += separador;
    }
    if (!porFila(linea, finales)) break;
  }
}

Recordset::Recordset() = default;
Recordset::~Recordset() = default;
// Copies share one state: moving or closing one moves or closes them all. Clone gives a record set
// with a position of its own.
Recordset::Recordset(const Recordset&) = default;
Recordset& Recordset::operator=(const Recordset&) = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;
Recordset::Recordset(std::shared_ptr<detail::RecordsetImpl> impl) : impl_(std::move(impl)) {}

// The way in for the methods that need a position. The first line is the short way for one already
// open and placed; otherwise the checks throw, or a table's pending first row is read.
RecordsetImpl& Recordset::Impl() const {
  if (RecordsetImpl* r = impl_.get(); r && !r->cerrado && r->base->abierta && !r->primeraPendiente) return *r;
  RecordsetImpl& r = ImplSinPosicion();
  r.Asegurar();
  return r;
}

// For Seek and SetIndex, which replace the position: it makes the checks without reading a first
// row that would be thrown away.
RecordsetImpl& Recordset::ImplSinPosicion() const {
  if (!impl_) throw ErrorJet(err::ObjetoNoValido);
  impl_->Comprobar();
  return *impl_;
}

bool Recordset::IsOpen() const { return impl_ && !impl_->cerrado; }
int Recordset::Type() const { return Impl().tipo; }
bool Recordset::Updatable() const { return Impl().actualizable; }
bool Recordset::Bof() const { return Impl().bof; }
bool Recordset::Eof() const { return Impl().eof; }
bool Recordset::NoMatch() const { return Impl().noMatch; }

long Recordset::RecordCount() const {
  auto& r = Impl();
  // A dynaset counts the rowids it holds, so a row deleted elsewhere is still counted until a move
  // comes upon it. A table is counted afresh on each call.
  if (r.tipo != dbOpenTable) return r.Filas();
  detail::Sentencia s(r.ws(), "SELECT count(*) FROM " + r.Tabla());
  s.Paso();
  return long(s.Entero(0));
}

long Recordset::AbsolutePosition() const {
  auto& r = Impl();
  if (!r.hayActual) return -1;
  if (r.tipo != dbOpenTable) return r.pos;
  // A table cursor has no index to give, so the rows before the current key are counted; the
  // result is 0 on the first row, like pos.
  const std::vector<Valor> v = r.ClaveCompleta();
  std::vector<std::size_t> enlazados;
  const QString donde = detail::CondicionOrden(r.ColumnasOrden(true), v, QStringLiteral("<"), enlazados);
  Parametros binds;
  for (std::size_t i : enlazados) binds.push_back(v[i]);
  detail::Sentencia s(r.ws(), "SELECT count(*) FROM " + r.Tabla() + " WHERE " + donde);
  s.EnlazarTodos(binds);
  s.Paso();
  return long(s.Entero(0));
}

void Recordset::SetAbsolutePosition(long position) {
  auto& r = Impl();
  // The pending edit is lost even when the position is then refused.
  r.Descartar();
  if (position < 0) throw ErrorJet(err::ArgumentoNoValido);
  if (r.tipo == dbOpenTable) {
    if (!r.Leer({}, {}, false, position)) throw ErrorJet(err::ArgumentoNoValido);
    return;
  }
  if (position >= r.Filas()) throw ErrorJet(err::ArgumentoNoValido);
  r.Ir(position, 1);
}

namespace {
// To the first or the last row; error 3021 when there is none.
void IrAlExtremo(detail::RecordsetImpl& r, bool ultimo) {
  r.Descartar();
  if (r.tipo == dbOpenTable) {
    if (!r.Primera(ultimo)) {
      r.bof = r.eof = true;
      r.hayActual = r.hayClave = false;
      throw ErrorJet(err::SinRegistroActivo);
    }
    return;
  }
  if (r.Filas() == 0) throw ErrorJet(err::SinRegistroActivo);
  // Searching backwards from the end: if the last row was deleted meanwhile, the one before it is
  // taken.
  if (ultimo) r.Ir(r.Filas() - 1, -1);
  else r.Ir(0, 1);
}
}  // namespace

void Recordset::MoveFirst() { IrAlExtremo(Impl(), false); }

void Recordset::MoveLast() { IrAlExtremo(Impl(), true); }

void Recordset::MoveNext() {
  auto& r = Impl();
  if (r.eof) throw ErrorJet(err::SinRegistroActivo);
  r.Descartar();
  if (r.tipo == dbOpenTable) {
    // Without a key, as in a clone or after moving before the first row, the next row is the
    // first. At the end the key is kept, and eof sends MovePrevious to the last row.
    const bool hay = r.hayClave ? r.Contigua(true) : r.Primera(false);
    if (!hay) {
      r.eof = true;
      r.hayActual = false;
      r.borrada = false;
    }
    return;
  }
  // After a Delete the following row has already slid into pos, and adding 1 would skip it.
  r.Ir(r.hueco ? r.pos : r.pos + 1, 1);
}

void Recordset::MovePrevious() {
  auto& r = Impl();
  if (r.bof) throw ErrorJet(err::SinRegistroActivo);
  r.Descartar();
  if (r.tipo == dbOpenTable) {
    bool hay = false;
    if (r.eof) hay = r.Primera(true);
    else if (r.hayClave) hay = r.Contigua(false);
    if (!hay) {
      r.bof = true;
      // The key is dropped so that the next MoveNext starts again at the first row.
      r.hayActual = r.hayClave = r.borrada = false;
    }
    return;
  }
  r.Ir(r.pos - 1, -1);
}

namespace {
// Searches from position desde by steps of dir. A start outside the rows, such as -1 from
// FindPrevious on the first row, finds nothing.
void Buscar(RecordsetImpl& r, const QString& criterio, const Parametros& p, long desde, int dir) {
  if (r.tipo == dbOpenTable) throw ErrorJet(err::OperacionNoAdmitida);
  r.Descartar();
  std::vector<sql::Columna> cols;
  for (const Field& f : r.campos) cols.push_back({f.Name(), f.Type()});
  const QString cond = sql::TraducirCriterio(criterio, *r.base, cols);
  r.noMatch = true;
  const long n = r.Filas();
  if (!r.sqlTodas.isEmpty()) {
    // The database picks the matching rowids by their present values, and the walk over filas then
    // applies the record set's own order and direction. The criterion's parameters are bound after
    // those of the query inside.
    QSet<std::int64_t> si;
    detail::Sentencia s(r.ws(), "SELECT __vexid FROM (" + r.sqlTodas + ") WHERE " + cond, false);
    r.EnlazarConsulta(s, p);
    while (s.Paso()) si.insert(s.Entero(0));
    for (long k = desde; k >= 0 && k < long(r.filas.size()); k += dir) {
      // A row deleted since the search began fails to load and is passed over.
      if (!si.contains(r.filas[k]) || !r.Cargar(k)) continue;
      r.pos = k;
      r.hayActual = true;
      r.hueco = false;
      r.bof = r.eof = false;
      r.noMatch = false;
      return;
    }
  } else {
    // A snapshot's rows are held here: each is offered to the criterion as bound values.
    QStringList lista;
    // Each field becomes a bound value under its own name, as in ?1 AS "Nombre", so the criterion
    // can name it like a column. A bound value has no collation, hence the explicit one for texts.
    for (int i = 0; i < r.campos.Count(); ++i)
      lista << QStringLiteral("?%1").arg(i + 1) + (detail::EsTexto(r.campos[i].Type()) ? QStringLiteral(" COLLATE JET") : QString()) +
                   " AS " + sql::Entrecomillar(r.campos[i].Name());
    detail::Sentencia s(r.ws(), "SELECT 1 FROM (SELECT " + lista.join(", ") + ") WHERE " + cond, false);
    if (sqlite3_bind_parameter_count(s.st()) != r.campos.Count() + int(p.size())) throw ErrorJet(err::PocosParametros, QStringLiteral("1"));
    for (long k = desde; k >= 0 && k < n; k += dir) {
      // SQLite refuses new bindings on a statement that has been stepped until it is reset.
      sqlite3_reset(s.st());
      for (int i = 0; i < r.campos.Count(); ++i) s.Enlazar(i + 1, r.datos[k][i]);
      s.EnlazarTodos(p, r.campos.Count() + 1);
      if (!s.Paso()) continue;
      r.pos = k;
      r.actual = r.datos[k];
      r.hayActual = true;
      r.bof = r.eof = false;
      r.noMatch = false;
      return;
    }
  }
  // Without a match there is no current row, but pos, bof and eof stay, so a later search or move
  // starts from the same place.
  r.hayActual = false;
}
}  // namespace

void Recordset::FindFirst(const QString& criteria, const Parametros& params) { Buscar(Impl(), criteria, params, 0, 1); }
void Recordset::FindLast(const QString& criteria, const Parametros& params) {
  auto& r = Impl();
  Buscar(r, criteria, params, r.Filas() - 1, -1);
}
void Recordset::FindNext(const QString& criteria, const Parametros& params) {
  auto& r = Impl();
  Buscar(r, criteria, params, r.hueco ? r.pos : r.pos + 1, 1);
}
void Recordset::FindPrevious(const QString& criteria, const Parametros& params) {
  auto& r = Impl();
  Buscar(r, criteria, params, r.pos - 1, -1);
}

QString Recordset::Index() const { return Impl().indice; }

void Recordset::SetIndex(const QString& name) {
  auto& r = ImplSinPosicion();
  if (r.tipo != dbOpenTable) throw ErrorJet(err::OperacionNoAdmitida);
  r.Descartar();
  const auto& indices = r.def->indices;
  const auto it = std::find_if(indices.begin(), indices.end(), [&](const jet::Index& i) { return CompararJet(i.Name(), name) == 0; });
  if (it == indices.end()) throw ErrorJet(err::NoEsUnIndice, name);
  // Built apart, so that a field that cannot be found leaves the index in use as it was.
  std::vector<std::pair<int, bool>> orden;
  for (const auto& [campo, desc] : it->FieldList()) {
    const int k = r.campos.IndexOf(campo);
    if (k < 0) throw ErrorJet(err::CampoNoEncontrado, campo);
    orden.emplace_back(k, desc);
  }
  r.orden = std::move(orden);
  r.movimientos.clear();
  r.indice = it->Name();
  r.primeraPendiente = true;
}

void Recordset::Seek(const QString& comparison, const Parametros& keys) {
  auto& r = ImplSinPosicion();
  if (r.tipo != dbOpenTable) throw ErrorJet(err::OperacionNoAdmitida);
  if (r.indice.isEmpty()) throw ErrorJet(err::SinIndiceActivo);
  const QString op = comparison.trimmed();
  if (keys.empty() || keys.size() > r.orden.size() ||
      !(op == "=" || op == ">=" || op == ">" || op == "<=" || op == "<"))
    throw ErrorJet(err::ArgumentoNoValido);
  r.Descartar();
  std::vector<Valor> vals;
  vals.reserve(keys.size());
  // Each key is converted to the type of its index field before it is compared.
  for (size_t i = 0; i < keys.size(); ++i) vals.push_back(detail::AlTipo(keys[i], r.campos[r.orden[i].first], false));
  const bool pendiente = r.primeraPendiente;
  r.primeraPendiente = false;
  // For "<" and "<=" the order is turned round, so that the first row met is the nearest one: with
  // keys 10, 20 and 30, "<=" 25 stands on 20, not on 10.
  const bool hay = r.Mover(vals, op, false, op.startsWith('<'));
  // Not found, the record set is left where the first row put it, without a current row.
  if (!hay && pendiente) {
    r.primeraPendiente = true;
    r.Asegurar();
  }
  r.noMatch = !hay;
  // Only the current row is taken away; the key of the row before the seek stays, and MoveNext
  // goes on from it.
  if (!hay) r.hayActual = false;
}

QByteArray Recordset::Bookmark() const {
  auto& r = Impl();
  if (!r.hayActual) r.SinRegistro();
  if (r.tipo == dbOpenTable) return detail::Marcador(r.rowid);
  // Rows held in datos have no rowid, so their bookmark is the position and holds only as long as
  // the rows are not read again.
  return detail::Marcador(r.sqlTodas.isEmpty() ? r.pos : r.filas[r.pos]);
}

void Recordset::SetBookmark(const QByteArray& bookmark) {
  auto& r = Impl();
  // Decoded before the edit is dropped: a bookmark of the wrong length throws and leaves the edit
  // open.
  const std::int64_t v = detail::DesdeMarcador(bookmark);
  r.Descartar();
  if (r.tipo == dbOpenTable) {
    if (!r.Leer(QStringLiteral("rowid = ?"), {Valor(static_cast<long long>(v))}, false)) throw ErrorJet(err::MarcadorNoValido);
    return;
  }
  long p = -1;
  if (r.sqlTodas.isEmpty()) {
    if (v >= 0 && v < r.Filas()) p = long(v);
  } else {
    const auto it = std::find(r.filas.begin(), r.filas.end(), v);
    if (it != r.filas.end()) p = long(it - r.filas.begin());
  }
  if (p < 0 || !r.Cargar(p)) throw ErrorJet(err::MarcadorNoValido);
  r.pos = p;
  r.hayActual = true;
  r.hueco = false;
  r.bof = r.eof = false;
}

QByteArray Recordset::LastModified() const {
  auto& r = Impl();
  if (r.ultimo.isEmpty()) throw ErrorJet(err::SinRegistroActivo);
  return r.ultimo;
}

int Recordset::EditMode() const { return Impl().modo; }

void Recordset::AddNew() {
  auto& r = Impl();
  r.ComprobarActualizable();
  r.Descartar();
  r.buffer.assign(r.campos.Count(), Valor());
  r.cambiado.assign(r.campos.Count(), false);
  for (int i = 0; i < r.campos.Count(); ++i)
    if (r.columna[i] >= 0 && r.def->contador[r.columna[i]]) {
      r.buffer[i] = r.NuevoContador(r.def->campos[r.columna[i]].Name());
      r.cambiado[i] = true;
    }
  r.modo = dbEditAdd;
}

void Recordset::Edit() {
  auto& r = Impl();
  r.ComprobarActualizable();
  if (!r.hayActual) r.SinRegistro();
  r.buffer = r.actual;
  // Nothing counts as changed yet: Update writes only the fields that SetField touches from here
  // on.
  r.cambiado.assign(r.campos.Count(), false);
  r.modo = dbEditInProgress;
}

void Recordset::Update() { Impl().Actualizar(); }

void Recordset::CancelUpdate() {
  auto& r = Impl();
  if (r.modo == dbEditNone) throw ErrorJet(err::SinAddNewNiEdit);
  r.Descartar();
}

void Recordset::Delete() {
  auto& r = Impl();
  r.ComprobarActualizable();
  // Delete acts on the current row, not on one being added; the addition is dropped even if there
  // turns out to be no row to delete.
  if (r.modo == dbEditAdd) r.Descartar();
  if (!r.hayActual) r.SinRegistro();
  r.Descartar();
  const std::int64_t id = r.tipo == dbOpenTable ? r.rowid : r.filas[r.pos];
  detail::Sentencia s(r.ws(), "DELETE FROM " + r.Tabla() + " WHERE rowid = ?");
  s.Enlazar(1, Valor(static_cast<long long>(id)));
  s.Ejecutar(true);
  r.hayActual = false;
  if (r.tipo == dbOpenTable) {
    r.borrada = true;
  } else {
    r.filas.erase(r.filas.begin() + r.pos);
    // pos now names the row after the deleted one, and hueco keeps MoveNext and FindNext from
    // stepping over it. Until a move there is no current row.
    r.hueco = true;
  }
}

void Recordset::Requery() {
  auto& r = Impl();
  r.Descartar();
  if (r.tipo == dbOpenTable) {
    if (!r.Primera(false)) {
      r.bof = r.eof = true;
      r.hayActual = r.hayClave = false;
    }
    return;
  }
  r.Rellenar();
  r.Empezar();
}

Recordset Recordset::Clone() const {
  auto& r = Impl();
  // Copies the rows, index and parameters, so the clone moves on its own and bookmarks of one
  // serve in the other. Impl() has already read a pending first row, so the copy does not take one
  // over.
  auto c = std::make_shared<RecordsetImpl>(r);
  c->Descartar();
  c->hayActual = c->hayClave = c->hueco = c->borrada = false;
  // Neither at the beginning nor at the end, yet without a current row: MoveNext on the clone goes
  // to the first one.
  c->bof = c->eof = false;
  c->pos = -1;
  c->ultimo.clear();
  r.base->Registrar(c);
  return Recordset(c);
}

void Recordset::Close() {
  if (impl_) impl_->Cerrar();
}

const jet::Fields& Recordset::Fields() const { return Impl().campos; }

Valor Recordset::Field(const QString& name) const {
  auto& r = Impl();
  return r.Valorde(r.PosicionDe(name));
}

Valor Recordset::Field(int position) const {
  // A row's values are read one after another: the record set open on a row already read and
  // not being edited hands the value over without the checks made for any other state.
  if (const RecordsetImpl* r = impl_.get(); r && !r->cerrado && r->base->abierta && !r->primeraPendiente &&
                                            r->modo == dbEditNone && r->hayActual && position >= 0 &&
                                            position < r->campos.Count() && std::size_t(position) < r->actual.size())
    return r->actual[std::size_t(position)];
  // The general way: checks, the pending first row, values from an edit in progress, and the
  // errors for a bad position or a missing row.
  auto& r = Impl();
  if (position < 0 || position >= r.campos.Count()) throw ErrorJet(err::ElementoNoEncontrado);
  return r.Valorde(position);
}

void Recordset::SetField(const QString& name, const Valor& value) {
  auto& r = Impl();
  SetField(r.PosicionDe(name), value);
}

void Recordset::SetField(int position, const Valor& value) {
  auto& r = Impl();
  if (position < 0 || position >= r.campos.Count()) throw ErrorJet(err::ElementoNoEncontrado);
  if (r.modo == dbEditNone) throw ErrorJet(err::SinAddNewNiEdit);
  if (r.columna[position] < 0 || !(r.campos[position].Attributes() & dbUpdatableField)) throw ErrorJet(err::CampoNoActualizable);
  // Converted first and marked after, so a value that the conversion refuses leaves the field as
  // it was.
  r.buffer[position] = detail::AlTipo(value, r.campos[position], true);
  r.cambiado[position] = true;
}

}  // namespace vex::jet
