/*
 * Checks how yearly data is spread over twelve month placeholders: nursery, maternity,
 * contributions and excess children. The helpers write a line of tagged placeholders, evaluate an
 * item on it and turn the result back into a list of months, which the tests compare with a range.
 * Month lists and contribution records live in the file object and outlast an evaluation, so a
 * test that runs twice clears the month lists in between.
 */
#include <gtest/gtest.h>

#include "declfiles/mensuales100.h"
#include "tests/declfiles/codigos100_prueba.h"

namespace vex::prueba {
namespace {

// The month placeholders of one kind, "#<prefijo>01<sufijo>#" to "...12...#", in one line.
QString Marcas(const QString& prefijo, const QString& sufijo = {}) {
  QString l;
  // The [m] tag stands outside the placeholder and survives the substitution, which lets a month
  // be found even when its text is empty. Month 5 of kind "G" is "[5]#G05#".
  for (int m = 1; m <= 12; ++m) l += QString("[%1]#%2%3%4#").arg(m).arg(prefijo).arg(m, 2, 10, QLatin1Char('0')).arg(sufijo);
  return l;
}
// The months whose placeholder became "1" (or the given text).
QList<int> Marcados(const QString& linea, const QString& valor = "1") {
  // The "[" of the next tag closes the match, so "1" is not found in "[3]100[4]". The last month
  // has no tag after it and is matched at the end of the line.
  QList<int> r;
  for (int m = 1; m <= 12; ++m)
    if (linea.contains(QString("[%1]%2[").arg(m).arg(valor)) || linea.endsWith(QString("[%1]%2").arg(m).arg(valor)))
      r << m;
  return r;
}
QList<int> Rango(int desde, int hasta) {
  QList<int> r;
  for (int m = desde; m <= hasta; ++m) r << m;
  return r;
}

class Mensuales : public Codigos100 {
 protected:
  // Box 141 holds 1, the Contador of the child that Hijo inserts, because the nursery and
  // maternity items find their record through that box.
  Mensuales() {
    Tabla(1, "MiembrosUF",
          "FechaNacimiento DATETIME, FechaAdopcion DATETIME, MesesMaternidad SHORT, AplicaMaternidad TEXT(20), "
          "GuarderiasMaternidad CURRENCY" + Columnas());
    Tabla(0, "Contribuyentes", "FechaInicioFamiliaNumerosa DATETIME, FechaCaducidadFamiliaNumerosa DATETIME, "
                               "HijosExcedenFamNum SHORT", "Codigo");
    bd.Execute("INSERT INTO Contribuyentes (Codigo) VALUES ('C1')");
    c.TablasCalculo[0].Seek("=", {QString("C1")});
    Caja(141, 1);
    Caja(1101, 1);
    e.Ejercicio = 2022;
  }
  static QString Columnas() {
    QString r;
    // The two-digit month must match the column name built in Hijo's UPDATE.
    for (int m = 1; m <= 12; ++m) r += QString(", MesGuarderia%1 SHORT").arg(m, 2, 10, QLatin1Char('0'));
    return r;
  }
  // Replaces the child, so there is one row and its counter stays 1. The default 13 skips the loop
  // and leaves the nursery months unset.
  void Hijo(const QDate& nacimiento, int meses, const QString& aplica = "D", int desdeGuarderia = 13) {
    bd.Execute("DELETE FROM MiembrosUF");
    bd.Execute("INSERT INTO MiembrosUF (Codigo, Contador, FechaNacimiento, MesesMaternidad, AplicaMaternidad, "
               "GuarderiasMaternidad) VALUES ('C1', 1, ?, ?, ?, 1000)",
               {nacimiento, meses, aplica});
    for (int m = desdeGuarderia; m <= 12; ++m)
      bd.Execute(QString("UPDATE MiembrosUF SET MesGuarderia%1 = 1").arg(m, 2, 10, QLatin1Char('0')));
  }
  // E072 on a line of nursery placeholders; the line after it.
  QString Guarderia() {
    Item("1;;1;E072;N;141;;;;;;;;13;;;;", 3, 0);
    return Evaluar("#GUARDERIA#" + Marcas("G"));
  }
  QList<int> Maternidad() {
    Item("2;;1;E073;N;141;;;;;;;;13;;;;", 3, 1);
    const QString l = Evaluar("<M>#MATER#</M>" + Marcas("MA"), 1);
    // Keeps what precedes the first month tag, so a test can check the #MATER# mark apart from the
    // months.
    mater = l.left(l.indexOf("[1]"));
    return Marcados(l);
  }
  QString mater;
};

TEST(MensualesReglas, MonthsFromAStartAndFromTheDeductionBoxes) {
  ListaMeses l{};
  // Eight and a half months from May run past December; the marks reach month 12 and none falls
  // before month 5.
  MarcarMesesDesde(l, 5, 8.5);
  EXPECT_TRUE(l[5] && l[12] && !l[4]);
  ListaMeses atras{};
  MarcarMesesDeduccion(atras, 250, true);  // 2.5 months backwards: one more than the whole part
  EXPECT_TRUE(atras[10] && atras[11] && atras[12] && !atras[9]);
  ListaMeses adelante{};
  MarcarMesesDeduccion(adelante, 250, false);  // 2.5 rounds half to even
  EXPECT_TRUE(adelante[1] && adelante[2] && !adelante[3]);
  ListaMeses todo{};
  MarcarMesesDeduccion(todo, 1500, true);  // at most 12, and 12 counts forwards
  EXPECT_TRUE(todo[1] && todo[12]);
}

TEST_F(Mensuales, ChildBornInMayMarksItsNurseryAndMaternityMonths) {
  Hijo(QDate(2022, 5, 10), 8, "D", 5);
  Caja(496, 1200);
  const QString g = Guarderia();
  EXPECT_EQ(Marcados(g), Rango(5, 12));
  EXPECT_TRUE(g.startsWith("1000[1]"));
  EXPECT_EQ(Maternidad(), Rango(5, 12));
  EXPECT_EQ(mater, "<M></M>");
  for (int m = 5; m <= 12; ++m) EXPECT_EQ(f.mesesCotizacion[m], Currency(1)) << m;
  EXPECT_EQ(f.mesesCotizacion[4], Currency());

  // Clears what the first run left in the file object; otherwise its months could mix with those
  // of the second.
  f.mesesMaternidad = {};
  f.mesesCotizacion = {};
  // At 100 a month, 500 pays for five months: May to September instead of May to December.
  Caja(496, 500);
  Guarderia();
  EXPECT_EQ(Maternidad(), Rango(5, 9));
}

TEST_F(Mensuales, NurseryWithNoMonthsLeavesEveryPlaceholderEmpty) {
  Hijo(QDate(2020, 3, 1), 0);
  Caja(1101, 0);
  const QString g = Guarderia();
  EXPECT_TRUE(Marcados(g).isEmpty());
  // An untouched placeholder would also give an empty month list, so its absence from the line is
  // checked separately.
  EXPECT_FALSE(g.contains("#G"));
  EXPECT_FALSE(g.contains("#GUARDERIA#"));
}

TEST_F(Mensuales, TheMothersActivityRecordReplacesTheMaternityMonths) {
  Hijo(QDate(2022, 5, 10), 8, "X");
  Caja(496, 1200);
  e.SexoDeclarante = "M", e.NifDeclarante = "11111111A";
  f.cotizaciones[1].Nif = "11111111A";
  // A complete year is told by the single mark in #MATER#, and the months then stay empty.
  f.cotizaciones[1].EjerActCompletos = QString::fromUtf8("Sí");
  Guarderia();
  EXPECT_TRUE(Maternidad().isEmpty());
  EXPECT_EQ(mater, "<M>1</M>");

  // A child aged 4 marks its months but no contributions record is consulted.
  f.mesesMaternidad = {};
  Hijo(QDate(2018, 1, 1), 3, "D");
  Guarderia();
  EXPECT_EQ(Maternidad(), Rango(1, 3));
}

TEST_F(Mensuales, TheSecondRunsSexAndNifChooseTheMothersRecord) {
  // Two successive runs leave different taxpayers in the state: the record is the mother's of each.
  f.cotizaciones[1].Nif = "11111111A", f.cotizaciones[1].EjerActCompletos = "No";
  f.cotizaciones[1].EjerAct[2] = 1;
  f.cotizaciones[2].Nif = "22222222B", f.cotizaciones[2].EjerActCompletos = "No";
  f.cotizaciones[2].EjerAct[7] = 1;
  Hijo(QDate(2022, 1, 1), 12, "X");
  Caja(496, 1200);
  // Both NIFs have a record, but the declarant is the woman here, so record 1 and its month 2
  // apply.
  e.SexoDeclarante = "M", e.NifDeclarante = "11111111A", e.SexoConyuge = "H", e.NifConyuge = "22222222B";
  Guarderia();
  EXPECT_EQ(Maternidad(), QList<int>{2});
  f.mesesMaternidad = {};
  // Now the spouse is the woman and record 2 gives month 7; a choice kept from the first run would
  // still give 2.
  e.SexoDeclarante = "H", e.NifDeclarante = "33333333C", e.SexoConyuge = "M", e.NifConyuge = "22222222B";
  Guarderia();
  EXPECT_EQ(Maternidad(), QList<int>{7});
}

TEST_F(Mensuales, ContributionMonthsOfTheDeclarant) {
  Item("1;;0;E028;N;0;;;;;;;;13;;;;", 3, 0);
  b.clavePersona = "A";
  e.NifDeclarante = "11111111A";
  f.cotizaciones[1].Nif = "11111111A";
  f.cotizaciones[1].MesesCompletos = QString::fromUtf8("Sí");
  QString l = Evaluar("<D>#COTIZADEC#</D>" + Marcas("", "D"));
  EXPECT_TRUE(l.startsWith("<D>1</D>"));
  EXPECT_FALSE(l.contains("100"));
  // Without a record: 3 complete months of the box, no amounts.
  f.cotizaciones[1] = {};
  Caja(1101, 0);
  Caja(2006, 3);
  l = Evaluar("<D>#COTIZADEC#</D>" + Marcas("", "D"));
  EXPECT_EQ(Marcados(l, "100"), Rango(1, 3));
  EXPECT_TRUE(l.startsWith("<D></D>"));
  // Amounts of a record that is not complete.
  f.cotizaciones[1].Nif = "11111111A", f.cotizaciones[1].MesesCompletos = "No";
  f.cotizaciones[1].Importes[2] = Currency(250);
  // An amount of 1 is written as 100, while 250 goes out as it is.
  f.cotizaciones[1].Importes[3] = Currency(1);
  l = Evaluar("<D>#COTIZADEC#</D>" + Marcas("", "D"));
  EXPECT_EQ(Marcados(l, "250"), QList<int>{2});
  EXPECT_EQ(Marcados(l, "100"), QList<int>{3});
}

TEST_F(Mensuales, ExcessChildrenMonthsFromTheTitlesStart) {
  bd.Execute("UPDATE Contribuyentes SET FechaInicioFamiliaNumerosa = ?, HijosExcedenFamNum = 2", {QDate(2022, 10, 1)});
  // Seeks again after the UPDATE, so that entry 0 stands on the row with the new date and count.
  c.TablasCalculo[0].Seek("=", {QString("C1")});
  Item("1;;0;E075;N;1553;;;;;;;;13;;;;", 3, 0);
  Caja(1553, 300);  // six months' worth
  // Six months would fit in the amount, but the title starts in October, which leaves months 10 to
  // 12; each shows the number of children, 2.
  Caja(1645, 2);
  const QString l = Evaluar(Marcas("EXCE"));
  EXPECT_EQ(Marcados(l, "2"), Rango(10, 12));
  EXPECT_FALSE(l.contains("#EXCE"));
}

}  // namespace
}  // namespace vex::prueba
