#pragma once
// The arrays of the calculation: one to three indexes from 0, each checked, so that an index
// outside the array raises error 9 (subscript out of range) instead of reaching memory it does
// not own. Entries are value-initialised (0, empty text).
#include <array>
#include <cstddef>
#include <vector>

#include "platform/base/error.h"

namespace vex {

template <class T, int R = 1>
class Matriz {
  static_assert(R >= 1 && R <= 3);

 public:
  Matriz() = default;
  // Entries 0 .. n - 1 of each index.
  template <class... N>
    requires(sizeof...(N) == R)
  explicit Matriz(N... n) : ext_{int(n)...} {
    std::size_t total = 1;
    for (int e : ext_) total *= std::size_t(e < 0 ? 0 : e);
    v_.assign(total, T{});
  }

  template <class... I>
    requires(sizeof...(I) == R)
  T& operator()(I... i) {
    return v_[Posicion({int(i)...})];
  }
  template <class... I>
    requires(sizeof...(I) == R)
  const T& operator()(I... i) const {
    return v_[Posicion({int(i)...})];
  }

  // Number of entries of index d.
  int Entradas(int d = 0) const { return ext_[std::size_t(d)]; }

  // Everything back to 0 and empty, sizes kept.
  void Vaciar() { v_.assign(v_.size(), T{}); }

  // More entries of the first index, keeping every entry.
  void Crecer(int entradas) {
    if (entradas <= ext_[0]) return;
    Matriz mayor = *this;
    mayor.ext_[0] = entradas;
    std::size_t total = 1;
    for (int e : mayor.ext_) total *= std::size_t(e);
    mayor.v_.assign(total, T{});
    for (std::size_t k = 0; k < v_.size(); ++k) mayor.v_[mayor.Reubicar(k, ext_[0])] = std::move(v_[k]);
    *this = std::move(mayor);
  }

 private:
  std::size_t Posicion(const std::array<int, R>& i) const {
    std::size_t p = 0;
    for (int d = R - 1; d >= 0; --d) {
      if (i[std::size_t(d)] < 0 || i[std::size_t(d)] >= ext_[std::size_t(d)])
        throw Error(err::IndiceFueraDeIntervalo, {});
      p = p * std::size_t(ext_[std::size_t(d)]) + std::size_t(i[std::size_t(d)]);
    }
    return p;
  }
  // Where entry k of the same array with `primera` entries of the first index goes.
  std::size_t Reubicar(std::size_t k, int primera) const {
    const std::size_t i0 = k % std::size_t(primera), resto = k / std::size_t(primera);
    return resto * std::size_t(ext_[0]) + i0;
  }

  std::array<int, R> ext_{};
  std::vector<T> v_;
};

}  // namespace vex
