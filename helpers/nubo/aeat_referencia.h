#pragma once
// The agency's reference check ("AjaxRef") and fiscal-data download, shared by every access mode
// of the fiscal-data helper.
#include <QByteArray>
#include <QString>

namespace vex::net {
class SesionHttps;
}

namespace vex::nubo {

inline constexpr const char* kRutaReferencia = "/wlpl/ADHT-AUTH/AjaxRef";

// "/wlpl/DFPA-D182/SvDesDF" + the edition's fiscal year in two digits + "Pei".
QString RutaDescarga();
// "nif=" + NIF + "&pdp=" + pdp. The NIF goes as it is, but for the signs that would change the
// query ("&", "=", "#", "%", "+", blanks and controls), which are escaped.
QString ConsultaDescarga(const QString& nif, const QString& pdp);

// SHA-512 of the text's Windows-1252 bytes in lower-case hexadecimal.
QString CreateSHA512HashString(const QString& texto);
// "nif=" + NIF + "&refRenta=" + the upper-case digest of the reference + "&IDIOMA=I", each
// value URL-encoded; NIF and reference upper-cased.
QByteArray CuerpoReferencia(const QString& nif, const QString& referencia);
// The same body with the reference hashed as it is, its case kept.
QByteArray CuerpoReferenciaComoEsta(const QString& nif, const QString& referencia);

// Whether the check's answer is a refusal. The answer is tested lower-cased: it passes when it
// holds "<status>0</status>". A refusal gives the number between "<codigo>" and "</codigo>"
// (0 when it is not a whole number) and the text between "<descripcion>" and "</descripcion>"
// with its first letter upper-cased. A tag without its partner, a code beyond 16 bits or a tag
// beyond character 32767 shows that fault ("Error = " + its number) and leaves what was found.
bool HayErroresDLL(const QString& respuesta, qint16& codigo, QString& descripcion);

// The message for a refused check; the code and description only for a code above 0.
void MsgBoxError(int codigo, const QString& descripcion, const QString& titulo);

// One POST of a form body; the answer (Windows-1252) without leading and trailing blanks, empty
// on any failure. Shows nothing.
QString PostInfoDLL(net::SesionHttps& sesion, const QString& host, const QString& ruta, const QByteArray& cuerpo);

// One GET; the answer's bytes without leading and trailing blanks. When the address cannot be
// made ("Información (InternetOpen)") or nothing comes back ("Información (InternetOpenUrl)")
// it says so and gives nothing.
QByteArray DescargarUrl(net::SesionHttps& sesion, const QString& host, const QString& ruta, const QString& consulta);

}  // namespace vex::nubo
