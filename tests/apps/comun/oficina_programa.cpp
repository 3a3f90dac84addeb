#include "tests/apps/comun/oficina_programa.h"

#include <QAction>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include "app/programa.h"
#include "editions/edicion.h"
#include "platform/jet/dao.h"
#include "platform/ui/controles.h"
#include "shell/bases_datos.h"
#include "shell/configuracion.h"
#include "shell/etiqueta_pulsable.h"
#include "shell/globales.h"
#include "shell/principal.h"
#include "tests/support/guion.h"
#include "tests/support/lanzador_grabado.h"

namespace vex::prueba {

QString CarpetaEdicionConstruida() { return QStringLiteral(VEX_BUILD_DIR "/") + EdicionActual().Campana() + u'/'; }

void OficinaPrograma::SetUp() {
  const QDir origen(CarpetaEdicionConstruida());
  ASSERT_TRUE(origen.exists()) << origen.path().toStdString();
  ASSERT_TRUE(QDir().mkpath(entorno.Edicion()));
  for (const QString& f : origen.entryList(QDir::Files))
    ASSERT_TRUE(QFile::copy(origen.filePath(f), entorno.Edicion() + f)) << f.toStdString();
  Entorno::Escribir(entorno.Edicion() + "Manual.Pdf", "%PDF-1.4");
  // The previous edition's office, when the build has that edition: the year transfer.
  const Edicion& ed = EdicionActual();
  for (const char* base : {"KWO", "GEN"}) {
    const QString previa =
        QStringLiteral(VEX_BUILD_DIR "/%1/_%2%3.MDB").arg(ed.campana - 1).arg(base).arg(ed.SufijoAnterior());
    if (!QFile::exists(previa)) continue;
    ASSERT_TRUE(QDir().mkpath(entorno.Datos()));
    ASSERT_TRUE(QFile::copy(previa, entorno.Datos() + base + ed.SufijoAnterior() + ".MDB"));
  }
  const std::pair<const char*, const char*> ajustes[] = {
      {"Titulo100", "Sociedades"},         {"Programa100", "Soc"},
      {"ProgramaCartas", "Cartas.exe"},    {"VentanaCartas", "Cartas"},
      {"ProgramaEtiquetas", "Etiq.exe"},   {"VentanaEtiquetas", "Etiquetas"},
      {"TituloWeb", "Web de VEX"},         {"Web", "https://www.vex.example/"},
      {"TituloCorreo", "Correo de VEX"},
  };
  for (const auto& [clave, valor] : ajustes) ASSERT_TRUE(GrabarIni(FicheroIniGeneral, "Aplicaciones", clave, valor));
  ASSERT_TRUE(GrabarIni(FicheroIniGeneral, "General", "EmailSoporte", "soporte@vex.example"));
  ASSERT_TRUE(GrabarIni(FicheroIniGeneral, "General", "PathAplicacion", entorno.Programa()));
  acciones = CablearPrograma();
}

void OficinaPrograma::TearDown() {
  if (ventana && ventana->isVisible()) ventana->CerrarSinPreguntar();
  ventana.reset();
}

bool OficinaPrograma::Arrancar() {
  ventana = ArrancarPrograma(acciones);
  EXPECT_TRUE(ventana->isVisible()) << "start-up closed the program";
  EXPECT_TRUE(BDGeneral.IsOpen() && RsContribuyentes.IsOpen());
  return ventana->isVisible() && RsContribuyentes.IsOpen();
}

void OficinaPrograma::AnadirContribuyente(const QString& codigo, bool conSecciones) {
  jet::Recordset rs = BDGeneral.OpenRecordset("Contribuyentes", jet::dbOpenTable);
  rs.AddNew();
  rs.SetField("Codigo", codigo);
  IniCamposEdicion(rs);
  for (const auto& [columna, valor] : {std::pair{"Nif", "12345678Z"}, {"Apellido1", "GARCIA"}, {"Nombre", "ANA"},
                                       {"TributacionIRPF", "I-Individual"}})
    rs.SetField(columna, valor);
  rs.SetField("Apl2", 1);
  if (conSecciones) {
    for (const auto& [columna, valor] : {std::pair{"EstadoCivil", "S-Soltero"}, {"TipoVia", "CALLE"}, {"Domicilio", "MAYOR"},
                                         {"TipoNumeracion", "NUM"}, {"ComunidadAutonoma", "07"}})
      rs.SetField(columna, valor);
    rs.SetField("FechaNacimiento", QDate(1980, 5, 1));
  }
  rs.Update();
  RsContribuyentes.Requery();
}

namespace {

QString Nombre(const Camino& c) {
  return (c.menu ? QString::fromLatin1(c.menu) + u'_' : QStringLiteral("LbOp_")) + QString::number(c.indice);
}

}  // namespace

void OficinaPrograma::Recorrer(const Camino& c) {
  SCOPED_TRACE(Nombre(c).toStdString());
  QWidget* control = nullptr;
  QAction* accion = nullptr;
  if (c.menu) {
    auto* menu = ventana->findChild<QMenu*>(QString::fromLatin1(c.menu));
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions())
      if (a->objectName() == Nombre(c)) accion = a;
    ASSERT_NE(accion, nullptr);
  } else {
    control = ventana->LbOp(OpMenu{c.indice});
    ASSERT_NE(control, nullptr);
    ASSERT_FALSE(control->isHidden());
  }
  const bool habilitado = control ? control->isEnabled() : accion->isEnabled();
  const QString punta = control ? control->toolTip() : accion->toolTip();
  const bool disponible = c.abre != Abre::Nada && c.abre != Abre::Ajustes;
  EXPECT_EQ(habilitado, disponible);
  EXPECT_EQ(punta == kFuncionNoDisponible, c.abre == Abre::Nada) << punta.toStdString();

  LanzadorGrabado lanzador;
  Guion guion;
  const auto esperar = [&](Abre abre, const QString& que) {
    if (abre == Abre::Formulario) guion.Formulario(que, [](QDialog& d) { d.reject(); });
    if (abre == Abre::Mensaje) guion.MensajeQueContiene(que);
  };
  const QString que = QString::fromUtf8(c.que ? c.que : "");
  esperar(c.abre, que);
  esperar(c.luego, QString::fromUtf8(c.queLuego ? c.queLuego : ""));
  // As the user does: a click on the label, or the item picked in its popup.
  if (control) QTest::mouseClick(control, Qt::LeftButton);
  else accion->trigger();
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_TRUE(ventana->isVisible());
  if (c.abre == Abre::Menu) {
    auto* menu = ventana->findChild<QMenu*>(que);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
  }
  QStringList llamadas;
  for (const auto& l : lanzador.Llamadas()) llamadas << l.tipo + u' ' + (l.url.isEmpty() ? l.programa : l.url.toString());
  if (c.abre == Abre::Lanzador)
    EXPECT_TRUE(llamadas.size() == 1 && llamadas[0].contains(que)) << llamadas.join(" | ").toStdString();
  else
    EXPECT_TRUE(llamadas.isEmpty()) << llamadas.join(" | ").toStdString();
}

}  // namespace vex::prueba
