#pragma once
// The figures of the law that the calculation applies in a fiscal year, resolved once from its
// edition's parameter file (editions/fyNNNN/parametros.csv, through editions/parametros.h) into
// typed fields. Calculators read them from the run state (`EstadoCalculo::Ley()`), never by name
// and never as literals; box numbers are not figures of the law and stay in the code.
//
// A figure the law of a year does not have is an empty value in that year's file and an empty
// optional here. Each member names the row of the file it comes from.
//
// A limit is a `Limite`: the figure with the comparison its row gives (the token its meaning opens with),
// and every test of an amount against a limit of the law is its `Cumple`, never a comparison the
// code assumes.
#include <array>
#include <optional>

#include "editions/comparacion.h"
#include "editions/escalas.h"
#include "editions/parametros.h"
#include "platform/base/currency.h"

namespace vex {

// The amount stands to the limit as the comparison says; without a comparison nothing holds.
constexpr bool Cumple(Currency importe, Comparacion comparacion, Currency limite) {
  switch (comparacion) {
    case Comparacion::Menor: return importe < limite;
    case Comparacion::MenorOIgual: return importe <= limite;
    case Comparacion::Mayor: return importe > limite;
    case Comparacion::MayorOIgual: return importe >= limite;
    case Comparacion::Ninguna: break;
  }
  return false;
}

// A limit of the law as its row gives it: the figure, and how an amount must stand to it for the
// rule the row states to hold. Ages, days and degrees are limits too, in whole units.
struct Limite {
  Currency valor;
  Comparacion comparacion = Comparacion::Ninguna;

  constexpr bool Cumple(Currency importe) const { return vex::Cumple(importe, comparacion, valor); }
  // The limit for each of n (members of a family), compared alike.
  Limite Por(Currency n) const { return {Currency::DesdeDouble(valor.ADouble() * n.ADouble()), comparacion}; }

  // The row `nombre`; error 5 when it gives no comparison or no figure.
  static Limite Leer(const TablaParametros& t, const char* nombre);
  static Limite Leer(const TablaParametros& t, const QString& nombre);
  // The same, none when the year's value is empty.
  static std::optional<Limite> LeerOpcional(const TablaParametros& t, const char* nombre);
};

// Community codes 0 to 20 (20: a non-resident's column).
inline constexpr int kComunidadesLey = 21;

// Work income (Ley 35/2006, arts. 19 and 20).
struct LeyTrabajo {
  Currency otrosGastos;                  // trabajo.otros_gastos
  Currency otrosGastosMovilidad;         // trabajo.otros_gastos.movilidad
  Currency gastosDiscapacidad;           // trabajo.gastos.discapacidad
  Currency gastosDiscapacidadAsistencia; // trabajo.gastos.discapacidad.asistencia_o_65
  Currency defensaJuridica;              // trabajo.defensa_juridica.maximo
  Currency colegiosProfesionales;        // trabajo.colegios_profesionales.maximo
  Currency reduccionMaxima;              // trabajo.reduccion.maxima
  Limite reduccionLimiteInferior;        // trabajo.reduccion.limite_inferior
  Limite reduccionLimiteSuperior;        // trabajo.reduccion.limite_superior
  double reduccionCoeficiente = 0;       // trabajo.reduccion.coeficiente
  Limite reduccionOtrasRentas;           // trabajo.reduccion.otras_rentas
  Currency andaluciaDefensaJuridica;     // c01.defensa_juridica.maximo (box 1856)

  static LeyTrabajo Resolver(const TablaParametros& t);
};

// The personal and family minimums of one scope: the state's (minimo.*, Ley 35/2006, arts. 57
// to 60) or a community's (cNN.minimo.*, which gives only what the community changes).
struct LeyMinimos {
  Currency contribuyente;        // minimo.contribuyente
  Currency contribuyente65;      // minimo.contribuyente.desde_65; contribuyente when not given
  Currency edad65;               // minimo.contribuyente.mas_65
  Currency edad75;               // the total of both increases: mas_65 + minimo.contribuyente.mas_75
  Currency descendiente[4];      // minimo.descendiente.1 .. .4 (fourth and later)
  Currency menorTres;            // minimo.descendiente.menor_3
  Currency ascendiente;          // minimo.ascendiente
  Currency ascendiente75;        // the total: ascendiente + minimo.ascendiente.mas_75
  Currency discapacidad;         // minimo.discapacidad (33 % to 64 %)
  Currency discapacidadGrave;    // minimo.discapacidad.65
  Currency asistencia;           // minimo.discapacidad.asistencia
  // The member's own-return personal minimum: cNN.minimo.miembro_propia, the state's when not given.
  Currency contribuyenteMiembro;

  // The figures under `prefijo`, each missing one taken from `base`.
  static LeyMinimos Resolver(const TablaParametros& t, const QString& prefijo, const LeyMinimos* base);
};

// The personal and family items that the taxpayer reading and the member walk write for the
// communities' rules (each community's own act).
struct LeyFamiliaAutonomica {
  Currency monoparental;                // c01.monoparental (box 708)
  Currency monoparentalAscendiente75;   // c01.monoparental.ascendiente_75
  Currency canariasMonoparental;        // c05.monoparental (box 1576)
  Currency mayor70;                     // c02.mayor_70 (box 2018)
  Currency mayor75;                     // c07.mayor_75 (box 1411)
  Currency mayor65Discapacidad65;       // c08.discapacidad.mayor_65.grave (boxes 1529, 744)
  Currency discapacidadPersona;         // c08.discapacidad (boxes 1529, 744)
  Currency balearesDiscapacidad;        // c04.discapacidad (box 1593)
  Currency balearesDiscapacidadGrave;   // c04.discapacidad.grave_o_psiquica
  Currency balearesDiscapacidadAnterior;       // c04.discapacidad.periodo_anterior
  Currency balearesDiscapacidadGraveAnterior;  // c04.discapacidad.grave_o_psiquica.periodo_anterior
  Currency murciaAscendiente;           // c13.ascendiente.mayor_75_o_discapacidad (box 3201)
  Currency canariasDiscapacidad;        // c05.discapacidad.familiar (box 1579)
  Currency riojaDescendiente;           // c16.discapacidad.descendiente
  Currency riojaDescendienteGrave;      // c16.discapacidad.descendiente.65
  Currency riojaDescendienteCompartido; // c16.discapacidad.descendiente_compartido.65
  // Castilla y León's birth deduction (box 1644) by birth order 1, 2, 3 and later, and for a
  // resident of a small municipality (the person's record's mark).
  Currency nacimiento[3];               // c08.nacimiento.1 .. .3
  Currency nacimientoAlto[3];           // c08.nacimiento.rural.1 .. .3: a small municipality (box 2592 = 2)
  Currency andaluciaNacimiento, andaluciaNacimientoMultiple;  // c01.nacimiento, .multiple (box 784)
  Currency castillaLaManchaNacimiento[3];  // c07.nacimiento.1 .. .3 (box 1864)
  Currency murciaHijos[3];              // c13.hijos.1 .. .3 (box 3201)
  Currency valenciaConciliacion;        // c17.conciliacion (box 751)
  double valenciaConciliacionMes = 0;   // its twelfth, to four decimals
  // Galicia's children (box 1617): the two base limits, the amount, and the amounts of the two
  // years after the birth by birth order.
  Currency galiciaRenta, galiciaRentaBaja, galiciaHijo, galiciaHijoOrden[3];  // c11.hijos.*
  // A community's nursery deduction (cNN.guarderia.*): rate and cap for each child, the cap of a
  // child who turns 3 (the whole cap when not given), and the rate and cap of a depopulated area.
  struct Guarderia {
    double tipo = 0, tipoDespoblamiento = 0;
    Currency maximo, maximoTresAnios, maximoDespoblamiento;
  };
  std::array<Guarderia, kComunidadesLey> guarderia{};
  // The member walk's other regional items.
  Currency aragonNacimientoDiscapacidad;       // c02.nacimiento.discapacidad (box 710)
  Currency canariasNacimientoDiscapacidad[2];  // c05.nacimiento.discapacidad.1, .2 (box 715)
  Currency castillaLeonFamiliarMayor65;        // c08.discapacidad.familiar.mayor_65 (box 1530)
  Currency castillaLeonFamiliar;               // c08.discapacidad.familiar
  Currency asturiasCuidado;                    // c03.cuidado_hijos (box 3091)
  int asturiasCuidadoEdad = 0;                 // c03.cuidado_hijos.edad
  // A school-material cap by the bases of the return: up to renta[0] the first cap, up to
  // renta[1] the second, up to renta[2] the third, none above; a large family's cap whatever
  // its bases.
  struct TramosMaterial {
    Currency renta[3], tope[3], numerosa;
  };
  TramosMaterial asturiasMaterialConjunta;     // c03.material_escolar.conjunta.* (box 417)
  TramosMaterial asturiasMaterialIndividual;   // c03.material_escolar.individual.*
  Currency balearesMaterial;                   // c04.material_escolar.maximo (box 1121)
  Currency extremaduraMaterial;                // c10.material_escolar (box 124)
  double andaluciaMaterialTipo = 0;            // c01.material_escolar.tipo (box 3186)
  Currency andaluciaMaterial;                  // c01.material_escolar.maximo

  static LeyFamiliaAutonomica Resolver(const TablaParametros& t);
};

// The state's family deductions of the quota (Ley 35/2006, arts. 81 and 81 bis); the monthly
// figures are the year's twelfths.
struct LeyFamilia {
  Currency maternidadMes;            // familia.maternidad.mensual
  double guarderiaMes = 0;           // familia.guarderia / 12
  int guarderiaMesesUltimo = 0;      // familia.guarderia.meses_ultimo_ano
  Currency numerosa, numerosaMes;    // familia.numerosa.general
  Currency numerosaEspecial, numerosaEspecialMes;  // familia.numerosa.especial
  Currency discapacidad, discapacidadMes;          // familia.discapacidad
  Limite rentasMiembro;              // familia.rentas_maximas
  Limite rentasDeclaracion;          // familia.rentas_declaracion (a member with a return of his own)
  Limite rentasConyugeDiscapacitado;    // familia.discapacidad.conyuge.rentas

  static LeyFamilia Resolver(const TablaParametros& t);
};

// The limits under which a return is not due (Ley 35/2006, art. 96.2): an individual column
// under both keeps the exemption from filing of box 1158.
struct LeyObligacion {
  Limite trabajo;              // obligacion.trabajo
  Limite capitalGanancias;     // obligacion.capital_ganancias
  double primerPlazo = 0;      // obligacion.pago.primer_plazo: the first of two instalments

  static LeyObligacion Resolver(const TablaParametros& t);
};

// The reductions of the joint return (Ley 35/2006, art. 84.2.3.º and 4.º).
struct LeyConjunta {
  Currency matrimonio;      // conjunta.reduccion.matrimonio
  Currency monoparental;    // conjunta.reduccion.monoparental

  static LeyConjunta Resolver(const TablaParametros& t);
};

// ---- Capital gains ----
// The transitional reduction of gains on elements acquired before 1995, the exemptions of the
// gains and the taxi-licence reduction (Ley 35/2006). Days are yyyymmdd numbers.
struct LeyGanancias {
  Currency limiteTransmisiones;  // ganancias.transitoria.limite
  int fechaTransitoria = 0;      // ganancias.transitoria.fecha
  int anosHasta = 0;             // ganancias.transitoria.anos_hasta
  int anosExentos = 0;           // ganancias.transitoria.anos_exentos
  // Yearly rates by category: real estate ("I"), listed shares ("A", "K"), other elements ("G");
  // the second set for transmissions before 1996.
  double inmuebles = 0, acciones = 0, otros = 0;                   // ganancias.transitoria.*
  double inmueblesAnterior = 0, accionesAnterior = 0, otrosAnterior = 0;  // ganancias.transitoria.anterior.*
  Currency limiteVitalicias;   // ganancias.vitalicias.limite
  double exencionVivienda2012 = 0;  // ganancias.vivienda2012.exencion
  int vivienda2012Desde = 0, vivienda2012Hasta = 0;  // ganancias.vivienda2012.desde / hasta
  int fechaTaxi = 0;           // ganancias.taxi.fecha

  static LeyGanancias Resolver(const TablaParametros& t);
};

// The wealth tax (Ley 19/1991 and the communities' acts).
struct LeyPatrimonio {
  Currency minimoExento;          // patrimonio.minimo_exento
  Limite obligadoPorBienes;       // patrimonio.obligado.bienes
  double limiteBase = 0;          // patrimonio.limite.base
  double limiteReduccion = 0;     // patrimonio.limite.reduccion_maxima
  double cuotaMinima = 0;         // the share of the quota the limit leaves: 1 - limiteReduccion
  double ceutaMelilla = 0;        // patrimonio.ceuta_melilla
  double cataluniaProtegido = 0;  // c09.patrimonio.bonificacion.protegido
  double cataluniaOtros = 0;      // c09.patrimonio.bonificacion.otros
  double galiciaEmpresa = 0;      // c11.patrimonio.deduccion.empresa
  Currency galiciaEmpresaMaxima;  // c11.patrimonio.deduccion.empresa.maxima
  // By community code, the share of the quota that its bonus takes (cNN.patrimonio.bonificacion);
  // 0 where it has none.
  std::array<double, kComunidadesLey> bonificacion{};

  static LeyPatrimonio Resolver(const TablaParametros& t);
};

// The reductions of the net income of economic activities (Ley 35/2006, art. 32).
struct LeyActividades {
  Currency basica;               // actividades.reduccion.basica
  Currency adicional;            // actividades.reduccion.adicional
  Limite tramoDesde;             // actividades.reduccion.tramo_desde
  Limite tramoHasta;             // actividades.reduccion.tramo_hasta
  double pendiente = 0;          // actividades.reduccion.pendiente
  Limite otrasRentas;            // actividades.reduccion.otras_rentas
  Limite trabajoMaximo;          // actividades.reduccion.trabajo_maximo
  Currency discapacidad;         // actividades.reduccion.discapacidad
  Currency discapacidadGrave;    // actividades.reduccion.discapacidad.grave
  Currency pequenas;             // actividades.pequenas.reduccion
  Limite pequenasDesde;          // actividades.pequenas.desde
  Limite pequenasHasta;          // actividades.pequenas.hasta
  double pendientePequenas = 0;  // actividades.pequenas.pendiente
  Currency limiteConjunto;       // actividades.reduccion.limite_conjunto
  double inicio = 0;             // actividades.inicio.reduccion
  Currency inicioMaximoPartida;  // actividades.inicio.rendimiento_maximo
  std::optional<Currency> inicioMaximo;  // actividades.inicio.maxima (empty before 2022)
  double gastosMaximos = 0;      // actividades.reduccion.gastos_maximos (of the gross income)

  static LeyActividades Resolver(const TablaParametros& t);
};

// ---- Net yield of economic activities ----
// The figures that turn an activity's rows into its net yield: the simplified direct estimation's
// hard-to-justify expenses, and the objective estimation of the year's module order (modules and
// the agricultural net-yield formula). The module headings' own yields are rows of LegalRenta.
struct LeyEstimacion {
  // Direct estimation, simplified form.
  double dificilJustificacion = 0;      // estimacion.directa.dificil_justificacion
  Currency dificilJustificacionMaxima;  // estimacion.directa.dificil_justificacion.maximo
  // Modules.
  double excesoIndice = 0;           // estimacion.modulos.exceso.indice
  double modulosReduccion = 0;       // estimacion.modulos.reduccion_general
  double modulosReduccionFila = 0;   // estimacion.modulos.reduccion_fila
  double lorca = 0;                  // estimacion.modulos.lorca
  double lorcaMaxima = 0;            // estimacion.modulos.lorca.maxima
  double inicioPrimero = 0;          // estimacion.modulos.inicio.primero
  double inicioSegundo = 0;          // estimacion.modulos.inicio.segundo
  double inicioPrimeroDiscapacidad = 0;  // estimacion.modulos.inicio.primero.discapacidad
  double inicioSegundoDiscapacidad = 0;  // estimacion.modulos.inicio.segundo.discapacidad
  int inicioGradoDiscapacidad = 0;   // estimacion.modulos.inicio.discapacidad.grado
  // Agriculture, livestock and forestry.
  double gasoleo = 0;                // estimacion.agraria.gasoleo
  double plasticos = 0;              // estimacion.agraria.plasticos
  double mediosAjenos = 0;           // estimacion.agraria.medios_ajenos.indice
  double arrendadas = 0;             // estimacion.agraria.arrendadas.indice
  double pequenaEmpresa = 0;         // estimacion.agraria.pequena_empresa.indice
  Limite pequenaEmpresaLimite;       // estimacion.agraria.pequena_empresa.limite
  double ecologica = 0;              // estimacion.agraria.ecologica.reduccion
  double forestal = 0;               // estimacion.agraria.forestal.reduccion
  double energeticos = 0;            // estimacion.agraria.energeticos.reduccion
  double agrariaReduccion = 0;       // estimacion.agraria.reduccion_general
  double jovenes = 0;                // estimacion.agraria.jovenes.reduccion
  double agrariaReduccionFila = 0;   // estimacion.agraria.reduccion_fila

  static LeyEstimacion Resolver(const TablaParametros& t);
};

// The state part of the savings scale (Ley 35/2006, art. 66.1): brackets up to `hasta`, rates,
// and the quota reached at each limit (worked out from the brackets below).
struct LeyAhorro {
  Limite hasta[3];                     // ahorro.estatal.1.hasta .. .3.hasta (the third empty before 2021)
  int tramos = 0;                      // 3, or 4 with the third limit
  double tipo[4] = {};                 // ahorro.estatal.1.tipo .. .4.tipo
  Currency cuota[3];                   // the quota at each limit
  // The share of one component of the savings base that the other's negative balance may offset.
  double compensacion = 0;             // ahorro.compensacion

  static LeyAhorro Resolver(const TablaParametros& t);
};

// The state's quota deductions of the liquidation (Ley 35/2006, arts. 68 and 69, its
// transitional provisions, and Ley 49/2002 for donations).
struct LeyDeducciones {
  double ceutaMelilla = 0;              // deducciones.ceuta_melilla
  // The state's share of an undue deduction by the years it comes from (the regional part was
  // 15 % and then 33 % of the quota): deducciones.indebidas.estatal.1997, .2002.
  double indebidasEstatal1997 = 0, indebidasEstatal2002 = 0;
  double patrimonioHistorico = 0;       // deducciones.patrimonio_historico
  double limiteBaseGeneral = 0;         // deducciones.limite.base (donations and heritage, of the base)
  double limiteDonacionesAB = 0;        // deducciones.donaciones.limite.prioritarias
  Currency franquiciaDonaciones;        // deducciones.donaciones.primeros
  double donacionPrimeros = 0;          // deducciones.donaciones.primeros.tipo
  double donacionPrimerosPrioritaria = 0;  // deducciones.donaciones.primeros.tipo.prioritarias
  double donacionResto = 0;             // deducciones.donaciones.resto.tipo
  double donacionRestoRecurrente = 0;   // deducciones.donaciones.resto.tipo.recurrentes
  double donacionRestoPrioritaria = 0;  // deducciones.donaciones.resto.tipo.prioritarias
  double donacionRestoPrioritariaRecurrente = 0;  // deducciones.donaciones.resto.tipo.prioritarias.recurrentes
  Currency partidosMaximo;              // deducciones.partidos.maximo
  Limite alquilerBaseMaxima;            // deducciones.alquiler.base_maxima
  Limite alquilerBaseReduccion;         // deducciones.alquiler.base_desde
  Currency alquilerMaximo;              // deducciones.alquiler.maximo
  double alquilerPendiente = 0;         // deducciones.alquiler.pendiente
  double alquilerTipo = 0;              // deducciones.alquiler.tipo
  Currency nuevasEmpresasMaximo;        // deducciones.nuevas_empresas.maximo
  double nuevasEmpresasTipo = 0;        // deducciones.nuevas_empresas.tipo
  double reservaCanarias = 0;           // deducciones.reserva_canarias.limite
  double beneficiosReinvertidos = 0;    // deducciones.beneficios_reinvertidos
  double beneficiosReinvertidosReducido = 0;  // deducciones.beneficios_reinvertidos.reducido
  Currency anualidadesIncremento;       // deducciones.anualidades.incremento (the minimum's increase of the annuity rule)
  double eficiencia = 0;                // deducciones.eficiencia.tipo
  Currency eficienciaAnual;             // deducciones.eficiencia.base_anual
  Currency eficienciaAcumulada;         // deducciones.eficiencia.base_acumulada
  double eficienciaDemanda = 0;         // deducciones.eficiencia.demanda.tipo (works block O)
  Currency eficienciaDemandaMaxima;     // deducciones.eficiencia.demanda.base_maxima
  double eficienciaConsumo = 0;         // deducciones.eficiencia.consumo.tipo (works block Q)
  Currency eficienciaConsumoMaxima;     // deducciones.eficiencia.consumo.base_maxima
  double donacionFundaciones = 0;       // deducciones.donaciones.fundaciones.tipo
  double partidos = 0;                  // deducciones.partidos.tipo

  static LeyDeducciones Resolver(const TablaParametros& t);
};

// The main-home deduction of the transitional regime (Ley 35/2006, transitional provision 18, and
// arts. 68.1 and 78.1 in their 2012 wording), with Cataluña's own rates (rows c09.vivienda.*).
struct LeyVivienda {
  struct Grupo {
    Currency maximo, tramo;          // vivienda.<group>.maximo, .tramo
    double estatal = 0, autonomico = 0;  // vivienda.<group>.tipo, .tipo.autonomico
  };
  Grupo adquisicion, obras;          // vivienda.adquisicion.*, vivienda.obras.*
  double catalunaIncrementado = 0;   // c09.vivienda.tipo.incrementado
  Limite catalunaRenta;              // c09.vivienda.renta
  int catalunaEdad = 0;              // c09.vivienda.edad (up to that age)
  double catalunaObras = 0, catalunaObrasIncrementado = 0;  // c09.vivienda.obras.tipo, .tipo.incrementado

  static LeyVivienda Resolver(const TablaParametros& t);
};

// The Comunidad de Madrid's deductions (Decreto Legislativo 1/2010 de la Comunidad de Madrid,
// arts. 4 to 15); rows c12.*.
struct LeyMadrid {
  Currency nacimiento, nacimientoMultiple, adopcionPareja;  // c12.nacimiento, .multiple, .pareja
  Currency adopcionInternacional;                           // c12.adopcion_internacional
  Currency acogimientoMenor, acogimientoDosMenores, acogimientoMenorMas;  // c12.acogimiento_menores.*
  Currency acogimientoMayores;                              // c12.acogimiento_mayores
  Limite baseIndividual, baseConjunta, rentasConyuges;      // c12.limite.*: the family test
  Limite baseAcogimientoIndividual, baseAcogimientoConjunta;  // c12.limite.acogimiento_alquiler.*
  int alquilerEdad = 0, alquilerEdadDesempleado = 0;        // c12.alquiler.edad, .edad.desempleado
  double alquilerParteBase = 0, alquilerTipo = 0;           // c12.alquiler.parte_base, .tipo
  Currency alquilerUmbral, alquilerTope;                    // c12.alquiler.base_maxima, .base_maxima.conjunta
  double escolaridad = 0, idiomas = 0, vestuario = 0;       // c12.educacion.*.tipo
  Currency escolaridadTope, escolaridadTopeMenor, idiomasVestuarioTope;  // c12.educacion.*.maximo
  Limite rentaPorMiembro;                                   // c12.educacion.renta_por_miembro
  double cuidadoHijos = 0, cuidadoHijosNumerosa = 0;          // c12.cuidado_hijos.tipo, .tipo.monoparental
  Currency cuidadoHijosTope, cuidadoHijosTopeNumerosa;        // c12.cuidado_hijos.maximo, .maximo.monoparental
  Limite dosDescendientesRenta;                             // c12.dos_descendientes.renta
  double dosDescendientes = 0;                              // c12.dos_descendientes.tipo
  double donativosLimite = 0, donativos = 0;                // c12.donativos.limite, .tipo
  int autoempleoEdad = 0;                                   // c12.autoempleo.edad
  Currency autoempleo;                                      // c12.autoempleo
  double accionesNuevas = 0, accionesCotizan = 0;           // c12.acciones.nuevas.tipo, .cotizan.tipo
  Currency accionesNuevasTope, accionesCotizanTope;         // c12.acciones.nuevas.maximo, .cotizan.maximo

  static LeyMadrid Resolver(const TablaParametros& t);
};

// The reductions for contributions to social-welfare systems (Ley 35/2006, arts. 51 to 53).
struct LeyPensiones {
  Currency propias;            // pensiones.propias.maximo
  Currency general;            // pensiones.limite.maximo (also the cap of each line and entry)
  double parteRendimientos = 0;  // pensiones.limite.rendimientos
  Currency conyuge;            // pensiones.conyuge.maximo
  Limite rentaConyuge;         // pensiones.conyuge.rentas
  Currency discapacidad;       // pensiones.discapacidad.maximo (boxes 42, 694 and 686)

  static LeyPensiones Resolver(const TablaParametros& t);
};

// The business-investment deductions of an activity (Ley 35/2006, art. 68.2, which applies the
// corporate-tax incentives, and Ley 20/1991, art. 94, for the Canary Islands): the share of the
// quota each group may take and the rates of a row that gives none. A rate of 1 in the code is
// the row's amount taken as the deduction itself (the deductions of fixed amounts).
struct LeyInversiones {
  double limite = 0;                     // inversiones.limite (the general group)
  double limiteIncrementado = 0;         // inversiones.limite.incrementado
  double umbralIncremento = 0;           // inversiones.limite.umbral: the innovation share of the quota above which it holds
  Comparacion umbralComparacion = Comparacion::Ninguna;  // how the innovation deductions stand to that share
  double innovacion = 0;                 // inversiones.innovacion.tipo ("IT")
  double cine = 0;                       // inversiones.cine.tipo ("PC")
  double acontecimientos = 0;            // inversiones.acontecimientos.tipo ("AO", "GP", "TR", "US", "MP")
  double canariasLimite = 0;             // inversiones.canarias.limite
  double canariasLimiteIncrementado = 0; // inversiones.canarias.limite.incrementado
  double canariasInnovacion = 0;         // inversiones.canarias.innovacion.tipo
  // Film productions in the Canary Islands ("PC"): one rate up to the tranche of the base, another above it.
  double canariasCine = 0;               // inversiones.canarias.cine.tipo
  double canariasCineExceso = 0;         // inversiones.canarias.cine.tipo.exceso
  Currency canariasCineTramo;            // inversiones.canarias.cine.tramo
  double canariasActivos = 0;            // inversiones.canarias.activos_fijos.tipo ("AF")
  double canariasActivosLimite = 0;      // inversiones.canarias.activos_fijos.limite
  double canariasActivosAnterioresLimite = 0;  // inversiones.canarias.activos_fijos.limite.anteriores
  int canariasActivosAnteriores = 0;     // inversiones.canarias.activos_fijos.anios_anteriores

  static LeyInversiones Resolver(const TablaParametros& t);
};

// Real estate: the reductions of rental income (Ley 35/2006, art. 23.2 and 23.3), the imputed
// income of properties at the owner's disposal (art. 85.1) and the wealth-tax values of homes and
// usufructs (Ley 19/1991, arts. 4.Nueve and 20; Ley 29/1987, art. 26.a).
struct LeyInmobiliario {
  double reduccionVivienda = 0;     // inmobiliario.reduccion.vivienda
  double reduccionIrregular = 0;    // inmobiliario.reduccion.irregular
  double imputacion = 0;            // inmobiliario.imputacion.tipo
  double imputacionRevisado = 0;    // inmobiliario.imputacion.tipo.revisado
  double baseSinCatastro = 0;       // inmobiliario.imputacion.base_sin_catastro
  Currency viviendaExenta;          // patrimonio.vivienda_habitual.exenta (per column)
  // The usufruct's share of the value in whole percentage points: the maximum up to the age, one
  // point less for every year past it, never below the minimum.
  int usufructoMaximo = 0, usufructoMinimo = 0;  // patrimonio.usufructo.maximo, .minimo
  int usufructoEdad = 0;                         // patrimonio.usufructo.edad

  static LeyInmobiliario Resolver(const TablaParametros& t);
};

// The day from which a community's act changed the figures of the year (cNN.cambio.mes, .dia):
// a tax period that ended before it keeps the earlier ones. Month 0 where there is none.
struct FechaCambio {
  int mes = 0, dia = 0;
  bool Antes(int m, int d) const { return mes && (m < mes || (m == mes && d < dia)); }
};

// Depreciation of a let property (RD 439/2007, art. 14.2.a).
struct LeyAmortizacion {
  double tipo = 0;  // amortizacion.inmueble.tipo

  static LeyAmortizacion Resolver(const TablaParametros& t);
};

// Agricultural activities: the figures with which data entry derives a saved row's declaration
// columns (the staff amount by the staff index, the intensive index of product group 1, the feed
// index of the livestock columns), Anexo I of the year's Orden of the objective estimation.
struct LeyDerivadosAgrarios {
  struct Personal {
    Currency indice;  // agrarias.personal.indice_N
    double tasa = 0;  // agrarias.personal.tasa_N
  };
  Personal personal[3];
  double personalOtra = 0;  // agrarias.personal.tasa_otra
  Currency intensiva;       // agrarias.intensiva.indice
  Currency piensos;         // agrarias.piensos.indice

  static LeyDerivadosAgrarios Resolver(const TablaParametros& t);
};

// Business modules: the figures with which data entry turns hours, tables and days into module
// units, works out the employment incentive and derives a saved row's declaration columns
// (Anexo II of the year's Orden of the objective estimation).
struct LeyEntradaModulos {
  struct Tramo {
    double hasta = 0;  // modulos.escala.hasta_N (the last band has no limit)
    double tasa = 0;   // modulos.escala.tasa_N
  };
  Tramo escala[5];
  double incremento = 0;       // modulos.incentivo.incremento
  double pesoMenores = 0;      // modulos.personal.peso_menores
  double pesoFormacion = 0;    // modulos.personal.peso_formacion
  int horasConvenio = 0;       // modulos.personal.horas_convenio
  int horasNoAsalariado = 0;   // modulos.personal.horas_no_asalariado
  int plazasMesa = 0;          // modulos.mesas.plazas
  int diasEjercicio = 0;       // modulos.dias_ejercicio
  int unidadConsumo = 0;       // modulos.unidad.consumo
  int unidadDistancia = 0;     // modulos.unidad.distancia
  int unidadHorno = 0;         // modulos.unidad.horno
  struct Temporada {
    Currency indice;  // modulos.temporada.indice_N
    int dias = 0;     // modulos.temporada.dias_N
  };
  Temporada temporada[2];
  int temporadaOtra = 0;  // modulos.temporada.dias_otra

  static LeyEntradaModulos Resolver(const TablaParametros& t);
};

// ---- The worked gain of a transmission ----
// The calendar of the update coefficients and of the reduction rates, which the return's
// transmissions and the gains form's report of one row both follow. Days are yyyymmdd numbers.
struct LeyInformeGanancia {
  int coeficientesHasta = 0;  // ganancias.informe.coeficientes.hasta
  int dia1994 = 0;            // ganancias.informe.coeficientes.dia_1994
  int tiposDesde = 0;         // ganancias.informe.tipos.desde

  static LeyInformeGanancia Resolver(const TablaParametros& t);
};

// ---- The fiscal-data import ----
// What the import of the agency's records works out on its own.
struct LeyImportacion {
  double retencionBonificados = 0;  // importacion.retencion_bonificados
  // The family records.
  int discapacidad = 0;          // importacion.discapacidad.grado
  int discapacidadSevera = 0;    // importacion.discapacidad.grado_severo
  int maternidadEdad = 0;        // importacion.maternidad.edad_maxima
  Currency maternidadMes;        // importacion.maternidad.mes_minimo

  static LeyImportacion Resolver(const TablaParametros& t);
};

// ---- The peseta ----
// The irrevocable conversion rate of the peseta, for the earlier editions' converter.
struct LeyEuro {
  Currency pesetasPorEuro;  // euro.pesetas_por_euro

  static LeyEuro Resolver(const TablaParametros& t);
};

struct Ley {
  // ---- income, base reductions, the liquidation and the state deductions ----
  LeyTrabajo trabajo;
  LeyAhorro ahorro;
  LeyDeducciones deducciones;
  LeyVivienda vivienda;
  LeyActividades actividades;
  LeyEstimacion estimacion;
  LeyPensiones pensiones;
  LeyConjunta conjunta;
  LeyFamilia familia;
  LeyObligacion obligacion;
  LeyInversiones inversiones;
  std::array<FechaCambio, kComunidadesLey> cambios{};  // by community code
  LeyGanancias ganancias;
  LeyInmobiliario inmobiliario;
  LeyAmortizacion amortizacion;
  LeyDerivadosAgrarios derivadosAgrarios;
  LeyEntradaModulos entradaModulos;
  LeyInformeGanancia informeGanancia;
  LeyImportacion importacion;
  LeyEuro euro;

  // ---- minimums, family items, wealth tax; each community's figures ----
  LeyMinimos minimos;  // the state's
  // By community code: its own figures over the state's.
  std::array<LeyMinimos, kComunidadesLey> minimosAutonomicos;
  // By community code, the minimums of a period that ended before its act changed them
  // (cNN.anterior.minimo.*); empty where there are none.
  std::array<std::optional<LeyMinimos>, kComunidadesLey> minimosAnteriores;
  LeyFamiliaAutonomica familiaAutonomica;
  LeyPatrimonio patrimonio;
  LeyMadrid madrid;

  // ---- the scales: escala.estatal.*, escala.autonomica.* (the regional scale of a community
  // without its own), cNN.escala.* (c17.anterior.escala.*: Valencia's short period),
  // patrimonio.escala.*, cNN.patrimonio.escala.*; none when the file has no scales ----
  std::optional<EscalasEjercicio> escalas;

  // The table these figures come from: the regional module resolves each community's own
  // figures from it (calc/regional/bloques.h).
  const TablaParametros* tabla = nullptr;

  // The regional minimums of a community; `periodoAnterior` selects its earlier figures.
  const LeyMinimos& MinimosAutonomicos(int comunidad, bool periodoAnterior) const;

  static Ley Resolver(const TablaParametros& t);
};

// The figures of a fiscal year; null when its edition has no parameter file.
const Ley* LeyDeEjercicio(int ejercicio);
// The scales of a fiscal year; null when its file gives none.
const EscalasEjercicio* EscalasDeEjercicio(int ejercicio);
// The scales a parameter file gives (`Ley::escalas`); none without escala.estatal.1.tipo, error 5
// when it gives the state scale without the general regional or the state wealth-tax one.
std::optional<EscalasEjercicio> LeerEscalas(const TablaParametros& t);

}  // namespace vex
