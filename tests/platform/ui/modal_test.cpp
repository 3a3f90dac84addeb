// The modal loop of the real message service: a form that closes itself while it is being shown
// (its first activation from showEvent) runs no loop and leaves no frame, and the program goes
// on answering; a form left from its loop gives its result back.
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

#include "platform/ui/mensajes.h"

namespace vex {
namespace {

// A form whose showEvent runs what it is given, as the forms' first activation does.
class AlMostrar : public QDialog {
 public:
  explicit AlMostrar(std::function<void(QDialog&)> activar) : activar_(std::move(activar)) {}
  int mostrado = 0;

 protected:
  void showEvent(QShowEvent* e) override {
    QDialog::showEvent(e);
    if (++mostrado == 1 && activar_) activar_(*this);
  }

 private:
  std::function<void(QDialog&)> activar_;
};

class Modal : public ::testing::Test {
 protected:
  void SetUp() override { anterior_ = InstalarServicioMensajes(nullptr); }
  void TearDown() override { InstalarServicioMensajes(std::move(anterior_)); }

  // Shown through the service while a watch, from inside whatever loop runs, fails the test when
  // a loop is left running on the hidden form, and ends that loop so that the test goes on. A
  // loop that is ending may still pass one tick of the watch after the form is hidden, so only a
  // loop seen running on it over several ticks fails.
  int Mostrar(QDialog& f) {
    bool dentro = true;
    int oculto = 0;
    QTimer vigia;
    vigia.setInterval(5);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
      if (!dentro || f.isVisible()) {
        oculto = 0;
        return;
      }
      if (++oculto < 10) return;
      ADD_FAILURE() << "a modal loop runs on a hidden form";
      vigia.stop();
      f.show();
      f.hide();
    });
    vigia.start();
    const int r = MostrarModal(f);
    dentro = false;
    return r;
  }

  // The program still answers: another form runs modally, is the active modal window and ends.
  void OtroFormularioResponde() {
    QDialog otro;
    bool activo = false;
    QTimer::singleShot(0, &otro, [&] {
      activo = QApplication::activeModalWidget() == &otro && otro.isVisible();
      otro.accept();
    });
    EXPECT_EQ(Mostrar(otro), QDialog::Accepted);
    EXPECT_TRUE(activo) << "no other form could be shown";
  }

  std::unique_ptr<ServicioMensajes> anterior_;
};

// Closed, rejected or finished with a code of its own from its show: the opener gets the result
// at once, nothing is left on the screen and nothing stays modal.
TEST_F(Modal, AFormThatClosesItselfWhileShownEndsAtOnce) {
  const struct {
    const char* como;
    std::function<void(QDialog&)> cerrar;
    int resultado;
  } casos[] = {
      {"close()", [](QDialog& d) { d.close(); }, QDialog::Rejected},
      {"reject()", [](QDialog& d) { d.reject(); }, QDialog::Rejected},
      {"done(5)", [](QDialog& d) { d.done(5); }, 5},
      {"hide()", [](QDialog& d) { d.hide(); }, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.como);
    AlMostrar f(c.cerrar);
    EXPECT_EQ(Mostrar(f), c.resultado);
    EXPECT_EQ(f.mostrado, 1) << "its activation ran again";
    EXPECT_FALSE(f.isVisible());
    ASSERT_NE(f.windowHandle(), nullptr);
    EXPECT_FALSE(f.windowHandle()->isVisible()) << "its empty frame stays on the screen";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QThread::currentThread()->loopLevel(), 0);
    OtroFormularioResponde();
  }
}

// The official forms' road: the form's show asks a picker modally, which the user leaves, and
// then the form closes itself.
TEST_F(Modal, AFormThatClosesItselfAfterAPickerItShowedEndsToo) {
  bool pickerActivo = false;
  AlMostrar f([&](QDialog& d) {
    QDialog picker(&d);
    QTimer::singleShot(0, &picker, [&] {
      pickerActivo = QApplication::activeModalWidget() == &picker;
      QTest::keyClick(&picker, Qt::Key_Escape);
    });
    EXPECT_EQ(MostrarModal(picker), QDialog::Rejected);
    d.close();
  });
  EXPECT_EQ(Mostrar(f), QDialog::Rejected);
  EXPECT_TRUE(pickerActivo);
  EXPECT_FALSE(f.windowHandle()->isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  OtroFormularioResponde();
}

// Left from its loop each way the user has: its own answer, Escape, the title bar's close.
TEST_F(Modal, AFormLeftFromItsLoopGivesItsResult) {
  const struct {
    const char* como;
    std::function<void(QDialog&)> salir;
    int resultado;
  } casos[] = {
      {"accept", [](QDialog& d) { d.accept(); }, QDialog::Accepted},
      {"Escape", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, QDialog::Rejected},
      {"title bar", [](QDialog& d) { d.windowHandle()->close(); }, QDialog::Rejected},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.como);
    QDialog f;
    bool enBucle = false;
    QTimer::singleShot(0, &f, [&] {
      enBucle = f.isVisible() && QApplication::activeModalWidget() == &f;
      c.salir(f);
    });
    EXPECT_EQ(Mostrar(f), c.resultado);
    EXPECT_TRUE(enBucle);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(QThread::currentThread()->loopLevel(), 0);
  }
}

// A box or a form the user leaves gives the window that opened it back its activation, so the
// field the opener then focuses gets its focus-in (the data-entry forms frame it and show its
// help there) and not only the keys: whether or not the window system activates it by itself.
TEST_F(Modal, TheOpenerIsActiveAgainOnceABoxOrAFormIsLeft) {
  const struct {
    const char* como;
    std::function<void(QWidget&)> abrir;
  } casos[] = {
      {"message box",
       [](QWidget&) {
         QTimer::singleShot(0, [] {
           if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
         });
         MsgBox(QStringLiteral("Verificar los siguientes datos:"), mb::OK | mb::Informacion, QStringLiteral("Validaciones"));
       }},
      {"modal form",
       [](QWidget& ventana) {
         QDialog f(&ventana);
         QTimer::singleShot(0, &f, [&f] { f.accept(); });
         MostrarModal(f);
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.como);
    QDialog ventana;
    auto* a = new QLineEdit(&ventana);
    auto* b = new QLineEdit(&ventana);
    b->move(0, 40);
    int entradas = 0;
    struct Contador : QObject {
      int& n;
      explicit Contador(int& n) : n(n) {}
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) ++n;
        return false;
      }
    } contador(entradas);
    b->installEventFilter(&contador);
    ventana.setModal(true);  // as the data-entry forms run
    ventana.show();
    ventana.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    a->setFocus();
    c.abrir(ventana);
    b->setFocus();
    QTest::qWait(20);
    EXPECT_EQ(QApplication::activeWindow(), &ventana);
    EXPECT_EQ(QApplication::focusWidget(), b);
    EXPECT_EQ(entradas, 1) << "the field got the keys but no focus-in";
  }
}

}  // namespace
}  // namespace vex
