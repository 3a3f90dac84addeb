// The pending-amounts form: its fields and reasons, the dialog of the additional amounts and
// its mark, and the form's checks.
#include <QAbstractButton>
#include <QLabel>
#include <algorithm>

#include "editions/catalogo/catalogo.h"
#include "entry/engine/campos.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/listas.h"
#include "entry/engine/registro_mnt.h"
#include "entry/engine/validacion.h"
#include "entry/sections/intereses_demora.h"
#include "entry/sections/pendientes.h"
#include "shell/colores.h"
#include <QComboBox>
#include "platform/ui/controles.h"
#include "tests/entry/sections/seccion_prueba.h"

namespace vex {
namespace {

// Exercises section 13 on rows of "Importes Pendientes", from opening through the reason boxes,
// the two dialogs and the checks. ConFila stores a row and opens it, and the other helpers read
// the form that this leaves in seccion. The dialogs are modal, so what happens inside them is
// handed to a prueba::Guion before the click that opens them, and the form is examined once the
// click returns. Calculadora builds on this fixture to open the interest calculator on a prepared
// row.
class PendientesPrueba : public prueba::BaseSeccion {
 protected:
  // The given columns are written after the initial values and before Update, so the form opens on
  // a stored row that already has them.
  FormularioMnt& ConFila(const std::vector<std::pair<QString, QString>>& columnas = {}) {
    jet::Recordset rs = BDRenta.OpenRecordset("Importes Pendientes", jet::dbOpenTable);
    rs.AddNew();
    rs.SetField("Codigo", kCodigo);
    IniCamposRegistro(rs);
    for (const auto& c : columnas) rs.SetField(c.first, c.second);
    rs.Update();
    return AbrirSeccion(13);
  }
  // Box i stands for reason 107 + i, with i from 0 to 16. The cast is unchecked, so the name must
  // belong to a button.
  QAbstractButton& Motivo(int i) { return static_cast<QAbstractButton&>(Control("ChComple_" + QString::number(i))); }
  // Asks whether the mark would show inside the form, which does not depend on the form itself
  // being on screen.
  bool HayImportes() { return Control("LbHayImportes").isVisibleTo(seccion.get()); }
};

TEST_F(PendientesPrueba, EveryFieldOfTheCatalogueAndTheReasons) {
  FormularioMnt& f = ConFila();
  EXPECT_EQ(f.objectName(), "Pendientes");
  const QList<CampoCatalogo>& filas = CatalogoActual()->Campos("Pendientes");
  ASSERT_EQ(filas.size(), 42);
  ASSERT_EQ(CamposFormulario(f).size(), 42);
  for (const CampoCatalogo& fila : filas) {
    // Stops here if the field is absent, since the lines below dereference it.
    ASSERT_NE(f.Cmp(fila.indice), nullptr) << fila.indice;
    EXPECT_EQ(DataFieldCampo(*f.Cmp(fila.indice)), fila.columna);
    // The dialog's amounts are edited there only.
    const bool delDialogo = std::count(std::begin(kCamposMasDatosPendientes), std::end(kCamposMasDatosPendientes),
                                       fila.indice) > 0;
    // Fields edited in the dialog still exist on the form, bound to their columns but hidden; the
    // others must be visible.
    EXPECT_EQ(f.Cmp(fila.indice)->isVisibleTo(&f), !delDialogo) << fila.indice;
  }
  EXPECT_EQ(Motivo(0).text(), "107 - La AEAT no devolvió la declaración anterior");
  EXPECT_EQ(Motivo(15).text(), "122 - Por supuestos distintos de los anteriores");
  EXPECT_EQ(Motivo(16).text(), "123 - Complementaria de Patrimonio");
  // Proves that box 16 is the last one.
  EXPECT_EQ(f.findChild<QWidget*>("ChComple_17"), nullptr);
}

// Column C109 belongs to box 109 - 107 = 2.
TEST_F(PendientesPrueba, TheReasonsAreStoredAndShownBack) {
  ConFila({{"ComplementariaC109", "Sí"}});
  EXPECT_TRUE(Motivo(2).isChecked());
  EXPECT_FALSE(Motivo(0).isChecked());
}

// The reasons for a supplementary return, one check box each, stored as "Sí" or "No" by a save
// and shown back from the row.
TEST_F(PendientesPrueba, TheReasonsASaveStores) {
  FormularioMnt& f = ConFila();
  Motivo(3).setChecked(true);
  Motivo(16).setChecked(true);
  PasosGrabar pasos({});
  // The row must be in edit mode while the reasons are written to it, and Update then stores them.
  f.Rs().Edit();
  f.GrabarDerivados(f.Rs(), pasos);
  f.Rs().Update();
  // A second recordset reads what reached the table, not the form's own copy.
  jet::Recordset rs = BDRenta.OpenRecordset("Importes Pendientes", jet::dbOpenTable);
  for (int i = 0; i <= 15; ++i)
    EXPECT_EQ(rs.Field("ComplementariaC" + QString::number(107 + i)).Texto(), i == 3 ? "Sí" : "No") << i;
  // The wealth reason, box 16, has a column name outside the numbered series, so the loop stops at
  // 15.
  EXPECT_EQ(rs.Field("IComplementariaPatrimonio").Texto(), "Sí");
  // Changed on screen only; showing the row again must bring back the stored tick.
  Motivo(3).setChecked(false);
  RegMostrar(f, f.Rs());
  EXPECT_TRUE(Motivo(3).isChecked()) << "shown back from the row";
  EXPECT_FALSE(Motivo(4).isChecked());
}

// The dialog works on copies: cancelling leaves the row's fields and its modified state alone,
// while accepting writes the amounts back and marks the row as modified.
TEST_F(PendientesPrueba, TheDialogCopiesItsAmountsInAndBack) {
  FormularioMnt& f = ConFila({{"RegularizacionAscendiente", "0"}, {"PlanPensionDeportistas", "0"}});
  // Stored zeros do not count as amounts, so the mark stays hidden.
  EXPECT_FALSE(HayImportes()) << "amounts of 0,00";
  EXPECT_FALSE(RegistroModificado(f));
  {
    prueba::Guion g;
    g.Formulario("MasDatosPendientes", [](QDialog& d) {
      auto& m = static_cast<DialogoDetalle&>(d);
      // The dialog numbers its fields on its own: its 3 is the form's field 15 and its 7 the
      // form's field 30.
      EXPECT_EQ(m.Cmp(3)->text(), "0,00") << "field 15 copied in";
      FijarTexto(*m.Cmp(3), "5");
      FijarTexto(*m.Cmp(7), "2");
      // Button 0 cancels and button 1, used further down, accepts.
      m.CmOp_Click(0);
    });
    Pulsar("LbCampo_9");
    EXPECT_FALSE(g.Pendiente()) << "a caption opens the dialog";
  }
  EXPECT_EQ(C(15).text(), "0,00") << "cancel writes nothing";
  EXPECT_FALSE(HayImportes());
  EXPECT_FALSE(RegistroModificado(f));
  {
    prueba::Guion g;
    g.Formulario("MasDatosPendientes", [](QDialog& d) {
      auto& m = static_cast<DialogoDetalle&>(d);
      FijarTexto(*m.Cmp(7), "1");
      m.CmOp_Click(1);
    });
    // The picture opens the same dialog as a caption does.
    Pulsar("ImSel");
    EXPECT_FALSE(g.Pendiente());
  }
  EXPECT_EQ(C(30).text().trimmed(), "1");
  // The mark follows the accepted amount without waiting for a save.
  EXPECT_TRUE(HayImportes()) << "shown at once";
  EXPECT_TRUE(RegistroModificado(f));
}

TEST_F(PendientesPrueba, AStoredAmountShowsTheMark) {
  // Here the mark comes from the stored row alone, with no dialog opened.
  ConFila({{"PlanPensionParientes", "12,5"}});
  EXPECT_TRUE(HayImportes());
}

TEST_F(PendientesPrueba, Checks) {
  const QString rentas = "Debe marcar el motivo por el cual ha de presentar una declaración complementaria de renta.";
  // Each case lists the texts, the reasons ticked, the findings in order and the field that gets
  // the focus, which is that of the first finding. For example, 100 in field 12 fails without a
  // reason and passes with box 3 ticked, whereas 50 in field 28 passes with box 16.
  const struct {
    std::vector<std::pair<int, const char*>> textos;
    std::vector<int> marcadas;
    QStringList hallazgos;
    int foco;
  } casos[] = {
      {{}, {}, {}, 0},
      {{{0, ""}, {2, "0"}}, {}, {"Informar la descripción.", "Informar el ejercicio."}, 0},
      {{{12, "-1"}, {13, "-2"}, {28, "-3"}},
       {},
       {"El valor a ingresar a de ser positivo.", "El valor a devolver a de ser positivo.",
        "El importe del patrimonio a de ser positivo."},
       12},
      {{{12, "100"}}, {}, {rentas}, 12},
      {{{12, "100"}}, {3}, {}, 0},
      {{}, {0}, {"Debe informar la devolución de la declaración anterior que todavía no ha sido efectuada."}, 13},
      {{{13, "10"}, {33, "5"}, {11, "123"}},
       {1},
       {"Si ha marcado declaración complementaria no debe informar el importe de la declaración rectificativa.",
        "Si ha marcado declaración complementaria no debe informar el numero de justificante."},
       33},
      {{{28, "50"}}, {}, {"Debe marcar que es una declaración complementaria de patrimonio."}, 28},
      {{{28, "50"}}, {16}, {}, 0},
      {{{33, "7"}},
       {},
       {"Debe infomar el número de justificante de la autoliquidación cuya rectificación se solicita"},
       11},
      {{{33, "7"}, {11, "1234567890123"}}, {}, {}, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.hallazgos.join("|").left(70).toStdString());
    FormularioMnt& f = ConFila();
    // A valid description and year come first and the case's texts after them, so a case can blank
    // them again, as the second one does with "" and "0".
    FijarTexto(C(0), "Deducción vivienda 2021");
    FijarTexto(C(2), "2021");
    for (const auto& t : c.textos) FijarTexto(C(t.first), QString::fromUtf8(t.second));
    for (int i : c.marcadas) Motivo(i).setChecked(true);
    prueba::Guion g;
    if (!c.hallazgos.isEmpty()) g.Mensaje("Verificar los siguientes datos:\n\n=> " + c.hallazgos.join("\n=> ") + "\n");
    // No case expects field 1, so finding the focus on the expected field proves that the check
    // moved it.
    C(1).setFocus();
    EXPECT_EQ(RegValidar(f, 0), c.hallazgos.isEmpty());
    EXPECT_FALSE(g.Pendiente());
    if (!c.hallazgos.isEmpty()) {
      EXPECT_EQ(QApplication::focusWidget(), &C(c.foco));
    }
    // Empty amounts read "0,00" from the check on.
    for (int i : {12, 13, 28}) EXPECT_FALSE(C(i).text().trimmed().isEmpty()) << i;
    // Closes the form so that the next case starts with no texts or ticks left over.
    seccion.reset();
  }
}

// The finding must also colour its own field, and no colour may spill over to field 13.
TEST_F(PendientesPrueba, AWealthAmountWithoutItsReasonIsColoured) {
  ConFila();
  FijarTexto(C(0), "Patrimonio");
  FijarTexto(C(2), "2020");
  FijarTexto(C(28), "50");
  // Taken before the check, as the reference for both fields, which start with the same
  // background.
  const QColor antes = ColorFondoDe(C(28));
  prueba::Guion g;
  g.MensajeQueContiene("Debe marcar que es una declaración complementaria de patrimonio.");
  EXPECT_FALSE(RegValidar(*seccion, 0));
  EXPECT_NE(ColorFondoDe(C(28)), antes);
  EXPECT_EQ(ColorFondoDe(C(13)), antes);
}

// Down and Up walk through the reasons, and Escape leaves the form.
TEST_F(PendientesPrueba, KeysOnAReasonMoveOnOrLeave) {
  FormularioMnt& f = ConFila();
  Motivo(3).setFocus();
  QTest::keyClick(&Motivo(3), Qt::Key_Down);
  QCoreApplication::processEvents();  // the move is posted, as a typed Tab
  EXPECT_EQ(QApplication::focusWidget(), &Motivo(4));
  // Up moves the focus at once, so no events need processing here, unlike Down.
  QTest::keyClick(&Motivo(4), Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), &Motivo(3));
  // Sets the row as unchanged, the condition for Escape to leave without a question.
  MarcarModificado(f, false);
  QTest::keyClick(&Motivo(3), Qt::Key_Escape);
  EXPECT_TRUE(f.Descargado()) << "an unchanged row leaves without asking";
}

TEST_F(PendientesPrueba, TheCalculatorOpensForTheFiveYearsBefore) {
  // The years just outside 2017 to 2021 on either side, and no year at all; each is refused with
  // the message instead of the calculator.
  for (const char* ano : {"2016", "2022", ""}) {
    SCOPED_TRACE(ano);
    ConFila();
    FijarTexto(C(2), ano);
    prueba::Guion g;
    g.Mensaje("El ejercicio para calcular los intereses ha de estar entre el 2017 y el 2021.");
    Pulsar("ImDemora_0");
    EXPECT_FALSE(g.Pendiente());
    // The focus goes to the year, the field to be corrected.
    EXPECT_EQ(QApplication::focusWidget(), &C(2));
    seccion.reset();
  }
}

// The calculator as the picture beside field 10 opens it for a 2021 row; the action works on it.
class Calculadora : public PendientesPrueba {
 protected:
  // The action runs inside the modal dialog, so this returns once the calculator has closed. The
  // script belongs to the test, which lets an action add further expected messages and the test
  // check afterwards that none is left.
  void Abrir(std::function<void(CalculadoraInteresesDemora&)> accion, prueba::Guion& g) {
    FormularioMnt& f = ConFila();
    FijarTexto(C(0), "Deducción vivienda 2021");
    FijarTexto(C(2), "2021");
    // Entered unchanged, field 10 leaves the mark alone when the calculator takes the focus.
    C(10).setFocus();
    // Forgets the changes made by filling in the row, so that a later modified state can only come
    // from the calculator.
    MarcarModificado(f, false);
    // Kept to verify that the highlight is removed after closing.
    fondo = ColorFondoDe(C(10));
    g.Formulario("InteresesDemora", [this, accion](QDialog& d) {
      EXPECT_EQ(ColorFondoDe(C(10)), ColorCampoMarcado) << "highlighted meanwhile";
      accion(static_cast<CalculadoraInteresesDemora&>(d));
    });
    Pulsar("ImDemora_0");
  }
  // Setting a text does not make the box lose the focus, so the handler that validates and
  // recalculates is called by hand.
  static void Teclear(CalculadoraInteresesDemora& d, int i, const QString& texto) {
    d.cTxCmp(i)->setText(texto);
    d.cTxCmp_LostFocus(i);
  }
  QColor fondo;
};

// Follows one amount through the first block of the calculator and back into the row.
TEST_F(Calculadora, AppliesTheTotalsToTheRow) {
  prueba::Guion g;
  Abrir(
      [](CalculadoraInteresesDemora& d) {
        // The row's year, 2021, sets both starting dates to the end of June of the following year.
        EXPECT_EQ(d.cTxCmp(3)->text(), "30-06-2022");
        EXPECT_EQ(d.cTxCmp(8)->text(), "30-06-2022");
        EXPECT_FALSE(d.cTxCmp(3)->isEnabled()) << "\"Ingresar\" takes the year's date";
        EXPECT_EQ(d.cCbTipo(0)->currentText(), "Ingresar");
        Teclear(d, 1, "1000");
        Teclear(d, 0, "31-07-2023");
        // From 30-06-2022 to 30-06-2023 there are 365 days, and 31 more to 31-07-2023.
        EXPECT_EQ(d.cLbDias(0)->text(), "396");
        EXPECT_EQ(d.cTxCmp(4)->text(), "50,62");
        // The second block received no amount, so it adds nothing to the total.
        EXPECT_EQ(d.cTxCmp(9)->text(), "0,00");
        // Button 0 applies: the interest goes to field 10 and the amount of 1000 to field 9,
        // formatted as "1.000,00".
        d.cCmOp_Click(0);
      },
      g);
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(C(10).text(), "50,62");
  EXPECT_EQ(C(9).text(), "1.000,00");
  EXPECT_TRUE(RegistroModificado(*seccion)) << "applied, the row must be saved";
  EXPECT_EQ(ColorFondoDe(C(10)), fondo);
  EXPECT_EQ(QApplication::focusWidget(), &C(10));
}

// After each refusal the calculator stays open, as the later steps go on using it, and leaving it
// changes nothing in the row.
TEST_F(Calculadora, RefusesWhatTheRulesDoNotAllow) {
  prueba::Guion g;
  Abrir(
      [&g](CalculadoraInteresesDemora& d) {
        Teclear(d, 1, "1000");
        // The range includes its first day, so the date typed next, 06-04-2023, misses it by a
        // single day. The message is registered before the typing that raises it.
        g.Mensaje("La fecha final debe estar comprendida entre 07-04-2023 y 31-12-2023");
        Teclear(d, 0, "06-04-2023");
        // A refused date is emptied and no interest is calculated from it.
        EXPECT_EQ(d.cTxCmp(0)->text(), "");
        EXPECT_EQ(d.cTxCmp(4)->text(), "0,00");
        Teclear(d, 0, "31-07-2023");
        d.cCbTipo(1)->setCurrentIndex(1);
        // The handler is called after the choice, as Teclear does for texts. The other type frees
        // the start date of the second block and clears it, which is why applying is refused next.
        d.cCbTipo_Click(1);
        EXPECT_TRUE(d.cTxCmp(8)->isEnabled());
        EXPECT_EQ(d.cTxCmp(8)->text(), "");
        g.Mensaje("Se ha de informar la fecha de inicio.");
        d.cCmOp_Click(0);
        g.Mensaje("La Fecha inicial no puede ser inferior a '23-05-2010'.");
        Teclear(d, 8, "01-01-2010");
        // Button 2 leaves without applying.
        d.cCmOp_Click(2);
      },
      g);
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(C(10).text(), "0,00") << "Salir writes nothing";
  EXPECT_FALSE(RegistroModificado(*seccion));
}

}  // namespace
}  // namespace vex
