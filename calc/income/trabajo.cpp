#include "calc/income/trabajo.h"

#include <algorithm>
#include <optional>

#include "calc/core/estado_calculo.h"
#include "calc/core/fila.h"
#include "calc/income/comun.h"

namespace vex {

namespace {

using namespace ingresos;

const QString kRutina = QStringLiteral("Procedimiento Rendimientos del Trabajo");
const QString kMasDeCinco = QStringLiteral(
    "La AEAT no permite tener más de 5 rendimientos de trabajo diferentes por contribuyente. Debera agruparlos.");

struct FilaTrabajo {
  Currency ingresos, valoracion, ingresoCuenta, ingresoRepercutido, seguridadSocial, cuotaSindical, colegios,
      defensa, reduccion, retencion, rentasExentas, planes, seguros, decision, patrimonioProtegido, contador;
  QString perceptor;
  int clasesPasivas = 0;
  bool desplaza = false, movilidad = false, derechosAutor = false;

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

bool EsPerceptor(const QString& p) {
  return p == QLatin1String("D") || p == QLatin1String("C") || (p.size() == 1 && p[0].isDigit());
}

// A row of nobody cannot be given a block code, and taken whole by both spouses' columns it
// would be counted twice: it is left to the error report wherever it arrives.
void ExigirPerceptor(const FilaTrabajo& r) {
  if (!EsPerceptor(r.perceptor))
    throw Error(err::LlamadaNoValida,
                QStringLiteral("Rendimiento del trabajo sin perceptor (registro %1).").arg(r.contador.TextoC()));
}

void Calcular(EstadoCalculo& e, int propia, const FilaTrabajo& r, int& marca) {
  auto C = [&](int b, int col) -> Currency& { return e.Casillas(b, col); };
  const Currency cero;
  const QString& p = r.perceptor;

  ExigirPerceptor(r);
  const bool conjunta = e.TiposColumna(propia) == QLatin1String("C");
  int destino = propia, grado = 0;
  if (p == QLatin1String("D")) {
    grado = e.DiscapacidadDeclarante;
  } else if (p == QLatin1String("C")) {
    grado = e.DiscapacidadConyuge;
    if (conjunta) destino = 4;
  } else {
    if (conjunta) destino = 5;
    for (int m = 1; m < e.MiembrosDeclaracion.Entradas(); ++m)
      if (e.MiembrosDeclaracion(m).Codigo == p) {
        grado = e.MiembrosDeclaracion(m).Discapacidad;
        break;
      }
  }
  // Whatever can fail comes before the first box changes.
  const int k = SlotPerceptor(e, propia, p);
  if (destino != propia) marca = destino;

  const QString codigoBloque = Individual(e, propia) ? QStringLiteral("D") : p;
  C(45, destino) = codigoBloque == QLatin1String("D") ? 1 : codigoBloque == QLatin1String("C") ? 2
                                                                                               : p[0].digitValue() + 2;
  C(1435, destino) += r.valoracion;
  C(1436, destino) += r.ingresoCuenta;
  C(1437, destino) += r.ingresoRepercutido;
  const Currency especie = r.valoracion + r.ingresoCuenta - r.ingresoRepercutido;
  C(2, destino) += especie;

  TrabajoDePerceptor& t = e.TrabajoPerceptor(k, propia);
  t.RentasExentas += r.rentasExentas;
  t.PlanesPensionEmpresarial += r.planes;
  t.ContribucionesSeguros += r.seguros;
  t.DecisionTrabajador += r.decision;

  C(4, destino) += r.planes;
  C(898, destino) += r.decision;
  C(16, destino) += r.seguros;
  C(122, destino) += r.patrimonioProtegido;
  C(1, destino) += r.ingresos;
  C(101, destino) += r.seguridadSocial;
  C(104, destino) += r.cuotaSindical;

  const LeyTrabajo& ley = e.Ley().trabajo;
  Currency defensa = r.defensa;
  C(1211, destino) += defensa;
  C(1856, destino) += defensa;
  if (C(1856, destino) > ley.andaluciaDefensaJuridica) C(1856, destino) = ley.andaluciaDefensaJuridica;
  if (C(1211, destino) > ley.defensaJuridica) {
    defensa -= C(1211, destino) - ley.defensaJuridica;
    C(1211, destino) = ley.defensaJuridica;
  }

  // The fees are capped once for the joint return as a whole.
  const Currency topeCuotas = ley.colegiosProfesionales;
  Currency cuotas = r.colegios;
  if (conjunta) {
    cuotas = std::min(cuotas, topeCuotas);
    const Currency juntas = C(1212, 0) + C(1212, 4) + C(1212, 5) + cuotas;
    if (juntas > topeCuotas) cuotas = std::max(cero, cuotas - (juntas - topeCuotas));
  }
  C(1212, destino) += cuotas;
  if (C(1212, destino) > topeCuotas) {
    cuotas -= C(1212, destino) - topeCuotas;
    C(1212, destino) = topeCuotas;
  }
  const Currency gastos = r.seguridadSocial + r.cuotaSindical + cuotas + defensa;

  Currency reduccion = r.reduccion;
  // Negative income has no reduction (capped at the income it would turn into one).
  if (r.ingresos < cero) reduccion = cero;
  else if (reduccion > r.ingresos) reduccion = r.ingresos;
  const Currency neto = r.ingresos - reduccion;
  C(515, destino) += reduccion;

  e.DiscapacidadPerceptor(k, propia) = grado;
  if (t.ClasesPasivas == 0) t.ClasesPasivas = r.clasesPasivas;
  if (r.desplaza) t.DesplazaTrabajo = true;
  if (r.movilidad) t.MovilidadGeografica = true;
  t.RendimientoIntegroTrabajo += neto + especie;
  // The regional deductions and the reductions know the same figure under two names.
  t.TrabajoNeto += neto + especie - gastos;
  t.RendimientoPrevioTrabajo += neto + especie - gastos;
  const Currency rendimiento = std::max(cero, neto + especie - gastos);

  // "ClasesPasivas" is the "Red. discapacidad" choice: 1 ("No aplica", the default of a new row)
  // withholds the disability increase, 0 ("Sí aplica") grants it.
  Currency incremento;
  if (grado > 32 && r.clasesPasivas != 1) {
    C(772, destino) = 1;
    incremento = ley.gastosDiscapacidad;
    if (grado > 64 || r.desplaza) {
      incremento = ley.gastosDiscapacidadAsistencia;
      C(772, destino) = 2;
    }
    // The increase never exceeds the positive yield met so far.
    C(2817, propia) += rendimiento;
    const Currency acumulado = C(2817, propia);
    if (acumulado < incremento) {
      if (C(166, propia) < acumulado) {
        incremento = acumulado;
        C(166, propia) = acumulado;
      }
    } else {
      C(166, propia) = incremento;
    }
  }

  C(89, propia) += r.ingresoCuenta + r.retencion;

  const Currency otros = ley.otrosGastos + (r.movilidad ? ley.otrosGastosMovilidad : Currency());
  if (t.OtrosGastosTrabajo.EsCero()) t.OtrosGastosTrabajo = incremento + otros;

  if (r.derechosAutor) C(1643, destino) = 1;

  C(1620, destino) = C(1, destino) + C(2, destino) + C(4, destino) + C(16, destino) + C(122, destino) +
                     C(898, destino) - C(515, destino);
  C(183, destino) = C(1620, destino) - C(101, destino) - C(104, destino) - C(1212, destino) - C(1211, destino);
  C(3, propia) = C(183, destino);
  C(2082, propia) = C(1, destino) + C(122, destino) + C(16, destino);
  C(2083, propia) = C(2, destino);
  C(2084, propia) = C(101, destino) + C(104, destino) + C(1212, destino) + C(1211, destino);
  C(2085, propia) = C(515, destino);
  C(2086, propia) = C(4, destino) + C(898, destino);

  int b = 2119;
  while (b <= 2123 && !C(b, destino).EsCero()) ++b;
  if (b <= 2123) {
    C(b, destino) = r.contador;
  } else {
    e.AvisoCalculo = kMasDeCinco;
    C(C(2791, destino).EsCero() ? 2791 : 2792, destino) = r.contador;
  }
}

}  // namespace

void CalculoRendimientosTrabajo(EstadoCalculo& e, int columna, const FilaDatos& fila, int& marca) {
  std::optional<FilaTrabajo> r;
  if (!Paso(e, kRutina, [&] { r.emplace(fila, e.Ejercicio); })) return;
  const Currency total = r->planes + r->seguridadSocial + r->ingresoCuenta + r->valoracion + r->ingresos;
  if (total.EsCero()) {
    // A row of withholdings alone still carries them, and nothing else: no block, no slot, no
    // other expenses, so that no payer without income reaches the return.
    if (r->retencion.EsCero()) return;
    Paso(e, kRutina, [&] {
      ExigirPerceptor(*r);
      e.Casillas(89, columna) += r->retencion;
    });
    return;
  }
  Paso(e, kRutina, [&] { Calcular(e, columna, *r, marca); });
}

}  // namespace vex
