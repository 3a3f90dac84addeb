#include "shell/menu_principal.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>
#include <set>

#include "editions/edicion.h"
#include "shell/configuracion.h"
#include "shell/globales.h"
#include "shell/principal.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

using MenuPrincipal = prueba::ConEntorno;

TEST_F(MenuPrincipal, EarlierEditionsNewestFirstAtMostFive) {
  prueba::Entorno::Escribir(entorno.Programa() + "KWO2025.Exe", "x");
  prueba::Entorno::Escribir(entorno.Programa() + "kwo2023.exe", "x");
  prueba::Entorno::Escribir(entorno.Programa() + "KWO2026.Exe", "x");  // this year's: not earlier
  prueba::Entorno::Escribir(entorno.Programa() + "KWO2024.txt", "x");
  auto exes = ExesAnteriores(entorno.Programa(), 2026);
  ASSERT_EQ(exes.size(), 2u);
  EXPECT_EQ(exes[0].titulo, "Vevoz u Zuvizozovi 2024");
  EXPECT_EQ(exes[0].ruta, entorno.Programa() + "KWO2025.Exe");
  EXPECT_EQ(exes[1].titulo, "Vevoz u Zuvizozovi 2022");
  EXPECT_EQ(exes[1].ruta, entorno.Programa() + "kwo2023.exe");

  for (int anio = 2015; anio <= 2022; ++anio)
    prueba::Entorno::Escribir(entorno.Programa() + QString("KWO%1").arg(anio), "x");
  exes = ExesAnteriores(entorno.Programa(), 2026);
  ASSERT_EQ(exes.size(), 5u);
  EXPECT_EQ(exes[0].titulo, "Vevoz u Zuvizozovi 2024");
  EXPECT_EQ(exes[4].titulo, "Vevoz u Zuvizozovi 2019");
}

TEST_F(MenuPrincipal, EarlierEditionsPopupAndTheirStart) {
  AccionesPrincipal acciones;
  QStringList lanzadas;
  acciones.ActivarOLanzar = [&](const QString& titulo, const QString& programa, const QStringList&) {
    lanzadas << titulo + "|" + programa;
  };
  auto w = ArrancarPrograma(acciones);
  {
    prueba::Guion guion;  // no program folder setting: nothing at all
    w->BuscarExesAnteriores();
  }
  GrabarIni(FicheroIniGeneral, "General", "PathAplicacion", entorno.Programa());
  {
    prueba::Guion guion;
    guion.Mensaje("No existen programas de ejercicios anteriores.");
    w->BuscarExesAnteriores();
  }
  const int anterior = EdicionActual().campana - 1;
  prueba::Entorno::Escribir(entorno.Programa() + QString("KWO%1.Exe").arg(anterior), "x");
  w->BuscarExesAnteriores();
  const auto items = w->MnExes()->actions();
  EXPECT_TRUE(items[0]->isVisible());
  EXPECT_FALSE(items[1]->isVisible());
  w->MnExes_Click(0);
  w->MnExes_Click(1);  // a hidden item starts nothing
  EXPECT_EQ(lanzadas, QStringList{QString("Vevoz u Zuvizozovi %1|%2KWO%3.Exe").arg(anterior - 1).arg(entorno.Programa()).arg(anterior)});
  w->MnExes()->hide();
  w->CerrarSinPreguntar();
}

TEST_F(MenuPrincipal, EveryEntryHasItsOwnIndexAndTitle) {
  std::set<int> indices;
  for (const OpcionMenu& o : OpcionesMenu()) {
    const int indice = int(o.opcion);
    EXPECT_TRUE(indices.insert(indice).second) << indice;
    EXPECT_TRUE(int(o.grupo) >= 0 && int(o.grupo) < 5);
    EXPECT_EQ(QString::fromUtf8(o.titulo).isEmpty(), indice >= 100 && indice != 110 && indice != 111 &&
                                                         indice != 112 && indice != 113)
        << indice;
    EXPECT_EQ(BuscarOpcion(o.opcion), &o);
  }
  EXPECT_FALSE(indices.count(8));
  // 21 and 25 are the fiscal-year 2019 edition's own: no window shows them unless their hooks are filled.
  for (const OpcionMenu& o : OpcionesMenu())
    EXPECT_EQ(o.accion == AccionMenu::Edicion, int(o.opcion) == 21 || int(o.opcion) == 25) << int(o.opcion);
}

}  // namespace
}  // namespace vex
