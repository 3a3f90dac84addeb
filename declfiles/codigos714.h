#pragma once
// The evaluation of one ordinary item of a wealth-tax page record: its value from the person
// records, the calculation tables, the result row's boxes or the declaration date, passed
// through its post-processing code and written as a fixed-width field at its position. The
// special codes (column 3) and post-processing codes (column 14) are entries of a table keyed
// by their exact text: the file's own, complete from its first use, unless the evaluation is
// handed another.
#include <QDate>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "declfiles/codigos100.h"
#include "platform/base/currency.h"

namespace vex {

struct Calculo;
struct PlantillaItem;
struct Evaluacion714;

enum class Paso714 {
  Escribir,  // the write step follows with valor
  Nada       // nothing is written
};
using Codigo714 = std::function<Paso714(Evaluacion714&)>;
// A post-processing code: false writes nothing.
using Postproceso714 = std::function<bool(Evaluacion714&)>;

struct TablaCodigos714 {
  std::map<QString, Codigo714> especiales;
  std::map<QString, Postproceso714> postproceso;
};
// The model-714 file's codes (codigos_item714.cpp): built on first use, never changed.
const TablaCodigos714& CodigosModelo714();

struct Evaluacion714 {
  Calculo& c;               // TablasCalculo: 0 the taxpayer, 1 the spouse's MiembrosUF row, 18 the row
  int pagina = 0;
  int numeroItem = 0;
  PlantillaItem& item;
  RegistrosPersona& registros;
  std::vector<Currency>& casillas;
  QString fecha;            // "dd/mm/yyyy"
  QString& registro;        // the page record
  bool& paginaConDatos;
  int indiceModelo = 1;
  int conyugeComputa = 0;
  int ejercicio = 0;
  QString persona;          // Persona of the result row, two characters
  QString codigo;           // ClaveRenta
  const TablaCodigos714& codigos = CodigosModelo714();  // the item codes of columns 3 and 14

  QString valor;
  QString segundoTexto;     // the owner number that B012 writes
  // Kind and width a code changed for one write, put back after it.
  std::optional<std::pair<QString, int>> restaurar;
  // A blank nationality reads box 137 (the editions before 2022 write "0").
  bool nacionalidadDeCasilla137 = true;

  bool Conjunta() const { return persona.trimmed().isEmpty(); }
  bool DeMiembro() const { return persona.startsWith(u'H'); }
  bool DeConyuge() const { return persona.startsWith(u'B'); }
  Currency Casilla(int n) const { return Casilla100(casillas, n); }
  // RegistrosPersona element k when it holds a record.
  const RegistroPersona* Registro(int k) const;
  // The field of the person record k with the spouse's value standing in for a blank own one.
  QString CampoPersona(int k, const QString& campo) const;
  // The field of slot k of TablasCalculo; empty without a current row or such a column.
  QString CampoTabla(int k, const QString& campo) const;
};

// Evaluates the item and writes it into the page record. An error other than a read without a
// current row goes to the error report; unless retried, GeneracionAbortada is set.
void GeneradorImpresion714(Evaluacion714& e);

// The write step on the value: post-processing, formatting, the field put in place.
void EscribirCampo714(Evaluacion714& e);

// The value written in place: a shorter value changes only its own characters, a longer one is
// cut to the field.
void PonerCampo(QString& registro, int posicion, int longitud, const QString& valor);

// A date text ("dd/mm/yyyy" and the forms the tables hold); invalid when it is none.
QDate LeerFecha714(const QString& texto);

// The amount as the writers show it, right-aligned in 13 characters (blanks for zero).
inline QString TextoImporte714(Currency v) { return TextoImporte100(v); }

}  // namespace vex
