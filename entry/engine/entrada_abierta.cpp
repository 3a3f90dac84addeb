/*
 * Keeps the open taxpayer forms as a chain through the forms' port: the port points at the newest
 * entry, each entry at the one opened before it, and the free functions ask the port, so their
 * callers need no pointer to the form.
 */
#include "entry/engine/entrada_abierta.h"

#include <QLineEdit>
#include <QWidget>

#include "entry/engine/campos.h"
#include "entry/engine/formulario_mnt.h"
#include "entry/engine/puerto_mnt.h"

namespace vex {

EntradaAbierta::EntradaAbierta(PuertoMnt& puerto, QWidget& formulario)
    : puerto_(puerto), formulario_(formulario), anterior_(puerto.entrada_) {
  // The member initialisers have already kept the port's former entry, which the destructor puts
  // back.
  puerto_.entrada_ = this;
}

EntradaAbierta::~EntradaAbierta() {
  // The one opened before is found again; one closed out of turn just leaves the chain.
  if (puerto_.entrada_ == this) {
    puerto_.entrada_ = anterior_;
    return;
  }
  // With A, B and C opened in turn, closing B makes C point at A, so that C's own closing later
  // does not bring back a destroyed B.
  for (EntradaAbierta* e = puerto_.entrada_; e; e = e->anterior_)
    if (e->anterior_ == this) {
      e->anterior_ = anterior_;
      return;
    }
}

QString EntradaAbierta::Campo(int indice) const {
  const QLineEdit* c = vex::Cmp(formulario_, indice);
  return c ? c->text() : QString();
}

void EntradaAbierta::PedirSeccion(int seccion, const QString& contador) {
  seccion_ = seccion;
  contador_ = contador;
}

QString CampoEntrada(const PuertoMnt& puerto, int indice) {
  const EntradaAbierta* f = puerto.Entrada();
  return f ? f->Campo(indice) : QString();
}

QString CampoEntrada(const QWidget& ventana, int indice) {
  const PuertoMnt* puerto = PuertoDeVentana(ventana);
  return puerto ? CampoEntrada(*puerto, indice) : QString();
}

QString CodigoEntrada(const PuertoMnt& puerto) { return CampoEntrada(puerto, 0); }

void PedirSeccion(const PuertoMnt& puerto, int seccion, const QString& contador) {
  if (EntradaAbierta* f = puerto.Entrada()) f->PedirSeccion(seccion, contador);
}

int SeccionPendiente(const PuertoMnt& puerto) {
  const EntradaAbierta* f = puerto.Entrada();
  return f ? f->SeccionPendiente() : -1;
}

}  // namespace vex
