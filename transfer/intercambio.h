#pragma once
// The code exchange: taxpayers written to export files in a destination folder and read back
// from them (transfer/exportar.h, transfer/importar.h), with the free-space test of the
// destination and the disk change of a removable one. The exchange window holds one
// Intercambio; a caller that only exports fills one of its own.
#include <QString>
#include <functional>
#include <vector>

#include "editions/edicion.h"
#include "platform/jet/dao.h"

namespace vex {

// Free bytes a destination needs beyond these: importing, exporting.
inline constexpr double kEspacioImportar = 600000;
inline constexpr double kEspacioExportar = 150000;

// One destination table of an import, as its database defines it.
struct TablaDestino {
  QString nombre;  // the database's spelling
  jet::Database* base = nullptr;
  std::vector<std::pair<QString, int>> campos;  // name and type, in the definition's order
};

struct Intercambio {
  char modo = 'E';  // 'I' import, 'E' export: the free-space threshold
  QString origen;   // folder of the files to import, ending in "/"
  QString destino;  // folder the files are exported to; an import tests its free space
  bool avisarSiExiste = false;  // an import asks before replacing a code in the register
  const Edicion* edicion = nullptr;  // the current edition when none
  // The window's progress label and its repaint.
  std::function<void(const QString&)> progreso;
  std::function<void()> repintar;
  // Where free space and drive type come from (EspacioLibreEnDisco, TipoUnidad when empty).
  std::function<double(const QString& carpeta)> espacioLibre;
  std::function<int(const QString& carpeta)> tipoUnidad;
  // The import's destination tables while they are open.
  std::vector<TablaDestino> tablas;

  const Edicion& EdicionDelFichero() const { return edicion ? *edicion : EdicionActual(); }
  double EspacioLibre(const QString& carpeta) const;
  void Progreso(const QString& texto) const;
};

// The question before a code is replaced: rb::Si, rb::No or rb::Cancelar.
int PreguntarSiExiste(const QString& codigo, const QString& titulo);
// The code cannot name a file: told, with what is not done ("exporta", "importa").
void AvisoCodigoNoApto(const QString& codigo, const QString& accion);

// The folder's drive has more free bytes than the mode needs; else the space message and false.
bool UnidadPreparada(Intercambio& x, const QString& carpeta);
// A destination short of space: on a removable drive a new disk is asked for until one has room
// (true) or the user cancels; on any other the space message with those bytes, and false.
bool CambiarDisco(Intercambio& x, const QString& raiz, double libres);

}  // namespace vex
