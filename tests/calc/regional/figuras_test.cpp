// The communities' own figures: every row of each edition's file is read by the core or by a
// community's rules file.
#include <gtest/gtest.h>

#include "calc/core/ley.h"
#include "calc/regional/andalucia.h"
#include "calc/regional/aragon.h"
#include "calc/regional/asturias.h"
#include "calc/regional/baleares.h"
#include "calc/regional/canarias.h"
#include "calc/regional/cantabria.h"
#include "calc/regional/castilla_mancha.h"
#include "calc/regional/castilla_leon.h"
#include "calc/regional/catalunya.h"
#include "calc/regional/extremadura.h"
#include "calc/regional/galicia.h"
#include "calc/regional/murcia.h"
#include "calc/regional/rioja.h"
#include "calc/regional/valencia.h"

namespace vex {
namespace {

TEST(Figuras, EveryFigureOfEachFileIsUsed) {
  for (int ejercicio : {2021, 2022}) {
    const TablaParametros* t = ParametrosDeEjercicio(ejercicio);
    ASSERT_NE(t, nullptr) << ejercicio;
    const Ley& ley = t->Resueltos<Ley>();
    EXPECT_EQ(ley.tabla, t);
    (void)Figuras<LeyAndalucia>(ley);
    (void)Figuras<LeyAragon>(ley);
    (void)Figuras<LeyAsturias>(ley);
    (void)Figuras<LeyBaleares>(ley);
    (void)Figuras<LeyCanarias>(ley);
    (void)Figuras<LeyCantabria>(ley);
    (void)Figuras<LeyCastillaLaMancha>(ley);
    (void)Figuras<LeyCastillaLeon>(ley);
    (void)Figuras<LeyCatalunya>(ley);
    (void)Figuras<LeyExtremadura>(ley);
    (void)Figuras<LeyGalicia>(ley);
    (void)Figuras<LeyMurcia>(ley);
    (void)Figuras<LeyRioja>(ley);
    (void)Figuras<LeyValencia>(ley);
    EXPECT_EQ(t->NoLeidos(), QStringList()) << ejercicio;
  }
}

TEST(Figuras, ACommunitysFiguresAreResolvedOncePerEdition) {
  const Ley* ley2021 = LeyDeEjercicio(2021);
  const Ley* ley2022 = LeyDeEjercicio(2022);
  ASSERT_TRUE(ley2021 && ley2022);
  EXPECT_EQ(&Figuras<LeyAragon>(*ley2022), &Figuras<LeyAragon>(*ley2022));
  EXPECT_NE(&Figuras<LeyAragon>(*ley2021), &Figuras<LeyAragon>(*ley2022));
  EXPECT_EQ(Figuras<LeyAragon>(*ley2022).minimoExentoPatrimonio, Currency(400000));
  // Figures resolved without their table cannot be found.
  EXPECT_THROW(Figuras<LeyAragon>(Ley()), Error);
}

}  // namespace
}  // namespace vex
