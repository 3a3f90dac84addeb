#include "calc/regional/galicia.h"

#include <algorithm>
#include <initializer_list>

#include "calc/core/estado_calculo.h"
#include "calc/regional/comunidades.h"
#include "calc/regional/reglas.h"
#include "editions/casillas.h"
#include "editions/parametros.h"
#include "platform/base/importes.h"

namespace vex {

using namespace literales;

LeyGalicia LeyGalicia::Resolver(const TablaParametros& t) {
  LeyGalicia l;
  l.nacimiento = {{1, t.Importe("c11.hijos.1")}, {2, t.Importe("c11.hijos.2")}, {3, t.Importe("c11.hijos.3")}};
  l.nacimientoRenta = LimiteUnico(t, "c11.hijos.renta_baja");
  l.nacimientoAlto = t.Importe("c11.hijos");
  l.nacimientoAltoVarios = t.Importe("c11.nacimiento.renta_alta.varios");
  l.nacimientoMunicipio = t.Tasa("c11.nacimiento.municipio");
  l.anterioresRenta = LimiteUnico(t, "c11.hijos.renta");
  l.cuidadoRenta = LimiteDe(t, QStringLiteral("c11.cuidado.renta"));
  l.cuidado = t.Tasa("c11.cuidado.tipo");
  l.cuidadoTope = t.Importe("c11.cuidado.maximo");
  l.cuidadoTopeVarios = t.Importe("c11.cuidado.maximo.varios");
  l.ayuda = t.Tasa("c11.ayuda.tipo");
  l.ayudaTope = t.Importe("c11.ayuda.maximo");
  l.edadJoven = t.Entero("c11.alquiler.edad_joven");
  l.alquilerRenta = LimiteUnico(t, "c11.alquiler.renta");
  l.alquiler = t.Tasa("c11.alquiler.tipo");
  l.alquilerHijos = t.Tasa("c11.alquiler.tipo.hijos");
  l.alquilerTope = t.Importe("c11.alquiler.maximo");
  l.alquilerTopeHijos = t.Importe("c11.alquiler.maximo.hijos");
  l.alquilerDiscapacidad = t.Entero("c11.alquiler.discapacidad");
  l.tecnologias = t.Tasa("c11.tecnologias.tipo");
  l.tecnologiasTope = t.Importe("c11.tecnologias.maximo");
  l.honorariosTope = t.Importe("c11.eficiencia.honorarios.maximo");
  l.honorariosTopeConjunta = t.Importe("c11.eficiencia.honorarios.maximo.conjunta");
  l.honorarios = t.Tasa("c11.eficiencia.honorarios.tipo");
  l.eficienciaBase = t.Importe("c11.eficiencia.base_maxima");
  l.eficiencia = t.Tasa("c11.eficiencia.tipo");
  l.numerosaGeneral = t.Importe("c11.familia_numerosa.general");
  l.numerosaEspecial = t.Importe("c11.familia_numerosa.especial");
  l.numerosaDiscapacidad = t.Entero("c11.familia_numerosa.discapacidad");
  l.financiacion = t.Tasa("c11.acciones.tipo");
  l.financiacionTope = t.Importe("c11.acciones.maximo");
  l.nuevas = t.Tasa("c11.nuevas_empresas.tipo");
  l.nuevasTope = t.Importe("c11.nuevas_empresas.maximo");
  l.mercado = t.Tasa("c11.mercado_alternativo.tipo");
  l.mercadoTope = t.Importe("c11.mercado_alternativo.maximo");
  l.mercadoParte = t.Tasa("c11.mercado_alternativo.parte");
  l.investigacion = t.Tasa("c11.donativos.investigacion.tipo");
  l.investigacionCuota = t.Tasa("c11.donativos.investigacion.limite_cuota");
  l.renovables = t.Tasa("c11.renovables.tipo");
  l.renovablesTope = t.Importe("c11.renovables.maximo");
  l.renovablesTopeConyuges = t.Importe("c11.renovables.maximo.conyuges");
  l.agrariasTope = t.Importe("c11.agrarias.base_maxima");
  l.agrarias = t.Tasa("c11.agrarias.tipo");
  l.historicos = t.Tasa("c11.centros_historicos.tipo");
  l.historicosTope = t.Importe("c11.centros_historicos.maximo");
  l.aldeasBase = t.Importe("c11.aldeas.base_maxima");
  l.aldeas = t.Tasa("c11.aldeas.tipo");
  l.acogimiento = t.Importe("c11.acogimiento");
  l.acogimientoCorto = t.Importe("c11.acogimiento.corto");
  l.acogimientoDias = t.Entero("c11.acogimiento.dias");
  l.anterioresPorParte = t.Entero("c11.hijos.anteriores.por_parte") != 0;
  return l;
}

namespace {

constexpr GrupoEntidad kNuevasGalicia{casilla::NUEVAS_GALICIA_CONTADOR_1, casilla::NUEVAS_GALICIA_IMPORTE_1,
                                      casilla::NUEVAS_GALICIA_CONTADOR_2, casilla::NUEVAS_GALICIA_IMPORTE_2,
                                      casilla::NUEVAS_GALICIA_TOTAL};
constexpr GrupoEntidad kAgrariasGalicia{casilla::AGRARIAS_GALICIA_CONTADOR_1, casilla::AGRARIAS_GALICIA_IMPORTE_1,
                                        casilla::AGRARIAS_GALICIA_CONTADOR_2, casilla::AGRARIAS_GALICIA_IMPORTE_2,
                                        casilla::AGRARIAS_GALICIA_TOTAL};

const QString kSi = QStringLiteral("Sí");

const LeyGalicia& L(const EstadoCalculo& e) { return Figuras<LeyGalicia>(e.Ley()); }

// ---- Loading ----

// Child care; a row of one holder sets the cap of that holder's own column.
void CargarCuidado(CargaFila& k) {
  if (!(k.C(casilla::DESCENDIENTES_MENORES_4_CONVIVENCIA) > Currency()) ||
      !(k.Importe(QStringLiteral("CuidadoHijosMenoresGalicia")) > Currency()))
    return;
  k.C(casilla::DED_CUIDADO_HIJOS_GALICIA) += k.ParteDe(QStringLiteral("CuidadoHijosMenoresGalicia"));
  if (k.TitularesFila() == Titulares::Ambos) return;
  const LeyGalicia& ley = L(k.e);
  k.C(casilla::TOPE_CUIDADO_HIJOS_GALICIA) =
      k.C(casilla::DESCENDIENTES_MENORES_3) > Currency(1) ? ley.cuidadoTopeVarios : ley.cuidadoTope;
  k.C(casilla::PROGENITORES_NUMEROSA_LEON) = 1;
}

// Box 676: 1 a multiple birth, 3 a small municipality, 2 both, whichever row comes first.
void CargarMunicipioYParto(CargaFila& k) {
  Currency& codigo = k.C(casilla::CODIGO_PARTO_MUNICIPIO_GALICIA);
  if (k.Es(QStringLiteral("MunicipioPequenoGalicia"), kSi)) {
    if (codigo.EsCero())
      codigo = 3;
    else if (codigo == Currency(1))
      codigo = 2;
  }
  const Currency hijos = k.Importe(QStringLiteral("HijosGalicia"));
  if (!(hijos > Currency())) return;
  k.C(casilla::DED_NACIMIENTO_GALICIA) += hijos;
  if (k.Es(QStringLiteral("PartoMultipleGalicia"), kSi)) {
    if (codigo.EsCero())
      codigo = 1;
    else if (codigo == Currency(3))
      codigo = 2;
  }
}

void CargarAlquiler(CargaFila& k) {
  if (k.ProporcionJovenes(L(k.e).edadJoven) == 0) return;
  const Currency renta = k.ParteDe(QStringLiteral("AlquilerViviendaGalicia"));
  if (renta > Currency()) k.AnotarAlquilerMarcado(casilla::DED_ALQUILER_JOVENES_GALICIA, renta);
}

void CargarAyuda(CargaFila& k) {
  if (k.C(casilla::CONTRIBUYENTES_AYUDA_TERCERAS_PERSONAS) > Currency())
    k.C(casilla::DED_AYUDA_TERCERAS_PERSONAS_GALICIA) += k.ParteDe(QStringLiteral("Ayuda3PersonasGalicia"));
}

// New technologies, whole in each column; box 1614 the number of the row's holders.
void CargarTecnologias(CargaFila& k) {
  const Currency v = k.Importe(QStringLiteral("NuevasTecnologiasGalicia"));
  if (!(v > Currency())) return;
  k.C(casilla::DED_NUEVAS_TECNOLOGIAS_GALICIA) += v;
  k.C(casilla::NUEVAS_TECNOLOGIAS_GALICIA) += v;
  const QString duenos = k.Texto(QStringLiteral("Perceptor1")).left(1) + k.Texto(QStringLiteral("Perceptor2")).left(1);
  k.C(casilla::TITULARES_TECNOLOGIAS_GALICIA) =
      duenos == QLatin1String("D.") || duenos == QLatin1String("C.") || !k.e.HayConyuge ? 1 : 2;
}

// An investment in an entity: the deduction box and the entity group.
ReglaCarga Inversion(const char* campo, int casilla, const GrupoEntidad& grupo) {
  return regla::Propia([campo, casilla, &grupo](CargaFila& k) {
    const Currency v = k.ParteDe(QLatin1String(campo));
    if (!(k.Importe(QLatin1String(campo)) > Currency())) return;
    k.C(casilla) += v;
    k.AnotarEntidad(0, grupo, v);
  });
}

// Foster care per minor: the whole amount from the days on ("igual o superior a 183 días"), else
// the short one; 0 days is a year.
void CargarAcogimiento(CargaFila& k) {
  const LeyGalicia& ley = L(k.e);
  int dias = Entero(k.Importe(QStringLiteral("DiasAcogimientoGalicia")));
  if (dias == 0) dias = 365;
  const Currency menores = k.Importe(QStringLiteral("HijosAcogimientoGalicia"));
  if (!(menores > Currency())) return;
  const Currency importe = dias >= ley.acogimientoDias ? ley.acogimiento : ley.acogimientoCorto;
  k.C(casilla::DED_ACOGIMIENTO_GALICIA) += RedondearImporte(importe.ADouble() * k.parte * menores.ADouble());
}

void CargarClimatizacion(CargaFila& k) {
  if (!(k.Importe(QStringLiteral("InversionClimatizacionGalicia")) > Currency())) return;
  k.C(casilla::DED_RENOVABLES_GALICIA) += k.ParteDe(QStringLiteral("InversionClimatizacionGalicia"));
  if (!k.Texto(QStringLiteral("CodigoInstalacionGalicia")).trimmed().isEmpty())
    k.C(casilla::CONTADOR_RENOVABLES_GALICIA) = k.Importe(QStringLiteral("Contador"));
}

void CargarEficiencia(CargaFila& k) {
  const Currency obras = k.Importe(QStringLiteral("EficienciaEnergeticaGalicia"));
  const Currency honorarios = k.Importe(QStringLiteral("HonorariosEnergeticaGalicia"));
  if (!(obras > Currency()) && !(honorarios > Currency())) return;
  k.C(casilla::OBRAS_EFICIENCIA_GALICIA) += k.Parte(obras);
  k.C(casilla::HONORARIOS_EFICIENCIA_GALICIA) += k.Parte(honorarios);
  k.C(casilla::CONTADOR_EFICIENCIA_GALICIA) = k.Importe(QStringLiteral("Contador"));
}

// Model villages, the row's last field.
void CargarAldeas(CargaFila& k) {
  k.terminada = true;
  if (!(k.Importe(QStringLiteral("ProyectoAldeasGalicia")) > Currency())) return;
  k.C(casilla::BASE_ALDEAS_GALICIA) += k.ParteDe(QStringLiteral("ProyectoAldeasGalicia"));
  k.C(casilla::MARCA_ALDEAS_GALICIA) = 1;
}

// ---- Final computing ----

Currency BaseFamiliar(const ColumnaAutonomica& k) { return k.C(casilla::DA_BASES) - k.C(casilla::RES_MIN_TOTAL_AUT); }

bool CasadoIndividual(const ColumnaAutonomica& k) { return !k.Conjunta() && k.e.HayConyuge; }

bool Pareja(const ColumnaAutonomica& k) { return k.e.EstadoCivilDeclarante.left(1) == u'P'; }

Currency Mitad(Currency v) { return RedondearImporte(v / 2); }

bool MunicipioPequeno(const ColumnaAutonomica& k) {
  return k.C(casilla::CODIGO_PARTO_MUNICIPIO_GALICIA) == Currency(2) ||
         k.C(casilla::CODIGO_PARTO_MUNICIPIO_GALICIA) == Currency(3);
}

// The annex's details of the children of the year by order.
void DetallesOrden(ColumnaAutonomica& k, int orden, double cuenta, int multiples) {
  const bool parto = k.C(casilla::CODIGO_PARTO_MUNICIPIO_GALICIA) == Currency(1) ||
                     k.C(casilla::CODIGO_PARTO_MUNICIPIO_GALICIA) == Currency(2);
  while (cuenta > 0) {
    k.C(casilla::MARCA_HIJOS_COMPARTIDOS_AUT) = cuenta < 1 ? 1 : 2;
    if (orden <= 2) {
      const int veces = orden <= 1 ? casilla::NACIMIENTOS_ORDEN_1_AUT : casilla::NACIMIENTOS_ORDEN_2_AUT,
                multiple =
                    orden <= 1 ? casilla::NACIMIENTOS_ORDEN_1_MULTIPLE_AUT : casilla::NACIMIENTOS_ORDEN_2_MULTIPLE_AUT;
      k.C(veces) += Currency(1);
      k.C(multiple) = multiples > 0 ? 1 : 2;
      if (parto) {
        k.C(multiples > 0 ? casilla::MARCA_MUNICIPIO_PEQUENO_MULTIPLE_GALICIA
                          : casilla::MARCA_MUNICIPIO_PEQUENO_GALICIA) = 2;
        k.C(casilla::MARCA_HIJOS_COMPARTIDOS_AUT) = 1;
      }
    } else {
      k.C(multiples > 0 ? casilla::NACIMIENTOS_ORDEN_3_MULTIPLE_GALICIA : casilla::NACIMIENTOS_ORDEN_3_AUT) +=
          Currency(1);
      if (parto) k.C(casilla::MARCA_HIJOS_COMPARTIDOS_AUT) = 1;
    }
    if (multiples > 0) --multiples;
    ++orden;
    cuenta = std::max(cuenta - 1, 0.0);
  }
  if (Pareja(k)) k.C(casilla::MARCA_HIJOS_COMPARTIDOS_AUT) = 1;
  if (CasadoIndividual(k) && k.C(casilla::MARCA_HIJOS_COMPARTIDOS_AUT) == Currency(2))
    for (int b : {casilla::NACIMIENTOS_ORDEN_1_AUT, casilla::NACIMIENTOS_ORDEN_2_AUT,
                  casilla::NACIMIENTOS_ORDEN_3_MULTIPLE_GALICIA, casilla::NACIMIENTOS_ORDEN_3_AUT})
      k.C(b) = Mitad(k.C(b));
  if (MunicipioPequeno(k)) k.C(casilla::MARCA_MUNICIPIO_PEQUENO_PARTO_GALICIA) = 1;
}

// The children's amounts by order from the first one, doubled while multiple-birth children are
// left; a shared child (count below 1) takes its part when `porCuenta`.
Currency PorOrden(const LeyGalicia& ley, int orden, double cuenta, int multiples, bool porCuenta) {
  double suma = 0;
  while (cuenta > 0) {
    double importe = TramoDeOrden(ley.nacimiento, orden).importe.ADouble();
    if (multiples > 0) {
      importe *= 2;
      --multiples;
    }
    if (porCuenta && cuenta < 1) importe *= cuenta;
    suma += importe;
    ++orden;
    cuenta = std::max(cuenta - 1, 0.0);
  }
  return RedondearImporte(suma);
}

void Nacimiento(ColumnaAutonomica& k) {
  const LeyGalicia& ley = L(k.e);
  const bool contados = k.C(casilla::HIJOS_NACIDOS) > Currency() && k.C(casilla::DED_NACIMIENTO_GALICIA).EsCero();
  const double cuenta = (contados ? k.C(casilla::HIJOS_NACIDOS) : k.C(casilla::DED_NACIMIENTO_GALICIA)).ADouble();
  if (!(cuenta > 0)) return;
  int orden = Entero(contados ? k.C(casilla::ORDEN_ULTIMO_HIJO) : k.C(casilla::ORDEN_HIJOS_GALICIA));
  if (contados && k.C(casilla::HIJOS_NACIDOS) == Currency(2)) orden -= 1;
  if (contados && k.C(casilla::HIJOS_NACIDOS) == Currency(3)) orden -= 2;
  const int multiples = Entero(k.C(casilla::NACIMIENTOS_MULTIPLES));
  DetallesOrden(k, orden, cuenta, multiples);
  const bool alta = !Cumple(k, BaseFamiliar(k), ley.nacimientoRenta);
  const auto quinto = [&] {
    if (MunicipioPequeno(k))
      k.C(casilla::DED_NACIMIENTO_GALICIA) +=
          RedondearImporte(k.C(casilla::DED_NACIMIENTO_GALICIA) * ley.nacimientoMunicipio);
  };
  if (alta) {
    const bool varios = contados ? k.C(casilla::HIJOS_NACIDOS) > Currency(1)
                                 : k.C(casilla::CODIGO_PARTO_MUNICIPIO_GALICIA) == Currency(1) ||
                                       k.C(casilla::CODIGO_PARTO_MUNICIPIO_GALICIA) == Currency(2);
    double importe = (varios ? ley.nacimientoAltoVarios : ley.nacimientoAlto).ADouble();
    if (multiples > 0) importe *= 2;
    k.C(casilla::DED_NACIMIENTO_GALICIA) = RedondearImporte(cuenta * importe);
    quinto();
    if (CasadoIndividual(k)) k.C(casilla::DED_NACIMIENTO_GALICIA) = Mitad(k.C(casilla::DED_NACIMIENTO_GALICIA));
  } else {
    k.C(casilla::DED_NACIMIENTO_GALICIA) = PorOrden(ley, orden, cuenta, multiples, !contados);
    quinto();
    if (CasadoIndividual(k) || (contados && Pareja(k)))
      k.C(casilla::DED_NACIMIENTO_GALICIA) = Mitad(k.C(casilla::DED_NACIMIENTO_GALICIA));
  }
}

// Child care and the help of third persons, within the family limits. The help does not depend
// on the care: a column without care expenses still has it.
void CuidadoYAyuda(ColumnaAutonomica& k) {
  const LeyGalicia& ley = L(k.e);
  const EstadoCalculo& e = k.e;
  k.C(casilla::BASE_AYUDA_TERCERAS_PERSONAS_GALICIA) = k.C(casilla::DED_AYUDA_TERCERAS_PERSONAS_GALICIA);
  k.C(casilla::BASE_CUIDADO_HIJOS_GALICIA) = k.C(casilla::DED_CUIDADO_HIJOS_GALICIA);
  if (!Cumple(k, BaseFamiliar(k), ley.cuidadoRenta)) {
    Limpiar(k, {casilla::DED_CUIDADO_HIJOS_GALICIA, casilla::DED_AYUDA_TERCERAS_PERSONAS_GALICIA,
                casilla::DESCENDIENTES_MENORES_3, casilla::BASE_CUIDADO_HIJOS_GALICIA});
    return;
  }
  if (k.C(casilla::DED_CUIDADO_HIJOS_GALICIA).EsCero()) {
    Limpiar(k, {casilla::DESCENDIENTES_MENORES_3});
  } else {
    if (e.HayConyuge && k.C(casilla::PROGENITORES_NUMEROSA_LEON).EsCero()) k.C(casilla::PROGENITORES_NUMEROSA_LEON) = 2;
    if (k.C(casilla::PROGENITORES_NUMEROSA_LEON).EsCero()) k.C(casilla::PROGENITORES_NUMEROSA_LEON) = 1;
    k.Tasa(casilla::DED_CUIDADO_HIJOS_GALICIA, ley.cuidado);
    Currency tope = k.C(casilla::DESCENDIENTES_MENORES_3) > Currency(1) ? ley.cuidadoTopeVarios : ley.cuidadoTope;
    if (Pareja(k) && k.C(casilla::DESCENDIENTES_MENORES_4_CONVIVENCIA) < Currency(1)) {
      tope = Mitad(tope);
      if (k.C(casilla::PROGENITORES_NUMEROSA_LEON).EsCero()) k.C(casilla::PROGENITORES_NUMEROSA_LEON) = 2;
    }
    if (CasadoIndividual(k)) {
      if (k.C(casilla::TOPE_CUIDADO_HIJOS_GALICIA).EsCero()) k.C(casilla::TOPE_CUIDADO_HIJOS_GALICIA) = Mitad(tope);
      k.Tope(casilla::DED_CUIDADO_HIJOS_GALICIA, k.C(casilla::TOPE_CUIDADO_HIJOS_GALICIA));
    } else {
      k.Tope(casilla::DED_CUIDADO_HIJOS_GALICIA, tope);
    }
    if (k.tributacion == u'C' && e.HayConyuge) {
      k.C(casilla::MARCA_AYUDA_TERCERAS_PERSONAS_CONJUNTA_GALICIA) = 1;
      k.C(casilla::DESCENDIENTES_MENORES_3) = Currency();
    }
  }
  k.Tasa(casilla::DED_AYUDA_TERCERAS_PERSONAS_GALICIA, ley.ayuda);
  k.Tope(casilla::DED_AYUDA_TERCERAS_PERSONAS_GALICIA, ley.ayudaTope);
}

// The children of the two previous years, in the annex by order and in the deduction.
void Anteriores(ColumnaAutonomica& k) {
  const LeyGalicia& ley = L(k.e);
  const EstadoCalculo& e = k.e;
  if (!(k.C(casilla::HIJOS_ANTERIORES_GALICIA) > Currency())) {
    if (k.C(casilla::HIJOS_ANTERIORES_IMPORTE_GALICIA) > Currency()) k.C(casilla::MARCA_HIJOS_ANTERIORES_GALICIA) = 2;
    if (CasadoIndividual(k))
      k.C(casilla::HIJOS_ANTERIORES_IMPORTE_GALICIA) = Mitad(k.C(casilla::HIJOS_ANTERIORES_IMPORTE_GALICIA));
    k.C(casilla::DED_NACIMIENTO_GALICIA) += k.C(casilla::HIJOS_ANTERIORES_IMPORTE_GALICIA);
    return;
  }
  if (k.C(casilla::ORDEN_HIJOS_ANTERIORES_GALICIA).EsCero())
    k.C(casilla::ORDEN_HIJOS_ANTERIORES_GALICIA) = k.C(casilla::ORDEN_ULTIMO_HIJO) - k.C(casilla::HIJOS_NACIDOS) -
                                                   k.C(casilla::HIJOS_ANTERIORES_GALICIA) + Currency(1);
  // The children the amounts by order count: box 1296, or where the edition loads no such box the
  // loaded box 1245, before the recount below replaces it.
  const Currency contados =
      ley.anterioresPorParte ? k.C(casilla::HIJOS_ANTERIORES_GALICIA) : k.C(casilla::HIJOS_ANTERIORES_ORDEN_GALICIA);
  const Currency base = BaseFamiliar(k);
  if (!Cumple(k, base, ley.anterioresRenta)) {
    k.C(casilla::HIJOS_ANTERIORES_GALICIA) = Currency();
  } else {
    Limpiar(k, {casilla::HIJOS_ANTERIORES_ORDEN_1_GALICIA, casilla::MARCA_HIJOS_ANTERIORES_ORDEN_1_GALICIA,
                casilla::HIJOS_ANTERIORES_ORDEN_2_GALICIA, casilla::MARCA_HIJOS_ANTERIORES_ORDEN_2_GALICIA,
                casilla::HIJOS_ANTERIORES_ORDEN_3_GALICIA, casilla::HIJOS_ANTERIORES_ORDEN_3_DISCAPACIDAD_GALICIA});
    double cuenta = k.C(casilla::HIJOS_ANTERIORES_GALICIA).ADouble();
    const bool recuento = !k.Conjunta();
    if (recuento) k.C(casilla::HIJOS_ANTERIORES_GALICIA) = Currency();
    int orden = Entero(k.C(casilla::ORDEN_HIJOS_ANTERIORES_GALICIA)),
        multiples = Entero(k.C(casilla::HIJOS_ANTERIORES_MULTIPLES_GALICIA));
    const Currency parte = Currency::DesdeDouble(e.HayConyuge || Pareja(k) ? 0.5 : 1);
    while (cuenta > 0) {
      Currency suma;
      if (orden <= 2) {
        suma = parte;
        k.C(orden <= 1 ? casilla::HIJOS_ANTERIORES_ORDEN_1_GALICIA : casilla::HIJOS_ANTERIORES_ORDEN_2_GALICIA) += suma;
        k.C(orden <= 1 ? casilla::MARCA_HIJOS_ANTERIORES_ORDEN_1_GALICIA
                       : casilla::MARCA_HIJOS_ANTERIORES_ORDEN_2_GALICIA) = multiples > 0 ? 1 : 2;
      } else {
        suma = Currency::DesdeDouble(0.5);
        k.C(multiples > 0 ? casilla::HIJOS_ANTERIORES_ORDEN_3_DISCAPACIDAD_GALICIA
                          : casilla::HIJOS_ANTERIORES_ORDEN_3_GALICIA) += suma;
      }
      if (recuento) k.C(casilla::HIJOS_ANTERIORES_GALICIA) += suma;
      if (multiples > 0) --multiples;
      ++orden;
      cuenta = std::max(cuenta - 1, 0.0);
    }
    if (Cumple(k, base, ley.nacimientoRenta)) {
      Currency suma = PorOrden(ley, Entero(k.C(casilla::ORDEN_HIJOS_ANTERIORES_GALICIA)), contados.ADouble(),
                               Entero(k.C(casilla::HIJOS_ANTERIORES_MULTIPLES_GALICIA)), true);
      if (CasadoIndividual(k)) suma = Mitad(suma);
      k.C(casilla::HIJOS_ANTERIORES_GALICIA) = suma;
    } else {
      k.C(casilla::HIJOS_ANTERIORES_GALICIA) =
          RedondearImporte(k.C(casilla::HIJOS_ANTERIORES_GALICIA) * ley.nacimientoAlto.ADouble() *
                           (k.C(casilla::HIJOS_ANTERIORES_MULTIPLES_GALICIA) > Currency() ? 2 : 1));
    }
  }
  k.C(casilla::DED_NACIMIENTO_GALICIA) += k.C(casilla::HIJOS_ANTERIORES_GALICIA);
  if (k.C(casilla::HIJOS_ANTERIORES_GALICIA) > Currency()) k.C(casilla::MARCA_HIJOS_ANTERIORES_GALICIA) = 2;
}

// Young tenants, within one limit for every tax mode; a spouse's own rent halves the cap.
void Alquiler(ColumnaAutonomica& k) {
  const LeyGalicia& ley = L(k.e);
  const EstadoCalculo& e = k.e;
  if (k.C(casilla::DED_ALQUILER_JOVENES_GALICIA) > Currency() && Cumple(k, k.C(casilla::DA_BASES), ley.alquilerRenta)) {
    Currency tope = ley.alquilerTope;
    double tasa = ley.alquiler;
    if (k.C(casilla::HIJOS_GALICIA_CUIDADO) > Currency(1)) {
      tope = ley.alquilerTopeHijos;
      tasa = ley.alquilerHijos;
      k.C(e.HayConyuge ? casilla::HIJOS_CUIDADO_CONYUGE_GALICIA : casilla::HIJOS_CUIDADO_SIN_CONYUGE_GALICIA) =
          k.C(casilla::HIJOS_GALICIA_CUIDADO);
    }
    const auto discapacitado = [&ley](int grado) { return grado >= ley.alquilerDiscapacidad; };
    const QString p = k.Persona();
    if (p.isEmpty()) {
      if (discapacitado(e.DiscapacidadDeclarante) || discapacitado(e.DiscapacidadConyuge)) tope = tope * 2;
    } else if (p == u'D') {
      if (discapacitado(e.DiscapacidadDeclarante)) tope = tope * 2;
      if (e.Casillas(casilla::DED_ALQUILER_JOVENES_GALICIA, k.columna + 1) > Currency()) tope = Mitad(tope);
    } else if (p == u'C') {
      if (discapacitado(e.DiscapacidadConyuge)) tope = tope * 2;
      if (k.columna > 0 && e.Casillas(casilla::DED_ALQUILER_JOVENES_GALICIA, k.columna - 1) > Currency())
        tope = Mitad(tope);
    }
    const Currency base = RedondearImporte(tope / tasa);
    const Currency pagado = k.C(casilla::DED_ALQUILER_JOVENES_GALICIA);
    k.C(casilla::DED_ALQUILER_JOVENES_GALICIA) = k.DeduccionAlquiler(pagado, base, base, tasa, pagado);
    if (p.isEmpty()) k.AlquilerDeLosConyuges();
  } else {
    k.C(casilla::DED_ALQUILER_JOVENES_GALICIA) = Currency();
  }
  if (k.C(casilla::DED_ALQUILER_JOVENES_GALICIA).EsCero()) LimpiarCasillasComunes(k.e, k.columna);
}

// Box 1614 is the row's number of holders; without it the whole cap applies.
void Tecnologias(ColumnaAutonomica& k) {
  if (!(k.C(casilla::DED_NUEVAS_TECNOLOGIAS_GALICIA) > Currency())) return;
  const LeyGalicia& ley = L(k.e);
  const Currency tope = k.Conjunta() || !(k.C(casilla::TITULARES_TECNOLOGIAS_GALICIA) > Currency())
                            ? ley.tecnologiasTope
                            : RedondearImporte(ley.tecnologiasTope / k.C(casilla::TITULARES_TECNOLOGIAS_GALICIA));
  k.Tasa(casilla::DED_NUEVAS_TECNOLOGIAS_GALICIA, ley.tecnologias);
  k.Tope(casilla::DED_NUEVAS_TECNOLOGIAS_GALICIA, tope);
}

// The spouses whose own columns have an amount in one of the boxes, at least one: a couple's
// joint column has a cap "por contribuyente" once for each of them.
int Inversores(const ColumnaAutonomica& k, std::initializer_list<int> casillas) {
  int n = 0;
  for (int c = 0; c < EstadoCalculo::kColumnas; ++c) {
    const QString p = k.e.PersonaColumna(c).trimmed();
    if (p != u'D' && p != u'C') continue;
    if (std::any_of(casillas.begin(), casillas.end(), [&](int b) { return k.e.Casillas(b, c) > Currency(); })) ++n;
  }
  return std::max(n, 1);
}

// The average regional rate of the column, from its four components.
double TipoMedio(const ColumnaAutonomica& k) {
  return k
      .Suma({casilla::TIPO_MEDIO_AUTONOMICO, casilla::TIPO_MEDIO_AUTONOMICO_ANUALIDADES, casilla::TIPO_MEDIO_ESTATAL,
             casilla::TIPO_MEDIO_ESTATAL_ANUALIDADES})
      .ADouble();
}

// The part of an aid that reached the general base less the minimums, at the average rate.
Currency AyudaPublica(const ColumnaAutonomica& k, Currency ayuda) {
  if (!(ayuda > Currency()) || !(k.C(casilla::RES_BL_GENERAL) > Currency()) ||
      k.C(casilla::BI_GENERAL_REDUCCIONES).EsCero())
    return {};
  const Currency parte =
      RedondearImporte(k.C(casilla::RES_BL_GENERAL) / k.C(casilla::BI_GENERAL_REDUCCIONES) * ayuda.ADouble());
  return RedondearImporte(parte * TipoMedio(k));
}

void Eficiencia(ColumnaAutonomica& k) {
  const LeyGalicia& ley = L(k.e);
  k.Tope(casilla::HONORARIOS_EFICIENCIA_GALICIA,
         k.Conjunta() && k.e.HayConyuge ? ley.honorariosTopeConjunta : ley.honorariosTope);
  if (!(k.C(casilla::OBRAS_EFICIENCIA_GALICIA) > Currency()) &&
      !(k.C(casilla::HONORARIOS_EFICIENCIA_GALICIA) > Currency()))
    return;
  k.C(casilla::PORCENTAJE_HONORARIOS_EFICIENCIA_GALICIA) = Currency::DesdeDouble(ley.honorarios * 100);
  const int inversores = k.Conjunta() && k.e.HayConyuge ? Inversores(k, {casilla::OBRAS_EFICIENCIA_GALICIA}) : 1;
  k.Tope(casilla::OBRAS_EFICIENCIA_GALICIA, ley.eficienciaBase * inversores);
  k.C(casilla::DED_EFICIENCIA_ENERGETICA_GALICIA) =
      RedondearImporte(k.C(casilla::OBRAS_EFICIENCIA_GALICIA) * ley.eficiencia) +
      RedondearImporte(k.C(casilla::HONORARIOS_EFICIENCIA_GALICIA) * ley.honorarios);
}

void FamiliaNumerosa(ColumnaAutonomica& k) {
  const LeyGalicia& ley = L(k.e);
  const EstadoCalculo& e = k.e;
  Currency importe;
  int marca = 0;
  if (e.GradoFamiliaNumerosa == 1) {
    importe = ley.numerosaGeneral;
    marca = casilla::MARCA_NUMEROSA_GENERAL_GALICIA;
  } else if (e.GradoFamiliaNumerosa == 2) {
    importe = ley.numerosaEspecial;
    marca = casilla::MARCA_NUMEROSA_ESPECIAL_GALICIA;
  }
  if (marca && e.FamiliaNumerosaSinCaducidad) {
    k.C(marca) = 1;
    k.C(casilla::ASCENDIENTES_NUMEROSA_GALICIA) = k.C(casilla::DFN_ASCENDIENTES);
  }
  const QString p = k.Persona();
  if (p == u'1' || p == u'2' || p == u'3') importe = Currency();
  if (e.DiscapacidadDeclarante >= ley.numerosaDiscapacidad ||
      k.C(casilla::DESCENDIENTES_DISCAPACIDAD_GRAVE) > Currency() || e.DiscapacidadConyuge >= ley.numerosaDiscapacidad)
    importe = importe * 2;
  double factor = CasadoIndividual(k) ? 0.5 : 1;
  if (k.C(casilla::DFN_ASCENDIENTES).EsCero() && importe > Currency() && e.HayConyuge)
    k.C(casilla::DFN_ASCENDIENTES) = 2;
  if (Pareja(k) || (k.tributacion == u'I' && k.C(casilla::DFN_ASCENDIENTES) == Currency(2))) factor = 0.5;
  k.C(casilla::DED_FAMILIA_NUMEROSA_GALICIA) += RedondearImporte(importe * factor);
  if (k.C(casilla::MARCA_TITULO_CADUCADO) == Currency(1)) k.C(casilla::DED_FAMILIA_NUMEROSA_GALICIA) = Currency();
}

ReglasCarga ConstruirCarga(const Ley& l) {
  using namespace regla;
  const QString anteriores = QStringLiteral("Hijos12Galicia");
  ReglasCarga reglas = {Propia(CargarCuidado), Propia(CargarMunicipioYParto)};
  if (Figuras<LeyGalicia>(l).anterioresPorParte) {
    reglas.push_back(FijarParte(anteriores, casilla::HIJOS_ANTERIORES_GALICIA));
  } else {
    reglas.push_back(FijarValor(anteriores, casilla::HIJOS_ANTERIORES_GALICIA));
    reglas.push_back(FijarValor(anteriores, casilla::HIJOS_ANTERIORES_ORDEN_GALICIA));
  }
  const ReglasCarga resto = {
      FijarValor(QStringLiteral("NumeroOrdenGalicia"), casilla::ORDEN_HIJOS_GALICIA),
      FijarValor(QStringLiteral("NumeroOrden2Galicia"), casilla::ORDEN_HIJOS_ANTERIORES_GALICIA),
      Propia(CargarAlquiler),
      Propia(CargarAyuda),
      Propia(CargarTecnologias),
      Inversion("AccionesGalicia", casilla::DED_ACCIONES_NUEVAS_GALICIA, kNuevasGalicia),
      Inversion("CreacionNuevaEmpresaGalicia", casilla::DED_NUEVAS_EMPRESAS_GALICIA, kEntidadesA),
      Inversion("AccionesCotizanGalicia", casilla::DED_MAB_GALICIA, kEntidadesB),
      Propia(CargarAcogimiento),
      SumarParte(QStringLiteral("DonacionesInvestigacionGalicia"), casilla::DED_INVESTIGACION_GALICIA),
      SumarParte(QStringLiteral("DonacionesInvestigacionGalicia"), casilla::DONACIONES_INVESTIGACION_GALICIA),
      Propia(CargarClimatizacion),
      Inversion("EmpresasAgrariasGalicia", casilla::DED_EMPRESAS_AGRARIAS_GALICIA, kAgrariasGalicia),
      SumarParte(QStringLiteral("RehabilitacionInmueblesGalicia"), casilla::DED_CENTROS_HISTORICOS_GALICIA),
      SumarParte(QStringLiteral("RehabilitacionInmueblesGalicia"), casilla::REHABILITACION_INMUEBLES_GALICIA),
      SumarParte(QStringLiteral("IncendiosGalicia"), casilla::DED_INCENDIOS_GALICIA),
      SumarParte(QStringLiteral("PirotecnicoTuiGalicia"), casilla::DED_PIROTECNICO_GALICIA),
      Propia(CargarEficiencia),
      SumarParte(QStringLiteral("DeportistasGalicia"), casilla::DEPORTISTAS_GALICIA),
      Propia(CargarAldeas),
  };
  reglas.insert(reglas.end(), resto.begin(), resto.end());
  return reglas;
}

PasosAutonomicos ConstruirFinales(const Ley& l) {
  using namespace paso;
  const LeyGalicia& ley = Figuras<LeyGalicia>(l);
  return {
      Propio(Nacimiento),
      Propio(CuidadoYAyuda),
      Propio(Anteriores),
      Propio(Alquiler),
      Propio(Tecnologias),
      Propio([](ColumnaAutonomica& k) {
        for (int b : {casilla::DED_INCENDIOS_GALICIA, casilla::DED_PIROTECNICO_GALICIA})
          k.C(b) = AyudaPublica(k, k.C(b));
      }),
      Propio(Eficiencia),
      Propio([](ColumnaAutonomica& k) {
        if (k.C(casilla::DEPORTISTAS_GALICIA) > Currency() && k.C(casilla::RES_BL_GENERAL) > Currency())
          k.C(casilla::DED_DEPORTISTAS_GALICIA) = AyudaPublica(k, k.C(casilla::DEPORTISTAS_GALICIA));
      }),
      Propio(FamiliaNumerosa),
      Tasa(casilla::DED_ACCIONES_NUEVAS_GALICIA, ley.financiacion),
      Tope(casilla::DED_ACCIONES_NUEVAS_GALICIA, ley.financiacionTope),
      Copiar(casilla::DED_ACCIONES_NUEVAS_GALICIA, casilla::ACCIONES_NUEVAS_GALICIA_DETALLE),
      Tasa(casilla::DED_NUEVAS_EMPRESAS_GALICIA, ley.nuevas),
      Tope(casilla::DED_NUEVAS_EMPRESAS_GALICIA, ley.nuevasTope),
      Copiar(casilla::DED_NUEVAS_EMPRESAS_GALICIA, casilla::ACCIONES_DETALLE),
      Propio([](ColumnaAutonomica& k) {
        if (!(k.C(casilla::DED_MAB_GALICIA) > Currency())) return;
        const LeyGalicia& f = L(k.e);
        k.Tasa(casilla::DED_MAB_GALICIA, f.mercado);
        k.Tope(casilla::DED_MAB_GALICIA, f.mercadoTope);
        k.Tasa(casilla::DED_MAB_GALICIA, f.mercadoParte);
      }),
      Copiar(casilla::DED_MAB_GALICIA, casilla::ACCIONES_MAB_DETALLE),
      Propio([](ColumnaAutonomica& k) {
        const LeyGalicia& f = L(k.e);
        k.Tasa(casilla::DED_INVESTIGACION_GALICIA, f.investigacion);
        k.Tope(casilla::DED_INVESTIGACION_GALICIA,
               RedondearImporte(k.C(casilla::CUOTA_INTEGRA_AUT) * f.investigacionCuota));
      }),
      Propio([](ColumnaAutonomica& k) {
        if (!(k.C(casilla::DED_RENOVABLES_GALICIA) > Currency())) {
          k.C(casilla::CONTADOR_RENOVABLES_GALICIA) = Currency();
          return;
        }
        const LeyGalicia& f = L(k.e);
        k.C(casilla::BASE_RENOVABLES_GALICIA) = k.C(casilla::DED_RENOVABLES_GALICIA);
        k.Tasa(casilla::DED_RENOVABLES_GALICIA, f.renovables);
        // "Respecto a cada uno de los contribuyentes que cumplan los requisitos" in a joint return.
        k.Tope(casilla::DED_RENOVABLES_GALICIA,
               k.Conjunta() && k.e.HayConyuge &&
                       Inversores(k, {casilla::DED_RENOVABLES_GALICIA, casilla::BASE_RENOVABLES_GALICIA}) > 1
                   ? f.renovablesTopeConyuges
                   : f.renovablesTope);
      }),
      // 20,000 is "el límite máximo conjunto de la deducción", not of the investment.
      Tasa(casilla::DED_EMPRESAS_AGRARIAS_GALICIA, ley.agrarias),
      Tope(casilla::DED_EMPRESAS_AGRARIAS_GALICIA, ley.agrariasTope),
      Copiar(casilla::DED_EMPRESAS_AGRARIAS_GALICIA, casilla::AGRARIAS_GALICIA_DETALLE),
      Tasa(casilla::DED_CENTROS_HISTORICOS_GALICIA, ley.historicos),
      Tope(casilla::DED_CENTROS_HISTORICOS_GALICIA, ley.historicosTope),
      Tope(casilla::BASE_ALDEAS_GALICIA, ley.aldeasBase),
      Propio([](ColumnaAutonomica& k) {
        k.C(casilla::DED_ALDEAS_GALICIA) = RedondearImporte(k.C(casilla::BASE_ALDEAS_GALICIA) * L(k.e).aldeas);
      }),
  };
}

}  // namespace

const BloquesAutonomicos& BloquesGalicia() { return BloquesDe<ConstruirCarga, nullptr, ConstruirFinales>(); }

}  // namespace vex
