#pragma once
// What tells one edition of the program from another: its years, names, version, the days of
// its version notice and the size of its box array.
#include <QString>
#include <cstddef>
#include <vector>

namespace vex {

// Column types of an upgrade, with DAO's numbers.
enum TipoColumnaReforma : int { kReformaByte = 2, kReformaMoneda = 5, kReformaTexto = 10 };

struct ColumnaReforma {
  const char* nombre;
  int tipo;
  int tamano;  // text columns only
};

// One step of the register's upgrade at each opening of the databases. A step that drops acts
// while its test column is in Contribuyentes, one that adds when it is missing: it appends the
// columns, fills every Null of every row and, when it has a value, writes it into every row's
// first added column.
struct PasoReforma {
  const char* prueba;
  std::vector<ColumnaReforma> anadir;
  const char* valor;
  std::vector<const char*> eliminar;
};

// What an edition's program offers beside the register, data entry, the code exchange, the year
// transfer and the office's utilities, which every edition has.
struct VentanasEdicion {
  // The calculation, the declaration files and their printing, the result screens, the listings
  // and the agency's exchanges: the newest edition's alone.
  bool calculo = false;
  // The telephone fields dial through the modem.
  bool telefonoModem = false;
  // The family form's contributions button.
  bool cotizacionesMiembros = false;
  // The property form's COVID expenses.
  bool gastosCovid = false;
  // The depreciation dialog's property selector, one accessory item at a time.
  bool selectorInmuebles = false;
  // The fiscal-year 2019 main window's own: the backup in pieces and its restore, the manual
  // updater, the import of the agency's model-100 files, the data-entry forms' picture bars, the
  // taxpayer form's notes dialog and "Salir".
  bool utilidades2019 = false;
};

struct Edicion {
  int ejercicio;           // fiscal year: window caption, declaration files, agency parameters
  int campana;             // campaign year: local names, edition folder
  const char* sufijo;      // two last digits of the campaign year
  const char* sufijoAnterior;
  const char* version;
  int avisoDesdeDia, avisoDesdeMes, avisoHastaDia, avisoHastaMes;  // notice window, campaign year
  int numCasillas;         // boxes 0 .. numCasillas - 1 of one declaration column
  // The upgrade of the register, in order (the newest edition has none).
  std::vector<PasoReforma> reformaRegistro;
  // Null fields are filled by RellenarCamposNulos, which lets a refused assignment reach its
  // caller, instead of IniCamposRegistro, which passes it over.
  bool rellenoEstricto;
  // The detail database holds Cotizaciones: 35 per-taxpayer tables, else 34.
  bool cotizaciones;
  // The taxpayer export file's [Control] block carries "Incidencia=".
  bool incidenciaExportacion;
  // The support export's contact data need a telephone and an e-mail, else either of them.
  bool contactoCompleto;
  VentanasEdicion ventanas;

  // Bytes of one column's image: one 8-byte currency value per box.
  std::size_t BytesBloque() const { return std::size_t(numCasillas) * 8; }
  QString Sufijo() const { return QString::fromLatin1(sufijo); }
  QString SufijoAnterior() const { return QString::fromLatin1(sufijoAnterior); }
  QString Version() const { return QString::fromLatin1(version); }
  QString Campana() const { return QString::number(campana); }
  QString Ejercicio() const { return QString::number(ejercicio); }
  // "KWO" + suffix.
  QString IdAplicacion() const { return QStringLiteral("KWO") + Sufijo(); }
};

// The edition this program was built for.
const Edicion& EdicionActual();
// The edition of a fiscal year, or none.
const Edicion* EdicionDeEjercicio(int ejercicio);

const Edicion& EdicionFy2022();
const Edicion& EdicionFy2021();
const Edicion& EdicionFy2020();
const Edicion& EdicionFy2019();

}  // namespace vex
