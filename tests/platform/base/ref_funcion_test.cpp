#include "platform/base/ref_funcion.h"

#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <stdexcept>

namespace vex {
namespace {

int Llamar(RefFuncion<int(int, const QString&)> f, int n, const QString& s) { return f(n, s) + f(n, s); }

TEST(RefFuncion, CallsTheCallableItRefersToNotACopy) {
  struct Contador {
    int veces = 0;
    int operator()(int n, const QString& s) { return ++veces * n + int(s.size()); }
  } contador;
  // A copy would count from 0 on each call and leave the original untouched.
  EXPECT_EQ(Llamar(contador, 10, "ab"), (10 + 2) + (20 + 2));
  EXPECT_EQ(contador.veces, 2);
  EXPECT_EQ(Llamar(contador, 1, {}), 3 + 4);
  EXPECT_EQ(contador.veces, 4);
}

TEST(RefFuncion, TakesLambdasFunctionsAndStdFunctions) {
  int base = 5;
  EXPECT_EQ(Llamar([&](int n, const QString& s) { return base + n * int(s.size()); }, 3, "xyz"), 2 * (5 + 9));
  const std::function<int(int, const QString&)> guardada = [](int n, const QString&) { return -n; };
  EXPECT_EQ(Llamar(guardada, 4, {}), -8);
  EXPECT_EQ(Llamar(+[](int n, const QString&) { return n; }, 6, {}), 12);
  // An exception passes through unchanged.
  EXPECT_THROW(Llamar([](int, const QString&) -> int { throw std::runtime_error("x"); }, 0, {}), std::runtime_error);
}

}  // namespace
}  // namespace vex
