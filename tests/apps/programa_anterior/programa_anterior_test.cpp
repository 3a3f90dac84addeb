// An earlier edition's roads: what the edition offers reaches its window, and the entries of the
// calculation, the declarations, the result screens and the agency's exchanges, which these
// editions leave out, are disabled and say so.
#include "editions/edicion.h"
#include "tests/apps/comun/oficina_programa.h"

namespace vex::prueba {

std::vector<Camino> CaminosEdicion() {
  std::vector<Camino> caminos = {
      {nullptr, 0, Abre::Formulario, "EntradaDatos"},
      {nullptr, 6, Abre::Formulario, "Colores"},
      {nullptr, 14, Abre::Formulario, "TomaDeDatos"},
      {nullptr, 15, Abre::Menu, "MnCod"},
      {nullptr, 16, Abre::Formulario, "TelEmail"},
      {nullptr, 17, Abre::Mensaje, "No se encuentra el fichero: "},
      {nullptr, 18, Abre::Mensaje, "No se encuentra el fichero: "},
      {nullptr, 19, Abre::Lanzador, "/Manual.Pdf"},
      {nullptr, 20, Abre::Menu, "MnBD"},
      {nullptr, 22, Abre::Mensaje, "No se ha encontrado el fichero de ayudas"},
      {nullptr, 23, Abre::Formulario, "AcercaDe"},
      {nullptr, 100, Abre::Mensaje, "El aplicativo no se encuentra disponible"},
      {nullptr, 110, Abre::Formulario, "CambiarDir"},
      {nullptr, 112, Abre::Mensaje, "No existen programas de ejercicios anteriores."},
      {nullptr, 113, Abre::Ajustes, nullptr},
      {nullptr, 120, Abre::Lanzador, "https://www.vex.example/"},
      {nullptr, 121, Abre::Lanzador, "mailto:soporte@vex.example"},
      {"MnCod", 0, Abre::Formulario, "CambiarDuplicarCodigo"},
      {"MnCod", 5, Abre::Formulario, "CambiarDuplicarCodigo"},
      {"MnCod", 10, Abre::Formulario, "TraspasarCodigos"},
      {"MnCod", 15, Abre::Formulario, "TraspasarCodigos"},
      {"MnBD", 0, Abre::Formulario, "Buscar"},
      {"MnBD", 10, Abre::Formulario, "AnalizarBD", Abre::Mensaje, "IMPORTANTE !!!"},
  };
  for (int sinVentana : {1, 2, 3, 4, 5, 7, 9, 10, 11, 12, 13, 24, 26, 51})
    caminos.push_back({nullptr, sinVentana, Abre::Nada, nullptr});
  for (int item : {0, 1}) caminos.push_back({"MnDatosFiscales", item, Abre::Nada, nullptr});
  // The fiscal-year 2019 edition's year transfer would read fiscal year 2018's, outside the
  // system; that edition alone has the manual updater, the import of the agency's files and the
  // backup in pieces with its restore.
  if (EdicionActual().ejercicio == 2019) {
    caminos.push_back({nullptr, 111, Abre::Nada, nullptr});
    caminos.push_back({nullptr, 21, Abre::Formulario, "BuscarUpdate"});
    caminos.push_back({nullptr, 25, Abre::Formulario, "TraspasarCodigosEx"});
    caminos.push_back({"MnBD", 5, Abre::Formulario, "FicheroSeparar"});
    caminos.push_back({"MnBD", 6, Abre::Formulario, "FicheroJuntar"});
  } else {
    caminos.push_back({nullptr, 111, Abre::Formulario, "TraspasoEjer"});
  }
  return caminos;
}

}  // namespace vex::prueba
