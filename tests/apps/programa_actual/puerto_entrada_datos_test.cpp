// The taxpayer form's windows in the program: what its port offers follows the edition's
// descriptor, as the filled hooks of each installer did.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>

#include "app/puerto_declaraciones.h"
#include "app/puerto_entrada_datos.h"
#include "app/puerto_miembros.h"
#include "app/puerto_mnt.h"
#include "editions/edicion.h"
#include "entry/register/miembros_uf.h"
#include "entry/sections/inmobiliario.h"
#include "platform/base/sin_puerto.h"
#include "results/impresion_resultados.h"
#include "results/puerto_calculo.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

class PuertoEntrada : public ::testing::Test {
 protected:
  PuertoMiembrosUF miembros;
  PuertoInmobiliario inmobiliario;
  CalculoDelPrograma calculo;
  VentanasResultados resultados;
  DeclaracionesConAgencia declaraciones;
};

TEST_F(PuertoEntrada, TheNewestEditionOffersEveryWindowOfTheForm) {
  const VentanasEdicion& ventanas = EdicionActual().ventanas;
  ASSERT_TRUE(ventanas.calculo);
  PuertoMntPrograma formularios(ventanas, miembros, inmobiliario);
  PuertoEntradaDatosPrograma entrada(ventanas, formularios, miembros, calculo, resultados, declaraciones);
  EXPECT_EQ(&entrada.Mnt(), &formularios) << "its section forms are the program's";
  EXPECT_TRUE(entrada.VistaGeneralDisponible());
  EXPECT_TRUE(entrada.SelectorDisponible());
  EXPECT_TRUE(entrada.PrecalculoDisponible());
  EXPECT_TRUE(entrada.ImprimirDisponible());
  EXPECT_TRUE(entrada.ResumenDatosDisponible());
  EXPECT_TRUE(entrada.ExportarCodigoDisponible());
  EXPECT_TRUE(entrada.NotasDisponible());
  EXPECT_TRUE(entrada.RefBorradorDisponible());
}

TEST_F(PuertoEntrada, WithoutTheCalculationOnlyTheRegistersAndTheCodeExchangesWindowsAreOffered) {
  const VentanasEdicion ventanas;
  ASSERT_FALSE(ventanas.calculo);
  PuertoMntPrograma formularios(ventanas, miembros, inmobiliario);
  PuertoEntradaDatosPrograma entrada(ventanas, formularios, miembros, calculo, resultados, declaraciones);
  EXPECT_EQ(&entrada.Mnt(), &formularios);
  EXPECT_TRUE(entrada.VistaGeneralDisponible());
  EXPECT_TRUE(entrada.SelectorDisponible());
  EXPECT_TRUE(entrada.ExportarCodigoDisponible());
  EXPECT_TRUE(entrada.NotasDisponible());
  EXPECT_FALSE(entrada.PrecalculoDisponible());
  EXPECT_FALSE(entrada.ImprimirDisponible());
  EXPECT_FALSE(entrada.ResumenDatosDisponible());
  EXPECT_FALSE(entrada.RefBorradorDisponible());
  // The agency's dialog is not there to answer.
  QString declarante = "R1", conyuge;
  EXPECT_EQ(entrada.RefBorrador(declarante, conyuge, false), std::nullopt);
  EXPECT_EQ(declarante, "R1");
}

// F4 in the telephone fields of the taxpayer and family forms reaches the modem's window, with
// the number as the field holds it, in an edition that has the modem, and nothing otherwise.
class Telefonos : public prueba::ConEntorno {
 protected:
  CalculoDelPrograma calculo;
  VentanasResultados resultados;
  DeclaracionesConAgencia declaraciones;
};

TEST_F(Telefonos, TheFormsPortsDialThroughTheModemOnlyInAnEditionWithIt) {
  for (const bool modem : {true, false}) {
    SCOPED_TRACE(modem ? "modem" : "no modem");
    VentanasEdicion ventanas;
    ventanas.telefonoModem = modem;
    PuertoMiembrosPrograma miembros(ventanas);
    PuertoEntradaDatosPrograma entrada(ventanas, SinPuerto<PuertoMnt>(), miembros, calculo, resultados, declaraciones);
    QStringList marcados;
    {
      prueba::Guion guion;
      for (int i = 0; modem && i < 2; ++i)
        guion.Formulario("Telefono", [&](QDialog& t) { marcados << t.findChild<QLineEdit*>("Status")->text(); });
      entrada.MarcarTelefono(" 91 555 ");
      miembros.MarcarTelefono("600-11");
      EXPECT_FALSE(guion.Pendiente());
    }
    EXPECT_EQ(marcados, modem ? QStringList({"91 555", "600-11"}) : QStringList());
  }
}

}  // namespace
}  // namespace vex
