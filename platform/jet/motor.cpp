#include "platform/jet/motor.h"

#include <stdlib.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <iterator>

#include "platform/jet/cerrojo.h"
#include "platform/jet/cotejo.h"
#include "platform/sysinfo/sysinfo.h"

namespace vex::jet::detail {

using sql::Entrecomillar;

namespace {

QString SinEsquema(QString nombre) {
  // "d3.Tabla" in SQLite's messages: the schema is the connection's own business.
  const QRegularExpression re(QStringLiteral("^d\\d+\\."));
  return nombre.remove(re);
}

// Every `CONSTRAINT "jetNNNN:name"` of a table's definition (the regular expression
// CONSTRAINT\s+"jet(\d+):((?:[^"]|"")*)" found left to right), its number and its name
// unquoted: a scan, as a definition of a few hundred columns has some thousand marks.
void LeerMarcas(const QString& sql, const std::function<void(QStringView, const QString&)>& porMarca) {
  static constexpr QLatin1StringView kClave("CONSTRAINT");
  const qsizetype n = sql.size();
  const auto espacio = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
  for (qsizetype i = 0; (i = sql.indexOf(kClave, i)) >= 0;) {
    qsizetype j = i + kClave.size();
    const qsizetype trasClave = j;
    while (j < n && espacio(sql[j])) ++j;
    if (j == trasClave || !QStringView(sql).sliced(j).startsWith(u"\"jet")) {
      ++i;
      continue;
    }
    j += 4;
    const qsizetype desde = j;
    while (j < n && sql[j] >= u'0' && sql[j] <= u'9') ++j;
    if (j == desde || j >= n || sql[j] != u':') {
      ++i;
      continue;
    }
    const QStringView numero = QStringView(sql).sliced(desde, j - desde);
    ++j;
    QString campo;
    qsizetype par = -1, antesDelPar = 0;  // the last doubled quote, and the name's length before it
    bool cerrado = false;
    while (j < n) {
      if (sql[j] == u'"') {
        if (j + 1 < n && sql[j + 1] == u'"') {
          par = j;
          antesDelPar = campo.size();
          campo += u'"';
          j += 2;
          continue;
        }
        cerrado = true;
        ++j;
        break;
      }
      campo += sql[j++];
    }
    if (!cerrado) {
      // Unclosed: the expression gives back its last doubled quote and closes on its first half.
      if (par < 0) {
        ++i;
        continue;
      }
      campo.truncate(antesDelPar);
      j = par + 1;
    }
    porMarca(numero, campo);
    i = j;
  }
}

QString TrasDosPuntos(const QString& msg, const char* prefijo) {
  return msg.mid(int(qstrlen(prefijo))).trimmed();
}

}  // namespace

void Fallo(sqlite3* db, int rc, const QString& fichero, bool escritura) {
  const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
  if (msg.startsWith(QLatin1StringView("vex:"))) {
    const int dos = msg.indexOf(':', 4);
    const int numero = msg.mid(4, dos - 4).toInt();
    throw Error(numero, msg.mid(dos + 1), QStringLiteral("DAO"));
  }
  switch (rc & 0xff) {
    case SQLITE_BUSY: throw ErrorJet(escritura ? err::NoSePudoActualizar : err::NoSePudoLeer);
    case SQLITE_LOCKED: throw ErrorJet(err::TablaEnUso, fichero);
    case SQLITE_CORRUPT: throw ErrorJet(err::BaseDefectuosa, fichero);
    case SQLITE_NOTADB: throw ErrorJet(err::FormatoNoReconocido, fichero);
    case SQLITE_READONLY: throw ErrorJet(err::SoloLectura);
    case SQLITE_FULL: throw Error(vex::err::DiscoLleno, {}, QStringLiteral("DAO"));
    case SQLITE_IOERR: throw ErrorJet(err::ErrorDeDisco);
    case SQLITE_NOMEM: throw Error(vex::err::SinMemoria, {});
    case SQLITE_CANTOPEN: throw ErrorJet(err::NoSePuedeAbrir, fichero);
    case SQLITE_PERM: case SQLITE_AUTH: throw ErrorJet(err::NoSePuedeAbrir, fichero);
    case SQLITE_CONSTRAINT: {
      if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY) throw ErrorJet(err::ValoresDuplicados);
      if (rc == SQLITE_CONSTRAINT_NOTNULL) throw ErrorJet(err::CampoRequerido, TrasDosPuntos(msg, "NOT NULL constraint failed:"));
      static const QRegularExpression marca(QStringLiteral("jet(\\d+):(.*)$"));
      const auto m = marca.match(msg);
      if (m.hasMatch()) {
        const int numero = m.captured(1).toInt();
        const QString campo = m.captured(2);
        throw ErrorJet(numero, campo);
      }
      throw ErrorJet(err::ValoresDuplicados);
    }
    default: break;
  }
  auto empieza = [&](const char* p) { return msg.startsWith(QLatin1StringView(p)); };
  if (empieza("no such table:")) throw ErrorJet(err::TablaNoEncontrada, SinEsquema(TrasDosPuntos(msg, "no such table:")));
  if (empieza("no such column:")) throw ErrorJet(err::PocosParametros, QStringLiteral("1"));
  if (empieza("duplicate column name:")) throw ErrorJet(err::CampoDefinidoDosVeces);
  if (empieza("no such function:")) throw ErrorJet(err::FuncionNoDefinida, TrasDosPuntos(msg, "no such function:"));
  if (msg.contains(QLatin1StringView("already exists"))) {
    if (empieza("index")) throw ErrorJet(err::IndiceYaExiste);
    throw ErrorJet(err::TablaYaExiste, fichero);
  }
  if (empieza("cannot drop") || msg.contains(QLatin1StringView("after drop column"))) throw ErrorJet(err::CampoIndexado);
  if (empieza("no such collation sequence")) throw ErrorJet(err::FormatoNoReconocido, fichero);
  throw Error(err::ErrorDeSintaxis, TextoErrorJet(err::ErrorDeSintaxis, fichero) + " (" + msg + ")", QStringLiteral("DAO"));
}

// ---- Statements ----

Sentencia::Sentencia(WorkspaceImpl& ws, const QString& sql, bool cachear) : ws_(ws) {
  if (cachear) {
    const auto it = ws.cache.constFind(sql);
    if (it != ws.cache.constEnd() && !sqlite3_stmt_busy(*it) && !ws.enUso.contains(*it)) {
      st_ = *it;
      cacheada_ = true;
      ws.enUso.insert(st_);
      return;
    }
  }
  const QByteArray u = sql.toUtf8();
  const bool guardar = cachear && !ws.cache.contains(sql);
  const int rc = sqlite3_prepare_v3(ws.db, u.constData(), int(u.size()), guardar ? SQLITE_PREPARE_PERSISTENT : 0, &st_, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(st_);
    st_ = nullptr;
    Fallo(ws.db, rc, sql);
  }
  if (guardar) {
    if (ws.cache.size() >= WorkspaceImpl::kMaxSentencias) {
      for (auto it = ws.cache.begin(); it != ws.cache.end();) {
        if (ws.enUso.contains(*it)) {
          ++it;
        } else {
          sqlite3_finalize(*it);
          it = ws.cache.erase(it);
        }
      }
    }
    ws.cache.insert(sql, st_);
    cacheada_ = true;
    ws.enUso.insert(st_);
  }
}

Sentencia::~Sentencia() {
  if (!st_) return;
  if (cacheada_) {
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
    ws_.enUso.remove(st_);
  } else {
    sqlite3_finalize(st_);
  }
  // Nothing reads the bound buffers now: small ones of its own go back for the next statement.
  if (enlazados_.empty() || ws_.reservas.size() >= WorkspaceImpl::kMaxReservas) return;
  for (QByteArray& b : enlazados_)
    if (!b.isDetached() || b.capacity() > WorkspaceImpl::kMaxReserva) b = QByteArray();
  ws_.reservas.push_back(std::move(enlazados_));
}

void Sentencia::Enlazar(int i, const Valor& v) {
  int rc = SQLITE_OK;
  switch (v.clase()) {
    case Valor::Clase::Nulo: rc = sqlite3_bind_null(st_, i); break;
    case Valor::Clase::Booleano: rc = sqlite3_bind_int(st_, i, v.AsBool() ? -1 : 0); break;
    case Valor::Clase::Entero: rc = sqlite3_bind_int64(st_, i, v.AsLong()); break;
    case Valor::Clase::Doble:
    case Valor::Clase::Moneda:
    case Valor::Clase::Fecha: rc = sqlite3_bind_double(st_, i, v.AsDouble()); break;
    case Valor::Clase::Texto:
    case Valor::Clase::Binario: {
      // Held until the parameter is bound again or the statement is given back (its bindings
      // cleared), so SQLite may keep the pointer.
      if (i < 1 || i > sqlite3_bind_parameter_count(st_)) throw ErrorJet(err::ArgumentoNoValido);
      if (enlazados_.empty() && !ws_.reservas.empty()) {
        enlazados_ = std::move(ws_.reservas.back());
        ws_.reservas.pop_back();
      }
      if (enlazados_.size() < std::size_t(i)) enlazados_.resize(std::size_t(i));
      QByteArray& b = enlazados_[std::size_t(i - 1)];
      if (const QString* t = std::get_if<QString>(&v.variante())) {
        // ASCII (nearly every text) is written into the buffer a statement before left.
        const qsizetype n = t->size();
        b.resize(n);
        char* o = b.data();
        const QChar* c = t->constData();
        qsizetype k = 0;
        while (k < n && c[k].unicode() < 0x80) o[k] = char(c[k].unicode()), ++k;
        if (k < n) b = t->toUtf8();
        rc = sqlite3_bind_text(st_, i, b.constData(), int(b.size()), SQLITE_STATIC);
      } else {
        b = v.AsBytes();
        rc = sqlite3_bind_blob(st_, i, b.constData(), int(b.size()), SQLITE_STATIC);
      }
      break;
    }
  }
  if (rc == SQLITE_RANGE) throw ErrorJet(err::ArgumentoNoValido);
  if (rc != SQLITE_OK) Fallo(ws_.db, rc);
}

void Sentencia::EnlazarTodos(const Parametros& p, int desde) {
  for (size_t i = 0; i < p.size(); ++i) Enlazar(desde + int(i), p[i]);
}

bool Sentencia::Paso(bool escritura) {
  const int rc = sqlite3_step(st_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  const int ext = sqlite3_extended_errcode(ws_.db);
  Fallo(ws_.db, ext ? ext : rc, {}, escritura || !sqlite3_stmt_readonly(st_));
}

QString Sentencia::Texto(int i) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
  return p ? TextoUtf8(p, sqlite3_column_bytes(st_, i)) : QString();
}

QString TextoUtf8(const char* p, int n) {
  int k = 0;
  while (k < n && static_cast<unsigned char>(p[k]) < 0x80) ++k;
  if (k < n || n == 0) return QString::fromUtf8(p, n);
  // Nearly every value is ASCII: widened in place, without the decoder's general path.
  QString s(n, Qt::Uninitialized);
  QChar* o = s.data();
  for (int j = 0; j < n; ++j) o[j] = QChar(char16_t(static_cast<unsigned char>(p[j])));
  return s;
}

Valor Sentencia::Leer(int i, int tipo, int clase) const {
  if (clase == SQLITE_NULL) return {};
  auto numero = [&] { return sqlite3_column_double(st_, i); };
  switch (tipo) {
    case dbBoolean:
      if (clase == SQLITE_INTEGER || clase == SQLITE_FLOAT) return Valor(numero() != 0);
      break;
    case dbByte:
    case dbInteger:
    case dbLong:
      if (clase == SQLITE_INTEGER) return Valor(static_cast<long long>(sqlite3_column_int64(st_, i)));
      if (clase == SQLITE_FLOAT) return Valor(static_cast<long long>(Valor(numero()).AsLong()));
      break;
    case dbCurrency:
      if (clase == SQLITE_INTEGER) return Currency::DesdeUnidades(sqlite3_column_int64(st_, i));
      if (clase == SQLITE_FLOAT) return Currency::DesdeDouble(numero());
      break;
    case dbSingle:
      if (clase == SQLITE_INTEGER || clase == SQLITE_FLOAT) return double(float(numero()));
      break;
    case dbDouble:
      if (clase == SQLITE_INTEGER || clase == SQLITE_FLOAT) return numero();
      break;
    case dbDate:
      if (clase == SQLITE_INTEGER || clase == SQLITE_FLOAT) return FechaHoraDesdeNumero(numero());
      break;
    case dbText:
    case dbMemo:
      if (clase != SQLITE_BLOB) return Texto(i);
      break;
    case dbBinary:
    case dbLongBinary:
      if (clase == SQLITE_BLOB)
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(st_, i)), sqlite3_column_bytes(st_, i));
      break;
    default: break;
  }
  switch (clase) {
    case SQLITE_INTEGER: return Valor(static_cast<long long>(sqlite3_column_int64(st_, i)));
    case SQLITE_FLOAT: return numero();
    case SQLITE_BLOB: return QByteArray(static_cast<const char*>(sqlite3_column_blob(st_, i)), sqlite3_column_bytes(st_, i));
    default: return Texto(i);
  }
}

// ---- The workspace's connection ----

namespace {

constexpr char kPrefijoPrincipal[] = ".vexjet-";  // hidden: it is no file of the user's

// The library counts the memory it holds under a global lock taken on every allocation and
// release; nothing here reads that count. It can only be switched off before the library's
// first use: a later call is refused and changes nothing.
void SinRecuentoDeMemoria() {
  static const int hecho = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  (void)hecho;
}

// A connection on its (empty) main file, set up as every workspace's. A workspace and its
// record sets are used from one thread at a time, so the connection takes no lock of its own
// on every call (the library's shared structures keep theirs).
sqlite3* Conectar(const QString& ruta, int* sinRedondeo) {
  SinRecuentoDeMemoria();
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close_v2(db);
    throw ErrorJet(err::NoSePuedeAbrir, ruta);
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 2000);
  // "x" is always a name, never a text that happens not to name a column.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  RegistrarFunciones(db, sinRedondeo);
  return db;
}

// A new main file in the folder, held exclusively while the workspace lives so that others
// can tell it from one a killed program left. Empty when the folder takes none.
QString CrearPrincipal(const QString& carpeta, std::unique_ptr<Cerrojo>& cerrojo) {
  QByteArray plantilla = QFile::encodeName(carpeta + QLatin1StringView(kPrefijoPrincipal) + "XXXXXX");
  const int fd = ::mkstemp(plantilla.data());
  if (fd < 0) return {};
  ::close(fd);
  const QString ruta = QFile::decodeName(plantilla);
  try {
    cerrojo = Cerrojo::Tomar(ruta, true);
  } catch (const Error&) {
    QFile::remove(ruta);
    return {};
  }
  return ruta;
}

// The child journals a super-journal names (NUL-separated paths).
QStringList HijosDe(const QString& superJournal) {
  QFile f(superJournal);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList r;
  for (const QByteArray& n : f.readAll().split('\0'))
    if (!n.isEmpty()) r << QFile::decodeName(n);
  return r;
}

// A child's journal still rolls back through the super-journal when it is hot (SQLite's test:
// it exists and its header's first byte is not zero) and names it.
bool Pendiente(const QString& hijo, const QString& superJournal) {
  QFile f(hijo);
  if (!f.open(QIODevice::ReadOnly)) return false;
  char primero = 0;
  if (!f.getChar(&primero) || primero == 0) return false;
  const qint64 cola = std::min<qint64>(f.size(), 8192);
  f.seek(f.size() - cola);
  return f.read(cola).contains(QFile::encodeName(QFileInfo(superJournal).fileName()));
}

// What killed programs left of their workspaces in the folder: main files nobody holds and
// their journals. A super-journal goes once its workspace is gone and no child journal still
// needs it: a child's hot journal is rolled back only while its super-journal is there.
void LimpiarRestos(const QString& carpeta) {
  const QDir dir(carpeta);
  const QString prefijo = QLatin1StringView(kPrefijoPrincipal);
  for (const QString& nombre : dir.entryList({prefijo + "??????"}, QDir::Files | QDir::Hidden)) {
    const QString ruta = carpeta + nombre;
    try {
      const auto libre = Cerrojo::Tomar(ruta, true);
    } catch (const Error&) {
      continue;  // a live workspace's
    }
    QFile::remove(ruta + "-journal");
    QFile::remove(ruta);
  }
  for (const QString& nombre : dir.entryList({prefijo + "??????-mj*"}, QDir::Files | QDir::Hidden)) {
    const QString ruta = carpeta + nombre;
    if (QFileInfo::exists(carpeta + nombre.left(int(std::size(kPrefijoPrincipal)) - 1 + 6))) continue;
    const QStringList hijos = HijosDe(ruta);
    if (std::none_of(hijos.begin(), hijos.end(), [&](const QString& h) { return Pendiente(h, ruta); }))
      QFile::remove(ruta);
  }
}

QString Carpeta(const QString& ruta) { return QFileInfo(ruta).absolutePath() + u'/'; }

bool MismaCarpeta(const QString& a, const QString& b) {
  const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
  return !ca.isEmpty() && ca == cb;
}

QByteArray Uri(const QString& ruta, const char* modo) {
  return "file:" + QFile::encodeName(ruta).toPercentEncoding("/") + "?mode=" + modo;
}

void AdjuntarEn(sqlite3* db, const QByteArray& uri, const QString& alias) {
  sqlite3_stmt* st = nullptr;
  const QByteArray sql = ("ATTACH DATABASE ?1 AS " + Entrecomillar(alias)).toUtf8();
  int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_bind_text(st, 1, uri.constData(), int(uri.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(st);
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_OK && rc != SQLITE_DONE) Fallo(db, rc);
}

}  // namespace

WorkspaceImpl::WorkspaceImpl() {
  QString carpeta = sysinfo::CarpetaTemporal();
  if (carpeta.isEmpty()) throw ErrorJet(err::RutaNoValida, QDir::tempPath());
  principal = CrearPrincipal(carpeta, cerrojoPrincipal);
  if (principal.isEmpty()) throw ErrorJet(err::RutaNoValida, carpeta);
  try {
    db = Conectar(principal, &sinRedondeo);
  } catch (...) {
    QFile::remove(principal);
    throw;
  }
}

WorkspaceImpl::~WorkspaceImpl() {
  for (sqlite3_stmt* st : std::as_const(cache)) sqlite3_finalize(st);
  cache.clear();
  if (db && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  pendientes.clear();
  sqlite3_close_v2(db);
  QFile::remove(principal);
  QFile::remove(principal + "-journal");
}

void WorkspaceImpl::Colocar(const QString& ruta) {
  // SQLite writes the super-journal of a commit across files beside the main file. Where a
  // power cut may take it (a temporary folder cleared at boot) while the files' own journals
  // stay, a half-done commit would count as done: the main file goes beside the first file
  // written outside the temporary folder, and follows the data to another folder once no
  // file of its folder is in use.
  const QString carpeta = Carpeta(ruta), actual = Carpeta(principal);
  if (nivel > 0 || !enUso.isEmpty() || MismaCarpeta(carpeta, actual)) return;
  const QString temporal = sysinfo::CarpetaTemporal();
  if (MismaCarpeta(carpeta, temporal)) return;
  if (!MismaCarpeta(actual, temporal))
    for (const auto& [r, w] : adjuntos)
      if (const auto a = w.lock(); a && !a->soloLectura && MismaCarpeta(Carpeta(a->ruta), actual)) return;
  LimpiarRestos(carpeta);
  std::unique_ptr<Cerrojo> cerrojo;
  const QString nuevo = CrearPrincipal(carpeta, cerrojo);
  if (nuevo.isEmpty()) return;  // a folder that takes no file of ours: the main file stays
  sqlite3* otra = nullptr;
  try {
    otra = Conectar(nuevo, &sinRedondeo);
    for (const auto& [r, w] : adjuntos)
      if (const auto a = w.lock()) AdjuntarEn(otra, Uri(a->ruta, a->soloLectura ? "ro" : "rw"), a->alias);
  } catch (const Error&) {
    sqlite3_close_v2(otra);
    QFile::remove(nuevo);
    return;
  }
  for (sqlite3_stmt* st : std::as_const(cache)) sqlite3_finalize(st);
  cache.clear();
  sqlite3_close_v2(db);
  QFile::remove(principal);
  QFile::remove(principal + "-journal");
  db = otra;
  principal = nuevo;
  cerrojoPrincipal = std::move(cerrojo);
}

void WorkspaceImpl::Comenzar() {
  if (nivel == 0) {
    // The super-journal of a commit across files is written beside the connection's main file.
    QDir().mkpath(QFileInfo(principal).absolutePath());
    Sql(QStringLiteral("BEGIN"), true);
  } else {
    Sql(QStringLiteral("SAVEPOINT vext%1").arg(nivel), true);
  }
  ++nivel;
}

void WorkspaceImpl::Confirmar() {
  if (nivel == 0) throw ErrorJet(err::SinTransaccion);
  if (nivel == 1) {
    if (!sqlite3_get_autocommit(db)) Sql(QStringLiteral("COMMIT"), true);
  } else {
    Sql(QStringLiteral("RELEASE vext%1").arg(nivel - 1), true);
  }
  if (--nivel == 0) SoltarPendientes();
}

void WorkspaceImpl::Deshacer() {
  if (nivel == 0) throw ErrorJet(err::SinTransaccion);
  Deshecho();
  if (nivel == 1) {
    if (!sqlite3_get_autocommit(db)) Sql(QStringLiteral("ROLLBACK"), true);
  } else {
    const QString p = QStringLiteral("vext%1").arg(nivel - 1);
    Sql("ROLLBACK TO " + p, true);
    Sql("RELEASE " + p, true);
  }
  if (--nivel == 0) SoltarPendientes();
}

void WorkspaceImpl::Sql(const QString& sql, bool guardar) {
  Sentencia s(*this, sql, guardar);
  s.Ejecutar(!sqlite3_stmt_readonly(s.st()));
}

std::shared_ptr<Adjunto> WorkspaceImpl::Adjuntar(const QString& ruta, bool soloLectura, bool crear) {
  const auto it = adjuntos.find(ruta);
  if (it != adjuntos.end()) {
    if (auto a = it->second.lock()) return a;
  }
  if (nivel > 0) throw ErrorJet(err::OperacionNoValida);
  if (!soloLectura) Colocar(ruta);
  const QString alias = QStringLiteral("d%1").arg(siguienteAlias++);
  const QByteArray uri = Uri(ruta, soloLectura ? "ro" : crear ? "rwc" : "rw");
  {
    Sentencia s(*this, QStringLiteral("ATTACH DATABASE ?1 AS ") + Entrecomillar(alias), false);
    sqlite3_bind_text(s.st(), 1, uri.constData(), int(uri.size()), SQLITE_TRANSIENT);
    try {
      s.Ejecutar(false);
    } catch (const Error& e) {
      if (e.numero() == err::ErrorDeSintaxis) throw ErrorJet(err::NoSePuedeAbrir, ruta);
      throw Error(e.numero(), TextoErrorJet(e.numero(), ruta), e.fuente());
    }
  }
  auto a = std::make_shared<Adjunto>();
  a->ws = shared_from_this();
  a->ruta = ruta;
  a->alias = alias;
  a->soloLectura = soloLectura;
  // SQLite opens lazily: reading the schema now finds a file that is not a database, a
  // damaged one or one another program is writing.
  try {
    Sentencia s(*this, QStringLiteral("SELECT count(*) FROM %1.sqlite_schema").arg(Entrecomillar(alias)), false);
    s.Paso();
  } catch (const Error& e) {
    if (e.numero() == err::NoSePudoLeer || e.numero() == err::NoSePudoActualizar) throw ErrorJet(err::FicheroEnUso, ruta);
    throw Error(e.numero(), TextoErrorJet(e.numero(), ruta), e.fuente());
  }
  adjuntos[ruta] = a;
  return a;
}

void WorkspaceImpl::OlvidarSentencias(const QString& alias) {
  const QString marca = Entrecomillar(alias) + '.';
  for (auto it = cache.begin(); it != cache.end();) {
    if (it.key().contains(marca) && !enUso.contains(*it)) {
      sqlite3_finalize(*it);
      it = cache.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = definiciones.begin(); it != definiciones.end();) {
    if (it.key().startsWith(alias + '\x1f')) it = definiciones.erase(it);
    else ++it;
  }
}

void WorkspaceImpl::Olvidar(const QString& sql) {
  const auto it = cache.find(sql);
  if (it == cache.end() || enUso.contains(*it)) return;
  sqlite3_finalize(*it);
  cache.erase(it);
}

void WorkspaceImpl::Soltar(const QString& alias) {
  OlvidarSentencias(alias);
  textosVersion.remove(alias);
  for (auto it = adjuntos.begin(); it != adjuntos.end();) {
    if (it->second.expired()) it = adjuntos.erase(it);
    else ++it;
  }
  const QByteArray s = "DETACH DATABASE " + Entrecomillar(alias).toUtf8();
  sqlite3_exec(db, s.constData(), nullptr, nullptr, nullptr);
}

void WorkspaceImpl::SoltarPendientes() {
  if (nivel == 0) pendientes.clear();
}

int WorkspaceImpl::Version(const QString& alias) {
  auto texto = textosVersion.constFind(alias);
  if (texto == textosVersion.constEnd())
    texto = textosVersion.insert(alias, QStringLiteral("PRAGMA %1.schema_version").arg(Entrecomillar(alias)));
  Sentencia s(*this, *texto);
  s.Paso();
  return int(s.Entero(0));
}

std::shared_ptr<DefTabla> WorkspaceImpl::Definicion(const QString& alias, const QString& tabla) {
  const QString clave = alias + '\x1f' + tabla.toUpper();
  const int version = Version(alias);
  const auto it = definiciones.constFind(clave);
  if (it != definiciones.constEnd() && it->first == version) return it->second;

  auto d = std::make_shared<DefTabla>();
  {
    Sentencia s(*this, QStringLiteral("SELECT name, sql FROM %1.sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE %2")
                           .arg(Entrecomillar(alias), QLatin1StringView(kCotejo)));
    s.Enlazar(1, tabla);
    if (!s.Paso()) {
      definiciones.insert(clave, {version, nullptr});
      return nullptr;
    }
    d->nombre = s.Texto(0);
    d->sql = s.Texto(1);
  }
  // The CHECK marks of the canonical definition carry AllowZeroLength and Required.
  QSet<QString> sinVacio, requeridos;
  LeerMarcas(d->sql, [&](QStringView numero, const QString& campo) {
    if (numero == u"3315") sinVacio.insert(campo.toUpper());
    if (numero == u"3314") requeridos.insert(campo.toUpper());
  });
  {
    Sentencia s(*this, QStringLiteral("SELECT cid, name, type, \"notnull\", hidden FROM pragma_table_xinfo(?1, ?2) ORDER BY cid"));
    s.Enlazar(1, d->nombre);
    s.Enlazar(2, alias);
    while (s.Paso()) {
      if (s.Entero(4) != 0) continue;  // generated columns are none of the engine's
      Field f;
      f.nombre_ = s.Texto(1);
      const QString declarado = s.Texto(2);
      auto t = sql::LeerTipo(declarado);
      if (!t) {
        // A column SQLite made by its own rules: its affinity names the nearest type.
        const QString u = declarado.toUpper();
        sql::TipoDeclarado x;
        x.tipo = u.contains("INT") ? dbLong : (u.contains("CHAR") || u.contains("CLOB") || u.contains("TEXT")) ? dbMemo
                 : u.contains("BLOB") || u.isEmpty() ? dbLongBinary : dbDouble;
        t = x;
      }
      f.tipo_ = t->tipo;
      f.tamano_ = t->tamano;
      const bool variable = f.tipo_ == dbText || f.tipo_ == dbMemo || f.tipo_ == dbBinary || f.tipo_ == dbLongBinary;
      f.atributos_ = (variable ? dbVariableField : dbFixedField) | (t->contador ? dbAutoIncrField : 0);
      const QString u = f.nombre_.toUpper();
      f.vacio_ = (f.tipo_ == dbText || f.tipo_ == dbMemo) && !sinVacio.contains(u);
      f.requerido_ = requeridos.contains(u) || s.Entero(3) != 0;
      f.ordinal_ = int(d->campos.size());
      d->campos.push_back(f);
      d->contador.push_back(t->contador);
    }
  }
  {
    std::vector<std::pair<QString, bool>> listas;  // sqlite name, unique
    std::vector<QString> origen;
    Sentencia s(*this, QStringLiteral("SELECT name, \"unique\", origin FROM pragma_index_list(?1, ?2) ORDER BY seq DESC"));
    s.Enlazar(1, d->nombre);
    s.Enlazar(2, alias);
    while (s.Paso()) {
      listas.emplace_back(s.Texto(0), s.Entero(1) != 0);
      origen.push_back(s.Texto(2));
    }
    for (size_t k = 0; k < listas.size(); ++k) {
      Index ix;
      ix.nombreSqlite_ = listas[k].first;
      const QStringList partes = ix.nombreSqlite_.split('.');
      ix.nombre_ = partes.size() >= 2 ? partes[1] : ix.nombreSqlite_;
      const QString marcas = partes.size() >= 3 ? partes[2] : QString();
      ix.unico_ = listas[k].second;
      ix.primario_ = marcas.contains('P') || origen[k] == QLatin1StringView("pk");
      ix.requerido_ = ix.primario_ || marcas.contains('R');
      ix.ignorar_ = marcas.contains('I');
      Sentencia c(*this, QStringLiteral("SELECT name, \"desc\" FROM pragma_index_xinfo(?1, ?2) WHERE key = 1 ORDER BY seqno"));
      c.Enlazar(1, ix.nombreSqlite_);
      c.Enlazar(2, alias);
      while (c.Paso()) ix.campos_.emplace_back(c.Texto(0), c.Entero(1) != 0);
      d->indices.push_back(ix);
    }
    std::sort(d->indices.begin(), d->indices.end(),
              [](const Index& a, const Index& b) { return CompararJet(a.Name(), b.Name()) < 0; });
  }
  d->posiciones = Fields::Indexar(d->campos);
  for (size_t k = 0; k < d->campos.size(); ++k) {
    Field f = d->campos[k];
    d->tipos.push_back(f.Type());
    d->camposAbiertos[0].push_back(f);
    if (!d->contador[k]) f.atributos_ |= dbUpdatableField;
    d->camposAbiertos[1].push_back(f);
  }
  definiciones.insert(clave, {version, d});
  return d;
}

Adjunto::~Adjunto() {
  if (ws) ws->Soltar(alias);
}

// ---- Values and definitions ----

Valor AlTipo(const Valor& v, const Field& campo, bool comprobar) {
  if (v.EsNulo()) return v;
  try {
    switch (campo.Type()) {
      case dbBoolean: return Valor(v.AsBool());
      case dbByte:
      case dbInteger:
      case dbLong: {
        const std::int64_t n = v.AsLong();
        const std::int64_t min = campo.Type() == dbByte ? 0 : campo.Type() == dbInteger ? -32768 : INT32_MIN;
        const std::int64_t max = campo.Type() == dbByte ? 255 : campo.Type() == dbInteger ? 32767 : INT32_MAX;
        if (comprobar && (n < min || n > max)) throw ErrorJet(err::DesbordamientoNumerico);
        return Valor(static_cast<long long>(n));
      }
      case dbCurrency: return v.AsCurrency();
      case dbSingle: return double(float(v.AsDouble()));
      case dbDouble: return v.AsDouble();
      case dbDate: return v.AsDateTime();
      case dbText:
      case dbMemo: {
        const QString s = v.clase() == Valor::Clase::Binario ? TextoDesdeBytes(v.AsBytes()) : v.AsString();
        if (comprobar && campo.Type() == dbText && s.size() > campo.Size()) throw ErrorJet(err::CampoDemasiadoPequeno);
        return s;
      }
      case dbBinary:
      case dbLongBinary: {
        const QByteArray b = v.AsBytes();
        if (comprobar && campo.Type() == dbBinary && b.size() > campo.Size()) throw ErrorJet(err::CampoDemasiadoPequeno);
        return b;
      }
      default: return v;
    }
  } catch (const Error& e) {
    if (e.numero() == vex::err::TiposNoCoinciden) throw ErrorJet(err::ConversionDeTipo);
    if (e.numero() == vex::err::Desbordamiento) throw ErrorJet(err::DesbordamientoNumerico);
    throw;
  }
}

QString SqlColumna(const sql::DefCampo& c) {
  const QString n = Entrecomillar(c.nombre);
  QString tipo;
  switch (c.tipo) {
    case dbBoolean: tipo = QStringLiteral("YESNO"); break;
    case dbByte: tipo = QStringLiteral("BYTE"); break;
    case dbInteger: tipo = QStringLiteral("SHORT"); break;
    case dbLong: tipo = c.contador ? QStringLiteral("COUNTER") : QStringLiteral("LONG"); break;
    case dbCurrency: tipo = QStringLiteral("CURRENCY"); break;
    case dbSingle: tipo = QStringLiteral("SINGLE"); break;
    case dbDouble: tipo = QStringLiteral("DOUBLE"); break;
    case dbDate: tipo = QStringLiteral("DATETIME"); break;
    case dbBinary: tipo = QStringLiteral("BINARY(%1)").arg(c.tamano); break;
    case dbText: tipo = QStringLiteral("TEXT(%1)").arg(c.tamano); break;
    case dbLongBinary: tipo = QStringLiteral("LONGBINARY"); break;
    // "LONGTEXT" rather than "MEMO": SQLite gives it text affinity, so a memo holding digits
    // stays a text.
    case dbMemo: tipo = QStringLiteral("LONGTEXT"); break;
    default: throw ErrorJet(3292);
  }
  QString s = n + ' ' + tipo;
  const bool texto = c.tipo == dbText || c.tipo == dbMemo;
  if (texto) s += QStringLiteral(" COLLATE ") + QLatin1StringView(kCotejo);
  auto marca = [&](int numero, const QString& condicion) {
    s += QStringLiteral(" CONSTRAINT %1 CHECK(%2)").arg(Entrecomillar(QStringLiteral("jet%1:").arg(numero) + c.nombre), condicion);
  };
  if (c.tipo == dbText || c.tipo == dbBinary) marca(err::CampoDemasiadoPequeno, QStringLiteral("length(%1) <= %2").arg(n).arg(c.tamano));
  if (c.tipo == dbByte) marca(err::DesbordamientoNumerico, n + QStringLiteral(" BETWEEN 0 AND 255"));
  if (c.tipo == dbInteger) marca(err::DesbordamientoNumerico, n + QStringLiteral(" BETWEEN -32768 AND 32767"));
  if (c.tipo == dbLong && !c.contador) marca(err::DesbordamientoNumerico, n + QStringLiteral(" BETWEEN -2147483648 AND 2147483647"));
  if (texto && !c.permiteVacio) marca(err::LongitudCero, n + QStringLiteral(" <> ''"));
  if (c.requerido) marca(err::CampoRequerido, n + QStringLiteral(" IS NOT NULL"));
  return s;
}

QString NombreIndiceSqlite(const QString& tabla, const sql::DefIndice& ix) {
  QString marcas;
  if (ix.primario) marcas += 'P';
  if (ix.requerido && !ix.primario) marcas += 'R';
  if (ix.ignorarNulos) marcas += 'I';
  return tabla + '.' + ix.nombre + (marcas.isEmpty() ? QString() : '.' + marcas);
}

bool EsTablaDelSistema(const QString& nombre) {
  return nombre.startsWith(QLatin1StringView("sqlite_"), Qt::CaseInsensitive) ||
         nombre.startsWith(QLatin1StringView("MSysVex"), Qt::CaseInsensitive);
}

}  // namespace vex::jet::detail
