#pragma once
// What a calculation run works with besides its state: the databases, the record sets that the
// passes share, and the steps of the calculation that other modules provide. A step left empty
// does nothing, so a run computes with whatever steps are plugged in.
#include <QString>
#include <array>
#include <functional>

#include "platform/base/currency.h"
#include "platform/jet/dao.h"

namespace vex {

class InformeErrores;
struct EstadoCalculo;
class FilaDatos;
struct Calculo;
struct PasadaLiquidacion;
struct TablasDelContribuyente;

// The steps a pass calls in other modules. Every reader of the input tables has one form: the
// run, the current row (the reader must not move its record set), the taxpayer code, the
// taxation choice and the scratch marker of the table (0 when the table starts; the work-income
// and movable-capital readers set it to the scratch column they use). The regional loader
// finds the community in EstadoCalculo::ComunidadDeclarante.
struct PasosCalculo {
  using Lector = std::function<void(Calculo&, const FilaDatos& fila, const QString& codigo,
                                    const QString& tributacion, int& marca)>;

  std::function<void(Calculo&)> CargarCoeficientes;
  // Sets the taxation choice and the declaration columns; empties the code when the key must
  // not be computed.
  std::function<void(Calculo&, QString& tributacion, QString& codigo, const QString& modo)> LeerContribuyente;
  std::function<void(Calculo&, QString& tributacion, const QString& codigo)> LeerConyuge;
  std::function<void(Calculo&, QString& tributacion, const QString& codigo)> HijosSinConyuge;  // sets the taxation

  Lector LeerOtrosMiembros;  // table 0
  Lector LeerOtroMiembro;    // the second member pass without a spouse
  Lector LeerRendimientosTrabajo, LeerCapitalMobiliario, LeerCapitalInmobiliario, LeerTransparenciaFiscal;
  Lector LeerActividadesAgrarias, LeerActividadesDirectas, LeerActividadesModulos, LeerGananciasPatrimoniales;
  Lector LeerReduccionesBase, LeerImportesPendientes, LeerDatosPatrimoniales;
  Lector RepartirDeduccionesAutonomicas, LeerDeduccionesCuota;

  // The liquidation of every column, which ends with GrabarResultados; modo is the run mode.
  std::function<void(Calculo&, const QString& codigo, const QString& tributacion, const QString& modo)>
      AcumularImportes;

  // ---- The liquidation's stages after work and activity income, run per column in this order ----
  using Etapa = std::function<void(Calculo&, PasadaLiquidacion&, int columna)>;
  Etapa GananciasLiquidacion;    // gains, negative balances, pending amounts: the savings base
  Etapa BasesLiquidacion;        // taxable and liquidable bases, the allocation of the minimum
  Etapa CuotasLiquidacion;       // the scale quotas of both bases, average rates, full quotas
  Etapa DeduccionesLiquidacion;  // the quota deductions in their fixed order
  Etapa ResultadoLiquidacion;    // liquid and differential quota, the result
  Etapa CierreColumna;           // pending amounts carried forward, wealth tax, per-person records

  // ---- Calculators the liquidation calls in other modules ----
  // marca starts at 0 for the column; set to 1 once the small-income reduction is worked out.
  std::function<void(Calculo&, int& marca, int columna, int casilla)> ReduccionActividadesEconomicas;
  std::function<void(Calculo&, int columna, int modoPrueba)> ReduccionInicioActividad;
  std::function<void(Calculo&, int columna, Currency disponible, int casilla, const QString& clase, int ejercicio)>
      AplicarImportesPendientes;
  std::function<void(Calculo&, int columna)> CompensarPerdidasPendientes;
  using CalculadorColumna = std::function<void(Calculo&, int columna, const QString& tributacion, const QString& codigo)>;
  CalculadorColumna CalcularReduccionPensiones, CompensarBases, DeduccionEficienciaEnergetica, AtribuirPendientes;
  std::function<void(Calculo&, int columna, int comunidad, const QString& tributacion)> DeduccionVivienda;
  std::function<void(Calculo&, int columna)> DeduccionDobleImposicion;
  // cuota: the full quota [49]; acumulado: the running amount of the entry's group, in and out.
  std::function<void(Calculo&, int columna, Currency cuota, int entrada, Currency& acumulado, int casilla)>
      AplicarInvEmpresariales;
  std::function<void(Calculo&, int columna, const QString& tributacion)> ResultadoRectificativa;
  // The regional calculators: Previas for communities 16, 6, 10, 13 and 17 before the rental
  // deduction; then Andalucia (1), AragonAsturiasCanarias (2, 3, 5) or Autonomicas (the rest).
  std::function<void(Calculo&, int columna, int comunidad)> CalculoDeduccionesAutonomicasPrevias;
  std::function<void(Calculo&, int columna, int comunidad, const QString& modo, const QString& tributacion)>
      CalculoDeduccionesAndalucia, CalculoDeduccionesAutonomicas;
  std::function<void(Calculo&, int columna, int comunidad, const QString& tributacion)>
      CalculoDeduccionesAragonAsturiasCanarias;
  // The large-family and disabled-spouse deductions of the person ("D" or "C") in a column that
  // is joint or the person's own, right after the person's minimums; tributacion is the
  // column set-up's taxation mode.
  std::function<void(Calculo&, int columna, const QString& persona, const QString& tributacion, int comunidad)>
      DeduccionesFamiliaContribuyente;
  // The wealth-tax quota of a column; marca is the pass's mark, in and out.
  std::function<void(Calculo&, int columna, int imprimirDeclarante, int imprimirConyuge, QString& marca,
                     const QString& tributacion, int comunidad)>
      CalculoCuotaPatrimonio;
};

struct Calculo {
  explicit Calculo(EstadoCalculo& estado) : e(estado) {}

  EstadoCalculo& e;
  jet::Database BDGeneral, BDRenta, BDLegal, BDTemporal;
  // The run tables, open while CalcularRentas runs (AbrirCerrarTablas).
  jet::Recordset RsMiembrosUF, RsResultados, RsOtrosResultados, RsLegalRenta;
  // The taxpayer's row, as the taxpayer reading leaves it.
  jet::Recordset RsContribuyentes;
  PasosCalculo pasos;
  // Where the run's errors go while CalcularRentas runs: the caller's report, or the process's
  // when none is given (the program's boxes, or a record in a batch or a test).
  InformeErrores* errores = nullptr;
  // The tables of the declaration files, positioned by index seeks (AbrirTablasCalculo).
  std::array<jet::Recordset, 22> TablasCalculo;
  // The taxpayer's input tables read once for all his passes, while a run computes him.
  TablasDelContribuyente* tablasDelContribuyente = nullptr;
  // Set while a run computes a taxpayer: every pass but the final one is thrown away, so only
  // the final one deletes his earlier results and stores its own (nothing reads them meanwhile).
  bool resultadosSoloPasadaFinal = false;
  // Set by a measure of the calculation alone: no pass deletes or stores results or sheets.
  bool sinGuardar = false;
};

// Whether the pass being computed deletes and stores the results (rows and auxiliary sheets).
bool PasadaGuardaResultados(const Calculo& c);

}  // namespace vex
