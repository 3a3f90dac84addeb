#include "calc/regional/galicia.h"

#include <gtest/gtest.h>

#include "calc/core/calculo.h"
#include "calc/core/ley.h"
#include "calc/core/totales_autonomicos.h"
#include "calc/regional/calculadoras.h"
#include "calc/regional/lectores.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"
#include "tests/calc/regional/base.h"

namespace vex::prueba {
namespace {

using namespace literales;

FilaMemoria FilaGalicia(int contador = 1, const QString& p1 = "D", const QString& p2 = ".") {
  return FilaCon({"CuidadoHijosMenoresGalicia", "MunicipioPequenoGalicia", "HijosGalicia", "PartoMultipleGalicia",
                  "Hijos12Galicia", "NumeroOrdenGalicia", "NumeroOrden2Galicia", "AlquilerViviendaGalicia",
                  "Ayuda3PersonasGalicia", "NuevasTecnologiasGalicia", "AccionesGalicia", "CreacionNuevaEmpresaGalicia",
                  "AccionesCotizanGalicia", "HijosAcogimientoGalicia", "DiasAcogimientoGalicia",
                  "DonacionesInvestigacionGalicia", "InversionClimatizacionGalicia", "CodigoInstalacionGalicia",
                  "EmpresasAgrariasGalicia", "RehabilitacionInmueblesGalicia", "IncendiosGalicia",
                  "PirotecnicoTuiGalicia", "EficienciaEnergeticaGalicia", "HonorariosEnergeticaGalicia",
                  "DeportistasGalicia", "ProyectoAldeasGalicia"},
                 contador, p1, p2);
}

class Galicia : public Regional {
 protected:
  Galicia() { e.ComunidadDeclarante = 11; }
  // The family base: box 190 less box 1726.
  void Base(int columna, Currency base) { C(casilla::DA_BASES, columna) = base; }
};

// ---- Loading ----

TEST_F(Galicia, MunicipalityAndMultipleBirthMakeOneCodeInEitherOrder) {
  FilaMemoria municipio = FilaGalicia(1);
  municipio.Poner("MunicipioPequenoGalicia", "Sí");
  FilaMemoria parto = FilaGalicia(2);
  parto.Poner("HijosGalicia", 2).Poner("PartoMultipleGalicia", "Sí");
  FilaMemoria ninguno = FilaGalicia(3);
  ninguno.Poner("PartoMultipleGalicia", "Sí");  // no children born: no multiple birth
  struct Caso {
    const char* nombre;
    std::vector<const FilaMemoria*> filas;
    Currency codigo, hijos;
  } casos[] = {
      {"municipality then birth", {&municipio, &parto}, 2, 2},
      {"birth then municipality", {&parto, &municipio}, 2, 2},
      {"municipality alone", {&municipio}, 3, 0},
      {"birth alone", {&parto}, 1, 2},
      {"a multiple birth without children", {&ninguno}, 0, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    for (const FilaMemoria* f : k.filas) Repartir(*f);
    EXPECT_EQ(C(casilla::CODIGO_PARTO_MUNICIPIO_GALICIA, 0), k.codigo);
    EXPECT_EQ(C(casilla::DED_NACIMIENTO_GALICIA, 0), k.hijos);
    EXPECT_EQ(C(casilla::DED_NACIMIENTO_GALICIA, 1), k.hijos);  // unscaled
  }
}

TEST_F(Galicia, ChildCareSetsTheCapOfOneHoldersColumn) {
  struct Caso {
    const char* p1;
    const char* p2;
    Currency menores, cuidado0, cuidado1, limite0, marca0;
  } casos[] = {
      {"D", ".", 1, 1500, 1500, 400, 1},
      {"D", ".", 2, 1500, 1500, 600, 1},
      {"D", "C", 1, 1500, 750, 0, 0},  // both holders: the caps stay as they were
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(testing::Message() << k.p1 << k.p2);
    Nueva();
    for (int col = 0; col <= 2; ++col) {
      C(casilla::DESCENDIENTES_MENORES_4_CONVIVENCIA, col) = 1;
      C(casilla::DESCENDIENTES_MENORES_3, col) = k.menores;
    }
    FilaMemoria f = FilaGalicia(1, k.p1, k.p2);
    f.Poner("CuidadoHijosMenoresGalicia", 1500);
    Repartir(f);
    EXPECT_EQ(C(casilla::DED_CUIDADO_HIJOS_GALICIA, 0), k.cuidado0);
    EXPECT_EQ(C(casilla::DED_CUIDADO_HIJOS_GALICIA, 1), k.cuidado1);
    EXPECT_EQ(C(casilla::TOPE_CUIDADO_HIJOS_GALICIA, 0), k.limite0);
    EXPECT_EQ(C(casilla::PROGENITORES_NUMEROSA_LEON, 0), k.marca0);
  }
  // Without a child under four counted, nothing.
  Nueva();
  FilaMemoria f = FilaGalicia(1);
  f.Poner("CuidadoHijosMenoresGalicia", 1500);
  Repartir(f);
  EXPECT_EQ(C(casilla::DED_CUIDADO_HIJOS_GALICIA, 0), 0);
}

// Two minors: 300 each when the taxpayer lives with them "por tiempo igual o superior a 183 días"
// (Manual práctico de Renta 2022, Galicia, por acogimiento de menores), 150 each below; halved in
// each spouse's column.
TEST_F(Galicia, FosterCareByDays) {
  struct Caso {
    int dias;
    Currency conjunta, individual;
  } casos[] = {{0, 600, 300}, {184, 600, 300}, {183, 600, 300}, {182, 300, 150}, {100, 300, 150}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.dias);
    Nueva();
    FilaMemoria f = FilaGalicia(1, "D", "C");
    f.Poner("HijosAcogimientoGalicia", 2).Poner("DiasAcogimientoGalicia", k.dias);
    Repartir(f);
    EXPECT_EQ(C(casilla::DED_ACOGIMIENTO_GALICIA, 0), k.conjunta);
    EXPECT_EQ(C(casilla::DED_ACOGIMIENTO_GALICIA, 1), k.individual);
  }
}

TEST_F(Galicia, RentOfYoungTenantsOnly) {
  struct Caso {
    int edadDeclarante, edadConyuge;
    Currency conjunta, declarante;
  } casos[] = {{35, 40, 4000, 4000}, {36, 36, 0, 0}, {40, 30, 4000, 0}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(testing::Message() << k.edadDeclarante << " " << k.edadConyuge);
    Nueva();
    e.EdadDeclarante = k.edadDeclarante;
    e.EdadConyuge = k.edadConyuge;
    FilaMemoria f = FilaGalicia(5, "D");
    f.Poner("AlquilerViviendaGalicia", 4000);
    Repartir(f);
    EXPECT_EQ(C(casilla::DED_ALQUILER_JOVENES_GALICIA, 0), k.conjunta);
    EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 0), k.conjunta);
    EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_1, 0), k.conjunta.EsCero() ? Currency() : Currency(5));
    EXPECT_EQ(C(casilla::MARCA_NACIMIENTO_COMPARTIDO_AUT, 0), k.conjunta.EsCero() ? Currency() : Currency(1));
    EXPECT_EQ(C(casilla::DED_ALQUILER_JOVENES_GALICIA, 1), k.declarante);
  }
  e.EdadDeclarante = e.EdadConyuge = 30;
}

TEST_F(Galicia, RowFieldsReachTheirBoxes) {
  for (int col = 0; col <= 2; ++col) C(casilla::CONTRIBUYENTES_AYUDA_TERCERAS_PERSONAS, col) = 1;
  FilaMemoria f = FilaGalicia(7, "D", "C");
  f.Poner("Hijos12Galicia", 2).Poner("NumeroOrdenGalicia", 3).Poner("NumeroOrden2Galicia", 1);
  f.Poner("Ayuda3PersonasGalicia", 1000).Poner("NuevasTecnologiasGalicia", 400);
  f.Poner("AccionesGalicia", 1000).Poner("CreacionNuevaEmpresaGalicia", 2000).Poner("AccionesCotizanGalicia", 3000);
  f.Poner("DonacionesInvestigacionGalicia", 600).Poner("InversionClimatizacionGalicia", 800);
  f.Poner("CodigoInstalacionGalicia", "X1").Poner("EmpresasAgrariasGalicia", 4000);
  f.Poner("RehabilitacionInmueblesGalicia", 5000).Poner("IncendiosGalicia", 100).Poner("PirotecnicoTuiGalicia", 200);
  f.Poner("EficienciaEnergeticaGalicia", 10000).Poner("HonorariosEnergeticaGalicia", 200);
  f.Poner("DeportistasGalicia", 300).Poner("ProyectoAldeasGalicia", 6000);
  Repartir(f);
  struct {
    int columna;
    double parte;
  } columnas[] = {{0, 1}, {1, 0.5}, {2, 0.5}};
  for (const auto& k : columnas) {
    SCOPED_TRACE(k.columna);
    const int col = k.columna;
    const auto parte = [&k](double v) { return Currency::DesdeDouble(v * k.parte); };
    EXPECT_EQ(C(casilla::HIJOS_ANTERIORES_GALICIA, col), 2);
    EXPECT_EQ(C(casilla::HIJOS_ANTERIORES_ORDEN_GALICIA, col), 2);
    EXPECT_EQ(C(casilla::ORDEN_HIJOS_GALICIA, col), 3);
    EXPECT_EQ(C(casilla::ORDEN_HIJOS_ANTERIORES_GALICIA, col), 1);
    EXPECT_EQ(C(casilla::DED_AYUDA_TERCERAS_PERSONAS_GALICIA, col), parte(1000));
    EXPECT_EQ(C(casilla::DED_NUEVAS_TECNOLOGIAS_GALICIA, col), 400);  // unscaled
    EXPECT_EQ(C(casilla::NUEVAS_TECNOLOGIAS_GALICIA, col), 400);
    EXPECT_EQ(C(casilla::TITULARES_TECNOLOGIAS_GALICIA, col), 2);
    EXPECT_EQ(C(casilla::DED_ACCIONES_NUEVAS_GALICIA, col), parte(1000));
    EXPECT_EQ(C(casilla::NUEVAS_GALICIA_TOTAL, col), parte(1000));
    EXPECT_EQ(C(casilla::NUEVAS_GALICIA_CONTADOR_1, col), 7);
    EXPECT_EQ(C(casilla::DED_NUEVAS_EMPRESAS_GALICIA, col), parte(2000));
    EXPECT_EQ(C(casilla::ENTIDADES_A_TOTAL, col), parte(2000));
    EXPECT_EQ(C(casilla::DED_MAB_GALICIA, col), parte(3000));
    EXPECT_EQ(C(casilla::ENTIDADES_B_TOTAL, col), parte(3000));
    EXPECT_EQ(C(casilla::DED_INVESTIGACION_GALICIA, col), parte(600));
    EXPECT_EQ(C(casilla::DONACIONES_INVESTIGACION_GALICIA, col), parte(600));
    EXPECT_EQ(C(casilla::DED_RENOVABLES_GALICIA, col), parte(800));
    EXPECT_EQ(C(casilla::CONTADOR_RENOVABLES_GALICIA, col), 7);
    EXPECT_EQ(C(casilla::DED_EMPRESAS_AGRARIAS_GALICIA, col), parte(4000));
    EXPECT_EQ(C(casilla::AGRARIAS_GALICIA_TOTAL, col), parte(4000));
    EXPECT_EQ(C(casilla::DED_CENTROS_HISTORICOS_GALICIA, col), parte(5000));
    EXPECT_EQ(C(casilla::REHABILITACION_INMUEBLES_GALICIA, col), parte(5000));
    EXPECT_EQ(C(casilla::DED_INCENDIOS_GALICIA, col), parte(100));
    EXPECT_EQ(C(casilla::DED_PIROTECNICO_GALICIA, col), parte(200));
    EXPECT_EQ(C(casilla::OBRAS_EFICIENCIA_GALICIA, col), parte(10000));
    EXPECT_EQ(C(casilla::HONORARIOS_EFICIENCIA_GALICIA, col), parte(200));
    EXPECT_EQ(C(casilla::CONTADOR_EFICIENCIA_GALICIA, col), 7);
    EXPECT_EQ(C(casilla::DEPORTISTAS_GALICIA, col), parte(300));
    EXPECT_EQ(C(casilla::BASE_ALDEAS_GALICIA, col), parte(6000));
    EXPECT_EQ(C(casilla::MARCA_ALDEAS_GALICIA, col), 1);
  }
}

TEST_F(Galicia, OneHoldersTechnologiesMarkOneHolder) {
  FilaMemoria f = FilaGalicia(1, "C", ".");
  f.Poner("NuevasTecnologiasGalicia", 100);
  Repartir(f);
  EXPECT_EQ(C(casilla::TITULARES_TECNOLOGIAS_GALICIA, 0), 1);
  EXPECT_EQ(C(casilla::TITULARES_TECNOLOGIAS_GALICIA, 2), 1);
}

// ---- Final computing ----

TEST_F(Galicia, BirthsByOrderIncomeAndColumn) {
  struct Caso {
    const char* nombre;
    int columna;
    Currency base, nacidos, ordenUltimo, multiples, codigo;  // the core's count (1467, 1469, 1613) and 676
    Currency cargados, ordenCargado;                         // the loader's (1465, 1619)
    Currency deduccion;
  } casos[] = {
      {"second child, joint", 0, 20000, 1, 2, 0, 0, 0, 0, 1200},
      {"second child in a small municipality with a multiple birth", 0, 20000, 1, 2, 0, 2, 0, 0, 1440},
      {"twins as first and second children", 0, 20000, 2, 2, 2, 0, 0, 0, 3120},
      {"third child", 0, 20000, 1, 3, 0, 0, 0, 0, 2400},
      {"second child above the low base", 0, 25000, 1, 2, 0, 0, 0, 0, 300},
      {"above the low base, married individual column", 1, 25000, 1, 2, 0, 0, 0, 0, 150},
      {"two children above the low base", 0, 25000, 2, 2, 0, 0, 0, 0, 720},
      {"second child, married individual column", 1, 20000, 1, 2, 0, 0, 0, 0, 600},
      {"a shared loaded child of order 3", 0, 15000, 0, 0, 0, 0, 0.5_eur, 3, 1200},
      {"a loaded first child", 0, 15000, 0, 0, 0, 0, 1, 1, 360},
      {"a loaded child above the low base", 0, 25000, 0, 0, 0, 0, 1, 1, 300},
      {"a loaded multiple birth above the low base", 0, 25000, 0, 0, 0, 1, 1, 1, 360},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    const int col = k.columna;
    Base(col, k.base);
    C(casilla::HIJOS_NACIDOS, col) = k.nacidos;
    C(casilla::ORDEN_ULTIMO_HIJO, col) = k.ordenUltimo;
    C(casilla::NACIMIENTOS_MULTIPLES, col) = k.multiples;
    C(casilla::CODIGO_PARTO_MUNICIPIO_GALICIA, col) = k.codigo;
    C(casilla::DED_NACIMIENTO_GALICIA, col) = k.cargados;
    C(casilla::ORDEN_HIJOS_GALICIA, col) = k.ordenCargado;
    Finales(col);
    EXPECT_EQ(C(casilla::DED_NACIMIENTO_GALICIA, col), k.deduccion);
    EXPECT_EQ(C(casilla::DED_AUTONOMICAS_GALICIA, col), k.deduccion);
    EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, col), k.deduccion);
  }
}

TEST_F(Galicia, BirthDetailsByOrder) {
  // Twins as first and second children in the joint column.
  Base(0, 20000);
  C(casilla::HIJOS_NACIDOS, 0) = 2;
  C(casilla::ORDEN_ULTIMO_HIJO, 0) = 2;
  C(casilla::NACIMIENTOS_MULTIPLES, 0) = 2;
  Finales(0);
  EXPECT_EQ(C(casilla::NACIMIENTOS_ORDEN_1_AUT, 0), 1);
  EXPECT_EQ(C(casilla::NACIMIENTOS_ORDEN_1_MULTIPLE_AUT, 0), 1);
  EXPECT_EQ(C(casilla::NACIMIENTOS_ORDEN_2_AUT, 0), 1);
  EXPECT_EQ(C(casilla::NACIMIENTOS_ORDEN_2_MULTIPLE_AUT, 0), 1);
  EXPECT_EQ(C(casilla::MARCA_HIJOS_COMPARTIDOS_AUT, 0), 2);
  EXPECT_EQ(C(casilla::MARCA_MUNICIPIO_PEQUENO_PARTO_GALICIA, 0), 0);
  // A third child in a small municipality, in a married individual column: the details halved.
  C(casilla::HIJOS_NACIDOS, 1) = 1;
  C(casilla::ORDEN_ULTIMO_HIJO, 1) = 3;
  C(casilla::CODIGO_PARTO_MUNICIPIO_GALICIA, 1) = 3;
  Base(1, 20000);
  Finales(1);
  EXPECT_EQ(C(casilla::NACIMIENTOS_ORDEN_3_AUT, 1), 0.5_eur);
  EXPECT_EQ(C(casilla::MARCA_MUNICIPIO_PEQUENO_PARTO_GALICIA, 1), 1);
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_GALICIA, 1), 1440);  // 2400 and a fifth, halved
}

TEST_F(Galicia, ChildrenOfTheTwoPreviousYears) {
  struct Caso {
    const char* nombre;
    int columna;
    Currency base, anteriores, orden;
    Currency deduccion, primero;
  } casos[] = {
      {"a second child, joint", 0, 20000, 1, 2, 1200, 0},
      {"two children from the first, joint", 0, 20000, 2, 1, 1560, 0.5_eur},
      {"above the low base, joint", 0, 25000, 1, 2, 300, 0},
      {"above the low base, married individual column", 1, 25000, 1, 1, 150, 0.5_eur},
      {"above the higher base", 0, 31000.01_eur, 1, 2, 0, 0},
      {"married individual column within the low base", 1, 20000, 1, 2, 600, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    const int col = k.columna;
    Base(col, k.base);
    C(casilla::HIJOS_ANTERIORES_GALICIA, col) = C(casilla::HIJOS_ANTERIORES_ORDEN_GALICIA, col) = k.anteriores;
    C(casilla::ORDEN_HIJOS_ANTERIORES_GALICIA, col) = k.orden;
    Finales(col);
    EXPECT_EQ(C(casilla::HIJOS_ANTERIORES_GALICIA, col), k.deduccion);
    EXPECT_EQ(C(casilla::DED_NACIMIENTO_GALICIA, col), k.deduccion);
    EXPECT_EQ(C(casilla::MARCA_HIJOS_ANTERIORES_GALICIA, col), k.deduccion.EsCero() ? Currency() : Currency(2));
    EXPECT_EQ(C(casilla::HIJOS_ANTERIORES_ORDEN_1_GALICIA, col), k.primero);
  }
  // Without them, the core's amount of earlier children, halved in a married individual column.
  Nueva();
  C(casilla::HIJOS_ANTERIORES_IMPORTE_GALICIA, 1) = 300;
  Finales(1);
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_GALICIA, 1), 150);
  EXPECT_EQ(C(casilla::MARCA_HIJOS_ANTERIORES_GALICIA, 1), 2);
}

// The earlier edition loads the children of earlier years by the row's share into box 1245 alone;
// their amounts by order count those loaded.
TEST_F(Galicia, TheEarlierEditionLoadsEarlierChildrenByTheRowsShare) {
  e.LeyEjercicio = LeyDeEjercicio(2021);
  ASSERT_NE(e.LeyEjercicio, nullptr);
  FilaMemoria f = FilaGalicia(1, "D", "C");
  f.Poner("Hijos12Galicia", 1).Poner("NumeroOrden2Galicia", 2);
  Repartir(f);
  EXPECT_EQ(C(casilla::HIJOS_ANTERIORES_GALICIA, 0), 1);
  EXPECT_EQ(C(casilla::HIJOS_ANTERIORES_GALICIA, 1), 0.5_eur);
  EXPECT_EQ(C(casilla::HIJOS_ANTERIORES_ORDEN_GALICIA, 0), 0);
  EXPECT_EQ(C(casilla::HIJOS_ANTERIORES_ORDEN_GALICIA, 1), 0);
  Base(0, 20000);
  Finales(0);
  EXPECT_EQ(C(casilla::DED_NACIMIENTO_GALICIA, 0), 1200);
  EXPECT_EQ(C(casilla::DED_AUTONOMICAS_GALICIA, 0), 1200);
}

TEST_F(Galicia, ChildCareAndHelpOfThirdPersons) {
  struct Caso {
    const char* nombre;
    int columna;
    Currency base, cuidado, menores, ayuda;
    Currency deduccion, limite, ayudaDeduccion;
  } casos[] = {
      {"one child, joint", 0, 30000, 1500, 1, 0, 400, 0, 0},
      {"two children, joint", 0, 30000, 3000, 2, 0, 600, 0, 0},
      {"married individual column", 1, 20000, 1500, 1, 0, 200, 200, 0},
      {"above the individual limit", 1, 22000.01_eur, 1500, 1, 0, 0, 0, 0},
      {"above the joint limit", 0, 31000.01_eur, 1500, 1, 0, 0, 0, 0},
      {"help of third persons", 0, 30000, 1500, 1, 8000, 400, 0, 600},
      {"help of third persons without child care", 0, 30000, 0, 0, 3000, 0, 0, 300},
      {"help above the limit", 0, 31000.01_eur, 0, 0, 3000, 0, 0, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    const int col = k.columna;
    Base(col, k.base);
    C(casilla::DED_CUIDADO_HIJOS_GALICIA, col) = k.cuidado;
    C(casilla::DESCENDIENTES_MENORES_3, col) = k.menores;
    C(casilla::DESCENDIENTES_MENORES_4_CONVIVENCIA, col) = k.menores;
    C(casilla::DED_AYUDA_TERCERAS_PERSONAS_GALICIA, col) = k.ayuda;
    Finales(col);
    EXPECT_EQ(C(casilla::DED_CUIDADO_HIJOS_GALICIA, col), k.deduccion);
    EXPECT_EQ(C(casilla::TOPE_CUIDADO_HIJOS_GALICIA, col), k.limite);
    EXPECT_EQ(C(casilla::DED_AYUDA_TERCERAS_PERSONAS_GALICIA, col), k.ayudaDeduccion);
    EXPECT_EQ(C(casilla::BASE_AYUDA_TERCERAS_PERSONAS_GALICIA, col), k.ayuda);
    EXPECT_EQ(C(casilla::BASE_CUIDADO_HIJOS_GALICIA, col), k.deduccion.EsCero() ? Currency() : k.cuidado);
  }
}

TEST_F(Galicia, RentOfYoungTenantsWithinTheLimit) {
  struct Caso {
    const char* nombre;
    int columna, discapacidad;
    Currency base, hijos, rentaVecina;
    Currency deduccion;
  } casos[] = {
      {"declarant's column", 1, 0, 18000, 0, 0, 300},
      {"the spouse's column also has rent", 1, 0, 18000, 0, 1000, 150},
      {"two children", 1, 0, 18000, 2, 0, 600},
      {"disabled declarant", 1, 33, 18000, 0, 0, 400},
      {"base at the limit", 1, 0, 22000, 0, 0, 300},
      {"base above the limit", 1, 0, 22000.01_eur, 0, 0, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.DiscapacidadDeclarante = k.discapacidad;
    const int col = k.columna;
    C(casilla::DA_BASES, col) = k.base;
    C(casilla::DED_ALQUILER_JOVENES_GALICIA, col) = C(casilla::ALQUILER_TOTAL, col) =
        C(casilla::ALQUILER_ARRENDADOR_1, col) = 4000;
    C(casilla::CONTADOR_ARRENDADOR_1, col) = 1;
    C(casilla::HIJOS_GALICIA_CUIDADO, col) = k.hijos;
    C(casilla::DED_ALQUILER_JOVENES_GALICIA, col + 1) = k.rentaVecina;
    Finales(col);
    EXPECT_EQ(C(casilla::DED_ALQUILER_JOVENES_GALICIA, col), k.deduccion);
    EXPECT_EQ(C(casilla::DED_ALQUILER_AUTONOMICA, col), k.deduccion);
    EXPECT_EQ(C(casilla::ALQUILER_TOTAL, col), k.deduccion.EsCero() ? Currency() : Currency(4000));
    EXPECT_EQ(C(casilla::HIJOS_CUIDADO_CONYUGE_GALICIA, col), k.hijos);
  }
  e.DiscapacidadDeclarante = 0;
  // The joint column takes the spouses' rent boxes from their person records.
  Nueva();
  C(casilla::DA_BASES, 0) = 18000;
  C(casilla::DED_ALQUILER_JOVENES_GALICIA, 0) = 4000;
  e.ImportesPersona(1).Importe(42) = 4000;
  e.ImportesPersona(1).Importe(44) = 4000;
  Finales(0);
  EXPECT_EQ(C(casilla::DED_ALQUILER_JOVENES_GALICIA, 0), 300);
  EXPECT_EQ(C(casilla::ALQUILER_ARRENDADOR_1, 0), 4000);
  EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 0), 4000);
}

TEST_F(Galicia, TechnologiesShareTheirCapAmongHolders) {
  struct Caso {
    int columna;
    Currency importe, titulares, deduccion;
  } casos[] = {{0, 1000, 2, 100}, {1, 1000, 2, 50}, {1, 1000, 1, 100}, {1, 200, 2, 50}, {1, 100, 1, 30},
               {1, 1000, 0, 100}};  // no holders recorded: the whole cap, never a division by 0
  for (const Caso& k : casos) {
    SCOPED_TRACE(testing::Message() << k.columna << " " << k.importe.TextoC().toStdString() << " "
                                    << k.titulares.TextoC().toStdString());
    Nueva();
    C(casilla::DED_NUEVAS_TECNOLOGIAS_GALICIA, k.columna) = k.importe;
    C(casilla::TITULARES_TECNOLOGIAS_GALICIA, k.columna) = k.titulares;
    Finales(k.columna);
    EXPECT_EQ(C(casilla::DED_NUEVAS_TECNOLOGIAS_GALICIA, k.columna), k.deduccion);
  }
}

TEST_F(Galicia, AidsAtTheAverageRegionalRate) {
  C(casilla::RES_BL_GENERAL, 1) = 15000;
  C(casilla::BI_GENERAL_REDUCCIONES, 1) = 20000;
  C(casilla::TIPO_MEDIO_AUTONOMICO, 1) = 0.1_eur;
  C(casilla::TIPO_MEDIO_ESTATAL, 1) = 0.02_eur;
  C(casilla::TIPO_MEDIO_ESTATAL_ANUALIDADES, 1) = 0.005_eur;
  C(casilla::TIPO_MEDIO_AUTONOMICO_ANUALIDADES, 1) = 0.005_eur;
  C(casilla::DED_INCENDIOS_GALICIA, 1) = 1000;
  C(casilla::DED_PIROTECNICO_GALICIA, 1) = 0;
  C(casilla::DEPORTISTAS_GALICIA, 1) = 2000;
  Finales(1);
  EXPECT_EQ(C(casilla::DED_INCENDIOS_GALICIA, 1), 97.50_eur);  // 750 at 13 %
  EXPECT_EQ(C(casilla::DED_DEPORTISTAS_GALICIA, 1), 195);        // 1500 at 13 %
  // Without a base left after the minimums, nothing.
  C(casilla::RES_BL_GENERAL, 2) = 0;
  C(casilla::BI_GENERAL_REDUCCIONES, 2) = 20000;
  C(casilla::DED_INCENDIOS_GALICIA, 2) = 1000;
  Finales(2);
  EXPECT_EQ(C(casilla::DED_INCENDIOS_GALICIA, 2), 0);
}

TEST_F(Galicia, EnergyEfficiencyWorksAndFees) {
  C(casilla::OBRAS_EFICIENCIA_GALICIA, 1) = 10000;
  C(casilla::HONORARIOS_EFICIENCIA_GALICIA, 1) = 200;
  C(casilla::HONORARIOS_EFICIENCIA_GALICIA, 0) = 400;
  Finales(1);
  Finales(0);
  EXPECT_EQ(C(casilla::DED_EFICIENCIA_ENERGETICA_GALICIA, 1), 1500);
  EXPECT_EQ(C(casilla::PORCENTAJE_HONORARIOS_EFICIENCIA_GALICIA, 1), 100);
  EXPECT_EQ(C(casilla::DED_EFICIENCIA_ENERGETICA_GALICIA, 0), 300);  // the joint fees' cap of a couple
}

// The works' base is at most 9,000 "por contribuyente" (Manual práctico de Renta 2022, Galicia, por
// obras de mejora de eficiencia energética): 15 % of 18,000 when both spouses paid 10,000 each,
// of 9,000 when one of them paid 20,000 alone.
TEST_F(Galicia, EnergyEfficiencyBaseForEachSpouseWhoPaid) {
  struct Caso {
    const char* nombre;
    Currency declarante, conyuge, deduccion;
  } casos[] = {{"both spouses", 10000, 10000, 2700}, {"the declarant alone", 20000, 0, 1350}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    C(casilla::OBRAS_EFICIENCIA_GALICIA, 1) = k.declarante;
    C(casilla::OBRAS_EFICIENCIA_GALICIA, 2) = k.conyuge;
    C(casilla::OBRAS_EFICIENCIA_GALICIA, 0) = k.declarante + k.conyuge;
    Finales(0);
    EXPECT_EQ(C(casilla::DED_EFICIENCIA_ENERGETICA_GALICIA, 0), k.deduccion);
  }
}

TEST_F(Galicia, LargeFamilies) {
  struct Caso {
    const char* nombre;
    int grado, columna, discapacidad;
    bool sinCaducidad;
    const char* tributacion;
    Currency marcaCore, caducada;
    Currency deduccion, general, especial, copia, marca;
  } casos[] = {
      {"general, joint", 1, 0, 0, false, "C", 1, 0, 250, 0, 0, 0, 1},
      {"special, disabled declarant, married individual", 2, 1, 65, false, "C", 1, 0, 400, 0, 0, 0, 1},
      {"a title without expiry date", 1, 0, 0, true, "C", 1, 0, 250, 1, 0, 1, 1},
      {"special without expiry date", 2, 0, 0, true, "C", 2, 0, 400, 0, 1, 2, 2},
      {"no marker yet with a spouse", 1, 0, 0, false, "C", 0, 0, 250, 0, 0, 0, 2},
      {"individual taxation, two ascendants", 1, 0, 0, false, "I", 2, 0, 125, 0, 0, 0, 2},
      {"a title not covering the year", 1, 0, 0, false, "C", 1, 1, 0, 0, 0, 0, 1},
      {"no large family", 0, 0, 0, true, "C", 1, 0, 0, 0, 0, 0, 1},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    e.GradoFamiliaNumerosa = k.grado;
    e.DiscapacidadDeclarante = k.discapacidad;
    e.FamiliaNumerosaSinCaducidad = k.sinCaducidad;
    C(casilla::DFN_ASCENDIENTES, k.columna) = k.marcaCore;
    C(casilla::MARCA_TITULO_CADUCADO, k.columna) = k.caducada;
    Finales(k.columna, k.tributacion);
    EXPECT_EQ(C(casilla::DED_FAMILIA_NUMEROSA_GALICIA, k.columna), k.deduccion);
    EXPECT_EQ(C(casilla::MARCA_NUMEROSA_GENERAL_GALICIA, k.columna), k.general);
    EXPECT_EQ(C(casilla::MARCA_NUMEROSA_ESPECIAL_GALICIA, k.columna), k.especial);
    EXPECT_EQ(C(casilla::ASCENDIENTES_NUMEROSA_GALICIA, k.columna), k.copia);
    EXPECT_EQ(C(casilla::DFN_ASCENDIENTES, k.columna), k.marca);
  }
  e.GradoFamiliaNumerosa = 0;
  e.DiscapacidadDeclarante = 0;
  e.FamiliaNumerosaSinCaducidad = false;
}

// Rates and caps of the Manual práctico de Renta 2022, Galicia. Agricultural companies: 20 % of
// the investment, "el límite máximo conjunto de la deducción es de 20.000 euros" (30,000 gives
// 6,000; 100,000 gives the cap itself, 100,005 would give 20,001).
TEST_F(Galicia, InvestmentsDonationsAndDwellings) {
  struct Caso {
    int casilla;
    Currency importe, deduccion;
    int detalle;
  } casos[] = {
      {casilla::DED_ACCIONES_NUEVAS_GALICIA, 10000, 2000, casilla::ACCIONES_NUEVAS_GALICIA_DETALLE},
      {casilla::DED_ACCIONES_NUEVAS_GALICIA, 50000, 8000, casilla::ACCIONES_NUEVAS_GALICIA_DETALLE},
      {casilla::DED_NUEVAS_EMPRESAS_GALICIA, 10000, 3000, casilla::ACCIONES_DETALLE},
      {casilla::DED_NUEVAS_EMPRESAS_GALICIA, 30000, 6000, casilla::ACCIONES_DETALLE},
      {casilla::DED_MAB_GALICIA, 40000, 1000, casilla::ACCIONES_MAB_DETALLE},
      {casilla::DED_MAB_GALICIA, 10000, 375, casilla::ACCIONES_MAB_DETALLE},
      {casilla::DED_EMPRESAS_AGRARIAS_GALICIA, 30000, 6000, casilla::AGRARIAS_GALICIA_DETALLE},
      {casilla::DED_EMPRESAS_AGRARIAS_GALICIA, 100000, 20000, casilla::AGRARIAS_GALICIA_DETALLE},
      {casilla::DED_EMPRESAS_AGRARIAS_GALICIA, 100005, 20000, casilla::AGRARIAS_GALICIA_DETALLE},
      {casilla::DED_CENTROS_HISTORICOS_GALICIA, 70000, 9000, 0},
      {casilla::DED_CENTROS_HISTORICOS_GALICIA, 1000, 150, 0},
      {casilla::DED_INVESTIGACION_GALICIA, 1000, 250, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(testing::Message() << k.casilla << " " << k.importe.TextoC().toStdString());
    Nueva();
    C(k.casilla, 1) = k.importe;
    C(casilla::CUOTA_INTEGRA_AUT, 1) = 30000;  // a regional quota that bounds none of them
    Finales(1);
    EXPECT_EQ(C(k.casilla, 1), k.deduccion);
    if (k.detalle) {
      EXPECT_EQ(C(k.detalle, 1), k.deduccion);
    }
    EXPECT_EQ(C(casilla::DED_AUTONOMICAS_GALICIA, 1), k.deduccion);
  }
  // Donations within a tenth of the regional quota; renewables capped by column; model villages.
  Nueva();
  C(casilla::DED_INVESTIGACION_GALICIA, 1) = 10000;
  C(casilla::CUOTA_INTEGRA_AUT, 1) = 2000;
  C(casilla::DED_RENOVABLES_GALICIA, 1) = C(casilla::DED_RENOVABLES_GALICIA, 0) = 20000;
  C(casilla::CONTADOR_RENOVABLES_GALICIA, 1) = C(casilla::CONTADOR_RENOVABLES_GALICIA, 0) = 3;
  C(casilla::BASE_ALDEAS_GALICIA, 1) = 20000;
  C(casilla::CONTADOR_RENOVABLES_GALICIA, 2) = 4;
  Finales(0);
  Finales(1);
  Finales(2);
  EXPECT_EQ(C(casilla::DED_INVESTIGACION_GALICIA, 1), 200);
  EXPECT_EQ(C(casilla::DED_RENOVABLES_GALICIA, 1), 280);
  EXPECT_EQ(C(casilla::BASE_RENOVABLES_GALICIA, 1), 20000);
  // The declarant alone invested: the joint column has his 280 (Manual práctico de Renta 2022,
  // Galicia, climatización y agua caliente: "en declaración conjunta el límite será aplicable
  // respecto a cada uno de los contribuyentes que cumplan los requisitos").
  EXPECT_EQ(C(casilla::DED_RENOVABLES_GALICIA, 0), 280);
  EXPECT_EQ(C(casilla::CONTADOR_RENOVABLES_GALICIA, 1), 3);
  EXPECT_EQ(C(casilla::CONTADOR_RENOVABLES_GALICIA, 2), 0);  // an installation code without an installation
  EXPECT_EQ(C(casilla::DED_ALDEAS_GALICIA, 1), 1350);
  EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, 1), 200 + 280 + 1350);
}

// Both spouses invested 10,000 each (20,000 in the joint column): 5 % is 1,000, within 280 for
// each of them, 560 in the joint column; one spouse's investment alone keeps 280 there.
TEST_F(Galicia, RenewablesCapForEachSpouseWhoInvested) {
  struct Caso {
    const char* nombre;
    Currency declarante, conyuge, conjunta;
  } casos[] = {
      {"both spouses", 10000, 10000, 560},
      {"the spouse alone", 0, 20000, 280},
      {"a joint 3,000, below both caps", 1500, 1500, 150},  // 3,000 x 5 %
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Nueva();
    C(casilla::DED_RENOVABLES_GALICIA, 1) = k.declarante;
    C(casilla::DED_RENOVABLES_GALICIA, 2) = k.conyuge;
    C(casilla::DED_RENOVABLES_GALICIA, 0) = k.declarante + k.conyuge;
    Finales(0);
    EXPECT_EQ(C(casilla::DED_RENOVABLES_GALICIA, 0), k.conjunta);
  }
}

}  // namespace
}  // namespace vex::prueba
