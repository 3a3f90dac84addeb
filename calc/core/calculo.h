#pragma once
// What a calculation run works with besides its state: the databases, the record sets that the
// passes share, and the steps of the calculation that other modules provide. A step left empty
// does nothing, so a run computes with whatever steps are plugged in.
#include <QString>
#include <array>
#include <functional>

#include "platform/jet/dao.h"

namespace vex {

struct EstadoCalculo;
class FilaDatos;
struct Calculo;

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
  std::function<void(Calculo&, const QString& tributacion, const QString& codigo)> HijosSinConyuge;

  Lector LeerOtrosMiembros;  // table 0
  Lector LeerOtroMiembro;    // the second member pass without a spouse
  Lector LeerRendimientosTrabajo, LeerCapitalMobiliario, LeerCapitalInmobiliario, LeerTransparenciaFiscal;
  Lector LeerActividadesAgrarias, LeerActividadesDirectas, LeerActividadesModulos, LeerGananciasPatrimoniales;
  Lector LeerReduccionesBase, LeerImportesPendientes, LeerDatosPatrimoniales;
  Lector RepartirDeduccionesAutonomicas, LeerDeduccionesCuota;

  // The liquidation of every column, which ends with GrabarResultados.
  std::function<void(Calculo&, const QString& codigo, const QString& tributacion)> AcumularImportes;
  // The wealth-tax quota of a column.
  std::function<void(Calculo&, int columna, int imprimirDeclarante, int imprimirConyuge, QString& individual,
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
  // The tables of the declaration files, positioned by index seeks (AbrirTablasCalculo).
  std::array<jet::Recordset, 22> TablasCalculo;
};

}  // namespace vex
