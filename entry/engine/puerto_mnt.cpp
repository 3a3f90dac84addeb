/*
 * Loads each section form the virtual factory makes, passing a null one through.
 */
#include "entry/engine/puerto_mnt.h"

#include "entry/engine/formulario_mnt.h"

namespace vex {

std::unique_ptr<FormularioMnt> PuertoMnt::FormularioSeccion(int indice) {
  std::unique_ptr<FormularioMnt> f = CrearFormularioSeccion(indice);
  if (f) f->Cargar();
  return f;
}

}  // namespace vex
