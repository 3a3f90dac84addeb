// The raw listing through a CUPS scheduler of the test's own, on the official forms' alignment
// stops.
#include "app/anteriores/sin_entrada/listado_matricial.h"

#include <QPrinter>
#include <gtest/gtest.h>

#include "platform/print/impresora.h"
#include "platform/ui/mensajes.h"
#include "tests/support/cups_prueba.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

const QString kCuadrar =
    "Situe el impreso a la fila-columna correcta y pulse:\n\n  Sí, para volver a cuadrar\n"
    "  No, para continuar el listado\n  Cancelar, para finalizar el listado";

class ListadoMatricial : public prueba::ConEntorno {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cups.Listo()) << cups.Error().toStdString();
    ImpresoraPrograma().setPrinterName(cups.Cola());
    ImpresoraPrograma().setPaperSource(QPrinter::Tractor);
  }
  // Every job that reached the printer, one after the other.
  QByteArray Recibido(int trabajos) {
    EXPECT_TRUE(cups.EsperarTrabajos(trabajos)) << cups.Registro().toStdString();
    QByteArray todo;
    for (const QByteArray& t : cups.Trabajos()) todo += t;
    return todo;
  }
  // Two pages: a heading on line 2 and a total on line 4 of the first; 80 lines, the last
  // ones marked, on the second.
  static std::vector<QStringList> DosPaginas() {
    QStringList segunda;
    for (int i = 1; i <= 80; ++i) segunda << (i > 72 ? QStringLiteral("fuera %1").arg(i) : QString());
    segunda[0] = QStringLiteral("Página 2");
    return {{QString(), QStringLiteral("Listado Año"), QString(), QStringLiteral("Total")}, segunda};
  }
  prueba::CupsPrueba cups;
  prueba::Guion guion;
};

TEST_F(ListadoMatricial, ContinuoTodasLasPaginasDe72LineasConLasParadasParaCuadrar) {
  // Yes after line 2 asks again after line 4; No there never again.
  guion.Mensaje(kCuadrar, rb::Si).Mensaje(kCuadrar, rb::No);
  ImprimirMatricial(DosPaginas(), "100", "C");
  EXPECT_FALSE(guion.Pendiente());
  for (const auto& c : guion.Vistas()) EXPECT_EQ(c.titulo, "Cuadrar el Impreso");
  const QByteArray todo = Recibido(3);
  EXPECT_EQ(todo.count("\r\n"), 2 * kLineasContinuo);
  const QList<QByteArray> lineas = todo.split('\n');
  EXPECT_EQ(lineas[1], QByteArray("Listado A\xA4o\r")) << "in the printer's code page";
  EXPECT_EQ(lineas[3], "Total\r");
  EXPECT_EQ(lineas[kLineasContinuo], "P\xA0gina 2\r");
  EXPECT_FALSE(todo.contains("fuera")) << "a page has 72 lines";
  EXPECT_FALSE(todo.contains('\f'));
}

TEST_F(ListadoMatricial, HojaAHojaSoloLaPrimeraDe70Lineas) {
  guion.Mensaje(kCuadrar, rb::No);
  ImprimirMatricial(DosPaginas(), "714", "H");
  EXPECT_FALSE(guion.Pendiente());
  const QByteArray todo = Recibido(2);
  EXPECT_EQ(todo.count("\r\n"), kLineasHoja);
  EXPECT_FALSE(todo.contains("gina 2"));
}

TEST_F(ListadoMatricial, CancelarSacaLaHojaYTermina) {
  guion.Mensaje(kCuadrar, rb::Cancelar);
  ImprimirMatricial(DosPaginas(), "100", "C");
  EXPECT_FALSE(guion.Pendiente());
  const QByteArray todo = Recibido(2);
  EXPECT_EQ(todo, QByteArray("\r\nListado A\xA4o\r\n\f"));
}

TEST_F(ListadoMatricial, UnaImpresoraSinPapelContinuoQueNoSeCambiaNoImprime) {
  ImpresoraPrograma().setPaperSource(QPrinter::Auto);
  guion.MensajeQueContiene("La impresora por defecto no es del tipo matricial", rb::Cancelar);
  ImprimirMatricial(DosPaginas(), "100", "C");
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_FALSE(cups.EsperarTrabajos(1, 1500));
}

}  // namespace
}  // namespace vex
