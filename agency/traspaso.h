#pragma once
// The transfer of the proposed rows of the scratch databases into the taxpayer's tables: for
// each holder whose reference was given the rows an earlier import brought go first, then the
// proposals are copied with AEAT 1 and Calcular "Sí", the taxpayer is marked as imported and,
// when asked, the hand-entered rows are switched off. All of it is one transaction of the
// program's workspace, so that a failure leaves every table and the mark as they were.
#include <QString>
#include <QStringList>

#include "agency/registros_df.h"
#include "platform/jet/dao.h"

namespace vex {

// The first index of the table whose primary flag is set; "" when none.
QString NombreIndicePrimario(const jet::TableDef& tabla);

// The source row into the target's new row by column name; the counter and Nulls are left.
void TraspasoCampos(const jet::Recordset& origen, jet::Recordset& destino);

// The scratch databases must be open in the program's workspace (EspacioBD). ficheros: the
// tables that received proposals; only names of FicherosTraspaso are used. True when the
// transfer was made; a failure is reported and rolled back.
bool TraspasarDatosFiscales(const EstadoImportacion& estado, const QStringList& ficheros, bool soloAeat,
                            jet::Database& detalleDF, jet::Database& generalDF);

// The closing message of a transfer: its notices, or the text that it was not made.
QString MensajeFinTraspaso(const EstadoImportacion& estado, bool hecho);

}  // namespace vex
