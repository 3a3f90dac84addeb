#include "entry/sections/formulario_seccion.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>
#include <functional>

#include "entry/engine/campos.h"
#include "entry/engine/estado_mnt.h"
#include "platform/ui/mensajes.h"
#include "shell/colores.h"
#include "shell/menu_iconos.h"
#include "shell/nif_banco.h"

namespace vex {

namespace {

// Swallows the mouse on a control that has no handlers.
class SinRaton : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* objeto, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove: return true;
      default: return QObject::eventFilter(objeto, e);
    }
  }
};

// A picture that takes the clicks.
class Imagen : public QLabel {
 public:
  Imagen(QWidget* padre, std::function<void()> alPulsar) : QLabel(padre), alPulsar_(std::move(alPulsar)) {}

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && alPulsar_) alPulsar_();
    QLabel::mouseReleaseEvent(e);
  }

 private:
  std::function<void()> alPulsar_;
};

constexpr bool SoloCtrl(Qt::KeyboardModifiers estado) {
  return (estado & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ControlModifier;
}

const Seccion& SeccionValida(int indice) {
  const Seccion* s = SeccionDe(indice);
  Q_ASSERT(s);
  return *s;
}

}  // namespace

FormularioSeccionMnt::FormularioSeccionMnt(int indice, const QString& titulo, QWidget* padre)
    : FormularioMnt(QString::fromUtf8(SeccionValida(indice).formulario), QString::fromUtf8(SeccionValida(indice).tabla),
                    titulo, padre) {
  FijarIndiceSeccion(QString::number(indice));
}

void FormularioSeccionMnt::ColumnaCampos(int x, int y, int anchoRotulo, int anchoCampo,
                                         std::initializer_list<CampoRotulado> campos) {
  for (const CampoRotulado& c : campos) {
    auto* rotulo = new QLabel(QString::fromUtf8(c.rotulo), this);
    rotulo->setObjectName(QStringLiteral("LbCampo_") + QString::number(c.campo));
    rotulo->setGeometry(x, y, anchoRotulo, kAltoCampo);
    rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QLineEdit* campo = CrearCampo(c.campo, QRect(x + anchoRotulo + 6, y, c.ancho > 0 ? c.ancho : anchoCampo, kAltoCampo));
    rotulo->setBuddy(campo);
    y += kAltoFila;
  }
}

void FormularioSeccionMnt::CamposConSelector(std::initializer_list<int> campos, std::initializer_list<int> conCtrlL,
                                             int separacion) {
  camposSelector_.insert(campos);
  camposCtrlL_.insert(conCtrlL);
  separacionSelector_ = separacion;
  if (ControlDe(*this, QStringLiteral("ImBrw"))) return;
  auto* boton = new Imagen(this, [this] { ImBrw_Click(); });
  boton->setObjectName(QStringLiteral("ImBrw"));
  boton->setPixmap(MenuIconos().ImBuscar[std::clamp(TemaColor, 1, 4) - 1]);
  boton->setScaledContents(true);
  boton->resize(boton->pixmap().isNull() ? QSize(20, 20) : boton->pixmap().size());
  boton->setCursor(Qt::PointingHandCursor);
  boton->hide();
}

void FormularioSeccionMnt::Cmp_GotFocus(int indice) {
  FormularioMnt::Cmp_GotFocus(indice);
  QWidget* boton = ControlDe(*this, QStringLiteral("ImBrw"));
  if (!boton) return;
  const QLineEdit* c = Cmp(indice);
  if (!c || !camposSelector_.count(indice)) {
    boton->hide();
    return;
  }
  // Beside the field, in the field's own container.
  if (boton->parentWidget() != c->parentWidget()) boton->setParent(c->parentWidget());
  const QRect g = c->geometry();
  boton->setGeometry(g.right() + 1 + Pixeles(separacionSelector_), g.top() - Pixeles(15), boton->width(),
                     g.height() + Pixeles(30));
  boton->setProperty("Tag", QString::number(indice));
  boton->show();
  boton->raise();
}

void FormularioSeccionMnt::Cmp_KeyDown(int indice, int& tecla, Qt::KeyboardModifiers estado) {
  if (tecla == Qt::Key_L && SoloCtrl(estado) && camposCtrlL_.count(indice)) {
    tecla = 0;
    ImBrw_Click();
    return;
  }
  const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
  if (enter && camposNif_.count(indice) && !(estado & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
    if (QLineEdit* c = Cmp(indice)) {
      QString nif = c->text();
      FijarTexto(*c, ComprobarLetraDNI(nif));
    }
  }
  FormularioMnt::Cmp_KeyDown(indice, tecla, estado);
}

void FormularioSeccionMnt::SinManejadoresImagenes(bool operaciones, bool navegacion, bool ayuda) {
  auto* filtro = new SinRaton(this);
  auto quitar = [&](QWidget* w) {
    if (w) w->installEventFilter(filtro);
  };
  for (int i = 0; operaciones && i < 7; ++i) quitar(ControlDe(*this, QStringLiteral("ImOp"), i));
  for (int i = 0; navegacion && i < 5; ++i) quitar(ControlDe(*this, QStringLiteral("ImMov"), i));
  if (ayuda) quitar(ControlDe(*this, QStringLiteral("LbAyuda")));
}

}  // namespace vex
