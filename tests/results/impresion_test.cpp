// The printed result pages: "&Imprimir" of the result screen into PDF files read back.
#include <gtest/gtest.h>

#include <QDate>
#include <QDialog>
#include <QPageLayout>
#include <QPrinter>
#include <QRegularExpression>

#include "platform/base/texto_es.h"
#include "platform/print/impresora.h"
#include "results/impresion_resultados.h"
#include "results/tablas.h"
#include "shell/configuracion.h"
#include "tests/results/comun.h"
#include "tests/support/pdf.h"

namespace vex::prueba {
namespace {

const QString kDespacho = "Asesores Prueba SL";

class ImpresionResultados : public BaseResultados {
 protected:
  void SetUp() override {
    BaseResultados::SetUp();
    InstalarImpresionResultados();
    GrabarIni("VEX.INI", "General", "NombreDespacho", kDespacho);
  }
  void TearDown() override {
    ImprimirEnPdf(QString());
    BaseResultados::TearDown();
  }
  QString Ruta(const QString& nombre) const { return entorno.Temporal() + nombre; }
  // "&Imprimir" with the print dialog accepted on a new PDF file.
  DocumentoPdf Imprimir(const QString& nombre) {
    ImprimirEnPdf(Ruta(nombre));
    Guion guion;
    guion.Formulario("DialogoImpresora", [](QDialog& d) { d.accept(); });
    QTest::mouseClick(Control("CmOp_1"), Qt::LeftButton);
    return LeerPdf(Ruta(nombre));
  }
  // The texts of the page's labels of that name that are not blank.
  QStringList Textos(int pagina, const QString& prefijo) {
    QStringList r;
    for (const QLabel* l : Control("Pc_" + QString::number(pagina))->findChildren<QLabel*>())
      if (QRegularExpression("^" + prefijo + "\\d+$").match(l->objectName()).hasMatch() && !l->isHidden() &&
          !l->text().trimmed().isEmpty())
        r << l->text();
    return r;
  }
  static QStringList Importes(const QString& texto) {
    QStringList r;
    static const QRegularExpression importe("-?\\d{1,3}(\\.\\d{3})*,\\d\\d");
    for (auto it = importe.globalMatch(texto); it.hasNext();) r << it.next().captured(0);
    return r;
  }
};

TEST_F(ImpresionResultados, TheJointIncomeTaxPageAsTheScreenLaysItOut) {
  Miembro("Cónyuge", "PEREZ", "RUIZ", "EVA");
  Fila("  ", {{199, 1}, {5, Currency::DesdeCentimos(123456)}});
  Fila("A ", {{199, 1}});
  Fila("B ", {{199, 1}});
  Abrir();
  EXPECT_TRUE(Control("CmOp_1")->isEnabled());
  const DocumentoPdf d = Imprimir("conjunta.pdf");
  EXPECT_EQ(d.paginas, 1);
  const QString t = d.Compacto();
  EXPECT_TRUE(t.contains("LIQUIDACION de I.R.P.F. - Ejercicio 2022")) << t.toStdString();
  EXPECT_TRUE(t.contains("Código: 000001 GARCIA LOPEZ ANA"));
  EXPECT_TRUE(t.contains("Renta Conjunta"));
  for (const char* prefijo : {"LbCmp_", "LbMnt_"})
    for (const QString& rotulo : Textos(0, prefijo))
      EXPECT_TRUE(SinBlancos(t).contains(SinBlancos(rotulo))) << rotulo.toStdString();
  // Every amount shown and nothing for the empty ones.
  QStringList mostrados = Textos(0, "LbImp_");
  EXPECT_TRUE(mostrados.contains("1.234,56"));
  QStringList impresos = Importes(d.texto);
  mostrados.sort();
  impresos.sort();
  EXPECT_EQ(impresos, mostrados);
  // The footer, on the last line.
  const QStringList lineas = t.trimmed().split('\n');
  EXPECT_TRUE(lineas.last().contains(FechaLarga(QDate::currentDate()))) << lineas.last().toStdString();
  EXPECT_TRUE(lineas.last().trimmed().endsWith(kDespacho));
}

TEST_F(ImpresionResultados, TheHeaderNamesTheTaxationOfTheIncomeTaxList) {
  Miembro("Cónyuge", "PEREZ", "RUIZ", "EVA");
  Fila("  ", {{199, 1}, {5, 1}});
  Fila("A ", {{199, 1}, {5, 2}});
  Fila("B ", {{199, 1}, {5, 3}});
  Abrir();
  Elegir(0, 1);
  QString t = Imprimir("declarante.pdf").Compacto();
  EXPECT_TRUE(t.contains("Código: 000001 GARCIA LOPEZ ANA"));
  EXPECT_TRUE(t.contains("Renta INDIVIDUAL"));
  EXPECT_TRUE(t.contains("2,00"));
  // The wealth page of the declarant while the income-tax list shows the joint return.
  Elegir(0, 0);
  Elegir(1, 0);
  t = Imprimir("patrimonio.pdf").Compacto();
  EXPECT_TRUE(t.contains("LIQUIDACION de PATRIMONIO - Ejercicio 2022"));
  EXPECT_TRUE(t.contains("Código: 000001 GARCIA LOPEZ ANA"));
  EXPECT_TRUE(t.contains("Renta Conjunta"));
  for (const QString& rotulo : Textos(1, "LbCmpP_"))
    EXPECT_TRUE(SinBlancos(t).contains(SinBlancos(rotulo))) << rotulo.toStdString();
}

// Amounts end at the right edge of their field, 13 characters of Courier New 8 from the label's
// left (5 for the wealth page's two rate labels), and a longer text is printed whole.
TEST_F(ImpresionResultados, AmountsArePrintedWholeRightAlignedInTheirFields) {
  const int tasa = QString(resultados::CajasPatrimonio(50)).toInt();
  ASSERT_GT(tasa, 0);
  Fila("A ", {{199, 1}, {5, 123456789}, {tasa, Currency::DesdeCentimos(1234567)}});
  Abrir();
  struct Caso {
    int pagina;
    const char* etiqueta;
    const char* texto;
    int caracteres;
  } casos[] = {{0, "LbImp_9", "123.456.789,00", 13}, {1, "LbImpP_50", "12345,67", 5}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.etiqueta);
    Elegir(c.pagina, 0);
    EXPECT_EQ(Texto(c.etiqueta), c.texto);
    const QString ruta = Ruta(QString("campo%1.pdf").arg(c.pagina));
    const DocumentoPdf d = Imprimir(QString("campo%1.pdf").arg(c.pagina));
    EXPECT_TRUE(d.texto.contains(c.texto));
    // The page's scale from the header's two texts 7400 twips apart.
    const PalabraPdf *liquidacion = nullptr, *renta = nullptr, *importe = nullptr;
    const auto palabras = PalabrasPdf(ruta);
    for (const PalabraPdf& p : palabras) {
      if (p.texto == "LIQUIDACION" && !liquidacion) liquidacion = &p;
      if (p.texto == "Renta" && !renta) renta = &p;
      if (p.texto == c.texto) importe = &p;
    }
    ASSERT_TRUE(liquidacion && renta && importe);
    const double escala = (renta->xMin - liquidacion->xMin) * 20 / 7400;
    EXPECT_GT(escala, 0.5);
    EXPECT_LE(escala, 1.0001);
    const double margen = liquidacion->xMin - escala * 400 / 20;
    const QRect g = Control(c.etiqueta)->geometry();
    const double borde = 200 + Twips(g.x()) + c.caracteres * 0.6 * 8 * 20;
    EXPECT_NEAR(importe->xMax, margen + escala * borde / 20, 1);
  }
}

TEST_F(ImpresionResultados, CancellingTheDialogPrintsNothing) {
  Fila("A ", {{199, 1}, {5, 1}});
  Abrir();
  ImprimirEnPdf(Ruta("cancelada.pdf"));
  Guion guion;
  guion.Formulario("DialogoImpresora", [](QDialog& d) { d.reject(); });
  QTest::mouseClick(Control("CmOp_1"), Qt::LeftButton);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(guion.Vistas().size(), 1u);
  EXPECT_FALSE(QFile::exists(Ruta("cancelada.pdf")));
}

TEST_F(ImpresionResultados, AJobThePrinterCannotStartIsReported) {
  Fila("A ", {{199, 1}, {5, 1}});
  Abrir();
  Guion guion;
  guion.Formulario("DialogoImpresora", [&](QDialog& d) {
    d.accept();
    // The queue chosen is gone by the time the job starts.
    ImpresoraPrograma().setOutputFileName(Ruta("no/existe/fallida.pdf"));
  });
  QStringList informe;
  guion.Formulario("PresentarError", [&](QDialog& f) {
    for (int i = 1; i < 4; ++i) informe << f.findChild<QLabel*>(QString("LbMsg_%1").arg(i))->text();
  });
  QTest::mouseClick(Control("CmOp_1"), Qt::LeftButton);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(informe, (QStringList{"Precalculo", "ImprimirLiquidacion()", QString::number(err::ErrorImpresora)}));
}

TEST_F(ImpresionResultados, TheComparisonPageIsPrintedAsAPictureOfTheWindow) {
  jet::Database anterior = EjercicioAnterior();
  Fila("A ", {{199, 1}, {5, 7}});
  Abrir();
  Elegir(2, 0);
  const QString ruta = Ruta("comparacion.pdf");
  ImprimirEnPdf(ruta);
  Guion guion;
  guion.Mensaje("El documento ' ' se ha enviado a\nla impresora '" + ruta + "'.");
  QTest::mouseClick(Control("CmOp_1"), Qt::LeftButton);
  EXPECT_FALSE(guion.Pendiente());
  ASSERT_EQ(guion.Vistas().size(), 1u);
  EXPECT_EQ(guion.Vistas()[0].titulo, "Final del listado");
  const DocumentoPdf d = LeerPdf(ruta);
  EXPECT_EQ(d.paginas, 1);
  EXPECT_TRUE(d.texto.contains(FechaLarga(QDate::currentDate())));
  EXPECT_EQ(ImagenesPdf(ruta), 1);
  EXPECT_EQ(ImpresoraPrograma().pageLayout().orientation(), QPageLayout::Portrait);
}

}  // namespace
}  // namespace vex::prueba
