// The contribution forms over the taxpayer's Cotizaciones row: the row made on
// first opening, the answers that zero and lock the amounts and boxes, the NIFs
// that follow the register, a locked row, and the maternity and nursery
// previews handed back to the child's row.
#include "entry/register/cotizaciones.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "entry/engine/campos.h"
#include "entry/engine/estado_mnt.h"
#include "entry/register/mas_datos.h"
#include "platform/ui/controles.h"
#include "shell/colores.h"
#include "tests/entry/engine/formulario_prueba.h"
#include "tests/entry/register/miembros_prueba.h"

namespace vex {
namespace {

using prueba::BaseMiembros;
using prueba::Guion;

TEST(MesesElegibles, FollowTheYearOfTheDate) {
  struct Caso {
    QDate fecha;
    bool guarderia;
    int primero, ultimo;  // the eligible months, 0 0 none
  } casos[] = {
      {QDate(2022, 3, 15), false, 3, 12},  {QDate(2022, 1, 1), false, 1, 12}, {QDate(2021, 7, 1), false, 1, 12},
      {QDate(2020, 12, 31), false, 1, 12}, {QDate(2019, 5, 10), false, 1, 4}, {QDate(2019, 1, 10), false, 0, 0},
      {QDate(2018, 6, 1), false, 0, 0},    {QDate(2023, 1, 1), false, 0, 0},  {QDate(2019, 2, 1), true, 1, 9},
      {QDate(2019, 11, 1), true, 1, 10},   {QDate(2019, 12, 1), true, 1, 11}, {QDate(2022, 5, 1), true, 5, 12},
      {QDate(2018, 12, 1), true, 0, 0},
  };
  for (const Caso& c : casos) {
    const MesesAnio m = MesesElegibles(c.fecha, 2022, c.guarderia);
    for (int i = 1; i <= 12; ++i)
      EXPECT_EQ(m[std::size_t(i)], i >= c.primero && i <= c.ultimo && c.primero > 0)
          << c.fecha.toString().toStdString() << " guarderia " << c.guarderia << " month " << i;
  }
  const MesesAnio ninguna = MesesElegibles(std::nullopt, 2022, false);
  for (int i = 1; i <= 12; ++i) EXPECT_FALSE(ninguna[std::size_t(i)]) << "no date";
}

TEST(ImporteCotizacion, AnEmptyOrUnreadableTextCountsNothing) {
  const std::pair<const char*, Currency> casos[] = {{"", Currency()},
                                                    {"   ", Currency()},
                                                    {"1.905,00", Currency(1905)},
                                                    {"1905", Currency(1905)},
                                                    {"50,5", Currency::DesdeDouble(50.5)},
                                                    {"abc", Currency()},
                                                    {",75", Currency::DesdeDouble(0.75)}};
  for (const auto& [texto, importe] : casos) EXPECT_EQ(ImporteCotizacion(texto), importe) << texto;
}

class BaseCotizaciones : public BaseMiembros {
 protected:
  void SetUp() override {
    BaseMiembros::SetUp();
    auto* nif = new QLineEdit("11111111H", &entrada);
    nif->setObjectName("Cmp_19");
  }
  // The family form opens the register's contribution forms.
  PuertoMiembrosUF& Puerto() override { return registro; }
  PuertoMiembrosRegistro registro;
  // What they open over: a form made with the port the register form is open on.
  FormularioMnt familia{formularios, "Familia", "MiembrosUF", "Miembros"};

  // The taxpayer's Cotizaciones row, "<none>" without one.
  QString Fila(const QString& columna) {
    jet::Recordset rs =
        BDRenta.OpenRecordset("SELECT * FROM Cotizaciones WHERE Codigo = ?", jet::dbOpenSnapshot, 0, {kCodigo});
    return rs.Eof() ? QString("<none>") : rs.Field(columna).Texto();
  }
  int Filas() {
    jet::Recordset rs = BDRenta.OpenRecordset("SELECT Count(*) AS n FROM Cotizaciones WHERE Codigo = ?",
                                              jet::dbOpenSnapshot, 0, {kCodigo});
    return int(rs.Field("n").AsLong());
  }
  void FilaGuardada(const std::map<QString, jet::Valor>& columnas) {
    jet::Recordset rs = BDRenta.OpenRecordset("Cotizaciones", jet::dbOpenTable);
    rs.AddNew();
    rs.SetField("Codigo", kCodigo);
    for (const auto& [c, v] : columnas) rs.SetField(c, v);
    IniCamposRegistro(rs);
    rs.Update();
  }

  template <class F>
  static void Mostrar(F& f) {
    ASSERT_TRUE(f.Abierta());
    f.show();
    QApplication::setActiveWindow(&f);
    f.Form_Activate();
  }
  static QLineEdit& En(QWidget& d, int i) {
    QLineEdit* c = vex::Cmp(d, i);
    EXPECT_NE(c, nullptr) << i;
    return *c;
  }
  static QString Etiqueta(QWidget& d, const char* nombre) {
    auto* lb = d.findChild<QLabel*>(nombre);
    return lb ? lb->text() : QString("<none>");
  }
  static void Tecla(QWidget& w, int tecla) {
    QKeyEvent k(QEvent::KeyPress, tecla, Qt::NoModifier);
    QApplication::sendEvent(&w, &k);
  }
};

// ---- Both persons ----

using Cotizaciones_ = BaseCotizaciones;

TEST_F(Cotizaciones_, AFirstOpeningMakesTheRowAndCancelKeepsIt) {
  ASSERT_EQ(Filas(), 0);
  {
    Cotizaciones f(familia);
    Mostrar(f);
    EXPECT_EQ(f.windowTitle(), "Cotizaciones");
    EXPECT_EQ(En(f, 0).text(), "11111111H");
    EXPECT_EQ(En(f, 30).text(), "GARCIA LOPEZ, ANA");
    EXPECT_EQ(En(f, 1).text(), "");
    EXPECT_EQ(En(f, 1).property("Tag").toString(), "LA2  ****03||No|No|Sí|Sí");
    for (int i : {2, 13, 16, 27}) {
      EXPECT_EQ(En(f, i).text(), "0,00") << i;
      EXPECT_FALSE(En(f, i).isEnabled()) << "the amounts wait for the answer No: " << i;
    }
    EXPECT_FALSE(f.Actividad(u'D', 1)->isEnabled());
    EXPECT_EQ(Etiqueta(f, "LbTotD"), "0,00");
    f.CmOp_Click(0);
    EXPECT_EQ(f.result(), QDialog::Rejected);
  }
  EXPECT_EQ(Filas(), 1) << "the new row stays";
  EXPECT_EQ(Fila("NifDeclarante"), "11111111H");
  EXPECT_EQ(Fila("MesesCompletosDec"), "");
  EXPECT_EQ(Fila("MesesCompletosCon"), "");
  EXPECT_EQ(Fila("EjerActCompletosDec").trimmed(), "");
  EXPECT_EQ(Fila("ImporteDec05"), "0");
  EXPECT_EQ(Fila("EjerActCon12"), "0");
  EXPECT_EQ(Fila("NifConyuge"), "") << "no spouse";

  // A second opening finds it: no second row.
  Cotizaciones f(familia);
  Mostrar(f);
  f.CmOp_Click(0);
  EXPECT_EQ(Filas(), 1);
}

TEST_F(Cotizaciones_, TheAnswersZeroAndLockTheAmountsAndBoxes) {
  Cotizaciones f(familia);
  Mostrar(f);
  En(f, 1).setText("No");
  for (int i = 2; i <= 13; ++i) {
    EXPECT_TRUE(En(f, i).isEnabled()) << i;
    EXPECT_EQ(En(f, i).text(), "0,00") << "still zero: " << i;
  }
  // Typing goes through the amount filter; the answers take no typing at all.
  En(f, 5).setFocus();
  En(f, 5).clear();
  QTest::keyClicks(&En(f, 5), "7a5");
  EXPECT_EQ(En(f, 5).text(), "75");
  En(f, 5).clear();
  En(f, 1).setFocus();
  QTest::keyClicks(&En(f, 1), "Si");
  EXPECT_EQ(En(f, 1).text(), "No");
  En(f, 2).setText("1.200,50");
  En(f, 3).setText("");
  En(f, 4).setText("99,5");
  EXPECT_EQ(Etiqueta(f, "LbTotD"), "1.300,00") << "an empty amount counts 0";
  EXPECT_EQ(Etiqueta(f, "LbTotC"), "0,00") << "the spouse's total is his own";
  En(f, 1).setText("Sí");
  for (int i = 2; i <= 13; ++i) {
    EXPECT_FALSE(En(f, i).isEnabled()) << i;
    EXPECT_EQ(En(f, i).text(), "0,00") << i;
  }
  EXPECT_EQ(Etiqueta(f, "LbTotD"), "0,00");
  En(f, 1).setText("");
  EXPECT_FALSE(En(f, 2).isEnabled()) << "the empty answer is no No";

  En(f, 28).setText("No");
  EXPECT_TRUE(f.Actividad(u'D', 6)->isEnabled());
  f.Actividad(u'D', 6)->setChecked(true);
  f.Actividad(u'D', 7)->setChecked(true);
  En(f, 28).setText("Sí");
  EXPECT_FALSE(f.Actividad(u'D', 6)->isEnabled());
  EXPECT_FALSE(f.Actividad(u'D', 6)->isChecked()) << "unticked";
  En(f, 28).setText("No");
  f.Actividad(u'D', 7)->setChecked(true);

  En(f, 1).setText("No");
  En(f, 13).setText("45,00");
  f.CmOp_Click(1);
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(Fila("MesesCompletosDec"), "No");
  EXPECT_EQ(Fila("EjerActCompletosDec"), "No");
  EXPECT_EQ(Fila("ImporteDec12"), "45");
  EXPECT_EQ(Fila("ImporteDec01"), "0") << "zeroed by the Sí before";
  EXPECT_EQ(Fila("EjerActDec07"), "1");
  EXPECT_EQ(Fila("EjerActDec06"), "0");
}

TEST_F(Cotizaciones_, TheStoredRowIsShownAndTheNifsFollowTheRegisterAndFamily) {
  FilaGuardada({{"NifDeclarante", "99999999R"},
                {"NifConyuge", "88888888Y"},
                {"MesesCompletosDec", "No"},
                {"ImporteDec03", 150.25},
                {"EjerActCompletosCon", "No"},
                {"EjerActCon02", 1}});
  Miembro("Cónyuge", {{"Nif", "22222222J"}, {"Apellido1", "PEREZ"}, {"Apellido2", "RUIZ"}, {"Nombre", "JUAN"}});
  Cotizaciones f(familia);
  Mostrar(f);
  EXPECT_EQ(En(f, 0).text(), "11111111H") << "the register's NIF, not the stored one";
  EXPECT_EQ(En(f, 14).text(), "22222222J");
  EXPECT_EQ(En(f, 31).text(), "PEREZ RUIZ, JUAN");
  EXPECT_EQ(En(f, 4).text(), "150,25");
  EXPECT_TRUE(En(f, 4).isEnabled());
  EXPECT_EQ(Etiqueta(f, "LbTotD"), "150,25");
  EXPECT_TRUE(f.Actividad(u'C', 2)->isChecked());
  EXPECT_TRUE(f.Actividad(u'C', 2)->isEnabled());
  EXPECT_TRUE(En(f, 15).isEnabled()) << "a spouse: his half is open";

  // Enter on the declarant's December box goes to the spouse's question.
  f.Actividad(u'D', 12)->setFocus();
  Tecla(*f.Actividad(u'D', 12), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), &En(f, 15));
  f.CmOp_Click(1);
  EXPECT_EQ(Fila("NifDeclarante"), "11111111H");
  EXPECT_EQ(Fila("NifConyuge"), "22222222J");
  EXPECT_EQ(Fila("ImporteDec03"), "150,25");
  EXPECT_EQ(Fila("EjerActCon02"), "1");
}

TEST_F(Cotizaciones_, WithoutASpouseHisHalfIsUnavailableAndHisNifEmpty) {
  FilaGuardada({{"NifConyuge", "88888888Y"}, {"EjerActCompletosCon", "No"}, {"EjerActCon02", 1}});
  Cotizaciones f(familia);
  Mostrar(f);
  for (int i : {14, 15, 29, 31}) EXPECT_FALSE(En(f, i).isEnabled()) << i;
  for (int i : {14, 20, 27, 29, 31}) EXPECT_EQ(ColorFondoDe(En(f, i)), ColorGris) << i;
  EXPECT_EQ(ColorFondoDe(*f.findChild<QLabel*>("LbTotC")), ColorGris);
  EXPECT_TRUE(En(f, 0).isEnabled());
  EXPECT_NE(ColorFondoDe(En(f, 2)), ColorGris);
  EXPECT_FALSE(f.findChild<QLabel*>("Lb_1")->isEnabled());
  EXPECT_FALSE(f.findChild<QLabel*>("Lb_20")->isEnabled());
  EXPECT_FALSE(f.Actividad(u'C', 2)->isEnabled());
  EXPECT_FALSE(f.Actividad(u'C', 2)->isChecked());
  EXPECT_EQ(f.findChild<Shape*>("Shape1_1")->ColorBorde(), QColor(192, 192, 192));

  // Enter on the declarant's December box has nowhere to go.
  En(f, 28).setText("No");
  f.Actividad(u'D', 12)->setFocus();
  Tecla(*f.Actividad(u'D', 12), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), f.Actividad(u'D', 12));
  f.CmOp_Click(1);
  EXPECT_EQ(Fila("NifConyuge"), "");
  EXPECT_EQ(Fila("EjerActCon02"), "0");
}

TEST_F(Cotizaciones_, ALockedRowIsReportedAndRetryStoresIt) {
  Cotizaciones f(familia);
  Mostrar(f);
  En(f, 1).setText("No");
  En(f, 5).setText("70,00");

  jet::Workspace ws2;
  jet::Database otra = ws2.OpenDatabase(RutaBDRenta(), false, false, ConexionBD());
  ws2.BeginTrans();
  otra.Execute("UPDATE Cotizaciones SET ImporteDec01 = 1 WHERE Codigo = 'OTRO'");
  {
    Guion g;
    g.Mensaje("Cotizaciones bloqueado(a) en estos momentos.", rb::Cancelar);
    f.CmOp_Click(1);
    EXPECT_FALSE(g.Pendiente());
  }
  EXPECT_TRUE(f.isVisible()) << "the form stays open";
  EXPECT_NE(f.result(), QDialog::Accepted);
  EXPECT_EQ(Fila("ImporteDec04"), "0") << "the row unchanged";
  {
    Guion g;
    g.Mensaje("Cotizaciones bloqueado(a) en estos momentos.", rb::Reintentar);
    int cajas = 0;
    prueba::AccionAlMensaje soltar([&](const QString&) {
      if (++cajas == 1) ws2.Rollback();
    });
    f.CmOp_Click(1);
    EXPECT_FALSE(g.Pendiente());
    EXPECT_EQ(cajas, 1);
  }
  otra.Close();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(Fila("ImporteDec04"), "70");
  EXPECT_EQ(Fila("MesesCompletosDec"), "No");
}

TEST_F(Cotizaciones_, TheDetailDialogsButtonOpensIt) {
  Guion g;
  g.Formulario("Cotizaciones", [](QDialog& d) { static_cast<Cotizaciones&>(d).CmOp_Click(0); });
  registro.AbrirCotizaciones(familia);
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(Filas(), 1);
}

// ---- The maternity and nursery variants ----

class Variantes : public BaseCotizaciones {
 protected:
  // The family form on a child of that date.
  MiembrosUF& Hijo(const QDate& nacimiento, const std::map<QString, jet::Valor>& mas = {}) {
    std::map<QString, jet::Valor> columnas = {{"FechaNacimiento", nacimiento}, {"AplicaMaternidad", "D-Declarante"}};
    for (const auto& [c, v] : mas) columnas[c] = v;
    return Abrir(Miembro("Hijo/a", columnas));
  }
  static void Meses(Cotizaciones& f, QCheckBox* (Cotizaciones::*caja)(QChar, int) const, QChar persona,
                    std::initializer_list<int> meses) {
    for (int m : meses) (f.*caja)(persona, m)->setChecked(true);
  }
};

TEST_F(Variantes, TheMaternityPreview) {
  struct Caso {
    const char* nombre;
    QDate nacimiento;
    const char *cotizaciones, *actividad;
    const char* importe;  // every month's, with answer "No"
    std::initializer_list<int> mesesActividad;
    const char* total;
    const char* deduccion;
    int meses;
  } casos[] = {
      {"born in March of the year, both Sí", QDate(2022, 3, 15), "Sí", "Sí", "", {}, "0,00", "1.000,00", 10},
      {"born the year before, 50 a month", QDate(2021, 6, 1), "No", "Sí", "50,00", {}, "600,00", "600,00", 12},
      {"born in January three years before", QDate(2019, 1, 20), "Sí", "Sí", "", {}, "0,00", "0,00", 0},
      {"born in May three years before", QDate(2019, 5, 10), "Sí", "Sí", "", {}, "0,00", "400,00", 4},
      {"born in May three years before, 80 a month",
       QDate(2019, 5, 10),
       "No",
       "Sí",
       "80,00",
       {},
       "320,00",
       "320,00",
       4},
      {"only the ticked months count", QDate(2021, 6, 1), "Sí", "No", "", {2, 5, 9}, "0,00", "300,00", 3},
      {"a blank activity answer counts no month", QDate(2021, 6, 1), "Sí", "", "", {}, "0,00", "0,00", 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    MiembrosUF& m = Hijo(c.nacimiento);
    {
      CotizacionesMat f(m, "Declarante");
      Mostrar(f);
      EXPECT_EQ(f.windowTitle(), "Cotizaciones Maternidad - DECLARANTE");
      En(f, 1).setText(QString::fromUtf8(c.cotizaciones));
      En(f, 28).setText(QString::fromUtf8(c.actividad));
      if (*c.importe)
        for (int i = 2; i <= 13; ++i) En(f, i).setText(c.importe);
      Meses(f, &Cotizaciones::Actividad, u'D', c.mesesActividad);
      EXPECT_EQ(Etiqueta(f, "LbTotD"), c.total);
      EXPECT_EQ(Etiqueta(f, "LbTotMat"), QString::fromUtf8(c.deduccion));
      EXPECT_EQ(f.MesesQueCuentan(), c.meses);
      f.CmOp_Click(0);
    }
    formulario.reset();
    BDRenta.Execute("DELETE FROM MiembrosUF");
    BDRenta.Execute("DELETE FROM Cotizaciones");
  }
}

TEST_F(Variantes, AcceptingHandsTheDeductionBackAndMarksTheChild) {
  // The hidden spouse's half is stored as it was loaded, with the answers' zeroing.
  FilaGuardada({{"MesesCompletosCon", "No"}, {"ImporteCon05", 50.0}, {"EjerActCon03", 1}});
  MiembrosUF& m = Hijo(QDate(2022, 3, 15));
  CotizacionesMat f(m, "Declarante");
  Mostrar(f);
  EXPECT_TRUE(En(f, 1).isVisible());
  EXPECT_FALSE(En(f, 15).isVisible()) << "only the person who applies it";
  EXPECT_EQ(QApplication::focusWidget(), &En(f, 1));
  En(f, 1).setText("Sí");
  En(f, 28).setText("Sí");
  // Enter on the December box, the spouse's question hidden: on to "&Aceptar".
  En(f, 28).setText("No");
  f.Actividad(u'D', 12)->setFocus();
  Tecla(*f.Actividad(u'D', 12), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), f.CmOp(1));
  En(f, 28).setText("Sí");
  ASSERT_FALSE(RegistroModificado(m));
  f.CmOp_Click(1);
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(Campo(51).text(), "1.000,00");
  EXPECT_EQ(Campo(47).text(), "10");
  EXPECT_TRUE(RegistroModificado(m)) << "leaving the family form asks to store it";
  EXPECT_EQ(Fila("MesesCompletosDec"), "Sí");
  EXPECT_EQ(Fila("EjerActCompletosDec"), "Sí");
  EXPECT_EQ(Fila("ImporteCon05"), "50");
  EXPECT_EQ(Fila("EjerActCon03"), "0") << "the spouse's activity answer is no No";
}

TEST_F(Variantes, TheSpousesFormAndAnUnknownPerson) {
  Miembro("Cónyuge", {{"Nif", "22222222J"}, {"Nombre", "JUAN"}});
  MiembrosUF& m = Hijo(QDate(2021, 2, 1), {{"FechaAdopcion", QDate(2022, 9, 1)}});
  {
    CotizacionesMat f(m, "Cónyuge");
    Mostrar(f);
    EXPECT_EQ(f.windowTitle(), "Cotizaciones Maternidad - CÓNYUGE");
    EXPECT_TRUE(En(f, 15).isVisible());
    EXPECT_FALSE(En(f, 1).isVisible());
    En(f, 15).setText("Sí");
    En(f, 29).setText("Sí");
    EXPECT_EQ(Etiqueta(f, "LbTotMat"), "400,00") << "the adoption in September decides";
    f.CmOp_Click(1);
  }
  EXPECT_EQ(Fila("MesesCompletosCon"), "Sí");
  EXPECT_EQ(Fila("NifConyuge"), "22222222J");
  EXPECT_EQ(Campo(47).text(), "4");
  {
    CotizacionesMat f(m, "Otros");
    Mostrar(f);
    EXPECT_EQ(f.windowTitle(), "Cotizaciones Maternidad");
    EXPECT_FALSE(En(f, 1).isVisible());
    EXPECT_FALSE(En(f, 15).isVisible());
    EXPECT_EQ(Etiqueta(f, "LbTotMat"), "0,00");
    f.CmOp_Click(0);
  }
}

TEST_F(Variantes, ADateThatIsNoDateGivesNoMonth) {
  MiembrosUF& m = Hijo(QDate(2022, 3, 15));
  Campo(5).setText("31-02-2022");
  CotizacionesMat f(m, "Declarante");
  Mostrar(f);
  En(f, 1).setText("Sí");
  En(f, 28).setText("Sí");
  EXPECT_EQ(Etiqueta(f, "LbTotMat"), "0,00");
}

TEST_F(Variantes, TheNurseryPreview) {
  struct Caso {
    const char* nombre;
    QDate nacimiento;
    const char* gastos;
    std::initializer_list<int> guarderia;
    const char *cotizaciones, *actividad, *importe;
    const char* incremento;
    int meses;
  } casos[] = {
      {"the monthly share is capped",
       QDate(2021, 4, 1),
       "1.200,00",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
       "Sí",
       "Sí",
       "",
       "1.000,00",
       12},
      {"the contributions limit it", QDate(2021, 4, 1), "300,00", {1, 2, 3, 4, 5, 6}, "No", "Sí", "20,00", "240,00", 6},
      {"a month after September of the third year does not count",
       QDate(2019, 2, 1),
       "900,00",
       {8, 9, 10},
       "Sí",
       "Sí",
       "",
       "166,67",
       2},
      {"no nursery month", QDate(2021, 4, 1), "900,00", {}, "Sí", "Sí", "", "0,00", 0},
      {"no expenses", QDate(2021, 4, 1), "", {1, 2}, "Sí", "Sí", "", "0,00", 2},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    MiembrosUF& m = Hijo(c.nacimiento);
    {
      CotizacionesGuar f(m, "Declarante");
      Mostrar(f);
      EXPECT_EQ(f.windowTitle(), "Deducción por Guarderías - DECLARANTE");
      EXPECT_EQ(QApplication::focusWidget(), &En(f, 32));
      En(f, 32).setText(c.gastos);
      En(f, 1).setText(QString::fromUtf8(c.cotizaciones));
      En(f, 28).setText(QString::fromUtf8(c.actividad));
      if (*c.importe)
        for (int i = 2; i <= 13; ++i) En(f, i).setText(c.importe);
      Meses(f, &Cotizaciones::Guarderia, u'D', c.guarderia);
      EXPECT_EQ(Etiqueta(f, "LbTotGuar"), QString::fromUtf8(c.incremento));
      EXPECT_EQ(f.MesesGuarderia(), c.meses);
      f.CmOp_Click(0);
    }
    formulario.reset();
    BDRenta.Execute("DELETE FROM MiembrosUF");
  }
}

TEST_F(Variantes, TheNurseryFormReadsAndHandsBackTheChildsMonths) {
  std::map<QString, jet::Valor> columnas = {{"GuarderiasMaternidad", 450.0}};
  for (int m = 1; m <= 12; ++m)
    columnas[QString("MesGuarderia%1").arg(m, 2, 10, QLatin1Char('0'))] = m <= 6 ? "1" : "0";
  MiembrosUF& m = Hijo(QDate(2022, 5, 3), columnas);
  CotizacionesGuar f(m, "D-Declarante");
  Mostrar(f);
  EXPECT_EQ(En(f, 32).text(), "450,00");
  for (int mes = 1; mes <= 4; ++mes) {
    EXPECT_FALSE(f.Guarderia(u'D', mes)->isChecked()) << "before the birth: " << mes;
    EXPECT_FALSE(f.Guarderia(u'D', mes)->isEnabled()) << mes;
  }
  EXPECT_TRUE(f.Guarderia(u'D', 5)->isChecked());
  EXPECT_TRUE(f.Guarderia(u'D', 6)->isChecked());
  EXPECT_TRUE(f.Guarderia(u'D', 7)->isEnabled());
  EXPECT_FALSE(f.Guarderia(u'D', 7)->isChecked());
  En(f, 1).setText("No");
  for (int i = 2; i <= 13; ++i) En(f, i).setText("30,00");
  EXPECT_EQ(Etiqueta(f, "LbTotD"), "360,00") << "every month's amount, eligible or not";
  En(f, 28).setText("Sí");
  f.Guarderia(u'D', 7)->setChecked(true);
  // 450 over 3 months: 150 a month, capped; the contributions of May to
  // December 240.
  EXPECT_EQ(Etiqueta(f, "LbTotGuar"), "240,00");
  f.Guarderia(u'D', 12)->setFocus();
  Tecla(*f.Guarderia(u'D', 12), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), f.CmOp(1)) << "Enter on the December box";
  f.CmOp_Click(1);
  EXPECT_EQ(Campo(96).text(), "240,00");
  EXPECT_EQ(Campo(46).text(), "3");
  EXPECT_EQ(Campo(49).text(), "450,00");
  const char* esperados[] = {"0", "0", "0", "0", "1", "1", "1", "0", "0", "0", "0", "0"};
  for (int mes = 1; mes <= 12; ++mes) EXPECT_EQ(Campo(83 + mes).text(), esperados[mes - 1]) << mes;
  EXPECT_TRUE(Modificado());
  EXPECT_EQ(Fila("ImporteDec08"), "30");
}

}  // namespace
}  // namespace vex
