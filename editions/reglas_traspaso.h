#pragma once
// What one edition's year transfer reads of the edition before it: the previous databases'
// names, the year columns of the properties, the numbers that "Todo excepto importes" keeps, the
// fields emptied, and the box numbers, years and texts of the amounts still pending. Each
// edition's table is data in its own folder (editions/fyNNNN/traspaso.cpp).
#include <vector>

namespace vex {

// One kind of pending amount read from a joint declaration's box image.
struct ClasePendiente {
  const char* descripcion;  // followed by the year of each year box
  const char* columna;      // amount column of Importes Pendientes
  int puerta;               // the kind is read only when this box is above 0
  int titular;              // box whose value names the holder
  char conjunto;            // holder code set: 'G', 'A' or 'P'
  std::vector<std::pair<int, int>> anios;  // (box, year of origin), years rising
  int casillaActual;        // current-year box, 0 for none
  const char* descripcionActual;
  int ejercicioActual;
};

// One yearly row of an individual declaration: the box of each amount column, in the order of
// ReglasTraspaso::columnasIndividuales (0: the column gets 0).
struct FilaPendienteIndividual {
  const char* descripcion;
  int ejercicio;
  std::vector<int> casillas;
};

struct ReglasTraspaso {
  int ejercicio;                  // the edition that receives
  const char* generalAnterior;    // the previous edition's files: general, detail, temporary
  const char* rentaAnterior;
  const char* temporalAnterior;
  int casillasAnterior;           // boxes of the previous edition's image
  std::vector<int> aniosInmueble; // year columns of Capital Inmobiliario, oldest first
  // Options of the window: 2 ("Sólo datos identificativos", "Todo excepto importes") or 3
  // ("Todos los campos" first, then those two).
  int opciones;
  bool reglaErr;                  // names beginning "ERR" are never carried
  bool reglaCotizaciones;         // COTIZACIONES is never carried
  bool reglaInmobiliarioOld;      // CAPITAL INMOBILIARIO_OLD is never carried
  // A table missing this year is not told when its upper-cased name ends in sinAvisoFinal, or
  // (when sinAvisoInicio is set) begins with sinAvisoInicio instead.
  const char* sinAvisoFinal;
  const char* sinAvisoInicio;
  // Upper-cased table -> the numeric fields "Todo excepto importes" keeps.
  std::vector<std::pair<const char*, std::vector<const char*>>> camposAceptados;
  std::vector<const char*> camposVaciados;  // property fields written as empty text
  bool construccionAmorDesdeCatastral;      // ValorCatastralConstruccionAmor = catastral - land
  bool mapaTipoActividad;                   // last year's TipoActividad letter to this year's code
  bool cambioDomicilioNo;                   // MiembrosUF.CambioDomicilio = 'No' once carried
  bool atribucionYAccesorio;                // PorcentajeAtribucion carried, InmuebleAccesorio "No"
  const char* estadoDeclaracion;            // register's EstadoDeclaracionIRPF once carried
  std::vector<ClasePendiente> clases;
  std::vector<const char*> columnasIndividuales;
  std::vector<FilaPendienteIndividual> individuales;
  // The window, once a code has gone through a run, also empties BorradorDeclarante and
  // BorradorConyuge of his register row (editions whose register refresh leaves them).
  bool vaciarBorradores = false;
};

const ReglasTraspaso& ReglasTraspasoFy2022();
const ReglasTraspaso& ReglasTraspasoFy2021();
const ReglasTraspaso& ReglasTraspasoFy2020();
const ReglasTraspaso& ReglasTraspasoFy2019();
// The rules of the edition of that fiscal year, or none.
const ReglasTraspaso* ReglasTraspasoDe(int ejercicio);

}  // namespace vex
