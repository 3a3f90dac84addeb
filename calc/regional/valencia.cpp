#include "calc/regional/valencia.h"

#include <QDate>
#include <algorithm>
#include <cmath>

#include "calc/core/estado_calculo.h"
#include "calc/core/fila.h"
#include "calc/core/nif_numero.h"
#include "calc/regional/comunidades.h"
#include "calc/regional/reglas.h"
#include "editions/casillas.h"
#include "editions/parametros.h"
#include "platform/base/importes.h"

namespace vex {

using namespace literales;
using namespace valencia;

namespace {

LeyValencia::Conjunto ResolverConjunto(const TablaParametros& t, bool anterior) {
  const QString prefijo = anterior ? QStringLiteral("c17.anterior.") : QStringLiteral("c17.");
  const auto n = [&prefijo](const char* nombre) { return (prefijo + QLatin1String(nombre)).toLatin1(); };
  const auto importe = [&](const char* nombre) { return t.Importe(n(nombre).constData()); };
  const auto limites = [&](const char* nombre) { return LimitesDe(t, prefijo + QLatin1String(nombre)); };
  // The act's income limits, each with its row's comparison.
  const auto legales = [&](const char* nombre) { return LimiteDe(t, prefijo + QLatin1String(nombre)); };
  LeyValencia::Conjunto c;
  c.anterior = anterior;
  c.partoMultiple = importe("parto_multiple");
  c.conciliacionMes = importe("conciliacion.mes");
  c.guarderiaTope = importe("guarderia.maximo");
  c.ayudasVivienda = importe("ayudas_vivienda.maximo");
  c.alquilerTope[0] = importe("alquiler.maximo");
  c.alquilerTope[1] = importe("alquiler.maximo.joven_o_discapacidad");
  c.alquilerTope[2] = importe("alquiler.maximo.joven_y_discapacidad");
  c.viviendaJoven = legales("vivienda_joven.renta");
  c.alquilerReferencia = importe("alquiler_referencia.base_maxima");
  for (int i = 0; i < 5; ++i) c.vehiculos[i] = t.Importe(n("vehiculos.maximo.").append(QByteArray::number(i + 1)).constData());
  c.nacimiento = importe("nacimiento");
  c.discapacidadHijo = importe("discapacidad_hijo");
  c.discapacidadHijoPrimero = importe("discapacidad_hijo.primero");
  c.mayores = importe("mayores_discapacidad");
  c.ascendientes = importe("ascendientes");
  c.numerosaGeneral = importe("familia_numerosa.general");
  c.numerosaEspecial = importe("familia_numerosa.especial");
  c.numerosaTramo = importe("familia_numerosa.tramo");
  c.numerosaRenta = legales("familia_numerosa.renta");
  c.numerosaPlena = legales("familia_numerosa.renta_plena");
  c.renta = legales("renta");
  c.rentaPlena = legales("renta_plena");
  c.referencia = limites("renta.referencia");
  c.tramo = limites("renta.tramo");
  c.rentaSegunda = legales("renta_segunda");
  c.descendientesRenta = Limite::Leer(t, n("descendientes.renta").constData());
  c.alquilerActividad = importe("alquiler_actividad.maximo");
  c.obrasPeriodo = importe("obras_periodo.base_maxima");
  c.renovables = importe("renovables.base_maxima");
  c.cultura = importe("cultura.maximo");
  c.fertilidad = t.ImporteOpcional(n("fertilidad").constData());
  c.hipotecaTope = t.ImporteOpcional(n("hipoteca.maximo").constData());
  // An edition of a single set has only the later row of these two.
  const auto propio = [&](const char* nombre) {
    return t.ImporteSiHay(prefijo + QLatin1String(nombre)).value_or(t.Importe((QByteArray("c17.") + nombre).constData()));
  };
  c.materialEscolar = propio("material_escolar");
  c.despoblamiento = propio("despoblamiento");
  return c;
}

}  // namespace

LeyValencia LeyValencia::Resolver(const TablaParametros& t) {
  LeyValencia l;
  l.despues = ResolverConjunto(t, false);
  l.antes = ResolverConjunto(t, true);
  l.edadJoven = t.Entero("c17.joven.edad");
  l.vivienda = t.Tasa("c17.vivienda_joven.tipo");
  l.donacionesTramo = t.Importe("c17.donaciones.tramo");
  l.donacionesTramoTipo = t.Tasa("c17.donaciones.tipo.tramo");
  l.donacionesTipo = t.Tasa("c17.donaciones.tipo");
  l.donacionesLimite = t.Tasa("c17.donaciones.limite_base");
  l.patrimonioCultural = t.Tasa("c17.patrimonio_cultural.tipo");
  l.otrosFines = t.Tasa("c17.otros_fines.tipo");
  l.otrosFinesEstatal = t.Tasa("c17.otros_fines.tipo.estatal");
  l.alquilerTipos[0] = t.Tasa("c17.alquiler.tipo");
  l.alquilerTipos[1] = t.Tasa("c17.alquiler.tipo.joven_o_discapacidad");
  l.alquilerTipos[2] = t.Tasa("c17.alquiler.tipo.joven_y_discapacidad");
  l.alquilerReferencia = t.Tasa("c17.alquiler_referencia.tipo");
  l.vehiculos = t.Tasa("c17.vehiculos.tipo");
  l.guarderia = t.Tasa("c17.guarderia.tipo");
  l.fertilidadDesde = t.Entero("c17.fertilidad.edad_minima");
  l.fertilidadHasta = t.Entero("c17.fertilidad.edad_maxima");
  l.hipoteca = t.Tasa("c17.hipoteca.tipo");
  l.alquilerActividad = t.Tasa("c17.alquiler_actividad.tipo");
  l.obrasAnteriores = t.Importe("c17.obras_anteriores.base_maxima");
  l.obrasAnterioresTipo = t.Tasa("c17.obras_anteriores.tipo");
  l.obrasPeriodoTipo = t.Tasa("c17.obras_periodo.tipo");
  l.obrasPeriodoDiscapacidad = t.Tasa("c17.obras_periodo.tipo.discapacidad");
  l.renovables = t.Tasa("c17.renovables.tipo");
  l.renovablesAlto = t.Tasa("c17.renovables.tipo.alto");
  l.cultura = t.Tasa("c17.cultura.tipo");
  l.culturaRenta = Limite::Leer(t, "c17.cultura.renta");
  l.patrimonio = t.Importe("c17.patrimonio.minimo_exento");
  l.patrimonioDiscapacidad = t.Importe("c17.patrimonio.minimo_exento.discapacidad");
  l.descendientes = t.Tasa("c17.descendientes.tipo");
  return l;
}

namespace {

const QString kSi = QStringLiteral("Sí");

const LeyValencia& L(const EstadoCalculo& e) { return Figuras<LeyValencia>(e.Ley()); }
const LeyValencia::Conjunto& S(const EstadoCalculo& e) { return L(e).De(e.PeriodoValencia); }

Currency& Item(EstadoCalculo& e, int persona, int importe) { return e.ImportesPersona(persona).Importe(importe); }
Currency Item(const EstadoCalculo& e, int persona, int importe) { return e.ImportesPersona(persona).Importe(importe); }

Currency Mitad(Currency c) { return RedondearImporte(c / 2); }

// ---- Loading ----

bool Joven(const EstadoCalculo& e, int edad) { return edad < L(e).edadJoven; }

// In the joint column an amount of the row goes to its owners' records, half to each of two.
void APersonas(CargaFila& k, int importe, Currency v) {
  switch (k.TitularesFila()) {
    case Titulares::Declarante: Item(k.e, 1, importe) += v; break;
    case Titulares::Conyuge: Item(k.e, 2, importe) += v; break;
    case Titulares::Ambos:
      Item(k.e, 1, importe) += Mitad(v);
      Item(k.e, 2, importe) += Mitad(v);
      break;
  }
}

void CargarPartoMultiple(CargaFila& k) {
  if (k.Es(QStringLiteral("NacimientoMultipleValencia"), kSi)) {
    const Currency importe = S(k.e).partoMultiple;
    k.C(casilla::DED_PARTO_MULTIPLE_VALENCIA) = k.Persona().isEmpty() ? importe : Mitad(importe);
  } else if (k.C(casilla::DED_PARTO_MULTIPLE_VALENCIA).EsCero()) {
    k.C(casilla::DED_PARTO_MULTIPLE_VALENCIA) = 9999;
  }
}

void CargarContribuyentes(CargaFila& k) {
  const Currency n = k.Importe(QStringLiteral("ContribuyenteValencia"));
  if (!(n > Currency())) return;
  k.C(casilla::HIJOS_RENTAS_EXENTAS) += std::min(n, k.C(casilla::MAYORES_DISCAPACITADOS));
  if (n > 9.99_eur) k.C(casilla::HIJOS_RENTAS_EXENTAS) = 9999;
}

void CargarAscendientes(CargaFila& k) {
  const Currency n = k.Importe(QStringLiteral("AscendientesValencia"));
  if (!(n > Currency())) return;
  if (k.TitularesFila() == Titulares::Ambos) {
    k.C(casilla::MARCA_ASCENDIENTES_VALENCIA) = 2;
    k.C(casilla::DED_ASCENDIENTES_VALENCIA) +=
        k.Persona().isEmpty() ? n : Currency::DesdeDiezmilesimas(n.Diezmilesimas() / 2);
  } else {
    k.C(casilla::DED_ASCENDIENTES_VALENCIA) += n;
    k.C(casilla::MARCA_ASCENDIENTES_VALENCIA) = 1;
  }
}

// The young buyer's first dwelling: the joint column leaves it in the owners' records.
void CargarViviendaJoven(CargaFila& k) {
  Currency v = k.Importe(QStringLiteral("ViviendaValencia"));
  if (!(v > Currency())) return;
  const QString p = k.Persona();
  if (p.isEmpty()) {
    APersonas(k, kViviendaJoven, v);
    return;
  }
  const bool apta = (p == u'D' && Joven(k.e, k.e.EdadDeclarante)) ||
                    (p == u'C' && Joven(k.e, k.EdadConyugePrueba()));
  if (!apta) return;
  if (k.e.HayConyuge) v = k.Parte(v);
  k.C(casilla::DED_VIVIENDA_JOVENES_VALENCIA) += v;
  k.C(casilla::VIVIENDA_JOVENES_VALENCIA) += v;
}

void CargarViviendaDiscapacidad(CargaFila& k) {
  Currency v = k.Importe(QStringLiteral("ViviendaDiscapacitadosValencia"));
  if (!(v > Currency())) return;
  const EstadoCalculo& e = k.e;
  const QString p = k.Persona();
  if (p.isEmpty()) {
    APersonas(k, kViviendaDiscapacidad, v);
    k.C(casilla::MARCA_DISCAPACIDAD_PSIQUICA_VALENCIA) = Currency();
    return;
  }
  bool apta = false;
  if (p == u'D' || p == u'C') {
    const bool d = p == u'D';
    apta = (d ? e.DiscapacidadDeclarante : e.DiscapacidadConyuge) >= 65;
    if (k.e.HayConyuge) v = k.Parte(v);
    if (d ? e.PsiquicaDeclarante : e.PsiquicaConyuge) k.C(casilla::MARCA_DISCAPACIDAD_PSIQUICA_VALENCIA) = 1;
  }
  if (apta) {
    k.C(casilla::DED_VIVIENDA_DISCAPACIDAD_VALENCIA) += v;
    k.C(casilla::VIVIENDA_DISCAPACIDAD_VALENCIA) += v;
  } else {
    k.C(casilla::MARCA_DISCAPACIDAD_PSIQUICA_VALENCIA) = Currency();
  }
}

void CargarConciliacion(CargaFila& k) {
  if (!k.Es(QStringLiteral("AplicaConciliTrabaValencia"), kSi)) {
    for (int b = casilla::CONCILIACION_VALENCIA_HIJO_1; b <= casilla::CONCILIACION_VALENCIA_FIN; ++b)
      k.C(b) = Currency();
    return;
  }
  int meses = Entero(k.Importe(QStringLiteral("MesesConciliTrabaValencia")));
  if (meses == 0) meses = 12;
  k.C(casilla::MESES_CONCILIACION_VALENCIA) = meses;
  k.C(casilla::DED_CONCILIACION_VALENCIA) = RedondearImporte(S(k.e).conciliacionMes * double(meses));
  k.C(casilla::CONCILIACION_VALENCIA_HIJO_1) = meses;
  for (int b = casilla::MESES_CONCILIACION_VALENCIA_12;
       b > casilla::MESES_CONCILIACION_VALENCIA_12 - meses && b >= casilla::MESES_CONCILIACION_VALENCIA_1; --b)
    k.C(b) = 100;
}

// The rate's tier of a tenant: 0 general, 1 young or disabled, 2 both.
int Tramo(bool joven, bool discapacidad) { return joven && discapacidad ? 2 : joven || discapacidad ? 1 : 0; }
// The tier's code in the rent record.
int CodigoTramo(int tramo) { return tramo == 2 ? 3 : tramo == 1 ? 1 : 2; }

// A person's rate and cap, prorated by the days of the contract, added to his record.
void TramoPersona(CargaFila& k, int persona, int tramo, int dias) {
  const LeyValencia& ley = L(k.e);
  Item(k.e, persona, kTipoAlquiler) = Currency::DesdeDouble(ley.alquilerTipos[tramo]);
  Currency tope = S(k.e).alquilerTope[tramo];
  if (dias != 365) tope = RedondearImporte(tope * (double(dias) / 365));
  Item(k.e, persona, kTopeAlquiler) += tope;
}

void CargarArrendamiento(CargaFila& k) {
  const Currency renta = k.ParteDe(QStringLiteral("ArrendamientoValencia"));
  if (!(renta > Currency())) return;
  EstadoCalculo& e = k.e;
  const LeyValencia& ley = L(e);
  const LeyValencia::Conjunto& s = S(e);
  k.C(casilla::DED_ALQUILER_VALENCIA) += renta;
  k.AnotarArrendamiento(renta);
  k.C(casilla::TIPO_ALQUILER_VALENCIA) = Currency::DesdeDouble(ley.alquilerTipos[0]);
  k.C(casilla::TOPE_ALQUILER_VALENCIA) = s.alquilerTope[0];
  const bool primero = k.C(casilla::ALQUILER_VALENCIA_1).EsCero();
  const int r = primero ? casilla::ALQUILER_VALENCIA_1 : casilla::ALQUILER_VALENCIA_2;
  const int marcaConjunta =
      primero ? casilla::MARCA_CONJUNTA_ALQUILER_VALENCIA_1 : casilla::MARCA_CONJUNTA_ALQUILER_VALENCIA_2;
  const QString estado = e.EstadoCivilDeclarante.left(1);
  const bool casados = estado == u'C' || estado == u'P';
  k.C(marcaConjunta) = casados && k.tributacion == u'C' ? 2 : 0;
  k.C(r) = 2;
  int dias = Entero(k.Importe(QStringLiteral("DiasArrendamientoValencia")));
  if (dias == 0) dias = 365;
  k.C(r + 1) = dias;
  const QString p = k.Persona();
  const auto tramoColumna = [&](bool joven, int discapacidad) {
    const int t = Tramo(joven, discapacidad >= 65);
    if (t == 0) return;
    k.C(casilla::TIPO_ALQUILER_VALENCIA) = Currency::DesdeDouble(ley.alquilerTipos[t]);
    k.C(casilla::TOPE_ALQUILER_VALENCIA) = s.alquilerTope[t];
    k.C(r) = CodigoTramo(t);
  };
  if (p == u'D')
    tramoColumna(Joven(e, e.EdadDeclarante), e.DiscapacidadDeclarante);
  else if (p == u'C')
    tramoColumna(Joven(e, e.EdadConyuge), e.DiscapacidadConyuge);
  if (k.tributacion == u'C' && e.HayConyuge && k.parte != 1) {
    k.C(r + 2) = 2;
  } else if (estado == u'S' || estado == u'D' || k.parte == 1) {
    k.C(r + 2) = 1;
  } else {
    k.C(r + 2) = 2;
    k.C(casilla::TOPE_ALQUILER_VALENCIA) = Mitad(k.C(casilla::TOPE_ALQUILER_VALENCIA));
  }
  if (!p.isEmpty()) return;
  // The joint column: each owner's part, rate and cap in his record.
  const int tramoD = Tramo(Joven(e, e.EdadDeclarante),
                           e.DiscapacidadDeclarante > 64 || e.PsiquicaDeclarante);
  // Without an age the spouse takes the general rate.
  const int tramoC = e.EdadConyuge > 0 ? Tramo(Joven(e, e.EdadConyuge), e.DiscapacidadConyuge > 64 || e.PsiquicaConyuge) : 0;
  switch (k.TitularesFila()) {
    case Titulares::Declarante: {
      Item(e, 1, kAlquiler) += renta;
      const bool dosContratos =
          k.C(casilla::ALQUILER_ARRENDADOR_1) > Currency() && k.C(casilla::ALQUILER_OTROS_ARRENDADORES) > Currency();
      TramoPersona(k, 1, tramoD, dosContratos ? 365 : dias);
      k.C(r) = CodigoTramo(tramoD);
      break;
    }
    case Titulares::Conyuge:
      Item(e, 2, kAlquiler) += renta;
      TramoPersona(k, 2, tramoC, dias);
      k.C(r) = CodigoTramo(tramoC);
      break;
    case Titulares::Ambos:
      Item(e, 1, kAlquiler) += Mitad(renta);
      Item(e, 2, kAlquiler) += Mitad(renta);
      TramoPersona(k, 1, tramoD, dias);
      TramoPersona(k, 2, tramoC, dias);
      k.C(r) = CodigoTramo(tramoC);
      break;
  }
}

void CargarAlquilerActividad(CargaFila& k) {
  const Currency v = k.ParteDe(QStringLiteral("AlquilerViviendaActividadValencia"));
  if (!(v > Currency())) return;
  const Currency contador = k.Importe(QStringLiteral("Contador"));
  int dias = Entero(k.Importe(QStringLiteral("DiasArrendamientoActValencia")));
  if (dias == 0) dias = 365;
  k.C(casilla::CONTADOR_ALQUILER_ACTIVIDAD_VALENCIA) = contador;
  if (!k.Texto(QStringLiteral("NifPaisResidencia")).trimmed().isEmpty())
    k.C(casilla::MARCA_ARRENDADOR_EXTRANJERO_VALENCIA) = 1;
  k.C(casilla::DED_ALQUILER_ACTIVIDAD_VALENCIA) += v;
  k.C(casilla::ALQUILER_ACTIVIDAD_VALENCIA) += v;
  k.C(casilla::DIAS_ALQUILER_ACTIVIDAD_VALENCIA) = dias;
  k.C(casilla::MARCA_ALQUILER_ACTIVIDAD_VALENCIA) = k.e.HayConyuge ? 2 : 1;
  k.C(casilla::CONTADOR_ALQUILER_ACTIVIDAD_VALENCIA_DETALLE) = contador;
  if (!k.Persona().isEmpty()) return;
  APersonas(k, kAlquilerActividad, v);
  if (k.TitularesFila() != Titulares::Ambos) k.C(casilla::MARCA_ALQUILER_ACTIVIDAD_VALENCIA) = 1;
}

void CargarObras(CargaFila& k) {
  const QString nif = k.Texto(QStringLiteral("NIF")).trimmed();
  const Currency anteriores = k.ParteDe(QStringLiteral("ObrasMejoraValencia"));
  if (anteriores > Currency()) {
    k.C(casilla::NIF_OBRAS_VALENCIA) = NifANumero(nif);
    k.C(casilla::DED_OBRAS_VALENCIA) += anteriores;
  }
  const Currency periodo = k.ParteDe(QStringLiteral("ObrasMejoraEjercicioValencia"));
  if (periodo > Currency()) {
    k.C(casilla::NIF_OBRAS_PERIODO_VALENCIA) = NifANumero(nif);
    k.C(casilla::DED_OBRAS_PERIODO_VALENCIA) += periodo;
    k.C(casilla::OBRAS_PERIODO_VALENCIA) += periodo;
    k.C(casilla::OBRAS_PERIODO_VALENCIA_COPIA) = k.C(casilla::OBRAS_PERIODO_VALENCIA);
    k.C(casilla::PORCENTAJE_OBRAS_PERIODO_VALENCIA) = Currency::DesdeDouble(k.parte * 100);
  }
}

// Renewable-energy installations by the year of the investment: the year's two slots, the
// year before, and the earlier ones together.
void CargarRenovables(CargaFila& k) {
  const Currency v = k.ParteDe(QStringLiteral("RecursosRenovablesValencia"));
  if (!(v > Currency())) return;
  const int anio = Entero(k.Importe(QStringLiteral("RenovablesEjercicioValencia")));
  const bool noHabitual = k.Es(QStringLiteral("EsHabitualRecursosRenovablesValencia"), QStringLiteral("No"));
  const Currency clase = noHabitual ? 2 : 1;
  const bool entera = k.parte == 1;
  const int ejercicio = k.e.Ejercicio;
  if (anio == ejercicio) {
    const bool primera = k.C(casilla::RENOVABLES_VALENCIA_1).EsCero();
    k.C(primera ? casilla::RENOVABLES_VALENCIA_1 : casilla::RENOVABLES_VALENCIA_2) = v;
    if (entera)
      k.C(primera ? casilla::PORCENTAJE_RENOVABLES_VALENCIA_1 : casilla::PORCENTAJE_RENOVABLES_VALENCIA_2) = 100;
    k.C(noHabitual ? casilla::RENOVABLES_VALENCIA_NO_HABITUAL : casilla::RENOVABLES_VALENCIA_HABITUAL) += v;
    k.C(k.C(casilla::CLASE_RENOVABLES_VALENCIA_1).EsCero() ? casilla::CLASE_RENOVABLES_VALENCIA_1
                                                           : casilla::CLASE_RENOVABLES_VALENCIA_2) = clase;
    return;
  }
  if (anio == ejercicio - 1) {
    k.C(casilla::RENOVABLES_VALENCIA_ANO_1) = v;
    k.C(casilla::RENOVABLES_VALENCIA_ANTERIOR) += v;
    k.C(casilla::CLASE_RENOVABLES_VALENCIA_1) = clase;
  } else {
    k.C(anio == ejercicio - 2   ? casilla::RENOVABLES_VALENCIA_ANO_2
        : anio == ejercicio - 3 ? casilla::RENOVABLES_VALENCIA_ANO_3
                                : casilla::RENOVABLES_VALENCIA_ANO_ANTIGUO) = v;
    k.C(casilla::RENOVABLES_VALENCIA_ANTERIORES) += v;
  }
  if (entera) k.C(casilla::PORCENTAJE_RENOVABLES_VALENCIA_1) = 100;
}

// The nursery at its rate within a cap prorated by the days and lowered by what the income band
// takes off it, which the calculator left in the column's person record (1 - G: at the band's
// end all of it).
void CargarGuarderia(CargaFila& k) {
  const Currency gasto = k.ParteDe(QStringLiteral("GuarderiaValencia"));
  if (!(gasto > Currency())) return;
  const EstadoCalculo& e = k.e;
  const int b = k.C(casilla::GUARDERIA_VALENCIA_1_DIAS).EsCero() ? casilla::GUARDERIA_VALENCIA_1
                                                                    : casilla::GUARDERIA_VALENCIA_2;
  const bool individual = k.tributacion == u'I';
  k.C(b) = !e.HayConyuge || (individual && !e.CompensaConyuges) ? 0 : 2;
  Currency tope = S(e).guarderiaTope;
  if (individual && e.HayConyuge && k.parte != 1) tope = Currency::DesdeDiezmilesimas(tope.Diezmilesimas() / 2);
  const int dias = Entero(k.Importe(QStringLiteral("DiasGuarderiaValencia")));
  if (dias > 0) {
    k.C(b + 1) = dias;
    tope = RedondearImporte(tope * (std::round(double(dias) / 365 * 1e4) / 1e4));
  } else {
    k.C(b + 1) = 365;
  }
  const QString p = k.Persona();
  const int persona = p.isEmpty() ? 0 : p == u'D' ? 1 : p == u'C' ? 2 : -1;
  if (persona >= 0 && Item(e, persona, kRecorte) > Currency())
    tope = RedondearImporte(tope * (1 - Item(e, persona, kRecorte).ADouble()));
  k.C(b + 2) = gasto;
  k.C(b + 3) = k.parte == 0.5 ? 2 : 1;
  k.C(casilla::DED_GUARDERIA_VALENCIA) += std::min(RedondearImporte(gasto * L(e).guarderia), tope);
}

void CargarMaterialEscolar(CargaFila& k) {
  const Currency hijos = k.Importe(QStringLiteral("HijosMaterialEscolarValencia"));
  if (!(hijos > Currency())) return;
  k.C(casilla::DED_MATERIAL_ESCOLAR_VALENCIA) +=
      RedondearImporte(S(k.e).materialEscolar.ADouble() * k.parte * hijos.ADouble());
  const int dias = Entero(k.Importe(QStringLiteral("DiasParoMaterialEscolarValencia")));
  k.C(casilla::DIAS_MATERIAL_ESCOLAR_VALENCIA) = dias == 0 ? 365 : dias;
  if (k.e.HayConyuge) {
    k.C(casilla::HIJOS_MATERIAL_CONYUGE_VALENCIA) = hijos;
    k.C(casilla::MARCA_MATERIAL_VALENCIA) = k.parte == 1 ? 1 : 2;
  } else {
    k.C(casilla::HIJOS_MATERIAL_SIN_CONYUGE_VALENCIA) = hijos;
  }
}

void CargarVehiculo(CargaFila& k) {
  const int tipo = Entero(k.Importe(QStringLiteral("TipoVehiculoElectricoValencia")));
  if (tipo <= 0) return;
  const Currency v = k.ParteDe(QStringLiteral("ElectrificacionBicisValencia"));
  k.C(casilla::MARCA_BICIS_VALENCIA) = k.tributacion == u'C' && k.e.HayConyuge ? 2 : 1;
  static constexpr int kCasillas[] = {casilla::VEHICULOS_VALENCIA_1, casilla::VEHICULOS_VALENCIA_2,
                                      casilla::VEHICULOS_VALENCIA_3, casilla::VEHICULOS_VALENCIA_4,
                                      casilla::VEHICULOS_VALENCIA_5};
  if (tipo <= 5) k.C(kCasillas[tipo - 1]) += v;
}

// The amount of the period's set: a taxpayer who died before the change keeps the earlier one.
void CargarDespoblamiento(CargaFila& k) {
  if (k.Es(QStringLiteral("DespoblamientoValencia"), kSi))
    k.C(casilla::DED_DESPOBLAMIENTO_VALENCIA) = S(k.e).despoblamiento;
}

// A set without the loan-interest deduction ends the row here.
void CargarIntereses(CargaFila& k) {
  if (!S(k.e).hipotecaTope) {
    k.terminada = true;
    return;
  }
  const Currency ejercicio = k.Importe(QStringLiteral("InteresesEjercicioValencia"));
  const Currency anterior = k.Importe(QStringLiteral("InteresesAnteriorValencia"));
  if (!(ejercicio > Currency() && anterior > Currency())) return;
  k.C(casilla::INTERESES_ACTUAL_BALEARES) = k.Parte(ejercicio);
  k.C(casilla::INTERESES_ANTERIOR_BALEARES) = k.Parte(anterior);
  const QDate fecha = k.fila.Valor(QStringLiteral("FechaPrestamoValencia")).toDate();
  const int anio = k.e.Ejercicio - 1;
  if (fecha.isValid() && fecha.year() == anio) {
    k.C(casilla::DIAS_PRESTAMO_VALENCIA) = int(fecha.daysTo(QDate(anio, 12, 31)));
    k.C(casilla::CONTADOR_PRESTAMO_VALENCIA) = k.Importe(QStringLiteral("Contador"));
  }
}

ReglasCarga ConstruirCarga(const Ley&) {
  using namespace regla;
  return {
      SumarEntero(QStringLiteral("HijosValencia"), casilla::HIJOS_VALENCIA),
      FijarParte(QStringLiteral("HijosValencia"), casilla::HIJOS_NACIMIENTO_VALENCIA),
      SumarParte(QStringLiteral("HijosNacidos12Valencia"), casilla::HIJOS_ACOGIDOS),
      FijarParte(QStringLiteral("HijosNacidos12Valencia"), casilla::HIJOS_NACIDOS_12_VALENCIA),
      Propia(CargarPartoMultiple),
      Propia(CargarContribuyentes),
      Propia(CargarAscendientes),
      PropiaPersonas(CargarViviendaJoven, {kViviendaJoven}),
      PropiaPersonas(CargarViviendaDiscapacidad, {kViviendaDiscapacidad}),
      SumarParte(QStringLiteral("AyudasValencia"), casilla::DED_AYUDAS_VIVIENDA_VALENCIA),
      SumarParte(QStringLiteral("EcologicaValencia"), casilla::DED_DONACIONES_ECOLOGICAS_VALENCIA),
      SumarParte(QStringLiteral("EcologicaValencia"), casilla::DONACIONES_ECOLOGICAS_VALENCIA),
      SumarParte(QStringLiteral("BienesValencia"), casilla::DED_DONACIONES_BIENES_CULTURALES_VALENCIA),
      SumarParte(QStringLiteral("ConservarValencia"), casilla::DED_PATRIMONIO_CULTURAL_VALENCIA),
      SumarParte(QStringLiteral("DonacionLenguaValencia"), casilla::DED_LENGUA_VALENCIANA),
      SumarParte(QStringLiteral("DonacionLenguaValencia"), casilla::DONACION_LENGUA_VALENCIANA),
      SumarParte(QStringLiteral("ConservarSinLimiteValencia"), casilla::DED_PATRIMONIO_CULTURAL_TITULARES_VALENCIA),
      Propia(CargarConciliacion),
      PropiaPersonas(CargarArrendamiento, {kAlquiler, kTopeAlquiler}),
      PropiaPersonas(CargarAlquilerActividad, {kAlquilerActividad}),
      Propia(CargarObras),
      SumarParte(QStringLiteral("AbonoCulturalValencia"), casilla::DED_ABONOS_CULTURALES_VALENCIA),
      SumarParte(QStringLiteral("DonacionesUsoComodatoValencia"), casilla::DED_OTROS_FINES_CULTURALES_VALENCIA),
      SumarParte(QStringLiteral("DedRentasArrendamientoValencia"), casilla::DED_ALQUILER_REFERENCIA_VALENCIA),
      SumarParte(QStringLiteral("DedRentasArrendamientoValencia"), casilla::ALQUILER_REFERENCIA_VALENCIA),
      Propia(CargarRenovables),
      Propia(CargarGuarderia),
      MarcaSi(QStringLiteral("Aplica2oMasHijosValencia"), QStringLiteral("No"), casilla::DED_DOS_DESCENDIENTES_VALENCIA,
              0.5_eur),
      Propia(CargarMaterialEscolar),
      MarcaSi(QStringLiteral("AplicaMonoParentalValencia"), kSi, casilla::MARCA_MONOPARENTAL, 1),
      SumarParte(QStringLiteral("AyudasERTEValencia"), casilla::AYUDAS_ERTE_VALENCIA),
      Propia(CargarVehiculo),
      MarcaSi(QStringLiteral("DespoblamientoValencia"), kSi, casilla::MARCA_DESPOBLAMIENTO_VALENCIA, 1),
      Propia(CargarDespoblamiento),
      Propia(CargarIntereses),
      MarcaSi(QStringLiteral("FertilidadValencia"), kSi, casilla::DED_FERTILIDAD_VALENCIA, 1),
  };
}

// ---- Early computing ----

// The base of the income tests: the general and savings bases subject to tax.
Currency Base(const ColumnaAutonomica& k) { return k.C(casilla::BL_GENERAL) + k.C(casilla::BL_AHORRO); }

bool EsDe(const ColumnaAutonomica& k, const char* persona) { return k.Persona() == QLatin1String(persona); }

// The spouse's age for the tests, 88 when it is 0 or no spouse counts.
int EdadConyuge(const EstadoCalculo& e) { return e.HayConyuge && e.EdadConyuge != 0 ? e.EdadConyuge : 88; }

void AyudasVivienda(ColumnaAutonomica& k) {
  const Currency tope = S(k.e).ayudasVivienda;
  k.Tope(casilla::DED_AYUDAS_VIVIENDA_VALENCIA, k.Conjunta() && k.e.HayConyuge ? tope : Mitad(tope));
}

// The young and the disabled buyers' dwelling: the joint column takes each spouse's own amount.
void ViviendaJovenDiscapacidad(ColumnaAutonomica& k) {
  const LeyValencia& ley = L(k.e);
  const LeyValencia::Conjunto& s = S(k.e);
  const EstadoCalculo& e = k.e;
  const bool cabe =
      s.anterior ? s.viviendaJoven.individual.Cumple(k.C(casilla::DA_BASES)) : Cumple(k, Base(k), s.viviendaJoven);
  if (!k.Conjunta()) {
    if (cabe) {
      k.Tasa(casilla::DED_VIVIENDA_JOVENES_VALENCIA, ley.vivienda);
      k.Tasa(casilla::DED_VIVIENDA_DISCAPACIDAD_VALENCIA, ley.vivienda);
    } else {
      Limpiar(k, {casilla::DED_VIVIENDA_JOVENES_VALENCIA, casilla::DED_VIVIENDA_DISCAPACIDAD_VALENCIA});
    }
    return;
  }
  Limpiar(k, {casilla::DED_VIVIENDA_JOVENES_VALENCIA, casilla::DED_VIVIENDA_DISCAPACIDAD_VALENCIA});
  if (!cabe) return;
  const struct {
    int persona, edad, discapacidad;
  } personas[] = {{1, e.EdadDeclarante, e.DiscapacidadDeclarante}, {2, EdadConyuge(e), e.DiscapacidadConyuge}};
  for (const auto& p : personas) {
    if (Joven(e, p.edad)) {
      k.C(casilla::DED_VIVIENDA_JOVENES_VALENCIA) +=
          RedondearImporte(Item(e, p.persona, kViviendaJoven) * ley.vivienda);
      if (!s.anterior) k.C(casilla::VIVIENDA_JOVENES_VALENCIA) += Item(e, p.persona, kViviendaJoven);
    }
    if (p.discapacidad > 64)
      k.C(casilla::DED_VIVIENDA_DISCAPACIDAD_VALENCIA) +=
          RedondearImporte(Item(e, p.persona, kViviendaDiscapacidad) * ley.vivienda);
  }
}

// A donation's lower rate on its first part and the higher one on the rest.
void Donacion(ColumnaAutonomica& k, int casilla) {
  const LeyValencia& ley = L(k.e);
  const Currency x = k.C(casilla);
  k.C(casilla) = x <= ley.donacionesTramo
                     ? RedondearImporte(x * ley.donacionesTramoTipo)
                     : RedondearImporte((x - ley.donacionesTramo) * ley.donacionesTipo) +
                           RedondearImporte(ley.donacionesTramo * ley.donacionesTramoTipo);
}

// The donations within a part of the base, in order.
void DonacionesLimitadas(ColumnaAutonomica& k) {
  const LeyValencia& ley = L(k.e);
  Currency resto = std::max(RedondearImporte(k.C(casilla::BASES_SOMETIDAS) * ley.donacionesLimite), Currency());
  k.Tope(casilla::DED_LENGUA_VALENCIANA, resto);
  resto -= k.C(casilla::DED_LENGUA_VALENCIANA);
  Donacion(k, casilla::DED_LENGUA_VALENCIANA);
  for (int b : {casilla::DED_PATRIMONIO_CULTURAL_VALENCIA, casilla::DED_PATRIMONIO_CULTURAL_TITULARES_VALENCIA}) {
    k.Tope(b, resto);
    resto -= k.C(b);
  }
  k.Tasa(casilla::DED_PATRIMONIO_CULTURAL_VALENCIA, ley.patrimonioCultural);
  // The owners' own expenses take the two rates of a donation.
  Donacion(k, casilla::DED_PATRIMONIO_CULTURAL_TITULARES_VALENCIA);
  k.Tope(casilla::DED_OTROS_FINES_CULTURALES_VALENCIA, resto);
  // With the state deduction for donations (art. 68.3.a) only the first 150 take the lower rate.
  if (k.C(casilla::BASE_DONATIVOS_AB) > Currency() || k.C(casilla::BASE_DONATIVOS_CD) > Currency() ||
      k.C(casilla::BASE_DONATIVOS_F) > Currency()) {
    const Currency x = k.C(casilla::DED_OTROS_FINES_CULTURALES_VALENCIA);
    const Currency primeros = std::min(x, ley.donacionesTramo);
    k.C(casilla::DED_OTROS_FINES_CULTURALES_VALENCIA) =
        RedondearImporte(primeros * ley.otrosFinesEstatal) + RedondearImporte((x - primeros) * ley.otrosFines);
  } else {
    k.Tasa(casilla::DED_OTROS_FINES_CULTURALES_VALENCIA, ley.otrosFines);
  }
}

void Vehiculos(ColumnaAutonomica& k) {
  const LeyValencia& ley = L(k.e);
  const LeyValencia::Conjunto& s = S(k.e);
  static constexpr int kCasillas[] = {casilla::VEHICULOS_VALENCIA_1, casilla::VEHICULOS_VALENCIA_2,
                                      casilla::VEHICULOS_VALENCIA_3, casilla::VEHICULOS_VALENCIA_4,
                                      casilla::VEHICULOS_VALENCIA_5};
  for (int i = 0; i < 5; ++i)
    if (k.C(kCasillas[i]) > Currency())
      k.C(casilla::DED_VEHICULOS_VALENCIA) +=
          RedondearImporte(std::min(k.C(kCasillas[i]), s.vehiculos[i]) * ley.vehiculos);
  if (k.C(casilla::DED_VEHICULOS_VALENCIA).EsCero()) k.C(casilla::MARCA_BICIS_VALENCIA) = Currency();
}

// A woman of the column of the ages of the fertility deduction.
void Fertilidad(ColumnaAutonomica& k) {
  const LeyValencia::Conjunto& s = S(k.e);
  if (!s.fertilidad || !(k.C(casilla::DED_FERTILIDAD_VALENCIA) > Currency())) return;
  const LeyValencia& ley = L(k.e);
  const EstadoCalculo& e = k.e;
  k.C(casilla::DED_FERTILIDAD_VALENCIA) = Currency();
  const bool mujerD = e.SexoDeclarante.left(1) == u'M';
  const bool mujerC = e.HayConyuge && e.SexoConyuge.left(1) == u'M';
  const auto edad = [&ley](int a) { return a >= ley.fertilidadDesde && a <= ley.fertilidadHasta; };
  bool cabe = false;
  if (k.Persona().isEmpty())
    cabe = (mujerD && edad(e.EdadDeclarante)) || (mujerC && edad(e.EdadConyuge));
  else if (EsDe(k, "D"))
    cabe = mujerD && edad(e.EdadDeclarante);
  else if (EsDe(k, "C"))
    cabe = mujerC && edad(e.EdadConyuge);
  if (cabe) k.C(casilla::DED_FERTILIDAD_VALENCIA) = *s.fertilidad;
}

// The rise of the loan interest over the year before, the interest of a loan of the year before
// prorated by its days.
void Hipoteca(ColumnaAutonomica& k) {
  const LeyValencia::Conjunto& s = S(k.e);
  if (!s.hipotecaTope || !(k.C(casilla::INTERESES_ACTUAL_BALEARES) > Currency()) ||
      !k.C(casilla::BASE_VIVIENDA_C).EsCero())
    return;
  Currency a = k.C(casilla::INTERESES_ACTUAL_BALEARES);
  if (k.C(casilla::DIAS_PRESTAMO_VALENCIA) > Currency())
    a = std::min(a, RedondearImporte(k.C(casilla::INTERESES_ACTUAL_BALEARES) *
                                     k.C(casilla::DIAS_PRESTAMO_VALENCIA).ADouble() / 360));
  k.C(casilla::DED_FINANCIACION_VIVIENDA_VALENCIA) =
      RedondearImporte(std::max(a - k.C(casilla::INTERESES_ANTERIOR_BALEARES), Currency()) * L(k.e).hipoteca);
  k.Tope(casilla::DED_FINANCIACION_VIVIENDA_VALENCIA, *s.hipotecaTope);
}

PasosAutonomicos ConstruirPrevias(const Ley& l) {
  using namespace paso;
  const LeyValencia& ley = Figuras<LeyValencia>(l);
  return {
      Propio(AyudasVivienda),
      Propio(ViviendaJovenDiscapacidad),
      Propio([](ColumnaAutonomica& k) {
        if (k.C(casilla::DED_AYUDAS_VIVIENDA_VALENCIA) > Currency()) k.C(casilla::MARCA_AYUDAS_VIVIENDA_VALENCIA) = 1;
      }),
      Propio([](ColumnaAutonomica& k) {
        Donacion(k, casilla::DED_DONACIONES_ECOLOGICAS_VALENCIA);
        Donacion(k, casilla::DED_DONACIONES_BIENES_CULTURALES_VALENCIA);
      }),
      Propio(
          [](ColumnaAutonomica& k) { k.Tope(casilla::DED_ALQUILER_REFERENCIA_VALENCIA, S(k.e).alquilerReferencia); }),
      Tasa(casilla::DED_ALQUILER_REFERENCIA_VALENCIA, ley.alquilerReferencia),
      Propio(DonacionesLimitadas),
      Propio([](ColumnaAutonomica& k) {
        k.C(casilla::DED_MATERIAL_ESCOLAR_VALENCIA) = RedondearImporte(
            k.C(casilla::DED_MATERIAL_ESCOLAR_VALENCIA) * k.C(casilla::DIAS_MATERIAL_ESCOLAR_VALENCIA).ADouble() / 365);
      }),
      Propio([](ColumnaAutonomica& k) {
        if (k.C(casilla::AYUDAS_ERTE_VALENCIA) > Currency() && k.C(casilla::RES_BL_GENERAL) > Currency())
          k.C(casilla::DED_ERTE_VALENCIA) = RedondearImporte(
              k.C(casilla::AYUDAS_ERTE_VALENCIA) *
              (k.C(casilla::TIPO_MEDIO_AUTONOMICO) + k.C(casilla::TIPO_MEDIO_AUTONOMICO_ANUALIDADES)).ADouble());
      }),
      Propio(Vehiculos),
      Propio(Fertilidad),
      Propio(Hipoteca),
  };
}

// ---- Final computing ----

// The persons of an own column: the column's person, 0 in the joint column.
int PersonaDe(const ColumnaAutonomica& k) { return EsDe(k, "D") ? 1 : EsDe(k, "C") ? 2 : 0; }

// The other spouse of an own column, 0 in the joint column.
int OtroDe(const ColumnaAutonomica& k) { return EsDe(k, "D") ? 2 : EsDe(k, "C") ? 1 : 0; }

// In an own column of a couple the whole amount when the other spouse's item is 0, else half.
Currency EnteroOMitad(const ColumnaAutonomica& k, Currency entero, int importe) {
  const int otro = OtroDe(k);
  return otro != 0 && Item(k.e, otro, importe).EsCero() ? entero : Mitad(entero);
}

// The factor of a band: 1 within its whole limit, falling to 0 over the band; never below 0.
double FactorBanda(Currency base, const Limite& plena, Currency referencia, Currency tramo) {
  if (plena.Cumple(base)) return 1;
  return std::max(0.0, 1 - (base - referencia).ADouble() / tramo.ADouble());
}

Currency DeColumna(const ColumnaAutonomica& k, const LimitesRenta& l) { return k.Conjunta() ? l.conjunta : l.individual; }
const Limite& DeColumna(const ColumnaAutonomica& k, const LimiteLegal& l) { return k.Conjunta() ? l.conjunta : l.individual; }

bool PasaPrincipal(const ColumnaAutonomica& k) { return Cumple(k, Base(k), S(k.e).renta); }

// The general factor G of the main income test.
double FactorG(const ColumnaAutonomica& k) {
  if (!PasaPrincipal(k)) return 1;
  const LeyValencia::Conjunto& s = S(k.e);
  return FactorBanda(Base(k), DeColumna(k, s.rentaPlena), DeColumna(k, s.referencia), DeColumna(k, s.tramo));
}

// The large-family category: a parent alone with descendants counts as one of his own.
int Categoria(const ColumnaAutonomica& k) {
  const EstadoCalculo& e = k.e;
  if (!e.HayConyuge && k.C(casilla::DESCENDIENTES_CON_MINIMO) > Currency() && e.GradoFamiliaNumerosa == 0)
    return k.C(casilla::DESCENDIENTES_CON_MINIMO) > Currency(2) || k.C(casilla::FAMILIARES_DISCAPACITADOS) > Currency()
               ? 2
               : 1;
  return e.GradoFamiliaNumerosa;
}

// The special category is tested against the large-family limits.
bool EspecialConPrueba(const ColumnaAutonomica& k) {
  const int n = k.e.GradoFamiliaNumerosa;
  return n == 2 || (n == 0 && k.C(casilla::MARCA_MONOPARENTAL) > Currency() && Categoria(k) == 2);
}

// The large-family factor F.
double FactorF(const ColumnaAutonomica& k) {
  if (!EspecialConPrueba(k)) return 1;
  const LeyValencia::Conjunto& s = S(k.e);
  if (!Cumple(k, Base(k), s.numerosaRenta)) return 1;
  return FactorBanda(Base(k), DeColumna(k, s.numerosaPlena), DeColumna(k, s.numerosaPlena).valor, s.numerosaTramo);
}

void Nacimiento(ColumnaAutonomica& k) {
  const EstadoCalculo& e = k.e;
  const Currency importe = S(e).nacimiento;
  if (k.C(casilla::HIJOS_VALENCIA) > Currency()) {
    k.C(casilla::MARCA_NACIMIENTO_VALENCIA) = 1;
    k.C(casilla::DED_NACIMIENTO_VALENCIA) = RedondearImporte(k.C(casilla::HIJOS_VALENCIA) * importe.ADouble());
    if (!k.Conjunta() && k.C(casilla::HIJOS_VALENCIA) != 0.5_eur)
      k.C(casilla::DED_NACIMIENTO_VALENCIA) = Mitad(k.C(casilla::DED_NACIMIENTO_VALENCIA));
    if (e.HijosMismaFecha) {
      k.C(casilla::HIJOS_NACIMIENTO_VALENCIA) = k.C(casilla::HIJOS_VALENCIA);
      const QString estado = e.EstadoCivilDeclarante.left(1);
      if (estado == u'C' || estado == u'P') k.C(casilla::MARCA_NACIMIENTO_VALENCIA) = 2;
    }
  } else if (k.C(casilla::HIJOS_NACIDOS) > Currency()) {
    if (k.C(casilla::HIJOS_NACIMIENTO_VALENCIA).EsCero())
      k.C(casilla::HIJOS_NACIMIENTO_VALENCIA) = k.C(casilla::HIJOS_NACIDOS);
    k.C(casilla::DED_NACIMIENTO_VALENCIA) = RedondearImporte(k.C(casilla::HIJOS_NACIDOS) * importe.ADouble());
    if ((k.Conjunta() || !e.HayConyuge) && k.C(casilla::MARCA_NACIMIENTO_VALENCIA).EsCero())
      k.C(casilla::MARCA_NACIMIENTO_VALENCIA) = 1;
  }
}

void PartoMultiple(ColumnaAutonomica& k) {
  const EstadoCalculo& e = k.e;
  if (k.C(casilla::DED_PARTO_MULTIPLE_VALENCIA) == Currency(9999))
    k.C(casilla::DED_PARTO_MULTIPLE_VALENCIA) = Currency();
  if (k.C(casilla::DED_PARTO_MULTIPLE_VALENCIA).EsCero() && e.HijosMismaFecha) {
    const Currency importe = S(e).partoMultiple;
    k.C(casilla::DED_PARTO_MULTIPLE_VALENCIA) = !e.HayConyuge || k.Conjunta() ? importe : Mitad(importe);
  }
  if (k.C(casilla::DED_PARTO_MULTIPLE_VALENCIA) > Currency()) {
    k.C(casilla::MARCA_PARTO_MULTIPLE_VALENCIA) = 1;
    if (k.C(casilla::CONVIVENCIA_PARTO_MULTIPLE_VALENCIA).EsCero())
      k.C(casilla::CONVIVENCIA_PARTO_MULTIPLE_VALENCIA) = e.HayConyuge ? 2 : 1;
  } else {
    k.C(casilla::CONVIVENCIA_PARTO_MULTIPLE_VALENCIA) = Currency();
  }
}

void HijosDiscapacidad(ColumnaAutonomica& k) {
  if (!(k.C(casilla::DED_HIJOS_DISCAPACITADOS_VALENCIA) > Currency())) return;
  const LeyValencia::Conjunto& s = S(k.e);
  const Currency hijos = k.C(casilla::DED_HIJOS_DISCAPACITADOS_VALENCIA);
  const Currency detalle = k.e.HayConyuge ? Currency::DesdeDiezmilesimas(hijos.Diezmilesimas() / 2) : hijos;
  k.C(casilla::MARCA_HIJOS_DISCAPACITADOS_VALENCIA) = 1;
  Currency importe;
  if (!(k.C(casilla::DESCENDIENTES_DISCAPACITADOS_2) - hijos).EsCero()) {
    k.C(casilla::HIJOS_DISCAPACITADOS_OTROS_VALENCIA) = detalle;
    importe = RedondearImporte(s.discapacidadHijo * hijos.ADouble());
  } else {
    k.C(casilla::HIJOS_DISCAPACITADOS_PRIMERO_VALENCIA) = detalle;
    importe = s.discapacidadHijoPrimero + RedondearImporte(s.discapacidadHijo * (hijos - Currency(1)).ADouble());
  }
  k.C(casilla::DED_HIJOS_DISCAPACITADOS_VALENCIA) = k.Conjunta() ? importe : Mitad(importe);
}

void MayoresDiscapacidad(ColumnaAutonomica& k) {
  Currency cuenta = k.C(casilla::MAYORES_DISCAPACITADOS);
  if (k.C(casilla::HIJOS_RENTAS_EXENTAS) > Currency()) {
    if (k.C(casilla::HIJOS_RENTAS_EXENTAS) > Currency(999)) k.C(casilla::HIJOS_RENTAS_EXENTAS) = Currency();
    cuenta = k.C(casilla::HIJOS_RENTAS_EXENTAS);
  }
  k.C(casilla::DED_MAYORES_DISCAPACIDAD_VALENCIA) = RedondearImporte(S(k.e).mayores * cuenta.ADouble());
  if (k.C(casilla::DED_MAYORES_DISCAPACIDAD_VALENCIA) > Currency())
    k.C(casilla::MARCA_MAYORES_DISCAPACIDAD_VALENCIA) = 1;
}

// The large or single-parent family: its amount by category, the part of the column.
void FamiliaNumerosa(ColumnaAutonomica& k) {
  const EstadoCalculo& e = k.e;
  const LeyValencia::Conjunto& s = S(e);
  const int categoria = Categoria(k);
  Currency importe;
  if (e.GradoFamiliaNumerosa == 1) {
    importe = s.numerosaGeneral;
  } else if (e.GradoFamiliaNumerosa == 2) {
    importe = s.numerosaEspecial;
  } else if (k.C(casilla::MARCA_MONOPARENTAL) > Currency()) {
    importe = categoria == 2 ? s.numerosaEspecial : s.numerosaGeneral;
    k.C(categoria == 2 ? casilla::MARCA_FAMILIA_NUMEROSA_ESPECIAL : casilla::MARCA_FAMILIA_NUMEROSA_GENERAL) = 1;
  }
  if (EspecialConPrueba(k) && !Cumple(k, Base(k), s.numerosaRenta)) importe = Currency();
  const Currency d = Item(e, 1, kFamiliaNumerosa), c = Item(e, 2, kFamiliaNumerosa);
  double parte = 1;
  if (k.Individual() && e.HayConyuge) {
    parte = (EsDe(k, "D") && c.EsCero()) || (EsDe(k, "C") && d.EsCero()) ? 1 : 0.5;
  } else if (k.tributacion == u'C') {
    const bool uno = d.EsCero() != c.EsCero(), ambos = !d.EsCero() && !c.EsCero();
    parte = uno || ambos || (!e.HayConyuge && Item(e, 0, kFamiliaNumerosa) > Currency()) ? 1 : 0.5;
  }
  if (k.C(casilla::DED_FAMILIA_NUMEROSA_VALENCIA) == Currency(1) && !e.HayConyuge) parte = 0.5;
  k.C(casilla::DED_FAMILIA_NUMEROSA_VALENCIA) = RedondearImporte(importe * parte);
  if (k.C(casilla::MARCA_MONOPARENTAL).EsCero()) k.C(casilla::DED_FAMILIA_NUMEROSA_VALENCIA) = Currency();
  if (e.GradoFamiliaNumerosa > 0 || k.C(casilla::MARCA_MONOPARENTAL) > Currency()) {
    k.C(categoria == 2 ? casilla::MARCA_FAMILIA_NUMEROSA_ESPECIAL : casilla::MARCA_FAMILIA_NUMEROSA_GENERAL) = 1;
    const bool mitadGeneral = k.C(casilla::DED_FAMILIA_NUMEROSA_VALENCIA) == Mitad(s.numerosaGeneral) && e.HayConyuge;
    if (k.tributacion != u'C')
      k.C(casilla::MARCA_FAMILIA_NUMEROSA_ASTURIAS) = mitadGeneral || parte == 0.5 ? 2 : 1;
    else
      k.C(casilla::MARCA_FAMILIA_NUMEROSA_ASTURIAS) = e.HayConyuge || parte == 0.5 ? 2 : 1;
  }
  if (k.C(casilla::DED_FAMILIA_NUMEROSA_VALENCIA).EsCero())
    Limpiar(k, {casilla::MARCA_FAMILIA_NUMEROSA_GENERAL, casilla::MARCA_FAMILIA_NUMEROSA_ESPECIAL,
                casilla::MARCA_FAMILIA_NUMEROSA_ASTURIAS});
}

// Work and family: the column's perceptors must have work or activity income.
void Conciliacion(ColumnaAutonomica& k) {
  const EstadoCalculo& e = k.e;
  if (k.C(casilla::DED_CONCILIACION_VALENCIA) > Currency() && k.C(casilla::MESES_CONCILIACION_VALENCIA) > Currency()) {
    Currency renta;
    const QString persona = k.Persona();
    for (int s = 1; s <= 6 && !e.Perceptores(s, k.columna).isEmpty(); ++s) {
      if (k.Individual() && e.Perceptores(s, k.columna) != persona) continue;
      renta += e.TrabajoPerceptor(s, k.columna).TrabajoNeto + e.ActividadesPerceptor(s, k.columna).RendimientoNetoActividad;
    }
    if (renta.EsCero()) k.C(casilla::DED_CONCILIACION_VALENCIA) = Currency();
  } else {
    k.C(casilla::DED_CONCILIACION_VALENCIA) = Currency();
    for (int b = casilla::CONCILIACION_VALENCIA_HIJO_1; b <= casilla::CONCILIACION_VALENCIA_FIN; ++b)
      k.C(b) = Currency();
  }
  if (k.C(casilla::CONCILIACION_VALENCIA_HIJO_1_C).EsCero()) k.C(casilla::CONCILIACION_VALENCIA_HIJO_1) = Currency();
  if (k.Suma({casilla::TRAB_SEGURIDAD_SOCIAL, casilla::RES_AE_NETO_DIRECTA, casilla::RES_AE_NETO_OBJETIVA,
              casilla::RES_AE_NETO_AGRARIA, casilla::RES_AE_ATRIBUCION})
          .EsCero())
    k.C(casilla::DED_CONCILIACION_VALENCIA) = Currency();
}

// A cap lowered by the factor where it is not 1.
Currency PorFactor(Currency tope, double g) { return g != 1 ? RedondearImporte(tope * g) : tope; }

// The rent of the habitual dwelling: in the joint column by each spouse's record, in an own
// column by its two contracts.
void Alquiler(ColumnaAutonomica& k, double g) {
  EstadoCalculo& e = k.e;
  if (k.Suma({casilla::RES_DED_VIVIENDA_1, casilla::RES_DED_VIVIENDA_2, casilla::RES_DED_VIVIENDA_4}) > Currency()) {
    k.C(casilla::DED_ALQUILER_VALENCIA) = Currency();
    return;
  }
  if (k.Conjunta()) {
    Currency& tipoD = Item(e, 1, kTipoAlquiler);
    Currency& tipoC = Item(e, 2, kTipoAlquiler);
    if (tipoD == tipoC) {
      Item(e, 1, kAlquiler) += Item(e, 2, kAlquiler);
      Item(e, 2, kAlquiler) = Currency();
      tipoC = Currency();
    }
    // A rate of 0 takes nothing, and no highest rent is worked out of it.
    const auto maxima = [&](int persona, bool mitad) {
      Currency tope = Item(e, persona, kTopeAlquiler);
      if (mitad) tope = Mitad(tope);
      tope = PorFactor(tope, g);
      return RedondearImporte(tope / Item(e, persona, kTipoAlquiler).ADouble());
    };
    k.C(casilla::ALQUILER_DEDUCCION) = Currency();
    k.C(casilla::DED_ALQUILER_AUTONOMICA) = Currency();
    if (tipoD > Currency()) {
      k.C(casilla::ALQUILER_DEDUCCION) = std::min(Item(e, 1, kAlquiler), maxima(1, tipoC > Currency()));
      k.C(casilla::DED_ALQUILER_AUTONOMICA) = RedondearImporte(k.C(casilla::ALQUILER_DEDUCCION) * tipoD.ADouble());
    }
    if (tipoC > Currency()) {
      k.C(casilla::ALQUILER_DEDUCCION) += Item(e, 2, kAlquiler);
      Currency& renta = Item(e, 2, kAlquiler);
      renta = std::min(renta, maxima(2, tipoD > Currency()));
      k.C(casilla::DED_ALQUILER_AUTONOMICA) += RedondearImporte(renta * tipoC.ADouble());
    }
  } else {
    Currency segunda;
    if (k.C(casilla::DIAS_ALQUILER_VALENCIA_2) > Currency()) {
      Currency tope = k.C(casilla::DIAS_ALQUILER_VALENCIA_2) == Currency(365)
                          ? k.C(casilla::TOPE_ALQUILER_VALENCIA)
                          : RedondearImporte(k.C(casilla::TOPE_ALQUILER_VALENCIA) *
                                             k.C(casilla::DIAS_ALQUILER_VALENCIA_2).ADouble() / 365);
      tope = PorFactor(tope, g);
      segunda = std::min(RedondearImporte(k.C(casilla::ALQUILER_OTROS_ARRENDADORES_B) *
                                          k.C(casilla::TIPO_ALQUILER_VALENCIA).ADouble()),
                         tope);
    }
    if (k.C(casilla::DIAS_ALQUILER_VALENCIA_1) > Currency() && k.C(casilla::DIAS_ALQUILER_VALENCIA_1) != Currency(365))
      k.C(casilla::TOPE_ALQUILER_VALENCIA) = RedondearImporte(k.C(casilla::TOPE_ALQUILER_VALENCIA) *
                                                              k.C(casilla::DIAS_ALQUILER_VALENCIA_1).ADouble() / 365);
    k.C(casilla::TOPE_ALQUILER_VALENCIA) = PorFactor(k.C(casilla::TOPE_ALQUILER_VALENCIA), g);
    k.C(casilla::TIPO_ALQUILER_VALENCIA) = std::min(
        RedondearImporte(k.C(casilla::ALQUILER_ARRENDADOR_1_B) * k.C(casilla::TIPO_ALQUILER_VALENCIA).ADouble()),
        k.C(casilla::TOPE_ALQUILER_VALENCIA));
    k.C(casilla::DED_ALQUILER_AUTONOMICA) = k.C(casilla::TIPO_ALQUILER_VALENCIA) + segunda;
  }
  k.C(casilla::DED_ALQUILER_VALENCIA) = k.C(casilla::DED_ALQUILER_AUTONOMICA);
  k.C(casilla::ALQUILER_DEDUCCION) = k.C(casilla::ALQUILER_TOTAL);
}

// The rent of a dwelling for an activity in another municipality.
void AlquilerActividad(ColumnaAutonomica& k) {
  EstadoCalculo& e = k.e;
  const LeyValencia& ley = L(e);
  const Currency entero = S(e).alquilerActividad;
  Currency tope;
  if (k.Conjunta()) {
    Item(e, 1, kAlquilerActividad) += Item(e, 2, kAlquilerActividad);
    Item(e, 2, kAlquilerActividad) = Currency();
    k.C(casilla::DED_ALQUILER_ACTIVIDAD_VALENCIA) =
        RedondearImporte(Item(e, 1, kAlquilerActividad) * ley.alquilerActividad);
    tope = entero;
  } else {
    tope = EnteroOMitad(k, entero, kAlquileres);
    k.Tasa(casilla::DED_ALQUILER_ACTIVIDAD_VALENCIA, ley.alquilerActividad);
  }
  if (k.C(casilla::DIAS_ALQUILER_ACTIVIDAD_VALENCIA) != Currency(365))
    tope = RedondearImporte(tope * k.C(casilla::DIAS_ALQUILER_ACTIVIDAD_VALENCIA).ADouble() / 365);
  k.Tope(casilla::DED_ALQUILER_ACTIVIDAD_VALENCIA, tope);
}

// The main income test: its factor, and the rents within it. The column's person record keeps
// what the band takes off the nursery cap for the next pass's loader, written in every pass so
// that none is left from an earlier one: nothing within the whole amount, all of it at the band's
// end (G = 0).
void PruebaPrincipal(ColumnaAutonomica& k) {
  const int persona = PersonaDe(k);
  const bool registro = persona != 0 || k.Conjunta();
  if (PasaPrincipal(k)) {
    const double g = FactorG(k);
    if (registro) Item(k.e, persona, kRecorte) = Currency::DesdeDouble(1 - g);
    Alquiler(k, g);
    AlquilerActividad(k);
  } else {
    if (registro) Item(k.e, persona, kRecorte) = Currency();
    Limpiar(k, {casilla::DED_ALQUILER_VALENCIA, casilla::DED_ALQUILER_ACTIVIDAD_VALENCIA});
  }
  if (k.C(casilla::DED_ALQUILER_VALENCIA).EsCero()) LimpiarCasillasComunes(k.e, k.columna);
}

void Obras(ColumnaAutonomica& k, double g) {
  const LeyValencia& ley = L(k.e);
  const LeyValencia::Conjunto& s = S(k.e);
  const EstadoCalculo& e = k.e;
  Currency tope = k.Conjunta() ? ley.obrasAnteriores : EnteroOMitad(k, ley.obrasAnteriores, kObrasAnteriores);
  k.Tope(casilla::DED_OBRAS_VALENCIA, RedondearImporte(tope * g));
  k.Tasa(casilla::DED_OBRAS_VALENCIA, ley.obrasAnterioresTipo);
  tope = k.Conjunta() ? s.obrasPeriodo : EnteroOMitad(k, s.obrasPeriodo, kObrasPeriodo);
  k.Tope(casilla::DED_OBRAS_PERIODO_VALENCIA, RedondearImporte(tope * g));
  if (e.DiscapacidadDeclarante < 33 && e.DiscapacidadConyuge < 33) {
    k.Tasa(casilla::DED_OBRAS_PERIODO_VALENCIA, ley.obrasPeriodoTipo);
    k.C(casilla::OBRAS_PERIODO_VALENCIA_COPIA) = Currency();
  } else {
    k.C(casilla::OBRAS_PERIODO_VALENCIA) = Currency();
    k.Tasa(casilla::DED_OBRAS_PERIODO_VALENCIA, ley.obrasPeriodoDiscapacidad);
  }
}

// The nursery needs work or activity income of the column's parents.
void GuarderiaRentas(ColumnaAutonomica& k) {
  if (!(k.C(casilla::DED_GUARDERIA_VALENCIA) > Currency())) return;
  const EstadoCalculo& e = k.e;
  const bool d = Item(e, 1, kRendimientos).EsCero(), c = Item(e, 2, kRendimientos).EsCero();
  const bool sin = k.Conjunta() ? d || (e.HayConyuge && c) : (EsDe(k, "D") && d) || (EsDe(k, "C") && c);
  if (sin) k.C(casilla::DED_GUARDERIA_VALENCIA) = Currency();
}

void Ascendientes(ColumnaAutonomica& k) {
  if (k.C(casilla::DED_ASCENDIENTES_VALENCIA).EsCero())
    k.C(casilla::DED_ASCENDIENTES_VALENCIA) = k.C(casilla::ASCENDIENTES_VALENCIA);
  else
    k.C(casilla::ASCENDIENTES_VALENCIA) = k.C(casilla::DED_ASCENDIENTES_VALENCIA);
  k.C(casilla::DED_ASCENDIENTES_VALENCIA) =
      RedondearImporte(S(k.e).ascendientes * k.C(casilla::DED_ASCENDIENTES_VALENCIA).ADouble());
}

// Foster care: box 1537 holds the fostered children and keeps their amount. The column-repeat
// marker names the spouse whose column takes the whole of it.
void Acogimiento(ColumnaAutonomica& k) {
  const EstadoCalculo& e = k.e;
  const Currency por = S(e).nacimiento;
  const QString persona = e.PersonaColumna(k.columna);
  const bool propia = (e.RepetirPasadaColumnas == 1 && persona == u'D') ||
                      (e.RepetirPasadaColumnas == 2 && persona == u'C');
  const bool individualConyuge = k.Individual() && e.HayConyuge;
  Currency importe;
  if (k.C(casilla::HIJOS_ACOGIDOS) > Currency()) {
    importe = RedondearImporte(k.C(casilla::HIJOS_ACOGIDOS) * por.ADouble());
    if (propia) {
      importe = importe * 2;
      k.C(casilla::HIJOS_NACIDOS_12_VALENCIA) = 1;
    }
  } else if (k.C(casilla::HIJOS_ADOPTADOS) > Currency()) {
    importe = RedondearImporte(k.C(casilla::HIJOS_ADOPTADOS) * por.ADouble());
    if (individualConyuge) importe = Mitad(importe);
    if (propia) {
      importe = importe * 2;
      if (individualConyuge) {
        k.C(casilla::DED_NACIMIENTO_VALENCIA) = k.C(casilla::DED_NACIMIENTO_VALENCIA) * 2;
        k.C(casilla::HIJOS_NACIDOS_12_VALENCIA) = k.C(casilla::HIJOS_ADOPTADOS);
      }
    }
  } else {
    return;
  }
  k.C(casilla::HIJOS_ACOGIDOS) = importe;
  k.C(casilla::DED_NACIMIENTO_VALENCIA) += importe;
}

void PruebaSegunda(ColumnaAutonomica& k) {
  if (Cumple(k, Base(k), S(k.e).rentaSegunda)) {
    Obras(k, FactorG(k));
    GuarderiaRentas(k);
    Ascendientes(k);
    Acogimiento(k);
    return;
  }
  Limpiar(k, {casilla::DED_NACIMIENTO_VALENCIA, casilla::DED_GUARDERIA_VALENCIA, casilla::DED_ASCENDIENTES_VALENCIA,
              casilla::DED_PARTO_MULTIPLE_VALENCIA, casilla::DED_HIJOS_DISCAPACITADOS_VALENCIA,
              casilla::DED_CONCILIACION_VALENCIA, casilla::DED_MAYORES_DISCAPACIDAD_VALENCIA,
              casilla::DED_MATERIAL_ESCOLAR_VALENCIA, casilla::DED_RENOVABLES_VALENCIA, casilla::DED_OBRAS_VALENCIA,
              casilla::DED_OBRAS_PERIODO_VALENCIA, casilla::DED_VEHICULOS_VALENCIA});
  // A special large family within its own limits keeps its deduction.
  if (!(Cumple(k, Base(k), S(k.e).numerosaRenta) && Categoria(k) == 2))
    k.C(casilla::DED_FAMILIA_NUMEROSA_VALENCIA) = Currency();
  Limpiar(k,
          {casilla::HIJOS_NACIDOS_12_VALENCIA, casilla::MARCA_NACIMIENTO_VALENCIA, casilla::HIJOS_NACIMIENTO_VALENCIA,
           casilla::DED_FERTILIDAD_VALENCIA, casilla::DED_FINANCIACION_VIVIENDA_VALENCIA});
}

void SinConciliacion(ColumnaAutonomica& k) {
  if (!k.C(casilla::DED_CONCILIACION_VALENCIA).EsCero()) return;
  k.C(casilla::CONCILIACION_VALENCIA_DETALLE) = Currency();
  for (int b = casilla::MESES_CONCILIACION_VALENCIA_1; b <= casilla::MESES_CONCILIACION_VALENCIA_12; ++b)
    k.C(b) = Currency();
}

void Factores(ColumnaAutonomica& k) {
  const double f = FactorF(k), g = FactorG(k);
  k.C(casilla::DED_FAMILIA_NUMEROSA_VALENCIA) =
      TruncarCentimos(k.C(casilla::DED_FAMILIA_NUMEROSA_VALENCIA) * (f != 1 ? f : g));
  if (g == 1) return;
  for (int b :
       {casilla::DED_ALQUILER_ACTIVIDAD_VALENCIA, casilla::DED_NACIMIENTO_VALENCIA, casilla::DED_ASCENDIENTES_VALENCIA,
        casilla::DED_PARTO_MULTIPLE_VALENCIA, casilla::DED_HIJOS_DISCAPACITADOS_VALENCIA,
        casilla::DED_CONCILIACION_VALENCIA, casilla::DED_MAYORES_DISCAPACIDAD_VALENCIA,
        casilla::DED_MATERIAL_ESCOLAR_VALENCIA, casilla::DED_VIVIENDA_JOVENES_VALENCIA,
        casilla::DED_VIVIENDA_DISCAPACIDAD_VALENCIA, casilla::DED_FERTILIDAD_VALENCIA,
        casilla::DED_FINANCIACION_VIVIENDA_VALENCIA, casilla::DED_VEHICULOS_VALENCIA})
    k.C(b) = TruncarCentimos(k.C(b) * g);
}

void Detalles(ColumnaAutonomica& k) {
  if (k.C(casilla::DED_ALQUILER_ACTIVIDAD_VALENCIA).EsCero())
    Limpiar(k, {casilla::CONTADOR_ALQUILER_ACTIVIDAD_VALENCIA, casilla::MARCA_ARRENDADOR_EXTRANJERO_VALENCIA});
  if (k.C(casilla::DED_OBRAS_VALENCIA).EsCero()) k.C(casilla::NIF_OBRAS_VALENCIA) = Currency();
  if (k.C(casilla::DED_OBRAS_PERIODO_VALENCIA).EsCero()) k.C(casilla::NIF_OBRAS_PERIODO_VALENCIA) = Currency();
}

void Patrimonio(ColumnaAutonomica& k) {
  if (k.Conjunta()) return;
  const LeyValencia& ley = L(k.e);
  k.C(casilla::PAT_MINIMO_EXENTO) = ley.patrimonio;
  const int persona = PersonaDe(k);
  if (persona == 0) return;
  const int grado = persona == 1 ? k.e.DiscapacidadDeclarante : k.e.DiscapacidadConyuge;
  if (grado > 64 || k.C(casilla::DISCAPACIDAD_VALENCIA) == Currency(2))
    k.C(casilla::PAT_MINIMO_EXENTO) = ley.patrimonioDiscapacidad;
  if (grado > 32) k.C(casilla::GRADO_DISCAPACIDAD_COMPRADOR) = grado;
}

// The installations take one cap in the order of their years; the third kind at its own rate.
void Renovables(ColumnaAutonomica& k) {
  if (!(k.C(casilla::RENOVABLES_VALENCIA_ANTERIORES) > Currency() ||
        k.C(casilla::RENOVABLES_VALENCIA_ANTERIOR) > Currency() ||
        k.C(casilla::RENOVABLES_VALENCIA_HABITUAL) > Currency() ||
        k.C(casilla::RENOVABLES_VALENCIA_NO_HABITUAL) > Currency()))
    return;
  const LeyValencia& ley = L(k.e);
  double parte = 1;
  if (k.Individual() && k.e.HayConyuge && k.C(casilla::PORCENTAJE_RENOVABLES_VALENCIA_1).EsCero()) {
    parte = 0.5;
    k.C(casilla::PORCENTAJE_RENOVABLES_VALENCIA_1) = 50;
    if (k.C(casilla::RENOVABLES_VALENCIA_2) > Currency()) k.C(casilla::PORCENTAJE_RENOVABLES_VALENCIA_2) = 50;
  }
  if (k.C(casilla::PORCENTAJE_RENOVABLES_VALENCIA_1) == Currency(100)) parte = 1;
  if (k.C(casilla::PORCENTAJE_RENOVABLES_VALENCIA_2) > Currency() && k.Individual()) parte = 1;
  Currency resto = RedondearImporte(RedondearImporte(S(k.e).renovables * parte) * FactorF(k));
  const int tramos[][3] = {{casilla::RENOVABLES_VALENCIA_ANTERIORES, casilla::RENOVABLES_VALENCIA_ANTERIORES_APLICADO,
                            casilla::RENOVABLES_VALENCIA_ANTERIORES_EXCESO},
                           {casilla::RENOVABLES_VALENCIA_ANTERIOR, casilla::RENOVABLES_VALENCIA_ANTERIOR_APLICADO,
                            casilla::RENOVABLES_VALENCIA_ANTERIOR_EXCESO},
                           {casilla::RENOVABLES_VALENCIA_HABITUAL, casilla::RENOVABLES_VALENCIA_HABITUAL_APLICADO,
                            casilla::RENOVABLES_VALENCIA_HABITUAL_EXCESO},
                           {casilla::RENOVABLES_VALENCIA_NO_HABITUAL, casilla::RENOVABLES_VALENCIA_NO_HABITUAL_APLICADO,
                            casilla::RENOVABLES_VALENCIA_NO_HABITUAL_EXCESO}};
  for (const auto& t : tramos) {
    const Currency v = k.C(t[0]);
    if (!(v > resto)) {
      k.C(t[1]) = v;
      resto -= v;
    } else {
      k.C(t[1]) = resto;
      k.C(t[2]) = v - resto;
      resto = Currency();
    }
  }
  k.C(casilla::DED_RENOVABLES_VALENCIA) =
      RedondearImporte(k.C(casilla::RENOVABLES_VALENCIA_HABITUAL_APLICADO) * ley.renovablesAlto) +
      RedondearImporte(
          k.Suma({casilla::RENOVABLES_VALENCIA_ANTERIORES_APLICADO, casilla::RENOVABLES_VALENCIA_ANTERIOR_APLICADO,
                  casilla::RENOVABLES_VALENCIA_NO_HABITUAL_APLICADO}) *
          ley.renovables);
}

void Adquisicion(ColumnaAutonomica& k) {
  if (k.C(casilla::DED_VIVIENDA_JOVENES_VALENCIA) + k.C(casilla::DED_VIVIENDA_DISCAPACIDAD_VALENCIA) <
      k.C(casilla::DED_AYUDAS_VIVIENDA_VALENCIA))
    Limpiar(k, {casilla::DED_VIVIENDA_JOVENES_VALENCIA, casilla::DED_VIVIENDA_DISCAPACIDAD_VALENCIA});
  else
    k.C(casilla::DED_AYUDAS_VIVIENDA_VALENCIA) = Currency();
}

void Cultura(ColumnaAutonomica& k) {
  if (!(k.C(casilla::DED_ABONOS_CULTURALES_VALENCIA) > Currency())) return;
  const LeyValencia& ley = L(k.e);
  // The bases within the limit; the base's cap is one per tax period, a joint return's too.
  if (!ley.culturaRenta.Cumple(Base(k))) k.C(casilla::DED_ABONOS_CULTURALES_VALENCIA) = Currency();
  k.Tope(casilla::DED_ABONOS_CULTURALES_VALENCIA, S(k.e).cultura);
  k.Tasa(casilla::DED_ABONOS_CULTURALES_VALENCIA, ley.cultura);
}

// Two or more descendants: a part of what the other regional deductions leave of the quota.
void Descendientes(ColumnaAutonomica& k) {
  const EstadoCalculo& e = k.e;
  const bool excluida = k.C(casilla::DED_DOS_DESCENDIENTES_VALENCIA) == 0.5_eur;
  const Currency renta = k.Conjunta() ? k.C(casilla::DA_BASES) : Item(e, 1, kBase) + Item(e, 2, kBase);
  if (excluida || !(k.C(casilla::DESCENDIENTES_COMPUTADOS) > Currency(1)) || !S(e).descendientesRenta.Cumple(renta)) {
    k.C(casilla::DED_DOS_DESCENDIENTES_VALENCIA) = Currency();
    return;
  }
  k.C(casilla::DED_DOS_DESCENDIENTES_VALENCIA) = Currency();
  const Currency resto = k.CuotaRestante({casilla::DED_VIVIENDA_AUTONOMICA,
                                          casilla::RES_DED_BIC_AUT,
                                          casilla::RES_DED_DONATIVOS_AUT,
                                          casilla::RES_DED_INV_EMPRESARIAL_AUT,
                                          casilla::RES_DED_RIC_AUT,
                                          casilla::RES_DED_RIC_AUT_2,
                                          casilla::RES_DED_CEUTA_AUT,
                                          casilla::RES_DED_ALQUILER_AUT,
                                          casilla::DED_NACIMIENTO_VALENCIA,
                                          casilla::DED_PARTO_MULTIPLE_VALENCIA,
                                          casilla::DED_HIJOS_DISCAPACITADOS_VALENCIA,
                                          casilla::DED_FAMILIA_NUMEROSA_VALENCIA,
                                          casilla::DED_GUARDERIA_VALENCIA,
                                          casilla::DED_CONCILIACION_VALENCIA,
                                          casilla::DED_MAYORES_DISCAPACIDAD_VALENCIA,
                                          casilla::DED_ASCENDIENTES_VALENCIA,
                                          casilla::DED_MATERIAL_ESCOLAR_VALENCIA,
                                          casilla::DED_VIVIENDA_JOVENES_VALENCIA,
                                          casilla::DED_VIVIENDA_DISCAPACIDAD_VALENCIA,
                                          casilla::DED_AYUDAS_VIVIENDA_VALENCIA,
                                          casilla::DED_ALQUILER_VALENCIA,
                                          casilla::DED_ALQUILER_ACTIVIDAD_VALENCIA,
                                          casilla::DED_DONACIONES_ECOLOGICAS_VALENCIA,
                                          casilla::DED_DONACIONES_BIENES_CULTURALES_VALENCIA,
                                          casilla::DED_PATRIMONIO_CULTURAL_VALENCIA,
                                          casilla::DED_PATRIMONIO_CULTURAL_TITULARES_VALENCIA,
                                          casilla::DED_LENGUA_VALENCIANA,
                                          casilla::DED_OBRAS_VALENCIA,
                                          casilla::DED_OBRAS_PERIODO_VALENCIA,
                                          casilla::DED_OTROS_FINES_CULTURALES_VALENCIA,
                                          casilla::DED_ABONOS_CULTURALES_VALENCIA,
                                          casilla::DED_RENOVABLES_VALENCIA,
                                          casilla::DED_VEHICULOS_VALENCIA,
                                          casilla::DED_DESPOBLAMIENTO_VALENCIA,
                                          casilla::DED_FERTILIDAD_VALENCIA,
                                          casilla::DED_FINANCIACION_VIVIENDA_VALENCIA});
  k.C(casilla::DED_DOS_DESCENDIENTES_VALENCIA) = RedondearImporte(resto * L(e).descendientes);
  k.C(casilla::MARCA_DOS_DESCENDIENTES_VALENCIA) = 1;
}

PasosAutonomicos ConstruirFinales(const Ley&) {
  using namespace paso;
  return {
      Propio(Nacimiento),
      Propio(PartoMultiple),
      Propio(HijosDiscapacidad),
      Propio(MayoresDiscapacidad),
      Propio(FamiliaNumerosa),
      Propio(Conciliacion),
      Propio(PruebaPrincipal),
      Propio(PruebaSegunda),
      Propio(SinConciliacion),
      Propio(Factores),
      Propio(Detalles),
      Propio(Patrimonio),
      Propio(Renovables),
      Propio(Adquisicion),
      Propio(Cultura),
      Propio(Descendientes),
  };
}

}  // namespace

const BloquesAutonomicos& BloquesValencia() { return BloquesDe<ConstruirCarga, ConstruirPrevias, ConstruirFinales>(); }

}  // namespace vex
