// Model 102 filled as a PDF form: the value list, the XFDF from a guide template and the filler's
// command line, over a form in memory and files of the test's own.
#include <QFileInfo>

#include "results/formularios_pdf.h"
#include "shell/configuracion.h"
#include "shell/globales.h"
#include "tests/results/formularios_base.h"
#include "tests/support/programa_simulado.h"

namespace vex::prueba {
namespace {

class PdfFormularios : public BaseFormularios {
 protected:
  void SetUp() override {
    BaseFormularios::SetUp();
    std::vector<Def> defs;
    for (int i = 1; i <= 11; ++i) defs.push_back({1, i, i == 5 || i == 6 ? "N" : "A"});
    Definir(defs);
    imp.ventana = "ImpresosPan";
    blanco = entorno.Edicion() + "Mod102.pdf";
    xfdf = DirectorioTemporal() + "Mod102.xfdf";
    copia = DirectorioTemporal() + "Mod102.pdf";
  }
  QString& Texto(int campo) { return F(QStringLiteral("01%1").arg(campo, 3, 10, QChar('0'))).ValorAlfa; }
  // The guide template: one line per position 1 to 16, as the office's templates hold them.
  void Guia() {
    QByteArray t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xfdf><fields>\n";
    for (int i = 1; i <= 16; ++i) t += "<field name=\"f" + QByteArray::number(i) + "\"><value>#" + QByteArray::number(i) + "#</value></field>\n";
    t += "</fields></xfdf>\n";
    Carpetas::Escribir(entorno.Edicion() + "Guia102.xfdf", t);
  }
  QByteArray Valor(const QByteArray& texto, int i) {
    const QByteArray a = "<field name=\"f" + QByteArray::number(i) + "\"><value>";
    const qsizetype p = texto.indexOf(a);
    if (p < 0) return "?";
    const qsizetype q = texto.indexOf("</value>", p);
    return texto.mid(p + a.size(), q - p - a.size());
  }
  QString blanco, xfdf, copia;
};

TEST_F(PdfFormularios, LasMarcasSeSustituyenUnaVezYSoloDeCeroACuarentaYNueve) {
  QStringList v;
  for (int i = 0; i < kValoresPdf; ++i) v << QStringLiteral("v%1").arg(i);
  v[1] = "#15#";  // a value is never read as a placeholder
  v[2] = "A&B <C>";
  const QString t = RellenarPlantilla("#0#|#1#|#5#|#15#|#49#|#50#|#05#|#2#|##|#1", v);
  EXPECT_EQ(t, "v0|#15#|v5|v15|v49|#50#|#05#|A&amp;B &lt;C&gt;|##|#1");
}

TEST_F(PdfFormularios, LaListaDeValoresDelModelo102) {
  Texto(1) = "11111111H";
  Texto(2) = QStringLiteral("MUÑOZ à");
  F("01005").ValorNume = 456.78;
  F("01006").ValorNume = 1000;
  Texto(8) = " ";
  Texto(9) = "X";
  struct Caso {
    QString cuenta;
    QStringList posiciones;  // 11 to 16
    QString guardada;
  } casos[] = {
      {"ES12 3456 7890 1234 5678 9012", {"ES12", "3456", "7890", "1234", "5678", "9012"}, "ES1234567890123456789012"},
      {"ES12 3456", {"ES12 3456", "", "", "", "", ""}, "ES123456"},
      {"   ", {"", "", "", "", "", ""}, "   "},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.cuenta.toStdString());
    Texto(11) = c.cuenta;
    const QStringList v = ValoresPdf102(imp);
    ASSERT_EQ(v.size(), kValoresPdf);
    EXPECT_EQ(v.mid(11, 6), c.posiciones);
    EXPECT_EQ(Texto(11), c.guardada);
    EXPECT_EQ(v[1], "11111111H");
    EXPECT_EQ(v[2], QStringLiteral("MUÑOZ à"));
    EXPECT_EQ(v[5], "456,78");
    EXPECT_EQ(v[6], "1000");
    EXPECT_EQ(v[8], "Off");
    EXPECT_EQ(v[9], QStringLiteral("Sí"));
    EXPECT_EQ(v[0], "");
    EXPECT_EQ(v[17], "");
  }
}

TEST_F(PdfFormularios, ElXfdfEnUtf8LaCopiaDelPdfYElRellenador) {
  Guia();
  Carpetas::Escribir(blanco, "%PDF-1.4 blank form");
  const QString rellenador = ProgramaSimulado(RutaAplicacion + "VexPdf");
  Texto(2) = QStringLiteral("MUÑOZ à & Cía");
  Texto(11) = "ES12 3456 7890 1234 5678 9012";
  PDF102(imp);
  EXPECT_EQ(RecibidoPorPrograma(rellenador), (xfdf + ",700,4,18,0,1,4\n").toUtf8());
  const QByteArray t = Carpetas::Leer(xfdf);
  EXPECT_EQ(Valor(t, 2), "MU\xC3\x91OZ \xC3\xA0 &amp; C\xC3\xAD" "a");
  EXPECT_EQ(Valor(t, 8), "Off");
  EXPECT_EQ(Valor(t, 13), "7890");
  EXPECT_TRUE(t.startsWith("<?xml"));
  EXPECT_TRUE(t.endsWith("</fields></xfdf>\r\n"));
  EXPECT_EQ(t.count("\r\n"), 19);
  EXPECT_EQ(t.count('\n'), 19);
  EXPECT_EQ(Carpetas::Leer(copia), "%PDF-1.4 blank form");

  // Again: the XFDF is written anew; the copy of the same size stays as it is.
  Carpetas::Escribir(copia, "%PDF-1.4 other form");
  QFile::remove(rellenador + ".args");
  Texto(9) = "S";
  PDF102(imp);
  EXPECT_FALSE(RecibidoPorPrograma(rellenador).isEmpty());
  EXPECT_EQ(Valor(Carpetas::Leer(xfdf), 9), "S\xC3\xAD");
  EXPECT_EQ(Carpetas::Leer(copia), "%PDF-1.4 other form");
  // A copy of another size is replaced.
  Carpetas::Escribir(copia, "short");
  PDF102(imp);
  EXPECT_EQ(Carpetas::Leer(copia), "%PDF-1.4 blank form");
  EXPECT_TRUE(guion.Vistas().empty());
}

TEST_F(PdfFormularios, SinPdfEnBlancoOSinGuiaNoSeEscribeNadaNiSeLlamaAlRellenador) {
  const QString rellenador = ProgramaSimulado(RutaAplicacion + "VexPdf");
  Guia();
  guion.Mensaje("No existe el fichero\n\n" + blanco);
  PDF102(imp);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(guion.Vistas().back().titulo, "Información");
  EXPECT_FALSE(QFileInfo::exists(xfdf));
  EXPECT_FALSE(QFileInfo::exists(copia));

  Carpetas::Escribir(blanco, "%PDF");
  QFile::remove(entorno.Edicion() + "Guia102.xfdf");
  RegistroErrores registro;
  {
    InformeEnCurso enCurso(&registro);
    PDF102(imp);
  }
  ASSERT_EQ(registro.Entradas().size(), 1u);
  EXPECT_EQ(registro.Entradas()[0].modulo, "ImpresosPan");
  EXPECT_EQ(registro.Entradas()[0].rutina, "RellenarPdf()");
  EXPECT_FALSE(QFileInfo::exists(xfdf));
  EsperarSegundos(0.2);
  EXPECT_FALSE(QFileInfo::exists(rellenador + ".args"));
}

TEST(NumerosRellenador, PorModelo) {
  const std::pair<const char*, const char*> casos[] = {{"102", "700,4,18,0,1,4"},     {"104", "700,7,18,0,5,10"},
                                                       {"184", "650,7,18,0,5,10"},    {"105", "700,2,18,-1,2,4"},
                                                       {"105A", "700,2,18,-1,2,4"},   {"108", "700,4,18,-1,1,4"}};
  for (const auto& [modelo, numeros] : casos) EXPECT_EQ(NumerosRellenador(modelo), numeros) << modelo;
}

}  // namespace
}  // namespace vex::prueba
