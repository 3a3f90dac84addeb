// The status query: the modes, what the search fills, the switch to the reference mode and
// the viewer's line.
#include "agency/consultas_aeat.h"

#include <QCheckBox>
#include <QLabel>

#include "entry/engine/busqueda.h"
#include "tests/agency/solicitudes_prueba.h"
#include "tests/entry/register/eleccion_busqueda.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

class Consultas : public prueba::Solicitudes {
 protected:
  ConsultasAEAT& Abrir(const QString& modo) {
    w = std::make_unique<ConsultasAEAT>();
    w->FijarTitulo("Estado de la declaración");
    w->FijarModo(modo);
    w->show();
    // The taxpayer T1 chosen in the register's grid.
    prueba::Guion g;
    g.Formulario("BrwMnt", prueba::ElegirEnBusqueda([](const Busqueda&, jet::Recordset&) { return QString("T1"); }));
    w->ImBuscar_Click();
    EXPECT_FALSE(g.Pendiente());
    return *w;
  }
  std::unique_ptr<ConsultasAEAT> w;
};

TEST_F(Consultas, FromTheMenuTheAmountsAreThisEditionsAndASendWithoutReferenceTurnsToTheReferenceMode) {
  GrabarIni(FicheroIniGeneral, "AEAT", "HostEstado", "127.0.0.1:4433");
  GrabarIni(FicheroIniGeneral, "AEAT", "HostEstaticas", "127.0.0.1:4434");
  Contribuyente("T1", {"12345678z", {}, "12345"}, "C-Conjunta", "", "REFC1");
  Conyuge("T1", {"87654321X", {}, "1"});
  Fila(BDTemporal, "T1", "  ", Imagen(1234567, 3301));
  // Last year's joint column is not this mode's.
  Anterior({{"T1", "I"}});
  Fila(anteriorTemporal, "T1", "A ", Imagen(99, 3101));
  ConsultasAEAT& v = Abrir("D");
  EXPECT_EQ(v.windowTitle(), "Estado de la declaración");
  EXPECT_EQ(v.LbWeb().text(), "Modificar dirección:  https://127.0.0.1:4433/wlpl/DASR-CORE/AccesoDR2022RVlt");
  EXPECT_EQ(v.Cmp(3).text(), "12.345,67");
  EXPECT_EQ(v.Cmp(7).text(), "0,00");
  for (int i : {3, 7, 8, 9}) EXPECT_FALSE(v.Cmp(i).isEnabled()) << i;
  for (int h : {0, 1}) {
    EXPECT_FALSE(v.ChOpPermanente(h).isEnabled());
    EXPECT_FALSE(v.ChOp(h).isEnabled());
  }
  EXPECT_EQ(v.Cmp(1).text(), "GARCIA");
  EXPECT_EQ(v.Cmp(6).text(), "REFC1");
  v.CmOp_Click(0);
  EXPECT_EQ(Enviado(), "/Z=4,/E=22,/C=D,/N=12345678Z,/R=\n");
  EXPECT_EQ(v.Modo(), "B");
  EXPECT_EQ(v.LbWeb().text(),
            "Modificar dirección:  https://127.0.0.1:4434/static_files/common/dep/aplicaciones/dare/html/dabjObtRef.html");
  EXPECT_TRUE(v.Cmp(8).isEnabled());
  // The reference mode checks the validity date.
  prueba::Guion g;
  g.Mensaje("Verificar los siguientes datos:\n\n=> Se ha de informar la Fecha validez del NIF del declarante.\n");
  v.CmOp_Click(0);
  EXPECT_FALSE(g.Pendiente());
  EXPECT_TRUE(NadaIniciado());
  // The spouse's reference goes as it is, in capitals.
  FijarTexto(v.Cmp(9), "01-01-2030");
  FijarTexto(v.Cmp(6), "refc1");
  v.CmOp_Click(1);
  EXPECT_EQ(Enviado(), "/Z=4,/E=22,/C=C,/N=87654321X,/R=REFC1\n");
}

TEST_F(Consultas, TheReferenceModeReadsTheDatesAndLastYearsAmounts) {
  Contribuyente("T1", {"12345678Z", QDate(2027, 5, 31), "12345", "Sí"}, "C", "REFD1");
  Conyuge("T1", {"87654321X", QDate(2029, 1, 15), "1", "No"});
  Anterior({{"T1", "I-Individual"}});
  Fila(anteriorTemporal, "T1", "A ", Imagen(11100, 3101));
  Fila(anteriorTemporal, "T1", "B ", Imagen(22200, 3101));
  ConsultasAEAT& v = Abrir("B");
  EXPECT_TRUE(v.ChOpPermanente(0).isChecked());
  EXPECT_FALSE(v.ChOpPermanente(1).isChecked());
  EXPECT_EQ(v.Cmp(9).text(), "15-01-2029");
  EXPECT_EQ(v.Cmp(3).text(), "111,00");
  EXPECT_EQ(v.Cmp(7).text(), "222,00");
  EXPECT_TRUE(v.Cmp(3).isEnabled());
  // A permanent NIF passes without a date.
  v.CmOp_Click(0);
  EXPECT_EQ(Enviado(), "/Z=4,/E=22,/C=D,/N=12345678Z,/R=REFD1\n");
  struct Caso {
    const char* fecha;
    const char* hallazgos;
  } casos[] = {
      {"", "=> Se ha de informar la Fecha validez del NIF del cónyuge.\n"},
      {"32-01-2029", "=> El campo 'Fecha validez del NIF del cónyuge' es una fecha incorrecta.\n"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.fecha);
    FijarTexto(v.Cmp(9), c.fecha);
    prueba::Guion g;
    g.Mensaje(QString("Verificar los siguientes datos:\n\n") + c.hallazgos);
    v.CmOp_Click(1);
    EXPECT_FALSE(g.Pendiente());
  }
  EXPECT_TRUE(NadaIniciado());
}

TEST_F(Consultas, OnlyTheSendModesSendAndABlankNifIsRefusedInEvery) {
  Contribuyente("T1", {"12345678Z", {}, "12345"});
  for (const char* modo : {"E", ""}) {
    SCOPED_TRACE(modo);
    Abrir(modo).CmOp_Click(0);
    EXPECT_TRUE(NadaIniciado());
  }
  // "F" sends as the other modes do, without the date check.
  Abrir("F").CmOp_Click(0);
  EXPECT_EQ(Enviado(), "/Z=4,/E=22,/C=D,/N=12345678Z,/R=\n");
  EXPECT_EQ(w->Modo(), "B");
  for (const char* modo : {"D", "B"}) {
    SCOPED_TRACE(modo);
    ConsultasAEAT& v = Abrir(modo);
    EXPECT_EQ(v.Cmp(4).text(), "");
    prueba::Guion g;
    g.Mensaje("Verificar los siguientes datos:\n\n=> Se ha de informar el NIF del cónyuge.\n");
    v.CmOp_Click(1);
    EXPECT_FALSE(g.Pendiente());
  }
}

TEST_F(Consultas, WithoutTheViewerTheModeStays) {
  QFile::remove(visor);
  Contribuyente("T1", {"12345678Z", {}, "12345"});
  ConsultasAEAT& v = Abrir("D");
  prueba::Guion g;
  g.Mensaje(falta);
  v.CmOp_Click(0);
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(v.Modo(), "D");
}

}  // namespace
}  // namespace vex
