#include <algorithm>
#include <optional>

#include "calc/core/estado_calculo.h"
#include "calc/core/fila.h"
#include "calc/income/actividades.h"
#include "calc/income/actividades_comun.h"
#include "calc/income/bloques.h"
#include "calc/income/comun.h"
#include "calc/income/entidades.h"
#include "calc/income/filas_recordadas.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"

namespace vex {

namespace directa {
const char* const kIngresos[9] = {"IngresosExplotacion", "IngresosFinancieros",          "SubvencionesCorrientes",
                                  "SubvencionesCapital", "Autoconsumo",                  "IVADevengado",
                                  "VariacionExistenciasIncremento", "OtrosIngresos",     "TransmisionElementos"};
const char* const kGastos[27] = {
    "ConsumosExplotacion", "VariacionExistenciasDisminucion", "OtrosConsumosExplotacion", "Sueldos",
    "SeguridadSocial",     "SeguridadSocialTitular",          "Indemnizaciones",          "Dietas",
    "AportacionesPrevisionSocial", "OtrosGastosPersonal",     "Manutencion",              "Arrendamientos",
    "Reparacion",          "SuministrosVarios",               "Suministros",              "ServiciosProfesionales",
    "PrimasSeguros",       "OtrosServicios",                  "GastosFinancieros",        "IVASoportado",
    "TributosDeducibles",  "AmortizacionMaterial",            "AmortizacionInmaterial",   "Perdidas",
    "ConvenioColaboracion", "GastosActividades",              "OtrosGastos"};
}  // namespace directa

namespace {

using namespace ingresos;
using namespace directa;

const QString kRutina = QStringLiteral("Procedimiento Act. Directas");

struct FilaDirecta {
  // RetencionesArrenda is not read: it holds what the holder withheld, as tenant, from the rent of
  // the business premises (the landlord's payment on account, paid in for him), never a
  // withholding the holder suffered; crediting it would refund the landlord's tax to the tenant.
  Currency porcentaje, pagos, retencion, netoAtribucion, retencionesAtribucion, pagosAtribucion,
      importeReduccion, provisiones, contador;
  Currency ingresos[9], gastos[27];
  QString perceptor, nif, inicio;
  bool simplificada = false, redGeneral = false, caja = false, derechosAutor = false;

  explicit FilaDirecta(const FilaDatos& f) {
    const auto I = [&](const Campo& c) { return ImporteCampo(f, c); };
    porcentaje = I("PorcentajeParticipacion"_campo), pagos = I("PagosFraccionados"_campo), retencion = I("Retencion"_campo);
    netoAtribucion = I("NetoAtribucion"_campo);
    retencionesAtribucion = I("RetencionesAtribucion"_campo), pagosAtribucion = I("PagosFraccionadosAtri"_campo);
    importeReduccion = I("ImporteReduccion"_campo), provisiones = I("Provisiones"_campo), contador = I("Contador"_campo);
    static const ListaCampos camposIngresos(kIngresos), camposGastos(kGastos);
    for (int j = 0; j < 9; ++j) ingresos[j] = I(camposIngresos[std::size_t(j)]);
    for (int j = 0; j < 27; ++j) gastos[j] = I(camposGastos[std::size_t(j)]);
    perceptor = Perceptor(f, "Perceptor"_campo);
    nif = TextoCampo(f, "NIF"_campo);
    inicio = TextoCampo(f, "InicioActividad"_campo);
    simplificada = TextoCampo(f, "Modalidad"_campo).trimmed().startsWith(u'S');
    redGeneral = Si(f, "RedGeneral"_campo);
    caja = Si(f, "CriterioCobrosPagos"_campo);
    derechosAutor = Si(f, "DerechosAutor"_campo);
  }
  bool Participacion() const { return porcentaje > Currency(); }
  bool Inicio() const { return inicio == QStringLiteral("Sí"); }
};

// The hard-to-justify expenses of a positive difference: the rate of it while the previous
// pass's total of the column's person is within the cap's reach, else the cap shared out in
// proportion to the difference's part of that total; never above that total.
Currency DificilJustificacion(const EstadoCalculo& e, int columna, Currency diferencia, double tasa, Currency maximo) {
  const QString persona = e.PersonaColumna(columna).trimmed();
  const int n = e.TiposColumna(columna) == u'C' ? 0
                : persona == u'D'               ? 1
                : persona == u'C'               ? 2
                                                              : 0;
  Currency base = e.Casilla2805Persona(n);
  if (base.EsCero()) base = maximo;
  Currency v = base > RedondearImporte(maximo / tasa) ? RedondearImporte(maximo * (diferencia / base))
                                                       : RedondearImporte(diferencia * tasa);
  return std::min(v, base);
}

// Items 13 (start of activity, `perceptor` given) and 23 (positive yield) of the person records:
// 1 and 2 the joint column's declarant and spouse, 3 the declarant's own column, 4 any other.
void ImportePersonaActividad(EstadoCalculo& e, int columna, int item, Currency importe, const QString& perceptor) {
  const bool conjunta = !Individual(e, columna);
  const QString persona = e.PersonaColumna(columna).trimmed();
  int n = 0;
  if (perceptor.isEmpty()) {
    n = conjunta ? 1 : persona == u'D' ? 3 : 4;
  } else if (conjunta) {
    n = perceptor == u'D' ? 1 : perceptor == u'C' ? 2 : 0;
  } else {
    n = persona == u'D' ? 3 : persona == u'C' ? 4 : 0;
  }
  if (n > 0) e.ImportesPersona(n).Importe(item) += importe;
}

// A participation's share of the activity reductions that the preliminary pass left for the
// column's person (items 48 to 50) over its positive activity total (item 47).
Currency ParteReduccionesPrevias(const EstadoCalculo& e, int columna, Currency reducido) {
  const QString persona = e.PersonaColumna(columna).trimmed();
  const int p = e.TiposColumna(columna) == u'C' ? 0 : persona == u'D' ? 1 : 2;
  const auto& ip = e.ImportesPersona(p).Importe;
  const Currency reducciones = ip(48) + ip(49) + ip(50), total = ip(47), cero;
  if (!(reducido > cero && reducciones > cero && total > cero)) return cero;
  Currency parte = reducido > total ? reducciones : RedondearImporte(reducciones * (reducido / total));
  if (reducciones == ip(51) && reducido < reducciones) parte = reducido;
  return parte;
}

void Calcular(EstadoCalculo& e, const FilaDirecta& r, int columna, double proporcion, const FilaDatos& fila) {
  auto C = [&](int b, int col) -> Currency& { return e.Casillas(b, col); };
  const Currency cero;
  const LeyEstimacion& ley = e.Ley().estimacion;
  const bool participacion = r.Participacion();
  const double s = ConPorcentaje(proporcion, r.porcentaje);
  const auto X = [&](Currency v) { return Escalar(s, v); };

  Matriz<Currency> A(kEntradas);
  Currency retenciones = participacion ? r.retencion : X(r.retencion);
  Currency pagos = participacion ? r.pagos : X(r.pagos);
  for (int j = 0; j < 9; ++j) {
    A(kIngresosExplotacion + j) = X(r.ingresos[j]);
    A(kTotalIngresos) += A(kIngresosExplotacion + j);
  }
  if (participacion) {
    A(kIngresosExplotacion) = A(kTotalIngresos) = r.netoAtribucion;
    retenciones = r.retencionesAtribucion;
    pagos = r.pagosAtribucion;
  }
  for (int j = 0; j < 27; ++j) {
    A(kPrimerGasto + j) = X(r.gastos[j]);
    A(kSumaGastos) += A(kPrimerGasto + j);
  }

  Currency c2805, c194 = C(casilla::ACT_DIFICIL_JUSTIFICACION, columna);
  if (!r.simplificada) {
    A(kProvisiones) = X(r.provisiones);
    A(kGastosNormal) = A(kSumaGastos) + A(kProvisiones);
    A(kRendimientoNeto) = A(kTotalIngresos) - A(kGastosNormal);
  } else {
    A(kDiferencia) = A(kTotalIngresos) - A(kSumaGastos);
    if (A(kDiferencia) > cero) {
      c2805 = A(kDiferencia);
      A(kDificilJustificacion) =
          DificilJustificacion(e, columna, A(kDiferencia), ley.dificilJustificacion, ley.dificilJustificacionMaxima);
      c194 += A(kDificilJustificacion);
      if (c194 > ley.dificilJustificacionMaxima) {
        A(kDificilJustificacion) -= c194 - ley.dificilJustificacionMaxima;
        c194 = ley.dificilJustificacionMaxima;
      }
    }
  }
  if (r.importeReduccion > cero) A(kReduccionIrregular) = X(r.importeReduccion);

  // With no income, the simplified expenses are 0 only when the lines are (a positive
  // difference is needed for any hard-to-justify expenses).
  const bool vacia =
      A(kTotalIngresos).EsCero() && (r.simplificada ? A(kSumaGastos) : A(kGastosNormal)).EsCero();
  const bool aEntidad = participacion && e.PasadaPreliminar == 0;
  // Whatever can fail comes before the first box changes.
  const int codigo = vacia ? 0 : CodigoTitular(e, columna, r.perceptor, r.contador);
  const int k = vacia ? 0 : ComprobarSlot(e, columna, r.perceptor);
  if (!vacia && r.simplificada && r.redGeneral &&
      (e.ModoPrueba == 2 || e.ReduccionActividadPerceptor(k, columna) == u'S'))
    A(kDificilJustificacion) = cero;
  if (r.simplificada) {
    A(kGastosSimplificada) = A(kSumaGastos) + A(kDificilJustificacion);
    A(kRendimientoNeto) = A(kTotalIngresos) - A(kGastosSimplificada);
  }
  A(kRendimientoReducido) = A(kRendimientoNeto) - A(kReduccionIrregular);
  const Currency gastos = A(kGastosNormal) + A(kGastosSimplificada);

  if (vacia) {
    // Withholdings and instalments of a row without income or expenses still reach the return:
    // nothing else does (no block, no perceptor).
    if (aEntidad) {
      C(casilla::RES_PAGOS_FRACCIONADOS, columna) += pagos;
      if (retenciones.EsCero()) return;
      A(kRetenciones) = retenciones;
      int bloque = columna;
      ingresos::EntidadAtribucion(e, bloque, columna, r.perceptor, r.nif, r.porcentaje, r.simplificada ? "DS" : "DN", A,
                        r.inicio, fila);
      return;
    }
    C(casilla::RES_RET_ACTIVIDADES, columna) += retenciones;
    C(casilla::RES_PAGOS_FRACCIONADOS, columna) += pagos;
    return;
  }

  int bloque = columna;
  if (!aEntidad && C(casilla::ACT_TITULAR, columna) > cero) {
    PedirHoja(e, columna, kBloqueDirecta);
    bloque = Casillas::kColumnaTrabajo;
  }

  C(casilla::ACT_RENDIMIENTOS_INTEGROS, columna) += A(kTotalIngresos);
  C(casilla::ACT_GASTOS_DEDUCIBLES, columna) += gastos;
  C(casilla::AE_DIFERENCIAS_POSITIVAS, columna) += c2805;
  C(casilla::ACT_DIFICIL_JUSTIFICACION, columna) = c194;

  const int slot = SlotPerceptor(e, columna, r.perceptor);
  const Currency reducido = A(kRendimientoReducido);
  if (reducido > cero) ImportePersonaActividad(e, columna, 23, reducido, QString());
  if (r.Inicio()) ImportePersonaActividad(e, columna, 13, reducido, r.perceptor);

  if (r.redGeneral && !participacion && e.ModoPrueba > 0) {
    e.IngresosPrueba(e.ModoPrueba, slot, columna) += A(kTotalIngresos);
    e.GastosPrueba(e.ModoPrueba, slot, columna) += gastos;
  }

  ActividadesDePerceptor& a = e.ActividadesPerceptor(slot, columna);
  a.RendimientoNetoActividad += A(kRendimientoNeto);
  C(casilla::AE_REDUCCION_IRREGULAR, columna) += A(kReduccionIrregular);
  if (!participacion) a.RendimientoActividadReducible += A(kRendimientoNeto);
  // In the trial passes too: the limits of other income read it there as in the return.
  a.RendimientoNetoPerceptor += reducido;
  a.ReduccionIrregularPerceptor += A(kReduccionIrregular);
  a.RendimientoActividadDeduccion += A(kRendimientoNeto);

  if (aEntidad) {
    A(kRetenciones) = retenciones;
    C(casilla::RES_PAGOS_FRACCIONADOS, columna) += pagos;
    A(kParteReducciones) = ParteReduccionesPrevias(e, columna, reducido);
    A(kRendimientoReducido) = A(kRendimientoNeto) - A(kReduccionIrregular) - A(kParteReducciones);
    ingresos::EntidadAtribucion(e, bloque, columna, r.perceptor, r.nif, r.porcentaje, r.simplificada ? "DS" : "DN", A,
                      r.inicio, fila);
    return;
  }

  C(casilla::RES_PAGOS_FRACCIONADOS, columna) += pagos;
  C(casilla::RES_RET_ACTIVIDADES, columna) += retenciones;
  C(casilla::RES_AE_DIRECTA, columna) += reducido;
  C(casilla::ACT_DIRECTA_NETO_PROPIO, columna) += reducido;

  C(casilla::ED_RETENCIONES, bloque) += retenciones;
  if (r.Inicio()) C(casilla::ACT_INICIO, bloque) = 1;
  C(casilla::ACT_TITULAR, bloque) = codigo;
  C(casilla::ACT_BLOQUE_261, bloque) = cero;
  C(casilla::ACT_MODALIDAD, bloque) = r.simplificada ? 2 : 1;
  C(casilla::ACT_EPIGRAFE, bloque) = r.contador;
  if (r.caja) C(casilla::ACT_CRITERIO_CAJA, bloque) = 1;
  if (r.derechosAutor) C(casilla::ACT_DERECHOS_AUTOR, bloque) = 1;
  for (int n = kIngresosExplotacion; n <= kUltimoGasto; ++n) C(casilla::ACT_DERECHOS_AUTOR + n, bloque) = A(n);
  for (int n = kSumaGastos; n <= kRendimientoReducido; ++n) C(casilla::ACT_DERECHOS_AUTOR + n, bloque) = A(n);
}

}  // namespace

void CalculoActividadDirecta(EstadoCalculo& e, const FilaDatos& fila, int columna, double proporcion,
                             const TablasDelContribuyente* tablas) {
  std::optional<FilaDirecta> r;
  if (!Paso(e, kRutina, [&] {
        thread_local FilasRecordadas<FilaDirecta, bool> leidas;
        r.emplace(leidas.Leer(tablas, fila, true, [&] { return FilaDirecta(fila); }));
        e.Casillas(casilla::MARCA_ANUALIDADES, columna) = 1;
      }))
    return;
  Paso(e, kRutina, [&] { Calcular(e, *r, columna, proporcion, fila); });
}

}  // namespace vex
