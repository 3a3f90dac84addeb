// The record preview over the program's databases: its lines and marks, list heights, the
// record choice handed to the register form, the search of a section and the regional table.
#include "results/vista_previa.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "entry/engine/busqueda.h"
#include "entry/engine/pantalla_mnt.h"
#include "entry/engine/secciones.h"
#include "platform/base/informe_errores.h"
#include "tests/entry/register/eleccion_busqueda.h"
#include "tests/entry/register/entrada_datos_prueba.h"
#include "tests/results/comun.h"

namespace vex::prueba {
namespace {

class Previa : public BaseResultados {
 protected:
  long Fila(const QString& tabla, const QString& columna, const QString& descripcion, const QString& calcular = "Sí") {
    BDRenta.Execute("INSERT INTO [" + tabla + "] (Codigo, " + columna + ", Calcular) VALUES (?, ?, ?)",
                    {QString(kCodigo), descripcion.isEmpty() ? jet::Valor(jet::Null) : jet::Valor(descripcion), calcular});
    jet::Recordset rs = BDRenta.OpenRecordset("Select Max(Contador) AS M from [" + tabla + "]", jet::dbOpenSnapshot);
    return rs.Field("M").AsLong();
  }
  void Comunidad(const QString& valor) {
    BDGeneral.Execute("UPDATE Contribuyentes SET ComunidadAutonoma = ? WHERE Codigo = ?",
                      {valor.isEmpty() ? jet::Valor(jet::Null) : jet::Valor(valor), QString(kCodigo)});
    RsContribuyentes.Requery();
  }
  std::unique_ptr<VistaPrevia> Abrir() {
    auto v = std::make_unique<VistaPrevia>(kCodigo, &abierta);
    v->Form_Activate();
    return v;
  }
  QStringList Lineas(const VistaPrevia& v, int i) {
    QStringList r;
    for (int k = 0; k < v.Ls(i)->count(); ++k) r << v.Ls(i)->item(k)->text();
    return r;
  }
  int Pendiente() const { return abierta.SeccionPendiente(); }
};

TEST(PreviaLineas, TheMarkTheDescriptionAndTheCounter) {
  const struct {
    const char* calcular;
    const char* descripcion;
    QString esperado;
  } casos[] = {
      {"No", "ACME", "× ACME" + QString(146, ' ') + "7"},
      {"NO", "ACME", "× ACME" + QString(146, ' ') + "7"},
      {"Sí", "ACME", "   ACME" + QString(146, ' ') + "7"},
      {"", "", "   << en blanco >>" + QString(135, ' ') + "7"},
  };
  for (const auto& c : casos) EXPECT_EQ(VistaPrevia::LineaLista(c.calcular, c.descripcion, " 7 "), c.esperado);
  EXPECT_EQ(VistaPrevia::LineaLista("Sí", QString(160, 'a'), "12"), "   " + QString(150, 'a') + "12");
  EXPECT_EQ(VistaPrevia::AltoLista(12), 1785);
  EXPECT_EQ(VistaPrevia::AltoLista(9), 1785);
  EXPECT_EQ(VistaPrevia::AltoLista(3), 615);
}

TEST_F(Previa, EverySectionListsItsRecordsMarked) {
  const long fuera = Fila("Rendimientos Trabajo", "EntidadPagadora", "ACME", "NO");
  Fila("Rendimientos Trabajo", "EntidadPagadora", "OTRA", "Sí");
  Fila("Datos Patrimoniales", "Descripcion", "");
  Miembro("Hijo/a", "GARCIA", "SANZ", "LUIS");
  for (int k = 0; k < 12; ++k) Fila("Capital Mobiliario", "Entidad", "BANCO " + QString::number(k));
  for (int k = 0; k < 3; ++k) Fila("Capital Inmobiliario", "Domicilio", "PISO " + QString::number(k));
  abierta.FijarSeccionPendiente(5);
  auto v = Abrir();
  EXPECT_EQ(Pendiente(), -1);
  EXPECT_EQ(v->findChild<QLabel*>("LbCmp_1")->text(), "GARCIA LOPEZ, ANA");
  const QStringList trabajo = Lineas(*v, 1);
  ASSERT_EQ(trabajo.size(), 2);
  EXPECT_TRUE(trabajo[0].startsWith("× ACME   "));
  EXPECT_TRUE(trabajo[0].endsWith(" " + QString::number(fuera)));
  EXPECT_TRUE(trabajo[1].startsWith("   OTRA   "));
  EXPECT_TRUE(Lineas(*v, 12).value(0).startsWith("   << en blanco >>"));
  EXPECT_TRUE(Lineas(*v, 0).value(0).startsWith("   GARCIA SANZ, LUIS"));

  EXPECT_EQ(v->Ls(3)->height(), Pixeles(1785));
  EXPECT_EQ(v->Ls(3)->count(), 12);
  EXPECT_EQ(v->Ls(2)->height(), Pixeles(615));
  EXPECT_EQ(v->Ls(1)->currentRow(), 0);
  EXPECT_TRUE(v->Ls(1)->selectedItems().isEmpty()) << "current, not highlighted";
  for (int i : {1, 2, 3, 12}) {
    EXPECT_TRUE(v->Lb(i)->isEnabled()) << i;
    EXPECT_FALSE(v->Ls(i)->isHidden()) << i;
  }
  for (int i : {4, 5, 6, 7, 8, 9, 10, 11, 13}) {
    EXPECT_FALSE(v->Lb(i)->isEnabled()) << i;
    EXPECT_TRUE(v->Ls(i)->isHidden()) << i;
  }
  EXPECT_EQ(v->Lb(2)->text(), TituloPestana(2));
  EXPECT_EQ(v->Lb(2)->toolTip(), " Más información ... ");
  EXPECT_TRUE(v->LbMsg()->text().startsWith("  Una X significa que el registro No interviene en el cálculo."));

  v->Ls(1)->setCurrentRow(1);
  v->Ls_Click(1);
  EXPECT_EQ(v->LbMsg()->text(), "OTRA");
}

TEST_F(Previa, ADoubleClickAsksTheRegisterFormForTheRecord) {
  Fila("Capital Inmobiliario", "Domicilio", "PISO A");
  const long segundo = Fila("Capital Inmobiliario", "Domicilio", "PISO B");
  Guion guion;
  guion.Formulario("VistaPrevia", [](QDialog& d) {
    auto* ls = d.findChild<QListWidget*>("Ls_2");
    // The sections fill once the window is up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ls->count() == 2 && ls->isVisible(); }));
    QTest::qWait(20);
    ls->setCurrentRow(1);
    emit ls->itemDoubleClicked(ls->item(1));
    QTest::qWait(20);
  });
  MostrarVistaPrevia(kCodigo, &abierta);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(Pendiente(), 2);
  EXPECT_EQ(abierta.ContadorPendiente(), QString::number(segundo));
}

TEST_F(Previa, EnterChoosesAndSalirLeavesNothingPending) {
  const long contador = Fila("Rendimientos Trabajo", "EntidadPagadora", "ACME");
  auto v = Abrir();
  v->show();
  QTest::keyClick(v->Ls(1), Qt::Key_Return);
  QTest::qWait(20);
  EXPECT_EQ(v->result(), QDialog::Accepted);
  EXPECT_EQ(Pendiente(), 1);
  EXPECT_EQ(abierta.ContadorPendiente(), QString::number(contador));

  auto w = Abrir();
  w->show();
  QTest::mouseClick(w->findChild<QPushButton*>("CmOp_0"), Qt::LeftButton);
  EXPECT_EQ(w->result(), QDialog::Rejected);
  EXPECT_EQ(Pendiente(), -1);
}

TEST_F(Previa, LeavingAListDeselectsItsLineUntilARecordIsChosen) {
  Fila("Rendimientos Trabajo", "EntidadPagadora", "ACME");
  Fila("Capital Mobiliario", "Entidad", "BANCO");
  auto v = Abrir();
  v->show();
  QApplication::setActiveWindow(v.get());
  QListWidget* ls = v->Ls(1);
  ls->setFocus();
  ls->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
  ASSERT_EQ(ls->selectedItems().size(), 1);
  v->Ls(3)->setFocus();
  EXPECT_TRUE(ls->selectedItems().isEmpty());
  EXPECT_EQ(ls->currentRow(), 0);
}

TEST_F(Previa, AHeadingOpensTheSectionsSearch) {
  const long contador = Fila("Capital Mobiliario", "Entidad", "BANCO");
  QString respuesta;
  QStringList buscadas;
  // The register's grid, where the user chooses the answer's row (none: leaves it).
  const auto elegir = ElegirEnBusqueda([&](const Busqueda& b, jet::Recordset&) {
    buscadas << b.tipo;
    return respuesta;
  });
  auto v = Abrir();
  {
    Guion guion;
    v->Lb_Click(4);
  }
  EXPECT_TRUE(buscadas.isEmpty()) << "a heading without records does nothing";
  {
    Guion guion;
    guion.Formulario("BrwMnt", elegir);
    v->Lb_Click(3);
    EXPECT_FALSE(guion.Pendiente());
  }
  EXPECT_EQ(buscadas, QStringList{"Mobiliario"});
  EXPECT_EQ(Pendiente(), -1) << "nothing chosen in the search";
  respuesta = QString::number(contador);
  v->show();
  {
    Guion guion;
    guion.Formulario("BrwMnt", elegir);
    QTest::mouseClick(v->Lb(3), Qt::LeftButton);
    EXPECT_FALSE(guion.Pendiente());
  }
  EXPECT_EQ(Pendiente(), 3);
  EXPECT_EQ(abierta.ContadorPendiente(), QString::number(contador));
  EXPECT_EQ(v->result(), QDialog::Accepted);
}

TEST_F(Previa, OnlyACommunityCodeNamesTheRegionalTable) {
  Fila("Rendimientos Trabajo", "EntidadPagadora", "ACME");
  Fila("Autonomicas01", "Descripcion", "ALQUILER");
  {
    auto v = Abrir();
    EXPECT_EQ(Lineas(*v, 11).size(), 1) << "community 01";
  }
  for (const QString& comunidad : {QString(), QString("99"), QString("1'"), QString("0")}) {
    SCOPED_TRACE(comunidad.toStdString());
    Comunidad(comunidad);
    RegistroErrores registro;
    std::unique_ptr<VistaPrevia> v;
    {
      InformeEnCurso enCurso(&registro);
      v = Abrir();
    }
    ASSERT_EQ(registro.Entradas().size(), 1u);
    EXPECT_EQ(registro.Entradas()[0].modulo, "VistaPrevia");
    EXPECT_EQ(registro.Entradas()[0].rutina, "PresentaReg()");
    EXPECT_TRUE(v->Ls(11)->isHidden());
    EXPECT_EQ(Lineas(*v, 1).size(), 1) << "the other sections still fill";
  }
}

TEST_F(Previa, AnUnknownCodeLeavesTheWindowEmpty) {
  Fila("Rendimientos Trabajo", "EntidadPagadora", "ACME");
  abierta.FijarSeccionPendiente(4);
  VistaPrevia v("NOESTA", &abierta);
  v.Form_Activate();
  EXPECT_EQ(v.Ls(1)->count(), 0);
  EXPECT_TRUE(v.findChild<QLabel*>("LbCmp_0")->text().isEmpty());
  EXPECT_EQ(Pendiente(), -1);
}

TEST_F(Previa, TheWindowFitsTheScreen) {
  for (int k = 0; k < 12; ++k) Fila("Capital Mobiliario", "Entidad", "BANCO " + QString::number(k));
  Fila("Rendimientos Trabajo", "EntidadPagadora", "ACME", "No");
  auto v = Abrir();
  v->show();
  EXPECT_LE(v->frameGeometry().width(), 1366);
  EXPECT_LE(v->frameGeometry().height(), 768 - 40);
  if (!qEnvironmentVariableIsEmpty("VEX_CAPTURA")) v->grab().save(qEnvironmentVariable("VEX_CAPTURA"));
}

// The register form's "V.Previa" with the real form: the chosen record opens in its section.
class PreviaEntrada : public BaseEntrada {
 protected:
  void SetUp() override {
    BaseEntrada::SetUp();
    puerto.formularios.secciones[2] = [](PuertoMnt& p) {
      return std::make_unique<FormularioMnt>(p, "Inmobiliario", "Capital Inmobiliario", "Inmobiliario");
    };
    puerto.formularios.vistaPrevia = [this](const QString&, const QString& codigo) {
      MostrarVistaPrevia(codigo, puerto.formularios.Entrada());
    };
  }
};

TEST_F(PreviaEntrada, TheRegisterFormOpensTheChosenRecord) {
  Fila("Capital Inmobiliario", kA, "Domicilio", "PISO A");
  Fila("Capital Inmobiliario", kA, "Domicilio", "PISO B");
  const long segundo =
      BDRenta.OpenRecordset("Select Max(Contador) AS M from [Capital Inmobiliario]", jet::dbOpenSnapshot).Field("M").AsLong();
  Guion guion;
  EntradaDatos& f = Abrir();
  guion.Formulario("VistaPrevia", [](QDialog& d) {
    auto* ls = d.findChild<QListWidget*>("Ls_2");
    ASSERT_TRUE(QTest::qWaitFor([&] { return ls->count() == 2; }));
    ls->setCurrentRow(1);
    emit ls->itemDoubleClicked(ls->item(1));
    QTest::qWait(20);
  });
  QString abierto;
  guion.Formulario("Inmobiliario", [&](QDialog& d) {
    auto& s = static_cast<FormularioMnt&>(d);
    abierto = s.IndiceSeccion() + "/" + s.ContadorInicial();
  });
  f.OpVistaPrevia();
  EXPECT_EQ(abierto, "2/" + QString::number(segundo));
  EXPECT_FALSE(guion.Pendiente());

  // Leaving with "&Salir" opens nothing.
  guion.Formulario("VistaPrevia", [](QDialog& d) {
    QTest::qWait(20);
    QTest::mouseClick(d.findChild<QPushButton*>("CmOp_0"), Qt::LeftButton);
  });
  f.OpVistaPrevia();
  EXPECT_EQ(f.SeccionPendiente(), -1);
  EXPECT_FALSE(guion.Pendiente());
}

}  // namespace
}  // namespace vex::prueba
