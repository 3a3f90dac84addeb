#pragma once
// The detail dialogs of the property form: the repair and upkeep expenses and the three other
// expense kinds by supplier, the second and third tenant, the depreciation of the property and
// of up to three accessory items, and the year's improvements of either. Each copies its fields
// from the form (the improvements dialog from the depreciation dialog) and writes them back on
// "&Aceptar"; the form stores them with its row.
#include <QMap>
#include <QString>
#include <QStringList>

#include "entry/engine/dialogo_detalle.h"

class QComboBox;

namespace vex {

class Inmobiliario;

// The expenses by supplier: "R" repairs and upkeep (five suppliers), "P" personal services,
// "C" contract formalisation, "J" legal defence (two suppliers each); then the rest.
class MasDatosInmGastos : public DialogoDetalle {
  Q_OBJECT
 public:
  MasDatosInmGastos(Inmobiliario& inmobiliario, const QString& clase);

 protected:
  void DefinirCampos() override;
  void AlActivar() override;
  bool Comprobar(Validacion& v) override;
  void TotalesPadre() override;

 private:
  QString clase_;
  int proveedores_;
};

// The second and third tenant; anything goes.
class MasDatosInmArrendatarios : public DialogoDetalle {
  Q_OBJECT
 public:
  explicit MasDatosInmArrendatarios(Inmobiliario& inmobiliario);

 protected:
  void DefinirCampos() override;
  bool Comprobar(Validacion&) override { return true; }
};

// The depreciation data. Enter in a block writes the block into the form and works its
// depreciation out there; leaving a field of a block changed since it was last worked out, and
// "&Aceptar", do the same, so that Tab and the mouse fill it as Enter does. "&Aceptar" checks and
// writes everything back. "&Cancelar" and Esc give the form back the texts it had when the
// dialog opened, so that nothing Enter wrote stays behind a cancelled dialog.
class MasDatosInmAmortizacion : public DialogoDetalle {
  Q_OBJECT
 public:
  explicit MasDatosInmAmortizacion(Inmobiliario& inmobiliario);

  // 0 the property's improvements, 1 to 3 those of accessory item 1 to 3.
  void ImSel_Click(int indice);
  // Imports accessory item indice + 1 from the taxpayer's accessory rows.
  void CmImAcc_Click(int indice);
  void CmOp_Click(int indice) override;
  void reject() override;

 protected:
  void DefinirCampos() override;
  void AlActivar() override;
  bool Comprobar(Validacion& v) override;
  using DialogoDetalle::CopiarAlPadre;
  void CopiarAlPadre() override;
  void TotalesPadre() override;
  void Cmp_GotFocus(int indice) override;
  void Cmp_LostFocus(int indice) override;
  void Cmp_KeyDown(int indice, int& tecla, Qt::KeyboardModifiers estado) override;

 private:
  Inmobiliario& Formulario() const;
  bool Usufructuario() const;
  // Disables the acquisition data an usufructuary or a mixed acquisition does not enter.
  void SoloEspecial();
  void LsCmp_LostFocus();
  // What Enter does in the property's block and in accessory item k (0 to 2).
  void IntroPropiedad();
  void IntroAccesorio(int k);
  // What Enter on the field does, without moving on.
  void Intro(int indice);
  // Enter's 0 in an empty amount of a block's data.
  void CeroSiVacio(int indice);
  // Blocks: 0 the property, 1 to 3 the accessory items; -1 a field of none.
  static int BloqueDe(int indice);
  QStringList Datos(int bloque) const;
  // The block's data differ from those it was last worked out with (never while the property
  // takes only its special depreciation, nor for an usufructuary).
  bool Pendiente(int bloque) const;
  // Works the block out as a run of Enter through it does.
  void Calcular(int bloque);

  int diasInmueble_ = 0;
  QStringList calculados_[4];  // each block's data when it was last worked out
  QMap<int, QString> antes_;  // the form's mirrored fields at the first showing
  bool modificadoAntes_ = false;
};

// The year's improvements of the property (tag "I") or of an accessory item ("A" and the item
// number "1" to "3"), over the depreciation dialog's fields; "&Aceptar" writes their sum into
// the block's improvements of the year.
class MasDatosInmMejoras : public DialogoDetalle {
  Q_OBJECT
 public:
  MasDatosInmMejoras(MasDatosInmAmortizacion& amortizacion, const QString& tag, const QString& elemento);

 protected:
  void DefinirCampos() override;
  bool Comprobar(Validacion& v) override;
  void TotalesPadre() override;

 private:
  int total_;
};

// Defines a dialog's field as the property form's field it stands for is catalogued (its
// column, type and list); tipo, when given, replaces the type and drops the list.
void DefinirComoInmobiliario(QWidget& dialogo, int campo, int campoFormulario, const QString& tipo = {});

}  // namespace vex
