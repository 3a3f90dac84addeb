#include "platform/base/importes.h"

#include <gtest/gtest.h>
#include <limits>

#include "platform/base/error.h"

namespace vex {
namespace {

Currency C(std::int64_t centimos) { return Currency::DesdeCentimos(centimos); }

TEST(RedondearImporte, HalfAwayFromZeroOnTheFifteenDigitForm) {
  const std::pair<double, std::int64_t> casos[] = {
      {0.005, 1},       {-0.005, -1},     {1.004999, 100},  {10.125, 1013},  {2.675, 268},
      {-2.675, -268},   {1.005, 101},     {0.285, 29},      {-0.004, 0},     {0, 0},
      {0.1 + 0.2, 30},  {1234567.125, 123456713},           {99999999.995, 10000000000},
      {-1.015, -102}};
  for (const auto& [d, c] : casos) EXPECT_EQ(RedondearImporte(d), C(c)) << d;
}

TEST(RedondearImporte, ExactAmounts) {
  const std::pair<std::int64_t, std::int64_t> casos[] = {
      {1234550, 12346}, {-1234550, -12346}, {1234549, 12345}, {-1234549, -12345}, {50, 1}, {-49, 0}};
  for (const auto& [diez, c] : casos) EXPECT_EQ(RedondearImporte(Currency::DesdeDiezmilesimas(diez)), C(c)) << diez;
}

TEST(RedondearImporte, OutOfRangeIsOverflow) {
  for (double d : {1e300, -1e300, std::numeric_limits<double>::quiet_NaN()}) {
    try {
      RedondearImporte(d);
      ADD_FAILURE() << d;
    } catch (const Error& e) {
      EXPECT_EQ(e.numero(), err::Desbordamiento);
    }
  }
}

TEST(TruncarCentimos, TowardsMinusInfinityOnTheDecimalForm) {
  const std::pair<double, std::int64_t> casos[] = {
      {0.29, 29},   {12345.67, 1234567}, {1.239, 123}, {-1.231, -124}, {-1.23, -123},
      {0.001, 0},   {-0.001, -1},        {0.57, 57},   {1.15, 115},    {0, 0}};
  for (const auto& [d, c] : casos) EXPECT_EQ(TruncarCentimos(d), C(c)) << d;
}

}  // namespace
}  // namespace vex
