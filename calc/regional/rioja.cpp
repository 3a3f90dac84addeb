#include "calc/regional/rioja.h"

#include <algorithm>

#include "calc/core/estado_calculo.h"
#include "calc/regional/cantabria.h"
#include "calc/regional/comunidades.h"
#include "calc/regional/reglas.h"
#include "editions/casillas.h"
#include "editions/parametros.h"
#include "platform/base/importes.h"

namespace vex {

LeyRioja LeyRioja::Resolver(const TablaParametros& t) {
  LeyRioja l;
  l.donativosLimite = t.Tasa("c16.donativos.limite_base");
  l.edadJoven = t.Entero("c16.joven.edad");
  l.nacimiento = {{0, t.Importe("c16.nacimiento.3"), 0},
                  {1, t.Importe("c16.nacimiento.1"), casilla::NACIMIENTOS_ORDEN_1_AUT},
                  {2, t.Importe("c16.nacimiento.2"), casilla::NACIMIENTOS_ORDEN_2_AUT},
                  {3, t.Importe("c16.nacimiento.3"), casilla::NACIMIENTOS_ORDEN_3_AUT}};
  l.nacimientoMultiple = t.Importe("c16.nacimiento.multiple");
  l.acogimientoDias = t.Entero("c16.acogimiento.dias");
  l.acogimientoDiasMinimos = t.Entero("c16.acogimiento.dias_minimos");
  l.acogimiento = t.Importe("c16.acogimiento");
  l.acogimientoReducido = t.Importe("c16.acogimiento.reducido");
  l.vehiculos = t.Tasa("c16.vehiculos.tipo");
  l.vehiculosTope = t.Importe("c16.vehiculos.maximo");
  l.bicicletaElectricaTope = t.Importe("c16.bicicleta_electrica.maximo");
  l.internet = t.Tasa("c16.internet.tipo");
  l.internetIncrementado = t.Tasa("c16.internet.tipo.incrementado");
  l.suministros = t.Tasa("c16.suministros.tipo");
  l.suministros2 = t.Tasa("c16.suministros.tipo.2");
  l.suministros3 = t.Tasa("c16.suministros.tipo.3");
  l.viviendaJovenesBase = t.Importe("c16.vivienda_jovenes.base_maxima");
  l.viviendaJovenes = t.Tasa("c16.vivienda_jovenes.tipo");
  l.alquilerEdad = t.Entero("c16.alquiler.edad");
  l.alquiler = t.Tasa("c16.alquiler.tipo");
  l.alquilerMunicipio = t.Tasa("c16.alquiler.tipo.municipio");
  l.alquilerTope = t.Importe("c16.alquiler.maximo");
  l.alquilerTopeMunicipio = t.Importe("c16.alquiler.maximo.municipio");
  l.bicicletas = t.Tasa("c16.bicicleta.tipo");
  l.bicicletasTope = t.Importe("c16.bicicleta.maximo");
  l.cuidadores = t.Tasa("c16.cuidadores.tipo");
  l.cuidadoresTope = t.Importe("c16.cuidadores.maximo");
  l.historico = t.Tasa("c16.patrimonio_historico.tipo");
  l.historicoTope = t.Importe("c16.patrimonio_historico.maximo");
  l.culturales = t.Tasa("c16.empresas_culturales.tipo");
  l.culturalesTope = t.Importe("c16.empresas_culturales.maximo");
  l.mesHijos = t.Importe("c16.hijos_0_3.mes");
  l.viviendaBase = t.Importe("c16.vivienda.base_maxima");
  l.escuela = t.Tasa("c16.escuela.tipo");
  l.escuelaPersonal = t.Tasa("c16.escuela.personal.tipo");
  l.escuelaTope = t.Importe("c16.escuela.maximo");
  l.renta = LimiteDe(t, QStringLiteral("c16.renta"));
  l.rentaAhorro = LimiteUnico(t, "c16.renta.ahorro");
  l.vivienda = t.Tasa("c16.vivienda.tipo");
  l.viviendaReducido = t.Tasa("c16.vivienda.tipo.reducido");
  l.rehabilitacion = t.Tasa("c16.rehabilitacion.tipo");
  l.rehabilitacionReducido = t.Tasa("c16.rehabilitacion.tipo.reducido");
  l.rehabilitacionGeneral = t.Tasa("c16.rehabilitacion.tipo.general");
  l.discapacidad = t.Tasa("c16.rehabilitacion_discapacidad.tipo");
  l.segunda = t.Tasa("c16.segunda_vivienda.tipo");
  l.segundaTope = t.Importe("c16.segunda_vivienda.maximo");
  l.pequenos = t.Tasa("c16.pequenos_municipios.tipo");
  l.culturalesCuota = t.Tasa("c16.donaciones.limite_cuota");
  return l;
}

namespace {

const QString kSi = QStringLiteral("Sí");

const LeyRioja& L(const EstadoCalculo& e) { return Figuras<LeyRioja>(e.Ley()); }

Currency Mitad(Currency c) { return RedondearImporte(c / 2.0); }

// ---- Loading ----

Currency Municipio(const CargaFila& k) { return k.Importe(QStringLiteral("CodigoMunicipioRioja")); }

// The part of half an amount that belongs to the young owner of a joint column's row: all of it
// to a lone owner who is young, nothing to one who is not. A blank owner counts as nobody, so the
// row goes on loading.
Currency ParteJovenRioja(const CargaFila& k, Currency mitad) {
  if (!k.Conjunta()) return mitad;
  const int joven = L(k.e).edadJoven;
  const QString d = k.Duenos();
  if (d == QLatin1String("D.")) return k.e.EdadDeclarante > joven ? Currency() : mitad * 2;
  if (d == QLatin1String("C.")) return k.e.EdadConyuge <= joven ? mitad * 2 : Currency();
  return mitad;
}

// Children of the row's order; a multiple birth adds to each.
void CargarNacimientos(CargaFila& k) {
  const Currency hijos = k.Importe(QStringLiteral("HijosRioja"));
  const int orden = Entero(k.Importe(QStringLiteral("NumeroOrdenRioja")));
  if (!(hijos > Currency()) || !(orden > 0 || k.C(casilla::ORDEN_ULTIMO_HIJO) > Currency())) return;
  const LeyRioja& ley = L(k.e);
  const TramoOrden& t = TramoDeOrden(ley.nacimiento, orden);
  if (t.contador > 0) k.C(t.contador) += k.Parte(hijos);
  Currency a = t.importe;
  if (k.Es(QStringLiteral("PartoMultipleRioja"), kSi)) a += ley.nacimientoMultiple;
  k.C(casilla::DED_NACIMIENTO_RIOJA) += RedondearImporte(a * hijos.ADouble() * k.parte);
  k.C(casilla::MARCA_HIJOS_COMPARTIDOS_AUT) = 2;
}

void CargarViviendaJoven(CargaFila& k) {
  const Currency v = k.Importe(QStringLiteral("Vivienda1Rioja"));
  if (!(v > Currency())) return;
  Currency base = v;
  const Joven j = k.PruebaJoven(L(k.e).edadJoven);
  if (j == Joven::Mitad) base = ParteJovenRioja(k, Mitad(v));
  if (j != Joven::Nada) k.C(casilla::DED_VIVIENDA_JOVENES_RIOJA) += k.Parte(base);
  k.C(casilla::VIVIENDA_JOVENES_BASE_RIOJA) += k.Parte(base);
}

void CargarRehabilitacion(CargaFila& k) {
  const Currency r = k.Importe(QStringLiteral("RehabilitacionRioja"));
  if (!(r > Currency())) return;
  switch (k.PruebaJoven(L(k.e).edadJoven)) {
    case Joven::Todo: k.C(casilla::REHABILITACION_JOVENES_RIOJA) += k.Parte(r); break;
    case Joven::Mitad: {
      const Currency parte = ParteJovenRioja(k, Mitad(r));
      k.C(casilla::REHABILITACION_JOVENES_RIOJA) += parte;
      k.C(casilla::DED_REHABILITACION_VIVIENDA_RIOJA) += parte;
      break;
    }
    case Joven::Nada: k.C(casilla::DED_REHABILITACION_VIVIENDA_RIOJA) += k.Parte(r); break;
  }
  k.C(casilla::REHABILITACION_RIOJA) += k.Parte(r);
}

void CargarSegundaVivienda(CargaFila& k) {
  const Currency v = k.Importe(QStringLiteral("Vivienda2Rioja"));
  if (!(v > Currency())) return;
  k.C(casilla::DED_SEGUNDA_VIVIENDA_RURAL_RIOJA) += k.Parte(v);
  k.C(casilla::MUNICIPIO_SEGUNDA_VIVIENDA_RIOJA) = Municipio(k);
}

void CargarPequenosMunicipios(CargaFila& k) {
  const Currency v = k.Importe(QStringLiteral("ViviendaPequenosMunicipiosRioja"));
  if (!(v > Currency())) return;
  k.C(casilla::DED_VIVIENDA_PEQUENOS_MUNICIPIOS_RIOJA) += k.Parte(v);
  k.C(casilla::VIVIENDA_PEQUENOS_MUNICIPIOS_BASE_RIOJA) += k.Parte(v);
  k.C(casilla::MUNICIPIO_VIVIENDA_RIOJA) = Municipio(k);
}

// The boxes of a nursery row: its share, whether a spouse shares the child and the row's counter,
// in the first row's slot or in the later rows' one.
void SlotEscuela(CargaFila& k, Currency gasto, bool primera, int primeraCasilla, int siguiente) {
  const int b = primera ? primeraCasilla : siguiente;
  k.C(b) = k.Parte(gasto);
  k.C(b + 1) = k.e.HayConyuge ? 1 : 2;
  k.C(b + 2) = k.Importe(QStringLiteral("Contador"));
}

void CargarEscuelas(CargaFila& k) {
  const Currency g = k.Importe(QStringLiteral("GastosEscuelasRioja"));
  if (!(g > Currency())) return;
  k.C(casilla::DED_ESCUELAS_PERSONAL_RIOJA) += k.Parte(g);
  k.C(casilla::FILAS_ESCUELAS_RIOJA) += 1;
  k.C(casilla::MUNICIPIO_ESCUELAS_RIOJA) = k.C(casilla::MUNICIPIO_ESCUELAS_RIOJA_COPIA) = Municipio(k);
  k.C(casilla::CONTADOR_ESCUELAS_PERSONAL_RIOJA) = k.Importe(QStringLiteral("Contador"));
  SlotEscuela(k, g, k.C(casilla::FILAS_ESCUELAS_RIOJA) == Currency(1), casilla::ESCUELAS_RIOJA_1,
              casilla::ESCUELAS_RIOJA_2);
}

void CargarEscuelasResto(CargaFila& k) {
  const Currency g = k.Importe(QStringLiteral("GastosEscuelasRestoMunicipiosRioja"));
  if (!(g > Currency())) return;
  k.C(casilla::HIJOS_ESCUELAS_RIOJA) += 1;
  k.C(casilla::CONTADOR_ESCUELAS_RIOJA) = k.Importe(QStringLiteral("Contador"));
  SlotEscuela(k, g, k.C(casilla::HIJOS_ESCUELAS_RIOJA) == Currency(1), casilla::ESCUELAS_RESTO_RIOJA_1,
              casilla::ESCUELAS_RESTO_RIOJA_2);
}

void CargarAcogimiento(CargaFila& k) {
  const LeyRioja& ley = L(k.e);
  const int dias = Entero(k.Importe(QStringLiteral("DiasAcogimientoRioja")));
  Currency a = dias >= ley.acogimientoDias      ? ley.acogimiento
               : dias <= ley.acogimientoDiasMinimos ? Currency()
                                                    : ley.acogimientoReducido;
  if (k.e.HayConyuge && !k.Persona().isEmpty()) a = Currency::DesdeDiezmilesimas(a.Diezmilesimas() / 2);
  k.C(casilla::DED_ACOGIMIENTO_ADOPCION_RIOJA) += a;
}

// A car, or else an electric bicycle, each with its cap.
void CargarVehiculos(CargaFila& k) {
  const LeyRioja& ley = L(k.e);
  const Currency coche = k.Importe(QStringLiteral("VehiculosElectricosRioja"));
  const Currency bici = k.Importe(QStringLiteral("BicicletaElectricaRioja"));
  if (!(coche > Currency()) && !(bici > Currency())) return;
  const bool esCoche = coche > Currency();
  const Currency v = k.Parte(esCoche ? coche : bici);
  k.C(esCoche ? casilla::VEHICULOS_ELECTRICOS_RIOJA : casilla::BICICLETA_ELECTRICA_RIOJA) += v;
  k.C(casilla::DED_VEHICULOS_ELECTRICOS_RIOJA) +=
      std::min(RedondearImporte(v * ley.vehiculos), esCoche ? ley.vehiculosTope : ley.bicicletaElectricaTope);
}

// The young emancipated person's expense at its rate, into its base box and its deduction box.
void Emancipacion(CargaFila& k, Currency gasto, double tasa, int casillaBase, int deduccion) {
  Currency base = gasto;
  switch (k.PruebaJoven(L(k.e).edadJoven)) {
    case Joven::Todo: k.C(casillaBase) += k.Parte(gasto); break;
    case Joven::Mitad:
      base = ParteJovenRioja(k, Mitad(gasto));
      k.C(casillaBase) += k.Parte(base);
      break;
    case Joven::Nada: return;
  }
  k.C(deduccion) += k.Parte(RedondearImporte(base * tasa));
}

void CargarInternet(CargaFila& k) {
  const Currency g = k.Importe(QStringLiteral("GastosInternetRioja"));
  if (!(g > Currency())) return;
  const LeyRioja& ley = L(k.e);
  const bool incrementado = k.Texto(QStringLiteral("InternetIncrementadoRioja")).trimmed() == kSi;
  const int base = incrementado ? casilla::INTERNET_JOVENES_INCREMENTADO_RIOJA : casilla::INTERNET_JOVENES_RIOJA;
  Emancipacion(k, g, incrementado ? ley.internetIncrementado : ley.internet, base, casilla::DED_INTERNET_JOVENES_RIOJA);
  if (base == casilla::INTERNET_JOVENES_INCREMENTADO_RIOJA && k.C(casilla::DED_INTERNET_JOVENES_RIOJA) > Currency())
    k.C(casilla::MUNICIPIO_INTERNET_RIOJA) = Municipio(k);
}

void CargarSuministros(CargaFila& k) {
  const Currency g = k.Importe(QStringLiteral("GastosSuministrosRioja"));
  if (!(g > Currency())) return;
  const LeyRioja& ley = L(k.e);
  const QString tipo = k.Texto(QStringLiteral("TipoGastoSuministrosRioja")).trimmed().left(1);
  double tasa = ley.suministros;
  int base = casilla::SUMINISTROS_JOVENES_RIOJA;
  if (tipo == u'2') {
    tasa = ley.suministros2;
    base = casilla::SUMINISTROS_JOVENES_2_RIOJA;
  } else if (tipo == u'3') {
    tasa = ley.suministros3;
    base = casilla::SUMINISTROS_JOVENES_3_RIOJA;
  }
  Emancipacion(k, g, tasa, base, casilla::DED_SUMINISTROS_JOVENES_RIOJA);
  if (base == casilla::SUMINISTROS_JOVENES_2_RIOJA && k.C(casilla::DED_SUMINISTROS_JOVENES_RIOJA) > Currency())
    k.C(casilla::MUNICIPIO_SUMINISTROS_RIOJA) = Municipio(k);
}

void CargarViviendaJovenes(CargaFila& k) {
  const Currency v = k.Importe(QStringLiteral("ViviendaHabitualJovenesRioja"));
  if (!(v > Currency())) return;
  const LeyRioja& ley = L(k.e);
  k.C(casilla::VIVIENDA_JOVENES_36_BASE_RIOJA) += k.Parte(v);
  Currency base;
  switch (k.PruebaJoven(ley.edadJoven)) {
    case Joven::Todo: base = k.Parte(v); break;
    case Joven::Mitad: base = ParteJovenRioja(k, Mitad(v)); break;
    case Joven::Nada: return;
  }
  k.C(casilla::DED_VIVIENDA_JOVENES_36_RIOJA) +=
      RedondearImporte(std::min(base, ley.viviendaJovenesBase) * ley.viviendaJovenes);
}

// The rent of young tenants, at the higher rate in a small municipality.
void CargarAlquiler(CargaFila& k) {
  const Currency v = k.Importe(QStringLiteral("AlquilerRioja"));
  if (!(v > Currency())) return;
  const LeyRioja& ley = L(k.e);
  const Currency municipio = Municipio(k);
  const bool pequeno = municipio > Currency();
  k.C(casilla::MUNICIPIO_ALQUILER_RIOJA) = municipio;
  if (!(k.ProporcionJovenes(ley.alquilerEdad) > 0)) return;
  const bool primero = k.C(casilla::CONTADOR_ARRENDADOR_1_B).EsCero();
  k.C(primero ? casilla::MUNICIPIO_ALQUILER_RIOJA_1 : casilla::MUNICIPIO_ALQUILER_RIOJA_2) = municipio;
  k.C(primero ? casilla::MARCA_ALQUILER_RIOJA_1 : casilla::MARCA_ALQUILER_RIOJA_2) = 1;
  const Currency renta = k.Parte(v);
  k.AnotarArrendamiento(renta);
  k.C(casilla::ALQUILER_DEDUCCION) += renta;
  const Currency d = std::min(RedondearImporte(renta * (pequeno ? ley.alquilerMunicipio : ley.alquiler)),
                              pequeno ? ley.alquilerTopeMunicipio : ley.alquilerTope);
  k.C(casilla::DED_ALQUILER_AUTONOMICA) += d;
  k.C(casilla::DED_ALQUILER_JOVENES_RIOJA) += d;
}

// The cap of a row: doubled in a couple's joint column unless one spouse alone owns the row.
Currency TopePareja(const CargaFila& k, Currency tope) {
  const QString d = k.Duenos();
  const bool uno = d == QLatin1String("D.") || d == QLatin1String("C.");
  return k.Conjunta() && k.e.HayConyuge && !uno ? tope * 2 : tope;
}

// Bicycles and carers: the last row's amount, at its rate and within its cap.
void CargarUltima(CargaFila& k, const char* campo, int casillaImporte, int deduccion, double tasa, Currency tope) {
  const Currency v = k.Importe(QLatin1String(campo));
  if (!(v > Currency())) return;
  k.C(casillaImporte) = k.Parte(v);
  k.C(deduccion) = RedondearImporte(k.C(casillaImporte) * tasa);
  k.C(deduccion) = std::min(k.C(deduccion), TopePareja(k, tope));
}

void CargarBicicletas(CargaFila& k) {
  const LeyRioja& ley = L(k.e);
  CargarUltima(k, "BicicletasNormalesrRioja", casilla::BICICLETAS_BASE_RIOJA, casilla::DED_BICICLETAS_RIOJA,
               ley.bicicletas, ley.bicicletasTope);
  if (k.Importe(QStringLiteral("BicicletasNormalesrRioja")) > Currency()) k.C(casilla::MARCA_BICICLETAS_RIOJA) = 1;
}

void CargarCuidadores(CargaFila& k) {
  const LeyRioja& ley = L(k.e);
  CargarUltima(k, "FamiliaresCOVIDRioja", casilla::CUIDADORES_COVID_BASE_RIOJA, casilla::DED_CUIDADORES_COVID_RIOJA,
               ley.cuidadores, ley.cuidadoresTope);
  if (k.Importe(QStringLiteral("FamiliaresCOVIDRioja")) > Currency() &&
      !k.Texto(QStringLiteral("NIF")).trimmed().isEmpty())
    k.C(casilla::CONTADOR_CUIDADORES_COVID_RIOJA) = k.Importe(QStringLiteral("Contador"));
}

void CargarDonacion(CargaFila& k, const char* campo, int casillaImporte, int deduccion, double tasa, Currency tope) {
  const Currency v = k.Importe(QLatin1String(campo));
  if (!(v > Currency())) return;
  k.C(casillaImporte) += k.Parte(v);
  k.C(deduccion) = std::min(RedondearImporte(k.C(casillaImporte) * tasa), tope);
}

void CargarDonaciones(CargaFila& k) {
  const LeyRioja& ley = L(k.e);
  CargarDonacion(k, "DonacionPHistoricoRioja", casilla::DONACION_PATRIMONIO_HISTORICO_RIOJA,
                 casilla::DED_DONACION_PATRIMONIO_HISTORICO_RIOJA, ley.historico, ley.historicoTope);
  CargarDonacion(k, "DonacionECulturalesRioja", casilla::DONACION_EMPRESAS_CULTURALES_RIOJA,
                 casilla::DED_DONACION_EMPRESAS_CULTURALES_RIOJA, ley.culturales, ley.culturalesTope);
  // One donation deduction per individual return: the larger.
  if (!k.Conjunta() && k.C(casilla::DED_DONACION_PATRIMONIO_HISTORICO_RIOJA) > Currency() &&
      k.C(casilla::DED_DONACION_EMPRESAS_CULTURALES_RIOJA) > Currency())
    k.C(k.C(casilla::DED_DONACION_EMPRESAS_CULTURALES_RIOJA) < k.C(casilla::DED_DONACION_PATRIMONIO_HISTORICO_RIOJA)
            ? casilla::DED_DONACION_EMPRESAS_CULTURALES_RIOJA
            : casilla::DED_DONACION_PATRIMONIO_HISTORICO_RIOJA) = Currency();
}

// Months with children of 0 to 3 in a small municipality; without them the row ends here.
void CargarMeses(CargaFila& k) {
  const Currency meses = k.Importe(QStringLiteral("MesesHijos03AnosRioja"));
  const Currency municipio = Municipio(k);
  if (!(meses > Currency()) || !(municipio > Currency())) {
    k.terminada = true;
    return;
  }
  k.C(casilla::MUNICIPIO_HIJOS_0_3_RIOJA) = municipio;
  double m = meses.ADouble();
  const QString d = k.Duenos();
  if (k.e.HayConyuge && (d == QLatin1String("..") || d == QLatin1String("DC") || d == QLatin1String("CD"))) {
    if (k.e.TiposColumna(k.columna) == u'S') m /= 2;
    k.C(k.C(casilla::MESES_HIJOS_0_3_RIOJA_1).EsCero() ? casilla::MESES_HIJOS_0_3_RIOJA_1
                                                       : casilla::MESES_HIJOS_0_3_RIOJA_2) = meses;
  } else {
    k.C(k.C(casilla::MESES_HIJOS_0_3_RIOJA_3).EsCero() ? casilla::MESES_HIJOS_0_3_RIOJA_3
                                                       : casilla::MESES_HIJOS_0_3_RIOJA_4) = meses;
  }
  k.C(casilla::DED_HIJOS_0_3_RIOJA) += Currency::DesdeDouble(L(k.e).mesHijos.ADouble() * m);
}

// ---- Early computing ----

// The expense of each child at the rate, within the cap per child: the first row's expense for
// the first, the later rows' for the others.
Currency PorHijo(const ColumnaAutonomica& k, int hijos, int primera, int siguientes, double tasa) {
  const LeyRioja& ley = L(k.e);
  const Currency tope = k.Individual() && k.e.HayConyuge ? Mitad(ley.escuelaTope) : ley.escuelaTope;
  Currency s;
  for (int n = hijos; n > 0; --n) s += std::min(tope, RedondearImporte(k.C(n == 1 ? primera : siguientes) * tasa));
  return s;
}

// The dwellings share the base cap: rehabilitation for the disabled first, then the rural second
// dwelling, then the young buyer's.
void Viviendas(ColumnaAutonomica& k) {
  const Currency base = L(k.e).viviendaBase;
  k.Tope(casilla::DED_REHABILITACION_DISCAPACIDAD_RIOJA, base);
  k.Tope(casilla::DED_SEGUNDA_VIVIENDA_RURAL_RIOJA, base - k.C(casilla::DED_REHABILITACION_DISCAPACIDAD_RIOJA));
  k.Tope(casilla::DED_VIVIENDA_JOVENES_RIOJA,
         base - k.C(casilla::DED_REHABILITACION_DISCAPACIDAD_RIOJA) - k.C(casilla::DED_SEGUNDA_VIVIENDA_RURAL_RIOJA));
}

void Escuela(ColumnaAutonomica& k) {
  if (k.C(casilla::HIJOS_ESCUELAS_RIOJA) > Currency())
    k.C(casilla::DED_ESCUELAS_INFANTILES_RIOJA) +=
        PorHijo(k, Entero(k.C(casilla::HIJOS_ESCUELAS_RIOJA)), casilla::ESCUELAS_RESTO_RIOJA_1,
                casilla::ESCUELAS_RESTO_RIOJA_2, L(k.e).escuela);
}

// The general base subject to tax and the savings one within their limits, both "no exceda".
void Renta(ColumnaAutonomica& k) {
  const LeyRioja& ley = L(k.e);
  if (Cumple(k, k.C(casilla::RES_BL_GENERAL), ley.renta) &&
      Cumple(k, k.C(casilla::BL_AHORRO) - k.C(casilla::RES_RESTO_MINIMO), ley.rentaAhorro)) {
    k.Tope(casilla::DED_VIVIENDA_JOVENES_RIOJA, k.HuecoVivienda());
    if (k.C(casilla::DED_VIVIENDA_ESTATAL) > Currency()) k.C(casilla::DED_ALQUILER_JOVENES_RIOJA) = Currency();
    k.C(casilla::DED_VIVIENDA_JOVENES_RIOJA_IMPORTE) =
        RedondearImporte(k.C(casilla::DED_VIVIENDA_JOVENES_RIOJA) * ley.vivienda);
    k.Tasa(casilla::REHABILITACION_JOVENES_RIOJA, ley.rehabilitacion);
    if (k.Conjunta() && k.C(casilla::DED_ALQUILER_JOVENES_RIOJA) > Currency()) k.AlquilerDeLosConyuges();
  } else {
    k.C(casilla::DED_VIVIENDA_JOVENES_RIOJA_IMPORTE) =
        RedondearImporte(k.C(casilla::DED_VIVIENDA_JOVENES_RIOJA) * ley.viviendaReducido);
    k.Tasa(casilla::REHABILITACION_JOVENES_RIOJA, ley.rehabilitacionReducido);
    Limpiar(k, {casilla::DED_ESCUELAS_PERSONAL_RIOJA, casilla::CONTADOR_ESCUELAS_PERSONAL_RIOJA,
                casilla::MUNICIPIO_ESCUELAS_RIOJA, casilla::HIJOS_ESCUELAS_RIOJA, casilla::DED_INTERNET_JOVENES_RIOJA,
                casilla::MUNICIPIO_INTERNET_RIOJA, casilla::DED_SUMINISTROS_JOVENES_RIOJA,
                casilla::MUNICIPIO_SUMINISTROS_RIOJA, casilla::DED_VIVIENDA_JOVENES_36_RIOJA,
                casilla::DED_ALQUILER_JOVENES_RIOJA, casilla::MUNICIPIO_ALQUILER_RIOJA,
                casilla::DED_ESCUELAS_INFANTILES_RIOJA, casilla::CONTADOR_ESCUELAS_RIOJA});
  }
  // Box 1711 is the rehabilitation deduction the return shows and the total sums: the older
  // owners' outlay at the general rate plus the young owners' deduction of box 1712.
  k.C(casilla::DED_REHABILITACION_VIVIENDA_RIOJA) =
      RedondearImporte(k.C(casilla::DED_REHABILITACION_VIVIENDA_RIOJA) * ley.rehabilitacionGeneral) +
      k.C(casilla::REHABILITACION_JOVENES_RIOJA);
  if (k.C(casilla::DED_ALQUILER_JOVENES_RIOJA).EsCero()) {
    LimpiarCasillasComunes(k.e, k.columna);
    k.C(casilla::MUNICIPIO_ALQUILER_RIOJA) = Currency();
  }
}

void Segunda(ColumnaAutonomica& k) {
  const LeyRioja& ley = L(k.e);
  k.Tasa(casilla::DED_REHABILITACION_DISCAPACIDAD_RIOJA, ley.discapacidad);
  k.C(casilla::DED_SEGUNDA_VIVIENDA_RIOJA) =
      std::min(RedondearImporte(k.C(casilla::DED_SEGUNDA_VIVIENDA_RURAL_RIOJA) * ley.segunda), ley.segundaTope);
  if (k.C(casilla::DED_SEGUNDA_VIVIENDA_RIOJA).EsCero()) k.C(casilla::MUNICIPIO_SEGUNDA_VIVIENDA_RIOJA) = Currency();
}

// Children born in the year, by the order of the first of them, halved in an individual column.
void Nacimientos(ColumnaAutonomica& k) {
  if (!k.C(casilla::DED_NACIMIENTO_RIOJA).EsCero() || !(k.C(casilla::HIJOS_NACIDOS) > Currency())) return;
  const LeyRioja& ley = L(k.e);
  const int hijos = Entero(k.C(casilla::HIJOS_NACIDOS));
  int orden = Entero(k.C(casilla::ORDEN_ULTIMO_HIJO)) - (hijos > 1 ? 1 : 0);
  Currency suma;
  for (int n = 0; n < hijos; ++n, ++orden) {
    const TramoOrden& t = TramoDeOrden(ley.nacimiento, orden);
    suma += t.importe;
    k.C(t.contador > 0 ? t.contador : casilla::NACIMIENTOS_ORDEN_3_AUT) += 1;
    if (k.C(casilla::MARCA_PARTO_MULTIPLE) == Currency(1)) suma += ley.nacimientoMultiple;
  }
  k.C(casilla::DED_NACIMIENTO_RIOJA) = suma;
  k.C(casilla::MARCA_HIJOS_COMPARTIDOS_AUT) = 2;
  if (k.Individual())
    for (int b : {casilla::DED_NACIMIENTO_RIOJA, casilla::NACIMIENTOS_ORDEN_1_AUT, casilla::NACIMIENTOS_ORDEN_2_AUT,
                  casilla::NACIMIENTOS_ORDEN_3_AUT})
      k.C(b) = Mitad(k.C(b));
}

void Pequenos(ColumnaAutonomica& k) {
  const LeyRioja& ley = L(k.e);
  k.Tope(casilla::DED_VIVIENDA_PEQUENOS_MUNICIPIOS_RIOJA, ley.viviendaBase);
  k.Tasa(casilla::DED_VIVIENDA_PEQUENOS_MUNICIPIOS_RIOJA, ley.pequenos);
}

void Personal(ColumnaAutonomica& k) {
  if (!(k.C(casilla::DED_ESCUELAS_PERSONAL_RIOJA) > Currency())) return;
  k.C(casilla::DED_ESCUELAS_PERSONAL_RIOJA) =
      PorHijo(k, Entero(k.C(casilla::FILAS_ESCUELAS_RIOJA)), casilla::ESCUELAS_RIOJA_1, casilla::ESCUELAS_RIOJA_2,
              L(k.e).escuelaPersonal);
}

// Without a child under four there is no nursery deduction.
void SinHijosPequenos(ColumnaAutonomica& k) {
  if (k.C(casilla::DESCENDIENTES_MENORES_4_NACIMIENTO).EsCero())
    Limpiar(k, {casilla::CONTADOR_ESCUELAS_PERSONAL_RIOJA, casilla::MUNICIPIO_ESCUELAS_RIOJA,
                casilla::DED_ESCUELAS_PERSONAL_RIOJA, casilla::DED_ESCUELAS_INFANTILES_RIOJA,
                casilla::CONTADOR_ESCUELAS_RIOJA});
  k.C(casilla::DESCENDIENTES_MENORES_4_NACIMIENTO) = Currency();
}

void DonacionesCulturales(ColumnaAutonomica& k) {
  const Currency q = RedondearImporte(k.C(casilla::CUOTA_INTEGRA_AUT) * L(k.e).culturalesCuota);
  k.Tope(casilla::DED_DONACION_PATRIMONIO_HISTORICO_RIOJA, q);
  k.Tope(casilla::DED_DONACION_EMPRESAS_CULTURALES_RIOJA, q - k.C(casilla::DED_DONACION_PATRIMONIO_HISTORICO_RIOJA));
}

ReglasCarga ConstruirCarga(const Ley&) {
  using namespace regla;
  return {
      Propia(CargarNacimientos),
      MarcaSi(QStringLiteral("PartoMultipleRioja"), kSi, casilla::MARCA_PARTO_MULTIPLE, 1),
      Propia(CargarViviendaJoven),
      Propia(CargarRehabilitacion),
      Propia(CargarSegundaVivienda),
      SumarParte(QStringLiteral("RehabilitacionDiscapacitadosRioja"), casilla::DED_REHABILITACION_DISCAPACIDAD_RIOJA),
      Propia(CargarPequenosMunicipios),
      Propia(CargarEscuelas),
      Propia(CargarEscuelasResto),
      Propia(CargarAcogimiento),
      Propia(CargarVehiculos),
      Propia(CargarInternet),
      Propia(CargarSuministros),
      Propia(CargarViviendaJovenes),
      Propia(CargarAlquiler),
      Propia(CargarBicicletas),
      Propia(CargarCuidadores),
      Propia(CargarDonaciones),
      Propia(CargarMeses),
  };
}

PasosAutonomicos ConstruirPrevias(const Ley& l) {
  using namespace paso;
  return {
      LimiteDonativos(Figuras<LeyRioja>(l).donativosLimite),
      Propio(Viviendas),
      Propio(Escuela),
      Propio(Renta),
      Propio(Segunda),
      Propio(Nacimientos),
      Propio(Pequenos),
      Propio(Personal),
      Propio(SinHijosPequenos),
      Propio(DonacionesCulturales),
  };
}

}  // namespace

const BloquesAutonomicos& BloquesRioja() { return BloquesDe<ConstruirCarga, ConstruirPrevias, nullptr>(); }

}  // namespace vex
