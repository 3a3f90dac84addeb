#pragma once
// The evaluation of one model-100 page item: its value from the boxes, the person records or
// the calculation tables, shaped as the agency's file wants it and put in place of the item's
// placeholder in its line of the document (or its element removed when the value is empty).
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "declfiles/codigos100.h"
#include "platform/base/currency.h"

namespace vex {

struct Calculo;
class ElementosXml;
class HojasAuxiliares;

// What one file holds while it is built.
struct Fichero100 {
  explicit Fichero100(Calculo& calculo, const TablaCodigos100& tabla = CodigosModelo100())
      : c(calculo), codigos(tabla) {}
  Calculo& c;
  const TablaCodigos100& codigos;  // the item codes of columns 3 and 14
  LineasDeclaracion lineas;
  RegistrosPersona registros;
  int conyugeComputa = 0;
  QString plantilla;  // the section template
  // The element of the section template, as ExtraerElementoXml cuts it from plantilla.
  QString Elemento(const QString& tag, const QString& atributo = {});
  CotizacionesPersona cotizaciones;
  MesesFamilia mesesCotizacion{}, mesesMaternidad{};
  HojasAuxiliares* hojas = nullptr;  // the file's own copy of the code's auxiliary sheets
  // While the writer walks the file: the Persona (two characters) and the ClaveRenta of its
  // row, read once instead of for every item, and the seeks its items make. Unset, each item
  // reads the row and makes its own seeks.
  std::optional<QString> personaFila, claveRenta;
  std::optional<BusquedasFichero100> busquedas;

 private:
  // The cut elements of plantilla's text, while plantilla shares its buffer with them (a change
  // of plantilla gives it a buffer of its own, and the elements are looked up again).
  std::shared_ptr<const ElementosXml> elementos_;
};

// The block being filled and whose data it describes.
struct Bloque100 {
  int bloque = 1;
  QString clavePersona;
  QString nifDeclarante, nifConyuge;
  QString codigoTitular = QStringLiteral("2");
  std::vector<Currency> casillas;      // CasillasPersona
  std::vector<Currency> casillasOtro;  // CasillasOtro
};

// Evaluates item numeroItem of page pagina of PlantillaImpresion into block b. An error that
// is not retried sets GeneracionAbortada.
void GeneradorImpresion100(Fichero100& f, Bloque100& b, int pagina, int numeroItem);

// The item's value as its element of the file writes it for the item's kind and length.
QString CampoDelFichero100(const QString& valor, const QString& tipo, int longitud);

// XML text of a value: "&", "<", ">" and the double quote as entities.
QString EscaparXml(const QString& texto);

}  // namespace vex
