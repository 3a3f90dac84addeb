// Writes the header of box names from the edition's casillas.csv; the file is rewritten only when
// its text changes, so the calculation is not rebuilt for nothing.
#include <QFile>
#include <QTextStream>

#include "editions/edicion.h"
#include "editions/tabla_casillas.h"

int main(int argc, char** argv) {
  QTextStream err(stderr);
  if (argc != 3) {
    err << "usage: GenerarCasillas casillas.csv casillas.h\n";
    return 2;
  }
  QFile entrada(QString::fromLocal8Bit(argv[1]));
  if (!entrada.open(QIODevice::ReadOnly)) {
    err << entrada.fileName() << ": " << entrada.errorString() << "\n";
    return 1;
  }
  const vex::TablaCasillas t =
      vex::TablaCasillas::Leer(entrada.readAll(), entrada.fileName(), vex::EdicionFy2022().numCasillas - 1);
  for (const QString& e : t.Errores()) err << e << "\n";
  if (!t.Errores().isEmpty()) return 1;
  const QByteArray texto = t.Cabecera();
  QFile salida(QString::fromLocal8Bit(argv[2]));
  if (salida.open(QIODevice::ReadOnly) && salida.readAll() == texto) return 0;
  salida.close();
  if (!salida.open(QIODevice::WriteOnly | QIODevice::Truncate) || salida.write(texto) != texto.size()) {
    err << salida.fileName() << ": " << salida.errorString() << "\n";
    return 1;
  }
  return 0;
}
