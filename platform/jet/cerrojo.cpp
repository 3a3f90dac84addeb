#include "platform/jet/cerrojo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <map>
#include <mutex>

#include "platform/jet/errores_jet.h"

namespace vex::jet::detail {

namespace {

struct Entrada {
  int fd = -1;
  int usos = 0;
  bool exclusivo = false;
};

// Never destroyed: a database or workspace kept in a global lets its locks go at the program's
// exit, after the function statics made later are gone.
std::mutex& Cerradura() {
  static auto* m = new std::mutex;
  return *m;
}

std::map<std::pair<dev_t, ino_t>, Entrada>& Registro() {
  static auto* r = new std::map<std::pair<dev_t, ino_t>, Entrada>;
  return *r;
}

}  // namespace

std::unique_ptr<Cerrojo> Cerrojo::Tomar(const QString& ruta, bool exclusivo) {
  const QByteArray nativa = QFile::encodeName(ruta);
  std::lock_guard guardia(Cerradura());
  struct stat st {};
  if (::stat(nativa.constData(), &st) != 0) throw ErrorJet(err::FicheroNoEncontrado, ruta);
  const auto clave = std::make_pair(st.st_dev, st.st_ino);
  auto& registro = Registro();
  const auto it = registro.find(clave);
  if (it != registro.end()) {
    if (it->second.exclusivo) throw ErrorJet(err::AbiertaEnExclusiva, ruta);
    if (exclusivo) throw ErrorJet(err::FicheroEnUso, ruta);
    ++it->second.usos;
    return std::unique_ptr<Cerrojo>(new Cerrojo(st.st_dev, st.st_ino, false));
  }
  const int fd = ::open(nativa.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw ErrorJet(errno == EACCES ? err::NoSePuedeAbrir : err::FicheroNoEncontrado, ruta);
  if (::flock(fd, (exclusivo ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    int numero = err::AbiertaEnExclusiva;
    // An exclusive request refused: by a shared holder (in use) or an exclusive one.
    if (exclusivo && ::flock(fd, LOCK_SH | LOCK_NB) == 0) numero = err::FicheroEnUso;
    ::close(fd);
    throw ErrorJet(numero, ruta);
  }
  registro[clave] = Entrada{fd, 1, exclusivo};
  return std::unique_ptr<Cerrojo>(new Cerrojo(st.st_dev, st.st_ino, exclusivo));
}

Cerrojo::~Cerrojo() {
  std::lock_guard guardia(Cerradura());
  auto& registro = Registro();
  const auto it = registro.find({dispositivo_, nodo_});
  if (it == registro.end()) return;
  if (--it->second.usos > 0) return;
  ::close(it->second.fd);
  registro.erase(it);
}

}  // namespace vex::jet::detail
