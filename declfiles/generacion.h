#pragma once
// The batch run behind the print dialog: for every code the due model-100 and model-714
// declarations of its stored results, each laid out through its template by its writer.
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/base/currency.h"

namespace vex {

namespace jet {
class Database;
}
struct Calculo;
class EntradaAbierta;

// The amount format of the writers and fillers: two decimals, a minus sign, nothing for zero.
inline QString FormatoImporteFicheros;

// What a writer is handed for one due row. The run has placed TablasCalculo: 0 on the
// taxpayer, 18 on the row, 19 on the regional table.
struct DeclaracionDebida {
  Calculo& c;
  std::vector<Currency>& casillas;   // the row's Cantidad
  std::vector<Currency>& casillas2;  // empty, for the model-100 writer
  QString fecha;
  QString carpeta;    // the declarations folder, ending in "/"
  QString plantilla;  // the template's path
  int paginas = 0;
  int opcion714 = 0;
  // The taxpayer form the print dialog was opened from, whose state field a written file marks;
  // none from the main menu.
  EntradaAbierta* entrada = nullptr;
};

struct ServiciosGeneracion {
  // Opens the calculation tables (AbrirTablasCalculo unless set).
  std::function<bool(Calculo&)> AbrirTablas;
  // Calculates one code afresh, so that what its writers read of the last calculation is its
  // own; false when the calculation failed. When unset the stored results are used as they are.
  std::function<bool(const QString& codigo)> Recalcular;
  // The writers: the stem of the file written ("NIF0" / "NIF1"), nothing when no file was written.
  std::function<std::optional<QString>(DeclaracionDebida&)> GenerarXMLRenta;
  std::function<std::optional<QString>(DeclaracionDebida&)> GenerarFichero714;
};

struct ResultadoGeneracion {
  // "|C1|C2_@_|S1|S2", or empty when no file was written.
  QString resultado;
  // The codes whose files could not all be written, in list order, each once.
  QStringList fallidos;
  // Code and stem of every file written, in order.
  std::vector<std::pair<QString, QString>> ficheros;
  QString modelo;  // the model of the last template loaded
};

// modo 1 generates files (models 100 and 714); any other mode the listing wording, model 100
// only. carpeta ends in "/"; entrada: the taxpayer form the run was started from, if any.
ResultadoGeneracion GenerarFicherosDeclaraciones(Calculo& c, const ServiciosGeneracion& s, const QString& codigos,
                                                 int modo, int opcion714, const QString& carpeta,
                                                 const QString& fecha, EntradaAbierta* entrada = nullptr);

// The file of a stem in the declarations folder; nothing when the stem (built from a stored
// tax ID) would leave the folder or is empty.
std::optional<QString> RutaDeclaracion(const QString& carpeta, const QString& stem, const QString& extension);

// Whether the database holds that table. While a generation run lasts (it changes no schema) each
// database and table is looked up in the schema once; outside one, afresh on every call.
bool HayTablaEnGeneracion(const jet::Database& db, const QString& tabla);

// The run's memory of those lookups; one made while another lives stands in for it until it ends.
class EsquemaDeLaEjecucion {
 public:
  EsquemaDeLaEjecucion();
  ~EsquemaDeLaEjecucion();
  EsquemaDeLaEjecucion(const EsquemaDeLaEjecucion&) = delete;
  EsquemaDeLaEjecucion& operator=(const EsquemaDeLaEjecucion&) = delete;

 private:
  friend bool HayTablaEnGeneracion(const jet::Database& db, const QString& tabla);
  std::map<std::pair<QString, QString>, bool> vistas_;  // (database file, table)
  EsquemaDeLaEjecucion* anterior_ = nullptr;
};

// The box image of a stored column (every box 0 beyond the stored bytes).
std::vector<Currency> CasillasDesdeBloque(const QByteArray& bloque);

}  // namespace vex
