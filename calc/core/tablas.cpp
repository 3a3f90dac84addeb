#include "calc/core/tablas.h"

#include <QDateTime>
#include <QMutex>
#include <deque>

#include "calc/core/calculo.h"
#include "platform/jet/cotejo.h"
#include "platform/jet/errores_jet.h"

namespace vex {

bool TieneFilaActual(const jet::Recordset& rs) {
  return rs.IsOpen() && !rs.NoMatch() && !rs.Eof() && !rs.Bof();
}

bool SituarConyuge(Calculo& c, const QString& codigo) {
  if (!c.RsMiembrosUF.IsOpen()) return false;
  TablasDelContribuyente* t = c.tablasDelContribuyente;
  if (t && t->conyugeDe == codigo) return t->hayConyuge;
  c.RsMiembrosUF.Seek(QStringLiteral("="), {codigo, QStringLiteral("Cónyuge")});
  const bool hay = !c.RsMiembrosUF.NoMatch();
  if (t) {
    t->conyugeDe = codigo;
    t->hayConyuge = hay;
  }
  return hay;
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

namespace {

bool MismoNombre(const QString& a, const QString& b) {
  return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

}  // namespace

std::shared_ptr<const FilasLeidas::Columnas> FilasLeidas::ColumnasDe(const jet::Fields& campos) {
  // A run meets a few tens of lists; a program that keeps meeting new ones keeps the latest.
  constexpr std::size_t kListas = 64;
  static QMutex mutex;
  static std::deque<std::shared_ptr<const Columnas>> listas;
  static std::uint64_t numeradas = 0;
  const int n = campos.Count();
  QMutexLocker bloqueo(&mutex);
  for (const auto& l : listas) {
    if (int(l->nombres.size()) != n) continue;
    int i = 0;
    while (i < n && MismoNombre(l->nombres[std::size_t(i)], campos[i].Name())) ++i;
    if (i == n) return l;
  }
  auto columnas = std::make_shared<Columnas>();
  columnas->numero = ++numeradas;
  columnas->nombres.reserve(std::size_t(n));
  columnas->posicion.reserve(n);
  for (int i = 0; i < n; ++i) {
    const QString& nombre = campos[i].Name();
    columnas->nombres.push_back(nombre);
    if (!columnas->posicion.contains(nombre)) columnas->posicion.insert(nombre, i);  // the first of two alike names
  }
  if (listas.size() >= kListas) listas.pop_front();
  listas.push_back(columnas);
  return columnas;
}

FilasLeidas::FilasLeidas(jet::Recordset& rs) {
  // Most of a taxpayer's tables have no rows for him: their columns are never asked for.
  if (rs.Eof()) return;
  const std::shared_ptr<const Columnas> columnas = ColumnasDe(rs.Fields());
  const int n = int(columnas->nombres.size());
  for (; !rs.Eof(); rs.MoveNext()) {
    std::vector<QVariant> valores;
    valores.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) valores.push_back(Variante(rs.Field(i)));
    filas_.emplace_back(columnas, std::move(valores));
  }
}

int FilasLeidas::Columnas::Posicion(const QString& campo) const {
  if (const auto it = posicion.constFind(campo); it != posicion.constEnd()) return *it;
  for (std::size_t i = 0; i < nombres.size(); ++i)
    if (jet::CompararJet(nombres[i], campo) == 0) return int(i);
  throw jet::ErrorJet(jet::err::ElementoNoEncontrado);
}

int FilasLeidas::Columnas::Posicion(const Campo& campo) const {
  int i = campo.PosicionEn(numero);
  if (i < 0) {
    i = Posicion(campo.Nombre());
    campo.Recordar(numero, i);
  }
  return i;
}

QVariant FilasLeidas::Leida::ValorDe(const Campo& campo) const {
  return valores_[std::size_t(columnas_->Posicion(campo))];
}

const QVariant* FilasLeidas::Leida::Guardado(const Campo& campo) const {
  return &valores_[std::size_t(columnas_->Posicion(campo))];
}

QVariant FilasLeidas::Leida::Valor(const QString& campo) const {
  return valores_[std::size_t(columnas_->Posicion(campo))];
}

}  // namespace vex
