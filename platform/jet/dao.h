#pragma once
// The databases of the program, with the objects of DAO over SQLite: a Workspace (one SQLite
// connection on which every open database is attached, so that one transaction spans them),
// Database, Recordset (table, dynaset and snapshot), TableDef, Field and Index. Errors are
// vex::Error with the engine's numbers (errores_jet.h).
//
// What each kind of record set sees:
//  - table (dbOpenTable): the table itself, live, in the order of its current index (or of
//    insertion without one); every move reads the row it lands on; Seek positions it.
//  - dynaset: the rows that matched at opening plus the ones it added itself; each move reads
//    its row again, so changes made meanwhile show, and a row deleted meanwhile is skipped.
//    It writes through to its table when it selects from one table without grouping.
//  - snapshot and forward-only: a copy of the rows taken at opening; read-only.
// RecordCount is always the full count. Record sets lock nothing while a row is edited: a
// save that meets another user's write fails with the lock class (optimistic locking).
#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/jet/errores_jet.h"
#include "platform/jet/valor.h"

namespace vex::jet {

// Record set kinds and options.
inline constexpr int dbOpenTable = 1;
inline constexpr int dbOpenDynaset = 2;
inline constexpr int dbOpenSnapshot = 4;
inline constexpr int dbOpenForwardOnly = 8;
inline constexpr int dbReadOnly = 4;
// Edit modes.
inline constexpr int dbEditNone = 0;
inline constexpr int dbEditInProgress = 1;
inline constexpr int dbEditAdd = 2;
// Field attributes.
inline constexpr long dbFixedField = 1;
inline constexpr long dbVariableField = 2;
inline constexpr long dbAutoIncrField = 16;
inline constexpr long dbUpdatableField = 32;
// Table attributes.
inline constexpr long dbHiddenObject = 1;
inline constexpr long dbAttachedTable = 0x40000000L;
inline constexpr long dbSystemObject = -2147483646L;  // 0x80000002 as a 32-bit Long
// The locale of a new database (general sort order, code page 1252).
inline constexpr char dbLangGeneral[] = ";LANGID=0x0409;CP=1252;COUNTRY=0";

namespace detail {
struct WorkspaceImpl;
struct BaseImpl;
struct RecordsetImpl;
}  // namespace detail

class Field {
 public:
  Field() = default;
  Field(const QString& name, int type, int size = 0);

  const QString& Name() const { return nombre_; }
  int Type() const { return tipo_; }
  int Size() const;
  long Attributes() const { return atributos_; }
  bool AllowZeroLength() const { return vacio_; }
  bool Required() const { return requerido_; }
  int OrdinalPosition() const { return ordinal_; }
  // The table and column a record set's field comes from (empty for an expression).
  const QString& SourceTable() const { return tablaOrigen_; }
  const QString& SourceField() const { return campoOrigen_; }

  void SetSize(int size) { tamano_ = size; }
  void SetAttributes(long attributes) { atributos_ = attributes; }
  // On a field of a table that exists these change the table at once.
  void SetAllowZeroLength(bool allow);
  void SetRequired(bool required);

 private:
  friend struct detail::BaseImpl;
  friend struct detail::RecordsetImpl;
  friend struct detail::WorkspaceImpl;
  friend class Fields;
  QString nombre_;
  int tipo_ = dbText;
  int tamano_ = 0;
  long atributos_ = 0;
  bool vacio_ = false;
  bool requerido_ = false;
  int ordinal_ = 0;
  QString tablaOrigen_, campoOrigen_;
  std::weak_ptr<detail::BaseImpl> base_;  // set on a field of an existing table
  QString tabla_;
};

class Fields {
 public:
  int Count() const { return int(campos_.size()); }
  // By position or by name (without regard to case); error 3265 when there is none.
  const Field& operator[](int i) const;
  Field& operator[](int i);
  const Field& operator[](const QString& name) const;
  Field& operator[](const QString& name);
  int IndexOf(const QString& name) const;  // -1 when absent
  // On the fields of an existing table: ALTER TABLE ADD / DROP COLUMN.
  void Append(const Field& field);
  void Delete(const QString& name);
  auto begin() const { return campos_.begin(); }
  auto end() const { return campos_.end(); }
  struct Nombres;  // the positions by name (motor.h)

 private:
  friend struct detail::BaseImpl;
  friend struct detail::RecordsetImpl;
  friend class TableDef;
  friend struct detail::WorkspaceImpl;
  // Each name's first position, made once with the fields of a table's definition or of a
  // record set's statement and shared by every list copied from them; a list changed any
  // other way goes without it.
  static std::shared_ptr<const Nombres> Indexar(const std::vector<Field>& campos);
  std::vector<Field> campos_;
  std::shared_ptr<const Nombres> nombres_;
  std::weak_ptr<detail::BaseImpl> base_;
  QString tabla_;
};

class Index {
 public:
  Index() = default;
  explicit Index(const QString& name) : nombre_(name) {}
  const QString& Name() const { return nombre_; }
  // The fields as the engine lists them: "+Codigo;+Contador" ("-" for descending).
  QString Fields() const;
  const std::vector<std::pair<QString, bool>>& FieldList() const { return campos_; }
  bool Primary() const { return primario_; }
  bool Unique() const { return unico_; }
  bool Required() const { return requerido_; }
  bool IgnoreNulls() const { return ignorar_; }
  void AppendField(const QString& name, bool descending = false) { campos_.emplace_back(name, descending); }
  void SetPrimary(bool b) { primario_ = b; }
  void SetUnique(bool b) { unico_ = b; }
  void SetRequired(bool b) { requerido_ = b; }
  void SetIgnoreNulls(bool b) { ignorar_ = b; }

 private:
  friend struct detail::BaseImpl;
  friend struct detail::WorkspaceImpl;
  QString nombre_;
  QString nombreSqlite_;
  std::vector<std::pair<QString, bool>> campos_;
  bool primario_ = false, unico_ = false, requerido_ = false, ignorar_ = false;
};

class Indexes {
 public:
  int Count() const { return int(indices_.size()); }
  const Index& operator[](int i) const;
  const Index& operator[](const QString& name) const;
  int IndexOf(const QString& name) const;
  void Append(const Index& index);  // CREATE INDEX on an existing table
  void Delete(const QString& name);
  auto begin() const { return indices_.begin(); }
  auto end() const { return indices_.end(); }

 private:
  friend struct detail::BaseImpl;
  friend class TableDef;
  std::vector<Index> indices_;
  std::weak_ptr<detail::BaseImpl> base_;
  QString tabla_;
};

class TableDef {
 public:
  TableDef() = default;
  explicit TableDef(const QString& name) : nombre_(name) {}
  const QString& Name() const { return nombre_; }
  long Attributes() const { return atributos_; }
  // A linked table: ";DATABASE=" + the file, and the table's name there.
  const QString& Connect() const { return conexion_; }
  const QString& SourceTableName() const { return origen_; }
  void SetConnect(const QString& c) { conexion_ = c; }
  void SetSourceTableName(const QString& s) { origen_ = s; }
  // On a temporary definition the collections come as copies, so that a loop over
  // db.TableDefs()["T"].Fields() holds what it walks.
  jet::Fields& Fields() & { return campos_; }
  const jet::Fields& Fields() const& { return campos_; }
  jet::Fields Fields() && { return std::move(campos_); }
  jet::Indexes& Indexes() & { return indices_; }
  const jet::Indexes& Indexes() const& { return indices_; }
  jet::Indexes Indexes() && { return std::move(indices_); }
  Field CreateField(const QString& name, int type, int size = 0) const { return Field(name, type, size); }
  Index CreateIndex(const QString& name) const { return Index(name); }

 private:
  friend struct detail::BaseImpl;
  QString nombre_;
  long atributos_ = 0;
  QString conexion_, origen_;
  jet::Fields campos_;
  jet::Indexes indices_;
};

class TableDefs {
 public:
  int Count() const { return int(tablas_.size()); }
  const TableDef& operator[](int i) const&;
  TableDef& operator[](int i) &;
  TableDef operator[](int i) &&;
  const TableDef& operator[](const QString& name) const&;
  TableDef& operator[](const QString& name) &;
  TableDef operator[](const QString& name) &&;
  int IndexOf(const QString& name) const;
  // Creates the table (or, with a Connect, the link) in the database.
  void Append(const TableDef& table);
  void Delete(const QString& name);
  auto begin() const { return tablas_.begin(); }
  auto end() const { return tablas_.end(); }

 private:
  friend struct detail::BaseImpl;
  std::vector<TableDef> tablas_;
  std::weak_ptr<detail::BaseImpl> base_;
};

class Recordset {
 public:
  Recordset();
  ~Recordset();
  Recordset(const Recordset&);
  Recordset& operator=(const Recordset&);
  Recordset(Recordset&&) noexcept;
  Recordset& operator=(Recordset&&) noexcept;

  bool IsOpen() const;
  int Type() const;
  bool Updatable() const;
  bool Bof() const;
  bool Eof() const;
  bool NoMatch() const;
  long RecordCount() const;
  long AbsolutePosition() const;  // -1 without a current record
  void SetAbsolutePosition(long position);

  void MoveFirst();
  void MoveLast();
  void MoveNext();
  void MovePrevious();

  // Criteria are the engine's expressions over the fields ("Codigo = ? AND Contador = 3");
  // values go in as parameters. Not on table record sets (3251).
  void FindFirst(const QString& criteria, const Parametros& params = {});
  void FindLast(const QString& criteria, const Parametros& params = {});
  void FindNext(const QString& criteria, const Parametros& params = {});
  void FindPrevious(const QString& criteria, const Parametros& params = {});

  // Table record sets: the current index by name, and Seek on it with "=", ">=", ">", "<=" or
  // "<" and the first key values (fewer than the index's fields compare those only).
  QString Index() const;
  void SetIndex(const QString& name);
  void Seek(const QString& comparison, const Parametros& keys);

  QByteArray Bookmark() const;
  void SetBookmark(const QByteArray& bookmark);
  QByteArray LastModified() const;

  int EditMode() const;
  void AddNew();
  void Edit();
  void Update();
  void CancelUpdate();
  void Delete();
  void Requery();
  // A second cursor over the same rows, without a current record; bookmarks are shared.
  Recordset Clone() const;
  void Close();

  const jet::Fields& Fields() const;
  Valor Field(const QString& name) const;
  Valor Field(int position) const;
  Valor operator[](const QString& name) const { return Field(name); }
  void SetField(const QString& name, const Valor& value);
  void SetField(int position, const Valor& value);

 private:
  friend struct detail::BaseImpl;
  explicit Recordset(std::shared_ptr<detail::RecordsetImpl> impl);
  detail::RecordsetImpl& Impl() const;            // standing where it should (a pending first row read)
  detail::RecordsetImpl& ImplSinPosicion() const;  // as it is, for what moves it itself
  std::shared_ptr<detail::RecordsetImpl> impl_;
};

class Database {
 public:
  Database() = default;
  bool IsOpen() const;
  QString Name() const;  // the file's path
  bool Updatable() const;
  // Closes its record sets (and their clones) first; an edit under way in one is lost.
  void Close();

  // An action query in the engine's SQL; "?" marks the parameters, bound in order.
  void Execute(const QString& sql, const Parametros& params = {});
  long RecordsAffected() const;
  // A table's name or a SELECT; type 0 opens a table record set on a local table and a
  // dynaset otherwise.
  Recordset OpenRecordset(const QString& source, int type = 0, int options = 0, const Parametros& params = {});
  // A table's name or a SELECT read once through, in a snapshot's order, each row handed over
  // as one line: every value's text (Valor::Texto(), Null empty) followed by separador, with
  // where each value's text ends in it. The texts come from the statement as it steps, without
  // the typed values or a copy of the rows; the line is only valid during the call. The reading
  // ends when porFila returns false.
  using PorFilaDeTexto = std::function<bool(const QString& linea, const std::vector<qsizetype>& finales)>;
  void LeerComoTexto(const QString& fuente, QChar separador, const PorFilaDeTexto& porFila,
                     const Parametros& params = {});

  // Read afresh on every call (so no Refresh is needed); system tables are never listed.
  jet::TableDefs TableDefs() const;
  // SQLite's check of the file as ComprobarBaseDatos makes it, on this connection.
  QString Integridad(bool rapida = true) const;
  // Replaces the password (an empty one removes it); the old one must be the database's (3031).
  void NewPassword(const QString& oldPassword, const QString& newPassword);
  TableDef CreateTableDef(const QString& name) const { return TableDef(name); }

 private:
  friend class Workspace;
  friend class Transaccion;
  explicit Database(std::shared_ptr<detail::BaseImpl> impl) : impl_(std::move(impl)) {}
  detail::BaseImpl& Impl() const;
  std::shared_ptr<detail::BaseImpl> impl_;
};

class Workspace {
 public:
  Workspace();
  ~Workspace();
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;
  // The program's workspace (Workspaces(0)).
  static Workspace& Predeterminado();

  // connect carries the password as ";pwd=...". A database held exclusively elsewhere fails
  // with 3356; an exclusive opening of one in use elsewhere with 3045; another password with
  // 3031; a missing file with 3024 and a missing folder with 3044.
  Database OpenDatabase(const QString& path, bool exclusive = false, bool readOnly = false,
                        const QString& connect = {});
  // An existing file fails with 3204. The locale may carry ";pwd=..." for a password.
  Database CreateDatabase(const QString& path, const QString& locale = dbLangGeneral);

  void BeginTrans();
  void CommitTrans();
  void Rollback();

 private:
  friend class Transaccion;
  std::shared_ptr<detail::WorkspaceImpl> impl_;
};

// A transaction of a workspace (or of the workspace a database was opened in) that is rolled
// back when it goes out of scope unconfirmed, an error included. Inside another transaction it
// is a savepoint of it.
class Transaccion {
 public:
  explicit Transaccion(Workspace& ws);
  explicit Transaccion(const Database& db);
  ~Transaccion();
  Transaccion(const Transaccion&) = delete;
  Transaccion& operator=(const Transaccion&) = delete;
  void Confirmar();

 private:
  void Comenzar();
  std::shared_ptr<detail::WorkspaceImpl> ws_;
  int nivel_ = 0;  // the workspace's depth with this transaction open; 0 once ended
};

// Transactions of a workspace confirmed in groups: each confirmation flushes the disk, so a long
// run confirms once its group holds so many items or has lasted so long, and a crash loses at
// most that moment of work. An item may still be a Transaccion of its own inside the group (a
// savepoint), undone alone. An unconfirmed group is rolled back when it goes out of scope.
class GrupoTransacciones {
 public:
  explicit GrupoTransacciones(const Database& db, int porGrupo = 200, int msPorGrupo = 500)
      : db_(db), porGrupo_(porGrupo), ms_(msPorGrupo) {}
  // Opens a group when none is open.
  void Abrir();
  // One item done: the group is confirmed once full or old enough.
  void Contar();
  // Confirms the open group, if any.
  void Confirmar();
  bool Abierto() const { return t_.has_value(); }

 private:
  Database db_;
  int porGrupo_, ms_;
  std::optional<Transaccion> t_;
  QElapsedTimer reloj_;
  int enGrupo_ = 0;
};

// Compacts the file into a new one (3204 when it exists); the password, with its verifier,
// goes along. The source must be free (opened by no one).
void CompactDatabase(const QString& source, const QString& destination, const QString& connect = {});
// What SQLite's check of the file finds wrong, its first finding; empty when the file is sound.
// rapida: the quick check (pages and rows, not the indexes against the rows). Never raises.
QString ComprobarBaseDatos(const QString& path, bool rapida = false);

// A table of a rebuilt database whose rows did not all come back.
struct TablaReparada {
  QString tabla;
  long recuperadas = 0;
  long perdidas = 0;
  // Exacta: perdidas is the number lost (an index of the table still listed them); Cota: at
  // most that many were lost; Desconocida: how many is not known (perdidas counts the rows that
  // read but could not be kept).
  enum Cuenta { Exacta, Cota, Desconocida } cuenta = Exacta;
};
struct InformeReparacion {
  bool sana = true;  // nothing was wrong, nothing changed
  QString guardada;  // the file as it was, kept beside it, when it was rebuilt
  std::vector<TablaReparada> tablas;
  QStringList sinDefinicion;  // tables whose definition did not read: made empty from the template
};
// Checks the file and, when it is damaged, rebuilds it from every definition and every row
// that still reads (the definitions it lost from the template, when given, so that the schema is
// whole), checks the rebuilt file and puts it in place of the old, which is kept beside it
// ("<name>.Dañada.<yyyymmddhhmmss>", its owner's only). A password whose verifier was lost is
// given again from connect. The file must be free. Raises vex::Error (3049 when nothing reads).
InformeReparacion RepairDatabase(const QString& path, const QString& plantilla = {}, const QString& connect = {});
// A consistent copy of the file made with SQLite's online backup while others may be using it;
// the destination is replaced only once the copy is whole. The file is not opened as a
// database (no password asked).
void CopiarBaseDatos(const QString& origen, const QString& destino);

}  // namespace vex::jet
