#include "shell/utilidades_bd.h"

#include "platform/ui/mensajes.h"
#include "shell/analizar_bd.h"
#include "shell/bases_datos.h"
#include "shell/buscar.h"
#include "shell/principal.h"
#include "shell/tel_email.h"

namespace vex {

void InstalarUtilidadesBD(AccionesPrincipal& principal, MarcadorTelefono& marcador, LectorEspacioLibre espacioLibre) {
  AccionesPrincipal& g = principal;
  g.BuscarValor = [] {
    Buscar ventana;
    MostrarModal(ventana);
  };
  // The databases are held exclusively while the window works on them.
  g.AnalizarBaseDatos = [espacioLibre = std::move(espacioLibre)] {
    CerrarBDs();
    {
      AnalizarBD ventana(nullptr, espacioLibre);
      MostrarModal(ventana);
    }
    return AbrirBDs() == -1;
  };
  // The list is read before the window shows: a register with nobody to list shows nothing.
  g.Entradas[16] = [&marcador] {
    TelEmail ventana(marcador);
    if (ventana.Preparar()) MostrarModal(ventana);
  };
}

}  // namespace vex
