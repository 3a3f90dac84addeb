// A married taxpayer's return entered as an adviser enters it, once with the keyboard alone and
// once with the mouse alone: the taxpayer, his wife and their disabled son, a job of each, his
// let flat with its depreciation, her taxi in modules; then "Calcular" and the result screen,
// whose figures are worked out below from the law.
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <map>

#include "entry/engine/estado_mnt.h"
#include "entry/register/brw_mnt.h"
#include "results/precalculo.h"
#include "tests/recorridos/programa.h"

namespace vex::prueba {
namespace {

// The result screen's income-tax figures by label (LbImp_N) of each return; "" a blank line (a
// zero shows blank). Both spouses file individually; they live in Castilla-La Mancha, whose scale
// in 2022 has the state's brackets and rates (Ley 8/2013 de Castilla-La Mancha, art. 13 bis).
//
// Their son, 12, with a 33 % disability since 2015, lives with both: each parent takes half of
// the first descendant's 2.400,00 (Ley 35/2006, arts. 58.1 and 61.1.ª) and half of the 3.000,00
// for a disability of 33 % to 64 % (art. 60.2), besides his own 5.550,00 (art. 57): 8.250,00,
// which the scale charges at 9,5 %: 783,75 on each scale. Each parent works with social security,
// so each takes half of the 1.200,00 a year for a disabled descendant (art. 81 bis.1.a and
// 81 bis.3): 600,00, below either's contributions. The regional family deductions wait for a base
// of 27.000,00 at most (Ley 8/2013 de Castilla-La Mancha, art. 13), above which both bases lie.
const std::map<int, QString> kFigurasDeclarante = {
    // His job: 30.000,00 less 1.905,00 of social security and the 2.000,00 of other expenses
    // (art. 19.2.f); 28.095,00 before them is above 19.747,50, so no reduction (art. 20).
    {0, "30.000,00"},
    {2, "1.905,00"},
    {5, "2.000,00"},
    {9, "26.095,00"},
    // The flat, let the whole year for 9.000,00: 300,00 of property tax, 420,00 of community
    // costs and the depreciation (art. 23.1.b; Real Decreto 439/2007, art. 14): 3 % of the larger
    // of the building's part of its cost and its cadastral value. The building is 24.000,00 of a
    // cadastral value of 60.000,00, 0,4 of the cost of 150.000,00 and 12.000,00 of expenses:
    // 64.800,00, whose 3 % is 1.944,00. Expenses 2.664,00, net 6.336,00; let without reduction.
    {10, "9.000,00"},
    {13, "2.664,00"},
    {16, "6.336,00"},
    {21, ""},
    {25, ""},
    // General base 26.095,00 + 6.336,00.
    {37, "32.431,00"},
    {45, "32.431,00"},
    {46, "5.550,00"},
    {47, "1.200,00"},
    {49, "1.500,00"},
    {50, "8.250,00"},
    // Scale on the base: 2.112,75 up to 20.200,00 and 15 % of the 12.231,00 above: 1.834,65
    // (art. 63.1); the same regional. Less the minimum's 783,75: 3.163,65 on each.
    {52, "3.947,40"},
    {53, "3.947,40"},
    {55, "783,75"},
    {56, "783,75"},
    {70, "3.163,65"},
    {73, "3.163,65"},
    {72, "3.163,65"},
    {75, "3.163,65"},
    {97, "6.327,30"},
    // 4.500,00 withheld from his pay; then the 600,00 for his son.
    {105, "4.500,00"},
    {114, "4.500,00"},
    {115, "1.827,30"},
    {120, "600,00"},
    {121, "1.227,30"},
};
const std::map<int, QString> kFigurasConyuge = {
    // Her job: 26.000,00 less 1.651,00 and 2.000,00; 24.349,00 before them, no reduction.
    {0, "26.000,00"},
    {2, "1.651,00"},
    {5, "2.000,00"},
    {9, "22.349,00"},
    {10, ""},
    {16, ""},
    // Her taxi (heading 721.2, Orden HFP/1335/2021, Anexo II): herself, one unit of the
    // non-salaried staff at 7.656,89, and 40 thousand kilometres at 45,08: 1.803,20; 9.460,09,
    // no staff, no incentive, a city of over 100.000 inhabitants (special index 1,00). The
    // general reduction of 2022, 15 % (Orden HFP/1335/2021, disposición adicional primera, as
    // the agency's Manual práctico de Renta 2022 gives it for 2022): 1.419,01; net 8.041,08.
    {21, "8.041,08"},
    {25, "8.041,08"},
    // General base 22.349,00 + 8.041,08.
    {37, "30.390,08"},
    {45, "30.390,08"},
    {46, "5.550,00"},
    {47, "1.200,00"},
    {49, "1.500,00"},
    {50, "8.250,00"},
    // 2.112,75 and 15 % of 10.190,08: 1.528,51; less 783,75: 2.857,51 on each scale.
    {52, "3.641,26"},
    {53, "3.641,26"},
    {55, "783,75"},
    {56, "783,75"},
    {70, "2.857,51"},
    {73, "2.857,51"},
    {72, "2.857,51"},
    {75, "2.857,51"},
    {97, "5.715,02"},
    // 3.100,00 withheld from her pay, no instalment of the taxi; the 600,00 for her son.
    {105, "3.100,00"},
    {114, "3.100,00"},
    {115, "2.615,02"},
    {120, "600,00"},
    {121, "2.015,02"},
};

// The whole road walked with the keys, or with the mouse.
enum class Manera { kTeclado, kRaton };

class Usuario : public Programa, public ::testing::WithParamInterface<Manera> {
 protected:
  void SetUp() override {
    Programa::SetUp();
    raton_ = GetParam() == Manera::kRaton;
    declarante_.clear();
    conyuge_.clear();
  }

  static QWidget* Foco() { return QApplication::focusWidget(); }

  // The window made the active one, as the window system makes a window that opens or the one
  // that a closed dialog leaves on top.
  static void Activar(QWidget& w) {
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w)) << w.objectName().toStdString();
    QCoreApplication::processEvents();
  }

  // What a key or a click posts (the Tab of Enter, the Tabs that pass over display fields) is
  // handled before the next one, as between a user's keys.
  static void Asentar() {
    for (int n = 0; n < 20; ++n) {
      QWidget* antes = Foco();
      QCoreApplication::processEvents();
      if (Foco() == antes) return;
    }
  }

  static QLineEdit* Campo(QWidget& f, int campo) {
    auto* c = f.findChild<QLineEdit*>(QStringLiteral("Cmp_%1").arg(campo));
    EXPECT_NE(c, nullptr) << f.objectName().toStdString() << " has no field " << campo;
    return c;
  }

  // ---- The keyboard: every key goes to the widget with the focus ----

  static void Tecla(int tecla, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* w = Foco();
    ASSERT_NE(w, nullptr) << "no widget has the focus";
    QTest::keyClick(w, Qt::Key(tecla), mods);
    Asentar();
  }

  // The text typed key by key where the focus is.
  static void Escribir(const QString& texto) {
    for (const QChar ch : texto) {
      QWidget* w = Foco();
      ASSERT_NE(w, nullptr) << "no widget has the focus";
      if (ch.unicode() < 128) {
        QTest::keyClick(w, char(ch.unicode()));
      } else {
        QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
      }
    }
    Asentar();
  }

  // Tab, or Shift+Tab, pressed until the widget has the focus.
  static void TabHasta(QWidget& ventana, QWidget* destino, bool atras = false) {
    ASSERT_NE(destino, nullptr);
    for (int n = 0; Foco() != destino; ++n) {
      ASSERT_LT(n, 400) << ventana.objectName().toStdString() << ": Tab never reaches " << destino->objectName().toStdString();
      Tecla(atras ? Qt::Key_Backtab : Qt::Key_Tab, atras ? Qt::ShiftModifier : Qt::NoModifier);
    }
  }
  static void IrA(QWidget& f, int campo, bool atras = false) { TabHasta(f, Campo(f, campo), atras); }

  // The button reached with Tab and pressed with the space bar.
  static void PulsarTeclado(QWidget& ventana, const QString& boton) {
    ASSERT_NO_FATAL_FAILURE(TabHasta(ventana, ventana.findChild<QPushButton*>(boton)));
    Tecla(Qt::Key_Space);
  }

  // The list field reached with Tab, which opens its list; the option reached with its initial
  // (again for the next option with it) and taken with Enter, which moves on.
  static void ElegirTeclas(QWidget& f, int campo, const QString& opcion) {
    ASSERT_NO_FATAL_FAILURE(IrA(f, campo));
    auto* c = static_cast<QLineEdit*>(Foco());
    auto* ls = f.findChild<QListWidget*>("LsCmp");
    ASSERT_TRUE(ls && ls->isVisible()) << "field " << campo << " opens no list";
    const auto actual = [ls] { return ls->currentItem() ? ls->currentItem()->text().trimmed() : QString(); };
    for (int n = 0; actual() != opcion; ++n) {
      ASSERT_LT(n, ls->count()) << "\"" << opcion.toStdString() << "\" is not reached by its initial";
      ASSERT_NO_FATAL_FAILURE(Escribir(opcion.left(1).toLower()));
    }
    Tecla(Qt::Key_Return);
    EXPECT_EQ(c->text().trimmed(), opcion) << "field " << campo;
    EXPECT_NE(Foco(), c) << "Enter moves on";
  }

  // ---- The mouse: clicks through the window, on whatever lies under the pointer ----

  static void ClicEn(QWidget& w, QPoint punto) {
    QWidget* ventana = w.window();
    QTest::mouseClick(ventana->windowHandle(), Qt::LeftButton, {}, w.mapTo(ventana, punto));
    Asentar();
  }
  static void Clic(QWidget& w) { ClicEn(w, w.rect().center()); }

  // A field clicked, its scrolling panel moved first with clicks on the bar until it shows whole.
  static void ClicCampo(QWidget& f, int campo) {
    QLineEdit* c = Campo(f, campo);
    ASSERT_NE(c, nullptr);
    for (QWidget* p = c->parentWidget(); p; p = p->parentWidget())
      if (auto* area = qobject_cast<QScrollArea*>(p)) {
        QScrollBar* barra = area->verticalScrollBar();
        for (int n = 0;; ++n) {
          const QRect g(c->mapTo(area->viewport(), QPoint(0, 0)), c->size());
          if (area->viewport()->rect().contains(g)) break;
          ASSERT_LT(n, 40) << "field " << campo << " never shows";
          const bool abajo = g.top() > 0;
          ClicEn(*barra, QPoint(barra->width() / 2, abajo ? barra->height() - 20 : 20));
        }
        break;
      }
    ASSERT_TRUE(c->isEnabled()) << "field " << campo << " is disabled";
    Clic(*c);
    ASSERT_EQ(Foco(), c) << "the click on field " << campo << " gives it no focus";
  }

  // The option clicked in the list open beside its field, however the field was entered.
  static void ClicOpcion(QWidget& f, int campo, const QString& opcion) {
    auto* ls = f.findChild<QListWidget*>("LsCmp");
    ASSERT_TRUE(ls && ls->isVisible()) << "field " << campo << " shows no list";
    const QList<QListWidgetItem*> items = ls->findItems(opcion, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << "\"" << opcion.toStdString() << "\"";
    const QRect r = ls->visualItemRect(items[0]);
    ASSERT_TRUE(ls->viewport()->rect().contains(r)) << "\"" << opcion.toStdString() << "\" shows whole";
    ClicEn(*ls->viewport(), r.center());
    EXPECT_EQ(Campo(f, campo)->text().trimmed(), opcion) << "field " << campo;
    EXPECT_NE(Foco(), Campo(f, campo)) << "the click moves on";
  }

  // The list field clicked, which opens its list, and the option clicked.
  static void ElegirRaton(QWidget& f, int campo, const QString& opcion) {
    ASSERT_NO_FATAL_FAILURE(ClicCampo(f, campo));
    ASSERT_NO_FATAL_FAILURE(ClicOpcion(f, campo, opcion));
  }

  // ---- The roads' common steps ----

  // The section form behind the taxpayer form's tab, active as it opens, worked by trabajo,
  // which leaves it; the taxpayer form active again.
  static void SeccionActiva(Guion& g, EntradaDatos& e, int pestana, const QString& nombre,
                            const std::function<void(FormularioMnt&)>& trabajo) {
    AbrirSeccion(g, e, pestana, nombre, [&](FormularioMnt& f) {
      Activar(f);
      trabajo(f);
    });
    Activar(e);
  }

  // A detail dialog opened by its picture on the form, worked by trabajo; the form active again
  // afterwards.
  static void Dialogo(Guion& g, FormularioMnt& f, const QString& imagen, const QString& nombre,
                      const std::function<void(QDialog&)>& trabajo) {
    g.Formulario(nombre, [&](QDialog& d) {
      Activar(d);
      trabajo(d);
      EXPECT_FALSE(d.isVisible()) << nombre.toStdString() << " stays open";
    });
    Pulsar(f, imagen);
    EXPECT_FALSE(g.Pendiente()) << nombre.toStdString();
    Activar(f);
    Asentar();
  }

  // The result screen's figures of both returns: the list's first return as it opens, the
  // spouse's chosen in it by elegirConyuge.
  static void Resultados(Guion& g, const std::function<void(Precalculo&, QComboBox&)>& elegirConyuge,
                         const std::function<void(Precalculo&)>& salir) {
    g.Formulario("Precalculo", [&](QDialog& d) {
      auto& p = static_cast<Precalculo&>(d);
      // The program runs it modal over the modal taxpayer form; the script shows it, and a
      // window that is not modal would have the taxpayer form's modality block its clicks.
      p.hide();
      p.setWindowModality(Qt::ApplicationModal);
      p.show();
      p.Form_Activate();
      Activar(p);
      auto* lista = p.findChild<QComboBox*>("Cb_0");
      ASSERT_NE(lista, nullptr);
      ASSERT_EQ(lista->count(), 2);
      EXPECT_EQ(lista->itemText(0), "Declarante");
      EXPECT_EQ(lista->itemText(1), "Cónyuge");
      for (const auto& [i, importe] : kFigurasDeclarante) declarante_[i] = Etiqueta(p, QStringLiteral("LbImp_%1").arg(i));
      elegirConyuge(p, *lista);
      EXPECT_EQ(lista->currentIndex(), 1);
      for (const auto& [i, importe] : kFigurasConyuge) conyuge_[i] = Etiqueta(p, QStringLiteral("LbImp_%1").arg(i));
      salir(p);
    });
  }

  static void FigurasComo(const std::map<int, QString>& esperadas, std::map<int, QString>& vistas, const char* quien) {
    for (const auto& [i, importe] : esperadas) EXPECT_EQ(vistas[i], importe) << quien << " LbImp_" << i;
  }

  // The stored rows of the code in the table, each the trimmed texts of the columns, by Contador.
  static std::vector<QStringList> Filas(const QString& tabla, const QStringList& columnas) {
    std::vector<QStringList> filas;
    jet::Database& bd = tabla == QLatin1String("Contribuyentes") ? BDGeneral : BDRenta;
    const QString orden = tabla == QLatin1String("Contribuyentes") ? QString() : QStringLiteral(" ORDER BY Contador");
    jet::Recordset rs = bd.OpenRecordset("SELECT [" + columnas.join("], [") + "] FROM [" + tabla + "] WHERE Codigo = ?" + orden,
                                         jet::dbOpenSnapshot, 0, {QStringLiteral("R1")});
    for (; !rs.Eof(); rs.MoveNext()) {
      QStringList f;
      for (int k = 0; k < columnas.size(); ++k) f << rs.Field(k).Texto().trimmed();
      filas.push_back(f);
    }
    return filas;
  }

  // Every row the road stores, as typed and chosen; the depreciation's own columns apart.
  static void FilasComoTecleadas() {
    using Filas_ = std::vector<QStringList>;
    EXPECT_EQ(Filas("Contribuyentes", {"Nif", "Apellido1", "Apellido2", "Nombre", "FechaNacimiento", "Sexo", "EstadoCivil",
                                       "ComunidadAutonoma", "TributacionIRPF"}),
              (Filas_{{"12345678Z", "GOMEZ", "RUIZ", "JUAN", "15/03/1975", "H-Hombre", "C-Casado", "07", "I-Individual"}}));
    EXPECT_EQ(Filas("MiembrosUF", {"Nif", "Apellido1", "Apellido2", "Nombre", "Parentesco", "FechaNacimiento", "Sexo",
                                   "Discapacidad", "FechaInicioDiscapacidad"}),
              (Filas_{{"87654321X", "LOPEZ", "SANZ", "MARIA", "Cónyuge", "20/06/1978", "M-Mujer", "0", ""},
                      {"11111111H", "GOMEZ", "LOPEZ", "PEDRO", "Hijo/a", "10/09/2010", "H-Hombre", "33", "01/01/2015"}}));
    EXPECT_EQ(Filas("Rendimientos Trabajo", {"EntidadPagadora", "Perceptor", "Ingresos", "Retencion", "SeguridadSocial"}),
              (Filas_{{"ACME SA", "D-Declarante", "30000", "4500", "1905"},
                      {"TALLERES SL", "C-Cónyuge", "26000", "3100", "1651"}}));
    EXPECT_EQ(Filas("Capital Inmobiliario", {"Domicilio", "TipoInmueble", "Perceptor1", "SituacionClave", "ReferenciaCatastral",
                                             "ValorCatastral", "DiasArrendamiento", "IngresoIntegro", "IBI", "GastosComunidad"}),
              (Filas_{{"SOL 3", "LA-Local / Vivienda arrendada sin reducción", "D-Declarante",
                       "1-Inmueble con ref.catastral en España excepto P.Vasco o Navarra", "9872023VH5797S0001WX", "60000",
                       "365", "9000", "300", "420"}}));
    EXPECT_EQ(Filas("Actividades Estimacion Objetiva",
                    {"Epigrafe", "Perceptor", "DescripcionActividad", "NumeroUnidades2", "NumeroUnidades3", "NetoModulo2",
                     "NetoModulo3"}),
              (Filas_{{"7212", "C-Cónyuge", "TRANSPORTE POR AUTOTAXIS", "1", "40", "7656,89", "1803,2"}}));
  }

  // The depreciation as the dialog wrote it into the stored property row.
  static void AmortizacionGuardada() {
    EXPECT_EQ(Filas("Capital Inmobiliario", {"TipoAdquisicionAmor", "ValorCatastralConstruccionAmor", "ValorAdquisicion",
                                             "GastosAdquisicionAmor", "BaseAmor", "AmortizacionNormal", "Amortizacion"}),
              (std::vector<QStringList>{{"O-Onerosa", "24000", "150000", "12000", "64800", "1944", "1944"}}));
  }


  // ---- What both users do, each his own way ----

  // The field reached with Tab or clicked, either of which selects its text, and typed over.
  static void Poner(QWidget& f, int campo, const QString& texto) {
    const auto entrar = [&] {
      if (raton_) ClicCampo(f, campo);
      else IrA(f, campo);
    };
    ASSERT_NO_FATAL_FAILURE(entrar());
    auto* c = static_cast<QLineEdit*>(Foco());
    EXPECT_EQ(c->selectedText(), c->text()) << "field " << campo << " entered with its text selected";
    ASSERT_NO_FATAL_FAILURE(Escribir(texto));
  }
  // Fields one after another, each with its text.
  static void Poner(QWidget& f, std::initializer_list<std::pair<int, const char*>> campos) {
    for (const auto& [campo, texto] : campos) ASSERT_NO_FATAL_FAILURE(Poner(f, campo, QString::fromUtf8(texto)));
  }
  static void Opcion(QWidget& f, int campo, const QString& opcion) {
    if (raton_) ElegirRaton(f, campo, opcion);
    else ElegirTeclas(f, campo, opcion);
  }
  // An entry of the form's menu: clicked, or its key (Ctrl and its letter, Esc for "Salir").
  static void Orden(QWidget& f, int entrada, Qt::Key tecla) {
    if (raton_) Pulsar(f, QStringLiteral("LbOp_%1").arg(entrada));
    else Tecla(tecla, tecla == Qt::Key_Escape ? Qt::NoModifier : Qt::ControlModifier);
  }
  static void Grabar(QWidget& f) { Orden(f, 2, Qt::Key_G); }
  static void NuevaFila(QWidget& f) { Orden(f, 3, Qt::Key_N); }
  static void Salir(QWidget& f) { Orden(f, 0, Qt::Key_Escape); }
  static void Calcular(QWidget& e) { Orden(e, 5, Qt::Key_K); }
  static void Boton(QWidget& d, const QString& boton) {
    if (raton_) Pulsar(d, boton);
    else PulsarTeclado(d, boton);
  }

  static inline bool raton_ = false;
  static std::map<int, QString> declarante_, conyuge_;
};

std::map<int, QString> Usuario::declarante_, Usuario::conyuge_;

// The keyboard user: Tab, Shift+Tab, Enter, the arrows, first letters, Esc and Ctrl+G (save),
// Ctrl+N (new) and Ctrl+K (calculate). The main menu's entry, the section tabs, the pictures that
// open the disability's and the depreciation's dialogs and the result screen's "Salir" have no
// key: they are clicked; the result screen's page keeps the keys once it has them, so its list of
// returns is given the focus as a click gives it. The mouse user clicks fields, list options,
// tabs, pictures and buttons and types each field's text; one Tab, into "Perceptor", whose list,
// opened by the key, takes the click on "Cónyuge".
TEST_P(Usuario, EntersTheReturn) {
  ASSERT_NO_FATAL_FAILURE(Arrancar());
  Guion g;
  EntradaDeDatos(g, true, [&](EntradaDatos& e) {
    ASSERT_TRUE(e.EntrandoCodigo());
    Activar(e);
    ASSERT_EQ(Foco(), e.Cmp(0));
    Escribir("R1");
    // Tab, or a click on another field, takes the new code as Enter does.
    if (raton_) ClicEn(*e.Cmp(1), e.Cmp(1)->rect().center());
    else Tecla(Qt::Key_Tab);
    ASSERT_FALSE(e.EntrandoCodigo());
    ASSERT_EQ(Foco(), e.Cmp(1));
    Poner(e, {{1, "GOMEZ"}, {2, "RUIZ"}, {3, "JAUN"}, {19, "12345678Z"}, {27, "15031975"}});
    if (raton_) {
      // The sex's list opens under its field; a click on a field below the list goes to it, and
      // the sex stays what it was.
      const QString sexo = e.Cmp(55)->text();
      ClicCampo(e, 55);
      auto* ls = e.findChild<QListWidget*>("LsCmp");
      ASSERT_TRUE(ls->isVisible());
      const int bajoLista = ls->mapTo(&e, QPoint(0, ls->height())).y();
      QLineEdit* debajo = nullptr;
      for (QLineEdit* c : e.findChildren<QLineEdit*>())
        if (c->isVisible() && c->x() == e.Cmp(55)->x() && c->mapTo(&e, QPoint(0, 0)).y() > bajoLista &&
            (!debajo || c->y() < debajo->y()))
          debajo = c;
      ASSERT_NE(debajo, nullptr);
      Clic(*debajo);
      EXPECT_EQ(Foco(), debajo);
      EXPECT_FALSE(ls->isVisible());
      EXPECT_EQ(e.Cmp(55)->text(), sexo);
    }
    Opcion(e, 55, "Hombre");
    // Back to the mistyped name.
    if (raton_) {
      Poner(e, 3, "JUAN");
    } else {
      IrA(e, 3, true);
      Escribir("JUAN");
    }
    if (raton_) {
      ElegirRaton(e, 30, "Casado");
    } else {
      // The list opens as its field is entered: Down moves in it at once, Esc closes it and the
      // field stays as it was, Down opens it again.
      IrA(e, 30);
      Tecla(Qt::Key_Down);
      Tecla(Qt::Key_Escape);
      EXPECT_TRUE(e.isVisible()) << "Esc with a list open leaves no form";
      EXPECT_EQ(e.Cmp(30)->text(), "Soltero");
      Tecla(Qt::Key_Down);
      Tecla(Qt::Key_Down);
      Tecla(Qt::Key_Return);
      EXPECT_EQ(e.Cmp(30)->text(), "Casado");
    }
    Poner(e, {{7, "MAYOR"}, {64, "NUM"}, {8, "5"}, {29, "07"}});
    Opcion(e, 31, "Individual");
    Grabar(e);
    EXPECT_FALSE(RegistroModificado(e));

    SeccionActiva(g, e, 0, "MiembrosUF", [&](FormularioMnt& f) {
      Poner(f, {{0, "87654321X"}, {1, "LOPEZ"}, {2, "SANZ"}, {3, "MARIA"}});
      Opcion(f, 4, "Cónyuge");
      Poner(f, 5, "20061978");
      Opcion(f, 35, "Mujer");
      Grabar(f);
      NuevaFila(f);
      Poner(f, {{0, "11111111H"}, {1, "GOMEZ"}, {2, "LOPEZ"}, {3, "PEDRO"}});
      if (!raton_) {
        // Up in the open list and Esc leave the new member what he is.
        IrA(f, 4);
        Tecla(Qt::Key_Up);
        Tecla(Qt::Key_Escape);
      }
      EXPECT_EQ(f.Cmp(4)->text(), "Hijo/a") << "a new member is a child";
      Poner(f, 5, "10092010");
      Poner(f, 6, "33");
      EXPECT_EQ(f.Cmp(35)->text().trimmed(), "") << "no sex but the one chosen";
      Opcion(f, 35, "Hombre");
      // Since when the degree holds.
      Dialogo(g, f, "ImSel", "MasDatosGradoMin", [&](QDialog& d) {
        Poner(d, 0, "01012015");
        Boton(d, "CmOp_1");
      });
      Grabar(f);
      Salir(f);
    });
    SeccionActiva(g, e, 1, "Trabajo", [&](FormularioMnt& f) {
      Poner(f, {{0, "ACME SA"}, {5, "30000"}, {6, "4500"}, {7, "1905"}});
      Grabar(f);
      NuevaFila(f);
      Poner(f, 0, "TALLERES SL");
      if (raton_) {
        Tecla(Qt::Key_Tab);
        ASSERT_EQ(Foco(), f.Cmp(1));
        ClicOpcion(f, 1, "Cónyuge");
      } else {
        ElegirTeclas(f, 1, "Cónyuge");
      }
      Poner(f, {{5, "26000"}, {6, "3100"}, {7, "1651"}});
      Grabar(f);
      Salir(f);
    });
    SeccionActiva(g, e, 2, "Inmobiliario", [&](FormularioMnt& f) {
      Poner(f, 0, "SOL 3");
      Opcion(f, 3, "Local / Vivienda arrendada sin reducción");
      Opcion(f, 5, "Declarante");
      Opcion(f, 29, "Inmueble con ref.catastral en España excepto P.Vasco o Navarra");
      Poner(f, {{17, "9872023VH5797S0001WX"}, {12, "60000"}, {60, "365"}, {18, "9000"}, {20, "300"}, {28, "420"}});
      Dialogo(g, f, "ImSel_3", "MasDatosInm_Amortizacion", [&](QDialog& d) {
        if (raton_) {
          // Each field clicked: "Aceptar" works the property out.
          ElegirRaton(d, 0, "Onerosa");
          Poner(d, {{1, "01062012"}, {4, "24000"}, {5, "150000"}, {6, "12000"}});
        } else {
          // Each field left with Enter, which works the property out.
          IrA(d, 0);
          ElegirTeclas(d, 0, "Onerosa");
          Escribir("01062012");
          Tecla(Qt::Key_Return);
          Tecla(Qt::Key_Return);  // no transmission
          EXPECT_EQ(Foco(), Campo(d, 3));
          EXPECT_EQ(Campo(d, 3)->text(), "60.000,00") << "the form's cadastral value";
          Tecla(Qt::Key_Return);
          for (const char* importe : {"24000", "150000", "12000"}) {
            Escribir(importe);
            Tecla(Qt::Key_Return);
          }
          EXPECT_EQ(Campo(d, 9)->text(), "64.800,00");
          EXPECT_EQ(Campo(d, 10)->text(), "1.944,00");
        }
        Boton(d, "CmOp_1");
      });
      EXPECT_EQ(f.Cmp(22)->text().remove(u'.'), "1944,00") << "the property's depreciation";
      Grabar(f);
      Salir(f);
    });
    SeccionActiva(g, e, 5, "Modulos", [&](FormularioMnt& f) {
      Poner(f, 0, "7212");
      if (raton_) {
        // The heading from its picker, "?" beside the field, standing on the heading typed.
        g.Formulario("BrwMnt", [&](QDialog& d) {
          static_cast<BrwMnt&>(d).Form_Activate();
          auto* grid = d.findChild<QTableView*>("DbGrid");
          ASSERT_NE(grid, nullptr);
          const QModelIndex fila = grid->currentIndex();
          ASSERT_TRUE(fila.isValid());
          EXPECT_EQ(fila.siblingAtColumn(0).data().toString().trimmed(), "7212");
          // A double click: a click, then the second one.
          const QPoint celda = grid->visualRect(fila).center();
          QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, celda);
          QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, celda);
        });
        g.Mensaje(kEpigrafeCambiado, rb::Si);
        Pulsar(f, "ImBrw");
        Activar(f);
      } else {
        g.Mensaje(kEpigrafeCambiado, rb::Si);
        Tecla(Qt::Key_Return);
      }
      EXPECT_EQ(f.Cmp(4)->text().trimmed(), "TRANSPORTE POR AUTOTAXIS");
      Opcion(f, 1, "Cónyuge");
      Poner(f, 15, "1");
      Poner(f, 16, "40");
      Grabar(f);
      Salir(f);
    });
    Resultados(
        g,
        [](Precalculo&, QComboBox& lista) {
          if (raton_) {
            Clic(lista);
            QAbstractItemView* vista = lista.view();
            ASSERT_TRUE(vista->isVisible()) << "the list of returns does not drop";
            const QModelIndex conyuge = vista->model()->index(1, 0);
            // The hand reaches the line after the click that dropped the list is done with.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            QTest::mouseMove(vista->viewport(), vista->visualRect(conyuge).center());
            QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(conyuge).center());
            Asentar();
          } else {
            lista.setFocus(Qt::MouseFocusReason);
            Tecla(Qt::Key_Down);
            Tecla(Qt::Key_Return);
          }
        },
        [](Precalculo& p) { Pulsar(p, "CmOp_0"); });
    Calcular(e);
    EXPECT_FALSE(g.Pendiente());
  });
  EXPECT_FALSE(g.Pendiente());
  FilasComoTecleadas();
  AmortizacionGuardada();
  FigurasComo(kFigurasDeclarante, declarante_, "declarant");
  FigurasComo(kFigurasConyuge, conyuge_, "spouse");
}

INSTANTIATE_TEST_SUITE_P(Teclado, Usuario, ::testing::Values(Manera::kTeclado),
                         [](const auto&) { return std::string("WithTheKeyboardAlone"); });
INSTANTIATE_TEST_SUITE_P(Raton, Usuario, ::testing::Values(Manera::kRaton),
                         [](const auto&) { return std::string("WithTheMouseAlone"); });

}  // namespace
}  // namespace vex::prueba
