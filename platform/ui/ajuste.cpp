#include "platform/ui/ajuste.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <algorithm>

namespace vex {

namespace {

// The label's text as it is drawn: rich text and pictures are not measured.
bool Medible(const QLabel& l) {
  return !l.text().trimmed().isEmpty() && l.pixmap().isNull() && !Qt::mightBeRichText(l.text());
}

int Margenes(const QLabel& l) {
  const QMargins m = l.contentsMargins();
  const int indent = l.indent() > 0 ? l.indent() : 0;
  return m.left() + m.right() + 2 * l.margin() + indent + 2 * l.frameWidth();
}

int AnchoLineas(const QFontMetrics& fm, const QString& texto) {
  int ancho = 0;
  for (const QString& linea : texto.split(u'\n')) ancho = std::max(ancho, fm.horizontalAdvance(linea));
  return ancho;
}

int AnchoPalabras(const QFontMetrics& fm, const QString& texto) {
  int ancho = 0;
  for (const QString& p : texto.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
    ancho = std::max(ancho, fm.horizontalAdvance(p));
  return ancho;
}

int AnchoBoton(const QAbstractButton& b) {
  if (b.text().isEmpty()) return 0;
  // The button's own idea of its size holds its text, icon and frame.
  return b.sizeHint().width();
}

// The narrowest width at which a word-wrapped label's lines fit its height.
int AnchoEnvuelto(const QLabel& l) {
  const QFontMetrics fm(l.font());
  const int margen = Margenes(l);
  int ancho = std::max(l.width(), AnchoPalabras(fm, l.text()) + margen + 1);
  const int tope = std::max(ancho, AnchoLineas(fm, l.text()) + margen + 1);
  while (ancho < tope && l.heightForWidth(ancho) > l.height()) ancho += 2;
  return std::min(ancho, tope);
}

bool EsContenedor(const QWidget& w) {
  return !qobject_cast<const QLabel*>(&w) && !qobject_cast<const QAbstractButton*>(&w) &&
         !w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty();
}

void Ensanchar(QWidget& contenedor, QWidget& c, int d) {
  const int borde = c.x() + c.width();
  for (QWidget* s : contenedor.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (s == &c || s->isWindow()) continue;
    if (s->x() >= borde - 1) s->move(s->x() + d, s->y());
    else if (s->x() <= c.x() && s->x() + s->width() >= borde) s->resize(s->width() + d, s->height());
  }
  c.resize(c.width() + d, c.height());
}

}  // namespace

void MantenerEnPantalla(QWidget& ventana) {
  const QScreen* pantalla = ventana.screen();
  if (!pantalla || !ventana.isWindow()) return;
  const QRect libre = pantalla->availableGeometry();
  const QRect marco = ventana.frameGeometry();
  QPoint p = marco.topLeft();
  if (marco.right() > libre.right()) p.rx() -= marco.right() - libre.right();
  if (marco.bottom() > libre.bottom()) p.ry() -= marco.bottom() - libre.bottom();
  p.rx() = std::max(p.x(), libre.left());
  p.ry() = std::max(p.y(), libre.top());
  if (p != marco.topLeft()) ventana.move(p);
}

int AnchoNecesario(const QWidget& control) {
  if (const auto* l = qobject_cast<const QLabel*>(&control)) {
    if (!Medible(*l)) return 0;
    if (l->wordWrap()) return AnchoEnvuelto(*l);
    return AnchoLineas(QFontMetrics(l->font()), l->text()) + Margenes(*l) + 1;
  }
  if (const auto* b = qobject_cast<const QAbstractButton*>(&control)) return AnchoBoton(*b);
  return 0;
}

bool TextoCabe(const QWidget& control) {
  if (const auto* l = qobject_cast<const QLabel*>(&control); l && Medible(*l)) {
    const QFontMetrics fm(l->font());
    if (l->wordWrap())
      return AnchoPalabras(fm, l->text()) + Margenes(*l) <= l->width() && l->heightForWidth(l->width()) <= l->height();
    const int lineas = int(l->text().count(u'\n')) + 1;
    return AnchoLineas(fm, l->text()) + Margenes(*l) <= l->width() && lineas * fm.height() <= l->height() + 2;
  }
  if (const auto* b = qobject_cast<const QAbstractButton*>(&control); b && !b->text().isEmpty()) {
    const QFontMetrics fm(b->font());
    return fm.horizontalAdvance(QString(b->text()).remove(u'&')) + 6 <= b->width();
  }
  return true;
}

void AjustarAnchosATextos(QWidget& contenedor) {
  QList<QWidget*> hijos = contenedor.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  hijos.erase(std::remove_if(hijos.begin(), hijos.end(), [](QWidget* w) { return w->isWindow(); }), hijos.end());
  // Inner containers first, so that their own widths are known.
  for (QWidget* h : hijos) {
    if (auto* area = qobject_cast<QScrollArea*>(h)) {
      if (QWidget* panel = area->widget()) AjustarAnchosATextos(*panel);
    } else if (EsContenedor(*h) && !h->layout()) {
      AjustarAnchosATextos(*h);
    }
  }
  std::stable_sort(hijos.begin(), hijos.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
  for (QWidget* h : hijos) {
    int necesario = 0;
    if (auto* area = qobject_cast<QScrollArea*>(h)) {
      if (const QWidget* panel = area->widget())
        necesario = panel->width() + 2 * area->frameWidth() + area->verticalScrollBar()->sizeHint().width();
    } else if (!h->isHidden() && !contenedor.layout()) {
      necesario = AnchoNecesario(*h);
    }
    if (necesario > h->width()) Ensanchar(contenedor, *h, necesario - h->width());
  }
  if (contenedor.layout()) return;
  int derecha = 0;
  for (QWidget* h : hijos)
    if (!h->isHidden()) derecha = std::max(derecha, h->x() + h->width());
  if (derecha > contenedor.width()) {
    contenedor.resize(derecha + (contenedor.isWindow() ? 8 : 0), contenedor.height());
    MantenerEnPantalla(contenedor);
  }
}

}  // namespace vex
