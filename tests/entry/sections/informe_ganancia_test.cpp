// The capital-gains form's calculation report: the filling of a template, the file it leaves in
// the temporary folder, the viewer it is opened with, and the "Informe" label end to end.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <map>
#include <set>

#include "entry/engine/campos.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/registro_mnt.h"
#include "entry/sections/increpat.h"
#include "entry/sections/informe_ganancia.h"
#include "platform/ui/mensajes.h"
#include "shell/configuracion.h"
#include "shell/crear_datos.h"
#include "tests/entry/sections/seccion_prueba.h"
#include "tests/support/lanzador_grabado.h"

namespace vex {
namespace {

using Valores = std::array<QString, TextosGanancia::kValores>;

const QString kSinInforme = "Para esta ganancia/pérdida patrimonial no se presenta informe del cálculo.";

// Builds the values from index and text pairs; the indices not named stay as empty texts.
Valores Con(std::initializer_list<std::pair<int, QString>> v) {
  Valores r;
  for (const auto& p : v) r[std::size_t(p.first)] = p.second;
  return r;
}

// Backslashes and braces take a backslash. A character of code page 1252 outside ASCII becomes its
// byte in hexadecimal, so the euro sign gives 80. One outside the page is written as its Unicode
// number with "?" as the fallback: the omega is 937.
TEST(EscaparRtf, SpecialCharactersAndTheCodePage) {
  const struct {
    QString texto, rtf;
  } casos[] = {
      {"Acme {S.A.} \\ Co", "Acme \\{S.A.\\} \\\\ Co"},
      {"Cañón de Añón", "Ca\\'f1\\'f3n de A\\'f1\\'f3n"},
      {"Ángel 100 €", "\\'c1ngel 100 \\'80"},
      {"Ω", "\\u937?"},
      {"Piso 3º B, 20.000,00 (50 %)", "Piso 3\\'ba B, 20.000,00 (50 %)"},
      {"", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(EscaparRtf(c.texto), c.rtf) << c.texto.toStdString();
}

// The placeholders are replaced one number after another, over the text as it stands. Value 1
// holding "[C25]" is therefore filled in when 25 comes, while value 25 holding "[C1]" stays as
// written because 1 has already gone by. Only the exact number between the brackets counts, with
// either case of the letter.
TEST(RellenarPlantilla, PlaceholdersInAscendingOrder) {
  const struct {
    const char* caso;
    QString plantilla;
    Valores valores;
    QString texto;
  } casos[] = {
      {"small c", "a[c5]b[C5]", Con({{5, "x"}}), "axbx"},
      {"one is not ten", "[C1]|[C10]|[C1]", Con({{1, "uno"}, {10, "diez"}}), "uno|diez|uno"},
      {"empty value", "{\\b [C9]}", Valores{}, "{\\b }"},
      {"escaped", "{[C1]}", Con({{1, "Acme {S.A.} \\ Co"}}), "{Acme \\{S.A.\\} \\\\ Co}"},
      {"a higher placeholder inside a value", "[C1]", Con({{1, "ver [C25]"}, {25, "25,00"}}), "ver 25,00"},
      {"a lower one is not", "[C25]", Con({{25, "[C1]"}, {1, "uno"}}), "[C1]"},
      {"value 32 has no placeholder", "[C31][C32]", Con({{31, "a"}, {32, "b"}}), "a[C32]"},
      {"not a placeholder", "[C 1][C01][C1", Con({{1, "x"}}), "[C 1][C01][C1"},
  };
  for (const auto& c : casos) EXPECT_EQ(RellenarPlantilla(c.plantilla, c.valores), c.texto) << c.caso;
}

// The templates as the build lays them out: one RTF group, and the placeholders of the values
// each shows (the texts of its template, and no number beyond 31).
TEST(PlantillasInformeGanancia, EachTemplateIsOneDocumentWithItsPlaceholders) {
  // The sets are compared as equal, so adding or dropping a placeholder in a template needs the
  // same change here.
  const std::map<QString, std::set<int>> plantillas = {
      {"InfCalGP1.rtf", {0, 1, 2, 3, 4, 5, 6, 9, 10, 25, 26, 31}},
      {"InfCalGP2.rtf", {0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 31}},
      {"InfCalGP3.rtf", {0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 15, 16, 24, 25, 26, 27, 28, 29, 31}},
      {"InfCalGP4.rtf", {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 24, 26, 27, 28, 29}},
  };
  for (const auto& p : plantillas) {
    SCOPED_TRACE(p.first.toStdString());
    // Latin-1 gives one character per byte, so nothing is lost or merged and the last loop can
    // test for bytes beyond ASCII.
    const QString texto = QString::fromLatin1(prueba::Carpetas::Leer(VEX_BUILD_DIR "/2023/" + p.first));
    // The header names code page 1252, the one the escaped bytes of the values are written in.
    ASSERT_TRUE(texto.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    // The depth of open braces, and how many times it falls back to zero. One closing group means
    // one document; a second one after it would count 2.
    int nivel = 0, cierres = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
      if (texto[i] == '\\') ++i;  // an escaped character or a control word's first letter
      else if (texto[i] == '{') ++nivel;
      else if (texto[i] == '}' && --nivel == 0) ++cierres;
      // A depth below zero is a closing brace with no opening one, and stopping here gives its
      // position.
      ASSERT_GE(nivel, 0) << i;
    }
    EXPECT_EQ(nivel, 0);
    EXPECT_EQ(cierres, 1);
    // Only white space may follow the last brace: trimming removes that and nothing else, so both
    // sizes match.
    EXPECT_EQ(texto.trimmed().size(), texto.lastIndexOf('}') + 1) << "nothing after the document";
    std::set<int> hay;
    const QRegularExpression marcador(R"(\[C(\d+)\])", QRegularExpression::CaseInsensitiveOption);
    for (auto m = marcador.globalMatch(texto); m.hasNext();) hay.insert(m.next().captured(1).toInt());
    EXPECT_EQ(hay, p.second);
    for (QChar c : texto) ASSERT_LT(c.unicode(), 128) << "characters beyond ASCII are escaped";
  }
}

// Adds to the form's fixture a recorder of launches, so a test can see which viewer would have
// been opened and with what, and can make the launch fail.
class InformeGananciaPrueba : public prueba::BaseSeccion {
 protected:
  // The edition's template of that name, as the build laid it out.
  static void ConPlantilla(const QString& nombre) {
    // QFile::copy does not overwrite, so a template already in the folder makes this fail. The
    // assertion ends this helper only, not the test that called it.
    ASSERT_TRUE(QFile::copy(VEX_BUILD_DIR "/2023/" + nombre, CarpetaEdicion() + nombre)) << nombre.toStdString();
  }
  static void Escribir(const QString& ruta, const QByteArray& texto) { prueba::Carpetas::Escribir(ruta, texto); }
  // The reports of the temporary folder, and any sibling one was written through.
  static QStringList Temporales() {
    // Hidden files are listed too, so that a working file left behind under a name starting with
    // InfCal would show.
    return QDir(DirectorioTemporal()).entryList({"InfCal*"}, QDir::Files | QDir::Hidden);
  }
  // The form on a new row, made as the form makes one when the taxpayer has none.
  IncrePat& FormularioNuevo() {
    // Emptying the table is what brings up the question about creating a record; answering "Sí" to
    // it makes the form build its own row.
    BDRenta.Execute("DELETE FROM [Ganancias Patrimoniales]");
    prueba::Guion g;
    g.Mensaje("No existen registros. ¿Crear un registro ahora?", rb::Si);
    auto& f = static_cast<IncrePat&>(AbrirSeccion(8));
    EXPECT_FALSE(g.Pendiente());
    return f;
  }

  prueba::LanzadorGrabado lanzador;
};

// The same report is made twice with different values. The file must hold only the second text,
// which shows that it is replaced and not added to, and the viewer is launched each time with that
// same path.
TEST_F(InformeGananciaPrueba, EachReportReplacesTheFileAndOpensIt) {
  const QString plantilla = CarpetaEdicion() + "InfCalGP3.rtf";
  Escribir(plantilla, "{\\rtf1 [C1]: [C26]}");
  const QString salida = DirectorioTemporal() + "InfCalGP3.rtf";
  InformeCalculo("InfCalGP3", Con({{1, "Primera"}, {26, "1,00"}}));
  InformeCalculo("InfCalGP3", Con({{1, "Segunda"}, {26, "2,00"}}));
  EXPECT_EQ(prueba::Carpetas::Leer(salida), "{\\rtf1 Segunda: 2,00}");
  EXPECT_EQ(Temporales(), QStringList{"InfCalGP3.rtf"}) << "no sibling left behind";
  ASSERT_EQ(lanzador.Llamadas().size(), 2u);
  for (const auto& l : lanzador.Llamadas()) {
    EXPECT_EQ(l.tipo, "MostrarTexto");
    EXPECT_EQ(l.programa, "WRITE");
    EXPECT_EQ(l.argumentos, QStringList{salida});
  }
}

// The presence of 1.rtf in the edition's folder is what counts, as here it is empty. With it the
// report is opened as a local file URL instead of being passed to WRITE.
TEST_F(InformeGananciaPrueba, TheMarkerFileOpensTheReportThroughTheDesktop) {
  Escribir(CarpetaEdicion() + "InfCalGP2.rtf", "{\\rtf1 [C0]}");
  Escribir(CarpetaEdicion() + "1.rtf", "");
  InformeCalculo("InfCalGP2", Con({{0, "2022"}}));
  ASSERT_EQ(lanzador.Llamadas().size(), 1u);
  EXPECT_EQ(lanzador.Llamadas()[0].tipo, "Abrir");
  EXPECT_EQ(lanzador.Llamadas()[0].url, QUrl::fromLocalFile(DirectorioTemporal() + "InfCalGP2.rtf"));
}

// A machine with nothing to show the report on: the adviser is told where the file is, by either
// road to the viewer.
TEST_F(InformeGananciaPrueba, WithoutAViewerTheReportsFileIsNamed) {
  Escribir(CarpetaEdicion() + "InfCalGP2.rtf", "{\\rtf1 [C0]}");
  const QString salida = DirectorioTemporal() + "InfCalGP2.rtf";
  // The recorder now answers as if both launches had failed: no process for the program, and a
  // refusal from the desktop.
  lanzador.pid = 0;
  lanzador.abre = false;
  const QString aviso = "No se ha encontrado ningún programa para ver el informe. El informe está en el fichero " +
                        QDir::toNativeSeparators(salida);
  // The order matters: the marker file written in the second pass stays in the folder, so the pass
  // without it has to come first.
  for (const bool marcador : {false, true}) {
    SCOPED_TRACE(marcador);
    if (marcador) Escribir(CarpetaEdicion() + "1.rtf", "");
    prueba::Guion g;
    g.Mensaje(aviso);
    InformeCalculo("InfCalGP2", Con({{0, "2022"}}));
    EXPECT_FALSE(g.Pendiente());
    ASSERT_EQ(g.Vistas().size(), 1u);
    EXPECT_EQ(g.Vistas()[0].titulo, "Información");
    EXPECT_EQ(g.Vistas()[0].estilo, mb::Informacion);
    // The report is written before the viewer is tried, so a failed launch does not lose it.
    EXPECT_EQ(prueba::Carpetas::Leer(salida), "{\\rtf1 2022}") << "the report is there all the same";
  }
}

// The template is asked for as InfCalGP1 but stands in the folder in another case, which matters
// on a file system that tells cases apart.
TEST_F(InformeGananciaPrueba, TheTemplateIsFoundWithoutRegardToCase) {
  Escribir(CarpetaEdicion() + "infcalgp1.RTF", "{\\rtf1 [C9]}");
  InformeCalculo("InfCalGP1", Con({{9, "Ganancia"}}));
  EXPECT_EQ(prueba::Carpetas::Leer(DirectorioTemporal() + "infcalgp1.RTF"), "{\\rtf1 Ganancia}")
      << "the output takes the name the folder gives";
}

// Nothing is launched or written once the template is found missing; the message with its full
// path is all that happens.
TEST_F(InformeGananciaPrueba, AMissingTemplateIsToldAndWritesNothing) {
  prueba::Guion g;
  g.Mensaje("No existe el fichero " + CarpetaEdicion() + "InfCalGP4.rtf");
  InformeCalculo("InfCalGP4", Con({{0, "2022"}}));
  EXPECT_FALSE(g.Pendiente());
  ASSERT_EQ(g.Vistas().size(), 1u);
  EXPECT_EQ(g.Vistas()[0].titulo, "Información");
  EXPECT_EQ(g.Vistas()[0].estilo, mb::Informacion);
  EXPECT_TRUE(Temporales().isEmpty());
  EXPECT_TRUE(lanzador.Llamadas().empty());
}

// Goes from the typed fields to the finished file. The row has to pass the form's checks, so the
// property carries its situation, its reference and both dates. The gain is 120.000 - 100.000 =
// 20.000, and half of it, 10.000, is what remains.
TEST_F(InformeGananciaPrueba, TheReportOfARowTypedIntoTheForm) {
  ConPlantilla("InfCalGP1.rtf");
  IncrePat& f = FormularioNuevo();
  const std::pair<int, const char*> textos[] = {
      {0, "Acme {S.A.} \\ Co Cañón"},
      {1, "Bienes inmuebles"},
      {31, "Inmueble con ref.catastral en País Vasco"},
      {30, "123"},
      {8, "15-06-2012"},
      {9, "15-06-2022"},
      {13, "100.000,00"},
      {14, "120.000,00"},
  };
  for (const auto& t : textos) FijarTexto(C(t.first), QString::fromUtf8(t.second));
  Pulsar("ImCalculo");

  // Read from the table and not from the form, to show that the click on the label saved the row
  // before making the report.
  jet::Recordset rs = BDRenta.OpenRecordset("SELECT * FROM [Ganancias Patrimoniales] WHERE Codigo = ?",
                                            jet::dbOpenSnapshot, 0, {QString(kCodigo)});
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(rs.Field("ValorTransmision").AsCurrency(), Currency(120000)) << "the row is stored";
  EXPECT_FALSE(RegistroModificado(f));

  const QString salida = DirectorioTemporal() + "InfCalGP1.rtf";
  const QString texto = QString::fromLatin1(prueba::Carpetas::Leer(salida));
  EXPECT_TRUE(texto.startsWith("{\\rtf1"));
  // The amounts are padded on the left to a fixed width, so the spaces are part of what is
  // compared.
  EXPECT_TRUE(texto.contains("Ganancia patrimonial de     20.000,00"));
  // The paragraph mark is included in the search so that only amounts closing a line are counted.
  EXPECT_EQ(texto.count("    10.000,00\\par"), 3) << "the halved gain of a dwelling bought in 2012: values 25, 26, 31";
  EXPECT_TRUE(texto.contains("Acme \\{S.A.\\} \\\\ Co Ca\\'f1\\'f3n"));
  EXPECT_TRUE(texto.contains(QString("Contribuyente: ") + static_cast<QLabel&>(Control("LbCod")).text()));
  EXPECT_FALSE(texto.contains("[C")) << "every placeholder filled";
  ASSERT_EQ(lanzador.Llamadas().size(), 1u);
  EXPECT_EQ(lanzador.Llamadas()[0].argumentos, QStringList{salida});
}

// Two kinds of row have no report: one whose class is the special merger regime, and one with only
// an amount in field 22.
TEST_F(InformeGananciaPrueba, RowsWithoutAReportSayIt) {
  // The template is put in place so that the missing file can only be due to the row, not to a
  // template that was not found.
  ConPlantilla("InfCalGP1.rtf");
  const std::vector<std::pair<int, const char*>> filas[] = {
      {{1, "Régimen especial de fusiones"}, {8, "01-01-2010"}, {9, "01-01-2022"}, {14, "500"}},
      {{22, "300"}},
  };
  for (const auto& textos : filas) {
    FormularioNuevo();
    FijarTexto(C(0), "ELEMENTO");
    for (const auto& t : textos) FijarTexto(C(t.first), QString::fromUtf8(t.second));
    // Made after FormularioNuevo, whose own script has already taken the question about creating
    // the record. This one sees just the messages of the click.
    prueba::Guion g;
    g.Mensaje(kSinInforme);
    Pulsar("ImCalculo");
    EXPECT_FALSE(g.Pendiente());
    ASSERT_EQ(g.Vistas().size(), 1u);
    EXPECT_EQ(g.Vistas()[0].titulo, "Información");
    seccion.reset();
  }
  EXPECT_TRUE(Temporales().isEmpty());
  EXPECT_TRUE(lanzador.Llamadas().empty());
}

// Saving comes before the report, so a row its checks refuse goes no further: no file, no launch
// and no second message saying there is no report.
TEST_F(InformeGananciaPrueba, ARowThatCannotBeSavedGetsNoReport) {
  ConPlantilla("InfCalGP1.rtf");
  FormularioNuevo();
  FijarTexto(C(0), "PISO");
  FijarTexto(C(1), "Bienes inmuebles");
  prueba::Guion g;
  // Matched by a part of the text because this row also lacks its dates, which adds another line
  // to the message.
  g.MensajeQueContiene("=> En bienes inmuebles debe informar la situación de la referencia catastral.");
  Pulsar("ImCalculo");
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(g.Vistas().size(), 1u) << "the save's own message only";
  EXPECT_TRUE(Temporales().isEmpty());
  EXPECT_TRUE(lanzador.Llamadas().empty());
}

}  // namespace
}  // namespace vex
