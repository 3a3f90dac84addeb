// The section loop of the taxpayer form: the requests the forms leave, the tabs, "Calcular",
// the main window's data entry at a section, and the print request's civil-status check.
#include <gtest/gtest.h>

#include <QLabel>

#include "entry/engine/busqueda.h"
#include "declfiles/imprimir.h"
#include "declfiles/modelo714.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/secciones.h"
#include "tests/entry/register/entrada_datos_prueba.h"
#include "shell/principal.h"

namespace vex {
namespace {

using prueba::BaseEntrada;

// Exercises the loop by which the taxpayer form opens section forms one after another. A form, the
// preview or the result screen leaves a request in puerto.formularios, with a section and an
// optional counter; the loop takes it, opens that section, and goes on until no request is left,
// which reads as -1. Request 99 leads to the result screen instead of a section. Each section form
// expected is scripted in a Guion with a function that acts as its user, and Abierto builds the
// usual one. Later tests cover the print request and the declaration state that printing stores.
class Secciones : public BaseEntrada {
 protected:
  // The databases and taxpayers come first, from the base fixture. Sections 2, 3 and 8 then get a
  // plain FormularioMnt with the form name and table of their section entry. The index is captured
  // by value because the factory runs long after this loop has ended.
  void SetUp() override {
    BaseEntrada::SetUp();
    for (int i : {2, 3, 8})
      puerto.formularios.secciones[i] = [i](PuertoMnt& p) {
        const Seccion* s = SeccionDe(i);
        return std::make_unique<FormularioMnt>(p, s->formulario, s->tabla, s->formulario);
      };
  }
  // A section form shown by the loop: what it was handed, then the request it leaves.
  std::function<void(QDialog&)> Abierto(const QString& contador, int siguiente = -1) {
    // Everything but the fixture is captured by value, since this runs later, when the loop opens
    // the form. The cast relies on the factories of SetUp, which create a FormularioMnt.
    return [this, contador, siguiente](QDialog& d) {
      auto& f = static_cast<FormularioMnt&>(d);
      // Gives lines such as "Mobiliario/3/ED//A0001": form name, section, where it was opened
      // from, initial counter and taxpayer. The empty part means that no counter was requested.
      vistos << f.objectName() + "/" + f.IndiceSeccion() + "/" + f.Desde() + "/" + f.ContadorInicial() + "/" +
                    f.CodigoContribuyente();
      EXPECT_EQ(SeccionPendiente(puerto.formularios), -1) << "the request is taken before the form opens";
      contadorVisto = contador;
      if (siguiente != -1) PedirSeccion(puerto.formularios, siguiente, QString());
    };
  }
  QStringList vistos;
  QString contadorVisto;
};

TEST_F(Secciones, ATabOpensItsSectionAndEachRequestOpensTheNextForm) {
  Fila("Capital Mobiliario", kA);
  prueba::Guion guion;
  EntradaDatos& f = Abrir();
  // The tab opens section 3, whose form leaves a request for 8; that form leaves none, so the loop
  // ends after two. The forms are scripted in the order in which they must open.
  guion.Formulario("Mobiliario", Abierto({}, 8));
  guion.Formulario("IncrePat", Abierto({}));
  f.LbMnt_MouseDown(3, Qt::LeftButton);
  EXPECT_EQ(vistos, QStringList({"Mobiliario/3/ED//A0001", "IncrePat/8/ED//A0001"}));
  EXPECT_EQ(f.SeccionPendiente(), -1);
  // Capital Mobiliario has a row for this taxpayer and the table of section 8 has none, so one tab
  // is underlined and the other is not.
  EXPECT_TRUE(f.findChild<QLabel*>("LbMnt_3")->font().underline()) << "the sections with rows, once the loop ends";
  EXPECT_FALSE(f.findChild<QLabel*>("LbMnt_8")->font().underline());
  EXPECT_EQ(f.UltimosCodigos()[0].left(9).trimmed(), kA) << "a section opens for a saved taxpayer";
  EXPECT_FALSE(guion.Pendiente());
}

TEST_F(Secciones, CalcularHandsTheCodeToTheResultScreenAndASectionItRequestsOpensNext) {
  prueba::Guion guion;
  QStringList resultados;
  puerto.precalculo = [&](const QString& codigo) {
    resultados << codigo;
    // The request is left on the first call only. The path is result screen, section 2 at counter
    // 7, request 99, result screen again; a second request here would open a section that the
    // script does not expect.
    if (resultados.size() == 1) PedirSeccion(puerto.formularios, 2, "7");
  };
  EntradaDatos& f = Abrir();
  guion.Formulario("Inmobiliario", Abierto({}, 99));
  f.LbOp_Click(5);
  EXPECT_EQ(resultados, QStringList({kA, kA}));
  EXPECT_EQ(vistos, QStringList({"Inmobiliario/2/ED/7/A0001"}));
  EXPECT_FALSE(guion.Pendiente());
}

TEST_F(Secciones, ARightClickCancelledOpensNothing) {
  prueba::Guion guion;
  // An empty string from the search is a cancelled choice. The section has a row, so there is
  // something to choose from, yet no form may open.
  puerto.formularios.buscar = [](const Busqueda&, jet::Recordset&) { return QString(); };
  Fila("Capital Mobiliario", kA);
  EntradaDatos& f = Abrir();
  f.LbMnt_MouseDown(3, Qt::RightButton);
  EXPECT_TRUE(vistos.isEmpty());
}

TEST_F(Secciones, TheMainWindowsDataEntryOpensTheRequestedSectionAtTheFirstActivation) {
  prueba::Guion guion;
  // AbrirEntradaDatos creates its own form, not the fixture's. Section 2 is still pending when
  // this function starts, because it is taken by the first activation. That activation runs the
  // loop, which uses the Inmobiliario script below, and Descargar then closes the form so that the
  // call returns.
  guion.Formulario("EntradaDatos", [&](QDialog& d) {
    auto& e = static_cast<EntradaDatos&>(d);
    EXPECT_EQ(e.SeccionPendiente(), 2);
    e.Form_Activate();
    e.Descargar();
  });
  guion.Formulario("Inmobiliario", Abierto({}));
  AbrirEntradaDatos(puerto, 2);
  EXPECT_EQ(vistos, QStringList({"Inmobiliario/2/ED//A0001"}));
  EXPECT_FALSE(guion.Pendiente());
}

TEST_F(Secciones, TheAgencyTabClearsTheSpouseReferenceWithoutASpouse) {
  prueba::Guion guion;
  // It starts as true so that the false expected later proves that the window was called.
  bool conyugeVisto = true;
  puerto.refBorrador = [&](QString& declarante, QString& conyuge, bool conConyuge) {
    conyugeVisto = conConyuge;
    EXPECT_TRUE(conyuge.isEmpty());
    declarante = " REF1 ";
    return std::optional<bool>(false);
  };
  EntradaDatos& f = Abrir();
  // An old spouse reference is in the field, but the taxpayer has no spouse member. The window
  // must receive it empty, and the column ends with the neutral blank. The declarant's reference
  // is stored without its outer blanks.
  FijarTexto(Campo(68), "VIEJA");
  f.LbMnt_MouseDown(14, Qt::LeftButton);
  EXPECT_FALSE(conyugeVisto);
  EXPECT_EQ(Columna(kA, "BorradorDeclarante"), "REF1");
  EXPECT_EQ(Columna(kA, "BorradorConyuge"), " ");
}

TEST_F(Secciones, ASecondImportAsksFirst) {
  // The column is set before the form opens, so the row it loads already counts as imported.
  BDGeneral.Execute("UPDATE Contribuyentes SET AEAT = 1 WHERE Codigo = ?", {kA});
  prueba::Guion guion;
  int importaciones = 0;
  puerto.refBorrador = [](QString&, QString&, bool) { return std::optional<bool>(true); };
  puerto.datosFiscales = [&] { ++importaciones; };
  EntradaDatos& f = Abrir();
  const QString pregunta = "Ya se ha realizado un traspaso de datos desde la AEAT.\n¿Desea repetir el proceso?";
  guion.Mensaje(pregunta, rb::No);
  f.LbMnt_MouseDown(14, Qt::LeftButton);
  EXPECT_EQ(importaciones, 0);
  // The question returns on the second click, since answering No left the taxpayer as it was; Yes
  // lets the import run once.
  guion.Mensaje(pregunta, rb::Si);
  f.LbMnt_MouseDown(14, Qt::LeftButton);
  EXPECT_EQ(importaciones, 1);
  EXPECT_FALSE(guion.Pendiente());
}

TEST_F(Secciones, ThePreviewAndTheGeneralViewHandTheirChoiceToTheLoop) {
  prueba::Guion guion;
  QStringList previas;
  puerto.formularios.vistaPrevia = [&](const QString& indice, const QString& codigo) {
    previas << indice + "/" + codigo;
    // The preview opens nothing itself. It leaves section 3 at counter 5, and the loop opens that
    // form once the preview has returned.
    PedirSeccion(puerto.formularios, 3, "5");
  };
  EntradaDatos& f = Abrir();
  guion.Formulario("Mobiliario", Abierto({}));
  f.OpVistaPrevia();
  EXPECT_EQ(previas, QStringList({"-1/A0001"}));
  EXPECT_EQ(vistos, QStringList({"Mobiliario/3/ED/5/A0001"}));

  vistos.clear();
  // The answer holds a section, a code and a counter. "E,C0001,0" moves to taxpayer C and opens
  // nothing, while "8,A0001,12" moves to A first and then opens section 8 at counter 12.
  QString respuesta = "E,C0001,0";
  QStringList desde;
  puerto.vistaGeneral = [&](const QString& codigo) {
    desde << codigo;
    return respuesta;
  };
  f.ImVistaGen_Click();
  EXPECT_EQ(Mostrado(), kC) << "a taxpayer only";
  EXPECT_TRUE(vistos.isEmpty());
  respuesta = "8,A0001,12";
  guion.Formulario("IncrePat", Abierto({}));
  f.ImVistaGen_Click();
  EXPECT_EQ(Mostrado(), kA);
  EXPECT_EQ(vistos, QStringList({"IncrePat/8/ED/12/A0001"}));
  // The second call receives C because the first answer had already moved the form there.
  EXPECT_EQ(desde, QStringList({kA, kC})) << "opened for the shown taxpayer";
  EXPECT_FALSE(guion.Pendiente());
}

TEST_F(Secciones, CtrlLOpensTheFieldsPicker) {
  QStringList selectores;
  QWidget* sobre = nullptr;
  puerto.selector = [&](QWidget& w, const QString& s, const QString& a) {
    selectores << s + "/" + a;
    sobre = &w;
  };
  EntradaDatos& f = Abrir();
  // The municipality picker receives the text of its field, so it is filled here; the other three
  // receive "D".
  FijarTexto(Campo(13), "MADRID");
  // Five fields get the key and four pickers open: field 46 does not react to it.
  for (int i : {6, 16, 29, 13, 46}) {
    Campo(i).setFocus();
    QTest::keyClick(&Campo(i), Qt::Key_L, Qt::ControlModifier);
  }
  EXPECT_EQ(selectores, QStringList({"TipoDeVia/D", "TipoADMON/D", "TipoAUTONOMIA/D", "TipoMUNI/MADRID"}))
      << "the country has its button only";
  EXPECT_EQ(sobre, &f) << "over the form itself";
}

class Imprimir : public BaseEntrada {};

// Compares the civil status in the form's field with the spouse found in MiembrosUF. A deceased
// spouse does not count for a married taxpayer, so that case gives the same warning as having
// none. "Pareja de hecho" passes with or without a spouse. A warning also stops the print, so the
// port receives a code just in the cases without one.
TEST_F(Imprimir, TheCivilStatusMustAgreeWithTheSpouseMember) {
  struct Caso {
    const char* estado;
    const char* conyuge;  // Parentesco of the member, empty for none
    bool fallecido;
    const char* aviso;
  };
  const Caso casos[] = {
      {"Casado", "", false, "Verificar - El estado civil es casado y no existe conyuge"},
      {"Casado", "Cónyuge", true, "Verificar - El estado civil es casado y no existe conyuge"},
      {"Casado", "Cónyuge", false, ""},
      {"Soltero", "Cónyuge", false, "Verificar - El estado civil es Soltero y tiene conyuge informado."},
      {"Divorciado", "Cónyuge", false, "Verificar - El estado civil es Divorciado y tiene conyuge informado."},
      {"Viudo", "Cónyuge", false, "Verificar - El estado civil es Viudo y tiene conyuge informado."},
      {"Viudo", "", false, ""},
      {"Pareja de hecho", "", false, ""},
      {"Pareja de hecho", "Cónyuge", false, ""},
  };
  QStringList impresos;
  puerto.imprimir = [&](const QString& codigo) { impresos << codigo; };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.estado) + " " + c.conyuge + (c.fallecido ? " fallecido" : ""));
    // The database is kept between cases, so the member of the last one is removed before the
    // next.
    BDRenta.Execute("DELETE FROM MiembrosUF");
    if (*c.conyuge) {
      jet::Recordset m = BDRenta.OpenRecordset("MiembrosUF", jet::dbOpenTable);
      m.AddNew();
      m.SetField("Codigo", kA);
      m.SetField("Parentesco", QString::fromUtf8(c.conyuge));
      m.SetField("Calcular", "Sí");
      IniCamposRegistro(m);
      // The date of death is set after IniCamposRegistro, so this value is the one stored whatever
      // neutral value that call gives the column. Null stands for a living spouse.
      if (c.fallecido) m.SetField("FechaFallecimiento", QDate(2022, 3, 1));
      else m.SetField("FechaFallecimiento", jet::Null);
      m.Update();
    }
    impresos.clear();
    prueba::Guion guion;
    EntradaDatos& f = Abrir();
    FijarTexto(Campo(30), c.estado);
    if (*c.aviso) guion.Mensaje(QString::fromUtf8(c.aviso));
    f.ImImprimir_Click();
    EXPECT_EQ(impresos, *c.aviso ? QStringList() : QStringList({kA}));
    EXPECT_FALSE(guion.Pendiente());
    formulario.reset();
  }
}

// The print dialog marks the declaration listed in the register, and its file writers write the
// state into the form's field as the declaration files do: the form shows the stored state
// again, and a save keeps it.
TEST_F(Secciones, TheStateTheDeclarationFilesStoreOutlivesTheNextSave) {
  // Does the two things that printing does to the state: it writes the column directly in the
  // database, then tells the open taxpayer form through the port. Without the second step the form
  // would go on showing the old state.
  puerto.imprimir = [this](const QString& codigo) {
    BDGeneral.Execute("UPDATE Contribuyentes SET EstadoDeclaracionIRPF = '2-Listada' WHERE Codigo = ?", {codigo});
    MarcarFormularioListado(puerto.formularios.Entrada());
  };
  BDGeneral.Execute("UPDATE Contribuyentes SET EstadoDeclaracionIRPF = '0-Sin Listar' WHERE Codigo = ?", {kA});
  prueba::Guion guion;
  EntradaDatos& f = Abrir();
  // The field shows the state without its number and hyphen: "0-Sin Listar" is read as "Sin
  // Listar".
  ASSERT_EQ(Campo(28).text(), "Sin Listar");
  QTest::mouseClick(f.findChild<QWidget*>("ImImprimir"), Qt::LeftButton);
  EXPECT_EQ(Columna(kA, "EstadoDeclaracionIRPF"), "2-Listada");
  EXPECT_EQ(Campo(28).text(), "Listada");
  // The new state must not count as a change by the user, or leaving the form would ask to save
  // it.
  EXPECT_FALSE(RegistroModificado(f));
  f.LbOp_Click(2);
  EXPECT_EQ(Columna(kA, "EstadoDeclaracionIRPF"), "2-Listada");
  EXPECT_EQ(Campo(28).text(), "Listada");
  // Another window writes the state while the user changes another field: the save keeps both.
  BDGeneral.Execute("UPDATE Contribuyentes SET EstadoDeclaracionIRPF = '1-Pendiente' WHERE Codigo = ?", {kA});
  // Field 28 still shows "Listada" while the row says "1-Pendiente". A save that wrote that field
  // back as shown would restore "2-Listada"; it has to store the name, keep the row's state and
  // then show it.
  Campo(3).setFocus();
  Campo(3).selectAll();
  QTest::keyClicks(&Campo(3), "EVA");
  QTest::keyClick(&Campo(3), Qt::Key_Tab);
  f.LbOp_Click(2);
  EXPECT_EQ(Columna(kA, "Nombre"), "EVA");
  EXPECT_EQ(Columna(kA, "EstadoDeclaracionIRPF"), "1-Pendiente");
  EXPECT_EQ(Campo(28).text(), "Pendiente");
  EXPECT_FALSE(guion.Pendiente());
}

// "Calcular" of a section form opened from the taxpayer form leads to the result screen only in
// a program that has one (its port offers it); without it the operation is not available.
TEST_F(Secciones, CalcularOfASectionFormNeedsTheResultScreen) {
  Fila("Capital Mobiliario", kA);
  for (const bool conResultados : {true, false}) {
    SCOPED_TRACE(conResultados ? "with the result screen" : "without");
    QStringList resultados;
    if (conResultados) puerto.precalculo = [&](const QString& codigo) { resultados << codigo; };
    else puerto.precalculo = nullptr;
    // The section forms learn from this flag whether there is a result screen, and the taxpayer
    // form from precalculo. Both are set before Abrir, so the buttons have the right state from
    // the start.
    puerto.formularios.resultados = conResultados;
    prueba::Guion guion;
    EntradaDatos& f = Abrir();
    EXPECT_EQ(f.findChild<QWidget*>("LbOp_5")->isEnabled(), conResultados) << "the taxpayer form's own";
    guion.Formulario("Mobiliario", [&](QDialog& d) {
      auto& m = static_cast<FormularioMnt&>(d);
      for (const char* c : {"LbOp_5", "ImOp_5"}) {
        const QWidget* w = m.findChild<QWidget*>(c);
        ASSERT_NE(w, nullptr) << c;
        EXPECT_EQ(w->isEnabled(), conResultados) << c;
        // The comparison works in both directions: the notice must be there when the result screen
        // is missing and absent when it exists.
        EXPECT_EQ(w->toolTip() == "Función no disponible en esta versión.", !conResultados) << c;
      }
      if (conResultados) {
        PedirSeccion(puerto.formularios, 99, QString());  // what its Calcular leaves
      } else {
        // The shortcut and the handler are called directly, past the disabled button, so the
        // operation itself must refuse: the form stays open and no request is left for the loop.
        m.TeclasRapidas(Qt::Key_K, Qt::ControlModifier);
        m.LbOp_Click(5);
        EXPECT_FALSE(m.Descargado()) << "nothing closes it with no result";
        EXPECT_EQ(SeccionPendiente(puerto.formularios), -1);
      }
    });
    f.LbMnt_MouseDown(3, Qt::LeftButton);
    EXPECT_FALSE(guion.Pendiente());
    // With the result screen, request 99 reaches precalculo once, with the shown taxpayer; without
    // it the list stays empty.
    EXPECT_EQ(resultados, conResultados ? QStringList({kA}) : QStringList());
    formulario.reset();
  }
}

}  // namespace
}  // namespace vex
