#pragma once
// The reader of the JSON texts the agency's filing service answers with. It follows the
// tolerant rules the filing code was written against (CR, LF and TAB dropped everywhere, single
// quotes, members without commas, large numbers kept as text) and knows nothing of the agency.
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace vex::json {

// The error the reader raises (vex::Error) for a text it does not accept, and its source.
inline constexpr int kErrorLectura = 10001;
inline constexpr const char* kFuenteLectura = "JSONConverter";

class Valor {
 public:
  enum class Tipo { Nulo, Booleano, Numero, Texto, Objeto, Lista };

  Valor() = default;
  static Valor Booleano(bool b);
  // A number keeps the text it was written with besides its value.
  static Valor Numero(double n, QString escrito);
  static Valor Texto(QString t);
  static Valor Objeto();
  static Valor Lista();

  Tipo tipo() const { return tipo_; }
  bool EsNulo() const { return tipo_ == Tipo::Nulo; }
  bool EsObjeto() const { return tipo_ == Tipo::Objeto; }
  bool EsLista() const { return tipo_ == Tipo::Lista; }
  bool booleano() const { return b_; }
  double numero() const { return n_; }
  // A text's characters, or a number as it was written.
  const QString& texto() const { return t_; }

  // Members of an object, items of a list; 0 for the other values.
  qsizetype Count() const { return hijos_.size(); }
  // Object: whether it has the member (names compared exactly), its names in the text's order
  // and the member by name (a null value when it has none).
  bool Exists(const QString& nombre) const { return indice_.contains(nombre); }
  const QStringList& Keys() const { return claves_; }
  const Valor& operator[](const QString& nombre) const;
  // List: its items numbered from 1; outside 1..Count a null value.
  const Valor& Item(qsizetype n) const;

  // Object: a new name goes last; a name it has keeps its place and takes the new value.
  void Poner(const QString& nombre, Valor v);
  // List: appended as the last item.
  void Anadir(Valor v);

 private:
  Tipo tipo_ = Tipo::Nulo;
  bool b_ = false;
  double n_ = 0;
  QString t_;
  std::vector<Valor> hijos_;  // the items, or the members' values in the order of claves_
  QStringList claves_;
  QHash<QString, qsizetype> indice_;
};

// The root of the text: an object or a list. Raises error kErrorLectura, source
// kFuenteLectura, with "Error parsing JSON:", an excerpt with a caret under the failing
// character and what was expected there. Objects and lists nested more than 512 deep are refused
// at the bracket that goes beyond.
Valor LeerJson(const QString& texto);

}  // namespace vex::json
