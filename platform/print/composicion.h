#pragma once
// A page composed before it is printed: its texts, lines and boxes in twips, so that its extent
// is known and the whole can be shrunk evenly to fit the paper before anything is drawn.
#include <QRectF>
#include <QString>
#include <vector>

#include "platform/print/pagina_twips.h"

namespace vex {

class Composicion {
 public:
  void Texto(double x, double y, const QString& texto, const EstiloTexto& estilo);
  // Ends at x.
  void TextoDerecha(double x, double y, const QString& texto, const EstiloTexto& estilo);
  void Linea(double x1, double y1, double x2, double y2);
  void Caja(double x, double y, double ancho, double alto);

  bool Vacia() const { return piezas_.empty(); }
  // What the pieces cover, measured in their fonts (from the page's corner when nothing lies
  // left of or above it).
  QRectF Extension() const;
  // The largest scale, 1 at most, at which the pieces fit in ancho x alto twips.
  double EscalaParaCaber(double ancho, double alto) const;
  // Draws every piece at the page's current scale.
  void Dibujar(PaginaTwips& pagina) const;

 private:
  struct Pieza {
    enum Tipo { Texto, Linea, Caja } tipo;
    double x, y, x2, y2;  // a text's top left; a line's ends; a box's corner and size
    QString texto;
    EstiloTexto estilo;
  };
  std::vector<Pieza> piezas_;
};

}  // namespace vex
