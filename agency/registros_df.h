#pragma once
// The agency's fiscal-data records as the import reads them: the files of both holders loaded
// into a record list, the list of target tables, the map from a record's type to its table,
// the decodings of a record's fixed-position fields, and the interpretation that turns every
// record into proposed rows of the scratch databases, with one list line per proposed row.
// The record families are rows of a table (tipo -> interpreter, TiposDF); a family adds its
// rows there and uses the decodings and row helpers of InterpretacionDF.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "platform/base/currency.h"
#include "platform/jet/dao.h"

namespace vex {

inline const QString kTitularDeclarante = QStringLiteral("D-Declarante");
inline const QString kTitularConyuge = QStringLiteral("C-Cónyuge");

struct RegistroDF {
  QString titular;      // kTitularDeclarante or kTitularConyuge: the file it came from
  QString tipo;         // the type code, as the load sets it
  QString descripcion;  // shown in the list
  QString linea;        // the whole line, trimmed; character 1 is "2" or "3"
  QChar Letra() const { return titular.isEmpty() ? QChar() : titular[0]; }
};

// The n characters from position p (counted from 1); past the end, what there is ("" at worst).
QString TrozoDF(const QString& linea, int p, int n);

// What the load gathers: the records in file order (the declarant's first) and the lines that
// complete other records.
struct LecturaDF {
  std::vector<RegistroDF> registros;
  QString nombreTitular;  // description of the "TI00001" record
  QString ctpDeclarante, ctpConyuge;  // each holder's first "CTP" line
  QString arDeclarante, arConyuge;    // the holder's "AR" lines with (58, 20) filled, joined by "|"
  QString atDeclarante, atConyuge;    // the holder's "AT" lines with (59, 25) filled, joined by "|"
};

// One line of a holder's file into the reading (type, description, exclusions); false when
// the line is no record. codigoNuevo: the identity and domicile records are taken too.
bool LeerLineaDF(const QString& linea, const QString& titular, bool codigoNuevo, LecturaDF& lectura);
// Both files of the code in the folder (code + "_D.KWO", code + "_C.KWO", a missing one
// skipped), read as Windows-1252. An unreadable file is an error.
LecturaDF CargarRegistrosDF(const QString& carpeta, const QString& codigo, bool codigoNuevo);

// The target tables by index (0 "Actividades Agrarias" ... 14 "Cotizaciones") with the form
// whose defaults a new row takes ("" for 10 and 14).
inline constexpr int kTablasTraspaso = 15;
inline constexpr int kTablaContribuyentes = 10;
struct TablaTraspaso {
  const char* tabla;
  const char* formulario;
};
const std::array<TablaTraspaso, kTablasTraspaso>& FicherosTraspaso();
// The table index of a type code (exact comparison); -1 and 0 are not interpreted.
int NumeroFichero(const QString& tipo);
// The first entry equal to the name, both upper-cased; -1 when none.
int IndiceFicheroDF(const QStringList& lista, const QString& nombre);
// "yyyymmdd" as "dd-mm-yyyy".
QString RatornaFecha(const QString& texto);
// The text cut or padded with blanks to the width in twips (15 to a pixel) of the measure.
QString CortarString(const QString& texto, int twips, const std::function<int(const QString&)>& anchoPixeles);

class InterpretacionDF;
using InterpreteDF = std::function<void(InterpretacionDF&, const RegistroDF&)>;
// A record type the interpretation takes: its code, the kind text of its list lines, whether
// the frame starts its row (Codigo and the form's defaults) and saves it with its line, and
// what it does.
struct TipoDF {
  QString tipo;
  QString clase;
  bool filaDelMarco;
  InterpreteDF interpretar;
};
// Every family's types; a type not here is passed over.
const std::vector<TipoDF>& TiposDF();
// The families.
std::vector<TipoDF> TiposTrabajo();
std::vector<TipoDF> TiposMobiliario();
std::vector<TipoDF> TiposGanancias();
std::vector<TipoDF> TiposInmuebles();
std::vector<TipoDF> TiposDeducciones();
std::vector<TipoDF> TiposTitulares();
std::vector<TipoDF> TiposMaternidad();
std::vector<TipoDF> TiposPendientes();
// The class of movable-capital income of an "REA" or "REG" record by its key.
QString ClaseRendimientoDF(const QString& tipo, const QString& clave);

// The registered spouse's row into the scratch members when none was proposed (before the
// second pass of an import with a spouse); the Contador of the copy, 0 when none was made.
long CopiarConyugeRegistrado(InterpretacionDF& d);
// The contributions of the record's holder (its "CTP" line) into the code's Cotizaciones row;
// its list line when the row is new.
void CotizacionesDF(InterpretacionDF& d, const RegistroDF& r);
// The code's Cotizaciones row, being edited; true when it was started now.
bool SituarCotizacionesDF(InterpretacionDF& d);
// Saves it, with its list line when new.
void GrabarCotizacionesDF(InterpretacionDF& d, const RegistroDF& r, bool nueva);
// The contribution of month 0..11 of a "CTP" line.
Currency ImporteCtp(InterpretacionDF& d, const QString& ctp, int mes);

// What the interpretation is given and what it leaves for the transfer.
struct EstadoImportacion {
  QString codigo;
  bool codigoNuevo = false;
  bool hayConyuge = false;
  bool declaranteCasado = false;
  QString refDeclarante, refConyuge, validezConyuge;
  QString nifDeclarante;  // the declarant's NIF the window holds
  // Set by the families and read by the transfer's notices.
  bool descendientesImportados = false;
  bool viviendaTraspasada = false;
  bool hijoGuarderiaAnadido = false;
  QString nombreHijoGuarderia;
  bool conyugeNoCasado = false;
};

class InterpretacionDF {
 public:
  // detalle and general: the scratch databases. The measure gives a text's width in pixels
  // in the list's font.
  InterpretacionDF(EstadoImportacion& estado, const LecturaDF& lectura, jet::Database& detalle,
                   jet::Database& general, std::function<int(const QString&)> anchoPixeles);

  // Both passes over the records ("3" first, then "1" and "2"). False when an unexpected error
  // ended it (reported): what was made stays, but it is incomplete.
  bool Presentar();

  // The list lines and the tables that received rows, in the order they came.
  const QStringList& Lineas() const { return lineas_; }
  const QStringList& Ficheros() const { return ficheros_; }

  EstadoImportacion& Estado() { return estado_; }
  // The scratch detail database, for the families' lookups among the rows proposed so far.
  jet::Database& Detalle() { return detalle_; }
  const LecturaDF& Lectura() const { return lectura_; }

  // Decodings of the current record's fields.
  Currency AeatNum(const QString& texto, const QString& clase);
  QString Texto(const RegistroDF& r, int p, int n) const { return TrozoDF(r.linea, p, n).trimmed(); }
  Currency Importe(const RegistroDF& r, int p, int n) { return AeatNum(TrozoDF(r.linea, p, n), QStringLiteral("D")); }
  Currency Entero(const RegistroDF& r, int p, int n) { return AeatNum(TrozoDF(r.linea, p, n), QStringLiteral("N")); }
  int Pequeno(const RegistroDF& r, int p, int n) const;
  // The date as "dd-mm-yyyy"; nothing for a blank or "00000000" field.
  std::optional<QString> Fecha(const RegistroDF& r, int p, int n) const;

  // The record set of a target table (opened as a table on its primary index).
  jet::Recordset& Tabla(int indice);
  // A new row of the table: Codigo and the defaults of its form.
  void NuevaFila(int indice);
  // Edits the row of the code with that Contador; false when there is none.
  bool EditarFila(int indice, long contador);
  // Sets a column of the row being edited; an empty text is Null where the column refuses
  // zero-length texts (the database's empty value).
  void Poner(int indice, const QString& columna, const jet::Valor& valor);
  // Adds an amount to a column of the row being edited.
  void Sumar(int indice, const QString& columna, Currency importe);
  // Null columns of the row being edited as empty values (but "S_" ones): 0 for numbers, ""
  // for texts that take it.
  void IniCampos(int indice);
  // Saves the row being edited; its Contador.
  long Grabar(int indice);
  // The list line of a proposed row, and the table among the tables that received rows (none
  // for -1).
  void AnadirLinea(const RegistroDF& r, const QString& clase, int indiceTabla);
  // The table among the tables that received rows, without a list line.
  void AnadirFichero(int indiceTabla);

 private:
  void Pasada(bool primera);
  void CerrarTablas();

  EstadoImportacion& estado_;
  const LecturaDF& lectura_;
  jet::Database& detalle_;
  jet::Database& general_;
  std::function<int(const QString&)> ancho_;
  std::array<jet::Recordset, kTablasTraspaso> tablas_;
  QStringList lineas_, ficheros_;
  QString claveRegistro_;

 public:
  // Run state of the families, cleared when the interpretation starts.
  std::array<int, 2> contadorTrabajo{};  // work-income records per holder (declarant, spouse)
  long contadorResto = 0;                // the last work-income row made
  long contadorClaveC = 0;               // the first work-income row of key "C"
  long contadorConyugeDF = 0;
  QString nifDeclaranteDF, nifConyugeDF;
};

}  // namespace vex
