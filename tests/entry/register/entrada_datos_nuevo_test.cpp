// Creating a taxpayer from the taxpayer form and deleting one with all its rows.
#include <gtest/gtest.h>

#include <QLabel>

#include "entry/engine/estado_mnt.h"
#include "shell/configuracion.h"
#include "shell/globales.h"
#include "tests/entry/register/entrada_datos_prueba.h"

namespace vex {
namespace {

using prueba::BaseEntrada;

class Nuevo : public BaseEntrada {};

TEST_F(Nuevo, ANewCodeCreatesTheRowWithThisApplicationsDefaults) {
  prueba::Guion guion;
  EntradaDatos& f = Abrir();
  f.LbOp_Click(3);
  ASSERT_TRUE(f.EntrandoCodigo());
  EXPECT_TRUE(Campo(0).isVisible());
  EXPECT_TRUE(Campo(0).text().isEmpty());
  EXPECT_FALSE(Campo(1).isEnabled());
  EXPECT_FALSE(Habilitado("LbOp_3")) << "Nuevo waits for the code";
  EXPECT_FALSE(Habilitado("LbMnt_2"));
  EXPECT_FALSE(Habilitado("LbMov_3"));

  QTest::keyClicks(&Campo(0), "X1");
  QTest::keyClick(&Campo(0), Qt::Key_Return);
  EXPECT_FALSE(f.EntrandoCodigo());
  const std::pair<const char*, const char*> valores[] = {
      {"Codigo", "X1"},           {"EstadoCivil", "S-Soltero"},       {"EstadoDeclaracionIRPF", "0-Sin Listar"},
      {"Iglesia", "0-No colabora"}, {"TipoVia", "CALLE"},            {"TributacionIRPF", "."},
      {"FraccionaPago", "0-No fracciona"}, {"ForzarImprimirPatrimonio", "Sí"}, {"Sexo", "H-Hombre"},
      {"Nacionalidad", "0-No consta"}, {"TributaPatrimonio", "0"},  {"MinusvaliaPsiquica", "No"},
      {"Domicilia2Pago", "No"},    {"Apl2", "1"},                    {"Apl1", "0"},
      {"Apellido1", " "}};
  for (const auto& [columna, valor] : valores) EXPECT_EQ(Columna("X1", columna), QString::fromUtf8(valor)) << columna;
  EXPECT_FALSE(Campo(0).isVisible());
  EXPECT_EQ(f.findChild<QLabel*>("LbCodigo")->text(), "X1");
  EXPECT_TRUE(Habilitado("LbOp_3"));
  EXPECT_TRUE(Campo(1).isEnabled());
  EXPECT_EQ(QApplication::focusWidget(), &Campo(1));
  EXPECT_FALSE(RegistroModificado(f)) << "the accepted code is no change of the new row";
  EXPECT_FALSE(guion.Pendiente());
}

// The taxation may stay blank: the save stores it so (the calculation then compares both ways);
// only printing asks for it.
TEST_F(Nuevo, ANewTaxpayerIsSavedWithItsTaxationLeftBlank) {
  EntradaDatos& f = Abrir();
  f.LbOp_Click(3);
  QTest::keyClicks(&Campo(0), "X1");
  QTest::keyClick(&Campo(0), Qt::Key_Return);
  ASSERT_FALSE(f.EntrandoCodigo());
  const std::pair<int, const char*> datos[] = {{19, "12345678Z"}, {1, "SANZ"},  {3, "EVA"},  {27, "01-05-1980"},
                                               {7, "MAYOR"},      {64, "NUM"},  {29, "01"}};
  for (const auto& [i, t] : datos) FijarTexto(Campo(i), t);
  MarcarModificado(f, true);
  prueba::Guion guion;  // no box
  QTest::mouseClick(f.findChild<QWidget*>("LbOp_2"), Qt::LeftButton);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(Columna("X1", "Apellido1"), "SANZ") << "saved at the first Grabar";
  EXPECT_EQ(Columna("X1", "TributacionIRPF"), ".");
  EXPECT_FALSE(RegistroModificado(f));
  f.LbOp_Click(0);
  EXPECT_TRUE(f.Descargado());
  EXPECT_EQ(Filas(BDGeneral, "Contribuyentes", "X1"), 1) << "a saved new taxpayer stays";
}

// A new code whose save the checks refused, left as it was created: navigating from it leaves
// no row of it behind, and goes where the navigation goes from it.
TEST_F(Nuevo, ANewCodeLeftAsCreatedGoesWhenTheFormMovesOn) {
  const struct {
    const char* codigo;
    int movimiento;
    const char* mostrado;  // then shown
  } casos[] = {
      {"BZ", 1, kA},  // "Anterior": B0001 is another application's
      {"BZ", 3, kC},  // "Siguiente"
      {"BZ", 0, kA},
      {"BZ", 4, kC},
      {"00", 1, "00"},  // "Anterior" on the first row stays on it: nothing is left
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.codigo) + " " + std::to_string(c.movimiento));
    prueba::Guion guion;
    EntradaDatos& f = Abrir();
    f.LbOp_Click(3);
    QTest::keyClicks(&Campo(0), c.codigo);
    QTest::keyClick(&Campo(0), Qt::Key_Return);
    ASSERT_EQ(Filas(BDGeneral, "Contribuyentes", c.codigo), 1);
    guion.MensajeQueContiene("Se ha de informar el Nif del declarante.");
    f.LbOp_Click(2);
    EXPECT_EQ(Mostrado(), c.codigo) << "refused: the new code stays shown";
    f.LbMov_Click(c.movimiento);
    EXPECT_FALSE(guion.Pendiente());
    EXPECT_EQ(guion.Vistas().size(), 1u) << "no check on the way";
    EXPECT_EQ(Mostrado(), c.mostrado);
    const bool quedado = QString(c.mostrado) == c.codigo;
    EXPECT_EQ(Filas(BDGeneral, "Contribuyentes", c.codigo), quedado ? 1 : 0);
    if (!quedado) {
      f.LbMov_Click(1);
      f.LbMov_Click(3);
      EXPECT_EQ(guion.Vistas().size(), 1u) << "the navigation goes on as ever";
    }
    formulario.reset();
    BDGeneral.Execute("DELETE FROM Contribuyentes WHERE Codigo = ?", {c.codigo});
    RsContribuyentes.Requery();
  }
}

// Closing the form on a new code that no save stored (unchanged, or "No" to the question)
// removes it; the next opening shows the taxpayer shown before and navigates.
TEST_F(Nuevo, ANewCodeClosedUnsavedLeavesNoRow) {
  for (const bool cambiado : {false, true}) {
    SCOPED_TRACE(cambiado ? "changed, No to the question" : "unchanged");
    prueba::Guion guion;
    EntradaDatos& f = Abrir();
    f.LbMov_Click(3);
    ASSERT_EQ(Mostrado(), kC);
    f.LbOp_Click(3);
    QTest::keyClicks(&Campo(0), "X1");
    QTest::keyClick(&Campo(0), Qt::Key_Return);
    ASSERT_EQ(Filas(BDGeneral, "Contribuyentes", "X1"), 1);
    if (cambiado) {
      Campo(1).setFocus();
      QTest::keyClicks(&Campo(1), "SANZ");
      QTest::keyClick(&Campo(1), Qt::Key_Tab);
      ASSERT_TRUE(RegistroModificado(f));
      guion.Mensaje("¿ Grabar antes de Salir ?", rb::No);
    }
    f.LbOp_Click(0);
    EXPECT_TRUE(f.Descargado());
    EXPECT_FALSE(guion.Pendiente());
    EXPECT_EQ(Filas(BDGeneral, "Contribuyentes", "X1"), 0);
    EXPECT_EQ(LeerIni(FicheroIniGeneral, "General", "UltimoCodigoKWO"), kC);
    formulario.reset();

    EntradaDatos& otra = Abrir();
    EXPECT_EQ(Mostrado(), kC);
    otra.LbMov_Click(1);
    EXPECT_EQ(Mostrado(), kA);
    EXPECT_FALSE(guion.Pendiente());
    formulario.reset();
  }
}

TEST_F(Nuevo, AnExistingOrEmptyCodeCreatesNothingAndEscReturns) {
  prueba::Guion guion;
  EntradaDatos& f = Abrir();
  f.LbOp_Click(3);
  QTest::keyClick(&Campo(0), Qt::Key_Return);
  EXPECT_EQ(guion.Pitidos(), 1) << "an empty code";
  QTest::keyClicks(&Campo(0), "c0001");
  guion.Mensaje("El código ya existe.");
  QTest::keyClick(&Campo(0), Qt::Key_Return);
  EXPECT_TRUE(f.EntrandoCodigo());
  EXPECT_EQ(Filas(BDGeneral, "Contribuyentes", kC), 1);
  EXPECT_FALSE(guion.Pendiente());

  QTest::keyClick(&Campo(0), Qt::Key_Escape);
  EXPECT_FALSE(f.EntrandoCodigo());
  EXPECT_FALSE(f.Descargado());
  EXPECT_EQ(Mostrado(), kA);
  EXPECT_TRUE(Campo(1).isEnabled());
}

// Waiting for the code every other field is disabled: leaving the code with Tab or a click on
// another field takes it as Enter does, where a refused code keeps the user in it.
TEST_F(Nuevo, TabOrAClickOutOfTheNewCodeTakesItAsEnterDoes) {
  enum class Salida { Tab, ClicEnFecha, MayusTab };
  const struct {
    const char* como;
    const char* codigo;
    Salida salida;
    const char* mensaje;  // the box it shows, if any
    bool creado;
    int foco;  // the field with the focus afterwards
  } casos[] = {
      {"Tab", "X1", Salida::Tab, nullptr, true, 1},
      {"a click on the birth date", "X2", Salida::ClicEnFecha, nullptr, true, 27},
      {"Shift+Tab", "X3", Salida::MayusTab, nullptr, false, 0},
      {"Tab with a code that exists", "C0001", Salida::Tab, "El código ya existe.", false, 0},
      {"a click with a code that exists", "C0001", Salida::ClicEnFecha, "El código ya existe.", false, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.como);
    EntradaDatos& f = Abrir();
    f.LbOp_Click(3);
    ASSERT_TRUE(f.EntrandoCodigo());
    Teclear(Campo(0), c.codigo);
    {
      prueba::Guion guion;
      if (c.mensaje) guion.Mensaje(c.mensaje);
      switch (c.salida) {
        case Salida::Tab: QTest::keyClick(&Campo(0), Qt::Key_Tab); break;
        case Salida::MayusTab: QTest::keyClick(&Campo(0), Qt::Key_Backtab, Qt::ShiftModifier); break;
        case Salida::ClicEnFecha: {
          // Through the window, as a click reaches whatever lies under the pointer.
          QLineEdit& fecha = Campo(27);
          ASSERT_FALSE(fecha.isEnabled());
          QTest::mouseClick(f.windowHandle(), Qt::LeftButton, {}, fecha.mapTo(&f, fecha.rect().center()));
          break;
        }
      }
      QCoreApplication::processEvents();
      EXPECT_FALSE(guion.Pendiente());
    }
    EXPECT_EQ(f.EntrandoCodigo(), !c.creado);
    EXPECT_EQ(Filas(BDGeneral, "Contribuyentes", c.codigo), c.creado || c.mensaje ? 1 : 0);
    ASSERT_EQ(QApplication::focusWidget(), &Campo(c.foco));
    if (c.creado) {
      // The next keys go where the focus is, never over the code.
      Teclear(Campo(c.foco), "15");
      EXPECT_EQ(Campo(c.foco).text(), "15");
      EXPECT_EQ(f.findChild<QLabel*>("LbCodigo")->text(), c.codigo);
    } else {
      EXPECT_EQ(Campo(0).text(), c.codigo) << "the code stays as typed";
    }
    formulario.reset();
  }
}

// The tabs mark the sections that hold rows of the shown taxpayer; a code not yet created has
// none.
TEST_F(Nuevo, NuevoClearsTheMarksOfTheTabs) {
  Fila("MiembrosUF", kA);
  Fila("Rendimientos Trabajo", kA);
  EntradaDatos& f = Abrir();
  const auto marcadas = [&f] {
    QList<int> m;
    for (int i = 0; i <= 13; ++i)
      if (const auto* lb = f.findChild<QLabel*>(QStringLiteral("LbMnt_%1").arg(i)); lb && lb->font().underline()) m << i;
    return m;
  };
  ASSERT_EQ(marcadas(), (QList<int>{0, 1}));
  f.LbOp_Click(3);
  EXPECT_EQ(marcadas(), QList<int>{});
  QTest::keyClick(&Campo(0), Qt::Key_Escape);
  EXPECT_EQ(marcadas(), (QList<int>{0, 1})) << "back on the taxpayer shown before";
}

TEST_F(Nuevo, LeavingWhileACodeIsTypedChangesNoTaxpayer) {
  prueba::Guion guion;
  EntradaDatos& f = Abrir();
  f.LbOp_Click(3);
  QTest::keyClicks(&Campo(0), "NUEVO");
  f.findChild<QWidget*>("LbOp_0")->setFocus();
  f.LbOp_Click(0);
  EXPECT_TRUE(f.Descargado()) << "no question: the shown row did not change";
  EXPECT_EQ(Columna(kA, "Apellido1"), "GARCIA");
  EXPECT_EQ(Filas(BDGeneral, "Contribuyentes", "NUEVO"), 0);
}

TEST_F(Nuevo, AColumnMissingFromTheRegisterDoesNotStopTheCreation) {
  RsContribuyentes.Close();
  BDGeneral.Execute("ALTER TABLE Contribuyentes DROP COLUMN Siglas");
  RsContribuyentes = BDGeneral.OpenRecordset("Contribuyentes", jet::dbOpenTable);
  RsContribuyentes.SetIndex("Principal");
  EntradaDatos& f = Abrir();
  f.OpNuevo();
  QTest::keyClicks(&Campo(0), "X2");
  QTest::keyClick(&Campo(0), Qt::Key_Return);
  EXPECT_EQ(Columna("X2", "Apl2"), "1");
  EXPECT_EQ(Columna("X2", "MinusvaliaPsiquica"), "No") << "the later defaults are written too";
}

TEST_F(Nuevo, AnEmptyRegisterCreatesTheFirstTaxpayer) {
  BDGeneral.Execute("DELETE FROM Contribuyentes");
  RsContribuyentes.Requery();
  prueba::Guion guion;
  guion.Mensaje("No existen registros. ¿Crear un registro ahora?", rb::Si);
  EntradaDatos& f = Abrir();
  ASSERT_TRUE(f.EntrandoCodigo());
  QTest::keyClicks(&Campo(0), "P1");
  QTest::keyClick(&Campo(0), Qt::Key_Return);
  EXPECT_EQ(Columna("P1", "Apl2"), "1");
  EXPECT_EQ(Mostrado(), "P1");
}

class Eliminar : public BaseEntrada {
 protected:
  // A's rows in several detail tables, its representative and a filed model; a row of C.
  void Datos() {
    Fila("MiembrosUF", kA, "Parentesco", "Cónyuge");
    Fila("Rendimientos Trabajo", kA);
    Fila("Rendimientos Trabajo", kA);
    Fila("Capital Mobiliario", kA);
    Fila("Autonomicas01", kA);
    Fila("Cotizaciones", kA);
    Fila("CodigosTraspasados", kA);
    Fila("ModelosPresentados", kA);
    Fila("Rendimientos Trabajo", kC);
    jet::Recordset r = BDRenta.OpenRecordset("Representantes", jet::dbOpenTable);
    r.AddNew();
    r.SetField("Nif", "11111111H");
    IniCamposRegistro(r);
    r.Update();
    BDGeneral.Execute("UPDATE Contribuyentes SET RepresentanteNif = '11111111H' WHERE Codigo = ?", {kA});
  }
  long FilasDe(const QString& codigo) {
    long n = Filas(BDGeneral, "Contribuyentes", codigo);
    for (const QString& t : TablasEliminarContribuyente()) n += Filas(BDRenta, t, codigo);
    return n;
  }
  static QString Pregunta(const QString& codigo) { return "¿ Desea eliminar el contribuyente '" + codigo + "' ?"; }
};

TEST_F(Eliminar, EveryRowOfTheTaxpayerGoesAndTheRepresentativeAndModelsStay) {
  Datos();
  ASSERT_EQ(FilasDe(kA), 8);
  prueba::Guion guion;
  EntradaDatos& f = Abrir();
  for (const QString& codigo : {QString(kA), QString(kC)})
    BDRenta.Execute("INSERT INTO Liquidaciones (Codigo, Modelo, Tipo, Hoja, IndexCampo, TipoCampo, ValorNume) "
                    "VALUES (?, '102E', 'D', 1, 1, 'N', 5)",
                    {"E" + codigo});
  guion.Mensaje(Pregunta(kA), rb::Si);
  f.LbOp_Click(1);
  EXPECT_EQ(FilasDe(kA), 0);
  EXPECT_EQ(Filas(BDRenta, "Liquidaciones", "E" + QString(kA)), 0);
  EXPECT_EQ(Filas(BDRenta, "Liquidaciones", "E" + QString(kC)), 1);
  EXPECT_EQ(Filas(BDRenta, "ModelosPresentados", kA), 1);
  EXPECT_EQ(BDRenta.OpenRecordset("SELECT Nif FROM Representantes", jet::dbOpenSnapshot).RecordCount(), 1);
  EXPECT_EQ(Filas(BDRenta, "Rendimientos Trabajo", kC), 1);
  EXPECT_EQ(Filas(BDGeneral, "Contribuyentes", kB), 1);
  EXPECT_FALSE(f.Descargado());
  EXPECT_EQ(Mostrado(), kC) << "the next taxpayer of this application";
  EXPECT_FALSE(guion.Pendiente());
}

TEST_F(Eliminar, ATaxpayerOfOtherApplicationsWarnsAndNoKeepsEverything) {
  BDGeneral.Execute("UPDATE Contribuyentes SET Apl3 = 1 WHERE Codigo = ?", {kA});
  Datos();
  prueba::Guion guion;
  EntradaDatos& f = Abrir();
  guion.Mensaje("Este código se utiliza en otras aplicaciones de VEX.\n"
                "Si se elimina el resto de aplicaciones ya no podrá utilizarlo.\n\n" + Pregunta(kA),
                rb::No);
  f.LbOp_Click(1);
  EXPECT_EQ(FilasDe(kA), 8);
  EXPECT_FALSE(f.Descargado());
  EXPECT_FALSE(guion.Pendiente());
}

TEST_F(Eliminar, AFailurePartWayDeletesNothingAndClosesTheForm) {
  Datos();
  // The last detail table is gone: the deletion fails after every other table was emptied.
  jet::TableDefs tablas = BDRenta.TableDefs();
  tablas.Delete("Autonomicas20");
  prueba::Guion guion;
  EntradaDatos& f = Abrir();
  guion.Mensaje(Pregunta(kA), rb::Si);
  guion.Formulario("PresentarError", [](QDialog&) {});
  f.LbOp_Click(1);
  EXPECT_TRUE(f.Descargado());
  EXPECT_EQ(Filas(BDGeneral, "Contribuyentes", kA), 1);
  EXPECT_EQ(Filas(BDRenta, "MiembrosUF", kA), 1);
  EXPECT_EQ(Filas(BDRenta, "Rendimientos Trabajo", kA), 2);
  EXPECT_EQ(Filas(BDRenta, "Cotizaciones", kA), 1);
  EXPECT_EQ(Filas(BDRenta, "CodigosTraspasados", kA), 1);
  EXPECT_EQ(Filas(BDRenta, "Autonomicas01", kA), 1);
  EXPECT_FALSE(guion.Pendiente());
}

TEST_F(Eliminar, TheLastTaxpayerEmptiesTheRegisterAndClosesTheForm) {
  BDGeneral.Execute("DELETE FROM Contribuyentes WHERE Codigo <> ?", {kA});
  RsContribuyentes.Requery();
  prueba::Guion guion;
  EntradaDatos& f = Abrir();
  guion.Mensaje(Pregunta(kA), rb::Si);
  guion.Mensaje("Se han eliminado todos los registros.");
  f.LbOp_Click(1);
  EXPECT_TRUE(f.Descargado());
  EXPECT_EQ(Filas(BDGeneral, "Contribuyentes", kA), 0);
  EXPECT_FALSE(guion.Pendiente());
}

TEST_F(Eliminar, ATaxpayerFollowedOnlyByOtherApplicationsShowsTheLastRow) {
  BDGeneral.Execute("DELETE FROM Contribuyentes WHERE Codigo = ?", {kC});
  RsContribuyentes.Requery();
  prueba::Guion guion;
  EntradaDatos& f = Abrir();
  guion.Mensaje(Pregunta(kA), rb::Si);
  f.LbOp_Click(1);
  EXPECT_EQ(Mostrado(), kB);
}

}  // namespace
}  // namespace vex
