#include "helpers/nubo/fichero_df.h"

#include <QDir>

#include "platform/base/error.h"
#include "tests/support/entorno.h"

namespace vex::nubo {
namespace {

TEST(FicheroDF, ContentFromTheAgencysAnswer) {
  struct Caso {
    const char* nombre;
    QByteArray respuesta;
    QByteArray contenido;
  };
  const Caso casos[] = {
      {"framed with CR LF", "0DDFF2022\r\n2AA 1\r\n3BB 2\r\n999", "2AA 1\r\n3BB 2"},
      {"bare LF keeps its frame", "0DDFF2022\n2AA 1\n3BB 2\n999\n", "0DDFF2022\r\n2AA 1\r\n3BB 2\r\n999\r\n"},
      {"no header", "2AA 1\r\n3BB 2\r\n999", "2AA 1\r\n3BB 2"},
      {"text before the header goes", "basura\r\n0DDFF2022\r\n2AA 1\r\n999", "2AA 1"},
      {"first trailer counts", "0DDFF2022\r\n2AA 1\r\n999\r\n3BB 2\r\n999", "2AA 1"},
      {"another year's header stays", "0DDFF2021\r\n2AA 1\r\n999", "0DDFF2021\r\n2AA 1"},
      {"a CR left anywhere keeps the line ends", "0DDFF2022\r\n2AA 1\r\n3BB 2\n4CC 3\r\n999",
       "2AA 1\r\n3BB 2\n4CC 3"},
      {"no CR once the frame is gone", "0DDFF2022\r\n2AA 1\n3BB 2\r\n999", "2AA 1\r\n3BB 2"},
      {"a notice", "Usted no ha ratificado su domicilio fiscal", "Usted no ha ratificado su domicilio fiscal"},
      {"nothing", "", ""},
      {"bytes kept", "0DDFF2022\r\n2AA \xD1\xF1\r\n999", "2AA \xD1\xF1"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(ContenidoFicheroDF(c.respuesta, "2022"), c.contenido);
  }
}

class EscrituraFicheroDF : public prueba::ConEntorno {
 protected:
  QStringList Ficheros(const QString& carpeta) const {
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System);
  }
};

TEST_F(EscrituraFicheroDF, ReplacesTheWholeFileAndLeavesNothingElse) {
  const QString ruta = entorno.Temporal() + "C1_D.KWO";
  prueba::Entorno::Escribir(ruta, QByteArray(5000, 'x'));
  CrearFicheroDF(ruta, "0DDFF2022\r\n2AA 1\r\n3BB 2\r\n999", "2022");
  EXPECT_EQ(prueba::Entorno::Leer(ruta), "2AA 1\r\n3BB 2\r\n");
  EXPECT_EQ(Ficheros(entorno.Temporal()), QStringList{"C1_D.KWO"});
  StringToFichero(ruta, "");
  EXPECT_EQ(prueba::Entorno::Leer(ruta), "\r\n");
}

TEST_F(EscrituraFicheroDF, AFileThatCannotBeWrittenRaisesAndLeavesNoFile) {
  try {
    StringToFichero(entorno.Temporal() + "no-existe/C1_D.KWO", "2AA");
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.numero(), err::RutaNoEncontrada);
  }
  const QString carpeta = entorno.Temporal() + "C1_D.KWO";
  ASSERT_TRUE(QDir().mkpath(carpeta));
  try {
    StringToFichero(carpeta, "2AA");
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.numero(), err::ErrorAccesoRuta);
  }
  EXPECT_TRUE(Ficheros(entorno.Temporal()).isEmpty());
}

}  // namespace
}  // namespace vex::nubo
