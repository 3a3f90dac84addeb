#pragma once
// What the data-entry forms open above the engine: the section forms, the calculator, the list
// pickers, the search window, the record preview, the taxpayer-file report, the main window's
// fiscal-data popup, whether there is a result screen, and an edition's own look of a form. Every
// form is made with one (FormularioMnt) and reaches those windows only through it; whoever builds
// the forms hands it over, and it outlives them. The defaults offer nothing: the tab, operation
// or button of a window that is not there shows as not available, and nothing opens.
#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace vex {

namespace jet {
class Recordset;
}

class EntradaAbierta;
class FormularioMnt;
struct Busqueda;

class PuertoMnt {
 public:
  virtual ~PuertoMnt() = default;

  // The form of a section index 0 to 13, made with this port and loaded (FormularioMnt::Cargar
  // has run); nothing for an index without one.
  std::unique_ptr<FormularioMnt> FormularioSeccion(int indice);
  virtual bool SeccionDisponible(int indice) const { return false; }

  // The calculator shown modally with that start value: the accepted readout, nothing when the
  // user cancelled it or there is none.
  virtual std::optional<QString> Calculadora(const QString& inicial) { return std::nullopt; }

  // A list picker of the edition's lookup files ("TipoPAIS", "TipoEPIGRAFE", "TipoMUNI_Rioja"...)
  // over the form, with its mode and argument; an accepted line fills the form's fields.
  virtual void Selector(QWidget& formulario, const QString& selector, const QString& tag, const QString& argumento) {}

  // The search window: the open rows (standing on the first one to show) shown modally; the
  // chosen row's key, empty when cancelled.
  virtual QString Buscar(const Busqueda& busqueda, jet::Recordset& filas) { return {}; }

  // The preview of one section of the taxpayer ("-1" all of them), shown modally; it may request
  // a section of the taxpayer form.
  virtual bool VistaPreviaDisponible() const { return false; }
  virtual void VistaPrevia(const QString& indiceSeccion, const QString& codigo) {}

  // The taxpayer-file report of "Ficha": the taxpayer form's dialog (code, name) and a section
  // form's part (part, code, title, region).
  virtual bool FichaDisponible() const { return false; }
  virtual void Ficha(const QString& codigo, const QString& nombre) {}
  virtual void ListarSubFicha(int parte, const QString& codigo, const QString& titulo, const QString& region) {}

  // The main window's popup of fiscal data ("ver datos fiscales"), which tab 14 of a section form
  // pops up.
  virtual bool MenuDatosFiscalesDisponible() const { return false; }
  virtual void MenuDatosFiscales() {}

  // Whether the taxpayer form's section loop has a result screen to open for "Calcular".
  virtual bool ResultadosDisponible() const { return false; }

  // An edition's own look of a form, laid over the common one: at the end of IniPantallaMnt, and
  // at the end of each HabilitarOperaciones with its flag.
  virtual void Pantalla(QWidget& formulario) {}
  virtual void Operaciones(QWidget& formulario, bool habilitar) {}

  // The taxpayer form open on this port (entrada_abierta.h); nothing while none is.
  EntradaAbierta* Entrada() const { return entrada_; }

 protected:
  // The form of a section index, made with this port, not loaded yet; nothing for an index
  // without one.
  virtual std::unique_ptr<FormularioMnt> CrearFormularioSeccion(int indice) { return nullptr; }

 private:
  friend class EntradaAbierta;
  EntradaAbierta* entrada_ = nullptr;
};

}  // namespace vex
