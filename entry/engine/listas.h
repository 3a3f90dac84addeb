#pragma once
// The value lists of the current edition as the data-entry forms use them: a list's items, the
// list part a list field carries behind its type code, and the SQL that shows a list
// column by its display texts.
#include <QString>

namespace vex {

class CatalogoEdicion;

// The field catalogue and value lists of the edition this program was built for; none when the
// build carries no data for it.
const CatalogoEdicion* CatalogoActual();

// The items of the named list ("display|code|display|code…"); the name is compared upper-cased.
// An unknown name shows "No se han encontrado los elementos de la lista " and the name, and
// gives an empty text.
QString ListaValores(const QString& nombre);

// "****", the two-digit row count and the list's items.
QString EspecificacionListaValores(const QString& nombre, int filas);

// A select-list fragment that decodes a list column into its display texts:
// ",iif(Col='c1','t1',iif(Col='c2','t2','')) as vCol". Empty for a list without items.
QString ExpresionListaSQL(const QString& lista, const QString& columna);

}  // namespace vex
