#pragma once
// What the browser-driven access modes of the fiscal-data helper add to the direct one: the
// agency's reference page, the view page, the POST body as the browser sends it and the test of
// the reference form's answer.
#include <QByteArray>
#include <QString>

namespace vex::browser {
class Navegador;
enum class Fallo;
}

namespace vex::nubo {

// The reference page on the reference-check host; its first form has "NIF", "REFERENCIA" and
// the submit element "BOTON_ACCEDER".
inline constexpr const char* kRutaPaginaReferencia =
    "/static_files/common/dep/aplicaciones/dare/html/dabjValRef.html?ref=%2Fwlpl%2FDABJ%2DREN0%2FTestServlet";

// The fiscal-data view page on the fiscal-data host: the holder's own data ("pdp=S") always.
QString DireccionVista(const QString& nif);

// Whether the NIF may go into an address as it is: not empty, only A-Z and 0-9.
bool NifParaDireccion(const QString& nif);

// The text's single-byte codes into bytes, a space becoming "+"; an empty text leaves bytes
// as they were.
void PackBytes(QByteArray& bytes, const QString& texto);

// A page's text as the file takes it: the engine gives its lines ended by LF alone, the agency's
// data are read with CR LF.
QString ConFinesCrLf(QString texto);

// Records the address in ultima, loads it (a form POST when cuerpo is given) and waits for the
// page within the browser's time limit.
browser::Fallo CargarPagina(browser::Navegador& navegador, const QString& direccion, const QByteArray& cuerpo,
                            QString& ultima);

// A browser failure's message: 91 and any other titled titulo, 438 naming the address the
// browser was last sent to, 462 as an agency out of reach.
void MostrarErrorNavegador(int numero, const QString& descripcion, const QString& direccion, const QString& titulo);

// After the reference form was sent: the page still shows a first form with a "NIF" field, so
// the check failed.
bool HayErroresWB(browser::Navegador& navegador);

}  // namespace vex::nubo
