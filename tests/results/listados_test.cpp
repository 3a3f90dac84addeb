// The code-range dialog, the codes of a range, and the two listings of the main menu printed
// from their preview windows into PDF files read back.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include "calc/core/resultados.h"
#include "entry/engine/busqueda.h"
#include "platform/base/ansi.h"
#include "platform/ui/controles.h"
#include "platform/base/texto_es.h"
#include "platform/print/impresora.h"
#include "platform/print/vista_informe.h"
#include "results/informes.h"
#include "results/limites_cod.h"
#include "results/listados.h"
#include "shell/bases_datos.h"
#include "shell/configuracion.h"
#include "shell/principal.h"
#include "tests/entry/register/eleccion_busqueda.h"
#include "tests/results/listados_base.h"
#include "tests/support/pdf.h"

namespace vex::prueba {
namespace {

// ---- LimitesCod ----

class Limites : public ::testing::Test {
 protected:
  // The mode has to be chosen before the dialog is shown and activated. Calling this again
  // replaces the previous dialog, so a test that loops over cases starts each one with a fresh
  // dialog and no earlier answer.
  void Abrir(bool soloCodigos = false) {
    d = std::make_unique<LimitesCod>();
    if (soloCodigos) d->ModoSoloCodigos();
    d->show();
    d->Form_Activate();
  }
  // Field 0 is the lower limit (Desde) and field 1 the upper one (Hasta). Further down,
  // CmOp_Click(1) accepts and CmOp_Click(0) leaves.
  QLineEdit& Cmp(int i) { return *d->Cmp(i); }
  void Tecla(int i, Qt::Key k) { QTest::keyClick(&Cmp(i), k); }
  std::unique_ptr<LimitesCod> d;
};

// The upper limit opens with nine Z's, the full width of a limit, so accepting at once asks for
// everything from a blank code to that one.
TEST_F(Limites, OpensWithTheWholeRangeOrderedByCode) {
  Abrir();
  EXPECT_FALSE(d->Respuesta()) << "nothing answered before accepting";
  EXPECT_EQ(d->windowTitle(), "Seleccionar Contribuyentes ...");
  EXPECT_EQ(Cmp(0).text(), "");
  EXPECT_EQ(Cmp(1).text(), "ZZZZZZZZZ");
  EXPECT_TRUE(d->Op(2)->isChecked());
  EXPECT_EQ(d->Op(0)->text(), "N.I.F.");
  EXPECT_EQ(d->Op(1)->text(), "Apellidos y nombre");
}

TEST_F(Limites, BothLimitsBlankIsRefusedAndTheDialogStays) {
  Abrir();
  // Two spaces instead of an empty text: a limit made of blanks counts as not given. Desde is
  // already empty from the opening.
  Cmp(1).setText("  ");
  {
    Guion g;
    // The box is scripted before the click, because the click shows it and returns once it has
    // been answered.
    g.Mensaje("Verificar los siguientes datos:\n\n- Se ha de informar algún límite.\n");
    d->CmOp_Click(1);
    EXPECT_EQ(g.Vistas().at(0).titulo, "Validaciones");
    EXPECT_EQ(g.Vistas().at(0).estilo, mb::Informacion);
  }
  EXPECT_TRUE(d->isVisible());
  // The answer is an optional. A refused acceptance leaves it without a value, which a caller can
  // tell apart from an answer with blank limits.
  EXPECT_FALSE(d->Respuesta());
}

TEST_F(Limites, EnterInDesdeFillsABlankHastaAndEnterInHastaAccepts) {
  Abrir();
  Cmp(1).setText("");
  Cmp(0).setFocus();
  Cmp(0).setText("A100");
  // With Hasta blank, Enter copies Desde into it, so typing one code and pressing Enter asks for
  // that single code.
  Tecla(0, Qt::Key_Return);
  EXPECT_EQ(Cmp(1).text(), "A100");
  EXPECT_EQ(Cmp(0).text(), "A100");  // the Enter is not typed
  // A Hasta already given is kept.
  Cmp(1).setText("B200");
  Tecla(0, Qt::Key_Return);
  EXPECT_EQ(Cmp(1).text(), "B200");
  Tecla(1, Qt::Key_Return);
  EXPECT_FALSE(d->isVisible());
  // Each limit is filled with blanks to nine characters: A100 takes five. The order is Codigo
  // because that option is checked when the dialog opens.
  EXPECT_EQ(d->Respuesta(), "A100     ,B200     ,Codigo");
}

TEST_F(Limites, TheAnswerPadsTheLimitsToNineAndNamesTheOrderColumn) {
  // Option, lower limit, upper limit and expected answer. "A" gets eight blanks, an empty limit
  // becomes nine, and the twelve letters of the last case are cut to the first nine, ABCDEFGHI.
  // The third part is the column of the checked option: 0 gives Nif, 1 Apellido1 and 2 Codigo.
  const std::tuple<int, const char*, const char*, const char*> casos[] = {
      {0, "A", "B", "A        ,B        ,Nif"},
      {1, "", "ZZZZZZZZZ", "         ,ZZZZZZZZZ,Apellido1"},
      {2, "ABCDEFGHIJKL", "C", "ABCDEFGHI,C        ,Codigo"},
  };
  for (const auto& [opcion, desde, hasta, respuesta] : casos) {
    Abrir();
    Cmp(0).setText(desde);
    Cmp(1).setText(hasta);
    d->Op(opcion)->setChecked(true);
    d->CmOp_Click(1);
    EXPECT_EQ(d->Respuesta(), respuesta);
  }
}

TEST_F(Limites, CodesOnlyModeAnswersTheTwoLimitsAlone) {
  Abrir(true);
  // Here the upper limit opens empty, not with the nine Z's of the full dialog.
  EXPECT_EQ(Cmp(1).text(), "");
  EXPECT_FALSE(d->findChild<QGroupBox*>("Fr_0")->isVisible());
  // The height is given in twips, 15 to the pixel, and the integer division leaves 176 pixels.
  // With the order options hidden the window is shorter, so the next check makes sure that the
  // accept button still fits in it.
  EXPECT_EQ(d->height(), 2650 / 15);
  EXPECT_LE(d->CmOp(1)->geometry().bottom(), d->height());
  Cmp(0).setText("A");
  Cmp(1).setText("B");
  d->CmOp_Click(1);
  ASSERT_TRUE(d->Respuesta());
  EXPECT_EQ(*d->Respuesta(), "A        ,B        ");
  // Nine characters, a comma and nine more make 19. There is no trailing comma and no order
  // column, so a reader of this answer can split it by position.
  EXPECT_EQ(d->Respuesta()->size(), 19);
}

TEST_F(Limites, LeavingGivesAnEmptyAnswer) {
  // Escape in a field and the leave button must behave alike. Desde is filled first, so that an
  // answer built on the way out would show.
  for (bool esc : {true, false}) {
    Abrir();
    Cmp(0).setText("A");
    if (esc) Tecla(0, Qt::Key_Escape);
    else d->CmOp_Click(0);
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(d->Respuesta());
  }
}

// ---- Over the program's databases ----

class Listados : public BaseListados {
 protected:
  // Returns the handler that fills in and accepts the limits dialog. It runs later, when the
  // dialog opens, so it captures the limits by value: references to the caller's temporary strings
  // would be dangling by then. The cast holds as long as the handler is scripted under the name
  // LimitesCod.
  static auto Rango(const QString& desde, const QString& hasta, int orden = 2) {
    return [=](QDialog& dlg) {
      auto& d = static_cast<LimitesCod&>(dlg);
      d.Cmp(0)->setText(desde);
      d.Cmp(1)->setText(hasta);
      d.Op(orden)->setChecked(true);
      d.CmOp_Click(1);
    };
  }
};

TEST_F(Listados, BuscarLimitesGivesTheCodesOfThisApplicationInTheRangesOrder) {
  for (const char* c : {"A", "C", "D", "M", "N", "ZZ"}) Contribuyente(c, "X", "Y", "Z", "1X");
  // E and F lie between C and M but have 0 and 2 in Apl2. They appear in none of the ranges below,
  // since a taxpayer is listed when Apl2 is 1.
  Contribuyente("E", "X", "Y", "Z", "1X", 0);
  Contribuyente("F", "X", "Y", "Z", "1X", 2);
  // Limits given the wrong way round are valid and turn the order: M to C gives M, D, C. In the
  // case with the long limits, M sorts before MNOP... and stays out, while N sorts before NABC...
  // and is inside. From O to Y there is nothing, as N comes before and ZZ after, and the result is
  // an empty string.
  const std::pair<QString, const char*> casos[] = {
      {LimiteRelleno("C") + "," + LimiteRelleno("M"), "C|D|M"},
      {LimiteRelleno("M") + "," + LimiteRelleno("C"), "M|D|C"},
      {LimiteRelleno("") + "," + LimiteRelleno("ZZZZZZZZZ"), "A|C|D|M|N|ZZ"},
      {LimiteRelleno("c") + "," + LimiteRelleno("d"), "C|D"},  // compared as the register compares
      {LimiteRelleno("MNOPQRSTUVWX") + "," + LimiteRelleno("NABCDEFGHIJK"), "N"},
      {LimiteRelleno("O") + "," + LimiteRelleno("Y"), ""},
  };
  for (const auto& [limites, codigos] : casos) EXPECT_EQ(BuscarLimites(limites), codigos) << limites.toStdString();
}

TEST_F(Listados, TheTaxpayerListingInSurnameOrderWithTheListingsOwnName) {
  Contribuyente("000003", "ALONSO", "BLANCO", "PEDRO", "33333333C");
  Contribuyente("000001", "GARCIA", "LOPEZ", "JUAN", "11111111A");
  Contribuyente("000002", "BENITEZ", "CANO", "LUISA", "22222222B");
  // ABAD would come first by surname, but with 0 in Apl2 it must not be printed. The other three
  // are inserted in an order that is neither that of the codes nor that of the surnames, so a
  // listing left unsorted would be noticed.
  Contribuyente("000004", "ABAD", "ORTIZ", "EVA", "44444444D", 0);
  DocumentoPdf d;
  {
    Guion g;
    g.Formulario("LimitesCod", Rango("", "ZZZZZZZZZ", 1));
    Imprimir(g, "contribuyentes.pdf", d);
    // The whole run happens inside this call: the limits dialog, the preview and the printer
    // dialog open one from another and are answered by the handlers scripted above. The document
    // is filled by the preview's handler, so it is declared outside the block and read after it.
    LanzarListado(OpMenu::ListadoContribuyentes, calculo);
  }
  EXPECT_EQ(caption, "Contribuyentes");
  ASSERT_EQ(d.paginas, 1);
  const QString t = d.Compacto();
  // Lines are picked by a leading code followed by a blank, which drops the headings and keeps the
  // order of the page.
  EXPECT_EQ(LineasCon(d.texto, {"000001", "000002", "000003", "000004"}),
            QStringList({"000003 ALONSO BLANCO PEDRO MAYOR SORIA 33333333C",
                         "000002 BENITEZ CANO LUISA MAYOR SORIA 22222222B",
                         "000001 GARCIA LOPEZ JUAN MAYOR SORIA 11111111A"}))
      << t.toStdString();
  for (const char* titulo : {"Contribuyentes", "Código", "Apellidos y Nombre", "Domicilio", "Población", "N.I.F.",
                             "Página 1 de 1", "Asesores Prueba SL"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(titulo))) << titulo;
  EXPECT_TRUE(t.contains(FechaLarga(QDate::currentDate())));
}

TEST_F(Listados, TheTaxpayerListingDescendsWhenTheLowerLimitSortsAfterTheUpperOne) {
  // The surname carries the code, so each printed line can be told from the others.
  for (const char* c : {"A1", "B1", "C1", "D1"}) Contribuyente(c, QString("AP") + c, "B", "N", "1X");
  DocumentoPdf d;
  {
    Guion g;
    // From C1 down to B1: both limits are included, C1 is printed first, and A1 and D1 stay out.
    g.Formulario("LimitesCod", Rango("C1", "B1", 2));
    Imprimir(g, "descendente.pdf", d);
    LanzarListado(OpMenu::ListadoContribuyentes, calculo);
  }
  EXPECT_EQ(LineasCon(d.texto, {"A1", "B1", "C1", "D1"}), QStringList({"C1 APC1 B N MAYOR SORIA 1X", "B1 APB1 B N MAYOR SORIA 1X"}));
}

TEST_F(Listados, ARangeWithoutTaxpayersPrintsTheHeadingsAlone) {
  Contribuyente("000001", "GARCIA", "LOPEZ", "JUAN", "11111111A");
  DocumentoPdf d;
  {
    Guion g;
    g.Formulario("LimitesCod", Rango("X", "Y"));
    Imprimir(g, "vacio.pdf", d);
    // An empty range still opens the preview here, whereas the results listing shows a message and
    // asks for the limits again.
    ListadoContribuyentes();
  }
  ASSERT_EQ(d.paginas, 1);
  EXPECT_TRUE(d.Compacto().contains("Apellidos y Nombre"));
  EXPECT_TRUE(d.Compacto().contains("Página 1 de 1"));
  EXPECT_FALSE(d.texto.contains("GARCIA"));
}

TEST_F(Listados, LeavingTheDialogEndsTheListingsWithoutAReport) {
  // No preview is scripted for either menu entry. The check on the script confirms that the limits
  // dialog did open.
  for (OpMenu entrada : {OpMenu::ListadoContribuyentes, OpMenu::ResultadoDeclaraciones}) {
    Guion g;
    g.Formulario("LimitesCod", [](QDialog& d) { static_cast<LimitesCod&>(d).CmOp_Click(0); });
    LanzarListado(entrada, calculo);
    EXPECT_FALSE(g.Pendiente());
  }
  // The scripted batch calculation notes every code it is given, so an empty list means that
  // leaving the dialog calculated nothing.
  EXPECT_TRUE(calculados.isEmpty());
}

TEST_F(Listados, CtrlLSearchesTheRegisterFromTheFieldWithTheFocus) {
  Contribuyente("000001", "GARCIA", "LOPEZ", "JUAN", "11111111A");
  QStringList abiertaEn;
  Guion guion;
  // The handler stands for the user in the search window: it notes the code of the record the
  // window opened on and picks 000001.
  guion.Formulario("BrwMnt", ElegirEnBusqueda([&](const Busqueda&, jet::Recordset& rs) {
    abiertaEn << rs.Field("Codigo").Texto();
    return QString("000001");
  }));
  LimitesCod d;
  d.show();
  d.Form_Activate();
  d.Cmp(1)->setFocus();
  // Lets the pending focus and layout events run, so that the search button is in its place before
  // its position is read.
  QApplication::processEvents();
  QWidget* brw = d.findChild<QWidget*>("ImBrw");
  EXPECT_TRUE(brw->isVisible());
  // The right edge of a Qt rectangle is its last pixel, hence the 1. The gap is 45 twips, or 3
  // pixels.
  EXPECT_EQ(brw->x(), d.Cmp(1)->geometry().right() + 1 + 45 / 15);
  QTest::keyClick(d.Cmp(1), Qt::Key_L, Qt::ControlModifier);
  EXPECT_EQ(d.Cmp(1)->text(), "000001");
  // The chosen code goes to the field that had the focus, and the other limit is left as it was.
  EXPECT_EQ(d.Cmp(0)->text(), "");
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(abiertaEn.size(), 1);
}

TEST_F(Listados, AnOrderOtherThanTheFixedColumnsIsRefused) {
  Contribuyente("000001", "GARCIA", "LOPEZ", "JUAN", "11111111A");
  // Ends in a comma so that each case can append its order column.
  const QString limites = LimiteRelleno("") + "," + LimiteRelleno("ZZZZZZZZZ") + ",";
  // The order must match an accepted column name as a whole. Nombre is refused although the table
  // has that column, and "Codigo DESC" although it begins with a valid one. An empty order is
  // refused too, not replaced by a default.
  for (const char* orden : {"Nombre", "Nif; DROP TABLE Contribuyentes", "", "Codigo DESC"})
    EXPECT_THROW(DatosContribuyentes(limites + orden), Error) << orden;
  // Case does not matter in the name of the order column.
  EXPECT_EQ(DatosContribuyentes(limites + "nif").Filas(), 1);
  // Limits are values, whatever they hold.
  EXPECT_EQ(DatosContribuyentes(LimiteRelleno("'") + "," + LimiteRelleno("0' OR '1'='1") + ",Codigo").Filas(), 0);
  EXPECT_EQ(BuscarLimites(LimiteRelleno("'") + "," + LimiteRelleno("0' OR '1'='1")), "");
}

// A listing's record set left open (its statement, before the listing ends) closes with the
// databases, and the listing reads afresh once they are open again.
TEST_F(Listados, TheDatabasesClosingClosesAListingsRecordSetAndItRunsAgain) {
  Contribuyente("000001", "GARCIA", "LOPEZ", "JUAN", "11111111A");
  const QString respuesta = LimiteRelleno("") + "," + LimiteRelleno("ZZZZZZZZZ") + ",Codigo";
  ASSERT_EQ(DatosContribuyentes(respuesta).Filas(), 1);
  // The reference is kept while the databases close and open again, and is used for the last
  // check, so the command object has to survive and merely lose its record set.
  ComandoInforme& comando = deKwo().Comando("Contribuyentes");
  ASSERT_TRUE(comando.Abierto());
  CerrarBDs();
  EXPECT_FALSE(comando.Abierto());
  // The call is expected to return -1 when the databases open. It is an assertion because the
  // insert that follows needs them open.
  ASSERT_EQ(AbrirBDs(), -1);
  Contribuyente("000002", "RUIZ", "GIL", "ANA", "22222222B");
  // Two rows show that the table was read again: a record set kept from the first run would still
  // give one.
  EXPECT_EQ(DatosContribuyentes(respuesta).Filas(), 2);
  EXPECT_TRUE(comando.Abierto());
}

TEST_F(Listados, TheListingsWindowIsSizedAndCentredAsAReportWindow) {
  Contribuyente("000001", "GARCIA", "LOPEZ", "JUAN", "11111111A");
  QSize tamano;
  QString tag;
  Guion g;
  g.Formulario("LimitesCod", Rango("", "ZZZZZZZZZ"));
  // The size and the tag are copied out while the preview is open, since the window belongs to the
  // listing and is not available to the test afterwards.
  g.Formulario("VistaInforme", [&](QDialog& v) {
    tamano = v.size();
    tag = static_cast<VistaInforme&>(v).InformeMostrado().tag;
  });
  ListadoContribuyentes();
  EXPECT_EQ(tag, "Contribuyentes");
  const QSize pantalla = PantallaTwips(*QApplication::topLevelWidgets().front());
  // The width of 13000 twips gives 866 pixels by integer division. The height is that of the
  // screen less 800 twips, converted in the same way.
  EXPECT_EQ(tamano, QSize(13000 / 15, (pantalla.height() - 800) / 15));
}

TEST_F(Listados, APrintJobThatFailsInThePreviewGoesToTheErrorReport) {
  Contribuyente("000001", "GARCIA", "LOPEZ", "JUAN", "11111111A");
  QStringList informe;
  Guion g;
  g.Formulario("LimitesCod", Rango("", "ZZZZZZZZZ"));
  // The printer dialog opens during this click, so its handler runs before the click returns.
  g.Formulario("VistaInforme", [](QDialog& v) {
    QTest::mouseClick(v.findChild<QPushButton*>("CmImprimir"), Qt::LeftButton);
  });
  // The output path is set while the printer dialog is being answered, before the job starts. Its
  // folder does not exist, so the job fails on opening the file. TearDown clears the path for the
  // next test.
  g.Formulario("DialogoImpresora", [&](QDialog& d) {
    d.accept();
    ImprimirEnPdf(entorno.Temporal() + "no/existe/listado.pdf");
  });
  g.Formulario("PresentarError", [&](QDialog& f) {
    // The three labels hold the module, the routine and the error number, in the order checked
    // below.
    for (int i = 1; i < 4; ++i) informe << f.findChild<QLabel*>(QString("LbMsg_%1").arg(i))->text();
  });
  ListadoContribuyentes();
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(informe, (QStringList{"Rutinas Impreso", "ListadoContribuyentes()", QString::number(err::ErrorImpresora)}));
}

// ---- The results listing ----

TEST_F(Listados, TheResultsListingPrintsALinePerReturnWithItsFigures) {
  // The family has joint taxation, yet the row of "A " gets a line of its own next to the joint
  // one. The row of "B ", with 0 in box 235, gets none, which is why the spouse's surname must not
  // appear on the page.
  Contribuyente("000010", "GARCIA", "LOPEZ", "JUAN", "11111111A", 1, "Conjunta");
  Miembro("Cónyuge", "PEREZ", "RUIZ", "EVA");  // of code 000001, not of this family
  Familiar("000010", "Cónyuge", "22222222B", "SANZ", "VIDAL", "ROSA");
  Resultado("000010", "  ", {{199, 1}, {32, Currency::DesdeCentimos(3000000)}, {43, 4000}, {98, -Currency(500)},
                             {172, 250}, {235, 99}});
  // Box 1209 is 0 here and the line ends with the 100 of box 235. In the row of 000020 below, 1209
  // holds 60 and that amount is printed instead of the 50 of 235.
  Resultado("000010", "A ", {{199, 1}, {32, 1500}, {235, 100}, {1209, 0}});
  Resultado("000010", "B ", {{199, 1}, {32, 900}, {235, 0}});
  Contribuyente("000020", "ALONSO", "BLANCO", "PEDRO", "33333333C");
  // With 0 in box 199 the line shows neither a taxation nor the 777 and 888 of boxes 32 and 43.
  // The 60,00 alone remains.
  Resultado("000020", "A ", {{199, 0}, {32, 777}, {43, 888}, {235, 50}, {1209, 60}});
  Contribuyente("000030", "CANO", "DIAZ", "LUIS", "44444444D", 1, ".");
  Resultado("000030", "A ", {{199, 1}, {32, 555}});
  DocumentoPdf d;
  {
    Guion g;
    g.Formulario("LimitesCod", Rango("000010", "000030", 1));
    // The one without a taxation chosen is named, as the declaration files name him.
    g.Mensaje("No se listan por no tener elegida la tributación (individual o conjunta): 000030.");
    Imprimir(g, "resultados.pdf", d);
    LanzarListado(OpMenu::ResultadoDeclaraciones, calculo);
  }
  // Codes are calculated in code order although the listing is sorted by surname. 000030 is
  // calculated as well, and left out afterwards.
  EXPECT_EQ(calculados, QStringList({"000010", "000020", "000030"}));
  EXPECT_EQ(caption, "Resultado Declaraciones");
  // Ordered by name: ALONSO, then the two lines of GARCIA.
  EXPECT_EQ(LineasCon(d.texto, {"000010", "000020", "000030"}),
            QStringList({"000020 ALONSO BLANCO PEDRO 33333333C 60,00",
                         "000010 GARCIA LOPEZ JUAN 11111111A Conjunta 30.000,00 4.000,00 -500,00 250,00",
                         "000010 GARCIA LOPEZ JUAN 11111111A Individual 1.500,00 100,00"}))
      << d.texto.toStdString();
  const QString t = d.Compacto();
  for (const char* texto : {"Ejercicio 2022", "Base Liq. General", "C. Integra Estatal", "2º Plazo", "Patrimonio",
                            "Página 1 de 1", "Asesores Prueba SL"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(texto))) << texto;
  EXPECT_FALSE(t.contains("SANZ"));
  // Counted by the preview's handler while the report was open: one row for each printed line.
  // Once the listing ends, the scratch table is still there but holds no rows.
  EXPECT_EQ(filasResDecla, 3);
  EXPECT_EQ(BDTemporal.OpenRecordset("ResultadosDeclaraciones", jet::dbOpenSnapshot).RecordCount(), 0);
}

TEST_F(Listados, TheSpouseAndTheChildrenTakeTheirOwnNamesAndTheFailedCodesAreNamed) {
  Contribuyente("000010", "GARCIA", "LOPEZ", "JUAN", "11111111A", 1, "Individual");
  // The key of the new member goes into box 1000 of the child's row, and through it the listing
  // finds the name and the N.I.F.
  const long hijo = Familiar("000010", "Hijo/a", "55555555E", "GARCIA", "SANZ", "ANA");
  Familiar("000010", "Cónyuge", "22222222B", "SANZ", "VIDAL", "ROSA");
  Resultado("000010", "B ", {{199, 2}, {32, 900}});
  Resultado("000010", "H1", {{199, 1}, {32, 100}, {1000, int(hijo)}});
  // A key that belongs to no member. The line is still printed with its amount, but without name
  // or N.I.F.
  Resultado("000010", "H2", {{199, 1}, {32, 200}, {1000, int(hijo) + 100}});
  Contribuyente("000020", "ALONSO", "BLANCO", "PEDRO", "33333333C");
  Resultado("000020", "A ", {{199, 1}, {32, 777}});
  Contribuyente("000030", "CANO", "DIAZ", "LUIS", "44444444D");
  Resultado("000030", "A ", {{199, 1}, {32, 555}});
  // The batch calculation answers false for these two. Their stored rows, 777 and 555, must then
  // stay off the listing, because they do not come from this run.
  fallan = {"000020", "000030"};
  DocumentoPdf d;
  {
    Guion g;
    g.Formulario("LimitesCod", Rango("", "ZZZZZZZZZ", 2));
    g.Mensaje("No se han podido calcular las declaraciones de los códigos:\n000020, 000030");
    Imprimir(g, "miembros.pdf", d);
    ListadoResultadoDeclaraciones(calculo);
  }
  EXPECT_EQ(LineasCon(d.texto, {"000010", "000020", "000030"}),
            QStringList({"000010 SANZ VIDAL ROSA 22222222B Individual 900,00",
                         "000010 GARCIA SANZ ANA 55555555E Individual 100,00",
                         "000010 Individual 200,00"}))
      << d.texto.toStdString();
}

TEST_F(Listados, ARangeWithoutTaxpayersOrResultsAsksForTheLimitsAgain) {
  Contribuyente("000010", "GARCIA", "LOPEZ", "JUAN", "11111111A");
  Guion g;
  // Three rounds of the same dialog: a range without taxpayers, one whose taxpayer has no stored
  // results, and leaving, which is what ends the loop.
  g.Formulario("LimitesCod", Rango("X", "Y"));
  g.Mensaje("No existen registros entre los límites seleccionados.");
  // A taxpayer without stored results.
  g.Formulario("LimitesCod", Rango("000010", "000010"));
  g.Mensaje("No existen registros entre los límites seleccionados.");
  g.Formulario("LimitesCod", [](QDialog& d) { static_cast<LimitesCod&>(d).CmOp_Click(0); });
  ListadoResultadoDeclaraciones(calculo);
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(g.Vistas().at(1).titulo, "Información");
  // One code: the empty range calculated nothing, and in the second round the lack of results was
  // found after calculating.
  EXPECT_EQ(calculados, QStringList({"000010"}));
}

// The first fault of an HTML document's structure, empty when there is none: every element
// closed in the order it was opened (but the void ones, which have no end tag), the head closed
// before the body opens, and nothing outside the document's element.
QString FalloHtml(const QString& html) {
  // In capitals, because tag names are converted before they are looked up.
  static const QSet<QString> vacios = {"AREA", "BASE", "BR", "COL", "EMBED", "HR", "IMG", "INPUT", "LINK", "META",
                                       "PARAM", "SOURCE", "TRACK", "WBR"};
  // Captures the slash of an end tag, the name and the attributes. A name must start with a
  // letter, so a comment or a document type declaration is not taken as a tag and counts as text.
  // An attribute value holding an angle bracket is not supported.
  static const QRegularExpression etiqueta("<(/?)([A-Za-z][A-Za-z0-9]*)(\\s[^<>]*)?>");
  QStringList abiertas;
  // End of the last tag seen. What lies between it and the next tag is text, and blanks and line
  // breaks are accepted anywhere.
  qsizetype fin = 0;
  for (auto it = etiqueta.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    if (!html.mid(fin, m.capturedStart() - fin).trimmed().isEmpty() && abiertas.isEmpty())
      return "text outside the document at " + QString::number(fin);
    fin = m.capturedEnd();
    const QString nombre = m.captured(2).toUpper();
    if (m.captured(1).isEmpty()) {
      // Checked before the void elements are told apart, so a lone BR after the closing HTML tag
      // is a fault too.
      if (abiertas.isEmpty() && nombre != "HTML") return "<" + nombre + "> outside the document";
      if (nombre == "BODY" && abiertas.contains("HEAD")) return "<BODY> inside the head";
      // Void elements are not stacked, as no end tag will remove them.
      if (!vacios.contains(nombre)) abiertas << nombre;
    } else if (abiertas.isEmpty() || abiertas.last() != nombre) {
      return "</" + nombre + "> closes " + (abiertas.isEmpty() ? QString("nothing") : "<" + abiertas.last() + ">");
    } else {
      abiertas.removeLast();
    }
  }
  // With no tags at all the whole text is judged here. An empty text gives no fault, so a caller
  // has to check the content separately.
  if (!html.mid(fin).trimmed().isEmpty()) return "text after the document";
  return abiertas.isEmpty() ? QString() : "<" + abiertas.join("> <") + "> never closed";
}

TEST(FalloHtml, FindsWhatIsLeftOpenOrClosedOutOfOrder) {
  const std::pair<const char*, bool> casos[] = {
      {"<HTML><HEAD><META x=1><TITLE>t</TITLE></HEAD><BODY><TABLE><TR><TD A=1>1</TD></TR></TABLE></BODY></HTML>", true},
      {"<HTML>\r\n<HEAD>\r\n<TITLE>t</TITLE>\r\n<BODY>\r\n</BODY>\r\n</HTML>", false},  // head never closed
      {"<HTML><BODY><B><I>x</B></I></BODY></HTML>", false},
      {"<HTML><BODY><TD>x</BODY></HTML>", false},
      {"<HTML><BODY></BODY></HTML><BR>", false},
  };
  for (const auto& [html, sano] : casos) EXPECT_EQ(FalloHtml(html).isEmpty(), sano) << html;
}

TEST_F(Listados, TheExportedSpreadsheetDeclaresTheCodePageOfItsBytesAndIsWellFormed) {
  // Letters outside ASCII, so that the encoding of the exported bytes can be seen.
  Contribuyente("000010", "MUÑOZ", "PEÑA", "JOSÉ", "11111111A");
  Resultado("000010", "A ", {{199, 1}, {32, 1500}});
  const QString ruta = entorno.Temporal() + "resultados";
  Guion g;
  g.Formulario("LimitesCod", Rango("", "ZZZZZZZZZ"));
  g.Formulario("VistaInforme", [](QDialog& v) {
    QTest::mouseClick(v.findChild<QPushButton*>("CmExportar"), Qt::LeftButton);
  });
  g.Formulario("DialogoExportar", [&](QDialog& d) {
    // The name is given without an extension, and the file is read back with .XLS added to it.
    auto& f = static_cast<QFileDialog&>(d);
    f.selectNameFilter("Documento Excel (*.xls *.XLS)");
    f.selectFile(ruta);
    d.accept();
  });
  ListadoResultadoDeclaraciones(calculo);
  QFile f(ruta + ".XLS");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray b = f.readAll();
  static const QRegularExpression meta(
      "<META http-equiv=\"Content-Type\" content=\"text/html; charset=([^\"]+)\">", QRegularExpression::CaseInsensitiveOption);
  // Latin-1 turns each byte into one character, so the heading can be searched before its code
  // page is known.
  const auto m = meta.match(QString::fromLatin1(b));
  ASSERT_TRUE(m.hasMatch()) << b.toStdString();
  EXPECT_EQ(m.captured(1).toLower(), "windows-1252");
  // One byte a letter, those of that code page, and the page read in it shows the names.
  EXPECT_TRUE(b.contains("<TD>MU\xD1OZ PE\xD1" "A JOS\xC9</TD>"));
  // In UTF-8 the accented capitals of these names would each start with this byte.
  EXPECT_FALSE(b.contains("\xC3"));
  // The code page has to be declared before the title, the first text that may need it.
  EXPECT_LT(b.indexOf("<META"), b.indexOf("<TITLE>"));
  EXPECT_TRUE(b.contains("</TITLE>\r\n</HEAD>\r\n<BODY>\r\n"));
  EXPECT_EQ(FalloHtml(DesdeAnsi(b)), QString());
}

TEST_F(Listados, TheResultsListingExportsWhatItPrints) {
  Contribuyente("000010", "GARCIA", "LOPEZ", "JUAN", "11111111A");
  Resultado("000010", "A ", {{199, 1}, {32, 1500}});
  const QString ruta = entorno.Temporal() + "resultados";
  Guion g;
  g.Formulario("LimitesCod", Rango("", "ZZZZZZZZZ"));
  g.Formulario("VistaInforme", [](QDialog& v) {
    QTest::mouseClick(v.findChild<QPushButton*>("CmExportar"), Qt::LeftButton);
  });
  g.Formulario("DialogoExportar", [&](QDialog& d) {
    auto& f = static_cast<QFileDialog&>(d);
    f.selectNameFilter("Documento Excel (*.xls *.XLS)");
    f.selectFile(ruta);
    d.accept();
  });
  ListadoResultadoDeclaraciones(calculo);
  QFile f(ruta + ".XLS");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray b = f.readAll();
  EXPECT_TRUE(b.startsWith("<HTML>\r\n<HEAD>\r\n"));
  EXPECT_TRUE(b.contains("<TITLE>Resultado Declaraciones</TITLE>\r\n"));
  EXPECT_TRUE(b.contains("<TD>GARCIA LOPEZ JUAN</TD>"));
  // Amounts are exported as the text that is printed, with a point for thousands and a comma for
  // decimals: 1500 becomes 1.500,00.
  EXPECT_TRUE(b.contains("<TD ALIGN=RIGHT>1.500,00</TD>"));
}

}  // namespace
}  // namespace vex::prueba
