#include "results/instalar.h"

#include "entry/register/entrada_datos.h"
#include "platform/ui/mensajes.h"
#include "results/precalculo.h"

namespace vex {

void InstalarPrecalculo() {
  GanchosEntradaDatos().precalculo = [](const QString& codigo) {
    Precalculo ventana;
    ventana.FijarTag(codigo.trimmed());
    MostrarModal(ventana);
  };
}

}  // namespace vex
