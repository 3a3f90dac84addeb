#include "calc/core/comunidades.h"

#include <array>
#include <atomic>

#include "calc/core/estado_calculo.h"
#include "calc/core/familia_autonomica.h"
#include "editions/casillas.h"

namespace vex {

namespace {

using L = LectorAutonomico;
using K = CalculadoraAutonomica;

// One entry per community: code, name, loader, final calculator, early calculator, clearing
// group, total and its boxes, the passes it needs, and its member rules.
std::vector<DescriptorComunidad> Tabla() {
  std::vector<DescriptorComunidad> t;
  const auto d = [&](int codigo, const char* nombre, L lector, K calculadora, bool previas, std::vector<int> limpieza,
                     int total, std::vector<int> sumandos, bool repite, bool baseConjunta, bool primera,
                     bool discapacidad) {
    DescriptorComunidad& n = t.emplace_back();
    n.codigo = codigo;
    n.nombre = nombre;
    n.lector = lector;
    n.calculadora = calculadora;
    n.previas = previas;
    n.limpieza = std::move(limpieza);
    n.total = total;
    n.sumandos = std::move(sumandos);
    n.repitePrimeraPasada = repite;
    n.guardaBaseConjunta = baseConjunta;
    n.leePrimeraPasada = primera;
    // its disability and assistance amounts hold for every member, not only for the taxpayer
    if (discapacidad) n.discapacidadMiembros = DiscapacidadMiembros::Todos;
  };
  d(12, "Comunidad de Madrid", L::Resto, K::Autonomicas, false,
    {casilla::DED_ADOPCION_INTERNACIONAL_MADRID, casilla::DED_NACIMIENTO_MADRID,
     casilla::DED_ACOGIMIENTO_MAYORES_MADRID, casilla::DED_ACOGIMIENTO_MENORES_MADRID,
     casilla::DED_GASTOS_EDUCATIVOS_MADRID},
    casilla::DED_AUTONOMICAS_MADRID,
    {casilla::DED_NACIMIENTO_MADRID, casilla::DED_ADOPCION_INTERNACIONAL_MADRID,
     casilla::DED_ACOGIMIENTO_MENORES_MADRID, casilla::DED_ACOGIMIENTO_MAYORES_MADRID, casilla::DED_ALQUILER_MADRID,
     casilla::DED_GASTOS_EDUCATIVOS_MADRID, casilla::DED_DOS_DESCENDIENTES_MADRID, casilla::DED_NUEVAS_ENTIDADES_MADRID,
     casilla::DED_AUTOEMPLEO_MADRID, casilla::DED_MAB_MADRID, casilla::DED_DONATIVOS_CLUBES_MADRID,
     casilla::DED_CUIDADO_HIJOS_MADRID},
    true, true, true, true);
  d(4, "Illes Balears", L::Resto, K::Autonomicas, false,
    {casilla::DED_DISCAPACIDAD_BALEARES, casilla::DED_DISCAPACIDAD_FISICA_BALEARES, casilla::DED_LIBROS_TEXTO_BALEARES,
     casilla::DED_DISCAPACIDAD_PSIQUICA_BALEARES},
    casilla::DED_AUTONOMICAS_BALEARES,
    {casilla::DED_SOSTENIBILIDAD_VIVIENDA_BALEARES, casilla::DED_LIBROS_TEXTO_BALEARES, casilla::DED_IDIOMAS_BALEARES,
     casilla::DED_INVESTIGACION_BALEARES, casilla::DED_MECENAZGO_BALEARES, casilla::DED_ACCIONES_NUEVAS_BALEARES,
     casilla::DED_MECENAZGO_DEPORTIVO_BALEARES, casilla::DED_LENGUA_CATALANA_BALEARES,
     casilla::DED_DISCAPACIDAD_BALEARES, casilla::DED_ALQUILER_COLECTIVOS_BALEARES,
     casilla::DED_ESTUDIOS_FUERA_ISLA_BALEARES, casilla::DED_SEGURO_ALQUILER_BALEARES,
     casilla::DED_ALQUILER_TRASLADO_BALEARES, casilla::DED_TERCER_SECTOR_BALEARES, casilla::DED_CONCILIACION_BALEARES,
     casilla::DED_EMERGENCIAS_BALEARES, casilla::DED_HIPOTECA_VARIABLE_BALEARES},
    true, false, false, false);
  d(8, "Castilla y León", L::Autonomicas, K::Autonomicas, false,
    {casilla::DED_DONACIONES_PATRIMONIO_LEON, casilla::DED_INVERSION_PATRIMONIO_LEON, casilla::DED_CUIDADO_HIJOS_LEON,
     casilla::DED_DISCAPACIDAD_LEON, casilla::DED_DISCAPACIDAD_FAMILIAR_LEON},
    casilla::DED_AUTONOMICAS_LEON,
    {casilla::DED_DISCAPACIDAD_LEON, casilla::DED_VIVIENDA_JOVENES_RURAL_LEON, casilla::DED_DONACIONES_PATRIMONIO_LEON,
     casilla::DED_INVESTIGACION_LEON, casilla::DED_INVERSION_PATRIMONIO_LEON, casilla::DED_MOVILIDAD_LEON,
     casilla::DED_ALQUILER_JOVENES_LEON, casilla::DED_MEDIOAMBIENTE_LEON, casilla::DED_VIVIENDA_NUEVA_LEON,
     casilla::DED_EMPRENDIMIENTO_LEON, casilla::DED_REHABILITACION_ALQUILER_LEON, casilla::DED_PENDIENTE_APLICADA_LEON,
     casilla::DED_FAMILIA_APLICADA_LEON},
    true, true, true, false);
  d(17, "Comunitat Valenciana", L::Autonomicas, K::Autonomicas, true,
    {casilla::HIJOS_RENTAS_EXENTAS, casilla::DED_ALQUILER_VALENCIA, casilla::DED_ALQUILER_ACTIVIDAD_VALENCIA,
     casilla::DED_ASCENDIENTES_VALENCIA, casilla::ASCENDIENTES_VALENCIA, casilla::DED_MATERIAL_ESCOLAR_VALENCIA},
    casilla::DED_AUTONOMICAS_VALENCIA,
    {casilla::DED_NACIMIENTO_VALENCIA,
     casilla::DED_PARTO_MULTIPLE_VALENCIA,
     casilla::DED_HIJOS_DISCAPACITADOS_VALENCIA,
     casilla::DED_FAMILIA_NUMEROSA_VALENCIA,
     casilla::DED_GUARDERIA_VALENCIA,
     casilla::DED_CONCILIACION_VALENCIA,
     casilla::DED_MAYORES_DISCAPACIDAD_VALENCIA,
     casilla::DED_ASCENDIENTES_VALENCIA,
     casilla::DED_VIVIENDA_JOVENES_VALENCIA,
     casilla::DED_ALQUILER_REFERENCIA_VALENCIA,
     casilla::DED_VIVIENDA_DISCAPACIDAD_VALENCIA,
     casilla::DED_AYUDAS_VIVIENDA_VALENCIA,
     casilla::DED_ALQUILER_VALENCIA,
     casilla::DED_ALQUILER_ACTIVIDAD_VALENCIA,
     casilla::DED_DONACIONES_ECOLOGICAS_VALENCIA,
     casilla::DED_DONACIONES_BIENES_CULTURALES_VALENCIA,
     casilla::DED_PATRIMONIO_CULTURAL_VALENCIA,
     casilla::DED_PATRIMONIO_CULTURAL_TITULARES_VALENCIA,
     casilla::DED_LENGUA_VALENCIANA,
     casilla::DED_DOS_DESCENDIENTES_VALENCIA,
     casilla::DED_MATERIAL_ESCOLAR_VALENCIA,
     casilla::DED_OBRAS_VALENCIA,
     casilla::DED_OBRAS_PERIODO_VALENCIA,
     casilla::DED_OTROS_FINES_CULTURALES_VALENCIA,
     casilla::DED_ABONOS_CULTURALES_VALENCIA,
     casilla::DED_RENOVABLES_VALENCIA,
     casilla::DED_ERTE_VALENCIA,
     casilla::DED_VEHICULOS_VALENCIA,
     casilla::DED_DESPOBLAMIENTO_VALENCIA,
     casilla::DED_FINANCIACION_VIVIENDA_VALENCIA,
     casilla::DED_FERTILIDAD_VALENCIA},
    true, true, true, true);
  d(13, "Región de Murcia", L::Resto, K::Autonomicas, true,
    {casilla::DED_VIVIENDA_JOVENES_MURCIA, casilla::VIVIENDA_ANTERIOR_MURCIA, casilla::DED_RENOVABLES_MURCIA},
    casilla::DED_AUTONOMICAS_MURCIA,
    {casilla::DED_VIVIENDA_JOVENES_MURCIA, casilla::DED_DONATIVOS_MURCIA, casilla::DED_GUARDERIA_MURCIA,
     casilla::DED_RENOVABLES_MURCIA, casilla::DED_AHORRO_AGUA_MURCIA, casilla::DED_NUEVAS_ENTIDADES_MURCIA,
     casilla::DED_MAB_MURCIA, casilla::DED_MATERIAL_ESCOLAR_MURCIA, casilla::DED_BIOSANITARIA_MURCIA,
     casilla::DED_NACIMIENTO_MURCIA, casilla::DED_DISCAPACIDAD_MURCIA, casilla::DED_CONCILIACION_MURCIA,
     casilla::DED_ALQUILER_MURCIA, casilla::DED_MUJERES_TRABAJADORAS_MURCIA},
    true, false, false, false);
  d(6, "Cantabria", L::Resto, K::Autonomicas, true,
    {casilla::DED_ALQUILER_CANTABRIA, casilla::DED_CUIDADO_FAMILIARES_CANTABRIA, casilla::DED_DONATIVOS_CANTABRIA,
     casilla::DED_ACOGIMIENTO_CANTABRIA, casilla::DED_MONOPARENTAL_CANTABRIA},
    casilla::DED_AUTONOMICAS_CANTABRIA,
    {casilla::DED_ALQUILER_CANTABRIA, casilla::DED_CUIDADO_FAMILIARES_CANTABRIA,
     casilla::DED_OBRAS_PENDIENTES_CANTABRIA, casilla::DED_OBRAS_MEJORA_CANTABRIA, casilla::DED_DONATIVOS_CANTABRIA,
     casilla::DED_ACOGIMIENTO_CANTABRIA, casilla::DED_NUEVAS_ENTIDADES_CANTABRIA, casilla::DED_ENFERMEDAD_CANTABRIA,
     casilla::DED_GUARDERIA_CANTABRIA, casilla::DED_NACIMIENTO_CANTABRIA, casilla::DED_MONOPARENTAL_CANTABRIA,
     casilla::DED_GUARDERIA_DESPOBLAMIENTO_CANTABRIA, casilla::DED_INFLACION_CANTABRIA},
    true, false, false, false);
  d(11, "Galicia", L::Autonomicas, K::Autonomicas, false,
    {casilla::DED_NACIMIENTO_GALICIA, casilla::DED_FAMILIA_NUMEROSA_GALICIA, casilla::DED_ALQUILER_JOVENES_GALICIA,
     casilla::DED_CUIDADO_HIJOS_GALICIA},
    casilla::DED_AUTONOMICAS_GALICIA,
    {casilla::DED_NACIMIENTO_GALICIA, casilla::DED_FAMILIA_NUMEROSA_GALICIA, casilla::DED_CUIDADO_HIJOS_GALICIA,
     casilla::DED_AYUDA_TERCERAS_PERSONAS_GALICIA, casilla::DED_NUEVAS_TECNOLOGIAS_GALICIA,
     casilla::DED_ALQUILER_JOVENES_GALICIA, casilla::DED_ACOGIMIENTO_GALICIA, casilla::DED_NUEVAS_EMPRESAS_GALICIA,
     casilla::DED_ACCIONES_NUEVAS_GALICIA, casilla::DED_MAB_GALICIA, casilla::DED_INVESTIGACION_GALICIA,
     casilla::DED_RENOVABLES_GALICIA, casilla::DED_CENTROS_HISTORICOS_GALICIA, casilla::DED_EMPRESAS_AGRARIAS_GALICIA,
     casilla::DED_INCENDIOS_GALICIA, casilla::DED_PIROTECNICO_GALICIA, casilla::DED_EFICIENCIA_ENERGETICA_GALICIA,
     casilla::DED_DEPORTISTAS_GALICIA, casilla::DED_ALDEAS_GALICIA},
    true, true, true, true);
  d(7, "Castilla-La Mancha", L::Resto, K::Autonomicas, false,
    {casilla::DED_COOPERACION_MANCHA, casilla::DED_MAYORES_75_MANCHA, casilla::DED_ASCENDIENTES_75_MANCHA},
    casilla::DED_AUTONOMICAS_MANCHA,
    {casilla::DED_NACIMIENTO_MANCHA,
     casilla::DED_DISCAPACIDAD_CONTRIBUYENTE_MANCHA,
     casilla::DED_DISCAPACIDAD_FAMILIARES_MANCHA,
     casilla::DED_MAYORES_75_MANCHA,
     casilla::DED_ASCENDIENTES_75_MANCHA,
     casilla::DED_COOPERACION_MANCHA,
     casilla::DED_FAMILIA_NUMEROSA_MANCHA,
     casilla::DED_INVESTIGACION_MANCHA,
     casilla::DED_LIBROS_IDIOMAS_MANCHA,
     casilla::DED_ACOGIMIENTO_MENORES_MANCHA,
     casilla::DED_ACOGIMIENTO_MAYORES_MANCHA,
     casilla::DED_ALQUILER_JOVENES_MANCHA,
     casilla::DED_RESIDENCIA_RURAL_MANCHA,
     casilla::DED_VIVIENDA_RURAL_MANCHA,
     casilla::DED_TRASLADO_VIVIENDA_MANCHA,
     casilla::DED_MONOPARENTAL_MANCHA,
     casilla::DED_GUARDERIA_MANCHA,
     casilla::DED_DACION_PAGO_MANCHA,
     casilla::DED_ALQUILER_NUMEROSA_MANCHA,
     casilla::DED_ALQUILER_MONOPARENTAL_MANCHA,
     casilla::DED_ALQUILER_DISCAPACIDAD_MANCHA,
     casilla::DED_INTERESES_VIVIENDA_MANCHA,
     casilla::DED_INFLACION_MANCHA},
    true, false, false, false);
  d(1, "Andalucía", L::Resto, K::Andalucia, false,
    {casilla::DED_DISCAPACIDAD_ANDALUCIA, casilla::DED_MONOPARENTAL_ANDALUCIA,
     casilla::DED_ASISTENCIA_TERCEROS_ANDALUCIA, casilla::DED_AYUDA_DOMESTICA_ANDALUCIA,
     casilla::DED_DEFENSA_JURIDICA_ANDALUCIA},
    casilla::DED_AUTONOMICAS_ANDALUCIA,
    {casilla::DED_NACIMIENTO_ANDALUCIA, casilla::DED_NACIMIENTO_ADOPCION_ANDALUCIA,
     casilla::DED_VIVIENDA_PROTEGIDA_ANDALUCIA, casilla::DED_ALQUILER_ANDALUCIA, casilla::DED_ACCIONES_ANDALUCIA,
     casilla::DED_ADOPCION_INTERNACIONAL_ANDALUCIA, casilla::DED_DISCAPACIDAD_ANDALUCIA,
     casilla::DED_MONOPARENTAL_ANDALUCIA, casilla::DED_ASISTENCIA_TERCEROS_ANDALUCIA,
     casilla::DED_ASISTENCIA_DISCAPACIDAD_ANDALUCIA, casilla::DED_AYUDA_DOMESTICA_ANDALUCIA,
     casilla::DED_DEFENSA_JURIDICA_ANDALUCIA, casilla::DED_CONYUGE_DISCAPACIDAD_ANDALUCIA,
     casilla::DED_FAMILIA_NUMEROSA_ANDALUCIA, casilla::DED_DONACIONES_ECOLOGICAS_ANDALUCIA,
     casilla::DED_GASTOS_EDUCATIVOS_ANDALUCIA},
    true, false, false, true);
  d(5, "Canarias", L::Resto, K::AragonAsturiasCanarias, false,
    {casilla::DED_FAMILIA_NUMEROSA_CANARIAS, casilla::DED_VIVIENDA_CANARIAS, casilla::DED_OBRAS_DISCAPACIDAD_CANARIAS,
     casilla::DED_ALQUILER_CANARIAS, casilla::DED_MONOPARENTAL_CANARIAS},
    casilla::DED_AUTONOMICAS_CANARIAS,
    {casilla::DED_DONACIONES_ECOLOGICAS_CANARIAS,
     casilla::DED_PATRIMONIO_HISTORICO_CANARIAS,
     casilla::DED_BIC_CANARIAS,
     casilla::DED_ESTUDIOS_CANARIAS,
     casilla::DED_TRASLADO_ISLA_CANARIAS,
     casilla::DED_DONACION_VIVIENDA_CANARIAS,
     casilla::DED_NACIMIENTO_CANARIAS,
     casilla::CONTRIBUYENTES_DISCAPACITADOS_CANARIAS,
     casilla::CONTRIBUYENTES_MAYORES_65_CANARIAS,
     casilla::DED_GUARDERIA_CANARIAS,
     casilla::DED_FAMILIA_NUMEROSA_CANARIAS,
     casilla::DED_VIVIENDA_CANARIAS,
     casilla::DED_OBRAS_DISCAPACIDAD_CANARIAS,
     casilla::DED_ALQUILER_CANARIAS,
     casilla::DED_DESEMPLEADOS_CANARIAS,
     casilla::DED_DONACIONES_CULTURA_CANARIAS,
     casilla::DED_DONACIONES_ECOLOGICAS_ONG_CANARIAS,
     casilla::DED_EDUCACION_CANARIAS,
     casilla::DED_ACOGIMIENTO_CANARIAS,
     casilla::DED_MONOPARENTAL_CANARIAS,
     casilla::DED_REHABILITACION_VIVIENDA_CANARIAS,
     casilla::DED_ENFERMEDAD_CANARIAS,
     casilla::DED_FAMILIARES_DISCAPACIDAD_CANARIAS,
     casilla::DED_DACION_PAGO_CANARIAS,
     casilla::DED_SEGUROS_IMPAGO_CANARIAS,
     casilla::DED_ALZA_PRECIOS_CANARIAS},
    true, false, false, false);
  d(10, "Extremadura", L::Autonomicas, K::Autonomicas, true,
    {casilla::DED_VIUDOS_EXTREMADURA, casilla::DED_MATERIAL_ESCOLAR_EXTREMADURA, casilla::DED_GUARDERIA_EXTREMADURA},
    casilla::DED_AUTONOMICAS_EXTREMADURA,
    {casilla::DED_VIVIENDA_JOVENES_EXTREMADURA, casilla::DED_VIVIENDA_RURAL_EXTREMADURA,
     casilla::DED_TRABAJO_DEPENDIENTE_EXTREMADURA, casilla::DED_FAMILIARES_DISCAPACIDAD_EXTREMADURA,
     casilla::DED_ACOGIMIENTO_EXTREMADURA, casilla::DED_PARTO_MULTIPLE_EXTREMADURA,
     casilla::DED_MATERIAL_ESCOLAR_EXTREMADURA, casilla::DED_PARTICIPACIONES_EXTREMADURA,
     casilla::DED_GUARDERIA_EXTREMADURA, casilla::DED_VIUDOS_EXTREMADURA, casilla::DED_ALQUILER_EXTREMADURA,
     casilla::DED_MUNICIPIO_PEQUENO_EXTREMADURA, casilla::DED_INTERESES_JOVENES_EXTREMADURA},
    true, false, true, false);
  d(3, "Principado de Asturias", L::Asturias, K::AragonAsturiasCanarias, false,
    {casilla::DED_MONOPARENTAL_ASTURIAS, casilla::DED_GUARDERIA_ASTURIAS, casilla::DED_LIBROS_TEXTO_ASTURIAS},
    casilla::DED_AUTONOMICAS_ASTURIAS,
    {casilla::DED_ACOGIMIENTO_MAYORES_ASTURIAS,
     casilla::DED_VIVIENDA_DISCAPACITADO_ASTURIAS,
     casilla::DED_VIVIENDA_FAMILIAR_DISCAPACITADO_ASTURIAS,
     casilla::DED_VIVIENDA_PROTEGIDA_ASTURIAS,
     casilla::DED_ALQUILER_ASTURIAS,
     casilla::DED_FINCAS_RUSTICAS_ASTURIAS,
     casilla::DED_ADOPCION_INTERNACIONAL_ASTURIAS,
     casilla::DED_PARTO_MULTIPLE_ASTURIAS,
     casilla::DED_FAMILIA_NUMEROSA_ASTURIAS,
     casilla::DED_MONOPARENTAL_ASTURIAS,
     casilla::DED_ACOGIMIENTO_MENORES_ASTURIAS,
     casilla::DED_GESTION_FORESTAL_ASTURIAS,
     casilla::DED_GUARDERIA_ASTURIAS,
     casilla::DED_LIBROS_TEXTO_ASTURIAS,
     casilla::DED_HIJOS_RURAL_ASTURIAS,
     casilla::DED_AUTONOMOS_RURAL_ASTURIAS,
     casilla::DED_TRANSPORTE_RURAL_ASTURIAS,
     casilla::DED_VIVIENDA_RURAL_ASTURIAS,
     casilla::DED_VEHICULOS_ELECTRICOS_ASTURIAS,
     casilla::DED_CUIDADO_DESCENDIENTES_ASTURIAS},
    true, true, true, false);
  d(2, "Aragón", L::Aragon, K::AragonAsturiasCanarias, false,
    {casilla::DED_MAYORES_70_ARAGON, casilla::DED_NACIMIENTO_DISCAPACIDAD_ARAGON, casilla::DED_GUARDERIA_ARAGON},
    casilla::DED_AUTONOMICAS_ARAGON,
    {casilla::DED_TERCER_HIJO_ARAGON, casilla::DED_NACIMIENTO_DISCAPACIDAD_ARAGON,
     casilla::DED_ADOPCION_INTERNACIONAL_ARAGON, casilla::DED_DEPENDIENTES_ARAGON,
     casilla::DED_DONACIONES_ECOLOGICAS_ARAGON, casilla::DED_VIVIENDA_TERRORISMO_ARAGON, casilla::DED_MAB_ARAGON,
     casilla::DED_ACCIONES_INVESTIGACION_ARAGON, casilla::DED_VIVIENDA_RURAL_ARAGON, casilla::DED_LIBROS_TEXTO_ARAGON,
     casilla::DED_DACION_PAGO_ARAGON, casilla::DED_ALQUILER_SOCIAL_ARAGON, casilla::DED_MAYORES_70_ARAGON,
     casilla::DED_ECONOMIA_SOCIAL_ARAGON, casilla::DED_HIJOS_POBLACION_PEQUENA_ARAGON, casilla::DED_GUARDERIA_ARAGON},
    true, false, false, false);
  d(9, "Cataluña", L::Autonomicas, K::Autonomicas, false, {}, casilla::DED_AUTONOMICAS_CATALUNYA,
    {casilla::DED_NACIMIENTO_CATALUNYA, casilla::DED_LENGUA_CATALANA, casilla::DED_INVESTIGACION_CATALUNYA,
     casilla::DED_ALQUILER_CATALUNYA, casilla::DED_PRESTAMOS_ESTUDIOS_CATALUNYA, casilla::DED_VIUDEDAD_CATALUNYA,
     casilla::DED_REHABILITACION_CATALUNYA, casilla::DED_MEDIO_AMBIENTE_CATALUNYA,
     casilla::DED_ANGEL_INVERSOR_CATALUNYA, casilla::DED_PAGADORES_CATALUNYA},
    true, false, true, false);
  d(16, "La Rioja", L::Resto, K::Autonomicas, true, {}, casilla::DED_AUTONOMICAS_RIOJA,
    {casilla::DED_NACIMIENTO_RIOJA, casilla::DED_REHABILITACION_VIVIENDA_RIOJA,
     casilla::DED_VIVIENDA_JOVENES_RIOJA_IMPORTE, casilla::DED_SEGUNDA_VIVIENDA_RIOJA,
     casilla::DED_REHABILITACION_DISCAPACIDAD_RIOJA, casilla::DED_VIVIENDA_PEQUENOS_MUNICIPIOS_RIOJA,
     casilla::DED_ESCUELAS_PERSONAL_RIOJA, casilla::DED_ACOGIMIENTO_ADOPCION_RIOJA,
     casilla::DED_ESCUELAS_INFANTILES_RIOJA, casilla::DED_VEHICULOS_ELECTRICOS_RIOJA,
     casilla::DED_INTERNET_JOVENES_RIOJA, casilla::DED_SUMINISTROS_JOVENES_RIOJA,
     casilla::DED_VIVIENDA_JOVENES_36_RIOJA, casilla::DED_ALQUILER_JOVENES_RIOJA, casilla::DED_BICICLETAS_RIOJA,
     casilla::DED_CUIDADORES_COVID_RIOJA, casilla::DED_DONACION_PATRIMONIO_HISTORICO_RIOJA,
     casilla::DED_DONACION_EMPRESAS_CULTURALES_RIOJA, casilla::DED_HIJOS_0_3_RIOJA},
    false, false, false, false);
  return t;
}

// The member walk's rules of each community (the items in familia_autonomica.h).
void ReglasMiembros(std::vector<DescriptorComunidad>& t) {
  using namespace familia;
  const auto en = [&](int codigo) -> DescriptorComunidad& {
    for (DescriptorComunidad& d : t)
      if (d.codigo == codigo) return d;
    static DescriptorComunidad ninguna;  // every code below has its entry
    return ninguna;
  };
  {
    DescriptorComunidad& d = en(1);
    d.descendiente = {NacimientoAndalucia, MaterialAndalucia};
    d.convivientesPorMitad = true;
  }
  en(2).descendiente = {GuarderiaAragon};
  {
    DescriptorComunidad& d = en(3);
    d.descendiente = {GuarderiaAsturias, CuidadoAsturias, MaterialAsturias};
    d.casillaHijoCompartido = casilla::DED_MONOPARENTAL_ASTURIAS;
  }
  {
    DescriptorComunidad& d = en(4);
    d.descendiente = {MaterialBaleares};
    d.discapacidadCualquierEdad = true;
    d.discapacidadMiembros = DiscapacidadMiembros::Baleares;
  }
  {
    DescriptorComunidad& d = en(5);
    d.descendiente = {DiscapacidadCanarias, GuarderiaCanarias};
    d.discapacidadCualquierEdad = true;
    d.gradoDiscapacidadGrave = 65;
  }
  {
    DescriptorComunidad& d = en(6);
    d.descendiente = {NacimientoContado, GuarderiaCantabria};
    d.miembro = FamiliaCantabria;
  }
  {
    DescriptorComunidad& d = en(7);
    d.descendiente = {NacimientoCastillaLaMancha, GuarderiaCastillaLaMancha, MaterialCastillaLaMancha};
    d.patrimonioSinDiscapacidad = true;
  }
  en(8).nacimientoEnMinimo = true;
  en(9).descendienteFueraColumna = true;
  {
    DescriptorComunidad& d = en(10);
    d.descendiente = {MaterialExtremadura};
    d.patrimonioSinDiscapacidad = true;
  }
  en(11).descendiente = {HijosGalicia};
  en(12).descendiente = {NacimientoContado, UnoODosMadrid};
  {
    DescriptorComunidad& d = en(13);
    d.descendiente = {GuarderiaMurcia, HijosMurcia};
    d.ascendiente = AscendienteMurcia;
  }
  en(16).discapacidadMiembros = DiscapacidadMiembros::Rioja;
  {
    DescriptorComunidad& d = en(17);
    d.descendiente = {NacimientoValencia, UnoODosValencia, ConciliacionValencia};
    d.nacimientoPropio = true;
    d.casillaHijoCompartido = casilla::DED_FAMILIA_NUMEROSA_VALENCIA;
    d.casillaFamiliaNumerosa = casilla::DED_FAMILIA_NUMEROSA_VALENCIA;
    d.casillaPsiquica = casilla::DISCAPACIDAD_VALENCIA;
  }
}

// The per-person records, the wealth-tax rules and the period marks of each community.
void ReglasCierre(std::vector<DescriptorComunidad>& t) {
  using R = DescriptorComunidad::ImporteRegistro;
  using P = DescriptorComunidad::Patrimonio;
  for (DescriptorComunidad& d : t) switch (d.codigo) {
      case 2:
        d.registroSi = {casilla::DED_MAYORES_70_ARAGON};
        d.registro = {R{29, casilla::DED_MAYORES_70_ARAGON}};
        break;
      case 4:
        d.registroSi = {casilla::DED_CONCILIACION_BALEARES};
        d.registro = {R{29, casilla::DED_CONCILIACION_BALEARES}};
        d.periodoAnterior = [](EstadoCalculo& e, bool antes) { e.PeriodoBaleares = antes ? 1 : 2; };
        break;
      case 5:
        d.registroPrimeraPasada = {R{27, casilla::DED_EDUCACION_CANARIAS}, R{24, casilla::DED_GUARDERIA_CANARIAS}};
        d.registroSi = {casilla::DED_GUARDERIA_CANARIAS, casilla::DED_EDUCACION_CANARIAS,
                        casilla::DED_FAMILIA_NUMEROSA_CANARIAS};
        d.registro = {R{24, casilla::DED_GUARDERIA_CANARIAS}, R{27, casilla::DED_EDUCACION_CANARIAS},
                      R{29, casilla::DED_FAMILIA_NUMEROSA_CANARIAS}};
        break;
      case 6:
        d.registroSi = {casilla::ALQUILER_TOTAL};
        d.registro = {R{29, casilla::ALQUILER_TOTAL}, R{0, casilla::DA_BASES}};
        break;
      case 8:
        d.registroConjunta = {R{26, casilla::NIVEL_NACIMIENTO_LEON}};
        d.registroSi = {casilla::DED_NACIMIENTO_FAMILIA_LEON};
        d.registro = {R{26, casilla::NIVEL_NACIMIENTO_LEON}};
        d.registroNacimiento = true;
        break;
      case 9:
        d.patrimonioProtegido = true;
        d.patrimonio = P::Cataluna;
        break;
      case 10:
        d.registroPrimeraPasada = {R{26, casilla::DED_ALQUILER_EXTREMADURA}};
        break;
      case 11:
        d.patrimonio = P::Galicia;
        break;
      case 13:
        d.registroSi = {casilla::DED_GUARDERIA_MURCIA};
        d.registro = {R{29, casilla::DED_GUARDERIA_MURCIA}};
        break;
      case 17:
        d.periodoAnterior = [](EstadoCalculo& e, bool antes) { e.PeriodoValencia = antes; };
        d.registroConyuge = true;
        d.patrimonioProtegido = true;
        break;
      default:
        break;
    }
}

constexpr int kCodigos = 21;
std::array<std::atomic<const BloquesAutonomicos*>, kCodigos> gBloques{};

}  // namespace

const std::vector<DescriptorComunidad>& Comunidades() {
  static const std::vector<DescriptorComunidad> t = [] {
    std::vector<DescriptorComunidad> r = Tabla();
    ReglasMiembros(r);
    ReglasCierre(r);
    return r;
  }();
  return t;
}

const DescriptorComunidad& ReglasDeComunidad(int codigo) {
  static const DescriptorComunidad ninguna;
  const DescriptorComunidad* d = DescriptorDeComunidad(codigo);
  return d ? *d : ninguna;
}

const DescriptorComunidad* DescriptorDeComunidad(int codigo) {
  for (const DescriptorComunidad& d : Comunidades())
    if (d.codigo == codigo) return &d;
  return nullptr;
}

const BloquesAutonomicos* BloquesDeComunidad(int codigo) {
  return codigo >= 0 && codigo < kCodigos ? gBloques[std::size_t(codigo)].load(std::memory_order_acquire) : nullptr;
}

void RegistrarBloquesAutonomicos(int codigo, const BloquesAutonomicos* bloques) {
  if (codigo >= 0 && codigo < kCodigos) gBloques[std::size_t(codigo)].store(bloques, std::memory_order_release);
}

}  // namespace vex
