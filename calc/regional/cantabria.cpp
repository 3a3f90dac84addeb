#include "calc/regional/cantabria.h"

#include <algorithm>

#include "calc/core/estado_calculo.h"
#include "calc/core/nif_numero.h"
#include "calc/regional/comunidades.h"
#include "editions/casillas.h"
#include "editions/parametros.h"
#include "platform/base/importes.h"

namespace vex {

using namespace literales;

namespace {

LeyCantabria::Topes ResolverTopes(const TablaParametros& t, const char* clase) {
  const auto n = [clase](const char* resto) { return QStringLiteral("c06.%1.%2").arg(QLatin1String(clase), QLatin1String(resto)).toLatin1(); };
  LeyCantabria::Topes r;
  r.tipo = t.Tasa(n("tipo").constData());
  r.individual = t.Importe(n("maximo.individual").constData());
  r.discapacidad = t.Importe(n("maximo.discapacidad").constData());
  r.conjunta = t.Importe(n("maximo.conjunta").constData());
  r.incremento = t.Importe(n("maximo.incremento").constData());
  return r;
}

}  // namespace

LeyCantabria LeyCantabria::Resolver(const TablaParametros& t) {
  LeyCantabria l;
  l.donativosLimite = t.Tasa("c06.donativos.limite_base");
  l.donativos = t.Tasa("c06.donativos.tipo");
  l.acciones = t.Tasa("c06.acciones.tipo");
  l.accionesTope = t.Importe("c06.acciones.maximo");
  l.discapacidad = t.Entero("c06.discapacidad.grado");
  l.alquilerJoven = t.Entero("c06.alquiler.edad_joven");
  l.alquilerMayor = t.Entero("c06.alquiler.edad_mayor");
  l.acogimiento = t.Importe("c06.acogimiento");
  l.monoparental = t.Importe("c06.monoparental");
  l.obras = ResolverTopes(t, "obras");
  l.enfermedad = ResolverTopes(t, "enfermedad");
  l.renta = LimiteDe(t, QStringLiteral("c06.renta"));
  l.rentaNacimiento = LimiteUnico(t, "c06.nacimiento.renta");
  l.rentaMonoparental = LimiteUnico(t, "c06.monoparental.renta");
  l.alquilerParteBase = t.Tasa("c06.alquiler.parte_base");
  l.alquiler = t.Tasa("c06.alquiler.tipo");
  l.alquilerTopeIndividual = t.Importe("c06.alquiler.maximo.individual");
  l.alquilerTopeConjunta = t.Importe("c06.alquiler.maximo.conjunta");
  l.nacimiento = t.Importe("c06.nacimiento");
  l.familiares = t.Importe("c06.familiares");
  l.acogimientoTope = t.Importe("c06.acogimiento.maximo");
  l.inflacionIndividual = t.ImporteOpcional("c06.inflacion.individual");
  l.inflacionConjunta = t.ImporteOpcional("c06.inflacion.conjunta");
  return l;
}

PasoAutonomico LimiteDonativos(double limite) {
  return paso::Propio([limite](ColumnaAutonomica& k) {
    k.C(casilla::LIMITE_DONATIVOS) = RedondearImporte(k.C(casilla::BASES_SOMETIDAS) * limite);
    k.C(casilla::DONATIVOS_ESTATALES_LIMITE) =
        k.C(casilla::BASE_PATRIMONIO_HISTORICO) + k.C(casilla::BASE_DONATIVOS_CD);
    k.C(casilla::LIMITE_DONATIVOS_RESTANTE) =
        std::max(k.C(casilla::LIMITE_DONATIVOS) - k.C(casilla::DONATIVOS_ESTATALES_LIMITE), Currency());
  });
}

namespace {

const QString kSi = QStringLiteral("Sí");

const LeyCantabria& L(const EstadoCalculo& e) { return Figuras<LeyCantabria>(e.Ley()); }

// ---- Loading ----

// Rent of a young, elderly or disabled tenant. In the joint column of a couple where only one
// spouse qualifies, half the rent, kept to four decimals.
void CargarAlquiler(CargaFila& k) {
  Currency renta = k.ParteDe(QStringLiteral("AlquilerCantabria"));
  if (!(renta > Currency())) return;
  const LeyCantabria& ley = L(k.e);
  const auto califica = [&ley](int edad, int discapacidad) {
    return edad < ley.alquilerJoven || edad >= ley.alquilerMayor || discapacidad >= ley.discapacidad;
  };
  const bool declarante = califica(k.e.EdadDeclarante, k.e.DiscapacidadDeclarante);
  const bool conyuge = califica(k.e.EdadConyuge, k.e.DiscapacidadConyuge);
  const QString pc = k.Persona();
  int cuenta = 0;
  if (pc.isEmpty()) {
    cuenta = (declarante ? 1 : 0) + (k.e.HayConyuge && conyuge ? 1 : 0);
    if (k.e.HayConyuge && cuenta == 1) renta = Currency::DesdeDouble(renta.ADouble() / 2);
  } else if (pc == u'D') {
    cuenta = declarante ? 3 : 0;
  } else if (pc == u'C') {
    cuenta = conyuge ? 3 : 0;
  }
  if (cuenta < 1) return;
  k.C(casilla::DED_ALQUILER_CANTABRIA) += renta;
  k.AnotarArrendamiento(renta);
}

// The number of relatives cared for; a 9 means none and is kept as such.
void CargarFamiliares(CargaFila& k) {
  const Currency n = k.Importe(QStringLiteral("FamiliaresCantabria"));
  if (n == Currency(9))
    k.C(casilla::FAMILIARES_CANTABRIA) = 9;
  else
    k.C(casilla::FAMILIARES_CANTABRIA) += RedondearImporte(n * k.parte);
}

void CargarAcogimiento(CargaFila& k) {
  const Currency n = k.Importe(QStringLiteral("AcogimientoCantabria"));
  k.C(casilla::DED_ACOGIMIENTO_CANTABRIA) += RedondearImporte(L(k.e).acogimiento * n.ADouble() * k.parte);
}

// Works in the dwelling, with the number of the works' NIF for the declaration file.
void CargarObras(CargaFila& k) {
  if (!(k.Importe(QStringLiteral("ObrasMejoraCantabria")) > Currency())) return;
  k.C(casilla::DED_OBRAS_MEJORA_CANTABRIA) += k.ParteDe(QStringLiteral("ObrasMejoraCantabria"));
  k.C(casilla::NIF_ARRENDADOR_CANTABRIA) = NifANumero(k.Texto(QStringLiteral("NIF")).trimmed());
  k.C(casilla::NIF_ARRENDADOR_CANTABRIA_2) = k.C(casilla::NIF_ARRENDADOR_CANTABRIA);
}

void CargarSiempre(CargaFila& k, const char* campo, int casilla) { k.C(casilla) += k.ParteDe(QLatin1String(campo)); }

// ---- Early computing ----

bool Discapacitado(const EstadoCalculo& e, int grado) { return grado >= L(e).discapacidad; }

// The cap of works or illness for the column: the individual one (the disabled one when the
// column's person is disabled), or the joint one raised for each disabled spouse.
Currency TopeColumna(const ColumnaAutonomica& k, const LeyCantabria::Topes& t) {
  const EstadoCalculo& e = k.e;
  if (k.Conjunta()) {
    Currency m = t.conjunta;
    if (Discapacitado(e, e.DiscapacidadDeclarante)) m += t.incremento;
    if (Discapacitado(e, e.DiscapacidadConyuge)) m += t.incremento;
    return m;
  }
  const QString pc = k.Persona();
  const bool disc = (pc == u'D' && Discapacitado(e, e.DiscapacidadDeclarante)) ||
                    (pc == u'C' && Discapacitado(e, e.DiscapacidadConyuge));
  return disc ? t.discapacidad : t.individual;
}

// The amounts pending from earlier years take the cap first; this year's works what is left,
// the excess carried forward.
void Obras(ColumnaAutonomica& k) {
  if (!(k.C(casilla::DED_OBRAS_MEJORA_CANTABRIA) > Currency() ||
        k.C(casilla::DED_OBRAS_PENDIENTES_CANTABRIA) > Currency()))
    return;
  const LeyCantabria::Topes& t = L(k.e).obras;
  Currency m = TopeColumna(k, t);
  if (k.C(casilla::DED_OBRAS_PENDIENTES_CANTABRIA) > Currency()) {
    k.C(casilla::BASE_OBRAS_PENDIENTES_CANTABRIA) = k.C(casilla::DED_OBRAS_PENDIENTES_CANTABRIA);
    k.C(casilla::DED_OBRAS_PENDIENTES_CANTABRIA) = std::min(k.C(casilla::DED_OBRAS_PENDIENTES_CANTABRIA), m);
    m = std::max(m - k.C(casilla::DED_OBRAS_PENDIENTES_CANTABRIA), Currency());
  }
  if (k.C(casilla::DED_OBRAS_MEJORA_CANTABRIA) > Currency()) {
    k.C(casilla::BASE_OBRAS_MEJORA_CANTABRIA) = k.C(casilla::DED_OBRAS_MEJORA_CANTABRIA);
    k.Tasa(casilla::DED_OBRAS_MEJORA_CANTABRIA, t.tipo);
    if (k.C(casilla::DED_OBRAS_MEJORA_CANTABRIA) > m) {
      k.C(casilla::DED_OBRAS_EXCESO_CANTABRIA) = k.C(casilla::DED_OBRAS_MEJORA_CANTABRIA) - m;
      k.C(casilla::DED_OBRAS_MEJORA_CANTABRIA) = m;
    }
  }
}

void Enfermedad(ColumnaAutonomica& k) {
  if (!(k.C(casilla::DED_ENFERMEDAD_CANTABRIA) > Currency())) return;
  const LeyCantabria::Topes& t = L(k.e).enfermedad;
  k.C(casilla::GASTOS_ENFERMEDAD_CANTABRIA) = k.C(casilla::DED_ENFERMEDAD_CANTABRIA);
  k.Tasa(casilla::DED_ENFERMEDAD_CANTABRIA, t.tipo);
  k.Tope(casilla::DED_ENFERMEDAD_CANTABRIA, TopeColumna(k, t));
}

// ---- Final computing ----

Currency BaseFamiliar(const ColumnaAutonomica& k) {
  return k.C(casilla::BL_GENERAL) + k.C(casilla::BI_AHORRO_COPIA) - k.C(casilla::RES_MIN_TOTAL_AUT);
}

bool PasaFamiliar(const ColumnaAutonomica& k) { return Cumple(k, BaseFamiliar(k), L(k.e).renta); }

// The nursery within the family limits; the single parent and the births within their own
// limit, the same for every return.
void Familia(ColumnaAutonomica& k) {
  const LeyCantabria& ley = L(k.e);
  if (!PasaFamiliar(k))
    Limpiar(k, {casilla::DED_GUARDERIA_CANTABRIA, casilla::DED_GUARDERIA_DESPOBLAMIENTO_CANTABRIA,
                casilla::MARCA_DESPOBLAMIENTO_CANTABRIA});
  if (!Cumple(k, BaseFamiliar(k), ley.rentaMonoparental)) k.C(casilla::DED_MONOPARENTAL_CANTABRIA) = Currency();
  k.C(casilla::DED_NACIMIENTO_CANTABRIA) = Cumple(k, BaseFamiliar(k), ley.rentaNacimiento)
                                               ? PorCada(ley.nacimiento, k.C(casilla::NACIMIENTOS_AUT))
                                               : Currency();
}

// The rent above a tenth of the base: in the joint column each spouse's rent against his own
// base, added.
void Alquiler(ColumnaAutonomica& k) {
  const LeyCantabria& ley = L(k.e);
  if (!PasaFamiliar(k)) {
    Limpiar(k, {casilla::DED_ENFERMEDAD_CANTABRIA, casilla::DED_ALQUILER_CANTABRIA});
    return;
  }
  std::optional<Currency> inflacion;
  if (!k.Conjunta()) {
    const Currency decimo = RedondearImporte(k.Suma({casilla::BI_GENERAL, casilla::BI_AHORRO}) * ley.alquilerParteBase);
    if (decimo < k.C(casilla::DED_ALQUILER_CANTABRIA))
      k.C(casilla::DED_ALQUILER_CANTABRIA) =
          k.DeduccionAlquiler(k.C(casilla::ALQUILER_TOTAL), ley.alquilerTopeIndividual, ley.alquilerTopeIndividual,
                              ley.alquiler, k.C(casilla::ALQUILER_TOTAL));
    else
      k.C(casilla::DED_ALQUILER_CANTABRIA) = Currency();
    inflacion = ley.inflacionIndividual;
  } else {
    Currency renta;
    for (int p = 1; p <= 2; ++p) {
      const Currency propia = k.e.ImportesPersona(p).Importe(29);
      if (RedondearImporte(k.e.ImportesPersona(p).Importe(0) * ley.alquilerParteBase) < propia) renta += propia;
    }
    k.C(casilla::DED_ALQUILER_CANTABRIA) = k.DeduccionAlquiler(
        renta, ley.alquilerTopeConjunta, ley.alquilerTopeConjunta, ley.alquiler, k.C(casilla::ALQUILER_TOTAL));
    inflacion = ley.inflacionConjunta;
  }
  if (inflacion) k.C(casilla::DED_INFLACION_CANTABRIA) = *inflacion;
}

void SinAlquiler(ColumnaAutonomica& k) {
  if (k.C(casilla::DED_ALQUILER_CANTABRIA).EsCero()) LimpiarCasillasComunes(k.e, k.columna);
}

// The relatives counted from the members, or the number loaded; a loaded 9 means none.
void Familiares(ColumnaAutonomica& k) {
  if (k.C(casilla::FAMILIARES_CANTABRIA) > Currency())
    k.C(casilla::DED_CUIDADO_FAMILIARES_CANTABRIA) = k.C(casilla::FAMILIARES_CANTABRIA);
  k.C(casilla::FAMILIARES_CUIDADO_CANTABRIA) = k.C(casilla::DED_CUIDADO_FAMILIARES_CANTABRIA);
  k.C(casilla::DED_CUIDADO_FAMILIARES_CANTABRIA) =
      RedondearImporte(k.C(casilla::DED_CUIDADO_FAMILIARES_CANTABRIA) * L(k.e).familiares.ADouble());
  if (k.C(casilla::FAMILIARES_CANTABRIA) == Currency(9))
    Limpiar(k, {casilla::DED_CUIDADO_FAMILIARES_CANTABRIA, casilla::FAMILIARES_CUIDADO_CANTABRIA});
}

ReglasCarga ConstruirCarga(const Ley& l) {
  using namespace regla;
  const LeyCantabria& ley = Figuras<LeyCantabria>(l);
  return {
      Propia(CargarAlquiler),
      Propia(CargarFamiliares),
      SumarParte(QStringLiteral("DonacionesCantabria"), casilla::DED_DONATIVOS_CANTABRIA),
      SumarParte(QStringLiteral("DonacionesCantabria"), casilla::DONACIONES_CANTABRIA),
      Propia(CargarAcogimiento),
      Entidad(QStringLiteral("AdquisicionAccionesCantabria"), casilla::DED_NUEVAS_ENTIDADES_CANTABRIA, kEntidadesA),
      Propia(CargarObras),
      Propia([](CargaFila& k) {
        CargarSiempre(k, "ObrasMejoraPendientesCantabria", casilla::DED_OBRAS_PENDIENTES_CANTABRIA);
      }),
      Propia([](CargaFila& k) { CargarSiempre(k, "GastosEnfermedadCantabria", casilla::DED_ENFERMEDAD_CANTABRIA); }),
      MarcaSi(QStringLiteral("AplicaMonoparentalCantabria"), kSi, casilla::DED_MONOPARENTAL_CANTABRIA,
              ley.monoparental),
  };
}

PasosAutonomicos ConstruirPrevias(const Ley& l) {
  using namespace paso;
  const LeyCantabria& ley = Figuras<LeyCantabria>(l);
  return {
      LimiteDonativos(ley.donativosLimite),
      Propio([](ColumnaAutonomica& k) {
        k.Tope(casilla::DED_DONATIVOS_CANTABRIA, k.C(casilla::LIMITE_DONATIVOS_RESTANTE));
      }),
      Tasa(casilla::DED_DONATIVOS_CANTABRIA, ley.donativos),
      Tasa(casilla::DED_NUEVAS_ENTIDADES_CANTABRIA, ley.acciones),
      Tope(casilla::DED_NUEVAS_ENTIDADES_CANTABRIA, ley.accionesTope),
      Copiar(casilla::DED_NUEVAS_ENTIDADES_CANTABRIA, casilla::ACCIONES_DETALLE),
      Propio(Obras),
      LimpiarSiCero(casilla::DED_OBRAS_MEJORA_CANTABRIA, {casilla::NIF_ARRENDADOR_CANTABRIA_2}),
      Propio(Enfermedad),
  };
}

PasosAutonomicos ConstruirFinales(const Ley& l) {
  using namespace paso;
  const LeyCantabria& ley = Figuras<LeyCantabria>(l);
  return {
      Propio(Familia),
      Propio(Alquiler),
      Propio(SinAlquiler),
      Propio(Familiares),
      Tope(casilla::DED_ACOGIMIENTO_CANTABRIA, ley.acogimientoTope),
  };
}

}  // namespace

const BloquesAutonomicos& BloquesCantabria() {
  return BloquesDe<ConstruirCarga, ConstruirPrevias, ConstruirFinales>();
}

}  // namespace vex
