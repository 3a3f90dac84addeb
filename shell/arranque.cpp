#include "shell/arranque.h"

#include "shell/consultas.h"
#include "shell/copia_piezas.h"
#include "shell/copia_seguridad.h"
#include "shell/reformatear.h"
#include "shell/selec_dir.h"
#include "shell/reparar_bd.h"

#include <QFileInfo>
#include <utility>

#include "editions/edicion.h"
#include "platform/base/error.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/configuracion.h"
#include "shell/crear_datos.h"
#include "shell/errores.h"
#include "shell/globales.h"
#include "shell/principal.h"

namespace vex {
namespace {

// One statement of start-up: a denied permission is passed over and start-up goes on with the
// next one; any other error stops start-up and reaches the window's error report.
void Sentencia(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    if (ErrorDesde(e).numero() != err::PermisoDenegado) throw;
  }
}

// The opening loop: until the databases open, a damaged one may be repaired and any failure
// may be answered with another data folder. False: the user gave up.
bool AbrirConReintentos(Principal& ventana, VentanasArranque& ventanas) {
  for (;;) {
    int resultado = 0;
    QString defectuosa;
    Sentencia([&] { resultado = AbrirBDs(&defectuosa); });
    if (resultado == -1) {
      Sentencia([&] { ventana.ActualizarTraspaso(); });
      Sentencia([&] { ventanas.Reformatear(); });
      return true;
    }
    if (resultado == 2 &&
        MsgBox(QStringLiteral("Se ha detectado que alguna tabla o base de datos está defectuosa, ¿desea repararla ahora?"),
               mb::SiNo | mb::Pregunta, QStringLiteral("Información")) == rb::Si) {
      CerrarBDs();
      if (ventanas.RepararDisponible()) {
        ventanas.RepararBD(defectuosa);
        continue;
      }
      // Without the repair window the databases stay as they are: another folder is the way out.
    }
    if (!ventana.PedirNuevoDirectorioDatos()) return false;
  }
}

// The program's own windows.
class VentanasPropias : public VentanasArranque {
 public:
  std::optional<QString> ElegirCarpetaPrograma(const QString& titulo, const QString& inicio,
                                               const QString& patron) override {
    SelecDir ventana;
    ventana.Inicio = inicio;
    ventana.setWindowTitle(titulo);
    ventana.FijarPatron(patron);
    MostrarModal(ventana);
    if (ventana.Elegida().isEmpty()) return std::nullopt;
    return ventana.Elegida();
  }
  void CopiaSeguridad() override {
    if (const std::optional<QString> danada = CopiaSeguridadBD()) RepararBD(*danada);
  }
  void Reformatear() override {
    if (ReformatearBD()) ReformatearDbApl();
  }
  bool RepararDisponible() const override { return true; }
  void RepararBD(const QString& ruta) override {
    vex::RepararBD ventana(nullptr, ruta);
    MostrarModal(ventana);
  }
};

}  // namespace

VentanasArranque& VentanasArranquePrograma() {
  static VentanasPropias propias;
  return propias;
}

bool ArranqueDatos(Principal& ventana, VentanasArranque& ventanas, const CreadorTablas& crearTablas) {
  const Edicion& ed = EdicionActual();
  const QString general = QStringLiteral("General");
  // Said once, before anything the user may change in the session.
  Sentencia([] {
    const QString causa = AjustesNoGrabables(FicheroIniGeneral);
    if (causa.isEmpty()) return;
    MsgBox(QStringLiteral("No se pueden guardar los ajustes del programa en:\n\n") + RutaIni(FicheroIniGeneral) +
               QStringLiteral("\n\nCausa: ") + causa +
               QStringLiteral("\n\nLos ajustes que se cambien en esta sesión (el directorio de datos entre ellos) no se "
                              "conservarán al salir del programa."),
           mb::Exclamacion, QStringLiteral("Información"));
  });
  Sentencia([&] {
    IdAplicacion = ed.IdAplicacion();
    NombreBDGeneral = QStringLiteral("GEN") + ed.Sufijo() + QStringLiteral(".MDB");
  });

  Sentencia([&] { RutaAplicacion = LeerIni(FicheroIniGeneral, general, QStringLiteral("PathAplicacion")); });
  if (RutaAplicacion.isEmpty()) {
    PunteroEspera();
    const std::optional<QString> elegida = ventanas.ElegirCarpetaPrograma(
        QStringLiteral("Seleccionar la Partición del Programa: Kwo") + ed.Campana() + QStringLiteral(".Exe"),
        QStringLiteral("/VEX/"), QStringLiteral("*.EXE"));
    PunteroNormal();
    if (!elegida || elegida->isEmpty()) return false;
    RutaAplicacion = ConBarraFinal(*elegida);
    Sentencia([&] { GrabarIni(FicheroIniGeneral, general, QStringLiteral("PathAplicacion"), RutaAplicacion); });
  }
  RutaAplicacion = ConBarraFinal(RutaAplicacion);
  FicheroIniAplicacion = RutaAplicacion + ed.Campana() + QStringLiteral("/KWO") + ed.Sufijo() + QStringLiteral(".INI");

  Sentencia([&] {
    RutaDatos = LeerIni(FicheroIniGeneral, general, QStringLiteral("PathDatos"));
    if (!RutaDatos.isEmpty()) RutaDatos = ConBarraFinal(RutaDatos);
    if (RutaDatos.isEmpty() || !QFileInfo(RutaDatos).isDir()) RutaDatos = RutaAplicacion + QStringLiteral("Datos/");
  });
  // A restore stopped while it put the databases in place is finished (or undone) before
  // anything creates, copies or opens them.
  Sentencia([] { TerminarRestauracion(RutaDatos); });
  // So is a backup in pieces stopped while it was put in place in its folder.
  Sentencia([] { TerminarCopiaPendiente(RutaDatos); });
  bool seguir = true;
  Sentencia([&] { seguir = CrearPathDatos(RutaDatos); });
  if (!seguir) return false;

  // AbrirBDTemp creates the result tables once it is open. The file is this program's own:
  // another program of the edition may be running (ReservarBDTemporal).
  Sentencia([&] { seguir = AbrirBDTemp(ReservarBDTemporal(), BDTemporal, crearTablas); });
  if (!seguir) return false;

  Sentencia([&] { ventanas.CopiaSeguridad(); });
  return AbrirConReintentos(ventana, ventanas);
}

void AbrirManualAgencia() { AbrirManual(99); }

void SalirPrograma() {
  if (Principal* w = VentanaPrincipal()) w->close();
}

void CerrarBDTemporal() {
  BDTemporal.Close();
  BDTemporal = jet::Database();
  LiberarBDTemporal();
}

bool ReabrirTrasCambiarDir() {
  if (BDGeneral.IsOpen()) return true;
  if (AbrirBDs() != -1) return false;
  // This path has no handler of its own: a failed upgrade is reported as at start-up, and the
  // program goes on with the register it has (its record set open again).
  try {
    if (ReformatearBD()) ReformatearDbApl();
  } catch (const std::exception& e) {
    const Principal* w = VentanaPrincipal();
    TratarError(w ? w->windowTitle() : QString(), QStringLiteral("CambiarDirectorioDatos()"), ErrorDesde(e));
  }
  return true;
}

}  // namespace vex
