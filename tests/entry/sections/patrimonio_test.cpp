// The movable-capital and wealth-data forms: their fields, the country picker of field 34, the
// second holder of an attribution of income, and their checks.
#include <QLabel>
#include <QListWidget>

#include "editions/catalogo/catalogo.h"
#include "entry/engine/campos.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/listas.h"
#include "entry/engine/validacion.h"
#include "entry/register/selectores.h"
#include "entry/sections/mobiliario_patrimonio.h"
#include "platform/base/ansi.h"
#include "tests/entry/sections/seccion_prueba.h"

namespace vex {
namespace {

// Drives sections 3 and 12 on real rows of BDRenta and reads the results back from the widgets.
// ConFila stores a row and opens its section, which becomes the shared form that C, Control and
// Comprobar act on. The check tables go through Casos, which gives each case a new form, types its
// texts and hands over to Comprobar, where a script expects the exact message box. A form has to
// be released with seccion.reset() before its rows are deleted, and a script step has to be
// registered before the action that opens its box.
class Patrimonio : public prueba::BaseSeccion {
 protected:
  // The picker test installs a callback that holds a reference to one of its local variables. It
  // is dropped before the base teardown, so nothing that runs there can call into a variable that
  // has gone.
  void TearDown() override {
    puerto.selector = nullptr;
    BaseSeccion::TearDown();
  }
  // Opens the form of the section on a new row of the taxpayer's (with those columns).
  FormularioMnt& ConFila(int indice, const std::vector<std::pair<QString, QString>>& columnas = {}) {
    // The table name comes from the section index, so the same helper serves both forms.
    jet::Recordset rs = BDRenta.OpenRecordset(QString::fromUtf8(SeccionDe(indice)->tabla), jet::dbOpenTable);
    rs.AddNew();
    rs.SetField("Codigo", kCodigo);
    // Runs before the test's own columns are set, so a value given in columnas has the last word
    // on its field.
    IniCamposRegistro(rs);
    for (const auto& c : columnas) rs.SetField(c.first, c.second);
    // The row must be stored before the section opens, since the form shows what the table holds.
    rs.Update();
    return AbrirSeccion(indice);
  }
  // The caption of field 6, the second holder; it has to be enabled and disabled together with
  // that field.
  QWidget& Rotulo24() { return Control("Lb_24"); }
  // A check: the texts typed into the fields, and the findings of the box (none: it passes) with
  // the field that gets the focus.
  struct Caso {
    // Field index and UTF-8 text, typed in the order given.
    std::vector<std::pair<int, const char*>> textos;
    QStringList hallazgos;
    // Read only when there are findings, so passing cases just put 0.
    int foco;
  };
  // N is deduced from the array, so a table of cases is passed without its length.
  template <size_t N>
  void Casos(int indice, const Caso (&casos)[N]) {
    for (const Caso& c : casos) {
      // A failure is labelled with the first 70 characters of the findings; a case that passes the
      // check has an empty label.
      SCOPED_TRACE(c.hallazgos.join("|").left(70).toStdString());
      FormularioMnt& f = ConFila(indice);
      // The literals hold accented letters in UTF-8, and the list texts must match exactly.
      for (const auto& [campo, texto] : c.textos) FijarTexto(C(campo), QString::fromUtf8(texto));
      Comprobar(f, c.hallazgos, c.foco);
      seccion.reset();
    }
  }
  // Findings expected from a check, in order; none: it passes.
  void Comprobar(FormularioMnt& f, const QStringList& hallazgos, int foco) {
    prueba::Guion g;
    // The whole box is compared: findings A and B give the heading, a blank line, "=> A", "=> B"
    // and a final line break. A missing, extra or reordered finding therefore fails the case.
    if (!hallazgos.isEmpty()) g.Mensaje("Verificar los siguientes datos:\n\n=> " + hallazgos.join("\n=> ") + "\n");
    // Starting from field 0 shows that the check itself moved the focus whenever the expected
    // field is another one. Where several findings are listed, the field expected is that of the
    // first.
    C(0).setFocus();
    EXPECT_EQ(RegValidar(f, 0), hallazgos.isEmpty());
    // An expected box that never appeared would still be pending here.
    EXPECT_FALSE(g.Pendiente());
    if (!hallazgos.isEmpty()) {
      EXPECT_EQ(Enfocado(), &C(foco));
    }
  }
};

// Compares form and catalogue in both directions: the counts agree, and each catalogue index is
// found among the form's fields, which leaves no room for an extra one.
TEST_F(Patrimonio, EveryFieldOfTheCatalogueAndNoOther) {
  // The counts are written out, so adding or removing a field in the catalogue needs a change here
  // too.
  const struct {
    int indice;
    const char* titulo;
    int campos;
  } formularios[] = {{3, "Rendimientos del Capital Mobiliario", 35}, {12, "Otros Datos del Patrimonio", 25}};
  for (const auto& c : formularios) {
    SCOPED_TRACE(c.titulo);
    FormularioMnt& f = ConFila(c.indice);
    EXPECT_EQ(f.objectName(), SeccionDe(c.indice)->formulario);
    // The title carries the number of rows, 1 because each section's table has received a single
    // row.
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.titulo) + " - Registros (1)");
    const QList<CampoCatalogo>& filas = CatalogoActual()->Campos(f.objectName());
    const QList<QLineEdit*> campos = CamposFormulario(f);
    ASSERT_EQ(filas.size(), c.campos);
    ASSERT_EQ(campos.size(), c.campos);
    QSet<int> indices;
    for (QLineEdit* campo : campos) {
      indices << IndiceCampo(*campo);
      EXPECT_TRUE(f.rect().contains(campo->geometry())) << IndiceCampo(*campo);
    }
    for (const CampoCatalogo& fila : filas) {
      // Stops the test before the field is dereferenced in the next check.
      ASSERT_TRUE(indices.contains(fila.indice)) << fila.indice;
      EXPECT_EQ(DataFieldCampo(*f.Cmp(fila.indice)), fila.columna);
    }
  }
}

// Builds the form directly, without a row or AbrirSeccion, to see the state that construction
// alone leaves.
TEST_F(Patrimonio, TheLoadedFormIsNotShowingARecord) {
  Mobiliario f(puerto);
  EXPECT_EQ(TagDe(f, "LbVEX"), "1");
  EXPECT_EQ(static_cast<QLabel&>(*ControlDe(f, "Lb_24")).text(), "2º Titular");
}

// Field 6 is locked and blanked only while field 27 holds a NIF and field 2 a share other than
// zero. The steps walk through each half of that condition, in both orders.
TEST_F(Patrimonio, AShareWithTheEntitysNifLocksTheSecondHolder) {
  ConFila(3);
  FijarTexto(C(6), "Cónyuge");
  FijarTexto(C(27), "A12345674");
  EXPECT_TRUE(C(6).isEnabled()) << "a NIF alone";
  FijarTexto(C(2), "50");
  EXPECT_FALSE(C(6).isEnabled());
  EXPECT_FALSE(Rotulo24().isEnabled());
  // Locking leaves a single space, not an empty text.
  EXPECT_EQ(C(6).text(), " ");
  // Written while the field is locked, to show below that unlocking leaves the text as it finds
  // it.
  FijarTexto(C(6), "Cónyuge");
  // Two spaces count as no NIF, so the text is judged without its blanks.
  FijarTexto(C(27), "  ");
  EXPECT_TRUE(C(6).isEnabled()) << "emptying the NIF";
  EXPECT_TRUE(Rotulo24().isEnabled());
  EXPECT_EQ(C(6).text(), "Cónyuge");
  FijarTexto(C(27), "A12345674");
  EXPECT_EQ(C(6).text(), " ") << "the old holder is not kept";
  FijarTexto(C(2), "");
  EXPECT_TRUE(C(6).isEnabled()) << "emptying the share";
  EXPECT_EQ(C(6).text(), " ");
  // The value decides, not the presence of text: "0,00" is no share, while ",5" below is read as
  // 0,5 and locks.
  FijarTexto(C(2), "0,00");
  EXPECT_TRUE(C(6).isEnabled()) << "a share of 0";
  FijarTexto(C(2), ",5");
  EXPECT_FALSE(C(6).isEnabled()) << "read after a leading 0";
  // As the keyboard gives it.
  FijarTexto(C(2), "");
  // The NIF typed earlier is still there, so the share is the only thing missing for the lock.
  FijarTexto(C(6), "Declarante");
  C(2).setFocus();
  // Real key events pass through the field's own key handling, which setting the text does not.
  QTest::keyClicks(&C(2), "50");
  EXPECT_EQ(C(2).text().trimmed(), "50");
  EXPECT_FALSE(C(6).isEnabled());
  EXPECT_EQ(C(6).text(), " ");
}

// The lock must also hold on opening, before anything is typed. Opening differs from typing in one
// point: a stored holder that is not locked stays as it was.
TEST_F(Patrimonio, AStoredRowOpensWithTheRuleApplied) {
  ConFila(3, {{"PorcentajeParticipacion", "25"}, {"Nif", "A12345674"}, {"Perceptor2", "C-Cónyuge"}});
  EXPECT_FALSE(C(6).isEnabled());
  EXPECT_FALSE(Rotulo24().isEnabled());
  EXPECT_EQ(C(2).text(), "25,00");
  seccion.reset();
  // Removes the first row, which has a share, so that the second opening can only show the row
  // without one. The form is released first, as it was opened on that row.
  BDRenta.Execute("DELETE FROM [Capital Mobiliario]");
  ConFila(3, {{"Nif", "A12345674"}, {"Perceptor2", "C-Cónyuge"}});
  EXPECT_TRUE(C(6).isEnabled()) << "without a share";
  // The row stores "C-Cónyuge" and the field shows only the list text after the code.
  EXPECT_EQ(C(6).text(), "Cónyuge") << "showing a row does not clear it";
}

TEST_F(Patrimonio, CtrlLInTheCountryFieldOpensTheCountryPicker) {
  ConSelectoresDelRegistro();
  // The picker's list is reduced to two countries, written in ANSI with CRLF line ends, before any
  // picker opens.
  prueba::Entorno::Escribir(entorno.Edicion() + "PAISES.TXT", AAnsi("DE ALEMANIA\r\nFR FRANCIA\r\n"));
  for (const int indice : {3, 12}) {
    SCOPED_TRACE(indice);
    ConFila(indice);
    QWidget& boton = Control("ImBrw");
    // The button is looked for while field 34 holds the focus.
    C(34).setFocus();
    ASSERT_TRUE(boton.isVisible());
    // QRect::right() is the last pixel inside the field, so 1 more is the first one outside; 45
    // twips at 15 per pixel are the other 3.
    EXPECT_EQ(boton.x(), C(34).geometry().right() + 1 + 3) << "45 twips after the field";
    EXPECT_LE(boton.geometry().right(), seccion->width()) << "within the form";
    prueba::Guion g;
    // Registered before the key press because the picker is modal: the steps have to run while it
    // is open. The first Return works on the search box and the second on the list.
    g.Formulario("TipoPAIS", [](QDialog& d) {
      auto& s = static_cast<SelectorLista&>(d);
      s.Cmp()->setText("FRANCIA");
      QTest::keyClick(s.Cmp(), Qt::Key_Return);
      QTest::keyClick(s.List1(), Qt::Key_Return);
    });
    QTest::keyClick(&C(34), Qt::Key_L, Qt::ControlModifier);
    EXPECT_FALSE(g.Pendiente());
    // The file's code FR arrives in the field with a Z in front.
    EXPECT_EQ(C(34).text(), "ZFR");
    seccion.reset();
  }
  // Elsewhere Ctrl+L opens nothing (an unexpected picker would fail the script).
  std::vector<QString> abiertos;
  // Replaces the real picker with a recorder, so each request can be counted and its arguments
  // compared.
  puerto.selector = [&](QWidget&, const QString& s, const QString& t, const QString&) {
    abiertos.push_back(s + ":" + t);
  };
  ConFila(3);
  C(0).setFocus();
  FijarTexto(C(0), "BANCO");
  QTest::keyClick(&C(0), Qt::Key_L, Qt::ControlModifier);
  EXPECT_TRUE(abiertos.empty());
  // The key must not close the form either.
  EXPECT_FALSE(seccion->Descargado());
  C(34).setFocus();
  Pulsar("ImBrw");
  EXPECT_EQ(abiertos, std::vector<QString>{"TipoPAIS:M"});
}

// Rules compare fields with fixed list texts. If an item were reworded in the list alone, its rule
// would silently stop matching, and this test is what reveals it.
TEST_F(Patrimonio, EveryListTextARuleNamesIsAnItemOfItsList) {
  // Without a minimum, an empty table of texts would pass the loop unnoticed.
  ASSERT_GE(TextosComparados().size(), 20u);
  for (const TextoComparado& t : TextosComparados()) {
    const QStringList partes = ListaValores(t.lista).split('|');
    QStringList textos;
    // Texts sit at the even positions of the split list: "A|1|B|2" gives A and B.
    for (int i = 0; i < partes.size(); i += 2) textos << partes[i];
    EXPECT_TRUE(textos.contains(QString::fromUtf8(t.texto))) << t.lista << ": " << t.texto;
  }
}

TEST_F(Patrimonio, TheChecksOfTheMovableCapitalForm) {
  const QString kG2 = " - Acciones y participaciones (Patrimonio)";
  const char* kG2Clave = "G2-Acciones y part.,fondos ent. jurídicas (neg.)";
  const char* kCuentas = "E -CC.CC.,de ahorro,a plazo,...";
  // The trailing spaces belong to the message, which is compared in full. It appears when field 22
  // holds 10,00 under a G1 key.
  const QString kSaldos =
      "Si ha informado saldo a 31-12 o saldo medio debe seleccionar la clave de patrimonio 'CC.CC.,de ahorro,a "
      "plazo,...'  ";
  // The opposite mistake: field 23 holds 500,00 under the accounts key. Both findings send the
  // focus to the key, field 4.
  const QString kValores =
      "Si ha informado valor nominal o valor medio la clave de patrimonio seleccionada no puede ser 'CC.CC.,de "
      "ahorro,a plazo,...'  ";
  // Field 25 plays two parts: the ISIN under G2 and the account number under the accounts key. G2
  // asks for titles, NIF and ISIN, G4 for titles and NIF, F1 and F2 for titles alone. A balance of
  // 1.000,00 asks for the account, one of 0,00 does not.
  const Caso casos[] = {
      {{{0, "BANCO"}}, {}, 0},
      {{{0, " "}, {2, "100,01"}, {7, "120"}},
       {"Indicar el nombre de la entidad.", MsgRango99_99("% de participación"), MsgRango99_99("% de patrimonio")},
       0},
      {{{0, "BANCO"}, {2, "50"}, {27, "A12345674"}}, {"En atribución de rentas se ha de informar un titular."}, 5},
      {{{0, "BANCO"}, {3, "Rentas exentas (base ahorro)"}, {5, "Declarante"}, {6, "Cónyuge"}},
       {"En rentas exentas solo se debe informar un perceptor"},
       6},
      {{{0, "BANCO"}, {3, "Rentas exentas (base general)"}},
       {"En rentas exentas se debe informar un perceptor"},
       5},
      {{{0, "BANCO"}, {3, "Rentas exentas (base general)"}, {6, "Cónyuge"}}, {}, 0},
      {{{0, "BANCO"}, {4, kG2Clave}},
       {"Debe informar el número de titulos para el tipo G2" + kG2,
        "Debe informar el NIF/NIE de la entidad emisora para el tipo G2" + kG2,
        "Debe informar el ISIN de la entidad emisora para el tipo G2" + kG2},
       10},
      {{{0, "BANCO"}, {4, kG2Clave}, {10, "10"}, {32, "A12345674"}, {25, "ES0113900J37"}}, {}, 0},
      {{{0, "BANCO"}, {4, "G4-Acciones y part.,fondos ent. jur. (NO neg.)"}, {10, "3"}},
       {"Debe informar el NIF/NIE de la entidad emisora para el tipo G4" + kG2},
       32},
      {{{0, "BANCO"}, {4, "F2-Cert.depósito,pagarés,oblig.,bonos (NO neg.)"}},
       {"Debe informar el número de titulos para el tipo F2 - Cert. depósito.(Patrimonio)"},
       10},
      {{{0, "BANCO"}, {4, "F1-Deuda pública,oblig.,bonos (negociados)"}},
       {"Debe informar el número de titulos para el tipo F1 - Deuda pública (Patrimonio)"},
       10},
      {{{0, "BANCO"}, {3, "Seguros de vida o invalidez"}}, {"En seguros de vida se ha de informar un titular."}, 5},
      {{{0, "BANCO"}, {8, "Usufructuario"}},
       {"Si es un usufructo o nudo propietario debe informar el año de nacimiento. "},
       9},
      {{{0, "BANCO"}, {8, "Nudo propietario"}, {9, "1950"}}, {}, 0},
      {{{0, "BANCO"}, {4, kCuentas}, {21, "1.000,00"}}, {"Debe informar el numero de cuenta corriente."}, 25},
      {{{0, "BANCO"}, {4, kCuentas}, {22, "0,00"}}, {}, 0},
      {{{0, "BANCO"}, {4, kCuentas}, {23, "500,00"}, {25, "ES0113900J37"}}, {kValores}, 4},
      {{{0, "BANCO"}, {4, "G1-Acciones y part.,fondos inver.(negociados)"}, {10, "1"}, {22, "10,00"}}, {kSaldos}, 4},
  };
  Casos(3, casos);
}

// A wrong pair of check digits is a question, not a finding: the check passes whatever the answer,
// and only Yes rewrites the field.
TEST_F(Patrimonio, TheAccountIsTidiedAfterAsking) {
  FormularioMnt& f = ConFila(3);
  FijarTexto(C(0), "BANCO");
  // The ninth and tenth digits are the check digits. For 1234 1234 the weighted sum is 131,
  // remainder 10 by 11, giving 1; for 1234567890 it is 280, remainder 5, giving 6; hence 16. An
  // answer of 0 means no question is expected, as with correct digits or with 19 digits instead of
  // 20.
  const struct {
    const char* tecleada;
    int respuesta;
    const char* queda;
  } casos[] = {{"12341234001234567890", rb::Si, "12341234161234567890"},
               {"12341234001234567890", rb::No, "12341234001234567890"},
               {"12341234161234567890", 0, "12341234161234567890"},
               {"1234123400123456789", 0, "1234123400123456789"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tecleada);
    FijarTexto(C(25), c.tecleada);
    prueba::Guion g;
    if (c.respuesta) g.MensajeQueContiene("de la cuenta bancaria no es correcto", c.respuesta);
    EXPECT_TRUE(RegValidar(f, 0)) << "no finding of its own";
    EXPECT_FALSE(g.Pendiente());
    // Counts the boxes, so a question asked where none is due is noticed.
    EXPECT_EQ(g.Vistas().size(), c.respuesta ? 1u : 0u);
    EXPECT_EQ(C(25).text().trimmed(), c.queda);
  }
}

TEST_F(Patrimonio, TheChecksOfTheWealthDataForm) {
  const char* kAfectos = "Inmuebles afectos actividades";
  // Raised by a reference in field 10 without a situation in field 21, even for a kind such as
  // jewels that is not property.
  const QString kSituacion = "Debe informar la situación de la referencia catastral.";
  const QString kNif = "Para este apartado de patrimonio debe informar el NIF/NIE.";
  const QString kTitulos = "Para este apartado de patrimonio debe informar el número de titulos.";
  // Field 1 decides what else is required. Field 19 counts titles for shares and units for virtual
  // currencies; listed shares also need the ISIN, unlisted ones do not. A property declared
  // without a reference passes with field 10 empty, but one located in Navarra does not.
  const Caso casos[] = {
      {{{0, "PISO"}}, {}, 0},
      {{{0, ""}, {2, "101"}, {15, "100,5"}},
       {"Informar la descripción.", MsgRango99_99("% de participación"), MsgRango99_99("% familiar")},
       0},
      {{{0, "PISO"}, {1, kAfectos}, {21, "Inmueble sin referencia catastral"}}, {}, 0},
      {{{0, "PISO"}, {1, kAfectos}, {21, "Inmueble con ref.catastral en Navarra"}},
       {"Debe informar la referencia catastral."},
       10},
      {{{0, "PISO"}, {1, kAfectos}, {10, "1234567AB1234C0001XY"}, {21, " "}}, {kSituacion}, 21},
      {{{0, "PISO"}, {1, "Joyas,vehículos ...."}, {10, "1234567AB1234C0001XY"}}, {kSituacion}, 21},
      {{{0, "COCHE"}, {1, "Joyas,vehículos ...."}}, {}, 0},
      {{{0, "ACC"}, {1, "Acciones exentas negociadas"}},
       {kTitulos, "Para este apartado de patrimonio debe informar el código ISIN.", kNif},
       19},
      {{{0, "ACC"}, {1, "Acciones exentas no negociadas"}, {19, "5"}}, {kNif}, 32},
      {{{0, "RENTA"}, {1, "Rentas temporales o vitalicias"}}, {"Debe informar el importe la anualidad."}, 12},
      {{{0, "VIDA"}, {1, "Seguros de vida"}}, {"Debe informar el tipo de valor utilizado."}, 16},
      {{{0, "BTC"}, {1, "Monedas virtuales"}},
       {"Para este apartado de patrimonio debe informar el número de unidades."},
       19},
      {{{0, "HIPOTECA"}, {1, "Deudas"}}, {kNif}, 32},
      {{{0, "HIPOTECA"}, {1, "Deudas"}, {32, "A12345674"}}, {}, 0},
  };
  Casos(12, casos);
}

}  // namespace
}  // namespace vex
