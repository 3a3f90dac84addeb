// The help of the data-entry forms as the user meets it: the help line under the taxpayer form
// and the work-income form names the focused field and what it accepts, whether the edition's
// help file is there (as the build writes it) or not; F1 in a field opens the help page that
// the build writes into the edition folder.
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "editions/edicion.h"
#include "entry/engine/campos.h"
#include "entry/engine/validacion.h"
#include "entry/sections/directa.h"
#include "tests/entry/register/entrada_datos_prueba.h"
#include "tests/entry/sections/seccion_prueba.h"
#include "tests/support/lanzador_grabado.h"

namespace vex {
namespace {

const QString kBlancos = "       ";  // room for the info icon

QString Generado(const QString& nombre) { return QStringLiteral(VEX_BUILD_DIR "/2023/") + nombre; }

// The help line and icon of a form.
struct LineaAyuda {
  explicit LineaAyuda(QWidget& f)
      : texto(f.findChild<QLabel*>("LbAyuda")), icono(f.findChild<QWidget*>("ImInfo")) {}
  QLabel* texto;
  QWidget* icono;
};

// The caption the form shows beside the field.
QString Rotulo(const QWidget& f, int i) {
  for (const char* p : {"LbCampo_", "LbCmp_"})
    if (const auto* l = f.findChild<QLabel*>(p + QString::number(i))) return l->text();
  return {};
}

class AyudaEntrada : public prueba::BaseEntrada, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    BaseEntrada::SetUp();
    if (GetParam()) {
      ASSERT_TRUE(QFile::copy(Generado("KWO23.INI"), entorno.Edicion() + "KWO23.INI"));
    }
  }
};

TEST_P(AyudaEntrada, TheHelpLineNamesTheFieldAndWhatItAccepts) {
  EntradaDatos& f = Abrir();
  LineaAyuda ayuda(f);
  ASSERT_TRUE(ayuda.texto && ayuda.icono);
  struct Caso {
    int campo;
    const char* texto;
  };
  const Caso casos[] = {
      {1, "Primer apellido\nTexto de hasta 20 caracteres."},
      {55, "Sexo\nElija en la lista: Hombre, Mujer. Flecha abajo abre la lista, las flechas o la inicial eligen e "
           "Intro toma la opción."},
      {25, "Minusvalía psíquica\nElija en la lista: No, Sí. Flecha abajo abre la lista, las flechas o la inicial "
           "eligen e Intro toma la opción."},
      {27, "Fecha nacimiento\nFecha: dd-mm-aaaa (puede teclearse sin guiones)."},
      {32, "Periodo impositivo\nDía y mes del ejercicio: dd-mm."},
      {21, "Discapacidad\nNúmero entero de hasta 2 cifras, sin decimales. F4 abre la calculadora."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.campo);
    Campo(c.campo).setFocus();
    EXPECT_EQ(ayuda.texto->text(), kBlancos + QString::fromUtf8(c.texto));
    EXPECT_TRUE(ayuda.icono->isVisible());
  }
  // Every field the user can reach has a help line that begins with its caption.
  int vistos = 0;
  for (QLineEdit* c : CamposFormulario(f)) {
    if (!c->isVisibleTo(&f) || !c->isEnabled() || c->isReadOnly()) continue;
    const int i = IndiceCampo(*c);
    const QString rotulo = Rotulo(f, i);
    if (rotulo.isEmpty()) continue;
    SCOPED_TRACE(i);
    c->setFocus();
    const QStringList lineas = ayuda.texto->text().split('\n');
    ASSERT_EQ(lineas.size(), 2) << ayuda.texto->text().toStdString();
    EXPECT_EQ(lineas[0], kBlancos + rotulo);
    EXPECT_FALSE(lineas[1].trimmed().isEmpty());
    ++vistos;
  }
  EXPECT_GT(vistos, 50);
  // F1 in a field of the taxpayer form opens the help page of the edition folder.
  ASSERT_TRUE(QFile::copy(Generado("KWO23.htm"), entorno.Edicion() + "KWO23.htm"));
  prueba::LanzadorGrabado lanzador;
  Campo(1).setFocus();
  QTest::keyClick(&Campo(1), Qt::Key_F1);
  ASSERT_EQ(lanzador.Llamadas().size(), 1u);
  EXPECT_EQ(lanzador.Llamadas()[0].url, QUrl::fromLocalFile(entorno.Edicion() + "KWO23.htm"));
}

INSTANTIATE_TEST_SUITE_P(ConYSinFichero, AyudaEntrada, testing::Bool());

class AyudaTrabajo : public prueba::BaseSeccion, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    BaseSeccion::SetUp();
    if (GetParam()) {
      ASSERT_TRUE(QFile::copy(Generado("KWO23.INI"), entorno.Edicion() + "KWO23.INI"));
    }
    BDRenta.Execute("INSERT INTO [Rendimientos Trabajo] (Codigo) VALUES (?)", {kCodigo});
  }
};

TEST_P(AyudaTrabajo, EveryFieldOfTheWorkIncomeFormHasItsHelpLine) {
  FormularioMnt& f = AbrirSeccion(1);
  LineaAyuda ayuda(f);
  ASSERT_TRUE(ayuda.texto && ayuda.icono);
  struct Caso {
    int campo;
    const char* texto;
  };
  const Caso casos[] = {
      {0, "Entidad pagadora\nTexto de hasta 40 caracteres."},
      {1, "Perceptor\nElija en la lista: Declarante, Cónyuge, Hijo 1, Hijo 2. Flecha abajo abre la lista, las "
          "flechas o la inicial eligen e Intro toma la opción."},
      {5, "Retribuciones dinerarias\nImporte de hasta 11 cifras enteras y 2 decimales; «-» cambia el signo. F4 "
          "abre la calculadora."},
      {19, "Calcular\nElija en la lista: No, Sí. Flecha abajo abre la lista, las flechas o la inicial eligen e "
           "Intro toma la opción."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.campo);
    C(c.campo).setFocus();
    EXPECT_EQ(ayuda.texto->text(), kBlancos + QString::fromUtf8(c.texto));
    EXPECT_TRUE(ayuda.icono->isVisible());
  }
  for (int i = 0; i <= 25; ++i) {
    SCOPED_TRACE(i);
    C(i).setFocus();
    const QStringList lineas = ayuda.texto->text().split('\n');
    ASSERT_EQ(lineas.size(), 2);
    EXPECT_EQ(lineas[0], kBlancos + Rotulo(f, i));
    EXPECT_FALSE(lineas[1].trimmed().isEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(ConYSinFichero, AyudaTrabajo, testing::Bool());

// What 0 means in a percentage of participation, and why 100 is refused where the form's check
// stops at 99,99; the check itself agrees with the help line.
TEST_P(AyudaTrabajo, ThePercentageOfParticipationSaysWhat0And100Mean) {
  struct Caso {
    int seccion;
    const char* tabla;
    const char* texto;
  };
  const Caso casos[] = {
      {7, "Transparencia Fiscal",
       "% de participación\nPorcentaje de 0 a 100 con 2 decimales. 0: el importe se toma entero; más de 0: solo esa "
       "parte."},
      {4, "Actividades Directas",
       "% de participación\nPorcentaje de 0 a 99,99 con 2 decimales. 0: actividad propia; más de 0: su parte en una "
       "entidad en atribución de rentas. 100 no se admite (máx. 99,99): al 100 % no hay entidad; deje 0."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tabla);
    BDRenta.Execute(QString("INSERT INTO [%1] (Codigo) VALUES (?)").arg(c.tabla), {kCodigo});
    FormularioMnt& f = AbrirSeccion(c.seccion);
    C(2).setFocus();
    EXPECT_EQ(LineaAyuda(f).texto->text(), kBlancos + QString::fromUtf8(c.texto));
    seccion.reset();
  }
  // The activity form's check refuses the 100 that its help line warns of.
  FormularioMnt& f = AbrirSeccion(4);
  for (auto [campo, texto] : {std::pair{7, "TIENDA"}, {2, "100,00"}, {6, "B12345674"}, {5, "10"}})
    FijarTexto(C(campo), texto);
  prueba::Guion g;
  g.Mensaje("Verificar los siguientes datos:\n\n=> El campo % de participación ha de tener un valor entre 0 y 99,99\n");
  EXPECT_FALSE(RegValidar(f, 0));
  EXPECT_FALSE(g.Pendiente());
}

// The withholding the taxpayer made on the premises' rent is the landlord's payment on account,
// not his: the help says so where it is typed.
TEST_P(AyudaTrabajo, TheRentWithholdingSaysWhoseItIs) {
  BDRenta.Execute("INSERT INTO [Actividades Directas] (Codigo) VALUES (?)", {kCodigo});
  FormularioMnt& f = AbrirSeccion(4);
  C(18).setFocus();
  EXPECT_EQ(LineaAyuda(f).texto->text(),
            kBlancos + QString::fromUtf8("Retenciones arrendamientos\nImporte de hasta 11 cifras enteras y 2 decimales; "
                                         "«-» cambia el signo. F4 abre la calculadora. Lo que usted retuvo al "
                                         "arrendador del local: no se resta de su cuota."));
}

class AyudaF1 : public prueba::BaseSeccion {
 protected:
  void SetUp() override {
    BaseSeccion::SetUp();
    ASSERT_TRUE(QFile::copy(Generado("KWO23.htm"), entorno.Edicion() + "KWO23.htm"));
    BDRenta.Execute("INSERT INTO [Rendimientos Trabajo] (Codigo) VALUES (?)", {kCodigo});
  }
  prueba::LanzadorGrabado lanzador;
};

TEST_F(AyudaF1, F1InAFieldOpensTheHelpPageTheBuildWrote) {
  FormularioMnt& f = AbrirSeccion(1);
  C(5).setFocus();
  QTest::keyClick(&C(5), Qt::Key_F1);
  ASSERT_EQ(lanzador.Llamadas().size(), 1u);
  const QString pagina = lanzador.Llamadas()[0].url.toLocalFile();
  EXPECT_EQ(QFileInfo(pagina).fileName(), EdicionActual().IdAplicacion() + ".htm");
  const QString html = QString::fromUtf8(prueba::Entorno::Leer(pagina));
  // The page tells what the help line tells, form by form.
  for (const char* texto : {"Rendimientos del Trabajo", "Retribuciones dinerarias", "Primer apellido",
                            "Importe de hasta 11 cifras enteras y 2 decimales", "Elija en la lista: Hombre, Mujer",
                            "% de participación", "100 no se admite (máx. 99,99): al 100 % no hay entidad; deje 0.",
                            "una participación del 100 % no es la de una entidad",
                            "Son un pago a cuenta del arrendador, no suyo: no se restan de su cuota"})
    EXPECT_TRUE(html.contains(QString::fromUtf8(texto))) << texto;
  EXPECT_EQ(&f, QApplication::activeWindow());
}

}  // namespace
}  // namespace vex
