#pragma once
// The sections of a return as the data-entry forms know them (index, form, table, part of the
// taxpayer card). The section forms themselves come from the forms' port (puerto_mnt.h), and
// reach the taxpayer form through it (entrada_abierta.h).
#include <QString>

namespace vex {

struct Seccion {
  int indice;
  const char* formulario;
  const char* tabla;  // "Autonomicas" for section 11 (the community code follows)
  int parteFicha;
};

// Sections 0 to 13, in index order.
const Seccion* SeccionDe(int indice);
// The section of a form by its name; nothing for a form that is none.
const Seccion* SeccionDeFormulario(const QString& formulario);
// The table of a section: section 11 is "Autonomicas" + the community code in two digits
// (from the taxpayer's register row), empty when the taxpayer has none or a code that is not
// two digits from 01 to 20.
QString TablaDeSeccion(int indice, const QString& codigo);

}  // namespace vex
