/*
 * Tests the phone dialer against a pseudo-terminal that plays the modem and keeps the bytes it
 * receives. Llamar takes the number from Status(), finds the port in the "Modem COM" setting and
 * its device in "Modem COM" plus the port number, asks for another port while opening fails, and
 * shows a notice before dialling. Accepting the notice sends the dial command and then the
 * hang-up; cancelling sends nothing. Device settings and expected answers must therefore be in
 * place before Llamar is called.
 */
#include "app/anteriores/telefono.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "shell/configuracion.h"
#include "shell/globales.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"
#include "tests/support/modem_pty.h"

namespace vex {
namespace {

const QString kAviso = QStringLiteral("1.- Encienda el módem.");
// Follows "El puerto " and the port as it was configured or typed, so the tests can tell which
// attempt is being asked about.
const QString kPregunta = QStringLiteral(" no está disponible. Seleccione el puerto");

QString Ajuste(const QString& clave) { return LeerIni(FicheroIniGeneral, QStringLiteral("General"), clave); }
void Ajustar(const QString& clave, const QString& valor) {
  GrabarIni(FicheroIniGeneral, QStringLiteral("General"), clave, valor);
}

class TelefonoTest : public prueba::ConEntorno {
 protected:
  void SetUp() override { ASSERT_TRUE(linea.Valido()); }
  // Declared before the dialog, so the line is still there when the dialog is destroyed.
  prueba::ModemPty linea;
  Telefono dialogo;
};

TEST_F(TelefonoTest, MarcaElNumeroLimpioEnElPuertoDosYCuelga) {
  // With no port configured the dialer uses port 2, hence the device under "Modem COM2".
  ASSERT_TRUE(Ajuste(QStringLiteral("Modem COM")).isEmpty());
  Ajustar(QStringLiteral("Modem COM2"), linea.Dispositivo());
  prueba::Guion guion;
  guion.MensajeQueContiene(kAviso, rb::Aceptar);
  dialogo.Status()->setText(QStringLiteral(" (91) 555-12.34 "));
  dialogo.Llamar();
  // " (91) 555-12.34 " is reduced to its digits. In the modem command set the semicolon returns
  // the modem to command mode after dialling, so that it can take the ATH that hangs up.
  EXPECT_EQ(linea.Recibido(), QByteArray("ATDT915551234;\rATH\r"));
  EXPECT_EQ(dialogo.Status()->text(), QStringLiteral("915551234"));
  EXPECT_EQ(dialogo.Lb(1)->text(), QStringLiteral("(sin espacios en blanco)"));
  EXPECT_TRUE(dialogo.DialButton()->isEnabled());
  EXPECT_TRUE(dialogo.QuitButton()->isEnabled());
  EXPECT_FALSE(dialogo.CancelButton()->isEnabled());
  EXPECT_FALSE(guion.Pendiente());
}

TEST_F(TelefonoTest, PuertoQueFallaPreguntaHastaUnNumeroValidoYLoGuarda) {
  Ajustar(QStringLiteral("Modem COM2"), QStringLiteral("/dev/no-hay-modem"));
  Ajustar(QStringLiteral("Modem COM5"), linea.Dispositivo());
  prueba::Guion guion;
  // Every answer is tried as the new port and named in the next question: 2 fails, then 0, 17 and
  // x, until 5 opens and is saved.
  guion.Entrada(QStringLiteral("El puerto 2") + kPregunta, QStringLiteral("0"))
      .Entrada(QStringLiteral("El puerto 0") + kPregunta, QStringLiteral("17"))
      .Entrada(QStringLiteral("El puerto 17") + kPregunta, QStringLiteral("x"))
      .Entrada(QStringLiteral("El puerto x") + kPregunta, QStringLiteral("5"))
      .MensajeQueContiene(kAviso, rb::Aceptar);
  dialogo.Status()->setText(QStringLiteral("600"));
  dialogo.Llamar();
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(Ajuste(QStringLiteral("Modem COM")), QStringLiteral("5"));
  EXPECT_EQ(linea.Recibido(), QByteArray("ATDT600;\rATH\r"));
}

TEST_F(TelefonoTest, PuertoEnUsoOAjusteQueNoEsPuertoTambienPreguntan) {
  const struct {
    const char* ajuste;
    const char* nombrado;
  } casos[] = {{"3", "El puerto 3"}, {"COM3", "El puerto COM3"}, {"99", "El puerto 99"}};
  serie::Modem ocupado;
  // This modem holds the device until the test ends, so port 3 is well configured but cannot be
  // opened.
  ASSERT_EQ(ocupado.Abrir(linea.Dispositivo()), serie::Modem::Apertura::Abierto);
  Ajustar(QStringLiteral("Modem COM3"), linea.Dispositivo());
  for (const auto& c : casos) {
    Ajustar(QStringLiteral("Modem COM"), QString::fromUtf8(c.ajuste));
    prueba::Guion guion;
    // An empty answer gives up: one question, no notice, the setting untouched and nothing sent.
    guion.Entrada(QString::fromUtf8(c.nombrado) + kPregunta, QString());
    dialogo.Status()->setText(QStringLiteral("600"));
    dialogo.Llamar();
    EXPECT_FALSE(guion.Pendiente()) << c.ajuste;
    EXPECT_EQ(guion.Vistas().size(), 1u) << c.ajuste;
    EXPECT_EQ(Ajuste(QStringLiteral("Modem COM")), QString::fromUtf8(c.ajuste));
  }
  EXPECT_TRUE(linea.Recibido().isEmpty());
}

TEST_F(TelefonoTest, CancelarElAvisoNoEnviaNada) {
  Ajustar(QStringLiteral("Modem COM"), QStringLiteral("4"));
  // The port is good, so the notice is the first thing shown and cancelling it is what stops the
  // call.
  Ajustar(QStringLiteral("Modem COM4"), linea.Dispositivo());
  prueba::Guion guion;
  guion.MensajeQueContiene(kAviso, rb::Cancelar);
  dialogo.Status()->setText(QStringLiteral("600"));
  dialogo.Llamar();
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_TRUE(linea.Recibido().isEmpty());
  EXPECT_TRUE(dialogo.DialButton()->isEnabled());
}

TEST(TelefonoSinRespuesta, ColgarCortaLaEsperaYCuelgaIgual) {
  prueba::Entorno entorno;
  // This line never answers, unlike the fixture's, so the call stays waiting until it is cut. That
  // is why the test builds its own environment and dialog.
  prueba::ModemPty linea(false);
  ASSERT_TRUE(linea.Valido());
  Ajustar(QStringLiteral("Modem COM2"), linea.Dispositivo());
  Telefono dialogo;
  prueba::Guion guion;
  guion.MensajeQueContiene(kAviso, rb::Aceptar);
  dialogo.Status()->setText(QStringLiteral("1"));
  bool enEspera = false;
  // Started before Llamar, which does not return until the call ends; the timer fires while it
  // waits. If it never fired, enEspera would stay false and the test would fail.
  QTimer::singleShot(300, &dialogo, [&] {
    enEspera = !dialogo.DialButton()->isEnabled() && !dialogo.QuitButton()->isEnabled() &&
               dialogo.Lb(1)->text() == QStringLiteral("Marcando...");
    dialogo.CancelButton()->click();
  });
  dialogo.Llamar();
  EXPECT_TRUE(enEspera);
  // The hang-up command goes out even though the modem did not reply to the dialling.
  EXPECT_EQ(linea.Recibido(), QByteArray("ATDT1;\rATH\r"));
}

TEST(LlamarTelefono, MarcaAlMostrarseSoloConNumero) {
  prueba::Entorno entorno;
  prueba::ModemPty linea;
  ASSERT_TRUE(linea.Valido());
  Ajustar(QStringLiteral("Modem COM2"), linea.Dispositivo());
  // Both numbers use the same line, so the final check also proves that the blank one sent
  // nothing.
  for (const QString& numero : {QStringLiteral("  "), QStringLiteral(" 91-555 ")}) {
    const bool marca = !numero.trimmed().isEmpty();
    prueba::Guion guion;
    QString mostrado;
    guion.Formulario(QStringLiteral("Telefono"), [&](QDialog& d) {
      auto& t = static_cast<Telefono&>(d);
      // Read before the events are processed, because dialling rewrites the field: "91-555"
      // becomes "91555".
      mostrado = t.Status()->text();
      // Dialling starts from the event loop once the window is shown, so it gets its turn here,
      // with the window still open.
      QCoreApplication::processEvents();
    });
    if (marca) guion.MensajeQueContiene(kAviso, rb::Aceptar);
    LlamarTelefono(numero);
    EXPECT_FALSE(guion.Pendiente());
    EXPECT_EQ(mostrado, numero.trimmed());
  }
  EXPECT_EQ(linea.Recibido(), QByteArray("ATDT91555;\rATH\r"));
}

}  // namespace
}  // namespace vex
