// A database's password replaced, added and removed.
#include "tests/platform/jet/comun.h"

namespace vex::jet::prueba {
namespace {

using ClaveNueva = JetTest;

TEST_F(ClaveNueva, ReplacesTheVerifierAndChecksTheOldPassword) {
  Crear("a.mdb").Close();
  {
    Database db = ws.OpenDatabase(Ruta("a.mdb"), true);
    EXPECT_EQ(Numero([&] { db.NewPassword("otra", "nueva"); }), err::ContrasenaNoValida);
    db.NewPassword({}, "nueva");
    db.Close();
  }
  EXPECT_EQ(Numero([&] { ws.OpenDatabase(Ruta("a.mdb"), false, false, ";pwd=vieja"); }), err::ContrasenaNoValida);
  {
    Database db = ws.OpenDatabase(Ruta("a.mdb"), true, false, ";pwd=nueva");
    EXPECT_EQ(Numero([&] { db.NewPassword("vieja", "x"); }), err::ContrasenaNoValida);
    db.NewPassword("nueva", {});
    EXPECT_EQ(db.TableDefs().Count(), 0);  // the verifier is never a table of the database
    db.Close();
  }
  EXPECT_EQ(Numero([&] { ws.OpenDatabase(Ruta("a.mdb"), false, false, ";pwd=cualquiera").Close(); }), 0);
}

TEST_F(ClaveNueva, ReadOnlyDatabaseRefusesIt) {
  Crear("b.mdb").Close();
  Database db = ws.OpenDatabase(Ruta("b.mdb"), false, true);
  EXPECT_NE(Numero([&] { db.NewPassword({}, "x"); }), 0);
}

}  // namespace
}  // namespace vex::jet::prueba
