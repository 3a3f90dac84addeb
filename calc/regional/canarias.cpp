/*
 * Loads and computes the regional deductions of the Canary Islands for one column. Resolver reads
 * the amounts, rates and income limits of a law into LeyCanarias, which the rest reaches through
 * L. The load rules add up the user's rows into boxes; the deduction steps then turn those same
 * boxes, in place, from expenses or counts into amounts limited by income, maximum and quota.
 * Steps share the boxes, so their order matters: some clear or cap what an earlier one left.
 * Donations to non-profit entities take a detour through numbered deduction rows, which
 * DonativosCanarias reads and empties.
 */
#include "calc/regional/canarias.h"

#include "calc/core/estado_calculo.h"
#include "calc/regional/comunidades.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"

namespace vex {

// Reads each figure by its key, so a law changes the deductions through its parameter table and
// not through the steps below. A step that needs a new figure needs a field and a line in this
// method.
LeyCanarias LeyCanarias::Resolver(const TablaParametros& t) {
  LeyCanarias l;
  l.renta = LimiteDe(t, QStringLiteral("c05.renta"));
  l.culturaBase = t.Importe("c05.donaciones_cultura.base_maxima");
  l.culturaSegundaBase = t.Importe("c05.donaciones_cultura.segunda.base_maxima");
  l.cultura = t.Tasa("c05.donaciones_cultura.tipo");
  l.culturaLimite = t.Tasa("c05.donaciones_cultura.limite");
  l.ecologicas = t.Tasa("c05.donaciones_ecologicas.tipo");
  l.patrimonio = t.Tasa("c05.patrimonio_historico.tipo");
  l.inmuebles = t.Tasa("c05.inmuebles_bic.tipo");
  l.limiteCuota = t.Tasa("c05.donaciones.limite");
  l.donacionesTope = t.Importe("c05.donaciones.maximo");
  l.estudios = t.Importe("c05.estudios");
  l.estudiosRentaBaja = t.Importe("c05.estudios.renta_baja");
  l.estudiosRenta = Limite::Leer(t, "c05.estudios.renta");
  l.estudiosLimite = t.Tasa("c05.estudios.limite");
  l.traslado = t.Importe("c05.traslado_isla");
  // The move has its own income limit where the table defines the individual key; otherwise it
  // takes the family deductions' limit, so renta must be read before this line.
  l.trasladoRenta = t.Buscar(QStringLiteral("c05.traslado_isla.renta.individual"))
                        ? LimiteDe(t, QStringLiteral("c05.traslado_isla.renta"))
                        : l.renta;
  // The first and second child, the third, the fourth, the fifth and later.
  l.nacimientos = {{0, t.Importe("c05.nacimiento.1"), casilla::NACIMIENTOS_PRIMERO_SEGUNDO_CANARIAS},
                   {3, t.Importe("c05.nacimiento.3"), casilla::NACIMIENTOS_TERCERO_CANARIAS},
                   {4, t.Importe("c05.nacimiento.4"), casilla::NACIMIENTOS_CUARTO_CANARIAS},
                   {5, t.Importe("c05.nacimiento.5"), 0}};
  l.discapacidad = t.Importe("c05.discapacidad_contribuyente");
  l.mayores65 = t.Importe("c05.mayor_65");
  l.numerosaGeneral = t.Importe("c05.familia_numerosa.general");
  l.numerosaEspecial = t.Importe("c05.familia_numerosa.especial");
  l.numerosaGeneralDiscapacidad = t.Importe("c05.familia_numerosa.general.discapacidad");
  l.numerosaEspecialDiscapacidad = t.Importe("c05.familia_numerosa.especial.discapacidad");
  // FamiliaNumerosa compares with a strict greater-than, so a person at exactly this degree does
  // not get the disability amount.
  l.numerosaGrado = t.Entero("c05.familia_numerosa.grado");
  l.educacionTope = t.Importe("c05.educacion.maximo");
  l.educacionTopeAdicional = t.Importe("c05.educacion.maximo.adicional");
  l.alquilerRenta = LimiteDe(t, QStringLiteral("c05.alquiler.renta"));
  l.alquilerParteBase = t.Tasa("c05.alquiler.parte_base");
  l.alquiler = t.Tasa("c05.alquiler.tipo");
  l.alquilerBase = t.Importe("c05.alquiler.base_maxima");
  l.viviendaRenta = Limite::Leer(t, "c05.vivienda.renta");
  l.viviendaRentaBaja = Limite::Leer(t, "c05.vivienda.renta_baja");
  l.vivienda = t.Tasa("c05.vivienda.tipo");
  l.viviendaReducido = t.Tasa("c05.vivienda.tipo.reducido");
  l.viviendaObras = t.Tasa("c05.vivienda.obras.tipo");
  l.desempleo = t.Importe("c05.desempleo");
  l.desempleoMinimo = Limite::Leer(t, "c05.desempleo.trabajo.minimo");
  l.desempleoMaximo = Limite::Leer(t, "c05.desempleo.trabajo.maximo");
  l.desempleoOtras = Limite::Leer(t, "c05.desempleo.otras_rentas");
  l.rehabilitacionBase = t.Importe("c05.rehabilitacion.base_maxima");
  l.rehabilitacionBaseIndividual = t.Importe("c05.rehabilitacion.base_maxima.individual");
  l.rehabilitacion = t.Tasa("c05.rehabilitacion.tipo");
  l.limiteConjunto = t.Tasa("c05.limite_conjunto");
  l.enfermedad = t.Tasa("c05.enfermedad.tipo");
  l.enfermedadConjunta = t.Importe("c05.enfermedad.maximo.conjunta");
  l.enfermedadTope = t.Importe("c05.enfermedad.maximo");
  l.enfermedadDiscapacidad = t.Importe("c05.enfermedad.maximo.discapacidad");
  l.enfermedadGrado = t.Entero("c05.enfermedad.grado");
  l.dacionRenta = LimiteDe(t, QStringLiteral("c05.dacion_pago.renta"));
  l.dacionTope = t.Importe("c05.dacion_pago.maximo");
  l.dacion = t.Tasa("c05.dacion_pago.tipo");
  l.seguros = t.Tasa("c05.seguros_impago.tipo");
  l.segurosTope = t.Importe("c05.seguros_impago.maximo");
  // The keys number their bands from 1 and the arrays from 0: i = 2 reads
  // c05.alza_precios.importe.3 into precios[2]. CargarDonacionVivienda and AlzaPrecios rely on
  // that position.
  for (int i = 0; i < 3; ++i) {
    // Importe receives a pointer into a temporary byte array, which lives until the full
    // expression ends and so outlasts the call.
    const auto leer = [&](const QString& n) { return t.Importe(n.arg(i + 1).toLatin1().constData()); };
    l.precios[i] = leer(QStringLiteral("c05.alza_precios.importe.%1"));
    l.preciosIndividual[i] = Limite::Leer(t, QStringLiteral("c05.alza_precios.individual.%1").arg(i + 1));
    l.preciosConjunta[i] = Limite::Leer(t, QStringLiteral("c05.alza_precios.conjunta.%1").arg(i + 1));
    l.donacionVivienda[i] = leer(QStringLiteral("c05.donacion_vivienda.maximo.%1"));
  }
  l.acogimiento = t.Importe("c05.acogimiento");
  l.acogimientoDias = t.Entero("c05.acogimiento.dias");
  l.donativosLimite = t.Tasa("c05.donativos.limite");
  l.donativosTramo = t.Importe("c05.donativos.primeros");
  l.donativosPrimeros = t.Tasa("c05.donativos.tipo.primeros");
  l.donativosNuevos = t.Tasa("c05.donativos.tipo");
  l.donativosRecurrentes = t.Tasa("c05.donativos.tipo.recurrente");
  return l;
}

namespace {

// The figures are those of the law of the calculation at hand, so a step must ask for them through
// its own state.
const LeyCanarias& L(const EstadoCalculo& e) { return Figuras<LeyCanarias>(e.Ley()); }

// A field that holds nothing but spaces counts as blank too.
bool EnBlanco(const CargaFila& k, const char* campo) { return k.Texto(QLatin1String(campo)).trimmed().isEmpty(); }

// ---- Loading ----

void CargarEducacion(CargaFila& k) {
  const Currency a = k.ParteDe(QStringLiteral("GastosEducacionInfantilCanarias"));
  if (!(a > Currency())) return;
  // The total tells Educacion that there is something to compute; that step later rebuilds it from
  // the boxes filled below, once each has been capped.
  k.C(casilla::DED_EDUCACION_CANARIAS) += a;
  // The first amount goes to the first box and a further one to the second, because Educacion caps
  // the two with different maxima.
  k.C(k.C(casilla::EDUCACION_CANARIAS_1).EsCero() ? casilla::EDUCACION_CANARIAS_1 : casilla::EDUCACION_CANARIAS_2) = a;
}

// Up to three insured rentals, each in a group of four boxes; a later one reuses the third.
void CargarSeguro(CargaFila& k) {
  const Currency a = k.ParteDe(QStringLiteral("SegurosCreditoCanarias"));
  if (!(a > Currency())) return;
  k.C(casilla::DED_SEGUROS_IMPAGO_CANARIAS) += a;
  // A group is free while its first box is zero, as that is where the row's Contador goes. The
  // four boxes must be consecutive: the counter, a mark for a filled NifPaisResidencia, a mark for
  // a blank RefCatastralCanarias, and the amount.
  const int grupo = k.C(casilla::SEGURO_IMPAGO_GRUPO_1).EsCero()   ? casilla::SEGURO_IMPAGO_GRUPO_1
                    : k.C(casilla::SEGURO_IMPAGO_GRUPO_2).EsCero() ? casilla::SEGURO_IMPAGO_GRUPO_2
                                                                   : casilla::SEGURO_IMPAGO_GRUPO_3;
  k.C(grupo) = k.Importe(QStringLiteral("Contador"));
  if (!EnBlanco(k, "NifPaisResidencia")) k.C(grupo + 1) = 1;
  if (EnBlanco(k, "RefCatastralCanarias")) k.C(grupo + 2) = 1;
  // Added and not assigned, so a fourth rental keeps the third one's money in the shared group
  // although its counter replaces the earlier one.
  k.C(grupo + 3) += a;
  k.C(casilla::SEGURO_IMPAGO_TOTAL) += a;
}

// The same share feeds the deduction box, which the DacionEnPago step turns into the deduction,
// and a second box that the step leaves as loaded.
void CargarDacionEnPago(CargaFila& k) {
  const Currency a = k.ParteDe(QStringLiteral("AlquilerDacionPagoCanarias"));
  if (!(a > Currency())) return;
  k.C(casilla::DED_DACION_PAGO_CANARIAS) += a;
  k.C(casilla::ALQUILER_DACION_PAGO_CANARIAS) += a;
  k.AnotarDacionEnPago(a);
}

// Grants the amount in proportion to the days, counted up to acogimientoDias. With a limit of 200
// days, for instance, 50 days give a quarter of the share and 300 give all of it. Rows add up in
// the deduction, while the share box takes the last row's value. The limit is a divisor, so the
// table must give it above zero.
void CargarAcogimiento(CargaFila& k) {
  const Currency dias = k.Importe(QStringLiteral("NumeroDiasAcogimientoCanarias"));
  if (!(dias > Currency())) return;
  const LeyCanarias& ley = L(k.e);
  const Currency importe = k.Parte(ley.acogimiento);
  const double d = std::min(dias.ADouble(), double(ley.acogimientoDias));
  k.C(casilla::DED_ACOGIMIENTO_CANARIAS) += RedondearImporte(importe.ADouble() * d / ley.acogimientoDias);
  k.C(casilla::PARTE_ACOGIMIENTO_CANARIAS) = Currency::DesdeDouble(k.parte);
  k.C(casilla::MARCA_ACOGIMIENTO_CANARIAS) = 1;
}

// A donation to a non-profit entity becomes a deduction row of its code: the first free row
// from the code's start row up to 89. With every row taken it adds to the last row of its
// code, so no donation is lost; without one of its code, to a free one of the rows 90 and 80.
void CargarDonativo(CargaFila& k) {
  const Currency importe = k.Importe(QStringLiteral("DonacionesSinLucroCanarias"));
  if (!(importe > Currency())) return;
  const Currency a = k.Parte(importe);
  const bool primera = k.Es(QStringLiteral("PrimeraVezSinLucroCanarias"), QStringLiteral("Sí"));
  // This box and the next one receive amounts donated, not a deduction. DonativosCanarias later
  // resets this one and computes it from the rows.
  k.C(casilla::DED_DONACIONES_ECOLOGICAS_ONG_CANARIAS) += a;
  k.C(primera ? casilla::DONATIVOS_SIN_LUCRO_PRIMERA_CANARIAS : casilla::DONATIVOS_SIN_LUCRO_RECURRENTES_CANARIAS) += a;
  const LeyCanarias& ley = L(k.e);
  const QString codigo = primera ? QStringLiteral("Z") : QStringLiteral("Y");
  // The rate travels with the row, since DonativosCanarias applies it from there to what exceeds
  // the first tranche.
  const Currency tasa = Currency::DesdeDouble(primera ? ley.donativosNuevos : ley.donativosRecurrentes);
  const auto fila = [&](int f) -> FilaDeduccion& { return k.e.FilasDeduccion(f, k.columna); };
  // First-time donations start at row 86 and recurrent ones at 81, so the latter may run on into
  // 86 to 89 once their own rows are full.
  for (int f = primera ? 86 : 81; f < 90; ++f)
    if (fila(f).Codigo.isEmpty()) {
      fila(f).Base = a;
      fila(f).Tipo = tasa;
      fila(f).Codigo = codigo;
      return;
    }
  // Adding to an existing row leaves its rate alone: under one law the same code has the same
  // rate.
  for (int f = 89; f >= 81; --f)
    if (fila(f).Codigo == codigo) {
      fila(f).Base += a;
      return;
    }
  // DonativosCanarias scans rows 80 to 90, so an amount placed in either of these two counts like
  // the others.
  for (int f : {90, 80})
    if (fila(f).Codigo.isEmpty() || fila(f).Codigo == codigo) {
      fila(f).Base += a;
      fila(f).Tipo = tasa;
      fila(f).Codigo = codigo;
      return;
    }
}

// Counts moves, not money; the Traslado step multiplies the count by the amount for each.
void CargarTraslado(CargaFila& k) {
  if (k.Es(QStringLiteral("TrasladoIslasCanarias"), QStringLiteral("Sí")))
    k.C(casilla::DED_TRASLADO_ISLA_CANARIAS) += 1;
}

// Cash to descendants for their first dwelling, at the row's percentage, capped by donee.
void CargarDonacionVivienda(CargaFila& k) {
  const Currency p = k.Importe(QStringLiteral("PorcentajeDonacionCanarias"));
  if (!(p > Currency())) return;
  const LeyCanarias& ley = L(k.e);
  // The maximum grows with the donees: two of them double it, and a row with none gets a limit of
  // zero and so no deduction.
  const double donatarios = k.Importe(QStringLiteral("NumeroDonatariosCanarias")).ADouble();
  Currency limite = RedondearImporte(ley.donacionVivienda[0].ADouble() * donatarios);
  // The percentage picks the maximum as well as the rate: 3 takes the third one and writes 2 in
  // the tranche box, 2 takes the second and writes 1, and other values keep the first and leave
  // the box alone.
  if (p == Currency(3)) {
    limite = RedondearImporte(ley.donacionVivienda[2].ADouble() * donatarios);
    k.C(casilla::TRAMO_DONACION_VIVIENDA_CANARIAS) = 2;
  } else if (p == Currency(2)) {
    limite = RedondearImporte(ley.donacionVivienda[1].ADouble() * donatarios);
    k.C(casilla::TRAMO_DONACION_VIVIENDA_CANARIAS) = 1;
  }
  const Currency d = k.ParteDe(QStringLiteral("DonacionMetalicoCanarias"));
  k.C(casilla::BASE_DONACION_VIVIENDA_CANARIAS) += d;
  // The cap applies to each row before it is added. The percentage is a whole number, hence the
  // division by 100: with p = 3 and 10,000 given, 300 is compared with the limit.
  k.C(casilla::DED_DONACION_VIVIENDA_CANARIAS) += std::min(RedondearImporte(d.ADouble() * p.ADouble() / 100), limite);
}

void CargarAlquiler(CargaFila& k) {
  const Currency renta = k.ParteDe(QStringLiteral("AlquilerCanarias"));
  if (!(renta > Currency())) return;
  // A rental leaves its trace in the counter box or in the mark box, depending on whether it has a
  // cadastral reference, so the first place is free when both are empty. This must be read before
  // either is written.
  const bool primero =
      k.C(casilla::CONTADOR_ALQUILER_CANARIAS_1).EsCero() && k.C(casilla::MARCA_FILA_CANARIAS).EsCero();
  k.C(casilla::DED_ALQUILER_CANARIAS) += renta;
  k.AnotarArrendamiento(renta);
  const Currency contador = k.Importe(QStringLiteral("Contador"));
  // With a reference the row's counter is kept; without one, two marks are set instead. Rentals
  // after the first share the second set of boxes.
  if (!EnBlanco(k, "RefCatastralCanarias")) {
    k.C(primero ? casilla::CONTADOR_ALQUILER_CANARIAS_1 : casilla::CONTADOR_ALQUILER_CANARIAS_2) = contador;
  } else {
    k.C(primero ? casilla::MARCA_FILA_CANARIAS : casilla::MARCA_ALQUILER_CANARIAS_2) = 1;
    k.C(primero ? casilla::MARCA_ALQUILER_CANARIAS_1_B : casilla::MARCA_ALQUILER_CANARIAS_2_B) = 1;
  }
}

void CargarDesempleo(CargaFila& k) {
  // The first letter says whose row it is, D or C; a row with another value does not count.
  const QString c = k.Texto(QStringLiteral("DesempleadosCanarias")).left(1);
  if (c != u'D' && c != u'C') return;
  // A column of one person takes that person's rows, while a column with no person takes both, so
  // one D row and one C row give the amount twice there.
  const QString pc = k.Persona();
  if (pc.isEmpty() || pc == c) k.C(casilla::DED_DESEMPLEADOS_CANARIAS) += L(k.e).desempleo;
}

// Lists which box each field of a row adds to. Some boxes start as something other than what they
// end as: the over-65 and disability boxes receive counts, and the studies box a quantity, that
// the deduction steps later multiply. Sickness expenses go to two boxes, because Enfermedad turns
// the first into the deduction while the second keeps the expense.
ReglasCarga ConstruirCarga(const Ley& l) {
  using namespace regla;
  const LeyCanarias& ley = Figuras<LeyCanarias>(l);
  return {
      SumarParte(QStringLiteral("GastosEnfermedadCanarias"), casilla::DED_ENFERMEDAD_CANARIAS),
      SumarParte(QStringLiteral("GastosEnfermedadCanarias"), casilla::GASTOS_ENFERMEDAD_CANARIAS),
      SumarParte(QStringLiteral("ObrasReformaViviendaCanarias"), casilla::DED_REHABILITACION_VIVIENDA_CANARIAS),
      SumarParte(QStringLiteral("Donaciones50000Canarias"), casilla::DED_DONACIONES_CULTURA_CANARIAS),
      SumarParte(QStringLiteral("Donaciones3000Canarias"), casilla::DONACIONES_CULTURA_CANARIAS_2),
      Propia(CargarEducacion),
      Propia(CargarSeguro),
      Propia(CargarDacionEnPago),
      Propia(CargarAcogimiento),
      Propia(CargarDonativo),
      SumarParte(QStringLiteral("DonacionEcologicaCanarias"), casilla::DED_DONACIONES_ECOLOGICAS_CANARIAS),
      SumarParte(QStringLiteral("DonacionPatrimonioCanarias"), casilla::DED_PATRIMONIO_HISTORICO_CANARIAS),
      SumarParte(QStringLiteral("GastosInmueblesCanarias"), casilla::DED_BIC_CANARIAS),
      SumarParte(QStringLiteral("EstudiosFueraCanarias"), casilla::DED_ESTUDIOS_CANARIAS),
      Propia(CargarTraslado),
      Propia(CargarDonacionVivienda),
      HijosOrden(QStringLiteral("HijosCanarias"), QStringLiteral("NumeroOrdenCanarias"), ley.nacimientos,
                 casilla::DED_NACIMIENTO_CANARIAS, casilla::PARTE_NACIMIENTO_CANARIAS),
      SumarEntero(QStringLiteral("ContribuyenteCanarias"), casilla::CONTRIBUYENTES_MAYORES_65_CANARIAS),
      SumarEntero(QStringLiteral("MinusvalidoCanarias"), casilla::CONTRIBUYENTES_DISCAPACITADOS_CANARIAS),
      Propia(CargarAlquiler),
      Propia(CargarDesempleo),
      MarcaSi(QStringLiteral("AplicaMonoParentalCanarias"), QStringLiteral("Sí"), casilla::MARCA_MONOPARENTAL, 1),
  };
}

// ---- Computing ----

// The general plus savings base within a limit.
bool Dentro(const ColumnaAutonomica& k, const LimiteLegal& limite) {
  return Cumple(k, k.Suma({casilla::BI_GENERAL, casilla::BI_AHORRO}), limite);
}

// The income test shared by Estudios, Nacimientos, Guarderia and Educacion; Traslado, Alquiler,
// Vivienda and DacionEnPago have limits of their own.
bool RentaFamiliar(const ColumnaAutonomica& k) { return Dentro(k, L(k.e).renta); }

// A share of the CUOTA_INTEGRA_AUT box as it stands, without subtracting the deductions computed
// before.
Currency ParteCuota(const ColumnaAutonomica& k, double parte) {
  return ParteDe(k.C(casilla::CUOTA_INTEGRA_AUT), parte);
}

// Two kinds of donation with one rate and a single share of the quota. The first is capped at its
// base, multiplied by the rate and limited to the share; the second gets what is left of it. With
// a share of 100 and a first deduction of 70, the second can reach 30.
void Cultura(ColumnaAutonomica& k) {
  const LeyCanarias& ley = L(k.e);
  // The deduction box still holds the donated amount here. It is copied before the cap, so the
  // base box shows what was given.
  k.C(casilla::BASE_DONACIONES_CULTURA_CANARIAS) = k.C(casilla::DED_DONACIONES_CULTURA_CANARIAS);
  k.Tope(casilla::DED_DONACIONES_CULTURA_CANARIAS, ley.culturaBase);
  k.Tasa(casilla::DED_DONACIONES_CULTURA_CANARIAS, ley.cultura);
  const Currency limite = ParteCuota(k, ley.culturaLimite);
  k.Tope(casilla::DED_DONACIONES_CULTURA_CANARIAS, limite);
  // Floored at zero so that the cap on the second donation cannot be negative.
  const Currency queda = std::max(limite - k.C(casilla::DED_DONACIONES_CULTURA_CANARIAS), Currency());
  k.C(casilla::BASE_DONACIONES_CULTURA_CANARIAS_2) = k.C(casilla::DONACIONES_CULTURA_CANARIAS_2);
  k.Tope(casilla::DONACIONES_CULTURA_CANARIAS_2, ley.culturaSegundaBase);
  k.Tasa(casilla::DONACIONES_CULTURA_CANARIAS_2, ley.cultura);
  k.Tope(casilla::DONACIONES_CULTURA_CANARIAS_2, queda);
  // From here the first box holds the sum of both kinds, and the quota limit applies to that sum.
  k.C(casilla::DED_DONACIONES_CULTURA_CANARIAS) += k.C(casilla::DONACIONES_CULTURA_CANARIAS_2);
  k.LimitarACuota(casilla::DED_DONACIONES_CULTURA_CANARIAS);
  // When nothing is left to deduct the bases go too, so none stays without its deduction.
  if (k.C(casilla::DED_DONACIONES_CULTURA_CANARIAS).EsCero())
    Limpiar(k, {casilla::BASE_DONACIONES_CULTURA_CANARIAS, casilla::BASE_DONACIONES_CULTURA_CANARIAS_2});
}

// A donation at its rate within a share of the quota (and an amount where it has one).
void Donacion(ColumnaAutonomica& k, int casilla, int base, double tasa, std::optional<Currency> tope) {
  // On entry the box holds the donated amount and on exit the deduction, so the base must be
  // copied first. The caps come after the rate because they limit the deduction and not the
  // donation: 1,000 at 20 per cent with a quota share of 150 gives 150.
  if (!(k.C(casilla) > Currency())) return;
  k.C(base) = k.C(casilla);
  k.Tasa(casilla, tasa);
  k.Tope(casilla, ParteCuota(k, L(k.e).limiteCuota));
  if (tope) k.Tope(casilla, *tope);
  k.LimitarACuota(casilla);
}

// The three use the same quota share, but each is measured against it separately. The last has no
// fixed maximum and can be cut again in LimiteConjunto.
void Donaciones(ColumnaAutonomica& k) {
  const LeyCanarias& ley = L(k.e);
  Donacion(k, casilla::DED_DONACIONES_ECOLOGICAS_CANARIAS, casilla::BASE_DONACIONES_ECOLOGICAS_CANARIAS, ley.ecologicas,
           ley.donacionesTope);
  Donacion(k, casilla::DED_PATRIMONIO_HISTORICO_CANARIAS, casilla::BASE_PATRIMONIO_HISTORICO_CANARIAS, ley.patrimonio,
           ley.donacionesTope);
  Donacion(k, casilla::DED_BIC_CANARIAS, casilla::BASE_BIC_CANARIAS, ley.inmuebles, std::nullopt);
}

void Estudios(ColumnaAutonomica& k) {
  if (!(k.C(casilla::DED_ESTUDIOS_CANARIAS) > Currency())) return;
  const LeyCanarias& ley = L(k.e);
  k.C(casilla::BASE_ESTUDIOS_CANARIAS) = k.C(casilla::DED_ESTUDIOS_CANARIAS);
  k.C(casilla::MARCA_ESTUDIOS_CANARIAS) = 1;
  // Two different incomes are at work: the BL bases choose between the two amounts, and the BI
  // bases, through RentaFamiliar, decide whether there is a deduction at all.
  const Currency importe = ley.estudiosRenta.Cumple(k.Suma({casilla::BL_GENERAL, casilla::BL_AHORRO}))
                               ? ley.estudiosRentaBaja
                               : ley.estudios;
  // The box arrives with a quantity and leaves with money: 2 at an amount of 100 would be 200. The
  // quantity was copied to the base box beforehand, as this line overwrites it.
  k.C(casilla::DED_ESTUDIOS_CANARIAS) =
      RedondearImporte(k.C(casilla::DED_ESTUDIOS_CANARIAS).ADouble() * importe.ADouble());
  if (RentaFamiliar(k))
    k.Tope(casilla::DED_ESTUDIOS_CANARIAS, ParteCuota(k, ley.estudiosLimite));
  else
    k.C(casilla::DED_ESTUDIOS_CANARIAS) = Currency();
  k.LimitarACuota(casilla::DED_ESTUDIOS_CANARIAS);
}

// The move to another island for work: per move, at most the column's work and activity
// income, in the part of the base that the quota's amounts cover.
void Traslado(ColumnaAutonomica& k) {
  if (!(k.C(casilla::DED_TRASLADO_ISLA_CANARIAS) > Currency())) return;
  // Its limit is not the family deductions' one (39000 / 52000 in 2022 against 42900 / 57200).
  if (!Dentro(k, L(k.e).trasladoRenta)) {
    k.C(casilla::DED_TRASLADO_ISLA_CANARIAS) = Currency();
    return;
  }
  // Turns the count of moves into money: two moves at an amount of 300 would be 600.
  k.C(casilla::DED_TRASLADO_ISLA_CANARIAS) =
      RedondearImporte(L(k.e).traslado.ADouble() * k.C(casilla::DED_TRASLADO_ISLA_CANARIAS).ADouble());
  Currency limite = k.Suma({casilla::RES_TRAB_NETO_REDUCIDO, casilla::RES_AE_NETO_DIRECTA,
                            casilla::RES_AE_NETO_OBJETIVA, casilla::RES_AE_NETO_AGRARIA});
  // Scales the income to the part of the general base found in the two RES_GRAV boxes. With income
  // of 20,000, a base of 25,000 and 5,000 in those boxes, the limit is 4,000. A base of zero or
  // less is not used as a divisor, and the limit then stays at the full income.
  if (k.C(casilla::BI_GENERAL) > Currency())
    limite =
        RedondearImporte(limite.ADouble() *
                         k.Suma({casilla::RES_GRAV_BASE_GENERAL_AUT, casilla::RES_GRAV_BASE_GENERAL_AUT_2}).ADouble() /
                         k.C(casilla::BI_GENERAL).ADouble());
  k.Tope(casilla::DED_TRASLADO_ISLA_CANARIAS, limite);
}

// The children born in the year by their birth order, when no row gave the amount.
void Nacimientos(ColumnaAutonomica& k) {
  // An amount loaded from the rows takes precedence; this branch works from the number of births
  // when the box is empty.
  if (k.C(casilla::DED_NACIMIENTO_CANARIAS).EsCero() && k.C(casilla::HIJOS_NACIDOS) > Currency()) {
    // Currency counts in ten-thousandths, so the integer division leaves the whole number of
    // children and drops decimals.
    const int hijos = int(k.C(casilla::HIJOS_NACIDOS).Diezmilesimas() / Currency::kEscala);
    // The box gives the order of the last child, so the start moves back for two or three births.
    // With a last order of 4 and two births, the loop pays orders 3 and 4.
    int orden = int(k.C(casilla::ORDEN_ULTIMO_HIJO).Diezmilesimas() / Currency::kEscala) - (hijos == 2   ? 1
                                                                                            : hijos == 3 ? 2
                                                                                                         : 0);
    Currency total;
    for (int i = 0; i < hijos; ++i, ++orden) {
      const TramoOrden& t = TramoDeOrden(L(k.e).nacimientos, orden);
      total += t.importe;
      // The band for the fifth child and later has 0 as its counter, meaning that there is no box
      // to add to.
      if (t.contador > 0) k.C(t.contador) += 1;
    }
    k.C(casilla::DED_NACIMIENTO_CANARIAS) = total;
    k.C(casilla::PARTE_NACIMIENTO_CANARIAS) = 1;
    // An individual column takes half of the amount and half of each birth counter, so a single
    // birth shows as 0.5.
    if (k.Individual()) {
      k.C(casilla::DED_NACIMIENTO_CANARIAS) = RedondearImporte(total.ADouble() / 2);
      for (int b : {casilla::NACIMIENTOS_PRIMERO_SEGUNDO_CANARIAS, casilla::NACIMIENTOS_TERCERO_CANARIAS,
                    casilla::NACIMIENTOS_CUARTO_CANARIAS})
        k.C(b) = Currency::DesdeDouble(k.C(b).ADouble() / 2);
    }
    // Zeroed so that the sum below adds nothing to an amount worked out from the birth data.
    k.C(casilla::DED_NACIMIENTO_DISCAPACIDAD_CANARIAS) = Currency();
  }
  // The income test comes last because it applies to both origins of the amount, the loaded rows
  // and the birth data.
  if (RentaFamiliar(k)) {
    k.C(casilla::DED_NACIMIENTO_CANARIAS) += k.C(casilla::DED_NACIMIENTO_DISCAPACIDAD_CANARIAS);
    k.LimitarACuota(casilla::DED_NACIMIENTO_CANARIAS);
  } else {
    Limpiar(k, {casilla::DED_NACIMIENTO_CANARIAS, casilla::DED_NACIMIENTO_DISCAPACIDAD_CANARIAS});
  }
}

// The two boxes hold a number of people first and money afterwards: 2 people at 100 would be 200.
// Running the step twice over the same boxes would multiply the money again. There is no income
// test here; Educacion, later in the block, clears both when the family limit is exceeded.
void DiscapacidadYMayores(ColumnaAutonomica& k) {
  const LeyCanarias& ley = L(k.e);
  // The count loaded from the rows wins; when it is zero, the count comes from another box of the
  // column. The over-65 box below works in the same way.
  if (k.C(casilla::CONTRIBUYENTES_DISCAPACITADOS_CANARIAS).EsCero())
    k.C(casilla::CONTRIBUYENTES_DISCAPACITADOS_CANARIAS) = k.C(casilla::DESCENDIENTES_DISCAPACITADOS);
  if (k.C(casilla::CONTRIBUYENTES_MAYORES_65_CANARIAS).EsCero())
    k.C(casilla::CONTRIBUYENTES_MAYORES_65_CANARIAS) = k.C(casilla::CONTRIBUYENTES_MINIMO);
  k.C(casilla::CONTRIBUYENTES_DISCAPACITADOS_CANARIAS) =
      RedondearImporte(ley.discapacidad.ADouble() * k.C(casilla::CONTRIBUYENTES_DISCAPACITADOS_CANARIAS).ADouble());
  k.LimitarACuota(casilla::CONTRIBUYENTES_DISCAPACITADOS_CANARIAS);
  k.C(casilla::CONTRIBUYENTES_MAYORES_65_CANARIAS) =
      RedondearImporte(ley.mayores65.ADouble() * k.C(casilla::CONTRIBUYENTES_MAYORES_65_CANARIAS).ADouble());
  k.LimitarACuota(casilla::CONTRIBUYENTES_MAYORES_65_CANARIAS);
}

// The grade picks the amount, 1 for the general family and above 1 for the special one, each with
// a variant for disability. A grade of zero leaves the amount at zero. The result is added to what
// the box already holds.
void FamiliaNumerosa(ColumnaAutonomica& k) {
  const LeyCanarias& ley = L(k.e);
  const EstadoCalculo& e = k.e;
  // One of the three conditions is enough: the declarant's degree, the spouse's, or a value in the
  // child's degree box.
  const bool discapacidad = e.DiscapacidadDeclarante > ley.numerosaGrado || e.DiscapacidadConyuge > ley.numerosaGrado ||
                            k.C(casilla::GRADO_DISCAPACIDAD_HIJO_CANARIAS) > Currency();
  Currency importe;
  if (e.GradoFamiliaNumerosa == 1) {
    importe = discapacidad ? ley.numerosaGeneralDiscapacidad : ley.numerosaGeneral;
    k.C(casilla::MARCA_NUMEROSA_GENERAL_CANARIAS) = 1;
  } else if (e.GradoFamiliaNumerosa > 1) {
    importe = discapacidad ? ley.numerosaEspecialDiscapacidad : ley.numerosaEspecial;
    k.C(casilla::MARCA_NUMEROSA_ESPECIAL_CANARIAS) = 1;
  }
  double factor = 1;
  // Starts at 2 and becomes 1 when there is no spouse, or when an individual column finds that the
  // other person's amount 29 is zero.
  k.C(casilla::MARCA_NUMEROSA_COMPARTIDA_CANARIAS) = 2;
  if (k.Individual() && (e.HayConyuge || k.C(casilla::MARCA_ASCENDIENTES) == Currency(1))) {
    factor = 0.5;
    const QString pc = k.Persona();
    // Each person looks at the other: D at person 2 and C at person 1. A zero there means that
    // nothing is shared, so an amount of 200 stays at 200 instead of dropping to 100.
    if ((pc == u'D' && e.ImportesPersona(2).Importe(29).EsCero()) ||
        (pc == u'C' && e.ImportesPersona(1).Importe(29).EsCero())) {
      factor = 1;
      k.C(casilla::MARCA_NUMEROSA_COMPARTIDA_CANARIAS) = 1;
    }
  }
  if (!e.HayConyuge) k.C(casilla::MARCA_NUMEROSA_COMPARTIDA_CANARIAS) = 1;
  k.C(casilla::DED_FAMILIA_NUMEROSA_CANARIAS) += RedondearImporte(importe * factor);
  // This mark wipes the whole box, including what it held before this step.
  if (k.C(casilla::MARCA_TITULO_CADUCADO) == Currency(1)) k.C(casilla::DED_FAMILIA_NUMEROSA_CANARIAS) = Currency();
  k.LimitarACuota(casilla::DED_FAMILIA_NUMEROSA_CANARIAS);
  // A zero, whatever its cause, also removes the marks, so that none stays without an amount.
  if (k.C(casilla::DED_FAMILIA_NUMEROSA_CANARIAS).EsCero())
    Limpiar(k, {casilla::MARCA_NUMEROSA_GENERAL_CANARIAS, casilla::MARCA_NUMEROSA_ESPECIAL_CANARIAS,
                casilla::MARCA_NUMEROSA_COMPARTIDA_CANARIAS});
}

void Guarderia(ColumnaAutonomica& k) {
  if (k.C(casilla::DED_GUARDERIA_CANARIAS) > Currency()) {
    if (RentaFamiliar(k)) {
      // A joint column replaces its own amount by the spouses' figure 24 before the quota limit,
      // so the limit applies to the replacement.
      if (k.Conjunta()) k.C(casilla::DED_GUARDERIA_CANARIAS) = k.DeLosConyuges(24);
      k.LimitarACuota(casilla::DED_GUARDERIA_CANARIAS);
    } else {
      k.C(casilla::DED_GUARDERIA_CANARIAS) = Currency();
    }
  }
  // This test stands outside the block above, so it catches a box that was empty from the start,
  // one refused for income and one that the quota reduced to zero.
  if (k.C(casilla::DED_GUARDERIA_CANARIAS).EsCero())
    Limpiar(k, {casilla::GUARDERIA_CANARIAS, casilla::GUARDERIA_CANARIAS_1, casilla::GUARDERIA_CANARIAS_1_COMPARTIDA,
                casilla::GUARDERIA_CANARIAS_2, casilla::GUARDERIA_CANARIAS_2_COMPARTIDA});
}

// Besides education, this step applies the family income limit for others. Above the limit it
// drops the results of DiscapacidadYMayores and the sickness expenses, which Enfermedad then finds
// at zero. It must therefore run after the first of those steps and before the second.
void Educacion(ColumnaAutonomica& k) {
  if (!RentaFamiliar(k)) {
    Limpiar(k, {casilla::CONTRIBUYENTES_DISCAPACITADOS_CANARIAS, casilla::CONTRIBUYENTES_MAYORES_65_CANARIAS,
                casilla::DED_EDUCACION_CANARIAS, casilla::DED_MONOPARENTAL_CANARIAS,
                casilla::DED_FAMILIARES_DISCAPACIDAD_CANARIAS, casilla::DED_ENFERMEDAD_CANARIAS});
    return;
  }
  const LeyCanarias& ley = L(k.e);
  // With nothing in RES_MIN_DESCENDIENTES there is no education deduction, and the block below is
  // skipped.
  if (k.C(casilla::RES_MIN_DESCENDIENTES).EsCero()) k.C(casilla::DED_EDUCACION_CANARIAS) = Currency();
  if (k.C(casilla::DED_EDUCACION_CANARIAS) > Currency()) {
    k.Tope(casilla::EDUCACION_CANARIAS_1, ley.educacionTope);
    // Unless tributacion is C and there is a spouse, the first amount moves to the individual box.
    // It is emptied at its origin, or the sum below would count it twice.
    if (k.tributacion != u'C' || !k.e.HayConyuge) {
      k.C(casilla::MARCA_EDUCACION_INDIVIDUAL_CANARIAS) = 1;
      k.C(casilla::EDUCACION_CANARIAS_INDIVIDUAL) = k.C(casilla::EDUCACION_CANARIAS_1);
      k.C(casilla::EDUCACION_CANARIAS_1) = Currency();
    }
    if (k.C(casilla::EDUCACION_CANARIAS_2) > Currency()) {
      k.Tope(casilla::EDUCACION_CANARIAS_2, ley.educacionTopeAdicional);
      k.C(casilla::MARCA_EDUCACION_ADICIONAL_CANARIAS) = 1;
    }
    // Replaces the loaded total by the sum of the capped parts. With maxima of 300 and 150 and
    // parts of 400 and 100, the total goes from 500 to 400. The quota limit comes in the last step
    // of the block.
    k.C(casilla::DED_EDUCACION_CANARIAS) =
        k.Suma({casilla::EDUCACION_CANARIAS_1, casilla::EDUCACION_CANARIAS_2, casilla::EDUCACION_CANARIAS_INDIVIDUAL});
  }
  // The single-parent amount needs the mark that the load sets and a value in at least one of the
  // two dependants' boxes; if either requirement fails it becomes zero.
  if ((k.C(casilla::HIJOS_GALICIA_CUIDADO).EsCero() && k.C(casilla::DESCENDIENTES_DISCAPACIDAD_64).EsCero()) ||
      k.C(casilla::MARCA_MONOPARENTAL).EsCero())
    k.C(casilla::DED_MONOPARENTAL_CANARIAS) = Currency();
}

void Alquiler(ColumnaAutonomica& k) {
  const LeyCanarias& ley = L(k.e);
  // The rent must exceed, not just reach, a share of the general base: with 20,000 and 10 per
  // cent, a rent of 2,000 gets nothing and 2,001 passes. The loaded rent serves for this test; the
  // deduction is worked out from ALQUILER_TOTAL.
  if (Dentro(k, ley.alquilerRenta) &&
      k.C(casilla::DED_ALQUILER_CANARIAS) > RedondearImporte(k.C(casilla::BI_GENERAL) * ley.alquilerParteBase)) {
    k.C(casilla::DED_ALQUILER_CANARIAS) = k.DeduccionAlquiler(
        k.C(casilla::ALQUILER_TOTAL), ley.alquilerBase, ley.alquilerBase, ley.alquiler, k.C(casilla::ALQUILER_TOTAL));
    k.LimitarACuota(casilla::DED_ALQUILER_CANARIAS);
    // Copied after the quota limit, so that both boxes carry the same amount.
    k.C(casilla::DED_ALQUILER_AUTONOMICA) = k.C(casilla::DED_ALQUILER_CANARIAS);
  } else {
    k.C(casilla::DED_ALQUILER_CANARIAS) = Currency();
  }
  // Covers a column without rent, a failed test and a deduction cut to zero by the quota.
  if (k.C(casilla::DED_ALQUILER_CANARIAS).EsCero()) {
    Limpiar(k,
            {casilla::CONTADOR_ALQUILER_CANARIAS_1, casilla::MARCA_FILA_CANARIAS, casilla::MARCA_ALQUILER_CANARIAS_2});
    LimpiarCasillasComunes(k.e, k.columna);
  }
}

// Income picks the rate: vivienda within the low limit, viviendaReducido above it but within
// viviendaRenta, and beyond that the deduction box is not written. The copied bases and the works
// deduction do not depend on income. The shared quota limit is left to LimiteConjunto, which needs
// both amounts ready.
void Vivienda(ColumnaAutonomica& k) {
  const LeyCanarias& ley = L(k.e);
  const Currency renta = k.Suma({casilla::BI_GENERAL, casilla::BI_AHORRO});
  if (k.C(casilla::BASE_VIVIENDA_C) > Currency() && ley.viviendaRenta.Cumple(renta))
    k.C(casilla::DED_VIVIENDA_CANARIAS) = RedondearImporte(
        k.C(casilla::BASE_VIVIENDA_C) * (ley.viviendaRentaBaja.Cumple(renta) ? ley.vivienda : ley.viviendaReducido));
  k.C(casilla::BASE_VIVIENDA_CANARIAS) = k.C(casilla::BASE_VIVIENDA_C);
  k.C(casilla::BASE_VIVIENDA_DISCAPACITADOS_CANARIAS) = k.C(casilla::BASE_VIVIENDA_DISCAPACITADOS_O);
  k.C(casilla::DED_OBRAS_DISCAPACIDAD_CANARIAS) =
      RedondearImporte(k.C(casilla::BASE_VIVIENDA_DISCAPACITADOS_O) * ley.viviendaObras);
}

// The amount was set by the load; this step keeps it or drops it. Work income has to meet the
// minimum and the maximum, and the remaining income a limit of its own.
void Desempleo(ColumnaAutonomica& k) {
  const LeyCanarias& ley = L(k.e);
  if (ley.desempleoMinimo.Cumple(k.C(casilla::TRAB_INGRESOS)) &&
      ley.desempleoMaximo.Cumple(k.C(casilla::TRAB_INGRESOS))) {
    // The remaining income is DA_BASES less the net work income: 25,000 against 22,000 leaves
    // 3,000 to compare.
    if (!ley.desempleoOtras.Cumple(k.C(casilla::DA_BASES) - k.C(casilla::RES_TRAB_NETO_REDUCIDO)))
      k.C(casilla::DED_DESEMPLEADOS_CANARIAS) = Currency();
    k.LimitarACuota(casilla::DED_DESEMPLEADOS_CANARIAS);
  } else {
    k.C(casilla::DED_DESEMPLEADOS_CANARIAS) = Currency();
  }
}

void Rehabilitacion(ColumnaAutonomica& k) {
  if (!(k.C(casilla::DED_REHABILITACION_VIVIENDA_CANARIAS) > Currency())) return;
  const LeyCanarias& ley = L(k.e);
  // Keeps the expense as loaded, before the cap and the rate overwrite it.
  k.C(casilla::DED_REHABILITACION_ENERGETICA_CANARIAS) = k.C(casilla::DED_REHABILITACION_VIVIENDA_CANARIAS);
  // The individual base applies when there is also a spouse; a person without one gets the general
  // base even in an individual column.
  k.Tope(casilla::DED_REHABILITACION_VIVIENDA_CANARIAS,
         k.Individual() && k.e.HayConyuge ? ley.rehabilitacionBaseIndividual : ley.rehabilitacionBase);
  k.Tasa(casilla::DED_REHABILITACION_VIVIENDA_CANARIAS, ley.rehabilitacion);
  k.Tope(casilla::DED_REHABILITACION_VIVIENDA_CANARIAS, ParteCuota(k, ley.limiteCuota));
}

// The dwelling and cultural-property deductions share a part of the quota, taken in order.
void LimiteConjunto(ColumnaAutonomica& k) {
  // q is what remains of the shared part. With 100 and amounts of 60, 70, 20 and 10, the first
  // keeps 60, the second gets 40 and the last two nothing. The order of the list decides which
  // deduction loses, and the four must have been computed already.
  Currency q = ParteCuota(k, L(k.e).limiteConjunto);
  if (k.Suma({casilla::DED_BIC_CANARIAS, casilla::DED_VIVIENDA_CANARIAS, casilla::DED_OBRAS_DISCAPACIDAD_CANARIAS,
              casilla::DED_REHABILITACION_VIVIENDA_CANARIAS}) > q) {
    for (int b : {casilla::DED_BIC_CANARIAS, casilla::DED_VIVIENDA_CANARIAS, casilla::DED_OBRAS_DISCAPACIDAD_CANARIAS,
                  casilla::DED_REHABILITACION_VIVIENDA_CANARIAS}) {
      k.Tope(b, q);
      // Subtracts the amount after its cap, which is at most q, so the remainder does not fall
      // below zero.
      q -= k.C(b);
    }
    k.LimitarACuota(casilla::DED_VIVIENDA_CANARIAS);
    k.LimitarACuota(casilla::DED_OBRAS_DISCAPACIDAD_CANARIAS);
  } else {
    k.LimitarACuota(casilla::DED_VIVIENDA_CANARIAS);
  }
}

void Enfermedad(ColumnaAutonomica& k) {
  const LeyCanarias& ley = L(k.e);
  // No test for zero is needed: Educacion may have emptied the box, and a rate on zero leaves
  // zero.
  k.Tasa(casilla::DED_ENFERMEDAD_CANARIAS, ley.enfermedad);
  if (k.Conjunta()) {
    k.Tope(casilla::DED_ENFERMEDAD_CANARIAS, ley.enfermedadConjunta);
  } else if (k.Individual()) {
    const QString pc = k.Persona();
    // Only the degree of the column's own person counts, the declarant's for D and the spouse's
    // for C. A degree equal to enfermedadGrado keeps the ordinary maximum.
    const bool discapacidad = (pc == u'D' && k.e.DiscapacidadDeclarante > ley.enfermedadGrado) ||
                              (pc == u'C' && k.e.DiscapacidadConyuge > ley.enfermedadGrado);
    k.Tope(casilla::DED_ENFERMEDAD_CANARIAS, discapacidad ? ley.enfermedadDiscapacidad : ley.enfermedadTope);
  }
}

void DacionEnPago(ColumnaAutonomica& k) {
  if (!(k.C(casilla::DED_DACION_PAGO_CANARIAS) > Currency())) return;
  const LeyCanarias& ley = L(k.e);
  if (Dentro(k, ley.dacionRenta)) {
    k.Tasa(casilla::DED_DACION_PAGO_CANARIAS, ley.dacion);
    k.Tope(casilla::DED_DACION_PAGO_CANARIAS, ley.dacionTope);
    // Taken after the rate and the maximum but before the quota limit, so it can be greater than
    // the final deduction.
    k.C(casilla::DACION_PAGO_BASE) = k.C(casilla::DED_DACION_PAGO_CANARIAS);
    k.LimitarACuota(casilla::DED_DACION_PAGO_CANARIAS);
  } else {
    // Above the income limit the boxes that describe the rental go together with the deduction.
    Limpiar(k, {casilla::DED_DACION_PAGO_CANARIAS, casilla::CONTADOR_DACION_PAGO, casilla::MARCA_DACION_PAGO_EXTRANJERO,
                casilla::ALQUILER_DACION_PAGO, casilla::DACION_PAGO_BASE});
  }
}

void SegurosImpago(ColumnaAutonomica& k) {
  if (k.C(casilla::DED_SEGUROS_IMPAGO_CANARIAS) > Currency()) {
    const LeyCanarias& ley = L(k.e);
    k.Tasa(casilla::DED_SEGUROS_IMPAGO_CANARIAS, ley.seguros);
    k.Tope(casilla::DED_SEGUROS_IMPAGO_CANARIAS, ley.segurosTope);
    // This deduction takes the quota that the listed ones leave. The list names its boxes one by
    // one, so a deduction added to the block does not count here until its box joins it.
    k.Tope(casilla::DED_SEGUROS_IMPAGO_CANARIAS, k.CuotaRestante({casilla::DED_DONACIONES_ECOLOGICAS_CANARIAS,
                                                                  casilla::DED_PATRIMONIO_HISTORICO_CANARIAS,
                                                                  casilla::DED_BIC_CANARIAS,
                                                                  casilla::DED_ESTUDIOS_CANARIAS,
                                                                  casilla::DED_TRASLADO_ISLA_CANARIAS,
                                                                  casilla::DED_DONACION_VIVIENDA_CANARIAS,
                                                                  casilla::DED_NACIMIENTO_CANARIAS,
                                                                  casilla::CONTRIBUYENTES_DISCAPACITADOS_CANARIAS,
                                                                  casilla::CONTRIBUYENTES_MAYORES_65_CANARIAS,
                                                                  casilla::DED_GUARDERIA_CANARIAS,
                                                                  casilla::DED_FAMILIA_NUMEROSA_CANARIAS,
                                                                  casilla::DED_VIVIENDA_CANARIAS,
                                                                  casilla::DED_OBRAS_DISCAPACIDAD_CANARIAS,
                                                                  casilla::DED_ALQUILER_CANARIAS,
                                                                  casilla::DED_DESEMPLEADOS_CANARIAS,
                                                                  casilla::DED_DONACIONES_CULTURA_CANARIAS,
                                                                  casilla::DED_DONACIONES_ECOLOGICAS_ONG_CANARIAS,
                                                                  casilla::DED_EDUCACION_CANARIAS,
                                                                  casilla::DED_ACOGIMIENTO_CANARIAS,
                                                                  casilla::DED_MONOPARENTAL_CANARIAS,
                                                                  casilla::DED_REHABILITACION_VIVIENDA_CANARIAS,
                                                                  casilla::DED_ENFERMEDAD_CANARIAS,
                                                                  casilla::DED_FAMILIARES_DISCAPACIDAD_CANARIAS,
                                                                  casilla::DED_DACION_PAGO_CANARIAS}));
    // Copied once the last cap is applied, so this box carries the final amount. The three copies
    // below come from the first group, even when several rentals were loaded.
    k.C(casilla::SEGURO_IMPAGO_DEDUCCION) = k.C(casilla::DED_SEGUROS_IMPAGO_CANARIAS);
    k.C(casilla::SEGURO_IMPAGO_COPIA_A) = k.C(casilla::SEGURO_IMPAGO_GRUPO_1);
    k.C(casilla::SEGURO_IMPAGO_COPIA_C) = k.C(casilla::SEGURO_IMPAGO_GRUPO_1_C);
    k.C(casilla::SEGURO_IMPAGO_COPIA_D) = k.C(casilla::SEGURO_IMPAGO_GRUPO_1_D);
  }
  // Clears by number, so the boxes from the first group to SEGURO_IMPAGO_DEDUCCION must stay
  // together: a box with another use placed in between would be wiped whenever there is no
  // insurance deduction.
  if (k.C(casilla::DED_SEGUROS_IMPAGO_CANARIAS).EsCero())
    for (int b = casilla::SEGURO_IMPAGO_GRUPO_1; b <= casilla::SEGURO_IMPAGO_DEDUCCION; ++b) k.C(b) = Currency();
}

// The price rise: an amount that lowers by steps of the base.
void AlzaPrecios(ColumnaAutonomica& k) {
  const LeyCanarias& ley = L(k.e);
  const Currency m = k.Suma({casilla::BI_GENERAL_REDUCCIONES, casilla::BI_AHORRO_COPIA});
  // Individual and joint columns have separate limits for the same three amounts. Another kind of
  // column has no limits, and the step ends with the box untouched.
  const Limite* tramos = k.Individual() ? ley.preciosIndividual : k.Conjunta() ? ley.preciosConjunta : nullptr;
  if (!tramos) return;
  // The first band whose limit the bases stay within gives its amount; above the last, none.
  for (int i = 0; i < 3; ++i)
    if (tramos[i].Cumple(m)) {
      // The first match wins, so the limits have to come in rising order. A base above the first
      // limit but within the second gets precios[1].
      k.C(casilla::DED_ALZA_PRECIOS_CANARIAS) = ley.precios[i];
      return;
    }
}

void Donativos(ColumnaAutonomica& k) {
  if (!(k.C(casilla::DED_DONACIONES_ECOLOGICAS_ONG_CANARIAS) > Currency())) return;
  // Recomputes the box from the donation rows. The value tested above is the donated total left by
  // the load and serves just as a signal that there are rows to process.
  DonativosCanarias(k.e, k.columna);
  k.LimitarACuota(casilla::DED_DONACIONES_ECOLOGICAS_ONG_CANARIAS);
}

// The order is part of the calculation. Educacion may clear what DiscapacidadYMayores computed and
// what Enfermedad is about to read, and LimiteConjunto needs its four boxes filled. The housing
// gift has just a quota limit, since the load already applied its rate and maximum. The last entry
// limits the deductions whose own steps do not. The Ley argument is unused because the steps take
// their figures through L when they run.
PasosAutonomicos ConstruirDeducciones(const Ley&) {
  using namespace paso;
  return {
      Propio(Cultura),
      Propio(Donaciones),
      Propio(Estudios),
      Propio(Traslado),
      Propio(Nacimientos),
      Propio(DiscapacidadYMayores),
      Propio(FamiliaNumerosa),
      Propio(Guarderia),
      Propio(Educacion),
      Propio(Alquiler),
      LimitarCuota({casilla::DED_DONACION_VIVIENDA_CANARIAS}),
      Propio(Vivienda),
      Propio(Desempleo),
      Propio(Rehabilitacion),
      Propio(LimiteConjunto),
      Propio(Enfermedad),
      Propio(DacionEnPago),
      Propio(SegurosImpago),
      Propio(AlzaPrecios),
      Propio(Donativos),
      LimitarCuota({casilla::DED_EDUCACION_CANARIAS, casilla::DED_ACOGIMIENTO_CANARIAS,
                    casilla::DED_MONOPARENTAL_CANARIAS, casilla::DED_REHABILITACION_VIVIENDA_CANARIAS,
                    casilla::DED_FAMILIARES_DISCAPACIDAD_CANARIAS, casilla::DED_ENFERMEDAD_CANARIAS}),
  };
}

}  // namespace

// Works out the donation deduction in passes over rows 80 to 90: add up the bases, cut the excess
// over a share of BASES_SOMETIDAS, then apply the rates and empty the rows. The rows are consumed,
// so a second call without a new load would leave the box at zero.
void DonativosCanarias(EstadoCalculo& e, int columna) {
  const LeyCanarias& ley = L(e);
  // This variable shares its name with the namespace. The casilla:: prefix still finds the
  // namespace, because lookup before :: ignores variables.
  Currency& casilla = e.Casillas(casilla::DED_DONACIONES_ECOLOGICAS_ONG_CANARIAS, columna);
  casilla = Currency();
  const auto fila = [&](int f) -> FilaDeduccion& { return e.FilasDeduccion(f, columna); };
  const auto donativo = [&](int f) { return fila(f).Codigo == u'Y' || fila(f).Codigo == u'Z'; };
  Currency total;
  for (int f = 80; f <= 90; ++f)
    if (donativo(f)) total += fila(f).Base;
  // Floored at zero: negative bases would otherwise give a negative limit and an excess larger
  // than the total.
  const Currency limite =
      std::max(RedondearImporte(e.Casillas(casilla::BASES_SOMETIDAS, columna) * ley.donativosLimite), Currency());
  if (total > limite) {
    Currency exceso = total - limite;
    // The excess comes off from row 90 down. With 300 in row 81, 100 in row 86 and a limit of 250,
    // the excess is 150: row 86 drops to 0 and row 81 to 250. An excess under 1 is left in place.
    for (int f = 90; f >= 80 && !(exceso < Currency(1)); --f) {
      if (!donativo(f)) continue;
      FilaDeduccion& r = fila(f);
      if (r.Base < exceso) {
        exceso -= r.Base;
        r.Base = Currency();
      } else {
        r.Base -= exceso;
        exceso = Currency();
      }
    }
  }
  // The first amounts donated get the higher rate, from the last row down.
  Currency tramo = ley.donativosTramo;
  for (int f = 90; f >= 80; --f) {
    FilaDeduccion& r = fila(f);
    if (r.Codigo.isEmpty()) continue;
    if (donativo(f) && r.Base > Currency()) {
      // A row may straddle the tranche. With 150 left and a base of 250, 150 go at the first rate
      // and 100 at the row's own. Once the tranche is used up tramo is 0, and the whole base goes
      // at the row's rate.
      if (r.Base > tramo)
        casilla += RedondearImporte((r.Base - tramo) * r.Tipo.ADouble()) + RedondearImporte(tramo * ley.donativosPrimeros);
      else
        casilla += RedondearImporte(r.Base * ley.donativosPrimeros);
      tramo = std::max(tramo - r.Base, Currency());
    }
    // Also reached by a row whose base was cut to zero above, so it does not stay behind with its
    // code.
    r = FilaDeduccion{};
  }
}

// The null stands for the early block, which this community does not have, so its deductions are
// computed in the final one.
const BloquesAutonomicos& BloquesCanarias() { return BloquesDe<ConstruirCarga, nullptr, ConstruirDeducciones>(); }

}  // namespace vex
