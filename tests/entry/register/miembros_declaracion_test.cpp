// A child entered in the family-member form reaches the descendants' record of the model-100
// file that the print dialog's run writes.
#include <QCheckBox>
#include <QDir>
#include <QFile>

#include "calc/core/resultados.h"
#include "declfiles/generacion.h"
#include "declfiles/imprimir.h"
#include "declfiles/plantillas.h"
#include "declfiles/revision.h"
#include "entry/engine/campos.h"
#include "entry/register/cotizaciones.h"
#include "platform/base/ansi.h"
#include "shell/principal.h"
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
    BDTemporal = ws.CreateDatabase(entorno.Raiz() + "TEMP.MDB");
    ASSERT_TRUE(CrearResultados(BDTemporal));
    ASSERT_TRUE(CrearOtrosResultados(BDTemporal));
  }
  void TearDown() override {
    // The results database is not among the register's: closed here, or the next test would
    // write through it into this test's removed folder.
    BDTemporal = jet::Database();
    BaseMiembros::TearDown();
  }
  // The model-100 file of the taxpayer, written by the print dialog's services.
  QByteArray Fichero() {
    PuertoDeclaraciones& d = declaraciones;
    Guion g;
    if (!d.CalcularRentas(kCodigo)) return "no calculation";
    const QString carpeta = entorno.Raiz() + "Declaraciones/";
    QDir().mkpath(carpeta);
    g.MensajeQueContiene("¿Desea generar el fichero de renta individual", rb::Si);
    const ResultadoGeneracion r = GenerarFicherosDeclaraciones(*d.TablasCalculo(), d.Generacion(), kCodigo, 1, 2, carpeta,
                                                               "15/06/2023");
    QFile f(carpeta + "11111111H0.xml");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("no file: ") + r.fallidos.join(',').toUtf8();
  }
  DeclaracionesDelPrograma declaraciones;  // the print dialog's services as the program has them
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

// The maternity and nursery deductions worked out in the contribution forms, from the child's row,
// reach the return and the monthly fields of its model-100 file.
TEST_F(Declaracion, TheContributionFormsDeductionsReachTheReturnAndTheFile) {
  BDGeneral.Execute("UPDATE Contribuyentes SET Sexo = 'M-Mujer' WHERE Codigo = ?", {kCodigo});
  Registro(55, "Mujer");
  (new QLineEdit("11111111H", &entrada))->setObjectName("Cmp_19");
  // The register's contribution forms behind the family form's buttons.
  PuertoMiembrosRegistro registro;
  falso.cotizacionesMat = [&registro](QWidget& f, const QString& tag) { registro.CotizacionesMat(f, tag); };
  falso.cotizacionesGuar = [&registro](QWidget& f, const QString& tag) { registro.CotizacionesGuar(f, tag); };
  const auto caja = [](int n) {
    jet::Recordset rs = BDTemporal.OpenRecordset("SELECT Cantidad FROM Resultados WHERE ClaveRenta = ? AND Persona = 'A '",
                                                 jet::dbOpenSnapshot, 0, {kCodigo});
    return rs.Eof() ? Currency(-1) : ImporteBloque(rs.Field("Cantidad").AsBytes(), n);
  };
  const auto mes = [](const QByteArray& xml, int m) {
    return xml.contains(QStringLiteral("<RES_MATER%1>1</RES_MATER%1>").arg(m, 2, 10, QLatin1Char('0')).toLatin1());
  };
  // The maternity form, answered by the action, from the child's row shown.
  const auto maternidad = [this](std::function<void(Cotizaciones&)> accion) {
    Guion g;
    g.Formulario("CotizacionesMat", [&](QDialog& d) {
      accion(static_cast<Cotizaciones&>(d));
      static_cast<Cotizaciones&>(d).CmOp_Click(1);
    });
    formulario->ImCot_Click();
    EXPECT_FALSE(g.Pendiente());
    EXPECT_TRUE(Modificado());
    formulario->LbOp_Click(2);
    EXPECT_FALSE(Modificado()) << "the child's row stored";
    formulario.reset();
  };

  {
    Guion g;
    g.Mensaje("No existen registros. ¿Crear un registro ahora?", rb::Si);
    Abrir();
  }
  const std::pair<int, const char*> datos[] = {
      {0, "33333333P"}, {1, "GARCIA"}, {3, "LUIS"}, {5, "15-03-2022"}, {52, "Declarante"}};
  for (const auto& [i, t] : datos) Campo(i).setText(QString::fromUtf8(t));
  maternidad([](Cotizaciones& d) {
    vex::Cmp(d, 1)->setText("Sí");
    vex::Cmp(d, 28)->setText("Sí");
  });
  jet::Recordset primero = BDRenta.OpenRecordset("SELECT Contador FROM MiembrosUF WHERE Nif = '33333333P'",
                                                 jet::dbOpenSnapshot);
  ASSERT_FALSE(primero.Eof());
  const long hijo = primero.Field("Contador").AsLong();
  EXPECT_EQ(Columna(hijo, "ImporteMaternidad"), "1000");
  EXPECT_EQ(Columna(hijo, "MesesMaternidad"), "10");

  QByteArray xml = Fichero();
  EXPECT_EQ(caja(496), Currency(1000));
  EXPECT_TRUE(xml.contains("<SEXO_D>M</SEXO_D>")) << xml.toStdString();
  EXPECT_FALSE(xml.contains("<SEXO_C>")) << "no spouse";
  // Activity every month: the mother's whole year, no month of its own.
  EXPECT_TRUE(xml.contains("<RES_MATER_ANUAL>1</RES_MATER_ANUAL>")) << xml.toStdString();
  EXPECT_FALSE(mes(xml, 3));

  // The months of activity ticked instead: the file marks March to December.
  Abrir(hijo);
  maternidad([](Cotizaciones& d) {
    vex::Cmp(d, 28)->setText("No");
    for (int m = 3; m <= 12; ++m) d.Actividad(u'D', m)->setChecked(true);
  });
  xml = Fichero();
  EXPECT_EQ(caja(496), Currency(1000));
  EXPECT_FALSE(xml.contains("<RES_MATER_ANUAL>"));
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(mes(xml, m), m >= 3) << "month " << m << ": " << xml.toStdString();

  // A child born the year before, with a year of nursery.
  Abrir(Miembro("Hijo/a", {{"FechaNacimiento", QDate(2021, 6, 1)}, {"AplicaMaternidad", "D-Declarante"}}));
  {
    Guion g;
    g.Formulario("CotizacionesGuar", [](QDialog& d) {
      auto& f = static_cast<Cotizaciones&>(d);
      vex::Cmp(d, 32)->setText("1.200,00");
      vex::Cmp(d, 1)->setText("Sí");
      vex::Cmp(d, 28)->setText("Sí");
      for (int m = 1; m <= 12; ++m) f.Guarderia(u'D', m)->setChecked(true);
      f.CmOp_Click(1);
    });
    formulario->ImGuar_Click();
    EXPECT_FALSE(g.Pendiente());
  }
  EXPECT_EQ(Campo(96).text(), "1.000,00");
  formulario->LbOp_Click(2);
  formulario.reset();
  xml = Fichero();
  EXPECT_EQ(caja(1552), Currency(1000));
  EXPECT_TRUE(xml.contains("<H_GUARDERIA>1200</H_GUARDERIA>")) << xml.toStdString();
  EXPECT_TRUE(xml.contains("<H_GUAR12>1</H_GUAR12>"));

  // The layout the file was written with passes both checks.
  QFile xmlPlantilla(entorno.Edicion() + "Renta23.XML");
  ASSERT_TRUE(xmlPlantilla.open(QIODevice::ReadOnly));
  const QString mat = ExpandirPlantilla(LeerFicheroTexto(entorno.Edicion() + "100_Mat"));
  EXPECT_EQ(RevisarPaginas(mat, 190).join("\n"), "");
  EXPECT_EQ(RevisarPlantilla100(mat, DesdeAnsi(xmlPlantilla.readAll())).join("\n"), "");
}

// A disabled child's deduction, ceded by the declarant's partner: its row in the results part.
TEST_F(Declaracion, ADisabledChildsDeductionHasItsResultsRow) {
  Miembro("Hijo/a", {{"Nif", "33333333P"},
                     {"FechaNacimiento", QDate(2010, 4, 1)},
                     {"Discapacidad", 45},
                     {"FechaInicioDiscapacidad", QDate(2015, 1, 1)},
                     {"NifBeneficiario", "11111111H"}});
  const QByteArray xml = Fichero();
  const qsizetype inicio = xml.indexOf("<DeducDescendienteDiscRes>");
  ASSERT_GE(inicio, 0) << xml.toStdString();
  const QByteArray fila = xml.mid(inicio, xml.indexOf("</DeducDescendienteDiscRes>", inicio) - inicio);
  EXPECT_TRUE(fila.contains("<DDD_NIF>33333333P</DDD_NIF>")) << fila.toStdString();
  EXPECT_TRUE(fila.contains("<DDD_DEDUCCION>1200</DDD_DEDUCCION>")) << fila.toStdString();
  EXPECT_TRUE(fila.contains("<DDD_RECIBE>1</DDD_RECIBE>")) << "the beneficiary is the declarant: " << fila.toStdString();
  EXPECT_TRUE(fila.contains("<DDD_NIF_CEDENTE>11111111H</DDD_NIF_CEDENTE>")) << fila.toStdString();
  EXPECT_FALSE(xml.contains("<DeducAscendienteDiscRes>"));
  EXPECT_FALSE(xml.contains("<DeducFamiliaNumerosaRes>"));
  EXPECT_EQ(xml.count("<DeducDescendienteDiscRes>"), 1);
}

// A large family's deduction: its results row with the category and the ascendants.
TEST_F(Declaracion, ALargeFamilysDeductionHasItsResultsRow) {
  EXPECT_FALSE(Fichero().contains("<DeducFamiliaNumerosaRes>")) << "no title";
  BDGeneral.Execute("UPDATE Contribuyentes SET CategoriaFamiliaNumerosa = 'G-General', "
                    "NumeroFamiliaNumerosa = '28/000123', NumeroAscendientes = 2 WHERE Codigo = ?",
                    {kCodigo});
  const QByteArray xml = Fichero();
  const qsizetype inicio = xml.indexOf("<DeducFamiliaNumerosaRes>");
  ASSERT_GE(inicio, 0) << xml.toStdString();
  const QByteArray fila = xml.mid(inicio, xml.indexOf("</DeducFamiliaNumerosaRes>", inicio) - inicio);
  EXPECT_TRUE(fila.contains("<DFN_GENERAL>1</DFN_GENERAL>")) << fila.toStdString();
  EXPECT_FALSE(fila.contains("<DFN_ESPECIAL>")) << fila.toStdString();
  EXPECT_TRUE(fila.contains("<DFN_ASCENDIENTES>2</DFN_ASCENDIENTES>")) << fila.toStdString();
  EXPECT_TRUE(fila.contains("<DFN_DEDUCCION>1200</DFN_DEDUCCION>")) << fila.toStdString();
}

}  // namespace
}  // namespace vex
