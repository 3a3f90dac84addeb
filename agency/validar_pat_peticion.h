#pragma once
// The request to the agency's validation service for a declaration file.
#include <QString>

namespace vex {

// The language the agency answers in, from the "LenguajePDF" setting: "1" "CA", "2" "GL",
// "3" "VA", anything else "ES".
QString CodigoIdioma(const QString& lenguajePdf);

// The form body "MOD=&EJF=&FIC=&IDI=" of the file's text (one character per byte): a model-100
// file loses its TABs and CR LF pairs, a model-714 file its CR LF pairs only (its TABs are
// data). Every value goes through CodificarUrl; the draft without validation adds "&SINVL=".
QString CuerpoValidacion(bool modelo100, int ejercicio, const QString& texto, const QString& idioma,
                         bool borrador);

}  // namespace vex
