#include "calc/regional/baleares.h"

#include <algorithm>

#include "calc/core/estado_calculo.h"
#include "calc/regional/comunidades.h"
#include "editions/casillas.h"
#include "editions/parametros.h"
#include "platform/base/importes.h"

namespace vex {

LeyBaleares LeyBaleares::Resolver(const TablaParametros& t) {
  LeyBaleares l;
  l.edadJoven = t.Entero("c04.joven.edad");
  l.alquilerGrado = t.Entero("c04.alquiler.grado");
  for (int p = 0; p < 3; ++p) {
    l.general[p] = LimiteDe(t, QStringLiteral("c04.renta.periodo%1").arg(p));
    l.alquilerRenta[p] = LimiteDe(t, QStringLiteral("c04.renta_alquiler.periodo%1").arg(p));
    l.alquilerRentaNumerosa[p] =
        p == 0 ? l.alquilerRenta[0]
               : LimiteDe(t, QStringLiteral("c04.renta_alquiler.periodo%1.numerosa").arg(p));
  }
  l.idiomas = t.Tasa("c04.idiomas.tipo");
  l.idiomasHijo = t.Importe("c04.idiomas.maximo");
  // Editions with a single figure for every period have no row of the earlier one.
  l.idiomasHijoAnterior = t.ImporteSiHay(QStringLiteral("c04.idiomas.maximo.periodo_anterior")).value_or(l.idiomasHijo);
  l.obrasRenta = LimiteDe(t, QStringLiteral("c04.obras.renta"));
  l.obrasBase = t.Importe("c04.obras.base_maxima");
  l.obras = t.Tasa("c04.obras.tipo");
  l.mecenazgo = t.Tasa("c04.mecenazgo.tipo");
  l.mecenazgoTope = t.Importe("c04.mecenazgo.maximo");
  l.mecenazgoTopeAnterior = t.Importe("c04.mecenazgo.maximo.periodo_anterior");
  l.deportivoRenta = LimiteDe(t, QStringLiteral("c04.mecenazgo_deportivo.renta"));
  l.deportivo = t.Tasa("c04.mecenazgo_deportivo.tipo");
  l.deportivoTope = t.Importe("c04.mecenazgo_deportivo.maximo");
  l.deportivoTopeAnterior = t.Importe("c04.mecenazgo_deportivo.maximo.periodo_anterior");
  l.investigacion = t.Tasa("c04.investigacion.tipo");
  l.investigacionCuota = t.Tasa("c04.investigacion.limite_cuota");
  l.catalan = t.Tasa("c04.lengua_catalana.tipo");
  l.catalanCuota = t.Tasa("c04.lengua_catalana.limite_cuota");
  l.acciones = t.Tasa("c04.acciones.tipo");
  l.accionesTope = t.Importe("c04.acciones.maximo");
  l.accionesTopeAnterior = t.ImporteSiHay(QStringLiteral("c04.acciones.maximo.periodo_anterior")).value_or(l.accionesTope);
  l.alquiler = t.Tasa("c04.alquiler.tipo");
  l.alquilerTope = t.Importe("c04.alquiler.maximo");
  l.alquilerTopeAnterior = t.Importe("c04.alquiler.maximo.periodo_anterior");
  l.estudiosHijo = t.Importe("c04.estudios");
  l.estudiosCuota = t.Tasa("c04.estudios.limite_cuota");
  if (t.ImporteSiHay(QStringLiteral("c04.estudios.renta.individual"))) {
    l.estudiosPorPeriodo = true;
    l.estudiosRenta = LimiteDe(t, QStringLiteral("c04.estudios.renta"));
    l.estudiosRentaAnterior = LimiteDe(t, QStringLiteral("c04.estudios.renta.periodo1"));
    l.estudiosHijoAnterior = t.Importe("c04.estudios.periodo_anterior");
    l.estudiosHijoIncrementado = t.Importe("c04.estudios.periodo_anterior.incrementado");
    l.estudiosRentaBaja = LimiteDe(t, QStringLiteral("c04.estudios.periodo_anterior.renta"));
  }
  l.seguro = t.Tasa("c04.seguro_alquiler.tipo");
  l.seguroTope = t.Importe("c04.seguro_alquiler.maximo");
  l.seguroTopeAnterior =
      t.ImporteSiHay(QStringLiteral("c04.seguro_alquiler.maximo.periodo_anterior")).value_or(l.seguroTope);
  l.traslado = t.Tasa("c04.traslado.tipo");
  l.trasladoTope = t.Importe("c04.traslado.maximo");
  l.trasladoTopeConjunta = t.Importe("c04.traslado.maximo.conjunta");
  if (t.ImporteSiHay(QStringLiteral("c04.traslado.renta.individual"))) {
    l.trasladoPorPeriodo = true;
    l.trasladoTopeAnterior = t.Importe("c04.traslado.maximo.periodo_anterior");
    l.trasladoTopeConjuntaAnterior = t.Importe("c04.traslado.maximo.conjunta.periodo_anterior");
    l.trasladoRenta = LimiteDe(t, QStringLiteral("c04.traslado.renta"));
    l.trasladoRentaAnterior = LimiteDe(t, QStringLiteral("c04.traslado.renta.periodo1"));
  }
  l.hipotecaRenta = LimiteDe(t, QStringLiteral("c04.hipoteca.renta"));
  l.hipotecaTope = t.Importe("c04.hipoteca.maximo");
  l.tercerSectorBase = t.Importe("c04.tercer_sector.base_maxima");
  l.tercerSectorBaseAnterior =
      t.ImporteSiHay(QStringLiteral("c04.tercer_sector.base_maxima.periodo_anterior")).value_or(l.tercerSectorBase);
  l.tercerSector = t.Tasa("c04.tercer_sector.tipo");
  l.conciliacion = t.Tasa("c04.conciliacion.tipo");
  l.conciliacionTope = t.Importe("c04.conciliacion.maximo");
  l.conciliacionTopeAnterior = t.Importe("c04.conciliacion.maximo.periodo_anterior");
  l.conciliacionRenta = LimiteDe(t, QStringLiteral("c04.conciliacion.renta"));
  return l;
}

namespace {

const LeyBaleares& L(const EstadoCalculo& e) { return Figuras<LeyBaleares>(e.Ley()); }

int Periodo(const EstadoCalculo& e) { return std::clamp(e.PeriodoBaleares, 0, 2); }

// A figure of the whole year, or the earlier one for a period that ended early.
Currency DelPeriodo(const EstadoCalculo& e, Currency anual, Currency anterior) {
  return e.PeriodoBaleares == 0 ? anual : anterior;
}

// ---- Loading ----

void CargarIdiomas(CargaFila& k) {
  const Currency v = k.Importe(QStringLiteral("IdiomasBaleares"));
  if (!(v > Currency())) return;
  const Currency hijos = k.Importe(QStringLiteral("NumeroHijosIdiomasBaleares"));
  const QString d = k.Duenos();
  if (k.e.HayConyuge && (d == QLatin1String("..") || d == QLatin1String("DC") || d == QLatin1String("CD"))) {
    k.C(casilla::HIJOS_IDIOMAS_ENTEROS_BALEARES) += hijos;
  } else {
    k.C(casilla::HIJOS_IDIOMAS_COMPARTIDOS_BALEARES) += hijos;
    k.C(casilla::MARCA_HIJOS_COMPARTIDOS_AUT) = k.e.HayConyuge ? 1 : 2;
  }
  k.C(casilla::DED_IDIOMAS_BALEARES) += k.Parte(v);
  k.C(casilla::BASE_IDIOMAS_BALEARES) = k.C(casilla::DED_IDIOMAS_BALEARES);
  k.C(casilla::HIJOS_IDIOMAS_BALEARES) += k.Parte(hijos);
}

// The column's count of disabled people, and in the column after the joint one a mark more.
void Marcas(CargaFila& k, Currency n, int propia, int conjunta, bool sumar) {
  if (k.Conjunta()) {
    k.C(conjunta) = n;
    return;
  }
  k.C(propia) = n;
  if (k.columna >= 1 && k.e.TiposColumna(k.columna - 1) == u'C') {
    if (sumar)
      k.C(conjunta) += 1;
    else
      k.C(conjunta) = n;
  }
}

// The amounts per disabled person whatever the share (each spouse filing alone takes the whole
// amount), added over the rows.
void CargarDiscapacidad(CargaFila& k) {
  const LeyFamiliaAutonomica& f = k.e.Ley().familiaAutonomica;
  const bool anual = k.e.PeriodoBaleares == 0;
  const Currency fisica = k.Importe(QStringLiteral("MinusvalidoBaleares"));
  if (fisica > Currency()) {
    k.C(casilla::DED_DISCAPACIDAD_FISICA_BALEARES) +=
        PorCada(anual ? f.balearesDiscapacidad : f.balearesDiscapacidadAnterior, fisica);
    Marcas(k, fisica, casilla::DISCAPACITADOS_FISICOS_BALEARES, casilla::DISCAPACITADOS_CONJUNTA_BALEARES, true);
  }
  const Currency psiquica = k.Importe(QStringLiteral("MinusvalidoBalearesPsiquico"));
  if (psiquica > Currency()) {
    k.C(casilla::DED_DISCAPACIDAD_PSIQUICA_BALEARES) +=
        PorCada(anual ? f.balearesDiscapacidadGrave : f.balearesDiscapacidadGraveAnterior, psiquica);
    Marcas(k, psiquica, casilla::DISCAPACITADOS_CONTADOR_BALEARES, casilla::DISCAPACITADOS_PSIQUICOS_BALEARES, false);
  }
}

void CargarEstudios(CargaFila& k) {
  const Currency n = k.Importe(QStringLiteral("NumeroHijosEstudiosBaleares"));
  if (!(n > Currency())) return;
  k.C(casilla::DED_ESTUDIOS_FUERA_ISLA_BALEARES) += k.Parte(n);
  k.C(casilla::HIJOS_ESTUDIOS_BALEARES) += k.Parte(n);
  k.C(casilla::MARCA_ESTUDIOS_BALEARES) = 1;
}

void CargarConciliacion(CargaFila& k) {
  const Currency v = k.Importe(QStringLiteral("DescendientesAcogidosBaleares"));
  if (!(v > Currency())) return;
  k.C(casilla::DED_CONCILIACION_BALEARES) += k.Parte(v);
  k.C(casilla::DIAS_DESCENDIENTES_BALEARES) += k.Importe(QStringLiteral("NumDiasDescendientesBaleares"));
}

void CargarTraslado(CargaFila& k) {
  const Currency v = k.Importe(QStringLiteral("AlquilerTrasladoBaleares"));
  if (!(v > Currency())) return;
  const Currency contador = k.Importe(QStringLiteral("Contador"));
  k.C(casilla::DED_ALQUILER_TRASLADO_BALEARES) += k.Parte(v);
  k.C(casilla::CONTADOR_ALQUILER_TRASLADO_BALEARES) = contador;
  if (!k.Texto(QStringLiteral("NifPaisResidencia")).trimmed().isEmpty()) {
    k.C(casilla::MARCA_ALQUILER_TRASLADO_BALEARES) = 1;
    k.C(casilla::CONTADOR_ALQUILER_TRASLADO_BALEARES_2) = contador;
  }
}

// Whether the column's persons belong to the groups with the rent deduction by age or disability.
bool InquilinoCalifica(const CargaFila& k) {
  const LeyBaleares& ley = L(k.e);
  const EstadoCalculo& e = k.e;
  const bool declarante = e.EdadDeclarante <= ley.edadJoven || e.DiscapacidadDeclarante >= ley.alquilerGrado;
  const bool conyuge = e.EdadConyuge <= ley.edadJoven || e.DiscapacidadConyuge >= ley.alquilerGrado;
  const QString p = k.Persona();
  // Without a spouse the joint column is the declarant's, his disability included.
  if (p.isEmpty()) return e.HayConyuge ? declarante || conyuge : declarante;
  if (p == u'D') return declarante;
  if (p == u'C') return conyuge;
  return false;
}

// The rent of the habitual dwelling, the block's last field: a row without it ends here. Once a
// row qualifies the column, later rows count too.
void CargarAlquiler(CargaFila& k) {
  const Currency v = k.Importe(QStringLiteral("AlquilerViviendaBaleares"));
  if (!(v > Currency())) {
    k.terminada = true;
    return;
  }
  if (InquilinoCalifica(k)) k.C(casilla::MARCA_INQUILINO) = 1;
  if (k.e.GradoFamiliaNumerosa > 0) k.C(casilla::MARCA_INQUILINO) = k.C(casilla::MARCA_INQUILINO_NUMEROSA_BALEARES) = 1;
  if (k.Importe(QStringLiteral("MinusvalidoBalearesPsiquico")) > Currency())
    k.C(casilla::MARCA_INQUILINO) = k.C(casilla::MARCA_INQUILINO_DISCAPACIDAD_BALEARES) = 1;
  const Currency renta = k.Parte(v);
  if (k.C(casilla::MARCA_INQUILINO) == Currency(1)) {
    k.C(casilla::DED_ALQUILER_COLECTIVOS_BALEARES) += renta;
    k.AnotarArrendamiento(renta);
  } else {
    k.AnotarArrendamientoAnexo(renta);
  }
}

// ---- Computing ----

Currency Base(const ColumnaAutonomica& k) { return k.C(casilla::BI_GENERAL) + k.C(casilla::BI_AHORRO); }

// Check A: the disability (physical and psychic alike), text-book, language and conciliation
// deductions within the income limits.
void PruebaA(ColumnaAutonomica& k, Currency base) {
  if (Cumple(k, base, L(k.e).general[Periodo(k.e)])) return;
  Limpiar(k, {casilla::DED_DISCAPACIDAD_FISICA_BALEARES, casilla::DED_DISCAPACIDAD_PSIQUICA_BALEARES,
              casilla::DED_DISCAPACIDAD_BALEARES, casilla::DED_LIBROS_TEXTO_BALEARES, casilla::DED_IDIOMAS_BALEARES,
              casilla::DED_DISCAPACIDAD_BALEARES_FAMILIA});
  if (k.e.PeriodoBaleares != 0) Limpiar(k, {casilla::DED_CONCILIACION_BALEARES, casilla::DIAS_DESCENDIENTES_BALEARES});
}

// Check B: the rent by groups, the studies away, the relocation rent and the cultural patronage
// within the income limits.
void PruebaB(ColumnaAutonomica& k) {
  const LeyBaleares& ley = L(k.e);
  if (k.C(casilla::MARCA_INQUILINO).EsCero()) k.C(casilla::DED_ALQUILER_COLECTIVOS_BALEARES) = Currency();
  const int p = Periodo(k.e);
  const bool numerosa = k.e.GradoFamiliaNumerosa > 0;
  if (Cumple(k, Base(k), numerosa ? ley.alquilerRentaNumerosa[p] : ley.alquilerRenta[p])) return;
  Limpiar(k, {casilla::DED_ALQUILER_COLECTIVOS_BALEARES, casilla::DED_MECENAZGO_BALEARES});
  if (!ley.trasladoPorPeriodo)
    Limpiar(k, {casilla::DED_ALQUILER_TRASLADO_BALEARES, casilla::MARCA_ALQUILER_TRASLADO_BALEARES,
                casilla::CONTADOR_ALQUILER_TRASLADO_BALEARES, casilla::CONTADOR_ALQUILER_TRASLADO_BALEARES_2});
  if (!ley.estudiosPorPeriodo && !(p == 1 && !numerosa)) k.C(casilla::DED_ESTUDIOS_FUERA_ISLA_BALEARES) = Currency();
  if (p == 0 && !k.e.HayConyuge)
    Limpiar(k, {casilla::MATERIAL_ESCOLAR_BALEARES, casilla::HIJOS_LIBROS_CONJUNTA_BALEARES,
                casilla::HIJOS_LIBROS_INDIVIDUAL_BALEARES});
}

// A box at its rate, within a cap.
void TasaTope(ColumnaAutonomica& k, int casilla, double tasa, Currency tope) {
  k.Tasa(casilla, tasa);
  k.Tope(casilla, tope);
}

void Discapacidad(ColumnaAutonomica& k) {
  PruebaA(k, k.C(casilla::BI_GENERAL_REDUCCIONES) + k.C(casilla::BI_AHORRO));
  if (k.C(casilla::DED_DISCAPACIDAD_FISICA_BALEARES) > Currency() ||
      k.C(casilla::DED_DISCAPACIDAD_PSIQUICA_BALEARES) > Currency())
    k.C(casilla::DED_DISCAPACIDAD_BALEARES) =
        k.C(casilla::DED_DISCAPACIDAD_FISICA_BALEARES) + k.C(casilla::DED_DISCAPACIDAD_PSIQUICA_BALEARES);
  else
    k.C(casilla::DED_DISCAPACIDAD_BALEARES) = k.C(casilla::DED_DISCAPACIDAD_BALEARES_FAMILIA);
  if (k.C(casilla::DED_LIBROS_TEXTO_BALEARES) > Currency()) PruebaA(k, Base(k));
}

void Idiomas(ColumnaAutonomica& k) {
  if (!(k.C(casilla::DED_IDIOMAS_BALEARES) > Currency())) return;
  const LeyBaleares& ley = L(k.e);
  PruebaA(k, Base(k));
  const bool entera = k.C(casilla::HIJOS_IDIOMAS_ENTEROS_BALEARES) > Currency() || !k.e.HayConyuge;
  const Currency cap = DelPeriodo(k.e, ley.idiomasHijo, ley.idiomasHijoAnterior);
  const Currency porHijo = entera ? cap : RedondearImporte(cap / 2.0);
  TasaTope(k, casilla::DED_IDIOMAS_BALEARES, ley.idiomas,
           RedondearImporte(porHijo * k.C(casilla::HIJOS_IDIOMAS_BALEARES).ADouble()));
  if (k.C(casilla::RES_MIN_DESCENDIENTES).EsCero())
    Limpiar(k, {casilla::DED_IDIOMAS_BALEARES, casilla::BASE_IDIOMAS_BALEARES, casilla::HIJOS_IDIOMAS_ENTEROS_BALEARES,
                casilla::HIJOS_IDIOMAS_COMPARTIDOS_BALEARES, casilla::MARCA_HIJOS_COMPARTIDOS_AUT});
}

void Obras(ColumnaAutonomica& k) {
  if (!(k.C(casilla::DED_SOSTENIBILIDAD_VIVIENDA_BALEARES) > Currency())) return;
  const LeyBaleares& ley = L(k.e);
  if (!Cumple(k, Base(k), ley.obrasRenta)) {
    k.C(casilla::DED_SOSTENIBILIDAD_VIVIENDA_BALEARES) = Currency();
    return;
  }
  k.C(casilla::BASE_SOSTENIBILIDAD_VIVIENDA_BALEARES) = k.C(casilla::DED_SOSTENIBILIDAD_VIVIENDA_BALEARES);
  k.Tope(casilla::DED_SOSTENIBILIDAD_VIVIENDA_BALEARES, ley.obrasBase);
  k.Tasa(casilla::DED_SOSTENIBILIDAD_VIVIENDA_BALEARES, ley.obras);
}

void Mecenazgo(ColumnaAutonomica& k) {
  const LeyBaleares& ley = L(k.e);
  if (k.C(casilla::DED_MECENAZGO_BALEARES) > Currency()) {
    PruebaB(k);
    TasaTope(k, casilla::DED_MECENAZGO_BALEARES, ley.mecenazgo,
             DelPeriodo(k.e, ley.mecenazgoTope, ley.mecenazgoTopeAnterior));
  }
  if (k.C(casilla::DED_MECENAZGO_DEPORTIVO_BALEARES) > Currency()) {
    if (Cumple(k, Base(k), ley.deportivoRenta))
      TasaTope(k, casilla::DED_MECENAZGO_DEPORTIVO_BALEARES, ley.deportivo,
               DelPeriodo(k.e, ley.deportivoTope, ley.deportivoTopeAnterior));
    else
      k.C(casilla::DED_MECENAZGO_DEPORTIVO_BALEARES) = Currency();
  }
}

// Shares of new companies: at its rate within the cap, which in the joint column of a couple is
// each spouse's who invested.
void Acciones(ColumnaAutonomica& k) {
  const LeyBaleares& ley = L(k.e);
  const Currency tope = DelPeriodo(k.e, ley.accionesTope, ley.accionesTopeAnterior);
  const Currency d = k.e.ImportesPersona(1).Importe(kAccionesBaleares);
  const Currency c = k.e.ImportesPersona(2).Importe(kAccionesBaleares);
  if (k.Conjunta() && k.e.HayConyuge && (d > Currency() || c > Currency())) {
    k.C(casilla::DED_ACCIONES_NUEVAS_BALEARES) =
        std::min(RedondearImporte(d * ley.acciones), tope) + std::min(RedondearImporte(c * ley.acciones), tope);
  } else {
    TasaTope(k, casilla::DED_ACCIONES_NUEVAS_BALEARES, ley.acciones, tope);
  }
  k.C(casilla::ACCIONES_DETALLE) = k.C(casilla::DED_ACCIONES_NUEVAS_BALEARES);
}

void Donaciones(ColumnaAutonomica& k) {
  const LeyBaleares& ley = L(k.e);
  if (k.C(casilla::DED_INVESTIGACION_BALEARES) > Currency()) {
    k.C(casilla::BASE_INVESTIGACION_BALEARES) += k.C(casilla::DED_INVESTIGACION_BALEARES);
    TasaTope(k, casilla::DED_INVESTIGACION_BALEARES, ley.investigacion,
             RedondearImporte(k.C(casilla::CUOTA_INTEGRA_AUT) * ley.investigacionCuota));
  }
  if (k.C(casilla::DED_LENGUA_CATALANA_BALEARES) > Currency()) {
    k.C(casilla::BASE_LENGUA_CATALANA_BALEARES) = k.C(casilla::DED_LENGUA_CATALANA_BALEARES);
    TasaTope(k, casilla::DED_LENGUA_CATALANA_BALEARES, ley.catalan,
             RedondearImporte(k.C(casilla::CUOTA_INTEGRA_AUT) * ley.catalanCuota));
  }
  Acciones(k);
}

// The rent by groups: none beside a dwelling-investment deduction; in the joint column on the
// spouses' own rent boxes.
void Alquiler(ColumnaAutonomica& k) {
  const LeyBaleares& ley = L(k.e);
  PruebaB(k);
  if (!k.C(casilla::BASE_VIVIENDA_C).EsCero() || !k.C(casilla::BASE_VIVIENDA_F).EsCero() ||
      !k.C(casilla::BASE_VIVIENDA_H).EsCero())
    k.C(casilla::DED_ALQUILER_COLECTIVOS_BALEARES) = Currency();
  if (!(k.C(casilla::DED_ALQUILER_COLECTIVOS_BALEARES) > Currency())) {
    LimpiarCasillasComunes(k.e, k.columna);
    return;
  }
  if (k.Conjunta()) k.AlquilerDeLosConyuges();
  k.C(casilla::ALQUILER_DEDUCCION) = k.C(casilla::ALQUILER_TOTAL);
  k.C(casilla::DED_ALQUILER_AUTONOMICA) = k.C(casilla::ALQUILER_DEDUCCION);
  TasaTope(k, casilla::DED_ALQUILER_AUTONOMICA, ley.alquiler,
           DelPeriodo(k.e, ley.alquilerTope, ley.alquilerTopeAnterior));
  k.C(casilla::DED_ALQUILER_COLECTIVOS_BALEARES) = k.C(casilla::DED_ALQUILER_AUTONOMICA);
}

void Estudios(ColumnaAutonomica& k) {
  const LeyBaleares& ley = L(k.e);
  if (k.C(casilla::DED_ESTUDIOS_FUERA_ISLA_BALEARES) > Currency()) {
    PruebaB(k);
    Currency hijo = ley.estudiosHijo;
    // Their own limit by the period; a taxpayer who died before 31 December takes the earlier
    // amounts.
    if (ley.estudiosPorPeriodo) {
      const int p = Periodo(k.e);
      if (!Cumple(k, Base(k), p == 1 ? ley.estudiosRentaAnterior : ley.estudiosRenta))
        k.C(casilla::DED_ESTUDIOS_FUERA_ISLA_BALEARES) = Currency();
      if (p != 0) hijo = Cumple(k, Base(k), ley.estudiosRentaBaja) ? ley.estudiosHijoIncrementado : ley.estudiosHijoAnterior;
    }
    k.C(casilla::DED_ESTUDIOS_FUERA_ISLA_BALEARES) =
        RedondearImporte(hijo * k.C(casilla::DED_ESTUDIOS_FUERA_ISLA_BALEARES).ADouble());
    k.Tope(casilla::DED_ESTUDIOS_FUERA_ISLA_BALEARES,
           RedondearImporte(k.C(casilla::CUOTA_INTEGRA_AUT) * ley.estudiosCuota));
  } else {
    Limpiar(k, {casilla::HIJOS_ESTUDIOS_BALEARES, casilla::MARCA_ESTUDIOS_BALEARES});
  }
  if (k.C(casilla::RES_MIN_DESCENDIENTES).EsCero()) k.C(casilla::DED_ESTUDIOS_FUERA_ISLA_BALEARES) = Currency();
}

void Arrendadores(ColumnaAutonomica& k) {
  const LeyBaleares& ley = L(k.e);
  if (k.C(casilla::DED_SEGURO_ALQUILER_BALEARES) > Currency()) {
    k.C(casilla::BASE_SEGURO_ALQUILER_BALEARES) = k.C(casilla::DED_SEGURO_ALQUILER_BALEARES);
    TasaTope(k, casilla::DED_SEGURO_ALQUILER_BALEARES, ley.seguro,
             DelPeriodo(k.e, ley.seguroTope, ley.seguroTopeAnterior));
  }
  if (k.C(casilla::DED_ALQUILER_TRASLADO_BALEARES) > Currency()) {
    PruebaB(k);
    const bool pareja = k.Conjunta() && k.e.HayConyuge;
    Currency tope = pareja ? ley.trasladoTopeConjunta : ley.trasladoTope;
    // Its own limit by the period, and a deceased taxpayer's cap.
    if (ley.trasladoPorPeriodo) {
      const int p = Periodo(k.e);
      if (!Cumple(k, Base(k), p == 1 ? ley.trasladoRentaAnterior : ley.trasladoRenta)) {
        Limpiar(k, {casilla::DED_ALQUILER_TRASLADO_BALEARES, casilla::MARCA_ALQUILER_TRASLADO_BALEARES,
                    casilla::CONTADOR_ALQUILER_TRASLADO_BALEARES, casilla::CONTADOR_ALQUILER_TRASLADO_BALEARES_2});
        return;
      }
      if (p != 0) tope = pareja ? ley.trasladoTopeConjuntaAnterior : ley.trasladoTopeAnterior;
    }
    k.C(casilla::BASE_ALQUILER_TRASLADO_BALEARES) = k.C(casilla::DED_ALQUILER_TRASLADO_BALEARES);
    TasaTope(k, casilla::DED_ALQUILER_TRASLADO_BALEARES, ley.traslado, tope);
  }
}

// The subsidies' part in the general base taxed at the column's average regional rate.
void Subvenciones(ColumnaAutonomica& k) {
  if (!(k.C(casilla::DED_EMERGENCIAS_BALEARES) > Currency() && k.C(casilla::RES_BL_GENERAL) > Currency())) {
    k.C(casilla::DED_EMERGENCIAS_BALEARES) = Currency();
    return;
  }
  const Currency parte = RedondearImporte(k.C(casilla::RES_BL_GENERAL) / k.C(casilla::BI_GENERAL_REDUCCIONES) *
                                          k.C(casilla::DED_EMERGENCIAS_BALEARES).ADouble());
  const double tipo = k.Suma({casilla::TIPO_MEDIO_AUTONOMICO, casilla::TIPO_MEDIO_AUTONOMICO_ANUALIDADES,
                              casilla::TIPO_MEDIO_ESTATAL, casilla::TIPO_MEDIO_ESTATAL_ANUALIDADES})
                          .ADouble();
  k.C(casilla::BASE_EMERGENCIAS_BALEARES) = k.C(casilla::DED_EMERGENCIAS_BALEARES);
  k.C(casilla::DED_EMERGENCIAS_BALEARES) = RedondearImporte(parte * tipo);
}

// The rise of variable-rate mortgage interest over the year before, for each person; not beside
// the state's transitional dwelling deduction.
void Hipoteca(ColumnaAutonomica& k) {
  if (!(k.C(casilla::INTERESES_ACTUAL_BALEARES) > Currency() &&
        k.C(casilla::INTERESES_ANTERIOR_BALEARES) > Currency() && k.e.PeriodoBaleares == 0))
    return;
  const LeyBaleares& ley = L(k.e);
  if (!Cumple(k, Base(k), ley.hipotecaRenta) ||
      k.Suma({casilla::BASE_VIVIENDA_C, casilla::BASE_VIVIENDA_F, casilla::BASE_VIVIENDA_DISCAPACITADOS_O,
              casilla::BASE_VIVIENDA_H}) > Currency()) {
    Limpiar(k, {casilla::INTERESES_ACTUAL_BALEARES, casilla::INTERESES_ANTERIOR_BALEARES});
    return;
  }
  if (k.tributacion == u'C' || k.Persona().isEmpty()) {
    for (int p = 1; p <= 2; ++p) {
      const Currency subida = k.e.ImportesPersona(p).Importe(7) - k.e.ImportesPersona(p).Importe(6);
      if (!(subida > Currency())) continue;
      const Currency d = std::min(subida, ley.hipotecaTope);
      k.C(casilla::DED_HIPOTECA_VARIABLE_BALEARES) = p == 1 ? d : k.C(casilla::DED_HIPOTECA_VARIABLE_BALEARES) + d;
    }
  } else {
    k.C(casilla::DED_HIPOTECA_VARIABLE_BALEARES) =
        std::clamp(k.C(casilla::INTERESES_ACTUAL_BALEARES) - k.C(casilla::INTERESES_ANTERIOR_BALEARES), Currency(),
                   ley.hipotecaTope);
  }
}

void TercerSector(ColumnaAutonomica& k) {
  const LeyBaleares& ley = L(k.e);
  k.C(casilla::BASE_TERCER_SECTOR_BALEARES) = k.C(casilla::DED_TERCER_SECTOR_BALEARES);
  k.Tope(casilla::DED_TERCER_SECTOR_BALEARES, DelPeriodo(k.e, ley.tercerSectorBase, ley.tercerSectorBaseAnterior));
  k.Tasa(casilla::DED_TERCER_SECTOR_BALEARES, ley.tercerSector);
}

// Descendants under six: the cap shared with the other parent unless he has none, and prorated
// by the days.
void Conciliacion(ColumnaAutonomica& k) {
  const LeyBaleares& ley = L(k.e);
  if (k.C(casilla::DED_CONCILIACION_BALEARES) > Currency()) {
    k.C(casilla::BASE_CONCILIACION_BALEARES) = k.C(casilla::DED_CONCILIACION_BALEARES);
    k.C(casilla::PROGENITORES_CONCILIACION_BALEARES) = 1;
    Currency tope = DelPeriodo(k.e, ley.conciliacionTope, ley.conciliacionTopeAnterior);
    if (k.Individual() && k.e.HayConyuge) {
      const QString p = k.Persona();
      const bool solo = (p == u'D' && k.e.ImportesPersona(2).Importe(29).EsCero()) ||
                        (p == u'C' && k.e.ImportesPersona(1).Importe(29).EsCero());
      if (!solo) {
        tope = RedondearImporte(tope / 2.0);
        k.C(casilla::PROGENITORES_CONCILIACION_BALEARES) = 2;
      }
    }
    if (k.C(casilla::DIAS_DESCENDIENTES_BALEARES) > Currency())
      tope = RedondearImporte(k.C(casilla::DIAS_DESCENDIENTES_BALEARES) * tope.ADouble() / 365);
    TasaTope(k, casilla::DED_CONCILIACION_BALEARES, ley.conciliacion, tope);
    if (!Cumple(k, Base(k), ley.conciliacionRenta)) k.C(casilla::DED_CONCILIACION_BALEARES) = Currency();
  }
  if (k.Suma({casilla::TRAB_RDTO_NETO, casilla::RES_AE_NETO_DIRECTA, casilla::RES_AE_NETO_OBJETIVA,
              casilla::RES_AE_NETO_AGRARIA})
          .EsCero())
    k.C(casilla::DED_CONCILIACION_BALEARES) = Currency();
}

ReglasCarga ConstruirCarga(const Ley&) {
  using namespace regla;
  return {
      SumarParte(QStringLiteral("DonacionesLenguaCatalanaBaleares"), casilla::DED_LENGUA_CATALANA_BALEARES),
      SumarParte(QStringLiteral("DonacionesDeportivasBaleares"), casilla::DED_MECENAZGO_DEPORTIVO_BALEARES),
      SumarParte(QStringLiteral("DonacionesMecenazgoBaleares"), casilla::DED_MECENAZGO_BALEARES),
      SumarParte(QStringLiteral("DonacionesInvestigacionBaleares"), casilla::DED_INVESTIGACION_BALEARES),
      Propia(CargarIdiomas),
      SumarParte(QStringLiteral("MejoraViviendaBaleares"), casilla::DED_SOSTENIBILIDAD_VIVIENDA_BALEARES),
      Propia(CargarDiscapacidad),
      Propia(CargarEstudios),
      SumarParte(QStringLiteral("ImporteSeguroArrendamientoBaleares"), casilla::DED_SEGURO_ALQUILER_BALEARES),
      SumarParte(QStringLiteral("Donaciones3SectorBaleares"), casilla::DED_TERCER_SECTOR_BALEARES),
      SumarParte(QStringLiteral("SubvencionesEmergenciasBaleares"), casilla::DED_EMERGENCIAS_BALEARES),
      SumarParte(QStringLiteral("InteresesEjerActualBaleares"), casilla::INTERESES_ACTUAL_BALEARES),
      SumarParte(QStringLiteral("InteresesEjerAnteriorBaleares"), casilla::INTERESES_ANTERIOR_BALEARES),
      // Each person's interest of the pass, added over the rows.
      SumaPersonas(QStringLiteral("InteresesEjerActualBaleares"), 7),
      SumaPersonas(QStringLiteral("InteresesEjerAnteriorBaleares"), 6),
      Propia(CargarConciliacion),
      Propia(CargarTraslado),
      Entidad(QStringLiteral("AccionesNuevasBaleares"), casilla::DED_ACCIONES_NUEVAS_BALEARES, kEntidadesA),
      SumaPersonas(QStringLiteral("AccionesNuevasBaleares"), kAccionesBaleares),
      Propia(CargarAlquiler),
  };
}

PasosAutonomicos ConstruirFinales(const Ley&) {
  using namespace paso;
  return {
      Propio(Discapacidad), Propio(Idiomas),       Propio(Obras),        Propio(Mecenazgo),
      Propio(Donaciones),   Propio(Alquiler),      Propio(Estudios),     Propio(Arrendadores),
      Propio(Subvenciones), Propio(Hipoteca),      Propio(TercerSector), Propio(Conciliacion),
  };
}

}  // namespace

const BloquesAutonomicos& BloquesBaleares() { return BloquesDe<ConstruirCarga, nullptr, ConstruirFinales>(); }

}  // namespace vex
