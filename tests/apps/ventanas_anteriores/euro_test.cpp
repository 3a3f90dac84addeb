#include "app/anteriores/sin_entrada/euro.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "app/anteriores/sin_entrada/error_datos_fiscales.h"
#include "app/anteriores/sin_entrada/prorrateo.h"
#include "calc/core/ley.h"
#include "tests/support/entorno.h"

#include <QCheckBox>
#include <QPushButton>

namespace vex {
namespace {

const Currency kCambio = LeyEdicionAnterior(2021).euro.pesetasPorEuro;

TEST(ConversionEuro, ElCambioEsElDeLaLeyEnCadaEdicionQueLoLleva) {
  EXPECT_EQ(kCambio, Currency::DesdeDiezmilesimas(1663860));
  for (int ejercicio : {2019, 2020, 2021, 2022}) EXPECT_EQ(LeyEdicionAnterior(ejercicio).euro.pesetasPorEuro, kCambio);
}

TEST(ConversionEuro, EnAmbosSentidosConSusRedondeos) {
  const struct {
    Currency euros;
    long long pesetas;
  } aPesetas[] = {{Currency(1), 166},    {Currency(2), 333},         {Currency::DesdeCentimos(1), 2},
                  {Currency::DesdeCentimos(50), 83}, {Currency(500), 83193}, {Currency(), 0},
                  {Currency::DesdeCentimos(-50), -83}};
  for (const auto& c : aPesetas)
    EXPECT_EQ(EurosAPesetas(c.euros, kCambio), Currency::DesdeUnidades(c.pesetas)) << c.euros.TextoC().toStdString();
  const struct {
    long long pesetas;
    long long centimos;
  } aEuros[] = {{1000, 601}, {166, 100}, {1, 1}, {0, 0}, {-1000, -601}, {83, 50}};
  for (const auto& c : aEuros)
    EXPECT_EQ(PesetasAEuros(Currency::DesdeUnidades(c.pesetas), kCambio), Currency::DesdeCentimos(c.centimos))
        << c.pesetas;
}

class VentanaEuro : public prueba::ConEntorno {
 protected:
  void SetUp() override {
    dialogo.show();
  }
  Euro dialogo{kCambio};
};

TEST_F(VentanaEuro, AlAbrirPesetasElegidaYCambioDeOpcion) {
  EXPECT_TRUE(dialogo.Op(0)->isChecked());
  EXPECT_TRUE(dialogo.Cmp(0)->isEnabled());
  EXPECT_FALSE(dialogo.Cmp(1)->isEnabled());
  EXPECT_EQ(dialogo.Cmp(0)->text(), QStringLiteral("0"));
  EXPECT_EQ(dialogo.Cmp(1)->text(), QStringLiteral("0,00"));
  dialogo.Cmp(0)->setText(QStringLiteral("1000"));
  dialogo.Op(1)->click();
  EXPECT_FALSE(dialogo.Cmp(0)->isEnabled());
  EXPECT_TRUE(dialogo.Cmp(1)->isEnabled());
  EXPECT_EQ(dialogo.Cmp(0)->text(), QStringLiteral("0"));
  EXPECT_EQ(dialogo.Cmp(1)->text(), QStringLiteral("0,00"));
}

TEST_F(VentanaEuro, ConvierteMientrasSeEscribe) {
  const struct {
    int opcion;
    const char* escrito;
    const char* convertido;
  } casos[] = {{0, "1000", "6,01"}, {0, "", "0,00"},     {0, "1000000", "6.010,12"},
               {1, "6,01", "1.000"}, {1, "0,50", "83"},  {1, "", "0"}, {1, "1.000,00", "166.386"}};
  for (const auto& c : casos) {
    dialogo.Op(c.opcion)->click();
    dialogo.Cmp(c.opcion)->setText(QString::fromUtf8(c.escrito));
    EXPECT_EQ(dialogo.Cmp(1 - c.opcion)->text(), QString::fromUtf8(c.convertido)) << c.escrito;
  }
}

TEST_F(VentanaEuro, LasTeclasSeFiltranPorCampo) {
  dialogo.Op(0)->click();
  dialogo.Cmp(0)->clear();
  QTest::keyClicks(dialogo.Cmp(0), QStringLiteral("12a,5"));
  EXPECT_EQ(dialogo.Cmp(0)->text(), QStringLiteral("125"));
  EXPECT_EQ(dialogo.Cmp(1)->text(), QStringLiteral("0,75"));
}

TEST_F(VentanaEuro, EtiquetasDeBilletesYMonedas) {
  EXPECT_EQ(dialogo.findChild<QLabel*>(QStringLiteral("LbEuro_0"))->text(), QStringLiteral("500 € = 83.193 pta"));
  EXPECT_EQ(dialogo.findChild<QLabel*>(QStringLiteral("LbEuro_8"))->text(), QStringLiteral("1 € = 166 pta"));
  EXPECT_EQ(dialogo.findChild<QLabel*>(QStringLiteral("LbCentimo_5"))->text(), QStringLiteral("1 = 2 pta"));
  EXPECT_TRUE(dialogo.findChild<QLabel*>(QStringLiteral("LbNota"))->text().endsWith(u"1 euro = 166,386 ptas."));
}

TEST(Disconformidad, CargaRellenandoADieciochoYGuardaCadenaEIndicador) {
  prueba::Entorno entorno;
  const struct {
    const char* guardada;
    int tocar;  // a box to click, -1 none
    const char* cadena;
    const char* indicador;
  } casos[] = {
      {"", -1, "000000000000000000", "No"},
      {"", 13, "000000000000010000", "Sí"},
      {"1", -1, "100000000000000000", "Sí"},
      {"1x1", 0, "001000000000000000", "Sí"},
      {"0000000000000000012222", -1, "000000000000000001", "Sí"},
      {"2", -1, "200000000000000000", "No"},
  };
  for (const auto& c : casos) {
    ErrorDatosFiscales d(QStringLiteral("D"), QString::fromUtf8(c.guardada));
    d.show();
    if (c.tocar >= 0) d.ChDF(c.tocar)->click();
    d.CmOp(0)->click();
    EXPECT_EQ(d.Cadena(), QString::fromUtf8(c.cadena)) << c.guardada;
    EXPECT_EQ(d.Indicador(), QString::fromUtf8(c.indicador)) << c.guardada;
    EXPECT_EQ(d.result(), QDialog::Accepted);
  }
}

TEST(Disconformidad, SinTagOCanceladaNoDevuelveNada) {
  prueba::Entorno entorno;
  ErrorDatosFiscales sinTag(QString(), QStringLiteral("1"));
  sinTag.show();
  EXPECT_FALSE(sinTag.ChDF(0)->isChecked());
  sinTag.CmOp(0)->click();
  EXPECT_TRUE(sinTag.Cadena().isEmpty());
  ErrorDatosFiscales cancelada(QStringLiteral("C"), QStringLiteral("1"));
  cancelada.show();
  EXPECT_TRUE(cancelada.ChDF(0)->isChecked());
  cancelada.CmOp(1)->click();
  EXPECT_EQ(cancelada.result(), QDialog::Rejected);
  EXPECT_TRUE(cancelada.Cadena().isEmpty());
}

TEST(ProrrateoDias, PorDiasDelEjercicioEImputacion) {
  const Ley& ley = LeyEdicionAnterior(2020);
  const struct {
    int ejercicio;
    const char *modo, *fecha;
    long long p, q, r, s;            // cents, in
    long long pF, qF, rF, sF, res;   // cents, out
  } casos[] = {
      {2020, "*", "01/07/2020", 0, 10000, 15000, 3000, 15000, 10000, 15000, 4500, 210},
      {2020, "", "", 0, 20000, 10000, 0, 20000, 20000, 10000, 0, 200},
      {2020, "", "", 0, 0, 10000, 0, 10000, 0, 10000, 0, 200},
      // 1 January to 1 July 2020: 183 of 366 days, factor 0.50.
      {2020, "F", "01/07/2020", 10000, 10000, 10000, 0, 5000, 5000, 5000, 0, 100},
      // 2 July to 31 December 2019: 183 of 365 days, factor 0.50.
      {2019, "I", "02/07/2019", 10000, 10000, 10000, 0, 5000, 5000, 5000, 0, 100},
      // A date of another year prorates nothing.
      {2020, "F", "01/07/2019", 10000, 10000, 10000, 0, 10000, 10000, 10000, 0, 200},
      // S above R: never negative.
      {2020, "*", "", 100, 100, 100, 500, 100, 100, 100, 500, 0},
  };
  for (const auto& c : casos) {
    Currency p = Currency::DesdeCentimos(c.p), q = Currency::DesdeCentimos(c.q), r = Currency::DesdeCentimos(c.r),
             s = Currency::DesdeCentimos(c.s);
    const Currency res = ProrratearDias(ley, c.ejercicio, QString::fromUtf8(c.modo), QString::fromUtf8(c.fecha), p, q, r, s);
    EXPECT_EQ(res, Currency::DesdeCentimos(c.res)) << c.modo << c.fecha;
    EXPECT_EQ(p, Currency::DesdeCentimos(c.pF)) << c.modo << c.fecha;
    EXPECT_EQ(q, Currency::DesdeCentimos(c.qF)) << c.modo << c.fecha;
    EXPECT_EQ(r, Currency::DesdeCentimos(c.rF)) << c.modo << c.fecha;
    EXPECT_EQ(s, Currency::DesdeCentimos(c.sF)) << c.modo << c.fecha;
  }
}

}  // namespace
}  // namespace vex
