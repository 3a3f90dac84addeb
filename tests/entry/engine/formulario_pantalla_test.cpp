// The chrome of the data-entry forms: tabs, bars, titles and their upkeep.
#include <QLabel>
#include <QLineEdit>

#include "entry/engine/campos.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/pantalla_mnt.h"
#include "entry/engine/registro_mnt.h"
#include "platform/ui/controles.h"
#include "shell/colores.h"
#include "entry/engine/secciones.h"
#include "tests/entry/engine/formulario_prueba.h"

namespace vex {
namespace {

using prueba::BaseFormulario;
using prueba::FormularioTrabajo;

// Checks the widgets around the data fields: tab captions, tooltips, colours, underlines, the
// enabled state of the labels, and window titles and sizes. Tests on a section form store rows
// first, call Abrir, then look the widgets up by object name in the form it opened, so Control
// works only after Abrir. Others call one helper on a bare QWidget that has just the names it
// needs. Changes to the shared port reach an open form's labels through ActualizarDisponibles.
class Pantalla : public BaseFormulario {
 protected:
  // A widget missing under that name, or present but not a T, fails the test with the name in the
  // message; the null is still returned, as EXPECT does not stop the test.
  template <typename T = QWidget>
  T* Control(const QString& nombre) {
    T* c = formulario->findChild<T*>(nombre);
    EXPECT_NE(c, nullptr) << nombre.toStdString();
    return c;
  }
  QLabel* Etiqueta(const QString& nombre) { return Control<QLabel>(nombre); }
};

TEST_F(Pantalla, TheLookOfASectionForm) {
  // With no row, opening would ask whether to create one, and that box would need a script.
  Fila("UNO");
  FormularioTrabajo& f = Abrir();
  const char* pestanas[] = {"Unidad Familiar", "Rdtos. del Trabajo", "Inmobiliario", "Mobiliario",
                            "Actividades Directas", "Mód.Empresariales", "Agrícolas-Ganaderas", "A.T.E. y U.T.E.",
                            "Ganancias-Pérdidas", "Reducciones", "Ded.Generales", "Ded.Autonómicas",
                            "O.D.Patrimonio", "C.Pendientes", "AEAT Ver"};
  for (int i = 0; i <= 14; ++i) {
    QLabel* lb = Etiqueta("LbMnt_" + QString::number(i));
    EXPECT_EQ(lb->text(), QString::fromUtf8(pestanas[i]));
    const Shape* carpeta = Control<Shape>("Carpeta_" + QString::number(i));
    // 80 / 15 is integer division, giving 5 pixels. Only the top edge moves, so the label is 5
    // pixels shorter than its shape and both end at the same bottom.
    EXPECT_EQ(lb->geometry(), carpeta->geometry().adjusted(0, 80 / 15, 0, 0)) << "over its shape, 80 twips down";
    EXPECT_EQ(carpeta->ColorFondo(), ColorTema1);
    EXPECT_EQ(ColorTextoDe(*lb), ColorBlanco);
  }
  EXPECT_EQ(Etiqueta("LbMnt_14")->toolTip(), kFuncionNoDisponible) << "no fiscal-data window in this build";
  EXPECT_FALSE(Etiqueta("LbMnt_14")->isEnabled());
  EXPECT_FALSE(Etiqueta("LbOp_4")->isEnabled()) << "no card report either";
  EXPECT_EQ(Etiqueta("ImOp_4")->toolTip(), kFuncionNoDisponible);
  // An empty function is enough to count as available. The port is reset right after the refresh,
  // yet the checks below still see the tab enabled, because labels keep the state of the last
  // ActualizarDisponibles.
  puerto.menuDatosFiscales = [] {};
  f.ActualizarDisponibles();
  puerto.menuDatosFiscales = nullptr;
  EXPECT_EQ(Etiqueta("LbMnt_14")->toolTip(), " Ver los datos fiscales en la AEAT ");
  EXPECT_TRUE(Etiqueta("LbMnt_14")->isEnabled());
  puerto.secciones.erase(3);
  f.ActualizarDisponibles();
  EXPECT_FALSE(Etiqueta("LbMnt_3")->isEnabled()) << "a section without its form";
  EXPECT_EQ(Etiqueta("LbMnt_3")->toolTip(), kFuncionNoDisponible);
  EXPECT_NE(Etiqueta("LbMnt_3")->palette().color(QPalette::Disabled, QPalette::WindowText), ColorBlanco)
      << "and greyed";
  // Calling the handler directly bypasses Qt, which would not deliver a mouse press to a disabled
  // label, so this tests the handler's own check.
  f.LbMnt_MouseDown(3, Qt::LeftButton);
  EXPECT_FALSE(f.Descargado()) << "it does nothing";
  EXPECT_TRUE(Etiqueta("LbMnt_2")->isEnabled());
  EXPECT_EQ(Etiqueta("LbVEX")->text(), "EJERCICIO  2022");
  EXPECT_TRUE(Etiqueta("LbVEX")->isVisible());
  EXPECT_EQ(Etiqueta("LbManAeat")->toolTip(), " Datos traspasados desde la AEAT ");
  EXPECT_FALSE(Etiqueta("LbManAeat")->isVisible());
  EXPECT_EQ(Etiqueta("ImVista")->toolTip(), " Ver más opciones...");
  EXPECT_EQ(ColorFondoDe(*Etiqueta("LbCod")), ColorTitulo);
  EXPECT_EQ(Etiqueta("LbCod")->text(), "  000001 - GARCIA LOPEZ, ANA") << "the taxpayer title at the first activation";
  const char* operaciones[] = {"SALIR", "Eliminar", "Grabar", "Nuevo", "Ficha", "Calcular", " V.Previa "};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Etiqueta("LbOp_" + QString::number(i))->text(), operaciones[i]);
  const char* movimientos[] = {"Primero", "Anterior", "Buscar", "Siguiente", "Ultimo"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Etiqueta("LbMov_" + QString::number(i))->text(), movimientos[i]);
  EXPECT_EQ(ColorFondoDe(*f.Cmp(0)), ColorTema5) << "fields in the field colour";
}

TEST_F(Pantalla, TheRegisterFormsOwnTabAndCaption) {
  QWidget f;
  f.setObjectName("EntradaDatos");
  f.setWindowTitle("Entrada de Datos");
  auto* tab = new QLabel(&f);
  tab->setObjectName("LbMnt_14");
  IniPantallaMnt(f);
  EXPECT_EQ(tab->text(), "AEAT Importar");
  EXPECT_EQ(tab->toolTip(), " Importar los datos fiscales desde la AEAT ");
  EXPECT_EQ(f.windowTitle(), "Entrada de Datos - EJERCICIO 2022");
}

TEST_F(Pantalla, TheTaxpayerTitleWithoutNameData) {
  EXPECT_EQ(TituloContribuyente(&abierta), "  000001 - GARCIA LOPEZ, ANA");
  // Only the code in field 0 is left, and the " - " separator must go together with the names.
  for (int i = 1; i <= 3; ++i) vex::Cmp(entrada, i)->clear();
  EXPECT_EQ(TituloContribuyente(&abierta), "  000001");
}

TEST_F(Pantalla, TabsOfTheSectionsThatHoldRowsAreUnderlined) {
  Fila("UNO");
  // Matches community '01', which SetUp gives the taxpayer, so tab 11 is underlined. The next row
  // belongs to another code, so tab 3 must stay plain.
  BDRenta.Execute("INSERT INTO [Autonomicas01] (Codigo) VALUES (?)", {kCodigo});
  BDRenta.Execute("INSERT INTO [Capital Mobiliario] (Codigo) VALUES (?)", {"OTRO"});
  Abrir();
  for (int i = 0; i <= 13; ++i)
    EXPECT_EQ(Etiqueta("LbMnt_" + QString::number(i))->font().underline(), i == 1 || i == 11) << i;
  // Blanks count as no community. The Autonomicas01 row is still there, so only the community can
  // remove the mark; the requery makes the open recordset see the change.
  BDGeneral.Execute("UPDATE Contribuyentes SET ComunidadAutonoma = '  '");
  RsContribuyentes.Requery();
  Abrir();
  EXPECT_FALSE(Etiqueta("LbMnt_11")->font().underline()) << "no community, no regional mark";
  EXPECT_TRUE(Etiqueta("LbMnt_1")->font().underline());
}

TEST_F(Pantalla, TheAgencyMarkFollowsTheRow) {
  Fila("UNO");
  Fila("DOS");
  BDRenta.Execute("UPDATE [Rendimientos Trabajo] SET AEAT = 1 WHERE EntidadPagadora = 'DOS'");
  FormularioTrabajo& f = Abrir();
  EXPECT_FALSE(Etiqueta("LbManAeat")->isVisible());
  // The form opens on UNO, which has no mark; Siguiente moves to DOS, the one row with AEAT set.
  f.LbMov_Click(3);
  EXPECT_TRUE(Etiqueta("LbManAeat")->isVisible());
}

TEST_F(Pantalla, EnablingTheOperationsAndTheFields) {
  Fila("UNO");
  FormularioTrabajo& f = Abrir();
  HabilitarOperaciones(f, false);
  for (int i = 0; i <= 14; ++i) EXPECT_FALSE(Etiqueta("LbMnt_" + QString::number(i))->isEnabled());
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(Etiqueta("LbMov_" + QString::number(i))->isEnabled());
  for (int i : {1, 2, 4, 5, 6}) EXPECT_FALSE(Etiqueta("LbOp_" + QString::number(i))->isEnabled()) << i;
  EXPECT_TRUE(Etiqueta("LbOp_3")->isEnabled()) << "Nuevo is always enabled";
  EXPECT_TRUE(Etiqueta("LbOp_0")->isEnabled()) << "SALIR is left alone";
  f.LbMov_Click(3);
  f.LbOp_Click(2);
  EXPECT_FALSE(f.Descargado()) << "disabled labels do nothing";
  HabilitarOperaciones(f, true);
  EXPECT_TRUE(Etiqueta("LbMov_2")->isEnabled());

  // Focus on field 1 brings up its list, so the check after HabilitarCampos proves that disabling
  // hides an open list.
  f.Cmp(1)->setFocus();
  ASSERT_TRUE(Control("LsCmp")->isVisible());
  HabilitarCampos(f, false);
  EXPECT_FALSE(Control("LsCmp")->isVisible());
  EXPECT_FALSE(f.Cmp(0)->isEnabled());
  EXPECT_FALSE(f.Cmp(25)->isEnabled());
  HabilitarCampos(f, true);
  EXPECT_TRUE(f.Cmp(0)->isEnabled());
  LimpiarCampos(f);
  EXPECT_EQ(f.Cmp(0)->text(), "");
  EXPECT_EQ(f.Cmp(1)->text(), "");

  // The same helper on a form named EntradaDatos must skip field 0, whereas the section form above
  // had it disabled.
  QWidget e;
  e.setObjectName("EntradaDatos");
  for (int i = 0; i < 2; ++i) (new QLineEdit(&e))->setObjectName("Cmp_" + QString::number(i));
  HabilitarCampos(e, false);
  EXPECT_TRUE(vex::Cmp(e, 0)->isEnabled()) << "the register form keeps its code field";
  EXPECT_FALSE(vex::Cmp(e, 1)->isEnabled());
}

TEST_F(Pantalla, TheCaptionCount) {
  QWidget f;
  f.setWindowTitle("Rendimientos del Trabajo - Registros");
  jet::Recordset rs = BDRenta.OpenRecordset("Rendimientos Trabajo", jet::dbOpenTable);
  TituloConRegistros(f, rs);
  EXPECT_EQ(f.windowTitle(), "Rendimientos del Trabajo - Registros (0)");
  Fila("UNO");
  rs.Requery();
  // The second call must replace the count already in the caption: "(0)" becomes "(1)", not "(0)
  // (1)".
  TituloConRegistros(f, rs);
  EXPECT_EQ(f.windowTitle(), "Rendimientos del Trabajo - Registros (1)");
}

TEST(AjustarFormInforme, ScreenHighLessATitleAndCentred) {
  QWidget v;
  const QSize pantalla = PantallaTwips(v);
  ASSERT_GT(pantalla.height(), 8000);
  for (const bool ancho : {false, true}) {
    AjustarFormInforme(v, 30, 60, ancho);
    const int anchura = ancho ? 17500 : 13000;
    EXPECT_EQ(v.size(), QSize(anchura / 15, (pantalla.height() - 800) / 15));
    // The second argument shifts down and the third shifts right, both in twips. On a screen 28800
    // twips wide, the narrow form gets x = (7900 + 60) / 15 = 530, and y = (400 + 30) / 15 = 28 on
    // any screen.
    EXPECT_EQ(v.pos(), QPoint(((pantalla.width() - anchura) / 2 + 60) / 15, (800 / 2 + 30) / 15));
  }
}

TEST(NombreOperacion, NamesOfTheOperations) {
  EXPECT_EQ(NombreOperacion(0), "PRIMERO");
  // The trailing space is part of the expected name.
  EXPECT_EQ(NombreOperacion(1), "ANTERIOR ");
  EXPECT_EQ(NombreOperacion(9), "CALCULO");
  // Numbers just outside 0 to 9, on either side, give an empty name.
  EXPECT_EQ(NombreOperacion(10), "");
  EXPECT_EQ(NombreOperacion(-1), "");
}

}  // namespace
}  // namespace vex
