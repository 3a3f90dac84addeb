#include "shell/utilidades_bd.h"

#include "platform/ui/mensajes.h"
#include "shell/buscar.h"
#include "shell/principal.h"
#include "shell/tel_email.h"

namespace vex {

void InstalarUtilidadesBD() {
  GanchosPrincipal& g = Ganchos();
  g.BuscarValor = [] {
    Buscar ventana;
    MostrarModal(ventana);
  };
  // The list is read before the window shows: a register with nobody to list shows nothing.
  g.Entradas[16] = [] {
    TelEmail ventana;
    if (ventana.Preparar()) MostrarModal(ventana);
  };
}

}  // namespace vex
