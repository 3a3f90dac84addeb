#include "results/instalar.h"

#include "entry/engine/secciones.h"
#include "platform/ui/mensajes.h"
#include "results/precalculo.h"

namespace vex {

void InstalarPrecalculo() {
  GanchosMantenimiento().precalculo = [](const QString& codigo) {
    Precalculo ventana;
    ventana.FijarTag(codigo.trimmed());
    MostrarModal(ventana);
  };
}

}  // namespace vex
