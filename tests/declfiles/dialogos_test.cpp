#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "declfiles/entrada_limites.h"
#include "declfiles/imprimir.h"
#include "platform/base/texto_es.h"
#include "shell/bases_datos.h"
#include "shell/configuracion.h"
#include "shell/globales.h"
#include "shell/principal.h"
#include "shell/selec_dir.h"
#include "tests/declfiles/generacion_prueba.h"
#include "tests/support/guion.h"

namespace vex::prueba {
namespace {

class Dialogos : public BaseGeneracion {
 protected:
  void SetUp() override {
    BDGeneral = c.BDGeneral;
    Declaraciones() = {};
    Declaraciones().CalcularRentas = [this](const QString& codigos) {
      calculados << codigos;
      return calculoCorrecto;
    };
    Declaraciones().TablasCalculo = [this] { return &c; };
    Declaraciones().generacion = s;
    Declaraciones().ValidarPat = [this](const QString& carpeta, const QString& pares) {
      validar << carpeta + " " + pares;
    };
  }
  void TearDown() override {
    Declaraciones() = {};
    BDGeneral = jet::Database();
  }
  QString Ini(const QString& clave) { return LeerIni(FicheroIniGeneral, "General", clave); }

  QStringList calculados, validar;
  bool calculoCorrecto = true;
};

TEST_F(Dialogos, PrintDialogStartsWithTheLastFolderAsTypedAndToday) {
  {
    Imprimir d;
    EXPECT_EQ(d.Cmp(0)->text(), DirectorioTemporal());
    EXPECT_EQ(d.Cmp(1)->text(), FormatoFecha(QDate::currentDate(), u"dd/MM/yyyy"));
    EXPECT_FALSE(d.CmOp(2)->isEnabled());
    EXPECT_EQ(d.windowTitle(), "Tipo de Impresión");
  }
  GrabarIni(FicheroIniGeneral, "General", "PathInternet", "/datos/Envio Renta/");
  Imprimir d;
  EXPECT_EQ(d.Cmp(0)->text(), "/datos/Envio Renta/");
}

TEST_F(Dialogos, OpeningRecalculatesTheCodesAndClosesWhenThatFails) {
  Imprimir d;
  d.Tag = "C1|C2";
  FormResult = "x";
  EXPECT_TRUE(d.Activar());
  EXPECT_EQ(calculados, QStringList{"C1|C2"});
  EXPECT_TRUE(FormResult.isEmpty());
  EXPECT_TRUE(d.Activar());  // later activations do nothing
  EXPECT_EQ(calculados.size(), 1);
  calculoCorrecto = false;
  Imprimir otro;
  EXPECT_FALSE(otro.Activar());
}

TEST_F(Dialogos, AcceptRefusesABadDateOrABlankFolder) {
  Imprimir d;
  d.Tag = "C1";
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
  Imprimir d;
  d.Tag = "C1";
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
  Imprimir d;
  d.Tag = "C1|C2|C3";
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

TEST_F(Dialogos, AWrongNifIsListedAndNoFileIsWrittenWithoutTheUsersYes) {
  Contribuyente("C1", "12345678A");
  Contribuyente("C2", "12345678Z");
  Fila("C1", "A ", {{199, 2}, {135, 1}});
  Fila("C2", "A ", {{199, 2}, {135, 1}});
  Imprimir d;
  d.Tag = "C1       |C2       ";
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
  InstalarDeclaraciones();
  EXPECT_TRUE(Ganchos().EntradaLimites && Ganchos().Imprimir);
  calculoCorrecto = false;
  Guion guion;
  QString tag;
  guion.Formulario("Imprimir", [&](QDialog& f) { tag = static_cast<Imprimir&>(f).Tag; });
  ResultadoDialogo = "x";
  ImprimirDesdeEntradaDatos("000123");
  EXPECT_EQ(OrigenImpresion, "E");
  EXPECT_EQ(tag, "000123");
  EXPECT_TRUE(ResultadoDialogo.isEmpty());
  guion.Formulario("Imprimir", [&](QDialog& f) { tag = static_cast<Imprimir&>(f).Tag; });
  Ganchos().Imprimir("A|B");
  EXPECT_EQ(OrigenImpresion, "");
  EXPECT_EQ(tag, "A|B");
  EXPECT_EQ(calculados, (QStringList{"000123", "A|B"}));
}

TEST_F(Dialogos, TheFolderChooserAndThePrinterSetUp) {
  Imprimir d;
  d.Tag = "C1";
  d.show();
  d.Cmp(0)->setText("  ");
  Guion guion;
  QString inicio;
  const QString elegida = entorno.Raiz() + "Mi Envio/";
  QDir().mkpath(elegida);
  guion.Formulario("SelecDir", [&](QDialog& f) {
    inicio = static_cast<SelecDir&>(f).Tag;
    FormResult = elegida;
  });
  QTest::keyClick(&d, Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(inicio, DirectorioTemporal());
  EXPECT_EQ(d.Cmp(0)->text(), elegida);  // as chosen, not upper-cased
  EXPECT_TRUE(FormResult.isEmpty());
  guion.Formulario("SelecDir", [&](QDialog& f) { inicio = static_cast<SelecDir&>(f).Tag; });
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
  Alta("X1", "Gil", "N-No presenta", "1");
  Alta("X2", "Gil", "I-Individual", "1", 0);
  EntradaLimites d;
  Guion guion;
  guion.Mensaje("No existen Códigos para seleccionar.");
  EXPECT_FALSE(d.Activar());
  EXPECT_EQ(guion.Vistas()[0].estilo, mb::Informacion);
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

  d.CmSel(0)->click();  // ">>": the pending ones
  EXPECT_EQ(Filas(d.LsLimSel()).size(), 2);
  EXPECT_EQ(Filas(d.LsLim()), QStringList{EntradaLimites::FilaLista("Sanz Ruiz, Ana", "B2", "2", "C")});
  d.CmSel(0)->click();  // nothing pending is left
  EXPECT_EQ(d.LsLim()->count(), 1);
  d.LsLimSel()->item(1)->setSelected(true);
  d.CmSel(2)->click();  // "<-"
  EXPECT_EQ(Filas(d.LsLimSel()), QStringList{a1});
  d.InsertarLimite(0);
  d.EliminarLimite(-1);
  EXPECT_EQ(d.ListaCodigosSeleccionados(), "A1       |B2       ");
  d.CmSel(3)->click();  // "<<"
  EXPECT_EQ(d.LsLimSel()->count(), 0);
  EXPECT_EQ(d.LsLim()->count(), 3);

  Guion guion;
  guion.Mensaje("No se ha seleccionado ningún Código.");
  d.CmOp(1)->click();
  EXPECT_EQ(d.result(), 0);
  d.InsertarLimite(2);
  d.InsertarLimite(0);
  ResultadoDialogo.clear();
  d.CmOp(1)->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(ResultadoDialogo.split('|').size(), 2);
  EXPECT_EQ(ResultadoDialogo.split('|')[0].size(), 9);
  d.CmOp(0)->click();
  EXPECT_TRUE(ResultadoDialogo.isEmpty());
}

}  // namespace
}  // namespace vex::prueba
