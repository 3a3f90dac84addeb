#pragma once
// The quota-deductions form: the class of a row (field 4) decides which of seven stacked panels
// shows, whether the general amount can be typed, where the two year fields sit and in which
// order Tab visits the fields; two fields appear only for the taxpayers of two communities.
#include "entry/sections/formulario_seccion.h"

class QLabel;

namespace vex {

// Section 10, one row per deduction from the quota.
class DedCuota : public FormularioSeccionMnt {
  Q_OBJECT
 public:
  static constexpr int kPaneles = 7;

  explicit DedCuota(PuertoMnt& puerto, QWidget* padre = nullptr);
  QList<ReglaValidacion> ReglasValidacion() const override;
  void Cmp_Change(int indice) override;
  void Cmp_GotFocus(int indice) override;
  // Hides every panel; with recolocar also puts them all at the one place they share.
  void AdaptarPictures(bool recolocar);

 protected:
  bool PrimeraPresentacion() override;

 private:
  QWidget* Panel(int i) const;
  QLabel* Rotulo(const QString& nombre) const;
  void Mostrar(int campo, bool visible);
  void Bloquear5(bool bloquear);
  void OcultarAnios(bool aCero);
  void CambioDeClase();
  void CamposComunidad();
};

// The checks of the regional-deductions rows.
QList<ReglaValidacion> ReglasDedAuto();

}  // namespace vex
