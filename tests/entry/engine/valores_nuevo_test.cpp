/*
 * Checks the default values that a new record receives according to the form it belongs to.
 * ValoresRegNuevo lists column and value pairs for a form and a year, and IniValoresRegNuevo
 * writes a form's defaults into a recordset between AddNew and Update. A column absent from the
 * table is skipped in silence, while a value that does not fit is reported and stops the rest.
 */
#include "entry/engine/valores_nuevo.h"

#include <QDialog>
#include <gtest/gtest.h>

#include "platform/jet/dao.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

class Defectos : public prueba::ConEntorno {
 protected:
  Defectos() { db = ws.CreateDatabase(entorno.Raiz() + "d.mdb"); }
  // Adds a row to the table through IniValoresRegNuevo and reads it back.
  jet::Recordset Nueva(const QString& tabla, const QString& formulario) {
    jet::Recordset rs = db.OpenRecordset(tabla, jet::dbOpenDynaset);
    rs.AddNew();
    rs.SetField("Codigo", "1");
    IniValoresRegNuevo(formulario, rs);
    rs.Update();
    // A new snapshot is opened so that the tests read what Update stored, not the edit buffer. It
    // covers the whole table, so a caller that wants the new row must start with an empty one.
    return db.OpenRecordset("SELECT * FROM [" + tabla + "]", jet::dbOpenSnapshot);
  }
  jet::Workspace ws;
  jet::Database db;
};

TEST_F(Defectos, WorkRecordAndMissingColumns) {
  // Most of the form's columns are missing: they are passed over without a word.
  db.Execute("CREATE TABLE [Rendimientos Trabajo] (Codigo TEXT(9), Perceptor TEXT(40), ClasesPasivas TEXT(20), "
             "Calcular TEXT(2), Otra TEXT(5))");
  prueba::Guion guion;
  const jet::Recordset r = Nueva("Rendimientos Trabajo", "Trabajo");
  EXPECT_EQ(r["Perceptor"].Texto(), "D");
  EXPECT_EQ(r["ClasesPasivas"].Texto(), "1");
  EXPECT_EQ(r["Calcular"].Texto(), "Sí");
  EXPECT_TRUE(r["Otra"].EsNulo());
  EXPECT_TRUE(guion.Vistas().empty());
}

// Each table holds just a few of its form's columns, which works because missing ones are passed
// over. Table and form names are separate arguments and need not match.
TEST_F(Defectos, SeveralForms) {
  db.Execute("CREATE TABLE A (Codigo TEXT(9), Perceptor TEXT(40), P1_Indice DOUBLE, P5_Indice DOUBLE, "
             "P15_Indice DOUBLE, [PequeñaEmpresa] TEXT(2))");
  db.Execute("CREATE TABLE M (Codigo TEXT(9), ClaseActivoPatrimonio TEXT(40), Perceptor1 TEXT(40))");
  db.Execute("CREATE TABLE I (Codigo TEXT(9), TipoInmueble TEXT(60), InmuebleAccesorio TEXT(2))");
  db.Execute("CREATE TABLE Autonomicas09 (Codigo TEXT(9), Perceptor1 TEXT(40), Perceptor2 TEXT(40), "
             "Calcular TEXT(2), MasDeUnPagadorCatalunya TEXT(2))");
  db.Execute("CREATE TABLE C (Codigo TEXT(9), Calcular TEXT(2), Perceptor TEXT(40))");

  jet::Recordset a = Nueva("A", "Agrarias");
  EXPECT_EQ(a["P1_Indice"].AsDouble(), 0.09);
  EXPECT_EQ(a["P15_Indice"].AsDouble(), 0.56);
  EXPECT_EQ(a["Perceptor"].Texto(), "D");
  EXPECT_EQ(a["PequeñaEmpresa"].Texto(), "Sí");
  EXPECT_EQ(Nueva("M", "Mobiliario")["ClaseActivoPatrimonio"].Texto(), "E ");
  const jet::Recordset i = Nueva("I", "Inmobiliario");
  EXPECT_EQ(i["TipoInmueble"].Texto(), "LA-Local / Vivienda arrendada sin reducción");
  EXPECT_EQ(i["InmuebleAccesorio"].Texto(), "No");
  const jet::Recordset d = Nueva("Autonomicas09", "DedAuto");
  EXPECT_EQ(d["Perceptor1"].Texto(), ".");
  EXPECT_EQ(d["MasDeUnPagadorCatalunya"].Texto(), "No");
  EXPECT_EQ(d["Calcular"].Texto(), "Sí");
  // Names without defaults leave the row as it was.
  for (const char* f : {"EntradaDatos", "", "trabajo"}) {
    // Nueva adds a row on each pass and the checks read the first one, so without this delete the
    // later names would be checked against an old row. The lower-case "trabajo" gets no defaults,
    // unlike "Trabajo": form names are case-sensitive.
    db.Execute("DELETE * FROM C");
    const jet::Recordset c = Nueva("C", f);
    EXPECT_TRUE(c["Calcular"].EsNulo()) << f;
    EXPECT_TRUE(c["Perceptor"].EsNulo()) << f;
  }
}

TEST(ValoresRegNuevo, YieldIndicesOfEachYear) {
  const auto indice = [](int ejercicio, const char* columna) {
    for (const auto& [c, v] : ValoresRegNuevo("Agrarias", ejercicio))
      if (c == columna) return v.AsDouble();
    // No expected index is negative, so a column missing from the list fails the comparison
    // instead of passing unnoticed.
    return -1.0;
  };
  EXPECT_EQ(indice(2022, "P5_Indice"), 0.14);
  EXPECT_EQ(indice(2021, "P5_Indice"), 0.20);
  EXPECT_EQ(indice(2020, "P5_Indice"), 0.18);
  EXPECT_EQ(indice(2019, "P1_Indice"), 0.13);
  EXPECT_EQ(indice(2021, "P7_Indice"), 0.26);
  EXPECT_EQ(indice(2021, "P13_IndiceArrendadas"), 0.42);
  EXPECT_EQ(ValoresRegNuevo("Trabajo").front().first, "Perceptor");
  EXPECT_EQ(ValoresRegNuevo("Agrarias", 2022).size(), 10 + 21);
}

TEST_F(Defectos, OtherErrorsAreReportedAndEndTheDefaults) {
  // "Sí" does not fit in one character: reported, and the columns after it keep their values.
  db.Execute("CREATE TABLE R (Codigo TEXT(9), Perceptor TEXT(1), Calcular TEXT(1))");
  prueba::Guion guion;
  QString rutina;
  // Registered before the call because the error form opens inside IniValoresRegNuevo. The handler
  // keeps the text of LbMsg_2, which should name the routine that failed.
  guion.Formulario("PresentarError", [&](QDialog& f) {
    for (QObject* o : f.findChildren<QObject*>())
      if (o->objectName() == "LbMsg_2") rutina = o->property("text").toString();
  });
  // Nueva would save the row, so the steps are written out here: the pending values are read
  // first, then CancelUpdate drops the half-filled record. Perceptor comes before the failing
  // column and its "D" fits in one character.
  jet::Recordset rs = db.OpenRecordset("R", jet::dbOpenDynaset);
  rs.AddNew();
  IniValoresRegNuevo("Reducciones", rs);
  EXPECT_EQ(rs["Perceptor"].Texto(), "D");
  EXPECT_TRUE(rs["Calcular"].EsNulo());
  rs.CancelUpdate();
  EXPECT_EQ(rutina, "IniValoresRegNuevo");
  // Nothing left pending means that the scripted error form was really shown.
  EXPECT_FALSE(guion.Pendiente());
}

}  // namespace
}  // namespace vex
