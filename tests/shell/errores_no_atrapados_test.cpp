// What a slot or an event handler lets escape: the application object stops it before Qt, which
// would end the program, and the error-report window shows it; the window it happened in goes on.
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <stdexcept>

#include "platform/jet/errores_jet.h"
#include "platform/ui/aplicacion.h"
#include "shell/errores.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"
#include "tests/support/pulsar.h"

namespace vex {
namespace {

struct Visto {
  QString modulo, rutina, numero, descripcion;
};

// Scripts the error-report window and keeps what it showed.
void EsperarInforme(prueba::Guion& g, Visto& visto) {
  g.Formulario("PresentarError", [&](QDialog& f) {
    const auto l = [&](int i) { return f.findChild<QLabel*>(QStringLiteral("LbMsg_%1").arg(i))->text(); };
    visto = {l(1), l(2), l(3), l(4)};
  });
}

class ErroresNoAtrapados : public prueba::ConEntorno {};

TEST_F(ErroresNoAtrapados, TheApplicationObjectIsTheProgramsOwn) {
  EXPECT_NE(dynamic_cast<Aplicacion*>(QCoreApplication::instance()), nullptr);
}

TEST_F(ErroresNoAtrapados, AnErrorThatEscapesAButtonIsReportedAndTheWindowGoesOn) {
  struct Caso {
    const char* nombre;
    std::function<void()> lanzar;
    QString numero, descripcion;
  } casos[] = {
      {"a full disk", [] { throw Error(err::DiscoLleno, {}); }, "61", "Disco lleno"},
      // A lock is not offered for retry: the statement that met it is gone.
      {"a lock", [] { throw jet::ErrorJet(jet::err::NoSePudoActualizar); }, "3260",
       jet::ErrorJet(jet::err::NoSePudoActualizar).descripcion()},
      {"a damaged database", [] { throw jet::ErrorJet(jet::err::BaseDefectuosa, "GEN23.MDB"); }, "3049",
       jet::ErrorJet(jet::err::BaseDefectuosa, "GEN23.MDB").descripcion()},
      {"a standard exception", [] { throw std::runtime_error("sin sitio"); }, "5", "sin sitio"},
      {"anything else", [] { throw 42; }, "1004", "Error definido por la aplicación o por el objeto"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    QDialog ventana;
    ventana.setWindowTitle("Cambiar de Código");
    auto* boton = new QPushButton("&Aceptar", &ventana);
    boton->setObjectName("CmOp_1");
    int pulsaciones = 0;
    QObject::connect(boton, &QPushButton::clicked, &ventana, [&] {
      ++pulsaciones;
      c.lanzar();
    });
    ventana.show();
    for (int vez = 1; vez <= 2; ++vez) {
      prueba::Guion g;
      Visto visto;
      EsperarInforme(g, visto);
      prueba::Pulsar(*boton);
      EXPECT_FALSE(g.Pendiente());
      EXPECT_EQ(visto.modulo, "Cambiar de Código");
      EXPECT_EQ(visto.rutina, "CmOp_1_MouseButtonRelease()");
      EXPECT_EQ(visto.numero, c.numero);
      EXPECT_EQ(visto.descripcion, c.descripcion);
      EXPECT_EQ(pulsaciones, vez) << "the button answers again after the report";
      EXPECT_TRUE(ventana.isVisible());
    }
  }
}

TEST_F(ErroresNoAtrapados, AnErrorThatEscapesATimerIsReported) {
  prueba::Guion g;
  Visto visto;
  EsperarInforme(g, visto);
  bool despues = false;
  QTimer::singleShot(0, [] { throw Error(err::PermisoDenegado, {}); });
  QTimer::singleShot(0, [&] { despues = true; });
  for (int i = 0; i < 20 && !despues; ++i) QCoreApplication::processEvents();
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(visto.numero, "70");
  EXPECT_EQ(visto.descripcion, "Permiso denegado");
  EXPECT_TRUE(despues) << "the events after it are delivered";
}

TEST_F(ErroresNoAtrapados, WithoutTheProgramsReportTheCommonReportRecordsIt) {
  RegistroErrores registro;
  InformeEnCurso enCurso(&registro);
  QObject objeto;
  objeto.setObjectName("Temporizador");
  QEvent evento(QEvent::Timer);
  TratarErrorNoAtrapado(&objeto, &evento, Error(err::DiscoLleno, {}), {});
  ASSERT_EQ(registro.Entradas().size(), 1u);
  EXPECT_EQ(registro.Entradas()[0].modulo, "Temporizador");
  EXPECT_EQ(registro.Entradas()[0].rutina, "Temporizador_Timer()");
  EXPECT_EQ(registro.Entradas()[0].numero, err::DiscoLleno);
}

TEST_F(ErroresNoAtrapados, TheReportGivenGetsItAndTheCommonReportNothing) {
  RegistroErrores registro;
  InformeEnCurso enCurso(&registro);
  QStringList vistos;
  const InformeNoAtrapado informe = [&](const QString& modulo, const QString& rutina, const Error& e) {
    vistos << modulo + "/" + rutina + "/" + QString::number(e.numero());
  };
  QDialog ventana;
  ventana.setWindowTitle("Cambiar de Código");
  QObject* boton = new QPushButton(&ventana);
  boton->setObjectName("CmOp_1");
  QEvent evento(QEvent::MouseButtonRelease);
  TratarErrorNoAtrapado(boton, &evento, Error(err::DiscoLleno, {}), informe);
  EXPECT_EQ(vistos, QStringList{"Cambiar de Código/CmOp_1_MouseButtonRelease()/61"});
  EXPECT_TRUE(registro.Entradas().empty());
}

}  // namespace
}  // namespace vex
