#include "calc/regional/andalucia.h"

#include "calc/core/estado_calculo.h"
#include "calc/regional/comunidades.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"

namespace vex {

using namespace literales;

LeyAndalucia LeyAndalucia::Resolver(const TablaParametros& t) {
  LeyAndalucia l;
  l.nacimientoFilas = t.Importe("c01.nacimiento.filas");
  l.nacimientoRenta = Limite::Leer(t, "c01.nacimiento.renta");
  l.renta = LimiteDe(t, QStringLiteral("c01.renta"));
  l.rentaMedia = LimiteDe(t, QStringLiteral("c01.renta_media"));
  l.viviendaEdad = t.Entero("c01.vivienda.edad");
  l.viviendaBase = t.Importe("c01.vivienda.base_maxima");
  l.vivienda = t.Tasa("c01.vivienda.tipo");
  l.discapacidad = t.Importe("c01.discapacidad_contribuyente");
  l.acciones = t.Tasa("c01.acciones.tipo");
  l.accionesTope = t.Importe("c01.acciones.maximo");
  l.alquilerBase = t.Importe("c01.alquiler.base_maxima");
  l.alquilerBaseDiscapacidad = t.Importe("c01.alquiler.base_maxima.discapacidad");
  l.alquiler = t.Tasa("c01.alquiler.tipo");
  l.alquilerEdad = t.Entero("c01.alquiler.edad");
  l.grado = t.Entero("c01.discapacidad.grado");
  l.gradoGrave = t.Entero("c01.discapacidad.grado.grave");
  l.asistencia = t.Tasa("c01.asistencia.tipo");
  l.asistenciaTope = t.Importe("c01.asistencia.maximo");
  l.asistenciaPersona = t.Importe("c01.asistencia.persona");
  l.ayudaDomestica = t.Tasa("c01.ayuda_domestica.tipo");
  l.ayudaDomesticaTope = t.Importe("c01.ayuda_domestica.maximo");
  if (t.Buscar(QStringLiteral("c01.ayuda_domestica.edad"))) l.ayudaDomesticaEdad = t.Entero("c01.ayuda_domestica.edad");
  l.numerosaGeneral = t.Importe("c01.familia_numerosa.general");
  l.numerosaEspecial = t.Importe("c01.familia_numerosa.especial");
  l.adopcionInternacional = t.Importe("c01.adopcion_internacional");
  l.conyugeDiscapacitado = t.Importe("c01.conyuge_discapacidad");
  l.ecologicasTope = t.ImporteOpcional("c01.donaciones_ecologicas.maximo");
  if (l.ecologicasTope) l.ecologicas = t.Tasa("c01.donaciones_ecologicas.tipo");
  l.minimoExento = t.Importe("c01.patrimonio.minimo_exento.discapacidad");
  l.minimoExentoGrave = t.Importe("c01.patrimonio.minimo_exento.discapacidad.grave");
  return l;
}

namespace {

const LeyAndalucia& L(const EstadoCalculo& e) { return Figuras<LeyAndalucia>(e.Ley()); }

// ---- Loading ----

// The dwelling of both spouses in a declaration with a spouse keeps its mark, unless it is
// loaded into an individual column under individual taxation.
void CargarVivienda(CargaFila& k) {
  const Currency v = k.Importe(QStringLiteral("ViviendaAndalucia"));
  if (!(v > Currency())) return;
  k.C(casilla::DED_VIVIENDA_PROTEGIDA_ANDALUCIA) += k.Parte(v);
  const QString p1 = k.Texto(QStringLiteral("Perceptor1")).left(1);
  const bool propia = p1 == u'D' || p1 == u'C';
  k.C(casilla::MARCA_CONYUGE_ANDALUCIA) =
      (!k.Conjunta() && k.tributacion == u'I') || propia || !k.e.HayConyuge ? 0 : 1;
}

void CargarConyugeDiscapacitado(CargaFila& k) {
  if (!k.Es(QStringLiteral("ConyugeDiscapacitadoAndalucia"), QStringLiteral("Sí"))) return;
  const int grado = L(k.e).grado;
  const QString pc = k.Persona();
  bool cero = false;
  if (pc.isEmpty())
    cero = k.e.HayConyuge && k.e.DiscapacidadConyuge >= grado;
  else if (pc == u'D')
    cero = k.e.DiscapacidadConyuge >= grado;
  else if (pc == u'C')
    cero = true;
  k.C(casilla::DED_CONYUGE_DISCAPACIDAD_ANDALUCIA) = cero ? Currency() : L(k.e).conyugeDiscapacitado;
}

ReglasCarga ConstruirCarga(const Ley& l) {
  using namespace regla;
  const LeyAndalucia& ley = Figuras<LeyAndalucia>(l);
  ReglasCarga r = {
      SumarParte(QStringLiteral("NumeroHijosAyudaAndalucia"), casilla::DED_NACIMIENTO_ANDALUCIA,
                 ley.nacimientoFilas.ADouble()),
      Propia(CargarVivienda),
      regla::Alquiler(QStringLiteral("AlquilerAndalucia"), casilla::DED_ALQUILER_ANDALUCIA, ley.alquilerEdad),
      MarcaSi(QStringLiteral("ViviendaProtegidaAndalucia"), QStringLiteral("Sí"),
              casilla::MARCA_VIVIENDA_PROTEGIDA_ANDALUCIA, 1),
      Entidad(QStringLiteral("AdqAccionesAndalucia"), casilla::DED_ACCIONES_ANDALUCIA, kEntidadesA),
      SumarParte(QStringLiteral("AdopcionInternacionalAndalucia"), casilla::DED_ADOPCION_INTERNACIONAL_ANDALUCIA,
                 ley.adopcionInternacional.ADouble()),
      FijarValor(QStringLiteral("AdopcionInternacionalAndalucia"), casilla::MARCA_ADOPCION_ANDALUCIA),
      MarcaParte(QStringLiteral("AdopcionInternacionalAndalucia"), casilla::PARTE_ADOPCION_ANDALUCIA),
      SumarParte(QStringLiteral("SSDiscapacidadAndalucia"), casilla::DED_ASISTENCIA_TERCEROS_ANDALUCIA),
      SumarParte(QStringLiteral("SSDiscapacidadAndalucia"), casilla::SS_DISCAPACIDAD_ANDALUCIA),
      Contador(QStringLiteral("SSDiscapacidadAndalucia"), casilla::CONTADOR_SS_DISCAPACIDAD_ANDALUCIA),
      SumarExacta(QStringLiteral("DiscapacitadosAndalucia"), casilla::DISCAPACITADOS_ANDALUCIA),
      SumarEntero(QStringLiteral("AyudaDomesticaAndalucia"), casilla::DED_AYUDA_DOMESTICA_ANDALUCIA),
      SumarEntero(QStringLiteral("AyudaDomesticaAndalucia"), casilla::AYUDA_DOMESTICA_ANDALUCIA),
      Contador(QStringLiteral("AyudaDomesticaAndalucia"), casilla::CONTADOR_AYUDA_DOMESTICA_ANDALUCIA),
      Propia(CargarConyugeDiscapacitado),
      MarcaSi(QStringLiteral("AplicaMonoParentalAndalucia"), QStringLiteral("Sí"), casilla::MARCA_MONOPARENTAL, 1),
  };
  if (ley.ecologicasTope)
    r.push_back(SumarParte(QStringLiteral("DonacionEcologicaAndalucia"), casilla::DONACIONES_ECOLOGICAS_ANDALUCIA));
  return r;
}

// ---- Computing ----

Currency Suma(const ColumnaAutonomica& k) { return k.Suma({casilla::BI_GENERAL, casilla::BI_AHORRO}); }

void NacimientoFilas(ColumnaAutonomica& k) {
  if (!L(k.e).nacimientoRenta.Cumple(k.base)) k.C(casilla::DED_NACIMIENTO_ANDALUCIA) = Currency();
  if (k.C(casilla::DED_NACIMIENTO_ANDALUCIA) > Currency()) {
    k.C(casilla::DED_NACIMIENTO_ADOPCION_ANDALUCIA) = k.C(casilla::DED_NACIMIENTO_ANDALUCIA);
    k.C(casilla::DED_NACIMIENTO_ANDALUCIA) = Currency();
    if (k.e.HijosMismaFecha)
      k.C(casilla::DED_NACIMIENTO_ADOPCION_ANDALUCIA) = k.C(casilla::DED_NACIMIENTO_ADOPCION_ANDALUCIA) * 2;
  }
}

void Vivienda(ColumnaAutonomica& k) {
  const LeyAndalucia& ley = L(k.e);
  Currency u = k.C(casilla::DED_VIVIENDA_PROTEGIDA_ANDALUCIA);
  k.C(casilla::DED_VIVIENDA_PROTEGIDA_ANDALUCIA) = Currency();
  if (!Cumple(k, k.base, ley.renta)) {
    Limpiar(k, {casilla::DED_VIVIENDA_PROTEGIDA_ANDALUCIA, casilla::MARCA_VIVIENDA_PROTEGIDA_ANDALUCIA,
                casilla::MARCA_CONYUGE_ANDALUCIA});
    return;
  }
  const auto joven = [&](int edad) { return edad <= ley.viviendaEdad; };
  const auto reglaJoven = [&] {
    u = std::min(u, ley.viviendaBase);
    k.C(casilla::MARCA_VIVIENDA_PROTEGIDA_ANDALUCIA) = Currency();
    k.C(casilla::VIVIENDA_ANDALUCIA_BASE) = u;
    k.C(casilla::DED_VIVIENDA_PROTEGIDA_ANDALUCIA) = RedondearImporte(u * ley.vivienda);
  };
  const auto reglaProtegida = [&] {
    u = std::min(u, ley.viviendaBase);
    if (u > Currency()) {
      k.C(casilla::VIVIENDA_ANDALUCIA_BASE) = u;
      k.C(casilla::DED_VIVIENDA_PROTEGIDA_ANDALUCIA) = RedondearImporte(u * ley.vivienda);
    } else {
      Limpiar(k, {casilla::DED_VIVIENDA_PROTEGIDA_ANDALUCIA, casilla::MARCA_VIVIENDA_PROTEGIDA_ANDALUCIA});
    }
  };
  const EstadoCalculo& e = k.e;
  const QString pc = k.Persona();
  const bool protegida = k.C(casilla::MARCA_VIVIENDA_PROTEGIDA_ANDALUCIA) == Currency(1);
  if (pc.isEmpty()) {
    // In a joint return one young spouse is enough for the whole amount; a spouse who is not in
    // the return (none, or one who died in the year) is not young.
    if ((joven(e.EdadDeclarante) || (e.HayConyuge && joven(e.EdadConyuge))) &&
        k.C(casilla::MARCA_VIVIENDA_PROTEGIDA_ANDALUCIA).EsCero()) {
      reglaJoven();
    } else if (protegida) {
      reglaProtegida();
    } else {
      k.C(casilla::MARCA_CONYUGE_ANDALUCIA) = Currency();
    }
  } else if (pc == u'D' || pc == u'C') {
    if (joven(pc == u'D' ? e.EdadDeclarante : e.EdadConyuge))
      reglaJoven();
    else if (protegida)
      reglaProtegida();
    else
      k.C(casilla::MARCA_CONYUGE_ANDALUCIA) = Currency();
  }
}

void Monoparental(ColumnaAutonomica& k) {
  if (k.C(casilla::MARCA_MONOPARENTAL).EsCero())
    Limpiar(k, {casilla::DED_MONOPARENTAL_ANDALUCIA, casilla::ASCENDIENTES_MONOPARENTAL_ANDALUCIA});
}

// The counts shown with the birth deduction: half a child, one or two by its amount.
void CuentasNacimiento(ColumnaAutonomica& k) {
  if (!(k.C(casilla::DED_NACIMIENTO_ADOPCION_ANDALUCIA) > Currency())) return;
  const double hijo = k.e.Ley().familiaAutonomica.andaluciaNacimiento.ADouble();
  const struct {
    double hijos;
    Currency a, b;
  } cuentas[] = {{0.5, 0.5_eur, 1}, {1, 1, 1}, {2, 2, 2}};
  for (const auto& c : cuentas)
    if (k.C(casilla::DED_NACIMIENTO_ADOPCION_ANDALUCIA) == RedondearImporte(hijo * c.hijos)) {
      k.C(casilla::NACIMIENTOS_ANDALUCIA_A) = c.a;
      k.C(casilla::NACIMIENTOS_ANDALUCIA_B) = c.b;
    }
  if (k.e.HijosMismaFecha) {
    k.C(casilla::NACIMIENTOS_ANDALUCIA_A) = 2;
    k.C(casilla::NACIMIENTOS_ANDALUCIA_B) = k.e.EstadoCivilDeclarante.left(1) == u'S' ? 1 : 2;
  }
}

void LimitesRenta(ColumnaAutonomica& k) {
  const LeyAndalucia& ley = L(k.e);
  if (Cumple(k, k.base, ley.renta))
    k.C(casilla::DED_DISCAPACIDAD_ANDALUCIA) = PorCada(ley.discapacidad, k.C(casilla::DED_DISCAPACIDAD_ANDALUCIA));
  else
    Limpiar(k, {casilla::DED_DISCAPACIDAD_ANDALUCIA, casilla::DED_NACIMIENTO_ADOPCION_ANDALUCIA,
                casilla::MARCA_PARTO_MULTIPLE_ANDALUCIA});
  if (Cumple(k, k.base, ley.rentaMedia)) {
    if (k.C(casilla::HIJOS_GALICIA_CUIDADO).EsCero() && k.C(casilla::DESCENDIENTES_DISCAPACIDAD_64).EsCero())
      Limpiar(k, {casilla::DED_MONOPARENTAL_ANDALUCIA, casilla::ASCENDIENTES_MONOPARENTAL_ANDALUCIA});
  } else {
    Limpiar(k, {casilla::DED_ADOPCION_INTERNACIONAL_ANDALUCIA, casilla::DED_MONOPARENTAL_ANDALUCIA,
                casilla::ASCENDIENTES_MONOPARENTAL_ANDALUCIA, casilla::DED_GASTOS_EDUCATIVOS_ANDALUCIA});
  }
  if (k.C(casilla::DED_ADOPCION_INTERNACIONAL_ANDALUCIA) > Currency())
    Limpiar(k, {casilla::DED_NACIMIENTO_ADOPCION_ANDALUCIA, casilla::NACIMIENTOS_ANDALUCIA_B,
                casilla::NACIMIENTOS_ANDALUCIA_A});
}

void Acciones(ColumnaAutonomica& k) {
  const LeyAndalucia& ley = L(k.e);
  k.Tasa(casilla::DED_ACCIONES_ANDALUCIA, ley.acciones);
  k.Tope(casilla::DED_ACCIONES_ANDALUCIA, ley.accionesTope);
  k.C(casilla::ACCIONES_DETALLE) = k.C(casilla::DED_ACCIONES_ANDALUCIA);
}

bool Discapacitado(const LeyAndalucia& ley, int grado) { return grado >= ley.grado; }

// The rent, not with a dwelling investment of the transitional regime, on the rent paid.
void Alquiler(ColumnaAutonomica& k) {
  const LeyAndalucia& ley = L(k.e);
  const EstadoCalculo& e = k.e;
  if (!Cumple(k, Suma(k), ley.renta))
    Limpiar(k, {casilla::DED_ALQUILER_ANDALUCIA, casilla::DED_CONYUGE_DISCAPACIDAD_ANDALUCIA});
  if (k.C(casilla::DED_DISCAPACIDAD_ANDALUCIA) > Currency())
    k.C(casilla::DED_CONYUGE_DISCAPACIDAD_ANDALUCIA) = Currency();
  if (k.C(casilla::BASE_VIVIENDA_C) > Currency() || k.C(casilla::BASE_VIVIENDA_F) > Currency() ||
      k.C(casilla::BASE_VIVIENDA_DISCAPACITADOS_O) > Currency() || k.C(casilla::BASE_VIVIENDA_H) > Currency())
    k.C(casilla::DED_ALQUILER_ANDALUCIA) = Currency();
  if (k.C(casilla::DED_ALQUILER_ANDALUCIA) > Currency()) {
    const QString pc = k.Persona();
    bool discapacidad = false;
    if (k.Conjunta())
      discapacidad = Discapacitado(ley, e.DiscapacidadDeclarante) ||
                     (e.HayConyuge && Discapacitado(ley, e.DiscapacidadConyuge));
    else if (k.Individual())
      discapacidad = (pc == u'D' && Discapacitado(ley, e.DiscapacidadDeclarante)) ||
                     (pc == u'C' && Discapacitado(ley, e.DiscapacidadConyuge));
    const Currency base = discapacidad ? ley.alquilerBaseDiscapacidad : ley.alquilerBase;
    k.C(casilla::DED_ALQUILER_ANDALUCIA) =
        k.DeduccionAlquiler(k.C(casilla::ALQUILER_TOTAL), base, base, ley.alquiler, k.C(casilla::ALQUILER_TOTAL));
  } else {
    LimpiarCasillasComunes(k.e, k.columna);
  }
}

void Asistencia(ColumnaAutonomica& k) {
  const LeyAndalucia& ley = L(k.e);
  if (k.C(casilla::DISCAPACITADOS_ANDALUCIA).EsCero())
    k.C(casilla::DISCAPACITADOS_ANDALUCIA) = k.C(casilla::FAMILIARES_DISCAPACITADOS);
  if (k.C(casilla::DISCAPACITADOS_ANDALUCIA) > Currency()) {
    k.Tasa(casilla::DED_ASISTENCIA_TERCEROS_ANDALUCIA, ley.asistencia);
    k.Tope(casilla::DED_ASISTENCIA_TERCEROS_ANDALUCIA, ley.asistenciaTope);
    k.C(casilla::DED_ASISTENCIA_DISCAPACIDAD_ANDALUCIA) +=
        PorCada(ley.asistenciaPersona, k.C(casilla::DISCAPACITADOS_ANDALUCIA));
    if (!Cumple(k, Suma(k), ley.rentaMedia))
      Limpiar(k, {casilla::DED_ASISTENCIA_DISCAPACIDAD_ANDALUCIA, casilla::DISCAPACITADOS_ANDALUCIA});
  } else {
    Limpiar(k, {casilla::DED_ASISTENCIA_TERCEROS_ANDALUCIA, casilla::SS_DISCAPACIDAD_ANDALUCIA});
  }
}

// Household help needs the work or activity income of the column, and of both spouses where
// there is a spouse, unless the head of the household or the spouse is of the act's age (art. 19
// Ley 5/2021: 75 or more), who needs no income.
void AyudaDomestica(ColumnaAutonomica& k) {
  EstadoCalculo& e = k.e;
  const LeyAndalucia& ley = L(e);
  const auto mayor = [&](int edad) { return ley.ayudaDomesticaEdad && edad >= *ley.ayudaDomesticaEdad; };
  if (!(mayor(e.EdadDeclarante) || (e.HayConyuge && mayor(e.EdadConyuge)))) {
    bool declarante = false, conyuge = false;
    for (int col = 0; col <= 2; ++col)
      for (int p = 1; p <= 7 && !e.Perceptores(p, col).isEmpty(); ++p) {
        const QString codigo = e.Perceptores(p, col).left(1);
        const Currency renta =
            e.TrabajoPerceptor(p, col).TrabajoNeto + e.ActividadesPerceptor(p, col).RendimientoNetoActividad;
        if (!(renta > Currency())) continue;
        if (codigo == u'D') declarante = true;
        if (codigo == u'C') conyuge = true;
      }
    if (k.Suma({casilla::RES_TRAB_NETO_REDUCIDO, casilla::RES_AE_NETO_DIRECTA, casilla::RES_AE_NETO_OBJETIVA,
                casilla::RES_AE_NETO_AGRARIA, casilla::RES_AE_ATRIBUCION})
            .EsCero()) {
      Limpiar(k, {casilla::DED_AYUDA_DOMESTICA_ANDALUCIA, casilla::CONTADOR_AYUDA_DOMESTICA_ANDALUCIA,
                  casilla::AYUDA_DOMESTICA_ANDALUCIA});
      return;
    }
    if (e.HayConyuge && !(declarante && conyuge))
      Limpiar(k, {casilla::DED_AYUDA_DOMESTICA_ANDALUCIA, casilla::CONTADOR_AYUDA_DOMESTICA_ANDALUCIA,
                  casilla::AYUDA_DOMESTICA_ANDALUCIA});
  }
  k.Tasa(casilla::DED_AYUDA_DOMESTICA_ANDALUCIA, ley.ayudaDomestica);
  k.Tope(casilla::DED_AYUDA_DOMESTICA_ANDALUCIA, ley.ayudaDomesticaTope);
}

void FamiliaNumerosa(ColumnaAutonomica& k) {
  const EstadoCalculo& e = k.e;
  if (!(e.GradoFamiliaNumerosa > 0 && k.C(casilla::MARCA_TITULO_CADUCADO) != Currency(1) &&
        k.Suma({casilla::DFN_GENERAL, casilla::DFN_ESPECIAL}) > Currency()))
    return;
  const LeyAndalucia& ley = L(e);
  if (Cumple(k, Suma(k), ley.renta)) {
    const bool general = e.GradoFamiliaNumerosa == 1;
    const Currency importe = general ? ley.numerosaGeneral : ley.numerosaEspecial;
    if (k.tributacion == u'C') {
      k.C(general ? casilla::MARCA_NUMEROSA_GENERAL_CONJUNTA_ANDALUCIA
                  : casilla::MARCA_NUMEROSA_ESPECIAL_CONJUNTA_ANDALUCIA) = 1;
      k.C(casilla::DED_FAMILIA_NUMEROSA_ANDALUCIA) = importe;
    } else {
      k.C(general ? casilla::MARCA_NUMEROSA_GENERAL_INDIVIDUAL_ANDALUCIA
                  : casilla::MARCA_NUMEROSA_ESPECIAL_INDIVIDUAL_ANDALUCIA) = 1;
      k.C(casilla::ASCENDIENTES_NUMEROSA_ANDALUCIA) = k.C(casilla::DFN_ASCENDIENTES);
      k.C(casilla::DED_FAMILIA_NUMEROSA_ANDALUCIA) =
          k.C(casilla::DFN_ASCENDIENTES) > Currency()
              ? RedondearImporte(importe / k.C(casilla::DFN_ASCENDIENTES).ADouble())
              : importe;
    }
  }
  if (k.C(casilla::DED_FAMILIA_NUMEROSA_ANDALUCIA) > Currency() &&
      k.C(casilla::DED_NACIMIENTO_ADOPCION_ANDALUCIA) > Currency()) {
    if (k.C(casilla::DED_NACIMIENTO_ADOPCION_ANDALUCIA) < k.C(casilla::DED_FAMILIA_NUMEROSA_ANDALUCIA))
      k.C(casilla::DED_NACIMIENTO_ADOPCION_ANDALUCIA) = Currency();
    else
      k.C(casilla::DED_FAMILIA_NUMEROSA_ANDALUCIA) = Currency();
  }
}

void Ecologicas(ColumnaAutonomica& k) {
  const LeyAndalucia& ley = L(k.e);
  if (!ley.ecologicasTope) return;
  k.C(casilla::DED_DONACIONES_ECOLOGICAS_ANDALUCIA) =
      std::min(RedondearImporte(k.C(casilla::DONACIONES_ECOLOGICAS_ANDALUCIA) * ley.ecologicas), *ley.ecologicasTope);
}

// The wealth-tax exempt minimum of a disabled person's own column.
void MinimoExento(ColumnaAutonomica& k) {
  const LeyAndalucia& ley = L(k.e);
  const QString pc = k.Persona();
  int grado = -1;
  if (pc == u'D') grado = k.e.DiscapacidadDeclarante;
  else if (pc == u'C') grado = k.e.DiscapacidadConyuge;
  if (!(grado >= ley.grado)) return;
  k.C(casilla::GRADO_DISCAPACIDAD_COMPRADOR) = grado;
  k.C(casilla::PAT_MINIMO_EXENTO) = grado >= ley.gradoGrave ? ley.minimoExentoGrave : ley.minimoExento;
}

PasosAutonomicos ConstruirDeducciones(const Ley&) {
  using namespace paso;
  return {
      Propio(NacimientoFilas), Propio(Vivienda),   Propio(Monoparental),   Propio(CuentasNacimiento),
      Propio(LimitesRenta),    Propio(Acciones),   Propio(Alquiler),       Propio(Asistencia),
      Propio(AyudaDomestica),  Propio(FamiliaNumerosa), Propio(Ecologicas), Propio(MinimoExento),
  };
}

}  // namespace

const BloquesAutonomicos& BloquesAndalucia() { return BloquesDe<ConstruirCarga, nullptr, ConstruirDeducciones>(); }

}  // namespace vex
