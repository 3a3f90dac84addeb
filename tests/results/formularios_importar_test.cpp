// The import of model 102 from the last calculation, over a synthetic layout (test data).
#include <QImage>
#include <QLineEdit>

#include "calc/core/resultados.h"
#include "entry/register/selec_codigo.h"
#include "results/formularios_importar.h"
#include "results/formularios_imprimir.h"
#include "results/formularios_pan.h"
#include "tests/results/comun.h"
#include "tests/results/formularios_base.h"

namespace vex::prueba {
namespace {

class ImportarFormularios : public BaseFormularios {
 protected:
  void SetUp() override {
    BaseFormularios::SetUp();
    ASSERT_TRUE(AbrirBDTemp(RutaBDTemporal(), BDTemporal));
    ASSERT_TRUE(CrearResultados(BDTemporal));
    BDGeneral.Execute("UPDATE Contribuyentes SET BancoIBAN2 = 'ES12' WHERE Codigo = 'T1'");
  }
  void TearDown() override {
    ventana.reset();
    BDTemporal = jet::Database();
    BaseFormularios::TearDown();
  }
  void Tributacion(const QString& t) {
    BDGeneral.Execute("UPDATE Contribuyentes SET TributacionIRPF = ? WHERE Codigo = 'T1'", {t});
    RsContribuyentes.Requery();
    ASSERT_TRUE(SituarContribuyente("T1"));
  }
  void Conyuge(const QString& entidad) {
    jet::Recordset rs = BDRenta.OpenRecordset("MiembrosUF", jet::dbOpenTable);
    rs.AddNew();
    rs.SetField("Codigo", "T1");
    rs.SetField("Parentesco", "Cónyuge");
    rs.SetField("Nif", "22222222J");
    rs.SetField("Apellido1", "PEREZ");
    rs.SetField("Apellido2", "RUIZ");
    rs.SetField("Nombre", "ANA");
    rs.SetField("BancoIBAN", "ES99");
    rs.SetField("BancoEntidad", entidad);
    rs.SetField("BancoOficina", "0002");
    rs.SetField("BancoDC", "33");
    rs.SetField("BancoCuenta", "9876543210");
    IniCamposRegistro(rs);
    rs.Update();
  }
  void Resultado(const QString& persona, const Cajas& cajas) {
    jet::Recordset rs = BDTemporal.OpenRecordset("Resultados", jet::dbOpenTable);
    rs.AddNew();
    rs.SetField("ClaveRenta", "T1");
    rs.SetField("Persona", persona);
    rs.SetField("Cantidad", Imagen(cajas));
    rs.Update();
  }
  // Sheet 1 of model 102 with the fields the import writes, their texts marked beforehand.
  void Formulario() {
    Definir({{1, 1, "A"}, {1, 2, "A"}, {1, 3, "A"}, {1, 4, "A"}, {1, 5, "N"}, {1, 11, "A"}});
    for (int i : {1, 2, 3, 4, 11}) Texto(i) = QStringLiteral("X%1").arg(i);
  }
  QString& Texto(int campo) { return F(QStringLiteral("01%1").arg(campo, 3, 10, QChar('0'))).ValorAlfa; }
  double Importe() { return F("01005").ValorNume; }

  ImpresionFormularios impresion;  // the program's printing and import
  std::unique_ptr<ImpresosPan> ventana;
};

TEST_F(ImportarFormularios, LaFilaYLosDatosSegunTributacionYTipo) {
  const QString registro = "ES12 2100 0001 22 0123456789", propia = "ES99 3000 0002 33 9876543210";
  const QString titular = "GARCIA LOPEZ JUAN", conyuge = "PEREZ RUIZ ANA";
  const Cajas a{{172, Currency::DesdeDouble(0)}, {785, Currency::DesdeDouble(2)}, {90, Currency::DesdeDouble(456.78)}};
  struct Caso {
    const char* nombre;
    QString tributacion, tipo;
    int conyuge;  // 0 none, 1 without account, 2 with one
    QString persona;
    Cajas cajas;
    QStringList textos;  // fields 1, 2, 3, 4, 11 afterwards
    double importe;
  } casos[] = {
      {"individual D", "Individual", "D", 1, "A ", a, {"X1", "X2", "22222222J", conyuge, registro}, 456.78},
      {"785 not 2", "Individual", "D", 1, "A ", {{785, Currency::DesdeDouble(1)}, {90, Currency::DesdeDouble(5)}},
       {"X1", "X2", "22222222J", conyuge, registro}, 0},
      {"172 not 0", "Individual", "D", 0, "A ",
       {{172, Currency::DesdeDouble(1)}, {785, Currency::DesdeDouble(2)}, {90, Currency::DesdeDouble(5)}},
       {"X1", "X2", "X3", "X4", registro}, 0},
      {"joint without spouse", "Conjunta", "D", 0, "  ", a, {"X1", "X2", "X3", "X4", "X11"}, 456.78},
      {"joint with spouse", "Conjunta", "C", 2, "  ", a, {"X1", "X2", "22222222J", conyuge, registro}, 456.78},
      {"spouse without account", "Individual", "C", 1, "B ", a, {"22222222J", conyuge, "11111111H", titular, registro},
       456.78},
      {"spouse with account", "Individual", "C", 2, "B ", a, {"22222222J", conyuge, "11111111H", titular, propia},
       456.78},
      {"child", "Individual", "2", 2, "H2", a, {"X1", "X2", "X3", "X4", "X11"}, 456.78},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    BDRenta.Execute("DELETE * FROM MiembrosUF");
    BDTemporal.Execute("DELETE * FROM Resultados");
    if (c.conyuge) Conyuge(c.conyuge == 2 ? "3000" : " ");
    // Another person's row that must not be read.
    Resultado(c.persona == "A " ? "B " : "A ", {{785, Currency::DesdeDouble(2)}, {90, Currency::DesdeDouble(1)}});
    Resultado(c.persona, c.cajas);
    Tributacion(c.tributacion);
    Formulario();
    EXPECT_TRUE(ICargarValImportar(imp, "T1", c.tipo, "102"));
    EXPECT_EQ((QStringList{Texto(1), Texto(2), Texto(3), Texto(4), Texto(11)}), c.textos);
    EXPECT_DOUBLE_EQ(Importe(), c.importe);
  }
  EXPECT_TRUE(guion.Vistas().empty());
}

TEST_F(ImportarFormularios, SinFilaOSinTributacionConocidaNoHayImportes) {
  const QString sin = "No existen importes a traspasar.";
  Conyuge("3000");
  Formulario();
  // The register's taxation is empty: nothing at all is written.
  guion.Mensaje(sin);
  EXPECT_FALSE(ICargarValImportar(imp, "T1", "D", "102"));
  EXPECT_EQ(Texto(3), "X3");
  EXPECT_EQ(guion.Vistas().back().titulo, "Información");
  // No result row: the names are written already, the amount stays.
  Tributacion("Individual");
  guion.Mensaje(sin);
  EXPECT_FALSE(ICargarValImportar(imp, "T1", "D", "102"));
  EXPECT_EQ(Texto(3), "22222222J");
  EXPECT_DOUBLE_EQ(Importe(), 0);
  // Other models have nothing to import.
  guion.Mensaje("No existen datos para realizar la importación");
  EXPECT_FALSE(ICargarValImportar(imp, "T1", "D", "104"));
  EXPECT_FALSE(guion.Pendiente());
}

TEST_F(ImportarFormularios, LaVentanaImportaRecalculaYElFormularioQuedaCambiado) {
  const std::pair<int, QString> campos[] = {{1, "A"}, {2, "A"}, {3, "A"}, {4, "A"},  {5, "N"},
                                            {7, "A"}, {8, "A"}, {9, "A"}, {10, "A"}, {11, "A"}};
  int tab = 0;
  for (const auto& [indice, tipo] : campos) Pos("1", 1, tab++, indice, tipo);
  Pos("1", 1, tab++, 6, "N", "F=+01005+01005", false);
  QImage hoja(599, 800, QImage::Format_RGB32);
  hoja.fill(Qt::white);
  ASSERT_TRUE(hoja.save(entorno.Edicion() + "102E101.JPG", "JPG"));
  Tributacion("Individual");
  Conyuge(" ");
  Resultado("A ", {{785, Currency::DesdeDouble(2)}, {90, Currency::DesdeDouble(456.78)}});
  guion.Formulario("SelecSocio", [](QDialog& d) {
    auto& s = static_cast<SelecSocio&>(d);
    s.Cmp(0)->setText("T1");
    s.Cmp(1)->setText("Declarante");
    s.CmOp_Click(1);
  });
  ventana = std::make_unique<ImpresosPan>(impresion);
  ventana->Parametro = "Modelo 102";
  ventana->FijarImpreso("T", "102");
  ventana->show();
  ImpresosPan& v = *ventana;
  ASSERT_TRUE(v.isVisible());
  ASSERT_TRUE(v.Accion("Imp&ortar")->isEnabled());
  v.Form().Referencia("01001").ValorAlfa = "MIO";

  const QString pregunta = "Con la importación se inicializarán todos los campos. ¿Continuar?";
  guion.Mensaje(pregunta, rb::No);
  v.Accion("Imp&ortar")->trigger();
  EXPECT_DOUBLE_EQ(v.Form().Referencia("01005").ValorNume, 0);
  EXPECT_EQ(v.Cambiado(), 0);

  guion.Mensaje(pregunta, rb::Si);
  v.Accion("Imp&ortar")->trigger();
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(guion.Vistas().back().titulo, "Importar Datos");
  EXPECT_DOUBLE_EQ(v.Form().Referencia("01005").ValorNume, 456.78);
  EXPECT_DOUBLE_EQ(v.Form().Referencia("01006").ValorNume, 913.56);  // recalculated
  EXPECT_EQ(v.Form().Referencia("01001").ValorAlfa, "MIO");            // model 102 keeps its texts
  EXPECT_EQ(v.Form().Referencia("01003").ValorAlfa, "22222222J");
  EXPECT_EQ(v.CampoActual(), 0);
  EXPECT_EQ(v.Cambiado(), -1);

  // Printing model 102 fills its PDF form, whose blank is missing here.
  guion.Mensaje("No existe el fichero\n\n" + entorno.Edicion() + "Mod102.pdf");
  v.Accion("I&mprimir")->trigger();

  guion.Mensaje("¿Grabar los cambios realizados?", rb::No);
  v.close();
  EXPECT_FALSE(guion.Pendiente());
}

}  // namespace
}  // namespace vex::prueba
