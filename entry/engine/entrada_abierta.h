#pragma once
// The taxpayer form as the windows opened over it reach it: the shown taxpayer's fields and the
// requests to its section loop. The taxpayer form is open on the forms' port it is made with
// (PuertoMnt::Entrada) for as long as it is open, so that every form and window made with that
// port, or handed it, finds it there.
#include <QString>

class QWidget;

namespace vex {

class PuertoMnt;

class EntradaAbierta {
 public:
  // The form is open on the port for this object's life; when two are, the last one opened is
  // found until it closes, and then the one before it again.
  EntradaAbierta(PuertoMnt& puerto, QWidget& formulario);
  ~EntradaAbierta();
  EntradaAbierta(const EntradaAbierta&) = delete;
  EntradaAbierta& operator=(const EntradaAbierta&) = delete;

  // The form: its fields "Cmp_n" hold the shown taxpayer (0 the code, 1 to 3 the surnames and
  // the name, 19 the NIF, 29 the community...), its tabs are "LbMnt_n".
  QWidget& Formulario() const { return formulario_; }
  // A field as text; empty when the form has none of that index.
  QString Campo(int indice) const;

  // The section loop's next form: the section (-1 none, 99 the result screen) and the Contador
  // of the row it shows first.
  void PedirSeccion(int seccion, const QString& contador);
  void FijarSeccionPendiente(int seccion) { seccion_ = seccion; }
  int SeccionPendiente() const { return seccion_; }
  const QString& ContadorPendiente() const { return contador_; }

 private:
  PuertoMnt& puerto_;
  QWidget& formulario_;
  EntradaAbierta* anterior_;
  int seccion_ = -1;
  QString contador_;
};

// Over the taxpayer form open on the port, as the forms read and ask it; without one a field is
// empty, a request goes nowhere and no section is pending.
QString CampoEntrada(const PuertoMnt& puerto, int indice);
QString CodigoEntrada(const PuertoMnt& puerto);
void PedirSeccion(const PuertoMnt& puerto, int seccion, const QString& contador);
int SeccionPendiente(const PuertoMnt& puerto);
// A field over the port of the data-entry form the window is or stands over (PuertoDeVentana);
// empty for any other window.
QString CampoEntrada(const QWidget& ventana, int indice);

}  // namespace vex
