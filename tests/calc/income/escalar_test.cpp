#include <gtest/gtest.h>

#include "calc/income/comun.h"
#include "platform/base/importes.h"

namespace vex::prueba {
namespace {

// A share times an amount, to cents, for shares and amounts of every kind: the shortcuts for 0 and
// for a whole share of whole cents give what the rounding gives.
TEST(Escalar, AShareOfAnAmountToCents) {
  const struct {
    double proporcion;
    std::int64_t diezmilesimas;
    std::int64_t centimos;
  } casos[] = {
      {1.0, 0, 0},          {0.5, 0, 0},          {0.0, 1234500, 0},     {1.0, 1234500, 12345},
      {1.0, 123456, 1235},  {1.0, 123449, 1234},  {1.0, -123456, -1235}, {1.0, -1234500, -12345},
      {0.5, 1234500, 6173}, {0.5, 1, 0},          {0.333, 3000000, 9990}, {1.0, 50, 1},
  };
  for (const auto& k : casos) {
    const Currency importe = Currency::DesdeDiezmilesimas(k.diezmilesimas);
    EXPECT_EQ(ingresos::Escalar(k.proporcion, importe), Currency::DesdeCentimos(k.centimos))
        << k.proporcion << " " << k.diezmilesimas;
    EXPECT_EQ(ingresos::Escalar(k.proporcion, importe), RedondearImporte(k.proporcion * importe));
  }
}

}  // namespace
}  // namespace vex::prueba
