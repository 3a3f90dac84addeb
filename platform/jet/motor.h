#pragma once
// Inside the engine: the connection of a workspace, the attached files, statements and the
// reading of table definitions. Not for use outside platform/jet.
#include <sqlite3.h>

#include <QHash>
#include <QSet>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/jet/cerrojo.h"
#include "platform/jet/dao.h"
#include "platform/jet/sql_jet.h"

namespace vex::jet {

// A list of fields' first position of each name, exactly as spelt and as the collation JET
// takes it (open addressing: a slot holds a name's hash and its position, -1 when free).
struct Fields::Nombres {
  struct Ranura {
    std::uint32_t hash = 0;
    int posicion = -1;
  };
  std::vector<Ranura> exactos, cotejados;  // a power of two each
  // The position, or -1; campos are the fields the hash was made from.
  int Exacto(const std::vector<Field>& campos, QStringView nombre) const;
  int Cotejado(const std::vector<Field>& campos, QStringView nombre) const;
};

}  // namespace vex::jet

namespace vex::jet::detail {

// QString::fromUtf8(p, n), quicker for ASCII.
QString TextoUtf8(const char* p, int n);

// Raises the engine's error for a SQLite failure; fichero names the file or table involved.
[[noreturn]] void Fallo(sqlite3* db, int rc, const QString& fichero = {}, bool escritura = false);

// A prepared statement, taken from the workspace's cache or made for one use.
class Sentencia {
 public:
  Sentencia(WorkspaceImpl& ws, const QString& sql, bool cachear = true);
  ~Sentencia();
  Sentencia(const Sentencia&) = delete;
  Sentencia& operator=(const Sentencia&) = delete;
  sqlite3_stmt* st() const { return st_; }
  // Binds as the value's own kind (booleans as -1/0, dates as their number).
  void Enlazar(int i, const Valor& v);
  void EnlazarTodos(const Parametros& p, int desde = 1);
  bool Paso(bool escritura = false);  // true on a row
  void Ejecutar(bool escritura = true) { while (Paso(escritura)) {} }
  int Columnas() const { return sqlite3_column_count(st_); }
  // A column as the DAO type reads it (0: as SQLite holds it).
  Valor Leer(int i, int tipo = 0) const { return Leer(i, tipo, sqlite3_column_type(st_, i)); }
  // The same, the column's storage class (sqlite3_column_type) already known.
  Valor Leer(int i, int tipo, int clase) const;
  std::int64_t Entero(int i) const { return sqlite3_column_int64(st_, i); }
  QString Texto(int i) const;

 private:
  WorkspaceImpl& ws_;
  sqlite3_stmt* st_ = nullptr;
  bool cacheada_ = false;
  // The texts and bytes bound, by parameter, kept while they may be read: SQLite reads them
  // in place instead of a copy of its own (a result row's image is some 26 kB). Taken from the
  // workspace's spare ones and given back.
  std::vector<QByteArray> enlazados_;
};

// An attached file. Several Database objects of the workspace on the same file share it.
struct Adjunto {
  std::shared_ptr<WorkspaceImpl> ws;
  QString ruta;   // canonical path
  QString alias;  // schema name on the connection
  bool soloLectura = false;
  ~Adjunto();
};

// A file in use: its lock and its attachment. The attachment goes first (members are
// destroyed in reverse order), so the lock outlives SQLite's use of the file.
struct Uso {
  std::unique_ptr<Cerrojo> cerrojo;
  std::shared_ptr<Adjunto> adjunto;
};

// What the engine knows of one table.
struct DefTabla {
  QString nombre;
  std::vector<Field> campos;
  std::vector<Index> indices;
  std::vector<bool> contador;  // per field: an auto-increment long
  QString sql;
  // The fields as a table record set opened read-only ([0]) or for writing ([1]) holds them,
  // and their types, made once with the definition: some tables have hundreds of fields.
  std::vector<Field> camposAbiertos[2];
  std::vector<int> tipos;
  // Each field's position by its name as stored (a statement's columns name their origin so).
  std::shared_ptr<const Fields::Nombres> posiciones;
};

struct WorkspaceImpl : std::enable_shared_from_this<WorkspaceImpl> {
  sqlite3* db = nullptr;
  QString principal;  // the connection's own (empty) main file, for atomic commits across files
  std::unique_ptr<Cerrojo> cerrojoPrincipal;
  int nivel = 0;      // transaction depth
  int siguienteAlias = 1;
  std::map<QString, std::weak_ptr<Adjunto>> adjuntos;
  std::vector<Uso> pendientes;  // files closed during a transaction, let go at its end
  QHash<QString, sqlite3_stmt*> cache;
  QSet<sqlite3_stmt*> enUso;
  // Buffers of bound texts that statements left, for the next ones to write into.
  std::vector<std::vector<QByteArray>> reservas;
  static constexpr std::size_t kMaxReservas = 8;
  static constexpr qsizetype kMaxReserva = 256;
  QHash<QString, std::pair<int, std::shared_ptr<DefTabla>>> definiciones;
  // Above 0 while a record set writes a row: its amounts are exact currency, which the currency
  // columns' rounding triggers (see VexRedondear) would leave as they are.
  int sinRedondeo = 0;
  // Prepared statements kept beyond this many are let go (texts made with literals would
  // otherwise pile up).
  static constexpr int kMaxSentencias = 256;

  WorkspaceImpl();
  ~WorkspaceImpl();
  // Runs a statement without parameters; guardar keeps it prepared (the transactions' own,
  // whose texts repeat).
  void Sql(const QString& sql, bool guardar = false);
  // Moves the main file beside a file about to be attached for writing, when it should go there.
  void Colocar(const QString& ruta);
  // BeginTrans, CommitTrans and Rollback (nested ones are savepoints).
  void Comenzar();
  void Confirmar();
  void Deshacer();
  std::shared_ptr<Adjunto> Adjuntar(const QString& ruta, bool soloLectura, bool crear);
  void Soltar(const QString& alias);
  void SoltarPendientes();
  void OlvidarSentencias(const QString& alias);
  // Lets go the kept statement of this text, so that the next use prepares it against the
  // schema as it is now and fails, if it must, as a new statement would.
  void Olvidar(const QString& sql);
  int Version(const QString& alias);  // the schema's cookie
  QHash<QString, QString> textosVersion;  // its statement by alias
  // After a rollback a schema's cookie may come back to a number it had with another schema:
  // what was kept by the cookie goes, and translations made before no longer hold.
  int reversiones = 0;
  void Deshecho() {
    ++reversiones;
    definiciones.clear();
  }
  // The table's definition in the schema, or nothing when it does not exist.
  std::shared_ptr<DefTabla> Definicion(const QString& alias, const QString& tabla);
};

// The columns a record set's statement gives, as Metadatos reads them (before the types that
// only the values tell).
struct Columnado {
  std::vector<Field> campos;
  std::shared_ptr<const Fields::Nombres> nombres;
  std::vector<int> columna, lectura;
};

// A statement translated once and kept while the schemas it read stay as they were.
struct Traduccion {
  sql::Orden orden;
  std::vector<std::pair<QString, int>> versiones;  // schema alias, its cookie then
  int reversiones = 0;  // the workspace's rollbacks then
  // By the way a record set reads it: all rows, a dynaset's rowids, an updatable dynaset's.
  std::optional<Columnado> columnado[3];
  void Anotar(const QString& alias, int version) {
    for (const auto& v : versiones)
      if (v.first == alias) return;
    versiones.emplace_back(alias, version);
  }
};

struct Vinculo {
  QString nombre, conexion, origen;
  QString ruta;  // the file of ";DATABASE="
  Uso uso;  // no attachment when the file could not be opened
  std::optional<Error> fallo;
};

struct BaseImpl : std::enable_shared_from_this<BaseImpl>, sql::Contexto {
  std::shared_ptr<WorkspaceImpl> ws;
  Uso uso;
  QString ruta;
  QString contrasena;
  bool soloLectura = false;
  bool abierta = true;
  long afectados = 0;
  std::vector<Vinculo> vinculos;
  // Translations by their source text; emptied whenever the links change.
  QHash<QString, std::shared_ptr<Traduccion>> traducciones;
  static constexpr int kMaxTraducciones = 256;
  // The record sets opened on it and their clones, which its closing closes as the engine's did.
  std::vector<std::weak_ptr<RecordsetImpl>> registros;
  static constexpr std::size_t kMinRegistros = 64;
  std::size_t limpiarRegistros = kMinRegistros;

  ~BaseImpl() override;
  // 3420 once closed; asked before every value a record set hands out.
  void Comprobar() const {
    if (!abierta) Cerrada();
  }
  [[noreturn]] static void Cerrada();
  void ComprobarEscritura() const;
  QString Esquema() const override { return uso.adjunto->alias; }
  std::optional<sql::Tabla> Resolver(const QString& nombre) override;
  std::vector<sql::Columna> Columnas(const sql::Tabla& tabla) override;

  // A table of this database or a linked table (resolved to its file); nothing when unknown.
  std::optional<sql::Tabla> Tabla(const QString& nombre);
  std::shared_ptr<DefTabla> Definicion(const sql::Tabla& t) { return ws->Definicion(t.esquema, t.nombre); }
  const Vinculo* BuscarVinculo(const QString& nombre) const;
  void CargarVinculos();
  // Its record sets first: none is left open on a closed database.
  void Cerrar();
  void Registrar(const std::shared_ptr<RecordsetImpl>& r);
  void CerrarRegistros();

  // The translation of a statement, from the cache while every schema it read is unchanged.
  std::shared_ptr<Traduccion> Traducida(const QString& jet);
  void Ejecutar(const QString& jet, const Parametros& p);
  void EjecutarConsulta(const sql::Consulta& c, const Parametros& p);
  void CrearTabla(const sql::CrearTabla& c);
  void CrearContador(const QString& tabla, const QString& campo);
  void RehacerRedondeo(const QString& tabla, const QString& sin = {});
  void AnadirColumna(const sql::AnadirColumna& a);
  void QuitarColumna(const sql::QuitarColumna& q);
  void CrearIndice(const sql::DefIndice& ix);
  void QuitarIndice(const QString& tabla, const QString& nombre);
  void QuitarTabla(const QString& tabla);
  void SeleccionInto(const sql::SeleccionInto& s, const Parametros& p);
  void CrearVinculo(const TableDef& td);
  // AllowZeroLength / Required of an existing column: its CHECK marks change in the schema.
  void CambiarMarca(const QString& tabla, const QString& campo, int numero, bool poner);

  jet::TableDefs Tablas();
  TableDef DefinicionPublica(const QString& nombre, const DefTabla& d, long atributos);
  Recordset Abrir(const QString& fuente, int tipo, int opciones, const Parametros& p);
};

// Values held to the type of a column: the conversion DAO makes when a field is assigned,
// with its size and range checks (3163, 3349) when comprobar is set.
Valor AlTipo(const Valor& v, const Field& campo, bool comprobar);

// The canonical column definition: declared type, collation and the CHECK marks that carry
// the engine's error numbers ("jet3163:name").
QString SqlColumna(const sql::DefCampo& c);
QString NombreIndiceSqlite(const QString& tabla, const sql::DefIndice& ix);

// The engine's functions and collation on a connection; `sinRedondeo` is the workspace's count
// that VexRedondear() reads (none: the rounding triggers always run).
void RegistrarFunciones(sqlite3* db, const int* sinRedondeo = nullptr);

// The password verifier (salted PBKDF2-SHA256).
struct Verificador {
  QByteArray sal;
  int iteraciones = 0;
  QByteArray clave;
};
Verificador CrearVerificador(const QString& contrasena);
bool Verificar(const QString& contrasena, const Verificador& v);
QString ContrasenaDe(const QString& conexion);  // the ";pwd=" part
// 3031 when the attached file keeps a verifier that the password does not match.
void ComprobarClave(WorkspaceImpl& ws, const QString& alias, const QString& contrasena);

inline constexpr char kTablaClave[] = "MSysVexClave";
inline constexpr char kTablaContadores[] = "MSysVexContadores";
inline constexpr char kTablaVinculos[] = "MSysVexVinculos";
bool EsTablaDelSistema(const QString& nombre);

}  // namespace vex::jet::detail
