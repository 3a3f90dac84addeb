#include "shell/utilidades_bd.h"

#include "platform/ui/mensajes.h"
#include "shell/analizar_bd.h"
#include "shell/bases_datos.h"
#include "shell/buscar.h"
#include "shell/tel_email.h"

namespace vex {

void BuscarUnValor() {
  Buscar ventana;
  MostrarModal(ventana);
}

bool AnalizarBasesDatos(LectorEspacioLibre espacioLibre) {
  CerrarBDs();
  {
    AnalizarBD ventana(nullptr, std::move(espacioLibre));
    MostrarModal(ventana);
  }
  return AbrirBDs() == -1;
}

void MostrarTelEmail(MarcadorTelefono& marcador) {
  TelEmail ventana(marcador);
  if (ventana.Preparar()) MostrarModal(ventana);
}

}  // namespace vex
