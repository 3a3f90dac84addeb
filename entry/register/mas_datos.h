#pragma once
// The detail dialogs of the family data: the large-family title (parent: the register form),
// the disability of a child or ascendant and the nursery expenses (parent: the family-member
// form), and the disabled spouse (parent: the register form, or the family-member form when
// opened from there, "Otros").
#include <QString>
#include <functional>

#include "entry/engine/dialogo_detalle.h"

namespace vex {

// The contribution form that the "Cotizaciones ..." button of the large-family and
// spouse-disability dialogs opens, which the register's contribution forms provide
// (cotizaciones.h) and whoever makes the dialog hands over. The base opens none.
class PuertoCotizaciones {
 public:
  virtual ~PuertoCotizaciones() = default;
  // The form "Cotizaciones" of both persons, shown modally over the dialog that opens it.
  virtual void AbrirCotizaciones(QWidget& dialogo) {}
};

class MasDatosFamiliaNum : public DialogoDetalle {
  Q_OBJECT
 public:
  MasDatosFamiliaNum(QWidget& entradaDatos, PuertoCotizaciones& cotizaciones);

 protected:
  void DefinirCampos() override;
  bool Comprobar(Validacion& v) override;
};

class MasDatosGradoMin : public DialogoDetalle {
  Q_OBJECT
 public:
  explicit MasDatosGradoMin(QWidget& miembros);

 protected:
  void DefinirCampos() override;
  void AlActivar() override;
  bool Comprobar(Validacion& v) override;
};

class MasDatosGradoMinConyuge : public DialogoDetalle {
  Q_OBJECT
 public:
  // origen "Otros": the family-member form is the parent; any other: the register form.
  MasDatosGradoMinConyuge(QWidget& padre, const QString& origen, PuertoCotizaciones& cotizaciones);
  const QString& Origen() const { return origen_; }

 protected:
  void DefinirCampos() override;
  bool Comprobar(Validacion& v) override;

 private:
  QString origen_;
};

class MasDatosUF_Guarderias : public DialogoDetalle {
  Q_OBJECT
 public:
  explicit MasDatosUF_Guarderias(QWidget& miembros);

 protected:
  void DefinirCampos() override;
  bool Comprobar(Validacion& v) override;
};

}  // namespace vex
