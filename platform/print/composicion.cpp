#include "platform/print/composicion.h"

#include <QFontMetricsF>
#include <algorithm>

namespace vex {

void Composicion::Texto(double x, double y, const QString& texto, const EstiloTexto& estilo) {
  if (texto.isEmpty()) return;
  piezas_.push_back({Pieza::Texto, x, y, 0, 0, texto, estilo});
}

void Composicion::TextoDerecha(double x, double y, const QString& texto, const EstiloTexto& estilo) {
  Texto(x - PaginaTwips::AnchoTexto(texto, estilo), y, texto, estilo);
}

void Composicion::Linea(double x1, double y1, double x2, double y2) {
  piezas_.push_back({Pieza::Linea, x1, y1, x2, y2, {}, {}});
}

void Composicion::Caja(double x, double y, double ancho, double alto) {
  piezas_.push_back({Pieza::Caja, x, y, ancho, alto, {}, {}});
}

QRectF Composicion::Extension() const {
  double izquierda = 0, arriba = 0, derecha = 0, abajo = 0;
  for (const Pieza& p : piezas_) {
    QRectF r;
    switch (p.tipo) {
      case Pieza::Texto: {
        const QFontMetricsF m(PaginaTwips::FuenteDe(p.estilo));
        r = QRectF(p.x, p.y, m.horizontalAdvance(p.texto), m.height());
        break;
      }
      case Pieza::Linea: r = QRectF(QPointF(p.x, p.y), QPointF(p.x2, p.y2)).normalized(); break;
      case Pieza::Caja: r = QRectF(p.x, p.y, p.x2, p.y2).normalized(); break;
    }
    izquierda = std::min(izquierda, r.left());
    arriba = std::min(arriba, r.top());
    derecha = std::max(derecha, r.right());
    abajo = std::max(abajo, r.bottom());
  }
  return QRectF(QPointF(izquierda, arriba), QPointF(derecha, abajo));
}

double Composicion::EscalaParaCaber(double ancho, double alto) const {
  const QRectF e = Extension();
  double escala = 1;
  if (e.right() > ancho && e.right() > 0) escala = std::min(escala, ancho / e.right());
  if (e.bottom() > alto && e.bottom() > 0) escala = std::min(escala, alto / e.bottom());
  return escala;
}

void Composicion::Dibujar(PaginaTwips& pagina) const {
  for (const Pieza& p : piezas_) {
    switch (p.tipo) {
      case Pieza::Texto:
        pagina.FijarEstilo(p.estilo);
        pagina.Texto(p.x, p.y, p.texto);
        break;
      case Pieza::Linea: pagina.Linea(p.x, p.y, p.x2, p.y2); break;
      case Pieza::Caja: pagina.Caja(p.x, p.y, p.x2, p.y2); break;
    }
  }
}

}  // namespace vex
