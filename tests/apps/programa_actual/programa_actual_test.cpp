// The newest program's roads: every entry and popup item of its main menu reaches its window.
#include "tests/apps/comun/oficina_programa.h"

namespace vex::prueba {

std::vector<Camino> CaminosEdicion() {
  return {
      {nullptr, 0, Abre::Formulario, "EntradaDatos"},
      {nullptr, 1, Abre::Formulario, "NumRefAEAT"},
      {nullptr, 2, Abre::Formulario, "RefBorrador2"},
      {nullptr, 3, Abre::Formulario, "ConsultasAEAT"},
      {nullptr, 4, Abre::Formulario, "EntradaLimites"},
      {nullptr, 5, Abre::Formulario, "ImpresosPan", Abre::Formulario, "SelecSocio"},
      {nullptr, 6, Abre::Formulario, "Colores"},
      {nullptr, 7, Abre::Formulario, "LimitesMat"},
      {nullptr, 9, Abre::Formulario, "BrwMnt"},
      {nullptr, 10, Abre::Formulario, "LimitesCod"},
      {nullptr, 11, Abre::Formulario, "SelecUnCodigo"},
      {nullptr, 12, Abre::Formulario, "LimitesCod"},
      {nullptr, 13, Abre::Mensaje, "No existen importes pendientes de compensar."},
      {nullptr, 14, Abre::Formulario, "TomaDeDatos"},
      {nullptr, 15, Abre::Menu, "MnCod"},
      {nullptr, 16, Abre::Formulario, "TelEmail"},
      {nullptr, 17, Abre::Mensaje, "No se encuentra el fichero: "},
      {nullptr, 18, Abre::Mensaje, "No se encuentra el fichero: "},
      {nullptr, 19, Abre::Lanzador, "/Manual.Pdf"},
      {nullptr, 20, Abre::Menu, "MnBD"},
      {nullptr, 22, Abre::Lanzador, "/KWO23.htm"},
      {nullptr, 23, Abre::Formulario, "AcercaDe"},
      {nullptr, 24, Abre::Formulario, "ImpresosPan", Abre::Formulario, "SelecCodigo"},
      {nullptr, 26, Abre::Formulario, "RevisionRentas"},
      {nullptr, 51, Abre::Formulario, "ModelosPresentados"},
      {nullptr, 100, Abre::Mensaje, "El aplicativo no se encuentra disponible"},
      {nullptr, 110, Abre::Formulario, "CambiarDir"},
      {nullptr, 111, Abre::Formulario, "TraspasoEjer"},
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
      {"MnDatosFiscales", 0, Abre::Mensaje, "Han de estar informados el NIF"},
      {"MnDatosFiscales", 1, Abre::Mensaje, "Han de estar informados el NIF"},
  };
}

}  // namespace vex::prueba
