#include "platform/serial/modem.h"

#include <gtest/gtest.h>

#include "platform/base/error.h"
#include "tests/support/modem_pty.h"

namespace vex::serie {
namespace {

TEST(NumeroModem, QuitaBlancosPuntosGuionesYParentesis) {
  const struct {
    const char* escrito;
    const char* marcado;
  } casos[] = {
      {"(91) 555-12.34", "915551234"}, {"  600 11 22 33 ", "600112233"}, {"", ""}, {"+34-91", "+3491"}};
  for (const auto& c : casos) EXPECT_EQ(LimpiarNumero(QString::fromUtf8(c.escrito)), c.marcado) << c.escrito;
}

TEST(NumeroModem, OrdenesYDispositivos) {
  EXPECT_EQ(OrdenMarcar(QStringLiteral("915551234")), QByteArray("ATDT915551234;\r"));
  EXPECT_EQ(OrdenColgar(), QByteArray("ATH\r"));
  EXPECT_EQ(DispositivoPorDefecto(1), QStringLiteral("/dev/ttyS0"));
  EXPECT_EQ(DispositivoPorDefecto(16), QStringLiteral("/dev/ttyS15"));
}

TEST(Modem, MarcaEsperaOkYCuelga) {
  prueba::ModemPty linea;
  ASSERT_TRUE(linea.Valido());
  Modem modem;
  ASSERT_EQ(modem.Abrir(linea.Dispositivo()), Modem::Apertura::Abierto) << modem.TextoError().toStdString();
  modem.VaciarEntrada();
  modem.Enviar(OrdenMarcar(QStringLiteral("915551234")));
  EXPECT_TRUE(modem.EsperarOk({}, 5000));
  EXPECT_TRUE(modem.Respuesta().contains("OK"));
  modem.Enviar(OrdenColgar());
  modem.Cerrar();
  EXPECT_FALSE(modem.Abierto());
  EXPECT_EQ(linea.Recibido(), QByteArray("ATDT915551234;\rATH\r"));
}

TEST(Modem, SinRespuestaParaPorElLimiteOPorQuienEspera) {
  prueba::ModemPty linea(false);
  ASSERT_TRUE(linea.Valido());
  Modem modem;
  ASSERT_EQ(modem.Abrir(linea.Dispositivo()), Modem::Apertura::Abierto);
  modem.Enviar(OrdenMarcar(QStringLiteral("1")));
  EXPECT_FALSE(modem.EsperarOk({}, 200));
  int vueltas = 0;
  EXPECT_FALSE(modem.EsperarOk([&] { return ++vueltas == 3; }, 60000));
  EXPECT_EQ(vueltas, 3);
}

TEST(Modem, AperturasFallidas) {
  Modem modem;
  EXPECT_EQ(modem.Abrir(QStringLiteral("/dev/no-hay-tal-puerto")), Modem::Apertura::PuertoNoValido);
  EXPECT_FALSE(modem.Abierto());
  EXPECT_THROW(modem.VaciarEntrada(), Error);
  EXPECT_THROW(modem.Enviar("AT\r"), Error);

  prueba::ModemPty linea;
  ASSERT_TRUE(linea.Valido());
  Modem primero;
  ASSERT_EQ(primero.Abrir(linea.Dispositivo()), Modem::Apertura::Abierto);
  EXPECT_EQ(modem.Abrir(linea.Dispositivo()), Modem::Apertura::PuertoEnUso);
}

}  // namespace
}  // namespace vex::serie
