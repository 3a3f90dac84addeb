#include "calc/income/lectores.h"

#include <algorithm>

#include "calc/core/estado_calculo.h"
#include "calc/core/fila.h"
#include "calc/core/hojas.h"
#include "calc/core/reparto.h"
#include "calc/income/comun.h"
#include "calc/income/mobiliario.h"
#include "calc/income/trabajo.h"
#include "calc/income/transparencia.h"
#include "editions/casillas.h"

namespace vex {

namespace {

using namespace ingresos;

constexpr int kT = Casillas::kColumnaTrabajo;

bool HayColumna(const EstadoCalculo& e, int columna) {
  return columna < EstadoCalculo::kColumnas && !e.TiposColumna(columna).isEmpty();
}

// Every declaration column from 0 while the list lasts; `siempre0` handles column 0 even when
// the list is empty, as the readers that test the end after a column do.
template <class F>
void Columnas(Calculo& c, const QString& p1, const QString& p2, bool siempre0, F&& calcular) {
  for (int col = 0; (col == 0 && siempre0) || HayColumna(c.e, col); ++col) {
    const double proporcion = ProporcionPerceptor(c.e, p1, p2, col);
    if (proporcion > 0) calcular(col, proporcion);
  }
}

bool Conjunta(const QString& tributacion) {
  return tributacion == QLatin1String("C") || tributacion == QLatin1String(" ");
}

}  // namespace

void GrabarHojaPedida(Calculo& c, int columna, const QString& codigo, bool grabar) {
  auto& C = c.e.Casillas;
  if (!(C(casilla::HOJA_CLASE, columna) > Currency())) return;
  if (grabar) GrabarHojaAuxiliar(c, columna, codigo, QStringLiteral("N"));
  const int desde = int(C(casilla::HOJA_DESDE, kT).Diezmilesimas() / Currency::kEscala);
  const int hasta = int(C(casilla::HOJA_HASTA, kT).Diezmilesimas() / Currency::kEscala);
  if (desde > 0 && hasta >= desde) C.PonerACero(desde, std::min(hasta, C.NumCasillas() - 1), kT);
  C(casilla::HOJA_DESDE, kT) = C(casilla::HOJA_HASTA, kT) = Currency();
  C(casilla::HOJA_CLASE, columna) = Currency();
}

void LeerRendimientosTrabajo(Calculo& c, const FilaDatos& fila, const QString&, const QString&, int& marca) {
  const QString p = Perceptor(fila, "Perceptor"_campo);
  Columnas(c, p, QStringLiteral("."), false,
           [&](int col, double) { CalculoRendimientosTrabajo(c.e, col, fila, marca, c.tablasDelContribuyente); });
}

void LeerCapitalMobiliario(Calculo& c, const FilaDatos& fila, const QString& codigo, const QString& tributacion,
                           int& marca) {
  auto& e = c.e;
  const QString p1 = Perceptor(fila, "Perceptor1"_campo), p2 = Perceptor(fila, "Perceptor2"_campo);
  const bool entidad = (!EnBlanco(fila, "IdentificacionNoResidente"_campo) || !EnBlanco(fila, "NIF"_campo)) &&
                       ImporteCampo(fila, "PorcentajeParticipacion"_campo) > Currency();
  const auto calculo = [&](int destino, double proporcion, int propia, const QString& persona) {
    CalculoCapitalMobiliario(e, destino, proporcion, fila, propia, persona, c.tablasDelContribuyente);
  };
  Columnas(c, p1, p2, true, [&](int col, double proporcion) {
    // In the joint return the spouse's and the members' items are kept in their own columns.
    if (col == 0 && e.PersonaColumna(0).trimmed().isEmpty() && Conjunta(tributacion) && !entidad) {
      const QString par = p1 + p2;
      const QChar d = p1[0];
      if (par == QLatin1String("D.") || par == QLatin1String(".D")) {
        calculo(0, proporcion, 0, QStringLiteral("D"));
      } else if (par == QLatin1String("C.") || par == QLatin1String(".C")) {
        marca = 4;
        calculo(4, proporcion, 0, QStringLiteral("C"));
      } else if (p2 == QLatin1String(".") && d >= u'1' && d <= u'4') {
        const int destino = std::min(d.digitValue() + 4, 6);
        marca = destino;
        calculo(destino, proporcion, 0, QString::number(destino));
      } else if (e.HayConyuge) {
        calculo(0, proporcion / 2, 0, QStringLiteral("D"));
        calculo(4, proporcion / 2, 0, QStringLiteral("C"));
        marca = 4;
      } else {
        calculo(0, proporcion, 0, QStringLiteral("D"));
      }
    } else if (col <= 3) {
      calculo(col, proporcion, col, QStringLiteral("D"));
    }
    GrabarHojaPedida(c, col, codigo);
  });
}

void LeerTransparenciaFiscal(Calculo& c, const FilaDatos& fila, const QString& codigo, const QString&, int&) {
  const QString p = Perceptor(fila, "Perceptor"_campo);
  Columnas(c, p, QStringLiteral("."), false, [&](int col, double proporcion) {
    CalculoTransparenciaFiscal(c.e, fila, col, proporcion);
    GrabarHojaPedida(c, col, codigo);
  });
}

PasosCalculo::Lector LectorCapitalInmobiliario(CalculadorIngresos calculo) {
  return [calculo](Calculo& c, const FilaDatos& fila, const QString& codigo, const QString& tributacion, int&) {
    const QString p1 = Perceptor(fila, "Perceptor1"_campo), p2 = Perceptor(fila, "Perceptor2"_campo);
    Columnas(c, p1, p2, false, [&](int col, double proporcion) {
      calculo(c, fila, col, proporcion, tributacion);
      GrabarHojaPedida(c, col, codigo);
    });
  };
}

// The walk of the activity tables: one holder, every column where his share is above 0, the
// sheet stored after each.
static PasosCalculo::Lector LectorActividades(CalculadorIngresos calculo) {
  return [calculo](Calculo& c, const FilaDatos& fila, const QString& codigo, const QString& tributacion, int&) {
    const QString p = Perceptor(fila, "Perceptor"_campo);
    Columnas(c, p, QStringLiteral("."), false, [&](int col, double proporcion) {
      calculo(c, fila, col, proporcion, tributacion);
      GrabarHojaPedida(c, col, codigo);
    });
  };
}

PasosCalculo::Lector LectorActividadesDirectas(CalculadorIngresos calculo) { return LectorActividades(std::move(calculo)); }
PasosCalculo::Lector LectorActividadesModulos(CalculadorIngresos calculo) { return LectorActividades(std::move(calculo)); }
PasosCalculo::Lector LectorActividadesAgrarias(CalculadorIngresos calculo) { return LectorActividades(std::move(calculo)); }

PasosCalculo::Lector LectorGananciasPatrimoniales(CalculadorGanancias calculo) {
  return [calculo](Calculo& c, const FilaDatos& fila, const QString& codigo, const QString& tributacion, int&) {
    auto& e = c.e;
    auto& L = e.LimitesAcumulados;
    const QString p1 = Perceptor(fila, "Perceptor1"_campo), p2 = Perceptor(fila, "Perceptor2"_campo);
    // Fields 1 and 4 of a person's limits serve the joint column, fields 2 and 5 the individual ones.
    constexpr int kVitConjunta = 1, kVitIndividual = 2, kDtConjunta = 4, kDtIndividual = 5;
    Columnas(c, p1, p2, true, [&](int col, double proporcion) {
      const QString persona = e.PersonaColumna(col).trimmed();
      const auto llamar = [&](double s, const QString& perceptor, Currency& dt, Currency& vit) {
        calculo(c, fila, col, s, dt, vit, col, perceptor, tributacion, codigo);
      };
      const auto nuevos = [&](double s, const QString& perceptor) {
        Currency dt = e.Ley().ganancias.limiteTransmisiones, vit = e.Ley().ganancias.limiteVitalicias;
        llamar(s, perceptor, dt, vit);
      };
      bool porTitulares = e.HayConyuge && Conjunta(tributacion) && persona.isEmpty() && col == 0;
      if (!porTitulares) {
        if (persona == QLatin1String("D")) {
          llamar(proporcion, QStringLiteral("D"), L(1, kDtIndividual), L(1, kVitIndividual));
        } else if (persona == QLatin1String("C")) {
          llamar(proporcion, QStringLiteral("D"), L(2, kDtIndividual), L(2, kVitIndividual));
          if (tributacion == QLatin1String("C") && e.Casillas(casilla::GP_PERSONA_COLUMNA, col) == Currency(2))
            e.Casillas(casilla::GP_PERSONA_COLUMNA, col) = 3;
        } else if (p1 == QLatin1String(".") || p2 != QLatin1String(".")) {
          nuevos(proporcion, QStringLiteral("D"));
        } else {
          porTitulares = true;
        }
      }
      if (porTitulares) {
        const QString par = p1 + p2;
        const QString solo = p1 == QLatin1String(".") ? p2 : p1;
        if (par == QLatin1String("D.") || par == QLatin1String(".D")) {
          llamar(proporcion, QStringLiteral("D"), L(1, kDtConjunta), L(1, kVitConjunta));
        } else if (par == QLatin1String("C.") || par == QLatin1String(".C")) {
          llamar(proporcion, QStringLiteral("C"), L(2, kDtConjunta), L(2, kVitConjunta));
        } else if ((p1 == QLatin1String(".")) != (p2 == QLatin1String(".")) &&
                   (solo == QLatin1String("1") || solo == QLatin1String("2") || solo == QLatin1String("3"))) {
          nuevos(proporcion, solo);
        } else {
          // Two owners: half each, on copies of their joint-column limits that only a joint
          // return keeps.
          const bool guardar = tributacion == QLatin1String("C");
          const auto mitad = [&](int p, const QString& perceptor) {
            Currency dt = L(p, kDtConjunta), vit = L(p, kVitConjunta);
            llamar(proporcion / 2, perceptor, dt, vit);
            if (guardar) L(p, kDtConjunta) = dt, L(p, kVitConjunta) = vit;
          };
          mitad(1, QStringLiteral("D"));
          // The first half's sheet is kept only where the column's own return takes it; the
          // request is dropped either way.
          GrabarHojaPedida(c, col, codigo,
                           (!persona.isEmpty() && tributacion != QLatin1String("C")) ||
                               (persona.isEmpty() && Conjunta(tributacion)));
          mitad(2, QStringLiteral("C"));
        }
      }
      GrabarHojaPedida(c, col, codigo);
    });
  };
}

}  // namespace vex
