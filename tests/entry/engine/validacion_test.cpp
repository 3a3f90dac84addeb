/*
 * Drives record validation over a small window of ten text fields and checks the message box,
 * colours and focus that follow a failed rule. RegValidar runs the rules in list order against a
 * Validacion, which gathers their findings for a single box. Later tests call the Validacion
 * checks directly, where true means the field failed. A box is scripted in the prueba::Guion
 * before the call that shows it.
 */
#include "entry/engine/validacion.h"

#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include "editions/edicion.h"
#include "entry/engine/campos.h"
#include "entry/engine/listas.h"
#include "platform/ui/controles.h"
#include "shell/colores.h"
#include "shell/globales.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

// A small rule list of the kind the forms carry: two required fields, a date, and a rule that
// ends the list.
QList<ReglaValidacion> ReglasDePrueba() {
  return {
      [](Validacion& v) {
        if (v.Vacio(1)) v.Fallo(1, "Se ha de informar el primer apellido.");
      },
      [](Validacion& v) {
        if (v.Vacio(3)) v.Fallo(3, "Se ha de informar el nombre.");
      },
      [](Validacion& v) { v.ComprobarFecha(5, false); },
      [](Validacion& v) {
        if (v.Recortado(6) == "FIN") {
          v.Fallo(6, -1, "Fin de la lista.");
          v.Terminar();
        }
      },
      [](Validacion& v) {
        // The limit itself passes: 12 is accepted and 13 is reported.
        if (v.Importe(7) > Currency(12)) v.Fallo(7, "El nùmero de meses no puede ser mayor de 12.");
      },
  };
}

// Builds a fresh window for each test, with the same number in a field's widget name and its
// column name. The window's name is a parameter because RegValidar colours failed fields on Prueba
// but not on EntradaDatos.
class Validar : public prueba::ConEntorno {
 protected:
  explicit Validar(const char* nombre = "Prueba") {
    w.setObjectName(nombre);
    for (int i = 0; i < 10; ++i) {
      auto* e = new QLineEdit(&w);
      e->setObjectName(QStringLiteral("Cmp_%1").arg(i));
      DefinirCampo(w, i, i, QStringLiteral("Col%1").arg(i), i == 5 ? "F10  " : "A20  ", "@");
    }
    // Fields 1 and 3 are the required ones. Filling them makes the starting record valid, so a
    // test spoils just what it wants reported.
    Cmp(w, 1)->setText("García");
    Cmp(w, 3)->setText("Ana");
    w.show();
  }
  QLineEdit& C(int i) { return *Cmp(w, i); }
  // The rules run over the window.
  bool Validado(int modo) { return RegValidar(w, modo, ReglasDePrueba()); }
  QWidget w;
  prueba::Guion guion;
};

TEST_F(Validar, PassingRecordAndFormsWithoutRules) {
  EXPECT_TRUE(Validado(0));
  QWidget otro;
  otro.setObjectName("BrwMnt");
  EXPECT_TRUE(RegValidar(otro, 0));
  EXPECT_TRUE(guion.Vistas().empty());
}

// Four rules fail and share one box, in list order: fields 1, 3, 5 and 7. Two spaces count as
// empty, February has no 31st, and 13 is over 12.
TEST_F(Validar, OneBoxWithEveryFindingInRuleOrder) {
  C(0).setFocus();
  C(3).clear();
  C(1).setText("  ");
  C(5).setText("31-02-2022");
  C(7).setText("13");
  guion.Mensaje(
      "Verificar los siguientes datos:\n\n"
      "=> Se ha de informar el primer apellido.\n"
      "=> Se ha de informar el nombre.\n"
      "=> El campo 'Col5' es una fecha incorrecta.\n"
      "=> El nùmero de meses no puede ser mayor de 12.\n");
  EXPECT_FALSE(Validado(0));
  EXPECT_EQ(guion.Vistas().at(0).titulo, "Validaciones");
  EXPECT_EQ(guion.Vistas().at(0).estilo, mb::OK | mb::Informacion);
  EXPECT_EQ(w.focusWidget(), &C(1));
  for (int i : {1, 3, 5, 7}) EXPECT_EQ(ColorFondoDe(C(i)), ColorTema2) << i;
  for (int i : {0, 2, 4, 6}) EXPECT_EQ(ColorFondoDe(C(i)), ColorTema5) << i;
  EXPECT_EQ(C(5).text(), "31-02-2022");  // tested without write-back
}

// Field 1 fails first but is disabled, so it cannot take the focus. The focus then stays on field
// 0 instead of going on to field 3, which also failed.
TEST_F(Validar, DisabledFirstFieldKeepsTheFocusWhereItWas) {
  C(0).setFocus();
  C(1).clear();
  C(1).setEnabled(false);
  C(3).clear();
  guion.MensajeQueContiene("=> Se ha de informar el nombre.");
  EXPECT_FALSE(Validado(0));
  EXPECT_EQ(w.focusWidget(), &C(0));
}

TEST_F(Validar, ARuleMayEndTheList) {
  C(6).setText("FIN");
  // 20 would break the limit of 12, so its absence from the exact message proves that the rule
  // after Terminar did not run.
  C(7).setText("20");
  guion.Mensaje("Verificar los siguientes datos:\n\n=> Fin de la lista.\n");
  EXPECT_FALSE(Validado(1));
  EXPECT_EQ(ColorFondoDe(C(6)), ColorTema5);  // that rule colours none
  EXPECT_EQ(ColorFondoDe(C(7)), ColorTema5);
}

class ValidarRegistro : public Validar {
 protected:
  ValidarRegistro() : Validar("EntradaDatos") {}
};

TEST_F(ValidarRegistro, NoColoursOnTheRegisterForm) {
  C(3).clear();
  guion.MensajeQueContiene("el nombre");
  EXPECT_FALSE(Validado(0));
  EXPECT_EQ(ColorFondoDe(C(3)), ColorTema5);
  EXPECT_EQ(w.focusWidget(), &C(3));
}

TEST_F(Validar, CommonChecks) {
  Validacion v(w, 0);
  const auto hallazgos = [&] { return v.Mensaje().count("=> "); };
  C(9).setText(" 01-05-2022 ");
  EXPECT_FALSE(v.ComprobarFecha(9));
  EXPECT_EQ(C(9).text(), "01-05-2022");
  C(9).setText("29-02-2023");
  EXPECT_TRUE(v.ComprobarFecha(9));
  C(2).setText("100");
  EXPECT_FALSE(v.TopePorcentaje(2));
  C(2).setText("100,01");
  EXPECT_TRUE(v.TopePorcentaje(2));
  // The optional second argument lowers the cap: 9999 cents is 99,99, which 99,995 exceeds
  // although it is below 100.
  C(2).setText("99,995");
  EXPECT_TRUE(v.TopePorcentaje(2, Currency::DesdeCentimos(9999)));
  C(2).setText("10");
  EXPECT_FALSE(v.TopeCoeficiente(2));
  EXPECT_TRUE(v.TopeIndice(2));
  C(2).setText("1.000,5");
  EXPECT_TRUE(v.TopeCoeficiente(2));
  C(4).setText(" 30-06 ");
  EXPECT_FALSE(v.ComprobarPeriodoImpositivo(4));
  EXPECT_EQ(C(4).text(), "30-06");
  C(4).setText("31-06");
  EXPECT_TRUE(v.ComprobarPeriodoImpositivo(4));
  C(8).setText(" num ");
  // The flag makes the field required: an empty one passes with false and fails with true.
  EXPECT_FALSE(v.ComprobarTipoNumeracion(8, true));
  EXPECT_EQ(C(8).text(), "NUM");
  C(8).clear();
  EXPECT_FALSE(v.ComprobarTipoNumeracion(8, false));
  EXPECT_TRUE(v.ComprobarTipoNumeracion(8, true));
  // Seven checks above returned true: one for field 9, four for field 2 and one each for fields 4
  // and 8. PrimerFallo gives the first one recorded, field 9, not the lowest number.
  EXPECT_EQ(hallazgos(), 7);
  EXPECT_EQ(v.PrimerFallo(), 9);
  EXPECT_EQ(v.Mensaje().section('\n', 1, 1), "=> " + MsgRango99_99("Col2"));
  EXPECT_EQ(v.Mensaje().section('\n', 4, 4), "=> " + MsgRango9_99("Col2"));
  EXPECT_EQ(v.Mensaje().section('\n', 3, 3), "=> " + MsgRango0_999("Col2"));
  EXPECT_TRUE(guion.Vistas().empty());
}

TEST_F(Validar, StreetTypesFromTheEditionsTable) {
  RutaAplicacion = entorno.Programa();
  Validacion v(w, 0);
  C(6).setText("calle");
  EXPECT_FALSE(v.ComprobarTipoVia(6)) << "without the table every type passes";
  EXPECT_EQ(C(6).text(), "CALLE");
  // The table appears after a check has already run without it, so its absence must not be
  // remembered. CALLE then matches inside Calleja, whatever the case used in the table.
  prueba::Entorno::Escribir(RutaAplicacion + EdicionActual().Campana() + "/TIPOVIA.TAB", "Avenida\r\nCalleja\r\n");
  EXPECT_FALSE(v.ComprobarTipoVia(6)) << "found inside a longer word";
  C(6).setText("PZA");
  EXPECT_TRUE(v.ComprobarTipoVia(6));
  EXPECT_EQ(v.Mensaje(), "=> El tipo de vía es incorrecto.\n");
  EXPECT_TRUE(ExisteTipoVia("AVENIDA"));
  EXPECT_FALSE(ExisteTipoVia("avenida")) << "callers pass the code upper-cased";
}

TEST_F(Validar, BankAccountAndNifTidies) {
  Validacion v(w, 0);
  C(0).setText("2100");
  C(1).setText("0418");
  C(2).clear();
  C(3).setText("0200051332");
  // The weighted sums for this account are 95 and 105, which leave 7 and 6 modulo 11, so the check
  // digits are 11-7=4 and 11-6=5. Empty check digits are filled in without asking.
  v.OrdenarCuentaBancaria(0, 1, 2, 3, 4);
  EXPECT_EQ(C(2).text(), "45");
  EXPECT_EQ(C(4).text(), "ES91");
  C(8).setText(" 12345678 ");
  // 12345678 leaves 14 when divided by 23, which gives the letter Z.
  v.OrdenarNif(8);
  EXPECT_EQ(C(8).text(), "12345678Z");
  EXPECT_TRUE(v.Mensaje().isEmpty());
  // Wrong digits ask; No keeps them.
  C(2).setText("99");
  guion.MensajeQueContiene("¿Desea reemplazarlo por 45?", rb::No);
  v.OrdenarCuentaBancaria(0, 1, 2, 3, 4);
  EXPECT_EQ(C(2).text(), "99");
  EXPECT_TRUE(v.Mensaje().isEmpty());
}

TEST(Validacion, ListCodesAndAmounts) {
  QWidget w;
  (new QLineEdit(&w))->setObjectName("Cmp_0");
  (new QLineEdit(&w))->setObjectName("Cmp_1");
  DefinirCampo(w, 0, 0, "ImprimeRenta", "LA1  ", EspecificacionListaValores("RENTAHIJO", 3));
  DefinirCampo(w, 1, 1, "Importe", "D1102", "@");
  Validacion v(w, 0);
  EXPECT_EQ(v.CodigoLista(0), ".");
  Cmp(w, 0)->setText("Hijo 1");
  EXPECT_EQ(v.CodigoLista(0), "1-Hijo");
  Cmp(w, 1)->setText("1.234,56");
  EXPECT_EQ(v.Importe(1), Currency::DesdeCentimos(123456));
  // Entero rounds to the nearest whole number: 1234,56 gives 1235, where truncation would give
  // 1234.
  EXPECT_EQ(v.Entero(1), 1235);
  Cmp(w, 1)->setText("abc");
  EXPECT_EQ(v.Importe(1), Currency());
  EXPECT_TRUE(v.Vacio(40));  // a missing field reads empty
}

}  // namespace
}  // namespace vex
