#pragma once
// Folders of a test: a program folder with its edition folder, a data folder, a settings
// (Windows) folder, a system folder and a temporary folder, all under one temporary directory
// that goes away with the test. The settings, system and temporary folders are the program's
// (through their environment variables) for the test's life.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace vex::prueba {

class Carpetas {
 public:
  Carpetas();
  ~Carpetas();
  Carpetas(const Carpetas&) = delete;
  Carpetas& operator=(const Carpetas&) = delete;

  // Each ends in "/".
  QString Raiz() const { return raiz_; }
  QString Programa() const { return raiz_ + "programa/"; }
  QString Edicion() const;  // program folder + campaign year + "/"
  QString Datos() const { return Programa() + "Datos/"; }
  QString Windows() const { return raiz_ + "windows/"; }
  QString Sistema() const { return raiz_ + "sistema/"; }
  QString Temporal() const { return raiz_ + "tmp/"; }
  QString Ini() const { return Windows() + "VEX.INI"; }

  // Writes a file (bytes as given), creating its folder.
  static void Escribir(const QString& ruta, const QByteArray& contenido);
  static QByteArray Leer(const QString& ruta);
  // A stand-in program: a shell script of that name in the temporary folder, executable by its
  // owner only; returns its path.
  QString Script(const QString& nombre, const QByteArray& cuerpo) const;

 private:
  QTemporaryDir dir_;
  QString raiz_;
  std::map<QByteArray, std::optional<QByteArray>> previas_;
};

// A test with its own folders.
class ConCarpetas : public ::testing::Test {
 protected:
  Carpetas entorno;
};

}  // namespace vex::prueba
