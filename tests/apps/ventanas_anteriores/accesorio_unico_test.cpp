#include "app/anteriores/sin_entrada/accesorio_unico.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace vex {
namespace {

// The fields of the depreciation dialog that the switch touches, the property's block (0 to 11)
// beside them, and the item's improvements picture.
class AmortizacionSuplente : public QWidget {
 public:
  AmortizacionSuplente() {
    for (int i = 0; i <= 45; ++i) {
      auto* c = new QLineEdit(QStringLiteral("x%1").arg(i), this);
      c->setObjectName(QStringLiteral("Cmp_%1").arg(i));
    }
    imagen = new QLabel(this);
    imagen->setObjectName(QStringLiteral("ImSel_1"));
  }
  QLineEdit* Campo(int i) const { return findChild<QLineEdit*>(QStringLiteral("Cmp_%1").arg(i)); }
  QLabel* imagen;
};

TEST(AccesorioUnico, SiApagaYVaciaElInmuebleAccesorioYOtroValorLoEnciende) {
  AmortizacionSuplente d;
  d.Campo(kCampoDosInmuebles)->setText(QStringLiteral(" Sí "));
  CambioCampoAmortizacion(d, kCampoDosInmuebles);
  const struct {
    int campo;
    const char* texto;
  } vacios[] = {{13, ""},     {14, ""},     {15, "0"},    {16, "0,00"}, {22, "0,00"}, {23, "0,00"}, {35, ""},
                {36, ""},     {37, "0,00"}, {38, ""},     {39, ""},     {40, "0,00"}, {41, ""},     {42, ""},
                {43, "0,00"}, {44, "0,00"}, {12, "x12"},  {11, "x11"},  {24, "x24"}};
  for (const auto& v : vacios) EXPECT_EQ(d.Campo(v.campo)->text(), QString::fromUtf8(v.texto)) << v.campo;
  for (int i = 12; i <= 22; ++i) EXPECT_FALSE(d.Campo(i)->isEnabled()) << i;
  EXPECT_TRUE(d.Campo(11)->isEnabled());
  EXPECT_TRUE(d.Campo(24)->isEnabled());
  EXPECT_FALSE(d.Campo(23)->isReadOnly()) << "no item: the depreciation is typed";
  EXPECT_TRUE(d.imagen->isHidden());

  for (const char* otro : {"No", "", "si"}) {
    d.Campo(kCampoDosInmuebles)->setText(QString::fromUtf8(otro));
    d.Campo(13)->setText(QStringLiteral("01/02/2019"));
    CambioCampoAmortizacion(d, kCampoDosInmuebles);
    for (int i = 12; i <= 22; ++i) EXPECT_TRUE(d.Campo(i)->isEnabled()) << otro << " " << i;
    EXPECT_TRUE(d.Campo(23)->isReadOnly()) << otro;
    EXPECT_FALSE(d.imagen->isHidden()) << otro;
    EXPECT_EQ(d.Campo(13)->text(), QStringLiteral("01/02/2019")) << "switching on clears nothing";
  }
}

TEST(AccesorioUnico, OtroCampoNoCambiaNadaYUnVacioEmpiezaEnNo) {
  AmortizacionSuplente d;
  d.Campo(kCampoDosInmuebles)->setText(QStringLiteral("Sí"));
  CambioCampoAmortizacion(d, 44);
  EXPECT_TRUE(d.Campo(12)->isEnabled());
  EXPECT_EQ(d.Campo(16)->text(), QStringLiteral("x16"));

  for (const char* inicial : {"", "  "}) {
    d.Campo(kCampoDosInmuebles)->setText(QString::fromUtf8(inicial));
    ActivarAccesorioUnico(d);
    EXPECT_EQ(d.Campo(kCampoDosInmuebles)->text(), QStringLiteral("No"));
  }
  d.Campo(kCampoDosInmuebles)->setText(QStringLiteral("Sí"));
  ActivarAccesorioUnico(d);
  EXPECT_EQ(d.Campo(kCampoDosInmuebles)->text(), QStringLiteral("Sí"));
}

}  // namespace
}  // namespace vex
