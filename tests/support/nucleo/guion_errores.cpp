#include "tests/support/nucleo/guion_errores.h"

#include <gtest/gtest.h>

namespace vex::prueba {

namespace {
int Clase(int numero) {
  const int c = ClaseError(numero);
  return c == 1 || c == 2 ? c : 0;
}
const char* const kClases[] = {"an error for the report window", "a lock", "a damaged database"};
}  // namespace

GuionErrores::GuionErrores() = default;

GuionErrores::~GuionErrores() {
  for (const Esperado& e : esperados_)
    ADD_FAILURE() << "expected error never reported: " << kClases[e.clase] << " " << e.nombre.toStdString();
}

GuionErrores& GuionErrores::Informe(std::function<void(const Entrada&)> ver) {
  esperados_.push_back({0, {}, te::Otro, std::move(ver)});
  return *this;
}

GuionErrores& GuionErrores::Bloqueo(const QString& nombre, int respuesta) {
  esperados_.push_back({1, nombre, respuesta, {}});
  return *this;
}

GuionErrores& GuionErrores::Defectuosa(const QString& nombre) {
  esperados_.push_back({2, nombre, te::Defectuosa, {}});
  return *this;
}

int GuionErrores::Tratar(const QString& modulo, const QString& rutina, const Error& error,
                         const std::optional<QString>& fichero) {
  const Entrada entrada{modulo, rutina, error.numero(), error.descripcion(), fichero};
  vistas_.push_back(entrada);
  const int clase = Clase(error.numero());
  const QString nombre = fichero.value_or(QStringLiteral("Fichero"));
  const std::string visto = rutina.toStdString() + ": " + std::to_string(error.numero()) + " " +
                            error.descripcion().toStdString() + " (" + nombre.toStdString() + ")";
  if (esperados_.empty()) {
    ADD_FAILURE() << "unexpected error: " << visto;
  } else {
    const Esperado e = esperados_.front();
    if (e.clase == clase && (clase == 0 || e.nombre == nombre)) {
      esperados_.pop_front();
      if (e.ver) e.ver(entrada);
      return e.respuesta;
    }
    ADD_FAILURE() << "error " << visto << " while expecting " << kClases[e.clase] << " " << e.nombre.toStdString();
  }
  // Unexpected: answered as the program's least harmful answer, without a retry.
  return clase == 1 ? te::Cancelado : clase == 2 ? te::Defectuosa : te::Otro;
}

QString Etiqueta(const GuionErrores::Entrada& error, int etiqueta) {
  switch (etiqueta) {
    case 1: return error.modulo;
    case 2: return error.rutina;
    case 3: return QString::number(error.numero);
    case 4: return TextoDelInforme(Error(error.numero, error.descripcion), error.fichero);
    default: return QStringLiteral("<no label %1>").arg(etiqueta);
  }
}

}  // namespace vex::prueba
