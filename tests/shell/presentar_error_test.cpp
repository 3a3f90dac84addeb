/*
 * Checks the window that reports a program error and the two ways of passing the report on, by
 * mail and as a text sheet for fax. One sample error feeds the window, and the text built from it
 * is compared with a single expected constant, first in the window and then in the mail body and
 * the file written. A recording launcher takes the place of the mail program, the desktop and the
 * editor, so the tests read back what would have been started. Tests that go through
 * PresentarError load their script first, because it acts on the window while that call is
 * running.
 */
#include "shell/presentar_error.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/base/ansi.h"
#include "platform/base/texto_es.h"
#include "shell/configuracion.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"
#include "tests/support/lanzador_grabado.h"

namespace vex {
namespace {

using prueba::Entorno;

// The last field holds a bare line feed on purpose: the report must show it as CR LF, as kMensaje
// does between the file name and the cause.
InformeError Ejemplo() {
  return {"KWO23 - Versión 1.03", "Rutinas Generales", "AbrirBDs%()", "11", "Fichero: GEN23.MDB\nDivisión por cero"};
}

// A missing control is recorded as a failure but does not stop the test, and null still comes back
// to the caller.
template <class T = QWidget>
T* Control(QWidget& f, const QString& nombre) {
  T* c = f.findChild<T*>(nombre);
  EXPECT_NE(c, nullptr) << nombre.toStdString();
  return c;
}

class Informe : public prueba::ConEntorno {
 protected:
  // Call it before the step that sends or writes the report, which takes the sender's name and the
  // address from these keys.
  void Despacho(const QString& nombre, const QString& email) {
    GrabarIni("VEX.INI", "General", "NombreDespacho", nombre);
    GrabarIni("VEX.INI", "General", "EmailSoporte", email);
  }
  prueba::Guion guion;
  prueba::LanzadorGrabado lanzador;
};

// The text ends straight after the line end of "Comentario:", so what the user types can simply be
// appended to it.
const QString kMensaje =
    "Se ha detectado algún problema en:\r\n"
    "\r\n"
    "Aplicación ...  KWO23 - Versión 1.03\r\n"
    "Pantalla .....  Rutinas Generales\r\n"
    "Rutina .......  AbrirBDs%()\r\n"
    "\r\n"
    "\r\n"
    "Nº Error .....  11\r\n"
    "\r\n"
    "Fichero: GEN23.MDB\r\nDivisión por cero\r\n"
    "\r\n"
    "Comentario: \r\n";

TEST_F(Informe, WindowControls) {
  FormPresentarError f{Ejemplo()};
  EXPECT_EQ(f.objectName(), "PresentarError");
  EXPECT_EQ(f.windowTitle(), "Información - Llame al teléfono");
  // The controls are looked up by object name, so renaming one in the window breaks these tables.
  const std::pair<const char*, const char*> textos[] = {
      {"Lb_0", "Se ha detectado algún problema en:"},
      {"Lb_1", "Aplicación"},
      {"Lb_2", "Pantalla / Módulo"},
      {"Lb_3", "Rutina"},
      {"Lb_4", "Número de Error"},
      {"Lb_5", "Informe en el recuadro de abajo lo que estaba haciendo antes de producirse el error. Su información "
               "puede ayudarnos a resolver más rápidamente el problema. Gracias."},
      {"LbMsg_0", "KWO23 - Versión 1.03"},
      {"LbMsg_3", "11"},
  };
  for (const auto& [nombre, texto] : textos) {
    // Control has already recorded the failure, so the guard only lets the loop go on to the
    // remaining labels.
    if (auto* l = Control<QLabel>(f, nombre)) {
      EXPECT_EQ(l->text(), QString(texto)) << nombre;
    }
  }
  const std::tuple<const char*, const char*, const char*> botones[] = {
      {"Cm_0", "&Cancelar", ""},
      {"Cm_1", "&Email ...", "<< - Pulse este botón si desea enviar un Email para informar del error."},
      {"Cm_2", "&Fax ...", "<- Pulse este botón si desea preparar un Fax para informar de este error."},
  };
  for (const auto& [nombre, texto, ayuda] : botones) {
    if (auto* b = Control<QPushButton>(f, nombre)) {
      EXPECT_EQ(b->text(), QString(texto));
      EXPECT_EQ(b->toolTip(), QString(ayuda));
    }
  }
  // The call is the whole check: it fails the test if the comment box is not there.
  Control<QPlainTextEdit>(f, "Cmp_0");
}

TEST_F(Informe, WarningPictureBlinksUntilTheWindowCloses) {
  guion.Formulario("PresentarError", [](QDialog& f) {
    auto* im = Control(f, "Im_0");
    auto* t = f.findChild<QTimer*>();
    ASSERT_TRUE(im && t);
    EXPECT_EQ(t->interval(), 500);
    EXPECT_TRUE(t->isActive());
    // The first state is not assumed. One tick must reverse it and the second must bring it back.
    const bool antes = im->isVisible();
    // Invoking the signal by name gives a tick at once, without waiting for the 500 ms interval.
    QMetaObject::invokeMethod(t, "timeout");
    EXPECT_NE(im->isVisible(), antes);
    QMetaObject::invokeMethod(t, "timeout");
    EXPECT_EQ(im->isVisible(), antes);
    Control<QPushButton>(f, "Cm_0")->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(t->isActive());
  });
  PresentarError(Ejemplo());
}

TEST_F(Informe, MensajeIsTheReportText) {
  FormPresentarError f{Ejemplo()};
  EXPECT_EQ(f.Mensaje(), kMensaje);
  // The box gives back bare line feeds, which Mensaje turns into CR LF. Nothing is added after the
  // last line.
  Control<QPlainTextEdit>(f, "Cmp_0")->setPlainText("Copiaba los datos\nal abrir");
  EXPECT_EQ(f.Mensaje(), kMensaje + "Copiaba los datos\r\nal abrir");
}

TEST_F(Informe, EmailGoesToSupportFromTheOffice) {
  Despacho("Asesoría Pérez", "soporte@vex.example");
  guion.Formulario("PresentarError", [](QDialog& f) {
    Control<QPushButton>(f, "Cm_1")->click();
    EXPECT_TRUE(f.isVisible()) << "the window stays open";
  });
  PresentarError(Ejemplo());
  ASSERT_EQ(lanzador.Llamadas().size(), 1u);
  const MensajeCorreo& m = lanzador.Llamadas()[0].correo;
  ASSERT_EQ(m.destinatarios.size(), 1);
  EXPECT_EQ(m.destinatarios[0].clase, mapi::Para);
  EXPECT_EQ(m.destinatarios[0].direccion, "soporte@vex.example");
  EXPECT_EQ(m.asunto, "De Asesoría Pérez (Informar de un problema)");
  EXPECT_EQ(m.cuerpo, kMensaje);
  EXPECT_TRUE(m.adjuntos.isEmpty());
}

TEST_F(Informe, BlankSupportAddressSendsWithoutRecipients) {
  FormPresentarError f{Ejemplo()};
  f.OpEMail();
  ASSERT_EQ(lanzador.Llamadas().size(), 1u);
  EXPECT_TRUE(lanzador.Llamadas()[0].correo.destinatarios.isEmpty());
  // No office name is set here, so the blanks on both sides of it meet and the subject has two in
  // a row.
  EXPECT_EQ(lanzador.Llamadas()[0].correo.asunto, "De  (Informar de un problema)");
}

// A code without a text, here 0, 7 or 27, still gives the blank and the number, so the result
// begins with a space.
TEST(MensajeErrorMAPI, TextAndCode) {
  EXPECT_EQ(MensajeErrorMAPI(7), " [7]");
  EXPECT_EQ(MensajeErrorMAPI(0), " [0]");
  EXPECT_EQ(MensajeErrorMAPI(1), "Cancelado por el usuario [1]");
  EXPECT_EQ(MensajeErrorMAPI(6), "Bloque demasiado pequeño [6]");
  EXPECT_EQ(MensajeErrorMAPI(19), "Sesión no válida [19]");
  EXPECT_EQ(MensajeErrorMAPI(26), "No soportado [26]");
  EXPECT_EQ(MensajeErrorMAPI(27), " [27]");
  EXPECT_EQ(MensajeErrorMAPI(998), "Parámetro incorrecto [998]");
  EXPECT_EQ(MensajeErrorMAPI(999), "No existe la librería [999]");
}

TEST_F(Informe, MailOutcomes) {
  const QList<Destinatario> para = {{mapi::Para, "soporte@vex.example"}};
  // Sent, or cancelled in the compose window: nothing more.
  for (int r : {mapi::Exito, mapi::CanceladoUsuario}) {
    // The recorder answers every later mail with this result until it is changed.
    lanzador.correo = r;
    EnviarCorreo({}, para, "Asunto", "Cuerpo");
  }
  EXPECT_EQ(lanzador.Llamadas().size(), 2u);
  EXPECT_TRUE(guion.Vistas().empty());

  // No mail program at all: told, nothing else tried.
  lanzador.correo = mapi::SinLibreria;
  guion.Mensaje("No existe la librería [999]");
  EnviarCorreo({}, para, "Asunto", "Cuerpo");
  EXPECT_EQ(lanzador.Llamadas().size(), 3u);

  // Refused: handed to the desktop as a mailto address; told only when that fails too.
  lanzador.correo = mapi::Fallo;
  EnviarCorreoMAPI({"/tmp/a.txt", "/tmp/b.txt"}, para, "Asunto", "Cuerpo", 1);
  ASSERT_EQ(lanzador.Llamadas().size(), 5u);
  // Two files were passed with 1 as the last argument, and only the first goes with the message.
  // Calls 0 to 2 came from the steps above, so the mail is 3 and the mailto address is 4.
  EXPECT_EQ(lanzador.Llamadas()[3].correo.adjuntos, QStringList{"/tmp/a.txt"});
  EXPECT_EQ(lanzador.Llamadas()[4].tipo, "Abrir");
  EXPECT_EQ(lanzador.Llamadas()[4].url.scheme(), "mailto");
  EXPECT_EQ(lanzador.Llamadas()[4].url.path(), "soporte@vex.example");
  // The one box counted is the earlier missing library message, so a successful handover shows
  // nothing.
  EXPECT_EQ(guion.Vistas().size(), 1u);
  lanzador.abre = false;
  // The code shown is that of the refused mail, not one from the desktop.
  guion.Mensaje("Fallo enviando correo [2]");
  EnviarCorreo({}, para, "Asunto", "Cuerpo");
}

TEST_F(Informe, FaxSheet) {
  Despacho("Asesoría Pérez", "");
  const QString ruta = DirectorioTemporal() + "Error.Txt";
  Entorno::Escribir(ruta, QByteArray(100000, 'v'));  // an older, longer sheet is replaced
  FormPresentarError f{Ejemplo()};
  ASSERT_TRUE(GrabarErrorTxt(f.Mensaje()));
  const QString igual(44, u'=');
  // Blank lines of the heading hold one space, while those inside the report are truly empty. One
  // more CR LF closes the sheet.
  const QString esperado = " \r\n \r\n" + igual + "\r\n \r\n         DE :   Asesoría Pérez\r\n \r\n"
                           "       PARA :   V E X\r\n \r\n" + igual + "\r\n \r\n"
                           "Fecha:   " + FormatoFecha(QDate::currentDate(), u"dd-mm-yyyy") + "\r\n \r\n \r\n"
                           "ERROR DETECTADO:\r\n \r\n \r\n" + kMensaje + "\r\n";
  const QByteArray bytes = Entorno::Leer(ruta);
  EXPECT_EQ(bytes, AAnsi(esperado));
  EXPECT_TRUE(bytes.endsWith("Comentario: \r\n\r\n"));
  EXPECT_TRUE(bytes.contains("N\xBA Error"));  // Windows-1252
  ASSERT_EQ(lanzador.Llamadas().size(), 1u);
  EXPECT_EQ(lanzador.Llamadas()[0].programa, "NOTEPAD");
  EXPECT_EQ(lanzador.Llamadas()[0].argumentos, QStringList{ruta});
}

TEST_F(Informe, FaxButtonWritesTheComment) {
  guion.Formulario("PresentarError", [](QDialog& f) {
    Control<QPlainTextEdit>(f, "Cmp_0")->setPlainText("Imprimía la declaración");
    Control<QPushButton>(f, "Cm_2")->click();
    EXPECT_TRUE(f.isVisible());
  });
  PresentarError(Ejemplo());
  const QByteArray bytes = Entorno::Leer(DirectorioTemporal() + "Error.Txt");
  // The comment follows its label directly, and the sheet adds a single line end after it.
  EXPECT_TRUE(bytes.endsWith(AAnsi("Comentario: \r\nImprimía la declaración\r\n")));
  EXPECT_EQ(lanzador.Llamadas().size(), 1u);
}

}  // namespace
}  // namespace vex
