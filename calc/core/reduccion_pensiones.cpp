/*
 * Calculates the reductions for contributions to pension plans and similar systems in one
 * declaration column. A Columna object goes through the perceptors in slot order; for each it
 * fixes the base and the income limit, collects what earlier years left pending, and then takes
 * one of two routes, depending on the degree of disability. Each route fills the annex rows and
 * hands the amounts to the shared pensiones helpers together with one Perceptor record, so the
 * order of the steps decides which amount meets the base first. What finds no room is passed on as
 * this year's excess.
 */
#include <algorithm>
#include <utility>

#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/ley.h"
#include "calc/core/reducciones.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"

namespace vex {

namespace {

const QString kRutina = QStringLiteral("Calcula rutina principal pensiones");
const QString kSinCalculo = QStringLiteral(
    "Las reducciones por aportaciones a sistemas de previsión social del ejercicio %1 no se calculan en esta "
    "versión.");

Currency Menor(Currency a, Currency b) { return std::min(a, b); }
Currency NoNegativo(Currency a) { return std::max(a, Currency()); }

// The person code of the annex rows of this calculation: 2 the declarant, 3 the spouse, the
// member's digit plus 3 (plus 4 in the sportsmen's rows); always 2 in a person's own column.
int CodigoFila(const EstadoCalculo& e, int columna, const QString& perceptor, bool deportistas) {
  // A column with its own person has a single line of figures, so the perceptor's letter does not
  // matter there.
  if (!e.PersonaColumna(columna).trimmed().isEmpty() || perceptor == u'D') return 2;
  if (perceptor == u'C') return 3;
  // Member 1 gets code 4, or 5 in the sportsmen's rows.
  if (!perceptor.isEmpty() && perceptor[0].isDigit()) return perceptor[0].digitValue() + (deportistas ? 4 : 3);
  return 2;
}

// One run over one column. It keeps references to the calculation, the law and the two strings of
// the caller, so it must not outlive them; the running amounts of a perceptor live in
// pensiones::Perceptor and local variables instead.
class Columna {
 public:
  Columna(Calculo& c, int columna, const QString& tributacion, const QString& codigo)
      : c_(c), e_(c.e), ley_(c.e.Ley().pensiones), col_(columna), trib_(tributacion), codigo_(codigo) {}

  void Calcular() {
    // Slots start at 1 and the first empty one ends the list, so there must be no gaps. The boxes
    // are shared by the perceptors of a column, and those filled with += add up over them.
    for (int k = 1; k < EstadoCalculo::kPerceptores && !e_.Perceptores(k, col_).isEmpty(); ++k) {
      pensiones::Perceptor p{c_, col_, k, codigo_, trib_};
      Perceptor(p);
      pensiones::GrabarAnexosDesviados(p);
    }
  }

 private:
  Currency& C(int b) { return e_.Casillas(b, col_); }
  bool Conjunta() const { return e_.TiposColumna(col_) == u'C'; }

  // The net work and activity income of a perceptor, before the other-expenses deduction is
  // taken where it exceeds the work income.
  Currency RentaPerceptor(int k) const {
    // May be negative; Deportistas floors it at zero, while SistemaConyuge tests it as it is.
    const auto& t = e_.TrabajoPerceptor(k, col_);
    return t.RendimientoPrevioTrabajo + e_.ActividadesPerceptor(k, col_).RendimientoNetoActividad - t.OtrosGastosTrabajo;
  }

  // Caps written into ap and tr here are meant to last, since the later steps read the same
  // records. Pending entries are also emptied as they are collected, so running this twice on the
  // same state does not give the same result.
  void Perceptor(pensiones::Perceptor& p) {
    const int k = p.slot;
    const QString perceptor = e_.Perceptores(k, col_);
    AportacionesDePerceptor& ap = e_.AportacionesPerceptor(k, col_);
    TrabajoDePerceptor& tr = e_.TrabajoPerceptor(k, col_);
    const ActividadesDePerceptor& act = e_.ActividadesPerceptor(k, col_);
    const Currency cero;

    // Base.
    p.base = C(casilla::BI_GENERAL_DISPONIBLE_REDUCCIONES);
    // In the joint column a reduction box equal to the available base means that the base is
    // already used up.
    if (Conjunta() && C(casilla::BI_GENERAL_DISPONIBLE_REDUCCIONES) == C(casilla::RES_RED_PREVISION)) p.base = cero;
    p.base = NoNegativo(p.base);

    // Disability and the cap of own contributions.
    int grado = e_.DiscapacidadPerceptor(k, col_);
    // With the flag set, a degree from 33 up counts as 65. That moves the person to the route for
    // disabled persons and lifts the cap on own contributions just below.
    if ((perceptor == u'D' && grado > 32 && e_.PsiquicaDeclarante) ||
        (perceptor == u'C' && grado > 32 && e_.PsiquicaConyuge))
      grado = 65;
    if (grado <= 64 && ap.AportacionPersonal > ley_.propias) ap.AportacionPersonal = ley_.propias;

    // Income for the limit.
    Currency renta;
    // In this case the deductions come from the column's own boxes; the other branch takes them
    // from the perceptor's record.
    if (e_.TiposColumna(col_) == u'S' && trib_ != u'C') {
      renta = tr.RendimientoPrevioTrabajo + act.RendimientoNetoActividad - C(casilla::TRAB_OTROS_GASTOS) -
              C(casilla::TRAB_MOVILIDAD) - C(casilla::TRAB_DISCAPACIDAD);
    } else {
      // Expenses above the work income cancel it but do not eat into the activity income: 1000 of
      // work, 2000 of expenses and 5000 of activity give 5000.
      renta = tr.OtrosGastosTrabajo > tr.RendimientoPrevioTrabajo
                  ? act.RendimientoNetoActividad
                  : tr.RendimientoPrevioTrabajo + act.RendimientoNetoActividad - tr.OtrosGastosTrabajo;
      if (trib_ == u'C') {
        const int persona = perceptor == u'D' ? 1 : perceptor == u'C' ? 2 : 0;
        const auto& importes = std::as_const(e_.ImportesPersona);
        // Under joint taxation a positive entry 46 of the declarant or the spouse replaces the
        // income worked out above; other members have persona 0 and keep theirs.
        if (persona > 0 && importes(persona).Importe(46) > cero) renta = importes(persona).Importe(46);
      }
    }
    renta = NoNegativo(renta);
    Currency limite = std::clamp(RedondearImporte(renta * ley_.parteRendimientos), cero, ley_.general);
    // Kept before the base cuts it, because RED_PLANES_APLICADA follows the income limit alone
    // while the annex lines follow both. An income of 4000 at 0.3 gives 1200; with a base of 1000,
    // limite30 stays 1200 and limite becomes 1000.
    const Currency limite30 = limite;
    limite = Menor(limite, p.base);

    // Pending amounts of the earlier years.
    std::array<Currency, 8> a{};
    Currency pla, plb, plm, plp;
    for (int i = 1; i <= EstadoCalculo::kListasPendientes; ++i) {
      auto& lista = e_.PendientesEjercicio[std::size_t(i - 1)];
      // Read as constant: an entry reached for writing is kept for a retry, and only the
      // perceptor's own entries are written.
      const auto& leida = std::as_const(lista);
      // Filled entries start at 1 and stand together, so the first one without the mark ends the
      // search.
      for (int n = 1; n < leida.Entradas(0) && leida(n, col_).Marca == u'*'; ++n) {
        if (leida(n, col_).Miembro != perceptor) continue;
        RegistroPendiente& r = lista(n, col_);
        if (r.Clase == QLatin1String("PLA")) {
          a[std::size_t(i)] += r.ImportePendiente;
          // The pending total may not pass ley_.general. With a cap of 1500 and one entry in each
          // of two years, 900 and 800, the older gives 900 and the newer 600.
          if (a[std::size_t(i)] + pla > ley_.general) {
            a[std::size_t(i)] = ley_.general - pla;
            pla = ley_.general;
          } else {
            pla += r.ImportePendiente;
            r.ImportePendiente = cero;
          }
        } else if (r.Clase == QLatin1String("PLB") || r.Clase == QLatin1String("PLM") ||
                   r.Clase == QLatin1String("PLP")) {
          (r.Clase == QLatin1String("PLB") ? plb : r.Clase == QLatin1String("PLM") ? plm : plp) += r.ImportePendiente;
          r.ImportePendiente = cero;
        }
      }
    }

    // From 65 on the general systems are left out, and the person's own and employer contributions
    // go through Discapacitado instead.
    if (grado > 64) {
      SistemaConyuge(perceptor);
      Discapacitado(p, ap, tr, plb, plm);
      return;
    }

    // General systems.
    Currency decision = tr.DecisionTrabajador;
    a[6] = ap.AportacionPersonal;
    const Currency seguros = tr.ContribucionesSeguros;
    // Not negative, because on this route the own contribution was capped at ley_.propias above.
    const Currency margen = ley_.propias - a[6];
    // The worker's decision may exceed the employer's plans only by that margin: with 500 left and
    // plans of 2000, a decision of 3000 becomes 2500.
    if (decision - tr.PlanesPensionEmpresarial > margen) decision = tr.PlanesPensionEmpresarial + margen;
    if (ap.AportacionPersonalEmpresa - tr.PlanesPensionEmpresarial > margen)
      ap.AportacionPersonalEmpresa = tr.PlanesPensionEmpresarial + margen;
    if (decision > cero || tr.PlanesPensionEmpresarial > cero || ap.AportacionPersonalEmpresa > cero) {
      tr.PlanesPensionEmpresarial += ap.AportacionPromotor;
      C(casilla::PLANES_EMPRESARIAL_DECISION) = decision;
      C(casilla::APORTACION_PERSONAL_EMPRESA) = ap.AportacionPersonalEmpresa;
      C(casilla::PLANES_PENSION_EMPRESARIAL) = tr.PlanesPensionEmpresarial;
      // Must come before the employer amounts join a[6], as this box takes the own contributions
      // alone.
      C(casilla::PLANES_PENSIONES_PROPIOS) += a[6];
      a[6] += tr.PlanesPensionEmpresarial + ap.AportacionPersonalEmpresa;
    } else {
      C(casilla::PLANES_PENSIONES_PROPIOS) += a[6];
      tr.PlanesPensionEmpresarial += ap.AportacionPromotor;
      a[6] += tr.PlanesPensionEmpresarial;
    }
    C(casilla::PLANES_PROMOTOR) += ap.AportacionPromotor;
    // The decision is counted here on its own and joins a[6] only further down; adding it to a[6]
    // earlier would count it twice in pla.
    pla += decision + a[6];

    if (pla > cero || seguros > cero) {
      const Currency total = pla + seguros;
      C(casilla::RED_PLANES_APLICADA) = total > cero && limite30 > cero ? Menor(total, limite30) : cero;
      C(casilla::RED_PLANES_PENSIONES) += C(casilla::RED_PLANES_APLICADA);
      a[6] += decision;
      for (int i = 1; i <= 6; ++i) a[std::size_t(i)] = Menor(a[std::size_t(i)], ley_.general);
      // The limit is spent from the oldest line to this year's. With 1000 to spend, lines of 600
      // and 900 become 600 and 400, and a[7] keeps the 900.
      Currency margenLimite = Menor(total, limite);
      for (int i = 1; i <= 6; ++i) {
        Currency& linea = a[std::size_t(i)];
        if (!(linea > cero)) continue;
        if (margenLimite < linea) {
          if (i == 6) a[7] = linea;
          linea = margenLimite;
        }
        margenLimite -= linea;
      }
    }
    if (pla > cero) pensiones::CalculaPensiones(p, a, pla, QStringLiteral("PLA"), casilla::PLANES_PENSIONES_PLA);
    if (seguros > cero) {
      // The insurance amount has no lines per year, so it is passed with an empty set and must not
      // reuse the PLA one.
      std::array<Currency, 8> vacias{};
      Currency s = seguros;
      pensiones::CalculaPensiones(p, vacias, s, QStringLiteral("PLS"), casilla::PLANES_SEGUROS_DEPENDENCIA);
    }

    SistemaConyuge(perceptor);
    FavorDiscapacitados(p, ap, plb);
    PatrimonioProtegido(p, ap, plp);
    Deportistas(p, ap);
  }

  // Contributions to the spouse's system, under the declarant.
  void SistemaConyuge(const QString& perceptor) {
    // Runs once per column, under the declarant, and does nothing without current or pending
    // contributions.
    if (!(C(casilla::APORTACIONES_CONYUGE) + C(casilla::APORTACIONES_CONYUGE_PENDIENTE) > Currency()) ||
        perceptor != u'D')
      return;
    // Stays zero when the column has no slot for the spouse, and the income test below then runs
    // on zero.
    Currency renta;
    for (int k = 1; k < EstadoCalculo::kPerceptores && !e_.Perceptores(k, col_).isEmpty(); ++k)
      if (e_.Perceptores(k, col_) == u'C') {
        renta = RentaPerceptor(k);
        break;
      }
    Currency s;
    if (ley_.rentaConyuge.Cumple(renta)) {
      s = Menor(C(casilla::APORTACIONES_CONYUGE) + C(casilla::APORTACIONES_CONYUGE_PENDIENTE), ley_.conyuge);
      if (C(casilla::MARCA_ANEXO_PLANES).EsCero()) C(casilla::MARCA_ANEXO_PLANES) = 2;
    } else {
      // Above the income limit the contributions are cleared as well, and s stays zero, so the two
      // result boxes are reset too.
      C(casilla::APORTACIONES_CONYUGE) = C(casilla::APORTACIONES_CONYUGE_PENDIENTE) = Currency();
    }
    C(casilla::RED_PLANES_CONYUGE) = C(casilla::RES_RED_PREVISION_CONYUGE) = s;
  }

  // The row of a disabled person's system: 1513, or 1214 when 1513 holds another person's.
  int FilaMinusvalido(int codigo) {
    // Finding the row does not reserve it: the caller does that by writing the code. From there
    // the row runs code, counter, pending PLM, pending PLB, own contributions, contributions in
    // favour and, at +6, the excess.
    return C(casilla::PLANES_DISCAPACITADO_1_CODIGO).EsCero() ||
                   C(casilla::PLANES_DISCAPACITADO_1_CODIGO) == Currency(codigo)
               ? casilla::PLANES_DISCAPACITADO_1_CODIGO
               : casilla::PLANES_DISCAPACITADO_2_CODIGO;
  }

  void SegundaFilaMinusvalido(const AportacionesDePerceptor& ap, int codigo) {
    // The second entry has its own counter, so it goes to the second row under the same person
    // code.
    if (!(ap.AportacionMinusvalido(2) > Currency())) return;
    C(casilla::PLANES_DISCAPACITADO_2_CODIGO) = codigo;
    C(casilla::PLANES_DISCAPACITADO_2_CONTADOR) = ap.ContadorMinusvalido(2);
    C(casilla::PLANES_DISCAPACITADO_2_APORTACION) = Menor(ap.AportacionMinusvalido(2), ley_.general);
  }

  // In favour of disabled persons: the contributions of both entries and the pending amount,
  // each capped, under the common ceiling.
  Currency EnFavor(const AportacionesDePerceptor& ap, Currency plb) {
    // With 1000 per part and a ceiling of 2400, parts of 1800, 700 and 900 count as 1000, 700 and
    // 900, and the sum of 2600 is cut to 2400.
    return Menor(Menor(ap.AportacionMinusvalido(1), ley_.general) +
                     Menor(ap.AportacionMinusvalido(2), ley_.general) + Menor(plb, ley_.general),
                 ley_.discapacidad);
  }

  // What was left of the contributions in favour of disabled persons becomes this year's excess.
  void ExcesoEnFavor(pensiones::Perceptor& p, const AportacionesDePerceptor& ap, Currency resto, int fila) {
    if (!(resto > Currency()) || !(ap.AportacionMinusvalido(1) > Currency())) return;
    // Tested through a constant view first, so entry 32 is reached for writing only when it
    // already holds an amount.
    if (trib_ == u'C' && std::as_const(e_.ImportesPersona)(0).Importe(32) > Currency())
      e_.ImportesPersona(0).Importe(32) = C(casilla::RED_PLANES_DISCAPACITADOS);
    // The remainder may also include pending amounts of earlier years; only as much as this year's
    // first contribution can be new excess.
    resto = Menor(resto, ap.AportacionMinusvalido(1));
    C(fila + 6) += resto;
    Currency nada;
    pensiones::AplicarPendientesPlanes(p, fila, nada, QStringLiteral("PLB"), resto);
  }

  void Discapacitado(pensiones::Perceptor& p, AportacionesDePerceptor& ap, TrabajoDePerceptor& tr, Currency plb,
                     Currency plm) {
    const Currency cero;
    const int codigo = CodigoFila(e_, col_, p.Codigo(), false);
    // The employer's share and the decision are merged here, so the net box below has to take the
    // decision out again.
    tr.PlanesPensionEmpresarial += ap.AportacionPromotor + tr.DecisionTrabajador;
    int fila = FilaMinusvalido(codigo);
    if (ap.AportacionPersonal > cero || tr.PlanesPensionEmpresarial > cero || ap.AportacionMinusvalido(1) > cero ||
        plb > cero || plm > cero) {
      C(casilla::APORTACION_PERSONAL_PLANES) = ap.AportacionPersonal;
      C(casilla::PLANES_EMPRESARIALES_NETO) = tr.PlanesPensionEmpresarial - tr.DecisionTrabajador;
      C(casilla::DECISION_TRABAJADOR) = tr.DecisionTrabajador;
      // From here on the employer amount is part of AportacionPersonal; it is zeroed next so that
      // it is not counted a second time.
      ap.AportacionPersonal += tr.PlanesPensionEmpresarial;
      tr.PlanesPensionEmpresarial = cero;
      C(fila) = codigo;
      C(fila + 1) = ap.ContadorMinusvalido(1);
      C(fila + 2) = plm;
      C(fila + 3) = Menor(plb, ley_.general);
      C(fila + 4) = Menor(C(fila + 4) + ap.AportacionPersonal, ley_.discapacidad);
      C(fila + 5) = Menor(C(fila + 5) + ap.AportacionMinusvalido(1), ley_.general);
      SegundaFilaMinusvalido(ap, codigo);
    }

    // Own contributions with the pending ones.
    const Currency propias = Menor(ap.AportacionPersonal + plm, ley_.discapacidad);
    C(casilla::RED_PLANES_DISCAPACITADOS) += propias;
    if (propias > cero) {
      // Pending amounts go against the base before this year's own contributions. Each call leaves
      // in x what it could not apply.
      Currency x = plm;
      pensiones::AplicarPlanesMinusvalidos(p, x, casilla::RES_RED_DISCAPACITADOS, QStringLiteral("PLM"), fila);
      // Noted between the two calls, so it tells whether the pending amounts alone used up the
      // base.
      p.agotada = p.base.EsCero();
      x = ap.AportacionPersonal;
      pensiones::AplicarPlanesMinusvalidos(p, x, casilla::RES_RED_DISCAPACITADOS, QStringLiteral("PLMA"), fila);
      if (x > cero) {
        C(fila + 6) += x;
        // A zero amount to apply: this call only hands over the excess.
        Currency nada;
        pensiones::AplicarPendientesPlanes(p, fila, nada, QStringLiteral("PLMA"), x);
      }
    }

    // Relatives' contributions in the same person's favour.
    const Currency favor = EnFavor(ap, plb);
    C(casilla::RED_PLANES_DISCAPACITADOS) += favor;
    if (favor > cero) {
      Currency x = favor;
      pensiones::AplicarPlanesMinusvalidos(p, x, casilla::RES_RED_DISCAPACITADOS, QStringLiteral("PLB"), fila);
      ExcesoEnFavor(p, ap, x, fila);
    }
  }

  // The route for a perceptor below 65 who still has contributions in favour of disabled persons.
  // It uses the same rows as Discapacitado but leaves the box for own contributions alone.
  void FavorDiscapacitados(pensiones::Perceptor& p, const AportacionesDePerceptor& ap, Currency plb) {
    const Currency cero;
    if (!(ap.AportacionMinusvalido(1) > cero) && !(plb > cero)) return;
    const int codigo = CodigoFila(e_, col_, p.Codigo(), false);
    const int fila = FilaMinusvalido(codigo);
    C(fila) = codigo;
    C(fila + 1) = ap.ContadorMinusvalido(1);
    C(fila + 2) = cero;
    C(fila + 3) = Menor(plb, ley_.general);
    C(fila + 5) = Menor(C(fila + 5) + ap.AportacionMinusvalido(1), ley_.general);
    SegundaFilaMinusvalido(ap, codigo);
    const Currency favor = EnFavor(ap, plb);
    C(casilla::RED_PLANES_DISCAPACITADOS) += favor;
    Currency x = favor;
    pensiones::AplicarPlanesMinusvalidos(p, x, casilla::RES_RED_DISCAPACITADOS, QStringLiteral("PLB"), fila);
    ExcesoEnFavor(p, ap, x, fila);
  }

  void PatrimonioProtegido(pensiones::Perceptor& p, const AportacionesDePerceptor& ap, Currency plp) {
    const Currency cero;
    if (!(ap.AportacionPatrimonioProtegido(1) > cero) && !(plp > cero) && !(ap.AportacionPatrimonioProtegido(2) > cero))
      return;
    const int codigo = CodigoFila(e_, col_, p.Codigo(), false);
    const auto filaLibre = [&] {
      // Looked up anew for each entry: once the first has written its code, the second finds that
      // row taken and goes to the other.
      return C(casilla::PLANES_CONYUGE_CODIGO).EsCero() ? casilla::PLANES_CONYUGE_CODIGO
                                                        : casilla::PLANES_CONYUGE_2_CODIGO;
    };
    // One cap for all three amounts, taken in the order first entry, pending, second entry. With
    // 10000, amounts of 6000, 3000 and 4000 count as 6000, 3000 and 1000.
    Currency margen = ley_.general;
    if (ap.AportacionPatrimonioProtegido(1) > cero || plp > cero) {
      const int fila = filaLibre();
      C(fila) = codigo;
      C(fila + 1) = ap.ContadorMinusvalido(1);
      C(fila + 2) = plp;
      const Currency a1 = Menor(ap.AportacionPatrimonioProtegido(1), margen);
      margen -= a1;
      C(fila + 3) += a1;
      const Currency pendiente = Menor(plp, margen);
      margen -= pendiente;
      C(casilla::RED_PATRIMONIOS_PROTEGIDOS) += a1 + pendiente;
      // In the final pass of the joint column, entry 34 also limits the base left for these
      // contributions.
      if (Conjunta() && a1 + pendiente > cero && e_.PasadaFinal)
        p.base = Menor(p.base, std::as_const(e_.ImportesPersona)(0).Importe(34));
      // The cap served this year's amount first, but the base serves the pending amount first, so
      // a short base leaves this year's part to be carried.
      Currency x = pendiente;
      pensiones::AplicarPlanesMinusvalidos(p, x, casilla::RES_RED_PATRIMONIO_PROTEGIDO, QStringLiteral("PLP"), fila);
      x = a1;
      pensiones::AplicarPlanesMinusvalidos(p, x, casilla::RES_RED_PATRIMONIO_PROTEGIDO, QStringLiteral("PLPA"), fila);
      if (x > cero) {
        C(fila + 5) += x;
        C(fila + 4) = C(fila);
        Currency nada;
        pensiones::AplicarPendientesPlanes(p, fila, nada, QStringLiteral("PLPA"), x);
      }
    }
    if (ap.AportacionPatrimonioProtegido(2) > cero) {
      const int fila = filaLibre();
      C(fila) = codigo;
      C(fila + 1) = ap.ContadorMinusvalido(2);
      C(fila + 2) = cero;
      const Currency a2 = Menor(ap.AportacionPatrimonioProtegido(2), margen);
      margen -= a2;
      C(fila + 3) += a2;
      C(casilla::RED_PATRIMONIOS_PROTEGIDOS) += a2;
      Currency x = a2;
      pensiones::AplicarPlanesMinusvalidos(p, x, casilla::RES_RED_PATRIMONIO_PROTEGIDO, QStringLiteral("PLP"), fila);
      if (x > cero) {
        C(fila + 5) += x;
        C(fila + 4) = C(fila + 1);
        Currency nada;
        pensiones::AplicarPendientesPlanes(p, fila, nada, QStringLiteral("PLP"), x);
      }
    }
  }

  void Deportistas(pensiones::Perceptor& p, AportacionesDePerceptor& ap) {
    const Currency cero;
    if (!(ap.AportacionDeportistas > cero)) return;
    const int codigo = CodigoFila(e_, col_, p.Codigo(), true);
    const int fila =
        C(casilla::ANTERIOR_PLANES_CODIGO).EsCero() || C(casilla::ANTERIOR_PLANES_CODIGO) == Currency(codigo)
            ? casilla::ANTERIOR_PLANES_CODIGO
            : casilla::PLANES_ANEXO_2;
    C(fila) = codigo;
    // The row shows the full contribution, so it must be added before the record is cut down to
    // what the income allows.
    C(fila + 2) += ap.AportacionDeportistas;
    const Currency aportado = ap.AportacionDeportistas;
    // The income is floored at zero, so a loss allows nothing and the whole contribution is
    // carried.
    ap.AportacionDeportistas =
        std::min({aportado, NoNegativo(RentaPerceptor(p.slot)), ley_.discapacidad});
    C(casilla::RED_MUTUALIDAD_DEPORTISTAS) += ap.AportacionDeportistas;
    // Only what the income allows is reduced; the rest of this year's amount is carried.
    Currency x = ap.AportacionDeportistas;
    pensiones::AplicarPlanesMinusvalidos(p, x, casilla::RES_RED_DEPORTISTAS, QStringLiteral("PLD"), fila);
    // Joins what the base could not take with what the income or the ceiling refused: of 10000
    // with 7000 allowed and 6000 applied, 1000 and 3000 make 4000.
    const Currency exceso = x + (aportado - ap.AportacionDeportistas);
    if (exceso > cero) {
      Currency nada;
      pensiones::AplicarPendientesPlanes(p, fila, nada, QStringLiteral("PLD"), exceso);
    }
  }

  Calculo& c_;
  EstadoCalculo& e_;
  const LeyPensiones& ley_;
  int col_;
  const QString& trib_;
  const QString& codigo_;
};

}  // namespace

// Entry point for one column. Fiscal years before 2022 get a notice and no calculation, and their
// boxes stay as they were.
void CalcularReduccionPensiones(Calculo& c, int columna, const QString& tributacion, const QString& codigo) {
  auto& e = c.e;
  // The earlier editions' reductions follow their own rules, which this version does not have.
  if (e.Ejercicio < 2022) {
    const QString aviso = kSinCalculo.arg(e.Ejercicio);
    // The check keeps the notice from being repeated when several columns are calculated, and +=
    // preserves other notices.
    if (!e.AvisoCalculo.contains(aviso)) e.AvisoCalculo += QStringLiteral("\r") + aviso + QStringLiteral("\r");
    return;
  }
  // The object is built inside the lambda, so each run of it starts with a new one; what an
  // earlier run wrote into the state is not undone by that.
  pensiones::Intentar(c, columna, kRutina, [&] { Columna(c, columna, tributacion, codigo).Calcular(); });
}

}  // namespace vex
