#pragma once
// The certificate-selection dialog over the user's certificate store.
#include <QString>

class QWidget;

namespace vex {

// Shows every certificate of the store (issued to and friendly name) and returns the chosen
// one's display name; "" when the user cancels or the store cannot be reached.
QString SeleccionarCertificado(QWidget* propietario = nullptr);

}  // namespace vex
