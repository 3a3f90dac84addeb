#include <QLineEdit>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "declfiles/codigos100.h"
#include "declfiles/imprimir.h"
#include "declfiles/modelo100.h"
#include "entry/engine/entrada_abierta.h"
#include "entry/engine/formulario_mnt.h"
#include "platform/base/informe_errores.h"
#include "platform/base/textos.h"
#include "shell/configuracion.h"
#include "shell/globales.h"
#include "tests/declfiles/modelo100_prueba.h"
#include "tests/support/guion.h"

namespace vex::prueba {
namespace {

// Starts from an empty table of codes: each test adds the codes it needs.
class Modelo100 : public BaseModelo100 {
 protected:
  Modelo100() { codigos100 = {}; }
};

// The text's lines (the file ends with a line end).
QStringList Lineas(const QString& texto) {
  QStringList l = texto.split("\r\n");
  EXPECT_EQ(l.takeLast(), "");
  return l;
}

// What the agency's reader refuses in any file.
void ComprobarForma(const QString& texto) {
  EXPECT_FALSE(texto.contains(QRegularExpression("[^\r]\n"))) << "a line end without CR";
  static const QRegularExpression vacio(R"(<(\w+)[^>]*></\1>)");
  for (const QString& l : Lineas(texto)) {
    EXPECT_FALSE(l.trimmed().isEmpty()) << "blank line";
    EXPECT_FALSE(vacio.match(l).hasMatch()) << l.toStdString();
    EXPECT_FALSE(l.contains(QRegularExpression("#\\w+#"))) << l.toStdString();
  }
  EXPECT_TRUE(texto.endsWith("</Declaracion>\r\n"));
}

TEST_F(Modelo100, AnIndividualReturnOfAMadridResident) {
  Contribuyente("C1", "12345678z", "12");
  Domicilio("C1", "Calle Mayor & Sol");
  FilaColumnas("C1", "A ",
               {{"Cantidad", {{199, 2}, {135, 1}, {2144, 1}, {185, Currency::DesdeCentimos(123456)}, {186, 0}}}});
  ASSERT_EQ(Escribir100("C1", "A "), "12345678z0");
  const QString texto = Fichero("12345678z0");
  const QStringList l = Lineas(texto);
  ASSERT_GE(l.size(), 4);
  EXPECT_EQ(l[0], R"(<?xml version="1.0" encoding="ISO-8859-1" standalone="yes"?>)");
  EXPECT_EQ(l[1], R"(<Declaracion modelo="100" ejercicio="2022" periodo="0A" versionxsd="1.00">)");
  EXPECT_EQ(l[2], "\t<Aux>");
  EXPECT_TRUE(texto.contains("\t\t<IDIOMA>E</IDIOMA>\r\n\t\t<VERSION>1.00</VERSION>\r\n\t\t<EMPRESA>B00000000</EMPRESA>"));
  EXPECT_TRUE(texto.contains("\t<DatosEconomicos codigoCADeclaracion=\"12\" TIPOTRIBUTACION=\"1\">\r\n"
                             "\t\t<TomaDatosAmpliada codigoCA=\"12\" titular=\"2\" nif=\"12345678Z\">\r\n"));
  EXPECT_TRUE(texto.contains("<BI_GENERAL>1234.56</BI_GENERAL>")) << texto.toStdString();
  // A zero amount with no emptiness rule leaves no element.
  EXPECT_FALSE(texto.contains("BI_AHORRO"));
  // The register's texts are reduced to what the agency accepts; an individual return keeps
  // its INDV mark.
  EXPECT_TRUE(texto.contains("<DOMICILIO_D>CALLE MAYOR SOL</DOMICILIO_D>"));
  EXPECT_TRUE(texto.contains("<INDV>1</INDV>"));
  EXPECT_EQ(texto.count("<Resultados>"), 1);
  EXPECT_EQ(texto.count("</DatosIdentificativos>"), 1);
  ComprobarForma(texto);
  EXPECT_EQ(Estado("C1"), "2-Listada");
  // The developer's identifier is a setting.
  GrabarIni(FicheroIniGeneral, "Proveedor", "NifDesarrollador", "A11111111");
  ASSERT_EQ(Escribir100("C1", "A "), "12345678z0");
  EXPECT_TRUE(Fichero("12345678z0").contains("\t\t<EMPRESA>A11111111</EMPRESA>"));
}

TEST_F(Modelo100, TheLanguageLetterComesFromTheSettings) {
  Contribuyente("C1", "N12345678", "12");
  FilaColumnas("C1", "A ", {{"Cantidad", {{199, 2}, {135, 1}}}});
  const std::pair<const char*, const char*> casos[] = {{"1", "C"}, {"2", "G"}, {"3", "V"}, {"4", "E"}, {"", "E"}};
  for (const auto& [valor, letra] : casos) {
    GrabarIni(FicheroIniGeneral, "General", "LenguajePDF", valor);
    ASSERT_TRUE(Escribir100("C1", "A "));
    EXPECT_TRUE(Fichero("N123456780").contains(QString("<IDIOMA>%1</IDIOMA>").arg(letra))) << valor;
  }
}

TEST_F(Modelo100, PropertySheetsAreInstancesOfOneWrapperAndStayStored) {
  Contribuyente("C1", "N12345678", "12");
  FilaColumnas("C1", "A ", {{"Cantidad", {{199, 2}, {135, 1}, {1104, 2}}}});
  Hoja("C1", "A ", 13, 1, {{2331, 1}, {2350, 1234}});
  Hoja("C1", "A ", 13, 2, {{2331, 1}, {2350, Currency::DesdeCentimos(123450)}, {2356, 7}});
  Hoja("C1", "B ", 13, 1, {{2331, 1}, {2350, 99}});  // another person's sheet
  for (int vez = 0; vez < 2; ++vez) {
    ASSERT_EQ(Escribir100("C1", "A "), "N123456780");
    const QString texto = Fichero("N123456780");
    EXPECT_EQ(texto.count("<Inmuebles>"), 1);
    EXPECT_EQ(texto.count("</Inmuebles>"), 1);
    EXPECT_EQ(texto.count("<Inmueble>"), 2);
    const qsizetype primero = texto.indexOf("<INM_VALOR_CATASTRAL>1234</INM_VALOR_CATASTRAL>");
    const qsizetype segundo = texto.indexOf("<INM_VALOR_CATASTRAL>1234.5</INM_VALOR_CATASTRAL>");
    EXPECT_GE(primero, 0) << texto.toStdString();
    EXPECT_GT(segundo, primero) << texto.toStdString();
    EXPECT_FALSE(texto.contains("<INM_VALOR_CATASTRAL>99<"));
    // Only the second sheet has the imputed income.
    EXPECT_EQ(texto.count("<INM_IMPUTADO>7</INM_IMPUTADO>"), 1);
    EXPECT_EQ(texto.count("INM_IMPUTADO"), 2) << texto.toStdString();
    EXPECT_TRUE(texto.indexOf("</Inmuebles>") < texto.indexOf("</TomaDatosAmpliada>"));
    // An individual return keeps the order placeholder of the template.
    EXPECT_EQ(texto.count("<G2OORDEN>99</G2OORDEN>"), 2);
    ComprobarForma(texto);
    // The file read its own copy: the stored sheets are there for the next file.
    EXPECT_EQ(HojasGuardadas(), 3);
  }
}

TEST_F(Modelo100, AJointFamilyReturnDescribesBothSpouses) {
  Contribuyente("C1", "11111111H", "12");
  Domicilio("C1", "Calle", "Casado");
  Conyuge("C1", "22222222J");
  e.HayConyuge = true;
  e.ConyugeRegistrado = true;
  FilaColumnas("C1", "  ",
               {{"Cantidad", {{199, 1}, {135, 1}}}, {"Cantidad2", {{1104, 1}}}, {"Cantidad3", {{1104, 1}}}});
  Hoja("C1", "A ", 13, 1, {{2331, 1}, {2350, 10}});
  Hoja("C1", "B ", 13, 1, {{2331, 1}, {2350, 20}});
  ASSERT_EQ(Escribir100("C1", "  "), "11111111H0");
  const QString texto = Fichero("11111111H0");
  EXPECT_TRUE(texto.contains("TIPOTRIBUTACION=\"2\""));
  const qsizetype declarante = texto.indexOf(R"(<TomaDatosAmpliada codigoCA="12" titular="2" nif="11111111H">)");
  const qsizetype conyuge = texto.indexOf(R"(<TomaDatosAmpliada codigoCA="12" titular="3" nif="22222222J">)");
  ASSERT_GE(declarante, 0) << texto.toStdString();
  EXPECT_GT(conyuge, declarante);
  EXPECT_EQ(texto.count("</TomaDatosAmpliada>"), 2);
  // The order numbers follow the document; each spouse's property in his own block.
  const qsizetype uno = texto.indexOf("<G2OORDEN>1</G2OORDEN>"), dos = texto.indexOf("<G2OORDEN>2</G2OORDEN>");
  EXPECT_TRUE(declarante < uno && uno < conyuge && conyuge < dos) << texto.toStdString();
  EXPECT_FALSE(texto.contains("<G2OORDEN>99</G2OORDEN>"));
  EXPECT_LT(texto.indexOf("<INM_VALOR_CATASTRAL>10<"), conyuge);
  EXPECT_GT(texto.indexOf("<INM_VALOR_CATASTRAL>20<"), conyuge);
  // A joint return has no INDV mark; the results come once, after both persons.
  EXPECT_FALSE(texto.contains("INDV"));
  EXPECT_EQ(texto.count("<Resultados>"), 1);
  EXPECT_GT(texto.indexOf("<Resultados>"), conyuge);
  ComprobarForma(texto);
  EXPECT_EQ(Estado("C1"), "2-Listada");
}

TEST_F(Modelo100, AFileStoppedPartWayIsRemovedAndNotListed) {
  Contribuyente("C1", "N12345678", "12");
  FilaColumnas("C1", "A ", {{"Cantidad", {{199, 2}, {135, 1}}}});
  Entorno::Escribir(carpeta + "N123456780.xml", "anterior");
  codigos100.especiales["ZPRU"] = [](EvaluacionItem100&) {
    GeneracionAbortada = true;
    return PasoCodigo100::SinTocarLinea;
  };
  const auto stem = Escribir100("C1", "A ", [] { PlantillaImpresion.Item(0, 64).CodigoEspecial = "ZPRU"; });
  codigos100.especiales.erase("ZPRU");
  EXPECT_FALSE(stem);
  EXPECT_FALSE(QFile::exists(carpeta + "N123456780.xml"));
  EXPECT_EQ(Estado("C1"), "1");
}

// A report that repairs what failed before it answers.
struct InformeQueRepara : InformeErrores {
  int respuesta = te::Reintentar;
  std::function<void()> reparar;
  QStringList rutinas;
  int Tratar(const QString&, const QString& rutina, const Error&, const std::optional<QString>&) override {
    rutinas << rutina;
    if (reparar) reparar();
    return respuesta;
  }
};

TEST_F(Modelo100, AFailingStepAnsweredRetryIsRunAgainAndAnyOtherAnswerDropsTheFile) {
  Contribuyente("C1", "N12345678", "12");
  FilaColumnas("C1", "A ", {{"Cantidad", {{199, 2}, {135, 1}}}});
  // A contribution month that is no number fails the file's reading of the contributions.
  const auto romper = [this] {
    c.BDRenta.Execute("CREATE TABLE Cotizaciones (Codigo TEXT(9), EjerActDec01 TEXT(5))");
    c.BDRenta.Execute("INSERT INTO Cotizaciones VALUES ('C1', 'x')");
  };
  romper();
  InformeQueRepara informe;
  informe.reparar = [this] { c.BDRenta.Execute("DROP TABLE Cotizaciones"); };
  {
    InformeEnCurso en(&informe);
    EXPECT_EQ(Escribir100("C1", "A "), "N123456780");
  }
  EXPECT_EQ(informe.rutinas.size(), 1);
  EXPECT_TRUE(Fichero("N123456780").endsWith("</Declaracion>\r\n"));
  EXPECT_EQ(Estado("C1"), "2-Listada");

  // Through the run: the code is listed as failed and no file stays.
  QFile::remove(carpeta + "N123456780.xml");
  c.BDGeneral.Execute("UPDATE Contribuyentes SET EstadoDeclaracionIRPF = '1'");
  romper();
  informe.respuesta = te::Otro;
  informe.reparar = nullptr;
  Guion guion;
  guion.Mensaje("¿Desea generar el fichero de renta individual del declarante?.", rb::Si);
  ResultadoGeneracion r;
  {
    InformeEnCurso en(&informe);
    r = Generar100("C1");
  }
  EXPECT_EQ(r.fallidos, QStringList{"C1"});
  EXPECT_TRUE(r.ficheros.empty());
  EXPECT_FALSE(QFile::exists(carpeta + "N123456780.xml"));
  EXPECT_EQ(Estado("C1"), "1");
}

TEST_F(Modelo100, ACompleteFileFromTheTaxpayerFormShowsItAsListedThere) {
  Contribuyente("C1", "N12345678", "12");
  FilaColumnas("C1", "A ", {{"Cantidad", {{199, 2}, {135, 1}}}});
  QWidget formulario;
  auto* estado = new QLineEdit(&formulario);
  estado->setObjectName("Cmp_28");
  PuertoMnt puerto;
  EntradaAbierta abierta(puerto, formulario);
  desde = &abierta;
  // A file stopped part-way leaves the form as it was.
  codigos100.especiales["ZPRU"] = [](EvaluacionItem100&) {
    GeneracionAbortada = true;
    return PasoCodigo100::SinTocarLinea;
  };
  EXPECT_FALSE(Escribir100("C1", "A ", [] { PlantillaImpresion.Item(0, 64).CodigoEspecial = "ZPRU"; }));
  codigos100.especiales.erase("ZPRU");
  EXPECT_EQ(estado->text(), "");
  EXPECT_TRUE(Escribir100("C1", "A "));
  EXPECT_EQ(estado->text(), "2-Listada");
  EXPECT_EQ(Estado("C1"), "2-Listada");
}

TEST_F(Modelo100, ASpecialCodeHookFillsItsItemAndItsTextIsEscaped) {
  // Without a hook the item keeps its placeholder, and the element goes at the end.
  Contribuyente("C1", "N12345678", "12");
  FilaColumnas("C1", "A ", {{"Cantidad", {{199, 2}, {135, 1}, {90, 5}}}});
  ASSERT_TRUE(Escribir100("C1", "A "));
  EXPECT_FALSE(Fichero("N123456780").contains("TIPODECLARACION"));
  // A code that hands a raw text (a property's address, say): the width cut comes first, so
  // the entity of an "&" in the last position is whole.
  codigos100.especiales["E018"] = [](EvaluacionItem100& e) {
    e.valor = e.casillas[90] > Currency() ? "I" : "N";
    return PasoCodigo100::Salida;
  };
  codigos100.especiales["ZDOM"] = [](EvaluacionItem100& e) {
    e.valor = "Plaza \"Mayor\" <2> " + QString(21, u'x') + "&&";
    return PasoCodigo100::Salida;
  };
  ASSERT_TRUE(Escribir100("C1", "A ", [] { PlantillaImpresion.Item(3, 1).CodigoEspecial = "ZDOM"; }));
  codigos100.especiales.erase("E018");
  codigos100.especiales.erase("ZDOM");
  const QString texto = Fichero("N123456780");
  EXPECT_TRUE(texto.contains("<TIPODECLARACION>I</TIPODECLARACION>"));
  EXPECT_TRUE(texto.contains("<DOMICILIO_D>PLAZA &quot;MAYOR&quot; &lt;2&gt; " + QString(21, u'X') + "&amp;</DOMICILIO_D>"))
      << texto.toStdString();
  ComprobarForma(texto);

  // One byte per character: the agency's alphabet, with nothing left to guess.
  codigos100.especiales["ZDOM"] = [](EvaluacionItem100& e) {
    e.valor = QString::fromUtf8("Ramón € Łukasz");
    return PasoCodigo100::Salida;
  };
  ASSERT_TRUE(Escribir100("C1", "A ", [] { PlantillaImpresion.Item(3, 1).CodigoEspecial = "ZDOM"; }));
  codigos100.especiales.erase("ZDOM");
  const QByteArray bytes = Entorno::Leer(carpeta + "N123456780.xml");
  const QByteArray domicilio = bytes.mid(bytes.indexOf("<DOMICILIO_D>"), 40);
  EXPECT_TRUE(domicilio.startsWith("<DOMICILIO_D>RAMON ")) << domicilio.toStdString();
  EXPECT_FALSE(domicilio.contains('?'));
  for (char ch : domicilio) EXPECT_GT(ch, 0) << domicilio.toStdString();
}

TEST_F(Modelo100, TheSpousesFileOfACompensationDescribesBothSpouses) {
  Contribuyente("C1", "11111111H", "12");
  Domicilio("C1", "Calle", "Casado");
  Conyuge("C1", "22222222J");
  e.HayConyuge = true;
  e.ConyugeRegistrado = true;
  FilaColumnas("C1", "B ", {{"Cantidad", {{199, 2}, {135, 1}, {1101, 50}, {1104, 1}}}, {"Cantidad2", {{1104, 1}}}});
  Hoja("C1", "B ", 13, 1, {{2331, 1}, {2350, 20}});
  Hoja("C1", "A ", 13, 1, {{2331, 1}, {2350, 10}});
  for (const char* marca : {"", "X"}) {
    e.MarcaDeduccionX = marca;
    ASSERT_EQ(Escribir100("C1", "B "), "22222222J0");
    const QString texto = Fichero("22222222J0");
    const qsizetype propio = texto.indexOf(R"(<TomaDatosAmpliada codigoCA="12" titular="2" nif="22222222J">)");
    const qsizetype otro = texto.indexOf(R"(<TomaDatosAmpliada codigoCA="12" titular="3" nif="11111111H">)");
    ASSERT_GE(propio, 0) << texto.toStdString();
    EXPECT_GT(otro, propio);
    EXPECT_EQ(texto.contains("<ZCOMPE>1</ZCOMPE>"), !*marca);
    EXPECT_LT(texto.indexOf("<INM_VALOR_CATASTRAL>20<"), otro);
    EXPECT_GT(texto.indexOf("<INM_VALOR_CATASTRAL>10<"), otro);
    EXPECT_LT(texto.indexOf("<G2OORDEN>1</G2OORDEN>"), otro);
    EXPECT_GT(texto.indexOf("<G2OORDEN>2</G2OORDEN>"), otro);
    EXPECT_FALSE(texto.contains("<INDV>"));
    ComprobarForma(texto);
  }
  // The spouse's file leaves the taxpayer's declaration state alone.
  EXPECT_EQ(Estado("C1"), "1");
}

TEST_F(Modelo100, AMembersOwnReturn) {
  Contribuyente("C1", "11111111H", "12");
  Conyuge("C1", "22222222J");
  c.BDRenta.Execute("INSERT INTO MiembrosUF (Codigo, Contador, Parentesco, Nif, Apellido1, Apellido2, Nombre, Calcular) "
                    "VALUES ('C1', 4, 'Hijo', '33333333P', 'G', 'H', 'I', 'Sí')");
  e.HayConyuge = true;
  FilaColumnas("C1", "H1", {{"Cantidad", {{199, 2}, {135, 1}, {1000, 4}, {1110, 1}, {2144, 1}, {185, 9}}}});
  ASSERT_EQ(Escribir100("C1", "H1"), "33333333P0");
  const QString texto = Fichero("33333333P0");
  EXPECT_TRUE(texto.contains(R"(<TomaDatosAmpliada codigoCA="12" titular="2" nif="33333333P">)"));
  EXPECT_TRUE(texto.contains("<NIF_D>33333333P</NIF_D>"));
  EXPECT_TRUE(texto.contains("<DP_APENOM_D>G H I</DP_APENOM_D>"));
  EXPECT_FALSE(texto.contains("Conyuge"));  // page 2 is not walked for a member
  ComprobarForma(texto);
  EXPECT_EQ(Estado("C1"), "1");
  // A member the register does not hold has no file.
  c.BDTemporal.Execute("DELETE FROM Resultados");
  FilaColumnas("C1", "H1", {{"Cantidad", {{199, 2}, {135, 1}, {1000, 5}}}});
  EXPECT_FALSE(Escribir100("C1", "H1"));
}

TEST_F(Modelo100, AKeyAnItemDropsInOneFileOfARunFailsThatFileOnly) {
  // The sex items keep their placeholders (their element goes as an empty value's would); for
  // C2 they also drop their keys, so that its placeholders name no item: a template fault.
  codigos100.especiales["E029"] = [](EvaluacionItem100& e) {
    if (Recortar(e.c.TablasCalculo[18].Field("ClaveRenta").Texto()) == QLatin1String("C2")) e.item.ClaveXml.clear();
    return PasoCodigo100::SinTocarLinea;
  };
  const std::map<QString, QString> nifs = {{"C1", "11111111H"}, {"C2", "22222222J"}, {"C3", "33333333P"}};
  for (const auto& [codigo, nif] : nifs) {
    Contribuyente(codigo, nif, "12");
    FilaColumnas(codigo, "A ", {{"Cantidad", {{199, 2}, {135, 1}}}});
  }
  InformeQueRepara informe;
  informe.respuesta = te::Otro;
  InformeEnCurso en(&informe);
  Guion guion;
  // Each order: the failing file first, between others and last.
  for (const QString& codigos : {"C2|C1|C3", "C1|C2|C3", "C3|C1|C2"}) {
    for (const auto& [codigo, nif] : nifs) QFile::remove(carpeta + nif + "0.xml");
    const ResultadoGeneracion r = Generar100(codigos);
    EXPECT_EQ(r.fallidos, QStringList{"C2"}) << qPrintable(codigos);
    EXPECT_EQ(r.ficheros.size(), 2u) << qPrintable(codigos);
    EXPECT_FALSE(QFile::exists(carpeta + "22222222J0.xml"));
    for (const QString& nif : {"11111111H", "33333333P"}) {
      const QString texto = Fichero(nif + "0");
      EXPECT_TRUE(texto.contains("<NIF_D>" + nif + "</NIF_D>")) << qPrintable(codigos);
      EXPECT_FALSE(texto.contains("SEXO")) << texto.toStdString();
    }
  }
  EXPECT_EQ(informe.rutinas.size(), 3);
}

TEST_F(Modelo100, OneFileThroughTheRun) {
  // The program's services carry the writer, and the writer the file's codes: nothing is
  // installed first.
  DeclaracionesDelPrograma declaraciones;
  ASSERT_TRUE(declaraciones.Generacion().GenerarXMLRenta);
  s.GenerarXMLRenta = declaraciones.Generacion().GenerarXMLRenta;
  Contribuyente("C1", "N12345678", "12");
  FilaColumnas("C1", "A ", {{"Cantidad", {{199, 2}, {135, 1}}}});
  Guion guion;
  guion.Mensaje("¿Desea generar el fichero de renta individual del declarante?.", rb::Si);
  const ResultadoGeneracion r = Generar100("C1");
  EXPECT_EQ(r.resultado, "|C1_@_|N123456780");
  EXPECT_TRUE(r.fallidos.isEmpty());
  const QString texto = Fichero("N123456780");
  EXPECT_TRUE(texto.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\""));
  // The return's kind is a special code's value (E018): a writer without its codes leaves it out.
  EXPECT_TRUE(texto.contains("<TIPODECLARACION>N</TIPODECLARACION>")) << texto.toStdString();
  ComprobarForma(texto);
}

}  // namespace
}  // namespace vex::prueba
