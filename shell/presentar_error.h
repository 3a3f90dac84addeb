#pragma once
// The error-report window, the report's text, the fax sheet and the mail that carries it.
//
// Settings of the installation in "VEX.INI", section [General]:
//   "NombreDespacho" the office's name (sender of the report; empty when not set)
//   "EmailSoporte"   the supplier's support address (the report's recipient; none when blank)
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/process/lanzador.h"
#include "shell/errores.h"

class QLabel;
class QPlainTextEdit;
class QTimer;

namespace vex {

QString NombreDespacho();
QString EmailSoporte();

// The modal window "PresentarError". Controls: value labels "LbMsg_0".."LbMsg_4", captions
// "Lb_0".."Lb_5", the comment box "Cmp_0", buttons "Cm_0" (close), "Cm_1" (mail), "Cm_2" (fax)
// and the warning picture "Im_0", which blinks every 500 ms.
class FormPresentarError : public QDialog {
  Q_OBJECT
 public:
  explicit FormPresentarError(const InformeError& informe, QWidget* parent = nullptr);

  // The report: lines separated by CR LF.
  QString Mensaje() const;
  // Mails the report to the support address.
  void OpEMail();
  // Writes and shows the fax sheet.
  void OpFax();

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;

 private:
  QLabel* lbMsg_[5];
  QLabel* im_;
  QPlainTextEdit* cmp_;
  QTimer* parpadeo_;
};

// Writes the fax sheet DirectorioTemporal() + "Error.Txt" (Windows-1252, CR LF) around the
// report text and shows it in the text viewer. False when it could not be written.
bool GrabarErrorTxt(const QString& texto);

// The text of a mail result code: text + " [" + code + "]" (an empty text for unknown codes).
QString MensajeErrorMAPI(int codigo);
// Prepares the message in the user's mail program; failures are told to the user.
void EnviarCorreo(const QStringList& adjuntos, const QList<Destinatario>& destinatarios, const QString& asunto,
                  const QString& cuerpo);
// The same with the first numAdjuntos attachments.
void EnviarCorreoMAPI(const QStringList& adjuntos, const QList<Destinatario>& destinatarios, const QString& asunto,
                      const QString& cuerpo, int numAdjuntos);

}  // namespace vex
