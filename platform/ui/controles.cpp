#include "platform/ui/controles.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>

#include "platform/ui/mensajes.h"

namespace vex {

Shape::Shape(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void Shape::FijarColorBorde(const QColor& c) {
  borde_ = c;
  update();
}

void Shape::FijarAnchoBorde(int pixeles) {
  ancho_ = std::max(0, pixeles);
  update();
}

void Shape::FijarColorFondo(const QColor& c) {
  fondo_ = c;
  update();
}

void Shape::FijarFondoOpaco(bool opaco) {
  opaco_ = opaco;
  update();
}

void Shape::FijarForma(Forma f) {
  forma_ = f;
  update();
}

void Shape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, forma_ != Forma::Rectangulo && forma_ != Forma::Cuadrado);
  p.setPen(ancho_ > 0 ? QPen(borde_, ancho_) : QPen(Qt::NoPen));
  p.setBrush(opaco_ ? QBrush(fondo_) : QBrush(Qt::NoBrush));
  // The pen straddles the outline: keep it inside the control.
  const qreal m = ancho_ / 2.0;
  QRectF r = QRectF(rect()).adjusted(m, m, -m, -m);
  if (forma_ == Forma::Cuadrado || forma_ == Forma::Circulo || forma_ == Forma::CuadradoRedondeado) {
    const qreal lado = std::min(r.width(), r.height());
    r = QRectF(r.center().x() - lado / 2, r.center().y() - lado / 2, lado, lado);
  }
  switch (forma_) {
    case Forma::Rectangulo:
    case Forma::Cuadrado: p.drawRect(r); break;
    case Forma::Ovalo:
    case Forma::Circulo: p.drawEllipse(r); break;
    case Forma::RectanguloRedondeado:
    case Forma::CuadradoRedondeado: {
      const qreal radio = std::min(r.width(), r.height()) / 6.0;
      p.drawRoundedRect(r, radio, radio);
      break;
    }
  }
}

void FijarColorTexto(QWidget& control, const QColor& c) {
  QPalette pal = control.palette();
  // A disabled control keeps the greyed text that tells it apart.
  for (QPalette::ColorRole rol : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    pal.setColor(QPalette::Active, rol, c);
    pal.setColor(QPalette::Inactive, rol, c);
    pal.setColor(QPalette::Disabled, rol, QColor(Qt::gray));
  }
  control.setPalette(pal);
}

QColor ColorTextoDe(const QWidget& control) { return control.palette().color(QPalette::Active, control.foregroundRole()); }

void MarcarNoDisponible(QWidget& control, bool noDisponible) {
  // The control's own tooltip is kept for when it is available again.
  static constexpr char kPropio[] = "ToolTipPropio";
  const bool antes = NoDisponible(control);
  if (noDisponible == antes) return;
  control.setProperty(kPropNoDisponible, noDisponible);
  if (noDisponible) {
    control.setProperty(kPropio, control.toolTip());
    control.setEnabled(false);
    control.setToolTip(kFuncionNoDisponible);
  } else {
    control.setEnabled(true);
    control.setToolTip(control.property(kPropio).toString());
  }
}

bool NoDisponible(const QWidget& control) { return control.property(kPropNoDisponible).toBool(); }

void FijarColorFondo(QWidget& control, const QColor& c) {
  if (auto* s = qobject_cast<Shape*>(&control)) {
    s->FijarColorFondo(c);
    return;
  }
  QPalette pal = control.palette();
  for (QPalette::ColorRole rol : {QPalette::Window, QPalette::Base, QPalette::Button}) pal.setColor(rol, c);
  control.setPalette(pal);
  // Buttons and fields paint their own face; other controls need their area filled.
  if (!qobject_cast<QAbstractButton*>(&control) && !qobject_cast<QAbstractScrollArea*>(&control) &&
      !qobject_cast<QLineEdit*>(&control))
    control.setAutoFillBackground(true);
}

QColor ColorFondoDe(const QWidget& control) {
  if (auto* s = qobject_cast<const Shape*>(&control)) return s->ColorFondo();
  if (qobject_cast<const QAbstractButton*>(&control)) return control.palette().color(QPalette::Button);
  if (qobject_cast<const QAbstractScrollArea*>(&control) || qobject_cast<const QLineEdit*>(&control))
    return control.palette().color(QPalette::Base);
  return control.palette().color(QPalette::Window);
}

QIcon IconoPrincipal() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()))
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("Principal") && !w->windowIcon().isNull()) return w->windowIcon();
  return QGuiApplication::windowIcon();
}

namespace {
QScreen* PantallaDe(const QWidget& w) {
  QScreen* s = w.screen();
  return s ? s : QGuiApplication::primaryScreen();
}
}  // namespace

QSize PantallaTwips(const QWidget& w) {
  const QScreen* s = PantallaDe(w);
  return s ? QSize(Twips(s->geometry().width()), Twips(s->geometry().height())) : QSize();
}

QSize TamanoTwips(const QWidget& w) {
  const QSize t = w.frameGeometry().size();
  return QSize(Twips(t.width()), Twips(t.height()));
}

void MoverTwips(QWidget& w, int izquierda, int arriba) {
  const QScreen* s = PantallaDe(w);
  const QPoint origen = s ? s->geometry().topLeft() : QPoint();
  w.move(origen + QPoint(Pixeles(izquierda), Pixeles(arriba)));
}

QLabel* CrearEtiqueta(QWidget* padre, const QString& nombre, const QString& texto, const QRect& geometria, bool negrita,
                      Qt::Alignment alineacion) {
  auto* l = new QLabel(texto, padre);
  l->setObjectName(nombre);
  l->setGeometry(geometria);
  l->setAlignment(alineacion);
  if (negrita) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  return l;
}

}  // namespace vex
