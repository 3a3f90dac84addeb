#pragma once
// What the evaluation of a model-100 page item hands to the item codes that live in other
// files: the special codes of column 3 (E…, "Fech", …) and the post-processing codes of
// column 14 (B…). Each code is one entry of a table keyed by its exact text; a code with no
// entry leaves the item untouched (a special code ends the evaluation without writing the line,
// a post-processing code leaves the value as it is). The file's own table holds every code of
// the code modules from its first use; nothing has to fill it first.
#include <QHash>
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "declfiles/linea100.h"
#include "platform/base/currency.h"
#include "platform/jet/valor.h"

namespace vex {

struct Calculo;
struct PlantillaItem;
namespace jet {
class Recordset;
}

// Set when the error report of an item evaluation ends the file: the walker stops at the next
// item and the writer drops the file. Cleared by the writer at the start of every file.
extern bool GeneracionAbortada;

// The document under construction: pages 0..200 by blocks 0..5, each cell a used flag and the
// lines 0..200. A cell is written only when used; its non-blank lines in index order.
class LineasDeclaracion {
 public:
  static constexpr int kPaginas = 201, kBloques = 6, kLineas = 201;
  LineasDeclaracion();
  // Error 9 outside the table, as an array would. The text of a line, to read or change it as
  // text; the evaluation fills placeholders through the line itself (LineaDe).
  QString& Linea(int pagina, int bloque, int linea);
  QString Linea(int pagina, int bloque, int linea) const;
  LineaDeclaracion& LineaDe(int pagina, int bloque, int linea);
  bool LineaVacia(int pagina, int bloque, int linea) const;
  // The cell's lines in index order, up to the highest one written (none before); a line taken
  // with LineaDe or Linea stays in place while the cell's other lines are written.
  const std::vector<LineaDeclaracion>& Lineas(int pagina, int bloque) const { return CeldaDe(pagina, bloque)->lineas; }
  bool Usada(int pagina, int bloque) const;
  void MarcarUsada(int pagina, int bloque, bool usada = true);
  void Limpiar();

 private:
  struct Celda {
    bool usada = false;
    std::vector<LineaDeclaracion> lineas;  // empty until a line is written
  };
  Celda& CeldaDe(int pagina, int bloque);
  const Celda* CeldaDe(int pagina, int bloque) const;
  std::vector<Celda> celdas_;
};

// One element of RegistrosPersona: the columns of one person's record under the names the
// fields ask for (a null QVariant is a column without value). existe false: the row set has no
// record (an absent spouse).
struct RegistroPersona {
  bool existe = false;
  QHash<QString, QVariant> campos;
  // The column as text: empty when absent or without value.
  QString Texto(const QString& campo) const;
  bool Tiene(const QString& campo) const { return existe && campos.contains(campo); }
};
// Element 0 the file's own person, element 1 (when present) the fallback record.
using RegistrosPersona = std::vector<RegistroPersona>;

// One side of the taxpayer's contribution row: record 1 the declarant, 2 the spouse.
struct CotizacionPersona {
  QString Nif;
  QString MesesCompletos;                  // "Sí" or "No"
  std::array<Currency, 13> Importes{};     // months 1..12
  std::array<std::uint8_t, 13> EjerAct{};  // months 1..12
  QString EjerActCompletos;                // "Sí" or "No"
};
using CotizacionesPersona = std::array<CotizacionPersona, 3>;  // 1 and 2 used

// Month tables of the family and contribution fields, entries 1..13 used; cleared per file.
using MesesFamilia = std::array<Currency, 14>;

// The seeks "=" of one file's items on the calculation tables. The items of a section seek the
// same row one after another (each field of a property or an activity): a seek of the key the
// last seek of that table was made with leaves the table where it stands. Every seek of the
// codes on those tables goes through it while the file is walked, when nothing else moves or
// writes them; a new file, or a new attempt at one, starts afresh.
class BusquedasFichero100 {
 public:
  // True on a match, as the seek's NoMatch says.
  bool Buscar(jet::Recordset& rs, int entrada, const jet::Parametros& claves);
  void Olvidar();

 private:
  struct Hecha {
    bool valida = false;
    jet::Parametros claves;
    bool hallada = false;
  };
  std::array<Hecha, 22> hechas_;
};

// Everything one item evaluation works on. References live for the one call.
struct EvaluacionItem100 {
  Calculo& c;               // TablasCalculo (18 is the current Resultados row), the run state
  int pagina = 0;           // Pagina
  int numeroItem = 0;       // NumeroItem
  PlantillaItem& item;      // the item: changes to its columns are kept until the layout reloads
  RegistrosPersona& registros;
  std::vector<Currency>& casillas;       // CasillasPersona (boxes 0..3300): codes may set boxes
  std::vector<Currency>& casillasOtro;   // CasillasOtro
  int conyugeComputa = 0;                // 1: element 1 of registros stands in for empty values
  const QString& plantillaSecciones;     // the section template, for ExtraerElementoXml
  int bloque = 1;                        // the block of lineas being filled
  LineasDeclaracion& lineas;             // the document; the item's line is item.Linea
  QString clavePersona;                  // "A", "B", "H1".., " " or empty (family pages 1-8)
  QString nifDeclaranteBloque;
  QString nifConyugeBloque;
  QString codigoTitular;                 // "2" own person, "3" spouse, "4"/"5" members
  QString personaFila;                   // Persona of the current Resultados row ("  ", "A ", ..)
  CotizacionesPersona& cotizaciones;
  MesesFamilia& mesesCotizacion;
  MesesFamilia& mesesMaternidad;

  // Working values. valor is v; textoLateral the side text (holder code of E005/E006 read by
  // B012, fallback texts, attribute texts).
  QString valor;
  QString textoLateral;

  // A code that changes the item's kind and width for the output steps only sets these: the
  // evaluation puts the saved values back after the output steps.
  bool restaurarTipo = false;
  QString tipoGuardado;
  std::int16_t anchoGuardado = 0;

  // The file's seeks and the ClaveRenta of its row, when a file is being written (none: each
  // seek is made and the code read from the row).
  BusquedasFichero100* busquedas = nullptr;
  const QString* claveRenta = nullptr;
};

// What a code tells the evaluation.
enum class PasoCodigo100 {
  Salida,       // go on with the output steps with valor (an empty valor removes the element)
  SinTocarLinea // end the evaluation, the line (and its placeholder) untouched
};

// A code's work. Errors are raised as vex::Error: the evaluation reports them and, unless the
// answer asks to retry, sets GeneracionAbortada.
using CodigoItem100 = std::function<PasoCodigo100(EvaluacionItem100&)>;

struct TablaCodigos100 {
  std::map<QString, CodigoItem100> especiales;  // column 3, by exact text ("C+-" is the evaluation's own)
  std::map<QString, CodigoItem100> postproceso; // column 14, by exact text
};

// The model-100 file's codes (codigos_item100.cpp): built on first use, never changed. An
// evaluation reads it unless it is handed a table of its own.
const TablaCodigos100& CodigosModelo100();

// Helpers the codes share with the evaluation.
// The amount text: the right-most 13 characters of 13 blanks and the amount with two decimals
// and a comma ("0.00;-0.00;#;#": zero gives 13 blanks).
QString TextoImporte100(Currency importe);
// The shortest decimal text of the value, comma as separator, no trailing zeros ("0" for zero).
QString TextoNumeroPlano100(Currency importe);
// A box of the image; 0 outside it.
Currency Casilla100(const std::vector<Currency>& casillas, int n);

}  // namespace vex
