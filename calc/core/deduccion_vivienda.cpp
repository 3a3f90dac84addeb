// The main-home deduction of the transitional regime: the amounts the quota-deduction rows
// gathered are split into deduction rows, capped at the maximum bases and given the state and
// the regional rate.
#include <algorithm>

#include "calc/core/calculo.h"
#include "calc/core/deducciones_cuota.h"
#include "calc/core/estado_calculo.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"

namespace vex {

namespace {

constexpr int kCataluna = 9;

// Works on one column of the declaration. Calcular picks the regional rates, Anadir queues the
// bases as coded rows, and Procesar caps those rows and turns them into amounts in the boxes. The
// queue is used twice, first for the acquisition and then for the works, so each group has its own
// maximum.
class Vivienda {
 public:
  Vivienda(Calculo& c, int columna, int comunidad)
      : e_(c.e), l_(c.e.Ley().vivienda), col_(columna), comunidad_(comunidad) {}

  void Calcular() {
    // The letter C means two things here: as the column type it marks a joint column, while as the
    // person it marks the spouse's own column.
    conjunta_ = e_.TiposColumna(col_) == QLatin1String("C");
    persona_ = e_.PersonaColumna(col_).trimmed();
    const LeyVivienda::Grupo& ga = l_.adquisicion;
    const LeyVivienda::Grupo& go = l_.obras;
    double adquisicion = ga.autonomico, obras = go.autonomico;
    if (comunidad_ == kCataluna) {
      // Has to run before the rates are chosen, because it sets the mark that Marca reads, and
      // before the base boxes are cleared, because it checks whether they hold anything.
      Cataluna();
      adquisicion = Marca(1) || Marca(2) ? l_.catalunaIncrementado : ga.autonomico;
      // This box overrides the mark: even a qualifying taxpayer goes back to the ordinary regional
      // rate.
      if (C(casilla::MARCA_VIVIENDA_POST_2011) == Currency(1)) adquisicion = ga.autonomico;
      obras = C(casilla::MARCA_OBRAS_INCREMENTADO) == Currency(1) ? l_.catalunaObrasIncrementado : l_.catalunaObras;
    }

    // Acquisition rows.
    const Currency a = std::min(C(casilla::BASE_VIVIENDA_C), ga.tramo);
    // Both bases share one first tranche, and the C box uses it up first. With a tranche of 4,000,
    // a C base of 3,000 and a D base of 2,500, row A gets 3,000, row C nothing, row B 1,000 and
    // row D the other 1,500.
    const Currency b = std::min(C(casilla::BASE_VIVIENDA_D), ga.tramo - a);
    Anadir("A", a, ga.estatal, adquisicion);
    Anadir("C", C(casilla::BASE_VIVIENDA_C) - a, ga.estatal, adquisicion);
    Anadir("B", b, ga.estatal, adquisicion);
    Anadir("D", C(casilla::BASE_VIVIENDA_D) - b, ga.estatal, adquisicion);
    Anadir("E", C(casilla::BASE_VIVIENDA_E), ga.estatal, adquisicion);
    Anadir("F", C(casilla::BASE_VIVIENDA_F), ga.estatal, adquisicion);
    // Keeps the ordinary regional rate even where the other rows take the increased one.
    Anadir("H", C(casilla::BASE_VIVIENDA_H), ga.estatal, ga.autonomico);
    // Must be read before the boxes are cleared: Procesar puts the bases of rows B, D and E back
    // into the C box, so these two stay at zero afterwards.
    const Currency financiado = C(casilla::BASE_VIVIENDA_D) + C(casilla::BASE_VIVIENDA_E);
    // Every box a row came from is rewritten with the bases the rows keep.
    for (int k : {casilla::BASE_VIVIENDA_C, casilla::BASE_VIVIENDA_D, casilla::BASE_VIVIENDA_E,
                  casilla::BASE_VIVIENDA_F, casilla::BASE_VIVIENDA_H})
      C(k) = Currency();
    Procesar(ga.maximo);

    // Works on the home of a disabled person.
    const Currency m = std::min(C(casilla::BASE_VIVIENDA_DISCAPACITADOS_O), go.tramo);
    const Currency n = std::min(C(casilla::BASE_VIVIENDA_DISCAPACITADOS_P), go.tramo - m);
    Anadir("M", m, go.estatal, obras);
    Anadir("O", C(casilla::BASE_VIVIENDA_DISCAPACITADOS_O) - m, go.estatal, obras);
    Anadir("N", n, go.estatal, obras);
    Anadir("P", C(casilla::BASE_VIVIENDA_DISCAPACITADOS_P) - n, go.estatal, obras);
    Anadir("Q", C(casilla::BASE_VIVIENDA_DISCAPACITADOS_Q), go.estatal, obras);
    C(casilla::BASE_VIVIENDA_DISCAPACITADOS_O) = C(casilla::BASE_VIVIENDA_DISCAPACITADOS_P) = Currency();
    Procesar(go.maximo);

    C(casilla::RES_DED_VIVIENDA_1) =
        RedondearImporte(C(casilla::DED_VIVIENDA_AC_ESTATAL) + C(casilla::DED_VIVIENDA_BD_ESTATAL));
    C(casilla::RES_DED_VIVIENDA_AUT_1) =
        RedondearImporte(C(casilla::DED_VIVIENDA_AC_AUTONOMICA) + C(casilla::DED_VIVIENDA_BD_AUTONOMICA));
    C(casilla::DED_VIVIENDA_DISCAPACITADOS_ESTATAL) = C(casilla::DED_VIVIENDA_DISCAPACITADOS_AUTONOMICA) = Currency();
    // Added after the rounding above because Procesar has already rounded row E on its own.
    C(casilla::RES_DED_VIVIENDA_1) += C(casilla::DED_VIVIENDA_TRANSITORIA_ESTATAL);
    C(casilla::RES_DED_VIVIENDA_AUT_1) += C(casilla::DED_VIVIENDA_TRANSITORIA_AUTONOMICA);

    if (comunidad_ == kCataluna && conjunta_) {
      const bool incrementado = adquisicion == l_.catalunaIncrementado;
      // The joint figure gives way to the sum of the two persons' own amounts, but only when those
      // differ; if they are equal, the figure worked out from the rows stands. The persons'
      // amounts must be filled in before the joint column is calculated.
      if (!incrementado || financiado < ga.maximo || !e_.HayConyuge) {
        const Currency d = e_.ImportesPersona(1).Importe(39), c = e_.ImportesPersona(2).Importe(39);
        if (d != c) C(casilla::RES_DED_VIVIENDA_AUT_1) = d + c;
      } else if (e_.MarcaViviendaDeclarante != 99 || e_.MarcaViviendaConyuge != 99) {
        // Splits the maximum between the two regional rates. With a maximum of 9,000 and 10,000
        // financed, half is 5,000, so 4,000 goes at the ordinary rate and 5,000 at the increased
        // one. From 18,000 financed the ordinary part is zero, and the floor stops it going
        // negative.
        const Currency resto =
            std::max(ga.maximo - RedondearImporte(financiado.ADouble() / 2), Currency());
        C(casilla::RES_DED_VIVIENDA_AUT_1) = RedondearImporte(resto * ga.autonomico) +
                  RedondearImporte((ga.maximo - resto) * l_.catalunaIncrementado);
      }
    }

    C(casilla::RES_DED_VIVIENDA_3) =
        RedondearImporte(C(casilla::DED_VIVIENDA_MO_ESTATAL) + C(casilla::DED_VIVIENDA_NP_ESTATAL));
    C(casilla::RES_DED_VIVIENDA_AUT_3) =
        RedondearImporte(C(casilla::DED_VIVIENDA_MO_AUTONOMICA) + C(casilla::DED_VIVIENDA_NP_AUTONOMICA));
    C(casilla::DED_VIVIENDA_ESTATAL) = C(casilla::RES_DED_VIVIENDA_1) + C(casilla::RES_DED_VIVIENDA_2) +
                                       C(casilla::RES_DED_VIVIENDA_4) + C(casilla::RES_DED_VIVIENDA_3);
    C(casilla::DED_VIVIENDA_AUTONOMICA) = C(casilla::RES_DED_VIVIENDA_AUT_1) + C(casilla::RES_DED_VIVIENDA_AUT_2) +
                                          C(casilla::RES_DED_VIVIENDA_AUT_4) + C(casilla::RES_DED_VIVIENDA_AUT_3);
  }

 private:
  Currency& C(int b) { return e_.Casillas(b, col_); }
  bool Marca(int v) { return C(casilla::MARCA_TIPOS_VIVIENDA_CATALUNYA) == Currency(v); }

  // Box 1300: 1 disability, 2 qualifying, 3 age condition met, 0 none.
  void Cataluna() {
    Currency& m = C(casilla::MARCA_TIPOS_VIVIENDA_CATALUNYA);
    // Without a spouse this is true, so the declarant's age alone decides. A spouse whose age is
    // zero does not meet the condition.
    const bool conyugeJoven = !e_.HayConyuge || (e_.EdadConyuge > 0 && e_.EdadConyuge <= l_.catalunaEdad);
    const bool declaranteJoven = e_.EdadDeclarante <= l_.catalunaEdad;
    if (conjunta_) {
      if (declaranteJoven && conyugeJoven && !Marca(2)) m = 3;
      if (declaranteJoven != conyugeJoven && !Marca(1)) m = 3;
      // Runs after the age tests so that disability, from 65 up, replaces a 3. In a joint column
      // the person's deduction mark must also be 1.
      if ((e_.DiscapacidadDeclarante > 64 && e_.MarcaDeduccionDeclarante == 1) ||
          (e_.DiscapacidadConyuge > 64 && e_.MarcaDeduccionConyuge == 1))
        m = 1;
    } else if (persona_ == QLatin1String("D")) {
      if (e_.DiscapacidadDeclarante > 64) m = 1;
      if (declaranteJoven && !Marca(1)) m = 3;
    } else if (persona_ == QLatin1String("C")) {
      if (e_.DiscapacidadConyuge > 64) m = 1;
      if (conyugeJoven && !Marca(1)) m = 3;
    }
    if (C(casilla::DESCENDIENTES_DISCAPACITADOS_MENORES) > Currency() && !Marca(1)) m = 2;
    if (C(casilla::MARCA_PARADO_CATALUNYA) == Currency(1)) m = 2;
    // A 3 is only provisional. It becomes 2 when the base less the minimum passes the income test;
    // otherwise it earns no increase, since Calcular looks only for 1 or 2.
    if (l_.catalunaRenta.Cumple(C(casilla::DA_BASES) - C(casilla::RES_MIN_TOTAL)) && Marca(3)) m = 2;

    // The income limit can cancel any mark set above. A joint column tests each person separately
    // and loses the mark only if both fail; an individual column tests its own base less the
    // minimum.
    if (conjunta_) {
      const auto renta = [&](int p) { return e_.ImportesPersona(p).Importe(0) - e_.ImportesPersona(p).Importe(1); };
      if (!l_.catalunaRenta.Cumple(renta(1)) && !l_.catalunaRenta.Cumple(renta(2))) m = Currency();
    } else if (!l_.catalunaRenta.Cumple(C(casilla::DA_BASES) - C(casilla::RES_MIN_TOTAL))) {
      m = Currency();
    }

    if (C(casilla::BASE_VIVIENDA_C) + C(casilla::BASE_VIVIENDA_D) + C(casilla::BASE_VIVIENDA_E) +
            C(casilla::BASE_VIVIENDA_F) + C(casilla::BASE_VIVIENDA_H) >
        Currency()) {
      // Each individual column with a base but no increase leaves a 1 for its person. The joint
      // column drops its mark when both have one, so it relies on the individual columns having
      // been calculated first.
      const bool sinIncremento = !Marca(1) && !Marca(2);
      if (persona_ == QLatin1String("D")) {
        if (sinIncremento) e_.MarcaViviendaDeclarante = 1;
      } else if (persona_ == QLatin1String("C")) {
        if (sinIncremento) e_.MarcaViviendaConyuge = 1;
      } else if (conjunta_ && e_.MarcaViviendaDeclarante == 1 && e_.MarcaViviendaConyuge == 1) {
        m = Currency();
      }
    }
  }

  // Zero and negative bases take no row, which keeps the rows contiguous from row 1, as the walk
  // in Procesar needs.
  void Anadir(const char* codigo, Currency base, double estatal, double autonomico) {
    if (!(base > Currency())) return;
    FilaDeduccion& f = e_.FilasDeduccion(fila_++, col_);
    f.Codigo = QString::fromLatin1(codigo);
    f.Tipo = Currency::DesdeDouble(estatal);
    f.Importe2 = Currency::DesdeDouble(autonomico);
    f.Base = base;
  }

  // The rows from row 1 up to the first without a code, their bases summed up to the maximum.
  void Procesar(Currency maximo) {
    // Ends the list, so that rows left from earlier use are not walked. With nothing queued, this
    // is row 1 and the loop does not run.
    e_.FilasDeduccion(fila_, col_).Codigo.clear();
    Currency suma;
    for (int r = 1; !e_.FilasDeduccion(r, col_).Codigo.isEmpty(); ++r) {
      FilaDeduccion& f = e_.FilasDeduccion(r, col_);
      Currency base = f.Base;
      // Earlier rows have first call on the maximum, so the order of the Anadir calls matters.
      // With a maximum of 9,000 and 7,000 already used, a base of 3,000 is cut to 2,000 and later
      // rows get zero.
      if (suma + base > maximo) base = std::max(maximo - suma, Currency());
      suma += base;
      // Left unrounded here, so that rows sharing a box are added at full precision and rounded
      // once after the loop.
      const Currency estatal = Currency::DesdeDouble(base * f.Tipo.ADouble());
      const Currency autonomico = Currency::DesdeDouble(base * f.Importe2.ADouble());
      const QChar k = f.Codigo.at(0);
      switch (k.unicode()) {
        case u'A':
        case u'C':
          Sumar(casilla::DED_VIVIENDA_AC_ESTATAL, casilla::DED_VIVIENDA_AC_AUTONOMICA, casilla::BASE_VIVIENDA_C,
                estatal, autonomico, base);
          break;
        case u'B':
        case u'D':
          // The base goes to the C box, not the D box, so the C box ends up with the capped total
          // of rows A to E.
          Sumar(casilla::DED_VIVIENDA_BD_ESTATAL, casilla::DED_VIVIENDA_BD_AUTONOMICA, casilla::BASE_VIVIENDA_C,
                estatal, autonomico, base);
          break;
        case u'E':
          Sumar(casilla::DED_VIVIENDA_TRANSITORIA_ESTATAL, casilla::DED_VIVIENDA_TRANSITORIA_AUTONOMICA,
                casilla::BASE_VIVIENDA_C, RedondearImporte(estatal), RedondearImporte(autonomico), base);
          break;
        case u'F':
          C(casilla::RES_DED_VIVIENDA_2) = RedondearImporte(estatal);
          C(casilla::RES_DED_VIVIENDA_AUT_2) += RedondearImporte(autonomico);
          C(casilla::BASE_VIVIENDA_F) += base;
          break;
        case u'H':
          C(casilla::RES_DED_VIVIENDA_4) = RedondearImporte(estatal);
          C(casilla::RES_DED_VIVIENDA_AUT_4) += RedondearImporte(autonomico);
          C(casilla::BASE_VIVIENDA_H) += base;
          break;
        case u'M':
        case u'O':
          Sumar(casilla::DED_VIVIENDA_MO_ESTATAL, casilla::DED_VIVIENDA_MO_AUTONOMICA,
                casilla::BASE_VIVIENDA_DISCAPACITADOS_O, estatal, autonomico, base);
          break;
        default:
          Sumar(casilla::DED_VIVIENDA_NP_ESTATAL, casilla::DED_VIVIENDA_NP_AUTONOMICA,
                casilla::BASE_VIVIENDA_DISCAPACITADOS_O, estatal, autonomico, base);
          break;  // N, P, Q
      }
      f.Base = base;
      // Frees the row for the next group, while its capped base stays readable.
      f.Codigo.clear();
    }
    for (int b :
         {casilla::DED_VIVIENDA_AC_ESTATAL, casilla::DED_VIVIENDA_AC_AUTONOMICA,
          casilla::DED_VIVIENDA_TRANSITORIA_ESTATAL, casilla::DED_VIVIENDA_TRANSITORIA_AUTONOMICA,
          casilla::DED_VIVIENDA_BD_ESTATAL, casilla::DED_VIVIENDA_BD_AUTONOMICA, casilla::DED_VIVIENDA_MO_ESTATAL,
          casilla::DED_VIVIENDA_MO_AUTONOMICA, casilla::DED_VIVIENDA_NP_ESTATAL, casilla::DED_VIVIENDA_NP_AUTONOMICA})
      C(b) = RedondearImporte(C(b));
    // The next group starts again at row 1, where the walk begins.
    fila_ = 1;
  }

  // Adds to what the boxes already hold, which is how several row codes build up one total.
  void Sumar(int estatal, int autonomica, int casillaBase, Currency e, Currency a, Currency base) {
    C(estatal) += e;
    C(autonomica) += a;
    C(casillaBase) += base;
  }

  EstadoCalculo& e_;
  const LeyVivienda& l_;
  int col_, comunidad_;
  bool conjunta_ = false;
  QString persona_;
  int fila_ = 1;
};

}  // namespace

// A fresh object for each call, so the row counter and the column's flags never carry over from
// another column.
void DeduccionVivienda(Calculo& c, int columna, int comunidad, const QString&) {
  Vivienda(c, columna, comunidad).Calcular();
}

}  // namespace vex
