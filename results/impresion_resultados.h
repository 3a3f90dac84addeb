#pragma once
// The printed result pages: the income-tax or wealth-tax page shown on the result screen laid
// out on one sheet as the screen lays it out (its labels' places at 15 twips a pixel), under a
// header and over the office's footer; the comparison page as a picture of the window. The
// summary window prints its grid with the same pieces.
#include <QString>

#include "platform/print/pagina_twips.h"
#include "results/precalculo.h"

class QLabel;
class QRectF;
class QWidget;

namespace vex {

class Composicion;

// The "&Imprimir" of the result screen for the shown page (0, 1 or 2).
void ImprimirResultados(Precalculo& pantalla, int pagina);
// Page 0 or 1 after the print dialog.
void ImprimirLiquidacion(Precalculo& pantalla);

// The footer at the sheet's own scale: a rule 300 twips above the bottom of the printable area,
// under it the long date on the left and the office's name ([General] "NombreDespacho") ending
// 400 twips before the right edge.
void ImprimirMarco(PaginaTwips& pagina);
// Shrinks the composition evenly when it does not fit above the footer, draws it, and prints
// the footer.
void ImprimirConMarco(const Composicion& composicion, PaginaTwips& pagina);

// A control's place in twips within its parent.
QRectF GeometriaTwips(const QWidget& control);
// The style at its own size, or smaller when the text at that size is wider than ancho twips.
EstiloTexto EstiloQueCabe(const QString& texto, EstiloTexto estilo, double ancho);
// An amount label's text in Courier New 8, whole, right-aligned in the label's own width from
// (x, y); smaller when wider than the label.
void ComponerImporte(Composicion& composicion, const QLabel& etiqueta, double x, double y, bool negrita,
                     bool cursiva);

// The result screen's "&Imprimir" (ImprimirResultados) and "&Resumen" (the summary window).
class VentanasResultados final : public PuertoResultados {
 public:
  bool ImprimirDisponible() const override { return true; }
  void Imprimir(Precalculo& pantalla, int pagina) override;
  bool ResumenDisponible() const override { return true; }
  bool Resumen(Precalculo& pantalla, const QString& lista) override;
};

}  // namespace vex
