/*
 * Forwards the taxpayer form's requests to the windows that serve them, as far as the edition's
 * descriptor allows. An availability query and its action test the same flag, so an action called
 * without asking first does nothing in an edition that lacks it. Several windows also receive
 * mnt_.Entrada(), the entry held by the data-entry port.
 */
#include "app/puerto_entrada_datos.h"

#include "agency/ref_borrador.h"
#include "app/anteriores/notas_edicion2019.h"
#include "app/anteriores/telefono.h"
#include "declfiles/imprimir.h"
#include "editions/edicion.h"
#include "results/precalculo.h"
#include "results/resumen_datos.h"
#include "transfer/ventanas_codigos.h"

namespace vex {

bool PuertoEntradaDatosPrograma::PrecalculoDisponible() const { return ventanas_.calculo; }

void PuertoEntradaDatosPrograma::Precalculo(const QString& codigo) {
  if (ventanas_.calculo) AbrirPrecalculo(codigo, calculo_, resultados_, mnt_);
}

bool PuertoEntradaDatosPrograma::ImprimirDisponible() const { return ventanas_.calculo; }

void PuertoEntradaDatosPrograma::Imprimir(const QString& codigo) {
  if (ventanas_.calculo) ImprimirDesdeEntradaDatos(codigo, declaraciones_, mnt_.Entrada());
}

bool PuertoEntradaDatosPrograma::ResumenDatosDisponible() const { return ventanas_.calculo; }

void PuertoEntradaDatosPrograma::ResumenDatos(const QString& codigo) {
  if (ventanas_.calculo) MostrarResumenDatos(codigo.trimmed());
}

void PuertoEntradaDatosPrograma::ExportarCodigo(QWidget& formulario, const QString& codigo) {
  ExportarCodigoSoporte(formulario, codigo);
}

// The 2019 dialog works on the note and the open entry and doesn't receive the code; the general
// one takes the code and the note.
bool PuertoEntradaDatosPrograma::Notas(const QString& codigo, QString& nota) {
  // The fiscal-year 2019 edition has a notes dialog of its own.
  return ventanas_.utilidades2019 ? EditarNotaEdicion2019(nota, mnt_.Entrada()) : EditarNota(codigo, nota);
}

bool PuertoEntradaDatosPrograma::RefBorradorDisponible() const { return ventanas_.calculo; }

std::optional<bool> PuertoEntradaDatosPrograma::RefBorrador(QString& declarante, QString& conyuge, bool conConyuge) {
  // The empty optional means the edition has no such dialog, which keeps it apart from a true or
  // false result; both strings are left untouched.
  if (!ventanas_.calculo) return std::nullopt;
  return RefBorradorEntradaDatos(declarante, conyuge, conConyuge, mnt_.Entrada());
}

void PuertoEntradaDatosPrograma::DatosFiscales() {
  if (ventanas_.calculo) DatosFiscalesEntradaDatos(mnt_.Entrada());
}

void PuertoEntradaDatosPrograma::MarcarTelefono(const QString& numero) {
  // Does nothing without a modem; with one, it returns only when the modal call dialog has closed.
  if (ventanas_.telefonoModem) LlamarTelefono(numero);
}

}  // namespace vex
