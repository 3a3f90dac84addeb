// The close of a column: the amounts still pending carried to later years, the joint column's
// liquid quota kept for the individual columns, the wealth-tax quota of every individual column,
// and the per-person records that the next pass, the regional calculators and the activity
// reduction read.
#include <cmath>

#include "calc/core/calculo.h"
#include "calc/core/comunidades.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/etapas_liquidacion.h"
#include "calc/core/liquidacion.h"
#include "editions/casillas.h"

namespace vex {

namespace {

using namespace etapas;

// Turns a box that holds a code or a mark into an int. It rounds down, so -0.5 would give -1 and
// not 0.
int Entero(Currency c) { return int(std::floor(c.ADouble())); }

// Closes one column. The per-person records are indexed 0 for the joint column, 1 for the
// declarant, 2 for the spouse and 3 for anyone else, and their numbered amounts are shared slots,
// so a slot's meaning has to stay the same wherever it is written.
class Cierre {
 public:
  // The community rules are looked up by the declarant's community, whoever the column belongs to.
  Cierre(Calculo& c, PasadaLiquidacion& p, int i, Sentencias& s)
      : c_(c), e_(c.e), p_(p), i_(i), s_(s), k{c.e.Casillas, i}, d_(ReglasDeComunidad(c.e.ComunidadDeclarante)) {}

  // The pending amounts are attributed first, so that the records written afterwards see the
  // result.
  void Ejecutar() {
    s_([&] {
      if (c_.pasos.AtribuirPendientes) c_.pasos.AtribuirPendientes(c_, i_, p_.tributacion, p_.codigo);
    });
    s_([&] {
      // Without a pending quota deduction the joint quota of an earlier column must not linger.
      // With one, the value stays so that the individual columns can read it.
      if (e_.DeduccionCuotaPendiente.isEmpty()) p_.CuotaLiquidaPrevia = 0;
    });
    // Here the letter C is the type of the column and means joint. In PersonaColumna the same
    // letter means the spouse.
    if (e_.TiposColumna(i_) == u'C')
      s_([&] { Conjunta(); });
    else
      Individual();
  }

 private:
  // The positive activity results only: a loss in one kind does not lower the others.
  Currency ActividadPositiva() const {
    // Results of 5,000, -2,000 and 1,000 add up to 6,000, not 4,000.
    Currency s;
    for (int b : {casilla::ACT_DIRECTA_NETO_PROPIO, casilla::RES_AE_OBJETIVA, casilla::RES_AE_AGRARIA,
                  casilla::RES_AE_ATRIBUCION})
      if (k[b] > Currency()) s += k[b];
    return s;
  }

  void Conjunta() {
    ImportesDePersona& r = e_.ImportesPersona(0);
    // The quota stage writes 1 in this same box when some member has wealth tax; the joint column
    // ends with 2.
    k[casilla::MARCA_PATRIMONIO] = 2;
    // A repeated pass must find the amounts of the first one, so these slots are left alone then.
    // The community's own list comes last and wins if it names one of the slots just filled.
    if (d_.guardaBaseConjunta && !e_.RepetirPasada) {
      r.Importe(0) = k[casilla::DA_BASES];
      r.Importe(1) = k[casilla::RES_MIN_TOTAL_AUT];
      r.Importe(30) = k[casilla::DESCENDIENTES_CON_MINIMO];
      for (const auto& x : d_.registroConjunta) r.Importe(x.importe) = k[x.casilla];
    }
    p_.CuotaLiquidaPrevia = e_.DeduccionCuotaPendiente.isEmpty()
                                ? Currency()
                                : k[casilla::CUOTA_LIQUIDA_ESTATAL] + k[casilla::CUOTA_LIQUIDA_AUTONOMICA];
    // From here on the slots are refreshed in every pass, unlike the guarded ones above.
    r.Importe(32) = k[casilla::RED_PLANES_DISCAPACITADOS];
    r.Importe(33) = k[casilla::RES_RED_DISCAPACITADOS];
    r.Importe(34) = k[casilla::RES_RED_PATRIMONIO_PROTEGIDO];
    r.Importe(35) = k[casilla::RED_PLANES_PENSIONES];
    r.Importe(41) = k[casilla::DED_FAMILIA_NUMEROSA_VALENCIA];
    e_.Casilla2805Persona(0) = k[casilla::AE_DIFERENCIAS_POSITIVAS];
    r.Importe(47) = ActividadPositiva();
    // The joint column writes into the boxes of columns 1 and 2, but just when they belong to the
    // declarant and the spouse respectively. These are the only boxes of another column that this
    // class changes.
    if (e_.PersonaColumna(1) == u'D')
      e_.Casillas(casilla::DESCENDIENTES_MENORES_DISCAPACITADOS, 1) = k[casilla::DESCENDIENTES_MENORES_DISCAPACITADOS];
    if (e_.PersonaColumna(2) == u'C')
      e_.Casillas(casilla::DESCENDIENTES_MENORES_DISCAPACITADOS, 2) = k[casilla::DESCENDIENTES_MENORES_DISCAPACITADOS];
  }

  void Individual() {
    // The mark goes back to N before the wealth-tax calculator receives it, so a value left by an
    // earlier column does not reach it.
    s_([&] { p_.marca = QStringLiteral("N"); });
    s_([&] {
      // A chosen community wins over the default one when its code is positive. The quota stage
      // makes the same choice when it loads the scales, and the two must agree.
      const int patrimonio =
          Entero(k[casilla::COMUNIDAD_PATRIMONIO_ELEGIDA] > Currency() ? k[casilla::COMUNIDAD_PATRIMONIO_ELEGIDA]
                                                                       : k[casilla::COMUNIDAD_PATRIMONIO]);
      if (c_.pasos.CalculoCuotaPatrimonio)
        c_.pasos.CalculoCuotaPatrimonio(c_, i_, e_.DatosPago.ImprimirPatrimonioDeclarante,
                                        e_.DatosPago.ImprimirPatrimonioConyuge, p_.marca, p_.tributacion, patrimonio);
    });
    // The records are taken last, after the wealth-tax calculator has run.
    s_([&] { Registros(); });
  }

  void Registros() {
    const QString persona = e_.PersonaColumna(i_);
    // Whoever is neither declarant nor spouse gets record 3. Two such columns would share it, and
    // the later one would overwrite the slots written without a condition.
    const int n = persona == u'D' ? 1 : persona == u'C' ? 2 : 3;
    ImportesDePersona& r = e_.ImportesPersona(n);
    const Currency cero;
    if (n == 2 && d_.registroConyuge) {
      r.Importe(9) = k[casilla::CM_INGRESOS] + k[casilla::CM_GENERAL_INGRESOS] + k[casilla::RES_CM_ATRIBUCION] +
                     k[casilla::RES_CMA_ATRIBUCION];
      // This reads the column just before the spouse's, so the spouse must not be in the first
      // column.
      const Currency anterior = e_.Casillas(casilla::HIJOS_ACOGIDOS, i_ - 1);
      // The two tests are not exclusive and the second wins. With 2 here and 0 before, the result
      // is 2; with 2 here and 3 before, both hold and it ends as 1.
      if (k[casilla::HIJOS_ACOGIDOS] > cero && anterior < 10) e_.RepetirPasadaColumnas = 2;
      if (k[casilla::HIJOS_ACOGIDOS] < 10 && anterior > cero) e_.RepetirPasadaColumnas = 1;
    }
    e_.Casilla2805Persona(n) = k[casilla::AE_DIFERENCIAS_POSITIVAS];
    // The individual results that the joint column compares exist for the declarant and the
    // spouse only.
    if (n <= 2 && p_.tributacion != u'I') {
      ImportesIndividualesPersona& ind = e_.ImportesIndividuales(n);
      // The sum of marks and codes works as an "or": one positive value is enough as long as none
      // is negative. If the condition fails, both fields keep their earlier values.
      if (k[casilla::RES_BL_GENERAL] <= cero && k[casilla::MARCA_ANEXO_PLANES] + k[casilla::ANTERIOR_PLANES] +
                                                        k[casilla::PLANES_CONYUGE_CODIGO] +
                                                        k[casilla::PLANES_DISCAPACITADO_1_CODIGO] >
                                                    cero) {
        // These two come from the trial reduction in the bases stage, not from the final
        // liquidable bases.
        ind.Casilla132 = k[casilla::BI_GENERAL_DISPONIBLE_REDUCCIONES];
        ind.Casilla695 = k[casilla::BL_AHORRO_INDIVIDUAL];
      }
      // The negative base is kept as a positive amount: -500 is stored as 500.
      if (k[casilla::BL_GENERAL] < cero) ind.Casilla125 = -k[casilla::BL_GENERAL];
    }
    // A base of zero or less leaves slot 52 as it was; it does not clear it.
    if (k[casilla::RES_BL_GENERAL] > cero) r.Importe(52) = k[casilla::RES_BL_GENERAL];
    r.Importe(53) = k[casilla::BI_AHORRO_COPIA];
    r.Indicador = Entero(k[casilla::MARCA_MUNICIPIO_PEQUENO_EXTREMADURA]);
    r.Importe(2) = k[casilla::BASES_SOMETIDAS];
    r.Importe(38) = k[casilla::GP_NEGATIVO_GENERAL_PENDIENTE];
    r.Importe(36) = k[casilla::GP_NEGATIVO_AHORRO_PENDIENTE];
    r.Importe(37) = k[casilla::CM_NEGATIVO_PENDIENTE];
    // Slot 46 is renewed in each pass and includes the irregular reduction. Slot 24 has the same
    // other terms but is written in the first pass alone.
    r.Importe(46) = k[casilla::TRAB_NETO] + k[casilla::RES_AE_DIRECTA] + k[casilla::RES_AE_OBJETIVA] +
                    k[casilla::RES_AE_AGRARIA] + k[casilla::RES_AE_ATRIBUCION] + k[casilla::AE_REDUCCION_IRREGULAR];
    if (k[casilla::ALQUILER_TOTAL] > cero) {
      r.Importe(42) = k[casilla::ALQUILER_ARRENDADOR_1];
      r.Importe(43) = k[casilla::ALQUILER_OTROS_ARRENDADORES];
      r.Importe(44) = k[casilla::ALQUILER_TOTAL];
      r.Importe(45) = k[casilla::ALQUILER_DEDUCCION];
    }
    // What the next pass reads is written in the first one only.
    if (!e_.RepetirPasada) {
      // The spouse-disability deduction is looked up in columns 0, 1 and 2, so a claim in one of
      // them makes the other individual columns keep their first-pass amounts too.
      const bool otraPasada = d_.leePrimeraPasada || e_.Casillas(casilla::RES_DED_CONY_DISCAPACIDAD, 0) > cero ||
                              e_.Casillas(casilla::RES_DED_CONY_DISCAPACIDAD, 1) > cero ||
                              e_.Casillas(casilla::RES_DED_CONY_DISCAPACIDAD, 2) > cero;
      if (otraPasada) PrimeraPasada(r);
      // The community's own list runs after the general first-pass slots and replaces them where
      // both name the same one.
      PorComunidad(r);
    }
    r.Importe(47) = ActividadPositiva();
    r.Importe(50) = k[casilla::RES_AE_RED_GENERAL_OBJETIVA];
    r.Importe(49) = k[casilla::RES_AE_RED_GENERAL_AGRARIA];
    r.Importe(48) = k[casilla::RES_AE_RED_GENERAL_DIRECTA];
    r.Importe(51) = k[casilla::RES_AE_DIRECTA] + k[casilla::RES_AE_ATRIBUCION];
  }

  void PrimeraPasada(ImportesDePersona& r) {
    const Currency cero;
    r.Importe(41) = k[casilla::DED_FAMILIA_NUMEROSA_VALENCIA];
    r.Importe(0) = k[casilla::DA_BASES];
    r.Importe(1) = k[casilla::RES_MIN_TOTAL_AUT];
    r.Importe(30) = k[casilla::DESCENDIENTES_CON_MINIMO];
    r.Importe(27) = k[casilla::DED_OBRAS_VALENCIA];
    r.Importe(24) = k[casilla::TRAB_NETO] + k[casilla::RES_AE_DIRECTA] + k[casilla::RES_AE_OBJETIVA] +
                    k[casilla::RES_AE_AGRARIA] + k[casilla::RES_AE_ATRIBUCION];
    r.Importe(29) = k[casilla::DED_GUARDERIA_EXTREMADURA];
    r.Importe(31) = k[casilla::RES_CMA_NETO] + k[casilla::RED_ARRENDAMIENTO_VIVIENDA] + k[casilla::TRAB_REDUCCION] +
                    k[casilla::RES_SALDO_RENDIMIENTOS] + k[casilla::RES_GP_GANANCIAS] - k[casilla::RES_GP_PERDIDAS] +
                    k[casilla::RES_GPA_GANANCIAS] - k[casilla::RES_GPA_PERDIDAS];
    // The activity rental stands in when the ordinary rental deduction is not positive. The two
    // are not added.
    r.Importe(26) = k[casilla::DED_ALQUILER_VALENCIA] > cero ? k[casilla::DED_ALQUILER_VALENCIA]
                                                             : k[casilla::DED_ALQUILER_ACTIVIDAD_VALENCIA];
    for (const auto& x : d_.registroPrimeraPasada) r.Importe(x.importe) = k[x.casilla];
    // The fallback comes after the community's list, so it fills slot 39 only if that list left it
    // at zero.
    if (r.Importe(39).EsCero()) r.Importe(39) = k[casilla::RES_DED_VIVIENDA_AUT_1];
  }

  void PorComunidad(ImportesDePersona& r) {
    Currency suma;
    // The community's list is recorded only if its trigger boxes add up to more than zero. An
    // empty trigger list gives zero, so nothing is recorded.
    for (int b : d_.registroSi) suma += k[b];
    if (!(suma > Currency())) return;
    if (d_.registroNacimiento) {
      // The joint record is shared, so the first individual column with a nonzero level fills it
      // and later columns leave it alone.
      Currency& conjunta = e_.ImportesPersona(0).Importe(26);
      if (conjunta.EsCero()) conjunta = k[casilla::NIVEL_NACIMIENTO_LEON];
    }
    for (const auto& x : d_.registro) r.Importe(x.importe) = k[x.casilla];
    // A person without an amount gets 1 here, so that the slot is not zero once the record has
    // been made.
    if (d_.registroNacimiento && r.Importe(26).EsCero()) r.Importe(26) = 1;
  }

  Calculo& c_;
  EstadoCalculo& e_;
  PasadaLiquidacion& p_;
  int i_;
  Sentencias& s_;
  Columna k;
  const DescriptorComunidad& d_;
};

}  // namespace

void CierreColumna(Calculo& c, PasadaLiquidacion& p, int columna) {
  etapas::Etapa(c, p, [&](Sentencias& s) { Cierre(c, p, columna, s).Ejecutar(); });
}

}  // namespace vex
