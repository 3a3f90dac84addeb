#pragma once
// The sections of a return as the data-entry forms know them (index, form, table, part of the
// taxpayer card), and the register form's shared state the section forms read and set. The
// section forms themselves come from the forms' port (puerto_mnt.h).
#include <QString>

class QWidget;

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

// The register form "EntradaDatos" while it is loaded (a top-level window of that name), else
// nothing. The section forms read its fields "Cmp_0" to "Cmp_3" and hand work back to its loop
// through two dynamic properties: "HelpContextID" (the pending section, -1 none, 99 the result
// screen) and "Tag" (the Contador of the row to show first in it).
QWidget* FormEntradaDatos();
// A field of it as text (CodigoEntradaDatos its field 0), empty without the form or the field.
QString CampoEntradaDatos(int indice);
QString CodigoEntradaDatos();
void PedirSeccion(int seccion, const QString& contador);
int SeccionPendiente();  // -1 without the form

}  // namespace vex
