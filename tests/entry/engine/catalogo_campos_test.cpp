#include "entry/engine/catalogo_campos.h"

#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include "editions/catalogo/catalogo.h"
#include "entry/engine/campos.h"
#include "entry/engine/listas.h"

namespace vex {
namespace {

// A form of that name with fields 0..n-1.
std::unique_ptr<QWidget> Formulario(const char* nombre, int n) {
  auto w = std::make_unique<QWidget>();
  w->setObjectName(nombre);
  for (int i = 0; i < n; ++i) (new QLineEdit(w.get()))->setObjectName(QStringLiteral("Cmp_%1").arg(i));
  return w;
}

TEST(CatalogoCampos, RegisterFormFields) {
  auto f = Formulario("EntradaDatos", 100);
  CatalogoCampos(*f);
  EXPECT_TRUE(f->property("KeyPreview").toBool());
  EXPECT_TRUE(f->property("AutoRedraw").toBool());
  const QLineEdit& codigo = *Cmp(*f, 0);
  EXPECT_EQ(TagCampo(codigo), "A09  @");
  EXPECT_EQ(DataFieldCampo(codigo), "Codigo");
  EXPECT_EQ(codigo.maxLength(), 9);
  EXPECT_EQ(TagCampo(*Cmp(*f, 30)), "LA1  ****05" + ListaValores("ESTADOCIVIL"));
  EXPECT_EQ(DataFieldCampo(*Cmp(*f, 30)), "EstadoCivil");
  EXPECT_EQ(Cmp(*f, 20)->property(kPropAyuda).toInt(), 0);  // the notes field's help number
  int definidos = 0;
  for (QLineEdit* e : CamposFormulario(*f)) definidos += !DataFieldCampo(*e).isEmpty();
  EXPECT_EQ(definidos, CatalogoActual()->Campos("EntradaDatos").size());
}

TEST(CatalogoCampos, EveryFormOfTheCatalogueIsBoundWhole) {
  for (const QString& nombre : CatalogoActual()->Formularios()) {
    if (nombre == "Inmobiliario") continue;
    auto f = Formulario("", 331);
    f->setObjectName(nombre);
    CatalogoCampos(*f);
    for (const CampoCatalogo& c : CatalogoActual()->Campos(nombre)) {
      const QLineEdit& e = *Cmp(*f, c.indice);
      EXPECT_EQ(DataFieldCampo(e), c.columna) << nombre.toStdString() << ' ' << c.indice;
      EXPECT_EQ(TagCampo(e), c.tipo.leftJustified(5, u' ') + CatalogoActual()->EspecificacionLista(c));
    }
  }
}

TEST(CatalogoCampos, UnknownNamesAndThePropertyForm) {
  for (const char* nombre : {"Precalculo", "entradadatos", ""}) {
    auto f = Formulario(nombre, 5);
    CatalogoCampos(*f);
    EXPECT_TRUE(f->property("KeyPreview").toBool()) << nombre;
    EXPECT_TRUE(TagCampo(*Cmp(*f, 0)).isEmpty()) << nombre;
  }
  auto inm = Formulario("Inmobiliario", 5);
  CatalogoCampos(*inm);  // nothing installed: nothing bound
  EXPECT_TRUE(DataFieldCampo(*Cmp(*inm, 0)).isEmpty());
  int llamadas = 0;
  auto previa = InstalarCatalogoCamposInmobiliario([&](QWidget& w) {
    ++llamadas;
    DefinirCampo(w, 0, 0, "Domicilio", "A40  ", "@");
  });
  CatalogoCampos(*inm);
  InstalarCatalogoCamposInmobiliario(std::move(previa));
  EXPECT_EQ(llamadas, 1);
  EXPECT_EQ(DataFieldCampo(*Cmp(*inm, 0)), "Domicilio");
  EXPECT_TRUE(DataFieldCampo(*Cmp(*inm, 1)).isEmpty()) << "the general rows are not applied to it";
}

}  // namespace
}  // namespace vex
