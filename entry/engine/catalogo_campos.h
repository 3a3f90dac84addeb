#pragma once
// Binding a data-entry form's field controls to their columns from the edition's field
// catalogue, chosen by the form's name.
#include <QString>

class QWidget;

namespace vex {

// Sets the form's "KeyPreview" and "AutoRedraw" properties, then defines every field the
// catalogue lists for the form's name (objectName, compared exactly) with DefinirCampo. The
// property form "Inmobiliario" is handed to CatalogoCamposInmobiliario; a name the catalogue
// does not know gets no definitions.
void CatalogoCampos(QWidget& formulario);
// The definitions of the catalogue's rows of that form name, on the given form.
void DefinirCamposCatalogo(QWidget& formulario, const QString& nombre);

// The property form's routine of its own: the same two properties, then, only on a form named
// "Inmobiliario", the catalogue's rows of that name.
void CatalogoCamposInmobiliario(QWidget& formulario);

}  // namespace vex
