// Crash consistency of the declaration files: a child process (this test program, run again on
// one disabled test) writes the model-100 files of a small office over and over, every job's
// income changed between runs and each file in slow pieces, while this one kills it with
// SIGKILL at random moments. After every kill each file is the whole file of one figure or of
// the other, never a mix nor cut short, and what a killed writer left beside the files goes
// with the next run. Beside it, the writer's own failures: a full disk or a file another
// program holds leaves the old file whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <map>
#include <unistd.h>

#include "calc/calculo_completo.h"
#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/rentas.h"
#include "calc/core/resultados.h"
#include "declfiles/codigos100.h"
#include "declfiles/generacion.h"
#include "declfiles/modelo100.h"
#include "platform/base/bloqueo.h"
#include "platform/base/informe_errores.h"
#include "platform/jet/dao.h"
#include "shell/globales.h"
#include "tests/declfiles/modelo100_prueba.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"
#include "tests/support/oficina_generada.h"
#include "tests/support/retenido.h"

namespace vex::prueba {
namespace {

constexpr char kHijo[] = "VEX_CHOQUE_DECLARACIONES";  // the parent's root folder
constexpr int kContribuyentes = 8;

// The office of the parent's folders, its calculation and the model-100 writer, as the print
// dialog runs them: each code calculated again just before its file.
struct Oficina {
  explicit Oficina(const QString& raiz) : datos(raiz + "programa/Datos/"), declaraciones(datos + "Declaraciones/") {
    RutaAplicacion = raiz + "programa/";
    c.BDGeneral = ws.OpenDatabase(datos + "GEN23.MDB");
    c.BDRenta = ws.OpenDatabase(datos + "KWO23.MDB");
    c.BDLegal = ws.OpenDatabase(datos + "LEGAL23.MDB", false, true);
    c.BDTemporal = ws.OpenDatabase(raiz + "TEMP.MDB");
    InstalarCalculo(c.pasos);
    InstalarModelo100(s);
    s.Recalcular = [this](const QString& codigo) {
      bool ok = true;
      CalcularRentas(c, codigo, ok, QString());
      return ok;
    };
  }

  static QString Codigos() {
    QStringList r;
    for (int i = 1; i <= kContribuyentes; ++i) r << QStringLiteral("%1").arg(i, 6, 10, QChar('0'));
    return r.join('|');
  }

  // The other figures: every job earns 1,000 euros more, or less again; the round's number goes
  // with them in the same transaction. The figures now in force, 0 or 1.
  int Cambiar() {
    jet::Transaccion t(ws);
    jet::Recordset rs = c.BDRenta.OpenRecordset("SELECT Numero FROM Vuelta", jet::dbOpenSnapshot);
    const int figura = int(rs.Field(0).AsLong() + 1) % 2;
    c.BDRenta.Execute("UPDATE [Rendimientos Trabajo] SET Ingresos = Ingresos + ?", {Currency(figura == 1 ? 1000 : -1000)});
    c.BDRenta.Execute("UPDATE Vuelta SET Numero = Numero + 1");
    t.Confirmar();
    return figura;
  }

  ResultadoGeneracion Generar() { return GenerarFicherosDeclaraciones(c, s, Codigos(), 1, 2, declaraciones, "15/06/2023"); }

  // The files of the declarations folder, by name.
  std::map<QString, QByteArray> Ficheros() const {
    std::map<QString, QByteArray> r;
    for (const QString& f : QDir(declaraciones).entryList({"*.xml"}, QDir::Files)) r[f] = Entorno::Leer(declaraciones + f);
    return r;
  }
  // What writers left beside the files.
  QStringList Sobrantes() const {
    QStringList r = QDir(declaraciones).entryList(QDir::Files | QDir::Hidden | QDir::System);
    r.removeIf([](const QString& f) { return f.endsWith(".xml") && !f.startsWith('.'); });
    return r;
  }

  QString datos, declaraciones;
  jet::Workspace ws;
  EstadoCalculo e;
  Calculo c{e};
  ServiciosGeneracion s;
};

// Writes in slow pieces, so that many kills land inside a file's writing.
qint64 EscrituraLenta(int fd, const char* datos, qint64 n) {
  ::usleep(500);
  return ::write(fd, datos, size_t(std::min<qint64>(n, 2048)));
}

// The child: says it is ready, then changes the figures and writes the files, saying "hecha"
// after every run that went as it should, until it is killed.
TEST(ChoqueDeclaracionesHijo, DISABLED_Escribir) {
  const QString raiz = qEnvironmentVariable(kHijo);
  ASSERT_FALSE(raiz.isEmpty());
  Oficina o(raiz);
  EscrituraPrueba = EscrituraLenta;
  std::printf("listo\n");
  std::fflush(stdout);
  for (;;) {
    o.Cambiar();
    Guion guion;
    const ResultadoGeneracion r = o.Generar();
    std::printf(!r.fallidos.isEmpty() || ::testing::Test::HasFailure() ? "fallo\n" : "hecha\n");
    std::fflush(stdout);
  }
}

int Modo(const QString& ruta) {
  struct stat st;
  return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

class ChoqueDeclaraciones : public ConEntorno {
 protected:
  void TearDown() override { EscrituraPrueba = nullptr; }
  void SetUp() override {
    raiz = entorno.Raiz();
    QDir().mkpath(entorno.Datos() + "Declaraciones");
    for (const char* f : {"100_Mat", "Renta23.XML"})
      ASSERT_TRUE(QFile::copy(QStringLiteral(VEX_CARPETA_EDICION) + f, entorno.Edicion() + f)) << f;
    ASSERT_TRUE(CopiarPlantillasOficina(QStringLiteral(VEX_CARPETA_EDICION), entorno.Datos()));
    {
      jet::Workspace ws;
      jet::Database temp = ws.CreateDatabase(raiz + "TEMP.MDB");
      ASSERT_TRUE(CrearResultados(temp));
      ASSERT_TRUE(CrearOtrosResultados(temp));
      jet::Database general = ws.OpenDatabase(entorno.Datos() + "GEN23.MDB");
      jet::Database renta = ws.OpenDatabase(entorno.Datos() + "KWO23.MDB");
      LlenarOficina(ws, general, renta, kContribuyentes);
      // A file each: the file is named after the taxpayer's NIF.
      for (int i = 1; i <= kContribuyentes; ++i) {
        const int dni = 10000000 + i;
        general.Execute("UPDATE Contribuyentes SET NIF = ? WHERE Codigo = ?",
                        {QString::number(dni) + QChar("TRWAGMYFPDXBNJZSQVHLCKE"[dni % 23]),
                         QStringLiteral("%1").arg(i, 6, 10, QChar('0'))});
      }
      // The church assignment the file compares, as the data entry leaves it.
      general.Execute("UPDATE Contribuyentes SET Iglesia = 'Sí'");
      renta.Execute("CREATE TABLE Vuelta (Numero LONG)");
      renta.Execute("INSERT INTO Vuelta VALUES (0)");
    }
    // The files of either figure, and the time a child's run takes.
    Oficina o(raiz);
    Guion guion;
    EscrituraPrueba = EscrituraLenta;
    QElapsedTimer reloj;
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
      const int figura = o.Cambiar();
      reloj.start();
      const ResultadoGeneracion r = o.Generar();
      ms = std::max<qint64>(ms, reloj.elapsed());
      ASSERT_TRUE(r.fallidos.isEmpty()) << r.fallidos.join(' ').toStdString();
      ASSERT_EQ(int(r.ficheros.size()), kContribuyentes);
      if (vuelta < 2) esperados[figura] = o.Ficheros();
      else ASSERT_EQ(o.Ficheros(), esperados[figura]) << "the same figures wrote other files";
    }
    EscrituraPrueba = nullptr;
    ASSERT_EQ(esperados[0].size(), std::size_t(kContribuyentes));
    for (const auto& [f, texto] : esperados[0]) {
      ASSERT_TRUE(esperados[1].count(f)) << f.toStdString();
      ASSERT_NE(texto, esperados[1][f]) << "the figures do not show in " << f.toStdString();
      ASSERT_TRUE(texto.endsWith("</Declaracion>\r\n"));
    }
  }

  // Which figure's file each declaration file is: 0 or 1, -1 for neither (a mix, a file cut
  // short or missing).
  std::map<QString, int> Figuras(const Oficina& o) {
    std::map<QString, int> r;
    const auto hay = o.Ficheros();
    for (const auto& [f, texto] : esperados[0]) {
      const auto i = hay.find(f);
      r[f] = i == hay.end() ? -1 : i->second == texto ? 0 : i->second == esperados[1][f] ? 1 : -1;
    }
    return r;
  }

  QString raiz;
  std::map<int, std::map<QString, QByteArray>> esperados;
  qint64 ms = 0;
};

TEST_F(ChoqueDeclaraciones, AKilledRunLeavesEveryFileWholeOfOneFigureOrTheOther) {
  const quint32 semilla = QRandomGenerator::global()->generate();
  SCOPED_TRACE("seed " + std::to_string(semilla));
  QRandomGenerator azar(semilla);
  // Killed anywhere in the child's first runs.
  const int hasta = int(std::max<qint64>(100, ms * 3));
  Oficina o(raiz);
  std::map<QString, int> antes = Figuras(o);
  int hechas = 0, cambiados = 0, escribiendo = 0;
  qsizetype previos = 0;
  for (int i = 0; i < 24; ++i) {
    SCOPED_TRACE("kill " + std::to_string(i));
    QProcess hijo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kHijo, raiz);
    hijo.setProcessEnvironment(env);
    hijo.setProcessChannelMode(QProcess::SeparateChannels);
    hijo.start(QCoreApplication::applicationFilePath(),
               {"--gtest_filter=ChoqueDeclaracionesHijo.DISABLED_Escribir", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(hijo.waitForStarted());
    QByteArray salida;
    while (!salida.contains("listo") && hijo.state() == QProcess::Running) {
      hijo.waitForReadyRead(100);
      salida += hijo.readAllStandardOutput();
    }
    ASSERT_EQ(hijo.state(), QProcess::Running) << hijo.readAllStandardError().toStdString();
    QThread::msleep(azar.bounded(hasta));
    ::kill(pid_t(hijo.processId()), SIGKILL);
    hijo.waitForFinished();
    EXPECT_EQ(hijo.exitStatus(), QProcess::CrashExit) << "the child ended by itself";
    salida += hijo.readAllStandardOutput();
    EXPECT_FALSE(salida.contains("fallo")) << salida.toStdString();
    hechas += int(salida.count("hecha"));

    const std::map<QString, int> ahora = Figuras(o);
    for (const auto& [f, figura] : ahora) {
      EXPECT_NE(figura, -1) << f.toStdString() << " is neither the old file nor the new one";
      if (figura != antes[f]) ++cambiados;
    }
    antes = ahora;
    // A kill leaves at most one more: the file the child was writing. What an earlier child
    // left goes when its file is written again, which a child killed early may not reach.
    const QStringList sobrantes = o.Sobrantes();
    EXPECT_LE(sobrantes.size(), previos + 1) << sobrantes.join(' ').toStdString();
    escribiendo += int(std::max<qsizetype>(0, sobrantes.size() - previos));
    previos = sobrantes.size();
  }
  EXPECT_GT(cambiados, 0) << "no child ever replaced a file";
  // The next run clears what the last child left, and every file is its owner's only.
  Guion guion;
  EXPECT_TRUE(o.Generar().fallidos.isEmpty());
  EXPECT_EQ(o.Sobrantes(), QStringList());
  for (const auto& [f, figura] : Figuras(o)) {
    EXPECT_NE(figura, -1) << f.toStdString();
    EXPECT_EQ(Modo(o.declaraciones + f), 0600) << f.toStdString();
  }
  EXPECT_GT(hechas, 0) << "no child ever finished a run";
  RecordProperty("ficheros_reemplazados", cambiados);
  RecordProperty("muertes_escribiendo", escribiendo);
}

// The model-100 writer over a file already there, whose new contents cannot be written.
class FicheroNoEscrito : public BaseModelo100 {
 protected:
  FicheroNoEscrito() { codigos100 = {}; }
  void TearDown() override { EscrituraPrueba = nullptr; }

  // A report that records the numbers and gives up.
  struct Informe : InformeErrores {
    std::vector<int> numeros;
    int Tratar(const QString&, const QString&, const Error& e, const std::optional<QString>&) override {
      numeros.push_back(e.numero());
      return te::Otro;
    }
  };
};

TEST_F(FicheroNoEscrito, AFullDiskOrAFileHeldElsewhereLeavesTheOldFileWhole) {
  Contribuyente("C1", "N12345678", "12");
  FilaColumnas("C1", "A ", {{"Cantidad", {{199, 2}, {135, 1}}}});
  const QString ruta = carpeta + "N123456780.xml";
  const QByteArray anterior = "<Declaracion>la de ayer</Declaracion>\r\n";
  struct Caso {
    const char* que;
    int numero;
  };
  for (const Caso& caso : {Caso{"a full disk", err::DiscoLleno}, Caso{"a file held elsewhere", err::PermisoDenegado}}) {
    SCOPED_TRACE(caso.que);
    Entorno::Escribir(ruta, anterior);
    std::optional<FicheroRetenido> otro;
    if (caso.numero == err::DiscoLleno) {
      // The disk fills once part of the file has gone out.
      EscrituraPrueba = [](int fd, const char* datos, qint64 n) -> qint64 {
        if (n > 16) return ::write(fd, datos, 16);
        errno = ENOSPC;
        return -1;
      };
    } else {
      otro.emplace(ruta);
    }
    Informe informe;
    {
      InformeEnCurso en(&informe);
      EXPECT_FALSE(Escribir100("C1", "A "));
    }
    EscrituraPrueba = nullptr;
    otro.reset();
    EXPECT_EQ(informe.numeros, std::vector<int>{caso.numero});
    EXPECT_EQ(Entorno::Leer(ruta), anterior);
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files | QDir::Hidden), QStringList{"N123456780.xml"});
  }
  // Written once the disk has room and the file is free.
  ASSERT_TRUE(Escribir100("C1", "A "));
  EXPECT_TRUE(Fichero("N123456780").endsWith("</Declaracion>\r\n"));
  EXPECT_EQ(Modo(ruta), 0600);
}

}  // namespace
}  // namespace vex::prueba
