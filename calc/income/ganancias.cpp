/*
 * Turns one input row of gains and losses into boxes of the declaration. The row is read once per
 * share into a FilaGanancia with its amounts already scaled, and Ganancia::Calcular then sends it
 * through the cases that apply: aids, savings gains, prizes or a transmission. Detail boxes are
 * written in column T_ and totals in K_; T_ moves to the work column when a detail needs a sheet,
 * and comes back to K_ afterwards. Each case runs inside Paso, so an error is reported and ends
 * the row, keeping what earlier steps wrote. The helpers at the end serve coefficients, dates and
 * the amounts kept by code.
 */
#include "calc/income/ganancias.h"

#include <QDate>
#include <optional>

#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/fila.h"
#include "calc/core/reparto.h"
#include "calc/income/bloques.h"
#include "calc/income/comun.h"
#include "calc/income/entidades.h"
#include "calc/income/filas_recordadas.h"
#include "calc/income/ganancias_fila.h"
#include "calc/income/lectores.h"
#include "editions/casillas.h"
#include "editions/coeficientes.h"
#include "platform/base/error.h"

namespace vex {

namespace ganancias {

namespace {

using namespace ingresos;

constexpr int kT = Casillas::kColumnaTrabajo;

// Searched by the first character of each entry. The codes are all different, so the order of the
// entries has no effect.
constexpr ClaseElemento kClases[] = {
    {u'1', u'A', u'*', 0, true, true},   {u'2', u'I', u'*', 1, true, false},  {u'3', u'G', u'*', 0, true, true},
    {u'K', u'K', u'*', 0, true, false},  {u'4', u'G', u'*', 5, true, false},  {u'5', u'I', u'X', 6, true, false},
    {u'6', u'G', u'T', 7, true, false},  {u'7', u'I', u'X', 7, true, false},  {u'8', u'G', u'X', 7, true, false},
    {u'B', u'I', u'*', 2, false, false}, {u'C', u'G', u'*', 3, true, false},  {u'D', u'A', u'*', 4, true, true},
    {u'E', u'G', u'*', 5, false, false}, {u'H', u'A', u'*', 0, true, true},   {u'I', u'A', u'*', 0, true, true},
    {u'F', u'F', u'X', 5, false, false}, {u'V', u'A', u'*', 0, true, false},
};

// A blank column gives the null character, which equals none of the codes it is compared with, so
// a blank type of prize takes the branch of the types other than 1.
QChar Inicial(const FilaDatos& f, const Campo& campo) {
  const QString t = TextoCampo(f, campo).trimmed();
  return t.isEmpty() ? QChar() : t[0];
}

}  // namespace

// A code outside the table, the null one of a blank column included, gets a default entry that
// repeats the code in its second field; it is not an error.
ClaseElemento AtributosClase(QChar codigo) {
  for (const ClaseElemento& k : kClases)
    if (k.codigo == codigo) return k;
  return {codigo, codigo, u'*', 0, true, false};
}

FilaGanancia::FilaGanancia(const FilaDatos& f, double proporcion) {
  const auto I = [&](const Campo& campo) { return ImporteCampo(f, campo); };
  porcentaje = I("PorcentajeParticipacion"_campo);
  s = ConPorcentaje(proporcion, porcentaje);
  const auto X = [&](const Campo& campo) { return Escalar(s, I(campo)); };
  atribucion = Si(f, "AtribucionRentas"_campo);
  clase = AtributosClase(Inicial(f, "Clase"_campo));
  p1 = Perceptor(f, "Perceptor1"_campo);
  p2 = Perceptor(f, "Perceptor2"_campo);
  perceptor1 = TextoCampo(f, "Perceptor1"_campo);
  nif = TextoCampo(f, "NIF"_campo);
  contador = I("Contador"_campo);
  numeroOperaciones = I("NumeroOperaciones"_campo);
  // A missing date becomes 0. A text that is no date raises an error, which ends the row in the
  // caller's reading step.
  adquisicion = FechaNumero(f, "FechaAdquisicion"_campo).value_or(0);
  transmision = FechaNumero(f, "FechaTransmision"_campo).value_or(0);
  retencion = X("RetencionFondos"_campo);
  VT = X("ValorTransmision"_campo), VA = X("ValorAdquisicion"_campo);
  CR = X("ComprometidoReinvertir"_campo), VR = X("ValorReinversion"_campo), AP = X("AmortizacionPendiente"_campo);
  RA = X("ReinversionVitaliciasAnterior"_campo), RC = X("ReinversionVitaliciasActual"_campo), RV = X("RetencionVitalicias"_campo);
  NR = X("ReinversionNuevaCreacion"_campo), NC = X("ComprometidoNuevaCreacion"_campo);
  IC = X("ImporteCobrado"_campo), PC = X("PendienteCobro"_campo), IE = X("IncrementoExento"_campo);
  anosCobro = EnteroCampo(f, "AñosCobro"_campo);
  static const CamposNumerados anosCobrar("AñoCobrar%1"), importesCobrar("ImporteCobrar%1");
  // The columns are numbered from 1 to 4, the arrays from 0.
  for (int k = 0; k < 4; ++k) {
    anoCobrar[k] = EnteroCampo(f, anosCobrar[k + 1]);
    importeCobrar[k] = Escalar(s, ImporteCampo(f, importesCobrar[k + 1]));
  }
  restoCobrar = X("RestoImporteCobrar"_campo);
  const Currency base = I("BaseEspecial"_campo);
  // kSinImporte is a marker, not an amount: scaling it would turn it into an ordinary figure that
  // later comparisons no longer recognise.
  baseEspecial = base == kSinImporte ? base : Escalar(s, base);
  P5 = X("Patrimonio2005"_campo);
  perdidasNo = TextoCampo(f, "AplicaPerdidas"_campo) == QLatin1String("No");
  noReduccion = TextoCampo(f, "NoReduccion"_campo);
  exencion50No = TextoCampo(f, "Exencion50"_campo) == QLatin1String("No");
  tipoOperacion = Inicial(f, "TipoOperacion"_campo);
  imputacionTemporal = Si(f, "ImputacionTemporal"_campo);
  situacion = DigitoInicial(f, "SituacionClave"_campo);
  static const ListaCampos ayudas{"SubvencionesProteccionOficial", "Subvenciones", "AyudasPatriHistorico",
                                  "AyudasAgricultores"};
  // The stored amount is kept beside the scaled one so that Ayudas can compare it with the stored
  // total, free of the rounding that scaling brings.
  for (int k = 0; k < 4; ++k) {
    ayudaGuardada[k] = I(ayudas[std::size_t(k)]);
    ayuda[k] = Escalar(s, ayudaGuardada[k]);
  }
  forestales = X("Forestales"_campo), otrasGanancias = X("OtrasGanancias"_campo), alquiler = X("AyudasPublicasAlquiler"_campo);
  publicas = X("AyudasPublicas"_campo), bono = X("BonoCulturalJoven"_campo), ayuda200 = X("Ayuda200"_campo);
  otrasPerdidas = X("OtrasPerdidas"_campo);
  anoAyuda = EnteroCampo(f, "AñoAyudaPublica"_campo);
  totalAyudaGuardado = I("ImporteTotalAyuda"_campo);
  totalAyuda = Escalar(s, totalAyudaGuardado);
  pendienteAyuda = X("ImportePendienteAyuda"_campo);
  otrasAhorro = X("OtrasGananciasAhorro"_campo);
  premio = X("PremioMetalico"_campo), valoracion = X("Valoracion"_campo), ingresoCuenta = X("IngresoCuenta"_campo);
  repercutido = X("IngresoRepercutido"_campo), perdidaJuego = X("PerdidaJuego"_campo), premiosExentos = X("PremiosExentos"_campo);
  tipoPremio = Inicial(f, "TipoPremio"_campo);
  // Uses stored amounts, so a small share cannot hide a transmission: 0.01 at a share of 0.2
  // rounds to 0, yet the row still counts.
  conTransmision = !(I("ValorTransmision"_campo) + I("ValorAdquisicion"_campo) + I("PremioMetalico"_campo) +
                     I("AyudasPublicasAlquiler"_campo) + I("PerdidaJuego"_campo) + I("OtrasGananciasAhorro"_campo) +
                     I("AyudasPublicas"_campo) + I("PremiosExentos"_campo))
                        .EsCero();
}

// The withholding is copied into retencion_ because Ayudas clears it once posted, while the
// reading r is shared with the row's other columns and passes and must not change.
Ganancia::Ganancia(Calculo& c, const FilaDatos& fila, const FilaGanancia& r, int T, int K,
                   Currency& limiteTransmisiones, Currency& limiteVitalicias, const QString& perceptor,
                   const QString& codigo)
    : c_(c),
      e_(c.e),
      fila_(fila),
      r_(r),
      ley_(c.e.Ley().ganancias),
      T_(T),
      K_(K),
      limiteDT_(limiteTransmisiones),
      limiteVit_(limiteVitalicias),
      perceptor_(perceptor),
      codigo_(codigo),
      retencion_(r.retencion) {
  // Box code of the perceptor, written next to the amounts; any perceptor other than these four
  // gives 0.
  cp_ = perceptor == u'D'   ? 2
        : perceptor == u'C' ? 3
        : perceptor == u'1' ? 4
        : perceptor == u'2' ? 5
                                          : 0;
}

Currency& Ganancia::C(int casilla, int columna) { return e_.Casillas(casilla, columna); }

// Both the flag and a percentage above 0 are needed; a flagged row without a percentage is written
// as the perceptor's own.
bool Ganancia::Atribuida() const { return r_.atribucion && r_.porcentaje > Currency(); }

// Entries follow the table of kind G: 0 the withholding, 1 the gains and 2 the losses in the
// callers here. The block column is a local copy because the call may switch it to the work
// column; T_ then returns to the reader's column for whatever the row writes next.
void Ganancia::Entidad(Matriz<Currency>& linea) {
  int bloque = T_;
  ingresos::EntidadAtribucion(e_, bloque, K_, r_.perceptor1, r_.nif, r_.porcentaje, QStringLiteral("G"), linea,
                              QStringLiteral("No"), fila_);
  T_ = K_;
}

// Hands over copies of the perceptors, so the shared reading stays as it was read.
void Ganancia::Repartir(int columna, Currency importe) {
  QString p1 = r_.p1, p2 = r_.p2;
  Currency cero;
  RepartirEntrePerceptores(e_, columna, importe, cero, p1, p2, QStringLiteral("G"), importe);
}

// Called for its effect alone: the perceptor takes a slot of the column if it has none yet. It
// raises error 9 when seven others fill the column.
void Ganancia::Registrar() { SlotPerceptor(e_, K_, perceptor_); }

// From here on, writes through T_ land on the sheet, while totals written through K_ stay in the
// declaration.
void Ganancia::Desbordar(const BloqueDetalle& bloque) {
  // A sheet the row asked for earlier is stored first, so that a second one does not take its place.
  if (C(casilla::HOJA_CLASE, K_) > Currency()) GrabarHojaPedida(c_, K_, codigo_);
  PedirHoja(e_, K_, bloque);
  T_ = kT;
}

// The block has two places, and the first counts as free while its person box is 0.
void Ganancia::Fusiones() {
  if (C(casilla::GP_A_PERSONA, T_).EsCero()) {
    C(casilla::GP_A_PERSONA, T_) = cp_;
    C(casilla::GP_A_OPERACIONES, T_) = r_.numeroOperaciones;
  } else {
    C(casilla::GP_A_PERSONA_2, T_) = cp_;
    C(casilla::GP_A_OPERACIONES_2, T_) = r_.numeroOperaciones;
  }
}

// Posts aids and other gains and losses that come from no transmission. With gains of 500 and
// losses of 200, Repartir gets 300, the general boxes get 500 and 200 separately, and the list by
// code gets -300, since there losses count as positive. An attributed row shares out the same net,
// but leaves its boxes to the entity's block.
void Ganancia::Ayudas() {
  const FilaGanancia& r = r_;
  const Currency suma = r.ayuda[0] + r.ayuda[1] + r.forestales + r.otrasGanancias + r.alquiler + r.publicas +
                        r.ayuda[2] + r.ayuda[3] + r.bono + r.ayuda200;
  Repartir(K_, suma - r.otrasPerdidas);
  if (Atribuida()) {
    Matriz<Currency> linea(14);
    linea(0) = retencion_;
    linea(1) = suma;
    linea(2) = r.otrasPerdidas;
    Entidad(linea);
    return;
  }
  // The row's own boxes stay in its column when an aid line goes to a sheet.
  const int propia = T_;
  C(casilla::GP_NO_TRANSMISION_PERSONA, propia) = cp_;
  // Both tables run in the order of the field list that fills r.ayuda, and k + 1 is the number
  // written on the aid's line. Each base is followed by three boxes used by offset: +1 a mark, +2
  // the year and +3 the total of an aid from another year.
  constexpr int kCasilla[] = {casilla::GP_SUBVENCIONES_PROTECCION_OFICIAL, casilla::GP_SUBVENCIONES,
                              casilla::GP_AYUDAS_PATRIMONIO_HISTORICO, casilla::GP_AYUDAS_AGRICULTORES},
                kBase[] = {casilla::GP_AYUDA_1_TOTAL, casilla::GP_AYUDA_2_TOTAL, casilla::GP_AYUDA_3_TOTAL,
                           casilla::GP_AYUDA_4_TOTAL};
  for (int k = 0; k < 4; ++k) {
    if (!(r.ayuda[k] > Currency())) continue;
    C(kCasilla[k], propia) += r.ayuda[k];
    const int b = kBase[k];
    // An aid of this year with a stored total of 1,200 and 1,200 imputed needs no line. With 400
    // of the 1,200 imputed it gets the mark and a line showing the pending amount; an aid of
    // another year gets a line too.
    if (r.anoAyuda == e_.Ejercicio) {
      C(b, propia) += r.totalAyuda;
      if (r.totalAyudaGuardado == r.ayudaGuardada[k]) continue;  // wholly imputed this year
      C(b + 1, propia) = 1;
    } else {
      C(b + 2, propia) = r.anoAyuda;
      C(b + 3, propia) = r.totalAyuda;
    }
    // The column has room for one line; a person box above 0 means it is taken, so this line goes
    // to a sheet.
    if (C(casilla::GP_AYUDA_LINEA_PERSONA, T_) > Currency()) Desbordar(kBloqueAyuda);
    C(casilla::GP_AYUDA_LINEA_PERSONA, T_) = cp_;
    C(casilla::GP_AYUDA_LINEA_NUMERO, T_) = k + 1;
    C(casilla::GP_AYUDA_LINEA_ANO, T_) = r.anoAyuda;
    C(casilla::GP_AYUDA_LINEA_TOTAL, T_) = r.totalAyuda;
    C(casilla::GP_AYUDA_LINEA_IMPORTE, T_) = r.ayuda[k];
    C(casilla::GP_AYUDA_LINEA_PENDIENTE, T_) = r.pendienteAyuda;
  }
  C(casilla::GP_AYUDAS_FORESTALES, propia) += r.forestales;
  C(casilla::GP_OTRAS_GANANCIAS, propia) += r.otrasGanancias;
  C(casilla::GP_AYUDAS_ALQUILER, propia) += r.alquiler;
  C(casilla::GP_OTRAS_PERDIDAS, propia) += r.otrasPerdidas;
  C(casilla::GP_AYUDAS_PUBLICAS, propia) += r.publicas;
  C(casilla::GP_BONO_CULTURAL, propia) += r.bono;
  C(casilla::GP_AYUDA_200, propia) += r.ayuda200;
  C(casilla::GP_OTRAS_GENERAL, K_) += suma;
  C(casilla::GP_OTRAS_PERDIDAS_GENERAL, K_) += r.otrasPerdidas;
  C(casilla::RES_RET_GANANCIAS, K_) += retencion_;
  C(casilla::GP_PREMIOS_RETENCION, K_) += retencion_;
  // Ahorro may still run for this row and adds retencion_ as well, so it is cleared here to count
  // once.
  retencion_ = Currency();
  if (r.otrasPerdidas > Currency()) AnadirPartida(e_, K_, r.otrasPerdidas, QStringLiteral("*"), perceptor_);
  Registrar();
  AcumularImportePorCodigo(e_, K_, r.otrasPerdidas - suma, QStringLiteral("*"), perceptor_);
  // Leaves any aid sheet, so that the steps that follow write their details in the reader's
  // column.
  T_ = K_;
}

// Own income fills the detail and withholding boxes directly, attributed income leaves them to the
// entity's block. In both cases the gain enters the items with a minus sign, as Ayudas does in its
// list by code, and with its own sign in Repartir.
void Ganancia::Ahorro() {
  const Currency v = r_.otrasAhorro;
  if (Atribuida()) {
    Matriz<Currency> linea(14);
    linea(0) = retencion_;
    linea(1) = v;
    Entidad(linea);
  } else {
    C(casilla::GP_OTRAS_GANANCIAS_PERSONA, T_) = cp_;
    C(casilla::GP_OTRAS_GANANCIAS_IMPORTE, T_) += v;
    C(casilla::GP_FONDOS_TRANSMISION, K_) += v;
    C(casilla::RES_RET_GANANCIAS, K_) += retencion_;
  }
  C(casilla::GP_ELEMENTOS_MAS_UN_ANO, K_) += v;
  AcumularPartida(e_, K_, -v, QStringLiteral("I"), QStringLiteral("*"), perceptor_);
  Repartir(K_, v);
  Registrar();
}

// Type 1 and the other types have separate boxes for person, prize and payment on account, but
// share the box of total withholdings.
void Ganancia::PremioMetalico() {
  const FilaGanancia& r = r_;
  C(casilla::RES_RET_GANANCIAS, K_) += r.ingresoCuenta;
  if (r.tipoPremio == u'1') {
    C(casilla::GP_PREMIOS_PERSONA_2, T_) = cp_;
    C(casilla::GP_PREMIOS_METALICO, T_) += r.premio;
    C(casilla::GP_PREMIOS_INGRESO_CUENTA_K, K_) += r.ingresoCuenta;
    C(casilla::GP_PREMIOS_GENERAL_PREMIO, K_) += r.premio;
    C(casilla::GP_PREMIOS_GENERAL, K_) += r.premio;
  } else {
    C(casilla::GP_PREMIOS_PERSONA, T_) = cp_;
    C(casilla::GP_PREMIOS_OTROS_METALICO, T_) += r.premio;
    C(casilla::GP_PREMIOS_OTROS_INGRESO_CUENTA_K, K_) += r.ingresoCuenta;
    C(casilla::GP_PREMIOS_OTROS_GENERAL, K_) += r.premio;
  }
  Repartir(K_, r.premio);
}

// Handles prizes in kind, gambling losses and the cash prizes of rows flagged as attributed. An
// attributed row passes a single net figure to Repartir after the entity's block is written, when
// T_ is the reader's column again.
void Ganancia::OtrosPremios() {
  const FilaGanancia& r = r_;
  if (Atribuida()) {
    Matriz<Currency> linea(14);
    linea(0) = r.ingresoCuenta;
    linea(1) = r.ingresoCuenta + r.valoracion - r.repercutido + r.premio;
    linea(2) = r.perdidaJuego;
    const Currency neto = linea(1) - r.perdidaJuego;
    Entidad(linea);
    Repartir(T_, neto);
    return;
  }
  // Value plus payment on account less what was charged on, never below 0: 1,000 + 190 - 190 gives
  // 1,000, while 100 + 19 - 150 gives 0.
  const Currency especie = std::max(Currency(), r.ingresoCuenta + r.valoracion - r.repercutido);
  Currency importe;
  if (r.tipoPremio == u'1') {
    C(casilla::GP_PREMIOS_PERSONA_2, T_) = cp_;
    C(casilla::GP_PREMIOS_VALORACION, T_) += r.valoracion;
    C(casilla::GP_PREMIOS_INGRESO_CUENTA, T_) += r.ingresoCuenta;
    C(casilla::GP_PREMIOS_REPERCUTIDO, T_) += r.repercutido;
    C(casilla::GP_PERDIDAS_JUEGO, T_) += r.perdidaJuego;
    C(casilla::RES_RET_GANANCIAS, K_) += r.ingresoCuenta;
    C(casilla::GP_PREMIOS_ESPECIE_2, T_) += especie;
    C(casilla::GP_PREMIOS_GENERAL_PREMIO, K_) += especie;
    // Only type 1 takes off the gambling loss, so its result can be negative: 1,000 in kind with a
    // loss of 1,200 shares out -200. A cash prize gets here only when the row has the attribution
    // flag but no percentage; otherwise PremioMetalico has taken it.
    importe = especie + r.premio - r.perdidaJuego;
    C(casilla::GP_PREMIOS_GENERAL_PERDIDA_JUEGO, K_) += r.perdidaJuego;
    C(casilla::GP_PREMIOS_GENERAL, K_) += importe;
  } else {
    C(casilla::GP_PREMIOS_PERSONA, T_) = cp_;
    C(casilla::GP_PREMIOS_OTROS_VALORACION, T_) += r.valoracion;
    C(casilla::GP_PREMIOS_OTROS_INGRESO_CUENTA, T_) += r.ingresoCuenta;
    C(casilla::GP_PREMIOS_OTROS_REPERCUTIDO, T_) += r.repercutido;
    C(casilla::RES_RET_GANANCIAS, K_) += r.ingresoCuenta;
    C(casilla::GP_PREMIOS_ESPECIE, T_) += especie;
    C(casilla::GP_PREMIOS_OTROS_GENERAL, K_) += especie;
    importe = especie;
  }
  Repartir(K_, importe);
}

// The order of the tests decides the case: class A, savings gains, cash prizes and other prizes
// each end the row, so later ones are not looked at. Aids do not end it, and a prize or savings
// gain of the same row is still posted, but they do rule out a transmission.
void Ganancia::Calcular() {
  const QString rutina = QStringLiteral("Procedimiento de Ganancias/Pérdidas Patrimoniales");
  const FilaGanancia& r = r_;
  if (r.clase.codigo == u'A') {
    Paso(e_, rutina, [&] { Fusiones(); });
    return;
  }
  if (!Paso(e_, rutina, [&] { C(casilla::GP_PREMIOS_EXENTOS, T_) += r.premiosExentos; })) return;
  const Currency neto = r.ayuda[0] + r.ayuda[1] + r.forestales + r.otrasGanancias + r.alquiler + r.publicas +
                        r.ayuda[2] + r.ayuda[3] + r.bono + r.ayuda200 - r.otrasPerdidas;
  const bool ayudas = !neto.EsCero();
  if (ayudas && !Paso(e_, rutina, [&] { Ayudas(); })) return;
  if (r.otrasAhorro > Currency()) {
    Paso(e_, rutina, [&] { Ahorro(); });
    return;
  }
  if (r.premio > Currency() && !r.atribucion) {
    Paso(e_, rutina, [&] { PremioMetalico(); });
    return;
  }
  if (r.valoracion > Currency() || r.ingresoCuenta > Currency() || r.premio > Currency() ||
      r.perdidaJuego > Currency()) {
    Paso(e_, rutina, [&] { OtrosPremios(); });
    return;
  }
  if (!r.conTransmision || ayudas) return;
  // Calculation and writing are separate steps, so a failed calculation never reaches the writing,
  // and a retry of the writing does not calculate again. A false answer from CalcularTransmision
  // selects Diferimiento.
  if (!Paso(e_, rutina, [&] { diferimiento_ = !CalcularTransmision(); })) return;
  Paso(e_, rutina, [&] {
    if (diferimiento_) Diferimiento();
    else EscribirTransmision();
  });
}

}  // namespace ganancias

void CalculoGananciaPatrimonial(Calculo& c, const FilaDatos& fila, int columna, double proporcion,
                                Currency& limiteTransmisiones, Currency& limiteVitalicias, int columnaLector,
                                const QString& perceptor, const QString&, const QString& codigo) {
  // The row's reading, kept for the other columns and passes.
  const ganancias::FilaGanancia* r = nullptr;
  // The reading runs as a step of its own, so a column that cannot be read is reported like any
  // other error and r is used only once it is set. The store is per thread and keyed by row and
  // share; r points into it and holds only until the next Leer on this thread, so it must not be
  // kept beyond this call.
  if (!ingresos::Paso(c.e, QStringLiteral("Procedimiento de Ganancias/Pérdidas Patrimoniales"),
                      [&] {
                        thread_local ingresos::FilasRecordadas<ganancias::FilaGanancia, double> leidas;
                        r = &leidas.Leer(c.tablasDelContribuyente, fila, proporcion,
                                         [&] { return ganancias::FilaGanancia(fila, proporcion); });
                      }))
    return;
  ganancias::Ganancia(c, fila, *r, columna, columnaLector, limiteTransmisiones, limiteVitalicias, perceptor, codigo)
      .Calcular();
}

// Raises an error when the fiscal year has no coefficient tables, instead of leaving it to the
// first transmission that needs one.
void CargarCoeficientes(Calculo& c) {
  c.e.MinimoExentoPatrimonio = c.e.Ley().patrimonio.minimoExento;
  if (!CoeficientesDeEjercicio(c.e.Ejercicio))
    throw Error(err::LlamadaNoValida,
                QStringLiteral("No hay tablas de coeficientes de las ganancias del ejercicio %1.").arg(c.e.Ejercicio));
}

// Adds to the column's slot with this code, or to the first free one, counting from 1; the text of
// the last call stays. With 11 entries and slots 1 to 10 held by other codes, k reaches 11 and the
// list grows to 21 before slot 11 is used.
void AcumularImportePorCodigo(EstadoCalculo& e, int columna, Currency importe, const QString& texto,
                              const QString& codigo) {
  constexpr int kAmpliacion = 10;
  auto& lista = e.CodigosImporte;
  int k = 1;
  while (k < lista.Entradas() && !lista(k, columna).Codigo.isEmpty() && lista(k, columna).Codigo != codigo) ++k;
  if (k >= lista.Entradas()) lista.Crecer(lista.Entradas() + kAmpliacion);
  // Taken after the list has grown, since growing it could leave an earlier reference pointing at
  // old storage.
  CodigoImporte& slot = lista(k, columna);
  slot.Codigo = codigo;
  slot.Importe += importe;
  slot.Texto = texto;
}

namespace ganancias {

// Years begun between two yyyymmdd dates, rounding any part of a year up. From 20200315 to
// 20220315 the difference is 20000 and gives 2; one day later it is 20001 and gives 3. The same
// day counts as 1 and a reversed pair as 0.
int AnosTenencia(int desde, int hasta) {
  const int d = hasta - desde;
  if (d < 0) return 0;
  return d == 0 ? 1 : (d + 9999) / 10000;
}

// A missing coefficient raises an error that names both dates, so no amount is worked out with a
// made-up one.
Currency Coeficiente(const TablaCoeficientes& tabla, int transmision, int adquisicion) {
  const auto c = BuscarCoeficienteActualizacion(tabla, transmision, adquisicion);
  if (!c)
    throw Error(err::LlamadaNoValida,
                QStringLiteral("No hay coeficiente de actualización para una transmisión de %1 de un bien adquirido en %2.")
                    .arg(transmision)
                    .arg(adquisicion));
  return *c;
}

// Calendar days, negative when the second date is earlier: 20240228 to 20240301 gives 2, as 2024
// is a leap year. Qt answers 0 when either number is no valid date, such as the 0 of a missing
// one.
int Dias(int desde, int hasta) {
  const auto fecha = [](int n) { return QDate(n / 10000, n / 100 % 100, n % 100); };
  return int(fecha(desde).daysTo(fecha(hasta)));
}

}  // namespace ganancias
}  // namespace vex
