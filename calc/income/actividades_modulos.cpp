#include <optional>

#include "calc/core/calculo.h"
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
using namespace modulos;

const QString kRutina = QStringLiteral("Procedimiento de Act. Obj. Módulos");
const QString kRutinaModulo = QStringLiteral("Procedimiento Cálculo del Módulo");
// An amount claimed as the Lorca reduction is told from its rate by being at least this.
constexpr double kLorcaImporteDesde = 0.66;
// The headings whose special index keeps the small-size one.
constexpr int kEpigrafesEspeciales[] = {6594, 65941};

struct FilaModulos {
  Currency unidades[7], netos[7];
  Currency incentivosEmpleo, incentivosInversion, especial, pequena, temporada, importeLorca, gastosExtraordinarios,
      otrasPercepciones, retencion, pagos, porcentaje, netoAtribucion, retencionesAtribucion, pagosAtribucion,
      contador;
  QString epigrafe, perceptor, nif;
  int epigrafeNumero = 0, inicio = 0;
  bool reduccion = false, lorca = false, caja = false;

  explicit FilaModulos(const FilaDatos& f) {
    const auto I = [&](const Campo& c) { return ImporteCampo(f, c); };
    static const CamposNumerados camposUnidades("NumeroUnidades%1"), camposNetos("NetoModulo%1");
    for (int j = 0; j < 7; ++j) {
      unidades[j] = I(camposUnidades[j + 1]);
      netos[j] = I(camposNetos[j + 1]);
    }
    incentivosEmpleo = I("IncentivosEmpleo"_campo), incentivosInversion = I("IncentivosInversion"_campo);
    especial = I("Especial"_campo), pequena = I("PequeñaDimension"_campo);
    temporada = I("Temporada"_campo), importeLorca = I("ImporteLorca"_campo);
    gastosExtraordinarios = I("GastosExtraordinarios"_campo);
    otrasPercepciones = I("OtrasPercepciones"_campo);
    retencion = I("Retencion"_campo), pagos = I("PagosFraccionados"_campo);
    porcentaje = I("PorcentajeParticipacion"_campo), netoAtribucion = I("NetoAtribucion"_campo);
    retencionesAtribucion = I("RetencionesAtribucion"_campo);
    pagosAtribucion = I("PagosFraccionadosAtri"_campo), contador = I("Contador"_campo);
    epigrafe = TextoCampo(f, "Epigrafe"_campo).trimmed();
    epigrafeNumero = EnteroCampo(f, "Epigrafe"_campo);
    perceptor = Perceptor(f, "Perceptor"_campo);
    nif = TextoCampo(f, "NIF"_campo);
    inicio = DigitoInicial(f, "InicioActividad"_campo);
    reduccion = Si(f, "Reduccion"_campo);
    lorca = Si(f, "ReduccionLorca"_campo);
    caja = Si(f, "CriterioCobrosPagos"_campo);
  }
  bool Participacion() const { return porcentaje > Currency(); }
};

// The row's amounts for one column: units, yields, indices and rates as the formula takes them.
Matriz<Currency> DatosModulo(const EstadoCalculo& e, const FilaModulos& r) {
  const LeyEstimacion& ley = e.Ley().estimacion;
  Matriz<Currency> d(kEntradas);
  for (int j = 0; j < 7; ++j) {
    d(kUnidades + j) = r.unidades[j];
    d(kRendimientos + j) = r.netos[j];
  }
  d(kPequena) = r.pequena;
  d(kTemporada) = r.temporada;
  d(kEspecial) = r.especial;
  d(kOtrasPercepciones) = r.otrasPercepciones;
  d(kGastosExtraordinarios) = r.gastosExtraordinarios;
  d(kIncentivosInversion) = r.incentivosInversion;
  d(kIncentivosEmpleo) = r.incentivosEmpleo;
  d(kReduccionGeneral) = Currency::DesdeDouble(ley.modulosReduccion);
  if (r.reduccion) d(kReduccionFila) = Currency::DesdeDouble(ley.modulosReduccionFila);
  if (r.lorca) d(kLorca) = Currency::DesdeDouble(ley.lorca);
  if (r.importeLorca > Currency()) d(kLorca) = r.importeLorca;
  const int grado = r.perceptor == u'D'   ? e.DiscapacidadDeclarante
                    : r.perceptor == u'C' ? e.DiscapacidadConyuge
                                                        : 0;
  const bool discapacidad = grado >= ley.inicioGradoDiscapacidad;
  if (r.inicio == 1)
    d(kInicio) = Currency::DesdeDouble(discapacidad ? ley.inicioPrimeroDiscapacidad : ley.inicioPrimero);
  else if (r.inicio == 2)
    d(kInicio) = Currency::DesdeDouble(discapacidad ? ley.inicioSegundoDiscapacidad : ley.inicioSegundo);
  return d;
}

Currency R(double v) { return RedondearImporte(v); }

void Calcular(EstadoCalculo& e, const FilaModulos& r, int columna, double proporcion, Matriz<Currency>& d,
              Currency exceso, const FilaDatos& fila) {
  auto C = [&](int b, int col) -> Currency& { return e.Casillas(b, col); };
  const Currency cero;
  const bool participacion = r.Participacion();
  const double s = ConPorcentaje(proporcion, r.porcentaje);

  Matriz<Currency> resumen(kResumen);
  Currency pagos, retencion, atribucion;
  if (participacion) {
    pagos = r.pagosAtribucion;
    resumen(0) = r.retencionesAtribucion;
    d(kNetoModulos) = r.netoAtribucion;
    if (r.netoAtribucion > cero) atribucion = r.netoAtribucion;
    d(kReduccionFila) = R(d(kNetoModulos) * d(kReduccionFila).ADouble());
    d(kNeto) = d(kNetoModulos) - d(kReduccionFila);
    d(kReduccionGeneral) = d(kLorca) = d(kGastosExtraordinarios) = d(kOtrasPercepciones) = cero;
  } else {
    pagos = Escalar(s, r.pagos);
    retencion = Escalar(s, r.retencion);
    if (!Paso(e, kRutinaModulo, [&] { CalculoModulo(e.Ley().estimacion, r.epigrafeNumero, exceso, d); })) return;
    d(kReduccionFila) = Escalar(s, d(kReduccionFila));
    d(kNeto) = Escalar(s, d(kNeto));
  }

  for (int j = 0; j < 7; ++j) {
    resumen(1 + 2 * j) = d(kUnidades + j);
    resumen(2 + 2 * j) = d(kRendimientos + j);
  }
  resumen(15) = d(kPrevio);
  if (resumen(15).EsCero()) d(kEspecial) = cero;
  resumen(16) = d(kIncentivosEmpleo);
  resumen(17) = d(kIncentivosInversion);
  resumen(18) = d(kReducido);
  resumen(19) = d(kEspecial);
  resumen(20) = d(kPequena);
  resumen(21) = d(kTemporada);
  if (d(kTrasExceso) > cero) resumen(22) = Currency::DesdeDouble(e.Ley().estimacion.excesoIndice);
  resumen(23) = d(kInicio);
  resumen(24) = d(kNetoModulos);
  resumen(25) = d(kReduccionGeneral);
  resumen(26) = d(kLorca);
  resumen(27) = d(kGastosExtraordinarios);
  resumen(28) = d(kOtrasPercepciones);
  resumen(29) = resumen(24) - resumen(25) - resumen(26) - resumen(27) + resumen(28);
  resumen(30) = d(kReduccionFila);
  resumen(31) = d(kNeto);

  // Whatever can fail comes before the first box changes.
  const bool aEntidad = participacion && e.PasadaPreliminar == 0;
  const int codigo = CodigoTitular(e, columna, r.perceptor, r.contador);
  ComprobarSlot(e, columna, r.perceptor);
  int bloque = columna;
  if (!aEntidad && !C(casilla::ACT_OBJ_CONTADOR, columna).EsCero()) {
    PedirHoja(e, columna, kBloqueModulos);
    bloque = Casillas::kColumnaTrabajo;
  }

  C(casilla::ACT_ATRIBUCION_POSITIVA, columna) += atribucion;
  C(casilla::RES_RET_ACTIVIDADES, columna) += retencion;
  C(casilla::RES_PAGOS_FRACCIONADOS, columna) += pagos;
  C(casilla::ACT_RENDIMIENTOS_INTEGROS, columna) += d(kNeto);
  const int k = SlotPerceptor(e, columna, r.perceptor);
  ActividadesDePerceptor& a = e.ActividadesPerceptor(k, columna);
  a.RendimientoNetoActividad += d(kNeto) + d(kReduccionFila);
  C(casilla::AE_REDUCCION_IRREGULAR, columna) += d(kReduccionFila);
  a.RendimientoNetoPerceptor += d(kNeto);
  a.ReduccionIrregularPerceptor += d(kReduccionFila);
  a.RendimientoActividadDeduccion += d(kNeto);

  if (aEntidad) {
    ingresos::EntidadAtribucion(e, bloque, columna, r.perceptor, r.nif, r.porcentaje, QStringLiteral("B"), resumen,
                                QStringLiteral("No"), fila);
    return;
  }

  C(casilla::RES_AE_NETO_OBJETIVA, columna) += d(kNeto);
  C(casilla::ACT_OBJ_TITULAR, bloque) = codigo;
  C(casilla::ACT_OBJ_CONTADOR, bloque) = r.contador;
  if (r.caja) C(casilla::ACT_OBJ_CRITERIO_CAJA, bloque) = 1;
  C(casilla::EO_RETENCIONES, bloque) = r.retencion;
  for (int j = 1; j <= 31; ++j) {
    Currency& caja = C(casilla::ACT_OBJ_TITULAR + j, bloque);
    if (j >= 19 && j <= 23) {
      if (resumen(j) > cero) caja = resumen(j);
    } else {
      caja += resumen(j);
    }
  }
}

}  // namespace

void CalculoModulo(const LeyEstimacion& ley, int epigrafe, Currency exceso, Matriz<Currency>& d) {
  const Currency cero;
  const auto por = [](Currency a, Currency b) { return R(a * b.ADouble()); };
  d(kPrevio) = cero;
  for (int j = 0; j < 7; ++j) d(kPrevio) += d(kRendimientos + j);
  d(kReducido) = d(kPrevio) - d(kIncentivosEmpleo) - d(kIncentivosInversion);
  d(kCorriente) = d(kReducido);
  Currency E = exceso;
  if (d(kEspecial) > cero && d(kCorriente) > cero) {
    bool especial = false;
    for (int x : kEpigrafesEspeciales) especial = especial || epigrafe == x;
    if (!especial) d(kPequena) = cero;
    d(kTrasEspecial) = por(d(kCorriente), d(kEspecial));
    d(kCorriente) = d(kTrasEspecial);
  }
  if (d(kPequena) > cero && d(kCorriente) > cero) {
    d(kTrasPequena) = por(d(kCorriente), d(kPequena));
    d(kCorriente) = d(kTrasPequena);
    E = cero;
  }
  if (d(kTemporada) > cero && d(kCorriente) > cero) {
    d(kTrasTemporada) = por(d(kCorriente), d(kTemporada));
    d(kCorriente) = d(kTrasTemporada);
    d(kInicio) = cero;
  }
  if (E > cero && d(kCorriente) > cero) {
    d(kTrasExceso) = d(kCorriente) - E;
    if (d(kTrasExceso) > cero) {
      d(kTrasExceso) = R(d(kTrasExceso) * ley.excesoIndice) + E;
      d(kCorriente) = d(kTrasExceso);
    } else {
      d(kTrasExceso) = cero;
    }
  }
  if (d(kInicio) > cero && d(kCorriente) > cero) {
    d(kTrasInicio) = por(d(kCorriente), d(kInicio));
    d(kCorriente) = d(kTrasInicio);
  }
  d(kNetoModulos) = d(kCorriente);
  d(kReduccionGeneral) = d(kCorriente) > cero ? por(d(kCorriente), d(kReduccionGeneral)) : cero;
  if (d(kCorriente) > cero) {
    const Currency base = d(kCorriente) - d(kReduccionGeneral);
    if (d(kLorca).ADouble() < kLorcaImporteDesde)
      d(kLorca) = por(base, d(kLorca));
    else
      d(kLorca) = std::min(d(kLorca), R(base * ley.lorcaMaxima));
  } else {
    d(kLorca) = cero;
  }
  d(kNeto) = d(kNetoModulos) - d(kGastosExtraordinarios) + d(kOtrasPercepciones) - d(kReduccionGeneral) - d(kLorca);
  d(kReduccionFila) = por(d(kNeto), d(kReduccionFila));
  d(kNeto) -= d(kReduccionFila);
}

void CalculoActividadModulos(EstadoCalculo& e, const FilaDatos& fila, int columna, double proporcion,
                             Matriz<Currency>& d, Currency exceso) {
  std::optional<FilaModulos> r;
  if (!Paso(e, kRutina, [&] {
        r.emplace(fila);
        e.Casillas(casilla::MARCA_ANUALIDADES, columna) = 1;
      }))
    return;
  Paso(e, kRutina, [&] { Calcular(e, *r, columna, proporcion, d, exceso, fila); });
}

void CalculadorModulos(Calculo& c, const FilaDatos& fila, int columna, double proporcion) {
  auto& e = c.e;
  std::optional<FilaModulos> r;
  std::optional<Currency> exceso;
  std::optional<Matriz<Currency>> d;
  if (!Paso(e, kRutina, [&] {
        r.emplace(fila);
        c.RsLegalRenta.Seek(QStringLiteral("="), {QStringLiteral("P"), QStringLiteral("R"), QStringLiteral("E"), r->epigrafe});
        if (c.RsLegalRenta.NoMatch()) return;
        const jet::Valor v = c.RsLegalRenta.Field(QStringLiteral("Exceso"));
        exceso = v.EsNulo() ? Currency() : v.AsCurrency();
        d = DatosModulo(e, *r);
      }))
    return;
  if (!exceso) {
    // Left out, but never without a word: the income would vanish from a run that succeeds.
    const QString aviso = QStringLiteral(
                              "La actividad en módulos del epígrafe %1 no se ha calculado: el epígrafe no está en la "
                              "base de datos legal.")
                              .arg(r->epigrafe);
    if (!e.AvisoCalculo.contains(aviso)) {
      if (!e.AvisoCalculo.isEmpty()) e.AvisoCalculo += u'\n';
      e.AvisoCalculo += aviso;
    }
    return;
  }
  Currency suma = r->netoAtribucion;
  for (const Currency& u : r->unidades) suma += u;
  // The 2021 edition counts only the units and the attributed yield.
  if (e.Ejercicio >= 2022) suma += r->retencion + r->pagos;
  if (!(suma > Currency())) return;
  CalculoActividadModulos(e, fila, columna, proporcion, *d, *exceso);
}

}  // namespace vex
