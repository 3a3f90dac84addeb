// The municipality picker over the edition's own municipality file: the text typed in its
// search box finds a municipality whatever its accents and case, and the picker hands the
// name on as the file writes it.
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "entry/register/selectores.h"
#include "shell/globales.h"
#include "tests/entry/register/entrada_datos_prueba.h"

namespace vex {
namespace {

class BuscarMunicipio : public prueba::BaseEntrada {
 protected:
  void SetUp() override {
    BaseEntrada::SetUp();
    // The taxpayer form's pickers, as the register's port of that form opens them.
    puerto.selector = [](QWidget& f, const QString& selector, const QString& argumento) {
      SelectorEntradaDatos(f, selector, argumento);
    };
    for (const char* f : {"MUNICIPIOS.TAB", "PROVINCIAS.TAB"})
      ASSERT_TRUE(QFile::copy(QStringLiteral(VEX_BUILD_DIR "/2023/") + f, entorno.Edicion() + f)) << f;
  }
};

TEST_F(BuscarMunicipio, AccentsAndCaseOfTheTypedTextDoNotMatter) {
  struct Caso {
    const char* tecleado;
    const char* fila;       // the line the search stops on, as the list shows it
    const char* resultado;  // what the picker hands on
  };
  const Caso casos[] = {
      {"VALENCIA", "46250 VALÈNCIA", "46250;VALÈNCIA;VALENCIA/VALÈNCIA;"},
      {"valència", "46250 VALÈNCIA", "46250;VALÈNCIA;VALENCIA/VALÈNCIA;"},
      {"Valencia de Alcantara", "10203 VALENCIA DE ALCÁNTARA", "10203;VALENCIA DE ALCÁNTARA;CÁCERES;"},
      {"alcala de xivert", "12004 ALCALÀ DE XIVERT", "12004;ALCALÀ DE XIVERT;CASTELLÓN/CASTELLÓ;"},
      {"ALCALA DE GUADAIRA", "41004 ALCALÁ DE GUADAÍRA", "41004;ALCALÁ DE GUADAÍRA;SEVILLA;"},
      {"coruña, a", "15030 CORUÑA, A", "15030;CORUÑA, A;CORUÑA, A;"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tecleado);
    prueba::Guion guion;
    QString fila;
    guion.Formulario("TipoMUNI", [&](QDialog& d) {
      auto& s = static_cast<SelectorLista&>(d);
      QApplication::setActiveWindow(&d);
      s.Cmp()->setFocus();
      s.Cmp()->setText(QString::fromUtf8(c.tecleado));
      QTest::keyClick(s.Cmp(), Qt::Key_Return);
      fila = s.List1()->currentItem() ? s.List1()->currentItem()->text() : QString();
      s.PasarSeleccion();
    });
    const std::optional<QString> eleccion = AbrirSelector("TipoMUNI", nullptr, {}, {});
    EXPECT_FALSE(guion.Pendiente());
    EXPECT_EQ(fila, QString::fromUtf8(c.fila));
    EXPECT_EQ(eleccion.value_or("<none>"), QString::fromUtf8(c.resultado));
  }
}

TEST_F(BuscarMunicipio, ATextNoMunicipalityHoldsIsStillNotFound) {
  prueba::Guion guion;
  guion.Formulario("TipoMUNI", [&](QDialog& d) {
    auto& s = static_cast<SelectorLista&>(d);
    QApplication::setActiveWindow(&d);
    s.Cmp()->setFocus();
    s.Cmp()->setText("VALENCIAX");
    QTest::keyClick(s.Cmp(), Qt::Key_Return);
  });
  guion.Mensaje("El valor no se ha encontrado.");
  AbrirSelector("TipoMUNI", nullptr, {}, {});
  EXPECT_FALSE(guion.Pendiente());
}

}  // namespace
}  // namespace vex
