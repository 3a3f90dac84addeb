// The declaration files window's list: lines, holders and files.
#include "agency/validar_pat_lista.h"

#include <gtest/gtest.h>

#include "tests/support/entorno.h"

namespace vex {
namespace {

TEST(DesescaparXml, EntitiesBackToCharacters) {
  struct Caso {
    QString escapado, texto;
  };
  const Caso casos[] = {
      {"GARCIA &amp; LOPEZ", "GARCIA & LOPEZ"},
      {"&lt;A&gt; &quot;B&quot; &apos;C&apos;", "<A> \"B\" 'C'"},
      {"&amp;lt;", "&lt;"},  // an escaped entity is the entity's text
      {"SIN ENTIDADES", "SIN ENTIDADES"},
  };
  for (const Caso& c : casos) EXPECT_EQ(DesescaparXml(c.escapado), c.texto) << c.escapado.toStdString();
}

TEST(LineaFichero, FixedColumns) {
  const QString l = LineaFichero("T1", "GARCIA", "12345678Z0.xml");
  EXPECT_EQ(l, " T1          GARCIA" + QString(41, u' ') + "12345678Z0.xml");
  EXPECT_EQ(l.mid(60), "12345678Z0.xml");  // column 61 on
  // A longer name is cut to its 47 columns so the file name keeps its place.
  EXPECT_EQ(LineaFichero("T2", QString(50, u'N'), "f.714").mid(13), QString(47, u'N') + "f.714");
}

class LineasFicherosTest : public prueba::ConEntorno {
 protected:
  void SetUp() override { carpeta = entorno.Raiz() + "declaraciones"; }
  QString carpeta;
};

TEST_F(LineasFicherosTest, HoldersFromEachModelsFile) {
  prueba::Entorno::Escribir(carpeta + "/12345678Z0.xml",
                            "<Declaracion>\r\n\t<DP_APENOM_D>GARCIA &amp; LOPEZ JUAN</DP_APENOM_D>\r\n"
                            "\t<DP_APENOM_D>OTRO</DP_APENOM_D>\r\n</Declaracion>\r\n");
  // The NIF is found in any case and the 80 characters after it are the name.
  prueba::Entorno::Escribir(carpeta + "/87654321X1.714",
                            "<T71402022>0087654321x" + QByteArray("Perez Ana").leftJustified(80, ' ') +
                                "9999ZZZ</T71402022>");
  prueba::Entorno::Escribir(carpeta + "/11111111H0.xml", "<Declaracion></Declaracion>");
  const QStringList lineas = LineasFicheros(
      carpeta, "T1,12345678Z0|T2,87654321X1||T3,00000000T0|T4,11111111H0|T5,22222222J1");
  const QStringList esperadas = {
      LineaFichero("T1", "GARCIA & LOPEZ JUAN", "12345678Z0.xml"),
      LineaFichero("T2", "PEREZ ANA", "87654321X1.714"),
      LineaFichero("T3", "", "00000000T0.xml"),  // missing
      LineaFichero("T4", "", "11111111H0.xml"),  // no holder element
      LineaFichero("T5", "", "22222222J1.714"),  // missing
  };
  EXPECT_EQ(lineas, esperadas);
  EXPECT_TRUE(lineas[0].startsWith(" T1          GARCIA & LOPEZ JUAN "));
}

TEST_F(LineasFicherosTest, EmptyListGivesNoLines) {
  EXPECT_TRUE(LineasFicheros(carpeta, "").isEmpty());
  EXPECT_TRUE(LineasFicheros(carpeta, "||").isEmpty());
}

TEST_F(LineasFicherosTest, ModelFourteenWithoutItsNifHasNoName) {
  prueba::Entorno::Escribir(carpeta + "/87654321X1.714", "<T71402022>00 OTRO NIF 12345678Z PEREZ</T71402022>");
  EXPECT_EQ(BuscarNombre(carpeta + "/87654321X1.714"), "");
  EXPECT_EQ(BuscarNombre(carpeta + "/no_existe.714"), "");
}

}  // namespace
}  // namespace vex
