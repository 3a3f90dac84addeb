#include "shell/sistema.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStorageInfo>
#include <QSysInfo>
#include <QVersionNumber>
#include <cerrno>
#include <cstring>

#include "platform/ui/mensajes.h"
#include "shell/configuracion.h"
#include "shell/globales.h"

namespace vex {

QString NombreEquipoDe(const QString& host, const QString& usuario) {
  if (!host.trimmed().isEmpty()) return host.trimmed();
  if (!usuario.trimmed().isEmpty()) return usuario.trimmed();
  return QStringLiteral("SinIdentificacion");
}

QString NombreEquipo() {
  QString usuario = qEnvironmentVariable("USER");
  if (usuario.trimmed().isEmpty()) usuario = qEnvironmentVariable("LOGNAME");
  return NombreEquipoDe(QSysInfo::machineHostName(), usuario);
}

QString NombreEquipoMayusculas() { return NombreEquipo().toUpper(); }

QString VersionSistema() {
  const QVersionNumber v = QVersionNumber::fromString(QSysInfo::kernelVersion());
  return QStringLiteral("%1.%2.%3").arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion());
}

QString VersionWindows() {
  const QVersionNumber v = QVersionNumber::fromString(QSysInfo::kernelVersion());
  return QStringLiteral("%1,%2").arg(v.majorVersion()).arg(v.minorVersion());
}

bool ComprobarVersionWindows(int) { return true; }

namespace {

// The engine's library is not linked: the program runs without it.
struct Motor {
  QString version;
  int chromium = 0;
};

const Motor& MotorNavegador() {
  static const Motor m = [] {
    Motor r;
    QLibrary lib(QStringLiteral("Qt6WebEngineCore"), 6);
    if (!lib.load()) return r;
    using Texto = const char* (*)();
    const auto version = reinterpret_cast<Texto>(lib.resolve("_Z17qWebEngineVersionv"));
    const auto chromium = reinterpret_cast<Texto>(lib.resolve("_Z25qWebEngineChromiumVersionv"));
    if (!version || !chromium) return r;
    r.version = QString::fromLatin1(version());
    r.chromium = QVersionNumber::fromString(QString::fromLatin1(chromium())).majorVersion();
    return r;
  }();
  return m;
}

}  // namespace

QString VersionMotorNavegador() {
  const Motor& m = MotorNavegador();
  if (m.version.isEmpty()) return QStringLiteral("0.0.0.0");
  const QVersionNumber v = QVersionNumber::fromString(m.version);
  return QStringLiteral("%1.%2.%3.%4").arg(v.segmentAt(0)).arg(v.segmentAt(1)).arg(v.segmentAt(2)).arg(v.segmentAt(3));
}

int VersionIE() { return MotorNavegador().chromium; }

bool WebView2_Instalado() { return !MotorNavegador().version.isEmpty(); }

void AvisoVersionIE(int version) {
  PunteroNormal();
  MsgBox(QStringLiteral("Se ha detectado que en este ordenador la versión instalada del navegador Internet Explorer es la ") +
             QString::number(version) + QStringLiteral(".\n") +
             QStringLiteral("Según la Agencia Tributaria la versión mínima de Internet Explorer para acceder correctamente a su\n") +
             QStringLiteral("Sede Electrónica ha de ser la versión 11.\n\n") +
             QStringLiteral("En consecuencia, por razones de seguridad, no se garantiza un correcto funcionamiento al acceder\n") +
             QStringLiteral("a la Sede Electrónica con versiones de Internet Explorer anteriores a la 11."),
         mb::Exclamacion, QStringLiteral("  INFORMACIÓN - Versión de Internet Explorer"));
}

QString MensajeSistema(int numero) {
  if (numero <= 0) return QStringLiteral("Unknown Error.");
  char buf[257] = {};
  // The GNU form may return a static text instead of filling the buffer.
  const char* t = strerror_r(numero, buf, sizeof buf - 1);
  QString texto = QString::fromLocal8Bit(t ? t : buf);
  if (texto.isEmpty() || texto.startsWith(QStringLiteral("Unknown error"))) return QStringLiteral("Unknown Error.");
  return texto.left(256);
}

QString TextoErrorFichero(int codigo, const QString& fichero, int sistema) {
  QString t;
  switch (codigo) {
    case 21: t = QStringLiteral("La unidad no esta preparada."); break;
    case 45601: t = QStringLiteral("El fichero '") + fichero + QStringLiteral("' ya está abierto."); break;
    case 45602: t = QStringLiteral("Error abriendo '") + fichero + QStringLiteral("'."); break;
    case 45603: t = QStringLiteral("No se puede abrir el fichero."); break;
    case 45604: t = QStringLiteral("Error de posicionamiento."); break;
    default: t = QStringLiteral("Unknown error."); break;
  }
  if (sistema != 0)
    t += QStringLiteral("\nError ") + QString::number(sistema) + u'\n' + MensajeSistema(sistema);
  return t;
}

void MensajeErrorFichero(int codigo, const QString& fichero, int sistema) {
  PunteroNormal();
  MsgBox(TextoErrorFichero(codigo, fichero, sistema));
}

QString UnidadesLogicas() {
  QString lista;
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
    if (v.isValid() && v.isReady()) lista += ConBarraFinal(v.rootPath()) + QChar(0);
  return lista;
}

bool ComprobarUnidadA(const QString& modo) {
  if (modo == QStringLiteral("2")) return true;
  const QString carpeta = LeerIni(FicheroIniGeneral, QStringLiteral("General"), QStringLiteral("UnidadA"));
  for (;;) {
    const QFileInfo f(carpeta);
    if (!carpeta.isEmpty() && f.isDir() && f.isReadable() && QDir(carpeta).isReadable()) return true;
    if (MsgBox(MensajeSistema(ENOMEDIUM), mb::ReintentarCancelar | mb::Exclamacion) != rb::Reintentar) return false;
  }
}

}  // namespace vex
