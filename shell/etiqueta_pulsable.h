#pragma once
// A label or picture that answers clicks and the mouse passing over it, as the program's
// clickable labels do.
#include <QLabel>
#include <QMouseEvent>
#include <functional>

namespace vex {

class EtiquetaPulsable : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> alPulsar;
  std::function<void()> alPasar;  // the mouse moves over it

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && alPulsar) alPulsar();
    QLabel::mouseReleaseEvent(e);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (alPasar) alPasar();
    QLabel::mouseMoveEvent(e);
  }
  void enterEvent(QEnterEvent* e) override {
    if (alPasar) alPasar();
    QLabel::enterEvent(e);
  }
};

}  // namespace vex
