#include "calc/core/ley.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace vex {

Limite Limite::Leer(const TablaParametros& t, const char* nombre) {
  return {t.Importe(nombre), t.ComparacionDe(nombre)};
}

Limite Limite::Leer(const TablaParametros& t, const QString& nombre) { return Leer(t, nombre.toLatin1().constData()); }

std::optional<Limite> Limite::LeerOpcional(const TablaParametros& t, const char* nombre) {
  const std::optional<Currency> v = t.ImporteOpcional(nombre);
  if (!v) return std::nullopt;
  return Limite{*v, t.ComparacionDe(nombre)};
}

LeyTrabajo LeyTrabajo::Resolver(const TablaParametros& t) {
  LeyTrabajo l;
  l.otrosGastos = t.Importe("trabajo.otros_gastos");
  l.otrosGastosMovilidad = t.Importe("trabajo.otros_gastos.movilidad");
  l.gastosDiscapacidad = t.Importe("trabajo.gastos.discapacidad");
  l.gastosDiscapacidadAsistencia = t.Importe("trabajo.gastos.discapacidad.asistencia_o_65");
  l.defensaJuridica = t.Importe("trabajo.defensa_juridica.maximo");
  l.colegiosProfesionales = t.Importe("trabajo.colegios_profesionales.maximo");
  l.reduccionMaxima = t.Importe("trabajo.reduccion.maxima");
  l.reduccionLimiteInferior = Limite::Leer(t, "trabajo.reduccion.limite_inferior");
  l.reduccionLimiteSuperior = Limite::Leer(t, "trabajo.reduccion.limite_superior");
  l.reduccionCoeficiente = t.Tasa("trabajo.reduccion.coeficiente");
  l.reduccionOtrasRentas = Limite::Leer(t, "trabajo.reduccion.otras_rentas");
  l.andaluciaDefensaJuridica = t.Importe("c01.defensa_juridica.maximo");
  return l;
}

LeyMinimos LeyMinimos::Resolver(const TablaParametros& t, const QString& prefijo, const LeyMinimos* base) {
  // Without a base every figure must be there; the increases of 75 are given over those of 65.
  const auto leer = [&](const char* nombre, Currency LeyMinimos::*campo) {
    const QString n = prefijo + QLatin1String(nombre);
    const std::optional<Currency> v = base ? t.ImporteSiHay(n) : t.Importe(n.toLatin1().constData());
    if (v) return *v;
    // The increase of 75 a community does not change is the base's over its 65 figure.
    if (!campo) return std::string_view(nombre).starts_with("ascendiente") ? base->ascendiente75 - base->ascendiente
                                                                          : base->edad75 - base->edad65;
    return base->*campo;
  };
  LeyMinimos m;
  m.contribuyente = leer("contribuyente", &LeyMinimos::contribuyente);
  const QString desde65 = prefijo + QLatin1String("contribuyente.desde_65");
  m.contribuyente65 = t.ImporteSiHay(desde65).value_or(m.contribuyente);
  m.edad65 = leer("contribuyente.mas_65", &LeyMinimos::edad65);
  m.edad75 = m.edad65 + leer("contribuyente.mas_75", nullptr);
  static const char* const kOrden[4] = {"descendiente.1", "descendiente.2", "descendiente.3", "descendiente.4"};
  for (int i = 0; i < 4; ++i) {
    const QString n = prefijo + QLatin1String(kOrden[i]);
    const auto v = base ? t.ImporteSiHay(n) : t.Importe(n.toLatin1().constData());
    m.descendiente[i] = v ? *v : base->descendiente[i];
  }
  m.menorTres = leer("descendiente.menor_3", &LeyMinimos::menorTres);
  m.ascendiente = leer("ascendiente", &LeyMinimos::ascendiente);
  m.ascendiente75 = m.ascendiente + leer("ascendiente.mas_75", nullptr);
  m.discapacidad = leer("discapacidad", &LeyMinimos::discapacidad);
  m.discapacidadGrave = leer("discapacidad.65", &LeyMinimos::discapacidadGrave);
  m.asistencia = leer("discapacidad.asistencia", &LeyMinimos::asistencia);
  m.contribuyenteMiembro = t.ImporteSiHay(prefijo + QLatin1String("miembro_propia"))
                               .value_or(base ? base->contribuyente : m.contribuyente);
  return m;
}

LeyFamiliaAutonomica LeyFamiliaAutonomica::Resolver(const TablaParametros& t) {
  LeyFamiliaAutonomica l;
  l.monoparental = t.Importe("c01.monoparental");
  l.monoparentalAscendiente75 = t.Importe("c01.monoparental.ascendiente_75");
  l.canariasMonoparental = t.Importe("c05.monoparental");
  l.mayor70 = t.Importe("c02.mayor_70");
  l.mayor75 = t.Importe("c07.mayor_75");
  l.mayor65Discapacidad65 = t.Importe("c08.discapacidad.mayor_65.grave");
  l.discapacidadPersona = t.Importe("c08.discapacidad");
  l.balearesDiscapacidad = t.Importe("c04.discapacidad");
  l.balearesDiscapacidadGrave = t.Importe("c04.discapacidad.grave_o_psiquica");
  l.balearesDiscapacidadAnterior = t.Importe("c04.discapacidad.periodo_anterior");
  l.balearesDiscapacidadGraveAnterior = t.Importe("c04.discapacidad.grave_o_psiquica.periodo_anterior");
  l.murciaAscendiente = t.Importe("c13.ascendiente.mayor_75_o_discapacidad");
  l.canariasDiscapacidad = t.Importe("c05.discapacidad.familiar");
  l.riojaDescendiente = t.Importe("c16.discapacidad.descendiente");
  l.riojaDescendienteGrave = t.Importe("c16.discapacidad.descendiente.65");
  l.riojaDescendienteCompartido = t.Importe("c16.discapacidad.descendiente_compartido.65");
  l.nacimiento[0] = t.Importe("c08.nacimiento.1");
  l.nacimiento[1] = t.Importe("c08.nacimiento.2");
  l.nacimiento[2] = t.Importe("c08.nacimiento.3");
  l.nacimientoAlto[0] = t.Importe("c08.nacimiento.rural.1");
  l.nacimientoAlto[1] = t.Importe("c08.nacimiento.rural.2");
  l.nacimientoAlto[2] = t.Importe("c08.nacimiento.rural.3");
  l.andaluciaNacimiento = t.Importe("c01.nacimiento");
  l.andaluciaNacimientoMultiple = t.Importe("c01.nacimiento.multiple");
  l.castillaLaManchaNacimiento[0] = t.Importe("c07.nacimiento.1");
  l.castillaLaManchaNacimiento[1] = t.Importe("c07.nacimiento.2");
  l.castillaLaManchaNacimiento[2] = t.Importe("c07.nacimiento.3");
  l.murciaHijos[0] = t.Importe("c13.hijos.1");
  l.murciaHijos[1] = t.Importe("c13.hijos.2");
  l.murciaHijos[2] = t.Importe("c13.hijos.3");
  l.valenciaConciliacion = t.Importe("c17.conciliacion");
  l.valenciaConciliacionMes = std::round(l.valenciaConciliacion.ADouble() / 12 * 1e4) / 1e4;
  l.galiciaRenta = t.Importe("c11.hijos.renta");
  l.galiciaRentaBaja = t.Importe("c11.hijos.renta_baja");
  l.galiciaHijo = t.Importe("c11.hijos");
  l.galiciaHijoOrden[0] = t.Importe("c11.hijos.1");
  l.galiciaHijoOrden[1] = t.Importe("c11.hijos.2");
  l.galiciaHijoOrden[2] = t.Importe("c11.hijos.3");
  for (int c = 0; c < kComunidadesLey; ++c) {
    const QString n = QStringLiteral("c%1.guarderia.").arg(c, 2, 10, QLatin1Char('0'));
    const auto nombre = [&](const char* resto) { return (n + QLatin1String(resto)).toLatin1(); };
    if (!t.Buscar(n + QLatin1String("tipo"))) continue;
    Guarderia& g = l.guarderia[std::size_t(c)];
    g.tipo = t.Tasa(nombre("tipo").constData());
    g.maximo = t.Importe(nombre("maximo").constData());
    g.maximoTresAnios = t.ImporteSiHay(n + QLatin1String("maximo.tres_anios")).value_or(g.maximo);
    if (t.Buscar(n + QLatin1String("tipo.despoblamiento"))) {
      g.tipoDespoblamiento = t.Tasa(nombre("tipo.despoblamiento").constData());
      g.maximoDespoblamiento = t.Importe(nombre("maximo.despoblamiento").constData());
    }
  }
  l.aragonNacimientoDiscapacidad = t.Importe("c02.nacimiento.discapacidad");
  l.canariasNacimientoDiscapacidad[0] = t.Importe("c05.nacimiento.discapacidad.1");
  l.canariasNacimientoDiscapacidad[1] = t.Importe("c05.nacimiento.discapacidad.2");
  l.castillaLeonFamiliarMayor65 = t.Importe("c08.discapacidad.familiar.mayor_65");
  l.castillaLeonFamiliar = t.Importe("c08.discapacidad.familiar");
  l.asturiasCuidado = t.Importe("c03.cuidado_hijos");
  l.asturiasCuidadoEdad = t.Entero("c03.cuidado_hijos.edad");
  const auto tramos = [&](const char* clase) {
    const QString n = QStringLiteral("c03.material_escolar.%1.").arg(QLatin1String(clase));
    const auto leer = [&](const QString& resto) { return t.Importe((n + resto).toLatin1().constData()); };
    TramosMaterial r;
    for (int i = 0; i < 3; ++i) {
      r.renta[i] = leer(QStringLiteral("renta.%1").arg(i + 1));
      r.tope[i] = leer(QString::number(i + 1));
    }
    r.numerosa = t.Importe(QStringLiteral("c03.material_escolar.numerosa.%1").arg(QLatin1String(clase)).toLatin1().constData());
    return r;
  };
  l.asturiasMaterialConjunta = tramos("conjunta");
  l.asturiasMaterialIndividual = tramos("individual");
  l.balearesMaterial = t.Importe("c04.material_escolar.maximo");
  l.extremaduraMaterial = t.Importe("c10.material_escolar");
  l.andaluciaMaterialTipo = t.Tasa("c01.material_escolar.tipo");
  l.andaluciaMaterial = t.Importe("c01.material_escolar.maximo");
  return l;
}

LeyFamilia LeyFamilia::Resolver(const TablaParametros& t) {
  const auto mes = [](Currency anual) { return Currency::DesdeDouble(anual.ADouble() / 12); };
  LeyFamilia l;
  l.maternidadMes = t.Importe("familia.maternidad.mensual");
  l.guarderiaMes = t.Importe("familia.guarderia").ADouble() / 12;
  l.guarderiaMesesUltimo = t.Entero("familia.guarderia.meses_ultimo_ano");
  l.numerosa = t.Importe("familia.numerosa.general");
  l.numerosaMes = mes(l.numerosa);
  l.numerosaEspecial = t.Importe("familia.numerosa.especial");
  l.numerosaEspecialMes = mes(l.numerosaEspecial);
  l.discapacidad = t.Importe("familia.discapacidad");
  l.discapacidadMes = mes(l.discapacidad);
  l.rentasMiembro = Limite::Leer(t, "familia.rentas_maximas");
  l.rentasDeclaracion = Limite::Leer(t, "familia.rentas_declaracion");
  l.rentasConyugeDiscapacitado = Limite::Leer(t, "familia.discapacidad.conyuge.rentas");
  return l;
}

LeyObligacion LeyObligacion::Resolver(const TablaParametros& t) {
  return {Limite::Leer(t, "obligacion.trabajo"), Limite::Leer(t, "obligacion.capital_ganancias"),
          t.Tasa("obligacion.pago.primer_plazo")};
}

LeyConjunta LeyConjunta::Resolver(const TablaParametros& t) {
  return {t.Importe("conjunta.reduccion.matrimonio"), t.Importe("conjunta.reduccion.monoparental")};
}

// ---- Capital gains ----
LeyGanancias LeyGanancias::Resolver(const TablaParametros& t) {
  LeyGanancias l;
  l.limiteTransmisiones = t.Importe("ganancias.transitoria.limite");
  l.fechaTransitoria = t.Entero("ganancias.transitoria.fecha");
  l.anosHasta = t.Entero("ganancias.transitoria.anos_hasta");
  l.anosExentos = t.Entero("ganancias.transitoria.anos_exentos");
  l.inmuebles = t.Tasa("ganancias.transitoria.inmuebles");
  l.acciones = t.Tasa("ganancias.transitoria.acciones");
  l.otros = t.Tasa("ganancias.transitoria.otros");
  l.inmueblesAnterior = t.Tasa("ganancias.transitoria.anterior.inmuebles");
  l.accionesAnterior = t.Tasa("ganancias.transitoria.anterior.acciones");
  l.otrosAnterior = t.Tasa("ganancias.transitoria.anterior.otros");
  l.limiteVitalicias = t.Importe("ganancias.vitalicias.limite");
  l.exencionVivienda2012 = t.Tasa("ganancias.vivienda2012.exencion");
  l.vivienda2012Desde = t.Entero("ganancias.vivienda2012.desde");
  l.vivienda2012Hasta = t.Entero("ganancias.vivienda2012.hasta");
  l.fechaTaxi = t.Entero("ganancias.taxi.fecha");
  return l;
}

LeyPatrimonio LeyPatrimonio::Resolver(const TablaParametros& t) {
  LeyPatrimonio l;
  l.minimoExento = t.Importe("patrimonio.minimo_exento");
  l.obligadoPorBienes = Limite::Leer(t, "patrimonio.obligado.bienes");
  l.limiteBase = t.Tasa("patrimonio.limite.base");
  l.limiteReduccion = t.Tasa("patrimonio.limite.reduccion_maxima");
  // 1 - 0.8 is not 0.2 in binary: the complement is taken to ten decimals.
  l.cuotaMinima = std::round((1 - l.limiteReduccion) * 1e10) / 1e10;
  l.ceutaMelilla = t.Tasa("patrimonio.ceuta_melilla");
  l.cataluniaProtegido = t.Tasa("c09.patrimonio.bonificacion.protegido");
  l.cataluniaOtros = t.Tasa("c09.patrimonio.bonificacion.otros");
  l.galiciaEmpresa = t.Tasa("c11.patrimonio.deduccion.empresa");
  l.galiciaEmpresaMaxima = t.Importe("c11.patrimonio.deduccion.empresa.maxima");
  for (int c = 0; c < kComunidadesLey; ++c) {
    const QString n = QStringLiteral("c%1.patrimonio.bonificacion").arg(c, 2, 10, QLatin1Char('0'));
    if (t.Buscar(n)) l.bonificacion[std::size_t(c)] = t.Tasa(n.toLatin1().constData());
  }
  return l;
}

LeyActividades LeyActividades::Resolver(const TablaParametros& t) {
  LeyActividades l;
  l.basica = t.Importe("actividades.reduccion.basica");
  l.adicional = t.Importe("actividades.reduccion.adicional");
  l.tramoDesde = Limite::Leer(t, "actividades.reduccion.tramo_desde");
  l.tramoHasta = Limite::Leer(t, "actividades.reduccion.tramo_hasta");
  l.pendiente = t.Tasa("actividades.reduccion.pendiente");
  l.otrasRentas = Limite::Leer(t, "actividades.reduccion.otras_rentas");
  l.trabajoMaximo = Limite::Leer(t, "actividades.reduccion.trabajo_maximo");
  l.discapacidad = t.Importe("actividades.reduccion.discapacidad");
  l.discapacidadGrave = t.Importe("actividades.reduccion.discapacidad.grave");
  l.pequenas = t.Importe("actividades.pequenas.reduccion");
  l.pequenasDesde = Limite::Leer(t, "actividades.pequenas.desde");
  l.pequenasHasta = Limite::Leer(t, "actividades.pequenas.hasta");
  l.pendientePequenas = t.Tasa("actividades.pequenas.pendiente");
  l.limiteConjunto = t.Importe("actividades.reduccion.limite_conjunto");
  l.inicio = t.Tasa("actividades.inicio.reduccion");
  l.inicioMaximoPartida = t.Importe("actividades.inicio.rendimiento_maximo");
  l.inicioMaximo = t.ImporteOpcional("actividades.inicio.maxima");
  l.gastosMaximos = t.Tasa("actividades.reduccion.gastos_maximos");
  return l;
}

// ---- Net yield of economic activities ----
LeyEstimacion LeyEstimacion::Resolver(const TablaParametros& t) {
  LeyEstimacion l;
  l.dificilJustificacion = t.Tasa("estimacion.directa.dificil_justificacion");
  l.dificilJustificacionMaxima = t.Importe("estimacion.directa.dificil_justificacion.maximo");
  l.excesoIndice = t.Tasa("estimacion.modulos.exceso.indice");
  l.modulosReduccion = t.Tasa("estimacion.modulos.reduccion_general");
  l.modulosReduccionFila = t.Tasa("estimacion.modulos.reduccion_fila");
  l.lorca = t.Tasa("estimacion.modulos.lorca");
  l.lorcaMaxima = t.Tasa("estimacion.modulos.lorca.maxima");
  l.inicioPrimero = t.Tasa("estimacion.modulos.inicio.primero");
  l.inicioSegundo = t.Tasa("estimacion.modulos.inicio.segundo");
  l.inicioPrimeroDiscapacidad = t.Tasa("estimacion.modulos.inicio.primero.discapacidad");
  l.inicioSegundoDiscapacidad = t.Tasa("estimacion.modulos.inicio.segundo.discapacidad");
  l.inicioGradoDiscapacidad = t.Entero("estimacion.modulos.inicio.discapacidad.grado");
  l.gasoleo = t.Tasa("estimacion.agraria.gasoleo");
  l.plasticos = t.Tasa("estimacion.agraria.plasticos");
  l.mediosAjenos = t.Tasa("estimacion.agraria.medios_ajenos.indice");
  l.arrendadas = t.Tasa("estimacion.agraria.arrendadas.indice");
  l.pequenaEmpresa = t.Tasa("estimacion.agraria.pequena_empresa.indice");
  l.pequenaEmpresaLimite = Limite::Leer(t, "estimacion.agraria.pequena_empresa.limite");
  l.ecologica = t.Tasa("estimacion.agraria.ecologica.reduccion");
  l.forestal = t.Tasa("estimacion.agraria.forestal.reduccion");
  l.energeticos = t.Tasa("estimacion.agraria.energeticos.reduccion");
  l.agrariaReduccion = t.Tasa("estimacion.agraria.reduccion_general");
  l.jovenes = t.Tasa("estimacion.agraria.jovenes.reduccion");
  l.agrariaReduccionFila = t.Tasa("estimacion.agraria.reduccion_fila");
  return l;
}

LeyDerivadosAgrarios LeyDerivadosAgrarios::Resolver(const TablaParametros& t) {
  LeyDerivadosAgrarios l;
  static const char* const indices[3] = {"agrarias.personal.indice_1", "agrarias.personal.indice_2",
                                         "agrarias.personal.indice_3"};
  static const char* const tasas[3] = {"agrarias.personal.tasa_1", "agrarias.personal.tasa_2",
                                       "agrarias.personal.tasa_3"};
  for (int i = 0; i < 3; ++i) {
    l.personal[i].indice = t.Importe(indices[i]);
    l.personal[i].tasa = t.Tasa(tasas[i]);
  }
  l.personalOtra = t.Tasa("agrarias.personal.tasa_otra");
  l.intensiva = t.Importe("agrarias.intensiva.indice");
  l.piensos = t.Importe("agrarias.piensos.indice");
  return l;
}

LeyEntradaModulos LeyEntradaModulos::Resolver(const TablaParametros& t) {
  LeyEntradaModulos l;
  static const char* const hasta[4] = {"modulos.escala.hasta_1", "modulos.escala.hasta_2", "modulos.escala.hasta_3",
                                       "modulos.escala.hasta_4"};
  static const char* const tasas[5] = {"modulos.escala.tasa_1", "modulos.escala.tasa_2", "modulos.escala.tasa_3",
                                       "modulos.escala.tasa_4", "modulos.escala.tasa_5"};
  for (int i = 0; i < 5; ++i) {
    if (i < 4) l.escala[i].hasta = t.Importe(hasta[i]).ADouble();
    l.escala[i].tasa = t.Tasa(tasas[i]);
  }
  l.incremento = t.Tasa("modulos.incentivo.incremento");
  l.pesoMenores = t.Tasa("modulos.personal.peso_menores");
  l.pesoFormacion = t.Tasa("modulos.personal.peso_formacion");
  l.horasConvenio = t.Entero("modulos.personal.horas_convenio");
  l.horasNoAsalariado = t.Entero("modulos.personal.horas_no_asalariado");
  l.plazasMesa = t.Entero("modulos.mesas.plazas");
  l.diasEjercicio = t.Entero("modulos.dias_ejercicio");
  l.unidadConsumo = t.Entero("modulos.unidad.consumo");
  l.unidadDistancia = t.Entero("modulos.unidad.distancia");
  l.unidadHorno = t.Entero("modulos.unidad.horno");
  l.temporada[0] = {t.Importe("modulos.temporada.indice_1"), t.Entero("modulos.temporada.dias_1")};
  l.temporada[1] = {t.Importe("modulos.temporada.indice_2"), t.Entero("modulos.temporada.dias_2")};
  l.temporadaOtra = t.Entero("modulos.temporada.dias_otra");
  return l;
}

LeyPensiones LeyPensiones::Resolver(const TablaParametros& t) {
  LeyPensiones l;
  l.propias = t.Importe("pensiones.propias.maximo");
  l.general = t.Importe("pensiones.limite.maximo");
  l.parteRendimientos = t.Tasa("pensiones.limite.rendimientos");
  l.conyuge = t.Importe("pensiones.conyuge.maximo");
  l.rentaConyuge = Limite::Leer(t, "pensiones.conyuge.rentas");
  l.discapacidad = t.Importe("pensiones.discapacidad.maximo");
  return l;
}

LeyAhorro LeyAhorro::Resolver(const TablaParametros& t) {
  LeyAhorro l;
  l.hasta[0] = Limite::Leer(t, "ahorro.estatal.1.hasta");
  l.hasta[1] = Limite::Leer(t, "ahorro.estatal.2.hasta");
  const std::optional<Limite> tercero = Limite::LeerOpcional(t, "ahorro.estatal.3.hasta");
  l.tramos = tercero ? 4 : 3;
  if (tercero) l.hasta[2] = *tercero;
  static const char* const kTipos[4] = {"ahorro.estatal.1.tipo", "ahorro.estatal.2.tipo", "ahorro.estatal.3.tipo",
                                        "ahorro.estatal.4.tipo"};
  for (int i = 0; i < 4; ++i) l.tipo[i] = t.Tasa(kTipos[i]);
  l.compensacion = t.Tasa("ahorro.compensacion");
  Currency desde;
  for (int i = 0; i + 1 < l.tramos; ++i) {
    const Currency anterior = i ? l.cuota[i - 1] : Currency();
    l.cuota[i] = anterior + Currency::DesdeDouble(std::round((l.hasta[i].valor - desde) * l.tipo[i] * 100) / 100);
    desde = l.hasta[i].valor;
  }
  return l;
}

LeyDeducciones LeyDeducciones::Resolver(const TablaParametros& t) {
  LeyDeducciones l;
  l.ceutaMelilla = t.Tasa("deducciones.ceuta_melilla");
  l.indebidasEstatal1997 = t.Tasa("deducciones.indebidas.estatal.1997");
  l.indebidasEstatal2002 = t.Tasa("deducciones.indebidas.estatal.2002");
  l.patrimonioHistorico = t.Tasa("deducciones.patrimonio_historico");
  l.limiteBaseGeneral = t.Tasa("deducciones.limite.base");
  l.limiteDonacionesAB = t.Tasa("deducciones.donaciones.limite.prioritarias");
  l.franquiciaDonaciones = t.Importe("deducciones.donaciones.primeros");
  l.donacionPrimeros = t.Tasa("deducciones.donaciones.primeros.tipo");
  l.donacionPrimerosPrioritaria = t.Tasa("deducciones.donaciones.primeros.tipo.prioritarias");
  l.donacionResto = t.Tasa("deducciones.donaciones.resto.tipo");
  l.donacionRestoRecurrente = t.Tasa("deducciones.donaciones.resto.tipo.recurrentes");
  l.donacionRestoPrioritaria = t.Tasa("deducciones.donaciones.resto.tipo.prioritarias");
  l.donacionRestoPrioritariaRecurrente = t.Tasa("deducciones.donaciones.resto.tipo.prioritarias.recurrentes");
  l.partidosMaximo = t.Importe("deducciones.partidos.maximo");
  l.alquilerBaseMaxima = Limite::Leer(t, "deducciones.alquiler.base_maxima");
  l.alquilerBaseReduccion = Limite::Leer(t, "deducciones.alquiler.base_desde");
  l.alquilerMaximo = t.Importe("deducciones.alquiler.maximo");
  l.alquilerPendiente = t.Tasa("deducciones.alquiler.pendiente");
  l.alquilerTipo = t.Tasa("deducciones.alquiler.tipo");
  l.nuevasEmpresasMaximo = t.Importe("deducciones.nuevas_empresas.maximo");
  l.nuevasEmpresasTipo = t.Tasa("deducciones.nuevas_empresas.tipo");
  l.reservaCanarias = t.Tasa("deducciones.reserva_canarias.limite");
  l.beneficiosReinvertidos = t.Tasa("deducciones.beneficios_reinvertidos");
  l.beneficiosReinvertidosReducido = t.Tasa("deducciones.beneficios_reinvertidos.reducido");
  l.anualidadesIncremento = t.Importe("deducciones.anualidades.incremento");
  l.eficiencia = t.Tasa("deducciones.eficiencia.tipo");
  l.eficienciaAnual = t.Importe("deducciones.eficiencia.base_anual");
  l.eficienciaAcumulada = t.Importe("deducciones.eficiencia.base_acumulada");
  l.eficienciaDemanda = t.Tasa("deducciones.eficiencia.demanda.tipo");
  l.eficienciaDemandaMaxima = t.Importe("deducciones.eficiencia.demanda.base_maxima");
  l.eficienciaConsumo = t.Tasa("deducciones.eficiencia.consumo.tipo");
  l.eficienciaConsumoMaxima = t.Importe("deducciones.eficiencia.consumo.base_maxima");
  l.donacionFundaciones = t.Tasa("deducciones.donaciones.fundaciones.tipo");
  l.partidos = t.Tasa("deducciones.partidos.tipo");
  return l;
}

LeyInversiones LeyInversiones::Resolver(const TablaParametros& t) {
  LeyInversiones l;
  l.limite = t.Tasa("inversiones.limite");
  l.limiteIncrementado = t.Tasa("inversiones.limite.incrementado");
  l.umbralIncremento = t.Tasa("inversiones.limite.umbral");
  l.umbralComparacion = t.ComparacionDe("inversiones.limite.umbral");
  l.innovacion = t.Tasa("inversiones.innovacion.tipo");
  l.cine = t.Tasa("inversiones.cine.tipo");
  l.acontecimientos = t.Tasa("inversiones.acontecimientos.tipo");
  l.canariasLimite = t.Tasa("inversiones.canarias.limite");
  l.canariasLimiteIncrementado = t.Tasa("inversiones.canarias.limite.incrementado");
  l.canariasInnovacion = t.Tasa("inversiones.canarias.innovacion.tipo");
  l.canariasCine = t.Tasa("inversiones.canarias.cine.tipo");
  l.canariasCineExceso = t.Tasa("inversiones.canarias.cine.tipo.exceso");
  l.canariasCineTramo = t.Importe("inversiones.canarias.cine.tramo");
  l.canariasActivos = t.Tasa("inversiones.canarias.activos_fijos.tipo");
  l.canariasActivosLimite = t.Tasa("inversiones.canarias.activos_fijos.limite");
  l.canariasActivosAnterioresLimite = t.Tasa("inversiones.canarias.activos_fijos.limite.anteriores");
  l.canariasActivosAnteriores = t.Entero("inversiones.canarias.activos_fijos.anios_anteriores");
  return l;
}

LeyVivienda LeyVivienda::Resolver(const TablaParametros& t) {
  const auto grupo = [&](const char* maximo, const char* tramo, const char* estatal, const char* autonomico) {
    return Grupo{t.Importe(maximo), t.Importe(tramo), t.Tasa(estatal), t.Tasa(autonomico)};
  };
  LeyVivienda l;
  l.adquisicion = grupo("vivienda.adquisicion.maximo", "vivienda.adquisicion.tramo", "vivienda.adquisicion.tipo",
                        "vivienda.adquisicion.tipo.autonomico");
  l.obras = grupo("vivienda.obras.maximo", "vivienda.obras.tramo", "vivienda.obras.tipo",
                  "vivienda.obras.tipo.autonomico");
  l.catalunaIncrementado = t.Tasa("c09.vivienda.tipo.incrementado");
  l.catalunaRenta = Limite::Leer(t, "c09.vivienda.renta");
  l.catalunaEdad = t.Entero("c09.vivienda.edad");
  l.catalunaObras = t.Tasa("c09.vivienda.obras.tipo");
  l.catalunaObrasIncrementado = t.Tasa("c09.vivienda.obras.tipo.incrementado");
  return l;
}

LeyMadrid LeyMadrid::Resolver(const TablaParametros& t) {
  LeyMadrid l;
  l.nacimiento = t.Importe("c12.nacimiento");
  l.nacimientoMultiple = t.Importe("c12.nacimiento.multiple");
  l.adopcionPareja = t.Importe("c12.nacimiento.pareja");
  l.adopcionInternacional = t.Importe("c12.adopcion_internacional");
  l.acogimientoMenor = t.Importe("c12.acogimiento_menores.1");
  l.acogimientoDosMenores = t.Importe("c12.acogimiento_menores.2");
  l.acogimientoMenorMas = t.Importe("c12.acogimiento_menores.mas");
  l.acogimientoMayores = t.Importe("c12.acogimiento_mayores");
  l.baseIndividual = Limite::Leer(t, "c12.limite.individual");
  l.baseConjunta = Limite::Leer(t, "c12.limite.conjunta");
  l.rentasConyuges = Limite::Leer(t, "c12.limite.rentas_conyuges");
  l.baseAcogimientoIndividual = Limite::Leer(t, "c12.limite.acogimiento_alquiler.individual");
  l.baseAcogimientoConjunta = Limite::Leer(t, "c12.limite.acogimiento_alquiler.conjunta");
  l.alquilerEdad = t.Entero("c12.alquiler.edad");
  l.alquilerEdadDesempleado = t.Entero("c12.alquiler.edad.desempleado");
  l.alquilerParteBase = t.Tasa("c12.alquiler.parte_base");
  l.alquilerTipo = t.Tasa("c12.alquiler.tipo");
  l.alquilerUmbral = t.Importe("c12.alquiler.base_maxima");
  l.alquilerTope = t.Importe("c12.alquiler.base_maxima.conjunta");
  l.escolaridad = t.Tasa("c12.educacion.escolaridad.tipo");
  l.idiomas = t.Tasa("c12.educacion.idiomas.tipo");
  l.vestuario = t.Tasa("c12.educacion.vestuario.tipo");
  l.escolaridadTope = t.Importe("c12.educacion.escolaridad.maximo");
  l.escolaridadTopeMenor = t.Importe("c12.educacion.escolaridad.maximo.primer_ciclo");
  l.idiomasVestuarioTope = t.Importe("c12.educacion.idiomas_vestuario.maximo");
  l.rentaPorMiembro = Limite::Leer(t, "c12.educacion.renta_por_miembro");
  l.cuidadoHijos = t.Tasa("c12.cuidado_hijos.tipo");
  l.cuidadoHijosNumerosa = t.Tasa("c12.cuidado_hijos.tipo.familia_numerosa");
  l.cuidadoHijosTope = t.Importe("c12.cuidado_hijos.maximo");
  l.cuidadoHijosTopeNumerosa = t.Importe("c12.cuidado_hijos.maximo.familia_numerosa");
  l.dosDescendientesRenta = Limite::Leer(t, "c12.dos_descendientes.renta");
  l.dosDescendientes = t.Tasa("c12.dos_descendientes.tipo");
  l.donativosLimite = t.Tasa("c12.donativos.limite");
  l.donativos = t.Tasa("c12.donativos.tipo");
  l.autoempleoEdad = t.Entero("c12.autoempleo.edad");
  l.autoempleo = t.Importe("c12.autoempleo");
  l.accionesNuevas = t.Tasa("c12.acciones.nuevas.tipo");
  l.accionesNuevasTope = t.Importe("c12.acciones.nuevas.maximo");
  l.accionesCotizan = t.Tasa("c12.acciones.cotizan.tipo");
  l.accionesCotizanTope = t.Importe("c12.acciones.cotizan.maximo");
  return l;
}

const LeyMinimos& Ley::MinimosAutonomicos(int comunidad, bool periodoAnterior) const {
  if (comunidad < 0 || comunidad >= kComunidadesLey) return minimos;
  const std::optional<LeyMinimos>& anteriores = minimosAnteriores[std::size_t(comunidad)];
  return periodoAnterior && anteriores ? *anteriores : minimosAutonomicos[std::size_t(comunidad)];
}

LeyInmobiliario LeyInmobiliario::Resolver(const TablaParametros& t) {
  LeyInmobiliario l;
  l.reduccionVivienda = t.Tasa("inmobiliario.reduccion.vivienda");
  l.reduccionIrregular = t.Tasa("inmobiliario.reduccion.irregular");
  l.imputacion = t.Tasa("inmobiliario.imputacion.tipo");
  l.imputacionRevisado = t.Tasa("inmobiliario.imputacion.tipo.revisado");
  l.baseSinCatastro = t.Tasa("inmobiliario.imputacion.base_sin_catastro");
  l.viviendaExenta = t.Importe("patrimonio.vivienda_habitual.exenta");
  l.usufructoMaximo = int(std::lround(t.Tasa("patrimonio.usufructo.maximo") * 100));
  l.usufructoMinimo = int(std::lround(t.Tasa("patrimonio.usufructo.minimo") * 100));
  l.usufructoEdad = t.Entero("patrimonio.usufructo.edad");
  return l;
}

LeyAmortizacion LeyAmortizacion::Resolver(const TablaParametros& t) {
  LeyAmortizacion l;
  l.tipo = t.Tasa("amortizacion.inmueble.tipo");
  return l;
}

LeyInformeGanancia LeyInformeGanancia::Resolver(const TablaParametros& t) {
  LeyInformeGanancia l;
  l.coeficientesHasta = t.Entero("ganancias.informe.coeficientes.hasta");
  l.dia1994 = t.Entero("ganancias.informe.coeficientes.dia_1994");
  l.tiposDesde = t.Entero("ganancias.informe.tipos.desde");
  return l;
}

LeyImportacion LeyImportacion::Resolver(const TablaParametros& t) {
  LeyImportacion l;
  l.retencionBonificados = t.Tasa("importacion.retencion_bonificados");
  l.discapacidad = t.Entero("importacion.discapacidad.grado");
  l.discapacidadSevera = t.Entero("importacion.discapacidad.grado_severo");
  l.maternidadEdad = t.Entero("importacion.maternidad.edad_maxima");
  l.maternidadMes = t.Importe("importacion.maternidad.mes_minimo");
  return l;
}

LeyEuro LeyEuro::Resolver(const TablaParametros& t) {
  LeyEuro l;
  l.pesetasPorEuro = t.Importe("euro.pesetas_por_euro");
  return l;
}

// ---- The scales ----
namespace {

// The brackets under `prefijo` ("escala.estatal.", "c13.escala."): bracket 1 from 0 with its rate
// alone, each one above with its lower limit, quota and rate, as long as the file gives a rate;
// returned highest first, as the working tables hold them.
template <class Tramo, class Hacer>
std::vector<Tramo> Tramos(const TablaParametros& t, const QString& prefijo, Hacer hacer) {
  std::vector<Tramo> tramos;
  for (int n = 1;; ++n) {
    const QString b = prefijo + QString::number(n) + u'.';
    if (!t.Buscar(b + QLatin1String("tipo"))) break;
    const QByteArray tipo = (b + QLatin1String("tipo")).toLatin1();
    if (n == 1) {
      tramos.push_back(hacer(Limite{Currency(), Comparacion::MayorOIgual}, Currency(), t.Tasa(tipo.constData())));
      continue;
    }
    const QByteArray cuota = (b + QLatin1String("cuota")).toLatin1();
    tramos.push_back(hacer(Limite::Leer(t, b + QLatin1String("desde")), t.Importe(cuota.constData()), t.Tasa(tipo.constData())));
  }
  std::reverse(tramos.begin(), tramos.end());
  return tramos;
}

std::vector<TramoRenta> EscalaRenta(const TablaParametros& t, const QString& prefijo) {
  // The rate in per cent, as the quota boxes show it.
  std::vector<TramoRenta> tramos = Tramos<TramoRenta>(t, prefijo, [](Limite desde, Currency cuota, double tipo) {
    return TramoRenta{desde.valor, cuota, Currency::DesdeDouble(tipo * 100), desde.comparacion};
  });
  // The working tables have always had a row of zeros after the bracket from 0.
  if (!tramos.empty()) tramos.push_back(TramoRenta{});
  return tramos;
}

std::vector<TramoPatrimonio> EscalaPatrimonio(const TablaParametros& t, const QString& prefijo) {
  // In double precision, as the wealth-tax quota works: the amounts' four decimals are exact there.
  return Tramos<TramoPatrimonio>(t, prefijo, [](Limite desde, Currency cuota, double tipo) {
    return TramoPatrimonio{desde.valor.ADouble(), cuota.ADouble(), tipo, desde.comparacion};
  });
}

}  // namespace

std::optional<EscalasEjercicio> LeerEscalas(const TablaParametros& t) {
  if (!t.Buscar(QStringLiteral("escala.estatal.1.tipo"))) return std::nullopt;
  // With the state scale the file gives the general regional and the state wealth-tax ones too
  // (error 5 when it does not).
  (void)t.Tasa("escala.autonomica.1.tipo");
  (void)t.Tasa("patrimonio.escala.1.tipo");
  EscalasEjercicio e;
  e.estatal = EscalaRenta(t, QStringLiteral("escala.estatal."));
  e.autonomicaGeneral = EscalaRenta(t, QStringLiteral("escala.autonomica."));
  e.patrimonioEstatal = EscalaPatrimonio(t, QStringLiteral("patrimonio.escala."));
  for (int c = 0; c < kComunidadesLey; ++c) {
    const QString n = QStringLiteral("c%1.").arg(c, 2, 10, QLatin1Char('0'));
    if (auto tramos = EscalaRenta(t, n + QLatin1String("escala.")); !tramos.empty())
      e.autonomicas.push_back({c, std::move(tramos), EscalaRenta(t, n + QLatin1String("anterior.escala."))});
    if (auto tramos = EscalaPatrimonio(t, n + QLatin1String("patrimonio.escala.")); !tramos.empty())
      e.patrimonios.push_back({c, std::move(tramos)});
  }
  return e;
}

Ley Ley::Resolver(const TablaParametros& t) {
  Ley l;
  l.tabla = &t;
  // income, base reductions, the liquidation and the state deductions
  l.trabajo = LeyTrabajo::Resolver(t);
  l.ahorro = LeyAhorro::Resolver(t);
  l.deducciones = LeyDeducciones::Resolver(t);
  l.vivienda = LeyVivienda::Resolver(t);
  l.actividades = LeyActividades::Resolver(t);
  l.estimacion = LeyEstimacion::Resolver(t);
  l.pensiones = LeyPensiones::Resolver(t);
  l.conjunta = LeyConjunta::Resolver(t);
  l.familia = LeyFamilia::Resolver(t);
  l.obligacion = LeyObligacion::Resolver(t);
  l.inversiones = LeyInversiones::Resolver(t);
  for (int c = 0; c < kComunidadesLey; ++c) {
    const QString n = QStringLiteral("c%1.cambio.").arg(c, 2, 10, QLatin1Char('0'));
    if (!t.Buscar(n + QLatin1String("mes"))) continue;
    l.cambios[std::size_t(c)] = {t.Entero((n + QLatin1String("mes")).toLatin1().constData()),
                                 t.Entero((n + QLatin1String("dia")).toLatin1().constData())};
  }
  l.ganancias = LeyGanancias::Resolver(t);
  l.inmobiliario = LeyInmobiliario::Resolver(t);
  l.amortizacion = LeyAmortizacion::Resolver(t);
  l.derivadosAgrarios = LeyDerivadosAgrarios::Resolver(t);
  l.entradaModulos = LeyEntradaModulos::Resolver(t);
  l.informeGanancia = LeyInformeGanancia::Resolver(t);
  l.importacion = LeyImportacion::Resolver(t);
  l.euro = LeyEuro::Resolver(t);

  // minimums, family items, wealth tax; each community's figures
  l.minimos = LeyMinimos::Resolver(t, QStringLiteral("minimo."), nullptr);
  for (int c = 0; c < kComunidadesLey; ++c)
    l.minimosAutonomicos[std::size_t(c)] =
        LeyMinimos::Resolver(t, QStringLiteral("c%1.minimo.").arg(c, 2, 10, QLatin1Char('0')), &l.minimos);
  for (int c = 0; c < kComunidadesLey; ++c) {
    const QString prefijo = QStringLiteral("c%1.anterior.minimo.").arg(c, 2, 10, QLatin1Char('0'));
    for (const Parametro& p : t.Todos())
      if (p.nombre.startsWith(prefijo)) {
        l.minimosAnteriores[std::size_t(c)] = LeyMinimos::Resolver(t, prefijo, &l.minimos);
        break;
      }
  }
  l.familiaAutonomica = LeyFamiliaAutonomica::Resolver(t);
  l.patrimonio = LeyPatrimonio::Resolver(t);
  l.madrid = LeyMadrid::Resolver(t);
  l.escalas = LeerEscalas(t);
  return l;
}

const Ley* LeyDeEjercicio(int ejercicio) {
  const TablaParametros* t = ParametrosDeEjercicio(ejercicio);
  return t ? &t->Resueltos<Ley>() : nullptr;
}

const EscalasEjercicio* EscalasDeEjercicio(int ejercicio) {
  const Ley* l = LeyDeEjercicio(ejercicio);
  return l && l->escalas ? &*l->escalas : nullptr;
}

}  // namespace vex
