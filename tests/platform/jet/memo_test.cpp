// Memo and binary columns keep every byte: the result image of a declaration column (26,408
// bytes, each value 0 to 255, NULs among them) is kept in a memo as one character per byte.
#include "tests/platform/jet/comun.h"

namespace vex::jet::prueba {
namespace {

QByteArray Imagen() {
  QByteArray b(26408, '\0');
  for (int i = 0; i < b.size(); ++i) b[i] = char((i * 7 + i / 256) & 0xff);
  // An amount of -0.01 in box 1 and 1.5 in box 2, as the image encodes them.
  const char menos[8] = {char(0x9C), char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF)};
  const char unoYMedio[8] = {char(0x98), char(0x3A), 0, 0, 0, 0, 0, 0};
  b.replace(8, 8, QByteArray(menos, 8));
  b.replace(16, 8, QByteArray(unoYMedio, 8));
  return b;
}

class Memo : public JetTest {
 protected:
  void SetUp() override {
    db = Crear("VEXTemp23.Mdb");
    db.Execute(
        "CREATE TABLE [Resultados] (ClaveRenta TEXT(9),Persona TEXT(2),Cantidad MEMO,Cantidad2 MEMO,Cantidad3 MEMO,"
        "NumHijo1 TEXT(2),NifHijo1 TEXT(10),CantidadH1 MEMO,NumHijo2 TEXT(2),NifHijo2 TEXT(10),CantidadH2 MEMO,Foto LONGBINARY)");
    db.Execute("CREATE INDEX [Principal] ON [Resultados] (ClaveRenta,Persona) With Primary;");
  }
  Database db;
};

TEST_F(Memo, AnImageWithEveryByteValueComesBackByteForByte) {
  const QByteArray imagen = Imagen();
  ASSERT_TRUE(imagen.contains('\0'));
  for (int v = 0; v < 256; ++v) ASSERT_TRUE(imagen.contains(char(v))) << v;

  Recordset rs = db.OpenRecordset("Resultados");
  rs.AddNew();
  rs.SetField("ClaveRenta", "000000001");
  rs.SetField("Persona", "  ");
  rs.SetField("Cantidad", imagen);                      // the bytes
  rs.SetField("Cantidad2", TextoDesdeBytes(imagen));    // the same as characters of those codes
  rs.SetField("Foto", imagen);
  rs.Update();

  Recordset leido = db.OpenRecordset("Select * from [Resultados] where ClaveRenta=? order by persona", dbOpenDynaset, 0,
                                     {"000000001"});
  ASSERT_FALSE(leido.Eof());
  const QString texto = leido["Cantidad"].AsString();
  ASSERT_EQ(texto.size(), 26408);
  for (int i = 0; i < texto.size(); ++i) ASSERT_EQ(texto[i].unicode(), quint8(imagen[i])) << i;
  EXPECT_EQ(leido["Cantidad"].AsBytes(), imagen);
  EXPECT_EQ(leido["Cantidad2"].AsBytes(), imagen);
  EXPECT_EQ(leido["Foto"].AsBytes(), imagen);
  EXPECT_EQ(leido["Cantidad"].AsBytes().mid(8, 8).toHex(), "9cffffffffffffff");

  // The snapshot of the results copies the images whole too.
  db.Execute("SELECT * into Resultados103 FROM [Resultados];");
  EXPECT_EQ(db.RecordsAffected(), 1);
  Recordset copia = db.OpenRecordset("Resultados103");
  EXPECT_EQ(copia["Cantidad"].AsBytes(), imagen);
  EXPECT_EQ(db.TableDefs()["Resultados103"].Fields()["Cantidad"].Type(), dbMemo);
  EXPECT_EQ(db.TableDefs()["Resultados103"].Fields()["Persona"].Size(), 2);
}

TEST_F(Memo, AMemoOfDigitsStaysAText) {
  db.Execute("INSERT INTO Resultados (ClaveRenta, Persona, Cantidad) VALUES ('1', 'A ', '007')");
  Recordset rs = db.OpenRecordset("Resultados");
  EXPECT_EQ(rs["Cantidad"].clase(), Valor::Clase::Texto);
  EXPECT_EQ(rs["Cantidad"].AsString(), "007");
}

}  // namespace
}  // namespace vex::jet::prueba
