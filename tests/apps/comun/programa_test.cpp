// The roads a user takes from the main menu of a program started as its main() starts it, over
// the edition's own table of roads (CaminosEdicion); built into every edition's test program.
#include <QAction>
#include <QDialog>
#include <QDate>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLibraryInfo>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QWindow>
#include <gtest/gtest.h>
#include <functional>
#include <set>

#include "app/puerto_mnt.h"
#include "editions/edicion.h"
#include "entry/engine/campos.h"
#include "entry/engine/formulario_mnt.h"
#include "entry/register/calculadora.h"
#include "entry/register/entrada_datos.h"
#include "platform/jet/dao.h"
#include "shell/bases_datos.h"
#include "shell/etiqueta_pulsable.h"
#include "shell/globales.h"
#include "shell/menu_iconos.h"
#include "shell/menu_principal.h"
#include "shell/principal.h"
#include "tests/apps/comun/oficina_programa.h"
#include "tests/apps/comun/usuario_modal.h"
#include "tests/support/guion.h"
#include "tests/support/lanzador_grabado.h"
#include "tests/support/usuario.h"

namespace vex::prueba {
namespace {

const QString kRegistroVacio =
    "No hay ningún registro en la dase de datos. Utilice la opción 'Entrada de Datos' del menú principal para añadir "
    "algún Código y poder trabajar.";

// The popups' items that need a taxpayer: "Duplicar" and "Cambiar", "Buscar un Valor".
bool ItemConContribuyentes(const Camino& c) {
  const QString menu = QString::fromLatin1(c.menu);
  return (menu == "MnCod" && (c.indice == 0 || c.indice == 5)) || (menu == "MnBD" && c.indice == 0);
}

bool NecesitaContribuyentes(const Camino& c) {
  if (c.menu) return ItemConContribuyentes(c);
  for (const OpcionMenu& o : OpcionesMenu())
    if (int(o.opcion) == c.indice) return o.contribuyentes;
  return false;
}

const Camino* Buscar(const std::vector<Camino>& caminos, const QString& menu, int indice) {
  for (const Camino& c : caminos)
    if (QString::fromLatin1(c.menu ? c.menu : "") == menu && c.indice == indice) return &c;
  return nullptr;
}

using Programa = OficinaPrograma;

// With a taxpayer in the register every entry and popup item the edition has opens its window,
// and every one whose window this version lacks is disabled and says so. The table holds every
// entry the window shows and nothing it does not.
TEST_F(Programa, EveryRoadOfTheMenuOpensWhatItNamesOnAnOfficeWithTaxpayers) {
  ASSERT_TRUE(Arrancar());
  AnadirContribuyente("000001");
  const std::vector<Camino> caminos = CaminosEdicion();
  std::set<QString> mostrados;
  for (const OpcionMenu& o : OpcionesMenu()) {
    const EtiquetaPulsable* lb = ventana->LbOp(o.opcion);
    if (!lb || lb->isHidden()) continue;
    mostrados.insert("|" + QString::number(int(o.opcion)));
    EXPECT_NE(Buscar(caminos, {}, int(o.opcion)), nullptr) << "entry without a road: " << int(o.opcion);
  }
  for (const char* popup : {"MnCod", "MnBD", "MnDatosFiscales"}) {
    const auto* menu = ventana->findChild<QMenu*>(popup);
    ASSERT_NE(menu, nullptr) << popup;
    for (const QAction* a : menu->actions()) {
      const int item = a->objectName().section(u'_', 1).toInt();
      mostrados.insert(QString::fromLatin1(popup) + "|" + QString::number(item));
      EXPECT_NE(Buscar(caminos, popup, item), nullptr) << "item without a road: " << a->objectName().toStdString();
    }
  }
  for (const Camino& c : caminos) {
    EXPECT_TRUE(mostrados.count(QString::fromLatin1(c.menu ? c.menu : "") + "|" + QString::number(c.indice)))
        << "a road the window does not show: " << (c.menu ? c.menu : "LbOp") << " " << c.indice;
    Recorrer(c);
  }
}

// An empty register: the entries that need a taxpayer are there, but their click only tells the
// user so; data entry and the entries that need none still open.
TEST_F(Programa, AnEmptyRegisterTellsTheTaxpayerEntriesAndOpensNothing) {
  ASSERT_TRUE(Arrancar());
  int contados = 0;
  for (const Camino& c : CaminosEdicion()) {
    if (c.abre == Abre::Nada || c.abre == Abre::Ajustes) continue;
    if (!NecesitaContribuyentes(c)) {
      if (!c.menu && (c.indice == 0 || c.indice == 2 || c.indice == 14)) Recorrer(c);
      continue;
    }
    SCOPED_TRACE((c.menu ? c.menu : "LbOp") + std::to_string(c.indice));
    ++contados;
    Guion guion;  // a window that opened would be an unexpected form
    guion.Mensaje(kRegistroVacio);
    if (c.menu) {
      QAction* a = ventana->findChild<QAction*>(QString::fromLatin1(c.menu) + "_" + QString::number(c.indice));
      ASSERT_NE(a, nullptr);
      EXPECT_TRUE(a->isEnabled());
      a->trigger();
    } else {
      EtiquetaPulsable* lb = ventana->LbOp(OpMenu{c.indice});
      ASSERT_NE(lb, nullptr);
      EXPECT_TRUE(lb->isEnabled());
      QTest::mouseClick(lb, Qt::LeftButton);
    }
    EXPECT_FALSE(guion.Pendiente());
  }
  EXPECT_GT(contados, 0);
}

// The icon popup of the data-entry forms: with the register form its items are all there; the
// agency's manual opens and "Duplicar el Código" needs a taxpayer.
TEST_F(Programa, TheIconPopupOfTheRegisterFormOffersEveryItem) {
  ASSERT_TRUE(Arrancar());
  PrepararMenuVista("EntradaDatos", "000001");
  MenuConIconos& m = MenuIconos();
  for (QAction* a : m.MnuOjo()->actions()) {
    if (a->isSeparator()) continue;
    EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
  }
  {
    LanzadorGrabado lanzador;
    m.MnOp(30)->trigger();
    ASSERT_EQ(lanzador.Llamadas().size(), 1u);
    EXPECT_TRUE(lanzador.Llamadas()[0].url.toLocalFile().endsWith(EdicionActual().Campana() + "/Manual.Pdf"));
  }
  {
    Guion guion;
    guion.Mensaje(kRegistroVacio);
    m.MnOp(90)->trigger();
  }
  AnadirContribuyente("000001");
  Guion guion;
  guion.Formulario("CambiarDuplicarCodigo", [](QDialog& d) { d.reject(); });
  m.MnOp(90)->trigger();
}

// The section forms the taxpayer form opens are made with the program's forms' port, as the
// taxpayer form is: a tab opens its form; "Calcular" and tab 14 (the main window's fiscal-data
// popup) are offered exactly in an edition with the calculation; F4 in an amount field opens the
// calculator, whose answer the field takes; the picture bars are there exactly in an edition
// with the fiscal-year 2019 utilities.
TEST_F(Programa, TheSectionFormsOfTheTaxpayerFormReachTheProgramsWindows) {
  ASSERT_TRUE(Arrancar());
  AnadirContribuyente("000001", true);
  const VentanasEdicion& v = EdicionActual().ventanas;
  Guion guion;
  bool vista = false;
  guion.Formulario("EntradaDatos", [&](QDialog& d) {
    auto& e = static_cast<EntradaDatos&>(d);
    e.Form_Activate();
    EXPECT_NE(dynamic_cast<PuertoMntPrograma*>(&e.Mnt()), nullptr) << "the taxpayer form's port is the program's";
    guion.Formulario("Trabajo", [&](QDialog& d) {
      vista = true;
      auto& f = static_cast<FormularioMnt&>(d);
      QApplication::setActiveWindow(&f);
      f.Form_Activate();
      EXPECT_EQ(&f.Mnt(), &e.Mnt()) << "the section form has the taxpayer form's port";
      for (const char* op : {"LbOp_5", "ImOp_5"}) {
        const QWidget* w = f.findChild<QWidget*>(op);
        ASSERT_NE(w, nullptr) << op;
        EXPECT_EQ(w->isEnabled(), v.calculo) << op;
      }
      const auto* fiscales = f.findChild<QWidget*>("LbMnt_14");
      ASSERT_NE(fiscales, nullptr);
      EXPECT_EQ(fiscales->isEnabled(), v.calculo);
      // The edition's look: the operation bar's captions on pictures, the search picture.
      EXPECT_EQ(f.findChild<QLabel*>("LbOp_0")->text().isEmpty(), v.utilidades2019);
      EXPECT_EQ(f.findChild<QWidget*>("Im_0") != nullptr, v.utilidades2019);
      QLineEdit* importe = f.Cmp(5);
      ASSERT_NE(importe, nullptr);
      importe->setFocus();
      guion.Formulario("Calculadora", [](QDialog& c) {
        QTest::keyClicks(&c, "12+3");
        static_cast<Calculadora&>(c).Boton("CmOp_0")->click();
      });
      QTest::keyClick(importe, Qt::Key_F4);
      EXPECT_EQ(importe->text(), "15") << "the calculator's answer";
      if (v.calculo) {
        QMenu* menu = ventana->findChild<QMenu*>("MnDatosFiscales");
        ASSERT_NE(menu, nullptr);
        QTest::mousePress(f.findChild<QWidget*>("LbMnt_14"), Qt::LeftButton);
        EXPECT_TRUE(menu->isVisible()) << "tab 14 pops up the main window's fiscal-data popup";
        menu->hide();
        EXPECT_TRUE(f.isVisible()) << "and the form stays";
      }
      guion.Mensaje("¿ Grabar antes de Salir ?", rb::No);
      Pulsar(f, "LbOp_0");
      EXPECT_FALSE(f.isVisible());
    });
    guion.Mensaje("No existen registros. ¿Crear un registro ahora?", rb::Si);
    Pulsar(e, "LbMnt_1");
    if (e.isVisible()) Pulsar(e, "LbOp_0");
  });
  QTest::mouseClick(ventana->LbOp(OpMenu::EntradaDatos), Qt::LeftButton);
  EXPECT_TRUE(vista) << "the work-income tab opened no form";
  EXPECT_FALSE(guion.Pendiente());
}

// A window the user reaches: from a main-menu entry (or the item of the popup it pops up),
// through what he does in the windows on the way.
struct Ida {
  QString ventana;
  int entrada;
  QString item;
  std::vector<Paso> pasos;
  int veces = 1;  // the window's showings on the road, when it is also on the way
};

// The entries' popups.
int EntradaDelMenu(const QString& menu) { return menu == QLatin1String("MnCod") ? 15 : 20; }

Paso Clic(const QString& ventana, const QString& control) {
  return {ventana, [control](QDialog& d) { Pulsar(d, control); }};
}

// Into the window's field, as a click gives it the focus, and then what the user does there.
Paso EnCampo(const QString& ventana, int campo, std::function<void(QDialog&, QLineEdit&)> hacer) {
  return {ventana, [campo, hacer](QDialog& d) {
            QLineEdit* c = Cmp(d, campo);
            ASSERT_NE(c, nullptr) << campo;
            detalle::Entrar(d, *c);
            hacer(d, *c);
          }};
}

// Every window of the edition's menu, and those the taxpayer form and the result screen open.
std::vector<Ida> Idas() {
  std::vector<Ida> idas;
  for (const Camino& c : CaminosEdicion()) {
    if (c.abre != Abre::Formulario) continue;
    const QString ventana = QString::fromUtf8(c.que);
    if (!c.menu) idas.push_back({ventana, c.indice, {}, {}});
    else idas.push_back({ventana, EntradaDelMenu(c.menu), QString::fromLatin1(c.menu) + u'_' + QString::number(c.indice), {}});
  }
  const char* const secciones[] = {"MiembrosUF", "Trabajo",    "Inmobiliario", "Mobiliario", "Directa",
                                   "Modulos",    "Agrarias",   "TransFis",     "IncrePat",   "Reducciones",
                                   "DedCuota",   "DedAuto",    "OtrosDatos",   "Pendientes"};
  const QString entrada = QStringLiteral("EntradaDatos");
  for (int i = 0; i < int(std::size(secciones)); ++i)
    idas.push_back({secciones[i], 0, {}, {Clic(entrada, QStringLiteral("LbMnt_%1").arg(i))}});
  // The taxpayer form's pickers, from the "..." beside their fields.
  for (const auto& [campo, selector] : {std::pair{6, "TipoDeVia"}, {16, "TipoADMON"}, {26, "TipoMUNI"},
                                        {29, "TipoAUTONOMIA"}, {46, "TipoPAIS"}})
    idas.push_back({selector, 0, {}, {EnCampo(entrada, campo, [](QDialog& d, QLineEdit&) { Pulsar(d, "ImBrw"); })}});
  idas.push_back({"VistaGeneral", 0, {}, {Clic(entrada, "ImVistaGen")}});
  const auto tecla = [](Qt::Key k, Qt::KeyboardModifiers m = {}) {
    return [k, m](QDialog&, QLineEdit& c) { QTest::keyClick(&c, k, m); };
  };
  idas.push_back({"SelecUnCodigo", 0, {}, {EnCampo(entrada, 1, tecla(Qt::Key_U, Qt::ControlModifier))}});
  idas.push_back({"Calculadora", 0, {}, {Clic(entrada, "LbMnt_1"), EnCampo("Trabajo", 5, tecla(Qt::Key_F4))}});
  if (EdicionActual().ventanas.calculo) {
    // The official forms on a taxpayer chosen in their pickers.
    const auto elegir = [](QDialog& d) {
      Teclear(d, 0, "000001");
      if (d.objectName() == QLatin1String("SelecCodigo")) Teclear(d, 1, "1");  // the quarter
      Pulsar(d, "CmOp_1");
    };
    for (const auto& [entradaModelo, selector] : {std::pair{5, "SelecSocio"}, {24, "SelecCodigo"}})
      idas.push_back({"ImpresosPan", entradaModelo, {}, {{selector, elegir}}});
    // A record the form's check lets through: the paying entity.
    const Paso calcular{"Trabajo", [](QDialog& d) {
                          Teclear(d, 0, "ACME SA");
                          Pulsar(d, "LbOp_5");
                        }};
    idas.push_back({"Precalculo", 0, {}, {Clic(entrada, "LbMnt_1"), calcular}});
    for (const auto& [boton, ventana] : {std::pair{"CmOp_2", "Resumen"}, {"CmOp_3", "PreCalDedAuto"}})
      idas.push_back({ventana, 0, {}, {Clic(entrada, "LbMnt_1"), calcular, Clic("Precalculo", boton)}});
    // The result screen's jump to a section form, from its "Pantallas" popup.
    const Paso saltar{"Precalculo", [](QDialog& d) {
                        Pulsar(d, "CmOp_4");
                        auto* menu = d.findChild<QMenu*>("MnOpMnt");
                        ASSERT_NE(menu, nullptr);
                        ElegirEnMenu(*menu, "MnMnt_0");
                      }};
    idas.push_back({"Trabajo", 0, {}, {Clic(entrada, "LbMnt_1"), calcular, saltar}, 2});
  }
  return idas;
}

// Every window reachable from the main menu, left each way it offers, leaves the program as it
// was: no modal loop runs on, nothing stays modal, and the main window opens its next window and
// closes when the user closes it.
TEST_F(Programa, EveryWindowLeftAnyWayLeavesTheProgramAnswering) {
  ASSERT_TRUE(Arrancar());
  AnadirContribuyente("000001", true);
  const int nivel = QThread::currentThread()->loopLevel();
  const auto pulsarEntrada = [&](int entrada) {
    QApplication::setActiveWindow(ventana.get());
    QTest::mouseClick(ventana->LbOp(OpMenu{entrada}), Qt::LeftButton);
  };
  for (const Ida& ida : Idas()) {
    for (const Salida salida : {Salida::Boton, Salida::Escape, Salida::Cierre}) {
      SCOPED_TRACE((ida.ventana + " left by " + NombreSalida(salida)).toStdString());
      {
        UsuarioModal usuario(salida, ida.pasos);
        pulsarEntrada(ida.entrada);
        if (!ida.item.isEmpty()) {
          auto* menu = ventana->findChild<QMenu*>(ida.item.section(u'_', 0, 0));
          ASSERT_NE(menu, nullptr);
          ElegirEnMenu(*menu, ida.item);
        }
        EXPECT_GE(usuario.Ventanas().count(ida.ventana), ida.veces) << usuario.Relato();
        EXPECT_FALSE(usuario.Pendiente()) << usuario.Relato();
      }
      ASSERT_TRUE(ventana->isVisible()) << "the program closed";
      EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
      EXPECT_EQ(QThread::currentThread()->loopLevel(), nivel);
      UsuarioModal usuario(Salida::Boton);
      pulsarEntrada(23);
      EXPECT_EQ(usuario.Ventanas(), QStringList{"AcercaDe"}) << "the main window opens no window any more";
    }
  }
  UsuarioModal usuario(Salida::Escape);
  ventana->windowHandle()->close();
  EXPECT_EQ(usuario.Ventanas(), QStringList{"VexSalir"});
  EXPECT_FALSE(ventana->isVisible()) << "the main window does not close";
}

// "Ejercicios anteriores" lists the earlier editions below the running one's campaign, newest
// first, whatever the clock says, never the running program nor a later one; the item picked
// starts its program.
TEST_F(Programa, EarlierEditionsAreTheOnesBelowTheRunningCampaign) {
  const QString iniciado = entorno.Temporal() + "iniciado";
  const QByteArray cuerpo = "#!/bin/sh\necho \"$0\" > '" + iniciado.toUtf8() + "'\n";
  std::vector<std::pair<int, QString>> esperados;  // campaign year, program
  for (const auto& [campana, nombre] : {std::pair{2023, "Kwo2023"}, {2022, "KWO2022.Exe"}, {2020, "kwo2020.exe"}}) {
    const QString ruta = entorno.Programa() + nombre;
    Entorno::Escribir(ruta, cuerpo);
    QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (campana < EdicionActual().campana) esperados.push_back({campana, ruta});
  }
  ASSERT_TRUE(Arrancar());
  EtiquetaPulsable* lb = ventana->LbOp(OpMenu::EjerciciosAnteriores);
  ASSERT_NE(lb, nullptr);
  if (esperados.empty()) {
    Guion guion;
    guion.Mensaje("No existen programas de ejercicios anteriores.");
    QTest::mouseClick(lb, Qt::LeftButton);
    return;
  }
  {
    Guion guion;
    QTest::mouseClick(lb, Qt::LeftButton);
  }
  ASSERT_TRUE(ventana->MnExes()->isVisible());
  ventana->MnExes()->hide();
  QStringList vistos, rutas;
  for (const QAction* a : ventana->MnExes()->actions())
    if (a->isVisible()) vistos << a->text(), rutas << a->data().toString();
  QStringList titulos, programas;
  for (const auto& [campana, ruta] : esperados)
    titulos << QString("Vevoz u Zuvizozovi %1").arg(campana - 1), programas << ruta;
  EXPECT_EQ(vistos, titulos);
  EXPECT_EQ(rutas, programas);

  ventana->MnExes()->actions().front()->trigger();
  EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(iniciado) && !Entorno::Leer(iniciado).isEmpty(); }, 20000));
  EXPECT_EQ(Entorno::Leer(iniciado).trimmed(), programas.front().toUtf8());
}

// The telephones dial through the modem exactly in the editions that have one: the list's
// "Llamar por Teléfono" and F4 in the taxpayer's telephone open "Llamada por Teléfono" with the
// number; elsewhere the button is not available and the key opens nothing.
TEST_F(Programa, TheTelephonesDialThroughTheModemExactlyInTheEditionsThatHaveOne) {
  const bool modem = EdicionActual().ventanas.telefonoModem;
  ASSERT_TRUE(Arrancar());
  AnadirContribuyente("000001");
  BDGeneral.Execute("UPDATE Contribuyentes SET Telefono = '91 555 12 34' WHERE Codigo = '000001'");
  RsContribuyentes.Requery();
  QStringList marcados;
  const auto esperarLlamada = [&](Guion& guion) {
    if (modem)
      guion.Formulario("Telefono", [&](QDialog& t) {
        marcados << t.findChild<QLineEdit*>("Status")->text();
        t.reject();
      });
  };
  bool llamar = false;
  {
    Guion guion;
    guion.Formulario("TelEmail", [&](QDialog& d) {
      auto* boton = d.findChild<QPushButton*>("CmOp_2");
      ASSERT_NE(boton, nullptr);
      llamar = boton->isEnabled();
      boton->click();
      d.reject();
    });
    esperarLlamada(guion);
    QTest::mouseClick(ventana->LbOp(OpMenu::TelefonosEmail), Qt::LeftButton);
    EXPECT_FALSE(guion.Pendiente());
  }
  EXPECT_EQ(llamar, modem);
  QString telefono;
  {
    Guion guion;
    guion.Formulario("EntradaDatos", [&](QDialog& d) {
      static_cast<FormularioMnt&>(d).Form_Activate();  // the taxpayer shown, as its activation does
      QLineEdit* campo = Cmp(d, 4);
      ASSERT_NE(campo, nullptr);
      telefono = campo->text();
      QTest::keyClick(campo, Qt::Key_F4);
      d.reject();
    });
    esperarLlamada(guion);
    QTest::mouseClick(ventana->LbOp(OpMenu::EntradaDatos), Qt::LeftButton);
    EXPECT_FALSE(guion.Pendiente());
  }
  EXPECT_EQ(telefono.trimmed(), "91 555 12 34");
  const QStringList esperados = modem ? QStringList{"915551234", "91 555 12 34"} : QStringList();
  EXPECT_EQ(marcados, esperados) << "the list's number is cleaned already, the field's as it stands";
}

// Start-up makes the temporary database's result tables, as every edition's: their images are
// blobs of the edition's box count, so the layout is one.
TEST_F(Programa, TheTemporaryDatabaseHoldsTheResultTables) {
  ASSERT_TRUE(Arrancar());
  ASSERT_TRUE(BDTemporal.IsOpen());
  const std::pair<const char*, QStringList> tablas[] = {
      {"Resultados",
       {"ClaveRenta", "Persona", "Cantidad", "Cantidad2", "Cantidad3", "NumHijo1", "NifHijo1", "CantidadH1", "NumHijo2",
        "NifHijo2", "CantidadH2"}},
      {"OtrosResultados", {"ClaveRenta", "Persona", "Campo1", "Campo2", "Contador"}},
      {"ResultadosDeclaraciones", {"Codigo", "Contador", "Nif", "Nombre", "Tributacion", "Renta"}},
  };
  for (const auto& [tabla, columnas] : tablas) {
    SCOPED_TRACE(tabla);
    ASSERT_GE(BDTemporal.TableDefs().IndexOf(tabla), 0);
    const jet::TableDef t = BDTemporal.TableDefs()[tabla];
    for (const QString& c : columnas) EXPECT_TRUE(ExisteCampo(t, c)) << c.toStdString();
  }
  EXPECT_EQ(BDTemporal.TableDefs()["Resultados"].Fields()["Cantidad"].Type(), jet::dbLongBinary);
}

// The About box names the edition's fiscal year, as the window's caption does.
TEST_F(Programa, TheAboutBoxShowsTheFiscalYearOfTheEdition) {
  const std::map<int, QString> lineas = {{2022, "Ejercicio 2022, versión 1.03"},
                                         {2021, "Ejercicio 2021, versión 1.05"},
                                         {2020, "Ejercicio 2020, versión 1.07"},
                                         {2019, "Ejercicio 2019, versión 1.03"}};
  ASSERT_TRUE(Arrancar());
  const QString esperada = lineas.at(EdicionActual().ejercicio);
  EXPECT_TRUE(ventana->windowTitle().endsWith(esperada.mid(10, 4)));
  QString vista;
  Guion guion;
  guion.Formulario("AcercaDe", [&](QDialog& d) {
    if (const auto* lb = d.findChild<QLabel*>("Lb_0")) vista = lb->text();
    d.reject();
  });
  QTest::mouseClick(ventana->LbOp(OpMenu::AcercaDe), Qt::LeftButton);
  EXPECT_EQ(vista, esperada);
}

// Qt's own texts (a standard button, the file dialog's) come out in Spanish once the program is
// set up.
TEST_F(Programa, QtsOwnDialogsSpeakSpanish) {
  if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_es.qm"))
    GTEST_SKIP() << "Qt's Spanish catalogue is not installed (qt6-translations-l10n)";
  QDialogButtonBox botones(QDialogButtonBox::Cancel);
  EXPECT_EQ(botones.button(QDialogButtonBox::Cancel)->text().toStdString(), "Cancelar");
  QFileDialog fichero;
  fichero.setOption(QFileDialog::DontUseNativeDialog);
  const auto* buscarEn = fichero.findChild<QLabel*>("lookInLabel");
  ASSERT_NE(buscarEn, nullptr);
  EXPECT_EQ(buscarEn->text().toStdString(), "Ver en:");
}

}  // namespace
}  // namespace vex::prueba
