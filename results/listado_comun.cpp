/*
 * Carries a listing over the scratch table from preparation to clean-up, and supplies the
 * calculation and lookup steps around it. A listing calls Preparar, writes its rows, then calls
 * Mostrar, which reads them back through the shared command ResDecla; the destructor tidies up
 * however the run ends. A step given up throws AbandonoListado, which is no std::exception, so the
 * listing must catch it separately.
 */
#include "results/listado_comun.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include "editions/edicion.h"
#include "platform/base/informe_errores.h"
#include "calc/core/resultados.h"
#include "platform/base/error.h"
#include "platform/jet/dao.h"
#include "platform/ui/mensajes.h"
#include "results/informes.h"
#include "results/listados.h"
#include "shell/bases_datos.h"

namespace vex {

void PasoListado(const QString& rutina, const QString& fichero, const std::function<void()>& sentencia) {
  if (EjecutarReintentando(QStringLiteral("Rutinas Impreso"), rutina, sentencia, fichero)) throw AbandonoListado{};
}

void VaciarResultadosDeclaraciones() {
  BDTemporal.Execute(QStringLiteral("DELETE * FROM [ResultadosDeclaraciones]"));
}

TablaListado::TablaListado(QString rutina) : rutina_(std::move(rutina)) {}

TablaListado::~TablaListado() {
  // Closed first, because this record set reads the table that is emptied next.
  deKwo().Comando(QStringLiteral("ResDecla")).Cerrar();
  if (creada_) {
    // An exception leaving a destructor would end the program, so a failed emptying is dropped
    // here.
    try {
      VaciarResultadosDeclaraciones();
    } catch (const std::exception&) {
    }
  }
  PunteroNormal();
}

bool TablaListado::Preparar() {
  if (!CrearResultadosDeclaraciones(BDTemporal)) return false;
  // Set before the emptying, so that the destructor still tries to clear the table if that step
  // throws.
  creada_ = true;
  PasoListado(rutina_, QStringLiteral("DELETE * FROM [ResultadosDeclaraciones]"), VaciarResultadosDeclaraciones);
  return true;
}

void TablaListado::Mostrar(Informe& informe, const QString& sql) {
  ComandoInforme& comando = deKwo().Comando(QStringLiteral("ResDecla"));
  PasoListado(rutina_, sql, [&] { comando.AbrirConSentencia(sql); });
  const TablaInforme datos = comando.Datos();
  PunteroNormal();
  MostrarListado(informe, datos, rutina_);
}

void TablaListado::Fallo(const Error& error) { TratarError(QStringLiteral("Rutinas Impreso"), rutina_, error); }

QStringList CalcularCodigos(PuertoCalculo& calculo, const QStringList& codigos, const QString& titulo) {
  QStringList fallidos;
  // The null button text leaves the window without a cancel button; the batch goes through the
  // whole list.
  QProgressDialog progreso(QStringLiteral("Calculando declaraciones ..."), QString(), 0, int(codigos.size()));
  progreso.setObjectName(QStringLiteral("ProgresoCalculo"));
  progreso.setWindowTitle(titulo);
  progreso.setWindowModality(Qt::ApplicationModal);
  // Shows the window at once instead of after Qt's default delay.
  progreso.setMinimumDuration(0);
  for (int i = 0; i < codigos.size(); ++i) {
    progreso.setLabelText(QStringLiteral("Calculando ") + codigos[i]);
    progreso.setValue(i);
    QCoreApplication::processEvents();
    bool ok = false;
    // An exception counts as a failure of this code alone, and the loop goes on with the next.
    try {
      ok = calculo.CalcularLote(codigos[i]);
    } catch (const std::exception&) {
      ok = false;
    }
    if (!ok) fallidos << codigos[i];
  }
  progreso.setValue(int(codigos.size()));
  return fallidos;
}

void AvisarCodigosFallidos(const QStringList& fallidos) {
  if (fallidos.isEmpty()) return;
  PunteroNormal();
  MsgBox(QStringLiteral("No se han podido calcular las declaraciones de los códigos:\n") +
             fallidos.join(QStringLiteral(", ")),
         mb::Exclamacion, QStringLiteral("Información"));
  PunteroEspera();
}

CasillasFila CasillasDe(const jet::Valor& cantidad) { return CasillasFila(cantidad, EdicionActual().numCasillas); }

void PersonaResultado(const QString& codigo, const QString& persona, const CasillasFila& cajas,
                      QString& nif, QString& nombre) {
  nif = nombre = QStringLiteral(" ");
  const QString p = persona.trimmed();
  if (p.isEmpty() || p == u"A") {
    // The caller must have placed RsContribuyentes on this taxpayer; codigo is not compared with
    // it here.
    nif = RsContribuyentes.Field("NIF").Texto();
    nombre = RsContribuyentes.Field("Apellido1").Texto() + u' ' + RsContribuyentes.Field("Apellido2").Texto() + u' ' +
             RsContribuyentes.Field("Nombre").Texto();
    return;
  }
  // Box 1000 holds a money amount in ten-thousandths, so dividing by the scale gives the whole
  // Contador: 3.0000 becomes 3.
  jet::Recordset m =
      p == u"B"
          ? BDRenta.OpenRecordset(QStringLiteral("SELECT * FROM MiembrosUF WHERE Codigo = ? AND Parentesco = ?"),
                                  jet::dbOpenSnapshot, 0, {codigo, QStringLiteral("Cónyuge")})
          : BDRenta.OpenRecordset(QStringLiteral("SELECT * FROM MiembrosUF WHERE Codigo = ? AND Contador = ?"),
                                  jet::dbOpenSnapshot, 0, {codigo, long(cajas[1000].Diezmilesimas() / Currency::kEscala)});
  if (m.Eof()) return;
  nif = m.Field("Nif").Texto();
  nombre = m.Field("Apellido1").Texto() + u' ' + m.Field("Apellido2").Texto() + u' ' + m.Field("Nombre").Texto();
}

}  // namespace vex
