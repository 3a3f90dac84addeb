#pragma once
// The program's own databases copied from the edition's templates, with the declaration files
// as the program writes them: a taxpayer entered as rows of the input tables, the print
// dialog's calculation of it and the generation run that writes its model-100 file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/resultados.h"
#include "declfiles/generacion.h"
#include "declfiles/imprimir.h"
#include "platform/jet/dao.h"
#include "shell/bases_datos.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"

namespace vex::prueba {

class BasePrograma : public ConEntorno {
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
  }
  void TearDown() override {
    for (jet::Database* db : {&BDGeneral, &BDRenta, &BDLegal, &BDTemporal}) *db = jet::Database();
  }

  // The stored box image of a row of the code.
  QByteArray Resultado(const QString& codigo = "000001", const QString& persona = "A ") {
    jet::Recordset rs = BDTemporal.OpenRecordset("SELECT Cantidad FROM Resultados WHERE ClaveRenta = ? AND Persona = ?",
                                                 jet::dbOpenSnapshot, 0, {codigo, persona});
    EXPECT_FALSE(rs.Eof()) << "no row '" << persona.toStdString() << "' of " << codigo.toStdString();
    return rs.Eof() ? QByteArray() : rs.Field("Cantidad").AsBytes();
  }

  // The code calculated through the dialog's services and its model-100 file written by the run,
  // after the one question the run asks for a single code.
  void Fichero(QByteArray& xml, const QString& codigo = "000001", const QString& nif = "11111111H",
               const QString& pregunta = "¿Desea generar el fichero de renta individual del declarante?.") {
    PuertoDeclaraciones& d = declaraciones;
    ASSERT_TRUE(d.Generacion().Recalcular && d.Generacion().GenerarXMLRenta);
    ASSERT_TRUE(d.CalcularRentas(codigo));
    Calculo* c = d.TablasCalculo();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->e.NifDeclarante.trimmed(), nif) << "the state the writers read is this taxpayer's";

    const QString carpeta = entorno.Raiz() + "Declaraciones/";
    ASSERT_TRUE(QDir().mkpath(carpeta));
    Guion g;
    g.Mensaje(pregunta, rb::Si);
    const ResultadoGeneracion r = GenerarFicherosDeclaraciones(*c, d.Generacion(), codigo, 1, 2, carpeta, "15/06/2023");
    EXPECT_TRUE(r.fallidos.isEmpty()) << r.fallidos.join(",").toStdString();
    EXPECT_FALSE(g.Pendiente());
    ASSERT_EQ(r.ficheros.size(), 1u);
    EXPECT_EQ(r.ficheros[0].second, nif + "0");
    QFile f(carpeta + nif + "0.xml");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    xml = f.readAll();
  }

  jet::Workspace ws;
  // The print dialog's services as the program has them (the wiring adds only the window).
  DeclaracionesDelPrograma declaraciones;
};

}  // namespace vex::prueba
