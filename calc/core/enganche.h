#pragma once
// The innermost diary an array's writes are noted in. A copy of the array keeps none and an
// array assigned keeps its own: a diary undoes the writes of the one array it was opened on.

namespace vex {

template <class Diario>
struct EngancheDiario {
  Diario* d = nullptr;
  EngancheDiario() = default;
  EngancheDiario(const EngancheDiario&) noexcept {}
  EngancheDiario& operator=(const EngancheDiario&) noexcept { return *this; }
};

}  // namespace vex
