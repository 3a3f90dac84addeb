#include "app/programa.h"

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QStringList>

#include "agency/modelos_presentados.h"
#include "agency/num_ref.h"
#include "agency/ref_borrador.h"
#include "agency/validar_pat.h"
#include "app/anteriores/telefono.h"
#include "app/puerto_declaraciones.h"
#include "app/puerto_entrada_datos.h"
#include "app/puerto_inmobiliario.h"
#include "app/puerto_miembros.h"
#include "app/puerto_mnt.h"
#include "calc/core/instalar.h"
#include "declfiles/imprimir.h"
#include "editions/edicion.h"
#include "entry/engine/campos.h"
#include "entry/engine/formulario_mnt.h"
#include "entry/engine/secciones.h"
#include "entry/register/calculadora.h"
#include "entry/register/cotizaciones.h"
#include "entry/register/entrada_datos.h"
#include "entry/register/miembros_uf.h"
#include "entry/register/selec_codigo.h"
#include "entry/register/toma_datos.h"
#include "entry/register/vista_general.h"
#include "entry/sections/inmobiliario.h"
#include "entry/sections/secciones_entrada.h"
#include "platform/base/sin_puerto.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/mensajes.h"
#include "platform/ui/traducciones_qt.h"
#include "results/ficha.h"
#include "results/formularios_imprimir.h"
#include "results/impresion_resultados.h"
#include "results/instalar.h"
#include "results/listados.h"
#include "results/puerto_calculo.h"
#include "shell/acerca_de.h"
#include "shell/actualizador_ediciones.h"
#include "shell/arranque.h"
#include "shell/bases_datos.h"
#include "shell/copia_piezas.h"
#include "shell/errores.h"
#include "shell/etiqueta_pulsable.h"
#include "shell/menu_iconos.h"
#include "shell/principal.h"
#include "shell/tel_email.h"
#include "shell/utilidades_bd.h"
#include "shell/ver_datos_fiscales.h"
#include "transfer/ventana_codigos_ex.h"
#include "transfer/ventana_traspaso.h"
#include "transfer/ventanas_codigos.h"

namespace vex {

AccionesPrincipal CablearPrograma() {
  AccionesPrincipal principal;
  const Edicion& edicion = EdicionActual();
  const VentanasEdicion& v = edicion.ventanas;
  CargarTraduccionesQt();
  // The temporary database holds the result tables in every edition (their images are blobs of
  // any box count): the next edition's year transfer reads them.
  InstalarArranque(principal, CrearTablasCalculo);
  InstalarErroresPrograma();
  // The telephone list's dialer; the forms' F4 dial through their ports.
  static MarcadorModem modem;
  MarcadorTelefono& marcador = v.telefonoModem ? modem : SinPuerto<MarcadorTelefono>();
  InstalarUtilidadesBD(principal, marcador);
  InstalarAcercaDe(principal);
  if (v.calculo) {
    InstalarVerDatosFiscales(principal, [](int campo) {
      const QWidget* ficha = FormEntradaDatos();
      const QLineEdit* c = ficha ? Cmp(*ficha, campo) : nullptr;
      return c ? c->text() : QString();
    });
  }
  // The print dialog's calculation, writers and declaration-files window.
  static DeclaracionesConAgencia declaraciones;
  if (v.calculo) InstalarDeclaraciones(principal, declaraciones);
  // The data-entry forms' rules, registered before any form is used.
  RegistrarReglasMiembrosUF();
  RegistrarReglasSecciones();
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
  InstalarEntradaDatos(principal, entrada);
  if (v.calculo) {
    InstalarAgencia(principal);
    InstalarSolicitudesAEAT(principal);
    InstalarPresentacionDirecta(principal);
  }
  InstalarTomaDeDatos(principal, formularios);
  if (v.calculo) {
    static ImpresionFormularios impresionFormularios;
    InstalarPrecalculo(principal, entrada, impresionFormularios);
    InstalarListados(principal, calculo);
    InstalarFicha(principal);
  }
  // The year transfer reads the previous edition's databases: an edition whose previous one is
  // outside the system (fiscal year 2019's, 2018) has none.
  if (EdicionDeEjercicio(edicion.ejercicio - 1)) InstalarTraspasoEjer(principal);
  InstalarGestionCodigos(principal);
  // The forms' icon popup, which the main window gives the icon form.
  MenuConIconos::Acciones& ojo = principal.MenuOjo;
  ojo.vistaPreviaEntrada = VistaPreviaEntradaAbierta;
  ojo.vistaGeneralEntrada = VistaGeneralEntradaAbierta;
  ojo.vistaPreviaSeccion = VistaPreviaSeccionConMenu;
  ojo.abrirManual = AbrirManualAgencia;
  ojo.calculadora = [] { MostrarCalculadora({}); };
  ojo.buscarUnCodigo = BuscarCodigoEntradaAbierta;
  ojo.hayContribuyentes = principal.HayContribuyentes;
  ojo.duplicarCodigo = DuplicarCodigoDesdeMenu;
  if (v.utilidades2019) CablearUtilidades2019(principal);
  return principal;
}

void CablearUtilidades2019(AccionesPrincipal& principal) {
  AccionesPrincipal& g = principal;
  g.CopiaSeguridad = [] { return AbrirCopiaPiezas(false); };
  g.RestaurarCopia = [] { return AbrirCopiaPiezas(true); };
  g.Entradas[21] = [] {
    if (Principal* p = VentanaPrincipal()) ActualizarManual(*p);
  };
  g.Entradas[25] = [] { AbrirImportacionExterna(); };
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
