// The re-check of presented returns of main-menu entry 26: the stored rows of the version
// snapshot against the rows a new calculation writes, the lines of the items that changed, and
// the report printed to PDF with the scratch table read while it was open.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>

#include "calc/core/resultados.h"
#include "platform/ui/mensajes.h"
#include "results/listado_revision.h"
#include "results/precalculo.h"
#include "tests/results/listados_base.h"

namespace vex::prueba {
namespace {

TEST(CasillasRevision, ThirtySevenItemsSomeWithASecondBox) {
  const auto& c = CasillasRevision();
  ASSERT_EQ(c.size(), 37u);
  const std::tuple<std::size_t, int, int, const char*> casos[] = {
      {0, 5, 0, "Rendimientos del trabajo"},
      {24, 69, 1183, "Deducción por inversión en vivienda habitual"},
      {26, 835, 78, "Donativos a entidades Ley 49/2002"},
      {36, 2056, 2057, "Deducción por familia numerosa"},
  };
  for (const auto& [i, casilla, suma, texto] : casos) {
    EXPECT_EQ(c[i].casilla, casilla);
    EXPECT_EQ(c[i].suma, suma);
    EXPECT_STREQ(c[i].descripcion, texto);
  }
  QSet<int> vistas;
  for (const CasillaRevision& r : c) {
    EXPECT_FALSE(vistas.contains(r.casilla)) << r.casilla;
    vistas.insert(r.casilla);
    EXPECT_LE(QString::fromUtf8(r.descripcion).size(), 50);
  }
}

class Revision : public BaseListados {
 protected:
  void SetUp() override {
    BaseListados::SetUp();
    // The new calculation of a code writes the rows the test gave for it.
    calculo.pantalla = [this](const QString& codigo) {
      recalculados << codigo;
      const bool ok = !fallan.contains(codigo);
      if (ok)
        for (const auto& [persona, cajas] : nuevas[codigo]) Resultado(codigo, persona, cajas);
      return ResultadoCalculo{.ok = ok};
    };
  }
  void Presentado(const QString& codigo, const QString& apellido1, const QString& nif,
                  const QString& estado = "2-Listada") {
    Contribuyente(codigo, apellido1, "LOPEZ", "JUAN", nif, 1, "Conjunta");
    BDGeneral.Execute("UPDATE Contribuyentes SET EstadoDeclaracionIRPF = ? WHERE Codigo = ?", {estado, codigo});
    RsContribuyentes.Requery();
  }
  // A row of the earlier version and the one the new calculation writes.
  void Filas(const QString& codigo, const QString& persona, const Cajas& antes, const Cajas& ahora) {
    Resultado(codigo, persona, antes, NombreResultadosVersion());
    nuevas[codigo].push_back({persona, ahora});
  }
  // Entry 26 started with "&Inicio"; the report printed.
  DocumentoPdf Revisar(const QStringList& mensajes = {}, bool informe = true) {
    DocumentoPdf d;
    Guion g;
    g.Formulario("RevisionRentas", [this](QDialog& v) {
      auto& r = static_cast<RevisionRentas&>(v);
      EXPECT_EQ(r.windowTitle(), "Comprobación de declaraciones de renta presentadas");
      r.CmOp_Click(1);
      mensaje = r.LbMsg()->text();
      EXPECT_EQ(r.LsRes()->count(), 0);
    });
    for (const QString& m : mensajes) g.Mensaje(m);
    if (informe) Imprimir(g, "revision.pdf", d);
    Modal<RevisionRentas>(calculo);
    EXPECT_FALSE(g.Pendiente());
    EXPECT_EQ(FilasResultadosDeclaraciones(), 0);
    return d;
  }

  std::map<QString, std::vector<std::pair<QString, Cajas>>> nuevas;
  QStringList recalculados;
  QString mensaje;
};

TEST_F(Revision, WithoutPresentedReturnsOnlyTheMessageIsShown) {
  Presentado("000010", "GARCIA", "11111111A", "1-Sin Listar");
  Filas("000010", "  ", {{199, 1}, {5, 100}}, {{199, 1}, {5, 200}});
  Presentado("000020", "ALONSO", "22222222B");  // presented, but nothing stored by the earlier version
  Revisar({"No existen ninguna declaración de renta con incidencias."}, false);
  EXPECT_TRUE(recalculados.isEmpty());
}

TEST_F(Revision, ReturnsThatCalculateAlikeGiveTheAllCorrectLineAndEachCodeIsCalculatedOnce) {
  Presentado("000010", "GARCIA", "11111111A");
  Familiar("000010", "Cónyuge", "33333333C", "SANZ", "VIDAL", "ROSA");
  const Cajas igual = {{199, 1}, {5, 1000}, {69, 50}, {1183, 20}};
  for (const char* p : {"  ", "A ", "B "}) Filas("000010", p, igual, igual);
  const DocumentoPdf d = Revisar();
  EXPECT_EQ(recalculados, QStringList({"000010"}));
  EXPECT_EQ(filas, QStringList({" |||Todas las declaraciones presentadas son correctas.||||||"}));
  EXPECT_EQ(mensaje, "Analizando código de renta : 000010");
  EXPECT_EQ(caption, "Revisión declaraciones");
  const QString t = d.Compacto();
  for (const char* s : {"Todas las declaraciones presentadas son correctas.", "Ejercicio 2022", "Código",
                        "Apellidos y Nombre", "Apartado de la declaración", "Nuevo importe", "Página 1 de 1",
                        "Asesores Prueba SL"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
}

TEST_F(Revision, EachChangedItemIsALineWithTheOldAndTheNewAmount) {
  Presentado("000010", "GARCIA", "11111111A");
  // The declarant: box 1183 up by 10.00 (its item adds box 69) and a second difference.
  Filas("000010", "A ", {{199, 1}, {69, 50}, {1183, 20}, {5, 1000}, {97, 7}},
        {{199, 1}, {69, 50}, {1183, 30}, {5, 1000}, {97, 8}});
  // The spouse without a "Cónyuge" member.
  Filas("000010", "B ", {{199, 2}, {12, 5}}, {{199, 2}, {12, 6}});
  // No return in the stored column, or none in the new one: nothing compared.
  Filas("000010", "H1", {{199, 0}, {5, 1}}, {{199, 1}, {5, 2}});
  Filas("000010", "H2", {{199, 1}, {5, 1}}, {{199, 0}, {5, 2}});
  // A person the new calculation no longer has.
  Resultado("000010", "  ", {{199, 1}, {5, 3}}, NombreResultadosVersion());
  const DocumentoPdf d = Revisar();
  EXPECT_EQ(filas, QStringList({
                       "000010|11111111A|GARCIA LOPEZ JUAN|Deducción por inversión en vivienda habitual|||||70|80",
                       "000010|||Pagos a cuenta|||||7|8",
                       "000010| | |Rendimientos capital mobiliario de Base General|||||5|6",
                   }))
      << filas.join('\n').toStdString();
  EXPECT_EQ(LineasCon(d.texto, {"000010"}),
            QStringList({"000010 GARCIA LOPEZ JUAN Deducción por inversión en vivienda habitual 70,00 80,00",
                         "000010 Pagos a cuenta 7,00 8,00", "000010 Rendimientos capital mobiliario de Base General 5,00 6,00"}))
      << d.texto.toStdString();
}

TEST_F(Revision, ACodeWhoseCalculationFailsIsNamedAndNotCompared) {
  Presentado("000010", "GARCIA", "11111111A");
  Filas("000010", "A ", {{199, 1}, {5, 1}}, {{199, 1}, {5, 1}});
  Presentado("000020", "ALONSO", "22222222B");
  Filas("000020", "  ", {{199, 1}, {5, 1}}, {{199, 1}, {5, 9}});
  Filas("000020", "A ", {{199, 1}, {5, 1}}, {{199, 1}, {5, 9}});
  // The rows the earlier run left: the failed run writes none.
  Resultado("000020", "A ", {{199, 1}, {5, 4}});
  fallan = {"000020"};
  Revisar();
  EXPECT_EQ(recalculados, QStringList({"000010", "000020"}));
  EXPECT_EQ(filas, QStringList({"000020|22222222B|ALONSO LOPEZ JUAN|No se ha podido recalcular la declaración.||||||"}));
}

TEST_F(Revision, LeavingTheWindowChecksNothing) {
  Presentado("000010", "GARCIA", "11111111A");
  Filas("000010", "A ", {{199, 1}, {5, 1}}, {{199, 1}, {5, 2}});
  for (int boton : {0, 2}) {
    RevisionRentas v(calculo);
    v.show();
    EXPECT_EQ(v.LbMsg()->text(),
              "Pulse INICIO para comprobar si existen declaraciones de renta ya presentadas cuyo cálculo se ha "
              "visto modificado por la presente versión.");
    v.CmOp_Click(boton);
    EXPECT_FALSE(v.isVisible());
    EXPECT_FALSE(v.CmOp(1)->isEnabled());
  }
  EXPECT_TRUE(recalculados.isEmpty());
}

}  // namespace
}  // namespace vex::prueba
