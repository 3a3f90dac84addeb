#pragma once
// The direct filing of a model-100 or model-714 declaration file: the return's data confirmed
// in `PresentacionDir` (with the payment's NRC when it is paid at a bank), the JSON request
// posted with the holder's certificate (agency/kwo_json.h) and a correct answer recorded in
// ModelosPresentados.
//
// Settings: [AEAT] "PresentacionPruebas" = "S" is the test mode of filing (the message
// "Pruebas", the pre-production host [AEAT] "HostPruebas", no system-version requirement).
#include <QByteArray>
#include <QDialog>
#include <QString>
#include <optional>

#include "agency/certificados.h"
#include "agency/validar_pat.h"

class QLabel;
class QLineEdit;

namespace vex {

inline constexpr const char* kRutaPresentacionDirecta = "/wlpl/PFTW-PICW/PresBasicaDos";
inline constexpr const char* kClavePresentacionPruebas = "PresentacionPruebas";
inline constexpr const char* kFicheroRespuestaJSON = "RespuestaJSON.Kwo";

// The return's data as the confirmation shows them.
struct DatosPresentacion {
  QString declaracion;  // "Individual" or "Conjunta"
  QString importe;      // "#,##0.00", empty when the file has none
  QString codigoPago;   // "U", "I", "N", "D", "R" or what the file says
  QString formaPago;
  bool pideNrc = false;
};

// From the file's text with TAB, CR and LF removed. Model 100: the declaration by
// "<INDV>1</INDV>", the amount of RESINGDEV replaced by ING_IMPORTE_PF1, RESREC and RESCOMP
// where present, the code of TIPODECLARACION. Model 714 (the record after "<T71411000>", as its
// writer lays it out): the amount at 90 (11 + 2 digits), the payment at 103 ("2" a bank payment:
// "I"; anything else a direct debit: "U") and a zero quota at 138 ("1": "N").
DatosPresentacion LeerDatosPresentacion(const QString& texto, const QString& modelo);

// Every byte of the file but TAB, CR and LF as "\u00" and two lower-case hex digits.
QString CodificarF01(const QByteArray& fichero);

// The request body: one line, keys MODELO, EJERCICIO, PERIODO, NRC, IDI, F01, FIR, FIRNIF,
// FIRNOMBRE in that order, every value a JSON text.
QString CuerpoPresentacion(const QString& modelo, const QString& nrc, const QByteArray& fichero,
                           const QString& nif, const QString& nombre);

// "Presentación Directa": the six lines of the confirmation text (year, model, declaration,
// amount, payment form, "?" when the NRC is asked) into its fields. Respuesta(): the NRC typed
// (trimmed), or empty when none is asked; none when cancelled.
class PresentacionDir : public QDialog {
 public:
  explicit PresentacionDir(const QString& tag, QWidget* padre = nullptr);
  QLineEdit* Cmp(int i) const { return cmp_[i]; }
  const std::optional<QString>& Respuesta() const { return respuesta_; }
  void Presentar();
  void reject() override;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  QLineEdit* cmp_[6];
  QLabel* lbNrc_;
  bool activado_ = false;
  QString tag_;
  std::optional<QString> respuesta_;
};

// The filing of the declaration file by the holder of the certificate; the code is that of the
// selected line of the declaration files window (its first 13 characters).
void PresentacionDirecta(QWidget* padre, const QString& lineaSeleccionada, const QString& fichero,
                         const QString& modelo, const CertificadoPresentacion& certificado);

// The declaration files window's "Directa" route: the filing above.
class PresentacionDirectaAgencia final : public PuertoValidarPat {
 public:
  void PresentacionDirecta(QWidget* ventana, const QString& codigo, const QString& fichero, const QString& modelo,
                           const CertificadoPresentacion& certificado) override {
    vex::PresentacionDirecta(ventana, codigo, fichero, modelo, certificado);
  }
};

}  // namespace vex
