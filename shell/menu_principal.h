#pragma once
// The main window's menu: its entries grouped under their titles, the office's other
// applications named by the settings, and the earlier editions found in the program folder.
#include <QString>
#include <span>
#include <vector>

namespace vex {

// The main menu's entries by their label's index (LbOp_n), which is their identity: settings and
// the command line carry these numbers, and 100 to 103 name their settings' keys.
enum class OpMenu : int {
  EntradaDatos = 0,
  NumeroReferencia = 1,
  DatosFiscalesNuevos = 2,
  EstadoDeclaracion = 3,
  Modelos100y714 = 4,
  Modelo102 = 5,
  CambiarColor = 6,
  Maternidad = 7,
  FichaContribuyente = 9,
  ListadoContribuyentes = 10,
  ResumenDatos = 11,
  ResultadoDeclaraciones = 12,
  ImportesPendientes = 13,
  TomaDatos = 14,
  GestionCodigos = 15,
  TelefonosEmail = 16,
  EdicionCartas = 17,
  EtiquetasPostales = 18,
  ManualAgencia = 19,
  UtilidadesBD = 20,
  ActualizarManual = 21,
  ManualAyuda = 22,
  AcercaDe = 23,
  Modelo108 = 24,
  ImportacionExterna = 25,
  RevisionRentas = 26,
  ModelosEnviados = 51,
  Aplicacion100 = 100,
  Aplicacion101 = 101,
  Aplicacion102 = 102,
  Aplicacion103 = 103,
  CambiarDirectorio = 110,
  TraspasoDatos = 111,
  EjerciciosAnteriores = 112,
  ActualizarVersion = 113,
  WebSoporte = 120,
  CorreoSoporte = 121,
};

// The titles the entries go under, left to right.
enum class GrupoMenu : int { DatosGenerales, AccesosAEAT, Listados, Utilidades, AccederA };
inline constexpr const char* kTitulosMenu[] = {"Datos generales", "Accesos a la A.E.A.T.", "Listados", "Utilidades",
                                               "Acceder a ..."};

// Who does what an entry opens.
enum class AccionMenu {
  Ventana,   // the main window itself, always at hand (its colours, a program or address the settings name)
  Pasos,     // the main window, over the program's own steps (data entry, the print dialog, the popups…)
  Programa,  // the program's menu: AccionesPrincipal::Entradas[entry], disabled while missing
  Edicion,   // likewise, and shown only in an edition whose menu fills it
};

struct OpcionMenu {
  OpMenu opcion;
  const char* titulo;    // caption as designed; empty for an entry the settings name
  GrupoMenu grupo;
  bool contribuyentes;   // does nothing unless the register holds a taxpayer
  AccionMenu accion;
};

// Every entry, in the order they are shown.
std::span<const OpcionMenu> OpcionesMenu();
// The entry of that index; null for an index no entry has.
const OpcionMenu* BuscarOpcion(OpMenu opcion);

// The items of the popups "Gestión de Códigos" (MnCod) and "Utilidades para Base de Datos"
// (MnBD), by their numbers (MnCod_n, MnBD_n).
enum class ItemCodigos : int { Duplicar = 0, Cambiar = 5, Importar = 10, Exportar = 15 };
enum class ItemUtilidadesBD : int { BuscarValor = 0, CopiaSeguridad = 5, RestaurarCopia = 6, Analizar = 10 };

template <typename Item>
struct ItemMenu {
  Item item;
  const char* titulo;
  bool contribuyentes;
};
std::span<const ItemMenu<ItemCodigos>> ItemsCodigos();
std::span<const ItemMenu<ItemUtilidadesBD>> ItemsUtilidadesBD();

// The office's other applications and the supplier's addresses, as the settings name them.
// Section [Aplicaciones] of "VEX.INI": "Titulo100" … "Titulo103" (captions of entries 100 to 103),
// "Programa100" … (their program stems), "Ventana100" … (their window titles, the caption when
// missing); "ProgramaCartas", "VentanaCartas", "ProgramaEtiquetas", "VentanaEtiquetas" (entries
// 17 and 18); "TituloWeb" and "Web" (entry 120), "TituloCorreo" (entry 121, whose address is
// [General] "EmailSoporte").
QString AjusteAplicaciones(const QString& clave);
QString TituloOtraAplicacion(OpMenu opcion);
QString ProgramaOtraAplicacion(OpMenu opcion);
QString VentanaOtraAplicacion(OpMenu opcion);

// The file of that name in the folder (ending in "/"), its name compared without regard to
// case; empty when missing.
QString BuscarFichero(const QString& carpeta, const QString& nombre);
// The program of that name in the folder, its name compared without regard to case and found
// also without a final ".exe" (the programs of this platform have none); empty when missing.
QString BuscarPrograma(const QString& carpeta, const QString& nombre);

struct ExeAnterior {
  QString titulo;  // the popup item's caption
  QString ruta;    // the program
};
// The earlier editions in the program folder: "KWO" + year + ".Exe" from the campaign year
// before the running edition's down, while the year is above 2000, at most five.
std::vector<ExeAnterior> ExesAnteriores(const QString& carpeta, int campana);

}  // namespace vex
