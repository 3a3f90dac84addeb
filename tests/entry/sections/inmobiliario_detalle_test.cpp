// The detail dialogs of the property form: the expenses by supplier, the tenants, the
// depreciation of the property and its accessory items, and the year's improvements.
#include "entry/sections/inmobiliario_detalle.h"

#include <QComboBox>
#include <QApplication>
#include <QLabel>
#include <QListWidget>

#include "entry/engine/busqueda.h"
#include "entry/engine/campos.h"
#include "entry/engine/edicion_campo.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/registro_mnt.h"
#include "entry/engine/secciones.h"
#include "entry/sections/inmobiliario.h"
#include "platform/base/texto_es.h"
#include "shell/globales.h"
#include "tests/entry/sections/seccion_prueba.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

// Heading of the message a refused Aceptar shows. The helper Aceptar joins it to the output of
// Lineas and expects the whole text, so the wording of each finding, their order and their line
// breaks are all under test.
const QString kVerificarDatos = "Verificar los siguientes datos:\n\n";
// Kept as UTF-8 bytes like the texts in Textos, because Poner and Escribir turn each of them into
// a QString with fromUtf8.
const char kLocalArrendado[] = "Local / Vivienda arrendada sin reducción";

using Textos = std::vector<std::pair<int, const char*>>;

// Each finding becomes one line: {"A", "B"} gives "=> A\n=> B\n", with a newline after the last
// one too. An empty list gives an empty string.
QString Lineas(const QStringList& hallazgos) {
  QString s;
  for (const QString& h : hallazgos) s += "=> " + h + "\n";
  return s;
}

class DetalleInmuebles : public prueba::BaseSeccion {
 protected:
  // An edition's additions as a test sets them: the accessory selector while selector is set.
  struct Adiciones : PuertoInmobiliario {
    // Empty by default, and an empty function also makes SelectorAccesoriosDisponible answer
    // false, so a test switches the selector on just by assigning this.
    std::function<void(QWidget&, QComboBox&)> selector;
    bool SelectorAccesoriosDisponible() const override { return bool(selector); }
    void SelectorAccesorios(QWidget& dialogo, QComboBox& cbIn) override {
      if (selector) selector(dialogo, cbIn);
    }
  };
  void SetUp() override {
    BaseSeccion::SetUp();
    // The form reaches the additions through this global pointer, so it is set before a test opens
    // any section.
    adicionesInmobiliario = &adiciones;
  }
  void TearDown() override {
    // The F4 test installs a calculator that captures a local list by reference. Dropping it here
    // keeps that reference from being called once the test body has ended.
    puerto.calculadora = nullptr;
    BaseSeccion::TearDown();
  }
  Adiciones adiciones;
  // Leaves the table with a single row for kCodigo and opens the form on it. A loop can call it
  // once per case, as the section still open from the previous case is dropped first. The returned
  // reference belongs to seccion and is no longer valid after the next call.
  Inmobiliario& ConFila(const std::vector<std::pair<QString, QString>>& columnas = {}) {
    seccion.reset();
    BDRenta.Execute("DELETE FROM [Capital Inmobiliario]");
    jet::Recordset rs = BDRenta.OpenRecordset("Capital Inmobiliario", jet::dbOpenTable);
    rs.AddNew();
    rs.SetField("Codigo", kCodigo);
    IniCamposRegistro(rs);
    // Written after IniCamposRegistro, so that the values a test gives win over whatever that call
    // put in the same columns.
    for (const auto& c : columnas) rs.SetField(c.first, c.second);
    rs.Update();
    auto& f = static_cast<Inmobiliario&>(AbrirSeccion(2));
    // Starts from an unmodified form, so that a later RegistroModificado tells of what the test
    // did and not of the opening.
    MarcarModificado(f, false);
    return f;
  }
  Inmobiliario& Formulario() { return static_cast<Inmobiliario&>(*seccion); }
  // Sets the fields in the order listed. Tests that look at the modified flag call
  // MarcarModificado(f, false) afterwards, so that only the dialog can raise it.
  void Poner(const Textos& textos) {
    for (const auto& [campo, texto] : textos) FijarTexto(C(campo), QString::fromUtf8(texto));
  }
  QString T(int i) { return C(i).text(); }
  // The field's amount, however it is written; -1 for a text that is none.
  Currency I(int i) { return NumeroTecleado(C(i).text()).value_or(Currency(-1)); }
  // The texts of the form's fields, to compare before and after a dialog.
  QStringList Campos() {
    QStringList t;
    // A number with no field adds an empty string instead of being skipped, so the index in the
    // list is the field number. EachOtherExpenseKindEditsItsOwnFields relies on this when it
    // replaces single entries by number.
    for (int i = 0; i <= 200; ++i) t << (seccion->Cmp(i) ? seccion->Cmp(i)->text() : QString());
    return t;
  }

  // Opens the dialog of the form's picture and runs the action on it, shown.
  void EnDialogo(int imagen, const QString& nombre, const std::function<void(DialogoDetalle&, prueba::Guion&)>& accion) {
    // The action is registered before the picture is pressed because it has to run while the
    // dialog is open. Every action must therefore end by closing the dialog, with Aceptar or with
    // CmOp_Click.
    prueba::Guion g;
    g.Formulario(nombre, [&](QDialog& d) {
      // Makes the dialog the active window, since keyboard focus, which many checks read or depend
      // on, belongs to the active window.
      QApplication::setActiveWindow(&d);
      accion(static_cast<DialogoDetalle&>(d), g);
    });
    Pulsar("ImSel_" + QString::number(imagen));
    // Fails if the dialog never opened. Without it, the expectations inside the action would be
    // skipped unnoticed.
    EXPECT_FALSE(g.Pendiente());
  }
  static void Escribir(DialogoDetalle& d, const Textos& textos) {
    for (const auto& [campo, texto] : textos) {
      // A fatal assertion leaves only this helper, not the test that called it, so the fields
      // after a missing one stay unwritten while the test goes on.
      ASSERT_NE(d.Cmp(campo), nullptr) << campo;
      FijarTexto(*d.Cmp(campo), QString::fromUtf8(texto));
    }
  }
  // Enter in a field of the dialog, as the keyboard gives it.
  static void Intro(DialogoDetalle& d, int campo, const char* texto = nullptr) {
    // A null texto presses Enter on what the field already holds, while "" empties it first. The
    // events are processed at the end so that work queued by the key, such as a change of focus,
    // is done before the caller looks.
    QLineEdit* c = d.Cmp(campo);
    ASSERT_NE(c, nullptr) << campo;
    if (texto) FijarTexto(*c, QString::fromUtf8(texto));
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Return);
    QCoreApplication::processEvents();
  }
  // Aceptar with the findings expected (none: accepted), and the field then focused.
  static void Aceptar(DialogoDetalle& d, prueba::Guion& g, const QStringList& hallazgos = {}, int foco = -1) {
    // The message is announced before the click because it appears during it. With findings the
    // dialog must stay open with the focus on field foco, and it is then cancelled so that the
    // action can end. Without findings it must have closed, and foco is not used.
    if (!hallazgos.isEmpty()) g.Mensaje(kVerificarDatos + Lineas(hallazgos));
    d.CmOp_Click(1);
    EXPECT_EQ(d.isVisible(), !hallazgos.isEmpty());
    if (!hallazgos.isEmpty()) {
      EXPECT_EQ(d.focusWidget(), d.Cmp(foco));
      d.CmOp_Click(0);
    }
  }
};

// In the repairs dialog fields 0 to 4 are the NIFs of five suppliers, 5 to 9 their amounts and 10
// an amount that needs no NIF. The second case fills NIF 4 without amount 9 and amount 8 without
// NIF 3, while supplier 2 + 7 is complete. The fourth supplier is reported before the fifth
// although it was typed later, and the focus goes to field 3, that of the first finding.
TEST_F(DetalleInmuebles, TheExpenseChecksGoInSupplierOrder) {
  const struct {
    int imagen;
    const char* nombre;
    Textos textos;
    QStringList hallazgos;
    int foco;
  } casos[] = {
      {1,
       "MasDatosInm_Reparacion",
       {{0, "12345678Z"}, {6, "100"}},
       {"Se ha de informar el primer Importe del gasto.", "Se ha de informar el segundo NIF del gasto."},
       5},
      {1,
       "MasDatosInm_Reparacion",
       {{4, "12345678Z"}, {8, "7"}, {2, "B12345674"}, {7, "1"}},
       {"Se ha de informar el cuarto NIF del gasto.", "Se ha de informar el quinto Importe del gasto."},
       3},
      {1, "MasDatosInm_Reparacion", {{10, "50"}}, {}, -1},
      {1, "MasDatosInm_Reparacion", {{2, "B12345674"}, {7, "abc"}}, {"Se ha de informar el tercer Importe del gasto."}, 7},
      {5, "MasDatosInm_Otros", {{1, "12345678Z"}, {2, "3"}}, {"Se ha de informar el primer NIF del gasto.",
                                                             "Se ha de informar el segundo Importe del gasto."}, 0},
      {2, "MasDatosInm_Otros", {{4, "9"}}, {}, -1},
  };
  // The two-supplier dialog follows the same pattern with NIFs in 0 and 1, amounts in 2 and 3 and
  // the free amount in 4. The text "abc" in an amount counts as no amount.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.hallazgos.join(" ").toStdString());
    Inmobiliario& f = ConFila();
    EnDialogo(c.imagen, c.nombre, [&](DialogoDetalle& d, prueba::Guion& g) {
      Escribir(d, c.textos);
      Aceptar(d, g, c.hallazgos, c.foco);
    });
    // A refused dialog ends cancelled, so the form may count as modified only in the cases without
    // findings.
    EXPECT_EQ(RegistroModificado(f), c.hallazgos.isEmpty());
  }
}

// The new repairs add up to 100 + 200 + 50 = 350 against a rent of 100, so 250 carries forward.
// Dialog field n lands in form field 68 + n: NIFs in 68 and 69, the free amount in 78.
TEST_F(DetalleInmuebles, AcceptedRepairsMakeTheTotalAndTheCarryForward) {
  Inmobiliario& f = ConFila({{"GastosReparacionNIF1", "11111111H"}, {"GastosReparacionImporte1", "40"}});
  Poner({{18, "100"}, {21, "0"}});
  // The 40,00 of repairs stored in the row is below the rent of 100, so nothing carries forward
  // yet. This makes the 250,00 at the end the work of the dialog.
  EXPECT_EQ(T(46), "0,00");
  MarcarModificado(f, false);
  EnDialogo(1, "MasDatosInm_Reparacion", [&](DialogoDetalle& d, prueba::Guion& g) {
    EXPECT_EQ(d.windowTitle(), "Gastos de reparación y conservación");
    EXPECT_EQ(d.Cmp(0)->text().trimmed(), "11111111H") << "copied in";
    EXPECT_EQ(d.Cmp(5)->text(), "40,00");
    Escribir(d, {{0, "12345678Z"}, {5, "100,00"}, {1, "B12345674"}, {6, "200,00"}, {10, "50,00"}});
    Aceptar(d, g);
  });
  EXPECT_EQ(T(33), "350,00");
  EXPECT_EQ(T(68).trimmed(), "12345678Z");
  EXPECT_EQ(T(69).trimmed(), "B12345674");
  EXPECT_EQ(T(78), "50,00");
  EXPECT_EQ(T(46), "250,00") << "the repairs above the rent carry forward";
  EXPECT_TRUE(RegistroModificado(f));
}

// Cancelling has to undo more than the dialog's own fields, because the depreciation dialog writes
// into the form while it is still open. The test compares the texts of all the form's fields
// before and after, both for the Cancel button and for Escape.
TEST_F(DetalleInmuebles, CancelledDialogsLeaveTheFormAsItWas) {
  const struct {
    int imagen;
    const char* nombre;
    Textos textos;
    int intro;  // a field Enter is pressed on before cancelling, -1 none
    bool esc;
  } casos[] = {
      {1, "MasDatosInm_Reparacion", {{0, "12345678Z"}, {5, "100"}, {10, "5"}}, -1, false},
      {4, "MasDatosInm_Otros", {{2, "100"}}, -1, true},
      {0, "MasDatosInm_Arrendatarios", {{0, "12345678Z"}}, -1, false},
      // Enter writes the block into the form and works it out; cancelling gives the form back.
      {3, "MasDatosInm_Amortizacion", {{5, "100000"}, {3, "50000"}, {4, "30000"}, {17, "500"}, {16, "900"}}, 7, false},
      {3, "MasDatosInm_Amortizacion", {{3, "50000"}, {4, "30000"}, {17, "500"}, {16, "900"}}, 16, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Inmobiliario& f = ConFila();
    // Field 102, the normal depreciation, starts at 7,00, a figure that working the property block
    // out replaces. The cancelled dialog therefore has to bring back the earlier value and cannot
    // just leave the computed one or a zero.
    Poner({{3, kLocalArrendado}, {60, "365"}, {102, "7,00"}});
    MarcarModificado(f, false);
    const QStringList antes = Campos();
    EnDialogo(c.imagen, c.nombre, [&](DialogoDetalle& d, prueba::Guion&) {
      Escribir(d, c.textos);
      if (c.intro >= 0) {
        Intro(d, c.intro);
        // Shows that there was something to undo. If Enter wrote nothing, the comparison after
        // cancelling would pass without proving anything.
        EXPECT_NE(Campos(), antes) << "Enter wrote into the form";
      }
      // Escape goes to the focused widget, as from a keyboard, and to the dialog itself when
      // nothing has the focus.
      if (c.esc) QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Escape);
      else d.CmOp_Click(0);
      EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(Campos(), antes);
    EXPECT_FALSE(RegistroModificado(f));
  }
}

// Three pictures share one dialog, and each must edit its own five form fields: 79 to 83, 84 to 88
// and 89 to 93. Within a group come two NIFs, two amounts and an amount without NIF. The totals
// are in 40, 50 and 51.
TEST_F(DetalleInmuebles, EachOtherExpenseKindEditsItsOwnFields) {
  const struct {
    int imagen;
    const char* titulo;
    int primero, total;
  } casos[] = {{2, "Gastos por servicios personales", 79, 40},
               {4, "Gastos de formalización del contrato ", 84, 50},
               {5, "Gastos de defensa jurídica", 89, 51}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.titulo);
    Inmobiliario& f = ConFila();
    // The remainder by 5 tells the kind of field: 0 and 1 are NIFs and start empty, the rest are
    // amounts. These start as the text 0,00 because the comparison at the end is between texts,
    // where an empty amount and 0,00 would differ.
    for (int i = 79; i <= 93; ++i) FijarTexto(C(i), (i - 79) % 5 < 2 ? QString() : QStringLiteral("0,00"));
    // Only the group under test holds 2,00 in its last field, so a dialog that copied in another
    // group would show 1,00.
    for (int i : {83, 88, 93}) FijarTexto(C(i), i == c.primero + 4 ? QStringLiteral("2,00") : QStringLiteral("1,00"));
    Poner({{40, "3"}, {50, "3"}, {51, "3"}});
    const QStringList antes = Campos();
    EnDialogo(c.imagen, "MasDatosInm_Otros", [&](DialogoDetalle& d, prueba::Guion& g) {
      EXPECT_EQ(d.windowTitle(), c.titulo);
      EXPECT_EQ(d.Cmp(4)->text(), "2,00") << "its own fields copied in";
      // The 0,5 replaces the 2,00 copied in, so the total is 10 + 0,5 = 10,50 and not 12,50.
      Escribir(d, {{0, "12345678Z"}, {2, "10"}, {4, "0,5"}});
      Aceptar(d, g);
    });
    EXPECT_EQ(T(c.primero).trimmed(), "12345678Z");
    EXPECT_EQ(T(c.total), "10,50");
    QStringList despues = Campos();
    // Puts the old texts back in the four fields that should have changed: first NIF, first
    // amount, free amount and total. Whatever still differs from antes was written by mistake, in
    // this group or in another one.
    for (int i : {c.primero, c.primero + 2, c.primero + 4, c.total}) despues[i] = antes[i];
    EXPECT_EQ(despues, antes) << "nothing else written";
    EXPECT_TRUE(RegistroModificado(f));
  }
}

// Dialog field n is form field 62 + n. Aceptar expects no findings although a passport text is
// typed, one NIF stands alone and two values loaded from the row are emptied. The emptied ones
// must reach the form as blanks.
TEST_F(DetalleInmuebles, TheTenantsDialogTakesAnything) {
  Inmobiliario& f = ConFila({{"Nif2", "11111111H"}, {"IdentificacionNoResidente3", "X1"}});
  EnDialogo(0, "MasDatosInm_Arrendatarios", [&](DialogoDetalle& d, prueba::Guion& g) {
    EXPECT_EQ(d.Cmp(0)->text().trimmed(), "11111111H");
    EXPECT_EQ(d.Cmp(4)->text().trimmed(), "X1");
    Escribir(d, {{0, ""}, {1, "PASAPORTE 9"}, {3, "B12345674"}, {4, ""}});
    Aceptar(d, g);
  });
  EXPECT_EQ(T(62).trimmed(), "");
  EXPECT_EQ(T(63).trimmed(), "PASAPORTE 9");
  EXPECT_EQ(T(65).trimmed(), "B12345674");
  EXPECT_EQ(T(66).trimmed(), "");
  EXPECT_TRUE(RegistroModificado(f));
}

// The depreciation of the worked example: bought for 100.000,00 with 10.000,00 of expenses,
// cadastral value 50.000,00 of which 30.000,00 the building, 5.000,00 of earlier improvements.
TEST_F(DetalleInmuebles, EnterWorksTheDepreciationOutAndAcceptWritesItBack) {
  // The building share is 30.000 / 50.000 = 0,6. The base is (100.000 + 10.000) × 0,6 + 5.000 =
  // 71.000, with the improvements added whole, and 3 % of it for 365 days is 2.130. Without the
  // 10.000 of expenses the base is 60.000 + 5.000 = 65.000.
  Inmobiliario& f = ConFila();
  Poner({{3, kLocalArrendado}, {60, "365"}, {12, "50000"}});
  MarcarModificado(f, false);
  EnDialogo(3, "MasDatosInm_Amortizacion", [&](DialogoDetalle& d, prueba::Guion& g) {
    EXPECT_EQ(NumeroTecleado(d.Cmp(3)->text()), Currency(50000)) << "the form's cadastral value";
    Escribir(d, {{0, "Onerosa"}, {1, "01-03-2010"}, {5, "100000"}, {6, "10000"}, {4, "30000"}});
    Intro(d, 7, "5000");
    EXPECT_EQ(d.Cmp(9)->text(), "71.000,00");
    EXPECT_EQ(d.Cmp(10)->text(), "2.130,00");
    // Enter writes the worked out amounts into the form at once, while the acquisition date in
    // field 95 stays in the dialog until Aceptar. Both halves matter to cancelling, which has to
    // take the first one back.
    EXPECT_EQ(T(102), "2.130,00") << "worked out in the form";
    EXPECT_EQ(T(95).trimmed(), "") << "the dates wait for Aceptar";
    // An empty field Enter leaves becomes 0.
    Intro(d, 6, "");
    EXPECT_EQ(NumeroTecleado(d.Cmp(6)->text()), Currency());
    EXPECT_EQ(d.Cmp(9)->text(), "65.000,00");
    Intro(d, 6, "10000");
    // A special depreciation leaves no normal one.
    Intro(d, 11, "300");
    EXPECT_EQ(d.Cmp(10)->text(), "0,00");
    Intro(d, 11, "");
    EXPECT_EQ(NumeroTecleado(d.Cmp(11)->text()), Currency());
    // Works the block out once more with no special depreciation and no improvements of the year,
    // so that the normal depreciation is 2.130,00 again when the dialog is accepted.
    Intro(d, 8, "0");
    Aceptar(d, g);
  });
  EXPECT_EQ(T(95), "01-03-2010");
  EXPECT_EQ(T(94), "Onerosa");
  EXPECT_EQ(I(11), Currency(100000));
  EXPECT_EQ(I(15), Currency(30000));
  EXPECT_EQ(I(98), Currency(10000));
  EXPECT_EQ(T(135), "71.000,00");
  EXPECT_EQ(T(102), "2.130,00");
  EXPECT_EQ(T(22), "2.130,00") << "the total";
  EXPECT_TRUE(RegistroModificado(f));
}

// With Usufructuario in field 8 the dialog opens with the acquisition and building fields 1 to 8
// disabled and the focus on the special depreciation. Accepting sets the four normal depreciations
// to 0, and the total is the sum of the special ones: 50 + 60 + 70 + 80 = 260.
TEST_F(DetalleInmuebles, AnUsufructuaryEntersOnlyTheSpecialDepreciation) {
  Inmobiliario& f = ConFila();
  Poner({{3, kLocalArrendado}, {8, "Usufructuario"}, {94, "Onerosa"}, {95, "01-01-2000"}, {98, "77"}, {99, "5"}, {11, "900"},
         {102, "10"}, {101, "20"}, {157, "30"}, {183, "40"}, {103, "1"}, {60, "10"}});
  MarcarModificado(f, false);
  EnDialogo(3, "MasDatosInm_Amortizacion", [&](DialogoDetalle& d, prueba::Guion& g) {
    EXPECT_EQ(d.Cmp(1)->text(), "");
    EXPECT_EQ(d.Cmp(2)->text(), "");
    // The form holds 77 and 5 in fields 98 and 99, yet the dialog shows zeros. These zeros are not
    // written back either: 98 is still 77 after Aceptar.
    for (int i = 6; i <= 9; ++i) EXPECT_EQ(d.Cmp(i)->text(), "0") << i;
    for (int i = 1; i <= 8; ++i) EXPECT_FALSE(d.Cmp(i)->isEnabled()) << i;
    EXPECT_TRUE(d.Cmp(0)->isEnabled());
    EXPECT_EQ(NumeroTecleado(d.Cmp(5)->text()), Currency(900)) << "the form's values stay";
    EXPECT_EQ(d.focusWidget(), d.Cmp(11));
    // Neither checked: days above the property's and no acquisition date.
    Escribir(d, {{11, "50"}, {24, "60"}, {64, "70"}, {90, "80"}, {55, "999"}, {46, "SIT"}, {47, "REF2"}, {101, "25"}});
    Aceptar(d, g);
  });
  // Left, the form field; right, its amount after Aceptar. The special depreciations arrive from
  // dialog fields 11, 24, 64 and 90, and dialog field 101 lands in form field 195. Fields 98 and
  // 11 keep what the form had.
  const std::pair<int, Currency> importes[] = {{103, 50}, {114, 60}, {158, 70}, {184, 80}, {102, 0}, {101, 0},
                                               {157, 0},  {183, 0},  {195, 25}, {98, 77},  {11, 900}};
  for (const auto& [campo, importe] : importes) EXPECT_EQ(I(campo), importe) << campo;
  for (int i : {102, 101, 157, 183}) EXPECT_EQ(T(i), "0") << i;
  EXPECT_EQ(T(141).trimmed(), "REF2");
  EXPECT_EQ(T(139).trimmed(), "SIT");
  // The dialog showed an empty date, so writing the block back would have erased this one.
  EXPECT_EQ(T(95), "01-01-2000") << "the acquisition is not written";
  EXPECT_NE(I(149), Currency(999)) << "nor the days";
  EXPECT_EQ(T(22), "260,00");
  EXPECT_TRUE(RegistroModificado(f));
}

// The findings follow the order of the dialog: the property first, then items 1, 2 and 3. In the
// last case the days of item 2 are typed first, but the building value of the property is reported
// first and gets the focus.
TEST_F(DetalleInmuebles, TheChecksOfTheDepreciation) {
  const QString ano = "2022";
  const struct {
    Textos textos;
    QStringList hallazgos;
    int foco;
  } casos[] = {
      {{}, {}, -1},
      {{{3, "1000"}, {4, "0"}}, {"Debe informar el valor catastral de la construcción."}, 4},
      {{{1, "01-02-2010"}}, {"Se ha de informar el importe de adquisición."}, 5},
      {{{5, "1000"}}, {"Se ha de informar la fecha de adquisición."}, 1},
      {{{1, "31-02-2010"}, {5, "1"}}, {"El campo 'Fecha adquisición del inmueble.' es una fecha incorrecta."}, 1},
      {{{0, "Ambas"}, {5, "1000"}, {1, "xx"}}, {}, -1},
      {{{2, "01-03-2021"}}, {"La fecha de transmisión ha de ser del ejercicio " + ano}, 2},
      {{{2, "15-06-2022"}}, {}, -1},
      {{{15, "201"}}, {"Los días de arrendamiento del inmueble accesorio 1 no pueden superar a los del inmueble arrendado."}, 15},
      {{{15, "200"}, {55, ""}, {81, "200"}}, {}, -1},
      {{{16, "100"}, {13, "01-01-2020"}},
       {"Se ha de informar el importe de adquisición del inmueble accesorio 1 si hay fecha de adquisición informada."},
       18},
      {{{16, "100"}, {18, "5"}}, {"Se ha de informar la fecha de adquisición del inmueble accesorio 1."}, 13},
      {{{16, "0"}, {18, "5"}}, {}, -1},
      {{{14, "01-01-2021"}}, {"La fecha de transmisión 1 ha de ser del ejercicio " + ano}, 14},
      {{{58, "500"}}, {"Se ha de informar la fecha de adquisición del inmueble accesorio 2."}, 53},
      {{{52, "Ambas"}, {58, "500"}}, {}, -1},
      {{{53, "01-01-2001"}}, {"Se ha de informar el importe de adquisición del inmueble accesorio 2."}, 58},
      {{{54, "99-99-2022"}}, {"El campo 'Fecha transmisión del inmueble accesorio 2.' es una fecha incorrecta."}, 54},
      {{{84, "1"}}, {"Se ha de informar la fecha de adquisición del inmueble accesorio 3."}, 79},
      {{{78, "Ambas"}, {79, "01-01-2001"}}, {"Se ha de informar el importe de adquisición del inmueble accesorio 3."}, 84},
      {{{80, "01-01-2023"}}, {"La fecha de transmisión 3 ha de ser del ejercicio " + ano}, 80},
      {{{55, "300"}, {4, "0"}, {3, "1"}},
       {"Debe informar el valor catastral de la construcción.",
        "Los días de arrendamiento del inmueble accesorio 2 no pueden superar a los del inmueble arrendado."},
       4},
  };
  // The property is let for 200 days, the limit for the items: 200 is accepted and 201 refused.
  // Item 1 is asked for its acquisition date or amount when its cadastral value in field 16 is
  // above zero, so {16: 0, 18: 5} passes. Items 2 and 3 are asked without it. With the kind
  // "Ambas" a missing date is accepted for the property and for item 2, and even the unreadable
  // date "xx" passes for the property.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.hallazgos.join(" ").toStdString());
    Inmobiliario& f = ConFila();
    Poner({{3, kLocalArrendado}, {60, "200"}});
    MarcarModificado(f, false);
    EnDialogo(3, "MasDatosInm_Amortizacion", [&](DialogoDetalle& d, prueba::Guion& g) {
      Escribir(d, c.textos);
      Aceptar(d, g, c.hallazgos, c.foco);
    });
    EXPECT_EQ(RegistroModificado(f), c.hallazgos.isEmpty());
  }
}

// On Aceptar an item keeps its cadastral reference and address only if it has something to
// depreciate. A building value is enough, as for item 2, and so is a special depreciation alone,
// as for item 3.
TEST_F(DetalleInmuebles, AnItemWithoutDepreciationLosesItsIdentification) {
  Inmobiliario& f = ConFila();
  Poner({{3, kLocalArrendado}, {60, "365"}});
  // Item 1 has nothing to depreciate; item 2 a building value; item 3 a special depreciation.
  const int identidades[3][3] = {{139, 141, 142}, {143, 144, 145}, {169, 170, 171}};
  for (const auto& id : identidades) Poner({{id[1], "REF"}, {id[2], "CALLE"}});
  Poner({{151, "1000"}, {184, "10"}});
  EnDialogo(3, "MasDatosInm_Amortizacion", [&](DialogoDetalle& d, prueba::Guion& g) {
    // The reference of item 1 is still shown on opening, so the blanks found afterwards come from
    // accepting and not from loading.
    EXPECT_EQ(d.Cmp(47)->text().trimmed(), "REF");
    Aceptar(d, g);
  });
  EXPECT_EQ(T(141).trimmed(), "");
  EXPECT_EQ(T(142).trimmed(), "");
  for (int i : {144, 170}) EXPECT_EQ(T(i).trimmed(), "REF") << i;
  for (int i : {145, 171}) EXPECT_EQ(T(i).trimmed(), "CALLE") << i;
  EXPECT_TRUE(RegistroModificado(f));
}

// The search offers a second row of the same Codigo marked as accessory, and its key carries eight
// values separated by bars. The share is 12.000 / 20.000 = 0,6 and the base 30.000 × 0,6 = 18.000.
// A year's 3 % is 540, and 73 of 365 days leave 540 × 73 / 365 = 108.
TEST_F(DetalleInmuebles, AnImportedAccessoryItemIsWorkedOut) {
  ConFila();
  Poner({{3, kLocalArrendado}, {60, "365"}});
  BDRenta.Execute(
      "INSERT INTO [Capital Inmobiliario] (Codigo, TipoInmueble, InmuebleAccesorio, ReferenciaCatastral, Domicilio, "
      "Municipio, Provincia, SituacionClave, PorcentajeParticipacion, PorcentajeUsufructuario, ValorAdquisicion, "
      "ValorCatastral, ValorCatastralConstruccionAmor) VALUES (?, 'LA-Local / Vivienda arrendada sin reducción', 'Sí', "
      "'GARAJE1', 'Mayor 1', 'Soria', 'Soria', '1-En España', 50, 0, 30000, 20000, 12000)",
      {kCodigo});
  int busquedas = 0;
  QString respuesta;
  // The first call returns the key of the row found and the second an empty string, which stands
  // for a search closed without choosing. The count also proves that each button searched exactly
  // once.
  puerto.buscar = [&](const Busqueda&, jet::Recordset& filas) {
    ++busquedas;
    if (busquedas == 2) return QString();  // cancelled
    respuesta = ClaveBusqueda("InmobiliarioAc", filas);
    return respuesta;
  };
  EnDialogo(3, "MasDatosInm_Amortizacion", [&](DialogoDetalle& d, prueba::Guion& g) {
    // The days are typed before the search because the import works the item out straight away,
    // and the key brings no days with it.
    FijarTexto(*d.Cmp(15), "73");
    QTest::mouseClick(d.findChild<QWidget*>("CmImAcc_0"), Qt::LeftButton);
    EXPECT_EQ(respuesta, "En España|GARAJE1|MAYOR 1 SORIA SORIA|50|0|30000|20000|12000");
    const Textos esperados = {{46, "En España"}, {47, "GARAJE1"}, {48, "MAYOR 1 SORIA SORIA"}, {101, "50,00"},
                              {18, "30.000,00"}, {16, "20.000,00"}, {17, "12.000,00"}, {22, "18.000,00"},
                              {23, "108,00"}};
    // The number before the hyphen is gone from the situation, and street, town and province are
    // joined in capitals into one address. The participation of 50 is copied to field 101 but does
    // not reduce the 108,00.
    for (const auto& [campo, texto] : esperados) EXPECT_EQ(d.Cmp(campo)->text().trimmed(), texto) << campo;
    EXPECT_EQ(d.focusWidget(), d.Cmp(12));
    EXPECT_EQ(T(141).trimmed(), "GARAJE1") << "written into the form by the recomputation";
    EXPECT_EQ(T(101), "108,00");
    // A cancelled search changes nothing.
    QTest::mouseClick(d.findChild<QWidget*>("CmImAcc_1"), Qt::LeftButton);
    EXPECT_EQ(d.Cmp(50)->text().trimmed(), "");
    // The identification cannot be typed into.
    EXPECT_EQ(d.Cmp(47)->focusPolicy(), Qt::NoFocus);
    // The import fills the item's amount and cadastral value but no acquisition date, and Aceptar
    // would refuse the item without one.
    FijarTexto(*d.Cmp(13), "01-01-2015");
    Aceptar(d, g);
  });
  EXPECT_EQ(busquedas, 2);
  EXPECT_EQ(T(142).trimmed(), "MAYOR 1 SORIA SORIA");
  EXPECT_EQ(T(110), "30.000,00");
  EXPECT_EQ(T(22), "108,00");
}

// The improvements dialog has three lines of date, NIF and amount in fields 0 to 8, and in field 9
// an amount that needs no date. The table shows where the lines differ: an amount without a date
// is refused in the first line but passes in the second, and a date of 2021 is refused in the
// first two but passes in the third. An impossible date is refused in each of them.
TEST_F(DetalleInmuebles, TheImprovementsChecks) {
  const struct {
    int imagen;  // of the depreciation dialog
    Textos textos;
    QStringList hallazgos;
    int foco;
    const char* total;  // the block's total once accepted
  } casos[] = {
      {0, {{2, "100"}}, {"Es obligatorio informar la fecha de la mejora."}, 0, nullptr},
      {0, {{0, "01-07-2021"}, {2, "100"}}, {"La mejora ha de ser del ejercicio 2022"}, 0, nullptr},
      {0, {{3, "01-07-2021"}}, {"La mejora ha de ser del ejercicio 2022"}, 3, nullptr},
      {0, {{3, "32-01-2022"}}, {"El campo 'Fecha de la realización de la mejora (2)' es una fecha incorrecta."}, 3, nullptr},
      {1, {{6, "xx"}, {0, "1-13-2022"}},
       {"El campo 'Fecha de la realización de la mejora (1)' es una fecha incorrecta.",
        "El campo 'Fecha de la realización de la mejora (3)' es una fecha incorrecta."},
       0, nullptr},
      {0, {{6, "01-07-2021"}, {8, "300"}, {5, "20"}}, {}, -1, "320,00"},
      {2, {{9, "75,5"}}, {}, -1, "75,50"},
      {3, {{0, "31-12-2022"}, {1, "12345678Z"}, {2, "1000"}, {9, "1"}}, {}, -1, "1.001,00"},
  };
  for (const auto& c : casos) {
    // The accepted cases have no findings, so the first typed text is added to tell them apart in
    // the trace.
    SCOPED_TRACE(c.hallazgos.join(" ").toStdString() + c.textos.front().second);
    ConFila();
    Poner({{3, kLocalArrendado}, {60, "365"}});
    // Where each block lives in the depreciation dialog: total is the field with its sum and
    // primero the first of the ten hidden behind the improvements dialog. For item 1, field 5 of
    // that dialog is kept in 35 + 5 = 40.
    const int total = c.imagen == 0 ? 8 : c.imagen == 1 ? 21 : c.imagen == 2 ? 61 : 87;
    const int primero = c.imagen == 0 ? 25 : c.imagen == 1 ? 35 : c.imagen == 2 ? 65 : 91;
    EnDialogo(3, "MasDatosInm_Amortizacion", [&](DialogoDetalle& d, prueba::Guion& g) {
      const QString antes = d.Cmp(total)->text();
      // The second dialog opens from within the first, so its action is added to the same script
      // before the picture is clicked.
      g.Formulario("MasDatosInm_AmortizacionM", [&](QDialog& dm) {
        auto& m = static_cast<DialogoDetalle&>(dm);
        QApplication::setActiveWindow(&m);
        const QString bloque = m.findChild<QLabel*>("LbBloque")->text();
        EXPECT_EQ(bloque, c.imagen == 0 ? QString("Mejoras realizadas en el inmueble")
                                        : "Mejoras realizadas en el inmueble accesorio " + QString::number(c.imagen));
        Escribir(m, c.textos);
        Aceptar(m, g, c.hallazgos, c.foco);
      });
      QTest::mouseClick(d.findChild<QWidget*>("ImSel_" + QString::number(c.imagen)), Qt::LeftButton);
      if (c.total) {
        // The total is written with two decimals while the block keeps the text as typed: "75,5"
        // stays in its field and gives a total of 75,50.
        EXPECT_EQ(d.Cmp(total)->text(), c.total);
        for (const auto& [campo, texto] : c.textos)
          EXPECT_EQ(d.Cmp(primero + campo)->text().trimmed(), QString::fromUtf8(texto)) << campo;
      } else {
        EXPECT_EQ(d.Cmp(total)->text(), antes) << "refused and cancelled: nothing written";
        for (const auto& [campo, texto] : c.textos) EXPECT_NE(d.Cmp(primero + campo)->text().trimmed(), QString::fromUtf8(texto));
      }
      // The outer dialog is cancelled in every case, because what is checked is the passing of
      // data between the two dialogs and not the writing to the form.
      d.CmOp_Click(0);
    });
  }
}

// The improvement of the worked example, dated 1 July, counts from its date.
TEST_F(DetalleInmuebles, AnImprovementOfTheYearIsProrated) {
  // The base grows by the whole 10.000, from 71.000 to 81.000, but the first year's 3 % of it runs
  // only from 1 July to 31 December, 184 days: 300 × 184 / 365 = 151,23. Added to the 2.130 of the
  // rest, that makes 2.281,23.
  Inmobiliario& f = ConFila();
  // Cadastral value, acquisition amount and building value come from the form this time, so the
  // dialog needs only the kind, the date, the expenses and the earlier improvements.
  Poner({{3, kLocalArrendado}, {60, "365"}, {12, "50000"}, {11, "100000"}, {15, "30000"}});
  EnDialogo(3, "MasDatosInm_Amortizacion", [&](DialogoDetalle& d, prueba::Guion& g) {
    Escribir(d, {{0, "Onerosa"}, {1, "01-03-2010"}, {6, "10000"}});
    Intro(d, 7, "5000");
    g.Formulario("MasDatosInm_AmortizacionM", [&](QDialog& dm) {
      auto& m = static_cast<DialogoDetalle&>(dm);
      Escribir(m, {{0, "01-07-2022"}, {2, "10000"}});
      Aceptar(m, g);
    });
    QTest::mouseClick(d.findChild<QWidget*>("ImSel_0"), Qt::LeftButton);
    EXPECT_EQ(d.Cmp(8)->text(), "10.000,00");
    EXPECT_EQ(d.Cmp(9)->text(), "81.000,00");
    EXPECT_EQ(d.Cmp(10)->text(), "2.281,23");
    // Closing the improvements returns the focus to the field of their total, after the block has
    // been worked out again without a further Enter.
    EXPECT_EQ(d.focusWidget(), d.Cmp(8));
    Aceptar(d, g);
  });
  EXPECT_EQ(T(115), "01-07-2022");
  EXPECT_EQ(I(117), Currency(10000));
  EXPECT_EQ(T(100), "10.000,00");
  EXPECT_EQ(T(102), "2.281,23");
  EXPECT_EQ(T(22), "2.281,23");
  EXPECT_TRUE(RegistroModificado(f));
}

// F4 hands the calculator the field's text and puts its answer in the field. Amounts and days open
// it, while NIFs and dates ignore the key and keep their text. In both cases the dialog must stay
// open.
TEST_F(DetalleInmuebles, F4OpensTheCalculatorOnNumberFields) {
  const struct {
    int imagen;
    const char* nombre;
    int campo;
    bool abre;
  } casos[] = {{1, "MasDatosInm_Reparacion", 5, true},     {1, "MasDatosInm_Reparacion", 0, false},
               {4, "MasDatosInm_Otros", 4, true},          {0, "MasDatosInm_Arrendatarios", 0, false},
               {3, "MasDatosInm_Amortizacion", 15, true},  {3, "MasDatosInm_Amortizacion", 7, true},
               {3, "MasDatosInm_Amortizacion", 1, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.nombre) + " " + std::to_string(c.campo));
    ConFila();
    Poner({{3, kLocalArrendado}});
    // A new list for each case, so its size is the number of times the calculator opened for that
    // one key press.
    QStringList inicios;
    puerto.calculadora = [&](const QString& inicial) -> std::optional<QString> {
      inicios << inicial;
      return "12";
    };
    EnDialogo(c.imagen, c.nombre, [&](DialogoDetalle& d, prueba::Guion&) {
      QLineEdit* campo = d.Cmp(c.campo);
      const QString antes = campo->text();
      campo->setFocus();
      QTest::keyClick(campo, Qt::Key_F4);
      EXPECT_EQ(inicios.size(), c.abre ? 1 : 0);
      EXPECT_EQ(campo->text(), c.abre ? QString("12") : antes);
      EXPECT_TRUE(d.isVisible());
      d.CmOp_Click(0);
    });
  }
}

// Choosing "Ambas" inside the dialog disables fields 1 to 8 and clears the acquisition date, and
// going back to "Onerosa" enables them again. Unlike the usufructuary's case, Aceptar writes the
// emptied block to the form: the date in 95 goes blank and the 5 in 99 becomes 0.
TEST_F(DetalleInmuebles, ChoosingAMixedAcquisitionLeavesOnlyTheSpecialDepreciation) {
  Inmobiliario& f = ConFila();
  Poner({{3, kLocalArrendado}, {60, "365"}, {94, "Onerosa"}, {95, "01-01-2000"}, {99, "5"}, {103, "4"}, {114, "3"}, {15, "-5"}});
  EnDialogo(3, "MasDatosInm_Amortizacion", [&](DialogoDetalle& d, prueba::Guion& g) {
    EXPECT_EQ(d.Cmp(4)->text(), "0") << "a negative building value";
    EXPECT_EQ(d.Cmp(1)->text(), "01-01-2000");
    auto* ls = d.findChild<QListWidget*>("LsCmp");
    // The kind typed by its initial and taken with Enter.
    const auto elegir = [&](const char* texto) {
      d.Cmp(0)->setFocus();
      ASSERT_TRUE(ls->isVisible());
      QTest::keyClicks(d.Cmp(0), QString::fromUtf8(texto).left(1));
      ASSERT_EQ(ls->currentItem()->text(), QString::fromUtf8(texto));
      QTest::keyClick(d.Cmp(0), Qt::Key_Return);
      QCoreApplication::processEvents();
    };
    // Figures typed only to be lost: choosing the kind brings back the 4 and the 3 of the form's
    // special depreciations and sets the normal one to 0.
    Escribir(d, {{11, "9"}, {10, "7"}});
    elegir("Ambas");
    EXPECT_EQ(d.Cmp(0)->text(), "Ambas");
    for (int i = 1; i <= 8; ++i) EXPECT_FALSE(d.Cmp(i)->isEnabled()) << i;
    EXPECT_EQ(d.Cmp(1)->text(), "");
    // Enter then works the block out as on any field of it.
    for (int i = 6; i <= 9; ++i) EXPECT_EQ(NumeroTecleado(d.Cmp(i)->text()), Currency()) << i;
    EXPECT_EQ(NumeroTecleado(d.Cmp(11)->text()), Currency(4)) << "the form's special depreciation again";
    EXPECT_EQ(NumeroTecleado(d.Cmp(24)->text()), Currency(3));
    EXPECT_EQ(NumeroTecleado(d.Cmp(10)->text()), Currency()) << "no normal depreciation";
    elegir("Onerosa");
    for (int i = 1; i <= 8; ++i) EXPECT_TRUE(d.Cmp(i)->isEnabled()) << i;
    elegir("Ambas");
    // Not checked without a date; the whole block is written back all the same.
    Aceptar(d, g);
  });
  EXPECT_EQ(T(94), "Ambas");
  EXPECT_EQ(T(95), "");
  EXPECT_EQ(I(99), Currency());
  EXPECT_TRUE(RegistroModificado(f));
}

TEST_F(DetalleInmuebles, DownWorksTheBlockOutAsEnterDoes) {
  ConFila();
  Poner({{3, kLocalArrendado}, {60, "365"}, {108, "20000"}, {109, "12000"}});
  EnDialogo(3, "MasDatosInm_Amortizacion", [&](DialogoDetalle& d, prueba::Guion&) {
    QLineEdit* c = d.Cmp(18);
    FijarTexto(*c, "30000");
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(d.Cmp(23)->text(), "540,00");
    EXPECT_EQ(d.Cmp(22)->text(), "18.000,00");
    EXPECT_EQ(d.focusWidget(), d.Cmp(19)) << "and moves on";
    // A special depreciation of the item leaves no normal one.
    FijarTexto(*d.Cmp(24), "5");
    d.Cmp(24)->setFocus();
    QTest::keyClick(d.Cmp(24), Qt::Key_Return);
    EXPECT_EQ(d.Cmp(23)->text(), "0,00");
    d.CmOp_Click(0);
  });
}

// Filled with Enter, with Tab or with the mouse, and accepted with a click or with Alt+A from the
// last field: the same figures in the form and in the stored row. Property: construction share 60.000 / 100.000 = 0,6, base
// 125.000 × 0,6 = 75.000, 3 % = 2.250 for the 365 days let. Accessory item 1: 12.000 / 20.000 =
// 0,6, base 30.000 × 0,6 = 18.000, 3 % = 540. Total 2.790.
TEST_F(DetalleInmuebles, TabAndTheMouseFillTheDepreciationAsEnterDoes) {
  // kIntro has to run first, because its figures are the reference that the other three ways are
  // compared with.
  enum Manera { kIntro, kTab, kRaton, kAtajo };
  // Listed in the order in which the keyboard reaches the fields, since the walk below only goes
  // forward. Field 13 is the first one of item 1 and therefore marks the moment the property's
  // block has been left.
  const std::pair<int, const char*> tecleado[] = {{1, "01-03-2010"}, {3, "100000"}, {4, "60000"}, {5, "125000"},
                                                  {13, "01-01-2015"}, {15, "365"},  {16, "20000"}, {17, "12000"},
                                                  {18, "30000"}};
  QStringList porIntro;
  for (Manera manera : {kIntro, kTab, kRaton, kAtajo}) {
    SCOPED_TRACE(manera);
    Inmobiliario& f = ConFila({{"Domicilio", "MAYOR 1"},
                               {"ReferenciaCatastral", "9872023VH5797S0001WX"},
                               {"TipoInmueble", "LA-Local / Vivienda arrendada sin reducción"},
                               {"Titular", "P-Propietario"},
                               {"SituacionClave", "1-Inmueble con ref.catastral en España excepto P.Vasco o Navarra"},
                               {"DiasArrendamiento", "365"}});
    prueba::Guion g;
    g.Formulario("MasDatosInm_Amortizacion", [&](QDialog& dialogo) {
      QApplication::setActiveWindow(&dialogo);
      auto& d = static_cast<DialogoDetalle&>(dialogo);
      for (const auto& [campo, texto] : tecleado) {
        QLineEdit* c = d.Cmp(campo);
        if (manera == kRaton) QTest::mouseClick(c, Qt::LeftButton);
        // The dialog opens on its buttons: Tab into the fields, then Enter or Tab through them.
        for (int n = 0; n < 40 && QApplication::focusWidget() != c; ++n) {
          const bool enCampo = qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr;
          // Enter is pressed only while a text field has the focus. On a button it could press the
          // button and close the dialog, so from there the walk uses Tab even when filling with
          // Enter.
          QTest::keyClick(QApplication::focusWidget(), manera == kIntro && enCampo ? Qt::Key_Return : Qt::Key_Tab);
          QCoreApplication::processEvents();
        }
        ASSERT_EQ(QApplication::focusWidget(), c) << campo;
        // Typing then replaces what the field held instead of being inserted into it.
        c->selectAll();
        QTest::keyClicks(c, texto);
        if (manera == kIntro) QTest::keyClick(c, Qt::Key_Return);
        QCoreApplication::processEvents();
        if (campo == 13) {
          // Leaving the property's block worked it out.
          EXPECT_EQ(d.Cmp(9)->text(), "75.000,00");
          EXPECT_EQ(d.Cmp(10)->text(), "2.250,00");
        }
      }
      if (manera == kAtajo) {
        // The mnemonic clicks the button after its press is drawn, the focus left in the field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        // The dialog is still open when the key press returns, so the test waits for it to close
        // before the check below.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d.isVisible(); }));
      } else {
        QTest::mouseClick(d.CmOp(1), Qt::LeftButton);
      }
      EXPECT_FALSE(d.isVisible());
    });
    Pulsar("ImSel_3");
    EXPECT_FALSE(g.Pendiente());
    const std::pair<int, const char*> esperados[] = {{135, "75.000,00"}, {102, "2.250,00"}, {136, "18.000,00"},
                                                     {101, "540,00"},    {22, "2.790,00"}};
    for (const auto& [campo, texto] : esperados) EXPECT_EQ(T(campo), texto) << campo;
    // The form's fields by value: an amount left unformatted in the field Alt+A left is the same.
    QStringList valores;
    for (const QString& t : Campos()) {
      // Texts with a hyphen, such as the date 01-03-2010, are compared as they are and not tried
      // as numbers. The other texts that read as amounts are brought to one format, so "30000" and
      // "30.000,00" become equal.
      const std::optional<Currency> importe = t.contains(u'-') ? std::nullopt : NumeroTecleado(t);
      valores << (importe ? FormatoNumero(*importe, u"#,##0.00") : t.trimmed());
    }
    if (manera == kIntro) porIntro = valores;
    else EXPECT_EQ(valores, porIntro);
    // Saves the form so that the table can be checked as well. ConFila left a single row there, so
    // the query needs no condition.
    ASSERT_TRUE(RegGrabar(f, f.Rs()));
    jet::Recordset rs = BDRenta.OpenRecordset("SELECT * FROM [Capital Inmobiliario]", jet::dbOpenSnapshot);
    // BaseAmor and AmortizacionNormal belong to the property alone, 75.000 and 2.250. Only
    // Amortizacion includes the 540 of the accessory item.
    const std::pair<const char*, Currency> guardados[] = {{"BaseAmor", 75000}, {"AmortizacionNormal", 2250},
                                                          {"Amortizacion", 2790}};
    for (const auto& [columna, importe] : guardados) EXPECT_EQ(rs.Field(columna).AsCurrency(), importe) << columna;
  }
}

// Beyond the size of each dialog, every visible field must lie wholly inside it and clear of both
// buttons, so that a change of layout cannot push a field out of reach.
TEST_F(DetalleInmuebles, TheDialogsFitTheScreen) {
  ConFila();
  Poner({{3, kLocalArrendado}});
  const struct {
    int imagen;
    const char* nombre;
  } casos[] = {{0, "MasDatosInm_Arrendatarios"}, {1, "MasDatosInm_Reparacion"}, {2, "MasDatosInm_Otros"},
               {3, "MasDatosInm_Amortizacion"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    EnDialogo(c.imagen, c.nombre, [&](DialogoDetalle& d, prueba::Guion&) {
      EXPECT_LE(d.width(), 1366);
      EXPECT_LE(d.height(), 768 - 40);
      for (QLineEdit* campo : d.findChildren<QLineEdit*>()) {
        if (!campo->isVisible()) continue;
        // Fields may sit inside boxes of the dialog, so their position is translated to the
        // dialog's own coordinates before it is compared with its area and with the buttons.
        const QRect g(campo->mapTo(&d, QPoint(0, 0)), campo->size());
        EXPECT_TRUE(d.rect().contains(g)) << campo->objectName().toStdString();
        for (const char* boton : {"CmOp_0", "CmOp_1"})
          EXPECT_FALSE(g.intersects(d.findChild<QWidget*>(boton)->geometry())) << campo->objectName().toStdString();
      }
      d.CmOp_Click(0);
    });
  }
}

// An edition that shows one accessory item at a time gets the combo box above the boxes; the
// dialog, with the boxes stacked, still fits the screen.
TEST_F(DetalleInmuebles, TheAccessorySelectorOfAnEditionThatHasOne) {
  // First opened with no selector set, when no combo box may exist. This also shows that the one
  // found later comes from the addition.
  ConFila();
  Poner({{3, kLocalArrendado}});
  EnDialogo(3, "MasDatosInm_Amortizacion", [&](DialogoDetalle& d, prueba::Guion&) {
    EXPECT_EQ(d.findChild<QComboBox*>("CbIn"), nullptr);
    d.CmOp_Click(0);
  });
  int llamadas = 0;
  adiciones.selector = [&llamadas](QWidget& dialogo, QComboBox& cbIn) {
    ++llamadas;
    EXPECT_EQ(cbIn.parent(), &dialogo);
    EXPECT_EQ(cbIn.objectName(), "CbIn");
    const QWidget* primera = dialogo.findChild<QWidget*>("PcIn0");
    ASSERT_NE(primera, nullptr);
    EXPECT_LE(cbIn.geometry().bottom(), primera->geometry().top()) << "above the boxes";
    ASSERT_NE(vex::Cmp(dialogo, 75), nullptr) << "the fields are made before";
    // Puts the other two boxes in the place of the first, as an addition showing one item at a
    // time would. The dialog's height is checked after this has run.
    for (const char* caja : {"PcIn1", "PcIn2"}) dialogo.findChild<QWidget*>(caja)->setGeometry(primera->geometry());
  };
  EnDialogo(3, "MasDatosInm_Amortizacion", [&](DialogoDetalle& d, prueba::Guion&) {
    EXPECT_NE(d.findChild<QComboBox*>("CbIn"), nullptr);
    EXPECT_LE(d.height(), 768 - 40);
    d.CmOp_Click(0);
  });
  // The function captures the local counter by reference while adiciones lives on until the
  // fixture is destroyed, so it is removed before the counter goes out of scope.
  adiciones.selector = nullptr;
  // The dialog was opened twice but the selector was set only for the second time, so it must have
  // been called exactly once.
  EXPECT_EQ(llamadas, 1);
}

}  // namespace
}  // namespace vex
