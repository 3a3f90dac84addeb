// The reference-number request: what the window fills from the register and the previous
// edition, the checks of each holder, the viewer's line and what is stored once it started.
#include "agency/num_ref.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>

#include "agency/consultas_aeat.h"
#include "entry/engine/busqueda.h"
#include "platform/net/ajustes_red.h"
#include "platform/ui/mensajes.h"
#include "tests/agency/solicitudes_prueba.h"
#include "tests/entry/register/eleccion_busqueda.h"
#include "tests/support/guion.h"
#include "tests/support/lanzador_grabado.h"

namespace vex {
namespace {

const QDate k31Mayo2027(2027, 5, 31);

class NumRef : public prueba::Solicitudes {
 protected:
  // The declarant of T1 with a NIF, and its spouse.
  void Pareja(const QString& tributacionAnterior) {
    Contribuyente("T1", {"12345678Z", k31Mayo2027, "0000012345"});
    Conyuge("T1", {"87654321X", QDate(2029, 1, 15), "9999954321"});
    Anterior({{"T1", tributacionAnterior}});
    Fila(anteriorTemporal, "T1", "  ", Imagen(1234567, 3101));
    Fila(anteriorTemporal, "T1", "A ", Imagen(11100, 3101));
    Fila(anteriorTemporal, "T1", "B ", Imagen(22200, 3101));
  }
  NumRefAEAT& Abrir(const QString& codigo = "T1") {
    w = std::make_unique<NumRefAEAT>();
    w->show();
    w->Cmp(10).setText(codigo);
    Tecla(w->Cmp(10), Qt::Key_Return);
    return *w;
  }
  std::unique_ptr<NumRefAEAT> w;
};

TEST_F(NumRef, AJointLastYearFillsTheDeclarantAndTheSendStoresTheDate) {
  Pareja("C-Conjunta");
  NumRefAEAT& v = Abrir();
  EXPECT_EQ(v.Cmp(3).text(), "12.345,67");
  EXPECT_EQ(v.Cmp(7).text(), "0,00");
  EXPECT_EQ(v.Cmp(0).text(), "12345678Z");
  EXPECT_EQ(v.Cmp(8).text(), "31-05-2027");
  EXPECT_EQ(v.Cmp(11).text(), "12345");
  EXPECT_FALSE(v.Cmp(13).isEnabled());
  EXPECT_TRUE(v.Cmp(8).isEnabled());
  EXPECT_EQ(v.focusWidget(), &v.Cmp(8));
  EXPECT_EQ(v.Cmp(9).text(), "15-01-2029");
  EXPECT_EQ(v.Cmp(12).text(), "54321");
  v.CmOp_Click(0);
  EXPECT_EQ(Enviado(), "/Z=3,/E=22,/C=D,/N=12345678Z,/D=2027-05-31,/X=12345.67,/I=12345\n");
  EXPECT_EQ(LeerIni(FicheroIniGeneral, "General", "UltimoCodigoKWO"), "T1");
  // A date typed is what the register keeps once the viewer has started.
  FijarTexto(v.Cmp(8), "30-06-2028");
  v.CmOp_Click(0);
  EXPECT_EQ(Enviado(), "/Z=3,/E=22,/C=D,/N=12345678Z,/D=2028-06-30,/X=12345.67,/I=12345\n");
  EXPECT_EQ(FechaRegistro("T1"), QDate(2028, 6, 30));
}

TEST_F(NumRef, AnIndividualLastYearFillsEachHolderFromItsOwnColumn) {
  Pareja("I-Individual");
  NumRefAEAT& v = Abrir();
  EXPECT_EQ(v.Cmp(3).text(), "111,00");
  EXPECT_EQ(v.Cmp(7).text(), "222,00");
  // The spouse's date goes to the spouse's row alone, found by code and relationship.
  Conyuge("T2", {"11111111H", QDate(2030, 1, 1), "1"});
  FijarTexto(v.Cmp(9), "01-02-2031");
  v.CmOp_Click(1);
  EXPECT_EQ(Enviado(), "/Z=3,/E=22,/C=C,/N=87654321X,/D=2031-02-01,/X=222.00,/I=54321\n");
  EXPECT_EQ(FechaConyuge("T1"), QDate(2031, 2, 1));
  EXPECT_EQ(FechaConyuge("T2"), QDate(2030, 1, 1));
  EXPECT_EQ(FechaRegistro("T1"), k31Mayo2027);
}

TEST_F(NumRef, WhatThePreviousEditionLacksGivesNoAmount) {
  struct Caso {
    const char* nombre;
    bool general, temporal;
    const char* tributacion;
    std::optional<QByteArray> imagen;  // of the declarant's row "A "
  } casos[] = {
      {"no databases", false, false, "I", Imagen(100, 3101)},
      {"no temporary database", true, false, "I", Imagen(100, 3101)},
      {"no general database", false, true, "I", Imagen(100, 3101)},
      {"no taxation last year", true, true, ".", Imagen(100, 3101)},
      {"a Null Cantidad", true, true, "I", std::nullopt},
      {"a Cantidad shorter than one box", true, true, "I", QByteArray("\x01", 1)},
      {"a Cantidad that ends inside box 32", true, true, "I", Imagen(100, 3101).left(33 * 8 - 1)},
  };
  Contribuyente("T1", {"12345678Z", k31Mayo2027, "12345"});
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Anterior({{"T1", c.tributacion}}, c.general, c.temporal);
    if (c.temporal) Fila(anteriorTemporal, "T1", "A ", c.imagen);
    NumRefAEAT& v = Abrir();
    EXPECT_EQ(v.Cmp(3).text(), "0,00");
    EXPECT_EQ(v.Cmp(7).text(), "0,00");
    w.reset();
    anteriorGeneral.Close();
    anteriorTemporal.Close();
    QFile::remove(RutaBDGeneralAnterior());
    QFile::remove(RutaBDTemporalAnterior());
  }
  // A code that last year's register lacks.
  Anterior({{"OTRO", "I"}});
  Fila(anteriorTemporal, "T1", "A ", Imagen(100, 3101));
  EXPECT_EQ(Abrir().Cmp(3).text(), "0,00");
}

TEST_F(NumRef, ANieHolderSendsItsSupportNumberAndKeepsTheStoredDate) {
  Contribuyente("T1", {"X1234567L", QDate(2020, 1, 1), "12345"});
  NumRefAEAT& v = Abrir();
  EXPECT_EQ(v.Cmp(8).text(), "");
  EXPECT_FALSE(v.Cmp(8).isEnabled());
  EXPECT_TRUE(v.Cmp(13).isEnabled());
  EXPECT_EQ(v.focusWidget(), &v.Cmp(13));
  {
    prueba::Guion g;
    g.Mensaje("Verificar los siguientes datos:\n\n=> Se ha de informar el número de soporte del NIE del declarante.\n");
    v.CmOp_Click(0);
    EXPECT_FALSE(g.Pendiente());
    EXPECT_EQ(g.Vistas().at(0).titulo, "Validaciones");
  }
  EXPECT_TRUE(NadaIniciado());
  FijarTexto(v.Cmp(13), " e12345678");
  v.CmOp_Click(0);
  EXPECT_EQ(v.Cmp(13).text(), "E12345678");
  EXPECT_EQ(Enviado(), "/Z=3,/E=22,/C=D,/N=X1234567L,/D=E12345678,/X=0.00,/I=12345\n");
  EXPECT_EQ(FechaRegistro("T1"), QDate(2020, 1, 1));
}

TEST_F(NumRef, APermanentNifGoesWithoutADateAndKeepsTheStoredOne) {
  Contribuyente("T1", {"12345678Z", k31Mayo2027, "12345"});
  NumRefAEAT& v = Abrir();
  v.ChOpPermanente(0).setChecked(true);
  EXPECT_EQ(v.Cmp(8).text(), "");
  v.CmOp_Click(0);
  EXPECT_EQ(Enviado(), "/Z=3,/E=22,/C=D,/N=12345678Z,/D=,/X=0.00,/I=12345\n");
  EXPECT_EQ(FechaRegistro("T1"), k31Mayo2027);
  // Typing a date takes the mark off.
  QKeyEvent tres(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, "3");
  QCoreApplication::sendEvent(&v.Cmp(8), &tres);
  EXPECT_EQ(v.Cmp(8).text(), "3");
  EXPECT_FALSE(v.ChOpPermanente(0).isChecked());
}

TEST_F(NumRef, EachHoldersChecksGatherTheirFindings) {
  Contribuyente("T1", {"12345678Z", k31Mayo2027, "12345"});
  Conyuge("T1", {"87654321X", QDate(2029, 1, 15), "9999954321"});
  struct Caso {
    int titular;
    std::map<int, const char*> campos;
    const char* hallazgos;
    int foco;
  } casos[] = {
      {0, {{0, " "}}, "=> Se ha de informar el NIF del declarante.\n", 0},
      {1, {{4, ""}, {12, ""}},
       "=> Se ha de informar el NIF del cónyuge.\n=> Los últimos digitos del IBAN del cónyuge han de ser numéricos.\n", 4},
      {0, {{8, "31-02-2027"}}, "=> El campo 'Fecha validez del NIF del declarante' es una fecha incorrecta.\n", 8},
      {1, {{9, ""}}, "=> Se ha de informar la Fecha validez del NIF del cónyuge.\n", 9},
      {1, {{12, ""}}, "=> Los últimos digitos del IBAN del cónyuge han de ser numéricos.\n", 12},
      {1, {{12, "12a45"}}, "=> Los últimos digitos del IBAN del cónyuge han de ser numéricos.\n", 12},
      {0, {{11, "1 345"}}, "=> Los últimos digitos del IBAN del declarante han de ser numéricos.\n", 11},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.hallazgos);
    NumRefAEAT& v = Abrir();
    for (const auto& [i, t] : c.campos) FijarTexto(v.Cmp(i), t);
    prueba::Guion g;
    g.Mensaje(QString("Verificar los siguientes datos:\n\n") + c.hallazgos);
    EXPECT_FALSE(v.Validaciones(c.titular));
    EXPECT_FALSE(g.Pendiente());
    EXPECT_EQ(v.focusWidget(), &v.Cmp(c.foco));
  }
  EXPECT_TRUE(NadaIniciado());
}

TEST_F(NumRef, WithoutASpouseRowTheSpousesPartIsDisabled) {
  Contribuyente("T1", {"12345678Z", k31Mayo2027, "12345"});
  Conyuge("T1", {"55555555K", {}, "1"}, "Hijo/a");
  NumRefAEAT& v = Abrir();
  EXPECT_TRUE(v.CmOp(0).isEnabled());
  EXPECT_FALSE(v.CmOp(1).isEnabled());
  for (int i : {4, 9, 7, 12, 14}) EXPECT_FALSE(v.Cmp(i).isEnabled()) << i;
  EXPECT_FALSE(v.ChOp(1).isEnabled());
  EXPECT_EQ(v.Cmp(4).text(), "");
}

TEST_F(NumRef, TheCodeFieldChoosesTheTaxpayerAndEnteringItEmptiesTheHolders) {
  Contribuyente("T1", {"12345678Z", k31Mayo2027, "12345"});
  NumRefAEAT v;
  // Nothing can be sent before a taxpayer is chosen.
  EXPECT_FALSE(v.CmOp(0).isEnabled());
  EXPECT_FALSE(v.Cmp(0).isEnabled());
  v.Cmp(10).setText("NADIE");
  {
    prueba::Guion g;
    g.Mensaje("El código de declaración no existe.");
    Tecla(v.Cmp(10), Qt::Key_Return);
    EXPECT_FALSE(g.Pendiente());
  }
  EXPECT_FALSE(v.CmOp(0).isEnabled());
  // The taxpayer chosen in the register's grid.
  {
    prueba::Guion g;
    g.Formulario("BrwMnt", prueba::ElegirEnBusqueda([](const Busqueda&, jet::Recordset&) { return QString("T1"); }));
    v.ImBuscar_Click();
    EXPECT_FALSE(g.Pendiente());
  }
  EXPECT_EQ(v.Cmp(10).text(), "T1");
  EXPECT_EQ(v.Cmp(0).text(), "12345678Z");
  v.ChOp(0).setChecked(true);
  QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);
  QCoreApplication::sendEvent(&v.Cmp(10), &entra);
  EXPECT_EQ(v.Cmp(0).text(), "");
  EXPECT_EQ(v.Cmp(3).text(), "");
  EXPECT_FALSE(v.ChOp(0).isChecked());
  EXPECT_FALSE(v.CmOp(0).isEnabled());
  EXPECT_EQ(v.Cmp(10).text(), "T1");
}

TEST_F(NumRef, EnterInABoxMovesOnAndEscCloses) {
  Contribuyente("T1", {"12345678Z", k31Mayo2027, "12345"});
  NumRefAEAT& v = Abrir();
  v.activateWindow();
  v.ChOp(0).setFocus();
  Tecla(v.ChOp(0), Qt::Key_Return);
  EXPECT_NE(v.focusWidget(), &v.ChOp(0));
  EXPECT_TRUE(v.isVisible());
  Tecla(v.Cmp(0), Qt::Key_Escape);
  EXPECT_FALSE(v.isVisible());
  EXPECT_EQ(v.result(), QDialog::Rejected);
}

TEST_F(NumRef, WithoutTheViewerNothingStartsAndNothingIsStored) {
  QFile::remove(visor);
  Contribuyente("T1", {"12345678Z", k31Mayo2027, "12345"});
  NumRefAEAT& v = Abrir();
  FijarTexto(v.Cmp(8), "30-06-2028");
  prueba::Guion g;
  g.Mensaje(falta);
  v.CmOp_Click(0);
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(FechaRegistro("T1"), k31Mayo2027);
}

TEST_F(NumRef, TheAddressIsShownAndEditedAndThePictureOpensTheHomePage) {
  GrabarIni(FicheroIniGeneral, "AEAT", "HostReferencias", "127.0.0.1:4431");
  GrabarIni(FicheroIniGeneral, "AEAT", "PaginaInicio", "127.0.0.1:4432");
  NumRefAEAT v;
  v.show();
  const QString direccion = "https://127.0.0.1:4431/wlpl/DABJ-REN0/DistribuidorReferenciaServlet";
  EXPECT_EQ(v.LbWeb().text(), "Modificar dirección:  " + direccion);
  {
    prueba::Guion g;
    g.Entrada("Escriba la nueva dirección web para acceder a ver ... \n\n\"Solicitar Número de Referencia\"", "  ");
    g.Entrada("\"Solicitar Número de Referencia\"", " https://otra/ ");
    v.LbWeb_Click();
    EXPECT_EQ(v.Direccion(), direccion);
    v.LbWeb_Click();
    EXPECT_FALSE(g.Pendiente());
  }
  EXPECT_EQ(v.LbWeb().text(), "Modificar dirección:  https://otra/");
  prueba::LanzadorGrabado lanzador;
  v.Image1_Click();
  ASSERT_EQ(lanzador.Llamadas().size(), 1u);
  EXPECT_EQ(lanzador.Llamadas()[0].url, QUrl("https://127.0.0.1:4432/"));
}

TEST_F(NumRef, TheMenuEntriesOpenBothWindows) {
  prueba::Guion g;
  g.Formulario("NumRefAEAT", [](QDialog& d) { EXPECT_EQ(d.windowTitle(), "Solicitar Número de Referencia"); });
  g.Formulario("ConsultasAEAT", [](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Estado de la declaración");
    EXPECT_FALSE(d.findChild<QLineEdit*>("Cmp_3")->isEnabled());
  });
  Modal<NumRefAEAT>();
  AbrirEstadoDeclaracion();
  EXPECT_FALSE(g.Pendiente());
}

}  // namespace
}  // namespace vex
