#include "shell/aviso_version.h"

#include <gtest/gtest.h>

#include "shell/configuracion.h"
#include "shell/globales.h"
#include "tests/support/entorno.h"

namespace vex {
namespace {

using AvisoVersion = prueba::ConEntorno;

QString Ultima() { return LeerIni(FicheroIniGeneral, "General", "FechaUltimaKWO"); }

TEST_F(AvisoVersion, AtMostEverySecondDayWithinTheCampaign) {
  const struct {
    QDate hoy;
    bool aviso;
    const char* ultima;  // the key afterwards
  } pasos[] = {
      {{2023, 5, 9}, false, ""},           {{2023, 5, 10}, false, ""},          {{2023, 5, 12}, true, "12-05-2023"},
      {{2023, 5, 13}, false, "12-05-2023"}, {{2023, 5, 14}, true, "14-05-2023"}, {{2023, 6, 19}, true, "19-06-2023"},
      {{2023, 6, 20}, false, "19-06-2023"},
  };
  for (const auto& p : pasos) {
    EXPECT_EQ(AvisoVersionDebido(p.hoy), p.aviso) << p.hoy.toString().toStdString();
    EXPECT_EQ(Ultima(), p.ultima) << p.hoy.toString().toStdString();
  }
}

TEST_F(AvisoVersion, OutsideTheWindowWhateverTheKeySays) {
  GrabarIni(FicheroIniGeneral, "General", "FechaUltimaKWO", "01-01-2020");
  EXPECT_FALSE(VentanaAvisoVersion("10-05-2023", "19-06-2023", 2, {2023, 6, 20}));
  EXPECT_TRUE(VentanaAvisoVersion("10-05-2023", "19-06-2023", 2, {2023, 6, 19}));
  // An unreadable key counts as the window's first day.
  GrabarIni(FicheroIniGeneral, "General", "FechaUltimaKWO", "ayer");
  EXPECT_FALSE(VentanaAvisoVersion("10-05-2023", "19-06-2023", 2, {2023, 5, 11}));
  EXPECT_TRUE(VentanaAvisoVersion("10-05-2023", "19-06-2023", 2, {2023, 5, 12}));
}

}  // namespace
}  // namespace vex
