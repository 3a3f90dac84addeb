// The popup "ver datos fiscales": the taxpayer's and the spouse's data reach the viewer, and what
// is missing stops at the message.
#include "shell/ver_datos_fiscales.h"

#include <QAction>
#include <QFileInfo>
#include <map>

#include "platform/jet/dao.h"
#include "shell/bases_datos.h"
#include "shell/globales.h"
#include "shell/principal.h"
#include "shell/procesos.h"
#include "tests/support/bases_programa.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

// Runs the fiscal data popup against a small shell script put in the viewer's place, which writes
// its arguments to a file beside itself. VerDatosFiscalesPersona gets the person and a function
// that reads the taxpayer's form by field number. The tests then compare the arguments written, or
// check that the message appeared and nothing was started. The last test looks only at the main
// window's menu items.
class DatosFiscalesPersona : public prueba::ConEntorno {
 protected:
  void SetUp() override {
    FijarEspacioBD(&ws);
    ASSERT_TRUE(prueba::AbrirBasesPrograma(entorno));
    // The spouse's row hangs from the same code as field 0 of ficha; the NIF 87654321X expected
    // for person 1 is found here, not in the form.
    BDRenta.Execute("INSERT INTO MiembrosUF (Codigo, Parentesco, NIF, Apellido1, Nombre) VALUES (?, ?, ?, ?, ?)",
                    {"000007", "Cónyuge", "87654321X", "LOPEZ", "EVA"});
    visor = RutaAplicacion + "Zandrel2023.Exe";
    prueba::Entorno::Escribir(visor, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$0.args\"\n");
    // Without the execute permission the script could not be started as a program.
    QFile::setPermissions(visor, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  void TearDown() override {
    CerrarBDs();
    FijarEspacioBD(nullptr);
  }
  // The viewer's arguments, once it has run; empty when it never did.
  QByteArray Recibido() const {
    // Polls for at most 200 times 0.05 seconds, about ten seconds, because the viewer runs as a
    // separate process.
    for (int i = 0; i < 200 && !QFileInfo::exists(visor + ".args"); ++i) EsperarSegundos(0.05);
    // The shell creates the file before the loop writes to it, so a short wait lets the text
    // arrive.
    EsperarSegundos(0.05);
    return prueba::Entorno::Leer(visor + ".args");
  }
  jet::Workspace ws;
  // Field 0 is the code, 1 the first surname, 19 the NIF, 67 the taxpayer's reference and 68 the
  // spouse's.
  std::map<int, QString> ficha{{0, "000007"}, {1, "GARCIA"}, {19, "12345678Z"}, {67, "REF111"}, {68, "REF222"}};
  QString visor;
};

TEST_F(DatosFiscalesPersona, ThePopupItemsStartTheViewerForTheTaxpayerAndTheSpouse) {
  const LectorFichaContribuyente lector = [this](int campo) {
    return ficha.count(campo) ? ficha.at(campo) : QString();
  };
  for (const auto& [item, esperado] :
       {std::pair{0, "/Z=1,/E=22,/N=12345678Z,/R=REF111,/C=D\n"}, std::pair{1, "/Z=1,/E=22,/N=87654321X,/R=REF222,/C=C\n"}}) {
    // A file left by the previous pass would make Recibido return the old arguments at once.
    QFile::remove(visor + ".args");
    VerDatosFiscalesPersona(item, "DF", lector);
    EXPECT_EQ(Recibido(), esperado) << item;
  }
}

TEST_F(DatosFiscalesPersona, MissingDataEndInTheMessage) {
  const QString falta =
      "Han de estar informados el NIF, el primer apellido y el número de referencia\n"
      "del borrador para poder acceder a los datos fiscales.";
  struct Caso {
    int persona;
    int campo;  // emptied
    const char* codigo;
  };
  // A field of -1 empties nothing: those cases fail through the person or the code alone. 000099
  // has no row in MiembrosUF, and person 2 is neither taxpayer nor spouse.
  for (const Caso& c : {Caso{1, 68, "000007"}, Caso{0, 67, "000007"}, Caso{0, 1, "000007"},
                        Caso{1, -1, "000099"} /* no spouse */, Caso{2, -1, "000007"}}) {
    // Gives each case its own number: person 1 with field 68 shows as 168, person 2 with -1 as
    // 199.
    SCOPED_TRACE(c.persona * 100 + c.campo);
    auto datos = ficha;
    datos[0] = c.codigo;
    if (c.campo >= 0) datos[c.campo] = "";
    const LectorFichaContribuyente lector = [datos](int campo) { return datos.count(campo) ? datos.at(campo) : QString(); };
    prueba::Guion g;
    g.Mensaje(falta);
    VerDatosFiscalesPersona(c.persona, "DF", lector);
    EXPECT_FALSE(g.Pendiente());
  }
  // Gives a viewer started by mistake time to leave its file before the check that there is none.
  EsperarSegundos(0.2);
  EXPECT_FALSE(QFileInfo::exists(visor + ".args"));
}

TEST_F(DatosFiscalesPersona, WithTheHookFilledTheMainWindowsItemsAreEnabled) {
  AccionesPrincipal acciones;
  // An empty function is enough, since the items depend on the hook being filled; it is set before
  // the window is built.
  for (int item : {0, 1}) acciones.MnDatosFiscales[item] = [] {};
  auto w = ArrancarPrograma(acciones);
  for (int item : {0, 1}) {
    QAction* a = w->findChild<QAction*>(QString("MnDatosFiscales_%1").arg(item));
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isEnabled()) << item;
  }
  // Closes without the exit question, which no script here would answer.
  w->CerrarSinPreguntar();
}

}  // namespace
}  // namespace vex
