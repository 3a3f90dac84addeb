/*
 * Spreads one row of base reductions over the columns of the calculation state. The row is first
 * read and checked as a step of its own; then a step for each column scales the amounts by that
 * column's share and adds them to its boxes and to the entry of the row's perceptor. Both kinds of
 * step run under the common error report, so a row that cannot be read leaves the columns as they
 * were. Results pile up from row to row, and slots go to rows in order of arrival.
 */
#include "calc/core/reducciones.h"

#include <optional>

#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/fila.h"
#include "calc/core/nif_numero.h"
#include "calc/core/reparto.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"
#include "platform/base/informe_errores.h"

namespace vex {

namespace {

const QString kRutina = QStringLiteral("Procedimiento de Reducciones de la Base");
const QString kMasDeCuatroAnualidades = QStringLiteral(
    "La declaración sólo admite cuatro anualidades por alimentos a los hijos con sus NIF. Las siguientes se han "
    "sumado a la cuarta.");

// The boxes of an annuity slot: amount, NIF, NIF missing, other parent's NIF, that one missing.
struct SlotAnualidad {
  // All five are plain ints filled by position in kSlots, so a changed order here would still
  // compile and send values to the wrong boxes.
  int importe, nif, sinNif, otroProgenitor, sinOtro;
};
// Searched from the top for a free slot. Anualidad names the last one by its index 3, which has to
// follow if the number of slots changes.
constexpr SlotAnualidad kSlots[] = {
    {casilla::ANUALIDAD_1_IMPORTE, casilla::ANUALIDAD_1_NIF, casilla::ANUALIDAD_1_SIN_NIF,
     casilla::ANUALIDAD_1_NIF_OTRO_PROGENITOR, casilla::ANUALIDAD_1_SIN_NIF_OTRO_PROGENITOR},
    {casilla::ANUALIDAD_2_IMPORTE, casilla::ANUALIDAD_2_NIF, casilla::ANUALIDAD_2_SIN_NIF,
     casilla::ANUALIDAD_2_NIF_OTRO_PROGENITOR, casilla::ANUALIDAD_2_SIN_NIF_OTRO_PROGENITOR},
    {casilla::ANUALIDAD_3_IMPORTE, casilla::ANUALIDAD_3_NIF, casilla::ANUALIDAD_3_SIN_NIF,
     casilla::ANUALIDAD_3_NIF_OTRO_PROGENITOR, casilla::ANUALIDAD_3_SIN_NIF_OTRO_PROGENITOR},
    {casilla::ANUALIDAD_4_IMPORTE, casilla::ANUALIDAD_4_NIF, casilla::ANUALIDAD_4_SIN_NIF,
     casilla::ANUALIDAD_4_NIF_OTRO_PROGENITOR, casilla::ANUALIDAD_4_SIN_NIF_OTRO_PROGENITOR},
};

// The row as the reduction reads it. A null amount is an amount not entered (0); the columns an
// edition does not have are not read.
struct FilaReduccion {
  QString perceptor;  // the first character, empty when blank
  Currency anualidadHijos, anualidadConyuge, contador, aportacionesConyuge, aportacionesConyugePendiente;
  Currency personal, personalEmpresa, deportistas, promotor, minusvalido, patrimonioProtegido;
  QString nifAnualidad, nifOtroProgenitor, noResidente, nifMinusvalido;

  FilaReduccion(const FilaDatos& f, int ejercicio) {
    const auto I = [&](const char* c) { return ImporteCampo(f, QLatin1String(c)); };
    const auto T = [&](const char* c) { return TextoCampo(f, QLatin1String(c)); };
    // Cut to one character because the codes are compared whole later on: " C1" becomes "C".
    perceptor = T("Perceptor").trimmed().left(1);
    anualidadHijos = I("ImporteAnualidadHijos");
    nifAnualidad = T("NifAnualidad");
    anualidadConyuge = I("ImporteAnualidadConyuge");
    noResidente = T("IdentificacionNoResidente");
    contador = I("Contador");
    aportacionesConyuge = I("AportacionesConyuge");
    personal = I("AportacionPersonal");
    deportistas = I("AportacionDeportistas");
    nifMinusvalido = T("NifMinusvalido");
    minusvalido = I("AportacionMinusvalido");
    patrimonioProtegido = I("AportacionPatrimonioProtegido");
    // Fields left unread keep zero or an empty text, so Calcular can add them without asking for
    // the year. A 2021 row has the promoter's amount but no company one.
    if (ejercicio >= 2021) {
      promotor = I("AportacionPromotor");
      aportacionesConyugePendiente = I("AportacionesConyugePendiente");
    }
    if (ejercicio >= 2022) {
      personalEmpresa = I("AportacionPersonalEmpresa");
      nifOtroProgenitor = T("NifOtroProgenitor");
    }
  }

  // Amounts that belong to the perceptor's own slot.
  bool DelPerceptor() const {
    // Must match what Calcular stores after its early return for k == 0. The first four amounts
    // are added there whatever their sign, so here a negative one counts too; the last two are
    // used only above zero. A NIF counts by itself because it stores the row's counter.
    const Currency cero;
    return !personal.EsCero() || !personalEmpresa.EsCero() || !deportistas.EsCero() || !promotor.EsCero() ||
           !nifMinusvalido.trimmed().isEmpty() || minusvalido > cero || patrimonioProtegido > cero;
  }
};

// A row of nobody has no perceptor slot to hold its contributions: they would be lost, or be
// taken by the next perceptor who fills the slot.
void ExigirPerceptor(const FilaReduccion& r) {
  if (r.perceptor.isEmpty() && r.DelPerceptor())
    throw Error(err::LlamadaNoValida,
                QStringLiteral("Reducción de la base sin perceptor (registro %1).").arg(r.contador.TextoC()));
}

void Avisar(EstadoCalculo& e, const QString& aviso) {
  // The search covers the whole text gathered so far, so a notice raised by several rows or
  // columns appears once.
  if (e.AvisoCalculo.contains(aviso)) return;
  e.AvisoCalculo += QStringLiteral("\r") + aviso + QStringLiteral("\r");
}

// Finds the perceptor's slot in the column or takes the first empty one. Slots run from 1 to
// kPerceptores - 1 and fill without gaps: with "D" and "C" stored, "1" gets slot 3. The same
// number indexes AportacionesPerceptor, and 0 is left to mean nobody.
int SlotPerceptor(EstadoCalculo& e, int columna, const QString& codigo) {
  int k = 1;
  while (k < EstadoCalculo::kPerceptores && !e.Perceptores(k, columna).isEmpty() && e.Perceptores(k, columna) != codigo)
    ++k;
  if (k >= EstadoCalculo::kPerceptores)
    throw Error(err::IndiceFueraDeIntervalo, DescripcionError(err::IndiceFueraDeIntervalo));
  // A repeated run finds this code again and gets the same slot instead of a second one.
  if (e.Perceptores(k, columna).isEmpty()) e.Perceptores(k, columna) = codigo;
  return k;
}

void Anualidad(EstadoCalculo& e, const FilaReduccion& r, int columna, Currency a) {
  auto C = [&](int b) -> Currency& { return e.Casillas(b, columna); };
  // The total takes the annuity in every year, whether or not a slot is filled below.
  C(casilla::RES_ANUALIDADES_HIJOS) += a;
  if (e.Ejercicio < 2022) return;  // earlier forms have no annuity slots
  const SlotAnualidad* s = nullptr;
  // A zero amount marks a slot as free, so the caller must pass an amount above zero. Slots go by
  // row, not by NIF: five rows of 100 leave 100, 100, 100 and 200.
  for (const auto& slot : kSlots)
    if (C(slot.importe).EsCero()) {
      s = &slot;
      break;
    }
  if (!s) {
    // The form holds four payees: a later one adds to the fourth, which keeps its NIFs.
    C(kSlots[3].importe) += a;
    Avisar(e, kMasDeCuatroAnualidades);
    return;
  }
  C(s->importe) = a;
  C(s->nif) = NifANumero(r.nifAnualidad);
  // A NIF that converts to zero counts as missing. The two marks differ: 1 here, 2 for the other
  // parent.
  if (C(s->nif).EsCero()) C(s->sinNif) = 1;
  C(s->otroProgenitor) = NifANumero(r.nifOtroProgenitor);
  if (C(s->otroProgenitor).EsCero()) C(s->sinOtro) = 2;
}

// The payer of a compensatory pension: 1 the declarant, 2 the spouse, else the member's digit.
int Pagador(const EstadoCalculo& e, const FilaReduccion& r, int columna) {
  QString p = r.perceptor;
  // In a column with a person of its own the payer is 1 whatever the row says; the row's code
  // matters only where that person is blank.
  if (p.isEmpty() || !e.PersonaColumna(columna).trimmed().isEmpty()) p = QStringLiteral("D");
  if (p == QLatin1String("D")) return 1;
  if (p == QLatin1String("C")) return 2;
  return p[0].isDigit() ? p[0].digitValue() : 0;
}

void Calcular(EstadoCalculo& e, const FilaReduccion& r, int columna, double proporcion) {
  auto C = [&](int b) -> Currency& { return e.Casillas(b, columna); };
  // Each amount is rounded by itself after scaling, once in each column.
  const auto S = [&](Currency v) { return RedondearImporte(proporcion * v); };
  const Currency cero;
  // Whatever can fail comes before the first box changes.
  const int k = r.perceptor.isEmpty() ? 0 : SlotPerceptor(e, columna, r.perceptor);

  const Currency hijos = S(r.anualidadHijos);
  if (hijos > cero) Anualidad(e, r, columna, hijos);

  const Currency pension = S(r.anualidadConyuge);
  if (pension > cero) {
    C(casilla::RED_PENSIONES_COMPENSATORIAS_CONYUGE) += pension;
    const bool noResidente = !r.noResidente.trimmed().isEmpty();
    const int pagador = Pagador(e, r, columna);
    // The first pension fills slot 1 and later ones share slot 2, where amounts add up but
    // counter, residence mark and payer are those of the latest row: 100, 200 and 300 leave 100
    // and 500.
    if (!C(casilla::PENSION_COMPENSATORIA_1).EsCero()) {
      C(casilla::PENSION_COMPENSATORIA_2) += pension;
      C(casilla::PENSION_COMPENSATORIA_CONTADOR_2) = r.contador;
      C(casilla::PENSION_COMPENSATORIA_NO_RESIDENTE_2) = noResidente ? 1 : 0;
      C(casilla::PENSION_COMPENSATORIA_PAGADOR_2) = pagador;
    } else {
      C(casilla::PENSION_COMPENSATORIA_1) += pension;
      C(casilla::PENSION_COMPENSATORIA_CONTADOR_1) = r.contador;
      C(casilla::PENSION_COMPENSATORIA_NO_RESIDENTE_1) = noResidente ? 1 : 0;
      C(casilla::PENSION_COMPENSATORIA_PAGADOR_1) = pagador;
    }
  }

  C(casilla::APORTACIONES_CONYUGE) += S(r.aportacionesConyuge);
  C(casilla::APORTACIONES_CONYUGE_PENDIENTE) += S(r.aportacionesConyugePendiente);

  if (k == 0) return;  // a row of nobody, with none of the perceptor's own amounts
  AportacionesDePerceptor& a = e.AportacionesPerceptor(k, columna);
  a.AportacionPersonal += S(r.personal);
  a.AportacionPersonalEmpresa += S(r.personalEmpresa);
  a.AportacionDeportistas += S(r.deportistas);
  a.AportacionPromotor += S(r.promotor);
  if (!r.nifMinusvalido.trimmed().isEmpty()) {
    // The counter is stored as a whole number, obtained by dividing its ten-thousandths by the
    // scale. Zero in entry 1 means that entry is still free.
    if (a.ContadorMinusvalido(1) == 0)
      a.ContadorMinusvalido(1) = int(r.contador.Diezmilesimas() / Currency::kEscala);
    else
      a.ContadorMinusvalido(2) = int(r.contador.Diezmilesimas() / Currency::kEscala);
  }
  // Entry 1 is used while it is zero, and everything after that adds to entry 2.
  if (r.minusvalido > cero) a.AportacionMinusvalido(a.AportacionMinusvalido(1).EsCero() ? 1 : 2) += S(r.minusvalido);
  if (r.patrimonioProtegido > cero)
    a.AportacionPatrimonioProtegido(a.AportacionPatrimonioProtegido(1).EsCero() ? 1 : 2) += S(r.patrimonioProtegido);
}

// An answer from the error report means the step did not run through; it is kept in RespuestaError
// and the result is false.
bool Paso(EstadoCalculo& e, RefFuncion<void()> paso) {
  const auto respuesta = EjecutarReintentando({}, kRutina, paso);
  if (respuesta) e.RespuestaError = *respuesta;
  return !respuesta;
}

}  // namespace

void CalculoReduccionesBase(Calculo& c, const FilaDatos& fila, int columna, double proporcion) {
  // Optional because the row has to be built inside the step, where a reading error can be
  // reported; it holds a usable row only once Paso returns true.
  std::optional<FilaReduccion> r;
  if (!Paso(c.e, [&] {
        r.emplace(fila, c.e.Ejercicio);
        ExigirPerceptor(*r);
      }))
    return;
  Paso(c.e, [&] { Calcular(c.e, *r, columna, proporcion); });
}

void LeerReduccionesBase(Calculo& c, const FilaDatos& fila, const QString&, const QString&, int&) {
  auto& e = c.e;
  std::optional<FilaReduccion> r;
  if (!Paso(e, [&] {
        r.emplace(fila, e.Ejercicio);
        ExigirPerceptor(*r);
      }))
    return;
  // A row without perceptor asks for its share under "."; the row itself keeps the empty code,
  // which Calcular turns into k = 0.
  const QString perceptor = r->perceptor.isEmpty() ? QStringLiteral(".") : r->perceptor;
  // The first column without a type ends the loop, so columns in use must be contiguous from 0.
  for (int col = 0; col < EstadoCalculo::kColumnas && !e.TiposColumna(col).isEmpty(); ++col) {
    const double proporcion = ProporcionPerceptor(e, perceptor, QStringLiteral("."), col);
    // Each column is its own step: a failure in one does not keep the row from the next.
    if (proporcion > 0) Paso(e, [&] { Calcular(e, *r, col, proporcion); });
  }
}

void InstalarReducciones(PasosCalculo& pasos) {
  pasos.LeerReduccionesBase = LeerReduccionesBase;
  pasos.CalcularReduccionPensiones = CalcularReduccionPensiones;
  pasos.ReduccionActividadesEconomicas = ReduccionActividadesEconomicas;
  pasos.ReduccionInicioActividad = ReduccionInicioActividad;
}

}  // namespace vex
