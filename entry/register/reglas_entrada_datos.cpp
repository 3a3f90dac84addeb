// The checks of a register row before it is stored or printed. The NIF is checked for every
// taxpayer; the rest only for those of this application (its check box ticked), since the
// office's other applications keep other data in the same register.
#include <QAbstractButton>

#include "entry/engine/estado_mnt.h"
#include "entry/engine/validacion.h"
#include "entry/register/entrada_datos.h"
#include "shell/nif_banco.h"

namespace vex {

namespace {

bool DeEstaAplicacion(const Validacion& v) {
  const auto* ch = qobject_cast<QAbstractButton*>(ControlDe(v.Formulario(), QStringLiteral("ChInterviene"), 2));
  return ch && ch->isChecked();
}


// Rules 2 on: only for this application's taxpayers.
ReglaValidacion Propia(std::function<void(Validacion&)> regla) {
  return [regla = std::move(regla)](Validacion& v) {
    if (DeEstaAplicacion(v)) regla(v);
  };
}

}  // namespace

QList<ReglaValidacion> ReglasEntradaDatos() {
  QList<ReglaValidacion> reglas;
  reglas << [](Validacion& v) {
    if (v.Vacio(19)) v.Fallo(19, QStringLiteral("Se ha de informar el Nif del declarante."));
    else if (!NifCorrecto(v.Texto(19)))
      v.Fallo(19, QStringLiteral("El NIF del declarante (") + v.Recortado(19) + QStringLiteral(") es incorrecto."));
  };
  reglas << Propia([](Validacion& v) {
    if (!v.Vacio(38) && !NifCorrecto(v.Texto(38)))
      v.Fallo(38, QStringLiteral("El NIF del representante (") + v.Recortado(38) + QStringLiteral(") es incorrecto."));
  });
  reglas << Propia([](Validacion& v) {
    if (v.Vacio(1)) v.Fallo(1, QStringLiteral("Se ha de informar el primer apellido del declarante."));
  });
  reglas << Propia([](Validacion& v) {
    if (v.Vacio(3)) v.Fallo(3, QStringLiteral("Se ha de informar el nombre del declarante."));
  });
  reglas << Propia([](Validacion& v) {
    if (v.Vacio(30)) v.Fallo(30, QStringLiteral("Se ha de informar el estado civil."));
  });
  reglas << Propia([](Validacion& v) {
    if (v.Vacio(27)) v.Fallo(27, QStringLiteral("Se ha de informar la fecha de nacimiento."));
    else if (!FechaValida(v.Texto(27))) v.Fallo(27, MsgFechaIncorrecta(v.Rotulo(27)));
  });
  reglas << Propia([](Validacion& v) {
    if (v.Vacio(61)) return;
    for (int i : {70, 71, 72, 74, 75, 76, 77})
      if (!v.Vacio(i)) return;
    if (v.Entero(73) != 0 || v.Importe(78) != Currency() || v.Importe(79) != Currency()) return;
    v.Fallo(61, QStringLiteral("Se ha de informar algún dato adicional en la categoría de Familia Numerosa."));
  });
  reglas << Propia([](Validacion& v) {
    // Printing needs it; a save does not: a blank taxation asks the calculation to compare both.
    if (v.Modo() == 1 && v.Vacio(31)) v.Fallo(31, QStringLiteral("Se ha de informar el tipo de Tributación."));
  });
  reglas << Propia([](Validacion& v) {
    if (v.Vacio(7)) return;
    if (v.Vacio(6)) {
      v.Fallo(6, QStringLiteral("Se ha de informar el tipo de vía."));
      v.Escribir(6, QStringLiteral("CALLE"));
    } else {
      v.ComprobarTipoVia(6);
    }
  });
  reglas << Propia([](Validacion& v) {
    if (!v.Vacio(7)) v.ComprobarTipoNumeracion(64, true);
  });
  reglas << Propia([](Validacion& v) {
    if (v.Vacio(7)) return;
    const QString c = v.Recortado(29);
    if (c.isEmpty()) {
      v.Fallo(29, QStringLiteral("Se ha de informar la Autonomía."));
    } else if (c.size() == 1) {
      v.Fallo(29, QStringLiteral("La longitud del código de la Autonomía debe ser de dos dígitos."));
    } else {
      const bool digitos = c.size() == 2 && c.at(0).isDigit() && c.at(1).isDigit() && c.at(0).unicode() < 128 &&
                           c.at(1).unicode() < 128;
      const int n = digitos ? c.toInt() : 0;
      if (n < 1 || n > 20) v.Fallo(29, QStringLiteral("El código de la Autonomía es incorrecto."));
    }
  });
  reglas << Propia([](Validacion& v) {
    if (v.Vacio(7)) v.Fallo(7, QStringLiteral("Se ha de informar un domicilio."));
  });
  reglas << Propia([](Validacion& v) {
    v.ComprobarPeriodoImpositivo(32);
    if (!v.Vacio(32) && v.Recortado(31) != QLatin1String("Individual"))
      v.Fallo(31, QStringLiteral("Si existe Periodo Impositivo la renta ha de ser Individual."));
  });
  reglas << Propia([](Validacion& v) { v.OrdenarCuentaBancaria(15, 22, 23, 24, 53); });
  return reglas;
}

}  // namespace vex
