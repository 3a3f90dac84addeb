#pragma once
// The schema upgrade run each time the databases are opened, and the column toolkit the
// editions' upgrades use: add, drop, retype and rename columns keeping their data.
#include <QString>
#include <functional>
#include <vector>

namespace vex {

struct Edicion;

namespace jet {
class Database;
class TableDef;
}  // namespace jet

// A column to add or the new definition of one: name, DAO type, size (text columns only).
struct CampoDef {
  QString nombre;
  int tipo = 0;
  int tamano = 0;
};
struct CampoRenombre {
  QString antiguo;
  QString nuevo;
};

// The upgrade of the register Contribuyentes, run after every opening of the databases before
// ReformatearDbApl: the current edition's steps (none in the newest one). Always true; an error
// reaches the caller with RsContribuyentes open again on "Principal". A step that acted leaves
// it at the first record; a run that finds nothing to do leaves it as it was.
bool ReformatearBD();
bool ReformatearBD(const Edicion& ed);
// Adds to the detail database the columns of this edition that it lacks, giving the existing
// rows a value. Failures of the final update reach the caller.
void ReformatearDbApl();

// Who reports a routine's errors and where its steps are shown: the start-up upgrade's
// ("Rutinas Generales", labels as "CampoAñadir()"), the maintenance and protection modules'
// and the windows' (labels with the result mark, "CampoAñadir%()"), which may show each step.
struct ContextoRutinas {
  QString modulo = QStringLiteral("Rutinas Generales");
  bool marca = false;
  // Level 0 a heading, 1 a table, 2 a column or statement.
  std::function<void(int nivel, const QString& texto)> progreso;
  // A type change is checked with CampoCompatible first.
  bool comprobarTipos = false;

  QString Rutina(const char* nombre) const;
  void Progreso(int nivel, const QString& texto) const;
};
ContextoRutinas RutinasMantenimiento();
ContextoRutinas RutinasProteccion();

// Each routine reports an error through TratarError; the answer "repeat" runs the failing
// statement again, any other ends the routine with false. Entries with an empty name are skipped.

// Adds the listed columns the table lacks; text and memo columns allow empty texts. Each added
// column is shown at level 2.
bool CampoAñadir(jet::Database& db, const QString& tabla, const std::vector<CampoDef>& campos,
                 const ContextoRutinas& ctx = {});
// Drops the listed columns the table has.
bool CampoEliminar(jet::Database& db, const QString& tabla, const std::vector<QString>& nombres,
                   const ContextoRutinas& ctx = {});
// Gives existing columns a new type (and size), keeping their values as the engine converts them.
bool CampoCambiarTipo(jet::Database& db, const QString& tabla, const std::vector<CampoDef>& campos,
                      const ContextoRutinas& ctx = {});
// Renames columns keeping their values. A pair whose old column is missing or whose new column
// exists already is left alone, its old column kept: nothing is dropped that was not copied.
bool CampoRenombrar(jet::Database& db, const QString& tabla, const std::vector<CampoRenombre>& pares,
                    const ContextoRutinas& ctx = {});

// True when every listed type change of an existing column keeps its data; otherwise says why
// ("Información") and changes nothing. Numbers may widen or become texts, texts memos.
bool CampoCompatible(jet::Database& db, const QString& tabla, const std::vector<CampoDef>& campos,
                     const ContextoRutinas& ctx = RutinasMantenimiento());

// The type of a column in a table definition: TipoCampoSQL's word, "COUNTER" for an
// auto-increment long, a text with its size ("TEXT(20)").
QString NombreTipoCampo(int tipo, long atributos, int tamano);
// TipoCampoSQL's word with every long a plain "LONG"; "" for unknown numbers.
QString NombreTipoDao(int tipo);
// A table of that name, without regard to case; true also when the list cannot be read.
bool TablaExiste(const jet::Database& db, const QString& nombre);
// Every text and memo column of the table accepts empty texts; errors are passed over.
void PermitirCadenasVacias(jet::Database& db, const QString& tabla);

// Creates the template's table in db with its columns, then (permitirVacias) lets its texts be
// empty, then its indexes (AñadirIndices).
bool AñadirFichero(jet::Database& db, const jet::TableDef& plantilla, const ContextoRutinas& ctx,
                   bool permitirVacias);
// Replaces the indexes of db's table of that name by the template's, with the template's options,
// all in one transaction: a required index that the data's Nulls refuse is made without
// "DISALLOW NULL", and one that they refuse even so (a primary one) leaves the table with the
// indexes it had, and the answer is false.
bool AñadirIndices(jet::Database& db, const jet::TableDef& plantilla, const ContextoRutinas& ctx);
// When the table is missing: shows it at level 1 and runs the CREATE statement and the further
// ones (its indexes) in order.
bool FicheroAñadir(jet::Database& db, const QString& tabla, const QString& crear, const std::vector<QString>& otras,
                   const ContextoRutinas& ctx = RutinasMantenimiento());
// Shows "Actualizar campos" at level 2 and runs the statement.
bool CampoActualizar0(jet::Database& db, const QString& sql, const ContextoRutinas& ctx = RutinasMantenimiento());
// The representatives' table in the general database when it lacks one.
bool CrearRepresentantes2011();
// Repairs and compacts the database in place, keeping its password, when its file system has
// room for it (shown at level 0); otherwise says so. False when it was not done.
bool CompactarRenta(const QString& ruta, const ContextoRutinas& ctx = RutinasMantenimiento());

}  // namespace vex
