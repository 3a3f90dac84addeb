// Wealth-data rows shared among the declaration columns.
#include <gtest/gtest.h>

#include <vector>

#include "calc/core/calculo.h"
#include "calc/core/fila.h"
#include "calc/core/patrimonio.h"
#include "editions/casillas.h"
#include "tests/calc/core/comun.h"
#include "tests/support/nucleo/guion_errores.h"

namespace vex::prueba {
namespace {

// Wraps the amount as a Currency inside the QVariant, so a row can carry either money or, when a
// test passes a bare number, a double.
QVariant M(Currency c) { return QVariant::fromValue(c); }

// Each test gets a fresh state, feeds it rows through Leer and checks the boxes. Column 0 is the
// joint one, 1 the declarant's, 2 the spouse's and 3 a member's. Amounts pile up across the rows
// of one test.
class DatosPatrimoniales : public ::testing::Test {
 protected:
  DatosPatrimoniales() { ColumnasFamilia(e); }
  // By default the declarant is the sole owner and the percentage is a null variant, which counts
  // as the whole value.
  void Leer(const QString& apartado, const QVariant& valor, const QString& p1 = "D", const QString& p2 = {},
            const QVariant& porcentaje = QVariant()) {
    FilaMemoria fila;
    fila.Poner("Apartado", apartado)
        .Poner("ValorPatrimonial", valor)
        .Poner("Perceptor1", p1)
        .Poner("Perceptor2", p2)
        .Poner("PorcentajeParticipacion", porcentaje);
    int marca = 0;
    LeerDatosPatrimoniales(c, fila, "000001", "C", marca);
    // Checked on each row, including those with an unknown section or an unreadable value: the
    // call must leave the mark at 0.
    EXPECT_EQ(marca, 0);
  }
  Currency& C(int b, int col) { return e.Casillas(b, col); }
  // Every box of the column that holds something.
  std::vector<int> Llenas(int col) {
    // Box numbers come out in ascending order, so lists compared with this result must be
    // ascending too. Negative amounts also count as filled.
    std::vector<int> v;
    for (int b = 0; b < e.Casillas.NumCasillas(); ++b)
      if (!C(b, col).EsCero()) v.push_back(b);
    return v;
  }

  // Must stay declared before c, which is constructed from it: members are initialised in
  // declaration order.
  EstadoCalculo e;
  Calculo c{e};
};

TEST_F(DatosPatrimoniales, TwoOwnersShareOfEachColumnTimesTheirPercentage) {
  // The joint column holds both owners: 100,000 x 50 % = 50,000. Columns 1 and 2 hold one owner of
  // two, so half of that, 25,000.
  Leer("I -Seguros de vida", M(100000), "D-Declarante", "C-Cónyuge", M(50));
  EXPECT_EQ(C(casilla::PAT_SEGUROS_VIDA, 0), Currency(50000));
  EXPECT_EQ(C(casilla::PAT_BIENES_NO_EXENTOS, 0), Currency(50000));
  for (int col : {1, 2}) {
    EXPECT_EQ(C(casilla::PAT_SEGUROS_VIDA, col), Currency(25000));
    EXPECT_EQ(C(casilla::PAT_BIENES_NO_EXENTOS, col), Currency(25000));
  }
  EXPECT_TRUE(Llenas(3).empty());  // the member has no share
}

TEST_F(DatosPatrimoniales, EachSectionFillsItsBoxes) {
  // The expected boxes are the complete set for column 1, so a write to any other box fails the
  // case. Unknown and empty sections fill nothing.
  struct Caso {
    const char* apartado;
    std::vector<int> casillas;
  } casos[] = {
      {"C1-Otros bienes afectos actividad",
       {casilla::PAT_INMUEBLES_AFECTOS, casilla::PAT_BIENES_NO_EXENTOS, casilla::PAT_USUFRUCTO_AFECTOS}},
      {"C2-Inmuebles afectos actividades",
       {casilla::PAT_INMUEBLES_AFECTOS, casilla::PAT_BIENES_NO_EXENTOS, casilla::PAT_INMUEBLES_AFECTOS_PLENO}},
      {"D - Bienes exentos afectos actividades", {casilla::PAT_ITEM_D}},
      {"H1-Acciones exentas negociadas", {casilla::PAT_ITEM_H1}},
      {"H2-Acciones exentas no negociadas", {casilla::PAT_ITEM_H2}},
      {"J -Rentas temporales o vitalicias", {casilla::PAT_JOYAS, casilla::PAT_BIENES_NO_EXENTOS}},
      {"K -Joyas,vehículos ....", {casilla::PAT_ARTE, casilla::PAT_BIENES_NO_EXENTOS}},
      {"L -Objetos de arte y antigüedades", {casilla::PAT_OTROS_BIENES, casilla::PAT_BIENES_NO_EXENTOS}},
      {"M", {casilla::PAT_USUFRUCTO, casilla::PAT_BIENES_NO_EXENTOS}},
      {"N -Concesiones administrativas", {casilla::PAT_ITEM_N, casilla::PAT_BIENES_NO_EXENTOS}},
      {"O -Propiedad intelectual o industrial", {casilla::PAT_ITEM_O, casilla::PAT_BIENES_NO_EXENTOS}},
      {"P -Opciones contractuales", {casilla::PAT_OPCIONES_CONTRACTUALES, casilla::PAT_BIENES_NO_EXENTOS}},
      {"Q -Demás bienes de contenido económico", {casilla::PAT_ITEM_Q, casilla::PAT_BIENES_NO_EXENTOS}},
      {"VI-Monedas virtuales", {casilla::PAT_BIENES_NO_EXENTOS, casilla::PAT_ITEM_VI}},
      {"DE-Deudas", {casilla::PAT_DEUDAS}},
      {"IM-Impuestos extranjero", {casilla::PAT_IMPUESTO_EXTRANJERO}},
      {"BC-Bienes en Ceuta/Melilla", {casilla::PAT_BIENES_CEUTA}},
      {"BE-Bienes en el extranjero", {casilla::PAT_BIENES_EXTRANJERO}},
      {"BO-Bienes bonificados discapacidad", {casilla::PAT_BIENES_PROTEGIDOS}},
      {"BF-Bienes bonificados forestales", {casilla::PAT_BONIFICACION_BIENES}},
      {"BR-B.bonificados/deducc. act. reciente creación", {casilla::PAT_BONIFICACION_BIENES}},
      {"DG-Resto deducciones de Galicia", {casilla::PAT_BIENES_BONIFICADOS_2}},
      {"PE-Patrimonio exento con progresividad", {casilla::PAT_BASE_CONJUNTA}},
      {"ZZ-Otra", {}},
      {"", {}},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.apartado);
    // Starts from empty boxes; otherwise the previous sections' amounts would still show up in
    // Llenas.
    e.Casillas.Recrear(e.NumCasillasEdicion, EstadoCalculo::kColumnas);
    Leer(k.apartado, 1234.5);
    EXPECT_EQ(Llenas(1), k.casillas);
    // Each box listed takes the full amount; it is not split among them.
    for (int b : k.casillas) EXPECT_EQ(C(b, 1), 1234.5_eur);
  }
}

TEST_F(DatosPatrimoniales, RowsAddUpAndTheValueIsRoundedToCents) {
  Leer("K", 1000.005, "D");  // whole without a percentage, to cents
  // A percentage of 0 is treated like a missing one: the whole 500 counts.
  Leer("K", M(500), "D", {}, M(0));
  // The declarant is the second owner here and still gets half.
  Leer("K", M(333.33_eur), "C", "D", 33.33);  // 166.665 x 33.33 %: 166.67 x 0.3333
  EXPECT_EQ(C(casilla::PAT_ARTE, 1), 1000.01_eur + Currency(500) + 55.55_eur);
  EXPECT_EQ(C(casilla::PAT_ARTE, 2), 55.55_eur);
  EXPECT_EQ(C(casilla::PAT_ARTE, 0), 1000.01_eur + Currency(500) + 111.10_eur);  // 333.33 x 33.33 %
}

TEST_F(DatosPatrimoniales, RowWithoutOwnersIsTheCouplesOrTheDeclarantsAlone) {
  Leer("Q", M(1000), "", "");
  EXPECT_EQ(C(casilla::PAT_ITEM_Q, 0), Currency(1000));
  EXPECT_EQ(C(casilla::PAT_ITEM_Q, 1), Currency(500));
  EXPECT_EQ(C(casilla::PAT_ITEM_Q, 2), Currency(500));
  // Without a spouse the same row goes whole to the declarant: 500 + 1,000 = 1,500, while column 2
  // keeps its earlier 500.
  e.HayConyuge = false;
  Leer("Q", M(1000), "", "");
  EXPECT_EQ(C(casilla::PAT_ITEM_Q, 1), Currency(1500));
  EXPECT_EQ(C(casilla::PAT_ITEM_Q, 2), Currency(500));
}

TEST_F(DatosPatrimoniales, AValueThatIsNoAmountIsReportedForEachColumnAndAddsNothing) {
  GuionErrores guion;
  // Columns 2 and 3 have no share in the row, so they report nothing.
  guion.Informe().Informe();  // the joint and the declarant's
  Leer("I", "mucho", "D");
  // Nothing left in the script means both expected reports were made.
  EXPECT_FALSE(guion.Pendiente());
  for (int col : {0, 1}) EXPECT_TRUE(Llenas(col).empty());
  Leer("I", M(10), "D");  // the next row goes on as usual
  EXPECT_EQ(C(casilla::PAT_SEGUROS_VIDA, 1), Currency(10));
}

}  // namespace
}  // namespace vex::prueba
