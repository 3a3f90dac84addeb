// The register's checks before a save or a print.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>

#include "entry/engine/registro_mnt.h"
#include "entry/engine/validacion.h"
#include "tests/entry/register/entrada_datos_prueba.h"

namespace vex {
namespace {

using prueba::BaseEntrada;

// Puts wrong values into the fields of a taxpayer that passes the checks, and compares what is
// reported with the exact text of the message. The checks run directly through RegValidar or by
// way of a save or a print, and their findings come together in one box, whose text Caja builds.
// That box is scripted in a Guion before the call, and the script must be used up after it. Two
// tests also cover the questions asked when a field is left, before any save.
class Reglas : public BaseEntrada {
 protected:
  // The box of the findings, one line each.
  static QString Caja(const QStringList& lineas) {
    // The whole text is compared, so the order of the findings and the line break after the last
    // one count. One finding X gives the heading, an empty line and "=> X" with its line break.
    QString t = "Verificar los siguientes datos:\n\n";
    for (const QString& l : lineas) t += "=> " + l + "\n";
    return t;
  }
};

TEST_F(Reglas, EachFindingOfTheRegisterRow) {
  struct Caso {
    int campo;
    const char* texto;
    int modo;
    QStringList hallazgos;
  };
  // An empty list of findings means the value passes. Lower case is accepted in "x1234567l",
  // "avda" and "s/n". The return type, field 31, is demanded in mode 1 but not in mode 0. For the
  // community, "7" fails by its length, while "00", "21" and "AB" have two characters and fail as
  // codes. A tax period is a day and a month, so "31-02" fails and "30-06" passes.
  const Caso casos[] = {
      {19, "", 0, {"Se ha de informar el Nif del declarante."}},
      {19, "12345678A", 0, {"El NIF del declarante (12345678A) es incorrecto."}},
      {19, "12345678A", 1, {"El NIF del declarante (12345678A) es incorrecto."}},
      {19, "x1234567l", 0, {}},
      {38, "11111111A", 0, {"El NIF del representante (11111111A) es incorrecto."}},
      {38, "11111111H", 0, {}},
      {1, "", 0, {"Se ha de informar el primer apellido del declarante."}},
      {3, "", 0, {"Se ha de informar el nombre del declarante."}},
      {30, "", 0, {"Se ha de informar el estado civil."}},
      {27, "", 0, {"Se ha de informar la fecha de nacimiento."}},
      {27, "31-02-1980", 0, {"El campo 'Fecha nacimiento' es una fecha incorrecta."}},
      {61, "General", 0, {"Se ha de informar algún dato adicional en la categoría de Familia Numerosa."}},
      {31, "", 1, {"Se ha de informar el tipo de Tributación."}},
      {31, "", 0, {}},
      {6, "XQXQ", 0, {"El tipo de vía es incorrecto."}},
      {6, "avda", 0, {}},
      {64, "", 0, {"El tipo de numeración ha de ser: KM.,NUM,OTR o S/N"}},
      {64, "s/n", 0, {}},
      {29, "", 0, {"Se ha de informar la Autonomía."}},
      {29, "7", 0, {"La longitud del código de la Autonomía debe ser de dos dígitos."}},
      {29, "00", 0, {"El código de la Autonomía es incorrecto."}},
      {29, "21", 0, {"El código de la Autonomía es incorrecto."}},
      {29, "AB", 0, {"El código de la Autonomía es incorrecto."}},
      {29, "07", 0, {}},
      {7, "", 0, {"Se ha de informar un domicilio."}},
      {32, "31-02", 0, {"El Periodo Impositivo es incorrecto."}},
      {32, "30-06", 0, {}},
  };
  EntradaDatos& f = Abrir();
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.campo) + " '" + c.texto + "'");
    // Taxpayer A is loaded again for each case, so the value under test is the one thing wrong and
    // nothing remains from the case before.
    f.Rs().Seek("=", {kA});
    RegMostrar(f, f.Rs());
    FijarTexto(Campo(c.campo), QString::fromUtf8(c.texto));
    // Each case has its own script, so a message that one case failed to show cannot be taken by
    // the next.
    prueba::Guion guion;
    if (!c.hallazgos.isEmpty()) guion.Mensaje(Caja(c.hallazgos));
    EXPECT_EQ(RegValidar(f, c.modo), c.hallazgos.isEmpty());
    EXPECT_FALSE(guion.Pendiente());
  }
}

TEST_F(Reglas, ATaxPeriodNeedsAnIndividualReturnAndTheStreetTypeDefaults) {
  EntradaDatos& f = Abrir();
  FijarTexto(Campo(32), "30-06");
  FijarTexto(Campo(31), "Conjunta");
  FijarTexto(Campo(6), "");
  prueba::Guion guion;
  guion.Mensaje(Caja({"Se ha de informar el tipo de vía.", "Si existe Periodo Impositivo la renta ha de ser Individual."}));
  EXPECT_FALSE(RegValidar(f, 0));
  // The empty street type is reported, but the same check writes "CALLE" into the field. The test
  // then mends just the return type, and the second check passes.
  EXPECT_EQ(Campo(6).text(), "CALLE");
  FijarTexto(Campo(31), "Individual");
  EXPECT_TRUE(RegValidar(f, 0)) << "the street type written back passes";
  EXPECT_FALSE(guion.Pendiente());
}

TEST_F(Reglas, ARowOfAnotherApplicationIsCheckedForItsNifOnly) {
  EntradaDatos& f = Abrir();
  // The box is unticked on screen and not saved, so the row still has Apl2 at 1; the checks go by
  // what the form shows.
  f.findChild<QCheckBox*>("ChInterviene_2")->setChecked(false);
  // Surname, name, address, birth date and civil status are emptied, and none of them is reported.
  // The Nif, emptied later, gives the one finding.
  for (int i : {1, 3, 7, 27, 30}) FijarTexto(Campo(i), "");
  EXPECT_TRUE(RegValidar(f, 1));
  FijarTexto(Campo(19), "");
  prueba::Guion guion;
  guion.Mensaje(Caja({"Se ha de informar el Nif del declarante."}));
  EXPECT_FALSE(RegValidar(f, 0));
  EXPECT_FALSE(guion.Pendiente());
}

TEST_F(Reglas, AWrongNifLetterIsQuestionedOnLeavingAndListedBySaveAndPrint) {
  EntradaDatos& f = Abrir();
  int impresiones = 0;
  puerto.imprimir = [&](const QString&) { ++impresiones; };
  QLineEdit& nif = Campo(19);
  nif.setFocus();
  {
    prueba::Guion guion;
    // The letter of a Dni comes from the remainder of its number divided by 23: 12345678 leaves
    // 14, which is Z, so the A typed here is questioned. Answering No keeps it in the field, and
    // the later save and print have to catch it.
    guion.MensajeQueContiene("de este Dni es erróneo, el correcto es  'Z'", rb::No);
    QTest::keyClicks(&nif, "12345678A");
    QTest::keyClick(&nif, Qt::Key_Tab);
    EXPECT_FALSE(guion.Pendiente()) << "leaving the field with Tab checks the letter";
  }
  EXPECT_EQ(nif.text(), "12345678A") << "the user kept the letter";
  EXPECT_NE(QApplication::focusWidget(), &nif);
  nif.setFocus();
  {
    prueba::Guion guion;  // unchanged since it was checked: not asked again
    QTest::keyClick(&nif, Qt::Key_Tab);
  }
  const QString linea = Caja({"El NIF del declarante (12345678A) es incorrecto."});
  {
    prueba::Guion guion;
    guion.Mensaje(linea);
    f.LbOp_Click(2);
    EXPECT_FALSE(guion.Pendiente());
  }
  EXPECT_EQ(Columna(kA, "Nif"), "12345678Z") << "the save refused stores nothing";
  {
    prueba::Guion guion;
    guion.Mensaje(linea);
    // Printing goes through the same checks and stops before it reaches the port, so the counter
    // stays at 0.
    f.ImImprimir_Click();
    EXPECT_FALSE(guion.Pendiente());
  }
  EXPECT_EQ(impresiones, 0) << "no declaration is printed for it";
  nif.setFocus();
  {
    prueba::Guion guion;
    // Enter brings the question up again, and Yes puts the right letter in the field. The print
    // that follows then passes and calls the port once.
    guion.MensajeQueContiene("el correcto es  'Z'", rb::Si);
    QTest::keyClick(&nif, Qt::Key_Return);
    EXPECT_FALSE(guion.Pendiente());
  }
  f.ImImprimir_Click();
  EXPECT_EQ(impresiones, 1);
  EXPECT_EQ(Columna(kA, "Nif"), "12345678Z");
}

TEST_F(Reglas, AnImpossibleDateIsToldOnLeavingByTheFieldsCaption) {
  Abrir();
  QLineEdit& fecha = Campo(27);
  fecha.setFocus();
  prueba::Guion guion;
  guion.Mensaje("El campo 'Fecha nacimiento' es una fecha incorrecta.");
  // The digits are typed without separators and the field adds the hyphens: "31021980" becomes
  // "31-02-1980". A date that does not exist keeps that form too.
  QTest::keyClicks(&fecha, "31021980");
  QTest::keyClick(&fecha, Qt::Key_Tab);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(fecha.text(), "31-02-1980") << "kept as typed, for the user to mend";
  fecha.setFocus();
  QTest::keyClicks(&fecha, "28021980");
  QTest::keyClick(&fecha, Qt::Key_Tab);
  EXPECT_EQ(fecha.text(), "28-02-1980");
}

TEST_F(Reglas, ASaveRefusedByTheChecksStoresNothing) {
  EntradaDatos& f = Abrir();
  FijarTexto(Campo(1), "");
  // A valid change goes with the invalid one, and its column must keep the old value: a refused
  // save does not store the fields that were right.
  FijarTexto(Campo(2), "NUEVO");
  prueba::Guion guion;
  guion.Mensaje(Caja({"Se ha de informar el primer apellido del declarante."}));
  f.LbOp_Click(2);
  EXPECT_EQ(Columna(kA, "Apellido2"), "LOPEZ");
  EXPECT_FALSE(guion.Pendiente());
}

}  // namespace
}  // namespace vex
