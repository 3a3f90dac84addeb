// The earlier editions' windows on the shared property form and depreciation dialog, as their
// programs install them: the COVID expenses and the accessory selector.
#include <QComboBox>
#include <QTest>

#include "app/anteriores/gastos_covid.h"
#include "app/anteriores/selector_inmuebles.h"
#include "app/puerto_inmobiliario.h"
#include "editions/edicion.h"
#include "entry/engine/campos.h"
#include "entry/engine/dialogo_detalle.h"
#include "entry/engine/estado_mnt.h"
#include "entry/sections/inmobiliario.h"
#include "entry/sections/inmobiliario_detalle.h"
#include "platform/jet/dao.h"
#include "shell/bases_datos.h"
#include "tests/entry/sections/seccion_prueba.h"

namespace vex {
namespace {

// Opens the real property section over a database row, with the COVID and selector windows
// switched on. SetUp installs them, and the test body then calls ConFila to get the form.
class InmuebleAnterior : public prueba::BaseSeccion {
 protected:
  void SetUp() override {
    BaseSeccion::SetUp();
    ventanas.gastosCovid = ventanas.selectorInmuebles = true;
    adicionesInmobiliario = &adiciones;
  }
  // The fiscal-year 2021 program's additions.
  VentanasEdicion ventanas;
  // Built from ventanas, which therefore has to be declared before it: members are constructed in
  // order of declaration.
  PuertoInmobiliarioPrograma adiciones{ventanas};
  // Adds a property row for the taxpayer and opens section 2 on it. The changed mark is cleared
  // last, so that opening the form does not count as a change. The cast relies on section 2 being
  // Inmobiliario.
  Inmobiliario& ConFila() {
    jet::Recordset rs = BDRenta.OpenRecordset("Capital Inmobiliario", jet::dbOpenTable);
    rs.AddNew();
    rs.SetField("Codigo", kCodigo);
    IniCamposRegistro(rs);
    rs.Update();
    auto& f = static_cast<Inmobiliario&>(AbrirSeccion(2));
    MarcarModificado(f, false);
    return f;
  }
};

TEST_F(InmuebleAnterior, ElDialogoCovidEscribeLosCamposDelFormularioYLoMarca) {
  Inmobiliario& f = ConFila();
  FijarTexto(C(201), "0,00");
  prueba::Guion g;
  g.Formulario("MasDatosInm_Covid", [](QDialog& d) {
    auto& dialogo = static_cast<DialogoDetalle&>(d);
    EXPECT_EQ(dialogo.Cmp(1)->text(), "0,00") << "the form's amount";
    FijarTexto(*dialogo.Cmp(0), "12345678Z");
    FijarTexto(*dialogo.Cmp(1), "150,00");
    dialogo.CmOp_Click(1);
  });
  Pulsar("ImCovid");
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(C(202).text(), "12345678Z");
  // Compared as a number, so the way the form writes 150 does not matter.
  EXPECT_EQ(NumeroTecleado(C(201).text()), std::optional<Currency>(Currency(150)));
  EXPECT_TRUE(RegistroModificado(f));

  // An accessory property is told to give them on the main one.
  FijarTexto(C(34), "Sí");
  g.Mensaje("En un inmueble accesorio los gastos se deben informar en el inmueble principal.");
  Pulsar("ImCovid");
  EXPECT_FALSE(g.Pendiente());
}

TEST_F(InmuebleAnterior, ElSelectorMuestraUnInmuebleAccesorioCadaVez) {
  ConFila();
  FijarTexto(C(3), "Local / Vivienda arrendada sin reducción");
  prueba::Guion g;
  g.Formulario("MasDatosInm_Amortizacion", [](QDialog& d) {
    // Keyboard focus needs an active window; without this QApplication::focusWidget() below could
    // not report the dialog's field.
    QApplication::setActiveWindow(&d);
    auto* cb = d.findChild<QComboBox*>("CbIn");
    // A failed ASSERT leaves just this lambda; the test goes on after Pulsar.
    ASSERT_NE(cb, nullptr);
    QWidget* cajas[3] = {d.findChild<QWidget*>("PcIn0"), d.findChild<QWidget*>("PcIn1"), d.findChild<QWidget*>("PcIn2")};
    for (QWidget* c : cajas) ASSERT_NE(c, nullptr);
    EXPECT_FALSE(cajas[0]->isHidden());
    EXPECT_TRUE(cajas[1]->isHidden() && cajas[2]->isHidden());
    // The third panel lies exactly over the first, so switching shows it in the same place.
    EXPECT_EQ(cajas[2]->geometry(), cajas[0]->geometry());
    cb->setFocus();
    QTest::keyClick(cb, Qt::Key_Down);
    EXPECT_FALSE(cajas[0]->isHidden()) << "Down alone does not switch";
    // The list starts at item 0. Two Downs take it to item 2 while panel 0 stays up, and Return
    // then swaps in panel 2.
    QTest::keyClick(cb, Qt::Key_Down);
    QTest::keyClick(cb, Qt::Key_Return);
    EXPECT_TRUE(cajas[0]->isHidden());
    EXPECT_FALSE(cajas[2]->isHidden());
    // The identification (75) is the import's: the focus goes on to the item's type of acquisition.
    EXPECT_EQ(QApplication::focusWidget(), vex::Cmp(d, 78));
    static_cast<DialogoDetalle&>(d).CmOp_Click(0);
  });
  // The button opens the dialog modally, so the steps above have already run when this returns.
  Pulsar("ImSel_3");
  EXPECT_FALSE(g.Pendiente());
}

}  // namespace
}  // namespace vex
