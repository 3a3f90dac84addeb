/*
 * Tests the page walk that turns template sections into XML lines, calling SeleccionarSeccionesXml
 * directly instead of the whole writer. EnFila stores a row and loads its boxes, Item places a
 * field in the shared layout, Caminar walks a range of pages and L reads one resulting line. The
 * order matters: EnFila replaces b.casillas, so changes to single boxes come after it, and fields
 * and sheets have to be in place before the walk. The expected lines show which wrappers open and
 * close around a section and when a section is left out.
 */
#include <gtest/gtest.h>

#include "declfiles/evaluacion100.h"
#include "declfiles/hojas_auxiliares.h"
#include "declfiles/recorrido100.h"
#include "tests/declfiles/modelo100_prueba.h"

namespace vex::prueba {
namespace {

class Recorrido100Prueba : public BaseModelo100 {
 protected:
  // The layout is cleared first, so a walk meets just the fields a test adds with Item. The
  // template is cut down to the sections these tests look for, with the marks between # signs that
  // the walk fills in.
  Recorrido100Prueba() {
    PlantillaImpresion.Limpiar(190);
    f.plantilla =
        "<S>\r\n\t\t<Declarante>\r\n\t\t\t<INDV>#INDIVI#</INDV>\r\n\t\t</Declarante>\r\n"
        "\t\t<Conyuge NORESIDENTE=\"#1110#\">\r\n\t\t</Conyuge>\r\n"
        "\t\t\t\t<Inmueble>\r\n\t\t\t\t\t<V>#2334#</V>\r\n\t\t\t\t</Inmueble>\r\n"
        "\t\t\t\t<ActividadEstDirecta>\r\n\t\t\t\t\t<R>#0261#</R>\r\n\t\t\t\t</ActividadEstDirecta>\r\n"
        "\t\t\t<RedBaseImponible>\r\n\t\t\t\t<RedPensionesCompensatoriasAlimentos2>#0604#"
        "</RedPensionesCompensatoriasAlimentos2>\r\n\t\t\t</RedBaseImponible>\r\n"
        "\t\t\t\t<Catalunya>\r\n\t\t\t\t\t<CAT>#1145#</CAT>\r\n\t\t\t\t</Catalunya>\r\n"
        "\t\t\t\t<SaldosNegGyPGeneralRes>\r\n\t\t\t\t\t<SN>#2144#</SN>\r\n\t\t\t\t</SaldosNegGyPGeneralRes>\r\n"
        "\t\t\t\t<RdtosCMNegativosRes>\r\n\t\t\t\t\t<RN>#2170#</RN>\r\n\t\t\t\t</RdtosCMNegativosRes>\r\n"
        "\t<DatosIngresoDevolucion>\r\n\t\t<T>#0171#</T>\r\n\t</DatosIngresoDevolucion>\r\n</S>";
    Contribuyente("C1", "N12345678", "09");
  }
  // EnFila leaves the calculation tables open for the walk and no other helper of this class
  // closes them, so it happens when the test ends.
  ~Recorrido100Prueba() override {
    for (jet::Recordset& rs : c.TablasCalculo)
      if (rs.IsOpen()) rs.Close();
  }

  // Both images start from the row's Cantidad column, so casillas and casillasOtro are equal until
  // a test changes one.
  void EnFila(const QString& persona, const Cajas& cantidad) {
    FilaColumnas("C1", persona, {{"Cantidad", cantidad}});
    s.AbrirTablas(c);
    c.TablasCalculo[18].Seek("=", {"C1", persona});
    b.casillas = CasillasDesdeBloque(c.TablasCalculo[18].Field("Cantidad").AsBytes());
    b.casillasOtro = b.casillas;
  }

  // Returns a reference to the layout's own item, so a test can still change TipoValor, Longitud
  // or ReglaVacio after the defaults set here.
  PlantillaItem& Item(int pagina, int n, int linea, int casilla, int gobierno = 0) {
    PlantillaItem& it = PlantillaImpresion.Item(n, pagina);
    it.Linea = std::int16_t(linea);
    it.TipoValor = "N";
    it.Casilla = std::int16_t(casilla);
    it.CasillaAux = std::int16_t(gobierno);
    it.Longitud = 13;
    return it;
  }

  // Both ends of the range are walked, so Caminar(13, 13) covers one page. f.hojas points at the
  // member, so the walk reads the sheets last assigned to hojas, and those it uses up are gone
  // from hojas afterwards.
  void Caminar(int desde, int hasta) {
    r.desde = desde;
    r.hasta = hasta;
    f.hojas = &hojas;
    SeleccionarSeccionesXml(f, b, r);
  }
  QString L(int pagina, int linea) const { return f.lineas.Linea(pagina, b.bloque, linea); }

  Fichero100 f{c};
  Bloque100 b{1, "A", "N12345678", "", "2", {}, {}};
  Recorrido100 r;
  HojasAuxiliares hojas;
};

TEST_F(Recorrido100Prueba, PropertySheetsFillOneInstanceLineEach) {
  EnFila("A ", {{1104, 2}});
  Item(13, 0, 1, 2334);
  hojas = HojasAuxiliares({{"A ", 13, 1, 1, {{2331, 1}, {2334, 10}}}, {"A ", 13, 2, 2, {{2331, 1}, {2334, 20}}}});
  Caminar(13, 13);
  EXPECT_EQ(L(13, 0), "\t\t\t<Inmuebles>");
  EXPECT_EQ(L(13, 1), "\t\t\t\t<Inmueble>\r\n\t\t\t\t\t<V>10</V>\r\n\t\t\t\t</Inmueble>");
  EXPECT_EQ(L(13, 2), "\t\t\t\t<Inmueble>\r\n\t\t\t\t\t<V>20</V>\r\n\t\t\t\t</Inmueble>");
  EXPECT_EQ(L(13, 3), "");
  EXPECT_EQ(L(13, 199), "\t\t\t</Inmuebles>");
  EXPECT_TRUE(hojas.Hojas().empty());
  // The image came back from the row's own column after the sheets.
  EXPECT_EQ(b.casillas[2334], Currency());
  EXPECT_EQ(b.casillas[1104], Currency(2));
}

// The sheet holds 2 in box 260. The walk with clavePersona "A" leaves it in hojas, and the later
// walk with "B" uses it up.
TEST_F(Recorrido100Prueba, AJointDeclarantBlockLeavesTheSpousesActivity) {
  EnFila("  ", {{1102, 1}});
  Item(14, 0, 1, 261);
  hojas = HojasAuxiliares({{"  ", 14, 1, 1, {{260, 2}, {261, 5}}}});
  Caminar(14, 14);
  EXPECT_EQ(L(14, 1), "");
  EXPECT_EQ(hojas.Hojas().size(), 1u);
  // The sheets read for nothing leave the image as it was.
  EXPECT_EQ(b.casillas[261], Currency());
  EXPECT_EQ(b.casillas[1102], Currency(1));
  // The spouse's block takes it.
  b.clavePersona = "B";
  // L reads the lines of b.bloque, so this also moves the checks below to block 2.
  b.bloque = 2;
  Caminar(14, 14);
  EXPECT_EQ(L(14, 1), "\t\t\t\t<ActividadEstDirecta>\r\n\t\t\t\t\t<R>5</R>\r\n\t\t\t\t</ActividadEstDirecta>");
  EXPECT_TRUE(hojas.Hojas().empty());
}

TEST_F(Recorrido100Prueba, TheIndividualMarkAndTheSpousePage) {
  EnFila("A ", {});
  PlantillaItem& indv = Item(1, 0, 1, 0);
  indv.TipoValor = "F";
  Item(2, 0, 1, 1110).Longitud = 1;
  // This has to follow EnFila, which reloads casillas from a row that has no box 1110.
  b.casillas[1110] = Currency(1);
  Caminar(1, 2);
  // The mark is replaced in f.plantilla itself, so the check looks there and not at a line of page
  // 1.
  EXPECT_TRUE(f.plantilla.contains("<INDV>1</INDV>"));
  EXPECT_EQ(L(2, 1), "");  // no spouse counts: page 2 is not walked
  e.HayConyuge = true;
  Caminar(2, 2);
  EXPECT_EQ(L(2, 1), "\t\t<Conyuge NORESIDENTE=\"1\">\r\n\t\t</Conyuge>");
}

// The mark is still replaced, but by nothing: the text #INDIVI# must not stay in the element.
TEST_F(Recorrido100Prueba, AJointReturnHasNoIndividualMark) {
  EnFila("  ", {});
  Item(1, 0, 1, 0).TipoValor = "F";
  r.tipoTributacion = 2;
  Caminar(1, 1);
  EXPECT_TRUE(f.plantilla.contains("<INDV></INDV>"));
}

// The row is empty in all three cases, so box 1145 is zero throughout and the outcome rests on the
// letter and the community. C with 9 writes the Catalunya section; changing either one leaves it
// out.
TEST_F(Recorrido100Prueba, RegionalDeductionsOfTheJointChoice) {
  struct Caso {
    const char* letra;
    int comunidad;
    bool escrita;
  } casos[] = {{"C", 9, true}, {"I", 9, false}, {"C", 12, false}};
  for (const Caso& k : casos) {
    // The last two cases expect no section, so they must not find the lines that the first one
    // filled.
    f.lineas.Limpiar();
    EnFila("A ", {});
    Item(124, 0, 1, 1145).ReglaVacio = "1";
    r.letraTributacion = k.letra;
    r.comunidad = k.comunidad;
    Caminar(124, 124);
    EXPECT_EQ(L(124, 1).startsWith("\t\t\t<DeduccionAutonomica>\r\n\t\t\t\t<Catalunya>"), k.escrita) << k.letra << k.comunidad;
    EXPECT_EQ(L(124, 2), k.escrita ? "\t\t\t</DeduccionAutonomica>" : "");
    c.BDTemporal.Execute("DELETE FROM Resultados");
  }
}

// With box 1180 at 1 the element loses the trailing 2 that its name has in the template, while the
// amount still comes from box 604.
TEST_F(Recorrido100Prueba, TheReductionTakesTheShortNamesWithBox1180) {
  EnFila("A ", {{604, 3}, {1180, 1}});
  Item(61, 0, 1, 604);
  Caminar(61, 61);
  EXPECT_TRUE(L(61, 1).contains("<RedPensionesCompensatoriasAlimentos>3</RedPensionesCompensatoriasAlimentos>"))
      << L(61, 1).toStdString();
}

TEST_F(Recorrido100Prueba, TheResultsGroupHasOneWrapper) {
  EnFila("  ", {{2144, 1}, {2170, 2}});
  Item(169, 0, 1, 2144);
  Item(173, 0, 1, 2170);
  Item(189, 0, 1, 0).TipoValor = "F";
  Caminar(165, 189);
  EXPECT_EQ(L(169, 0), "\t\t\t<AnexoCRes>");
  EXPECT_EQ(L(173, 0), "");
  EXPECT_TRUE(L(173, 1).contains("<RN>2</RN>"));
  EXPECT_EQ(L(189, 0), "\t\t\t</AnexoCRes>");
  EXPECT_EQ(L(189, 2), "\t\t</Resultados>");
  EXPECT_EQ(L(189, 3), "\t</DatosEconomicos>");
}

TEST_F(Recorrido100Prueba, TheLastPageClosesTheDocument) {
  struct Caso {
    int b1101, b562;
    bool elemento;
  } casos[] = {{0, 5, false}, {1, 5, true}, {0, 0, true}};
  for (const Caso& k : casos) {
    f.lineas.Limpiar();
    EnFila("A ", {{1101, k.b1101}, {562, k.b562}, {171, 4}});
    Item(190, 0, 1, 171);
    Caminar(190, 190);
    EXPECT_EQ(L(190, 1).contains("<DatosIngresoDevolucion>"), k.elemento) << k.b1101 << " " << k.b562;
    EXPECT_EQ(L(190, 2), "</Declaracion>");
    EXPECT_TRUE(f.lineas.Usada(190, 1));
    // Removes the case's row, so that the next seek for the same key cannot find the old amounts.
    c.BDTemporal.Execute("DELETE FROM Resultados");
  }
}

}  // namespace
}  // namespace vex::prueba
