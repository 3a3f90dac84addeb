/*
 * Sets up database tables for a declaration run and gives tests the helpers to fill them, run the
 * model-100 writer and read back its output. A test stores a taxpayer's box amounts with
 * FilaColumnas and auxiliary sheets with Hoja, then calls Generar100 for a whole run or
 * Escribir100 for the writer alone. The rows have to be stored before either call. Amounts travel
 * as one binary block per column, which Bloque packs and CasillasDesdeBloque unpacks. Fichero and
 * Estado then show the written text and the taxpayer's stored state.
 */
#pragma once
// The register, the family members, stored rows with every declaration column and auxiliary
// sheets, and the edition's templates, for the model-100 writer.
#include <QFile>
#include <QStringList>
#include <map>

#include "calc/core/resultados.h"
#include "declfiles/codigos100.h"
#include "declfiles/modelo100.h"
#include "tests/declfiles/generacion_prueba.h"

namespace vex::prueba {

using Cajas = std::map<int, Currency>;

class BaseModelo100 : public BaseGeneracion {
 protected:
  // The item codes the model-100 writer evaluates with, in Escribir100 and through the run: the
  // file's own unless a test changes them.
  TablaCodigos100 codigos100 = CodigosModelo100();

  BaseModelo100() {
    c.BDGeneral.Execute("ALTER TABLE Contribuyentes ADD COLUMN Domicilio TEXT(40)");
    c.BDGeneral.Execute("ALTER TABLE Contribuyentes ADD COLUMN EstadoCivil TEXT(20)");
    c.BDGeneral.Execute("ALTER TABLE Contribuyentes ADD COLUMN Iglesia TEXT(2)");
    c.BDRenta.Execute(
        "CREATE TABLE MiembrosUF (Codigo TEXT(9), Contador LONG, Parentesco TEXT(20), Nif TEXT(9), Apellido1 TEXT(30), "
        "Apellido2 TEXT(30), Nombre TEXT(30), Calcular TEXT(2), FechaFallecimiento DATETIME)");
    c.BDRenta.Execute("CREATE INDEX Principal ON MiembrosUF (Codigo, Contador) WITH PRIMARY");
    c.BDRenta.Execute("CREATE INDEX CodigoPar ON MiembrosUF (Codigo, Parentesco)");
    EXPECT_TRUE(CrearOtrosResultados(c.BDTemporal));
    QFile::copy(QStringLiteral(VEX_CARPETA_EDICION) + "Renta23.XML", entorno.Edicion() + "Renta23.XML");
    InstalarModelo100(s, codigos100);
  }

  void Domicilio(const QString& codigo, const QString& domicilio, const QString& estadoCivil = "Soltero") {
    c.BDGeneral.Execute("UPDATE Contribuyentes SET Domicilio = ?, EstadoCivil = ? WHERE Codigo = ?",
                        {domicilio, estadoCivil, codigo});
  }

  // Contador is fixed at 1, so this adds one spouse per taxpayer: a second call for the same
  // codigo would repeat the primary key (Codigo, Contador).
  void Conyuge(const QString& codigo, const QString& nif) {
    c.BDRenta.Execute("INSERT INTO MiembrosUF (Codigo, Contador, Parentesco, Nif, Apellido1, Apellido2, Nombre, Calcular) "
                      "VALUES (?, 1, 'Cónyuge', ?, 'D', 'E', 'F', 'Sí')",
                      {codigo, nif});
  }

  // Packs the amounts as the stored columns hold them: eight bytes per box at offset n * 8, with
  // the value in ten-thousandths. Box 1104 with an amount of 2 puts 20000 at offset 8832. Boxes
  // not in the map stay zero, and n has to be below BytesBloque() / 8.
  static QByteArray Bloque(const Cajas& cajas) {
    QByteArray bloque(int(EdicionActual().BytesBloque()), '\0');
    for (const auto& [n, v] : cajas) {
      const std::int64_t d = v.Diezmilesimas();
      std::memcpy(bloque.data() + n * 8, &d, 8);
    }
    return bloque;
  }

  // The run's own: the files are written by the model-100 writer.
  ResultadoGeneracion Generar100(const QString& codigos) {
    // Only null values are filled in, so an Iglesia value that a test has set is kept.
    c.BDGeneral.Execute("UPDATE Contribuyentes SET Iglesia = 'No' WHERE Iglesia IS NULL");
    return Generar(codigos);
  }

  // A stored row with its columns ("Cantidad", "Cantidad2", ...).
  void FilaColumnas(const QString& codigo, const QString& persona, const std::map<QString, Cajas>& columnas) {
    jet::Recordset rs = c.BDTemporal.OpenRecordset("Resultados", jet::dbOpenTable);
    rs.AddNew();
    rs.SetField("ClaveRenta", codigo);
    rs.SetField("Persona", persona);
    // A column missing from the map gets a block of zeros, so the new row has a full-length block
    // in each of the five.
    for (const char* col : {"Cantidad", "Cantidad2", "Cantidad3", "CantidadH1", "CantidadH2"})
      rs.SetField(col, Bloque(columnas.count(col) ? columnas.at(col) : Cajas{}));
    rs.Update();
  }

  void Hoja(const QString& codigo, const QString& persona, int clase, int ocurrencia, const Cajas& cajas) {
    jet::Recordset rs = c.BDTemporal.OpenRecordset("OtrosResultados", jet::dbOpenTable);
    rs.AddNew();
    rs.SetField("ClaveRenta", codigo);
    rs.SetField("Persona", persona);
    rs.SetField("Campo1", clase);
    rs.SetField("Campo2", ocurrencia);
    int n = 0;
    // The map runs by ascending box number, so the slots follow that order however the test lists
    // them: {2334, 10} and {2331, 1} give Casilla1 = 2331 and Casilla2 = 2334.
    for (const auto& [caja, importe] : cajas) {
      ++n;
      rs.SetField(QString("Casilla%1").arg(n), caja);
      rs.SetField(QString("Cantidad%1").arg(n), importe);
    }
    rs.Update();
  }

  int HojasGuardadas() {
    jet::Recordset rs = c.BDTemporal.OpenRecordset("SELECT COUNT(*) AS n FROM OtrosResultados", jet::dbOpenDynaset);
    return int(rs.Field("n").AsLong());
  }

  // The writer on a row, as the run hands it: tables open and on the row, the layout loaded.
  std::optional<QString> Escribir100(const QString& codigo, const QString& persona,
                                     const std::function<void()>& tras = {}) {
    c.BDGeneral.Execute("UPDATE Contribuyentes SET Iglesia = 'No' WHERE Iglesia IS NULL");
    s.AbrirTablas(c);
    c.TablasCalculo[18].Seek("=", {codigo, persona});
    EXPECT_FALSE(c.TablasCalculo[18].NoMatch());
    const QString ruta = entorno.Edicion() + "100_Mat";
    EXPECT_TRUE(CargarPlantillaImpresion(ruta, 190, "100"));
    // tras runs with the tables open and before the amounts are taken from the row, so a test can
    // use it to alter what the writer will meet.
    if (tras) tras();
    std::vector<Currency> casillas = CasillasDesdeBloque(c.TablasCalculo[18].Field("Cantidad").AsBytes());
    std::vector<Currency> casillas2(casillas.size());
    DeclaracionDebida d{c, casillas, casillas2, "15/06/2023", carpeta, ruta, 190, 0, desde};
    const std::optional<QString> stem = GenerarXMLRenta(d, codigos100);
    // Closing the tables lets the next call open them afresh on changed data.
    for (jet::Recordset& rs : c.TablasCalculo)
      if (rs.IsOpen()) rs.Close();
    return stem;
  }

  QString Fichero(const QString& stem) { return QString::fromLatin1(Entorno::Leer(carpeta + stem + ".xml")); }

  QString Estado(const QString& codigo) {
    jet::Recordset rs = c.BDGeneral.OpenRecordset("SELECT EstadoDeclaracionIRPF FROM Contribuyentes WHERE Codigo = ?",
                                                  jet::dbOpenDynaset, 0, {codigo});
    return rs.Field("EstadoDeclaracionIRPF").Texto();
  }
};

}  // namespace vex::prueba
