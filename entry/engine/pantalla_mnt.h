#pragma once
// The look shared by the register form and the section forms: section tabs, operation and
// navigation bars, the taxpayer title, the fiscal-year caption and the help line, and the
// routines that keep it current. Each works over the controls it finds by name and passes over
// the ones a form lacks.
#include <QString>

class QWidget;

namespace vex {

class EntradaAbierta;
namespace jet {
class Recordset;
}

// Look of a data-entry form; called when it loads, before its field catalogue. An edition's own
// look follows, from the form's port (PuertoMnt::Pantalla), as after HabilitarOperaciones
// (PuertoMnt::Operaciones).
void IniPantallaMnt(QWidget& formulario);
// The help line "LbAyuda" and its icon "ImInfo".
void IniAyudaPantalla(QWidget& formulario);
// Tabs, navigation and operations 1, 2, 4 to 8 follow the flag; "Nuevo" (3) is always
// enabled and "SALIR" (0) untouched; the print and selection pictures shown or hidden.
void HabilitarOperaciones(QWidget& formulario, bool habilitar);
// The fields (the register form keeps its code field enabled) and the register check boxes.
void HabilitarCampos(QWidget& formulario, bool habilitar);
// Empties every field, hides the list and empties the code label.
void LimpiarCampos(QWidget& formulario);
// A form opened from the result screen ("LbDesde" "PC"): no tabs, no calculation, no preview.
void BloquearDesdePrecalculo(QWidget& formulario);
// Underlines the tabs of the sections where the taxpayer has rows.
void PresentaHayReg(const QString& codigo, QWidget& formulario);
// The record count in brackets at the end of the caption, replacing an earlier one.
void TituloConRegistros(QWidget& formulario, const jet::Recordset& rs);
// "  " + code + " - " + surnames + ", " + name of the taxpayer form; the code alone without name
// data.
QString TituloContribuyente(const EntradaAbierta* entrada);
// "PRIMERO", "ANTERIOR ", "BUSCAR", "SIGUIENTE", "ULTIMO", "SALIR", "ELIMINAR", "GRABAR",
// "NUEVO", "CALCULO" for 0 to 9; empty otherwise.
QString NombreOperacion(int indice);
void RutinaVacia();
// A report window: the screen's height less 800 twips, 13000 twips wide (17500 wide), centred
// with the offsets on a screen more than 8000 twips high.
void AjustarFormInforme(QWidget& ventana, int arriba, int izquierda, bool ancho);

// Captions of the section tabs 0 to 13.
QString TituloPestana(int indice);

}  // namespace vex
