#pragma once
// The names of the calculation's boxes (editions/fy2022/casillas.csv): one row a box, with what
// it holds and where the name comes from. The build writes from it the header of constants the
// calculation names its boxes by ("editions/casillas.h" in the build tree, namespace
// vex::casilla), so a number is written once, beside its meaning.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vex {

struct FilaCasilla {
  int numero = 0;
  QString nombre;
  QString significado;
  QString fuente;
  int linea = 0;  // in the file, for messages
};

class TablaCasillas {
 public:
  // Reads and checks the file: numbers 1 to `ultima`, names in upper-case ASCII with "_", each
  // name once, a meaning and a source on every row, and a number on two rows only when both
  // meanings say it is "reused". A faulty row is left out and reported in Errores().
  static TablaCasillas Leer(const QByteArray& utf8, const QString& nombre, int ultima);

  const QList<FilaCasilla>& Filas() const { return filas_; }
  const QStringList& Errores() const { return errores_; }

  // The generated header: a constant a row, in the file's order, its meaning beside it.
  QByteArray Cabecera() const;

 private:
  QList<FilaCasilla> filas_;
  QStringList errores_;
};

}  // namespace vex
