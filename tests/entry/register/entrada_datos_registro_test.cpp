// The taxpayer form over the register: first display, navigation that passes over the other
// applications' taxpayers, saving, the recent taxpayers, the representative.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>

#include "entry/engine/estado_mnt.h"
#include "entry/engine/registro_mnt.h"
#include "tests/entry/register/entrada_datos_prueba.h"
#include "shell/configuracion.h"
#include "shell/ficheros_aeat.h"
#include "shell/globales.h"

namespace vex {
namespace {

using prueba::BaseEntrada;

// Drives the form the way a user would, through its click handlers and key events, then checks the
// outcome in three places: the fields on screen, the row read back by a fresh query, and the
// general ini file. Abrir runs the first activation too, so the rows, ini values and message
// answers that the opening meets are prepared before it. Messages are scripted in a Guion, and a
// test that expects one ends by checking that nothing scripted is still pending. Navigation works
// on rows A, B and C in code order, where B has Apl2 at 0.
class Registro : public BaseEntrada {};

// LbMov_Click takes a direction: 3 and 1 step forward and back, 4 and 0 go to the last and first
// row. From A, one step forward lands on C, because B is passed over, and one step back from C
// lands on A for the same reason.
TEST_F(Registro, NavigationPassesOverOtherApplicationsAndTheSavedTaxpayerIsFirstOfTheRecent) {
  prueba::Guion guion;
  EntradaDatos& f = Abrir();
  EXPECT_EQ(Mostrado(), kA) << "no last code: the first row";
  EXPECT_FALSE(Campo(0).isVisible()) << "the code is shown in its label";
  EXPECT_EQ(f.findChild<QLabel*>("LbCodigo")->text(), kA);
  EXPECT_TRUE(f.findChild<QCheckBox*>("ChInterviene_2")->isChecked());

  f.LbMov_Click(3);
  EXPECT_EQ(Mostrado(), kC) << "B belongs to another application only";
  f.LbMov_Click(3);
  EXPECT_EQ(Mostrado(), kC) << "nothing follows: the last row stays";
  f.LbMov_Click(1);
  EXPECT_EQ(Mostrado(), kA);
  f.LbMov_Click(4);
  EXPECT_EQ(Mostrado(), kC);
  f.LbMov_Click(0);
  EXPECT_EQ(Mostrado(), kA);

  QLineEdit& apellido = Campo(1);
  apellido.setFocus();
  apellido.selectAll();
  Teclear(apellido, "García");
  // Tab leaves the field before the save, so the edit takes the same path as a user's and the
  // record counts as modified while the row still holds the old surname.
  QTest::keyClick(&apellido, Qt::Key_Tab);
  EXPECT_TRUE(RegistroModificado(f));
  EXPECT_EQ(Columna(kA, "Apellido1"), "GARCIA") << "nothing stored before the save";
  f.LbOp_Click(2);
  // The expected surname goes through NormalizarTexto instead of being spelled out, so the test
  // holds whatever that function does with the accent.
  EXPECT_EQ(Columna(kA, "Apellido1"), NormalizarTexto("García"));
  EXPECT_FALSE(RegistroModificado(f));

  f.LbOp_Click(0);
  EXPECT_TRUE(f.Descargado());
  // An entry is the code padded to nine characters, a blank, both surnames, a comma and the name.
  // "A0001" gets four blanks of padding and one separator, so the names start at the eleventh
  // character; other tests recover the code with left(9).trimmed().
  const QString esperado = QString(kA).leftJustified(9) + " " + NormalizarTexto("García") + " LOPEZ, ANA";
  EXPECT_EQ(LeerIni(FicheroIniGeneral, "UltimosCodigosKWO", "0"), esperado);
  EXPECT_EQ(LeerIni(FicheroIniGeneral, "UltimosCodigosKWO", "1"), "");
  EXPECT_EQ(LeerIni(FicheroIniGeneral, "General", "UltimoCodigoKWO"), kA);
  EXPECT_FALSE(guion.Pendiente());
}

// The first display takes its code from the ini file, so the value is written before Abrir. C is
// shown when its code is found there, while "ZZZ" matches no row and falls back to A.
TEST_F(Registro, TheLastCodeIsShownFirstAndAMissingOneGivesTheFirstRow) {
  GrabarIni(FicheroIniGeneral, "General", "UltimoCodigoKWO", kC);
  Abrir();
  EXPECT_EQ(Mostrado(), kC);
  // The first form is destroyed before the second value is written, so nothing it does on its way
  // out can replace "ZZZ".
  formulario.reset();
  GrabarIni(FicheroIniGeneral, "General", "UltimoCodigoKWO", "ZZZ");
  Abrir();
  EXPECT_EQ(Mostrado(), kA);
}

// With B alone in the register there is no row of this application to move to. The form shows B
// all the same, and neither direction loses it or loops in search of another.
TEST_F(Registro, OnlyOtherApplicationsTaxpayersAreStillShown) {
  BDGeneral.Execute("DELETE FROM Contribuyentes WHERE Codigo <> ?", {kB});
  RsContribuyentes.Requery();
  EntradaDatos& f = Abrir();
  EXPECT_EQ(Mostrado(), kB);
  f.LbMov_Click(3);
  EXPECT_EQ(Mostrado(), kB);
  f.LbMov_Click(1);
  EXPECT_EQ(Mostrado(), kB);
}

TEST_F(Registro, AnEmptyRegisterAsksAndNoClosesTheForm) {
  BDGeneral.Execute("DELETE FROM Contribuyentes");
  // The deletion went straight to the database, so the recordset that is already open must be
  // requeried to see an empty table.
  RsContribuyentes.Requery();
  prueba::Guion guion;
  // The question comes up during the first activation, inside Abrir, so its answer is scripted
  // first. The fixture still owns the form after No unloads it, which is why Descargado can be
  // read afterwards.
  guion.Mensaje("No existen registros. ¿Crear un registro ahora?", rb::No);
  EntradaDatos& f = Abrir();
  EXPECT_TRUE(f.Descargado());
  EXPECT_FALSE(guion.Pendiente());
}

TEST_F(Registro, TheRecentListMovesWithoutDuplicatesAndKeepsFive) {
  EntradaDatos& f = Abrir();
  for (const char* c : {"D1", "D2", "D3", "D4", "D5"}) Contribuyente(c, QString("APE") + c, 1);
  RsContribuyentes.Requery();
  f.Rs().Requery();
  // Positions the form's recordset by Seek, shows that row and saves it; the save is what puts the
  // taxpayer at the head of the recent list. A failed assertion leaves the lambda, not the test.
  auto mostrar = [&](const QString& codigo) {
    f.Rs().Seek("=", {codigo});
    ASSERT_FALSE(f.Rs().NoMatch());
    RegMostrar(f, f.Rs());
    f.LbOp_Click(2);
  };
  mostrar(kA);
  mostrar(kA);
  EXPECT_EQ(f.UltimosCodigos()[0].left(9).trimmed(), kA);
  EXPECT_TRUE(f.UltimosCodigos()[1].isEmpty()) << "saving twice leaves one entry";
  // After these four saves the list reads D4, D3, D2, D1, A. Saving D2 again lifts it out of third
  // place to the front, giving D2, D4, D3, D1, A. The sixth slot stays empty, and D5 then pushes A
  // out.
  for (const char* c : {"D1", "D2", "D3", "D4"}) mostrar(c);
  mostrar("D2");
  QStringList codigos;
  for (const QString& e : f.UltimosCodigos()) codigos << e.left(9).trimmed();
  EXPECT_EQ(codigos, QStringList({"D2", "D4", "D3", "D1", kA, ""})) << "found entries move to the front";
  mostrar("D5");
  codigos.clear();
  for (const QString& e : f.UltimosCodigos()) codigos << e.left(9).trimmed();
  EXPECT_EQ(codigos, QStringList({"D5", "D2", "D4", "D3", "D1", ""})) << "the oldest is dropped";
  EXPECT_EQ(f.UltimosCodigos()[0], QString("D5").leftJustified(9) + " APED5 LOPEZ, ANA");
}

TEST_F(Registro, TheRepresentativeIsStoredByNifAndTypedNamesWinOverTheTable) {
  EntradaDatos& f = Abrir();
  FijarTexto(Campo(38), "11111111H");
  FijarTexto(Campo(41), "ROMERO");
  FijarTexto(Campo(39), "LUIS");
  // The fields were filled by program, not typed, so the record is marked as modified by hand and
  // the save does not depend on FijarTexto doing it.
  MarcarModificado(f, true);
  f.LbOp_Click(2);
  jet::Recordset r = BDRenta.OpenRecordset("SELECT * FROM Representantes WHERE Nif = ?", jet::dbOpenSnapshot, 0,
                                           {"11111111H"});
  ASSERT_FALSE(r.Eof());
  EXPECT_EQ(r.Field("Apellido1").Texto(), "ROMERO");
  EXPECT_EQ(r.Field("Nombre").Texto(), "LUIS");
  EXPECT_EQ(r.Field("Apellido2").Texto(), " ") << "an empty field is stored as the neutral blank";

  f.LbMov_Click(3);
  ASSERT_EQ(Mostrado(), kC);
  FijarTexto(Campo(38), "11111111H");
  FijarTexto(Campo(41), "OTRO");
  Campo(38).setFocus();
  QTest::keyClick(&Campo(38), Qt::Key_Return);
  EXPECT_EQ(Campo(41).text(), "OTRO") << "Enter keeps the names typed";
  // With the surname empty, Enter looks the Nif up and brings in both names, ROMERO and LUIS,
  // which the save of taxpayer A left in Representantes.
  FijarTexto(Campo(41), "");
  Campo(38).setFocus();
  QTest::keyClick(&Campo(38), Qt::Key_Return);
  EXPECT_EQ(Campo(41).text(), "ROMERO");
  EXPECT_EQ(Campo(39).text(), "LUIS");
}

TEST_F(Registro, TheCodeFieldTakesCodeCharactersOnly) {
  EntradaDatos& f = Abrir();
  f.OpNuevo();
  // Eight characters are typed and five stay: the blank, the dot and the slash are refused, while
  // the hyphen, the digit and the letters outside ASCII are taken.
  Teclear(Campo(0), "a-1 ñ.Ç/");
  EXPECT_EQ(Campo(0).text(), "a-1ñÇ");
}

// Three presses of F4 must give one call: the first comes before the port has a dialer, the second
// is on the telephone field, and the third is on field 3, which is not a telephone.
TEST_F(Registro, F4DialsTheTelephoneFieldOnlyWhenTheProgramHasADialer) {
  Abrir();
  Campo(4).setText(" 91 555 12 34 ");
  QStringList marcados;
  QTest::keyClick(&Campo(4), Qt::Key_F4);  // no dialer: nothing
  puerto.marcarTelefono = [&marcados](const QString& n) { marcados << n; };
  QTest::keyClick(&Campo(4), Qt::Key_F4);
  QTest::keyClick(&Campo(3), Qt::Key_F4);
  // The lambda holds a reference to a local list, and the port outlives this test body, so it is
  // removed before the list goes.
  puerto.marcarTelefono = nullptr;
  EXPECT_EQ(marcados, QStringList{" 91 555 12 34 "}) << "as the field holds it: the dialer cleans it";
}

// The applications that use the taxpayer, one check box each, stored by a save in Apl1 to Apl5
// and shown back from the row.
TEST_F(Registro, TheApplicationsCheckBoxesAreStoredAndShownBack) {
  EntradaDatos& f = Abrir();
  const auto casilla = [&f](int i) { return f.findChild<QCheckBox*>("ChInterviene_" + QString::number(i)); };
  for (int i = 1; i <= 5; ++i) {
    ASSERT_NE(casilla(i), nullptr) << i;
    // Taxpayer A starts with Apl2 at 1, so the save has to clear one column as well as set Apl4.
    casilla(i)->setChecked(i == 4);
  }
  ASSERT_TRUE(RegGrabar(f, f.Rs()));
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(Columna(kA, "Apl" + QString::number(i)), i == 4 ? "1" : "0") << i;
  // Two boxes are changed in opposite directions without saving. RegMostrar must undo both from
  // the row, which shows that it reads the stored values and not what the screen held.
  casilla(4)->setChecked(false);
  casilla(2)->setChecked(true);
  RegMostrar(f, f.Rs());
  EXPECT_TRUE(casilla(4)->isChecked());
  EXPECT_FALSE(casilla(2)->isChecked());
}

TEST_F(Registro, TheLargeFamilyButtonNeedsACategory) {
  prueba::Guion guion;
  QStringList abiertos;
  QWidget* sobre = nullptr;
  puerto.masDatos = [&](QWidget& w, const QString& d, const QString& t) {
    abiertos << d + "/" + t;
    sobre = &w;
  };
  EntradaDatos& f = Abrir();
  FijarTexto(Campo(61), "");
  guion.Mensaje("Para informar datos adicionales se ha de informar una categoría de Familia Numerosa.");
  f.ImSel_Click();
  EXPECT_TRUE(abiertos.isEmpty());
  FijarTexto(Campo(61), "General");
  f.ImSel_Click();
  f.ImSel2_Click();
  EXPECT_EQ(abiertos, QStringList({"MasDatosFamiliaNum/", "MasDatosGradoMinConyuge/Declarante"}));
  EXPECT_EQ(sobre, &f) << "over the form itself";
  EXPECT_FALSE(guion.Pendiente());
}

TEST_F(Registro, CtrlUChoosesATaxpayerByCodeWithTheRecentListSavedFirst) {
  QString recienteAlElegir;
  QString eleccion = kC;
  puerto.selecUnCodigo = [&] {
    // The ini file is read at the moment the chooser is called, so the test fails if the recent
    // list is written only after the choice.
    recienteAlElegir = LeerIni(FicheroIniGeneral, "UltimosCodigosKWO", "0");
    return eleccion;
  };
  EntradaDatos& f = Abrir();
  f.LbOp_Click(2);
  Campo(1).setFocus();
  QTest::keyClick(&Campo(1), Qt::Key_U, Qt::ControlModifier);
  EXPECT_EQ(Mostrado(), kC);
  EXPECT_TRUE(recienteAlElegir.startsWith(kA)) << "the chooser lists the current recent taxpayers";
  // The port's lambda refers to this variable, so the next call answers with a code that no row
  // has.
  eleccion = "NADIE";
  f.BuscarUnCodigo();
  EXPECT_EQ(Mostrado(), kC) << "a code not found keeps the position";
}

TEST_F(Registro, TheNoteIsStoredWithTheRecordAndEscLeaves) {
  prueba::Guion guion;
  // The notes window receives the code and edits the text by reference; returning true accepts it.
  // The text then goes into field 20 and reaches the Notas column only with the save.
  puerto.notas = [](const QString& codigo, QString& nota) {
    nota = "Llamar a " + codigo;
    return true;
  };
  EntradaDatos& f = Abrir();
  f.LbOp_Click(7);
  EXPECT_EQ(Campo(20).text(), "Llamar a A0001");
  EXPECT_TRUE(RegistroModificado(f)) << "leaving the changed note asks to save it";
  guion.Mensaje("¿ Grabar antes de Salir ?", rb::Si);
  Campo(1).setFocus();
  QTest::keyClick(&Campo(1), Qt::Key_Escape);
  EXPECT_TRUE(f.Descargado());
  EXPECT_EQ(Columna(kA, "Notas"), "Llamar a A0001");
  EXPECT_FALSE(guion.Pendiente());
}

TEST_F(Registro, TheCommunityShowsItsNameBesideTheCode) {
  Abrir();
  const auto* nombre = formulario->findChild<QLabel*>("LbNombreAutonomia");
  ASSERT_NE(nombre, nullptr);
  EXPECT_EQ(nombre->text(), "ANDALUCÍA") << "the shown taxpayer's";
  // A name needs a full, known code: "1" gives an empty label although "01" is a community, and so
  // does the unknown "99". The label is checked without leaving the field, so it has to follow the
  // typing.
  const std::pair<const char*, const char*> casos[] = {
      {"09", "CATALUÑA"}, {"17", "COMUNITAT VALENCIANA"}, {"99", ""}, {"", ""}, {"1", ""}, {"03", "PRINCIPADO DE ASTURIAS"}};
  QLineEdit& codigo = Campo(29);
  for (const auto& [tecleado, esperado] : casos) {
    codigo.setFocus();
    codigo.selectAll();
    QTest::keyClick(&codigo, Qt::Key_Delete);
    QTest::keyClicks(&codigo, tecleado);
    EXPECT_EQ(nombre->text(), QString::fromUtf8(esperado)) << tecleado;
  }
  // The last case leaves "03" typed. Moving to C, stored with "01", must replace the label by C's
  // own community.
  formulario->LbMov_Click(4);
  EXPECT_EQ(nombre->text(), "ANDALUCÍA") << "another taxpayer shown: its own";
}

}  // namespace
}  // namespace vex
