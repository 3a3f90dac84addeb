// What the reports share: the recolouring by control names, the export formats, the edition's
// report definitions and the data environment over the program's databases.
#include <gtest/gtest.h>

#include "calc/core/resultados.h"
#include "platform/base/error.h"
#include "platform/jet/dao.h"
#include "platform/print/informe.h"
#include "results/informes.h"
#include "shell/bases_datos.h"
#include "shell/colores.h"
#include "tests/support/bases_programa.h"
#include "tests/support/entorno.h"

namespace vex::prueba {
namespace {

const char* const kDefinicion = R"(
informe RptColores ancho=9000
seccion Pagina alto=1000
  etiqueta LbTitulo x=0 y=0 ancho=100 alto=100 colortexto=0
  etiqueta Etiqueta10 x=0 y=0 ancho=100 alto=100 colortexto=0
  etiqueta LbCodigo x=0 y=0 ancho=100 alto=100 colortexto=255 colorfondo=16777215
  etiqueta Etiqueta4 x=0 y=0 ancho=100 alto=100 colortexto=255 colorfondo=15323558
seccion Detalle alto=1000
  etiqueta Label1 x=0 y=0 ancho=100 alto=100 colortexto=16777215 cursiva
  etiqueta Label2 x=0 y=0 ancho=100 alto=100 colortexto=255
  etiqueta Etiqueta3 x=0 y=0 ancho=100 alto=100 colortexto=255 colorfondo=15323558
  etiqueta Label5 x=0 y=0 ancho=100 alto=100 colortexto=255 colorfondo=15323559
  etiqueta LbEmpresa x=0 y=0 ancho=100 alto=100 colortexto=255
  etiqueta Lb1601 x=0 y=0 ancho=100 alto=100 colortexto=255
  etiqueta Lb0000 x=0 y=0 ancho=100 alto=100 colortexto=255
  campo Tx1601 x=0 y=0 ancho=100 alto=100 texto=x colortexto=255 colorfondo=255 colorborde=255
  campo Text1 x=0 y=0 ancho=100 alto=100 texto=x colortexto=255 colorfondo=255 colorborde=255
  campo txtNotas x=0 y=0 ancho=100 alto=100 texto=x colortexto=255 colorfondo=255 colorborde=255
  forma Forma1 x=0 y=0 ancho=100 alto=100 colorfondo=255 colorborde=255 borde=solido
  linea Line1 x=0 y=0 ancho=100 alto=0 colorborde=255
)";

class FormatearInformes : public ::testing::Test {
 protected:
  void TearDown() override { AsignaColorAPL(1); }
  static long Texto(Informe& i, const char* n) { return ColorAWindows(i.Control(n)->colorTexto); }
  static long Fondo(Informe& i, const char* n) { return ColorAWindows(i.Control(n)->colorFondo); }
  static long Borde(Informe& i, const char* n) { return ColorAWindows(i.Control(n)->colorBorde); }
};

TEST_F(FormatearInformes, EachControlTakesTheRuleOfItsNamesPrefix) {
  AsignaColorAPL(0);
  const long c1 = 12025177, c2 = 15189672, c3 = 4922369, c4 = 15189672, c5 = 16052192;
  const long negro = 0, blanco = 16777215, rojo = 255;
  Informe inf = LeerInforme(kDefinicion);
  FormatearInforme(inf, "16");
  struct Caso {
    const char* nombre;
    long texto, fondo, borde;
  } casos[] = {
      {"LbTitulo", c3, blanco, negro},
      {"Etiqueta10", c1, blanco, negro},
      {"LbCodigo", negro, c2, negro},
      {"Etiqueta4", c3, 15323558, negro},  // the banner keeps its back colour
      {"Label1", negro, blanco, negro},    // white text becomes black
      {"Label2", c3, blanco, negro},
      {"Etiqueta3", negro, c4, c4},
      {"Label5", c3, 15323559, negro},     // not exactly the designed back colour
      {"LbEmpresa", c3, blanco, negro},
      {"Lb1601", c3, blanco, negro},
      {"Lb0000", rojo, blanco, negro},
      {"Tx1601", negro, blanco, c5},
      {"Text1", negro, blanco, c5},
      {"txtNotas", rojo, rojo, rojo},
      {"Forma1", negro, c2, c2},
      {"Line1", negro, blanco, rojo},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(Texto(inf, c.nombre), c.texto) << c.nombre;
    EXPECT_EQ(Fondo(inf, c.nombre), c.fondo) << c.nombre;
    EXPECT_EQ(Borde(inf, c.nombre), c.borde) << c.nombre;
  }
  EXPECT_FALSE(inf.Control("Label1")->fuente.cursiva);
  EXPECT_TRUE(inf.Control("LbCodigo")->fondoOpaco);
  EXPECT_TRUE(inf.Control("Forma1")->fondoOpaco);
  EXPECT_FALSE(inf.Control("Forma1")->bordeVisible);
  EXPECT_FALSE(inf.Control("Line1")->fondoOpaco);
}

TEST_F(FormatearInformes, TheCommunityCodeChoosesTheRegionalControls) {
  AsignaColorAPL(3);
  Informe inf = LeerInforme(kDefinicion);
  FormatearInforme(inf, "##");
  EXPECT_EQ(Texto(inf, "Lb1601"), 255);
  EXPECT_EQ(Texto(inf, "Tx1601"), 255);
  EXPECT_EQ(Fondo(inf, "Tx1601"), 255);
  EXPECT_EQ(Texto(inf, "Text1"), 0);
  EXPECT_EQ(Texto(inf, "Label2"), 6359925);
}

TEST_F(FormatearInformes, TheTitleIsOrangeInThemeTwoAndColourThreeOtherwise) {
  const std::pair<int, QColor> casos[] = {
      {0, QColor(1, 28, 75)}, {1, QColor(0, 128, 0)}, {2, QColor(255, 132, 0)}, {3, QColor(117, 11, 97)}};
  for (const auto& [tema, color] : casos) {
    AsignaColorAPL(tema);
    Informe inf = LeerInforme(kDefinicion);
    FormatearInforme(inf, "##");
    EXPECT_EQ(inf.Control("LbTitulo")->colorTexto, color) << tema;
    EXPECT_EQ(ColorTituloInforme(), color) << tema;
  }
}

TEST(AgregarFormatosExportacion, TheSpreadsheetTemplateAndThePlainText) {
  Informe inf;
  AgregarFormatosExportacion(inf);
  AgregarFormatosExportacion(inf);  // once only
  ASSERT_EQ(inf.formatos.size(), 2u);
  const FormatoExportacion& xls = inf.formatos[0];
  EXPECT_EQ(xls.clave, "RptXls");
  EXPECT_EQ(xls.tipo, FormatoExportacion::Html);
  EXPECT_EQ(xls.descripcion, "Documento Excel (*.xls)");
  EXPECT_EQ(xls.filtro, "*.XLS");
  EXPECT_EQ(xls.plantilla,
            "<HTML>\r\n<HEAD>\r\n<META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\r\n"
            "<TITLE><!--MSDBRPT_Template_Title--></TITLE>\r\n</HEAD>\r\n<BODY>\r\n"
            "<!--MSDBRPT_Template_Body-->\r\n</BODY>\r\n</HTML>");
  const FormatoExportacion& doc = inf.formatos[1];
  EXPECT_EQ(doc.clave, "RptDoc");
  EXPECT_EQ(doc.tipo, FormatoExportacion::Texto);
  EXPECT_EQ(doc.descripcion, "Documento Word (*.doc)");
  EXPECT_EQ(doc.filtro, "*.DOC");
  EXPECT_TRUE(doc.plantilla.isEmpty());
}

TEST(InformeEdicion, TheListingsHaveTheSectionsAndControlsTheCodeNames) {
  const std::pair<const char*, QStringList> casos[] = {
      {"RptContribuyentes", {"Codigo", "vNom", "Domicilio", "Numero", "CodigoPostal", "Poblacion", "Telefono", "Movil", "Nif"}},
      {"RptResDecla", {"Codigo", "Nombre", "Nif", "Tributacion", "Importe1", "CuotaIntegra", "Renta", "Plazo2", "Patrimonio"}}};
  for (const auto& [nombre, columnas] : casos) {
    Informe inf = InformeEdicion(nombre);
    EXPECT_EQ(inf.nombre, nombre);
    for (const char* c : {"LbTitulo", "Forma4", "Forma5", "Label0", "Label8"})
      EXPECT_NE(inf.Control("Pagina", c), nullptr) << nombre << " " << c;
    for (const char* c : {"Forma1", "Etiqueta9", "LbEmpresa"}) EXPECT_NE(inf.Control("PiePagina", c), nullptr) << c;
    EXPECT_EQ(inf.Control("PiePagina", "Etiqueta9")->texto, "%D");
    QStringList enlazadas;
    for (const ControlInforme& c : inf.Seccion("Detalle")->controles) enlazadas << c.columna;
    EXPECT_EQ(enlazadas, columnas) << nombre;
  }
  EXPECT_THROW(InformeEdicion("RptNinguno"), Error);
}

class EntornoDatos : public ConEntorno {
 protected:
  void SetUp() override {
    FijarEspacioBD(&ws);
    ASSERT_TRUE(AbrirBasesPrograma(entorno));
    ASSERT_TRUE(AbrirBDTemp(RutaBDTemporal(), BDTemporal));
  }
  void TearDown() override {
    deKwo().CerrarTodos();
    BDTemporal = jet::Database();
    CerrarBDs();
    FijarEspacioBD(nullptr);
  }
  jet::Workspace ws;
};

TEST_F(EntornoDatos, ThirtyFourCommandsOverTheThreeConnections) {
  auto& comandos = deKwo().Comandos();
  ASSERT_EQ(comandos.size(), 34u);
  const std::tuple<const char*, const char*, const char*> casos[] = {
      {"Contribuyentes", "ConGen", "Contribuyentes"},
      {"MiembrosUF", "ConKwo", "MiembrosUF"},
      {"Trabajo", "ConKwo", "Rendimientos Trabajo"},
      {"Modulos", "ConKwo", "Actividades Estimacion Objetiva"},
      {"TransFiscal", "ConKwo", "Transparencia Fiscal"},
      {"OtrosDatos", "ConKwo", "Datos Patrimoniales"},
      {"Pendientes", "ConKwo", "Importes Pendientes"},
      {"DedAuto01", "ConKwo", "Autonomicas01"},
      {"DedAuto19", "ConKwo", "Autonomicas19"},
      {"ResDecla", "ConTmp", "ResultadosDeclaraciones"}};
  for (const auto& [nombre, conexion, tabla] : casos) {
    ComandoInforme& c = deKwo().Comando(nombre);
    EXPECT_EQ(c.Conexion(), conexion) << nombre;
    EXPECT_EQ(c.Tabla(), tabla) << nombre;
    EXPECT_EQ(c.PorCodigo(), QString(nombre) != "ResDecla") << nombre;
  }
  EXPECT_THROW(deKwo().Comando("DedAuto20"), Error);
  // Every table command opens on the program's databases.
  ASSERT_TRUE(CrearResultadosDeclaraciones(BDTemporal));
  for (ComandoInforme& c : comandos) {
    EXPECT_NO_THROW(c.Abrir("000001")) << c.Nombre().toStdString();
    EXPECT_TRUE(c.Abierto());
  }
  deKwo().CerrarTodos();
  for (ComandoInforme& c : comandos) EXPECT_FALSE(c.Abierto());
}

TEST_F(EntornoDatos, ACodeOpensItsRowsWithTheComputedColumns) {
  BDGeneral.Execute(
      "INSERT INTO Contribuyentes (Codigo, Apellido1, Apellido2, Nombre, RepresentanteApellido1, "
      "RepresentanteApellido2, RepresentanteNombre, PeriodoImpositivo, Apl2) VALUES (?, 'O''NEIL', 'RUIZ', 'ANA', "
      "'PEREZ', 'GIL', 'LUIS', ?, 1)",
      {"O'B 1", QDate(2022, 7, 9)});
  BDGeneral.Execute("INSERT INTO Contribuyentes (Codigo, Apellido1, Apl2) VALUES ('OTRO', 'X', 1)");
  for (auto [aeat, contador] : {std::pair{1, 1}, std::pair{0, 2}})
    BDRenta.Execute("INSERT INTO [Rendimientos Trabajo] (Codigo, Contador, AEAT) VALUES (?, ?, ?)",
                    {"O'B 1", contador, aeat});
  BDRenta.Execute("INSERT INTO [Rendimientos Trabajo] (Codigo, Contador, AEAT) VALUES ('OTRO', 3, 1)");

  ComandoInforme& c = deKwo().Comando("Contribuyentes");
  c.Abrir("O'B 1");
  TablaInforme t = c.Datos();
  ASSERT_EQ(t.Filas(), 1);
  EXPECT_EQ(std::get<QString>(t.Valor(0, "vNom")), "O'NEIL RUIZ, ANA");
  EXPECT_EQ(std::get<QString>(t.Valor(0, "vNomRepre")), "PEREZ GIL, LUIS");
  EXPECT_EQ(std::get<QString>(t.Valor(0, "vPI")), "09-07");
  EXPECT_EQ(std::get<QString>(t.Valor(0, "codigo")), "O'B 1");

  ComandoInforme& trabajo = deKwo().Comando("Trabajo");
  trabajo.Abrir("O'B 1");
  t = trabajo.Datos();
  ASSERT_EQ(t.Filas(), 2);
  QStringList aeat;
  for (int i = 0; i < 2; ++i) aeat << std::get<QString>(t.Valor(i, "vAEAT"));
  aeat.sort();
  EXPECT_EQ(aeat, QStringList({"No", "Sí"}));
  // Opening again closes the earlier record set and reads afresh.
  trabajo.Abrir("NADIE");
  EXPECT_EQ(trabajo.Datos().Filas(), 0);
}

// Every command's record set closes with its database: the general and detail ones with
// CerrarBDs, the results' with the temporary database. Opened again, the reports read afresh.
TEST_F(EntornoDatos, TheDatabasesClosingClosesTheRecordSetsAndTheReportsRunAgain) {
  ASSERT_TRUE(CrearResultadosDeclaraciones(BDTemporal));
  BDRenta.Execute("INSERT INTO [Rendimientos Trabajo] (Codigo, Contador, AEAT) VALUES ('000001', 1, 1)");
  for (ComandoInforme& c : deKwo().Comandos()) c.Abrir("000001");
  CerrarBDs();
  for (ComandoInforme& c : deKwo().Comandos())
    EXPECT_EQ(c.Abierto(), c.Nombre() == "ResDecla") << c.Nombre().toStdString();
  ComandoInforme& resultados = deKwo().Comando("ResDecla");
  BDTemporal.Close();
  EXPECT_FALSE(resultados.Abierto());
  ComandoInforme& trabajo = deKwo().Comando("Trabajo");
  trabajo.Cerrar();  // closing a closed one is skipped
  EXPECT_FALSE(trabajo.Abierto());

  ASSERT_EQ(AbrirBDs(), -1);
  ASSERT_TRUE(AbrirBDTemp(RutaBDTemporal(), BDTemporal));
  for (ComandoInforme& c : deKwo().Comandos()) {
    EXPECT_NO_THROW(c.Abrir("000001")) << c.Nombre().toStdString();
    EXPECT_TRUE(c.Abierto()) << c.Nombre().toStdString();
  }
  const TablaInforme t = trabajo.Datos();
  ASSERT_EQ(t.Filas(), 1);
  EXPECT_EQ(std::get<QString>(t.Valor(0, "vAEAT")), "Sí");
}

}  // namespace
}  // namespace vex::prueba
