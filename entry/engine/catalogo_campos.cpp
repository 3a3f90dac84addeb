#include "entry/engine/catalogo_campos.h"

#include <QWidget>

#include "editions/catalogo/catalogo.h"
#include "entry/engine/campos.h"
#include "entry/engine/listas.h"

namespace vex {

namespace {

constexpr char kInmobiliario[] = "Inmobiliario";

}  // namespace

void CatalogoCamposInmobiliario(QWidget& formulario) {
  formulario.setProperty("KeyPreview", true);
  formulario.setProperty("AutoRedraw", true);
  if (formulario.objectName() != QLatin1String(kInmobiliario)) return;
  DefinirCamposCatalogo(formulario, QString::fromLatin1(kInmobiliario));
}

void CatalogoCampos(QWidget& formulario) {
  formulario.setProperty("KeyPreview", true);
  formulario.setProperty("AutoRedraw", true);
  const QString nombre = formulario.objectName();
  if (nombre == QLatin1String(kInmobiliario)) {
    CatalogoCamposInmobiliario(formulario);
    return;
  }
  DefinirCamposCatalogo(formulario, nombre);
}

void DefinirCamposCatalogo(QWidget& formulario, const QString& nombre) {
  const CatalogoEdicion* catalogo = CatalogoActual();
  if (!catalogo) return;
  for (const CampoCatalogo& c : catalogo->Campos(nombre)) {
    // The list's items are asked for anew on every row, as the message of an unknown list
    // belongs to each field that names it.
    const QString especificacion =
        c.lista.isEmpty() ? QStringLiteral("@") : EspecificacionListaValores(c.lista, c.filas);
    DefinirCampo(formulario, c.ayuda, c.indice, c.columna, c.tipo.leftJustified(5, u' '), especificacion);
  }
}

}  // namespace vex
