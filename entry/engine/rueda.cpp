/*
 * Turns the mouse wheel over certain controls into a move requested from their window.
 * RuedaRatonActivar reads the kind of control from its object name and hangs one filter on it and,
 * for a scroll area, on its viewport too. The filter lets the wheel event run its normal course,
 * then calls the window's MoverData by name. RuedaRatonDesactivar finds that filter among the
 * control's children and deletes it.
 */
#include "entry/engine/rueda.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

namespace vex {

namespace {

enum class Clase { Ninguna, Grid, Texto, Pagina };

const char kNombreFiltro[] = "RuedaRaton";

// The control's kind and, for a page, its index.
Clase ClaseDe(const QWidget& control, int& indice) {
  QString nombre = control.objectName().toUpper();
  indice = 0;
  // "PC_3" becomes "PC" with index 3; a suffix that is no number stays in the name, which then
  // matches no kind.
  if (const qsizetype guion = nombre.lastIndexOf(u'_'); guion > 0) {
    bool ok = false;
    const int i = nombre.mid(guion + 1).toInt(&ok);
    if (ok) {
      indice = i;
      nombre.truncate(guion);
    }
  }
  if (nombre == QLatin1String("DBGRID")) return Clase::Grid;
  if (nombre == QLatin1String("TEXT1")) return Clase::Texto;
  if (nombre == QLatin1String("PC")) return Clase::Pagina;
  return Clase::Ninguna;
}

class FiltroRueda : public QObject {
 public:
  // The control is the filter's parent, so destroying the control destroys the filter too.
  FiltroRueda(QWidget& control, Clase clase, int indice)
      : QObject(&control), control_(&control), clase_(clase), indice_(indice) {
    setObjectName(QString::fromLatin1(kNombreFiltro));
  }

  bool eventFilter(QObject* objeto, QEvent* evento) override {
    // The event sent below comes back through this filter; enCurso_ lets it pass, where otherwise
    // the calls would recurse without end.
    if (evento->type() != QEvent::Wheel || enCurso_) return false;
    auto* rueda = static_cast<QWheelEvent*>(evento);
    // The control's own handling first (through every filter, so that a scroll area sees its
    // viewport's wheel), then the move.
    enCurso_ = true;
    QCoreApplication::sendEvent(objeto, evento);
    enCurso_ = false;
    const int y = rueda->angleDelta().y();
    // A delta of -120 moves forward, +120 back; a purely horizontal turn has y 0 and moves
    // nothing.
    if (y != 0 && control_) Mover(y < 0);
    return true;
  }

 private:
  void Mover(bool adelante) {
    QWidget* ventana = control_->window();
    if (clase_ == Clase::Pagina)
      QMetaObject::invokeMethod(ventana, "MoverData", Qt::DirectConnection,
                                Q_ARG(QString, adelante ? QStringLiteral("BAJAR") : QStringLiteral("SUBIR")),
                                Q_ARG(int, indice_));
    else
      QMetaObject::invokeMethod(ventana, "MoverData", Qt::DirectConnection,
                                Q_ARG(QString, adelante ? QStringLiteral("SIG") : QStringLiteral("ANT")));
  }

  QPointer<QWidget> control_;
  Clase clase_;
  int indice_;
  bool enCurso_ = false;
};

FiltroRueda* FiltroDe(QWidget& control) {
  for (QObject* o : control.children())
    if (o->objectName() == QLatin1String(kNombreFiltro))
      if (auto* f = dynamic_cast<FiltroRueda*>(o)) return f;
  return nullptr;
}

// A scroll area gets its wheel events on its viewport.
QWidget* Vista(QWidget& control) {
  auto* area = qobject_cast<QAbstractScrollArea*>(&control);
  return area ? area->viewport() : nullptr;
}

}  // namespace

void RuedaRatonActivar(QWidget& control) {
  int indice = 0;
  const Clase clase = ClaseDe(control, indice);
  // A second filter would make one wheel turn move twice.
  if (clase == Clase::Ninguna || FiltroDe(control)) return;
  auto* filtro = new FiltroRueda(control, clase, indice);
  control.installEventFilter(filtro);
  if (QWidget* vista = Vista(control)) vista->installEventFilter(filtro);
}

void RuedaRatonDesactivar(QWidget& control) {
  FiltroRueda* filtro = FiltroDe(control);
  if (!filtro) return;
  control.removeEventFilter(filtro);
  if (QWidget* vista = Vista(control)) vista->removeEventFilter(filtro);
  delete filtro;
}

}  // namespace vex
