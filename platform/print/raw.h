#pragma once
// Raw jobs: bytes sent unchanged to a printer queue as one document that the printer receives as
// it is (no filter, no page description), as a dot-matrix printer on pre-printed forms needs.
// A job prints when it is closed. The destination is one replaceable service, so that tests can
// record the jobs or make a step fail; the installed one talks to the CUPS scheduler
// (CUPS_SERVER, client.conf or the local one, read again for every job).
#include <QByteArray>
#include <QString>
#include <memory>

namespace vex {

class TrabajoCrudo {
 public:
  virtual ~TrabajoCrudo() = default;
  // The bytes, unchanged. False when they could not be sent (the job is then given up).
  virtual bool Escribir(const QByteArray& bytes) = 0;
  // Ends the document, so that the job prints. False when the scheduler did not take it.
  virtual bool Cerrar() = 0;
  // What failed last, for the error report.
  virtual QString Error() const = 0;
};

class DestinoCrudo {
 public:
  virtual ~DestinoCrudo() = default;
  // A new job named `nombre` on the queue; nothing when the queue cannot take it (`error`
  // then says why).
  virtual std::unique_ptr<TrabajoCrudo> Abrir(const QString& cola, const QString& nombre, QString& error) = 0;
};

// The installed destination; an empty pointer puts the scheduler's back. Returns the previous.
std::unique_ptr<DestinoCrudo> InstalarDestinoCrudo(std::unique_ptr<DestinoCrudo> d);
DestinoCrudo& DestinoTrabajosCrudos();

// The OEM code page of dot-matrix printers, CP850 (multilingual Latin 1): one byte per
// character; a character it lacks becomes "?".
QByteArray ACp850(const QString& texto);
QString DesdeCp850(const QByteArray& bytes);

}  // namespace vex
