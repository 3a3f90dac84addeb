// A key asked of rows read into memory answers as the name does, whatever lists it met before.
#include <gtest/gtest.h>

#include "calc/core/fila.h"
#include "calc/core/tablas.h"
#include "tests/calc/core/detalle.h"

namespace vex::prueba {
namespace {

class Campos : public BaseDetalle {
 protected:
  void SetUp() override {
    BaseDetalle::SetUp();
    Insertar("Rendimientos Trabajo", "Codigo, Calcular, Contador, Perceptor, Ingresos", "'000001', 'Sí', 7, 'D', 100");
    Insertar("Rendimientos Trabajo", "Codigo, Calcular, Contador, Perceptor, Ingresos", "'000001', 'Sí', 8, 'C', 250");
  }
  std::shared_ptr<const FilasLeidas> Leer(const QString& columnas) {
    jet::Recordset rs = c.BDRenta.OpenRecordset("SELECT " + columnas + " FROM [Rendimientos Trabajo] ORDER BY Contador",
                                                jet::dbOpenDynaset);
    return std::make_shared<const FilasLeidas>(rs);
  }
};

// The same keys over lists that hold their columns at other places, more lists than a key
// remembers, walked twice and in turns: each row keeps its own values.
TEST_F(Campos, AKeyFindsItsColumnInEveryListItMeets) {
  const QStringList ordenes = {"Perceptor, Ingresos, Contador", "Contador, Perceptor, Ingresos",
                               "Ingresos, Contador, Perceptor", "Codigo, Ingresos, Perceptor, Contador",
                               "Calcular, Codigo, Contador, Ingresos, Perceptor", "Ingresos, Perceptor, Contador",
                               "Contador, Calcular, Codigo, Perceptor, Ingresos"};
  std::vector<std::shared_ptr<const FilasLeidas>> listas;
  for (const QString& o : ordenes) listas.push_back(Leer(o));
  for (int vuelta = 0; vuelta < 2; ++vuelta)
    for (std::size_t k = 0; k < listas.size(); ++k)
      for (int i = 0; i < 2; ++i) {
        const FilaDatos& f = listas[k]->Fila(i);
        EXPECT_EQ(TextoCampo(f, "Perceptor"_campo), i == 0 ? "D" : "C") << ordenes[int(k)].toStdString();
        EXPECT_EQ(ImporteCampo(f, "Ingresos"_campo), Currency(i == 0 ? 100 : 250)) << ordenes[int(k)].toStdString();
        EXPECT_EQ(ImporteCampo(f, "Contador"_campo), Currency(7 + i));
      }
}

// The rows of many more column lists than a run meets, then of the first again: a list read
// again, or made anew once the older ones are let go, answers as the first reading did.
TEST_F(Campos, ListsReadAgainAfterManyOthers) {
  const auto primera = Leer("Ingresos, Perceptor");
  for (int k = 0; k < 70; ++k) {
    const auto otra = Leer(QString("Perceptor AS Otro%1, Ingresos, Perceptor").arg(k));
    EXPECT_EQ(TextoCampo(otra->Fila(1), "Perceptor"_campo), "C");
    EXPECT_EQ(TextoCampo(otra->Fila(1), CamposNumerados("Otro%1")[k]), "C");
  }
  for (const auto& leidas : {primera, Leer("Ingresos, Perceptor")}) {
    EXPECT_EQ(TextoCampo(leidas->Fila(0), "Perceptor"_campo), "D");
    EXPECT_EQ(ImporteCampo(leidas->Fila(1), "Ingresos"_campo), Currency(250));
  }
}

// A key spelt otherwise is found through the collation; a column the list lacks raises 3265
// every time, also after the key found it in another list; a record set's row answers a key as
// by the name.
TEST_F(Campos, OtherSpellingsMissingColumnsAndTheRecordSetsRow) {
  const auto completa = Leer("Perceptor, Ingresos"), corta = Leer("Ingresos");
  EXPECT_EQ(TextoCampo(completa->Fila(1), "PERCEPTOR"_campo), "C");
  EXPECT_EQ(TextoCampo(completa->Fila(0), "perceptor"_campo), "D");
  for (int vez = 0; vez < 2; ++vez) {
    EXPECT_EQ(TextoCampo(completa->Fila(0), "Perceptor"_campo), "D");
    try {
      TextoCampo(corta->Fila(0), "Perceptor"_campo);
      ADD_FAILURE() << "a missing column must raise";
    } catch (const Error& error) {
      EXPECT_EQ(error.numero(), 3265);
    }
  }
  EXPECT_EQ(ImporteCampo(corta->Fila(1), "Ingresos"_campo), Currency(250));

  jet::Recordset rs = c.BDRenta.OpenRecordset("SELECT Ingresos, Perceptor FROM [Rendimientos Trabajo] ORDER BY Contador",
                                              jet::dbOpenDynaset);
  FilaRecordset fila(rs);
  EXPECT_EQ(TextoCampo(fila, "Perceptor"_campo), "D");
  EXPECT_EQ(fila.ValorDe("Ingresos"_campo), fila.Valor("Ingresos"));
  EXPECT_THROW(fila.ValorDe("NoExiste"_campo), Error);
}

// Numbered and listed keys carry the names they stand for, one key per name.
TEST_F(Campos, NumberedAndListedKeys) {
  const CamposNumerados anos("Aplicado%1");
  EXPECT_EQ(anos[2021].Nombre(), "Aplicado2021");
  EXPECT_EQ(&anos[2021], &anos[2021]);
  EXPECT_NE(&anos[2021], &anos[2020]);
  EXPECT_EQ(anos[3].Nombre(), "Aplicado3");
  // Each number its own key, at the edges of the ones found without the lock too.
  const CamposNumerados bordes("Borde%1");
  for (const int n : {-1, 0, 127, 128, 1989, 1990, 2117, 2118, 99999})
    for (int vez = 0; vez < 2; ++vez) EXPECT_EQ(bordes[n].Nombre(), QString("Borde%1").arg(n)) << n;
  const ListaCampos lista{"Perceptor", "AñoNacimiento"};
  ASSERT_EQ(lista.size(), 2u);
  EXPECT_EQ(lista[1].Nombre(), QString::fromUtf8("AñoNacimiento"));
  EXPECT_EQ(("AñoNacimiento"_campo).Nombre(), QString::fromUtf8("AñoNacimiento"));
  EXPECT_EQ(&"Perceptor"_campo, &"Perceptor"_campo);

  const auto leidas = Leer("Contador, Perceptor");
  const CamposNumerados columnas("%1");
  EXPECT_THROW(TextoCampo(leidas->Fila(0), columnas[5]), Error);
  EXPECT_EQ(TextoCampo(leidas->Fila(0), ListaCampos{"Contador", "Perceptor"}[1]), "D");
}

// A taxpayer's passes take the spouse row's columns as his first pass read them; the row sought
// for another code, or again, gives its own.
TEST_F(Campos, ASpouseColumnIsTheSoughtRowsOwn) {
  for (const char* fila : {"'000001', 'Sí', 1, 'Cónyuge', '1X'", "'000002', 'Sí', 1, 'Cónyuge', '2X'"})
    Insertar("MiembrosUF", "Codigo, Calcular, Contador, Parentesco, Nif", fila);
  TablasDelContribuyente tablas;
  c.tablasDelContribuyente = &tablas;
  ASSERT_TRUE(SituarConyuge(c, "000001"));
  EXPECT_EQ(ColumnaConyuge(c, "Nif").Texto(), "1X");
  EXPECT_EQ(ColumnaConyuge(c, "Nif").Texto(), "1X");
  ASSERT_TRUE(SituarConyuge(c, "000002"));
  EXPECT_EQ(ColumnaConyuge(c, "Nif").Texto(), "2X");
  c.BDRenta.Execute("UPDATE MiembrosUF SET Nif = '1Y' WHERE Codigo = '000001'");
  ASSERT_TRUE(SituarConyuge(c, "000001"));
  EXPECT_EQ(ColumnaConyuge(c, "Nif").Texto(), "1Y");
  EXPECT_FALSE(SituarConyuge(c, "000003"));
  EXPECT_THROW(ColumnaConyuge(c, "Nif"), Error);
  c.tablasDelContribuyente = nullptr;
}

}  // namespace
}  // namespace vex::prueba

namespace vex::prueba {
namespace {

// EnBlanco answers as the text trimmed would, for every kind a column holds.
TEST(CampoEnBlanco, AsTheTrimmedText) {
  const std::pair<QVariant, bool> casos[] = {
      {QVariant(), true},
      {QString(), true},
      {QString("   \t"), true},
      {QString(" x "), false},
      {QDateTime(QDate(2022, 3, 1), QTime(0, 0)), false},
      {QDateTime(), true},
      {QDate(2021, 12, 31), false},
      {QVariant::fromValue(Currency()), false},
      {QVariant::fromValue<qlonglong>(0), false},
      {0.5, false},
      {true, false},
  };
  for (const auto& [valor, blanco] : casos) {
    FilaMemoria fila;
    fila.Poner("Columna", valor);
    EXPECT_EQ(EnBlanco(fila, "Columna"_campo), blanco) << valor.toString().toStdString();
    EXPECT_EQ(EnBlanco(fila, "Columna"_campo), TextoCampo(fila, "Columna").trimmed().isEmpty());
  }
  EXPECT_THROW(EnBlanco(FilaMemoria(), "Columna"_campo), Error);
}

// A table's column by a literal name answers as rs.Field does, also when the same literal is
// asked of record sets whose columns stand elsewhere, and in turns; a spelling in another case
// is found; a column the record set lacks raises 3265.
TEST_F(Campos, ATablesColumnByItsLiteralName) {
  Crear("Otra", "Ingresos CURRENCY, Perceptor TEXT(20), Codigo TEXT(9)");
  Insertar("Otra", "Ingresos, Perceptor, Codigo", "5, 'X', '000002'");
  jet::Recordset trabajo = c.BDRenta.OpenRecordset("Rendimientos Trabajo", jet::dbOpenTable);
  jet::Recordset otra = c.BDRenta.OpenRecordset("Otra", jet::dbOpenTable);
  jet::Recordset corta = c.BDRenta.OpenRecordset("SELECT Codigo FROM Otra", jet::dbOpenSnapshot);
  for (int vuelta = 0; vuelta < 3; ++vuelta) {
    EXPECT_EQ(ColumnaDe(trabajo, "Perceptor").Texto(), trabajo.Field("Perceptor").Texto());
    EXPECT_EQ(ColumnaDe(otra, "Perceptor").Texto(), "X");
    EXPECT_EQ(ColumnaDe(otra, "PERCEPTOR").Texto(), "X");
    EXPECT_EQ(ColumnaDe(trabajo, "Codigo").Texto(), "000001");
    EXPECT_EQ(ColumnaDe(otra, "Codigo").Texto(), "000002");
    try {
      ColumnaDe(corta, "Perceptor");
      ADD_FAILURE() << "a missing column must raise";
    } catch (const Error& error) {
      EXPECT_EQ(error.numero(), 3265);
    }
  }
}

}  // namespace
}  // namespace vex::prueba
