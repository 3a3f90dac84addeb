#pragma once
// A register, stored results and the edition's templates in the test's own folders, and
// stand-in writers that write the declaration file of the row and note what they were handed.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <map>

#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/resultados.h"
#include "declfiles/generacion.h"
#include "declfiles/plantillas.h"
#include "editions/edicion.h"
#include "platform/jet/dao.h"
#include "tests/support/entorno.h"

namespace vex::prueba {

class BaseGeneracion : public ConEntorno {
 protected:
  BaseGeneracion() {
    c.BDGeneral = ws.CreateDatabase(entorno.Raiz() + "GEN.MDB");
    c.BDRenta = ws.CreateDatabase(entorno.Raiz() + "RENTA.MDB");
    c.BDTemporal = ws.CreateDatabase(entorno.Raiz() + "TEMP.MDB");
    c.BDGeneral.Execute(
        "CREATE TABLE Contribuyentes (Codigo TEXT(9), Nif TEXT(9), ComunidadAutonoma TEXT(2), Apellido1 TEXT(30), "
        "Apellido2 TEXT(30), Nombre TEXT(30), TributacionIRPF TEXT(20), EstadoDeclaracionIRPF TEXT(20), Apl2 SHORT)");
    c.BDGeneral.Execute("CREATE INDEX Principal ON Contribuyentes (Codigo) WITH PRIMARY");
    c.BDRenta.Execute("CREATE TABLE Autonomicas09 (Codigo TEXT(9), Contador LONG)");
    c.BDRenta.Execute("CREATE INDEX Principal ON Autonomicas09 (Codigo, Contador) WITH PRIMARY");
    EXPECT_TRUE(CrearResultados(c.BDTemporal));
    for (const char* nombre : {"100_Mat", "714_pdf"})
      QFile::copy(QStringLiteral(VEX_CARPETA_EDICION) + nombre, entorno.Edicion() + nombre);
    carpeta = entorno.Raiz() + "envio/";
    QDir().mkpath(carpeta);

    s.AbrirTablas = [this](Calculo& k) {
      k.TablasCalculo[0] = k.BDGeneral.OpenRecordset("Contribuyentes", jet::dbOpenTable);
      k.TablasCalculo[0].SetIndex("Principal");
      k.TablasCalculo[18] = k.BDTemporal.OpenRecordset("Resultados", jet::dbOpenTable);
      k.TablasCalculo[18].SetIndex("Principal");
      return true;
    };
    s.Recalcular = [this](const QString& codigo) {
      notas << "calcular " + codigo;
      c.e.MarcaDeduccionX = marcaX.count(codigo) ? "X" : "";
      return !fallaCalculo.count(codigo);
    };
    s.GenerarXMLRenta = [this](DeclaracionDebida& d) { return Escribir(d, "0", ".xml"); };
    s.GenerarFichero714 = [this](DeclaracionDebida& d) { return Escribir(d, "1", ".714"); };
  }

  void Contribuyente(const QString& codigo, const QString& nif, const QString& comunidad = "09") {
    c.BDGeneral.Execute("INSERT INTO Contribuyentes (Codigo, Nif, ComunidadAutonoma, Apellido1, Apellido2, Nombre, "
                        "TributacionIRPF, EstadoDeclaracionIRPF, Apl2) VALUES (?, ?, ?, 'A', 'B', 'C', 'I', '1', 1)",
                        {codigo, nif, comunidad});
  }

  // A stored row with the given boxes in its Cantidad.
  void Fila(const QString& codigo, const QString& persona, const std::map<int, int>& cajas) {
    QByteArray bloque(int(EdicionActual().BytesBloque()), '\0');
    for (const auto& [n, v] : cajas) {
      const std::int64_t d = std::int64_t(v) * Currency::kEscala;
      std::memcpy(bloque.data() + n * 8, &d, 8);
    }
    jet::Recordset rs = c.BDTemporal.OpenRecordset("Resultados", jet::dbOpenTable);
    rs.AddNew();
    rs.SetField("ClaveRenta", codigo);
    rs.SetField("Persona", persona);
    rs.SetField("Cantidad", bloque);
    rs.Update();
  }

  std::optional<QString> Escribir(DeclaracionDebida& d, const QString& sufijo, const QString& extension) {
    if (fallaEscritor) fallaEscritor(d);
    const QString persona = d.c.TablasCalculo[18].Field("Persona").Texto();
    const QString codigo = d.c.TablasCalculo[18].Field("ClaveRenta").Texto();
    notas << QString("%1 %2 %3 X=%4 %5").arg(extension, codigo, persona, d.c.e.MarcaDeduccionX,
                                           QFileInfo(d.plantilla).fileName());
    entradas.push_back(d.entrada);
    const QString stem = stemFijo.value(codigo, d.c.TablasCalculo[0].Field("Nif").Texto() + sufijo);
    // As the writers do: a name that would leave the folder is refused.
    const std::optional<QString> ruta = RutaDeclaracion(d.carpeta, stem, extension);
    if (ruta && !sinFichero.count(codigo)) Entorno::Escribir(*ruta, "x");
    return stem;
  }

  ResultadoGeneracion Generar(const QString& codigos, int modo = 1) {
    return GenerarFicherosDeclaraciones(c, s, codigos, modo, 2, carpeta, "15/06/2023", desde);
  }

  jet::Workspace ws;
  EstadoCalculo e;
  Calculo c{e};
  ServiciosGeneracion s;
  QString carpeta;
  QStringList notas;
  // The taxpayer form the run is started from (none: the main menu), and the one each writer
  // was handed.
  EntradaAbierta* desde = nullptr;
  std::vector<EntradaAbierta*> entradas;
  std::map<QString, int> marcaX, fallaCalculo, sinFichero;
  QMap<QString, QString> stemFijo;
  std::function<void(DeclaracionDebida&)> fallaEscritor;
};

}  // namespace vex::prueba
