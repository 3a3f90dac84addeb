// The late-payment interest: the default start dates, the weekday shift and the yearly parts.
#include "entry/sections/intereses_demora.h"

#include <gtest/gtest.h>

#include "platform/base/texto_es.h"

namespace vex {
namespace {

QDate D(const char* texto) { return *FechaDesdeTexto(QString::fromLatin1(texto)); }

TEST(InteresesDemora, TheDefaultStartOfEveryYearIsAWeekday) {
  const char* esperadas[] = {"02-07-2018", "01-07-2019", "30-06-2020", "01-07-2021", "30-06-2022", "30-06-2023"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(FechasEjercicio(2023, i), esperadas[i]) << i;
  EXPECT_EQ(FechasEjercicio(2023, 6), "");
  EXPECT_EQ(FechaLaborable("08-04-2023"), "10-04-2023") << "a Saturday";
  EXPECT_EQ(FechaLaborable("07-04-2023"), "07-04-2023");
  EXPECT_EQ(FechaLaborable("31-02-2023"), "") << "no date";
  EXPECT_EQ(FechaLaborable("abc"), "");
}

TEST(InteresesDemora, EveryCalendarYearAtItsRate) {
  const struct {
    const char* importe;
    const char* inicio;
    const char* fin;
    bool ingresar;
    const char* interes;
    int dias;
  } casos[] = {
      // 25,4110 (212 days of 2023) + 25,2055 (184 days of 2022, the day of payment included).
      {"1000", "30-06-2022", "31-07-2023", true, "50,62", 396},
      // One part: 0,04375 x 100 / 365 = 11,9863.
      {"1000", "01-01-2023", "11-04-2023", false, "11,99", 100},
      // Before 2016 the table has no rate: only 2016 to 2023 add.
      {"1000", "01-01-2010", "01-01-2023", false, "370,12", 4748},
      {"0", "30-06-2022", "31-07-2023", true, "0,00", 396},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.inicio);
    const InteresDemora r =
        CalcularInteresDemora(2023, *ImporteDesdeTexto(QString::fromLatin1(c.importe)), D(c.inicio), D(c.fin), c.ingresar);
    EXPECT_EQ(FormatoImporte(r.interes), QString::fromUtf8(c.interes));
    EXPECT_EQ(r.dias, c.dias);
  }
}

TEST(InteresesDemora, EachEditionKeepsItsOwnTable) {
  EXPECT_EQ(TiposInteresDemora(2023).size(), 8u);
  EXPECT_FLOAT_EQ(TiposInteresDemora(2023)[0], 0.04375f);
  EXPECT_EQ(TiposInteresDemora(2022).size(), 14u);
  EXPECT_FLOAT_EQ(TiposInteresDemora(2022)[0], 0.0375f);
  EXPECT_TRUE(TiposInteresDemora(2019).empty());
}

}  // namespace
}  // namespace vex
