// The module headings the edition brings, as the declaration file reads them: every module a
// heading defines is one the file numbers, and each has its yield per unit beside it.
#include <gtest/gtest.h>

#include "declfiles/actividades100.h"
#include "editions/catalogo/catalogo.h"

namespace vex::prueba {
namespace {

TEST(ModulosEdicion, EveryDefinitionIsNumberedAndHasItsYield) {
  const CatalogoEdicion* cat = CatalogoEdicion::DeEjercicio(2022);
  ASSERT_NE(cat, nullptr);
  int epigrafes = 0;
  for (const FilaLegal& f : cat->FilasLegales()) {
    if (f.tabla != QLatin1String("LegalRenta")) continue;
    const auto valor = [&](const QString& c) { return f.valores.value(f.columnas.indexOf(c)).trimmed(); };
    SCOPED_TRACE(valor("Epigrafe").toStdString());
    ++epigrafes;
    EXPECT_FALSE(valor("Descrip1L").isEmpty());
    bool hueco = false;
    for (int j = 1; j <= 7; ++j) {
      const QString definicion = valor(QStringLiteral("Descrip%1L").arg(j));
      const QString precio = valor(QStringLiteral("Precio%1").arg(j));
      SCOPED_TRACE(j);
      // A definition without its yield, or a yield under no definition, is a row out of step.
      EXPECT_EQ(definicion.isEmpty(), precio.isEmpty());
      if (definicion.isEmpty()) {
        hueco = true;
        continue;
      }
      EXPECT_FALSE(hueco) << "modules are numbered from the first";
      EXPECT_FALSE(NumeroModulo(definicion).isEmpty()) << definicion.toStdString();
    }
  }
  EXPECT_GT(epigrafes, 3);
}

}  // namespace
}  // namespace vex::prueba
