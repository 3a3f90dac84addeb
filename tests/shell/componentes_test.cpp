// The list-driven column toolkit and the register update window: the type check, additions
// shown and not repeated, the representatives' table, the type names and the update by version.
#include <QApplication>

#include "platform/base/informe_errores.h"
#include "platform/jet/dao.h"
#include "shell/actualizar.h"
#include "shell/bases_datos.h"
#include "shell/reformatear.h"
#include "tests/support/bases_programa.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

class Componentes : public prueba::ConEntorno {
 protected:
  void SetUp() override {
    FijarEspacioBD(&ws);
    db = ws.CreateDatabase(entorno.Temporal() + "prueba.mdb");
    db.Execute("CREATE TABLE T (Codigo TEXT(9), Texto TEXT(20), Corto SHORT, Largo LONG, Fecha DATETIME, Nota MEMO)");
    db.Execute("INSERT INTO T (Codigo, Texto, Corto) VALUES ('A1', 'uno', 3)");
  }
  void TearDown() override {
    db.Close();
    FijarEspacioBD(nullptr);
  }
  QStringList Columnas(const QString& tabla) const {
    QStringList l;
    for (const jet::Field& f : db.TableDefs()[tabla].Fields()) l << f.Name();
    return l;
  }
  jet::Workspace ws;
  jet::Database db;
};

TEST_F(Componentes, CampoCompatibleRefusesChangesThatLoseDataAndChangesNothing) {
  const QString fin = ". El cambio no se realizará.";
  struct Caso {
    const char* campo;
    int nuevo;
    QString rechazo;  // empty: accepted
  } casos[] = {
      {"Texto", jet::dbInteger, "El campo 'Texto' del fichero 'T' es de tipo texto y se desea cambiar a un tipo 3" + fin},
      {"Nota", jet::dbDate, "El campo 'Nota' del fichero 'T' es de tipo texto y se desea cambiar a un tipo 8" + fin},
      {"Largo", jet::dbInteger, "El campo 'Largo' del fichero 'T' es un numérico de tipo 4 y se desea cambiar a un tipo 3" + fin},
      {"Corto", jet::dbDate,
       "El campo 'Corto' del fichero 'T' es un numérico de tipo 3 y se desea cambiar por un campo de tipo fecha" + fin},
      {"Corto", jet::dbLongBinary,
       "El campo 'Corto' del fichero 'T' es un numérico de tipo 3 y se desea cambiar por un campo de tipo Ole" + fin},
      {"Fecha", jet::dbDouble, "El campo 'Fecha' del fichero 'T' es de tipo fecha y se desea cambiar a un tipo 7" + fin},
      {"Corto", jet::dbLong, {}},
      {"Corto", jet::dbText, {}},
      {"Texto", jet::dbMemo, {}},
      {"Fecha", jet::dbText, {}},
      {"NoExiste", jet::dbInteger, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.campo) + " to " + std::to_string(c.nuevo));
    prueba::Guion g;
    if (!c.rechazo.isEmpty()) g.Mensaje(c.rechazo);
    EXPECT_EQ(CampoCompatible(db, "T", {{c.campo, c.nuevo, 10}}), c.rechazo.isEmpty());
    EXPECT_FALSE(g.Pendiente());
    for (const prueba::CajaVista& v : g.Vistas()) EXPECT_EQ(v.titulo, "Información");
  }
  // The window's type change checks first and then leaves the column as it was.
  ContextoRutinas ctx = RutinasMantenimiento();
  ctx.comprobarTipos = true;
  prueba::Guion g;
  g.MensajeQueContiene("es de tipo texto y se desea cambiar a un tipo 3");
  EXPECT_FALSE(CampoCambiarTipo(db, "T", {{"Texto", jet::dbInteger, 0}}, ctx));
  EXPECT_EQ(db.TableDefs()["T"].Fields()["Texto"].Type(), jet::dbText);
  EXPECT_EQ(Columnas("T"), (QStringList{"Codigo", "Texto", "Corto", "Largo", "Fecha", "Nota"}));
}

TEST_F(Componentes, CampoAñadirShowsEachColumnItAddsAndAddsNothingTwice) {
  QStringList vistas;
  ContextoRutinas ctx = RutinasMantenimiento();
  ctx.progreso = [&vistas](int nivel, const QString& texto) { vistas << QString::number(nivel) + texto; };
  const std::vector<CampoDef> campos = {{"Nuevo", jet::dbText, 5}, {"", jet::dbText, 5}, {"Texto", jet::dbText, 20},
                                        {"Nota2", jet::dbMemo, 0}};
  ASSERT_TRUE(CampoAñadir(db, "T", campos, ctx));
  EXPECT_EQ(vistas, (QStringList{"2Nuevo", "2Nota2"}));
  const QStringList despues = Columnas("T");
  EXPECT_EQ(despues.size(), 8);
  ASSERT_TRUE(CampoAñadir(db, "T", campos, ctx));
  EXPECT_EQ(vistas.size(), 2) << "nothing shown the second time";
  EXPECT_EQ(Columnas("T"), despues);
  db.Execute("INSERT INTO T (Codigo, Nuevo, Nota2) VALUES ('A2', '', '')");  // both allow empty texts
}

TEST_F(Componentes, TypeNamesAndTableLookups) {
  EXPECT_EQ(NombreTipoDao(jet::dbLong), "LONG");
  EXPECT_EQ(NombreTipoDao(jet::dbCurrency), "CURRENCY");
  EXPECT_EQ(NombreTipoDao(9), "");
  EXPECT_EQ(NombreTipoCampo(jet::dbLong, jet::dbFixedField | jet::dbAutoIncrField, 0), "COUNTER");
  EXPECT_EQ(NombreTipoCampo(jet::dbLong, jet::dbFixedField, 0), "LONG");
  EXPECT_EQ(NombreTipoCampo(jet::dbText, 0, 20), "TEXT(20)");
  EXPECT_TRUE(TablaExiste(db, "t"));
  EXPECT_FALSE(TablaExiste(db, "Otra"));
  PermitirCadenasVacias(db, "T");
  db.Execute("INSERT INTO T (Codigo, Texto, Nota) VALUES ('A3', '', '')");
  PermitirCadenasVacias(db, "NoExiste");  // nothing to do, nothing raised
}

TEST_F(Componentes, FicheroAñadirAndCampoActualizar0ShowTheirSteps) {
  QStringList vistas;
  ContextoRutinas ctx = RutinasMantenimiento();
  ctx.progreso = [&vistas](int nivel, const QString& texto) { vistas << QString::number(nivel) + texto; };
  ASSERT_TRUE(FicheroAñadir(db, "Nueva", "CREATE TABLE Nueva (A TEXT(2))", {"CREATE INDEX Principal ON Nueva (A) WITH PRIMARY"}, ctx));
  EXPECT_TRUE(FicheroAñadir(db, "nueva", "CREATE TABLE nueva (B TEXT(2))", {}, ctx)) << "already there";
  EXPECT_EQ(Columnas("Nueva"), QStringList{"A"});
  EXPECT_TRUE(db.TableDefs()["Nueva"].Indexes()[0].Primary());
  ASSERT_TRUE(CampoActualizar0(db, "UPDATE T SET Corto = 9", ctx));
  EXPECT_EQ(db.OpenRecordset("T").Field("Corto").AsLong(), 9);
  EXPECT_EQ(vistas, (QStringList{"1Nueva", "2Actualizar campos"}));
  RegistroErrores registro;
  {
    InformeEnCurso enCurso(&registro);
    EXPECT_FALSE(CampoActualizar0(db, "UPDATE NoExiste SET X = 1", ctx));
  }
  ASSERT_EQ(registro.Entradas().size(), 1u);
  EXPECT_EQ(registro.Entradas()[0].modulo, "Rutinas de Mantenimiento");
  EXPECT_EQ(registro.Entradas()[0].rutina, "CampoActualizar0%()");
}

class Registro : public prueba::ConEntorno {
 protected:
  void SetUp() override {
    FijarEspacioBD(&ws);
    ASSERT_TRUE(prueba::AbrirBasesPrograma(entorno));
  }
  void TearDown() override {
    CerrarBDs();
    FijarEspacioBD(nullptr);
  }
  static QStringList Columnas(const jet::Database& db, const QString& tabla) {
    QStringList l;
    for (const jet::Field& f : db.TableDefs()[tabla].Fields()) l << f.Name();
    return l;
  }
  jet::Workspace ws;
};

TEST_F(Registro, CrearRepresentantes2011MakesTheTableOnlyWhereItIsMissing) {
  BDGeneral.Execute("INSERT INTO Representantes (Nif, Apellido1) VALUES ('A1', 'ABAD')");
  const QStringList antes = Columnas(BDGeneral, "Representantes");
  BDGeneral.Execute("DROP INDEX Principal ON Representantes");
  EXPECT_TRUE(CrearRepresentantes2011());
  EXPECT_EQ(Columnas(BDGeneral, "Representantes"), antes);
  EXPECT_EQ(BDGeneral.TableDefs()["Representantes"].Indexes().Count(), 0) << "untouched";

  BDGeneral.Execute("DROP TABLE Representantes");
  ASSERT_TRUE(CrearRepresentantes2011());
  const jet::TableDef t = BDGeneral.TableDefs()["Representantes"];
  EXPECT_EQ(Columnas(BDGeneral, "Representantes"), Columnas(BDRenta, "Representantes")) << "the detail database's layout";
  EXPECT_EQ(t.Fields()["Apellido1"].Size(), 50);
  EXPECT_EQ(t.Fields()["FechaPoder"].Type(), jet::dbDate);
  ASSERT_EQ(t.Indexes().Count(), 1);
  EXPECT_TRUE(t.Indexes()[0].Primary());
  EXPECT_EQ(t.Indexes()[0].Fields(), "+Nif");
  BDGeneral.Execute("INSERT INTO Representantes (Nif, Apellido1, Notaria) VALUES ('B2', '', '')");
}

TEST_F(Registro, OpActualizarAddsTheColumnsTheVersionLacked) {
  const QStringList recientes = {"CambioDomicilio", "CodigoPaisResidencia"};
  const QStringList anteriores = {"NotasFac", "CompensacionConyuges"};
  for (const QString& c : recientes + anteriores)
    if (Columnas(BDGeneral, "Contribuyentes").contains(c)) BDGeneral.Execute("ALTER TABLE Contribuyentes DROP COLUMN [" + c + "]");
  BDGeneral.Execute("INSERT INTO Contribuyentes (Codigo, Apellido1, Apl2) VALUES ('000001', 'GARCIA', 1)");
  CerrarBDs();
  {
    Actualizar w;
    w.Version = 7;
    w.OpActualizar();
    EXPECT_EQ(w.Progreso(), "AÑADIR CAMPOS\n     • Contribuyentes\n          CambioDomicilio\n          CodigoPaisResidencia\n");
  }
  ASSERT_EQ(AbrirBDs(), -1);
  const QStringList columnas = Columnas(BDGeneral, "Contribuyentes");
  for (const QString& c : recientes) EXPECT_TRUE(columnas.contains(c)) << c.toStdString();
  for (const QString& c : anteriores) EXPECT_FALSE(columnas.contains(c)) << c.toStdString();
  jet::Recordset rs = BDGeneral.OpenRecordset("SELECT CambioDomicilio, CodigoPaisResidencia FROM Contribuyentes");
  EXPECT_EQ(rs.Field(0).Texto(), " ") << "the rows' Nulls replaced";
  EXPECT_EQ(rs.Field(1).AsLong(), 0);
}

TEST_F(Registro, TheWindowRunsTheUpdateWhenShownAndCloses) {
  BDGeneral.Execute("INSERT INTO Contribuyentes (Codigo, Apellido1, Apl2, ForzarImprimirPatrimonio) "
                    "VALUES ('000001', 'GARCIA', 1, 'No')");
  CerrarBDs();
  Actualizar w;
  w.Version = 3;
  w.show();
  for (int i = 0; i < 50 && w.isVisible(); ++i) QApplication::processEvents();
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(w.Progreso().startsWith("AÑADIR CAMPOS\n"));
  EXPECT_TRUE(w.Progreso().contains("          Actualizar campos\n"));
  ASSERT_EQ(AbrirBDs(), -1);
  jet::Recordset rs = BDGeneral.OpenRecordset("SELECT ForzarImprimirPatrimonio FROM Contribuyentes");
  EXPECT_EQ(rs.Field(0).Texto(), "Sí");
}

}  // namespace
}  // namespace vex
