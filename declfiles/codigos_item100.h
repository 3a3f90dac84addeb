#pragma once
// The special codes of the model-100 page items (column 3): the value of an item that is not
// evaluated by its kind. Each code reads what one item evaluation is handed and says whether
// the common output steps follow with the value it found, or whether the item ends here
// without touching its line. CodigosModelo100 (codigos100.h) is the table of every code of the
// model-100 file: these, the family, monthly, activity and post-processing codes.
#include <QString>
#include <optional>
#include <utility>

#include "declfiles/codigos100.h"
#include "platform/base/currency.h"
#include "platform/jet/valor.h"

namespace vex {

struct EstadoCalculo;
namespace jet { class Recordset; }

// The evaluation as the codes see it.
class Item100 {
 public:
  explicit Item100(EvaluacionItem100& e) : e(e) {}
  EvaluacionItem100& e;

  PlantillaItem& P() const { return e.item; }
  const EstadoCalculo& Estado() const;
  Currency Casilla(int n) const { return Casilla100(e.casillas, n); }
  Currency CasillaOtro(int n) const { return Casilla100(e.casillasOtro, n); }
  void PonerCasilla(int n, Currency v) const;
  QString ClaveRenta() const;
  // Persona of the current Resultados row, two characters.
  const QString& Persona() const { return e.personaFila; }
  bool Conjunta() const { return e.personaFila.trimmed().isEmpty(); }
  bool DeMiembro() const { return e.personaFila.startsWith(QLatin1Char('H')); }
  bool DeConyuge() const { return e.personaFila.startsWith(QLatin1Char('B')); }
  jet::Recordset& Tabla(int k) const;
  // RegistrosPersona element k when it holds a record.
  const RegistroPersona* Registro(int k) const;
  // The line of the block that column 0 names.
  QString& Linea() const;
  QString& LineaN(int n) const;
  void MarcarUsado() const;
  // Every occurrence of the placeholder in the item's line replaced.
  void Reemplazar(const QString& marca, const QString& valor) const;
  // Seek "=" on an entry of the calculation tables with (ClaveRenta, the counter); true on a match.
  bool Buscar(int entrada, Currency contador) const;
  // Seek "=" on an entry with those keys; true on a match. Every code's seek on the calculation
  // tables goes through here (the file's seeks, EvaluacionItem100::busquedas).
  bool Buscar(int entrada, const jet::Parametros& claves) const;
};

// How an evaluation goes on after its code.
struct ValorCodigo {
  bool salida = true;  // false: the evaluation ends, the line untouched
  QString v;
  // Kind and width to put back into the item after the output steps.
  std::optional<std::pair<QString, int>> restaurar;
  static ValorCodigo Fin() { ValorCodigo r; r.salida = false; return r; }
  static ValorCodigo Con(QString v) { ValorCodigo r; r.v = std::move(v); return r; }
};

// Evaluates the item by its special code; an unknown code ends without touching the line.
ValorCodigo EvaluarCodigoEspecial100(Item100& it);

// Whether the item's code is c, its bytes read as Latin-1: the evaluators try the codes one after
// another for every item that has one, mostly failing at the first differing character.
inline bool EsCodigo100(const QString& codigo, const char* c) {
  qsizetype i = 0;
  for (; c[i] != '\0'; ++i)
    if (i >= codigo.size() || codigo[i].unicode() != char16_t(static_cast<unsigned char>(c[i]))) return false;
  return i == codigo.size();
}

// ---- Texts the codes share ----
// The value as a whole number, half to even.
qint64 Entero100(Currency x);
// A date text as "dd/mm/yyyy"; the text as it is when it is not a date.
QString FechaBarras100(const QString& texto);
// A field as text: empty for a missing record, a missing column or a field without value.
QString CampoTexto100(const jet::Recordset& rs, const QString& campo);
bool TieneRegistro100(const jet::Recordset& rs);
// A field read plainly: a field without value reads as empty; a record or column that is not
// there raises error 94.
QString CampoPlano100(const jet::Recordset& rs, const QString& campo);
QString CampoPlano100(const RegistroPersona& r, const QString& campo);

// ---- Pure rules of single codes ----
// The account code of E058/E580: "ES" and the last 2, 4, 4, 2 and 10 digits of the five
// boxes, each zero-filled on the left.
QString CodigoCuenta100(Currency control, Currency entidad, Currency oficina, Currency dc, Currency cuenta);
// The "yyyymmdd" date of a box as "dd/mm/yyyy" (Fech); empty for a box not above 0.
QString FechaDeCasilla100(Currency caja);
// The disability class of a degree text: 0 up to 32, 1 (2 with third-person help) up to 64,
// 4 for "99", 3 above; compared as text, shorter than two characters is 0.
QString ClaseDiscapacidad100(const QString& grado, bool ayudaTerceras);

}  // namespace vex
