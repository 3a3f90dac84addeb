// The comparison with the previous fiscal year, read from the previous edition's temporary
// database with that edition's box count.
#include <gtest/gtest.h>

#include "tests/results/comun.h"

namespace vex::prueba {
namespace {

class Comparacion : public BaseResultados {};

TEST_F(Comparacion, ThePreviousYearsFiguresBesideThisYears) {
  Miembro("Cónyuge", "PEREZ", "RUIZ", "EVA");
  jet::Database anterior = EjercicioAnterior();
  // The previous edition's columns hold 3,101 boxes; a box past them would be read wrongly.
  Fila("A ", {{199, 1}, {5, 1000}, {496, 30}, {630, 10}}, &anterior, 3101);
  Fila("B ", {{199, 0}, {5, 99}}, &anterior, 3101);  // no income-tax return that year
  Fila("  ", {{199, 1}, {5, 555}}, &anterior, 3101);
  Fila("  ", {{199, 1}, {5, Currency::DesdeCentimos(123456)}});
  Fila("A ", {{199, 1}, {5, Currency::DesdeCentimos(123456)}, {65, 7}, {11, 9}, {98, 4}});
  Fila("B ", {{199, 1}, {5, 8}});
  Abrir();
  EXPECT_TRUE(ventana->HayEjercicioAnterior());
  EXPECT_TRUE(Cb(2).isEnabled());
  EXPECT_TRUE(Control("LbCompara")->isEnabled());
  EXPECT_EQ(Lista(2), (QStringList{"Conjunta", "Declarante", "Cónyuge"}));

  Elegir(2, 1);
  EXPECT_EQ(ventana->PaginaActual(), 2);
  EXPECT_TRUE(Control("Pc_2")->isVisible());
  EXPECT_FALSE(Control("Pc_0")->isVisible());
  EXPECT_FALSE(Control("Vs")->isEnabled());
  EXPECT_EQ(ventana->windowTitle(), "COMPARACION de EJERCICIOS  2022 - 2021");
  EXPECT_EQ(Texto("LbTipo"), "Declarante");
  EXPECT_EQ(Texto("LbEjer_0"), "2022");
  EXPECT_EQ(Texto("LbEjer_1"), "2021");
  EXPECT_EQ(Texto("LbNom"), "   GARCIA  LOPEZ  ANA");
  EXPECT_EQ(Texto("LbCompI_0"), "1.234,56");
  EXPECT_EQ(Texto("LbCompI_20"), "1.000,00");
  EXPECT_EQ(Texto("LbCompI_6"), "7,00");    // Saldo Rendimientos, box 65
  EXPECT_EQ(Texto("LbCompI_18"), "5,00");   // box 11 - box 98
  EXPECT_EQ(Texto("LbCompI_38"), "20,00");  // the previous edition's 496 - 630
  EXPECT_EQ(Texto("LbCompI_19"), "4,00");

  Elegir(2, 0);
  EXPECT_EQ(Texto("LbTipo"), "Conjunta");
  EXPECT_EQ(Texto("LbCompI_20"), "555,00");
  // The spouse's row of the previous year has no income-tax return: that column is empty.
  Elegir(2, 2);
  EXPECT_EQ(Texto("LbCompI_0"), "8,00");
  EXPECT_EQ(Texto("LbCompI_20"), "");
  EXPECT_EQ(Texto("LbNom"), "   PEREZ RUIZ  EVA");
}

TEST_F(Comparacion, APersonWithoutARowInThePreviousYear) {
  jet::Database anterior = EjercicioAnterior();
  Fila("  ", {{199, 1}, {5, 5}}, &anterior, 3101);
  Fila("A ", {{199, 1}, {5, 8}});
  Abrir();
  Elegir(2, 0);
  EXPECT_EQ(Texto("LbCompI_0"), "8,00");
  for (int i = 20; i < 40; ++i) EXPECT_EQ(Texto("LbCompI_" + QString::number(i)), "") << i;
}

}  // namespace
}  // namespace vex::prueba
