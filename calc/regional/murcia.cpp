#include "calc/regional/murcia.h"

#include <algorithm>

#include "calc/core/estado_calculo.h"
#include "calc/regional/cantabria.h"
#include "calc/regional/comunidades.h"
#include "calc/regional/reglas.h"
#include "editions/casillas.h"
#include "editions/parametros.h"
#include "platform/base/importes.h"

namespace vex {

LeyMurcia LeyMurcia::Resolver(const TablaParametros& t) {
  LeyMurcia l;
  l.donativosLimite = t.Tasa("c13.donativos.limite_base");
  l.ejercicioAntiguoDesde = t.Entero("c13.vivienda.ejercicio.desde");
  l.ejercicioAntiguoHasta = t.Entero("c13.vivienda.ejercicio.hasta");
  l.edadJoven = t.Entero("c13.joven.edad");
  l.libros = t.Importe("c13.material_escolar");
  l.librosMitad = t.Importe("c13.material_escolar.individual");
  l.nacimiento = {{0, t.Importe("c13.nacimiento.3"), 0},
                  {1, t.Importe("c13.nacimiento.1"), casilla::NACIMIENTOS_ORDEN_1_AUT},
                  {2, t.Importe("c13.nacimiento.2"), casilla::NACIMIENTOS_ORDEN_2_AUT},
                  {3, t.Importe("c13.nacimiento.3"), casilla::NACIMIENTOS_ORDEN_3_AUT}};
  l.alquilerGrado = t.Entero("c13.alquiler.grado");
  l.viviendaRenta = LimiteUnico(t, "c13.vivienda.renta");
  l.viviendaAhorro = LimiteUnico(t, "c13.vivienda.ahorro");
  l.vivienda = t.Tasa("c13.vivienda.tipo");
  l.viviendaTope = t.Importe("c13.vivienda.maximo");
  l.antiguaRenta = LimiteUnico(t, "c13.vivienda_antigua.renta");
  l.antigua = t.Tasa("c13.vivienda_antigua.tipo");
  l.antiguaReducido = t.Tasa("c13.vivienda_antigua.tipo.reducido");
  l.donaciones = t.Tasa("c13.donaciones.tipo");
  l.biosanitarios = t.Tasa("c13.biosanitarios.tipo");
  l.nacimientoRenta = LimiteDe(t, QStringLiteral("c13.nacimiento.renta"));
  l.renovablesBase = t.Importe("c13.renovables.base_maxima");
  l.renovables = t.Tasa("c13.renovables.tipo");
  l.agua = t.Tasa("c13.agua.tipo");
  l.aguaTope = t.Importe("c13.agua.maximo");
  l.acciones = t.Tasa("c13.acciones.tipo");
  l.accionesTope = t.Importe("c13.acciones.maximo");
  l.mab = t.Tasa("c13.mab.tipo");
  l.mabTope = t.Importe("c13.mab.maximo");
  l.librosRenta = LimiteDe(t, QStringLiteral("c13.material_escolar.renta"));
  l.librosRentaNumerosa = LimiteDe(t, QStringLiteral("c13.material_escolar.renta.numerosa"));
  l.discapacidadRenta = LimiteDe(t, QStringLiteral("c13.discapacidad.renta"));
  l.discapacidad = t.Importe("c13.discapacidad");
  l.conciliacionRenta = LimiteUnico(t, "c13.conciliacion.renta");
  l.conciliacion = t.Tasa("c13.conciliacion.tipo");
  l.conciliacionTope = t.Importe("c13.conciliacion.maximo");
  l.alquilerRenta = LimiteUnico(t, "c13.alquiler.renta");
  l.alquilerAhorro = LimiteUnico(t, "c13.alquiler.ahorro");
  l.alquiler = t.Tasa("c13.alquiler.tipo");
  l.alquilerTope = t.Importe("c13.alquiler.maximo");
  l.alquilerTopeReducido = t.Importe("c13.alquiler.maximo.reducido");
  l.mujerRenta = LimiteDe(t, QStringLiteral("c13.mujer_trabajadora.renta"));
  l.mujer = t.Importe("c13.mujer_trabajadora");
  return l;
}

namespace {

const LeyMurcia& L(const EstadoCalculo& e) { return Figuras<LeyMurcia>(e.Ley()); }

bool Individual(const CargaFila& k) { return !k.Persona().isEmpty(); }

// ---- Loading ----

// Dwellings of the earlier years go to box 1451; later ones count for the young buyers.
void CargarVivienda(CargaFila& k) {
  const Currency v = k.Importe(QStringLiteral("Vivienda1Murcia"));
  if (!(v > Currency())) return;
  const LeyMurcia& ley = L(k.e);
  const int ejercicio = Entero(k.Importe(QStringLiteral("EjercicioMurcia")));
  if (ejercicio >= ley.ejercicioAntiguoDesde && ejercicio <= ley.ejercicioAntiguoHasta) {
    k.C(casilla::VIVIENDA_ANTERIOR_MURCIA) += k.Parte(v);
    return;
  }
  switch (k.PruebaJoven(ley.edadJoven)) {
    case Joven::Todo: k.C(casilla::VIVIENDA_JOVENES_MURCIA) += k.Parte(v); break;
    case Joven::Mitad: k.C(casilla::VIVIENDA_JOVENES_MURCIA) += k.Parte(RedondearImporte(v / 2.0)); break;
    case Joven::Nada: break;
  }
}

// A fixed amount per row, halved for a single parent or a spouse's own column.
void CargarLibros(CargaFila& k) {
  if (!(k.Importe(QStringLiteral("GastoLibrosMurcia")) > Currency())) return;
  const LeyMurcia& ley = L(k.e);
  const bool monoparental = k.e.EstadoCivilDeclarante.left(1) == u'P';
  const bool mitad = monoparental || (k.parte != 1 && k.e.HayConyuge && Individual(k));
  const Currency importe = mitad ? ley.librosMitad : ley.libros;
  k.C(casilla::DED_MATERIAL_ESCOLAR_MURCIA) += importe;
  k.C(casilla::MARCA_NUMEROSA_MATERIAL_MURCIA) = k.C(casilla::MARCA_FAMILIA_NUMEROSA);
  if (monoparental || (k.e.HayConyuge && importe == ley.librosMitad))
    k.C(casilla::HIJOS_MATERIAL_PAREJA_MURCIA) += 1;
  else
    k.C(casilla::HIJOS_MATERIAL_INDIVIDUAL_MURCIA) += 1;
}

// The amount of the row's order for each child, halved in a spouse's own column when both own it.
void CargarNacimientos(CargaFila& k) {
  const Currency hijos = k.Importe(QStringLiteral("HijosNacidosEjerMurcia"));
  const int orden = Entero(k.Importe(QStringLiteral("OrdenHijosNacidosMurcia")));
  if (!(hijos > Currency()) || !(orden > 0 || k.C(casilla::ORDEN_ULTIMO_HIJO) > Currency())) return;
  const TramoOrden& t = TramoDeOrden(L(k.e).nacimiento, orden);
  if (t.contador > 0) k.C(t.contador) += k.Parte(hijos);
  Currency a = t.importe;
  const QString d = k.Duenos();
  if ((d == QLatin1String("..") || d == QLatin1String("DC")) && k.e.HayConyuge && !k.Conjunta())
    a = RedondearImporte(a / 2.0);
  k.C(casilla::DED_NACIMIENTO_MURCIA) += RedondearImporte(a * hijos.ADouble());
  k.C(casilla::MARCA_CONVIVENCIA_AUT) = 1;
}

void CargarConciliacion(CargaFila& k) {
  const Currency v = k.Importe(QStringLiteral("ConciliacionMurcia"));
  if (!(v > Currency()) || k.Texto(QStringLiteral("CuentaCotizacionMurcia")).trimmed().isEmpty()) return;
  k.C(casilla::DED_CONCILIACION_MURCIA) += k.Parte(v);
  k.C(casilla::CONTADOR_CONCILIACION_MURCIA) = k.Importe(QStringLiteral("Contador"));
}

// The column's persons that qualify for the rent: young, severely disabled or of a large family.
// The tenant "no haya cumplido 35 años" at the accrual (art. 1.Trece): under the age that the
// young buyer's dwelling still allows ("igual o inferior a 35").
int Inquilinos(const CargaFila& k) {
  const LeyMurcia& ley = L(k.e);
  const EstadoCalculo& e = k.e;
  const bool numerosa = e.GradoFamiliaNumerosa >= 1;
  const bool declarante = e.EdadDeclarante < ley.edadJoven || e.DiscapacidadDeclarante >= ley.alquilerGrado;
  const bool conyuge = e.EdadConyuge < ley.edadJoven || e.DiscapacidadConyuge >= ley.alquilerGrado;
  const QString p = k.Persona();
  if (p.isEmpty()) {
    if (!e.HayConyuge) return numerosa || declarante ? 1 : 0;
    return (numerosa || declarante ? 1 : 0) + (conyuge ? 1 : 0);
  }
  if (p == u'D') return numerosa || declarante ? 1 : 0;
  if (p == u'C') return numerosa || conyuge ? 1 : 0;
  return 0;
}

void CargarAlquiler(CargaFila& k) {
  const Currency v = k.Importe(QStringLiteral("ArrendamientoMurcia"));
  if (!(v > Currency())) return;
  k.C(casilla::MARCA_INQUILINO) = Inquilinos(k);
  const Currency renta = k.Parte(v);
  if (k.C(casilla::MARCA_INQUILINO) > Currency()) {
    k.C(casilla::DED_ALQUILER_MURCIA) += renta;
    k.AnotarArrendamiento(renta);
  } else {
    k.AnotarArrendamientoAnexo(renta);
  }
  const QString estado = k.e.EstadoCivilDeclarante.left(1);
  const QString d = k.Duenos();
  const bool solo = estado == u'V' || estado == u'S' || d == QLatin1String("D.") ||
                    d == QLatin1String("C.");
  k.C(k.C(casilla::MARCA_NACIMIENTO_COMPARTIDO_AUT).EsCero() ? casilla::MARCA_NACIMIENTO_COMPARTIDO_AUT
                                                             : casilla::MARCA_EDUCACION_INDIVIDUAL_CANARIAS) =
      solo ? 1 : 2;
}

// ---- Early computing ----

// The young buyer's dwelling within what the state deduction left, and the dwellings of the
// earlier years, whose box becomes a mark. The young buyer's income test reads the sum of the
// general and savings bases (Manual práctico de Renta 2022: "la suma de la base imponible general
// y del ahorro sea inferior a 24.107,20 euros").
void Vivienda(ColumnaAutonomica& k) {
  const LeyMurcia& ley = L(k.e);
  k.C(casilla::BASE_VIVIENDA_JOVENES_MURCIA) =
      k.C(casilla::VIVIENDA_JOVENES_MURCIA) + k.C(casilla::VIVIENDA_ANTERIOR_MURCIA);
  Currency hueco = k.HuecoVivienda();
  if (k.C(casilla::VIVIENDA_JOVENES_MURCIA) > hueco) {
    k.C(casilla::VIVIENDA_JOVENES_MURCIA) = hueco;
    hueco = Currency();
  }
  const bool ahorro = Cumple(k, k.C(casilla::BI_AHORRO), ley.viviendaAhorro);
  const double tasa =
      Cumple(k, k.Suma({casilla::BI_GENERAL, casilla::BI_AHORRO}), ley.viviendaRenta) && ahorro ? ley.vivienda : 0;
  k.C(casilla::DED_VIVIENDA_JOVENES_MURCIA) =
      std::min(RedondearImporte(k.C(casilla::VIVIENDA_JOVENES_MURCIA) * tasa), ley.viviendaTope);
  k.Tope(casilla::VIVIENDA_ANTERIOR_MURCIA, hueco);
  const bool baja = Cumple(k, k.C(casilla::BI_GENERAL) - k.C(casilla::RES_MIN_TOTAL_AUT), ley.antiguaRenta) && ahorro;
  k.Tasa(casilla::VIVIENDA_ANTERIOR_MURCIA, baja ? ley.antigua : ley.antiguaReducido);
  k.C(casilla::DED_VIVIENDA_JOVENES_MURCIA) += k.C(casilla::VIVIENDA_ANTERIOR_MURCIA);
  if (k.C(casilla::VIVIENDA_ANTERIOR_MURCIA) > Currency())
    k.C(casilla::VIVIENDA_ANTERIOR_MURCIA) = 1;
  else if (k.C(casilla::DED_VIVIENDA_JOVENES_MURCIA) > Currency())
    k.C(casilla::VIVIENDA_ANTERIOR_MURCIA) = 2;
}

void Donaciones(ColumnaAutonomica& k) {
  const LeyMurcia& ley = L(k.e);
  k.C(casilla::DED_DONATIVOS_MURCIA) = RedondearImporte(k.C(casilla::DONACIONES_MURCIA) * ley.donaciones);
  if (k.C(casilla::MARCA_DONACIONES_MURCIA).EsCero())
    Limpiar(k, {casilla::DONACIONES_MURCIA_DETALLE, casilla::LIMITE_DONATIVOS, casilla::DONATIVOS_ESTATALES_LIMITE,
                casilla::LIMITE_DONATIVOS_RESTANTE});
  k.C(casilla::BASE_BIOSANITARIA_MURCIA) = k.C(casilla::DED_BIOSANITARIA_MURCIA);
  k.Tasa(casilla::DED_BIOSANITARIA_MURCIA, ley.biosanitarios);
}

// Children born in the year: the order counts and the amounts from the order of the first of
// them, halved when the child is shared.
void Nacimientos(ColumnaAutonomica& k) {
  if (!k.C(casilla::DED_NACIMIENTO_MURCIA).EsCero() || !(k.C(casilla::HIJOS_NACIDOS) > Currency())) return;
  const EscalaOrden& escala = L(k.e).nacimiento;
  const int hijos = Entero(k.C(casilla::HIJOS_NACIDOS));
  const bool compartido = k.C(casilla::PARTE_CONVIVENCIA_AUT) == Currency::DesdeDiezmilesimas(Currency::kEscala / 2);
  int orden = Entero(k.C(casilla::ORDEN_ULTIMO_HIJO)) - (hijos == 2 ? 1 : hijos == 3 ? 2 : 0);
  for (int n = 0; n < hijos; ++n, ++orden) {
    k.C(orden == 1   ? casilla::NACIMIENTOS_ORDEN_1_AUT
        : orden == 2 ? casilla::NACIMIENTOS_ORDEN_2_AUT
                     : casilla::NACIMIENTOS_ORDEN_3_AUT) += 1;
    k.C(casilla::MARCA_HIJOS_COMPARTIDOS_AUT) = 2;
  }
  k.C(casilla::MARCA_CONVIVENCIA_AUT) = 1;
  if ((k.Individual() && k.e.HayConyuge && k.C(casilla::MARCA_HIJOS_COMPARTIDOS_AUT) == Currency(2)) || compartido)
    for (int b : {casilla::NACIMIENTOS_ORDEN_1_AUT, casilla::NACIMIENTOS_ORDEN_2_AUT, casilla::NACIMIENTOS_ORDEN_3_AUT})
      k.C(b) = RedondearImporte(k.C(b) / 2.0);
  orden = Entero(k.C(casilla::ORDEN_ULTIMO_HIJO)) - (hijos > 1 ? 1 : 0);
  Currency suma;
  for (int n = 0; n < hijos; ++n, ++orden) {
    const Currency a = TramoDeOrden(escala, orden).importe;
    suma += compartido ? RedondearImporte(a / 2.0) : a;
  }
  k.C(casilla::DED_NACIMIENTO_MURCIA) = k.Individual() && k.e.HayConyuge ? RedondearImporte(suma / 2.0) : suma;
}

void RentaFamiliar(ColumnaAutonomica& k) {
  if (!Cumple(k, k.C(casilla::BI_GENERAL_REDUCCIONES) + k.C(casilla::BI_AHORRO_COPIA), L(k.e).nacimientoRenta))
    Limpiar(k, {casilla::DED_GUARDERIA_MURCIA, casilla::DED_NACIMIENTO_MURCIA});
}

void Renovables(ColumnaAutonomica& k) {
  const LeyMurcia& ley = L(k.e);
  k.Tope(casilla::DED_RENOVABLES_MURCIA, ley.renovablesBase);
  k.C(casilla::BASE_RENOVABLES_MURCIA) = k.C(casilla::DED_RENOVABLES_MURCIA);
  k.Tasa(casilla::DED_RENOVABLES_MURCIA, ley.renovables);
  k.C(casilla::BASE_AHORRO_AGUA_MURCIA) = k.C(casilla::DED_AHORRO_AGUA_MURCIA);
  k.Tasa(casilla::DED_AHORRO_AGUA_MURCIA, ley.agua);
}

void Libros(ColumnaAutonomica& k) {
  const LeyMurcia& ley = L(k.e);
  const LimiteLegal& l = k.e.GradoFamiliaNumerosa > 0 ? ley.librosRentaNumerosa : ley.librosRenta;
  if (!Cumple(k, k.C(casilla::DA_BASES), l)) k.C(casilla::DED_MATERIAL_ESCOLAR_MURCIA) = Currency();
}

void Discapacidad(ColumnaAutonomica& k) {
  const LeyMurcia& ley = L(k.e);
  if (Cumple(k, k.C(casilla::DA_BASES), ley.discapacidadRenta))
    k.C(casilla::DED_DISCAPACIDAD_MURCIA) = PorCada(ley.discapacidad, k.C(casilla::DED_DISCAPACIDAD_ANDALUCIA));
}

// Above the income limit the contributions give no deduction.
void Conciliacion(ColumnaAutonomica& k) {
  const LeyMurcia& ley = L(k.e);
  if (!Cumple(k, k.C(casilla::DA_BASES), ley.conciliacionRenta)) {
    k.C(casilla::DED_CONCILIACION_MURCIA) = Currency();
    return;
  }
  k.C(casilla::BASE_CONCILIACION_MURCIA) = k.C(casilla::DED_CONCILIACION_MURCIA);
  k.Tasa(casilla::DED_CONCILIACION_MURCIA, ley.conciliacion);
  k.Tope(casilla::DED_CONCILIACION_MURCIA, ley.conciliacionTope);
}

// The rent of qualifying tenants within a cap of the deduction: the smaller one for a tenant
// sharing it, in the joint column the spouses' own rent boxes. A dwelling deduction, the
// region's or the state's transitional one, leaves none (art. 1.Trece).
void Alquiler(ColumnaAutonomica& k) {
  const LeyMurcia& ley = L(k.e);
  if (!k.C(casilla::DED_VIVIENDA_JOVENES_MURCIA).EsCero() ||
      k.Suma({casilla::BASE_VIVIENDA_C, casilla::BASE_VIVIENDA_F, casilla::BASE_VIVIENDA_DISCAPACITADOS_O,
              casilla::BASE_VIVIENDA_H}) > Currency())
    k.C(casilla::DED_ALQUILER_MURCIA) = Currency();
  const Currency h = k.C(casilla::BI_GENERAL_REDUCCIONES) - k.C(casilla::RES_MIN_TOTAL_AUT);
  if (k.C(casilla::DED_ALQUILER_MURCIA) > Currency() && Cumple(k, h, ley.alquilerRenta) &&
      Cumple(k, k.C(casilla::BI_AHORRO_COPIA), ley.alquilerAhorro)) {
    Currency limite = h;
    if (k.Individual()) {
      if (k.C(casilla::MARCA_NACIMIENTO_COMPARTIDO_AUT) == Currency(2)) limite = ley.alquilerTopeReducido;
      if (k.C(casilla::MARCA_NACIMIENTO_COMPARTIDO_AUT) == Currency(1)) limite = ley.alquilerTope;
    } else if (k.Conjunta()) {
      k.AlquilerDeLosConyuges();
      const Currency personas =
          k.e.Casillas(casilla::MARCA_INQUILINO, k.columna + 1) + k.e.Casillas(casilla::MARCA_INQUILINO, k.columna + 2);
      if (personas == Currency(1)) limite = ley.alquilerTopeReducido;
      if (personas == Currency(2) || k.C(casilla::MARCA_NACIMIENTO_COMPARTIDO_AUT) == Currency(1))
        limite = ley.alquilerTope;
    }
    const Currency tope = std::max(RedondearImporte(limite.ADouble() / ley.alquiler), Currency());
    k.C(casilla::DED_ALQUILER_MURCIA) =
        k.DeduccionAlquiler(k.C(casilla::ALQUILER_TOTAL), tope, tope, ley.alquiler, k.C(casilla::ALQUILER_TOTAL));
  } else {
    k.C(casilla::DED_ALQUILER_MURCIA) = Currency();
  }
  if (k.C(casilla::DED_ALQUILER_MURCIA).EsCero()) LimpiarCasillasComunes(k.e, k.columna);
}

// Working women: the amounts of the children under 18 and of the dependent persons (box 3207)
// for the whole year, or for the days worked. A dependent person alone gives the deduction too.
void Mujer(ColumnaAutonomica& k) {
  const LeyMurcia& ley = L(k.e);
  if (!Cumple(k, k.C(casilla::DA_BASES), ley.mujerRenta)) {
    k.C(casilla::DED_MUJERES_TRABAJADORAS_MURCIA) = Currency();
    return;
  }
  const Currency dias = k.C(casilla::DIAS_MUJER_TRABAJADORA_MURCIA);
  const bool hijos = k.Suma({casilla::MARCA_HIJO_1_DISCAPACIDAD_MURCIA, casilla::MARCA_HIJO_2_MURCIA,
                             casilla::HIJOS_OTROS_MURCIA}) > Currency();
  if (dias > Currency() && (hijos || k.C(casilla::ASCENDIENTES_MURCIA) > Currency())) {
    // A second child without a first one's boxes and no amount yet: the first one's boxes and amount.
    // A first child of 18 or more leaves those boxes empty and the walk's amounts stand.
    if (hijos && k.C(casilla::MARCA_HIJO_1_DISCAPACIDAD_MURCIA).EsCero() &&
        k.C(casilla::DED_MUJERES_TRABAJADORAS_MURCIA).EsCero()) {
      k.C(casilla::MARCA_HIJO_1_MURCIA) = 1;
      k.C(casilla::MARCA_HIJO_1_DISCAPACIDAD_MURCIA) = 2;
      k.C(casilla::DED_MUJERES_TRABAJADORAS_MURCIA) = ley.mujer;
    }
    if (dias != Currency(365))
      k.C(casilla::DED_MUJERES_TRABAJADORAS_MURCIA) =
          RedondearImporte(k.C(casilla::DED_MUJERES_TRABAJADORAS_MURCIA) * dias.ADouble() / 365);
  } else {
    k.C(casilla::DED_MUJERES_TRABAJADORAS_MURCIA) = Currency();
  }
}

ReglasCarga ConstruirCarga(const Ley&) {
  using namespace regla;
  return {
      Propia(CargarVivienda),
      SumarParte(QStringLiteral("DonativosBiosanitariosMurcia"), casilla::DED_BIOSANITARIA_MURCIA),
      SumarParte(QStringLiteral("DonacionesMurcia"), casilla::DONACIONES_MURCIA),
      SumarParte(QStringLiteral("RecursosRenovablesMurcia"), casilla::DED_RENOVABLES_MURCIA),
      SumarParte(QStringLiteral("InversionesAguaMurcia"), casilla::DED_AHORRO_AGUA_MURCIA),
      Entidad(QStringLiteral("AccionesCotizanMurcia"), casilla::DED_MAB_MURCIA, kEntidadesB),
      Entidad(QStringLiteral("AdquisicionParticipacionesMurcia"), casilla::DED_NUEVAS_ENTIDADES_MURCIA, kEntidadesA),
      Propia(CargarLibros),
      Propia(CargarNacimientos),
      Propia(CargarConciliacion),
      Propia(CargarAlquiler),
      SumarEntero(QStringLiteral("DiasTrabajadosMujerMurcia"), casilla::DIAS_MUJER_TRABAJADORA_MURCIA),
  };
}

PasosAutonomicos ConstruirPrevias(const Ley& l) {
  using namespace paso;
  const LeyMurcia& ley = Figuras<LeyMurcia>(l);
  return {
      LimiteDonativos(ley.donativosLimite),
      Propio(Vivienda),
      Propio(Donaciones),
      Propio(Nacimientos),
      Propio(RentaFamiliar),
      Propio(Renovables),
      Tasa(casilla::DED_NUEVAS_ENTIDADES_MURCIA, ley.acciones),
      Tope(casilla::DED_NUEVAS_ENTIDADES_MURCIA, ley.accionesTope),
      Copiar(casilla::DED_NUEVAS_ENTIDADES_MURCIA, casilla::ACCIONES_DETALLE),
      Tasa(casilla::DED_MAB_MURCIA, ley.mab),
      Tope(casilla::DED_MAB_MURCIA, ley.mabTope),
      Copiar(casilla::DED_MAB_MURCIA, casilla::ACCIONES_MAB_DETALLE),
      Tope(casilla::DED_AHORRO_AGUA_MURCIA, ley.aguaTope),
      Propio(Libros),
      Propio(Discapacidad),
      Propio(Conciliacion),
      Propio(Alquiler),
      Propio(Mujer),
  };
}

}  // namespace

const BloquesAutonomicos& BloquesMurcia() { return BloquesDe<ConstruirCarga, ConstruirPrevias, nullptr>(); }

}  // namespace vex
