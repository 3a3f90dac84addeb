// The wealth-tax file as the program writes it: taxpayers calculated by the real calculation,
// then the generation run with the program's writers.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <tuple>

#include "calc/core/calculo.h"
#include "calc/core/resultados.h"
#include "declfiles/generacion.h"
#include "declfiles/imprimir.h"
#include "platform/base/ansi.h"
#include "platform/base/importes.h"
#include "platform/jet/dao.h"
#include "shell/bases_datos.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"

namespace vex::prueba {
namespace {

// A Catalan saver with a deposit of 2,500,000 and a debt of 100,000 (gross assets above
// 2,000,000 make the wealth-tax return due), and an employee without any wealth. Both keep the
// new taxpayer's "Forzar impresión patrimonio" = "Sí".
class ProgramaPatrimonio : public ConEntorno {
 protected:
  void SetUp() override {
    const std::pair<const char*, const char*> ficheros[] = {
        {"_GEN23.MDB", "GEN23.MDB"}, {"_KWO23.MDB", "KWO23.MDB"}, {"_LEGAL23.MDB", "_LEGAL23.MDB"}};
    for (const auto& [plantilla, copia] : ficheros)
      ASSERT_TRUE(QFile::copy(QStringLiteral(VEX_CARPETA_EDICION) + plantilla, entorno.Raiz() + copia)) << plantilla;
    for (const char* f : {"100_Mat", "714_pdf", "Renta23.XML"})
      ASSERT_TRUE(QFile::copy(QStringLiteral(VEX_CARPETA_EDICION) + f, entorno.Edicion() + f)) << f;
    BDGeneral = ws.OpenDatabase(entorno.Raiz() + "GEN23.MDB");
    BDRenta = ws.OpenDatabase(entorno.Raiz() + "KWO23.MDB");
    BDLegal = ws.OpenDatabase(entorno.Raiz() + "_LEGAL23.MDB", false, true);
    BDTemporal = ws.CreateDatabase(entorno.Raiz() + "TEMP.MDB");
    ASSERT_TRUE(CrearResultados(BDTemporal));
    ASSERT_TRUE(CrearOtrosResultados(BDTemporal));
    for (const auto& [codigo, nif, nombre] :
         {std::tuple{kAhorrador, "11111111H", "ANA"}, {kEmpleado, "22222222J", "LUIS"}}) {
      BDGeneral.Execute(
          "INSERT INTO Contribuyentes (Codigo, NIF, Apellido1, Apellido2, Nombre, FechaNacimiento, ComunidadAutonoma, "
          "TributacionIRPF, EstadoCivil, Discapacidad, MinusvaliaPsiquica, AyudaTercerasPersonas, Apl2, Iglesia, "
          "ForzarImprimirPatrimonio) VALUES (?, ?, 'GARCIA', 'LOPEZ', ?, ?, '09', 'I', 'S', 0, 'No', 'No', 1, 'No', "
          "'Sí')",
          {QString::fromLatin1(codigo), QString::fromLatin1(nif), QString::fromLatin1(nombre), QDate(1970, 3, 1)});
      BDRenta.Execute(
          "INSERT INTO [Rendimientos Trabajo] (Codigo, Perceptor, Ingresos, SeguridadSocial, Retencion, "
          "ClasesPasivas, Calcular) VALUES (?, 'D-Declarante', 30000, 1905, 4000, '1-No aplica', 'Sí')",
          {QString::fromLatin1(codigo)});
    }
    BDRenta.Execute(
        "INSERT INTO [Capital Mobiliario] (Codigo, Entidad, ClaseActivoRenta, ClaseActivoPatrimonio, Perceptor1, "
        "Titular, Saldo3112, SaldoMedio, NumeroCuenta, Calcular) VALUES (?, 'BANCO C', "
        "'1-Intereses de cuentas y depósitos', 'E -CC.CC.,de ahorro,a plazo,...', 'D-Declarante', 'P-Propietario', "
        "2500000, 2500000, 'ES7620770024003102575766', 'Sí')",
        {QString::fromLatin1(kAhorrador)});
    BDRenta.Execute(
        "INSERT INTO [Datos Patrimoniales] (Codigo, Apartado, Descripcion, Perceptor1, ValorPatrimonial, Calcular) "
        "VALUES (?, 'DE-Deudas', 'PRESTAMO', 'D-Declarante', 100000, 'Sí')",
        {QString::fromLatin1(kAhorrador)});
    carpeta = entorno.Raiz() + "Declaraciones/";
    ASSERT_TRUE(QDir().mkpath(carpeta));
  }
  void TearDown() override {
    for (jet::Database* db : {&BDGeneral, &BDRenta, &BDLegal, &BDTemporal}) *db = jet::Database();
  }

  // The codes calculated through the print dialog's services, then the run over them.
  ResultadoGeneracion Generar(const QString& codigos) {
    EXPECT_TRUE(declaraciones.CalcularRentas(codigos));
    return GenerarFicherosDeclaraciones(*declaraciones.TablasCalculo(), declaraciones.Generacion(), codigos, 1, 2, carpeta, "15/06/2023");
  }
  // A box of the declarant's stored row, as the result screen shows it.
  Currency Caja(const char* codigo, int casilla) {
    jet::Recordset rs = BDTemporal.OpenRecordset(
        "SELECT Cantidad FROM Resultados WHERE ClaveRenta = ? AND Persona = 'A '", jet::dbOpenSnapshot, jet::dbReadOnly,
        {QString::fromLatin1(codigo)});
    EXPECT_FALSE(rs.Eof()) << codigo;
    return rs.Eof() ? Currency() : ImporteBloque(rs.Field("Cantidad").AsBytes(), casilla);
  }
  QString Texto(const QString& nif) {
    QFile f(carpeta + nif + "1.714");
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nif.toStdString();
    return DesdeAnsi(f.readAll());
  }
  // The record of a page in the file, from its opening tag.
  static QString Pagina(const QString& texto, int pagina, int largo) {
    const qsizetype i = texto.indexOf("<T714" + QString("%1").arg(pagina, 2, 10, QChar('0')) + "000>");
    return i < 0 ? QString() : texto.mid(i, largo);
  }

  static constexpr const char* kAhorrador = "000001";
  static constexpr const char* kEmpleado = "000002";
  jet::Workspace ws;
  DeclaracionesDelPrograma declaraciones;  // the print dialog's services as the program has them
  QString carpeta;
};

// An amount as the file holds it: cents, zero-padded to the field's length (a rate such as
// Catalonia's 1.365 % shows as the result screen shows it, 1.37).
QString Cifras(Currency v, int longitud) {
  return QString("%1").arg(RedondearImporte(v).Diezmilesimas() / 100, longitud, 10, QChar('0'));
}

TEST_F(ProgramaPatrimonio, PagesNineAndTenCarryTheLiquidationOfTheResultScreen) {
  Guion guion;
  guion.Mensaje("¿Desea generar el fichero de renta individual del declarante?.", rb::No)
      .Mensaje("¿Desea generar el fichero de patrimonio del declarante?.", rb::Si);
  const ResultadoGeneracion r = Generar(kAhorrador);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_TRUE(r.fallidos.isEmpty()) << r.fallidos.join(",").toStdString();
  ASSERT_EQ(r.resultado, "|000001_@_|11111111H1");

  // The calculation's own figures, as the inputs give them.
  EXPECT_EQ(Caja(kAhorrador, 218), Currency(2500000));
  EXPECT_EQ(Caja(kAhorrador, 219), Currency(100000));
  EXPECT_EQ(Caja(kAhorrador, 220), Currency(2400000));
  EXPECT_GT(Caja(kAhorrador, 221), Currency());
  EXPECT_EQ(Caja(kAhorrador, 222), Caja(kAhorrador, 220) - Caja(kAhorrador, 221));
  EXPECT_GT(Caja(kAhorrador, 223), Currency());
  EXPECT_GT(Caja(kAhorrador, 241), Currency());

  const QString texto = Texto("11111111H");
  const QString p9 = Pagina(texto, 9, 600), p10 = Pagina(texto, 10, 500);
  ASSERT_TRUE(p9.endsWith("</T71409000>")) << texto.toStdString();
  ASSERT_TRUE(p10.endsWith("</T71410000>"));
  EXPECT_EQ(p9.mid(13, 9), "11111111H");
  EXPECT_EQ(p10.mid(13, 9), "11111111H");
  // Positions from 1, as the layout gives them; the rates in percent with two decimals.
  const struct {
    int pagina, posicion, longitud, casilla;
    const char* que;
  } campos[] = {
      {9, 23, 13, 218, "bienes y derechos no exentos"},
      {9, 36, 13, 219, "deudas"},
      {9, 49, 13, 220, "base imponible"},
      {9, 62, 13, 221, "mínimo exento"},
      {9, 75, 13, 222, "base liquidable"},
      {9, 88, 13, 239, "base liquidable hasta"},
      {9, 101, 13, 237, "cuota hasta"},
      {9, 114, 13, 240, "resto de la base"},
      {9, 127, 5, 241, "tipo del resto"},
      {9, 132, 13, 238, "cuota del resto"},
      {9, 145, 13, 223, "cuota íntegra"},
      {9, 158, 13, 256, "bases imponibles del IRPF"},
      {9, 171, 13, 255, "dividendos no integrados"},
      {9, 184, 13, 755, "base del ahorro excluida"},
      {9, 197, 13, 227, "límite del 60 %"},
      {9, 210, 13, 224, "cuota del IRPF"},
      {9, 223, 13, 756, "cuota del IRPF excluida"},
      {9, 236, 13, 225, "cuota susceptible de limitación"},
      {9, 249, 13, 226, "suma de cuotas"},
      {9, 262, 13, 228, "exceso"},
      {9, 275, 13, 229, "80 % de la cuota"},
      {9, 288, 13, 230, "cuota tras el límite"},
      {10, 23, 5, 993, "tipo medio efectivo"},
      {10, 28, 13, 997, "impuestos en el extranjero"},
      {10, 41, 13, 998, "base gravada en el extranjero"},
      {10, 54, 13, 231, "deducción por impuestos en el extranjero"},
      {10, 67, 13, 232, "bienes en Ceuta y Melilla"},
      {10, 80, 13, 233, "cuota de Ceuta y Melilla"},
      {10, 93, 13, 234, "bonificación de Ceuta y Melilla"},
      {10, 106, 13, 572, "cuota tras deducción y bonificación"},
      {10, 119, 13, 627, "bonificación autonómica"},
      {10, 132, 13, 1904, "deducciones autonómicas"},
      {10, 145, 13, 235, "cuota a ingresar"},
      {10, 158, 13, 170, "autoliquidaciones anteriores"},
      {10, 171, 13, 1209, "diferencia a ingresar"},
  };
  for (const auto& k : campos) {
    const QString& registro = k.pagina == 9 ? p9 : p10;
    EXPECT_EQ(registro.mid(k.posicion - 1, k.longitud), Cifras(Caja(kAhorrador, k.casilla), k.longitud))
        << "page " << k.pagina << ": " << k.que;
  }
  // The quota the filing reads on page 11 is the same.
  EXPECT_EQ(Pagina(texto, 11, 451).mid(90, 13), Cifras(Caja(kAhorrador, 235), 13));
}

TEST_F(ProgramaPatrimonio, ARangeWritesNoWealthTaxFileForAPersonWithoutWealth) {
  const ResultadoGeneracion r = Generar(QString(kAhorrador) + "|" + kEmpleado);
  EXPECT_TRUE(r.fallidos.isEmpty()) << r.fallidos.join(",").toStdString();
  // The forced flag makes the employee's return due all the same, with no asset nor debt.
  EXPECT_EQ(Caja(kEmpleado, 136), Currency(1));
  for (int casilla : {218, 219, 220}) EXPECT_EQ(Caja(kEmpleado, casilla), Currency()) << casilla;
  EXPECT_EQ(r.resultado, "|000001|000001|000002_@_|11111111H0|11111111H1|22222222J0");
  EXPECT_TRUE(QFile::exists(carpeta + "11111111H1.714"));
  EXPECT_FALSE(QFile::exists(carpeta + "22222222J1.714"));
}

TEST_F(ProgramaPatrimonio, OneCodeWithoutWealthIsAskedAndTheUserDecides) {
  for (const int respuesta : {rb::No, rb::Si}) {
    Guion guion;
    guion.Mensaje("¿Desea generar el fichero de renta individual del declarante?.", rb::No)
        .Mensaje("¿Desea generar el fichero de patrimonio del declarante?.", respuesta);
    const ResultadoGeneracion r = Generar(kEmpleado);
    EXPECT_FALSE(guion.Pendiente());
    EXPECT_TRUE(r.fallidos.isEmpty());
    EXPECT_EQ(QFile::exists(carpeta + "22222222J1.714"), respuesta == rb::Si);
    EXPECT_EQ(r.resultado, respuesta == rb::Si ? "|000002_@_|22222222J1" : "");
  }
  // The file the user forced: nothing to pay, and the mark of a zero result.
  const QString ultima = Pagina(Texto("22222222J"), 11, 451);
  EXPECT_EQ(ultima.mid(90, 13), QString(13, '0'));
  EXPECT_EQ(ultima.mid(138, 1), "1");
}

}  // namespace
}  // namespace vex::prueba
