#include "calc/core/anteriores.h"

#include <vector>

#include "calc/core/calculo.h"
#include "calc/core/casillas.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/hojas.h"
#include "calc/core/pendientes.h"
#include "editions/casillas.h"
#include "platform/base/error.h"

namespace vex {

namespace {

// Slots 1 to 4: the box set to 1 when the other parent has no NIF, and the one that gets the
// descendant's record counter.
struct CasillasHueco {
  int sinNif;
  int contador;
};
constexpr CasillasHueco kHuecos[] = {{casilla::E2019_SIN_NIF_PROGENITOR_1, casilla::E2019_CONTADOR_PROGENITOR_1},
                                     {casilla::E2019_SIN_NIF_PROGENITOR_2, casilla::E2019_CONTADOR_PROGENITOR_2},
                                     {casilla::E2019_SIN_NIF_PROGENITOR_3, casilla::E2019_CONTADOR_PROGENITOR_3},
                                     {casilla::E2019_SIN_NIF_PROGENITOR_4, casilla::E2019_CONTADOR_PROGENITOR_4}};

// The descendants' places of a column and the box of each that takes the other parent's slot.
struct Lugar {
  int lugar;
  int casilla;
};
constexpr Lugar kLugares[] = {{casilla::HUECO_DESCENDIENTE_1, casilla::E2019_HUECO_DESCENDIENTE_1},
                              {casilla::HUECO_DESCENDIENTE_2, casilla::E2019_HUECO_DESCENDIENTE_2},
                              {casilla::HUECO_DESCENDIENTE_3, casilla::E2019_HUECO_DESCENDIENTE_3},
                              {casilla::HUECO_DESCENDIENTE_4, casilla::E2019_HUECO_DESCENDIENTE_4},
                              {casilla::HUECO_DESCENDIENTE_5, casilla::E2019_HUECO_DESCENDIENTE_5},
                              {casilla::HUECO_DESCENDIENTE_6, casilla::E2019_HUECO_DESCENDIENTE_6},
                              {casilla::HUECO_DESCENDIENTE_7, casilla::E2019_HUECO_DESCENDIENTE_7},
                              {casilla::HUECO_DESCENDIENTE_8, casilla::E2019_HUECO_DESCENDIENTE_8},
                              {casilla::HUECO_DESCENDIENTE_9, casilla::E2019_HUECO_DESCENDIENTE_9},
                              {casilla::HUECO_DESCENDIENTE_10, casilla::E2019_HUECO_DESCENDIENTE_10}};

constexpr int kT = Casillas::kColumnaTrabajo;

// The annex boxes of each origin year, oldest first: pending, applied, still pending (none for
// the oldest year, whose remainder is not written).
struct AnexoAnio {
  int pendiente, aplicado, resto;
};
constexpr AnexoAnio kAnexo[EstadoCalculo::kListasPendientes] = {
    {casilla::ANEXO_PLA_ANIO1_PENDIENTE, casilla::ANEXO_PLA_ANIO1_APLICADO, 0},
    {casilla::ANEXO_PLA_ANIO2_PENDIENTE, casilla::ANEXO_PLA_ANIO2_APLICADO, casilla::ANEXO_PLA_ANIO2_RESTO},
    {casilla::ANEXO_PLA_ANIO3_PENDIENTE, casilla::ANEXO_PLA_ANIO3_APLICADO, casilla::ANEXO_PLA_ANIO3_RESTO},
    {casilla::ANEXO_PLA_ANIO4_PENDIENTE, casilla::ANEXO_PLA_ANIO4_APLICADO, casilla::ANEXO_PLA_ANIO4_RESTO},
    {casilla::ANEXO_PLA_ANIO5_PENDIENTE, casilla::ANEXO_PLA_ANIO5_APLICADO, casilla::ANEXO_PLA_ANIO5_RESTO}};

// Each entry of the column in the list, up to the first without a kind.
template <class F>
void PorEntradas(Matriz<RegistroPendiente, 2>& lista, int columna, F&& f) {
  for (int n = 1; n < lista.Entradas(0) && !lista(n, columna).Clase.isEmpty(); ++n) f(lista(n, columna));
}

// A group of boxes of the column moved into the work column for an auxiliary sheet.
struct Grupo {
  int prueba;
  std::vector<std::array<int, 3>> copias;  // first box, last box, first box of the work column
  int marca, numeracion, clase, desde, hasta;
};

void GrabarHojaColumna(Calculo& c, int columna, const QString& clave, const QString& modo, int desde, int hasta) {
  Casillas& k = c.e.Casillas;
  k(casilla::HOJA_DESDE, kT) = desde;
  k(casilla::HOJA_HASTA, kT) = hasta;
  if (HojaDeColumnaSeGraba(c.e, columna, modo)) GrabarHojaAuxiliar(c, columna, clave, QStringLiteral("N"));
}

}  // namespace

void SumarPlanesPorTipo(EstadoCalculo& e, int columna, int perceptor, TotalesPlanes& t) {
  const QString codigo = e.Perceptores(perceptor, columna);
  const bool consumir = e.Ejercicio <= 2020;
  const std::pair<const char*, Currency*> clases[] = {{"PLA", &t.pla}, {"PLB", &t.plb}, {"PLM", &t.plm},
                                                     {"PLP", &t.plp}, {"PLD", &t.pld}, {"PLS", &t.pls},
                                                     {"PLC", consumir ? nullptr : &t.plc}};
  for (auto& lista : e.PendientesEjercicio)
    PorEntradas(lista, columna, [&](RegistroPendiente& r) {
      if (r.Miembro != codigo) return;
      for (const auto& [clase, total] : clases)
        if (total && r.Clase == QLatin1String(clase)) {
          *total += r.ImportePendiente;
          if (consumir) r.ImportePendiente = Currency();
          return;
        }
    });
}

void CalculoPlanesPLA(Calculo& c, int columna, int perceptor, int g, Currency& holgura, const QString& clave,
                      const QString& modo) {
  EstadoCalculo& e = c.e;
  Casillas& k = e.Casillas;
  const bool fy2019 = e.Ejercicio <= 2019;
  const QString codigo = e.Perceptores(perceptor, columna);
  int destino = columna;
  const Currency anexo = k(casilla::ANEXO_PLA_CODIGO, columna);
  if (!anexo.EsCero() && (fy2019 || anexo != k(g - 5, columna))) {
    k(casilla::ANEXO_PLA_MARCA, columna) = 1;
    destino = kT;
  }
  for (int i = 0; i < EstadoCalculo::kListasPendientes; ++i) {
    const AnexoAnio& a = kAnexo[i];
    PorEntradas(e.PendientesEjercicio[std::size_t(i)], columna, [&](RegistroPendiente& r) {
      if (r.Miembro != codigo || r.Clase != QLatin1String("PLA")) return;
      // Applied by an earlier call already.
      if (!fy2019 && k(a.pendiente, destino) == r.ImporteOrigen) return;
      k(casilla::ANEXO_PLA_CODIGO, destino) = k(g - 5, columna);
      k(a.pendiente, destino) = r.ImporteOrigen;
      if (holgura < r.ImporteOrigen) {
        k(a.aplicado, destino) = holgura;
        if (a.resto) k(a.resto, destino) = r.ImporteOrigen - holgura;
        holgura = Currency();
      } else {
        k(a.aplicado, destino) = r.ImporteOrigen;
        holgura -= r.ImporteOrigen;
      }
    });
  }
  if (k(g + 1, columna) > Currency()) {
    k(casilla::ANEXO_PLA_CODIGO, destino) = k(g - 5, columna);
    k(casilla::ANEXO_PLA_EXCESO, destino) = k(g + 1, columna);
  }
  if (k(casilla::ANEXO_PLA_MARCA, columna) != Currency(1)) return;
  k(casilla::HOJA_CLASE, columna) = fy2019 ? 42 : 175;
  k(casilla::HOJA_CAMPO1, columna) = fy2019 ? 38 : 175;
  GrabarHojaColumna(c, columna, clave, modo, casilla::ANEXO_PLA_CODIGO,
                    fy2019 ? casilla::ANEXO_PLA_EXCESO : casilla::ANEXO_PLS_MARCA);
  k.PonerACero(casilla::ANEXO_PLA_CODIGO, casilla::ANEXO_PLS_MARCA, kT);
  k(casilla::HOJA_CLASE, columna) = 0;
}

void TrasladarGruposCasillas(Calculo& c, int columna, const QString& modo, const QString& clave) {
  static const Grupo kGrupos[] = {
      {casilla::ANTERIOR_PLANES,
       {{casilla::ANTERIOR_PLANES, casilla::ANTERIOR_PLANES_618, casilla::MARCA_ANEXO_PLANES},
        {casilla::ANTERIOR_PLANES_612, casilla::ANTERIOR_PLANES_612, casilla::PLANES_PENSIONES_PROPIOS}},
       casilla::ANTERIOR_MARCA_PLANES,
       61,
       61,
       casilla::PLANES_PENSIONES_PROPIOS,
       casilla::RED_PLANES_APLICADA},
      {casilla::PLANES_DISCAPACITADO_2_CODIGO,
       {{casilla::PLANES_DISCAPACITADO_2_CODIGO, casilla::PLANES_DISCAPACITADO_2_APORTACION,
         casilla::PLANES_DISCAPACITADO_1_CODIGO}},
       casilla::ANTERIOR_MARCA_1214,
       26,
       19,
       casilla::PLANES_DISCAPACITADO_1_CODIGO,
       casilla::PLANES_DISCAPACITADO_1_FIN},
      {casilla::PLANES_CONYUGE_2_CODIGO,
       {{casilla::PLANES_CONYUGE_2_CODIGO, casilla::PLANES_CONYUGE_2_FIN, casilla::PLANES_CONYUGE_CODIGO}},
       casilla::ANTERIOR_MARCA_1636,
       27,
       19,
       casilla::PLANES_CONYUGE_CODIGO,
       casilla::PLANES_CONYUGE_FIN},
      {casilla::PLANES_ANEXO_2,
       {{casilla::PLANES_ANEXO_2, casilla::PLANES_ANEXO_2_FIN, casilla::ANTERIOR_PLANES_CODIGO}},
       casilla::ANTERIOR_MARCA_1321,
       29,
       19,
       casilla::ANTERIOR_PLANES_CODIGO,
       casilla::ANTERIOR_PLANES_759}};
  Casillas& k = c.e.Casillas;
  for (const Grupo& g : kGrupos) {
    if (k(g.prueba, columna) <= Currency()) continue;
    for (const auto& [desde, hasta, a] : g.copias)
      for (int b = desde; b <= hasta; ++b) k(a + b - desde, kT) = k(b, columna);
    k(g.marca, columna) = 1;
    k(casilla::HOJA_CLASE, columna) = g.numeracion;
    k(casilla::HOJA_CAMPO1, columna) = g.clase;
    GrabarHojaColumna(c, columna, clave, modo, g.desde, g.hasta);
    k.PonerACero(g.desde, g.hasta, kT);
    k(casilla::HOJA_CLASE, columna) = 0;
  }
}

QString& OtrosProgenitores::operator()(int hueco, int columna) {
  if (hueco < 0 || hueco >= kHuecos || columna < 0 || columna >= int(nombres_[0].size()))
    throw Error(err::IndiceFueraDeIntervalo, {});
  return nombres_[std::size_t(hueco)][std::size_t(columna)];
}

void CompensarImportes(Casillas& casillas, int columna, Currency& a, Currency& b, int casilla) {
  Currency& destino = casillas(casilla, columna);
  if (a > b) {
    a = a - b;
    destino = destino + b;
    b = Currency();
  } else {
    destino = destino + a;
    b = b - a;
    a = Currency();
  }
}

void AnotarOtroProgenitor(Casillas& casillas, OtrosProgenitores& otros, int columna, const QString& nif,
                          long contador, const QString& nombre) {
  int hueco = 1;
  while (hueco < 7 && !otros(hueco, columna).isEmpty() && otros(hueco, columna) != nombre) ++hueco;
  otros(hueco, columna) = nombre;
  if (hueco > 4) return;
  const CasillasHueco& c = kHuecos[hueco - 1];
  if (nif.trimmed().isEmpty()) casillas(c.sinNif, columna) = Currency(1);
  const Currency numero = Currency::DesdeUnidades(contador);
  casillas(c.contador, columna) = numero;
  for (const Lugar& l : kLugares)
    if (casillas(l.lugar, columna) == numero) {
      casillas(l.casilla, columna) = Currency(hueco);
      return;
    }
}

}  // namespace vex
