#pragma once
// Advisory locks (flock) that the program takes on a database file while it has it open:
// shared for an ordinary opening, exclusive for an exclusive one, so that another process of
// the program sees it in use and an exclusive opening keeps the others out. One descriptor per
// file and process; the uses inside the process are counted here, as flock would not refuse them.
// The descriptor is closed only when the last use ends (closing a descriptor drops the
// process's POSIX locks on the file, which SQLite holds).
#include <QString>
#include <memory>
#include <sys/types.h>

namespace vex::jet::detail {

class Cerrojo {
 public:
  // Raises 3356 when the file is held exclusively, 3045 when an exclusive use meets another.
  static std::unique_ptr<Cerrojo> Tomar(const QString& ruta, bool exclusivo);
  ~Cerrojo();
  Cerrojo(const Cerrojo&) = delete;
  Cerrojo& operator=(const Cerrojo&) = delete;

 private:
  Cerrojo(dev_t d, ino_t i, bool e) : dispositivo_(d), nodo_(i), exclusivo_(e) {}
  dev_t dispositivo_;
  ino_t nodo_;
  bool exclusivo_;
};

}  // namespace vex::jet::detail
