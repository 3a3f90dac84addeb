// The reference windows: what they hand back, the checks of a new code's import, the
// "Ratificar" viewer and the hidden box of F1.
#include "agency/ref_borrador.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <map>

#include "entry/register/entrada_datos.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "tests/agency/importacion_prueba.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

class Referencias : public prueba::ConBases {
 protected:
  void SetUp() override {
    prueba::ConBases::SetUp();
    BDGeneral.Execute("INSERT INTO Contribuyentes (Codigo, NIF, Apellido1) VALUES ('T1', '12345678Z', 'GARCIA')");
    BDRenta.Execute("INSERT INTO MiembrosUF (Codigo, Parentesco, NIF, Apellido1, Nombre) VALUES (?, ?, ?, ?, ?)",
                    {"T1", "Cónyuge", "87654321X", "LOPEZ", "EVA"});
  }
  static void Tecla(QWidget& w, int tecla) {
    QKeyEvent k(QEvent::KeyPress, tecla, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &k);
  }
  static QByteArray Recibido(const QString& programa) { return prueba::Recibido(programa); }
  CampoFicha ficha = [](int c) {
    const std::map<int, QString> f{{0, "T1"}, {1, "GARCIA"}, {19, "12345678Z"}, {67, "GUARDADA1"}, {68, "GUARDADA2"}};
    return f.count(c) ? f.at(c) : QString();
  };
};

TEST_F(Referencias, TheTaxpayersWindowHandsBackWhatWasAsked) {
  struct Caso {
    int boton;
    std::optional<bool> respuesta;
    const char* visible;
  } casos[] = {{0, std::nullopt, ""}, {1, false, ""}, {2, true, "S"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.boton);
    GrabarIni(FicheroIniGeneral, "DatosFiscales", "Visible", "");
    RefBorrador w(" REF1 ", "", true, ficha);
    EXPECT_EQ(w.Cmp(0).text(), " REF1 ");
    w.ChVer().setChecked(true);
    w.CmOp_Click(c.boton);
    EXPECT_EQ(w.Respuesta(), c.respuesta);
    EXPECT_EQ(w.Declarante(), "REF1");
    EXPECT_EQ(LeerIni(FicheroIniGeneral, "DatosFiscales", "Visible"), c.visible);
  }
}

TEST_F(Referencias, ImportNeedsAReferenceAndTheSpouseNeedsASpouse) {
  RefBorrador w("A", "", false, ficha);
  EXPECT_FALSE(w.Cmp(1).isEnabled());
  EXPECT_TRUE(w.CmOp(2).isEnabled());
  w.Cmp(0).setText("  ");
  EXPECT_FALSE(w.CmOp(2).isEnabled());
  w.CmOp_Click(1);
  EXPECT_EQ(w.Respuesta(), false);
  EXPECT_EQ(w.Declarante(), "");
}

TEST_F(Referencias, F1ShowsAndHidesTheBoxUncheckingIt) {
  for (int ventana : {1, 2}) {
    SCOPED_TRACE(ventana);
    std::unique_ptr<QDialog> w;
    QLineEdit* campo;
    QCheckBox* ver;
    if (ventana == 1) {
      auto* r = new RefBorrador("A", "B", true, ficha);
      campo = &r->Cmp(1), ver = &r->ChVer(), w.reset(r);
    } else {
      auto* r = new RefBorrador2;
      campo = &r->Cmp(5), ver = &r->ChVer(), w.reset(r);
    }
    EXPECT_TRUE(ver->isHidden());
    Tecla(*campo, Qt::Key_F1);
    EXPECT_FALSE(ver->isHidden());
    ver->setChecked(true);
    Tecla(*campo, Qt::Key_F1);
    EXPECT_TRUE(ver->isHidden());
    EXPECT_FALSE(ver->isChecked());
  }
}

TEST_F(Referencias, TheFieldWithTheFocusIsHighlightedAndTheNifChecked) {
  RefBorrador2 w;
  QFocusEvent entra(QEvent::FocusIn), sale(QEvent::FocusOut);
  QCoreApplication::sendEvent(&w.Cmp(3), &entra);
  EXPECT_TRUE(w.Resalte().isVisibleTo(&w));
  EXPECT_EQ(w.Resalte().geometry(), w.Cmp(3).geometry().adjusted(-1, -1, 1, 1));
  QCoreApplication::sendEvent(&w.Cmp(3), &sale);
  EXPECT_FALSE(w.Resalte().isVisibleTo(&w));
  // Enter in a NIF field gives the DNI its letter.
  w.Cmp(4).setText(" 12345678 ");
  Tecla(w.Cmp(4), Qt::Key_Return);
  EXPECT_EQ(w.Cmp(4).text(), "12345678Z");
  w.Cmp(5).setText("12345678");
  Tecla(w.Cmp(5), Qt::Key_Return);
  EXPECT_EQ(w.Cmp(5).text(), "12345678");
}

TEST_F(Referencias, RatifyOpensTheViewerWithTheStoredReferences) {
  const QString visor = prueba::ProgramaQueAnota(RutaAplicacion + "Zandrel2023.Exe");
  RefBorrador w("EDITADA", "", true, ficha);
  prueba::Guion g;
  g.Mensaje("Se ha de informar el número de referencia.");
  w.CmRat_Click(1);
  EXPECT_FALSE(g.Pendiente());
  w.CmRat_Click(0);
  EXPECT_EQ(Recibido(visor), "/Z=1,/E=22,/N=12345678Z,/R=GUARDADA1,/C=D\n");
  QFile::remove(visor + ".args");
  w.Cmp(1).setText("X");
  w.CmRat_Click(1);
  EXPECT_EQ(Recibido(visor), "/Z=1,/E=22,/N=87654321X,/R=GUARDADA2,/C=C\n");
}

TEST_F(Referencias, ANewCodesImportIsCheckedInOrder) {
  const char* yaExiste =
      "\nEl código de declaración 'T1'  ya existe en la base de datos.\n\n"
      "Si desea utilizar este código debe realizar la importación de los datos fiscales desde la 'Entrada de datos' con "
      "la opción 'AEAT Importar'.\n\n"
      "Si desea comprobar los códigos que ya existen en la base de datos utilice el botón de ayuda 'Ver los códigos "
      "existentes ...'\n\n";
  struct Caso {
    std::array<const char*, 7> campos;
    QString mensaje;
  } casos[] = {
      {{" T1 ", "", "", "", "", "", ""}, yaExiste},
      {{"T1", "12345678Z", "", "", "", "", "R"}, yaExiste},
      {{"", "12345678Z", "", "R", "", "", ""}, "Se ha de informar un código de declaración."},
      {{"N1", " ", "", "", "", "", " "}, "Se ha de informar algún NIF y número de referencia."},
      {{"N1", "", "", "R", "", "", ""}, "Se ha de informar el NIF del declarante."},
      {{"N1", "12345678Z", "", "", "", "", ""}, "Se ha de informar el número de referencia del declarante."},
      {{"N1", "", "", "", "87654321X", "", "R2"}, "Se ha de informar el NIF y el número de referencia del declarante."},
      {{"N1", "12345678Z", "", "R", "", "", "R2"}, "Se ha de informar el NIF del cónyuge."},
      {{"N1", "12345678Z", "", "R", "87654321X", "", ""}, "Se ha de informar el número de referencia del cónyuge."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mensaje.toStdString());
    RefBorrador2 w;
    for (int i = 0; i < 7; ++i) w.Cmp(i).setText(c.campos[size_t(i)]);
    prueba::Guion g;
    g.Mensaje(c.mensaje);
    w.CmOp_Click(1);
    EXPECT_FALSE(g.Pendiente());
    EXPECT_EQ(g.Vistas().size(), 1u);
  }
}

TEST_F(Referencias, ANewCodesImportOpensTheImportWithItsTag) {
  const QString nubo = NuboSimulado();
  Datos(nubo, {prueba::LineaRta('2', "EMPRESA", "A", 100, 0)});
  RefBorrador2 w;
  for (const auto& [i, t] : {std::pair{0, "N1"}, std::pair{1, "12345678Z"}, std::pair{2, "GARCIA"}, std::pair{3, "R1"}})
    w.Cmp(i).setText(t);
  prueba::Guion g;
  g.Formulario("DatosFiscales", [](QDialog& d) {
    auto& v = static_cast<DatosFiscales&>(d);
    v.Form_Activate();
    EXPECT_TRUE(v.Estado().codigoNuevo);
    EXPECT_EQ(v.Estado().codigo, "N1");
    EXPECT_FALSE(v.Estado().hayConyuge);
    EXPECT_EQ(v.LineasDF().size(), 1);
  });
  w.CmOp_Click(1);
  EXPECT_FALSE(g.Pendiente());
  // The surname is not handed over.
  EXPECT_TRUE(prueba::Entorno::Leer(nubo + ".args").startsWith("/E=2022,/N=12345678Z,/A=,/R="));
}

TEST_F(Referencias, TheWindowsFitTheScreen) {
  RefBorrador uno("A", "B", true, ficha);
  RefBorrador2 dos;
  for (QDialog* w : {static_cast<QDialog*>(&uno), static_cast<QDialog*>(&dos)}) {
    w->show();
    EXPECT_LE(w->frameGeometry().width(), 1366) << w->objectName().toStdString();
    EXPECT_LE(w->frameGeometry().height(), 768) << w->objectName().toStdString();
    if (const QString salida = qEnvironmentVariable("VEX_CAPTURA"); !salida.isEmpty())
      w->grab().save(salida + "/" + w->objectName() + ".png");
    w->hide();
  }
}

// The main-menu entry's window opens; the taxpayer form's reference dialog is what its port
// opens.
TEST_F(Referencias, TheEntrysWindowOpensAndTheTaxpayerFormsDialogAnswersTheReferences) {
  prueba::Guion g;
  g.Formulario("RefBorrador2", [](QDialog& d) { d.reject(); });
  Modal<RefBorrador2>();
  g.Formulario("RefBorrador", [](QDialog& d) {
    auto& r = static_cast<RefBorrador&>(d);
    EXPECT_EQ(r.Cmp(0).text(), "R1");
    EXPECT_FALSE(r.Cmp(1).isEnabled());
    r.Cmp(0).setText(" R9 ");
    r.CmOp_Click(2);
  });
  QString declarante = "R1", conyuge;
  EXPECT_EQ(RefBorradorEntradaDatos(declarante, conyuge, false, nullptr), true);
  EXPECT_EQ(declarante, "R9");
  EXPECT_FALSE(g.Pendiente());
}

}  // namespace
}  // namespace vex
