/*
 * Checks the items that describe family members: disability class, relationship letter, name, and
 * the shares and transfers of the advance deduction. The fixture keeps one member row, which
 * Miembro replaces, and Campo evaluates a field kind against it. Results also depend on the boxes,
 * the person set with Persona and the declarant and spouse data in b and e, so those have to be
 * set before the evaluation.
 */
#include <gtest/gtest.h>

#include "declfiles/familia100.h"
#include "tests/declfiles/codigos100_prueba.h"

namespace vex::prueba {
namespace {

class Familia : public Codigos100 {
 protected:
  Familia() {
    Tabla(1, "MiembrosUF",
          "Nombre TEXT(30), Apellido1 TEXT(30), Apellido2 TEXT(30), Perceptor TEXT(20), Convivencia TEXT(2), "
          "OtrasFiliaciones TEXT(20), Discapacidad TEXT(2), AyudaTercerasPersonas TEXT(2), "
          "ImporteAnticipado CURRENCY, NifBeneficiario TEXT(9), Nif1Cedente TEXT(9)");
    Caja(141, 1);  // the member's counter
  }
  // Deletes before inserting, so the row keeps counter 1 and box 141 stays valid. The advance is
  // fixed at 1200 and both NIF columns are null; a test that needs one must update the row after
  // this call.
  void Miembro(const QString& perceptor, const QString& convivencia, const QString& discapacidad = "",
               const QString& ayuda = "No") {
    bd.Execute("DELETE FROM MiembrosUF");
    bd.Execute("INSERT INTO MiembrosUF (Codigo, Contador, Nombre, Apellido1, Apellido2, Perceptor, Convivencia, "
               "Discapacidad, AyudaTercerasPersonas, ImporteAnticipado) VALUES ('C1', 1, 'Ana', ?, 'Ruiz', ?, ?, ?, ?, "
               "1200)",
               {QString::fromUtf8("Pérez"), Texto(perceptor), Texto(convivencia), Texto(discapacidad), Texto(ayuda)});
  }
  // Stores an empty text as null, the state of a column that was never filled in.
  static jet::Valor Texto(const QString& t) { return t.isEmpty() ? jet::Valor() : jet::Valor(t);
  }
  // The field kind of column 11 over column 6, after the kind-1 item has positioned the member.
  QString Campo(const QString& clase, const QString& campo, int p = 3) {
    Item("1;;1;E020;A;141;Nombre;;;;;1;;30;;;NOM;", p, 0);
    // The order matters: item 1 reads the member that this evaluation has positioned, so its own
    // value is ignored.
    Valor(0);
    Item("1;;1;E020;A;141;" + campo + ";;;;;" + clase + ";;30;;;K;", p, 1);
    return Valor(1).v;
  }
};

TEST_F(Familia, DisabilityClasses) {
  // The grade sets the class, with 33 as the first grade that counts: 32 gives 0 and 33 gives 1.
  // Needing help raises 45 from class 1 to class 2.
  for (const auto& [grado, ayuda, clase] : std::vector<std::tuple<QString, QString, QString>>{
           {"45", "No", "1"}, {"45", QString::fromUtf8("Sí"), "2"}, {"65", "No", "3"}, {"99", "No", "4"}, {"5", "No", "0"},
           {"33", "No", "1"}, {"32", "No", "0"}}) {
    Miembro("D", "1", grado, ayuda);
    EXPECT_EQ(Campo("5", "Discapacidad"), clase) << grado.toStdString();
  }
  EXPECT_EQ(ClaseDiscapacidad100(" 65 ", false), "3");
}

TEST_F(Familia, RelationshipLetters) {
  Miembro(".", "1");
  f.conyugeComputa = 0;
  EXPECT_EQ(Campo("3", "Perceptor"), "B");  // a perceptor "." without a counting spouse is the declarant
  // One row gives two letters: with convivencia 2, a member of perceptor D is E in the return of B
  // and D in that of A.
  Miembro("D", "2");
  Persona("B ");
  EXPECT_EQ(Campo("3", "Perceptor"), "E");
  Persona("A ");
  EXPECT_EQ(Campo("3", "Perceptor"), "D");
  Miembro("C", "1");
  EXPECT_EQ(Campo("3", "Perceptor"), "C");
  EXPECT_EQ(LetraParentesco100("C", true, true, 1, false), "B");
  EXPECT_EQ(LetraParentesco100("", true, false, 1, false), "A");
  EXPECT_EQ(LetraParentesco100("D", true, false, 1, true), "D");
  // Kind 11: the disabled member's cohabitation.
  Miembro("D", "2", "40");
  EXPECT_EQ(Campo("11", "Perceptor"), "2");
  Miembro("D", "", "");
  EXPECT_EQ(Campo("11", "Perceptor"), "");
}

TEST_F(Familia, MemberNotFoundClearsItsBox) {
  Miembro("D", "1");
  Caja(141, 5);
  Item("1;;1;E020;A;141;Nombre;;;;;1;;30;;;NOM;", 3, 0);
  EXPECT_EQ(Evaluar("<N>#NOM#</N>\r\n"), "");
  // The box goes back to zero, so later items over box 141 no longer find the dead counter 5.
  EXPECT_EQ(b.casillas[141], Currency());
}

TEST_F(Familia, NameOnPage122IsGivenNameAndInitial) {
  Miembro("D", "1");
  Item("1;;1;E020;A;141;ApeNombre;;;;;1;;30;;;NOM;", 122, 0);
  EXPECT_EQ(Valor().v, QString::fromUtf8("Ana P"));
  Item("1;;1;E020;A;141;ApeNombre;;;;;1;;30;;;NOM;", 3, 0);
  EXPECT_EQ(Valor().v, QString::fromUtf8("Pérez Ruiz Ana"));
}

TEST_F(Familia, BoxHolding999ReadsTheTaxpayer) {
  Tabla(0, "Contribuyentes", "Nombre TEXT(30), Apellido1 TEXT(30), Apellido2 TEXT(30)", "Codigo");
  bd.Execute("INSERT INTO Contribuyentes (Codigo, Nombre, Apellido1, Apellido2) VALUES ('C1', 'Luis', 'Gil', 'Sanz')");
  // 999 is not a member's counter: MiembrosUF is empty here, and the name comes from
  // Contribuyentes, whose key is the code alone.
  Caja(2008, 999);
  Item("1;;1;E020;A;2008;ApeNombre;;;;;1;;30;;;NOM;", 3, 0);
  EXPECT_EQ(Valor().v, "Gil Sanz Luis");
}

TEST_F(Familia, AdvanceOfTheFamilyDeduction) {
  Caja(2033, 1);
  e.HayConyuge = true;
  // No beneficiary nor transferor, perceptor the declarant: all of it in the declarant's return.
  Miembro("D", "0");
  EXPECT_EQ(Campo("20", "ImporteAnticipado"), "1200");
  // Another perceptor with a spouse: shared between the two.
  Miembro(".", "0");
  EXPECT_EQ(Campo("20", "ImporteAnticipado"), "600");
  // Convivencia 2 halves the share once more: 1200 / 2 = 600, and 600 / 2 = 300.
  Miembro(".", "2");
  EXPECT_EQ(Campo("20", "ImporteAnticipado"), "300");
  // The other spouse's share.
  Miembro("D", "0");
  EXPECT_EQ(Campo("21", "ImporteAnticipado"), "0");
  Miembro("C", "0");
  EXPECT_EQ(Campo("21", "ImporteAnticipado"), "1200");
  // With box 2033 at zero the result is empty, not 0.
  Caja(2033, 0);
  EXPECT_EQ(Campo("20", "ImporteAnticipado"), "");
}

TEST_F(Familia, TransferOfTheDeductionByNif) {
  Caja(2033, 1);
  Miembro("D", "1");
  // The beneficiary is the spouse, so kinds 12 and 13 give the mark and the spouse's NIF, while 18
  // and 19 give the mark and the declarant's.
  bd.Execute("UPDATE MiembrosUF SET NifBeneficiario = '22222222B'");
  b.nifDeclarante = "11111111A", b.nifConyuge = "22222222B";
  e.NifConyuge = "22222222B";
  EXPECT_EQ(Campo("12", "Nombre"), "1");
  EXPECT_EQ(Campo("13", "Nombre"), "22222222B");
  EXPECT_EQ(Campo("16", "Nombre"), "");
  EXPECT_EQ(Campo("18", "Nombre"), "1");
  EXPECT_EQ(Campo("19", "Nombre"), "11111111A");
}

}  // namespace
}  // namespace vex::prueba
