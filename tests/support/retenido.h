#pragma once
// A file held by another program: util-linux flock(1) keeps an exclusive lock while its command
// (cat) waits for input, and both end when that input is closed.
#include <QProcess>
#include <QString>

namespace vex::prueba {

class FicheroRetenido {
 public:
  explicit FicheroRetenido(const QString& ruta);
  ~FicheroRetenido() { Soltar(); }
  FicheroRetenido(const FicheroRetenido&) = delete;
  FicheroRetenido& operator=(const FicheroRetenido&) = delete;
  void Soltar();

 private:
  QProcess p_;
};

}  // namespace vex::prueba
