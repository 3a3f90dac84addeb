// Creating a taxpayer (a new code typed into field 0, its register row written at once with
// this application's defaults) and deleting one (its rows of every per-taxpayer table and its
// register row, all in one transaction across the detail and the general database).
#include <QLabel>
#include <QLineEdit>

#include "entry/engine/campos.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/pantalla_mnt.h"
#include "entry/engine/registro_mnt.h"
#include "entry/register/entrada_datos.h"
#include "platform/base/textos.h"
#include "platform/jet/dao.h"
#include "platform/jet/errores_jet.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/consultas.h"
#include "shell/errores.h"

namespace vex {

namespace {

// A new taxpayer's register values after the neutral ones, in order.
const std::pair<const char*, const char*> kValoresNuevo[] = {
    {"EstadoCivil", "S-Soltero"},
    {"EstadoDeclaracionIRPF", "0-Sin Listar"},
    {"Iglesia", "0-No colabora"},
    {"Siglas", "CL"},
    {"TipoVia", "CALLE"},
    {"TributacionIRPF", "."},
    {"RegimenEconomico", "."},
    {"FraccionaPago", "0-No fracciona"},
    {"ForzarImprimirPatrimonio", "Sí"},
    {"CompensacionConyuges", "No"},
    {"RepresentanteSiglas", "CL"},
    {"Sexo", "H-Hombre"},
    {"Solicitud", "."},
    {"HojaRectificacion", "No"},
    {"CambioDomicilio", "No"},
    {"AyudaTercerasPersonas", "No"},
    {"DomiciliaPago", "No"},
    {"Domicilia2Pago", "No"},
    {"Nacionalidad", "0-No consta"},
    {"CategoriaFamiliaNumerosa", "."},
    {"TributaPatrimonio", "0"},
    {"NormativaEstatal", "No"},
    {"PermanenteNIF", "No"},
    {"MinusvaliaPsiquica", "No"},
};

}  // namespace

const QStringList& TablasEliminarContribuyente() {
  static const QStringList tablas = [] {
    QStringList t = {QStringLiteral("MiembrosUF"),
                     QStringLiteral("Rendimientos Trabajo"),
                     QStringLiteral("Capital Inmobiliario"),
                     QStringLiteral("Capital Mobiliario"),
                     QStringLiteral("Actividades Directas"),
                     QStringLiteral("Actividades Estimacion Objetiva"),
                     QStringLiteral("Actividades Agrarias"),
                     QStringLiteral("Transparencia Fiscal"),
                     QStringLiteral("Ganancias Patrimoniales"),
                     QStringLiteral("Reducciones Base"),
                     QStringLiteral("Deducciones Cuota"),
                     QStringLiteral("Datos Patrimoniales"),
                     QStringLiteral("Importes Pendientes"),
                     QStringLiteral("CodigosTraspasados"),
                     QStringLiteral("Cotizaciones")};
    for (int i = 1; i <= 20; ++i) t << QStringLiteral("Autonomicas%1").arg(i, 2, 10, QLatin1Char('0'));
    return t;
  }();
  return tablas;
}

void EntradaDatos::OpNuevo() {
  QLineEdit* codigo = Cmp(0);
  if (!codigo) return;
  if (DejarNuevoSinGrabar()) {
    // Another new code in place of one left as it was created.
    QuitarNuevo();
  } else {
    if (Rs().RecordCount() > 0 && !RegGrabarM()) return;
    codigoAntesNuevo_ = Codigo();
  }
  entrandoCodigo_ = true;
  codigo->show();
  codigo->setEnabled(true);
  codigo->setFocus();
  LimpiarCampos(*this);
  HabilitarCampos(*this, false);
  HabilitarOperaciones(*this, false);
  if (QWidget* nuevo = ControlDe(*this, QStringLiteral("LbOp"), 3)) nuevo->setEnabled(false);
  if (QWidget* lb = ControlDe(*this, QStringLiteral("LbCodigo"))) lb->hide();
  // No code yet: no section holds anything of it.
  PresentaHayReg(QString(), *this);
  MarcarModificado(*this, false);
}

bool EntradaDatos::AceptarCodigo() {
  const QString codigo = Codigo();
  if (codigo.isEmpty()) Beep();
  else if (SituarContribuyente(codigo))
    MsgBox(QStringLiteral("El código ya existe."), mb::Informacion, QStringLiteral("Información"));
  else
    return RegNuevo();
  return false;
}

bool EntradaDatos::RegNuevo() {
  PunteroEspera();
  jet::Recordset& rs = Rs();
  const QString codigo = Recortar(Cmp(0) ? Cmp(0)->text() : QString());
  // A column the register lacks is passed over; another failure may be retried.
  auto paso = [&](const std::function<void()>& sentencia) {
    return SentenciaRegistro(objectName(), QStringLiteral("RegNuevo%()"), QStringLiteral("Contribuyentes"), sentencia);
  };
  bool creado = paso([&] { rs.AddNew(); }) && paso([&] { rs.SetField(QStringLiteral("Codigo"), codigo); }) &&
                paso([&] { IniCamposEdicion(rs); });
  for (const auto& [columna, valor] : kValoresNuevo)
    creado = creado && paso([&, &columna = columna, &valor = valor] {
               rs.SetField(QString::fromLatin1(columna), QString::fromUtf8(valor));
             });
  creado = creado && paso([&] { rs.SetField(QStringLiteral("Apl2"), 1); }) && paso([&] { rs.Update(); });
  if (!creado) {
    try {
      if (rs.EditMode() != jet::dbEditNone) rs.CancelUpdate();
    } catch (const std::exception&) {
    }
    PunteroNormal();
    return false;
  }
  bool encontrado = false;
  paso([&] {
    rs.Seek(QStringLiteral("="), {codigo});
    encontrado = !rs.NoMatch();
  });
  if (!encontrado) {
    PunteroNormal();
    return false;
  }
  entrandoCodigo_ = false;
  codigoNuevo_ = codigo;
  setProperty(kPropRegistroGrabado, false);
  RegMostrar(*this, rs);
  MarcarModificado(*this, false);
  HabilitarCampos(*this, true);
  HabilitarOperaciones(*this, true);
  MostrarCodigo(true);
  EnfocarCampo(1);
  PunteroNormal();
  return true;
}

bool EntradaDatos::RegEliminarM() {
  PunteroNormal();
  jet::Recordset& rs = Rs();
  QString aviso;
  try {
    if (UsadoEnOtraAplicacion(rs, 2))
      aviso = QStringLiteral("Este código se utiliza en otras aplicaciones de VEX.\n"
                             "Si se elimina el resto de aplicaciones ya no podrá utilizarlo.\n\n");
  } catch (const std::exception&) {
  }
  const QString texto0 = Cmp(0) ? Cmp(0)->text() : QString();
  if (MsgBox(aviso + QStringLiteral("¿ Desea eliminar el contribuyente '") + texto0 + QStringLiteral("' ?"),
             mb::SiNo | mb::Pregunta | mb::SegundoBoton, QStringLiteral("Eliminar")) != rb::Si) {
    EnfocarUltimoCampo(*this);
    return true;
  }
  const QString codigo = Recortar(texto0);
  jet::Workspace& ws = EspacioBD();
  bool enTransaccion = false;
  try {
    ws.BeginTrans();
    enTransaccion = true;
    PunteroEspera();
    // Only the taxpayer as he was read goes: one another program changed since is shown as he
    // is now, and one it deleted (his code perhaps given to another since) deletes nothing.
    if (const EstadoFila estado = EstadoFilaLeida(*this, rs); estado != EstadoFila::Igual) {
      ws.Rollback();
      enTransaccion = false;
      AvisarFilaAjena(*this, estado, true);
      if (estado == EstadoFila::Eliminada) {
        rs.Requery();
        if (rs.RecordCount() == 0) {
          LimpiarCampos(*this);
          return false;
        }
        RegSituarM(3, rs, objectName() + QLatin1Char('T'));
      }
      RegMostrar(*this, rs);
      MarcarModificado(*this, false);
      EnfocarUltimoCampo(*this);
      return true;
    }
    for (const QString& tabla : TablasEliminarContribuyente())
      BDRenta.Execute(QStringLiteral("DELETE FROM [") + tabla + QStringLiteral("] WHERE Codigo = ?"), {codigo});
    // The saved official forms are keyed by the owner letter and the code: a new taxpayer given
    // this code must not inherit them.
    BDRenta.Execute(QStringLiteral("DELETE FROM [Liquidaciones] WHERE Codigo = ?"), {QStringLiteral("E") + codigo});
    rs.Delete();
    ws.CommitTrans();
    enTransaccion = false;
    if (codigo.compare(codigoNuevo_, Qt::CaseInsensitive) == 0) codigoNuevo_.clear();
  } catch (const std::exception& e) {
    const Error error = ErrorDesde(e);
    // Nothing stays deleted; the locks go before the report waits for the user.
    if (enTransaccion) {
      try {
        ws.Rollback();
      } catch (const std::exception&) {
      }
    }
    TratarError(objectName(), QStringLiteral("RegEliminarM%()"), error);
    return false;
  }
  if (rs.RecordCount() == 0) {
    LimpiarCampos(*this);
    PunteroNormal();
    MsgBox(QStringLiteral("Se han eliminado todos los registros."), mb::Informacion, QStringLiteral("Información"));
    return false;
  }
  RegSituarM(3, rs, objectName() + QLatin1Char('T'));
  RegMostrar(*this, rs);
  MarcarModificado(*this, false);
  return true;
}

}  // namespace vex
