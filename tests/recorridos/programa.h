#pragma once
// The whole program of the newest edition started as its main() starts it, over a program folder
// holding the edition folder as the build makes it, a fresh settings folder and a data folder the
// program makes itself; and what the roads through it share: the main menu's entries clicked, the
// taxpayer form opened from "Entrada de datos", a taxpayer typed into the register form and his
// records typed into their section forms, each saved through its form.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <memory>
#include <ostream>
#include <gtest/gtest.h>

#include "app/programa.h"
#include "entry/engine/formulario_mnt.h"
#include "entry/register/entrada_datos.h"
#include "platform/jet/dao.h"
#include "shell/bases_datos.h"
#include "shell/configuracion.h"
#include "shell/globales.h"
#include "shell/menu_iconos.h"
#include "shell/principal.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"
#include "tests/support/usuario.h"

// Texts shown as texts in the failures.
inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace vex::prueba {

inline const QString kBuild = QStringLiteral(VEX_BUILD_DIR "/");
inline const QString kCrearRegistro = QStringLiteral("No existen registros. ¿Crear un registro ahora?");
// The module form's question when a heading is entered on a row.
inline const QString kEpigrafeCambiado = QStringLiteral("El epígrafe ha cambiado. ¿Desea inicializar los campos?");

// The edition folder of that campaign as the build made it, copied into the program folder.
inline void CopiarCarpetaEdicion(const QString& campana, const QString& programa) {
  const QDir origen(kBuild + campana);
  ASSERT_TRUE(origen.exists()) << campana.toStdString();
  ASSERT_TRUE(QDir().mkpath(programa + campana));
  for (const QString& f : origen.entryList(QDir::Files))
    ASSERT_TRUE(QFile::copy(origen.filePath(f), programa + campana + u'/' + f)) << f.toStdString();
}

// A taxpayer as the register form takes him.
struct Alta {
  QString codigo, nif, apellido1, apellido2, nombre, nacimiento, comunidad;
  QString tributacion = QStringLiteral("Individual");
};

class Programa : public ConEntorno {
 protected:
  void SetUp() override {
    // The program's databases in a workspace of the test's own, which closes what a failed road
    // leaves open.
    FijarEspacioBD(&ws);
    ASSERT_NO_FATAL_FAILURE(CopiarCarpetaEdicion("2023", entorno.Programa()));
    // What the installer leaves in the settings: the program folder, nothing else.
    ASSERT_TRUE(GrabarIni(FicheroIniGeneral, "General", "PathAplicacion", entorno.Programa()));
    RutaAplicacion.clear();
    RutaDatos.clear();
    acciones = CablearPrograma();
  }
  void TearDown() override {
    if (ventana && ventana->isVisible()) ventana->CerrarSinPreguntar();
    ventana.reset();
    DescargarMenuConIconos();
    FijarEspacioBD(nullptr);
  }

  // Start-up as main() runs it; no box on a sound start.
  void Arrancar() {
    Guion sinCajas;
    ventana = ArrancarPrograma(acciones);
    ASSERT_TRUE(ventana->isVisible()) << "start-up closed the program";
    QApplication::setActiveWindow(ventana.get());
  }

  // A click on the main menu's entry.
  void Menu(int entrada) { ASSERT_NO_FATAL_FAILURE(Pulsar(*ventana, QStringLiteral("LbOp_%1").arg(entrada))); }

  // "Entrada de datos" from the main menu: the taxpayer form, while it is open, handed to
  // trabajo; the user leaves it with "SALIR" afterwards. On an empty register the form offers
  // to create the first taxpayer, which the user accepts.
  void EntradaDeDatos(Guion& g, bool registroVacio, const std::function<void(EntradaDatos&)>& trabajo) {
    bool abierta = false;
    g.Formulario("EntradaDatos", [&](QDialog& d) {
      abierta = true;
      auto& e = static_cast<EntradaDatos&>(d);
      e.Form_Activate();
      if (!e.isVisible()) return;
      trabajo(e);
      if (e.isVisible()) Pulsar(e, "LbOp_0");
    });
    if (registroVacio) g.Mensaje(kCrearRegistro, rb::Si);
    Menu(0);
    EXPECT_TRUE(abierta) << "\"Entrada de datos\" opened no taxpayer form";
  }

  // A new taxpayer typed into the open register form and saved ("GRABAR"): on an empty register
  // the form offers to create the first one, otherwise "NUEVO" asks for the code.
  static void NuevoContribuyente(Guion& g, EntradaDatos& e, const Alta& a) {
    if (!e.EntrandoCodigo()) Pulsar(e, "LbOp_3");
    ASSERT_TRUE(e.EntrandoCodigo()) << "the form does not ask for the new code";
    QApplication::setActiveWindow(&e);
    e.Cmp(0)->setFocus();
    QTest::keyClicks(e.Cmp(0), a.codigo);
    QTest::keyClick(e.Cmp(0), Qt::Key_Return);
    ASSERT_FALSE(e.EntrandoCodigo()) << "the code " << a.codigo.toStdString() << " was not taken";
    Teclear(e, 19, a.nif);
    Teclear(e, 1, a.apellido1);
    Teclear(e, 2, a.apellido2);
    Teclear(e, 3, a.nombre);
    Teclear(e, 27, a.nacimiento);
    Teclear(e, 7, QStringLiteral("MAYOR"));
    Teclear(e, 64, QStringLiteral("NUM"));
    Teclear(e, 8, QStringLiteral("5"));
    Teclear(e, 29, a.comunidad);
    ASSERT_NO_FATAL_FAILURE(Elegir(e, 31, a.tributacion));
    const size_t vistas = g.Vistas().size();
    Pulsar(e, "LbOp_2");
    EXPECT_EQ(g.Vistas().size(), vistas) << "saving the taxpayer showed \"" << g.Vistas().back().texto.toStdString()
                                         << "\"";
  }

  // The section form behind the register form's tab, worked by trabajo, which leaves it.
  static void AbrirSeccion(Guion& g, EntradaDatos& e, int pestana, const QString& formulario,
                           const std::function<void(FormularioMnt&)>& trabajo) {
    bool vista = false;
    g.Formulario(formulario, [&](QDialog& d) {
      vista = true;
      auto& f = static_cast<FormularioMnt&>(d);
      f.Form_Activate();
      trabajo(f);
      EXPECT_FALSE(f.isVisible()) << formulario.toStdString() << " stays open when left";
    });
    g.Mensaje(kCrearRegistro, rb::Si);
    Pulsar(e, QStringLiteral("LbMnt_%1").arg(pestana));
    EXPECT_TRUE(vista) << "the tab " << pestana << " opened no " << formulario.toStdString();
    EXPECT_FALSE(g.Pendiente()) << formulario.toStdString();
  }

  // The section form behind the register form's tab: its first record typed in by teclear,
  // saved ("GRABAR") and the form left ("SALIR").
  static void Seccion(Guion& g, EntradaDatos& e, int pestana, const QString& formulario,
                      const std::function<void(FormularioMnt&)>& teclear) {
    AbrirSeccion(g, e, pestana, formulario, [&](FormularioMnt& f) {
      teclear(f);
      Pulsar(f, "LbOp_2");
      Pulsar(f, "LbOp_0");
    });
  }

  // The first taxpayer of the roads: single, born in 1980, resident in Castilla-La Mancha (07:
  // the general regional scale, the state's wealth-tax scale and exempt minimum, no bonus).
  static Alta Ana() {
    return {"R1", "12345678Z", "GARCIA", "LOPEZ", "ANA", "01-05-1980", "07"};
  }
  // A second one with a job only and no wealth.
  static Alta Luis() {
    return {"R2", "87654321X", "PEREZ", "MARTIN", "LUIS", "10-10-1975", "07"};
  }

  // Ana's year, each record typed into its section form from the register form's tab:
  //  - a job: 40.000,00 gross, 2.540,00 of social security, 6.000,00 withheld;
  //  - a let flat without reduction, cadastral value 50.000,00, let the whole year for 12.000,00,
  //    with 300,00 of property tax and 600,00 of community costs;
  //  - listed shares bought on 15-01-2015 for 10.000,00 and sold on 15-06-2022 for 12.000,00;
  //  - a business in normal direct estimation: 50.000,00 of income, 10.000,00 of purchases and
  //    10.000,00 of wages;
  //  - a life insurance worth 1.000.000,00 (its surrender value) for the wealth tax.
  static void RentasDeAna(Guion& g, EntradaDatos& e) {
    Seccion(g, e, 1, "Trabajo", [](FormularioMnt& f) {
      Teclear(f, 0, "ACME SA");
      Teclear(f, 5, "40000");
      Teclear(f, 6, "6000");
      Teclear(f, 7, "2540");
    });
    Seccion(g, e, 2, "Inmobiliario", [](FormularioMnt& f) {
      Teclear(f, 0, "MAYOR 7");
      Elegir(f, 3, "Local / Vivienda arrendada sin reducción");
      Elegir(f, 5, "Declarante");
      Elegir(f, 29, "Inmueble con ref.catastral en España excepto P.Vasco o Navarra");
      Teclear(f, 17, "9872023VH5797S0001WX");
      Teclear(f, 12, "50000");
      Teclear(f, 60, "365");
      Teclear(f, 18, "12000");
      Teclear(f, 20, "300");
      Teclear(f, 28, "600");
    });
    Seccion(g, e, 8, "IncrePat", [](FormularioMnt& f) {
      Teclear(f, 0, "ACCIONES X");
      Elegir(f, 1, "Acciones con cotización Ley 24/98");
      Elegir(f, 2, "Declarante");
      Teclear(f, 8, "15-01-2015");
      Teclear(f, 13, "10000");
      Teclear(f, 9, "15-06-2022");
      Teclear(f, 14, "12000");
    });
    Seccion(g, e, 4, "Directa", [](FormularioMnt& f) {
      Elegir(f, 0, "A03-Resto actividades empresariales no incluidas en otros apartados");
      Teclear(f, 7, "TIENDA");
      Teclear(f, 10, "50000");
      Teclear(f, 13, "10000");
      Teclear(f, 22, "10000");
    });
    Seccion(g, e, 12, "OtrosDatos", [](FormularioMnt& f) {
      Teclear(f, 0, "SEGURO DE VIDA");
      Elegir(f, 1, "Seguros de vida");
      Elegir(f, 3, "Declarante");
      Elegir(f, 16, "Valor de rescate");
      Teclear(f, 5, "1000000");
    });
  }
  // Luis's job: 30.000,00 gross, 1.905,00 of social security, 4.000,00 withheld.
  static void RentasDeLuis(Guion& g, EntradaDatos& e) {
    Seccion(g, e, 1, "Trabajo", [](FormularioMnt& f) {
      Teclear(f, 0, "TALLERES SL");
      Teclear(f, 5, "30000");
      Teclear(f, 6, "4000");
      Teclear(f, 7, "1905");
    });
  }

  // A register column of the code as stored.
  static QString Registro(const QString& codigo, const QString& columna) {
    jet::Recordset rs = BDGeneral.OpenRecordset("SELECT [" + columna + "] FROM Contribuyentes WHERE Codigo = ?",
                                                jet::dbOpenSnapshot, 0, {codigo});
    return rs.Eof() ? QStringLiteral("<no row>") : rs.Field(0).Texto();
  }

  // The text of a label of a window.
  static QString Etiqueta(const QWidget& w, const QString& nombre) {
    const auto* l = w.findChild<QLabel*>(nombre);
    return l ? l->text().trimmed() : QStringLiteral("<no ") + nombre + u'>';
  }

  jet::Workspace ws;
  // What the program's wiring hands to its main window.
  AccionesPrincipal acciones;
  std::unique_ptr<Principal> ventana;
};

}  // namespace vex::prueba
