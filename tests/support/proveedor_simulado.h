#pragma once
// The stand-in for the supplier's web host: an HTTPS server on 127.0.0.1 (a CA of its own) with
// the earlier editions' update files under "/version/<campaign year>/" and a signing key made
// at test time, whose public half the settings name.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "tests/support/agencia_simulada.h"
#include "tests/support/ca_prueba.h"

namespace vex::prueba {

class ProveedorSimulado {
 public:
  // The files of that campaign year, named after the prefix ("kwo": "vexkwo.txt" ...).
  explicit ProveedorSimulado(const QString& campana, const QString& prefijo = QStringLiteral("kwo"));
  ~ProveedorSimulado();

  QString Host() const { return servidor_->Host(); }
  ServidorHttpsPrueba& Servidor() { return *servidor_; }
  // "/version/<year>/" + the file name.
  QByteArray Ruta(const QString& fichero) const;
  // [Proveedor] "HostWeb", [Red] "CAConfianza" and [Actualizaciones] "ClavePublica" of the
  // settings file, the CA and the key written into the folder.
  void ApuntarAjustes(const QString& carpeta) const;

  QByteArray ClavePublica() const;
  QByteArray Firmar(const QByteArray& datos) const;

  // The version page's text; or a page whose answer never finishes.
  void PaginaVersion(const QByteArray& texto);
  void PaginaVersionSinRespuesta();
  // The program and its signature (the key's own unless another is given; none: 404).
  void Programa(const QByteArray& datos, std::optional<QByteArray> firma = std::nullopt);
  // The program's address answers an HTML error page.
  void ProgramaPaginaError();
  // The zip-packed program.
  void Zip(const QByteArray& zip);
  // A zip archive of the entries, names as given.
  static QByteArray CrearZip(const QList<QPair<QByteArray, QByteArray>>& entradas);

 private:
  void Servir(const QString& fichero, int estado, const QByteArray& cuerpo, bool sinFin = false);

  QString campana_, prefijo_;
  std::unique_ptr<CaPrueba> ca_;
  std::unique_ptr<ServidorHttpsPrueba> servidor_;
  struct Clave;
  std::unique_ptr<Clave> clave_;
};

}  // namespace vex::prueba
