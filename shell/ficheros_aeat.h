#pragma once
// The fields of the tax agency's files and the normalisation of the texts that go into them.
//
// A field is described by a type letter, a length and a decimal count, as the page and section
// templates give them. CampoFicheroAEAT writes a value of the model-100 XML file, where a
// number takes as many digits as it has; CampoFicheroAEAT2 writes a fixed-width field of a
// record, where a number that does not fit its positions raises error 6 (Desbordamiento, with
// a description naming the value and the field) instead of losing its leading digits.
#include <QString>
#include <QVariant>

#include "platform/base/currency.h"

namespace vex {

// An exact decimal number: the integer digits without leading zeros (none below one) and the
// decimals without trailing zeros.
struct NumeroDecimal {
  bool negativo = false;
  QByteArray entero;
  QByteArray fraccion;
};

// A field's value as the generators hand it: a text or a number. A double counts with the 15
// significant digits the runtime printed it with; integers and amounts exactly.
class ValorCampo {
 public:
  ValorCampo(const QString& texto) : texto_(texto) {}
  ValorCampo(const char* texto) : texto_(QString::fromUtf8(texto)) {}
  ValorCampo(double numero);
  ValorCampo(int numero) : ValorCampo(qint64(numero)) {}
  ValorCampo(qint64 numero);
  ValorCampo(Currency importe);
  // A database value: numbers as numbers, a null as an empty text, anything else as its text.
  ValorCampo(const QVariant& valor);

  bool EsNumero() const { return numero_; }
  const NumeroDecimal& Numero() const { return decimal_; }
  const QString& Texto() const { return texto_; }

 private:
  bool numero_ = false;
  NumeroDecimal decimal_;
  QString texto_;
};

// The value's text for an element of the model-100 XML file.
QString CampoFicheroAEAT(const ValorCampo& valor, const QString& tipo, int longitud, int decimales);
// The value as a fixed-width field of a tax-agency record; error 6 when a number does not fit.
QString CampoFicheroAEAT2(const ValorCampo& valor, const QString& tipo, int longitud, int decimales);

// The text reduced to the characters the agency accepts, accents folded.
QString NormalizarTexto(const QString& texto);
// Upper-cased, accented capitals folded by their Windows-1252 codes.
void MayusculasSinAcentos(QString& texto);
// Each run of blanks turned into one blank, the result trimmed.
QString CompactarBlancos(const QString& texto);
QString QuitarBlancos(const QString& texto);
// The text reduced to the alphabet of a name, an address or a number.
QString NormalizarNombre(const QString& texto);
QString NormalizarDireccion(const QString& texto);
QString NormalizarNumero(const QString& texto);

// True when the file can be opened for reading, or exists but another process holds it.
bool FicheroAccesible(const QString& ruta);

}  // namespace vex
