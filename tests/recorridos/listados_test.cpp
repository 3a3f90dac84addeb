// The main menu's listings over an office typed in through the program: each opens on it, shows
// its taxpayers with their figures and prints, to a PDF file, or writes its page.
#include <QLineEdit>
#include <QTableView>
#include <QRegularExpression>
#include <QTest>

#include "results/ficha.h"
#include "shell/etiqueta_pulsable.h"
#include "tests/recorridos/programa.h"
#include "tests/support/lanzador_grabado.h"
#include "tests/support/pdf.h"

namespace vex::prueba {
namespace {

class Listados : public Programa {
 protected:
  void SetUp() override {
    Programa::SetUp();
    ASSERT_TRUE(GrabarIni(FicheroIniGeneral, "General", "NombreDespacho", "Asesores Prueba SL"));
  }
  void TearDown() override {
    ImprimirEnPdf(QString());
    Programa::TearDown();
  }

  // Ana as in the typical road; Luis with his job, a son born in 2015 typed into the family
  // form, and a sale of shares at a loss of 1.000,00 (bought for 5.000,00, sold for 4.000,00),
  // which no gain offsets and which stays pending for the years to come.
  void Oficina() {
    Guion g;
    EntradaDeDatos(g, true, [&](EntradaDatos& e) {
      ASSERT_NO_FATAL_FAILURE(NuevoContribuyente(g, e, Ana()));
      ASSERT_NO_FATAL_FAILURE(RentasDeAna(g, e));
      ASSERT_NO_FATAL_FAILURE(NuevoContribuyente(g, e, Luis()));
      ASSERT_NO_FATAL_FAILURE(RentasDeLuis(g, e));
      Seccion(g, e, 0, "MiembrosUF", [](FormularioMnt& f) {
        Teclear(f, 1, "PEREZ");
        Teclear(f, 2, "SANZ");
        Teclear(f, 3, "PABLO");
        Elegir(f, 4, "Hijo/a");
        Teclear(f, 5, "15-03-2015");
        Elegir(f, 8, "Declarante");
      });
      Seccion(g, e, 8, "IncrePat", [](FormularioMnt& f) {
        Teclear(f, 0, "ACCIONES Y");
        Elegir(f, 1, "Acciones con cotización Ley 24/98");
        Elegir(f, 2, "Declarante");
        Teclear(f, 8, "10-05-2016");
        Teclear(f, 13, "5000");
        Teclear(f, 9, "20-09-2022");
        Teclear(f, 14, "4000");
      });
    });
    EXPECT_FALSE(g.Pendiente());
  }

  // The listing's preview printed with "&Imprimir" onto a PDF file, the printer dialog accepted;
  // the lines printed.
  static void PreviaImpresa(Guion& g, const QString& ruta, QStringList& lineas, QString& titulo) {
    ImprimirEnPdf(ruta);
    g.Formulario("VistaInforme", [&lineas, &titulo, ruta](QDialog& v) {
      titulo = v.windowTitle();
      Pulsar(v, "CmImprimir");
      lineas = Lineas(LeerPdf(ruta));
    });
    g.Formulario("DialogoImpresora", [](QDialog& p) { p.accept(); });
  }
  // A printed document's lines, each with its runs of blanks made one.
  static QStringList Lineas(const DocumentoPdf& d) {
    QStringList r;
    for (const QString& l : d.texto.split('\n'))
      if (!Compactar(l).trimmed().isEmpty()) r << Compactar(l).trimmed();
    return r;
  }
  // The range dialog given the whole register.
  static void TodoElRango(QDialog& d) {
    Teclear(d, 0, "");
    Teclear(d, 1, "ZZZZZZZZZ");
    Pulsar(d, "CmOp_1");
  }

  QString Ruta(const QString& nombre) const { return entorno.Temporal() + nombre; }
};

TEST_F(Listados, EachListingOfTheMainMenuShowsTheOfficesTaxpayers) {
  ASSERT_NO_FATAL_FAILURE(Arrancar());
  ASSERT_NO_FATAL_FAILURE(Oficina());
  // The register holds taxpayers now: every listing's entry is open.
  for (OpMenu entrada : {OpMenu::FichaContribuyente, OpMenu::ListadoContribuyentes, OpMenu::ResumenDatos,
                         OpMenu::ResultadoDeclaraciones, OpMenu::ImportesPendientes, OpMenu::Maternidad})
    ASSERT_TRUE(ventana->LbOp(entrada)->isEnabled())
        << "LbOp_" << int(entrada) << " \"" << ventana->LbOp(entrada)->text().toStdString() << "\" stays disabled: \""
        << ventana->LbOp(entrada)->toolTip().toStdString() << "\"";

  {
    SCOPED_TRACE("Ficha del contribuyente");
    QStringList lineas;
    QString cabecera;
    Guion g;
    g.Formulario("BrwMnt", [](QDialog& d) {
      auto* texto = d.findChild<QLineEdit*>("Text1");
      ASSERT_NE(texto, nullptr);
      texto->selectAll();
      QTest::keyClicks(texto, "R1");
      QTest::keyClick(d.findChild<QTableView*>("DbGrid"), Qt::Key_Return);
    });
    g.Formulario("Ficha", [&](QDialog& d) {
      auto& f = static_cast<Ficha&>(d);
      cabecera = f.LbCod()->text();
      ImprimirEnPdf(Ruta("ficha.pdf"));
      Pulsar(f, "ChOp_2");  // "Rendimientos del Trabajo"
      g.Formulario("DialogoImpresora", [](QDialog& p) { p.accept(); });
      g.Mensaje("Listado de la Ficha Contribuyentes enviado a la impresora.\nProceso finalizado.");
      Pulsar(f, "CmOp_1");
      lineas = Lineas(LeerPdf(Ruta("ficha.pdf")));
      Pulsar(f, "CmOp_0");
    });
    Menu(9);
    EXPECT_FALSE(g.Pendiente());
    EXPECT_EQ(cabecera.trimmed(), "Código  R1");
    // Ana's job as typed.
    for (const char* l : {"Código R1 - GARCIA LOPEZ ANA", "Entidad pagadora ACME SA Red. discapacidad 1-No aplica",
                          "Retribuciones dinerarias 40.000,00 Seguridad Social 2.540,00 Colegios profesionales",
                          "Reducción Retención 6.000,00 Cuota sindical"})
      EXPECT_TRUE(lineas.contains(QString::fromUtf8(l))) << l << "\n" << lineas.join('\n').toStdString();
  }
  {
    SCOPED_TRACE("Contribuyentes");
    QStringList lineas;
    QString titulo;
    Guion g;
    g.Formulario("LimitesCod", TodoElRango);
    PreviaImpresa(g, Ruta("contribuyentes.pdf"), lineas, titulo);
    Menu(10);
    EXPECT_FALSE(g.Pendiente());
    EXPECT_EQ(titulo, "Contribuyentes");
    for (const char* l : {"R1 GARCIA LOPEZ ANA MAYOR 5 12345678Z", "R2 PEREZ MARTIN LUIS MAYOR 5 87654321X"})
      EXPECT_TRUE(lineas.contains(l)) << l << "\n" << lineas.join('\n').toStdString();
  }
  {
    SCOPED_TRACE("Resumen de datos");
    LanzadorGrabado lanzador;
    Guion g;
    g.Formulario("SelecUnCodigo", [](QDialog& d) {
      Teclear(d, 0, "R1");
      Pulsar(d, "CmOp_1");
    });
    Menu(11);
    EXPECT_FALSE(g.Pendiente());
    const QString pagina = QString::fromLatin1(Carpetas::Leer(DirectorioTemporal() + "R1.Htm"));
    EXPECT_TRUE(pagina.contains("GARCIA LOPEZ, ANA")) << pagina.left(2000).toStdString();
    // The job's line in the work-income table: its payer and gross pay, the cells' blanks
    // written as the page's hard spaces.
    EXPECT_TRUE(pagina.contains("ACME&nbsp;SA")) << pagina.toStdString();
    EXPECT_TRUE(pagina.contains("40000,00")) << pagina.toStdString();
    ASSERT_EQ(lanzador.Llamadas().size(), 1u) << "the page is opened";
  }
  {
    SCOPED_TRACE("Resultado de declaraciones");
    QStringList lineas;
    QString titulo;
    Guion g;
    g.Formulario("LimitesCod", TodoElRango);
    PreviaImpresa(g, Ruta("resultados.pdf"), lineas, titulo);
    Menu(12);
    EXPECT_FALSE(g.Pendiente());
    // Ana's figures of the typical road: general base, state integral quota, the result to pay
    // and her wealth-tax quota.
    EXPECT_TRUE(lineas.contains("R1 GARCIA LOPEZ ANA 12345678Z Individual 76.560,00 12.339,50 18.679,00 914,37"))
        << lineas.join('\n').toStdString();
    // Luis: base 30.000 - 1.905 - 2.000 = 26.095; state quota on it 2.112,75 + 5.895 x 15 % =
    // 2.997,00, less 9,5 % of his minimum and his son's, 5.550 + 2.400 = 7.950: 755,25, so
    // 2.241,75; the same regional quota, 4.483,50 in all, less 4.000 withheld: 483,50; the loss
    // leaves no savings base, and he owes no wealth tax.
    EXPECT_TRUE(lineas.contains("R2 PEREZ MARTIN LUIS 87654321X Individual 26.095,00 2.241,75 483,50"))
        << lineas.join('\n').toStdString();
  }
  {
    SCOPED_TRACE("Importes pendientes de compensar");
    QStringList lineas;
    QString titulo;
    Guion g;
    PreviaImpresa(g, Ruta("pendientes.pdf"), lineas, titulo);
    Menu(13);
    EXPECT_FALSE(g.Pendiente());
    EXPECT_EQ(titulo, "Importes Pendientes de Compensar");
    // Luis's loss of the year, which nothing of his offsets; Ana has nothing pending.
    EXPECT_TRUE(lineas.contains("R2 PEREZ MARTIN LUIS Perdidas patrimoniales base ahorro pendiente 2022 1.000,00"))
        << lineas.join('\n').toStdString();
    EXPECT_TRUE(lineas.filter(QRegularExpression("^R1 ")).isEmpty()) << lineas.join('\n').toStdString();
  }
  {
    SCOPED_TRACE("Devolución prestaciones maternidad");
    QStringList lineas;
    QString titulo;
    Guion g;
    g.Formulario("LimitesMat", [](QDialog& d) {
      Teclear(d, 0, "");
      Teclear(d, 1, "ZZZZZZZZZ");
      Teclear(d, 2, "2014");
      Pulsar(d, "CmOp_1");
    });
    PreviaImpresa(g, Ruta("maternidad.pdf"), lineas, titulo);
    Menu(7);
    EXPECT_FALSE(g.Pendiente());
    // Luis's heading, then his son born in 2015; Ana has no child.
    const qsizetype luis = lineas.indexOf("R2 PEREZ MARTIN, LUIS MAYOR 5");
    ASSERT_GE(luis, 0) << lineas.join('\n').toStdString();
    EXPECT_EQ(lineas.value(luis + 1), "PEREZ SANZ, PABLO Declarante 15-03-2015");
    EXPECT_TRUE(lineas.filter("GARCIA").isEmpty()) << lineas.join('\n').toStdString();
  }
}

}  // namespace
}  // namespace vex::prueba
