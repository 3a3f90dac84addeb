// The direct filing against the stand-in filing service: the confirmation, the request, the
// client certificate, the answer's treatment and the record of the filed model.
#include "agency/presentacion_directa.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <QUrl>

#include "agency/kwo_json.h"
#include "platform/jet/dao.h"
#include "platform/net/ajustes_red.h"
#include "platform/profile/perfil.h"
#include "shell/bases_datos.h"
#include "shell/configuracion.h"
#include "shell/globales.h"
#include "tests/agency/importacion_prueba.h"
#include "tests/support/certificados_prueba.h"
#include "tests/support/agencia_simulada.h"
#include "tests/support/guion.h"
#include "tests/support/lanzador_grabado.h"

namespace vex {
namespace {

using prueba::AgenciaSimulada;
using prueba::Guion;
using prueba::RespuestaSimulada;

const QString kLinea = QStringLiteral("ANA RUIZ - 00000000T");
const QString kClave = QStringLiteral("contraseña 1");
const QString kCodigoLinea = QStringLiteral("A0001        ANA RUIZ");
const QString kSinRespuesta = QStringLiteral("La AEAT no ha dado ninguna respuesta.\nEl fichero de respuesta está vacio.");
const QString kAceptada = QStringLiteral("La AEAT ha aceptado la presentación de la declaración.");
const QString kNoEnviada = QStringLiteral("\nNo se ha enviado la declaración a la AEAT.");

QByteArray Fichero100(const QByteArray& tipo, const QByteArray& extra = {}) {
  return "<T1002022>\r\n\t<INDV>1</INDV>\r\n\t<RESINGDEV>1234.5</RESINGDEV>\r\n\t<TIPODECLARACION> " + tipo +
         " </TIPODECLARACION>" + extra + "\r\n</T1002022>";
}

class Presentacion : public prueba::ConBases {
 protected:
  void SetUp() override {
    ConBases::SetUp();
    agencia.ApuntarAjustes(entorno.Ini());
    const QString carpeta = entorno.Raiz() + "certificados/";
    ASSERT_TRUE(perfil::Escribir(entorno.Ini(), "General", "CarpetaCertificados", carpeta));
    ASSERT_TRUE(perfil::Escribir(entorno.Ini(), net::kSeccionAeat, net::kClaveHostPresentacion, agencia.HostPresentacion()));
    ASSERT_TRUE(perfil::Escribir(entorno.Ini(), net::kSeccionAeat, net::kClaveHostPruebas, agencia.HostPresentacion()));
    ASSERT_TRUE(perfil::Escribir(entorno.Ini(), net::kSeccionAeat, net::kClaveDireccionConexion, agencia.Host()));
    certificado = carpeta + "ana.p12";
    // Its certificates encrypted: the folder lists it through its companion ".crt".
    prueba::CaPrueba::GuardarConCompanero(certificado, agencia.Ca().EmitirPersonal(kLinea, kClave));
    declaracion = entorno.Raiz() + "00000000T.100";
    prueba::Entorno::Escribir(declaracion, Fichero100("U"));
    kwo::SegundosAvisoJustificante = 0;
  }
  QString UrlPdf() const { return "https://127.0.0.1:" + agencia.Host().section(':', 1) + "/justificante.pdf"; }
  QByteArray Correcta(bool conUrl = true) const {
    return R"({"respuesta":{"correcta":{"Fecha":"2023-05-10","Hora":"10:20:30","Justificante":"1002023ABC",)"
           R"("NRCPago":"NRC1","ImporteAIngresar":1234.56,)" +
           (conUrl ? R"("urlpdf":")" + UrlPdf().toUtf8() + R"(",)" : QByteArray()) +
           R"("avisos":["A1","A2"],"advertencias":[]},"errores":[]}})";
  }
  void Responder(int estado, const QByteArray& cuerpo) {
    agencia.RespuestaPresentacion({estado, {{"Content-Type", "application/json"}}, cuerpo});
  }
  // The confirmation accepted as shown (no NRC asked).
  static void Aceptar(Guion& g) {
    g.Formulario("PresentacionDir", [](QDialog& d) { d.findChild<QPushButton*>("CmOp_0")->click(); });
  }
  void Presentar(const CertificadoPresentacion& c, const QString& modelo = "100") {
    PresentacionDirecta(nullptr, kCodigoLinea, declaracion, modelo, c);
  }
  CertificadoPresentacion Ana() const { return CertificadoDeLinea(kLinea, certificado); }
  struct Fila {
    QString codigo, modelo, tipo, respuesta;
  };
  std::vector<Fila> Filas() {
    std::vector<Fila> r;
    jet::Recordset rs = BDRenta.OpenRecordset("SELECT * FROM ModelosPresentados ORDER BY Contador", jet::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
      r.push_back({rs["Codigo"].Texto(), rs["Modelo"].Texto(), rs["Tipo"].Texto(), rs["Respuesta"].Texto()});
    return r;
  }
  std::vector<prueba::LanzadorGrabado::Llamada> Llamadas(const QString& tipo) const {
    std::vector<prueba::LanzadorGrabado::Llamada> r;
    for (const auto& l : lanzador.Llamadas())
      if (l.tipo == tipo) r.push_back(l);
    return r;
  }
  static bool Titulado(const Guion& g, const QString& titulo) {
    for (const auto& v : g.Vistas())
      if (v.titulo == titulo) return true;
    return false;
  }
  QString Temporal(const char* nombre) const { return DirectorioTemporal() + nombre; }

  AgenciaSimulada agencia;
  prueba::LanzadorGrabado lanzador;
  QString certificado, declaracion;
};

TEST(DatosPresentacion, FromTheModel100AndModel714Files) {
  // 714: the record after "<T71411000>", its amount at 90, the payment at 103, a zero quota at 138.
  const auto r714 = [](const char* pago, const char* cero) {
    return QStringLiteral("<T71401000>xx<T71411000>") + QString(79, u'0') + "0000012345678" + pago +
           QString(34, u'0') + cero + "0000";
  };
  struct Caso { QString texto; QString modelo; DatosPresentacion d; };
  const Caso casos[] = {
      {"<INDV>1</INDV><RESINGDEV>1234.5</RESINGDEV><TIPODECLARACION> I </TIPODECLARACION>", "100",
       {"Individual", "1.234,50", "I", "Ingreso en cuenta", true}},
      {"<INDV>0</INDV><RESINGDEV>-12.5</RESINGDEV><ING_IMPORTE_PF1>7</ING_IMPORTE_PF1><RESCOMP>99.99</RESCOMP>"
       "<TIPODECLARACION>D</TIPODECLARACION>",
       "100", {"Conjunta", "99,99", "D", "Solicitud de devolución", false}},
      {"<RESINGDEV>5</RESINGDEV><RESREC>8</RESREC>", "100", {"Conjunta", "8,00", "", "Domiciliación", false}},
      {"<TIPODECLARACION>U</TIPODECLARACION>", "100", {"Conjunta", "", "U", "Domiciliación", false}},
      {"<TIPODECLARACION>N</TIPODECLARACION>", "100", {"Conjunta", "", "N", "(Negativa/Resultado cero)", false}},
      {"<TIPODECLARACION>R</TIPODECLARACION>", "100", {"Conjunta", "", "R", "Renuncia a la devolución", false}},
      {"<TIPODECLARACION>X</TIPODECLARACION>", "100", {"Conjunta", "", "X", "X", false}},
      {r714("2", "0"), "714", {"Individual", "123.456,78", "I", "Ingreso en cuenta", true}},
      {r714("3", "0"), "714", {"Individual", "123.456,78", "U", "Domiciliación", false}},
      {r714("2", "1"), "714", {"Individual", "123.456,78", "N", "(Negativa/Resultado cero)", false}},
  };
  for (const Caso& c : casos) {
    const DatosPresentacion d = LeerDatosPresentacion(c.texto, c.modelo);
    EXPECT_EQ(d.declaracion, c.d.declaracion) << c.texto.toStdString();
    EXPECT_EQ(d.importe, c.d.importe) << c.texto.toStdString();
    EXPECT_EQ(d.codigoPago, c.d.codigoPago) << c.texto.toStdString();
    EXPECT_EQ(d.formaPago, c.d.formaPago) << c.texto.toStdString();
    EXPECT_EQ(d.pideNrc, c.d.pideNrc) << c.texto.toStdString();
  }
}

TEST(CuerpoPresentacion, OneLineOfTextsWithTheFileAsEscapes) {
  EXPECT_EQ(CodificarF01("abc"), R"(\u0061\u0062\u0063)");
  EXPECT_EQ(CodificarF01("a\tb\r\n\xE9\x22"), R"(\u0061\u0062\u00e9\u0022)");
  const QString cuerpo = CuerpoPresentacion("100", R"(12"\3)", "<x>", " 00000000T", "ANA");
  EXPECT_EQ(cuerpo, R"({"MODELO":"100","EJERCICIO":"2022","PERIODO":"0A","NRC":"12\"\\3","IDI":"ES",)"
                    R"("F01":"\u003c\u0078\u003e","FIR":"FirmaBasica","FIRNIF":" 00000000T","FIRNOMBRE":"ANA"})");
  // An NRC of digits stays a text.
  EXPECT_TRUE(CuerpoPresentacion("714", "12345678901234567890", "", "", "").contains(R"("NRC":"12345678901234567890")"));
}

TEST_F(Presentacion, ABankPaymentAsksTheNrcAndACorrectAnswerIsRecorded) {
  prueba::Entorno::Escribir(declaracion, Fichero100("I"));
  Responder(200, Correcta());
  Guion g;
  g.Formulario("PresentacionDir", [](QDialog& d) {
    auto* dir = static_cast<PresentacionDir*>(&d);
    const QStringList esperados = {"2022", "100", "Individual", "1.234,50", "Ingreso en cuenta", ""};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(dir->Cmp(i)->text(), esperados[i]) << i;
    EXPECT_FALSE(dir->Cmp(5)->isHidden());
    dir->findChild<QPushButton*>("CmOp_0")->click();  // empty: refused
    EXPECT_TRUE(d.isVisible());
    QString conGuion = "NRC-77";
    int pos = 0;
    ASSERT_NE(dir->Cmp(5)->validator(), nullptr);
    EXPECT_EQ(dir->Cmp(5)->validator()->validate(conGuion, pos), QValidator::Invalid) << "\"-\" is refused";
    dir->Cmp(5)->setText("  NRC77  ");
    dir->findChild<QPushButton*>("CmOp_0")->click();
  });
  g.Mensaje("Se ha de informar el valor del NRC.");
  g.Clave("Contraseña del certificado \"" + kLinea + "\"", kClave);
  // Told once it is recorded, with the receipt's data.
  g.Mensaje(kAceptada + "\n\nJustificante: 1002023ABC\nFecha: 10-05-2023  Hora: 10:20:30\nNRC del pago: NRC1\n"
                        "Importe a ingresar: 1234,56");
  Presentar(Ana());
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(g.Vistas().back().titulo, "Información");

  const auto p = agencia.Presentaciones();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].certificadoCliente, kLinea);
  EXPECT_EQ(p[0].Cabecera("Content-Type"), "application/json;charset=UTF-8");
  const QString cuerpo = QString::fromUtf8(p[0].cuerpo);
  EXPECT_FALSE(cuerpo.contains('\n') || cuerpo.contains('\r') || cuerpo.contains('\t'));
  qsizetype desde = 0;
  for (const char* clave : {"MODELO", "EJERCICIO", "PERIODO", "NRC", "IDI", "F01", "FIR", "FIRNIF", "FIRNOMBRE"}) {
    const qsizetype en = cuerpo.indexOf(QString("\"%1\":").arg(clave), desde);
    ASSERT_GE(en, desde) << clave;
    desde = en + 1;
  }
  EXPECT_TRUE(cuerpo.contains(R"("NRC":"NRC77")"));
  EXPECT_TRUE(cuerpo.contains(R"("F01":")" + CodificarF01(Fichero100("I")) + "\""));
  EXPECT_TRUE(cuerpo.contains(R"("FIRNIF":"00000000T","FIRNOMBRE":"ANA RUIZ"})"));

  const QString texto = QString::fromLatin1(prueba::Entorno::Leer(Temporal("RespuestaJSON.Kwo")));
  EXPECT_TRUE(texto.contains("\r\nImporteAIngresar=1234,56\r\n")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("\r\navisos=A1||A2||\r\n"));
  const auto abiertas = Llamadas("Abrir");
  ASSERT_EQ(abiertas.size(), 1u);
  EXPECT_EQ(abiertas[0].url.toString(), UrlPdf());
  const auto filas = Filas();
  ASSERT_EQ(filas.size(), 1u);
  EXPECT_EQ(filas[0].codigo, "A0001");
  EXPECT_EQ(filas[0].modelo, "100");
  EXPECT_EQ(filas[0].tipo, "0A");
  EXPECT_EQ(filas[0].respuesta, texto);
}

TEST_F(Presentacion, AFilingThatCannotBeRecordedKeepsItsAnswerInTheDataFolder) {
  Responder(200, Correcta(false));
  BDRenta.Close();
  Guion g;
  Aceptar(g);
  g.Clave("Contraseña", kClave);
  g.Formulario("PresentarError", {});
  const QString copia = RutaDatos + "RespuestaJSON_A0001_1002023ABC.Kwo";
  g.Mensaje("La declaración se ha presentado, pero no se ha podido anotar en los modelos presentados.\n"
            "La respuesta de la AEAT se ha guardado en el fichero:\n\n" + copia);
  Presentar(Ana());
  EXPECT_FALSE(g.Pendiente());
  const QByteArray respuesta = prueba::Entorno::Leer(Temporal("RespuestaJSON.Kwo"));
  EXPECT_TRUE(respuesta.contains("Justificante=1002023ABC"));
  EXPECT_EQ(prueba::Entorno::Leer(copia), respuesta);
}

TEST_F(Presentacion, CancellingTheConfirmationOrThePasswordSendsNothing) {
  Responder(200, Correcta());
  {
    Guion g;
    g.Formulario("PresentacionDir", [](QDialog& d) {
      EXPECT_TRUE(static_cast<PresentacionDir&>(d).Cmp(5)->isHidden());
      d.findChild<QPushButton*>("CmOp_1")->click();
    });
    Presentar(Ana());
  }
  {
    Guion g;
    Aceptar(g);
    g.Clave("Contraseña del certificado", std::nullopt);
    Presentar(Ana());
  }
  EXPECT_EQ(agencia.Presentaciones().size(), 0u);
  EXPECT_TRUE(Filas().empty());
}

TEST_F(Presentacion, WithoutUrlpdfTheFilingIsRecordedAndNothingOpens) {
  Responder(200, Correcta(false));
  Guion g;
  Aceptar(g);
  g.Clave("Contraseña", kClave);
  g.MensajeQueContiene(kAceptada);
  Presentar(Ana(), "714");
  EXPECT_FALSE(g.Pendiente());
  ASSERT_EQ(agencia.Presentaciones().size(), 1u);
  EXPECT_EQ(agencia.Presentaciones()[0].Cabecera("Content-Type"), "application/json");
  EXPECT_TRUE(Llamadas("Abrir").empty());
  ASSERT_EQ(Filas().size(), 1u);
  EXPECT_EQ(Filas()[0].modelo, "714");
}

TEST_F(Presentacion, AReceiptAddressOffTheAgencysHostsIsShownNotOpened) {
  QByteArray c = Correcta(false);
  c.replace(R"("avisos")", R"("urlpdf":"https://otro.example/j.pdf","avisos")");
  Responder(200, c);
  Guion g;
  Aceptar(g);
  g.Clave("Contraseña", kClave);
  g.MensajeQueContiene("https://otro.example/j.pdf");
  g.MensajeQueContiene(kAceptada);
  Presentar(Ana());
  EXPECT_FALSE(g.Pendiente());
  EXPECT_TRUE(Llamadas("Abrir").empty());
  EXPECT_EQ(Filas().size(), 1u);
}

TEST_F(Presentacion, ARejectionWritesTheErrorFileAndRecordsNothing) {
  Responder(200, R"({"respuesta":{"errores":["E1","E2"]}})");
  Guion g;
  Aceptar(g);
  g.Clave("Contraseña", kClave);
  const QString errores = Temporal("RespuestaJSON.Kwo.Errores");
  g.Mensaje("Se han detectado errores y se han guardado en el fichero:\n\n" + errores);
  Presentar(Ana());
  EXPECT_EQ(prueba::Entorno::Leer(errores), "\r\n***  ERRORES  ***\r\nE1\r\nE2\r\n\r\n\r\n");
  const auto mostrados = Llamadas("MostrarTexto");
  ASSERT_EQ(mostrados.size(), 1u);
  EXPECT_EQ(mostrados[0].argumentos, QStringList{errores});
  EXPECT_FALSE(QFile::exists(Temporal("RespuestaJSON.Kwo")));
  EXPECT_TRUE(Filas().empty());
}

TEST_F(Presentacion, UnexpectedAnswersAreShownAndRecordNothing) {
  const QString html = Temporal("ErrorRespuestaJSON.html");
  struct Caso { int estado; QByteArray cuerpo; std::function<void(Guion&)> cajas; };
  const std::vector<Caso> casos = {
      {200, "<!DOCTYPE HTML><html><body>Servicio no disponible</body></html>",
       [&](Guion& g) { g.Mensaje("Se han detectado errores y se han guardado en el fichero:\n\n" + html); }},
      {500, "fallo interno",
       [](Guion& g) { g.Mensaje("Respuesta del envío JSON:\n\nfallo interno").Mensaje(kSinRespuesta); }},
      {200, "", [](Guion& g) { g.Mensaje(kSinRespuesta); }},
      {200, "no es json", [](Guion& g) { g.MensajeQueContiene("Error parsing JSON:"); }},
      {200, R"({"respuesta":{"nada":1}})",
       [](Guion& g) { g.Mensaje("Respuesta del Servicio de la AEAT:\n\n{\"respuesta\":{\"nada\":1}}"); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.cuerpo.toStdString());
    Responder(c.estado, c.cuerpo);
    Guion g;
    Aceptar(g);
    g.Clave("Contraseña", kClave);
    c.cajas(g);
    Presentar(Ana());
    EXPECT_FALSE(g.Pendiente());
    if (c.estado == 500) {
      EXPECT_TRUE(Titulado(g, "VexJSON Status: 500"));
    }
  }
  EXPECT_EQ(prueba::Entorno::Leer(html), "no es json\r\n");
  const auto abiertas = Llamadas("Abrir");
  ASSERT_EQ(abiertas.size(), 1u);
  EXPECT_EQ(abiertas[0].url, QUrl::fromLocalFile(html));
  EXPECT_EQ(agencia.Presentaciones().size(), casos.size());
  EXPECT_TRUE(Filas().empty());
}

TEST_F(Presentacion, NoClientCertificateOrAnotherAuthorityIsTheTransportsRefusal) {
  Responder(200, Correcta());
  {
    Guion g;
    Aceptar(g);
    g.MensajeQueContiene("").Mensaje(kSinRespuesta);  // the transport's refusal
    Presentar(CertificadoPresentacion{});
    ASSERT_FALSE(g.Vistas().empty());
    EXPECT_TRUE(Titulado(g, "VexJSON Error: 12029"));
  }
  {
    // Another authority's certificate of the same name: refused at the handshake.
    const QString otra = entorno.Raiz() + "otra/ana.p12";
    prueba::CaPrueba::GuardarConCompanero(otra, prueba::CrearPkcs12(kLinea, kClave));
    Guion g;
    Aceptar(g);
    g.Clave("Contraseña", kClave);
    g.MensajeQueContiene("").Mensaje(kSinRespuesta);
    Presentar(CertificadoDeLinea(kLinea, otra));
    EXPECT_TRUE(Titulado(g, "VexJSON Error: 12029"));
  }
  EXPECT_EQ(agencia.Presentaciones().size(), 0u);
  EXPECT_TRUE(Filas().empty());
}

TEST_F(Presentacion, ACertificateThatCannotBeOpenedIsToldOnceAndNothingIsSent) {
  Responder(200, Correcta());
  CertificadoPresentacion sinFichero = Ana();
  sinFichero.fichero = entorno.Raiz() + "certificados/no-esta.p12";
  CertificadoPresentacion otroNombre = CertificadoDeLinea("LUIS PEREZ - 11111111H", {});
  struct Caso {
    const char* que;
    CertificadoPresentacion certificado;
    std::optional<QString> clave;  // nothing: no password is asked
    QString mensaje;
  };
  const Caso casos[] = {
      {"a wrong password", Ana(), "mala",
       "No se puede usar el certificado " + kLinea + ": La contraseña del certificado no es correcta." + kNoEnviada},
      {"its file gone", sinFichero, std::nullopt,
       "No se encuentra el fichero del certificado " + sinFichero.fichero + "." + kNoEnviada},
      {"no file of that name", otroNombre, std::nullopt,
       "No se encuentra el certificado LUIS PEREZ - 11111111H en " + entorno.Raiz() + "certificados/." + kNoEnviada},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    Guion g;
    Aceptar(g);
    if (c.clave) g.Clave("Contraseña", *c.clave);
    g.Mensaje(c.mensaje);  // and nothing after it: no notice of an empty answer
    Presentar(c.certificado);
    EXPECT_FALSE(g.Pendiente());
    EXPECT_EQ(g.Vistas().back().titulo, "VexJSON Error: 12044");
    for (const auto& v : g.Vistas()) EXPECT_FALSE(v.texto.contains("mala"));
  }
  EXPECT_EQ(agencia.Presentaciones().size(), 0u);
  EXPECT_EQ(agencia.Presentacion().Conexiones(), 0) << "not even a handshake";
  EXPECT_TRUE(Filas().empty());
}

TEST_F(Presentacion, WithoutTheFileTheCertificateIsFoundByItsName) {
  Responder(200, Correcta(false));
  CertificadoPresentacion c = Ana();
  c.fichero.clear();
  {
    Guion g;
    Aceptar(g);
    g.Clave("Contraseña", kClave);
    g.MensajeQueContiene(kAceptada);
    Presentar(c);
  }
  EXPECT_EQ(Filas().size(), 1u);
  // A renewed certificate of the same name beside it: the user chooses again.
  prueba::CaPrueba::GuardarConCompanero(entorno.Raiz() + "certificados/ana2.p12",
                                        agencia.Ca().EmitirPersonal(kLinea, kClave));
  {
    Guion g;
    Aceptar(g);
    g.MensajeQueContiene("Vuelva a elegir el certificado");
    Presentar(c);
  }
  EXPECT_EQ(agencia.Presentaciones().size(), 1u);
}

TEST_F(Presentacion, TheTestModeSaysSoAndUsesThePreProductionHost) {
  ASSERT_TRUE(perfil::Escribir(entorno.Ini(), net::kSeccionAeat, net::kClaveHostPresentacion, "127.0.0.1:1"));
  ASSERT_TRUE(perfil::Escribir(entorno.Ini(), net::kSeccionAeat, kClavePresentacionPruebas, "S"));
  Responder(200, Correcta(false));
  Guion g;
  Aceptar(g);
  g.Mensaje("Pruebas");
  g.Clave("Contraseña", kClave);
  g.MensajeQueContiene(kAceptada);
  Presentar(Ana());
  EXPECT_EQ(agencia.Presentaciones().size(), 1u);
  EXPECT_EQ(Filas().size(), 1u);
}

TEST_F(Presentacion, WithoutAConnectionNothingIsAsked) {
  ASSERT_TRUE(perfil::Escribir(entorno.Ini(), net::kSeccionAeat, net::kClaveDireccionConexion, "127.0.0.1:1"));
  Guion g;
  g.Mensaje("Para acceder a esta opción el ordenador ha de estar conectado a Internet.");
  Presentar(Ana());
  EXPECT_EQ(agencia.Presentaciones().size(), 0u);
}

TEST_F(Presentacion, TheRawAnswerIsShownFirstWhenAsked) {
  Responder(200, Correcta(false));
  kwo::ParametrosKwo p;
  p.transporte = "XML";
  p.certificado = kLinea;
  p.direccion = "https://" + agencia.HostPresentacion() + kRutaPresentacionDirecta;
  p.fichero = Temporal("R.kwo");
  p.cuerpo = "{}";
  const QString tag = kwo::TextoParametros(p) + QChar(kwo::kSeparador) + "/R=SI";
  for (const int respuesta : {rb::Cancelar, rb::Aceptar}) {
    Guion g;
    g.Clave("Contraseña", kClave);
    g.MensajeQueContiene("\"Justificante\":\"1002023ABC\"", respuesta);
    kwo::KwoJSON v;
    v.Fijar(tag, certificado);
    const bool correcta = v.Ejecutar();
    EXPECT_FALSE(g.Pendiente());
    EXPECT_TRUE(Titulado(g, "Ver Respuesta JSON"));
    EXPECT_EQ(correcta, respuesta == rb::Aceptar);
    EXPECT_EQ(QFile::exists(p.fichero), respuesta == rb::Aceptar);
  }
  EXPECT_EQ(agencia.Presentaciones().size(), 2u);
}

TEST(KwoJSON, ItemsAndTheirChecks) {
  const kwo::ParametrosKwo p =
      kwo::LeerParametrosKwo(QString(" /o=HTTP ¬/8=si¬/X=nada¬/U=https://h/x¬/F=/t/r.kwo¬/D={\"a\":1}¬/C=A - 1¬/K=k"));
  EXPECT_EQ(p.transporte, "HTTP");
  EXPECT_EQ(p.utf8, "si");
  EXPECT_EQ(p.direccion, "https://h/x");
  EXPECT_EQ(p.fichero, "/t/r.kwo");
  EXPECT_EQ(p.certificado, "A - 1");
  EXPECT_EQ(p.k, "k");
  EXPECT_TRUE(kwo::AeatAvisoError("x<!doctype Html>y"));
  EXPECT_FALSE(kwo::AeatAvisoError("<html>"));
  prueba::Entorno e;
  Guion g;
  g.Mensaje("No se ha informado ningún parámetro de entrada.");
  const QString titulo = "Acceso a los Servicios de Presentación Telemática";
  g.Mensaje("Falta informar el nombre del fichero para guardar los datos de la respuesta JSON.");
  g.Mensaje(kSinRespuesta);  // another transport sends nothing
  for (const QString& tag : {QString(), QString("/O=HTTP¬/F= "), "/O=FTP¬/F=" + e.Temporal() + "r"}) {
    kwo::KwoJSON v;
    v.Fijar(tag, {});
    EXPECT_FALSE(v.Ejecutar());
    EXPECT_FALSE(v.isVisible());
  }
  ASSERT_EQ(g.Vistas().size(), 3u);
  EXPECT_EQ(g.Vistas()[0].titulo, titulo);
  EXPECT_EQ(g.Vistas()[1].titulo, titulo + " - HTTP");
}

}  // namespace
}  // namespace vex
