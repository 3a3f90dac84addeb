#pragma once
// The fiscal-year 2019 depreciation dialog holds one accessory item, which its yes/no field 45
// ("DosInmuebles1Acce", list "SINO") switches: "Sí" switches the item off, anything else on.
class QWidget;

namespace vex {

inline constexpr int kCampoDosInmuebles = 45;

// On: fields 12 to 22 enabled, the normal depreciation (23) locked and the item's improvements
// picture ("ImSel_1") shown. Off: fields 12 to 22 disabled and emptied (the dates blank, the days
// "0", the amounts "0,00"), field 23 unlocked and "0,00", the three improvements without date
// and NIF and with "0,00", their rest (44) "0,00", and the picture hidden.
void ActivarCmpInmAcc(QWidget& dialogo, bool activar);
// The dialog's change of a field: field 45 switches the item; any other field does nothing.
void CambioCampoAmortizacion(QWidget& dialogo, int indice);
// The first activation: a blank field 45 becomes "No".
void ActivarAccesorioUnico(QWidget& dialogo);

}  // namespace vex
