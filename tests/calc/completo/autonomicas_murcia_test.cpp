// Taxpayers of the Región de Murcia computed whole by the program's run over copies of the
// edition's templates, with figures worked by hand from the agency's Manual práctico de Renta 2022
// (sede.agenciatributaria.gob.es, irpf-2022, c15 gravamen autonómico, Región de Murcia; c17
// deducciones autonómicas, Región de Murcia).
#include <gtest/gtest.h>

#include <QDate>
#include <string>

#include "editions/casillas.h"
#include "tests/calc/completo/autonomico.h"

namespace vex::prueba {
namespace {

using namespace literales;

using AutonomicasMurcia = Autonomico;

// The regional quota of the general base (box 53). Decreto Legislativo 1/2010, disposición
// adicional quinta.4, in the wording of Decreto-ley 4/2022: the four brackets up to 60,000 and,
// above 60,000, 8,716.67 plus 22.70 % of the excess, which the decree fixed apart from the
// bracket below (4,142.62 + 24,606 x 18.22 % would be 8,625.83).
TEST_F(AutonomicasMurcia, ScaleWithTheTopQuotaTheDecreeFixedApart) {
  struct Caso {
    Currency base, cuota;
  } casos[] = {
      {12960.44_eur, 1244.20_eur}, {12960.45_eur, 1244.20_eur},  // 12,960.44 x 9.6 % = 1,244.2022
      {21028.19_eur, 2168.76_eur}, {21028.20_eur, 2168.76_eur},  // 1,244.20 + 8,067.74 x 11.46 %
      {35393.99_eur, 4142.62_eur}, {35394, 4142.62_eur},          // 2,168.76 + 14,365.79 x 13.74 %
      {59999.99_eur, 8625.83_eur},                                // 4,142.62 + 24,605.99 x 18.22 %
      {60000.01_eur, 8716.67_eur},                                // 8,716.67 + 0.01 x 22.70 %
      {61000, 8943.67_eur},                                       // 8,716.67 + 1,000 x 22.70 %
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("13");
    BaseGeneral(k.base);
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::RES_GRAV_BASE_GENERAL_AUT), k.cuota);
  }
}

// Deductions at their income limits, each in the act's wording (Manual, c17, Región de Murcia):
// - the young buyer's dwelling (5 % of 5,000): the general and savings bases "inferior a"
//   24,107.20 (por inversión en vivienda habitual por jóvenes);
// - school material (120 a row): the bases "no supere" 20,000 in an individual return (por gastos
//   en la adquisición de material escolar y libros de texto);
// - the birth of a first child (100): the bases "no supere" 30,000 (por nacimiento o adopción).
TEST_F(AutonomicasMurcia, DeductionsAtTheirIncomeLimits) {
  struct Caso {
    const char* nombre;
    Currency base;
    const char* campo;
    double valor;
    int casilla;
    Currency deduccion;
  } casos[] = {
      {"young dwelling within the limit", 20000, "Vivienda1Murcia", 5000, casilla::DED_VIVIENDA_JOVENES_MURCIA, 250},
      {"young dwelling a cent below it", 24107.19_eur, "Vivienda1Murcia", 5000, casilla::DED_VIVIENDA_JOVENES_MURCIA,
       250},
      {"young dwelling at it", 24107.20_eur, "Vivienda1Murcia", 5000, casilla::DED_VIVIENDA_JOVENES_MURCIA, 0},
      {"school material within the limit", 15000, "GastoLibrosMurcia", 1, casilla::DED_MATERIAL_ESCOLAR_MURCIA, 120},
      {"school material at it", 20000, "GastoLibrosMurcia", 1, casilla::DED_MATERIAL_ESCOLAR_MURCIA, 120},
      {"school material a cent above it", 20000.01_eur, "GastoLibrosMurcia", 1, casilla::DED_MATERIAL_ESCOLAR_MURCIA,
       0},
      {"a birth within the limit", 25000, "HijosNacidosEjerMurcia", 1, casilla::DED_NACIMIENTO_MURCIA, 100},
      {"a birth at it", 30000, "HijosNacidosEjerMurcia", 1, casilla::DED_NACIMIENTO_MURCIA, 100},
      {"a birth a cent above it", 30000.01_eur, "HijosNacidosEjerMurcia", 1, casilla::DED_NACIMIENTO_MURCIA, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Registro("13", QDate(1990, 3, 1));
    BaseGeneral(k.base);
    if (std::string(k.campo) == "HijosNacidosEjerMurcia")
      Fila(13, {{k.campo, k.valor}, {"OrdenHijosNacidosMurcia", 1}});
    else
      Fila(13, {{k.campo, k.valor}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(k.casilla), k.deduccion);
    EXPECT_EQ(Caja(casilla::DED_AUTONOMICAS_MURCIA), k.deduccion);
    EXPECT_EQ(Caja(casilla::RES_DED_AUTONOMICAS), k.deduccion);
  }
}

// More limits, each in the act's wording (Manual, c17, Región de Murcia):
// - a disabled taxpayer's 100: the bases "no supere" 19,000 in an individual return (para
//   contribuyentes con discapacidad, art. 1.Diez);
// - the young tenant's rent (10 % of 3,000): the general base less the personal and family
//   minimum (5,550) "inferior a" 24,380 (por arrendamiento de vivienda habitual, art.
//   1.Diecisiete): 29,929.99 keeps it, 29,930 does not.
TEST_F(AutonomicasMurcia, MoreDeductionsAtTheirIncomeLimits) {
  struct Caso {
    const char* nombre;
    Currency base;
    int discapacidad;
    const char* campo;
    int casilla;
    Currency deduccion;
  } casos[] = {
      {"disability within the limit", 15000, 33, nullptr, casilla::DED_DISCAPACIDAD_MURCIA, 100},
      {"disability at it", 19000, 33, nullptr, casilla::DED_DISCAPACIDAD_MURCIA, 100},
      {"disability a cent above it", 19000.01_eur, 33, nullptr, casilla::DED_DISCAPACIDAD_MURCIA, 0},
      {"rent a cent below the limit", 29929.99_eur, 0, "ArrendamientoMurcia", casilla::DED_ALQUILER_MURCIA, 300},
      {"rent at it", 29930, 0, "ArrendamientoMurcia", casilla::DED_ALQUILER_MURCIA, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Registro("13", QDate(1990, 3, 1), k.discapacidad);
    BaseGeneral(k.base);
    if (k.campo) Fila(13, {{k.campo, 3000}});
    ASSERT_TRUE(Calcular());
    if (k.campo) {
      ASSERT_EQ(Caja(casilla::RES_MIN_TOTAL_AUT), 5550);
    }
    EXPECT_EQ(Caja(k.casilla), k.deduccion);
  }
}

// Who may take the rent (10 % of 3,000, 300): a tenant who "no haya cumplido 35 años" at the
// accrual, or with a disability of 65 % or more whatever the age (Manual práctico de Renta 2022,
// Región de Murcia, por arrendamiento de vivienda habitual, art. 1.Trece). Born in 1988 he is 34 at
// 31 December 2022, born in 1987 he has turned 35.
TEST_F(AutonomicasMurcia, TheRentByTheTenantsAgeOrDisability) {
  struct Caso {
    const char* nombre;
    QDate nacimiento;
    int discapacidad;
    Currency deduccion;
  } casos[] = {
      {"34 at the accrual", QDate(1988, 3, 1), 0, 300},
      {"35 at the accrual", QDate(1987, 3, 1), 0, 0},
      {"50 with 65 %", QDate(1972, 3, 1), 65, 300},
      {"50 with 64 %", QDate(1972, 3, 1), 64, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Registro("13", k.nacimiento, k.discapacidad);
    BaseGeneral(20000);
    Fila(13, {{"ArrendamientoMurcia", 3000}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_ALQUILER_MURCIA), k.deduccion);
  }
}

// A working woman's dependent person, without children (Manual práctico de Renta 2022, Región de
// Murcia, para mujeres trabajadoras, art. 1.Catorce): 400 for an ascendant over 75 or with a
// disability of 65 % or more whatever his age, living with her; a whole year worked gives it whole.
// The bases "no sea superior a" 20,000 in an individual return.
TEST_F(AutonomicasMurcia, AWorkingWomansDependentAscendant) {
  struct Caso {
    const char* nombre;
    QDate nacimiento;
    int discapacidad;
    Currency base, deduccion;
  } casos[] = {
      {"a mother of 65 with 65 %", QDate(1957, 3, 1), 65, 15000, 400},
      {"a mother of 65 with 64 %", QDate(1957, 3, 1), 64, 15000, 0},
      {"a mother of 76", QDate(1946, 3, 1), 0, 15000, 400},
      {"a mother of 75", QDate(1947, 3, 1), 0, 15000, 0},
      {"a mother of 76, the bases at the limit", QDate(1946, 3, 1), 0, 20000, 400},
      {"a mother of 76, the bases a cent above it", QDate(1946, 3, 1), 0, 20000.01_eur, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Registro("13", QDate(1985, 3, 1));
    BDGeneral.Execute("UPDATE Contribuyentes SET Sexo = 'M-Mujer'");
    BDRenta.Execute(
        "INSERT INTO MiembrosUF (Codigo, Nif, Parentesco, FechaNacimiento, Discapacidad, Convivencia, Perceptor, "
        "ImprimeRenta, Calcular, MinusvaliaPsiquica, AyudaTercerasPersonas, RentasAnuales) "
        "VALUES ('000001', '44444444A', 'Madre', ?, ?, 0, 'D-Declarante', '.', 'Sí', 'No', 'No', 0)",
        {k.nacimiento, k.discapacidad});
    BaseGeneral(k.base);
    Fila(13, {{"DiasTrabajadosMujerMurcia", 365}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_MUJERES_TRABAJADORAS_MURCIA), k.deduccion);
    EXPECT_EQ(Caja(casilla::RES_DED_AUTONOMICAS), k.deduccion);
  }
}

// A working woman's children under 18 by their order of birth, every child counting for the order
// (Manual práctico de Renta 2022, Región de Murcia, para mujeres trabajadoras: "computándose todos
// ellos con independencia de que generen derecho a la deducción o no"): after a child of 20 the
// child of 10 is the second, 350; alone, the first, 300. A child of 22 gives nothing but with 65 %,
// a dependent person whatever his age: 400. The whole year worked.
TEST_F(AutonomicasMurcia, AWorkingWomansChildrenByTheirOrderOfBirth) {
  struct Caso {
    const char* nombre;
    QDate mayor;
    int discapacidadMayor;
    bool menor;
    Currency deduccion;
  } casos[] = {
      {"a child of 20 and one of 10", QDate(2002, 3, 1), 0, true, 350},
      {"a child of 10 alone", QDate(), 0, true, 300},
      {"a child of 22 with 65 %", QDate(2000, 3, 1), 65, false, 400},
      {"a child of 22 without", QDate(2000, 3, 1), 0, false, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Registro("13", QDate(1975, 3, 1));
    BDGeneral.Execute("UPDATE Contribuyentes SET Sexo = 'M-Mujer'");
    if (k.mayor.isValid()) Hijo(k.mayor, k.discapacidadMayor, QStringLiteral("55555555K"));
    if (k.menor) Hijo(QDate(2012, 3, 1));
    BaseGeneral(15000);
    Fila(13, {{"DiasTrabajadosMujerMurcia", 365}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_MUJERES_TRABAJADORAS_MURCIA), k.deduccion);
  }
}

}  // namespace
}  // namespace vex::prueba
