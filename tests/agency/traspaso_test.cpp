// The transfer: the rows an earlier import brought are replaced, hand-entered ones stay (the
// members a proposal replaces apart), the taxpayer is marked, and a failure leaves everything
// as it was.
#include "agency/traspaso.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <map>

#include "agency/datos_fiscales.h"
#include "tests/agency/importacion_prueba.h"
#include "tests/support/agencia_simulada.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

// The tests reach the transfer by two routes. Some build the window with Ventana and press its
// button, which also covers the messages, the closing and the remembered code; others fill the
// draft databases detalle and general after AbrirBorradores and call TraspasarDatosFiscales
// directly. Either way the outcome is read back from the real databases through Trabajo, Miembros
// and Marca.
class Traspaso : public prueba::ConBases {
 protected:
  void SetUp() override {
    prueba::ConBases::SetUp();
    BDGeneral.Execute("INSERT INTO Contribuyentes (Codigo, NIF, Apellido1, Nombre, AEAT) VALUES (?, ?, ?, ?, 0)",
                      {"T1", "12345678Z", "GARCIA", "JUAN"});
    // One row for each case the delete must tell apart: the declarant's imported row, the
    // declarant's hand-entered row, and an imported row of the other holder.
    for (const auto& [perceptor, entidad, aeat] :
         {std::tuple{"D-Declarante", "VIEJA", 1}, std::tuple{"D-Declarante", "MANUAL", 0},
          std::tuple{"C-Cónyuge", "CONYUGE VIEJA", 1}})
      BDRenta.Execute("INSERT INTO [Rendimientos Trabajo] (Codigo, Perceptor, EntidadPagadora, AEAT, Calcular) "
                      "VALUES (?, ?, ?, ?, 'Sí')",
                      {"T1", perceptor, entidad, aeat});
    // An imported declarant's row under another code, to show that the delete is bound to the
    // taxpayer's code. Calcular is not set, so Trabajo("OTRO") gives "DE OTRO: 1, " with nothing
    // after the comma.
    BDRenta.Execute("INSERT INTO [Rendimientos Trabajo] (Codigo, Perceptor, EntidadPagadora, AEAT) VALUES (?, ?, ?, 1)",
                    {"OTRO", "D-Declarante", "DE OTRO"});
    Miembro("Cónyuge", "87654321X", "LOPEZ", "EVA", 0);
  }
  // Without db the member goes into the declaration; with &detalle it becomes a proposal awaiting
  // transfer. An empty nif is stored as Null, not as an empty text.
  void Miembro(const QString& parentesco, const QString& nif, const QString& apellido, const QString& nombre, int aeat,
               jet::Database* db = nullptr) {
    const QString sql = "INSERT INTO MiembrosUF (Codigo, Parentesco, NIF, Apellido1, Nombre, AEAT) VALUES (?, ?, ?, ?, ?, ?)";
    (db ? *db : BDRenta).Execute(sql, {"T1", parentesco, nif.isEmpty() ? jet::Valor(jet::Null) : jet::Valor(nif), apellido,
                                       nombre, aeat});
  }
  // "entity: AEAT, Calcular" of the taxpayer's work rows, by counter.
  static QStringList Trabajo(const QString& codigo = "T1") {
    QStringList r;
    jet::Recordset rs = BDRenta.OpenRecordset("SELECT * FROM [Rendimientos Trabajo] WHERE Codigo = ? ORDER BY Contador",
                                              jet::dbOpenSnapshot, 0, {codigo});
    for (; !rs.Eof(); rs.MoveNext())
      r << rs["EntidadPagadora"].Texto() + ": " + rs["AEAT"].Texto() + ", " + rs["Calcular"].Texto();
    return r;
  }
  // Each entry is relationship, first surname and AEAT flag, such as "Cónyuge LOPEZ 0". The first
  // name is left out, so an old member and the proposal that replaces it can differ in the flag
  // alone.
  static QStringList Miembros() {
    QStringList r;
    jet::Recordset rs =
        BDRenta.OpenRecordset("SELECT * FROM MiembrosUF WHERE Codigo = 'T1' ORDER BY Contador", jet::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) r << rs["Parentesco"].Texto() + " " + rs["Apellido1"].Texto() + " " + rs["AEAT"].Texto();
    return r;
  }
  // Reads the row without testing for Eof, so it relies on the T1 row that SetUp inserts.
  static QString Marca() {
    jet::Recordset rs = BDGeneral.OpenRecordset("SELECT AEAT FROM Contribuyentes WHERE Codigo = 'T1'", jet::dbOpenSnapshot);
    return rs["AEAT"].Texto();
  }
  // The import window over the stand-in helper's work-income lines, ready to transfer.
  std::unique_ptr<DatosFiscales> Ventana() {
    Datos(NuboSimulado(), {prueba::LineaRta('2', "NUEVA UNO", "A", 100000, 100), prueba::LineaRta('2', "NUEVA DOS", "A", 5000, 0)});
    auto v = std::make_unique<DatosFiscales>(CampoFicha([f = ficha](int c) { return f.count(c) ? f.at(c) : QString(); }));
    v->Form_Activate();
    return v;
  }
  // Entries 0, 1 and 19 repeat the code, surname and NIF of the row SetUp registers, so they must
  // change together. The lambdas handed to the window answer an empty text for an index not listed
  // here.
  std::map<int, QString> ficha{{0, "T1"}, {1, "GARCIA"}, {19, "12345678Z"}, {67, "AB12CD"}};
};

TEST_F(Traspaso, TheDeclarantsImportedRowsAreReplacedAndTheTaxpayerMarked) {
  auto v = Ventana();
  ASSERT_TRUE(v->CmOp(0).isEnabled());
  prueba::Guion g;
  g.Mensaje("Final del proceso de traspasar registros de la AEAT.\n");
  v->CmOp_Click(0);
  EXPECT_FALSE(g.Pendiente());
  EXPECT_TRUE(v->Cerrada());
  // VIEJA alone has gone: MANUAL is not flagged as imported and CONYUGE VIEJA belongs to the
  // spouse. The new rows take higher counters, so they follow the survivors in the order of the
  // agency's lines.
  EXPECT_EQ(Trabajo(), QStringList({"MANUAL: 0, Sí", "CONYUGE VIEJA: 1, Sí", "NUEVA UNO: 1, Sí", "NUEVA DOS: 1, Sí"}));
  EXPECT_EQ(Trabajo("OTRO"), QStringList{"DE OTRO: 1, "});
  EXPECT_EQ(Miembros(), QStringList{"Cónyuge LOPEZ 0"});
  EXPECT_EQ(Marca(), "1");
  EXPECT_EQ(LeerIni(FicheroIniGeneral, "General", "UltimoCodigoKWO"), "T1");
}

TEST_F(Traspaso, OnlyImportedRowsActWhenAsked) {
  auto v = Ventana();
  v->ChSoloAeat().setChecked(true);
  prueba::Guion g;
  g.Mensaje("Final del proceso de traspasar registros de la AEAT.\n");
  v->CmOp_Click(0);
  EXPECT_FALSE(g.Pendiente());
  // Compared with the plain transfer, only MANUAL changes, from "Sí" to "No": it stays in the
  // declaration but no longer counts. The spouse's row keeps "Sí" because it is an imported one,
  // even though this transfer did not bring it.
  EXPECT_EQ(Trabajo(), QStringList({"MANUAL: 0, No", "CONYUGE VIEJA: 1, Sí", "NUEVA UNO: 1, Sí", "NUEVA DOS: 1, Sí"}));
}

TEST_F(Traspaso, BothReferencesReplaceBothHoldersRows) {
  AbrirBorradores();
  detalle.Execute("INSERT INTO [Rendimientos Trabajo] (Codigo, Perceptor, EntidadPagadora) VALUES ('T1', 'C-Cónyuge', 'NUEVA')");
  EstadoImportacion e;
  e.codigo = "T1";
  e.refDeclarante = "A";
  e.refConyuge = "B";
  // The table name is given in another case and still takes effect, and a name that is no table of
  // the declaration does not make the transfer fail. With both references set, VIEJA and CONYUGE
  // VIEJA are both cleared.
  ASSERT_TRUE(TraspasarDatosFiscales(e, {"rendimientos TRABAJO", "Tabla Ajena"}, false, detalle, general));
  EXPECT_EQ(Trabajo(), QStringList({"MANUAL: 0, Sí", "NUEVA: 1, Sí"}));
  // Only the spouse's reference is left now. The NUEVA row of the first call must be cleared
  // before the draft is copied again, or the list would show it twice.
  e.refDeclarante.clear();
  ASSERT_TRUE(TraspasarDatosFiscales(e, {"Rendimientos Trabajo"}, false, detalle, general));
  EXPECT_EQ(Trabajo(), QStringList({"MANUAL: 0, Sí", "NUEVA: 1, Sí"}));
}

// The declarant's pass removes the members an earlier import brought and the hand-entered ones
// a proposal stands for; other hand-entered members, the spouse above all, stay.
TEST_F(Traspaso, MembersEnteredByHandStayUnlessAProposalReplacesThem) {
  Miembro("Padre", "11111111H", "PADRE", "PEPE", 0);
  Miembro("Padre", "", "lopez  de la fuente", "Ana", 0);
  Miembro("Padre", "", "OTRA", "ABUELA", 0);
  // Flagged as imported, so it goes although no proposal resembles it.
  Miembro("Padre", "22222222J", "IMPORTADO", "ANTES", 1);
  Miembro("Hijo/a", "33333333P", "HIJO", "MANO", 0);
  Miembro("Hijo/a", "44444444A", "HIJO", "IMPORTADO", 1);
  AbrirBorradores();
  // Replaces PEPE through the NIF, although the letter's case and the first name differ. The next
  // proposal has no NIF and replaces "lopez  de la fuente", "Ana" by name, with case and the
  // doubled space making no difference. OTRA matches neither and stays.
  Miembro("Padre", "11111111h", "PADRE", "JOSE", 0, &detalle);
  Miembro("Padre", "", "LOPEZ DE LA FUENTE", "ANA", 0, &detalle);
  EstadoImportacion e;
  e.codigo = "T1";
  e.refDeclarante = "A";
  ASSERT_TRUE(TraspasarDatosFiscales(e, {"MiembrosUF"}, false, detalle, general));
  const QStringList quedan = {"Cónyuge LOPEZ 0", "Padre OTRA 0", "Hijo/a HIJO 0"};
  const QStringList nuevos = {"Padre PADRE 1", "Padre LOPEZ DE LA FUENTE 1"};
  // The imported child is still there because descendientesImportados has not been set, and it
  // precedes the new parents by its counter. QStringList(quedan) makes a copy, so quedan can be
  // used again for the second comparison.
  EXPECT_EQ(Miembros(), QStringList(quedan) << "Hijo/a HIJO 1" << nuevos);
  // With the descendants imported, the children an earlier import brought go too.
  e.descendientesImportados = true;
  // The parents brought by the first call are imported rows by now, so they are removed and copied
  // afresh instead of appearing twice.
  ASSERT_TRUE(TraspasarDatosFiscales(e, {"MiembrosUF"}, false, detalle, general));
  EXPECT_EQ(Miembros(), QStringList(quedan) << nuevos);
}

TEST_F(Traspaso, AFailurePartWayLeavesEveryTableAndTheMarkAsTheyWere) {
  auto v = Ventana();
  const QStringList trabajo = Trabajo(), miembros = Miembros();
  // Dropped after the window has loaded its data, so the failure falls within the transfer itself.
  // MiembrosUF is listed ahead of the missing table, and its rows must still come out unchanged.
  BDRenta.Execute("DROP TABLE [Capital Mobiliario]");
  v->LsFichDF().addItems({"MiembrosUF", "Capital Mobiliario"});
  prueba::Guion g;
  // The error form comes first and the closing message second; the script lists them in that
  // order.
  g.Formulario("PresentarError", {});
  g.Mensaje("No se ha realizado el traspaso de registros de la AEAT.");
  v->CmOp_Click(0);
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(Trabajo(), trabajo);
  EXPECT_EQ(Miembros(), miembros);
  EXPECT_EQ(Marca(), "0");
  EXPECT_EQ(LeerIni(FicheroIniGeneral, "General", "UltimoCodigoKWO"), "");
}

// The system's own helper, started by the window as the program starts it, fetches the data
// from the stand-in agency; its work-income line becomes a proposed row and then the
// taxpayer's.
TEST_F(Traspaso, TheHelperBringsTheAgencysWorkIncomeIntoTheDeclaration) {
  // The settings, the taxpayer, the agency's answer and the helper program must all be in place
  // before Form_Activate, which starts the helper.
  prueba::AgenciaSimulada agencia;
  agencia.ApuntarAjustes(entorno.Ini());
  agencia.Contribuyente("12345678Z", "AB12CD");
  // The amounts are written in cents: 2500000 is read back below as 25000 of income, 300000 as
  // 3000 withheld and 150000 as 1500 of social security.
  const QString linea = prueba::LineaRta('2', "AGENCIA SA", "A", 2500000, 300000, 150000);
  agencia.DatosFiscales("12345678Z", "S", prueba::AgenciaSimulada::RespuestaDatos({AAnsi(linea)}));
  // The shell script stands under the name the window starts; "$@" passes its arguments on
  // unchanged, and exec puts the real helper in the shell's place, so the window receives the
  // helper's own exit status.
  Programa("Nubo2023.Exe", "exec '" VEX_PROGRAMA_NUBO "' \"$@\"\n");
  auto v = std::make_unique<DatosFiscales>(CampoFicha([f = ficha](int c) { return f.count(c) ? f.at(c) : QString(); }));
  v->Form_Activate();
  ASSERT_FALSE(v->Cerrada());
  ASSERT_EQ(agencia.Descargas().size(), 1u);
  // The label is cut to a width measured in the list's own font, so the expected text is worked
  // out with the same function and font instead of being a fixed string.
  EXPECT_EQ(v->LineasDF(), QStringList{"       D\t" + CortarString("Rendimientos del trabajo", 4500, [&](const QString& t) {
                                         return v->LsDF().fontMetrics().horizontalAdvance(t);
                                       }) + "\tAGENCIA SA"});
  prueba::Guion g;
  g.Mensaje("Final del proceso de traspasar registros de la AEAT.\n");
  v->CmOp_Click(0);
  EXPECT_FALSE(g.Pendiente());
  jet::Recordset rs = BDRenta.OpenRecordset(
      "SELECT * FROM [Rendimientos Trabajo] WHERE Codigo = 'T1' AND EntidadPagadora = 'AGENCIA SA'", jet::dbOpenSnapshot);
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(rs["Ingresos"].AsCurrency(), Currency(25000));
  EXPECT_EQ(rs["Retencion"].AsCurrency(), Currency(3000));
  EXPECT_EQ(rs["SeguridadSocial"].AsCurrency(), Currency(1500));
  EXPECT_EQ(rs["Perceptor"].Texto(), kTitularDeclarante);
  EXPECT_EQ(rs["AEAT"].Texto(), "1");
}

// A table another user holds is offered again; each try starts afresh and none leaves a part
// of the transfer behind.
TEST_F(Traspaso, ALockedTableIsTriedAgainAndLeavesNothingHalfDone) {
  auto v = Ventana();
  const QStringList trabajo = Trabajo(), miembros = Miembros();
  v->LsFichDF().addItem("MiembrosUF");
  jet::Workspace otro;
  jet::Database kwo = otro.OpenDatabase(RutaBDRenta(), false, false, ConexionBD());
  // The update stays uncommitted while the button is pressed, and that open transaction is what
  // keeps the table locked against the window's connection.
  otro.BeginTrans();
  kwo.Execute("UPDATE MiembrosUF SET Nombre = 'EVA MARIA' WHERE Codigo = 'T1'");
  prueba::Guion g;
  // Two lock messages are expected: Reintentar after the first leads to a second try, which meets
  // the same lock, and Cancelar after that ends the transfer.
  g.MensajeQueContiene("bloqueado(a) en estos momentos.", rb::Reintentar)
      .MensajeQueContiene("bloqueado(a) en estos momentos.", rb::Cancelar)
      .Mensaje("No se ha realizado el traspaso de registros de la AEAT.");
  v->CmOp_Click(0);
  // Ends the lock before Miembros reads the table, and discards the other user's change of name.
  otro.Rollback();
  kwo.Close();
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(Trabajo(), trabajo);
  EXPECT_EQ(Miembros(), miembros);
  EXPECT_EQ(Marca(), "0");
}

// The rows of a new code never stay without the code's register row.
TEST_F(Traspaso, ANewCodeNeedsItsRegisterRow) {
  AbrirBorradores();
  // The draft holds a work row for N1, but general has no Contribuyentes row for that code yet, so
  // the first transfer must fail.
  detalle.Execute("INSERT INTO [Rendimientos Trabajo] (Codigo, Perceptor, EntidadPagadora) VALUES ('N1', 'D-Declarante', 'X')");
  EstadoImportacion e;
  e.codigo = "N1";
  e.codigoNuevo = true;
  e.refDeclarante = "A";
  {
    // The inner block ends this script before the second transfer, which is expected to show
    // nothing.
    prueba::Guion g;
    g.Formulario("PresentarError", {});
    EXPECT_FALSE(TraspasarDatosFiscales(e, {"Rendimientos Trabajo"}, false, detalle, general));
    EXPECT_FALSE(g.Pendiente());
  }
  EXPECT_TRUE(Trabajo("N1").isEmpty());
  // The register row goes into the draft, not into BDGeneral. The transfer carries it over and
  // marks it, as the NIF and the AEAT value of 1 read at the end show.
  general.Execute("INSERT INTO Contribuyentes (Codigo, NIF, Apellido1) VALUES ('N1', '11111111H', 'NUEVO')");
  ASSERT_TRUE(TraspasarDatosFiscales(e, {"Rendimientos Trabajo"}, false, detalle, general));
  EXPECT_EQ(Trabajo("N1"), QStringList{"X: 1, Sí"});
  jet::Recordset rs = BDGeneral.OpenRecordset("SELECT NIF, AEAT FROM Contribuyentes WHERE Codigo = 'N1'", jet::dbOpenSnapshot);
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(rs["NIF"].Texto(), "11111111H");
  EXPECT_EQ(rs["AEAT"].Texto(), "1");
}

TEST(MensajeTraspaso, TheNoticesFollowInTheirOrder) {
  EstadoImportacion e;
  // With the three flags set, the text lists the home first, then the nursery costs with the
  // child's name filled in, then the spouse. One ATENCION heading serves them all, and the line
  // break closing the message comes after the last notice.
  e.viviendaTraspasada = e.hijoGuarderiaAnadido = e.conyugeNoCasado = true;
  e.nombreHijoGuarderia = "LUIS";
  EXPECT_EQ(MensajeFinTraspaso(e, true),
            "Final del proceso de traspasar registros de la AEAT.\n\nATENCION:\n"
            "\n- Se ha traspasado información de la vivienda habitual. Recuerde informar la fecha de compra si procede."
            "\n- Se ha traspasado información de gastos guardería del hijo 'LUIS'. Este hijo no existía como descendiente y "
            "se ha añadido. Revise su información."
            "\n- Se intenta traspasar los datos fiscales de un cónyuge pero en la AEAT no consta que el declarante esté "
            "casado. Revise esta información.\n");
  // The same flags are still set, yet a failed transfer gives the bare sentence: no notices and no
  // final line break.
  EXPECT_EQ(MensajeFinTraspaso(e, false), "No se ha realizado el traspaso de registros de la AEAT.");
}

}  // namespace
}  // namespace vex
