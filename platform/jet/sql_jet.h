#pragma once
// The SQL dialect of the program's statements turned into SQLite's. The statements keep their
// own form ("[names]", "double-quoted" and #12/31/2022# literals, True/False, "&" and "+" on
// texts, "DISTINCTROW", "DELETE * FROM", "SELECT ... INTO", "CREATE INDEX ... WITH PRIMARY",
// "Mid$" and the other functions); this unit reads them and writes the statement SQLite runs
// on the database's attached schema, or the definition that the engine carries out itself.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace vex::jet::sql {

// A table as SQLite names it: the schema it is attached as and its name there.
struct Tabla {
  QString esquema;
  QString nombre;
};

struct Columna {
  QString nombre;
  int tipo = 0;  // DAO type number
};

// What the translation needs to know of the database that runs the statement.
class Contexto {
 public:
  virtual ~Contexto() = default;
  virtual QString Esquema() const = 0;
  // A table or a linked table of the database; nothing when the name is unknown.
  virtual std::optional<Tabla> Resolver(const QString& nombre) = 0;
  virtual std::vector<Columna> Columnas(const Tabla& tabla) = 0;
};

// A column definition of CREATE TABLE / ALTER TABLE ADD COLUMN.
struct DefCampo {
  QString nombre;
  int tipo = 0;
  int tamano = 0;        // characters of a text (10) or bytes of a binary (9)
  bool contador = false;
  bool requerido = false;
  bool permiteVacio = false;
};

struct DefIndice {
  QString nombre;
  QString tabla;
  std::vector<std::pair<QString, bool>> campos;  // name, descending
  bool unico = false;
  bool primario = false;
  bool requerido = false;     // DISALLOW NULL
  bool ignorarNulos = false;  // IGNORE NULL
};

struct CrearTabla {
  QString tabla;
  std::vector<DefCampo> campos;
  std::vector<DefIndice> indices;
};
struct AnadirColumna {
  QString tabla;
  DefCampo campo;
};
struct QuitarColumna {
  QString tabla, columna;
};
struct CrearIndice {
  DefIndice indice;
};
struct QuitarIndice {
  QString tabla, nombre;
};
struct QuitarTabla {
  QString tabla;
};
// A statement SQLite runs as it is (after translation).
struct Consulta {
  QString sql;
  bool seleccion = false;
  // A selection over one table without grouping: the pieces a dynaset needs to read one row
  // again by its rowid and to write through to the table.
  bool simple = false;
  Tabla tabla;
  QString referencia;  // how the statement names the table ("alias" or "schema"."table")
  QString lista;       // the select list
  QString desde;       // what follows FROM, without WHERE/ORDER BY
  QString resto;       // WHERE ... ORDER BY ...
};
struct SeleccionInto {
  QString tabla;  // the new table, in the database's own schema
  Consulta seleccion;
};

using Orden = std::variant<Consulta, SeleccionInto, CrearTabla, AnadirColumna, QuitarColumna, CrearIndice,
                           QuitarIndice, QuitarTabla>;

Orden Traducir(QStringView jet, Contexto& ctx);

// A find criterion over the fields of a record set.
QString TraducirCriterio(QStringView criterio, Contexto& ctx, const std::vector<Columna>& campos);

// DAO type of a declared column type ("TEXT(20)", "CURRENCY", "COUNTER"...): type, size and
// counter; nothing for a word the engine does not know.
struct TipoDeclarado {
  int tipo = 0;
  int tamano = 0;
  bool contador = false;
};
std::optional<TipoDeclarado> LeerTipo(QStringView declarado);

QString Entrecomillar(const QString& identificador);  // "name" for SQLite
QString Literal(const QString& texto);                // 'text' for SQLite

}  // namespace vex::jet::sql
