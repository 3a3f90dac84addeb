// The regional-deductions form: the community it needs before opening, the table and frame of
// that community, the focus handling and lists of the frame fields, the municipality picker of
// La Rioja and the NIF of field 90.
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>

#include "editions/catalogo/catalogo.h"
#include "entry/engine/campos.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/listas.h"
#include "entry/engine/validacion.h"
#include "entry/register/selectores.h"
#include "entry/sections/dedauto.h"
#include "entry/sections/deducciones_cuota.h"
#include "platform/base/ansi.h"
#include "platform/ui/ajuste.h"
#include "tests/entry/sections/seccion_prueba.h"

namespace vex {
namespace {

constexpr char kSinAutonomia[] = "No se ha seleccionado ninguna Autonomía en la pantalla del Contribuyente.";
constexpr char kCrear[] = "No existen registros. ¿Crear un registro ahora?";
// The communities with a frame of their own. 14, 15, 18 and 19 share frame 0, and 20 has a table
// but no frame, so those are tested apart.
constexpr int kComunidades[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17};

// The form takes its table and frame from the taxpayer's community, which this fixture supplies
// through a Cmp_29 field on the entry form. The text must be set before section 11 is created,
// because the form reads it while loading.
class Autonomicas : public prueba::BaseSeccion {
 protected:
  void SetUp() override {
    BaseSeccion::SetUp();
    // The entry form is the parent and so owns the field; the pointer kept here is just for
    // changing its text.
    comunidad = new QLineEdit("12", &entrada);
    comunidad->setObjectName("Cmp_29");
  }
  void TearDown() override {
    // A test may leave here a lambda that refers to its own local variables, so it is dropped
    // before the rest of the fixture is taken down.
    puerto.selector = nullptr;
    BaseSeccion::TearDown();
  }
  static QString Tabla(int n) { return "Autonomicas" + QString::number(n).rightJustified(2, '0'); }
  // Opens the form for a taxpayer of that community, on a row of its table (with those columns).
  DedAuto& ConFila(int n, const std::vector<std::pair<QString, QString>>& columnas = {}) {
    // The community comes before the form is opened and the row goes into that same community's
    // table, so the form finds a row and has no reason to ask whether to create one.
    comunidad->setText(QString::number(n));
    jet::Recordset rs = BDRenta.OpenRecordset(Tabla(n), jet::dbOpenTable);
    rs.AddNew();
    rs.SetField("Codigo", kCodigo);
    IniCamposRegistro(rs);
    for (const auto& c : columnas) rs.SetField(c.first, c.second);
    rs.Update();
    return static_cast<DedAuto&>(AbrirSeccion(11));
  }
  DedAuto& Form() { return static_cast<DedAuto&>(*seccion); }
  // The frames shown, by the community of their name.
  std::vector<int> MarcosVisibles() {
    std::vector<int> v;
    for (QGroupBox* m : seccion->findChildren<QGroupBox*>())
      if (m->objectName().startsWith("FrAuto_") && m->isVisibleTo(seccion.get()))
        v.push_back(m->objectName().mid(7).toInt());
    return v;
  }
  QGroupBox& Marco(int n) { return static_cast<QGroupBox&>(Control("FrAuto_" + QString::number(n))); }
  long Filas(const QString& tabla) {
    jet::Recordset rs = BDRenta.OpenRecordset("SELECT Count(*) AS n FROM [" + tabla + "]", jet::dbOpenSnapshot);
    return rs.Field("n").AsLong();
  }

  QLineEdit* comunidad = nullptr;
};

TEST_F(Autonomicas, WithoutACommunityTheFormClosesWithoutATable) {
  // A code that names no community's table takes the same road as none.
  for (const char* codigo : {"", "  ", "AB", "21", "0", "1A", "-3"}) {
    SCOPED_TRACE(codigo);
    comunidad->setText(codigo);
    prueba::Guion g;
    g.Mensaje(QString::fromUtf8(kSinAutonomia));
    // The form is created without AbrirSeccion so that the test can look at it between loading and
    // the first activation. The message must come at loading, and activation must then close the
    // form without opening a table or asking anything else.
    std::unique_ptr<FormularioMnt> f = puerto.FormularioSeccion(11);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(g.Pendiente()) << "told at loading";
    ASSERT_EQ(g.Vistas().size(), 1u);
    EXPECT_EQ(g.Vistas()[0].titulo, "Información");
    EXPECT_EQ(g.Vistas()[0].estilo, mb::Informacion);
    // The unusable codes end up as "00", including those that are numbers out of range, such as 21
    // and -3.
    EXPECT_EQ(f->property("Autonomia").toString(), "00");
    f->show();
    f->Form_Activate();
    EXPECT_TRUE(f->Descargado());
    EXPECT_FALSE(f->Rs().IsOpen()) << "no table opened";
    EXPECT_EQ(g.Vistas().size(), 1u) << "no question to create a row";
  }
}

TEST_F(Autonomicas, TheTableIsOpenedAtTheFirstActivation) {
  comunidad->setText("7");
  // With a row already there, activation shows it instead of asking to create one.
  FilaEn(Tabla(7), "Descripcion", "IDIOMAS");
  std::unique_ptr<FormularioMnt> f = puerto.FormularioSeccion(11);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->property("Autonomia").toString(), "07") << "padded to two digits";
  EXPECT_EQ(f->Tabla(), "Autonomicas07");
  EXPECT_FALSE(f->Rs().IsOpen()) << "not at loading";
  f->show();
  f->Form_Activate();
  ASSERT_TRUE(f->Rs().IsOpen());
  EXPECT_FALSE(f->Descargado());
  EXPECT_EQ(f->Cmp(0)->text(), "IDIOMAS");
  EXPECT_EQ(f->windowTitle(), "Deducciones Autonómicas - Registros (1)");
}

TEST_F(Autonomicas, ATableThatCannotBeOpenedClosesTheForm) {
  comunidad->setText("5");
  // The table is missing before the form loads, yet loading succeeds, since the table is not
  // opened until the first activation. That is where the error report must appear and the form
  // close.
  BDRenta.Execute("DROP TABLE Autonomicas05");
  std::unique_ptr<FormularioMnt> f = puerto.FormularioSeccion(11);
  ASSERT_NE(f, nullptr);
  prueba::Guion g;
  QString rutina;
  g.Formulario("PresentarError", [&](QDialog& d) {
    // The label is found by name among plain objects and read through its text property, so the
    // test does not depend on the label's class.
    for (QObject* o : d.findChildren<QObject*>())
      if (o->objectName() == "LbMsg_2") rutina = o->property("text").toString();
  });
  f->show();
  f->Form_Activate();
  EXPECT_FALSE(g.Pendiente()) << "the error report";
  EXPECT_TRUE(rutina.contains("AbrirTablas")) << rutina.toStdString();
  EXPECT_TRUE(f->Descargado());
}

// Besides Navarra this covers the other communities that share frame 0. The frame has no fields,
// just a title that changes with the community, while the common fields still work on the
// community's own table.
TEST_F(Autonomicas, NavarraShowsTheEmptyFrameOverItsTable) {
  const struct {
    int comunidad;
    const char* titulo;
  } casos[] = {{14, " N A V A R R A "},
               {15, " P A I S   V A S C O "},
               {18, " C I U D A D   DE   C E U T A "},
               {19, " C I U D A D   DE   M E L I L L A "}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.comunidad);
    ConFila(c.comunidad, {{"Descripcion", "FORAL"}});
    EXPECT_EQ(seccion->Tabla(), Tabla(c.comunidad));
    EXPECT_EQ(C(0).text(), "FORAL");
    EXPECT_EQ(MarcosVisibles(), std::vector<int>{0});
    EXPECT_EQ(Marco(0).title(), c.titulo);
    EXPECT_TRUE(Marco(0).findChildren<QLineEdit*>().isEmpty());
    EXPECT_TRUE(Control("ShAuto").isVisibleTo(seccion.get()));
    EXPECT_FALSE(Control("Lb_106").isVisibleTo(seccion.get()));
    seccion.reset();
  }
  // 20 has a table of its own and no frame: the common fields only.
  ConFila(20, {{"Descripcion", "OTRA"}});
  EXPECT_EQ(C(0).text(), "OTRA");
  EXPECT_TRUE(MarcosVisibles().empty());
  EXPECT_FALSE(Control("ShAuto").isVisibleTo(seccion.get()));
}

TEST_F(Autonomicas, EveryCatalogueFieldIsInItsCommunitysFrame) {
  // The form is opened for Madrid, yet the fields of the other communities must exist too: they
  // are all created and the frames decide which are seen.
  DedAuto& f = ConFila(12);
  const QList<CampoCatalogo>& filas = CatalogoActual()->Campos("DedAuto");
  ASSERT_EQ(filas.size(), 308);
  EXPECT_EQ(CamposFormulario(f).size(), 308);
  for (const CampoCatalogo& fila : filas) {
    SCOPED_TRACE(fila.indice);
    QLineEdit* c = f.Cmp(fila.indice);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(DataFieldCampo(*c), fila.columna);
    // Community 0 in the catalogue marks a common field, placed directly on the form; the others
    // sit in the frame numbered like their community.
    const QString contenedor = fila.comunidad == 0 ? "DedAuto" : "FrAuto_" + QString::number(fila.comunidad);
    EXPECT_EQ(c->parentWidget()->objectName(), contenedor);
    // A field's geometry is relative to its parent, so it is compared with the parent's own
    // rectangle and not with the form's.
    EXPECT_TRUE(c->parentWidget()->rect().contains(c->geometry()));
    // Every field has its caption beside it, which the checks name it by.
    const QLabel* rotulo = f.findChild<QLabel*>("LbCampo_" + QString::number(fila.indice));
    ASSERT_NE(rotulo, nullptr);
    EXPECT_EQ(rotulo->parentWidget(), c->parentWidget());
    EXPECT_EQ(rotulo->buddy(), c);
    EXPECT_EQ(Validacion(f, 0).Rotulo(fila.indice), rotulo->text());
  }
}

TEST_F(Autonomicas, EachCommunitySeesOnlyItsFrameWhole) {
  const QList<CampoCatalogo>& filas = CatalogoActual()->Campos("DedAuto");
  for (int n : kComunidades) {
    SCOPED_TRACE(n);
    ConFila(n);
    EXPECT_EQ(seccion->Tabla(), Tabla(n));
    EXPECT_EQ(MarcosVisibles(), std::vector<int>{n});
    const QGroupBox& m = Marco(n);
    EXPECT_FALSE(m.title().trimmed().isEmpty());
    EXPECT_TRUE(seccion->rect().contains(m.geometry()));
    EXPECT_TRUE(QRect(QPoint(), kPantallaMinima).contains(QRect(QPoint(), seccion->frameGeometry().size())));
    // Halving odd widths can lose a pixel, so a difference of one still counts as centred.
    EXPECT_LE(std::abs(m.x() + m.width() / 2 - seccion->width() / 2), 1) << "centred";
    const QWidget& fondo = Control("ShAuto");
    EXPECT_TRUE(fondo.isVisibleTo(seccion.get()));
    EXPECT_EQ(fondo.geometry(), QRect(m.x() - 8, m.y() + 7, m.width() + 17, m.height() + 2));
    EXPECT_TRUE(seccion->rect().contains(fondo.geometry()));
    EXPECT_FALSE(fondo.geometry().intersects(Control("LbAyuda").geometry())) << "the help line stays clear";
    const QWidget& nota = Control("Lb_106");
    EXPECT_EQ(nota.isVisibleTo(seccion.get()), n == 2 || n == 4);
    if (n == 2 || n == 4) {
      // QRect::bottom() is the last row inside the rectangle, so one more is the first row free
      // below the background.
      EXPECT_EQ(nota.y(), fondo.geometry().bottom() + 1);
      EXPECT_TRUE(seccion->rect().contains(nota.geometry()));
    }
    // The visible fields are the common ones and the community's.
    for (const CampoCatalogo& fila : filas)
      EXPECT_EQ(C(fila.indice).isVisibleTo(seccion.get()), fila.comunidad == 0 || fila.comunidad == n) << fila.indice;
    // The note speaks of the captions marked "**": they stand where it shows.
    int marcados = 0;
    // The comparison adds 1 for each caption that starts with the two asterisks.
    for (QLabel* r : m.findChildren<QLabel*>()) marcados += r->text().startsWith("**");
    EXPECT_EQ(marcados > 0, n == 2 || n == 4);
    for (QLabel* r : seccion->findChildren<QLabel*>()) {
      if (!r->isVisibleTo(seccion.get()) || r->text().trimmed().isEmpty()) continue;
      EXPECT_TRUE(TextoCabe(*r)) << r->objectName().toStdString();
      // A label may be wider than its text, so what has to fit in the parent is the smaller of its
      // width and the width the text needs.
      EXPECT_LE(r->x() + std::min(r->width(), AnchoNecesario(*r)), r->parentWidget()->width())
          << r->objectName().toStdString();
    }
    seccion.reset();
  }
}

TEST_F(Autonomicas, ARowIsSavedIntoItsCommunitysTableOnly) {
  comunidad->setText("2");
  prueba::Guion g;
  // The table starts empty, so opening asks whether to create a row; answering yes gives the test
  // one to fill.
  g.Mensaje(QString::fromUtf8(kCrear), rb::Si);
  AbrirSeccion(11);
  EXPECT_FALSE(g.Pendiente());
  FijarTexto(C(0), "LIBROS");
  FijarTexto(C(175), "120,50");
  // Field 56 belongs to another community and has no column here: the save must go through without
  // it, and the field is empty when the row is opened again.
  FijarTexto(C(56), "99,00");  // a Madrid field: not in this table
  seccion->LbOp_Click(2);
  EXPECT_FALSE(RegistroModificado(*seccion));
  jet::Recordset rs = BDRenta.OpenRecordset("SELECT * FROM Autonomicas02 WHERE Codigo = ?", jet::dbOpenSnapshot, 0,
                                            {QString(kCodigo)});
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(rs.Field("Descripcion").Texto(), "LIBROS");
  EXPECT_DOUBLE_EQ(rs.Field("LibrosTextoAragon").AsDouble(), 120.5);
  // Nobody typed this value; the new row got it when it was created.
  EXPECT_EQ(rs.Field("Calcular").Texto(), "Sí");
  // The other tables must still be empty, which shows that the save went to the table of community
  // 2 alone.
  for (int n = 1; n <= 20; ++n) {
    if (n != 2) EXPECT_EQ(Filas(Tabla(n)), 0) << n;
  }
  // Opened again, the row shows as saved.
  seccion.reset();
  AbrirSeccion(11);
  EXPECT_EQ(C(175).text(), "120,50");
  EXPECT_EQ(C(56).text(), "") << "no column for it";
}

// A common field gets the ShCmp frame around it on entry, but a field inside a community frame
// does not. The rest of the entry work must still happen: the current field is noted in LbMov_0,
// its value in LbOp_0, and its list or edit format is shown.
TEST_F(Autonomicas, TheFrameFieldsEnterWithoutTheFocusFrame) {
  DedAuto& f = ConFila(12, {{"PartoMultipleMadrid", "Sí"}, {"GastosEducativosMadrid", "2000"}});
  auto& lista = static_cast<QListWidget&>(Control("LsCmp"));
  C(0).setFocus();
  EXPECT_TRUE(Control("ShCmp").isVisible()) << "a common field has it";
  C(87).setFocus();
  EXPECT_FALSE(Control("ShCmp").isVisible());
  EXPECT_EQ(TagDe(f, "LbMov_0"), "87");
  EXPECT_EQ(TagDe(f, "LbOp_0"), "Sí");
  ASSERT_TRUE(lista.isVisible());
  EXPECT_EQ(lista.parentWidget(), &f) << "the list stays on the form";
  // The field's position is relative to its frame while the list is a child of the form, so the
  // point is converted before the two are compared. The list opens one pixel below the field.
  const QPoint en = C(87).mapTo(&f, QPoint(0, 0));
  EXPECT_EQ(lista.geometry().topLeft(), QPoint(en.x(), en.y() + C(87).height() + 1));
  EXPECT_EQ(lista.width(), C(87).width() + 1);
  EXPECT_EQ(prueba::FilasVisibles(lista), 2);
  EXPECT_EQ(lista.count(), 2);
  EXPECT_EQ(lista.currentItem()->text(), "Sí");
  EXPECT_EQ(lista.property("Tag").toString(), "87");
  // Up to "No" (the list's first item), Enter writes it.
  QTest::keyClick(&C(87), Qt::Key_Up);
  // The arrow moves the list's selection while the focus stays in the field, so the Enter that
  // follows is also sent to the field.
  ASSERT_EQ(QApplication::focusWidget(), &C(87));
  QTest::keyClick(&C(87), Qt::Key_Return);
  EXPECT_EQ(C(87).text(), "No");
  EXPECT_TRUE(RegistroModificado(f));
  // An amount field: edit format, no list.
  C(56).setFocus();
  // On entry the thousands point is removed and the text selected, ready to be typed over; on
  // leaving it becomes 2.000,00 again.
  EXPECT_EQ(C(56).text(), "2000,00");
  EXPECT_FALSE(lista.isVisible());
  EXPECT_EQ(C(56).selectedText(), C(56).text());
  EXPECT_EQ(TagDe(f, "LbOp_0"), "Sí") << "kept while the row has changes";
  C(178).setFocus();
  EXPECT_FALSE(Control("ShCmp").isVisible()) << "the foreign identifier too";
  EXPECT_EQ(C(56).text(), "2.000,00") << "its display format on leaving";
}

TEST_F(Autonomicas, AListNearTheRightEdgeOpensLeftwards) {
  DedAuto& f = ConFila(17);
  auto& lista = static_cast<QListWidget&>(Control("LsCmp"));
  QLineEdit& campo = C(60);
  // The first five characters of the tag are kept and the list specification after them is
  // replaced, so that each case can try a different list on the same field.
  const QString tag = TagCampo(campo).left(5);
  const struct {
    int x;
    const char* espec;
    int izquierda, ancho;
  } casos[] = {{10, "1500021a|A|b|B", 10, 100},
               {f.width() - 200, "1500021a|A|b|B", f.width() - 200, 100},
               {f.width() - 80, "1500021a|A|b|B", f.width() - 80 + campo.width() - 100 + 1, 100},
               {f.width() - 120, "****021a|A|b|B", f.width() - 120, campo.width() + 1},
               {f.width() - 120, "@", -1, 0}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.espec);
    campo.setProperty("Tag", tag + c.espec);
    // The positions in the table are relative to the form, but move() works within the frame, so
    // the frame's own offset is taken off.
    campo.move(c.x - campo.parentWidget()->x(), campo.y());
    // Hidden first, so that a list left open by the previous case cannot pass for one opened by
    // this.
    lista.hide();
    f.PresentarLista(lista, campo);
    if (c.izquierda < 0) {
      EXPECT_FALSE(lista.isVisible());
      continue;
    }
    ASSERT_TRUE(lista.isVisible());
    EXPECT_EQ(lista.x(), c.izquierda);
    EXPECT_EQ(lista.width(), c.ancho);
    EXPECT_EQ(prueba::FilasVisibles(lista), 2);
    // The specification a|A|b|B holds pairs, so four parts make two items, shown as a and b.
    EXPECT_EQ(lista.count(), 2);
    EXPECT_EQ(lista.item(1)->text(), "b");
  }
}

TEST_F(Autonomicas, CtrlLInTheMunicipalityFieldOpensThePicker) {
  ConSelectoresDelRegistro();
  // The file is written before the picker opens and reads it. It is converted to ANSI, since the
  // source text is UTF-8 and holds an accented name.
  prueba::Entorno::Escribir(entorno.Edicion() + "MUNICIPIOS_RIOJA.TAB",
                            AAnsi("0001  ÁBALOS\r\n0011  ALFARO\r\n0018  ARNEDO\r\n"));
  ConFila(16, {{"CodigoMunicipioRioja", "11"}});
  QWidget& boton = Control("ImBrw");
  C(152).setFocus();
  ASSERT_TRUE(boton.isVisible());
  EXPECT_EQ(boton.parentWidget(), &Marco(16));
  EXPECT_EQ(boton.x(), C(152).x() + C(152).width() + 2);
  EXPECT_EQ(boton.y(), C(152).y());
  EXPECT_EQ(boton.height(), C(152).height());
  EXPECT_EQ(boton.property("Tag").toString(), "152");
  prueba::Guion g;
  // Enter in the search box leaves ARNEDO selected in the list, and Enter in the list returns its
  // code, 0018, to the field with its leading zeros.
  g.Formulario("TipoMUNI_Rioja", [](QDialog& d) {
    auto& s = static_cast<SelectorLista&>(d);
    s.Cmp()->setText("ARNEDO");
    QTest::keyClick(s.Cmp(), Qt::Key_Return);
    QTest::keyClick(s.List1(), Qt::Key_Return);
  });
  QTest::keyClick(&C(152), Qt::Key_L, Qt::ControlModifier);
  EXPECT_FALSE(g.Pendiente());
  EXPECT_EQ(C(152).text(), "0018");
  // The picker gets the form's name and the field's text; other fields hide the button.
  std::vector<QString> abiertos;
  // From here a recorder stands in for the real picker, to see what the form passes on: the
  // picker's name, the form's name in capitals and the text as it is, "11" without padding.
  puerto.selector = [&](QWidget&, const QString& s, const QString& t, const QString& a) {
    abiertos.push_back(s + ":" + t + ":" + a);
  };
  FijarTexto(C(152), "11");
  QTest::keyClick(&C(152), Qt::Key_L, Qt::ControlModifier);
  EXPECT_EQ(abiertos, std::vector<QString>{"TipoMUNI_Rioja:DEDAUTO:11"});
  C(151).setFocus();
  EXPECT_FALSE(boton.isVisible());
  QTest::keyClick(&C(151), Qt::Key_L, Qt::ControlModifier);
  EXPECT_EQ(abiertos.size(), 1u) << "Ctrl+L serves field 152 only";
}

TEST_F(Autonomicas, TheCardPrintsTheCommunitysPart) {
  std::vector<QString> partes;
  puerto.listarSubFicha = [&](int parte, const QString& codigo, const QString&, const QString& region) {
    partes.push_back(QString::number(parte) + ":" + codigo + ":" + region);
  };
  for (int n : {4, 16}) {
    SCOPED_TRACE(n);
    ConFila(n, {{"Descripcion", "FICHA"}});
    seccion->LbOp_Click(4);
    seccion.reset();
  }
  // The lambda refers to the local list and TearDown does not clear this hook, so it is removed
  // here.
  puerto.listarSubFicha = nullptr;
  // Each entry joins the part of the card, the taxpayer's code and the community; 4 arrives padded
  // as 04.
  EXPECT_EQ(partes, (std::vector<QString>{"12:000001:04", "12:000001:16"}));
}

TEST_F(Autonomicas, EnterInTheNifFieldChecksItsLetter) {
  ConFila(9);
  C(90).setFocus();
  FijarTexto(C(90), "12345678");
  QTest::keyClick(&C(90), Qt::Key_Return);
  // The letter comes from the remainder of the number divided by 23: 12345678 leaves 14, which
  // corresponds to Z.
  EXPECT_EQ(C(90).text(), "12345678Z");
}

// Rent in field 81 needs an identifier, and the foreign one in field 178 is enough to meet the
// rule. In the last case the impossible date is reported before the empty description, although
// the description was typed first.
TEST_F(Autonomicas, TheChecksRunOnTheForm) {
  const QString kAlquiler = "Debe informar el NIF si ha informado importe por arrendamiento de vivienda habitual. ";
  const struct {
    int comunidad;
    std::vector<std::pair<int, const char*>> textos;
    QStringList hallazgos;
  } casos[] = {{9, {{0, "ALQ"}, {81, "500,00"}, {178, "FR123"}}, {}},
               {9, {{0, "ALQ"}, {81, "500,00"}}, {kAlquiler}},
               {8, {{0, ""}, {204, "32-01-2020"}}, {MsgFechaIncorrecta("Fecha proyecto"), "Informar la descripción."}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.comunidad);
    DedAuto& f = ConFila(c.comunidad);
    for (const auto& [campo, texto] : c.textos) FijarTexto(C(campo), QString::fromUtf8(texto));
    prueba::Guion g;
    // The findings share one message, each on its own line. When none is expected no message is
    // scripted, and RegValidar must return true.
    if (!c.hallazgos.isEmpty()) g.Mensaje("Verificar los siguientes datos:\n\n=> " + c.hallazgos.join("\n=> ") + "\n");
    EXPECT_EQ(RegValidar(f, 0), c.hallazgos.isEmpty());
    EXPECT_FALSE(g.Pendiente());
    seccion.reset();
  }
}

}  // namespace
}  // namespace vex
