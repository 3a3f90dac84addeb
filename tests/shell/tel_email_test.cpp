// The telephone and e-mail list: who is listed and in which order, the telephones as digits,
// the register with nobody to list, the mail button and the grid's row helpers.
#include "shell/tel_email.h"

#include <QDialog>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>

#include "platform/base/sin_puerto.h"
#include "platform/jet/dao.h"
#include "shell/bases_datos.h"
#include "shell/utilidades_bd.h"
#include "tests/support/bases_programa.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"
#include "tests/support/lanzador_grabado.h"

namespace vex {
namespace {

// A dialer that keeps the numbers it was given.
class MarcadorFalso : public MarcadorTelefono {
 public:
  // The call button is enabled with this dialer, while the SinPuerto one of the first test leaves
  // it disabled.
  bool Disponible() const override { return true; }
  void Marcar(const QString& numero) override { marcados << numero; }
  QStringList marcados;
};

// Each test starts with the program's databases open over ws and adds its own people. TearDown
// closes them before clearing the workspace pointer, since ws is destroyed with the fixture.
class ListaTelEmail : public prueba::ConEntorno {
 protected:
  void SetUp() override {
    FijarEspacioBD(&ws);
    ASSERT_TRUE(prueba::AbrirBasesPrograma(entorno));
  }
  void TearDown() override {
    CerrarBDs();
    FijarEspacioBD(nullptr);
  }
  // Adds a taxpayer whose Nif is made from the code: 000001 gives NIF000001. The names go in as
  // given, so that a blank text and a Null can be tested apart, while an empty telephone or e-mail
  // becomes Null.
  void Contribuyente(const QString& codigo, const QVariant& ap1, const QVariant& ap2, const QVariant& nombre,
                     const QString& telefono = {}, const QString& email = {}) {
    BDGeneral.Execute("INSERT INTO Contribuyentes (Codigo, Apellido1, Apellido2, Nombre, Nif, Telefono, Email, Apl2) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, 1)",
                      {codigo, Valor(ap1), Valor(ap2), Valor(nombre), "NIF" + codigo, Texto(telefono), Texto(email)});
  }
  // A null variant becomes Null, but a text of spaces is kept as it is.
  static jet::Valor Valor(const QVariant& v) { return v.isNull() ? jet::Valor() : jet::Valor(v.toString()); }
  // The register keeps no empty texts: an empty one goes in as Null.
  static jet::Valor Texto(const QString& s) { return s.isEmpty() ? jet::Valor() : jet::Valor(s); }
  jet::Workspace ws;
};

TEST_F(ListaTelEmail, TaxpayersThenRepresentativesWithTheirTelephonesAsDigits) {
  Contribuyente("000001", "ZURITA", QVariant(), "ANA", "(01) 234-56.78", "ana@ejemplo.es");
  // Has a telephone and an e-mail but only blank names, so it must not be listed.
  Contribuyente("000002", " ", " ", " ", "1", "nadie@ejemplo.es");
  Contribuyente("000003", "YUSTE", "MORA", "LUIS", " 91 555 ", "");
  BDRenta.Execute("INSERT INTO Representantes (Nif, Apellido1, Apellido2, Nombre, Telefono, EMail) "
                  "VALUES ('A1', 'ABAD', 'SOLER', 'EVA', '600-000-000', 'eva@ejemplo.es')");
  TelEmail w(SinPuerto<MarcadorTelefono>());
  ASSERT_TRUE(w.Preparar());
  const ModeloTelEmail& m = w.Modelo();
  ASSERT_EQ(m.rowCount(), 3) << w.Ls().join("\n").toStdString();
  // The missing second surname leaves its separator behind, hence the two spaces in the name.
  // ZURITA stands before YUSTE, so the order is not by surname.
  EXPECT_EQ(m.Fila(0), (QStringList{"ZURITA  ANA", "NIF000001", "012345678", "ana@ejemplo.es", "Contribuyentes"}))
      << "a taxpayer without second surname is listed";
  EXPECT_EQ(m.Fila(1), (QStringList{"YUSTE MORA LUIS", "NIF000003", "91555", "", "Contribuyentes"}));
  EXPECT_EQ(m.Fila(2), (QStringList{"ABAD SOLER EVA", "A1", "600000000", "eva@ejemplo.es", "Representantes"}));
  // Ls keeps the telephone as it was stored; only the grid's model reduces it to digits.
  EXPECT_EQ(w.Ls()[0], "ZURITA  ANA|NIF000001|(01) 234-56.78|ana@ejemplo.es|Contribuyentes");
  EXPECT_EQ(m.columnCount(), 5);
  EXPECT_EQ(w.DbGrid()->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_FALSE(w.findChild<QPushButton*>("CmOp_2")->isEnabled()) << "no dialer in this edition";
}

// Covers names of spaces and Null names together: both count as nobody. No form is queued, because
// the window must not open.
TEST_F(ListaTelEmail, ARegisterWithOnlyBlankNamesShowsNoWindow) {
  Contribuyente("000001", " ", QVariant(), " ");
  Contribuyente("000002", QVariant(), QVariant(), QVariant());
  prueba::Guion g;
  MostrarTelEmail();
  EXPECT_TRUE(g.Vistas().empty()) << "neither the window nor a message";
}

TEST_F(ListaTelEmail, TheMailButtonAddressesTheCurrentRow) {
  Contribuyente("000001", "ZURITA", "PAZ", "ANA", "", "ana@ejemplo.es");
  Contribuyente("000002", "YUSTE", "MORA", "LUIS", "", "");
  // Records the addresses handed to the launcher, so the test can read them after the window has
  // closed.
  prueba::LanzadorGrabado lanzador;
  prueba::Guion g;
  g.Formulario("TelEmail", [](QDialog& d) {
    auto& w = static_cast<TelEmail&>(d);
    auto* email = w.findChild<QPushButton*>("CmOp_1");
    // Clicked before any row is chosen: the first row is already the current one when the window
    // opens.
    email->click();
    w.DbGrid()->setCurrentIndex(w.Modelo().index(1, 0));
    email->click();
  });
  MostrarTelEmail();
  EXPECT_FALSE(g.Pendiente());
  ASSERT_EQ(lanzador.Llamadas().size(), 2u);
  EXPECT_EQ(lanzador.Llamadas()[0].url.toString(), "mailto:ana@ejemplo.es");
  EXPECT_EQ(lanzador.Llamadas()[1].url.toString(), "mailto:") << "an empty cell gives an empty address";
}

TEST_F(ListaTelEmail, WithADialerTheCallButtonDialsTheCurrentRowsTelephone) {
  Contribuyente("000001", "ZURITA", "PAZ", "ANA", "(91) 555-12.34");
  Contribuyente("000002", "YUSTE", "MORA", "LUIS", "600 11 22 33");
  // Declared outside the block because the window dials through this same object and the numbers
  // are read once the window is gone.
  MarcadorFalso marcador;
  {
    TelEmail w(marcador);
    ASSERT_TRUE(w.Preparar());
    ASSERT_TRUE(w.BotonLlamar()->isEnabled());
    w.BotonLlamar()->click();
    w.DbGrid()->setCurrentIndex(w.Modelo().index(1, 0));
    w.BotonLlamar()->click();
    // An invalid index leaves the grid without a current row.
    w.DbGrid()->setCurrentIndex({});
    w.BotonLlamar()->click();  // no current row: nothing
  }
  EXPECT_EQ(marcador.marcados, (QStringList{"915551234", "600112233"}));
}

// The main menu's entry opens the list with the dialer it is given.
TEST_F(ListaTelEmail, TheMenuEntryDialsWithTheDialerItIsGiven) {
  Contribuyente("000001", "ZURITA", "PAZ", "ANA", "(91) 555-12.34");
  MarcadorFalso marcador;
  // Both flags start at the opposite of what is expected, so a script that never ran would fail
  // the test. They are needed because the window lives only inside MostrarTelEmail.
  bool habilitado = false, sinMarcador = true;
  {
    prueba::Guion g;
    g.Formulario("TelEmail", [&](QDialog& d) {
      auto& w = static_cast<TelEmail&>(d);
      habilitado = w.BotonLlamar()->isEnabled();
      w.BotonLlamar()->click();
    });
    g.Formulario("TelEmail", [&](QDialog& d) { sinMarcador = !static_cast<TelEmail&>(d).BotonLlamar()->isEnabled(); });
    // The first call meets the first queued form and the second call the other, so the dialer
    // given once must not stay for the next opening.
    MostrarTelEmail(marcador);
    MostrarTelEmail();  // opened without one
    EXPECT_FALSE(g.Pendiente());
  }
  EXPECT_TRUE(habilitado);
  EXPECT_TRUE(sinMarcador);
  EXPECT_EQ(marcador.marcados, QStringList{"915551234"});
}

// Rows travel as text, each number between semicolons. Deleting has to go from the last to the
// first: with rows 1 and 3 of A B C D, removing D and then B leaves A and C. Going upwards,
// removing B would shift D to row 2, and row 3 would no longer exist.
TEST(ModeloTelEmail, SelectedRowsAreListedAndDeletedFromTheLast) {
  ModeloTelEmail m;
  m.Fijar({{"A"}, {"B"}, {"C"}, {"D"}});
  QItemSelectionModel sel(&m);
  // Selected in the order 3, 1 to show that the text lists them by row and not by time of
  // selection.
  sel.select(m.index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  sel.select(m.index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  const QString filas = ModeloTelEmail::UnboundRowsSelected(sel);
  EXPECT_EQ(filas, ";1;;3;");
  m.UnboundDeleteRows(filas);
  ASSERT_EQ(m.rowCount(), 2);
  EXPECT_EQ(m.Fila(0).value(0), "A");
  EXPECT_EQ(m.Fila(1).value(0), "C");
  // Of the two rows left, 7 is out of range, and x is no number at all.
  m.UnboundDeleteRows(";7;;x;");
  EXPECT_EQ(m.rowCount(), 2) << "rows that do not exist are passed over";
}

}  // namespace
}  // namespace vex
