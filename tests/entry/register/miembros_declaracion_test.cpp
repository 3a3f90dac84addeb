// A child entered in the family-member form reaches the descendants' record of the model-100
// file that the print dialog's run writes.
#include <QDir>
#include <QFile>

#include "calc/core/resultados.h"
#include "declfiles/generacion.h"
#include "declfiles/imprimir.h"
#include "tests/entry/register/miembros_prueba.h"

namespace vex {
namespace {

using prueba::BaseMiembros;
using prueba::Guion;

class Declaracion : public BaseMiembros {
 protected:
  void SetUp() override {
    BaseMiembros::SetUp();
    for (const char* f : {"100_Mat", "714_pdf", "Renta23.XML"})
      ASSERT_TRUE(QFile::copy(QStringLiteral(VEX_BUILD_DIR "/2023/") + f, entorno.Edicion() + f)) << f;
    BDGeneral.Execute(
        "UPDATE Contribuyentes SET NIF = '11111111H', FechaNacimiento = ?, TributacionIRPF = 'I-Individual', "
        "EstadoCivil = 'S-Soltero', ComunidadAutonoma = '12', MinusvaliaPsiquica = 'No', Discapacidad = 0, "
        "AyudaTercerasPersonas = 'No', Iglesia = '0-No colabora' WHERE Codigo = ?",
        {QDate(1980, 3, 1), kCodigo});
    Registro(30, "Soltero");
    BDRenta.Execute(
        "INSERT INTO [Rendimientos Trabajo] (Codigo, Perceptor, Ingresos, SeguridadSocial, Retencion, "
        "ClasesPasivas, Calcular) VALUES (?, 'D-Declarante', 30000, 1905, 4000, '1-No aplica', 'Sí')",
        {kCodigo});
    if (!BDTemporal.IsOpen()) BDTemporal = ws.CreateDatabase(entorno.Raiz() + "TEMP.MDB");
    ASSERT_TRUE(CrearResultados(BDTemporal));
    ASSERT_TRUE(CrearOtrosResultados(BDTemporal));
    InstalarDeclaraciones();
  }
  void TearDown() override {
    Declaraciones() = {};
    BaseMiembros::TearDown();
  }
  // The model-100 file of the taxpayer, written by the print dialog's services.
  QByteArray Fichero() {
    ServiciosDeclaraciones& d = Declaraciones();
    Guion g;
    if (!d.CalcularRentas(kCodigo)) return "no calculation";
    const QString carpeta = entorno.Raiz() + "Declaraciones/";
    QDir().mkpath(carpeta);
    g.MensajeQueContiene("¿Desea generar el fichero de renta individual", rb::Si);
    const ResultadoGeneracion r = GenerarFicherosDeclaraciones(*d.TablasCalculo(), d.generacion, kCodigo, 1, 2, carpeta,
                                                               "15/06/2023");
    QFile f(carpeta + "11111111H0.xml");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("no file: ") + r.fallidos.join(',').toUtf8();
  }
};

TEST_F(Declaracion, AChildEnteredInTheFormIsInTheDescendantsRecord) {
  EXPECT_FALSE(Fichero().contains("<Hijo>")) << "no member: no descendant";
  {
    Guion g;
    g.Mensaje("No existen registros. ¿Crear un registro ahora?", rb::Si);
    Abrir();
    EXPECT_FALSE(g.Pendiente());
  }
  ASSERT_EQ(Campo(4).text(), "Hijo/a");
  const std::pair<int, const char*> datos[] = {{0, "33333333P"}, {1, "GARCIA"}, {2, "RUIZ"}, {3, "LUIS"}, {5, "10-02-2015"}};
  for (const auto& [i, t] : datos) Campo(i).setText(QString::fromUtf8(t));
  formulario->LbOp_Click(2);
  ASSERT_FALSE(Modificado()) << "stored";
  formulario.reset();

  const QByteArray xml = Fichero();
  const qsizetype hijo = xml.indexOf("<Hijo>");
  ASSERT_GE(hijo, 0) << xml.toStdString();
  const QByteArray registro = xml.mid(hijo, xml.indexOf("</Hijo>", hijo) - hijo);
  EXPECT_TRUE(registro.contains("<H_APENOM>GARCIA RUIZ LUIS</H_APENOM>")) << registro.toStdString();
  EXPECT_TRUE(registro.contains("<H_NIF>33333333P</H_NIF>")) << registro.toStdString();
  EXPECT_TRUE(registro.contains("<H_FECHANAC>10/02/2015</H_FECHANAC>")) << registro.toStdString();
  EXPECT_EQ(xml.count("<Hijo>"), 1) << "one child, one record";
}

}  // namespace
}  // namespace vex
