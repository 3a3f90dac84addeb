#pragma once
// Protected settings (database and FTP passwords): never in the settings file. They live in a
// file of their own in the Windows folder, "VEX.SECRETOS", that only its owner may read or
// write (mode 0600), as .pgpass does; a file that others could read is not used.
#include <QString>
#include <optional>

namespace vex::secretos {

// The store's file: the Windows folder + "VEX.SECRETOS".
QString Fichero();

// The secret of that name (compared without regard to case); nothing when it is not stored or
// the file is not private to its owner.
std::optional<QString> Leer(const QString& nombre);
// Stores the secret (an empty value removes it). The file is rewritten whole: a new file is
// created exclusively with mode 0600 beside it and put in its place. False when it cannot be.
bool Escribir(const QString& nombre, const QString& valor);

}  // namespace vex::secretos
