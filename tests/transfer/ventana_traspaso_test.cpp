// The year-transfer window over generated last-year databases: which codes a run carries, the
// log of their first run, the question about codes carried before, the limits, the opening of
// last year's files, the search grid over last year's register, its keys and the main menu's way
// in.
#include "transfer/ventana_traspaso.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

#include "calc/core/resultados.h"
#include "entry/register/brw_mnt.h"
#include "platform/base/texto_es.h"
#include "platform/jet/dao.h"
#include "platform/profile/secretos.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/configuracion.h"
#include "shell/consultas.h"
#include "shell/globales.h"
#include "shell/etiqueta_pulsable.h"
#include "shell/principal.h"
#include "tests/support/bases_programa.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"
#include "tests/support/nucleo/guion_errores.h"
#include "tests/support/pulsar.h"
#include "tests/transfer/anterior.h"
#include "tests/transfer/mensajes_prueba.h"

namespace vex {
namespace {


// The closing message of a run that carried that many taxpayers, with one family row each.
QString Final(int traspasados) {
  return kFinal + QString("\nContribuyentes traspasados: %1\nFilas copiadas: %1").arg(traspasados) +
         (traspasados ? " (1 tabla)" : "");
}
const QString kA = "000001", kB = "000002", kC = "000003";

void Tecla(QWidget* w, int tecla, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent e(QEvent::KeyPress, tecla, mods);
  QApplication::sendEvent(w, &e);
}

QString Pregunta(const QString& codigo, const QString& diaHora) {
  return "El código " + codigo + " ya existe.\nEste código se traspasó el " + diaHora +
         "\n\n¿Desea traspasarlo otra vez?";
}

class VentanaTraspaso : public prueba::ConEntorno {
 protected:
  void SetUp() override {
    FijarEspacioBD(&ws);
    ASSERT_TRUE(prueba::AbrirBasesPrograma(entorno));
    // Last year: A and B of this application, C of another one only.
    Traspaso t;
    prueba::Anterior anterior;
    ASSERT_TRUE(anterior.Abrir(ws, t));
    for (const auto& [codigo, apl, nombre] : {std::tuple{kA, 1, "ANA"}, {kB, 1, "BEATRIZ"}, {kC, 0, "CARMEN"}}) {
      t.generalAnterior.Execute(
          "INSERT INTO Contribuyentes (Codigo, Nif, Apellido1, Nombre, Apl2, TributacionIRPF, CambioDomicilio) "
          "VALUES (?, ?, 'GARCIA', ?, ?, 'I-Individual', 'Si')",
          {codigo, codigo + "Z", QString(nombre), apl});
      t.rentaAnterior.Execute("INSERT INTO MiembrosUF (Codigo, Nombre, Apellido1) VALUES (?, ?, 'GARCIA')",
                              {codigo, QString(nombre)});
    }
    anterior.Cerrar(t);
    // The temporary database Anterior leaves in the data folder is not last year's of the
    // user's temporary folder.
    QFile::remove(RutaDatos + QString::fromLatin1(ReglasTraspasoFy2022().temporalAnterior));
  }
  void TearDown() override {
    ventana.reset();
    CerrarBDs();
    FijarEspacioBD(nullptr);
  }

  // The window shown and past its first showing.
  TraspasoEjer& Abrir() {
    ventana = std::make_unique<TraspasoEjer>();
    ventana->show();
    ventana->Form_Activate();
    return *ventana;
  }
  void Limites(const QString& desde, const QString& hasta) {
    ventana->Cmp(0)->setText(desde);
    ventana->Cmp(1)->setText(hasta);
  }
  static jet::Valor Registro(const QString& codigo, const QString& campo) {
    jet::Recordset rs = BDGeneral.OpenRecordset("SELECT [" + campo + "] FROM Contribuyentes WHERE Codigo = ?",
                                                jet::dbOpenSnapshot, 0, {codigo});
    return rs.Eof() ? jet::Valor() : rs.Field(0);
  }
  static QStringList Miembros(const QString& codigo) {
    QStringList nombres;
    jet::Recordset rs =
        BDRenta.OpenRecordset("SELECT Nombre FROM MiembrosUF WHERE Codigo = ?", jet::dbOpenSnapshot, 0, {codigo});
    for (; !rs.Eof(); rs.MoveNext()) nombres << rs.Field(0).Texto();
    return nombres;
  }
  // CodigosTraspasados as code -> DiaHora.
  static std::map<QString, QString> Log() {
    std::map<QString, QString> log;
    jet::Recordset rs = BDRenta.OpenRecordset("SELECT Codigo, DiaHora FROM CodigosTraspasados", jet::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) log[rs.Field(0).Texto()] = rs.Field(1).Texto();
    return log;
  }
  // A run over all of last year's codes with the given boxes (and nothing else) scripted.
  void Ejecutar(prueba::Guion& g) {
    Limites("", "ZZZZZZZZZ");
    ventana->OpTraspaso();
    EXPECT_FALSE(g.Pendiente());
  }

  jet::Workspace ws;
  AccionesPrincipal acciones;
  std::unique_ptr<TraspasoEjer> ventana;
};

TEST(DiaHora, IsTheSpanishLongDateAndTheTimeOnTheTwentyFourHourClock) {
  EXPECT_EQ(DiaHoraTraspaso(QDateTime(QDate(2022, 12, 15), QTime(9, 5))),
            "jueves, 15 de diciembre de 2022 a las 09:05");
  EXPECT_EQ(DiaHoraTraspaso(QDateTime(QDate(2023, 1, 2), QTime(23, 59, 59))), "lunes, 2 de enero de 2023 a las 23:59");
}

TEST_F(VentanaTraspaso, LoadsWithTheEditionsYearsAndDefaults) {
  TraspasoEjer& v = Abrir();
  EXPECT_EQ(v.windowTitle(), "KWO - Traspaso de Datos del ejercicio 2022 al 2023");
  EXPECT_EQ(v.findChild<QLabel*>("LbAnio_0")->text(), "2022");
  EXPECT_EQ(v.findChild<QLabel*>("LbAnio_1")->text(), "2023");
  ASSERT_EQ(v.CbTras()->count(), 2);
  EXPECT_EQ(v.CbTras()->itemText(0), "Sólo datos identificativos");
  EXPECT_EQ(v.CbTras()->currentText(), "Todo excepto importes");
  EXPECT_TRUE(v.ChAviso()->isChecked());
  EXPECT_EQ(v.Cmp(0)->text(), "");
  EXPECT_EQ(v.Cmp(1)->text(), "ZZZZZZZZZ");
  EXPECT_EQ(v.Cmp(0)->maxLength(), 9);
  EXPECT_TRUE(v.Estado().generalAnterior.IsOpen());
  EXPECT_TRUE(v.Estado().rentaAnterior.IsOpen());
  EXPECT_FALSE(v.HayTemporalAnterior());
  EXPECT_FALSE(v.Estado().temporalAnterior.IsOpen());
}

TEST_F(VentanaTraspaso, EachEditionHasItsYearsOptionsAndRegisterMarks) {
  struct Caso {
    const Edicion* edicion;
    const char* titulo;
    QStringList opciones;
    int porDefecto;
    bool vaciaBorradores;
  };
  const QStringList dos{"Sólo datos identificativos", "Todo excepto importes"};
  const QString primera = "lunes, 2 de enero de 2023 a las 10:00";
  for (const Caso& c : {Caso{&EdicionFy2022(), "KWO - Traspaso de Datos del ejercicio 2022 al 2023", dos, 1, false},
                        Caso{&EdicionFy2021(), "KWO - Traspaso de Datos del ejercicio 2021 al 2022", dos, 1, false},
                        Caso{&EdicionFy2020(), "KWO - Traspaso de Datos del ejercicio 2020 al 2021", dos, 1, true},
                        Caso{&EdicionFy2019(), "KWO - Traspaso de Datos del ejercicio 2019 al 2020",
                             QStringList{"Todos los campos"} + dos, 2, true}}) {
    SCOPED_TRACE(c.titulo);
    const ReglasTraspaso* reglas = ReglasTraspasoDe(c.edicion->ejercicio);
    ASSERT_NE(reglas, nullptr);
    for (const char* nombre : {reglas->generalAnterior, reglas->rentaAnterior}) {
      const QString destino = RutaDatos + nombre, origen = RutaDatos + (nombre == reglas->generalAnterior ? "GEN22.MDB" : "KWO22.MDB");
      if (destino != origen) ASSERT_TRUE(QFile::copy(origen, destino)) << nombre;
    }
    // A carried before; this year's register row with its drafts and a change of address.
    BDRenta.Execute("DELETE * FROM CodigosTraspasados");
    BDRenta.Execute("INSERT INTO CodigosTraspasados (Codigo, DiaHora) VALUES (?, ?)", {kA, primera});
    BDGeneral.Execute("DELETE * FROM Contribuyentes");
    BDGeneral.Execute("INSERT INTO Contribuyentes (Codigo, BorradorDeclarante, BorradorConyuge, CambioDomicilio) "
                      "VALUES (?, 'REF1', 'REF2', 'Si')",
                      {kA});
    RsContribuyentes.Requery();
    ventana = std::make_unique<TraspasoEjer>(nullptr, *c.edicion);
    ventana->show();
    ventana->Form_Activate();
    EXPECT_EQ(ventana->windowTitle(), c.titulo);
    QStringList opciones;
    for (int i = 0; i < ventana->CbTras()->count(); ++i) opciones << ventana->CbTras()->itemText(i);
    EXPECT_EQ(opciones, c.opciones);
    EXPECT_EQ(ventana->CbTras()->currentIndex(), c.porDefecto);
    {
      prueba::Guion g;
      g.Mensaje(Pregunta(kA, primera), rb::No);
      g.Mensaje(Final(0));
      Limites(kA, kA);
      ventana->OpTraspaso();
      EXPECT_FALSE(g.Pendiente());
    }
    EXPECT_EQ(Registro(kA, "BorradorDeclarante").EsNulo(), c.vaciaBorradores);
    EXPECT_EQ(Registro(kA, "BorradorConyuge").EsNulo(), c.vaciaBorradores);
    EXPECT_EQ(Registro(kA, "CambioDomicilio").Texto(), "No");
    EXPECT_EQ(Log().at(kA), primera);
  }
}

TEST_F(VentanaTraspaso, ARunCarriesThisApplicationsCodesAndLogsEachOnce) {
  TraspasoEjer& v = Abrir();
  const QString antes = FechaLarga(QDate::currentDate());
  {
    prueba::Guion g;
    g.Mensaje(Final(2));
    Ejecutar(g);
  }
  const QString despues = FechaLarga(QDate::currentDate());
  EXPECT_TRUE(SituarContribuyente(kA));
  EXPECT_TRUE(SituarContribuyente(kB));
  EXPECT_FALSE(SituarContribuyente(kC));
  EXPECT_EQ(Miembros(kA), QStringList{"ANA"});
  EXPECT_EQ(Miembros(kB), QStringList{"BEATRIZ"});
  EXPECT_TRUE(Miembros(kC).isEmpty());
  const std::map<QString, QString> log = Log();
  ASSERT_EQ(log.size(), 2u);
  const QRegularExpression hora("^(.*) a las ([01][0-9]|2[0-3]):[0-5][0-9]$");
  for (const QString& codigo : {kA, kB}) {
    ASSERT_EQ(log.count(codigo), 1u) << codigo.toStdString();
    const QRegularExpressionMatch m = hora.match(log.at(codigo));
    ASSERT_TRUE(m.hasMatch()) << log.at(codigo).toStdString();
    EXPECT_TRUE(m.captured(1) == antes || m.captured(1) == despues) << m.captured(1).toStdString();
    EXPECT_EQ(Registro(codigo, "CambioDomicilio").Texto(), "No");
  }
  // The run leaves the window ready for another.
  EXPECT_TRUE(v.CmOp(0)->isEnabled());
  EXPECT_EQ(v.CmOp(1)->text(), "&Salir");
  EXPECT_FALSE(v.LbCod()->isVisible());
  EXPECT_FALSE(v.EnCurso());
}

TEST_F(VentanaTraspaso, ACodeCarriedBeforeIsAskedAbout) {
  const QString primera = "lunes, 2 de enero de 2023 a las 10:00";
  struct Caso {
    const char* nombre;
    int respuesta;
    bool copiado;    // this year's data of A carried again
    bool bSigue;     // the run went on with B
  };
  for (const Caso& c : {Caso{"Yes", rb::Si, true, true}, Caso{"No", rb::No, false, true},
                        Caso{"Cancel", rb::Cancelar, false, false}}) {
    SCOPED_TRACE(c.nombre);
    BDRenta.Execute("DELETE * FROM CodigosTraspasados");
    BDRenta.Execute("DELETE * FROM MiembrosUF");
    BDGeneral.Execute("DELETE * FROM Contribuyentes");
    RsContribuyentes.Requery();
    Abrir();
    {
      prueba::Guion g;
      g.Mensaje(Final(2));
      Ejecutar(g);
    }
    // A as the user left it this year, logged on another day; B not logged yet.
    BDRenta.Execute("UPDATE MiembrosUF SET Nombre = 'ANA MARIA' WHERE Codigo = ?", {kA});
    BDGeneral.Execute("UPDATE Contribuyentes SET CambioDomicilio = 'Si'");
    BDRenta.Execute("UPDATE CodigosTraspasados SET DiaHora = ? WHERE Codigo = ?", {primera, kA});
    BDRenta.Execute("DELETE * FROM CodigosTraspasados WHERE Codigo = ?", {kB});
    // Both have this year's data, which the user chooses to replace.
    {
      prueba::Guion g;
      Reemplazar(g);
      g.Mensaje(Pregunta(kA, primera), c.respuesta);
      const int copiados = (c.copiado ? 1 : 0) + (c.bSigue ? 1 : 0);
      g.Mensaje(Final(copiados) + ConDatos(0, copiados));
      Ejecutar(g);
    }
    EXPECT_EQ(Miembros(kA), QStringList{c.copiado ? "ANA" : "ANA MARIA"});
    const std::map<QString, QString> log = Log();
    EXPECT_EQ(log.at(kA), primera);
    EXPECT_EQ(log.count(kB), c.bSigue ? 1u : 0u);
    EXPECT_EQ(Registro(kA, "CambioDomicilio").Texto(), c.respuesta == rb::Cancelar ? "Si" : "No");
    EXPECT_EQ(Registro(kB, "CambioDomicilio").Texto(), c.bSigue ? "No" : "Si");
  }
}

TEST_F(VentanaTraspaso, WithoutTheWarningEveryCodeIsCarriedAgainAndKeepsItsFirstDate) {
  const QString primera = "lunes, 2 de enero de 2023 a las 10:00";
  TraspasoEjer& v = Abrir();
  {
    prueba::Guion g;
    g.Mensaje(Final(2));
    Ejecutar(g);
  }
  BDRenta.Execute("UPDATE MiembrosUF SET Nombre = 'OTRA'");
  BDRenta.Execute("UPDATE CodigosTraspasados SET DiaHora = ?", {primera});
  v.ChAviso()->setChecked(false);
  {
    prueba::Guion g;
    Reemplazar(g);
    g.Mensaje(Final(2) + ConDatos(0, 2));
    Ejecutar(g);
  }
  EXPECT_EQ(Miembros(kA), QStringList{"ANA"});
  EXPECT_EQ(Miembros(kB), QStringList{"BEATRIZ"});
  const std::map<QString, QString> log = Log();
  EXPECT_EQ(log.at(kA), primera);
  EXPECT_EQ(log.at(kB), primera);
}

TEST_F(VentanaTraspaso, TheLimitsSelectTheCodesAsText) {
  struct Caso {
    const char* desde;
    const char* hasta;
    QStringList carried;
    const char* mensaje;
  };
  const char* const kNinguno = "No existen códigos entre los límites seleccionados.";
  for (const Caso& c : {Caso{"", "", {}, "Se ha de informar algún valor entre los límites."},
                        Caso{"  ", " ", {}, "Se ha de informar algún valor entre los límites."},
                        Caso{" 000002 ", "ZZZZZZZZZ", {kB}, nullptr},
                        Caso{"000001", "000001", {kA}, nullptr},
                        Caso{"", "000001", {kA}, nullptr},
                        Caso{"000003", "000003", {}, kNinguno},
                        Caso{"000009", "", {}, kNinguno},
                        Caso{"B", "A", {}, kNinguno}}) {
    SCOPED_TRACE(std::string(c.desde) + ".." + c.hasta);
    BDRenta.Execute("DELETE * FROM CodigosTraspasados");
    BDRenta.Execute("DELETE * FROM MiembrosUF");
    BDGeneral.Execute("DELETE * FROM Contribuyentes");
    RsContribuyentes.Requery();
    TraspasoEjer& v = Abrir();
    {
      prueba::Guion g;
      g.Mensaje(c.mensaje ? QString(c.mensaje) : Final(int(c.carried.size())));
      Limites(c.desde, c.hasta);
      v.OpTraspaso();
      EXPECT_FALSE(g.Pendiente());
    }
    QStringList logged;
    for (const auto& entrada : Log()) logged << entrada.first;
    EXPECT_EQ(logged, c.carried);
    for (const QString& codigo : {kA, kB, kC}) EXPECT_EQ(SituarContribuyente(codigo), c.carried.contains(codigo));
  }
}

TEST_F(VentanaTraspaso, EnterInHastaRunsAndInDesdeMovesOn) {
  TraspasoEjer& v = Abrir();
  QApplication::setActiveWindow(&v);
  v.Cmp(0)->setFocus();
  Tecla(v.Cmp(0), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(v.Cmp(1)->hasFocus());
  EXPECT_TRUE(Log().empty());
  {
    prueba::Guion g;
    g.Mensaje(Final(2));
    Tecla(v.Cmp(1), Qt::Key_Enter);
    EXPECT_FALSE(g.Pendiente());
  }
  EXPECT_EQ(Log().size(), 2u);
}

TEST_F(VentanaTraspaso, EnterInTheOptionListMovesOnAndCtrlLSearches) {
  TraspasoEjer& v = Abrir();
  QApplication::setActiveWindow(&v);
  v.CbTras()->setFocus();
  QApplication::processEvents();
  Tecla(v.CbTras(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(v.ChAviso()->hasFocus());
  EXPECT_EQ(v.CbTras()->currentIndex(), 1);
  v.Cmp(0)->setFocus();
  QApplication::processEvents();
  {
    prueba::Guion g;
    g.Formulario("BrwMnt", [](QDialog& d) {
      auto& brw = static_cast<BrwMnt&>(d);
      brw.MoverData("SIG");
      brw.RetornaValor();
    });
    Tecla(v.Cmp(0), Qt::Key_L, Qt::ControlModifier);
    EXPECT_FALSE(g.Pendiente());
  }
  EXPECT_EQ(v.Cmp(0)->text(), kB);
}

TEST_F(VentanaTraspaso, ACodeBoxTakesTheFrameAndTheSearchPicture) {
  TraspasoEjer& v = Abrir();
  QApplication::setActiveWindow(&v);
  auto* marco = v.findChild<QWidget*>("ShCmp");
  ASSERT_NE(marco, nullptr);
  for (int i : {1, 0}) {
    v.Cmp(i)->setFocus();
    QApplication::processEvents();
    const QRect c = v.Cmp(i)->geometry();
    EXPECT_TRUE(marco->isVisible());
    EXPECT_EQ(marco->geometry(), c.adjusted(-1, -1, 1, 1));
    EXPECT_TRUE(v.ImBrw()->isVisible());
    EXPECT_EQ(v.ImBrw()->pos(), QPoint(c.right() + 1 + 3, c.y() - 1));
    EXPECT_EQ(v.ImBrw()->property("Tag").toString(), QString::number(i));
    EXPECT_EQ(v.Cmp(i)->selectedText(), v.Cmp(i)->text());
  }
  v.ChAviso()->setFocus();
  QApplication::processEvents();
  EXPECT_FALSE(marco->isVisible());
  EXPECT_FALSE(v.ImBrw()->isVisible());
}

TEST_F(VentanaTraspaso, ACodeWithThisYearsDataIsLeftOutUnlessTheUserReplacesIt) {
  struct Caso {
    const char* nombre;
    int tecla, boton;
    bool reemplaza, cancela;
  };
  for (const Caso& c : {Caso{"Enter", Qt::Key_Return, -1, false, false},
                        Caso{"Omitirlos clicked", 0, 0, false, false},
                        Caso{"Reemplazarlos clicked", 0, 1, true, false},
                        Caso{"Escape", Qt::Key_Escape, -1, false, true},
                        Caso{"Cancelar clicked", 0, 2, false, true}}) {
    SCOPED_TRACE(c.nombre);
    BDRenta.Execute("DELETE * FROM CodigosTraspasados");
    BDRenta.Execute("DELETE * FROM MiembrosUF");
    BDRenta.Execute("DELETE * FROM [Rendimientos Trabajo]");
    BDGeneral.Execute("DELETE * FROM Contribuyentes");
    // This year A is in the register with a child and a job typed in; B is not there yet.
    BDGeneral.Execute("INSERT INTO Contribuyentes (Codigo, Nombre, CambioDomicilio) VALUES (?, 'ANA', 'Si')", {kA});
    RsContribuyentes.Requery();
    BDRenta.Execute("INSERT INTO MiembrosUF (Codigo, Nombre, Parentesco) VALUES (?, 'HIJO NUEVO', 'Hijo/a')", {kA});
    BDRenta.Execute("INSERT INTO [Rendimientos Trabajo] (Codigo, EntidadPagadora) VALUES (?, 'ACME')", {kA});
    Abrir();
    QString listados;
    {
      prueba::Guion g;
      Responder(g, &listados, c.tecla, c.boton);
      if (!c.cancela) g.Mensaje(Final(c.reemplaza ? 2 : 1) + ConDatos(c.reemplaza ? 0 : 1, c.reemplaza ? 1 : 0));
      Ejecutar(g);
    }
    EXPECT_EQ(listados, kA);
    EXPECT_EQ(Miembros(kA), c.reemplaza ? QStringList{"ANA"} : QStringList{"HIJO NUEVO"});
    jet::Recordset trabajo = BDRenta.OpenRecordset("SELECT EntidadPagadora FROM [Rendimientos Trabajo] WHERE Codigo = ?",
                                                   jet::dbOpenSnapshot, 0, {kA});
    EXPECT_EQ(trabajo.RecordCount(), c.reemplaza ? 0 : 1);
    EXPECT_EQ(Registro(kA, "CambioDomicilio").Texto(), c.reemplaza ? "No" : "Si");
    EXPECT_EQ(Registro(kA, "TributacionIRPF").Texto(), c.reemplaza ? "." : "");
    // B, without data of this year, is carried unless the run was cancelled.
    EXPECT_EQ(Miembros(kB), c.cancela ? QStringList{} : QStringList{"BEATRIZ"});
    EXPECT_EQ(SituarContribuyente(kB), !c.cancela);
    const std::map<QString, QString> log = Log();
    EXPECT_EQ(log.count(kA), c.reemplaza ? 1u : 0u);
    EXPECT_EQ(log.count(kB), c.cancela ? 0u : 1u);
    EXPECT_FALSE(ventana->EnCurso());
    EXPECT_TRUE(ventana->CmOp(0)->isEnabled());
  }
}

TEST(PreguntaConDatos, ListsTheFirstCodesAndHowManyMoreAndTakesTheKeysAndButtons) {
  QStringList muchos;
  for (int i = 0; i < TraspasoConDatos::kMaximoCodigos + 2; ++i) muchos << QString("C%1").arg(i, 5, 10, QChar('0'));
  {
    TraspasoConDatos p(muchos);
    const QStringList lineas = p.findChild<QPlainTextEdit*>("TxCodigos")->toPlainText().split('\n');
    ASSERT_EQ(lineas.size(), TraspasoConDatos::kMaximoCodigos + 1);
    EXPECT_EQ(lineas.front(), "C00000");
    EXPECT_EQ(lineas[TraspasoConDatos::kMaximoCodigos - 1], "C00499");
    EXPECT_EQ(lineas.back(), "y 2 más");
    EXPECT_TRUE(p.findChild<QLabel*>("LbConDatos")->text().startsWith("Los 502 códigos siguientes ya tienen datos"));
  }
  TraspasoConDatos uno(QStringList{"X"});
  EXPECT_EQ(uno.findChild<QPlainTextEdit*>("TxCodigos")->toPlainText(), "X");
  EXPECT_TRUE(uno.findChild<QLabel*>("LbConDatos")->text().startsWith("El código siguiente ya tiene datos"));
  using R = TraspasoConDatos::Respuesta;
  struct Caso {
    const char* nombre;
    std::function<void(TraspasoConDatos&)> hacer;
    std::optional<R> eleccion;
  };
  const auto tecla = [](int t, bool enLista) {
    return [=](TraspasoConDatos& p) {
      QWidget* w = enLista ? p.findChild<QPlainTextEdit*>("TxCodigos") : p.focusWidget();
      if (enLista) w->setFocus();
      QApplication::processEvents();
      Tecla(w ? w : &p, t);
    };
  };
  const auto boton = [](int i) { return [=](TraspasoConDatos& p) { prueba::Pulsar(*p.CmOp(i)); }; };
  for (const Caso& c : {Caso{"Enter", tecla(Qt::Key_Return, false), R::Omitir},
                        Caso{"Enter in the list", tecla(Qt::Key_Enter, true), R::Omitir},
                        Caso{"Escape", tecla(Qt::Key_Escape, false), std::nullopt},
                        Caso{"Omitirlos", boton(0), R::Omitir},
                        Caso{"Reemplazarlos", boton(1), R::Reemplazar},
                        Caso{"Cancelar", boton(2), std::nullopt}}) {
    SCOPED_TRACE(c.nombre);
    TraspasoConDatos p(muchos);
    p.show();
    QApplication::setActiveWindow(&p);
    QApplication::processEvents();
    c.hacer(p);
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(p.Eleccion(), c.eleccion);
  }
}

TEST_F(VentanaTraspaso, ACodeWhoseLogFailsIsNotHalfCarried) {
  // This year's log takes no date as the run writes it.
  BDRenta.Execute("ALTER TABLE CodigosTraspasados DROP COLUMN DiaHora");
  BDRenta.Execute("ALTER TABLE CodigosTraspasados ADD COLUMN DiaHora TEXT(5)");
  TraspasoEjer& v = Abrir();
  prueba::GuionErrores errores;
  errores.Informe([](const prueba::GuionErrores::Entrada& e) { EXPECT_EQ(e.rutina, "OpTraspaso()"); });
  {
    // The run ends at the error, without its closing message.
    prueba::Guion g;
    Ejecutar(g);
  }
  EXPECT_FALSE(errores.Pendiente());
  EXPECT_TRUE(Miembros(kA).isEmpty());
  EXPECT_FALSE(SituarContribuyente(kA));
  EXPECT_TRUE(Log().empty());
  EXPECT_FALSE(v.EnCurso());
  EXPECT_TRUE(v.CmOp(0)->isEnabled());
}

TEST_F(VentanaTraspaso, CancelStopsAfterTheCodeInHand) {
  TraspasoEjer& v = Abrir();
  bool enCurso = false;
  // Pressed as soon as the window answers, which is after the first code.
  QTimer::singleShot(0, &v, [&] {
    enCurso = v.EnCurso();
    EXPECT_EQ(v.CmOp(1)->text(), "&Cancelar");
    EXPECT_FALSE(v.CmOp(0)->isEnabled());
    v.CmOp(1)->click();
  });
  {
    prueba::Guion g;
    g.Mensaje(Final(1));
    Ejecutar(g);
  }
  EXPECT_TRUE(enCurso);
  EXPECT_TRUE(SituarContribuyente(kA));
  EXPECT_FALSE(SituarContribuyente(kB));
  EXPECT_EQ(Log().size(), 1u);
  // The window stays for another run.
  EXPECT_TRUE(v.isVisible());
  EXPECT_EQ(v.CmOp(1)->text(), "&Salir");
}

TEST_F(VentanaTraspaso, ACodeThatFailsIsListedAndTheRunGoesOn) {
  // Last year's family table held longer names than this year's takes.
  {
    jet::Database renta = ws.OpenDatabase(RutaDatos + "KWO22.MDB", false, false, ConexionBD());
    renta.Execute("ALTER TABLE MiembrosUF DROP COLUMN Nombre");
    renta.Execute("ALTER TABLE MiembrosUF ADD COLUMN Nombre TEXT(80)");
    renta.Execute("UPDATE MiembrosUF SET Nombre = ? WHERE Codigo = ?", {QString(60, 'X'), kA});
    renta.Execute("UPDATE MiembrosUF SET Nombre = 'BEATRIZ' WHERE Codigo = ?", {kB});
    renta.Close();
  }
  TraspasoEjer& v = Abrir();
  prueba::GuionErrores errores;
  errores.Informe();
  {
    prueba::Guion g;
    g.Mensaje(Final(1) + "\n\nNo se han podido traspasar:\n000001");
    Ejecutar(g);
  }
  EXPECT_FALSE(errores.Pendiente());
  EXPECT_EQ(v.Fallidos(), QStringList{kA});
  EXPECT_TRUE(Miembros(kA).isEmpty());
  EXPECT_EQ(Miembros(kB), QStringList{"BEATRIZ"});
  // Not logged: a later run offers it as new.
  const std::map<QString, QString> log = Log();
  EXPECT_EQ(log.count(kA), 0u);
  EXPECT_EQ(log.count(kB), 1u);
}

TEST_F(VentanaTraspaso, WithoutLastYearsDetailDatabaseThereIsNothingToCarry) {
  ASSERT_TRUE(QFile::remove(RutaDatos + "KWO22.MDB"));
  prueba::Guion g;
  g.Mensaje("No es necesario realizar el traspaso de datos.");
  TraspasoEjer& v = Abrir();
  EXPECT_FALSE(g.Pendiente());
  EXPECT_FALSE(v.isVisible());
  EXPECT_FALSE(v.Estado().generalAnterior.IsOpen());
}

TEST_F(VentanaTraspaso, LastYearsFilesThatCannotBeOpenedAreNamedAndNothingStaysOpen) {
  struct Caso {
    const char* nombre;
    std::function<void()> preparar;
    const char* fichero;
    int numero;
  };
  const QString general = RutaDatos + "GEN22.MDB", renta = RutaDatos + "KWO22.MDB";
  // In this order: the detail database fails once the general one has opened.
  const std::vector<Caso> casos{
      {"other password", [&] {
         jet::Database db = ws.OpenDatabase(renta, false, false, ConexionBD());
         db.NewPassword(ClaveBaseDatos(), "otra-clave");
         db.Close();
       }, "KWO22.MDB", 3031},
      {"missing general", [&] { QFile::remove(general); }, "GEN22.MDB", 3024},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    c.preparar();
    prueba::GuionErrores errores;
    errores.Informe([&](const prueba::GuionErrores::Entrada& e) {
      EXPECT_EQ(e.rutina, "AbrirBDTras%()");
      EXPECT_EQ(e.numero, c.numero);
      ASSERT_TRUE(e.fichero.has_value());
      EXPECT_TRUE(e.fichero->endsWith(QString("/") + c.fichero)) << e.fichero->toStdString();
    });
    TraspasoEjer& v = Abrir();
    EXPECT_FALSE(errores.Pendiente());
    EXPECT_FALSE(v.isVisible());
    EXPECT_FALSE(v.Estado().generalAnterior.IsOpen());
    EXPECT_FALSE(v.Estado().rentaAnterior.IsOpen());
    EXPECT_TRUE(BDRenta.IsOpen());
    EXPECT_TRUE(Log().empty());
  }
}

TEST_F(VentanaTraspaso, LastYearsFilesAreFoundWhateverTheCaseOfTheirNames) {
  ASSERT_TRUE(QFile::rename(RutaDatos + "GEN22.MDB", RutaDatos + "gen22.mdb"));
  ASSERT_TRUE(QFile::rename(RutaDatos + "KWO22.MDB", RutaDatos + "Kwo22.Mdb"));
  {
    jet::Database temp = ws.CreateDatabase(DirectorioTemporal() + "vextemp22.mdb");
    ASSERT_TRUE(CrearResultados(temp) && CrearOtrosResultados(temp));
    temp.Close();
  }
  TraspasoEjer& v = Abrir();
  EXPECT_TRUE(v.Estado().generalAnterior.IsOpen());
  EXPECT_TRUE(v.Estado().rentaAnterior.IsOpen());
  EXPECT_TRUE(v.HayTemporalAnterior());
  EXPECT_TRUE(v.Estado().temporalAnterior.IsOpen());
  EXPECT_TRUE(v.Estado().generalAnterior.Name().endsWith("/gen22.mdb"));
  {
    prueba::Guion g;
    g.Mensaje(Final(2));
    Ejecutar(g);
  }
  EXPECT_EQ(Log().size(), 2u);
  // Closing lets last year's files go and keeps this year's.
  v.close();
  EXPECT_FALSE(v.Estado().temporalAnterior.IsOpen());
  EXPECT_FALSE(v.Estado().generalAnterior.IsOpen());
  EXPECT_TRUE(BDRenta.IsOpen());
}

TEST_F(VentanaTraspaso, TheSearchGridShowsLastYearsCodesOfThisApplication) {
  TraspasoEjer& v = Abrir();
  QString titulo;
  QStringList codigos, ordenados;
  prueba::Guion g;
  g.Formulario("BrwMnt", [&](QDialog& d) {
    auto& brw = static_cast<BrwMnt&>(d);
    titulo = brw.windowTitle();
    QAbstractItemModel* m = brw.Grid()->model();
    EXPECT_EQ(m->columnCount(), 5);
    EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), "2º Apellido");
    for (int r = 0; r < m->rowCount(); ++r) codigos << m->index(r, 0).data().toString();
    // A heading sorts on last year's register too (downwards on the column already sorted).
    brw.Ordenar(0);
    for (int r = 0; r < m->rowCount(); ++r) ordenados << m->index(r, 0).data().toString();
    brw.RetornaValor();
  });
  v.Cmp(1)->setFocus();
  QApplication::processEvents();
  v.ImBrw_Click();
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(titulo, "Búsqueda de Clientes en el ejercicio 2022  (sólo de esta aplicación)");
  EXPECT_EQ(codigos, (QStringList{kA, kB}));
  EXPECT_EQ(ordenados, (QStringList{kB, kA}));
  // The chosen row (the first after sorting downwards) into the box the picture stood by.
  EXPECT_EQ(v.Cmp(1)->text(), kB);
  EXPECT_EQ(v.Cmp(0)->text(), "");
}

TEST_F(VentanaTraspaso, TheSearchGridWithNoCodeToShow) {
  {
    jet::Database general = ws.OpenDatabase(RutaDatos + "GEN22.MDB", false, false, ConexionBD());
    general.Execute("UPDATE Contribuyentes SET Apl2 = 0");
    general.Close();
  }
  TraspasoEjer& v = Abrir();
  prueba::Guion g;
  g.Mensaje("No existe información a presentar.");
  EXPECT_EQ(v.BrwLlamadaTE("EntradaDatos"), "");
  EXPECT_FALSE(g.Pendiente());
}

TEST_F(VentanaTraspaso, TheMainMenuOpensItWhenLastYearsDetailDatabaseIsThere) {
  acciones.TraspasoEjer = [] { Modal<TraspasoEjer>(); };
  auto w = ArrancarPrograma(acciones);
  w->ActualizarTraspaso();
  ASSERT_TRUE(w->LbOp(OpMenu::TraspasoDatos)->isEnabled());
  std::vector<QString> titulos;
  {
    prueba::Guion g;
    auto ver = [&](QDialog& d) {
      auto& v = static_cast<TraspasoEjer&>(d);
      v.Form_Activate();
      titulos.push_back(v.windowTitle());
      EXPECT_TRUE(v.Estado().rentaAnterior.IsOpen());
      v.CmOp(1)->click();
    };
    g.Formulario("TraspasoEjer", ver).Formulario("TraspasoEjer", ver);
    w->LbOp_Click(OpMenu::TraspasoDatos);
    Tecla(w.get(), Qt::Key_F2);
    EXPECT_FALSE(g.Pendiente());
  }
  EXPECT_EQ(titulos.size(), 2u);
  w->CerrarSinPreguntar();
}

}  // namespace
}  // namespace vex
