#pragma once
// Shared by the tests of the income readers: a run over the test's own databases with the
// family's columns, and rows of the income tables with every column the calculators read (null
// unless the test gives a value).
#include <QStringList>
#include <map>
#include <initializer_list>
#include <utility>

#include "calc/core/fila.h"
#include "tests/calc/core/base_calculo.h"

namespace vex::prueba {

using Valores = std::initializer_list<std::pair<const char*, QVariant>>;

inline FilaMemoria FilaCon(const QStringList& columnas, Valores valores) {
  FilaMemoria f;
  for (const QString& c : columnas) f.Poner(c, QVariant());
  for (const auto& [c, v] : valores) f.Poner(QString::fromUtf8(c), v);
  return f;
}

inline FilaMemoria FilaTrabajo(Valores v) {
  return FilaCon({"Contador", "Ingresos", "Valoracion", "IngresoCuenta", "IngresoRepercutido", "SeguridadSocial",
                  "CuotaSindical", "ColegiosProfesionales", "DefensaJuridica", "Reduccion", "Retencion",
                  "RentasExentas", "PlanesPensionEmpresarial", "ContribucionesSeguros", "DecisionTrabajador",
                  "PatrimonioProtegido", "Perceptor", "ClasesPasivas", "DesplazaTrabajo", "MovilidadGeografica",
                  "DerechosAutor"},
                 v);
}

inline FilaMemoria FilaMobiliario(Valores v) {
  return FilaCon({"Contador", "PorcentajeParticipacion", "Titular", "IngresosIntegros", "Retencion",
                  "GastosAdministracion", "OtrosGastos", "ImporteReduccion", "ReduccionSeguro", "RdtoEspecie",
                  "RetencionEspecie", "ImporteDT4Anterior", "ImporteDT4Actual", "RetencionNoPracticada",
                  "ClaseActivoRenta", "NIF", "IdentificacionNoResidente", "Perceptor1", "Perceptor2", "DerechosAutor",
                  "PorcentajePatrimonio", "Saldo3112", "SaldoMedio", "ValorNominal", "ValorMedio",
                  "ClaseActivoPatrimonio", "AñoNacimiento"},
                 v);
}

inline FilaMemoria FilaTransparencia(Valores v) {
  return FilaCon({"Contador", "PorcentajeParticipacion", "RentasPositivas", "ImpuestosAnalogos", "DobleInternacional",
                  "ImporteDerechosImagen", "DobleDerechosImagen", "AcuentaDerechos", "ValorLiquidativo",
                  "ValorAdquisicion", "BaseImponible", "InversionEmpresarial", "CreacionEmpleo", "CeutaMelilla",
                  "Internacional", "Retencion", "ImportePatrimonio", "ClaseActivoPatrimonio", "Perceptor",
                  "PeriodoImpositivo"},
                 v);
}

inline Currency Centimos(std::int64_t c) { return Currency::DesdeCentimos(c); }

// A married couple by default: column 0 joint, 1 the declarant's, 2 the spouse's, 3 member 2's
// own return; the taxation choice is joint.
class BaseIngresos : public BaseCalculo {
 protected:
  void SetUp() override {
    TablasResultados();
    ColumnasFamilia(e);
  }
  Currency& C(int casilla, int columna) { return e.Casillas(casilla, columna); }
  // The boxes of the column that are not 0, as box → amount.
  std::map<int, Currency> NoCero(int columna) {
    std::map<int, Currency> m;
    for (int b = 0; b < e.Casillas.NumCasillas(); ++b)
      if (!e.Casillas(b, columna).EsCero()) m[b] = e.Casillas(b, columna);
    return m;
  }
  jet::Recordset Hojas() {
    return c.BDTemporal.OpenRecordset("SELECT * FROM OtrosResultados ORDER BY Contador", jet::dbOpenSnapshot);
  }

  QString tributacion = "C";
  int marca = 0;
};

}  // namespace vex::prueba
