/*
 * Sets up what the section forms have in common, taking the form and table names from the section
 * table and pairing captions with fields. SeccionValida runs while the base class is being
 * constructed, so the index must already be valid. The widgets and the filter made here belong to
 * a parent, which deletes them.
 */
#include "entry/sections/formulario_seccion.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

#include "entry/engine/estado_mnt.h"
#include "platform/ui/mensajes.h"

namespace vex {

namespace {

// Swallows the mouse on a control that has no handlers.
class SinRaton : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* objeto, QEvent* e) override {
    switch (e->type()) {
      // Returning true ends the event here, before the control sees it; other events, such as
      // painting, go through.
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove: return true;
      default: return QObject::eventFilter(objeto, e);
    }
  }
};

const Seccion& SeccionValida(int indice) {
  const Seccion* s = SeccionDe(indice);
  Q_ASSERT(s);
  return *s;
}

}  // namespace

EtiquetaPulsable* CrearPulsable(const QString& nombre, const QString& texto, QWidget* padre,
                                std::function<void()> alPulsar) {
  auto* e = new EtiquetaPulsable(texto, padre);
  e->setObjectName(nombre);
  e->alPulsar = std::move(alPulsar);
  return e;
}

FormularioSeccionMnt::FormularioSeccionMnt(PuertoMnt& puerto, int indice, const QString& titulo, QWidget* padre)
    : FormularioMnt(puerto, QString::fromUtf8(SeccionValida(indice).formulario),
                    QString::fromUtf8(SeccionValida(indice).tabla), titulo, padre) {
  FijarIndiceSeccion(QString::number(indice));
}

void FormularioSeccionMnt::ColumnaCampos(int x, int y, int anchoRotulo, int anchoCampo,
                                         std::initializer_list<CampoRotulado> campos) {
  for (const CampoRotulado& c : campos) {
    auto* rotulo = new QLabel(QString::fromUtf8(c.rotulo), this);
    rotulo->setObjectName(QStringLiteral("LbCampo_") + QString::number(c.campo));
    rotulo->setGeometry(x, y, anchoRotulo, kAltoCampo);
    rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // An ancho above zero replaces the column's width for this field alone; the six pixels
    // separate it from its caption.
    QLineEdit* campo = CrearCampo(c.campo, QRect(x + anchoRotulo + 6, y, c.ancho > 0 ? c.ancho : anchoCampo, kAltoCampo));
    rotulo->setBuddy(campo);
    y += kAltoFila;
  }
}

void FormularioSeccionMnt::SinManejadoresImagenes(bool operaciones, bool navegacion, bool ayuda) {
  // One filter serves all the controls. A picture that the form lacks is passed over.
  auto* filtro = new SinRaton(this);
  auto quitar = [&](QWidget* w) {
    if (w) w->installEventFilter(filtro);
  };
  for (int i = 0; operaciones && i < 7; ++i) quitar(ControlDe(*this, QStringLiteral("ImOp"), i));
  for (int i = 0; navegacion && i < 5; ++i) quitar(ControlDe(*this, QStringLiteral("ImMov"), i));
  if (ayuda) quitar(ControlDe(*this, QStringLiteral("LbAyuda")));
}

}  // namespace vex
