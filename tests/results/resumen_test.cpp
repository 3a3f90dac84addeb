// The joint-versus-individual summary: its grid and recommendation over the list the result
// screen builds, the adviser's choice stored through the taxpayer form, and its printing.
#include <gtest/gtest.h>

#include <QDate>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <tuple>

#include "entry/engine/campos.h"
#include "entry/engine/pantalla_mnt.h"
#include "entry/register/entrada_datos.h"
#include "platform/base/texto_es.h"
#include "platform/print/impresora.h"
#include "results/impresion_resultados.h"
#include "results/precalculo.h"
#include "results/resumen.h"
#include "shell/configuracion.h"
#include "tests/entry/register/puerto_entrada_prueba.h"
#include "tests/results/comun.h"
#include "tests/support/pdf.h"

namespace vex::prueba {
namespace {

using Filas = std::map<QString, Cajas>;

class ResumenDeclaraciones : public BaseResultados {
 protected:
  void SetUp() override {
    BaseResultados::SetUp();
    ventanas = &ventanasResultados;
  }
  VentanasResultados ventanasResultados;  // the program's printing and summary
  void Filas_(const Filas& filas) {
    for (const auto& [persona, cajas] : filas) {
      Cajas c = cajas;
      c.emplace(199, 1);
      Fila(persona, c);
    }
  }
  // The summary expected; the action works on it while it is shown.
  static void EsperarResumen(Guion& guion, const std::function<void(Resumen&)>& accion) {
    guion.Formulario("Resumen", [accion](QDialog& d) { accion(static_cast<Resumen&>(d)); });
  }
  // "&Resumen" of the result screen.
  void PulsarResumen() { QTest::mouseClick(Control("CmOp_2"), Qt::LeftButton); }
  static QString Celda(Resumen& r, int i) { return r.findChild<QLabel*>("LbImp_" + QString::number(i))->text(); }
};

TEST_F(ResumenDeclaraciones, TheRecommendationOverTheListsTheResultScreenBuilds) {
  struct Caso {
    const char* nombre;
    Filas filas;
    int opcion;  // 0 joint, 1 individual
  } casos[] = {
      {"individual returns cheaper", {{"  ", {{98, -120}}}, {"A ", {{98, -80}}}, {"B ", {{98, -50}}}}, 1},
      {"a tie goes to the joint return", {{"  ", {{98, -130}}}, {"A ", {{98, -80}}}, {"B ", {{98, -50}}}}, 0},
      // Nothing individual to compare: joint, though the joint quota is higher.
      {"no individual figures", {{"  ", {{98, 500}, {65, 9}}}, {"A ", {}}, {"B ", {}}}, 0},
      // No joint quota and no joint net income: individual, though S is higher.
      {"no joint figures", {{"  ", {}}, {"A ", {{98, 100}}}, {"B ", {}}}, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    BDTemporal.Execute("DELETE * FROM Resultados");
    Filas_(c.filas);
    Abrir();
    int opcion = -1;
    QStringList celdas;
    Guion guion;
    EsperarResumen(guion, [&](Resumen& r) {
      opcion = r.Opcion();
      for (int i : {16, 17, 34, 52, 70}) celdas << Celda(r, i);
      const auto* elegida = r.findChild<QRadioButton*>("Op_" + QString::number(opcion));
      const auto* otra = r.findChild<QRadioButton*>("Op_" + QString::number(1 - opcion));
      EXPECT_TRUE(elegida->font().bold());
      EXPECT_FALSE(otra->font().bold());
    });
    PulsarResumen();
    EXPECT_EQ(opcion, c.opcion);
    if (QString(c.nombre) == "individual returns cheaper") {
      EXPECT_EQ(celdas, (QStringList{"-120,00", "", "-80,00", "-50,00", ""}));
    }
    EXPECT_FALSE(ventana->Descargado());  // leaving the summary leaves the result screen open
  }
}

TEST_F(ResumenDeclaraciones, MissingOrUnreadableCellsCountAsZero) {
  Resumen r;
  r.FijarLista("1234,5|abc|-80,1250||");
  r.show();
  EXPECT_EQ(Celda(r, 0), "1.234,50");
  EXPECT_EQ(Celda(r, 1), "");
  EXPECT_EQ(Celda(r, 2), "-80,13");
  EXPECT_EQ(r.Celda(1), Currency());
  EXPECT_EQ(r.Celda(107), Currency());
  EXPECT_EQ(Celda(r, 106), "");
  EXPECT_EQ(r.Opcion(), 0);
  r.FijarLista("");
  r.Form_Activate();
  EXPECT_EQ(Celda(r, 0), "");
}

TEST_F(ResumenDeclaraciones, TheSummaryPrintsItsGridAndTheSelectedOption) {
  GrabarIni("VEX.INI", "General", "NombreDespacho", "Asesores Prueba SL");
  Filas_({{"  ", {{98, -120}}}, {"A ", {{98, -80}}}, {"B ", {{98, -50}}}});
  Abrir();
  const QString ruta = entorno.Temporal() + "resumen.pdf";
  ImprimirEnPdf(ruta);
  ImpresoraPrograma().setDocName("Revisión prestaciones maternidad");  // a listing printed before
  Guion guion;
  EsperarResumen(guion, [&](Resumen& r) {
    r.CmOp_Click(1);
    EXPECT_TRUE(r.isVisible());  // printing leaves it open
  });
  guion.Formulario("DialogoImpresora", [](QDialog& d) { d.accept(); });
  PulsarResumen();
  EXPECT_FALSE(guion.Pendiente());
  const DocumentoPdf d = LeerPdf(ruta);
  EXPECT_EQ(d.paginas, 1);
  EXPECT_EQ(d.titulo, "Resumen de Declaraciones");
  const QString t = d.Compacto();
  EXPECT_TRUE(t.contains("Resumen de Declaraciones - Ejercicio Fiscal 2022")) << t.toStdString();
  EXPECT_TRUE(t.contains(Compactar("Código: " + TituloContribuyente(&abierta).trimmed())));
  for (const char* texto : {"-120,00", "-80,00", "-50,00", "CUOTA DIFERENCIAL", "Saldo Rendimientos", "Asesores Prueba SL"})
    EXPECT_TRUE(t.contains(texto)) << texto;
  for (const char* texto : {"CONCEPTOS", "CONJUNTA", "INDIVIDUALES", "DECLARANTECONYUGEHIJO1HIJO2HIJO3"})
    EXPECT_TRUE(SinBlancos(t).contains(texto)) << texto;
  bool opcion = false;
  for (const QString& linea : t.split('\n'))
    if (linea.contains("La tributación más aconsejable es la ..."))
      opcion = SinBlancos(linea).endsWith("esla...INDIVIDUAL");
  EXPECT_TRUE(opcion);
  ImprimirEnPdf(QString());
}

// The choice stored through a taxpayer form that is really open.
class EleccionTributacion : public ResumenDeclaraciones {
 protected:
  void SetUp() override {
    ResumenDeclaraciones::SetUp();
    entrada.setObjectName("SinUso");
    const QString tipos = QString(VEX_BUILD_DIR) + "/2023/TIPOVIA.TAB";
    ASSERT_TRUE(QFile::copy(tipos, entorno.Edicion() + "TIPOVIA.TAB"));
    BDGeneral.Execute("DELETE * FROM Contribuyentes");
    jet::Recordset rs = BDGeneral.OpenRecordset("Contribuyentes", jet::dbOpenTable);
    rs.AddNew();
    const std::pair<const char*, jet::Valor> columnas[] = {
        {"Codigo", kCodigo}, {"Nif", "12345678Z"}, {"Apellido1", "GARCIA"}, {"Apellido2", "LOPEZ"},
        {"Nombre", "ANA"}, {"EstadoCivil", "C-Casado"}, {"FechaNacimiento", QDate(1980, 5, 1)},
        {"TipoVia", "CALLE"}, {"Domicilio", "MAYOR"}, {"TipoNumeracion", "NUM"}, {"ComunidadAutonoma", "01"},
        {"TributacionIRPF", "C-Conjunta"}, {"EstadoDeclaracionIRPF", "0-Sin Listar"},
        {"CompensacionConyuges", "Sí"}, {"Apl2", 1}};
    for (const auto& [columna, valor] : columnas) rs.SetField(columna, valor);
    IniCamposRegistro(rs);
    rs.Update();
    RsContribuyentes.Requery();
    // The result screen stands over this form, as the program opens it.
    seccionesPantalla = &puertoEntrada.formularios;
    formulario = std::make_unique<EntradaDatos>(puertoEntrada);
    formulario->Cargar();
    formulario->show();
    QApplication::setActiveWindow(formulario.get());
    formulario->Form_Activate();
    ASSERT_EQ(formulario->Cmp(0)->text(), kCodigo);
    ASSERT_EQ(formulario->Cmp(30)->text(), "Casado");
  }
  void TearDown() override {
    ventana.reset();
    formulario.reset();
    ResumenDeclaraciones::TearDown();
  }
  QString Columna(const char* columna) {
    jet::Recordset rs = BDGeneral.OpenRecordset("SELECT * FROM Contribuyentes WHERE Codigo = ?", jet::dbOpenSnapshot,
                                                0, {QString(kCodigo)});
    return rs.Field(columna).Texto();
  }
  // The married couple of the whole calculation: a job each, the result screen calculating them.
  void Pareja() {
    BDRenta.Execute(
        "INSERT INTO MiembrosUF (Codigo, Nif, Apellido1, Nombre, Parentesco, FechaNacimiento, Discapacidad, Calcular, "
        "MinusvaliaPsiquica, AyudaTercerasPersonas, RentasAnuales) "
        "VALUES (?, '22222222J', 'PEREZ', 'LUIS', 'Cónyuge', ?, 0, 'Sí', 'No', 'No', 0)",
        {QString(kCodigo), QDate(1977, 5, 1)});
    for (const auto& [perceptor, ingresos, ss, retencion] :
         {std::tuple{"D-Declarante", 30000, 1905, 4000}, std::tuple{"C-Cónyuge", 14000, 889, 500}})
      BDRenta.Execute(
          "INSERT INTO [Rendimientos Trabajo] (Codigo, Perceptor, Ingresos, SeguridadSocial, Retencion, "
          "ClasesPasivas, Calcular) VALUES (?, ?, ?, ?, ?, '1-No aplica', 'Sí')",
          {QString(kCodigo), QString::fromUtf8(perceptor), Currency(ingresos), Currency(ss), Currency(retencion)});
    puertoEntrada.precalculo = [this](const QString& codigo) {
      AbrirPrecalculo(codigo, completo, ventanasResultados, puertoEntrada.formularios);
    };
    calculoPantalla = &completo;  // the whole calculation
  }
  CalculoDelPrograma completo;  // the whole calculation, for the tests that run it
  // The taxpayer form's windows, the result screen's when a test offers it.
  prueba::PuertoEntradaPrueba puertoEntrada;
  std::unique_ptr<EntradaDatos> formulario;
};

TEST_F(EleccionTributacion, TheConfirmedChoiceIsStoredAndClosesTheResultScreen) {
  struct Caso {
    const char* nombre;
    Currency declarante, conyuge, conjunta;
    std::vector<std::pair<const char*, int>> preguntas;
    const char* tributacion;
    const char* compensacion;
  } casos[] = {
      {"individual, compensation accepted", 300, -200, 500,
       {{"La opción de tributación elegida es INDIVIDUAL", rb::Si}, {"¿Desea aplicar compensación entre Cónyuges?", rb::Si}},
       "I-Individual", "Sí"},
      {"individual, compensation refused", 300, -200, 500,
       {{"La opción de tributación elegida es INDIVIDUAL", rb::Si}, {"¿Desea aplicar compensación entre Cónyuges?", rb::No}},
       "I-Individual", "No"},
      // A blank declarant quota reads as 0: nothing to compensate.
      {"individual, declarant at zero", 0, -200, 500, {{"La opción de tributación elegida es INDIVIDUAL", rb::Si}},
       "I-Individual", "No"},
      {"joint", 300, -200, -500, {{"La opción de tributación elegida es CONJUNTA", rb::Si}}, "C-Conjunta", "No"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // As the form showed the taxpayer before.
    formulario->Cmp(28)->setText("Sin Listar");
    formulario->Cmp(31)->setText("Conjunta");
    formulario->Cmp(35)->setText("Sí");
    Filas_({{"  ", {{98, c.conjunta}}}, {"A ", {{98, c.declarante}}}, {"B ", {{98, c.conyuge}}}});
    Abrir();
    Guion guion;
    EsperarResumen(guion, [](Resumen& r) { r.CmOp_Click(2); });
    for (const auto& [texto, respuesta] : c.preguntas) guion.Mensaje(texto, respuesta);
    PulsarResumen();
    EXPECT_FALSE(guion.Pendiente());
    EXPECT_EQ(guion.Vistas().at(1).titulo, "Información");
    EXPECT_EQ(guion.Vistas().at(1).estilo, mb::SiNo | mb::Pregunta);
    EXPECT_TRUE(ventana->Descargado());
    EXPECT_EQ(Columna("EstadoDeclaracionIRPF"), "1-Pendiente");
    EXPECT_EQ(Columna("TributacionIRPF"), c.tributacion);
    EXPECT_EQ(Columna("CompensacionConyuges"), c.compensacion);
  }
}

// Refusing the choice changes nothing: neither the form nor, through its next save, the register.
TEST_F(EleccionTributacion, NoToTheChoiceLeavesTheFormAsItWas) {
  Filas_({{"  ", {{98, 500}}}, {"A ", {{98, 300}}}, {"B ", {{98, -200}}}});
  Abrir();
  const QString estado = formulario->Cmp(28)->text(), tributacion = formulario->Cmp(31)->text();
  ASSERT_EQ(tributacion, "Conjunta");
  Guion guion;
  EsperarResumen(guion, [](Resumen& r) { r.CmOp_Click(2); });
  guion.Mensaje("La opción de tributación elegida es INDIVIDUAL", rb::No);
  PulsarResumen();
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_FALSE(ventana->Descargado());
  EXPECT_EQ(formulario->Cmp(28)->text(), estado);
  EXPECT_EQ(formulario->Cmp(31)->text(), tributacion);
  EXPECT_EQ(formulario->Cmp(35)->text(), "Sí");
  ASSERT_TRUE(formulario->RegGrabarM());
  EXPECT_EQ(Columna("TributacionIRPF"), "C-Conjunta");
  EXPECT_EQ(Columna("EstadoDeclaracionIRPF"), "0-Sin Listar");
}

// The summary over the real calculation of a married couple whose individual returns cost less
// than the joint one: with the joint taxation stored only the joint result is kept, and the
// summary must not recommend what it could not compare; with no taxation stored it compares.
TEST_F(EleccionTributacion, TheSummaryRecommendsOnlyWhatTheCalculationCompared) {
  Pareja();

  struct Vista {
    QStringList celdas;  // the joint and the two spouses' differential quotas
    int opcion = -2;
    bool aviso = false, aceptar = false, aceptarTrasElegir = false;
    QString tributacion;
  };
  auto ver = [&](const char* tributacion) {
    BDGeneral.Execute("UPDATE Contribuyentes SET TributacionIRPF = ? WHERE Codigo = ?",
                      {QString(tributacion), QString(kCodigo)});
    RsContribuyentes.Requery();
    Abrir();
    EXPECT_FALSE(ventana->Descargado()) << "the run failed";
    Vista v;
    Guion guion;
    EsperarResumen(guion, [&](Resumen& r) {
      for (int i : {16, 34, 52}) v.celdas << Celda(r, i);
      v.opcion = r.Opcion();
      const auto* aviso = r.findChild<QLabel*>("LbAviso");
      v.aviso = aviso->isVisible();
      if (v.aviso) EXPECT_TRUE(aviso->text().contains("No se han calculado las declaraciones individuales"));
      v.tributacion = r.findChild<QLabel*>("LbTri")->text();
      auto* aceptar = r.findChild<QPushButton*>("CmOp_2");
      v.aceptar = aceptar->isEnabled();
      for (int k = 0; k < 2; ++k)
        EXPECT_EQ(r.findChild<QRadioButton*>("Op_" + QString::number(k))->font().bold(), k == v.opcion);
      QTest::mouseClick(r.findChild<QRadioButton*>("Op_1"), Qt::LeftButton);
      v.aceptarTrasElegir = aceptar->isEnabled() && r.Opcion() == 1;
    });
    PulsarResumen();
    EXPECT_FALSE(guion.Pendiente());
    ventana.reset();
    return v;
  };
  const auto cuota = [&](const char* persona) {
    jet::Recordset rs = BDTemporal.OpenRecordset("SELECT Cantidad FROM Resultados WHERE ClaveRenta = ? AND Persona = ?",
                                                 jet::dbOpenSnapshot, 0, {QString(kCodigo), QString(persona)});
    return rs.Eof() ? QString("<none>")
                    : FormatoNumero(ImporteBloque(rs.Field("Cantidad").AsBytes(), 98), u"#,##0.00;-#,##0.00;#");
  };

  // Joint stored: the individual columns stay empty, nothing is preselected and the notice says
  // how to get them; the adviser may still choose.
  const Vista conjunta = ver("C-Conjunta");
  EXPECT_NE(conjunta.celdas.at(0), "");
  EXPECT_EQ(conjunta.celdas.at(1), "");
  EXPECT_EQ(conjunta.celdas.at(2), "");
  EXPECT_EQ(conjunta.opcion, -1);
  EXPECT_TRUE(conjunta.aviso);
  EXPECT_EQ(conjunta.tributacion, "Tributaciones sin comparar.");
  EXPECT_FALSE(conjunta.aceptar);
  EXPECT_TRUE(conjunta.aceptarTrasElegir);

  // No taxation stored: both calculated, shown as stored, and the cheaper one recommended.
  const Vista ambas = ver(".");
  EXPECT_EQ(ambas.celdas, (QStringList{cuota("  "), cuota("A "), cuota("B ")}));
  const Currency joint = ImporteDesdeTexto(ambas.celdas.at(0)).value_or(Currency());
  const Currency s = ImporteDesdeTexto(ambas.celdas.at(1)).value_or(Currency()) +
                     ImporteDesdeTexto(ambas.celdas.at(2)).value_or(Currency());
  ASSERT_LT(s, joint) << "the couple's individual returns are the cheaper";
  EXPECT_EQ(ambas.opcion, 1);
  EXPECT_FALSE(ambas.aviso);
  EXPECT_EQ(ambas.tributacion, "La tributación más aconsejable es la ...");
  EXPECT_TRUE(ambas.aceptar);
}

// Each column of the summary adds up: its net income balance less its base reductions is its
// general liquidable base, in the joint column too, where the joint-taxation reduction is one of
// them. The couple's only incomes are their jobs, and the declarant pays into a pension plan.
TEST_F(EleccionTributacion, EveryColumnOfTheSummaryAddsUp) {
  Pareja();
  BDRenta.Execute("INSERT INTO [Reducciones Base] (Codigo, Perceptor, AportacionPersonal, Calcular) "
                  "VALUES (?, 'D-Declarante', 1500, 'Sí')",
                  {QString(kCodigo)});
  BDGeneral.Execute("UPDATE Contribuyentes SET TributacionIRPF = '.' WHERE Codigo = ?", {QString(kCodigo)});
  RsContribuyentes.Requery();
  Abrir();
  ASSERT_FALSE(ventana->Descargado()) << "the run failed";
  QStringList reducciones;
  Guion guion;
  EsperarResumen(guion, [&](Resumen& r) {
    const auto importe = [&r](int i) { return ImporteDesdeTexto(Celda(r, i)).value_or(Currency()); };
    for (const char* columna : {"joint", "declarant", "spouse"}) {
      SCOPED_TRACE(columna);
      const int base = int(reducciones.size()) * 18;
      ASSERT_FALSE(importe(base + 4).EsCero()) << "Saldo Rendimientos";
      EXPECT_EQ((importe(base + 4) - importe(base + 8)).TextoC(), importe(base + 9).TextoC());
      reducciones << Celda(r, base + 8);
    }
    r.CmOp_Click(0);
  });
  PulsarResumen();
  EXPECT_FALSE(guion.Pendiente());
  // The joint column's reductions: 3.400 for the joint taxation and the declarant's 1.500.
  EXPECT_EQ(reducciones, (QStringList{"4.900,00", "1.500,00", ""}));
}

// Printing a summary that compared nothing prints no recommendation, but the notice.
TEST_F(ResumenDeclaraciones, ASummaryWithoutIndividualReturnsPrintsTheNotice) {
  Fila("  ", {{199, 1}, {98, Currency::DesdeDouble(1930.34)}});
  Abrir();
  const QString ruta = entorno.Temporal() + "sin_individuales.pdf";
  ImprimirEnPdf(ruta);
  Guion guion;
  EsperarResumen(guion, [&](Resumen& r) {
    EXPECT_EQ(r.Opcion(), -1);
    EXPECT_FALSE(r.Comparada());
    r.CmOp_Click(1);
  });
  guion.Formulario("DialogoImpresora", [](QDialog& d) { d.accept(); });
  PulsarResumen();
  EXPECT_FALSE(guion.Pendiente());
  const QString t = LeerPdf(ruta).Compacto();
  EXPECT_TRUE(t.contains("1.930,34")) << t.toStdString();
  EXPECT_TRUE(SinBlancos(t).contains(SinBlancos("No se han calculado las declaraciones individuales")));
  int lineas = 0;
  for (const QString& linea : t.split('\n'))
    if (linea.contains("Tributaciones sin comparar.")) {
      ++lineas;
      EXPECT_TRUE(SinBlancos(linea).endsWith("sincomparar.")) << "no option printed as chosen: " << linea.toStdString();
    }
  EXPECT_EQ(lineas, 1) << t.toStdString();
  ImprimirEnPdf(QString());
}

}  // namespace
}  // namespace vex::prueba
