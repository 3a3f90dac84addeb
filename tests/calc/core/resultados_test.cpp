#include "calc/core/resultados.h"

#include <gtest/gtest.h>

#include "calc/core/tablas.h"
#include "tests/calc/core/base_calculo.h"
#include "tests/support/nucleo/guion_errores.h"

namespace vex::prueba {
namespace {

using jet::dbOpenSnapshot;

class Resultados : public BaseCalculo {
 protected:
  bool Existe(const QString& tabla) { return c.BDTemporal.TableDefs().IndexOf(tabla) >= 0; }

  // Every column marked in box 5 with its number plus 1, so that each image names its column.
  void Columnas(const std::vector<std::pair<const char*, const char*>>& columnas) {
    for (int i = 0; i < int(columnas.size()); ++i) {
      e.TiposColumna(i) = columnas[i].first;
      e.PersonaColumna(i) = columnas[i].second;
      e.Casillas(5, i) = i + 1;
    }
  }

  // The column whose image the field holds (box 5 less 1), -1 for an empty field.
  static int ColumnaDe(const jet::Recordset& rs, const QString& campo) {
    const jet::Valor v = rs.Field(campo);
    if (v.EsNulo()) return -1;
    EXPECT_EQ(v.AsBytes().size(), 26408) << campo.toStdString();
    return int(ImporteBloque(v.AsBytes(), 5).ADouble()) - 1;
  }

  void Grabar(const QString& tributacion = "I") {
    QString individual;
    e.CalculoCorrecto = true;
    GrabarResultados(c, "000001", tributacion, individual, 0);
  }
};

TEST_F(Resultados, StartUpCreatesTheTablesAndAnEmptySnapshot) {
  EXPECT_EQ(NombreResultadosVersion(), "Resultados103");
  ASSERT_TRUE(CrearResultados(c.BDTemporal));
  ASSERT_TRUE(CrearOtrosResultados(c.BDTemporal));
  ASSERT_TRUE(CrearResultadosDeclaraciones(c.BDTemporal));
  for (const char* t : {"Resultados", "Resultados103", "OtrosResultados", "DupOtrosResultados", "ResultadosDeclaraciones"})
    EXPECT_TRUE(Existe(t)) << t;
  EXPECT_EQ(Cuenta("SELECT * FROM Resultados103"), 0);
  const auto campos = c.BDTemporal.TableDefs()["OtrosResultados"].Fields();
  EXPECT_EQ(campos.Count(), 5 + 200);
  EXPECT_EQ(campos[204].Name(), "Cantidad100");
  EXPECT_EQ(c.BDTemporal.TableDefs()["ResultadosDeclaraciones"].Fields()[18].Name(), "Importe5");
  // A second start-up finds them and creates nothing.
  EXPECT_TRUE(CrearResultados(c.BDTemporal));
  EXPECT_TRUE(CrearOtrosResultados(c.BDTemporal));
  EXPECT_TRUE(CrearResultadosDeclaraciones(c.BDTemporal));
}

TEST_F(Resultados, SnapshotTakesTheRowsOnceOnly) {
  c.BDTemporal.Execute("CREATE TABLE [Resultados] (ClaveRenta TEXT(9),Persona TEXT(2),Cantidad MEMO)");
  c.BDTemporal.Execute("INSERT INTO Resultados (ClaveRenta, Persona) VALUES ('000001', 'A ')");
  ASSERT_TRUE(CrearResultados(c.BDTemporal));
  EXPECT_EQ(Cuenta("SELECT * FROM Resultados103"), 1);
  c.BDTemporal.Execute("INSERT INTO Resultados (ClaveRenta, Persona) VALUES ('000002', 'A ')");
  ASSERT_TRUE(CrearResultados(c.BDTemporal));
  EXPECT_EQ(Cuenta("SELECT * FROM Resultados103"), 1);
}

TEST_F(Resultados, ImageIsLittleEndianTenThousandthsWithoutTheEndBoxes) {
  Casillas cas(e.NumCasillasEdicion, 8);
  cas(0, 1) = 7;
  cas(1, 1) = Currency::DesdeCentimos(-1);
  cas(2, 1) = Currency::DesdeCentimos(150);
  cas(3299, 1) = Currency::DesdeCentimos(150);
  cas(3300, 1) = 5;
  const QByteArray b = BloqueCasillas(cas, 1);
  ASSERT_EQ(b.size(), 26408);
  EXPECT_EQ(b.mid(0, 8), QByteArray(8, '\0'));
  EXPECT_EQ(b.mid(8, 8), QByteArray::fromHex("9CFFFFFFFFFFFFFF"));
  EXPECT_EQ(b.mid(16, 8), QByteArray::fromHex("983A000000000000"));
  EXPECT_EQ(ImporteBloque(b, 3299), Currency::DesdeDiezmilesimas(15000));
  EXPECT_EQ(b.mid(3300 * 8), QByteArray(8, '\0'));
  EXPECT_EQ(ImporteBloque(b, 1), Currency::DesdeCentimos(-1));
}

TEST_F(Resultados, StoredImageKeepsEveryByte) {
  TablasResultados();
  Columnas({{"S", "D"}});
  e.Casillas(1, 0) = Currency::DesdeCentimos(-1);
  e.Casillas(7, 0) = Currency::DesdeDiezmilesimas(0x80);  // bytes above 127 never pass a code page
  Grabar();
  auto rs = Fila("Resultados", "000001", "A ");
  ASSERT_EQ(rs.RecordCount(), 1);
  const QByteArray b = rs.Field("Cantidad").AsBytes();
  ASSERT_EQ(b.size(), 26408);
  EXPECT_EQ(b.mid(8, 8), QByteArray::fromHex("9CFFFFFFFFFFFFFF"));
  EXPECT_EQ(b.mid(56, 8), QByteArray::fromHex("8000000000000000"));
  EXPECT_TRUE(e.CalculoCorrecto);
}

// A row written over the stored one (a later run's final pass) stores the column as it is then,
// its first and last boxes 0 whatever the array holds there; writing the array afterwards does
// not reach what was stored.
TEST_F(Resultados, AnImageWrittenOverTheStoredOneIsTheColumnAsItWas) {
  TablasResultados();
  Columnas({{"S", "D"}});
  Grabar();
  TablasDelContribuyente t;
  c.tablasDelContribuyente = &t;
  const int ultima = e.NumCasillasEdicion - 1;
  for (const int extremos : {0, 9}) {
    SCOPED_TRACE(extremos);
    t.resultados = TablasDelContribuyente::ResultadosEnSuSitio{"000001", {}, {}};
    e.Casillas(7, 0) = extremos + 1;
    e.Casillas(0, 0) = e.Casillas(ultima, 0) = extremos;
    Grabar();
    EXPECT_EQ(t.resultados->personas, QStringList{"A "});
    e.Casillas(7, 0) = 11;
    auto rs = Fila("Resultados", "000001", "A ");
    ASSERT_EQ(rs.RecordCount(), 1);
    const QByteArray b = rs.Field("Cantidad").AsBytes();
    ASSERT_EQ(b.size(), 26408);
    EXPECT_EQ(ImporteBloque(b, 7), Currency(extremos + 1));
    EXPECT_EQ(ImporteBloque(b, 5), Currency(1));
    EXPECT_EQ(b.left(8), QByteArray(8, '\0'));
    EXPECT_EQ(b.mid(ultima * 8), QByteArray(8, '\0'));
  }
  c.tablasDelContribuyente = nullptr;
}

TEST_F(Resultados, JointDeclarationStoresThreeRowsWithTheOtherColumns) {
  TablasResultados();
  Columnas({{"C", " "}, {"S", "D"}, {"S", "C"}});
  e.HayConyuge = true;
  Grabar("C");
  EXPECT_EQ(Cuenta("SELECT * FROM Resultados"), 3);
  auto conjunta = Fila("Resultados", "000001", "  ");
  EXPECT_EQ(ColumnaDe(conjunta, "Cantidad"), 0);
  EXPECT_EQ(ColumnaDe(conjunta, "Cantidad2"), 1);
  EXPECT_EQ(ColumnaDe(conjunta, "Cantidad3"), 2);
  EXPECT_EQ(ColumnaDe(conjunta, "CantidadH1"), -1);
  auto declarante = Fila("Resultados", "000001", "A ");
  EXPECT_EQ(ColumnaDe(declarante, "Cantidad"), 1);
  EXPECT_EQ(ColumnaDe(declarante, "Cantidad2"), 2);
  auto conyuge = Fila("Resultados", "000001", "B ");
  EXPECT_EQ(ColumnaDe(conyuge, "Cantidad"), 2);
  EXPECT_EQ(ColumnaDe(conyuge, "Cantidad2"), 1);
}

TEST_F(Resultados, MembersWithOwnReturnsFillTheMemberSlots) {
  TablasResultados();
  Columnas({{"C", " "}, {"S", "D"}, {"S", "2"}, {"S", "3"}});
  e.NifColumna(2) = "11111111H";
  e.NifColumna(3) = "22222222J";
  e.HayConyuge = false;
  Grabar();
  auto conjunta = Fila("Resultados", "000001", "  ");
  EXPECT_EQ(conjunta.Field("NumHijo1").Texto(), "H2");
  EXPECT_EQ(conjunta.Field("NifHijo1").Texto(), "11111111H");
  EXPECT_EQ(ColumnaDe(conjunta, "CantidadH1"), 2);
  EXPECT_EQ(conjunta.Field("NumHijo2").Texto(), "H3");
  EXPECT_EQ(conjunta.Field("NifHijo2").Texto(), "22222222J");
  EXPECT_EQ(ColumnaDe(conjunta, "CantidadH2"), 3);
  EXPECT_EQ(ColumnaDe(conjunta, "Cantidad3"), -1);
  EXPECT_EQ(Fila("Resultados", "000001", "H2").RecordCount(), 1);
  EXPECT_EQ(Fila("Resultados", "000001", "H3").RecordCount(), 1);
}

// A spouse who died in the year keeps column "C" while HayConyuge is False: the spouse has no
// row, and the members' slots still hold the members.
TEST_F(Resultados, DeceasedSpouseHasNoRowAndDoesNotTakeAMemberSlot) {
  TablasResultados();
  Columnas({{"C", " "}, {"S", "D"}, {"S", "C"}, {"S", "2"}, {"S", "3"}});
  e.HayConyuge = false;
  Grabar();
  EXPECT_EQ(Fila("Resultados", "000001", "B ").RecordCount(), 0);
  auto conjunta = Fila("Resultados", "000001", "  ");
  EXPECT_EQ(ColumnaDe(conjunta, "Cantidad3"), 2);
  EXPECT_EQ(conjunta.Field("NumHijo1").Texto(), "H2");
  EXPECT_EQ(ColumnaDe(conjunta, "CantidadH1"), 3);
  EXPECT_EQ(conjunta.Field("NumHijo2").Texto(), "H3");
  EXPECT_EQ(ColumnaDe(conjunta, "CantidadH2"), 4);
}

TEST_F(Resultados, AnErrorThatStopsTheStoringClearsTheSuccessFlag) {
  TablasResultados();
  Columnas({{"S", "D"}, {"S", "C"}});
  e.HayConyuge = true;
  GuionErrores guion;
  guion.Informe();
  QString individual;
  e.CalculoCorrecto = true;
  GrabarResultados(c, "0123456789", "I", individual, 0);  // a key too long for ClaveRenta
  EXPECT_FALSE(e.CalculoCorrecto);
  EXPECT_EQ(Cuenta("SELECT * FROM Resultados"), 0);
}

TEST(CasillasFila, BoxFormulasAndTheEndsOfTheImage) {
  QByteArray imagen(3301 * 8, '\0');
  auto poner = [&](int casilla, qint64 diezmilesimas) {
    for (int k = 0; k < 8; ++k) imagen[casilla * 8 + k] = char((quint64(diezmilesimas) >> (8 * k)) & 0xFF);
  };
  poner(5, 12345600);
  poner(32, 50000);
  poner(98, -250000);
  poner(3100, 10000);
  poner(3200, 20000);
  const CasillasFila b(imagen, 3301);
  EXPECT_EQ(b.Suma("5"), Currency::DesdeCentimos(123456));
  EXPECT_EQ(b.Suma("5+98"), Currency::DesdeCentimos(120956));
  EXPECT_EQ(b.Suma("5-98-7"), Currency::DesdeCentimos(125956));
  EXPECT_EQ(b.Suma(""), Currency());
  EXPECT_EQ(b[4000], Currency());
  // A column of an edition with fewer boxes: what lies past them is not read.
  const CasillasFila corta(imagen, 3101);
  EXPECT_EQ(corta[3100], Currency(1));
  EXPECT_EQ(corta[3200], Currency());
  EXPECT_EQ(b[32], Currency(5));
  // A short image, or a Null Cantidad, reads 0 past its end: box 32 lacks three of its bytes.
  const CasillasFila recortada(imagen.left(33 * 8 - 3), 3101);
  EXPECT_EQ(recortada[5], Currency::DesdeCentimos(123456));
  EXPECT_EQ(recortada[32], Currency());
  EXPECT_EQ(CasillasFila(jet::Valor(), 3101)[5], Currency());
  EXPECT_EQ(CasillasFila(jet::Valor(imagen), 3101)[5], Currency::DesdeCentimos(123456));
}

}  // namespace
}  // namespace vex::prueba
