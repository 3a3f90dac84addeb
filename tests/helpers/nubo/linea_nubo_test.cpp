#include "helpers/nubo/linea_nubo.h"

#include <gtest/gtest.h>

namespace vex::nubo {
namespace {

TEST(LineaNubo, TheMainProgramsLine) {
  const LineaNubo l = LeerLineaNubo(
      "/E=2022,/N=12345678z,/A=garcía,/R=/tmp/vex/ref,/D=/datos/C1_D.KWO,/V=,/P=S,/Z=0,/K=,/C=d");
  EXPECT_EQ(l.ejercicio, "2022");
  EXPECT_EQ(l.nif, "12345678Z");
  EXPECT_EQ(l.apellido, QStringLiteral("GARCÍA"));
  EXPECT_EQ(l.ficheroReferencia, "/tmp/vex/ref");
  EXPECT_EQ(l.fichero, "/datos/C1_D.KWO");
  EXPECT_EQ(l.pdp, "S");
  EXPECT_EQ(l.modo, "0");
  EXPECT_EQ(l.forzar, "");
  EXPECT_EQ(l.titular, "D");
  EXPECT_FALSE(l.Visible());
}

TEST(LineaNubo, KeysTrimmedAndUpperCasedValuesKeepTheirCase) {
  const LineaNubo l = LeerLineaNubo("  /d=/Datos/Ab_D.kwo ,/x=nada, /p=n,/z= 1,/k=clave,/r=/Tmp/Ref,/e=2022");
  EXPECT_EQ(l.fichero, "/Datos/Ab_D.kwo");
  EXPECT_EQ(l.pdp, "n");
  EXPECT_EQ(l.modo, " 1");
  EXPECT_EQ(l.forzar, "clave");
  EXPECT_EQ(l.ficheroReferencia, "/Tmp/Ref");
  EXPECT_EQ(l.ejercicio, "2022");
}

TEST(LineaNubo, ALaterItemReplacesAndACommaCutsTheValue) {
  const LineaNubo l = LeerLineaNubo("/N=1,/N=2,/D=/a,b/c.KWO,/C=C");
  EXPECT_EQ(l.nif, "2");
  EXPECT_EQ(l.fichero, "/a");
  EXPECT_EQ(l.titular, "C");
  EXPECT_TRUE(LeerLineaNubo("").fichero.isEmpty());
}

TEST(LineaNubo, VisibleWhenNotBlank) {
  EXPECT_TRUE(LeerLineaNubo("/V=N").Visible());
  EXPECT_TRUE(LeerLineaNubo("/V=S").Visible());
  EXPECT_FALSE(LeerLineaNubo("/V=   ,/D=x").Visible());
  EXPECT_FALSE(LeerLineaNubo("/D=x").Visible());
}

TEST(LineaNubo, AccessMode) {
  struct Caso {
    const char* linea;
    const char* codigo;
    const char* modo;
  };
  const Caso casos[] = {
      {"/Z=", "", "0"},         {"/D=x", "", "0"},           {"/Z=1", "", "1"},
      {"/Z= 1", "", " 1"},      {"/Z=1,/K=", "ABC", "1"},    {"/Z=1,/K=abc", "ABC", "3"},
      {"/Z=1,/K=ABC", "abc", "3"}, {"/Z=1,/K=ABD", "ABC", "1"}, {"/Z=2,/K=x", "", "2"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.linea);
    EXPECT_EQ(ModoAcceso(LeerLineaNubo(c.linea), c.codigo), c.modo);
  }
}

}  // namespace
}  // namespace vex::nubo
