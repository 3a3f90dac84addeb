/*
 * Opens the agency's validation window with this object's own direct-filing service, which the
 * window borrows by reference or copies as its signature says.
 */
#include "app/puerto_declaraciones.h"

#include "agency/validar_pat.h"

namespace vex {

void DeclaracionesConAgencia::ValidarPat(const QString& carpeta, const QString& pares, EntradaAbierta* entrada) {
  MostrarValidarPat(carpeta, pares, directa_, entrada);
}

}  // namespace vex
