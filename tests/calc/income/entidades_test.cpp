#include "calc/income/entidades.h"

#include <gtest/gtest.h>

#include "calc/income/bloques.h"
#include "calc/income/lectores.h"
#include "editions/casillas.h"
#include "tests/calc/income/comun.h"
#include "tests/support/nucleo/guion_errores.h"

namespace vex::prueba {
namespace {

using ingresos::EntidadAtribucion;

class Entidades : public BaseIngresos {
 protected:
  // A movable-capital amount array: net savings yield in entry 5.
  void Entidad(int columna, const char* perceptor, const char* nif, int contador, Currency neto,
               const char* noResidente = "") {
    Matriz<Currency> a(7);
    a(0) = 10;
    a(5) = neto;
    int bloque = columna;
    EntidadAtribucion(e, bloque, columna, perceptor, nif, 25, "M", a, "No",
                      FilaCon({}, {{"Contador", contador}, {"IdentificacionNoResidente", noResidente}}));
    columnaBloque = bloque;
  }
  int columnaBloque = -1;
};

TEST_F(Entidades, FirstEntityInTheColumnFurtherOnesOnSheets) {
  Entidad(0, "D", "b1", 5, 100);
  EXPECT_EQ(columnaBloque, 0);
  EXPECT_EQ(C(casilla::ATRIB_PERCEPTOR, 0), Currency(2));
  EXPECT_EQ(C(casilla::ATRIB_CONTADOR_FILA, 0), Currency(5));
  EXPECT_EQ(C(casilla::ATRIB_CONTADOR, 0), Currency(5));
  EXPECT_EQ(C(casilla::ATRIB_PORCENTAJE, 0), Currency(25));
  EXPECT_EQ(C(casilla::ATRIB_CM_5, 0), Currency(100));
  EXPECT_EQ(C(casilla::CM_AHORRO_POSITIVO, 0), Currency(100));
  // The same entity again adds to its block and takes the new counter.
  Entidad(0, "D", "B1 ", 6, -30);
  EXPECT_EQ(columnaBloque, 0);
  EXPECT_EQ(C(casilla::ATRIB_CM_5, 0), Currency(70));
  EXPECT_EQ(C(casilla::RES_CMA_ATRIBUCION, 0), Currency(70));
  EXPECT_EQ(C(casilla::CM_AHORRO_POSITIVO, 0), Currency(100));  // negative yields stay out of the positive total
  EXPECT_EQ(C(casilla::ATRIB_CM_0, 0), Currency(20));
  EXPECT_EQ(C(casilla::ATRIB_CONTADOR, 0), Currency(6));
  // Another NIF, and the same NIF for another person: sheets of kind 17.
  Entidad(0, "D", "B2", 7, 40);
  EXPECT_EQ(columnaBloque, Casillas::kColumnaTrabajo);
  EXPECT_EQ(C(casilla::HOJAS_ATRIBUCION, 0), Currency(1));
  EXPECT_EQ(C(casilla::HOJA_CLASE, 0), Currency(17));
  EXPECT_EQ(C(casilla::HOJA_CAMPO1, 0), Currency(17));
  EXPECT_EQ(C(casilla::HOJA_DESDE, 7), Currency(353));
  EXPECT_EQ(C(casilla::HOJA_HASTA, 7), Currency(762));
  EXPECT_EQ(C(casilla::ATRIB_CM_5, 7), Currency(40));
  EXPECT_EQ(C(casilla::RES_CMA_ATRIBUCION, 0), Currency(110));  // the column's own totals take every entity
  EXPECT_EQ(C(casilla::ATRIB_CM_5, 0), Currency(70));
  GrabarHojaPedida(c, 0, "000001");
  Entidad(0, "C", "B1", 8, 1);
  EXPECT_EQ(columnaBloque, Casillas::kColumnaTrabajo);
  EXPECT_EQ(C(casilla::HOJAS_ATRIBUCION, 0), Currency(2));
  EXPECT_EQ(C(casilla::ATRIB_PERCEPTOR, 7), Currency(3));
  EXPECT_EQ(e.EntidadesAtribucion(3, 0).Marca, 9999);
  EXPECT_EQ(e.EntidadesAtribucion(1, 0).Marca, 357);
}

TEST_F(Entidades, ANonResidentEntityKeepsTheColumnsBlock) {
  Entidad(0, "D", "", 5, 100, " x-77 ");
  EXPECT_EQ(C(casilla::ATRIB_CONTADOR, 0), Currency(0));
  EXPECT_EQ(C(casilla::ATRIB_CONTADOR_NO_RESIDENTE, 0), Currency(5));
  EXPECT_EQ(e.EntidadesAtribucion(1, 0).Nif, "X-77");
  // The block is taken all the same: the next entity does not overwrite it.
  Entidad(0, "D", "B9", 6, 50);
  EXPECT_EQ(columnaBloque, Casillas::kColumnaTrabajo);
  EXPECT_EQ(C(casilla::ATRIB_CM_5, 0), Currency(100));
  EXPECT_EQ(C(casilla::ATRIB_CONTADOR_NO_RESIDENTE, 0), Currency(5));
}

TEST_F(Entidades, PerceptorCodes) {
  struct Caso {
    const char* perceptor;
    int columna;
    bool conyuge;
    int codigo;
  } casos[] = {{"D", 0, true, 2}, {"C", 0, true, 3}, {".", 0, true, 4}, {" ", 0, false, 2},
               {"2", 0, true, 5}, {"C", 2, true, 2}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.perceptor);
    InicializarMatrices(e);
    ColumnasFamilia(e, k.conyuge);
    e.EntidadesAtribucion.Vaciar();
    Entidad(k.columna, k.perceptor, "B1", 1, 1);
    EXPECT_EQ(C(casilla::ATRIB_PERCEPTOR, k.columna), Currency(k.codigo));
  }
}

TEST_F(Entidades, TheFiftyFirstEntityIsAnError) {
  for (int k = 1; k <= kEntidadesColumna; ++k) Entidad(1, "D", qPrintable(QString("B%1").arg(k)), k, 1);
  EXPECT_EQ(C(casilla::HOJAS_ATRIBUCION, 1), Currency(kEntidadesColumna - 1));
  try {
    Entidad(1, "D", "B51", 51, 1);
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.numero(), err::IndiceFueraDeIntervalo);
  }
  EXPECT_EQ(C(casilla::HOJAS_ATRIBUCION, 1), Currency(kEntidadesColumna - 1));
  // Through the movable-capital reader the row is reported and left for that column.
  GuionErrores guion;
  guion.Informe();
  tributacion = "I";
  LeerCapitalMobiliario(c, FilaMobiliario({{"ClaseActivoRenta", "1"}, {"Perceptor1", "D"}, {"NIF", "B51"},
                                           {"PorcentajeParticipacion", 100}, {"IngresosIntegros", 10},
                                           {"ClaseActivoPatrimonio", "E"}, {"Saldo3112", 70}}),
                        "000001", tributacion, marca);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(C(casilla::PAT_DEPOSITOS, 1), Currency(0));
  EXPECT_EQ(C(casilla::PAT_DEPOSITOS, 0), Currency(70));  // the joint column's register had room
}

TEST_F(Entidades, KindsOfActivities) {
  // Direct estimation in its start-up years: 20 % of the yield up to 100000 is reduced.
  Matriz<Currency> a(127);
  a(56) = 150000;
  a(57) = 9;
  int bloque = 1;
  const FilaMemoria fila = FilaCon({"IdentificacionNoResidente"}, {{"Contador", 3}, {"CriterioCobrosPagos", "Sí"}});
  EntidadAtribucion(e, bloque, 1, "D", "B1", 100, "DS", a, "Sí", fila);
  EXPECT_EQ(a(58), Currency(20000));
  EXPECT_EQ(a(56), Currency(130000));
  EXPECT_EQ(C(casilla::ATRIB_ACT_REDUCCION_INICIO, 1), Currency(20000));
  EXPECT_EQ(C(casilla::ATRIB_ACT_NETO, 1), Currency(130000));
  EXPECT_EQ(C(casilla::RES_AE_ATRIBUCION, 1), Currency(130000));
  EXPECT_EQ(C(casilla::ATRIB_CLASE, 1), Currency(6));
  EXPECT_EQ(C(casilla::ATRIB_FORMA_ACTIVIDAD, 1), Currency(2));
  EXPECT_EQ(C(casilla::ATRIB_CRITERIO_CAJA, 1), Currency(1));
  // On a sheet the reduced part is also kept for the person.
  bloque = 1;
  a.Vaciar();
  a(56) = 1000, a(57) = 9;
  EntidadAtribucion(e, bloque, 1, "D", "B2", 100, "DN", a, "No", fila);
  EXPECT_EQ(bloque, Casillas::kColumnaTrabajo);
  EXPECT_EQ(e.ImportesPersona(1).Importe(40), Currency(9));
  EXPECT_EQ(C(casilla::ATRIB_FORMA_ACTIVIDAD, 7), Currency(1));
  GrabarHojaPedida(c, 1, "000001");
  // Modules: the previous pass's reductions in proportion to the yield.
  auto& ip = e.ImportesPersona(1).Importe;
  ip(47) = 10000, ip(48) = 500, ip(49) = 300, ip(50) = 200;
  a.Vaciar();
  a(31) = 5000;
  bloque = 1;
  EntidadAtribucion(e, bloque, 1, "D", "B3", 100, "B", a, "No", fila);
  EXPECT_EQ(a(32), Currency(500));
  EXPECT_EQ(C(casilla::ATRIB_ACT_NETO, 7), Currency(4500));
  EXPECT_EQ(C(casilla::ATRIB_ACT_PARTE_REDUCCIONES, 7), Currency(500));
}

TEST_F(Entidades, RealEstateFillsItsPropertySlot) {
  Matriz<Currency> a(12);
  a(3) = 800;
  a(6) = 1059;
  for (int j = 7; j <= 11; ++j) a(j) = j;
  int bloque = 0;
  EntidadAtribucion(e, bloque, 0, "D", "B1", 100, "I", a, "No", FilaCon({"IdentificacionNoResidente"}, {{"Contador", 1}}));
  EXPECT_EQ(C(casilla::ATRIB_INM_3, 0), Currency(800));
  EXPECT_EQ(C(casilla::RES_INM_ATRIBUCION, 0), Currency(800));
  for (int j = 0; j < 4; ++j) EXPECT_EQ(C(casilla::HUECO_INMUEBLE_ENTIDAD_9 + j, 0), Currency(7 + j));
  EXPECT_EQ(C(casilla::HUECO_INMUEBLE_ENTIDAD_9_ENTRADA_11, 0), Currency(11));
  // Further entities' sheets reach the slot boxes.
  a(6) = 1700;
  EntidadAtribucion(e, bloque, 0, "D", "B2", 100, "I", a, "No", FilaCon({"IdentificacionNoResidente"}, {{"Contador", 2}}));
  EXPECT_EQ(C(casilla::HOJA_HASTA, 7), Currency(kFinEntidadInmueble));
  EXPECT_EQ(C(casilla::DED_PARTO_MULTIPLE_ASTURIAS, 7), Currency(11));
}

}  // namespace
}  // namespace vex::prueba
