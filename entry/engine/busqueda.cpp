#include "entry/engine/busqueda.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <utility>

#include "platform/base/texto_es.h"
#include "platform/base/textos.h"
#include "platform/jet/dao.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/consultas.h"
#include "shell/errores.h"
#include "shell/globales.h"

namespace vex {

namespace {

using A = ColumnaBusqueda::Alineacion;
const QString kImporte = QStringLiteral("#,##0.00");
const QString kPorcentaje = QStringLiteral("#0.00");

// Builds one kind's select list and grid columns together, so that each alias knows the
// expression it sorts by.
class Constructor {
 public:
  Constructor(const QString& tipo, const QString& titulo, BaseBusqueda base) {
    b_.tipo = tipo;
    b_.titulo = titulo;
    b_.base = base;
  }
  Constructor& Sel(std::initializer_list<const char*> columnas) {
    for (const char* c : columnas) seleccion_ << QString::fromUtf8(c);
    return *this;
  }
  Constructor& Alias(const QString& alias, const QString& expresion, const QString& orden = {}) {
    seleccion_ << expresion + QStringLiteral(" AS ") + alias;
    ordenAlias_.insert(alias, orden.isEmpty() ? expresion : orden);
    return *this;
  }
  // The holder columns: a perceptor without its code and dash.
  Constructor& Perceptor(const QString& alias, const QString& columna) {
    return Alias(alias, QStringLiteral("Mid(%1,3)").arg(columna), columna);
  }
  Constructor& Suma(const QString& alias, std::initializer_list<const char*> columnas) {
    QStringList s;
    for (const char* c : columnas) s << QString::fromUtf8(c);
    return Alias(alias, u'(' + s.join(QStringLiteral(" + ")) + u')');
  }
  Constructor& Aeat() { return Alias(QStringLiteral("vA1"), QStringLiteral("IIf(AEAT<>0,'Sí','No')"), QStringLiteral("AEAT")); }
  Constructor& Col(const char* campo, const char* titulo, int ancho, A alineacion = A::Izquierda, const QString& formato = {}) {
    ColumnaBusqueda c;
    c.campo = QString::fromUtf8(campo);
    c.titulo = QString::fromUtf8(titulo);
    c.ancho = ancho;
    c.alineacion = alineacion;
    c.formato = formato;
    c.orden = ordenAlias_.value(c.campo, c.campo);
    b_.columnas.append(c);
    return *this;
  }
  Constructor& Importe(const char* campo, const char* titulo, int ancho) { return Col(campo, titulo, ancho, A::Derecha, kImporte); }
  Constructor& Porcentaje(const char* campo, const char* titulo, int ancho) {
    return Col(campo, titulo, ancho, A::Derecha, kPorcentaje);
  }
  Constructor& ColAeat() { return Col("vA1", "AEAT", 500, A::Centro); }
  Constructor& ColCalculo() { return Col("Calcular", "Cálculo", 650, A::Centro); }
  Constructor& FinAeatCalculo() { return ColAeat().ColCalculo(); }

  Busqueda Desde(const QString& tabla, const QString& condicion, std::vector<jet::Valor> parametros,
                 const QString& orden) {
    b_.consulta = QStringLiteral("SELECT ") + seleccion_.join(QStringLiteral(", ")) + QStringLiteral(" FROM [") + tabla +
                  u']';
    if (!condicion.isEmpty()) b_.consulta += QStringLiteral(" WHERE ") + condicion;
    b_.orden = orden;
    b_.parametros = std::move(parametros);
    return b_;
  }
  // The rows of one taxpayer.
  Busqueda DelCodigo(const QString& tabla, const QString& codigo, const QString& orden, const QString& mas = {}) {
    return Desde(tabla, QStringLiteral("Codigo = ?") + mas, {jet::Valor(codigo)}, orden);
  }

 private:
  Busqueda b_;
  QStringList seleccion_;
  QHash<QString, QString> ordenAlias_;
};

const QString kCodigo = QStringLiteral("Codigo");

std::optional<Busqueda> Contribuyentes(const QString& tipo, const QString& codigo) {
  const bool todos = tipo == QLatin1String("EntradaDatosT");
  Constructor c(tipo,
                QStringLiteral("Búsqueda de Contribuyentes ") +
                    (todos ? QStringLiteral("(Todos)") : QStringLiteral("(Sólo de la aplicación KWO)")),
                BaseBusqueda::General);
  c.Sel({"Codigo", "Nif", "Apellido1", "Apellido2", "Nombre"});
  if (todos)
    for (int i = 1; i <= 5; ++i)
      c.Alias(QStringLiteral("vA%1").arg(i), QStringLiteral("IIf(Apl%1=1,'×','')").arg(i), QStringLiteral("Apl%1").arg(i));
  c.Col("Codigo", "Código", 1200).Col("Nif", "Dni", 1200).Col("Apellido1", "1r Apellido", 2400);
  c.Col("Apellido2", "2º Apellido", 2400).Col("Nombre", "Nombre", 2200);
  if (todos) {
    c.Col("vA1", "Ap.1", 400, A::Centro).Col("vA2", "Kwo", 400, A::Centro);
    c.Col("vA3", "Ap.3", 400, A::Centro).Col("vA4", "Ap.4", 400, A::Centro);
  }
  const QString condicion = todos ? QStringLiteral("Trim(Nombre) <> ''") : QStringLiteral("Apl2 = 1");
  return c.Desde(QStringLiteral("Contribuyentes"), condicion, {},
                 codigo.isEmpty() ? QStringLiteral("Apellido1") : kCodigo);
}

std::optional<Busqueda> Inmuebles(const QString& tipo, const QString& codigo) {
  const bool accesorios = tipo == QLatin1String("InmobiliarioAc");
  Constructor c(tipo, accesorios ? QStringLiteral("Búsqueda de Inmuebles accesorios") : QStringLiteral("Búsqueda de Inmuebles vinculados"),
                BaseBusqueda::Renta);
  c.Sel({"Contador"})
      .Alias(QStringLiteral("vTI"), QStringLiteral("Mid(TipoInmueble,4)"), QStringLiteral("TipoInmueble"))
      .Alias(QStringLiteral("vDIR"), QStringLiteral("Trim(Domicilio) & ' ' & Trim(Municipio) & ' ' & Trim(Provincia)"))
      .Sel({"ReferenciaCatastral"})
      .Alias(QStringLiteral("vSC"), QStringLiteral("Mid(SituacionClave,3)"), QStringLiteral("SituacionClave"));
  if (accesorios)
    c.Sel({"PorcentajeParticipacion", "PorcentajeUsufructuario", "ValorAdquisicion", "ValorCatastral",
           "ValorCatastralConstruccionAmor"});
  c.Col("vTI", "Tipo de inmueble", 4000).Col("vDIR", "Dirección del inmueble", 4000);
  c.Col("ReferenciaCatastral", "Referencia Catastral", 2500).Col("vSC", "Situación del inmueble", accesorios ? 3400 : 5100);
  const QString condicion =
      (accesorios ? QStringLiteral(" AND InmuebleAccesorio = 'Sí'") : QStringLiteral(" AND InmuebleAccesorio <> 'Sí'")) +
      QStringLiteral(" AND Left(TipoInmueble,2) IN ('VA','AF','RA','RB','LA','AI')");
  return c.DelCodigo(QStringLiteral("Capital Inmobiliario"), codigo, QStringLiteral("Contador, TipoInmueble"), condicion);
}

std::optional<Busqueda> Construir(const QString& tipo, const QString& codigo, const QString& tipoLegal,
                                  const QString& moneda, const QString& comunidad) {
  const auto R = BaseBusqueda::Renta;
  if (tipo == QLatin1String("EntradaDatos") || tipo == QLatin1String("EntradaDatosT")) return Contribuyentes(tipo, codigo);
  if (tipo == QLatin1String("InmobiliarioAc") || tipo == QLatin1String("InmobiliarioAcN")) return Inmuebles(tipo, codigo);
  if (tipo == QLatin1String("MiembrosUF")) {
    Constructor c(tipo, QStringLiteral("Búsqueda de Miembros de la Unidad Familiar"), R);
    c.Sel({"Contador", "Nif", "Apellido1", "Apellido2", "Nombre", "Parentesco", "FechaNacimiento", "Calcular"}).Aeat();
    c.Col("Nif", "Dni", 1300).Col("Apellido1", "1r Apellido", 2100).Col("Apellido2", "2º Apellido", 2100);
    c.Col("Nombre", "Nombre", 1600).Col("Parentesco", "Parentesco", 1200).Col("FechaNacimiento", "Fecha Nac.", 1200);
    return c.FinAeatCalculo().DelCodigo(QStringLiteral("MiembrosUF"), codigo, QStringLiteral("Parentesco, FechaNacimiento"));
  }
  if (tipo == QLatin1String("Trabajo")) {
    Constructor c(tipo, QStringLiteral("Búsqueda de Rendimientos del Trabajo"), R);
    c.Sel({"Contador"}).Perceptor(QStringLiteral("vPer"), QStringLiteral("Perceptor"));
    c.Sel({"EntidadPagadora", "Ingresos", "Retencion"})
        .Suma(QStringLiteral("vGastos"), {"SeguridadSocial", "CuotaSindical", "ColegiosProfesionales", "DefensaJuridica"})
        .Sel({"ConceptoEspecie", "Valoracion", "Calcular"})
        .Aeat();
    c.Col("vPer", "Titular", 1000).Col("EntidadPagadora", "Entidad Pagadora", 2000).Importe("Ingresos", "Ingresos", 1400);
    c.Importe("Retencion", "Retención", 1300).Importe("vGastos", "Gastos", 1200);
    c.Col("ConceptoEspecie", "Concepto Especie", 2000).Importe("Valoracion", "Valoración", 1200);
    return c.FinAeatCalculo().DelCodigo(QStringLiteral("Rendimientos Trabajo"), codigo, QStringLiteral("Perceptor"));
  }
  if (tipo == QLatin1String("Inmobiliario")) {
    Constructor c(tipo, QStringLiteral("Búsqueda de Inmuebles"), R);
    c.Sel({"Contador", "PorcentajeParticipacion"})
        .Perceptor(QStringLiteral("vPer1"), QStringLiteral("Perceptor1"))
        .Perceptor(QStringLiteral("vPer2"), QStringLiteral("Perceptor2"))
        .Alias(QStringLiteral("vTI"), QStringLiteral("Left(TipoInmueble,2)"), QStringLiteral("TipoInmueble"))
        .Sel({"Domicilio", "ReferenciaCatastral", "ValorCatastral", "IngresoIntegro", "InmuebleAccesorio", "Calcular"})
        .Aeat();
    c.Porcentaje("PorcentajeParticipacion", "%Renta", 700).Col("vPer1", "1r.Titular", 1100).Col("vPer2", "2ºTitular", 1100);
    c.Col("vTI", "Tipo", 500).Col("Domicilio", "Domicilio", 4000).Col("ReferenciaCatastral", "Referencia Catastral", 2500);
    c.Importe("ValorCatastral", "Valor Catastral    ", 1500).Importe("IngresoIntegro", "Ingresos Íntegros  ", 1500);
    c.Col("InmuebleAccesorio", "Inm.Acc.", 800, A::Centro);
    return c.FinAeatCalculo().DelCodigo(QStringLiteral("Capital Inmobiliario"), codigo, QStringLiteral("Contador"));
  }
  if (tipo == QLatin1String("Mobiliario")) {
    Constructor c(tipo, QStringLiteral("Búsqueda de Mobiliario"), R);
    c.Sel({"Contador", "PorcentajeParticipacion"})
        .Perceptor(QStringLiteral("vPer1"), QStringLiteral("Perceptor1"))
        .Perceptor(QStringLiteral("vPer2"), QStringLiteral("Perceptor2"))
        .Sel({"Entidad", "IngresosIntegros", "Retencion", "Calcular"})
        .Aeat();
    c.Porcentaje("PorcentajeParticipacion", "%Renta", 700).Col("vPer1", "1r.Titular", 1100).Col("vPer2", "2ºTitular", 1100);
    c.Col("Entidad", "Entidad", 4000).Importe("IngresosIntegros", "Ingresos", 1400).Importe("Retencion", "Retención", 1400);
    return c.FinAeatCalculo().DelCodigo(QStringLiteral("Capital Mobiliario"), codigo, QStringLiteral("TipoEntidad"));
  }
  if (tipo == QLatin1String("Modulos")) {
    Constructor c(tipo, QStringLiteral("Búsqueda de Módulos Empresariales"), R);
    c.Sel({"Contador", "PorcentajeParticipacion", "Retencion", "PagosFraccionados"})
        .Perceptor(QStringLiteral("vPer"), QStringLiteral("Perceptor"))
        .Sel({"Epigrafe", "DescripcionActividad", "Calcular"})
        .Aeat();
    c.Porcentaje("PorcentajeParticipacion", "%Part.", 700).Col("vPer", "Titular", 1100).Col("Epigrafe", "Epígrafe", 900);
    c.Col("DescripcionActividad", "Descripción", 4300).Importe("Retencion", "Retención", 1400);
    c.Importe("PagosFraccionados", "Pagos Frac.", 1400);
    return c.FinAeatCalculo().DelCodigo(QStringLiteral("Actividades Estimacion Objetiva"), codigo, QStringLiteral("Epigrafe"));
  }
  if (tipo == QLatin1String("Directa")) {
    Constructor c(tipo, QStringLiteral("Búsqueda de Actividades Directas"), R);
    c.Sel({"Contador"})
        .Alias(QStringLiteral("vMD"), QStringLiteral("Mid(Modalidad,3)"), QStringLiteral("Modalidad"))
        .Alias(QStringLiteral("vTA"), QStringLiteral("Mid(TipoActividad,3)"), QStringLiteral("TipoActividad"))
        .Sel({"PorcentajeParticipacion"})
        .Perceptor(QStringLiteral("vPer"), QStringLiteral("Perceptor"))
        .Sel({"Epigrafe"})
        .Suma(QStringLiteral("vIng"), {"IngresosExplotacion", "Autoconsumo", "TransmisionElementos", "IngresosFinancieros",
                                      "SubvencionesCorrientes", "SubvencionesCapital", "IVADevengado",
                                      "VariacionExistenciasIncremento", "OtrosIngresos"})
        .Suma(QStringLiteral("vRet"), {"Retencion", "PagosFraccionados"})
        .Suma(QStringLiteral("vGas"),
              {"ConsumosExplotacion", "VariacionExistenciasDisminucion", "OtrosConsumosExplotacion", "Sueldos",
               "SeguridadSocial", "SeguridadSocialTitular", "Indemnizaciones", "Dietas", "AportacionesPrevisionSocial",
               "OtrosGastosPersonal", "Manutencion", "Arrendamientos", "Reparacion", "SuministrosVarios", "Suministros",
               "ServiciosProfesionales", "PrimasSeguros", "OtrosServicios", "GastosFinancieros", "IVASoportado",
               "TributosDeducibles", "AmortizacionInmaterial", "AmortizacionMaterial", "Perdidas",
               "ConvenioColaboracion", "GastosActividades", "OtrosGastos", "Provisiones"})
        .Sel({"Calcular"})
        .Aeat();
    c.Col("vMD", "Régimen", 1200).Col("vTA", "Tipo", 1200).Porcentaje("PorcentajeParticipacion", "%Renta", 700);
    c.Col("vPer", "Titular", 1100).Col("Epigrafe", "Epígrafe", 900).Importe("vIng", "Ingresos", 1400);
    c.Importe("vGas", "Gastos", 1400).Importe("vRet", "Reten./Pag.Frac.", 1400);
    return c.FinAeatCalculo().DelCodigo(QStringLiteral("Actividades Directas"), codigo, QStringLiteral("TipoActividad"));
  }
  if (tipo == QLatin1String("Agrarias")) {
    Constructor c(tipo, QStringLiteral("Búsqueda de Actividades Agrarias/Ganaderas"), R);
    c.Sel({"Contador", "PorcentajeParticipacion", "Retencion", "PagosFraccionados"})
        .Perceptor(QStringLiteral("vPer"), QStringLiteral("Perceptor"))
        .Sel({"DescripcionActividad", "Calcular"})
        .Aeat();
    c.Porcentaje("PorcentajeParticipacion", "%Part", 700).Col("vPer", "Titular", 1100);
    c.Col("DescripcionActividad", "Descripción", 4500).Importe("Retencion", "Retención", 1400);
    c.Importe("PagosFraccionados", "Pagos Frac.", 1400);
    return c.FinAeatCalculo().DelCodigo(QStringLiteral("Actividades Agrarias"), codigo, QStringLiteral("DescripcionActividad"));
  }
  if (tipo == QLatin1String("OtrosDatos")) {
    Constructor c(tipo, QStringLiteral("Búsqueda de Datos Patrimoniales"), R);
    c.Sel({"Contador", "PorcentajeParticipacion", "ValorPatrimonial"})
        .Perceptor(QStringLiteral("vP1"), QStringLiteral("Perceptor1"))
        .Perceptor(QStringLiteral("vP2"), QStringLiteral("Perceptor2"))
        .Sel({"Descripcion", "Calcular"});
    c.Porcentaje("PorcentajeParticipacion", "%Renta", 700).Col("vP1", "1r.Titular", 1100).Col("vP2", "2ºTitular", 1100);
    c.Col("Descripcion", "Descripción", 4500).Importe("ValorPatrimonial", "Valor Patrimonial", 2000);
    return c.ColCalculo().DelCodigo(QStringLiteral("Datos Patrimoniales"), codigo, QStringLiteral("Descripcion"));
  }
  if (tipo == QLatin1String("DedCuota")) {
    Constructor c(tipo, QStringLiteral("Búsqueda de Deducciones de la Cuota"), R);
    c.Sel({"Contador", "PorcentajeParticipacion"})
        .Suma(QStringLiteral("vIG"), {"ImporteGasto", "Intereses", "Capital"})
        .Perceptor(QStringLiteral("vP1"), QStringLiteral("Perceptor1"))
        .Perceptor(QStringLiteral("vP2"), QStringLiteral("Perceptor2"))
        .Alias(QStringLiteral("vClase"), QStringLiteral("Mid(ClaseDeduccion,3)"), QStringLiteral("ClaseDeduccion"))
        .Sel({"Descripcion", "Calcular"})
        .Aeat();
    c.Porcentaje("PorcentajeParticipacion", "%Part.", 700).Col("vP1", "1r.Titular", 1100).Col("vP2", "2ºTitular", 1100);
    c.Col("vClase", "Clase", 2500).Col("Descripcion", "Descripción", 3200).Importe("vIG", "Importe", 1400);
    return c.FinAeatCalculo().DelCodigo(QStringLiteral("Deducciones Cuota"), codigo, QStringLiteral("Left(ClaseDeduccion,1)"));
  }
  if (tipo == QLatin1String("DedAuto")) {
    Constructor c(tipo, QStringLiteral("Búsqueda de Deducciones Autonómicas"), R);
    c.Sel({"Contador"})
        .Perceptor(QStringLiteral("vP1"), QStringLiteral("Perceptor1"))
        .Perceptor(QStringLiteral("vP2"), QStringLiteral("Perceptor2"))
        .Sel({"Descripcion", "Calcular"})
        .Aeat();
    c.Col("vP1", "1r.Titular", 1200).Col("vP2", "2ºTitular", 1200).Col("Descripcion", "Descripción", 5000);
    return c.FinAeatCalculo().DelCodigo(QStringLiteral("Autonomicas") + comunidad, codigo, QStringLiteral("Descripcion"));
  }
  if (tipo == QLatin1String("Reducciones")) {
    Constructor c(tipo, QStringLiteral("Búsqueda Reducciones de la Base"), R);
    c.Sel({"Contador", "DescripcionEntidad"})
        .Perceptor(QStringLiteral("vP1"), QStringLiteral("Perceptor"))
        .Sel({"AportacionPersonal", "AportacionPersonalEmpresa", "AportacionPatrimonioProtegido", "AportacionDeportistas",
              "AportacionMinusvalido", "AportacionesConyuge", "ImporteAnualidadConyuge", "AportacionPromotor",
              "ImporteAnualidadHijos", "Calcular"})
        .Aeat();
    c.Col("vP1", "Titular", 1100).Col("DescripcionEntidad", "Entidad", 3200);
    c.Importe("AportacionPersonal", "Ap.Personal", 1000).Importe("AportacionPersonalEmpresa", "Ap.Trabajador", 1200);
    c.Importe("AportacionPromotor", "Empresario", 1000).Importe("AportacionMinusvalido", "Minusválido", 1000);
    c.Importe("AportacionPatrimonioProtegido", "P.Protegido", 1000).Importe("AportacionDeportistas", "Deportistas", 1000);
    c.Importe("AportacionesConyuge", "Cónyuge", 1000).Importe("ImporteAnualidadHijos", "Anualidad hijos", 1200);
    c.Importe("ImporteAnualidadConyuge", "An.ex-cónyuge", 1300);
    return c.FinAeatCalculo().DelCodigo(QStringLiteral("Reducciones Base"), codigo, QStringLiteral("DescripcionEntidad"));
  }
  if (tipo == QLatin1String("IncrePat")) {
    Constructor c(tipo, QStringLiteral("Búsqueda de Ganancias y Pérdidas"), R);
    c.Sel({"Contador"})
        .Perceptor(QStringLiteral("vP1"), QStringLiteral("Perceptor1"))
        .Perceptor(QStringLiteral("vP2"), QStringLiteral("Perceptor2"))
        .Sel({"ValorAdquisicion", "ValorTransmision", "Descripcion", "Calcular"})
        .Aeat();
    c.Col("vP1", "1r.Titular", 1100).Col("vP2", "2ºTitular", 1100).Col("Descripcion", "Descripción", 4200);
    c.Importe("ValorAdquisicion", "Val.Adqui.", 1500).Importe("ValorTransmision", "Val.Trans.", 1500);
    return c.FinAeatCalculo().DelCodigo(QStringLiteral("Ganancias Patrimoniales"), codigo, QStringLiteral("Descripcion"));
  }
  if (tipo == QLatin1String("TransFis")) {
    Constructor c(tipo, QStringLiteral("Búsqueda de A.T.E y U.T.E."), R);
    c.Sel({"Contador", "PorcentajeParticipacion", "BaseImponible", "Retencion"})
        .Perceptor(QStringLiteral("vPer"), QStringLiteral("Perceptor"))
        .Sel({"PrimeraCesionaria", "Calcular"})
        .Aeat();
    c.Porcentaje("PorcentajeParticipacion", "%Part.", 800).Col("vPer", "Titular", 1300);
    c.Col("PrimeraCesionaria", "Entidad", 4300).Importe("BaseImponible", "Base Imp.", 1400);
    c.Importe("Retencion", "Retención", 1400);
    return c.FinAeatCalculo().DelCodigo(QStringLiteral("Transparencia Fiscal"), codigo, QStringLiteral("PrimeraCesionaria"));
  }
  if (tipo == QLatin1String("Pendientes")) {
    Constructor c(tipo, QStringLiteral("Búsqueda de Importes Ejercicios Anteriores"), R);
    c.Sel({"Contador", "Ejercicio"})
        .Perceptor(QStringLiteral("vP1"), QStringLiteral("Perceptor1"))
        .Sel({"Descripcion", "Calcular"})
        .Aeat();
    c.Col("Ejercicio", "Ejercicio", 800).Col("vP1", "Titular", 1500).Col("Descripcion", "Descripción", 5000);
    return c.FinAeatCalculo().DelCodigo(QStringLiteral("Importes Pendientes"), codigo, QStringLiteral("Ejercicio"));
  }
  if (tipo == QLatin1String("Legal")) {
    Constructor c(tipo, QStringLiteral("Búsqueda de Epígrafes"), BaseBusqueda::Legal);
    c.Sel({"Epigrafe", "Descripcion"});
    c.Col("Epigrafe", "Epígrafe", 1300).Col("Descripcion", "Descripción", 5000);
    return c.Desde(QStringLiteral("LegalRenta"), QStringLiteral("Moneda = ? AND Registro = ? AND Tipo = ?"),
                   {jet::Valor(moneda), jet::Valor(codigo), jet::Valor(tipoLegal)}, QStringLiteral("Epigrafe"));
  }
  if (tipo == QLatin1String("Representantes")) {
    Constructor c(tipo, QStringLiteral("Búsqueda de Representantes"), R);
    c.Sel({"Nif"}).Alias(QStringLiteral("vNom"), QStringLiteral("Apellido1 & ' ' & Apellido2 & ' ' & Nombre"));
    c.Col("Nif", "N.I.F.", 1300).Col("vNom", "Apellidos y Nombre", 5000);
    return c.Desde(QStringLiteral("Representantes"), {}, {}, QStringLiteral("Nif"));
  }
  return std::nullopt;
}

jet::Database& BaseDe(BaseBusqueda b) {
  switch (b) {
    case BaseBusqueda::General: return BDGeneral;
    case BaseBusqueda::Legal: return BDLegal;
    default: return BDRenta;
  }
}

// Restores the default pointer however RegBuscar leaves.
struct PunteroDeEspera {
  PunteroDeEspera() { PunteroEspera(); }
  ~PunteroDeEspera() { PunteroNormal(); }
};

}  // namespace

QString Busqueda::Sql() const { return consulta + QStringLiteral(" ORDER BY ") + orden; }

int Busqueda::AnchoColumnas() const {
  int s = 0;
  for (const ColumnaBusqueda& c : columnas) s += c.ancho;
  return s;
}

std::optional<Busqueda> DefinirBusqueda(const QString& tipo, const QString& codigo, const QString& tipoLegal,
                                        const QString& moneda, const QString& comunidad) {
  return Construir(tipo, codigo, tipoLegal, moneda, comunidad);
}

QString ClaveBusqueda(const QString& tipo, const jet::Recordset& fila) {
  const auto texto = [&](const char* columna) { return Recortar(fila.Field(QString::fromUtf8(columna)).Texto()); };
  if (tipo == QLatin1String("EntradaDatos") || tipo == QLatin1String("EntradaDatosT")) return texto("Codigo");
  if (tipo == QLatin1String("Legal")) return texto("Epigrafe");
  if (tipo == QLatin1String("Representantes")) return texto("Nif");
  if (tipo == QLatin1String("InmobiliarioAcN")) return texto("ReferenciaCatastral");
  if (tipo == QLatin1String("InmobiliarioAc")) {
    return QStringList{texto("vSC"),
                       texto("ReferenciaCatastral"),
                       texto("vDIR").toUpper(),
                       texto("PorcentajeParticipacion"),
                       texto("PorcentajeUsufructuario"),
                       texto("ValorAdquisicion"),
                       texto("ValorCatastral"),
                       texto("ValorCatastralConstruccionAmor")}
        .join(u'|');
  }
  return texto("Contador");
}

QString TextoComparable(const QString& texto) {
  QString r;
  r.reserve(texto.size());
  for (const QChar c : texto.toUpper()) {
    // Ñ and Ç would decompose into N and C with a mark: they are letters of their own here.
    if (c == u'Ñ' || c == u'Ç') {
      r += c;
      continue;
    }
    const QString d = QString(c).normalized(QString::NormalizationForm_D);
    for (const QChar p : d)
      if (p.category() != QChar::Mark_NonSpacing) r += p;
  }
  return r;
}

bool ContieneTexto(const QString& texto, const QString& buscado) {
  return TextoComparable(texto).contains(TextoComparable(buscado));
}

QString RegBuscar(const VentanaBusqueda& ventana, const QString& tipo, const QString& codigo, const QString& tipoLegal,
                  const QString& moneda, const QString& valorInicial) {
  PunteroDeEspera puntero;
  QString comunidad;
  if (tipo == QLatin1String("DedAuto")) {
    // The community names the table: only a register row's two-digit code may do so.
    static const QRegularExpression dosDigitos(QStringLiteral("^[0-9]{2}$"));
    if (SituarContribuyente(codigo)) comunidad = RsContribuyentes.Field(QStringLiteral("ComunidadAutonoma")).Texto();
    if (!dosDigitos.match(comunidad).hasMatch()) {
      PunteroNormal();
      MsgBox(QStringLiteral("No se ha seleccionado ninguna Autonomía en la pantalla del Contribuyente."), mb::Informacion,
             QStringLiteral("Información"));
      return {};
    }
  }
  const std::optional<Busqueda> b = DefinirBusqueda(tipo, codigo, tipoLegal, moneda, comunidad);
  if (!b) {
    PunteroNormal();
    MsgBox(tipo + QStringLiteral(" no tiene definido el Brw"), mb::OK);
    return {};
  }
  Busqueda busqueda = *b;
  jet::Recordset filas;
  try {
    filas = BaseDe(busqueda.base).OpenRecordset(busqueda.Sql(), jet::dbOpenSnapshot, 0, busqueda.parametros);
  } catch (const std::exception& e) {
    PunteroNormal();
    TratarError(QStringLiteral("Rutinas de Mantenimiento"), QStringLiteral("RegBuscar"), ErrorDesde(e));
    return {};
  }
  if (filas.RecordCount() == 0) {
    PunteroNormal();
    MsgBox(QStringLiteral("No existe información a presentar."), mb::Informacion, QStringLiteral("Buscar"));
    return {};
  }
  busqueda.filasVisibles = std::clamp(int(filas.RecordCount()), 5, 23);

  // The first row to show; a failure here only leaves the set where it was.
  try {
    QString valor, criterio;
    if (tipo == QLatin1String("EntradaDatos") || tipo == QLatin1String("EntradaDatosT")) {
      valor = codigo;
      criterio = QStringLiteral("Codigo >= ?");
    } else if (tipo == QLatin1String("Legal")) {
      valor = valorInicial;
      criterio = QStringLiteral("Epigrafe >= ?");
    }
    if (!criterio.isEmpty() && !valor.isEmpty()) {
      filas.FindFirst(criterio, {jet::Valor(valor)});
      if (filas.NoMatch() || filas.Eof()) filas.MoveLast();
    }
  } catch (const std::exception&) {
  }

  return ventana ? ventana(busqueda, filas) : QString();
}

QString BuscarEnSeccion(const VentanaBusqueda& ventana, int seccion, const QString& codigo) {
  static const char* const kSecciones[] = {"MiembrosUF", "Trabajo",     "Inmobiliario", "Mobiliario", "Directa",
                                           "Modulos",    "Agrarias",    "TransFis",     "IncrePat",   "Reducciones",
                                           "DedCuota",   "DedAuto",     "OtrosDatos",   "Pendientes"};
  if (seccion < 0 || seccion >= int(std::size(kSecciones))) return {};
  return RegBuscar(ventana, QString::fromLatin1(kSecciones[seccion]), codigo, {}, {}, {});
}

void RegSituarBusqueda(const VentanaBusqueda& ventana, jet::Recordset& registro, const QString& formulario) {
  if (registro.RecordCount() == 0) {
    MsgBox(QStringLiteral("No existen registros para seleccionar."), mb::Informacion, QStringLiteral("Información"));
    return;
  }
  PunteroEspera();
  const QString codigo = registro.Field(kCodigo).Texto();
  const QString elegido = RegBuscar(ventana, formulario, codigo, {}, {}, {});
  if (elegido.isEmpty()) return;
  const QByteArray marca = registro.Bookmark();
  if (formulario == QLatin1String("EntradaDatos") || formulario == QLatin1String("EntradaDatosT"))
    registro.Seek(QStringLiteral("="), {jet::Valor(elegido)});
  else
    registro.FindFirst(QStringLiteral("Codigo = ? AND Contador = ?"),
                       {jet::Valor(codigo), jet::Valor(static_cast<long long>(Val(elegido)))});
  if (registro.NoMatch()) registro.SetBookmark(marca);
}

}  // namespace vex
