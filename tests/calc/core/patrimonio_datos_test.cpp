// Wealth-data rows shared among the declaration columns.
#include <gtest/gtest.h>

#include <vector>

#include "calc/core/calculo.h"
#include "calc/core/fila.h"
#include "calc/core/patrimonio.h"
#include "tests/calc/core/comun.h"
#include "tests/support/nucleo/guion_errores.h"

namespace vex::prueba {
namespace {

QVariant M(Currency c) { return QVariant::fromValue(c); }

class DatosPatrimoniales : public ::testing::Test {
 protected:
  DatosPatrimoniales() { ColumnasFamilia(e); }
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
    EXPECT_EQ(marca, 0);
  }
  Currency& C(int b, int col) { return e.Casillas(b, col); }
  // Every box of the column that holds something.
  std::vector<int> Llenas(int col) {
    std::vector<int> v;
    for (int b = 0; b < e.Casillas.NumCasillas(); ++b)
      if (!C(b, col).EsCero()) v.push_back(b);
    return v;
  }

  EstadoCalculo e;
  Calculo c{e};
};

TEST_F(DatosPatrimoniales, TwoOwnersShareOfEachColumnTimesTheirPercentage) {
  Leer("I -Seguros de vida", M(100000), "D-Declarante", "C-Cónyuge", M(50));
  EXPECT_EQ(C(209, 0), Currency(50000));
  EXPECT_EQ(C(218, 0), Currency(50000));
  for (int col : {1, 2}) {
    EXPECT_EQ(C(209, col), Currency(25000));
    EXPECT_EQ(C(218, col), Currency(25000));
  }
  EXPECT_TRUE(Llenas(3).empty());  // the member has no share
}

TEST_F(DatosPatrimoniales, EachSectionFillsItsBoxes) {
  struct Caso {
    const char* apartado;
    std::vector<int> casillas;
  } casos[] = {
      {"C1-Otros bienes afectos actividad", {203, 218, 995}},
      {"C2-Inmuebles afectos actividades", {203, 218, 996}},
      {"D - Bienes exentos afectos actividades", {247}},
      {"H1-Acciones exentas negociadas", {248}},
      {"H2-Acciones exentas no negociadas", {110}},
      {"J -Rentas temporales o vitalicias", {210, 218}},
      {"K -Joyas,vehículos ....", {211, 218}},
      {"L -Objetos de arte y antigüedades", {212, 218}},
      {"M", {213, 218}},
      {"N -Concesiones administrativas", {214, 218}},
      {"O -Propiedad intelectual o industrial", {215, 218}},
      {"P -Opciones contractuales", {216, 218}},
      {"Q -Demás bienes de contenido económico", {217, 218}},
      {"VI-Monedas virtuales", {218, 781}},
      {"DE-Deudas", {219}},
      {"IM-Impuestos extranjero", {997}},
      {"BC-Bienes en Ceuta/Melilla", {232}},
      {"BE-Bienes en el extranjero", {998}},
      {"BO-Bienes bonificados discapacidad", {571}},
      {"BF-Bienes bonificados forestales", {570}},
      {"BR-B.bonificados/deducc. act. reciente creación", {570}},
      {"DG-Resto deducciones de Galicia", {1905}},
      {"PE-Patrimonio exento con progresividad", {1616}},
      {"ZZ-Otra", {}},
      {"", {}},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.apartado);
    e.Casillas.Recrear(e.NumCasillasEdicion, EstadoCalculo::kColumnas);
    Leer(k.apartado, 1234.5);
    EXPECT_EQ(Llenas(1), k.casillas);
    for (int b : k.casillas) EXPECT_EQ(C(b, 1), 1234.5_eur);
  }
}

TEST_F(DatosPatrimoniales, RowsAddUpAndTheValueIsRoundedToCents) {
  Leer("K", 1000.005, "D");  // whole without a percentage, to cents
  Leer("K", M(500), "D", {}, M(0));
  Leer("K", M(333.33_eur), "C", "D", 33.33);  // 166.665 x 33.33 %: 166.67 x 0.3333
  EXPECT_EQ(C(211, 1), 1000.01_eur + Currency(500) + 55.55_eur);
  EXPECT_EQ(C(211, 2), 55.55_eur);
  EXPECT_EQ(C(211, 0), 1000.01_eur + Currency(500) + 111.10_eur);  // 333.33 x 33.33 %
}

TEST_F(DatosPatrimoniales, RowWithoutOwnersIsTheCouplesOrTheDeclarantsAlone) {
  Leer("Q", M(1000), "", "");
  EXPECT_EQ(C(217, 0), Currency(1000));
  EXPECT_EQ(C(217, 1), Currency(500));
  EXPECT_EQ(C(217, 2), Currency(500));
  e.HayConyuge = false;
  Leer("Q", M(1000), "", "");
  EXPECT_EQ(C(217, 1), Currency(1500));
  EXPECT_EQ(C(217, 2), Currency(500));
}

TEST_F(DatosPatrimoniales, AValueThatIsNoAmountIsReportedForEachColumnAndAddsNothing) {
  GuionErrores guion;
  guion.Informe().Informe();  // the joint and the declarant's
  Leer("I", "mucho", "D");
  EXPECT_FALSE(guion.Pendiente());
  for (int col : {0, 1}) EXPECT_TRUE(Llenas(col).empty());
  Leer("I", M(10), "D");  // the next row goes on as usual
  EXPECT_EQ(C(209, 1), Currency(10));
}

}  // namespace
}  // namespace vex::prueba
