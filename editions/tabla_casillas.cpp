#include "editions/tabla_casillas.h"

#include <QHash>
#include <QRegularExpression>

#include "editions/csv.h"

namespace vex {

namespace {

bool Reutilizada(const QString& significado) { return significado.contains(QLatin1String("reused")); }

}  // namespace

TablaCasillas TablaCasillas::Leer(const QByteArray& utf8, const QString& nombre, int ultima) {
  TablaCasillas t;
  const TablaCsv csv = TablaCsv::Leer(utf8, nombre);
  t.errores_ = csv.Errores();
  for (const char* columna : {"casilla", "nombre", "significado", "fuente"}) {
    if (!csv.TieneColumna(QLatin1String(columna)))
      t.errores_ << QStringLiteral("%1: no column \"%2\"").arg(nombre, QLatin1String(columna));
  }
  if (!t.errores_.isEmpty()) return t;
  static const QRegularExpression kNombre(QStringLiteral("^[A-Z][A-Z0-9_]*$"));
  QHash<QString, int> nombres;
  QHash<int, qsizetype> numeros;  // a number's first row in filas_
  for (qsizetype i = 0; i < csv.Filas(); ++i) {
    FilaCasilla f;
    f.linea = csv.Linea(i);
    const QString donde = QStringLiteral("%1, line %2").arg(nombre).arg(f.linea);
    bool ok = false;
    f.numero = csv.Valor(i, QStringLiteral("casilla")).toInt(&ok);
    f.nombre = csv.Valor(i, QStringLiteral("nombre"));
    f.significado = csv.Valor(i, QStringLiteral("significado")).trimmed();
    f.fuente = csv.Valor(i, QStringLiteral("fuente")).trimmed();
    QString fallo;
    if (!ok || f.numero < 1 || f.numero > ultima)
      fallo = QStringLiteral("box \"%1\" is not a number from 1 to %2").arg(csv.Valor(i, QStringLiteral("casilla"))).arg(ultima);
    else if (!kNombre.match(f.nombre).hasMatch())
      fallo = QStringLiteral("name \"%1\" is not upper-case letters, digits and \"_\"").arg(f.nombre);
    else if (f.significado.isEmpty() || f.fuente.isEmpty())
      fallo = QStringLiteral("box %1: its meaning and source are needed").arg(f.numero);
    else if (nombres.contains(f.nombre))
      fallo = QStringLiteral("name %1 given twice (line %2)").arg(f.nombre).arg(nombres.value(f.nombre));
    else if (numeros.contains(f.numero) &&
             !(Reutilizada(f.significado) && Reutilizada(t.filas_[numeros.value(f.numero)].significado)))
      fallo = QStringLiteral("box %1 named twice without saying it is reused (line %2)")
                  .arg(f.numero)
                  .arg(t.filas_[numeros.value(f.numero)].linea);
    if (!fallo.isEmpty()) {
      t.errores_ << donde + QStringLiteral(": ") + fallo;
      continue;
    }
    nombres.insert(f.nombre, f.linea);
    if (!numeros.contains(f.numero)) numeros.insert(f.numero, t.filas_.size());
    t.filas_ << f;
  }
  return t;
}

QByteArray TablaCasillas::Cabecera() const {
  QByteArray h =
      "#pragma once\n"
      "// Generated at build time from editions/fy2022/casillas.csv: edit the file, not this.\n\n"
      "namespace vex::casilla {\n\n";
  for (const FilaCasilla& f : filas_) {
    h += "inline constexpr int " + f.nombre.toUtf8() + " = " + QByteArray::number(f.numero) + ";  // " +
         QString(f.significado).replace(u'\n', u' ').toUtf8() + "\n";
  }
  h += "\n}  // namespace vex::casilla\n";
  return h;
}

}  // namespace vex
