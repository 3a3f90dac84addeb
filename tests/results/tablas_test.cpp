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

TEST(Tablas, BoxFormulas) {
  QByteArray imagen(3301 * 8, '\0');
  auto poner = [&](int casilla, qint64 diezmilesimas) {
    for (int k = 0; k < 8; ++k) imagen[casilla * 8 + k] = char((quint64(diezmilesimas) >> (8 * k)) & 0xFF);
  };
  poner(5, 12345600);
  poner(98, -250000);
  poner(3100, 10000);
  poner(3200, 20000);
  const CasillasFila b(imagen, 3301);
  EXPECT_EQ(b.Suma("5"), Currency::DesdeCentimos(123456));
  EXPECT_EQ(b.Suma("5+98"), Currency::DesdeCentimos(120956));
  EXPECT_EQ(b.Suma("5-98-7"), Currency::DesdeCentimos(125956));
  EXPECT_EQ(b.Suma(""), Currency());
  EXPECT_EQ(b[4000], Currency());
  // A column of an edition with fewer boxes: what lies past them is not read.
  const CasillasFila corta(imagen, 3101);
  EXPECT_EQ(corta[3100], Currency(1));
  EXPECT_EQ(corta[3200], Currency());
}

}  // namespace
}  // namespace vex::resultados
