#pragma once
// Settings of the installation for the exchanges, read from the settings file ("VEX.INI") that
// the main program and the helpers share:
//   [AEAT] Host              the agency's reference-check host (and its reference pages)
//   [AEAT] HostDatosFiscales the agency's fiscal-data host
//   [Red]  CAConfianza       a PEM file of certificate authorities trusted besides the system's
// Hosts are "host" or "host:port".
#include <QString>

namespace vex::net {

inline constexpr const char* kSeccionAeat = "AEAT";
inline constexpr const char* kClaveHost = "Host";
inline constexpr const char* kClaveHostDatosFiscales = "HostDatosFiscales";
inline constexpr const char* kSeccionRed = "Red";
inline constexpr const char* kClaveCAConfianza = "CAConfianza";

inline constexpr const char* kHostAeatPorDefecto = "www1.agenciatributaria.gob.es";

struct AjustesRed {
  QString hostReferencia;
  QString hostDatosFiscales;
  QString ficheroCA;
};

// The settings from the file at that path; the agency's public hosts where a key is missing.
AjustesRed LeerAjustesRed(const QString& ficheroIni);

}  // namespace vex::net
