// Two programs (two windows, or two desks on a shared data folder) showing the same row of a
// section: each has its own workspace on the same files, as two processes would. A save writes
// only what its user changed and never over a change the other program made since the form
// read the row; a row the other deleted is neither saved nor deleted again.
#include "entry/engine/campos.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/registro_mnt.h"
#include "tests/entry/engine/formulario_prueba.h"

namespace vex {
namespace {

using prueba::BaseFormulario;
using prueba::FormularioTrabajo;

const QString kRegistro = QStringLiteral("el registro de Rendimientos del Trabajo del contribuyente 000001");
const QString kModificadoAlGrabar = "Otro usuario ha modificado " + kRegistro +
                                    " después de que se leyera en esta pantalla.\n\n"
                                    "No se ha grabado nada: sus cambios siguen en pantalla.\n"
                                    "Para ver los datos actuales salga sin grabar y vuelva a entrar.";
const QString kEliminadoAlGrabar = "Otro usuario ha eliminado " + kRegistro +
                                   " después de que se leyera en esta pantalla.\n\n"
                                   "No se ha grabado nada: sus cambios siguen en pantalla.";
const QString kModificadoAlEliminar = "Otro usuario ha modificado " + kRegistro +
                                      " después de que se leyera en esta pantalla.\n\n"
                                      "No se ha eliminado: se muestran sus datos actuales.";
const QString kEliminadoAlEliminar = "Otro usuario ya había eliminado " + kRegistro + ".";

class DosProgramas : public BaseFormulario {
 protected:
  // The databases a program has open; the globals name those of the program that is acting.
  struct Programa {
    jet::Workspace* ws = nullptr;
    jet::Database general, renta, legal;
  };

  void SetUp() override {
    BaseFormulario::SetUp();
    uno = {&ws, BDGeneral, BDRenta, BDLegal};
    dos.ws = &ws2;
    dos.general = ws2.OpenDatabase(RutaBDGeneral(), false, false, ConexionBD());
    dos.renta = ws2.OpenDatabase(RutaBDRenta(), false, false, ConexionBD());
    dos.legal = ws2.OpenDatabase(RutaBDLegal(), false, true, ConexionBD());
  }
  void TearDown() override {
    segundo.reset();
    Como(uno);
    for (jet::Database* db : {&dos.general, &dos.renta, &dos.legal}) db->Close();
    BaseFormulario::TearDown();
  }
  static void Como(const Programa& p) {
    FijarEspacioBD(p.ws);
    BDGeneral = p.general;
    BDRenta = p.renta;
    BDLegal = p.legal;
  }

  // The first program's form (the fixture's) and the second's, each opened by its program.
  FormularioTrabajo& AbrirUno() {
    Como(uno);
    return Abrir();
  }
  FormularioTrabajo& AbrirDos() {
    Como(dos);
    segundo = std::make_unique<FormularioTrabajo>(puerto);
    segundo->Cargar();
    segundo->show();
    QApplication::setActiveWindow(segundo.get());
    segundo->Form_Activate();
    return *segundo;
  }
  // The user of the form's program types the text over the field's and leaves it.
  void Teclear(FormularioTrabajo& f, int campo, const QString& texto) {
    Como(&f == segundo.get() ? dos : uno);
    QApplication::setActiveWindow(&f);
    QLineEdit& c = *f.Cmp(campo);
    c.setFocus();
    c.selectAll();
    QTest::keyClicks(&c, texto);
    QTest::keyClick(&c, Qt::Key_Tab);
  }
  bool Grabar(FormularioTrabajo& f) {
    Como(&f == segundo.get() ? dos : uno);
    return RegGrabar(f, f.Rs());
  }

  jet::Workspace ws2;
  Programa uno, dos;
  std::unique_ptr<FormularioTrabajo> segundo;
};

// Both read the row; the first saves its change of a field, the second its own of the same field:
// the second is told, nothing of it is stored and what it typed stays on screen. Once it has
// read the row again (leaving without saving and entering again) it can save.
TEST_F(DosProgramas, TheLaterSaveOverAFieldTheOtherChangedIsRefusedUntilTheRowIsReadAgain) {
  const long fila = Fila("ACME", 10);
  FormularioTrabajo& a = AbrirUno();
  FormularioTrabajo& b = AbrirDos();
  Teclear(a, 0, "UNO");
  ASSERT_TRUE(Grabar(a));
  Teclear(b, 0, "DOS");
  Teclear(b, 5, "99");
  {
    prueba::Guion g;
    g.Mensaje(kModificadoAlGrabar);
    EXPECT_FALSE(Grabar(b));
    EXPECT_FALSE(g.Pendiente());
  }
  EXPECT_EQ(Columna(fila, "EntidadPagadora"), "UNO") << "the first program's change is kept";
  EXPECT_EQ(Columna(fila, "Ingresos"), "10") << "nothing of the refused save is stored";
  EXPECT_EQ(b.Cmp(0)->text(), "DOS");
  EXPECT_EQ(b.Cmp(5)->text(), "99,00");
  EXPECT_TRUE(RegistroModificado(b)) << "the typed values still ask to be saved";
  EXPECT_EQ(b.Rs().EditMode(), jet::dbEditNone);
  {
    prueba::Guion g;
    g.Mensaje(kModificadoAlGrabar);
    EXPECT_FALSE(Grabar(b)) << "a refusal teaches the form nothing";
  }

  {
    prueba::Guion g;
    g.Mensaje("¿ Grabar antes de Salir ?", rb::No);
    b.LbOp_Click(0);
  }
  EXPECT_TRUE(b.Descargado());
  FormularioTrabajo& b2 = AbrirDos();
  EXPECT_EQ(b2.Cmp(0)->text(), "UNO");
  Teclear(b2, 0, "DOS");
  ASSERT_TRUE(Grabar(b2));
  EXPECT_EQ(Columna(fila, "EntidadPagadora"), "DOS");
  EXPECT_EQ(Columna(fila, "Ingresos"), "10");
  EXPECT_FALSE(RegistroModificado(b2));

  // The first form read the row at its own save: its next change of the field clashes in turn.
  Teclear(a, 0, "TRES");
  prueba::Guion g;
  g.Mensaje(kModificadoAlGrabar);
  EXPECT_FALSE(Grabar(a));
  EXPECT_EQ(Columna(fila, "EntidadPagadora"), "DOS");
}

// What the second save does after the first, by the fields each changed.
TEST_F(DosProgramas, TheSecondSaveByTheFieldsEachProgramChanged) {
  const struct {
    const char* caso;
    int campoUno;
    const char* textoUno;
    int campoDos;
    const char* textoDos;
    bool grabado;
    const char* entidad;  // the stored row afterwards
    const char* ingresos;
    const char* ingresosEnDos;  // field 5 of the second form afterwards
  } casos[] = {
      {"the same field, another value", 0, "UNO", 0, "DOS", false, "UNO", "10", "10,00"},
      {"the same field, the same value", 0, "IGUAL", 0, "IGUAL", true, "IGUAL", "10", "10,00"},
      {"other fields", 5, "20", 0, "DOS", true, "DOS", "20", "20,00"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    segundo.reset();
    formulario.reset();
    Como(uno);
    BDRenta.Execute("DELETE * FROM [Rendimientos Trabajo]");
    const long fila = Fila("ACME", 10);
    FormularioTrabajo& a = AbrirUno();
    FormularioTrabajo& b = AbrirDos();
    Teclear(a, c.campoUno, c.textoUno);
    ASSERT_TRUE(Grabar(a));
    Teclear(b, c.campoDos, c.textoDos);
    prueba::Guion g;
    if (!c.grabado) g.Mensaje(kModificadoAlGrabar);
    EXPECT_EQ(Grabar(b), c.grabado);
    EXPECT_FALSE(g.Pendiente());
    EXPECT_EQ(Columna(fila, "EntidadPagadora"), c.entidad);
    EXPECT_EQ(Columna(fila, "Ingresos"), c.ingresos);
    EXPECT_EQ(b.Cmp(5)->text(), c.ingresosEnDos) << "a field its user left shows what is stored once saved";
    EXPECT_EQ(RegistroModificado(b), !c.grabado);
  }
}

// The other program deleted the row and its place went to another taxpayer's new row: the save
// writes nothing into that row, and deleting deletes nothing more.
TEST_F(DosProgramas, ARowTheOtherProgramDeletedIsNeitherSavedNorDeletedAgain) {
  const long fila = Fila("ACME", 10);
  FormularioTrabajo& a = AbrirUno();
  Como(dos);
  BDRenta.Execute("DELETE * FROM [Rendimientos Trabajo] WHERE Contador = ?", {int(fila)});
  BDRenta.Execute("INSERT INTO [Rendimientos Trabajo] (Codigo, EntidadPagadora, Ingresos) VALUES ('OTRO', 'OTRA', 5)");
  Teclear(a, 0, "MIA");
  {
    prueba::Guion g;
    g.Mensaje(kEliminadoAlGrabar);
    EXPECT_FALSE(Grabar(a));
  }
  EXPECT_EQ(a.Cmp(0)->text(), "MIA");
  jet::Recordset otro = BDRenta.OpenRecordset("SELECT * FROM [Rendimientos Trabajo] WHERE Codigo = 'OTRO'",
                                              jet::dbOpenSnapshot);
  ASSERT_FALSE(otro.Eof());
  EXPECT_EQ(otro.Field("EntidadPagadora").Texto(), "OTRA") << "nothing written into another row";
  EXPECT_EQ(Filas(), 0);

  Como(uno);
  {
    prueba::Guion g;
    g.Mensaje("¿Eliminar el registro?", rb::Si);
    g.Mensaje(kEliminadoAlEliminar);
    g.Mensaje("Se han eliminado todos los registros.");
    a.LbOp_Click(1);
    EXPECT_FALSE(g.Pendiente());
  }
  EXPECT_TRUE(a.Descargado());
  EXPECT_EQ(BDRenta.OpenRecordset("SELECT * FROM [Rendimientos Trabajo] WHERE Codigo = 'OTRO'", jet::dbOpenSnapshot)
                .RecordCount(),
            1)
      << "the other taxpayer's row is still there";
}

// Deleting a row the other program changed since it was read: it is shown as it is now, and
// only a second deletion, of the row seen, deletes it.
TEST_F(DosProgramas, ARowTheOtherProgramChangedIsShownInsteadOfDeleted) {
  const long fila = Fila("ACME", 10);
  Fila("SEGUNDA", 1);
  FormularioTrabajo& a = AbrirUno();
  Como(dos);
  BDRenta.Execute("UPDATE [Rendimientos Trabajo] SET Ingresos = 20 WHERE Contador = ?", {int(fila)});
  Como(uno);
  {
    prueba::Guion g;
    g.Mensaje("¿Eliminar el registro?", rb::Si);
    g.Mensaje(kModificadoAlEliminar);
    a.LbOp_Click(1);
    EXPECT_FALSE(g.Pendiente());
  }
  EXPECT_FALSE(a.Descargado());
  EXPECT_EQ(Columna(fila, "Ingresos"), "20") << "not deleted";
  EXPECT_EQ(a.Cmp(5)->text(), "20,00");
  EXPECT_EQ(a.Cmp(0)->text(), "ACME");
  {
    prueba::Guion g;
    g.Mensaje("¿Eliminar el registro?", rb::Si);
    a.LbOp_Click(1);
  }
  EXPECT_EQ(Columna(fila, "Ingresos"), "<none>");
  EXPECT_EQ(Filas(), 1);
  EXPECT_EQ(a.Cmp(0)->text(), "SEGUNDA");
}

}  // namespace
}  // namespace vex
