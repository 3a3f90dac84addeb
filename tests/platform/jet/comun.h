#pragma once
// What the engine's tests share: a workspace in the test's own folders and a way to read the
// error number a statement raises.
#include <gtest/gtest.h>

#include <functional>

#include "platform/jet/dao.h"
#include "tests/support/entorno.h"

namespace vex::jet::prueba {

class JetTest : public vex::prueba::ConEntorno {
 protected:
  QString Ruta(const QString& nombre) const { return entorno.Raiz() + nombre; }
  Database Crear(const QString& nombre, const QString& contrasena = {}) {
    return ws.CreateDatabase(Ruta(nombre), contrasena.isEmpty() ? QString(dbLangGeneral) : QString(dbLangGeneral) + ";pwd=" + contrasena);
  }
  Workspace ws;  // after the folders, so that it goes first
};

// The error number the call raises, 0 when it raises none.
inline int Numero(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.numero();
  }
  return 0;
}

}  // namespace vex::jet::prueba
