#pragma once
// The year transfer of one taxpayer: his rows of the previous edition's detail database copied
// into this edition's under the option chosen, his register row refreshed, and the amounts that
// earlier years leave pending rebuilt from last year's stored results.
#include <QString>

#include "editions/reglas_traspaso.h"
#include "platform/jet/dao.h"
#include "shell/bases_datos.h"

namespace vex {

// The caption errors are reported under, and the two routines' labels.
inline const QString kFormularioTraspaso = QStringLiteral("TraspasoEjer");

// What the transfer window opened. The previous databases and this year's detail database are
// opened in one workspace, so that one transaction spans them; this year's register is
// RsContribuyentes (shell/bases_datos.h).
struct Traspaso {
  const ReglasTraspaso* reglas = nullptr;
  // The window's option: 0 "Sólo datos identificativos", 1 "Todo excepto importes" (with three
  // options: 0 "Todos los campos", 1 and 2 those two).
  int opcion = 1;
  jet::Database rentaAnterior;
  jet::Database generalAnterior;
  jet::Database temporalAnterior;  // not open when last year's temporary database is missing
  jet::Database renta;             // this year's detail database
  // The edition's filler of the Null fields of a new or edited row.
  void (*rellenar)(jet::Recordset&) = &IniCamposEdicion;
};

// The table is carried for the code. Under "Sólo datos identificativos" a table that is not
// carried loses this year's rows of the code (unless it is one never cleared); a clearing that
// fails is reported and the table counts as not carried.
bool TablaTraspasable(Traspaso& t, const QString& tabla, const QString& codigo);
// "Todo excepto importes" keeps that numeric field's value (names compared upper-cased).
bool CampoAceptadoTE(const ReglasTraspaso& reglas, const QString& tabla, const QString& campo);

// Copies the code, refreshes his register row and, when last year's temporary database is open,
// his pending amounts, all in one transaction: an error (reported, retried as the report asks)
// leaves this year's rows of the code as they were. True when the code was carried.
bool TraspasarFicheros(Traspaso& t, const QString& codigo);

// Rebuilds the code's rows of Importes Pendientes from last year's results; tributacion is the
// first letter of last year's TributacionIRPF ("C" joint, "I" individual, "." none). A stored
// image of the wrong size is refused with a message naming the code, his rows untouched.
void PendientesDT9(Traspaso& t, const QString& codigo, const QString& tributacion);

}  // namespace vex
