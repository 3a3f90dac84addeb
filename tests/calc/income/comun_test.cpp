// The owner of a row as the readers take it: the first character of the column past its spaces,
// "." for a blank one, whether the row keeps its values (a run's rows) or hands them out (a test's).
#include "calc/income/comun.h"

#include <gtest/gtest.h>

#include "calc/core/tablas.h"
#include "tests/calc/income/comun.h"

namespace vex::prueba {
namespace {

class PerceptorPrueba : public BaseIngresos {};

TEST_F(PerceptorPrueba, TheFirstCharacterPastTheSpaces) {
  c.BDRenta.Execute("CREATE TABLE [Perceptores] (Contador LONG, Perceptor TEXT(20))");
  const struct {
    QVariant valor;
    const char* perceptor;
  } casos[] = {
      {"D-Declarante", "D"}, {"  C", "C"},   {"\t2 ", "2"}, {"   ", "."},
      {QVariant(), "."},     {"ñ-Otro", "ñ"}, {"..", "."},
  };
  int contador = 0;
  for (const auto& k : casos) {
    ++contador;
    const QString valor = k.valor.isNull() ? QStringLiteral("NULL") : "'" + k.valor.toString() + "'";
    c.BDRenta.Execute(QString("INSERT INTO [Perceptores] VALUES (%1, %2)").arg(contador).arg(valor));
  }
  jet::Recordset rs = c.BDRenta.OpenRecordset("SELECT * FROM [Perceptores] ORDER BY Contador", jet::dbOpenSnapshot);
  const FilasLeidas leidas(rs);
  ASSERT_EQ(leidas.Cuantas(), contador);
  for (int i = 0; i < contador; ++i) {
    const auto& k = casos[i];
    const QString esperado = QString::fromUtf8(k.perceptor);
    EXPECT_EQ(ingresos::Perceptor(leidas.Fila(i), "Perceptor"_campo), esperado) << i;
    EXPECT_EQ(ingresos::Perceptor(FilaCon({}, {{"Perceptor", k.valor}}), "Perceptor"_campo), esperado) << i;
  }
  // The database keeps no empty text; a test's row may.
  EXPECT_EQ(ingresos::Perceptor(FilaCon({}, {{"Perceptor", ""}}), "Perceptor"_campo), ".");
  // A column of another kind through its text.
  EXPECT_EQ(ingresos::Perceptor(FilaCon({}, {{"Perceptor", 35}}), "Perceptor"_campo), "3");
}

// A column is a person's own when its person holds anything besides blanks.
TEST_F(PerceptorPrueba, APersonsOwnColumnHoldsSomethingBesidesBlanks) {
  const struct {
    const char* persona;
    bool individual;
  } casos[] = {
      {"", false}, {" ", false}, {" \t ", false}, {"D", true}, {" C ", true}, {"\t2", true}, {".", true},
  };
  for (const auto& k : casos) {
    e.PersonaColumna(3) = QString::fromUtf8(k.persona);
    EXPECT_EQ(ingresos::Individual(e, 3), k.individual) << k.persona;
  }
  // A no-break space is a blank too, as trimmed() takes it.
  e.PersonaColumna(3) = QString(QChar(0x00A0));
  EXPECT_FALSE(ingresos::Individual(e, 3));
}

}  // namespace
}  // namespace vex::prueba
