// Raw jobs through a CUPS scheduler the test starts, and the CP850 code page.
#include <gtest/gtest.h>

#include <set>

#include "platform/print/raw.h"
#include "tests/support/cups_prueba.h"

namespace vex::prueba {
namespace {

TEST(Cp850, LetrasDelImpresoYCaracteresAusentes) {
  const struct {
    QString texto;
    QByteArray bytes;
  } casos[] = {
      {"Ab1 ,.-", "Ab1 ,.-"},
      {QStringLiteral("ñÑáéíóúÁÉÍÓÚüÜçÇ"),
       QByteArray("\xA4\xA5\xA0\x82\xA1\xA2\xA3\xB5\x90\xD6\xE0\xE9\x81\x9A\x87\x80")},
      {QStringLiteral("ªº¿¡€"), QByteArray("\xA6\xA7\xA8\xAD?")},
      {QStringLiteral("\r\n\f"), "\r\n\f"},
  };
  for (const auto& c : casos) EXPECT_EQ(ACp850(c.texto), c.bytes) << c.texto.toStdString();
}

TEST(Cp850, CadaByteAltoEsUnCaracterDistintoQueVuelve) {
  QByteArray altos;
  for (int b = 0x80; b <= 0xFF; ++b) altos.append(char(b));
  const QString texto = DesdeCp850(altos);
  std::set<char16_t> distintos;
  for (QChar c : texto) {
    EXPECT_GE(c.unicode(), 0xA0);
    distintos.insert(c.unicode());
  }
  EXPECT_EQ(distintos.size(), 128u);
  EXPECT_EQ(ACp850(texto), altos);
}

class Crudo : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(cups.Listo()) << cups.Error().toStdString(); }
  CupsPrueba cups;
};

TEST_F(Crudo, LosBytesLleganSinCambioYCadaTrabajoPorSeparado) {
  QByteArray todos;
  for (int b = 0; b < 256; ++b) todos.append(char(b));
  const QByteArray segundo = QByteArray("segunda\r\n\f");
  QString error;
  for (const QByteArray& datos : {todos + todos, segundo}) {
    std::unique_ptr<TrabajoCrudo> t = DestinoTrabajosCrudos().Abrir(cups.Cola(), "Listado de prueba", error);
    ASSERT_TRUE(t) << error.toStdString();
    // In two writes: the document is one whatever the pieces.
    ASSERT_TRUE(t->Escribir(datos.left(100))) << t->Error().toStdString();
    ASSERT_TRUE(t->Escribir(datos.mid(100))) << t->Error().toStdString();
    ASSERT_TRUE(t->Cerrar()) << t->Error().toStdString();
  }
  ASSERT_TRUE(cups.EsperarTrabajos(2)) << cups.Registro().toStdString();
  const std::vector<QByteArray> trabajos = cups.Trabajos();
  ASSERT_EQ(trabajos.size(), 2u);
  EXPECT_EQ(trabajos[0], todos + todos);
  EXPECT_EQ(trabajos[1], segundo);
}

TEST_F(Crudo, UnTrabajoDejadoSinCerrarNoSeImprime) {
  QString error;
  {
    std::unique_ptr<TrabajoCrudo> t = DestinoTrabajosCrudos().Abrir(cups.Cola(), "Dejado", error);
    ASSERT_TRUE(t) << error.toStdString();
    ASSERT_TRUE(t->Escribir("dejado\r\n"));
  }
  std::unique_ptr<TrabajoCrudo> t = DestinoTrabajosCrudos().Abrir(cups.Cola(), "Siguiente", error);
  ASSERT_TRUE(t) << error.toStdString();
  ASSERT_TRUE(t->Escribir("siguiente\r\n"));
  ASSERT_TRUE(t->Cerrar());
  ASSERT_TRUE(cups.EsperarTrabajos(1)) << cups.Registro().toStdString();
  EXPECT_FALSE(cups.EsperarTrabajos(2, 1500));
  EXPECT_EQ(cups.Trabajos(), std::vector<QByteArray>{"siguiente\r\n"});
  // Closed twice, or written after closing: refused.
  EXPECT_FALSE(t->Cerrar());
  EXPECT_FALSE(t->Escribir("x"));
}

TEST_F(Crudo, UnaColaQueNoExisteOVaciaNoAbre) {
  for (const QString& cola : {QStringLiteral("NoExiste"), QString()}) {
    QString error;
    EXPECT_FALSE(DestinoTrabajosCrudos().Abrir(cola, "x", error)) << cola.toStdString();
    EXPECT_FALSE(error.isEmpty()) << cola.toStdString();
  }
}

TEST(CrudoSinServidor, NoAbreYDiceElMotivo) {
  const QByteArray anterior = qgetenv("CUPS_SERVER");
  // A port nobody listens on: one just let go.
  qputenv("CUPS_SERVER", "127.0.0.1:9");
  QString error;
  EXPECT_FALSE(DestinoTrabajosCrudos().Abrir("Matricial", "x", error));
  EXPECT_FALSE(error.isEmpty());
  if (anterior.isEmpty()) qunsetenv("CUPS_SERVER");
  else qputenv("CUPS_SERVER", anterior);
}

}  // namespace
}  // namespace vex::prueba
