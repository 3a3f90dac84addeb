/*
 * Works out what one property row adds to one column of an income and wealth declaration. The row
 * is read, classified by its type code, written to the property's annex boxes, added to the
 * column's totals, shared among the perceptors and finally valued for wealth tax. Income
 * attributed by an entity usually goes to the entity register instead of the annex. Amounts pass
 * from a remembered reading to a scaled working copy, then to the property's boxes, and from these
 * to the totals. The income steps depend on their order, because later ones read members and boxes
 * left by earlier ones, and a failing step ends the row.
 */
#include "calc/income/inmobiliario.h"

#include <algorithm>
#include <optional>

#include "calc/core/amortizacion.h"
#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/fila.h"
#include "calc/core/ley.h"
#include "calc/core/reparto.h"
#include "calc/income/bloques.h"
#include "calc/income/comun.h"
#include "calc/income/entidades.h"
#include "calc/income/filas_recordadas.h"
#include "calc/income/lectores.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"

namespace vex {

namespace {

using namespace ingresos;

const QString kRutina = QStringLiteral("Procedimiento de Capital Inmobiliario");
constexpr int kT = Casillas::kColumnaTrabajo;
// The year counts 365 days even when it is a leap year. A row that states 366 days of use is
// therefore above the limit, and Clasificar turns it into 0, which the later steps read as no
// proration.
constexpr int kDiasAno = 365;

// What the annex flags of the property say about its use.
enum Uso {
  // Clasificar leaves this value for types it does not list; Filas then writes the general boxes
  // of the property and stops.
  kSinUso = 0,
  kArrendado = 1,
  kDisposicion = 2,
  kArrendadoDisposicion = 3,
  kAccesorioArrendado = 4,
  kAccesorioDisposicion = 5,
  kResidenciaHijos = 6,
  kHabitual = 7,
  kActividad = 8,
};

// Whose income the row is: the taxpayer's own, an attribution entity's, or nobody's (the row
// only has a wealth value).
enum class Via { Propia, Entidad, Ninguna };

// The first boxes of the property slots of an entity row, in the order they are tried; when all
// are taken the further slot at 2786 is used, taken or not.
constexpr int kHuecosEntidad[] = {
    casilla::HUECO_INMUEBLE_ENTIDAD_1,   casilla::HUECO_INMUEBLE_ENTIDAD_2,  casilla::HUECO_INMUEBLE_ENTIDAD_3,
    casilla::HUECO_INMUEBLE_ENTIDAD_4,   casilla::HUECO_INMUEBLE_ENTIDAD_5,  casilla::HUECO_INMUEBLE_ENTIDAD_6,
    casilla::HUECO_INMUEBLE_ENTIDAD_7,   casilla::HUECO_INMUEBLE_ENTIDAD_8,  casilla::HUECO_INMUEBLE_ENTIDAD_9,
    casilla::HUECO_INMUEBLE_ENTIDAD_FIN, casilla::HUECO_INMUEBLE_ENTIDAD_11, casilla::HUECO_INMUEBLE_ENTIDAD_12,
    casilla::HUECO_INMUEBLE_ENTIDAD_13,  casilla::HUECO_INMUEBLE_ENTIDAD_14, casilla::HUECO_INMUEBLE_ENTIDAD_15,
    casilla::HUECO_INMUEBLE_ENTIDAD_16,  casilla::HUECO_INMUEBLE_ENTIDAD_17};
// Used when none of the boxes above is zero; Entidad starts from this value and replaces it with
// the first free slot.
constexpr int kHuecoLleno = casilla::HUECO_INMUEBLE_ENTIDAD_LLENO;

// A family of expense providers of the annex: the total that opens it, the columns of each
// provider and the boxes they go to.
struct Proveedores {
  CamposNumerados nif;      // the NIF column by the provider's number
  CamposNumerados importe;  // the amount column likewise
  int cuantos, primera;  // providers and the first box (two boxes each)
  // Only a reference is kept, so the column object must outlive the family that names it.
  const Campo& resto;
  int casillaResto;
};

const Proveedores kReparaciones{CamposNumerados("GastosReparacionNIF%1"),
                                CamposNumerados("GastosReparacionImporte%1"),
                                5,
                                casilla::INM_GASTOS_REPARACION_1,
                                "GastosReparacionResto"_campo,
                                casilla::INM_GASTOS_REPARACION_RESTO};
const Proveedores kFormalizacion{CamposNumerados("GastosFContratoNIF%1"),
                                 CamposNumerados("GastosFContratoImporte%1"),
                                 2,
                                 casilla::INM_GASTOS_CONTRATO_1,
                                 "GastosFContratoResto"_campo,
                                 casilla::INM_GASTOS_CONTRATO_RESTO};
const Proveedores kDefensa{CamposNumerados("GastosDefensaJuridicaNIF%1"),
                           CamposNumerados("GastosDefensaJuridicaImporte%1"), 2, casilla::INM_GASTOS_DEFENSA_1,
                           "GastosDefensaJuridicaResto"_campo, casilla::INM_GASTOS_DEFENSA_RESTO};
const Proveedores kServicios{CamposNumerados("ServiciosPersonalesNIF%1"),
                             CamposNumerados("ServiciosPersonalesImporte%1"), 2, casilla::INM_SERVICIOS_PERSONALES_1,
                             "ServiciosPersonalesResto"_campo, casilla::INM_SERVICIOS_PERSONALES_RESTO};
const Proveedores kMejoras{CamposNumerados("NIFMejora%1Amor"),
                           CamposNumerados("ImporteMejora%1Amor"),
                           3,
                           casilla::INM_MEJORAS_1,
                           "ImporteMejoraRestoAmor"_campo,
                           casilla::INM_MEJORAS_RESTO};
// The 1 before the placeholder is fixed text, so this family covers the improvements of accessory
// 1 alone. ProveedoresGastos opens it with that accessory's own yearly total.
const Proveedores kMejorasAccesorio{
    CamposNumerados("NIFMejora1%1Acce"), CamposNumerados("ImporteMejora1%1Acce"), 3,
    casilla::INM_MEJORAS_ACCESORIO_1,    "ImporteMejora1RestoAcce"_campo,         casilla::INM_MEJORAS_ACCESORIO_RESTO};

// The columns of accessory property n.
const CamposNumerados kTipoAdquisicionAcce("TipoAdquisicion%1Acce"), kFechaAdquisicionAcce("FechaAdquisicion%1Acce"),
    kFechaTransmisionAcce("FechaTransmision%1Acce"), kDiasArrendamientoAcce("DiasArrendamiento%1Acce"),
    kNormalAcce("AmortizacionNormal%1Acce"), kEspecialAcce("AmortizacionEspecial%1Acce"), kPorRenAcc("PorRen%1Acc"),
    kCatastralAcce("ValorCatastral%1Acce"), kConstruccionAcce("ValorCatastralConstruccion%1Acce"),
    kImporteAdquisicionAcce("ImporteAdquisicion%1Acce"), kGastosAdquisicionAcce("GastosAdquisicion%1Acce"),
    kMejorasAnterioresAcce("MejorasEjerAnteriores%1Acce"), kMejorasEjercicioAcce("TotalMejorasEjercicio%1Acce"),
    kBaseAcce("BaseAmor%1Acce");
// The carry-forward columns by year.
const CamposNumerados kAplicado("Aplicado%1"), kPendiente("Pendiente%1"), kResto("Resto%1");

// The boxes of an accessory property (accessory 1 is scaled by its ratio, 2 and 3 by the share).
struct CasillasAccesorio {
  // The member catastral is the first of eight consecutive boxes, and Accesorio reaches the rest
  // by offset, so their numbering must stay contiguous and in the order given below.
  int tipo, adquisicion, transmision, dias, porcentaje, catastral, normal, especial;
  // catastral .. catastral + 7: cadastral value, construction, construction %, acquisition,
  // its expenses, improvements of earlier years, of the year, depreciation base
};
// The normal box of accessory 1 is INM_AMORT_ACCESORIOS, which is also the running sum for the
// accessories. Accessories 2 and 3 have a normal box of their own and are added to that sum as
// well.
constexpr CasillasAccesorio kAccesorios[3] = {
    {casilla::INM_ACC1_TIPO_ADQUISICION, casilla::INM_ACC1_FECHA_ADQUISICION, casilla::INM_ACC1_FECHA_TRANSMISION,
     casilla::INM_ACC1_DIAS, casilla::INM_ACCESORIO_1_PORCENTAJE, casilla::INM_ACC1_IMPORTES,
     casilla::INM_AMORT_ACCESORIOS, casilla::INM_AMORT_ESPECIAL_ACC1},
    {casilla::INM_ACC2_TIPO_ADQUISICION, casilla::INM_ACC2_FECHA_ADQUISICION, casilla::INM_ACC2_FECHA_TRANSMISION,
     casilla::INM_ACC2_DIAS, casilla::INM_ACCESORIO_2_PORCENTAJE, casilla::INM_ACC2_IMPORTES, casilla::INM_ACC2_NORMAL,
     casilla::INM_AMORT_ESPECIAL_ACC2},
    {casilla::INM_ACC3_TIPO_ADQUISICION, casilla::INM_ACC3_FECHA_ADQUISICION, casilla::INM_ACC3_FECHA_TRANSMISION,
     casilla::INM_ACC3_DIAS, casilla::INM_ACCESORIO_3_PORCENTAJE, casilla::INM_ACC3_IMPORTES, casilla::INM_ACC3_NORMAL,
     casilla::INM_AMORT_ESPECIAL_ACC3},
};

// The text is one of the codes (short ASCII texts), compared character by character.
bool Es(const QString& t, std::initializer_list<const char*> codigos) {
  const qsizetype n = t.size();
  const QChar* d = t.constData();
  for (const char* c : codigos) {
    qsizetype i = 0;
    while (i < n && c[i] && d[i].unicode() == static_cast<unsigned char>(c[i])) ++i;
    // Both texts must end together, so a prefix is no match: "1" differs from "1." in either
    // direction. An empty text matches only an empty code.
    if (i == n && !c[i]) return true;
  }
  return false;
}

// The row's columns that the income and wealth steps read; the annex reads its own.
struct FilaInmueble {
  QString tipo, titular, perceptor1, perceptor2, codigo, situacion, referencia;
  bool calculaRenta = true, calculaPatrimonio = true, accesorio = false, reduccion = false, revisado = true;
  bool nifAtribucion = false;  // the entity has a NIF or a non-resident identification
  Currency participacion, atribucion, netoAtribucion, retencionesAtribucion, uso, usufructuario, patrimonio;
  Currency contador;
  Currency catastral, adquisicion, comprobado, ingreso, redArrendamiento, intereses, amortizacion, dudosoCobro,
      ibi, otrosGastos, retencion, reparacion, pendienteEjercicio, serviciosPersonales, amortizacionMuebles,
      comunidad, formalizacion, defensa, suministros, seguros;
  // The depreciation inputs that the attribution override clears: the main property's and
  // accessory 1's.
  Currency amortizacionNormal, amortizacionEspecial, normal1, especial1;
  // The four years before the fiscal year, oldest first; the rest only of the last three.
  Currency aplicado[4], pendiente[4], resto[3];
  // A birth year of 0 means that none is given, and Patrimonio then skips the usufruct
  // calculation.
  int diasUso = 0, diasArrendamiento = 0, nacimiento = 0;

  FilaInmueble() = default;
  // The result may depend only on the row and the fiscal year. Reading anything tied to the column
  // or the share here would make the remembered copy wrong for the next column.
  FilaInmueble(const FilaDatos& f, int ejercicio) {
    const auto I = [&](const Campo& c) { return ImporteCampo(f, c); };
    const auto T = [&](const Campo& c) { return TextoCampo(f, c); };
    // Only the exact text "No" switches the step off; a blank or any other text leaves it on. The
    // wealth flag and the revised-cadastre flag below follow the same rule.
    calculaRenta = T("CalculaRenta"_campo) != QStringLiteral("No");
    calculaPatrimonio = T("CalculaPatrimonio"_campo) != QStringLiteral("No");
    // The cut to two characters leaves just the code that the type tests compare. The owner is cut
    // to one letter in the same way.
    tipo = T("TipoInmueble"_campo).left(2);
    titular = T("Titular"_campo).left(1);
    perceptor1 = Perceptor(f, "Perceptor1"_campo);
    perceptor2 = Perceptor(f, "Perceptor2"_campo);
    codigo = T("Codigo"_campo).trimmed();
    situacion = T("SituacionClave"_campo).trimmed().left(1);
    referencia = T("ReferenciaCatastral"_campo).trimmed();
    accesorio = Si(f, "InmuebleAccesorio"_campo);
    reduccion = Si(f, "Reduccion"_campo);
    revisado = T("CatastroRevisado"_campo) != QStringLiteral("No");
    nifAtribucion = !EnBlanco(f, "NifAtribucion"_campo) || !EnBlanco(f, "IdentificacionNoResidente"_campo);
    participacion = I("PorcentajeParticipacion"_campo), atribucion = I("PorcentajeAtribucion"_campo);
    netoAtribucion = I("NetoAtribucion"_campo), retencionesAtribucion = I("RetencionesAtribucion"_campo);
    uso = I("PorcentajeUso"_campo), usufructuario = I("PorcentajeUsufructuario"_campo), patrimonio = I("PorcentajePatrimonio"_campo);
    contador = I("Contador"_campo);
    catastral = I("ValorCatastral"_campo), adquisicion = I("ValorAdquisicion"_campo), comprobado = I("ValorComprobado"_campo);
    ingreso = I("IngresoIntegro"_campo), redArrendamiento = I("RedArrendamiento100"_campo);
    intereses = I("Intereses"_campo), amortizacion = I("Amortizacion"_campo), dudosoCobro = I("SaldosDudosoCobro"_campo);
    ibi = I("IBI"_campo), otrosGastos = I("OtrosGastos"_campo), retencion = I("Retencion"_campo), reparacion = I("GastosReparacion"_campo);
    pendienteEjercicio = I("PendienteEjercicio"_campo), serviciosPersonales = I("ServiciosPersonales"_campo);
    amortizacionMuebles = I("AmortizacionMuebles"_campo), comunidad = I("GastosComunidad"_campo);
    formalizacion = I("GastosFormalizacionContrato"_campo), defensa = I("GastosDefensaJuridica"_campo);
    suministros = I("Suministros"_campo), seguros = I("PrimasSeguros"_campo);
    amortizacionNormal = I("AmortizacionNormal"_campo), amortizacionEspecial = I("AmortizacionEspecial"_campo);
    normal1 = I("AmortizacionNormal1Acce"_campo), especial1 = I("AmortizacionEspecial1Acce"_campo);
    for (int k = 0; k < 4; ++k) {
      // For fiscal year 2020 the columns read are those of 2016, 2017, 2018 and 2019. The rest is
      // not read for the oldest year, so resto[0] belongs to the same year as aplicado[1].
      const int ano = ejercicio - 4 + k;
      aplicado[k] = ImporteCampo(f, kAplicado[ano]);
      pendiente[k] = ImporteCampo(f, kPendiente[ano]);
      if (k > 0) resto[k - 1] = ImporteCampo(f, kResto[ano]);
    }
    diasUso = EnteroCampo(f, "DiasUsoInmueble"_campo);
    diasArrendamiento = EnteroCampo(f, "DiasArrendamiento"_campo);
    nacimiento = EnteroCampo(f, "AñoNacimiento"_campo);
  }
};

// One call: the row in one declaration column.
class Inmueble {
 public:
  // The share starts as the plain column share; Clasificar replaces s_ with the one that includes
  // the participation. The row and the calculation are held by reference and must outlive the
  // object.
  Inmueble(Calculo& c, const FilaDatos& fila, int columna, double proporcion, const QString& tributacion)
      : c_(c), e_(c.e), fila_(fila), col_(columna), proporcionColumna_(proporcion), s_(proporcion),
        tributacion_(tributacion) {}

  // Each stage runs inside Paso, and a false result ends the row there, including its wealth
  // value. A row flagged as having no income calculation goes straight to Patrimonio, which for
  // that reason must not rely on anything Clasificar sets.
  void Calcular() {
    if (!Paso(e_, kRutina, [&] {
          ley_ = &e_.Ley().inmobiliario;
          // There is one store per thread, shared by the successive Inmueble objects of that
          // thread, so no locking is needed. It is asked with the taxpayer's tables, the row and
          // the year.
          thread_local FilasRecordadas<FilaInmueble, int> leidas;
          r_ = &leidas.Leer(c_.tablasDelContribuyente, fila_, e_.Ejercicio,
                            [&] { return FilaInmueble(fila_, e_.Ejercicio); });
        }, contexto_))
      return;
    if (r_->calculaRenta) {
      bool seguir = true;
      if (!Paso(e_, kRutina, [&] { seguir = Clasificar(); }, contexto_)) return;
      // A false classification also skips the wealth step, unlike Via::Ninguna, which skips only
      // the income steps.
      if (!seguir) return;
      // Activity and children's home rows need their annex boxes whatever the path. Anexo then
      // sets the path to Ninguna, so neither branch below runs for them.
      if (via_ == Via::Propia || anexoInmediato_) {
        if (!Anexo()) return;
      }
      if (via_ == Via::Propia) {
        if (!Paso(e_, kRutina, [&] { Totales(); }, contexto_)) return;
        if (!Paso(e_, kRutina, [&] { Asentar(); }, contexto_)) return;
      } else if (via_ == Via::Entidad) {
        if (!Entidad()) return;
      }
    }
    Paso(e_, kRutina, [&] { Patrimonio(); }, contexto_);
  }

 private:
  // For the first property of a column propia_ equals col_, so D and P address the same boxes. A
  // box used as a total must therefore never double as an annex box.
  Currency& D(int casilla) { return e_.Casillas(casilla, col_); }  // declaration column
  // Valid only after Anexo has chosen propia_. The classification, entity and wealth steps run
  // without that guarantee and use D.
  Currency& P(int casilla) { return e_.Casillas(casilla, propia_); }  // property column
  // Uses the share with the participation, so it is meaningful only once Clasificar has set s_.
  Currency X(Currency importe) const { return Escalar(s_, importe); }
  Currency Redondear(double v) const { return RedondearImporte(v); }
  // Tests the type as reclassified, which can differ from the one in the row: an accessory of type
  // AF has become LA.
  bool Tipo(std::initializer_list<const char*> t) const { return Es(tipo_, t); }
  // AF and PP also end up with the let use, but Clasificar treats them in branches of their own
  // because they have no mixed case with days at disposal.
  bool Arrendado() const { return Tipo({"RA", "LA", "VA", "RB"}); }
  bool Vivienda() const { return Tipo({"VA", "RB", "AF"}); }

  // The participation, the working amounts, the imputation base and rate, the attribution
  // override and the classification. False when the row adds nothing at all.
  bool Clasificar() {
    const FilaInmueble& r = *r_;
    s_ = ConPorcentaje(proporcionColumna_, r.participacion);
    tipo_ = r.tipo;
    // The copy takes every field, but the per-year arrays are not in the scaling list below. They
    // are scaled as they are summed, so they must not be read from w_ as if already scaled.
    w_ = r;
    for (Currency* v : {&w_.catastral, &w_.adquisicion, &w_.comprobado, &w_.ingreso, &w_.redArrendamiento,
                        &w_.intereses, &w_.amortizacion, &w_.dudosoCobro, &w_.ibi, &w_.otrosGastos, &w_.retencion,
                        &w_.reparacion, &w_.pendienteEjercicio, &w_.serviciosPersonales, &w_.amortizacionMuebles,
                        &w_.comunidad, &w_.formalizacion, &w_.defensa, &w_.suministros, &w_.seguros,
                        &w_.amortizacionNormal, &w_.amortizacionEspecial, &w_.normal1, &w_.especial1})
      *v = X(*v);
    aplicado_ = pendiente_ = Currency();
    // Each year is scaled before it is added, so the sum agrees with the yearly boxes, which
    // Pendientes scales one by one.
    for (const Currency& a : {w_.aplicado[2], w_.aplicado[3], w_.aplicado[0], w_.aplicado[1]}) aplicado_ += X(a);
    for (const Currency& p : w_.pendiente) pendiente_ += X(p);

    dias_ = r.diasUso;
    // No days given means the whole year, and more than 365 becomes 0, which Imputar does not
    // prorate and most day boxes show as 365. A shorter tax period then lowers the figure: with
    // 365 days of use and a period of 200, 200 remain.
    if (dias_ == 0) dias_ = kDiasAno;
    else if (dias_ > kDiasAno) dias_ = 0;
    if (e_.DiasPeriodo > 0 && e_.DiasPeriodo < dias_) dias_ = e_.DiasPeriodo;

    // A bare ownership has no income unless an entity attributes it.
    if (r.titular == u'N' && !(r.atribucion > Currency())) {
      via_ = Via::Ninguna;
      return true;
    }

    base_ = w_.catastral;
    // Without a cadastral value the base is the greater of the checked and the acquisition value.
    // All three are already scaled, so the imputed income needs no further share.
    if (base_.EsCero()) base_ = std::max(w_.comprobado, w_.adquisicion);
    tipoImputacion_ = r.revisado ? ley_->imputacionRevisado : ley_->imputacion;

    // The entity has already netted its expenses, so the attributed net takes the place of the
    // income and the expenses are cleared; otherwise they would be deducted twice. The property
    // values stay, because the classification and the imputation still read them.
    if (r.atribucion > Currency()) {
      w_.ingreso = r.netoAtribucion;
      for (Currency* v : {&w_.intereses, &w_.amortizacion, &w_.dudosoCobro, &w_.ibi, &w_.otrosGastos, &w_.retencion,
                          &w_.reparacion, &aplicado_, &w_.serviciosPersonales, &w_.amortizacionMuebles,
                          &w_.comunidad, &w_.formalizacion, &w_.defensa, &w_.suministros, &w_.seguros,
                          &w_.amortizacionNormal, &w_.amortizacionEspecial, &w_.normal1, &w_.especial1, &pendiente_})
        *v = Currency();
      via_ = Via::Entidad;
    }

    // A row without amounts is dropped altogether. VH is let through because its annex row shows
    // the use and the days even when there is no value.
    if (!Tipo({"VH"}) && (w_.ingreso + w_.catastral + w_.adquisicion + w_.comprobado + w_.intereses +
                          w_.amortizacion + w_.comunidad + aplicado_)
                             .EsCero())
      return false;
    // As LA the accessory loses the dwelling reduction and the minimum imputation, both of which
    // depend on the type AF. Only tipo_ changes; the row's own type is left for the wealth step.
    if (r.accesorio && Tipo({"AF"})) tipo_ = QStringLiteral("LA");

    const auto sinGastos = [&] {
      for (Currency* v : {&w_.intereses, &w_.amortizacion, &w_.dudosoCobro, &w_.ibi, &w_.otrosGastos, &w_.reparacion,
                          &w_.serviciosPersonales, &w_.amortizacionMuebles})
        *v = Currency();
    };
    // An accessory's letting figures are dropped, so it shows neither rent nor carry-forwards of
    // its own. The property values are left alone because an accessory at disposal still needs
    // them.
    const auto accesorioArrendado = [&] {
      sinGastos();
      for (Currency* v : {&w_.ingreso, &w_.redArrendamiento, &w_.retencion, &aplicado_, &pendiente_}) *v = Currency();
    };
    if (Arrendado()) {
      // A property let without stated days of own use arrives here with the default 365. Turning
      // it into 0 makes it a plain letting; any other positive number means that part of the year
      // was at the owner's disposal.
      if (dias_ == kDiasAno) dias_ = 0;
      // An attribution counts as entity income here only if the entity is identified. Without
      // identification the attributed net follows the own path, with its expenses already cleared.
      via_ = r.atribucion > Currency() && r.nifAtribucion ? Via::Entidad : Via::Propia;
      // This must stay before the clearing for accessories below, so that their withholding still
      // reaches the column. On the entity path the withholdings travel in the entity's own figures
      // instead.
      if (via_ == Via::Propia) D(casilla::RES_RET_ARRENDAMIENTOS) += w_.retencion;
      // The days read here are the property's, after a whole year has become 0.
      if (dias_ > 0 || r.uso > Currency()) {
        imputada_ = Imputar();
        uso_ = kArrendadoDisposicion;
        if (r.accesorio) {
          uso_ = kAccesorioDisposicion;
          accesorioArrendado();
        }
      } else {
        uso_ = kArrendado;
        if (r.accesorio) {
          uso_ = kAccesorioArrendado;
          accesorioArrendado();
          w_.catastral = w_.adquisicion = w_.comprobado = Currency();
        }
      }
    } else if (Tipo({"AF"})) {
      uso_ = kArrendado;
      D(casilla::RES_RET_ARRENDAMIENTOS) += w_.retencion;
    } else if (Tipo({"VH"})) {
      // The wealth step would reject these two owner codes as well, so ending the row here loses
      // nothing.
      if (Es(r.titular, {"A", "O"})) return false;
      uso_ = kHabitual;
    } else if (Tipo({"OV", "LO", "RN"})) {
      uso_ = r.accesorio ? kAccesorioDisposicion : kDisposicion;
      sinGastos();
      w_.ingreso = Currency();
      imputada_ = Imputar();
    } else if (Tipo({"PP"})) {
      // Income and withholding are kept and only the listed expenses are cleared, so the row goes
      // through the same rental boxes as a letting.
      uso_ = kArrendado;
      sinGastos();
      D(casilla::RES_RET_ARRENDAMIENTOS) += w_.retencion;
    } else if (Tipo({"SO", "RU"})) {
      via_ = Via::Ninguna;
    } else if (Tipo({"AA", "AE", "AI"})) {  // "AE" is no item of the type list, kept for old rows
      uso_ = kActividad;
      anexoInmediato_ = true;
    } else if (Tipo({"VS"})) {
      uso_ = kResidenciaHijos;
      anexoInmediato_ = true;
    }
    return true;
  }

  // The imputed income of the property for its days, at the base and rate; it leaves the
  // cadastral amount that box 2350 shows when the row has no cadastral value.
  Currency Imputar() {
    // Works on scaled amounts. With a cadastral value of 100,000, 73 days and an assumed rate of 2
    // %, the base becomes 100,000 x 73 / 365 = 20,000 and the imputed income 400.
    Currency catastro = w_.catastral;
    double tipo = tipoImputacion_;
    sinCatastro_ = catastro.EsCero();
    if (sinCatastro_) {
      catastro = Redondear(base_ * ley_->baseSinCatastro);
      // The substitute base takes the revised rate whatever the row's flag says; Imputacion
      // repeats this choice in the rate box.
      tipo = ley_->imputacionRevisado;
    }
    // With a percentage of use the days are left out, because Imputacion splits the full-year
    // amount by days itself. Prorating here too would count them twice.
    if (!(r_->uso > Currency()) && dias_ > 0)
      catastro = Redondear(catastro * std::min(1.0, double(dias_) / kDiasAno));
    Currency imputada = Redondear(catastro * tipo);
    // The amount is rebuilt without the days so that the box shows the whole base, not the
    // prorated one.
    if (sinCatastro_) catastro = Redondear(base_ * ley_->baseSinCatastro);
    catastroImputado_ = catastro;
    // An attributed property gets no imputed income of its own, but the members set above are
    // still updated.
    return r_->atribucion > Currency() ? Currency() : imputada;
  }

  // The annex row: where it goes, then its boxes. Rows of activities and of the children's home
  // end their income steps here.
  bool Anexo() {
    const bool entidad = via_ == Via::Entidad;
    if (!Paso(e_, kRutina, [&] {
          // The first own property of a column uses the column itself. Filas then gives INM_FILA a
          // value above zero, so the next one finds it taken and asks for a sheet, working in
          // column kT.
          if (D(casilla::INM_FILA).EsCero() && !entidad) {
            propia_ = col_;
          } else {
            PedirHoja(e_, col_, entidad ? kBloqueInmuebleEntidad : kBloqueInmueble);
            propia_ = kT;
          }
        }, contexto_))
      return false;
    if (!Paso(e_, kRutina, [&] { Filas(); }, contexto_)) return false;
    if (anexoInmediato_) via_ = Via::Ninguna;
    return true;
  }

  // The owners as one code: "10" both spouses or nobody, "D", "C", or the pair as it stands.
  QString Titulares() const {
    // A dot stands for an empty perceptor. Without a spouse the pair is fixed to the declarant,
    // whatever the row says.
    const QString par = e_.HayConyuge ? r_->perceptor1 + r_->perceptor2 : QStringLiteral("D.");
    if (Es(par, {"DC", "CD", ".."})) return QStringLiteral("10");
    if (Es(par, {"D.", ".D"})) return QStringLiteral("D");
    if (Es(par, {"C.", ".C"})) return QStringLiteral("C");
    return par;
  }
  bool Individual() const { return ingresos::Individual(e_, col_); }

  int CodigoTitular() const {
    QString t = Titulares();
    // Titulares leaves a single numbered perceptor with its dot, so "2." is cut to "2" and gives
    // code 5 below. A pair of numbers such as "12" matches nothing and gives 0.
    if (Es(t, {"1.", "2.", "3."})) t = t.left(1);
    // In an individual column the owner is always the declarant, so this overrides whatever the
    // row names.
    if (Individual()) t = QStringLiteral("D");
    if (t == u'C') return 3;
    if (Es(t, {"D", "10"})) return 2;
    if (Es(t, {"1", "2", "3"})) return t[0].digitValue() + 3;
    return 0;
  }

  // Acquisition type code: 1 onerous (default), 2 lucrative, 3 both.
  int TipoAdquisicion(const Campo& columna) const {
    const QString t = TextoCampo(fila_, columna).trimmed();
    return t.startsWith(u'L') ? 2 : t.startsWith(u'A') ? 3 : 1;
  }
  void Fecha(int casilla, const Campo& columna) {
    // When no date can be obtained the box is left as it was, not set to zero.
    if (const auto f = FechaNumero(fila_, columna)) P(casilla) = *f;
  }
  Currency Cuatro(double v) const { return Currency::DesdeDouble(v); }

  void Filas() {
    const FilaInmueble& r = *r_;
    // The row number comes from the sheet count plus one, so it is above zero for a count of zero
    // or more; Anexo relies on this to see that the column is taken.
    P(casilla::INM_FILA) = D(casilla::HOJAS_INMUEBLES) + 1;
    const int titular = CodigoTitular();
    P(casilla::INM_TITULAR) = titular;
    P(casilla::INM_PARTICIPACION) = Cuatro(s_ * 100);
    // For a usufructuary the share moves to the usufruct box. With a share of 0.5 and no stated
    // percentage the boxes show usufruct 50 and participation 0; with a stated 40 they show 40 and
    // 50; with a full share and nothing stated, 100 and 0.
    if (r.titular == u'U') {
      P(casilla::INM_PARTICIPACION) = Currency();
      P(casilla::INM_USUFRUCTO) = 100;
      if (r.usufructuario > Currency()) {
        P(casilla::INM_USUFRUCTO) = r.usufructuario;
        if (r.usufructuario != Currency(100)) P(casilla::INM_PARTICIPACION) = Cuatro(s_ * 100);
      } else if (s_ != 1) {
        P(casilla::INM_USUFRUCTO) = Cuatro(s_ * 100);
      }
    } else {
      P(casilla::INM_USUFRUCTO) = r.usufructuario;
    }
    if (!r.situacion.isEmpty() && r.situacion[0].isDigit()) P(casilla::INM_SITUACION) = r.situacion[0].digitValue();
    P(casilla::INM_CONTADOR) = r.contador;
    P(casilla::INM_NATURALEZA) = tipo_.startsWith(u'R') ? 2 : 1;

    // The cases that return are complete with their own boxes. The let, disposal and accessory
    // uses go on to the imputation, rental, provider and carry-forward blocks.
    switch (uso_) {
      case kArrendado: P(casilla::INM_ARRENDADO) = 1; break;
      case kDisposicion: P(casilla::INM_DISPOSICION) = 1; break;
      case kArrendadoDisposicion: P(casilla::INM_DISPOSICION) = P(casilla::INM_ARRENDADO) = 1; break;
      case kAccesorioArrendado: P(casilla::INM_ACCESORIO) = 1, P(casilla::INM_ACCESORIO_CONTADOR) = r.contador; break;
      case kAccesorioDisposicion:
        P(casilla::INM_ACCESORIO) = 1, P(casilla::INM_ACCESORIO_CONTADOR) = r.contador, P(casilla::INM_DISPOSICION) = 1;
        break;
      case kResidenciaHijos:
        P(casilla::INM_VIVIENDA_HIJOS) = 1;
        P(casilla::INM_ACTIVIDAD_CONTADOR) = r.contador;
        if (!EnBlanco(fila_, "IdentificacionNoResidente"_campo)) P(casilla::INM_ACTIVIDAD_NO_RESIDENTE) = 1;
        P(casilla::INM_DIAS_HIJOS) = dias_;
        return;
      case kHabitual:
        P(casilla::INM_HABITUAL) = 1;
        P(casilla::INM_DIAS_HABITUAL) = dias_;
        return;
      case kActividad: P(casilla::INM_AFECTO) = 1; Actividad(); return;
      default: return;
    }

    if (imputada_ > Currency()) Imputacion();
    // Arrendatarios must go first, because the depreciation inside Rendimiento copies the days let
    // that it writes.
    if (uso_ == kArrendado || uso_ == kArrendadoDisposicion) {
      Arrendatarios();
      Rendimiento();
    }
    ProveedoresGastos(titular);
    Pendientes(titular);
  }

  void Imputacion() {
    const FilaInmueble& r = *r_;
    P(casilla::INM_VALOR_CATASTRAL) = r.catastral.EsCero() ? catastroImputado_ : X(r.catastral);
    // Code 2 needs both an unrevised cadastre and a cadastral value, since without the value
    // Imputar has applied the revised rate.
    P(casilla::INM_TIPO_IMPUTACION) = !r.revisado && !sinCatastro_ ? 2 : 1;
    P(casilla::INM_DIAS_DISPOSICION) = dias_ > 0 ? dias_ : kDiasAno;
    P(casilla::INM_IMPUTADO) = imputada_;
    if (r.uso > Currency()) {
      P(casilla::MARCA_INM_DISPOSICION_PARCIAL) = 1;
      P(casilla::INM_PARTE_DISPOSICION) = r.uso;
      P(casilla::INM_DIAS_PARTE_ARRENDADA) =
          r.diasArrendamiento > 0 ? Currency(r.diasArrendamiento) : P(casilla::INM_DIAS_DISPOSICION);
      const double dias = P(casilla::INM_DIAS_PARTE_ARRENDADA).ADouble();
      // During the days let only the stated percentage is imputed, and during the remaining days
      // all of it. With 1,000 imputed, 146 days let, 40 % and 365 days at disposal: 400 x 0.4 =
      // 160 plus 1,000 x 219 / 365 = 600 gives 760.
      const Currency arrendada = Redondear(Redondear(imputada_ * dias / kDiasAno) * (r.uso / 100.0));
      // The floor at zero keeps more let days than days at disposal from subtracting income.
      const double resto = std::max(0.0, P(casilla::INM_DIAS_DISPOSICION).ADouble() - dias);
      P(casilla::INM_IMPUTADO) = arrendada + Redondear(imputada_ * resto / kDiasAno);
    }
  }

  void Arrendatarios() {
    const struct {
      const Campo &nif, &noResidente;
      int casilla;
    } inquilinos[] = {{"Nif"_campo, "IdentificacionNoResidente"_campo, casilla::INM_INQUILINO_1},
                      {"Nif2"_campo, "IdentificacionNoResidente2"_campo, casilla::INM_INQUILINO_2},
                      {"Nif3"_campo, "IdentificacionNoResidente3"_campo, casilla::INM_INQUILINO_3}};
    for (const auto& q : inquilinos) {
      const bool noResidente = !EnBlanco(fila_, q.noResidente);
      // A tenant exists if either identification is filled in. The box takes the property's
      // counter, not the tenant's number, and the next box marks a non-resident.
      if (!EnBlanco(fila_, q.nif) || noResidente) P(q.casilla) = r_->contador;
      if (noResidente) P(q.casilla + 1) = 1;
      if (q.casilla == casilla::INM_INQUILINO_1 && !EnBlanco(fila_, "FechaContrato1"_campo)) {
        // Set before the date is read, and not reset afterwards, so the later steps of this row
        // receive the same context.
        contexto_ = QStringLiteral("Fecha contrato erronea");
        Fecha(casilla::INM_FECHA_CONTRATO_1, "FechaContrato1"_campo);
      }
    }
    P(casilla::INM_CLASE_ARRENDAMIENTO) = Vivienda() ? 1 : 2;
    // The row's own days come first. A plain whole-year letting has dias_ at 0 and so falls
    // through to 365.
    const int dias = r_->diasArrendamiento > 0 ? r_->diasArrendamiento : dias_ > 0 ? dias_ : kDiasAno;
    P(casilla::INM_DIAS_ARRENDAMIENTO) = dias;
  }

  // The net rental income with its limit, depreciation and reductions, and the minimum
  // imputation of a property let to a relative.
  void Rendimiento() {
    P(casilla::INM_RETENCIONES) = w_.retencion;
    P(casilla::INM_INGRESOS) = w_.ingreso;
    P(casilla::INM_PENDIENTE) = pendiente_;
    P(casilla::INM_INTERESES) = w_.intereses;
    P(casilla::INM_REPARACION) = w_.reparacion;
    // Interest and repairs, with those of earlier years first, only up to the income.
    if (w_.ingreso < w_.intereses + w_.reparacion + aplicado_) {
      Currency queda = w_.ingreso;
      const auto tomar = [&](Currency v) {
        // Takes what still fits and lowers the remainder, so the order of the calls decides which
        // amount is cut.
        const Currency t = v < queda ? v : queda;
        queda -= t;
        return t;
      };
      P(casilla::INM_APLICADO_ANTERIORES) = tomar(aplicado_);
      P(casilla::INM_INTERESES_REPARACION) = tomar(w_.intereses);
      P(casilla::INM_INTERESES_REPARACION) += tomar(w_.reparacion);
    } else {
      P(casilla::INM_APLICADO_ANTERIORES) = aplicado_;
      P(casilla::INM_INTERESES_REPARACION) = P(casilla::INM_INTERESES) + P(casilla::INM_REPARACION);
    }
    // The part cut above is not carried over from that calculation; the amount pending for later
    // years is the one the row states.
    P(casilla::INM_PENDIENTE_FUTUROS) = w_.pendienteEjercicio;
    // The order is that of nine consecutive boxes starting at INM_GASTOS_COMUNIDAD and ending at
    // INM_AMORT_MUEBLES. The subtraction loop below walks the same range, so a change here must
    // keep both in step.
    const Currency gastos[] = {w_.comunidad, w_.formalizacion, w_.defensa, w_.serviciosPersonales,
                               w_.suministros, w_.seguros, w_.ibi, w_.dudosoCobro, w_.amortizacionMuebles};
    for (int k = 0; k < 9; ++k) P(casilla::INM_GASTOS_COMUNIDAD + k) = gastos[k];
    // Must run before the net is formed, because the depreciation boxes subtracted below are
    // filled here.
    Amortizaciones();
    P(casilla::INM_OTROS_GASTOS) = w_.otrosGastos;
    Currency neto =
        P(casilla::INM_INGRESOS) - P(casilla::INM_APLICADO_ANTERIORES) - P(casilla::INM_INTERESES_REPARACION);
    // INM_AMORT_ACCESORIOS already contains the normal depreciation of all three accessories.
    // Adding the separate normal boxes of accessories 2 and 3 to this list would deduct them
    // twice.
    for (int b : {casilla::INM_AMORTIZACION, casilla::INM_AMORT_ESPECIAL, casilla::INM_AMORT_ACCESORIOS,
                  casilla::INM_AMORT_ESPECIAL_ACC1, casilla::INM_OTROS_GASTOS, casilla::INM_AMORT_ESPECIAL_ACC2,
                  casilla::INM_AMORT_ESPECIAL_ACC3})
      neto -= P(b);
    for (int b = casilla::INM_GASTOS_COMUNIDAD; b <= casilla::INM_AMORT_MUEBLES; ++b) neto -= P(b);
    P(casilla::INM_RDTO_NETO) = neto;

    // A reduction stated in the row wins over the legal rate but cannot exceed the net: 1,200
    // stated against a net of 1,000 gives 1,000. A loss or a zero net gets none.
    if (Vivienda() && neto > Currency())
      P(casilla::INM_RED_VIVIENDA) = w_.redArrendamiento > Currency() ? std::min(w_.redArrendamiento, neto)
                                                 : Redondear(neto * ley_->reduccionVivienda);
    // The irregular-income reduction only lowers a positive income: a loss keeps its size.
    if (r_->reduccion && P(casilla::INM_RDTO_NETO) - P(casilla::INM_RED_VIVIENDA) > Currency())
      P(casilla::INM_RED_IRREGULARES) =
          Redondear((P(casilla::INM_RDTO_NETO) - P(casilla::INM_RED_VIVIENDA)) * ley_->reduccionIrregular);
    Currency reducido = P(casilla::INM_RDTO_NETO) - P(casilla::INM_RED_VIVIENDA) - P(casilla::INM_RED_IRREGULARES);
    // Code 2 says that the minimum did not replace the income; the branch below changes it to 1
    // when it does.
    P(casilla::INM_MINIMO_IMPUTACION) = 2;
    if (Tipo({"AF"})) {
      const Currency minima = Imputar();
      P(casilla::INM_IMPUTACION_MINIMA) = minima;
      // The reduced income stands only if it is above the minimum; on a tie the minimum applies.
      // With a minimum of 300, a loss of 200 becomes 300, while an income of 450 stays and the
      // minimum box is cleared.
      if (minima < reducido) {
        P(casilla::INM_IMPUTACION_MINIMA) = Currency();
      } else {
        reducido = minima;
        P(casilla::INM_MINIMO_IMPUTACION) = 1;
        minimaAplicada_ = true;
      }
    }
    P(casilla::INM_RDTO_NETO_REDUCIDO) = reducido;
  }

  void Amortizaciones() {
    const FilaInmueble& r = *r_;
    const auto I = [&](const Campo& c) { return ImporteCampo(fila_, c); };
    // The main property: its depreciation is worked out again from its data.
    if (w_.amortizacionNormal > Currency()) {
      P(casilla::INM_AMORT_TIPO_ADQUISICION) = TipoAdquisicion("TipoAdquisicionAmor"_campo);
      Fecha(casilla::INM_AMORT_FECHA_ADQUISICION, "FechaAdquisicionAmor"_campo);
      Fecha(casilla::INM_AMORT_FECHA_TRANSMISION, "FechaTransmisionAmor"_campo);
      P(casilla::INM_AMORT_DIAS) = P(casilla::INM_DIAS_ARRENDAMIENTO);
      P(casilla::INM_AMORT_CATASTRAL) = X(r.catastral);
      P(casilla::INM_AMORT_CATASTRAL_CONSTRUCCION) = X(I("ValorCatastralConstruccionAmor"_campo));
      // The test guards the division. A construction value of 60,000 within 100,000 gives 60.
      if (P(casilla::INM_AMORT_CATASTRAL) > Currency())
        P(casilla::INM_AMORT_PORCENTAJE_CONSTRUCCION) =
            Redondear(P(casilla::INM_AMORT_CATASTRAL_CONSTRUCCION) / P(casilla::INM_AMORT_CATASTRAL) * 100);
      P(casilla::INM_AMORT_ADQUISICION) = X(r.adquisicion);
      P(casilla::INM_AMORT_GASTOS) = X(I("GastosAdquisicionAmor"_campo));
      P(casilla::INM_AMORT_MEJORAS_ANTERIORES) = X(I("MejorasEjerAnterioresAmor"_campo));
      P(casilla::INM_AMORT_MEJORAS_EJERCICIO) = X(I("TotalMejorasEjercicioAmor"_campo));
      P(casilla::INM_AMORT_BASE) = X(I("BaseAmor"_campo));
      // Called after the data boxes are filled; it is given the row, the property column and the
      // share.
      AmortizacionInmueble(e_, fila_, propia_, s_);
    }
    P(casilla::INM_AMORT_ESPECIAL) = w_.amortizacionEspecial;
    // The acquisition type is written again because the block above is skipped when there is only
    // special depreciation.
    if (P(casilla::INM_AMORT_ESPECIAL) > Currency())
      P(casilla::INM_AMORT_TIPO_ADQUISICION) = TipoAdquisicion("TipoAdquisicionAmor"_campo);

    // Accessory 1 must come first: it assigns the shared sum box, and accessories 2 and 3 add to
    // it. In another order the assignment would wipe out their amounts.
    for (int n = 1; n <= 3; ++n) Accesorio(n);
  }

  // Accessory n: accessory 1's amounts are scaled by its ratio, those of 2 and 3 by the share.
  void Accesorio(int n) {
    const FilaInmueble& r = *r_;
    const CasillasAccesorio& k = kAccesorios[n - 1];
    const auto I = [&](const CamposNumerados& campos) { return ImporteCampo(fila_, campos[n]); };
    const Campo& tipoColumna = kTipoAdquisicionAcce[n];
    const Campo& fechaAdquisicion = kFechaAdquisicionAcce[n];
    // Accessory 1's depreciation inputs are those the attribution override may have cleared.
    const bool anulado = n == 1 && r.atribucion > Currency();
    // The amounts are taken unscaled from the reading, not from w_, because accessory 1 applies
    // its own ratio further down and would otherwise be scaled twice.
    const Currency normal = anulado ? Currency() : n == 1 ? r.normal1 : I(kNormalAcce);
    const Currency especial = anulado ? Currency() : n == 1 ? r.especial1 : I(kEspecialAcce);
    const Currency porRen = I(kPorRenAcc);
    double ratio = 0;
    const auto tomarRatio = [&] {
      // A stated percentage replaces the main property's participation and is applied to the
      // column share. With a column share of 0.5 and 80 the ratio is 0.4 and the box shows 40;
      // without a percentage the ratio is s_.
      ratio = porRen > Currency() ? proporcionColumna_ * (porRen / 100.0) : s_;
      P(k.porcentaje) = Cuatro(ratio * 100);
    };
    const bool usufructo = r.titular == u'U';
    if (normal > Currency()) {
      P(k.tipo) = TipoAdquisicion(tipoColumna);
      Fecha(k.adquisicion, fechaAdquisicion);
      Fecha(k.transmision, kFechaTransmisionAcce[n]);
      const int dias = EnteroCampo(fila_, kDiasArrendamientoAcce[n]);
      // Without days of its own the accessory takes those of the main property, which
      // Arrendatarios has already written.
      P(k.dias) = dias > 0 ? Currency(dias) : P(casilla::INM_DIAS_ARRENDAMIENTO);
      tomarRatio();
      const double escala = n == 1 ? ratio : s_;
      const auto E = [&](Currency v) { return Escalar(escala, v); };
      P(k.catastral) = E(I(kCatastralAcce));
      P(k.catastral + 1) = E(I(kConstruccionAcce));
      if (P(k.catastral) > Currency()) P(k.catastral + 2) = Cuatro(P(k.catastral + 1) / P(k.catastral) * 100);
      P(k.catastral + 3) = E(I(kImporteAdquisicionAcce));
      P(k.catastral + 4) = E(I(kGastosAdquisicionAcce));
      P(k.catastral + 5) = E(I(kMejorasAnterioresAcce));
      P(k.catastral + 6) = E(I(kMejorasEjercicioAcce));
      P(k.catastral + 7) = E(I(kBaseAcce));
    } else if (I(kCatastralAcce) > Currency() || !EnBlanco(fila_, fechaAdquisicion)) {
      tomarRatio();
      if (usufructo && (r.usufructuario == Currency(100) || P(k.porcentaje) == Currency(100)))
        P(k.porcentaje) = Currency();
    }
    if (n == 1) {
      P(k.normal) = Redondear(ratio * normal);
      P(k.especial) = Redondear(ratio * especial);
      // Rewritten here because the type is otherwise set only together with normal depreciation.
      if (P(k.especial) > Currency()) P(k.tipo) = TipoAdquisicion(tipoColumna);
      return;
    }
    P(k.normal) = X(normal);
    P(casilla::INM_AMORT_ACCESORIOS) += P(k.normal);
    P(k.especial) = X(especial);
    if (P(k.especial) > Currency()) {
      P(k.tipo) = TipoAdquisicion(tipoColumna);
      tomarRatio();
      if (n == 3 && usufructo && P(k.porcentaje) == Currency(100)) P(k.porcentaje) = Currency();
    }
  }

  void ProveedoresGastos(int titular) {
    bool escrito = false;
    // The total only opens the family; what is written comes from the provider columns and is
    // scaled here. Repairs and personal services cleared by the classification thus leave no
    // provider rows behind.
    const auto familia = [&](const Proveedores& f, Currency total) {
      if (!(total > Currency())) return;
      for (int n = 1; n <= f.cuantos; ++n) {
        const Currency importe = ImporteCampo(fila_, f.importe[n]);
        // An amount without a NIF, or a NIF without an amount, writes nothing.
        if (importe > Currency() && !EnBlanco(fila_, f.nif[n])) {
          // Each provider has a counter box followed by an amount box, so the third one uses
          // primera + 4 and primera + 5.
          const int b = f.primera + 2 * (n - 1);
          P(b) = r_->contador;
          P(b + 1) = X(importe);
          escrito = true;
        }
      }
      const Currency resto = ImporteCampo(fila_, f.resto);
      if (resto > Currency()) {
        P(f.casillaResto) = X(resto);
        escrito = true;
      }
    };
    familia(kReparaciones, w_.reparacion);
    familia(kFormalizacion, w_.formalizacion);
    familia(kDefensa, w_.defensa);
    familia(kServicios, w_.serviciosPersonales);
    familia(kMejoras, ImporteCampo(fila_, "TotalMejorasEjercicioAmor"_campo));
    familia(kMejorasAccesorio, ImporteCampo(fila_, "TotalMejorasEjercicio1Acce"_campo));
    // Without a provider or a rest the header boxes stay untouched, so no empty expenses row
    // appears.
    if (!escrito) return;
    P(casilla::INM_ANEXO_GASTOS_CONTADOR) = r_->contador;
    P(casilla::INM_ANEXO_GASTOS_FILA) = D(casilla::HOJAS_INMUEBLES) + 1;
    // In a joint declaration, in the column of person C, owner code 2 is written as 3. Other codes
    // pass unchanged.
    const bool conyugeConjunta = tributacion_ == u'C' &&
                                 e_.PersonaColumna(col_).trimmed() == u'C' && titular == 2;
    P(casilla::INM_ANEXO_GASTOS_TITULAR) = conyugeConjunta ? 3 : titular;
  }

  // The carry-forward row of interest and repairs; box 1590 counts it in the totals.
  void Pendientes(int titular) {
    if (aplicado_.EsCero() && w_.pendienteEjercicio.EsCero() && pendiente_.EsCero()) return;
    // Totales reads this flag to count the row, so the test above also decides the count.
    filaPendientes_ = true;
    const FilaInmueble& r = *r_;
    P(casilla::INM_PENDIENTES_CONTADOR) = r.contador;
    P(casilla::INM_PENDIENTES_TITULAR) = titular;
    P(casilla::INM_PENDIENTES_1) = X(r.pendiente[0]);
    P(casilla::INM_APLICADO_1) = X(r.aplicado[0]);
    for (int k = 1; k < 4; ++k) {
      // The oldest year has just two boxes and is written apart. The other three years take three
      // consecutive boxes each: k = 2 starts at INM_PENDIENTES_2 + 3.
      const int b = casilla::INM_PENDIENTES_2 + 3 * (k - 1);
      P(b) = X(r.pendiente[k]);
      P(b + 1) = X(r.aplicado[k]);
      P(b + 2) = X(r.resto[k - 1]);
    }
    // Copies the box that Rendimiento fills, which is why this block comes last in Filas.
    P(casilla::INM_PENDIENTES_FUTURO) = P(casilla::INM_PENDIENTE_FUTUROS);
  }

  // Boxes of a property used in an economic activity.
  void Actividad() {
    if (Tipo({"AI"})) {
      P(casilla::INM_DIAS_AFECTO_ARRENDADO) = dias_;
      P(casilla::INM_ACTIVIDAD_TITULAR) = Currency();
      return;
    }
    P(casilla::INM_DIAS_AFECTO) = dias_;
    QString t = Titulares();
    if (Individual()) t = QStringLiteral("D");
    int codigo = t == u'C' ? 3 : t == QLatin1String("10") ? 10 : 2;
    const QString actividad = TextoCampo(fila_, "ContribuyenteTitularAct"_campo).trimmed();
    const QString persona = e_.PersonaColumna(col_).trimmed();
    const bool declarante = persona.isEmpty() || persona == u'D', conyuge = persona == u'C';
    // The code is relative to the column: 2 is the column's own person and 3 the other spouse. An
    // activity of D gives 2 in the declarant's column and 3 in the spouse's. A text that starts
    // with neither letter keeps the code derived from the owners.
    if (e_.HayConyuge && actividad != u'.' && (declarante || conyuge)) {
      if (actividad.startsWith(u'D')) codigo = conyuge ? 3 : 2;
      else if (actividad.startsWith(u'C')) codigo = conyuge ? 2 : 3;
    }
    P(casilla::INM_ACTIVIDAD_TITULAR) = codigo;
  }

  // What the property adds to the declaration column.
  void Totales() {
    D(casilla::RES_INM_RENTAS_IMPUTADAS) += P(casilla::INM_IMPUTADO);
    D(casilla::RES_INM_NETO_REDUCIDO) += P(casilla::INM_RDTO_NETO_REDUCIDO);
    // When the minimum has replaced the income, the rent and its expenses stay out of the totals
    // and the minimum goes to a total of its own.
    if (minimaAplicada_) {
      D(casilla::RES_INM_IMPUTACION_MINIMA) += P(casilla::INM_IMPUTACION_MINIMA);
    } else {
      D(casilla::RES_INM_INGRESOS) += P(casilla::INM_INGRESOS);
      // The expenses are the difference between income and net, so they cover each deduction that
      // Rendimiento made without listing them again. Income 1,000 with a net of 300 adds 700.
      D(casilla::RES_INM_GASTOS) += P(casilla::INM_INGRESOS) - P(casilla::INM_RDTO_NETO);
    }
    D(casilla::RES_INM_RED_VIVIENDA) += P(casilla::INM_RED_VIVIENDA);
    D(casilla::RES_INM_RED_IRREGULARES) += P(casilla::INM_RED_IRREGULARES);
    D(casilla::INM_RENDIMIENTO_NETO) += P(casilla::INM_RDTO_NETO);
    if (filaPendientes_) D(casilla::FILAS_PENDIENTES_INMUEBLES) += 1;
  }

  // The result among the perceptors: first, so that a row that does not fit adds nothing here.
  void Asentar() {
    const Currency resultado = P(casilla::INM_RDTO_NETO_REDUCIDO) + P(casilla::INM_IMPUTADO);
    const Currency neto = P(casilla::INM_RDTO_NETO) + P(casilla::INM_IMPUTADO);
    Currency tercero = neto;
    if (e_.TiposColumna(col_) == u'C') {
      const QString t = Titulares();
      // In a column of type C the amount before reductions is halved when both spouses own the
      // property, kept whole for a single spouse and set to zero for other owners. In other
      // columns it stays whole.
      tercero = t == QLatin1String("10") ? Redondear(neto / 2.0) : Es(t, {"D", "C"}) ? neto : Currency();
    }
    // The minimum imputation can exceed the net, so for AF this amount is raised to the result if
    // it is lower.
    if (Tipo({"AF"}) && resultado > tercero) tercero = resultado;
    const Currency reducciones = P(casilla::INM_RED_VIVIENDA) + P(casilla::INM_RED_IRREGULARES);
    // Once the minimum imputation replaces the income its reductions are nobody's.
    Currency importe = resultado, reparto = minimaAplicada_ ? Currency() : reducciones;
    // Local copies keep the remembered reading unchanged whatever the call does with its
    // arguments.
    QString p1 = r_->perceptor1, p2 = r_->perceptor2;
    RepartirEntrePerceptores(e_, col_, importe, reparto, p1, p2, QStringLiteral("I"), tercero);
    if (resultado > Currency()) D(casilla::RENTA_GENERAL_POSITIVA) += resultado;
    D(casilla::RED_ARRENDAMIENTO_VIVIENDA) += reducciones;
  }

  // Income attributed by an entity: its reductions, the register and the property's slot.
  bool Entidad() {
    const FilaInmueble& r = *r_;
    // The positions are a layout shared with EntidadAtribucion, which receives the whole matrix: 1
    // net, 2 and 5 reductions, 3 reduced net, 4 withholdings, 6 to 11 the property's details.
    Matriz<Currency> a(12);
    a(1) = r.netoAtribucion;
    if (Vivienda() && a(1) > Currency())
      a(5) = w_.redArrendamiento > Currency() ? std::min(w_.redArrendamiento, a(1))
                                              : Redondear(a(1) * ley_->reduccionVivienda);
    // As on the own path, the irregular-income reduction never enlarges a loss.
    if (r.reduccion && a(1) - a(5) > Currency()) a(2) = Redondear((a(1) - a(5)) * ley_->reduccionIrregular);
    // With a net of 1,000, a stated dwelling reduction of 400 and an assumed irregular rate of 30
    // %, a(5) is 400, a(2) is 180 and a(3) is 420.
    a(3) = a(1) - a(2) - a(5);
    a(4) = r.retencionesAtribucion;
    if (!Paso(e_, kRutina, [&] {
          GrabarHojaPedida(c_, col_, r.codigo, false);
          int hueco = kHuecoLleno;
          for (int b : kHuecosEntidad)
            if (D(b).EsCero()) {
              hueco = b;
              break;
            }
          a(6) = hueco;
          // The stated percentage of use takes precedence over the attribution percentage.
          a(7) = r.uso > Currency() ? r.uso : r.atribucion;
          a(8) = tipo_.startsWith(u'R') ? 2 : 1;
          a(9) = dias_ > 0 ? dias_ : kDiasAno;
          if (!r.situacion.isEmpty() && r.situacion[0].isDigit()) a(10) = r.situacion[0].digitValue();
          a(11) = r.contador;
          int bloque = col_;
          ingresos::EntidadAtribucion(e_, bloque, col_, TextoCampo(fila_, "Perceptor1"_campo),
                            TextoCampo(fila_, "NifAtribucion"_campo), r.atribucion, QStringLiteral("I"), a,
                            QStringLiteral("No"), fila_);
        }, contexto_))
      return false;
    GrabarHojaPedida(c_, col_, r.codigo);
    // A separate step, reached only when the registration succeeded, so a failed entity row shares
    // nothing among the perceptors.
    return Paso(e_, kRutina, [&] {
      Currency importe = a(3), reducciones = a(2) + a(5);
      QString p1 = r.perceptor1, p2 = r.perceptor2;
      RepartirEntrePerceptores(e_, col_, importe, reducciones, p1, p2, QStringLiteral("I"), a(1));
      D(casilla::RED_ARRENDAMIENTO_VIVIENDA) += a(2) + a(5);
    }, contexto_);
  }

  // The property's wealth-tax value.
  void Patrimonio() {
    const FilaInmueble& r = *r_;
    // Reads the remembered row and the plain column share, not w_ or s_. This step also runs when
    // Clasificar did not, and the classification may have cleared or replaced the working values.
    if (!r.calculaPatrimonio || Es(r.titular, {"A", "O"})) return;
    const double s = Cuatro(proporcionColumna_).ADouble();
    Currency valor = std::max({Escalar(s, r.catastral), Escalar(s, r.adquisicion), Escalar(s, r.comprobado)});
    // The wealth percentage takes the place of the income participation here; when it is not above
    // zero the value stays whole.
    if (r.patrimonio > Currency()) valor = Redondear(valor * Cuatro(r.patrimonio / 100.0).ADouble());
    if (r.nacimiento > 0) {
      const int edad = e_.Ejercicio - r.nacimiento;
      // The percentage falls one point per year of age between two limits. If the law gave a
      // maximum of 70, an age of 20 and a minimum of 10, the formula is 89 less the age: 39 at 50,
      // and 10 at 85.
      const int porcentaje = std::clamp(ley_->usufructoMaximo + ley_->usufructoEdad - 1 - edad, ley_->usufructoMinimo,
                                        ley_->usufructoMaximo);
      const Currency usufructo = Redondear(porcentaje * valor.ADouble() / 100);
      // At 39 % a value of 100,000 is 39,000 for the usufructuary and 61,000 for the bare owner.
      // Other owners keep the full value even if a birth year is present.
      if (r.titular == u'U') valor = usufructo;
      else if (r.titular == u'N') valor -= usufructo;
    }
    // The type as the row states it: tipo_ is empty when the income steps were skipped and may
    // have been changed from AF to LA.
    const QString& tipo = r.tipo;
    if (Es(tipo, {"AA", "AE", "AI"})) {
      D(r.titular == u'U' ? casilla::PAT_USUFRUCTO_AFECTOS : casilla::PAT_INMUEBLES_AFECTOS_PLENO) +=
          valor;
      D(casilla::PAT_INMUEBLES_AFECTOS) += valor;
      D(casilla::PAT_BIENES_NO_EXENTOS) += valor;
    } else if (r.titular == u'U' && tipo != QLatin1String("VH")) {
      D(casilla::PAT_USUFRUCTO) += valor;
      D(casilla::PAT_BIENES_NO_EXENTOS) += valor;
    } else if (r.titular != u'N' && tipo == QLatin1String("VH")) {
      D(casilla::PAT_VIVIENDA_HABITUAL) += valor;
      D(casilla::PAT_VIVIENDA_EXENTA) += valor;
      Currency exceso;
      // The exempt box accumulates over the homes of the column, so the limit applies to their
      // sum. With an assumed limit of 300,000 and 250,000 already there, another 100,000 leaves
      // 300,000 exempt and 50,000 as excess.
      if (D(casilla::PAT_VIVIENDA_EXENTA) > ley_->viviendaExenta) {
        exceso = D(casilla::PAT_VIVIENDA_EXENTA) - ley_->viviendaExenta;
        D(casilla::PAT_VIVIENDA_EXENTA) = ley_->viviendaExenta;
        D(casilla::PAT_VIVIENDA_EXCESO) += exceso;
      }
      D(casilla::PAT_VIVIENDA_EXCESO_2) += exceso;
      D(casilla::PAT_INMUEBLES_URBANOS) += exceso;
      D(casilla::PAT_BIENES_NO_EXENTOS) += exceso;
      // A debt for this home is deductible by the part of it that is not exempt.
      if (!r.referencia.isEmpty()) {
        // Kept by column and cadastral reference, so rows that share both add up in one entry.
        ViviendaPatrimonio& v = e_.ViviendasPatrimonio[std::size_t(col_)][r.referencia];
        v.valor += valor;
        v.noExenta += exceso;
      }
    } else {
      D(casilla::PAT_BIENES_NO_EXENTOS) += valor;
      if (tipo.startsWith(u'R')) {
        D(casilla::PAT_INMUEBLES_RUSTICOS) += valor;
      } else {
        D(casilla::PAT_INMUEBLES_URBANOS) += valor;
        D(casilla::PAT_INMUEBLES_OTROS_URBANOS) += valor;
      }
    }
  }

  Calculo& c_;
  EstadoCalculo& e_;
  const FilaDatos& fila_;
  // Set by the first step of Calcular; nothing may use it before that.
  const LeyInmobiliario* ley_ = nullptr;
  const int col_;                    // the declaration column: every total goes there
  int propia_ = 0;                   // the property column: its annex row
  const double proporcionColumna_;   // the share as the reader passed it
  double s_;                         // the share after the participation
  const QString tributacion_;
  const FilaInmueble* r_ = nullptr;  // the row's reading, kept for the other columns and passes
  // Scaling happens once, in Clasificar. Applying X again to its scaled amounts would apply the
  // share twice.
  FilaInmueble w_;                   // the working amounts: scaled, some cleared by the classification
  Currency aplicado_, pendiente_;    // the applied and the pending sums of the earlier years
  QString tipo_;
  int dias_ = 0;
  // Scaled amounts: the imputation base, the cadastral amount for display and the imputed income.
  // Imputar reads the first and sets the second; Clasificar stores the third.
  Currency base_, catastroImputado_, imputada_;
  double tipoImputacion_ = 0;
  // These start as false and are raised along the way, so an object serves one calculation and
  // cannot be reused for another row.
  bool sinCatastro_ = false, anexoInmediato_ = false, minimaAplicada_ = false, filaPendientes_ = false;
  Via via_ = Via::Propia;
  Uso uso_ = kSinUso;
  // Passed to each Paso call; it stays empty until Arrendatarios meets a contract date.
  std::optional<QString> contexto_;
};

}  // namespace

// A new object for each call keeps the working state of one row and column away from the next.
// Nothing is returned, so results are found only in the calculation state.
void CalculoCapitalInmobiliario(Calculo& c, const FilaDatos& fila, int columna, double proporcion,
                                const QString& tributacion) {
  Inmueble(c, fila, columna, proporcion, tributacion).Calcular();
}

}  // namespace vex
