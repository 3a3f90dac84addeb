#pragma once
// Settings of the installation for the exchanges, read from the settings file ("VEX.INI") that
// the main program and the helpers share:
//   [AEAT] Host               the agency's reference-check host (and its reference pages)
//   [AEAT] HostDatosFiscales  the agency's fiscal-data host
//   [AEAT] HostValidacion     the validation service and the model-100 access by reference
//   [AEAT] HostPresentacion   the filing forms, the batch page and the direct filing service
//   [AEAT] HostReferencias    the reference-number service (and model 714 by reference)
//   [AEAT] HostPruebas        the pre-production host of the filing test mode
//   [AEAT] HostEstaticas      the agency's static pages
//   [AEAT] HostEstado         the service that tells the state of a presented return
//   [AEAT] PaginaInicio       the agency's home page
//   [AEAT] DireccionConexion  the address the connection check asks
//   [Red]  CAConfianza        a PEM file of certificate authorities trusted besides the system's
// Hosts are "host" or "host:port"; each missing one is the agency's public host for its role.
#include <QString>

namespace vex::net {

inline constexpr const char* kSeccionAeat = "AEAT";
inline constexpr const char* kClaveHost = "Host";
inline constexpr const char* kClaveHostDatosFiscales = "HostDatosFiscales";
inline constexpr const char* kClaveHostValidacion = "HostValidacion";
inline constexpr const char* kClaveHostPresentacion = "HostPresentacion";
inline constexpr const char* kClaveHostReferencias = "HostReferencias";
inline constexpr const char* kClaveHostPruebas = "HostPruebas";
inline constexpr const char* kClaveHostEstaticas = "HostEstaticas";
inline constexpr const char* kClaveHostEstado = "HostEstado";
inline constexpr const char* kClavePaginaInicio = "PaginaInicio";
inline constexpr const char* kClaveDireccionConexion = "DireccionConexion";
inline constexpr const char* kSeccionRed = "Red";
inline constexpr const char* kClaveCAConfianza = "CAConfianza";

// The agency's public hosts: its services, its electronic office (static pages and home page)
// and its pre-production environment for filing tests.
inline constexpr const char* kHostAeatPorDefecto = "www1.agenciatributaria.gob.es";
inline constexpr const char* kHostSedeAeat = "sede.agenciatributaria.gob.es";
inline constexpr const char* kHostPruebasAeat = "prewww1.aeat.es";

struct AjustesRed {
  QString hostReferencia;  // the reference check ([AEAT] Host)
  QString hostDatosFiscales;
  QString hostValidacion;
  QString hostPresentacion;
  QString hostNumReferencia;  // the request of reference numbers ([AEAT] HostReferencias)
  QString hostPruebas;
  QString hostEstaticas;
  QString hostEstado;
  QString paginaInicio;
  QString direccionConexion;
  QString ficheroCA;
};

// The settings from the file at that path; the agency's public hosts where a key is missing.
AjustesRed LeerAjustesRed(const QString& ficheroIni);

}  // namespace vex::net
