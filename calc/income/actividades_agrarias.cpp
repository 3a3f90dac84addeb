#include <optional>

#include "calc/core/estado_calculo.h"
#include "calc/core/fila.h"
#include "calc/income/actividades.h"
#include "calc/income/actividades_comun.h"
#include "calc/income/bloques.h"
#include "calc/income/comun.h"
#include "calc/income/entidades.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"

namespace vex {

namespace {

using namespace ingresos;
using namespace agraria;

const QString kRutinaLector = QStringLiteral("Procedimiento de Leer Agrarias");
const QString kRutina = QStringLiteral("Procedimiento de Actividades Agrarias/Ganaderas");
const QString kRutinaFormula = QStringLiteral("Procedimiento de Act.Agrarias/Ganaderas");

// The column stems of the positions: "P1_Ingreso", "P2_IngresoPropias", and so on.
struct Posicion {
  int grupo;
  const char* lado;  // "", "Propias" or "Arrendadas"
};
constexpr Posicion kPosicionesFila[kPosiciones] = {
    {1, ""},  {2, "Propias"},  {2, "Arrendadas"},  {3, ""},  {4, ""},  {5, ""},  {6, "Propias"},
    {6, "Arrendadas"},  {7, ""},  {8, ""},  {9, "Propias"},  {9, "Arrendadas"},  {10, ""},  {11, ""},
    {12, "Propias"},  {12, "Arrendadas"},  {13, "Propias"},  {13, "Arrendadas"},  {14, ""},  {15, ""},  {16, ""}};
// Group 1 (own land), 2 (leased land), 3 and 4 of the formula.
constexpr int kGrupo1[] = {1, 6, 10, 14, 16, 4, 9, 13, 18};
constexpr int kGrupo2[] = {2, 7, 11, 15, 17};
constexpr int kGrupo3[] = {0, 3, 5, 8, 12, 20};
constexpr int kGrupo4[] = {19};

Currency R(double v) { return RedondearImporte(v); }
Currency Por(Currency a, Currency b) { return R(a * b.ADouble()); }
Currency Tasa(double t) { return Currency::DesdeDouble(t); }

struct FilaAgraria {
  Currency ingresos[kPosiciones], indices[kPosiciones], rendimientos[kPosiciones];
  Currency amortizacionPropias, amortizacionArrendadas, amortizacionGanaderas, gasoleoPropias, gasoleoArrendadas,
      gasoleoGanaderas, plasticosPropias, plasticosArrendadas, plasticosGanaderas, produccionAjenos, asalariado,
      piensos, energia, gastosExtraordinarios, porcentaje, netoAtribucion, retencionesAtribucion, pagosAtribucion,
      retencion, pagos, contador;
  QString perceptor, nif;
  int clave = 0;
  bool ecologica = false, pequena = false, jovenes = false, forestal = false, reduccion = false, caja = false;

  explicit FilaAgraria(const FilaDatos& f) {
    const auto I = [&](const Campo& c) { return ImporteCampo(f, c); };
    const auto columnas = [](const char* que) {
      QStringList nombres;
      for (const Posicion& p : kPosicionesFila)
        nombres << QStringLiteral("P%1_").arg(p.grupo) + QString::fromUtf8(que) + QString::fromUtf8(p.lado);
      return nombres;
    };
    static const ListaCampos camposIngresos(columnas("Ingreso")), camposIndices(columnas("Indice")),
        camposRendimientos(columnas("Rendimiento"));
    for (int p = 0; p < kPosiciones; ++p) {
      ingresos[p] = I(camposIngresos[std::size_t(p)]);
      indices[p] = I(camposIndices[std::size_t(p)]);
      rendimientos[p] = I(camposRendimientos[std::size_t(p)]);
    }
    amortizacionPropias = I("AmortizacionTierrasPropias"_campo), amortizacionArrendadas = I("AmortizacionArrendadas"_campo);
    amortizacionGanaderas = I("AmortizacionGanaderas"_campo);
    gasoleoPropias = I("GasoleoTierrasPropias"_campo), gasoleoArrendadas = I("GasoleoArrendadas"_campo);
    gasoleoGanaderas = I("GasoleoGanaderas"_campo);
    plasticosPropias = I("PlasticosTierrasPropias"_campo), plasticosArrendadas = I("PlasticosArrendadas"_campo);
    plasticosGanaderas = I("PlasticosGanaderas"_campo);
    produccionAjenos = I("ProduccionAjenos"_campo), asalariado = I("PersonalAsalariado"_campo);
    piensos = I("PiensosAdquiridos"_campo), energia = I("PorCultivoEnergia"_campo);
    gastosExtraordinarios = I("GastosExtraordinarios"_campo), porcentaje = I("PorcentajeParticipacion"_campo);
    netoAtribucion = I("NetoAtribucion"_campo), retencionesAtribucion = I("RetencionesAtribucion"_campo);
    pagosAtribucion = I("PagosFraccionadosAtri"_campo), retencion = I("Retencion"_campo);
    pagos = I("PagosFraccionados"_campo), contador = I("Contador"_campo);
    perceptor = Perceptor(f, "Perceptor"_campo);
    nif = TextoCampo(f, "NIF"_campo);
    clave = DigitoInicial(f, "ClaveActividad"_campo);
    ecologica = Si(f, "ActividadEcologica"_campo), pequena = Si(f, "PequeñaEmpresa"_campo);
    jovenes = Si(f, "AgricultoresJovenes"_campo), forestal = Si(f, "ActividadForestal"_campo);
    reduccion = Si(f, "Reduccion"_campo), caja = Si(f, "CriterioCobrosPagos"_campo);
  }
  bool Participacion() const { return porcentaje > Currency(); }
};

Matriz<Currency> DatosAgraria(const LeyEstimacion& ley, const FilaAgraria& r) {
  Matriz<Currency> d(kEntradas);
  bool arrendadas = false;
  for (int p = 0; p < kPosiciones; ++p) {
    d(p) = r.ingresos[p];
    d(kIndice + p) = r.indices[p];
    d(kRendimiento + p) = r.rendimientos[p];
    if (QLatin1String(kPosicionesFila[p].lado) == QLatin1String("Arrendadas") && !r.ingresos[p].EsCero())
      arrendadas = true;
  }
  // Forestry counts only with income of P4 or P8.
  if (r.forestal && (!d(4).EsCero() || !d(9).EsCero())) d(kForestal) = Tasa(1 - ley.forestal);
  d(kAmortizacion) = r.amortizacionPropias + r.amortizacionArrendadas + r.amortizacionGanaderas;
  if (!r.produccionAjenos.EsCero()) d(kMediosAjenos) = Tasa(ley.mediosAjenos);
  d(kAsalariados) = r.asalariado;
  d(kPiensos) = r.piensos;
  if (r.reduccion) d(kReduccionFila) = Tasa(ley.agrariaReduccionFila);
  d(kGastosExtraordinarios) = r.gastosExtraordinarios;
  if (r.jovenes) d(kJovenes) = Tasa(ley.jovenes);
  d(kReduccionGeneral) = Tasa(ley.agrariaReduccion);
  d(kParticipacion) = r.porcentaje;
  d(kGasoleoPropias) = r.gasoleoPropias, d(kGasoleoArrendadas) = r.gasoleoArrendadas;
  d(kGasoleoGanaderas) = r.gasoleoGanaderas;
  d(kAmortizacionPropias) = r.amortizacionPropias, d(kAmortizacionArrendadas) = r.amortizacionArrendadas;
  d(kAmortizacionGanaderas) = r.amortizacionGanaderas;
  if (arrendadas) d(kArrendadas) = Tasa(ley.arrendadas);
  if (r.pequena) d(kPequena) = Tasa(ley.pequenaEmpresa);
  if (r.ecologica) d(kEcologica) = Tasa(1 - ley.ecologica);
  d(kPlasticosPropias) = r.plasticosPropias, d(kPlasticosArrendadas) = r.plasticosArrendadas;
  d(kPlasticosGanaderas) = r.plasticosGanaderas;
  d(kEnergeticos) = r.energia;
  return d;
}

template <std::size_t N>
Currency Suma(const Matriz<Currency>& d, const int (&posiciones)[N]) {
  Currency s;
  for (int p : posiciones) s += d(kRendimiento + p);
  return s;
}

void Calcular(EstadoCalculo& e, const FilaAgraria& r, int columna, double proporcion, Matriz<Currency>& d,
              const FilaDatos& fila) {
  auto C = [&](int b, int col) -> Currency& { return e.Casillas(b, col); };
  const Currency cero;
  const LeyEstimacion& ley = e.Ley().estimacion;
  const bool participacion = r.Participacion();
  const double s = ConPorcentaje(proporcion, r.porcentaje);

  Currency retencion, pagos, atribucion;
  if (participacion) {
    pagos = r.pagosAtribucion;
    d(kRetencionesAtribucion) = r.retencionesAtribucion;
    d(kTrasGeneral) = r.netoAtribucion;
    if (r.netoAtribucion > cero) atribucion = r.netoAtribucion;
    d(kReduccionFila) = Por(d(kTrasGeneral), d(kReduccionFila));
    d(kNeto) = d(kTrasGeneral) - d(kReduccionFila);
  } else {
    retencion = Escalar(s, r.retencion);
    pagos = Escalar(s, r.pagos);
    d(kParticipacion) = cero;
    // The person record of the holder: the spouse's, or the declarant's for everyone else.
    const Currency previa = e.ImportesPersona(r.perceptor == u'C' ? 2 : 1).Importe(49);
    if (!Paso(e, kRutinaFormula, [&] { CalculoProductosAgrarios(ley, s, d, previa, e.Ejercicio >= 2022); })) return;
  }

  // Whatever can fail comes before the first box changes.
  const bool aEntidad = participacion && e.PasadaPreliminar == 0;
  const int codigo = CodigoTitular(e, columna, r.perceptor, r.contador);
  ComprobarSlot(e, columna, r.perceptor);
  int bloque = columna;
  if (!aEntidad && !C(casilla::ACT_AGR_TITULAR, columna).EsCero()) {
    PedirHoja(e, columna, kBloqueAgraria);
    bloque = Casillas::kColumnaTrabajo;
  }

  if (!d(kCorriente).EsCero()) C(casilla::MARCA_ANUALIDADES, columna) = 1;
  C(casilla::ACT_ATRIBUCION_POSITIVA, columna) += atribucion;
  C(casilla::RES_RET_ACTIVIDADES, columna) += retencion;
  C(casilla::RET_AGRARIAS, columna) += retencion;
  C(casilla::RES_PAGOS_FRACCIONADOS, columna) += pagos;
  const int k = SlotPerceptor(e, columna, r.perceptor);
  ActividadesDePerceptor& a = e.ActividadesPerceptor(k, columna);
  a.RendimientoNetoActividad += d(kNeto) + d(kReduccionFila);
  C(casilla::AE_REDUCCION_IRREGULAR, columna) += d(kReduccionFila);
  a.RendimientoActividadDeduccion += d(kNeto) + d(kReduccionFila);
  a.RendimientoNetoPerceptor += d(kNeto);
  a.ReduccionIrregularPerceptor += d(kReduccionFila);

  // Income of each product group in slots 1..16, yields in 18..33, total income in 45.
  Matriz<Currency> resumen(46);
  for (int p = 0; p < kPosiciones; ++p) {
    resumen(kGrupo[p]) += d(p);
    resumen(45) += d(p);
    resumen(kGrupo[p] + 17) += d(kRendimiento + p);
  }
  C(casilla::ACT_RENDIMIENTOS_INTEGROS, columna) += resumen(45);

  if (aEntidad) {
    ingresos::EntidadAtribucion(e, bloque, columna, r.perceptor, r.nif, r.porcentaje, QStringLiteral("A"), d,
                                QStringLiteral("No"), fila);
    return;
  }

  C(casilla::RES_AE_NETO_AGRARIA, columna) += d(kNeto);
  const int b = bloque;
  C(casilla::AG_CLAVE, b) = r.clave;
  C(casilla::ACT_AGR_CONTADOR, b) = r.contador;
  if (r.caja) C(casilla::ACT_AGR_CRITERIO_CAJA, b) = 1;
  C(casilla::ACT_AGR_TITULAR, b) = codigo;
  C(casilla::AG_INGRESOS, b) += resumen(45);
  // Group g's income and yield: a pair from 906 for P1..P13, from 2021 for P14..P16.
  const auto par = [](int g) {
    return g <= 13 ? casilla::AG_P1_INGRESOS + 2 * (g - 1) : casilla::ACT_AGR_GRUPO_14 + 2 * (g - 14);
  };
  for (int g = 1; g <= 16; ++g) {
    C(par(g), b) += resumen(g);
    C(par(g) + 1, b) += resumen(g + 17);
  }
  const auto siVacia = [&](int caja, Currency v) {
    if (C(caja, b).EsCero()) C(caja, b) = v;
  };
  C(casilla::AG_RDTO_INTEGRO, b) = d(kTotalRendimientos);
  C(casilla::ACT_AGR_GASOLEO, b) = d(kGasoleoPropias) + d(kGasoleoArrendadas) + d(kGasoleoGanaderas);
  C(casilla::ACT_AGR_PLASTICOS, b) = d(kPlasticosPropias) + d(kPlasticosArrendadas) + d(kPlasticosGanaderas);
  C(casilla::AG_AMORTIZACIONES, b) = d(kAmortizacion);
  C(casilla::AG_RDTO_PREVIO, b) = d(kPrevio);
  siVacia(casilla::ACT_AGR_MEDIOS_AJENOS, d(kMediosAjenos));
  siVacia(casilla::ACT_AGR_ASALARIADOS, d(kAsalariados));
  siVacia(casilla::ACT_AGR_ARRENDADAS, d(kArrendadas));
  siVacia(casilla::ACT_AGR_PIENSOS, d(kPiensos));
  if (d(kEcologica) > cero) siVacia(casilla::ACT_AGR_ECOLOGICA, Tasa(1 - ley.ecologica));
  if (d(kEnergeticos) > cero) siVacia(casilla::ACT_AGR_ENERGETICOS, Tasa(1 - ley.energeticos));
  siVacia(casilla::ACT_AGR_PEQUENA, d(kPequena));
  if (d(kForestal) > cero) siVacia(casilla::ACT_AGR_FORESTAL, Tasa(1 - ley.forestal));
  C(casilla::ACT_AGR_ANTES_REDUCCION, b) = d(kTrasGeneral) + d(kImporteGeneral);
  C(casilla::AG_RED_GENERAL, b) = d(kImporteGeneral);
  C(casilla::ACT_AGR_TRAS_REDUCCION, b) = d(kTrasGeneral);
  C(casilla::ACT_AGR_RED_JOVENES, b) = d(kReduccionJovenes);
  C(casilla::ACT_AGR_GASTOS_EXTRAORDINARIOS, b) = d(kGastosExtraordinarios);
  C(casilla::ACT_AGR_NETO, b) = d(kTrasGeneral) - d(kGastosExtraordinarios) - d(kReduccionJovenes);
  C(casilla::ACT_AGR_REDUCCION_FILA, b) = d(kReduccionFila);
  C(casilla::AG_RDTO_NETO, b) = d(kNeto);
  // The index of each group with income; a group of own and leased land whose two indices
  // differ shows 99.
  const auto indice = [](int g) {
    return g <= 13 ? casilla::ACT_AGR_INDICE_GRUPO_1 + (g - 1) : casilla::ACT_AGR_INDICE_GRUPO_14 + (g - 14);
  };
  for (int p = 0; p < kPosiciones; ++p)
    if (!d(p).EsCero()) C(indice(kGrupo[p]), b) = d(kIndice + p);
  for (int p = 0; p + 1 < kPosiciones; ++p)
    if (kGrupo[p] == kGrupo[p + 1] && !d(kIndice + p).EsCero() && !d(kIndice + p + 1).EsCero() &&
        d(kIndice + p) != d(kIndice + p + 1))
      C(indice(kGrupo[p]), b) = 99;
}

}  // namespace

void CalculoProductosAgrarios(const LeyEstimacion& ley, double s, Matriz<Currency>& d, Currency pequenaPrevia,
                              bool conPequenaPrevia) {
  const Currency cero;
  for (int p = 0; p <= kPosiciones; ++p) {
    d(p) = R(d(p) * s);
    d(kRendimiento + p) = R(d(kRendimiento + p) * s);
    if (d(kRendimiento + p).EsCero()) d(kIndice + p) = cero;
  }
  d(kAmortizacion) = R(d(kAmortizacion) * s);
  d(kGastosExtraordinarios) = R(d(kGastosExtraordinarios) * s);
  d(kTotalRendimientos) = cero;
  for (int p = 0; p <= kPosiciones; ++p) d(kTotalRendimientos) += d(kRendimiento + p);
  Currency g1 = Suma(d, kGrupo1), g2 = Suma(d, kGrupo2), g3 = Suma(d, kGrupo3), g4 = Suma(d, kGrupo4);

  d(kCorriente) = cero;
  for (int x : {int(kAmortizacionPropias), int(kAmortizacionArrendadas), 118, int(kAmortizacionGanaderas)}) d(x) = R(d(x) * s);
  for (int x : {kGasoleoPropias, kGasoleoArrendadas, kGasoleoGanaderas}) d(x) = R(d(x) * s * ley.gasoleo);
  for (int x : {kPlasticosPropias, kPlasticosArrendadas, kPlasticosGanaderas}) d(x) = R(d(x) * s * ley.plasticos);

  g1 -= d(kAmortizacionPropias) + d(kGasoleoPropias) + d(kPlasticosPropias);
  g2 -= d(kAmortizacionArrendadas) + d(kGasoleoArrendadas) + d(kPlasticosArrendadas);
  if (g2 < cero) d(kArrendadas) = cero;
  g3 -= d(kAmortizacionGanaderas) + d(kGasoleoGanaderas) + d(kPlasticosGanaderas);
  const Currency G3 = g3;
  if (g3 < cero) {
    d(kCorriente) += g3;
    g3 = cero;
  }
  if (g4 < cero) {
    d(kCorriente) += g4;
    g4 = cero;
  }
  d(kPrevio) = d(kTotalRendimientos) - d(kAmortizacion) - d(kGasoleoPropias) - d(kGasoleoArrendadas) -
               d(kGasoleoGanaderas) - d(kPlasticosPropias) - d(kPlasticosArrendadas) - d(kPlasticosGanaderas);
  if (!d(kForestal).EsCero()) d(kMediosAjenos) = d(kAsalariados) = d(kPiensos) = d(kPequena) = cero;

  bool g4Hecho = false;
  if (d(kMediosAjenos) > cero && d(kPrevio) > cero) {
    g1 = Por(g1, d(kMediosAjenos));
    g2 = Por(g2, d(kMediosAjenos));
    if (g1 > cero) d(kCorriente) += g1;
  } else if (d(kAsalariados) > cero && d(kPrevio) > cero) {
    g2 = Por(g2, d(kAsalariados));
    g1 = Por(g1, d(kAsalariados));
    g4 = Por(g4, d(kAsalariados));
    d(kCorriente) += g1;
    g4Hecho = true;
  }
  if (d(kCorriente) <= cero && d(kCorriente) != g1) d(kCorriente) += g1;
  if (d(kPrevio) < cero) d(kAsalariados) = cero;
  if (d(kPiensos) > cero && d(kPrevio) > cero) {
    if (d(kAsalariados) > cero) g3 = Por(g3, d(kAsalariados));
    g3 = Por(g3, d(kPiensos));
  } else if (d(kAsalariados) > cero) {
    g3 = Por(g3, d(kAsalariados));
    if (!g4Hecho) g4 = Por(g4, d(kAsalariados));
  }
  if (!d(kArrendadas).EsCero() && g2 > cero) g2 = Por(g2, d(kArrendadas));

  if (g2 + g1 + G3 > cero && d(kEcologica) > cero) {
    if (d(kEnergeticos) > cero) {
      const Currency c = Currency::DesdeDouble(d(kEnergeticos) / 100.0);
      const Currency t = (g2 + g1) - Por(g2 + g1, c);
      d(kEcologica) = R(t * ley.ecologica) + R(g3 * ley.ecologica);
    } else {
      d(kEcologica) = R(g2 * ley.ecologica) + R(g1 * ley.ecologica) + R(g3 * ley.ecologica);
    }
    d(kCorriente) -= d(kEcologica);
  } else {
    d(kEcologica) = cero;
  }
  d(kCorriente) += g2 + g3 + g4;

  if (d(kEnergeticos) > cero && (!g2.EsCero() || !g1.EsCero())) {
    const Currency t = R((g2 + g1) * (d(kEnergeticos) / 100.0));
    d(kEnergeticos) = R(t * ley.energeticos);
    d(kCorriente) -= d(kEnergeticos);
    d(kEnergeticos) = Tasa(1 - ley.energeticos);
  } else {
    d(kEnergeticos) = cero;
  }

  const bool pequena = (d(kPrevio) > cero && ley.pequenaEmpresaLimite.Cumple(d(kPrevio))) ||
                       (conPequenaPrevia && pequenaPrevia > cero && d(kPrevio) < cero);
  if (d(kJovenes).EsCero() && !d(kPequena).EsCero() && pequena)
    d(kCorriente) = Por(d(kCorriente), d(kPequena));
  else
    d(kPequena) = cero;

  if (d(kCorriente) > cero && d(kForestal) > cero) {
    d(kForestal) = R(d(kCorriente) * ley.forestal);
    d(kCorriente) -= d(kForestal);
  }
  d(kImporteGeneral) = d(kCorriente) > cero ? Por(d(kCorriente), d(kReduccionGeneral)) : cero;
  d(kTrasGeneral) = d(kCorriente) - d(kImporteGeneral);
  d(kNeto) = d(kTrasGeneral);
  if (d(kJovenes) > cero && d(kNeto) > cero) d(kReduccionJovenes) = Por(d(kNeto), d(kJovenes));
  d(kNeto) = d(kTrasGeneral) - d(kGastosExtraordinarios) - d(kReduccionJovenes);
  d(kReduccionFila) = Por(d(kNeto), d(kReduccionFila));
  d(kNeto) -= d(kReduccionFila);
}

void CalculoActividadAgraria(EstadoCalculo& e, const FilaDatos& fila, int columna, double proporcion,
                             Matriz<Currency>& d) {
  std::optional<FilaAgraria> r;
  if (!Paso(e, kRutina, [&] { r.emplace(fila); })) return;
  Paso(e, kRutina, [&] { Calcular(e, *r, columna, proporcion, d, fila); });
}

void CalculadorAgrario(EstadoCalculo& e, const FilaDatos& fila, int columna, double proporcion) {
  std::optional<Matriz<Currency>> d;
  if (!Paso(e, kRutinaLector, [&] { d = DatosAgraria(e.Ley().estimacion, FilaAgraria(fila)); })) return;
  CalculoActividadAgraria(e, fila, columna, proporcion, *d);
}

}  // namespace vex
