// The one launcher of the outside viewer, every mode the system uses.
#include <QDir>

#include "platform/base/error.h"
#include "shell/consultas.h"
#include "tests/agency/importacion_prueba.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

class Visor : public prueba::ConEntorno {
 protected:
  static QString Programa(const QString& nombre) { return prueba::ProgramaQueAnota(RutaAplicacion + nombre); }
  static QByteArray Recibido(const QString& ruta) { return prueba::Recibido(ruta); }
  const QString falta = "No se encuentra en la partición de programas el fichero " + RutaAplicacion +
                        "Zandrel2023.Exe\n\nIntente reinstalar la aplicación o contacte con VEX Revazazadez.";
};

TEST_F(Visor, EveryModeGetsItsItemsAsOneArgument) {
  const QString visor = Programa("ZANDREL2023.exe");
  struct Caso {
    int modo;
    std::vector<std::pair<const char*, QString>> items;
    QByteArray linea;
  } casos[] = {
      {0, {{"/N=", "12345678z"}, {"/D=", "2030-01-01"}, {"/R=", "ab1"}}, "/Z=0,/E=22,/N=12345678z,/D=2030-01-01,/R=ab1\n"},
      {3, {{"/C=", "d"}, {"/N=", "x1234567l"}, {"/D=", "c0123"}, {"/X=", "12.5"}, {"/I=", "12345"}},
       "/Z=3,/E=22,/C=D,/N=X1234567L,/D=C0123,/X=12.5,/I=12345\n"},
      {4, {{"/C=", "c"}, {"/N=", "12345678z"}, {"/R=", "ab 1"}}, "/Z=4,/E=22,/C=C,/N=12345678Z,/R=AB 1\n"},
      {6, {{"/N=", "12345678z"}, {"/R=", "ab1"}}, "/Z=6,/E=22,/N=12345678z,/R=ab1\n"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.modo);
    QFile::remove(visor + ".args");
    EXPECT_TRUE(LanzarVisorDatosFiscales(c.modo, c.items));
    EXPECT_EQ(Recibido(visor), c.linea);
  }
  EXPECT_THROW(LanzarVisorDatosFiscales(0, {{"/N=", "1,/K=X"}}), Error);
}

TEST_F(Visor, AMissingViewerIsToldButForTheViewOfOneHolder) {
  for (int modo : {0, 2, 3, 4, 6}) {
    SCOPED_TRACE(modo);
    prueba::Guion g;
    g.Mensaje(falta);
    EXPECT_FALSE(LanzarVisorDatosFiscales(modo, {{"/N=", "12345678Z"}, {"/F=", DirectorioTemporal() + "X.KWO"}}));
    EXPECT_FALSE(g.Pendiente());
  }
  // Mode 1 starts without the check: the failed start is the caller's error.
  prueba::Guion g;
  EXPECT_THROW(LanzarVisorDatosFiscales(1, {{"/N=", "12345678Z"}}), Error);
}

TEST_F(Visor, TheReadingModeWaitsAndReadsItsFile) {
  const QString visor = RutaAplicacion + "Zandrel2023.Exe";
  prueba::Entorno::Escribir(visor, "#!/bin/sh\nsleep 0.3\nf=$(printf '%s' \"$1\" | tr ',' '\\n' | sed -n 's|^/F=||p')\n"
                                   "if [ -f \"$0.datos\" ]; then cp \"$0.datos\" \"$f\"; fi\n");
  QFile::setPermissions(visor, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const QString fichero = DirectorioTemporal() + "T1_C.KWO";
  struct Caso {
    const char* datos;  // nullptr: the viewer writes nothing
    bool leido;
    const char* mensaje;
  } casos[] = {{"2RTA\r\n", true, nullptr},
               {nullptr, false, nullptr},
               {"", false, nullptr},
               {"#errores#Error en el acceso: \xe1rbol#errores#", false, "Error en el acceso: árbol"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.datos ? c.datos : "none");
    QFile::remove(visor + ".datos");
    if (c.datos) prueba::Entorno::Escribir(visor + ".datos", c.datos);
    prueba::Entorno::Escribir(fichero, "2RTA earlier\r\n");  // deleted before the start
    prueba::Guion g;
    if (c.mensaje) g.Mensaje(QString::fromUtf8(c.mensaje));
    EXPECT_EQ(LanzarVisorDatosFiscales(2, {{"/N=", "1"}, {"/R=", "2"}, {"/F=", fichero}, {"/V=", ""}, {"/C=", "C"}}), c.leido);
    EXPECT_FALSE(g.Pendiente());
    if (c.mensaje) EXPECT_EQ(g.Vistas().at(0).titulo, "Información sobre el Cónyuge");
  }
}

}  // namespace
}  // namespace vex
