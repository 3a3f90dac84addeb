#pragma once
// The property selector of the fiscal-year 2021 and 2020 depreciation dialog: the combo box
// "CbIn" switches between three stacked panels, "PcIn0" to "PcIn2", one per property. Moving
// through the items with the arrow keys does not switch; Enter or a mouse choice does.
#include <QObject>

class QComboBox;
class QWidget;

namespace vex {

class SelectorInmuebles : public QObject {
 public:
  // The first field of each panel, which takes the focus when it is shown.
  static constexpr int kPrimerCampo[3] = {46, 49, 75};

  // Lays the panels of the dialog over the first, fills the combo box and selects the first item.
  SelectorInmuebles(QWidget& dialogo, QComboBox& cbIn);

  // The combo box's click: with the switch on, the selected item's panel and its first field.
  void CbIn_Click();
  // The panel shown (0 to 2).
  int Mostrado() const;

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  QWidget* Panel(int i) const;

  QWidget& dialogo_;
  QComboBox& cbIn_;
  bool cambiar_ = false;
};

// The selector on the shared depreciation dialog (PuertoInmobiliario::SelectorAccesorios), owned by the
// combo box. There the panels' first fields are the import's: the focus given to one goes on to
// its item's type of acquisition, as everywhere in that dialog.
void InstalarSelectorInmuebles(QWidget& dialogo, QComboBox& cbIn);

}  // namespace vex
