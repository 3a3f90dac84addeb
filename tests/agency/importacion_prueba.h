#pragma once
// What the import's tests share: the program's databases in the test's folders, scratch copies
// of the templates, record lines built by placing texts at positions, and stand-in reader
// programs in the program folder.
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <utility>
#include <vector>

#include "agency/registros_df.h"
#include "platform/base/ansi.h"
#include "platform/jet/dao.h"
#include "shell/bases_datos.h"
#include "shell/configuracion.h"
#include "shell/crear_datos.h"
#include "shell/globales.h"
#include "shell/procesos.h"
#include "tests/support/bases_programa.h"
#include "tests/support/entorno.h"

namespace vex::prueba {

// A record line: each text at its position (from 1), blanks between.
inline QString LineaDF(const std::vector<std::pair<int, QString>>& trozos) {
  QString l;
  for (const auto& [p, t] : trozos) {
    if (l.size() < p - 1 + t.size()) l = l.leftJustified(p - 1 + int(t.size()), u' ');
    l.replace(p - 1, t.size(), t);
  }
  return l;
}

// An amount field of 13 characters: cents in digits, "N" in front of a negative one.
inline QString Importe13(long long centimos) {
  const QString d = QString::number(centimos < 0 ? -centimos : centimos);
  return centimos < 0 ? u'N' + d.rightJustified(12, u'0') : d.rightJustified(13, u'0');
}

// A work-income record: payer, key, first-block income and withholding, contributions and the
// mobility mark; the other amounts as given (position, cents).
inline QString LineaRta(QChar clase, const QString& pagador, const QString& clave, long long ingresos, long long retencion,
                        long long seguridadSocial = 0, const QString& movilidad = {},
                        const std::vector<std::pair<int, long long>>& otros = {}) {
  std::vector<std::pair<int, QString>> t = {{1, QString(clase) + "RTA"}, {18, pagador}, {58, clave},
                                            {60, Importe13(ingresos)}, {73, Importe13(retencion)},
                                            {138, Importe13(seguridadSocial)}, {242, movilidad}};
  for (const auto& [p, c] : otros) t.push_back({p, Importe13(c)});
  return LineaDF(t);
}

// A stand-in at that path that writes its arguments, one a line, into path + ".args".
inline QString ProgramaQueAnota(const QString& ruta) {
  Entorno::Escribir(ruta, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n");
  QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return ruta;
}
// What a stand-in that runs on its own wrote down, once it has run; empty when it never did.
inline QByteArray Recibido(const QString& programa) {
  for (int i = 0; i < 200 && !QFileInfo::exists(programa + ".args"); ++i) EsperarSegundos(0.05);
  EsperarSegundos(0.05);
  return Entorno::Leer(programa + ".args");
}

class ConBases : public ConEntorno {
 protected:
  void SetUp() override {
    FijarEspacioBD(&ws);
    ASSERT_TRUE(AbrirBasesPrograma(entorno));
  }
  void TearDown() override {
    detalle.Close();
    general.Close();
    CerrarBDs();
    FijarEspacioBD(nullptr);
  }
  // Scratch copies of the templates in the workspace, as the import window makes them.
  void AbrirBorradores() {
    const QString t = DirectorioTemporal();
    CopiarPlantillaBD(entorno.Edicion() + "_KWO23.MDB", t + "prueba_KWO.MDB", true);
    CopiarPlantillaBD(entorno.Edicion() + "_GEN23.MDB", t + "prueba_GEN.MDB", true);
    detalle = ws.OpenDatabase(t + "prueba_KWO.MDB", false, false, ConexionBD());
    general = ws.OpenDatabase(t + "prueba_GEN.MDB", false, false, ConexionBD());
  }
  // A stand-in program of the program folder: a shell script.
  QString Programa(const QString& nombre, const QByteArray& cuerpo) {
    const QString ruta = RutaAplicacion + nombre;
    Entorno::Escribir(ruta, "#!/bin/sh\n" + cuerpo);
    QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return ruta;
  }
  // The stand-in fiscal-data helper: writes down its argument, the mode of its "/R=" file and
  // what that file held, deletes it as the helper does, and copies its ".datos" into "/D=".
  QString NuboSimulado() {
    return Programa("Nubo2023.Exe",
                    "printf '%s\\n' \"$1\" > \"$0.args\"\n"
                    "r=$(printf '%s' \"$1\" | tr ',' '\\n' | sed -n 's|^/R=||p')\n"
                    "d=$(printf '%s' \"$1\" | tr ',' '\\n' | sed -n 's|^/D=||p')\n"
                    "stat -c %a \"$r\" > \"$0.permisos\"\n"
                    "cat \"$r\" > \"$0.referencia\"\n"
                    "rm -f \"$r\"\n"
                    "if [ -f \"$0.datos\" ]; then cp \"$0.datos\" \"$d\"; fi\n");
  }
  // The stand-in outside viewer: writes down its argument and copies its ".datos" into "/F=".
  QString ZandrelSimulado() {
    return Programa("Zandrel2023.Exe",
                    "printf '%s\\n' \"$1\" > \"$0.args\"\n"
                    "f=$(printf '%s' \"$1\" | tr ',' '\\n' | sed -n 's|^/F=||p')\n"
                    "if [ -f \"$0.datos\" ]; then cp \"$0.datos\" \"$f\"; fi\n");
  }
  static void Datos(const QString& programa, const QStringList& lineas) {
    QByteArray b;
    for (const QString& l : lineas) b += AAnsi(l) + "\r\n";
    Entorno::Escribir(programa + ".datos", b);
  }

  jet::Workspace ws;
  jet::Database detalle, general;
};

}  // namespace vex::prueba
