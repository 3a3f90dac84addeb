#pragma once
// A line of the model-100 document. The long lines are elements of the section template whose
// placeholders the items fill one after another: hundreds of leaves on one line, each value
// written in place of its placeholder and each empty value's element removed. Done on the text,
// each of those steps searches and rebuilds thousands of characters. Such a line keeps instead
// the element's form, parsed once per text (its leaves, their names and placeholders), and what
// each item wrote into it; its text is made when it is asked for, the same as the text
// operations would have left it. A line whose text is of another form, or that receives a value
// that could be taken for markup or a placeholder, is worked as text.
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace vex {

class LineaDeclaracion {
 public:
  LineaDeclaracion();
  LineaDeclaracion(const LineaDeclaracion& otra);
  LineaDeclaracion& operator=(const LineaDeclaracion& otra);
  LineaDeclaracion(LineaDeclaracion&&) noexcept;
  LineaDeclaracion& operator=(LineaDeclaracion&&) noexcept;
  ~LineaDeclaracion();

  bool Vacia() const;
  // The text, to be read or changed as text: a line kept in its element's form becomes text.
  QString& Texto();
  // The text as it stands, the line keeping its form.
  QString Copia() const;
  // Whether the line is kept in its element's form (what it holds is the same either way).
  bool EnForma() const { return estado_ != nullptr; }

  // The value of an item in place of its placeholder clave ("#KEY#"): every occurrence when the
  // value is not empty (or the line is); otherwise the first occurrence goes, and with it every
  // empty element of the name that holds it, and the lines that leaves blank.
  void Sustituir(const QString& clave, const QString& valor);
  // Every occurrence of the placeholder replaced by the value, empty or not.
  void Reemplazar(const QString& clave, const QString& valor);

 private:
  struct Forma;
  struct Estado;
  // The line in its element's form when it has one and is long enough for it to pay.
  Estado* ConForma();
  void ComoTexto();

  QString texto_;  // the text while the line is no form's
  std::unique_ptr<Estado> estado_;
  bool sinForma_ = false;  // the text was looked at and has none, until it is changed
};

// A placeholder: "#", one or more letters, digits or "_", "#".
bool EsMarcador100(QStringView v);

// An empty value's placeholder (at marca, largo characters) taken out of a line of text, then the
// empty elements of its name and the lines they leave blank: QuitarElementoXml's result on the
// line without the placeholder. A line that ends in CR LF is one an earlier removal left (the
// template's elements end with their end tag, and no value holds a line end), so without blank
// lines: for it only the lines this removal empties go, where they stand, instead of the whole
// line being copied and read again.
void QuitarVacioEnLinea100(QString& linea, const QString& nombre, qsizetype marca, qsizetype largo);

}  // namespace vex
