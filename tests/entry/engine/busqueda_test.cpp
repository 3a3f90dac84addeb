#include "entry/engine/busqueda.h"

#include <gtest/gtest.h>

#include "editions/catalogo/catalogo.h"
#include "entry/engine/listas.h"
#include "platform/jet/dao.h"
#include "shell/bases_datos.h"
#include "shell/globales.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

// What the scripted grid saw when it was opened.
struct Apertura {
  Busqueda busqueda;
  QStringList filas;  // the first column of every row, in the query's order
  QString actual;     // the first column of the row the grid opened on
};

class Buscar : public prueba::ConEntorno {
 protected:
  Buscar() {
    BDGeneral = Crear("GEN23.MDB", BaseDatos::General);
    BDRenta = Crear("KWO23.MDB", BaseDatos::Detalle);
    BDLegal = Crear("_LEGAL23.MDB", BaseDatos::Legal);
    ventana = [this](const Busqueda& b, jet::Recordset& rs) -> QString {
      Apertura a{b, {}, {}};
      const QString primera = b.columnas.isEmpty() ? QString() : b.columnas.front().campo;
      const QString columna = b.tipo.startsWith("EntradaDatos") || b.tipo == "Legal" ? primera : "Contador";
      if (!rs.Eof()) a.actual = rs.Field(columna).Texto();
      const QByteArray marca = rs.Bookmark();
      for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) a.filas << rs.Field(columna).Texto();
      rs.SetBookmark(marca);
      const QString clave = eleccion ? ClaveBusqueda(b.tipo, rs) : QString();
      aperturas.push_back(a);
      return clave;
    };
  }
  ~Buscar() override {
    RsContribuyentes = jet::Recordset();
    for (jet::Database* db : {&BDGeneral, &BDRenta, &BDLegal}) {
      db->Close();
      *db = jet::Database();
    }
  }
  jet::Database Crear(const QString& nombre, BaseDatos base) {
    jet::Database db = ws.CreateDatabase(entorno.Raiz() + nombre);
    for (const QString& s : SentenciasEsquema(*CatalogoActual(), base)) db.Execute(s);
    return db;
  }
  void Contribuyente(const char* codigo, const char* apellido, int apl2, const char* comunidad = "09",
                     const char* nombre = "Ana") {
    BDGeneral.Execute(
        "INSERT INTO Contribuyentes (Codigo, Nif, Apellido1, Apellido2, Nombre, Apl1, Apl2, Apl3, Apl4, Apl5, "
        "ComunidadAutonoma) VALUES (?, '1', ?, 'X', ?, 1, ?, 0, 0, 0, ?)",
        {QString::fromUtf8(codigo), QString::fromUtf8(apellido), QString::fromUtf8(nombre), apl2,
         QString::fromUtf8(comunidad)});
  }
  void Trabajo(const char* codigo, const char* entidad) {
    BDRenta.Execute("INSERT INTO [Rendimientos Trabajo] (Codigo, Perceptor, EntidadPagadora, Ingresos, Calcular, AEAT) "
                    "VALUES (?, 'C-Cónyuge', ?, 10, 'Sí', 1)",
                    {QString::fromUtf8(codigo), QString::fromUtf8(entidad)});
  }
  jet::Workspace ws;
  // The scripted grid each search is shown in: it records what it was given and chooses the row it
  // opened on (nothing while eleccion is off).
  VentanaBusqueda ventana;
  std::vector<Apertura> aperturas;
  bool eleccion = true;
  prueba::Guion guion;
};

TEST_F(Buscar, EveryKindsQueryOpensOnTheEditionsTables) {
  const char* tipos[] = {"EntradaDatos", "EntradaDatosT", "MiembrosUF", "Trabajo", "Inmobiliario", "InmobiliarioAc",
                         "InmobiliarioAcN", "Mobiliario", "Modulos", "Directa", "Agrarias", "OtrosDatos", "DedCuota",
                         "DedAuto", "Reducciones", "IncrePat", "TransFis", "Pendientes", "Legal", "Representantes"};
  for (const char* t : tipos) {
    const auto b = DefinirBusqueda(t, "1", "E", "P", "09");
    ASSERT_TRUE(b) << t;
    EXPECT_EQ(b->tipo, t);
    jet::Database& db = b->base == BaseBusqueda::General ? BDGeneral : b->base == BaseBusqueda::Legal ? BDLegal : BDRenta;
    jet::Recordset rs = db.OpenRecordset(b->Sql(), jet::dbOpenSnapshot, 0, b->parametros);
    for (const ColumnaBusqueda& c : b->columnas) EXPECT_GE(rs.Fields().IndexOf(c.campo), 0) << t << ' ' << c.campo.toStdString();
  }
  EXPECT_FALSE(DefinirBusqueda("Precalculo", "1"));
}

TEST_F(Buscar, WorkIncomeGridAndItsKey) {
  Trabajo("1", "Banco");
  Trabajo("1", "Aceros");
  Trabajo("2", "Otro");
  EXPECT_EQ(RegBuscar(ventana, "Trabajo", "1", {}, {}, {}), "1");
  ASSERT_EQ(aperturas.size(), 1u);
  const Busqueda& b = aperturas[0].busqueda;
  EXPECT_EQ(b.titulo, "Búsqueda de Rendimientos del Trabajo");
  EXPECT_EQ(aperturas[0].filas, (QStringList{"1", "2"}));
  EXPECT_EQ(b.filasVisibles, 5);
  QStringList titulos;
  for (const ColumnaBusqueda& c : b.columnas) titulos << c.titulo;
  EXPECT_EQ(titulos, (QStringList{"Titular", "Entidad Pagadora", "Ingresos", "Retención", "Gastos", "Concepto Especie",
                                  "Valoración", "AEAT", "Cálculo"}));
  EXPECT_EQ(b.columnas[2].formato, "#,##0.00");
  EXPECT_EQ(b.columnas[2].alineacion, ColumnaBusqueda::Derecha);
  EXPECT_EQ(b.columnas[7].alineacion, ColumnaBusqueda::Centro);
  EXPECT_EQ(b.columnas[0].orden, "Perceptor");
  EXPECT_EQ(b.columnas[4].orden, "(SeguridadSocial + CuotaSindical + ColegiosProfesionales + DefensaJuridica)");
  EXPECT_EQ(b.columnas[7].orden, "AEAT");
  EXPECT_EQ(b.AnchoColumnas(), 1000 + 2000 + 1400 + 1300 + 1200 + 2000 + 1200 + 500 + 650);
  // The holder without its code, the flag as Sí.
  jet::Recordset rs = BDRenta.OpenRecordset(b.Sql(), jet::dbOpenSnapshot, 0, b.parametros);
  EXPECT_EQ(rs["vPer"].Texto(), "Cónyuge");
  EXPECT_EQ(rs["vA1"].Texto(), "Sí");
}

TEST_F(Buscar, TaxpayersOrderAndFirstRow) {
  Contribuyente("300", "Zamora", 1);
  Contribuyente("100", "Pérez", 1);
  Contribuyente("200", "Alonso", 1);
  Contribuyente("150", "Otro", 0);
  eleccion = false;
  // Without a code: by first surname, not positioned.
  EXPECT_EQ(RegBuscar(ventana, "EntradaDatos", "", {}, {}, {}), "");
  EXPECT_EQ(aperturas.back().filas, (QStringList{"200", "100", "300"}));
  EXPECT_EQ(aperturas.back().actual, "200");
  EXPECT_EQ(aperturas.back().busqueda.titulo, "Búsqueda de Contribuyentes (Sólo de la aplicación KWO)");
  // With a code: by code, on the first not smaller; on the last when all are smaller.
  RegBuscar(ventana, "EntradaDatos", "120", {}, {}, {});
  EXPECT_EQ(aperturas.back().filas, (QStringList{"100", "200", "300"}));
  EXPECT_EQ(aperturas.back().actual, "200");
  RegBuscar(ventana, "EntradaDatos", "9", {}, {}, {});
  EXPECT_EQ(aperturas.back().actual, "300");
  // Every named taxpayer with the application flags.
  RegBuscar(ventana, "EntradaDatosT", "1", {}, {}, {});
  EXPECT_EQ(aperturas.back().filas, (QStringList{"100", "150", "200", "300"}));
  EXPECT_EQ(aperturas.back().actual, "100");
  EXPECT_EQ(aperturas.back().busqueda.columnas.size(), 9);
  EXPECT_EQ(aperturas.back().busqueda.columnas[6].titulo, "Kwo");
  EXPECT_EQ(aperturas.back().busqueda.columnas[6].orden, "Apl2");
  EXPECT_TRUE(guion.Vistas().empty());
}

TEST_F(Buscar, ValuesNeverBecomeQueryText) {
  Contribuyente("O'1", "Pérez", 1);
  Contribuyente("' OR ''='", "Otro", 0);
  Trabajo("O'1", "Banco");
  EXPECT_EQ(RegBuscar(ventana, "EntradaDatos", "O'1", {}, {}, {}), "O'1");
  EXPECT_EQ(aperturas.back().filas, (QStringList{"O'1"}));
  guion.Mensaje("No existe información a presentar.");
  EXPECT_EQ(RegBuscar(ventana, "Trabajo", "' OR ''='", {}, {}, {}), "");
}

TEST_F(Buscar, EpigraphsFromTheStartValue) {
  for (const char* e : {"6411", "6441", "6442", "9999"})
    BDLegal.Execute("INSERT INTO LegalRenta (Moneda, Registro, Tipo, Epigrafe, Descripcion) VALUES ('P', 'R', 'E', ?, 'd')",
                    {QString::fromUtf8(e)});
  BDLegal.Execute("INSERT INTO LegalRenta (Moneda, Registro, Tipo, Epigrafe, Descripcion) VALUES ('P', 'R', 'X', '6443', 'd')");
  EXPECT_EQ(RegBuscar(ventana, "Legal", "R", "E", "P", "6441"), "6441");
  EXPECT_EQ(aperturas.back().filas, (QStringList{"6411", "6441", "6442", "9999"}));
  EXPECT_EQ(aperturas.back().busqueda.titulo, "Búsqueda de Epígrafes");
}

TEST_F(Buscar, GridHeightFollowsTheRows) {
  for (int i = 0; i < 40; ++i) Trabajo("1", "E");
  for (int i = 0; i < 23; ++i) Trabajo("2", "E");
  for (int i = 0; i < 3; ++i) Trabajo("3", "E");
  for (const auto& [codigo, filas] : {std::pair{"1", 23}, {"2", 23}, {"3", 5}}) {
    RegBuscar(ventana, "Trabajo", codigo, {}, {}, {});
    EXPECT_EQ(aperturas.back().busqueda.filasVisibles, filas) << codigo;
  }
}

TEST_F(Buscar, NothingToShowAndUnknownKinds) {
  guion.Mensaje("No existe información a presentar.").Mensaje("Precalculo no tiene definido el Brw");
  EXPECT_EQ(RegBuscar(ventana, "Mobiliario", "1", {}, {}, {}), "");
  EXPECT_EQ(guion.Vistas().at(0).titulo, "Buscar");
  EXPECT_EQ(RegBuscar(ventana, "Precalculo", "1", {}, {}, {}), "");
  EXPECT_EQ(BuscarEnSeccion(ventana, 14, "1"), "");
  EXPECT_EQ(BuscarEnSeccion(ventana, 99, "1"), "");
  EXPECT_EQ(BuscarEnSeccion(ventana, -1, "1"), "");
  EXPECT_TRUE(aperturas.empty());
  EXPECT_EQ(guion.Vistas().size(), 2u);
}

TEST_F(Buscar, RegionalDeductionsByTheTaxpayersCommunity) {
  RsContribuyentes = BDGeneral.OpenRecordset("Contribuyentes", jet::dbOpenTable);
  RsContribuyentes.SetIndex("Principal");
  Contribuyente("1", "Pérez", 1, "09");
  Contribuyente("2", "Ruiz", 1, "7");  // no two-digit code: it cannot name a table
  BDRenta.Execute("INSERT INTO Autonomicas09 (Codigo, Perceptor1, Perceptor2, Descripcion) VALUES ('1', 'D-Declarante', '.', 'x')");
  EXPECT_EQ(BuscarEnSeccion(ventana, 11, "1"), "1");
  EXPECT_EQ(aperturas.back().busqueda.titulo, "Búsqueda de Deducciones Autonómicas");
  EXPECT_TRUE(aperturas.back().busqueda.consulta.contains("[Autonomicas09]"));
  guion.Mensaje("No se ha seleccionado ninguna Autonomía en la pantalla del Contribuyente.")
      .Mensaje("No se ha seleccionado ninguna Autonomía en la pantalla del Contribuyente.");
  EXPECT_EQ(BuscarEnSeccion(ventana, 11, "7"), "");
  EXPECT_EQ(BuscarEnSeccion(ventana, 11, "2"), "");
  EXPECT_EQ(aperturas.size(), 1u);
}

TEST_F(Buscar, SituarOnTheChosenRow) {
  Trabajo("1", "A");
  Trabajo("1", "B");
  Trabajo("1", "C");
  jet::Recordset rs = BDRenta.OpenRecordset("SELECT * FROM [Rendimientos Trabajo] WHERE Codigo = ?", jet::dbOpenDynaset, 0,
                                            {QString("1")});
  // The scripted grid chooses the row it opens on: move it to the third.
  ventana = [](const Busqueda& b, jet::Recordset& filas) {
    filas.MoveLast();
    return ClaveBusqueda(b.tipo, filas);
  };
  RegSituarBusqueda(ventana, rs, "Trabajo");
  EXPECT_EQ(rs["EntidadPagadora"].Texto(), "C");
  // A chosen row deleted meanwhile leaves the set where it was.
  rs.MoveFirst();
  ventana = [](const Busqueda&, jet::Recordset&) { return QString("99"); };
  RegSituarBusqueda(ventana, rs, "Trabajo");
  EXPECT_EQ(rs["EntidadPagadora"].Texto(), "A");
  // Cancelled: nothing moves.
  rs.MoveLast();
  ventana = [](const Busqueda&, jet::Recordset&) { return QString(); };
  RegSituarBusqueda(ventana, rs, "Trabajo");
  EXPECT_EQ(rs["EntidadPagadora"].Texto(), "C");

  jet::Recordset vacio = BDRenta.OpenRecordset("SELECT * FROM [Rendimientos Trabajo] WHERE Codigo = ?", jet::dbOpenDynaset,
                                               0, {QString("9")});
  guion.Mensaje("No existen registros para seleccionar.");
  RegSituarBusqueda(ventana, vacio, "Trabajo");
}

TEST_F(Buscar, WithoutAWindowNothingIsChosen) {
  Trabajo("1", "Banco");
  EXPECT_EQ(RegBuscar({}, "Trabajo", "1", {}, {}, {}), "");
  EXPECT_EQ(BuscarEnSeccion({}, 1, "1"), "");
  EXPECT_TRUE(aperturas.empty());
}

TEST_F(Buscar, SituarOnTheRegister) {
  Contribuyente("100", "A", 1);
  Contribuyente("200", "B", 1);
  jet::Recordset rs = BDGeneral.OpenRecordset("Contribuyentes", jet::dbOpenTable);
  rs.SetIndex("Principal");
  rs.MoveFirst();
  ventana = [](const Busqueda& b, jet::Recordset& filas) {
    EXPECT_EQ(b.tipo, "EntradaDatosT");
    filas.MoveLast();
    return ClaveBusqueda(b.tipo, filas);
  };
  RegSituarBusqueda(ventana, rs, "EntradaDatosT");
  EXPECT_EQ(rs["Codigo"].Texto(), "200");
}

TEST_F(Buscar, PropertiesToLinkAndAccessories) {
  const auto inmueble = [&](const char* tipo, const char* accesorio, const char* referencia) {
    BDRenta.Execute("INSERT INTO [Capital Inmobiliario] (Codigo, TipoInmueble, InmuebleAccesorio, ReferenciaCatastral, "
                    "Domicilio, Municipio, Provincia, SituacionClave, PorcentajeParticipacion, ValorCatastral) "
                    "VALUES ('1', ?, ?, ?, 'Mayor 1 ', 'Soria', 'Soria', '1-En España', 100, 50)",
                    {QString::fromUtf8(tipo), QString::fromUtf8(accesorio), QString::fromUtf8(referencia)});
  };
  inmueble("VA-Vivienda arrendada (60% reducción)", "No", "RVA");
  inmueble("OV-Otros inmuebles", "No", "ROV");
  inmueble("LA-Local / Vivienda arrendada sin reducción", "Sí", "RLA");
  inmueble("AI-Afecto actividades económicas arrendado", "No", "RAI");
  EXPECT_EQ(RegBuscar(ventana, "InmobiliarioAcN", "1", {}, {}, {}), "RVA");
  EXPECT_EQ(aperturas.back().filas.size(), 2);
  EXPECT_EQ(aperturas.back().busqueda.titulo, "Búsqueda de Inmuebles vinculados");
  // Columns left Null give empty parts.
  EXPECT_EQ(RegBuscar(ventana, "InmobiliarioAc", "1", {}, {}, {}), "En España|RLA|MAYOR 1 SORIA SORIA|100|||50|");
  EXPECT_EQ(aperturas.back().filas.size(), 1);
  EXPECT_EQ(aperturas.back().busqueda.columnas.back().ancho, 3400);
}

TEST(ClaveBusqueda, AccessoryPropertyValuesJoined) {
  prueba::Entorno e;
  jet::Workspace ws;
  jet::Database db = ws.CreateDatabase(e.Raiz() + "c.mdb");
  db.Execute("CREATE TABLE T (vSC TEXT(20), ReferenciaCatastral TEXT(20), vDIR TEXT(50), PorcentajeParticipacion DOUBLE, "
             "PorcentajeUsufructuario DOUBLE, ValorAdquisicion CURRENCY, ValorCatastral CURRENCY, "
             "ValorCatastralConstruccionAmor CURRENCY, Contador LONG)");
  db.Execute("INSERT INTO T VALUES (' Inmueble ', 'RC1 ', 'calle mayor 1', 50, 0, 1000.5, 200, 100, 7)");
  jet::Recordset rs = db.OpenRecordset("T", jet::dbOpenSnapshot);
  EXPECT_EQ(ClaveBusqueda("InmobiliarioAc", rs), "Inmueble|RC1|CALLE MAYOR 1|50|0|1000,5|200|100");
  EXPECT_EQ(ClaveBusqueda("InmobiliarioAcN", rs), "RC1");
  EXPECT_EQ(ClaveBusqueda("Trabajo", rs), "7");
}

}  // namespace
}  // namespace vex
