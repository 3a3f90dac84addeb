#pragma once
// Printing an official form on pre-printed continuous paper in a dot-matrix printer: each sheet
// a page of 70 lines of 80 characters sent as raw text in the printer's code page to the
// program's printer queue, stopping after a line with something on it for the adviser to align
// the paper. Model 102 is filled as a PDF form instead (formularios_pdf.h).
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "results/formularios.h"
#include "results/formularios_pan.h"

namespace vex {

class ImpresosPan;

inline constexpr int kLineasPagina = 70;
inline constexpr int kColumnasPagina = 80;

// A numeric value wider than its field: printed as "*" in every place of it.
struct CampoDesbordado {
  int hoja;
  int campo;  // IndexCampo
};

// The program's printer takes continuous paper (tractor feed); otherwise the adviser is asked
// and may choose another printer. False: do not print.
bool ComprobarImpresoraMatricial();

// The field into the page (kLineasPagina texts of kColumnasPagina characters): line PCurrY / 255
// rounded half up, column PCurrX \ 150 + 1. A place outside the page is reported and the field
// left out; a numeric value too wide for it is noted in desbordados.
void ErrIPresentarvalor1(const Impreso& imp, int hoja, int slot, QStringList& pagina,
                         std::vector<CampoDesbordado>& desbordados);
// How a raw listing ended.
enum class FinListado { Completo, Cancelado, Fallido };

// Pages of lines sent raw to the program's printer queue as jobs named `nombre`, each line with
// CR LF in the printer's code page. After a line with something on it, while the adviser asks
// for it, the print stops for the paper to be aligned ("Cuadrar el Impreso"): Yes asks again
// after the next such line, No goes on without asking, Cancel feeds the sheet out and ends.
// Every queue spools, so the job is closed before each question and the print goes on in a new
// job of the same name. A queue that cannot be opened, a write or a close the scheduler refuses:
// its message and Fallido. `pagina(i)` gives page i (from 0) when it is reached.
FinListado ImprimirCuadrando(const QString& nombre, int paginas, const std::function<QStringList(int)>& pagina);

// The page of a sheet.
QStringList PaginaImpresa(const Impreso& imp, int hoja, std::vector<CampoDesbordado>& desbordados);

// "I&mprimir" for every model but 102; papel "H" sheet by sheet, "C" continuous (the document's
// name only).
void OpImprimir(Impreso& imp, const QString& papel = QStringLiteral("H"));

// The window's "I&mprimir" (model 102 through the PDF filler, the others on the raw queue) and
// "Imp&ortar" (OpImportar).
class ImpresionFormularios final : public PuertoFormularios {
 public:
  bool ImprimirDisponible() const override { return true; }
  void Imprimir(ImpresosPan& ventana) override;
  bool ImportarDisponible() const override { return true; }
  void Importar(ImpresosPan& ventana) override;
  std::optional<QString> Calculadora(const QString& inicial) override;
};

}  // namespace vex
