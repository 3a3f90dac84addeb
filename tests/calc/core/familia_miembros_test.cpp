// The member reader on rows in memory, over columns set up by hand: minimums, counters, place
// boxes, member deductions and the regional family items.
#include <gtest/gtest.h>

#include "calc/core/fila.h"
#include "calc/core/miembros.h"
#include "editions/casillas.h"
#include "tests/calc/core/base_calculo.h"
#include "tests/support/nucleo/guion_errores.h"

namespace vex::prueba {
namespace {

const char* const kCampos[] = {
    "RiesgoDespoblamiento", "FechaNacimiento", "MinusvaliaPsiquica", "Nif", "RentasAnuales", "PresentaPatrimonio",
    "Contador", "AñoNacimiento", "Discapacidad", "Perceptor", "Convivencia", "ImprimePatrimonio", "OtrasFiliaciones",
    "ImporteMaternidad", "Parentesco", "ComunidadAutonoma", "ImprimeRenta", "FraccionaPago", "BancoEntidad",
    "FechaFallecimiento", "FechaAdopcion", "AyudaTercerasPersonas", "DomiciliaPago", "Domicilia2Pago", "NifOtroPadre",
    "ApeNomOtroPadre", "ForzarDedDeclarante", "ForzarDedConyuge", "Nif1Cedente", "Nif2Cedente", "Nif3Cedente",
    "NifBeneficiario", "ImporteDeduccion", "ImporteAnticipado", "FechaInicioDiscapacidad", "FechaFinDiscapacidad",
    "Guarderias", "MaterialEscolar", "ResidenteUE", "MesesGuarderia", "MesesMaternidad", "AnticipoMaternidad",
    "GuarderiasMaternidad", "AplicaMaternidad", "DeduccionGuarderia", "Nombre", "Apellido1"};

class Miembros : public BaseCalculo {
 protected:
  void SetUp() override {
    TablasResultados();
    InicializarMatrices(e);
    Columnas(true);
    e.EstadoCivilDeclarante = "C";
    e.ComunidadDeclarante = 9;
  }
  // Column 0 joint, 1 the declarant's, and 2 the spouse's when there is one.
  void Columnas(bool conConyuge) {
    for (int i = 0; i < 10; ++i) e.TiposColumna(i).clear();
    e.TiposColumna(0) = "C";
    e.PersonaColumna(0) = " ";
    e.TiposColumna(1) = "S";
    e.PersonaColumna(1) = "D";
    if (conConyuge) {
      e.TiposColumna(2) = "S";
      e.PersonaColumna(2) = "C";
    }
    e.HayConyuge = conConyuge;
  }
  // A member row with every column of the first pass: born on 1 January of the year, of both
  // spouses, no income.
  FilaMemoria Fila(int contador, const char* parentesco, int anio, int mes = 1) {
    FilaMemoria f;
    for (const char* campo : kCampos) f.Poner(QString::fromUtf8(campo), QVariant());
    f.Poner("Contador", contador).Poner("Parentesco", QString::fromUtf8(parentesco)).Poner("Perceptor", ".");
    f.Poner("FechaNacimiento", QString("01/%1/%2").arg(mes, 2, 10, QChar('0')).arg(anio)).Poner("AñoNacimiento", anio);
    f.Poner("RentasAnuales", 0).Poner("Discapacidad", 0).Poner("Convivencia", 0).Poner("ImprimeRenta", ".");
    return f;
  }
  FilaMemoria Hijo(int contador, int anio, int mes = 1) { return Fila(contador, "Hijo/a", anio, mes); }
  void Leer(const FilaMemoria& f, const QString& tributacion = "C") {
    int marca = 0;
    LeerOtrosMiembros(c, f, "000001", tributacion, marca);
  }
  Currency B(int casilla, int columna) { return e.Casillas(casilla, columna); }
};

TEST_F(Miembros, ThirdChildUnderThreeInMadridSharedBySpousesWhoAreMarried) {
  e.ComunidadDeclarante = 12;
  Leer(Hijo(1, 2010));
  Leer(Hijo(2, 2012));
  const Currency estatal0 = B(casilla::RES_MIN_DESCENDIENTES, 0),
                 autonomico0 = B(casilla::RES_MIN_DESCENDIENTES_AUT, 0),
                 estatal1 = B(casilla::RES_MIN_DESCENDIENTES, 1),
                 autonomico1 = B(casilla::RES_MIN_DESCENDIENTES_AUT, 1);
  Leer(Hijo(3, 2021));
  // Weight 1 in each spouse's column: half of 4000 + 2800, half of 4400 + 2914.80.
  EXPECT_EQ(B(casilla::RES_MIN_DESCENDIENTES, 1) - estatal1, 2000_eur + 1400_eur);
  EXPECT_EQ(B(casilla::RES_MIN_DESCENDIENTES_AUT, 1) - autonomico1, 2200_eur + 1457.4_eur);
  EXPECT_EQ(B(casilla::RES_MIN_DESCENDIENTES, 2), B(casilla::RES_MIN_DESCENDIENTES, 1));
  // The joint column takes the child whole.
  EXPECT_EQ(B(casilla::RES_MIN_DESCENDIENTES, 0) - estatal0, 6800_eur);
  EXPECT_EQ(B(casilla::RES_MIN_DESCENDIENTES_AUT, 0) - autonomico0, 7314.8_eur);
  EXPECT_EQ(B(casilla::ORDEN_DESCENDIENTE, 1), 3_eur);
  EXPECT_EQ(B(casilla::DESCENDIENTES_CON_MINIMO, 0), 3_eur);
  EXPECT_EQ(B(casilla::DESCENDIENTES_MENORES_3, 0), 1_eur);
  EXPECT_EQ(B(casilla::DESCENDIENTES_MENORES_4_CONVIVENCIA, 0), 1_eur);
  EXPECT_EQ(B(casilla::MARCA_DESCENDIENTE_MENOR, 0), 1_eur);
  EXPECT_EQ(e.HayMenores, 1);
  // Placed in every column where a spouse counts, in birth order.
  EXPECT_EQ(B(casilla::HUECO_DESCENDIENTE_1, 1), 1_eur);
  EXPECT_EQ(B(casilla::HUECO_DESCENDIENTE_3, 1), 3_eur);
  EXPECT_EQ(B(casilla::HUECO_DESCENDIENTE_3, 0), 3_eur);
}

TEST_F(Miembros, CohabitantsDivideTheMinimumsAndAPartnerDoesNotHalve) {
  e.ComunidadDeclarante = 12;
  Leer(Hijo(1, 2010));
  Leer(Hijo(2, 2012));
  const Currency estatal = B(casilla::RES_MIN_DESCENDIENTES, 1), autonomico = B(casilla::RES_MIN_DESCENDIENTES_AUT, 1);
  Leer(Hijo(3, 2021).Poner("Convivencia", 3));
  EXPECT_EQ(B(casilla::RES_MIN_DESCENDIENTES, 1) - estatal, 666.67_eur + 466.67_eur);
  EXPECT_EQ(B(casilla::RES_MIN_DESCENDIENTES_AUT, 1) - autonomico, 733.33_eur + 485.8_eur);
  EXPECT_EQ(B(casilla::DESCENDIENTES_MENORES_4_CONVIVENCIA, 1), 0.3333_eur);

  InicializarMatrices(e);
  Columnas(true);
  e.EstadoCivilDeclarante = "P";
  Leer(Hijo(1, 2010));
  EXPECT_EQ(B(casilla::RES_MIN_DESCENDIENTES, 1), 2400_eur);
}

TEST_F(Miembros, DescendantMinimumByOrderDeathIncomeAndCommunity) {
  Columnas(false);
  // A child of 30 takes no order; one who died in the year takes 2400 and no order either.
  Leer(Hijo(1, 1992));
  Leer(Hijo(2, 2005));
  Leer(Hijo(3, 2008).Poner("FechaFallecimiento", "10/03/2022"));
  Leer(Hijo(4, 2021));
  EXPECT_EQ(B(casilla::RES_MIN_DESCENDIENTES, 1), 2400_eur + 2400_eur + 2700_eur + 2800_eur);
  EXPECT_EQ(B(casilla::ORDEN_DESCENDIENTE, 1), 2_eur);
  EXPECT_EQ(B(casilla::DESCENDIENTES_COMPUTADOS, 1), 3_eur);
  EXPECT_EQ(B(casilla::DED_DISCAPACIDAD_ANDALUCIA, 0), 0_eur);

  struct Caso {
    int comunidad;
    bool periodoValencia;
    Currency rentas, estatal, autonomico;
  } casos[] = {
      {9, false, 8000_eur, 2400_eur, 2400_eur},  {9, false, 8000.01_eur, 0_eur, 0_eur},
      {17, false, 0_eur, 2400_eur, 2640_eur},    {17, true, 0_eur, 2400_eur, 2400_eur},
      {1, false, 0_eur, 2400_eur, 2510_eur},     {11, false, 0_eur, 2400_eur, 2503_eur},
  };
  for (const Caso& k : casos) {
    InicializarMatrices(e);
    Columnas(false);
    e.ComunidadDeclarante = k.comunidad;
    e.PeriodoValencia = k.periodoValencia;
    Leer(Hijo(1, 2005).Poner("RentasAnuales", QVariant::fromValue(k.rentas)));
    EXPECT_EQ(B(casilla::RES_MIN_DESCENDIENTES, 0), k.estatal) << k.comunidad << " " << k.rentas.TextoC().toStdString();
    EXPECT_EQ(B(casilla::RES_MIN_DESCENDIENTES_AUT, 0), k.autonomico)
        << k.comunidad << " " << k.rentas.TextoC().toStdString();
    EXPECT_EQ(B(casilla::ORDEN_DESCENDIENTE, 0), 1_eur);  // the order is counted even without the minimum
  }
}

TEST_F(Miembros, FourthChildBornInTheYearInCastillaYLeonWithADisability) {
  Columnas(false);
  e.ComunidadDeclarante = 8;
  Leer(Hijo(1, 2010));
  Leer(Hijo(2, 2012));
  Leer(Hijo(3, 2015));
  Leer(Hijo(4, 2022, 3).Poner("Discapacidad", 40));
  EXPECT_EQ(B(casilla::DED_NACIMIENTO_FAMILIA_LEON, 0), 4702_eur);
  EXPECT_EQ(B(casilla::ORDEN_NACIMIENTO_LEON, 0), 4_eur);
  EXPECT_EQ(B(casilla::NIVEL_NACIMIENTO_LEON, 0), 1_eur);
  // The higher level kept from the previous pass.
  InicializarMatrices(e);
  Columnas(false);
  e.ImportesPersona(0).Importe(26) = 2;
  Leer(Hijo(1, 2022, 3));
  EXPECT_EQ(B(casilla::DED_NACIMIENTO_FAMILIA_LEON, 0), 1420_eur);
  EXPECT_EQ(B(casilla::ORDEN_NACIMIENTO_LEON, 0), 1_eur);
}

TEST_F(Miembros, AscendantOfEightyInAndalucia) {
  e.ComunidadDeclarante = 1;
  Leer(Fila(1, "Padre", 1942).Poner("Perceptor", "D"));
  for (int col : {0, 1}) {
    EXPECT_EQ(B(casilla::RES_MIN_ASCENDIENTES, col), 2550_eur) << col;
    EXPECT_EQ(B(casilla::RES_MIN_ASCENDIENTES_AUT, col), 2660_eur) << col;
    EXPECT_EQ(B(casilla::ASCENDIENTES_MAYORES_75, col), 1_eur) << col;
    EXPECT_EQ(B(casilla::ASCENDIENTES_VALENCIA, col), 1_eur) << col;
    EXPECT_EQ(B(casilla::PESO_DISCAPACITADOS_GRAVES, col), 2_eur) << col;
    EXPECT_EQ(B(casilla::CONTADOR_ASCENDIENTE_MAYOR_75, col), 1_eur) << col;
    EXPECT_EQ(B(casilla::HUECO_ASCENDIENTE_1, col), 1_eur) << col;
  }
  // The spouse's column does not take the declarant's father.
  EXPECT_EQ(B(casilla::RES_MIN_ASCENDIENTES, 2), 0_eur);
  EXPECT_EQ(B(casilla::HUECO_ASCENDIENTE_1, 2), 0_eur);

  InicializarMatrices(e);
  Columnas(true);
  Leer(Fila(1, "Madre", 1942).Poner("Perceptor", "D").Poner("Convivencia", 2));
  EXPECT_EQ(B(casilla::RES_MIN_ASCENDIENTES, 1), 1275_eur);
  EXPECT_EQ(B(casilla::RES_MIN_ASCENDIENTES_AUT, 1), 1330_eur);
  EXPECT_EQ(B(casilla::ASCENDIENTES_VALENCIA, 1), 0.5_eur);
  EXPECT_EQ(B(casilla::PESO_DISCAPACITADOS_GRAVES, 1), 1_eur);
  EXPECT_EQ(B(casilla::MARCA_ASCENDIENTES_VALENCIA, 1), 2_eur);

  // Died in the year: 1150 everywhere; only the joint column counts him in box 1141.
  InicializarMatrices(e);
  Columnas(true);
  Leer(Fila(1, "Padre", 1942).Poner("Perceptor", "D").Poner("FechaFallecimiento", "01/06/2022"));
  EXPECT_EQ(B(casilla::RES_MIN_ASCENDIENTES, 0), 1150_eur);
  EXPECT_EQ(B(casilla::RES_MIN_ASCENDIENTES_AUT, 0), 1150_eur);
  EXPECT_EQ(B(casilla::ASCENDIENTES_MAYORES_75, 0), 1_eur);
  EXPECT_EQ(B(casilla::RES_MIN_ASCENDIENTES, 1), 1150_eur);
  EXPECT_EQ(B(casilla::RES_MIN_ASCENDIENTES_AUT, 1), 1150_eur);
  EXPECT_EQ(B(casilla::ASCENDIENTES_MAYORES_75, 1), 0_eur);

  // One who died before the year is not taken at all.
  InicializarMatrices(e);
  Columnas(true);
  Leer(Fila(1, "Padre", 1942).Poner("Perceptor", "D").Poner("FechaFallecimiento", "01/06/2021"));
  EXPECT_EQ(B(casilla::RES_MIN_ASCENDIENTES, 0), 0_eur);
  EXPECT_EQ(B(casilla::HUECO_ASCENDIENTE_1, 0), 0_eur);
}

TEST_F(Miembros, DisabilityMinimumsWholeSharedAndAboveTheIncomeLimit) {
  e.ComunidadDeclarante = 12;
  Leer(Hijo(1, 2010).Poner("Perceptor", "D").Poner("Discapacidad", 70));
  EXPECT_EQ(B(casilla::RES_MIN_DISCAPACIDAD, 0), 12000_eur);
  EXPECT_EQ(B(casilla::RES_MIN_DISCAPACIDAD_AUT, 0), 12492_eur);
  EXPECT_EQ(B(casilla::RES_MIN_DISCAPACIDAD, 1), 12000_eur);
  EXPECT_EQ(B(casilla::RES_MIN_DISCAPACIDAD_AUT, 1), 12492_eur);
  EXPECT_EQ(B(casilla::RES_MIN_DISCAPACIDAD, 2), 0_eur);
  EXPECT_EQ(B(casilla::DISCAPACITADOS_GRAVES, 0), 1_eur);
  EXPECT_EQ(B(casilla::DESCENDIENTES_DISCAPACIDAD_GRAVE, 1), 1_eur);
  EXPECT_EQ(B(casilla::PESO_DISCAPACITADOS_GRAVES, 0), 2_eur);
  EXPECT_EQ(B(casilla::DESCENDIENTES_DISCAPACITADOS, 0), 1_eur);
  EXPECT_EQ(B(casilla::DED_DISCAPACIDAD_ANDALUCIA, 0), 1_eur);

  InicializarMatrices(e);
  Columnas(true);
  e.ComunidadDeclarante = 16;
  Leer(Hijo(1, 2010).Poner("Discapacidad", 40));
  for (int col : {1, 2}) {
    EXPECT_EQ(B(casilla::RES_MIN_DISCAPACIDAD, col), 1500_eur) << col;
    EXPECT_EQ(B(casilla::RES_MIN_DISCAPACIDAD_AUT, col), 1650_eur) << col;
    EXPECT_EQ(B(casilla::FAMILIARES_DISCAPACITADOS, col), 0.5_eur) << col;
  }
  EXPECT_EQ(B(casilla::RES_MIN_DISCAPACIDAD, 0), 3000_eur);

  // Assistance only with the help of others between 33 % and 64 %.
  InicializarMatrices(e);
  Columnas(true);
  e.ComunidadDeclarante = 9;
  Leer(Hijo(1, 2010).Poner("Perceptor", "D").Poner("Discapacidad", 40).Poner("AyudaTercerasPersonas", "Sí"));
  EXPECT_EQ(B(casilla::RES_MIN_DISCAPACIDAD, 1), 6000_eur);

  // An income of 8000 ("no superiores a") keeps the ascendant minimum and with it the disability
  // one of an ascendant "que genere derecho" to it; a cent more loses both.
  InicializarMatrices(e);
  Columnas(true);
  Leer(Fila(1, "Padre", 1950).Poner("Perceptor", "D").Poner("Discapacidad", 50).Poner("RentasAnuales", 8000));
  EXPECT_EQ(B(casilla::RES_MIN_ASCENDIENTES, 1), 1150_eur);
  EXPECT_EQ(B(casilla::RES_MIN_DISCAPACIDAD, 1), 3000_eur);
  InicializarMatrices(e);
  Columnas(true);
  Leer(Fila(1, "Padre", 1950).Poner("Perceptor", "D").Poner("Discapacidad", 50).Poner("RentasAnuales", QVariant::fromValue(8000.01_eur)));
  EXPECT_EQ(B(casilla::RES_MIN_ASCENDIENTES, 1), 0_eur);
  EXPECT_EQ(B(casilla::RES_MIN_DISCAPACIDAD, 1), 0_eur);
}

TEST_F(Miembros, MemberWithAReturnOfHisOwnGetsAColumn) {
  e.ComunidadDeclarante = 17;
  Leer(Hijo(7, 2000).Poner("ImprimeRenta", "3").Poner("RentasAnuales", 5000).Poner("Nif", " 12345678z ")
           .Poner("ComunidadAutonoma", "17").Poner("ImprimePatrimonio", "Sí").Poner("FraccionaPago", "2-Si fracciona")
           .Poner("Discapacidad", 40).Poner("BancoEntidad", "2100"));
  ASSERT_EQ(e.TiposColumna(3), "S");
  EXPECT_EQ(e.PersonaColumna(3), "3");
  EXPECT_EQ(e.NifColumna(3), "12345678Z");
  EXPECT_EQ(e.Perceptores(1, 3), "3");
  EXPECT_EQ(e.Perceptores(1, 0), "3");
  EXPECT_EQ(e.DiscapacidadPerceptor(1, 3), 40);
  EXPECT_EQ(B(casilla::MIEMBRO_CONTADOR, 3), 7_eur);
  EXPECT_EQ(B(casilla::MARCA_PATRIMONIO, 3), 1_eur);
  EXPECT_EQ(B(casilla::COMUNIDAD_PATRIMONIO, 3), 17_eur);
  // His own minimums, with the regional amounts of Valencia.
  EXPECT_EQ(B(casilla::RES_MIN_CONTRIBUYENTE, 3), 5550_eur);
  EXPECT_EQ(B(casilla::RES_MIN_CONTRIBUYENTE_AUT, 3), 6105_eur);
  EXPECT_EQ(B(casilla::RES_MIN_DISCAPACIDAD, 3), 3000_eur);
  EXPECT_EQ(B(casilla::RES_MIN_DISCAPACIDAD_AUT, 3), 3300_eur);
  // Counted in the joint column, but not in his parents' individual ones.
  EXPECT_EQ(B(casilla::RES_MIN_DESCENDIENTES, 0), 2400_eur);
  EXPECT_EQ(B(casilla::RES_MIN_DESCENDIENTES, 1), 0_eur);
  EXPECT_EQ(B(casilla::DESCENDIENTES_CON_MINIMO, 1), 0_eur);
  const MiembroDeclaracion& d = e.MiembrosDeclaracion(1);
  EXPECT_EQ(d.Codigo, "3");
  EXPECT_EQ(d.Discapacidad, 40);
  EXPECT_EQ(d.Fracciona, 2);
  EXPECT_EQ(d.Domicilia, 2);
  EXPECT_EQ(d.Domicilia2, 2);
  // A member without a return of his own leaves no entry.
  Leer(Hijo(8, 2005));
  EXPECT_TRUE(e.MiembrosDeclaracion(2).Codigo.isEmpty());
  EXPECT_TRUE(e.TiposColumna(4).isEmpty());
}

// A descendant who files a return of his own still gives the minimum in his parents' individual
// returns unless he files it "con rentas superiores a 1.800 euros" (Ley 35/2006, art. 61.3.ª): half
// of 2,400 to each parent at 1,800, nothing a cent above; one without a return of his own keeps
// it up to 8,000.
TEST_F(Miembros, AMemberWithAReturnOfHisOwnGivesTheMinimumUpTo1800) {
  struct Caso {
    const char* renta;  // his own return's number, "." for none
    Currency rentas, mitad;
  } const casos[] = {{"3", 1800_eur, 1200_eur}, {"3", 1800.01_eur, 0_eur}, {".", 1800.01_eur, 1200_eur}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.renta) + " " + k.rentas.TextoC().toStdString());
    InicializarMatrices(e);
    Columnas(true);
    Leer(Hijo(7, 2000).Poner("ImprimeRenta", k.renta).Poner("RentasAnuales", QVariant::fromValue(k.rentas)));
    EXPECT_EQ(B(casilla::RES_MIN_DESCENDIENTES, 1), k.mitad);
    EXPECT_EQ(B(casilla::RES_MIN_DESCENDIENTES, 2), k.mitad);
  }
}

TEST_F(Miembros, OwnReturnsNeverTakeTheWorkColumnAndMembersBeyondThirtyAreKept) {
  for (int n = 1; n <= 8; ++n) Leer(Hijo(n, 1995).Poner("ImprimeRenta", QString::number(n)).Poner("RentasAnuales", 100));
  for (int col = 3; col < 7; ++col) EXPECT_EQ(e.PersonaColumna(col), QString::number(col - 2));
  EXPECT_TRUE(e.TiposColumna(7).isEmpty());
  EXPECT_TRUE(e.AvisoCalculo.contains("columnas libres"));
  for (int n = 9; n <= 31; ++n) Leer(Hijo(n, 1995).Poner("ImprimeRenta", "5").Poner("RentasAnuales", 100));
  ASSERT_GE(e.MiembrosDeclaracion.Entradas(), 32);
  EXPECT_EQ(e.MiembrosDeclaracion(30).Codigo, "5");
  EXPECT_EQ(e.MiembrosDeclaracion(31).Codigo, "5");
}

TEST_F(Miembros, PlaceBoxesRefuseAMemberWhoDoesNotFit) {
  for (int n = 1; n <= 12; ++n) Leer(Hijo(n, 2000 + n));
  const int huecos[] = {141, 142, 143, 144, 145, 1385, 1386, 1387, 1388, 1389, 3241};
  for (int k = 0; k < 11; ++k) EXPECT_EQ(B(huecos[k], 0), Currency(k + 1)) << huecos[k];
  EXPECT_TRUE(e.AvisoCalculo.contains("caben"));

  InicializarMatrices(e);
  Columnas(true);
  e.AvisoCalculo.clear();
  for (int n = 1; n <= 5; ++n) Leer(Fila(n, "Padre", 1940).Poner("Perceptor", "D"));
  EXPECT_EQ(B(casilla::HUECO_ASCENDIENTE_1, 1), 1_eur);
  EXPECT_EQ(B(casilla::HUECO_ASCENDIENTE_2, 1), 2_eur);
  EXPECT_EQ(B(casilla::HUECO_ASCENDIENTE_3, 1), 3_eur);
  EXPECT_EQ(B(casilla::HUECO_ASCENDIENTE_4, 1), 4_eur);
  EXPECT_FALSE(e.AvisoCalculo.isEmpty());
}

TEST_F(Miembros, DescendantCountsAndNifsOfMinorsWithIncome) {
  Leer(Hijo(1, 1996).Poner("Discapacidad", 33));  // 26 and disabled: counted and placed
  Leer(Hijo(2, 1996).Poner("Discapacidad", 32));  // 26 with 32 %: nothing
  Leer(Hijo(3, 2010).Poner("RentasAnuales", 100).Poner("Nif", "12345678Z"));
  Leer(Hijo(4, 2017).Poner("FechaAdopcion", "05/05/2022"));  // adopted in the year: age 0
  EXPECT_EQ(B(casilla::DESCENDIENTES_CON_MINIMO, 0), 3_eur);
  EXPECT_EQ(B(casilla::HUECO_DESCENDIENTE_1, 0), 1_eur);
  EXPECT_EQ(B(casilla::HUECO_DESCENDIENTE_2, 0), 3_eur);
  EXPECT_EQ(B(casilla::NIF_MENOR_1, 0), 1234567890_eur);
  EXPECT_EQ(B(casilla::DED_VIUDOS_EXTREMADURA, 0), 99999_eur);
  EXPECT_EQ(B(casilla::DESCENDIENTES_MENORES_4, 0), 1_eur);
  EXPECT_EQ(B(casilla::DESCENDIENTES_MENORES_4_NACIMIENTO, 0), 0_eur);  // under 4 by adoption, not by birth
  EXPECT_EQ(e.FechaUltimoNacimiento, "05/05/2022");
  // Twins: the second child of age 0 with the same date.
  EXPECT_FALSE(e.HijosMismaFecha);
  Leer(Hijo(5, 2022, 5));
  Leer(Hijo(6, 2022, 5));
  EXPECT_TRUE(e.HijosMismaFecha);
}

TEST_F(Miembros, MaternityAndNurseryOfChildrenUnderFour) {
  Leer(Hijo(1, 2022, 5).Poner("MesesMaternidad", 8).Poner("AplicaMaternidad", "D-Declarante"));
  for (int col : {0, 1}) {
    EXPECT_EQ(B(casilla::RES_DED_MATERNIDAD, col), 800_eur) << col;
    EXPECT_EQ(B(casilla::MARCA_MATERNIDAD_HIJO, col), 1_eur) << col;
    EXPECT_EQ(B(casilla::MESES_FAMILIA, col), 8_eur) << col;
    EXPECT_EQ(B(casilla::MESES_FAMILIA_CONYUGE, col), 8_eur) << col;
  }
  EXPECT_EQ(B(casilla::RES_DED_MATERNIDAD, 2), 0_eur);

  // Turning 3 in September: eight months of both.
  InicializarMatrices(e);
  Columnas(true);
  Leer(Hijo(1, 2019, 9).Poner("MesesMaternidad", 12).Poner("AplicaMaternidad", "C-Cónyuge")
           .Poner("GuarderiasMaternidad", 1000).Poner("MesesGuarderia", 12).Poner("AnticipoMaternidad", 300));
  EXPECT_EQ(B(casilla::RES_DED_MATERNIDAD, 2), 800_eur);
  EXPECT_EQ(B(casilla::MARCA_MATERNIDAD_HIJO, 2), 2_eur);
  EXPECT_EQ(B(casilla::RES_DED_GUARDERIA, 2), 666.67_eur);
  EXPECT_EQ(B(casilla::RES_DED_MATERNIDAD_ANTICIPO, 2), 300_eur);
  EXPECT_EQ(B(casilla::RES_DED_MATERNIDAD, 1), 0_eur);

  // The nursery increase never exceeds the expenses.
  InicializarMatrices(e);
  Columnas(true);
  Leer(Hijo(1, 2020).Poner("GuarderiasMaternidad", 500).Poner("MesesGuarderia", 12));
  EXPECT_EQ(B(casilla::RES_DED_GUARDERIA, 0), 500_eur);
}

TEST_F(Miembros, FamilyDeductionsOfDisabledMembers) {
  // Two disabled children in one column: the second becomes a sheet row of kind 141.
  Leer(Hijo(1, 2005).Poner("Perceptor", "D").Poner("Discapacidad", 40).Poner("FechaInicioDiscapacidad", "01/01/2010"));
  Leer(Hijo(2, 2007).Poner("Perceptor", "D").Poner("Discapacidad", 40).Poner("FechaInicioDiscapacidad", "01/10/2022"));
  EXPECT_EQ(B(casilla::DED_DESCENDIENTE_DISCAPACIDAD_CONTADOR, 0), 1_eur);
  EXPECT_EQ(B(casilla::DED_DESCENDIENTE_DISCAPACIDAD_CLASE, 0), 1_eur);
  EXPECT_EQ(B(casilla::DDD_DEDUCCION, 0), 1200_eur);
  EXPECT_EQ(B(casilla::RES_DED_DESC_DISCAPACIDAD, 0), 1200_eur + 300_eur);
  EXPECT_EQ(B(casilla::HOJAS_DESCENDIENTE_DISCAPACIDAD, 0), 1_eur);
  EXPECT_EQ(B(casilla::HOJA_CLASE, 0), 0_eur);
  EXPECT_TRUE(B(casilla::DDD_DEDUCCION, 7).EsCero());
  auto rs = c.BDTemporal.OpenRecordset("SELECT * FROM OtrosResultados WHERE Campo1 = 141", jet::dbOpenSnapshot);
  ASSERT_EQ(rs.RecordCount(), 1);
  EXPECT_EQ(rs.Field("Persona").Texto(), "  ");
  EXPECT_EQ(rs.Field("Campo2").AsInt(), 1);
  EXPECT_EQ(rs.Field("Casilla1").AsInt(), 2033);
  EXPECT_EQ(rs.Field("Cantidad1").AsCurrency(), 2_eur);
  // Under joint taxation the declarant's sheet is not stored, but the row is still counted.
  EXPECT_EQ(B(casilla::HOJAS_DESCENDIENTE_DISCAPACIDAD, 1), 1_eur);
  EXPECT_EQ(B(casilla::RES_DED_DESC_DISCAPACIDAD, 1), 1500_eur);

  // An ascendant shared by three relatives.
  InicializarMatrices(e);
  Columnas(true);
  Leer(Fila(1, "Madre", 1940).Poner("Perceptor", "D").Poner("Discapacidad", 50).Poner("Convivencia", 3)
           .Poner("FechaInicioDiscapacidad", "01/01/2015"));
  EXPECT_EQ(B(casilla::DAD_DEDUCCION, 1), 400_eur);
  EXPECT_EQ(B(casilla::DED_ASCENDIENTE_DISCAPACIDAD_CLASE, 1), 3_eur);
  EXPECT_EQ(B(casilla::DED_ASCENDIENTE_DISCAPACIDAD_CEDE, 1), 2_eur);
  EXPECT_EQ(B(casilla::RES_DED_ASC_DISCAPACIDAD, 1), 400_eur);
}

// Without the start date the months of the family deduction cannot be counted: nothing is
// deducted and the warning names the member, and his NIF when the dialog needs it first.
TEST_F(Miembros, ADisabledMemberWithoutTheStartDateIsToldNotDeducted) {
  const QString falta = ": falta la \"Fecha inicio\" en los datos adicionales de la discapacidad.";
  const QString sinNif = " Para rellenarlos es obligatorio tener el NIF informado.";
  struct Caso {
    const char* parentesco;
    int anio, discapacidad;
    const char *nombre, *nif;
    QString aviso;
  };
  const Caso casos[] = {
      {"Hijo/a", 2010, 33, "ANA", "",
       "ATENCIÓN - No se aplica la deducción por descendiente con discapacidad de ANA RUIZ" + falta + sinNif},
      {"Madre", 1940, 65, "ROSA", "12345678Z",
       "ATENCIÓN - No se aplica la deducción por ascendiente con discapacidad de ROSA RUIZ" + falta},
      {"Hijo/a", 2010, 32, "ANA", "", ""},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.parentesco + std::to_string(k.discapacidad));
    InicializarMatrices(e);
    Columnas(true);
    e.AvisoCalculo.clear();
    Leer(Fila(1, k.parentesco, k.anio)
             .Poner("Perceptor", "D")
             .Poner("Discapacidad", k.discapacidad)
             .Poner("Nombre", k.nombre)
             .Poner("Apellido1", "RUIZ")
             .Poner("Nif", k.nif));
    EXPECT_EQ(e.AvisoCalculo, k.aviso);
    for (int casilla : {casilla::RES_DED_DESC_DISCAPACIDAD, casilla::RES_DED_ASC_DISCAPACIDAD, casilla::DDD_DEDUCCION,
                        casilla::DAD_DEDUCCION})
      EXPECT_EQ(B(casilla, 1), 0_eur) << casilla;
  }
  // Read in several columns, the warning is given once.
  InicializarMatrices(e);
  Columnas(true);
  e.AvisoCalculo.clear();
  Leer(Hijo(1, 2010).Poner("Discapacidad", 40).Poner("Nif", "12345678Z"));
  EXPECT_EQ(e.AvisoCalculo.count("ATENCIÓN"), 1);
}

TEST_F(Miembros, RegionalNurseryBirthsAndSchoolMaterial) {
  e.ComunidadDeclarante = 2;
  Leer(Hijo(1, 2020).Poner("Perceptor", "D").Poner("Guarderias", 2000));
  EXPECT_EQ(B(casilla::GUARDERIA_ARAGON_HIJO_1, 0), 2000_eur);
  EXPECT_EQ(B(casilla::GUARDERIA_ARAGON_HIJO_1_MARCA, 0), 1_eur);
  EXPECT_EQ(B(casilla::DED_GUARDERIA_ARAGON, 0), 250_eur);
  Leer(Hijo(2, 2021).Poner("Perceptor", "D").Poner("Guarderias", 1000));
  EXPECT_EQ(B(casilla::GUARDERIA_ARAGON_HIJO_2, 0), 1000_eur);
  EXPECT_EQ(B(casilla::DED_GUARDERIA_ARAGON, 0), 250_eur + 150_eur);

  InicializarMatrices(e);
  Columnas(true);
  e.ComunidadDeclarante = 1;
  e.HijosMismaFecha = false;
  e.FechaUltimoNacimiento.clear();
  Leer(Hijo(1, 2022, 4));
  EXPECT_EQ(B(casilla::DED_NACIMIENTO_ADOPCION_ANDALUCIA, 0), 200_eur);
  Leer(Hijo(2, 2022, 4));
  EXPECT_EQ(B(casilla::MARCA_PARTO_MULTIPLE_ANDALUCIA, 0), 2_eur);
  EXPECT_EQ(B(casilla::DED_NACIMIENTO_ADOPCION_ANDALUCIA, 0), 400_eur + 400_eur);

  InicializarMatrices(e);
  Columnas(true);
  e.ComunidadDeclarante = 10;
  Leer(Hijo(1, 2012).Poner("MaterialEscolar", 100));
  EXPECT_EQ(B(casilla::DED_MATERIAL_ESCOLAR_EXTREMADURA, 1), 7.5_eur);
  EXPECT_EQ(B(casilla::HIJOS_MATERIAL_EXTREMADURA, 1), 0.5_eur);
  EXPECT_EQ(B(casilla::DED_MATERIAL_ESCOLAR_EXTREMADURA, 0), 15_eur);
}

TEST_F(Miembros, RegionalItemsOfOtherCommunities) {
  // Castilla-La Mancha: the nursery slot and its companions.
  e.ComunidadDeclarante = 7;
  Leer(Hijo(4, 2021).Poner("Perceptor", "D").Poner("Guarderias", 2000));
  EXPECT_EQ(B(casilla::GUARDERIA_MANCHA_1, 1), 2000_eur);
  EXPECT_EQ(B(casilla::GUARDERIA_MANCHA_1_CONYUGE, 1), 1_eur);
  EXPECT_EQ(B(casilla::GUARDERIA_MANCHA_1_MARCA, 1), 1_eur);
  EXPECT_EQ(B(casilla::GUARDERIA_MANCHA_1_CONTADOR, 1), 4_eur);
  EXPECT_EQ(B(casilla::CONTADOR_GUARDERIA_MANCHA, 1), 4_eur);
  EXPECT_EQ(B(casilla::DED_GUARDERIA_MANCHA, 1), 500_eur);

  // Valencia: a newborn of both spouses counts half in each spouse's column.
  InicializarMatrices(e);
  Columnas(true);
  e.ComunidadDeclarante = 17;
  Leer(Hijo(1, 2022, 6));
  EXPECT_EQ(B(casilla::HIJOS_NACIDOS, 1), 0.5_eur);
  EXPECT_EQ(B(casilla::HIJOS_NACIMIENTO_VALENCIA, 1), 0.5_eur);
  EXPECT_EQ(B(casilla::HIJOS_NACIDOS, 0), 1_eur);
  EXPECT_EQ(B(casilla::MARCA_NACIMIENTO_VALENCIA, 0), 1_eur);

  // Galicia with a base of 30000, between 22,000.01 and 31,000: counted, and 300 a child in the
  // two years after the birth (the agency's help of 2022, 10.11.1; this case once expected
  // nothing). Then a base of 21000: the second child's 1,200 by order on top.
  InicializarMatrices(e);
  Columnas(true);
  e.ComunidadDeclarante = 11;
  e.ImportesPersona(0).Importe(0) = 30000;
  Leer(Hijo(1, 2021));
  EXPECT_EQ(B(casilla::HIJOS_ANTERIORES_ORDEN_GALICIA, 0), 1_eur);
  EXPECT_EQ(B(casilla::HIJOS_ANTERIORES_IMPORTE_GALICIA, 0), 300_eur);
  EXPECT_EQ(B(casilla::HIJOS_ANTERIORES_ORDEN_1_GALICIA, 0), 0.5_eur);
  e.ImportesPersona(0).Importe(0) = 21000;
  Leer(Hijo(2, 2020));
  EXPECT_EQ(B(casilla::HIJOS_ANTERIORES_ORDEN_GALICIA, 0), 2_eur);
  EXPECT_EQ(B(casilla::HIJOS_ANTERIORES_IMPORTE_GALICIA, 0), 1500_eur);
  e.ImportesPersona(0).Importe(0) = 0;

  // Murcia: a mother's first child.
  InicializarMatrices(e);
  Columnas(true);
  e.ComunidadDeclarante = 13;
  e.SexoConyuge = "M";
  Leer(Hijo(1, 2012));
  EXPECT_EQ(B(casilla::HIJOS_MUJER_TRABAJADORA_MURCIA, 0), 1_eur);
  EXPECT_EQ(B(casilla::DED_MUJERES_TRABAJADORAS_MURCIA, 0), 300_eur);
  EXPECT_EQ(B(casilla::MARCA_HIJO_1_DISCAPACIDAD_MURCIA, 0), 2_eur);
  EXPECT_EQ(B(casilla::HIJOS_MUJER_TRABAJADORA_MURCIA, 2), 1_eur);
  EXPECT_EQ(B(casilla::HIJOS_MUJER_TRABAJADORA_MURCIA, 1), 0_eur);
  e.SexoConyuge.clear();

  // Asturias: school material within the joint column's income limit.
  InicializarMatrices(e);
  Columnas(true);
  e.ComunidadDeclarante = 3;
  e.ImportesPersona(0).Importe(0) = 10000;
  Leer(Hijo(1, 2012).Poner("MaterialEscolar", 180));
  EXPECT_EQ(B(casilla::MATERIAL_ASTURIAS_1, 0), 180_eur);
  EXPECT_EQ(B(casilla::MARCA_HIJOS_ANTERIORES_GALICIA, 0), 1_eur);
  EXPECT_EQ(B(casilla::DED_LIBROS_TEXTO_ASTURIAS, 0), 100_eur);
  EXPECT_EQ(B(casilla::HIJOS_ASTURIAS, 0), 1_eur);
  e.ImportesPersona(0).Importe(0) = 0;
}

// The caps of Asturias' school material by the bases of the column, at the edges of each
// bracket (each limit is "up to").
TEST_F(Miembros, AsturiasSchoolMaterialCapsFollowTheBasesOfTheColumn) {
  struct Caso {
    int columna;  // 0 joint, 1 the declarant's individual column
    Currency renta;
    int numerosa;
    Currency tope;
  } casos[] = {
      {0, 12000_eur, 0, 100_eur},   {0, 12000.01_eur, 0, 75_eur}, {0, 20000_eur, 0, 75_eur},
      {0, 20000.01_eur, 0, 50_eur}, {0, 37000_eur, 0, 50_eur},    {0, 37000.01_eur, 0, 0_eur},
      {1, 6500_eur, 0, 50_eur},     {1, 6500.01_eur, 0, 37.5_eur}, {1, 10000.01_eur, 0, 25_eur},
      {1, 26000_eur, 0, 25_eur},    {1, 26000.01_eur, 0, 0_eur},
      // a large family has its own cap whatever its bases
      {0, 50000_eur, 1, 150_eur},   {1, 50000_eur, 2, 75_eur},
  };
  for (const Caso& k : casos) {
    InicializarMatrices(e);
    Columnas(true);
    e.ComunidadDeclarante = 3;
    e.GradoFamiliaNumerosa = k.numerosa;
    e.ImportesPersona(k.columna).Importe(0) = k.renta;
    Leer(Hijo(1, 2012).Poner("Perceptor", "D").Poner("MaterialEscolar", 500));
    EXPECT_EQ(B(casilla::DED_LIBROS_TEXTO_ASTURIAS, k.columna), k.tope)
        << k.columna << " " << k.renta.TextoC().toStdString();
    e.ImportesPersona(k.columna).Importe(0) = 0;
  }
  e.GradoFamiliaNumerosa = 0;
}

// The regional items of a descendant, each with its community's figure, whole in the joint
// column and by the member's share in a spouse's column.
TEST_F(Miembros, RegionalDescendantItemsTakeTheirCommunitysFigures) {
  struct Caso {
    const char* que;
    int comunidad;
    int anio, mes, discapacidad;
    const char* campo;  // an expense of the row, with its amount
    int gasto;
    int casilla;
    Currency conjunta, conyuge;
  } casos[] = {
      {"a disabled newborn", 2, 2022, 3, 40, nullptr, 0, casilla::DED_NACIMIENTO_DISCAPACIDAD_ARAGON, 200_eur, 100_eur},
      {"a newborn of 65 % in Canarias", 5, 2022, 3, 70, nullptr, 0, casilla::DED_NACIMIENTO_DISCAPACIDAD_CANARIAS,
       480_eur, 240_eur},
      {"a disabled child of ten in Canarias", 5, 2012, 3, 70, nullptr, 0, casilla::DED_NACIMIENTO_DISCAPACIDAD_CANARIAS,
       480_eur, 240_eur},
      {"a child of ten in Asturias", 3, 2012, 3, 0, nullptr, 0, casilla::DED_CUIDADO_DESCENDIENTES_ASTURIAS, 300_eur,
       150_eur},
      // past 24 only a disabled descendant is one. The year he turns 25 gives the whole 300, the
      // year he turns 26 the months before his birthday, 300 x 6 / 12 (Manual práctico de Renta
      // 2022, Principado de Asturias, por el cuidado de descendientes o adoptados hasta 25 años)
      {"a disabled child turning 25 in July in Asturias", 3, 1997, 7, 40, nullptr, 0,
       casilla::DED_CUIDADO_DESCENDIENTES_ASTURIAS, 300_eur, 150_eur},
      {"a disabled child turning 26 in July in Asturias", 3, 1996, 7, 40, nullptr, 0,
       casilla::DED_CUIDADO_DESCENDIENTES_ASTURIAS, 150_eur, 75_eur},
      {"a disabled child of 27 in Asturias", 3, 1995, 7, 40, nullptr, 0, casilla::DED_CUIDADO_DESCENDIENTES_ASTURIAS,
       0_eur, 0_eur},
      {"school material in the Balearic Islands", 4, 2012, 3, 0, "MaterialEscolar", 500,
       casilla::DED_LIBROS_TEXTO_BALEARES, 220_eur, 110_eur},
      {"school material in Andalucía", 1, 2012, 3, 0, "MaterialEscolar", 2000, casilla::DED_GASTOS_EDUCATIVOS_ANDALUCIA,
       150_eur, 75_eur},
      {"school material in Andalucía under the cap", 1, 2012, 3, 0, "MaterialEscolar", 400,
       casilla::DED_GASTOS_EDUCATIVOS_ANDALUCIA, 60_eur, 30_eur},
  };
  for (const Caso& k : casos) {
    InicializarMatrices(e);
    Columnas(true);
    e.ComunidadDeclarante = k.comunidad;
    FilaMemoria f = Hijo(1, k.anio, k.mes);
    f.Poner("Discapacidad", k.discapacidad).Poner("MinusvaliaPsiquica", "No");
    if (k.campo) f.Poner(k.campo, k.gasto);
    Leer(f);
    EXPECT_EQ(B(k.casilla, 0), k.conjunta) << k.que;
    EXPECT_EQ(B(k.casilla, 2), k.conyuge) << k.que;
  }
}

// A child with nursery and school-material expenses gets the items of his community and of no
// other, under every community code.
TEST_F(Miembros, ADescendantGetsTheItemsOfHisCommunityOnly) {
  const struct {
    int casilla, comunidad;
  } propias[] = {{casilla::DED_GUARDERIA_ARAGON, 2},
                 {casilla::DED_GUARDERIA_ASTURIAS, 3},
                 {casilla::DED_GUARDERIA_CANARIAS, 5},
                 {casilla::DED_GUARDERIA_CANTABRIA, 6},
                 {casilla::DED_GUARDERIA_MANCHA, 7},
                 {casilla::DED_GUARDERIA_MURCIA, 13},
                 {casilla::DED_LIBROS_TEXTO_ASTURIAS, 3},
                 {casilla::DED_LIBROS_TEXTO_BALEARES, 4},
                 {casilla::MATERIAL_ESCOLAR_MANCHA, 7},
                 {casilla::DED_MATERIAL_ESCOLAR_EXTREMADURA, 10},
                 {casilla::DED_GASTOS_EDUCATIVOS_ANDALUCIA, 1},
                 {casilla::HIJOS_NACIDOS_12_VALENCIA, 17}};
  for (int comunidad = 0; comunidad <= 20; ++comunidad) {
    InicializarMatrices(e);
    Columnas(true);
    e.ComunidadDeclarante = comunidad;
    e.ImportesPersona(0).Importe(0) = 10000;
    Leer(Hijo(1, 2020).Poner("Guarderias", 1000).Poner("MaterialEscolar", 300));
    for (const auto& p : propias)
      EXPECT_EQ(B(p.casilla, 0) > Currency(), p.comunidad == comunidad) << comunidad << " box " << p.casilla;
  }
  e.ImportesPersona(0).Importe(0) = 0;
}

// Castilla y León's amount for a disabled member without income of the joint column: one for
// those over 64, another for minors.
TEST_F(Miembros, DisabledMemberWithoutIncomeOfTheJointColumn) {
  e.ComunidadDeclarante = 8;
  Leer(Hijo(1, 2012).Poner("Discapacidad", 70));
  EXPECT_EQ(B(casilla::DED_DISCAPACIDAD_FAMILIAR_LEON, 0), 300_eur);
  EXPECT_EQ(B(casilla::FAMILIARES_DISCAPACITADOS_ENTEROS_LEON, 0), 1_eur);
  EXPECT_EQ(B(casilla::FAMILIARES_DISCAPACITADOS_COMPARTIDOS_LEON, 1), 1_eur);
  Leer(Fila(2, "Hermano/a", 1950).Poner("Discapacidad", 70).Poner("OtrasFiliaciones", "1"));
  EXPECT_EQ(B(casilla::DED_DISCAPACIDAD_FAMILIAR_LEON, 0), 300_eur + 656_eur);
}

TEST_F(Miembros, CantabriaWeightsAndTheDisabledPersonAmounts) {
  e.ComunidadDeclarante = 6;
  Leer(Hijo(1, 2021).Poner("Discapacidad", 70).Poner("MinusvaliaPsiquica", "No"));
  EXPECT_EQ(B(casilla::DED_CUIDADO_FAMILIARES_CANTABRIA, 0), 2_eur);
  EXPECT_EQ(B(casilla::DED_CUIDADO_FAMILIARES_CANTABRIA, 1), 1_eur);
  EXPECT_EQ(B(casilla::DED_DISCAPACIDAD_BALEARES_FAMILIA, 0), 165_eur);
  EXPECT_EQ(B(casilla::DISCAPACITADOS_PSIQUICOS_BALEARES, 0), 1_eur);
  EXPECT_EQ(B(casilla::DISCAPACITADOS_CONTADOR_BALEARES, 1), 1_eur);
  EXPECT_EQ(B(casilla::DISCAPACITADOS_PSIQUICOS_BALEARES, 1), 1_eur);
  Leer(Fila(2, "Padre", 1945).Poner("Perceptor", "D").Poner("Discapacidad", 40));
  EXPECT_EQ(B(casilla::DED_DISCAPACIDAD_BALEARES_FAMILIA, 1), 165_eur + 88_eur);
  EXPECT_EQ(B(casilla::DISCAPACITADOS_FISICOS_BALEARES, 1), 1_eur);
  EXPECT_EQ(B(casilla::DISCAPACITADOS_CONJUNTA_BALEARES, 1), 1_eur);
  EXPECT_EQ(B(casilla::DED_DISCAPACIDAD_BALEARES_FAMILIA, 2), 165_eur);
  EXPECT_EQ(B(casilla::DED_CUIDADO_FAMILIARES_CANTABRIA, 1),
            2_eur);  // the shared child, under 3 and from 65 %, 0.5 each; the father over 70

  e.PeriodoBaleares = 1;
  Leer(Fila(3, "Madre", 1950).Poner("Perceptor", "C").Poner("Discapacidad", 50).Poner("MinusvaliaPsiquica", "Sí"));
  EXPECT_EQ(B(casilla::DED_DISCAPACIDAD_BALEARES_FAMILIA, 2), 165_eur + 150_eur);
}

TEST_F(Miembros, AnErrorInAColumnEndsTheMemberAndTheNextOneIsRead) {
  FilaMemoria sinColumna = Hijo(1, 2010);
  FilaMemoria completa = Hijo(2, 2012);
  // The same row without the school-material column, which the regional items read.
  FilaMemoria incompleta;
  for (const char* campo : kCampos)
    if (QString::fromUtf8(campo) != "MaterialEscolar") incompleta.Poner(QString::fromUtf8(campo), sinColumna.Valor(campo));
  {
    GuionErrores guion;
    guion.Informe();
    Leer(incompleta);
  }
  // What the joint column wrote before the error stays; the other columns never saw him.
  EXPECT_EQ(B(casilla::RES_MIN_DESCENDIENTES, 0), 2400_eur);
  EXPECT_EQ(B(casilla::RES_MIN_DESCENDIENTES, 1), 0_eur);
  EXPECT_EQ(B(casilla::DESCENDIENTES_CON_MINIMO, 1), 0_eur);
  Leer(completa);
  EXPECT_EQ(B(casilla::RES_MIN_DESCENDIENTES, 0), 2400_eur + 2700_eur);
  EXPECT_EQ(B(casilla::RES_MIN_DESCENDIENTES, 1), 1200_eur);
}

}  // namespace
}  // namespace vex::prueba
