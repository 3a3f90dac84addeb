#pragma once
// Amounts that earlier years leave to this year's returns (table `Importes Pendientes`): the
// reader that files them per year of origin, owner and kind in PendientesEjercicio or adds them
// into the column's boxes, their application against this year's figures, the compensation of
// negative general bases, and the annexes of what stays pending for later years.
#include <QLatin1String>
#include <QString>
#include <functional>

#include "platform/base/currency.h"
#include "platform/base/ref_funcion.h"

namespace vex {

struct Calculo;
struct EstadoCalculo;
struct PasosCalculo;
class FilaDatos;

// Kind codes of the filed entries.
namespace pendiente {
inline constexpr QLatin1String PLA("PLA"), DP1("DP1"), DP2("DP2"), BLR("BLR"), PLB("PLB"), PLM("PLM"),
    PLP("PLP"), PLD("PLD"), MOR("MOR"), PLS("PLS");
}  // namespace pendiente

// Sets the reader of `Importes Pendientes` and the four calculators below.
void InstalarPendientes(PasosCalculo& pasos);

// Files one row in every declaration column it takes part in; a line the row leaves in the
// work column goes to an auxiliary sheet. Type faults of the row's columns are reported once
// per row, and the statements that need those columns are left out.
void LeerImportesPendientes(Calculo& c, const FilaDatos& fila, const QString& codigo, const QString& tributacion,
                            int& marca);

// Applies the entries of a kind, of one year of origin or (with the campaign year) of the four
// applicable years oldest first, against what is available, and adds what it applies to the
// target box of the column. Within a year a shortfall is shared in proportion to what each entry
// still has pending.
void AplicarImportesPendientes(Calculo& c, int columna, Currency disponible, int casilla, const QString& clase,
                               int ejercicio);
// The general-part losses of the four years, then the column's own items, up to a quarter of
// box 65 together (boxes 25 and 258).
void CompensarPerdidasPendientes(Calculo& c, int columna);
// Negative general bases of the four years against box 125, into box 511, with the annex lines
// per person (boxes 2281 to 2293; a second person's line is an auxiliary sheet of kind 186).
void CompensarBases(Calculo& c, int columna, const QString& tributacion, const QString& codigo);
// The annexes of what stays pending (general-part losses, savings-part losses, negative
// movable-capital income), one line per person.
void AtribuirPendientes(Calculo& c, int columna, const QString& tributacion, const QString& codigo);

// ---- Shared by the pieces above ----

// The list of PendientesEjercicio of a year of origin (0 = fiscal year - 5), -1 for any other year.
int ListaPendientes(const EstadoCalculo& e, int ejercicio);

// An annex sheet of the column is stored only in the returns the taxation choice files: the
// individual columns unless the choice is joint, the joint column when it is joint or not chosen.
bool HojaDeColumnaSeGraba(const EstadoCalculo& e, int columna, const QString& tributacion);

// The annex line a person's figures go to: the column's own while its person box is 0 or holds
// that person, else the work column.
int LineaAnexo(const EstadoCalculo& e, int columna, int casillaPersona, int persona);

// Runs statements one at a time under the common error report with the routine's text. A
// statement the user retries runs again; after any other answer the rest is left out, or,
// with saltar, only the failing statement.
class Sentencias {
 public:
  explicit Sentencias(QString rutina, bool saltar = false) : rutina_(std::move(rutina)), saltar_(saltar) {}
  // False when the statement did not run through (or an earlier one ended the rest).
  bool operator()(RefFuncion<void()> sentencia);
  bool Interrumpidas() const { return interrumpidas_; }

 private:
  QString rutina_;
  bool saltar_;
  bool interrumpidas_ = false;
};

}  // namespace vex
