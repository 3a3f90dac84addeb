// The savings base of a column: the balances of gains and losses and of movable capital, the
// offset of a negative balance of one against the other, the amounts pending from earlier years,
// and the offsets spread over the spouses' items of the joint column. Also the statement runner
// that every stage shares.
#include <array>
#include <cmath>

#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/ley.h"
#include "calc/core/etapas_liquidacion.h"
#include "calc/core/liquidacion.h"
#include "platform/base/importes.h"
#include "platform/base/informe_errores.h"

namespace vex {

namespace etapas {

namespace {
// Thrown past the rest of a stage once its pass is interrupted; not an error of the program.
struct Interrupcion {};
}  // namespace

void Sentencias::operator()(const std::function<void()>& sentencia) {
  if (PasoCalculo(c_.e, QStringLiteral("Procedimiento Acumular Importes"), sentencia)) return;
  p_.interrumpida = true;
  throw Interrupcion{};
}

void Etapa(Calculo& c, PasadaLiquidacion& p, const std::function<void(Sentencias&)>& cuerpo) {
  if (p.interrumpida) return;
  Sentencias s(c, p);
  try {
    cuerpo(s);
  } catch (const Interrupcion&) {
  } catch (const std::exception& error) {
    // A test between statements: nothing to repeat, so the pass ends whatever the answer.
    c.e.RespuestaError = TratarError({}, QStringLiteral("Procedimiento Acumular Importes"), ErrorDesde(error));
    p.interrumpida = true;
  }
}

Currency R(double importe) { return RedondearImporte(importe); }

double Razon(Currency a, Currency b) {
  if (b.EsCero()) throw Error(err::DivisionPorCero, DescripcionError(err::DivisionPorCero));
  return a / b;
}

}  // namespace etapas

void InstalarEtapasLiquidacion(PasosCalculo& pasos) {
  pasos.GananciasLiquidacion = GananciasLiquidacion;
  pasos.BasesLiquidacion = BasesLiquidacion;
  pasos.CuotasLiquidacion = CuotasLiquidacion;
  pasos.DeduccionesLiquidacion = DeduccionesLiquidacion;
  pasos.ResultadoLiquidacion = ResultadoLiquidacion;
  pasos.CierreColumna = CierreColumna;
}

namespace {

using namespace etapas;
using namespace literales;

constexpr int kGanancias[] = {800, 791, 1919, 2126, 1063, 1064, 139, 1083, 1316, 3056, 3124, 3125};
constexpr int kPerdidas[] = {801, 792, 1920, 2127, 1082, 1084, 3057, 3123};

// A list of four boxes, one per origin year from the oldest, that one kind of pending amount
// fills against one component of the savings base.
using Lista = std::array<int, 4>;
constexpr Lista kGananciasContraGanancias = {1504, 1819, 352, 245};
constexpr Lista kCapitalContraCapital = {1808, 1820, 351, 424};
constexpr Lista kCapitalContraGanancias = {1803, 1512, 1827, 349};
constexpr Lista kGananciasContraCapital = {1806, 1744, 1828, 350};

Currency Suma(const Columna& k, const int* desde, const int* hasta) {
  Currency s;
  for (const int* b = desde; b != hasta; ++b) s += k[*b];
  return s;
}
Currency Suma(const Columna& k, const Lista& l, int cuantas = 4) { return Suma(k, l.data(), l.data() + cuantas); }

class Ganancias {
 public:
  Ganancias(Calculo& c, int i, Sentencias& s) : c_(c), e_(c.e), i_(i), s_(s), k{c.e.Casillas, i} {}

  void Ejecutar() {
    Saldos();
    Pendientes();
    BaseAhorro();
    ParteGeneral();
    if (e_.TiposColumna(i_) == QLatin1String("C")) PartidasConyuges();
  }

 private:
  // The pending amounts of a kind applied into the boxes of a list, each call seeing what the
  // earlier ones left.
  void Aplicar(const Lista& l, const QString& clase, const std::function<Currency(int j)>& disponible) {
    for (int j = 0; j < 4; ++j) {
      const int ejercicio = e_.Ejercicio - 4 + j;
      s_([&] {
        if (c_.pasos.AplicarImportesPendientes)
          c_.pasos.AplicarImportesPendientes(c_, i_, disponible(j), l[std::size_t(j)], clase, ejercicio);
      });
    }
  }

  void Saldos() {
    s_([&] {
      k[1088] = Suma(k, std::begin(kGanancias), std::end(kGanancias));
      k[1089] = Suma(k, std::begin(kPerdidas), std::end(kPerdidas));
      k[31] = k[1088] - k[1089];
    });
    s_([&] { k[2069] += k[1088]; });
    // Only one of the two components can be negative against the other.
    s_([&] {
      if (k[31] < Currency()) {
        k[1090] = -k[31];
        k[31] = 0;
        if (k[700] > Currency()) k[1807] = Min(k[1090], R(k[700] * e_.Ley().ahorro.compensacion));
      } else if (k[131] > Currency()) {
        k[1804] = Min(k[131], R(k[31] * e_.Ley().ahorro.compensacion));
      }
    });
  }

  void Pendientes() {
    const QString dp2 = QStringLiteral("DP2"), mor = QStringLiteral("MOR");
    if (k[31] > Currency() && k[163] > Currency())
      Aplicar(kGananciasContraGanancias, dp2,
              [&](int j) { return k[31] - k[1804] - Suma(k, kGananciasContraGanancias, j); });
    if (k[700] > Currency() && k[163] > Currency())
      Aplicar(kCapitalContraCapital, mor, [&](int j) { return k[700] - k[1807] - Suma(k, kCapitalContraCapital, j); });

    // Within the offsetting share of the other component, shared by the four years.
    const Currency g = k[31] - Suma(k, kGananciasContraGanancias);
    if (g - k[1804] > 0.01_eur && k[163] > Currency() && k[31] > Currency())
      Aplicar(kCapitalContraGanancias, mor, [&](int j) {
        return Min(Max(R(k[31] * e_.Ley().ahorro.compensacion) - k[1804] - Suma(k, kCapitalContraGanancias, j), Currency()), g);
      });
    if (k[700] - k[1807] - Suma(k, kCapitalContraCapital) > Currency() && k[163] > Currency() && k[700] > Currency())
      Aplicar(kGananciasContraCapital, dp2, [&](int j) {
        return Min(Max(R(k[700] * e_.Ley().ahorro.compensacion) - k[1807] - Suma(k, kGananciasContraCapital, j), Currency()),
                   k[700] - Suma(k, kCapitalContraCapital));
      });
  }

  void BaseAhorro() {
    s_([&] {
      k[186] = k[31] - k[1804] - Suma(k, kGananciasContraGanancias) - Suma(k, kCapitalContraGanancias) + k[700] -
               k[1807] - Suma(k, kCapitalContraCapital) - Suma(k, kGananciasContraCapital);
      if (k[186] == 0.01_eur || k[186] == -0.01_eur) k[186] = 0;
    });
  }

  void ParteGeneral() {
    s_([&] {
      if (k[770] < Currency()) k[770] = 0;
      k[1085] = k[413] + k[770] + k[893] + k[1099] + k[1004];
      k[1086] = k[799] + k[1335];
      k[26] = k[1085] - k[1086];
      k[797] = 0;
    });
    if (k[26] < Currency()) {
      s_([&] {
        k[1087] = -k[26];
        k[26] = 0;
      });
    } else {
      // The campaign year stands for every pending year of the code.
      s_([&] {
        if (c_.pasos.AplicarImportesPendientes)
          c_.pasos.AplicarImportesPendientes(c_, i_, k[26], 797, QStringLiteral("DP1"), e_.Ejercicio + 1);
      });
    }
    if (k[1085] > Currency()) s_([&] { AbsorberLista(k[1085]); });
    s_([&] {
      if (k[1085].EsCero() && k[1086].EsCero() && k[1088].EsCero() && k[1089].EsCero()) {
        k[1815] = 0;
        k[1816] = 0;
      }
    });
    if (k[65] > Currency())
      s_([&] {
        if (c_.pasos.CompensarPerdidasPendientes) c_.pasos.CompensarPerdidasPendientes(c_, i_);
      });
    s_([&] {
      k[2068] += k[1085] - k[413];
      k[1809] = k[131] - k[1804];
      k[894] = k[1090] - k[1807];
      e_.PartidasAhorroRepartidas = false;
    });
  }

  // The gain items absorb the amount in list order.
  void AbsorberLista(Currency a) {
    for (int j = 1; j < e_.ListaPartidas.Entradas() && !e_.ListaPartidas(j, i_).Marca.isEmpty(); ++j) {
      Partida& p = e_.ListaPartidas(j, i_);
      if (p.Marca != QLatin1String("*")) continue;
      Absorber(p.Importe, a);
    }
  }
  static void Absorber(Currency& importe, Currency& a) {
    if (importe < a) {
      a -= importe;
      importe = 0;
    } else {
      importe -= a;
      a = 0;
    }
  }

  // The savings items of the column in use, in list order, of one kind.
  template <class F>
  void Partidas(const QString& clase, F&& f) {
    for (int j = 1; j < e_.PartidasColumna.Entradas() && e_.PartidasColumna(j, i_).Marca == QLatin1String("*"); ++j) {
      PartidaColumna& p = e_.PartidasColumna(j, i_);
      if (p.Clase == clase) f(p);
    }
  }

  // A spouse's negative balance of the kind is wiped out by the other's larger positive one, or
  // charged against the other's items.
  void Signos(const QString& clase) {
    const QString d = QStringLiteral("D"), cy = QStringLiteral("C");
    Currency a, b;
    Partidas(clase, [&](PartidaColumna& p) {
      if (p.Codigo == d) a += p.Importe;
      if (p.Codigo == cy) b += p.Importe;
    });
    const auto de = [&](const QString& quien, const std::function<void(Currency&)>& f) {
      Partidas(clase, [&](PartidaColumna& p) {
        if (p.Codigo == quien) f(p.Importe);
      });
    };
    const Currency cero;
    if (a < b && b > cero && a < cero) de(d, [](Currency& x) { x = 0; });
    if (b + 0.01_eur < a && a > cero && b < cero) de(cy, [](Currency& x) { x = 0; });
    if (b < a && b < cero) de(d, [&](Currency& x) { x += b; });
    if (a < b && a < cero) de(cy, [&](Currency& x) { x += a; });
  }

  // Each item of the kind above 0 gives up the share r of itself.
  bool Repartir(const QString& clase, float r) {
    bool alguna = false;
    Partidas(clase, [&](PartidaColumna& p) {
      if (p.Importe <= Currency()) return;
      alguna = true;
      p.Importe -= R(p.Importe * double(r));
    });
    return alguna;
  }

  void PartidasConyuges() {
    const QString ganancias = QStringLiteral("I"), capital = QStringLiteral("M");
    bool& repartido = e_.PartidasAhorroRepartidas;  // the annexes read it
    if (k[1807] > Currency())
      s_([&] {
        const float r = float(Razon(k[1807], k[1090]));
        Signos(ganancias);
        if (Repartir(ganancias, r)) repartido = true;
      });
    if (k[1804] > Currency())
      s_([&] {
        const float r = float(Razon(k[1804], k[131]));
        Signos(capital);
        if (Repartir(capital, r)) {
          repartido = true;
          e_.ImportesPersona(1).Importe(37) = 0;
          e_.ImportesPersona(2).Importe(37) = 0;
        }
      });
    if (k[1807] > Currency() && !repartido)
      s_([&] {
        Currency a = k[1807];
        Partidas(ganancias, [&](PartidaColumna& p) { Absorber(p.Importe, a); });
      });
  }

  Calculo& c_;
  EstadoCalculo& e_;
  int i_;
  Sentencias& s_;
  Columna k;
};

}  // namespace

void GananciasLiquidacion(Calculo& c, PasadaLiquidacion& p, int columna) {
  etapas::Etapa(c, p, [&](Sentencias& s) { Ganancias(c, columna, s).Ejecutar(); });
}

}  // namespace vex
