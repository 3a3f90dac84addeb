// The large-family and disabled-spouse deductions of the declarant and the spouse, over a register
// row and a spouse row of the test's own detail database.
#include <gtest/gtest.h>

#include "calc/core/miembros.h"
#include "calc/core/nif_numero.h"
#include "calc/core/tablas.h"
#include "editions/casillas.h"
#include "tests/calc/core/base_calculo.h"

namespace vex::prueba {
namespace {

// Builds one register row and one spouse row, sets the person and column state in e, runs
// DeduccionesFamiliaContribuyente over both persons and checks the boxes it leaves. Each test
// first fixes the columns with Columnas, then adjusts fields through Registro, Conyuge or e, and
// calls Calcular last. The rows survive InicializarMatrices, so a test with several scenarios must
// undo its earlier field changes by hand and call Columnas again before the next Calcular.
class FamiliaNumerosa : public BaseCalculo {
 protected:
  void SetUp() override {
    TablasResultados();
    c.BDRenta.Execute(
        "CREATE TABLE Contribuyentes (Codigo TEXT(9), NumeroFamiliaNumerosa TEXT(20), Nif1Cedente TEXT(9), "
        "Nif2Cedente TEXT(9), Nif3Cedente TEXT(9), NifBeneficiario TEXT(9), NumeroAscendientes SHORT, "
        "FechaCaducidadFamiliaNumerosa DATETIME, FechaInicioFamiliaNumerosa DATETIME, ImporteAnticipado CURRENCY, "
        "ImporteDeduccion CURRENCY, ExcesoFamiliaNumerosa CURRENCY, HijosExcedenFamNum SHORT, "
        "ForzarDedDeclarante CURRENCY, ForzarDedAnticipadaDeclarante CURRENCY, ForzarDedConyuge CURRENCY, "
        "ForzarDedAnticipadaConyuge CURRENCY, ImporteDeduccionDiscapa CURRENCY, ImporteAnticipadoDiscapa CURRENCY, "
        "ConyugeDisOtroDeduccion TEXT(2), MesInicioMatrimonio SHORT, MesFinalMatrimonio SHORT, "
        "FechaFinDiscapacidad DATETIME, PeriodoImpositivo DATETIME)");
    // The code '000001' must match the one Calcular looks up. Fields not named here stay null, so
    // no dates, advances, forced amounts or cedents apply until a test writes them.
    c.BDRenta.Execute("INSERT INTO Contribuyentes (Codigo, NumeroAscendientes) VALUES ('000001', 2)");
    c.BDRenta.Execute(
        "CREATE TABLE MiembrosUF (Codigo TEXT(9), Parentesco TEXT(20), Contador LONG, ImporteDeduccion CURRENCY, "
        "ImporteAnticipado CURRENCY, ConyugeDisOtroDeduccion TEXT(2), MesInicioMatrimonio SHORT, "
        "MesFinalMatrimonio SHORT, FechaFinDiscapacidad DATETIME)");
    c.BDRenta.Execute("CREATE INDEX CodigoPar ON MiembrosUF (Codigo, Parentesco)");
    // Contador 5 is the value the disabled-spouse tests later expect in the counter boxes.
    c.BDRenta.Execute("INSERT INTO MiembrosUF (Codigo, Parentesco, Contador) VALUES ('000001', 'Cónyuge', 5)");
    InicializarMatrices(e);
    // BeneficiaryAndCedents writes this same NIF as the beneficiary, which is how the declarant is
    // recognised as the one who receives the deduction.
    e.NifDeclarante = "12345678Z";
    // Grade 1 yields 1200 for a full year and marks DFN_GENERAL; grade 2 doubles the amount and
    // marks DFN_ESPECIAL; 0 leaves the large-family deduction out.
    e.GradoFamiliaNumerosa = 1;
    Registro("NumeroFamiliaNumerosa", QString("FN-1"));
  }
  // The update has no WHERE clause because the table holds a single row. The value is bound as a
  // parameter, so text, dates, amounts and null all pass without SQL quoting; a default jet::Valor
  // writes null.
  void Registro(const QString& campo, const jet::Valor& valor) {
    c.BDRenta.Execute("UPDATE Contribuyentes SET [" + campo + "] = ?", {valor});
  }
  void Conyuge(const QString& campo, const jet::Valor& valor) {
    c.BDRenta.Execute("UPDATE MiembrosUF SET [" + campo + "] = ?", {valor});
  }
  // Columns 0 joint and 1 the declarant's, and 2 the spouse's when there is one.
  void Columnas(bool conConyuge) {
    e.TiposColumna(0) = "C";
    e.PersonaColumna(0) = " ";
    e.TiposColumna(1) = "S";
    e.PersonaColumna(1) = "D";
    if (conConyuge) {
      e.TiposColumna(2) = "S";
      e.PersonaColumna(2) = "C";
      e.NifConyuge = "87654321X";
    }
    // This flag decides whether Calcular makes the spouse's calls, so it has to agree with the
    // columns set above.
    e.HayConyuge = conConyuge;
  }
  // The walk of both persons over the joint column and their own.
  void Calcular(const QString& tributacion = "C", int comunidad = 9) {
    // Both recordsets are reopened on every run, so the row is read with whatever Registro and
    // Conyuge wrote just before.
    c.RsContribuyentes = c.BDRenta.OpenRecordset("SELECT * FROM Contribuyentes WHERE Codigo = ?", jet::dbOpenSnapshot,
                                                 0, {QString("000001")});
    // The table type is needed because an index can be selected only on a table recordset. The
    // index is chosen before SituarConyuge moves to the spouse's row.
    c.RsMiembrosUF = c.BDRenta.OpenRecordset("MiembrosUF", jet::dbOpenTable);
    c.RsMiembrosUF.SetIndex("CodigoPar");
    SituarConyuge(c, "000001");
    // The declarant goes first, so when both persons have a disabled-spouse deduction it is the
    // declarant's that occupies joint column 0.
    for (int col : {0, 1}) DeduccionesFamiliaContribuyente(c, col, "D", tributacion, comunidad);
    if (e.HayConyuge)
      for (int col : {0, 2}) DeduccionesFamiliaContribuyente(c, col, "C", tributacion, comunidad);
  }
  Currency B(int casilla, int columna) { return e.Casillas(casilla, columna); }
};

TEST_F(FamiliaNumerosa, GeneralFamilyWithoutSpouseOrDates) {
  Columnas(false);
  Registro("NumeroAscendientes", 1);
  Calcular();
  for (int col : {0, 1}) {
    EXPECT_EQ(B(casilla::DFN_DEDUCCION, col), 1200_eur) << col;
    EXPECT_EQ(B(casilla::RES_DED_FAMILIA_NUMEROSA, col), 1200_eur) << col;
    EXPECT_EQ(B(casilla::MESES_FAMILIA, col), 12_eur) << col;
    EXPECT_EQ(B(casilla::MARCA_TITULO_NO_INICIADO, col), 1_eur) << col;
    EXPECT_EQ(B(casilla::DFN_GENERAL, col), 1_eur) << col;
    EXPECT_EQ(B(casilla::MARCA_FAMILIA_NUMEROSA, col), 1_eur) << col;
    EXPECT_EQ(B(casilla::DFN_ESPECIAL, col), 0_eur) << col;
    EXPECT_EQ(B(casilla::DFN_ASCENDIENTES, col), 1_eur) << col;
  }
  // No deduction without a title number.
  InicializarMatrices(e);
  Columnas(false);
  // A null title number is enough to drop the deduction, although the grade is still 1.
  Registro("NumeroFamiliaNumerosa", jet::Valor());
  Calcular();
  EXPECT_EQ(B(casilla::DFN_DEDUCCION, 0), 0_eur);
  EXPECT_EQ(B(casilla::MARCA_FAMILIA_NUMEROSA, 0), 0_eur);
}

TEST_F(FamiliaNumerosa, SpouseWithANifSharesTheIndividualColumns) {
  Columnas(true);
  // The joint column keeps the full 1200, while each individual column takes half: 1200 / 2 = 600.
  Calcular();
  EXPECT_EQ(B(casilla::DFN_DEDUCCION, 0), 1200_eur);
  EXPECT_EQ(B(casilla::DFN_DEDUCCION, 1), 600_eur);
  EXPECT_EQ(B(casilla::DFN_DEDUCCION, 2), 600_eur);
  for (int col : {0, 1, 2}) {
    EXPECT_EQ(B(casilla::MESES_FAMILIA, col), 12_eur) << col;
    EXPECT_EQ(B(casilla::MESES_FAMILIA_CONYUGE, col), 12_eur) << col;
  }
}

TEST_F(FamiliaNumerosa, TitleThatBeganOrExpiredInTheYear) {
  Columnas(false);
  e.GradoFamiliaNumerosa = 2;
  // The starting month counts whole: 10 May leaves May to December, 8 months, and grade 2 gives
  // 2400 * 8 / 12 = 1600. MARCA_MATERNIDAD_HIJO is 1 for a late start.
  Registro("FechaInicioFamiliaNumerosa", QDate(2022, 5, 10));
  Calcular();
  EXPECT_EQ(B(casilla::DFN_DEDUCCION, 0), 1600_eur);
  EXPECT_EQ(B(casilla::DFN_ESPECIAL, 0), 1_eur);
  EXPECT_EQ(B(casilla::MARCA_MATERNIDAD_HIJO, 0), 1_eur);
  EXPECT_EQ(B(casilla::MESES_FAMILIA, 0), 8_eur);
  EXPECT_EQ(B(casilla::MARCA_TITULO_NO_INICIADO, 0), 0_eur);

  InicializarMatrices(e);
  Columnas(false);
  e.GradoFamiliaNumerosa = 1;
  // The start date from the first scenario is still in the row and would shorten the period again.
  Registro("FechaInicioFamiliaNumerosa", jet::Valor());
  Registro("FechaCaducidadFamiliaNumerosa", QDate(2022, 4, 15));
  // The month of expiry is left out here: 15 April gives January to March, so 1200 * 3 / 12 = 300,
  // and the mark is 2. The box checked for community 17 does count April, hence 4.
  Calcular("C", 17);
  EXPECT_EQ(B(casilla::DFN_DEDUCCION, 1), 300_eur);
  EXPECT_EQ(B(casilla::MARCA_MATERNIDAD_HIJO, 1), 2_eur);
  EXPECT_EQ(B(casilla::MARCA_TITULO_CADUCADO, 1), 1_eur);
  EXPECT_EQ(B(casilla::MESES_FAMILIA, 1), 3_eur);
  EXPECT_EQ(B(casilla::DED_FAMILIA_NUMEROSA_VALENCIA, 1), 4_eur);
}

TEST_F(FamiliaNumerosa, ForcedAmountsAndAdvances) {
  Columnas(true);
  // The declarant's forced amount suppresses the general marks and the computed deduction in
  // columns 0 and 1; column 2 depends on the spouse's own field.
  Registro("ForzarDedDeclarante", 9999_eur);
  Calcular();
  for (int col : {0, 1}) {
    EXPECT_EQ(B(casilla::MARCA_TITULO_NO_INICIADO, col), 0_eur) << col;
    EXPECT_EQ(B(casilla::DFN_GENERAL, col), 0_eur) << col;
    EXPECT_EQ(B(casilla::DFN_DEDUCCION, col), 0_eur) << col;
  }
  // The spouse's column takes the spouse's forced amount (none) and the excess.
  EXPECT_EQ(B(casilla::DFN_GENERAL, 2), 1_eur);

  InicializarMatrices(e);
  Columnas(true);
  Registro("ForzarDedDeclarante", 0_eur);
  // An advance replaces the deduction: the individual column shows 0 and its half of the advance,
  // 500, while the joint column carries the whole 1000.
  Registro("ImporteAnticipado", 1000_eur);
  Calcular("I");
  EXPECT_EQ(B(casilla::DFN_DEDUCCION, 1), 0_eur);
  EXPECT_EQ(B(casilla::DFN_IMPORTE_ANTICIPADO, 1), 500_eur);
  EXPECT_EQ(B(casilla::DFN_IMPORTE_ANTICIPADO_COPIA, 1), 500_eur);
  EXPECT_EQ(B(casilla::DFN_ANTICIPO_OTRO, 1), 0_eur);  // individual taxation without compensation
  EXPECT_EQ(B(casilla::DFN_IMPORTE_ANTICIPADO, 0), 1000_eur);
}

TEST_F(FamiliaNumerosa, BeneficiaryAndCedents) {
  Columnas(true);
  // With a beneficiary the deduction is no longer halved: column 1 takes all 1200 and column 2
  // gets none, only the beneficiary's NIF.
  Registro("NifBeneficiario", QString("12345678Z"));
  Registro("Nif2Cedente", QString("11111111H"));
  Calcular("I");
  EXPECT_EQ(B(casilla::DFN_DEDUCCION, 1), 1200_eur);
  EXPECT_EQ(B(casilla::FAMILIA_NUMEROSA_CEDE, 1), 1_eur);
  // The first cedent comes from e.NifConyuge, as Nif1Cedente is never filled in the row; the
  // second is read from Nif2Cedente.
  EXPECT_EQ(B(casilla::FAMILIA_NUMEROSA_NIF_CEDENTE_1, 1), NifANumero("87654321X"));
  EXPECT_EQ(B(casilla::FAMILIA_NUMEROSA_NIF_CEDENTE_2, 1), NifANumero("11111111H"));
  EXPECT_EQ(B(casilla::FAMILIA_NUMEROSA_NIF_BENEFICIARIO, 1), 0_eur);
  EXPECT_EQ(B(casilla::DFN_DEDUCCION, 2), 0_eur);
  EXPECT_EQ(B(casilla::FAMILIA_NUMEROSA_NIF_BENEFICIARIO, 2), NifANumero("12345678Z"));
  EXPECT_EQ(B(casilla::DFN_DEDUCCION, 0), 1200_eur);
}

TEST_F(FamiliaNumerosa, DisabledSpouse) {
  Columnas(true);
  // Both deductions write MESES_FAMILIA and MARCA_MATERNIDAD_HIJO, so the large family is switched
  // off to leave those boxes to the disabled spouse.
  e.GradoFamiliaNumerosa = 0;
  e.DiscapacidadConyuge = 40;
  e.DedConyugeDiscapaConyuge = "Sí";
  // Marriage from March gives March to December, 10 months, so 1200 * 10 / 12 = 1000.
  Conyuge("MesInicioMatrimonio", 3);
  Calcular();
  for (int col : {0, 1}) {
    EXPECT_EQ(B(casilla::DISCAPACITADO_CONTADOR, col), 5_eur) << col;
    EXPECT_EQ(B(casilla::CONYUGE_DISCAPACIDAD_CONTADOR, col), 5_eur) << col;
    EXPECT_EQ(B(casilla::DCD_DEDUCCION, col), 1000_eur) << col;
    EXPECT_EQ(B(casilla::RES_DED_CONY_DISCAPACIDAD, col), 1000_eur) << col;
    EXPECT_EQ(B(casilla::DCD_PRIMER_MES, col), 3_eur) << col;
    EXPECT_EQ(B(casilla::DCD_TODO_PERIODO, col), 0_eur) << col;
    EXPECT_EQ(B(casilla::MESES_FAMILIA, col), 10_eur) << col;
    EXPECT_EQ(B(casilla::MARCA_MATERNIDAD_HIJO, col), 1_eur) << col;
  }
  // Only the spouse is disabled, so the spouse's own column has nobody to deduct for.
  EXPECT_EQ(B(casilla::DISCAPACITADO_CONTADOR, 2), 0_eur);

  // Income above 8000: nothing without an advance; with one, the advance alone.
  InicializarMatrices(e);
  Columnas(true);
  Conyuge("MesInicioMatrimonio", 0);
  // One cent over the limit, to pin the comparison at 8000.
  e.ImportesPersona(2).Importe(31) = 8000.01_eur;
  Calcular();
  EXPECT_EQ(B(casilla::DISCAPACITADO_CONTADOR, 0), 0_eur);
  EXPECT_EQ(B(casilla::DCD_TODO_PERIODO, 0), 0_eur);
  InicializarMatrices(e);
  Columnas(true);
  // The income set above is still in force, so the deduction stays 0 and only the 500 advance
  // comes through.
  Conyuge("ImporteAnticipado", 500_eur);
  Calcular();
  EXPECT_EQ(B(casilla::DCD_IMPORTE_ANTICIPADO, 1), 500_eur);
  EXPECT_EQ(B(casilla::RES_DED_CONY_DISCAPACIDAD_ANTICIPO, 1), 500_eur);
  EXPECT_EQ(B(casilla::DCD_DEDUCCION, 1), 0_eur);
  // The income must go back to zero, or it would hide the effect of the dates tested next.
  e.ImportesPersona(2).Importe(31) = 0_eur;

  // A disability that ended before the year writes nothing; one that ended in July limits.
  InicializarMatrices(e);
  Columnas(true);
  Conyuge("ImporteAnticipado", 0_eur);
  Conyuge("FechaFinDiscapacidad", QDate(2021, 7, 1));
  // With no current degree of disability, the end date alone decides whether there is anything to
  // deduct.
  e.DiscapacidadConyuge = 0;
  Calcular();
  for (int b : {casilla::DISCAPACITADO_CONTADOR, casilla::MARCA_MATERNIDAD_HIJO, casilla::DCD_TODO_PERIODO,
                casilla::DCD_DEDUCCION})
    EXPECT_EQ(B(b, 1), 0_eur) << b;
  InicializarMatrices(e);
  Columnas(true);
  // July is not counted when the disability ends on its first day: 6 months, 1200 * 6 / 12 = 600.
  Conyuge("FechaFinDiscapacidad", QDate(2022, 7, 1));
  Calcular();
  EXPECT_EQ(B(casilla::DCD_DEDUCCION, 1), 600_eur);
  EXPECT_EQ(B(casilla::MARCA_MATERNIDAD_HIJO, 1), 2_eur);
  EXPECT_EQ(B(casilla::MESES_FAMILIA, 1), 6_eur);
}

TEST_F(FamiliaNumerosa, BothSpousesDisabledAndApplying) {
  Columnas(true);
  e.GradoFamiliaNumerosa = 0;
  // Each person is disabled and each applies for the other, so both calls produce a full 1200.
  e.DiscapacidadConyuge = e.DiscapacidadDeclarante = 50;
  e.DedConyugeDiscapaConyuge = e.DedConyugeDiscapaDeclarante = "Sí";
  Calcular();
  EXPECT_EQ(B(casilla::DISCAPACITADO_CONTADOR, 0), 5_eur);
  EXPECT_EQ(B(casilla::DCD_DEDUCCION, 0), 1200_eur);
  // The spouse's call finds the joint column taken: its boxes go to the work column.
  EXPECT_EQ(B(casilla::DISCAPACITADO_CONTADOR, 7), 999_eur);
  EXPECT_EQ(B(casilla::DCD_DEDUCCION, 7), 1200_eur);
  // The result box adds both deductions in the joint column, 1200 + 1200, although DCD_DEDUCCION
  // there holds just the first.
  EXPECT_EQ(B(casilla::RES_DED_CONY_DISCAPACIDAD, 0), 2400_eur);
  // In the spouse's own column the declarant is the disabled person.
  EXPECT_EQ(B(casilla::DISCAPACITADO_CONTADOR, 2), 999_eur);
  EXPECT_EQ(B(casilla::DCD_DEDUCCION, 2), 1200_eur);
}

}  // namespace
}  // namespace vex::prueba
