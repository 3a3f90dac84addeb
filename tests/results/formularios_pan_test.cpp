// The official-form window over synthetic layouts and generated sheet pictures (test data).
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>

#include "entry/engine/secciones.h"
#include "entry/register/selec_codigo.h"
#include "results/formularios_imprimir.h"
#include "results/formularios_pan.h"
#include "results/formularios_selec.h"
#include "shell/configuracion.h"
#include "shell/globales.h"
#include "shell/principal.h"
#include "tests/results/formularios_base.h"

namespace vex::prueba {
namespace {

// The window's services with a calculator the test sets: none, no calculator.
class ConCalculadora : public PuertoFormularios {
 public:
  std::function<std::optional<QString>(const QString& inicial)> calculadora;
  std::optional<QString> Calculadora(const QString& inicial) override {
    return calculadora ? calculadora(inicial) : std::nullopt;
  }
};

class VentanaFormularios : public BaseFormularios {
 protected:
  void TearDown() override {
    ventana.reset();
    BaseFormularios::TearDown();
  }
  // A plain picture of a sheet in the edition folder, tall enough to scroll.
  void Hoja(const QString& nombre, int alto = 1380) {
    QImage im(599, alto, QImage::Format_RGB32);
    im.fill(QColor(250, 240, 200));
    ASSERT_TRUE(im.save(entorno.Edicion() + nombre, "JPG"));
  }
  // The holder picker answered with the code and the holder's caption.
  void Socio(const QString& codigo, const QString& titular) {
    guion.Formulario("SelecSocio", [codigo, titular](QDialog& d) {
      auto& s = static_cast<SelecSocio&>(d);
      s.Cmp(0)->setText(codigo);
      s.Cmp(1)->setText(titular);
      s.CmOp_Click(1);
    });
  }
  ImpresosPan& Abrir(const QString& clase, const QString& modelo, const QString& titulo = "Modelo 102") {
    ventana = std::make_unique<ImpresosPan>(servicios);
    ventana->Parametro = titulo;
    ventana->FijarImpreso(clase, modelo);
    ventana->show();
    return *ventana;
  }
  void Tecla(int tecla, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QLineEdit* c = Caja();
    ASSERT_NE(c, nullptr);
    QTest::keyClick(c, Qt::Key(tecla), m);
  }
  QLineEdit* Caja() {
    for (int i : {0, 1})
      if (ventana->Cmp(i)->isVisibleTo(ventana->PcFondo())) return ventana->Cmp(i);
    return nullptr;
  }
  // Pixels of the drawn sheet inside the box of the field in that tab slot that are not the
  // picture's or white.
  int Tinta(int slot) {
    const CampoImpreso& c = ventana->Form().Campo(ventana->HojaActual(), slot);
    const QImage& l = ventana->Lienzo();
    int n = 0;
    for (int y = Pixeles(c.PCurrY); y < Pixeles(c.PCurrY + c.PAlto); ++y)
      for (int x = Pixeles(c.PCurrX); x < Pixeles(c.PCurrX + c.PAncho); ++x) {
        const QColor p = l.pixelColor(x, y);
        if (p.blue() > p.red() + 60 || p.red() > p.blue() + 60) ++n;
      }
    return n;
  }
  void Clic(int slot) {
    const CampoImpreso& c = ventana->Form().Campo(ventana->HojaActual(), slot);
    ventana->ClickCampoHoja(Qt::LeftButton, Qt::NoModifier, QPoint(Pixeles(c.PCurrX) + 5, Pixeles(c.PCurrY) + 5));
  }

  ConCalculadora servicios;
  std::unique_ptr<ImpresosPan> ventana;
};

TEST_F(VentanaFormularios, AHolderOpensTheTypeOneLayoutSavesAndMovesThroughSheets) {
  Pos("1", 1, 0, 5, "N");
  Pos("1", 1, 1, 6, "N", "F=+01005+02001");
  Pos("1", 1, 2, 7, "A", "C=Nif", true, "102E", 19800);  // at the foot of the sheet
  Pos("1", 2, 0, 1, "N");
  Pos("1", 2, 1, 2, "A", "C=Nif");
  Hoja("102E101.JPG");
  Socio("T1", "Conyuge");
  ImpresosPan& v = Abrir("T", "102");
  ASSERT_TRUE(v.isVisible());
  EXPECT_EQ(v.windowTitle(), "Modelo 102 - U.Familiar Conyuge, hoja 1");
  EXPECT_EQ(v.LbCod()->text(), "Código  T1");
  EXPECT_EQ(v.CampoActual(), 0);
  EXPECT_EQ(Caja(), v.Cmp(0));
  EXPECT_EQ(Caja()->text(), "0,00");  // no formula, zero
  EXPECT_EQ(Tinta(0), 0);             // and nothing on the sheet
  EXPECT_EQ(v.PcMsg()->text().trimmed(), "Ayuda 5");

  Caja()->setText("-12,5");
  EXPECT_EQ(v.Cambiado(), -1);
  EXPECT_DOUBLE_EQ(v.Form().Campo(1, 0).ValorNume, -12.5);
  EXPECT_DOUBLE_EQ(v.Form().Campo(1, 1).ValorNume, -12.5);  // recalculated at once
  EXPECT_GT(Tinta(0), 0);
  Tecla(Qt::Key_Return);
  EXPECT_EQ(v.CampoActual(), 1);
  Tecla(Qt::Key_Down);
  EXPECT_EQ(v.CampoActual(), 2);
  EXPECT_EQ(Caja(), v.Cmp(1));
  EXPECT_GT(v.Vs()->value(), 0);  // scrolled down to the field
  // A register value typed here reaches the other sheet's field that takes the same "C=" value.
  Caja()->setText("99999999R");
  EXPECT_EQ(v.Form().Campo(2, 1).ValorAlfa, "99999999R");

  // Past the last accessible field: a beep, and the same field.
  const int antes = guion.Pitidos();
  Tecla(Qt::Key_Down);
  EXPECT_EQ(guion.Pitidos(), antes + 1);
  EXPECT_EQ(v.CampoActual(), 2);
  EXPECT_EQ(v.Vs()->value(), v.Vs()->maximum());

  v.Accion("&Grabar")->trigger();
  EXPECT_EQ(v.Cambiado(), 0);
  EXPECT_EQ(Filas("Codigo = 'ET1' AND Modelo = '102E' AND Tipo = 'C'"), 5);

  // Sheet 2 has no picture: told once per window.
  guion.Mensaje("No se ha encontrado la hoja 02 del modelo 102EC.");
  Tecla(Qt::Key_F7);
  EXPECT_EQ(v.HojaActual(), 2);
  EXPECT_EQ(v.windowTitle(), "Modelo 102 - U.Familiar Conyuge, hoja 2");
  EXPECT_EQ(Caja(), nullptr);
  v.GestionDeHojas(Qt::Key_F7);
  EXPECT_EQ(guion.Pitidos(), antes + 2);
  v.GestionDeHojas(Qt::Key_F5);
  EXPECT_EQ(v.HojaActual(), 1);
  v.GestionDeHojas(Qt::Key_F8);  // the message is not repeated
  EXPECT_EQ(v.HojaActual(), 2);

  guion.Mensaje("¿Salir del modelo?", rb::Si);
  v.close();
  EXPECT_FALSE(v.isVisible());
}

TEST_F(VentanaFormularios, ClicksNeedAnAccessibleFieldAndOneSheetIgnoresTheSheetKeys) {
  Pos("1", 1, 0, 1, "N");
  Pos("1", 1, 1, 2, "N", "F=+01001", false);
  Pos("1", 1, 2, 3, "A");
  Hoja("102E101.JPG");
  Socio("T1", "Declarante");
  ImpresosPan& v = Abrir("T", "102");
  ASSERT_EQ(v.CampoActual(), 0);
  EXPECT_FALSE(v.Accion("&Hoja/&Siguiente")->isVisible());
  Clic(1);
  EXPECT_EQ(guion.Pitidos(), 1);
  EXPECT_EQ(v.CampoActual(), 0);
  Clic(2);
  EXPECT_EQ(v.CampoActual(), 2);
  EXPECT_EQ(guion.Pitidos(), 1);
  for (int t : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8}) Tecla(t);
  EXPECT_EQ(guion.Pitidos(), 1);
  EXPECT_EQ(v.HojaActual(), 1);
  Tecla(Qt::Key_Up);  // over the locked field back to the first
  EXPECT_EQ(v.CampoActual(), 0);
  Tecla(Qt::Key_Up);
  EXPECT_EQ(guion.Pitidos(), 2);
  EXPECT_EQ(v.CampoActual(), 0);
  // Keys the amount type refuses.
  QTest::keyClicks(Caja(), "1a2");
  EXPECT_EQ(Caja()->text(), "12");

  const QImage foto = v.grab().toImage();
  EXPECT_FALSE(foto.isNull());
  foto.save(entorno.Raiz() + "ventana.png");
  guion.Mensaje("¿Grabar los cambios realizados?", rb::No);
  v.close();
}

TEST_F(VentanaFormularios, DeletingCleansTheMarkAndChangingTheCodeAsksToSave) {
  Pos("1", 1, 0, 1, "N");
  Hoja("102E101.JPG");
  BDRenta.Execute("INSERT INTO Liquidaciones (Codigo, Modelo, Tipo, Hoja, IndexCampo, TipoCampo, ValorNume) "
                  "VALUES ('ET1', '102E', 'D', 1, 1, 'N', 40)");
  Socio("T1", "Declarante");
  ImpresosPan& v = Abrir("T", "102");
  EXPECT_EQ(Caja()->text(), "40,00");
  Caja()->setText("41");
  guion.Mensaje("¿Eliminar los datos de este trimestre?", rb::Si);
  guion.Mensaje("¿Salir del modelo?", rb::No);
  v.Accion("&Eliminar")->trigger();
  EXPECT_TRUE(v.isVisible());
  EXPECT_EQ(Filas("1 = 1"), 0);
  EXPECT_EQ(v.Cambiado(), 0);

  Caja()->setText("42");
  guion.Mensaje("¿Grabar los cambios realizados?", rb::Si);
  Socio("T1", "Declarante");
  v.Accion("&Impreso/&Cambio de Código")->trigger();
  EXPECT_EQ(Filas("ValorNume = 42"), 1);
  EXPECT_EQ(Caja()->text(), "42,00");

  // A picker left without an answer keeps the window as it was.
  guion.Formulario("SelecSocio", [](QDialog& d) { static_cast<SelecSocio&>(d).CmOp_Click(0); });
  v.OpCambioCodigo();
  EXPECT_TRUE(v.isVisible());
  guion.Mensaje("¿Salir del modelo?", rb::Si);
  v.close();
}

// Escape leaves the window as its closing does, with its questions: typed values are not lost
// unasked, and "No" to leaving an unchanged form keeps it.
TEST_F(VentanaFormularios, EscapeAsksAsTheClosingDoes) {
  Pos("1", 1, 0, 1, "N");
  Hoja("102E101.JPG");
  Socio("T1", "Declarante");
  ImpresosPan& v = Abrir("T", "102");
  ASSERT_NE(Caja(), nullptr);
  QApplication::setActiveWindow(&v);
  guion.Mensaje("¿Salir del modelo?", rb::No);
  Tecla(Qt::Key_Escape);
  EXPECT_TRUE(v.isVisible());
  QTest::keyClicks(Caja(), "41");
  EXPECT_EQ(v.Cambiado(), -1);
  guion.Mensaje("¿Grabar los cambios realizados?", rb::Si);
  Tecla(Qt::Key_Escape);
  EXPECT_FALSE(v.isVisible());
  EXPECT_EQ(Filas("ValorNume = 41"), 1);
}

TEST_F(VentanaFormularios, RefusedModelsAndMissingLayoutsCloseWithoutQuestions) {
  struct Caso {
    QString modelo, mensaje;
  } casos[] = {{"104", "En esta versión no está disponible la impresión de los modelos en euros."},
               {"214", "En esta versión no está disponible la impresión de los modelos en euros."},
               {"102", "No hay posiciones para el modelo 102E"}};
  for (const Caso& c : casos) {
    if (c.modelo == "102") {
      Socio("T1", "Declarante");
    } else {
      guion.Formulario("SelecCodigo", [](QDialog& d) {
        auto& s = static_cast<SelecCodigo&>(d);
        s.Cmp(0)->setText("T1");
        s.Cmp(1)->setText("2");
        s.CmOp_Click(1);
      });
    }
    guion.Mensaje(c.mensaje);
    ImpresosPan& v = Abrir("T", c.modelo);
    EXPECT_FALSE(v.isVisible()) << c.modelo.toStdString();
    EXPECT_EQ(v.Cambiado(), 99);
  }
}

TEST_F(VentanaFormularios, TheQuarterDialogChecksCodeAndQuarter) {
  struct Caso {
    QString codigo, trimestre, hallazgos;
  } casos[] = {
      {"T1", "5", "- El valor del trimestre ha de ser  1,2,3 ó 4."},
      {"T1", "10", "- El valor del trimestre ha de ser  1,2,3 ó 4."},
      {"T1", "", "- El valor del trimestre ha de ser  1,2,3 ó 4."},
      {"T1", "0", "- El valor del trimestre ha de ser  1,2,3 ó 4."},
      {"X", "2", "- No existe el código X."},
      {"", "1", "- Se ha de informar un Código."},
      {"X", "9", "- No existe el código X.\n- El valor del trimestre ha de ser  1,2,3 ó 4."},
  };
  for (const Caso& c : casos) {
    SelecCodigo d("");
    d.show();
    d.Cmp(0)->setText(c.codigo);
    d.Cmp(1)->setMaxLength(5);
    d.Cmp(1)->setText(c.trimestre);
    guion.Mensaje("Verificar los siguientes datos:\n\n" + c.hallazgos + "\n");
    d.CmOp_Click(1);
    EXPECT_TRUE(d.Parametro.isEmpty()) << c.codigo.toStdString() << "/" << c.trimestre.toStdString();
  }
  SelecCodigo d("");
  d.show();
  d.Cmp(0)->setText("T1");
  d.Cmp(1)->setText("1");
  d.CmOp_Click(1);
  EXPECT_EQ(d.Parametro, "E,1,T1");
  EXPECT_EQ(LeerIni(FicheroIniGeneral, "General", "UltimoCodigoKWO"), "T1");

  SelecCodigo anual("A");
  anual.show();
  EXPECT_FALSE(anual.Cmp(1)->isVisible());
  SelecCodigo cuarto("4");
  cuarto.show();
  EXPECT_FALSE(cuarto.Cmp(1)->isEnabled());
  EXPECT_EQ(cuarto.Cmp(1)->text(), "4");
}

TEST_F(VentanaFormularios, InitialisingASheetHelpFilesAndALayoutErrorWhileTyping) {
  Pos("1", 1, 0, 1, "N");
  Pos("1", 1, 1, 2, "A", "C=Apellido1");
  Pos("1", 1, 2, 3, "A", "D=XS01001P");
  Pos("1", 1, 3, 4, "N", "F=+01001+09001", false);
  Pos("1", 1, 4, 5, "N", "F=+01001", false);
  Hoja("102E101.JPG");
  Carpetas::Escribir(entorno.Edicion() + "AYU10202 Instrucciones.pdf", "%PDF");
  Carpetas::Escribir(entorno.Edicion() + "AYU10801 Otro.pdf", "%PDF");
  Carpetas::Escribir(entorno.Edicion() + "AYU10209 Fuera.pdf", "%PDF");
  Socio("T1", "Declarante");
  ImpresosPan& v = Abrir("T", "102");
  QAction* ayuda = v.Accion("&Ayuda");
  ASSERT_NE(ayuda, nullptr);
  EXPECT_TRUE(ayuda->isVisible());
  int vistas = 0;
  for (QAction* a : ayuda->menu()->actions())
    if (a->isVisible()) {
      ++vistas;
      EXPECT_EQ(a->text(), "Instrucciones");
      EXPECT_EQ(a->property("Tag").toString(), entorno.Edicion() + "AYU10202 Instrucciones.pdf");
    }
  EXPECT_EQ(vistas, 1);
  EXPECT_EQ(ayuda->menu()->actions()[1]->text(), "Instrucciones");  // entry 02 is the second

  // The recalculation of a typed value stops at the reference to a sheet the form lacks.
  RegistroErrores registro;
  {
    InformeEnCurso enCurso(&registro);
    Caja()->setText("7");
  }
  ASSERT_EQ(registro.Entradas().size(), 1u);
  EXPECT_EQ(registro.Entradas()[0].rutina, "Cmp_Change()");
  EXPECT_TRUE(registro.Entradas()[0].descripcion.contains("hoja 9")) << registro.Entradas()[0].descripcion.toStdString();
  EXPECT_DOUBLE_EQ(v.Form().Campo(1, 4).ValorNume, 0);
  EXPECT_EQ(v.Form().Campo(1, 2).ValorAlfa, "S");  // before the error: the mark follows the value

  // Initialising the sheet: register values again, the condition mark left blank.
  v.Form().Campo(1, 1).ValorAlfa = "OTRO";
  guion.Mensaje("¿Inicializar los campos de esta hoja?", rb::Si);
  {
    InformeEnCurso enCurso(&registro);
    v.Accion("&Hoja/Inicializar &Campos")->trigger();
  }
  EXPECT_DOUBLE_EQ(v.Form().Campo(1, 0).ValorNume, 0);
  EXPECT_EQ(v.Form().Campo(1, 1).ValorAlfa, "GARCIA");
  EXPECT_EQ(v.Form().Campo(1, 2).ValorAlfa, "");
  EXPECT_EQ(v.Cambiado(), -1);
  EXPECT_EQ(v.CampoActual(), 0);
  guion.Mensaje("¿Grabar los cambios realizados?", rb::No);
  v.close();
  EXPECT_EQ(Filas("1 = 1"), 0);
}

TEST_F(VentanaFormularios, TheCalculatorServesAmountsAndThePageKeysScroll) {
  Pos("1", 1, 0, 1, "N");
  Pos("1", 1, 1, 2, "A");
  Pos("1", 1, 2, 3, "P", {}, true, "102E", 19800);
  Hoja("102E101.JPG");
  Socio("T1", "Declarante");
  ImpresosPan& v = Abrir("T", "102");
  std::vector<QString> abiertas;
  servicios.calculadora = [&](const QString& inicial) -> std::optional<QString> {
    abiertas.push_back(inicial);
    return std::nullopt;
  };
  Tecla(Qt::Key_F4);   // "N"
  Tecla(Qt::Key_Down);
  Tecla(Qt::Key_F4);   // "A": no calculator
  EXPECT_EQ(abiertas.size(), 1u);
  servicios.calculadora = {};
  Tecla(Qt::Key_F4);
  EXPECT_EQ(abiertas.size(), 1u);

  ASSERT_TRUE(v.Vs()->isVisible());
  Tecla(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(v.CampoActual(), 2);
  EXPECT_EQ(v.Vs()->value(), v.Vs()->maximum());
  Tecla(Qt::Key_PageUp);
  EXPECT_EQ(v.Vs()->value(), v.Vs()->maximum() - v.Vs()->singleStep());
  Tecla(Qt::Key_PageDown);
  EXPECT_EQ(v.Vs()->value(), v.Vs()->maximum());
  Tecla(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(v.CampoActual(), 0);
  EXPECT_EQ(v.Vs()->value(), 0);
  guion.Mensaje("¿Salir del modelo?", rb::Si);
  v.close();
}

TEST_F(VentanaFormularios, TheMainMenuEntriesOpenTheWindowForTheirModels) {
  ImpresionFormularios impresion;
  Pos("1", 1, 0, 1, "N", {}, true, "108E");
  Hoja("108E101.JPG");
  guion.Formulario("ImpresosPan", [this](QDialog& d) {
    auto& v = static_cast<ImpresosPan&>(d);
    EXPECT_EQ(v.windowTitle(), "Modelo 108 - U.Familiar Hijo 3, hoja 1");
    EXPECT_EQ(v.Form().tipo, "3");
    EXPECT_EQ(v.Cmp(0)->font().pointSize(), 8);
    guion.Mensaje("¿Salir del modelo?", rb::Si);
    v.close();
  });
  guion.Formulario("SelecCodigo", [](QDialog& d) {
    auto& s = static_cast<SelecCodigo&>(d);
    s.Cmp(0)->setText("T1");
    s.Cmp(1)->setText("3");
    s.CmOp_Click(1);
  });
  AbrirImpresosPan("108", impresion);
  EXPECT_FALSE(guion.Pendiente());
}

}  // namespace
}  // namespace vex::prueba
