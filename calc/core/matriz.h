#pragma once
// The arrays of the calculation: one to three indexes from 0, each checked, so that an index
// outside the array raises error 9 (subscript out of range) instead of reaching memory it does
// not own. Entries are value-initialised (0, empty text).
//
// An array keeps which entries were reached for writing since it was last emptied (the rows,
// that is every index but the first, and over them the highest first index), so that emptying
// it for a new pass assigns only those: a pass uses a few of a list's hundreds of entries.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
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
    const std::array<int, R> ix{int(i)...};
    const std::size_t fila = Fila(ix);
    filas_ |= fila < 64 ? std::uint64_t(1) << fila : ~std::uint64_t(0);
    if (ix[0] >= alto_) alto_ = ix[0] + 1;
    return v_[fila * std::size_t(ext_[0]) + std::size_t(ix[0])];
  }
  template <class... I>
    requires(sizeof...(I) == R)
  const T& operator()(I... i) const {
    const std::array<int, R> ix{int(i)...};
    return v_[Fila(ix) * std::size_t(ext_[0]) + std::size_t(ix[0])];
  }

  // Number of entries of index d.
  int Entradas(int d = 0) const { return ext_[std::size_t(d)]; }

  // Everything back to 0 and empty, sizes kept.
  void Vaciar() {
    if (filas_ != 0 && alto_ > 0) {
      const T vacia{};
      const std::size_t n = std::size_t(ext_[0]), filas = v_.size() / n;
      for (std::size_t f = 0; f < filas; ++f)
        if (f < 64 ? (filas_ >> f) & 1 : filas_ == ~std::uint64_t(0))
          std::fill_n(v_.begin() + std::ptrdiff_t(f * n), alto_, vacia);
    }
    filas_ = 0;
    alto_ = 0;
  }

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
  // The row of the entry (its place counting every index but the first); error 9 outside.
  std::size_t Fila(const std::array<int, R>& i) const {
    std::size_t p = 0;
    for (int d = R - 1; d >= 1; --d) {
      if (i[std::size_t(d)] < 0 || i[std::size_t(d)] >= ext_[std::size_t(d)]) throw Error(err::IndiceFueraDeIntervalo, {});
      p = p * std::size_t(ext_[std::size_t(d)]) + std::size_t(i[std::size_t(d)]);
    }
    if (i[0] < 0 || i[0] >= ext_[0]) throw Error(err::IndiceFueraDeIntervalo, {});
    return p;
  }
  // Where entry k of the same array with `primera` entries of the first index goes.
  std::size_t Reubicar(std::size_t k, int primera) const {
    const std::size_t i0 = k % std::size_t(primera), resto = k / std::size_t(primera);
    return resto * std::size_t(ext_[0]) + i0;
  }

  std::array<int, R> ext_{};
  std::vector<T> v_;
  std::uint64_t filas_ = 0;  // rows reached for writing (the first 64; all of them past that)
  int alto_ = 0;             // one past the highest first index reached for writing
};

}  // namespace vex
