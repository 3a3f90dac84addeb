// The fiscal-year 2019 edition's picture bars and search pictures on the data-entry forms.
#include "app/anteriores/barras_imagen.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include "entry/engine/busqueda.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/pantalla_mnt.h"
#include "platform/base/sin_puerto.h"
#include "tests/entry/engine/formulario_prueba.h"

namespace vex {
namespace {

QImage Imagen(const QPixmap& p) { return p.toImage().convertToFormat(QImage::Format_ARGB32); }

QLabel* Etiqueta(const QWidget& f, const QString& nombre, int i) {
  return qobject_cast<QLabel*>(ControlDe(f, nombre, i));
}

class BarrasImagen : public prueba::BaseFormulario {
 protected:
  void SetUp() override {
    prueba::BaseFormulario::SetUp();
    // The edition's look as the program's forms' port lays it.
    puerto.pantalla = PonerBarrasImagen;
    puerto.operaciones = HabilitarBarrasImagen;
  }

  // Every picture of the bars at its place with the picture it should show, its label on it.
  void ComprobarBarras(const QWidget& f, bool habilitadas) {
    const int lado = Pixeles(570);
    struct Barra {
      const char* imagen;
      const char* etiqueta;
      int cuantas;
    };
    for (const Barra& b : {Barra{"ImMov", "LbMov", 5}, Barra{"ImOp", "LbOp", 7}}) {
      for (int i = 0; i < b.cuantas; ++i) {
        SCOPED_TRACE(std::string(b.imagen) + " " + std::to_string(i));
        QLabel* im = Etiqueta(f, b.imagen, i);
        QLabel* lb = Etiqueta(f, b.etiqueta, i);
        ASSERT_TRUE(im && lb);
        const bool mov = QString(b.imagen) == "ImMov";
        const bool apagada = !habilitadas && (mov || (i != 0 && i != 3));
        const QPixmap esperada = apagada ? ImagenDesactivada() : mov ? ImagenMovimiento(i) : ImagenOperacion(i);
        EXPECT_EQ(Imagen(im->pixmap()), Imagen(esperada));
        EXPECT_EQ(im->y(), f.height() - Pixeles(620));
        EXPECT_EQ(im->size(), QSize(lado, lado));
        EXPECT_EQ(lb->geometry(), QRect(im->pos(), QSize(lado, lado)));
        EXPECT_EQ(lb->text(), "");
        EXPECT_EQ(lb->cursor().shape(), Qt::WhatsThisCursor);
        // The label is on top: it is what a click on the picture reaches.
        EXPECT_EQ(f.childAt(im->geometry().center()), lb);
      }
    }
  }
};

TEST_F(BarrasImagen, TheBarsArePicturesWithTheirLabelsOverThem) {
  Fila("UNO");
  prueba::FormularioTrabajo& f = Abrir();
  ComprobarBarras(f, true);
  // The pictures differ from each other and from the common look's button.
  std::vector<QImage> vistas;
  for (int i = 0; i < 5; ++i) vistas.push_back(Imagen(ImagenMovimiento(i)));
  for (int i = 0; i < 7; ++i) vistas.push_back(Imagen(ImagenOperacion(i)));
  vistas.push_back(Imagen(ImagenDesactivada()));
  vistas.push_back(Imagen(MenuIconos().BotonDebajo[0]));
  for (size_t a = 0; a < vistas.size(); ++a)
    for (size_t b = a + 1; b < vistas.size(); ++b) EXPECT_NE(vistas[a], vistas[b]) << a << " " << b;
  // Disabled and enabled again: the pictures come back.
  HabilitarOperaciones(f, false);
  ComprobarBarras(f, false);
  HabilitarOperaciones(f, true);
  ComprobarBarras(f, true);
}

// A click on the picture reaches its label: "Siguiente" moves to the next row.
TEST_F(BarrasImagen, AClickOnAPictureRunsItsEntry) {
  Fila("UNO");
  Fila("DOS");
  prueba::FormularioTrabajo& f = Abrir();
  ASSERT_EQ(Campo(0).text(), "UNO");
  QLabel* im = Etiqueta(f, "ImMov", 3);
  QTest::mouseClick(f.childAt(im->geometry().center()), Qt::LeftButton);
  EXPECT_EQ(Campo(0).text(), "DOS");
}

// A form with fewer operation pictures is laid out up to its last one.
TEST(BarrasImagenSueltas, AFormWithFewerOperationPicturesIsLaidOutUpToItsLast) {
  QWidget f;
  f.resize(600, 400);
  for (const char* n : {"ImOp_0", "ImOp_1", "ImOp_3", "LbOp_0", "LbOp_1", "LbOp_3"}) {
    auto* l = new QLabel(QString::fromLatin1(n), &f);
    l->setObjectName(n);
    l->setGeometry(100, 10, 62, 44);
  }
  ColocarBotonesImagen(f);
  for (int i : {0, 1}) {
    EXPECT_EQ(Etiqueta(f, "ImOp", i)->y(), 400 - Pixeles(620)) << i;
    EXPECT_EQ(Etiqueta(f, "LbOp", i)->text(), "") << i;
  }
  EXPECT_EQ(Etiqueta(f, "ImOp", 3)->geometry(), QRect(100, 10, 62, 44)) << "after the gap nothing is laid out";
  EXPECT_EQ(Etiqueta(f, "LbOp", 3)->text(), "LbOp_3");
}

// The search picture: which forms have it, and which of their pictures searches.
class FormularioQueBusca : public FormularioMnt {
 public:
  explicit FormularioQueBusca(const QString& nombre) : FormularioMnt(SinPuerto<PuertoMnt>(), nombre, "T", nombre) {}
  void LbMov_Click(int i) override { movimientos.push_back(i); }
  std::vector<int> movimientos;
};

TEST(BarrasImagenSueltas, TheTwelveFormsHaveASearchPictureThatSearches) {
  struct Caso {
    const char* formulario;
    const char* imagen;  // nullptr: the form has none
    std::vector<int> indicesQueBuscan;
  };
  const Caso casos[] = {
      {"MiembrosUF", "Im_0", {0}},  {"Trabajo", "Im_0", {0, 1, 2}}, {"Mobiliario", "Im_0", {0}},
      {"Directa", "Im_0", {0}},     {"Modulos", "Im", {-1}},        {"Agrarias", "Im", {-1}},
      {"IncrePat", "Im_0", {0}},    {"Reducciones", "Im_0", {0}},   {"DedCuota", "Im_0", {0}},
      {"DedAuto", "Im_0", {0}},     {"OtrosDatos", "Im_0", {0}},    {"Pendientes", "Im_0", {0}},
      {"Inmobiliario", nullptr, {}}, {"TransFis", nullptr, {}},     {"EntradaDatos", nullptr, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.formulario);
    FormularioQueBusca f(c.formulario);
    ColocarImagenBusqueda(f);
    ColocarImagenBusqueda(f);
    const QList<QLabel*> imagenes = f.findChildren<QLabel*>(QRegularExpression("^Im(_\\d+)?$"));
    if (!c.imagen) {
      EXPECT_TRUE(imagenes.isEmpty());
    } else {
      ASSERT_EQ(imagenes.size(), 1) << "placed once";
      QLabel* im = imagenes[0];
      EXPECT_EQ(im->objectName(), c.imagen);
      EXPECT_FALSE(im->pixmap().isNull());
      // Left of the views picture, on its line, inside the form.
      const QWidget* vista = ControlDe(f, "ImVista");
      EXPECT_LT(im->geometry().right(), vista->x());
      EXPECT_EQ(im->y(), vista->y());
      EXPECT_TRUE(f.rect().contains(im->geometry()));
      QTest::mouseClick(im, Qt::LeftButton);
      EXPECT_EQ(f.movimientos, std::vector<int>{2}) << "the click runs the search";
    }
    std::vector<int> buscan;
    for (int i : {-1, 0, 1, 2}) {
      f.movimientos.clear();
      Im_Click(f, i);
      if (!f.movimientos.empty()) buscan.push_back(i);
      EXPECT_TRUE(f.movimientos.empty() || f.movimientos == std::vector<int>{2});
    }
    EXPECT_EQ(buscan, c.indicesQueBuscan);
  }
  DescargarMenuConIconos();
}

// Loaded as the program loads it, the work-income form's search picture opens its look-up.
TEST_F(BarrasImagen, TheSearchPictureOpensTheFormsLookUp) {
  Fila("UNO");
  const long dos = Fila("DOS");
  QStringList tipos;
  puerto.buscar = [&](const Busqueda& b, jet::Recordset&) {
    tipos << b.tipo;
    return QString::number(dos);
  };
  prueba::FormularioTrabajo& f = Abrir();
  auto* im = qobject_cast<QLabel*>(ControlDe(f, "Im_0"));
  ASSERT_NE(im, nullptr);
  EXPECT_TRUE(im->isVisible());
  QTest::mouseClick(im, Qt::LeftButton);
  EXPECT_EQ(tipos, QStringList{"Trabajo"});
  EXPECT_EQ(Campo(0).text(), "DOS");
}

}  // namespace
}  // namespace vex
