#include "shell/form_inicializar.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/colores.h"
#include "shell/configuracion.h"
#include "tests/support/entorno.h"

namespace vex {
namespace {

TEST(PosicionFormulario, TallFormsOnSmallScreensGoAQuarterDown) {
  const struct {
    int pantallaAncho, pantallaAlto, formAncho, formAlto, arriba, izquierda, x, y;
  } casos[] = {
      // A form taller than 10000 twips on a screen of at most 12000: a quarter, no top offset.
      {16000, 11000, 8000, 10500, 100, 200, 4200, 125},
      {16000, 12000, 8000, 10001, 100, 0, 4000, 499},
      // Otherwise centred and shifted.
      {16000, 12001, 8000, 10500, 100, -300, 3700, 850},
      {16000, 11000, 8000, 10000, 100, 0, 4000, 600},
      {16000, 11000, 8001, 3001, 0, 0, 3999, 3999},
      // A form larger than the screen: whole twips, towards zero.
      {9000, 9000, 10000, 10501, 0, 0, -500, -375},
  };
  for (const auto& c : casos) {
    const QPoint p = PosicionFormulario({c.pantallaAncho, c.pantallaAlto}, {c.formAncho, c.formAlto}, c.arriba,
                                        c.izquierda);
    EXPECT_EQ(p, QPoint(c.x, c.y)) << c.pantallaAlto << " " << c.formAlto;
  }
}

class Tema : public prueba::ConEntorno {
 protected:
  ~Tema() override { AsignaColorAPL(1); }
};

TEST_F(Tema, ThemeNumberFromTheSettings) {
  EXPECT_EQ(RetornaColorAPL(), 1);
  const std::pair<const char*, int> casos[] = {{"0", 0}, {"3", 3}, {"2", 2}, {"4", 1}, {"-1", 1}, {"verde", 1}, {"", 1}};
  for (const auto& [valor, tema] : casos) {
    ASSERT_TRUE(GrabarIni("VEX.INI", "General", "Color2023", valor));
    EXPECT_EQ(RetornaColorAPL(), tema) << valor;
  }
}

TEST_F(Tema, ColoursOfEachTheme) {
  AsignaColorAPL(0);
  EXPECT_EQ(ColorTema1, QColor(89, 125, 183));
  EXPECT_EQ(ColorTema5, QColor(224, 239, 244));
  EXPECT_EQ(ColorTitulo, ColorTema1);
  EXPECT_EQ(ColorCampoMarcado, ColorTema1);
  EXPECT_EQ(ColorFondoControles, QColor(168, 198, 231));
  EXPECT_EQ(ColorResalte, QColor(1, 28, 75));
  AsignaColorAPL(2);
  EXPECT_EQ(ColorTema3, QColor(99, 104, 154));
  EXPECT_EQ(ColorResalte, QColor(255, 132, 0));
  AsignaColorAPL(3);
  EXPECT_EQ(ColorTema2, QColor(234, 116, 164));
  EXPECT_EQ(ColorTema4, QColor(243, 200, 220));
  EXPECT_EQ(ColorResalte, ColorTema3);
  AsignaColorAPL(1);
  EXPECT_EQ(ColorTema1, QColor(71, 172, 40));
  EXPECT_EQ(ColorTexto, QColor(Qt::black));
  EXPECT_EQ(ColorBlanco, QColor(Qt::white));
  EXPECT_EQ(ColorGris, QColor(224, 224, 224));
}

struct Formulario {
  QDialog f;
  Shape* marco = new Shape(&f);
  Shape* shCmp = new Shape(&f);
  QLabel* etiqueta = new QLabel("Etiqueta", &f);
  QPushButton* boton = new QPushButton("&Salir", &f);
  QListWidget* lsCmp = new QListWidget(&f);
  Formulario() {
    shCmp->setObjectName("ShCmp");
    shCmp->FijarForma(Shape::Forma::RectanguloRedondeado);
    lsCmp->setObjectName("LsCmp");
    FijarColorTexto(*lsCmp, Qt::red);
    f.resize(300, 200);
  }
};

TEST_F(Tema, ThemeOnFramesLabelsAndButtons) {
  AsignaColorAPL(0);
  Formulario a;
  const QFont fuente = a.boton->font();
  const QColor fondo = ColorFondoDe(*a.boton);
  FormInicializar(a.f, 0, 0, false, false);
  EXPECT_EQ(a.marco->ColorBorde(), QColor(89, 125, 183));
  EXPECT_EQ(ColorTextoDe(*a.etiqueta), QColor(1, 28, 75));
  EXPECT_EQ(ColorFondoDe(*a.boton), fondo);
  EXPECT_EQ(a.boton->font(), fuente);
  EXPECT_EQ(ColorTextoDe(*a.lsCmp), QColor(Qt::black));
  EXPECT_EQ(a.shCmp->ColorBorde(), QColor(89, 125, 183));
  EXPECT_EQ(a.shCmp->FormaShape(), Shape::Forma::Rectangulo);

  Formulario b;
  FormInicializar(b.f, 0, 0, true, true);
  EXPECT_EQ(ColorFondoDe(*b.boton), QColor(168, 198, 231));
  EXPECT_EQ(b.boton->font().family(), "Ms Sans Serif");
  EXPECT_EQ(b.boton->font().pointSize(), 10);
}

TEST_F(Tema, PlacedOnItsScreenWithTheMainWindowsIcon) {
  QWidget principal;
  principal.setObjectName("Principal");
  QPixmap imagen(16, 16);
  imagen.fill(Qt::red);
  principal.setWindowIcon(QIcon(imagen));
  Formulario a;
  FormInicializar(a.f, 300, 150, false, false);
  EXPECT_EQ(a.f.windowIcon().cacheKey(), principal.windowIcon().cacheKey());
  const QRect pantalla = a.f.screen()->geometry();
  ASSERT_LE(Twips(pantalla.height()), 12000);
  // 300 x 200 pixels are 4500 x 3000 twips: centred and shifted 300 twips down, 150 right.
  const int x = (Twips(pantalla.width()) - 4500) / 2 + 150;
  const int y = (Twips(pantalla.height()) - 3000) / 2 + 300;
  EXPECT_EQ(a.f.pos(), pantalla.topLeft() + QPoint(Pixeles(x), Pixeles(y)));
}

TEST(Shape, DrawsItsBorderInTheBorderColour) {
  Shape s;
  s.resize(40, 20);
  s.FijarColorBorde(QColor(0, 128, 0));
  const QImage rect = s.grab().toImage();
  EXPECT_EQ(rect.pixelColor(0, 10), QColor(0, 128, 0));
  EXPECT_EQ(rect.pixelColor(39, 10), QColor(0, 128, 0));
  EXPECT_NE(rect.pixelColor(20, 10), QColor(0, 128, 0));
  EXPECT_TRUE(s.testAttribute(Qt::WA_TransparentForMouseEvents));

  s.FijarFondoOpaco(true);
  s.FijarColorFondo(QColor(200, 0, 0));
  s.FijarForma(Shape::Forma::RectanguloRedondeado);
  const QImage redondo = s.grab().toImage();
  EXPECT_EQ(redondo.pixelColor(20, 10), QColor(200, 0, 0));
  EXPECT_NE(redondo.pixelColor(0, 0), QColor(0, 128, 0)) << "rounded corner left open";
}

}  // namespace
}  // namespace vex
