#pragma once
// Whole sections of a settings file ("VEX.INI" or the edition's files). A file named without a
// folder is the one in the Windows folder.
#include <QList>
#include <QString>

namespace vex {

struct ClaveIni {
  QString clave;
  QString valor;
};

// Every key of the section with its value, in the file's order. A section without keys leaves
// the result as it was.
void LeerSeccionIni(const QString& fichero, const QString& seccion, QList<ClaveIni>& resultado);

// The key's value, or the default when the key is missing or empty.
QString ObtenerValorIni(const QString& fichero, const QString& seccion, const QString& clave,
                        const QString& defecto);

// The first `longitud` characters of the key list, split at the separator, each key with its
// value from the section. An empty list leaves the result as it was.
void SepararClavesIni(const QString& claves, const QString& separador, int longitud, QList<ClaveIni>& resultado,
                      const QString& fichero, const QString& seccion);

}  // namespace vex
