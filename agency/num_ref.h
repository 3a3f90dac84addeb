#pragma once
// The two windows that send a holder to the agency through the outside viewer:
// NumRefAEAT (main-menu entry 1) requests the holder's reference number, ConsultasAEAT
// (consultas_aeat.h, entry 3) asks for the state of a presented return. They share the holders'
// fields, the "Permanente" boxes, the address label, the agency's picture, the checks' box and
// the reading of last year's box 32.
#include <QDialog>
#include <QString>
#include <array>

#include "platform/base/currency.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vex {

class EtiquetaPulsable;
class Shape;
class Validacion;
namespace jet {
class Database;
}

// Box 32 of a taxpayer's stored columns in a result database whose columns hold numCasillas
// boxes, by the first letter of the taxation: "C" the joint column into the declarant's amount,
// "I" the declarant's and the spouse's columns; any other letter reads nothing. A missing row,
// a Null or a short Cantidad reads 0.
struct Casillas32 {
  Currency declarante, conyuge;
};
Casillas32 LeerCasillas32(jet::Database& temporal, int numCasillas, const QString& codigo, QChar tributacion);
// The same from the previous edition's databases: its taxation from its general database
// (Contribuyentes, by code) and its stored columns. Both 0 when either file is missing or the
// code is not there. Opened read-only; errors reach the caller.
Casillas32 CasillasAnteriores32(const QString& codigo);

// The amount as the viewer takes it: "1.234,56" is "1234.56".
QString ImporteParaVisor(const QString& texto);
// A validity date "dd-mm-yyyy" as "yyyy-mm-dd"; empty for an empty or invalid text.
QString FechaParaVisor(const QString& texto);

class VentanaTitularesAEAT : public QDialog {
  Q_OBJECT
 public:
  QLineEdit& Cmp(int i) const;
  QCheckBox& ChOpPermanente(int titular) const { return *permanente_[size_t(titular)]; }
  QCheckBox& ChOp(int titular) const { return *noPresento_[size_t(titular)]; }
  QPushButton& CmOp(int titular) const { return *cmOp_[size_t(titular)]; }
  QLabel& LbWeb() const;
  // The address the label shows (shown only, never sent).
  const QString& Direccion() const { return direccion_; }

  // The send button of a holder (0 declarant, 1 spouse).
  virtual void CmOp_Click(int titular) = 0;
  virtual void ImBuscar_Click() = 0;
  // Asks for a new address; a blank answer keeps the one there is.
  void LbWeb_Click();
  // The agency's home page in the browser.
  void Image1_Click();

 protected:
  // The fields of one holder (-1 where the window has none).
  struct Campos {
    int nif, apellido, referencia, importe, fecha, soporte, digitos;
  };
  VentanaTitularesAEAT(const QString& nombre, const QString& titulo, const std::array<Campos, 2>& campos,
                       QWidget* padre);

  // A field with its caption at its left; the rows of a holder's column from the top given.
  QLineEdit* NuevoCampo(int indice, const QString& etiqueta, int x, int y, int ancho);
  void CrearTitulares(int arriba);
  // The address line and the picture under the holders.
  void CrearPie(int arriba, int ancho);
  void FijarDireccion(const QString& direccion);

  // The checks of a holder's NIF (and, when asked, its validity date); the findings go to v.
  void ComprobarNif(Validacion& v, int titular, bool fecha) const;
  // One box for every finding, the focus on the first failing field when enabled: false.
  bool MostrarHallazgos(const Validacion& v);
  // The holder's texts as "Permanente" and the date field switch them.
  void AcoplarPermanente(int titular);
  void MostrarImporte(int indice, Currency importe);

  virtual void EntrarCampo(int indice);
  virtual bool TeclaCampo(int indice, int tecla);
  bool eventFilter(QObject* objeto, QEvent* evento) override;

  std::array<Campos, 2> campos_;
  std::array<QCheckBox*, 2> permanente_{}, noPresento_{};
  std::array<QPushButton*, 2> cmOp_{};
  EtiquetaPulsable* lbWeb_ = nullptr;
  EtiquetaPulsable* image1_ = nullptr;
  EtiquetaPulsable* imBuscar_ = nullptr;
  Shape* resalte_ = nullptr;
  QString direccion_;
};

// "Solicitar Número de Referencia": the taxpayer chosen by code (field 10) or through the
// search; each holder's NIF (0, 4), NIF validity date (8, 9) or NIE support number (13, 14),
// last year's box-505 amount (3, 7) and last five IBAN digits (11, 12). A send checks them and
// starts the viewer in mode 3; once it has started, a validity date typed is stored in the
// register (the declarant's Contribuyentes row, the spouse's MiembrosUF row) and an empty one
// leaves the stored date as it was.
class NumRefAEAT : public VentanaTitularesAEAT {
  Q_OBJECT
 public:
  explicit NumRefAEAT(QWidget* padre = nullptr);

  // The first showing's work (the address); later calls do nothing.
  void Form_Activate();
  void ActivarCampos(bool activar);
  // The window for the code on which RsContribuyentes stands.
  void BuscarValoresCalculo();
  bool Validaciones(int titular);
  void OpBorradorCertificado(int titular);

  void CmOp_Click(int titular) override;
  void ImBuscar_Click() override;

 protected:
  void EntrarCampo(int indice) override;
  bool TeclaCampo(int indice, int tecla) override;
  void showEvent(QShowEvent* evento) override;

 private:
  void GrabarFecha(int titular, const QString& fecha);

  bool primeraActivacion_ = true;
};

}  // namespace vex
