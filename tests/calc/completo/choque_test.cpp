// Crash consistency: a child process (this test program, run again on one test) works over a
// generated office while this one kills it with SIGKILL at random moments; after every kill
// each taxpayer has his old or his new results and records, whole, and every file passes
// SQLite's own check.
#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <map>

#include "calc/calculo_completo.h"
#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/rentas.h"
#include "calc/core/resultados.h"
#include "platform/jet/dao.h"
#include "tests/support/integridad.h"
#include "tests/support/nucleo/carpetas.h"
#include "tests/support/oficina_generada.h"

namespace vex::prueba {
namespace {

constexpr char kHijo[] = "VEX_CHOQUE_HIJO";  // "calculo" or "registro", then ":" and the folder
constexpr int kContribuyentes = 90;

// The office's databases, open in a workspace of their own.
struct Oficina {
  explicit Oficina(const QString& carpeta) {
    c.BDGeneral = ws.OpenDatabase(carpeta + "GEN23.MDB");
    c.BDRenta = ws.OpenDatabase(carpeta + "KWO23.MDB");
    c.BDLegal = ws.OpenDatabase(carpeta + "LEGAL23.MDB", false, true);
    c.BDTemporal = ws.OpenDatabase(carpeta + "TEMP.MDB");
    InstalarCalculo(c.pasos);
  }
  jet::Workspace ws;
  EstadoCalculo e;
  Calculo c{e};
};

QStringList Codigos() {
  QStringList r;
  for (int i = 1; i <= kContribuyentes; ++i) r << QStringLiteral("%1").arg(i, 6, 10, QChar('0'));
  return r;
}

// A taxpayer's stored rows of one table, every column but the counter, in key order.
QByteArray Filas(jet::Database& db, const QString& sql, const QString& codigo) {
  QByteArray r;
  jet::Recordset rs = db.OpenRecordset(sql, jet::dbOpenSnapshot, 0, {codigo});
  for (; !rs.Eof(); rs.MoveNext()) {
    for (int i = 0; i < rs.Fields().Count(); ++i)
      if (rs.Fields()[i].Name() != QLatin1String("Contador")) r += rs.Field(i).Texto().toUtf8() + '\x1f';
    r += '\x1e';
  }
  return r;
}

QByteArray Resultados(jet::Database& temp, const QString& codigo) {
  return Filas(temp, "SELECT * FROM Resultados WHERE ClaveRenta = ? ORDER BY Persona", codigo) + '|' +
         Filas(temp, "SELECT * FROM OtrosResultados WHERE ClaveRenta = ? ORDER BY Persona, Campo1, Campo2, Contador",
               codigo);
}

// A taxpayer's deletion and save again, as one transaction over both files: his register row
// and his jobs go and come back marked with the round.
void Registrar(Oficina& o, const QString& codigo, int vuelta) {
  jet::Transaccion t(o.ws);
  o.c.BDRenta.Execute("DELETE FROM [Rendimientos Trabajo] WHERE Codigo = ?", {codigo});
  o.c.BDGeneral.Execute("DELETE FROM Contribuyentes WHERE Codigo = ?", {codigo});
  o.c.BDGeneral.Execute("INSERT INTO Contribuyentes (Codigo, Nombre) VALUES (?, ?)", {codigo, QString::number(vuelta)});
  for (int j = 0; j < 3; ++j)
    o.c.BDRenta.Execute("INSERT INTO [Rendimientos Trabajo] (Codigo, Perceptor, Ingresos) VALUES (?, ?, ?)",
                        {codigo, QString("D-Declarante"), Currency(vuelta)});
  t.Confirmar();
}

// The round a taxpayer's records are at; -1 when they are not whole.
int Vuelta(Oficina& o, const QString& codigo) {
  jet::Recordset g = o.c.BDGeneral.OpenRecordset("SELECT Nombre FROM Contribuyentes WHERE Codigo = ?", jet::dbOpenSnapshot,
                                                 0, {codigo});
  if (g.RecordCount() != 1) return -1;
  const int vuelta = g.Field(0).Texto().toInt();
  jet::Recordset k = o.c.BDRenta.OpenRecordset("SELECT Ingresos FROM [Rendimientos Trabajo] WHERE Codigo = ?",
                                               jet::dbOpenSnapshot, 0, {codigo});
  if (k.RecordCount() != 3) return -1;
  for (; !k.Eof(); k.MoveNext())
    if (k.Field(0).AsCurrency() != Currency(vuelta)) return -1;
  return vuelta;
}

// The child: says it is ready, then works until it is killed.
TEST(ChoqueHijo, DISABLED_Trabajar) {
  const QString orden = qEnvironmentVariable(kHijo);
  const QString carpeta = orden.section(':', 1);
  ASSERT_FALSE(carpeta.isEmpty());
  Oficina o(carpeta);
  std::printf("listo\n");
  std::fflush(stdout);
  for (int vuelta = 1;; ++vuelta) {
    if (orden.startsWith("calculo")) {
      bool ok = false;
      CalcularRentas(o.c, Codigos().join('|'), ok, QStringLiteral("E"));
      ASSERT_TRUE(ok);
    } else {
      for (const QString& codigo : Codigos()) Registrar(o, codigo, vuelta);
    }
  }
}

class Choque : public ConCarpetas {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CopiarPlantillasOficina(QStringLiteral(VEX_BUILD_DIR "/2023/"), entorno.Raiz()));
    jet::Workspace ws;
    jet::Database temp = ws.CreateDatabase(entorno.Raiz() + "TEMP.MDB");
    ASSERT_TRUE(CrearResultados(temp));
    ASSERT_TRUE(CrearOtrosResultados(temp));
    jet::Database general = ws.OpenDatabase(entorno.Raiz() + "GEN23.MDB");
    jet::Database renta = ws.OpenDatabase(entorno.Raiz() + "KWO23.MDB");
    LlenarOficina(ws, general, renta, kContribuyentes);
  }

  // Starts the child on the task and kills it at a random moment of its work, up to hasta ms
  // after it is ready; then comprobar looks at what the files hold.
  void Matar(const char* tarea, int veces, int hasta, const std::function<void()>& comprobar) {
    const quint32 semilla = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(semilla));
    QRandomGenerator azar(semilla);
    for (int i = 0; i < veces; ++i) {
      QProcess hijo;
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert(kHijo, QString(tarea) + ":" + entorno.Raiz());
      hijo.setProcessEnvironment(env);
      hijo.setProcessChannelMode(QProcess::SeparateChannels);
      hijo.start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=ChoqueHijo.DISABLED_Trabajar", "--gtest_also_run_disabled_tests"});
      ASSERT_TRUE(hijo.waitForStarted());
      while (!hijo.readAllStandardOutput().contains("listo") && hijo.state() == QProcess::Running)
        hijo.waitForReadyRead(100);
      ASSERT_EQ(hijo.state(), QProcess::Running) << hijo.readAllStandardError().toStdString();
      QThread::msleep(azar.bounded(hasta));
      ::kill(pid_t(hijo.processId()), SIGKILL);
      hijo.waitForFinished();
      EXPECT_EQ(hijo.exitStatus(), QProcess::CrashExit) << "the child ended by itself";
      comprobar();
      for (const char* f : {"GEN23.MDB", "KWO23.MDB", "TEMP.MDB"}) EXPECT_EQ(IntegridadSqlite(entorno.Raiz() + f), "ok") << f;
    }
    // The killed children's main files went at the next opening; the last one's goes now.
    { Oficina o(entorno.Raiz()); }
    EXPECT_EQ(QDir(entorno.Raiz()).entryList({".vexjet-*"}, QDir::Files | QDir::Hidden), QStringList());
  }
};

TEST_F(Choque, AKilledCalculationRunLeavesEveryTaxpayersResultsWhole) {
  std::map<QString, QByteArray> antes;
  {
    Oficina o(entorno.Raiz());
    bool ok = false;
    CalcularRentas(o.c, Codigos().join('|'), ok, QStringLiteral("E"));
    ASSERT_TRUE(ok);
    for (const QString& codigo : Codigos()) antes[codigo] = Resultados(o.c.BDTemporal, codigo);
  }
  // The same data give the same results: old and new are alike, and whole means alike.
  Matar("calculo", 24, 1200, [&] {
    Oficina o(entorno.Raiz());
    int partidos = 0;
    for (const QString& codigo : Codigos())
      if (Resultados(o.c.BDTemporal, codigo) != antes[codigo]) ++partidos;
    EXPECT_EQ(partidos, 0) << "taxpayers half stored";
  });
}

TEST_F(Choque, KilledDeletionsAndSavesLeaveEveryTaxpayerWhole) {
  {
    Oficina o(entorno.Raiz());
    for (const QString& codigo : Codigos()) Registrar(o, codigo, 0);
  }
  int ultima = 0;
  Matar("registro", 20, 800, [&] {
    Oficina o(entorno.Raiz());
    int partidos = 0, maxima = 0;
    for (const QString& codigo : Codigos()) {
      const int v = Vuelta(o, codigo);
      if (v < 0) ++partidos;
      maxima = std::max(maxima, v);
    }
    EXPECT_EQ(partidos, 0) << "taxpayers half stored";
    ultima = std::max(ultima, maxima);
  });
  EXPECT_GT(ultima, 0) << "no child ever stored anything";
}

}  // namespace
}  // namespace vex::prueba
