#include "calc/regional/asturias.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/core/calculo.h"
#include "calc/core/totales_autonomicos.h"
#include "calc/regional/calculadoras.h"
#include "calc/regional/lectores.h"
#include "editions/casillas.h"
#include "tests/calc/regional/base.h"
#include "tests/support/nucleo/guion_errores.h"

namespace vex::prueba {
namespace {

FilaMemoria FilaAsturias(int contador = 1, const QString& p1 = "D", const QString& p2 = ".") {
  return FilaCon({"AcogimientoAsturias", "ViviendaContribuyenteAsturias", "ViviendaConyugeAsturias",
                  "ViviendaProtegidaAsturias", "ViviendaProtegidaPendienteAsturias", "AlquilerViviendaAsturias",
                  "AlquilerViviendaRuralAsturias", "DonacionFincasAsturias", "AdopcionInternacionalAsturias",
                  "NumeroHijosPartoMultipleAsturias", "DiasAcogimientoAsturias", "GestionForestalAsturias",
                  "AplicaMonoParenAsturias", "NumeroHijosRuralesAsturias", "InicioActividadAsturias",
                  "GastosTransporteAsturias", "ViviendaRuralDespoblaAsturias", "ImporteVehiculoElecAsturias"},
                 contador, p1, p2);
}

class Asturias : public Regional {
 protected:
  Asturias() { e.ComunidadDeclarante = 3; }
};

// ---- Loading ----

TEST_F(Asturias, RentsFillTheLandlordSlotsAndThePersonsParts) {
  for (int contador : {1, 2, 3}) {
    FilaMemoria f = FilaAsturias(contador, "D", "C");
    f.Poner("AlquilerViviendaAsturias", 1000).Poner("NifPaisResidencia", contador == 2 ? "PT1" : "");
    if (contador == 1)
      Repartir(f);
    else
      Seguir(f);
  }
  // A third row takes the second slot again.
  EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_1, 1), 1);
  EXPECT_EQ(C(casilla::ALQUILER_ARRENDADOR_1, 1), 500);
  EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_2, 1), 3);
  EXPECT_EQ(C(casilla::CONTADOR_ARRENDADOR_2_B, 1), 3);
  EXPECT_EQ(C(casilla::ALQUILER_OTROS_ARRENDADORES, 1), 1000);
  EXPECT_EQ(C(casilla::MARCA_ARRENDADOR_EXTRANJERO, 1), 1);
  EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 1), 1500);
  EXPECT_EQ(C(casilla::DED_ALQUILER_ASTURIAS, 1), 1500);
  EXPECT_EQ(C(casilla::MARCA_ALQUILER_1, 1), 2);
  EXPECT_EQ(C(casilla::MARCA_ALQUILER_2, 1), 2);
  EXPECT_EQ(C(casilla::MARCA_ALQUILER_ASTURIAS_1, 1), 1);
  EXPECT_EQ(C(casilla::MARCA_ALQUILER_ASTURIAS_2, 1), 1);
  // The joint column of the couple leaves its own marks and gathers each person's part.
  EXPECT_EQ(C(casilla::DED_ALQUILER_ASTURIAS, 0), 3000);
  EXPECT_EQ(C(casilla::MARCA_ALQUILER_ASTURIAS_1, 0), 0);
  EXPECT_EQ(C(casilla::MARCA_ALQUILER_ASTURIAS_2, 0), 0);
  EXPECT_EQ(Item(1, kParteAsturias), 1500);
  EXPECT_EQ(Item(2, kParteAsturias), 1500);

  // The table's first row of the next pass starts the parts again.
  FilaMemoria f = FilaAsturias(4, "C", ".");
  f.Poner("AlquilerViviendaRuralAsturias", 800);
  Repartir(f);
  EXPECT_EQ(Item(1, kParteAsturias), 0);
  EXPECT_EQ(Item(2, kParteAsturias), 800);
  EXPECT_EQ(C(casilla::DED_ALQUILER_RURAL_ASTURIAS, 0), 800);
}

TEST_F(Asturias, CountsFosterCareAndTransport) {
  FilaMemoria f = FilaAsturias(1, "D", "C");
  f.Poner("DiasAcogimientoAsturias", 120).Poner("AcogimientoAsturias", 1).Poner("NumeroHijosPartoMultipleAsturias", 2);
  f.Poner("AdopcionInternacionalAsturias", 1).Poner("NumeroHijosRuralesAsturias", 1).Poner("GastosTransporteAsturias", 80);
  f.Poner("InicioActividadAsturias", "Sí").Poner("AplicaMonoParenAsturias", "Sí");
  Repartir(f);
  Seguir(f);
  struct {
    int casilla;
    Currency conjunta, individual;
  } casos[] = {
      {casilla::ACOGIMIENTO_CONYUGE_ASTURIAS, 2, 2},
      {casilla::ACOGIMIENTO_CORTO_ASTURIAS, 2, 1},
      {casilla::DED_ACOGIMIENTO_MENORES_ASTURIAS, 500, 250},
      {casilla::MARCA_ACOGIMIENTO_ASTURIAS, 1, 1},
      {casilla::PARTE_ACOGIMIENTO_ASTURIAS, 1, 0.5_eur},
      {casilla::DED_ACOGIMIENTO_MAYORES_ASTURIAS, 1000, 500},
      {casilla::HIJOS_PARTO_MULTIPLE_ASTURIAS, 2, 2},
      {casilla::MARCA_PARTO_MULTIPLE_ASTURIAS, 1, 2},
      {casilla::DED_PARTO_MULTIPLE_ASTURIAS, 4000, 2000},
      {casilla::MARCA_ADOPCION_ASTURIAS, 1, 1},
      {casilla::PARTE_ADOPCION_ASTURIAS, 1, 0.5_eur},
      {casilla::DED_ADOPCION_INTERNACIONAL_ASTURIAS, 3000, 1500},
      {casilla::HIJOS_RURAL_ASTURIAS, 1, 1},
      {casilla::MARCA_HIJOS_RURAL_ASTURIAS, 2, 1},
      {casilla::DED_HIJOS_RURAL_ASTURIAS, 600, 300},
      // Transport: each spouse incurred 40 of each row, 80 in all, within his own cap of 100;
      // the joint column adds both (Manual práctico de Renta 2022, Principado de Asturias, por
      // gastos de transporte público: the cap is per taxpayer).
      {casilla::DED_TRANSPORTE_RURAL_ASTURIAS, 160, 80},
      {casilla::MARCA_MONOPARENTAL, 1, 1},
      // A row of both who start as self-employed: 1000 for each of them in the joint column.
      {casilla::DED_AUTONOMOS_RURAL_ASTURIAS, 2000, 1000},
  };
  for (const auto& k : casos) {
    EXPECT_EQ(C(k.casilla, 0), k.conjunta) << k.casilla;
    EXPECT_EQ(C(k.casilla, 1), k.individual) << k.casilla;
  }
  Nueva();
  f.Poner("DiasAcogimientoAsturias", 200);
  Repartir(f);
  EXPECT_EQ(C(casilla::ACOGIMIENTO_LARGO_ASTURIAS, 1), 0.5_eur);
  EXPECT_EQ(C(casilla::DED_ACOGIMIENTO_MENORES_ASTURIAS, 1), 250);
  f.Poner("DiasAcogimientoAsturias", 90);
  Seguir(f);
  EXPECT_EQ(C(casilla::DED_ACOGIMIENTO_MENORES_ASTURIAS, 1), 250);
}

// The public-transport cap of 100 is each taxpayer's: the joint column of a couple takes each
// spouse's expenses up to his own 100, an individual column the row's share up to 100 (Manual
// práctico de Renta 2022, Principado de Asturias, por gastos de transporte público para
// residentes en concejos en riesgo de despoblación, A. En general).
TEST_F(Asturias, TransportCappedForEachTaxpayer) {
  struct Caso {
    const char* que;
    Currency declarante, conyuge;  // each spouse's row; 0: none
    Currency otraDeclarante;       // a second row of the declarant's
    Currency conjunta, individualD, individualC;
  } casos[] = {
      {"one spouse above his cap, the other below", 150, 50, 0, 150, 100, 50},
      {"both above", 150, 120, 0, 200, 100, 100},
      {"both at the cap", 100, 100, 0, 200, 100, 100},
      {"a cent past it for one", 100.01_eur, 100, 0, 200, 100, 100},
      {"the declarant alone, two rows", 30, 0, 90, 100, 100, 0},
      {"the declarant alone, within the cap", 30, 0, 60, 90, 90, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.que);
    Nueva();
    FilaMemoria d = FilaAsturias(1, "D", ".");
    d.Poner("GastosTransporteAsturias", k.declarante.ADouble());
    FilaMemoria c = FilaAsturias(2, "C", ".");
    c.Poner("GastosTransporteAsturias", k.conyuge.ADouble());
    FilaMemoria d2 = FilaAsturias(3, "D", ".");
    d2.Poner("GastosTransporteAsturias", k.otraDeclarante.ADouble());
    Pasada({&d, &c, &d2});
    EXPECT_EQ(C(casilla::DED_TRANSPORTE_RURAL_ASTURIAS, 0), k.conjunta);
    EXPECT_EQ(C(casilla::DED_TRANSPORTE_RURAL_ASTURIAS, 1), k.individualD);
    EXPECT_EQ(C(casilla::DED_TRANSPORTE_RURAL_ASTURIAS, 2), k.individualC);
  }
  // The next pass gathers the persons' expenses again.
  FilaMemoria d = FilaAsturias(1, "D", ".");
  d.Poner("GastosTransporteAsturias", 40);
  Nueva();
  Repartir(d);
  EXPECT_EQ(C(casilla::DED_TRANSPORTE_RURAL_ASTURIAS, 0), 40);
}

// The start as self-employed gives 1000 for each taxpayer who starts: in the joint column of a
// couple 1000 for each spouse, however many rows (Manual práctico de Renta 2022, Principado de
// Asturias, para contribuyentes que se establezcan como trabajadores por cuenta propia o
// autónomos en concejos en riesgo de despoblación: 1.000 euros por contribuyente).
TEST_F(Asturias, SelfEmployedStartForEachSpouse) {
  struct Caso {
    const char* que;
    std::vector<const char*> duenos;  // the owner of each row that says "Sí"
    Currency conjunta, individualD, individualC;
  } casos[] = {
      {"both spouses", {"D", "C"}, 2000, 1000, 1000},
      {"the declarant, in two rows", {"D", "D"}, 1000, 1000, 0},
      {"the spouse alone", {"C"}, 1000, 0, 1000},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.que);
    Nueva();
    std::vector<FilaMemoria> filas;
    int contador = 0;
    for (const char* dueno : k.duenos) filas.push_back(FilaAsturias(++contador, dueno, "."));
    for (FilaMemoria& f : filas) f.Poner("InicioActividadAsturias", "Sí");
    Repartir(filas.front());
    for (std::size_t i = 1; i < filas.size(); ++i) Seguir(filas[i]);
    EXPECT_EQ(C(casilla::DED_AUTONOMOS_RURAL_ASTURIAS, 0), k.conjunta);
    EXPECT_EQ(C(casilla::DED_AUTONOMOS_RURAL_ASTURIAS, 1), k.individualD);
    EXPECT_EQ(C(casilla::DED_AUTONOMOS_RURAL_ASTURIAS, 2), k.individualC);
  }
}

TEST_F(Asturias, ElectricVehicleCappedByOwner) {
  FilaMemoria f = FilaAsturias(9, "D", "C");
  f.Poner("ImporteVehiculoElecAsturias", 60000);
  Repartir(f);
  EXPECT_EQ(C(casilla::VEHICULO_ELECTRICO_ASTURIAS, 0), 50000);
  EXPECT_EQ(C(casilla::VEHICULO_ELECTRICO_ASTURIAS, 1), 25000);
  EXPECT_EQ(C(casilla::MARCA_VEHICULO_ELECTRICO_ASTURIAS, 1), 2);
  EXPECT_EQ(C(casilla::CONTADOR_VEHICULO_ELECTRICO_ASTURIAS, 2), 9);
  Finales(0);
  EXPECT_EQ(C(casilla::DED_VEHICULOS_ELECTRICOS_ASTURIAS, 0), 7500);
}

// Each taxpayer one vehicle, each vehicle a base of at most 50000 shared by its buyers (model 100
// help for 2022, 10.3.20, por adquisición de vehículos eléctricos): in a joint return the two
// spouses' own vehicles take a cap each; the base and its 15 % worked by hand.
TEST_F(Asturias, ElectricVehiclesOfEachSpouseInAJointReturn) {
  struct Caso {
    const char* titular1;
    double importe1;
    const char* titular2;
    double importe2;
    double conjunta, declarante, conyuge, deduccion;
  };
  const std::vector<Caso> casos = {
      // 50000 + 40000 = 90000; 15 % = 13500.
      {"D", 60000, "C", 40000, 90000, 50000, 40000, 13500},
      // Both at their cap: 100000; 15000.
      {"D", 50000, "C", 50000.01, 100000, 50000, 50000, 15000},
      // The spouse's vehicle a cent below its cap: 50000 + 49999.99; 15 % = 14999.9985, 15000.00.
      {"D", 70000, "C", 49999.99, 99999.99, 50000, 49999.99, 15000},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.importe1) + " / " + std::to_string(c.importe2));
    Nueva();
    FilaMemoria f = FilaAsturias(1, c.titular1, ".");
    f.Poner("ImporteVehiculoElecAsturias", c.importe1);
    Repartir(f);
    FilaMemoria g = FilaAsturias(2, c.titular2, ".");
    g.Poner("ImporteVehiculoElecAsturias", c.importe2);
    Seguir(g);
    EXPECT_EQ(C(casilla::VEHICULO_ELECTRICO_ASTURIAS, 0), Currency::DesdeDouble(c.conjunta));
    EXPECT_EQ(C(casilla::VEHICULO_ELECTRICO_ASTURIAS, 1), Currency::DesdeDouble(c.declarante));
    EXPECT_EQ(C(casilla::VEHICULO_ELECTRICO_ASTURIAS, 2), Currency::DesdeDouble(c.conyuge));
    Finales(0);
    EXPECT_EQ(C(casilla::DED_VEHICULOS_ELECTRICOS_ASTURIAS, 0), Currency::DesdeDouble(c.deduccion));
  }
}

TEST_F(Asturias, RuralDwellingRatesByAgeAndFamily) {
  e.EdadDeclarante = 30;
  e.EdadConyuge = 40;
  FilaMemoria f = FilaAsturias(1, "D", "C");
  f.Poner("ViviendaRuralDespoblaAsturias", 8000);
  Repartir(f, "C");
  // Joint column of the couple: each person's part and rate.
  EXPECT_EQ(C(casilla::MARCA_VIVIENDA_RURAL_ASTURIAS, 0), 2);
  EXPECT_EQ(Item(1, kParteAsturias), 4000);
  EXPECT_EQ(Item(1, kTipoViviendaAsturias), 0.1_eur);
  EXPECT_EQ(Item(2, kTipoViviendaAsturias), 0.05_eur);
  EXPECT_EQ(C(casilla::VIVIENDA_RURAL_ASTURIAS, 0), 4000);  // one young person under joint taxation: half
  EXPECT_EQ(C(casilla::TIPO_VIVIENDA_RURAL_ASTURIAS, 0), 0.1_eur);
  EXPECT_EQ(C(casilla::VIVIENDA_RURAL_ASTURIAS, 2), 4000);
  EXPECT_EQ(C(casilla::TIPO_VIVIENDA_RURAL_ASTURIAS, 2), 0.05_eur);
  EXPECT_EQ(C(casilla::MARCA_VIVIENDA_RURAL_ASTURIAS, 2), 1);

  C(casilla::DA_BASES, 0) = 30000;
  Finales(0);
  EXPECT_EQ(C(casilla::DED_VIVIENDA_RURAL_ASTURIAS, 0), 400 + 200);
  C(casilla::DA_BASES, 2) = 30000;
  Finales(2, "I");
  EXPECT_EQ(C(casilla::DED_VIVIENDA_RURAL_ASTURIAS, 2), 200);
}

// A single parent takes the rural dwelling's raised rate of 10 % whatever his age (Manual
// práctico de Renta 2022, Principado de Asturias, por adquisición o rehabilitación de vivienda
// habitual en concejos en riesgo de despoblación: 10 % for those up to 35, large families and
// single-parent families); 10 % or 5 % of 8000.
TEST_F(Asturias, RuralDwellingOfASingleParentAtTheRaisedRate) {
  struct Caso {
    const char* que;
    int marca;            // the single-parent mark of the rows (box 1445)
    Currency minimo;      // the descendants' minimum (box 60)
    Currency deduccion;
  } casos[] = {
      {"a single parent", 1, 2400, 800},
      {"without the single-parent mark", 0, 2400, 400},
      {"without descendants", 1, 0, 400},
  };
  e.HayConyuge = false;
  e.EstadoCivilDeclarante = "S";
  e.EdadDeclarante = 40;
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.que);
    Nueva();
    C(casilla::DA_BASES, 0) = 30000;
    C(casilla::VIVIENDA_RURAL_ASTURIAS, 0) = 8000;
    C(casilla::TIPO_VIVIENDA_RURAL_ASTURIAS, 0) = 0.05_eur;
    C(casilla::MARCA_MONOPARENTAL, 0) = k.marca;
    C(casilla::RES_MIN_DESCENDIENTES, 0) = k.minimo;
    C(casilla::HIJOS_GALICIA_CUIDADO, 0) = 1;
    Finales(0);
    EXPECT_EQ(C(casilla::DED_VIVIENDA_RURAL_ASTURIAS, 0), k.deduccion);
  }
  e.HayConyuge = true;
  e.EstadoCivilDeclarante = "C";
  e.EdadDeclarante = 30;
}

TEST_F(Asturias, AnErrorOfARowReachesTheReport) {
  FilaMemoria f = FilaAsturias(1, "D", ".");
  f.Poner("DonacionFincasAsturias", 100).Poner("AcogimientoAsturias", "muchos").Poner("GestionForestalAsturias", 500);
  QStringList rutinas;
  GuionErrores guion;
  for (int i = 0; i < 2; ++i) guion.Informe([&](const GuionErrores::Entrada& d) { rutinas << d.rutina; });
  Repartir(f);
  EXPECT_EQ(rutinas, QStringList({"Deducciones autonómicas", "Deducciones autonómicas"}));
  EXPECT_EQ(C(casilla::DED_FINCAS_RUSTICAS_ASTURIAS, 0), 0);  // the row ends at the failing field
  EXPECT_EQ(C(casilla::DED_GESTION_FORESTAL_ASTURIAS, 1), 0);

}

// ---- Computing ----

TEST_F(Asturias, RentAboveATenthOfTheBases) {
  struct Caso {
    Currency base, urbana, rural, esperado;
  } casos[] = {
      {20000, 3000, 0, 300},
      {20000, 1800, 0, 0},
      {20000, 8000, 0, 500},
      {26000.01_eur, 3000, 0, 0},  // an urban rent lowers the limit
      {30000, 0, 4000, 800},
      {35000.01_eur, 0, 4000, 0},
  };
  for (const Caso& k : casos) {
    Nueva();
    C(casilla::DA_BASES, 1) = k.base;
    C(casilla::DED_ALQUILER_ASTURIAS, 1) = k.urbana;
    C(casilla::DED_ALQUILER_RURAL_ASTURIAS, 1) = k.rural;
    C(casilla::ALQUILER_TOTAL, 1) = k.urbana + k.rural;
    C(casilla::DED_TRANSPORTE_RURAL_ASTURIAS, 1) = 50;
    Finales(1, "I");
    SCOPED_TRACE(k.base.TextoC().toStdString());
    EXPECT_EQ(C(casilla::DED_ALQUILER_ASTURIAS, 1), k.esperado);
    EXPECT_EQ(C(casilla::ALQUILER_TOTAL, 1), k.esperado.EsCero() ? Currency() : k.urbana + k.rural);
    // The transport keeps its own limit of 35000 whatever the rent (the start as self-employed in
    // such a council has the same, model 100 help for 2022, Principado de Asturias, 10.3.16).
    EXPECT_EQ(C(casilla::DED_TRANSPORTE_RURAL_ASTURIAS, 1), k.base > Currency(35000) ? Currency() : Currency(50));
  }
}

TEST_F(Asturias, RentOfBothSpousesInTheJointColumn) {
  C(casilla::DA_BASES, 0) = 30000;
  C(casilla::DED_ALQUILER_ASTURIAS, 0) = 8000;
  Item(1, kParteAsturias) = 5000;
  Item(2, kParteAsturias) = 3000;
  Finales(0);
  EXPECT_EQ(C(casilla::MARCA_ALQUILER_ASTURIAS_1, 0), 2);
  EXPECT_EQ(C(casilla::DED_ALQUILER_ASTURIAS, 0), 500);  // 2500 each at 10 %
  EXPECT_EQ(C(casilla::ALQUILER_DEDUCCION, 0), 8000);

  // Without a spouse: no split, the rural rent at its own rate and within box 439.
  e.HayConyuge = false;
  Nueva();
  C(casilla::DA_BASES, 0) = 30000;
  C(casilla::DED_ALQUILER_RURAL_ASTURIAS, 0) = 7000;
  Finales(0);
  EXPECT_EQ(C(casilla::DED_ALQUILER_RURAL_ASTURIAS, 0), 1000);
  EXPECT_EQ(C(casilla::DED_ALQUILER_ASTURIAS, 0), 1000);
  EXPECT_EQ(C(casilla::DED_AUTONOMICAS_ASTURIAS, 0), 1000);
  EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, 0), 1000);
  e.HayConyuge = true;
}

TEST_F(Asturias, OfTheTwoDisabledDwellingsOnlyTheLargerStays) {
  e.DiscapacidadDeclarante = 65;
  C(casilla::DED_VIVIENDA_DISCAPACITADO_ASTURIAS, 1) = 20000;
  C(casilla::DED_VIVIENDA_FAMILIAR_DISCAPACITADO_ASTURIAS, 1) = 10000;
  C(casilla::MARCA_VIVIENDA_CONYUGE_ASTURIAS, 1) = 1;
  Finales(1);
  EXPECT_EQ(C(casilla::DED_VIVIENDA_DISCAPACITADO_ASTURIAS, 1), 409.92_eur);
  EXPECT_EQ(C(casilla::VIVIENDA_DISCAPACITADO_ASTURIAS_BASE, 1), 13664);
  for (int b : {casilla::DED_VIVIENDA_FAMILIAR_DISCAPACITADO_ASTURIAS,
                casilla::VIVIENDA_FAMILIAR_DISCAPACITADO_ASTURIAS_BASE, casilla::MARCA_VIVIENDA_CONYUGE_ASTURIAS})
    EXPECT_EQ(C(b, 1), 0) << b;

  Nueva();
  C(casilla::DED_VIVIENDA_DISCAPACITADO_ASTURIAS, 1) = 10000;
  C(casilla::DED_VIVIENDA_FAMILIAR_DISCAPACITADO_ASTURIAS, 1) = 10000;
  Finales(1);
  EXPECT_EQ(C(casilla::DED_VIVIENDA_DISCAPACITADO_ASTURIAS, 1), 0);
  EXPECT_EQ(C(casilla::DED_VIVIENDA_FAMILIAR_DISCAPACITADO_ASTURIAS, 1), 300);
  // The joint column of a couple with one disabled person halves them.
  Nueva();
  C(casilla::DED_VIVIENDA_DISCAPACITADO_ASTURIAS, 0) = 10000;
  Finales(0);
  EXPECT_EQ(C(casilla::DED_VIVIENDA_DISCAPACITADO_ASTURIAS, 0), 150);
  e.DiscapacidadDeclarante = 0;
  Nueva();
  C(casilla::DED_VIVIENDA_DISCAPACITADO_ASTURIAS, 1) = 10000;
  C(casilla::DED_VIVIENDA_FAMILIAR_DISCAPACITADO_ASTURIAS, 1) = 10000;
  C(casilla::FAMILIARES_DISCAPACIDAD, 1) = 1;
  Finales(1);
  EXPECT_EQ(C(casilla::DED_VIVIENDA_DISCAPACITADO_ASTURIAS, 1), 0);
  EXPECT_EQ(C(casilla::DED_VIVIENDA_FAMILIAR_DISCAPACITADO_ASTURIAS, 1), 300);
}

// The disabled taxpayer's dwelling in the joint column of a couple: whole when both have 65 % or
// more, halved when one has less, 64 % included (Manual práctico de Renta 2022, Principado de
// Asturias, por adquisición o adecuación de vivienda habitual para contribuyentes con
// discapacidad: a degree equal to or above 65 %; 3 % of at most 13664).
TEST_F(Asturias, DisabledDwellingOfTheJointColumnByEachSpousesDegree) {
  struct Caso {
    int declarante, conyuge;
    Currency deduccion;
  } casos[] = {
      {65, 65, 300},   // 3 % of 10000
      {65, 64, 150},   // 3 % of half of it
      {65, 0, 150},
      {64, 64, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::to_string(k.declarante) + " " + std::to_string(k.conyuge));
    e.DiscapacidadDeclarante = k.declarante;
    e.DiscapacidadConyuge = k.conyuge;
    Nueva();
    C(casilla::DED_VIVIENDA_DISCAPACITADO_ASTURIAS, 0) = 10000;
    Finales(0);
    EXPECT_EQ(C(casilla::DED_VIVIENDA_DISCAPACITADO_ASTURIAS, 0), k.deduccion);
  }
  e.DiscapacidadDeclarante = 0;
  e.DiscapacidadConyuge = 0;
}

TEST_F(Asturias, ProtectedDwellingWithinTheQuotaAndCarriedForward) {
  C(casilla::CUOTA_INTEGRA_AUT, 1) = 1800;
  C(casilla::VIVIENDA_PROTEGIDA_ANTERIOR_ASTURIAS, 1) = 1000;
  C(casilla::VIVIENDA_PROTEGIDA_ASTURIAS, 1) = 3000;
  Finales(1);
  EXPECT_EQ(C(casilla::VIVIENDA_PROTEGIDA_ASTURIAS, 1), 1500);
  EXPECT_EQ(C(casilla::DED_VIVIENDA_PROTEGIDA_2021_ASTURIAS, 1), 1000);
  EXPECT_EQ(C(casilla::DED_VIVIENDA_PROTEGIDA_2022_ASTURIAS, 1), 800);
  EXPECT_EQ(C(casilla::VIVIENDA_PROTEGIDA_PENDIENTE_ASTURIAS, 1), 700);
  EXPECT_EQ(C(casilla::DED_VIVIENDA_PROTEGIDA_ASTURIAS, 1), 1800);
  EXPECT_EQ(C(casilla::VIVIENDA_PROTEGIDA_ANTERIOR_PENDIENTE_ASTURIAS, 1), 0);
  EXPECT_EQ(C(casilla::DED_AUTONOMICAS_ASTURIAS, 1), 1800);
  EXPECT_EQ(C(casilla::RES_DED_AUTONOMICAS, 1), 1800);
  EXPECT_EQ(C(casilla::DED_TRABAJOS_CUALIFICADOS_ASTURIAS, 1), 0);
  EXPECT_EQ(C(casilla::DED_TRASLADO_LABORAL_ASTURIAS, 1), 0);

  // Less quota than the pending amount: the rest of it is carried too.
  Nueva();
  C(casilla::CUOTA_INTEGRA_AUT, 0) = 1500;
  C(casilla::DED_ADOPCION_INTERNACIONAL_ASTURIAS, 0) = 1000;
  C(casilla::VIVIENDA_PROTEGIDA_ANTERIOR_ASTURIAS, 0) = 600;
  C(casilla::VIVIENDA_PROTEGIDA_ASTURIAS, 0) = 200;
  C(casilla::DA_BASES, 0) = 50000;
  Finales(0);
  EXPECT_EQ(C(casilla::DED_VIVIENDA_PROTEGIDA_2021_ASTURIAS, 0), 500);
  EXPECT_EQ(C(casilla::VIVIENDA_PROTEGIDA_ANTERIOR_PENDIENTE_ASTURIAS, 0), 100);
  EXPECT_EQ(C(casilla::DED_VIVIENDA_PROTEGIDA_2022_ASTURIAS, 0), 0);
  EXPECT_EQ(C(casilla::VIVIENDA_PROTEGIDA_PENDIENTE_ASTURIAS, 0), 200);
}

TEST_F(Asturias, FamilyDeductions) {
  e.GradoFamiliaNumerosa = 2;
  C(casilla::DESCENDIENTES_CON_MINIMO, 1) = 3;
  C(casilla::DESCENDIENTES_CON_MINIMO, 0) = 3;
  Finales(1);
  Finales(0);
  EXPECT_EQ(C(casilla::DED_FAMILIA_NUMEROSA_ASTURIAS, 1), 1000);  // halved in an individual column of a couple
  EXPECT_EQ(C(casilla::MARCA_FAMILIA_NUMEROSA_ASTURIAS, 1), 2);
  EXPECT_EQ(C(casilla::MARCA_FAMILIA_NUMEROSA_ESPECIAL, 1), 1);
  EXPECT_EQ(C(casilla::DED_FAMILIA_NUMEROSA_ASTURIAS, 0), 2000);
  e.GradoFamiliaNumerosa = 0;

  e.HayConyuge = false;
  e.EstadoCivilDeclarante = "V";
  Nueva();
  for (int b : {casilla::RES_MIN_DESCENDIENTES, casilla::HIJOS_GALICIA_CUIDADO, casilla::MARCA_MONOPARENTAL})
    C(b, 0) = 1;
  C(casilla::BI_GENERAL, 0) = 45000;
  Finales(0);
  EXPECT_EQ(C(casilla::DED_MONOPARENTAL_ASTURIAS, 0), 500);
  C(casilla::RES_ANUALIDADES_HIJOS, 0) = 0.01_eur;
  C(casilla::DED_MONOPARENTAL_ASTURIAS, 0) = 0;
  Finales(0);
  EXPECT_EQ(C(casilla::DED_MONOPARENTAL_ASTURIAS, 0), 0);
  C(casilla::DED_MONOPARENTAL_ASTURIAS, 0) = 300;  // the member pass's amount is kept above the income limit
  C(casilla::MARCA_MONOPARENTAL, 0) = 1;
  Finales(0);
  EXPECT_EQ(C(casilla::DED_MONOPARENTAL_ASTURIAS, 0), 300);
  C(casilla::MARCA_MONOPARENTAL, 0) = 0;
  Finales(0);
  EXPECT_EQ(C(casilla::DED_MONOPARENTAL_ASTURIAS, 0), 0);
  e.HayConyuge = true;
}

TEST_F(Asturias, ForestAndEstatesAtTheirRatesAndCaps) {
  C(casilla::DED_GESTION_FORESTAL_ASTURIAS, 1) = 5000;
  C(casilla::DED_FINCAS_RUSTICAS_ASTURIAS, 1) = 10000;
  C(casilla::BL_GENERAL, 1) = 15000;
  Finales(1);
  EXPECT_EQ(C(casilla::DED_GESTION_FORESTAL_ASTURIAS, 1), 1000);
  EXPECT_EQ(C(casilla::BASE_GESTION_FORESTAL_ASTURIAS, 1), 5000);
  EXPECT_EQ(C(casilla::DED_FINCAS_RUSTICAS_ASTURIAS, 1), 1500);
  EXPECT_EQ(C(casilla::FINCAS_RUSTICAS_ASTURIAS_BASE, 1), 10000);
}

}  // namespace
}  // namespace vex::prueba
