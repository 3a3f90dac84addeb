// Business-investment deductions: the rows of classes "M" and "N" become entries of the
// column's FilasInversion, which the liquidation applies one by one against the quota.
#include <algorithm>

#include "calc/core/calculo.h"
#include "calc/core/deducciones_cuota.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/fila.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"

namespace vex {

namespace {

constexpr int kAmpliacion = 10;

struct ParametrosEntrada {
  int casilla = 0;
  double limite = 0, tipo = 0;  // tipo 0: only the row's own percentage
  int primera = 0;              // the first entry searched
};

using L = LeyInversiones;
// The rate of a row without its own: a figure of the edition, none (only the row's own
// percentage), or the row's amount taken whole (the deductions of fixed amounts).
enum class Tipo { Ley, Ninguno, Importe };

struct Especifica {
  const char* codigo;
  int casilla;
  double L::*limite;
  Tipo clase;
  double L::*tipo;
  int primera;
};

// The entries generated in the fiscal year, by type. A class-M entry of an earlier year goes to
// the general group whatever its type.
constexpr Especifica kClaseM[] = {
    {"IT", casilla::INV_INNOVACION, &L::limite, Tipo::Ley, &L::innovacion, 5},
    {"PC", casilla::INV_CINE, &L::limite, Tipo::Ley, &L::cine, 45},
    {"ED", casilla::INV_ED, &L::limite, Tipo::Importe, nullptr, 35},
    {"EM", casilla::INV_EM, &L::limite, Tipo::Importe, nullptr, 50},
    {"IB", casilla::INV_IB, &L::limite, Tipo::Importe, nullptr, 50},
    {"AO", casilla::INV_AO, &L::limite, Tipo::Ley, &L::acontecimientos, 50},
    {"GP", casilla::INV_GP, &L::limite, Tipo::Ley, &L::acontecimientos, 50},
    {"TR", casilla::INV_TR, &L::limite, Tipo::Ley, &L::acontecimientos, 50},
    {"US", casilla::INV_US, &L::limite, Tipo::Ley, &L::acontecimientos, 50},
    {"MP", casilla::INV_MP, &L::limite, Tipo::Ley, &L::acontecimientos, 50},
};
constexpr Especifica kAnteriorM{"", casilla::INV_EMPRESARIAL_ANTERIOR, &L::limite, Tipo::Ninguno, nullptr, 0};

constexpr Especifica kClaseN[] = {
    {"IT", casilla::INV_CANARIAS_INNOVACION, &L::canariasLimite, Tipo::Ley, &L::canariasInnovacion, 1},
    {"PC", casilla::INV_CANARIAS_CINE, &L::canariasLimite, Tipo::Ley, &L::canariasCine, 10},
    // The employment of disabled workers is an amount for each person of the staff's increase:
    // the row's amount is the deduction, as in the general group.
    {"ED", casilla::INV_CANARIAS_ED, &L::canariasLimite, Tipo::Importe, nullptr, 20},
    {"AF", casilla::INV_CANARIAS_ACTIVOS, &L::canariasActivosLimite, Tipo::Ley, &L::canariasActivos, 55},
};
// "AF" of the earlier years that keep their own share.
constexpr Especifica kActivosFijosAnteriores{
    "", casilla::INV_EMPRESARIAL_GRUPO2, &L::canariasActivosAnterioresLimite, Tipo::Ninguno, nullptr, 0};
constexpr Especifica kOtraN{"", casilla::INV_CANARIAS_468, &L::canariasLimite, Tipo::Ninguno, nullptr, 0};

ParametrosEntrada Con(const Especifica& s, const L& l) {
  const double tipo = s.clase == Tipo::Ley ? l.*s.tipo : s.clase == Tipo::Importe ? 1 : 0;
  return {s.casilla, l.*s.limite, tipo, s.primera};
}

// The entry's box group, limit, rate and first entry. The specific rows are those of the
// edition's fiscal year.
ParametrosEntrada Parametros(const L& l, const QString& clase, const QString& tipo, int ejercicio,
                             int ejercicioEdicion) {
  const bool delEjercicio = ejercicio == ejercicioEdicion;
  const auto buscar = [&](const auto& tabla) -> const Especifica* {
    for (const Especifica& s : tabla)
      if (tipo == QLatin1String(s.codigo)) return &s;
    return nullptr;
  };
  if (clase == QLatin1String("M")) {
    if (!delEjercicio) return Con(kAnteriorM, l);
    const Especifica* p = buscar(kClaseM);
    return p ? Con(*p, l) : ParametrosEntrada{};
  }
  if (delEjercicio)
    if (const Especifica* p = buscar(kClaseN)) return Con(*p, l);
  const int antiguedad = ejercicioEdicion - ejercicio;
  if (tipo == QLatin1String("AF") && antiguedad >= 1 && antiguedad <= l.canariasActivosAnteriores)
    return Con(kActivosFijosAnteriores, l);
  return Con(kOtraN, l);
}

Currency Cur(double d) { return Currency::DesdeDouble(d); }

// A film production in the Canary Islands of the fiscal year without a rate of its own: the rate
// of the first tranche of the base and the rate of what exceeds it.
Currency DeduccionCineCanarias(const L& l, Currency inversion) {
  const Currency tramo = std::min(inversion, l.canariasCineTramo);
  return RedondearImporte(tramo * l.canariasCine) + RedondearImporte((inversion - tramo) * l.canariasCineExceso);
}

}  // namespace

void CalculoInversionesEmpresariales(Calculo& c, const FilaDatos& fila, int columna, double proporcion,
                                     const QString& clase) {
  EstadoCalculo& e = c.e;
  cuota::Paso(e, QStringLiteral("Procedimiento Inv.Empresariales"), [&] {
    const Currency inversion = cuota::Escalar(proporcion, ImporteCampo(fila, QStringLiteral("ImporteInversion")));
    const Currency porcentaje = ImporteCampo(fila, QStringLiteral("PorcentajeDeduccion"));
    const QString tipo = TextoCampo(fila, QStringLiteral("TipoInversion")).trimmed().left(2);
    int ejercicio = cuota::Entero(fila, QStringLiteral("EjercicioInversion"));
    const Currency importeDeduccion = ImporteCampo(fila, QStringLiteral("ImporteDeduccion"));
    const Currency aplicada = ImporteCampo(fila, QStringLiteral("DeduccionAplicada"));
    const QString perceptor = cuota::Primero(fila, QStringLiteral("Perceptor1"));
    const auto C = [&](int b) -> Currency& { return e.Casillas(b, columna); };

    if (tipo == QLatin1String("BC")) {
      C(casilla::INVERSION_BC) += inversion;
      return;
    }
    if (ejercicio == 0) ejercicio = e.Ejercicio;
    if (tipo == QLatin1String("IN")) {
      // The general rate of the deduction for new fixed assets, in per cent as the row gives it.
      const Currency general = Currency::DesdeDouble(e.Ley().deducciones.beneficiosReinvertidos * 100);
      const Currency tipoIn = porcentaje.EsCero() ? general : porcentaje;
      C(casilla::MARCA_TIPO_BENEFICIOS_REINVERTIDOS) = tipoIn == general ? 2 : 1;
      C(casilla::BENEFICIOS_REINVERTIDOS_DETALLE) = Currency();
      C(casilla::BENEFICIOS_REINVERTIDOS) = inversion;
      return;
    }
    C(casilla::MARCA_ANUALIDADES) = 1;
    ParametrosEntrada p = Parametros(e.Ley().inversiones, clase, tipo, ejercicio, e.Ejercicio);
    const double tipoDeduccion = porcentaje.EsCero() ? p.tipo : porcentaje / 100.0;
    const bool cineCanarias = clase == QLatin1String("N") && tipo == QLatin1String("PC") && porcentaje.EsCero() &&
                              ejercicio == e.Ejercicio;
    const Currency deduccion = cineCanarias ? DeduccionCineCanarias(e.Ley().inversiones, inversion)
                                            : RedondearImporte(inversion * tipoDeduccion);

    int k = p.primera;
    for (;; ++k) {
      if (k >= e.FilasInversion.Entradas()) e.FilasInversion.Crecer(e.FilasInversion.Entradas() + kAmpliacion);
      if (e.FilasInversion(k, columna).TipoInversion.isEmpty()) break;
    }
    Currency importe = deduccion, parte = deduccion;
    const bool delEjercicio = ejercicio == e.Ejercicio;
    if (!delEjercicio) {
      importe = cuota::Escalar(proporcion, importeDeduccion);
      parte = std::min(cuota::Escalar(proporcion, aplicada), importe);
    } else if (tipo == QLatin1String("IT")) {
      C(casilla::LIMITE_INCENTIVOS_EMPRESARIALES) += importe;
    }
    FilaInversion& f = e.FilasInversion(k, columna);
    f.Perceptor = perceptor;
    f.TipoInversion = tipo;
    f.Ejercicio = ejercicio;
    f.Casilla = p.casilla;
    f.PorcentajeLimite = Cur(p.limite);
    f.Importe = importe;
    f.ParteAplicar = parte;
  });
}

void AplicarInvEmpresariales(Calculo& c, int columna, Currency cuota, int entrada, Currency& acumulado,
                             int casilla) {
  EstadoCalculo& e = c.e;
  const auto C = [&](int b) -> Currency& { return e.Casillas(b, columna); };
  FilaInversion& f = e.FilasInversion(entrada, columna);
  const int b = f.Casilla;
  const Currency cero;

  // What the quota leaves after the deductions the liquidation has already applied.
  Currency aplicadas;
  for (int k : {casilla::RES_DED_VIVIENDA_1, casilla::RES_DED_VIVIENDA_2, casilla::RES_DED_VIVIENDA_4,
                casilla::RES_DED_VIVIENDA_3, casilla::RES_DED_VIVIENDA_AUT_1, casilla::RES_DED_VIVIENDA_AUT_2,
                casilla::RES_DED_VIVIENDA_AUT_4, casilla::RES_DED_VIVIENDA_AUT_3, casilla::DED_PATRIMONIO_HISTORICO})
    aplicadas += C(k);
  Currency margen = std::max(cuota - aplicadas, cero);

  Currency aplicar = f.Importe, resto;
  if (f.ParteAplicar > cero) {
    aplicar = f.ParteAplicar;
    resto = f.Importe - f.ParteAplicar;
  }
  C(b) += f.Importe;

  // What the box asks of the quota this year: the part of an earlier year's deduction that is
  // left for later years does not count against the room.
  const Currency pedido = C(b) - resto;
  Currency exceso;
  if (margen < pedido) {
    exceso = std::max(pedido - margen - C(b + 2), cero);
    aplicar = std::max(aplicar - exceso, cero);
  }
  const Currency margenLimite = std::max(RedondearImporte(f.PorcentajeLimite * margen.ADouble()) - acumulado, cero);
  if (margenLimite < aplicar) {
    exceso = aplicar + exceso - margenLimite;
    aplicar = margenLimite;
  }

  acumulado += aplicar;
  C(b + 1) += aplicar;
  C(b + 2) += exceso + resto;
  C(casilla) += aplicar;
  f.Importe = exceso + resto;
  f.Pendiente = aplicar + exceso + resto;
}

}  // namespace vex
