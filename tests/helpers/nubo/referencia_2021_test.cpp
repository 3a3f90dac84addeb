// The fiscal-year 2021 filing dialog's reference check through a hidden browser, against the
// stand-in agency, and its small routines.
#include "helpers/nubo/referencia_2021.h"

#include "helpers/nubo/aeat_referencia.h"
#include "platform/profile/perfil.h"
#include "tests/support/agencia_simulada.h"
#include "tests/support/guion.h"
#include "tests/support/lanzador_grabado.h"
#include "tests/support/motor_navegador.h"

namespace vex::nubo2021 {
namespace {

using prueba::AgenciaSimulada;

TEST(Rutinas2021, DigestsAndBytes) {
  EXPECT_EQ(HashSHA512("ABC123"), nubo::CreateSHA512HashString("ABC123"));
  EXPECT_EQ(HashTexto("abc", kCalgSha256), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(HashBytes({}, kCalgMd5), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(HashBytes("\xF1", kCalgSha1), HashTexto(QString::fromUtf8("ñ"), kCalgSha1));
  EXPECT_TRUE(HashBytes("abc", 0x1234).isEmpty());
  EXPECT_EQ(Utf8BytesFromString(QString::fromUtf8("ñ")).size(), 2);
  EXPECT_TRUE(Utf8BytesFromString({}).isEmpty());
}

class ReferenciaAjax : public prueba::ConMotorNavegador {
 protected:
  AgenciaSimulada agencia;
  void SetUp() override {
    agencia.ApuntarAjustes(entorno.Ini());
    ASSERT_TRUE(perfil::Escribir(entorno.Ini(), "Red", "EsperaPagina", "20"));
    agencia.Contribuyente("12345678Z", "ABC");
  }
};

TEST_F(ReferenciaAjax, TrueOnlyForTheValidPairAndTheReferenceKeepsItsCase) {
  EXPECT_TRUE(ComprobarReferenciaAjax("12345678z", "ABC"));
  {
    prueba::Guion guion;
    guion.MensajeQueContiene("Verifique si el Nif o el Nº de Referencia son los correctos.");
    EXPECT_FALSE(ComprobarReferenciaAjax("12345678Z", "abc"));
    ASSERT_EQ(guion.Vistas().size(), 1u);
    EXPECT_EQ(guion.Vistas()[0].titulo, "Información");
  }
  {
    prueba::Guion guion;
    guion.MensajeQueContiene("Verifique si el Nif");
    EXPECT_FALSE(ComprobarReferenciaAjax("1234 678Z", "ABC"));
  }
  const auto c = agencia.Comprobaciones();
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(AgenciaSimulada::Campos(c[1].cuerpo).at("refRenta"),
            nubo::CreateSHA512HashString("abc").toUpper().toLatin1());
  EXPECT_TRUE(c[2].cuerpo.startsWith("nif=1234+678Z&")) << c[2].cuerpo.toStdString();
  EXPECT_EQ(c[0].Cabecera("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(ReferenciaAjax, AnAgencyOutOfReachIsToldAndFalse) {
  ASSERT_TRUE(perfil::Escribir(entorno.Ini(), "AEAT", "Host", "127.0.0.1:1"));
  prueba::Guion guion;
  guion.Mensaje("No se ha podido acceder a la web de la AEAT.\nVerifique si tiene acceso a internet.");
  EXPECT_FALSE(ComprobarReferenciaAjax("12345678Z", "ABC"));
}

TEST(Rutinas2021, TheViewingPageOpensInTheUsersBrowser) {
  prueba::Entorno entorno;
  ASSERT_TRUE(perfil::Escribir(entorno.Ini(), "AEAT", "Host", "agencia.test"));
  prueba::LanzadorGrabado lanzador;
  VerDatosFiscales("12345678z", "DE LA O", "ab&c", 2021);
  VerDatosFiscales("X", "Y", "Z", 2020);
  {
    prueba::Guion guion;
    guion.MensajeQueContiene("Han de estar informados el NIF, el primer apellido");
    VerDatosFiscales("  ", "GARCIA", "abc", 2021);
  }
  ASSERT_EQ(lanzador.Llamadas().size(), 2u);
  EXPECT_EQ(lanzador.Llamadas()[0].tipo, "Abrir");
  EXPECT_EQ(lanzador.Llamadas()[0].url.toString(QUrl::FullyEncoded),
            "https://agencia.test/es13/h/ie1dfvis.html?idi=es&lei=X&nif=12345678z&ape=DE+LA+O&ref=ab%26c");
  EXPECT_TRUE(lanzador.Llamadas()[1].url.toString().contains("/es13/h/ie0dfvis.html?"));
}

TEST(Rutinas2021, DeclaracionAIngresar) {
  prueba::Entorno entorno;
  const QString f = entorno.Temporal() + "d.xml";
  struct Caso {
    const char* texto;
    bool ingresar;
  };
  for (const Caso& c : {Caso{"<a><TIPODECLARACION>I</TIPODECLARACION></a>", true},
                        Caso{"<TIPODECLARACION>D</TIPODECLARACION>", false},
                        Caso{"<tipodeclaracion>I</tipodeclaracion>", false}}) {
    prueba::Entorno::Escribir(f, c.texto);
    EXPECT_EQ(DeclaracionAIngresar(f), c.ingresar) << c.texto;
  }
  EXPECT_FALSE(DeclaracionAIngresar(entorno.Temporal() + "no-existe.xml"));
}

}  // namespace
}  // namespace vex::nubo2021
