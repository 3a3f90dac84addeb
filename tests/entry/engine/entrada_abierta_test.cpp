/*
 * Checks how code that holds only a port, or a form made with it, reads the taxpayer form open on
 * that port and leaves it a section request. Reads go by field number and give an empty text when
 * nothing can answer; a request waits in the open form as a section number and a counter text.
 * EntradaAbierta enters a form for its own lifetime, so the scopes below decide which form
 * answers, port by port.
 */
#include "entry/engine/entrada_abierta.h"

#include <gtest/gtest.h>

#include "tests/entry/engine/formulario_prueba.h"

namespace vex::prueba {
namespace {

class Abierta : public BaseFormulario {};

TEST_F(Abierta, TheFormsMadeWithThePortReadTheOpenTaxpayerForm) {
  EXPECT_EQ(puerto.Entrada(), &abierta);
  EXPECT_EQ(CodigoEntrada(puerto), kCodigo);
  EXPECT_EQ(CampoEntrada(puerto, 1), "GARCIA");
  EXPECT_EQ(CampoEntrada(puerto, 29), "") << "a field the form does not have";
  FormularioTrabajo seccion(puerto);
  EXPECT_EQ(CampoEntrada(seccion, 3), "ANA");
  PuertoMntPrueba otro;
  FormularioTrabajo ajena(otro);
  EXPECT_EQ(CampoEntrada(ajena, 3), "") << "a form of another port";
  QWidget suelta;
  EXPECT_EQ(CampoEntrada(suelta, 3), "") << "a window that is no data-entry form";
}

TEST_F(Abierta, ARequestReachesTheOpenFormOnly) {
  PedirSeccion(puerto, 4, "7");
  EXPECT_EQ(abierta.SeccionPendiente(), 4);
  EXPECT_EQ(abierta.ContadorPendiente(), "7");
  EXPECT_EQ(SeccionPendiente(puerto), 4);
  PuertoMntPrueba otro;
  PedirSeccion(otro, 2, "1");
  EXPECT_EQ(SeccionPendiente(otro), -1) << "no form open there: nothing pending";
  EXPECT_EQ(CodigoEntrada(otro), "");
  EXPECT_EQ(abierta.SeccionPendiente(), 4);
}

TEST_F(Abierta, TheLastFormOpenedIsFoundUntilItClosesAndThenTheOneBefore) {
  PuertoMntPrueba otro;
  QWidget primera, segunda, tercera;
  (new QLineEdit("P1", &primera))->setObjectName("Cmp_0");
  (new QLineEdit("S2", &segunda))->setObjectName("Cmp_0");
  (new QLineEdit("T3", &tercera))->setObjectName("Cmp_0");
  {
    EntradaAbierta a(otro, primera);
    {
      EntradaAbierta b(otro, segunda);
      EXPECT_EQ(CodigoEntrada(otro), "S2");
    }
    EXPECT_EQ(CodigoEntrada(otro), "P1");
    {
      auto b = std::make_unique<EntradaAbierta>(otro, segunda);
      EntradaAbierta c(otro, tercera);
      // Destroying b while c is the latest must take out only b's own entry: T3 keeps answering,
      // and when c ends the search falls to P1, not to the closed S2.
      b.reset();  // closed out of turn
      EXPECT_EQ(CodigoEntrada(otro), "T3");
    }
    EXPECT_EQ(CodigoEntrada(otro), "P1");
  }
  EXPECT_EQ(otro.Entrada(), nullptr);
  EXPECT_EQ(puerto.Entrada(), &abierta) << "the other port's forms leave this one alone";
}

}  // namespace
}  // namespace vex::prueba
