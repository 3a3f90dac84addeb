// The property and attribution records: rents by cadastral reference, the share correction and
// the attribution rows of each holder.
#include "agency/registros_df.h"

#include "tests/agency/interpretacion_prueba.h"

namespace vex {
namespace {

using prueba::Importe13;
using prueba::LineaDF;
using Inmuebles = prueba::ConInterpretacion;

struct Inmueble {
  QString referencia, domicilio = "CALLE MAYOR 1", clase = "UR", marca, revisado, derecho, cuota = "10000", dias = "000",
                      uso, situacion = "1";
};
QString Ur(const Inmueble& i) {
  return LineaDF({{1, "2UR"}, {9, i.referencia}, {31, i.domicilio}, {68, "MADRID"}, {88, i.clase}, {90, i.marca},
                  {92, Importe13(1000000)}, {105, Importe13(400000)}, {118, i.revisado}, {119, i.derecho},
                  {121, i.cuota}, {126, i.dias}, {129, i.uso}, {131, i.situacion}});
}
QString Ar(const QString& nif, const QString& referencia, long long renta, long long retencion) {
  return LineaDF({{1, "2AR"}, {9, nif}, {58, referencia}, {79, Importe13(renta)}, {92, Importe13(retencion)}});
}

TEST_F(Inmuebles, RentsOfTheSameReferenceAreAddedForTheWholeProperty) {
  Inmueble mitad{"REF1"}, entera{"REF2"}, blanca{""}, rustica{"REF4"};
  mitad.cuota = "05000";
  entera.dias = "365";
  rustica.clase = "RU";
  rustica.uso = "O";
  rustica.domicilio = "";
  rustica.dias = "200";
  const QString at = LineaDF({{1, "2AT"}, {59, "REF2"}, {189, QString("50000").rightJustified(14, u'0')}, {203, "120"}});
  ASSERT_TRUE(Interpretar({Ur(mitad), Ar("11111111H", " ref1 ", 60000, 6000), Ur(entera), Ar("A1", "REF2", 10000, 0),
                           Ar("A2", "REF2", 20000, 0), Ar("A3", "REF2", 30000, 0), Ar("A4", "REF2", 40000, 0), at,
                           Ur(blanca), Ur(rustica)},
                          {Ar("C1", "REF1", 99900, 0)}));
  const auto filas = Filas("Capital Inmobiliario");
  ASSERT_EQ(filas.size(), 4u);
  const QString arrendada = "LA-Local / Vivienda arrendada sin reducción";
  EXPECT_EQ(filas[0].Importe("IngresoIntegro"), Currency(1200));
  EXPECT_EQ(filas[0].Importe("Retencion"), Currency(120));
  EXPECT_EQ(filas[0].Numero("PorcentajeParticipacion"), 50.0);
  EXPECT_EQ(filas[0].Numero("PorcentajePatrimonio"), 50.0);
  EXPECT_EQ(filas[0].Texto("TipoInmueble"), arrendada);
  EXPECT_EQ(filas[0].Texto("NIF"), "11111111H");
  // Raw fields keep their blanks.
  EXPECT_EQ(filas[0].Texto("ReferenciaCatastral"), QString("REF1").leftJustified(20));
  EXPECT_EQ(filas[1].Texto("NIF"), QString("A1").leftJustified(9));
  EXPECT_EQ(filas[1].Texto("Nif2"), QString("A2").leftJustified(9));
  EXPECT_EQ(filas[1].Texto("Nif3"), QString("A3").leftJustified(9));
  EXPECT_EQ(filas[1].Importe("IngresoIntegro"), Currency(100 + 200 + 300 + 400 + 500));
  EXPECT_EQ(filas[1].Numero("DiasArrendamiento"), 120.0);
  // A whole property keeps the form's percentages.
  const prueba::FilaDF nueva = Nueva("Capital Inmobiliario", "Inmobiliario");
  EXPECT_EQ(filas[1].Numero("PorcentajeParticipacion"), nueva.Numero("PorcentajeParticipacion"));
  EXPECT_EQ(filas[1].Numero("PorcentajePatrimonio"), nueva.Numero("PorcentajePatrimonio"));
  EXPECT_EQ(filas[1].Numero("DiasUsoInmueble"), 0.0);
  EXPECT_EQ(filas[2].Importe("IngresoIntegro"), Currency());
  EXPECT_EQ(filas[2].Texto("TipoInmueble"), "OV-Otros inmuebles");
  EXPECT_EQ(filas[3].Texto("Domicilio"), "SIN DOMICILIO");
  EXPECT_EQ(filas[3].Texto("TipoInmueble"), "RN-Inmueble rústico (No Exento)");
  EXPECT_EQ(filas[3].Numero("DiasUsoInmueble"), 200.0);
  for (const auto& f : filas) {
    EXPECT_EQ(f.Texto("Perceptor1"), kTitularDeclarante);
    EXPECT_EQ(f.Importe("ValorCatastral"), Currency(10000));
    EXPECT_EQ(f.Importe("ValorCatastralConstruccionAmor"), Currency(4000));
    EXPECT_EQ(f.Texto("ValorUtilizado"), "V");
  }
  EXPECT_EQ(interpretacion->Lineas().at(0), Linea('D', "Información catastral de inmuebles", "REF1 - MADRID"));
  EXPECT_EQ(interpretacion->Ficheros(), QStringList{"Capital Inmobiliario"});
}

TEST_F(Inmuebles, KindOwnershipAndPlaceOfAProperty) {
  struct Caso {
    const char *clase, *uso, *marca, *derecho, *situacion, *revisado;
    const char *tipo, *titular, *clave, *catastro;
  } casos[] = {
      {"UR", "H", "", "", "1", "S", "VH-Vivienda habitual", "P-Propietario",
       "1-Inmueble con ref.catastral en España excepto P.Vasco o Navarra", "Sí"},
      {"UR", "A", "", "np", "2", "s", "VA-Vivienda arrendada (60% reducción)", "N-Nudo propietario",
       "2-Inmueble con ref.catastral en País Vasco", "Sí"},
      {"RU", "H", "", "US", "3", "N", "RU-Inmueble rústico", "U-Usufructuario", "3-Inmueble con ref.catastral en Navarra", "No"},
      {"RU", "A", "", "", "9", "", "RB-Vivienda rústica arrendada (60% reducción)", "P-Propietario",
       "4-Inmueble sin referencia catastral", "No"},
      {"UR", "O", "M", "", "", "", "SO-Solar o finca en construcción", "P-Propietario", "4-Inmueble sin referencia catastral", "No"},
      {"UR", "X", "", "", "1", "", "OV-Otros inmuebles", "P-Propietario",
       "1-Inmueble con ref.catastral en España excepto P.Vasco o Navarra", "No"},
  };
  QStringList lineas;
  for (const Caso& c : casos) {
    Inmueble i{"R"};
    i.clase = c.clase;
    i.uso = c.uso;
    i.marca = c.marca;
    i.derecho = c.derecho;
    i.situacion = c.situacion;
    i.revisado = c.revisado;
    lineas << Ur(i);
  }
  ASSERT_TRUE(Interpretar(lineas));
  const auto filas = Filas("Capital Inmobiliario");
  ASSERT_EQ(filas.size(), std::size(casos));
  for (size_t k = 0; k < filas.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(filas[k].Texto("TipoInmueble"), casos[k].tipo);
    EXPECT_EQ(filas[k].Texto("Titular"), casos[k].titular);
    EXPECT_EQ(filas[k].Texto("SituacionClave"), casos[k].clave);
    EXPECT_EQ(filas[k].Texto("CatastroRevisado"), casos[k].catastro);
  }
}

QString Eab(const QString& nif, const QString& nombre, const QString& porcentaje, long long neto, long long reduccion) {
  return LineaDF({{1, "2EAB"}, {9, nif}, {18, nombre}, {58, porcentaje}, {65, Importe13(neto)},
                  {78, QString::number(reduccion).rightJustified(11, u'0')}, {90, "2"}, {91, "REFATRIB"}, {111, "u"}});
}
QString Eae(const QString& nif, const QString& nombre, const QString& clave, long long retencion) {
  return LineaDF({{1, "2EAE"}, {9, nif}, {18, nombre}, {58, "1000000"}, {65, clave},
                  {67, QString::number(retencion).rightJustified(12, u'0')}});
}

TEST_F(Inmuebles, AttributionsCompleteTheRowOfTheSameEntityAndHolder) {
  ASSERT_TRUE(Interpretar({Eae("B11111111", "SOLA", "01", 100), Eae("B11111111", "SOLA", "02", 2500),
                           Eab("B22222222", "COMUNIDAD", "0500000", 100000, 0), Eab("B33333333", "OTRA", "1000000", 5000, 300),
                           Eae("b22222222", "COMUNIDAD", "02", 5000)},
                          {Eae("B22222222", "COMUNIDAD", "02", 7000)}));
  const auto filas = Filas("Capital Inmobiliario");
  ASSERT_EQ(filas.size(), 4u);
  const QString arrendada = "LA-Local / Vivienda arrendada sin reducción";
  // Withholdings alone.
  EXPECT_EQ(filas[0].Texto("TipoInmueble"), arrendada);
  EXPECT_EQ(filas[0].Importe("RetencionesAtribucion"), Currency(25));
  EXPECT_EQ(filas[0].Importe("NetoAtribucion"), Currency());
  EXPECT_EQ(filas[0].Texto("NifAtribucion"), "B11111111");
  // The declarant's entity, completed by the declarant's withholdings.
  EXPECT_EQ(filas[1].Texto("Perceptor1"), kTitularDeclarante);
  EXPECT_EQ(filas[1].Texto("TipoInmueble"), arrendada);
  EXPECT_EQ(filas[1].Importe("NetoAtribucion"), Currency(1000));
  EXPECT_EQ(filas[1].Importe("RetencionesAtribucion"), Currency(50));
  EXPECT_EQ(filas[1].Numero("PorcentajeAtribucion"), 50.0);
  EXPECT_EQ(filas[1].Numero("PorcentajePatrimonio"), 50.0);
  EXPECT_EQ(filas[1].Texto("SituacionClave"), "2-Inmueble con ref.catastral en País Vasco");
  EXPECT_EQ(filas[1].Texto("ReferenciaCatastral"), QString("REFATRIB").leftJustified(20));
  EXPECT_EQ(filas[1].Texto("Titular"), "U-Usufructuario");
  EXPECT_EQ(filas[2].Texto("TipoInmueble"), "VA-Vivienda arrendada (60% reducción)");
  EXPECT_EQ(filas[2].Importe("RedArrendamiento100"), Currency(3));
  // 100.0000 leaves the form's percentages.
  const prueba::FilaDF nueva = Nueva("Capital Inmobiliario", "Inmobiliario");
  EXPECT_EQ(filas[2].Numero("PorcentajeAtribucion"), nueva.Numero("PorcentajeAtribucion"));
  EXPECT_EQ(filas[2].Numero("PorcentajePatrimonio"), nueva.Numero("PorcentajePatrimonio"));
  // The spouse's withholdings of the same entity are the spouse's own row.
  EXPECT_EQ(filas[3].Texto("Perceptor1"), kTitularConyuge);
  EXPECT_EQ(filas[3].Importe("RetencionesAtribucion"), Currency(70));
  EXPECT_EQ(filas[3].Texto("NifAtribucion"), "B22222222");
  const QString clase = "Atribución de Rendimientos/Retenciones";
  EXPECT_EQ(interpretacion->Lineas(), QStringList({Linea('D', clase, "SOLA"), Linea('D', clase, "COMUNIDAD"),
                                                   Linea('D', clase, "OTRA"), Linea('C', clase, "COMUNIDAD")}));
}

}  // namespace
}  // namespace vex
