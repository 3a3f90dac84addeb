/*
 * Checks the value lists that fields choose from: finding a list by name, the text that defines it
 * for a field, turning a shown text into its stored code, and the SQL that does the reverse in a
 * query. A list is a run of pairs, shown text then stored code, parted by bars.
 * EspecificacionListaValores puts a six-character head before the pairs, and CodigoDeLista reads
 * the result.
 */
#include "entry/engine/listas.h"

#include <gtest/gtest.h>

#include "editions/catalogo/catalogo.h"
#include "entry/engine/campos.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

TEST(ListaValores, CurrentEditionsListsByNameInAnyCase) {
  ASSERT_NE(CatalogoActual(), nullptr);
  EXPECT_EQ(CatalogoActual()->NombresListas().size(), 55);
  EXPECT_EQ(ListaValores("perceptor"), ListaValores("PERCEPTOR"));
  EXPECT_TRUE(ListaValores("Perceptor").startsWith(" |.|Declarante|D-Declarante|"));
  // Four characters of width, two digits for the rows to show, then the pairs.
  EXPECT_EQ(EspecificacionListaValores("SinO", 2), "****02No|No|Sí|Sí");
}

TEST(ListaValores, UnknownNameShowsItsMessageEachCall) {
  prueba::Guion guion;
  // Scripted twice because a failed lookup is not remembered: both calls below show the message,
  // with the name in capitals.
  guion.Mensaje("No se han encontrado los elementos de la lista NOHAY").Mensaje(
      "No se han encontrado los elementos de la lista NOHAY");
  EXPECT_EQ(ListaValores("NoHay"), "");
  EXPECT_EQ(EspecificacionListaValores("nohay", 5), "****05");
  EXPECT_EQ(guion.Vistas().at(0).titulo, "Información");
  // A field over that list has no items: it shows and stores nothing.
  EXPECT_EQ(CodigoDeLista("****05", "algo"), "");
}

TEST(ListaValores, ListCodesReadersRelyOn) {
  const auto lista = [](const char* l) { return EspecificacionListaValores(l, 5); };
  EXPECT_EQ(CodigoDeLista(lista("ESTADOCIVIL"), "Soltero"), "S-Soltero");
  EXPECT_EQ(CodigoDeLista(lista("TIPOIN"), "Vivienda habitual").left(2), "VH");
  EXPECT_EQ(CodigoDeLista(lista("TIPOACT"), "A01-Arrendadores de bienes inmuebles"),
            "A01-A01-Arrendadores de bienes inmuebles");
  EXPECT_EQ(CodigoDeLista(lista("VALORUTILIZADO"), "Valor catastral"), "V -Valor catastral");
  EXPECT_EQ(CodigoDeLista(lista("MVIRTUALCONTRA"), "Otra moneda virtual"), "N");
}

// Each pair adds a nested iif from stored code to shown text, and a code that matches none gives
// an empty text.
TEST(ExpresionListaSQL, NestedIifPerPair) {
  EXPECT_EQ(ExpresionListaSQL("SINO", "Calcular"), ",iif(Calcular='No','No',iif(Calcular='Sí','Sí','')) as vCalcular");
  EXPECT_EQ(ExpresionListaSQL("perceptor2", "Perceptor"),
            ",iif(Perceptor='D-Declarante','Declarante',iif(Perceptor='C-Cónyuge','Cónyuge','')) as vPerceptor");
  // The blank item's display text is trimmed.
  EXPECT_TRUE(ExpresionListaSQL("PERCEPTOR", "P").startsWith(",iif(P='.','',iif(P='D-Declarante',"));
  prueba::Guion guion;
  guion.MensajeQueContiene("NINGUNA");
  EXPECT_EQ(ExpresionListaSQL("ninguna", "X"), "");
}

}  // namespace
}  // namespace vex
