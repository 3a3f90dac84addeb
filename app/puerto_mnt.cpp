#include "app/puerto_mnt.h"

#include <QCursor>
#include <QMenu>

#include "app/anteriores/barras_imagen.h"
#include "editions/edicion.h"
#include "entry/register/brw_mnt.h"
#include "entry/register/calculadora.h"
#include "entry/register/miembros_uf.h"
#include "entry/register/selectores.h"
#include "entry/sections/secciones_entrada.h"
#include "results/ficha.h"
#include "results/vista_previa.h"
#include "shell/principal.h"

namespace vex {

bool PuertoMntPrograma::SeccionDisponible(int indice) const { return indice == 0 || HaySeccionEntrada(indice); }

std::unique_ptr<FormularioMnt> PuertoMntPrograma::CrearFormularioSeccion(int indice) {
  if (indice == 0) return std::make_unique<MiembrosUF>(miembros_, *this);
  return CrearSeccionEntrada(indice, *this, &inmobiliario_);
}

std::optional<QString> PuertoMntPrograma::Calculadora(const QString& inicial) { return MostrarCalculadora(inicial); }

void PuertoMntPrograma::Selector(QWidget& formulario, const QString& selector, const QString& tag,
                                 const QString& argumento) {
  AbrirSelector(selector, &formulario, tag, argumento);
}

QString PuertoMntPrograma::Buscar(const Busqueda& busqueda, jet::Recordset& filas) {
  return MostrarBrwMnt(busqueda, filas);
}

bool PuertoMntPrograma::VistaPreviaDisponible() const { return ventanas_.calculo; }

// The window shows every section whichever asked for it.
void PuertoMntPrograma::VistaPrevia(const QString&, const QString& codigo) {
  if (ventanas_.calculo) MostrarVistaPrevia(codigo, Entrada());
}

bool PuertoMntPrograma::FichaDisponible() const { return ventanas_.calculo; }

void PuertoMntPrograma::Ficha(const QString& codigo, const QString& nombre) {
  if (ventanas_.calculo) MostrarFicha(codigo, nombre);
}

void PuertoMntPrograma::ListarSubFicha(int parte, const QString& codigo, const QString& titulo,
                                       const QString& region) {
  // A section form's part is shown on screen, with the designer's print dialog offered.
  if (ventanas_.calculo) vex::ListarSubFicha(parte, codigo, titulo, true, true, region);
}

bool PuertoMntPrograma::MenuDatosFiscalesDisponible() const { return ventanas_.calculo; }

void PuertoMntPrograma::MenuDatosFiscales() {
  // The main window's own popup, with its items as the window keeps them.
  Principal* principal = ventanas_.calculo ? VentanaPrincipal() : nullptr;
  if (QMenu* menu = principal ? principal->findChild<QMenu*>(QStringLiteral("MnDatosFiscales")) : nullptr)
    menu->popup(QCursor::pos());
}

bool PuertoMntPrograma::ResultadosDisponible() const { return ventanas_.calculo; }

void PuertoMntPrograma::Pantalla(QWidget& formulario) {
  if (ventanas_.utilidades2019) PonerBarrasImagen(formulario);
}

void PuertoMntPrograma::Operaciones(QWidget& formulario, bool habilitar) {
  if (ventanas_.utilidades2019) HabilitarBarrasImagen(formulario, habilitar);
}

}  // namespace vex
