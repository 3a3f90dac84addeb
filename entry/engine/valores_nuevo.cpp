#include "entry/engine/valores_nuevo.h"

#include <QHash>

#include "editions/edicion.h"
#include "entry/engine/campos.h"
#include "platform/jet/dao.h"

namespace vex {

namespace {

struct Columna {
  const char* nombre;
  const char* valor;
};

struct Defectos {
  const char* formulario;
  std::initializer_list<Columna> columnas;
};

// Yes/no answers, bare list codes, or whole list items as the lists store them. A family
// member's sex is not guessed: a new member has none until the user chooses it.
const Defectos kDefectos[] = {
    {"MiembrosUF",
     {{"Parentesco", "Hijo/a"}, {"Perceptor", "."}, {"OtrasFiliaciones", "."}, {"ImprimeRenta", "."},
      {"ImprimePatrimonio", "Sí"}, {"FraccionaPago", "0-No fracciona"}, {"Iglesia", "0-No colabora"},
      {"TipoVia", "CALLE"}, {"Calcular", "Sí"}, {"Solicitud", "."},
      {"HojaRectificacion", "No"}, {"DomiciliaPago", "Sí"}, {"Domicilia2Pago", "Sí"},
      {"AyudaTercerasPersonas", "No"}, {"CambioDomicilio", "No"}, {"PresentaPatrimonio", "No"},
      {"MinusvaliaPsiquica", "No"}, {"Nacionalidad", "0-No consta"}, {"TributaPatrimonio", "0"},
      {"NormativaEstatal", "No"}, {"PermanenteNIF", "No"}, {"AplicaDedConyugeDiscapa", "Sí"},
      {"ResidenteUE", "No"}, {"ConyugeDisOtroDeduccion", "No"}, {"ConyugeNoContribuyente", "No"},
      {"RiesgoDespoblamiento", "No"}}},
    {"Trabajo",
     {{"Perceptor", "D"}, {"ClasesPasivas", "1"}, {"DesplazaTrabajo", "No"}, {"MovilidadGeografica", "No"},
      {"ProlongacionLaboral", "No"}, {"DerechosAutor", "No"}, {"Calcular", "Sí"}}},
    {"Inmobiliario",
     {{"Perceptor1", "."}, {"Perceptor2", "."}, {"TipoInmueble", "LA-Local / Vivienda arrendada sin reducción"},
      {"Titular", "P"}, {"CatastroRevisado", "No"}, {"InmuebleAccesorio", "No"}, {"CalculaPatrimonio", "Sí"},
      {"CalculaRenta", "Sí"}, {"Reduccion", "No"},
      {"SituacionClave", "1-Inmueble con ref.catastral en España excepto P.Vasco o Navarra"},
      {"TipoAdquisicionAmor", "O-Onerosa"}, {"TipoAdquisicion1Acce", "O-Onerosa"}, {"DosInmuebles1Acce", "No"},
      {"Calcular", "Sí"}}},
    {"Mobiliario",
     {{"Perceptor1", "."}, {"Perceptor2", "."}, {"TipoEntidad", "."}, {"ClaseActivoRenta", "1"},
      {"ClaseActivoPatrimonio", "E "}, {"Titular", "P"}, {"DerechosAutor", "No"}, {"NifOtroPais", "No"},
      {"Calcular", "Sí"}}},
    {"Modulos",
     {{"Perceptor", "D"}, {"InicioActividad", "0"}, {"Reduccion", "No"}, {"ReduccionLorca", "No"},
      {"CriterioCobrosPagos", "No"}, {"Calcular", "Sí"}}},
    {"Directa",
     {{"Perceptor", "D"}, {"TipoActividad", "A03"}, {"Modalidad", "N"}, {"Reduccion", "No"}, {"RedGeneral", "No"},
      {"CriterioCobrosPagos", "No"}, {"InicioActividad", "No"}, {"DerechosAutor", "No"}, {"Calcular", "Sí"}}},
    {"Agrarias",
     {{"Perceptor", "D"}, {"ClaveActividad", "1"}, {"CriterioCobrosPagos", "No"}, {"ActividadForestal", "No"},
      {"ActividadEcologica", "No"}, {"AgricultoresJovenes", "No"}, {"PequeñaEmpresa", "Sí"}, {"Reduccion", "No"},
      {"InicioActividad", "No"}, {"Calcular", "Sí"}}},
    {"OtrosDatos",
     {{"Apartado", "C1"}, {"Perceptor1", "."}, {"Perceptor2", "."}, {"Clave", "U"}, {"ClaseVitalicias", "T"},
      {"ValorUtilizado", "V -Valor catastral"}, {"Titular", "P"}, {"NifOtroPais", "No"}, {"Calcular", "Sí"}}},
    {"DedCuota",
     {{"Perceptor1", "."}, {"Perceptor2", "."}, {"ClaseDeduccion", "E"}, {"TipoInversion", "."},
      {"ContribuyenteMinusvalido", "No"}, {"ParadoCatalunya", "No"}, {"ValorRevisado", "No"},
      {"CompensacionVivienda", "Sí"}, {"AplicaViviendaValencia", "Sí"}, {"CuentaExtranjera", "No"},
      {"HijosMunicipiosPequenosAragon", "."}, {"DonacionesEjerAnterior", "Sí"}, {"TipoBaseGeneral", "T-Trabajo"},
      {"TipoBaseAhorro", "M-Mobiliario"}, {"TipoTributacion", "."}, {"MismosConyugesConjunta", "Sí"},
      {"Calcular", "Sí"}}},
    {"DedAuto",
     {{"Perceptor1", "."}, {"Perceptor2", "."}, {"ContribuyenteViudoCatalunya", "No"},
      {"PartoMultipleGalicia", "No"}, {"PartoMultipleMadrid", "No"}, {"PartoMultipleRioja", "No"},
      {"MunicipioPequenoGalicia", "No"}, {"NacimientoMultipleValencia", "No"}, {"TrasladoIslasCanarias", "No"},
      {"AplicaMonoParentalCanarias", "No"}, {"PrimeraVezSinLucroCanarias", "Sí"}, {"PartoMultipleAsturias", "No"},
      {"DesempleadosCanarias", "."}, {"Aplica2oMasHijosValencia", "Sí"}, {"ViviendaProtegidaAndalucia", "No"},
      {"HijosNacidosMinusvalidosLeon", "No"}, {"Municipio5000Leon", "No"}, {"EmpleadaHogarLeon", "No"},
      {"PartoMultipleEjerAnteriorLeon", "No"}, {"ConyugeDiscapacitadoAndalucia", "No"},
      {"AplicaMonoParentalValencia", "No"}, {"AplicaConciliTrabaValencia", "No"},
      {"AplicaMonoParentalAndalucia", "No"}, {"IngresosReducidosMadrid", "No"}, {"ParoAlquilerMadrid", "No"},
      {"InternetIncrementadoRioja", "No"}, {"AplicaMonoparentalCantabria", "No"}, {"InicioActividadAsturias", "No"},
      {"MasDeUnPagadorCatalunya", "No"}, {"AplicaMonoparentalMancha", "No"},
      {"ViveMuni3000HabiExtremadura", "No"}, {"Calcular", "Sí"}}},
    {"Reducciones", {{"Perceptor", "D"}, {"Calcular", "Sí"}}},
    {"IncrePat",
     {{"Perceptor1", "."}, {"Perceptor2", "."}, {"Clase", "1"}, {"ActualizaValor", "Sí"},
      {"MetodoIntegracion", "."}, {"AtribucionRentas", "No"}, {"AplicaPerdidas", "Sí"}, {"NoReduccion", "No"},
      {"SituacionClave", "."}, {"ImputacionTemporal", "No"}, {"Exencion50", "No"}, {"Calcular", "Sí"},
      {"TipoPremio", "1-Obtenidos sin fines publicitarios"}, {"TipoOperacion", "O-Onerosa"}}},
    {"TransFis",
     {{"Perceptor", "D"}, {"PeriodoImpositivo", "0"}, {"ClaveDividendos", "."}, {"TipoEntidad", "1"},
      {"ClaseActivoPatrimonio", "."}, {"Calcular", "Sí"}}},
    {"Pendientes",
     {{"Perceptor1", "D"}, {"TipoComplementaria", "."}, {"ClausulaSueloGeneral", "No"},
      {"ClausulaSueloAutonomica", "No"}, {"ObligadoDeclarar", "Sí"}, {"Calcular", "Sí"}}},
};

// The reduced net-yield indices of the product groups, by fiscal year; groups 2, 6, 9, 12 and 13
// have one for own and one for leased land.
QList<std::pair<QString, jet::Valor>> IndicesRendimiento(int ejercicio) {
  double p1 = 0.09, p3 = 0.09, p5 = 0.14, p7 = 0.18;
  if (ejercicio < 2022) {
    p1 = 0.13;
    p3 = 0.13;
    p7 = 0.26;
    p5 = ejercicio == 2020 ? 0.18 : 0.20;
  }
  const std::pair<const char*, double> indices[] = {
      {"P1_Indice", p1},           {"P2_IndicePropias", 0.13},  {"P2_IndiceArrendadas", 0.13},
      {"P3_Indice", p3},           {"P4_Indice", 0.13},         {"P5_Indice", p5},
      {"P6_IndicePropias", 0.26},  {"P6_IndiceArrendadas", 0.26}, {"P7_Indice", p7},
      {"P8_Indice", 0.26},         {"P9_IndicePropias", 0.32},  {"P9_IndiceArrendadas", 0.32},
      {"P10_Indice", 0.32},        {"P11_Indice", 0.32},        {"P12_IndicePropias", 0.37},
      {"P12_IndiceArrendadas", 0.37}, {"P13_IndicePropias", 0.42}, {"P13_IndiceArrendadas", 0.42},
      {"P14_Indice", 0.42},        {"P15_Indice", 0.56},        {"P16_Indice", 0.37},
  };
  QList<std::pair<QString, jet::Valor>> r;
  for (const auto& [columna, valor] : indices) r.append({QString::fromUtf8(columna), jet::Valor(valor)});
  return r;
}

}  // namespace

QList<std::pair<QString, jet::Valor>> ValoresRegNuevo(const QString& formulario, int ejercicio) {
  QList<std::pair<QString, jet::Valor>> r;
  for (const Defectos& d : kDefectos) {
    if (formulario != QLatin1String(d.formulario)) continue;
    for (const Columna& c : d.columnas) r.append({QString::fromUtf8(c.nombre), jet::Valor(QString::fromUtf8(c.valor))});
    if (formulario == QLatin1String("Agrarias")) r.append(IndicesRendimiento(ejercicio));
    break;
  }
  return r;
}

QList<std::pair<QString, jet::Valor>> ValoresRegNuevo(const QString& formulario) {
  return ValoresRegNuevo(formulario, EdicionActual().ejercicio);
}

void IniValoresRegNuevo(const QString& formulario, jet::Recordset& registro) {
  for (const auto& [columna, valor] : ValoresRegNuevo(formulario))
    if (!EscribirColumna(QStringLiteral("IniValoresRegNuevo"), columna,
                         [&, &columna = columna, &valor = valor] { registro.SetField(columna, valor); }))
      return;
}

}  // namespace vex
