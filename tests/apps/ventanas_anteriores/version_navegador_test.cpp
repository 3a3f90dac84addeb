/*
 * Checks the browser version gate: from 11 on the window stays open without a message, and below
 * that a warning with the version number is shown and the window is closed.
 */
#include "app/anteriores/sin_entrada/version_navegador.h"

#include <QDialog>
#include <gtest/gtest.h>

#include "tests/support/guion.h"

namespace vex {
namespace {

TEST(VersionNavegador, OnceOMasSigueYAnterioresAvisanYCierran) {
  const struct {
    int version;
    bool sigue;
  } casos[] = {{11, true}, {120, true}, {10, false}, {0, false}};
  // Version 10 is the last one refused and 11 the first accepted; 0 is refused like any low
  // number.
  for (const auto& c : casos) {
    QDialog ventana;
    ventana.show();
    prueba::Guion guion;
    if (!c.sigue)
      guion.MensajeQueContiene(QStringLiteral("navegador Internet Explorer es la ") + QString::number(c.version) +
                               QStringLiteral(".\nSegún la Agencia Tributaria"));
    EXPECT_EQ(ComprobarVersionNavegador(ventana, c.version), c.sigue) << c.version;
    EXPECT_EQ(ventana.isVisible(), c.sigue) << c.version;
    EXPECT_FALSE(guion.Pendiente()) << c.version;
    // Accepted versions queue no message, so the count is what shows that they stay silent.
    EXPECT_EQ(guion.Vistas().size(), c.sigue ? 0u : 1u) << c.version;
    if (!c.sigue) {
      EXPECT_EQ(guion.Vistas()[0].titulo, QStringLiteral("  INFORMACIÓN - Versión de Internet Explorer"));
      EXPECT_EQ(guion.Vistas()[0].estilo, mb::OK | mb::Exclamacion);
    }
  }
}

}  // namespace
}  // namespace vex
