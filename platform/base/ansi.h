#pragma once
// Windows-1252 ("ANSI"), the code page of the program's files, settings and agency exchanges.
#include <QByteArray>
#include <QString>

namespace vex {

// One byte per character; a character outside the code page becomes "?".
QByteArray AAnsi(const QString& texto);
// One character per byte; the five bytes the code page leaves undefined map to the code point
// of the same value, so every byte survives a round trip.
QString DesdeAnsi(const QByteArray& bytes);
// The ANSI code of one character, -1 when it has none.
int CodigoAnsi(QChar c);

}  // namespace vex
