// The general view of taxpayers: its counts, its positioning, the cell messages and the count
// over the cell, sorting and searching, and its answers through the taxpayer form.
#include "entry/register/vista_general.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

#include "entry/engine/secciones.h"
#include "entry/register/brw_mnt.h"
#include "shell/bases_datos.h"
#include "tests/entry/register/busquedas_prueba.h"

namespace vex {
namespace {

// Sets up taxpayers and a few section records, then drives the view through its grid, labels and
// count box. Some tests open the view directly; others go through the taxpayer form, whose port
// calls the view and acts on the answer it returns.
class Vista : public prueba::BaseBusquedas {
 protected:
  void SetUp() override {
    BaseBusquedas::SetUp();
    Contribuyente("Z9", "OTRA", 0);  // of another application only
    // Listed by holder: PRIMERA first.
    Fila("Rendimientos Trabajo", "B2", "Perceptor", QString("D-Declarante"));
    Fila("Rendimientos Trabajo", "B2", "Perceptor", QString("C-Cónyuge"));
    // The spouse's row, added second, gets PRIMERA and the declarant's gets SEGUNDA. Listing order
    // is thus the reverse of insertion order, and a grid that was not sorted would be noticed.
    BDRenta.Execute("UPDATE [Rendimientos Trabajo] SET EntidadPagadora = IIf(Left(Perceptor,1) = 'C', 'PRIMERA', 'SEGUNDA')");
    Fila("Autonomicas09", "B2");
    // Belongs to the taxpayer who must not be listed, so it must not show up in anybody's counts.
    Fila("Capital Mobiliario", "Z9");
    AtacharFichero("Contribuyentes", {}, RutaBDGeneral(), BDRenta);
  }
  void TearDown() override {
    vista.reset();
    BaseBusquedas::TearDown();
  }
  VistaGeneral& AbrirVista(const QString& codigo) {
    // Opening another view destroys the previous one, so a reference kept from an earlier call is
    // no longer valid.
    vista = std::make_unique<VistaGeneral>(codigo);
    vista->show();
    return *vista;
  }
  QString Celda(int fila, int columna) const { return vista->Dg()->model()->index(fila, columna).data().toString(); }
  void IrA(int fila, int columna) {
    QTableView* g = vista->Dg();
    g->setCurrentIndex(g->model()->index(fila, columna));
  }
  QString Mensaje(int i) const { return vista->findChild<QLabel*>(QString("LbMsg_%1").arg(i))->text(); }
  QLineEdit* TxDg() const { return vista->findChild<QLineEdit*>("TxDg"); }

  std::unique_ptr<VistaGeneral> vista;
};

TEST_F(Vista, CountsPerSectionOfThisApplicationsTaxpayers) {
  VistaGeneral& v = AbrirVista({});
  EXPECT_EQ(v.windowTitle(), "Vista General (ordenado por Código)");
  ASSERT_EQ(prueba::BaseBusquedas::ColumnaGrid(*v.Dg(), 0), (QStringList{"A1", "B2", "C3"})) << "Z9's Apl2 is 0";
  EXPECT_EQ(v.Dg()->model()->columnCount(), 17);
  EXPECT_EQ(Celda(1, 2), "APELLIDOB2 LOPEZ, BEATRIZ");
  // The first three columns are code, N.I.F. and name, so section s stands in column 3 + s: work
  // income, section 1, is column 4, and regional deductions, section 11, column 14. Fourteen
  // sections make the 17 columns.
  EXPECT_EQ(Celda(1, 3 + 1), "2") << "work income";
  EXPECT_EQ(Celda(1, 3 + 11), "1") << "D.Autonómicas";
  EXPECT_EQ(Celda(1, 3 + 3), "");
  // No records anywhere: empty counts, and 0 regional deductions.
  for (int s = 0; s < 14; ++s) EXPECT_EQ(Celda(0, 3 + s), s == 11 ? "0" : "") << s;
  EXPECT_EQ(v.Dg()->model()->headerData(3, Qt::Horizontal).toString(), "0");
  EXPECT_EQ(v.Dg()->model()->headerData(16, Qt::Horizontal).toString(), "13");
  EXPECT_EQ(v.findChild<QLabel*>("lb_0")->text(), "Vista general de todos los códigos de KWO");
  EXPECT_LE(v.width(), 1366);
  EXPECT_LE(v.height(), 768);
}

TEST_F(Vista, OpensOnTheFirstCodeNotBelowTheGivenOne) {
  // "B" has no exact match and stops at B2, the next code up. "ZZZ" lies after all of them and
  // falls back to the last row, while an empty code gives the first.
  for (const auto& [codigo, fila] : {std::pair{"B", 1}, {"B2", 1}, {"ZZZ", 2}, {"", 0}}) {
    AbrirVista(codigo);
    EXPECT_EQ(vista->FilaActual(), fila) << codigo;
  }
}

TEST_F(Vista, TheCellMessagesAndTheCountOverTheCell) {
  VistaGeneral& v = AbrirVista("B2");
  EXPECT_EQ(Mensaje(0), " Return o Doble-Click para seleccionar el código");
  EXPECT_EQ(Mensaje(1), " Seleccione con el ratón la cabecera de esta columna para ordenarla.");
  EXPECT_FALSE(TxDg()->isVisible());
  IrA(1, 4);
  EXPECT_EQ(Mensaje(0), " Return para ir a Rdtos. Trabajo");
  EXPECT_EQ(Mensaje(1), " Hay 2 registro(s) de Rdtos. Trabajo (pulse F4 para verlos ...)");
  ASSERT_TRUE(TxDg()->isVisible());
  EXPECT_EQ(TxDg()->text(), "2");
  EXPECT_EQ(TxDg()->toolTip(), " Ver los registros ... ");
  const QRect celda = v.Dg()->visualRect(v.Dg()->currentIndex());
  // The cell's rectangle is relative to the grid's viewport and the count box's to the view, so
  // one has to be mapped before the two can be compared.
  EXPECT_EQ(TxDg()->geometry().topLeft(), v.Dg()->viewport()->mapTo(&v, celda.topLeft()));
  EXPECT_EQ(TxDg()->width(), celda.width() + 1);
  // With no records there is nothing to count or list, yet Enter still leads to the section, so
  // only the first message stays.
  IrA(1, 3 + 2);
  EXPECT_EQ(Mensaje(0), " Return para ir a Inmobiliario");
  EXPECT_EQ(Mensaje(1), "");
  EXPECT_FALSE(TxDg()->isVisible());

  // Scrolling moves the cell: back to the code, the count hidden.
  for (int i = 0; i < 40; ++i) Contribuyente(QString("D%1").arg(i, 2, 10, QChar('0')), "MAS", 1);
  v.MontarConsulta(0);
  IrA(1, 4);
  ASSERT_TRUE(TxDg()->isVisible());
  // triggerAction moves the bar the way a user's action does, signal included, which setValue
  // would not.
  v.Dg()->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(v.ColumnaActual(), 0);
  EXPECT_FALSE(TxDg()->isVisible());
}

TEST_F(Vista, HeadingsSortTheFirstThreeColumnsOnly) {
  VistaGeneral& v = AbrirVista({});
  prueba::Guion guion;
  prueba::BaseBusquedas::ClicCabecera(*v.Dg(), 1);
  EXPECT_EQ(v.windowTitle(), "Vista General (ordenado por N.I.F.)");
  EXPECT_EQ(prueba::BaseBusquedas::ColumnaGrid(*v.Dg(), 0), (QStringList{"B2", "C3", "A1"}));
  EXPECT_EQ(v.findChild<QLabel*>("ImBuscar")->toolTip(), " Buscar registro por  'N.I.F.' ");
  guion.Mensaje("No se permite ordenar por esta columna.");
  prueba::BaseBusquedas::ClicCabecera(*v.Dg(), 5);
  EXPECT_EQ(guion.Vistas().back().titulo, "Información");
  // The refused click must leave the previous sort column in place, and the searches below depend
  // on that.
  EXPECT_EQ(v.ColumnaOrden(), 1);
  // Sorted by NIF, a NIF prefix stands on the first NIF not below it.
  guion.Entrada("Introducir el valor a buscar:", "15");
  v.ImBuscar_Click();
  EXPECT_EQ(Celda(v.FilaActual(), 0), "C3");
  EXPECT_EQ(v.ColumnaActual(), 1);
  guion.Entrada("Introducir el valor a buscar:", "9");  // after every NIF: the last row
  v.ImBuscar_Click();
  EXPECT_EQ(Celda(v.FilaActual(), 0), "A1");
  guion.Entrada("Introducir el valor a buscar:", "  ");  // blank: nothing
  v.ImBuscar_Click();
  EXPECT_EQ(Celda(v.FilaActual(), 0), "A1");
  // Window 0 was the refusal to sort, so the first search is window 1.
  EXPECT_EQ(guion.Vistas().at(1).texto, " Buscar registro por  'N.I.F.' \n\n\nIntroducir el valor a buscar:");
  EXPECT_EQ(guion.Vistas().at(1).titulo, "Buscar un registro ...");
  // Sorted by name, the search reads the shown name.
  prueba::BaseBusquedas::ClicCabecera(*v.Dg(), 2);
  // The lower-case text is the start of "APELLIDOB2 LOPEZ, BEATRIZ", the name as the grid shows
  // it.
  guion.Entrada("Introducir el valor a buscar:", "apellidob");
  v.ImBuscar_Click();
  EXPECT_EQ(Celda(v.FilaActual(), 0), "B2") << "without regard to case";
  EXPECT_FALSE(guion.Pendiente());
}

TEST_F(Vista, EnterOnATaxpayerShowsItInTheTaxpayerForm) {
  prueba::Guion guion;
  EntradaDatos& f = Abrir();
  QString respuesta;
  // The answer is kept for the checks and also returned, so the taxpayer form goes on with it as
  // usual.
  puerto.vistaGeneral = [&](const QString& codigo) { return respuesta = AbrirVistaGeneral(codigo); };
  guion.Formulario("VistaGeneral", [&](QDialog& d) {
    auto& v = static_cast<VistaGeneral&>(d);
    EXPECT_EQ(v.FilaActual(), 0) << "on the form's taxpayer";
    v.Dg()->setCurrentIndex(v.Dg()->model()->index(2, 1));
    QTest::keyClick(v.Dg(), Qt::Key_Return);
  });
  f.ImVistaGen_Click();
  // The answer has three parts: where to go, the taxpayer's code and the record's counter.
  // Choosing only a taxpayer gives "E" and counter 0; the next test gets section 1 and a real
  // counter.
  EXPECT_EQ(respuesta, "E,C3,0");
  EXPECT_EQ(Mostrado(), "C3");
  EXPECT_FALSE(guion.Pendiente());
}

TEST_F(Vista, F4OnACountOpensThatSectionsRecordAndTheLoopOpensItsForm) {
  QStringList abiertos;
  // A plain maintenance form, built from the section's own form name and table, stands in for the
  // work income form. That is enough to see what it is opened with.
  puerto.formularios.secciones[1] = [](PuertoMnt& p) {
    const Seccion* s = SeccionDe(1);
    return std::make_unique<FormularioMnt>(p, s->formulario, s->tabla, s->formulario);
  };
  const QString segundo =
      BDRenta.OpenRecordset("SELECT Contador FROM [Rendimientos Trabajo] WHERE EntidadPagadora = 'SEGUNDA'", jet::dbOpenSnapshot)
          .Field("Contador")
          .Texto();
  prueba::Guion guion;
  EntradaDatos& f = Abrir();
  QString respuesta;
  puerto.vistaGeneral = [&](const QString& codigo) { return respuesta = AbrirVistaGeneral(codigo); };
  QStringList filasRejilla;
  guion.Formulario("VistaGeneral", [&](QDialog& d) {
    auto& v = static_cast<VistaGeneral&>(d);
    v.Dg()->setCurrentIndex(v.Dg()->model()->index(1, 4));
    QTest::keyClick(v.Dg(), Qt::Key_F4);
  });
  guion.Formulario("BrwMnt", [&](QDialog& d) {
    auto* g = d.findChild<QTableView*>("DbGrid");
    filasRejilla = prueba::BaseBusquedas::ColumnaGrid(*g, 1);
    // One step down goes to SEGUNDA, so the test would notice an answer that just took the first
    // record of the list.
    QTest::keyClick(g, Qt::Key_Down);
    QTest::keyClick(g, Qt::Key_Return);
  });
  guion.Formulario("Trabajo", [&](QDialog& d) {
    auto& t = static_cast<FormularioMnt&>(d);
    abiertos << t.IndiceSeccion() + "/" + t.ContadorInicial() + "/" + t.CodigoContribuyente();
  });
  // All the windows open inside this one call: the view, the section's grid above it, then the
  // section's form once the view has answered.
  f.ImVistaGen_Click();
  EXPECT_EQ(filasRejilla, (QStringList{"PRIMERA", "SEGUNDA"}));
  EXPECT_EQ(respuesta, "1,B2," + segundo);
  EXPECT_EQ(abiertos, QStringList{"1/" + segundo + "/B2"});
  EXPECT_EQ(Mostrado(), "B2");
  EXPECT_FALSE(guion.Pendiente());
}

TEST_F(Vista, LeavingTheSectionsGridKeepsTheViewOpen) {
  VistaGeneral& v = AbrirVista("B2");
  prueba::Guion guion;
  guion.Formulario("BrwMnt", [](QDialog& d) { QTest::keyClick(d.findChild<QTableView*>("DbGrid"), Qt::Key_Escape); });
  IrA(1, 4);
  // Esc in the section's grid closes that grid alone and sets no answer. Only the second Esc, sent
  // to the view's own grid, closes the view.
  QTest::mouseClick(TxDg(), Qt::LeftButton);  // the count over the cell opens the section too
  EXPECT_TRUE(v.isVisible());
  EXPECT_TRUE(v.Respuesta().isEmpty());
  QTest::keyClick(v.Dg(), Qt::Key_Escape);
  EXPECT_FALSE(v.isVisible());
  EXPECT_TRUE(v.Respuesta().isEmpty());
  EXPECT_FALSE(guion.Pendiente());
}

}  // namespace
}  // namespace vex
