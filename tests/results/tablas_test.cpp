// The data tables of the pages: every amount fed once, every regional range whole.
#include <gtest/gtest.h>

#include <set>

#include "results/tablas.h"

namespace vex::resultados {
namespace {

TEST(Tablas, EveryIncomeTaxAmountHasOneLineButTheTwoHiddenOnes) {
  std::map<int, int> veces;
  for (const LineaRenta& l : LineasRenta())
    for (int j = 0; j < l.NumImportes(); ++j) {
      ++veces[l.importes[std::size_t(j)]];
      EXPECT_NE(*l.formulas[std::size_t(j)], '\0') << l.texto;
    }
  EXPECT_EQ(veces.size(), std::size_t(kImportesRenta - 2));
  for (int k = 0; k < kImportesRenta; ++k) EXPECT_EQ(veces[k], k == 33 || k == 99 ? 0 : 1) << k;
  for (const LineaRenta& l : LineasRenta())
    if (l.seccion) {
      EXPECT_NE(SeccionRentaDe(l.seccion), nullptr) << l.seccion;
    }
  std::set<int> titulos;
  for (const SeccionRenta& s : SeccionesRenta())
    if (s.lbMnt >= 0) {
      EXPECT_TRUE(titulos.insert(s.lbMnt).second) << s.titulo;
    }
  EXPECT_EQ(titulos.size(), 12u);
}

TEST(Tablas, EveryWealthLabelOnce) {
  std::map<int, int> veces;
  for (const LineaPatrimonio& l : LineasPatrimonio())
    for (int k : l.etiquetas)
      if (k >= 0) ++veces[k];
  for (int k = 0; k < kEtiquetasPatrimonio; ++k) {
    EXPECT_EQ(veces[k], 1) << k;
    EXPECT_NE(*CajasPatrimonio(k), '\0') << k;
  }
}

TEST(Tablas, RegionalRangesFollowEachOtherAndEndInTheirSums) {
  int siguiente = 0;
  std::set<int> paginas;
  for (const ComunidadAutonomica& c : ComunidadesAutonomicas()) {
    EXPECT_EQ(c.primero, siguiente) << c.codigo;
    EXPECT_GE(c.suma, c.primero);
    EXPECT_LE(c.suma, c.ultimo);
    EXPECT_STREQ(LineasAutonomicas()[std::size_t(c.suma)].texto, "Suma de deducciones autonómicas") << c.codigo;
    EXPECT_STREQ(LineasAutonomicas()[std::size_t(c.suma - 1)].texto, "Otras deducciones") << c.codigo;
    EXPECT_STREQ(LineasAutonomicas()[std::size_t(c.suma - 1)].cajas, "") << c.codigo;
    EXPECT_EQ(ComunidadDePagina(c.pagina), &c);
    EXPECT_TRUE(paginas.insert(c.pagina).second);
    siguiente = c.ultimo + 1;
  }
  EXPECT_EQ(siguiente, kImportesAutonomicos);
  EXPECT_EQ(paginas.size(), 15u);
  EXPECT_EQ(ComunidadDeCodigo("14"), nullptr);
  EXPECT_EQ(ComunidadDeCodigo("1"), nullptr);  // callers pad the code to two digits
}

}  // namespace
}  // namespace vex::resultados
