// Two programs (two windows, or two desks on a shared data folder) showing the same taxpayer:
// each has its own workspace on the same files, as two processes would. The taxpayer form saves
// through the engine's check: never over a change the other made since the form read the row.
#include <gtest/gtest.h>

#include <QCheckBox>

#include "entry/engine/estado_mnt.h"
#include "tests/entry/register/entrada_datos_prueba.h"

namespace vex {
namespace {

using prueba::BaseEntrada;

const QString kModificado = QStringLiteral(
    "Otro usuario ha modificado el contribuyente A0001 después de que se leyera en esta pantalla.\n\n"
    "No se ha grabado nada: sus cambios siguen en pantalla.\n"
    "Para ver los datos actuales salga sin grabar y vuelva a entrar.");

class EntradaDosProgramas : public BaseEntrada {
 protected:
  // The databases a program has open; the globals name those of the program that is acting.
  struct Programa {
    jet::Workspace* ws = nullptr;
    jet::Database general, renta, legal;
    jet::Recordset contribuyentes;
  };

  void SetUp() override {
    BaseEntrada::SetUp();
    uno = {&ws, BDGeneral, BDRenta, BDLegal, RsContribuyentes};
    dos.ws = &ws2;
    dos.general = ws2.OpenDatabase(RutaBDGeneral(), false, false, ConexionBD());
    dos.renta = ws2.OpenDatabase(RutaBDRenta(), false, false, ConexionBD());
    dos.legal = ws2.OpenDatabase(RutaBDLegal(), false, true, ConexionBD());
    dos.contribuyentes = dos.general.OpenRecordset("Contribuyentes", jet::dbOpenTable);
    dos.contribuyentes.SetIndex("Principal");
  }
  void TearDown() override {
    segundo.reset();
    Como(uno);
    dos.contribuyentes.Close();
    for (jet::Database* db : {&dos.general, &dos.renta, &dos.legal}) db->Close();
    BaseEntrada::TearDown();
  }
  static void Como(const Programa& p) {
    FijarEspacioBD(p.ws);
    BDGeneral = p.general;
    BDRenta = p.renta;
    BDLegal = p.legal;
    RsContribuyentes = p.contribuyentes;
  }
  Programa& De(const EntradaDatos& f) { return &f == segundo.get() ? dos : uno; }

  EntradaDatos& AbrirUno() {
    Como(uno);
    return Abrir();
  }
  EntradaDatos& AbrirDos() {
    Como(dos);
    segundo = std::make_unique<EntradaDatos>(puerto);
    segundo->Cargar();
    segundo->show();
    QApplication::setActiveWindow(segundo.get());
    segundo->Form_Activate();
    return *segundo;
  }
  // The user of the form's program types the text over the field's and leaves it.
  void Escribir(EntradaDatos& f, int campo, const QString& texto) {
    Como(De(f));
    QApplication::setActiveWindow(&f);
    QLineEdit& c = *f.Cmp(campo);
    c.setFocus();
    c.selectAll();
    Teclear(c, texto);
    QTest::keyClick(&c, Qt::Key_Tab);
  }
  // "Grabar" of the form's bar.
  void Grabar(EntradaDatos& f) {
    Como(De(f));
    f.LbOp_Click(2);
  }

  jet::Workspace ws2;
  Programa uno, dos;
  std::unique_ptr<EntradaDatos> segundo;
};

TEST_F(EntradaDosProgramas, TheLaterSaveOverAFieldTheOtherChangedIsRefusedUntilTheTaxpayerIsReadAgain) {
  EntradaDatos& a = AbrirUno();
  EntradaDatos& b = AbrirDos();
  ASSERT_EQ(a.Cmp(0)->text(), kA);
  ASSERT_EQ(b.Cmp(0)->text(), kA);
  Escribir(a, 1, "UNO");
  Grabar(a);
  ASSERT_FALSE(RegistroModificado(a));
  ASSERT_EQ(Columna(kA, "Apellido1"), "UNO");

  Escribir(b, 1, "DOS");
  Escribir(b, 7, "MENOR");
  {
    prueba::Guion g;
    g.Mensaje(kModificado);
    Grabar(b);
    EXPECT_FALSE(g.Pendiente());
  }
  EXPECT_EQ(Columna(kA, "Apellido1"), "UNO") << "the first program's change is kept";
  EXPECT_EQ(Columna(kA, "Domicilio"), "MAYOR") << "nothing of the refused save is stored";
  EXPECT_EQ(b.Cmp(1)->text(), "DOS");
  EXPECT_EQ(b.Cmp(7)->text(), "MENOR");
  EXPECT_TRUE(RegistroModificado(b));

  // Leaving without saving and entering again reads the taxpayer as it is now.
  {
    prueba::Guion g;
    g.Mensaje("¿ Grabar antes de Salir ?", rb::No);
    b.LbOp_Click(0);
  }
  EXPECT_TRUE(b.Descargado());
  EntradaDatos& b2 = AbrirDos();
  EXPECT_EQ(b2.Cmp(1)->text(), "UNO");
  Escribir(b2, 1, "DOS");
  Grabar(b2);
  EXPECT_FALSE(RegistroModificado(b2));
  EXPECT_EQ(Columna(kA, "Apellido1"), "DOS");
}

// Each program changes other columns, the register's application flags among them: both
// changes are kept, and the later form shows the earlier one's.
TEST_F(EntradaDosProgramas, ChangesOfOtherColumnsAndTheApplicationFlagsOfTheOtherAreKept) {
  EntradaDatos& a = AbrirUno();
  EntradaDatos& b = AbrirDos();
  ASSERT_FALSE(b.findChild<QCheckBox*>("ChInterviene_1")->isChecked());
  Escribir(a, 7, "MENOR");
  a.findChild<QCheckBox*>("ChInterviene_1")->setChecked(true);
  Grabar(a);
  ASSERT_EQ(Columna(kA, "Apl1"), "1");

  prueba::Guion g;  // no box: nothing clashes
  Escribir(b, 1, "DOS");
  Grabar(b);
  EXPECT_FALSE(RegistroModificado(b));
  EXPECT_EQ(Columna(kA, "Apellido1"), "DOS");
  EXPECT_EQ(Columna(kA, "Domicilio"), "MENOR") << "a field the second user left is not written";
  EXPECT_EQ(Columna(kA, "Apl1"), "1") << "a check box the second user left is not written";
  EXPECT_EQ(Columna(kA, "Apl2"), "1");
  EXPECT_EQ(b.Cmp(7)->text(), "MENOR") << "the form shows what is stored";
  EXPECT_TRUE(b.findChild<QCheckBox*>("ChInterviene_1")->isChecked());
}

// "Eliminar" of a taxpayer the other program changed or deleted since the form read him: nothing
// goes, and the form shows the register as it is now. A code deleted and given again to another
// taxpayer keeps the new one's rows.
TEST_F(EntradaDosProgramas, ATaxpayerTheOtherChangedOrDeletedIsNotDeleted) {
  const QString pregunta = QStringLiteral("¿ Desea eliminar el contribuyente 'A0001' ?");
  EntradaDatos& a = AbrirUno();
  EntradaDatos& b = AbrirDos();
  Fila("Rendimientos Trabajo", kA);
  Escribir(b, 1, "DOS");
  Grabar(b);
  ASSERT_EQ(Columna(kA, "Apellido1"), "DOS");
  {
    prueba::Guion g;
    g.Mensaje(pregunta, rb::Si);
    g.Mensaje("Otro usuario ha modificado el contribuyente A0001 después de que se leyera en esta pantalla.\n\n"
              "No se ha eliminado: se muestran sus datos actuales.");
    Como(uno);
    a.LbOp_Click(1);
    EXPECT_FALSE(g.Pendiente());
  }
  EXPECT_EQ(Columna(kA, "Apellido1"), "DOS");
  EXPECT_EQ(Filas(BDRenta, "Rendimientos Trabajo", kA), 1) << "his rows stay";
  EXPECT_EQ(a.Cmp(1)->text(), "DOS") << "the form shows him as he is now";
  EXPECT_FALSE(a.Descargado());

  // The other program deletes him and gives his code to a new taxpayer with a job of his own.
  Como(dos);
  BDRenta.Execute("DELETE FROM [Rendimientos Trabajo] WHERE Codigo = ?", {QString(kA)});
  BDGeneral.Execute("DELETE FROM Contribuyentes WHERE Codigo = ?", {QString(kA)});
  Contribuyente(kA, "NUEVO", 1);
  Fila("Rendimientos Trabajo", kA);
  {
    prueba::Guion g;
    g.Mensaje(pregunta, rb::Si);
    g.MensajeQueContiene("el contribuyente A0001");
    Como(uno);
    a.LbOp_Click(1);
    EXPECT_FALSE(g.Pendiente());
  }
  EXPECT_EQ(Columna(kA, "Apellido1"), "NUEVO") << "the new taxpayer of the code stays";
  EXPECT_EQ(Filas(BDRenta, "Rendimientos Trabajo", kA), 1) << "and so do his rows";
  EXPECT_EQ(Columna(kB, "Apellido1"), "PEREZ");
}

}  // namespace
}  // namespace vex
