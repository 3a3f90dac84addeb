#include "calc/core/secciones_ini.h"

#include <gtest/gtest.h>

#include "tests/support/nucleo/carpetas.h"

namespace vex {
namespace {

class SeccionesIni : public prueba::ConCarpetas {
 protected:
  SeccionesIni() {
    prueba::Carpetas::Escribir(entorno.Ini(),
                              "[General]\r\nRuta=/opt/vex/\r\n\r\n[Colores]\r\nFondo = azul \r\n; nota\r\n"
                              "Texto=\r\nBorde=\"gris\"\r\n[Vacia]\r\n");
  }
  QList<ClaveIni> previo{{"x", "y"}};
};

TEST_F(SeccionesIni, ReadsEveryKeyOfTheSectionInOrder) {
  QList<ClaveIni> r = previo;
  LeerSeccionIni("VEX.INI", "colores", r);
  ASSERT_EQ(r.size(), 3);
  EXPECT_EQ(r[0].clave, "Fondo");
  EXPECT_EQ(r[0].valor, "azul");
  EXPECT_EQ(r[1].clave, "Texto");
  EXPECT_EQ(r[1].valor, "");
  EXPECT_EQ(r[2].clave, "Borde");
  EXPECT_EQ(r[2].valor, "gris");
}

TEST_F(SeccionesIni, SectionWithoutKeysLeavesTheResult) {
  for (const char* seccion : {"Vacia", "NoExiste"}) {
    QList<ClaveIni> r = previo;
    LeerSeccionIni("VEX.INI", seccion, r);
    ASSERT_EQ(r.size(), 1) << seccion;
    EXPECT_EQ(r[0].clave, "x");
  }
  QList<ClaveIni> r = previo;
  LeerSeccionIni(entorno.Raiz() + "no_existe.ini", "General", r);
  EXPECT_EQ(r.size(), 1);
}

TEST_F(SeccionesIni, ValueOrDefault) {
  EXPECT_EQ(ObtenerValorIni("VEX.INI", "General", "ruta", "-"), "/opt/vex/");
  EXPECT_EQ(ObtenerValorIni("VEX.INI", "Colores", "Texto", "negro"), "negro");
  EXPECT_EQ(ObtenerValorIni("VEX.INI", "Colores", "Falta", "negro"), "negro");
  EXPECT_EQ(ObtenerValorIni(entorno.Ini(), "Colores", "Borde", ""), "gris");
}

TEST_F(SeccionesIni, SplitsTheFirstCharactersOfAKeyList) {
  QList<ClaveIni> r;
  SepararClavesIni("Fondo|Borde|Texto", "|", 11, r, "VEX.INI", "Colores");
  ASSERT_EQ(r.size(), 2);
  EXPECT_EQ(r[0].valor, "azul");
  EXPECT_EQ(r[1].clave, "Borde");
  EXPECT_EQ(r[1].valor, "gris");
  r = previo;
  SepararClavesIni("Fondo", "|", 0, r, "VEX.INI", "Colores");
  EXPECT_EQ(r.size(), 1);
  EXPECT_EQ(r[0].clave, "x");
}

}  // namespace
}  // namespace vex
