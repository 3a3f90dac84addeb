#include "declfiles/plantillas.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/base/ansi.h"
#include "platform/base/error.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"

namespace vex::prueba {
namespace {

// An expanded template from its lines, joined with CR LF.
QString Expandido(std::initializer_list<const char*> lineas) {
  QStringList r;
  for (const char* l : lineas) r << QString::fromUtf8(l);
  return r.join("\r\n");
}

class Plantillas : public ConEntorno {
 protected:
  // Written in its stored form, then loaded.
  void Cargar(const QString& expandido, int paginas, const QString& modelo = "100") {
    ruta = entorno.Edicion() + "100_Mat";
    Entorno::Escribir(ruta, AAnsi(CompactarPlantilla(expandido)));
    ASSERT_TRUE(CargarPlantillaImpresion(ruta, paginas, modelo));
  }
  const PlantillaItem& Item(int i, int p) { return PlantillaImpresion.Item(i, p); }
  QString ruta;
};

TEST_F(Plantillas, ItemsOfASectionEndAtTheFirstEmptyItemAndTheLastLineIsNeverRead) {
  Cargar(Expandido({"[Página 1]", "a=3;;;;N;630;;;;;;;;;;;;", "b=4;;;;A;;Nif;;;;;;;9;;;NIFD; X ", "",
                    "[Página 2]", "a=7;;;;N;1;;;;;;;;;;;;", "b=8;;;;N;2;;;;;;;;;;;;", "[Página 3]",
                    "a=9;;;;N;1;;;;;;;;;;;;", ""}),
         3);
  EXPECT_EQ(Item(0, 1).Linea, 3);
  EXPECT_EQ(Item(0, 1).Casilla, 630);
  EXPECT_EQ(Item(1, 1).Linea, 4);
  EXPECT_EQ(Item(1, 1).Campo, "Nif");
  EXPECT_EQ(Item(1, 1).ClaveXml, "NIFD");
  EXPECT_EQ(Item(1, 1).ReglaVacio, "X");  // column 17 trimmed
  EXPECT_EQ(Item(1, 1).Casilla, 0);       // an empty numeric column
  EXPECT_EQ(Item(1, 1).FilasGrupo, -1);   // column 8 − 1
  EXPECT_EQ(Item(2, 1).Linea, 0);
  // Without an empty line after it, the section's last item is lost.
  EXPECT_EQ(Item(0, 2).Linea, 7);
  EXPECT_EQ(Item(1, 2).Linea, 0);
  EXPECT_EQ(Item(0, 3).Linea, 9);
}

TEST_F(Plantillas, APageIsFoundByItsOwnHeaderOnly) {
  Cargar(Expandido({"[Página 10]", "a=5;;;;N;1;;;;;;;;;;;;", ""}), 10);
  EXPECT_EQ(Item(0, 1).Linea, 0);
  EXPECT_EQ(Item(0, 10).Linea, 5);
}

TEST_F(Plantillas, WealthTaxGroupsAndTextWidths) {
  Cargar(Expandido({"[Página 2]", "g=1;;;;N;;;;1;;;F0;;;;8;;", "h=1;;;;N;;;;1;;;;;;;;;", "t=1;;;;A;;;5;;;;;;40;;;;", ""}),
         12, "714");
  EXPECT_EQ(Item(0, 2).Grupo, 7);
  EXPECT_EQ(Item(0, 2).FilasGrupo, 8);
  EXPECT_EQ(Item(1, 2).Grupo, -1);
  EXPECT_EQ(Item(1, 2).FilasGrupo, 1);
  EXPECT_EQ(Item(2, 2).Ancho, 40);
  // Model 100 keeps column 7 as the width.
  Cargar(Expandido({"[Página 2]", "t=1;;;;A;;;5;;;;;;40;;;;", ""}), 12, "100");
  EXPECT_EQ(Item(0, 2).Ancho, 5);
}

TEST_F(Plantillas, AMalformedLineStopsTheLoadingThere) {
  struct Caso {
    const char* linea;
    int error;
  } casos[] = {
      {"c=;;;;N;1;;;;;;;;;;;;", err::TiposNoCoinciden},   // column 0 missing
      {"c=1;x;;;N;1;;;;;;;;;;;;", err::TiposNoCoinciden},  // a numeric column that is no number
      {"c=1;;;;N;1;;;;;;;;;;", err::IndiceFueraDeIntervalo},  // 15 separators
      {"c=1;;;;N;99999;;;;;;;;;;;;", err::Desbordamiento},
  };
  for (const auto& k : casos) {
    ruta = entorno.Edicion() + "100_Mat";
    Entorno::Escribir(ruta, AAnsi(CompactarPlantilla(Expandido(
                                {"[Página 1]", "a=2;;;;N;1;;;;;;;;;;;;", k.linea, "d=4;;;;N;1;;;;;;;;;;;;", ""}))));
    try {
      CargarPlantillaImpresion(ruta, 1, "100");
      ADD_FAILURE() << k.linea;
    } catch (const Error& e) {
      EXPECT_EQ(e.numero(), k.error) << k.linea;
    }
    EXPECT_EQ(Item(0, 1).Linea, 2) << k.linea;
    EXPECT_EQ(Item(2, 1).Linea, 0) << k.linea;
  }
}

TEST_F(Plantillas, AMissingFileIsToldAndLeavesTheTableCleared) {
  Cargar(Expandido({"[Página 1]", "a=2;;;;N;1;;;;;;;;;;;;", ""}), 1);
  Guion guion;
  guion.Mensaje("Faltan ficheros necesarios para efectuar el listado.\n\nReinstale la última versión de la aplicación.");
  EXPECT_FALSE(CargarPlantillaImpresion(entorno.Edicion() + "714_pdf", 12, "714"));
  EXPECT_EQ(PlantillaImpresion.Paginas(), 12);
  EXPECT_EQ(Item(0, 1).Linea, 0);
  ASSERT_EQ(guion.Vistas().size(), 1u);
  EXPECT_EQ(guion.Vistas()[0].estilo, mb::Exclamacion);
}

TEST_F(Plantillas, WithinARunEveryLoadFindsTheTemplateAsFirstRead) {
  const QString a = entorno.Edicion() + "100_Mat", b = entorno.Edicion() + "714_pdf";
  auto escribir = [](const QString& ruta, const char* linea) {
    Entorno::Escribir(ruta, AAnsi(CompactarPlantilla(Expandido({"[Página 1]", linea, ""}))));
  };
  escribir(a, "a=2;;;;N;1;;;;;;;;;;;;");
  escribir(b, "b=5;;;;A;;;;;;;;;;;;;");
  auto visto = [this] { return Item(0, 1).TipoValor + QString::number(Item(0, 1).Linea); };
  PlantillasDeLaEjecucion ejecucion;
  ASSERT_TRUE(CargarPlantillaImpresion(a, 3, "100"));
  PlantillaImpresion.Item(0, 1).Linea = 9;
  escribir(a, "a=7;;;;X;1;;;;;;;;;;;;");  // read once: the run goes on with what it read
  ASSERT_TRUE(CargarPlantillaImpresion(a, 3, "100"));
  EXPECT_EQ(visto(), "N2");
  // A place the layout leaves empty, once written, is empty again at the next load.
  PlantillaImpresion.Item(1, 1).Casilla = 44;
  PlantillaImpresion.Item(0, 3).TipoValor = "N";
  ASSERT_TRUE(CargarPlantillaImpresion(a, 3, "100"));
  EXPECT_EQ(Item(1, 1).Casilla, 0);
  EXPECT_EQ(Item(0, 3).TipoValor, "");
  EXPECT_EQ(visto(), "N2");
  // One template's changes stay apart while the other is loaded, and go at its next load.
  PlantillaImpresion.Item(0, 1).TipoValor = "Z";
  ASSERT_TRUE(CargarPlantillaImpresion(b, 12, "714"));
  EXPECT_EQ(PlantillaImpresion.Paginas(), 12);
  EXPECT_EQ(visto(), "A5");
  PlantillaImpresion.Item(0, 1).Linea = 8;
  ASSERT_TRUE(CargarPlantillaImpresion(a, 3, "100"));
  EXPECT_EQ(PlantillaImpresion.Paginas(), 3);
  EXPECT_EQ(visto(), "N2");
  // A table cleared by other means is laid out again from what was read.
  PlantillaImpresion.Limpiar(3);
  ASSERT_TRUE(CargarPlantillaImpresion(a, 3, "100"));
  EXPECT_EQ(visto(), "N2");
  ASSERT_TRUE(CargarPlantillaImpresion(b, 12, "714"));
  EXPECT_EQ(visto(), "A5");
  // The same file with other pages is another layout, read as such.
  ASSERT_TRUE(CargarPlantillaImpresion(a, 2, "100"));
  EXPECT_EQ(PlantillaImpresion.Paginas(), 2);
  EXPECT_EQ(visto(), "X7");
}

// Whatever the walker and the evaluators do to an item's fields (a text replaced, emptied,
// changed in place or set again to what it held; a number changed), the next load of the run
// gives every field back as read, and leaves the items not handed out alone.
TEST_F(Plantillas, EveryFieldOfAnItemIsAsReadAtTheNextLoadOfTheRun) {
  const QString a = entorno.Edicion() + "100_Mat";
  Entorno::Escribir(a, AAnsi(CompactarPlantilla(Expandido(
                           {"[Página 1]", "x=3;4;5;E61;N;1234;Nif;7;3;88;S;V;2;13;P9;0;CLAVE;X",
                            "y=6;1;2;E08;A;55;Nombre;9;2;11;T;W;4;15;P1;0;OTRA;", ""}))));
  const auto todo = [](const PlantillaItem& it) {
    return QStringList{QString::number(it.Linea), QString::number(it.InicioDetalle), QString::number(it.Fuente),
                       it.CodigoEspecial, it.TipoValor, QString::number(it.Casilla), it.Campo,
                       QString::number(it.Ancho), QString::number(it.Grupo), QString::number(it.FilasGrupo),
                       QString::number(it.CasillaAux), it.TextoSiIgual, it.ValorComparado,
                       QString::number(it.Posicion), QString::number(it.Longitud), it.PostProceso, it.ClaveXml,
                       it.ReglaVacio}
        .join(u'|');
  };
  PlantillasDeLaEjecucion ejecucion;
  ASSERT_TRUE(CargarPlantillaImpresion(a, 2, "100"));
  const QString leido0 = todo(Item(0, 1)), leido1 = todo(Item(1, 1));
  ASSERT_EQ(leido0, "3|4|5|E61|N|1234|Nif|7|3|2|88|S|V|2|13|P9|CLAVE|X");
  using Cambio = std::function<void(PlantillaItem&)>;
  const std::vector<std::pair<const char*, Cambio>> cambios = {
      {"replaced", [](PlantillaItem& it) { it.TipoValor = QStringLiteral("A"); it.ClaveXml = "NUEVA"; }},
      {"emptied", [](PlantillaItem& it) { it.ReglaVacio.clear(); it.PostProceso = QString(); }},
      {"in place", [](PlantillaItem& it) { it.Campo += u'2'; it.CodigoEspecial.replace(0, 1, u'F'); it.TextoSiIgual.chop(1); }},
      {"same text again", [](PlantillaItem& it) { it.ValorComparado = QString(u'V'); it.TipoValor = QStringLiteral("N"); it.Posicion = 3; }},
      {"numbers", [](PlantillaItem& it) { it.Linea = 20; it.Longitud = 1; it.Casilla = 0; it.FilasGrupo = 9; it.Fuente = -1; }},
      {"every field", [](PlantillaItem& it) { it = PlantillaItem{}; }},
  };
  for (const auto& [que, cambio] : cambios) {
    cambio(PlantillaImpresion.Item(0, 1));
    cambio(PlantillaImpresion.Item(0, 2));  // a place the layout leaves empty
    ASSERT_NE(todo(Item(0, 1)), leido0) << que;
    ASSERT_TRUE(CargarPlantillaImpresion(a, 2, "100"));
    EXPECT_EQ(todo(Item(0, 1)), leido0) << que;
    EXPECT_EQ(todo(Item(0, 2)), todo(PlantillaItem{})) << que;
    EXPECT_EQ(todo(Item(1, 1)), leido1) << que;
  }
}

TEST(SepararCadena, PartsAndTheEmptyOneAfterThem) {
  QStringList p;
  EXPECT_EQ(SepararCadena("a;b;", ";", p, 0), 3);
  EXPECT_EQ(p.mid(0, 4), (QStringList{"a", "b", "", ""}));
  p.clear();
  EXPECT_EQ(SepararCadena("a;;b", ";", p, 2), 5);
  EXPECT_EQ(p.mid(2, 4), (QStringList{"a", "", "b", ""}));
  p.clear();
  EXPECT_EQ(SepararCadena("", ";", p, 0), 0);
  EXPECT_EQ(p, QStringList{""});
}

TEST(LeerSeccionClaves, RowsOfTheSectionWithoutTheLastLine) {
  std::vector<ParClave> pares;
  int encontrada = -1;
  const QString texto = Expandido({"[Página 1]", "k=a=b", "sin igual", "  ", "x=1", "", "[Página 2]", "y=2", ""});
  LeerSeccionClaves(texto, "Página 1]\r\n", pares, encontrada);
  EXPECT_EQ(encontrada, 1);
  ASSERT_EQ(pares.size(), 5u);
  EXPECT_EQ(pares[0].clave, "k");
  EXPECT_EQ(pares[0].valor, "a=b");
  EXPECT_TRUE(pares[1].valor.isEmpty());
  EXPECT_TRUE(pares[2].clave.isEmpty());
  EXPECT_EQ(pares[3].valor, "1");
  LeerSeccionClaves(texto, "Página 3]\r\n", pares, encontrada);
  EXPECT_EQ(encontrada, 0);
}

TEST_F(Plantillas, TheLastLineOfTheFileIsRead) {
  Entorno::Escribir(entorno.Raiz() + "f.txt", "uno\r\ndos\xe1\r\n");
  EXPECT_EQ(LeerFicheroTexto(entorno.Raiz() + "f.txt"), "dosá");
  Entorno::Escribir(entorno.Raiz() + "g.txt", "solo");
  EXPECT_EQ(LeerFicheroTexto(entorno.Raiz() + "g.txt"), "solo");
  EXPECT_EQ(LeerFicheroTexto(entorno.Raiz() + "no.txt"), "");
}

TEST(ImporteCompacto, TextsKeptInBoxes) {
  struct Caso {
    const char* valor;
    QString texto;
  } casos[] = {
      {"1234567890", "Z12345678"}, {"-1234567890", "12345678Z"}, {"1234567800", "12345678"},
      {"0", ""},                   {"", ""},                     {"abc", ""},
      {"5", ""},                   {"6590", "Z00000065"},        // a short value is zero-filled
      {"65666768000", "A6667D"},                                 // beyond ten digits: three dropped
      {"1234567890123456", ""},                                  // beyond any amount: nothing, no error
  };
  for (const auto& k : casos) EXPECT_EQ(ImporteCompacto(k.valor), k.texto) << k.valor;
}

TEST(ExpandirPlantilla, MarkersStandForTheirTexts) {
  const QString m = CaracteresMarcadores();
  ASSERT_EQ(m.size(), kMarcadores);
  for (QChar c : m) EXPECT_TRUE(c != u'\r' && c != u'\n');
  EXPECT_EQ(ExpandirPlantilla(QString(m[1]) + "3" + m[2] + m[0] + "x=" + m[4] + m[3] + m[5] + m[6] + m[7] + m[8] + m[9]),
            "[Página 3]\r\nx=0;aeiou");
  const QString t = "[Página 12]\r\nclave=1;0;a;e;i;o;u;]\r\n\r\n";
  EXPECT_EQ(ExpandirPlantilla(CompactarPlantilla(t)), t);
  EXPECT_FALSE(CompactarPlantilla(t).contains(u'\n'));
}

}  // namespace
}  // namespace vex::prueba
