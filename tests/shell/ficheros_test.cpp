#include "shell/ficheros.h"

#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <gtest/gtest.h>

#include "platform/base/ansi.h"
#include "platform/base/error.h"
#include "tests/support/entorno.h"
#include "tests/support/retenido.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

using Ficheros = prueba::ConEntorno;

using Retenido = prueba::FicheroRetenido;

// The error-report window, which must name the routine.
std::function<void(QDialog&)> InformeDe(const QString& rutina, int numero) {
  return [=](QDialog& d) {
    auto* lb = d.findChild<QLabel*>(QStringLiteral("LbMsg_2"));
    ASSERT_NE(lb, nullptr);
    EXPECT_EQ(lb->text(), rutina);
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("LbMsg_1"))->text(), "Rutinas Generales");
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("LbMsg_3"))->text(), QString::number(numero));
  };
}

TEST_F(Ficheros, TextAndBinaryWritesAndTheWholeFileRead) {
  const QString t = entorno.Temporal() + "Error.Txt";
  prueba::Entorno::Escribir(t, QByteArray(100, 'x'));
  GrabarFicheroTexto(t, QString::fromUtf8("Año 2023\r\nfin"));
  EXPECT_EQ(prueba::Entorno::Leer(t), QByteArray("A\xF1o 2023\r\nfin\r\n"));

  const QString b = entorno.Temporal() + "datos.bin";
  prueba::Entorno::Escribir(b, QByteArray(100, 'x'));
  GrabarFicheroBinario(b, QString::fromUtf8("ñ€"));
  EXPECT_EQ(prueba::Entorno::Leer(b), QByteArray("\xF1\x80"));

  QByteArray todos;
  for (int i = 0; i < 256; ++i) todos.append(char(i));
  prueba::Entorno::Escribir(b, todos);
  const QString leido = LeerFicheroCompleto(b);
  EXPECT_EQ(leido.size(), 256);
  EXPECT_EQ(AAnsi(leido), todos);
  EXPECT_EQ(LeerFicheroCompleto(entorno.Temporal() + "NoHay.txt"), "");
  EXPECT_EQ(LeerFicheroCompleto(entorno.Temporal()), "");
}

TEST_F(Ficheros, WriteErrorsReachTheCaller) {
  try {
    GrabarFicheroTexto(entorno.Temporal() + "NoHay/Error.Txt", "x");
    ADD_FAILURE() << "wrote into a missing folder";
  } catch (const Error& e) {
    EXPECT_EQ(e.numero(), err::RutaNoEncontrada);
  }
}

TEST_F(Ficheros, FileHeldByAnotherProgram) {
  const QString f = entorno.Datos() + "GEN23.MDB";
  prueba::Entorno::Escribir(f, "contenido");
  Retenido otro(f);
  EXPECT_TRUE(ExisteFichero(f));
  EXPECT_EQ(LeerFicheroCompleto(f), "");
  for (auto grabar : {&GrabarFicheroTexto, &GrabarFicheroBinario}) {
    try {
      grabar(f, "nuevo");
      ADD_FAILURE() << "wrote a file held elsewhere";
    } catch (const Error& e) {
      EXPECT_EQ(e.numero(), err::PermisoDenegado);
    }
  }
  EXPECT_EQ(prueba::Entorno::Leer(f), "contenido");

  const QString pregunta =
      "Fichero " + f + QString::fromUtf8("\n\nEn estos momentos este fichero fichero está siendo \nutilizado por otro usuario.");
  {
    prueba::Guion guion;
    guion.Mensaje(pregunta, rb::Reintentar).Mensaje(pregunta, rb::Cancelar);
    EXPECT_EQ(FicheroEnUso(f), 70);
    ASSERT_EQ(guion.Vistas().size(), 2u);
    EXPECT_EQ(guion.Vistas()[0].estilo, mb::ReintentarCancelar);
  }
  otro.Soltar();
  EXPECT_EQ(FicheroEnUso(f), 0);
  EXPECT_TRUE(ExisteFichero(f));
}

TEST_F(Ficheros, ExisteFicheroOnlyForFilesThatOpen) {
  const QString f = entorno.Temporal() + "a.txt";
  prueba::Entorno::Escribir(f, "");
  EXPECT_TRUE(ExisteFichero(f));
  EXPECT_FALSE(ExisteFichero(entorno.Temporal() + "b.txt"));
  EXPECT_FALSE(ExisteFichero(entorno.Temporal() + "NoHay/a.txt"));
  EXPECT_FALSE(ExisteFichero(entorno.Temporal()));
  EXPECT_FALSE(ExisteFichero({}));
}

TEST_F(Ficheros, FicheroEnUsoOfMissingFilesFoldersAndOtherErrors) {
  const QString falta = entorno.Temporal() + "GEN23.MDB";
  EXPECT_EQ(FicheroEnUso(falta), 0);
  EXPECT_FALSE(QFileInfo::exists(falta));  // checking creates nothing

  const QString sinCarpeta = entorno.Raiz() + "NoHay/GEN23.MDB";
  prueba::Guion guion;
  guion.Mensaje("Fichero " + sinCarpeta + QString::fromUtf8("\n\nNo existe la partición o el fichero."))
      .Formulario("PresentarError", InformeDe("FicheroEnUso%()", 75));
  EXPECT_EQ(FicheroEnUso(sinCarpeta), 76);
  EXPECT_EQ(FicheroEnUso(entorno.Temporal()), 75);
}

TEST_F(Ficheros, DisquetePreparado) {
  EXPECT_TRUE(DisquetePreparado(entorno.Temporal()));
  EXPECT_FALSE(QFileInfo::exists(entorno.Temporal() + "__Vex__.Vex"));

  prueba::Guion guion;
  guion.Formulario("PresentarError", InformeDe("DisquetePreparado%()", 76));
  EXPECT_FALSE(DisquetePreparado(entorno.Raiz() + "NoHay/"));
}

TEST_F(Ficheros, EspacioLibreEnDisco) {
  EXPECT_GT(EspacioLibreEnDisco(entorno.Temporal()), 0);
  prueba::Guion guion;
  guion.Formulario("PresentarError", InformeDe("EspacioLibreEnDisco#()", 76));
  EXPECT_EQ(EspacioLibreEnDisco(entorno.Raiz() + "NoHay/"), -1);
}

TEST(TipoUnidad, ByFileSystemType) {
  const std::pair<const char*, int> casos[] = {
      {"ext4", 3},  {"xfs", 3},   {"btrfs", 3},      {"overlay", 3}, {"ntfs3", 3},   {"fuseblk", 3},
      {"vfat", 2},  {"exfat", 2}, {"msdos", 2},      {"nfs4", 4},    {"cifs", 4},    {"fuse.sshfs", 4},
      {"smb3", 4},  {"iso9660", -1}, {"udf", -1},    {"tmpfs", -1},  {"proc", -1},   {"", -1}};
  for (const auto& [tipo, n] : casos) EXPECT_EQ(TipoUnidadSegunSistema(tipo), n) << tipo;
  EXPECT_EQ(TipoUnidad(QStringLiteral("/no/existe/esta/ruta/")), -1);
}

}  // namespace
}  // namespace vex
