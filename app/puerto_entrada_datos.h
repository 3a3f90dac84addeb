#pragma once
// The taxpayer form's windows in a program: the data-entry forms' port, the register's own, and
// for an edition with the calculation the result screen, the data summary, the print dialog and the agency's reference
// dialog and fiscal-data import; the code exchange's notes (the fiscal-year 2019 notes dialog in
// an edition with those utilities) and support export in every edition; the modem dialer in an
// edition with one.
#include "entry/register/puerto_entrada_registro.h"

namespace vex {

struct VentanasEdicion;
class PuertoCalculo;
class PuertoDeclaraciones;
class PuertoResultados;

class PuertoEntradaDatosPrograma : public PuertoEntradaRegistro {
 public:
  // What the higher windows work with: the data-entry forms' port (of the form, its section
  // loop and the result screen's jumps), the result screen's calculation and its windows, the
  // print dialog's declaration services. All, with the edition's descriptor, outlive the program.
  PuertoEntradaDatosPrograma(const VentanasEdicion& ventanas, PuertoMnt& mnt, PuertoMiembrosUF& miembros,
                             PuertoCalculo& calculo, PuertoResultados& resultados, PuertoDeclaraciones& declaraciones)
      : PuertoEntradaRegistro(miembros),
        ventanas_(ventanas),
        mnt_(mnt),
        calculo_(calculo),
        resultados_(resultados),
        declaraciones_(declaraciones) {}

  PuertoMnt& Mnt() override { return mnt_; }

  bool PrecalculoDisponible() const override;
  void Precalculo(const QString& codigo) override;
  bool ImprimirDisponible() const override;
  void Imprimir(const QString& codigo) override;
  bool ResumenDatosDisponible() const override;
  void ResumenDatos(const QString& codigo) override;
  bool ExportarCodigoDisponible() const override { return true; }
  void ExportarCodigo(QWidget& formulario, const QString& codigo) override;
  bool NotasDisponible() const override { return true; }
  bool Notas(const QString& codigo, QString& nota) override;
  bool RefBorradorDisponible() const override;
  std::optional<bool> RefBorrador(QString& declarante, QString& conyuge, bool conConyuge) override;
  void DatosFiscales() override;
  // The modem of an edition that has one (app/anteriores/telefono.h).
  void MarcarTelefono(const QString& numero) override;

 private:
  const VentanasEdicion& ventanas_;
  PuertoMnt& mnt_;
  PuertoCalculo& calculo_;
  PuertoResultados& resultados_;
  PuertoDeclaraciones& declaraciones_;
};

}  // namespace vex
