// The fiscal-year 2019 edition's notes dialog.
#include "app/anteriores/notas_edicion2019.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "app/anteriores/barras_imagen.h"
#include "entry/engine/entrada_abierta.h"
#include "entry/engine/pantalla_mnt.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/menu_iconos.h"
#include "entry/engine/estado_mnt.h"
#include "tests/entry/register/entrada_datos_prueba.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

QImage ImagenArgb(const QPixmap& p) { return p.toImage().convertToFormat(QImage::Format_ARGB32); }

TEST(NotasEdicion2019Test, LayoutColoursAndPictures) {
  NotasEdicion2019 d("texto");
  EXPECT_EQ(d.windowTitle(), "Notas");
  EXPECT_EQ(d.size(), QSize(Pixeles(8400), Pixeles(5400)));
  auto* lb = d.findChild<QLabel*>("LbCodigo");
  auto* sh = d.findChild<Shape*>("ShCod");
  ASSERT_TRUE(lb && sh);
  const QRect g = lb->geometry();
  EXPECT_EQ(sh->geometry(), QRect(g.x() + Pixeles(100), g.y() - Pixeles(60), g.width(), g.height() + Pixeles(120)));
  EXPECT_EQ(lb->palette().color(lb->foregroundRole()), QColor(Qt::black));
  EXPECT_EQ(lb->palette().color(lb->backgroundRole()), QColor(240, 170, 49));
  EXPECT_EQ(lb->font().family(), "Arial");
  EXPECT_EQ(lb->font().pointSize(), 10);
  EXPECT_EQ(sh->ColorFondo(), QColor(255, 212, 155));
  EXPECT_EQ(sh->ColorBorde(), QColor(252, 238, 213));
  EXPECT_TRUE(sh->FondoOpaco());
  EXPECT_EQ(lb->text(), "");

  const QPixmap esperadas[] = {ImagenOperacion(0), ImagenOperacion(2)};  // exit, save
  const int banda = d.height() - Pixeles(NotasEdicion2019::kAltoBanda);
  for (int i : {0, 1}) {
    SCOPED_TRACE(i);
    auto* im = d.findChild<QLabel*>("ImOp_" + QString::number(i));
    auto* op = d.findChild<QLabel*>("LbOp_" + QString::number(i));
    ASSERT_TRUE(im && op);
    EXPECT_EQ(ImagenArgb(im->pixmap()), ImagenArgb(esperadas[i]));
    EXPECT_EQ(op->geometry(), QRect(im->pos(), QSize(Pixeles(570), Pixeles(570))));
    EXPECT_EQ(op->text(), "");
    EXPECT_GE(im->y(), banda);
    EXPECT_LE(im->geometry().bottom(), d.height() - 1);
    EXPECT_GE(im->x(), Pixeles(NotasEdicion2019::kInicioNegro)) << "on the band's black";
  }
  // The text is above the band.
  auto* cmp = d.findChild<QPlainTextEdit*>("Cmp_0");
  ASSERT_NE(cmp, nullptr);
  EXPECT_LT(cmp->geometry().bottom(), banda);
  DescargarMenuConIconos();
}

// The band fades from white to black over twips 100 to 355 (each pixel column shows the last
// line drawn in it) and is black from there to the right edge; nothing is painted above it.
TEST(NotasEdicion2019Test, TheBandFadesFromWhiteToBlack) {
  NotasEdicion2019 d("");
  const QImage im = d.grab().toImage();
  ASSERT_EQ(im.size(), d.size());
  const int banda = d.height() - Pixeles(670);
  const QColor fondo = im.pixelColor(Pixeles(100) - 1, banda);
  struct Caso {
    int columna;
    int gris;  // -1: not the band's
  };
  // Column 6 holds twips 90 to 104 (last line 104, grey 251), 10 holds 150 to 164 (grey 191),
  // 22 holds 330 to 344 (grey 11); from 23 on, black.
  const Caso casos[] = {{6, 251}, {10, 191}, {22, 11}, {23, 0}, {200, 0}, {d.width() - 1, 0}};
  for (const Caso& c : casos)
    for (int fila : {banda, d.height() - 1}) {
      SCOPED_TRACE(std::to_string(c.columna) + "," + std::to_string(fila));
      EXPECT_EQ(im.pixelColor(c.columna, fila), QColor(c.gris, c.gris, c.gris));
    }
  // The fade never darkens backwards.
  for (int x = Pixeles(100) + 1; x <= Pixeles(355); ++x)
    EXPECT_LE(im.pixelColor(x, banda).red(), im.pixelColor(x - 1, banda).red()) << x;
  // Above the band and left of the fade: the form's own background.
  EXPECT_NE(fondo, QColor(Qt::black));
  EXPECT_EQ(im.pixelColor(200, banda - 1), im.pixelColor(200, banda - 2));
  EXPECT_NE(im.pixelColor(200, banda - 1), QColor(Qt::black));
  EXPECT_EQ(im.pixelColor(Pixeles(100) - 1, d.height() - 1), fondo);
  DescargarMenuConIconos();
}

// Through the taxpayer form's hook: the title and the notes on showing; only accepting gives
// the edited text back.
class NotasFlujo : public prueba::ConEntorno {
 protected:
  void SetUp() override {
    const char* textos[] = {"000001", "GARCIA", "LOPEZ", "ANA"};
    for (int i = 0; i < 4; ++i) {
      auto* c = new QLineEdit(textos[i], &entrada);
      c->setObjectName("Cmp_" + QString::number(i));
    }
  }
  void TearDown() override { DescargarMenuConIconos(); }
  QWidget entrada;
  PuertoMnt puerto;
  EntradaAbierta abierta{puerto, entrada};
};

TEST_F(NotasFlujo, OnlyAcceptingGivesTheEditedTextBack) {
  struct Caso {
    const char* como;
    bool acepta;
  };
  const Caso casos[] = {{"LbOp_0", false}, {"Esc", false}, {"LbOp_1", true}, {"Ctrl+A", true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.como);
    QString nota = "línea 1\nlínea 2";
    prueba::Guion guion;
    guion.Formulario("Notas", [&c](QDialog& d) {
      auto* lb = d.findChild<QLabel*>("LbCodigo");
      auto* cmp = d.findChild<QPlainTextEdit*>("Cmp_0");
      ASSERT_TRUE(lb && cmp);
      EXPECT_EQ(lb->text(), "  000001 - GARCIA LOPEZ, ANA");
      EXPECT_EQ(cmp->toPlainText(), "línea 1\nlínea 2");
      cmp->setPlainText("nuevo");
      const QString como = c.como;
      if (como == "Esc") {
        QTest::keyClick(&d, Qt::Key_Escape);
      } else if (como == "Ctrl+A") {
        cmp->setFocus();
        QTest::keyClick(cmp, Qt::Key_A, Qt::ControlModifier);
      } else {
        QTest::mouseClick(d.findChild<QLabel*>(como), Qt::LeftButton);
      }
      EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(EditarNotaEdicion2019(nota, &abierta), c.acepta);
    EXPECT_FALSE(guion.Pendiente());
    EXPECT_EQ(nota, c.acepta ? "nuevo" : "línea 1\nlínea 2");
  }
}

// On the taxpayer form: its notes operation opens the dialog over field 20; a cancel keeps the
// text and marks nothing, an accept replaces it and marks the record changed; without a code
// nothing opens.
class NotasEntradaDatos : public prueba::BaseEntrada {
 protected:
  void SetUp() override {
    prueba::BaseEntrada::SetUp();
    // The form's notes are this dialog, as in the edition's program.
    puerto.notas = [this](const QString&, QString& nota) {
      return EditarNotaEdicion2019(nota, puerto.formularios.Entrada());
    };
  }
};

TEST_F(NotasEntradaDatos, TheTaxpayerFormsNotesOperation) {
  EntradaDatos& f = Abrir();
  Campo(20).setText("antes");
  MarcarModificado(f, false);
  for (bool acepta : {false, true}) {
    SCOPED_TRACE(acepta);
    prueba::Guion guion;
    guion.Formulario("Notas", [acepta, &f](QDialog& d) {
      EXPECT_EQ(d.findChild<QLabel*>("LbCodigo")->text(), TituloContribuyente(&f.Abierta()));
      auto* cmp = d.findChild<QPlainTextEdit*>("Cmp_0");
      EXPECT_EQ(cmp->toPlainText(), "antes");
      cmp->setPlainText("después");
      QTest::mouseClick(d.findChild<QLabel*>(acepta ? "LbOp_1" : "LbOp_0"), Qt::LeftButton);
    });
    f.LbOp_Click(7);
    EXPECT_FALSE(guion.Pendiente());
    EXPECT_EQ(Campo(20).text(), acepta ? "después" : "antes");
    EXPECT_EQ(RegistroModificado(f), acepta);
  }
  // Without a code: no dialog (the script expects none).
  Campo(0).clear();
  prueba::Guion guion;
  f.LbOp_Click(7);
  EXPECT_EQ(Campo(20).text(), "después");
}

}  // namespace
}  // namespace vex
