#pragma once
// The browser the helpers drive over the agency's pages (Qt WebEngine). One Navegador is one
// run's browser: a window of its own and an off-the-record profile whose cookies every
// navigation of the run shares. Every wait turns window events and ends at a time limit, so
// no helper (nor the main program waiting for one) hangs on a page that never completes.
//
// Certificates: the engine's own verification stands. When it refuses a server, the page is
// accepted only if the chain verifies against the CAs of [Red] "CAConfianza" for the host
// asked; anything else is refused and the navigation fails.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QRect>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

class QWidget;

namespace vex::browser {

// [Red] "EsperaPagina": seconds a page may take to complete (120 when missing or not a number).
inline constexpr const char* kClaveEsperaPagina = "EsperaPagina";
inline constexpr int kEsperaPaginaPorDefecto = 120;

struct OpcionesNavegador {
  QString ficheroCA;  // [Red] "CAConfianza"
  int esperaPaginaMs = kEsperaPaginaPorDefecto * 1000;
};

// The options from the settings file at that path.
OpcionesNavegador LeerOpcionesNavegador(const QString& ficheroIni);

// Why an operation failed. Every helper shows them as the same run-time errors.
enum class Fallo {
  Ninguno,
  SinDocumento,  // no page loaded, or it has no form: 91
  SinElemento,   // the form has no element of that name: 438
  Inalcanzable,  // the server could not be reached, its certificate was refused, or the page
                 // did not complete in time: 462
  Cerrado,       // the user closed the browser window: 462
};
inline constexpr int kErrorSinObjeto = 91;
inline constexpr int kErrorSinPropiedad = 438;
inline constexpr int kErrorServidorRemoto = 462;
int NumeroError(Fallo fallo);
// The run-time error's description (platform/base/error.h).
QString DescripcionFallo(Fallo fallo);

class Navegador : public QObject {
  Q_OBJECT
 public:
  explicit Navegador(OpcionesNavegador opciones, QObject* parent = nullptr);
  ~Navegador() override;

  // Starts loading the address (a POST when cuerpo is given, with its Content-Type among the
  // headers). It does not wait: EsperarPagina does.
  Fallo Navegar(const QUrl& direccion, const QByteArray& cuerpo = {},
                const QList<QPair<QByteArray, QByteArray>>& cabeceras = {}, bool post = false);
  // Waits until the page being loaded is complete, or returns at once when none is loading.
  Fallo EsperarPagina();

  QString Titulo() const;
  // The document's innerText.
  std::optional<QString> Texto();
  // Whether the document has a form: SinDocumento when not.
  Fallo PrimerFormulario();
  // An element of the document's first form, by name.
  std::optional<QString> Valor(const QString& nombre, Fallo* fallo = nullptr);
  Fallo PonerValor(const QString& nombre, const QString& valor);
  Fallo Pulsar(const QString& nombre);
  // Submits the first form.
  Fallo Enviar();

  // The window: shown, raised and placed (pixels, outer frame).
  void Mostrar();
  void Colocar(const QRect& geometria);
  QWidget* Ventana() const;
  // Whether the user has closed the window.
  bool Cerrado() const;
  // Certificates of a server the engine refused and this run refused too.
  int CertificadosRechazados() const;

 signals:
  void VentanaCerrada();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace vex::browser
