#pragma once
// The data-entry forms' windows in a program, built once from the edition's descriptor: the
// section forms (the family form for section 0, entry/sections' for 1 to 13), the register's list
// pickers, calculator and search grid; with the calculation the record preview, the taxpayer-file report, the
// main window's fiscal-data popup and the result screen; and the picture bars of an edition with
// the fiscal-year 2019 utilities.
#include "entry/engine/puerto_mnt.h"

namespace vex {

struct VentanasEdicion;
class PuertoInmobiliario;
class PuertoMiembrosUF;

class PuertoMntPrograma : public PuertoMnt {
 public:
  // The edition's descriptor and the family and property forms' own ports, which outlive the
  // program.
  PuertoMntPrograma(const VentanasEdicion& ventanas, PuertoMiembrosUF& miembros, PuertoInmobiliario& inmobiliario)
      : ventanas_(ventanas), miembros_(miembros), inmobiliario_(inmobiliario) {}

  bool SeccionDisponible(int indice) const override;
  std::optional<QString> Calculadora(const QString& inicial) override;
  void Selector(QWidget& formulario, const QString& selector, const QString& tag, const QString& argumento) override;
  QString Buscar(const Busqueda& busqueda, jet::Recordset& filas) override;
  bool VistaPreviaDisponible() const override;
  void VistaPrevia(const QString& indiceSeccion, const QString& codigo) override;
  bool FichaDisponible() const override;
  void Ficha(const QString& codigo, const QString& nombre) override;
  void ListarSubFicha(int parte, const QString& codigo, const QString& titulo, const QString& region) override;
  bool MenuDatosFiscalesDisponible() const override;
  void MenuDatosFiscales() override;
  bool ResultadosDisponible() const override;
  void Pantalla(QWidget& formulario) override;
  void Operaciones(QWidget& formulario, bool habilitar) override;

 protected:
  std::unique_ptr<FormularioMnt> CrearFormularioSeccion(int indice) override;

 private:
  const VentanasEdicion& ventanas_;
  PuertoMiembrosUF& miembros_;
  PuertoInmobiliario& inmobiliario_;
};

}  // namespace vex
