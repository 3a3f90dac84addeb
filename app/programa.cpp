#include "app/programa.h"

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QStringList>

#include "app/anteriores/telefono.h"
#include "app/menu_programa.h"
#include "app/puerto_declaraciones.h"
#include "app/puerto_entrada_datos.h"
#include "app/puerto_inmobiliario.h"
#include "app/puerto_miembros.h"
#include "app/puerto_mnt.h"
#include "editions/edicion.h"
#include "entry/register/entrada_datos.h"
#include "entry/register/miembros_uf.h"
#include "entry/sections/secciones_entrada.h"
#include "platform/base/sin_puerto.h"
#include "platform/print/impresora.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/mensajes.h"
#include "platform/ui/traducciones_qt.h"
#include "results/formularios_imprimir.h"
#include "results/impresion_resultados.h"
#include "results/puerto_calculo.h"
#include "shell/arranque.h"
#include "shell/configuracion.h"
#include "shell/errores.h"
#include "shell/etiqueta_pulsable.h"
#include "shell/principal.h"
#include "shell/tel_email.h"

namespace vex {

AccionesPrincipal CablearPrograma() {
  const Edicion& edicion = EdicionActual();
  const VentanasEdicion& v = edicion.ventanas;
  CargarTraduccionesQt();
  InstalarErroresPrograma();
  // A print to a file is offered in the office's declarations folder, as the declaration files are.
  InstalarCarpetaImpresion(&CarpetaDeclaraciones);
  // The telephone list's dialer; the forms' F4 dial through their ports.
  static MarcadorModem modem;
  MarcadorTelefono& marcador = v.telefonoModem ? modem : SinPuerto<MarcadorTelefono>();
  // The print dialog's calculation, writers and declaration-files window.
  static DeclaracionesConAgencia declaraciones;
  static PuertoInmobiliarioPrograma inmobiliario(v);
  // The family form's pickers and contribution forms, and the register form's detail dialogs.
  static PuertoMiembrosPrograma miembros(v);
  // The data-entry forms' windows: their section forms, pickers, calculator, preview and card.
  static PuertoMntPrograma formularios(v, miembros, inmobiliario);
  // The result screen's and the listings' runs: the whole calculation.
  static CalculoDelPrograma calculo;
  static VentanasResultados ventanasResultados;
  // The taxpayer form's windows, the register's and the higher subsystems' the edition offers.
  static PuertoEntradaDatosPrograma entrada(v, formularios, miembros, calculo, ventanasResultados, declaraciones);
  static ImpresionFormularios impresionFormularios;
  return MenuPrograma(edicion, {marcador, declaraciones, entrada, formularios, calculo, impresionFormularios});
}

void ColocarSalir(Principal& ventana) {
  QWidget* centro = ventana.centralWidget();
  if (!centro || centro->findChild<QLabel*>(QStringLiteral("LbSalir"))) return;
  // Left of the help picture, on the line under the data folder.
  auto* lb = new EtiquetaPulsable(QStringLiteral("<u>S</u>alir"), centro);
  lb->setObjectName(QStringLiteral("LbSalir"));
  lb->setTextFormat(Qt::RichText);
  lb->setGeometry(Pixeles(12800), Pixeles(10250), Pixeles(1300), Pixeles(300));
  lb->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lb->setCursor(Qt::PointingHandCursor);
  lb->alPulsar = [] { SalirPrograma(); };
  // The designed caption "&Salir": Alt+S is its key.
  auto* tecla = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_S), &ventana);
  tecla->setObjectName(QStringLiteral("TeclaSalir"));
  QObject::connect(tecla, &QShortcut::activated, lb, [] { SalirPrograma(); });
  lb->show();
}

int Programa(int argc, char** argv) {
  Aplicacion app(argc, argv, PresentarErrorNoAtrapado);
  // The program's command line as one text, its arguments joined by blanks.
  const QStringList argumentos = app.arguments().mid(1);
  auto ventana = ArrancarPrograma(CablearPrograma(), argumentos.join(u' '));
  // Start-up may have closed the window already.
  if (!ventana->isVisible()) return 0;
  if (EdicionActual().ventanas.utilidades2019) ColocarSalir(*ventana);
  const int codigo = app.exec();
  // A signal ended the loops with the window up: it closes as when the user leaves, unasked.
  if (Aplicacion::Senal() && ventana->isVisible()) ventana->CerrarSinPreguntar();
  return codigo;
}

}  // namespace vex
