#include "platform/ui/mensajes.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include "platform/ui/ajuste.h"

namespace vex {

namespace {

QString& Titulo() {
  static QString t;
  return t;
}

// The window active when a box or a modal form opens is made active again once it is left: a
// window system without a window manager (or one that does not hand the activation back)
// leaves none active, and the field the opener then focuses would get the keys but no focus-in.
class DevolverActivacion {
 public:
  DevolverActivacion() : ventana_(QApplication::activeWindow()) {}
  ~DevolverActivacion() {
    if (!ventana_ || !ventana_->isVisible() || QApplication::activeWindow() == ventana_) return;
    // Not while another modal window, opened since, stands over it.
    if (const QWidget* modal = QApplication::activeModalWidget(); modal && modal != ventana_) return;
    ventana_->activateWindow();
  }

 private:
  QPointer<QWidget> ventana_;
};

class MensajesQt : public ServicioMensajes {
 public:
  int Mensaje(const QString& texto, int estilo, const QString& titulo) override {
    DevolverActivacion devolver;
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(titulo.isEmpty() ? TituloAplicacion() : titulo);
    box.setText(texto);
    switch (estilo & 0x70) {
      case mb::Critico: box.setIcon(QMessageBox::Critical); break;
      case mb::Pregunta: box.setIcon(QMessageBox::Question); break;
      case mb::Exclamacion: box.setIcon(QMessageBox::Warning); break;
      case mb::Informacion: box.setIcon(QMessageBox::Information); break;
      default: break;
    }
    struct Boton { const char* texto; int respuesta; QMessageBox::ButtonRole papel; };
    std::vector<Boton> botones;
    switch (estilo & 0x7) {
      case mb::OKCancelar: botones = {{"Aceptar", rb::Aceptar, QMessageBox::AcceptRole}, {"Cancelar", rb::Cancelar, QMessageBox::RejectRole}}; break;
      case mb::AbortarReintentarIgnorar: botones = {{"&Anular", rb::Abortar, QMessageBox::RejectRole}, {"&Reintentar", rb::Reintentar, QMessageBox::AcceptRole}, {"&Omitir", rb::Ignorar, QMessageBox::AcceptRole}}; break;
      case mb::SiNoCancelar: botones = {{"&Sí", rb::Si, QMessageBox::YesRole}, {"&No", rb::No, QMessageBox::NoRole}, {"Cancelar", rb::Cancelar, QMessageBox::RejectRole}}; break;
      case mb::SiNo: botones = {{"&Sí", rb::Si, QMessageBox::YesRole}, {"&No", rb::No, QMessageBox::NoRole}}; break;
      case mb::ReintentarCancelar: botones = {{"&Reintentar", rb::Reintentar, QMessageBox::AcceptRole}, {"Cancelar", rb::Cancelar, QMessageBox::RejectRole}}; break;
      default: botones = {{"Aceptar", rb::Aceptar, QMessageBox::AcceptRole}}; break;
    }
    std::vector<QPushButton*> creados;
    for (const Boton& b : botones) creados.push_back(box.addButton(QString::fromUtf8(b.texto), b.papel));
    const int defecto = (estilo & mb::TercerBoton) ? 2 : (estilo & mb::SegundoBoton) ? 1 : 0;
    if (defecto < int(creados.size())) box.setDefaultButton(creados[defecto]);
    box.exec();
    for (size_t i = 0; i < creados.size(); ++i)
      if (box.clickedButton() == creados[i]) return botones[i].respuesta;
    // Closed from the title bar: Cancel where there is one, else the only answer.
    for (const Boton& b : botones)
      if (b.respuesta == rb::Cancelar) return rb::Cancelar;
    return botones.back().respuesta;
  }

  QString Entrada(const QString& texto, const QString& titulo, const QString& inicial) override {
    DevolverActivacion devolver;
    bool ok = false;
    const QString r = QInputDialog::getText(QApplication::activeWindow(), titulo.isEmpty() ? TituloAplicacion() : titulo,
                                            texto, QLineEdit::Normal, inicial, &ok);
    return ok ? r : QString();
  }

  std::optional<QString> Clave(const QString& texto, const QString& titulo) override {
    DevolverActivacion devolver;
    bool ok = false;
    QString r = QInputDialog::getText(QApplication::activeWindow(), titulo.isEmpty() ? TituloAplicacion() : titulo,
                                      texto, QLineEdit::Password, {}, &ok);
    if (ok) return r;
    return std::nullopt;
  }

  void Pitido() override { QApplication::beep(); }

  int Modal(QDialog& formulario) override {
    DevolverActivacion devolver;
    return EjecutarModal(formulario);
  }
};

// Watches a form run modally: ends its loop when the form hides (not when it is minimised) and,
// while silenced, keeps its show and hide events from its handlers.
class Vigia : public QObject {
 public:
  explicit Vigia(QDialog& f) : f_(&f) { f.installEventFilter(this); }
  ~Vigia() override {
    if (f_) f_->removeEventFilter(this);
  }
  bool silencio = false;
  QEventLoop* bucle = nullptr;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o != f_ || (e->type() != QEvent::Show && e->type() != QEvent::Hide)) return false;
    if (silencio) return true;
    if (e->type() == QEvent::Hide && !e->spontaneous() && bucle) bucle->exit();
    return false;
  }

 private:
  QPointer<QDialog> f_;
};

std::unique_ptr<ServicioMensajes>& Actual() {
  static std::unique_ptr<ServicioMensajes> s = std::make_unique<MensajesQt>();
  return s;
}

}  // namespace

std::unique_ptr<ServicioMensajes> InstalarServicioMensajes(std::unique_ptr<ServicioMensajes> s) {
  if (!s) s = std::make_unique<MensajesQt>();
  std::swap(Actual(), s);
  return s;
}

int MsgBox(const QString& texto, int estilo, const QString& titulo) { return Actual()->Mensaje(texto, estilo, titulo); }
QString InputBox(const QString& texto, const QString& titulo, const QString& inicial) {
  return Actual()->Entrada(texto, titulo, inicial);
}
std::optional<QString> ServicioMensajes::Clave(const QString&, const QString&) { return std::nullopt; }
std::optional<QString> InputClave(const QString& texto, const QString& titulo) { return Actual()->Clave(texto, titulo); }
void Beep() { Actual()->Pitido(); }
int MostrarModal(QDialog& formulario) {
  // Once shown at its final size, the form comes back into the screen if it reaches beyond it.
  QTimer::singleShot(0, &formulario, [f = QPointer<QDialog>(&formulario)] {
    if (f) MantenerEnPantalla(*f);
  });
  return Actual()->Modal(formulario);
}

int EjecutarModal(QDialog& f) {
  // exec() shows the form and only then starts its loop: a form hidden during its own show
  // would have the loop run on it with nothing left to end it, and its frame, still mapped,
  // would keep every other window blocked.
  QPointer<QDialog> guarda(&f);
  const bool borrar = f.testAttribute(Qt::WA_DeleteOnClose);
  f.setAttribute(Qt::WA_DeleteOnClose, false);
  const bool eraModal = f.testAttribute(Qt::WA_ShowModal);
  f.setAttribute(Qt::WA_ShowModal, true);
  f.setResult(0);
  int resultado = QDialog::Rejected;
  {
    Vigia vigia(f);
    f.show();
    if (!guarda) return QDialog::Rejected;
    if (f.isVisible()) {
      QEventLoop bucle;
      vigia.bucle = &bucle;
      QObject::connect(&f, &QObject::destroyed, &bucle, [&bucle] { bucle.exit(); });
      bucle.exec(QEventLoop::DialogExec);
      if (!guarda) return QDialog::Rejected;
    } else if (const QWindow* w = f.windowHandle(); w && w->isVisible()) {
      // Hidden while its window was being mapped: shown and hidden again, unseen by its
      // handlers, so that the frame goes too.
      vigia.silencio = true;
      f.setVisible(true);
      f.setVisible(false);
    }
    resultado = f.result();
  }
  f.setAttribute(Qt::WA_ShowModal, eraModal);
  if (borrar) delete &f;
  return resultado;
}

void PunteroEspera() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    QGuiApplication::restoreOverrideCursor();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
}

void PunteroNormal() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()))
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

void FijarTituloAplicacion(const QString& titulo) { Titulo() = titulo; }
QString TituloAplicacion() { return Titulo(); }

}  // namespace vex
