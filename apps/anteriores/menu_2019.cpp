#include "apps/anteriores/menu_2019.h"

#include "platform/base/textos.h"
#include "platform/ui/mensajes.h"
#include "shell/actualizador_ediciones.h"
#include "shell/bases_datos.h"
#include "shell/copia_piezas.h"
#include "shell/globales.h"
#include "shell/menu_principal.h"
#include "shell/principal.h"
#include "transfer/ventana_codigos_ex.h"

namespace vex {

void ActualizarManual() {
  {
    BuscarUpdate f;
    MostrarModal(f);
  }
  if (FormResult.isEmpty()) return;
  const QString programa = Recortar(FormResult);
  FormResult.clear();
  if (Principal* p = VentanaPrincipal()) p->ActualizarVersion(programa);
}

bool CopiaConBasesCerradas(int item) {
  PunteroEspera();
  CerrarBDs();
  if (item == 5) {
    FicheroSeparar f;
    MostrarModal(f);
  } else {
    FicheroJuntar f;
    MostrarModal(f);
  }
  if (AbrirBDs() != -1) return false;
  PunteroNormal();
  return true;
}

void InstalarMenu2019() {
  AnadirOpcionMenu({21, "Actualizar versión", 3, false});
  AnadirOpcionMenu({25, "Importación aplicaciones externas", 3, false});
  GanchosPrincipal& g = Ganchos();
  g.Entradas[21] = [] { ActualizarManual(); };
  g.Entradas[25] = [] { AbrirImportacionExterna(); };
  for (int item : {5, 6}) g.MnBD[item] = [item] { return CopiaConBasesCerradas(item); };
}

}  // namespace vex
