// The data folder made at a first start on a disk without room: the full disk is told as such,
// the folder is left as it was found (nothing half made, no database that was there touched),
// and the next start with room makes it whole; what this start makes is its owner's only.
#include "shell/crear_datos.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <functional>

#include "shell/bases_datos.h"
#include "shell/configuracion.h"
#include "shell/ficheros.h"
#include "shell/globales.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"
#include "tests/shell/carpetas_prueba.h"

namespace vex {
namespace {


class CrearDatos : public prueba::ConEntorno {
 protected:
  void SetUp() override {
    FijarEspacioBD(&ws);
    for (const char* f : {"_GEN23.MDB", "_KWO23.MDB", "_LEGAL23.MDB"})
      ASSERT_TRUE(QFile::copy(kPlantillas + f, entorno.Edicion() + f)) << f;
  }
  void TearDown() override { FijarEspacioBD(nullptr); }
  // A disk with room for a general database but not for the detail database's template.
  static void SitioParaLaGeneral(LectorEspacioLibre& espacioLibre) {
    const qint64 detalle = QFileInfo(kPlantillas + "_KWO23.MDB").size();
    ASSERT_GT(detalle, 4 * QFileInfo(kPlantillas + "_GEN23.MDB").size());
    espacioLibre = [detalle](const QString&) { return double(detalle) - 1; };
  }
  // A register with one taxpayer, as a database of the layer.
  void Registro(const QString& ruta) {
    ASSERT_TRUE(QFile::copy(entorno.Edicion() + "_GEN23.MDB", ruta));
    jet::Database db = ws.OpenDatabase(ruta);
    db.Execute("INSERT INTO Contribuyentes (Codigo, Nombre) VALUES ('ANT1', 'Anterior')");
    db.Close();
  }
  jet::Workspace ws;
};

TEST_F(CrearDatos, AFullDiskIsToldAndTheFolderIsLeftAsItWasFound) {
  struct Caso {
    const char* nombre;
    QString carpeta;
    std::function<void(const QString&)> antes;  // what the folder holds before the start
    QStringList quedan;                         // its files after the failed start
  } casos[] = {
      {"a new folder two levels deep", entorno.Raiz() + "nueva/Datos/", {}, {}},
      {"the previous edition's folder", entorno.Raiz() + "anterior/",
       [&](const QString& c) {
         QDir().mkpath(c);
         Registro(c + "GEN22.MDB");
       },
       {"GEN22.MDB"}},
      {"a folder that holds the general database", entorno.Raiz() + "media/",
       [&](const QString& c) {
         QDir().mkpath(c);
         Registro(c + "GEN23.MDB");
       },
       {"GEN23.MDB"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    if (c.antes) c.antes(c.carpeta);
    QMap<QString, QByteArray> previos;
    for (const QString& f : c.quedan) previos[f] = prueba::Entorno::Leer(c.carpeta + f);
    GrabarIni("VEX.INI", "General", "PathDatos", "");
    LectorEspacioLibre casiLleno;
    SitioParaLaGeneral(casiLleno);
    {
      prueba::Guion g;
      QStringList visto;
      g.Formulario("PresentarError", [&](QDialog& f) {
        for (int i = 1; i <= 4; ++i) visto << f.findChild<QLabel*>(QStringLiteral("LbMsg_%1").arg(i))->text();
      });
      EXPECT_FALSE(CrearPathDatos(c.carpeta, casiLleno));
      EXPECT_FALSE(g.Pendiente());
      EXPECT_EQ(visto, (QStringList{"Rutinas Generales", "CrearPathDatos%()", "61",
                                    "Fichero: " + c.carpeta + "KWO23.MDB\nDisco lleno"}));
    }
    if (c.quedan.isEmpty()) {
      EXPECT_FALSE(QFileInfo::exists(entorno.Raiz() + "nueva")) << "the levels this start made are gone";
    } else {
      EXPECT_EQ(QDir(c.carpeta).entryList(QDir::Files), c.quedan) << "nothing half made stays";
      for (const QString& f : c.quedan) EXPECT_EQ(prueba::Entorno::Leer(c.carpeta + f), previos[f]) << f.toStdString();
    }
    EXPECT_EQ(LeerIni("VEX.INI", "General", "PathDatos"), "");

    // The next start, with room, makes the folder whole.
    ASSERT_TRUE(CrearPathDatos(c.carpeta));
    EXPECT_TRUE(BDAccesible(c.carpeta + "GEN23.MDB"));
    EXPECT_TRUE(BDAccesible(c.carpeta + "KWO23.MDB"));
    EXPECT_EQ(LeerIni("VEX.INI", "General", "PathDatos"), c.carpeta);
    for (const QString& f : c.quedan) EXPECT_EQ(prueba::Entorno::Leer(c.carpeta + f), previos[f]) << f.toStdString();
  }
}

TEST_F(CrearDatos, WhatThisStartMakesIsItsOwnersOnly) {
  const QFileDevice::Permissions privado = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  const QFileDevice::Permissions abierta = privado | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
  // A folder of the office's that was there keeps its mode; one made now is private.
  const QString existente = entorno.Raiz() + "oficina/", nueva = entorno.Raiz() + "nueva/";
  ASSERT_TRUE(QDir().mkpath(existente));
  ASSERT_TRUE(QFile::setPermissions(existente, abierta));
  for (const QString& carpeta : {existente, nueva}) {
    SCOPED_TRACE(carpeta.toStdString());
    ASSERT_TRUE(CrearPathDatos(carpeta));
    const auto permisos = [](const QString& ruta) {
      return QFileInfo(ruta).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    };
    EXPECT_EQ(permisos(carpeta), carpeta == existente ? abierta : privado | QFileDevice::ExeOwner);
    for (const char* f : {"GEN23.MDB", "KWO23.MDB"}) EXPECT_EQ(permisos(carpeta + f), privado) << f;
  }
}

}  // namespace
}  // namespace vex
