#include "calc/core/tablas.h"

#include <QDateTime>

#include "calc/core/calculo.h"

namespace vex {

bool TieneFilaActual(const jet::Recordset& rs) {
  return rs.IsOpen() && !rs.NoMatch() && !rs.Eof() && !rs.Bof();
}

bool SituarConyuge(Calculo& c, const QString& codigo) {
  if (!c.RsMiembrosUF.IsOpen()) return false;
  c.RsMiembrosUF.Seek(QStringLiteral("="), {codigo, QStringLiteral("Cónyuge")});
  return !c.RsMiembrosUF.NoMatch();
}

QVariant FilaRecordset::Valor(const QString& campo) const {
  const jet::Valor v = rs_.Field(campo);
  using C = jet::Valor::Clase;
  switch (v.clase()) {
    case C::Nulo: return {};
    case C::Booleano: return v.AsBool();
    case C::Entero: return QVariant::fromValue<qlonglong>(v.AsLong());
    case C::Doble: return v.AsDouble();
    case C::Moneda: return QVariant::fromValue(v.AsCurrency());
    case C::Fecha: return v.AsDateTime();
    case C::Texto: return v.AsString();
    case C::Binario: return v.AsBytes();
  }
  return {};
}

}  // namespace vex
