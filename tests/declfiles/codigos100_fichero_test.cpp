#include <QRegularExpression>
#include <gtest/gtest.h>

#include "declfiles/codigos_especiales.h"
#include "tests/declfiles/modelo100_prueba.h"

namespace vex::prueba {
namespace {

// The model-100 file with every item code installed, as the program writes it.
class Fichero100Codigos : public BaseModelo100 {
 protected:
  Fichero100Codigos() {
    InstalarCodigos100();
    c.BDRenta.Execute(
        "CREATE TABLE [Rendimientos Trabajo] (Codigo TEXT(9), Contador LONG, EntidadPagadora TEXT(40), "
        "Ingresos CURRENCY, Retencion CURRENCY, SeguridadSocial CURRENCY, Perceptor TEXT(20))");
    c.BDRenta.Execute("CREATE INDEX Principal ON [Rendimientos Trabajo] (Codigo, Contador) WITH PRIMARY");
    const auto abrir = s.AbrirTablas;
    s.AbrirTablas = [this, abrir](Calculo& k) {
      if (!abrir(k)) return false;
      k.TablasCalculo[14] = k.BDRenta.OpenRecordset("Rendimientos Trabajo", jet::dbOpenTable);
      k.TablasCalculo[14].SetIndex("Principal");
      return true;
    };
  }
  void Pagador(int contador, const QString& entidad, int ingresos, int retencion) {
    c.BDRenta.Execute("INSERT INTO [Rendimientos Trabajo] VALUES ('C1', ?, ?, ?, ?, 0, 'D-Declarante')",
                      {contador, entidad, Currency(ingresos), Currency(retencion)});
  }
};

TEST_F(Fichero100Codigos, TwoEmployersGiveTwoRecordsAndOneTotal) {
  Contribuyente("C1", "12345678Z", "12");
  Pagador(4, "ACME", 20000, 3000);
  Pagador(7, "BETA", 5000, 500);
  FilaColumnas("C1", "A ", {{"Cantidad", {{199, 2}, {135, 1}, {2119, 4}, {2120, 7}, {1620, 25000}, {101, 1500},
                                          {183, 23500}}}});
  ASSERT_EQ(Escribir100("C1", "A "), "12345678Z0");
  const QString texto = Fichero("12345678Z0");
  EXPECT_EQ(texto.count("<RdtoTrabajo>"), 1) << texto.toStdString();
  EXPECT_EQ(texto.count("</RdtoTrabajo>"), 1);
  EXPECT_EQ(texto.count("<RendimientoTrabajo>"), 2);
  EXPECT_EQ(texto.count("</RendimientoTrabajo>"), 2);
  const qsizetype apertura = texto.indexOf("<RdtoTrabajo>"), acme = texto.indexOf("<TRAB_PAGADOR>ACME</TRAB_PAGADOR>"),
                  beta = texto.indexOf("<TRAB_PAGADOR>BETA</TRAB_PAGADOR>"),
                  totales = texto.indexOf("<TRAB_INGRESOS>25000</TRAB_INGRESOS>"),
                  cierre = texto.indexOf("</RdtoTrabajo>");
  EXPECT_TRUE(apertura < acme && acme < beta && beta < totales && totales < cierre) << texto.toStdString();
  EXPECT_TRUE(texto.contains("<TRAB_DINERARIAS>20000</TRAB_DINERARIAS>"));
  EXPECT_TRUE(texto.contains("<TRAB_RETENCIONES>500</TRAB_RETENCIONES>"));
  EXPECT_TRUE(texto.contains("<TRAB_NETO>23500</TRAB_NETO>"));
  // The totals' own wrapper is not written: the records' wrapper holds them.
  EXPECT_FALSE(texto.contains("TotalesTrabajo"));
  EXPECT_FALSE(texto.contains(QRegularExpression("#\\w+#"))) << texto.toStdString();
}

TEST_F(Fichero100Codigos, WithoutWorkIncomeThereIsNoWorkSection) {
  Contribuyente("C1", "12345678Z", "12");
  FilaColumnas("C1", "A ", {{"Cantidad", {{199, 2}, {135, 1}}}});
  ASSERT_EQ(Escribir100("C1", "A "), "12345678Z0");
  const QString texto = Fichero("12345678Z0");
  EXPECT_FALSE(texto.contains("Trabajo"));
  EXPECT_FALSE(texto.contains("TRAB_"));
}

}  // namespace
}  // namespace vex::prueba
