#pragma once
// A taxpayer of a community computed whole by the program's run over copies of the edition's
// templates, and the boxes of his stored column: the fixture of the regional end-to-end tests.
#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <utility>

#include "calc/calculo_completo.h"
#include "calc/core/calculo.h"
#include "calc/core/rentas.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"
#include "platform/jet/dao.h"
#include "tests/calc/completo/plantillas.h"

namespace vex::prueba {

class Autonomico : public ConPlantillas {
 protected:
  // A single taxpayer of the community, born on `nacimiento`, taxed individually, with one job
  // for the whole year; any earlier one goes with his rows.
  void Contribuyente(const QString& comunidad, Currency ingresos, int discapacidad = 0,
                     QDate nacimiento = QDate(1980, 3, 1)) {
    BDGeneral.Execute("DELETE FROM Contribuyentes");
    BDRenta.Execute("DELETE FROM [Rendimientos Trabajo]");
    BDRenta.Execute(QStringLiteral("DELETE FROM Autonomicas%1").arg(comunidad.toInt(), 2, 10, QLatin1Char('0')));
    BDGeneral.Execute(
        "INSERT INTO Contribuyentes (Codigo, NIF, FechaNacimiento, ComunidadAutonoma, TributacionIRPF, EstadoCivil, "
        "Discapacidad, MinusvaliaPsiquica, AyudaTercerasPersonas, BancoEntidad2) "
        "VALUES ('000001', '11111111H', ?, ?, 'I-Individual', 'S-Soltero', ?, 'No', 'No', '2100')",
        {nacimiento, comunidad, discapacidad});
    BDRenta.Execute(
        "INSERT INTO [Rendimientos Trabajo] (Codigo, Perceptor, Ingresos, SeguridadSocial, Retencion, "
        "ClasesPasivas, Calcular) VALUES ('000001', 'D-Declarante', ?, ?, 0, '1-No aplica', 'Sí')",
        {ingresos, Cotizacion(ingresos)});
  }
  // The employee's social security of a job.
  static Currency Cotizacion(Currency ingresos) { return Currency::DesdeDouble(ingresos.ADouble() * 0.0635); }
  // One row of the community's table, the declarant's.
  void Fila(int comunidad, const QString& columna, Currency valor) {
    BDRenta.Execute(QStringLiteral("INSERT INTO Autonomicas%1 (Codigo, Calcular, Perceptor1, Perceptor2, %2) "
                                   "VALUES ('000001', 'Sí', 'D-Declarante', '.', ?)")
                        .arg(comunidad, 2, 10, QLatin1Char('0'))
                        .arg(columna),
                    {valor});
  }
  // A taxpayer of the community without income, born on `nacimiento`: the register row alone,
  // every earlier row of the code gone. Married with tributacion "C-Conjunta" and a spouse
  // (Conyuge) gives the joint column "  " and the spouses' own "A " and "B ".
  void Registro(const QString& comunidad, QDate nacimiento = QDate(1980, 3, 1), int discapacidad = 0,
                const QString& tributacion = QStringLiteral("I-Individual"),
                const QString& estadoCivil = QStringLiteral("S-Soltero")) {
    BDGeneral.Execute("DELETE FROM Contribuyentes");
    for (const char* t : {"[Rendimientos Trabajo]", "[Capital Mobiliario]", "MiembrosUF"})
      BDRenta.Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    BDRenta.Execute(QStringLiteral("DELETE FROM Autonomicas%1").arg(comunidad.toInt(), 2, 10, QLatin1Char('0')));
    BDGeneral.Execute(
        "INSERT INTO Contribuyentes (Codigo, NIF, FechaNacimiento, ComunidadAutonoma, TributacionIRPF, EstadoCivil, "
        "Discapacidad, MinusvaliaPsiquica, AyudaTercerasPersonas, BancoEntidad2) "
        "VALUES ('000001', '11111111H', ?, ?, ?, ?, ?, 'No', 'No', '2100')",
        {nacimiento, comunidad, tributacion, estadoCivil, discapacidad});
  }
  // One job of `perceptor` for the whole year, with the given social security.
  void Trabajo(Currency ingresos, Currency cotizacion, const QString& perceptor = QStringLiteral("D-Declarante")) {
    BDRenta.Execute(
        "INSERT INTO [Rendimientos Trabajo] (Codigo, Perceptor, Ingresos, SeguridadSocial, Retencion, "
        "ClasesPasivas, Calcular) VALUES ('000001', ?, ?, ?, 0, '1-No aplica', 'Sí')",
        {perceptor, ingresos, cotizacion});
  }
  // Income of the general base that no expense or reduction lowers (technical assistance, movable
  // capital), so that the general base is the amount to the cent.
  void BaseGeneral(Currency base, const QString& perceptor = QStringLiteral("D-Declarante")) {
    BDRenta.Execute(
        "INSERT INTO [Capital Mobiliario] (Codigo, ClaseActivoRenta, Perceptor1, Perceptor2, Titular, "
        "IngresosIntegros, Retencion, Calcular) VALUES ('000001', 'C-Rdtos. prestación asistencia técnica (B. General)', "
        "?, '.', 'P-Propietario', ?, 0, 'Sí')",
        {perceptor, base});
  }
  // The spouse, born on `nacimiento`; one who died on `fallecimiento` (a valid date) is not in the
  // joint column.
  void Conyuge(QDate nacimiento, int discapacidad = 0, QDate fallecimiento = QDate()) {
    BDRenta.Execute(
        "INSERT INTO MiembrosUF (Codigo, Nif, Parentesco, FechaNacimiento, Discapacidad, Calcular, "
        "MinusvaliaPsiquica, AyudaTercerasPersonas, RentasAnuales, FechaFallecimiento) "
        "VALUES ('000001', '22222222J', 'Cónyuge', ?, ?, 'Sí', 'No', 'No', 0, ?)",
        {nacimiento, discapacidad, fallecimiento.isValid() ? jet::Valor(fallecimiento) : jet::Valor(jet::Null)});
  }
  // A child of the declarant's living with him, without income.
  void Hijo(QDate nacimiento, int discapacidad = 0, const QString& nif = QStringLiteral("33333333P")) {
    BDRenta.Execute(
        "INSERT INTO MiembrosUF (Codigo, Nif, Parentesco, FechaNacimiento, Discapacidad, Convivencia, Perceptor, "
        "ImprimeRenta, Calcular, MinusvaliaPsiquica, AyudaTercerasPersonas, RentasAnuales) "
        "VALUES ('000001', ?, 'Hijo/a', ?, ?, 0, 'D-Declarante', '.', 'Sí', 'No', 'No', 0)",
        {nif, nacimiento, discapacidad});
  }
  // One row of the community's table with the given columns, of the given owners.
  void Fila(int comunidad, std::initializer_list<std::pair<const char*, jet::Valor>> campos,
            const QString& perceptor1 = QStringLiteral("D-Declarante"), const QString& perceptor2 = QStringLiteral(".")) {
    QStringList columnas{"Codigo", "Calcular", "Perceptor1", "Perceptor2"}, marcas{"'000001'", "'Sí'", "?", "?"};
    jet::Parametros valores{perceptor1, perceptor2};
    for (const auto& [columna, valor] : campos) {
      columnas << QString::fromUtf8(columna);
      marcas << QStringLiteral("?");
      valores.push_back(valor);
    }
    BDRenta.Execute(QStringLiteral("INSERT INTO Autonomicas%1 (%2) VALUES (%3)")
                        .arg(comunidad, 2, 10, QLatin1Char('0'))
                        .arg(columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                    valores);
  }
  bool Calcular() {
    Calculo c = CalculoPrograma(e, BDGeneral, BDRenta, BDLegal, BDTemporal);
    bool ok = false;
    CalcularRentas(c, "000001", ok, {});
    return ok;
  }
  // A box of the stored column of `persona` ("A " the declarant's, "  " the joint one).
  Currency Caja(int casilla, const QString& persona = QStringLiteral("A ")) {
    auto rs = BDTemporal.OpenRecordset("SELECT Cantidad FROM Resultados WHERE ClaveRenta = '000001' AND Persona = ?",
                                       jet::dbOpenSnapshot, 0, {persona});
    if (rs.Eof()) {
      ADD_FAILURE() << "no row of the person '" << persona.toStdString() << "'";
      return {};
    }
    return ImporteBloque(rs.Field("Cantidad").AsBytes(), casilla);
  }

  // The minimums through the regional quota: each taxpayer of the community, with a child when
  // the case names his birth, on a general base of 30,000; box 706 is the scale less the scale of
  // the minimum.
  struct CasoMinimo {
    const char* nombre;
    QDate nacimiento;
    int discapacidad;
    QDate hijo;
    Currency cuota;
  };
  void CuotaConMinimos(const QString& comunidad, std::initializer_list<CasoMinimo> casos) {
    for (const CasoMinimo& k : casos) {
      SCOPED_TRACE(k.nombre);
      Registro(comunidad, k.nacimiento, k.discapacidad);
      if (k.hijo.isValid()) Hijo(k.hijo);
      BaseGeneral(30000);
      ASSERT_TRUE(Calcular());
      EXPECT_EQ(Caja(casilla::RES_CUOTA_GENERAL_AUT), k.cuota);
    }
  }
};

}  // namespace vex::prueba
