#pragma once
// What tells one edition of the program from another: its years, names, version, the days of
// its version notice and the size of its box array.
#include <QString>
#include <cstddef>

namespace vex {

struct Edicion {
  int ejercicio;           // fiscal year: window caption, declaration files, agency parameters
  int campana;             // campaign year: local names, edition folder
  const char* sufijo;      // two last digits of the campaign year
  const char* sufijoAnterior;
  const char* version;
  int avisoDesdeDia, avisoDesdeMes, avisoHastaDia, avisoHastaMes;  // notice window, campaign year
  int numCasillas;         // boxes 0 .. numCasillas - 1 of one declaration column

  // Bytes of one column's image: one 8-byte currency value per box.
  std::size_t BytesBloque() const { return std::size_t(numCasillas) * 8; }
  QString Sufijo() const { return QString::fromLatin1(sufijo); }
  QString SufijoAnterior() const { return QString::fromLatin1(sufijoAnterior); }
  QString Version() const { return QString::fromLatin1(version); }
  QString Campana() const { return QString::number(campana); }
  QString Ejercicio() const { return QString::number(ejercicio); }
  // "KWO" + suffix.
  QString IdAplicacion() const { return QStringLiteral("KWO") + Sufijo(); }
};

// The edition this program was built for.
const Edicion& EdicionActual();
// The edition of a fiscal year, or none.
const Edicion* EdicionDeEjercicio(int ejercicio);

const Edicion& EdicionFy2022();
const Edicion& EdicionFy2021();
const Edicion& EdicionFy2020();
const Edicion& EdicionFy2019();

}  // namespace vex
