// A run's input rows read for a group of taxpayers at once come as each code's own query gives
// them: the same rows, in the same order, whatever group the code falls in.
#include <gtest/gtest.h>

#include "calc/core/fila.h"
#include "calc/core/tablas.h"
#include "tests/calc/core/detalle.h"

namespace vex::prueba {
namespace {

class LecturaGrupos : public BaseDetalle {
 protected:
  // The job rows of one code, read as outside a run.
  std::vector<std::string> Sola(const ConsultaPorCodigo& q, const QString& codigo) {
    jet::Recordset rs = c.BDRenta.OpenRecordset(q.DeUnCodigo(), jet::dbOpenSnapshot, 0, {codigo});
    return Filas(FilasLeidas(rs));
  }
  static std::vector<std::string> Filas(const FilasLeidas& f) {
    std::vector<std::string> v;
    for (int i = 0; i < f.Cuantas(); ++i)
      v.push_back((TextoCampo(f.Fila(i), "Codigo"_campo) + "/" + TextoCampo(f.Fila(i), "Contador"_campo) + "/" +
                   TextoCampo(f.Fila(i), "Perceptor"_campo))
                      .toStdString());
    return v;
  }
};

// Runs of more codes than a group holds, of a few groups of ten, and too short for groups: a code
// without rows, rows tied on the query's keys, rows spelt in another case than the register's
// code, a row not taken, a code the run names twice, and a code the run does not name.
TEST_F(LecturaGrupos, EveryCodeGetsWhatItsOwnQueryGives) {
  const ConsultaPorCodigo q(QStringLiteral("SELECT * FROM [Rendimientos Trabajo]"), QStringLiteral(" AND Calcular = 'Sí'"),
                            QStringLiteral("Perceptor DESC, Ingresos DESC"));
  const int mayor = LecturaEnGrupos::kCodigosPorGrupo + 30;
  QStringList todos;
  for (int i = 0; i < mayor; ++i) todos << QString("A%1").arg(i, 5, 10, QChar('0'));
  // Rows inserted out of order of their counters, two of them tied on both keys.
  for (int i = mayor - 1; i >= 0; --i) {
    if (i % 7 == 0) continue;
    const QString codigo = i % 11 == 0 ? todos[i].toLower() : todos[i];
    for (int k : {3, 1, 2})
      Insertar("Rendimientos Trabajo", "Codigo, Calcular, Contador, Perceptor, Ingresos",
               QString("'%1', '%2', %3, '%4', %5")
                   .arg(codigo, k == 2 && i % 5 == 0 ? "No" : "Sí")
                   .arg(k)
                   .arg(k == 3 ? "C-Cónyuge" : "D-Declarante")
                   .arg(k == 3 ? 700 : 500));
  }
  Insertar("Rendimientos Trabajo", "Codigo, Calcular, Contador, Perceptor, Ingresos", "'Z9', 'Sí', 1, 'D', 1");
  for (const int n : {mayor, LecturaEnGrupos::kCodigosPorGrupoCorto * 2 + 3, LecturaEnGrupos::kCodigosPorGrupoCorto - 2}) {
    SCOPED_TRACE(n);
    QStringList codigos = todos.mid(0, n);
    codigos << codigos[3];  // computed again at the end of the run
    LecturaEnGrupos grupos(codigos);
    for (const QString& codigo : codigos) {
      const auto filas = grupos.Filas(c.BDRenta, q, codigo);
      const std::vector<std::string> solas = Sola(q, codigo);
      const int i = codigos.indexOf(codigo);
      EXPECT_EQ(int(solas.size()), i % 7 == 0 ? 0 : i % 5 == 0 ? 2 : 3) << codigo.toStdString();
      if (codigos.size() < LecturaEnGrupos::kCodigosPorGrupoCorto) {
        EXPECT_EQ(filas, nullptr) << "a short run reads each code alone";
        continue;
      }
      ASSERT_TRUE(filas) << codigo.toStdString();
      EXPECT_EQ(Filas(*filas), solas) << codigo.toStdString();
    }
    EXPECT_EQ(grupos.Filas(c.BDRenta, q, "Z9"), nullptr);
  }
  // The tie on both keys is broken by the counter.
  EXPECT_EQ(Sola(q, todos[1]),
            (std::vector<std::string>{"A00001/1/D-Declarante", "A00001/2/D-Declarante", "A00001/3/C-Cónyuge"}));
}

// A run's groups are read between their first and last codes while the run comes in the
// register's order, and by their codes' lists once a group's range holds more rows of other
// codes than it may pass over: a run of scattered codes, another in the register's order with
// codes left out, and one in that order: every code gets its own query's rows either way.
TEST_F(LecturaGrupos, ScatteredAndOrderedRunsGetEachCodesRows) {
  const ConsultaPorCodigo q(QStringLiteral("SELECT * FROM [Rendimientos Trabajo]"), QStringLiteral(" AND Calcular = 'Sí'"),
                            QStringLiteral("Perceptor DESC"));
  const int n = LecturaEnGrupos::kFilasAjenas;  // two rows each: a range over them all passes over too many
  QStringList todos;
  ws.BeginTrans();
  for (int i = 0; i < n; ++i) {
    todos << QString("S%1").arg(i, 4, 10, QChar('0'));
    for (int k : {2, 1})
      c.BDRenta.Execute(
          "INSERT INTO [Rendimientos Trabajo] (Codigo, Calcular, Contador, Perceptor, Ingresos) VALUES (?, 'Sí', ?, ?, ?)",
          {todos[i], k, QString(k == 1 ? "C" : "D"), i});
  }
  ws.CommitTrans();
  QStringList esparcidos, huecos;
  for (int i = 0; i < LecturaEnGrupos::kCodigosPorGrupoCorto * 3; ++i) {
    esparcidos << todos[i % 2 ? n - 1 - i : i];
    huecos << todos[3 * i];
  }
  for (const QStringList& codigos : {esparcidos, huecos, todos.mid(0, LecturaEnGrupos::kCodigosPorGrupo + 7)}) {
    LecturaEnGrupos grupos(codigos);
    for (const QString& codigo : codigos) {
      const auto filas = grupos.Filas(c.BDRenta, q, codigo);
      ASSERT_TRUE(filas) << codigo.toStdString();
      EXPECT_EQ(Filas(*filas), Sola(q, codigo)) << codigo.toStdString();
      EXPECT_EQ(filas->Cuantas(), 2) << codigo.toStdString();
    }
  }
}

// A group whose reading failed is read again when asked again, not taken for one without rows.
TEST_F(LecturaGrupos, AFailedReadingIsNotKept) {
  Insertar("Rendimientos Trabajo", "Codigo, Calcular, Contador, Perceptor, Ingresos", "'B1', 'Sí', 1, 'D', 5");
  const ConsultaPorCodigo mala(QStringLiteral("SELECT * FROM [Rendimientos Trabajo]"), QStringLiteral(" AND NoHay = 1"));
  QStringList codigos;
  for (int i = 1; i <= LecturaEnGrupos::kCodigosPorGrupoCorto; ++i) codigos << QString("B%1").arg(i);
  LecturaEnGrupos grupos(codigos);
  EXPECT_THROW(grupos.Filas(c.BDRenta, mala, "B1"), Error);
  EXPECT_THROW(grupos.Filas(c.BDRenta, mala, "B2"), Error);
  const ConsultaPorCodigo buena(QStringLiteral("SELECT * FROM [Rendimientos Trabajo]"), QString());
  EXPECT_EQ(grupos.Filas(c.BDRenta, buena, "B1")->Cuantas(), 1);
  EXPECT_EQ(grupos.Filas(c.BDRenta, buena, "B2")->Cuantas(), 0);
}

// After a group of a table's every column, the run reads the columns its rows were asked for.
// A later row asked for a column the table has and no row asked for before still gives its
// stored value (never a Null), under any spelling and whichever way it is read; one the table
// lacks raises 3265 as before; the codes a row is read again by need not have been asked for.
TEST_F(LecturaGrupos, AColumnFirstAskedForInALaterGroupGivesItsValue) {
  const int n = LecturaEnGrupos::kCodigosPorGrupoCorto * 4;
  Crear("Tabla Ancha", "Perceptor TEXT(20), Ingresos CURRENCY, Codigo TEXT(9), Retencion DOUBLE, Contador LONG, "
                       "SeguridadSocial CURRENCY, Calcular TEXT(2)");
  QStringList codigos;
  for (int i = 0; i < n; ++i) {
    codigos << QString("C%1").arg(i, 3, 10, QChar('0'));
    for (int k = 1; k <= 2; ++k)
      Insertar("Tabla Ancha", "Codigo, Calcular, Contador, Perceptor, Ingresos, Retencion, SeguridadSocial",
               QString("'%1', 'Sí', %2, 'D', %3, %4, %5").arg(codigos[i]).arg(k).arg(100 * i + k).arg(i + k).arg(7 * i + k));
  }
  const ConsultaPorCodigo q(QStringLiteral("SELECT * FROM [Tabla Ancha]"), QStringLiteral(" AND Calcular = 'Sí'"));
  LecturaEnGrupos grupos(codigos);
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(codigos[i].toStdString());
    const auto filas = grupos.Filas(c.BDRenta, q, codigos[i]);
    ASSERT_TRUE(filas);
    ASSERT_EQ(filas->Cuantas(), 2);
    for (int k = 1; k <= 2; ++k) {
      const FilaDatos& fila = filas->Fila(k - 1);
      const int grupo = i / LecturaEnGrupos::kCodigosPorGrupoCorto;
      EXPECT_EQ(TextoCampo(fila, "Perceptor"_campo), "D");
      // Asked for from the second group on, by a key, and from the third by a name alone.
      if (grupo >= 1) EXPECT_EQ(ImporteCampo(fila, "Ingresos"_campo), Currency(100 * i + k));
      if (grupo >= 2) {
        EXPECT_EQ(fila.Valor(QStringLiteral("retencion")).toDouble(), double(i + k));
        EXPECT_EQ(ImporteCampo(fila, QStringLiteral("SEGURIDADSOCIAL")), Currency(7 * i + k));
      }
      // A column the table lacks, in every group.
      try {
        fila.Valor(QStringLiteral("NoHayTalColumna"));
        ADD_FAILURE() << "a column the table lacks was read";
      } catch (const Error& error) {
        EXPECT_EQ(error.numero(), 3265);
      }
    }
  }
}

// A key that already knows where a table's column stands, from a reading of the table outside
// the run, still marks the column when a row of the run's first group (of every column) is
// asked for it, so that the next groups read it with their own rows.
TEST_F(LecturaGrupos, AKeyThatKnowsItsColumnStillMarksItForTheNextGroups) {
  const int n = LecturaEnGrupos::kCodigosPorGrupoCorto * 2;
  Crear("Tabla Marcada", "Codigo TEXT(9), Contador LONG, Calcular TEXT(2), Ingresos CURRENCY, Retencion CURRENCY");
  QStringList codigos;
  for (int i = 0; i < n; ++i) {
    codigos << QString("M%1").arg(i, 3, 10, QChar('0'));
    Insertar("Tabla Marcada", "Codigo, Contador, Calcular, Ingresos, Retencion",
             QString("'%1', 1, 'Sí', %2, %3").arg(codigos[i]).arg(10 * i).arg(i));
  }
  jet::Recordset fuera =
      c.BDRenta.OpenRecordset("SELECT * FROM [Tabla Marcada] WHERE Codigo = ?", jet::dbOpenSnapshot, 0, {codigos[0]});
  const auto todas = FilasLeidas::ColumnasDe(fuera.Fields());
  const FilasLeidas leidas(fuera);
  EXPECT_EQ(ImporteCampo(leidas.Fila(0), "Retencion"_campo), Currency(0));
  const int retencion = todas->Buscar(QStringLiteral("Retencion"));
  ASSERT_GE(retencion, 0);
  EXPECT_FALSE(todas->pedidas[std::size_t(retencion)]) << "a reading outside a run marks nothing";

  const ConsultaPorCodigo q(QStringLiteral("SELECT * FROM [Tabla Marcada]"), QStringLiteral(" AND Calcular = 'Sí'"));
  LecturaEnGrupos grupos(codigos);
  for (int i = 0; i < n; ++i) {
    const auto filas = grupos.Filas(c.BDRenta, q, codigos[i]);
    ASSERT_TRUE(filas && filas->Cuantas() == 1) << codigos[i].toStdString();
    EXPECT_EQ(ImporteCampo(filas->Fila(0), "Retencion"_campo), Currency(i));
    if (i == 0) {
      EXPECT_TRUE(todas->pedidas[std::size_t(retencion)]) << "the first group's row marks what it is asked";
    }
  }
}

}  // namespace
}  // namespace vex::prueba
