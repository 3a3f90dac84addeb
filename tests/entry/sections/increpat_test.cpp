// The capital-gains form: its fields, the subsidy and pending-collection dialogs, the second
// holder and the form's checks.
#include <QLabel>
#include <cmath>

#include "editions/catalogo/catalogo.h"
#include "entry/engine/campos.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/listas.h"
#include "entry/engine/validacion.h"
#include "entry/sections/increpat.h"
#include "platform/ui/controles.h"
#include "shell/colores.h"
#include "tests/entry/sections/seccion_prueba.h"

namespace vex {
namespace {

// The checks join their "=> ..." lines after this heading, so an expected text is the heading plus
// the lines in the order the checks give them.
const QString kVerificar = "Verificar los siguientes datos:\n\n";

// Each test puts one row in the table and then opens the form on it. The field helpers act on the
// open form, so they need ConFila to have run first.
class IncrePatPrueba : public prueba::BaseSeccion {
 protected:
  // The row has to be stored before AbrirSeccion, because the form reads it when it opens. The
  // reference returned belongs to the form held in seccion and is dead after seccion.reset().
  IncrePat& ConFila(const std::vector<std::pair<QString, QString>>& columnas = {}) {
    jet::Recordset rs = BDRenta.OpenRecordset("Ganancias Patrimoniales", jet::dbOpenTable);
    rs.AddNew();
    rs.SetField("Codigo", kCodigo);
    // The defaults go in first, so the columns a test gives win over them.
    IniCamposRegistro(rs);
    for (const auto& c : columnas) rs.SetField(c.first, c.second);
    rs.Update();
    return static_cast<IncrePat&>(AbrirSeccion(8));
  }
  // A key typed into a field, as the keyboard gives it.
  void Teclear(int campo, Qt::Key tecla) {
    C(campo).setFocus();
    QTest::keyClick(&C(campo), tecla);
  }
  // Writes the text straight into a control of the dialog, by its index there, without going
  // through the keyboard.
  static void Escribir(DialogoDetalle& d, int i, const QString& texto) { FijarTexto(*d.Cmp(i), texto); }
};

// The catalogue and the form have to agree one to one: the same count, a control for each index
// and the same column behind it. A field added to one side only breaks the counts.
TEST_F(IncrePatPrueba, EveryFieldOfTheCatalogue) {
  IncrePat& f = ConFila();
  EXPECT_EQ(f.objectName(), "IncrePat");
  const QList<CampoCatalogo>& filas = CatalogoActual()->Campos("IncrePat");
  ASSERT_EQ(filas.size(), 69);
  ASSERT_EQ(CamposFormulario(f).size(), 69);
  for (const CampoCatalogo& fila : filas) {
    ASSERT_NE(f.Cmp(fila.indice), nullptr) << fila.indice;
    EXPECT_EQ(DataFieldCampo(*f.Cmp(fila.indice)), fila.columna);
    // These two ranges have no place on the form itself: they hold the values of the two dialogs.
    // Dialog control 1 of the pending collections lands in field 52, and the subsidy's year, total
    // and pending amount land in 63, 64 and 65.
    const bool deDialogo = (fila.indice >= 51 && fila.indice <= 59) || (fila.indice >= 63 && fila.indice <= 65);
    EXPECT_EQ(f.Cmp(fila.indice)->isVisibleTo(&f), !deDialogo) << fila.indice;
  }
  EXPECT_EQ(static_cast<QLabel&>(Control("LbCampo_10")).text(), "Valor reinversión");
  EXPECT_EQ(static_cast<QLabel&>(Control("LbCampo_15")).text(), "Comprometido reinvertir");
  EXPECT_EQ(static_cast<QLabel&>(Control("Lb_42")).text(), "Subvenciones / Ayudas / Otras ganancias");
  EXPECT_EQ(static_cast<QLabel&>(Control("ImCalculo")).text(), "Informe");
  EXPECT_EQ(TagDe(f, "LbVEX"), "1") << "showing done";
}

// The checks recognise a list entry by its code, so a code that no longer begins any entry would
// silently switch its check off. This test ties the two together.
TEST_F(IncrePatPrueba, TheListCodesTheChecksCompareExist) {
  for (const CodigoComparado& c : CodigosComparadosIncrePat()) {
    SCOPED_TRACE(std::string(c.lista) + " " + c.codigo);
    const QStringList partes = ListaValores(c.lista).split('|');
    bool hay = false;
    // The list is one text cut at '|', and the entries to compare are the odd pieces, hence the
    // start at 1 and the step of 2. It is enough that one of them starts with the code.
    for (int i = 1; i < partes.size(); i += 2) hay = hay || partes[i].startsWith(QString::fromUtf8(c.codigo));
    EXPECT_TRUE(hay);
  }
}

// A row holds one subsidy at most. With 1000 stored in the one shown in field 11, a key in field
// 45 is refused with a message, while a key in field 11 itself opens the dialog to edit it.
TEST_F(IncrePatPrueba, OneSubsidyPerRow) {
  ConFila({{"Subvenciones", "1000"}});
  {
    prueba::Guion g;
    // What is expected is queued before the key goes in, because the message or dialog is answered
    // while the key is still being handled. Pendiente() then tells whether anything queued never
    // came up.
    g.Mensaje("Ya existe una subvención o ayuda. Para informar otra 'Subvención/Ayuda'\nse ha de hacer en un nuevo "
              "registro.");
    Teclear(45, Qt::Key_5);
    EXPECT_FALSE(g.Pendiente());
    EXPECT_EQ(C(45).text().trimmed(), "0,00") << "the key is dropped";
  }
  {
    prueba::Guion g;
    g.Formulario("MasDatosGP_Subvenciones", [](QDialog& d) {
      auto& m = static_cast<DialogoDetalle&>(d);
      EXPECT_EQ(d.property("Tag").toString(), "11");
      EXPECT_EQ(d.findChild<QLabel*>("LbTipo")->text(), "Subvenciones por adquisición de vivienda");
      EXPECT_EQ(NumeroTecleado(m.Cmp(2)->text()), Currency(1000)) << "the field's amount is the one applied";
      EXPECT_EQ(m.Cmp(0)->text(), "2022") << "no year: the fiscal year";
      // Button 0 cancels the dialog and button 1 accepts it, here and in the tests below.
      m.CmOp_Click(0);
    });
    Teclear(11, Qt::Key_5);
    EXPECT_FALSE(g.Pendiente());
  }
  EXPECT_EQ(NumeroTecleado(C(11).text()), Currency(1000)) << "cancelled: nothing written, the key dropped";
}

// With no subsidy stored there is nothing to refuse, so a key in whichever of the kSubvenciones
// fields leads to the same dialog.
TEST_F(IncrePatPrueba, ANewRowOpensTheDialogFromAnySubsidy) {
  for (int campo : IncrePat::kSubvenciones) {
    SCOPED_TRACE(campo);
    ConFila();
    prueba::Guion g;
    g.Formulario("MasDatosGP_Subvenciones", [](QDialog& d) { static_cast<DialogoDetalle&>(d).CmOp_Click(0); });
    Teclear(campo, Qt::Key_1);
    EXPECT_FALSE(g.Pendiente());
    // The form is closed before the next pass adds its row and opens another.
    seccion.reset();
  }
}

// The pending amount is worked out only for the fiscal year. In 2022, a total of 1000 with 300
// applied leaves 700. Once the year is 2021, applying 200 leaves the 700 alone instead of making
// it 800.
TEST_F(IncrePatPrueba, TheSubsidyDialogWorksOutThePendingAmount) {
  IncrePat& f = ConFila({{"Subvenciones", "500"}});
  prueba::Guion g;
  g.Formulario("MasDatosGP_Subvenciones", [](QDialog& d) {
    auto& m = static_cast<DialogoDetalle&>(d);
    EXPECT_EQ(m.Cmp(1)->text(), "500,00") << "a total of 0 takes the applied amount";
    EXPECT_EQ(m.Cmp(3)->text(), "0,00");
    Escribir(m, 1, "1000");
    Escribir(m, 2, "300");
    EXPECT_EQ(m.Cmp(3)->text(), "700,00");
    Escribir(m, 0, "2021");
    Escribir(m, 2, "200");
    EXPECT_EQ(m.Cmp(3)->text(), "700,00") << "an earlier year's rest is as typed";
    // Accepting passes the checks because 200 applied plus 700 pending is 900, within the total of
    // 1000.
    m.CmOp_Click(1);
  });
  // The mark is cleared here so that finding it set at the end can only come from the accepted
  // dialog.
  MarcarModificado(f, false);
  Teclear(11, Qt::Key_1);
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(C(63).text().trimmed(), "2021");
  EXPECT_EQ(NumeroTecleado(C(64).text()), Currency(1000));
  EXPECT_EQ(NumeroTecleado(C(11).text()), Currency(200));
  EXPECT_EQ(NumeroTecleado(C(65).text()), Currency(700));
  EXPECT_TRUE(RegistroModificado(f));
}

// An amount applied may not exceed the total, nor may applied plus pending, and the year has to
// lie between 2019 and 2022. The limit itself is accepted: 200 + 800 against 1000 passes, 200 +
// 900 does not. With no year and all amounts at zero the dialog is accepted too, and the year is
// stored as 0.
TEST_F(IncrePatPrueba, TheSubsidyDialogChecks) {
  const QString aplicar = "=> El importe Aplicar no puede de ser mayor que el Total.\n";
  const QString suma = "=> La suma del importe Aplicar y el Pendiente no puede de ser mayor que el Total.\n";
  // One case has the four texts typed, the message expected, the dialog control that gets the
  // focus when refused, and the year left in field 63 when accepted. A null anoEscrito means that
  // the form must stay unmodified. With 1200 applied of 1000, both amount rules fail and both
  // lines are expected.
  const struct {
    const char *ano, *total, *aplicado, *pendiente;
    QString mensaje;  // empty: accepted
    int foco;
    const char* anoEscrito;
  } casos[] = {
      {"2022", "1000", "1200", "0", aplicar + suma, 2, nullptr},
      {"2018", "1000", "200", "800", "=> El año de la ayuda tiene que ser 2022, 2021, 2020 ó 2019\n", 0, nullptr},
      {"2023", "1000", "200", "800", "=> El año de la ayuda tiene que ser 2022, 2021, 2020 ó 2019\n", 0, nullptr},
      {"2019", "1000", "200", "900", suma, 1, nullptr},
      {"2019", "1000", "200", "800", {}, 0, "2019"},
      {"", "0", "0", "0", {}, 0, "0"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.mensaje.toStdString() + c.ano);
    // The stored subsidy has to be the one behind field 48, where the key is typed below. With
    // another one filled, the key would bring the one-subsidy message and no dialog.
    IncrePat& f = ConFila({{"AyudasPublicas", "1"}});
    prueba::Guion g;
    g.Formulario("MasDatosGP_Subvenciones", [&c, &g](QDialog& d) {
      auto& m = static_cast<DialogoDetalle&>(d);
      Escribir(m, 0, c.ano);
      Escribir(m, 2, c.aplicado);
      Escribir(m, 1, c.total);
      // The pending amount is written last because, for 2022, writing the total or the applied
      // amount works it out again and would replace the case's own figure.
      Escribir(m, 3, c.pendiente);
      // This message is raised by the accept button, while the dialog is open, so it is queued
      // from inside the dialog's own step.
      if (!c.mensaje.isEmpty()) g.Mensaje(kVerificar + c.mensaje);
      m.CmOp_Click(1);
      // A refused dialog stays open with the focus on the first wrong control. It then has to be
      // cancelled, or the key that opened it would never return.
      EXPECT_EQ(m.isVisible(), !c.mensaje.isEmpty());
      if (!c.mensaje.isEmpty()) {
        EXPECT_EQ(m.focusWidget(), m.Cmp(c.foco));
        m.CmOp_Click(0);
      }
    });
    MarcarModificado(f, false);
    Teclear(48, Qt::Key_1);
    EXPECT_FALSE(g.Pendiente());
    EXPECT_EQ(RegistroModificado(f), c.anoEscrito != nullptr);
    if (c.anoEscrito) {
      EXPECT_EQ(C(63).text().trimmed(), c.anoEscrito);
    }
    seccion.reset();
  }
}

// Controls 0 to 3 are years and 4 to 7 their amounts, so amount i + 4 goes with year i. A year has
// to be later than 2022, and an amount needs its year, where a blank and a 0 both count as
// missing. A year without an amount, such as 2030 alone, is accepted.
TEST_F(IncrePatPrueba, ThePendingCollectionDialog) {
  const struct {
    std::vector<std::pair<int, const char*>> textos;
    QString mensaje;
    // With several faults the lines follow the order of the controls and the focus goes to the
    // first. Year 2 at 2021 and amount 4 without a year give two lines and focus on control 1.
    int foco;
  } casos[] = {
      {{{0, "2022"}, {4, "100"}}, "=> El año 1 informado ha de ser mayor que 2022\n", 0},
      {{{0, "2023"}, {2, ""}, {6, "50"}}, "=> Se ha de informar el año del importe a cobrar 3\n", 2},
      {{{1, "2021"}, {3, "0"}, {7, "5"}},
       "=> El año 2 informado ha de ser mayor que 2022\n=> Se ha de informar el año del importe a cobrar 4\n", 1},
      {{{3, "2030"}}, {}, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.mensaje.toStdString());
    IncrePat& f = ConFila();
    prueba::Guion g;
    g.Formulario("MasDatosGP_Pendientes", [&c, &g](QDialog& d) {
      auto& m = static_cast<DialogoDetalle&>(d);
      for (const auto& t : c.textos) Escribir(m, t.first, t.second);
      if (!c.mensaje.isEmpty()) g.Mensaje(kVerificar + c.mensaje);
      m.CmOp_Click(1);
      EXPECT_EQ(m.isVisible(), !c.mensaje.isEmpty());
      if (!c.mensaje.isEmpty()) {
        EXPECT_EQ(m.focusWidget(), m.Cmp(c.foco));
        m.CmOp_Click(0);
      }
    });
    MarcarModificado(f, false);
    Pulsar("ImSel_1");
    EXPECT_FALSE(g.Pendiente());
    // Only an accepted dialog marks the row as modified; a refused and then cancelled one leaves
    // it as it was.
    EXPECT_EQ(RegistroModificado(f), c.mensaje.isEmpty());
    seccion.reset();
  }
}

// Field 20 is not typed: it shows the sum of the amounts to collect, and a digit in it opens their
// dialog. The row starts with 7 in the second amount only, so the sum is 7,00.
TEST_F(IncrePatPrueba, AcceptedAmountsToCollectMakeFieldTwenty) {
  IncrePat& f = ConFila({{"ImporteCobrar2", "7"}});
  EXPECT_EQ(C(20).text(), "7,00") << "the sum on display";
  MarcarModificado(f, false);
  {
    prueba::Guion g;
    // Enter must not count as an edit. Nothing is queued in this script, and no message or dialog
    // may be seen.
    Teclear(20, Qt::Key_Return);
    QCoreApplication::processEvents();  // the move is posted, as a typed Tab
    EXPECT_TRUE(g.Vistas().empty()) << "Enter only moves on";
    EXPECT_NE(QApplication::focusWidget(), &C(20));
  }
  prueba::Guion g;
  g.Formulario("MasDatosGP_Pendientes", [](QDialog& d) {
    auto& m = static_cast<DialogoDetalle&>(d);
    EXPECT_EQ(m.Cmp(5)->text(), "7,00") << "copied in";
    // Index 8 is an amount with no year of its own among 0 to 3, and it still counts in the sum:
    // 100 + 200 + 0 + 0 + 50 = 350.
    for (auto [i, t] : {std::pair{0, "2023"}, {1, "2024"}, {4, "100"}, {5, "200"}, {6, "0"}, {7, "0"}, {8, "50"}})
      Escribir(m, i, t);
    m.CmOp_Click(1);
  });
  Teclear(20, Qt::Key_3);
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(C(20).text(), "350,00");
  // Control 1 of the dialog is written back to field 51 + 1.
  EXPECT_EQ(C(52).text().trimmed(), "2024");
  EXPECT_TRUE(RegistroModificado(f));
}

// The second holder, field 3, is locked while the attribution in field 28 is "Sí" and field 4 has
// a share. Changing either one unlocks it, and its label follows.
TEST_F(IncrePatPrueba, TheSecondHolderOfAnAttribution) {
  ConFila({{"Perceptor2", "Cónyuge"}, {"AtribucionRentas", "Sí"}, {"PorcentajeParticipacion", "50"}});
  EXPECT_FALSE(C(3).isEnabled()) << "on display";
  // The stored holder is blanked on display as soon as the form opens, and the blank is one space,
  // not an empty text.
  EXPECT_EQ(C(3).text(), " ");
  FijarTexto(C(28), "No");
  EXPECT_TRUE(C(3).isEnabled());
  EXPECT_TRUE(Control("LbCampo_3").isEnabled());
  EXPECT_EQ(C(3).text(), " ") << "the old holder is not restored";
  FijarTexto(C(28), "Sí");
  EXPECT_FALSE(C(3).isEnabled());
  EXPECT_FALSE(Control("LbCampo_3").isEnabled());
  // Field 28 is still "Sí" at this point, so the missing share alone must unlock the field.
  FijarTexto(C(4), "");
  EXPECT_TRUE(C(3).isEnabled()) << "no share, no attribution";
}

// Each case fills a fresh form and runs RegValidar, which must return true without a message or
// false with exactly the lines listed. Several faults are told in a single message.
TEST_F(IncrePatPrueba, Checks) {
  // The limit is field 14 less the loan in field 27. For 150.000 and 40.000 it is 110.000, so
  // 120.000 in field 10 is refused while exactly 110.000 in field 15 passes.
  const QString reinversion =
      "La suma del importe reinvertido a efectos de la exención por reinversión en vivienda habitual no puede exceder "
      "de la diferencia entre el valor de transmisión y el préstamo pendiente de amortizar.";
  // Asked only when field 32 is "Sí", field 33 is empty and the purchase date is early enough:
  // 01-06-1994 is refused, 01-06-1995 passes, and so does a row with no purchase date.
  const QString dt9 = "=> Si quiere aplicar la reducción DT9 debe informar el valor de las acciones en el IP de 2005.\n";
  // Both kinds of property need field 31, but only "Bienes inmuebles" also gets the line about the
  // dates in these cases.
  const QString inmueble = "=> En bienes inmuebles debe informar la situación de la referencia catastral.\n";
  // One missing date is enough for this line, whichever it is, and the focus goes to field 9 in
  // both cases where it stands alone.
  const QString fechas = "=> Las fechas de adquisición y transmisisón deben estar informadas.\n";
  // Repeated for each field at fault: -1 in field 36 and -2 in field 44 give the line twice. Field
  // 34 has a wording of its own that points to another field.
  const QString negativo = "=> No se permiten importes negativos en este campo. \n";
  const struct {
    std::vector<std::pair<int, const char*>> textos;
    QString mensaje;  // empty: passes
    // The field that gets the focus is the one of the first line told, so moving a check changes
    // both the message and this number.
    int foco;
  } casos[] = {
      {{}, {}, 0},
      {{{0, ""}, {4, "150"}}, "=> Indicar el nombre de la entidad.\n=> El campo % Participación ha de tener un valor entre 0 y 99,99\n", 0},
      {{{1, "Bienes inmuebles"}, {31, "Inmueble con ref.catastral en España excepto P.Vasco o Navarra"},
        {8, "01-01-2010"}},
       "=> Informar la referencia catastral.\n", 30},
      {{{1, "Bienes inmuebles"}, {31, "Inmueble con ref.catastral en País Vasco"}, {30, "123"}, {8, "01-01-2010"}},
       fechas, 9},
      {{{30, "123"}, {12, "5"}, {1, "Acciones con cotización Ley 24/98"}},
       "=> Debe informar la situación de la referencia catastral.\n", 31},
      {{{1, "Bienes inmuebles"}}, inmueble + fechas, 31},
      {{{1, "Bien inmueble afecto actividad"}}, inmueble, 31},
      {{{1, "Monedas virtuales"}, {9, "01-02-2022"}}, fechas, 9},
      {{{1, "Acciones con cotización Ley 24/98"}, {8, "01-06-1994"}, {32, "Sí"}}, dt9, 33},
      {{{1, "Acciones con cotización Ley 24/98"}, {8, "01-06-1995"}, {32, "Sí"}}, {}, 0},
      {{{1, "Acciones con cotización Ley 24/98"}, {32, "Sí"}}, {}, 0},
      {{{1, "Acciones con cotización Ley 24/98"}, {8, "01-06-1994"}, {32, "Sí"}, {33, "10"}}, {}, 0},
      {{{1, "Acciones con cotización Ley 24/98"}, {12, "10"}},
       "=> En acciones cotizadas no se han de informar retenciones.\n", 12},
      {{{34, "-10"}},
       "=> No se permiten importes negativos en este campo. Se deben informar en el campo  'Otras pérdidas'  \n", 34},
      {{{34, "10"}}, {}, 0},
      {{{36, "-1"}, {44, "-2"}}, negativo + negativo, 36},
      {{{45, "1"}, {61, "1"}, {48, "1"}}, "=> Sólo puede estar informado un importe de Subvenciones/Ayuda.\n", 45},
      {{{48, "1"}}, {}, 0},
      {{{62, "Lucrativa"}, {15, "5"}, {10, "5"}, {14, "100"}},
       "=> Si la transmisión es Lucrativa no se permite importe en el valor comprometido a reinvertir. \n"
       "=> Si la transmisión es Lucrativa no se permite importe en el valor de reinversión. \n",
       15},
      {{{62, "Onerosa"}, {15, "5"}, {10, "5"}, {14, "100"}}, {}, 0},
      {{{10, "120.000,00"}, {14, "150.000,00"}, {27, "40.000,00"}, {36, "-1"}}, negativo + reinversion, 36},
      {{{15, "110.000,00"}, {14, "150.000,00"}, {27, "40.000,00"}}, {}, 0},
      {{{8, "31-02-2020"}}, "=> El campo 'Fecha adquisición' es una fecha incorrecta.\n", 8},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.mensaje.left(70).toStdString());
    IncrePat& f = ConFila();
    // A name is always given first because an empty one is a fault by itself; a case that wants
    // that fault overwrites it with "".
    FijarTexto(C(0), "ACCIONES X");
    for (const auto& t : c.textos) FijarTexto(C(t.first), QString::fromUtf8(t.second));
    prueba::Guion g;
    if (!c.mensaje.isEmpty()) g.Mensaje(kVerificar + c.mensaje);
    // No refused case expects the focus in field 2, so finding it in c.foco proves that the check
    // moved it.
    C(2).setFocus();
    EXPECT_EQ(RegValidar(f, 0), c.mensaje.isEmpty());
    EXPECT_FALSE(g.Pendiente());
    if (!c.mensaje.isEmpty()) {
      EXPECT_EQ(QApplication::focusWidget(), &C(c.foco));
    }
    seccion.reset();
  }
}

// All the filled subsidies are at fault together, yet only field 6, the first, changes its
// background.
TEST_F(IncrePatPrueba, SeveralSubsidiesColourOnlyTheFirst) {
  ConFila();
  FijarTexto(C(0), "AYUDAS");
  FijarTexto(C(6), "100");
  FijarTexto(C(48), "200");
  // The colour is read before the check runs, since it is compared with the colours found
  // afterwards.
  const QColor antes = ColorFondoDe(C(48));
  prueba::Guion g;
  g.Mensaje(kVerificar + "=> Sólo puede estar informado un importe de Subvenciones/Ayuda.\n");
  EXPECT_FALSE(RegValidar(*seccion, 0));
  EXPECT_FALSE(g.Pendiente());
  EXPECT_NE(ColorFondoDe(C(6)), antes);
  EXPECT_EQ(ColorFondoDe(C(48)), antes);
}

// A property without its situation, refused by a click on "Grabar" or by Esc and "Sí": the
// focus goes to "Situación", coloured until it is left.
TEST_F(IncrePatPrueba, ARefusedPropertyTakesTheFocusToItsSituation) {
  for (const bool esc : {false, true}) {
    SCOPED_TRACE(esc ? "Esc" : "Grabar");
    ConFila({{"Descripcion", "PISO"},
             {"Clase", "2-Bienes inmuebles"},
             {"FechaAdquisicion", "01-01-2010"},
             {"FechaTransmision", "01-01-2022"}});
    ASSERT_EQ(C(1).text().trimmed(), "Bienes inmuebles");
    // The amount is entered with mouse and keys, not FijarTexto, so that the row is edited just as
    // a user would and Esc comes to its question about saving.
    QTest::mouseClick(&C(14), Qt::LeftButton);
    QTest::keyClicks(&C(14), "1000");
    QTest::keyClick(&C(14), Qt::Key_Tab);
    prueba::Guion g;
    if (esc) g.Mensaje("¿ Grabar antes de Salir ?", rb::Si);
    g.Mensaje(kVerificar + "=> En bienes inmuebles debe informar la situación de la referencia catastral.\n");
    if (esc) QTest::keyClick(Enfocado(), Qt::Key_Escape);
    else Pulsar("LbOp_2");
    // Focus moves can be posted, so the event loop is run several times before looking at where
    // the focus ended.
    for (int k = 0; k < 8; ++k) QCoreApplication::processEvents();
    EXPECT_FALSE(g.Pendiente());
    // The refusal also stops the exit: after Esc and "Sí" the form is still loaded.
    EXPECT_FALSE(seccion->Descargado());
    EXPECT_EQ(Enfocado(), &C(31));
    EXPECT_EQ(ColorFondoDe(C(31)), ColorTema2);
    QTest::mouseClick(&C(0), Qt::LeftButton);
    EXPECT_EQ(ColorFondoDe(C(31)), ColorTema5) << "left, it takes the field colour back";
    seccion.reset();
  }
}

TEST_F(IncrePatPrueba, WithoutTheHelpDocumentItsButtonDoesNothing) {
  ConFila();
  // The script is empty and nothing may be seen: the click must not even raise a message.
  prueba::Guion g;
  Pulsar("ImSel_0");
  EXPECT_TRUE(g.Vistas().empty());
  EXPECT_EQ(Control("ImSel_0").toolTip(), " Información valores patrimoniales 2005 ... ");
}

// One button serves all the subsidy fields. It moves beside the one with the focus, keeps that
// field's number in its Tag, and hides when another field, such as 14, takes the focus.
TEST_F(IncrePatPrueba, TheSubsidyButtonStandsBesideTheFocusedSubsidy) {
  ConFila();
  QWidget& boton = Control("ImBrw");
  for (int campo : IncrePat::kSubvenciones) {
    SCOPED_TRACE(campo);
    C(campo).setFocus();
    // The handler is called directly because a window that is not active may get no focus event
    // from setFocus.
    seccion->Cmp_GotFocus(campo);
    EXPECT_TRUE(boton.isVisibleTo(seccion.get()));
    EXPECT_EQ(boton.property("Tag").toString(), QString::number(campo));
    EXPECT_GT(boton.x(), C(campo).geometry().right());
    EXPECT_LT(std::abs(boton.y() - C(campo).y()), C(campo).height());
  }
  C(14).setFocus();
  seccion->Cmp_GotFocus(14);
  EXPECT_FALSE(boton.isVisibleTo(seccion.get()));
}

// The minus sign is not filtered out of the three "other gains/losses": the check tells why.
TEST_F(IncrePatPrueba, AMinusTypedIntoOtherGainsReachesItsCheck) {
  ConFila();
  FijarTexto(C(0), "OTRAS");
  C(34).setFocus();
  // Selecting all makes the typed text replace the amount on display, so the minus comes first.
  C(34).selectAll();
  QTest::keyClicks(&C(34), "-25");
  EXPECT_EQ(C(34).text().trimmed().left(1), "-");
  prueba::Guion g;
  g.MensajeQueContiene("=> No se permiten importes negativos en este campo. Se deben informar en el campo");
  EXPECT_FALSE(RegValidar(*seccion, 0));
  EXPECT_FALSE(g.Pendiente());
}

TEST_F(IncrePatPrueba, TheReportLabelRunsTheFormsReport) {
  int veces = 0;
  // Replaces the maker of section 8, so it has to run before ConFila opens the form. The report is
  // handed to the form when it is made, and a later change would not reach an open one.
  const auto conInforme = [this](IncrePat::Informe informe) {
    puerto.secciones[8] = [informe](PuertoMnt& p) { return std::make_unique<IncrePat>(p, informe); };
  };
  conInforme([&veces, this](IncrePat& g) {
    // The report receives the very form whose label was clicked, not a copy or another instance.
    EXPECT_EQ(&g, seccion.get());
    ++veces;
  });
  ConFila();
  Pulsar("ImCalculo");
  // A form made without a report does nothing.
  conInforme(nullptr);
  ConFila();
  Pulsar("ImCalculo");
  // Still one after the second click: the form with a null report never called the counter.
  EXPECT_EQ(veces, 1);
}

}  // namespace
}  // namespace vex
