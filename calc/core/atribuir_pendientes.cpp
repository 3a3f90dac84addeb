#include <algorithm>

#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/hojas.h"
#include "calc/core/pendientes.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"

namespace vex {

namespace {

constexpr int kT = Casillas::kColumnaTrabajo;

// One annex: the kind of its entries, the box of this year's balance, the first box of its line
// (this year's amount; then the person, and per year at origin, applied and, but for the oldest
// year, pending), the sheet's counter box and kind, and the per-person amount of ImportesPersona
// that holds each spouse's own balance.
struct Anexo {
  QLatin1String clase;
  int saldo, linea, contador, hoja, importePersona;
};
constexpr int kCasillasLinea = 13;

const Anexo kAnexos[] = {
    {pendiente::DP1, casilla::GP_NEGATIVO_GENERAL_PENDIENTE, casilla::ANEXO_GP_GENERAL_EJERCICIO,
     casilla::HOJAS_CLASE_169, 169, 38},
    {pendiente::DP2, casilla::GP_NEGATIVO_AHORRO_PENDIENTE, casilla::ANEXO_GP_AHORRO_EJERCICIO,
     casilla::HOJAS_CLASE_171, 171, 36},
    {pendiente::MOR, casilla::CM_NEGATIVO_PENDIENTE, casilla::ANEXO_CM_EJERCICIO, casilla::HOJAS_CLASE_173, 173, 37},
};

// The person code of a member code.
int Persona(const QString& miembro) {
  if (miembro == QLatin1String("D")) return 2;
  if (miembro == QLatin1String("C")) return 3;
  if (miembro == QLatin1String("1")) return 4;
  if (miembro == QLatin1String("2")) return 5;
  return 2;
}

class Atribucion {
 public:
  Atribucion(Calculo& c, int col, const QString& tributacion, const QString& codigo)
      : c_(c), e_(c.e), col_(col), tributacion_(tributacion), codigo_(codigo) {
    conjunta_ = e_.PersonaColumna(col).trimmed().isEmpty();
    eleccionConjunta_ = tributacion == QLatin1String("C") || tributacion == QLatin1String(" ");
    porMiembro_ = conjunta_ && e_.HayConyuge && eleccionConjunta_;
  }

  void Ejecutar(const Anexo& a) {
    a_ = &a;
    AnosAnteriores();
    const Currency saldo = C(a.saldo, col_);
    if (saldo > Currency()) {
      if (a.clase == pendiente::DP1) General(saldo);
      else if (a.clase == pendiente::DP2) Ahorro(saldo);
      else Mobiliario(saldo);
    }
    Hoja();
  }

 private:
  Currency& C(int b, int columna) { return e_.Casillas(b, columna); }
  int PersonaBox() const { return a_->linea + 1; }

  // The person's line. A third person finds the work line taken by another one: that line goes
  // to its sheet first, so that no two persons share it.
  int Linea(int persona) {
    const int linea = LineaAnexo(e_, col_, PersonaBox(), persona);
    if (linea == kT && C(PersonaBox(), kT) > Currency() && C(PersonaBox(), kT) != Currency(persona)) Hoja();
    C(PersonaBox(), linea) = persona;
    return linea;
  }

  void Figura(int persona, Currency importe) { C(a_->linea, Linea(persona)) += importe; }

  void AnosAnteriores() {
    for (int lista = 1; lista < EstadoCalculo::kListasPendientes; ++lista) {
      auto& m = e_.PendientesEjercicio[std::size_t(lista)];
      for (int k = 1; k < m.Entradas() && m(k, col_).Marca == QLatin1String("*"); ++k) {
        const RegistroPendiente& r = m(k, col_);
        if (r.Clase != a_->clase) continue;
        const int linea = Linea(porMiembro_ ? Persona(r.Miembro) : 2);
        const int origen = lista == 1 ? a_->linea + 2 : a_->linea + 4 + 3 * (lista - 2);
        C(origen, linea) += r.ImporteOrigen;
        C(origen + 1, linea) += r.ImporteOrigen - r.ImportePendiente;
        if (lista > 1) C(origen + 2, linea) += r.ImportePendiente;
      }
    }
  }

  Currency Propia(int persona) const { return e_.ImportesPersona(persona).Importe(a_->importePersona); }

  // Splits the amount between the declarant and the spouse in proportion to the weights (half
  // each when neither weighs); a part of 0 writes nothing.
  void Repartir(Currency total, Currency peso1, Currency peso2) {
    const Currency p1 = peso1 + peso2 > Currency() ? RedondearImporte(total * (peso1 / (peso1 + peso2)))
                                                   : RedondearImporte(total * 0.5);
    if (!p1.EsCero()) Figura(2, p1);
    if (!(total - p1).EsCero()) Figura(3, total - p1);
  }

  void General(Currency saldo) {
    if (!porMiembro_) return Figura(2, saldo);
    const CodigoImporte &c1 = e_.CodigosImporte(1, col_), &c2 = e_.CodigosImporte(2, col_);
    if (c1.Importe > Currency() && c2.Importe > Currency()) {
      const Currency p1 = RedondearImporte(saldo * (c1.Importe / (c1.Importe + c2.Importe)));
      Figura(Persona(c1.Codigo), p1);
      Figura(Persona(c2.Codigo), saldo - p1);
      return;
    }
    const bool d = Propia(1) > Currency(), s = Propia(2) > Currency();
    if (!e_.PartidasAhorroRepartidas && d != s) return Figura(d ? 2 : 3, saldo);
    // Neither rule names who carries it: shared by the spouses' own balances, so that it is not
    // lost for later years.
    Repartir(saldo, std::max(Propia(1), Currency()), std::max(Propia(2), Currency()));
  }

  void Ahorro(Currency saldo) {
    if (!(conjunta_ && eleccionConjunta_)) return Figura(2, saldo);
    if (Propia(1) > Currency() && Propia(2) > Currency() &&
        C(casilla::SALDO_GP_AHORRO_NEGATIVO_TOTAL, col_) > Currency() &&
        C(casilla::RES_AHORRO_COMPENSADO_2, col_) > Currency() && !e_.PartidasAhorroRepartidas)
      return PorRazon(QStringLiteral("I"),
                      C(casilla::RES_AHORRO_COMPENSADO_2, col_) / C(casilla::SALDO_GP_AHORRO_NEGATIVO_TOTAL, col_));
    PorSumas(QStringLiteral("I"), true);
  }

  void Mobiliario(Currency saldo) {
    if (!(conjunta_ && e_.HayConyuge)) return Figura(2, saldo);
    if (Propia(1) > Currency() && Propia(2) > Currency() && C(casilla::SALDO_GP_AHORRO_NEGATIVO, col_) > Currency() &&
        C(casilla::RES_AHORRO_COMPENSADO, col_) > Currency())
      return PorRazon(QStringLiteral("M"),
                      C(casilla::RES_AHORRO_COMPENSADO, col_) / C(casilla::SALDO_GP_AHORRO_NEGATIVO, col_));
    PorSumas(QStringLiteral("M"), false);
  }

  template <class F>
  void Partidas(const QString& clase, F&& f) {
    for (int k = 1; k < e_.PartidasColumna.Entradas() && e_.PartidasColumna(k, col_).Marca == QLatin1String("*"); ++k)
      if (e_.PartidasColumna(k, col_).Clase == clase) f(e_.PartidasColumna(k, col_));
  }

  // Each item keeps for later years what the offset did not take of it.
  void PorRazon(const QString& clase, double razon) {
    Partidas(clase, [&](const PartidaColumna& p) { Figura(Persona(p.Codigo), p.Importe - RedondearImporte(p.Importe * razon)); });
  }

  // A spouse's positive sum, lowered by the other's negative one.
  void PorSumas(const QString& clase, bool conMiembro1) {
    Currency d, s, m1;
    Partidas(clase, [&](const PartidaColumna& p) {
      if (p.Codigo == QLatin1String("D")) d += p.Importe;
      else if (p.Codigo == QLatin1String("C")) s += p.Importe;
      else if (p.Codigo == QLatin1String("1")) m1 += p.Importe;
    });
    const Currency cero;
    if (d > cero) Figura(2, d + std::min(s, cero));
    if (s > cero) Figura(3, s + std::min(d, cero));
    if (conMiembro1 && m1 > cero) Figura(4, m1);
  }

  void Hoja() {
    if (!(C(PersonaBox(), kT) > Currency())) return;
    C(a_->contador, col_) += 1;
    C(casilla::HOJA_CLASE, col_) = C(casilla::HOJA_CAMPO1, col_) = a_->hoja;
    C(casilla::HOJA_DESDE, kT) = a_->linea;
    C(casilla::HOJA_HASTA, kT) = a_->linea + kCasillasLinea - 1;
    if (HojaDeColumnaSeGraba(e_, col_, tributacion_)) GrabarHojaAuxiliar(c_, col_, codigo_, QStringLiteral("N"));
    e_.Casillas.PonerACero(a_->linea, a_->linea + kCasillasLinea - 1, kT);
    C(casilla::HOJA_CLASE, col_) = Currency();
  }

  Calculo& c_;
  EstadoCalculo& e_;
  const int col_;
  const QString& tributacion_;
  const QString& codigo_;
  bool conjunta_ = false, eleccionConjunta_ = false, porMiembro_ = false;
  const Anexo* a_ = nullptr;
};

}  // namespace

void AtribuirPendientes(Calculo& c, int columna, const QString& tributacion, const QString& codigo) {
  Atribucion atribucion(c, columna, tributacion, codigo);
  for (const Anexo& a : kAnexos) atribucion.Ejecutar(a);
}

}  // namespace vex
