#include "calc/regional/castilla_mancha.h"

#include <algorithm>

#include "calc/core/estado_calculo.h"
#include "calc/core/ley.h"
#include "calc/regional/comunidades.h"
#include "editions/casillas.h"
#include "editions/parametros.h"
#include "platform/base/importes.h"

namespace vex {

using namespace literales;

namespace {

LeyCastillaLaMancha::Libros ResolverLibros(const TablaParametros& t, const char* columna) {
  const auto n = [columna](const QString& resto) {
    return QStringLiteral("c07.libros.%1.%2").arg(QLatin1String(columna), resto).toLatin1();
  };
  LeyCastillaLaMancha::Libros l;
  for (int i = 1; i <= 3; ++i)
    l.tramos.push_back({Limite::Leer(t, n(QStringLiteral("hasta.%1").arg(i)).constData()),
                        t.Importe(n(QStringLiteral("limite.%1").arg(i)).constData())});
  l.numerosa = {Limite::Leer(t, n(QStringLiteral("numerosa.hasta")).constData()),
                t.Importe(n(QStringLiteral("numerosa.limite")).constData())};
  return l;
}

}  // namespace

LeyCastillaLaMancha LeyCastillaLaMancha::Resolver(const TablaParametros& t) {
  LeyCastillaLaMancha l;
  l.discapacidad = t.Importe("c07.discapacidad");
  l.ascendientes = t.Importe("c07.ascendientes");
  l.acogimientoUno = t.Importe("c07.acogimiento.menores.1");
  l.acogimientoDos = t.Importe("c07.acogimiento.menores.2");
  l.acogimientoAdicional = t.Importe("c07.acogimiento.menores.adicional");
  l.acogimientoMayores = t.Importe("c07.acogimiento.mayores");
  l.edadJoven = t.Entero("c07.alquiler.edad_joven");
  l.familia = LimiteDe(t, QStringLiteral("c07.renta.familia"));
  l.numerosaGeneral = t.Importe("c07.familia_numerosa.general");
  l.numerosaGeneralDiscapacidad = t.Importe("c07.familia_numerosa.general.discapacidad");
  l.numerosaEspecial = t.Importe("c07.familia_numerosa.especial");
  l.numerosaEspecialDiscapacidad = t.Importe("c07.familia_numerosa.especial.discapacidad");
  l.cooperacion = t.Tasa("c07.donativos.cooperacion.tipo");
  l.investigacion = t.Tasa("c07.donativos.investigacion.tipo");
  l.donativosCuota = t.Tasa("c07.donativos.limite_cuota");
  if (t.Buscar(QStringLiteral("c07.donativos.cooperacion.limite_base")))
    l.cooperacionBase = t.Tasa("c07.donativos.cooperacion.limite_base");
  l.libros = t.Tasa("c07.libros.tipo");
  l.librosIndividual = ResolverLibros(t, "individual");
  l.librosConjunta = ResolverLibros(t, "conjunta");
  l.alquilerRenta = LimiteDe(t, QStringLiteral("c07.alquiler.renta"));
  l.alquiler = t.Tasa("c07.alquiler.tipo");
  l.alquilerBase = t.Importe("c07.alquiler.base_maxima");
  l.alquilerBaseCompartida = t.Importe("c07.alquiler.base_maxima.compartida");
  l.alquilerIncrementado = t.Tasa("c07.alquiler.tipo.incrementado");
  l.alquilerBaseIncrementado = t.Importe("c07.alquiler.base_maxima.incrementado");
  for (int i = 0; i < 4; ++i) l.rural[i] = t.Tasa(QStringLiteral("c07.rural.tipo.%1").arg(i + 1).toLatin1().constData());
  l.ruralVivienda = t.Tasa("c07.rural.vivienda.tipo");
  l.ruralViviendaBase = t.Importe("c07.rural.vivienda.base_maxima");
  l.monoparental = t.Importe("c07.monoparental");
  l.dacion = t.Tasa("c07.dacion_pago.tipo");
  l.dacionTope = t.Importe("c07.dacion_pago.maximo");
  l.traslado = t.ImporteOpcional("c07.traslado");
  if (l.traslado) l.trasladoRenta = LimiteDe(t, QStringLiteral("c07.traslado.renta"));
  else (void)t.ImporteOpcional("c07.traslado.renta.individual"), (void)t.ImporteOpcional("c07.traslado.renta.conjunta");
  l.intereses = t.ImporteOpcional("c07.intereses.maximo");
  l.interesesRentaBaja = t.ImporteOpcional("c07.intereses.maximo.renta_baja");
  if (const std::optional<Currency> edad = t.ImporteOpcional("c07.intereses.edad")) l.interesesEdad = Entero(*edad);
  for (int i = 1; i <= 3; ++i) {
    const auto n = [i](const char* nombre) { return QStringLiteral("c07.inflacion.%1.%2").arg(QLatin1String(nombre)).arg(i).toLatin1(); };
    const std::optional<Limite> renta = Limite::LeerOpcional(t, n("renta").constData());
    const std::optional<Currency> importe = t.ImporteOpcional(n("maximo").constData());
    const std::optional<Currency> descendiente = t.ImporteOpcional(n("descendiente").constData());
    if (renta && importe && descendiente) l.inflacion.push_back({*renta, *importe, *descendiente});
  }
  return l;
}

namespace {

const QString kSi = QStringLiteral("Sí");

// The persons of the rows who moved the habitual residence in the fiscal year and in the year
// before: working boxes of the loader, which no form box uses.
constexpr int kTrasladoEjercicio = casilla::TRASLADO_EJERCICIO_MANCHA,
              kTrasladoAnterior = casilla::TRASLADO_ANTERIOR_MANCHA;

const LeyCastillaLaMancha& L(const EstadoCalculo& e) { return Figuras<LeyCastillaLaMancha>(e.Ley()); }

// ---- Loading ----

// Children born or adopted: the amount of the row's number of children, as one birth.
void CargarHijos(CargaFila& k) {
  const Currency n = k.Importe(QStringLiteral("HijosMancha"));
  if (!(n > Currency())) return;
  const Currency* nacimiento = k.e.Ley().familiaAutonomica.castillaLaManchaNacimiento;
  const double importe = n <= Currency(1) ? n * nacimiento[0].ADouble() : (n == Currency(2) ? nacimiento[1] : nacimiento[2]).ADouble();
  k.C(casilla::DED_NACIMIENTO_MANCHA) += RedondearImporte(importe * k.parte);
}

// Taxpayers with a disability: the count in the joint column, one in a spouse's own column.
void CargarContribuyenteDiscapacitado(CargaFila& k) {
  const Currency n = k.Importe(QStringLiteral("ContribuyenteMinusvalidoMancha"));
  const QString p = k.Persona();
  if (p.isEmpty())
    k.C(casilla::DED_DISCAPACIDAD_CONTRIBUYENTE_MANCHA) += n;
  else if ((p == u'D' || p == u'C') && n > Currency())
    k.C(casilla::DED_DISCAPACIDAD_CONTRIBUYENTE_MANCHA) += 1;
}

// An amount per person of the count, scaled by the share.
void PorPersona(CargaFila& k, const char* campo, int casilla, Currency importe) {
  k.C(casilla) += RedondearImporte(importe * k.Importe(QLatin1String(campo)).ADouble() * k.parte);
}

// Ascendants cared for; a 99 forces the box, which the calculator reads as "none".
void CargarAscendientes(CargaFila& k) {
  const Currency n = k.Importe(QStringLiteral("AscendientesMancha"));
  if (!(n > Currency())) return;
  k.C(casilla::DED_ASCENDIENTES_75_MANCHA) += RedondearImporte(L(k.e).ascendientes * n.ADouble() * k.parte);
  if (n == Currency(99)) k.C(casilla::DED_ASCENDIENTES_75_MANCHA) = 99;
}

void CargarAcogimientoMenores(CargaFila& k) {
  const Currency n = k.Importe(QStringLiteral("AcogimientoMenoresMancha"));
  if (!(n > Currency())) return;
  const LeyCastillaLaMancha& ley = L(k.e);
  const double importe = n <= Currency(1)   ? ley.acogimientoUno.ADouble()
                         : n <= Currency(2) ? ley.acogimientoDos.ADouble()
                                            : ley.acogimientoDos.ADouble() + ley.acogimientoAdicional * (n - Currency(2)).ADouble();
  k.C(casilla::DED_ACOGIMIENTO_MENORES_MANCHA) += RedondearImporte(importe * k.parte);
}

// The type of a young tenant's rent in the first free of boxes 2581 and 2582: 2 normal, 1 increased.
void MarcarTipoAlquiler(CargaFila& k, int marca) {
  k.C(k.C(casilla::TIPO_ALQUILER_1).EsCero() ? casilla::TIPO_ALQUILER_1 : casilla::TIPO_ALQUILER_2) = marca;
}

// Rent of a tenant under the age limit, at the normal and at the increased rate; a tenant above
// it reaches only the landlords' annex.
void CargarAlquilerJoven(CargaFila& k) {
  const bool normal = k.Importe(QStringLiteral("AlquilerNormalMancha")) > Currency();
  const bool incrementado = k.Importe(QStringLiteral("AlquilerIncrementadoMancha")) > Currency();
  if (!normal && !incrementado) return;
  const Currency renta = k.ParteDe(QStringLiteral("AlquilerNormalMancha"));
  const Currency rentaIncrementada = k.ParteDe(QStringLiteral("AlquilerIncrementadoMancha"));
  if (k.ProporcionJovenes(L(k.e).edadJoven) == 0) {
    k.AnotarArrendamientoAnexo(renta + rentaIncrementada);
    if (normal) MarcarTipoAlquiler(k, 2);
    if (incrementado) MarcarTipoAlquiler(k, 1);
    return;
  }
  if (normal) {
    k.C(casilla::ALQUILER_JOVENES_MANCHA) += renta;
    MarcarTipoAlquiler(k, 2);
  }
  if (incrementado) {
    k.C(casilla::DED_ALQUILER_JOVENES_MANCHA) += rentaIncrementada;
    MarcarTipoAlquiler(k, 1);
  }
  k.AnotarArrendamiento(renta + rentaIncrementada);
}

// A person of the column with a disability of 65 % or more, for the disabled tenant's rent.
bool DiscapacidadGrave(const CargaFila& k) {
  const EstadoCalculo& e = k.e;
  const QString p = k.Persona();
  if (p.isEmpty()) return e.DiscapacidadDeclarante >= 65 || (e.HayConyuge && e.DiscapacidadConyuge >= 65);
  if (p == u'D') return e.DiscapacidadDeclarante >= 65;
  if (p == u'C') return e.DiscapacidadConyuge >= 65;
  return false;
}

// The other rents: a transfer in payment (type 1) keeps the rent in box 2937; a large family (2),
// a single parent (3) or a disabled tenant (4) writes its group of five boxes, and a written
// group empties the landlords' annex of every rental recorded before it in the column.
void CargarOtrosAlquileres(CargaFila& k) {
  if (!(k.Importe(QStringLiteral("AlquilerRestoMancha")) > Currency())) return;
  const int tipo = Entero(k.Importe(QStringLiteral("TipoAlquilerMancha")));
  if (tipo <= 0) return;
  const Currency renta = k.ParteDe(QStringLiteral("AlquilerRestoMancha"));
  k.AnotarArrendamiento(renta);
  int grupo = 0;
  switch (tipo) {
    case 1: k.C(casilla::ALQUILER_DACION_PAGO_MANCHA) += renta; return;
    case 2: grupo = casilla::ALQUILER_NUMEROSA_MANCHA; break;
    case 3: grupo = casilla::ALQUILER_MONOPARENTAL_MANCHA; break;
    case 4:
      if (!DiscapacidadGrave(k)) return;
      grupo = casilla::ALQUILER_DISCAPACIDAD_MANCHA;
      break;
    default: return;  // no group of its own: the rental alone
  }
  const QString duenos = k.Duenos();
  const bool unConyuge = (duenos.at(0) == u'D' || duenos.at(0) == u'C') && duenos.at(1) == u'.';
  k.C(grupo) = renta;
  k.C(grupo + 1) = 365;
  k.C(grupo + 2) = !k.e.HayConyuge || unConyuge ? 1 : 2;
  k.C(grupo + 3) = k.Importe(QStringLiteral("Contador"));
  if (k.Texto(QStringLiteral("NIF")).trimmed().isEmpty()) k.C(grupo + 4) = 1;
  for (int b : {casilla::ALQUILER_ARRENDADOR_1_B, casilla::ALQUILER_OTROS_ARRENDADORES_B,
                casilla::CONTADOR_ARRENDADOR_1_B, casilla::CONTADOR_ARRENDADOR_2_B})
    k.C(b) = Currency();
}

// The move of the habitual residence for work to a sparsely populated zone in the fiscal year or
// the year before: the row's owners are the persons who moved (both, in the joint column, when
// the row is both spouses').
void CargarTraslado(CargaFila& k) {
  const int anio = Entero(k.Importe(QStringLiteral("TrasladoViviendaMancha")));
  if (anio != k.e.Ejercicio && anio != k.e.Ejercicio - 1) return;
  const Currency personas = k.Conjunta() && k.TitularesFila() == Titulares::Ambos ? Currency(2) : Currency(1);
  k.C(anio == k.e.Ejercicio ? kTrasladoEjercicio : kTrasladoAnterior) += personas;
}

// The rural-residence rate of the municipality's code, with its code's mark.
void CargarMunicipioRural(CargaFila& k) {
  const int codigo = Entero(k.Importe(QStringLiteral("TipoMunicipioHabitualMancha")));
  if (codigo < 1 || codigo > 4) return;
  k.C(casilla::DED_RESIDENCIA_RURAL_MANCHA) = Currency::DesdeDouble(L(k.e).rural[codigo - 1]);
  k.C(casilla::MARCA_MUNICIPIO_RURAL_MANCHA_1 - 1 + codigo) = 1;
}

// ---- Final computing ----

Currency BaseNeta(const ColumnaAutonomica& k) {
  return k.Suma({casilla::BI_GENERAL, casilla::BI_AHORRO}) - k.C(casilla::RES_MIN_DESCENDIENTES_AUT);
}
Currency BaseSimple(const ColumnaAutonomica& k) { return k.Suma({casilla::BI_GENERAL, casilla::BI_AHORRO}); }

void DetallesNumerosa(ColumnaAutonomica& k) {
  const int grado = k.e.GradoFamiliaNumerosa;
  if (grado == 1) k.C(casilla::MARCA_NUMEROSA_GENERAL_CANARIAS) = 1;
  if (grado == 2) k.C(casilla::MARCA_NUMEROSA_ESPECIAL_CANARIAS) = 1;
  if (k.C(casilla::MARCA_TITULO_CADUCADO) != Currency(1) && grado > 0)
    k.C(casilla::MARCA_NUMEROSA_COMPARTIDA_CANARIAS) = k.e.HayConyuge ? 2 : 1;
  else
    Limpiar(k, {casilla::MARCA_NUMEROSA_GENERAL_CANARIAS, casilla::MARCA_NUMEROSA_ESPECIAL_CANARIAS});
}

// Children, disability, large family: within the family limit of the working base.
void Familia(ColumnaAutonomica& k) {
  const LeyCastillaLaMancha& ley = L(k.e);
  const EstadoCalculo& e = k.e;
  if (!Cumple(k, k.base, ley.familia)) {
    Limpiar(k, {casilla::DED_NACIMIENTO_MANCHA, casilla::DED_DISCAPACIDAD_CONTRIBUYENTE_MANCHA,
                casilla::DED_DISCAPACIDAD_FAMILIARES_MANCHA, casilla::DED_MAYORES_75_MANCHA,
                casilla::DED_ASCENDIENTES_75_MANCHA, casilla::ASCENDIENTES_MAYORES_75});
    return;
  }
  if (k.C(casilla::DED_NACIMIENTO_MANCHA).EsCero() && k.C(casilla::DED_NACIMIENTO_MANCHA_FAMILIA) > Currency())
    k.C(casilla::DED_NACIMIENTO_MANCHA) = k.C(casilla::DED_NACIMIENTO_MANCHA_FAMILIA);
  if (k.C(casilla::DED_DISCAPACIDAD_CONTRIBUYENTE_MANCHA).EsCero())
    k.C(casilla::DED_DISCAPACIDAD_CONTRIBUYENTE_MANCHA) = k.C(casilla::CONTRIBUYENTES_DISCAPACIDAD_GRAVE);
  k.C(casilla::DED_DISCAPACIDAD_CONTRIBUYENTE_MANCHA) =
      RedondearImporte(ley.discapacidad * k.C(casilla::DED_DISCAPACIDAD_CONTRIBUYENTE_MANCHA).ADouble());
  if (k.C(casilla::DED_DISCAPACIDAD_FAMILIARES_MANCHA).EsCero())
    k.C(casilla::DED_DISCAPACIDAD_FAMILIARES_MANCHA) =
        RedondearImporte(ley.discapacidad * k.C(casilla::FAMILIARES_DISCAPACIDAD).ADouble());
  // The two disability deductions exclude each other only for one same person: 147 counts the
  // taxpayers, 148 the ascendants and descendants (a disabled child of the unit is never in 147),
  // so both stay. A disabled taxpayer takes his own instead of the over-75 one.
  if (k.Individual() && k.C(casilla::DED_DISCAPACIDAD_CONTRIBUYENTE_MANCHA) > Currency())
    k.C(casilla::DED_MAYORES_75_MANCHA) = Currency();
  const bool discapacidad = e.DiscapacidadDeclarante >= 65 || e.DiscapacidadConyuge >= 65 ||
                            k.C(casilla::DESCENDIENTES_DISCAPACIDAD_GRAVE) > Currency() ||
                            k.C(casilla::CONTRIBUYENTES_DISCAPACIDAD_GRAVE) > Currency();
  Currency importe;
  if (e.GradoFamiliaNumerosa == 1) importe = discapacidad ? ley.numerosaGeneralDiscapacidad : ley.numerosaGeneral;
  if (e.GradoFamiliaNumerosa == 2) importe = discapacidad ? ley.numerosaEspecialDiscapacidad : ley.numerosaEspecial;
  const double factor = k.Individual() && e.HayConyuge ? 0.5 : 1;
  k.C(casilla::DED_FAMILIA_NUMEROSA_MANCHA) += RedondearImporte(importe * factor);
  if (k.C(casilla::MARCA_TITULO_CADUCADO) == Currency(1)) k.C(casilla::DED_FAMILIA_NUMEROSA_MANCHA) = Currency();
  if (k.C(casilla::DED_FAMILIA_NUMEROSA_MANCHA).EsCero()) k.C(casilla::MARCA_NUMEROSA_COMPARTIDA_CANARIAS) = Currency();
}

// A donation at its rate, within a part of the regional full quota.
void Donativo(ColumnaAutonomica& k, int casilla, double tasa) {
  if (!(k.C(casilla) > Currency())) return;
  const LeyCastillaLaMancha& ley = L(k.e);
  k.Tasa(casilla, tasa);
  k.Tope(casilla, RedondearImporte(k.C(casilla::CUOTA_INTEGRA_AUT) * ley.donativosCuota));
}

// Donations to cooperation and against poverty: the rate on the donations within a share of the
// general and savings base liquidable; a year without that figure caps them by the quota.
void Cooperacion(ColumnaAutonomica& k) {
  const LeyCastillaLaMancha& ley = L(k.e);
  if (!ley.cooperacionBase) {
    Donativo(k, casilla::DED_COOPERACION_MANCHA, ley.cooperacion);
    return;
  }
  if (!(k.C(casilla::DED_COOPERACION_MANCHA) > Currency())) return;
  k.Tope(casilla::DED_COOPERACION_MANCHA,
         std::max(RedondearImporte(k.C(casilla::BASES_SOMETIDAS) * *ley.cooperacionBase), Currency()));
  k.Tasa(casilla::DED_COOPERACION_MANCHA, ley.cooperacion);
}

// Care of ascendants: the loaded amount or the members counted; a 99 loaded or counted is none.
void Ascendientes(ColumnaAutonomica& k) {
  if (k.C(casilla::DED_ASCENDIENTES_75_MANCHA).EsCero())
    k.C(casilla::DED_ASCENDIENTES_75_MANCHA) =
        RedondearImporte(L(k.e).ascendientes * k.C(casilla::ASCENDIENTES_MAYORES_75).ADouble());
  if (k.C(casilla::DED_ASCENDIENTES_75_MANCHA) == Currency(99))
    Limpiar(k, {casilla::DED_ASCENDIENTES_75_MANCHA, casilla::CONTADOR_ASCENDIENTE_MAYOR_75});
  if (k.C(casilla::ASCENDIENTES_MAYORES_75) == Currency(99))
    Limpiar(k, {casilla::ASCENDIENTES_MAYORES_75, casilla::DED_ASCENDIENTES_75_MANCHA,
                casilla::CONTADOR_ASCENDIENTE_MAYOR_75});
}

// The per-child limit of the books deduction for the column and its net base.
Currency LimiteLibros(const ColumnaAutonomica& k, Currency base) {
  const LeyCastillaLaMancha& ley = L(k.e);
  if (!k.Individual() && !k.Conjunta()) return {};
  const LeyCastillaLaMancha::Libros& l = k.Individual() ? ley.librosIndividual : ley.librosConjunta;
  if (k.e.GradoFamiliaNumerosa > 0) return l.numerosa.hasta.Cumple(base) ? l.numerosa.limite : Currency();
  for (const LeyCastillaLaMancha::TramoLibros& t : l.tramos)
    if (t.hasta.Cumple(base)) return t.limite;
  return {};
}

// Books and language lessons: the books and a part of the lessons less the grants, within the
// limit per child of the children loaded or counted.
void Libros(ColumnaAutonomica& k) {
  if (!(k.C(casilla::HIJOS_IDIOMAS_MANCHA) > Currency() || k.C(casilla::HIJOS_MANCHA) > Currency())) return;
  const Currency limite = LimiteLibros(k, BaseNeta(k));
  if (!k.C(casilla::HIJOS_IDIOMAS_MANCHA).EsCero()) {
    if (k.C(casilla::HIJOS_MATERIAL_COMPARTIDOS_MANCHA).EsCero())
      k.C(casilla::HIJOS_MATERIAL_COMPARTIDOS_MANCHA) = k.C(casilla::HIJOS_IDIOMAS_MANCHA);
    // The 2022 form has a box of its own for the children of an unmarried individual taxpayer.
    if (k.e.Ejercicio >= 2022 && k.e.EstadoCivilDeclarante.left(1) != u'C' &&
        k.tributacion == u'I') {
      k.C(casilla::HIJOS_MATERIAL_ENTEROS_MANCHA) = k.C(casilla::HIJOS_IDIOMAS_MANCHA);
      k.C(casilla::HIJOS_MATERIAL_COMPARTIDOS_MANCHA) = Currency();
    }
  } else {
    if (k.C(casilla::HIJOS_MATERIAL_COMPARTIDOS_MANCHA) > Currency())
      k.C(casilla::HIJOS_MANCHA) = k.C(casilla::HIJOS_MATERIAL_COMPARTIDOS_MANCHA);
    if (k.C(casilla::HIJOS_MATERIAL_ENTEROS_MANCHA) > Currency())
      k.C(casilla::HIJOS_MANCHA) = k.C(casilla::HIJOS_MATERIAL_ENTEROS_MANCHA);
  }
  if (k.C(casilla::HIJOS_IDIOMAS_MANCHA) < k.C(casilla::HIJOS_MANCHA))
    k.C(casilla::HIJOS_IDIOMAS_MANCHA) = k.C(casilla::HIJOS_MANCHA);
  const Currency tope = RedondearImporte(limite * k.C(casilla::HIJOS_IDIOMAS_MANCHA).ADouble());
  k.C(casilla::DED_LIBROS_IDIOMAS_MANCHA) = RedondearImporte(k.C(casilla::IDIOMAS_MANCHA) * L(k.e).libros) +
                                            k.C(casilla::MATERIAL_ESCOLAR_MANCHA) - k.C(casilla::BECAS_MANCHA);
  if (k.C(casilla::DED_LIBROS_IDIOMAS_MANCHA) < Currency()) k.C(casilla::DED_LIBROS_IDIOMAS_MANCHA) = Currency();
  k.Tope(casilla::DED_LIBROS_IDIOMAS_MANCHA, tope);
}

// Rent of a young tenant: the normal rate on the rent paid, else the increased one.
void AlquilerJoven(ColumnaAutonomica& k) {
  const LeyCastillaLaMancha& ley = L(k.e);
  if (!Cumple(k, BaseNeta(k), ley.alquilerRenta)) {
    if (k.C(casilla::ALQUILER_JOVENES_MANCHA) > Currency() || k.C(casilla::DED_ALQUILER_JOVENES_MANCHA) > Currency()) {
      Limpiar(k, {casilla::ALQUILER_JOVENES_MANCHA, casilla::DED_ALQUILER_JOVENES_MANCHA});
      LimpiarCasillasComunes(k.e, k.columna);
    }
    return;
  }
  if (k.C(casilla::ALQUILER_JOVENES_MANCHA) > Currency()) {
    k.C(casilla::ALQUILER_JOVENES_MANCHA) = k.DeduccionAlquiler(
        k.C(casilla::ALQUILER_TOTAL), ley.alquilerBase, ley.alquilerBase, ley.alquiler, k.C(casilla::ALQUILER_TOTAL));
    k.C(casilla::DED_ALQUILER_JOVENES_MANCHA) = Currency();
  }
  if (k.C(casilla::DED_ALQUILER_JOVENES_MANCHA) > Currency())
    k.C(casilla::DED_ALQUILER_JOVENES_MANCHA) =
        k.DeduccionAlquiler(k.C(casilla::ALQUILER_TOTAL), ley.alquilerBaseIncrementado, ley.alquilerBaseIncrementado,
                            ley.alquilerIncrementado, k.C(casilla::ALQUILER_TOTAL));
  k.C(casilla::DED_ALQUILER_JOVENES_MANCHA) += k.C(casilla::ALQUILER_JOVENES_MANCHA);
}

// The rents of large families, single parents and disabled tenants, by the marker of their
// group. The first pass lets them through whatever the income: the repeated pass decides.
void AlquilerGrupo(ColumnaAutonomica& k, int marcador, int resultado) {
  if (!(k.C(marcador) > Currency())) return;
  const LeyCastillaLaMancha& ley = L(k.e);
  const Currency base = k.e.RepetirPasada ? BaseNeta(k) : Currency();
  if (!Cumple(k, base, ley.alquilerRenta)) {
    LimpiarCasillasComunes(k.e, k.columna);
    return;
  }
  Currency tope = ley.alquilerBase;
  if (k.Individual() && k.tributacion != u'C' && k.C(marcador) == Currency(2))
    tope = ley.alquilerBaseCompartida;
  if (k.Conjunta()) k.AlquilerDeLosConyuges();
  k.C(resultado) =
      k.DeduccionAlquiler(k.C(casilla::ALQUILER_TOTAL), tope, tope, ley.alquiler, k.C(casilla::ALQUILER_TOTAL));
  // A large family keeps the larger of its two deductions; up to 2021 it had both.
  if (resultado == casilla::DED_ALQUILER_NUMEROSA_MANCHA && k.e.Ejercicio >= 2022 &&
      k.C(casilla::DED_FAMILIA_NUMEROSA_MANCHA) > Currency() &&
      k.C(casilla::DED_ALQUILER_NUMEROSA_MANCHA) > Currency()) {
    if (k.C(casilla::DED_FAMILIA_NUMEROSA_MANCHA) < k.C(casilla::DED_ALQUILER_NUMEROSA_MANCHA)) {
      k.C(casilla::DED_FAMILIA_NUMEROSA_MANCHA) = Currency();
    } else {
      LimpiarCasillasComunes(k.e, k.columna);
      k.C(casilla::DED_ALQUILER_NUMEROSA_MANCHA) = Currency();
    }
  }
}

// The rent linked to a transfer of the dwelling in payment of its mortgage debt: the rate on the
// rent of its rows, at most the cap of all the contracts, within the rent limit of the net base.
void DacionEnPago(ColumnaAutonomica& k) {
  if (!(k.C(casilla::ALQUILER_DACION_PAGO_MANCHA) > Currency())) return;
  const LeyCastillaLaMancha& ley = L(k.e);
  if (Cumple(k, BaseNeta(k), ley.alquilerRenta))
    k.C(casilla::DED_DACION_PAGO_MANCHA) =
        std::min(RedondearImporte(k.C(casilla::ALQUILER_DACION_PAGO_MANCHA) * ley.dacion), ley.dacionTope);
}

void Rural(ColumnaAutonomica& k) {
  const LeyCastillaLaMancha& ley = L(k.e);
  if (k.C(casilla::DED_RESIDENCIA_RURAL_MANCHA) > Currency())
    k.C(casilla::DED_RESIDENCIA_RURAL_MANCHA) = RedondearImporte(std::max(k.C(casilla::CUOTA_INTEGRA_AUT), Currency()) *
                                                                 k.C(casilla::DED_RESIDENCIA_RURAL_MANCHA).ADouble());
  if (k.C(casilla::VIVIENDA_RURAL_MANCHA) > Currency()) {
    k.Tope(casilla::VIVIENDA_RURAL_MANCHA, ley.ruralViviendaBase);
    k.C(casilla::DED_VIVIENDA_RURAL_MANCHA) = RedondearImporte(k.C(casilla::VIVIENDA_RURAL_MANCHA) * ley.ruralVivienda);
  }
}

// The interest cap of the column: doubled in the joint column when both spouses are young,
// nothing when none of the column's persons is.
Currency LimiteIntereses(const ColumnaAutonomica& k, Currency limite) {
  const EstadoCalculo& e = k.e;
  const int edad = L(e).interesesEdad;
  const QString p = k.Persona();
  if (p.isEmpty()) {
    const bool conyuge = e.HayConyuge && e.EdadConyuge < edad;
    if (e.EdadDeclarante < edad && conyuge) return limite * 2;
    if (e.EdadDeclarante >= edad && !conyuge) return {};
    return limite;
  }
  if (p == u'D') return e.EdadDeclarante >= edad ? Currency() : limite;
  if (p == u'C') return e.EdadConyuge >= edad ? Currency() : limite;
  return limite;
}

// Single parent and first-dwelling interest, within the family limit of the plain base.
void MonoparentalEIntereses(ColumnaAutonomica& k) {
  const LeyCastillaLaMancha& ley = L(k.e);
  const EstadoCalculo& e = k.e;
  const Currency base = BaseSimple(k);
  if (!Cumple(k, base, ley.familia)) {
    Limpiar(k, {casilla::CONTADOR_GUARDERIA_MANCHA, casilla::DED_GUARDERIA_MANCHA});
    return;
  }
  const QString estado = e.EstadoCivilDeclarante.left(1);
  if (!e.HayConyuge &&
      (k.C(casilla::RES_MIN_DESCENDIENTES) > Currency() || k.C(casilla::RES_MIN_ASCENDIENTES) > Currency()) &&
      k.C(casilla::HIJOS_GALICIA_CUIDADO) > Currency() &&
      (estado == u'S' || estado == u'V' || estado == u'D') &&
      k.C(casilla::MARCA_MONOPARENTAL) == Currency(1)) {
    k.C(casilla::DED_MONOPARENTAL_MANCHA) = ley.monoparental;
    // Only the larger of the single-parent deduction and the single parent's rent stays.
    if (k.C(casilla::DED_MONOPARENTAL_MANCHA) < k.C(casilla::DED_ALQUILER_MONOPARENTAL_MANCHA)) {
      Limpiar(k, {casilla::DED_MONOPARENTAL_MANCHA, casilla::MARCA_MONOPARENTAL});
    } else {
      k.C(casilla::DED_ALQUILER_MONOPARENTAL_MANCHA) = Currency();
      LimpiarCasillasComunes(k.e, k.columna);
    }
  }
  if (k.C(casilla::INTERESES_VIVIENDA_MANCHA) > Currency() && ley.intereses && ley.interesesRentaBaja) {
    const Currency limite = Cumple(k, base, ley.alquilerRenta) ? *ley.interesesRentaBaja : *ley.intereses;
    k.C(casilla::DED_INTERESES_VIVIENDA_MANCHA) =
        std::min(k.C(casilla::INTERESES_VIVIENDA_MANCHA), LimiteIntereses(k, limite));
  }
}

// The compensation for inflation: a cap by the plain base and the descendants, doubled for a
// couple's joint column.
void Inflacion(ColumnaAutonomica& k) {
  if (!(k.C(casilla::INFLACION_MANCHA) > Currency())) return;
  const Currency base = BaseSimple(k);
  const LeyCastillaLaMancha::TramoInflacion* tramo = nullptr;
  for (const LeyCastillaLaMancha::TramoInflacion& t : L(k.e).inflacion)
    if (t.renta.Cumple(base)) tramo = &t;
  if (!tramo) return;
  Currency limite =
      tramo->importe + RedondearImporte(tramo->porDescendiente * k.C(casilla::DESCENDIENTES_CON_MINIMO).ADouble());
  if (k.Conjunta() && k.e.HayConyuge) limite = limite * 2;
  k.C(casilla::DED_INFLACION_MANCHA) = std::min(k.C(casilla::INFLACION_MANCHA), limite);
}

// The move: its amount for each person who moved, at most the part of the regional general quota
// that the work and activity income bears in the general base. A move of the fiscal year needs the
// bases liquidable below the limit; one of the year before had its test that year.
void Traslado(ColumnaAutonomica& k) {
  const LeyCastillaLaMancha& ley = L(k.e);
  if (!ley.traslado) return;
  Currency personas = k.C(kTrasladoAnterior);
  if (Cumple(k, k.Suma({casilla::BL_GENERAL, casilla::BL_AHORRO}), ley.trasladoRenta))
    personas += k.C(kTrasladoEjercicio);
  Limpiar(k, {kTrasladoEjercicio, kTrasladoAnterior});
  if (!(personas > Currency())) return;
  const Currency rendimientos = std::max(k.Suma({casilla::RES_TRAB_NETO_REDUCIDO, casilla::RES_AE_NETO_DIRECTA,
                                                 casilla::RES_AE_NETO_OBJETIVA, casilla::RES_AE_NETO_AGRARIA}),
                                         Currency());
  const Currency general = k.C(casilla::BI_GENERAL_REDUCCIONES);
  Currency limite;
  if (general > Currency())
    limite = std::max(RedondearImporte(k.C(casilla::RES_CUOTA_GENERAL_AUT) *
                                       std::min(1.0, rendimientos.ADouble() / general.ADouble())),
                      Currency());
  k.C(casilla::DED_TRASLADO_VIVIENDA_MANCHA) = std::min(PorCada(*ley.traslado, personas), limite);
}

ReglasCarga ConstruirCarga(const Ley& l) {
  using namespace regla;
  const LeyCastillaLaMancha& ley = Figuras<LeyCastillaLaMancha>(l);
  ReglasCarga r = {
      Propia(CargarHijos),
      Propia(CargarContribuyenteDiscapacitado),
      Propia([](CargaFila& k) {
        PorPersona(k, "DiscapacitadosMancha", casilla::DED_DISCAPACIDAD_FAMILIARES_MANCHA, L(k.e).discapacidad);
      }),
      Propia(CargarAscendientes),
      SumarParte(QStringLiteral("Donaciones15Mancha"), casilla::DED_COOPERACION_MANCHA),
      SumarParte(QStringLiteral("DonacionesInvestigacionMancha"), casilla::DED_INVESTIGACION_MANCHA),
      SumarParte(QStringLiteral("DonacionesInvestigacionMancha"), casilla::DONACIONES_INVESTIGACION_MANCHA),
      SumarParte(QStringLiteral("IdiomasMancha"), casilla::IDIOMAS_MANCHA),
      SumarEntero(QStringLiteral("NumeroHijosIdiomasMancha"), casilla::HIJOS_IDIOMAS_MANCHA),
      SumarParte(QStringLiteral("ImporteBecasMancha"), casilla::BECAS_MANCHA),
      Propia(CargarAcogimientoMenores),
      Propia([](CargaFila& k) {
        PorPersona(k, "AcogimientoMayoresMancha", casilla::DED_ACOGIMIENTO_MAYORES_MANCHA, L(k.e).acogimientoMayores);
      }),
      Propia(CargarAlquilerJoven),
      MarcaSi(QStringLiteral("AplicaMonoparentalMancha"), kSi, casilla::MARCA_MONOPARENTAL, 1),
      Propia(CargarOtrosAlquileres),
      Propia(CargarMunicipioRural),
      SumarParte(QStringLiteral("VHabitualRuralesMancha"), casilla::VIVIENDA_RURAL_MANCHA),
  };
  // Fields of the years that have these deductions.
  if (ley.intereses) r.push_back(SumarParte(QStringLiteral("InteresesMancha"), casilla::INTERESES_VIVIENDA_MANCHA));
  if (!ley.inflacion.empty()) r.push_back(SumarParte(QStringLiteral("InflacionMancha"), casilla::INFLACION_MANCHA));
  if (ley.traslado) r.push_back(Propia(CargarTraslado));
  return r;
}

PasosAutonomicos ConstruirFinales(const Ley& l) {
  using namespace paso;
  const LeyCastillaLaMancha& ley = Figuras<LeyCastillaLaMancha>(l);
  const double investigacion = ley.investigacion;
  return {
      Propio(DetallesNumerosa),
      Propio(Familia),
      Propio(Cooperacion),
      Propio(Ascendientes),
      Propio([investigacion](ColumnaAutonomica& k) { Donativo(k, casilla::DED_INVESTIGACION_MANCHA, investigacion); }),
      Propio(Libros),
      LimpiarSiCero(casilla::DED_LIBROS_IDIOMAS_MANCHA, {casilla::MARCA_FAMILIA_NUMEROSA}),
      Propio(AlquilerJoven),
      Propio([](ColumnaAutonomica& k) {
        AlquilerGrupo(k, casilla::MARCA_ALQUILER_NUMEROSA_MANCHA, casilla::DED_ALQUILER_NUMEROSA_MANCHA);
      }),
      Propio([](ColumnaAutonomica& k) {
        AlquilerGrupo(k, casilla::MARCA_ALQUILER_MONOPARENTAL_MANCHA, casilla::DED_ALQUILER_MONOPARENTAL_MANCHA);
      }),
      Propio([](ColumnaAutonomica& k) {
        AlquilerGrupo(k, casilla::MARCA_ALQUILER_DISCAPACIDAD_MANCHA, casilla::DED_ALQUILER_DISCAPACIDAD_MANCHA);
      }),
      Propio(DacionEnPago),
      Propio([](ColumnaAutonomica& k) {
        if (!Cumple(k, BaseSimple(k), L(k.e).alquilerRenta))
          Limpiar(k, {casilla::DED_ACOGIMIENTO_MENORES_MANCHA, casilla::DED_ACOGIMIENTO_MAYORES_MANCHA});
      }),
      Propio(Rural),
      Propio(MonoparentalEIntereses),
      Propio(Inflacion),
      Propio(Traslado),
  };
}

}  // namespace

const BloquesAutonomicos& BloquesCastillaLaMancha() { return BloquesDe<ConstruirCarga, nullptr, ConstruirFinales>(); }

}  // namespace vex
