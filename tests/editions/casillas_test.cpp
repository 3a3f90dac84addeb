#include <gtest/gtest.h>

#include <QFile>

#include "editions/tabla_casillas.h"

namespace vex {
namespace {

TablaCasillas Casillas(const char* filas, int ultima = 3300) {
  return TablaCasillas::Leer(QByteArray("casilla;nombre;significado;fuente\n# comment\n") + filas, "c.csv", ultima);
}

TEST(TablaCasillas, RowsAreReadWithTheirMeaningAndSource) {
  const TablaCasillas t = Casillas("48;CUOTA_INTEGRA_AUT;Cuota íntegra autonómica;Renta23.xml\n"
                                   "1472;LIMITE_DONATIVOS;\"what is left; of the limit\";the calculation's own box\n");
  ASSERT_TRUE(t.Errores().isEmpty()) << t.Errores().join(u'\n').toStdString();
  ASSERT_EQ(t.Filas().size(), 2);
  EXPECT_EQ(t.Filas()[0].numero, 48);
  EXPECT_EQ(t.Filas()[0].nombre, "CUOTA_INTEGRA_AUT");
  EXPECT_EQ(t.Filas()[0].significado, "Cuota íntegra autonómica");
  EXPECT_EQ(t.Filas()[1].significado, "what is left; of the limit");
  EXPECT_EQ(t.Filas()[1].fuente, "the calculation's own box");
  EXPECT_EQ(t.Filas()[1].linea, 4);
}

// Each faulty row is left out and named by its line; the good ones stay.
TEST(TablaCasillas, AFaultyRowIsReportedByItsLineAndLeftOut) {
  struct Caso {
    const char* fila;
    const char* error;
  } casos[] = {
      {"0;CERO;m;f\n", "c.csv, line 3: box \"0\" is not a number from 1 to 3300"},
      {"3301;FUERA;m;f\n", "c.csv, line 3: box \"3301\" is not a number from 1 to 3300"},
      {"12a;LETRA;m;f\n", "c.csv, line 3: box \"12a\" is not a number from 1 to 3300"},
      {"5;minusculas;m;f\n", "c.csv, line 3: name \"minusculas\" is not upper-case letters, digits and \"_\""},
      {"5;CON ESPACIO;m;f\n", "c.csv, line 3: name \"CON ESPACIO\" is not upper-case letters, digits and \"_\""},
      {"5;_PRIMERO;m;f\n", "c.csv, line 3: name \"_PRIMERO\" is not upper-case letters, digits and \"_\""},
      {"5;SIN_FUENTE;m;\n", "c.csv, line 3: box 5: its meaning and source are needed"},
      {"5;SIN_SIGNIFICADO; ;f\n", "c.csv, line 3: box 5: its meaning and source are needed"},
      {"6;BUENA;m;f\n", "c.csv, line 3: name BUENA given twice (line 2)"},
      {"7;OTRA;m;f\n", "c.csv, line 3: box 7 named twice without saying it is reused (line 2)"},
  };
  for (const Caso& c : casos) {
    const QByteArray primera = QByteArray(c.fila).startsWith("7;") ? "7;PRIMERA;m;f\n" : "6;BUENA;m;f\n";
    const TablaCasillas t = TablaCasillas::Leer("casilla;nombre;significado;fuente\n" + primera + c.fila, "c.csv", 3300);
    EXPECT_EQ(t.Errores().join(u'\n').toStdString(), c.error) << c.fila;
    EXPECT_EQ(t.Filas().size(), 1) << c.fila;
  }
}

// One box may carry two meanings only when both rows say so.
TEST(TablaCasillas, ABoxOnTwoRowsNeedsBothToSayItIsReused) {
  const TablaCasillas ambas = Casillas("1;TRAB;income, reused as HOJA;f\n1;HOJA;sheet range, reused as TRAB;f\n");
  EXPECT_TRUE(ambas.Errores().isEmpty());
  EXPECT_EQ(ambas.Filas().size(), 2);
  EXPECT_EQ(Casillas("1;TRAB;income;f\n1;HOJA;sheet range, reused;f\n").Errores().size(), 1);
  EXPECT_EQ(Casillas("1;TRAB;income, reused;f\n1;HOJA;sheet range;f\n").Errores().size(), 1);
}

TEST(TablaCasillas, AFileWithoutItsColumnsIsRefused) {
  const TablaCasillas t = TablaCasillas::Leer("casilla;nombre;significado\n5;A;m\n", "c.csv", 3300);
  EXPECT_EQ(t.Errores().join(u'\n').toStdString(), "c.csv: no column \"fuente\"");
  EXPECT_TRUE(t.Filas().isEmpty());
}

TEST(TablaCasillas, TheHeaderHasAConstantARowWithItsMeaning) {
  const TablaCasillas t = Casillas("48;CUOTA_INTEGRA_AUT;Cuota íntegra autonómica;T\n");
  const QByteArray h = t.Cabecera();
  EXPECT_TRUE(h.startsWith("#pragma once\n"));
  EXPECT_TRUE(h.contains("namespace vex::casilla {"));
  EXPECT_TRUE(h.contains("inline constexpr int CUOTA_INTEGRA_AUT = 48;  // Cuota íntegra autonómica\n"));
  EXPECT_LT(h.indexOf("CUOTA_INTEGRA_AUT"), h.indexOf("}  // namespace vex::casilla"));
}

// The edition's own file reads without a fault, with the boxes the calculation names.
TEST(TablaCasillas, TheEditionsFileIsWhole) {
  QFile f(QStringLiteral(VEX_FUENTES_FY2022) + QLatin1String("casillas.csv"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const TablaCasillas t = TablaCasillas::Leer(f.readAll(), f.fileName(), 3300);
  EXPECT_TRUE(t.Errores().isEmpty()) << t.Errores().join(u'\n').toStdString();
  EXPECT_GT(t.Filas().size(), 2000);
  int cuota = 0;
  for (const FilaCasilla& r : t.Filas())
    if (r.nombre == QLatin1String("CUOTA_INTEGRA_AUT")) cuota = r.numero;
  EXPECT_EQ(cuota, 48);
}

}  // namespace
}  // namespace vex
