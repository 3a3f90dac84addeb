// Writes the edition's templates from their readable sources (UTF-8, any line ends): the page
// layouts in their stored form, one line without a line end; the section template as
// Windows-1252 text with CR LF line ends.
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "declfiles/plantillas.h"
#include "platform/base/ansi.h"

namespace {

bool Leer(const QString& ruta, QString& texto) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return false;
  texto = QString::fromUtf8(f.readAll());
  texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
  return true;
}

bool Escribir(const QString& ruta, const QString& texto) {
  QFile f(ruta);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(vex::AAnsi(texto)) >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "uso: CompactarPlantillas <fuentes> <carpeta de la edición>\n");
    return 2;
  }
  const QString fuentes = QString::fromLocal8Bit(argv[1]) + u'/', destino = QString::fromLocal8Bit(argv[2]) + u'/';
  for (const char* nombre : {"100_Mat", "714_pdf"}) {
    QString texto;
    if (!Leer(fuentes + nombre + ".txt", texto)) {
      std::fprintf(stderr, "no se puede leer %s.txt\n", nombre);
      return 1;
    }
    for (QChar m : vex::CaracteresMarcadores())
      if (texto.contains(m)) {
        std::fprintf(stderr, "%s.txt contiene un carácter reservado\n", nombre);
        return 1;
      }
    if (!Escribir(destino + nombre, vex::CompactarPlantilla(texto))) return 1;
  }
  QString xml;
  if (!Leer(fuentes + "Renta23.xml", xml) || !Escribir(destino + "Renta23.XML", xml)) {
    std::fprintf(stderr, "no se puede escribir Renta23.XML\n");
    return 1;
  }
  return 0;
}
