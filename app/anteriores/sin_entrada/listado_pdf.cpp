/*
 * Runs an outside print module once per declaration file and opens the resulting PDFs when the
 * loop is over. OrdenModuloPdf builds the program and arguments from the module folder and the
 * settings; ListarPapelBlanco runs them and judges the outcome by the error file, not by an exit
 * code. Error lines are rewritten as a report and shown before the next file is run. The process's
 * current folder is changed for the whole listing and put back at the end, so other code relying
 * on relative paths is affected meanwhile.
 */
#include "app/anteriores/sin_entrada/listado_pdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <exception>

#include "app/anteriores/sin_entrada/buscar_java.h"
#include "editions/edicion.h"
#include "platform/base/ansi.h"
#include "platform/base/error.h"
#include "platform/base/informe_errores.h"
#include "platform/ui/mensajes.h"
#include "results/presenta_inf.h"
#include "shell/configuracion.h"
#include "shell/ficheros_aeat.h"
#include "shell/globales.h"
#include "shell/procesos.h"

namespace vex {

namespace {

const QString kGeneral = QStringLiteral("General");

QString Java() {
  const QString ajuste = LeerIniLargo(FicheroIniGeneral, kGeneral, QStringLiteral("Java")).trimmed();
  // A setting that is not executable gives an empty result and does not fall back on PATH, so the
  // listing asks the user for a java.
  if (!ajuste.isEmpty()) return QFileInfo(ajuste).isExecutable() ? ajuste : QString();
  return QStandardPaths::findExecutable(QStringLiteral("java"));
}

QString Lenguaje() {
  const QString l = LeerIniLargo(FicheroIniGeneral, kGeneral, QStringLiteral("LenguajePDF")).trimmed();
  if (l == QLatin1String("1")) return QStringLiteral("/L:C");
  if (l == QLatin1String("2")) return QStringLiteral("/L:G");
  if (l == QLatin1String("3")) return QStringLiteral("/L:V");
  return QStringLiteral("/L:E");
}

// The incident report of one file's error lines; its path, empty when it could not be written.
QString Incidencias(const QString& errores, const QString& titulo) {
  QFile entrada(errores);
  if (!entrada.open(QIODevice::ReadOnly)) return {};
  const QString ruta = DirectorioTemporal() + QStringLiteral("INCID.TXT");
  QFile salida(ruta);
  if (!salida.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
  const auto linea = [&salida](const QString& texto) { salida.write(AAnsi(texto) + "\r\n"); };
  linea(QString());
  linea(QStringLiteral("LOS ERRORES GENERADOS AL LISTAR ") + titulo + QStringLiteral(" SON LOS SIGUIENTES :"));
  linea(QString());
  while (!entrada.atEnd()) {
    QByteArray l = entrada.readLine();
    while (l.endsWith('\n') || l.endsWith('\r')) l.chop(1);
    linea(QStringLiteral("   ") + DesdeAnsi(l).trimmed());
  }
  // salida is closed on leaving the function, so the text is written out before the caller opens
  // the path.
  return ruta;
}

}  // namespace

QString CarpetaModuloPdf() { return RutaAplicacion + EdicionActual().Campana() + QStringLiteral("/100a/"); }

OrdenModulo OrdenModuloPdf(const QString& entrada, const QString& base, bool completo) {
  const QString modulo = CarpetaModuloPdf();
  OrdenModulo o;
  // The error file is given by name alone, relative to the folder the module runs in, while the
  // input carries its folder.
  o.argumentos << QStringLiteral("/E:") + entrada << QStringLiteral("/R:") + base + QStringLiteral(".ERR");
  if (completo) o.argumentos << QStringLiteral("/C:S");
  o.argumentos << Lenguaje();
  if (QFileInfo::exists(modulo + QStringLiteral("VexJava.Ind"))) {
    o.programa = Java();
    // Prepended in reverse, so the vector reads -jar, the jar's path and then the options; java
    // hands what follows the jar to the module.
    o.argumentos.prepend(modulo + QStringLiteral("R13PDF.jar"));
    o.argumentos.prepend(QStringLiteral("-jar"));
  } else {
    o.programa = modulo + QStringLiteral("R13PDF.sh");
  }
  return o;
}

QStringList ListarPapelBlanco(const ListadoPdf& listado) {
  const QString modulo = CarpetaModuloPdf();
  const QString anterior = QDir::currentPath();
  QStringList pdfs;
  QString ultimoError;
  try {
    PunteroEspera();
    // The module writes its error files in its own folder.
    QDir::setCurrent(modulo);
    const QString carpeta = listado.carpeta.isEmpty() ? DirectorioTemporal() : listado.carpeta;
    for (qsizetype i = 0; i < listado.ficheros.size(); ++i) {
      const QString base = listado.ficheros[i].trimmed();
      if (base.isEmpty()) continue;
      // A model-714 file is not listed.
      if (base.endsWith(QLatin1Char('1'))) continue;
      const QString pdf = carpeta + base + QStringLiteral(".pdf");
      // A PDF left from an earlier run would otherwise be opened as if this run had made it.
      QFile::remove(pdf);
      OrdenModulo orden = OrdenModuloPdf(carpeta + base + QStringLiteral(".100"), base, listado.completo);
      if (orden.programa.isEmpty()) {
        // Asked once: the user gives a java or the listing ends without a word.
        PunteroNormal();
        BuscarJv buscar;
        MostrarModal(buscar);
        if (buscar.Cancelado()) break;
        // Built again because the dialog stores the chosen java in the setting, which Java() reads
        // afresh on each call.
        orden = OrdenModuloPdf(carpeta + base + QStringLiteral(".100"), base, listado.completo);
        if (orden.programa.isEmpty()) break;
        PunteroEspera();
      }
      ultimoError = modulo + base + QStringLiteral(".ERR");
      // The presence of this file is the sign of trouble, so one left from before would make a
      // good run look failed.
      QFile::remove(ultimoError);
      // A module that does not start leaves no error file: its PDF would be taken for done.
      if (!EjecutarYEsperar(orden.programa, orden.argumentos, 0, false, true)) {
        PunteroNormal();
        MsgBox(QStringLiteral("No se ha podido ejecutar el módulo de impresión ") + orden.programa + u'.',
               mb::Critico, QStringLiteral("Información"));
        // Leaves only the loop: the PDFs already made are still opened below.
        break;
      }
      if (!FicheroAccesible(ultimoError)) {
        pdfs << pdf;
        continue;
      }
      if (QFileInfo(ultimoError).size() == 0) continue;
      const QString informe = Incidencias(ultimoError, QStringLiteral("LA RENTA"));
      if (informe.isEmpty() || !FicheroAccesible(informe)) continue;
      PunteroNormal();
      // codigos is indexed by the place in ficheros, skipped files included; value() gives an
      // empty code when the list is shorter.
      PresentaInf visor(QStringLiteral("INCIDENCIAS MODULO DE IMPRESION DEL CODIGO : ") + listado.codigos.value(i),
                        informe);
      MostrarModal(visor);
      PunteroEspera();
    }
    PunteroNormal();
    for (const QString& pdf : pdfs) {
      EsperarSegundos(0.2);
      AbrirEnlace(pdf);
    }
  } catch (const std::exception& e) {
    PunteroNormal();
    TratarError(QStringLiteral("Rutinas PDF AEAT"), QStringLiteral("Listar PDF AEAT"), ErrorDesde(e));
  }
  if (!ultimoError.isEmpty()) QFile::remove(ultimoError);
  // Placed after the catch so that the former folder comes back after a reported error too.
  QDir::setCurrent(anterior);
  return pdfs;
}

}  // namespace vex
