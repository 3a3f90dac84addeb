#pragma once
// The sections of a return as the data-entry forms know them (index, form, table, part of the
// taxpayer card), the forms that later subsystems register for them, the register form's
// shared state the section forms read and set, and the outside windows the engine opens
// through hooks until their subsystems exist.
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace vex {

class FormularioMnt;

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

// The form of a section index, loaded (FormularioMnt::Cargar has run); nothing for an index
// without a registered form.
using FabricaFormulario = std::function<std::unique_ptr<FormularioMnt>()>;
void RegistrarFormularioSeccion(int indice, FabricaFormulario fabrica);
std::unique_ptr<FormularioMnt> FormularioSeccion(int indice);
// Whether a form is registered for the section index.
bool HayFormularioSeccion(int indice);

// The register form "EntradaDatos" while it is loaded (a top-level window of that name), else
// nothing. The section forms read its fields "Cmp_0" to "Cmp_3" and hand work back to its loop
// through two dynamic properties: "HelpContextID" (the pending section, -1 none, 99 the result
// screen) and "Tag" (the Contador of the row to show first in it).
QWidget* FormEntradaDatos();
QString CodigoEntradaDatos();  // its field 0, empty without the form
void PedirSeccion(int seccion, const QString& contador);
int SeccionPendiente();  // -1 without the form

// Windows of other subsystems; a hook left empty does nothing.
struct GanchosMnt {
  // The calculator, shown modally with that start value: its accepted readout, nothing when
  // cancelled.
  std::function<std::optional<QString>(const QString& inicial)> calculadora;
  // A list picker of the edition's lookup files ("TipoPAIS", "TipoEPIGRAFE", "TipoMUNI_Rioja"...)
  // over the form, with its mode and argument; an accepted line fills the form's fields. The
  // section forms reach the pickers of entry/register through it, which they do not link.
  std::function<void(QWidget& formulario, const QString& selector, const QString& tag, const QString& argumento)>
      selector;
  // The preview of one section of the taxpayer, shown modally; it may request a section.
  std::function<void(const QString& indiceSeccion, const QString& codigo)> vistaPrevia;
  // The section's part of the taxpayer-file report (part, code, title, region).
  std::function<void(int parte, const QString& codigo, const QString& titulo, const QString& region)> listarSubFicha;
  // The taxpayer-file report dialog of the register form (code, name).
  std::function<void(const QString& codigo, const QString& nombre)> ficha;
  // The main window's popup of fiscal data ("ver datos fiscales").
  std::function<void()> menuDatosFiscales;
  // Whether the register form's loop has a result screen to open for "Calcular" (the program
  // of an edition without the calculation has none): without it the operation is not available.
  std::function<bool()> hayResultados;
  // An edition's own look of a data-entry form, laid over the common one: run at the end of
  // IniPantallaMnt, and at the end of each HabilitarOperaciones with its flag.
  std::function<void(QWidget& formulario)> pantalla;
  std::function<void(QWidget& formulario, bool habilitar)> operaciones;
};
GanchosMnt& GanchosMantenimiento();

}  // namespace vex
