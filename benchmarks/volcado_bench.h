#pragma once
// The calculation's stored results as text, so that two builds' runs over one generated office
// can be compared byte for byte: every row of Resultados and OtrosResultados in key order, each
// column as its kind and value (images in hexadecimal). The counter is left out, since it numbers
// rows as they were added, but the rows keep its order within a key.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <utility>

#include "platform/jet/dao.h"

namespace vex::bench {

inline QByteArray TextoValor(const jet::Valor& v) {
  using C = jet::Valor::Clase;
  switch (v.clase()) {
    case C::Nulo: return "N";
    case C::Binario: return "B" + v.AsBytes().toHex();
    case C::Moneda: return "M" + v.AsCurrency().TextoC().toUtf8();
    case C::Doble: return "D" + QByteArray::number(v.AsDouble(), 'g', 17);
    default: return QByteArray::number(int(v.clase())) + v.AsString().toUtf8();
  }
}

// Writes the rows into the file; false when it could not.
inline bool VolcarResultados(jet::Database& temporal, const QString& fichero) {
  QFile f(fichero);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const std::pair<const char*, const char*> tablas[] = {
      {"Resultados", "ClaveRenta, Persona"}, {"OtrosResultados", "ClaveRenta, Persona, Campo1, Campo2, Contador"}};
  for (const auto& [tabla, orden] : tablas) {
    jet::Recordset rs = temporal.OpenRecordset(
        QStringLiteral("SELECT * FROM [%1] ORDER BY %2").arg(QLatin1String(tabla), QLatin1String(orden)),
        jet::dbOpenSnapshot);
    f.write(QByteArray("[") + tabla + "]\n");
    for (; !rs.Eof(); rs.MoveNext()) {
      QByteArray linea;
      for (int i = 0; i < rs.Fields().Count(); ++i) {
        if (rs.Fields()[i].Name() == QLatin1String("Contador")) continue;
        linea += rs.Fields()[i].Name().toUtf8() + '=' + TextoValor(rs.Field(i)) + ';';
      }
      f.write(linea + '\n');
    }
  }
  return f.flush();
}

}  // namespace vex::bench
