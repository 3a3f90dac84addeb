// The taxpayer file over the program's databases: one part printed into a PDF file read back or
// shown on screen, the window's printing after one printer choice and its closing message, the
// release of the reports, main-menu entry 9 and the card operation of a section form.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "entry/engine/entrada_abierta.h"
#include "entry/engine/busqueda.h"
#include "entry/engine/formulario_mnt.h"
#include "entry/engine/secciones.h"
#include "entry/sections/secciones_simples.h"
#include "platform/base/informe_errores.h"
#include "platform/base/texto_es.h"
#include "platform/print/impresora.h"
#include "platform/print/vista_informe.h"
#include "results/ficha.h"
#include "results/ficha_informes.h"
#include "results/informes.h"
#include "shell/bases_datos.h"
#include "shell/colores.h"
#include "shell/configuracion.h"
#include "shell/menu_iconos.h"
#include "shell/principal.h"
#include "tests/entry/register/eleccion_busqueda.h"
#include "tests/support/bases_programa.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"
#include "tests/support/pdf.h"
#include "tests/results/comun.h"

namespace vex::prueba {
namespace {


class FichaContribuyente : public ConEntorno {
 protected:
  void SetUp() override {
    FijarEspacioBD(&ws);
    ASSERT_TRUE(AbrirBasesPrograma(entorno));
    GrabarIni("VEX.INI", "General", "NombreDespacho", kDespacho);
    SegundosEntreApartados = 0;
    Contribuyente("T1", "GARCIA", "LOPEZ", "JUAN", "");
    Contribuyente("T2", "RUIZ", "GIL", "ANA", "16");
    FijarTituloAplicacion("VEX Renta 2022");
  }
  void TearDown() override {
    ImprimirEnPdf(QString());
    LiberarInformesFicha();
    SegundosEntreApartados = 2;
    deKwo().CerrarTodos();
    DescargarMenuConIconos();
    CerrarBDs();
    BDTemporal.Close();  // opened by the tests that need a listing's record set
    BDTemporal = jet::Database();
    FijarEspacioBD(nullptr);
  }
  void Comunidad(const QString& codigo, const QString& comunidad) {
    BDGeneral.Execute("UPDATE Contribuyentes SET ComunidadAutonoma = ? WHERE Codigo = ?", {comunidad, codigo});
    RsContribuyentes.Requery();
  }
  void Contribuyente(const QString& codigo, const QString& ap1, const QString& ap2, const QString& nombre,
                     const QString& comunidad) {
    BDGeneral.Execute(
        "INSERT INTO Contribuyentes (Codigo, Apellido1, Apellido2, Nombre, Nif, Apl2) VALUES (?, ?, ?, ?, '11111111H', 1)",
        {codigo, ap1, ap2, nombre});
    if (!comunidad.isEmpty()) Comunidad(codigo, comunidad);
    RsContribuyentes.Requery();
  }
  void Trabajo(const QString& codigo, const QString& entidad, double ingresos) {
    BDRenta.Execute(
        "INSERT INTO [Rendimientos Trabajo] (Codigo, EntidadPagadora, Ingresos, Perceptor, Calcular, AEAT) "
        "VALUES (?, ?, ?, 'D-Declarante', 'Sí', 1)",
        {codigo, entidad, ingresos});
  }
  void Autonomica(int comunidad, const QString& codigo, const QString& descripcion, const QString& columna = {},
                  double importe = 0) {
    const QString tabla = QString("[Autonomicas%1]").arg(comunidad, 2, 10, QChar('0'));
    if (columna.isEmpty())
      BDRenta.Execute("INSERT INTO " + tabla + " (Codigo, Descripcion, Perceptor1) VALUES (?, ?, 'D')", {codigo, descripcion});
    else
      BDRenta.Execute("INSERT INTO " + tabla + " (Codigo, Descripcion, Perceptor1, [" + columna + "]) VALUES (?, ?, 'D', ?)",
                      {codigo, descripcion, importe});
  }
  QString Ruta(const QString& nombre) { return entorno.Temporal() + nombre; }
  // One part printed (no dialog) into a file; what it printed, read back.
  DocumentoPdf Parte(int indice, const QString& codigo, const QString& comunidad, SalidaParte esperada,
                     const QString& linea = {}) {
    const QString ruta = Ruta(QString("parte%1.pdf").arg(++partes));
    ImprimirEnPdf(ruta);
    EXPECT_EQ(ListarSubFicha(indice, codigo, linea.isEmpty() ? codigo + " - GARCIA LOPEZ JUAN" : linea, false, false,
                             comunidad),
              esperada)
        << indice << " " << comunidad.toStdString();
    return LeerPdf(ruta);
  }
  static bool Cerrados() {
    for (ComandoInforme& c : deKwo().Comandos())
      if (c.Abierto() && c.Nombre() != "ResDecla") return false;
    return true;
  }

  jet::Workspace ws;
  int partes = 0;
};

TEST_F(FichaContribuyente, APartPrintsOneDetailBandPerRowUnderItsHeaderAndFooter) {
  for (const char* e : {"EMPRESA UNO", "EMPRESA DOS", "EMPRESA TRES"}) Trabajo("T1", e, 1905.5);
  Trabajo("T2", "OTRA EMPRESA", 10);
  const DocumentoPdf d = Parte(2, "T1", "00", SalidaParte::Impresa);
  ASSERT_EQ(d.paginas, 1);
  const QString t = d.Compacto();
  for (const char* e : {"EMPRESA UNO", "EMPRESA DOS", "EMPRESA TRES"}) EXPECT_EQ(t.count(e), 1) << e;
  EXPECT_FALSE(t.contains("OTRA EMPRESA"));
  EXPECT_EQ(t.count("1.905,50"), 3);
  EXPECT_EQ(t.count("Entidad pagadora"), 3) << "a caption per band";
  for (const char* s : {"Rendimientos del Trabajo", "Listado Ficha Contribuyentes - KWO", "Código T1 - GARCIA LOPEZ JUAN",
                        "Asesores Prueba SL", "D-Declarante"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
  EXPECT_TRUE(t.contains(FechaLarga(QDate::currentDate())));
  const auto& abiertos = InformesFichaAbiertos();
  ASSERT_TRUE(abiertos.count("FTrabajo"));
  EXPECT_EQ(abiertos.at("FTrabajo").caption, "Ficha - Rendimientos del Trabajo");
  EXPECT_TRUE(deKwo().Comando("Trabajo").Abierto()) << "kept until the file's release";
}

TEST_F(FichaContribuyente, PartsAlwaysPrintedKeepTheirFrameWithoutRows) {
  for (const ParteFicha& p : PartesFicha()) {
    if (p.soloConFilas || p.indice == 0 || p.indice == 12) continue;
    SCOPED_TRACE(p.informe);
    const DocumentoPdf d = Parte(p.indice, "T1", "00", SalidaParte::Impresa);
    ASSERT_EQ(d.paginas, 1);
    const QString t = d.Compacto();
    EXPECT_TRUE(t.contains(QString::fromUtf8(p.titulo)));
    EXPECT_TRUE(t.contains("Listado Ficha Contribuyentes - KWO"));
    EXPECT_TRUE(t.contains("Código T1 - GARCIA LOPEZ JUAN"));
    EXPECT_TRUE(t.contains(kDespacho));
    EXPECT_TRUE(t.contains(FechaLarga(QDate::currentDate())));
    // No detail band: not even the first caption.
    Informe inf = InformeFicha(p.informe);
    EXPECT_FALSE(t.contains(inf.Control("Detalle", "Label1")->texto));
  }
}

TEST_F(FichaContribuyente, TheTaxpayerPartsHeaderHoldsTheCodeAlone) {
  const DocumentoPdf d = Parte(0, "T1", "00", SalidaParte::Impresa);
  const QString t = d.Compacto();
  EXPECT_TRUE(t.contains("Código T1")) << t.toStdString();
  EXPECT_FALSE(t.contains("Código T1 - ")) << t.toStdString();
  for (const char* s : {"Contribuyente", "GARCIA LOPEZ, JUAN", "11111111H", "Apellidos y nombre", "Dirección",
                        "Datos del representante"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
}

TEST_F(FichaContribuyente, PartsPrintedOnlyWithRowsAndCommunitiesWithoutAReportGiveNothing) {
  const std::tuple<int, const char*> casos[] = {{9, "00"},  {11, "00"}, {14, "00"}, {12, "00"}, {12, ""},
                                                {12, "20"}, {12, "1"},  {12, "0'"}, {12, "1A"}, {15, "00"},
                                                {-1, "00"}};
  for (const auto& [indice, comunidad] : casos) {
    const DocumentoPdf d = Parte(indice, "T1", comunidad, SalidaParte::Omitida);
    EXPECT_EQ(d.paginas, 0) << indice << " " << comunidad;
  }
  EXPECT_TRUE(InformesFichaAbiertos().empty());
  // With a row the same parts print.
  BDRenta.Execute("INSERT INTO [Ganancias Patrimoniales] (Codigo, Descripcion) VALUES ('T1', 'FONDO ALFA')");
  EXPECT_TRUE(Parte(9, "T1", "00", SalidaParte::Impresa).Compacto().contains("FONDO ALFA"));
}

TEST_F(FichaContribuyente, RegionalPartsOfTheCommunity) {
  Autonomica(14, "T1", "DONATIVO NAVARRA");
  QString t = Parte(12, "T1", "14", SalidaParte::Impresa).Compacto();
  for (const char* s : {"Deducciones Autonómicas", "DONATIVO NAVARRA", "NAVARRA - SIN DEDUCCIONES AUTONOMICAS",
                        "1r.Titular", "2º Titular", "Descripción", "Cálculo"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
  // Without a row only the frame: the notice stands in the detail band.
  t = Parte(12, "T2", "14", SalidaParte::Impresa, "T2 - RUIZ GIL ANA").Compacto();
  EXPECT_TRUE(t.contains("Código T2 - RUIZ GIL ANA"));
  EXPECT_FALSE(t.contains("SIN DEDUCCIONES"));

  AsignaColorAPL(0);
  Autonomica(16, "T2", "ALQUILER JOVEN", "AlquilerRioja", 1234.5);
  t = Parte(12, "T2", "16", SalidaParte::Impresa, "T2 - RUIZ GIL ANA").Compacto();
  EXPECT_TRUE(t.contains("1.234,50")) << t.toStdString();
  EXPECT_TRUE(SinBlancos(t).contains("LARIOJA"));
  const Informe& rioja = InformesFichaAbiertos().at("FDedAuto16");
  EXPECT_EQ(ColorAWindows(const_cast<Informe&>(rioja).Control("Detalle", "Lb1601")->colorTexto), 4922369);
  EXPECT_EQ(ColorAWindows(const_cast<Informe&>(rioja).Control("Detalle", "Tx1601")->colorBorde), 16052192);
  // The regional record sets are closed before a regional part opens its own.
  EXPECT_TRUE(deKwo().Comando("DedAuto16").Abierto());
  EXPECT_FALSE(deKwo().Comando("DedAuto14").Abierto());
  AsignaColorAPL(1);
}

TEST_F(FichaContribuyente, OnScreenThePartIsShownWithTheExportFormats) {
  Trabajo("T1", "EMPRESA UNO", 100);
  QString titulo, tag;
  std::size_t formatos = 0;
  {
    Guion g;
    g.Formulario("VistaInforme", [&](QDialog& v) {
      titulo = v.windowTitle();
      tag = static_cast<VistaInforme&>(v).InformeMostrado().tag;
      formatos = InformesFichaAbiertos().at("FTrabajo").formatos.size();
    });
    EXPECT_EQ(ListarSubFicha(2, "T1", "T1 - X", true, true, ""), SalidaParte::Impresa);
  }
  EXPECT_EQ(titulo, "Ficha - Rendimientos del Trabajo");
  EXPECT_EQ(tag, titulo);
  EXPECT_EQ(formatos, 2u);
}

// The record sets a printed part keeps until the file's release close with the databases; the
// part prints again, afresh, once they are open again.
TEST_F(FichaContribuyente, TheDatabasesClosingClosesThePartsRecordSetsAndThePartPrintsAgain) {
  Trabajo("T1", "EMPRESA UNO", 100);
  Parte(0, "T1", "00", SalidaParte::Impresa);
  Parte(2, "T1", "00", SalidaParte::Impresa);
  ASSERT_TRUE(deKwo().Comando("Trabajo").Abierto());
  ASSERT_TRUE(deKwo().Comando("Contribuyentes").Abierto());
  CerrarBDs();
  EXPECT_TRUE(Cerrados());
  ASSERT_EQ(AbrirBDs(), -1);
  Trabajo("T1", "EMPRESA DOS", 200);
  const QString t = Parte(2, "T1", "00", SalidaParte::Impresa).Compacto();
  EXPECT_TRUE(t.contains("EMPRESA UNO")) << t.toStdString();
  EXPECT_TRUE(t.contains("EMPRESA DOS")) << t.toStdString();
  EXPECT_TRUE(deKwo().Comando("Trabajo").Abierto());
}

TEST_F(FichaContribuyente, AFailingStatementIsReportedAndReleasesTheFile) {
  Parte(0, "T1", "00", SalidaParte::Impresa);
  ASSERT_FALSE(InformesFichaAbiertos().empty());
  BDRenta.Execute("DROP TABLE [Rendimientos Trabajo]");
  RegistroErrores registro;
  {
    InformeEnCurso enCurso(&registro);
    const DocumentoPdf d = Parte(2, "T1", "00", SalidaParte::Fallida);
    EXPECT_EQ(d.paginas, 0);
  }
  ASSERT_EQ(registro.Entradas().size(), 1u);
  EXPECT_EQ(registro.Entradas()[0].modulo, "Rutinas Impreso");
  EXPECT_EQ(registro.Entradas()[0].rutina, "ListarSubFicha()");
  EXPECT_TRUE(InformesFichaAbiertos().empty());
  EXPECT_TRUE(Cerrados());
}

// Answers the first error with a retry after mending its cause.
class Reintento : public InformeErrores {
 public:
  explicit Reintento(std::function<void()> arreglo) : arreglo_(std::move(arreglo)) {}
  int Tratar(const QString& modulo, const QString& rutina, const Error&, const std::optional<QString>&) override {
    rutinas << modulo + "/" + rutina;
    if (arreglo_) {
      arreglo_();
      arreglo_ = nullptr;
      return te::Reintentar;
    }
    return te::Otro;
  }
  QStringList rutinas;

 private:
  std::function<void()> arreglo_;
};

TEST_F(FichaContribuyente, TheRetryAnswerRepeatsTheFailingStatement) {
  const QString sql = "SELECT * INTO [Copia] FROM [Rendimientos Trabajo]";
  BDRenta.Execute(sql);
  BDRenta.Execute("DROP TABLE [Rendimientos Trabajo]");
  Reintento r([] { BDRenta.Execute("SELECT * INTO [Rendimientos Trabajo] FROM [Copia]"); });
  InformeEnCurso enCurso(&r);
  const DocumentoPdf d = Parte(2, "T1", "00", SalidaParte::Impresa);
  EXPECT_EQ(d.paginas, 1);
  EXPECT_EQ(r.rutinas, QStringList{"Rutinas Impreso/ListarSubFicha()"});
}

// ---- The window ----

class VentanaFicha : public FichaContribuyente {
 protected:
  Ficha& Abrir(const QString& codigo = "T1", const QString& nombre = "GARCIA LOPEZ JUAN") {
    ficha = std::make_unique<Ficha>();
    ficha->FijarContribuyente(codigo, nombre);
    ficha->show();
    return *ficha;
  }
  void Marcar(std::initializer_list<int> partes, bool portada = false) {
    for (int i : partes) ficha->ChOp(i)->setChecked(true);
    ficha->OpPortada()->setChecked(portada);
  }
  // Prints with the printer dialog accepted onto that file; the closing message is returned.
  QString Imprimir(const QString& ruta) {
    ImprimirEnPdf(ruta);
    QString mensaje;
    Guion g;
    g.Formulario("DialogoImpresora", [](QDialog& p) { p.accept(); });
    g.MensajeQueContiene("");
    ficha->CmOp_Click(1);
    EXPECT_FALSE(g.Pendiente());
    if (!g.Vistas().empty()) {
      mensaje = g.Vistas().back().texto;
      EXPECT_EQ(g.Vistas().back().titulo, "Información");
      EXPECT_EQ(g.Vistas().back().estilo, mb::Informacion);
    }
    return mensaje;
  }
  std::unique_ptr<Ficha> ficha;
};

TEST_F(VentanaFicha, TheWindowShowsTheCodeAndTheFifteenPartsAndTheCover) {
  AsignaColorAPL(0);
  Ficha& f = Abrir();
  EXPECT_EQ(f.windowTitle(), "Listado de la Ficha");
  EXPECT_EQ(f.LbCod()->text(), "Código  T1  ");
  EXPECT_EQ(f.LbCod()->font().pointSize(), 11);
  EXPECT_EQ(f.LbCod()->palette().color(QPalette::WindowText), QColor(Qt::white));
  EXPECT_EQ(f.LbCod()->palette().color(QPalette::Window), ColorTema1);
  const char* const casillas[] = {"Contribuyentes",        "Unidad Familiar",      "Rendimientos del Trabajo",
                                  "Capital Inmobiliario",  "Capital Mobiliario",   "Actividades Directas",
                                  "Módulos Empresariales", "Agrícolas y Ganaderas", "Imputaciones A.T.E. y U.T.E.",
                                  "Ganancias y Pérdidas",  "Reducciones de la Base", "Deducciones Generales",
                                  "Deducciones Autonómicas", "Otros Datos del Patrimonio", "Importes Pendientes"};
  for (int i = 0; i < 15; ++i) {
    ASSERT_NE(f.ChOp(i), nullptr) << i;
    EXPECT_EQ(f.ChOp(i)->text(), QString::fromUtf8(casillas[i]));
    EXPECT_EQ(f.ChOp(i)->palette().color(QPalette::WindowText), ColorTema3) << i;
  }
  EXPECT_EQ(f.OpPortada()->text(), "&Portada de Presentación");
  EXPECT_EQ(f.CmOp(0)->text(), "&Salir");
  EXPECT_EQ(f.CmOp(1)->text(), "&Imprimir");
  AsignaColorAPL(1);
}

TEST_F(VentanaFicha, WithOnlyTheCoverCheckedNothingPrints) {
  Abrir();
  Marcar({}, true);
  const QString ruta = Ruta("nada.pdf");
  ImprimirEnPdf(ruta);
  {
    Guion g;
    g.Mensaje("No hay seleccionado ningún apartado.");
    ficha->CmOp_Click(1);
    EXPECT_EQ(g.Vistas().at(0).titulo, "Información");
  }
  EXPECT_FALSE(QFile::exists(ruta));
}

TEST_F(VentanaFicha, CancellingThePrinterDialogPrintsAndShowsNothing) {
  Trabajo("T1", "EMPRESA UNO", 100);
  Abrir();
  Marcar({2}, true);
  const QString ruta = Ruta("cancelado.pdf");
  ImprimirEnPdf(ruta);
  {
    Guion g;
    g.Formulario("DialogoImpresora", [](QDialog& p) { p.reject(); });
    ficha->CmOp_Click(1);  // any message would fail the script
    EXPECT_FALSE(g.Pendiente());
  }
  EXPECT_FALSE(QFile::exists(ruta));
  EXPECT_TRUE(InformesFichaAbiertos().empty());
}

TEST_F(VentanaFicha, TheCoverHoldsTheTaxpayerAndTheOffice) {
  Abrir();
  // Gains without rows print nothing, so the file holds the cover alone.
  Marcar({9}, true);
  const QString ruta = Ruta("portada.pdf");
  EXPECT_EQ(Imprimir(ruta), "No se ha impreso ningún apartado de la ficha.");
  const DocumentoPdf d = LeerPdf(ruta);
  ASSERT_EQ(d.paginas, 1);
  const QString t = d.Compacto();
  for (const char* s : {"FICHA del CONTRIBUYENTE", "VEX Renta 2022", "GARCIA LOPEZ JUAN", "Código T1",
                        "Asesores Prueba SL", "VEX Profesionales"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
  EXPECT_TRUE(t.contains(FechaLarga(QDate::currentDate())));
  EXPECT_EQ(InformesFichaAbiertos().at("FPortada").caption, "Ficha - Portada");
}

TEST_F(VentanaFicha, TheCheckedPartsPrintInTurnOnTheChosenPrinter) {
  Trabajo("T1", "EMPRESA UNO", 100);
  Comunidad("T1", "14");
  Autonomica(14, "T1", "DONATIVO");
  Abrir();
  Marcar({2, 9, 11, 12, 14});
  const QString ruta = Ruta("partes.pdf");
  EXPECT_EQ(Imprimir(ruta), "Listado de la Ficha Contribuyentes enviado a la impresora.\nProceso finalizado.");
  QStringList impresos;
  for (const auto& [nombre, informe] : InformesFichaAbiertos()) impresos << nombre;
  EXPECT_EQ(impresos, QStringList({"FDedAuto14", "FTrabajo"})) << "gains, deductions and pending amounts have no rows";
  // The last part printed is the regional one, on the file chosen in the one dialog.
  EXPECT_TRUE(LeerPdf(ruta).Compacto().contains("NAVARRA - SIN DEDUCCIONES AUTONOMICAS"));
  EXPECT_EQ(NombreImpresora(), ruta);
  // Closing the window releases the file's reports and record sets.
  QTest::keyClick(ficha.get(), Qt::Key_Escape);
  EXPECT_FALSE(ficha->isVisible());
  EXPECT_TRUE(InformesFichaAbiertos().empty());
  EXPECT_TRUE(Cerrados());
}

TEST_F(VentanaFicha, ThePrinterTakesEachPartAfterAPause) {
  Abrir();
  Marcar({2, 9}, true);  // a pause after the cover and after each checked part, printed or not
  SegundosEntreApartados = 0.2;
  QElapsedTimer reloj;
  reloj.start();
  Imprimir(Ruta("pausas.pdf"));
  EXPECT_GE(reloj.elapsed(), 3 * 200);
}

TEST_F(VentanaFicha, AnEmptyCommunitySelectsNoRegionalPart) {
  Abrir();
  Marcar({12});
  EXPECT_EQ(Imprimir(Ruta("sin_comunidad.pdf")), "No se ha impreso ningún apartado de la ficha.");
  EXPECT_FALSE(QFile::exists(Ruta("sin_comunidad.pdf")));
}

TEST_F(VentanaFicha, WhenEveryChosenPartFailsNoneIsSaidToBePrinted) {
  BDRenta.Execute("DROP TABLE [Rendimientos Trabajo]");
  BDRenta.Execute("DROP TABLE [Capital Inmobiliario]");
  Abrir();
  Marcar({2, 3, 9});
  RegistroErrores registro;
  InformeEnCurso enCurso(&registro);
  EXPECT_EQ(Imprimir(Ruta("fallos.pdf")),
            "No se ha impreso ningún apartado de la ficha.\n\n"
            "No se han podido imprimir los apartados: Rendimientos del Trabajo, Capital Inmobiliario.");
  EXPECT_EQ(registro.Entradas().size(), 2u);
}

TEST_F(VentanaFicha, APartThatFailsIsNamedBesideThoseThatPrinted) {
  BDRenta.Execute("DROP TABLE [Capital Mobiliario]");
  Abrir();
  Marcar({2, 4});
  RegistroErrores registro;
  InformeEnCurso enCurso(&registro);
  EXPECT_EQ(Imprimir(Ruta("uno.pdf")),
            "Listado de la Ficha Contribuyentes enviado a la impresora.\nProceso finalizado.\n\n"
            "No se han podido imprimir los apartados: Capital Mobiliario.");
}

// ---- Entry 9 and the card operations ----

TEST_F(FichaContribuyente, EntryNineOpensTheWindowOfTheTaxpayerChosenInTheRegistersGrid) {
  QStringList busquedas;
  QString respuesta = "T2";
  const auto elegir = ElegirEnBusqueda([&](const Busqueda& b, jet::Recordset&) {
    busquedas << b.tipo;
    return respuesta;
  });
  QStringList abiertas;
  const auto ver = [&](QDialog& d) {
    auto& f = static_cast<Ficha&>(d);
    abiertas << f.Codigo() + "/" + f.Nombre() + "/" + f.LbCod()->text();
    f.CmOp_Click(0);
  };
  {
    Guion g;
    g.Formulario("BrwMnt", elegir).Formulario("Ficha", ver);
    OpFichaContribuyentes();
    EXPECT_FALSE(g.Pendiente());
  }
  EXPECT_EQ(busquedas, QStringList{"EntradaDatos"});
  EXPECT_EQ(abiertas, QStringList({"T2/RUIZ GIL ANA/Código  T2  "}));
  // A cancelled search opens nothing.
  respuesta.clear();
  {
    Guion g;
    g.Formulario("BrwMnt", elegir);
    OpFichaContribuyentes();
    EXPECT_FALSE(g.Pendiente());
  }
  EXPECT_EQ(abiertas.size(), 1);
}

TEST_F(FichaContribuyente, AnAnswerOfSeveralCodesOpensTheWindowForEachOneInTheRegister) {
  QStringList abiertas;
  {
    Guion g;
    for (int i = 0; i < 2; ++i)
      g.Formulario("Ficha", [&](QDialog& d) {
        auto& f = static_cast<Ficha&>(d);
        abiertas << f.Codigo() + "/" + f.Nombre() + "/" + f.LbCod()->text();
        f.CmOp_Click(0);
      });
    AbrirFichas("T1|T9|T2");
    EXPECT_FALSE(g.Pendiente());
  }
  EXPECT_EQ(abiertas, QStringList({"T1/GARCIA LOPEZ JUAN/Código  T1  ", "T2/RUIZ GIL ANA/Código  T2  "}));
  Guion g;
  AbrirFichas({});
}

TEST_F(FichaContribuyente, TheTaxpayerFormsCardOpensTheWindowWithTheNameItGives) {
  QString nombre;
  Guion g;
  g.Formulario("Ficha", [&](QDialog& d) {
    nombre = static_cast<Ficha&>(d).Nombre();
    d.reject();
  });
  MostrarFicha("T1", "GARCIA LOPEZ, JUAN");
  EXPECT_EQ(nombre, "GARCIA LOPEZ, JUAN");
}

TEST_F(FichaContribuyente, TheWorkFormsCardShowsItsPartOfTheCurrentTaxpayer) {
  // A listing's record set, on the temporary database, which the file's release lets go too.
  ASSERT_TRUE(AbrirBDTemp(RutaBDTemporal(), BDTemporal));
  ASSERT_TRUE(CrearResultadosDeclaraciones(BDTemporal));
  ComandoInforme& listado = deKwo().Comando("ResDecla");
  listado.Abrir();
  ASSERT_TRUE(listado.Abierto());
  // The work form with its card's part on screen and the designer's print dialog offered.
  PuertoMntPrueba formularios;
  formularios.secciones[1] = [](PuertoMnt& p) { return std::make_unique<vex::Trabajo>(p); };
  formularios.listarSubFicha = [](int parte, const QString& codigo, const QString& titulo, const QString& region) {
    ListarSubFicha(parte, codigo, titulo, true, true, region);
  };
  QWidget entrada;
  const char* textos[] = {"T1", "GARCIA", "LOPEZ", "JUAN"};
  for (int i = 0; i < 4; ++i) {
    auto* c = new QLineEdit(textos[i], &entrada);
    c->setObjectName("Cmp_" + QString::number(i));
  }
  EntradaAbierta abierta(formularios, entrada);
  Trabajo("T1", "EMPRESA UNO", 100);
  std::unique_ptr<FormularioMnt> f = formularios.FormularioSeccion(1);
  ASSERT_NE(f, nullptr);
  f->show();
  f->Form_Activate();
  QString titulo, cabecera;
  bool abierto = false;
  {
    Guion g;
    g.Formulario("VistaInforme", [&](QDialog& v) {
      titulo = v.windowTitle();
      Informe& inf = const_cast<Informe&>(InformesFichaAbiertos().at("FTrabajo"));
      cabecera = inf.Control("Pagina", "LbCodigo")->texto;
      abierto = deKwo().Comando("Trabajo").Abierto();
    });
    f->LbOp_Click(4);
    EXPECT_FALSE(g.Pendiente());
  }
  EXPECT_EQ(titulo, "Ficha - Rendimientos del Trabajo");
  EXPECT_TRUE(cabecera.startsWith("Código  ")) << cabecera.toStdString();
  EXPECT_TRUE(cabecera.contains("GARCIA LOPEZ, JUAN")) << cabecera.toStdString();
  EXPECT_TRUE(abierto);
  // Closing it released the reports, the listings' record sets with them.
  EXPECT_TRUE(InformesFichaAbiertos().empty());
  EXPECT_TRUE(Cerrados());
  EXPECT_FALSE(listado.Abierto());
  f.reset();
}

}  // namespace
}  // namespace vex::prueba
