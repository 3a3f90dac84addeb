/*
 * Runs the program's updater against a local HTTPS server that hands out a package and, beside it,
 * a .sig file with its signature. The fixture first writes the settings that name the server, the
 * CA to trust, the package and the public key; Servir then fixes what the server answers.
 * FirmaValida is tested alone, and after that the whole step is run from the menu option or
 * through ActualizarAutomatica. The results are read from the temporary folder, the ini file and
 * the main window: a refused package is deleted and the window stays, an accepted one closes it.
 */
#include "shell/actualizacion.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include "shell/configuracion.h"
#include "shell/etiqueta_pulsable.h"
#include "shell/globales.h"
#include "shell/principal.h"
#include "tests/support/agencia_simulada.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

const QByteArray kRuta = "/version/2023/ActKwo2023.exe";

// The supplier's signing key, made for the test.
struct ClaveFirma {
  // Each object generates its own P-256 key pair, so a temporary ClaveFirma() serves as a
  // stranger's key.
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> k{EVP_EC_gen("P-256"), &EVP_PKEY_free};
  QByteArray Publica() const {
    std::unique_ptr<BIO, decltype(&BIO_free)> b(BIO_new(BIO_s_mem()), &BIO_free);
    PEM_write_bio_PUBKEY(b.get(), k.get());
    char* d = nullptr;
    // The pointer leads into the BIO's own buffer, which has no closing zero and is freed with b,
    // so the bytes are copied by length before returning.
    const long n = BIO_get_mem_data(b.get(), &d);
    return QByteArray(d, int(n));
  }
  QByteArray Firmar(const QByteArray& datos) const {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> c(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    size_t n = 0;
    EVP_DigestSignInit(c.get(), nullptr, EVP_sha256(), nullptr, k.get());
    // With no output buffer this call only gives the largest size a signature can have. An ECDSA
    // signature varies in length, for P-256 up to 72 bytes and often 70 or 71, so the second call
    // sets n to the real length and the array is cut to it.
    EVP_DigestSign(c.get(), nullptr, &n, reinterpret_cast<const unsigned char*>(datos.constData()), size_t(datos.size()));
    QByteArray f(int(n), '\0');
    EVP_DigestSign(c.get(), reinterpret_cast<unsigned char*>(f.data()), &n,
                   reinterpret_cast<const unsigned char*>(datos.constData()), size_t(datos.size()));
    f.resize(int(n));
    return f;
  }
};

class ActualizacionTest : public prueba::ConEntorno {
 protected:
  void SetUp() override {
    ca.Guardar(entorno.Raiz() + "ca.pem");
    GrabarIni(FicheroIniGeneral, "Red", "CAConfianza", entorno.Raiz() + "ca.pem");
    prueba::Entorno::Escribir(entorno.Raiz() + "firma.pem", clave.Publica());
    GrabarIni(FicheroIniGeneral, "Actualizaciones", "Servidor", servidor.Host());
    GrabarIni(FicheroIniGeneral, "Actualizaciones", "Paquete", "ActKwo2023.exe");
    GrabarIni(FicheroIniGeneral, "Actualizaciones", "ClavePublica", entorno.Raiz() + "firma.pem");
    GrabarIni(FicheroIniGeneral, "Actualizaciones", "PaginaDescargas", "https://127.0.0.1/descargas");
  }
  void Servir(const QByteArray& paquete, const QByteArray& firma) {
    // The answers run later, when the client asks, so they hold copies of the bytes and not
    // references to the arguments.
    servidor.Responder("GET", kRuta, [paquete](const prueba::PeticionRecibida&) {
      return prueba::RespuestaSimulada{200, {}, paquete};
    });
    servidor.Responder("GET", kRuta + ".sig", [firma](const prueba::PeticionRecibida&) {
      return prueba::RespuestaSimulada{firma.isEmpty() ? 404 : 200, {}, firma};
    });
  }
  QStringList Descargas() const { return QDir(DirectorioTemporal()).entryList({"ActKwo2023*.exe"}, QDir::Files); }

  AccionesPrincipal acciones;
  // Members are built in the order they are declared: ca has to come before servidor, whose
  // certificate it issues.
  prueba::CaPrueba ca;
  prueba::ServidorHttpsPrueba servidor{ca.EmitirServidor()};
  ClaveFirma clave;
};

TEST_F(ActualizacionTest, SignatureCheck) {
  const QByteArray datos = "#!/bin/sh\nexit 0\n";
  const QByteArray firma = clave.Firmar(datos);
  EXPECT_TRUE(FirmaValida(datos, firma, clave.Publica()));
  EXPECT_FALSE(FirmaValida(datos + " ", firma, clave.Publica()));
  EXPECT_FALSE(FirmaValida(datos, {}, clave.Publica()));
  EXPECT_FALSE(FirmaValida(datos, firma, ClaveFirma().Publica()));
  EXPECT_FALSE(FirmaValida(datos, firma, "no es una clave"));
}

TEST_F(ActualizacionTest, BadOrMissingSignatureDeletesThePackageAndNeverStartsIt) {
  // If this script were ever run it would leave the file "ejecutado" behind, and the test looks
  // for that file after each round.
  const QByteArray paquete = "#!/bin/sh\ntouch \"" + entorno.Raiz().toUtf8() + "ejecutado\"\n";
  // An older download matches the pattern in Descargas too, so the empty list expected below
  // requires that it is cleared away as well.
  prueba::Entorno::Escribir(DirectorioTemporal() + "ActKwo2023_20230101_000000.exe", "viejo");
  for (const QByteArray& firma : {ClaveFirma().Firmar(paquete), QByteArray()}) {
    Servir(paquete, firma);
    auto w = ArrancarPrograma(acciones);
    ASSERT_TRUE(w->LbOp(OpMenu::ActualizarVersion)->isEnabled());
    {
      prueba::Guion guion;
      guion.MensajeQueContiene("No se ha podido verificar la firma");
      w->LbOp_Click(OpMenu::ActualizarVersion);
    }
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(Descargas().isEmpty()) << Descargas().join(",").toStdString();
    EXPECT_FALSE(QFile::exists(entorno.Raiz() + "ejecutado"));
    w->CerrarSinPreguntar();
    EXPECT_EQ(LeerIni(FicheroIniGeneral, "Actualizaciones", "EjecutarEXE"), "");
  }
  // One request for each round: the package is fetched even when the server has no signature for
  // it.
  ASSERT_EQ(servidor.PeticionesA(kRuta).size(), 2u);
  EXPECT_EQ(servidor.PeticionesA(kRuta)[0].Cabecera("Cache-Control"), "no-cache");
}

TEST_F(ActualizacionTest, VerifiedPackageIsStartedAndTheProgramCloses) {
  const QByteArray paquete = "#!/bin/sh\nexit 0\n";
  Servir(paquete, clave.Firmar(paquete));
  auto w = ArrancarPrograma(acciones);
  prueba::Guion guion;
  w->LbOp_Click(OpMenu::ActualizarVersion);
  EXPECT_FALSE(w->isVisible());
  ASSERT_EQ(Descargas().size(), 1);
  EXPECT_EQ(prueba::Entorno::Leer(DirectorioTemporal() + Descargas()[0]), paquete);
  EXPECT_TRUE(w->ActualizacionPendiente());
  // The setting names the program in the application folder, not the downloaded package.
  EXPECT_EQ(LeerIni(FicheroIniGeneral, "Actualizaciones", "EjecutarEXE"), RutaAplicacion + "Kwo2023.Exe");
}

TEST_F(ActualizacionTest, EmptyPackageAsksForTheDownloadPage) {
  // The package is answered with status 200 and no bytes, which has to count as a failed download.
  Servir({}, {});
  prueba::Guion guion;
  guion.Mensaje("No se ha podido descargar el fichero de actualización:  \"ACTKWO2023.EXE\"\n\n"
                "¿Desea descargar la actualización desde nuestra página Web?\n\n",
                rb::No);
  EXPECT_FALSE(ActualizarAutomatica(nullptr));
  ASSERT_EQ(guion.Vistas().size(), 1u);
  EXPECT_EQ(guion.Vistas()[0].titulo, "Actualizar versión  (ID 888)");
  EXPECT_TRUE(Descargas().isEmpty());
}

TEST_F(ActualizacionTest, WithoutConnectionNothingIsDownloaded) {
  GrabarIni(FicheroIniGeneral, "Actualizaciones", "Servidor", "127.0.0.1:1");
  prueba::Guion guion;
  guion.Mensaje("Para acceder a esta opción el ordenador ha de estar conectado a Internet.");
  EXPECT_FALSE(ActualizarAutomatica(nullptr));
  EXPECT_TRUE(servidor.Peticiones().empty());
}

}  // namespace
}  // namespace vex
