#include "shell/aviso_version.h"

#include "editions/edicion.h"
#include "platform/base/texto_es.h"
#include "shell/configuracion.h"
#include "shell/globales.h"

namespace vex {

namespace {

QDate Dia(const QString& texto) { return QDate::fromString(texto.trimmed(), QStringLiteral("dd-MM-yyyy")); }

QString DiaTexto(int dia, int mes, int anio) {
  return QStringLiteral("%1-%2-%3").arg(dia, 2, 10, QLatin1Char('0')).arg(mes, 2, 10, QLatin1Char('0')).arg(anio);
}

}  // namespace

QString TextoAvisoVersion() {
  return QStringLiteral("Si desea comprobar si existe una versión más actualizada de este programa "
                        "utilice la opción de 'Actualización automática de versiones'.");
}

bool VentanaAvisoVersion(const QString& primerDia, const QString& ultimoDia, int dias, const QDate& hoy) {
  const QDate desde = Dia(primerDia), hasta = Dia(ultimoDia);
  if (!desde.isValid() || !hasta.isValid() || hoy < desde || hoy > hasta) return false;
  QDate ultima = Dia(LeerIni(FicheroIniGeneral, QStringLiteral("General"), QStringLiteral("FechaUltimaKWO")));
  if (!ultima.isValid()) ultima = desde;
  return ultima.daysTo(hoy) >= dias;
}

bool AvisoVersionDebido(const QDate& hoy) {
  const Edicion& ed = EdicionActual();
  if (!VentanaAvisoVersion(DiaTexto(ed.avisoDesdeDia, ed.avisoDesdeMes, ed.campana),
                           DiaTexto(ed.avisoHastaDia, ed.avisoHastaMes, ed.campana), 2, hoy))
    return false;
  GrabarIni(FicheroIniGeneral, QStringLiteral("General"), QStringLiteral("FechaUltimaKWO"),
            FormatoFecha(hoy, u"dd-mm-yyyy"));
  return true;
}

}  // namespace vex
