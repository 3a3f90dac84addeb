#include "shell/colores.h"

#include "editions/edicion.h"
#include "shell/configuracion.h"
#include "shell/globales.h"

namespace vex {

namespace {

struct Tema {
  QColor c1, c2, c3, c4, c5;
};

const Tema& TemaDe(int tema) {
  static const Tema temas[4] = {
      {{89, 125, 183}, {168, 198, 231}, {1, 28, 75}, {168, 198, 231}, {224, 239, 244}},
      {{71, 172, 40}, {130, 232, 94}, {0, 128, 0}, {191, 242, 175}, {206, 252, 203}},
      {{240, 170, 49}, {255, 202, 93}, {99, 104, 154}, {255, 212, 155}, {252, 238, 213}},
      {{190, 33, 110}, {234, 116, 164}, {117, 11, 97}, {243, 200, 220}, {250, 222, 234}},
  };
  return temas[tema >= 0 && tema <= 3 ? tema : 1];
}

}  // namespace

int TemaColor = 1;
QColor ColorTema1 = TemaDe(1).c1, ColorTema2 = TemaDe(1).c2, ColorTema3 = TemaDe(1).c3, ColorTema4 = TemaDe(1).c4,
       ColorTema5 = TemaDe(1).c5;
QColor ColorTexto = Qt::black;
QColor ColorBlanco = Qt::white;
QColor ColorGris(224, 224, 224);
QColor ColorTitulo = ColorTema1;
QColor ColorCampoMarcado = ColorTema1;
QColor ColorFondoControles = ColorTema2;
QColor ColorResalte = ColorTema3;

QColor ColorDeTema(int tema, int n) {
  const Tema& t = TemaDe(tema);
  switch (n) {
    case 1: return t.c1;
    case 2: return t.c2;
    case 3: return t.c3;
    case 4: return t.c4;
    default: return t.c5;
  }
}

int RetornaColorAPL() {
  bool ok = false;
  const int tema =
      LeerIni(FicheroIniGeneral, QStringLiteral("General"), QStringLiteral("Color") + EdicionActual().Campana())
          .trimmed()
          .toInt(&ok);
  return ok && tema >= 0 && tema <= 3 ? tema : 1;
}

void AsignaColorAPL(int tema) {
  const Tema& t = TemaDe(tema);
  ColorTema1 = t.c1;
  ColorTema2 = t.c2;
  ColorTema3 = t.c3;
  ColorTema4 = t.c4;
  ColorTema5 = t.c5;
  ColorTexto = Qt::black;
  ColorBlanco = Qt::white;
  ColorGris = QColor(224, 224, 224);
  ColorTitulo = ColorTema1;
  ColorCampoMarcado = ColorTema1;
  ColorFondoControles = ColorTema2;
  ColorResalte = tema == 2 ? QColor(255, 132, 0) : ColorTema3;
}

}  // namespace vex
