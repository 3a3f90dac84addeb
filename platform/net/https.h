#pragma once
// HTTPS exchanges with the agency's and the supplier's servers. The server's certificate is
// always verified (against the system's authorities plus, where a setting names them, more);
// each session keeps its own cookies; HTTP/2 is never used. Qt's client speaks HTTP/1.1 only,
// so requests that were written for HTTP/1.0 go out as HTTP/1.1.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

namespace vex::net {

struct OpcionesHttps {
  // A PEM file of certificate authorities trusted besides the system's; empty: the system's only.
  QString ficheroCA;
  // A transfer that makes no progress for this long is given up, so that no caller waits forever.
  int inactividadMaximaMs = 60000;
  // Answers longer than this are given up.
  qint64 tamanoMaximo = qint64(64) * 1024 * 1024;
  // The client certificate shown to a server that asks for one, its private key and the other
  // certificates of its chain (PEM). They live in memory only; none: no client certificate.
  QByteArray certificadoCliente{};
  QByteArray claveCliente{};
  QList<QByteArray> cadenaCliente{};
};

struct Peticion {
  QByteArray metodo = "GET";
  QUrl direccion;
  QList<QPair<QByteArray, QByteArray>> cabeceras;
  QByteArray cuerpo;
  QByteArray agente;     // User-Agent; Qt's own when empty
  qint64 trozo = 65536;  // bytes taken from the connection at a time
};

struct Respuesta {
  bool recibida = false;  // the server answered, whatever the status
  int estado = 0;         // HTTP status
  QByteArray cuerpo;      // also for an error status, as the server sent it
  QString error;          // why nothing usable came back
  bool cancelada = false; // Cancelar stopped it
};

// "https://" + a host setting ("host" or "host:port") + the path and query. The query is taken
// as written (its "&" and "=" separate); characters a query cannot hold are escaped. An invalid
// address when the setting is not a host with an optional port.
QUrl DireccionHttps(const QString& host, const QString& ruta, const QString& consulta = {});

// Whether the address is an "https" address, without user information, on one of the hosts
// ("host" or "host:port", 443 when without a port): an address that comes from a server or a
// command line is followed only then.
bool DireccionDeLaAgencia(const QString& direccion, const QStringList& hosts);

// One client with its own cookies, for the exchanges of one task. Enviar waits for the whole
// answer with a local event loop, so windows stay responsive meanwhile.
class SesionHttps {
 public:
  explicit SesionHttps(OpcionesHttps opciones = {});
  ~SesionHttps();
  SesionHttps(const SesionHttps&) = delete;
  SesionHttps& operator=(const SesionHttps&) = delete;

  Respuesta Enviar(const Peticion& peticion);
  // Abandons the exchange under way (called from a window event while Enviar waits); Enviar
  // then returns nothing received.
  void Cancelar();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace vex::net
