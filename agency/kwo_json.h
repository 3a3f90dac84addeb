#pragma once
// The exchange with the agency's JSON filing service: the parameter text of items "/X=value"
// joined by "¬", the POST over HTTPS with the holder's client certificate, and the treatment of
// the answer into the answer files. `KwoJSON` ("Acceso a los Servicios de Presentación
// Telemática") is the window shown while it runs; the work is these functions.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <optional>

class QLabel;

namespace vex::kwo {

inline constexpr char16_t kSeparador = u'\u00AC';
inline constexpr const char* kTitulo = "Acceso a los Servicios de Presentación Telemática";
inline constexpr const char* kSufijoErrores = ".Errores";
inline constexpr const char* kFicheroErrorHtml = "ErrorRespuestaJSON.html";
// Error numbers of the exchange, those the filing code knows from its HTTP client: the client
// certificate could not be found or used, and the server could not be reached or answered
// nothing usable.
inline constexpr int kErrorCertificado = 12044;
inline constexpr int kErrorConexion = 12029;
// Seconds the receipt notice stays on screen after a correct filing; tests shorten it.
inline double SegundosAvisoJustificante = 5;

struct ParametrosKwo {
  QString transporte;    // "/O=": "HTTP" or "XML" (the same client); anything else sends nothing
  QString utf8;          // "/8=": "SI" (any case) sends "application/json;charset=UTF-8"
  QString verRespuesta;  // "/R=": "SI" shows the raw answer first
  QString direccion;     // "/U="
  QString cuerpo;        // "/D="
  QString fichero;       // "/F=": the answer file
  QString certificado;   // "/C=": the certificate's display name
  QString k;             // "/K=": accepted, not used
};

// Items trimmed; the key is the first three characters upper-cased; unknown keys are ignored
// and a later item replaces an earlier one.
ParametrosKwo LeerParametrosKwo(const QString& parametros);
QString TextoParametros(const ParametrosKwo& p);

// Whether the text is an HTML page ("<!DOCTYPE html" in any case).
bool AeatAvisoError(const QString& respuesta);

// The client certificate presented: its file, or (empty) the one file of the certificates
// folder whose certificate bears the display name.
struct Intercambio {
  ParametrosKwo parametros;
  QString ficheroCertificado;
  QString titulo = QString::fromUtf8(kTitulo);
};

// The POST: the answer's text for status 200; an empty text after telling the user why (the
// status and its text, or the transport's error). Nothing when nothing was sent: the user
// cancelled the password, or the certificate could not be found or opened, which has been told
// (error 12044) and is no silence of the agency. The password is asked in the masked box, kept
// only for opening the file and never written.
std::optional<QString> Acceso(const Intercambio& i);

// The treatment of a non-empty answer (steps after the exchange): the answer file (or its error
// file) written, shown or the receipt opened; true only for a correct filing with something to
// keep. The receipt address comes from the server and is opened only when it is an https
// address on one of the configured agency hosts; otherwise it is shown in a message.
bool TratarRespuesta(const Intercambio& i, const QString& respuesta);

// The whole run as the window does it; true for "OK".
bool Ejecutar(const Intercambio& i, QWidget* ventana = nullptr);

// Opens a text file in the text viewer, failures ignored; opens an address with the desktop,
// "No se ha podido acceder a " + address when it cannot (nothing for an empty one).
void PresentarFichero(const QString& ruta);
void LlamarWeb(const QString& direccion);

// The configured agency hosts (an answer's address is followed only to one of them).
QStringList HostsAgencia();

// The exchange window: shown while Ejecutar runs, modal to the application, and closed at its
// end.
class KwoJSON : public QDialog {
 public:
  explicit KwoJSON(QWidget* padre = nullptr);
  // The exchange's parameter line ("/O=HTTP¬/F=..." as LeerParametrosKwo reads it) and the
  // certificate's file.
  void Fijar(const QString& parametros, const QString& ficheroCertificado);
  // True for a correct filing.
  bool Ejecutar();
  void Mensajes(const QString& primero, const QString& segundo);

 private:
  QString parametros_, fichero_;
  QLabel* lb0_;
  QLabel* lb1_;
};

}  // namespace vex::kwo
