// The family detail dialogs on their frame: copying in and back, the checks with their "=> "
// lines, the parent's changed mark, and what each dialog enables.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "entry/engine/campos.h"
#include "entry/engine/secciones.h"
#include "shell/globales.h"
#include "entry/register/entrada_datos.h"
#include "entry/register/mas_datos.h"
#include "entry/register/miembros_uf.h"
#include "entry/register/puerto_entrada_registro.h"
#include "shell/colores.h"
#include "platform/ui/controles.h"
#include "tests/entry/register/miembros_prueba.h"

namespace vex {
namespace {

using prueba::BaseMiembros;
using prueba::Guion;

QString Hallazgos(std::initializer_list<const char*> lineas) {
  QString t = "Verificar los siguientes datos:\n\n";
  for (const char* l : lineas) t += QString("=> ") + QString::fromUtf8(l) + "\n";
  return t;
}

class Dialogos : public BaseMiembros {
 protected:
  static QLineEdit& En(QDialog& d, int i) {
    QLineEdit* c = vex::Cmp(d, i);
    EXPECT_NE(c, nullptr) << i;
    return *c;
  }
  // The shown dialog as the active window, so that the focus can move in it.
  static void Activar(QDialog& d) { QApplication::setActiveWindow(&d); }
  static void Pulsar(QDialog& d, int boton) {
    auto* b = d.findChild<QPushButton*>("CmOp_" + QString::number(boton));
    ASSERT_NE(b, nullptr);
    b->click();
  }
};

TEST_F(Dialogos, ASpouseDisabilityAboveTheLimitUnlessTheDeductionIsNotApplied) {
  const long conyuge = Miembro("Cónyuge", {{"ImporteDeduccion", 100.0}, {"FechaInicioDiscapacidad", QDate(2022, 1, 1)}});
  Abrir(conyuge);
  EXPECT_EQ(Campo(6).text(), "0");
  Guion g;
  g.Formulario("MasDatosGradoMinConyuge", [this](QDialog& d) {
    Activar(d);
    EXPECT_EQ(static_cast<MasDatosGradoMinConyuge&>(d).Origen(), "Otros");
    EXPECT_EQ(En(d, 0).text(), "01-01-2022");
    EXPECT_EQ(En(d, 4).text(), "100,00");
    EXPECT_EQ(En(d, 6).text(), "Sí") << "a new member applies it";
    EXPECT_EQ(En(d, 6).property("Tag").toString(), "LA2  ****02No|No|Sí|Sí");
    En(d, 4).setText("1.500,00");
    Pulsar(d, 1);
    EXPECT_TRUE(d.isVisible()) << "refused";
    EXPECT_EQ(QApplication::focusWidget(), &En(d, 4));
    EXPECT_EQ(Campo(71).text(), "100,00");
    EXPECT_FALSE(Modificado());
    // The deduction not applied: everything is accepted as it stands.
    En(d, 6).setText("No");
    En(d, 2).setText("5");
    Pulsar(d, 1);
    EXPECT_EQ(d.result(), QDialog::Accepted);
  });
  g.Mensaje(Hallazgos({"El importe de la deducción no puede superar 1.200 euros."}));
  formulario->ImSel_Click();
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(Campo(71).text(), "1.500,00");
  EXPECT_EQ(Campo(78).text(), "No");
  EXPECT_EQ(Campo(76).text(), "5");
  EXPECT_TRUE(Modificado());
  // The parent stores them with its row.
  formulario->LbOp_Click(2);
  EXPECT_EQ(Columna(conyuge, "ImporteDeduccion"), "1500");
  EXPECT_EQ(Columna(conyuge, "AplicaDedConyugeDiscapa"), "No");
}

TEST_F(Dialogos, AnInvalidDateIsNeverCopiedBackIntoADateField) {
  const long conyuge = Miembro("Cónyuge", {{"FechaInicioDiscapacidad", QDate(2022, 3, 1)}});
  Abrir(conyuge);
  Guion g;
  g.Formulario("MasDatosGradoMinConyuge", [](QDialog& d) {
    En(d, 0).setText("31-02-2022");
    En(d, 1).setText("30-06-2022");
    En(d, 6).setText("No");
    Pulsar(d, 1);
    EXPECT_EQ(d.result(), QDialog::Accepted);
  });
  formulario->ImSel_Click();
  EXPECT_EQ(Campo(65).text(), "01-03-2022") << "the date field keeps its valid date";
  EXPECT_EQ(Campo(66).text(), "30-06-2022");
  formulario->LbOp_Click(2);
  EXPECT_FALSE(Modificado()) << "the row is stored";
}

TEST_F(Dialogos, TheSpouseDisabilityChecks) {
  struct Caso {
    std::vector<std::pair<int, const char*>> campos;
    std::initializer_list<const char*> hallazgos;
    int foco;
  } casos[] = {
      {{{0, ""}}, {"Se ha de informar una fecha inicio de discapacidad."}, 0},
      {{{0, "01-13-2022"}}, {"El campo 'Fecha inicio de discapacidad' es una fecha incorrecta."}, 0},
      {{{1, "xx"}}, {"El campo 'Fecha fin de discapacidad' es una fecha incorrecta."}, 1},
      {{{1, "01-01-2021"}}, {"La fecha inicio de discapacidad a de ser inferior a la fecha fin."}, 0},
      {{{2, "3"}, {3, "0"}}, {"Si ha informado el primer mes de vigencia también debe informar el último mes"}, 3},
      {{{2, "5"}, {3, "2"}}, {"El mes final de vigencia del matrimonio no puede ser anterior al mes inicio."}, 2},
      {{{2, "0"}, {3, "4"}}, {"Si ha informado mes de finalización también debe informar el primer mes de vigencia"}, 2},
      {{{2, "13"}, {3, "14"}, {5, "1.300,00"}},
       {"Mes inicio vigencia del matrimonio incorrecto.", "Mes final vigencia del matrimonio incorrecto.",
        "El importe del abono anticipado no puede superar 1.200 euros."},
       2},
      {{{2, "3"}, {3, "9"}, {4, "1.200,00"}}, {}, -1},
  };
  const long conyuge = Miembro("Cónyuge", {{"FechaInicioDiscapacidad", QDate(2022, 3, 1)}});
  Abrir(conyuge);
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.foco);
    Guion g;
    g.Formulario("MasDatosGradoMinConyuge", [&](QDialog& d) {
      Activar(d);
      for (const auto& [i, t] : k.campos) En(d, i).setText(QString::fromUtf8(t));
      Pulsar(d, 1);
      if (k.foco >= 0) {
        EXPECT_EQ(QApplication::focusWidget(), &En(d, k.foco));
        EXPECT_NE(d.result(), QDialog::Accepted);
      } else {
        EXPECT_EQ(d.result(), QDialog::Accepted);
      }
    });
    if (k.hallazgos.size()) g.Mensaje(Hallazgos(k.hallazgos));
    formulario->ImSel_Click();
    EXPECT_FALSE(g.Pendiente());
  }
}

TEST_F(Dialogos, ListFieldsAndTheCalculatorInADialog) {
  QStringList iniciales;
  formularios.calculadora = [&](const QString& inicial) -> std::optional<QString> {
    iniciales << inicial;
    return "-3";
  };
  const long conyuge = Miembro("Cónyuge", {{"FechaInicioDiscapacidad", QDate(2022, 3, 1)}});
  Abrir(conyuge);
  Guion g;
  g.Formulario("MasDatosGradoMinConyuge", [&](QDialog& d) {
    Activar(d);
    auto* lista = d.findChild<QListWidget*>("LsCmp");
    ASSERT_NE(lista, nullptr);
    En(d, 6).setFocus();
    EXPECT_TRUE(lista->isVisible()) << "a list field shows its list";
    EXPECT_EQ(lista->currentItem()->text(), "Sí");
    EXPECT_EQ(d.findChild<QWidget*>("ShCmp")->geometry(), En(d, 6).geometry().adjusted(-1, -1, 1, 1));
    Tecla(En(d, 6), Qt::Key_Up);
    EXPECT_EQ(lista->currentRow(), 0) << "Up moves in the shown list";
    EXPECT_EQ(QApplication::focusWidget(), &En(d, 6));
    Tecla(En(d, 6), Qt::Key_Return, "\r");
    EXPECT_EQ(En(d, 6).text(), "No");
    // F4 on an amount allows a negative result; on a month it does not.
    En(d, 4).setFocus();
    Tecla(En(d, 4), Qt::Key_F4);
    EXPECT_EQ(En(d, 4).text(), "-3");
    En(d, 2).setFocus();
    Tecla(En(d, 2), Qt::Key_F4);
    EXPECT_EQ(En(d, 2).text(), "0");
    // Letters do not go into a month.
    Tecla(En(d, 2), Qt::Key_A, "a");
    EXPECT_EQ(En(d, 2).text(), "0");
    Pulsar(d, 0);
  });
  g.Mensaje("Este campo no acepta números negativos.");
  formulario->ImSel_Click();
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(iniciales, (QStringList{"0,00", "0"}));
}

TEST_F(Dialogos, AcceptMarksTheParentChangedAndCancelLeavesItClean) {
  const long hijo = Miembro("Hijo/a", {{"Nif2Cedente", QString("22222222J")}, {"ImporteDeduccion", 50.0}});
  Abrir(hijo);
  ASSERT_FALSE(Modificado());
  const QColor fondo = ColorFondoDe(Campo(6));
  Guion g;
  g.Formulario("MasDatosGradoMin", [&](QDialog& d) {
    EXPECT_EQ(ColorFondoDe(Campo(6)), ColorCampoMarcado) << "the disability field is highlighted meanwhile";
    EXPECT_EQ(En(d, 6).text(), "50,00");
    En(d, 6).setText("900,00");
    Pulsar(d, 0);
  });
  g.Formulario("MasDatosGradoMin", [&](QDialog& d) {
    // A child's deduction is ceded by one person.
    EXPECT_EQ(En(d, 3).text(), "");
    EXPECT_FALSE(En(d, 3).isEnabled());
    EXPECT_FALSE(En(d, 4).isEnabled());
    EXPECT_FALSE(d.findChild<QLabel*>("Lb_3")->isEnabled());
    EXPECT_FALSE(d.findChild<QLabel*>("Lb_4")->isEnabled());
    EXPECT_TRUE(En(d, 8).isEnabled());
    En(d, 6).setText("900,00");
    En(d, 8).setText("");
    Pulsar(d, 1);
  });
  formulario->ImSel_Click();
  EXPECT_EQ(Campo(71).text(), "50,00") << "cancelled: nothing copied back";
  EXPECT_EQ(Campo(68).text(), "22222222J");
  EXPECT_FALSE(Modificado());
  EXPECT_EQ(ColorFondoDe(Campo(6)), fondo);
  EXPECT_EQ(QApplication::focusWidget(), &Campo(6));
  formulario->ImSel_Click();
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(Campo(71).text(), "900,00");
  EXPECT_EQ(Campo(73).text(), "0") << "an empty forced amount becomes 0";
  EXPECT_EQ(Campo(68).text(), "") << "the second NIF emptied";
  EXPECT_TRUE(Modificado());
}

TEST_F(Dialogos, AParentsDisabilityHasNoForcedAmountsAndEscCloses) {
  Miembro("Padre", {{"Perceptor", QString("D-Declarante")}});
  Abrir();
  Guion g;
  g.Formulario("MasDatosGradoMin", [&](QDialog& d) {
    Activar(d);
    EXPECT_FALSE(En(d, 8).isEnabled());
    EXPECT_FALSE(En(d, 9).isEnabled());
    EXPECT_TRUE(En(d, 4).isEnabled());
    En(d, 1).setText("01-01-2020");
    En(d, 0).setText("01-01-2021");
    En(d, 7).setText("1.200,01");
    Pulsar(d, 1);
    EXPECT_EQ(QApplication::focusWidget(), &En(d, 0));
    En(d, 2).setFocus();
    Tecla(En(d, 2), Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
  });
  g.Mensaje(Hallazgos({"La fecha inicio de discapacidad a de ser inferior a la fecha fin.",
                       "El importe del abono anticipado no puede superar 1.200 euros."}));
  formulario->ImSel_Click();
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(Campo(66).text(), "");
  EXPECT_FALSE(Modificado());
}

TEST_F(Dialogos, NurseryExpenses) {
  Registro(29, "07");
  const long hijo = Miembro("Hijo/a", {{"FechaNacimiento", QDate(2021, 1, 1)}});
  Abrir(hijo);
  Guion g;
  g.Formulario("MasDatosUF_Guarderias", [&](QDialog& d) {
    Activar(d);
    EXPECT_EQ(d.findChild<QLabel*>("LbAyuda"), nullptr);
    En(d, 0).setText("12345678");
    En(d, 0).setFocus();
    Tecla(En(d, 0), Qt::Key_Return, "\r");
    EXPECT_EQ(En(d, 0).text(), "12345678Z") << "Enter checks the letter";
    Pulsar(d, 1);
    En(d, 0).setText("");
    En(d, 1).setText("300,00");
    Pulsar(d, 1);
    En(d, 0).setText("B12345678");
    Pulsar(d, 1);
  });
  g.Mensaje(Hallazgos({"Se ha de informar el Importe del gasto."}));
  g.Mensaje(Hallazgos({"Se ha de informar el NIF."}));
  formulario->ImSel2_Click(0);
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(Campo(83).text(), "B12345678");
  EXPECT_EQ(Campo(43).text(), "300,00");
  EXPECT_TRUE(Modificado());
}

// The large-family dialog over a register form with the fields it copies.
class FamiliaNumerosa : public Dialogos {
 protected:
  void SetUp() override {
    Dialogos::SetUp();
    for (int i : {44, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 81, 82, 85, 93, 94}) {
      auto* c = new QLineEdit(&entrada);
      c->setObjectName("Cmp_" + QString::number(i));
    }
    auto* marca = new QLabel(&entrada);
    marca->setObjectName("LbOp_1");
    vex::Cmp(entrada, 70)->setText("28/000123");
    vex::Cmp(entrada, 73)->setText("2");
    vex::Cmp(entrada, 44)->setText("1");
  }
  // Opens the dialog; accion works on it.
  void Mostrar(const std::function<void(QDialog&)>& accion, std::initializer_list<QString> mensajes = {}) {
    MasDatosFamiliaNum d(entrada, falso);
    Guion g;
    g.Formulario("MasDatosFamiliaNum", accion);
    for (const QString& m : mensajes) g.Mensaje(m);
    MostrarDetalle(d);
    EXPECT_FALSE(g.Pendiente());
  }
};

TEST_F(FamiliaNumerosa, TheTitlesDatesAndAscendants) {
  int cotizaciones = 0;
  falso.abrirCotizaciones = [&](QWidget& d) {
    EXPECT_EQ(d.objectName(), "MasDatosFamiliaNum");
    ++cotizaciones;
  };
  Mostrar(
      [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Datos adicionales para Familia Numerosa");
        EXPECT_EQ(En(d, 0).text(), "28/000123");
        EXPECT_EQ(En(d, 15).text(), "1");
        Pulsar(d, 2);
        En(d, 1).setText("01-01-2021");
        En(d, 2).setText("31-12-2021");
        Pulsar(d, 1);
        En(d, 1).setText("01-06-2022");
        En(d, 2).setText("01-05-2022");
        Pulsar(d, 1);
        En(d, 1).setText("");
        En(d, 3).setText("0");
        Pulsar(d, 1);
        En(d, 0).setText("");
        Pulsar(d, 1);
        EXPECT_TRUE(d.isVisible());
        Pulsar(d, 0);
      },
      {Hallazgos({"El año de la Fecha de inicio debe ser 2022", "El año de la Fecha de caducidad debe ser 2022"}),
       Hallazgos({"La fecha inicio de Familia Numerosa debe ser inferior a la fecha caducidad."}),
       Hallazgos({"Se ha de informar el Número de ascendientes (generalmente son 2) "}),
       Hallazgos({"Se ha de informar el Número de Familia Numerosa."})});
  EXPECT_EQ(cotizaciones, 1);
  EXPECT_EQ(vex::Cmp(entrada, 71)->text(), "");
  EXPECT_FALSE(RegistroModificado(entrada));
  falso.abrirCotizaciones = nullptr;

  Mostrar([&](QDialog& d) {
    En(d, 2).setText("31-12-2022");
    En(d, 8).setText("1.200,00");
    En(d, 13).setText("600,00");
    Pulsar(d, 1);
  });
  EXPECT_EQ(vex::Cmp(entrada, 72)->text(), "31-12-2022");
  EXPECT_EQ(vex::Cmp(entrada, 78)->text(), "1.200,00");
  EXPECT_EQ(vex::Cmp(entrada, 93)->text(), "600,00");
  EXPECT_TRUE(RegistroModificado(entrada));
}

TEST_F(FamiliaNumerosa, TheRegisterFormsSpouseDisability) {
  for (int i : {86, 87, 88, 89, 90, 91, 92, 96}) {
    auto* c = new QLineEdit(&entrada);
    c->setObjectName("Cmp_" + QString::number(i));
  }
  vex::Cmp(entrada, 91)->setText("01-02-2022");
  vex::Cmp(entrada, 86)->setText("Sí");
  MasDatosGradoMinConyuge d(entrada, "Declarante", falso);
  Guion g;
  g.Formulario("MasDatosGradoMinConyuge", [&](QDialog& dl) {
    EXPECT_EQ(En(dl, 0).text(), "01-02-2022");
    En(dl, 5).setText("20,00");
    Pulsar(dl, 1);
  });
  MostrarDetalle(d);
  EXPECT_EQ(vex::Cmp(entrada, 90)->text(), "20,00");
  EXPECT_TRUE(RegistroModificado(entrada));
}

TEST_F(Dialogos, TheRegisterFormsDetailButtonsOpenTheirDialogs) {
  // The register's own port of the taxpayer form, over the family form's windows.
  PuertoEntradaRegistro registro(falso);
  QStringList abiertos, cotizaciones;
  falso.abrirCotizaciones = [&](QWidget& d) { cotizaciones << d.objectName(); };
  Guion g;
  g.Formulario("MasDatosFamiliaNum", [&](QDialog& d) {
    abiertos << d.objectName();
    Pulsar(d, 2);  // Cotizaciones ...
    Pulsar(d, 0);  // Cancelar
  });
  g.Formulario("MasDatosGradoMinConyuge", [&](QDialog& d) {
    abiertos << d.objectName();
    Pulsar(d, 2);  // Cotizaciones ...
    Pulsar(d, 0);  // Cancelar
  });
  registro.MasDatos(entrada, "MasDatosFamiliaNum", {});
  registro.MasDatos(entrada, "MasDatosGradoMinConyuge", "Declarante");
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(abiertos, QStringList({"MasDatosFamiliaNum", "MasDatosGradoMinConyuge"}));
  EXPECT_EQ(cotizaciones, abiertos) << "their contributions button reaches the family form's windows";
}

}  // namespace
}  // namespace vex
