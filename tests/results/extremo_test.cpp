// The typical road, through the windows as a user goes it: a new taxpayer in the taxpayer form,
// a work-income row in its section form, "Calcular", and the result screen showing what the
// calculation stored.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <vector>

#include "calc/core/calculo.h"
#include "calc/core/ley.h"
#include "calc/core/resultados.h"
#include "declfiles/generacion.h"
#include "declfiles/imprimir.h"
#include "entry/engine/campos.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/secciones.h"
#include "entry/register/entrada_datos.h"
#include "entry/sections/agrarias.h"
#include "entry/sections/deducciones_cuota.h"
#include "entry/sections/directa.h"
#include "entry/sections/inmobiliario.h"
#include "entry/sections/mobiliario_patrimonio.h"
#include "entry/sections/modulos.h"
#include "entry/sections/intereses_demora.h"
#include "entry/sections/increpat.h"
#include "entry/sections/pendientes.h"
#include "entry/sections/secciones_entrada.h"
#include "entry/sections/secciones_simples.h"
#include "platform/base/importes.h"
#include "platform/base/texto_es.h"
#include "platform/jet/dao.h"
#include "results/impresion_resultados.h"
#include "results/precalculo.h"
#include "results/resumen_datos.h"
#include "shell/bases_datos.h"
#include "shell/crear_datos.h"
#include "shell/menu_iconos.h"
#include "tests/entry/register/puerto_entrada_prueba.h"
#include "tests/support/bases_programa.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"

namespace vex::prueba {
namespace {

class Extremo : public ConEntorno {
 protected:
  void SetUp() override {
    FijarEspacioBD(&ws);
    ASSERT_TRUE(AbrirBasesPrograma(entorno, {"TIPOVIA.TAB", "100_Mat", "Renta23.XML", "714_pdf"}));
    ASSERT_TRUE(AbrirBDTemp(RutaBDTemporal(), BDTemporal));
    ASSERT_TRUE(CrearResultados(BDTemporal));
    ASSERT_TRUE(CrearOtrosResultados(BDTemporal));
    // The program's section forms, result screen and data summary behind the taxpayer form's.
    for (int i = 1; i <= 13; ++i)
      puerto.formularios.secciones[i] = [i](PuertoMnt& p) { return CrearSeccionEntrada(i, p); };
    puerto.formularios.resultados = true;
    puerto.precalculo = [this](const QString& codigo) {
      AbrirPrecalculo(codigo, calculo, ventanasResultados, puerto.formularios);
    };
    puerto.resumenDatos = [](const QString& codigo) { MostrarResumenDatos(codigo.trimmed()); };
  }
  void TearDown() override {
    entrada.reset();
    DescargarMenuConIconos();
    BDTemporal = jet::Database();
    CerrarBDs();
    FijarEspacioBD(nullptr);
  }

  // Types into a field as the keyboard does, replacing its text, and leaves it with Tab.
  static void Escribir(QWidget& f, int campo, const QString& texto) {
    QLineEdit* c = vex::Cmp(f, campo);
    ASSERT_NE(c, nullptr) << campo;
    QApplication::setActiveWindow(&f);
    c->setFocus();
    c->selectAll();
    QTest::keyClick(c, Qt::Key_Delete);
    for (const QChar ch : texto) {
      if (ch.unicode() < 128) {
        QTest::keyClick(c, char(ch.unicode()));
      } else {
        QTest::sendKeyEvent(QTest::Press, c, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, c, Qt::Key_unknown, QString(ch), Qt::NoModifier);
      }
    }
    QTest::keyClick(c, Qt::Key_Tab);
  }
  // A box of the stored row of the person.
  static Currency Caja(const QString& codigo, const QString& persona, int casilla) {
    jet::Recordset rs = BDTemporal.OpenRecordset("SELECT Cantidad FROM Resultados WHERE ClaveRenta = ? AND Persona = ?",
                                                 jet::dbOpenSnapshot, 0, {codigo, persona});
    EXPECT_FALSE(rs.Eof()) << persona.toStdString();
    return rs.Eof() ? Currency() : ImporteBloque(rs.Field("Cantidad").AsBytes(), casilla);
  }

  // The let premises of the property roads: 12.000,00 of rent, 300,00 of property tax and 600,00
  // of community costs.
  static void InmuebleArrendado(FormularioMnt& m) {
    Escribir(m, 0, "MAYOR 7");
    // List fields: chosen, not typed.
    FijarTexto(*m.Cmp(3), "Local / Vivienda arrendada sin reducción");
    FijarTexto(*m.Cmp(5), "Declarante");
    FijarTexto(*m.Cmp(29), "Inmueble con ref.catastral en España excepto P.Vasco o Navarra");
    Escribir(m, 17, "9872023VH5797S0001WX");
    Escribir(m, 12, "50000");
    Escribir(m, 18, "12000");
    Escribir(m, 20, "300");
    Escribir(m, 28, "600");
  }
  static void Pulsar(QWidget& ventana, const char* control) {
    QWidget* w = ventana.findChild<QWidget*>(control);
    ASSERT_NE(w, nullptr) << control;
    QTest::mouseClick(w, Qt::LeftButton);
  }

  // A new taxpayer (single, Madrid unless another community is given) typed into the taxpayer
  // form and saved.
  void Alta(Guion& guion, const char* codigo, const char* comunidad = "12") {
    guion.Mensaje("No existen registros. ¿Crear un registro ahora?", rb::Si);
    entrada = std::make_unique<EntradaDatos>(puerto);
    entrada->Cargar();
    entrada->show();
    QApplication::setActiveWindow(entrada.get());
    entrada->Form_Activate();
    ASSERT_TRUE(entrada->EntrandoCodigo());
    QTest::keyClicks(entrada->Cmp(0), codigo);
    QTest::keyClick(entrada->Cmp(0), Qt::Key_Return);
    ASSERT_FALSE(entrada->EntrandoCodigo());

    Escribir(*entrada, 19, "12345678Z");
    Escribir(*entrada, 1, "GARCIA");
    Escribir(*entrada, 2, "LOPEZ");
    Escribir(*entrada, 3, "ANA");
    Escribir(*entrada, 27, "01-05-1980");
    Escribir(*entrada, 7, "MAYOR");
    Escribir(*entrada, 64, "NUM");
    Escribir(*entrada, 8, "5");
    Escribir(*entrada, 29, comunidad);
    FijarTexto(*entrada->Cmp(31), "Individual");  // a list field: chosen, not typed
    entrada->LbOp_Click(2);                        // GRABAR
    ASSERT_EQ(guion.Vistas().size(), 1u) << guion.Vistas().back().texto.toStdString();
  }

  // The work-income row of the first road typed into its section from its tab, saved, and left.
  void Trabajo(Guion& guion) {
    guion.Formulario("Trabajo", [&](QDialog& d) {
      auto& t = static_cast<FormularioMnt&>(d);
      t.Form_Activate();
      Escribir(t, 0, "ACME");
      Escribir(t, 5, "30000");
      Escribir(t, 6, "4000");
      Escribir(t, 7, "1905");
      t.LbOp_Click(2);
      t.LbOp_Click(0);
    });
    guion.Mensaje("No existen registros. ¿Crear un registro ahora?", rb::Si);
    QTest::mouseClick(entrada->findChild<QWidget*>("LbMnt_1"), Qt::LeftButton);
    EXPECT_FALSE(guion.Pendiente());
  }

  // The taxpayer's return recalculated and written by the print dialog's services as the
  // declarant's individual model-100 file (no wealth-tax file); its text, empty on failure.
  QString Fichero100(Guion& guion, const QString& codigo) {
    PuertoDeclaraciones& s = declaraciones;
    EXPECT_TRUE(s.Generacion().GenerarXMLRenta);
    if (!s.CalcularRentas(codigo)) return {};
    Calculo* c = s.TablasCalculo();
    EXPECT_NE(c, nullptr);
    const QString carpeta = entorno.Raiz() + "Declaraciones/";
    if (!c || !QDir().mkpath(carpeta)) return {};
    guion.Mensaje("¿Desea generar el fichero de renta individual del declarante?.", rb::Si);
    guion.Mensaje("¿Desea generar el fichero de patrimonio del declarante?.", rb::No);
    const ResultadoGeneracion r = GenerarFicherosDeclaraciones(*c, s.Generacion(), codigo, 1, 2, carpeta, "15/06/2023");
    EXPECT_TRUE(r.fallidos.isEmpty()) << r.fallidos.join(",").toStdString();
    EXPECT_EQ(r.ficheros.size(), 1u);
    if (r.ficheros.size() != 1) return {};
    QFile f(carpeta + r.ficheros[0].second + ".xml");
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromLatin1(f.readAll());
  }

  // The result screen's run, printing and summary: the program's own.
  CalculoDelPrograma calculo;
  VentanasResultados ventanasResultados;
  // The taxpayer form's windows.
  prueba::PuertoEntradaPrueba puerto;
  jet::Workspace ws;
  // The print dialog's services as the program has them (the wiring adds only the window).
  DeclaracionesDelPrograma declaraciones;
  std::unique_ptr<EntradaDatos> entrada;
};

TEST_F(Extremo, ANewTaxpayerWithAJobReachesItsResult) {
  Guion guion;
  ASSERT_NO_FATAL_FAILURE(Alta(guion, "P1"));

  // The work-income section from its tab; a first row typed in, then "Calcular".
  guion.Formulario("Trabajo", [&](QDialog& d) {
    auto& t = static_cast<FormularioMnt&>(d);
    t.Form_Activate();
    Escribir(t, 0, "ACME");
    Escribir(t, 5, "30000");
    Escribir(t, 6, "4000");
    Escribir(t, 7, "1905");
    t.LbOp_Click(5);
  });
  guion.Mensaje("No existen registros. ¿Crear un registro ahora?", rb::Si);
  // What the screen shows of work's net income and of the differential quota, and what the run
  // stored in the declarant's column, at each showing.
  struct Vista {
    QString neto, diferencial;
    Currency caja5, caja11;
  };
  std::vector<Vista> vistas;
  auto ver = [&](Precalculo& p) {
    vistas.push_back({p.findChild<QLabel*>("LbImp_9")->text(), p.findChild<QLabel*>("LbImp_115")->text(),
                      Caja("P1", "A ", 5), Caja("P1", "A ", 11)});
  };
  QString codigoPantalla, desde;
  guion.Formulario("Precalculo", [&](QDialog& d) {
    auto& p = static_cast<Precalculo&>(d);
    p.Form_Activate();
    codigoPantalla = p.Codigo();
    ver(p);
    // Back to the work income from its title: the form opened from here, the amount changed,
    // and the figures recalculated on return.
    QTest::mouseClick(p.findChild<QWidget*>("LbMnt_0"), Qt::LeftButton);
    EXPECT_FALSE(p.Descargado());
    ver(p);
  });
  guion.Formulario("Trabajo", [&](QDialog& d) {
    auto& t = static_cast<FormularioMnt&>(d);
    t.Form_Activate();
    desde = t.Desde();
    Escribir(t, 5, "40000");
    EXPECT_TRUE(RegistroModificado(t));
    t.LbOp_Click(0);
  });
  guion.Mensaje("¿ Grabar antes de Salir ?", rb::Si);
  QTest::mouseClick(entrada->findChild<QWidget*>("LbMnt_1"), Qt::LeftButton);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(codigoPantalla, "P1");
  EXPECT_EQ(desde, "PC");

  // "Calcular" of the taxpayer form reaches the result screen too.
  guion.Formulario("Precalculo", [&](QDialog& d) {
    auto& p = static_cast<Precalculo&>(d);
    p.Form_Activate();
    ver(p);
  });
  entrada->LbOp_Click(5);
  EXPECT_FALSE(guion.Pendiente());

  ASSERT_EQ(vistas.size(), 3u);
  for (const Vista& v : vistas) {
    EXPECT_EQ(v.neto, FormatoNumero(v.caja5, u"#,##0.00;-#,##0.00;#"));
    EXPECT_EQ(v.diferencial, FormatoNumero(v.caja11, u"#,##0.00;-#,##0.00;#"));
    EXPECT_NE(v.caja11, Currency());
  }
  // 30,000 less 1,905 of social security and 2,000 of other expenses; then 40,000.
  EXPECT_EQ(vistas[0].neto, "26.095,00");
  EXPECT_EQ(vistas[1].neto, "36.095,00");
  EXPECT_EQ(vistas[2].neto, "36.095,00");
  EXPECT_NE(vistas[0].diferencial, vistas[1].diferencial);
}

// A sale of listed shares typed into the gains form, "Calcular", and the model-100 file.
TEST_F(Extremo, ASaleOfSharesReachesItsBoxAndTheModel100File) {
  Guion guion;
  ASSERT_NO_FATAL_FAILURE(Alta(guion, "P5"));
  ASSERT_NO_FATAL_FAILURE(Trabajo(guion));

  guion.Formulario("IncrePat", [&](QDialog& d) {
    auto& g = static_cast<FormularioMnt&>(d);
    g.Form_Activate();
    Escribir(g, 0, "ACCIONES X");
    FijarTexto(*g.Cmp(1), "Acciones con cotización Ley 24/98");  // list fields: chosen, not typed
    FijarTexto(*g.Cmp(2), "Declarante");
    Escribir(g, 8, "15-01-2015");
    Escribir(g, 13, "10000");
    Escribir(g, 9, "15-06-2022");
    Escribir(g, 14, "12000");
    g.LbOp_Click(5);
  });
  guion.Mensaje("No existen registros. ¿Crear un registro ahora?", rb::Si);
  Currency ganancia;
  guion.Formulario("Precalculo", [&](QDialog& d) {
    static_cast<Precalculo&>(d).Form_Activate();
    ganancia = Caja("P5", "A ", 1919);
  });
  QTest::mouseClick(entrada->findChild<QWidget*>("LbMnt_8"), Qt::LeftButton);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(FormatoNumero(ganancia, u"#,##0.00"), "2.000,00");

  const QString xml = Fichero100(guion, "P5");
  ASSERT_FALSE(xml.isEmpty());
  const qsizetype abre = xml.indexOf("<GPAcciones>"), cierra = xml.indexOf("</GPAcciones>");
  ASSERT_GE(abre, 0) << xml.toStdString();
  ASSERT_GT(cierra, abre);
  const QString acciones = xml.mid(abre, cierra - abre);
  EXPECT_EQ(acciones.count("<EntidadAccion>"), 1) << acciones.toStdString();
  EXPECT_TRUE(acciones.contains("<GPA_ENTIDAD>ACCIONES X</GPA_ENTIDAD>")) << acciones.toStdString();
  EXPECT_TRUE(acciones.contains("<GPA_GANANCIA>" + ganancia.TextoC().replace(',', '.') + "</GPA_GANANCIA>"))
      << acciones.toStdString();
  EXPECT_TRUE(acciones.contains("<GPA_ANO_ADQ>G25</GPA_ANO_ADQ>")) << "bought after 1994";
  for (const char* otro : {"<GPFondos>", "<GPDerechos>", "<GPOtrosCriptomonedas>", "<GPOtrosInmuebles>",
                           "<GPOtrosElementos>"})
    EXPECT_FALSE(xml.contains(otro)) << otro;
}

// A direct-estimation activity with other income from its dialog, then an agricultural one, each
// with "Calcular"; the agricultural activity reaches the model-100 file.
TEST_F(Extremo, TwoActivitiesReachTheirBoxesAndTheAgriculturalOneTheModel100File) {
  Guion guion;
  ASSERT_NO_FATAL_FAILURE(Alta(guion, "P7"));

  guion.Formulario("Directa", [&](QDialog& d) {
    auto& a = static_cast<FormularioMnt&>(d);
    a.Form_Activate();
    FijarTexto(*a.Cmp(0), "A03-Resto actividades empresariales no incluidas en otros apartados");  // a list field
    Escribir(a, 7, "TIENDA");
    Escribir(a, 10, "50000");
    Escribir(a, 13, "10000");
    Escribir(a, 22, "10000");
    // A key in the other-income total opens its dialog.
    a.Cmp(11)->setFocus();
    QTest::keyClick(a.Cmp(11), Qt::Key_1);
    EXPECT_EQ(a.Cmp(11)->text(), "1.000,00");
    a.LbOp_Click(5);
  });
  guion.Mensaje("No existen registros. ¿Crear un registro ahora?", rb::Si);
  guion.Formulario("MasDatosAD_OtrosIngresos", [](QDialog& m) {
    auto& o = static_cast<DialogoDetalle&>(m);
    o.Form_Activate();
    FijarTexto(*o.Cmp(0), "1.000,00");
    o.CmOp_Click(1);
  });
  Currency neto;
  guion.Formulario("Precalculo", [&](QDialog& d) {
    static_cast<Precalculo&>(d).Form_Activate();
    neto = Caja("P7", "A ", 1628);
  });
  QTest::mouseClick(entrada->findChild<QWidget*>("LbMnt_4"), Qt::LeftButton);
  EXPECT_FALSE(guion.Pendiente());
  // Income 50.000 + 1.000 less consumption and wages of 10.000 each, in the normal mode.
  EXPECT_EQ(FormatoNumero(neto, u"#,##0.00"), "31.000,00");

  guion.Formulario("Agrarias", [&](QDialog& d) {
    auto& a = static_cast<FormularioMnt&>(d);
    a.Form_Activate();
    Escribir(a, 1, "OLIVAR");
    Escribir(a, 23, "10000");
    EXPECT_EQ(a.Cmp(40)->text(), "0,09") << "the year's index of the new row";
    EXPECT_EQ(a.Cmp(57)->text(), "900,00");
    a.LbOp_Click(5);
  });
  guion.Mensaje("No existen registros. ¿Crear un registro ahora?", rb::Si);
  Currency ingresos, rendimiento;
  guion.Formulario("Precalculo", [&](QDialog& d) {
    static_cast<Precalculo&>(d).Form_Activate();
    ingresos = Caja("P7", "A ", 906);
    rendimiento = Caja("P7", "A ", 907);
  });
  QTest::mouseClick(entrada->findChild<QWidget*>("LbMnt_6"), Qt::LeftButton);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(FormatoNumero(ingresos, u"#,##0.00"), "10.000,00");
  EXPECT_EQ(FormatoNumero(rendimiento, u"#,##0.00"), "900,00");

  const QString xml = Fichero100(guion, "P7");
  ASSERT_FALSE(xml.isEmpty());
  EXPECT_EQ(xml.count("<ActividadAgr>"), 1) << xml.toStdString();
  EXPECT_TRUE(xml.contains("<AG_DESCRIPCION>OLIVAR</AG_DESCRIPCION>")) << xml.toStdString();
}

// Savings income and wealth data: a bank's interest in section 3, a life insurance in section 12.
TEST_F(Extremo, InterestAndALifeInsuranceReachTheirBoxes) {
  Guion guion;
  ASSERT_NO_FATAL_FAILURE(Alta(guion, "P2"));

  QString titulo;
  guion.Formulario("Mobiliario", [&](QDialog& d) {
    auto& m = static_cast<FormularioMnt&>(d);
    m.Form_Activate();
    Escribir(m, 0, "BANCO A & B");
    FijarTexto(*m.Cmp(3), "Intereses de cuentas y depósitos");  // list fields: chosen, not typed
    FijarTexto(*m.Cmp(5), "Declarante");
    Escribir(m, 11, "1000");
    Escribir(m, 12, "190");
    titulo = m.windowTitle();
    m.LbOp_Click(5);
  });
  guion.Mensaje("No existen registros. ¿Crear un registro ahora?", rb::Si);
  Currency interes, retencion;
  guion.Formulario("Precalculo", [&](QDialog& d) {
    static_cast<Precalculo&>(d).Form_Activate();
    interes = Caja("P2", "A ", 13);
    retencion = Caja("P2", "A ", 91);
  });
  QTest::mouseClick(entrada->findChild<QWidget*>("LbMnt_3"), Qt::LeftButton);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(titulo, "Rendimientos del Capital Mobiliario - Registros (1)");
  EXPECT_EQ(FormatoNumero(interes, u"#,##0.00"), "1.000,00");
  EXPECT_EQ(FormatoNumero(retencion, u"#,##0.00"), "190,00");

  guion.Formulario("OtrosDatos", [&](QDialog& d) {
    auto& o = static_cast<FormularioMnt&>(d);
    o.Form_Activate();
    Escribir(o, 0, "SEGURO DE VIDA");
    FijarTexto(*o.Cmp(1), "Seguros de vida");
    FijarTexto(*o.Cmp(3), "Declarante");
    FijarTexto(*o.Cmp(16), "Valor de rescate");
    Escribir(o, 5, "10000");
    titulo = o.windowTitle();
    o.LbOp_Click(5);
  });
  guion.Mensaje("No existen registros. ¿Crear un registro ahora?", rb::Si);
  Currency seguros, noExentos;
  guion.Formulario("Precalculo", [&](QDialog& d) {
    static_cast<Precalculo&>(d).Form_Activate();
    seguros = Caja("P2", "A ", 209);
    noExentos = Caja("P2", "A ", 218);
  });
  QTest::mouseClick(entrada->findChild<QWidget*>("LbMnt_12"), Qt::LeftButton);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(titulo, "Otros Datos del Patrimonio - Registros (1)");
  EXPECT_EQ(FormatoNumero(seguros, u"#,##0.00"), "10.000,00");
  EXPECT_EQ(FormatoNumero(noExentos, u"#,##0.00"), "10.000,00");
}

// An undue housing deduction of 2021 with the interest the calculator works out.
TEST_F(Extremo, AnUndueDeductionAndItsInterestReachTheirBoxes) {
  Guion guion;
  ASSERT_NO_FATAL_FAILURE(Alta(guion, "P3"));
  ASSERT_NO_FATAL_FAILURE(Trabajo(guion));

  QString intereses, deducciones;
  bool marcada = false;
  guion.Formulario("Pendientes", [&](QDialog& d) {
    auto& p = static_cast<FormularioMnt&>(d);
    p.Form_Activate();
    Escribir(p, 0, "Deducción vivienda 2021");
    Escribir(p, 2, "2021");
    QTest::mouseClick(p.findChild<QWidget*>("ImDemora_0"), Qt::LeftButton);
    intereses = p.Cmp(10)->text();
    deducciones = p.Cmp(9)->text();
    marcada = RegistroModificado(p);
    p.LbOp_Click(2);
    p.LbOp_Click(5);
  });
  guion.Mensaje("No existen registros. ¿Crear un registro ahora?", rb::Si);
  guion.Formulario("InteresesDemora", [&](QDialog& d) {
    auto& c = static_cast<CalculadoraInteresesDemora&>(d);
    c.cTxCmp(1)->setText("1000");
    c.cTxCmp_LostFocus(1);
    c.cTxCmp(0)->setText("31-07-2023");
    c.cTxCmp_LostFocus(0);
    QTest::mouseClick(c.findChild<QWidget*>("cCmOp_0"), Qt::LeftButton);
  });
  Currency cajas[4];
  guion.Formulario("Precalculo", [&](QDialog& d) {
    static_cast<Precalculo&>(d).Form_Activate();
    const int numeros[] = {86, 87, 1224, 1225};
    for (int i = 0; i < 4; ++i) cajas[i] = Caja("P3", "A ", numeros[i]);
  });
  QTest::mouseClick(entrada->findChild<QWidget*>("LbMnt_13"), Qt::LeftButton);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(intereses, "50,62");
  EXPECT_EQ(deducciones, "1.000,00");
  EXPECT_TRUE(marcada);
  const char* esperadas[] = {"500,00", "25,31", "500,00", "25,31"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(FormatoNumero(cajas[i], u"#,##0.00"), esperadas[i]) << i;
}

// A let property typed into section 2: its rent and expenses reach the declarant's boxes.
TEST_F(Extremo, ALetPropertyReachesItsBoxes) {
  Guion guion;
  ASSERT_NO_FATAL_FAILURE(Alta(guion, "P6"));

  guion.Formulario("Inmobiliario", [&](QDialog& d) {
    auto& m = static_cast<FormularioMnt&>(d);
    m.Form_Activate();
    InmuebleArrendado(m);
    m.LbOp_Click(5);
  });
  guion.Mensaje("No existen registros. ¿Crear un registro ahora?", rb::Si);
  Currency ingresos, neto;
  guion.Formulario("Precalculo", [&](QDialog& d) {
    static_cast<Precalculo&>(d).Form_Activate();
    ingresos = Caja("P6", "A ", 2369);
    neto = Caja("P6", "A ", 8);
  });
  QTest::mouseClick(entrada->findChild<QWidget*>("LbMnt_2"), Qt::LeftButton);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(FormatoNumero(ingresos, u"#,##0.00"), "12.000,00");
  // 12,000 of rent less 300 of property tax and 600 of community costs; no reduction.
  EXPECT_EQ(FormatoNumero(neto, u"#,##0.00"), "11.100,00");
}

// The same premises with their details entered in the form's dialogs: the repairs by supplier,
// then the depreciation with an improvement of the year, each carried into the return.
TEST_F(Extremo, TheDetailsOfALetPropertyReachTheirBoxes) {
  Guion guion;
  ASSERT_NO_FATAL_FAILURE(Alta(guion, "P7"));
  Currency reparaciones, neto;
  guion.Formulario("Inmobiliario", [&](QDialog& d) {
    auto& m = static_cast<FormularioMnt&>(d);
    m.Form_Activate();
    InmuebleArrendado(m);
    Escribir(m, 60, "365");
    guion.Formulario("MasDatosInm_Reparacion", [&](QDialog& r) {
      Escribir(r, 0, "12345678Z");
      Escribir(r, 5, "500,00");
      Pulsar(r, "CmOp_1");
    });
    Pulsar(m, "ImSel_1");
    EXPECT_EQ(m.Cmp(33)->text(), "500,00");
    m.LbOp_Click(2);  // GRABAR
    guion.Formulario("Precalculo", [&](QDialog& p) {
      static_cast<Precalculo&>(p).Form_Activate();
      reparaciones = Caja("P7", "A ", 2373);
      neto = Caja("P7", "A ", 8);
    });
    m.LbOp_Click(5);
  });
  guion.Mensaje("No existen registros. ¿Crear un registro ahora?", rb::Si);
  QTest::mouseClick(entrada->findChild<QWidget*>("LbMnt_2"), Qt::LeftButton);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(FormatoNumero(reparaciones, u"#,##0.00"), "500,00");
  // The repairs stay below the rent: all of them are deducted.
  EXPECT_EQ(FormatoNumero(neto, u"#,##0.00"), "10.600,00");

  QString mostrada;
  Currency amortizacion;
  guion.Formulario("Inmobiliario", [&](QDialog& d) {
    auto& m = static_cast<FormularioMnt&>(d);
    m.Form_Activate();
    ASSERT_EQ(m.Cmp(0)->text().trimmed(), "MAYOR 7");
    guion.Formulario("MasDatosInm_Amortizacion", [&](QDialog& a) {
      Escribir(a, 1, "01-03-2010");
      Escribir(a, 5, "100000");
      Escribir(a, 6, "10000");
      Escribir(a, 4, "30000");
      Escribir(a, 7, "5000");
      guion.Formulario("MasDatosInm_AmortizacionM", [&](QDialog& me) {
        Escribir(me, 0, "01-07-2022");
        Escribir(me, 2, "10000");
        Pulsar(me, "CmOp_1");
      });
      Pulsar(a, "ImSel_0");
      EXPECT_EQ(vex::Cmp(a, 10)->text(), "2.281,23");
      Pulsar(a, "CmOp_1");
    });
    Pulsar(m, "ImSel_3");
    mostrada = m.Cmp(102)->text();
    guion.Formulario("Precalculo", [&](QDialog& p) {
      static_cast<Precalculo&>(p).Form_Activate();
      amortizacion = Caja("P7", "A ", 2397);
    });
    m.LbOp_Click(5);
  });
  QTest::mouseClick(entrada->findChild<QWidget*>("LbMnt_2"), Qt::LeftButton);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(mostrada, "2.281,23");
  EXPECT_EQ(FormatoNumero(amortizacion, u"#,##0.00"), mostrada);
}

// A donation in the general deductions and a Madrid educational expense in the regional ones.
TEST_F(Extremo, ADonationAndAMadridEducationalExpenseReachTheirBoxes) {
  Guion guion;
  ASSERT_NO_FATAL_FAILURE(Alta(guion, "P4"));
  ASSERT_NO_FATAL_FAILURE(Trabajo(guion));

  guion.Formulario("DedCuota", [&](QDialog& d) {
    auto& f = static_cast<FormularioMnt&>(d);
    f.Form_Activate();
    Escribir(f, 0, "DONATIVO");
    FijarTexto(*f.Cmp(1), "Declarante");  // list fields: chosen, not typed
    FijarTexto(*f.Cmp(4), "Donaciones a entidades Ley 49/2002");
    Escribir(f, 5, "100");
    FijarTexto(*f.Cmp(36), "No");
    f.LbOp_Click(5);
  });
  guion.Mensaje("No existen registros. ¿Crear un registro ahora?", rb::Si);
  Currency donacion, deduccion;
  guion.Formulario("Precalculo", [&](QDialog& d) {
    static_cast<Precalculo&>(d).Form_Activate();
    donacion = Caja("P4", "A ", 835);
    deduccion = Caja("P4", "A ", 78);
  });
  QTest::mouseClick(entrada->findChild<QWidget*>("LbMnt_10"), Qt::LeftButton);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(FormatoNumero(donacion, u"#,##0.00"), "100,00");
  // 80 % of a donation within the first 150 euros.
  EXPECT_EQ(FormatoNumero(deduccion, u"#,##0.00"), "80,00");

  QString titulo;
  guion.Formulario("DedAuto", [&](QDialog& d) {
    auto& f = static_cast<FormularioMnt&>(d);
    f.Form_Activate();
    titulo = f.windowTitle();
    Escribir(f, 0, "COLEGIO");
    FijarTexto(*f.Cmp(1), "Declarante");
    Escribir(f, 56, "2000");
    Escribir(f, 186, "3");
    f.LbOp_Click(5);
  });
  guion.Mensaje("No existen registros. ¿Crear un registro ahora?", rb::Si);
  Currency gasto, vestuario, educativa, madrid, regionales;
  guion.Formulario("Precalculo", [&](QDialog& d) {
    static_cast<Precalculo&>(d).Form_Activate();
    gasto = Caja("P4", "A ", 2648);
    vestuario = Caja("P4", "A ", 1836);
    educativa = Caja("P4", "A ", 1242);
    madrid = Caja("P4", "A ", 1487);
    regionales = Caja("P4", "A ", 188);
  });
  QTest::mouseClick(entrada->findChild<QWidget*>("LbMnt_11"), Qt::LeftButton);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(titulo, "Deducciones Autonómicas - Registros (1)");
  EXPECT_EQ(FormatoNumero(gasto, u"#,##0.00"), "2.000,00");
  // Uniforms (kind 3): 5 % of 2,000 is 100, within the cap of 400 a child; a family income of
  // one member below 30,000 keeps it.
  EXPECT_EQ(FormatoNumero(vestuario, u"#,##0.00"), "100,00");
  EXPECT_EQ(FormatoNumero(educativa, u"#,##0.00"), "100,00");
  // Madrid's total of regional deductions, the taxpayer's community's as well.
  EXPECT_EQ(FormatoNumero(madrid, u"#,##0.00"), "100,00");
  EXPECT_EQ(FormatoNumero(regionales, u"#,##0.00"), "100,00");
}

// A Catalan taxpayer's bank deposit typed into the savings form, "Calcular", and the print dialog
// opened from the taxpayer form: the wealth-tax file holds the deposit's line and the quota.
TEST_F(Extremo, ACatalanDepositReachesTheWealthTaxFileFromThePrintDialog) {
  // The program's print dialog behind the taxpayer form's print button.
  puerto.imprimir = [this](const QString& codigo) {
    ImprimirDesdeEntradaDatos(codigo, declaraciones, puerto.formularios.Entrada());
  };
  Guion guion;
  ASSERT_NO_FATAL_FAILURE(Alta(guion, "P9", "09"));

  guion.Formulario("Mobiliario", [&](QDialog& d) {
    auto& m = static_cast<FormularioMnt&>(d);
    m.Form_Activate();
    Escribir(m, 0, "BANCO C");
    FijarTexto(*m.Cmp(3), "Intereses de cuentas y depósitos");  // list fields: chosen, not typed
    FijarTexto(*m.Cmp(5), "Declarante");
    FijarTexto(*m.Cmp(4), "E -CC.CC.,de ahorro,a plazo,...");
    Escribir(m, 25, "ES7620770024003102575766");
    Escribir(m, 21, "2500000");
    Escribir(m, 22, "2500000");
    m.LbOp_Click(5);
  });
  guion.Mensaje("No existen registros. ¿Crear un registro ahora?", rb::Si);
  Currency cuentas, cuota, debida;
  guion.Formulario("Precalculo", [&](QDialog& d) {
    static_cast<Precalculo&>(d).Form_Activate();
    cuentas = Caja("P9", "A ", 204);
    cuota = Caja("P9", "A ", 235);
    debida = Caja("P9", "A ", 136);
  });
  QTest::mouseClick(entrada->findChild<QWidget*>("LbMnt_3"), Qt::LeftButton);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(FormatoNumero(cuentas, u"#,##0.00"), "2.500.000,00");
  EXPECT_EQ(debida, Currency(1)) << "gross assets above 2,000,000 make the return due";
  EXPECT_GT(cuota, Currency());

  const QString carpeta = entorno.Raiz() + "Declaraciones/";
  ASSERT_TRUE(QDir().mkpath(carpeta));
  QString pares;
  guion.Formulario("Imprimir", [&](QDialog& d) {
    auto& p = static_cast<Imprimir&>(d);
    EXPECT_TRUE(p.Activar());
    p.Cmp(0)->setText(carpeta);
    p.Aceptar();
    pares = p.ParesGenerados();
  });
  guion.Mensaje("¿Desea generar el fichero de renta individual del declarante?.", rb::No);
  guion.Mensaje("¿Desea generar el fichero de patrimonio del declarante?.", rb::Si);
  QTest::mouseClick(entrada->findChild<QWidget*>("ImImprimir"), Qt::LeftButton);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(pares, "P9,12345678Z1|");

  QFile f(carpeta + "12345678Z1.714");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString texto = QString::fromLatin1(f.readAll());
  // The accounts' page: the deposit's number and its value, 2,500,000.00 as 13 digits.
  const qsizetype p4 = texto.indexOf("<T71404000>");
  ASSERT_GE(p4, 0) << texto.toStdString();
  const QString cuentasPagina = texto.mid(p4, 3100);
  EXPECT_EQ(cuentasPagina.mid(22, 24), QString("ES7620770024003102575766"));
  EXPECT_EQ(cuentasPagina.mid(46, 13), "0000250000000");
  EXPECT_EQ(cuentasPagina.mid(1006, 13), "0000250000000") << "the page's total of accounts";
  // The last page: the stored quota at 91, and nothing at 139 that would read as a zero result.
  const qsizetype p11 = texto.indexOf("<T71411000>");
  ASSERT_GE(p11, 0);
  const QString ultima = texto.mid(p11, 451);
  EXPECT_EQ(ultima.mid(90, 13), QString("%1").arg(cuota.Diezmilesimas() / 100, 13, 10, QChar('0')));
  EXPECT_EQ(ultima.mid(138, 1), "0");
  EXPECT_TRUE(texto.endsWith("</T714020220A0000>"));
  EXPECT_EQ(entrada->Cmp(28)->text(), "2-Listada");
}

// A module activity: the heading typed and accepted, the units of two modules typed, "Calcular";
// its net yield in box 14 and its modules, numbered, in the model-100 file.
TEST_F(Extremo, AModuleActivityReachesItsBoxAndTheModel100File) {
  Guion guion;
  ASSERT_NO_FATAL_FAILURE(Alta(guion, "P9"));
  QString precio2, precio3;
  guion.Formulario("Modulos", [&](QDialog& d) {
    auto& m = static_cast<FormularioMnt&>(d);
    m.Form_Activate();
    m.Cmp(0)->setFocus();
    QTest::keyClicks(m.Cmp(0), "7212");
    QTest::keyClick(m.Cmp(0), Qt::Key_Return);
    precio2 = m.Cmp(22)->text();
    precio3 = m.Cmp(23)->text();
    Escribir(m, 15, "1");
    Escribir(m, 16, "10");
    m.LbOp_Click(5);
  });
  guion.Mensaje("No existen registros. ¿Crear un registro ahora?", rb::Si);
  guion.Mensaje("El epígrafe ha cambiado. ¿Desea inicializar los campos?", rb::Si);
  Currency neto;
  guion.Formulario("Precalculo", [&](QDialog& d) {
    static_cast<Precalculo&>(d).Form_Activate();
    neto = Caja("P9", "A ", 14);
  });
  QTest::mouseClick(entrada->findChild<QWidget*>("LbMnt_5"), Qt::LeftButton);
  EXPECT_FALSE(guion.Pendiente());
  // One non-salaried person and ten thousand kilometres at the heading's unit yields; no index,
  // no excess (the heading has none), less the general reduction of modules.
  const Currency previo = NumeroTecleado(precio2).value() + NumeroTecleado(precio3).value() * 10;
  EXPECT_EQ(previo, Currency::DesdeDouble(7656.89 + 450.80)) << "the yields of heading 721.2";
  const double reduccion = LeyDeEjercicio(2022)->estimacion.modulosReduccion;
  EXPECT_EQ(neto, previo - RedondearImporte(previo.ADouble() * reduccion));

  const QString xml = Fichero100(guion, "P9");
  ASSERT_FALSE(xml.isEmpty());
  EXPECT_EQ(xml.count("<ActividadEstObj>"), 1) << xml.toStdString();
  EXPECT_TRUE(xml.contains("<EO_EPIGRAFE>7212</EO_EPIGRAFE>")) << xml.toStdString();
  // PERSONAL ASALARIADO, PERSONAL NO ASALARIADO, DISTANCIA RECORRIDA; no fourth module.
  EXPECT_TRUE(xml.contains("<EO_MODULO1>1</EO_MODULO1>"));
  EXPECT_TRUE(xml.contains("<EO_MODULO2>2</EO_MODULO2>"));
  EXPECT_TRUE(xml.contains("<EO_MODULO3>12</EO_MODULO3>"));
  EXPECT_FALSE(xml.contains("<EO_MODULO4>"));
}

}  // namespace
}  // namespace vex::prueba
