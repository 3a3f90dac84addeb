#include "helpers/nubo/aeat_referencia.h"

#include "platform/base/error.h"
#include "tests/support/guion.h"

namespace vex::nubo {
namespace {

constexpr const char* kDigestoAbc123 =
    "8C9333343C6C4222418EDB1D7C9F84D051610526085960A1732C7C3D763FFF64EC7F5220998434C896DDA243AE777D0FB213F36B9B19"
    "F7E4A244D5C993B8DFED";

TEST(ComprobacionReferencia, BodyWithTheDigestOfTheUpperCasedReference) {
  const QByteArray esperado = QByteArray("nif=12345678Z&refRenta=") + kDigestoAbc123 + "&IDIOMA=I";
  EXPECT_EQ(CuerpoReferencia("12345678z", "abc123"), esperado);
  EXPECT_EQ(CuerpoReferencia("12345678Z", "ABC123"), esperado);
  EXPECT_EQ(CreateSHA512HashString("ABC123").toUpper(), kDigestoAbc123);
  EXPECT_EQ(CreateSHA512HashString("ABC123"), QString::fromLatin1(kDigestoAbc123).toLower());
}

TEST(ComprobacionReferencia, SignsOfTheNifAreEscapedInTheBodyNotInTheDownload) {
  EXPECT_TRUE(CuerpoReferencia("x-1234567.l", "r").startsWith("nif=X%2D1234567%2EL&refRenta="));
  EXPECT_EQ(ConsultaDescarga("X-1234567L", "N"), "nif=X-1234567L&pdp=N");
  // Only what would change the query is escaped.
  EXPECT_EQ(ConsultaDescarga("A&pdp=N#1 %+", "S"), "nif=A%26pdp%3DN%231%20%25%2B&pdp=S");
  EXPECT_EQ(RutaDescarga(), "/wlpl/DFPA-D182/SvDesDF22Pei");
}

TEST(ComprobacionReferencia, AnswersOfTheCheck) {
  struct Caso {
    const char* respuesta;
    bool fallo;
    int codigo;
    QString descripcion;
    int errorMostrado;  // 0: no box
  };
  const QString largo = QString(33000, u' ');
  const Caso casos[] = {
      {"<respuesta><status>0</status></respuesta>", false, 0, "", 0},
      {"<RESPUESTA><STATUS>0</STATUS></RESPUESTA>", false, 0, "", 0},
      {"", true, 0, "", 0},
      {"<status>1</status><codigo>23</codigo><descripcion>NIF O REFERENCIA NO VÁLIDOS</descripcion>", true, 23,
       QStringLiteral("Nif o referencia no válidos"), 0},
      {"<codigo> 7 </codigo>", true, 7, "", 0},
      {"<codigo>-4</codigo><descripcion>x</descripcion>", true, -4, "X", 0},
      {"<codigo>AB</codigo><descripcion>algo</descripcion>", true, 0, "Algo", 0},
      {"<codigo></codigo><descripcion></descripcion>", true, 0, "", 0},
      {"<html>error interno</html>", true, 0, "", 0},
      {"<codigo>12", true, 0, "", err::LlamadaNoValida},
      {"</codigo><codigo>3", true, 0, "", err::LlamadaNoValida},
      {"<codigo>7</codigo><descripcion>sin cierre", true, 7, "", err::LlamadaNoValida},
      {"<codigo>40000</codigo><descripcion>x</descripcion>", true, 0, "", err::Desbordamiento},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.respuesta);
    prueba::Guion guion;
    if (c.errorMostrado) guion.Mensaje(DescripcionError(c.errorMostrado));
    qint16 codigo = 99;
    QString descripcion = "previa";
    EXPECT_EQ(HayErroresDLL(QString::fromUtf8(c.respuesta), codigo, descripcion), c.fallo);
    EXPECT_EQ(codigo, c.codigo);
    EXPECT_EQ(descripcion, c.descripcion);
    if (c.errorMostrado) {
      ASSERT_EQ(guion.Vistas().size(), 1u);
      EXPECT_EQ(guion.Vistas()[0].titulo, "Error = " + QString::number(c.errorMostrado));
    }
  }
}

TEST(ComprobacionReferencia, TagsBeyondSixteenBitPositionsCannotBeTaken) {
  const QString lejos = QString(33000, u'x') + "<codigo>5</codigo>";
  prueba::Guion guion;
  guion.Mensaje(DescripcionError(err::Desbordamiento));
  qint16 codigo = 0;
  QString descripcion;
  EXPECT_TRUE(HayErroresDLL(lejos, codigo, descripcion));
  EXPECT_EQ(codigo, 0);
  // Near the limit still works.
  qint16 otro = 0;
  EXPECT_TRUE(HayErroresDLL(QString(32000, u'x') + "<codigo>5</codigo>", otro, descripcion));
  EXPECT_EQ(otro, 5);
}

TEST(ComprobacionReferencia, MessageOfARefusal) {
  const QString base = QStringLiteral(
      "Se ha detectado un error al acceder a la página web o en los datos informados.\n"
      "Verifique si el Nif o el Nº de Referencia son los correctos.");
  prueba::Guion guion;
  guion.Mensaje(base + QStringLiteral("\n\nError:  23 - Nif no válido\n"));
  guion.Mensaje(base);
  guion.Mensaje(base);
  MsgBoxError(23, QStringLiteral("Nif no válido"), "T");
  MsgBoxError(0, QStringLiteral("Nif no válido"), "T");
  MsgBoxError(-4, QStringLiteral("x"), "T");
  ASSERT_EQ(guion.Vistas().size(), 3u);
  EXPECT_EQ(guion.Vistas()[0].titulo, "T");
  EXPECT_EQ(guion.Vistas()[0].estilo, mb::Informacion);
}

}  // namespace
}  // namespace vex::nubo
