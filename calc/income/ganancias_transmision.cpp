// The gain of one transmission (update, exemptions, the transitional reduction, taxi licences and
// instalment sales) and its detail line by class, the reinvestment blocks and the hand-over to
// the owners.
#include <algorithm>

#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/fila.h"
#include "calc/core/ley.h"
#include "calc/core/reparto.h"
#include "calc/income/bloques.h"
#include "calc/income/comun.h"
#include "calc/income/ganancias.h"
#include "calc/income/ganancias_fila.h"
#include "calc/income/lectores.h"
#include "editions/casillas.h"
#include "editions/coeficientes.h"
#include "platform/base/error.h"
#include "platform/base/importes.h"

namespace vex::ganancias {

namespace {

constexpr int kT = Casillas::kColumnaTrabajo;
// A product of a yearly rate and the years that reaches this much is the whole gain: the printed
// rates are the whole divided by the years and cut to four decimals (0.1111 × 9, 0.0526 × 19).
constexpr double kEntero = 0.9944;

Currency Redondear(double v) { return RedondearImporte(v); }
// a × b / d to cents; d is tested above 0 by the callers.
Currency Proporcion(Currency a, Currency b, Currency d) { return Redondear(a.ADouble() * b.ADouble() / d.ADouble()); }
Currency Max0(Currency v) { return std::max(v, Currency()); }

const CoeficientesGanancias& Tablas(const EstadoCalculo& e) {
  const CoeficientesGanancias* t = CoeficientesDeEjercicio(e.Ejercicio);
  if (!t) throw Error(err::LlamadaNoValida, DescripcionError(err::LlamadaNoValida));
  return *t;
}

}  // namespace

// ---- The gain ----

bool Ganancia::CalcularTransmision() {
  const FilaGanancia& r = r_;
  const ClaseElemento& k = r.clase;
  const int adq = r.adquisicion, tra = r.transmision;
  Currency VA = r.VA;
  bool exencion2012 = adq > 0 && r.exencion50No && adq >= ley_.vivienda2012Desde && adq <= ley_.vivienda2012Hasta;
  int anoT = 0, n = 0, n2 = 0;
  if (adq > 0 && tra > 0) {
    anoT = tra / 10000;
    const int anoA = adq / 10000;
    if (anoT != e_.Ejercicio) {
      exencion2012 = false;
      anterior_ = anoT < 1992 ? QStringLiteral("P") : QStringLiteral("Z");
    }
    n = AnosTenencia(adq, tra);
    largo_ = n > 1;
    n2 = n;
    // The coefficient counts only for real estate that takes it, so only then is it looked up.
    const bool actualiza = k.categoria == u'I' && k.coeficiente;
    const LeyInformeGanancia& fechas = e_.Ley().informeGanancia;
    std::optional<Currency> c;
    const int antiguedad = e_.Ejercicio - anoT;
    if (antiguedad >= 0 && antiguedad <= 21 && n > 1) {
      if (k.tipo == u'X') {
        if (anoT <= fechas.coeficientesHasta && actualiza) c = Coeficiente(Tablas(e_).afectos, anoT, anoA);
      } else {
        if (anoT >= 2001 && anoT <= fechas.coeficientesHasta && actualiza) {
          // An acquisition on the last day of 1994 takes the coefficient of 1995.
          const int ano = adq == fechas.dia1994 ? anoA + 1 : anoA;
          c = Coeficiente(Tablas(e_).noAfectos, anoT, ano);
        }
        n2 = AnosTenencia(adq, ley_.anosHasta);
        if (n2 > 1) largo_ = true;
      }
    } else if (anoT == 1996 && k.tipo == u'X' && actualiza) {
      c = Coeficiente(Tablas(e_).afectos, 1996, anoA);
    }
    if (c) VA = Redondear(VA * c->ADouble());
  }
  L_(1) = r.VT;
  L_(2) = r.RA + r.RC + r.RV;
  if (r.AP + r.CR + r.VR > Currency()) L_(3) = r.VT - r.AP;
  L_(5) = VA;
  Currency G = r.VT - VA;
  if (k.categoria == u'F') {
    G_ = G;
    return false;
  }
  const bool antes1996 = anoT < e_.Ley().informeGanancia.tiposDesde;
  const double p0 = k.categoria == u'G'                           ? (antes1996 ? ley_.otrosAnterior : ley_.otros)
                    : k.categoria == u'A' || k.categoria == u'K' ? (antes1996 ? ley_.accionesAnterior : ley_.acciones)
                    : k.categoria == u'I'                         ? (antes1996 ? ley_.inmueblesAnterior : ley_.inmuebles)
                                                                  : 0;
  QString noReduccion = r.noReduccion;
  if (k.codigo == u'K' && r.VA > Currency()) noReduccion = QStringLiteral("No");
  if (k.grupo == 7) exencion2012 = false;

  if (k.categoria == u'I' && exencion2012 && G > Currency()) {
    const Currency exenta = Redondear(G * ley_.exencionVivienda2012);
    G = Redondear(G * (1 - ley_.exencionVivienda2012));
    L_(9) = exenta;
  }

  // Reinvestment.
  CR_ = std::min(r.CR, r.VT);
  RA_ = r.RA, RC_ = r.RC;
  const Currency R = Max0(r.VT - r.AP);
  L_(28) = r.AP, L_(29) = CR_, L_(30) = r.VR;
  Currency Ed, Ea, En;
  if (R > Currency()) {
    Ed = Proporcion(CR_ + r.VR, G, R);
    if (RA_ > Currency() || RC_ > Currency()) {
      if (RA_ < limiteVit_) {
        limiteVit_ -= RA_;
      } else {
        RA_ = limiteVit_;
        limiteVit_ = Currency();
      }
      Ea = Proporcion(RA_ + RC_ + r.RV, G, R);
    }
    if (r.NR > Currency() || r.NC > Currency()) En = Proporcion(r.NR + r.NC, G, R);
  }
  if (G < Currency()) Ed = Currency();
  if (G > Currency()) {
    Ed = std::min(Ed, G);
    if (RA_ > Currency()) Ea = std::min(Ea, G);
    if (r.NR > Currency()) En = std::min(En, G);
  }
  if (k.tipo != u'*') Ed = Currency();
  G = G - Ea - Ed - En;
  L_(10) = Ea, L_(11) = Ed, L_(22) = En;
  Ea_ = Ea, Ed_ = Ed, En_ = En;

  // The transitional reduction of elements acquired before 1995.
  Currency A;
  if (G > Currency() && n2 > 2 && k.tipo == u'*' && n > 1 && noReduccion != QLatin1String("No")) {
    L_(4) = Max0(r.VT - L_(2) - r.VR - r.AP - CR_);
    double p = p0 * (n2 - ley_.anosExentos);
    L_(14) = n2 - ley_.anosExentos;
    Currency B, Cp;
    if (k.valor2005) {
      L_(26) = r.P5;
      if (tra >= ley_.fechaTransitoria && !(r.VT < r.P5)) {
        B = Max0(r.P5 - VA);
        Cp = Max0(r.VT - r.P5);
        if (Ea > Currency() && r.VT > Currency()) B = Proporcion(L_(4), B, r.VT);
      } else {
        B = G;
      }
    } else {
      const int t = std::max(1, Dias(adq, tra));
      int a = Dias(adq, ley_.fechaTransitoria), b = Dias(ley_.fechaTransitoria, tra);
      if (b < 0) b = 0, a = t;
      Cp = Redondear(G.ADouble() * b / t);
      B = Redondear(G.ADouble() * a / t);
    }
    if (p >= kEntero) p = 1;
    if (!(B > Currency())) p = 0;
    if (anterior_.isEmpty()) {
      Currency& lim = limiteDT_;
      if (lim < L_(4)) {
        if (!(lim > Currency())) {
          lim = -1;
          p = 0;
          L_(4) = Currency();
          Cp += B;
          B = Currency();
        } else {
          const Currency B2 = Proporcion(B, lim, L_(4));
          L_(4) = lim;
          Cp = Cp + B - B2;
          B = B2;
          lim = -1;
          agotado_ = true;
        }
      } else if (lim > Currency()) {
        lim -= L_(4);
      }
    }
    L_(13) = B;
    const Currency Rd = Redondear(B * p);
    L_(15) = Rd;
    A = (B - Rd) + Cp;
  } else {
    A = G;
    if (G < Currency() && r.perdidasNo) noComputa_ = true;
  }

  if (!(G < Currency())) {
    L_(8) = L_(1) - L_(5);
    L_(12) = Max0(L_(8) - L_(9) - L_(10) - L_(11) - L_(22));
    if (k.tipo == u'*') {
      L_(16) = L_(17) = L_(12) - L_(15);
    } else if (k.tipo == u'X') {
      L_(18) = L_(13);
      L_(20) = L_(21) = L_(12);
      L_(13) = Currency();
    }
  } else {
    L_(6) = L_(7) = -G;
  }

  // Taxi licences: the part generated to the end of 2014 is reduced by the years held to then.
  if (k.tipo == u'T' && k.coeficiente) {
    const int n3 = AnosTenencia(adq, ley_.fechaTaxi);
    const Currency f = BuscarPorcentajeAnos(Tablas(e_), n3 - 1);
    if (A > Currency()) {
      const int E = std::max(0, 1 + Dias(adq, ley_.fechaTaxi));
      const int t = std::max(1, Dias(adq, tra));  // sold on the day it was bought: one day held
      L_(18) = Redondear(A.ADouble() * E / t);
      L_(19) = Redondear(f.ADouble() * L_(18).ADouble());
      L_(20) = L_(21) = L_(12) - L_(19);
      A = L_(20);
    }
  }

  if (r.IC + r.PC > Currency()) {
    const Currency total = r.PC + r.IC;
    M_ = Redondear((A - r.IE).ADouble() / total.ADouble() * r.IC.ADouble());
    L_(27) = r.IC;
  }
  if ((RA_ > Currency() || RC_ > Currency()) && k.tipo == u'*') {
    L_(23) = RA_, L_(24) = RC_, L_(25) = r.RV;
  }
  G_ = G;
  A_ = A;
  return true;
}

void Ganancia::EscribirTransmision() {
  if (noComputa_) {
    M_ = Currency();
    L_(7) = Currency();
  }
  resultado_ = A_;
  if (!anterior_.isEmpty()) {
    LineaAnterior();
    RA_ = RC_ = Currency();
  } else if (r_.clase.codigo == u'3') {
    Fondos();
  } else {
    Aplazadas();
  }
  if (r_.clase.codigo != u'3') C(casilla::MARCA_ANUALIDADES, K_) = 1;
  Reinversiones();
  Entregar(noComputa_ ? Currency() : resultado_);
}

void Ganancia::Entregar(Currency resultado) {
  if (largo_) C(casilla::GP_ELEMENTOS_MAS_UN_ANO, K_) += resultado;
  Registrar();
  if (!(anterior_.isEmpty() && !(resultado > Currency()) && r_.tipoOperacion == u'L')) Repartir(K_, resultado);
}

// ---- Detail lines of a transmission of the fiscal year ----

void Ganancia::Aplazadas() {
  const FilaGanancia& r = r_;
  if (!r.baseEspecial.EsCero()) {
    const Currency base = r.baseEspecial == kSinImporte ? Currency() : r.baseEspecial;
    M_ = A_ = G_ = base;
  }
  const bool ganancia = !(G_ < Currency());
  const bool conM = M_ != kSinImporte;
  // The imputed amount of a loss, as a positive amount like the loss slots.
  const Currency Mp = ganancia ? M_ : -M_;
  if (conM) A_ = M_;
  if (Atribuida()) {
    Matriz<Currency> linea(14);
    const int grupo = r.clase.grupo;
    if (grupo != 6 && grupo != 7) {
      const int origen[] = {8, 2, 4, 9, 10, 22, 13, 15, 16};
      for (int j = 0; j < 9; ++j) linea(3 + j) = L_(origen[j]);
    } else {
      linea(3) = L_(8);
      if (ganancia) linea(11) = L_(20), linea(12) = L_(21);
    }
    if (ganancia) {
      linea(12) = conM ? M_ : L_(grupo == 6 || grupo == 7 ? 21 : 17);
      AcumularPartida(e_, K_, -linea(12), QStringLiteral("I"), QStringLiteral("*"), perceptor_);
    } else {
      linea(13) = conM ? Mp : L_(7);
      AcumularPartida(e_, K_, linea(13), QStringLiteral("I"), QStringLiteral("*"), perceptor_);
    }
    linea(0) = retencion_;
    Entidad(linea);
    resultado_ = A_;
    return;
  }
  C(casilla::RES_RET_GANANCIAS, T_) += retencion_;
  const QChar clase = r.clase.codigo;
  if (clase == u'1' || clase == u'K') {
    LineaAcciones(clase == u'K');
  } else if (clase == u'V') {
    LineaMonedas();
  } else if (clase == u'H' || clase == u'I') {
    LineaResidencia();
  } else {
    LineaInmueble(clase == u'2' || clase == u'B' || clase == u'5');
  }
  resultado_ = A_;
}

void Ganancia::LineaAcciones(bool derechos) {
  const bool ganancia = !(G_ < Currency());
  const bool conM = M_ != kSinImporte;
  const Currency Mv = ganancia ? M_ : -M_;
  const auto siCero = [&](Currency x) { return x.EsCero() && conM ? Mv : x; };
  const auto conImputado = [&](Currency x) { return conM ? Mv : x; };
  Matriz<Currency> l(28);
  l(1) = cp_;
  l(2) = r_.contador;
  l(3) = ganancia ? (derechos ? conImputado(L_(1)) : siCero(L_(1))) : L_(1);
  l(4) = L_(2);
  l(5) = L_(4);
  l(6) = ganancia ? L_(5) : siCero(L_(5));
  if (ganancia) {
    l(7) = derechos ? conImputado(L_(8)) : siCero(L_(8));
    l(8) = L_(10), l(9) = L_(13), l(10) = L_(15);
    l(11) = conImputado(L_(17));
  } else {
    l(12) = siCero(L_(6));
    l(13) = conImputado(L_(7));
  }
  for (int j = 23; j <= 26; ++j) l(j) = L_(j);
  if (derechos) {
    l(27) = retencion_;
  } else if (agotado_ && C(casilla::GP_GUARDA_LIMITE, K_).EsCero()) {
    l(27) = 1;
    C(casilla::GP_GUARDA_LIMITE, K_) = 1;
  }
  const int primera = derechos ? casilla::GP_DERECHOS_L1 : casilla::GP_ACCIONES_L1;
  if (ganancia) {
    C(derechos ? casilla::GP_DERECHOS_GANANCIAS : casilla::GP_ACCIONES_GANANCIAS, K_) += l(11);
    AcumularPartida(e_, K_, -l(11), QStringLiteral("I"), QStringLiteral("*"), perceptor_);
  } else {
    C(derechos ? casilla::GP_DERECHOS_PERDIDAS : casilla::GP_ACCIONES_PERDIDAS, K_) += l(13);
    AcumularPartida(e_, K_, l(13), QStringLiteral("I"), QStringLiteral("*"), perceptor_);
  }
  if (!C(primera, T_).EsCero()) Desbordar(derechos ? kBloqueDerechos : kBloqueAcciones);
  for (int j = 1; j <= 13; ++j) C(primera + j - 1, T_) = l(j);
  if (derechos) {
    C(casilla::GP_DERECHOS_L23, T_) = l(23), C(casilla::GP_DERECHOS_L24, T_) = l(24),
                                C(casilla::GP_DERECHOS_L26, T_) = l(26), C(casilla::GP_DERECHOS_L25, T_) = l(25);
    C(casilla::GPD_RETENCION, T_) = l(27), C(casilla::GP_DERECHOS_L23_25, T_) = l(23) + l(24) + l(25);
  } else {
    C(casilla::GP_ACCIONES_L23, T_) = l(23), C(casilla::GP_ACCIONES_L24, T_) = l(24);
    if (!l(5).EsCero()) C(casilla::GP_ACCIONES_L26, T_) = l(26);
    C(casilla::GP_ACCIONES_L27, T_) = l(27);
  }
}

void Ganancia::LineaMonedas() {
  const bool ganancia = !(G_ < Currency());
  const bool pendiente = r_.PC > Currency();
  const auto siCero = [&](Currency x) { return x.EsCero() && M_ != kSinImporte ? M_ : x; };
  Matriz<Currency> l(26);
  l(1) = cp_;
  l(2) = pendiente ? 1 : 0;
  l(3) = r_.contador;
  l(4) = ganancia ? siCero(L_(1)) : L_(1);
  l(5) = L_(2);
  l(6) = L_(5);
  if (ganancia) {
    l(9) = siCero(L_(8));
    l(10) = L_(10), l(11) = L_(16);
    l(12) = M_ != kSinImporte ? M_ : L_(17);
    C(casilla::GP_CRIPTO_GANANCIAS, K_) += l(12);
    AcumularPartida(e_, K_, -l(12), QStringLiteral("I"), QStringLiteral("*"), perceptor_);
  } else {
    l(7) = siCero(L_(6));
    l(8) = siCero(L_(7));
    if (M_ == kSinImporte) M_ = -l(7);
    C(casilla::GP_CRIPTO_PERDIDAS, K_) += l(7);
    AcumularPartida(e_, K_, l(7), QStringLiteral("I"), QStringLiteral("*"), perceptor_);
  }
  for (int j = 23; j <= 25; ++j) l(j) = L_(j);
  if (!C(casilla::GP_CRIPTO_LINEA, T_).EsCero()) Desbordar(kBloqueMonedas);
  for (int j = 1; j <= 12; ++j) C(casilla::GP_CRIPTO_LINEA + j - 1, T_) = l(j);
  C(casilla::GP_CRIPTO_LINEA_23, T_) = l(23), C(casilla::GP_CRIPTO_LINEA_24, T_) = l(24),
                                 C(casilla::GP_CRIPTO_LINEA_25, T_) = l(25);
  if (pendiente) {
    C(casilla::GP_CRIPTO_LINEA_27, T_) = L_(27);
    Plazos(casilla::GP_PLAZOS_CRIPTO, l(11) - l(12));
  }
  if (M_ != kSinImporte) A_ = M_;
}

void Ganancia::LineaResidencia() {
  if (G_ < Currency()) return;
  const bool residencia = r_.clase.codigo == u'I';
  Matriz<Currency> l(11);
  l(1) = cp_, l(2) = r_.contador, l(3) = L_(1), l(4) = L_(1), l(5) = L_(4);
  l(6) = L_(5), l(7) = L_(8), l(8) = L_(13), l(9) = L_(15);
  l(10) = M_ != kSinImporte ? M_ : L_(17);
  C(casilla::GP_RESIDENCIA_GANANCIAS, K_) += l(10);
  if (residencia) C(casilla::GP_MARCA_CAMBIO_RESIDENCIA, K_) = 1;
  if (!C(casilla::GP_RESIDENCIA_L1, T_).EsCero()) Desbordar(kBloqueResidencia);
  for (int j = 1; j <= 10; ++j) C(casilla::GP_RESIDENCIA_L1 + j - 1, T_) = l(j);
}

void Ganancia::LineaInmueble(bool inmueble) {
  const FilaGanancia& r = r_;
  const bool ganancia = !(G_ < Currency());
  const bool privado = r.clase.tipo == u'*';
  const bool lucrativa = r.tipoOperacion == u'L';
  const bool conM = M_ != kSinImporte;
  if (!C(inmueble ? casilla::GP_INM_CONTADOR : casilla::GPO_CONTADOR, T_).EsCero())
    Desbordar(inmueble ? kBloqueInmuebles : kBloqueOtrosElementos);
  const int T = T_;
  const QChar clase = r.clase.codigo;
  if (inmueble) {
    C(casilla::GP_INM_CLASE, T) = clase == u'B' ? 2 : 1;
    C(casilla::GP_MARCA_CLASE_B, T) = clase == u'B' ? 2 : 1;
    C(casilla::GP_MARCA_CLASE_5, T) = clase == u'5' ? 2 : 1;
    C(casilla::GP_MARCA_LUCRATIVA, T) = lucrativa ? 2 : 1;
    C(privado ? casilla::GP_ELEMENTO_PRIVADO : casilla::GP_ELEMENTO_AFECTO, T) = lucrativa ? 2 : 1;
    if (r.imputacionTemporal) C(casilla::GP_INM_IMPUTACION_TEMPORAL, T) = 1;
    C(casilla::GP_INM_CONTADOR, T) = r.contador;
    C(casilla::GP_INM_PERSONA, T) = cp_;
    C(casilla::GP_INM_GRUPO, T) = r.clase.grupo;
    C(casilla::GPI_SITUACION, T) = r.situacion;
  } else {
    C(lucrativa ? casilla::GPO_LUCRATIVA : casilla::GPO_ONEROSA, T) = 1;
    if (r.imputacionTemporal) C(casilla::GPO_IMPUTACION_TEMPORAL, T) = 1;
    C(casilla::GPO_CONTADOR, T) = r.contador;
    C(casilla::GPO_PERSONA, T) = cp_;
    const int g = r.clase.grupo;
    C(casilla::GPO_GRUPO, T) = g == 3 ? 2 : g == 4 ? 3 : g == 5 ? 4 : g == 7 ? 5 : 0;
  }
  // The boxes of the two lines: real estate, other elements.
  struct Casillas_ {
    int valorT, reinvertido, menosAmort, limite, adquisicion;
    int perdida, perdidaComputable, totalPerdidas;
    int bruta, exenta2012, vitalicias, vivienda, nuevas, tras;
    int reducida, anos, reduccion, privada, imputadaPrivada, totalPrivada;
    int afecta, reduccionAfecta, netaAfecta, imputadaAfecta, totalAfecta;
  };
  constexpr Casillas_ kInmueble{casilla::GPI_VALOR_TRANS,
                                casilla::GP_INM_REINVERTIDO,
                                casilla::GP_INM_MENOS_AMORTIZACION,
                                casilla::GP_INM_LIMITE,
                                casilla::GPI_VALOR_ADQ,
                                casilla::GP_INM_PERDIDA,
                                casilla::GPI_PERDIDA,
                                casilla::GP_INM_TOTAL_PERDIDAS,
                                casilla::GP_INM_GANANCIA_BRUTA,
                                casilla::GP_INM_EXENTA_2012,
                                casilla::GP_INM_RENTAS_VITALICIAS,
                                casilla::GP_INM_VIVIENDA,
                                casilla::GP_INM_NUEVAS_ENTIDADES,
                                casilla::GP_INM_TRAS_EXENCIONES,
                                casilla::GP_INM_REDUCIDA,
                                casilla::GP_INM_ANOS,
                                casilla::GP_INM_REDUCCION,
                                casilla::GP_INM_PRIVADA,
                                casilla::GPI_GANANCIA,
                                casilla::GP_INM_TOTAL_PRIVADA,
                                casilla::GP_INM_AFECTA,
                                casilla::GP_INM_REDUCCION_AFECTA,
                                casilla::GP_INM_NETA_AFECTA,
                                casilla::GPI_GANANCIA_AFECTOS,
                                casilla::GP_INM_TOTAL_AFECTA};
  constexpr Casillas_ kOtros{casilla::GPO_VALOR_TRANS,
                             casilla::GP_OTROS_REINVERTIDO,
                             0,
                             casilla::GP_OTROS_LIMITE,
                             casilla::GPO_VALOR_ADQ,
                             casilla::GP_OTROS_PERDIDA,
                             casilla::GPO_PERDIDA,
                             casilla::GP_OTROS_TOTAL_PERDIDAS,
                             casilla::GP_OTROS_GANANCIA_BRUTA,
                             0,
                             casilla::GP_OTROS_RENTAS_VITALICIAS,
                             0,
                             casilla::GP_OTROS_NUEVAS_ENTIDADES,
                             casilla::GP_OTROS_TRAS_EXENCIONES,
                             casilla::GP_OTROS_REDUCIDA,
                             casilla::GP_OTROS_ANOS,
                             casilla::GP_OTROS_REDUCCION,
                             casilla::GP_OTROS_PRIVADA,
                             casilla::GPO_GANANCIA,
                             casilla::GP_OTROS_TOTAL_PRIVADA,
                             casilla::GP_OTROS_AFECTA,
                             casilla::GP_OTROS_REDUCCION_AFECTA,
                             casilla::GP_OTROS_NETA_AFECTA,
                             casilla::GPO_GANANCIA_AFECTOS,
                             casilla::GP_OTROS_TOTAL_AFECTA};
  const Casillas_& b = inmueble ? kInmueble : kOtros;
  const auto sumar = [&](int casilla, Currency v, int columna) {
    if (casilla > 0) C(casilla, columna) += v;
  };
  sumar(b.valorT, L_(1), T);
  sumar(b.reinvertido, L_(2), T);
  sumar(b.menosAmort, L_(3), T);
  sumar(b.limite, L_(4), T);
  sumar(b.adquisicion, L_(5), T);
  Currency resto;
  if (!ganancia) {
    if (!lucrativa) {
      sumar(b.perdida, L_(6), T);
      if (conM) L_(7) = -M_;
      sumar(b.perdidaComputable, L_(7), T);
      sumar(b.totalPerdidas, L_(7), K_);
      AcumularPartida(e_, K_, L_(7), QStringLiteral("I"), QStringLiteral("*"), perceptor_);
      resto = C(b.perdida, T) - C(b.perdidaComputable, T);
    }
  } else {
    sumar(b.bruta, L_(8), T);
    sumar(b.exenta2012, L_(9), T);
    sumar(b.vitalicias, L_(10), T);
    sumar(b.vivienda, L_(11), T);
    sumar(b.nuevas, L_(22), T);
    sumar(b.tras, L_(12), T);
    const int imputado = privado ? 17 : 21;
    if (privado) {
      sumar(b.reducida, L_(13), T);
      sumar(b.anos, L_(15).EsCero() ? Currency() : L_(14), T);
      sumar(b.reduccion, L_(15), T);
      sumar(b.privada, L_(16), T);
    } else {
      sumar(b.afecta, L_(18), T);
      sumar(b.reduccionAfecta, L_(19), T);
      sumar(b.netaAfecta, L_(20), T);
    }
    if (conM) L_(imputado) = M_;
    sumar(privado ? b.imputadaPrivada : b.imputadaAfecta, L_(imputado), T);
    sumar(privado ? b.totalPrivada : b.totalAfecta, L_(imputado), K_);
    AcumularPartida(e_, K_, -L_(imputado), QStringLiteral("I"), QStringLiteral("*"), perceptor_);
    resto = privado ? C(b.privada, T) - C(b.imputadaPrivada, T) : C(b.netaAfecta, T) - C(b.imputadaAfecta, T);
  }
  if (!inmueble && (!ganancia || r.PC > Currency())) C(casilla::GPO_LINEA_27, T) = L_(27);
  if (r.PC > Currency()) {
    Plazos(inmueble ? casilla::GP_PLAZOS_INMUEBLE : casilla::GPO_PLAZOS, resto);
    C(inmueble ? casilla::GP_INM_LINEA_27 : casilla::GPO_LINEA_27, T) = L_(27);
  }
  if (agotado_ && privado && ganancia && C(casilla::GP_GUARDA_LIMITE, K_).EsCero()) {
    C(casilla::GP_MARCA_LIMITE_AGOTADO, T) = 1;
    C(casilla::GP_GUARDA_LIMITE, K_) = 1;
  }
  if (inmueble) {
    C(casilla::GP_LINEA_28, T) = L_(28), C(casilla::GP_REINVERSION_COMPROMETIDA, T) = L_(29),
                            C(casilla::GP_LINEA_30, T) = L_(30), C(casilla::GP_LINEA_26, T) = L_(26);
  } else {
    C(casilla::GPO_LINEA_26, T) = L_(26);
  }
}

// The schedule of the amounts still to be collected: each year's share of the result not imputed
// this year, in proportion to its amount.
void Ganancia::Plazos(int d, Currency resto) {
  const FilaGanancia& r = r_;
  const bool ganancia = !(G_ < Currency());
  const int T = T_;
  C(d, T) = cp_;
  C(d + 1, T) = r.anosCobro;
  C(d + 2, T) = e_.Ejercicio + r.anosCobro;
  C(d + 3, T) = r.contador;
  const Currency pendiente = r.PC;
  const auto parte = [&](Currency importe) { return Proporcion(importe, resto, pendiente); };
  for (int k = 1; k <= 4; ++k) {
    if (r.anoCobrar[k - 1] <= 0) continue;
    C(d + 4 * k, T) = r.anoCobrar[k - 1];
    C(d + 4 * k + 1, T) = r.importeCobrar[k - 1];
    C(d + 4 * k + (ganancia ? 2 : 3), T) = parte(r.importeCobrar[k - 1]);
  }
  if (r.restoCobrar > Currency()) {
    C(d + 20, T) = r.restoCobrar;
    C(d + (ganancia ? 21 : 22), T) = parte(r.restoCobrar);
  }
}

// ---- A transmission of an earlier year: one of the summary lines ----

void Ganancia::LineaAnterior() {
  const Currency base = r_.baseEspecial == kSinImporte ? Currency() : r_.baseEspecial;
  if (!base.EsCero()) {
    M_ = Currency();
    A_ = base;
  }
  const bool negativo = A_ < Currency();
  if (M_ != kSinImporte) {
    const Currency m = M_ < Currency() ? -M_ : M_;
    A_ = negativo ? -m : m;
  }
  if (!base.EsCero()) A_ = base;
  const bool ganancia = A_ > Currency();
  resultado_ = A_;
  if (A_ < Currency()) {
    A_ = -A_;
    AcumularPartida(e_, T_, A_, QStringLiteral("I"), QStringLiteral("*"), perceptor_);
  } else {
    AcumularPartida(e_, T_, -A_, QStringLiteral("I"), QStringLiteral("*"), perceptor_);
  }
  const int cajas[] = {ganancia ? casilla::GP_EJ_ANTERIOR_GANANCIA_1 : casilla::GP_EJ_ANTERIOR_PERDIDA_1,
                       ganancia ? casilla::GP_EJ_ANTERIOR_GANANCIA_2 : casilla::GP_EJ_ANTERIOR_PERDIDA_2,
                       ganancia ? casilla::GP_EJ_ANTERIOR_GANANCIA_3 : casilla::GP_EJ_ANTERIOR_PERDIDA_3};
  bool puesta = false;
  for (int b : cajas)
    if (C(b, T_).EsCero()) {
      C(b, T_) = A_;
      puesta = true;
      break;
    }
  if (!puesta) C(ganancia ? casilla::GP_EJ_ANTERIOR_GANANCIA_RESTO : casilla::GP_EJ_ANTERIOR_PERDIDA_RESTO, T_) += A_;
  C(ganancia ? casilla::GP_EJ_ANTERIOR_GANANCIAS : casilla::GP_EJ_ANTERIOR_PERDIDAS, T_) += A_;
}

// ---- Funds ----

void Ganancia::Fondos() {
  const bool ganancia = !(G_ < Currency());
  const bool conM = M_ != kSinImporte;
  if (Atribuida()) {
    Matriz<Currency> linea(14);
    const int origen[] = {8, 2, 4, 9, 10, 22, 13, 15, 16};
    for (int j = 0; j < 9; ++j) linea(3 + j) = L_(origen[j]);
    if (ganancia) {
      linea(12) = conM ? M_ : L_(17);
      AcumularPartida(e_, K_, -linea(12), QStringLiteral("I"), QStringLiteral("*"), perceptor_);
      linea(0) = retencion_;
    } else {
      linea(13) = conM ? -M_ : L_(7);
      AcumularPartida(e_, K_, linea(13), QStringLiteral("I"), QStringLiteral("*"), perceptor_);
    }
    Entidad(linea);
    return;
  }
  if (C(casilla::GP_FONDOS_PERSONA, T_) > Currency()) Desbordar(kBloqueFondos);
  const int T = T_;
  C(casilla::GP_FONDOS_PERSONA, T) = cp_, C(casilla::GP_FONDOS_CONTADOR, T) = r_.contador,
                                C(casilla::GPF_VALOR_TRANS, T) = L_(1);
  C(casilla::GP_FONDOS_L2, T) = L_(2), C(casilla::GP_FONDOS_L4, T) = L_(4), C(casilla::GPF_VALOR_ADQ, T) = L_(5);
  C(casilla::RES_RET_GANANCIAS, K_) += retencion_;
  C(casilla::GPF_RETENCION, T) = retencion_;
  if (C(casilla::GP_GUARDA_LIMITE, K_).EsCero() && agotado_) {
    C(casilla::GP_MARCA_LIMITE, T) = 1;
    C(casilla::GP_GUARDA_LIMITE, K_) = 1;
  }
  if (L_(8) > Currency()) {
    C(casilla::GP_FONDOS_L8, T) = L_(8), C(casilla::GP_FONDOS_L10, T) = L_(10), C(casilla::GP_FONDOS_L13, T) = L_(13),
                             C(casilla::GPF_REDUCCION, T) = L_(15), C(casilla::GPF_GANANCIA, T) = L_(17);
    C(casilla::GP_TRANSMISION_AHORRO_17, K_) += L_(17);
    AcumularPartida(e_, K_, -L_(17), QStringLiteral("I"), QStringLiteral("*"), perceptor_);
  } else {
    C(casilla::GP_FONDOS_L6, T) = L_(6), C(casilla::GPF_PERDIDA, T) = L_(7);
    C(casilla::GP_PERDIDA_TRANSMISION_AHORRO_7, K_) += L_(7);
    AcumularPartida(e_, K_, L_(7), QStringLiteral("I"), QStringLiteral("*"), perceptor_);
  }
  C(casilla::GP_FONDOS_L23, T) = L_(23), C(casilla::GP_FONDOS_L24, T) = L_(24), C(casilla::GP_FONDOS_L25, T) = L_(25);
  if (!L_(4).EsCero()) C(casilla::GP_FONDOS_L26, T) = L_(26);
}

// ---- The three reinvestment blocks ----

void Ganancia::Reinversiones() {
  const FilaGanancia& r = r_;
  const ClaseElemento& k = r.clase;
  const Currency neta = r.VT - r.AP;
  const Currency ganada = L_(8) > Currency() ? L_(8) : A_;
  if ((CR_ > Currency() || r.VR > Currency()) && k.categoria == u'I' && k.tipo == u'*' && !(G_ < Currency())) {
    const int col = C(casilla::GP_PERSONA_COLUMNA, K_) == Currency(cp_) ? K_ : T_;
    C(casilla::GP_PERSONA_COLUMNA, col) = cp_;
    C(casilla::GP_REINVERSION_NETA, col) += neta;
    C(casilla::GP_REINVERSION_VALOR, col) += L_(8) > Currency() ? (L_(9) > Currency() ? L_(9) : L_(8)) : A_;
    const Currency comprometido = std::min(CR_, C(casilla::GP_REINVERSION_NETA, col));
    C(casilla::GP_REINVERSION_COMPROMETIDO, col) += comprometido;
    C(casilla::GP_REINVERSION_VR, col) += r.VR;
    C(casilla::GP_REINVERSION_EXENTA, col) += Ed_;
    C(casilla::GP_REINVERSION_COMPROMETIDA, T_) = comprometido;
    C(casilla::GP_LINEA_30, T_) = r.VR;
    if (T_ == kT) C(casilla::HOJA_HASTA, kT) = casilla::GP_ELEMENTO_PRIVADO;
  }
  if (RA_ > Currency() || RC_ > Currency()) {
    // A second owner of the column keeps his code in the box the annex reads for the second block.
    const bool segundo = C(casilla::GP_RENTAS_VITALICIAS_PERSONA, K_) > Currency() &&
                         C(casilla::GP_RENTAS_VITALICIAS_PERSONA, K_) != Currency(cp_);
    const int s = segundo ? casilla::GP_RENTAS_VITALICIAS_IMPORTES_2 : casilla::GP_RENTAS_VITALICIAS_IMPORTES;
    C(segundo ? casilla::GP_RENTAS_VITALICIAS_PERSONA_2 : casilla::GP_RENTAS_VITALICIAS_PERSONA, K_) = cp_;
    C(s, K_) += neta;
    C(s + 1, K_) += ganada;
    C(s + 2, K_) += RA_;
    C(s + 3, K_) += RC_;
    C(s + 4, K_) += r.RV;
    C(s + 5, K_) += Ea_;
    C(casilla::GP_PLAZOS_RA, T_) = RA_, C(casilla::GP_PLAZOS_RC, T_) = RC_, C(casilla::GP_PLAZOS_RV, T_) = r.RV;
  }
  if ((r.NR > Currency() || r.NC > Currency()) && k.tipo == u'*') {
    const bool segundo = C(casilla::GP_NUEVAS_EMPRESAS_PERSONA, K_) > Currency() &&
                         C(casilla::GP_NUEVAS_EMPRESAS_PERSONA, K_) != Currency(cp_);
    const int s = segundo ? casilla::GP_NUEVAS_EMPRESAS_IMPORTES_2 : casilla::GP_NUEVAS_EMPRESAS_IMPORTES;
    C(segundo ? casilla::GP_NUEVAS_EMPRESAS_PERSONA_2 : casilla::GP_NUEVAS_EMPRESAS_PERSONA, K_) = cp_;
    C(s, K_) += r.VT;
    C(s + 1, K_) += ganada;
    C(s + 2, K_) += r.NR;
    C(s + 3, K_) += r.NC;
    C(s + 4, K_) += En_;
    C(casilla::GP_FONDOS_NR, T_) = r.NR, C(casilla::GP_FONDOS_NC, T_) = r.NC;
  }
}

// ---- Deferral by reinvestment of business elements (class "F") ----

void Ganancia::Diferimiento() {
  if (G_ < Currency()) return;
  C(casilla::MARCA_ANUALIDADES, T_) = 1;
  if (C(casilla::GP_DIFERIMIENTO_PERSONA, T_) > Currency() && C(casilla::GP_DIFERIMIENTO_PERSONA, T_) != Currency(cp_))
    Desbordar(kBloqueDiferimiento);
  C(casilla::GP_DIFERIMIENTO_PERSONA, T_) = cp_;
  const Currency base = r_.baseEspecial == kSinImporte ? Currency() : r_.baseEspecial;
  const Currency importe = base > Currency() ? base : G_;
  C(casilla::GP_DIFERIMIENTO_IMPORTE, T_) += importe;
  C(casilla::GP_GENERAL_TRANSMISION, K_) += importe;
  Entregar(G_);
  if (T_ == kT) {
    GrabarHojaPedida(c_, K_, codigo_);
    T_ = K_;
  }
}

}  // namespace vex::ganancias
