#pragma once
// Small pieces the steps of a pass share over the run's record sets.
#include <QHash>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "calc/core/fila.h"
#include "platform/jet/dao.h"

namespace vex {

struct Calculo;

// Box and amount pairs of an auxiliary sheet row.
inline constexpr int kParesHoja = 100;

// The record set is open and stands on a row.
bool TieneFilaActual(const jet::Recordset& rs);

// Positions RsMiembrosUF on the code's spouse row; False when there is none.
bool SituarConyuge(Calculo& c, const QString& codigo);

// The current row of a record set, as the readers take it.
class FilaRecordset : public FilaDatos {
 public:
  explicit FilaRecordset(const jet::Recordset& rs) : rs_(rs) {}
  QVariant Valor(const QString& campo) const override;

 private:
  const jet::Recordset& rs_;
};

// The rows of a record set from where it stands to its end, every column read, so that they can
// be handed to the readers again without the database. A row answers as the record set's current
// row would: the same values, and error 3265 for a column it lacks.
class FilasLeidas {
 public:
  explicit FilasLeidas(jet::Recordset& rs);
  int Cuantas() const { return int(filas_.size()); }
  const FilaDatos& Fila(int i) const { return filas_[std::size_t(i)]; }

 private:
  struct Columnas {
    std::uint64_t numero = 0;  // which list a key's remembered position belongs to; never reused
    std::vector<QString> nombres;
    QHash<QString, int> posicion;  // by the name as spelt; other spellings are looked up by the collation
    int Posicion(const QString& campo) const;
    int Posicion(const Campo& campo) const;
  };
  // The list of these columns, the same object for every reading of the same columns (each
  // taxpayer's rows of a table), so that a key finds its remembered position for all of them.
  static std::shared_ptr<const Columnas> ColumnasDe(const jet::Fields& campos);
  class Leida : public FilaDatos {
   public:
    Leida(std::shared_ptr<const Columnas> columnas, std::vector<QVariant> valores)
        : columnas_(std::move(columnas)), valores_(std::move(valores)) {}
    QVariant Valor(const QString& campo) const override;
    QVariant ValorDe(const Campo& campo) const override;
    const QVariant* Guardado(const Campo& campo) const override;

   private:
    std::shared_ptr<const Columnas> columnas_;
    std::vector<QVariant> valores_;
  };
  std::vector<Leida> filas_;
};

// The input tables of the taxpayer being computed, each query read once for all his passes: the
// passes read the same rows, and opening every table again for each of them was the heaviest
// part of a run. Only a run over taxpayers sets it (none of its steps writes those tables).
struct TablasDelContribuyente {
  QHash<QString, std::shared_ptr<const FilasLeidas>> consultas;  // by the query's text
  // The code whose spouse row RsMiembrosUF was sought for, and whether it stands on it: nothing
  // else moves that record set, so the passes after the first need not seek it again.
  std::optional<QString> conyugeDe;
  bool hayConyuge = false;
  // The code RsContribuyentes was sought for by this taxpayer's first pass, which the later
  // ones find it standing on (the run writes no register row).
  std::optional<QString> contribuyente;
};

}  // namespace vex
