#pragma once
// The file list of the declaration files window: one line per generated file with its
// taxpayer code and holder, read from the files the print dialog produced.
#include <QString>
#include <QStringList>

namespace vex {

// The text of an XML value with the entities the model-100 writer puts back as characters.
QString DesescaparXml(const QString& texto);

// The model-100 holder: the first DP_APENOM_D element's text, unescaped; empty when missing.
QString TitularModelo100(const QString& xml);

// The model-714 holder: the 80 characters after the first occurrence of the file's NIF (the
// first 9 characters of its name, upper-cased) in the upper-cased file, trimmed; empty when the
// NIF does not occur or the file cannot be read.
QString BuscarNombre(const QString& ruta);

// " " + code padded to 12 + name padded or cut to 47 + file name.
QString LineaFichero(const QString& codigo, const QString& nombre, const QString& fichero);

// The lines of the produced list ("code,stem|code,stem", empty items skipped): a stem ending in
// "0" is the model-100 file stem + ".xml", any other the model-714 file stem + ".714", both in
// the folder; a missing file is listed with an empty name.
QStringList LineasFicheros(const QString& carpeta, const QString& producidos);

}  // namespace vex
