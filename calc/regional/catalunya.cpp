#include "calc/regional/catalunya.h"

#include <algorithm>

#include "calc/core/estado_calculo.h"
#include "calc/regional/comunidades.h"
#include "calc/regional/reglas.h"
#include "editions/casillas.h"
#include "editions/parametros.h"
#include "platform/base/importes.h"

namespace vex {

using namespace literales;

namespace {

LeyCatalunya::Donativo ResolverDonativo(const TablaParametros& t, const char* clase) {
  const auto n = [clase](const char* resto) {
    return QStringLiteral("c09.donativos.%1.%2").arg(QLatin1String(clase), QLatin1String(resto)).toLatin1();
  };
  return {t.Tasa(n("tipo").constData()), t.Tasa(n("limite_cuota").constData())};
}

}  // namespace

LeyCatalunya LeyCatalunya::Resolver(const TablaParametros& t) {
  LeyCatalunya l;
  l.nacimiento = t.Importe("c09.nacimiento");
  l.monoparental = t.ImporteOpcional("c09.nacimiento.monoparental");
  l.lengua = ResolverDonativo(t, "lengua");
  l.investigacion = ResolverDonativo(t, "investigacion");
  l.medioAmbiente = ResolverDonativo(t, "medio_ambiente");
  l.edadJoven = t.Entero("c09.alquiler.edad_joven");
  l.alquilerParteRenta = t.Tasa("c09.alquiler.parte_renta");
  l.alquiler = t.Tasa("c09.alquiler.tipo");
  l.alquilerRenta = LimiteDe(t, QStringLiteral("c09.alquiler.renta"));
  l.alquilerTopeIndividual = t.Importe("c09.alquiler.maximo.individual");
  l.alquilerTopeConjunta = t.Importe("c09.alquiler.maximo.conjunta");
  l.alquilerTopeAmpliado = t.Importe("c09.alquiler.maximo.familia_numerosa");
  l.alquilerTopeMonoparental = t.ImporteOpcional("c09.alquiler.maximo.monoparental");
  l.patrimonioMinimo = t.Importe("c09.patrimonio.minimo_exento");
  l.viviendaEdad = t.Entero("c09.vivienda.edad");
  l.viviendaRenta = LimiteUnico(t, "c09.vivienda.renta");
  l.discapacidadVivienda = t.Entero("c09.vivienda.discapacidad");
  l.discapacidadGrado = t.Entero("c09.vivienda.discapacidad.anotada");
  l.viudedad = t.Importe("c09.viudedad");
  l.viudedadHijos = t.Importe("c09.viudedad.hijos");
  l.rehabilitacionBase = t.Importe("c09.rehabilitacion.base_maxima");
  l.rehabilitacion = t.Tasa("c09.rehabilitacion.tipo");
  l.angel = t.Tasa("c09.angel.tipo");
  l.angelTope = t.Importe("c09.angel.maximo");
  l.angelUniversidad = t.Tasa("c09.angel.universidad.tipo");
  l.angelUniversidadTope = t.Importe("c09.angel.universidad.maximo");
  l.pagadorDesde = Limite::Leer(t, "c09.pagadores.trabajo.desde");
  l.pagadorHasta = Limite::Leer(t, "c09.pagadores.trabajo.hasta");
  l.pagadorInmuebles = Limite::Leer(t, "c09.pagadores.inmuebles");
  l.pagadorGanancias = Limite::Leer(t, "c09.pagadores.ganancias");
  l.alquilerMinimoAutonomico = t.Entero("c09.alquiler.renta.minimo_autonomico") != 0;
  l.pagadorSaldos = t.Entero("c09.pagadores.saldos") != 0;
  return l;
}

namespace {

const QString kSi = QStringLiteral("Sí");

const LeyCatalunya& L(const EstadoCalculo& e) { return Figuras<LeyCatalunya>(e.Ley()); }

// ---- Loading ----

// The parent of a single-parent family, who takes the couple's birth amount for each child: a
// taxpayer without a spouse, single, divorced or widowed, in a year that has the amount.
bool Monoparental(const EstadoCalculo& e) {
  const QString estado = e.EstadoCivilDeclarante.left(1);
  return !e.HayConyuge && L(e).monoparental &&
         (estado == u'S' || estado == u'D' || estado == u'V');
}

// The birth amount per child and holder, whatever the share: a child of both in the joint column,
// or of a single-parent family, takes the couple's amount.
void CargarHijos(CargaFila& k) {
  const Currency hijos = k.Importe(QStringLiteral("HijosCatalunya"));
  const LeyCatalunya& ley = L(k.e);
  const bool ambos = k.Conjunta() && k.TitularesFila() == Titulares::Ambos;
  if (Monoparental(k.e) && hijos > Currency()) {
    k.C(casilla::DED_NACIMIENTO_CATALUNYA) += RedondearImporte(hijos * ley.monoparental->ADouble());
    k.C(casilla::MARCA_MONOPARENTAL_CATALUNYA) = 1;
  } else {
    k.C(casilla::DED_NACIMIENTO_CATALUNYA) += RedondearImporte(hijos * ley.nacimiento.ADouble() * (ambos ? 1 : 0.5));
  }
  k.C(ambos ? casilla::HIJOS_NACIMIENTO_AMBOS_CATALUNYA : casilla::HIJOS_NACIMIENTO_UNO_CATALUNYA) += hijos;
}

// The young tenant's mark, whether or not the row has a rent, then the rent.
void CargarAlquiler(CargaFila& k) {
  if (k.ProporcionJovenes(L(k.e).edadJoven) != 0) k.C(casilla::MARCA_DISCAPACIDAD_VIUDO) = 1;
}

void CargarRenta(CargaFila& k) {
  const Currency renta = k.ParteDe(QStringLiteral("AlquilerCatalunya"));
  if (!(renta > Currency())) return;
  k.AnotarAlquilerMarcado(casilla::DED_ALQUILER_CATALUNYA, renta);
}

// Business angels: the two investments, one entity record for their sum; the row ends here.
void CargarAngel(CargaFila& k) {
  const Currency nuevas = k.ParteDe(QStringLiteral("AngelInversorCatalunya"));
  const Currency universidad = k.ParteDe(QStringLiteral("AngelInversorUniversidadCatalunya"));
  k.terminada = true;
  if (!(nuevas + universidad > Currency())) return;
  k.C(casilla::DED_ANGEL_INVERSOR_CATALUNYA) += nuevas;
  k.C(casilla::DED_ANGEL_UNIVERSIDAD_CATALUNYA) += universidad;
  k.AnotarEntidad(0, kEntidadesA, nuevas + universidad);
}

// ---- Final computing ----

// Computed once per column: a later pass finds the count boxes set and keeps the amount.
void Nacimiento(ColumnaAutonomica& k) {
  if (!(k.C(casilla::HIJOS_NACIMIENTO_AMBOS_CATALUNYA) + k.C(casilla::HIJOS_NACIMIENTO_UNO_CATALUNYA)).EsCero() ||
      !(k.C(casilla::HIJOS_NACIDOS) > Currency()))
    return;
  const LeyCatalunya& ley = L(k.e);
  k.C(casilla::DED_NACIMIENTO_CATALUNYA) = RedondearImporte(k.C(casilla::HIJOS_NACIDOS) * ley.nacimiento.ADouble());
  if (!k.e.HayConyuge || !k.Conjunta()) {
    k.C(casilla::DED_NACIMIENTO_CATALUNYA) = RedondearImporte(k.C(casilla::DED_NACIMIENTO_CATALUNYA) / 2);
    k.C(casilla::HIJOS_NACIMIENTO_UNO_CATALUNYA) = k.C(casilla::HIJOS_NACIDOS);
    // 300 for each child born or adopted (Manual práctico de Renta 2022, Cataluña, por el
    // nacimiento o adopción de un hijo), not once whatever their number.
    if (Monoparental(k.e)) {
      k.C(casilla::DED_NACIMIENTO_CATALUNYA) =
          RedondearImporte(k.C(casilla::HIJOS_NACIDOS) * ley.monoparental->ADouble());
      k.C(casilla::MARCA_MONOPARENTAL_CATALUNYA) = 1;
    }
  } else {
    k.C(casilla::HIJOS_NACIMIENTO_AMBOS_CATALUNYA) = k.C(casilla::HIJOS_NACIDOS);
  }
}

// A donation kept in its detail box, at its rate, capped by a part of the regional quota.
PasoAutonomico Donativo(int casilla, int detalle, LeyCatalunya::Donativo d) {
  return paso::Propio([casilla, detalle, d](ColumnaAutonomica& k) {
    if (!(k.C(casilla) > Currency())) return;
    k.C(detalle) = k.C(casilla);
    k.Tasa(casilla, d.tipo);
    k.Tope(casilla, RedondearImporte(k.C(casilla::CUOTA_INTEGRA_AUT) * d.limiteCuota));
  });
}

// The rent above a tenth of the income of a tenant of an entitled group.
void Alquiler(ColumnaAutonomica& k) {
  const LeyCatalunya& ley = L(k.e);
  const Currency decimo =
      RedondearImporte(k.Suma({casilla::RES_SALDO_RENDIMIENTOS, casilla::CM_AHORRO_NETO}) * ley.alquilerParteRenta);
  Currency tope = k.Conjunta() ? ley.alquilerTopeConjunta : ley.alquilerTopeIndividual;
  const QString estado = k.e.EstadoCivilDeclarante.left(1);
  const bool monoparental = ley.alquilerTopeMonoparental && estado != u'C' &&
                            estado != u'P' && k.C(casilla::RES_MIN_DESCENDIENTES) > Currency();
  const bool numerosa = k.e.GradoFamiliaNumerosa > 0;
  if (decimo < k.C(casilla::DED_ALQUILER_CATALUNYA) &&
      Cumple(k,
             k.C(casilla::DA_BASES) -
                 k.C(ley.alquilerMinimoAutonomico ? casilla::RES_MIN_TOTAL_AUT : casilla::RES_MIN_TOTAL),
             ley.alquilerRenta) &&
      (numerosa || k.C(casilla::MARCA_PARADO_CATALUNYA) == Currency(1) ||
       k.C(casilla::MARCA_DISCAPACIDAD_VIUDO) > Currency() || monoparental)) {
    if (numerosa) tope = ley.alquilerTopeAmpliado;
    if (monoparental) {
      tope = *ley.alquilerTopeMonoparental;
      k.C(casilla::MARCA_FAMILIA_NUMEROSA) = 1;
    }
    k.C(casilla::DED_ALQUILER_CATALUNYA) =
        k.DeduccionAlquiler(k.C(casilla::ALQUILER_TOTAL), tope, tope, ley.alquiler, k.C(casilla::ALQUILER_TOTAL));
  } else {
    k.C(casilla::DED_ALQUILER_CATALUNYA) = Currency();
  }
  if (k.C(casilla::DED_ALQUILER_CATALUNYA).EsCero()) LimpiarCasillasComunes(k.e, k.columna);
}

// The marker of the dwelling deduction's rates: 1 the disabled buyer's, 2 the young buyer's.
void MarcaVivienda(ColumnaAutonomica& k) {
  const LeyCatalunya& ley = L(k.e);
  const EstadoCalculo& e = k.e;
  const int edadConyuge = !e.HayConyuge ? 0 : e.EdadConyuge == 0 ? 88 : e.EdadConyuge;
  const auto joven = [&ley](int edad) { return edad <= ley.viviendaEdad; };
  const auto persona = [&](int discapacidad, int edad) {
    if (discapacidad >= ley.discapacidadVivienda) k.C(casilla::MARCA_TIPOS_VIVIENDA_CATALUNYA) = 1;
    if (discapacidad >= ley.discapacidadGrado) k.C(casilla::GRADO_DISCAPACIDAD_COMPRADOR) = discapacidad;
    if (joven(edad) && k.C(casilla::MARCA_TIPOS_VIVIENDA_CATALUNYA) != Currency(1))
      k.C(casilla::MARCA_TIPOS_VIVIENDA_CATALUNYA) = 2;
  };
  const QString p = k.Persona();
  if (p.isEmpty()) {
    const bool d = joven(e.EdadDeclarante), c = joven(edadConyuge);
    if (d && c && k.C(casilla::MARCA_TIPOS_VIVIENDA_CATALUNYA) != Currency(2))
      k.C(casilla::MARCA_TIPOS_VIVIENDA_CATALUNYA) = 2;
    if (d != c && k.C(casilla::MARCA_TIPOS_VIVIENDA_CATALUNYA) != Currency(1))
      k.C(casilla::MARCA_TIPOS_VIVIENDA_CATALUNYA) = 2;
  } else if (p == u'D') {
    persona(e.DiscapacidadDeclarante, e.EdadDeclarante);
  } else if (p == u'C') {
    persona(e.DiscapacidadConyuge, edadConyuge);
  }
  // The increased rate asks that the bases less the personal and family minimum "no exceda"
  // the limit.
  if (ley.viviendaRenta.individual.Cumple(k.C(casilla::DA_BASES) - k.C(casilla::RES_MIN_TOTAL_AUT)) &&
      k.C(casilla::MARCA_TIPOS_VIVIENDA_CATALUNYA) == Currency(2))
    k.C(casilla::MARCA_TIPOS_VIVIENDA_CATALUNYA) = 1;
  if (k.C(casilla::DESCENDIENTES_DISCAPACITADOS_MENORES) > Currency()) k.C(casilla::MARCA_TIPOS_VIVIENDA_CATALUNYA) = 1;
}

void Viudedad(ColumnaAutonomica& k) {
  if (!(k.C(casilla::DED_VIUDEDAD_CATALUNYA) > Currency())) return;
  const LeyCatalunya& ley = L(k.e);
  if (k.C(casilla::DESCENDIENTES_CON_MINIMO) > Currency()) {
    k.C(casilla::DED_VIUDEDAD_CATALUNYA) = ley.viudedadHijos;
    k.C(casilla::MARCA_VIUDOS_EXTREMADURA) = 1;
  } else {
    k.C(casilla::DED_VIUDEDAD_CATALUNYA) = ley.viudedad;
  }
}

// The return is due only because of a second payer: the regional quota above the state one.
void SegundoPagador(ColumnaAutonomica& k) {
  if (!(k.C(casilla::DED_PAGADORES_CATALUNYA) > Currency())) return;
  const LeyCatalunya& ley = L(k.e);
  Currency trabajo;
  if (k.Persona().isEmpty())
    for (int col = k.columna + 1; col <= k.columna + 3; ++col) trabajo += k.e.Casillas(casilla::TRAB_INGRESOS, col);
  else
    trabajo = k.C(casilla::TRAB_INGRESOS);
  const bool cabe =
      ley.pagadorDesde.Cumple(trabajo) && ley.pagadorHasta.Cumple(trabajo) &&
      ley.pagadorInmuebles.Cumple(k.C(casilla::RES_INM_RENTAS_IMPUTADAS)) &&
      k.C(casilla::RES_INM_NETO_REDUCIDO).EsCero() && ley.pagadorGanancias.Cumple(k.C(casilla::RES_GP_SALDO)) &&
      (!ley.pagadorSaldos ||
       (k.C(casilla::SALDO_GP_GENERAL_NEGATIVO).EsCero() && k.C(casilla::SALDO_GP_AHORRO_NEGATIVO_TOTAL).EsCero()));
  k.C(casilla::DED_PAGADORES_CATALUNYA) =
      cabe ? std::max(k.C(casilla::CUOTA_INTEGRA_AUT) - k.C(casilla::CUOTA_INTEGRA), Currency()) : Currency();
}

ReglasCarga ConstruirCarga(const Ley&) {
  using namespace regla;
  return {
      Propia(CargarHijos),
      SumarParte(QStringLiteral("DonacionLenguaCatalana"), casilla::DED_LENGUA_CATALANA),
      SumarParte(QStringLiteral("PrestamosCatalunya"), casilla::DED_PRESTAMOS_ESTUDIOS_CATALUNYA),
      SumarParte(QStringLiteral("InvestigacionCatalunya"), casilla::DED_INVESTIGACION_CATALUNYA),
      SumarParte(QStringLiteral("MedioAmbienteCatalunya"), casilla::DED_MEDIO_AMBIENTE_CATALUNYA),
      Propia(CargarAlquiler),
      SumarParte(QStringLiteral("RehabilitacionCatalunya"), casilla::DED_REHABILITACION_CATALUNYA),
      Propia(CargarRenta),
      MarcaSi(QStringLiteral("ContribuyenteViudoCatalunya"), kSi, casilla::DED_VIUDEDAD_CATALUNYA, 1),
      MarcaSi(QStringLiteral("MasDeUnPagadorCatalunya"), kSi, casilla::DED_PAGADORES_CATALUNYA, 1),
      Propia(CargarAngel),
  };
}

PasosAutonomicos ConstruirFinales(const Ley& l) {
  using namespace paso;
  const LeyCatalunya& ley = Figuras<LeyCatalunya>(l);
  return {
      Propio(Nacimiento),
      Donativo(casilla::DED_LENGUA_CATALANA, casilla::BASE_LENGUA_CATALANA, ley.lengua),
      Donativo(casilla::DED_INVESTIGACION_CATALUNYA, casilla::BASE_INVESTIGACION_CATALUNYA, ley.investigacion),
      Donativo(casilla::DED_MEDIO_AMBIENTE_CATALUNYA, casilla::BASE_MEDIO_AMBIENTE_CATALUNYA, ley.medioAmbiente),
      Propio(Alquiler),
      Propio([](ColumnaAutonomica& k) {
        if (!k.Conjunta()) k.C(casilla::PAT_MINIMO_EXENTO) = L(k.e).patrimonioMinimo;
      }),
      Propio(MarcaVivienda),
      Propio(Viudedad),
      Copiar(casilla::DED_REHABILITACION_CATALUNYA, casilla::BASE_REHABILITACION_CATALUNYA),
      Tope(casilla::DED_REHABILITACION_CATALUNYA, ley.rehabilitacionBase),
      Tasa(casilla::DED_REHABILITACION_CATALUNYA, ley.rehabilitacion),
      Tasa(casilla::DED_ANGEL_INVERSOR_CATALUNYA, ley.angel),
      Tope(casilla::DED_ANGEL_INVERSOR_CATALUNYA, ley.angelTope),
      Tasa(casilla::DED_ANGEL_UNIVERSIDAD_CATALUNYA, ley.angelUniversidad),
      Tope(casilla::DED_ANGEL_UNIVERSIDAD_CATALUNYA, ley.angelUniversidadTope),
      Propio([](ColumnaAutonomica& k) {
        k.C(casilla::DED_ANGEL_INVERSOR_CATALUNYA) += k.C(casilla::DED_ANGEL_UNIVERSIDAD_CATALUNYA);
      }),
      Copiar(casilla::DED_ANGEL_INVERSOR_CATALUNYA, casilla::ACCIONES_DETALLE),
      Propio(SegundoPagador),
  };
}

}  // namespace

const BloquesAutonomicos& BloquesCatalunya() { return BloquesDe<ConstruirCarga, nullptr, ConstruirFinales>(); }

}  // namespace vex
