// Taxpayers of Aragón and the Principado de Asturias computed whole by the program's run: the
// regional scales at the edges of their brackets, and deductions at their income limits, each figure
// worked out by hand from the Manual práctico de Renta 2022 (AEAT).
#include <gtest/gtest.h>

#include <QDate>
#include <functional>
#include <string>

#include "editions/casillas.h"
#include "tests/calc/completo/autonomico.h"

namespace vex::prueba {
namespace {

using namespace literales;

using AragonAsturias = Autonomico;

struct Cuota {
  Currency base, cuota;
};

// Aragón's scale (Manual práctico de Renta 2022, gravamen autonómico, Aragón, https://sede.agenciatributaria.gob.es/Sede/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c15-calculo-impuesto-determinacion-cuotas-integras/gravamen-base-liquidable-general/gravamen-autonomico/comunidad-autonoma-aragon.html)
// less the quota of the minimum, 5550 x 9.5 % = 527.25.
TEST_F(AragonAsturias, AragonsScaleAtTheEdgesOfItsBrackets) {
  const Cuota casos[] = {
      {12450, 655.50_eur},      // 1182.75
      {20200, 1585.50_eur},     // 2112.75
      {35200, 3835.50_eur},     // 4362.75
      {50000, 6573.50_eur},     // 7100.75
      {55000, 7598.50_eur},     // 7100.75 + 5000 x 20.5 %
      {60000, 8623.50_eur},     // 9150.75
      {70000, 10923.50_eur},    // 9150.75 + 10000 x 23 %
      {80000, 13223.50_eur},    // 13750.75
      {85000, 14423.50_eur},    // 13750.75 + 5000 x 24 %
      {90000, 15623.50_eur},    // 16150.75
      {100000, 18123.50_eur},   // 16150.75 + 10000 x 25 %
      {130000, 25623.50_eur},   // 26150.75
      {150000, 30723.50_eur},   // 26150.75 + 20000 x 25.5 %, above the top limit
  };
  for (const Cuota& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("02");
    BaseGeneral(k.base);
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::RES_CUOTA_GENERAL_AUT), k.cuota);
  }
}

// Aragón's rent linked to a transfer in payment: 10 % of at most 4800 of rent, when the general and
// savings bases do not exceed 15000 (Manual práctico de Renta 2022, Aragón, arrendamiento de vivienda
// habitual vinculado a determinadas operaciones de dación en pago, https://sede.agenciatributaria.gob.es/Sede/en_gb/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c17-deducciones-autonomicas-cuota/comunidad-autonoma-aragon/arrendamiento-vivienda-habitual-vinculado-operaciones-pago.html).
TEST_F(AragonAsturias, AragonsRentLinkedToATransferInPayment) {
  const struct {
    Currency base, renta, deduccion;
  } casos[] = {{10000, 3000, 300}, {15000, 5000, 480}, {15000.01_eur, 5000, 0}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("02");
    BaseGeneral(k.base);
    Fila(2, {{"ArrendamientoHabitualAragon", k.renta}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_DACION_PAGO_ARAGON), k.deduccion);
  }
}

// Asturias' scale (Manual práctico de Renta 2022, gravamen autonómico, Principado de Asturias,
// https://sede.agenciatributaria.gob.es/Sede/en_gb/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c15-calculo-impuesto-determinacion-cuotas-integras/gravamen-base-liquidable-general/gravamen-autonomico/comunidad-autonoma-principado-asturias.html)
// less the quota of the minimum, 5550 x 10 % = 555. The quota at 70000 is the decree's 11359.32,
// a cent above what the bracket below gives (7791.86 + 16592.80 x 21.5 % = 11359.31).
TEST_F(AragonAsturias, AsturiassScaleAtTheEdgesOfItsBrackets) {
  const Cuota casos[] = {
      {10000, 445},          // 1000
      {12450, 690},          // 1245
      {17707.20_eur, 1320.86_eur},  // 1875.86
      {33007.20_eur, 3462.86_eur},  // 4017.86
      {53407.20_eur, 7236.86_eur},  // 7791.86
      {60000, 8654.31_eur},      // 7791.86 + 6592.80 x 21.5 %
      {70000, 10804.32_eur},     // 11359.32
      {80000, 13054.32_eur},     // 11359.32 + 10000 x 22.5 %
      {90000, 15304.32_eur},     // 15859.32
      {100000, 17804.32_eur},    // 15859.32 + 10000 x 25 %
      {175000, 36554.32_eur},    // 37109.32
      {200000, 42929.32_eur},    // 37109.32 + 25000 x 25.5 %, above the top limit
  };
  for (const Cuota& k : casos) {
    SCOPED_TRACE(k.base.TextoC().toStdString());
    Registro("03");
    BaseGeneral(k.base);
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::RES_CUOTA_GENERAL_AUT), k.cuota);
  }
}

// Asturias: 500 for each person over 65 fostered without pay, when the bases do not exceed 26000,
// with or without a rent (Manual práctico de Renta 2022, Principado de Asturias, acogimiento no
// remunerado de mayores de 65 años, https://sede.agenciatributaria.gob.es/Sede/en_gb/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c17-deducciones-autonomicas-cuota/comunidad-autonoma-principado-asturias/acogimiento-no-remunerado-mayores-65-anos.html);
// 10 % of the urban rent, at most 500, when the bases do not exceed 26000 and the rent exceeds a
// tenth of them (arrendamiento de vivienda habitual, A. En general, https://sede.agenciatributaria.gob.es/Sede/en_gb/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c17-deducciones-autonomicas-cuota/comunidad-autonoma-principado-asturias/arrendamiento-vivienda-habitual.html).
TEST_F(AragonAsturias, AsturiasFosteringOfOver65sAndUrbanRentAtTheirLimit) {
  const struct {
    const char* nombre;
    Currency base;
    const char* campo;
    Currency valor;
    int casilla;
    Currency deduccion;
  } casos[] = {
      {"fostering inside", 20000, "AcogimientoAsturias", 1, casilla::DED_ACOGIMIENTO_MAYORES_ASTURIAS, 500},
      {"fostering at the limit", 26000, "AcogimientoAsturias", 1, casilla::DED_ACOGIMIENTO_MAYORES_ASTURIAS, 500},
      {"fostering a cent above, no rent", 26000.01_eur, "AcogimientoAsturias", 1,
       casilla::DED_ACOGIMIENTO_MAYORES_ASTURIAS, 0},
      {"urban rent inside", 20000, "AlquilerViviendaAsturias", 3000, casilla::DED_ALQUILER_ASTURIAS, 300},
      {"urban rent at the limit", 26000, "AlquilerViviendaAsturias", 3000, casilla::DED_ALQUILER_ASTURIAS, 300},
      {"urban rent at the limit, the cap", 26000, "AlquilerViviendaAsturias", 6000, casilla::DED_ALQUILER_ASTURIAS,
       500},
      {"urban rent a cent above", 26000.01_eur, "AlquilerViviendaAsturias", 3000, casilla::DED_ALQUILER_ASTURIAS, 0},
      {"urban rent not above a tenth of the bases", 26000, "AlquilerViviendaAsturias", 2600,
       casilla::DED_ALQUILER_ASTURIAS, 0},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    Registro("03");
    BaseGeneral(k.base);
    Fila(3, {{k.campo, k.valor}});
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(k.casilla), k.deduccion);
  }
}

// Limits that the bases may not exceed ("no supere"), at them and a cent past them. Aragón: the
// general and savings bases less the taxpayer's and the descendants' minimums, 21000 in an
// individual return, for the care of a dependent person (150) and the rural dwelling of the young
// (5 % of 5000) (Manual práctico de Renta 2022, Aragón, por el cuidado de personas dependientes;
// por adquisición o rehabilitación de vivienda habitual por jóvenes en núcleos rurales): a base of
// 26550 less the minimum of 5550. Asturias: 45000 of the bases for the single parent (500), 35000
// for 20 % of a rural rent of 4000 (Manual práctico de Renta 2022, Principado de Asturias, por
// familias monoparentales; por arrendamiento de vivienda habitual, B. En zonas rurales).
TEST_F(AragonAsturias, EachDeductionAtAndJustPastItsIncomeLimit) {
  const struct {
    const char* nombre;
    const char* comunidad;
    Currency limite;
    std::function<void()> datos;
    int casilla;
    Currency importe;
  } deducciones[] = {
      {"Aragón, a dependent person", "02", 26550, [&] { Fila(2, {{"CuidadoPersonasAragon", 1}}); }, 1123, 150},
      {"Aragón, rural dwelling of the young", "02", 26550, [&] { Fila(2, {{"ViviendaRuralAragon", 5000}}); }, 1861,
       250},
      {"Asturias, single parent", "03", 45000,
       [&] {
         Hijo(QDate(2012, 9, 1));
         Fila(3, {{"AplicaMonoParenAsturias", "Sí"}});
       },
       1706, 500},
      {"Asturias, rural rent", "03", 35000, [&] { Fila(3, {{"AlquilerViviendaRuralAsturias", 4000}}); }, 439, 800},
  };
  for (const auto& d : deducciones)
    for (const Currency base : {d.limite, d.limite + 0.01_eur}) {
      SCOPED_TRACE(std::string(d.nombre) + " " + base.TextoC().toStdString());
      Registro(QString::fromLatin1(d.comunidad), QDate(1990, 3, 1));
      BaseGeneral(base);
      d.datos();
      ASSERT_TRUE(Calcular());
      EXPECT_EQ(Caja(d.casilla), base == d.limite ? d.importe : Currency());
    }
}

// The care of descendants up to 25: 300 for each, the whole of it the year he turns 25; the year
// he turns 26, 300 x the months before the month of his birthday / 12; nothing after. Bases up to
// 35000 in an individual return (Manual práctico de Renta 2022, Principado de Asturias, por el
// cuidado de descendientes o adoptados hasta 25 años de edad, https://sede.agenciatributaria.gob.es/Sede/gl_es/ayuda/manuales-videos-folletos/manuales-practicos/irpf-2022/c17-deducciones-autonomicas-cuota/comunidad-autonoma-principado-asturias/cuidado-descendientes-adoptados-hasta-25-edad.html).
TEST_F(AragonAsturias, AsturiasCareOfDescendantsUpTo25) {
  const struct {
    const char* nombre;
    QDate nacimiento;
    Currency base, deduccion;
  } casos[] = {
      {"a child of 12", QDate(2010, 3, 1), 20000, 300},
      {"turns 27 in the year", QDate(1995, 7, 15), 20000, 0},
      {"a child of 12 at the limit", QDate(2010, 3, 1), 35000, 300},
      {"a child of 12 a cent past it", QDate(2010, 3, 1), 35000.01_eur, 0},
      {"turns 25 in July: whole", QDate(1997, 7, 15), 20000, 300},
      {"turns 25 in January: whole", QDate(1997, 1, 10), 20000, 300},
      {"turns 26 in July: January to June", QDate(1996, 7, 15), 20000, 150},       // 300 x 6 / 12
      {"turns 26 in December: eleven months", QDate(1996, 12, 20), 20000, 275},    // 300 x 11 / 12
      {"turns 26 in January: no month", QDate(1996, 1, 10), 20000, 0},
      {"turns 26 in July, at the limit", QDate(1996, 7, 15), 35000, 150},
      {"turns 26 in July, a cent past it", QDate(1996, 7, 15), 35000.01_eur, 0},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    Registro("03", QDate(1970, 3, 1));
    Hijo(k.nacimiento);
    BaseGeneral(k.base);
    ASSERT_TRUE(Calcular());
    EXPECT_EQ(Caja(casilla::DED_CUIDADO_DESCENDIENTES_ASTURIAS), k.deduccion);
  }
}

}  // namespace
}  // namespace vex::prueba
