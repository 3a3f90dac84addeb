#include "calc/income/mobiliario.h"

#include <algorithm>
#include <optional>

#include "calc/core/estado_calculo.h"
#include "calc/core/fila.h"
#include "calc/core/reparto.h"
#include "calc/income/comun.h"
#include "calc/income/entidades.h"
#include "platform/base/importes.h"

namespace vex {

namespace {

using namespace ingresos;

const QString kRutina = QStringLiteral("Procedimiento de Capital Mobiliario");

enum class Grupo { Ahorro, General, Exenta };

// A class of income (the first character of ClaseActivoRenta): its group, its income box and
// the boxes that only rows received without an entity feed (0 none).
struct ClaseRenta {
  char clase;
  Grupo grupo;
  int ingreso, retencion, gastos, reduccion;
  bool gastosConOtros;  // the expenses box takes administration plus other expenses
};

constexpr ClaseRenta kClases[] = {
    {'1', Grupo::Ahorro, 112, 574, 575, 0, false},  {'A', Grupo::Ahorro, 120, 576, 578, 0, false},
    {'F', Grupo::Ahorro, 111, 579, 580, 0, false},  {'3', Grupo::Ahorro, 106, 0, 0, 0, false},
    {'4', Grupo::Ahorro, 113, 581, 582, 0, false},  {'8', Grupo::Ahorro, 114, 583, 0, 0, false},
    {'6', Grupo::Ahorro, 115, 586, 0, 0, false},    {'H', Grupo::Ahorro, 159, 588, 0, 0, false},
    {'G', Grupo::Ahorro, 489, 587, 0, 0, false},    {'B', Grupo::General, 1621, 601, 600, 602, true},
    {'C', Grupo::General, 1622, 590, 589, 591, true}, {'D', Grupo::General, 1623, 598, 0, 592, false},
    {'E', Grupo::General, 1624, 593, 0, 594, false},  {'5', Grupo::General, 1625, 596, 595, 597, true},
    {'7', Grupo::Exenta, 189, 0, 0, 0, false},      {'9', Grupo::Exenta, 1326, 0, 0, 0, false},
};

const ClaseRenta* BuscarClase(const QString& clase) {
  if (clase.isEmpty()) return nullptr;
  for (const ClaseRenta& k : kClases)
    if (clase[0] == QLatin1Char(k.clase)) return &k;
  return nullptr;
}

constexpr int kLimiteSeguros = 400000;

struct FilaMobiliario {
  Currency porcentaje, ingresos, retencion, administracion, otros, reduccion, reduccionSeguro, especie,
      retencionEspecie, capitalAnterior, capitalActual, noPracticada, contador;
  QString titular, clase, nif, noResidente, perceptor1, perceptor2, nifCampo;
  bool derechosAutor = false;

  FilaMobiliario(const FilaDatos& f) {
    const auto I = [&](const Campo& c) { return ImporteCampo(f, c); };
    porcentaje = I("PorcentajeParticipacion"_campo), ingresos = I("IngresosIntegros"_campo), retencion = I("Retencion"_campo);
    administracion = I("GastosAdministracion"_campo), otros = I("OtrosGastos"_campo), reduccion = I("ImporteReduccion"_campo);
    reduccionSeguro = I("ReduccionSeguro"_campo), especie = I("RdtoEspecie"_campo), retencionEspecie = I("RetencionEspecie"_campo);
    capitalAnterior = I("ImporteDT4Anterior"_campo), capitalActual = I("ImporteDT4Actual"_campo);
    noPracticada = I("RetencionNoPracticada"_campo), contador = I("Contador"_campo);
    titular = TextoCampo(f, "Titular"_campo).trimmed().left(1);
    clase = TextoCampo(f, "ClaseActivoRenta"_campo).trimmed().left(1);
    nifCampo = TextoCampo(f, "NIF"_campo);
    noResidente = TextoCampo(f, "IdentificacionNoResidente"_campo);
    perceptor1 = Perceptor(f, "Perceptor1"_campo);
    perceptor2 = Perceptor(f, "Perceptor2"_campo);
    derechosAutor = Si(f, "DerechosAutor"_campo);
  }
  bool PorEntidad() const {
    return (!noResidente.trimmed().isEmpty() || !nifCampo.trimmed().isEmpty()) && porcentaje > Currency();
  }
};

// The block code of a group in the target column: 2, or 3 to 5 in the perceptor columns.
int CodigoGrupo(int destino) { return destino >= 4 && destino <= 6 ? destino - 1 : 2; }

// The amounts of the row in the column, each scaled and rounded on its own.
struct Importes {
  Currency ingresos, retencion, administracion, otros, reduccion, reduccionSeguro, especie, retencionEspecie,
      anterior, actual, noPracticada;
};

// The transitional reduction of an insurance contract, on the contract's own capital limit, and
// its block of capitals in the own column.
void RegimenTransitorio(EstadoCalculo& e, int destino, int propia, const FilaMobiliario& r, Importes& x) {
  auto C = [&](int b, int col) -> Currency& { return e.Casillas(b, col); };
  const Currency limite(kLimiteSeguros);
  x.anterior = std::min(x.anterior, limite);
  if (x.anterior + x.actual > limite && x.actual > Currency()) {
    x.reduccionSeguro = RedondearImporte((limite - x.anterior).ADouble() * x.reduccionSeguro.ADouble() /
                                         x.actual.ADouble());
    x.actual = limite - x.anterior;
  }
  C(109, destino) += x.reduccionSeguro;
  if (x.anterior.EsCero() && x.actual.EsCero()) return;
  const QString par = r.perceptor1 + r.perceptor2;
  int clave = 4;
  if (par == QLatin1String("DC") || par == QLatin1String("CD") || par == QLatin1String("..")) clave = 5;
  else if (par == QLatin1String("D.") || par == QLatin1String(".D")) clave = 2;
  else if (par == QLatin1String("C.") || par == QLatin1String(".C")) clave = 3;
  if (Individual(e, propia)) clave = 2;
  if (destino == 4) clave = 2;
  else if (destino == 5) clave = 3;
  else if (destino == 6) clave = 4;
  int primera = 1484;
  if (!C(1484, propia).EsCero() && C(1484, propia) != Currency(clave)) {
    primera = 1916;
    C(1642, propia) = 1;
  }
  C(primera, propia) = clave;
  C(primera + 1, propia) += x.anterior;
  C(primera + 2, propia) += x.actual;
}

}  // namespace

void CalculoCapitalMobiliario(EstadoCalculo& e, int destino, double proporcion, const FilaDatos& fila, int propia,
                              const QString& persona) {
  auto C = [&](int b, int col) -> Currency& { return e.Casillas(b, col); };
  std::optional<FilaMobiliario> fr;
  if (!Paso(e, kRutina, [&] { fr.emplace(fila); })) return;
  const FilaMobiliario& r = *fr;
  const ClaseRenta* k = BuscarClase(r.clase);

  if (r.titular != QLatin1String("N") && k) {
    const double s = ConPorcentaje(proporcion, r.porcentaje);
    Importes x{Escalar(s, r.ingresos),        Escalar(s, r.retencion),       Escalar(s, r.administracion),
               Escalar(s, r.otros),           Escalar(s, r.reduccion),       Escalar(s, r.reduccionSeguro),
               Escalar(s, r.especie),         Escalar(s, r.retencionEspecie), Escalar(s, r.capitalAnterior),
               Escalar(s, r.capitalActual),   k->clase == 'A' ? Escalar(s, r.noPracticada) : Currency()};
    const bool entidad = r.PorEntidad();
    if (k->clase == '1' || k->clase == '5') {
      x.ingresos += x.especie;
      x.retencion += x.retencionEspecie;
    }
    if (k->grupo == Grupo::Exenta) {
      C(k->ingreso, propia) += x.ingresos;
      C(k->clase == '7' ? 491 : 492, propia) = r.contador;
      return;
    }
    if (!entidad) {
      if (k->retencion) C(k->retencion, destino) += x.retencion;
      if (k->gastos) C(k->gastos, destino) += x.administracion + (k->gastosConOtros ? x.otros : Currency());
      if (k->reduccion) C(k->reduccion, destino) += x.reduccion;
      if (k->clase == 'A') {
        C(1213, propia) += x.noPracticada;
        C(577, destino) += x.retencion + x.noPracticada;
      } else if (k->clase == '5') {
        C(599, destino) = 1;
      }
    }

    if (entidad && !x.ingresos.EsCero()) {
      // Through an entity: the entity block takes the amounts instead of the class boxes.
      Matriz<Currency> a(7);
      a(1) = x.ingresos - x.administracion - x.otros;
      a(3) = x.reduccion;
      a(4) = a(1) - a(3);
      if (!Paso(e, kRutina, [&] {
            Currency neto = a(4), reduccion = a(3);
            QString p1 = r.perceptor1, p2 = r.perceptor2;
            RepartirEntrePerceptores(e, propia, neto, reduccion, p1, p2, QStringLiteral("M"), neto);
            a(4) = neto;
            a(3) = reduccion;
          }))
        return;
      a(0) = x.retencion;
      if (k->grupo == Grupo::Ahorro) {
        a(k->clase == 'G' ? 6 : 5) = a(4);
        a(1) = a(2) = a(3) = a(4) = Currency();
      }
      if (!Paso(e, kRutina, [&] {
            int columnaBloque = propia;
            ingresos::EntidadAtribucion(e, columnaBloque, propia, TextoCampo(fila, "Perceptor1"_campo), r.nifCampo,
                              r.porcentaje, QStringLiteral("M"), a, QStringLiteral("No"), fila);
          }))
        return;
    } else {
      C(k->ingreso, destino) += x.ingresos;
      C(91, propia) += x.retencion;
      Currency neto;
      if (k->grupo == Grupo::Ahorro) {
        C(117, destino) += x.administracion;
        C(13, propia) -= x.administracion;
        x.otros = Currency();
        if (k->clase == '8' && x.reduccionSeguro > Currency()) RegimenTransitorio(e, destino, propia, r, x);
        else x.reduccionSeguro = Currency();
        if (!x.ingresos.EsCero() || !x.administracion.EsCero()) C(100, destino) = CodigoGrupo(destino);
        neto = x.ingresos - x.reduccionSeguro;
        C(13, propia) += neto;
        if (neto > Currency()) C(2114, propia) += neto;
        AcumularPartida(e, propia, -neto, QStringLiteral("M"), QStringLiteral("*"), persona);
      } else {
        x.reduccionSeguro = Currency();
        C(118, destino) += x.otros;
        C(108, destino) += x.reduccion;
        if (r.derechosAutor) C(1565, destino) = 1;
        if (!x.ingresos.EsCero() || !x.otros.EsCero()) C(198, destino) = CodigoGrupo(destino);
        neto = x.ingresos - x.administracion - x.otros;
        C(12, propia) += neto;
        C(2068, propia) += neto;
      }
      const int d = destino;
      C(10, d) = C(112, d) + C(120, d) + C(111, d) + C(106, d) + C(113, d) + C(114, d) + C(115, d) + C(489, d) +
                 C(159, d);
      C(107, d) = C(10, d) - C(117, d);
      C(162, d) = C(107, d) - C(109, d);
      C(1626, d) = C(1621, d) + C(1622, d) + C(1623, d) + C(1624, d) + C(1625, d);
      C(1627, d) = C(1626, d) - C(118, d);
      C(412, d) = C(1627, d) - C(108, d);
      C(1526, propia) = C(1626, d);
      C(1525, propia) = C(118, d) + C(108, d);
      if (!Paso(e, kRutina, [&] {
            Currency n = neto, reduccion = x.reduccion;
            QString p1 = r.perceptor1, p2 = r.perceptor2;
            RepartirEntrePerceptores(e, propia, n, reduccion, p1, p2, QStringLiteral("M"), n);
          }))
        return;
    }
  }
  if (k && k->grupo == Grupo::Exenta) return;
  Paso(e, kRutina, [&] { ValorPatrimonialMobiliario(e, destino, proporcion, fila); });
}

void ValorPatrimonialMobiliario(EstadoCalculo& e, int columna, double proporcion, const FilaDatos& fila) {
  auto C = [&](int b) -> Currency& { return e.Casillas(b, columna); };
  const auto I = [&](const Campo& c) { return ImporteCampo(fila, c); };
  const double s = ConPorcentaje(proporcion, I("PorcentajePatrimonio"_campo));
  const Currency saldo = Escalar(s, I("Saldo3112"_campo)), medio = Escalar(s, I("SaldoMedio"_campo));
  const Currency nominal = Escalar(s, I("ValorNominal"_campo)), valorMedio = Escalar(s, I("ValorMedio"_campo));
  const QString clase = TextoCampo(fila, "ClaseActivoPatrimonio"_campo).left(2).trimmed();
  const QString titular = TextoCampo(fila, "Titular"_campo).trimmed().left(1);
  const int nacimiento = EnteroCampo(fila, "AñoNacimiento"_campo);
  const Currency mayor = std::max({nominal, saldo, medio, valorMedio});
  const auto es = [&](std::initializer_list<const char*> l) {
    for (const char* c : l)
      if (clase == QLatin1String(c)) return true;
    return false;
  };
  const auto sumar = [&](int b, Currency v) {
    C(b) += v;
    C(218) += v;
  };

  Currency v = nominal;
  if (titular != QLatin1String("P") && nacimiento > 0) {
    // Usufruct and bare ownership: a percentage that falls with the usufructuary's age.
    const int porcentaje = std::clamp(89 - (e.Ejercicio - nacimiento), 10, 70);
    const Currency usufructo = RedondearImporte(porcentaje * mayor.ADouble() / 100);
    if (titular == QLatin1String("U")) return sumar(213, usufructo);
    v = mayor - usufructo;
    if (es({"E", "F2"})) return sumar(204, v);
    if (es({"G4"})) return sumar(250, v);
  } else if (titular == QLatin1String("U")) {
    return;
  }
  if (!es({"E", "F2", "G4"}) && titular != QLatin1String("N"))
    v = !valorMedio.EsCero() ? valorMedio : std::max({v, saldo, medio});
  if (clase == QLatin1String("E")) {
    sumar(204, std::max(saldo, medio));
  } else if (clase == QLatin1String("F1")) {
    sumar(205, v);
  } else if (clase == QLatin1String("F2")) {
    sumar(206, v.EsCero() ? std::max({saldo, medio, valorMedio}) : v);
  } else if (clase == QLatin1String("G1")) {
    sumar(207, v);
  } else if (clase == QLatin1String("G2")) {
    sumar(208, v);
  } else if (clase == QLatin1String("G3")) {
    sumar(249, v);
  } else if (clase == QLatin1String("G4")) {
    sumar(250, std::max({v, saldo, medio, valorMedio}));
  }
}

}  // namespace vex
