#pragma once
// Section 13: the amounts earlier years left to offset or to add back, with the reasons of a
// supplementary return in seventeen check boxes and eight less common amounts edited in a
// dialog (the mark "(existen importes)" says when any of them is not zero).
#include "entry/engine/dialogo_detalle.h"
#include "entry/sections/formulario_seccion.h"

namespace vex {

class Pendientes : public FormularioSeccionMnt {
  Q_OBJECT
 public:
  explicit Pendientes(PuertoMnt& puerto, QWidget* padre = nullptr);

  // Its checks; the reasons' check boxes stored as "Sí" or "No", and shown back with the mark on
  // display.
  QList<ReglaValidacion> ReglasValidacion() const override;
  void GrabarDerivados(jet::Recordset& rs, PasosGrabar& pasos) override;
  void MostrarExtra(jet::Recordset& rs) override;

  // Shows "LbHayImportes" when any amount of the dialog is not zero.
  void MarcaDe_HayMasImportes();
  void ImSel_Click();
  // Every caption label of the form opens the dialog, whatever its index.
  void Lb_Click(int indice);
  // The interest calculator for the row's year, with that field highlighted meanwhile.
  void LlamarInteresesDemora(int campo);

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void ChComple_KeyDown(int& tecla, Qt::KeyboardModifiers estado);
};

// The eight additional amounts of a pending-amounts row; no checks of its own.
class MasDatosPendientes : public DialogoDetalle {
  Q_OBJECT
 public:
  explicit MasDatosPendientes(QWidget& pendientes);

 protected:
  void DefinirCampos() override;
  bool Comprobar(Validacion&) override { return true; }
};

// The fields of the form the dialog's fields 0 to 7 stand for.
extern const int kCamposMasDatosPendientes[8];

}  // namespace vex
