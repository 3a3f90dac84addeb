/*
 * Prints pages of text lines on the matrix printer, each page cut or padded to the fixed line
 * count of its paper so that the next one starts where it should; a failure is reported here and
 * does not reach the caller.
 */
#include "app/anteriores/sin_entrada/listado_matricial.h"

#include <exception>

#include "platform/base/error.h"
#include "platform/base/informe_errores.h"
#include "results/formularios_imprimir.h"

namespace vex {

void ImprimirMatricial(const std::vector<QStringList>& paginas, const QString& modelo, const QString& papel) {
  try {
    if (!ComprobarImpresoraMatricial()) return;
    const bool continuo = papel == QLatin1String("C");
    const QString nombre =
        QStringLiteral("Listado modelo ") + modelo + (continuo ? QStringLiteral(" (continuo)") : QStringLiteral(" (hoja a hoja)"));
    const int lineas = continuo ? kLineasContinuo : kLineasHoja;
    // An empty listing asks for no pages, so sheet mode does not reach for a first page that is
    // not there.
    const int n = continuo ? int(paginas.size()) : std::min<int>(1, int(paginas.size()));
    ImprimirCuadrando(nombre, n, [&paginas, lineas](int p) {
      QStringList pagina = paginas[std::size_t(p)].mid(0, lineas);
      while (pagina.size() < lineas) pagina << QString();
      return pagina;
    });
  } catch (const std::exception& e) {
    // The job in hand, dropped unfinished, does not print.
    TratarError(QString(), QStringLiteral("Imprimir en Matricial"), ErrorDesde(e));
  }
}

}  // namespace vex
