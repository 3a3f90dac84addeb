// The earlier editions' manual and automatic updaters against the stand-in supplier.
#include "shell/actualizador_ediciones.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QElapsedTimer>
#include <algorithm>
#include <gtest/gtest.h>

#include "editions/edicion.h"
#include "shell/configuracion.h"
#include "shell/globales.h"
#include "shell/principal.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"
#include "tests/support/lanzador_grabado.h"
#include "tests/support/proveedor_simulado.h"

namespace vex {
namespace {

// A shell script, so that a file holding it can also be marked executable and started.
const QByteArray kPrograma = "#!/bin/sh\necho actualizando\n";

// The manual package carries the program's bytes backwards with a CR LF behind them: "abc" becomes
// "cba" followed by CR LF. The line end is added after the reversal and is not part of it.
QByteArray Paquete(const QByteArray& programa) {
  QByteArray b = programa;
  std::reverse(b.begin(), b.end());
  return b + "\r\n";
}

class ActualizadorAutoTest : public prueba::ConEntorno {
 protected:
  void SetUp() override {
    proveedor.ApuntarAjustes(entorno.Raiz());
    // Shortens the wait for the version page to about a second, which the test of the silent close
    // measures.
    GrabarIni(FicheroIniGeneral, "Proveedor", "EsperaVersion", "1");
  }
  QPushButton* Boton(QDialog& d, const char* nombre) {
    auto* b = d.findChild<QPushButton*>(nombre);
    EXPECT_NE(b, nullptr) << nombre;
    return b;
  }
  QString Programa() const { return DirectorioTemporal() + "vexkwo.exe"; }
  // The zip-packed program and its signature beside it (the key's own unless another is given;
  // none: 404).
  void ZipFirmado(const QByteArray& zip, std::optional<QByteArray> firma = std::nullopt) {
    proveedor.Zip(zip);
    const QByteArray f = firma.value_or(proveedor.Firmar(zip));
    // The signature is captured by value because the server answers after this function has
    // returned.
    proveedor.Servidor().Responder("GET", proveedor.Ruta("vexkwo.zip.sig"), [f](const prueba::PeticionRecibida&) {
      return prueba::RespuestaSimulada{f.isEmpty() ? 404 : 200, {}, f};
    });
  }

  // The fiscal-year 2021 edition: version 1.05, campaign 2022.
  prueba::ProveedorSimulado proveedor{"2022"};
};

TEST_F(ActualizadorAutoTest, TheVersionPageDecidesWhatIsOffered) {
  const QString pagina = "Se actualizará el producto desde nuestra página:\n\n" + QString(15, ' ') + "127.0.0.1\n\n";
  // abierto stands for two things that go together: the window stays open and its install button
  // is enabled. An empty mensaje means that no box is expected.
  struct Caso {
    QByteArray texto;
    QString mensaje, titulo;
    bool abierto, novedades;
  };
  // The version is read after the ### mark and compared with the edition's 1.05. A newer 1.06 and
  // an equal 1.05 are both offered, with different texts, and 1.04 is not. A page without the mark
  // gives the same text as an older version but another title, and a mark without a number closes
  // the window without a word. The ___1 in the second page is what brings up the third button.
  const Caso casos[] = {
      {"###1.06", "Está disponible una versión más actualizada del producto.\n\n - Versión actual 1.05\n"
                  " - Nueva versión 1.06\n\n",
       "VEX Información", true, false},
      {"<p>###1.05</p>___1", pagina, "VEX Información", true, true},
      {"###1.04", "No existe ninguna versión más actualizada del producto.", "VEX Información", false, false},
      {"sin marca", "No existe ninguna versión más actualizada del producto.", "VEX Información (**)", false, false},
      {"###x.yz", {}, {}, false, false},
  };
  for (const Caso& c : casos) {
    proveedor.PaginaVersion(c.texto);
    prueba::Guion guion;
    if (!c.mensaje.isEmpty()) guion.Mensaje(c.mensaje);
    BuscarUpdateAuto d(EdicionFy2021());
    // The button stays disabled until Activar has read a version worth installing.
    EXPECT_FALSE(Boton(d, "CmOp_1")->isEnabled());
    d.show();
    d.Activar();
    EXPECT_FALSE(guion.Pendiente()) << c.texto.toStdString();
    if (!c.mensaje.isEmpty()) EXPECT_EQ(guion.Vistas().at(0).titulo, c.titulo) << c.texto.toStdString();
    EXPECT_EQ(d.isVisible(), c.abierto) << c.texto.toStdString();
    EXPECT_EQ(Boton(d, "CmOp_1")->isEnabled(), c.abierto) << c.texto.toStdString();
    // isVisibleTo asks whether the button would show along with its window. isVisible would be
    // false for every window that has already closed and would prove nothing there.
    EXPECT_EQ(Boton(d, "CmOp_2")->isVisibleTo(&d), c.novedades) << c.texto.toStdString();
  }
  EXPECT_EQ(LeerIni(FicheroIniGeneral, "General", "DirURL"), "https://" + proveedor.Host() + "/version/2022/");
  // Each case asks for the version page once, so five cases make five requests.
  EXPECT_EQ(proveedor.Servidor().PeticionesA(proveedor.Ruta("vexkwo.txt")).size(), std::size(casos));
}

TEST_F(ActualizadorAutoTest, NoVersionWithinTheWaitClosesSilently) {
  // A page of blanks and a server that never answers have to end alike: the blank page does not
  // cut the wait short, and neither shows a box.
  for (bool sinRespuesta : {false, true}) {
    if (sinRespuesta) proveedor.PaginaVersionSinRespuesta();
    else proveedor.PaginaVersion("   ");
    prueba::Guion guion;
    BuscarUpdateAuto d(EdicionFy2021());
    d.show();
    QElapsedTimer reloj;
    reloj.start();
    d.Activar();
    EXPECT_FALSE(d.isVisible());
    // The lower bound sits a little under the one-second wait to allow for timer rounding; the
    // upper one only shows that the wait ends, with ample room for a slow machine.
    EXPECT_GE(reloj.elapsed(), 900);
    EXPECT_LT(reloj.elapsed(), 10000);
    EXPECT_TRUE(guion.Vistas().empty());
  }
}

TEST_F(ActualizadorAutoTest, AnUnreachableServerIsTold) {
  GrabarIni(FicheroIniGeneral, "Proveedor", "HostWeb", "127.0.0.1:1");
  prueba::Guion guion;
  guion.Mensaje("El equipo servidor remoto no existe o no está disponible.");
  BuscarUpdateAuto d(EdicionFy2021());
  d.show();
  d.Activar();
  EXPECT_FALSE(d.isVisible());
  EXPECT_FALSE(guion.Pendiente());
}

TEST_F(ActualizadorAutoTest, OnlyAVerifiedProgramIsHandedBack) {
  proveedor.PaginaVersion("###1.06");
  // firma has three states: no value means the supplier's own valid signature, an empty array
  // means that none is served, and other bytes are served as they are.
  struct Caso {
    const char* que;
    std::optional<QByteArray> firma;
    bool aceptado;
  };
  // A second supplier for the same campaign, so that its signature differs from a good one only in
  // the key.
  prueba::ProveedorSimulado otro{"2022"};
  const Caso casos[] = {
      {"signed", std::nullopt, true},
      {"another key", otro.Firmar(kPrograma), false},
      {"another program", proveedor.Firmar(kPrograma + " "), false},
      {"no signature", QByteArray(), false},
  };
  for (const Caso& c : casos) {
    proveedor.Programa(kPrograma, c.firma);
    prueba::Guion guion;
    // The offer of version 1.06 comes in every case, before the download; the signature box
    // follows only when the program is refused.
    guion.MensajeQueContiene("Nueva versión 1.06");
    if (!c.aceptado) guion.MensajeQueContiene("No se ha podido verificar la firma de la actualización descargada");
    BuscarUpdateAuto d(EdicionFy2021());
    d.show();
    d.Activar();
    Boton(d, "CmOp_1")->click();
    EXPECT_FALSE(guion.Pendiente()) << c.que;
    EXPECT_FALSE(d.isVisible()) << c.que;
    if (c.aceptado) {
      EXPECT_EQ(d.Programa(), Programa());
      EXPECT_EQ(prueba::Entorno::Leer(Programa()), kPrograma);
      EXPECT_TRUE(QFileInfo(Programa()).isExecutable());
    } else {
      EXPECT_EQ(d.Programa(), std::nullopt) << c.que;
      // The accepted case runs first and leaves its program at this same path, so the check also
      // shows that a refused download does not leave the earlier file there to be started.
      EXPECT_FALSE(QFile::exists(Programa())) << c.que;
    }
  }
}

TEST_F(ActualizadorAutoTest, AnErrorPageLeavesNoFile) {
  proveedor.ProgramaPaginaError();
  prueba::Guion guion;
  guion.Mensaje("No existe o no se puede acceder al fichero:\n\nhttps://" + proveedor.Host() +
                "/version/2022/vexkwo.exe");
  BuscarUpdateAuto d(EdicionFy2021());
  // Called without Activar, so no version box comes first and the only message is the one about
  // the file.
  d.DescargarActualizacion();
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_FALSE(QFile::exists(Programa()));
  EXPECT_EQ(d.Programa(), std::nullopt);
  // The tags are recognised in upper or lower case. The last text begins as a script and holds an
  // unclosed <TITLE, which is not enough to take it for a page.
  EXPECT_TRUE(BuscarUpdateAuto::EsUnHTML("<html><Title>x"));
  EXPECT_TRUE(BuscarUpdateAuto::EsUnHTML("<head>"));
  EXPECT_FALSE(BuscarUpdateAuto::EsUnHTML("#!/bin/sh <TITLE"));
}

TEST_F(ActualizadorAutoTest, TheZipPackedProgramIsExtractedOnlyWithPlainNames) {
  {
    ZipFirmado(prueba::ProveedorSimulado::CrearZip({{"vexkwo.exe", kPrograma}}));
    prueba::Guion guion;
    BuscarUpdateAuto d(EdicionFy2021());
    d.DescargarActualizacionZip();
    EXPECT_EQ(d.Programa(), Programa());
    EXPECT_EQ(prueba::Entorno::Leer(Programa()), kPrograma);
    EXPECT_FALSE(QFile::exists(DirectorioTemporal() + "vexkwo.zip"));
  }
  // The three names climb out of the folder, enter a subfolder and give an absolute path. Each
  // archive is properly signed and also holds the right program, so the name alone causes the
  // refusal, and it covers the whole archive: vexkwo.exe is not extracted either.
  for (const QByteArray& nombre : {QByteArray("../evil"), QByteArray("sub/vexkwo.exe"), QByteArray("/tmp/evil")}) {
    ZipFirmado(prueba::ProveedorSimulado::CrearZip({{"vexkwo.exe", kPrograma}, {nombre, "mal"}}));
    prueba::Guion guion;
    guion.Mensaje("El fichero comprimido de la actualización no es válido y no se ha utilizado.");
    BuscarUpdateAuto d(EdicionFy2021());
    d.DescargarActualizacionZip();
    EXPECT_FALSE(guion.Pendiente()) << nombre.toStdString();
    EXPECT_EQ(d.Programa(), std::nullopt);
    EXPECT_FALSE(QFile::exists(Programa())) << nombre.toStdString();
    EXPECT_FALSE(QFile::exists(entorno.Raiz() + "evil"));
    EXPECT_FALSE(QFile::exists(DirectorioTemporal() + "sub"));
  }
}

// What came from the server is checked, not what it holds: an archive that does not verify is
// never unpacked, even when the program inside has a good signature of its own.
TEST_F(ActualizadorAutoTest, AnArchiveThatDoesNotVerifyIsNeverUnpacked) {
  proveedor.Programa(kPrograma);
  const QByteArray zip = prueba::ProveedorSimulado::CrearZip({{"vexkwo.exe", kPrograma}});
  prueba::ProveedorSimulado otro{"2022"};
  const std::pair<const char*, QByteArray> casos[] = {
      {"unsigned", QByteArray()},
      {"signed by another key", otro.Firmar(zip)},
      {"the signature of another archive", proveedor.Firmar(zip + " ")},
  };
  for (const auto& [que, firma] : casos) {
    ZipFirmado(zip, firma);
    prueba::Guion guion;
    guion.MensajeQueContiene("No se ha podido verificar la firma de la actualización descargada");
    BuscarUpdateAuto d(EdicionFy2021());
    d.DescargarActualizacionZip();
    EXPECT_FALSE(guion.Pendiente()) << que;
    EXPECT_EQ(d.Programa(), std::nullopt) << que;
    EXPECT_FALSE(QFile::exists(Programa())) << que;
    EXPECT_FALSE(QFile::exists(DirectorioTemporal() + "vexkwo.zip")) << que;
  }
  // Without a signature, the digest the supplier published lets it through.
  ZipFirmado(zip, QByteArray());
  // Written only after the loop, because with this digest in place the unsigned case above would
  // be let through. It is the hash of the archive as served, in hexadecimal, not of the program
  // inside.
  GrabarIni(FicheroIniGeneral, "Actualizaciones", "ResumenSHA256",
            QCryptographicHash::hash(zip, QCryptographicHash::Sha256).toHex());
  prueba::Guion guion;
  BuscarUpdateAuto d(EdicionFy2021());
  d.DescargarActualizacionZip();
  EXPECT_EQ(d.Programa(), Programa());
  EXPECT_EQ(prueba::Entorno::Leer(Programa()), kPrograma);
  EXPECT_TRUE(QFileInfo(Programa()).isExecutable());
}

class ActualizadorManualTest : public ActualizadorAutoTest {
 protected:
  void SetUp() override {
    ActualizadorAutoTest::SetUp();
    IdAplicacion = "KWO22";
    carpeta = entorno.Raiz() + "Recibidos/";
    QDir().mkpath(carpeta);
  }
  // A package with its signature beside it.
  QString Firmado(const QString& nombre, const QByteArray& programa) {
    // The signature covers the packed bytes, so a package can be verified before it is turned back
    // into a program.
    const QByteArray p = Paquete(programa);
    prueba::Entorno::Escribir(carpeta + nombre, p);
    prueba::Entorno::Escribir(carpeta + nombre + ".sig", proveedor.Firmar(p));
    return carpeta + nombre;
  }
  QString carpeta;
};

TEST_F(ActualizadorManualTest, RefusedPackages) {
  Firmado("otro.Vex", kPrograma);
  Firmado("VexKwo.zip", kPrograma);
  const QString alterado = Firmado("VexMal.Vex", kPrograma);
  // The package is written again after it was signed, so the .sig beside it belongs to the earlier
  // bytes.
  prueba::Entorno::Escribir(alterado, Paquete(kPrograma + "rm -rf ~\n"));
  const QString sinFirma = Firmado("VexSin.Vex", kPrograma);
  QFile::remove(sinFirma + ".sig");
  struct Caso {
    QString ruta, mensaje;
  };
  // "  ab " gets the same answer as an empty path: without its blanks it is too short to be one.
  // otro.Vex and VexKwo.zip exist and are well signed, so only the beginning of the name or the
  // extension can be the cause. The full stop in the VexNo.Vex message matters, since the text is
  // searched for as a part and the longer message begins with the same words.
  const Caso casos[] = {
      {"", "Se ha de informar el fichero de actualización."},
      {"  ab ", "Se ha de informar el fichero de actualización."},
      {carpeta + "VexNo.Vex", "No existe el fichero de actualización."},
      {carpeta + "otro.Vex", "No existe el fichero de actualización o el nombre es incorrecto."},
      {carpeta + "VexKwo.zip", "No existe el fichero de actualización o el nombre es incorrecto."},
      {alterado, "No se ha podido verificar la firma del fichero de actualización."},
      {sinFirma, "No se ha podido verificar la firma del fichero de actualización."},
  };
  for (const Caso& c : casos) {
    prueba::Guion guion;
    guion.MensajeQueContiene(c.mensaje);
    BuscarUpdate d;
    d.FijarPaquete(c.ruta);
    EXPECT_FALSE(d.PrepararActualizacion()) << c.ruta.toStdString();
    EXPECT_FALSE(guion.Pendiente()) << c.ruta.toStdString();
    EXPECT_EQ(d.Programa(), std::nullopt);
  }
  // A refusal leaves nothing behind: no program is written next to the package and no path is
  // remembered.
  EXPECT_EQ(QDir(carpeta).entryList({"*.exe"}, QDir::Files), QStringList());
  EXPECT_EQ(LeerIni(FicheroIniGeneral, "General", "PathActualizacionKWO"), "");
}

TEST_F(ActualizadorManualTest, AVerifiedPackageBecomesTheProgramAndIsRememberedByItsPath) {
  {
    BuscarUpdate d;
    // With no path remembered yet, the window proposes a file in the user's home folder.
    EXPECT_EQ(d.Paquete(), QDir::homePath() + "/VexKWO.Vex");
  }
  const QString paquete = Firmado("VexKwo.Vex", kPrograma);
  // A program left from an earlier update has to be replaced, not kept or added to.
  prueba::Entorno::Escribir(paquete + ".exe", "viejo");
  prueba::Guion guion;
  BuscarUpdate d;
  // The blanks around the path check that it is trimmed before use.
  d.FijarPaquete(" " + paquete + " ");
  d.findChild<QPushButton*>("CmOp_1")->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // The path keeps its case.
  EXPECT_EQ(d.Programa(), paquete + ".exe");
  // Only the reversed part is turned back; the package's CR LF stays at the end of the program.
  EXPECT_EQ(prueba::Entorno::Leer(paquete + ".exe"), kPrograma + "\r\n");
  EXPECT_EQ(LeerIni(FicheroIniGeneral, "General", "PathActualizacionKWO"), paquete + ".exe");
  BuscarUpdate otra;
  // The setting holds the program's path with .exe, yet the next window proposes the package
  // without it. Remembering a path hands nothing back: Programa stays empty until a package is
  // prepared again.
  EXPECT_EQ(otra.Paquete(), paquete);
  EXPECT_EQ(otra.Programa(), std::nullopt);
}

TEST_F(ActualizadorManualTest, TheMenuStepHandsTheProgramToTheUpdateStep) {
  AccionesPrincipal acciones;
  const QString paquete = Firmado("VexKwo.Vex", kPrograma);
  auto w = ArrancarPrograma(acciones);
  {
    // Leaving without a program: nothing pending.
    prueba::Guion guion;
    guion.Formulario("BuscarUpdate", [](QDialog& d) { d.reject(); });
    ActualizarManual(*w);
    EXPECT_FALSE(w->ActualizacionPendiente());
    EXPECT_TRUE(w->isVisible());
  }
  prueba::Guion guion;
  guion.Formulario("BuscarUpdate", [&paquete](QDialog& d) {
    auto& b = static_cast<BuscarUpdate&>(d);
    b.FijarPaquete(paquete);
    if (b.PrepararActualizacion()) d.accept();
  });
  ActualizarManual(*w);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_TRUE(w->ActualizacionPendiente());
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(w->ProgramaActualizacion(), paquete + ".exe");
  // Two programs are involved: the pending one comes from the package, while this setting names
  // the edition's own executable in the application folder.
  EXPECT_EQ(LeerIni(FicheroIniGeneral, "Actualizaciones", "EjecutarEXE"),
            RutaAplicacion + "Kwo" + EdicionActual().Campana() + ".Exe");
}

// The program the package gave is the one the closing window starts, and only when accepted.
TEST_F(ActualizadorManualTest, TheClosingWindowStartsTheProgramThePackageGave) {
  AccionesPrincipal acciones;
  const QString paquete = Firmado("VexKwo.Vex", kPrograma);
  prueba::LanzadorGrabado lanzador;
  auto w = ArrancarPrograma(acciones);
  {
    prueba::Guion guion;
    guion.Formulario("BuscarUpdate", [](QDialog& d) { d.reject(); });
    ActualizarManual(*w);
  }
  // Leaving the window with reject must start nothing, so the single call counted further down
  // belongs to the accepted round.
  EXPECT_TRUE(lanzador.Llamadas().empty());
  prueba::Guion guion;
  guion.Formulario("BuscarUpdate", [&paquete](QDialog& d) {
    auto& b = static_cast<BuscarUpdate&>(d);
    b.FijarPaquete(paquete);
    if (b.PrepararActualizacion()) d.accept();
  });
  ActualizarManual(*w);
  EXPECT_FALSE(w->isVisible());
  ASSERT_EQ(lanzador.Llamadas().size(), 1u);
  EXPECT_EQ(lanzador.Llamadas()[0].tipo, "Iniciar");
  EXPECT_EQ(lanzador.Llamadas()[0].programa, paquete + ".exe");
  EXPECT_TRUE(QFileInfo(paquete + ".exe").isExecutable());
}

TEST_F(ActualizadorAutoTest, TheAutomaticStepHandsTheDownloadedProgramToTheUpdateStep) {
  AccionesPrincipal acciones;
  // The program's own edition.
  prueba::ProveedorSimulado suyo{EdicionActual().Campana()};
  // The fixture's supplier serves campaign 2022. Pointing the settings again makes this one answer
  // for the running edition.
  suyo.ApuntarAjustes(entorno.Raiz());
  // The page gives the version already running. An equal version is still offered, with the text
  // about the supplier's page, and that is the box queued below.
  suyo.PaginaVersion("###" + EdicionActual().Version().toLatin1());
  suyo.Programa(kPrograma);
  prueba::LanzadorGrabado lanzador;
  auto w = ArrancarPrograma(acciones);
  prueba::Guion guion;
  // The version box appears while Activar runs inside this handler, so it is queued after the
  // form, though both are queued before the step starts.
  guion.Formulario("BuscarUpdateAuto", [this](QDialog& d) {
    static_cast<BuscarUpdateAuto&>(d).Activar();
    Boton(d, "CmOp_1")->click();
  });
  guion.MensajeQueContiene("Se actualizará el producto desde nuestra página:");
  ActualizarAutomaticaAnterior(*w);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_TRUE(w->ActualizacionPendiente());
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(prueba::Entorno::Leer(Programa()), kPrograma);
  EXPECT_EQ(w->ProgramaActualizacion(), Programa());
  // Started by the closing window, the one downloaded and checked.
  ASSERT_EQ(lanzador.Llamadas().size(), 1u);
  EXPECT_EQ(lanzador.Llamadas()[0].programa, Programa());
}

}  // namespace
}  // namespace vex
