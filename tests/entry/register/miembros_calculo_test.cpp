// A spouse entered in the family-member form is the spouse of the joint return: the run reads
// the stored row and computes the couple's joint column and each spouse's own.
#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/liquidacion.h"
#include "calc/core/rentas.h"
#include "calc/core/resultados.h"
#include "tests/entry/register/miembros_prueba.h"

namespace vex {
namespace {

using prueba::BaseMiembros;
using prueba::Guion;

class Calculo_ : public BaseMiembros {
 protected:
  void SetUp() override {
    BaseMiembros::SetUp();
    BDGeneral.Execute(
        "UPDATE Contribuyentes SET NIF = '11111111H', FechaNacimiento = ?, TributacionIRPF = 'C-Conjunta', "
        "EstadoCivil = 'C-Casado', ComunidadAutonoma = '09', MinusvaliaPsiquica = 'No', "
        "AyudaTercerasPersonas = 'No' WHERE Codigo = ?",
        {QDate(1970, 1, 1), kCodigo});
    c.BDGeneral = BDGeneral;
    c.BDRenta = BDRenta;
    c.BDLegal = BDLegal;
    c.BDTemporal = ws.CreateDatabase(entorno.Raiz() + "TEMP.MDB");
    ASSERT_TRUE(CrearResultados(c.BDTemporal));
    ASSERT_TRUE(CrearOtrosResultados(c.BDTemporal));
    InstalarLiquidacion(c.pasos);
  }
  void TearDown() override {
    c.RsContribuyentes = jet::Recordset();
    c.BDTemporal.Close();
    BaseMiembros::TearDown();
  }

  bool Calcular() {
    bool ok = true;
    CalcularRentas(c, kCodigo, ok, QString());
    return ok;
  }
  QStringList Personas() {
    QStringList p;
    jet::Recordset rs = c.BDTemporal.OpenRecordset("SELECT Persona FROM Resultados WHERE ClaveRenta = ? ORDER BY Persona",
                                                   jet::dbOpenSnapshot, 0, {kCodigo});
    for (; !rs.Eof(); rs.MoveNext()) p << rs.Field("Persona").Texto();
    return p;
  }
  Currency Caja(const QString& persona, int casilla) {
    jet::Recordset rs = c.BDTemporal.OpenRecordset("SELECT * FROM Resultados WHERE ClaveRenta = ? AND Persona = ?",
                                                   jet::dbOpenSnapshot, 0, {kCodigo, persona});
    if (rs.Eof()) {
      ADD_FAILURE() << "no row of " << persona.toStdString();
      return {};
    }
    return ImporteBloque(rs.Field("Cantidad").AsBytes(), casilla);
  }

  EstadoCalculo e;
  Calculo c{e};
};

TEST_F(Calculo_, ASpouseEnteredHereMakesTheJointReturnOfTheCouple) {
  ASSERT_TRUE(Calcular());
  EXPECT_EQ(Personas(), (QStringList{"  ", "A "})) << "a married declarant without a spouse row";
  EXPECT_FALSE(e.HayConyuge);

  // The spouse entered through the form: a new row, its data, saved.
  {
    Guion g;
    g.Mensaje("No existen registros. ¿Crear un registro ahora?", rb::Si);
    Abrir();
    EXPECT_FALSE(g.Pendiente());
  }
  EXPECT_EQ(Campo(4).text(), "Hijo/a") << "a new member's default";
  const std::pair<int, const char*> datos[] = {{0, "22222222J"}, {1, "PEREZ"},      {3, "JUAN"},
                                               {4, "Cónyuge"},   {5, "01-01-1972"}, {35, "Hombre"}};
  for (const auto& [i, t] : datos) Campo(i).setText(QString::fromUtf8(t));
  EXPECT_EQ(Campo(30).text(), "Sí");
  formulario->LbOp_Click(2);
  ASSERT_FALSE(Modificado()) << "stored";
  formulario.reset();

  ASSERT_TRUE(Calcular());
  EXPECT_EQ(Personas(), (QStringList{"  ", "A ", "B "}));
  EXPECT_TRUE(e.HayConyuge);
  EXPECT_EQ(e.EdadConyuge, 50);
  EXPECT_EQ(Caja("  ", 62), Currency(3400)) << "the joint reduction of a couple";
  EXPECT_EQ(Caja("B ", 61), Currency(5550)) << "the spouse's own minimum";
}

}  // namespace
}  // namespace vex
