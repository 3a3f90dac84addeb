#pragma once
// The state of a calculation run: the box array and the declaration columns of the declaration
// being computed, the perceptor slots with their records, the item lists, deduction rows and
// amounts pending from earlier years, the per-person records, the tax scales and the flags of
// the run. The run creates one object and hands it to every step; nothing of it is global, so
// two runs (or two tests) never see each other's figures.
//
// The fields keep their lifecycles: InicializarMatrices re-creates the declaration's arrays at
// the start of every pass over a key; the declaration set-up and the taxpayer reading set their
// fields at the start of each pass; the run driver resets the per-code and per-pass fields; the
// scales keep what the last CargarTarifas wrote.
#include <QHash>
#include <QString>
#include <array>

#include "calc/core/casillas.h"
#include "calc/core/ley.h"
#include "calc/core/matriz.h"
#include "editions/escalas.h"

namespace vex {

struct Edicion;

// ---- Per-perceptor records: slot 0..7 (slot 0 unused) by column 0..7 ----
// Members not named here belong to the modules that fill them.

struct TrabajoDePerceptor {
  Currency TrabajoNeto;  // the perceptor's work amount
  // Sums over the perceptor's work-income rows.
  Currency RentasExentas, PlanesPensionEmpresarial, ContribucionesSeguros, DecisionTrabajador;
  Currency RendimientoIntegroTrabajo, RendimientoPrevioTrabajo, OtrosGastosTrabajo;
  int ClasesPasivas = 0;  // the first digit of that column
  bool DesplazaTrabajo = false;  // True once a row with "Sí" was met
  bool MovilidadGeografica = false;
};

struct AportacionesDePerceptor {
  Currency AportacionPersonal, AportacionPersonalEmpresa, AportacionPromotor, AportacionDeportistas;
  // Entry 1: the first row with a disabled person's NIF; entry 2: the later rows.
  MatrizFija<Currency, 3> AportacionMinusvalido, AportacionPatrimonioProtegido;
  MatrizFija<int, 3> ContadorMinusvalido;
};

struct ActividadesDePerceptor {
  // The first, second and third amount that RepartirEntrePerceptores adds.
  Currency RendimientoNetoPerceptor, ReduccionIrregularPerceptor, RendimientoActividadDeduccion;
  Currency RendimientoNetoActividad, RendimientoActividadReducible;

  // The perceptor's income other than work income, each income once at its net amount before
  // its reductions: the net after them plus the reductions. The other amounts hold parts of the
  // same yields again.
  Currency OtrasRentas() const { return RendimientoNetoPerceptor + ReduccionIrregularPerceptor; }
};

// ---- Item lists, deduction rows and pending amounts, per column ----

// Totals per code and kind ("M" movable capital, "I" capital gains and losses).
struct PartidaColumna {
  QString Codigo;
  Currency Importe;
  QString Clase;
  QString Marca;  // "*" = in use
};

struct Partida {
  QString Codigo;
  Currency Importe;
  QString Texto;
  QString Marca;  // "*" = in use
};

struct CodigoImporte {
  QString Codigo;
  Currency Importe;
  QString Texto;
};

// A quota-deduction row: its code letter, a rate, a second amount (a second rate where the row
// has one) and the base amount.
struct FilaDeduccion {
  QString Codigo;
  Currency Tipo, Importe2, Base;
};

// A business-investment entry; free while its type code is empty.
struct FilaInversion {
  QString Perceptor;
  int Ejercicio = 0;      // year in which the deduction was generated
  QString TipoInversion;  // the type code
  int Casilla = 0;        // first box of the entry's group of three
  Currency PorcentajeLimite, Importe, ParteAplicar, Pendiente;
};

struct RegistroPendiente {
  QString Miembro;            // member code of the owner: "D", "C" or a digit
  QString Clase;              // kind code ("PLA", "DP1", ...)
  Currency ImporteOrigen;     // never lowered
  Currency ImportePendiente;  // lowered by every application
  Currency OtroImporte;
  QString Texto;
  QString Marca;  // "*" = in use; the first unmarked entry ends a list
};

struct MiembroDeclaracion {
  QString Codigo;  // empty for a member without a return of his own
  int Discapacidad = 0;
  int Fracciona = 0;   // first digit of FraccionaPago, 0 when empty
  int Domicilia = 0;   // 2; 3 when DomiciliaPago is "Sí"; 1 without a bank
  int Domicilia2 = 0;  // 2; 1 when Domicilia2Pago is "Sí"
};

// The amounts of a person whatever the column; amount m counts from 0.
struct ImportesDePersona {
  static constexpr int kImportes = 57;
  Matriz<Currency> Importe{kImportes};
  int Indicador = 0;  // the flag kept between the 54th and the 55th amount
};

struct EntidadAtribucion {
  QString Persona;
  QString Nif;
  int Marca = 0;
};

// A main home of a column for the wealth tax: its value and the part of it above the exempt
// amount, by which a debt for it is deductible.
struct ViviendaPatrimonio {
  Currency valor, noExenta;
};

// Boxes of a column kept by the preliminary pass for the final pass.
struct CasillasPreliminaresColumna {
  Currency Casilla554, Casilla1301, Casilla558, Casilla557, Casilla556, Casilla555;
};

// Figures of an individual column kept for the joint column; 999999 while not yet known.
struct ImportesIndividualesPersona {
  Currency Casilla132, Casilla695;
  Currency Casilla125;  // with its sign changed
};

// Payment and printing fields of the declarant and the spouse (DatosPago).
struct CamposPago {
  int FraccionaDeclarante = 0, FraccionaConyuge = 0;
  int ModalidadDeclarante = 0, ModalidadConyuge = 0;
  int DomiciliaDeclarante = 0, DomiciliaConyuge = 0;
  int Domicilia2Declarante = 0, Domicilia2Conyuge = 0;
  int ImprimirPatrimonioDeclarante = 0, ImprimirPatrimonioConyuge = 0;
};

struct EstadoCalculo {
  static constexpr int kColumnas = vex::Casillas::kColumnas;  // 0..7
  static constexpr int kPerceptores = 8;                 // slots 0..7
  static constexpr int kFilasEscalaRenta = 11;           // rows searched in an income scale
  static constexpr int kFilasEscalaPatrimonio = 9;
  static constexpr int kListasPendientes = 5;            // years of origin: fiscal year - 5 .. - 1

  // A run of the current edition, or of the given one.
  EstadoCalculo();
  explicit EstadoCalculo(const Edicion& edicion);

  // ---- The edition ----
  int Ejercicio = 0;  // fiscal year
  int NumCasillasEdicion = 0;
  const EscalasEjercicio* Escalas = nullptr;
  const vex::Ley* LeyEjercicio = nullptr;  // none for an edition without a parameter file
  // The figures of the fiscal year's law; error 5 when the edition has none.
  const vex::Ley& Ley() const { return LeyEjercicio ? *LeyEjercicio : SinLey(); }
  [[noreturn]] const vex::Ley& SinLey() const;

  // ---- The declaration: re-created by InicializarMatrices ----
  vex::Casillas Casillas;                   // box 0..NumCasillasEdicion - 1, column 0..7
  Matriz<QString> TiposColumna;             // 0..9: "C" joint, "S" individual, empty ends the list
  Matriz<QString> PersonaColumna;           // 0..7: " " joint, "D", "C", a member digit
  Matriz<QString> NifColumna;               // 0..7: the member's NIF for a member's own return
  Matriz<QString, 2> Perceptores;           // slot, column
  Matriz<int, 2> DiscapacidadPerceptor;     // slot, column
  Matriz<TrabajoDePerceptor, 2> TrabajoPerceptor;
  Matriz<AportacionesDePerceptor, 2> AportacionesPerceptor;
  Matriz<ActividadesDePerceptor, 2> ActividadesPerceptor;
  Matriz<PartidaColumna, 2> PartidasColumna;  // entry 0..30 (1..8 used), column
  Matriz<Partida, 2> ListaPartidas;           // entry 0..30 and growing, column
  Matriz<CodigoImporte, 2> CodigosImporte;    // entry 0..30, column
  Matriz<FilaDeduccion, 2> FilasDeduccion;    // row 0..90, column
  Matriz<FilaInversion, 2> FilasInversion;    // entry 0..80 and growing by 10, column
  // One list per year of origin (index 0 = fiscal year - 5); entry 0..5 and growing, column.
  std::array<Matriz<RegistroPendiente, 2>, kListasPendientes> PendientesEjercicio;
  Matriz<MiembroDeclaracion> MiembrosDeclaracion;  // 0..30 (1..30 used)
  bool PatrimonioAlgunMiembro = false;
  bool PatrimonioColumnaDeclarante = false;
  bool PatrimonioColumnaConyuge = false;
  // By column, the main homes the real-estate rows gave, by their cadastral reference.
  std::array<QHash<QString, ViviendaPatrimonio>, kColumnas> ViviendasPatrimonio;

  // ---- Set at the start of every pass by the declaration set-up ----
  bool HayConyuge = false;         // a spouse takes part
  bool ConyugeRegistrado = false;  // a spouse row takes part, also one who died in the year
  QString NifConyuge;
  QString ConyugeNoContribuye;  // "0" when the spouse is not a taxpayer
  QString DedConyugeDiscapaConyuge;
  QString ResidenteUEConyuge;
  bool HijosMismaFecha = false;
  QString FechaUltimoNacimiento;
  int HayMenores = 0;
  Matriz<EntidadAtribucion, 2> EntidadesAtribucion;  // entity 0..50, column 0..8

  // ---- Set by the taxpayer and spouse reading ----
  int NumeroColumnas = 0;
  int ComunidadDeclarante = 0;
  int ComunidadConyuge = 0;
  QString NifDeclarante;
  QString DedConyugeDiscapaDeclarante;
  bool CompensaConyuges = false;
  int DiasPeriodo = 0;           // days of a shortened tax period, else 0
  bool PeriodoValencia = false;  // selects Valencia's scale of a period that ended early
  int PeriodoBaleares = 0;
  int DiscapacidadDeclarante = 0, DiscapacidadConyuge = 0;
  bool PsiquicaDeclarante = false, PsiquicaConyuge = false;
  QString EstadoCivilDeclarante;
  int GradoFamiliaNumerosa = 0;  // 0 none, 1 general, 2 special
  bool FamiliaNumerosaSinCaducidad = false;  // the register's large-family title has no expiry date
  QString SexoDeclarante, SexoConyuge;
  int EdadDeclarante = 0, EdadConyuge = 0;
  CamposPago DatosPago;

  // ---- Per code and per pass: reset by the run driver ----
  int ModoPrueba = 0;                       // 0 ordinary pass, 1 and 2 the trial passes
  Matriz<Currency, 3> IngresosPrueba;       // mode 0..3, slot, column
  Matriz<Currency, 3> GastosPrueba;
  Matriz<Currency, 3> ResultadoPrueba;      // mode, 0..7, column
  Matriz<QString, 2> ReduccionActividadPerceptor;  // slot, column: "S" when applied
  int PasadaPreliminar = 0;
  bool PasadaFinal = false;
  Matriz<CasillasPreliminaresColumna> CasillasPreliminares;  // column
  Matriz<ImportesIndividualesPersona> ImportesIndividuales;  // person 0..2
  Matriz<Currency> Casilla2805Persona;                       // 0 joint, 1 declarant, 2 spouse, 3
  QString DeduccionCuotaPendiente;  // "X" while quota-dependent deductions wait for the quota
  bool RepetirPasada = false;
  bool RepetirPasadaLiquidacion = false;
  int RepetirPasadaColumnas = 0;
  int MarcaViviendaDeclarante = 0, MarcaViviendaConyuge = 0;
  int MarcaDeduccionDeclarante = 0, MarcaDeduccionConyuge = 0;
  QString AvisoCalculo;  // warnings of the pass
  bool CalculoCorrecto = false;
  int RespuestaError = 0;  // last answer of the common error report (99 = retry)
  Matriz<ImportesDePersona> ImportesPersona;  // 0 family unit, 1 declarant, 2 spouse, 3, 4
  Matriz<Currency, 2> LimitesAcumulados;      // person 0..2, amount 0..5

  // ---- The tax scales: rows from 1, highest limit first; kept between calls ----
  Matriz<TramoRenta> EscalaEstatal;      // rows 1..12 (the twelfth holds a trailing row of zeros)
  Matriz<TramoRenta> EscalaAutonomica;
  Matriz<TramoPatrimonio> EscalaPatrimonio;  // rows 1..9

  // ---- wealth tax ----
  // The state exempt minimum that an individual column starts from (box 221): the edition's
  // figure; the coefficient tables load it once per run.
  Currency MinimoExentoPatrimonio;
  // The columns whose wealth quota follows the state rules (their box 655 was 99). The quota
  // clears box 655, so the storage's second call under joint taxation, which is handed the
  // community of box 409, keeps the state rules through this. Set by every earlier call.
  std::array<bool, kColumnas> PatrimonioReglasEstatales{};

  // ---- taxpayer reading and liquidation ----
  QString TributacionDeclarante;  // the declarant's TributacionIRPF as stored in the register

  // ---- pending amounts ----
  // The distribution flag of the column's savings offsets: cleared by the liquidation before the
  // joint column's offsets are spread over the spouses' items, set when an item took a share.
  // While it is set the carried-forward annexes do not use the spouses' own balances.
  bool PartidasAhorroRepartidas = false;

  // ---- declaration files ----
  // "X" when the code has quota-deduction rows of class "X" marked for calculation; cleared at
  // the start of each code's calculation. The declaration-file run reads it.
  QString MarcaDeduccionX;
};

// Re-creates, all zero or empty, the declaration's arrays, and clears the wealth-tax flags.
void InicializarMatrices(EstadoCalculo& e);

}  // namespace vex
