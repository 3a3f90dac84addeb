// The maternity listing of main-menu entry 7: the dialog LimitesMat, the members chosen by
// birth and adoption year, the heading lines, and the report printed to PDF.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "results/listado_maternidad.h"
#include "platform/base/texto_es.h"
#include "shell/globales.h"
#include "tests/results/listados_base.h"

namespace vex::prueba {
namespace {

// ---- LimitesMat ----

class DialogoMat : public ::testing::Test {
 protected:
  // Form_Activate is called by hand after show(), so a test starts with the defaults already in
  // the fields and need not wait for the window system to deliver an activation.
  void SetUp() override {
    d = std::make_unique<LimitesMat>();
    d->show();
    d->Form_Activate();
  }
  // Index 0 is the lower code limit, 1 the upper limit and 2 the year; the scripted dialogs
  // further down rely on the same positions.
  QLineEdit& Cmp(int i) { return *d->Cmp(i); }
  std::unique_ptr<LimitesMat> d;
};

TEST_F(DialogoMat, OpensWithTheWholeRangeAndTheFirstYear) {
  EXPECT_FALSE(d->Respuesta());
  EXPECT_EQ(d->windowTitle(), "Seleccionar Contribuyentes ...");
  EXPECT_EQ(Cmp(0).text(), "");
  EXPECT_EQ(Cmp(1).text(), "ZZZZZZZZZ");
  EXPECT_EQ(Cmp(2).text(), "2014");
  const std::tuple<int, const char*, const char*> campos[] = {
      {0, "Lim1", "A09  @"}, {1, "Lim2", "A09  @"}, {2, "AñoNacimiento", "n04  @"}};
  for (const auto& [i, columna, tag] : campos) {
    EXPECT_EQ(Cmp(i).property("DataField").toString(), QString::fromUtf8(columna));
    EXPECT_EQ(Cmp(i).property("Tag").toString(), tag);
  }
}

// Blank text counts as no limit, yet one limit is enough: "A" with an empty upper field brings no
// finding about limits. A year of "0" is as missing as an empty one. When both are missing, one
// message carries the two findings, limits first.
TEST_F(DialogoMat, TheFindingsOfTheLimitsAndTheYear) {
  const std::tuple<const char*, const char*, const char*, const char*> casos[] = {
      {"", " ", "2014", "- Se ha de informar algún límite.\n"},
      {"A", "", "0", "- Se ha de informar el año de nacimiento.\n"},
      {"", "", "", "- Se ha de informar algún límite.\n- Se ha de informar el año de nacimiento.\n"},
  };
  for (const auto& [desde, hasta, ano, hallazgos] : casos) {
    Cmp(0).setText(desde);
    Cmp(1).setText(hasta);
    Cmp(2).setText(ano);
    // Focus starts on the year, so finding it on field 0 afterwards shows that the refusal moved
    // it.
    Cmp(2).setFocus();
    {
      Guion g;
      g.Mensaje(QString("Verificar los siguientes datos:\n\n") + QString::fromUtf8(hallazgos));
      d->CmOp_Click(1);
      EXPECT_EQ(g.Vistas().at(0).titulo, "Validaciones");
      EXPECT_EQ(g.Vistas().at(0).estilo, mb::Informacion);
    }
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->Respuesta());
    EXPECT_EQ(d->focusWidget(), &Cmp(0));
  }
}

// Return in the lower field copies its code into the empty upper one, which gives a range of a
// single code. The fields keep showing "A100"; the padding appears in the answer, where four
// characters and five blanks make nine.
TEST_F(DialogoMat, EnterInTheYearAcceptsWithThePaddedLimits) {
  Cmp(1).setText("");
  Cmp(0).setFocus();
  Cmp(0).setText("A100");
  QTest::keyClick(&Cmp(0), Qt::Key_Return);
  EXPECT_EQ(Cmp(1).text(), "A100");
  EXPECT_EQ(Cmp(0).text(), "A100");
  Cmp(2).setFocus();
  Cmp(2).clear();
  // The letter and the hyphen are dropped while typing, so "2x0-15" leaves 2015.
  QTest::keyClicks(&Cmp(2), "2x0-15");
  EXPECT_EQ(Cmp(2).text(), "2015");
  QTest::keyClick(&Cmp(2), Qt::Key_Return);
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(d->Respuesta(), "A100     ,A100     ,2015");
}

TEST_F(DialogoMat, TheSearchPictureServesTheCodeFieldsOnly) {
  QWidget* brw = d->findChild<QWidget*>("ImBrw");
  // The year is visited between the two code fields, so the last turn checks that the picture
  // comes back after being hidden.
  for (int i : {1, 2, 0}) {
    Cmp(i).setFocus();
    QApplication::processEvents();
    EXPECT_EQ(brw->isVisible(), i != 2) << i;
    // right() is the field's last pixel, so adding 1 gives the first free one, and 45 / 15 adds a
    // gap of 3.
    if (i != 2) EXPECT_EQ(brw->x(), Cmp(i).geometry().right() + 1 + 45 / 15);
  }
}

TEST_F(DialogoMat, LeavingGivesAnEmptyAnswer) {
  QTest::keyClick(&Cmp(0), Qt::Key_Escape);
  EXPECT_FALSE(d->isVisible());
  EXPECT_FALSE(d->Respuesta());
}

TEST(Filiacion, ByTheFirstLetterOfThePerceptor) {
  // The match is on a capital D or C. An empty text and a lower-case "d" both fall to "Ambos", and
  // the result for the spouse is written without the accent.
  const std::pair<const char*, const char*> casos[] = {
      {"D-Declarante", "Declarante"}, {"C-Cónyuge", "Conyuge"}, {"A-Ambos", "Ambos"}, {"", "Ambos"}, {"d", "Ambos"}};
  for (const auto& [perceptor, texto] : casos) EXPECT_EQ(FiliacionMaternidad(QString::fromUtf8(perceptor)), texto);
}

// ---- The listing ----

class Maternidad : public BaseListados {
 protected:
  // Writes the member straight into MiembrosUF without adding a taxpayer, which lets a test use a
  // code that has no register entry. An empty date text leaves that date field unset.
  void Hijo(const QString& codigo, const QString& nombre, const QString& nacimiento, const QString& adopcion = {},
            const QString& perceptor = "D-Declarante") {
    jet::Recordset rs = BDRenta.OpenRecordset("MiembrosUF", jet::dbOpenTable);
    rs.AddNew();
    rs.SetField("Codigo", codigo);
    rs.SetField("Parentesco", "Hijo/a");
    // The blanks around the surname are deliberate: the expected lines read "GARCIA SANZ, ...", so
    // the listing has to trim it.
    rs.SetField("Apellido1", " GARCIA ");
    rs.SetField("Apellido2", "SANZ");
    rs.SetField("Nombre", nombre);
    // The date text must be a valid date, because the parsed result is dereferenced at once.
    if (!nacimiento.isEmpty()) rs.SetField("FechaNacimiento", *FechaDesdeTexto(nacimiento));
    if (!adopcion.isEmpty()) rs.SetField("FechaAdopcion", *FechaDesdeTexto(adopcion));
    rs.SetField("Perceptor", perceptor);
    IniCamposRegistro(rs);
    rs.Update();
  }
  // The strings are captured by value because the returned function runs later, when the dialog
  // opens, after the arguments of this call are gone. It takes for granted that the dialog is a
  // LimitesMat.
  static auto Limites(const QString& desde, const QString& hasta, const QString& ano) {
    return [=](QDialog& dlg) {
      auto& d = static_cast<LimitesMat&>(dlg);
      d.Cmp(0)->setText(desde);
      d.Cmp(1)->setText(hasta);
      d.Cmp(2)->setText(ano);
      d.CmOp_Click(1);
    };
  }
  QString texto;
};

// The adoption year is compared when there is one, otherwise the birth year, and it must be 2014
// or later. So a birth in 2013 with an adoption in 2014 is listed, while a birth in 2015 with an
// adoption in 2010 is not. Without a birth date the member is left out even if adopted in 2016,
// and day 0 counts as no date.
TEST_F(Maternidad, MembersBornOrAdoptedFromTheYearOnUnderTheirTaxpayersHeading) {
  Contribuyente("000010", "GARCIA", "LOPEZ", "JUAN", "11111111A");
  Hijo("000010", "ANA", "15-03-2014");
  Hijo("000010", "LUIS", "31-12-2013");                    // born the year before
  Hijo("000010", "EVA", "31-12-2013", "02-01-2014");       // adopted in the year
  Hijo("000010", "PAU", "01-01-2015", "10-05-2010", "A");  // the adoption decides
  Hijo("000010", "SOL", "", "01-01-2016");                 // no birth date
  Hijo("000010", "MAR", "30-12-1899", "01-01-2016");  // the date of day 0
  Hijo("000010", "RUT", "01-06-2020", "", "C-Cónyuge");
  Hijo("000010", "IKER", "01-06-2021", "", "A-Ambos");
  Hijo("000099", "NOA", "01-06-2016");  // a code the register does not hold
  Hijo("000100", "LEO", "01-06-2016");  // beyond the upper limit
  DocumentoPdf d;
  {
    Guion g;
    g.Formulario("LimitesMat", Limites("", "000099", "2014"));
    Imprimir(g, "maternidad.pdf", d);
    LanzarListado(OpMenu::Maternidad, calculo);
    EXPECT_FALSE(g.Pendiente());
  }
  const auto relleno = [](const char* t) { return QString(t).leftJustified(50); };
  // The heading comes once, before the members of its code, and carries the address that member
  // lines leave blank. Code 000099 has a member but no taxpayer, so its member line stands without
  // a heading.
  EXPECT_EQ(filas, QStringList({
                       "000010||" + relleno("GARCIA LOPEZ, JUAN") + "|000010|" + relleno("MAYOR    SORIA") + "| | | ||",
                       "000010||" + relleno("GARCIA SANZ, ANA") + "| | |Declarante|15-03-2014| ||",
                       "000010||" + relleno("GARCIA SANZ, EVA") + "| | |Declarante|31-12-2013|02-01-2014||",
                       "000010||" + relleno("GARCIA SANZ, RUT") + "| | |Conyuge|01-06-2020| ||",
                       "000010||" + relleno("GARCIA SANZ, IKER") + "| | |Ambos|01-06-2021| ||",
                       "000099||" + relleno("GARCIA SANZ, NOA") + "| | |Declarante|01-06-2016| ||",
                   }))
      << filas.join('\n').toStdString();
  EXPECT_EQ(caption, "Revisión prestaciones maternidad");
  const QString t = d.Compacto();
  EXPECT_TRUE(t.contains("GARCIA LOPEZ, JUAN MAYOR SORIA")) << t.toStdString();
  EXPECT_TRUE(t.contains("GARCIA SANZ, EVA Declarante 31-12-2013 02-01-2014"));
  for (const char* s : {"A partir de 2014", "Código", "Apellidos y Nombre", "Domicilio", "Filiación", "F. Nacimiento",
                        "F. Adopción", "Página 1 de 1", "Asesores Prueba SL"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
  // The rows in filas were read while the report was open; after it closes the scratch table must
  // be empty again.
  EXPECT_EQ(FilasResultadosDeclaraciones(), 0);
}

TEST_F(Maternidad, TheAddressLineJoinsStreetNumberAndTown) {
  Contribuyente(kCodigo, "GARCIA", "LOPEZ", "JUAN", "11111111A");
  BDGeneral.Execute("UPDATE Contribuyentes SET Domicilio = ' REAL ', Numero = '7', Poblacion = 'LEON ' WHERE Codigo = ?",
                    {QString(kCodigo)});
  // The UPDATE goes around the open recordset, which has to be queried again before it shows the
  // new address.
  RsContribuyentes.Requery();
  Hijo(kCodigo, "ANA", "15-03-2019");
  Guion g;
  g.Formulario("LimitesMat", Limites(kCodigo, kCodigo, "2019"));
  DocumentoPdf d;
  Imprimir(g, "domicilio.pdf", d);
  ListadoMaternidad();
  ASSERT_EQ(filas.size(), 2) << filas.join('\n').toStdString();
  // Street and town are trimmed. One blank follows the street and three follow the number, so an
  // empty number would leave four blanks in a row, as in the "MAYOR    SORIA" heading of the test
  // above.
  EXPECT_EQ(filas[0].section('|', 4, 4), QString("REAL 7   LEON").leftJustified(50));
}

TEST_F(Maternidad, NoMemberInTheRangeShowsTheMessageAndNoReport) {
  Hijo(kCodigo, "ANA", "15-03-2010");
  Guion g;
  g.Formulario("LimitesMat", Limites("", "ZZZZZZZZZ", "2014"));
  g.Mensaje("No existen registros entre los límites seleccionados.");
  LanzarListado(OpMenu::Maternidad, calculo);
  EXPECT_FALSE(g.Pendiente());
  // Entry 0 of the views is the dialog itself, so the message is entry 1.
  EXPECT_EQ(g.Vistas().at(1).titulo, "Información");
  EXPECT_EQ(FilasResultadosDeclaraciones(), 0);
}

TEST_F(Maternidad, LeavingTheDialogRunsNothing) {
  Hijo(kCodigo, "ANA", "15-03-2020");
  Guion g;
  g.Formulario("LimitesMat", [](QDialog& d) { static_cast<LimitesMat&>(d).CmOp_Click(0); });
  LanzarListado(OpMenu::Maternidad, calculo);
  EXPECT_FALSE(g.Pendiente());
}

TEST_F(Maternidad, LimitsAreValuesWhateverTheyHold) {
  Hijo(kCodigo, "ANA", "15-03-2020");
  Guion g;
  // Joined into the statement as text, the upper limit would make the condition true through
  // '1'='1' and the member of 2020 would be found. Passed as values, the two limits are odd codes
  // with no member between them.
  g.Formulario("LimitesMat", Limites("'", "0' OR '1'='1", "2014"));
  g.Mensaje("No existen registros entre los límites seleccionados.");
  ListadoMaternidad();
  EXPECT_FALSE(g.Pendiente());
}

}  // namespace
}  // namespace vex::prueba
