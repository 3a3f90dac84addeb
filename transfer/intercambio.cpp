#include <QDir>
#include <QFileInfo>

#include "platform/base/informe_errores.h"
#include "platform/base/texto_es.h"
#include "platform/ui/mensajes.h"
#include "shell/ficheros.h"
#include "transfer/fichero_codigo.h"
#include "transfer/intercambio.h"

namespace vex {
namespace {

// A folder not made yet lies on the drive of the nearest folder above it that exists.
QString CarpetaExistente(const QString& carpeta) {
  QString c = carpeta;
  while (!c.isEmpty() && !QFileInfo(c).isDir()) {
    const QString arriba = QFileInfo(QDir::cleanPath(c)).path();
    if (arriba == QDir::cleanPath(c)) break;
    c = arriba;
  }
  return c.isEmpty() ? carpeta : c;
}

void MensajeEspacio(const QString& carpeta, double libres) {
  MsgBox(QStringLiteral("No hay suficiente espacio libre en la unidad '") + carpeta +
             QStringLiteral("' para continuar el traspaso de códigos.\n\nEl espacio libre en el disco es sólo de ") +
             FormatoNumero(libres, u"#,##0") + QStringLiteral(" bytes."),
         mb::Informacion, QStringLiteral("Información"));
}

}  // namespace

double Intercambio::EspacioLibre(const QString& carpeta) const {
  const QString c = CarpetaExistente(carpeta);
  return espacioLibre ? espacioLibre(c) : EspacioLibreEnDisco(c);
}

void Intercambio::Progreso(const QString& texto) const {
  if (progreso) progreso(texto);
  if (repintar) repintar();
}

int PreguntarSiExiste(const QString& codigo, const QString& titulo) {
  PunteroNormal();
  const int r = MsgBox(QStringLiteral("Ya existe el código ") + codigo +
                           QStringLiteral(" en la unidad destino.\n\nPulsar:\n\n          Sí, para actualizar\n"
                                          "          No, para conservar el valor\n\n"
                                          "          Cancelar, para salir del traspaso\n\n"),
                       mb::SiNoCancelar + mb::Pregunta + mb::SegundoBoton, titulo);
  if (r != rb::Cancelar) PunteroEspera();
  return r;
}

void AvisoCodigoNoApto(const QString& codigo, const QString& accion) {
  PunteroNormal();
  MsgBox(QStringLiteral("El código ") + codigo +
             QStringLiteral(" no puede dar nombre a un fichero (contiene \"/\", \"\\\" o \"..\"); no se ") + accion +
             QStringLiteral("."),
         mb::Informacion, QStringLiteral("Información"));
  PunteroEspera();
}

bool UnidadPreparada(Intercambio& x, const QString& carpeta) {
  bool lista = false;
  const auto fallo = EjecutarReintentando(kFormularioCodigos, QStringLiteral("UnidadPreparada%()"), [&] {
    const double libres = x.EspacioLibre(carpeta);
    lista = libres > (x.modo == 'I' ? kEspacioImportar : kEspacioExportar);
    if (!lista) MensajeEspacio(carpeta, libres);
  });
  return !fallo && lista;
}

bool CambiarDisco(Intercambio& x, const QString& raiz, double libres) {
  const QString r = CarpetaExistente(raiz);
  if ((x.tipoUnidad ? x.tipoUnidad(r) : TipoUnidad(r)) != 2) {
    MensajeEspacio(raiz, libres);
    return false;
  }
  for (;;) {
    const int respuesta = MsgBox(QStringLiteral("Inserte un nuevo disco en la unidad '") + raiz +
                                     QStringLiteral("' para continuar el traspaso de códigos."),
                                 mb::OKCancelar + mb::Exclamacion, QStringLiteral("Traspasar Códigos"));
    if (x.repintar) x.repintar();
    if (respuesta == rb::Cancelar) return false;
    if (UnidadPreparada(x, raiz)) return true;
  }
}

}  // namespace vex
