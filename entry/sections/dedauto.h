#pragma once
// The regional-deductions form: every community has its own table ("Autonomicas" + its code)
// and its own frame of fields; the form needs the taxpayer's community before it can open,
// opens that community's table at its first activation and shows only that community's frame.
#include <QString>

#include "entry/sections/formulario_seccion.h"

class QGroupBox;
class QListWidget;

namespace vex {

// Section 11, one row per regional deduction entry.
class DedAuto : public FormularioSeccionMnt {
  Q_OBJECT
  // Read by the card for the community's part of it.
  Q_PROPERTY(QString Autonomia READ Autonomia)
 public:
  // From this code on a community shows no frame: its table holds the common fields only.
  static constexpr int kPrimeraSinMarco = 20;

  explicit DedAuto(PuertoMnt& puerto, QWidget* padre = nullptr);

  // The community's code in two digits; "00" until the form has read it.
  QString Autonomia() const { return autonomia_; }

  // Its checks (ReglasDedAuto).
  QList<ReglaValidacion> ReglasValidacion() const override;
  void Cmp_GotFocus(int indice) override;
  void ImBrw_Click() override;
  // Entering a field of a community frame (or the foreign identifier): its editing format, its
  // list dropped inside the frame, its help line and the changed-mark bookkeeping; no focus frame.
  void CampoGotFocus(int indice);
  // The drop-down list of a list field, under it in the form's coordinates; leftwards when it
  // would reach the form's right edge.
  void PresentarLista(QListWidget& lista, QLineEdit& campo);

 protected:
  // At loading it only reads the community (the message and the failed opening without one);
  // the table is opened at the first activation.
  bool AbrirTablas() override;
  bool PrimeraPresentacion() override;

 private:
  void SelecionAutonomia();
  QGroupBox* Marco(int comunidad) const;

  QString autonomia_ = QStringLiteral("00");
  bool abrirTabla_ = false;
};

}  // namespace vex
