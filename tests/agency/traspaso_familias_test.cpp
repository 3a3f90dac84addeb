// The rows of the income, property, gains, reduction and deduction records through the import
// window into the declaration: a second import replaces the holder's imported rows and keeps
// those entered by hand.
#include <QPushButton>
#include <map>

#include "agency/datos_fiscales.h"
#include "tests/agency/importacion_prueba.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

using prueba::Importe13;
using prueba::LineaDF;

// SetUp gives one taxpayer two rows per table, Importar drives the window from the agency's lines
// to the closing message, and Filas reads the tables back for comparison. kTablas steers both the
// seeding and the reading, so a table added there also needs a line in Importar and an entry in
// the test's expected map.
class TraspasoFamilias : public prueba::ConBases {
 protected:
  void SetUp() override {
    prueba::ConBases::SetUp();
    BDGeneral.Execute("INSERT INTO Contribuyentes (Codigo, NIF, Apellido1, Nombre, AEAT) VALUES (?, ?, ?, ?, 0)",
                      {"T1", "12345678Z", "GARCIA", "JUAN"});
    // Both rows belong to the declarant and differ in their AEAT flag: "A MANO" carries 0 and must
    // survive, "ANTERIOR" carries 1 and must go with the first import.
    for (const auto& [tabla, columna] : kTablas)
      for (const auto& [descripcion, aeat] : {std::pair{"A MANO", 0}, std::pair{"ANTERIOR", 1}})
        BDRenta.Execute("INSERT INTO [" + tabla + "] (Codigo, " + Perceptor(tabla) + ", " + columna +
                            ", AEAT) VALUES (?, ?, ?, ?)",
                        {"T1", kTitularDeclarante, descripcion, aeat});
  }
  // The result goes straight into the INSERT text, so a table added to kTablas must get its real
  // holder column from here.
  static QString Perceptor(const QString& tabla) {
    return tabla == "Reducciones Base" || tabla == "Rendimientos Trabajo" ? "Perceptor" : "Perceptor1";
  }
  // The descriptions of the taxpayer's rows of each table, by counter.
  static std::map<QString, QStringList> Filas() {
    std::map<QString, QStringList> r;
    for (const auto& [tabla, columna] : kTablas) {
      jet::Recordset rs = BDRenta.OpenRecordset("SELECT * FROM [" + tabla + "] WHERE Codigo = 'T1' ORDER BY Contador",
                                                jet::dbOpenSnapshot);
      // A table without rows gets no key, because r[tabla] is first touched inside the loop; the
      // comparison then fails on the missing entry.
      for (; !rs.Eof(); rs.MoveNext()) r[tabla] << rs[columna].Texto();
    }
    return r;
  }
  // One import of the agency's records, transferred; the closing message is the one expected.
  void Importar(const QString& mensaje) {
    // The two 2PP lines differ in field 58: with A01, PLAN ends up in Reducciones Base; with L00,
    // EMPRESA ends up in Rendimientos Trabajo.
    Datos(NuboSimulado(),
          {LineaDF({{1, "2CB"}, {18, "BANCO"}, {72, Importe13(1000)}}),
           LineaDF({{1, "2UR"}, {9, "REF"}, {31, "CALLE"}, {68, "MADRID"}, {121, "10000"}}),
           LineaDF({{1, "2FIE"}, {18, "FONDO"}, {124, "000000000010000"}}),
           LineaDF({{1, "2PP"}, {18, "PLAN"}, {58, "A01"}, {61, Importe13(10000)}}),
           LineaDF({{1, "2PP"}, {18, "EMPRESA"}, {58, "L00"}, {61, Importe13(10000)}}),
           LineaDF({{1, "2PHD"}, {18, "PRESTAMO"}, {88, Importe13(10000)}}),
           LineaDF({{1, "2CC"}, {18, "OMNIUM"}, {68, "1001"}, {72, "0000001000"}})});
    DatosFiscales v{CampoFicha([f = ficha](int c) { return f.count(c) ? f.at(c) : QString(); })};
    v.Form_Activate();
    ASSERT_TRUE(v.CmOp(0).isEnabled());
    // The script must hold the message before the click, since the transfer shows it while
    // CmOp_Click is still running.
    prueba::Guion g;
    g.Mensaje(mensaje);
    v.CmOp_Click(0);
    EXPECT_FALSE(g.Pendiente());
  }

  inline static const std::pair<QString, QString> kTablas[] = {
      {"Capital Mobiliario", "Entidad"},           {"Capital Inmobiliario", "Domicilio"},
      {"Ganancias Patrimoniales", "Descripcion"}, {"Reducciones Base", "DescripcionEntidad"},
      {"Rendimientos Trabajo", "EntidadPagadora"}, {"Deducciones Cuota", "Descripcion"},
      {"Autonomicas09", "Descripcion"}};
  std::map<int, QString> ficha{{0, "T1"}, {1, "GARCIA"}, {19, "12345678Z"}, {67, "AB12CD"}};
};

TEST_F(TraspasoFamilias, ASecondImportReplacesTheImportedRowsAndKeepsTheOnesByHand) {
  const QString mensaje =
      "Final del proceso de traspasar registros de la AEAT.\n\nATENCION:\n"
      "\n- Se ha traspasado información de la vivienda habitual. Recuerde informar la fecha de compra si procede.\n";
  const std::map<QString, QStringList> esperado = {
      {"Capital Mobiliario", {"A MANO", "BANCO"}},      {"Capital Inmobiliario", {"A MANO", "CALLE"}},
      {"Ganancias Patrimoniales", {"A MANO", "FONDO"}}, {"Reducciones Base", {"A MANO", "PLAN"}},
      {"Rendimientos Trabajo", {"A MANO", "EMPRESA"}},  {"Deducciones Cuota", {"A MANO", "PRESTAMO"}},
      {"Autonomicas09", {"A MANO", "OMNIUM"}}};
  Importar(mensaje);
  EXPECT_EQ(Filas(), esperado);
  // The first import's rows are now the old ones. If they were not cleared, Capital Mobiliario
  // would read "A MANO", "BANCO", "BANCO".
  Importar(mensaje);
  EXPECT_EQ(Filas(), esperado);
}

}  // namespace
}  // namespace vex
