#include "platform/ui/traducciones_qt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace vex {

namespace {

// The catalogue installed into the application; none when its file is missing.
QTranslator* Cargar(QCoreApplication& app, const QString& catalogo) {
  // Spanish whatever the machine's language: the whole program speaks Spanish.
  auto* t = new QTranslator(&app);
  if (!t->load(QLocale(QLocale::Spanish, QLocale::Spain), catalogo, QStringLiteral("_"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete t;
    return nullptr;
  }
  QCoreApplication::installTranslator(t);
  return t;
}

}  // namespace

bool CargarTraduccionesQt() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return false;
  // Once per application: the translators live as long as it does.
  static QPointer<QCoreApplication> cargadas;
  static QPointer<QTranslator> base;
  if (cargadas != app) {
    cargadas = app;
    base = Cargar(*app, QStringLiteral("qtbase"));
    Cargar(*app, QStringLiteral("qtwebengine"));
  }
  return base != nullptr;
}

}  // namespace vex
