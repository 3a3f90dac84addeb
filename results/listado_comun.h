#pragma once
// What the listings over recalculated results share: the scratch table ResultadosDeclaraciones,
// the batch calculation of a list of codes with its progress window, the statements under the
// error report's retry, the box image of a stored row and the person of a result row.
#include <QString>
#include <QStringList>
#include <functional>

#include "results/puerto_calculo.h"
#include "results/tablas.h"

namespace vex {

class Error;
struct Informe;

namespace jet {
class Valor;
}

// A failed step that was reported already: the listing ends.
struct AbandonoListado {};

// The statement under the error report's retry ("Rutinas Impreso", the routine, the file or
// statement at hand); a failure given up raises AbandonoListado.
void PasoListado(const QString& rutina, const QString& fichero, const std::function<void()>& sentencia);

// Deletes every row of ResultadosDeclaraciones in the temporary database.
void VaciarResultadosDeclaraciones();

// The scratch table of one listing run. Failures the listing catches go to the error report
// ("Rutinas Impreso" and the listing's routine); when it ends, the report's command ResDecla is
// closed, the table emptied when the run made it, and the normal pointer is back.
class TablaListado {
 public:
  explicit TablaListado(QString rutina);
  ~TablaListado();
  TablaListado(const TablaListado&) = delete;
  TablaListado& operator=(const TablaListado&) = delete;

  // The table made when missing (CrearResultadosDeclaraciones) and emptied; false when it
  // could not be made (reported).
  bool Preparar();
  // ResDecla opened with the statement and its rows shown in the report's preview.
  void Mostrar(Informe& informe, const QString& sql);
  void Fallo(const Error& error);

 private:
  QString rutina_;
  bool creada_ = false;
};

// The codes calculated one at a time in batch mode (PuertoCalculo::CalcularLote) under a progress
// window with the caption given; the codes whose calculation failed.
QStringList CalcularCodigos(PuertoCalculo& calculo, const QStringList& codigos, const QString& titulo);

// Names the codes before the report ("No se han podido calcular las declaraciones de los
// códigos:"); nothing when there are none. The hourglass is back afterwards.
void AvisarCodigosFallidos(const QStringList& fallidos);

// The boxes of a stored Cantidad: a Null value gives every box 0.
CasillasFila CasillasDe(const jet::Valor& cantidad);

// The NIF and name ("Apellido1 Apellido2 Nombre") of a result row's person: the taxpayer where
// RsContribuyentes stands for "  " and "A ", the "Cónyuge" member for "B ", for a member's own
// return the member whose Contador is box 1000 of its column. " " both when the member is missing.
void PersonaResultado(const QString& codigo, const QString& persona, const CasillasFila& cajas,
                      QString& nif, QString& nombre);

}  // namespace vex
