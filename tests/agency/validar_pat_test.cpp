// The declaration files window against the stand-in agency: the list, the validation and draft
// requests and their answer files, the send routes and what stops a send.
#include "agency/validar_pat.h"
#include "entry/engine/entrada_abierta.h"
#include "entry/engine/formulario_mnt.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>

#include "agency/validar_pat_aeat.h"
#include "agency/validar_pat_lista.h"
#include "platform/base/bloqueo.h"
#include "platform/net/ajustes_red.h"
#include "tests/agency/solicitudes_prueba.h"
#include "tests/support/certificados_prueba.h"
#include "tests/support/agencia_simulada.h"
#include "tests/support/guion.h"
#include "tests/support/lanzador_grabado.h"

namespace vex {
namespace {

using prueba::AgenciaSimulada;
using prueba::PeticionRecibida;
using prueba::RespuestaSimulada;

const QString kSinValidacion = "No se ha obtenido respuesta del servicio de validación de la AEAT.";
const QString kNoEnviadaSinValidacion = kSinValidacion + "\n\nLa declaración no se ha enviado.";
const QString kPdfAbierto = "No se puede visualizar el PDF porque ya tiene abierto uno anteriormente.  ";
const QString kPares = "T1,12345678Z0|T2,87654321X1";

// The model-100 file: TABs and CR LF the request drops; its text encoded as the agency takes it.
const QByteArray kXml = "<Declaracion>\r\n\t<DP_APENOM_D>GARCIA &amp; LOPEZ JUAN</DP_APENOM_D>\r\n</Declaracion>\r\n";
const QString kXmlCodificado =
    "%3CDeclaracion%3E%3CDP%5FAPENOM%5FD%3EGARCIA+%26amp%3B+LOPEZ+JUAN%3C%2FDP%5FAPENOM%5FD%3E%3C%2FDeclaracion%3E";
// The model-714 file: its TAB is data.
const QByteArray k714 = "<T71402022>0087654321XPEREZ ANA" + QByteArray(71, ' ') + "\t1\r\n</T71402022>";
const QString k714Codificado = "%3CT71402022%3E0087654321XPEREZ+ANA" + QString(71, u'+') + "%091%3C%2FT71402022%3E";
const QString k714SinTab = "%3CT71402022%3E0087654321XPEREZ+ANA" + QString(71, u'+') + "1%3C%2FT71402022%3E";

// The "Directa" route recorded: it hands on when the test gave it somewhere to.
class PresentacionGuionada : public PuertoValidarPat {
 public:
  std::function<void(QWidget*, const QString&, const QString&, const QString&, const CertificadoPresentacion&)> presentar;

  void PresentacionDirecta(QWidget* ventana, const QString& codigo, const QString& fichero, const QString& modelo,
                           const CertificadoPresentacion& certificado) override {
    if (presentar) presentar(ventana, codigo, fichero, modelo, certificado);
  }
};

class ValidarPatTest : public prueba::Solicitudes {
 protected:
  void SetUp() override {
    Solicitudes::SetUp();
    carpeta = entorno.Raiz() + "declaraciones/";
    prueba::Entorno::Escribir(carpeta + "12345678Z0.xml", kXml);
    prueba::Entorno::Escribir(carpeta + "87654321X1.714", k714);
    Apuntar(agencia);
    agencia.ServicioValidacion([this](const PeticionRecibida&) { return respuesta; });
    respuesta = Pdf();
  }
  void TearDown() override {
    w.reset();
    Solicitudes::TearDown();
  }
  void Apuntar(const AgenciaSimulada& a) {
    const QString ini = RutaIni(FicheroIniGeneral);
    a.ApuntarAjustes(ini);
    ASSERT_TRUE(GrabarIni(FicheroIniGeneral, net::kSeccionAeat, net::kClaveHostValidacion, a.Host()));
    ASSERT_TRUE(GrabarIni(FicheroIniGeneral, net::kSeccionAeat, net::kClaveHostPresentacion, a.Host()));
  }
  static RespuestaSimulada Pdf() {
    return {200, {{"Content-Type", "application/pdf"}}, AgenciaSimulada::PdfPequeno()};
  }
  static RespuestaSimulada Html() {
    return AgenciaSimulada::Pagina("Errores", "<p>La declaraci&oacute;n tiene errores</p>");
  }
  // Over the taxpayer form it is opened from, if any.
  ValidarPat& Abrir(const QString& pares = kPares, EntradaAbierta* entrada = nullptr) {
    w = std::make_unique<ValidarPat>(directa, entrada);
    w->Carpeta = carpeta;
    w->Pares = pares;
    w->show();
    return *w;
  }
  // The window with a line chosen and a route.
  ValidarPat& Elegir(int fila, int ruta) {
    ValidarPat& v = w ? *w : Abrir();
    v.List1().setCurrentRow(fila);
    v.CbPresentar().setCurrentIndex(ruta);
    return v;
  }
  std::vector<QUrl> Abiertos() const {
    std::vector<QUrl> r;
    for (const auto& l : lanzador.Llamadas())
      if (l.tipo == "Abrir") r.push_back(l.url);
    return r;
  }
  static QUrl Temporal(const QString& nombre) { return QUrl::fromLocalFile(DirectorioTemporal() + nombre); }
  QString Cuerpo(size_t i) const { return QString::fromLatin1(agencia.Validaciones().at(i).cuerpo); }

  AgenciaSimulada agencia;
  RespuestaSimulada respuesta;
  prueba::LanzadorGrabado lanzador;
  QString carpeta;
  PresentacionGuionada directa;
  std::unique_ptr<ValidarPat> w;
};

TEST_F(ValidarPatTest, ListsEachFileWithItsHolder) {
  ValidarPat& v = Abrir(kPares + "|T3,00000000T0");
  EXPECT_EQ(v.windowTitle(), "Ficheros Telemáticos ");
  EXPECT_EQ(v.Cmp(2).text(), carpeta);
  ASSERT_EQ(v.List1().count(), 3);
  EXPECT_EQ(v.List1().item(0)->text(), " T1          GARCIA & LOPEZ JUAN" + QString(28, u' ') + "12345678Z0.xml");
  EXPECT_EQ(v.List1().item(1)->text(), LineaFichero("T2", "PEREZ ANA", "87654321X1.714"));
  EXPECT_EQ(v.List1().item(2)->text(), LineaFichero("T3", "", "00000000T0.xml"));  // missing: no name
  EXPECT_EQ(v.List1().currentRow(), 0);
  EXPECT_TRUE(v.CmOp(1).isEnabled());
  v.Img1_Click();
  ASSERT_EQ(Abiertos().size(), 1u);
  EXPECT_EQ(Abiertos()[0], QUrl::fromLocalFile(carpeta));
}

TEST_F(ValidarPatTest, AnEmptyListDisablesTheSendAndLeavesTheButtonsIdle) {
  ValidarPat& v = Abrir("");
  EXPECT_EQ(v.List1().count(), 0);
  EXPECT_FALSE(v.CmOp(1).isEnabled());
  v.CmOp_Click(2);
  v.CmOp_Click(3);
  EXPECT_TRUE(agencia.Validaciones().empty());
  EXPECT_TRUE(Abiertos().empty());
}

TEST_F(ValidarPatTest, TheFirstActivationTakesTheSettingsAndTheRouteSetsTheCertificateBlock) {
  GrabarIni(FicheroIniGeneral, "General", "LenguajePDF", "2");
  GrabarIni(FicheroIniGeneral, "General", "PresentarDecla", "3");
  GrabarCertificadoPresentacion({"12345678Z", "GARCIA LOPEZ JUAN", "GARCIA LOPEZ JUAN - 12345678Z", "/c/juan.p12"});
  ValidarPat& v = Abrir();
  EXPECT_EQ(v.CbModelo().currentIndex(), 2);
  EXPECT_EQ(v.CbPresentar().currentIndex(), int(ValidarPat::Directa));
  EXPECT_EQ(v.Cmp(0).text(), "12345678Z");
  EXPECT_EQ(v.Cmp(1).text(), "GARCIA LOPEZ JUAN");
  EXPECT_EQ(v.Cmp(3).text(), "GARCIA LOPEZ JUAN - 12345678Z");
  EXPECT_EQ(v.FicheroCertificado(), "/c/juan.p12");
  auto* nota = v.findChild<QLabel*>("LbNota");
  ASSERT_NE(nota, nullptr);
  const struct {
    int ruta;
    bool bloque;
  } casos[] = {{ValidarPat::Referencia, false}, {ValidarPat::Certificado, true}, {ValidarPat::PorLotes, false},
               {ValidarPat::Directa, true}};
  for (const auto& c : casos) {
    v.CbPresentar().setCurrentIndex(c.ruta);
    EXPECT_EQ(v.Cmp(0).isEnabled(), c.bloque) << c.ruta;
    EXPECT_EQ(v.Cmp(3).isEnabled(), c.bloque) << c.ruta;
    EXPECT_EQ(nota->isVisible(), c.bloque) << c.ruta;
  }
  // A setting that is not an index of the list is the first item.
  GrabarIni(FicheroIniGeneral, "General", "LenguajePDF", "7");
  GrabarIni(FicheroIniGeneral, "General", "PresentarDecla", "x");
  w.reset();
  ValidarPat& otra = Abrir();
  EXPECT_EQ(otra.CbModelo().currentIndex(), 0);
  EXPECT_EQ(otra.CbPresentar().currentIndex(), 0);
  EXPECT_FALSE(otra.Cmp(0).isEnabled());
}

TEST_F(ValidarPatTest, ValidationAndDraftPostTheFileAndOpenTheAnswer) {
  struct Caso {
    const char* que;
    int fila, boton, idioma;
    RespuestaSimulada respuesta;
    QString cuerpo, fichero;
  };
  const Caso casos[] = {
      {"validate", 0, 2, 1, Pdf(), "MOD=100&EJF=2022&FIC=" + kXmlCodificado + "&IDI=CA", "Renta.pdf"},
      {"draft", 0, 3, 1, Pdf(), "MOD=100&EJF=2022&FIC=" + kXmlCodificado + "&IDI=CA&SINVL=", "Renta.pdf"},
      {"errors", 0, 2, 3, Html(), "MOD=100&EJF=2022&FIC=" + kXmlCodificado + "&IDI=VA", "Errores.htm"},
      {"model 714", 1, 2, 0, Pdf(), "MOD=714&EJF=2022&FIC=" + k714Codificado + "&IDI=ES", "Patrimonio.pdf"},
  };
  ValidarPat& v = Abrir();
  size_t n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    respuesta = c.respuesta;
    v.List1().setCurrentRow(c.fila);
    v.CbModelo().setCurrentIndex(c.idioma);
    v.CmOp_Click(c.boton);
    // The language on screen is written before the request goes.
    EXPECT_EQ(LeerIni(FicheroIniGeneral, "General", "LenguajePDF"), QString::number(c.idioma));
    ASSERT_EQ(agencia.Validaciones().size(), n + 1);
    const PeticionRecibida p = agencia.Validaciones().back();
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_EQ(p.Cabecera("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(Cuerpo(n), c.cuerpo);
    EXPECT_EQ(prueba::Entorno::Leer(DirectorioTemporal() + c.fichero), c.respuesta.cuerpo);
    ASSERT_EQ(Abiertos().size(), n + 1);
    EXPECT_EQ(Abiertos().back(), Temporal(c.fichero));
    ++n;
  }
}

TEST_F(ValidarPatTest, AValidationWithoutAnAnswerTellsSoAndOpensNothing) {
  for (const char* como : {"empty", "blanks", "cut"}) {
    SCOPED_TRACE(como);
    respuesta = Pdf();
    if (QByteArray(como) == "empty") respuesta.cuerpo.clear();
    if (QByteArray(como) == "blanks") respuesta.cuerpo = "   ";
    if (QByteArray(como) == "cut") respuesta.cortada = true;
    QFile::remove(DirectorioTemporal() + "Renta.pdf");
    ValidarPat& v = Abrir();
    prueba::Guion g;
    g.Mensaje(kSinValidacion);
    v.CmOp_Click(2);
    EXPECT_FALSE(g.Pendiente());
    EXPECT_TRUE(Abiertos().empty());
    EXPECT_FALSE(QFileInfo::exists(DirectorioTemporal() + "Renta.pdf"));
  }
}

TEST_F(ValidarPatTest, AnAnswerFileStillHeldIsToldAndKept) {
  prueba::Entorno::Escribir(DirectorioTemporal() + "Renta.pdf", "earlier");
  FicheroBloqueado abierto(DirectorioTemporal() + "Renta.pdf", Acceso::Lectura, Reparto::Compartido);
  ValidarPat& v = Abrir();
  prueba::Guion g;
  g.Mensaje(kPdfAbierto);
  v.CmOp_Click(2);
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(prueba::Entorno::Leer(DirectorioTemporal() + "Renta.pdf"), "earlier");
  EXPECT_TRUE(Abiertos().empty());
}

// An answer that cannot be written is an error of the program, not a viewer holding the file.
TEST_F(ValidarPatTest, AnAnswerThatCannotBeWrittenGoesToTheErrorReport) {
  ASSERT_TRUE(QDir().mkpath(DirectorioTemporal() + "Renta.pdf/dentro"));
  ValidarPat& v = Abrir();
  prueba::Guion g;
  QStringList informe;
  g.Formulario("PresentarError", [&](QDialog& f) {
    for (int i = 1; i < 4; ++i)
      if (const QLabel* l = f.findChild<QLabel*>("LbMsg_" + QString::number(i))) informe << l->text();
  });
  v.CmOp_Click(2);
  EXPECT_FALSE(g.Pendiente());
  // A folder in the file's place: a path access error.
  EXPECT_EQ(informe, QStringList({"Rutinas Generales", "ValidacionAEAT()", "75"}));
  EXPECT_TRUE(Abiertos().empty());
  EXPECT_TRUE(QFileInfo(DirectorioTemporal() + "Renta.pdf").isDir());
}

TEST_F(ValidarPatTest, TheReferenceRouteChecksSilentlyAndStartsTheViewer) {
  // The register holds the declarant's NIF in lower case: it is still the declarant.
  Contribuyente("T1", {"12345678z", QDate(2027, 5, 31), ""}, "I-Individual", "AB12CD", "CONYUG");
  Contribuyente("T2", {"87654321X", QDate(2030, 1, 1), ""}, "I-Individual", "EF34GH");
  GrabarIni(FicheroIniGeneral, "General", "LenguajePDF", "1");
  ValidarPat& v = Elegir(0, ValidarPat::Referencia);
  v.CmOp_Click(1);
  ASSERT_EQ(agencia.Validaciones().size(), 1u);
  EXPECT_EQ(Cuerpo(0), "MOD=100&EJF=2022&FIC=" + kXmlCodificado + "&IDI=ES");
  EXPECT_EQ(Enviado(), "/Z=0,/E=22,/N=12345678Z,/D=2027-05-31,/R=AB12CD\n");
  EXPECT_TRUE(Abiertos().empty());  // the valid draft is not kept
  Elegir(1, ValidarPat::Referencia);
  v.CmOp_Click(1);
  ASSERT_EQ(agencia.Validaciones().size(), 2u);
  // The silent check takes the TABs out of a model-714 file too.
  EXPECT_EQ(Cuerpo(1), "MOD=714&EJF=2022&FIC=" + k714SinTab + "&IDI=ES");
  EXPECT_EQ(Enviado(), "/Z=6,/E=22,/N=87654321X,/R=EF34GH\n");
}

TEST_F(ValidarPatTest, ASendThatDoesNotValidateStartsNothing) {
  Contribuyente("T1", {"12345678Z", QDate(2027, 5, 31), ""}, "I-Individual", "AB12CD");
  {
    SCOPED_TRACE("error page");
    respuesta = Html();
    ValidarPat& v = Elegir(0, ValidarPat::Referencia);
    v.CmOp_Click(1);
    EXPECT_EQ(prueba::Entorno::Leer(DirectorioTemporal() + "Errores.htm"), respuesta.cuerpo);
    ASSERT_EQ(Abiertos().size(), 1u);
    EXPECT_EQ(Abiertos().back(), Temporal("Errores.htm"));
    EXPECT_TRUE(NadaIniciado());
  }
  for (const char* como : {"empty", "cut"}) {
    SCOPED_TRACE(como);
    respuesta = Pdf();
    if (QByteArray(como) == "empty") respuesta.cuerpo.clear();
    else respuesta.cortada = true;
    prueba::Guion g;
    g.Mensaje(kNoEnviadaSinValidacion);
    w->CmOp_Click(1);
    EXPECT_FALSE(g.Pendiente());
    EXPECT_TRUE(NadaIniciado());
  }
  EXPECT_EQ(Abiertos().size(), 1u);
}

TEST_F(ValidarPatTest, AServerOfAnotherAuthorityIsRefused) {
  prueba::CaPrueba otra;
  AgenciaSimulada falsa(otra.EmitirServidor());
  falsa.ServicioValidacion([](const PeticionRecibida&) { return Pdf(); });
  ASSERT_TRUE(GrabarIni(FicheroIniGeneral, net::kSeccionAeat, net::kClaveHostValidacion, falsa.Host()));
  Contribuyente("T1", {"12345678Z", QDate(2027, 5, 31), ""}, "I-Individual", "AB12CD");
  ValidarPat& v = Elegir(0, ValidarPat::Referencia);
  prueba::Guion g;
  g.Mensaje(kNoEnviadaSinValidacion);
  v.CmOp_Click(1);
  EXPECT_FALSE(g.Pendiente());
  EXPECT_TRUE(falsa.Validaciones().empty());
  EXPECT_GE(falsa.Servidor().Conexiones(), 1);
  EXPECT_TRUE(NadaIniciado());
}

TEST_F(ValidarPatTest, TheBrowserRoutesOpenTheAgencysPages) {
  const QString https = "https://" + agencia.Host();
  ValidarPat& v = Elegir(0, ValidarPat::Certificado);
  v.CmOp_Click(1);
  Elegir(1, ValidarPat::Certificado);
  v.CmOp_Click(1);
  ASSERT_EQ(Abiertos().size(), 2u);
  EXPECT_EQ(Abiertos()[0].toString(), https + "/wlpl/PARE-RW22/EDFI/index.zul");
  EXPECT_EQ(Abiertos()[1].toString(), https + "/wlpl/PAMW-M714/E2022/EXTE/index.zul?EDFI");
  EXPECT_EQ(agencia.Validaciones().size(), 2u);
  // Batches need no line and no check.
  v.List1().setCurrentRow(-1);
  v.CbPresentar().setCurrentIndex(ValidarPat::PorLotes);
  v.CmOp_Click(1);
  ASSERT_EQ(Abiertos().size(), 3u);
  EXPECT_EQ(Abiertos()[2].toString(), https + "/wlpl/OVPT-NTGV/RealizarPresentacionLotes?mod=100&ejercicio=-1");
  EXPECT_EQ(agencia.Validaciones().size(), 2u);
  EXPECT_EQ(LeerIni(FicheroIniGeneral, "General", "PresentarDecla"), "2");
  // Validating ignores the route.
  v.List1().setCurrentRow(0);
  v.CmOp_Click(2);
  EXPECT_EQ(Abiertos().back(), Temporal("Renta.pdf"));
}

TEST_F(ValidarPatTest, TheDirectRouteHandsTheFileAndTheCertificateOn) {
  struct Llamada {
    QWidget* ventana;
    QString codigo, fichero, modelo;
    CertificadoPresentacion certificado;
  };
  std::vector<Llamada> llamadas;
  ValidarPat& v = Elegir(1, ValidarPat::Directa);
  FijarTexto(v.Cmp(0), "12345678Z");
  FijarTexto(v.Cmp(1), "GARCIA LOPEZ JUAN");
  FijarTexto(v.Cmp(3), "GARCIA LOPEZ JUAN - 12345678Z");
  v.CmOp_Click(1);  // no filing: the route does nothing
  EXPECT_EQ(agencia.Validaciones().size(), 1u);
  directa.presentar = [&](QWidget* ventana, const QString& codigo, const QString& fichero, const QString& modelo,
                          const CertificadoPresentacion& c) { llamadas.push_back({ventana, codigo, fichero, modelo, c}); };
  v.CmOp_Click(1);
  respuesta = Html();
  v.CmOp_Click(1);  // not valid: not handed on
  ASSERT_EQ(llamadas.size(), 1u);
  EXPECT_EQ(llamadas[0].ventana, &v);
  EXPECT_EQ(llamadas[0].codigo, "T2");
  EXPECT_EQ(llamadas[0].fichero, carpeta + "87654321X1.714");
  EXPECT_EQ(llamadas[0].modelo, "714");
  EXPECT_EQ(llamadas[0].certificado,
            (CertificadoPresentacion{"12345678Z", "GARCIA LOPEZ JUAN", "GARCIA LOPEZ JUAN - 12345678Z", ""}));
}

TEST_F(ValidarPatTest, DoubleClickAndEnterSendWithoutWritingTheSettings) {
  Contribuyente("T1", {"12345678Z", QDate(2027, 5, 31), ""}, "I-Individual", "AB12CD");
  GrabarIni(FicheroIniGeneral, "General", "PresentarDecla", "0");
  ValidarPat& v = Elegir(0, ValidarPat::Referencia);
  v.CbModelo().setCurrentIndex(2);
  emit v.List1().itemDoubleClicked(v.List1().item(0));
  EXPECT_EQ(Enviado(), "/Z=0,/E=22,/N=12345678Z,/D=2027-05-31,/R=AB12CD\n");
  Tecla(v.List1(), Qt::Key_Return);
  EXPECT_EQ(Enviado(), "/Z=0,/E=22,/N=12345678Z,/D=2027-05-31,/R=AB12CD\n");
  EXPECT_EQ(agencia.Validaciones().size(), 2u);
  EXPECT_EQ(LeerIni(FicheroIniGeneral, "General", "LenguajePDF"), "");
}

TEST_F(ValidarPatTest, TheReferenceComesFromTheRegister) {
  Contribuyente("T1", {"12345678Z", QDate(2027, 5, 31), ""}, "I-Individual", "REFDEC", "REFCON");
  Conyuge("T1", {"87654321x", QDate(2029, 1, 15), ""});
  Conyuge("T9", {"11111111H", QDate(2031, 2, 3), ""});
  Contribuyente("T8", {"X1234567L", {}, ""}, "I-Individual", {}, "REFT8");
  Conyuge("T8", {"Y7654321G", {}, ""});
  struct Caso {
    QString codigo, nif;
    ReferenciaTitular r;
  };
  const Caso casos[] = {
      {"T1", "12345678Z", {"REFDEC", "31-05-2027"}},
      {"T1", "87654321X", {"REFCON", "15-01-2029"}},  // the spouse row, whatever its NIF's case
      {"T1", "00000000T", {"REFCON", "15-01-2029"}},  // any other NIF of the code is the spouse
      {"T9", "11111111H", {"", "03-02-2031"}},         // no register row: the spouse row of that NIF
      {"T5", "87654321X", {"REFCON", "15-01-2029"}},   // ... and its taxpayer's spouse reference
      {"T7", "99999999R", {"", ""}},
      {"T8", "Y7654321G", {"REFT8", ""}},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(RetornaNumRefSQL(c.codigo, c.nif), c.r) << c.codigo.toStdString() << " " << c.nif.toStdString();
  EXPECT_EQ(FechaOSoporteParaVisor("31-05-2027"), "2027-05-31");
  EXPECT_EQ(FechaOSoporteParaVisor(" C01234567 "), "C01234567");
  EXPECT_EQ(FechaOSoporteParaVisor(""), "");
}

TEST_F(ValidarPatTest, WithTheRegisterFormOpenItsFieldsGiveTheReference) {
  Conyuge("T1", {"87654321x", QDate(2029, 1, 15), ""});
  QWidget ficha;
  const std::pair<int, QString> campos[] = {
      {0, "T1"}, {19, "12345678z"}, {67, " REFDEC "}, {68, "REFCON"}, {83, "31-05-2027"}};
  for (const auto& [i, texto] : campos) {
    auto* c = new QLineEdit(texto, &ficha);
    c->setObjectName("Cmp_" + QString::number(i));
  }
  PuertoMnt puerto;
  EntradaAbierta abierta(puerto, ficha);
  EXPECT_EQ(RetornaNumRef(abierta, "12345678Z"), (ReferenciaTitular{"REFDEC", "31-05-2027"}));
  EXPECT_EQ(RetornaNumRef(abierta, "87654321X"), (ReferenciaTitular{"REFCON", "15-01-2029"}));
  EXPECT_EQ(RetornaNumRef(abierta, "00000000T"), (ReferenciaTitular{}));  // neither holder
  // The window opened over the form reads it, not the register.
  Contribuyente("T1", {"12345678Z", QDate(2020, 1, 1), ""}, "I-Individual", "OTRA");
  Abrir(kPares, &abierta);
  ValidarPat& v = Elegir(0, ValidarPat::Referencia);
  v.CmOp_Click(1);
  EXPECT_EQ(Enviado(), "/Z=0,/E=22,/N=12345678Z,/D=2027-05-31,/R=REFDEC\n");
}

class CertificadoValidarPat : public ValidarPatTest {
 protected:
  void SetUp() override {
    ValidarPatTest::SetUp();
    certificados = entorno.Raiz() + "certificados/";
    ASSERT_TRUE(GrabarIni(FicheroIniGeneral, "General", "CarpetaCertificados", certificados));
    QDir().mkpath(certificados);
  }
  void Poner(const QString& fichero, const QString& nombre) {
    prueba::Entorno::Escribir(certificados + fichero,
                              prueba::CrearPkcs12(nombre, "clave", prueba::CifradoCertificados::Ninguno).pkcs12);
  }
  // Chooses the first line the dialog offers.
  void Aceptar(prueba::Guion& g, int lineas) {
    g.Formulario("Certificados", [lineas](QDialog& d) {
      auto* l = d.findChild<QTreeWidget*>("List1");
      ASSERT_NE(l, nullptr);
      ASSERT_EQ(l->topLevelItemCount(), lineas);
      d.findChild<QPushButton*>("CmOp_1")->click();
    });
  }
  QString certificados;
};

TEST_F(CertificadoValidarPat, TheChosenCertificateFillsTheFieldsAndIsStoredWithItsFile) {
  Poner("juan.p12", "GARCIA LOPEZ JUAN - 12345678Z");
  Poner("servidor.p12", "servidor.es");
  ValidarPat& v = Elegir(0, ValidarPat::Directa);
  prueba::Guion g;
  Aceptar(g, 1);
  v.ImSel_Click();
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(v.Cmp(0).text(), "12345678Z");
  EXPECT_EQ(v.Cmp(1).text(), "GARCIA LOPEZ JUAN");
  EXPECT_EQ(v.Cmp(3).text(), "GARCIA LOPEZ JUAN - 12345678Z");
  EXPECT_EQ(LeerCertificadoPresentacion(), CertificadoPresentacion{});  // stored by the next click
  v.CmOp_Click(0);
  EXPECT_EQ(LeerCertificadoPresentacion(), (CertificadoPresentacion{"12345678Z", "GARCIA LOPEZ JUAN",
                                                                    "GARCIA LOPEZ JUAN - 12345678Z", certificados + "juan.p12"}));
  EXPECT_EQ(LeerIni(FicheroIniGeneral, "General", "PresentarDecla"), "3");
  EXPECT_FALSE(v.isVisible());
  // A line typed by hand is no longer the chosen file's.
  FijarTexto(v.Cmp(3), "OTRO");
  emit v.Cmp(3).textEdited("OTRO");
  EXPECT_EQ(v.FicheroCertificado(), "");
}

TEST_F(CertificadoValidarPat, WithoutCertificatesTheFieldsStay) {
  ValidarPat& v = Elegir(0, ValidarPat::Directa);
  FijarTexto(v.Cmp(0), "00000000T");
  FijarTexto(v.Cmp(3), "ANTERIOR");
  prueba::Guion g;
  g.Formulario("Certificados", [](QDialog& d) {
    QApplication::processEvents();
    EXPECT_FALSE(d.isVisible());  // closed by itself
  });
  g.Mensaje("No se ha encontrado ningún certificado electrónico.");
  v.ImSel_Click();
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(v.Cmp(0).text(), "00000000T");
  EXPECT_EQ(v.Cmp(3).text(), "ANTERIOR");
}

TEST_F(CertificadoValidarPat, ALineOfNeitherFormGivesNoHolder) {
  Poner("raro.p12", "EMPLEADO PUBLICO 12345678Z");
  ValidarPat& v = Elegir(0, ValidarPat::Directa);
  FijarTexto(v.Cmp(0), "00000000T");
  prueba::Guion g;
  Aceptar(g, 1);
  v.ImSel_Click();
  EXPECT_EQ(v.Cmp(0).text(), "");
  EXPECT_EQ(v.Cmp(1).text(), "");
  EXPECT_EQ(v.Cmp(3).text(), "EMPLEADO PUBLICO 12345678Z");
}

TEST_F(ValidarPatTest, KeysOfTheFields) {
  ValidarPat& v = Abrir();
  v.CbPresentar().setCurrentIndex(ValidarPat::Directa);
  FijarTexto(v.Cmp(0), "12345678");
  v.Cmp(0).setFocus();
  Tecla(v.Cmp(0), Qt::Key_Return);
  EXPECT_EQ(v.Cmp(0).text(), "12345678Z");  // the letter completed
  EXPECT_TRUE(v.isVisible());
  Tecla(v.Cmp(1), Qt::Key_Escape);
  EXPECT_FALSE(v.isVisible());
}

}  // namespace
}  // namespace vex
