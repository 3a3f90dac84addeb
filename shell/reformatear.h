#pragma once
// The schema upgrade run each time the databases are opened, and the column toolkit the
// editions' upgrades use: add, drop, retype and rename columns keeping their data.
#include <QString>
#include <vector>

namespace vex {

namespace jet {
class Database;
}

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

// The edition's one-time upgrade; true when ReformatearDbApl is to run (always, in this edition).
bool ReformatearBD();
// Adds to the detail database the columns of this edition that it lacks, giving the existing
// rows a value. Failures of the final update reach the caller.
void ReformatearDbApl();

// Each routine reports an error through TratarError; the answer "repeat" runs the failing
// statement again, any other ends the routine with false. Entries with an empty name are skipped.

// Adds the listed columns the table lacks; text and memo columns allow empty texts.
bool CampoAñadir(jet::Database& db, const QString& tabla, const std::vector<CampoDef>& campos);
// Drops the listed columns the table has.
bool CampoEliminar(jet::Database& db, const QString& tabla, const std::vector<QString>& nombres);
// Gives existing columns a new type (and size), keeping their values as the engine converts them.
bool CampoCambiarTipo(jet::Database& db, const QString& tabla, const std::vector<CampoDef>& campos);
// Renames columns keeping their values. A pair whose old column is missing or whose new column
// exists already is left alone, its old column kept: nothing is dropped that was not copied.
bool CampoRenombrar(jet::Database& db, const QString& tabla, const std::vector<CampoRenombre>& pares);

}  // namespace vex
