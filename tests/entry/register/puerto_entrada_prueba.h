/*
 * Lets a test stand in for the windows that a taxpayer form opens and decide what each of them
 * does. A test assigns a function to a field; the form calls the override, which hands its
 * arguments to that function and returns the function's answer. The availability queries look at
 * the same fields, so assigning a function both offers a window and supplies its behaviour. Mnt
 * works differently: it hands out the scripted port held as a member.
 */
#pragma once
// A taxpayer form's port whose windows the test scripts.
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "entry/register/entrada_datos.h"
#include "tests/entry/engine/puerto_mnt_prueba.h"

namespace vex::prueba {

// The taxpayer form's windows as a test scripts them: a window whose function is empty is not
// offered, as the port's defaults.
class PuertoEntradaPrueba : public PuertoEntradaDatos {
 public:
  // An empty answer means that no code was chosen; it is also what an unset function gives.
  std::function<QString()> selecUnCodigo;
  std::function<QString(const QString& codigo)> vistaGeneral;
  std::function<void(const QString& codigo)> precalculo;
  std::function<void(const QString& codigo)> imprimir;
  std::function<void(const QString& codigo)> resumenDatos;
  std::function<void(QWidget& formulario, const QString& codigo)> exportarCodigo;
  std::function<bool(const QString& codigo, QString& nota)> notas;
  std::function<void(QWidget& formulario, const QString& selector, const QString& argumento)> selector;
  std::function<void(QWidget& formulario, const QString& dialogo, const QString& tag)> masDatos;
  // The answer has three states: no value, false or true. The two strings come by reference, so
  // the function can also fill them in.
  std::function<std::optional<bool>(QString& declarante, QString& conyuge, bool conConyuge)> refBorrador;
  std::function<void()> datosFiscales;
  std::function<void(const QString& numero)> marcarTelefono;
  // The data-entry forms' windows of the form and its loop, as the test scripts them.
  PuertoMntPrueba formularios;

  QString SelecUnCodigo() override { return selecUnCodigo ? selecUnCodigo() : QString(); }
  bool VistaGeneralDisponible() const override { return bool(vistaGeneral); }
  QString VistaGeneral(const QString& codigo) override { return vistaGeneral ? vistaGeneral(codigo) : QString(); }
  bool PrecalculoDisponible() const override { return bool(precalculo); }
  void Precalculo(const QString& codigo) override {
    if (precalculo) precalculo(codigo);
  }
  bool ImprimirDisponible() const override { return bool(imprimir); }
  void Imprimir(const QString& codigo) override {
    if (imprimir) imprimir(codigo);
  }
  bool ResumenDatosDisponible() const override { return bool(resumenDatos); }
  void ResumenDatos(const QString& codigo) override {
    if (resumenDatos) resumenDatos(codigo);
  }
  bool ExportarCodigoDisponible() const override { return bool(exportarCodigo); }
  void ExportarCodigo(QWidget& formulario, const QString& codigo) override {
    if (exportarCodigo) exportarCodigo(formulario, codigo);
  }
  bool NotasDisponible() const override { return bool(notas); }
  // With no function set the && stops at once, so the answer is false and nota keeps the caller's
  // text.
  bool Notas(const QString& codigo, QString& nota) override { return notas && notas(codigo, nota); }
  bool SelectorDisponible() const override { return bool(selector); }
  // The parameter is called nombre because one called selector would hide the function field that
  // the body tests and calls.
  void Selector(QWidget& formulario, const QString& nombre, const QString& argumento) override {
    if (selector) selector(formulario, nombre, argumento);
  }
  void MasDatos(QWidget& formulario, const QString& dialogo, const QString& tag) override {
    if (masDatos) masDatos(formulario, dialogo, tag);
  }
  bool RefBorradorDisponible() const override { return bool(refBorrador); }
  std::optional<bool> RefBorrador(QString& declarante, QString& conyuge, bool conConyuge) override {
    return refBorrador ? refBorrador(declarante, conyuge, conConyuge) : std::nullopt;
  }
  void DatosFiscales() override {
    if (datosFiscales) datosFiscales();
  }
  void MarcarTelefono(const QString& numero) override {
    if (marcarTelefono) marcarTelefono(numero);
  }
  // The reference is to a member, so this port has to outlive a form that keeps it.
  PuertoMnt& Mnt() override { return formularios; }
};

}  // namespace vex::prueba
