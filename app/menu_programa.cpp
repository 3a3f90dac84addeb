#include "app/menu_programa.h"

#include <QStringList>
#include <optional>

#include "agency/consultas_aeat.h"
#include "agency/modelos_presentados.h"
#include "agency/num_ref.h"
#include "agency/ref_borrador.h"
#include "calc/core/instalar.h"
#include "declfiles/entrada_limites.h"
#include "declfiles/imprimir.h"
#include "editions/edicion.h"
#include "entry/engine/entrada_abierta.h"
#include "entry/engine/formulario_mnt.h"
#include "entry/engine/secciones.h"
#include "entry/register/calculadora.h"
#include "entry/register/entrada_datos.h"
#include "entry/register/toma_datos.h"
#include "platform/ui/mensajes.h"
#include "results/ficha.h"
#include "results/formularios_pan.h"
#include "results/listado_revision.h"
#include "results/listados.h"
#include "results/resumen_datos.h"
#include "shell/acerca_de.h"
#include "shell/actualizador_ediciones.h"
#include "shell/arranque.h"
#include "shell/bases_datos.h"
#include "shell/cambiar_dir.h"
#include "shell/consultas.h"
#include "shell/copia_piezas.h"
#include "shell/principal.h"
#include "shell/utilidades_bd.h"
#include "shell/ver_datos_fiscales.h"
#include "transfer/ventana_codigos_ex.h"
#include "transfer/ventana_traspaso.h"
#include "transfer/ventanas_codigos.h"

namespace vex {

AccionesPrincipal MenuPrograma(const Edicion& edicion, const PuertosMenu& p) {
  const VentanasEdicion& v = edicion.ventanas;
  AccionesPrincipal m;

  // Start-up and closing. The temporary database holds the result tables in every edition
  // (their images are blobs of any box count): the next edition's year transfer reads them.
  m.ArranqueDatos = [](Principal& ventana) {
    return ArranqueDatos(ventana, VentanasArranquePrograma(), CrearTablasCalculo);
  };
  m.CerrarBDs = [] { CerrarBDs(); };
  m.CerrarBDTemporal = [] { CerrarBDTemporal(); };
  m.CambiarDir = [] { return MostrarCambiarDir(); };
  m.ReabrirTrasCambiarDir = [] { return ReabrirTrasCambiarDir(); };
  // The register's check before every entry that needs a taxpayer: it tells the user when the
  // register is empty.
  m.HayContribuyentes = [] { return HayContribuyentes(); };
  // The earlier editions and the office's other applications: the open window, else the
  // program, else the user is told it is missing.
  m.ActivarOLanzar = [](const QString& titulo, const QString& programa, const QStringList& argumentos) {
    ActivarOLanzar(titulo, programa, argumentos);
  };

  // "Datos generales".
  m.EntradaDatos = [&entrada = p.entrada](std::optional<int> seccion) { AbrirEntradaDatos(entrada, seccion); };
  m.Entradas[OpMenu::TomaDatos] = [&formularios = p.formularios] { AbrirTomaDeDatos(formularios); };
  m.MnCod[ItemCodigos::Duplicar] = [] { Modal<CambiarDuplicarCodigo>('D', QString()); };
  m.MnCod[ItemCodigos::Cambiar] = [] { Modal<CambiarDuplicarCodigo>('C', QString()); };
  m.MnCod[ItemCodigos::Importar] = [] { Modal<TraspasarCodigos>('I'); };
  m.MnCod[ItemCodigos::Exportar] = [] { Modal<TraspasarCodigos>('E'); };
  if (v.calculo) {
    m.EntradaLimites = [] { return MostrarEntradaLimites(); };
    m.Imprimir = [&declaraciones = p.declaraciones](const QString& codigos) {
      ImprimirDesdeMenu(codigos, declaraciones);
    };
    m.Entradas[OpMenu::Modelo102] = [&impresos = p.impresos] { AbrirImpresosPan(QStringLiteral("102"), impresos); };
    m.Entradas[OpMenu::Modelo108] = [&impresos = p.impresos] { AbrirImpresosPan(QStringLiteral("108"), impresos); };
    m.Entradas[OpMenu::RevisionRentas] = [&calculo = p.calculo] { Modal<RevisionRentas>(calculo); };
  }

  // "Accesos a la A.E.A.T.".
  if (v.calculo) {
    m.Entradas[OpMenu::NumeroReferencia] = [] { Modal<NumRefAEAT>(); };
    m.Entradas[OpMenu::DatosFiscalesNuevos] = [] { Modal<RefBorrador2>(); };
    m.Entradas[OpMenu::EstadoDeclaracion] = [] { AbrirEstadoDeclaracion(); };
    m.Entradas[OpMenu::ModelosEnviados] = [] { ModelosPresentadosPD(); };
  }

  // "Listados".
  if (v.calculo) {
    m.Entradas[OpMenu::FichaContribuyente] = [] { OpFichaContribuyentes(); };
    for (OpMenu listado : {OpMenu::Maternidad, OpMenu::ListadoContribuyentes, OpMenu::ResultadoDeclaraciones,
                           OpMenu::ImportesPendientes})
      m.Entradas[listado] = [listado, &calculo = p.calculo] { LanzarListado(listado, calculo); };
    m.Entradas[OpMenu::ResumenDatos] = [&entrada = p.entrada] { OpResumenDatos(entrada); };
  }

  // "Utilidades" (the main window's own entries stay its own: OpcionesMenu()).
  m.Entradas[OpMenu::TelefonosEmail] = [&marcador = p.marcador] { MostrarTelEmail(marcador); };
  m.Entradas[OpMenu::ManualAgencia] = [] { AbrirManualAgencia(); };
  m.BuscarValor = [] { BuscarUnValor(); };
  m.AnalizarBaseDatos = [] { return AnalizarBasesDatos(); };
  m.Entradas[OpMenu::AcercaDe] = [] { MostrarAcercaDe(); };
  // The year transfer reads the previous edition's databases: an edition whose previous one is
  // outside the system (fiscal year 2019's, 2018) has none.
  if (EdicionDeEjercicio(edicion.ejercicio - 1)) m.TraspasoEjer = [] { Modal<TraspasoEjer>(); };
  if (v.utilidades2019) MenuUtilidades2019(m);

  // The popup "ver datos fiscales": the taxpayer's (0) and the spouse's (1) of the open
  // taxpayer form.
  if (v.calculo) {
    for (int persona : {0, 1})
      m.MnDatosFiscales[persona] = [persona, &entrada = p.entrada] {
        VerDatosFiscalesPersona(persona, QStringLiteral("DF"), [&mnt = entrada.Mnt()](int i) { return CampoEntrada(mnt, i); });
      };
  }

  // The forms' icon popup, which the main window gives the icon form.
  MenuConIconos::Acciones& ojo = m.MenuOjo;
  ojo.vistaPreviaEntrada = VistaPreviaEntradaAbierta;
  ojo.vistaGeneralEntrada = VistaGeneralEntradaAbierta;
  ojo.vistaPreviaSeccion = VistaPreviaSeccionConMenu;
  ojo.abrirManual = AbrirManualAgencia;
  ojo.calculadora = [] { MostrarCalculadora({}); };
  ojo.buscarUnCodigo = BuscarCodigoEntradaAbierta;
  ojo.hayContribuyentes = m.HayContribuyentes;
  ojo.duplicarCodigo = DuplicarCodigoDesdeMenu;
  return m;
}

void MenuUtilidades2019(AccionesPrincipal& m) {
  m.CopiaSeguridad = [] { return AbrirCopiaPiezas(false); };
  m.RestaurarCopia = [] { return AbrirCopiaPiezas(true); };
  m.Entradas[OpMenu::ActualizarManual] = [] {
    if (Principal* p = VentanaPrincipal()) ActualizarManual(*p);
  };
  m.Entradas[OpMenu::ImportacionExterna] = [] { AbrirImportacionExterna(); };
}

}  // namespace vex
