#include "platform/print/impresora.h"

#include <QPrintDialog>
#include <QPrinter>

#include "platform/base/error.h"
#include "platform/ui/mensajes.h"

namespace vex {

QPrinter& ImpresoraPrograma() {
  static QPrinter impresora(QPrinter::HighResolution);
  return impresora;
}

void MostrarDialogoImpresora(QWidget* padre) {
  QPrintDialog dialogo(&ImpresoraPrograma(), padre);
  dialogo.setObjectName(QStringLiteral("DialogoImpresora"));
  if (MostrarModal(dialogo) != QDialog::Accepted)
    throw Error(err::ImpresionCancelada, QStringLiteral("Se ha cancelado la impresión"));
}

QString NombreImpresora() {
  const QPrinter& p = ImpresoraPrograma();
  if (p.outputFormat() == QPrinter::PdfFormat || p.printerName().isEmpty()) return p.outputFileName();
  return p.printerName();
}

QString FamiliaImpresion(const QString& familia) {
  if (familia.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0) return QStringLiteral("Liberation Sans");
  if (familia.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0) return QStringLiteral("Liberation Mono");
  return familia;
}

}  // namespace vex
