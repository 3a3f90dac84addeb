#pragma once
// What the data-entry engine keeps on a form's own controls, found by their names so that any
// form with the same controls (the register form, the section forms) works alike: the field
// controls "Cmp_<index>", and the marks kept in the dynamic property "Tag" of four labels:
// "LbOp_1" the changed mark ("*" while the shown record holds unsaved changes), "LbOp_0" the
// value the focused field had when it got the focus, "LbMov_0" the index of the field that last
// had the focus (empty before any) and "LbVEX" the loading flag ("0" while a record is being
// written into the fields). A form without one of these labels simply keeps no such mark.
#include <QString>

class QWidget;

namespace vex {

// The last index of the field arrays that the show and save loops visit.
inline constexpr int kUltimoCmp = 330;

// The form's control of that name, searched among all its descendants; nothing when missing.
QWidget* ControlDe(const QWidget& formulario, const QString& nombre);
// Element i of a control array: "<nombre>_<i>".
QWidget* ControlDe(const QWidget& formulario, const QString& nombre, int indice);

// The "Tag" property of a control of the form; empty when the form lacks it.
QString TagDe(const QWidget& formulario, const QString& control);
void FijarTagDe(QWidget& formulario, const QString& control, const QString& valor);

// The changed mark.
bool RegistroModificado(const QWidget& formulario);
void MarcarModificado(QWidget& formulario, bool modificado);
// The last focused field as an index: an empty mark becomes "1" first.
int UltimoCampo(QWidget& formulario);
// Gives the focus to the last focused field when it is enabled (and, with visible, shown).
void EnfocarUltimoCampo(QWidget& formulario, bool exigirVisible = false);

}  // namespace vex
