#include "calc/core/tablas.h"

#include <QDateTime>

#include "calc/core/calculo.h"
#include "platform/jet/cotejo.h"
#include "platform/jet/errores_jet.h"

namespace vex {

bool TieneFilaActual(const jet::Recordset& rs) {
  return rs.IsOpen() && !rs.NoMatch() && !rs.Eof() && !rs.Bof();
}

bool SituarConyuge(Calculo& c, const QString& codigo) {
  if (!c.RsMiembrosUF.IsOpen()) return false;
  c.RsMiembrosUF.Seek(QStringLiteral("="), {codigo, QStringLiteral("Cónyuge")});
  return !c.RsMiembrosUF.NoMatch();
}

namespace {

QVariant Variante(const jet::Valor& v) {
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

}  // namespace

QVariant FilaRecordset::Valor(const QString& campo) const { return Variante(rs_.Field(campo)); }

FilasLeidas::FilasLeidas(jet::Recordset& rs) {
  auto columnas = std::make_shared<Columnas>();
  const jet::Fields& campos = rs.Fields();
  for (int i = 0; i < campos.Count(); ++i) {
    columnas->nombres.push_back(campos[i].Name());
    if (!columnas->posicion.contains(campos[i].Name())) columnas->posicion.insert(campos[i].Name(), i);
  }
  for (; !rs.Eof(); rs.MoveNext()) {
    std::vector<QVariant> valores;
    valores.reserve(columnas->nombres.size());
    for (int i = 0; i < campos.Count(); ++i) valores.push_back(Variante(rs.Field(i)));
    filas_.emplace_back(columnas, std::move(valores));
  }
}

int FilasLeidas::Columnas::Posicion(const QString& campo) const {
  if (const auto it = posicion.constFind(campo); it != posicion.constEnd()) return *it;
  for (std::size_t i = 0; i < nombres.size(); ++i)
    if (jet::CompararJet(nombres[i], campo) == 0) return int(i);
  throw jet::ErrorJet(jet::err::ElementoNoEncontrado);
}

QVariant FilasLeidas::Leida::Valor(const QString& campo) const {
  return valores_[std::size_t(columnas_->Posicion(campo))];
}

}  // namespace vex
