#pragma once
// Code management without its windows (the codes between two limits are results/limites_cod.h's
// BuscarLimites): the folder checks of the code exchange, the export files and model-100 files a folder offers, the change and the
// duplicate of a code, and the answer of the support export's contact dialog.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "editions/edicion.h"
#include "transfer/intercambio.h"

namespace vex {

inline const QString kFormularioCambiar = QStringLiteral("CambiarDuplicarCodigo");

// The folder checks of the exchange's mode, each failure told; a missing export destination is
// created (after asking, but on a removable drive).
bool Validaciones(Intercambio& x);

// One export file of this edition in a folder: its code and the taxpayer's name.
struct FicheroCodigo {
  QString codigo, nombre;
  QString Entrada() const;  // the code in 13 characters, two blanks, the name
};
// The folder's regular, visible files whose "Identificador" is the edition's, by name.
std::vector<FicheroCodigo> CargarCodigosASC(const QString& origen, const Edicion& edicion);
// The codes of list entries (their first 13 characters trimmed, cut at a "."), joined by "|".
QString CodigosDeEntradas(const QStringList& entradas);

// A model-100 file of the fiscal year before the edition's: the kind ("Individual" or
// "Conjunta"), the declarant's NIF and name (32), the spouse's NIF (9) and name (32).
bool EsFicheroExterno(const QString& ruta, const Edicion& edicion, std::array<QString, 5>& datos);
// Its entry of the external-file picker: 94 characters, then the file's name.
QString EntradaExterna(const std::array<QString, 5>& datos, const QString& fichero);

// The change ('C') or duplicate ('D') of a code, as the change window runs it.
struct CambioCodigo {
  char modo = 'D';
  const Edicion* edicion = nullptr;  // the current edition when none
  std::function<void(const QString&)> progreso;
  std::function<double(const QString& carpeta)> espacioLibre;  // EspacioLibreEnDisco when empty
};
// A duplicate needs this many free bytes on the general database's file system.
inline constexpr double kEspacioDuplicar = 1000000;
// The checks of the two codes, trimmed and upper-cased in place; the first failure is told.
bool ValidarCambioCodigo(CambioCodigo& c, QString& actual, QString& nuevo);
// Copies every table's rows of the current code to the new one (and in a change deletes the
// current code's), in one transaction over both databases that first deletes the new code's
// rows: an error rolls everything back. Values are copied as they are stored, the counter
// included; Null numbers become 0 and Null texts a blank, as a saved row has them.
bool CambiarDuplicar(CambioCodigo& c, const QString& actual, const QString& nuevo);

// The contact data the support export asks for. The first failing check: the field to focus
// (0 notes, 3 person, 1 telephone, 2 e-mail) and its message; -1 when all pass.
struct ContactoExportacion {
  QString persona, telefono, email, notas;
};
std::pair<int, QString> ComprobarContacto(ContactoExportacion& c, const Edicion& edicion);
// "PERSONA:  ", "TELEFONO: ", "EMAIL:    " lines for the fields filled (the e-mail's followed by
// an empty line), then the notes.
QString RespuestaContacto(const ContactoExportacion& c);

}  // namespace vex
