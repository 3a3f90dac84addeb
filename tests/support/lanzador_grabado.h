#pragma once
// A launcher that records what the program would have started, shown, opened or mailed, and
// answers as the test says, instead of reaching the desktop.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <vector>

#include "platform/process/lanzador.h"

namespace vex::prueba {

class LanzadorGrabado {
 public:
  struct Llamada {
    QString tipo;        // "Iniciar", "MostrarTexto", "Abrir", "Correo"
    QString programa;    // the program, or the viewer of MostrarTexto
    QStringList argumentos;  // the arguments, or the file of MostrarTexto
    QUrl url;
    MensajeCorreo correo;
  };

  // Answers: of Iniciar and MostrarTexto (0 = could not start), of Abrir, of Correo.
  qint64 pid = 4242;
  bool abre = true;
  int correo = mapi::Exito;

  LanzadorGrabado() { anterior_ = InstalarLanzador(std::make_unique<Servicio>(*this)); }
  ~LanzadorGrabado() { InstalarLanzador(std::move(anterior_)); }
  LanzadorGrabado(const LanzadorGrabado&) = delete;
  LanzadorGrabado& operator=(const LanzadorGrabado&) = delete;

  const std::vector<Llamada>& Llamadas() const { return llamadas_; }

 private:
  class Servicio : public ServicioLanzador {
   public:
    explicit Servicio(LanzadorGrabado& g) : g_(g) {}
    qint64 Iniciar(const QString& programa, const QStringList& argumentos) override {
      g_.llamadas_.push_back({QStringLiteral("Iniciar"), programa, argumentos, {}, {}});
      return g_.pid;
    }
    qint64 MostrarTexto(const QString& visor, const QString& ruta) override {
      g_.llamadas_.push_back({QStringLiteral("MostrarTexto"), visor, {ruta}, {}, {}});
      return g_.pid;
    }
    bool Abrir(const QUrl& direccion) override {
      g_.llamadas_.push_back({QStringLiteral("Abrir"), {}, {}, direccion, {}});
      return g_.abre;
    }
    int Correo(const MensajeCorreo& mensaje) override {
      g_.llamadas_.push_back({QStringLiteral("Correo"), {}, {}, {}, mensaje});
      return g_.correo;
    }

   private:
    LanzadorGrabado& g_;
  };

  std::vector<Llamada> llamadas_;
  std::unique_ptr<ServicioLanzador> anterior_;
};

}  // namespace vex::prueba
