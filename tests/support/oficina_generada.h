#pragma once
// A generated office in the edition's own databases: taxpayers with a few jobs and bank
// accounts each and one or two properties (a let flat with its depreciation, every second
// taxpayer also a flat at his disposal), every third married and filing jointly, another third
// with a simplified direct activity under the general reduction (which adds the two trial
// passes), in fifteen communities; or, richer, every taxpayer with an activity and share sales
// too (ClaseOficina). Shared by the calculation benchmark and the crash tests.
#include <QDate>
#include <QFile>
#include <QStringList>
#include <iterator>

#include "platform/base/currency.h"
#include "platform/jet/dao.h"

namespace vex::prueba {

// Copies the templates of the edition folder into the folder as GEN23.MDB, KWO23.MDB and
// LEGAL23.MDB.
inline bool CopiarPlantillasOficina(const QString& edicion, const QString& carpeta) {
  for (const char* f : {"_GEN23.MDB", "_KWO23.MDB", "_LEGAL23.MDB"})
    if (!QFile::copy(edicion + f, carpeta + QString::fromLatin1(f + 1))) return false;
  return true;
}

// What the generated taxpayers have besides their jobs and interest.
enum class ClaseOficina {
  SoloTrabajo,  // nothing else, as the office was before the properties' and activities' calculators
  Crecida,      // the properties, and an activity every third single taxpayer
  // An activity for every taxpayer, one or two quoted share sales each (a loss every second
  // taxpayer) and the properties: the heaviest calculation per taxpayer of the three.
  Rica,
};

// Fills the register and the detail database with that many taxpayers (codes "000001" …) in one
// transaction; their codes joined by "|".
inline QString LlenarOficina(jet::Workspace& ws, jet::Database& general, jet::Database& renta, int contribuyentes,
                             ClaseOficina clase = ClaseOficina::Crecida) {
  const bool soloTrabajoEIntereses = clase == ClaseOficina::SoloTrabajo;
  const bool rica = clase == ClaseOficina::Rica;
  static constexpr const char* kComunidades[] = {"01", "02", "03", "04", "05", "06", "07", "08",
                                                 "09", "10", "11", "12", "13", "16", "17"};
  const auto euros = [](int centimos) { return Currency::DesdeCentimos(centimos); };
  QStringList lista;
  jet::Transaccion t(ws);
  for (int i = 1; i <= contribuyentes; ++i) {
    const QString codigo = QStringLiteral("%1").arg(i, 6, 10, QChar('0'));
    lista << codigo;
    const bool casado = i % 3 == 0;
    general.Execute(
        "INSERT INTO Contribuyentes (Codigo, NIF, FechaNacimiento, ComunidadAutonoma, TributacionIRPF, "
        "EstadoCivil, Discapacidad, MinusvaliaPsiquica, AyudaTercerasPersonas, BancoEntidad2) "
        "VALUES (?, '11111111H', ?, ?, ?, ?, 0, 'No', 'No', '2100')",
        {codigo, QDate(1940 + i % 60, 1 + i % 12, 1 + i % 28), QString::fromLatin1(kComunidades[i % std::size(kComunidades)]),
         QString(casado ? "C-Conjunta" : "I-Individual"), QString(casado ? "C-Casado" : "S-Soltero")});
    if (casado)
      renta.Execute(
          "INSERT INTO MiembrosUF (Codigo, Nif, Parentesco, FechaNacimiento, Discapacidad, Calcular, "
          "MinusvaliaPsiquica, AyudaTercerasPersonas, RentasAnuales) "
          "VALUES (?, '22222222J', 'Cónyuge', ?, 0, 'Sí', 'No', 'No', 0)",
          {codigo, QDate(1945 + i % 55, 1 + i % 12, 1)});
    const auto trabajo = [&](const char* perceptor, int ingresos) {
      renta.Execute(
          "INSERT INTO [Rendimientos Trabajo] (Codigo, Perceptor, Ingresos, SeguridadSocial, Retencion, "
          "ClasesPasivas, Calcular) VALUES (?, ?, ?, ?, ?, '1-No aplica', 'Sí')",
          {codigo, QString(perceptor), euros(ingresos), euros(ingresos / 100 * 635 / 100), euros(ingresos / 100 * 15)});
    };
    const auto intereses = [&](const char* perceptor, int ingresos) {
      renta.Execute(
          "INSERT INTO [Capital Mobiliario] (Codigo, ClaseActivoRenta, Perceptor1, Perceptor2, Titular, "
          "IngresosIntegros, Retencion, Calcular) VALUES (?, '1-Intereses de cuentas y depósitos', ?, '.', "
          "'P-Propietario', ?, ?, 'Sí')",
          {codigo, QString(perceptor), euros(ingresos), euros(ingresos / 100 * 19)});
    };
    // A let flat, the couple's when married, depreciated from its cadastral and acquisition values.
    if (!soloTrabajoEIntereses)
      renta.Execute(
          "INSERT INTO [Capital Inmobiliario] (Codigo, Calcular, CalculaRenta, CalculaPatrimonio, TipoInmueble, "
          "Titular, Perceptor1, Perceptor2, IngresoIntegro, IBI, GastosComunidad, Intereses, Retencion, "
          "ValorCatastral, ValorCatastralConstruccionAmor, ValorAdquisicion, GastosAdquisicionAmor, "
          "AmortizacionNormal, TipoAdquisicionAmor, FechaAdquisicionAmor, CatastroRevisado, InmuebleAccesorio, "
          "Reduccion, Nif, FechaContrato1) VALUES (?, 'Sí', 'Sí', 'Sí', 'VA-Vivienda arrendada (60% reducción)', "
          "'P-Propietario', 'D-Declarante', ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, 1, 'O-Onerosa', ?, 'Sí', 'No', 'No', "
          "'33333333P', ?)",
          {codigo, QString(casado ? "C-Cónyuge" : "."), euros(720000 + 29 * i), euros(45000), euros(60000),
           euros(150000 + 11 * i), euros(6000000 + 1000 * i), euros(3600000 + 600 * i), euros(12000000 + 2000 * i),
           euros(900000), QDate(2000 + i % 20, 1 + i % 12, 1), QDate(2020, 1 + i % 12, 1)});
    // Every second taxpayer has a flat at his disposal part of the year.
    if (!soloTrabajoEIntereses && i % 2 == 0)
      renta.Execute(
          "INSERT INTO [Capital Inmobiliario] (Codigo, Calcular, CalculaRenta, CalculaPatrimonio, TipoInmueble, "
          "Titular, Perceptor1, Perceptor2, ValorCatastral, ValorAdquisicion, CatastroRevisado, DiasUsoInmueble, "
          "InmuebleAccesorio, Reduccion) VALUES (?, 'Sí', 'Sí', 'Sí', 'OV-Otros inmuebles', 'P-Propietario', "
          "'D-Declarante', '.', ?, ?, ?, ?, 'No', 'No')",
          {codigo, euros(4000000 + 700 * i), euros(9000000), QString(i % 4 == 0 ? "Sí" : "No"), 100 + i % 265});
    if (rica || (!soloTrabajoEIntereses && i % 3 == 1))
      renta.Execute(
          "INSERT INTO [Actividades Directas] (Codigo, Perceptor, Modalidad, RedGeneral, InicioActividad, "
          "IngresosExplotacion, ConsumosExplotacion, Sueldos, Retencion, PagosFraccionados, Calcular) "
          "VALUES (?, 'D-Declarante', 'S-Simplificada', 'Sí', 'No', ?, ?, ?, ?, ?, 'Sí')",
          {codigo, euros(1800000 + 71 * i), euros(300000 + 13 * i), euros(150000), euros(27000), euros(20000)});
    // Shares bought in earlier years and sold in this one; every second taxpayer's first sale at a loss.
    for (int j = 0; rica && j <= i % 2; ++j) {
      const int compra = 800000 + 37 * i + 150000 * j;
      const int venta = j == 0 && i % 2 == 0 ? compra - 120000 - 11 * i : compra + 90000 + 23 * i;
      renta.Execute(
          "INSERT INTO [Ganancias Patrimoniales] (Codigo, Descripcion, Clase, Perceptor1, FechaAdquisicion, "
          "FechaTransmision, ValorAdquisicion, ValorTransmision, Calcular) VALUES (?, ?, "
          "'1-Acciones con cotización Ley 24/98', 'D-Declarante', ?, ?, ?, ?, 'Sí')",
          {codigo, QStringLiteral("VALORES %1").arg(j + 1), QDate(2005 + i % 15, 1 + i % 12, 1 + j),
           QDate(2022, 1 + (i + j) % 12, 10), euros(compra), euros(venta)});
    }
    for (int j = 0; j <= i % 3; ++j) trabajo("D-Declarante", 900000 + 137 * i + 500000 * j);
    for (int j = 0; j <= i % 2; ++j) intereses("D-Declarante", 2500 + 91 * i + 10000 * j);
    if (casado) {
      trabajo("C-Cónyuge", 1200000 + 53 * i);
      intereses("C-Cónyuge", 40000 + 17 * i);
    }
  }
  t.Confirmar();
  return lista.join(QLatin1Char('|'));
}

}  // namespace vex::prueba
