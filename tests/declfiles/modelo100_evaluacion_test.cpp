#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "declfiles/codigos100.h"
#include "declfiles/evaluacion100.h"
#include "declfiles/plantillas.h"
#include "shell/ficheros_aeat.h"
#include "shell/xml_texto.h"

namespace vex {
namespace {

const QString kNL = "\r\n";

class Evaluacion100 : public ::testing::Test {
 protected:
  Evaluacion100() {
    PlantillaImpresion.Limpiar(190);
    b.casillas.assign(3301, Currency());
    b.casillasOtro.assign(3301, Currency());
    f.plantilla = "<S>\r\n\t\t<Declarante>\r\n\t\t\t<NIF_D>#NIFD#</NIF_D>\r\n\t\t</Declarante>\r\n"
                  "\t\t<Conyuge NORESIDENTE=\"#1110#\">\r\n\t\t\t<NIF_C>#NIFC#</NIF_C>\r\n\t\t</Conyuge>\r\n"
                  "\t\t\t<Hijo>\r\n\t\t\t\t<H_NIF>#0141#</H_NIF>\r\n\t\t\t</Hijo>\r\n</S>";
  }

  // An item on line 1 of the page; the line holds the text given.
  PlantillaItem& Item(int pagina, const QString& tipo, int casilla, const QString& linea, int numero = 0) {
    PlantillaItem& it = PlantillaImpresion.Item(numero, pagina);
    it.Linea = 1;
    it.TipoValor = tipo;
    it.Casilla = std::int16_t(casilla);
    it.Longitud = 13;
    f.lineas.Linea(pagina, 1, 1) = linea;
    return it;
  }
  QString Evaluar(int pagina, int numero = 0) {
    GeneradorImpresion100(f, b, pagina, numero);
    return f.lineas.Linea(pagina, 1, 1);
  }

  EstadoCalculo e;
  Calculo c{e};
  TablaCodigos100 codigos;  // none unless a test adds them
  Fichero100 f{c, codigos};
  Bloque100 b;
};

TEST_F(Evaluacion100, AmountsByKindAndTheirEmptinessRule) {
  struct Caso {
    const char* que;
    const char* tipo;
    Currency caja;
    int ancho;
    const char* regla;
    int numero;
    const char* esperado;
  } casos[] = {
      {"whole amount, width 7", "D", Currency(1234), 7, "", 0, "<A>1234</A>"},
      {"fraction, width 7", "D", Currency::DesdeCentimos(123450), 7, "", 0, "<A>1234.50</A>"},
      {"amount", "D", Currency::DesdeCentimos(-50), 0, "", 3, "<A>-0.50</A>"},
      {"zero removes", "D", Currency(), 0, "", 3, ""},
      {"zero kept by the rule", "D", Currency(), 0, "1", 3, "<A>0</A>"},
      {"number", "N", Currency::DesdeCentimos(1250), 0, "", 0, "<A>12.5</A>"},
      {"zero number removes", "N", Currency(), 0, "", 0, ""},
      {"integer code", "I", Currency(7), 0, "", 0, "<A>7</A>"},
      {"integer code 99", "I", Currency(99), 0, "", 0, "<A>VARIOS</A>"},
  };
  for (const Caso& k : casos) {
    PlantillaItem& it = Item(10, k.tipo, 500, "\t<P>\r\n\t\t<A>#0500#</A>\r\n\t</P>", k.numero);
    it.Ancho = std::int16_t(k.ancho);
    it.ReglaVacio = k.regla;
    b.casillas[500] = k.caja;
    const QString linea = Evaluar(10, k.numero);
    // A removal leaves the wrapper's lines, each with its line end.
    const QString esperado = *k.esperado ? "\t<P>\r\n\t\t" + QString(k.esperado) + "\r\n\t</P>" : "\t<P>\r\n\t</P>\r\n";
    EXPECT_EQ(linea, esperado) << k.que;
    EXPECT_EQ(f.lineas.Usada(10, 1), *k.esperado != 0) << k.que;
    f.lineas.Limpiar();
  }
}

TEST_F(Evaluacion100, PercentagesAndSignedKeys) {
  // A percentage is the hundredfold of its box; a zero one removes its element.
  Item(10, "P", 500, "<X>#0500#</X>");
  b.casillas[500] = Currency::DesdeDiezmilesimas(1500);  // 0.15
  const QString quince = Evaluar(10);
  EXPECT_TRUE(quince.startsWith("<X>") && quince.contains("15") && !quince.contains("#")) << quince.toStdString();
  f.lineas.Linea(10, 1, 1) = "<X>#0500#</X>";
  b.casillas[500] = Currency();
  EXPECT_EQ(Evaluar(10), "");

  PlantillaItem& n = Item(11, "N", 600, "<N>#NETONEGA#</N>");
  n.ClaveXml = "NETONEGA";
  b.casillas[600] = Currency(5);
  EXPECT_EQ(Evaluar(11), "");
  f.lineas.Linea(11, 1, 1) = "<N>#NETONEGA#</N>";
  b.casillas[600] = Currency(-5);
  EXPECT_EQ(Evaluar(11), "<N>-5</N>");
}

TEST_F(Evaluacion100, TheXRuleKeepsAZeroOnlyOnce) {
  PlantillaItem& it = Item(10, "N", 500, "<A>#0500#</A>");
  it.ReglaVacio = "X";
  EXPECT_EQ(Evaluar(10), "<A>0</A>");
  EXPECT_EQ(it.ReglaVacio, "");
  f.lineas.Linea(10, 1, 1) = "<A>#0500#</A>";
  EXPECT_EQ(Evaluar(10), "");
}

TEST_F(Evaluacion100, APlaceholderThatCannotBeFoundChangesNothing) {
  Item(10, "N", 500, "<A>#0501#</A>");
  EXPECT_EQ(Evaluar(10), "<A>#0501#</A>");
  Item(10, "N", 500, "#0500#</A>");
  EXPECT_EQ(Evaluar(10), "#0500#</A>");
}

TEST_F(Evaluacion100, PersonPagesTakeTheirElementWhenFirstWritten) {
  // The declarant, from the person's record.
  PlantillaItem& nif = Item(1, "A", 0, "");
  nif.Campo = "Nif";
  nif.ClaveXml = "NIFD";
  f.registros = {RegistroPersona{true, {{"Nif", "12345678z"}}}};
  EXPECT_EQ(Evaluar(1), "\t\t<Declarante>\r\n\t\t\t<NIF_D>12345678Z</NIF_D>\r\n\t\t</Declarante>");

  // The spouse's non-resident attribute: its placeholder is the box's, dropped when the box is 0.
  PlantillaItem& c = Item(2, "N", 1110, "");
  c.Longitud = 1;
  b.casillas[1110] = Currency(1);
  EXPECT_TRUE(Evaluar(2).startsWith("\t\t<Conyuge NORESIDENTE=\"1\">"));
  PlantillaItem& cnif = Item(2, "A", 0, "");
  cnif.Campo = "Nif";
  cnif.ClaveXml = "NIFC";
  cnif.Fuente = 0;
  b.casillas[1110] = Currency();
  EXPECT_TRUE(Evaluar(2).startsWith("\t\t<Conyuge>\r\n\t\t\t<NIF_C>12345678Z</NIF_C>"));

  // The first child opens the descendants' wrapper.
  for (int marca : {1, 0}) {
    Item(3, "N", 141, "");
    b.casillas[141] = Currency(3);
    b.casillas[1157] = Currency(marca);
    EXPECT_TRUE(Evaluar(3).startsWith(QString("\t\t<Hijos PH18=\"%1\">\r\n\t\t\t<Hijo>").arg(marca ? "SI" : "NO")));
    EXPECT_EQ(f.lineas.Linea(3, 1, 12), "\t\t</Hijos>");
  }
  // A missing second surname leaves its line alone.
  PlantillaItem& ape = Item(1, "A", 0, "<AP>#AP2#</AP>");
  ape.Campo = "Apellido2";
  ape.ClaveXml = "AP2";
  EXPECT_EQ(Evaluar(1), "<AP>#AP2#</AP>");
}

TEST_F(Evaluacion100, TheFallbackRecordStandsInForEmptyValues) {
  PlantillaItem& it = Item(1, "A", 0, "<T>#TEL#</T>");
  it.Campo = "Telefono";
  it.ClaveXml = "TEL";
  f.registros = {RegistroPersona{true, {{"Telefono", QVariant()}}}, RegistroPersona{true, {{"Telefono", "600"}}}};
  EXPECT_EQ(Evaluar(1), "");
  f.conyugeComputa = 1;
  f.lineas.Linea(1, 1, 1) = "<T>#TEL#</T>";
  EXPECT_EQ(Evaluar(1), "<T>600</T>");
  // No record at all: the line is untouched.
  f.registros = {RegistroPersona{}};
  f.lineas.Linea(1, 1, 1) = "<T>#TEL#</T>";
  EXPECT_EQ(Evaluar(1), "<T>#TEL#</T>");
}

TEST_F(Evaluacion100, KindsChangedByTheEvaluationStay) {
  PlantillaItem& i = Item(16, "I", 700, "<V>#0700#</V>");
  b.casillas[700] = Currency(99);
  EXPECT_EQ(Evaluar(16), "<V>VARIOS</V>");
  EXPECT_EQ(i.TipoValor, "N");  // later evaluations print a number
  PlantillaItem& k = Item(17, "I", 700, "<V>#0700#</V>");
  EXPECT_EQ(Evaluar(17), "<V>VARIOS</V>");
  EXPECT_EQ(k.TipoValor, "A");
  EXPECT_EQ(k.Longitud, 13);
  PlantillaItem& flip = Item(18, "A", 700, "<V>#0700#</V>");
  flip.CodigoEspecial = "C+-";
  b.casillas[700] = Currency(4);
  EXPECT_EQ(Evaluar(18), "<V>4</V>");
  EXPECT_EQ(flip.TipoValor, "N");
}

TEST_F(Evaluacion100, CodesComeFromTheFilesTable) {
  PlantillaItem& it = Item(10, "A", 0, "<C>#COD#</C>");
  it.ClaveXml = "COD";
  it.CodigoEspecial = "ZT01";
  EXPECT_EQ(Evaluar(10), "<C>#COD#</C>");  // no entry: untouched
  codigos.especiales["ZT01"] = [](EvaluacionItem100& e) {
    e.valor = "a";
    e.textoLateral = "lado";
    return PasoCodigo100::Salida;
  };
  it.PostProceso = "ZB01";
  codigos.postproceso["ZB01"] = [](EvaluacionItem100& e) {
    e.valor += e.textoLateral;
    return PasoCodigo100::Salida;
  };
  EXPECT_EQ(Evaluar(10), "<C>ALADO</C>");
  codigos.postproceso["ZB01"] = [](EvaluacionItem100&) { return PasoCodigo100::SinTocarLinea; };
  f.lineas.Linea(10, 1, 1) = "<C>#COD#</C>";
  EXPECT_EQ(Evaluar(10), "<C>#COD#</C>");
  // A code that changes the kind for the output steps has it put back.
  codigos.especiales["ZT01"] = [](EvaluacionItem100& e) {
    e.restaurarTipo = true;
    e.tipoGuardado = e.item.TipoValor;
    e.anchoGuardado = e.item.Longitud;
    e.item.TipoValor = "N";
    e.valor = "13";
    return PasoCodigo100::Salida;
  };
  it.PostProceso.clear();
  EXPECT_EQ(Evaluar(10), "<C>13</C>");
  EXPECT_EQ(it.TipoValor, "A");
  codigos.especiales.erase("ZT01");
  codigos.postproceso.erase("ZB01");
}

TEST_F(Evaluacion100, TheSectionTemplatesElementsFollowItsChanges) {
  // Outside a run and inside one, where the elements of each text are cut once for the run.
  for (const bool enEjecucion : {false, true}) {
    std::optional<PlantillasDeLaEjecucion> ejecucion;
    if (enEjecucion) ejecucion.emplace();
    Fichero100 g{c};
    g.plantilla = f.plantilla;
    const QString declarante = "\t\t<Declarante>\r\n\t\t\t<NIF_D>#NIFD#</NIF_D>\r\n\t\t</Declarante>";
    const QString conyuge = "\t\t<Conyuge NORESIDENTE=\"#1110#\">\r\n\t\t\t<NIF_C>#NIFC#</NIF_C>\r\n\t\t</Conyuge>";
    for (int vez = 0; vez < 2; ++vez) {
      EXPECT_EQ(g.Elemento("Declarante"), declarante);
      EXPECT_EQ(g.Elemento("Conyuge", "NORESIDENTE=\"#1110#\""), conyuge);
      EXPECT_EQ(g.Elemento("Conyuge"), "");
      EXPECT_EQ(g.Elemento("Nada"), "");
    }
    // A placeholder filled in the text (as the walker fills the individual mark): the next
    // elements are cut from the new text, and a second file of the run starts from the first text.
    g.plantilla.replace("#NIFD#", "X");
    EXPECT_EQ(g.Elemento("Declarante"), QString(declarante).replace("#NIFD#", "X"));
    EXPECT_EQ(g.Elemento("Conyuge", "NORESIDENTE=\"#1110#\""), conyuge);
    Fichero100 otro{c};
    otro.plantilla = f.plantilla;
    EXPECT_EQ(otro.Elemento("Declarante"), declarante);
    EXPECT_EQ(g.Elemento("Declarante"), QString(declarante).replace("#NIFD#", "X"));
    g.plantilla = "<Declarante>2</Declarante>";
    EXPECT_EQ(g.Elemento("Declarante"), "<Declarante>2</Declarante>");
  }
  // In a run, each distinct text is cut once: the same cut elements serve every file.
  PlantillasDeLaEjecucion ejecucion;
  const auto uno = ElementosDeSecciones(f.plantilla);
  EXPECT_EQ(ElementosDeSecciones(QString(f.plantilla)), uno);
  const auto otro = ElementosDeSecciones(f.plantilla + " ");
  EXPECT_NE(otro, uno);
  EXPECT_EQ(otro->Texto(), f.plantilla + " ");
}

// Every line of up to four pieces (tags, leaves full and empty, a placeholder's leaf alone on its
// line or not, two elements on one line, names that begin alike, what a leaf's removal leaves
// blank), with and without its last line end: the empty value's placeholder and elements taken
// out where they stand leave QuitarElementoXml's line without the placeholder.
TEST(QuitarVacioEnLinea100, EveryCombinationAsQuitarElementoXml) {
  const std::vector<QString> piezas = {"\t<a>",           "\t</a>",           "\t\t<b>1</b>",        "\t\t<b></b>",
                                       "\t\t<b>#K#</b>",   "<c></c><b>#K#</b>", "\t\t<bb></bb>",       "<a><b></b></a>",
                                       "\t\t<b>#K#</b> x", " <b></b>\t",        "\t\t<c>#K#</c>",      "<b><b>#K#</b></b>",
                                       "\t\t<b>#K#x</b>"};
  std::vector<QString> lineas{QString()};
  for (std::size_t desde = 0, hasta = 1, largo = 0; largo < 4; ++largo, desde = hasta, hasta = lineas.size())
    for (std::size_t i = desde; i < hasta; ++i)
      for (const QString& p : piezas) lineas.push_back(lineas[i].isEmpty() && largo == 0 ? p : lineas[i] + kNL + p);
  const QString clave = "#K#";
  int enSitio = 0, cambiadas = 0;
  for (const QString& base : lineas)
    for (const QString& linea : {base, base + kNL, QuitarLineasVacias(base)}) {
      // A line that ends in CR LF is one a removal left, without blank lines.
      if (linea.endsWith(kNL) && QuitarLineasVacias(linea) != linea) continue;
      // The element of the first placeholder, as the evaluation finds it.
      const qsizetype p = linea.indexOf(clave);
      if (p < 2) continue;
      const qsizetype abre = linea.lastIndexOf(u'<', p - 2);
      if (abre < 0) continue;
      const QString nombre = linea.mid(abre + 1, p - 1 - (abre + 1));
      QString dada = linea;
      QuitarVacioEnLinea100(dada, nombre, p, clave.size());
      const QString esperado = QuitarElementoXml(QString(linea).remove(p, clave.size()), nombre);
      ASSERT_EQ(dada, esperado) << qPrintable(nombre) << ": "
                                << qPrintable(QString(linea).replace("\r", "\\r").replace("\n", "\\n"));
      enSitio += linea.endsWith(kNL);
      cambiadas += linea.endsWith(kNL) && dada.size() + clave.size() < linea.size();
    }
  EXPECT_GT(enSitio, 1000);
  EXPECT_GT(cambiadas, enSitio / 4);
}

// The numbers the boxes and tables give, written without the field formatter, as it writes them:
// whole units (the half away from zero) in a short "N" field, the number's own digits with a
// point in a long one and in "D"; texts of any other shape still go through it.
TEST(CampoDelFichero100, NumbersAsTheFieldFormatterWritesThem) {
  std::vector<QString> valores = {"0",        "00",         "0,00",        "-0,00",        "0,50",
                                  "-0,50",    "0,49",       "-0,49",       "0,5",          "9,50",
                                  "99,5",     "-99,5",      "999,99",      "-999,50",      "1,00",
                                  "  12,34 ", "     5550,00", "007,10",      "0,001",        "1234567890123,45",
                                  "123456789012345", "1234567890123456", "12345678901234,5", "99999999999999,9",
                                  "5,",       ",5",         "-",           "--5",          "+5",
                                  "1.234,56", "1e3",        "12,3,4",      "abc",          "   ",
                                  "\t7,00",   "7,00\t",     "- 5",         "5-",           "VARIOS"};
  // Amounts of every size, with up to four decimals, signed or not, blank-padded or not.
  std::uint64_t semilla = 12345;
  const auto azar = [&semilla](std::uint64_t n) {
    semilla = semilla * 6364136223846793005ULL + 1442695040888963407ULL;
    return (semilla >> 33) % n;
  };
  for (int i = 0; i < 3000; ++i) {
    QString v = QString::number(azar(10) < 3 ? azar(10) : azar(std::uint64_t(1) << (1 + azar(46))));
    if (const int decimales = int(azar(5))) v += u',' + QString::number(azar(10000)).rightJustified(4, u'0').left(decimales);
    if (azar(3) == 0) v.prepend(u'-');
    if (azar(3) == 0) v = v.rightJustified(13, u' ');
    valores.push_back(v);
  }
  int directos = 0;
  for (const QString& v : valores)
    for (const char* tipo : {"N", "D"})
      for (int longitud : {1, 2, 3, 9, 10, 11, 13, 15, 16}) {
        const QString esperado = CampoFicheroAEAT(ValorCampo(v), tipo, longitud, 0).trimmed().toUpper();
        ASSERT_EQ(CampoDelFichero100(v, tipo, longitud), esperado) << qPrintable(v) << " " << tipo << longitud;
        directos += esperado != QStringLiteral("0");
      }
  EXPECT_GT(directos, 40000);
}

}  // namespace
}  // namespace vex
