// Every window of the program opened as the user meets it, on the smallest screen the program
// supports: each fits it, and no caption, tab or button shows its text cut.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QGuiApplication>
#include <QScreen>
#include <functional>
#include <utility>
#include <gtest/gtest.h>

#include "app/anteriores/barras_imagen.h"
#include "app/anteriores/notas_edicion2019.h"
#include "declfiles/entrada_limites.h"
#include "declfiles/imprimir.h"
#include "entry/engine/busqueda.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/formulario_mnt.h"
#include "entry/engine/secciones.h"
#include "entry/register/brw_mnt.h"
#include "entry/register/entrada_datos.h"
#include "entry/register/mas_datos.h"
#include "entry/register/miembros_uf.h"
#include "entry/register/calculadora.h"
#include "entry/register/cotizaciones.h"
#include "entry/register/selec_codigo.h"
#include "entry/register/selectores.h"
#include "entry/register/toma_datos.h"
#include "entry/register/vista_general.h"
#include "entry/sections/agrarias.h"
#include "entry/sections/deducciones_cuota.h"
#include "entry/sections/directa.h"
#include "entry/sections/inmobiliario.h"
#include "entry/sections/inmobiliario_detalle.h"
#include "entry/sections/mobiliario_patrimonio.h"
#include "entry/sections/intereses_demora.h"
#include "entry/sections/increpat.h"
#include "entry/sections/pendientes.h"
#include "entry/sections/secciones_entrada.h"
#include "entry/sections/secciones_simples.h"
#include "platform/jet/dao.h"
#include "results/ficha.h"
#include "results/limites_cod.h"
#include "results/pre_cal_ded_auto.h"
#include "results/precalculo.h"
#include "results/presenta_inf.h"
#include "results/vista_previa.h"
#include "results/resumen.h"
#include "platform/ui/ajuste.h"
#include "agency/consultas_aeat.h"
#include "agency/kwo_json.h"
#include "agency/modelos_presentados.h"
#include "agency/presentacion_directa.h"
#include "agency/num_ref.h"
#include "agency/ref_borrador.h"
#include "shell/actualizador_ediciones.h"
#include "shell/copia_piezas.h"
#include "shell/acerca_de.h"
#include "shell/bases_datos.h"
#include "shell/globales.h"
#include "shell/menu_iconos.h"
#include "shell/principal.h"
#include "transfer/ventana_traspaso.h"
#include "tests/entry/register/puerto_entrada_prueba.h"
#include "tests/support/bases_programa.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"
#include "transfer/exportar.h"
#include "transfer/ventanas_codigos.h"

namespace vex {
namespace {

// The taxpayer's key. SetUp stores it, and the rows added by Fila carry it so that the section
// forms find them.
constexpr const char* kCodigo = "000001";

// Gives every test a program with its databases open, one taxpayer and the register's windows
// connected. Entrada() opens the taxpayer form, Fila() and Seccion() a section on a row of its
// own, and Comprobar() measures any window.
class Ventanas : public prueba::ConEntorno {
 protected:
  // The register's windows of the family form; installed, they outlive the fixture.
  static inline PuertoMiembrosRegistro registro;
  // The taxpayer form's windows: only its detail dialogs, over the family form's, and the
  // program's section forms.
  static inline prueba::PuertoEntradaPrueba ventanasEntrada;

  void SetUp() override {
    // The workspace goes in before the databases are opened; TearDown undoes the two steps in
    // reverse.
    FijarEspacioBD(&ws);
    ASSERT_TRUE(prueba::AbrirBasesPrograma(entorno, {"TIPOVIA.TAB", "AUTONOMIAS.TAB"}));
    jet::Recordset rs = BDGeneral.OpenRecordset("Contribuyentes", jet::dbOpenTable);
    rs.AddNew();
    rs.SetField("Codigo", kCodigo);
    IniCamposRegistro(rs);
    for (const auto& [columna, valor] : {std::pair{"Nif", "12345678Z"}, {"Apellido1", "GARCIA"}, {"Nombre", "ANA"},
                                         {"ComunidadAutonoma", "17"}, {"TributacionIRPF", "I-Individual"}})
      rs.SetField(columna, valor);
    rs.SetField("Apl2", 1);
    rs.Update();
    // The program's recordset was opened before the row was added; without this it would not see
    // the new taxpayer.
    RsContribuyentes.Requery();
    // Section 0 is the family form and needs the register's windows; the other thirteen come from
    // one factory, which takes the index by value.
    ventanasEntrada.formularios.secciones[0] = [](PuertoMnt& p) { return std::make_unique<MiembrosUF>(registro, p); };
    for (int i = 1; i <= 13; ++i)
      ventanasEntrada.formularios.secciones[i] = [i](PuertoMnt& p) { return CrearSeccionEntrada(i, p); };
    ventanasEntrada.masDatos = [](QWidget& formulario, const QString& dialogo, const QString& tag) {
      MasDatosEntradaDatos(formulario, registro, dialogo, tag);
    };
    acciones.EntradaDatos = [this](std::optional<int> seccion) { AbrirEntradaDatos(ventanasEntrada, seccion); };
  }
  void TearDown() override {
    // The form goes first, while the databases behind it are still open.
    entrada.reset();
    // ventanasEntrada is static, so the picture bars that one test installs would otherwise appear
    // in the tests after it.
    ventanasEntrada.formularios.pantalla = {};
    ventanasEntrada.formularios.operaciones = {};
    DescargarMenuConIconos();
    CerrarBDs();
    // The workspace is a member of this fixture and is about to be destroyed, so the program must
    // not keep its address.
    FijarEspacioBD(nullptr);
  }

  // A row of the taxpayer's in a table, so that its form opens on it.
  static void Fila(const QString& tabla) {
    jet::Recordset rs = BDRenta.OpenRecordset(tabla, jet::dbOpenTable);
    rs.AddNew();
    rs.SetField("Codigo", kCodigo);
    IniCamposRegistro(rs);
    rs.Update();
  }

  // Opens the taxpayer form without a modal loop, loaded first, then shown, with its activation
  // called by hand. The fixture owns the form, so the reference lasts until the next call or
  // TearDown.
  EntradaDatos& Entrada() {
    entrada = std::make_unique<EntradaDatos>(ventanasEntrada);
    entrada->Cargar();
    entrada->show();
    QApplication::setActiveWindow(entrada.get());
    entrada->Form_Activate();
    return *entrada;
  }

  // The loaded form of a section, as the register form's loop makes it.
  static std::unique_ptr<FormularioMnt> Seccion(int indice) {
    return ventanasEntrada.formularios.FormularioSeccion(indice);
  }

  // Every section form that has one, opened on a row of the taxpayer's from the register form
  // as its loop opens it, checked, then handed to ver; how many were opened.
  int CadaSeccion(const std::function<void(FormularioMnt&)>& ver) {
    // Sections without a form are skipped and not counted, so the callers check the result against
    // a minimum. A loop that opened nothing would otherwise pass.
    int vistas = 0;
    for (int i = 0; i <= 13; ++i) {
      if (!ventanasEntrada.formularios.SeccionDisponible(i)) continue;
      // The row must exist before the form is made, since the form opens on it.
      Fila(TablaDeSeccion(i, kCodigo));
      std::unique_ptr<FormularioMnt> f = Seccion(i);
      EXPECT_NE(f, nullptr) << i;
      if (!f) continue;
      // The index and the origin are set before the form is shown and activated, the order the
      // register form uses.
      f->FijarIndiceSeccion(QString::number(i));
      f->FijarDesde("ED");
      f->show();
      f->Form_Activate();
      Comprobar(*f);
      ver(*f);
      ++vistas;
    }
    return vistas;
  }

  // The window fits the screen and shows every text of its visible controls whole.
  static void Comprobar(QWidget& w) {
    SCOPED_TRACE(w.objectName().toStdString());
    // Lets pending layout and paint events finish, so that the sizes measured are final.
    QCoreApplication::processEvents();
    // The frame counts towards the size only once the window is shown. Before that its own size is
    // measured, which lets some tests check windows they never show.
    const QSize tamano = w.isVisible() ? w.frameGeometry().size() : w.size();
    EXPECT_LE(tamano.width(), kPantallaMinima.width()) << "window too wide";
    EXPECT_LE(tamano.height(), kPantallaMinima.height()) << "window too high";
    if (w.isVisible()) EXPECT_TRUE(QRect(QPoint(), kPantallaMinima).contains(w.frameGeometry())) << "window off the screen: " << w.frameGeometry().x() << "," << w.frameGeometry().y() << " "
                                                       << tamano.width() << "x" << tamano.height();
    for (QWidget* c : w.findChildren<QWidget*>()) {
      // isVisibleTo tells whether a control would show if the window did, so this also works on a
      // window not yet shown. Controls hidden on purpose are passed over, as are child windows,
      // which are checked on their own.
      if (!c->isVisibleTo(&w) || c->isWindow()) continue;
      // Only labels and buttons are measured; text in edit fields and grids may be longer than its
      // control.
      if (!qobject_cast<QLabel*>(c) && !qobject_cast<QAbstractButton*>(c)) continue;
      const QString texto = qobject_cast<QLabel*>(c) ? static_cast<QLabel*>(c)->text() : static_cast<QAbstractButton*>(c)->text();
      EXPECT_TRUE(TextoCabe(*c)) << c->objectName().toStdString() << " cut: \"" << texto.toStdString() << "\" in "
                                 << c->width() << "x" << c->height();
      // Nor cut by the edge of what holds it.
      if (const QWidget* p = c->parentWidget(); p && !texto.trimmed().isEmpty())
        EXPECT_LE(c->x() + std::min(c->width(), AnchoNecesario(*c)), p->width())
            << c->objectName().toStdString() << " beyond its container: \"" << texto.toStdString() << "\"";
    }
  }

  // Declared before entrada, so the workspace outlives the form on destruction too.
  jet::Workspace ws;
  AccionesPrincipal acciones;
  std::unique_ptr<EntradaDatos> entrada;
};

TEST_F(Ventanas, TheScreenIsTheSmallestThatIsSupported) {
  // As CTest runs these tests (a screen of the offscreen platform's configuration).
  ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
  // Comprobar compares windows with kPantallaMinima, but they are laid out on the real screen. If
  // the two sizes differed, the other tests would be measuring the wrong case.
  EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), kPantallaMinima);
}

TEST_F(Ventanas, TheMainWindow) {
  auto w = ArrancarPrograma(acciones);
  Comprobar(*w);
  // An ordinary close may ask for confirmation, and no answer is scripted here.
  w->CerrarSinPreguntar();
}

TEST_F(Ventanas, TheTaxpayerForm) {
  prueba::Guion g;
  // The form opens modally, so it is measured from inside the script while AbrirEntradaDatos is
  // still running.
  g.Formulario("EntradaDatos", [](QDialog& d) { Comprobar(d); });
  AbrirEntradaDatos(ventanasEntrada, std::nullopt);
  EXPECT_FALSE(g.Pendiente());
}

TEST_F(Ventanas, EverySectionForm) {
  // The sections are opened from the register form, so it has to be there first.
  Entrada();
  const int vistas = CadaSeccion([](FormularioMnt&) {});
  EXPECT_GE(vistas, 4) << "the family and the simple sections at least";
}

// Each dialog works on the form that opens it, so the owner is opened first, on a row of its
// table, and stays alive while its dialogs are checked. The blocks destroy one dialog before the
// next is opened.
TEST_F(Ventanas, TheDetailDialogs) {
  EntradaDatos& e = Entrada();
  {
    MasDatosFamiliaNum d(e, registro);
    d.show();
    d.Form_Activate();
    Comprobar(d);
  }
  {
    MasDatosGradoMinConyuge d(e, QStringLiteral("Declarante"), registro);
    d.show();
    d.Form_Activate();
    Comprobar(d);
  }
  Fila("MiembrosUF");
  std::unique_ptr<FormularioMnt> miembros = Seccion(0);
  ASSERT_NE(miembros, nullptr);
  miembros->show();
  miembros->Form_Activate();
  {
    MasDatosGradoMin d(*miembros);
    d.show();
    d.Form_Activate();
    Comprobar(d);
  }
  {
    MasDatosUF_Guarderias d(*miembros);
    d.show();
    d.Form_Activate();
    Comprobar(d);
  }
  // Shared pointers, because the elements of an initializer list are constant and must be copied.
  // The list keeps the three dialogs alive until the loop ends.
  for (auto& d : std::initializer_list<std::shared_ptr<QDialog>>{std::make_shared<Cotizaciones>(e),
                                                                  std::make_shared<CotizacionesMat>(*miembros, "D"),
                                                                  std::make_shared<CotizacionesGuar>(*miembros, "C")}) {
    d->show();
    Comprobar(*d);
  }
  Fila("Importes Pendientes");
  // Section 13 reads its table when it is made, so the row is added just before.
  std::unique_ptr<FormularioMnt> pendientes = Seccion(13);
  ASSERT_NE(pendientes, nullptr);
  pendientes->show();
  pendientes->Form_Activate();
  {
    MasDatosPendientes d(*pendientes);
    d.show();
    d.Form_Activate();
    Comprobar(d);
  }
  {
    CalculadoraInteresesDemora d(*pendientes, 2021);
    d.show();
    d.Form_Activate();
    Comprobar(d);
  }
  Fila("Actividades Directas");
  std::unique_ptr<FormularioMnt> directa = Seccion(4);
  ASSERT_NE(directa, nullptr);
  directa->show();
  directa->Form_Activate();
  for (int cual = 0; cual < 3; ++cual) {
    // The cast holds because section 4 is the Directa form; its three variants differ in the
    // number passed.
    MasDatosDirecta d(static_cast<Directa&>(*directa), cual);
    d.show();
    d.Form_Activate();
    Comprobar(d);
  }
  Fila("Capital Inmobiliario");
  std::unique_ptr<FormularioMnt> inmuebles = Seccion(2);
  ASSERT_NE(inmuebles, nullptr);
  inmuebles->show();
  inmuebles->Form_Activate();
  auto& inmobiliario = static_cast<Inmobiliario&>(*inmuebles);
  // One expenses dialog per class letter, each measured separately, since its contents may change
  // with the letter.
  for (const char* clase : {"R", "P", "C", "J"}) {
    MasDatosInmGastos d(inmobiliario, QString::fromLatin1(clase));
    d.show();
    d.Form_Activate();
    Comprobar(d);
  }
  {
    MasDatosInmArrendatarios d(inmobiliario);
    d.show();
    d.Form_Activate();
    Comprobar(d);
  }
  {
    MasDatosInmAmortizacion d(inmobiliario);
    d.show();
    d.Form_Activate();
    Comprobar(d);
    // Opened over the depreciation dialog and bound to it, so it stays inside the same block.
    MasDatosInmMejoras m(d, QStringLiteral("A"), QStringLiteral("2"));
    m.show();
    m.Form_Activate();
    Comprobar(m);
  }
}

TEST_F(Ventanas, ThePrintDialogAndTheTaxpayerSelection) {
  // Opened as the program opens them, modally.
  prueba::Guion g;
  g.Formulario("Imprimir", [](QDialog& d) { Comprobar(d); });
  Imprimir imprimir;
  MostrarModal(imprimir);
  g.Formulario("EntradaLimites", [](QDialog& d) {
    // Activation has to succeed before measuring. On failure the ASSERT leaves just the lambda,
    // and the test carries on after the modal call.
    ASSERT_TRUE(static_cast<EntradaLimites&>(d).Activar());
    Comprobar(d);
  });
  EntradaLimites limites;
  MostrarModal(limites);
  EXPECT_FALSE(g.Pendiente());
}

// The result screen and the windows it opens, as laid out before their first showing, and
// those it shows as they are shown.
TEST_F(Ventanas, TheResultScreenAndItsWindows) {
  Entrada();
  Precalculo p(kCodigo);
  // Not shown, so Comprobar takes the size set by the layout and skips the check of its position
  // on the screen.
  Comprobar(p);
  Resumen r;
  Comprobar(r);
  PreCalDedAuto d;
  Comprobar(d);
  // The regional window with each community's page, as "&Autonómicas" shows it.
  for (int pagina = 0; pagina < 15; ++pagina) {
    // Adds the page number to a failure message, as the window's name is the same for every page.
    SCOPED_TRACE(pagina);
    PreCalDedAuto a(pagina);
    a.show();
    Comprobar(a);
  }
  // The summary over a list with every declaration, and over one whose individual returns were
  // not calculated (its notice shown).
  QString completa, conjunta;
  // The list is a run of cells, each closed by "|" and grouped in columns of kFilas, where the
  // last cell of a column is its mark. The first mark is therefore at i = kFilas - 1. completa
  // marks every column; conjunta marks the first one alone and fills its amounts with 0.
  for (int i = 0; i < Resumen::kCeldas; ++i) {
    const bool marca = i % Resumen::kFilas == Resumen::kFilas - 1;
    completa += (marca ? QStringLiteral("Ordinaria") : QStringLiteral("-123456,78")) + u'|';
    conjunta += (marca ? (i < Resumen::kFilas ? QStringLiteral("Ordinaria") : QString()) : QStringLiteral("0")) + u'|';
  }
  for (const QString& lista : {completa, conjunta}) {
    Resumen s(nullptr, &p);
    // The list is set before the window is shown, so the measurements include its amounts and the
    // notice.
    s.FijarLista(lista);
    s.show();
    Comprobar(s);
  }
  PresentaInf i;
  Comprobar(i);
  LimitesCod l;
  Comprobar(l);
  Ficha f;
  f.FijarContribuyente(kCodigo, "GARCIA , ANA");
  f.show();
  Comprobar(f);
  VistaPrevia v(kCodigo);
  v.show();
  v.Form_Activate();
  Comprobar(v);
}

TEST_F(Ventanas, TheYearTransferAndItsSearchGrid) {
  // The 2023 templates are copied under the names of last year's databases, which gives the
  // transfer a source to read.
  for (const auto& [plantilla, anterior] : {std::pair{"_GEN23.MDB", "GEN22.MDB"}, {"_KWO23.MDB", "KWO22.MDB"}})
    ASSERT_TRUE(QFile::copy(QStringLiteral(VEX_BUILD_DIR "/2023/") + plantilla, RutaDatos + anterior)) << anterior;
  {
    jet::Database general = ws.OpenDatabase(RutaDatos + "GEN22.MDB", false, false, ConexionBD());
    general.Execute("INSERT INTO Contribuyentes (Codigo, Nif, Apellido1, Apellido2, Nombre, Apl2) "
                    "VALUES ('000001', '12345678Z', 'FERNANDEZ DE LA FUENTE', 'GUTIERREZ', 'MARIA JOSEFA', 1)");
    // Closed before the transfer window opens the same file.
    general.Close();
  }
  TraspasoEjer v;
  v.show();
  v.Form_Activate();
  Comprobar(v);
  prueba::Guion g;
  // Queued before the call, because the search grid is modal and does not return until it is
  // closed.
  g.Formulario("BrwMnt", [](QDialog& d) { Comprobar(d); });
  v.BrwLlamadaTE("EntradaDatos");
  EXPECT_FALSE(g.Pendiente());
}

TEST_F(Ventanas, TheRegisterWindows) {
  Entrada();
  {
    prueba::Guion g;
    g.Formulario("BrwMnt", [](QDialog& d) { Comprobar(d); });
    // Uses the program's own grid function, so the window measured is the real one, searching for
    // the taxpayer SetUp stored.
    RegBuscar(MostrarBrwMnt, "EntradaDatos", kCodigo, {}, {}, {});
    EXPECT_FALSE(g.Pendiente());
  }
  VistaGeneral v(kCodigo);
  Comprobar(v);
  SelecUnCodigo u;
  Comprobar(u);
  SelecSocio s;
  Comprobar(s);
  TomaDeDatos t(ventanasEntrada.formularios);
  Comprobar(t);
}

TEST_F(Ventanas, TheListPickersAndTheCalculator) {
  // The pickers read their lines from these files in the edition's folder, so they are copied
  // before any picker is activated.
  for (const char* f : {"PAISES.TXT", "UEPAISES.TXT", "MUNICIPIOS.TAB", "PROVINCIAS.TAB", "MUNICIPIOS_RIOJA.TAB",
                        "EPIGRAFE.TAB", "ADMON.TAB"})
    ASSERT_TRUE(QFile::copy(QStringLiteral(VEX_BUILD_DIR "/2023/") + f, entorno.Edicion() + f)) << f;
  EntradaDatos& e = Entrada();
  const std::pair<const char*, const char*> pickers[] = {
      {"TipoDeVia", "D"},      {"TipoPAIS", "U"},     {"TipoPAIS", "M"},      {"TipoMUNI", ""},
      {"TipoMUNI_Rioja", "DEDAUTO"}, {"TipoEPIGRAFE", "DIRECTA"}, {"TipoAUTONOMIA", "D"}, {"TipoADMON", "D"}};
  for (const auto& [nombre, modo] : pickers) {
    SelectorLista s(nombre, &e, &e);
    s.FijarModo(modo);
    s.FijarArgumento("1");
    // Mode and argument are set first because activation loads the list from them. A false result
    // means that no lines were found, and an empty picker would be measured to no purpose.
    EXPECT_TRUE(s.Form_Activate()) << nombre << " lists the edition's lines";
    s.show();
    Comprobar(s);
  }
  // Once with an amount already in the display and once empty.
  for (const char* inicial : {"12,60", ""}) {
    Calculadora c(inicial);
    c.show();
    Comprobar(c);
  }
}

TEST_F(Ventanas, TheAboutBoxAndTheSystemWindows) {
  AcercaDe a;
  a.show();
  Comprobar(a);
  InformacionSistema i;
  i.show();
  Comprobar(i);
  RunTimeInfo r;
  r.show();
  Comprobar(r);
}

TEST_F(Ventanas, TheBackupInPiecesAndTheManualUpdater) {
  // The backup's labels show the data folder: the installed program's own, not the test's, whose
  // length is the temporary folder's.
  const QString datos = std::exchange(RutaDatos, QStringLiteral("/home/asesor/.local/share/VEX/Datos/"));
  FicheroSeparar s;
  s.show();
  Comprobar(s);
  FicheroJuntar j;
  j.show();
  Comprobar(j);
  // Restored before the updater opens and before TearDown. Nothing in between leaves the test
  // early, because Comprobar uses EXPECT and not ASSERT.
  RutaDatos = datos;
  BuscarUpdate u;
  u.show();
  Comprobar(u);
}

TEST_F(Ventanas, TheFiscalDataImportWindows) {
  RefBorrador r(QStringLiteral("A"), QStringLiteral("B"), true, {});
  r.show();
  Comprobar(r);
  RefBorrador2 n;
  n.show();
  Comprobar(n);
  // Without a taxpayer's references nothing is read: it says so and closes.
  prueba::Guion g;
  // Queued before the window is shown, since the message appears during the showing.
  g.Mensaje(QStringLiteral("No existen registros para poder realizar el traspaso de datos fiscales desde la AEAT."));
  // Braces, because with parentheses this line would declare a function instead of a window.
  DatosFiscales d{CampoFicha()};
  d.show();
  // The window has closed itself by now, so its own size is measured and not its frame.
  Comprobar(d);
  EXPECT_FALSE(g.Pendiente());
}

TEST_F(Ventanas, TheAgencyRequestWindows) {
  NumRefAEAT n;
  n.show();
  Comprobar(n);
  for (const char* modo : {"D", "B"}) {
    ConsultasAEAT c;
    c.FijarTitulo(QStringLiteral("Estado de la declaración"));
    c.FijarModo(QString::fromLatin1(modo));
    c.show();
    Comprobar(c);
  }
}

TEST_F(Ventanas, TheDirectFilingWindows) {
  for (const char* nrc : {"?", ""}) {
    // The window takes its data as lines parted by CR LF, in a fixed order. The last line varies
    // here, "?" in one round and empty in the other.
    PresentacionDir d(QStringLiteral("2022\r\n100\r\nIndividual\r\n1.234,56\r\n(Negativa/Resultado cero)\r\n") + nrc);
    d.show();
    Comprobar(d);
  }
  kwo::KwoJSON k;
  k.show();
  // Set after showing, so the check covers the labels with real messages in them.
  k.Mensajes(QStringLiteral("Cargando PDF de la Declaración ..."), QStringLiteral("La declaración se presentará en su explorador"));
  Comprobar(k);
  ModelosPresentados m;
  m.show();
  Comprobar(m);
}

TEST_F(Ventanas, TheCodeManagementWindows) {
  for (char modo : {'I', 'E'}) {
    TraspasarCodigos t(modo);
    t.show();
    Comprobar(t);
  }
  const QString carpeta = entorno.Raiz() + "intercambio/";
  QDir().mkpath(carpeta);
  {
    Intercambio x;
    // Replaces the question about free disk space with a fixed answer, so the export does not
    // depend on the machine.
    x.espacioLibre = [](const QString&) { return 1e9; };
    prueba::Guion g;
    g.Mensaje(QStringLiteral("El proceso ha finalizado correctamente."));
    // Exports the taxpayer into the folder so that the import window below has a file to list.
    ASSERT_TRUE(TraspasoMdbAsc(x, kCodigo, carpeta, 0, true));
  }
  SelecCodigosASCII a;
  // The folder is given before the window is shown, which is when its list is needed.
  a.origen = carpeta;
  a.show();
  Comprobar(a);
  SelecCodigosEx e;
  e.resize(e.size());
  Comprobar(e);
  for (char modo : {'C', 'D'}) {
    // Duplicating starts from an existing code, so mode D is given the taxpayer's; mode C opens
    // without one.
    CambiarDuplicarCodigo c(modo, modo == 'D' ? QString(kCodigo) : QString());
    c.show();
    Comprobar(c);
  }
  for (ModoNotas modo : {ModoNotas::Anotar, ModoNotas::Exportar}) {
    Notas n(modo, kCodigo);
    n.show();
    Comprobar(n);
  }
}

TEST_F(Ventanas, TheFiscalYear2019NotesAndPictureBars) {
  NotasEdicion2019 n("nota");
  n.show();
  Comprobar(n);
  // Both hooks must be set before any form is opened, since the bars are put on while a form is
  // being set up. TearDown removes them again.
  ventanasEntrada.formularios.pantalla = PonerBarrasImagen;
  ventanasEntrada.formularios.operaciones = HabilitarBarrasImagen;
  {
    prueba::Guion g;
    g.Formulario("EntradaDatos", [](QDialog& d) { Comprobar(d); });
    AbrirEntradaDatos(ventanasEntrada, std::nullopt);
    EXPECT_FALSE(g.Pendiente());
  }
  // The form above was modal and is gone, so another is opened here for the sections to hang from.
  Entrada();
  int conBusqueda = 0;
  CadaSeccion([&conBusqueda](FormularioMnt& f) {
    // A section counts once, whichever of the two names its search picture has. The minimum below
    // proves that the bars really reached the forms.
    if (ControlDe(f, "Im_0") || ControlDe(f, "Im")) ++conBusqueda;
  });
  EXPECT_GE(conBusqueda, 4);
}

}  // namespace
}  // namespace vex
