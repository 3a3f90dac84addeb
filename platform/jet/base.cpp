// Workspaces, databases and their table definitions.
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "platform/jet/cotejo.h"
#include "platform/jet/motor.h"

namespace vex::jet {

using detail::BaseImpl;
using detail::Sentencia;
using detail::WorkspaceImpl;
using sql::Entrecomillar;

namespace detail {

namespace {

// Names match under the collation's comparison, not byte by byte. The TEXT COLLATE JET columns of
// the bookkeeping tables name that collation too, so name checks belong here and not in
// operator==.
bool MismoNombre(const QString& a, const QString& b) { return CompararJet(a, b) == 0; }

QString Calificar(const QString& alias, const QString& tabla) { return Entrecomillar(alias) + '.' + Entrecomillar(tabla); }

// A savepoint: kept on Confirmar, undone otherwise.
class Punto {
 public:
  // The counter gives each instance its own savepoint name, which matters because these objects
  // nest: SeleccionInto holds one while CrearTabla opens another. If SAVEPOINT itself raises, the
  // object was never built and its destructor does not run.
  explicit Punto(WorkspaceImpl& ws) : ws_(ws), nombre_(QStringLiteral("vexp%1").arg(++contador_)) {
    ws_.Sql("SAVEPOINT " + nombre_);
  }
  ~Punto() {
    if (hecho_) return;
    // ROLLBACK TO undoes the work but leaves the savepoint on SQLite's stack, so RELEASE must
    // follow or it would stay open. The call goes straight to sqlite3_exec and ignores the result
    // because this can run while an exception is already unwinding.
    const QByteArray s = ("ROLLBACK TO " + nombre_ + "; RELEASE " + nombre_).toUtf8();
    sqlite3_exec(ws_.db, s.constData(), nullptr, nullptr, nullptr);
    ws_.Deshecho();
  }
  void Confirmar() {
    ws_.Sql("RELEASE " + nombre_);
    // Set only once RELEASE has succeeded. If RELEASE raises, hecho_ is still false and the
    // destructor rolls the work back.
    hecho_ = true;
  }

 private:
  WorkspaceImpl& ws_;
  QString nombre_;
  bool hecho_ = false;
  static inline int contador_ = 0;
};

// Takes the value of the DATABASE part of a connection string: ";DATABASE=/datos/a.db;PWD=x"
// splits into "", "DATABASE=/datos/a.db" and "PWD=x", and gives "/datos/a.db". The cut is at the
// first '=' of the part, so later ones stay in the value. With no such part the result is empty,
// which CrearVinculo refuses and AbrirFichero reports as an invalid path.
QString RutaDeConexion(const QString& conexion) {
  for (const QString& parte : conexion.split(';')) {
    const int igual = parte.indexOf('=');
    if (igual > 0 && parte.left(igual).trimmed().compare(QLatin1StringView("DATABASE"), Qt::CaseInsensitive) == 0)
      return parte.mid(igual + 1).trimmed();
  }
  return {};
}

}  // namespace

// Whether a file has a password is told by the presence of the kTablaClave table in its schema:
// without it the function returns and whatever was given is accepted. The table holds a salt, an
// iteration count and a verifier, against which Verificar tests the password. It reads through the
// alias, so the file must be attached already.
void ComprobarClave(WorkspaceImpl& ws, const QString& alias, const QString& contrasena) {
  if (!ws.Definicion(alias, QLatin1StringView(kTablaClave))) return;
  Sentencia s(ws, QStringLiteral("SELECT Sal, Iteraciones, Verificador FROM %1").arg(Calificar(alias, QLatin1StringView(kTablaClave))),
              false);
  if (!s.Paso()) return;
  Verificador v{s.Leer(0, dbLongBinary).AsBytes(), int(s.Entero(1)), s.Leer(2, dbLongBinary).AsBytes()};
  if (!Verificar(contrasena, v)) throw ErrorJet(err::ContrasenaNoValida);
}

namespace {

// What an opening yields: the lock and attachment together in uso, and whether the caller must
// treat the database as read-only.
struct Apertura {
  Uso uso;
  bool soloLectura = false;
};

// Common entry for opening, creating and linking. The lock is taken before the file is attached,
// and the password is checked after, since its table can only be read through the attachment. If
// the password fails, the exception destroys the local Apertura together with what it had
// acquired.
Apertura AbrirFichero(WorkspaceImpl& ws, const QString& ruta, bool exclusivo, bool soloLectura, const QString& contrasena,
                      bool creada = false) {
  const QFileInfo fi(ruta);
  // A missing folder is reported as an invalid path and a missing file in an existing folder as
  // not found, so this test has to come before the one for the file.
  if (ruta.trimmed().isEmpty() || !fi.absoluteDir().exists()) throw ErrorJet(err::RutaNoValida, ruta);
  if (!fi.exists()) throw ErrorJet(err::FicheroNoEncontrado, ruta);
  if (fi.isDir()) throw ErrorJet(err::RutaNoValida, ruta);
  // SQLite takes an empty file for an empty database; one the engine made always has its header.
  if (!creada && fi.size() == 0) throw ErrorJet(err::FormatoNoReconocido, ruta);
  // Resolves symbolic links and relative paths, so the lock and the attachment use one spelling of
  // the file however it was reached. Qt gives an empty string for a file that does not exist,
  // hence the existence check above.
  const QString canonica = fi.canonicalFilePath();
  // A file that cannot be written opens read-only rather than failing.
  const bool escribible = ::access(QFile::encodeName(canonica).constData(), W_OK) == 0;
  Apertura a;
  a.uso.cerrojo = Cerrojo::Tomar(canonica, exclusivo);
  // Only the file's permissions make the attachment itself read-only. A read-only opening asked
  // for by the caller is carried in soloLectura instead and enforced by ComprobarEscritura, so
  // code that writes must go through that check.
  a.uso.adjunto = ws.Adjuntar(canonica, !escribible, false);
  ComprobarClave(ws, a.uso.adjunto->alias, contrasena);
  a.soloLectura = soloLectura || !escribible;
  return a;
}

// The text ranges of the column definitions of a CREATE TABLE statement.
std::vector<std::pair<int, int>> Definiciones(const QString& sql) {
  // Each pair is a half-open range [start, end) of the text. Only commas at depth 1 separate
  // definitions, so those inside a nested CHECK(...) or a type's size do not. For (A TEXT, B
  // INTEGER CHECK(B IN (1,2))) there are two ranges, the second running up to the outer closing
  // parenthesis.
  std::vector<std::pair<int, int>> r;
  int nivel = 0, inicio = -1;
  QChar cita;
  for (int i = 0; i < sql.size(); ++i) {
    const QChar c = sql[i];
    if (!cita.isNull()) {
      if (c == cita) cita = QChar();
      continue;
    }
    // Remembers which character closes the quotation; until then parentheses and commas are plain
    // text. A doubled quote needs no special case here: the first one closes the quotation and the
    // second opens it again at once.
    if (c == '"' || c == '\'' || c == '`') cita = c;
    else if (c == '[') cita = ']';
    else if (c == '(') {
      if (++nivel == 1) inicio = i + 1;
    } else if (c == ')') {
      // The parenthesis that closes the outermost list ends the last definition, and the scan
      // stops there so that table options after it are not read.
      if (--nivel == 0) {
        r.emplace_back(inicio, i);
        break;
      }
    } else if (c == ',' && nivel == 1) {
      r.emplace_back(inicio, i);
      inicio = i + 1;
    }
  }
  return r;
}

// Reads the name that starts a column definition. In a double-quoted name a doubled quote stands
// for one, so "a""b" TEXT gives a"b; an unquoted name runs up to the first white space.
QString PrimerNombre(QStringView def) {
  def = def.trimmed();
  if (def.startsWith('"')) {
    QString s;
    for (int i = 1; i < def.size(); ++i) {
      if (def[i] == '"') {
        if (i + 1 < def.size() && def[i + 1] == '"') {
          s += '"';
          ++i;
          continue;
        }
        break;
      }
      s += def[i];
    }
    return s;
  }
  int i = 0;
  while (i < def.size() && !def[i].isSpace()) ++i;
  return def.left(i).toString();
}

}  // namespace

BaseImpl::~BaseImpl() { Cerrar(); }

void BaseImpl::Cerrada() { throw ErrorJet(err::ObjetoNoValido); }

// To be called before anything that changes the file: it raises for a closed database first and
// then for a read-only one.
void BaseImpl::ComprobarEscritura() const {
  Comprobar();
  if (soloLectura) throw ErrorJet(err::SoloLectura);
}

// May be called repeatedly, since the destructor calls it too and abierta turns the later calls
// into no-ops. Record sets are closed before the attachments they read from are given up.
void BaseImpl::Cerrar() {
  if (!abierta) return;
  abierta = false;
  CerrarRegistros();
  // While a transaction is open the attachment is handed to the workspace's pendientes instead of
  // being released, because SQLite refuses to detach a database inside a transaction.
  auto soltar = [&](Uso& u) {
    if (ws->nivel > 0) ws->pendientes.push_back(std::move(u));
    else u = Uso();
  };
  for (Vinculo& v : vinculos) soltar(v.uso);
  vinculos.clear();
  traducciones.clear();
  soltar(uso);
}

// The pointer refers into vinculos, so it must not be kept across anything that adds, removes or
// reloads links.
const Vinculo* BaseImpl::BuscarVinculo(const QString& nombre) const {
  for (const Vinculo& v : vinculos)
    if (MismoNombre(v.nombre, nombre)) return &v;
  return nullptr;
}

// Finds a name among the database's own tables first and then among its links, so an own table
// hides a link of the same name. The result carries the schema and the spelling in the definition,
// not the spelling asked for; for a link these are the other file's alias and its source table. No
// value means that the name is unknown.
std::optional<sql::Tabla> BaseImpl::Tabla(const QString& nombre) {
  if (auto d = ws->Definicion(Esquema(), nombre)) return sql::Tabla{Esquema(), d->nombre};
  if (const Vinculo* v = BuscarVinculo(nombre)) {
    // A link that failed to open raises its stored error here, when the table is used.
    if (v->fallo) throw *v->fallo;
    if (auto d = ws->Definicion(v->uso.adjunto->alias, v->origen)) return sql::Tabla{v->uso.adjunto->alias, d->nombre};
    throw ErrorJet(err::TablaNoEncontrada, v->origen);
  }
  return std::nullopt;
}

std::optional<sql::Tabla> BaseImpl::Resolver(const QString& nombre) { return Tabla(nombre); }

std::vector<sql::Columna> BaseImpl::Columnas(const sql::Tabla& t) {
  std::vector<sql::Columna> r;
  if (auto d = ws->Definicion(t.esquema, t.nombre))
    for (const Field& f : d->campos) r.push_back({f.Name(), f.Type()});
  return r;
}

// Rebuilds the links from the kTablaVinculos table, which a database without links need not have.
// Cached translations are dropped because the names in them may now lead elsewhere.
void BaseImpl::CargarVinculos() {
  vinculos.clear();
  traducciones.clear();
  if (!ws->Definicion(Esquema(), QLatin1StringView(kTablaVinculos))) return;
  // The rows are read in full and the statement goes out of scope before the linked files are
  // opened, so no query is still running on this schema while others are being attached.
  std::vector<Vinculo> lista;
  {
    Sentencia s(*ws, QStringLiteral("SELECT Nombre, Conexion, Origen FROM %1").arg(Calificar(Esquema(), QLatin1StringView(kTablaVinculos))),
                false);
    while (s.Paso()) {
      Vinculo v;
      v.nombre = s.Texto(0);
      v.conexion = s.Texto(1);
      v.origen = s.Texto(2);
      lista.push_back(std::move(v));
    }
  }
  for (Vinculo& v : lista) {
    v.ruta = RutaDeConexion(v.conexion);
    // A link that cannot be opened does not stop the database from opening: its error is kept in
    // fallo, for Tabla to raise. A connection string without a password of its own falls back on
    // this database's password.
    try {
      const QString propia = ContrasenaDe(v.conexion);
      v.uso = AbrirFichero(*ws, v.ruta, false, false, propia.isEmpty() ? contrasena : propia).uso;
    } catch (const Error& e) {
      v.fallo = e;
    }
  }
  vinculos = std::move(lista);
}

// ---- Statements ----

namespace {

// The database as the translation sees it, noting every schema the translation reads.
class Anotador : public sql::Contexto {
 public:
  // The database's own schema is noted from the start, so even a translation that resolved no
  // table goes stale when that schema changes.
  Anotador(BaseImpl& b, Traduccion& t) : b_(b), t_(t) { Anotar(b.Esquema()); }
  QString Esquema() const override { return b_.Esquema(); }
  std::optional<sql::Tabla> Resolver(const QString& nombre) override {
    auto t = b_.Resolver(nombre);
    if (t) Anotar(t->esquema);
    return t;
  }
  std::vector<sql::Columna> Columnas(const sql::Tabla& tabla) override {
    Anotar(tabla.esquema);
    return b_.Columnas(tabla);
  }

 private:
  // Records the version of each schema once, at its first use. Traducida compares these pairs
  // later to decide whether a kept translation still holds.
  void Anotar(const QString& alias) {
    for (const auto& v : t_.versiones)
      if (v.first == alias) return;
    t_.Anotar(alias, b_.ws->Version(alias));
  }
  BaseImpl& b_;
  Traduccion& t_;
};

}  // namespace

// Translates Jet SQL to SQLite, keeping the queries under their exact source text. A kept
// translation is reused only while the schemas it read are at the versions noted and no rollback
// has been counted since; otherwise it is erased and made again.
std::shared_ptr<Traduccion> BaseImpl::Traducida(const QString& jet) {
  if (auto it = traducciones.constFind(jet); it != traducciones.constEnd()) {
    const auto vigente = [&](const Traduccion& t) {
      // Versions alone are not enough, because a rollback puts them back: a schema can go from 5
      // to 6, return to 5 and reach 6 again with different tables. The count of reversals tells
      // the two apart.
      if (t.reversiones != ws->reversiones) return false;
      try {
        for (const auto& [alias, version] : t.versiones)
          if (ws->Version(alias) != version) return false;
      } catch (const Error&) {
        return false;  // a schema no longer attached
      }
      return true;
    };
    if (vigente(**it)) return *it;
    traducciones.erase(it);
  }
  auto t = std::make_shared<Traduccion>();
  t->reversiones = ws->reversiones;
  Anotador anotador(*this, *t);
  t->orden = sql::Traducir(jet, anotador);
  // Definitions are carried out once and never kept.
  const auto* c = std::get_if<sql::Consulta>(&t->orden);
  if (!c) return t;
  ws->Olvidar(c->sql);
  // When the cache is full it is emptied whole instead of evicting entries one by one. Callers
  // hold a shared_ptr, so a translation in use outlives its removal.
  if (traducciones.size() >= kMaxTraducciones) traducciones.clear();
  traducciones.insert(jet, t);
  return t;
}

void BaseImpl::Ejecutar(const QString& jet, const Parametros& p) {
  Comprobar();
  // Keeps the translation alive for the whole call, since orden is a reference into it and the
  // cache may drop its own copy meanwhile.
  const std::shared_ptr<Traduccion> traduccion = Traducida(jet);
  const sql::Orden& orden = traduccion->orden;
  if (const auto* c = std::get_if<sql::Consulta>(&orden)) {
    // A selection is refused before the write check, so on a read-only database it still gets the
    // error that says what is wrong with the statement.
    if (c->seleccion) throw ErrorJet(err::ConsultaDeSeleccion);
    ComprobarEscritura();
    EjecutarConsulta(*c, p);
    return;
  }
  ComprobarEscritura();
  // Definitions report zero affected rows; only SeleccionInto sets the count again, to the rows it
  // copied.
  afectados = 0;
  std::visit(
      [&](const auto& o) {
        using T = std::decay_t<decltype(o)>;
        if constexpr (std::is_same_v<T, sql::SeleccionInto>) {
          SeleccionInto(o, p);
        } else if constexpr (std::is_same_v<T, sql::CrearTabla>) {
          CrearTabla(o);
        } else if constexpr (std::is_same_v<T, sql::AnadirColumna>) {
          AnadirColumna(o);
        } else if constexpr (std::is_same_v<T, sql::QuitarColumna>) {
          QuitarColumna(o);
        } else if constexpr (std::is_same_v<T, sql::CrearIndice>) {
          CrearIndice(o.indice);
        } else if constexpr (std::is_same_v<T, sql::QuitarIndice>) {
          QuitarIndice(o.tabla, o.nombre);
        } else if constexpr (std::is_same_v<T, sql::QuitarTabla>) {
          QuitarTabla(o.tabla);
        }
      },
      orden);
}

void BaseImpl::EjecutarConsulta(const sql::Consulta& c, const Parametros& p) {
  Sentencia s(*ws, c.sql);
  // The number of values must match exactly. With three parameters in the statement and one value
  // given, the error carries "2", the number missing; a surplus is an invalid argument instead.
  const int esperados = sqlite3_bind_parameter_count(s.st());
  if (esperados > int(p.size())) throw ErrorJet(err::PocosParametros, QString::number(esperados - int(p.size())));
  if (esperados < int(p.size())) throw ErrorJet(err::ArgumentoNoValido);
  s.EnlazarTodos(p);
  s.Ejecutar(true);
  // SQLite counts here only the rows changed directly by the statement, so the updates made by the
  // counter and rounding triggers do not inflate the figure.
  afectados = sqlite3_changes(ws->db);
}

// Makes a table from a query in two steps: the columns are worked out from the prepared selection,
// and then the same selection is run as the source of an INSERT. That is why the parameters are
// bound twice.
void BaseImpl::SeleccionInto(const sql::SeleccionInto& s, const Parametros& p) {
  if (Tabla(s.tabla)) throw ErrorJet(err::TablaYaExiste, s.tabla);
  sql::CrearTabla c;
  c.tabla = s.tabla;
  {
    Sentencia st(*ws, s.seleccion.sql, false);
    st.EnlazarTodos(p);
    std::vector<int> sinTipo;
    for (int i = 0; i < st.Columnas(); ++i) {
      sql::DefCampo f;
      f.nombre = QString::fromUtf8(sqlite3_column_name(st.st(), i));
      f.permiteVacio = true;  // a made table takes types and sizes only
      // SQLite gives a declared type only for a result column that comes straight from a table
      // column. Expressions give null and go to sinTipo, as do declarations that LeerTipo cannot
      // read.
      const char* declarado = sqlite3_column_decltype(st.st(), i);
      const auto t = declarado ? sql::LeerTipo(QString::fromUtf8(declarado)) : std::nullopt;
      if (t) {
        f.tipo = t->tipo;
        f.tamano = t->tamano;
      } else {
        sinTipo.push_back(i);
      }
      for (const sql::DefCampo& otro : c.campos)
        if (MismoNombre(otro.nombre, f.nombre)) throw ErrorJet(err::CampoDefinidoDosVeces);
      c.campos.push_back(f);
    }
    // Expressions take the kind of the values they give.
    std::vector<int> clase(c.campos.size(), SQLITE_NULL);
    // Length of the longest text seen in each untyped column, which decides between dbText and
    // dbMemo.
    std::vector<int> largo(c.campos.size(), 0);
    if (!sinTipo.empty()) {
      // Runs the query through once just to look at the values, and only if some column has no
      // declared type. It reads all the rows because a later one may widen the choice.
      while (st.Paso())
        for (int i : sinTipo) {
          const int k = sqlite3_column_type(st.st(), i);
          if (k == SQLITE_NULL) continue;
          // The first value that is not null fixes the kind, and the one later change allowed is
          // from integer to floating point. Values 1, null, 2.5 thus give dbDouble, while 1
          // followed by a text stays integer.
          if (clase[i] == SQLITE_NULL || (clase[i] == SQLITE_INTEGER && k == SQLITE_FLOAT)) clase[i] = k;
          if (k == SQLITE_TEXT) largo[i] = std::max<int>(largo[i], int(st.Texto(i).size()));
        }
    }
    for (int i : sinTipo) {
      sql::DefCampo& f = c.campos[i];
      switch (clase[i]) {
        case SQLITE_INTEGER: f.tipo = dbLong; break;
        case SQLITE_FLOAT: f.tipo = dbDouble; break;
        case SQLITE_BLOB: f.tipo = dbLongBinary; break;
        default:
          // Also reached when all the values were null or there were no rows: the length is then 0
          // and the column becomes a text of 255. A longest text of 255 still fits dbText; 256
          // makes it dbMemo.
          f.tipo = largo[i] > 255 ? dbMemo : dbText;
          f.tamano = 255;
      }
    }
  }
  // Covers both the creation and the copy. CrearTabla confirms its own inner savepoint, but a
  // failing INSERT still undoes the table through this outer one.
  Punto punto(*ws);
  CrearTabla(c);
  Sentencia ins(*ws, "INSERT INTO " + Calificar(Esquema(), s.tabla) + ' ' + s.seleccion.sql, false);
  ins.EnlazarTodos(p);
  ins.Ejecutar(true);
  afectados = sqlite3_changes(ws->db);
  punto.Confirmar();
}

// Creates the table and what hangs from it under one savepoint, so a failure in a counter, trigger
// or index leaves no half-made table. The table must come first because the later steps look its
// definition up or refer to it. Repeated column names are compared by the collation.
void BaseImpl::CrearTabla(const sql::CrearTabla& c) {
  if (Tabla(c.tabla)) throw ErrorJet(err::TablaYaExiste, c.tabla);
  for (size_t i = 0; i < c.campos.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (MismoNombre(c.campos[i].nombre, c.campos[j].nombre)) throw ErrorJet(err::CampoDefinidoDosVeces);
  QStringList columnas;
  for (const sql::DefCampo& f : c.campos) columnas << SqlColumna(f);
  Punto punto(*ws);
  ws->Sql("CREATE TABLE " + Calificar(Esquema(), c.tabla) + " (" + columnas.join(QStringLiteral(", ")) + ')');
  for (const sql::DefCampo& f : c.campos)
    if (f.contador) CrearContador(c.tabla, f.nombre);
  RehacerRedondeo(c.tabla);
  for (const sql::DefIndice& ix : c.indices) CrearIndice(ix);
  punto.Confirmar();
}

// Sets up an autonumber column: a row in kTablaContadores with the last number given, and two
// insert triggers that keep it. The column must already exist, since its present maximum is the
// starting value.
void BaseImpl::CrearContador(const QString& tabla, const QString& campo) {
  const QString alias = Esquema();
  const QString contadores = Calificar(alias, QLatin1StringView(kTablaContadores));
  ws->Sql("CREATE TABLE IF NOT EXISTS " + contadores +
          " (Tabla TEXT COLLATE JET, Campo TEXT COLLATE JET, Valor INTEGER NOT NULL, PRIMARY KEY (Tabla, Campo))");
  {
    // The count starts at the column's maximum, or at 0 if the table has no rows, so the first
    // number given is 1. OR REPLACE overwrites a count left under the same table and column.
    Sentencia s(*ws, "INSERT OR REPLACE INTO " + contadores + " VALUES (?1, ?2, (SELECT coalesce(max(" + Entrecomillar(campo) +
                         "), 0) FROM " + Calificar(alias, tabla) + "))",
                false);
    s.Enlazar(1, tabla);
    s.Enlazar(2, campo);
    s.Ejecutar();
  }
  // These names go without the schema's alias because SQLite does not allow qualified table names
  // in the statements of a trigger body; they resolve within the trigger's own schema. The values
  // in donde are literals because a trigger cannot hold bound parameters.
  const QString t = Entrecomillar(tabla), n = Entrecomillar(campo);
  const QString cuenta = Entrecomillar(QLatin1StringView(kTablaContadores));
  const QString donde = " WHERE Tabla = " + sql::Literal(tabla) + " AND Campo = " + sql::Literal(campo);
  // A row inserted without a value takes the next number; one with a value moves the count
  // on, so the numbers never repeat.
  ws->Sql("CREATE TRIGGER " + Calificar(alias, tabla + '.' + campo + ".nuevo") + " AFTER INSERT ON " + t + " WHEN NEW." + n +
          " IS NULL BEGIN UPDATE " + cuenta + " SET Valor = Valor + 1" + donde + "; UPDATE " + t + " SET " + n +
          " = (SELECT Valor FROM " + cuenta + donde + ") WHERE rowid = NEW.rowid; END");
  // The comparison keeps the count from going back. With the count at 7, inserting 20 raises it to
  // 20 and inserting 3 leaves it there, so the next row without a value gets 21.
  ws->Sql("CREATE TRIGGER " + Calificar(alias, tabla + '.' + campo + ".semilla") + " AFTER INSERT ON " + t + " WHEN NEW." + n +
          " IS NOT NULL BEGIN UPDATE " + cuenta + " SET Valor = NEW." + n + donde + " AND Valor < NEW." + n + "; END");
}

// Amounts computed in SQL ("Importe + 0.2") leave binary residues that the engine's exact
// currency never had; the table rounds them to ten-thousandths as the rows are written, so
// that comparisons with literals find them.
void BaseImpl::RehacerRedondeo(const QString& tabla, const QString& sin) {
  const QString alias = Esquema();
  // Both triggers are dropped before the definition is looked at, so a table left without currency
  // columns ends up with none. The new ones are then built from the columns found now.
  ws->Sql("DROP TRIGGER IF EXISTS " + Calificar(alias, tabla + ".moneda.alta"));
  ws->Sql("DROP TRIGGER IF EXISTS " + Calificar(alias, tabla + ".moneda.cambio"));
  auto d = ws->Definicion(alias, tabla);
  if (!d) return;
  QStringList cuando, poner;
  for (const Field& f : d->campos) {
    // The parameter sin names a column to leave out though it is still in the table: QuitarColumna
    // passes the one that it is about to drop.
    if (f.Type() != dbCurrency || MismoNombre(f.Name(), sin)) continue;
    const QString n = Entrecomillar(f.Name());
    // The condition spares rows that are already exact, and a null amount does not meet it either,
    // since the comparison gives null. A stored 0.30000000000000004 differs from its rounding, so
    // the row is updated to 0.3.
    cuando << "NEW." + n + " <> round(NEW." + n + ", 4)";
    poner << n + " = round(" + n + ", 4)";
  }
  if (cuando.isEmpty()) return;
  // Skipped while a record set writes a row: its amounts are exact already, and the check of
  // every currency column was most of the cost of such a write.
  const QString cuerpo = " ON " + Entrecomillar(d->nombre) + " WHEN VexRedondear() AND (" +
                         cuando.join(QStringLiteral(" OR ")) + ") BEGIN UPDATE " + Entrecomillar(d->nombre) + " SET " +
                         poner.join(QStringLiteral(", ")) + " WHERE rowid = NEW.rowid; END";
  ws->Sql("CREATE TRIGGER " + Calificar(alias, tabla + ".moneda.alta") + " AFTER INSERT" + cuerpo);
  ws->Sql("CREATE TRIGGER " + Calificar(alias, tabla + ".moneda.cambio") + " AFTER UPDATE" + cuerpo);
}

void BaseImpl::AnadirColumna(const sql::AnadirColumna& a) {
  auto d = ws->Definicion(Esquema(), a.tabla);
  // A linked table is known by name but its design belongs to the other file, so it gets a
  // different error from a name that does not exist.
  if (!d) throw ErrorJet(BuscarVinculo(a.tabla) ? err::OperacionNoValida : err::TablaNoEncontrada, a.tabla);
  for (const Field& f : d->campos)
    if (MismoNombre(f.Name(), a.campo.nombre)) throw ErrorJet(err::CampoDefinidoDosVeces);
  Punto punto(*ws);
  ws->Sql("ALTER TABLE " + Calificar(Esquema(), d->nombre) + " ADD COLUMN " + SqlColumna(a.campo));
  if (a.campo.contador) {
    // The rows already there are numbered in their order.
    ws->Sql("UPDATE " + Calificar(Esquema(), d->nombre) + " SET " + Entrecomillar(a.campo.nombre) + " = rowid");
    // Has to come after the existing rows are numbered, because CrearContador takes the highest
    // number present as its starting point.
    CrearContador(d->nombre, a.campo.nombre);
  }
  if (a.campo.tipo == dbCurrency) RehacerRedondeo(d->nombre);
  punto.Confirmar();
}

// Drops a column once nothing refers to it. SQLite refuses to drop one that an index or trigger
// uses: an index is an error for the caller to resolve, while the counter and rounding triggers
// are removed or rebuilt here first.
void BaseImpl::QuitarColumna(const sql::QuitarColumna& q) {
  auto d = ws->Definicion(Esquema(), q.tabla);
  if (!d) throw ErrorJet(BuscarVinculo(q.tabla) ? err::OperacionNoValida : err::TablaNoEncontrada, q.tabla);
  int k = -1;
  for (size_t i = 0; i < d->campos.size(); ++i)
    if (MismoNombre(d->campos[i].Name(), q.columna)) k = int(i);
  if (k < 0) throw ErrorJet(err::CampoNoEncontrado, q.columna);
  const QString nombre = d->campos[k].Name();
  for (const Index& ix : d->indices)
    for (const auto& [campo, desc] : ix.FieldList())
      if (MismoNombre(campo, nombre)) throw ErrorJet(err::CampoIndexado);
  Punto punto(*ws);
  if (d->contador[k]) {
    ws->Sql("DROP TRIGGER IF EXISTS " + Calificar(Esquema(), d->nombre + '.' + nombre + ".nuevo"));
    ws->Sql("DROP TRIGGER IF EXISTS " + Calificar(Esquema(), d->nombre + '.' + nombre + ".semilla"));
    Sentencia s(*ws, "DELETE FROM " + Calificar(Esquema(), QLatin1StringView(kTablaContadores)) + " WHERE Tabla = ?1 AND Campo = ?2", false);
    s.Enlazar(1, d->nombre);
    s.Enlazar(2, nombre);
    s.Ejecutar();
  }
  const bool moneda = d->campos[k].Type() == dbCurrency;
  // Rebuilds the rounding triggers without this column while it still exists; done after the DROP
  // COLUMN it would be too late, as the old triggers mention it.
  if (moneda) RehacerRedondeo(d->nombre, nombre);
  ws->Sql("ALTER TABLE " + Calificar(Esquema(), d->nombre) + " DROP COLUMN " + Entrecomillar(nombre));
  punto.Confirmar();
}

// Checks the index against the current definition and creates it. The table must exist already,
// which is why CrearTabla calls this after its CREATE TABLE.
void BaseImpl::CrearIndice(const sql::DefIndice& ix) {
  auto d = ws->Definicion(Esquema(), ix.tabla);
  if (!d) throw ErrorJet(BuscarVinculo(ix.tabla) ? err::OperacionNoValida : err::TablaNoEncontrada, ix.tabla);
  for (const Index& otro : d->indices) {
    if (MismoNombre(otro.Name(), ix.nombre)) throw ErrorJet(err::IndiceYaExiste);
    if (ix.primario && otro.Primary()) throw ErrorJet(err::ClavePrincipalYaExiste);
  }
  QStringList columnas, nulos;
  for (const auto& [campo, desc] : ix.campos) {
    const auto f = std::find_if(d->campos.begin(), d->campos.end(), [&campo = campo](const Field& x) { return MismoNombre(x.Name(), campo); });
    if (f == d->campos.end()) throw ErrorJet(err::CampoNoEncontrado, campo);
    columnas << Entrecomillar(f->Name()) + (desc ? QStringLiteral(" DESC") : QString());
    nulos << Entrecomillar(f->Name()) + QStringLiteral(" IS NULL");
  }
  // A unique index in SQLite accepts any number of nulls, so creating it would not reveal them.
  // The rows are searched first for a null in any of the indexed columns.
  if (ix.primario || ix.requerido) {
    Sentencia s(*ws, "SELECT 1 FROM " + Calificar(Esquema(), d->nombre) + " WHERE " + nulos.join(QStringLiteral(" OR ")) + " LIMIT 1", false);
    if (s.Paso()) throw ErrorJet(err::IndiceConNulo);
  }
  // In SQLite the schema qualifies the index name, and the table after ON must go without it. A
  // primary key is also made as a unique index.
  ws->Sql(QStringLiteral("CREATE %1INDEX ").arg(ix.unico || ix.primario ? QStringLiteral("UNIQUE ") : QString()) +
          Calificar(Esquema(), NombreIndiceSqlite(d->nombre, ix)) + " ON " + Entrecomillar(d->nombre) + " (" +
          columnas.join(QStringLiteral(", ")) + ')');
}

void BaseImpl::QuitarIndice(const QString& tabla, const QString& nombre) {
  auto d = ws->Definicion(Esquema(), tabla);
  if (!d) throw ErrorJet(err::TablaNoEncontrada, tabla);
  for (const Index& ix : d->indices)
    if (MismoNombre(ix.Name(), nombre)) {
      // Uses the name under which SQLite knows the index, which CrearIndice derives from the table
      // and the index together. SQLite index names share one space across the schema.
      ws->Sql("DROP INDEX " + Calificar(Esquema(), ix.nombreSqlite_));
      return;
    }
  throw ErrorJet(err::ElementoNoEncontrado);
}

void BaseImpl::QuitarTabla(const QString& tabla) {
  // An own table takes precedence, as in Tabla. If the name is a link, only its row in
  // kTablaVinculos and its entry in memory go; the source table in the other file is not touched.
  if (!ws->Definicion(Esquema(), tabla)) {
    for (auto it = vinculos.begin(); it != vinculos.end(); ++it)
      if (MismoNombre(it->nombre, tabla)) {
        Sentencia s(*ws, "DELETE FROM " + Calificar(Esquema(), QLatin1StringView(kTablaVinculos)) + " WHERE Nombre = ?1", false);
        s.Enlazar(1, it->nombre);
        s.Ejecutar();
        // Within a transaction the attachment has to outlive the link, so it moves to pendientes
        // before the entry is erased, for the same reason as in Cerrar.
        if (ws->nivel > 0) ws->pendientes.push_back(std::move(it->uso));
        vinculos.erase(it);
        traducciones.clear();
        return;
      }
    throw ErrorJet(3376, tabla);
  }
  auto d = ws->Definicion(Esquema(), tabla);
  Punto punto(*ws);
  ws->Sql("DROP TABLE " + Calificar(Esquema(), d->nombre));
  // DROP TABLE takes the table's indexes and triggers with it, but the counts are ordinary rows in
  // another table and have to be deleted here.
  if (ws->Definicion(Esquema(), QLatin1StringView(kTablaContadores))) {
    Sentencia s(*ws, "DELETE FROM " + Calificar(Esquema(), QLatin1StringView(kTablaContadores)) + " WHERE Tabla = ?1", false);
    s.Enlazar(1, d->nombre);
    s.Ejecutar();
  }
  punto.Confirmar();
}

// Links a table of another file. The file is opened and the source table found before anything is
// written, so a bad path, password or table name leaves no record behind. An empty source name
// means the same name as the link.
void BaseImpl::CrearVinculo(const TableDef& td) {
  if (ws->Definicion(Esquema(), td.Name()) || BuscarVinculo(td.Name())) throw ErrorJet(err::ObjetoYaExiste, td.Name());
  Vinculo v;
  v.nombre = td.Name();
  v.conexion = td.Connect();
  v.origen = td.SourceTableName().isEmpty() ? td.Name() : td.SourceTableName();
  v.ruta = RutaDeConexion(td.Connect());
  if (v.ruta.isEmpty()) throw ErrorJet(err::ArgumentoNoValido);
  const QString propia = ContrasenaDe(v.conexion);
  v.uso = AbrirFichero(*ws, v.ruta, false, false, propia.isEmpty() ? contrasena : propia).uso;
  auto d = ws->Definicion(v.uso.adjunto->alias, v.origen);
  if (!d) throw ErrorJet(err::TablaNoEncontrada, v.origen);
  // Stores the spelling of the source table's own definition, whatever the caller typed.
  v.origen = d->nombre;
  const QString tabla = Calificar(Esquema(), QLatin1StringView(kTablaVinculos));
  ws->Sql("CREATE TABLE IF NOT EXISTS " + tabla + " (Nombre TEXT COLLATE JET PRIMARY KEY, Conexion TEXT, Origen TEXT)");
  Sentencia s(*ws, "INSERT INTO " + tabla + " VALUES (?1, ?2, ?3)", false);
  s.Enlazar(1, v.nombre);
  s.Enlazar(2, v.conexion);
  s.Enlazar(3, v.origen);
  s.Ejecutar();
  vinculos.push_back(std::move(v));
  // A name that did not resolve before may do so now through the new link, so the translations are
  // made afresh.
  traducciones.clear();
}

// Adds or removes a named CHECK on one column, for Required and AllowZeroLength. SQLite has no
// ALTER TABLE that does this for a column already there, so the stored CREATE TABLE text is edited
// and written back. numero does double duty: it forms part of the constraint's name and is the
// error raised if existing rows break the rule.
void BaseImpl::CambiarMarca(const QString& tabla, const QString& campo, int numero, bool poner) {
  ComprobarEscritura();
  auto d = ws->Definicion(Esquema(), tabla);
  if (!d) throw ErrorJet(err::TablaNoEncontrada, tabla);
  const auto f = std::find_if(d->campos.begin(), d->campos.end(), [&](const Field& x) { return MismoNombre(x.Name(), campo); });
  if (f == d->campos.end()) throw ErrorJet(err::ElementoNoEncontrado);
  const QString n = Entrecomillar(f->Name());
  const QString marca = "CONSTRAINT " + Entrecomillar(QStringLiteral("jet%1:").arg(numero) + f->Name());
  // A null passes the zero-length rule, because null <> '' gives null and a CHECK fails only on
  // false. Refusing nulls is the other rule's work.
  const QString condicion = numero == err::LongitudCero ? n + " <> ''" : n + " IS NOT NULL";
  QString sqlTabla = d->sql;
  const int donde = sqlTabla.indexOf(marca);
  // Nothing to do when the mark is already as wanted: present and to be put, or absent and to be
  // removed.
  if ((donde >= 0) == poner) return;
  if (poner) {
    // Writing the definition directly does not make SQLite test the stored rows, so those that
    // break the new rule are looked for first.
    Sentencia s(*ws, "SELECT 1 FROM " + Calificar(Esquema(), d->nombre) + " WHERE NOT (" + condicion + ") LIMIT 1", false);
    if (s.Paso()) throw ErrorJet(numero, f->Name());
    bool hecho = false;
    for (const auto& [ini, fin] : Definiciones(sqlTabla)) {
      if (!MismoNombre(PrimerNombre(QStringView(sqlTabla).mid(ini, fin - ini)), f->Name())) continue;
      // Goes in at the end of the column's own definition, before white space that precedes the
      // comma or closing parenthesis.
      int final = fin;
      while (final > ini && sqlTabla[final - 1].isSpace()) --final;
      sqlTabla.insert(final, ' ' + marca + " CHECK(" + condicion + ')');
      hecho = true;
      break;
    }
    if (!hecho) throw ErrorJet(err::OperacionNoValida);
  } else {
    int i = donde + int(marca.size());
    while (i < sqlTabla.size() && sqlTabla[i].isSpace()) ++i;
    if (!QStringView(sqlTabla).mid(i).startsWith(QLatin1StringView("CHECK"), Qt::CaseInsensitive)) throw ErrorJet(err::OperacionNoValida);
    i = sqlTabla.indexOf('(', i);
    int nivel = 0;
    QChar cita;
    // Finds the parenthesis that closes the CHECK by counting depth and skipping quoted text,
    // since a field's name may itself contain parentheses. On leaving, i is at that closing
    // parenthesis.
    for (; i < sqlTabla.size(); ++i) {
      const QChar c = sqlTabla[i];
      if (!cita.isNull()) {
        if (c == cita) cita = QChar();
      } else if (c == '"' || c == '\'') {
        cita = c;
      } else if (c == '(') {
        ++nivel;
      } else if (c == ')' && --nivel == 0) {
        break;
      }
    }
    // The blanks before the constraint go with it, so putting a mark and then removing it gives
    // back the earlier text instead of adding a space each time.
    int inicio = donde;
    while (inicio > 0 && sqlTabla[inicio - 1].isSpace()) --inicio;
    sqlTabla.remove(inicio, i + 1 - inicio);
  }
  // A change of CHECK constraints alone leaves the stored rows as they are: the definition is
  // rewritten in place and the schema's version moved on so that every connection reads it anew.
  Punto punto(*ws);
  int version;
  {
    Sentencia s(*ws, QStringLiteral("PRAGMA %1.schema_version").arg(Entrecomillar(Esquema())), false);
    s.Paso();
    version = int(s.Entero(0));
  }
  ws->Sql(QStringLiteral("PRAGMA writable_schema = ON"));
  try {
    Sentencia s(*ws, "UPDATE " + Entrecomillar(Esquema()) + ".sqlite_schema SET sql = ?1 WHERE type = 'table' AND name = ?2", false);
    s.Enlazar(1, sqlTabla);
    s.Enlazar(2, d->nombre);
    s.Ejecutar();
    ws->Sql(QStringLiteral("PRAGMA %1.schema_version = %2").arg(Entrecomillar(Esquema())).arg(version + 1));
  } catch (...) {
    // RESET must run on this path too, or the connection would go on accepting direct writes to
    // the schema table. It is executed without a check so that the original exception is the one
    // that gets out.
    sqlite3_exec(ws->db, "PRAGMA writable_schema = RESET", nullptr, nullptr, nullptr);
    throw;
  }
  // Besides turning schema writing off, RESET makes this connection reload the schema, so the
  // edited constraints take effect here as well.
  ws->Sql(QStringLiteral("PRAGMA writable_schema = RESET"));
  punto.Confirmar();
}

// Builds the caller's copy of a definition. With no attributes the table is the database's own,
// and its fields and collections get a weak reference to the database, through which later changes
// reach the file. Linked tables get none, so edits to their copy stay in memory. The weak
// reference also means that holding a TableDef does not keep the database open.
TableDef BaseImpl::DefinicionPublica(const QString& nombre, const DefTabla& d, long atributos) {
  TableDef td(nombre);
  td.atributos_ = atributos;
  const bool propia = atributos == 0;
  td.campos_.campos_ = d.campos;
  td.campos_.nombres_ = d.posiciones;
  td.indices_.indices_ = d.indices;
  if (propia) {
    for (Field& f : td.campos_.campos_) {
      f.base_ = weak_from_this();
      f.tabla_ = d.nombre;
    }
    td.campos_.base_ = td.indices_.base_ = weak_from_this();
    td.campos_.tabla_ = td.indices_.tabla_ = d.nombre;
  }
  return td;
}

jet::TableDefs BaseImpl::Tablas() {
  Comprobar();
  jet::TableDefs r;
  r.base_ = weak_from_this();
  // Gathers the names first and looks the definitions up after the statement is gone, so no other
  // query runs while the schema table is being read.
  QStringList nombres;
  {
    Sentencia s(*ws, QStringLiteral("SELECT name FROM %1.sqlite_schema WHERE type = 'table'").arg(Entrecomillar(Esquema())), false);
    while (s.Paso()) nombres << s.Texto(0);
  }
  for (const QString& n : nombres) {
    if (EsTablaDelSistema(n)) continue;
    if (auto d = ws->Definicion(Esquema(), n)) r.tablas_.push_back(DefinicionPublica(d->nombre, *d, 0));
  }
  for (const Vinculo& v : vinculos) {
    TableDef td(v.nombre);
    // A link that did not open, or whose source table has gone, is still listed with its name and
    // connection but without fields, so it can be seen and deleted.
    if (!v.fallo)
      if (auto d = ws->Definicion(v.uso.adjunto->alias, v.origen)) td = DefinicionPublica(v.nombre, *d, dbAttachedTable);
    td.nombre_ = v.nombre;
    td.atributos_ = dbAttachedTable;
    td.conexion_ = v.conexion;
    td.origen_ = v.origen;
    r.tablas_.push_back(td);
  }
  std::sort(r.tablas_.begin(), r.tablas_.end(), [](const TableDef& a, const TableDef& b) { return CompararJet(a.Name(), b.Name()) < 0; });
  return r;
}

}  // namespace detail

// ---- Definitions ----

namespace {
sql::DefCampo DefDe(const Field& f) {
  sql::DefCampo c;
  c.nombre = f.Name();
  c.tipo = f.Type();
  // Only text and binary fields carry a size, and an unset one becomes 255; the other types get 0.
  c.tamano = (f.Type() == dbText || f.Type() == dbBinary) ? (f.Size() > 0 ? f.Size() : 255) : 0;
  c.contador = f.Type() == dbLong && (f.Attributes() & dbAutoIncrField);
  c.requerido = f.Required();
  c.permiteVacio = f.AllowZeroLength();
  return c;
}

// A primary key is turned into an index that is also unique and required, even if the caller did
// not set those two.
sql::DefIndice DefDe(const Index& ix, const QString& tabla) {
  sql::DefIndice d;
  d.nombre = ix.Name();
  d.tabla = tabla;
  d.campos = ix.FieldList();
  d.primario = ix.Primary();
  d.unico = ix.Unique() || ix.Primary();
  d.requerido = ix.Required() || ix.Primary();
  d.ignorarNulos = ix.IgnoreNulls();
  return d;
}

// Names are nearly always asked for as they are spelt, so an exact pass (a length check and a
// memcmp per name) finds them before the collation's scan, which is what made field lookups by
// name the heaviest item of a calculation run.
template <typename T>
int PosicionCotejada(const std::vector<T>& v, const QString& nombre) {
  for (size_t i = 0; i < v.size(); ++i)
    if (CompararJet(v[i].Name(), nombre) == 0) return int(i);
  return -1;
}

template <typename T>
int Posicion(const std::vector<T>& v, const QString& nombre) {
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].Name() == nombre) return int(i);
  return PosicionCotejada(v, nombre);
}

[[noreturn]] void NoEncontrado() { throw ErrorJet(err::ElementoNoEncontrado); }
}  // namespace

// The type alone decides whether the field is variable or fixed; a size given for a fixed type is
// kept but Size() does not use it.
Field::Field(const QString& name, int type, int size) : nombre_(name), tipo_(type), tamano_(size) {
  const bool variable = type == dbText || type == dbMemo || type == dbBinary || type == dbLongBinary;
  atributos_ = variable ? dbVariableField : dbFixedField;
}

int Field::Size() const {
  switch (tipo_) {
    case dbBoolean: case dbByte: return 1;
    case dbInteger: return 2;
    case dbLong: case dbSingle: return 4;
    case dbCurrency: case dbDouble: case dbDate: return 8;
    case dbText: case dbBinary: return tamano_;
    default: return 0;
  }
}

// Forbidding the empty text is what puts the mark, hence the negation. The file is changed first,
// and if existing rows prevent it the exception leaves the field as it was. A field not attached
// to a table only changes its own flag.
void Field::SetAllowZeroLength(bool allow) {
  if (auto b = base_.lock(); b && !tabla_.isEmpty() && (tipo_ == dbText || tipo_ == dbMemo))
    b->CambiarMarca(tabla_, nombre_, err::LongitudCero, !allow);
  vacio_ = allow;
}

void Field::SetRequired(bool required) {
  if (auto b = base_.lock(); b && !tabla_.isEmpty()) b->CambiarMarca(tabla_, nombre_, err::CampoRequerido, required);
  requerido_ = required;
}

const Field& Fields::operator[](int i) const {
  if (i < 0 || i >= Count()) NoEncontrado();
  return campos_[i];
}
Field& Fields::operator[](int i) {
  if (i < 0 || i >= Count()) NoEncontrado();
  return campos_[i];
}
// Without an index, as in a collection being built or just changed, it scans the list. With one,
// it tries the exact spelling and then the collation; -1 means that neither found the name.
int Fields::IndexOf(const QString& name) const {
  if (!nombres_) return Posicion(campos_, name);
  if (const int k = nombres_->Exacto(campos_, name); k >= 0) return k;
  return nombres_->Cotejado(campos_, name);
}

namespace {

// The arithmetic wraps at 32 bits, which is well defined for unsigned values. Different names can
// share a hash, so the tables always confirm a match with a real comparison.
std::uint32_t HashExacto(QStringView s) {
  std::uint32_t h = 2166136261u;
  for (const QChar c : s) h = (h ^ c.unicode()) * 16777619u;
  return h;
}

// The first slot of the name's hash, then the next ones: what igual(posicion) accepts, or -1 at
// the first free one.
template <typename Igual>
int Buscar(const std::vector<Fields::Nombres::Ranura>& ranuras, std::uint32_t hash, const Igual& igual) {
  // The mask works as a modulus because the size is a power of two: with 8 slots, hash 13 starts
  // at slot 5 and goes on to 6, 7 and 0. The loop ends only at a match or a free slot, so the
  // table must never be full.
  const std::size_t mascara = ranuras.size() - 1;
  for (std::size_t i = hash & mascara;; i = (i + 1) & mascara) {
    const Fields::Nombres::Ranura& r = ranuras[i];
    if (r.posicion < 0) return -1;
    if (r.hash == hash && igual(r.posicion)) return r.posicion;
  }
}

// Places the position unless an earlier one of an equal name holds a slot already.
template <typename Igual>
void Poner(std::vector<Fields::Nombres::Ranura>& ranuras, std::uint32_t hash, int posicion, const Igual& igual) {
  const std::size_t mascara = ranuras.size() - 1;
  for (std::size_t i = hash & mascara;; i = (i + 1) & mascara) {
    Fields::Nombres::Ranura& r = ranuras[i];
    if (r.posicion < 0) {
      r = {hash, posicion};
      return;
    }
    if (r.hash == hash && igual(r.posicion)) return;
  }
}

}  // namespace

int Fields::Nombres::Exacto(const std::vector<Field>& campos, QStringView nombre) const {
  return Buscar(exactos, HashExacto(nombre), [&](int k) { return campos[std::size_t(k)].Name() == nombre; });
}

// Relies on HashJet giving the same hash to names that CompararJet holds equal; otherwise the
// search would start at another slot and miss the field.
int Fields::Nombres::Cotejado(const std::vector<Field>& campos, QStringView nombre) const {
  return Buscar(cotejados, HashJet(nombre), [&](int k) { return CompararJet(campos[std::size_t(k)].Name(), nombre) == 0; });
}

std::shared_ptr<const Fields::Nombres> Fields::Indexar(const std::vector<Field>& campos) {
  auto h = std::make_shared<Nombres>();
  // Powers of two from 8 up, at least twice the number of fields: 4 fields take 8 slots, 5 take
  // 16. At least half the slots thus stay free, which Buscar and Poner need in order to stop.
  std::size_t capacidad = 8;
  while (capacidad < 2 * campos.size()) capacidad *= 2;
  h->exactos.resize(capacidad);
  h->cotejados.resize(capacidad);
  for (std::size_t i = 0; i < campos.size(); ++i) {
    const QString& nombre = campos[i].Name();
    Poner(h->exactos, HashExacto(nombre), int(i), [&](int k) { return campos[std::size_t(k)].Name() == nombre; });
    Poner(h->cotejados, HashJet(nombre), int(i), [&](int k) { return CompararJet(campos[std::size_t(k)].Name(), nombre) == 0; });
  }
  return h;
}
// An unknown name gives position -1, which the version by number rejects with the
// element-not-found error.
const Field& Fields::operator[](const QString& name) const { return (*this)[IndexOf(name)]; }
Field& Fields::operator[](const QString& name) { return (*this)[IndexOf(name)]; }

// On a live table the column is created in the file and then read back, so the copy kept here has
// the stored definition and can itself change the file. On a loose definition the field is just
// added, with the next ordinal. Either way the name index is discarded, as it does not know the
// new field.
void Fields::Append(const Field& field) {
  if (auto b = base_.lock()) {
    b->ComprobarEscritura();
    b->AnadirColumna({tabla_, DefDe(field)});
    auto d = b->ws->Definicion(b->Esquema(), tabla_);
    Field nuevo = d->campos[Posicion(d->campos, field.Name())];
    nuevo.base_ = b;
    nuevo.tabla_ = d->nombre;
    campos_.push_back(nuevo);
    nombres_.reset();
    return;
  }
  if (IndexOf(field.Name()) >= 0) throw ErrorJet(err::CampoDefinidoDosVeces);
  Field f = field;
  f.ordinal_ = Count();
  campos_.push_back(f);
  nombres_.reset();
}

void Fields::Delete(const QString& name) {
  const int i = IndexOf(name);
  if (i < 0) NoEncontrado();
  if (auto b = base_.lock()) {
    b->ComprobarEscritura();
    b->QuitarColumna({tabla_, campos_[i].Name()});
  }
  // The file is changed first, so if QuitarColumna raises, the list still shows the column. The
  // positions after the removed field shift, which is why the name index goes too.
  campos_.erase(campos_.begin() + i);
  nombres_.reset();
}

QString Index::Fields() const {
  QStringList partes;
  // Gives the form "+Cliente;-Fecha": plus for ascending, minus for descending, in index order.
  for (const auto& [nombre, desc] : campos_) partes << QString(desc ? '-' : '+') + nombre;
  return partes.join(';');
}

const Index& Indexes::operator[](int i) const {
  if (i < 0 || i >= Count()) NoEncontrado();
  return indices_[i];
}
int Indexes::IndexOf(const QString& name) const { return Posicion(indices_, name); }
const Index& Indexes::operator[](const QString& name) const { return (*this)[IndexOf(name)]; }

void Indexes::Append(const Index& index) {
  if (index.FieldList().empty()) throw ErrorJet(3264);
  if (auto b = base_.lock()) {
    b->ComprobarEscritura();
    b->CrearIndice(DefDe(index, tabla_));
    auto d = b->ws->Definicion(b->Esquema(), tabla_);
    // The whole list is replaced by what the file now holds, so references to earlier elements are
    // no longer valid.
    indices_ = d->indices;
    return;
  }
  if (IndexOf(index.Name()) >= 0) throw ErrorJet(err::IndiceYaExiste);
  indices_.push_back(index);
}

void Indexes::Delete(const QString& name) {
  const int i = IndexOf(name);
  if (i < 0) NoEncontrado();
  if (auto b = base_.lock()) {
    b->ComprobarEscritura();
    b->QuitarIndice(tabla_, indices_[i].Name());
  }
  indices_.erase(indices_.begin() + i);
}

const TableDef& TableDefs::operator[](int i) const& {
  if (i < 0 || i >= Count()) NoEncontrado();
  return tablas_[i];
}
TableDef& TableDefs::operator[](int i) & {
  if (i < 0 || i >= Count()) NoEncontrado();
  return tablas_[i];
}
// For a temporary collection, as in db.TableDefs()[0], the element is moved out and returned by
// value, since a reference would dangle once the temporary is gone. Inside the body *this is an
// lvalue, so this calls the reference version and does not recurse.
TableDef TableDefs::operator[](int i) && { return std::move((*this)[i]); }
int TableDefs::IndexOf(const QString& name) const { return Posicion(tablas_, name); }
const TableDef& TableDefs::operator[](const QString& name) const& { return (*this)[IndexOf(name)]; }
TableDef& TableDefs::operator[](const QString& name) & { return (*this)[IndexOf(name)]; }
TableDef TableDefs::operator[](const QString& name) && { return std::move((*this)[IndexOf(name)]); }

// A definition with a connection string becomes a link, and one without becomes a new table, which
// needs at least one field. The collection is then read again from the database, so references
// into it taken earlier no longer hold.
void TableDefs::Append(const TableDef& table) {
  auto b = base_.lock();
  if (!b) throw ErrorJet(err::ObjetoNoValido);
  b->ComprobarEscritura();
  if (!table.Connect().isEmpty()) {
    b->CrearVinculo(table);
  } else {
    if (table.Fields().Count() == 0) throw ErrorJet(3264);
    sql::CrearTabla c;
    c.tabla = table.Name();
    for (const Field& f : table.Fields()) c.campos.push_back(DefDe(f));
    for (const Index& ix : table.Indexes()) c.indices.push_back(DefDe(ix, table.Name()));
    b->CrearTabla(c);
  }
  *this = b->Tablas();
}

void TableDefs::Delete(const QString& name) {
  auto b = base_.lock();
  if (!b) throw ErrorJet(err::ObjetoNoValido);
  b->ComprobarEscritura();
  if (IndexOf(name) < 0) NoEncontrado();
  b->QuitarTabla(name);
  *this = b->Tablas();
}

// ---- Database ----

detail::BaseImpl& Database::Impl() const {
  if (!impl_) throw ErrorJet(err::ObjetoNoValido);
  impl_->Comprobar();
  return *impl_;
}

bool Database::IsOpen() const { return impl_ && impl_->abierta; }
QString Database::Name() const { return Impl().ruta; }
bool Database::Updatable() const { return !Impl().soloLectura; }
// Closing twice, or closing an empty Database, does nothing; the other operations go through
// Impl(), which raises in both cases.
void Database::Close() {
  if (impl_) impl_->Cerrar();
}
void Database::Execute(const QString& sql, const Parametros& params) { Impl().Ejecutar(sql, params); }
long Database::RecordsAffected() const { return Impl().afectados; }
jet::TableDefs Database::TableDefs() const { return Impl().Tablas(); }

void Database::NewPassword(const QString& oldPassword, const QString& newPassword) {
  detail::BaseImpl& b = Impl();
  b.ComprobarEscritura();
  const QString alias = b.Esquema();
  const bool tenia = b.ws->Definicion(alias, QLatin1StringView(detail::kTablaClave)) != nullptr;
  if (tenia) detail::ComprobarClave(*b.ws, alias, oldPassword);
  else if (!oldPassword.isEmpty()) throw ErrorJet(err::ContrasenaNoValida);
  const QString tabla = Entrecomillar(alias) + '.' + Entrecomillar(QLatin1StringView(detail::kTablaClave));
  b.ws->Sql(QStringLiteral("SAVEPOINT vexclave"));
  try {
    if (tenia) b.ws->Sql("DROP TABLE " + tabla);
    // An empty new password leaves the file without the table, which is how a database without a
    // password is recognised.
    if (!newPassword.isEmpty()) {
      const detail::Verificador v = detail::CrearVerificador(newPassword);
      b.ws->Sql("CREATE TABLE " + tabla + " (Sal BLOB, Iteraciones INTEGER, Verificador BLOB)");
      Sentencia s(*b.ws, "INSERT INTO " + tabla + " VALUES (?1, ?2, ?3)", false);
      s.Enlazar(1, v.sal);
      s.Enlazar(2, v.iteraciones);
      s.Enlazar(3, v.clave);
      s.Ejecutar();
    }
    b.ws->Sql(QStringLiteral("RELEASE vexclave"));
  } catch (...) {
    b.ws->Deshecho();
    b.ws->Sql(QStringLiteral("ROLLBACK TO vexclave"));
    b.ws->Sql(QStringLiteral("RELEASE vexclave"));
    throw;
  }
  // Updated only after the change has been released. It matters later as the default password for
  // links that carry none.
  b.contrasena = newPassword;
}
Recordset Database::OpenRecordset(const QString& source, int type, int options, const Parametros& params) {
  return Impl().Abrir(source, type, options, params);
}

// ---- Workspace ----

Workspace::Workspace() : impl_(std::make_shared<WorkspaceImpl>()) {}

// Undoes a transaction still open before letting the pending attachments go. Open databases share
// impl_ and may outlive this object, so the depth is set to zero for them to release their files
// directly when they close.
Workspace::~Workspace() {
  if (impl_->nivel > 0) {
    sqlite3_exec(impl_->db, "ROLLBACK", nullptr, nullptr, nullptr);
    impl_->nivel = 0;
  }
  impl_->pendientes.clear();
}

Workspace& Workspace::Predeterminado() {
  static Workspace ws;
  return ws;
}

Database Workspace::OpenDatabase(const QString& path, bool exclusive, bool readOnly, const QString& connect) {
  auto b = std::make_shared<BaseImpl>();
  b->ws = impl_;
  b->ruta = path;
  b->contrasena = detail::ContrasenaDe(connect);
  auto a = detail::AbrirFichero(*impl_, path, exclusive, readOnly, b->contrasena);
  b->uso = std::move(a.uso);
  b->soloLectura = a.soloLectura;
  // Comes last because it needs the schema's alias, from uso, and the password that links fall
  // back on.
  b->CargarVinculos();
  return Database(b);
}

Database Workspace::CreateDatabase(const QString& path, const QString& locale) {
  const QFileInfo fi(path);
  if (path.trimmed().isEmpty() || !fi.absoluteDir().exists()) throw ErrorJet(err::RutaNoValida, path);
  const QByteArray nativa = QFile::encodeName(path);
  // The owner's only: SQLite gives its journals the database's own mode.
  const int fd = ::open(nativa.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) {
    // O_EXCL makes the check and the creation one step, so an existing file is reported and not
    // overwritten, even if another process created it a moment before.
    if (errno == EEXIST) throw ErrorJet(err::BaseYaExiste);
    if (errno == EACCES || errno == EROFS) throw Error(vex::err::PermisoDenegado, {}, QStringLiteral("DAO"));
    throw ErrorJet(err::RutaNoValida, path);
  }
  ::close(fd);
  try {
    auto b = std::make_shared<BaseImpl>();
    b->ws = impl_;
    b->ruta = path;
    b->contrasena = detail::ContrasenaDe(locale);
    // No password is passed because the new file has no key table yet, and the last argument lets
    // the empty file through the size check.
    auto a = detail::AbrirFichero(*impl_, path, false, false, {}, true);
    b->uso = std::move(a.uso);
    const QString alias = b->Esquema();
    impl_->Sql(QStringLiteral("PRAGMA %1.journal_mode = DELETE").arg(Entrecomillar(alias)));
    // This write also gives the file its SQLite header. Without it a database closed before any
    // table was created would still be empty, and the next opening would reject its format.
    impl_->Sql(QStringLiteral("PRAGMA %1.application_id = 1447383089").arg(Entrecomillar(alias)));  // "VEX1"
    if (!b->contrasena.isEmpty()) {
      const detail::Verificador v = detail::CrearVerificador(b->contrasena);
      const QString tabla = Entrecomillar(alias) + '.' + Entrecomillar(QLatin1StringView(detail::kTablaClave));
      impl_->Sql("CREATE TABLE " + tabla + " (Sal BLOB, Iteraciones INTEGER, Verificador BLOB)");
      Sentencia s(*impl_, "INSERT INTO " + tabla + " VALUES (?1, ?2, ?3)", false);
      s.Enlazar(1, v.sal);
      s.Enlazar(2, v.iteraciones);
      s.Enlazar(3, v.clave);
      s.Ejecutar();
    }
    return Database(b);
  } catch (...) {
    // The file can be deleted because this call created it. The database object was destroyed as
    // the exception left the block, before this line runs.
    QFile::remove(path);
    throw;
  }
}

void Workspace::BeginTrans() { impl_->Comenzar(); }
void Workspace::CommitTrans() { impl_->Confirmar(); }
void Workspace::Rollback() { impl_->Deshacer(); }

// ---- Transaccion ----

Transaccion::Transaccion(Workspace& ws) : ws_(ws.impl_) { Comenzar(); }

Transaccion::Transaccion(const Database& db) : ws_(db.Impl().ws) { Comenzar(); }

void Transaccion::Comenzar() {
  ws_->Comenzar();
  // The depth identifies this object's transaction among nested ones: the destructor and Confirmar
  // act only while the workspace is still at that level.
  nivel_ = ws_->nivel;
}

Transaccion::~Transaccion() {
  // A transaction already ended by hand (the workspace's depth went below it) is left alone.
  if (nivel_ == 0 || ws_->nivel != nivel_) return;
  try {
    ws_->Deshacer();
  } catch (...) {
  }
}

void Transaccion::Confirmar() {
  if (nivel_ == 0 || ws_->nivel != nivel_) throw ErrorJet(err::SinTransaccion);
  ws_->Confirmar();
  // Cleared only after the commit succeeds; if it raises, the destructor still finds the
  // transaction as its own and undoes it.
  nivel_ = 0;
}

// ---- GrupoTransacciones ----

void GrupoTransacciones::Abrir() {
  // Can be called before every write: with a group already open it does nothing, and after one has
  // been confirmed it starts the next.
  if (t_) return;
  t_.emplace(db_);
  reloj_.start();
  enGrupo_ = 0;
}

void GrupoTransacciones::Contar() {
  // Called after each write, it confirms on reaching the number of writes or the time allowed,
  // whichever comes first. With porGrupo_ at 100 the hundredth call commits. The time is looked at
  // only here, so an idle group stays open until someone confirms it.
  if (t_ && (++enGrupo_ >= porGrupo_ || reloj_.elapsed() >= ms_)) Confirmar();
}

void GrupoTransacciones::Confirmar() {
  if (!t_) return;
  // The group is over whether its confirmation succeeds or raises (then rolled back).
  const struct Fin {
    std::optional<Transaccion>& t;
    ~Fin() { t.reset(); }
  } fin{t_};
  t_->Confirmar();
}

}  // namespace vex::jet
