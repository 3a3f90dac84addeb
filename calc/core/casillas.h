#pragma once
// The box array of a calculation run: one currency amount per box and declaration column.
// Columns 0 to 6 hold declarations, column 7 is the work column of annex lines and auxiliary
// sheets. The number of boxes is the edition's.
//
// Every column keeps a mark per block of 16 boxes reached for writing since the last clearing:
// an unmarked block is all 0, so clearing, copying and taking a copy of a column touch the
// marked blocks only (a pass writes a few hundred of a column's 3,301 boxes). The array keeps
// where each column's boxes and marks begin, so that a box of a column is found without
// multiplying (the run reaches boxes some ten thousand times a taxpayer).
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "calc/core/enganche.h"
#include "platform/base/currency.h"

namespace vex {

class Casillas {
 public:
  static constexpr int kColumnas = 8;
  static constexpr int kColumnaTrabajo = 7;

  Casillas() = default;
  // At most kColumnas columns; more raise error 9.
  Casillas(int numCasillas, int numColumnas) { Recrear(numCasillas, numColumnas); }
  Casillas(const Casillas& otra);
  Casillas(Casillas&& otra) noexcept;
  Casillas& operator=(const Casillas& otra);
  Casillas& operator=(Casillas&& otra) noexcept;

  // Box b of column c; a box or column outside the array raises error 9.
  Currency& operator()(int casilla, int columna) {
    Comprobar(casilla, columna);
    if (diario_.d) [[unlikely]] Anotar(casilla, columna);
    const unsigned bloque = unsigned(casilla) >> kBitsBloque;
    marcasColumna_[std::size_t(columna)][bloque >> 6] |= std::uint64_t(1) << (bloque & 63);
    return cajasColumna_[std::size_t(columna)][casilla];
  }
  const Currency& operator()(int casilla, int columna) const {
    Comprobar(casilla, columna);
    return cajasColumna_[std::size_t(columna)][casilla];
  }
  // Box b of column c set to 0, reached for writing only when it is not 0 already: a block
  // that nothing else writes then stays unmarked, and the next pass has none of it to clear.
  void Anular(int casilla, int columna) {
    if (!std::as_const(*this)(casilla, columna).EsCero()) (*this)(casilla, columna) = Currency();
  }

  // Calls f(box, amount) for the boxes desde..hasta of the column that may not be 0 (those of its
  // written blocks), in order, until f returns false (then false). A range reaching past the
  // array raises error 9 as reading its boxes one by one would: at once for its first box, after
  // the boxes within it for its last.
  template <class F>
  bool RecorrerEscritas(int desde, int hasta, int columna, F f) const {
    if (hasta < desde) return true;
    Comprobar(desde, columna);
    const int fin = hasta < casillas_ ? hasta : casillas_ - 1;
    const std::uint64_t* m = marcasColumna_[std::size_t(columna)];
    const Currency* cajas = cajasColumna_[std::size_t(columna)];
    for (int k = desde >> kBitsBloque; k <= fin >> kBitsBloque; ++k) {
      if (!Marcado(m, k)) continue;
      const int a = k * kCajasBloque > desde ? k * kCajasBloque : desde;
      const int b = k * kCajasBloque + kCajasBloque - 1 < fin ? k * kCajasBloque + kCajasBloque - 1 : fin;
      for (int i = a; i <= b; ++i)
        if (!f(i, cajas[i])) return false;
    }
    if (hasta > fin) FueraDeIntervalo();
    return true;
  }

  int NumCasillas() const { return casillas_; }
  // The boxes of a column one after the other (NumCasillas of them), read as they are.
  const Currency* Cajas(int columna) const { return v_.data() + Posicion(0, columna); }
  int NumColumnas() const { return columnas_; }

  // A new array of that size, every box 0. Of an array of the same size only the blocks
  // reached for writing since are cleared.
  void Recrear(int numCasillas, int numColumnas);

  // Boxes desde..hasta of column origen copied into the same boxes of column destino.
  void CopiarCasillas(int desde, int hasta, int origen, int destino);
  // Boxes desde..hasta of the column set to 0.
  void PonerACero(int desde, int hasta, int columna);
  // Every box of a column, and the column given those boxes back (as many as it has).
  std::vector<Currency> Columna(int columna) const;
  void PonerColumna(int columna, const std::vector<Currency>& cajas);

  // A column as it is now, to be put back by Restaurar: only its written blocks are kept.
  class CopiaColumna {
    friend class Casillas;
    int columna_ = 0, casillas_ = 0;
    std::vector<std::uint64_t> marcas_;
    std::vector<Currency> cajas_;  // the marked blocks one after the other
  };
  CopiaColumna CopiarColumna(int columna) const;
  // The column copied back as it was; error 9 if the array has been re-created at another size.
  void Restaurar(const CopiaColumna& copia);

  // The blocks reached for writing while it lives, each kept as it was before, so that a step
  // that may be tried again is undone without copying whole columns beforehand. Diaries nest,
  // each keeping what was there when it began; they end in the reverse order.
  class Diario;

 private:
  static constexpr int kBitsBloque = 4;  // 16 boxes per block
  static constexpr int kCajasBloque = 1 << kBitsBloque;

  void Comprobar(int casilla, int columna) const {
    if (unsigned(casilla) >= unsigned(casillas_) || unsigned(columna) >= unsigned(columnas_)) FueraDeIntervalo();
  }
  std::size_t Posicion(int casilla, int columna) const {
    Comprobar(casilla, columna);
    return std::size_t(columna) * std::size_t(casillas_) + std::size_t(casilla);
  }
  [[noreturn]] static void FueraDeIntervalo();
  std::uint64_t* Marcas(int columna) { return marcas_.data() + std::size_t(columna) * palabras_; }
  const std::uint64_t* Marcas(int columna) const { return marcas_.data() + std::size_t(columna) * palabras_; }
  static bool Marcado(const std::uint64_t* marcas, int bloque) {
    return (marcas[unsigned(bloque) >> 6] >> (unsigned(bloque) & 63)) & 1;
  }
  // Boxes of the block within the array: the last block may be shorter.
  int CajasDe(int bloque) const {
    const int resto = casillas_ - bloque * kCajasBloque;
    return resto < kCajasBloque ? resto : kCajasBloque;
  }
  int Bloques() const { return (casillas_ + kCajasBloque - 1) >> kBitsBloque; }
  Currency* Caja(int casilla, int columna) {
    return v_.data() + std::size_t(columna) * std::size_t(casillas_) + std::size_t(casilla);
  }
  // Boxes desde..hasta of the column to 0 in the marked blocks; a block cleared whole loses its mark.
  void Limpiar(int desde, int hasta, int columna);

  int casillas_ = 0, columnas_ = 0;
  std::size_t palabras_ = 0;          // mark words per column
  std::vector<std::uint64_t> marcas_;  // column by column
  std::vector<Currency> v_;            // column by column
  // Where each column's boxes and marks begin in v_ and marcas_ (none past the last column).
  std::array<Currency*, kColumnas> cajasColumna_{};
  std::array<std::uint64_t*, kColumnas> marcasColumna_{};
  void Apuntar();

  EngancheDiario<Diario> diario_;
  void Anotar(int casilla, int columna);
  void AnotarTramo(int desde, int hasta, int columna);
  void AnotarTodo(bool mismoTamano);
};

class Casillas::Diario {
 public:
  explicit Diario(Casillas& c);
  ~Diario();
  Diario(const Diario&) = delete;
  Diario& operator=(const Diario&) = delete;
  // Every box back as it was when the diary began; error 9 if the array has been re-created at
  // another size since.
  void Restaurar();

 private:
  friend class Casillas;
  void Guardar(int columna, int bloque);

  struct Bloque {
    int columna, bloque;
    std::array<Currency, kCajasBloque> cajas;
  };
  Casillas& c_;
  Diario* exterior_;
  int casillas_, columnas_;
  bool roto_ = false;
  std::vector<std::uint64_t> guardados_;  // column by column, as the marks
  std::vector<Bloque> bloques_;
};

}  // namespace vex
