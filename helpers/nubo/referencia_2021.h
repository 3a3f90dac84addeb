#pragma once
// What the fiscal-year 2021 edition's filing dialog asks the agency before it files with a
// reference: the reference check through a hidden browser, one attempt, and the small routines
// of that dialog.
#include <QByteArray>
#include <QString>

namespace vex::nubo2021 {

// CryptoAPI algorithm ids the digests are asked by.
inline constexpr int kCalgMd5 = 0x8003;
inline constexpr int kCalgSha1 = 0x8004;
inline constexpr int kCalgSha256 = 0x800C;
inline constexpr int kCalgSha384 = 0x800D;
inline constexpr int kCalgSha512 = 0x800E;

// The digest in lower-case hexadecimal; empty for an algorithm it does not know.
QString HashBytes(const QByteArray& bytes, int algoritmo);
// The text's Windows-1252 bytes, then HashBytes.
QString HashTexto(const QString& texto, int algoritmo);
QString HashSHA512(const QString& texto);

// True only when the agency answered that the pair is valid; after a refusal or a failure the
// user has been told why. The reference is hashed as typed: its case is kept.
bool ComprobarReferenciaAjax(const QString& nif, const QString& referencia);

// Whether the file's text holds "<TIPODECLARACION>I</TIPODECLARACION>" (this case); an
// unreadable file holds nothing.
bool DeclaracionAIngresar(const QString& ruta);

QByteArray Utf8BytesFromString(const QString& texto);

// The agency's fiscal-data viewing page on the agency's host, opened in the user's browser:
// "/es13/h/ie" + the fiscal year's last digit + "dfvis.html?idi=es&lei=X&nif=..&ape=..&ref=..",
// each value URL-encoded as typed. Nothing is opened when one of them is blank.
QString DireccionVerDatosFiscales(const QString& nif, const QString& apellido, const QString& referencia,
                                  int ejercicio);
void VerDatosFiscales(const QString& nif, const QString& apellido, const QString& referencia, int ejercicio);

// The entry page's form: MIC, IDI, PDP, EJF, NIF, APE, REF, DIR, FIN, the three values
// upper-cased, each value URL-encoded.
inline constexpr const char* kRutaEntradaDatosFiscales = "/es13/l/PT6HPTLINK6H";
QByteArray CuerpoVerDatosFiscalesPost(const QString& nif, const QString& apellido, const QString& referencia,
                                      int ejercicio);
// Posts that form in a visible browser window that stays for the user: the browser process of
// the fiscal-data helper (programa), started detached, which gets the reference in a secret file.
// Not waited for.
void VerDatosFiscalesPost(const QString& nif, const QString& apellido, const QString& referencia, int ejercicio,
                          const QString& programa);

}  // namespace vex::nubo2021
