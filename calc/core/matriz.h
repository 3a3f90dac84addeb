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
#include <utility>
#include <vector>

#include "calc/core/enganche.h"
#include "platform/base/error.h"

namespace vex {

namespace detail {
// Out of line so that every access stays small enough to be inlined.
[[noreturn, gnu::noinline, gnu::cold]] inline void IndiceFueraDeMatriz() { throw Error(err::IndiceFueraDeIntervalo, {}); }
}  // namespace detail

template <class T, int R = 1>
class Matriz {
  static_assert(R >= 1 && R <= 3);

 public:
  class Diario;

  Matriz() = default;
  // Entries 0 .. n - 1 of each index (none for a negative n).
  template <class... N>
    requires(sizeof...(N) == R)
  explicit Matriz(N... n) : ext_{std::max(int(n), 0)...} {
    std::size_t total = 1;
    for (int e : ext_) total *= std::size_t(e);
    v_.assign(total, T{});
  }

  template <class... I>
    requires(sizeof...(I) == R)
  T& operator()(I... i) {
    const std::array<int, R> ix{int(i)...};
    const std::size_t fila = Fila(ix);
    filas_ |= fila < 64 ? std::uint64_t(1) << fila : ~std::uint64_t(0);
    if (ix[0] >= alto_) alto_ = ix[0] + 1;
    const std::size_t k = fila * std::size_t(ext_[0]) + std::size_t(ix[0]);
    if (diario_.d) [[unlikely]] Anotar(k);
    return v_[k];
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
    if (diario_.d) AnotarTodas();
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
    // One unsigned comparison each: a negative index is a large one (no extent is negative).
    for (int d = R - 1; d >= 1; --d) {
      if (unsigned(i[std::size_t(d)]) >= unsigned(ext_[std::size_t(d)])) detail::IndiceFueraDeMatriz();
      p = p * std::size_t(ext_[std::size_t(d)]) + std::size_t(i[std::size_t(d)]);
    }
    if (unsigned(i[0]) >= unsigned(ext_[0])) detail::IndiceFueraDeMatriz();
    return p;
  }
  // Where entry k of the same array with `primera` entries of the first index goes.
  std::size_t Reubicar(std::size_t k, int primera) const {
    const std::size_t i0 = k % std::size_t(primera), resto = k / std::size_t(primera);
    return resto * std::size_t(ext_[0]) + i0;
  }

  // The entry at k reached for writing again: rows and height as operator() leaves them.
  void Alcanzar(std::size_t k) {
    const std::size_t fila = k / std::size_t(ext_[0]);
    filas_ |= fila < 64 ? std::uint64_t(1) << fila : ~std::uint64_t(0);
    alto_ = std::max(alto_, int(k % std::size_t(ext_[0])) + 1);
  }
  void Anotar(std::size_t k);
  void AnotarTodas() {
    for (std::size_t k = 0; k < v_.size(); ++k) Anotar(k);
  }

  std::array<int, R> ext_{};
  std::vector<T> v_;
  std::uint64_t filas_ = 0;  // rows reached for writing (the first 64; all of them past that)
  int alto_ = 0;             // one past the highest first index reached for writing
  EngancheDiario<Diario> diario_;

 public:
  Matriz(const Matriz&) = default;
  Matriz(Matriz&&) noexcept = default;
  // An array written whole while a diary runs: the diary keeps every entry first, or cannot put
  // it back when the sizes change.
  Matriz& operator=(const Matriz& otra) {
    if (diario_.d) Reemplazando(otra.ext_);
    ext_ = otra.ext_;
    v_ = otra.v_;
    filas_ = otra.filas_;
    alto_ = otra.alto_;
    return *this;
  }
  Matriz& operator=(Matriz&& otra) noexcept(false) {
    if (diario_.d) Reemplazando(otra.ext_);
    ext_ = otra.ext_;
    v_ = std::move(otra.v_);
    filas_ = otra.filas_;
    alto_ = otra.alto_;
    return *this;
  }

 private:
  void Reemplazando(const std::array<int, R>& ext);
};

// The entries reached for writing while it lives, each kept as it was before, so that a step
// that may be tried again is undone without copying the array beforehand. Diaries nest, each
// keeping what was there when it began; they end in the reverse order.
template <class T, int R>
class Matriz<T, R>::Diario {
 public:
  explicit Diario(Matriz& m) : m_(m), exterior_(m.diario_.d), ext_(m.ext_) {
    m.diario_.d = this;
  }
  ~Diario() { m_.diario_.d = exterior_; }
  Diario(const Diario&) = delete;
  Diario& operator=(const Diario&) = delete;
  // Every entry back as it was when the diary began; error 9 if the sizes have changed since.
  void Restaurar() {
    if (roto_ || m_.ext_ != ext_) detail::IndiceFueraDeMatriz();
    for (const auto& [k, v] : antes_) {
      m_.v_[k] = v;
      m_.Alcanzar(k);
    }
  }

 private:
  friend class Matriz;
  void Guardar(std::size_t k) {
    if (roto_) return;
    // Made at the first entry: most arrays a diary is opened on are not written while it runs.
    // The sizes are those the diary began with, or it would be broken.
    if (guardada_.empty()) guardada_.assign(m_.v_.size(), 0);
    if (guardada_[k]) return;
    guardada_[k] = 1;
    antes_.emplace_back(k, m_.v_[k]);
  }

  Matriz& m_;
  Diario* exterior_;
  std::array<int, R> ext_;
  bool roto_ = false;
  std::vector<std::uint8_t> guardada_;
  std::vector<std::pair<std::size_t, T>> antes_;
};

// A short one-index array of a size fixed in the code, held in place: the entry of a list that
// holds it is copied and emptied without allocating, as a diary keeps it. Indexes from 0, each
// checked as in Matriz.
template <class T, int N>
class MatrizFija {
  static_assert(N >= 1);

 public:
  T& operator()(int i) { return v_[Indice(i)]; }
  const T& operator()(int i) const { return v_[Indice(i)]; }
  int Entradas() const { return N; }

 private:
  static std::size_t Indice(int i) {
    if (unsigned(i) >= unsigned(N)) detail::IndiceFueraDeMatriz();
    return std::size_t(i);
  }
  std::array<T, std::size_t(N)> v_{};
};

template <class T, int R>
void Matriz<T, R>::Anotar(std::size_t k) {
  for (Diario* d = diario_.d; d; d = d->exterior_) d->Guardar(k);
}

template <class T, int R>
void Matriz<T, R>::Reemplazando(const std::array<int, R>& ext) {
  if (ext == ext_) {
    AnotarTodas();
    return;
  }
  for (Diario* d = diario_.d; d; d = d->exterior_) d->roto_ = true;
}

}  // namespace vex
