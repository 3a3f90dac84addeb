// Saving the shown record: one transaction, the validation first, the derived columns, a lock
// met on the way, and the changed mark.
#include <QAbstractButton>
#include <QCheckBox>

#include "entry/engine/campos.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/registro_mnt.h"
#include "entry/engine/validacion.h"
#include "platform/ui/controles.h"
#include "shell/colores.h"
#include "tests/entry/engine/formulario_prueba.h"

namespace vex {
namespace {

using prueba::BaseFormulario;
using prueba::FormularioTrabajo;

class Grabar : public BaseFormulario {
 protected:
  void TearDown() override {
    if (otra.IsOpen()) {
      try {
        ws2.Rollback();
      } catch (const std::exception&) {
      }
      otra.Close();
    }
    BaseFormulario::TearDown();
  }
  // Another user writing to the detail database, holding its lock until Soltar.
  void Bloquear() {
    otra = ws2.OpenDatabase(RutaBDRenta(), false, false, ConexionBD());
    ws2.BeginTrans();
    otra.Execute("UPDATE [Rendimientos Trabajo] SET Ingresos = 1 WHERE Codigo = 'OTRO'");
  }
  void Soltar() { ws2.Rollback(); }

  jet::Workspace ws2;
  jet::Database otra;
};

TEST_F(Grabar, ALockAnsweredRetryCommitsOnce) {
  const long fila = Fila("ACME", 10);
  FormularioTrabajo& f = Abrir();
  Campo(0).setText("NUEVA");
  QTest::keyClick(&Campo(0), Qt::Key_Tab);
  ASSERT_TRUE(RegistroModificado(f));
  Bloquear();
  int cajas = 0;
  prueba::Guion g;
  g.Mensaje(" bloqueado(a) en estos momentos.", rb::Reintentar);
  prueba::AccionAlMensaje soltar([&](const QString&) {
    if (++cajas == 1) Soltar();
  });
  EXPECT_TRUE(RegGrabar(f, f.Rs()));
  EXPECT_EQ(cajas, 1);
  EXPECT_EQ(Columna(fila, "EntidadPagadora"), "NUEVA");
  EXPECT_FALSE(RegistroModificado(f));
  EXPECT_EQ(f.Rs().EditMode(), jet::dbEditNone);
}

TEST_F(Grabar, ALockAnsweredCancelRollsBackAndKeepsTheRecordMarked) {
  const long fila = Fila("ACME", 10);
  FormularioTrabajo& f = Abrir();
  Campo(0).setText("NUEVA");
  QTest::keyClick(&Campo(0), Qt::Key_Tab);
  Bloquear();
  {
    prueba::Guion g;
    g.Mensaje(" bloqueado(a) en estos momentos.", rb::Cancelar);
    EXPECT_FALSE(RegGrabar(f, f.Rs()));
  }
  Soltar();
  EXPECT_EQ(Columna(fila, "EntidadPagadora"), "ACME");
  EXPECT_TRUE(RegistroModificado(f)) << "a record that could not be stored still asks to be saved";
  EXPECT_EQ(Campo(0).text(), "NUEVA") << "the screen keeps what was typed";
  EXPECT_EQ(f.Rs().EditMode(), jet::dbEditNone);
  {
    prueba::Guion g;
    g.Mensaje("¿ Grabar antes de Salir ?", rb::Si);
    f.LbOp_Click(0);
  }
  EXPECT_TRUE(f.Descargado());
  EXPECT_EQ(Columna(fila, "EntidadPagadora"), "NUEVA");
}

TEST_F(Grabar, TwoFailingRulesGiveOneBoxAndTheFocusOnTheFirst) {
  const long fila = Fila("ACME", 500);
  FormularioTrabajo& f = Abrir();
  f.reglas = {[](Validacion& v) {
                if (v.Importe(5) > Currency(100)) v.Fallo(5, "Ingresos excesivos.");
              },
              [](Validacion& v) {
                if (v.Vacio(0)) v.Fallo(0, "Falta la entidad.");
              }};
  Campo(0).setFocus();
  Campo(0).clear();
  QTest::keyClick(&Campo(0), Qt::Key_Tab);
  ASSERT_TRUE(RegistroModificado(f));
  {
    prueba::Guion g;
    g.Mensaje("Verificar los siguientes datos:\n\n=> Ingresos excesivos.\n=> Falta la entidad.\n");
    f.LbMov_Click(4);
  }
  EXPECT_EQ(Enfocado(), &Campo(5)) << "the field of the first failing rule";
  EXPECT_EQ(ColorFondoDe(Campo(0)), ColorTema2);
  EXPECT_TRUE(RegistroModificado(f)) << "a refused record stays marked";
  EXPECT_EQ(Columna(fila, "EntidadPagadora"), "ACME") << "nothing is stored";
}

TEST_F(Grabar, GrabarSavesAndFlashesItsNotice) {
  const long fila = Fila("ACME");
  FormularioTrabajo& f = Abrir();
  Campo(0).setText("GRABADA");
  f.LbOp_Click(2);
  EXPECT_EQ(Columna(fila, "EntidadPagadora"), "GRABADA");
  EXPECT_EQ(f.findChild<QWidget*>("Actualizando"), nullptr) << "the notice is gone again";
  EXPECT_FALSE(f.Descargado());
}

// The register form's saves name its table in their reports (its check boxes: the register's
// tests, entrada_datos_registro_test.cpp).
TEST_F(Grabar, TheRegisterFormsTableIsNamed) {
  QWidget e;
  e.setObjectName("EntradaDatos");
  EXPECT_EQ(TablaDeFormulario(e), "Contribuyentes");
  QWidget seccion;
  seccion.setObjectName("Trabajo");
  EXPECT_EQ(TablaDeFormulario(seccion), "") << "a section form's lock names no table";
}

TEST_F(Grabar, ASaveRightAfterOpeningFocusesFieldOne) {
  Fila("ACME");
  FormularioTrabajo& f = Abrir();
  FijarTagDe(f, "LbMov_0", "");
  ASSERT_TRUE(RegGrabar(f, f.Rs()));
  EXPECT_EQ(TagDe(f, "LbMov_0"), "1");
  EXPECT_EQ(Enfocado(), &Campo(1));
}

TEST_F(Grabar, AnEmptyTableHasNothingToStore) {
  prueba::Guion g;
  g.Mensaje("No existen registros. ¿Crear un registro ahora?", rb::No);
  FormularioTrabajo& f = Abrir();
  f.reglas = {[](Validacion& v) { v.Fallo(0, "Nunca."); }};
  EXPECT_TRUE(RegGrabar(f, f.Rs())) << "no validation without rows";
  jet::Recordset cerrado;
  EXPECT_TRUE(RegGrabar(f, cerrado));
}

TEST_F(Grabar, AnEmptiedTextIsStoredAsABlank) {
  const long fila = Fila("ACME");
  FormularioTrabajo& f = Abrir();
  Campo(0).clear();
  ASSERT_TRUE(RegGrabar(f, f.Rs()));
  EXPECT_EQ(Columna(fila, "EntidadPagadora"), " ");
}

TEST_F(Grabar, DerivedColumnsAreTheFormsOwn) {
  const long fila = Fila("ACME", 10);
  auto f = std::make_unique<FormularioTrabajo>(puerto, "Derivados");
  f->derivados = [](jet::Recordset& rs, PasosGrabar& pasos) {
    pasos.Asignar(rs, "Retencion", Currency(7));
    pasos.Asignar(rs, "NoExiste", 1);
    pasos.Asignar(rs, "ConceptoEspecie", "derivado");
  };
  FormularioTrabajo& form = Abrir(std::move(f));
  ASSERT_TRUE(RegGrabar(form, form.Rs()));
  EXPECT_EQ(Columna(fila, "Retencion"), "7");
  EXPECT_EQ(Columna(fila, "ConceptoEspecie"), "derivado") << "a column the table lacks is passed over";
}

// Another window writing the shown row meanwhile: a field the user left as it was shown keeps
// what that window stored (and shows it), one the user changed (and the window did not) is
// stored as typed. (A field both changed is refused: formulario_dos_programas_test.cpp.)
TEST_F(Grabar, ASaveLeavesWhatAnotherWindowStoredInAFieldTheUserDidNotChange) {
  const long fila = Fila("ACME", 10, "D-Declarante");
  FormularioTrabajo& f = Abrir();
  ASSERT_EQ(Campo(5).text(), "10,00");
  BDRenta.Execute("UPDATE [Rendimientos Trabajo] SET Ingresos = 20, Perceptor = 'C-Cónyuge', "
                  "EntidadPagadora = 'OTRA' WHERE Contador = ?",
                  {int(fila)});
  Campo(6).setFocus();
  QTest::keyClick(&Campo(6), Qt::Key_5);  // the user's own value, in a column the window left
  Campo(0).setFocus();
  Campo(0).selectAll();
  QTest::keyClicks(&Campo(0), "ACME");  // typed again as it was: no change of the user's
  QTest::keyClick(&Campo(0), Qt::Key_Tab);
  ASSERT_TRUE(RegGrabar(f, f.Rs()));
  EXPECT_EQ(Columna(fila, "Ingresos"), "20");
  EXPECT_EQ(Columna(fila, "Perceptor"), "C-Cónyuge");
  EXPECT_EQ(Columna(fila, "EntidadPagadora"), "OTRA");
  EXPECT_EQ(Columna(fila, "Retencion"), "5");
  EXPECT_EQ(Campo(5).text(), "20,00") << "the field shows what is stored";
  EXPECT_EQ(Campo(1).text(), "Cónyuge");
  EXPECT_EQ(Campo(0).text(), "OTRA");
  EXPECT_FALSE(RegistroModificado(f));

  // What the form knows stored follows each save: a value stored by this form is its own.
  Campo(5).setFocus();
  Campo(5).selectAll();
  QTest::keyClicks(&Campo(5), "30");
  QTest::keyClick(&Campo(5), Qt::Key_Tab);
  ASSERT_TRUE(RegGrabar(f, f.Rs()));
  BDRenta.Execute("UPDATE [Rendimientos Trabajo] SET Ingresos = 40 WHERE Contador = ?", {int(fila)});
  ASSERT_TRUE(RegGrabar(f, f.Rs()));
  EXPECT_EQ(Columna(fila, "Ingresos"), "40");
  EXPECT_EQ(Campo(5).text(), "40,00");
}

// A window opened from the form writes its row: the form shows the row as stored, unless it
// holds changes of the user's not yet saved.
TEST_F(Grabar, TheStoredRowShownAgainAfterAnotherWindowWroteIt) {
  const long fila = Fila("ACME", 10);
  FormularioTrabajo& f = Abrir();
  BDRenta.Execute("UPDATE [Rendimientos Trabajo] SET Ingresos = 20 WHERE Contador = ?", {int(fila)});
  RegMostrarGuardado(f, f.Rs());
  EXPECT_EQ(Campo(5).text(), "20,00");
  EXPECT_FALSE(RegistroModificado(f));
  Campo(0).setText("MIA");
  MarcarModificado(f, true);
  BDRenta.Execute("UPDATE [Rendimientos Trabajo] SET Ingresos = 30 WHERE Contador = ?", {int(fila)});
  RegMostrarGuardado(f, f.Rs());
  EXPECT_EQ(Campo(0).text(), "MIA") << "nothing typed is lost";
  EXPECT_EQ(Campo(5).text(), "20,00");
}

}  // namespace
}  // namespace vex
