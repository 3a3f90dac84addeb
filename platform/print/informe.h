#pragma once
// Banded reports: a report is data (its sections and their controls, each with a name, a kind,
// a rectangle in twips, a font, colours, border and back styles, an alignment, a bound column
// and its format pattern), read from the text definitions described in README.md. The code finds
// sections and controls by name and changes their texts and colours before the report is laid
// out. A layout places the report header once, the page header and footer on every page (also
// with no rows), one detail band per row and the report footer after the last; the page count
// is known before anything is drawn, so the keywords "%p" (page), "%P" (pages) and "%D" (the
// long date) resolve on every page. A report wider than the paper is shrunk evenly to fit it.
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <variant>
#include <vector>

#include "platform/base/currency.h"
#include "platform/print/pagina_twips.h"

class QPainter;
class QPrinter;
class QWidget;

namespace vex {

// A colour as the classic controls keep it: a Windows colour value (red in the low byte).
QColor ColorDesdeWindows(long valor);
long ColorAWindows(const QColor& color);

// A value a report prints: nothing (Null), a text, an amount, a number or a date.
using ValorInforme = std::variant<std::monostate, QString, Currency, double, QDateTime>;

// The rows a report prints, one detail band each.
class DatosInforme {
 public:
  virtual ~DatosInforme() = default;
  virtual int Filas() const = 0;
  // The row's value of a column (by name, without regard to case); nothing when it has none.
  virtual ValorInforme Valor(int fila, const QString& columna) const = 0;
};

// Rows held in memory.
class TablaInforme : public DatosInforme {
 public:
  explicit TablaInforme(QStringList columnas = {});
  const QStringList& Columnas() const { return columnas_; }
  // A new row of empty values; its number.
  int NuevaFila();
  // The value of a column of a row; an unknown column is added.
  void Fijar(int fila, const QString& columna, ValorInforme valor);
  // By the column's position in Columnas().
  void Fijar(int fila, int columna, ValorInforme valor);
  int Filas() const override { return int(filas_.size()); }
  ValorInforme Valor(int fila, const QString& columna) const override;

 private:
  int Columna(const QString& nombre) const;
  QStringList columnas_;
  QHash<QString, int> posiciones_;  // by the name in lower case
  std::vector<std::vector<ValorInforme>> filas_;
};

enum class TipoControl { Etiqueta, Campo, Linea, Forma };

struct ControlInforme {
  QString nombre;
  TipoControl tipo = TipoControl::Etiqueta;
  QRect rect;       // twips from the section's top left corner
  QString texto;    // a label's caption; what a field without a column prints
  QString columna;  // a field's bound column
  QString formato;  // the pattern its numbers and dates print with
  EstiloTexto fuente;
  QColor colorTexto = Qt::black;
  QColor colorFondo = Qt::white;
  QColor colorBorde = Qt::black;
  bool fondoOpaco = false;
  bool bordeVisible = false;
  Qt::Alignment alineacion = Qt::AlignLeft;
  int grosor = 1;  // a border's or a line's width, in the printer object's pixels
};

struct SeccionInforme {
  QString nombre;
  int alto = 0;  // twips
  bool visible = true;
  std::vector<ControlInforme> controles;
  // By name without regard to case; null when absent.
  ControlInforme* Control(const QString& nombre);
  const ControlInforme* Control(const QString& nombre) const;
};

// An export the preview offers: an HTML file made from a template whose title and body
// keywords are replaced, or plain text.
struct FormatoExportacion {
  enum Tipo { Html, Texto };
  QString clave;
  Tipo tipo = Texto;
  QString descripcion;  // "Documento Excel (*.xls)"
  QString filtro;       // "*.XLS"
  QString plantilla;    // Html only
};
inline constexpr char kClaveTituloPlantilla[] = "<!--MSDBRPT_Template_Title-->";
inline constexpr char kClaveCuerpoPlantilla[] = "<!--MSDBRPT_Template_Body-->";

class Informe {
 public:
  // The section names the code relies on.
  static constexpr char kCabecera[] = "Informe", kPagina[] = "Pagina", kDetalle[] = "Detalle",
                        kPiePagina[] = "PiePagina", kPieInforme[] = "PieInforme";

  QString nombre;
  int ancho = 0;     // twips
  QString caption;   // names the preview window and becomes the exports' title
  QString tag;
  std::vector<SeccionInforme> secciones;
  std::vector<FormatoExportacion> formatos;

  SeccionInforme* Seccion(const QString& nombre);
  const SeccionInforme* Seccion(const QString& nombre) const;
  ControlInforme* Control(const QString& seccion, const QString& nombre);
  // The first control of that name in any section.
  ControlInforme* Control(const QString& nombre);
  // Sets a control's text; false when the report has no such control.
  bool FijarTexto(const QString& seccion, const QString& nombre, const QString& texto);
};

// A report definition read from its text; raises Error (err::TiposNoCoinciden) naming the line
// of a malformed definition.
Informe LeerInforme(const QString& definicion);
// The same from a file or a resource (UTF-8); raises Error (err::FicheroNoEncontrado) when it
// cannot be read.
Informe CargarInforme(const QString& ruta);

// A report laid out on pages of a printable size (twips): the pages are known before any is
// drawn.
class Maquetacion {
 public:
  // A band placed on a page: its section, the detail row it prints (-1 for the others) and its
  // top in the report's twips.
  struct Banda {
    const SeccionInforme* seccion;
    int fila;
    double y;
  };

  Maquetacion(const Informe& informe, const DatosInforme& datos, QSizeF imprimible,
              QDate hoy = QDate::currentDate());

  int Paginas() const { return int(paginas_.size()); }
  const std::vector<Banda>& Bandas(int pagina) const { return paginas_.at(pagina); }
  // The scale at which the report fits the paper's width (1 at most).
  double Escala() const { return escala_; }
  // What a label or field prints on that page (pages from 0).
  QString Texto(const ControlInforme& control, int fila, int pagina) const;
  // Draws page n on a painter whose coordinates are twips from the printable area's corner.
  void Dibujar(QPainter& painter, int pagina) const;

  // The texts of every band as lines (controls whose tops fall on one line), page after page:
  // what the exports write.
  struct Celda {
    QString texto;
    QRect rect;
    Qt::Alignment alineacion;
  };
  std::vector<std::vector<Celda>> Lineas() const;

 private:
  const Informe& informe_;
  const DatosInforme& datos_;
  QDate hoy_;
  double escala_ = 1;
  std::vector<std::vector<Banda>> paginas_;
};

// The printable area of a printer in twips.
QSizeF ImprimibleTwips(const QPrinter& impresora);

// Every page of the report on the program's printer, after its print dialog when asked (Error
// err::ImpresionCancelada when cancelled); Error err::ErrorImpresora when the job fails.
void ImprimirInforme(const Informe& informe, const DatosInforme& datos, bool conDialogo, QWidget* padre = nullptr);

// The exports' contents, in Windows-1252. Html: the template with its title keyword replaced by
// the title and its body keyword by a table of the report's lines. Texto: the lines, each text
// at its place (90 twips a column), CR LF after each.
QByteArray ExportarHtml(const Maquetacion& m, const QString& titulo, const QString& plantilla);
QByteArray ExportarTexto(const Maquetacion& m);
// The report laid out on the program's printer's page and exported to the file; raises Error
// (err::ErrorAccesoRuta) when the file cannot be written.
void ExportarInforme(const Informe& informe, const DatosInforme& datos, const FormatoExportacion& formato,
                     const QString& ruta);

}  // namespace vex
