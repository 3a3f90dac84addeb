#include "platform/net/https.h"

#include <QTcpServer>

#include "platform/net/ajustes_red.h"
#include "platform/profile/perfil.h"
#include "tests/support/agencia_simulada.h"
#include "tests/support/entorno.h"

namespace vex {
namespace {

using prueba::RespuestaSimulada;

net::Peticion Get(const QUrl& direccion) {
  net::Peticion p;
  p.direccion = direccion;
  return p;
}

class Https : public prueba::ConEntorno {
 protected:
  prueba::CaPrueba ca;
  prueba::ServidorHttpsPrueba servidor{ca.EmitirServidor()};
  QString ficheroCA = entorno.Raiz() + "ca.pem";

  void SetUp() override { ca.Guardar(ficheroCA); }
  net::OpcionesHttps Confiando() const { return {ficheroCA}; }
  QUrl Url(const QString& ruta, const QString& consulta = {}) const {
    return net::DireccionHttps(servidor.Host(), ruta, consulta);
  }
};

TEST_F(Https, PostSendsBodyAndHeadersAndReadsTheAnswer) {
  servidor.Responder("POST", "/eco", [](const prueba::PeticionRecibida&) {
    return RespuestaSimulada{200, {}, "respuesta \xF1"};
  });
  net::SesionHttps sesion(Confiando());
  net::Peticion p;
  p.metodo = "POST";
  p.direccion = Url("/eco", "a=1&b=x-y");
  p.cabeceras = {{"Content-Type", "application/x-www-form-urlencoded"}};
  p.cuerpo = "nif=1&x=%F1";
  p.agente = "MyBrowser";
  p.trozo = 4096;
  const net::Respuesta r = sesion.Enviar(p);
  ASSERT_TRUE(r.recibida) << r.error.toStdString();
  EXPECT_EQ(r.estado, 200);
  EXPECT_EQ(r.cuerpo, QByteArray("respuesta \xF1"));
  ASSERT_EQ(servidor.Peticiones().size(), 1u);
  const auto& q = servidor.Peticiones()[0];
  EXPECT_EQ(q.metodo, "POST");
  EXPECT_EQ(q.ruta, "/eco");
  EXPECT_EQ(q.consulta, "a=1&b=x-y");
  EXPECT_EQ(q.version, "HTTP/1.1");
  EXPECT_EQ(q.cuerpo, "nif=1&x=%F1");
  EXPECT_EQ(q.Cabecera("content-type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(q.Cabecera("User-Agent"), "MyBrowser");
}

TEST_F(Https, CookiesBelongToTheirSession) {
  servidor.Responder("GET", "/entrar", [](const prueba::PeticionRecibida&) {
    return RespuestaSimulada{200, {{"Set-Cookie", "SES=abc; Path=/; Secure; HttpOnly"}}, "ok"};
  });
  servidor.Responder("GET", "/mirar", [](const prueba::PeticionRecibida& p) {
    return RespuestaSimulada{200, {}, p.Cookie("SES")};
  });
  net::SesionHttps una(Confiando()), otra(Confiando());
  ASSERT_TRUE(una.Enviar(Get(Url("/entrar"))).recibida);
  EXPECT_EQ(una.Enviar(Get(Url("/mirar"))).cuerpo, "abc");
  const net::Respuesta ajena = otra.Enviar(Get(Url("/mirar")));
  EXPECT_TRUE(ajena.recibida);
  EXPECT_EQ(ajena.cuerpo, "");
}

TEST_F(Https, AnErrorStatusStillGivesTheServersAnswer) {
  servidor.Responder("GET", "/mal", [](const prueba::PeticionRecibida&) {
    return RespuestaSimulada{500, {}, "<html>fallo</html>"};
  });
  net::SesionHttps sesion(Confiando());
  const net::Respuesta r = sesion.Enviar(Get(Url("/mal")));
  EXPECT_TRUE(r.recibida);
  EXPECT_FALSE(r.cancelada);
  EXPECT_EQ(r.estado, 500);
  EXPECT_EQ(r.cuerpo, "<html>fallo</html>");
  const net::Respuesta nada = sesion.Enviar(Get(Url("/no-hay")));
  EXPECT_TRUE(nada.recibida);
  EXPECT_EQ(nada.estado, 404);
}

TEST_F(Https, AnAnswerInManyPiecesReadInSmallChunksIsWhole) {
  QByteArray largo;
  for (int i = 0; i < 300; ++i) largo += "linea " + QByteArray::number(i) + "\r\n";
  servidor.Responder("GET", "/trozos", [&](const prueba::PeticionRecibida&) {
    return RespuestaSimulada{200, {}, largo, true};
  });
  net::SesionHttps sesion(Confiando());
  net::Peticion p = Get(Url("/trozos"));
  p.trozo = 16;
  const net::Respuesta r = sesion.Enviar(p);
  ASSERT_TRUE(r.recibida) << r.error.toStdString();
  EXPECT_EQ(r.cuerpo, largo);
}

TEST_F(Https, TooLongAnAnswerIsGivenUp) {
  servidor.Responder("GET", "/grande", [](const prueba::PeticionRecibida&) {
    return RespuestaSimulada{200, {}, QByteArray(5000, 'x')};
  });
  net::OpcionesHttps o = Confiando();
  o.tamanoMaximo = 1000;
  net::SesionHttps sesion(o);
  const net::Respuesta r = sesion.Enviar(Get(Url("/grande")));
  EXPECT_FALSE(r.recibida);
  EXPECT_TRUE(r.cuerpo.isEmpty());
}

TEST_F(Https, CancelledWhileWaitingGivesNothing) {
  net::SesionHttps sesion(Confiando());
  servidor.Responder("GET", "/lento", [&](const prueba::PeticionRecibida&) {
    sesion.Cancelar();
    return RespuestaSimulada{200, {}, "tarde"};
  });
  const net::Respuesta r = sesion.Enviar(Get(Url("/lento")));
  EXPECT_FALSE(r.recibida);
  EXPECT_TRUE(r.cancelada);
  EXPECT_TRUE(r.cuerpo.isEmpty());
}

// Every one of these is refused before a request is sent.
TEST_F(Https, CertificatesThatDoNotVerifyAreRefused) {
  prueba::CaPrueba ajena(QStringLiteral("CA ajena"));
  struct Caso {
    const char* nombre;
    prueba::CertificadoEmitido certificado;
    QString ficheroCA;
  };
  const Caso casos[] = {
      {"issued by another CA", ajena.EmitirServidor(), ficheroCA},
      {"for another name", ca.EmitirServidor({QStringLiteral("otro.example")}), ficheroCA},
      {"from the test CA, which the system does not trust", ca.EmitirServidor(), QString()},
      {"with a trusted-CA file that does not exist", ca.EmitirServidor(), entorno.Raiz() + "no-existe.pem"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    prueba::ServidorHttpsPrueba otro(c.certificado);
    otro.Responder("GET", "/", [](const prueba::PeticionRecibida&) { return RespuestaSimulada{200, {}, "hola"}; });
    net::SesionHttps sesion({c.ficheroCA});
    const net::Respuesta r = sesion.Enviar(Get(net::DireccionHttps(otro.Host(), "/")));
    EXPECT_FALSE(r.recibida);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(otro.Peticiones().empty());
    EXPECT_EQ(otro.Conexiones(), 1);
  }
}

TEST_F(Https, NoServerListeningGivesNothing) {
  QTcpServer libre;
  ASSERT_TRUE(libre.listen(QHostAddress::LocalHost, 0));
  const QString host = "127.0.0.1:" + QString::number(libre.serverPort());
  libre.close();
  net::SesionHttps sesion(Confiando());
  const net::Respuesta r = sesion.Enviar(Get(net::DireccionHttps(host, "/")));
  EXPECT_FALSE(r.recibida);
  EXPECT_FALSE(r.error.isEmpty());
}

TEST(DireccionHttps, TakesHostOrHostAndPort) {
  struct Caso {
    const char* host;
    const char* ruta;
    const char* consulta;
    const char* esperada;  // empty: invalid
  };
  const Caso casos[] = {
      {"www1.agenciatributaria.gob.es", "/wlpl/ADHT-AUTH/AjaxRef", "",
       "https://www1.agenciatributaria.gob.es/wlpl/ADHT-AUTH/AjaxRef"},
      {" 127.0.0.1:8443 ", "/a", "nif=X-1&pdp=S", "https://127.0.0.1:8443/a?nif=X-1&pdp=S"},
      {"[::1]:8443", "/a", "", "https://[::1]:8443/a"},
      {"host", "sin-barra", "", "https://host/sin-barra"},
      {"host", "/a", "x=a b#c", "https://host/a?x=a%20b%23c"},
      {"", "/a", "", ""},
      {"host:abc", "/a", "", ""},
      {"host:0", "/a", "", ""},
      {"host:70000", "/a", "", ""},
      {"usuario@host", "/a", "", ""},
      {"host/otra", "/a", "", ""},
      {"ho st", "/a", "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.host);
    const QUrl u = net::DireccionHttps(c.host, c.ruta, c.consulta);
    if (*c.esperada) {
      EXPECT_TRUE(u.isValid());
      EXPECT_EQ(u.toString(QUrl::FullyEncoded).toStdString(), c.esperada);
    } else {
      EXPECT_FALSE(u.isValid()) << u.toString().toStdString();
    }
  }
}

TEST_F(Https, InvalidAddressIsNotSent) {
  net::SesionHttps sesion(Confiando());
  EXPECT_FALSE(sesion.Enviar(Get(QUrl())).recibida);
  EXPECT_FALSE(sesion.Enviar(Get(QUrl("http://" + servidor.Host() + "/"))).recibida);
  EXPECT_TRUE(servidor.Peticiones().empty());
}

TEST_F(Https, SettingsOfTheInstallation) {
  const net::AjustesRed porDefecto = net::LeerAjustesRed(entorno.Ini());
  EXPECT_EQ(porDefecto.hostReferencia, "www1.agenciatributaria.gob.es");
  EXPECT_EQ(porDefecto.hostDatosFiscales, "www1.agenciatributaria.gob.es");
  EXPECT_EQ(porDefecto.ficheroCA, "");
  ASSERT_TRUE(perfil::Escribir(entorno.Ini(), "aeat", "host", "127.0.0.1:4431"));
  ASSERT_TRUE(perfil::Escribir(entorno.Ini(), "AEAT", "HostDatosFiscales", "127.0.0.1:4432"));
  ASSERT_TRUE(perfil::Escribir(entorno.Ini(), "Red", "CAConfianza", "/ruta/ca.pem"));
  const net::AjustesRed a = net::LeerAjustesRed(entorno.Ini());
  EXPECT_EQ(a.hostReferencia, "127.0.0.1:4431");
  EXPECT_EQ(a.hostDatosFiscales, "127.0.0.1:4432");
  EXPECT_EQ(a.ficheroCA, "/ruta/ca.pem");
}

TEST_F(Https, EveryAgencyHostIsASettingWithItsPublicDefault) {
  struct Caso {
    const char* clave;
    QString net::AjustesRed::*campo;
    const char* porDefecto;
  } casos[] = {
      {"HostValidacion", &net::AjustesRed::hostValidacion, "www1.agenciatributaria.gob.es"},
      {"HostPresentacion", &net::AjustesRed::hostPresentacion, "www1.agenciatributaria.gob.es"},
      {"HostReferencias", &net::AjustesRed::hostNumReferencia, "www1.agenciatributaria.gob.es"},
      {"HostPruebas", &net::AjustesRed::hostPruebas, "prewww1.aeat.es"},
      {"HostEstaticas", &net::AjustesRed::hostEstaticas, "sede.agenciatributaria.gob.es"},
      {"HostEstado", &net::AjustesRed::hostEstado, "www1.agenciatributaria.gob.es"},
      {"PaginaInicio", &net::AjustesRed::paginaInicio, "sede.agenciatributaria.gob.es"},
      {"DireccionConexion", &net::AjustesRed::direccionConexion, "www1.agenciatributaria.gob.es"},
  };
  const net::AjustesRed porDefecto = net::LeerAjustesRed(entorno.Ini());
  for (const Caso& c : casos) EXPECT_EQ(porDefecto.*c.campo, c.porDefecto) << c.clave;
  // Each key is read on its own, "host:port" kept whole; a blank value is the default.
  int puerto = 5000;
  for (const Caso& c : casos) ASSERT_TRUE(perfil::Escribir(entorno.Ini(), "AEAT", c.clave, "127.0.0.1:" + QString::number(puerto++)));
  ASSERT_TRUE(perfil::Escribir(entorno.Ini(), "AEAT", "HostEstado", "   "));
  const net::AjustesRed a = net::LeerAjustesRed(entorno.Ini());
  puerto = 5000;
  for (const Caso& c : casos) {
    const QString esperado = QString(c.clave) == "HostEstado" ? QString(c.porDefecto) : "127.0.0.1:" + QString::number(puerto);
    EXPECT_EQ(a.*c.campo, esperado) << c.clave;
    ++puerto;
  }
  EXPECT_EQ(a.hostReferencia, "www1.agenciatributaria.gob.es");
}

}  // namespace
}  // namespace vex

namespace vex {
namespace {

// A server that requires a client certificate from its authority: the session shows the one it
// was given, and without it (or with one of another authority) nothing is received.
TEST_F(Https, AClientCertificateIsShownWhenTheServerRequiresOne) {
  prueba::ServidorHttpsPrueba exigente(ca.EmitirServidor(), ca.CertificadoPem());
  exigente.Responder("POST", "/presentar", [](const prueba::PeticionRecibida&) {
    return RespuestaSimulada{200, {}, "hecho"};
  });
  prueba::CaPrueba ajena(QStringLiteral("CA ajena"));
  const prueba::CertificadoEmitido propio = ca.EmitirCliente(QStringLiteral("ANA RUIZ - 00000000T"));
  const prueba::CertificadoEmitido deOtra = ajena.EmitirCliente(QStringLiteral("INTRUSO"));
  struct Caso { const prueba::CertificadoEmitido* cliente; bool recibida; };
  const Caso casos[] = {{&propio, true}, {nullptr, false}, {&deOtra, false}};
  for (const Caso& c : casos) {
    net::OpcionesHttps o = Confiando();
    if (c.cliente) {
      o.certificadoCliente = c.cliente->certificado;
      o.claveCliente = c.cliente->clave;
    }
    net::SesionHttps sesion(o);
    net::Peticion p;
    p.metodo = "POST";
    p.direccion = net::DireccionHttps(exigente.Host(), "/presentar");
    p.cuerpo = "{}";
    const net::Respuesta r = sesion.Enviar(p);
    EXPECT_EQ(r.recibida, c.recibida) << r.error.toStdString();
    EXPECT_EQ(r.cuerpo, c.recibida ? QByteArray("hecho") : QByteArray());
    EXPECT_EQ(r.error.isEmpty(), c.recibida) << r.error.toStdString();
  }
  ASSERT_EQ(exigente.Peticiones().size(), 1u);
  EXPECT_EQ(exigente.Peticiones()[0].certificadoCliente, "ANA RUIZ - 00000000T");
}

}  // namespace
}  // namespace vex
