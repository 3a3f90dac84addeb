// The bullets of the main menu: one painted disc in the title colour beside every entry shown,
// none beside an entry that is hidden, and the disc follows a change of colour theme.
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "shell/colores.h"
#include "shell/configuracion.h"
#include "shell/etiqueta_pulsable.h"
#include "shell/globales.h"
#include "shell/principal.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

class Vinetas : public prueba::ConEntorno {
 protected:
  static std::vector<const QLabel*> Puntos(const Principal& w) {
    std::vector<const QLabel*> r;
    for (const QLabel* l : w.findChildren<QLabel*>())
      if (l->objectName().startsWith("LbPunto_")) r.push_back(l);
    return r;
  }
  // The middle of the bullet as the user sees it.
  static QColor Centro(const QLabel& l) {
    const QImage i = const_cast<QLabel&>(l).grab().toImage();
    return i.pixelColor(i.width() / 2, i.height() / 2);
  }

  AccionesPrincipal acciones;
};

TEST_F(Vinetas, EveryShownEntryHasAPaintedBulletAndNoHiddenOneHas) {
  // An office application with a caption, one without: the second is hidden with its bullet.
  GrabarIni(FicheroIniGeneral, "Aplicaciones", "Titulo100", "Sociedades");
  auto w = ArrancarPrograma(acciones);
  const auto puntos = Puntos(*w);
  ASSERT_GT(puntos.size(), 25u);
  int mostrados = 0;
  for (const QLabel* p : puntos) {
    SCOPED_TRACE(p->objectName().toStdString());
    const auto* entrada = qobject_cast<const QLabel*>(p->buddy());
    ASSERT_NE(entrada, nullptr);
    EXPECT_EQ(p->isHidden(), entrada->isHidden());
    if (entrada->isHidden()) continue;
    ++mostrados;
    EXPECT_FALSE(entrada->text().trimmed().isEmpty()) << "no bullet beside an empty entry";
    EXPECT_TRUE(p->text().isEmpty()) << "drawn, not a glyph the font may lack";
    ASSERT_FALSE(p->pixmap().isNull());
    EXPECT_EQ(Centro(*p), ColorTitulo) << "a filled disc";
    EXPECT_LE(p->pixmap().width(), p->width());
    EXPECT_EQ(p->y(), entrada->y()) << "on its entry's row";
  }
  EXPECT_GT(mostrados, 20);
  EXPECT_TRUE(w->LbOp(OpMenu::Aplicacion101)->isHidden());
  EXPECT_FALSE(w->LbOp(OpMenu::Aplicacion100)->isHidden());
  w->CerrarSinPreguntar();
}

TEST_F(Vinetas, TheBulletsTakeTheNewThemesTitleColour) {
  auto w = ArrancarPrograma(acciones);
  const QColor antes = ColorTitulo;
  prueba::Guion guion;
  guion.Formulario("Colores", [](QDialog& d) {
    auto* im = d.findChild<QWidget*>("ImCol_2");
    ASSERT_NE(im, nullptr);
    const QPointF centro = QRectF(im->rect()).center();
    for (auto tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(tipo, centro, im->mapToGlobal(centro), Qt::LeftButton,
                    tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(im, &e);
    }
  });
  w->CambiarColorApli();
  ASSERT_NE(ColorTitulo, antes);
  for (const QLabel* p : Puntos(*w)) {
    if (!p->isHidden()) {
      EXPECT_EQ(Centro(*p), ColorTitulo) << p->objectName().toStdString();
    }
  }
  w->CerrarSinPreguntar();
}

}  // namespace
}  // namespace vex
