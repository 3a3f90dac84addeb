#include <QDate>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "declfiles/entrada_limites.h"
#include "declfiles/imprimir.h"
#include "entry/engine/entrada_abierta.h"
#include "entry/engine/formulario_mnt.h"
#include "platform/base/texto_es.h"
#include "shell/bases_datos.h"
#include "shell/configuracion.h"
#include "shell/globales.h"
#include "shell/selec_dir.h"
#include "tests/declfiles/generacion_prueba.h"
#include "tests/support/guion.h"

namespace vex::prueba {
namespace {

// The print dialog's services scripted: each does what the test gave it, nothing when not given.
class DeclaracionesGuionadas : public PuertoDeclaraciones {
 public:
  std::function<bool(const QString& codigos)> calcular;
  Calculo* tablas = nullptr;
  ServiciosGeneracion generacion;
  std::function<void(const QString& carpeta, const QString& pares, EntradaAbierta* entrada)> validar;

  bool CalcularRentas(const QString& codigos) override { return calcular && calcular(codigos); }
  Calculo* TablasCalculo() override { return tablas; }
  const ServiciosGeneracion& Generacion() const override { return generacion; }
  void ValidarPat(const QString& carpeta, const QString& pares, EntradaAbierta* entrada) override {
    if (validar) validar(carpeta, pares, entrada);
  }
};

class Dialogos : public BaseGeneracion {
 protected:
  void SetUp() override {
    BDGeneral = c.BDGeneral;
    servicios.calcular = [this](const QString& codigos) {
      calculados << codigos;
      return calculoCorrecto;
    };
    servicios.tablas = &c;
    servicios.generacion = s;
    servicios.validar = [this](const QString& carpeta, const QString& pares, EntradaAbierta* entrada) {
      validar << carpeta + " " + pares;
      validadoSobre = entrada;
    };
  }
  void TearDown() override { BDGeneral = jet::Database(); }
  QString Ini(const QString& clave) { return LeerIni(FicheroIniGeneral, "General", clave); }

  DeclaracionesGuionadas servicios;
  QStringList calculados, validar;
  EntradaAbierta* validadoSobre = nullptr;
  bool calculoCorrecto = true;
};

TEST_F(Dialogos, PrintDialogStartsWithTheLastFolderAsTypedAndToday) {
  const QString datos = RutaDatos;
  RutaDatos = entorno.Raiz() + "Oficina/";
  {
    // Without a folder used before, the office's declarations folder, never the temporary one.
    Imprimir d(servicios);
    const QString declaraciones = RutaDatos + "Declaraciones/";
    EXPECT_EQ(d.Cmp(0)->text(), declaraciones);
    EXPECT_EQ(d.Cmp(1)->text(), FormatoFecha(QDate::currentDate(), u"dd/MM/yyyy"));
    EXPECT_FALSE(d.CmOp(2)->isEnabled());
    EXPECT_EQ(d.windowTitle(), "Tipo de Impresión");
    // Made when first used, after its question, and remembered.
    d.Codigos = "C1";
    d.Activar();
    Guion guion;
    guion.Mensaje("El nuevo directorio no existe. ¿Desea crearlo ahora?", rb::Si);
    guion.MensajeQueContiene("No se han podido generar");  // C1 is not in the register
    d.Aceptar();
    EXPECT_FALSE(guion.Pendiente());
    EXPECT_TRUE(QDir(declaraciones).exists());
    EXPECT_EQ(Ini("PathInternet"), declaraciones);
    GrabarIni(FicheroIniGeneral, "General", "PathInternet", "");
  }
  {
    // No data folder known: the temporary folder is all there is.
    RutaDatos.clear();
    Imprimir d(servicios);
    EXPECT_EQ(d.Cmp(0)->text(), DirectorioTemporal());
  }
  RutaDatos = datos;
  GrabarIni(FicheroIniGeneral, "General", "PathInternet", "/datos/Envio Renta/");
  Imprimir d(servicios);
  EXPECT_EQ(d.Cmp(0)->text(), "/datos/Envio Renta/");
}

TEST_F(Dialogos, OpeningRecalculatesTheCodesAndClosesWhenThatFails) {
  Imprimir d(servicios);
  d.Codigos = "C1|C2";
  EXPECT_TRUE(d.Activar());
  EXPECT_EQ(calculados, QStringList{"C1|C2"});
  EXPECT_TRUE(d.Activar());  // later activations do nothing
  EXPECT_EQ(calculados.size(), 1);
  calculoCorrecto = false;
  Imprimir otro(servicios);
  EXPECT_FALSE(otro.Activar());
}

TEST_F(Dialogos, AcceptRefusesABadDateOrABlankFolder) {
  Imprimir d(servicios);
  d.Codigos = "C1";
  d.Activar();
  Guion guion;
  for (const char* fecha : {"31/02/2023", "", "1/13/2023"}) {
    d.Cmp(1)->setText(fecha);
    guion.Mensaje("La fecha de la declaración es incorrecta");
    d.Aceptar();
  }
  d.Cmp(1)->setText("30/06/2023");
  d.Cmp(0)->setText("   ");
  guion.Mensaje("Se ha de informar el directorio.");
  d.Aceptar();
  EXPECT_FALSE(guion.Pendiente());
  for (const CajaVista& v : guion.Vistas()) {
    EXPECT_EQ(v.estilo, mb::Informacion);
    EXPECT_EQ(v.titulo, "Información");
  }
  EXPECT_TRUE(notas.filter(".xml").isEmpty());
  EXPECT_EQ(d.result(), 0);
  EXPECT_TRUE(Ini("PathInternet").isEmpty());
}

TEST_F(Dialogos, ANewFolderIsCreatedOnlyWhenTheUserSaysSo) {
  Imprimir d(servicios);
  d.Codigos = "C1";
  d.Activar();
  const QString nueva = entorno.Raiz() + "Nueva/Carpeta";
  d.Cmp(0)->setText(nueva);
  Guion guion;
  guion.Mensaje("El nuevo directorio no existe. ¿Desea crearlo ahora?", rb::No);
  d.Aceptar();
  EXPECT_FALSE(QDir(nueva).exists());
  EXPECT_EQ(d.result(), 0);
  guion.Mensaje("El nuevo directorio no existe. ¿Desea crearlo ahora?", rb::Si);
  guion.MensajeQueContiene("No se han podido generar");  // C1 is not in the register
  d.Aceptar();
  EXPECT_TRUE(QDir(nueva).exists());
  EXPECT_EQ(Ini("PathInternet"), nueva + "/");
  EXPECT_EQ(d.Cmp(0)->text(), nueva + "/");
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_TRUE(validar.isEmpty());
}

TEST_F(Dialogos, AcceptGeneratesAndHandsThePairsToTheDeclarationFilesWindow) {
  Contribuyente("C1", "S1");
  Contribuyente("C2", "S2");
  Contribuyente("C3", "S3");
  Fila("C1", "A ", {{199, 2}, {135, 1}});
  Fila("C2", "A ", {{199, 2}, {135, 1}});
  Fila("C3", "A ", {{199, 2}, {135, 1}});
  fallaCalculo["C2"] = 1;
  Imprimir d(servicios);
  d.Codigos = "C1|C2|C3";
  d.Activar();
  d.Cmp(0)->setText(carpeta);
  Guion guion;
  guion.MensajeQueContiene("=> C2: El NIF del declarante (S2) es incorrecto.", rb::Si);
  guion.Mensaje("No se han podido generar todos los ficheros de los códigos:\nC2");
  d.Aceptar();
  EXPECT_EQ(validar, QStringList{carpeta + " C1,S10|C3,S30|"});
  EXPECT_EQ(d.CodigosFallidos(), QStringList{"C2"});
  EXPECT_TRUE(d.CmOp(2)->isEnabled());
  EXPECT_EQ(d.ParesGenerados(), "C1,S10|C3,S30|");
  EXPECT_EQ(d.result(), QDialog::Accepted);
  d.ValidarPatrimonio();
  EXPECT_EQ(validar.size(), 2);
}

// Opened over the taxpayer form, the dialog hands that form to the writers and to the
// declaration-files window.
TEST_F(Dialogos, TheFormTheDialogWasOpenedFromReachesTheWritersAndTheFilesWindow) {
  Contribuyente("C1", "12345678Z");
  Contribuyente("C2", "00000000T");
  Fila("C1", "A ", {{199, 2}, {135, 1}});
  Fila("C2", "A ", {{199, 2}, {135, 1}});
  QWidget formulario;
  PuertoMnt puerto;
  EntradaAbierta abierta(puerto, formulario);
  Imprimir d(servicios, &abierta);
  d.Codigos = "C1|C2";
  d.Activar();
  d.Cmp(0)->setText(carpeta);
  d.Aceptar();
  EXPECT_EQ(entradas, (std::vector<EntradaAbierta*>{&abierta, &abierta}));
  EXPECT_EQ(validar, QStringList{carpeta + " C1,12345678Z0|C2,00000000T0|"});
  EXPECT_EQ(validadoSobre, &abierta);
}

TEST_F(Dialogos, AWrongNifIsListedAndNoFileIsWrittenWithoutTheUsersYes) {
  Contribuyente("C1", "12345678A");
  Contribuyente("C2", "12345678Z");
  Fila("C1", "A ", {{199, 2}, {135, 1}});
  Fila("C2", "A ", {{199, 2}, {135, 1}});
  Imprimir d(servicios);
  d.Codigos = "C1       |C2       ";
  d.Activar();
  d.Cmp(0)->setText(carpeta);
  const QString caja = "Verificar los siguientes datos:\n\n=> C1: El NIF del declarante (12345678A) es incorrecto.\n"
                       "\n¿Desea generar los ficheros de todos modos?";
  Guion guion;
  guion.Mensaje(caja, rb::No);
  d.Aceptar();
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(guion.Vistas().back().estilo, mb::SiNo | mb::Pregunta | mb::SegundoBoton);
  EXPECT_EQ(d.result(), 0) << "the dialog stays open";
  EXPECT_TRUE(d.ParesGenerados().isEmpty());
  EXPECT_FALSE(QFile::exists(carpeta + "12345678A0.xml"));
  EXPECT_FALSE(QFile::exists(carpeta + "12345678Z0.xml")) << "nothing of the batch is written";
  EXPECT_TRUE(notas.filter(".xml").isEmpty());
  guion.Mensaje(caja, rb::Si);
  d.Aceptar();
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.ParesGenerados(), "C1,12345678A0|C2,12345678Z0|");
  EXPECT_TRUE(QFile::exists(carpeta + "12345678A0.xml"));
  EXPECT_TRUE(QFile::exists(carpeta + "12345678Z0.xml"));
}

TEST_F(Dialogos, OpenersSetTheOriginAndTheCodes) {
  calculoCorrecto = false;
  Guion guion;
  QString tag;
  QWidget formulario;
  PuertoMnt puerto;
  EntradaAbierta abierta(puerto, formulario);
  EntradaAbierta* sobre = nullptr;
  const auto visto = [&](QDialog& f) {
    tag = static_cast<Imprimir&>(f).Codigos;
    sobre = static_cast<Imprimir&>(f).Entrada();
  };
  guion.Formulario("Imprimir", visto);
  ImprimirDesdeEntradaDatos("000123", servicios, &abierta);
  EXPECT_EQ(sobre, &abierta);
  EXPECT_EQ(tag, "000123");
  guion.Formulario("Imprimir", visto);
  ImprimirDesdeMenu("A|B", servicios);
  EXPECT_EQ(sobre, nullptr);
  EXPECT_EQ(tag, "A|B");
  EXPECT_EQ(calculados, (QStringList{"000123", "A|B"}));
}

TEST_F(Dialogos, TheFolderChooserAndThePrinterSetUp) {
  Imprimir d(servicios);
  d.Codigos = "C1";
  d.show();
  d.Cmp(0)->setText("  ");
  Guion guion;
  QString inicio;
  const QString elegida = entorno.Raiz() + "Mi Envio/";
  QDir().mkpath(elegida);
  guion.Formulario("SelecDir", [&](QDialog& f) {
    inicio = static_cast<SelecDir&>(f).Inicio;
    f.findChild<QLineEdit*>("Cmp")->setText(elegida);
    f.findChild<QPushButton*>("CmOp_1")->click();
  });
  QTest::keyClick(&d, Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(inicio, DirectorioTemporal());
  EXPECT_EQ(d.Cmp(0)->text(), elegida);  // as chosen, not upper-cased
  guion.Formulario("SelecDir", [&](QDialog& f) { inicio = static_cast<SelecDir&>(f).Inicio; });
  d.ElegirCarpeta();
  EXPECT_EQ(inicio, elegida);
  EXPECT_EQ(d.Cmp(0)->text(), elegida);  // cancelled
  guion.Formulario("ConfigurarImpresora", nullptr);
  QTest::keyClick(&d, Qt::Key_P, Qt::ControlModifier);
  EXPECT_FALSE(guion.Pendiente());
  d.hide();
}

class Limites : public Dialogos {
 protected:
  void Alta(const QString& codigo, const QString& ape1, const QString& trib, const QString& estado, int apl2 = 1,
            const char* nombre = "Ana") {
    c.BDGeneral.Execute("INSERT INTO Contribuyentes (Codigo, Apellido1, Apellido2, Nombre, TributacionIRPF, "
                        "EstadoDeclaracionIRPF, Apl2) VALUES (?, ?, 'Ruiz', ?, ?, ?, ?)",
                        {codigo, ape1, nombre ? jet::Valor(nombre) : jet::Valor(), trib, estado, apl2});
  }
  QStringList Filas(QListWidget* l) {
    QStringList r;
    for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
    return r;
  }
};

TEST_F(Limites, NothingToChooseIsToldAndCloses) {
  Alta("X2", "Gil", "I-Individual", "1", 0);
  {
    EntradaLimites d;
    Guion guion;
    guion.Mensaje("No existen Códigos para seleccionar.");
    EXPECT_FALSE(d.Activar());
    EXPECT_EQ(guion.Vistas()[0].estilo, mb::Informacion);
  }
  // The taxpayers of this application left out are named with the reason.
  Alta("X1", "Gil", "N-No presenta", "1");
  EntradaLimites d;
  Guion guion;
  guion.Mensaje("No existen Códigos para seleccionar.\n\nNo se listan por no tener elegida la tributación "
                "(individual o conjunta): X1.");
  EXPECT_FALSE(d.Activar());
}

// A taxpayer whose taxation has not been chosen is not offered, and the window says which ones
// are left out and why; those of other applications are not this window's.
TEST_F(Limites, TaxpayersWithoutAChosenTaxationAreToldLeftOut) {
  Alta("A1", "Abad", "I-Individual", "0-Sin Listar");
  Alta("X1", "Gil", ".", "0-Sin Listar");
  Alta("X3", "Gil", "N-No presenta", "0-Sin Listar");
  Alta("X2", "Gil", ".", "0-Sin Listar", 0);
  c.BDGeneral.Execute("INSERT INTO Contribuyentes (Codigo, Apellido1, Apl2) VALUES ('X4', 'Paz', 1)");
  EntradaLimites d;
  ASSERT_TRUE(d.Activar());
  EXPECT_EQ(Filas(d.LsLim()), QStringList{EntradaLimites::FilaLista("Abad Ruiz, Ana", "A1", "0", "I")});
  EXPECT_FALSE(d.LbExcluidos()->isHidden());
  EXPECT_EQ(d.LbExcluidos()->text(),
            "No se listan por no tener elegida la tributación (individual o conjunta): X1, X3, X4.");
  EXPECT_EQ(d.LbExcluidos()->objectName(), "Lb_9");

  c.BDGeneral.Execute("DELETE FROM Contribuyentes WHERE Codigo <> 'A1'");
  EntradaLimites todos;
  ASSERT_TRUE(todos.Activar());
  EXPECT_TRUE(todos.LbExcluidos()->isHidden());
}

TEST(NotaExcluidos, NamesTheFirstTenCodesAndCountsTheRest) {
  EXPECT_EQ(EntradaLimites::NotaExcluidos({}), "");
  QStringList codigos;
  for (int i = 1; i <= 12; ++i) codigos << QString("K%1").arg(i);
  EXPECT_EQ(EntradaLimites::NotaExcluidos(codigos),
            "No se listan por no tener elegida la tributación (individual o conjunta): K1, K2, K3, K4, K5, K6, K7, "
            "K8, K9, K10 y 2 más.");
}

// ">>" moves every listed taxpayer, whatever the state of his declaration.
TEST_F(Limites, TheDoubleArrowMovesEveryListedCode) {
  Alta("A1", "Abad", "I-Individual", "2-Listada");
  Alta("B2", "Sanz", "C-Conjunta", "0-Sin Listar");
  Alta("C3", "Mora", "I-Individual", "1-Pendiente");
  EntradaLimites d;
  d.show();
  ASSERT_TRUE(d.Activar());
  const QStringList filas = Filas(d.LsLim());
  QTest::mouseClick(d.CmSel(0), Qt::LeftButton);
  EXPECT_EQ(Filas(d.LsLimSel()), filas);
  EXPECT_EQ(d.LsLim()->count(), 0);
  EXPECT_EQ(d.focusWidget(), d.CmOp(1));
  QTest::mouseClick(d.CmSel(3), Qt::LeftButton);
  EXPECT_EQ(Filas(d.LsLim()), filas);
  d.hide();
}

// The first column from the left of a band of a widget where anything but the band's
// background is drawn, in the coordinates of the widget's window.
int PrimeraTinta(QWidget& w, const QRect& banda) {
  const QImage im = w.grab(banda).toImage();
  for (int x = 0; x < im.width(); ++x)
    for (int y = 0; y < im.height(); ++y)
      if (im.pixel(x, y) != im.pixel(0, 0)) return w.mapTo(w.window(), QPoint(banda.x() + x, 0)).x();
  return -1;
}

// The headings stand over the first character of their columns: the lists' own font, their text
// starting where the rows' text starts.
TEST_F(Limites, TheHeadingsStandOverTheirColumns) {
  Alta("A12345678", "Abad", "I-Individual", "1-Pendiente");
  Alta("B1", "Alba", "C-Conjunta", "2-Listada");
  EntradaLimites d;
  d.resize(1200, 400);
  d.show();
  ASSERT_TRUE(d.Activar());
  d.InsertarLimite(0);
  for (const char* nombre : {"Lb_0", "Lb_8"}) {
    SCOPED_TRACE(nombre);
    auto* cabecera = d.findChild<QLabel*>(nombre);
    ASSERT_TRUE(cabecera);
    QListWidget* lista = QString(nombre) == "Lb_0" ? d.LsLim() : d.LsLimSel();
    ASSERT_EQ(lista->count(), 1);
    EXPECT_EQ(cabecera->font(), lista->font());
    EXPECT_TRUE(QFontInfo(lista->font()).fixedPitch());
    const QString fila = lista->item(0)->text();
    const QString texto = cabecera->text();
    const struct {
      const char* titulo;
      QString valor;
    } columnas[] = {{"Apellidos y nombre", fila.left(4)}, {"Código", fila.mid(32, 9).trimmed()},
                    {"Est.", fila.mid(44, 1)}, {"Trib.", fila.mid(51, 1)}};
    for (const auto& k : columnas) {
      const qsizetype columna = texto.indexOf(QString::fromUtf8(k.titulo));
      ASSERT_GE(columna, 0) << k.titulo;
      EXPECT_EQ(fila.mid(columna, k.valor.size()), k.valor) << k.titulo;
    }
    // Both texts begin with an "A": the same glyph starts at the same pixel.
    lista->clearSelection();
    lista->setCurrentItem(nullptr);
    const int enCabecera = PrimeraTinta(*cabecera, cabecera->contentsRect());
    const int enFila = PrimeraTinta(*lista->viewport(), lista->visualItemRect(lista->item(0)));
    EXPECT_GT(enCabecera, 0);
    EXPECT_EQ(enCabecera, enFila);
  }
  d.hide();
}

TEST_F(Limites, RowsAreOrderedBySurnameAndMovedBetweenTheLists) {
  Alta("B2", "Sanz", "C-Conjunta", "2-Listada");
  Alta("A1", "Abad", "I-Individual", "1-Pendiente");
  Alta("C33", "Mora", "I-Individual", "1-Pendiente", 1, nullptr);  // no name: the name is empty
  EntradaLimites d;
  EXPECT_EQ(d.windowTitle(), "Buscar ...");
  ASSERT_TRUE(d.Activar());
  EXPECT_EQ(d.windowTitle(), "Selección de Contribuyentes");
  const QString a1 = EntradaLimites::FilaLista("Abad Ruiz, Ana", "A1", "1", "I");
  EXPECT_EQ(a1, "Abad Ruiz, Ana                  A1          1      I");
  EXPECT_EQ(a1.size(), 52);
  EXPECT_EQ(Filas(d.LsLim()), (QStringList{a1, EntradaLimites::FilaLista("", "C33", "1", "I"),
                                           EntradaLimites::FilaLista("Sanz Ruiz, Ana", "B2", "2", "C")}));
  EXPECT_EQ(d.LsLim()->currentRow(), 0);

  d.CmSel(0)->click();  // ">>": every one
  EXPECT_EQ(Filas(d.LsLimSel()).size(), 3);
  EXPECT_EQ(d.LsLim()->count(), 0);
  d.CmSel(0)->click();  // nothing is left
  EXPECT_EQ(d.LsLimSel()->count(), 3);
  d.LsLimSel()->item(1)->setSelected(true);
  d.LsLimSel()->item(2)->setSelected(true);
  d.CmSel(2)->click();  // "<-"
  EXPECT_EQ(Filas(d.LsLimSel()), QStringList{a1});
  d.InsertarLimite(1);
  d.EliminarLimite(-1);
  EXPECT_EQ(d.ListaCodigosSeleccionados(), "A1       |B2       ");
  d.CmSel(3)->click();  // "<<"
  EXPECT_EQ(d.LsLimSel()->count(), 0);
  EXPECT_EQ(d.LsLim()->count(), 3);

  Guion guion;
  guion.Mensaje("No se ha seleccionado ningún Código.");
  d.CmOp(1)->click();
  EXPECT_EQ(d.result(), 0);
  EXPECT_EQ(d.Elegidos(), std::nullopt);
  d.InsertarLimite(2);
  d.InsertarLimite(0);
  d.CmOp(1)->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  ASSERT_TRUE(d.Elegidos());
  EXPECT_EQ(d.Elegidos()->split('|').size(), 2);
  EXPECT_EQ(d.Elegidos()->split('|')[0].size(), 9);
  d.CmOp(0)->click();
  EXPECT_EQ(d.Elegidos(), std::nullopt);
}

}  // namespace
}  // namespace vex::prueba
