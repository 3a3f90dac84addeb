#pragma once
// What every report of the program shares: the report data environment deKwo (its three
// connections over the program's open databases and its 34 commands, each owning one record
// set), the report definitions of the edition, the recolouring of reports by control names,
// the export formats, and the showing of a listing in the preview window.
#include <QString>
#include <functional>
#include <vector>

#include "platform/jet/dao.h"
#include "platform/print/informe.h"

namespace vex {

// A command of deKwo: a table of one of the program's databases; opened for a taxpayer code
// (the parameter pCod, bound) or with a listing's own statement. Its record set closes with its
// database (CerrarBDs), after which it is opened again as after its own Cerrar.
class ComandoInforme {
 public:
  ComandoInforme(QString nombre, QString conexion, QString tabla, QStringList calculadas);

  const QString& Nombre() const { return nombre_; }
  // "ConGen" (the general database), "ConKwo" (the detail database), "ConTmp" (the temporary one).
  const QString& Conexion() const { return conexion_; }
  const QString& Tabla() const { return tabla_; }
  // The computed columns its reports print ("vAEAT", "vNom", "vNomRepre", "vPI").
  const QStringList& Calculadas() const { return calculadas_; }
  // Whether it has the parameter pCod (every command but ResDecla).
  bool PorCodigo() const { return conexion_ != u"ConTmp"; }
  jet::Database& Base() const;

  bool Abierto() const { return rs_.IsOpen(); }
  // Every column of its table for the rows of the code (ResDecla: every row); an open record
  // set is closed first.
  void Abrir(const QString& codigo = {});
  void AbrirConSentencia(const QString& sql, const jet::Parametros& parametros = {});
  // Closing a closed one is skipped.
  void Cerrar();
  jet::Recordset& Registros() { return rs_; }

  // Its rows as a report reads them, with the computed columns its record set lacks.
  TablaInforme Datos();

 private:
  QString nombre_, conexion_, tabla_;
  QStringList calculadas_;
  jet::Recordset rs_;
};

class EntornoInformes {
 public:
  EntornoInformes();
  // By name without regard to case; raises Error (3265) for an unknown one.
  ComandoInforme& Comando(const QString& nombre);
  std::vector<ComandoInforme>& Comandos() { return comandos_; }
  void CerrarTodos();

 private:
  std::vector<ComandoInforme> comandos_;
};
// The program's data environment.
EntornoInformes& deKwo();

// A report definition of the current edition (compiled in), by name ("RptContribuyentes").
Informe InformeEdicion(const QString& nombre);

// Recolours the controls by their names in the colour theme; codigo ("##" or a community code
// "01" to "19") completes the prefixes "lb" and "tx" of the community-specific controls.
void FormatearInforme(Informe& informe, const QString& codigo);
// The title colour: theme colour 3, orange in theme 2.
QColor ColorTituloInforme();
// The colours of a listing: LbTitulo and the headings Label0 .. Label<n-1> in the title colour,
// the extra labels given in the second colour, the header band Forma4 in the theme's background
// colour (colour 5), the header frame Forma5 bordered in the title colour and the footer band
// Forma1 in the second colour.
void ColorearListado(Informe& informe, int encabezados, const QStringList& segundoColor = {});
// The two export formats, RptXls (HTML template) and RptDoc (plain text).
void AgregarFormatosExportacion(Informe& informe);

// Shows a listing modally in the preview window: caption and Tag from LbTitulo, the office's
// name in LbEmpresa, the export formats, the window sized and centred. Printing and export
// failures go to TratarError with "Rutinas Impreso" and the routine.
void MostrarListado(Informe& informe, const DatosInforme& datos, const QString& rutina);

}  // namespace vex
