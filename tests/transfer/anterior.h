#pragma once
// Last year's databases for the transfer tests, in the test's data folder: the general and the
// detail database made from this edition's templates with last year's differences (the property
// table keeps last year's oldest year column), and a temporary database with the result tables.
#include <QString>

#include "platform/jet/dao.h"
#include "transfer/traspaso.h"

namespace vex::prueba {

class Anterior {
 public:
  // Opens them into t with this edition's rules, t.renta being BDRenta.
  bool Abrir(jet::Workspace& ws, Traspaso& t);
  void Cerrar(Traspaso& t);
  // Last year's register row of the code with that tax choice.
  void Registro(const QString& codigo, const QString& tributacion);

 private:
  Traspaso* t_ = nullptr;
};

}  // namespace vex::prueba
