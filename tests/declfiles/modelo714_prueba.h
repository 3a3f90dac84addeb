/*
 * Adds to the inherited database what the wealth-tax writer reads, and gives helpers to store
 * deposits, write one person's file and read its text. Deposits and result rows have to be stored
 * before Escribir714, which finds the row, loads a layout, writes the file and closes the tables
 * again. Texto then takes the stem it returned.
 */
#pragma once
// The model-714 writer over the model-100 fixture, with the table of bank deposits it values.
#include <QFile>

#include "declfiles/codigos714.h"
#include "declfiles/modelo714.h"
#include "declfiles/plantillas.h"
#include "platform/base/ansi.h"
#include "tests/declfiles/modelo100_prueba.h"

namespace vex::prueba {

class BaseModelo714 : public BaseModelo100 {
 protected:
  BaseModelo714() {
    InstalarModelo714(s);
    c.BDGeneral.Execute("ALTER TABLE Contribuyentes ADD COLUMN CambioDomicilio TEXT(2)");
    c.BDRenta.Execute(
        "CREATE TABLE [Capital Mobiliario] (Codigo TEXT(9), Contador LONG, ClaseActivoPatrimonio TEXT(60), "
        "Titular TEXT(20), Calcular TEXT(2), Saldo3112 CURRENCY, SaldoMedio CURRENCY, ValorMedio CURRENCY, "
        "ValorNominal CURRENCY, Perceptor1 TEXT(20), Perceptor2 TEXT(20), NumeroCuenta TEXT(30), "
        "PorcentajePatrimonio CURRENCY)");
  }

  // The values are positional, so they have to follow the column order of the CREATE TABLE above.
  // perceptores gives one character to each holder column: "DC" stores D and C. The account number
  // comes from contador, so 1 becomes ES1.
  void Cuenta(const QString& codigo, int contador, int saldo, int medio, const QString& perceptores = "D.") {
    c.BDRenta.Execute("INSERT INTO [Capital Mobiliario] VALUES (?, ?, 'E -CC.CC.,de ahorro,a plazo,...', 'P', 'Sí', "
                      "?, ?, 0, 0, ?, ?, ?, 0)",
                      {codigo, contador, saldo, medio, perceptores.left(1), perceptores.mid(1, 1),
                       QString("ES%1").arg(contador)});
  }

  // The writer on a row, as the run hands it; the layout the edition's unless given.
  std::optional<QString> Escribir714(const QString& codigo, const QString& persona, const QString& plantilla = {}) {
    s.AbrirTablas(c);
    c.TablasCalculo[18].Seek("=", {codigo, persona});
    EXPECT_FALSE(c.TablasCalculo[18].NoMatch());
    QString ruta = entorno.Edicion() + "714_pdf";
    if (!plantilla.isEmpty()) {
      ruta = entorno.Raiz() + "otra_714";
      // f is closed at the end of this block, which puts the text on disk before
      // CargarPlantillaImpresion reads it.
      QFile f(ruta);
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(AAnsi(CompactarPlantilla(QString(plantilla).replace("\n", "\r\n"))));
    }
    EXPECT_TRUE(CargarPlantillaImpresion(ruta, 12, "714"));
    std::vector<Currency> casillas = CasillasDesdeBloque(c.TablasCalculo[18].Field("Cantidad").AsBytes());
    std::vector<Currency> casillas2(casillas.size());
    DeclaracionDebida d{c, casillas, casillas2, "15/06/2023", carpeta, ruta, 12, 2, desde};
    const std::optional<QString> stem = GenerarFichero714(d);
    for (jet::Recordset& rs : c.TablasCalculo)
      if (rs.IsOpen()) rs.Close();
    return stem;
  }
  QString Texto(const QString& stem) { return DesdeAnsi(Entorno::Leer(carpeta + stem + ".714")); }
};

}  // namespace vex::prueba
