/*
 * Checks activities taxed by modules: first the formula alone, on a matrix of entries, then the
 * path of a row through the calculator or the reader into columns, perceptor slots and sheets. The
 * reader tests need a legal database with a known heading, so the fixture adds one with an excess
 * threshold of 10000. Almost all of them reuse one row whose yields add up to 16000, which makes
 * the same figures, 17800, 2670 and 15130, come back from test to test. Participations and rows
 * that cannot be computed leave that path early.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "calc/income/actividades.h"
#include "calc/income/instalar.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"
#include "tests/calc/income/comun.h"

namespace vex::prueba {
namespace modulos_prueba {

using namespace modulos;

FilaMemoria FilaModulos(Valores v) {
  QStringList columnas = {"Contador",         "Epigrafe",          "Perceptor",        "NIF",
                          "PorcentajeParticipacion", "IncentivosEmpleo", "IncentivosInversion", "Especial",
                          "PequeñaDimension", "Temporada",         "InicioActividad",  "Reduccion",
                          "ReduccionLorca",   "ImporteLorca",      "GastosExtraordinarios", "OtrasPercepciones",
                          "Retencion",        "PagosFraccionados", "NetoAtribucion",   "RetencionesAtribucion",
                          "PagosFraccionadosAtri", "CriterioCobrosPagos", "IdentificacionNoResidente"};
  // Each of the seven modules has a units column and a yield column, numbered from 1.
  for (int j = 1; j <= 7; ++j) columnas << QString("NumeroUnidades%1").arg(j) << QString("NetoModulo%1").arg(j);
  return FilaCon(columnas, v);
}

// Only the part above the threshold is raised: 10000 + 6000 × 1.3 = 17800, less 15 % (2670) is
// 15130. A threshold of 0 means that there is none, not that everything exceeds it. The indices
// shut each other out: small size or season skips the excess, season skips the start index, and
// special drops small size, 16000 × 0.9 = 14400, except on headings 6594 and 65941, where both
// apply and give 12960.
TEST(CalculoModulo, IndicesExcessAndReductionsInTheirOrder) {
  const LeyEstimacion& ley = EstadoCalculo().Ley().estimacion;
  struct Caso {
    const char* nombre;
    int epigrafe;
    double exceso, rendimiento, especial, pequena, temporada, inicio, lorca, fila;
    double trasExceso, neto, general, reduccionLorca, netoActividad;
  } casos[] = {
      // name, heading, excess, yield, special, small, season, start, Lorca, row
      {"the excess above the threshold is multiplied by 1.3", 6513, 10000, 16000, 0, 0, 0, 0, 0, 0,
       17800, 17800, 2670, 0, 15130},
      {"a yield within the threshold is not raised", 6513, 10000, 9000, 0, 0, 0, 0, 0, 0, 0, 9000, 1350, 0, 7650},
      {"the small-size index skips the excess", 6513, 10000, 16000, 0, 0.9, 0, 0, 0, 0, 0, 14400, 2160, 0, 12240},
      {"the seasonal index skips the start index", 6513, 0, 16000, 0, 0, 0.8, 0.8, 0, 0, 0, 12800, 1920, 0, 10880},
      {"the special index drops the small-size one", 6513, 0, 16000, 0.9, 0.9, 0, 0, 0, 0, 0, 14400, 2160, 0, 12240},
      {"but not on heading 6594", 6594, 0, 16000, 0.9, 0.9, 0, 0, 0, 0, 0, 12960, 1944, 0, 11016},
      {"nor on heading 65941", 65941, 0, 16000, 0.9, 0.9, 0, 0, 0, 0, 0, 12960, 1944, 0, 11016},
      {"start index after the excess", 6513, 10000, 16000, 0, 0, 0, 0.8, 0, 0, 17800, 14240, 2136, 0, 12104},
      {"a Lorca amount is capped at 65 % of the yield after the general reduction", 6513, 0, 705.88, 0, 0, 0, 0,
       500, 0, 0, 705.88, 105.88, 390, 210},
      {"a Lorca rate", 6513, 0, 705.88, 0, 0, 0, 0, 0.20, 0, 0, 705.88, 105.88, 120, 480},
      {"the row's 40 % on what is left", 6513, 0, 10000, 0, 0, 0, 0, 0, 0.40, 0, 10000, 1500, 0, 5100},
      {"a loss takes no reduction", 6513, 10000, -500, 0, 0, 0, 0.8, 0.2, 0, 0, -500, 0, 0, -500},
  };
  // The Lorca entry takes an amount or a rate. From 705.88 − 105.88 = 600, an amount of 500 is cut
  // to 65 %, 390, and leaves 210, while a rate of 0.20 takes 120 and leaves 480. The row's 40 %
  // comes last, on 8500, leaving 5100. A loss passes through unchanged, with neither the start
  // index nor a reduction.
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Matriz<Currency> d(kEntradas);
    // The yield is split between the first and the seventh module, 12000 and 4000 for 16000, so
    // that kPrevio is right only if the sum reaches both ends.
    d(kRendimientos) = Currency::DesdeDouble(k.rendimiento * 0.75);
    d(kRendimientos + 6) = Currency::DesdeDouble(k.rendimiento * 0.25);
    d(kEspecial) = Currency::DesdeDouble(k.especial);
    d(kPequena) = Currency::DesdeDouble(k.pequena);
    d(kTemporada) = Currency::DesdeDouble(k.temporada);
    d(kInicio) = Currency::DesdeDouble(k.inicio);
    d(kLorca) = Currency::DesdeDouble(k.lorca);
    d(kReduccionFila) = Currency::DesdeDouble(k.fila);
    // This entry goes in as the legal rate and is read back below as the amount of the reduction,
    // so it has to be set again for each case.
    d(kReduccionGeneral) = Currency::DesdeDouble(ley.modulosReduccion);
    CalculoModulo(ley, k.epigrafe, Currency::DesdeDouble(k.exceso), d);
    EXPECT_EQ(d(kPrevio), Currency::DesdeDouble(k.rendimiento));
    // A 0 here means that the excess step was not taken, not that the yield was nil.
    EXPECT_EQ(d(kTrasExceso), Currency::DesdeDouble(k.trasExceso));
    EXPECT_EQ(d(kNetoModulos), Currency::DesdeDouble(k.neto));
    EXPECT_EQ(d(kReduccionGeneral), Currency::DesdeDouble(k.general));
    EXPECT_EQ(d(kLorca), Currency::DesdeDouble(k.reduccionLorca));
    EXPECT_EQ(d(kNeto), Currency::DesdeDouble(k.netoActividad));
  }
}

class Modulos : public BaseIngresos {
 protected:
  void SetUp() override {
    BaseIngresos::SetUp();
    const QString ruta = entorno.Raiz() + "_LEGAL23.MDB";
    // The database is copied because a row is inserted into it below; the built one must stay as
    // it is for other tests. QFile::copy does not overwrite, so it fails if the target already
    // exists.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VEX_BUILD_DIR "/2023/_LEGAL23.MDB"), ruta));
    c.BDLegal = ws.OpenDatabase(ruta);
    c.BDLegal.Execute("INSERT INTO LegalRenta (Moneda, Registro, Tipo, Epigrafe, Exceso) VALUES ('P', 'R', 'E', '9001', 10000)");
    // Opened after the insert, and as a table because SetIndex applies to that type of recordset.
    c.RsLegalRenta = c.BDLegal.OpenRecordset("LegalRenta", jet::dbOpenTable);
    c.RsLegalRenta.SetIndex("Principal");
    InstalarIngresos(c.pasos);
  }
  void Leer(const FilaMemoria& fila) { c.pasos.LeerActividadesModulos(c, fila, "000001", tributacion, marca); }
};

// Yields of 16000 on heading 9001 (excess 10000): 17800 after the excess, 2670 of general
// reduction, 15130 net.
FilaMemoria Propia(const char* perceptor, int contador, Valores mas = {}) {
  FilaMemoria f = FilaModulos({{"Epigrafe", "9001"}, {"Perceptor", perceptor}, {"Contador", contador},
                               {"NumeroUnidades1", 2}, {"NetoModulo1", 12000}, {"NumeroUnidades2", 1},
                               {"NetoModulo2", 4000}, {"Retencion", 100}, {"PagosFraccionados", 60}});
  // The extra values are set last, so they replace those above: {\"Epigrafe\", \"4444\"} takes the
  // place of 9001.
  for (const auto& [c, v] : mas) f.Poner(QString::fromUtf8(c), v);
  return f;
}

TEST_F(Modulos, AnOwnActivityBooksItsNetYieldAndItsBlock) {
  // \"I\" sends the row to the holder's own column as well as to the joint one; column 1, the
  // declarant's, must stay at 0.
  tributacion = "I";
  Leer(Propia("C", 8, {{"CriterioCobrosPagos", "Sí"}}));
  // The spouse's own column takes it whole, the joint column too.
  for (int col : {0, 2}) {
    SCOPED_TRACE(col);
    // This box receives the net yield, after the general reduction, and not the 17800.
    EXPECT_EQ(C(casilla::ACT_RENDIMIENTOS_INTEGROS, col), 15130_eur);
    EXPECT_EQ(C(casilla::RES_AE_NETO_OBJETIVA, col), 15130_eur);
    EXPECT_EQ(C(casilla::RES_RET_ACTIVIDADES, col), 100_eur);
    EXPECT_EQ(C(casilla::RES_PAGOS_FRACCIONADOS, col), 60_eur);
    EXPECT_EQ(C(casilla::EO_UNIDADES1, col), 2_eur);
    EXPECT_EQ(C(casilla::EO_RDTO1, col), 12000_eur);
    EXPECT_EQ(C(casilla::EO_RDTO_PREVIO, col), 16000_eur);
    EXPECT_EQ(C(casilla::EO_INDICE_EXCESO, col), 1.3_eur);
    EXPECT_EQ(C(casilla::EO_RDTO_MODULOS, col), 17800_eur);
    EXPECT_EQ(C(casilla::EO_RED_GENERAL, col), 2670_eur);
    EXPECT_EQ(C(casilla::EO_RDTO_TRAS_REDUCCIONES, col), 15130_eur);
    EXPECT_EQ(C(casilla::EO_RDTO_NETO, col), 15130_eur);
    EXPECT_EQ(C(casilla::ACT_OBJ_CRITERIO_CAJA, col), 1_eur);
    EXPECT_EQ(C(casilla::EO_RETENCIONES, col), 100_eur);
    EXPECT_EQ(C(casilla::ACT_OBJ_CONTADOR, col), 8_eur);
    EXPECT_EQ(C(casilla::MARCA_ANUALIDADES, col), 1_eur);
  }
  // The holder's code depends on the column: the spouse is 2 in the joint column but 1 in a column
  // of their own.
  EXPECT_EQ(C(casilla::ACT_OBJ_TITULAR, 0), 2_eur);
  EXPECT_EQ(C(casilla::ACT_OBJ_TITULAR, 2), 1_eur);
  EXPECT_EQ(C(casilla::ACT_RENDIMIENTOS_INTEGROS, 1), 0_eur);
  const ActividadesDePerceptor& a = e.ActividadesPerceptor(1, 2);
  EXPECT_EQ(e.Perceptores(1, 2), "C");
  EXPECT_EQ(a.RendimientoNetoActividad, 15130_eur);
  EXPECT_EQ(a.RendimientoNetoPerceptor, 15130_eur);
  EXPECT_EQ(a.RendimientoActividadDeduccion, 15130_eur);
}

TEST_F(Modulos, ASharedRowIsScaledAtTheEndAndItsSecondActivityGoesToASheet) {
  Calculo& k = c;
  // Half the row in the declarant's column: the formula runs on the whole row (and the block
  // keeps it), then the row's 40 % and the net yield are halved.
  const FilaMemoria fila = Propia("D", 3, {{"Reduccion", "Sí"}});
  // 40 % of 15130 is 6052, halved to 3026; half of 15130 is 7565, and 7565 − 3026 = 4539. Scaling
  // before the formula would give another result, since half of 16000 does not reach the threshold
  // of 10000.
  CalculadorModulos(k, fila, 1, 0.5);
  EXPECT_EQ(C(casilla::EO_RDTO_MODULOS, 1), 17800_eur);
  EXPECT_EQ(C(casilla::EO_REDUCCION_FILA, 1), 3026_eur);  // half of the 40 % of 15130
  EXPECT_EQ(C(casilla::EO_RDTO_NETO, 1), 4539_eur);
  EXPECT_EQ(C(casilla::AE_REDUCCION_IRREGULAR, 1), 3026_eur);
  EXPECT_EQ(C(casilla::ACT_RENDIMIENTOS_INTEGROS, 1), 4539_eur);
  EXPECT_EQ(C(casilla::RES_RET_ACTIVIDADES, 1), 50_eur);
  // The block keeps the row's whole 100, while the column's total above takes the 50 that belong
  // to this share.
  EXPECT_EQ(C(casilla::EO_RETENCIONES, 1), 100_eur);
  EXPECT_EQ(e.ActividadesPerceptor(1, 1).RendimientoNetoActividad, 7565_eur);
  // A whole second activity in the same column: its block goes to work column 7 with counter 4,
  // its net 15130 is added to the 4539 already in the total, and counter 3 stays in the column.
  CalculadorModulos(k, Propia("D", 4), 1, 1);
  EXPECT_EQ(C(casilla::HOJAS_MODULOS, 1), 1_eur);
  EXPECT_EQ(C(casilla::HOJA_CLASE, 1), 15_eur);
  EXPECT_EQ(C(casilla::HOJA_DESDE, 7), 517_eur);
  EXPECT_EQ(C(casilla::HOJA_HASTA, 7), 991_eur);
  EXPECT_EQ(C(casilla::ACT_OBJ_CONTADOR, 7), 4_eur);
  EXPECT_EQ(C(casilla::ACT_OBJ_CONTADOR, 1), 3_eur);
  EXPECT_EQ(C(casilla::RES_AE_NETO_OBJETIVA, 1), 4539_eur + 15130_eur);
}

// The index drops by 0.20 from a disability of 33 on, in either year: 0.80 to 0.60 and 0.90 to
// 0.70. The cases at 32 and 33 fix the boundary.
TEST_F(Modulos, StartOfActivityIndexByYearAndHolderDisability) {
  struct Caso {
    const char* inicio;
    int discapacidad;
    double indice;
  } casos[] = {{"1-Primer año", 32, 0.80}, {"1-Primer año", 33, 0.60}, {"2-Segundo año", 32, 0.90},
               {"2-Segundo año", 65, 0.70}, {"0-No inicio", 65, 0}};
  for (const Caso& x : casos) {
    SCOPED_TRACE(std::string(x.inicio) + " " + std::to_string(x.discapacidad));
    InicializarMatrices(e);
    ColumnasFamilia(e);
    e.DiscapacidadDeclarante = x.discapacidad;
    CalculadorModulos(c, Propia("D", 1, {{"InicioActividad", x.inicio}}), 1, 1);
    EXPECT_EQ(C(casilla::EO_INDICE_INICIO, 1), Currency::DesdeDouble(x.indice));
    // The start index falls on the yield after the excess: 17800 × 0.60 = 10680. An index of 0
    // means no start of activity and must not wipe out the yield.
    EXPECT_EQ(C(casilla::EO_RDTO_MODULOS, 1), x.indice > 0 ? RedondearImporte(17800 * x.indice) : 17800_eur);
  }
}

TEST_F(Modulos, AParticipationOfTheFinalPassGoesToItsEntity) {
  // No units or module yields are given, so the 3000 attributed are the only yield there is; the
  // 999 withheld must not be booked.
  const FilaMemoria fila = FilaModulos({{"Epigrafe", "9001"}, {"Perceptor", "D"}, {"NIF", "E1"},
                                        {"PorcentajeParticipacion", 50}, {"NetoAtribucion", 3000},
                                        {"RetencionesAtribucion", 30}, {"PagosFraccionadosAtri", 20},
                                        {"Retencion", 999}, {"Reduccion", "Sí"}});
  CalculadorModulos(c, fila, 1, 1);
  EXPECT_EQ(C(casilla::RES_PAGOS_FRACCIONADOS, 1), 20_eur);
  EXPECT_EQ(C(casilla::RES_RET_ACTIVIDADES, 1), 0_eur);
  EXPECT_EQ(C(casilla::ACT_ATRIBUCION_POSITIVA, 1), 3000_eur);
  EXPECT_EQ(C(casilla::ACT_RENDIMIENTOS_INTEGROS, 1), 1800_eur);  // 3000 less its 40 %
  EXPECT_EQ(C(casilla::RES_AE_NETO_OBJETIVA, 1), 0_eur);
  EXPECT_EQ(C(casilla::ACT_OBJ_CONTADOR, 1), 0_eur);
  // Class 7 marks an attributed activity in modules; direct estimation uses 6 and farming 8.
  EXPECT_EQ(C(casilla::ATRIB_CLASE, 1), 7_eur);
  EXPECT_EQ(C(casilla::ATRIB_ACT_0, 1), 30_eur);
  EXPECT_EQ(C(casilla::ATRIB_ACT_RENDIMIENTO, 1), 3000_eur);
  EXPECT_EQ(C(casilla::ATRIB_ACT_REDUCCION, 1), 1200_eur);
  EXPECT_EQ(C(casilla::ATRIB_ACT_NETO, 1), 1800_eur);
  EXPECT_EQ(C(casilla::RES_AE_ATRIBUCION, 1), 1800_eur);
  // Booked as the holder's own in the preliminary pass.
  e.PasadaPreliminar = 1;
  CalculadorModulos(c, fila, 2, 1);
  // 3000 less 40 % is 1800: the attributed yield takes neither the excess nor the general 15 %,
  // with which it would be 1530.
  EXPECT_EQ(C(casilla::RES_AE_NETO_OBJETIVA, 2), 1800_eur);
  EXPECT_EQ(C(casilla::EO_RDTO_MODULOS, 2), 3000_eur);
  EXPECT_EQ(C(casilla::ACT_OBJ_TITULAR, 2), 1_eur);
}

TEST_F(Modulos, RowsNotComputedChangeNothing) {
  // A heading the legal database lacks: no box in any column, one warning naming it.
  tributacion = "I";
  Leer(Propia("D", 1, {{"Epigrafe", "4444"}}));
  // The heading is repeated on purpose: the warning has to name it once, not once for each row.
  Leer(Propia("D", 2, {{"Epigrafe", "4444"}}));
  // The work column, 7, is included, so a row given up halfway would show.
  for (int col = 0; col < 8; ++col) EXPECT_TRUE(NoCero(col).empty()) << col;
  EXPECT_EQ(e.AvisoCalculo,
            "La actividad en módulos del epígrafe 4444 no se ha calculado: el epígrafe no está en la base de datos "
            "legal.");
  // Nothing in units, attributed yield, withholdings or instalments.
  Leer(FilaModulos({{"Epigrafe", "9001"}, {"Perceptor", "D"}, {"NetoModulo1", 5000}}));
  for (int col = 0; col < 8; ++col) EXPECT_TRUE(NoCero(col).empty()) << col;
}

}  // namespace modulos_prueba
}  // namespace vex::prueba
