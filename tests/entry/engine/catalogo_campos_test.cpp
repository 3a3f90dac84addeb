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

TEST(CatalogoCampos, UnknownNamesAndThePropertyFormsOwnRoutine) {
  for (const char* nombre : {"Precalculo", "entradadatos", ""}) {
    auto f = Formulario(nombre, 5);
    CatalogoCampos(*f);
    EXPECT_TRUE(f->property("KeyPreview").toBool()) << nombre;
    EXPECT_TRUE(TagCampo(*Cmp(*f, 0)).isEmpty()) << nombre;
  }
  // The property form's own routine binds its rows, help number and index alike.
  auto inm = Formulario("Inmobiliario", 203);
  CatalogoCampos(*inm);
  EXPECT_TRUE(inm->property("KeyPreview").toBool());
  EXPECT_EQ(DataFieldCampo(*Cmp(*inm, 0)), "Domicilio");
  EXPECT_EQ(TagCampo(*Cmp(*inm, 0)), "A40  @");
  EXPECT_EQ(Cmp(*inm, 32)->property(kPropAyuda).toInt(), 32);
  int definidos = 0;
  for (QLineEdit* e : CamposFormulario(*inm)) definidos += !DataFieldCampo(*e).isEmpty();
  EXPECT_EQ(definidos, CatalogoActual()->Campos("Inmobiliario").size());
  // On a form of another name the routine sets the properties and binds nothing.
  auto otro = Formulario("Trabajo", 5);
  CatalogoCamposInmobiliario(*otro);
  EXPECT_TRUE(otro->property("KeyPreview").toBool());
  EXPECT_TRUE(otro->property("AutoRedraw").toBool());
  EXPECT_TRUE(DataFieldCampo(*Cmp(*otro, 0)).isEmpty());
}

}  // namespace
}  // namespace vex
