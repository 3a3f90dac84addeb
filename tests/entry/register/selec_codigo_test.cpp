// The taxpayer-code pickers: the recent taxpayers, the checks of the code, the search grid and
// the answers; the taxpayer form's code search through SelecUnCodigo.
#include "entry/register/selec_codigo.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include "entry/register/brw_mnt.h"
#include "shell/configuracion.h"
#include "shell/globales.h"
#include "shell/menu_iconos.h"
#include "tests/entry/register/busquedas_prueba.h"

namespace vex {
namespace {

// The tests count on the register holding the codes A1, B2 and C3 and lacking X9, and on C3 being
// the last row of the search grid.
class Selector : public prueba::BaseBusquedas {
 protected:
  static void Recientes(const QStringList& lineas) {
    // The line's position becomes its key, and key 0 is the taxpayer the picker opens on. A line
    // is the code padded to ten characters followed by the name. Keys beyond the given lines are
    // left alone, so a shorter second list would not shorten the stored one.
    for (int i = 0; i < lineas.size(); ++i)
      GrabarIni(FicheroIniGeneral, "UltimosCodigosKWO", QString::number(i), lineas[i]);
  }
  // Types the code over the field's text and presses Aceptar.
  static void Aceptar(SelectorCodigo& d, const QString& codigo) {
    d.Cmp(0)->setText(codigo);
    QTest::mouseClick(d.CmOp(1), Qt::LeftButton);
  }
};

TEST_F(Selector, WithoutRecentTaxpayersTheListIsEmptyAndDisabled) {
  SelecUnCodigo d;
  d.show();
  EXPECT_EQ(d.windowTitle(), "Seleccionar ...");
  EXPECT_EQ(d.LsUltim()->count(), 0);
  EXPECT_FALSE(d.LsUltim()->isEnabled());
  EXPECT_EQ(d.Cmp(0)->text(), "");
  // With no line to choose, Down in the code field must not carry the focus to the disabled list.
  QTest::keyClick(d.Cmp(0), Qt::Key_Down);
  EXPECT_FALSE(d.LsUltim()->hasFocus());
}

TEST_F(Selector, TheMostRecentCodeOpensFilledAndALineCanBeChosen) {
  Recientes({"B2        APELLIDOB2 LOPEZ, BEATRIZ", "C3        APELLIDOC3 LOPEZ, CARMEN"});
  SelecUnCodigo d;
  d.show();
  ASSERT_EQ(d.LsUltim()->count(), 2);
  EXPECT_TRUE(d.LsUltim()->isEnabled());
  EXPECT_EQ(d.Cmp(0)->text(), "B2");
  // Moving through the list copies just the code of the line to the field, so the line of
  // APELLIDOC3 gives C3.
  d.LsUltim()->setCurrentRow(1);
  EXPECT_EQ(d.Cmp(0)->text(), "C3");
  // Esc pressed in the list leaves the picker open, while the same key in the code field cancels
  // it.
  QTest::keyClick(d.LsUltim(), Qt::Key_Escape);
  EXPECT_TRUE(d.isVisible());
  QTest::keyClick(d.LsUltim(), Qt::Key_Return);
  EXPECT_EQ(d.Respuesta(), "C3");
  EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(Selector, TheCodeIsCheckedAndAnsweredAsTyped) {
  prueba::Guion guion;
  SelecUnCodigo d;
  d.show();
  guion.Mensaje("Verificar los siguientes datos:\n\n- Se ha de informar un Código.\n");
  // Blanks alone count as no code, so this gets the message for a code left out and not the one
  // for an unknown code.
  Aceptar(d, "  ");
  EXPECT_EQ(guion.Vistas().back().titulo, "Validaciones");
  EXPECT_TRUE(d.isVisible());
  guion.Mensaje("Verificar los siguientes datos:\n\n- No existe el código X9.\n");
  Aceptar(d, "X9");
  EXPECT_TRUE(d.isVisible());
  EXPECT_TRUE(d.Respuesta().isEmpty());
  // The trailing blank is ignored when the code is looked up but kept in the answer, so a caller
  // must be ready for "C3 " as well as "C3".
  d.Cmp(0)->setText("C3 ");
  QTest::keyClick(d.Cmp(0), Qt::Key_Return);
  EXPECT_EQ(d.Respuesta(), "C3 ");
  EXPECT_FALSE(guion.Pendiente());

  SelecUnCodigo cancelado;
  cancelado.show();
  cancelado.Cmp(0)->setText("C3");
  QTest::keyClick(cancelado.Cmp(0), Qt::Key_Escape);
  EXPECT_FALSE(cancelado.isVisible());
  EXPECT_TRUE(cancelado.Respuesta().isEmpty());
}

TEST_F(Selector, TheSearchGridOpensOnTheTypedCodeAndEscKeepsIt) {
  prueba::Guion guion;
  SelecUnCodigo d;
  d.show();
  d.Cmp(0)->setText("B2");
  QString abierto;
  guion.Formulario("BrwMnt", [&](QDialog& g) {
    abierto = prueba::BaseBusquedas::Actual(*g.findChild<QTableView*>("DbGrid"));
    QTest::keyClick(g.findChild<QLineEdit*>("Text1"), Qt::Key_Escape);
  });
  QTest::keyClick(d.Cmp(0), Qt::Key_L, Qt::ControlModifier);
  EXPECT_EQ(abierto, "B2");
  EXPECT_EQ(d.Cmp(0)->text(), "B2");
  guion.Formulario("BrwMnt", [&](QDialog& g) { QTest::keyClick(g.findChild<QTableView*>("DbGrid"), Qt::Key_End); QTest::keyClick(g.findChild<QTableView*>("DbGrid"), Qt::Key_Return); });
  QTest::mouseClick(d.findChild<QLabel*>("ImBrw"), Qt::LeftButton);
  EXPECT_EQ(d.Cmp(0)->text(), "C3");

  // An empty register: the search says so and opens nothing.
  BDGeneral.Execute("DELETE FROM Contribuyentes");
  // The rows were deleted through the database, so the shared recordset has to be queried again
  // before the search sees an empty register.
  RsContribuyentes.Requery();
  guion.MensajeQueContiene("No hay ningún registro en la dase de datos.");
  d.ImBrw_Click();
  EXPECT_EQ(d.Cmp(0)->text(), "C3");
  EXPECT_FALSE(guion.Pendiente());
}

TEST_F(Selector, TheHolderPickerAnswersCodeAndHolderAndKeepsTheLastCode) {
  GrabarIni(FicheroIniGeneral, "General", "UltimoCodigoKWO", "B2");
  prueba::Guion guion;
  SelecSocio d;
  d.show();
  // A widget gets hasFocus() only in the active window, and the list of holders depends on the
  // focus entering its field.
  QApplication::setActiveWindow(&d);
  EXPECT_EQ(d.CmOp(0)->text(), "&Salir");
  EXPECT_EQ(d.Cmp(0)->text(), "B2");
  EXPECT_EQ(d.Cmp(1)->text(), "Declarante");
  // The holder's list drops under its field; the arrows choose in it and Enter takes the line.
  d.Cmp(1)->setFocus();
  ASSERT_TRUE(d.LsCmp()->isVisible());
  QStringList lineas;
  for (int i = 0; i < d.LsCmp()->count(); ++i) lineas << d.LsCmp()->item(i)->text();
  EXPECT_EQ(lineas, (QStringList{"Declarante", "Cónyuge", "Hijo 1", "Hijo 2"}));
  QTest::keyClick(d.Cmp(1), Qt::Key_Down);
  EXPECT_EQ(d.LsCmp()->currentRow(), 1) << "the first Down moves";
  // The key goes to the field, which moves the list's row for it and keeps the focus.
  QTest::keyClick(d.Cmp(1), Qt::Key_End);
  EXPECT_TRUE(d.Cmp(1)->hasFocus());
  QTest::keyClick(d.Cmp(1), Qt::Key_Return);
  EXPECT_EQ(d.Cmp(1)->text(), "Hijo 2");
  EXPECT_FALSE(d.LsCmp()->isVisible());
  QTest::keyClicks(d.Cmp(1), "x");
  EXPECT_EQ(d.Cmp(1)->text(), "Hijo 2") << "a list field takes no typing";
  guion.Mensaje("Verificar los siguientes datos:\n\n- Se ha de informar un código.\n");
  Aceptar(d, "");
  guion.Mensaje("Verificar los siguientes datos:\n\n- No existe el código X9.\n");
  Aceptar(d, "X9");
  // The answer is E, the holder's mark and the code as typed, joined by commas: Hijo 2 and "C3  "
  // give "E,2,C3  ". The code read back from the ini has no trailing blanks.
  Aceptar(d, "C3  ");
  EXPECT_EQ(d.Respuesta(), "E,2,C3  ");
  EXPECT_EQ(LeerIni(FicheroIniGeneral, "General", "UltimoCodigoKWO"), "C3");
  EXPECT_FALSE(guion.Pendiente());

  // With the Hijo 2 case above this covers the four holders: D, C, 1 and 2. Each turn needs a new
  // picker because accepting closes it.
  for (const auto& [titular, letra] : {std::pair{"Cónyuge", "C"}, {"Hijo 1", "1"}, {"Declarante", "D"}}) {
    SelecSocio s;
    s.show();
    s.Cmp(1)->setText(QString::fromUtf8(titular));
    Aceptar(s, "A1");
    EXPECT_EQ(s.Respuesta(), QString("E,") + letra + ",A1");
  }
}

TEST_F(Selector, OneClickOnAHolderChoosesItAndTheListCloses) {
  prueba::Guion guion;
  SelecSocio d;
  d.show();
  QApplication::setActiveWindow(&d);
  d.Cmp(1)->setFocus();
  QListWidget* ls = d.LsCmp();
  ASSERT_TRUE(ls->isVisible());
  // visualItemRect gives viewport coordinates, so the click is sent to the viewport and not to the
  // list itself.
  QTest::mouseClick(ls->viewport(), Qt::LeftButton, {}, ls->visualItemRect(ls->item(1)).center());
  EXPECT_EQ(d.Cmp(1)->text(), "Cónyuge");
  // The text is in the field at once, but the list may close through a queued event, so pending
  // events run first.
  QCoreApplication::processEvents();
  EXPECT_FALSE(ls->isVisible());
  EXPECT_FALSE(guion.Pendiente());
}

TEST_F(Selector, TheTaxpayerFormsCodeSearchShowsTheChosenTaxpayer) {
  puerto.selecUnCodigo = [] { return ElegirUnCodigo(); };
  Recientes({"C3        APELLIDOC3 LOPEZ, CARMEN"});
  prueba::Guion guion;
  EntradaDatos& f = Abrir();
  ASSERT_EQ(Mostrado(), "A1");
  guion.Formulario("SelecUnCodigo", [](QDialog& d) {
    auto& s = static_cast<SelecUnCodigo&>(d);
    EXPECT_EQ(s.Cmp(0)->text(), "C3");
    QTest::keyClick(s.Cmp(0), Qt::Key_Return);
  });
  QTest::keyClick(&Campo(1), Qt::Key_U, Qt::ControlModifier);
  EXPECT_EQ(Mostrado(), "C3");
  // The shared popup's "  Seleccionar un código" is the same search; a cancelled one moves nothing.
  guion.Formulario("SelecUnCodigo", [](QDialog& d) {
    auto& s = static_cast<SelecUnCodigo&>(d);
    s.Cmp(0)->setText("B2");
    QTest::keyClick(s.Cmp(0), Qt::Key_Escape);
  });
  MenuConIconos& m = MenuIconos();
  MenuConIconos::Acciones acciones;
  acciones.buscarUnCodigo = BuscarCodigoEntradaAbierta;
  m.FijarAcciones(acciones);
  // Opened from the form's views picture, as the user opens it.
  f.ImVista_Click();
  m.MnuOjo()->hide();
  // A direct call to MnOp_Click says nothing about whether a user could press the entry, so its
  // state is checked first.
  ASSERT_TRUE(m.MnOp(70)->isEnabled());
  m.MnOp_Click(70);
  // B2 was typed before the Esc, so staying on C3 shows that the typed code was dropped.
  EXPECT_EQ(Mostrado(), "C3");
  guion.Formulario("SelecUnCodigo", [](QDialog& d) {
    auto& s = static_cast<SelecUnCodigo&>(d);
    s.Cmp(0)->setText("B2");
    QTest::keyClick(s.Cmp(0), Qt::Key_Return);
  });
  m.MnOp_Click(70);
  EXPECT_EQ(Mostrado(), "B2");
  EXPECT_FALSE(guion.Pendiente());
}

}  // namespace
}  // namespace vex
