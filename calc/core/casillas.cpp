/*
 * Carries out the bulk operations on the box array (resizing, clearing, copying, saving and
 * restoring) by walking mark bits instead of boxes. They all rest on one rule: a block without a
 * mark holds only zeros, while a marked one may hold amounts or zeros. The public writers check
 * the range first, then let the open journals save the blocks about to change, and only then touch
 * boxes and marks. Journals form a chain from the innermost outwards, and each keeps a block once,
 * before its first change. The per-column pointers must be rebuilt whenever the vectors behind
 * them change.
 */
#include "calc/core/casillas.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#include "platform/base/error.h"

namespace vex {

namespace {
// Calls f(block) for every block from `primero` to `ultimo` whose bit is set in `bits(word)`.
template <class Bits, class F>
void PorBloques(int primero, int ultimo, Bits bits, F f) {
  // For blocks 5 to 70, word 0 keeps bits 5 to 63 and word 1 keeps bits 0 to 6. Each word is read
  // once into b before f runs, so f may change the marks of the block it is given.
  for (int w = primero >> 6; w <= ultimo >> 6; ++w) {
    std::uint64_t b = bits(std::size_t(w));
    if (w == primero >> 6) b &= ~std::uint64_t(0) << (primero & 63);
    // When the last block is bit 63 the whole word is wanted, and the mask would need a shift by
    // 64, which is undefined.
    if (w == ultimo >> 6 && (ultimo & 63) != 63) b &= (std::uint64_t(1) << ((ultimo & 63) + 1)) - 1;
    for (; b; b &= b - 1) f(w * 64 + std::countr_zero(b));
  }
}
}  // namespace

void Casillas::FueraDeIntervalo() { throw Error(err::IndiceFueraDeIntervalo, {}); }

Casillas::Casillas(const Casillas& otra)
    : casillas_(otra.casillas_), columnas_(otra.columnas_), palabras_(otra.palabras_), marcas_(otra.marcas_),
      v_(otra.v_) {
  // The pointers must lead into this object's own vectors, not into those of the source.
  Apuntar();
}

Casillas::Casillas(Casillas&& otra) noexcept
    : casillas_(otra.casillas_), columnas_(otra.columnas_), palabras_(otra.palabras_),
      marcas_(std::move(otra.marcas_)), v_(std::move(otra.v_)) {
  Apuntar();
  // The source ends with size 0 and null pointers, so a later access to it fails the range check
  // instead of reaching the moved storage.
  otra.casillas_ = otra.columnas_ = 0;
  otra.palabras_ = 0;
  otra.Apuntar();
}

Casillas& Casillas::operator=(const Casillas& otra) {
  if (this == &otra) return *this;
  casillas_ = otra.casillas_;
  columnas_ = otra.columnas_;
  palabras_ = otra.palabras_;
  marcas_ = otra.marcas_;
  v_ = otra.v_;
  Apuntar();
  return *this;
}

Casillas& Casillas::operator=(Casillas&& otra) noexcept {
  if (this == &otra) return *this;
  casillas_ = otra.casillas_;
  columnas_ = otra.columnas_;
  palabras_ = otra.palabras_;
  marcas_ = std::move(otra.marcas_);
  v_ = std::move(otra.v_);
  Apuntar();
  otra.casillas_ = otra.columnas_ = 0;
  otra.palabras_ = 0;
  otra.Apuntar();
  return *this;
}

// Columns past columnas_ stay null. Call this after each change of size or storage, since box
// access goes through these pointers and not through the vectors.
void Casillas::Apuntar() {
  cajasColumna_.fill(nullptr);
  marcasColumna_.fill(nullptr);
  for (int c = 0; c < columnas_; ++c) {
    cajasColumna_[std::size_t(c)] = v_.data() + std::size_t(c) * std::size_t(casillas_);
    marcasColumna_[std::size_t(c)] = marcas_.data() + std::size_t(c) * palabras_;
  }
}

void Casillas::Recrear(int numCasillas, int numColumnas) {
  numCasillas = std::max(numCasillas, 0);
  numColumnas = std::max(numColumnas, 0);
  // Checked before anything changes, because the pointer arrays have room for kColumnas columns
  // only.
  if (numColumnas > kColumnas) FueraDeIntervalo();
  // The journals must see the old amounts, so this comes before the clearing; a change of size
  // makes them unusable instead.
  if (diario_.d) AnotarTodo(numCasillas == casillas_ && numColumnas == columnas_);
  if (numCasillas == casillas_ && numColumnas == columnas_) {
    // Each pass clears the same array: the blocks a pass never reached are 0 already.
    for (int c = 0; c < columnas_; ++c) Limpiar(0, casillas_ - 1, c);
    return;
  }
  casillas_ = numCasillas;
  columnas_ = numColumnas;
  palabras_ = std::size_t(Bloques() + 63) / 64;
  v_.assign(std::size_t(casillas_) * std::size_t(columnas_), Currency());
  marcas_.assign(palabras_ * std::size_t(columnas_), 0);
  Apuntar();
}

// Neither checks the range nor tells the journals: the callers do both. For boxes 20 to 50, blocks
// 1 and 3 are only partly covered, so 20 to 31 and 48 to 50 are zeroed and the marks stay; block 2
// is cleared whole and loses its mark.
void Casillas::Limpiar(int desde, int hasta, int columna) {
  if (hasta < desde) return;
  std::uint64_t* m = Marcas(columna);
  Currency* caja = Caja(0, columna);
  // A block only partly in the range keeps its mark: its other boxes may hold amounts.
  const auto enParte = [&](int bloque, int a, int b) {
    if (Marcado(m, bloque)) std::fill(caja + a, caja + b + 1, Currency());
  };
  int primero = desde >> kBitsBloque, ultimo = hasta >> kBitsBloque;  // the blocks wholly in it
  if (desde != primero * kCajasBloque) {
    enParte(primero, desde, std::min(hasta, primero * kCajasBloque + CajasDe(primero) - 1));
    ++primero;
  }
  if (ultimo >= primero && hasta != ultimo * kCajasBloque + CajasDe(ultimo) - 1) {
    enParte(ultimo, ultimo * kCajasBloque, hasta);
    --ultimo;
  }
  if (ultimo < primero) return;
  // The whole blocks a run of marks covers are cleared one after the other, each a copy of a
  // block of zeros (a few wide stores, without a call), and their marks go at once: a pass
  // marks a few hundred blocks, mostly side by side.
  static_assert(std::is_trivially_copyable_v<Currency>);
  static constexpr Currency kBloqueCero[kCajasBloque] = {};
  for (int w = primero >> 6; w <= ultimo >> 6; ++w) {
    std::uint64_t b = m[w];
    if (w == primero >> 6) b &= ~std::uint64_t(0) << (primero & 63);
    if (w == ultimo >> 6 && (ultimo & 63) != 63) b &= (std::uint64_t(1) << ((ultimo & 63) + 1)) - 1;
    // The marks go now, while b still holds the list of blocks to clear.
    m[w] &= ~b;
    while (b) {
      const int inicio = std::countr_zero(b);
      // With bits 1, 2, 5, 6 and 7 set, the first turn takes blocks 1 and 2 and the second takes 5
      // to 7. A full run of 64 is handled apart because shifting by 64 is undefined.
      const int cuantos = std::countr_one(b >> inicio);
      b &= cuantos == 64 ? 0 : ~(((std::uint64_t(1) << cuantos) - 1) << inicio);
      const int k0 = w * 64 + inicio, k1 = k0 + cuantos;  // blocks [k0, k1)
      Currency* p = caja + std::size_t(k0) * kCajasBloque;
      // With 3,301 boxes there are 206 full blocks and block 206 has 5 boxes. A run of blocks 205
      // and 206 gives enteros = 1, and the fill below clears the remaining 5 without passing the
      // column's end.
      const int enteros = std::min(k1, casillas_ >> kBitsBloque) - k0;  // blocks of 16 boxes
      for (int k = 0; k < enteros; ++k, p += kCajasBloque) std::memcpy(static_cast<void*>(p), kBloqueCero, sizeof kBloqueCero);
      if (enteros < cuantos) std::fill(p, caja + casillas_, Currency());  // the array's short last block
    }
  }
}

void Casillas::CopiarCasillas(int desde, int hasta, int origen, int destino) {
  if (hasta < desde) return;
  Posicion(desde, origen);
  Posicion(desde, destino);
  // The destination needs no check of its own for hasta: both columns have the same boxes.
  Posicion(hasta, origen);
  if (origen == destino) return;
  if (diario_.d) AnotarTramo(desde, hasta, destino);
  const std::uint64_t* mo = Marcas(origen);
  std::uint64_t* md = Marcas(destino);
  // A block unmarked in both columns is 0 in both; one unmarked in the origin only clears.
  PorBloques(desde >> kBitsBloque, hasta >> kBitsBloque, [mo, md](std::size_t w) { return mo[w] | md[w]; }, [&](int k) {
    const int inicio = k * kCajasBloque, fin = inicio + CajasDe(k) - 1;
    const int a = std::max(inicio, desde), b = std::min(fin, hasta);
    const std::uint64_t bit = std::uint64_t(1) << (k & 63);
    if (mo[k >> 6] & bit) {
      std::copy(Caja(a, origen), Caja(b, origen) + 1, Caja(a, destino));
      md[k >> 6] |= bit;
    } else {
      std::fill(Caja(a, destino), Caja(b, destino) + 1, Currency());
      // A block cleared only in part keeps its mark, as its boxes outside the range may hold
      // amounts.
      if (a == inicio && b == fin) md[k >> 6] &= ~bit;
    }
  });
}

void Casillas::PonerACero(int desde, int hasta, int columna) {
  if (hasta < desde) return;
  Posicion(desde, columna);
  Posicion(hasta, columna);
  if (diario_.d) AnotarTramo(desde, hasta, columna);
  Limpiar(desde, hasta, columna);
}

std::vector<Currency> Casillas::Columna(int columna) const {
  if (casillas_ == 0) return {};
  const auto p = v_.begin() + std::ptrdiff_t(Posicion(0, columna));
  return std::vector<Currency>(p, p + casillas_);
}

void Casillas::PonerColumna(int columna, const std::vector<Currency>& cajas) {
  if (casillas_ == 0) return;
  const std::size_t p = Posicion(0, columna);
  // A wrong size is refused before the journals or the boxes are touched.
  if (cajas.size() != std::size_t(casillas_)) throw Error(err::IndiceFueraDeIntervalo, {});
  if (diario_.d) AnotarTramo(0, casillas_ - 1, columna);
  std::copy(cajas.begin(), cajas.end(), v_.begin() + std::ptrdiff_t(p));
  std::uint64_t* m = Marcas(columna);
  // Marks are rebuilt from the amounts, so a block given only zeros ends unmarked even if it was
  // marked before.
  std::fill_n(m, palabras_, 0);
  for (int k = 0; k < Bloques(); ++k) {
    const Currency* c = Caja(k * kCajasBloque, columna);
    if (std::any_of(c, c + CajasDe(k), [](Currency x) { return !x.EsCero(); })) m[k >> 6] |= std::uint64_t(1) << (k & 63);
  }
}

Casillas::CopiaColumna Casillas::CopiarColumna(int columna) const {
  CopiaColumna copia;
  copia.columna_ = columna;
  copia.casillas_ = casillas_;
  if (casillas_ == 0) return copia;
  Posicion(0, columna);
  const std::uint64_t* m = Marcas(columna);
  copia.marcas_.assign(m, m + palabras_);
  std::size_t marcados = 0;
  for (std::size_t w = 0; w < palabras_; ++w) marcados += std::size_t(std::popcount(m[w]));
  copia.cajas_.reserve(marcados * kCajasBloque);
  PorBloques(0, Bloques() - 1, [m](std::size_t w) { return m[w]; }, [&](int k) {
    const Currency* c = v_.data() + std::size_t(columna) * std::size_t(casillas_) + std::size_t(k) * kCajasBloque;
    copia.cajas_.insert(copia.cajas_.end(), c, c + CajasDe(k));
  });
  return copia;
}

// The saved blocks lie packed in ascending order, so guardada advances only on blocks marked in
// the copy. Blocks marked only since then were 0 when copied and are zeroed.
void Casillas::Restaurar(const CopiaColumna& copia) {
  if (copia.casillas_ != casillas_) FueraDeIntervalo();
  if (casillas_ == 0) return;
  const int columna = copia.columna_;
  Posicion(0, columna);
  if (diario_.d) AnotarTramo(0, casillas_ - 1, columna);
  std::uint64_t* m = Marcas(columna);
  const std::uint64_t* antes = copia.marcas_.data();
  const Currency* guardada = copia.cajas_.data();
  PorBloques(0, Bloques() - 1, [m, antes](std::size_t w) { return m[w] | antes[w]; }, [&](int k) {
    Currency* c = Caja(k * kCajasBloque, columna);
    if (Marcado(antes, k)) {
      std::copy_n(guardada, CajasDe(k), c);
      guardada += CajasDe(k);
    } else {
      std::fill_n(c, CajasDe(k), Currency());
    }
  });
  std::copy_n(antes, palabras_, m);
}

// Must run before the write. It visits the outer journals too, since a block already kept by the
// inner one may still be new to an outer one, or the reverse.
void Casillas::Anotar(int casilla, int columna) {
  const int bloque = casilla >> kBitsBloque;
  for (Diario* d = diario_.d; d; d = d->exterior_)
    if (!d->roto_ && !Marcado(d->guardados_.data() + std::size_t(columna) * palabras_, bloque)) d->Guardar(columna, bloque);
}

void Casillas::AnotarTramo(int desde, int hasta, int columna) {
  for (int k = desde >> kBitsBloque; k <= hasta >> kBitsBloque; ++k) Anotar(k << kBitsBloque, columna);
}

// At the same size only marked blocks need keeping, as clearing leaves the others at 0. At another
// size the kept positions no longer fit, and roto_ stays set even if the old size comes back
// later.
void Casillas::AnotarTodo(bool mismoTamano) {
  for (Diario* d = diario_.d; d; d = d->exterior_) {
    if (!mismoTamano) {
      d->roto_ = true;
      continue;
    }
    for (int c = 0; c < columnas_; ++c) {
      const std::uint64_t* m = Marcas(c);
      PorBloques(0, Bloques() - 1, [m](std::size_t w) { return m[w]; }, [&](int k) {
        if (!Marcado(d->guardados_.data() + std::size_t(c) * palabras_, k)) d->Guardar(c, k);
      });
    }
  }
}

Casillas::Diario::Diario(Casillas& c)
    : c_(c), exterior_(c.diario_.d), casillas_(c.casillas_), columnas_(c.columnas_),
      guardados_(c.marcas_.size(), 0) {
  // Room for the blocks a step commonly writes, so that keeping them seldom moves them.
  bloques_.reserve(16);
  c.diario_.d = this;
}

// Only unhooks the journal; nothing is undone unless Restaurar was called.
Casillas::Diario::~Diario() { c_.diario_.d = exterior_; }

void Casillas::Diario::Guardar(int columna, int bloque) {
  guardados_[std::size_t(columna) * c_.palabras_ + (unsigned(bloque) >> 6)] |= std::uint64_t(1) << (unsigned(bloque) & 63);
  Bloque b{columna, bloque, {}};
  const Currency* caja = c_.Caja(bloque * kCajasBloque, columna);
  std::copy_n(caja, c_.CajasDe(bloque), b.cajas.begin());
  bloques_.push_back(b);
}

// Writes without notifying the outer journals, which already kept these blocks when they were
// first changed. The kept blocks are not dropped, so it can be called again after further writes.
void Casillas::Diario::Restaurar() {
  if (roto_ || c_.casillas_ != casillas_ || c_.columnas_ != columnas_) FueraDeIntervalo();
  for (const Bloque& b : bloques_) {
    std::copy_n(b.cajas.begin(), c_.CajasDe(b.bloque), c_.Caja(b.bloque * kCajasBloque, b.columna));
    // The step may have cleared the block and its mark, and amounts put back without a mark would
    // be skipped by later clearing and copying. Marking a block of zeros is harmless.
    c_.Marcas(b.columna)[unsigned(b.bloque) >> 6] |= std::uint64_t(1) << (unsigned(b.bloque) & 63);
  }
}

}  // namespace vex
