#include <algorithm>
#include <utility>
#include <vector>

#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/hojas.h"
#include "calc/core/pendientes.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"

namespace vex {

namespace {

constexpr int kT = Casillas::kColumnaTrabajo;
constexpr int kHoja = 186;
constexpr int kDesde = casilla::COMPENSACION_BASES_EJERCICIO, kHasta = casilla::COMPENSACION_BASES_2021_PENDIENTE;
constexpr int kPersona = casilla::COMPENSACION_BASES_PERSONA;
constexpr int kEsteAno = casilla::COMPENSACION_BASES_EJERCICIO;
// Per list of the four years (index 1..4 of PendientesEjercicio): at origin, compensated now,
// still pending. The oldest year has no pending box: what it leaves expires.
constexpr int kOrigen[] = {0, casilla::COMPENSACION_BASES_2018_ORIGEN, casilla::COMPENSACION_BASES_2019_ORIGEN,
                           casilla::COMPENSACION_BASES_2020_ORIGEN, casilla::COMPENSACION_BASES_2021_ORIGEN};
constexpr int kCompensado[] = {0, casilla::COMPENSACION_BASES_2018_COMPENSADA,
                               casilla::COMPENSACION_BASES_2019_COMPENSADA, casilla::COMPENSACION_BASES_2020_COMPENSADA,
                               casilla::COMPENSACION_BASES_2021_COMPENSADA};
constexpr int kPendiente[] = {0, 0, casilla::COMPENSACION_BASES_2019_PENDIENTE,
                              casilla::COMPENSACION_BASES_2020_PENDIENTE, casilla::COMPENSACION_BASES_2021_PENDIENTE};
const Currency kDesconocido = 999999;

}  // namespace

void CompensarBases(Calculo& c, int col, const QString& tributacion, const QString& codigo) {
  EstadoCalculo& e = c.e;
  const auto C = [&](int b, int columna) -> Currency& { return e.Casillas(b, columna); };
  Sentencias paso(QStringLiteral("Procedimiento de Compensación de Bases"));
  const bool conjunta = e.PersonaColumna(col).trimmed().isEmpty();
  const bool porMiembro = conjunta && e.HayConyuge &&
                          (tributacion == QLatin1String("C") || tributacion == QLatin1String(" "));

  // The second person's line goes on to an auxiliary sheet.
  const auto continuacion = [&] {
    if (!(C(kPersona, kT) > Currency())) return;
    paso([&] {
      C(casilla::MARCA_COMPENSACION_BASES_HOJA, col) = 1;
      C(casilla::HOJA_CLASE, col) = C(casilla::HOJA_CAMPO1, col) = kHoja;
      C(casilla::HOJA_DESDE, kT) = kDesde;
      C(casilla::HOJA_HASTA, kT) = kHasta;
    });
    if (HojaDeColumnaSeGraba(e, col, tributacion) && !paso.Interrumpidas())
      GrabarHojaAuxiliar(c, col, codigo, QStringLiteral("N"));
    paso([&] {
      e.Casillas.PonerACero(kDesde, kHasta, kT);
      C(casilla::HOJA_CLASE, kT) = Currency();
      C(casilla::HOJA_CLASE, col) = C(casilla::HOJA_CAMPO1, col) = Currency();
    });
  };

  Currency disponible;
  paso([&] { disponible = std::max(C(casilla::BL_GENERAL, col), Currency()); });
  int persona = 2;
  for (int lista = 1; lista < EstadoCalculo::kListasPendientes && !paso.Interrumpidas(); ++lista) {
    auto& m = e.PendientesEjercicio[std::size_t(lista)];
    const auto enUso = [&](int k) { return k < m.Entradas() && m(k, col).Marca == QLatin1String("*"); };
    Currency total;
    for (int k = 1; enUso(k); ++k)
      if (m(k, col).Clase == pendiente::BLR) total += m(k, col).ImportePendiente;
    if (total <= Currency()) continue;
    const double razon = disponible < total ? disponible / total : 1.0;
    for (int k = 1; enUso(k); ++k) {
      RegistroPendiente& r = m(k, col);
      if (r.Clase != pendiente::BLR) continue;
      paso([&] {
        if (!porMiembro) persona = 2;
        else if (r.Miembro == QLatin1String("D")) persona = 2;
        else if (r.Miembro == QLatin1String("C")) persona = 3;
        const int linea = LineaAnexo(e, col, kPersona, persona);
        C(kPersona, linea) = persona;
        // Added, not set, so that two entries of one person keep their line whole.
        C(kOrigen[lista], linea) += r.ImporteOrigen;
        Currency compensado = RedondearImporte(r.ImportePendiente * razon);
        if (compensado > disponible) compensado = disponible;
        disponible -= compensado;
        C(casilla::RES_BLG_PENDIENTE, col) += compensado;
        C(kCompensado[lista], linea) += compensado;
        r.ImportePendiente -= compensado;
        if (kPendiente[lista]) C(kPendiente[lista], linea) += r.ImportePendiente;
      });
    }
  }

  // This year's negative base, carried by one spouse or shared by their individual bases.
  if (C(casilla::BI_GENERAL_NEGATIVA, col) > Currency()) {
    std::vector<std::pair<int, Currency>> partes;
    paso([&] {
      const Currency total = C(casilla::BI_GENERAL_NEGATIVA, col);
      const Currency n1 = e.ImportesIndividuales(1).Casilla125, n2 = e.ImportesIndividuales(2).Casilla125;
      const bool hay1 = n1 != kDesconocido && n1 > Currency(), hay2 = n2 != kDesconocido && n2 > Currency();
      if (conjunta && tributacion != QLatin1String("I") && (hay1 || hay2)) {
        if (hay1 && hay2) {
          const Currency declarante = RedondearImporte(total * (n1 / (n1 + n2)));
          partes = {{2, declarante}, {3, total - declarante}};
        } else {
          partes = {{hay1 ? 2 : 3, total}};
        }
      } else {
        partes = {{persona, total}};
      }
    });
    for (const auto& [quien, importe] : partes) {
      paso([&, quien = quien, importe = importe] {
        const int linea = LineaAnexo(e, col, kPersona, quien);
        C(kPersona, linea) = quien;
        C(kEsteAno, linea) = importe;
      });
      continuacion();
    }
  } else {
    continuacion();
  }
}

}  // namespace vex
