#pragma once
// The declaration files window's exchanges: the form POST to the agency's validation service,
// the answer files it opens, and the holder's reference the outside viewer receives.
#include <QByteArray>
#include <QString>

namespace vex {

class EntradaAbierta;

inline constexpr char kRutaServicioValidacion[] = "/wlpl/PFTW-PICW/ServVali";

// The form POST of the body (one character per byte) to the host's path over verified HTTPS,
// with the CA the settings trust. The answer's bytes as they came; empty when there is none: a
// refused server, a failed transfer, or one that ended short of the length it announced (so
// that a cut PDF is never taken for a valid one).
QByteArray PostInfoDLL(const QString& host, const QString& ruta, const QString& cuerpo);

// What a validation answer is: nothing (empty or blanks), the draft PDF, or the error page.
enum class ClaseRespuesta { Ninguna, Pdf, Errores };
ClaseRespuesta ClaseDeRespuesta(const QByteArray& respuesta);

// Writes the answer byte for byte as that file of the temporary folder through a new file
// renamed into place; its path. Raises vex::Error 70 when another holder has the file, which
// then keeps what it held, and 57 when it cannot be written.
QString GrabarRespuesta(const QString& nombre, const QByteArray& respuesta);

// The holder's reference and NIF validity date (or NIE support number), both trimmed.
struct ReferenciaTitular {
  QString referencia;
  QString fecha;
  bool operator==(const ReferenciaTitular&) const = default;
};
// From the open taxpayer form: the declarant's when the NIF is its NIF field's, else the
// spouse's reference with the date of the taxpayer's spouse row of that NIF; empty when neither.
ReferenciaTitular RetornaNumRef(const EntradaAbierta& entrada, const QString& nif);
// From the register with the form closed: the code's row, the declarant's when the NIF is its
// NIF, else the spouse's; without the row, the spouse row of that NIF and its taxpayer's
// spouse reference. NIFs are compared without regard to case.
ReferenciaTitular RetornaNumRefSQL(const QString& codigo, const QString& nif);

// The "/D=" item: a date as "yyyy-mm-dd", any other text (a support number) as it is.
QString FechaOSoporteParaVisor(const QString& texto);

}  // namespace vex
