/*
 * Adds one row of employment income to the boxes of a column and to the running totals of its
 * perceptor. The entry function reads the row, diverts those that carry only withholdings, and
 * hands the rest to Calcular, which settles the destination column and the perceptor's slot before
 * touching a box. Expense limits are checked against sums that include earlier rows, so what a row
 * may still deduct depends on those already taken. Derived boxes are then rebuilt from the sums,
 * and the row's counter is listed in the column.
 */
#include "calc/income/trabajo.h"

#include <algorithm>
#include <optional>

#include "calc/core/estado_calculo.h"
#include "calc/core/fila.h"
#include "calc/income/comun.h"
#include "calc/income/filas_recordadas.h"
#include "editions/casillas.h"

namespace vex {

namespace {

using namespace ingresos;

const QString kRutina = QStringLiteral("Procedimiento Rendimientos del Trabajo");
// Set as a notice, not thrown: the row that triggers it has already been added in full.
const QString kMasDeCinco = QStringLiteral(
    "La AEAT no permite tener más de 5 rendimientos de trabajo diferentes por contribuyente. Debera agruparlos.");

// The row's columns as read; limits and the choice of column are applied later, in Calcular.
struct FilaTrabajo {
  Currency ingresos, valoracion, ingresoCuenta, ingresoRepercutido, seguridadSocial, cuotaSindical, colegios,
      defensa, reduccion, retencion, rentasExentas, planes, seguros, decision, patrimonioProtegido, contador;
  QString perceptor;
  int clasesPasivas = 0;
  bool desplaza = false, movilidad = false, derechosAutor = false;

  // Takes the year because one column is read only from 2022 on; for earlier years that amount
  // stays at its default.
  FilaTrabajo(const FilaDatos& f, int ejercicio) {
    const auto I = [&](const Campo& c) { return ImporteCampo(f, c); };
    ingresos = I("Ingresos"_campo), valoracion = I("Valoracion"_campo), ingresoCuenta = I("IngresoCuenta"_campo);
    ingresoRepercutido = I("IngresoRepercutido"_campo), seguridadSocial = I("SeguridadSocial"_campo);
    cuotaSindical = I("CuotaSindical"_campo), colegios = I("ColegiosProfesionales"_campo), defensa = I("DefensaJuridica"_campo);
    reduccion = I("Reduccion"_campo), retencion = I("Retencion"_campo), rentasExentas = I("RentasExentas"_campo);
    planes = I("PlanesPensionEmpresarial"_campo), seguros = I("ContribucionesSeguros"_campo);
    // The column came with the 2022 edition.
    if (ejercicio >= 2022) decision = I("DecisionTrabajador"_campo);
    patrimonioProtegido = I("PatrimonioProtegido"_campo), contador = I("Contador"_campo);
    perceptor = Perceptor(f, "Perceptor"_campo);
    clasesPasivas = DigitoInicial(f, "ClasesPasivas"_campo);
    desplaza = Si(f, "DesplazaTrabajo"_campo);
    movilidad = Si(f, "MovilidadGeografica"_campo);
    derechosAutor = Si(f, "DerechosAutor"_campo);
  }
};

// Accepts "D", "C" or exactly one digit. The length test also rejects an empty code before its
// first character is read.
bool EsPerceptor(const QString& p) {
  return p == u'D' || p == u'C' || (p.size() == 1 && p[0].isDigit());
}

// A row of nobody cannot be given a block code, and taken whole by both spouses' columns it
// would be counted twice: it is left to the error report wherever it arrives.
void ExigirPerceptor(const FilaTrabajo& r) {
  // Both callers run inside a Paso step, which is where the error ends up.
  if (!EsPerceptor(r.perceptor))
    throw Error(err::LlamadaNoValida,
                QStringLiteral("Rendimiento del trabajo sin perceptor (registro %1).").arg(r.contador.TextoC()));
}

// `marca` is changed only when the row lands in a column other than its own; otherwise the
// caller's value stays.
void Calcular(EstadoCalculo& e, int propia, const FilaTrabajo& r, int& marca) {
  auto C = [&](int b, int col) -> Currency& { return e.Casillas(b, col); };
  const Currency cero;
  const QString& p = r.perceptor;

  ExigirPerceptor(r);
  const bool conjunta = e.TiposColumna(propia) == u'C';
  // Only a joint return redirects: the spouse goes to column 4 and a numbered member to column 5,
  // while D stays in the own column.
  int destino = propia, grado = 0;
  if (p == u'D') {
    grado = e.DiscapacidadDeclarante;
  } else if (p == u'C') {
    grado = e.DiscapacidadConyuge;
    if (conjunta) destino = 4;
  } else {
    if (conjunta) destino = 5;
    // Starts at entry 1, leaving entry 0 out. A member not found keeps a degree of 0 and so gets
    // no disability increase.
    for (int m = 1; m < e.MiembrosDeclaracion.Entradas(); ++m)
      if (e.MiembrosDeclaracion(m).Codigo == p) {
        grado = e.MiembrosDeclaracion(m).Discapacidad;
        break;
      }
  }
  // Whatever can fail comes before the first box changes.
  const int k = SlotPerceptor(e, propia, p);
  if (destino != propia) marca = destino;

  // An individual return is always coded as D, whoever the perceptor is.
  const QString codigoBloque = Individual(e, propia) ? QStringLiteral("D") : p;
  // D gives 1, C gives 2 and a digit its value plus 2, so member "1" becomes 3. Reading the digit
  // relies on the perceptor check made at the start.
  C(casilla::TRAB_BLOQUE, destino) = codigoBloque == u'D' ? 1 : codigoBloque == u'C' ? 2
                                                                                               : p[0].digitValue() + 2;
  C(casilla::TRAB_ESPECIE_VALORACION, destino) += r.valoracion;
  C(casilla::TRAB_ESPECIE_INGRESO_CUENTA, destino) += r.ingresoCuenta;
  C(casilla::TRAB_ESPECIE_REPERCUTIDO, destino) += r.ingresoRepercutido;
  // Valuation plus payment on account, less the part charged back: 1000 + 200 - 50 gives 1150.
  const Currency especie = r.valoracion + r.ingresoCuenta - r.ingresoRepercutido;
  C(casilla::TRAB_ESPECIE, destino) += especie;

  // Totals per perceptor, kept apart from the boxes because one column can gather several
  // perceptors.
  TrabajoDePerceptor& t = e.TrabajoPerceptor(k, propia);
  t.RentasExentas += r.rentasExentas;
  t.PlanesPensionEmpresarial += r.planes;
  t.ContribucionesSeguros += r.seguros;
  t.DecisionTrabajador += r.decision;

  C(casilla::TRAB_PLANES_EMPRESARIALES, destino) += r.planes;
  C(casilla::TRAB_DECISION_TRABAJADOR, destino) += r.decision;
  C(casilla::TRAB_CONTRIB_SEGUROS, destino) += r.seguros;
  C(casilla::TRAB_PATRIMONIO_PROTEGIDO, destino) += r.patrimonioProtegido;
  C(casilla::TRAB_DINERARIAS, destino) += r.ingresos;
  C(casilla::TRAB_SEGURIDAD_SOCIAL, destino) += r.seguridadSocial;
  C(casilla::TRAB_CUOTAS_SINDICALES, destino) += r.cuotaSindical;

  const LeyTrabajo& ley = e.Ley().trabajo;
  Currency defensa = r.defensa;
  C(casilla::TRAB_DEFENSA_JURIDICA, destino) += defensa;
  // Takes the full amount under its own limit, so it must stay ahead of the general limit below,
  // which cuts `defensa`.
  C(casilla::DED_DEFENSA_JURIDICA_ANDALUCIA, destino) += defensa;
  if (C(casilla::DED_DEFENSA_JURIDICA_ANDALUCIA, destino) > ley.andaluciaDefensaJuridica)
    C(casilla::DED_DEFENSA_JURIDICA_ANDALUCIA, destino) = ley.andaluciaDefensaJuridica;
  if (C(casilla::TRAB_DEFENSA_JURIDICA, destino) > ley.defensaJuridica) {
    // Only the part that still fits counts as this row's expense. With a limit of 300, 200 already
    // in the box and 250 in the row, the excess is 150 and the row keeps 100.
    defensa -= C(casilla::TRAB_DEFENSA_JURIDICA, destino) - ley.defensaJuridica;
    C(casilla::TRAB_DEFENSA_JURIDICA, destino) = ley.defensaJuridica;
  }

  // The fees are capped once for the joint return as a whole.
  const Currency topeCuotas = ley.colegiosProfesionales;
  Currency cuotas = r.colegios;
  if (conjunta) {
    cuotas = std::min(cuotas, topeCuotas);
    // Counts the fees already taken in the three columns of the joint return. With a limit of 500,
    // 300 taken and 400 in the row, the excess is 200 and 200 remains; the floor at zero covers a
    // limit already used up.
    const Currency juntas = C(casilla::TRAB_COLEGIOS_PROFESIONALES, 0) + C(casilla::TRAB_COLEGIOS_PROFESIONALES, 4) +
                            C(casilla::TRAB_COLEGIOS_PROFESIONALES, 5) + cuotas;
    if (juntas > topeCuotas) cuotas = std::max(cero, cuotas - (juntas - topeCuotas));
  }
  C(casilla::TRAB_COLEGIOS_PROFESIONALES, destino) += cuotas;
  // For a return that is not joint this is the only limit on the fees; `cuotas` is cut together
  // with the box so that the expenses below match it.
  if (C(casilla::TRAB_COLEGIOS_PROFESIONALES, destino) > topeCuotas) {
    cuotas -= C(casilla::TRAB_COLEGIOS_PROFESIONALES, destino) - topeCuotas;
    C(casilla::TRAB_COLEGIOS_PROFESIONALES, destino) = topeCuotas;
  }
  // Uses the fees and legal defence after their limits, so the perceptor's net does not deduct
  // more than the boxes do.
  const Currency gastos = r.seguridadSocial + r.cuotaSindical + cuotas + defensa;

  Currency reduccion = r.reduccion;
  // Negative income has no reduction (capped at the income it would turn into one).
  if (r.ingresos < cero) reduccion = cero;
  else if (reduccion > r.ingresos) reduccion = r.ingresos;
  const Currency neto = r.ingresos - reduccion;
  C(casilla::TRAB_RED_IRREGULAR, destino) += reduccion;

  e.DiscapacidadPerceptor(k, propia) = grado;
  // The first row with a choice decides for the perceptor; later ones do not replace it.
  if (t.ClasesPasivas == 0) t.ClasesPasivas = r.clasesPasivas;
  if (r.desplaza) t.DesplazaTrabajo = true;
  if (r.movilidad) t.MovilidadGeografica = true;
  t.RendimientoIntegroTrabajo += neto + especie;
  // The regional deductions and the reductions know the same figure under two names.
  t.TrabajoNeto += neto + especie - gastos;
  t.RendimientoPrevioTrabajo += neto + especie - gastos;
  // Floored at zero for the disability limit only; the perceptor's totals above keep a negative
  // result.
  const Currency rendimiento = std::max(cero, neto + especie - gastos);

  // "ClasesPasivas" is the "Red. discapacidad" choice: 1 ("No aplica", the default of a new row)
  // withholds the disability increase, 0 ("Sí aplica") grants it.
  Currency incremento;
  // The increase starts at a degree of 33. From 65, or with `desplaza` set at a lower qualifying
  // degree, the higher amount and level 2 apply.
  if (grado > 32 && r.clasesPasivas != 1) {
    C(casilla::TRAB_NIVEL_DISCAPACIDAD, destino) = 1;
    incremento = ley.gastosDiscapacidad;
    if (grado > 64 || r.desplaza) {
      incremento = ley.gastosDiscapacidadAsistencia;
      C(casilla::TRAB_NIVEL_DISCAPACIDAD, destino) = 2;
    }
    // The increase never exceeds the positive yield met so far.
    C(casilla::TRAB_RENDIMIENTO_ACUMULADO, propia) += rendimiento;
    const Currency acumulado = C(casilla::TRAB_RENDIMIENTO_ACUMULADO, propia);
    // The box is assigned, not added to, so several rows do not repeat the increase. With an
    // increase of 3000, a first yield of 2000 sets it to 2000; a second of 2500 brings the sum to
    // 4500 and the box to 3000.
    if (acumulado < incremento) {
      if (C(casilla::TRAB_DISCAPACIDAD, propia) < acumulado) {
        incremento = acumulado;
        C(casilla::TRAB_DISCAPACIDAD, propia) = acumulado;
      }
    } else {
      C(casilla::TRAB_DISCAPACIDAD, propia) = incremento;
    }
  }

  // The payment on account counts as tax already paid here, as well as forming part of the income
  // in kind above.
  C(casilla::RET_TRABAJO, propia) += r.ingresoCuenta + r.retencion;

  const Currency otros = ley.otrosGastos + (r.movilidad ? ley.otrosGastosMovilidad : Currency());
  // A fixed amount per perceptor, not per row: it is written while still zero, and later rows
  // leave it alone.
  if (t.OtrosGastosTrabajo.EsCero()) t.OtrosGastosTrabajo = incremento + otros;

  if (r.derechosAutor) C(casilla::TRAB_MARCA_DERECHOS_AUTOR, destino) = 1;

  // Rebuilt from the running sums. The irregular reduction is already off this figure, so the net
  // below subtracts expenses only: 30000 in cash, 1000 in kind and 2000 of reduction give 29000,
  // and 1900 of social security leaves 27100.
  C(casilla::TRAB_INGRESOS, destino) =
      C(casilla::TRAB_DINERARIAS, destino) + C(casilla::TRAB_ESPECIE, destino) +
      C(casilla::TRAB_PLANES_EMPRESARIALES, destino) + C(casilla::TRAB_CONTRIB_SEGUROS, destino) +
      C(casilla::TRAB_PATRIMONIO_PROTEGIDO, destino) + C(casilla::TRAB_DECISION_TRABAJADOR, destino) -
      C(casilla::TRAB_RED_IRREGULAR, destino);
  C(casilla::TRAB_NETO_PREVIO, destino) =
      C(casilla::TRAB_INGRESOS, destino) - C(casilla::TRAB_SEGURIDAD_SOCIAL, destino) -
      C(casilla::TRAB_CUOTAS_SINDICALES, destino) - C(casilla::TRAB_COLEGIOS_PROFESIONALES, destino) -
      C(casilla::TRAB_DEFENSA_JURIDICA, destino);
  // From here the own column's summary is assigned from the destination's boxes, which already
  // include its earlier rows; adding would count those again.
  C(casilla::TRAB_RDTO_NETO, propia) = C(casilla::TRAB_NETO_PREVIO, destino);
  C(casilla::TRAB_TOTAL_DINERARIAS, propia) = C(casilla::TRAB_DINERARIAS, destino) +
                                              C(casilla::TRAB_PATRIMONIO_PROTEGIDO, destino) +
                                              C(casilla::TRAB_CONTRIB_SEGUROS, destino);
  C(casilla::TRAB_TOTAL_ESPECIE, propia) = C(casilla::TRAB_ESPECIE, destino);
  C(casilla::TRAB_GASTOS, propia) =
      C(casilla::TRAB_SEGURIDAD_SOCIAL, destino) + C(casilla::TRAB_CUOTAS_SINDICALES, destino) +
      C(casilla::TRAB_COLEGIOS_PROFESIONALES, destino) + C(casilla::TRAB_DEFENSA_JURIDICA, destino);
  C(casilla::TRAB_RED_IRREGULARES, propia) = C(casilla::TRAB_RED_IRREGULAR, destino);
  C(casilla::TRAB_CONTRIB_PROMOTOR, propia) =
      C(casilla::TRAB_PLANES_EMPRESARIALES, destino) + C(casilla::TRAB_DECISION_TRABAJADOR, destino);

  // Looks for the first free box among five consecutive numbers, where zero means free, so a row
  // with a counter of zero would not hold its place.
  int b = casilla::TRAB_FILA_1;
  while (b <= casilla::TRAB_FILA_5 && !C(b, destino).EsCero()) ++b;
  if (b <= casilla::TRAB_FILA_5) {
    C(b, destino) = r.contador;
  } else {
    e.AvisoCalculo = kMasDeCinco;
    // The sixth row goes to the first overflow box, and later ones to the second, which keeps only
    // the latest counter.
    C(C(casilla::CONTADOR_TRABAJO_EXCESO_1, destino).EsCero() ? casilla::CONTADOR_TRABAJO_EXCESO_1
                                                              : casilla::CONTADOR_TRABAJO_EXCESO_2,
      destino) = r.contador;
  }
}

}  // namespace

void CalculoRendimientosTrabajo(EstadoCalculo& e, int columna, const FilaDatos& fila, int& marca,
                                const TablasDelContribuyente* tablas) {
  std::optional<FilaTrabajo> r;
  if (!Paso(e, kRutina, [&] {
        // The year is part of the key because the set of columns read depends on it.
        thread_local FilasRecordadas<FilaTrabajo, int> leidas;
        r.emplace(leidas.Leer(tablas, fila, e.Ejercicio, [&] { return FilaTrabajo(fila, e.Ejercicio); }));
      }))
    return;
  const Currency total = r->planes + r->seguridadSocial + r->ingresoCuenta + r->valoracion + r->ingresos;
  if (total.EsCero()) {
    // A row of withholdings alone still carries them, and nothing else: no block, no slot, no
    // other expenses, so that no payer without income reaches the return.
    if (r->retencion.EsCero()) return;
    Paso(e, kRutina, [&] {
      // The perceptor is required even for a bare withholding, and the check comes before the box
      // changes. The amount goes to the given column, with no redirection and `marca` untouched.
      ExigirPerceptor(*r);
      e.Casillas(casilla::RET_TRABAJO, columna) += r->retencion;
    });
    return;
  }
  Paso(e, kRutina, [&] { Calcular(e, columna, *r, marca); });
}

}  // namespace vex
