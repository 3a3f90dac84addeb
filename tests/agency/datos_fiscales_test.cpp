// The import window: the readers it starts and what they are handed, what it loads and shows,
// and the ways it closes at once.
#include "agency/datos_fiscales.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <map>

#include "tests/agency/importacion_prueba.h"
#include "tests/support/guion.h"
#include "tests/support/lanzador_grabado.h"

namespace vex {
namespace {

class VentanaDF : public prueba::ConBases {
 protected:
  void SetUp() override {
    prueba::ConBases::SetUp();
    BDGeneral.Execute("INSERT INTO Contribuyentes (Codigo, NIF, Apellido1, Nombre) VALUES (?, ?, ?, ?)",
                      {"T1", "12345678Z", "GARCIA", "JUAN"});
  }
  CampoFicha Ficha() const {
    return [f = ficha](int campo) { return f.count(campo) ? f.at(campo) : QString(); };
  }
  // The window as the taxpayer form opens it, its first activation done.
  std::unique_ptr<DatosFiscales> Abrir() {
    auto v = std::make_unique<DatosFiscales>(Ficha());
    v->Form_Activate();
    return v;
  }
  static QByteArray Leer(const QString& ruta) { return prueba::Entorno::Leer(ruta); }
  static void FijarLector(const QString& lector) {
    GrabarIni(FicheroIniGeneral, "DatosFiscales", "Lector", lector);
  }

  std::map<int, QString> ficha{{0, "T1"}, {1, "GARCIA"}, {19, "12345678Z"}, {30, "Soltero"}, {67, "AB12CD"}};
  QString rta = prueba::LineaRta('2', "EMPRESA SA", "A", 100000, 15000);
};

TEST_F(VentanaDF, TheHelperGetsItsLineAndAReferenceFileAndItsRecordsAreListed) {
  const QString nubo = NuboSimulado();
  Datos(nubo, {rta, prueba::LineaDF({{1, "2DD5"}, {18, "X"}}), prueba::LineaDF({{1, "2DD1"}, {18, "X"}}), "1RTA", "2AG01"});
  GrabarIni(FicheroIniGeneral, "DatosFiscales", "Visible", "S");
  ficha[1] = " GARCIA ";
  auto v = Abrir();
  ASSERT_FALSE(v->Cerrada());
  const QString linea = QString::fromUtf8(Leer(nubo + ".args")).trimmed();
  static const QRegularExpression forma("^/E=2022,/N=12345678Z,/A=GARCIA,/R=([^,]+),/D=([^,]+),/V=S,/P=S,/Z=0,/K=,/C=D$");
  const auto m = forma.match(linea);
  ASSERT_TRUE(m.hasMatch()) << linea.toStdString();
  EXPECT_EQ(m.captured(2), DirectorioTemporal() + "T1_D.KWO");
  EXPECT_EQ(Leer(nubo + ".permisos").trimmed(), "600");
  EXPECT_EQ(Leer(nubo + ".referencia"), "AB12CD\r\n");
  EXPECT_FALSE(QFileInfo::exists(m.captured(1)));
  EXPECT_FALSE(linea.contains("AB12CD"));

  const auto& r = v->Lectura().registros;
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].tipo, "RTA");
  EXPECT_EQ(r[1].tipo, "ZD1");
  EXPECT_EQ(r[1].descripcion, "AMPLIACIÓN MATERNIDAD");
  EXPECT_EQ(v->LineasDF().size(), 2);
  EXPECT_TRUE(v->LineasDF().value(0).endsWith("\tEMPRESA SA"));
  EXPECT_TRUE(v->LineasDF().value(1).endsWith("\tAMPLIACIÓN MATERNIDAD"));
  ASSERT_EQ(v->LsFichDF().count(), 2);
  EXPECT_EQ(v->LsFichDF().item(0)->text(), "Rendimientos Trabajo");
  EXPECT_EQ(v->LsFichDF().item(1)->text(), "Importes Pendientes");
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(v->CmOp(i).isEnabled()) << i;
  v->CmOp_Click(2);
  EXPECT_TRUE(v->Cerrada());
  EXPECT_EQ(LeerIni(FicheroIniGeneral, "DatosFiscales", "Visible"), "");
}

TEST_F(VentanaDF, TheAccessModeIsTheSettingsWhenItIsANumber) {
  const QString nubo = NuboSimulado();
  Datos(nubo, {rta});
  for (const auto& [ajuste, modo] : {std::pair{"2", "2"}, std::pair{"x", "0"}, std::pair{"", "0"}}) {
    GrabarIni(FicheroIniGeneral, "DatosFiscales", "TipoAcceso", ajuste);
    Abrir();
    EXPECT_TRUE(Leer(nubo + ".args").contains(QByteArray(",/Z=") + modo + ",")) << ajuste;
  }
}

TEST_F(VentanaDF, OnlyTheSpousesReferenceFetchesOnlyTheSpouse) {
  BDRenta.Execute("INSERT INTO MiembrosUF (Codigo, Parentesco, NIF, Apellido1, Nombre) VALUES (?, ?, ?, ?, ?)",
                  {"T1", "Cónyuge", "87654321X", "LOPEZ", "EVA"});
  ficha.erase(67);
  ficha[68] = "CC99";
  const QString nubo = NuboSimulado();
  Datos(nubo, {rta});
  prueba::Entorno::Escribir(DirectorioTemporal() + "T1_D.KWO", (rta + "\r\n").toLatin1());  // an earlier import's
  auto v = Abrir();
  ASSERT_FALSE(v->Cerrada());
  EXPECT_TRUE(Leer(nubo + ".args").startsWith("/E=2022,/N=87654321X,/A=LOPEZ,/R="));
  EXPECT_TRUE(Leer(nubo + ".args").trimmed().endsWith(",/D=" + QFile::encodeName(DirectorioTemporal()) + "T1_C.KWO,/V=,/P=N,/Z=0,/K=,/C=C"));
  ASSERT_EQ(v->Lectura().registros.size(), 1u);
  EXPECT_EQ(v->Lectura().registros[0].titular, kTitularConyuge);
  EXPECT_TRUE(v->Estado().hayConyuge);
  EXPECT_EQ(v->Estado().refDeclarante, "");
  EXPECT_EQ(v->Estado().refConyuge, "CC99");
  // No identity record proposed the spouse's row: the agency does not show the declarant married.
  EXPECT_TRUE(v->Estado().conyugeNoCasado);
}

TEST_F(VentanaDF, TheWindowClosesAtOnceWhenNothingCanBeImported) {
  struct Caso {
    const char* nombre;
    QByteArray datos;  // what the stand-in writes; empty: nothing
    bool programa;
    QString mensaje, titulo;
  } casos[] = {
      {"unratified", "2RTA\r\nno ha ratificado su domicilio\r\n", true, "El Contribuyente no ha ratificado su domicilio fiscal.",
       "Información"},
      {"no records", "2AG01\r\n1RTA\r\n", true,
       "No existen registros para poder realizar el traspaso de datos fiscales desde la AEAT.", "Información"},
      {"no file", "", true, "", ""},
      {"no helper", "", false,
       "No se encuentra en la partición de programas el fichero " + RutaAplicacion +
           "Nubo2023.Exe\n\nIntente reinstalar la aplicación o contacte con VEX Revazazadez.",
       "Información"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    QFile::remove(RutaAplicacion + "Nubo2023.Exe");
    if (c.programa) {
      const QString nubo = NuboSimulado();
      QFile::remove(nubo + ".datos");
      if (!c.datos.isEmpty()) prueba::Entorno::Escribir(nubo + ".datos", c.datos);
    }
    prueba::Guion g;
    if (!c.mensaje.isEmpty()) g.Mensaje(c.mensaje);
    auto v = Abrir();
    EXPECT_FALSE(g.Pendiente());
    EXPECT_TRUE(v->Cerrada());
    if (!c.mensaje.isEmpty()) EXPECT_EQ(g.Vistas().at(0).titulo, c.titulo);
  }
}

TEST_F(VentanaDF, AMissingTemplateEndsTheImportBeforeAnyReader) {
  const QString nubo = NuboSimulado();
  Datos(nubo, {rta});
  QFile::remove(entorno.Edicion() + "_GEN23.MDB");
  prueba::Guion g;
  g.Mensaje("No se ha podido preparar la base de datos de trabajo " + DirectorioTemporal() + "GEN23DF.MDB.");
  auto v = Abrir();
  EXPECT_FALSE(g.Pendiente());
  EXPECT_TRUE(v->Cerrada());
  EXPECT_FALSE(QFileInfo::exists(nubo + ".args"));
}

TEST_F(VentanaDF, TheOutsideViewerReadsWhenTheSettingNamesIt) {
  FijarLector("Zandrel");
  const QString zandrel = ZandrelSimulado();
  const QByteArray cuerpo = Leer(zandrel).mid(10);
  QFile::remove(zandrel);
  {
    // Missing: its message, and nothing starts.
    prueba::Guion g;
    g.Mensaje("No se encuentra en la partición de programas el fichero " + RutaAplicacion +
              "Zandrel2023.Exe\n\nIntente reinstalar la aplicación o contacte con VEX Revazazadez.");
    EXPECT_TRUE(Abrir()->Cerrada());
    EXPECT_FALSE(g.Pendiente());
  }
  // Found without regard to case, without ".Exe".
  const QString otro = Programa("zandrel2023", cuerpo);
  EXPECT_FALSE(QFileInfo::exists(zandrel));
  prueba::Entorno::Escribir(otro + ".datos", "#errores#Sin datos#errores#");
  {
    prueba::Guion g;
    g.Mensaje("Sin datos");
    EXPECT_TRUE(Abrir()->Cerrada());
    EXPECT_FALSE(g.Pendiente());
    EXPECT_EQ(g.Vistas().at(0).titulo, "Información sobre el Contribuyente");
  }
  EXPECT_EQ(Leer(otro + ".args"), "/Z=2,/E=22,/N=12345678Z,/R=AB12CD,/F=" + QFile::encodeName(DirectorioTemporal()) +
                                      "T1_D.KWO,/V=,/C=D\n");
  Datos(otro, {rta});
  auto v = Abrir();
  EXPECT_FALSE(v->Cerrada());
  EXPECT_EQ(v->Lectura().registros.size(), 1u);
}

TEST_F(VentanaDF, TheRawDataAreShownInTheTextViewer) {
  const QString nubo = NuboSimulado();
  Datos(nubo, {rta});
  auto v = Abrir();
  prueba::LanzadorGrabado lanzador;
  v->CmOp_Click(1);
  EXPECT_FALSE(v->Cerrada());
  ASSERT_EQ(lanzador.Llamadas().size(), 1u);
  const QString ruta = DirectorioTemporal() + "__Datos fiscales del código T1";
  EXPECT_EQ(lanzador.Llamadas()[0].argumentos, QStringList{ruta});
  EXPECT_EQ(lanzador.Llamadas()[0].programa, "NOTEPAD");
  EXPECT_EQ(Leer(ruta), "- DATOS FISCALES DEL DECLARANTE:\r\n\r\n" + AAnsi(rta) + "\r\n\r\n\r\n%% FIN de FICHERO %%\r\n");
  QKeyEvent tecla(QEvent::KeyPress, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
  QCoreApplication::sendEvent(&v->LsDF(), &tecla);
  ASSERT_EQ(lanzador.Llamadas().size(), 2u);
  EXPECT_EQ(lanzador.Llamadas()[1].argumentos, QStringList{DirectorioTemporal() + "T1_D.KWO"});
}

TEST_F(VentanaDF, TheWindowFitsTheScreen) {
  const QString nubo = NuboSimulado();
  Datos(nubo, {rta, prueba::LineaRta('2', "OTRA EMPRESA DE NOMBRE LARGO", "A", 1, 1)});
  auto v = Abrir();
  v->show();
  EXPECT_LE(v->frameGeometry().width(), 1366);
  EXPECT_LE(v->frameGeometry().height(), 768);
  const QString salida = qEnvironmentVariable("VEX_CAPTURA");
  if (!salida.isEmpty()) v->grab().save(salida + "/datos_fiscales.png");
  v->hide();
}

}  // namespace
}  // namespace vex
