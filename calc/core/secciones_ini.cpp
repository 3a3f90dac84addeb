#include "calc/core/secciones_ini.h"

#include "platform/profile/perfil.h"

namespace vex {

namespace {

// The size of the buffers the section and its values are read into.
constexpr int kBuffer = 10240;

QString Valor(const QString& fichero, const QString& seccion, const QString& clave) {
  return perfil::Leer(perfil::RutaIni(fichero), seccion, clave, kBuffer).value_or(QString());
}

}  // namespace

void LeerSeccionIni(const QString& fichero, const QString& seccion, QList<ClaveIni>& resultado) {
  // The key list as the profile interface returns it: keys ended by NUL, cut to the buffer.
  QString lista;
  for (const QString& clave : perfil::Claves(perfil::RutaIni(fichero), seccion)) lista += clave + QChar(0);
  if (lista.size() > kBuffer - 2) lista.truncate(kBuffer - 2);
  else lista.chop(1);
  SepararClavesIni(lista, QString(QChar(0)), int(lista.size()), resultado, fichero, seccion);
}

QString ObtenerValorIni(const QString& fichero, const QString& seccion, const QString& clave,
                        const QString& defecto) {
  const QString v = Valor(fichero, seccion, clave);
  return v.isEmpty() ? defecto : v;
}

void SepararClavesIni(const QString& claves, const QString& separador, int longitud, QList<ClaveIni>& resultado,
                      const QString& fichero, const QString& seccion) {
  const QString lista = claves.left(longitud);
  if (lista.isEmpty()) return;
  QList<ClaveIni> leidas;
  for (const QString& clave : lista.split(separador, Qt::SkipEmptyParts))
    leidas.append({clave, Valor(fichero, seccion, clave)});
  resultado = leidas;
}

}  // namespace vex
