// The text-file viewer: the file shown indented, a missing file, printing and help.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>

#include "platform/print/impresora.h"
#include "results/presenta_inf.h"
#include "shell/crear_datos.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"
#include "tests/support/lanzador_grabado.h"
#include "tests/support/pdf.h"

namespace vex::prueba {
namespace {

const QString kTitulo = "INCIDENCIAS MODULO DE IMPRESION DEL CODIGO : 000001";

class VisorTexto : public ConEntorno {
 protected:
  void TearDown() override { ImprimirEnPdf(QString()); }
  // The viewer over that file, shown and activated.
  std::unique_ptr<PresentaInf> Abrir(const QString& ruta) {
    auto v = std::make_unique<PresentaInf>(kTitulo, ruta);
    v->show();
    v->Form_Activate();
    return v;
  }
  QString Fichero(const QString& nombre, const QByteArray& contenido) {
    const QString ruta = entorno.Temporal() + nombre;
    Entorno::Escribir(ruta, contenido);
    return ruta;
  }
};

TEST_F(VisorTexto, EveryLineOfTheFileIsIndentedByFiveBlanks) {
  // Windows-1252, CR LF, and a last line without its end.
  auto v = Abrir(Fichero("inc.txt", "uno\r\nLa N\xba de a\xf1o\r\ntres"));
  EXPECT_EQ(v->windowTitle(), kTitulo);
  EXPECT_EQ(v->Cmp()->toPlainText(), "     uno\n     La Nº de año\n     tres\n");
  EXPECT_TRUE(v->isVisible());
}

TEST_F(VisorTexto, AMissingFileIsToldAndNoWindowStays) {
  const QString ruta = entorno.Temporal() + "no_existe.txt";
  PresentaInf v(kTitulo, ruta);
  Guion guion;
  bool visible = true;
  guion.Formulario("PresentaInf", [&](QDialog& d) {
    QCoreApplication::processEvents();  // the activation once the window is up
    visible = d.isVisible();
  });
  guion.Mensaje("No existe el fichero: \n\n" + ruta);
  EXPECT_EQ(MostrarModal(v), QDialog::Rejected);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_FALSE(visible);
  EXPECT_EQ(guion.Vistas().at(1).estilo, mb::Informacion);
  EXPECT_EQ(guion.Vistas().at(1).titulo, "Información");
}

TEST_F(VisorTexto, ALongFileIsPrintedUnderItsCaptionOnSeveralPages) {
  QByteArray texto;
  for (int i = 1; i <= 200; ++i) texto += "Incidencia numero " + QByteArray::number(i) + "\r\n";
  auto v = Abrir(Fichero("largo.txt", texto));
  const QString pdf = entorno.Temporal() + "incidencias.pdf";
  ImprimirEnPdf(pdf);
  Guion guion;
  guion.Formulario("DialogoImpresora", [](QDialog& d) { d.accept(); });
  v->Cm_Click(1);
  EXPECT_FALSE(guion.Pendiente());
  const DocumentoPdf d = LeerPdf(pdf);
  EXPECT_GT(d.paginas, 1);
  const QString primera = LeerPdf(pdf, 1, 1).Compacto();
  EXPECT_TRUE(primera.trimmed().startsWith(kTitulo)) << primera.left(200).toStdString();
  EXPECT_TRUE(primera.contains("Incidencia numero 1\n"));
  EXPECT_FALSE(primera.contains("Incidencia numero 200"));
  EXPECT_TRUE(LeerPdf(pdf, d.paginas, d.paginas).texto.contains("Incidencia numero 200"));
  EXPECT_TRUE(d.Compacto().contains("Incidencia numero 199\n"));
}

TEST_F(VisorTexto, APrintingErrorIsReportedUnderTheCaption) {
  auto v = Abrir(Fichero("inc.txt", "uno\r\n"));
  Guion guion;
  guion.Formulario("DialogoImpresora", [&](QDialog& d) {
    d.accept();
    ImpresoraPrograma().setOutputFileName(entorno.Temporal() + "no/existe/inc.pdf");
  });
  QStringList informe;
  guion.Formulario("PresentarError", [&](QDialog& f) {
    for (int i = 1; i < 3; ++i) informe << f.findChild<QLabel*>(QString("LbMsg_%1").arg(i))->text();
  });
  ImprimirEnPdf(entorno.Temporal() + "inc.pdf");
  v->Cm_Click(1);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(informe, (QStringList{kTitulo, "ImprimirInf()"}));
}

TEST_F(VisorTexto, HelpOpensTheEditionsPositionsDocument) {
  auto v = Abrir(Fichero("inc.txt", "uno\r\n"));
  LanzadorGrabado lanzador;
  v->Cm_Click(2);
  ASSERT_EQ(lanzador.Llamadas().size(), 1u);
  EXPECT_EQ(lanzador.Llamadas()[0].tipo, "Abrir");
  EXPECT_EQ(lanzador.Llamadas()[0].url.toLocalFile(), CarpetaEdicion() + "100Pos.pdf");
  v->Cm_Click(0);
  EXPECT_FALSE(v->isVisible());
}

}  // namespace
}  // namespace vex::prueba
