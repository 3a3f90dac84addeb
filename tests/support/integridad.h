#pragma once
// The first line of SQLite's own check of a database file, read on a bare connection with the
// engine's collation (every index over text uses it).
#include <sqlite3.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include "platform/jet/cotejo.h"

namespace vex::prueba {

inline QByteArray IntegridadSqlite(const QString& ruta) {
  sqlite3* raw = nullptr;
  sqlite3_open_v2(QFile::encodeName(ruta).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_create_collation(raw, jet::kCotejo, SQLITE_UTF8, nullptr, [](void*, int na, const void* a, int nb, const void* b) {
    return jet::CompararJetUtf8(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
  });
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &st, nullptr);
  QByteArray r = sqlite3_step(st) == SQLITE_ROW ? QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) : "?";
  sqlite3_finalize(st);
  sqlite3_close(raw);
  return r;
}

}  // namespace vex::prueba
