#pragma once
// The port of a window opened without the subsystem behind it: the port class itself, whose
// defaults offer nothing (a failed run, a disabled button). One per port for the whole program.

namespace vex {

template <class Puerto>
Puerto& SinPuerto() {
  static Puerto ninguno;
  return ninguno;
}

}  // namespace vex
