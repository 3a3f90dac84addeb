/*
 * Turns rows of quota deductions into boxes, donation rows, per-person amounts and
 * business-investment entries. A row goes through LeerDeduccionesCuota, which walks the columns
 * and works out a share for each; DeduccionCuotaColumna then reads the row into a DatosCuota and
 * hands it to a Fila, which chooses the boxes by the class letter. Reading and applying run as
 * separate steps under Paso, so an error in either is reported and leaves only that row and
 * column. Boxes mostly accumulate across rows, and several use a non-zero counter as the sign that
 * the first row has already been there. The dwelling classes share AuxiliarDeduccionVivienda,
 * while IncrementoGuarderia is a calculation on its own that touches no state.
 */
#include "calc/core/deducciones_cuota.h"

#include <QDate>
#include <QDateTime>

#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/fila.h"
#include "calc/core/hojas.h"
#include "calc/core/reparto.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"
#include "platform/base/informe_errores.h"
#include "platform/base/texto_es.h"

namespace vex {

namespace cuota {

// The result has exactly one character even for a blank column, so Aplicar can take at(0) without
// a check and a blank class falls through to the default case.
QString Primero(const FilaDatos& fila, const QString& campo) {
  const QString t = TextoCampo(fila, campo).trimmed();
  return t.isEmpty() ? QStringLiteral(".") : t.left(1);
}

// The comparison is exact: the text is not trimmed, and "Si" without the accent or "sí" in lower
// case counts as false.
bool Si(const FilaDatos& fila, const QString& campo) { return TextoCampo(fila, campo) == QStringLiteral("Sí"); }

int Entero(const FilaDatos& fila, const QString& campo) {
  const QVariant v = fila.Valor(campo);
  if (v.isNull()) return 0;
  // The division is between integers, so decimals are cut toward zero and not rounded.
  if (v.metaType() == QMetaType::fromType<Currency>()) return int(v.value<Currency>().Diezmilesimas() / Currency::kEscala);
  bool numero = false;
  const double d = v.toDouble(&numero);
  // A text made of digits also converts to double, so the type is checked as well and texts go on
  // to the digit loop. There "2021-B" gives 2021, while "-5" and "B5" give 0.
  if (numero && v.metaType().id() != QMetaType::QString) return int(d);
  int n = 0;
  for (QChar ch : v.toString().trimmed()) {
    // Stops at the first character that is no digit, or once six digits are read: "1234567" gives
    // 123456. The cap keeps n far from the limit of int.
    if (!ch.isDigit() || n > 99999) break;
    n = n * 10 + ch.digitValue();
  }
  return n;
}

// Each share is rounded on its own, so the shares of several columns need not add up to the whole:
// the two halves of 10.01 cannot both be 5.005.
Currency Escalar(double proporcion, Currency importe) { return RedondearImporte(proporcion * importe); }

// An empty answer from EjecutarReintentando means the step ran to its end. Otherwise the answer is
// kept in RespuestaError for the caller's callers, and a success leaves the earlier value there
// untouched.
bool Paso(EstadoCalculo& e, const QString& rutina, RefFuncion<void()> paso) {
  const auto respuesta = EjecutarReintentando({}, rutina, paso);
  if (respuesta) e.RespuestaError = *respuesta;
  return !respuesta;
}

}  // namespace cuota

namespace {

using cuota::Escalar;

const QString kRutina = QStringLiteral("Procedimiento Deducciones de la cuota");
// Inclusive upper end of the first search in Donacion.
constexpr int kUltimaFilaDonacion = 80;

// A date column as text: dates of the databases come as dates, rows in memory as text.
QString TextoFecha(const FilaDatos& fila, const QString& campo) {
  // The stored type decides: real dates are formatted, with any time of day dropped, and other
  // values pass as trimmed text in whatever format they carry.
  const QVariant v = fila.Valor(campo);
  if (v.metaType().id() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
  if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
  return TextoCampo(fila, campo).trimmed();
}

// Tries the program's own date format first and ISO second. Only ten characters go to the ISO
// reading, so "2011-07-30T10:00" still gives its day. Blank and unreadable texts both give
// nullopt, which AuxiliarDeduccionVivienda treats as no purchase date.
std::optional<QDate> LeerFecha(const QString& texto) {
  if (texto.trimmed().isEmpty()) return std::nullopt;
  if (const auto f = FechaDesdeTexto(texto.trimmed())) return f;
  const QDate iso = QDate::fromString(texto.trimmed().left(10), Qt::ISODate);
  if (iso.isValid()) return iso;
  return std::nullopt;
}

// What the calculation reads of a row, read in one go so that a failing read changes nothing.
struct DatosCuota {
  // The class, the perceptors and the works situation hold one character, "." when blank. The
  // purchase date and the two base types keep their whole trimmed text and may be empty.
  QString clase, perceptor1, perceptor2, fechaCompra, situacionObras, tipoBaseGeneral, tipoBaseAhorro;
  QString tipoTributacion;
  // otrosConyuges is the reverse of its column: it is true when MismosConyugesConjunta says "No",
  // and a blank leaves it false.
  bool recurrente = false, minusvalido = false, paradoCatalunya = false, otrosConyuges = false;
  int contador = 0, ejercicioMurcia = 0, ejercicioInversion = 0, ejercicioDotacion = 0;
  // Amounts are those of the whole row. The column's share is applied later in Fila, except for
  // the person records, which need them unscaled.
  Currency participacion, gasto, capital, intereses, inversion, obras, rehabilitacion;
  Currency dotacion, inversion1, inversion2, pendienteReserva, rendimientosReserva, anticipada1, anticipada2;
  Currency extranjeroGeneral, rendimientoGeneral, extranjeroAhorro, rendimientoAhorro;
  Currency cuotaRestoMiembros, cuotaUnidadFamiliar, cuotaConjunta, parteEstatal, parteAutonomica;
  Currency baseAplicada, excesoAnterior;

  explicit DatosCuota(const FilaDatos& f) {
    const auto I = [&](const char* c) { return ImporteCampo(f, QString::fromLatin1(c)); };
    clase = cuota::Primero(f, QStringLiteral("ClaseDeduccion"));
    perceptor1 = cuota::Primero(f, QStringLiteral("Perceptor1"));
    perceptor2 = cuota::Primero(f, QStringLiteral("Perceptor2"));
    fechaCompra = TextoFecha(f, QStringLiteral("FechaCompra"));
    situacionObras = cuota::Primero(f, QStringLiteral("SituacionClaveObras"));
    tipoBaseGeneral = TextoCampo(f, QStringLiteral("TipoBaseGeneral")).trimmed();
    tipoBaseAhorro = TextoCampo(f, QStringLiteral("TipoBaseAhorro")).trimmed();
    tipoTributacion = TextoCampo(f, QStringLiteral("TipoTributacion")).trimmed();
    recurrente = cuota::Si(f, QStringLiteral("DonacionesEjerAnterior"));
    minusvalido = cuota::Si(f, QStringLiteral("ContribuyenteMinusvalido"));
    paradoCatalunya = cuota::Si(f, QStringLiteral("ParadoCatalunya"));
    otrosConyuges = TextoCampo(f, QStringLiteral("MismosConyugesConjunta")) == QLatin1String("No");
    contador = cuota::Entero(f, QStringLiteral("Contador"));
    ejercicioMurcia = cuota::Entero(f, QStringLiteral("EjercicioViviendaMurcia"));
    ejercicioInversion = cuota::Entero(f, QStringLiteral("EjercicioInversion"));
    ejercicioDotacion = cuota::Entero(f, QStringLiteral("EjercicioDotacionCanarias"));
    participacion = I("PorcentajeParticipacion");
    gasto = I("ImporteGasto");
    capital = I("Capital");
    intereses = I("Intereses");
    inversion = I("ImporteInversion");
    obras = I("ImporteObras");
    rehabilitacion = I("ImporteRehabilitacion");
    dotacion = I("DotacionReservaCan");
    inversion1 = I("Inver1ReservaCan");
    inversion2 = I("Inver2ReservaCan");
    pendienteReserva = I("PendienteReservaCan");
    rendimientosReserva = I("RdtosNetosReservaCan");
    anticipada1 = I("InverAntici1ReservaCan");
    anticipada2 = I("InverAntici2ReservaCan");
    extranjeroGeneral = I("ImporteExtranjeroGeneral");
    rendimientoGeneral = I("RendimientoGeneral");
    extranjeroAhorro = I("ImporteExtranjeroAhorro");
    rendimientoAhorro = I("RendimientoAhorro");
    cuotaRestoMiembros = I("CuotaIRNRRestoMiembros");
    cuotaUnidadFamiliar = I("CuotaLiquidaUnidadFamiliar");
    cuotaConjunta = I("CuotaLiquidaConjunta");
    parteEstatal = I("DedParteEstatal");
    parteAutonomica = I("DedParteAutonomica");
    baseAplicada = I("BaseAplicada");
    excesoAnterior = I("ExcesoEjerAnterior");
  }

  // The amounts whose sum decides whether the row counts at all.
  Currency Total() const {
    // A row filled only in amounts outside this sum is left out by DeduccionCuotaColumna before
    // its class is looked at, which matters when a class starts to read another amount.
    return gasto + capital + intereses + extranjeroGeneral + dotacion + inversion1 + rendimientoAhorro + inversion +
           obras + rehabilitacion;
  }
};

// The number a list code's first character stands for ("0" is put before it, so that a
// character that is no digit gives 0).
Currency CodigoNumerico(const QString& caracter) { return Currency::DesdeDouble(Val(QStringLiteral("0") + caracter)); }

// Applies one row to one column. It keeps references to the row, its DatosCuota and the
// calculation, so it must not outlive them; DeduccionCuotaColumna builds it as a temporary and
// uses it at once.
class Fila {
 public:
  Fila(Calculo& c, const FilaDatos& fila, const DatosCuota& d, int columna, double proporcion, bool primeraColumna)
      : c_(c), e_(c.e), ley_(c.e.Ley().deducciones), fila_(fila), d_(d), col_(columna), p_(proporcion),
        primera_(primeraColumna) {}

  // The class letter picks the boxes. The importe worked out first is the share of ImporteGasto;
  // classes with amounts of their own ignore it and scale theirs inside their method. An unknown
  // or blank class adds nothing.
  void Aplicar() {
    const Currency importe = Escalar(p_, d_.gasto);
    // Set and not added, since it is a year: a later row with a year replaces it, and a row
    // without one leaves it alone.
    if (d_.ejercicioMurcia > 0) C(casilla::EJERCICIO_VIVIENDA_MURCIA) = d_.ejercicioMurcia;
    const QChar k = d_.clase.at(0);
    switch (k.unicode()) {
      case u'A': C(casilla::BASE_PATRIMONIO_HISTORICO) += importe; break;
      case u'B': Donacion(60, "F", ley_.donacionFundaciones, importe, casilla::DONATIVOS_FUNDACIONES); break;
      case u'C': C(casilla::CEUTA_MELILLA_AHORRO_GANANCIAS) += importe; break;
      case u'D':
        // A repeated donation has its own code, rate, base row and box, so both kinds can stand in
        // the same column without mixing their bases.
        if (d_.recurrente) Donacion(30, "C", ley_.donacionRestoRecurrente, importe, casilla::DONATIVOS_C_RECURRENTE);
        else Donacion(40, "D", ley_.donacionResto, importe, casilla::DONATIVOS_D);
        break;
      case u'E': Compra(); break;
      case u'H':
        // The first row's counter takes the first box; once that is non-zero the next counter goes
        // to the second. The amounts of both gather in a single box.
        C(C(casilla::CONTADOR_NUEVAS_EMPRESAS_1).EsCero() ? casilla::CONTADOR_NUEVAS_EMPRESAS_1
                                                          : casilla::CONTADOR_NUEVAS_EMPRESAS_2) = d_.contador;
        C(casilla::RET_TRABAJO_FILAS) += importe;
        break;
      case u'K': ReservaCanarias(); break;
      case u'L': C(casilla::RDTOS_CEUTA_GENERAL) += importe; break;
      case u'M':
      // p_ already includes the row's participation here, so the callee must not apply it again.
      case u'N': CalculoInversionesEmpresariales(c_, fila_, col_, p_, d_.clase); break;
      case u'O': Obras(casilla::OBRAS_DEMANDA, ley_.eficienciaDemanda, ley_.eficienciaDemandaMaxima); break;
      case u'P': Donacion(50, "E", ley_.partidos, importe, casilla::CUOTAS_PARTIDOS_POLITICOS); break;
      case u'Q': Obras(casilla::OBRAS_CONSUMO, ley_.eficienciaConsumo, ley_.eficienciaConsumoMaxima); break;
      case u'R':
        if (d_.recurrente)
          Donacion(1, "A", ley_.donacionRestoPrioritariaRecurrente, importe, casilla::DONATIVOS_A_RECURRENTE);
        else Donacion(10, "B", ley_.donacionRestoPrioritaria, importe, casilla::DONATIVOS_B);
        break;
      case u'S': C(casilla::RDTOS_CEUTA_AHORRO) += importe; break;
      case u'T': Extranjero(); break;
      case u'U': C(casilla::RES_CUOTA_IRNR) += importe; break;
      case u'V': Residencial(); break;
      case u'W': {
        // Only the rehabilitation amount is used and interest stays zero. The empty date keeps
        // AuxiliarDeduccionVivienda from setting its date marks, and mode 2 sends the amount to
        // the second box of the pair.
        Currency capital = Escalar(p_, d_.rehabilitacion), intereses;
        AuxiliarDeduccionVivienda(e_, col_, {}, capital, intereses, d_.minusvalido, 2, d_.clase, fila_);
        break;
      }
      case u'X': ResidentesUE(); break;
      case u'Y': Alquiler(importe); break;
      case u'Z': C(casilla::RES_RET_ART11) += importe; break;
      default: break;
    }
  }

 private:
  // Gives a reference into the row's own column, so assigning to C(...) writes the box itself.
  Currency& C(int casilla) { return e_.Casillas(casilla, col_); }

  // The donation row of the code: from its base row up to the last donation row, the first that
  // holds the code or is free. When those are all taken the rows below the base row are tried,
  // so that the amount never lands on a row of another code.
  void Donacion(int desde, const char* codigo, double tipo, Currency importe, int casilla) {
    const QString k = QString::fromLatin1(codigo);
    const auto buscar = [&](int a, int b) {
      for (int r = a; r <= b; ++r) {
        // Stopping at the first free row is enough because a code takes the first free row it
        // meets: it cannot also sit further on unless a row in between has been emptied.
        const QString& actual = e_.FilasDeduccion(r, col_).Codigo;
        if (actual == k || actual.isEmpty()) return r;
      }
      return -1;
    };
    // Code "F" looks at rows 60 to 80 and then at 1 to 59. Code "A" starts at row 1, so its second
    // search covers an empty range and gives -1.
    int r = buscar(desde, kUltimaFilaDonacion);
    if (r < 0) r = buscar(1, desde - 1);
    // Thrown before the base or the box changes, so the donation is not half recorded. Paso in
    // DeduccionCuotaColumna takes the error.
    if (r < 0) throw Error(err::IndiceFueraDeIntervalo, DescripcionError(err::IndiceFueraDeIntervalo));
    FilaDeduccion& f = e_.FilasDeduccion(r, col_);
    // The amount goes both to the donation row and to the box of its code, so the two must be
    // changed together. The rate is simply set again, as rows of one code share it.
    f.Base += importe;
    f.Codigo = k;
    f.Tipo = Currency::DesdeDouble(tipo);
    C(casilla) += importe;
  }

  // Notes whose deduction it is before adding the amounts. In a joint column the row's perceptors
  // decide; elsewhere the column's own person does. The marks belong to the whole calculation, not
  // to a column, and are only ever set here.
  void Compra() {
    if (e_.TiposColumna(col_) == QLatin1String("C")) {
      const auto es = [&](const char* p) { return d_.perceptor1 == QLatin1String(p) || d_.perceptor2 == QLatin1String(p); };
      if (es("D")) e_.MarcaDeduccionDeclarante = 1;
      if (es("C")) e_.MarcaDeduccionConyuge = 1;
      // A blank first perceptor in a joint column marks both spouses, whatever the second one
      // says.
      if (d_.perceptor1 == QLatin1String(".")) e_.MarcaDeduccionDeclarante = e_.MarcaDeduccionConyuge = 1;
    } else if (e_.PersonaColumna(col_) == QLatin1String("D")) {
      e_.MarcaDeduccionDeclarante = 1;
    } else if (e_.PersonaColumna(col_) == QLatin1String("C")) {
      e_.MarcaDeduccionConyuge = 1;
    }
    // Scaled copies are needed because AuxiliarDeduccionVivienda takes them by reference and
    // zeroes them when it moves them to the second box.
    Currency capital = Escalar(p_, d_.capital), intereses = Escalar(p_, d_.intereses);
    AuxiliarDeduccionVivienda(e_, col_, d_.fechaCompra, capital, intereses, d_.minusvalido, 0, d_.clase, fila_);
  }

  void ReservaCanarias() {
    // Box numbers, not amounts; a pendiente of 0 means the block has no such box. The oldest block
    // is the one without it.
    struct Bloque {
      int dotacion, inversion1, inversion2, pendiente, ejercicio;
    };
    // The provisions of the four years before the fiscal year, oldest first.
    static constexpr Bloque kAnteriores[] = {
        {casilla::RIC_DOTACION_4, casilla::RIC_INVERSION1_4, casilla::RIC_INVERSION2_4, 0, casilla::RIC_EJERCICIO_4},
        {casilla::RIC_DOTACION_3, casilla::RIC_INVERSION1_3, casilla::RIC_INVERSION2_3, casilla::RIC_PENDIENTE_3,
         casilla::RIC_EJERCICIO_3},
        {casilla::RIC_DOTACION_2, casilla::RIC_INVERSION1_2, casilla::RIC_INVERSION2_2, casilla::RIC_PENDIENTE_2,
         casilla::RIC_EJERCICIO_2},
        {casilla::RIC_DOTACION_1, casilla::RIC_INVERSION1_1, casilla::RIC_INVERSION2_1, casilla::RIC_PENDIENTE_1,
         casilla::RIC_EJERCICIO_1}};
    static constexpr Bloque kEjercicio = {casilla::RIC_DOTACION, casilla::RIC_INVERSION1, casilla::RIC_INVERSION2,
                                          casilla::RIC_PENDIENTE, casilla::RIC_EJERCICIO};
    // With fiscal year 2023, an investment year of 2020 has age 3 and takes index 1, the block
    // ending in _3; 2019 takes index 0. The year itself, a missing year or one over four years old
    // uses kEjercicio.
    const int antiguedad = e_.Ejercicio - d_.ejercicioInversion;
    const bool anterior = antiguedad >= 1 && antiguedad <= 4;
    const Bloque& b = anterior ? kAnteriores[4 - antiguedad] : kEjercicio;
    C(b.dotacion) += Escalar(p_, d_.dotacion);
    C(b.inversion1) += Escalar(p_, d_.inversion1);
    C(b.inversion2) += Escalar(p_, d_.inversion2);
    if (b.pendiente > 0) C(b.pendiente) += Escalar(p_, d_.pendienteReserva);
    // The provision year replaces what was there, while the amounts around it add up over the
    // rows.
    C(b.ejercicio) = d_.ejercicioDotacion;
    // Net income is gathered only with the current block. The advance investments below go to one
    // pair of boxes whatever the year.
    if (!anterior) C(casilla::RIC_RENDIMIENTOS) += Escalar(p_, d_.rendimientosReserva);
    C(casilla::RIC_ANTICIPADA_1) += Escalar(p_, d_.anticipada1);
    C(casilla::RIC_ANTICIPADA_2) += Escalar(p_, d_.anticipada2);
  }

  // The first foreign row of the column fills the first set of boxes; every later one adds to
  // the second set, so that a third row does not replace the second.
  void Extranjero() {
    // General and savings income share the question of which set is free. A row with 100 of
    // general tax and 40 of savings tax puts 100 in the first set, and the savings part then finds
    // it taken and adds its 40 to the second.
    if (d_.extranjeroGeneral > Currency()) {
      const Currency impuesto = Escalar(p_, d_.extranjeroGeneral), renta = Escalar(p_, d_.rendimientoGeneral);
      const bool trabajo = d_.tipoBaseGeneral.startsWith(u'T');
      // Both tax boxes must be zero, as either one shows that an earlier row or the other half of
      // this one has used the first set.
      if (C(casilla::DOBLE_IMPOSICION_IMPUESTO_GENERAL).EsCero() &&
          C(casilla::DOBLE_IMPOSICION_IMPUESTO_AHORRO).EsCero()) {
        C(casilla::DOBLE_IMPOSICION_IMPUESTO_GENERAL) = impuesto;
        C(trabajo ? casilla::DOBLE_IMPOSICION_RENTA_TRABAJO : casilla::DOBLE_IMPOSICION_RENTA_OTRA) = renta;
      } else {
        C(casilla::DOBLE_IMPOSICION_IMPUESTO_GENERAL_2) += impuesto;
        C(trabajo ? casilla::DOBLE_IMPOSICION_RENTA_TRABAJO_2 : casilla::DOBLE_IMPOSICION_RENTA_OTRA_2) += renta;
      }
    }
    if (d_.extranjeroAhorro > Currency()) {
      const Currency impuesto = Escalar(p_, d_.extranjeroAhorro), renta = Escalar(p_, d_.rendimientoAhorro);
      const bool mobiliario = d_.tipoBaseAhorro.startsWith(u'M');
      if (C(casilla::DOBLE_IMPOSICION_IMPUESTO_AHORRO).EsCero() &&
          C(casilla::DOBLE_IMPOSICION_IMPUESTO_GENERAL).EsCero()) {
        C(casilla::DOBLE_IMPOSICION_IMPUESTO_AHORRO) = impuesto;
        C(mobiliario ? casilla::DOBLE_IMPOSICION_RENTA_CM : casilla::DOBLE_IMPOSICION_RENTA_AHORRO) = renta;
      } else {
        C(casilla::DOBLE_IMPOSICION_IMPUESTO_AHORRO_2) += impuesto;
        C(mobiliario ? casilla::DOBLE_IMPOSICION_RENTA_MOBILIARIO_AHORRO_2
                     : casilla::DOBLE_IMPOSICION_RENTA_OTRA_AHORRO_2) += renta;
      }
    }
  }

  // A joint column takes nothing from this class. In the others, the family amounts and the two
  // parts of the deduction are entered together or not at all.
  void ResidentesUE() {
    if (e_.TiposColumna(col_) == QLatin1String("C")) return;
    C(casilla::CUOTA_UE_RESTO_MIEMBROS) += Escalar(p_, d_.cuotaRestoMiembros);
    if (d_.cuotaUnidadFamiliar > Currency() || d_.cuotaConjunta > Currency() || d_.parteEstatal > Currency()) {
      C(casilla::CUOTA_UE_UNIDAD_FAMILIAR) += Escalar(p_, d_.cuotaUnidadFamiliar);
      C(casilla::CUOTA_UE_CONJUNTA) += Escalar(p_, d_.cuotaConjunta);
      C(casilla::RES_DED_RESIDENTES_UE) += Escalar(p_, d_.parteEstatal);
      C(casilla::RES_DED_RESIDENTES_UE_AUT) += Escalar(p_, d_.parteAutonomica);
    }
  }

  // Leaves before touching the counters when there is no amount, so an empty row does not use up
  // the first set of boxes.
  void Alquiler(Currency importe) {
    if (!(importe > Currency())) return;
    // The counter doubles as the sign that the first set is taken. The first row goes to the boxes
    // of the earlier regime and later rows to the others, each amount written to a box and its _B
    // twin; the common base receives all of them.
    if (C(casilla::CONTADOR_ALQUILER_TRANSITORIO).EsCero()) {
      C(casilla::CONTADOR_ALQUILER_TRANSITORIO) = C(casilla::CONTADOR_ALQUILER_TRANSITORIO_B) = d_.contador;
      C(casilla::ALQUILER_ESTATAL_ANTERIOR) += importe;
      C(casilla::ALQUILER_ESTATAL_ANTERIOR_B) += importe;
    } else {
      C(casilla::CONTADOR_ALQUILER_ESTATAL) = C(casilla::CONTADOR_ALQUILER_ESTATAL_B) = d_.contador;
      C(casilla::ALQUILER_ESTATAL_OTROS) += importe;
      C(casilla::ALQUILER_ESTATAL_OTROS_B) += importe;
    }
    C(casilla::BASE_ALQUILER_TRANSITORIO) += importe;
  }

  // A works block: situation and counter of the column's first row of the class, the amounts of
  // every row added, the base and the deduction worked out again on the sum.
  void Obras(int n, double tipo, Currency limite) {
    // The five boxes from n must stay consecutive: situation, counter, sum of works, capped base
    // and deduction.
    if (C(n + 1).EsCero()) {
      C(n) = CodigoNumerico(d_.situacionObras);
      C(n + 1) = d_.contador;
    }
    // The previous deduction is kept because the total is shared by classes O and Q and may
    // receive only the difference. With a rate of 0.2 and a limit of 5000, works of 4000 and then
    // 3000 give deductions of 800 and 1000, so the total gains 800 and then 200.
    const Currency antes = C(n + 4);
    C(n + 2) += Escalar(p_, d_.obras);
    // The limit applies to the sum of the rows, so splitting works over several rows does not
    // raise it.
    C(n + 3) = std::min(C(n + 2), limite);
    C(n + 4) = RedondearImporte(C(n + 3) * tipo);
    C(casilla::RES_DED_OBRAS_MEJORA) += C(n + 4) - antes;
  }

  // Residential-building works. The person records take the row's whole amounts once per row
  // (not once per column), added to what earlier rows of the pass gave the person.
  void Residencial() {
    // Without this guard, a row shared by three columns would add its whole amounts to the person
    // three times.
    if (primera_) {
      const auto sumar = [&](int persona, double parte) {
        auto& r = e_.ImportesPersona(persona).Importe;
        r(cuota::kObrasPersona) += RedondearImporte(d_.obras * parte);
        r(cuota::kBaseAplicadaPersona) += RedondearImporte(d_.baseAplicada * parte);
        r(cuota::kExcesoPersona) += RedondearImporte(d_.excesoAnterior * parte);
      };
      const QString& p1 = d_.perceptor1;
      const QString& p2 = d_.perceptor2;
      // Without a spouse everything goes to person 1. With one, a sole "D" or "C" takes the whole,
      // and any other combination, blanks included, is halved.
      if (!e_.HayConyuge || (p1 == QLatin1String("D") && p2 != QLatin1String("C"))) {
        sumar(1, 1);
      } else if (p1 == QLatin1String("C") && p2 != QLatin1String("D")) {
        sumar(2, 1);
      } else {
        sumar(1, 0.5);
        sumar(2, 0.5);
      }
    }
    // The applied base and the excess are entered only when both are positive; the works amount
    // below is added regardless.
    if (d_.baseAplicada > Currency() && d_.excesoAnterior > Currency()) {
      C(casilla::OBRAS_RESIDENCIAL_BASE_APLICADA) += Escalar(p_, d_.baseAplicada);
      // The two marks are separate boxes, so rows taxed in different ways can leave both set.
      if (d_.tipoTributacion == QLatin1String("C-Conjunta")) C(casilla::MARCA_OBRAS_RESIDENCIAL_CONJUNTA) = 1;
      else C(casilla::MARCA_OBRAS_RESIDENCIAL_INDIVIDUAL) = 1;
      if (d_.otrosConyuges) C(casilla::MARCA_OBRAS_RESIDENCIAL_OTROS_CONYUGES) = 1;
      C(casilla::OBRAS_RESIDENCIAL_EXCESO) += Escalar(p_, d_.excesoAnterior);
    }
    if (C(casilla::OBRAS_RESIDENCIAL_CONTADOR).EsCero()) {
      C(casilla::OBRAS_RESIDENCIAL_SITUACION) = CodigoNumerico(d_.situacionObras);
      C(casilla::OBRAS_RESIDENCIAL_CONTADOR) = d_.contador;
    }
    C(casilla::OBRAS_RESIDENCIAL_IMPORTE) += Escalar(p_, d_.obras);
  }

  Calculo& c_;
  EstadoCalculo& e_;
  const LeyDeducciones& ley_;
  const FilaDatos& fila_;
  const DatosCuota& d_;
  int col_;
  // Share of the row that falls to this column, with the participation already multiplied in.
  double p_;
  bool primera_;
};

// One row in one column; primeraColumna is set for the first column the row reaches.
void DeduccionCuotaColumna(Calculo& c, const FilaDatos& fila, int columna, double& proporcion, bool primeraColumna) {
  // Reads, filters, scales and applies, in that order. A failed read leaves at once, so Fila only
  // sees a complete DatosCuota.
  EstadoCalculo& e = c.e;
  // An optional lets the object be built inside the step and outlive it; if the step is repeated,
  // emplace discards the earlier one.
  std::optional<DatosCuota> d;
  if (!cuota::Paso(e, kRutina, [&] {
        if (cuota::Si(fila, QStringLiteral("ParadoCatalunya")))
          e.Casillas(casilla::MARCA_PARADO_CATALUNYA, columna) = 1;
        d.emplace(fila);
      }))
    return;
  if (d->Total().EsCero()) return;
  // Done outside both steps so that a repeated step does not multiply twice. A share of 0.5 with a
  // participation of 40 becomes 0.2, which the caller also sees; a zero or blank participation
  // leaves the share whole.
  if (d->participacion > Currency()) proporcion = proporcion * (d->participacion / 100.0);
  cuota::Paso(e, kRutina, [&] { Fila(c, fila, *d, columna, proporcion, primeraColumna).Aplicar(); });
}

}  // namespace

// Treats the column as the row's first, so every call adds class V amounts to the person records.
// Calling it for several columns of one row would count them again.
void CalculoDeduccionCuota(Calculo& c, const FilaDatos& fila, int columna, double& proporcion) {
  DeduccionCuotaColumna(c, fila, columna, proporcion, true);
}

// marca belongs to the caller and must be 0 at the first row of each pass and kept between rows; a
// reset in mid-pass would wipe the works already gathered.
void LeerDeduccionesCuota(Calculo& c, const FilaDatos& fila, const QString& codigo, const QString&, int& marca) {
  EstadoCalculo& e = c.e;
  // The person records outlive the pass; the works amounts are gathered again by every pass.
  if (marca == 0) {
    for (int p = 1; p <= 2; ++p)
      for (int m : {cuota::kObrasPersona, cuota::kBaseAplicadaPersona, cuota::kExcesoPersona})
        e.ImportesPersona(p).Importe(m) = Currency();
    marca = 1;
  }
  const QString p1 = cuota::Primero(fila, QStringLiteral("Perceptor1"));
  const QString p2 = cuota::Primero(fila, QStringLiteral("Perceptor2"));
  bool primera = true;
  // Ends at the first column without a type, so the columns in use must be filled without gaps.
  for (int col = 0; col < Casillas::kColumnaTrabajo && !e.TiposColumna(col).isEmpty(); ++col) {
    // Worked out afresh for each column, because DeduccionCuotaColumna changes it through the
    // reference.
    double proporcion = ProporcionPerceptor(e, p1, p2, col);
    if (proporcion > 0) {
      DeduccionCuotaColumna(c, fila, col, proporcion, primera);
      primera = false;
    }
    // Checked even where the row has no share, and after every row, so a request does not run into
    // the next one. The sheet is stored first, since the lines after it clear the request.
    if (e.Casillas(casilla::HOJA_CLASE, col) > Currency()) {
      GrabarHojaAuxiliar(c, col, codigo);
      e.Casillas.PonerACero(casilla::HOJA_DESDE, casilla::HOJA_HASTA, Casillas::kColumnaTrabajo);
      e.Casillas(casilla::HOJA_CLASE, col) = Currency();
    }
  }
}

// Chooses a pair of boxes by disability and mode, sets the loan and date marks, then adds the
// amounts to one of the two. The caller's capital and interest come back as zero if the date moved
// them.
void AuxiliarDeduccionVivienda(EstadoCalculo& e, int columna, const QString& fechaCompra, Currency& capital,
                               Currency& intereses, bool minusvalido, int modo, const QString&,
                               const FilaDatos& fila) {
  const auto C = [&](int b) -> Currency& { return e.Casillas(b, columna); };
  if (cuota::Si(fila, QStringLiteral("ParadoCatalunya"))) C(casilla::MARCA_PARADO_CATALUNYA) = 1;
  const int contador = cuota::Entero(fila, QStringLiteral("Contador"));
  const bool rehabilitacion = !TextoFecha(fila, QStringLiteral("FechaIniRehabilitacion")).isEmpty();
  const Currency porcentaje = ImporteCampo(fila, QStringLiteral("PorcentajePrestamo"));
  const bool prestamo = !TextoCampo(fila, QStringLiteral("IdentificacionPrestamo")).trimmed().isEmpty();
  const std::optional<QDate> fecha = LeerFecha(fechaCompra);

  int base = casilla::BASE_VIVIENDA_C, segunda = casilla::BASE_VIVIENDA_E;
  // Disability is tested before the mode, so a mode 2 row with it uses the disability boxes and
  // leaves the mode 2 counter alone.
  if (minusvalido) {
    base = casilla::BASE_VIVIENDA_DISCAPACITADOS_O;
    segunda = casilla::BASE_VIVIENDA_DISCAPACITADOS_Q;
    if (rehabilitacion) C(casilla::CONTADOR_REHABILITACION_DISCAPACITADOS) = contador;
  } else if (modo == 2) {
    C(casilla::CONTADOR_VIVIENDA_MODO2) = contador;
    segunda = casilla::BASE_VIVIENDA_H;
  }
  if (porcentaje > Currency()) C(casilla::PORCENTAJE_PRESTAMO) = porcentaje;
  // A loan without a percentage counts as 100, but only if neither this row nor an earlier one in
  // the column gave a percentage.
  if (prestamo && porcentaje.EsCero() && C(casilla::PORCENTAJE_PRESTAMO).EsCero())
    C(casilla::PORCENTAJE_PRESTAMO) = 100;

  bool desde2006 = false;
  if (fecha) {
    if (prestamo) C(casilla::CONTADOR_PRESTAMO_VIVIENDA) = contador;
    // The day itself counts in all three comparisons, and each is independent: a purchase of
    // August 2011 meets all of them, one of March 2011 misses only the July mark, and one of 2008
    // meets just this one.
    desde2006 = *fecha >= QDate(2006, 1, 20);
    if (*fecha >= QDate(2011, 7, 30)) C(casilla::MARCA_VIVIENDA_POST_2011) = 1;
    if (*fecha >= QDate(2011, 1, 1)) C(casilla::MARCA_OBRAS_INCREMENTADO) = 1;
  }
  // Zeroing after the move keeps the lines below from adding the amounts twice. A purchase of 2008
  // with 3000 and 500 puts 3500 in the second box and 0 in base + 1; one of 2004 puts the 3500 in
  // base + 1.
  if (desde2006) {
    C(segunda) += capital + intereses;
    capital = intereses = Currency();
  }
  if (modo == 0) C(base + 1) += capital + intereses;
  else if (modo == 2) C(segunda) += capital + intereses;
}

// Takes the lowest of the spending, the monthly amount over nursery months, the contributions and
// the monthly amount over registered months. Index 0 of the arrays is not used.
Currency IncrementoGuarderia(Currency gasto, const std::array<int, 13>& mesesGuarderia,
                             const std::array<int, 13>& mesesAlta, const std::array<Currency, 13>& cotizaciones,
                             int numeroMesesGuarderia, const std::array<int, 13>& mesesMenorTres) {
  // This is 83.3333 a month, so twelve full months reach 999.9996; the result is returned without
  // rounding to cents.
  const Currency kTopeMensual = Currency::DesdeDiezmilesimas(833333);
  // With no nursery months the division is skipped and the monthly amount is zero.
  Currency mensual = numeroMesesGuarderia > 0 ? Currency::DesdeDouble(gasto / double(numeroMesesGuarderia)) : Currency();
  if (mensual > kTopeMensual) mensual = kTopeMensual;
  Currency cotizado, alta, guarderia;
  for (int m = 1; m <= 12; ++m) {
    if (mesesMenorTres[std::size_t(m)] != 0) cotizado += cotizaciones[std::size_t(m)];
    // A nursery month counts only if it is also a registered month.
    if (mesesAlta[std::size_t(m)] != 0) {
      alta += mensual;
      if (mesesGuarderia[std::size_t(m)] != 0) guarderia += mensual;
    }
  }
  // Spending 600 over 6 months gives 100 a month, capped at 83.3333. With 12 registered months, 6
  // of them in nursery, and contributions of 2000, the lowest is 499.9998.
  return std::min({gasto, guarderia, cotizado, alta});
}

// Must run before the steps are called through PasosCalculo; only the steps named here are
// replaced.
void InstalarDeduccionesCuota(PasosCalculo& pasos) {
  pasos.LeerDeduccionesCuota = LeerDeduccionesCuota;
  pasos.AplicarInvEmpresariales = AplicarInvEmpresariales;
  pasos.DeduccionVivienda = DeduccionVivienda;
  pasos.DeduccionEficienciaEnergetica = DeduccionEficienciaEnergetica;
  pasos.DeduccionDobleImposicion = DeduccionDobleImposicion;
  pasos.ResultadoRectificativa = ResultadoRectificativa;
}

}  // namespace vex
