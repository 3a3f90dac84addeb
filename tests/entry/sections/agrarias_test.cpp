// The agricultural form: its product grid enabled by the kind of activity, the yields worked out
// as the user types, its checks, and the columns a saved row derives from what was entered.
#include <QListWidget>
#include <set>

#include "editions/catalogo/catalogo.h"
#include "entry/engine/campos.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/listas.h"
#include "entry/engine/validacion.h"
#include "entry/sections/agrarias.h"
#include "tests/entry/sections/seccion_prueba.h"

namespace vex {
namespace {

using Columnas = std::vector<std::pair<QString, jet::Valor>>;

// Each case here works on a single known row: ConFila empties the table, writes that row and opens
// the form on it, and Guardada goes on to save it and read it back. A loop that calls ConFila
// drops the form with seccion.reset() before its next case.
class AgrariasPrueba : public prueba::BaseSeccion {
 protected:
  // The case's columns are set last, so they win over whatever IniCamposRegistro and the lines
  // around it put in the row. The DELETE comes first so that a loop can call this again without
  // the previous case's row still being there.
  FormularioMnt& ConFila(const Columnas& columnas = {}) {
    BDRenta.Execute("DELETE FROM [Actividades Agrarias]");
    jet::Recordset rs = BDRenta.OpenRecordset("Actividades Agrarias", jet::dbOpenTable);
    rs.AddNew();
    rs.SetField("Codigo", kCodigo);
    IniCamposRegistro(rs);
    // A filled description keeps "Informar una descripción." out of the checks; the one case that
    // wants that finding clears field 1 itself.
    rs.SetField("DescripcionActividad", "FINCA");
    for (const auto& c : columnas) rs.SetField(c.first, c.second);
    rs.Update();
    return AbrirSeccion(6);
  }
  Agrarias& A() { return static_cast<Agrarias&>(*seccion); }
  // The row as saving the form left it.
  jet::Recordset Guardada(const Columnas& columnas) {
    ConFila(columnas);
    // Nothing is typed in this path, so the row is marked as changed by hand to give the save
    // something to write.
    MarcarModificado(*seccion, true);
    seccion->LbOp_Click(2);
    EXPECT_FALSE(RegistroModificado(*seccion)) << "saved";
    // The form goes before the query, so what the caller reads comes from the table and not from
    // the fields on screen.
    seccion.reset();
    return BDRenta.OpenRecordset("SELECT * FROM [Actividades Agrarias] WHERE Codigo = ?", jet::dbOpenSnapshot, 0,
                                 {QString(kCodigo)});
  }
  // The income field decides whether a line counts as enabled, and its index and yield fields must
  // agree with it. The result holds product numbers, not lines: a product with one line for own
  // land and another for leased land appears once, and one enabled line is enough to put it in the
  // set.
  std::set<int> LineasActivas() {
    std::set<int> r;
    for (const LineaProducto& l : LineasProducto()) {
      const bool activa = C(l.ingreso).isEnabled();
      EXPECT_EQ(C(l.indice).isEnabled(), activa) << l.rotulo;
      EXPECT_EQ(C(l.rendimiento).isEnabled(), activa) << l.rotulo;
      if (activa) r.insert(l.producto);
    }
    return r;
  }
};

TEST_F(AgrariasPrueba, EveryFieldOfTheCatalogueAndFocusOnTheHolder) {
  FormularioMnt& f = ConFila();
  EXPECT_EQ(f.objectName(), "Agrarias");
  const QList<CampoCatalogo>& filas = CatalogoActual()->Campos("Agrarias");
  ASSERT_EQ(filas.size(), 118);
  // The same count on both sides, together with the lookup by index below, shows that the form has
  // no field the catalogue lacks and misses none that it has.
  ASSERT_EQ(CamposFormulario(f).size(), 118);
  for (const CampoCatalogo& fila : filas) {
    ASSERT_NE(f.Cmp(fila.indice), nullptr) << fila.indice;
    EXPECT_EQ(DataFieldCampo(*f.Cmp(fila.indice)), fila.columna);
    // Fields from index 98 up exist on the form and are bound to columns, but stay hidden.
    // isVisibleTo asks about the field relative to the form, so the answer does not depend on the
    // form itself being on screen.
    EXPECT_EQ(f.Cmp(fila.indice)->isVisibleTo(&f), fila.indice < 98) << fila.indice;
  }
  EXPECT_EQ(Enfocado(), &C(2)) << "the first activation focuses the holder";
  // Each line's three columns carry its product and land.
  for (const LineaProducto& l : LineasProducto()) {
    const QString col = DataFieldCampo(C(l.ingreso));
    // The underscore matters: "P1_Ingreso" does not match a column of product 10, while any land
    // suffix after it is still accepted.
    EXPECT_TRUE(col.startsWith(QString("P%1_Ingreso").arg(l.producto))) << col.toStdString();
    // Replacing only the middle word keeps the land suffix, so P2_IngresoPropias must pair with
    // P2_IndicePropias and P2_RendimientoPropias, never with the leased-land columns.
    EXPECT_EQ(DataFieldCampo(C(l.indice)), QString(col).replace("_Ingreso", "_Indice"));
    EXPECT_EQ(DataFieldCampo(C(l.rendimiento)), QString(col).replace("_Ingreso", "_Rendimiento"));
  }
}

// The kind is stored in the row before the form opens, so this covers the enabling done when a row
// is displayed. The next test covers the same rule when the user changes the kind.
TEST_F(AgrariasPrueba, TheKindEnablesItsProductLines) {
  const struct {
    const char* clave;
    std::set<int> productos;
  } casos[] = {
      {"1-Agrícola o ganadera susceptible de estar incluida en R.E.A.G.P.", {1, 2, 3, 5, 6, 7, 9, 10, 12, 13, 14, 15, 16}},
      {"2-Actividad forestal susceptible de estar incluida en el R.E.A.G.P.", {4, 8, 11, 15}},
      {"3-Ganadería independiente", {1, 3, 5, 7, 10}},
      {"4-Servicios de cría,guarda y engorde de ganado", {16}},
      {"5-Otros servicios y actividades excluidas del R.E.A.G.P.", {14, 15, 16}},
      {"6-Otros trabajos actividad forestal excluidos del R.E.A.G.P.", {14, 15}},
      {"7-Cedente en las actividades agrícolas en régimen de aparcería", {1, 2, 3, 5, 6, 7, 9, 10, 12, 13}},
      {"8-Cedente en las actividades forestales en régimen de aparcería", {4, 8, 11}},
      {"9-Transformación productos naturales", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.clave);
    ConFila({{"ClaveActividad", QString::fromUtf8(c.clave)}});
    EXPECT_EQ(LineasActivas(), c.productos) << "on display";
    seccion.reset();
  }
}

// Product 2 on own land uses field 24 for income, 41 for index and 58 for yield; the row holds
// 500, 0,13 and 65, which is 500 x 0,13. Disabling the line must clear the two amounts and leave
// the index.
TEST_F(AgrariasPrueba, ChoosingAKindZeroesTheIncomeAndYieldOfTheLinesItDisables) {
  ConFila({{"P2_IngresoPropias", Currency(500)},
           {"P2_RendimientoPropias", Currency(65)},
           {"P2_IndicePropias", Currency::DesdeDouble(0.13)},
           {"P1_Ingreso", Currency(100)}});
  ASSERT_TRUE(C(24).isEnabled());
  // The text typed here lacks the leading number of the stored form, "3-Ganadería independiente",
  // and must still select that kind. Its set has product 1 but not 2, so field 23 survives and
  // field 24 does not.
  FijarTexto(C(4), QString::fromUtf8("Ganadería independiente"));
  EXPECT_FALSE(C(24).isEnabled());
  EXPECT_EQ(C(24).text(), "0,00");
  EXPECT_EQ(C(58).text(), "0,00");
  EXPECT_EQ(C(41).text(), "0,13") << "the index stays";
  EXPECT_EQ(C(23).text(), "100,00") << "an enabled line keeps its income";
  // A text that is no kind (an empty field) leaves the lines as they were.
  FijarTexto(C(4), "");
  EXPECT_FALSE(C(24).isEnabled());
  EXPECT_TRUE(C(23).isEnabled());
  // This kind leaves product 16 alone, so product 1 is now disabled as well and the 100,00 it had
  // kept so far is cleared.
  FijarTexto(C(4), QString::fromUtf8("Servicios de cría,guarda y engorde de ganado"));
  EXPECT_EQ(LineasActivas(), std::set<int>{16});
  EXPECT_EQ(C(23).text(), "0,00");
}

TEST_F(AgrariasPrueba, EachLineYieldsItsIncomeTimesItsIndex) {
  // Kind 1 enables products 1, 13, 15 and 16, the ones whose lines are typed into below.
  ConFila({{"ClaveActividad", "1"}});
  FijarTexto(C(23), "10.000,00");
  FijarTexto(C(40), "0,09");
  EXPECT_EQ(C(57).text(), "900,00");
  FijarTexto(C(81), "1000");  // line 13 leased: other fields of the grid
  FijarTexto(C(84), "0,42");
  EXPECT_EQ(C(87).text(), "420,00");
  FijarTexto(C(83), "");  // an empty income counts 0
  FijarTexto(C(86), "0,56");
  EXPECT_EQ(C(89).text(), "0,00");
  // A typed yield stays until its income or index changes; line 16's never does.
  FijarTexto(C(57), "1,00");
  EXPECT_EQ(C(57).text(), "1,00");
  // Changing the index works the yield out again from 10.000,00 x 0,10, and the typed 1,00 is
  // lost.
  FijarTexto(C(40), "0,10");
  EXPECT_EQ(C(57).text(), "1.000,00");
  FijarTexto(C(90), "200");
  FijarTexto(C(91), "0,37");
  EXPECT_EQ(C(92).text(), "74,00");
  FijarTexto(C(92), "5");
  EXPECT_EQ(C(92).text(), "74,00");
}

// The cases sit on both sides of each limit: an index of 1 and a share of 100 pass, while 1,001
// and 100,01 are reported.
TEST_F(AgrariasPrueba, Checks) {
  const QString indice1 = "El campo P1_Indice ha de tener un valor entre 0 y 0,999.";
  const struct {
    std::vector<std::pair<int, const char*>> textos;
    // Findings come in the form's order and not in the order of typing: fields 84, 41 and 86 are
    // typed, and P2, P13 and P15 are reported.
    QStringList hallazgos;
    // The field expected to take the focus is that of the first finding, such as 41 in the case
    // with three indexes; cases without findings carry 0.
    int foco;
  } casos[] = {
      {{{40, "1"}, {5, "100"}, {0, "B12345674"}, {93, "10"}}, {}, 0},
      {{{1, ""}}, {"Informar una descripción."}, 1},
      {{{40, "1,001"}}, {indice1}, 40},
      {{{84, "2"}, {41, "1,5"}, {86, "3"}},
       {"El campo P2_IndicePropias ha de tener un valor entre 0 y 0,999.",
        "El campo P13_IndiceArrendadas ha de tener un valor entre 0 y 0,999.",
        "El campo P15_Indice ha de tener un valor entre 0 y 0,999."},
       41},
      {{{91, "5"}}, {}, 0},
      {{{5, "100,01"}, {0, "B12345674"}, {93, "10"}},
       {"El campo % de participación ha de tener un valor entre 0 y 99,99"},
       5},
      {{{13, "10,01"}}, {"El campo Índ. personal asalariado ha de tener un valor entre 0 y 9,99."}, 13},
      {{{5, "50"}, {21, "1"}},
       {"Debe informar el NIF o el ID No residente de la atribución de rentas",
        "Debe informar el Rdto. neto de la atribución de rentas",
        "Los ingresos a cuenta se deben informar en el apartado de Atribuciones de rentas"},
       5},
      {{{93, "1"}, {94, "1"}, {95, "1"}},
       {"El Rdto. neto no puede estar informado porque no existe % Participación",
        "Las retenciones no pueden estar informadas porque no existe % Participación"},
       93},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.hallazgos.join("|").left(70).toStdString());
    // A new row for each case keeps the texts typed by one out of the checks of the next.
    ConFila();
    for (const auto& [campo, texto] : c.textos) FijarTexto(C(campo), QString::fromUtf8(texto));
    ComprobarReglas(c.hallazgos, c.foco, 2);
    seccion.reset();
  }
}

QString Texto(jet::Recordset& rs, const char* c) { return rs.Field(c).Texto().trimmed(); }
// A null reads as -1, a value no case expects, so a column left null cannot pass for a derived 0.
double Num(jet::Recordset& rs, const char* c) { return rs.Field(c).EsNulo() ? -1 : rs.Field(c).AsDouble(); }

// The inputs go straight into the columns and no field is typed, so the expected values must come
// from the save. Many cases also list the sibling columns that have to end at 0, which shows that
// an amount landed in one split and was not repeated in another.
TEST_F(AgrariasPrueba, ASavedRowDerivesItsFlagsAndSplits) {
  const QString si = QString::fromUtf8("Sí");
  const struct {
    const char* caso;
    Columnas columnas;
    // With a yield of 300 and 25 % irrigated, 75 goes to the irrigated column and, if the activity
    // is ecological, the other 225 to the ecological one; otherwise that stays 0. Depreciation of
    // 1000 at 33,33 % splits into 333,30 irrigated and 666,70 normal.
    std::vector<std::pair<const char*, double>> importes;
    // An empty text is a third answer besides SI and NO: the flag is left blank for that kind of
    // activity. Kind 3, for instance, leaves AMediosProdAjenos blank even with ProduccionAjenos at
    // 0,75, which gives SI when no kind is set by the case.
    std::vector<std::pair<const char*, const char*>> textos;
  } casos[] = {
      {"PAC and flags",
       {{"ASOLOPAC", 3}, {"ProduccionAjenos", Currency::DesdeDouble(0.75)}},
       {{"ASOLOPAC", 1}, {"APerAsalariado", 0}},
       {{"AMediosProdAjenos", "SI"}, {"APiensosTerceros", "NO"}, {"ACultivosRegadio", "NO"}, {"AEcologica", ""}}},
      {"no PAC", {{"ASOLOPAC", 0}}, {{"ASOLOPAC", 0}}, {}},
      {"staff 0,90",
       {{"PersonalAsalariado", Currency::DesdeDouble(0.9)}, {"P1_Ingreso", Currency(10000)}},
       {{"APerAsalariado", 1100}},
       {}},
      {"staff 0,85",
       {{"PersonalAsalariado", Currency::DesdeDouble(0.85)}, {"P1_Ingreso", Currency(6000)},
        {"P2_IngresoArrendadas", Currency(4000)}},
       {{"APerAsalariado", 2100}},
       {}},
      {"intensive",
       {{"P1_Ingreso", Currency(5000)}, {"P1_Indice", Currency::DesdeDouble(0.13)}},
       {{"P1IntensivaNormal", 5000}, {"P1IntensivaIndice", 0.13}, {"P1ExtensivaNormal", 0}, {"P1ExtensivaIndice", 0}},
       {}},
      {"extensive",
       {{"P1_Ingreso", Currency(5000)}, {"P1_Indice", Currency::DesdeDouble(0.26)}},
       {{"P1ExtensivaNormal", 5000}, {"P1ExtensivaIndice", 0.26}, {"P1IntensivaNormal", 0}},
       {}},
      {"own land, irrigated and ecological",
       {{"P2_IngresoPropias", Currency(1000)}, {"P2_RendimientoPropias", Currency(300)},
        {"PorCultivoEnergia", Currency(25)}, {"ActividadEcologica", si},
        {"P2_IndicePropias", Currency::DesdeDouble(0.13)}},
       {{"P2TPropiasRegadio", 75}, {"P2TPropiasEcologicas", 225}, {"P2TPropiasNormal", 1000}, {"P2TPropiasInd", 0.13}},
       {{"AEcologica", "SI"}, {"ACultivosRegadio", "SI"}}},
      {"own land, irrigated",
       {{"P2_IngresoPropias", Currency(1000)}, {"P2_RendimientoPropias", Currency(300)},
        {"PorCultivoEnergia", Currency(25)}},
       {{"P2TPropiasRegadio", 75}, {"P2TPropiasEcologicas", 0}},
       {}},
      {"a yield without income",
       {{"P5_Rendimiento", Currency(300)}, {"ActividadEcologica", si}},
       {{"P5ForestalNormal", 0}, {"P5ForestalIndice", 0}, {"P5ForestalEcologicas", 0}},
       {}},
      {"single product, ecological",
       {{"P14_Ingreso", Currency(800)}, {"P14_Rendimiento", Currency(336)}, {"ActividadEcologica", si},
        {"P14_Indice", Currency::DesdeDouble(0.42)}},
       {{"P14ForestalNormal", 800}, {"P14ForestalIndice", 0.42}, {"P14ForestalEcologicas", 336}},
       {}},
      {"own-land depreciation",
       {{"AmortizacionTierrasPropias", Currency(1000)}, {"PorCultivoEnergia", Currency::DesdeDouble(33.33)}},
       {{"AmorTPropiasRega", 333.30}, {"AmorTPropiasNormal", 666.70}, {"AmorTPropiasEco", 0}},
       {}},
      {"leased-land diesel, ecological",
       {{"GasoleoArrendadas", Currency(200)}, {"ActividadEcologica", si}},
       {{"GasoilTArreEco", 200}, {"GasoilTArreRega", 0}, {"GasoilTArreNormal", 0}},
       {}},
      {"livestock, feed 0,5",
       {{"AmortizacionGanaderas", Currency(500)}, {"PiensosAdquiridos", Currency::DesdeDouble(0.5)}},
       {{"AmorGanNoEcoOtras", 500}, {"AmorGanNoEcoPorcino", 0}, {"AmorGanEcoPorcino", 0}, {"AmorGanEcoOtras", 0}},
       {{"APiensosTerceros", "SI"}}},
      {"livestock, feed 0,75",
       {{"PlasticosGanaderas", Currency(500)}, {"PiensosAdquiridos", Currency::DesdeDouble(0.75)}},
       {{"FertiliGanNoEcoPorcino", 500}, {"FertiliGanNoEcoOtras", 0}},
       {}},
      {"livestock, ecological",
       {{"AmortizacionGanaderas", Currency(500)}, {"ActividadEcologica", si}},
       {{"AmorGanEcoPorcino", 500}, {"AmorGanEcoOtras", 0}},
       {}},
      {"key 1 with forestry",
       {{"ClaveActividad", "1"}, {"ActividadForestal", si}, {"AgricultoresJovenes", si}},
       {},
       {{"AActividadForestal", ""}, {"AActPrioritaria", "SI"}}},
      {"key 2",
       {{"ClaveActividad", "2-Actividad forestal susceptible de estar incluida en el R.E.A.G.P."},
        {"ProduccionAjenos", Currency::DesdeDouble(0.75)}, {"PorCultivoEnergia", Currency(10)}},
       {},
       {{"AActividadForestal", "NO"}, {"AActPrioritaria", "NO"}, {"AMediosProdAjenos", ""}, {"APiensosTerceros", ""},
        {"ACultivosRegadio", ""}}},
      {"key 3",
       {{"ClaveActividad", "3-Ganadería independiente"}, {"ProduccionAjenos", Currency::DesdeDouble(0.75)}},
       {},
       {{"AMediosProdAjenos", ""}, {"APiensosTerceros", "NO"}, {"ACultivosRegadio", ""}, {"AActPrioritaria", ""}}},
      {"key 5",
       {{"ClaveActividad", "5-Otros servicios y actividades excluidas del R.E.A.G.P."}},
       {},
       {{"APiensosTerceros", ""}, {"AActPrioritaria", "NO"}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // Guardada closes the form itself, so this loop needs no reset of its own.
    jet::Recordset rs = Guardada(c.columnas);
    ASSERT_FALSE(rs.Eof());
    // The amounts are compared as doubles, and values such as 333,30 have no exact binary form,
    // hence the tolerance.
    for (const auto& [columna, valor] : c.importes) EXPECT_NEAR(Num(rs, columna), valor, 1e-9) << columna;
    for (const auto& [columna, valor] : c.textos) EXPECT_EQ(Texto(rs, columna), valor) << columna;
  }
}

}  // namespace
}  // namespace vex
