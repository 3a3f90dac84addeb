#pragma once
// The wealth-tax declaration file (model 714): one fixed-length page record per page of the
// form that carries data, wrapped in an opening block and a closing tag, one Windows-1252 string
// without line ends.
#include <QString>
#include <array>
#include <optional>

#include "declfiles/codigos100.h"

namespace vex {

struct DeclaracionDebida;
class EntradaAbierta;
struct ServiciosGeneracion;
namespace jet { class Recordset; }

// What changes from one edition's file to the next.
struct EdicionFichero714 {
  int ejercicio = 0;
  QString apertura, cierre;
  std::array<int, 12> longitudes{};  // pages 1..11
  int anchoDetalle = 0;
  bool mascaraZ = false;              // page 8's "Z" values as 15 integer and 9 decimal digits
  bool nacionalidadDeCasilla137 = false;  // a blank nationality reads box 137
};
// The settings of that fiscal year's file; nothing for a year without them.
const EdicionFichero714* EdicionFichero714De(int ejercicio);

// The opening block: the opening tag and the auxiliary data (language letter, developer's tax ID).
QString BloqueApertura714(const EdicionFichero714& ed, const QString& lenguajePDF, const QString& nifDesarrollador);

// The person record of the file in one of its forms: 'C' taxpayer, 'S' spouse, 'M' child; abroad
// when the taxpayer's CambioDomicilio is "Sí".
RegistroPersona RegistroPersona714(const jet::Recordset& rs, char forma, bool extranjero);

// Field 28 of the taxpayer form the print dialog was opened from becomes "2-Listada"; nothing
// without one.
void MarcarFormularioListado(EntradaAbierta* entrada);

// Writes the file of the row on which the run stands; its stem ("NIF1") once it is complete,
// nothing when no complete file could be written.
std::optional<QString> GenerarFichero714(DeclaracionDebida& d);

// Plugs the writer into the generation run.
void InstalarModelo714(ServiciosGeneracion& s);

}  // namespace vex
