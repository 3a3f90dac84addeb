// A run reads its taxpayers' input tables for groups of them at once; the results must be those
// of each taxpayer calculated alone, whether the run takes the whole list or a caller calculates
// the list's codes one by one with its reading.
#include <gtest/gtest.h>

#include <map>

#include "calc/calculo_completo.h"
#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/rentas.h"
#include "calc/core/resultados.h"
#include "calc/core/tablas.h"
#include "platform/jet/dao.h"
#include "tests/support/nucleo/carpetas.h"
#include "tests/support/oficina_generada.h"

namespace vex::prueba {
namespace {

// More than two short groups and not a whole number of them.
constexpr int kContribuyentesLeidos = 2 * LecturaEnGrupos::kCodigosPorGrupoCorto + 5;

class LecturaEnGruposOficina : public ConCarpetas {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CopiarPlantillasOficina(QStringLiteral(VEX_BUILD_DIR "/2023/"), entorno.Raiz()));
    c.BDGeneral = ws.OpenDatabase(entorno.Raiz() + "GEN23.MDB");
    c.BDRenta = ws.OpenDatabase(entorno.Raiz() + "KWO23.MDB");
    c.BDLegal = ws.OpenDatabase(entorno.Raiz() + "LEGAL23.MDB", false, true);
    c.BDTemporal = ws.CreateDatabase(entorno.Raiz() + "TEMP.MDB");
    ASSERT_TRUE(CrearResultados(c.BDTemporal));
    ASSERT_TRUE(CrearOtrosResultados(c.BDTemporal));
    InstalarCalculo(c.pasos);
    codigos = LlenarOficina(ws, c.BDGeneral, c.BDRenta, kContribuyentesLeidos).split(u'|');
  }

  // Every code's stored rows but their counters, after the calculation given.
  std::map<QString, QByteArray> Calcular(const std::function<void()>& calcular) {
    c.BDTemporal.Execute("DELETE FROM Resultados");
    c.BDTemporal.Execute("DELETE FROM OtrosResultados");
    calcular();
    std::map<QString, QByteArray> r;
    for (const QString& codigo : codigos) {
      for (const char* sql : {"SELECT * FROM Resultados WHERE ClaveRenta = ? ORDER BY Persona",
                              "SELECT * FROM OtrosResultados WHERE ClaveRenta = ? ORDER BY Persona, Campo1, Campo2"}) {
        jet::Recordset rs = c.BDTemporal.OpenRecordset(QString::fromLatin1(sql), jet::dbOpenSnapshot, 0, {codigo});
        for (; !rs.Eof(); rs.MoveNext()) {
          for (int i = 0; i < rs.Fields().Count(); ++i)
            if (rs.Fields()[i].Name() != QLatin1String("Contador")) r[codigo] += rs.Field(i).Texto().toUtf8() + '\x1f';
          r[codigo] += '\x1e';
        }
        r[codigo] += '|';
      }
    }
    return r;
  }
  void Uno(const QString& codigo) {
    bool ok = false;
    CalcularRentas(c, codigo, ok, QStringLiteral("E"));
    ASSERT_TRUE(ok) << codigo.toStdString();
  }

  jet::Workspace ws;
  EstadoCalculo e;
  Calculo c{e};
  QStringList codigos;
};

TEST_F(LecturaEnGruposOficina, ResultsAreEachTaxpayersAlone) {
  const auto solos = Calcular([&] {
    for (const QString& codigo : codigos) Uno(codigo);
  });
  ASSERT_EQ(int(solos.size()), kContribuyentesLeidos);
  for (const auto& [codigo, filas] : solos) ASSERT_FALSE(filas.isEmpty()) << codigo.toStdString();
  const auto todos = Calcular([&] {
    bool ok = false;
    CalcularRentas(c, codigos.join(u'|'), ok, QStringLiteral("E"));
    ASSERT_TRUE(ok);
  });
  EXPECT_EQ(todos, solos);
  // A list's codes one by one, out of their order too, each with the next ones' rows.
  // The run tables stay open between the list's codes, and are closed when the list ends.
  const auto abiertas = [this] {
    return c.RsMiembrosUF.IsOpen() && c.RsResultados.IsOpen() && c.RsOtrosResultados.IsOpen() &&
           c.RsLegalRenta.IsOpen();
  };
  const auto lista = Calcular([&] {
    const LecturaDeLaLista lectura(codigos);
    for (const QString& codigo : codigos) {
      Uno(codigo);
      EXPECT_TRUE(abiertas()) << codigo.toStdString();
    }
    Uno(codigos[3]);
    Uno(codigos[kContribuyentesLeidos - 1]);
  });
  EXPECT_FALSE(c.RsResultados.IsOpen() || c.RsOtrosResultados.IsOpen() || c.RsMiembrosUF.IsOpen() ||
               c.RsLegalRenta.IsOpen());
  EXPECT_EQ(lista, solos);
  // A list whose tables another calculation closed (as one that fails does) opens them again.
  const auto cerradas = Calcular([&] {
    const LecturaDeLaLista lectura(codigos);
    for (const QString& codigo : codigos) {
      Uno(codigo);
      if (codigo == codigos[2]) AbrirCerrarTablas(c, QStringLiteral("Cerrar"));
    }
  });
  EXPECT_EQ(cerradas, solos);
  EXPECT_FALSE(c.RsResultados.IsOpen());
}

}  // namespace
}  // namespace vex::prueba
