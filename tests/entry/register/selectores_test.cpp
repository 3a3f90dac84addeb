// The list pickers over the edition's lookup files: opened from the taxpayer form's picker
// button and Ctrl+L, from the family form, and through the engine's hook by a section form.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "entry/engine/secciones.h"
#include "entry/register/calculadora.h"
#include "entry/register/cotizaciones.h"
#include "entry/register/selectores.h"
#include "platform/base/ansi.h"
#include "shell/globales.h"
#include "tests/entry/register/entrada_datos_prueba.h"
#include "tests/entry/register/miembros_prueba.h"
#include "tests/support/usuario.h"

namespace vex {
namespace {

// Follows the file's path in the messages for a missing lookup file; the message for a heading
// kind without lines does not carry it.
const QString kReinstalar = "\n\nIntente reinstalar la aplicación o contacte con VEX Revazazadez.";

// Writes a lookup file of the edition folder, Windows-1252 with CR LF.
void Tabla(const prueba::Entorno& e, const QString& nombre, const QStringList& lineas) {
  QString texto;
  for (const QString& l : lineas) texto += l + "\r\n";
  prueba::Entorno::Escribir(e.Edicion() + nombre, AAnsi(texto));
}

// The cast is unchecked, so it may be used just on a dialog scripted under one of the list
// pickers' names.
SelectorLista& Selector(QDialog& d) { return static_cast<SelectorLista&>(d); }

// The picker made the active window, as shown to the user: the focus in its search box.
SelectorLista& Activo(QDialog& d) {
  QApplication::setActiveWindow(&d);
  Selector(d).Cmp()->setFocus();
  return Selector(d);
}

QStringList Lineas(const SelectorLista& s) {
  QStringList l;
  for (int i = 0; i < s.List1()->count(); ++i) l << s.List1()->item(i)->text();
  return l;
}

// The taxpayer form with its pickers installed and lookup files of its own.
class Selectores : public prueba::BaseEntrada {
 protected:
  void SetUp() override {
    BaseEntrada::SetUp();
    // The taxpayer form's pickers, as the register's port of that form opens them.
    puerto.selector = [](QWidget& f, const QString& selector, const QString& argumento) {
      SelectorEntradaDatos(f, selector, argumento);
    };
    for (const char* f : {"PROVINCIAS.TAB"})
      ASSERT_TRUE(QFile::copy(QStringLiteral(VEX_BUILD_DIR "/2023/") + f, entorno.Edicion() + f));
    // The first two digits of a code name its province. 00001 and 53001 lie outside the 52
    // provinces, 49999 lies within them, and the blank line must not become a row. Three lines
    // hold "MADRID" in their names, in the order in which the searches below meet them.
    Tabla(entorno, "MUNICIPIOS.TAB",
          {"28005 ALCALÁ DE HENARES", "28079 MADRID", "45087 MADRIDEJOS", "00001 SIN PROVINCIA", "53001 MÁS ALLÁ",
           "", "49999 VILLANUEVA DE MADRID"});
    Tabla(entorno, "UEPAISES.TXT", {"FRANCIA", "", "PORTUGAL  "});
    // A line with a two-digit code is a delegation and names the parent of the offices whose codes
    // start with it: 28 belongs to 28600. 2A is not a number and 29600 has no delegation line, so
    // both edge cases are here.
    Tabla(entorno, "ADMON.TAB",
          {"28   DELEGACIÓN ESPECIAL DE MADRID", "28600 ADMINISTRACIÓN DE MADRID-CENTRO", "2A   NO ES NÚMERO",
           "29600 ADMINISTRACIÓN SIN DELEGACIÓN"});
    Tabla(entorno, "AUTONOMIAS.TAB", {"01 ANDALUCÍA", "12 MADRID"});
  }
  // The picker button beside the field, clicked.
  void Boton(int campo) {
    // ImBrw is looked up by name after the focus is set, since the button belongs to the field
    // that has the focus.
    Campo(campo).setFocus();
    QWidget* brw = formulario->findChild<QWidget*>("ImBrw");
    // A failed ASSERT leaves just this helper; the calling test goes on, and its unspent script
    // then shows up in Pendiente().
    ASSERT_TRUE(brw && brw->isVisibleTo(formulario.get())) << campo;
    QTest::mouseClick(brw, Qt::LeftButton);
  }
  QStringList Campos(std::initializer_list<int> indices) {
    QStringList t;
    for (int i : indices) t << Campo(i).text().trimmed();  // an empty field shows a blank until entered
    return t;
  }
};

TEST_F(Selectores, TheMunicipalityPickerSearchesOnAndFillsCodeNameAndProvince) {
  Abrir();
  FijarTexto(Campo(26), "madrid");
  prueba::Guion guion;
  QString inicio;
  QStringList filas;
  guion.Formulario("TipoMUNI", [&](QDialog& d) {
    // Read before Activo and setText touch the box, so it is the text that the picker was opened
    // with.
    inicio = Selector(d).Cmp()->text();
    SelectorLista& s = Activo(d);
    EXPECT_EQ(s.windowTitle(), "Seleccione la población");
    EXPECT_EQ(s.List1()->count(), 6) << "the blank line is skipped";
    s.Cmp()->setText("madrid");
    QTest::keyClick(s.Cmp(), Qt::Key_Return);
    filas << s.List1()->currentItem()->text();
    // Enter again without a change of text goes on from the current match: 28079, then 45087.
    QTest::keyClick(s.Cmp(), Qt::Key_Return);
    filas << s.List1()->currentItem()->text();
    s.CmSig()->click();
    filas << s.List1()->currentItem()->text();
    // Nothing after 49999 matches, so this search raises the queued message and the row stays
    // where it was.
    s.CmSig()->click();  // after the last match
    filas << s.List1()->currentItem()->text();
    // Back in the box a new search starts at the top.
    s.Cmp()->clearFocus();
    s.Cmp()->setFocus();
    QTest::keyClick(s.Cmp(), Qt::Key_Return);
    filas << s.List1()->currentItem()->text();
    QTest::keyClick(s.List1(), Qt::Key_Return);
  });
  // Queued after the form because the message comes up while the form is open.
  guion.Mensaje("El valor no se ha encontrado.");
  Boton(26);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(inicio, "madrid") << "the field's text, not searched yet";
  EXPECT_EQ(filas, QStringList({"28079 MADRID", "45087 MADRIDEJOS", "49999 VILLANUEVA DE MADRID",
                                "49999 VILLANUEVA DE MADRID", "28079 MADRID"}));
  EXPECT_EQ(Campos({26, 13, 14}), QStringList({"28079", "MADRID", "MADRID"}));
}

// On the edition's own list, where "HUMANES DE MADRID" comes before "MADRID": a name or a code
// typed whole is its line at the first Enter, and the next Enter in the box goes on to the lines
// that only hold the text; the line chosen in the list is what the fields get.
TEST_F(Selectores, AWholeNameOrCodeIsFoundBeforeTheNamesThatHoldIt) {
  // QFile::copy does not overwrite, so the fixture's short list has to go first.
  QFile::remove(entorno.Edicion() + "MUNICIPIOS.TAB");
  ASSERT_TRUE(QFile::copy(QStringLiteral(VEX_BUILD_DIR "/2023/MUNICIPIOS.TAB"), entorno.Edicion() + "MUNICIPIOS.TAB"));
  const struct {
    const char* tecleado;
    const char* primera;
    const char* segunda;  // a second Enter in the box
  } casos[] = {
      {"MADRID", "28079 MADRID", "28073 HUMANES DE MADRID"},
      {"madrid", "28079 MADRID", "28073 HUMANES DE MADRID"},
      {"28079", "28079 MADRID", nullptr},
      {"VALMADRID", "50275 VALMADRID", nullptr},
      {"ROZAS DE MADRID", "28127 ROZAS DE MADRID, LAS", nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tecleado);
    prueba::Guion guion;
    QStringList vistas;
    guion.Formulario("TipoMUNI", [&](QDialog& d) {
      SelectorLista& s = Activo(d);
      QTest::keyClicks(s.Cmp(), c.tecleado);
      QTest::keyClick(s.Cmp(), Qt::Key_Return);
      vistas << s.List1()->currentItem()->text();
      if (c.segunda) {
        QTest::mouseClick(s.CmSig(), Qt::LeftButton);
        vistas << s.List1()->currentItem()->text();
      }
      QTest::keyClick(s.List1(), Qt::Key_Return);
    });
    const QString respuesta = AbrirSelector("TipoMUNI", nullptr, {}, {}).value_or("<none>");
    EXPECT_FALSE(guion.Pendiente());
    QStringList esperadas{c.primera};
    if (c.segunda) esperadas << c.segunda;
    EXPECT_EQ(vistas, esperadas);
    // A row is a five-character code, a blank and the name, while the answer parts them with
    // semicolons. "28073 HUMANES DE MADRID" is split by left(5) and mid(6) and compared with
    // "28073;HUMANES DE MADRID"; the province after it is not compared.
    EXPECT_EQ(respuesta.section(';', 0, 1), esperadas.back().left(5) + ';' + esperadas.back().mid(6));
  }
}

// A municipality code typed into its field: the town and province are the code's, as if it had
// been chosen in the picker; a code the list lacks, or the field only passed through, leaves
// what the user wrote.
TEST_F(Selectores, AMunicipalityCodeTypedByHandBringsItsTownAndProvince) {
  Abrir();
  // The order matters, as each step starts from what the one before left. Retyping 28079 keeps the
  // town written by hand since the code has not changed, 45087 replaces town and province, and
  // 99999, which the list lacks, changes the code alone.
  const struct {
    int campo;
    const char* tecleado;
    QStringList esperados;  // fields 26, 13, 14
  } pasos[] = {
      {26, "28079", {"28079", "MADRID", "MADRID"}},
      {13, "MADRID CAPITAL", {"28079", "MADRID CAPITAL", "MADRID"}},
      {26, "28079", {"28079", "MADRID CAPITAL", "MADRID"}},  // unchanged
      {26, "45087", {"45087", "MADRIDEJOS", "TOLEDO"}},
      {26, "99999", {"99999", "MADRIDEJOS", "TOLEDO"}},
  };
  for (const auto& p : pasos) {
    prueba::Teclear(*formulario, p.campo, QString::fromUtf8(p.tecleado));
    EXPECT_EQ(Campos({26, 13, 14}), p.esperados) << p.campo << " " << p.tecleado;
  }
}

TEST_F(Selectores, AProvinceOutsideTheFileGivesAnEmptyProvincePart) {
  struct Caso {
    const char* buscar;
    const char* respuesta;
  };
  // The province is looked up by the first two digits of the code: 49 gives ZAMORA, while 00 and
  // 53 match no province. Their part stays empty but keeps its semicolon, so the answer has the
  // same number of parts.
  const Caso casos[] = {
      {"ALCALÁ", "28005;ALCALÁ DE HENARES;MADRID;"},
      {"VILLANUEVA", "49999;VILLANUEVA DE MADRID;ZAMORA;"},
      {"SIN PROVINCIA", "00001;SIN PROVINCIA;;"},
      {"MÁS ALLÁ", "53001;MÁS ALLÁ;;"},
  };
  for (const Caso& c : casos) {
    prueba::Guion guion;
    guion.Formulario("TipoMUNI", [&](QDialog& d) {
      SelectorLista& s = Activo(d);
      s.Cmp()->setText(c.buscar);
      s.BuscarTextoEnLista();
      s.PasarSeleccion();
    });
    EXPECT_EQ(AbrirSelector("TipoMUNI", nullptr, {}, {}).value_or("<none>"), c.respuesta) << c.buscar;
  }
}

TEST_F(Selectores, ThePickersOfTheTaxpayerFormWriteTheirFields) {
  Tabla(entorno, "TIPOVIA.TAB", {"CALLE CALLE", "", "AVDA  AVENIDA"});
  Abrir();
  struct Caso {
    int boton;
    const char* formulario;
    const char* buscar;  // empty: the list's first line
    std::vector<int> campos;
    QStringList esperado;
    QStringList lista;  // the list's lines, when checked
  };
  // Each picker writes its own share of the chosen line: PORTUGAL without its padding, AVDA
  // without its description, 12 without its name. The two TipoADMON cases must keep their order:
  // 28600 fills field 18 with its delegation and 29600, having none, must empty it again.
  const Caso casos[] = {
      {46, "TipoPAIS", "PORTUGAL", {46}, {"PORTUGAL"}, {"FRANCIA", "PORTUGAL  "}},
      {6, "TipoDeVia", "AVENIDA", {6}, {"AVDA"}, {}},
      {29, "TipoAUTONOMIA", "MADRID", {29}, {"12"}, {"01  ANDALUCÍA", "12  MADRID"}},
      {16, "TipoADMON", "28600", {16, 17, 18},
       {"28600", "ADMINISTRACIÓN DE MADRID-CENTRO", "DELEGACIÓN ESPECIAL DE MADRID"},
       {"28600  ADMINISTRACIÓN DE MADRID-CENTRO", "29600  ADMINISTRACIÓN SIN DELEGACIÓN"}},  // no delegations
      {16, "TipoADMON", "29600", {16, 17, 18}, {"29600", "ADMINISTRACIÓN SIN DELEGACIÓN", ""}, {}},
  };
  for (const Caso& c : casos) {
    prueba::Guion guion;
    QStringList lineas;
    guion.Formulario(c.formulario, [&](QDialog& d) {
      SelectorLista& s = Selector(d);
      lineas = Lineas(s);
      QTest::keyClicks(s.Cmp(), QString(c.buscar).toLower());
      QTest::keyClick(s.Cmp(), Qt::Key_Return);
      QTest::keyClick(s.List1(), Qt::Key_Return);
    });
    Boton(c.boton);
    EXPECT_FALSE(guion.Pendiente()) << c.formulario;
    QStringList escritos;
    // Not trimmed, unlike Campos, so padding left on a written value would fail the comparison.
    for (int i : c.campos) escritos << Campo(i).text();
    EXPECT_EQ(escritos, c.esperado) << c.formulario << " " << c.buscar;
    if (!c.lista.isEmpty()) {
      EXPECT_EQ(lineas, c.lista) << c.formulario;
    }
  }
  // A blank street-type line is a line of the list, and accepted writes an empty type.
  prueba::Guion guion;
  // Unlike the municipality and country lists, this one keeps the blank line, as row 1.
  guion.Formulario("TipoDeVia", [&](QDialog& d) {
    SelectorLista& s = Selector(d);
    EXPECT_EQ(Lineas(s), QStringList({"CALLE CALLE", "", "AVDA  AVENIDA"}));
    s.List1()->setCurrentRow(1);
    QTest::keyClick(s.List1(), Qt::Key_Return);
  });
  Campo(6).setFocus();
  QTest::keyClick(&Campo(6), Qt::Key_L, Qt::ControlModifier);
  // The field held AVDA from the loop, so an empty text shows that the blank line was written.
  EXPECT_EQ(Campo(6).text(), "");
}

TEST_F(Selectores, EscLeavesEveryFieldAsItWas) {
  Tabla(entorno, "TIPOVIA.TAB", {"CALLE CALLE"});
  Abrir();
  // The fields that the pickers of this form write, whichever of them is opened; TipoMUNI is
  // reached from both 26 and 13.
  const std::initializer_list<int> todos = {6, 13, 14, 16, 17, 18, 26, 29, 46};
  const QStringList antes = Campos(todos);
  const std::pair<int, const char*> pickers[] = {{6, "TipoDeVia"},  {26, "TipoMUNI"},      {13, "TipoMUNI"},
                                                 {16, "TipoADMON"}, {29, "TipoAUTONOMIA"}, {46, "TipoPAIS"}};
  for (const auto& [boton, nombre] : pickers) {
    prueba::Guion guion;
    guion.Formulario(nombre, [](QDialog& d) {
      SelectorLista& s = Selector(d);
      // The last line is chosen first, so Esc has a selection to discard.
      s.List1()->setCurrentRow(s.List1()->count() - 1);
      QTest::keyClick(s.List1(), Qt::Key_Escape);
    });
    Boton(boton);
    EXPECT_FALSE(guion.Pendiente()) << nombre;
    EXPECT_EQ(Campos(todos), antes) << nombre;
  }
}

TEST_F(Selectores, AMissingFileIsToldAndThePickerDoesNotOpen) {
  Abrir();
  FijarTexto(Campo(26), "28079");
  QFile::remove(entorno.Edicion() + "MUNICIPIOS.TAB");
  {
    prueba::Guion guion;
    guion.Mensaje("No se encuentra el fichero de Municipios:\n\n" + entorno.Edicion() + "MUNICIPIOS.TAB" + kReinstalar);
    Boton(26);
    EXPECT_FALSE(guion.Pendiente());
  }
  EXPECT_EQ(Campos({26, 13, 14}), QStringList({"28079", "", ""}));
  // Without the provinces the municipalities are listed, their province part empty.
  Tabla(entorno, "MUNICIPIOS.TAB", {"28079 MADRID"});
  QFile::remove(entorno.Edicion() + "PROVINCIAS.TAB");
  prueba::Guion guion;
  guion.Mensaje("No se encuentra el fichero de Provincias:\n\n" + entorno.Edicion() + "PROVINCIAS.TAB" + kReinstalar);
  guion.Formulario("TipoMUNI", [](QDialog& d) { QTest::keyClick(Selector(d).List1(), Qt::Key_Return); });
  Boton(13);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(Campos({26, 13, 14}), QStringList({"28079", "MADRID", ""}));
}

// A section form's fields, as the program's forms' port opens the pickers over the form.
TEST_F(Selectores, TheSectionFormsPickers) {
  Tabla(entorno, "PAISES.TXT", {"DE ALEMANIA", "FR FRANCIA"});
  Tabla(entorno, "MUNICIPIOS_RIOJA.TAB", {"0089  Logroño", "0036  Calahorra"});
  Tabla(entorno, "EPIGRAFE.TAB", {"16521 FARMACIAS", "20731 ABOGADOS", "2 732 PROCURADORES"});
  // A bare widget is enough as the caller: the pickers write to fields named Cmp_ and a number,
  // and these four are the ones that the cases below use.
  QWidget llamador;
  for (int i : {3, 7, 34, 152}) {
    auto* c = new QLineEdit(&llamador);
    c->setObjectName("Cmp_" + QString::number(i));
  }
  struct Caso {
    const char* selector;
    const char* tag;
    const char* argumento;
    const char* buscar;
    QStringList lineas;
    std::vector<std::pair<int, const char*>> campos;
  };
  // The country code is written with a Z in front, FR as ZFR. The Rioja names are listed in
  // capitals. For the headings the argument 2 keeps the lines that start with 2 and drops that
  // digit: "20731 ABOGADOS" becomes "0731 ABOGADOS" and "2 732 PROCURADORES" becomes code 732,
  // which goes to field 3 without padding while the name goes to field 7.
  const Caso casos[] = {
      {"TipoPAIS", "M", "", "FRANCIA", {"DE ALEMANIA", "FR FRANCIA"}, {{34, "ZFR"}}},
      {"TipoPAIS", "O", "", "ALEMANIA", {"DE ALEMANIA", "FR FRANCIA"}, {{34, "ZDE"}}},
      {"TipoMUNI_Rioja", "DedAuto", "", "calahorra", {"0089 LOGROÑO", "0036 CALAHORRA"}, {{152, "0036"}}},
      {"TipoEPIGRAFE", "Directa", "2", "PROCURADORES", {"0731 ABOGADOS", "732  PROCURADORES"},
       {{3, "732"}, {7, "PROCURADORES"}}},
  };
  for (const Caso& c : casos) {
    prueba::Guion guion;
    QStringList lineas;
    guion.Formulario(c.selector, [&](QDialog& d) {
      SelectorLista& s = Selector(d);
      lineas = Lineas(s);
      s.Cmp()->setText(c.buscar);
      QTest::keyClick(s.Cmp(), Qt::Key_Return);
      QTest::keyClick(s.List1(), Qt::Key_Return);
    });
    AbrirSelector(c.selector, &llamador, c.tag, c.argumento);
    EXPECT_FALSE(guion.Pendiente()) << c.selector;
    EXPECT_EQ(lineas, c.lineas) << c.selector;
    for (const auto& [i, texto] : c.campos) EXPECT_EQ(vex::Cmp(llamador, i)->text(), texto) << c.selector << " " << i;
  }
  // The Rioja picker starts from the field's text; a heading kind without lines says so and opens
  // nothing.
  prueba::Guion guion;
  guion.Formulario("TipoMUNI_Rioja", [](QDialog& d) {
    EXPECT_EQ(Selector(d).Cmp()->text(), "LOGRO");
    EXPECT_EQ(Selector(d).List1()->currentRow(), 0);
  });
  AbrirSelector("TipoMUNI_Rioja", &llamador, "DEDAUTO", "  LOGRO ");
  // No heading line starts with 9, so the list would be empty.
  guion.Mensaje("No hay epígrafes de este tipo de actividad en el fichero de Epígrafes:\n\n" + entorno.Edicion() +
                "EPIGRAFE.TAB");
  AbrirSelector("TipoEPIGRAFE", &llamador, "DIRECTA", "9");
  EXPECT_FALSE(guion.Pendiente());
  // 732 is left from the loop, so the refused picker wrote nothing.
  EXPECT_EQ(vex::Cmp(llamador, 3)->text(), "732");
}

TEST_F(Selectores, EachPickersCaptionAsksToChooseWhatItLists) {
  // The fixture does not supply these four files, and a picker whose file is missing raises a
  // message instead.
  Tabla(entorno, "TIPOVIA.TAB", {"CALLE CALLE"});
  Tabla(entorno, "PAISES.TXT", {"FR FRANCIA"});
  Tabla(entorno, "MUNICIPIOS_RIOJA.TAB", {"0089  Logroño"});
  Tabla(entorno, "EPIGRAFE.TAB", {"1011  GANADERIA"});
  const std::pair<const char*, const char*> casos[] = {
      {"TipoDeVia", "Seleccione tipo vía"},
      {"TipoPAIS", "Seleccione el País"},
      {"TipoMUNI", "Seleccione la población"},
      {"TipoMUNI_Rioja", "RIOJA - Seleccione la Población"},
      {"TipoEPIGRAFE", "Seleccione el epígrafe"},
      {"TipoAUTONOMIA", "Seleccione la Autonomía"},
      {"TipoADMON", "Seleccione la Administración"},
  };
  for (const auto& [nombre, titulo] : casos) {
    prueba::Guion guion;
    SelectorLista s(nombre, nullptr);
    EXPECT_EQ(s.windowTitle(), QString::fromUtf8(titulo)) << nombre;
    EXPECT_FALSE(guion.Pendiente());
  }
}

TEST_F(Selectores, TheEditionsProvincesAreTheOfficialFiftyTwoInCodeOrder) {
  SelectorLista s("TipoMUNI", nullptr);
  const QStringList& p = s.Provincias();
  // 52 pairs take 104 entries; the check comes before the indexing below, which would otherwise
  // run past a shorter list.
  ASSERT_GE(p.size(), 104);
  // Codes and names alternate in one flat list: province n has its code at 2n - 2 and its name at
  // 2n - 1, so 28 is at 54 and 55. The code is padded to two digits, as 1 to "01".
  for (int n = 1; n <= 52; ++n) EXPECT_EQ(p[2 * n - 2], QString("%1").arg(n, 2, 10, QChar('0'))) << n;
  EXPECT_EQ(p[2 * 28 - 1], "MADRID");
  EXPECT_EQ(p[2 * 52 - 1], "MELILLA");
}

// The family form: the street type in mode "UF" and the municipality into fields 23, 22, 24.
class SelectoresMiembros : public prueba::BaseMiembros {
 protected:
  void SetUp() override {
    BaseMiembros::SetUp();
    Tabla(entorno, "TIPOVIA.TAB", {"CALLE CALLE", "PLAZA PLAZA"});
    Tabla(entorno, "MUNICIPIOS.TAB", {"28079 MADRID"});
    // The two lines part code and name differently, with a semicolon and a tab. Province 28 is not
    // among them, so the tests below get an empty province.
    Tabla(entorno, "PROVINCIAS.TAB", {"01;ARABA", "02\tALBACETE"});
    formularios.calculadora = MostrarCalculadora;
  }
  // The family form opens the register's pickers and calculator.
  PuertoMiembrosUF& Puerto() override { return registro; }
  // A member of the derived class is destroyed before those of the base, the form among them;
  // TearDown resets the form first, so the port outlives it.
  PuertoMiembrosRegistro registro;
};

TEST_F(SelectoresMiembros, StreetTypeAndMunicipality) {
  Miembro("Cónyuge");
  Abrir();
  prueba::Guion guion;
  guion.Formulario("TipoDeVia", [](QDialog& d) {
    SelectorLista& s = Selector(d);
    EXPECT_EQ(s.Modo(), "UF");
    s.Cmp()->setText("PLAZA");
    QTest::keyClick(s.Cmp(), Qt::Key_Return);
    QTest::keyClick(s.List1(), Qt::Key_Return);
  });
  guion.Formulario("TipoMUNI", [](QDialog& d) { QTest::keyClick(Selector(d).List1(), Qt::Key_Return); });
  Campo(15).setFocus();
  // \x0c is the control character that Ctrl+L produces as the key's text, so the event matches a
  // real key press.
  Tecla(Campo(15), Qt::Key_L, "\x0c", Qt::ControlModifier);
  // The picker is opened from the town's field 22, yet fills the code in 23 as well.
  Campo(22).setFocus();
  Tecla(Campo(22), Qt::Key_L, "\x0c", Qt::ControlModifier);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(Campo(15).text(), "PLAZA");
  EXPECT_EQ(Campo(23).text(), "28079");
  EXPECT_EQ(Campo(22).text(), "MADRID");
  EXPECT_EQ(Campo(24).text(), "") << "a province past the file's two";
  // Fields written by a picker count as an edit, so the record is marked as changed.
  EXPECT_TRUE(Modificado());
}

TEST_F(SelectoresMiembros, AMunicipalityCodeTypedByHandBringsItsTown) {
  Miembro("Cónyuge");
  Abrir();
  prueba::Teclear(*formulario, 23, "28079");
  EXPECT_EQ(Campo(22).text(), "MADRID");
  EXPECT_EQ(Campo(24).text(), "") << "a province past the file's two";
  EXPECT_TRUE(Modificado());
}

TEST_F(SelectoresMiembros, TheCalculatorRefusesANegativeResultInAPlainNumberField) {
  Miembro("Cónyuge");
  Abrir();
  // A value other than the calculator's result, so the last check can tell a refusal from a
  // written field.
  FijarTexto(Campo(6), "33");
  Campo(6).setFocus();
  prueba::Guion guion;
  guion.Formulario("Calculadora", [](QDialog& d) {
    EXPECT_EQ(static_cast<Calculadora&>(d).Readout(), "0,");
    QTest::keyClicks(&d, "-3");
    // Insert hands the result, -3, to the field, which refuses it and keeps its text.
    QTest::keyClick(&d, Qt::Key_Insert);
  });
  guion.Mensaje("Este campo no acepta números negativos.");
  QTest::keyClick(&Campo(6), Qt::Key_F4);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(Campo(6).text(), "33");
}

}  // namespace
}  // namespace vex
