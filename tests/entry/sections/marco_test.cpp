// The section form frame on the work-income form: the road from an empty section to a stored
// row, leaving the form, the tabs and what they leave for the register form's loop, the search,
// the preview and card interfaces, and a form opened from the result screen.
#include <QMenu>

#include "entry/engine/busqueda.h"
#include "entry/engine/estado_mnt.h"
#include "entry/sections/formulario_seccion.h"
#include "shell/menu_iconos.h"
#include "tests/entry/sections/seccion_prueba.h"

namespace vex {
namespace {

class Marco : public prueba::BaseSeccion {};

const QString kNoExisten = QStringLiteral("No existen registros. ¿Crear un registro ahora?");

TEST_F(Marco, FromAnEmptySectionToAStoredRow) {
  prueba::Guion g;
  g.Mensaje(kNoExisten, rb::Si);
  FormularioMnt& f = AbrirSeccion(1);
  EXPECT_EQ(f.objectName(), "Trabajo");
  EXPECT_EQ(f.Tabla(), "Rendimientos Trabajo");
  EXPECT_EQ(Filas(), 1) << "Yes stores a new row at once";
  EXPECT_EQ(f.windowTitle(), "Rendimientos del Trabajo - Registros (1)");
  EXPECT_EQ(qobject_cast<QLabel*>(&Control("LbCod"))->text(), "  000001 - GARCIA LOPEZ, ANA");
  EXPECT_EQ(C(1).text(), "Declarante") << "with the new-record defaults";
  ASSERT_EQ(Enfocado(), &C(0));
  QTest::keyClicks(&C(0), "ACME");
  for (int i = 0; i < 5; ++i) QTest::keyClick(Enfocado(), Qt::Key_Tab);
  ASSERT_EQ(Enfocado(), &C(5));
  QTest::keyClicks(&C(5), "1000");
  QTest::keyClick(&C(5), Qt::Key_Tab);
  EXPECT_EQ(C(5).text(), "1.000,00");
  EXPECT_EQ(Enfocado(), &C(6));
  Pulsar("LbOp_2");
  EXPECT_FALSE(f.Descargado());
  jet::Recordset rs = BDRenta.OpenRecordset("SELECT * FROM [Rendimientos Trabajo]", jet::dbOpenSnapshot);
  ASSERT_EQ(rs.RecordCount(), 1);
  EXPECT_EQ(rs.Field("Codigo").Texto(), kCodigo);
  EXPECT_EQ(rs.Field("EntidadPagadora").Texto(), "ACME");
  EXPECT_EQ(rs.Field("Ingresos").AsDouble(), 1000.0);
  EXPECT_FALSE(RegistroModificado(f));
}

TEST_F(Marco, NoToTheQuestionLeavesNothingAndNoRequest) {
  {
    prueba::Guion g;
    g.Mensaje(kNoExisten, rb::No);
    FormularioMnt& f = AbrirSeccion(1);
    EXPECT_TRUE(f.Descargado());
    EXPECT_EQ(f.windowTitle(), "Rendimientos del Trabajo - Registros (0)");
  }
  EXPECT_EQ(Filas(), 0);
  EXPECT_EQ(abierta.SeccionPendiente(), -1) << "back on the register form";
}

TEST_F(Marco, EscOnAnEditedRowAsksWhetherToSave) {
  const long fila = Fila("UNO");
  for (const int respuesta : {rb::Cancelar, rb::Si}) {
    FormularioMnt& f = AbrirSeccion(1);
    C(0).selectAll();
    QTest::keyClicks(&C(0), "DOS");
    QTest::keyClick(&C(0), Qt::Key_Tab);
    ASSERT_EQ(Enfocado(), &C(1));
    {
      // The first Esc closes the list the field opened, and nothing more.
      prueba::Guion g;
      QTest::keyClick(Enfocado(), Qt::Key_Escape);
      ASSERT_FALSE(f.Descargado());
      ASSERT_EQ(Enfocado(), &C(1));
      g.Mensaje("¿ Grabar antes de Salir ?", respuesta);
      QTest::keyClick(Enfocado(), Qt::Key_Escape);
    }
    EXPECT_EQ(f.Descargado(), respuesta == rb::Si);
    EXPECT_EQ(Columna(fila, "EntidadPagadora"), respuesta == rb::Si ? "DOS" : "UNO");
    EXPECT_EQ(abierta.SeccionPendiente(), -1);
  }
}

// What each way out leaves for the loop: the section it is to open next and the row.
TEST_F(Marco, WaysOutAndTheRequestTheyLeave) {
  const long fila = Fila("ACME", 10);
  {
    FormularioMnt& f = AbrirSeccion(1);
    Pulsar("LbOp_0");
    EXPECT_TRUE(f.Descargado()) << "SALIR on a clean row";
    EXPECT_EQ(abierta.SeccionPendiente(), -1);
  }
  {
    FormularioMnt& f = AbrirSeccion(1);
    C(5).setFocus();
    C(5).setText("20");
    Pulsar("LbOp_5");
    EXPECT_TRUE(f.Descargado()) << "Calcular";
    EXPECT_EQ(abierta.SeccionPendiente(), 99);
    EXPECT_EQ(Columna(fila, "Ingresos"), "20") << "saved first";
  }
  FormularioMnt& f = AbrirSeccion(1);
  Pulsar("LbMnt_1");
  EXPECT_FALSE(f.Descargado()) << "its own tab";
  C(5).setFocus();
  C(5).setText("30");
  QTest::mousePress(&Control("LbMnt_7"), Qt::LeftButton);
  EXPECT_TRUE(f.Descargado());
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(abierta.SeccionPendiente(), 7);
  EXPECT_EQ(abierta.ContadorPendiente(), "") << "the first row of that section";
  EXPECT_EQ(Columna(fila, "Ingresos"), "30");

  // The loop then opens the requested section.
  prueba::Guion g;
  g.Mensaje(kNoExisten, rb::No);
  FormularioMnt& otra = AbrirSeccion(abierta.SeccionPendiente(), abierta.ContadorPendiente());
  EXPECT_EQ(otra.objectName(), "TransFis");
  EXPECT_EQ(otra.windowTitle(), "Imputaciones A.T.E y U.T.E. - Registros (0)");
}

TEST_F(Marco, ARowThatFailsItsChecksKeepsTheFormOnATabClick) {
  const long fila = Fila("ACME", 10);
  FormularioMnt& f = AbrirSeccion(1);
  C(0).setFocus();
  C(0).clear();
  QTest::keyClick(&C(0), Qt::Key_Tab);
  {
    prueba::Guion g;
    g.Mensaje("Verificar los siguientes datos:\n\n=> Indicar el nombre de la entidad.\n");
    QTest::mousePress(&Control("LbMnt_9"), Qt::LeftButton);
  }
  EXPECT_FALSE(f.Descargado());
  EXPECT_EQ(abierta.SeccionPendiente(), -1);
  EXPECT_EQ(Enfocado(), &C(0));
  EXPECT_EQ(Columna(fila, "EntidadPagadora"), "ACME") << "nothing stored";
  {
    prueba::Guion g;
    g.Mensaje("Verificar los siguientes datos:\n\n=> Indicar el nombre de la entidad.\n");
    Pulsar("LbOp_2");
  }
  EXPECT_TRUE(RegistroModificado(f));
}

TEST_F(Marco, BuscarAndARightClickOnATabGoThroughTheSearchWindow) {
  Fila("UNO");
  const long dos = Fila("DOS");
  const long reduccion = FilaEn("Reducciones Base", "DescripcionEntidad", "PLAN");
  QStringList tipos;
  QString respuesta;
  puerto.buscar = [&](const Busqueda& b, jet::Recordset&) {
    tipos << b.tipo;
    return respuesta;
  };
  FormularioMnt& f = AbrirSeccion(1);
  respuesta = QString::number(dos);
  Pulsar("LbMov_2");
  EXPECT_EQ(C(0).text(), "DOS");
  respuesta.clear();
  QTest::mousePress(&Control("LbMnt_9"), Qt::RightButton);
  EXPECT_FALSE(f.Descargado()) << "a cancelled search stays";
  respuesta = QString::number(reduccion);
  QTest::mousePress(&Control("LbMnt_9"), Qt::RightButton);
  EXPECT_TRUE(f.Descargado());
  EXPECT_EQ(abierta.SeccionPendiente(), 9);
  EXPECT_EQ(tipos, QStringList({"Trabajo", "Reducciones", "Reducciones"}));

  FormularioMnt& otra = AbrirSeccion(abierta.SeccionPendiente(), abierta.ContadorPendiente());
  EXPECT_EQ(otra.objectName(), "Reducciones");
  EXPECT_EQ(C(0).text(), "PLAN") << "on the chosen row";
}

TEST_F(Marco, PreviewAndCardThroughTheirInterfaces) {
  Fila("UNO");
  QStringList vistas, partes;
  puerto.vistaPrevia = [&](const QString& seccion, const QString& codigo) {
    vistas << seccion + ":" + codigo;
  };
  puerto.listarSubFicha = [&](int parte, const QString& codigo, const QString& titulo,
                                              const QString&) {
    partes << QString::number(parte) + ":" + codigo + ":" + titulo;
  };
  // The popup's preview item as the wiring gives it.
  MenuConIconos::Acciones acciones;
  acciones.vistaPreviaSeccion = VistaPreviaSeccionConMenu;
  MenuIconos().FijarAcciones(acciones);
  FormularioMnt& f = AbrirSeccion(1);
  Pulsar("LbOp_6");
  MenuConIconos& m = MenuIconos();
  ASSERT_TRUE(m.MnuOjo()->isVisible());
  EXPECT_EQ(m.FrmName, "Trabajo");
  m.MnuOjo()->hide();
  m.MnOp_Click(0);
  EXPECT_EQ(vistas, QStringList{"1:000001"});
  EXPECT_FALSE(f.Descargado()) << "no section was asked for in the preview";
  Pulsar("LbOp_4");
  EXPECT_EQ(partes, QStringList{"2:000001:  000001 - GARCIA LOPEZ, ANA"});
  puerto.vistaPrevia = nullptr;
  puerto.listarSubFicha = nullptr;
}

TEST_F(Marco, FromTheResultScreenNoTabsCalculationOrPreview) {
  Fila("UNO");
  bool vista = false;
  puerto.vistaPrevia = [&](const QString&, const QString&) { vista = true; };
  FormularioMnt& f = AbrirSeccion(1, {}, "PC");
  for (int i = 0; i <= 14; ++i) EXPECT_FALSE(Control("LbMnt_" + QString::number(i)).isEnabled()) << i;
  for (const char* c : {"LbOp_5", "ImOp_5", "LbOp_6", "ImOp_6"}) EXPECT_FALSE(Control(c).isEnabled()) << c;
  EXPECT_TRUE(Control("LbOp_2").isEnabled());
  QTest::mousePress(&Control("LbMnt_3"), Qt::LeftButton);
  Pulsar("LbOp_5");
  Pulsar("LbOp_6");
  QTest::keyClick(&C(0), Qt::Key_K, Qt::ControlModifier);
  EXPECT_FALSE(f.Descargado());
  EXPECT_FALSE(MenuIconos().MnuOjo()->isVisible());
  EXPECT_FALSE(vista);
  EXPECT_EQ(abierta.SeccionPendiente(), -1);
  puerto.vistaPrevia = nullptr;
}

// A section form with a picker beside one of its fields, as the wealth-data form has.
class ConSelector : public FormularioSeccionMnt {
 public:
  explicit ConSelector(PuertoMnt& puerto) : FormularioSeccionMnt(puerto, 12, "Otros Datos del Patrimonio") {
    ColumnaCampos(8, kArriba, 200, 160, {{0, "Descripción"}, {34, "País"}, {18, "ISIN"}});
    CamposConSelector({34, 18}, {34}, 45);
  }
  void ImBrw_Click() override { pulsados << TagDe(*this, "ImBrw"); }
  static inline QStringList pulsados;
};

TEST_F(Marco, ThePickerButtonBesideItsFields) {
  puerto.secciones[12] = [](PuertoMnt& p) { return std::make_unique<ConSelector>(p); };
  BDRenta.Execute("INSERT INTO [Datos Patrimoniales] (Codigo) VALUES (?)", {kCodigo});
  ConSelector::pulsados.clear();
  FormularioMnt& f = AbrirSeccion(12);
  EXPECT_EQ(f.objectName(), "OtrosDatos");
  QWidget& boton = Control("ImBrw");
  EXPECT_FALSE(boton.isVisible());
  C(34).setFocus();
  ASSERT_TRUE(boton.isVisible());
  const QRect campo = C(34).geometry();
  EXPECT_EQ(boton.geometry().topLeft(), QPoint(campo.right() + 1 + 3, campo.top() - 1)) << "45 twips after, 15 above";
  EXPECT_EQ(boton.height(), campo.height() + 2);
  EXPECT_EQ(TagDe(f, "ImBrw"), "34");
  QTest::keyClick(&C(34), Qt::Key_L, Qt::ControlModifier);
  QTest::keyClick(&C(34), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(C(34).text(), "") << "the key is swallowed";
  C(18).setFocus();
  EXPECT_TRUE(boton.isVisible());
  EXPECT_EQ(TagDe(f, "ImBrw"), "18");
  QTest::keyClick(&C(18), Qt::Key_L, Qt::ControlModifier);
  EXPECT_EQ(ConSelector::pulsados, QStringList{"34"}) << "Ctrl+L only where the form says";
  Pulsar("ImBrw");
  EXPECT_EQ(ConSelector::pulsados, QStringList({"34", "18"}));
  C(0).setFocus();
  EXPECT_FALSE(boton.isVisible()) << "other fields hide it";
}

}  // namespace
}  // namespace vex
