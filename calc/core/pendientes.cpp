/*
 * Turns a row of the pending-amounts table into list entries and boxes of the declaration columns
 * it belongs to. The row is first read whole into a plain structure, where bad fields are
 * reported, and then filed in each column where its owner has a share. Amounts to be applied later
 * go to the lists by year of origin, and the rest go straight to the boxes. A regularisation that
 * finds its line taken is built in the working column, which must be saved as an auxiliary sheet
 * and cleared before the next column is filed.
 */
#include "calc/core/pendientes.h"

#include <QDate>
#include <QDateTime>
#include <array>
#include <optional>

#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/fila.h"
#include "calc/core/hojas.h"
#include "calc/core/nif_numero.h"
#include "calc/core/reparto.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"
#include "platform/base/informe_errores.h"
#include "platform/base/texto_es.h"

namespace vex {

namespace {

const QString kRutina = QStringLiteral("Procedimiento Calculo C_Pendientes");
const QString kTabla = QStringLiteral("Importes Pendientes");
constexpr int kUsoNoValidoDeNull = 94;
// The working column lies beyond the declaration columns: the loop over columns stops before it,
// and lines for auxiliary sheets are built in it.
constexpr int kT = Casillas::kColumnaTrabajo;

bool Si(const QString& t) { return t == QStringLiteral("Sí"); }
int Entero(Currency c) { return int(c.Diezmilesimas() / Currency::kEscala); }

// Reasons of a complementary declaration after C107 and C122, with the box each one marks.
constexpr std::pair<int, int> kMotivos[] = {
    {108, casilla::COMPLEMENTARIA_C108}, {109, casilla::COMPLEMENTARIA_C109}, {111, casilla::COMPLEMENTARIA_C111},
    {112, casilla::COMPLEMENTARIA_C112}, {113, casilla::COMPLEMENTARIA_C113}, {114, casilla::COMPLEMENTARIA_C114},
    {115, casilla::COMPLEMENTARIA_C115}, {116, casilla::COMPLEMENTARIA_C116}, {117, casilla::COMPLEMENTARIA_C117},
    {118, casilla::COMPLEMENTARIA_C118}, {119, casilla::COMPLEMENTARIA_C119}, {120, casilla::COMPLEMENTARIA_C120},
    {121, casilla::COMPLEMENTARIA_C121}};

// One row of the table as the filing uses it. The row is read once, before any column, so that a
// column of the wrong type is reported once and not once per column the row takes part in.
struct FilaPendiente {
  QString miembro;
  std::optional<int> ejercicio;  // empty when the year could not be taken
  Currency planPension, planPromotor, perdidasInferior, perdidasSuperior, basesNegativa, parientes, minusvalidos,
      patrimonioProtegido, deportistas, mobiliarioResto, dependencia, valorDT9;
  bool sueloGeneral = false, sueloAutonomica = false;
  Currency indebidas, intereses, indebidasAut, interesesAut;
  std::optional<int> fechaCalculo, fechaIngreso;  // yyyymmdd; empty when blank or unreadable
  QString ingresoDevolucion;
  Currency complementariaPatrimonio, complementariaIngreso, complementariaDevolucion;
  bool iComplementariaPatrimonio = false;
  QString justificante;
  Currency importeSustitutiva;
  std::optional<int> contador;
  bool c107 = false, c122 = false;
  std::array<bool, std::size(kMotivos)> motivos{};
  Currency dedAscendientes, abonoAscendientes;
  bool noObligado = false;
  Currency regDescendiente, regAscendiente;
  QString nifMinusvalidos;
  std::optional<int> hijos2020, hijos2021;
  Currency maternidad2020, guarderias2020, maternidad2021, guarderias2021;
};

// Reads the row's columns. A column of the wrong type (or a year left empty beside amounts that
// depend on it) is reported and the column counts as not given; any other failure is reported
// and ends the row.
class LectorFila {
 public:
  explicit LectorFila(const FilaDatos& fila) : fila_(fila) {}

  // The order of reading matters. The amounts come before the year, because they decide whether an
  // empty year is an error; the year and the interest come before the dates, and the receipt
  // number before the counter, because those later fields are read only when they will be used.
  std::optional<FilaPendiente> Leer() {
    FilaPendiente r;
    Campo(QStringLiteral("Perceptor1"), [&](const QString& n) { r.miembro = TextoCampo(fila_, n).trimmed().left(1); });
    const std::pair<const char*, Currency*> importes[] = {
        {"PlanPension", &r.planPension},
        {"PlanPensionPromotor", &r.planPromotor},
        {"PerdidasInferior", &r.perdidasInferior},
        {"PerdidasSuperior", &r.perdidasSuperior},
        {"BasesNegativa", &r.basesNegativa},
        {"PlanPensionParientes", &r.parientes},
        {"PlanPensionMinusvalidos", &r.minusvalidos},
        {"PlanPensionPatrimonioProtegido", &r.patrimonioProtegido},
        {"PlanPensionDeportistas", &r.deportistas},
        {"MobiliarioResto", &r.mobiliarioResto},
        {"PlanPensionDependencia", &r.dependencia},
        {"ValorDT9Aplicado", &r.valorDT9},
        {"DeduccionesIndebidasEstatal", &r.indebidas},
        {"InteresesDemoraEstatal", &r.intereses},
        {"DeduccionesIndebidasAut", &r.indebidasAut},
        {"InteresesDemoraAut", &r.interesesAut},
        {"ComplementariaPatrimonio", &r.complementariaPatrimonio},
        {"ComplementariaIngreso", &r.complementariaIngreso},
        {"ComplementariaDevolucion", &r.complementariaDevolucion},
        {"ImporteSustitutiva", &r.importeSustitutiva},
        {"DedAscendientesSeparados", &r.dedAscendientes},
        {"AbonoAscendientesSeparados", &r.abonoAscendientes},
        {"RegularizacionDescendiente", &r.regDescendiente},
        {"RegularizacionAscendiente", &r.regAscendiente},
        {"Maternidad2020", &r.maternidad2020},
        {"Guarderias2020", &r.guarderias2020},
        {"Maternidad2021", &r.maternidad2021},
        {"Guarderias2021", &r.guarderias2021},
    };
    // A null amount is an empty field of the form: nothing to add.
    for (const auto& [campo, destino] : importes)
      Campo(QLatin1String(campo), [&, d = destino](const QString& n) { *d = ImporteCampo(fila_, n); });

    const auto bandera = [&](const QString& campo, bool& destino) {
      Campo(campo, [&](const QString& n) { destino = Si(TextoCampo(fila_, n)); });
    };
    bandera(QStringLiteral("ClausulaSueloGeneral"), r.sueloGeneral);
    bandera(QStringLiteral("ClausulaSueloAutonomica"), r.sueloAutonomica);
    bandera(QStringLiteral("IComplementariaPatrimonio"), r.iComplementariaPatrimonio);
    bandera(QStringLiteral("ComplementariaC107"), r.c107);
    bandera(QStringLiteral("ComplementariaC122"), r.c122);
    for (std::size_t k = 0; k < std::size(kMotivos); ++k)
      bandera(QStringLiteral("ComplementariaC%1").arg(kMotivos[k].first), r.motivos[k]);
    Campo(QStringLiteral("ObligadoDeclarar"),
          [&](const QString& n) { r.noObligado = TextoCampo(fila_, n) == QLatin1String("No"); });
    Campo(QStringLiteral("JustificanteSustitutiva"),
          [&](const QString& n) { r.justificante = TextoCampo(fila_, n).trimmed(); });
    Campo(QStringLiteral("NifMinusvalidos"), [&](const QString& n) { r.nifMinusvalidos = TextoCampo(fila_, n).trimmed(); });
    if (!r.justificante.isEmpty()) Campo(QStringLiteral("Contador"), [&](const QString& n) { r.contador = Numero(n); });
    Campo(QStringLiteral("HijosMaternidad2020"), [&](const QString& n) { r.hijos2020 = Numero(n); });
    Campo(QStringLiteral("HijosMaternidad2021"), [&](const QString& n) { r.hijos2021 = Numero(n); });

    const bool conEjercicio = !(r.planPension.EsCero() && r.planPromotor.EsCero() && r.perdidasInferior.EsCero() &&
                                r.perdidasSuperior.EsCero() && r.basesNegativa.EsCero() && r.parientes.EsCero() &&
                                r.minusvalidos.EsCero() && r.patrimonioProtegido.EsCero() &&
                                r.deportistas.EsCero() && r.mobiliarioResto.EsCero() && r.dependencia.EsCero() &&
                                r.valorDT9.EsCero() && r.indebidas.EsCero() && r.intereses.EsCero() &&
                                r.indebidasAut.EsCero() && r.interesesAut.EsCero());
    Campo(QStringLiteral("Ejercicio"), [&](const QString& n) {
      r.ejercicio = Numero(n);
      // An empty year is accepted in a row without amounts that depend on it. Otherwise the error
      // is thrown inside Campo, so it is reported like a bad field; if it is not retried, the row
      // goes on without a year and the sections that need one are skipped.
      if (!r.ejercicio && conEjercicio) throw Error(kUsoNoValidoDeNull, QStringLiteral("Uso no válido de Null"));
    });
    // The late-interest dates matter only to the interest of the half-and-half years.
    if (r.ejercicio && *r.ejercicio >= 2009 && r.intereses > Currency()) {
      Campo(QStringLiteral("FechaCalculoDemora"), [&](const QString& n) { r.fechaCalculo = Fecha(n); });
      if (r.fechaCalculo) {
        Campo(QStringLiteral("IngresoDevDemora"),
              [&](const QString& n) { r.ingresoDevolucion = TextoCampo(fila_, n).trimmed(); });
        Campo(QStringLiteral("FechaIngDevDemora"), [&](const QString& n) { r.fechaIngreso = Fecha(n); });
      }
    }
    if (fin_) return std::nullopt;
    return r;
  }

 private:
  // Runs one field's reader until it succeeds or the report does not ask for a retry. Errors 13
  // and 94 leave the field at its default, because the readers assign only after the conversion
  // has worked. Any other error sets fin_, which turns the remaining calls into no-ops and makes
  // Leer return nothing, so no column receives part of the row.
  void Campo(const QString& nombre, const std::function<void(const QString&)>& leer) {
    while (!fin_) {
      try {
        leer(nombre);
        return;
      } catch (const std::exception& x) {
        const Error error = ErrorDesde(x);
        const bool tipo = error.numero() == err::TiposNoCoinciden || error.numero() == kUsoNoValidoDeNull;
        const Error informe(error.numero(), error.descripcion() + QStringLiteral(": ") + nombre);
        if (TratarError({}, kRutina, informe, kTabla) == te::Reintentar) continue;
        if (!tipo) fin_ = true;
        return;
      }
    }
  }

  // A whole number; empty for a null column, error 13 for anything that is not a number.
  std::optional<int> Numero(const QString& campo) const {
    const QVariant v = fila_.Valor(campo);
    if (v.isNull()) return std::nullopt;
    if (v.metaType().id() == QMetaType::QString) {
      const QString t = v.toString().trimmed();
      // Blank text is an error here, unlike a null column, which means no number. Decimals are cut
      // off, so 3.9 gives 3.
      if (t.isEmpty() || !EsNumerico(t)) throw Error(err::TiposNoCoinciden, {});
      return int(Val(t));
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) throw Error(err::TiposNoCoinciden, {});
    return int(d);
  }

  // A date as the number yyyymmdd; empty when blank, error 13 when it is no date.
  std::optional<int> Fecha(const QString& campo) const {
    const QVariant v = fila_.Valor(campo);
    QDate f;
    if (v.isNull()) return std::nullopt;
    if (v.metaType().id() == QMetaType::QDateTime) f = v.toDateTime().date();
    else if (v.metaType().id() == QMetaType::QDate) f = v.toDate();
    else {
      const QString t = v.toString().trimmed();
      if (t.isEmpty()) return std::nullopt;
      // Text that is no date becomes an invalid QDate, so it meets the same check and the same
      // error as a bad date value.
      f = FechaDesdeTexto(t).value_or(QDate());
    }
    if (!f.isValid()) throw Error(err::TiposNoCoinciden, {});
    // For example, 30 June 2021 becomes 20210630, a number that fits in a box.
    return f.year() * 10000 + f.month() * 100 + f.day();
  }

  const FilaDatos& fila_;
  bool fin_ = false;
};

// Adds the amount to the entry of the member and kind in the year's list of the column, or to
// the first free entry. Every pair keeps its own entry however many the list holds.
void Archivar(EstadoCalculo& e, int lista, int columna, const QString& miembro, QLatin1String clase, Currency importe) {
  auto& m = e.PendientesEjercicio[std::size_t(lista)];
  int k = 1;
  for (;; ++k) {
    // Grows the list before entry k is touched, so that a spare entry beyond k is there too: with
    // 10 entries, reaching k = 9 extends it to 20.
    if (k + 1 >= m.Entradas()) m.Crecer(m.Entradas() + 10);
    const RegistroPendiente& r = m(k, columna);
    // The search ends at the first entry without the mark, so used entries must follow one another
    // without gaps. If one in the middle lost its mark, a pair stored further on would not be
    // found and would get a second entry.
    if (r.Marca != QLatin1String("*") || (r.Miembro == miembro && r.Clase == clase)) break;
  }
  RegistroPendiente& r = m(k, columna);
  r.Miembro = miembro;
  r.Clase = clase;
  // Both amounts grow together: rows of 500 and 300 for the same member and kind leave one entry
  // with 800 in each.
  r.ImportePendiente += importe;
  r.ImporteOrigen += importe;
  r.Marca = QStringLiteral("*");
}

// Files the row in one column. A failing statement is reported; when it is not retried the
// row's filing in this column ends and what it already added stays.
void C_Pendientes(Calculo& c, const FilaPendiente& r, int col) {
  EstadoCalculo& e = c.e;
  // Each change below goes through this object. After a failure that is not retried, the later
  // steps do nothing, so the code can run on to its end without testing every result.
  Sentencias paso(kRutina);
  const auto C = [&](int b, int columna = -1) -> Currency& { return e.Casillas(b, columna < 0 ? col : columna); };
  const auto sumar = [&](int b, Currency v) { paso([&] { C(b) += v; }); };
  const auto poner = [&](int b, Currency v) { paso([&] { C(b) = v; }); };
  const Currency cero;
  const int ejercicio = r.ejercicio.value_or(0);

  // 1. Amounts applied later, by year of origin, owner and kind.
  const int lista = r.ejercicio ? ListaPendientes(e, ejercicio) : -1;
  if (lista >= 0) {
    const std::pair<QLatin1String, Currency> pares[] = {
        {pendiente::PLA, r.planPension + r.planPromotor},
        {pendiente::DP1, r.perdidasInferior},
        {pendiente::DP2, r.perdidasSuperior},
        {pendiente::BLR, r.basesNegativa},
        {pendiente::PLB, r.parientes},
        {pendiente::PLM, r.minusvalidos},
        {pendiente::PLP, r.patrimonioProtegido},
        {pendiente::PLD, r.deportistas},
        {pendiente::MOR, r.mobiliarioResto},
        {pendiente::PLS, r.dependencia},
    };
    sumar(casilla::RES_GP_PENDIENTE_GANANCIAS, r.perdidasInferior);
    for (const auto& [clase, importe] : pares)
      if (!importe.EsCero()) paso([&, k = clase, v = importe] { Archivar(e, lista, col, r.miembro, k, v); });
    if (lista >= 1 && r.valorDT9 > cero) {
      // Codes for the owner: 2 for the declarant, 3 for the spouse, and the digit itself for a
      // numbered member. In an individual column the owner counts as the declarant, so a spouse's
      // row gives 3 in the joint column and 2 in the spouse's own.
      QString persona = r.miembro.isEmpty() ? QStringLiteral("D") : r.miembro;
      if (!e.PersonaColumna(col).trimmed().isEmpty()) persona = QStringLiteral("D");
      const int codigo = persona == QLatin1String("D")   ? 2
                         : persona == QLatin1String("C") ? 3
                         : persona.at(0).isDigit()       ? persona.at(0).digitValue()
                                                         : 2;
      poner(casilla::MARCA_DT9, codigo);
      sumar(casilla::MARCA_GP_SIN_SALDOS, r.valorDT9);
    }
  }

  // 2. Undue deductions that come from refunded floor clauses.
  if (r.sueloGeneral && r.indebidas > cero) poner(casilla::MARCA_CLAUSULA_SUELO_ESTATAL, 1);
  if (r.sueloAutonomica && r.indebidasAut > cero) poner(casilla::MARCA_CLAUSULA_SUELO_AUTONOMICA, 1);

  // 3 and 4. Undue deductions and their interest, split into the state and the regional share by
  // the year they come from.
  if (r.ejercicio) {
    const Currency S = r.indebidas, I = r.intereses;
    const bool mitades = ejercicio >= 2009 && ejercicio <= e.Ejercicio;
    const LeyDeducciones& ley = e.Ley().deducciones;
    // A zero fraction means that the year has no split, and the whole amount goes to the undivided
    // boxes. For years up to 2008 the regional share is the remainder, so the two add up to the
    // total: at a fraction of 0.67, 300 gives 201 and 99. From 2009 both shares receive the same
    // rounded half.
    const double parte = ejercicio >= 1997 && ejercicio <= 2001   ? ley.indebidasEstatal1997
                         : ejercicio >= 2002 && ejercicio <= 2008 ? ley.indebidasEstatal2002
                         : mitades                                ? 0.5
                                                                  : 0;
    if (parte > 0) {
      Currency s;
      paso([&] { s = RedondearImporte(S * parte); });
      sumar(casilla::RES_PERDIDA_DED_3, s);
      sumar(casilla::RES_PERDIDA_DED_AUT_1, mitades ? s : S - s);
      // Interest follows the deduction: without a state share above zero, or when its calculation
      // failed, none is filed here.
      if (s > cero) {
        Currency i;
        paso([&] { i = RedondearImporte(I * parte); });
        sumar(casilla::RES_PERDIDA_DED_4, i);
        sumar(casilla::RES_PERDIDA_DED_AUT_2, mitades ? i : I - i);
      }
      if (mitades && r.fechaCalculo && I > cero) {
        poner(casilla::FECHA_CALCULO_DEMORA, *r.fechaCalculo);
        poner(casilla::EJERCICIO_DEMORA, ejercicio);
        // The text codes move up by one, so that "0" leaves a mark that differs from an empty box.
        if (r.ingresoDevolucion == QLatin1String("0")) poner(casilla::DEMORA_INGRESO_DEVOLUCION, 1);
        else if (r.ingresoDevolucion == QLatin1String("1")) poner(casilla::DEMORA_INGRESO_DEVOLUCION, 2);
        if (r.fechaIngreso) poner(casilla::FECHA_INGRESO_DEMORA, *r.fechaIngreso);
        paso([&] {
          C(casilla::DEMORA_MITAD_ESTATAL) = C(casilla::DEMORA_MITAD_AUTONOMICA) = RedondearImporte(S * 0.5);
        });
      }
      sumar(casilla::RES_PERDIDA_DED_AUT_3, r.indebidasAut);
      sumar(casilla::RES_PERDIDA_DED_AUT_4, r.interesesAut);
    } else {
      sumar(casilla::RES_PERDIDA_DED_1, S);
      sumar(casilla::RES_PERDIDA_DED_2, I);
    }
  }

  // 5. Complementary declarations.
  poner(casilla::MARCA_PENDIENTES, 1);
  sumar(casilla::PATRIMONIO_COMPLEMENTARIA, r.complementariaPatrimonio);
  if (r.iComplementariaPatrimonio) poner(casilla::MARCA_PATRIMONIO_COMPLEMENTARIA, 1);
  sumar(casilla::RES_ANTERIOR_INGRESO, r.complementariaIngreso);
  sumar(casilla::RES_ANTERIOR_DEVOLUCION, r.complementariaDevolucion);

  // 6. The declaration this one replaces.
  if (!r.justificante.isEmpty()) {
    poner(casilla::MARCA_SUSTITUTIVA, 1);
    if (r.contador) poner(casilla::CONTADOR_FILA_PENDIENTES, *r.contador);
    // The sign chooses the box and the amount is stored as positive: -250 adds 250 to the refund
    // box.
    if (r.importeSustitutiva > cero) sumar(casilla::RES_ANTERIOR_INGRESO_2, r.importeSustitutiva);
    else if (r.importeSustitutiva < cero) sumar(casilla::RES_ANTERIOR_DEVOLUCION_2, -r.importeSustitutiva);
  }

  // 7. Reasons of a complementary declaration.
  if (r.c107) {
    // The reasons are ranked: C107 hides all the others and C122 hides the list, while several
    // reasons of the list can be marked by the same row.
    poner(casilla::MARCA_COMPLEMENTARIA_ESPECIAL, 1);
    poner(casilla::MARCA_COMPLEMENTARIA, 1);
    poner(casilla::COMPLEMENTARIA_DEVOLUCION, r.complementariaDevolucion);
  } else if (r.c122) {
    poner(casilla::COMPLEMENTARIA_C122, 1);
    poner(casilla::MARCA_COMPLEMENTARIA, 1);
  } else {
    for (std::size_t k = 0; k < std::size(kMotivos); ++k)
      if (r.motivos[k]) {
        poner(kMotivos[k].second, 1);
        poner(casilla::MARCA_COMPLEMENTARIA, 1);
      }
  }

  // 8. Ascendants separated from their children: the amount tells the months (100 a month).
  sumar(casilla::RES_DED_ASC_SEPARADO, r.dedAscendientes);
  sumar(casilla::RES_DED_ASC_SEPARADO_ANTICIPO, r.abonoAscendientes);
  if (C(casilla::RES_DED_ASC_SEPARADO) > cero || C(casilla::RES_DED_ASC_SEPARADO_ANTICIPO) > cero)
    poner(casilla::MARCA_ASCENDIENTES_SEPARADOS, 1);
  if (r.dedAscendientes > cero) {
    int meses = 12;
    poner(casilla::MESES_ASCENDIENTES_SEPARADOS_1, 1);
    // The division is done on whole ten-thousandths, so the remainder is exact. An amount of 500
    // gives months 1 to 5. Anything that is not a multiple of 100 between 100 and 1,100, such as
    // 250 or 1,200, counts as twelve months and clears both month boxes.
    const std::int64_t d = r.dedAscendientes.Diezmilesimas(), cien = Currency(100).Diezmilesimas();
    if (d % cien == 0 && d / cien >= 1 && d / cien <= 11) {
      meses = int(d / cien);
      poner(casilla::MESES_ASCENDIENTES_SEPARADOS_2, meses);
    } else {
      poner(casilla::MESES_ASCENDIENTES_SEPARADOS_1, 0);
      poner(casilla::MESES_ASCENDIENTES_SEPARADOS_2, 0);
    }
    // The family months are only raised, so a row with fewer months does not shorten a longer
    // period already there.
    if (C(casilla::MESES_FAMILIA) < Currency(meses)) poner(casilla::MESES_FAMILIA, meses);
    if (e.HayConyuge && C(casilla::MESES_FAMILIA_CONYUGE) < Currency(meses))
      poner(casilla::MESES_FAMILIA_CONYUGE, meses);
  }

  // 9.
  if (r.noObligado) poner(casilla::MARCA_NO_OBLIGADO, 1);

  // 10. Regularisations: the first row fills the column's own line, later ones an auxiliary sheet.
  if (r.regDescendiente > cero || r.regAscendiente > cero) {
    int linea = col;
    // When the column's descendant line is taken, the row is written to the working column
    // instead. The class box set in the row's own column is the signal for LeerImportesPendientes
    // to deal with the sheet.
    if (C(casilla::PENDIENTE_REG_DESCENDIENTE) > cero) {
      linea = kT;
      sumar(casilla::HOJAS_PENDIENTES, 1);
      poner(casilla::HOJA_CLASE, 33);
      poner(casilla::HOJA_CAMPO1, 23);
      paso([&] {
        // The caller zeroes just this range afterwards, so it has to take in every box that the
        // lines below may write in the working column.
        C(casilla::HOJA_DESDE, kT) = casilla::PENDIENTE_REG_DESCENDIENTE;
        C(casilla::HOJA_HASTA, kT) = casilla::PENDIENTE_NIF_ASCENDIENTE;
      });
    }
    if (r.regDescendiente > cero) {
      paso([&] { C(casilla::PENDIENTE_REG_DESCENDIENTE, linea) += r.regDescendiente; });
      // The total is added in the row's own column whichever line was chosen, so it also covers
      // rows that went to a sheet.
      sumar(casilla::RES_DED_DESC_DISCAPACIDAD_2, r.regDescendiente);
      if (!r.nifMinusvalidos.isEmpty())
        paso([&] { C(casilla::PENDIENTE_NIF_DESCENDIENTE, linea) = NifANumero(r.nifMinusvalidos); });
    } else {
      paso([&] { C(casilla::PENDIENTE_REG_ASCENDIENTE, linea) += r.regAscendiente; });
      sumar(casilla::RES_DED_ASC_DISCAPACIDAD_2, r.regAscendiente);
      if (!r.nifMinusvalidos.isEmpty())
        paso([&] { C(casilla::PENDIENTE_NIF_ASCENDIENTE, linea) = NifANumero(r.nifMinusvalidos); });
    }
  }

  // 11. Maternity and nursery figures of the two previous years.
  const auto maternidad = [&](const std::optional<int>& hijos, Currency mat, Currency guard, int casilla) {
    // Amounts without a number of children are not filed. The three boxes must be consecutive: 2
    // children, 1,200 and 1,000 go to casilla, casilla + 1 and casilla + 2.
    if ((guard > cero || mat > cero) && hijos.value_or(0) > 0) {
      sumar(casilla, *hijos);
      sumar(casilla + 1, mat);
      sumar(casilla + 2, guard);
    }
  };
  maternidad(r.hijos2020, r.maternidad2020, r.guarderias2020, casilla::MATERNIDAD_2020_HIJOS);
  maternidad(r.hijos2021, r.maternidad2021, r.guarderias2021, casilla::MATERNIDAD_2021_HIJOS);
}

}  // namespace

// Returns true only when the statement went through. A failure that is not retried blocks every
// later call on the same object, unless saltar_ is set; then only the failed statement is lost.
bool Sentencias::operator()(RefFuncion<void()> sentencia) {
  if (interrumpidas_) return false;
  if (!EjecutarReintentando({}, rutina_, sentencia)) return true;
  if (!saltar_) interrumpidas_ = true;
  return false;
}

// Index 0 is the oldest year kept and the last index is the year before the current one. With four
// lists and a current year of 2021, 2017 gives 0, 2020 gives 3, and 2016 or 2021 gives -1, which
// callers must test before using it as an index.
int ListaPendientes(const EstadoCalculo& e, int ejercicio) {
  const int k = ejercicio - (e.Ejercicio - EstadoCalculo::kListasPendientes);
  return k >= 0 && k < EstadoCalculo::kListasPendientes ? k : -1;
}

// A joint column is saved under "C" or " ", and an individual one under anything but "C". So " "
// saves both kinds and "I" only the individual ones.
bool HojaDeColumnaSeGraba(const EstadoCalculo& e, int columna, const QString& tributacion) {
  const bool conjunta = e.PersonaColumna(columna).trimmed().isEmpty();
  if (conjunta) return tributacion == QLatin1String("C") || tributacion == QLatin1String(" ");
  return tributacion != QLatin1String("C");
}

// The column's own line serves while its person box is empty or already names this person;
// otherwise the working column is returned. With 2 in the box, person 3 goes to the working
// column.
int LineaAnexo(const EstadoCalculo& e, int columna, int casillaPersona, int persona) {
  const Currency actual = e.Casillas(casillaPersona, columna);
  return actual.EsCero() || actual == Currency(persona) ? columna : kT;
}

void LeerImportesPendientes(Calculo& c, const FilaDatos& fila, const QString& codigo, const QString& tributacion,
                            int&) {
  EstadoCalculo& e = c.e;
  const std::optional<FilaPendiente> r = LectorFila(fila).Leer();
  if (!r) return;
  for (int col = 0; col < kT && !e.TiposColumna(col).isEmpty(); ++col) {
    // The share only decides whether the column takes part: the amounts are filed whole, not
    // multiplied by it.
    if (ProporcionPerceptor(e, r->miembro, QStringLiteral("."), col) > 0) C_Pendientes(c, *r, col);
    if (e.Casillas(casilla::HOJA_CLASE, col) > Currency()) {
      if (HojaDeColumnaSeGraba(e, col, tributacion)) GrabarHojaAuxiliar(c, col, codigo, QStringLiteral("N"));
      // Cleared after saving, and also when the sheet is not saved, because the next column builds
      // its line in the same place and adds to what it finds. Zeroing the class box then keeps a
      // later row from handling this sheet again.
      e.Casillas.PonerACero(Entero(e.Casillas(casilla::HOJA_DESDE, kT)), Entero(e.Casillas(casilla::HOJA_HASTA, kT)),
                            kT);
      e.Casillas(casilla::HOJA_CLASE, col) = Currency();
    }
  }
}

void InstalarPendientes(PasosCalculo& p) {
  p.LeerImportesPendientes = LeerImportesPendientes;
  p.AplicarImportesPendientes = AplicarImportesPendientes;
  p.CompensarPerdidasPendientes = CompensarPerdidasPendientes;
  p.CompensarBases = CompensarBases;
  p.AtribuirPendientes = AtribuirPendientes;
}

}  // namespace vex
