#pragma once
// The taxpayer export file: one taxpayer's rows of every per-taxpayer table as one text file
// (docs/fichero_contribuyente.md). What its writer and its reader share: the edition's shape of
// the file, the kind markers of the header lines, the values as text and back, and the line
// substitution.
#include <QString>
#include <QStringList>
#include <optional>

#include "editions/edicion.h"
#include "platform/jet/dao.h"

namespace vex {

// The caption the code exchange reports its errors under.
inline const QString kFormularioCodigos = QStringLiteral("TraspasarCodigos");

// What an edition's files look like.
struct FormatoFichero {
  QString identificador;  // "..KWO" + campaign year + ".."
  int tablas;             // the leading entries of ListaTablasContribuyente the file numbers
  bool incidencia;        // the [Control] block carries "Incidencia="
  QStringList lista;      // those tables, in file order
};
FormatoFichero FormatoDe(const Edicion& edicion);

// A code names its file only when it cannot climb out of the folder or name another one.
bool CodigoApto(const QString& codigo);

// "N·", "F·", "A·" or "M·" for a field type.
QString MarcaDeTipo(int tipo);
// The header text of one table: kind marker and name of each field, joined by "|".
QString DescriptorTabla(const jet::TableDef& tabla);
// The value of a field as it stands between the "|" of a data line, escaped.
QString ValorDelCampo(const jet::Valor& valor, int tipo);

// The value read back by the field's kind marker: nothing when the text is no value of that
// kind ("N·" not a number, a broken escape); the error says why. A date that does not read
// as one is Null, as is an empty one.
std::optional<jet::Valor> ValorDesdeTexto(const QString& marca, const QString& texto, QString& error);

// The fixed line substitution (version kVersionSustitucion) and its inverse.
inline constexpr int kVersionSustitucion = 1;
QString EncriptarASC(const QString& linea);
QString DesencriptarASC(const QString& linea);

// Numbers and dates in one fixed Spanish form, whatever the machine's locale.
QString TextoNumero(const jet::Valor& valor);
QString TextoFecha(const QDateTime& momento);
std::optional<QDateTime> FechaHoraDesdeTexto(const QString& texto);

}  // namespace vex
