#pragma once
// The backup of the general and the detail database in pieces (one a diskette, or all in one
// folder of a fixed drive) with an index file, and its restore into the data folder.
//
// Pieces are named after the database, "." and a three-digit number; every piece but the last
// holds whole 32,767-byte blocks. The index "<first three letters of IdAplicacion>Seg.Vex"
// (Windows-1252, CR LF) holds the origin folder, the long date and time, the file list
// ("NNname|NNname", NN the file's piece count) and one line "NN=piece" per piece, NN the piece's
// ordinal over the backup and the number of the diskette that carries it.
//
// Removable media have no drive letter here: the destination (of the backup) and the origin (of
// the restore) start at [General] "UnidadExtraible" of "VEX.INI" when set, else at the first
// mounted removable volume, else at "/media/".
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;

namespace vex {

inline constexpr qint64 kBloqueCopia = 32767;
inline constexpr int kKbPiezaCopia = 1400;

// The lengths of the pieces a file of that length is cut into, in order.
std::vector<qint64> TamanosPiezas(qint64 longitud, int kb);
// "KWOSeg.Vex" for the application id "KWO23".
QString NombreIndiceCopia();
// The two database files the backup takes and the restore accepts, without folder.
QStringList BasesDeDatosCopia();
// Where the removable destination or origin starts (see above); ends in "/".
QString UnidadExtraible();
// Tests answer the drive type of the backup's and restore's folders themselves through this.
inline std::function<int(const QString& carpeta)> TipoUnidadCopiaPrueba;

// The way in from the database utilities' menu: every database is closed while the backup
// (or, with restaurar, the restore) dialog works and opened again when it closes. False when
// they cannot be opened again: the caller then closes the program.
bool AbrirCopiaPiezas(bool restaurar);

// "Copia de Seguridad".
class FicheroSeparar : public QDialog {
 public:
  explicit FicheroSeparar(QWidget* parent = nullptr);

  QString Origen() const;
  QString Destino() const;
  void FijarDestino(const QString& carpeta);
  // The whole run of "&Inicio".
  void OpSeparar();
  // Cuts one file into pieces in the temporary folder; a missing file or one in use is left out.
  void Separar(int kb, const QString& ruta);
  // The folder chooser for the destination.
  void BuscarDestinoCopia();

  const std::vector<QString>& Piezas() const { return piezas_; }

 private:
  QLabel* lbOri_;
  QLabel* lbDes_;
  QLabel* lbFich_;
  QPushButton* inicio_;
  std::vector<QString> piezas_;  // grows with the backup: no fixed number of slots
  QString listaFicheros_;
};

// "Restaurar Copia de Seguridad".
class FicheroJuntar : public QDialog {
 public:
  explicit FicheroJuntar(QWidget* parent = nullptr);

  QString Origen() const;
  QString Destino() const;
  void FijarOrigen(const QString& carpeta);
  void GuardarCopia(bool guardar);
  // The whole run of "&Inicio".
  void OpUnir();
  // Joins the pieces name.001 .. name.NNN of the working folder into a new working file; true
  // when its length is the sum of the pieces'. The file is left as working folder + name.
  bool Unir(int piezas, const QString& nombre);
  void BuscarOrigenCopia();

 private:
  QLabel* lbOri_;
  QLabel* lbDes_;
  QLabel* lbFich_;
  QCheckBox* chCopia_;
  QPushButton* inicio_;
};

}  // namespace vex
