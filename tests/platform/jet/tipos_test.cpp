// Field types, their DAO numbers, and the sizes and ranges the columns hold to.
#include <algorithm>
#include <cmath>
#include <random>

#include "tests/platform/jet/comun.h"

namespace vex::jet::prueba {
namespace {

class Tipos : public JetTest {
 protected:
  void SetUp() override {
    db = Crear("TIPOS.MDB");
    db.Execute(
        "CREATE TABLE [Todo] (Codigo TEXT(9), Marca YESNO, Octeto BYTE, Corto SHORT, Largo LONG, Contador COUNTER, "
        "Importe CURRENCY, Simple SINGLE, Doble DOUBLE, Fecha DATETIME, Nota MEMO, Imagen LONGBINARY, Texto255 TEXT)");
  }
  Database db;
};

TEST_F(Tipos, TypeWordsKeepTheirDaoNumbersSizesAndAttributes) {
  struct Caso {
    const char* campo;
    int tipo, tamano;
    long atributos;
  } casos[] = {
      {"Codigo", dbText, 9, dbVariableField},   {"Marca", dbBoolean, 1, dbFixedField},
      {"Octeto", dbByte, 1, dbFixedField},      {"Corto", dbInteger, 2, dbFixedField},
      {"Largo", dbLong, 4, dbFixedField},       {"Contador", dbLong, 4, dbFixedField | dbAutoIncrField},
      {"Importe", dbCurrency, 8, dbFixedField}, {"Simple", dbSingle, 4, dbFixedField},
      {"Doble", dbDouble, 8, dbFixedField},     {"Fecha", dbDate, 8, dbFixedField},
      {"Nota", dbMemo, 0, dbVariableField},     {"Imagen", dbLongBinary, 0, dbVariableField},
      {"Texto255", dbText, 255, dbVariableField},
  };
  const TableDef td = db.TableDefs()["todo"];
  ASSERT_EQ(td.Fields().Count(), int(std::size(casos)));
  for (size_t i = 0; i < std::size(casos); ++i) {
    const Field& f = td.Fields()[int(i)];
    EXPECT_EQ(f.Name(), casos[i].campo);
    EXPECT_EQ(f.Type(), casos[i].tipo) << casos[i].campo;
    EXPECT_EQ(f.Size(), casos[i].tamano) << casos[i].campo;
    EXPECT_EQ(f.Attributes(), casos[i].atributos) << casos[i].campo;
    EXPECT_EQ(f.OrdinalPosition(), int(i));
  }
  // Fields by name, without regard to case; an unknown one is "item not found".
  EXPECT_EQ(td.Fields()["IMPORTE"].Type(), dbCurrency);
  EXPECT_EQ(Numero([&] { (void)td.Fields()["Falta"]; }), err::ElementoNoEncontrado);
  // A record set's fields say the same, and which of them can be written.
  Recordset rs = db.OpenRecordset("Todo");
  EXPECT_EQ(rs.Type(), dbOpenTable);
  EXPECT_EQ(rs.Fields()["Contador"].Attributes() & dbUpdatableField, 0);
  EXPECT_NE(rs.Fields()["Importe"].Attributes() & dbUpdatableField, 0);
  // Read only, none can; the same table opened for writing again can write its own.
  Recordset leer = db.OpenRecordset("Todo", dbOpenTable, dbReadOnly);
  EXPECT_EQ(leer.Fields()["Importe"].Attributes() & dbUpdatableField, 0);
  EXPECT_EQ(leer.Fields()["Importe"].Attributes() & ~dbUpdatableField,
            rs.Fields()["Importe"].Attributes() & ~dbUpdatableField);
  Recordset otra = db.OpenRecordset("Todo");
  EXPECT_NE(otra.Fields()["Importe"].Attributes() & dbUpdatableField, 0);
  EXPECT_EQ(otra.Fields()["Contador"].Attributes() & dbUpdatableField, 0);
  EXPECT_EQ(otra.Fields().Count(), td.Fields().Count());
}

// A statement's columns take their types from the table each comes from, in whatever order
// the tables' columns come.
TEST_F(Tipos, ColumnsOfTwoTablesTakeTheirOwnTables) {
  db.Execute("CREATE TABLE [Otra] (Codigo TEXT(9), Importe LONG, Fecha DATETIME)");
  db.Execute("INSERT INTO Todo (Codigo, Importe) VALUES ('A', 1.5)");
  db.Execute("INSERT INTO Otra (Codigo, Importe, Fecha) VALUES ('A', 7, #12/31/2022#)");
  Recordset rs = db.OpenRecordset(
      "SELECT t.Importe, o.Importe AS Entero, t.Codigo, o.Fecha, t.Nota, 1 + 1 AS Dos FROM Todo AS t, Otra AS o "
      "WHERE t.Codigo = o.Codigo",
      dbOpenDynaset);
  const struct {
    const char* nombre;
    int tipo;
    const char* tabla;
    const char* origen;
  } casos[] = {{"Importe", dbCurrency, "Todo", "Importe"}, {"Entero", dbLong, "Otra", "Importe"},
               {"Codigo", dbText, "Todo", "Codigo"},       {"Fecha", dbDate, "Otra", "Fecha"},
               {"Nota", dbMemo, "Todo", "Nota"},           {"Dos", dbLong, "", ""}};
  ASSERT_EQ(rs.Fields().Count(), int(std::size(casos)));
  for (int i = 0; i < int(std::size(casos)); ++i) {
    const Field& f = rs.Fields()[i];
    SCOPED_TRACE(casos[i].nombre);
    EXPECT_EQ(f.Name(), casos[i].nombre);
    EXPECT_EQ(f.Type(), casos[i].tipo);
    EXPECT_EQ(f.SourceTable(), casos[i].tabla);
    EXPECT_EQ(f.SourceField(), casos[i].origen);
  }
  EXPECT_EQ(rs["Importe"].AsCurrency(), Currency::DesdeDouble(1.5));
  EXPECT_EQ(rs["Entero"].AsLong(), 7);
  EXPECT_EQ(rs["Fecha"].AsDate(), QDate(2022, 12, 31));
}

TEST_F(Tipos, ValuesComeBackInTheirTypes) {
  Recordset rs = db.OpenRecordset("Todo");
  rs.AddNew();
  rs.SetField("Codigo", "A1");
  rs.SetField("Marca", true);
  rs.SetField("Octeto", 255);
  rs.SetField("Corto", -32768);
  rs.SetField("Largo", 2147483647);
  rs.SetField("Importe", Currency::DesdeDiezmilesimas(12345678));  // 1234,5678
  rs.SetField("Doble", 0.1);
  rs.SetField("Fecha", QDateTime(QDate(2022, 12, 31), QTime(13, 45, 10)));
  rs.SetField("Nota", QString(300, 'x'));
  const Valor contador = rs.Field("Contador");  // numbered as the row is begun
  rs.Update();
  EXPECT_EQ(contador.AsLong(), 1);
  rs.MoveFirst();
  EXPECT_EQ(rs["Codigo"].AsString(), "A1");
  EXPECT_EQ(rs["Marca"].clase(), Valor::Clase::Booleano);
  EXPECT_TRUE(rs["Marca"].AsBool());
  EXPECT_EQ(rs["Octeto"].AsLong(), 255);
  EXPECT_EQ(rs["Corto"].AsLong(), -32768);
  EXPECT_EQ(rs["Largo"].AsLong(), 2147483647);
  EXPECT_EQ(rs["Contador"].AsLong(), 1);
  EXPECT_EQ(rs["Importe"].clase(), Valor::Clase::Moneda);
  EXPECT_EQ(rs["Importe"].AsCurrency(), Currency::DesdeDiezmilesimas(12345678));
  EXPECT_EQ(rs["Importe"].AsString(), "1234,5678");
  EXPECT_DOUBLE_EQ(rs["Doble"].AsDouble(), 0.1);
  EXPECT_EQ(rs["Fecha"].AsDateTime(), QDateTime(QDate(2022, 12, 31), QTime(13, 45, 10)));
  EXPECT_EQ(rs["Fecha"].AsString(), "31/12/2022 13:45:10");
  EXPECT_EQ(rs["Nota"].AsString().size(), 300);
  EXPECT_TRUE(rs["Simple"].EsNulo());
  EXPECT_EQ(Numero([&] { (void)rs["Simple"].AsDouble(); }), err::UsoNoValidoDeNull);
  EXPECT_EQ(rs["Simple"].Texto(), "");
  // A counter cannot be written; the next row takes the next number.
  rs.AddNew();
  EXPECT_EQ(Numero([&] { rs.SetField("Contador", 7); }), err::CampoNoActualizable);
  rs.SetField("Codigo", "A2");
  rs.Update();
  db.Execute("INSERT INTO Todo (Codigo) VALUES ('A3')");
  Recordset q = db.OpenRecordset("SELECT Contador FROM Todo ORDER BY Contador", dbOpenSnapshot);
  std::vector<long long> numeros;
  for (; !q.Eof(); q.MoveNext()) numeros.push_back(q["Contador"].AsLong());
  EXPECT_EQ(numeros, (std::vector<long long>{1, 2, 3}));
}

TEST_F(Tipos, CurrencyIsReadRoundedToTenThousandthsSoLiteralsCompare) {
  // Sums of amounts leave binary residues in the REAL column; reading rounds them away and
  // comparisons with literals in SQL still find the row.
  db.Execute("INSERT INTO Todo (Codigo, Importe) VALUES ('X', 0.1)");
  db.Execute("UPDATE Todo SET Importe = Importe + 0.2 WHERE Codigo = 'X'");
  Recordset rs = db.OpenRecordset("SELECT * FROM Todo WHERE Importe = 0.3", dbOpenDynaset);
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(rs["Importe"].AsCurrency(), Currency::DesdeCentimos(30));
}

// A record set's rows skip the rounding of their amounts, which are exact currency: every amount
// it writes is already what rounding would make of it, and literals find it. Rows written in SQL
// are rounded as before, also after a record set's row failed.
TEST_F(Tipos, AmountsWrittenByARecordSetNeedNoRounding) {
  db.Execute("CREATE UNIQUE INDEX Unico ON Todo (Codigo)");
  Recordset rs = db.OpenRecordset("Todo", dbOpenTable);
  std::vector<Currency> importes;
  for (std::int64_t v = -200003; v <= 200003; v += 997) importes.push_back(Currency::DesdeDiezmilesimas(v));
  // Amounts of every size up to the largest whose rounding is skipped.
  std::mt19937_64 azar(81);
  for (int i = 0; i < 4000; ++i) {
    const std::int64_t tope = std::int64_t(std::pow(10.0, 1 + i % 15));
    importes.push_back(Currency::DesdeDiezmilesimas(std::int64_t(azar() % std::uint64_t(tope)) * (i % 2 ? -1 : 1)));
  }
  for (std::int64_t v : {3LL, 30000LL, 999'999'999'999'999LL, -999'999'999'999'999LL})
    importes.push_back(Currency::DesdeDiezmilesimas(v));
  ws.BeginTrans();
  for (std::size_t i = 0; i < importes.size(); ++i) {
    rs.AddNew();
    rs.SetField("Codigo", QString::number(i));
    rs.SetField("Importe", importes[i]);
    rs.Update();
  }
  ws.CommitTrans();
  Recordset sin = db.OpenRecordset("SELECT Count(*) AS N FROM Todo WHERE Importe <> round(Importe, 4)", dbOpenSnapshot);
  EXPECT_EQ(sin["N"].AsLong(), 0);
  Recordset leidos = db.OpenRecordset("SELECT Importe FROM Todo ORDER BY Contador", dbOpenSnapshot);
  for (const Currency& c : importes) {
    ASSERT_FALSE(leidos.Eof());
    EXPECT_EQ(leidos["Importe"].AsCurrency(), c);
    leidos.MoveNext();
  }
  EXPECT_EQ(db.OpenRecordset("SELECT Codigo FROM Todo WHERE Importe = 0.0003", dbOpenSnapshot).RecordCount(),
            std::count(importes.begin(), importes.end(), Currency::DesdeDiezmilesimas(3)));
  // A larger amount is rounded as the table rounds any.
  rs.AddNew();
  rs.SetField("Codigo", QStringLiteral("Mayor"));
  rs.SetField("Importe", Currency::DesdeDiezmilesimas(9223372036854775807LL / 1000));
  rs.Update();
  EXPECT_EQ(db.OpenRecordset("SELECT Codigo FROM Todo WHERE Importe <> round(Importe, 4)", dbOpenSnapshot).RecordCount(), 0);

  rs.AddNew();
  rs.SetField("Codigo", QStringLiteral("0"));  // taken
  EXPECT_THROW(rs.Update(), Error);
  rs.CancelUpdate();
  db.Execute("INSERT INTO Todo (Codigo, Importe) VALUES ('X', 0.1)");
  db.Execute("UPDATE Todo SET Importe = Importe + 0.2 WHERE Codigo = 'X'");
  EXPECT_EQ(db.OpenRecordset("SELECT Codigo FROM Todo WHERE Importe = 0.3", dbOpenSnapshot).RecordCount(), 1);
}

TEST_F(Tipos, DatesSortAndCompareWithTheEngineLiterals) {
  for (const char* f : {"#12/31/2022#", "#1/15/2023#", "#2023-02-01 10:30:00#", "#12/30/1899#", "#6/1/1850#"})
    db.Execute(QStringLiteral("INSERT INTO Todo (Codigo, Fecha) VALUES ('F', %1)").arg(QLatin1StringView(f)));
  Recordset rs = db.OpenRecordset("SELECT Fecha FROM Todo WHERE Fecha >= #1/1/2023# ORDER BY Fecha", dbOpenSnapshot);
  ASSERT_EQ(rs.RecordCount(), 2);
  EXPECT_EQ(rs["Fecha"].AsDate(), QDate(2023, 1, 15));
  rs.MoveNext();
  EXPECT_EQ(rs["Fecha"].AsDateTime(), QDateTime(QDate(2023, 2, 1), QTime(10, 30)));
  Recordset todas = db.OpenRecordset("SELECT Fecha FROM Todo ORDER BY Fecha", dbOpenSnapshot);
  EXPECT_EQ(todas["Fecha"].AsDate(), QDate(1850, 6, 1));
  // Bound dates and the day arithmetic of the engine.
  Recordset p = db.OpenRecordset("SELECT Fecha + 1 AS Manana FROM Todo WHERE Fecha = ?", dbOpenSnapshot,
                                 0, {QDate(2022, 12, 31)});
  ASSERT_EQ(p.RecordCount(), 1);
  EXPECT_EQ(FechaDesdeNumero(p["Manana"].AsDouble()).date(), QDate(2023, 1, 1));
}

// A date column's stored number read back: its text (the date, the time of day when there is
// one, the time alone on the base day), its local date and time, and its number again.
TEST_F(Tipos, StoredDateNumbersReadAsTheirTextDateAndNumber) {
  struct Caso {
    double numero;
    const char* texto;
    QDateTime fecha;
  };
  const Caso casos[] = {
      {44926, "31/12/2022", QDateTime(QDate(2022, 12, 31), QTime(0, 0))},
      {44926.5, "31/12/2022 12:00:00", QDateTime(QDate(2022, 12, 31), QTime(12, 0))},
      {44927 + (13 * 3600 + 5 * 60 + 9) / 86400.0, "01/01/2023 13:05:09", QDateTime(QDate(2023, 1, 1), QTime(13, 5, 9))},
      {0, "30/12/1899", QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
      {0.25, "6:00:00", QDateTime(QDate(1899, 12, 30), QTime(6, 0))},
      {0.999, "23:58:34", QDateTime(QDate(1899, 12, 30), QTime(23, 58, 34))},
      // Before the base day the fraction still counts forward from midnight.
      {-1.25, "29/12/1899 6:00:00", QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
      // A time that rounds to a whole day is the next day's midnight.
      {1 - 0.1 / 86400, "31/12/1899", QDateTime(QDate(1899, 12, 31), QTime(0, 0))},
      {-657434, "01/01/0100", QDateTime(QDate(100, 1, 1), QTime(0, 0))},
      {2958465 + 86399 / 86400.0, "31/12/9999 23:59:59", QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59))},
  };
  for (const Caso& c : casos) {
    db.Execute("DELETE * FROM Todo");
    db.Execute("INSERT INTO Todo (Codigo, Fecha) VALUES ('F', ?)", {c.numero});
    Recordset rs = db.OpenRecordset("Todo", dbOpenSnapshot);
    const Valor v = rs["Fecha"];
    EXPECT_EQ(v.clase(), Valor::Clase::Fecha) << c.texto;
    EXPECT_EQ(v.Texto(), QString::fromUtf8(c.texto));
    EXPECT_EQ(v.AsDateTime(), c.fecha) << c.texto;
    EXPECT_EQ(v, Valor(c.fecha)) << c.texto;
    EXPECT_NEAR(v.AsDouble(), NumeroDesdeFecha(c.fecha), 1e-9) << c.texto;
  }
  EXPECT_EQ(Valor(QDate(2022, 12, 31)), Valor(QDateTime(QDate(2022, 12, 31), QTime(0, 0))));
  EXPECT_NE(Valor(QDate(2022, 12, 31)), Valor(QDateTime(QDate(2022, 12, 31), QTime(0, 0, 1))));
  EXPECT_EQ(Valor(QDateTime()).AsDateTime(), QDateTime());
}

// A source read as text gives each row's values as a snapshot's Texto() of them, joined, for
// every type and storage: amounts whole, with decimals, negative and large; texts with accents
// and numbers kept in a text column; bytes; Null; a number a date or an amount column holds as
// an integer. A SELECT takes its parameters, and the reading stops when told.
TEST_F(Tipos, ValuesReadAsTextAreTheirSnapshotTexts) {
  const char* filas[] = {
      "'A', True, 200, -32768, -2147483648, 1234.5, 1.5, 0.25, #2022-12-31 13:05:09#, 'Ñandú línea', 'ab', 'x'",
      "'B', False, 0, 0, 0, -0.0001, -1.5E-7, -2.5E+20, #12/30/1899#, 'uno|dos', Null, 'y'",
      "'C', Null, Null, Null, Null, 99999999999.9999, Null, 1E15, #7:30:00#, Null, Null, Null",
      "'D', 1, 255, 32767, 2147483647, 0.0005, 3.4E38, 123456789012345678, 44926.75, '12', Null, 'Straße'",
      "'E', 0, 1, -1, 7, -99999999999.9999, 0, -0.1, -1.25, 'x', Null, 'ÿ'",
  };
  for (const char* f : filas)
    db.Execute(QStringLiteral("INSERT INTO Todo (Codigo, Marca, Octeto, Corto, Largo, Importe, Simple, Doble, Fecha, "
                              "Nota, Imagen, Texto255) VALUES (%1)").arg(QString::fromUtf8(f)));
  // Values SQL stores in another class than the column's own.
  db.Execute("UPDATE Todo SET Importe = 12, Fecha = 44927, Texto255 = 42 WHERE Codigo = 'E'");
  db.Execute("INSERT INTO Todo (Codigo, Imagen) VALUES ('F', ?)", {QByteArray("\x01\xffz", 3)});
  const auto textos = [&](const QString& fuente, const Parametros& p = {}) {
    QStringList r;
    Recordset rs = db.OpenRecordset(fuente, dbOpenSnapshot, 0, p);
    for (; !rs.Eof(); rs.MoveNext()) {
      QString l;
      for (int i = 0; i < rs.Fields().Count(); ++i) l += rs.Field(i).Texto() + u'|';
      r << l;
    }
    return r;
  };
  const auto leidos = [&](const QString& fuente, const Parametros& p = {}, int hasta = 100) {
    QStringList r;
    db.LeerComoTexto(fuente, u'|', [&](const QString& linea, const std::vector<qsizetype>& finales) {
      r << linea;
      qsizetype desde = 0;
      for (qsizetype fin : finales) {
        EXPECT_EQ(linea[fin], u'|') << linea.toStdString();
        EXPECT_LE(desde, fin);
        desde = fin + 1;
      }
      EXPECT_EQ(desde, linea.size());
      return r.size() < hasta;
    }, p);
    return r;
  };
  const QStringList todas = textos("Todo");
  ASSERT_EQ(todas.size(), 6);
  EXPECT_EQ(leidos("Todo"), todas);
  EXPECT_EQ(leidos("[Todo]"), todas);
  EXPECT_EQ(todas[0].section(u'|', 1, 12).toStdString(), "Verdadero|200|-32768|-2147483648|1|1234,5|1,5|0,25|31/12/2022 13:05:09|Ñandú línea|ab|x")
      << "the texts the snapshot gives, as these rows' own";
  const QString sql = "SELECT Codigo, Importe * 2 AS Doblado, Fecha, Nota FROM Todo WHERE Codigo >= ? ORDER BY Codigo DESC";
  EXPECT_EQ(leidos(sql, {"C"}), textos(sql, {"C"}));
  EXPECT_EQ(leidos(sql, {"C"}, 2), textos(sql, {"C"}).mid(0, 2));
  EXPECT_EQ(Numero([&] { leidos("NoHay"); }), err::TablaNoEncontrada);
}

TEST_F(Tipos, SizesAndRangesFailWithTheEngineNumbers) {
  struct Caso {
    const char* campo;
    Valor valor;
    int numero;
  } casos[] = {
      {"Codigo", "1234567890", err::CampoDemasiadoPequeno},
      {"Codigo", "123456789", 0},
      {"Octeto", 256, err::DesbordamientoNumerico},
      {"Octeto", -1, err::DesbordamientoNumerico},
      {"Corto", 32768, err::DesbordamientoNumerico},
      {"Corto", -32769, err::DesbordamientoNumerico},
      {"Largo", 2147483648LL, err::DesbordamientoNumerico},
      {"Corto", "12", 0},
      {"Corto", "doce", err::ConversionDeTipo},
      {"Fecha", "31/12/2022", 0},
  };
  Recordset rs = db.OpenRecordset("Todo");
  for (const Caso& c : casos) {
    rs.AddNew();
    EXPECT_EQ(Numero([&] { rs.SetField(c.campo, c.valor); }), c.numero) << c.campo << " " << c.valor.Texto().toStdString();
    rs.CancelUpdate();
  }
  // The same limits hold for SQL statements.
  const struct {
    const char* sql;
    int numero;
  } sentencias[] = {
      {"INSERT INTO Todo (Codigo) VALUES ('1234567890')", err::CampoDemasiadoPequeno},
      {"INSERT INTO Todo (Octeto) VALUES (300)", err::DesbordamientoNumerico},
      {"INSERT INTO Todo (Corto) VALUES (-40000)", err::DesbordamientoNumerico},
      {"INSERT INTO Todo (Codigo) VALUES ('')", err::LongitudCero},
      {"INSERT INTO Todo (Nota) VALUES ('')", err::LongitudCero},
  };
  for (const auto& s : sentencias) EXPECT_EQ(Numero([&] { db.Execute(s.sql); }), s.numero) << s.sql;
  EXPECT_EQ(Numero([&] { db.Execute("INSERT INTO Todo (Octeto) VALUES (?)", {Valor(256)}); }), err::DesbordamientoNumerico);
}

TEST_F(Tipos, ZeroLengthTextsNeedTheirPropertyAndRequiredFieldsAValue) {
  Recordset rs = db.OpenRecordset("Todo");
  rs.AddNew();
  rs.SetField("Codigo", "");
  EXPECT_EQ(Numero([&] { rs.Update(); }), err::LongitudCero);
  rs.CancelUpdate();

  TableDef td = db.TableDefs()["Todo"];
  td.Fields()["Codigo"].SetAllowZeroLength(true);
  td.Fields()["Largo"].SetRequired(true);
  EXPECT_TRUE(db.TableDefs()["Todo"].Fields()["Codigo"].AllowZeroLength());
  EXPECT_FALSE(db.TableDefs()["Todo"].Fields()["Nota"].AllowZeroLength());
  EXPECT_TRUE(db.TableDefs()["Todo"].Fields()["Largo"].Required());
  EXPECT_EQ(Numero([&] { db.Execute("INSERT INTO Todo (Codigo) VALUES ('')"); }), err::CampoRequerido);
  db.Execute("INSERT INTO Todo (Codigo, Largo) VALUES ('', 1)");
  // A property that the rows already break is refused.
  EXPECT_EQ(Numero([&] { db.TableDefs()["Todo"].Fields()["Codigo"].SetAllowZeroLength(false); }), err::LongitudCero);
  EXPECT_EQ(Numero([&] { db.TableDefs()["Todo"].Fields()["Octeto"].SetRequired(true); }), err::CampoRequerido);
}

}  // namespace
}  // namespace vex::jet::prueba
