// "Nuevo" stores a row of defaults at once; leaving the form and answering No to saving it
// must leave the table as it was, or the calculation would count the empty row.
#include <QTest>

#include "entry/engine/estado_mnt.h"
#include "tests/entry/engine/formulario_prueba.h"

namespace vex {
namespace {

using prueba::BaseFormulario;
using prueba::FormularioTrabajo;

class NuevoSinGrabar : public BaseFormulario {};

// The ways out of the form that ask "¿ Grabar antes de Salir ?".
enum class Salida { Salir, Esc, Cierre };

void Salir(FormularioTrabajo& f, Salida s) {
  switch (s) {
    case Salida::Salir: f.LbOp_Click(0); break;
    // In a field without a list: there Esc would close the list first.
    case Salida::Esc:
      f.Cmp(5)->setFocus();
      QTest::keyClick(f.Cmp(5), Qt::Key_Escape);
      break;
    case Salida::Cierre: f.close(); break;
  }
}

TEST_F(NuevoSinGrabar, AnsweringNoLeavesOnlyTheRowsThatWereThere) {
  struct Caso {
    const char* nombre;
    Salida salida;
    bool teclear;  // a value typed into the new row before leaving
  };
  const Caso casos[] = {
      {"SALIR untouched", Salida::Salir, false},
      {"SALIR after typing", Salida::Salir, true},
      {"Esc in a field", Salida::Esc, true},
      {"the close box", Salida::Cierre, false},
  };
  const long uno = Fila("UNO");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    FormularioTrabajo& f = Abrir();
    f.LbOp_Click(3);
    ASSERT_EQ(Filas(), 2) << "Nuevo stores its row at once";
    const long nuevo = f.Rs().Field("Contador").AsLong();
    if (c.teclear) {
      Campo(0).setFocus();
      QTest::keyClicks(&Campo(0), "NUEVA");
      Campo(3).setFocus();
    }
    {
      prueba::Guion g;
      g.Mensaje("¿ Grabar antes de Salir ?", rb::No);
      Salir(f, c.salida);
      EXPECT_FALSE(g.Pendiente());
    }
    EXPECT_TRUE(f.Descargado());
    EXPECT_EQ(Filas(), 1);
    EXPECT_EQ(Columna(nuevo, "Codigo"), "<none>");
    EXPECT_EQ(Columna(uno, "EntidadPagadora"), "UNO");
  }
}

TEST_F(NuevoSinGrabar, ARowOnceSavedStaysWhenLaterChangesAreDropped) {
  Fila("UNO");
  FormularioTrabajo& f = Abrir();
  f.LbOp_Click(3);
  const long nuevo = f.Rs().Field("Contador").AsLong();
  Campo(0).setText("GUARDADA");
  f.LbOp_Click(2);
  ASSERT_EQ(Columna(nuevo, "EntidadPagadora"), "GUARDADA");
  Campo(0).setFocus();
  QTest::keyClicks(&Campo(0), "X");
  Campo(3).setFocus();
  ASSERT_TRUE(RegistroModificado(f));
  {
    prueba::Guion g;
    g.Mensaje("¿ Grabar antes de Salir ?", rb::No);
    f.LbOp_Click(0);
  }
  EXPECT_TRUE(f.Descargado());
  EXPECT_EQ(Filas(), 2);
  EXPECT_EQ(Columna(nuevo, "EntidadPagadora"), "GUARDADA") << "the saved row, without the dropped change";
}

TEST_F(NuevoSinGrabar, TheFirstRowOfAnEmptyTableGoesAgainOnNo) {
  prueba::Guion g;
  g.Mensaje("No existen registros. ¿Crear un registro ahora?", rb::Si);
  FormularioTrabajo& f = Abrir();
  ASSERT_EQ(Filas(), 1);
  g.Mensaje("¿ Grabar antes de Salir ?", rb::No);
  f.LbOp_Click(0);
  EXPECT_FALSE(g.Pendiente());
  EXPECT_TRUE(f.Descargado());
  EXPECT_EQ(Filas(), 0);
}

TEST_F(NuevoSinGrabar, YesOrMovingOnKeepTheNewRow) {
  Fila("UNO");
  {
    FormularioTrabajo& f = Abrir();
    f.LbOp_Click(3);
    Campo(0).setText("SÍ");
    prueba::Guion g;
    g.Mensaje("¿ Grabar antes de Salir ?", rb::Si);
    f.LbOp_Click(0);
    EXPECT_TRUE(f.Descargado());
  }
  EXPECT_EQ(Filas(), 2);
  FormularioTrabajo& f = Abrir();
  f.LbOp_Click(3);
  Campo(0).setText("MOVIDA");
  f.LbMov_Click(0);  // to the first row: the new one is saved on the way
  ASSERT_EQ(Filas(), 3);
  Campo(0).setFocus();
  QTest::keyClicks(&Campo(0), "X");
  Campo(3).setFocus();
  {
    prueba::Guion g;
    g.Mensaje("¿ Grabar antes de Salir ?", rb::No);
    f.LbOp_Click(0);
  }
  EXPECT_EQ(Filas(), 3) << "No drops only the change, not a row saved before";
}

}  // namespace
}  // namespace vex
