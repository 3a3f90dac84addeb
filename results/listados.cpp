/*
 * Runs the main menu's listings over a range of codes picked in a dialog. The answer is one string
 * with fixed positions: LimitesDe cuts the limits out of it, and ColumnaOrden turns its tail into
 * a column name that may be joined to the SQL. The register of taxpayers prints straight from a
 * query, while the declaration results are calculated again, copied row by row into a scratch
 * table and printed from there. LanzarListado picks the listing for a menu entry.
 */
#include "results/listados.h"

#include <QSet>
#include <optional>

#include "calc/core/resultados.h"
#include "editions/edicion.h"
#include "platform/jet/cotejo.h"
#include "platform/jet/dao.h"
#include "platform/ui/mensajes.h"
#include "results/informes.h"
#include "results/limites_cod.h"
#include "results/listado_comun.h"
#include "results/listado_maternidad.h"
#include "results/listado_pendientes.h"
#include "results/listado_revision.h"
#include "results/tablas.h"
#include "shell/bases_datos.h"
#include "shell/consultas.h"
#include "shell/errores.h"
#include "platform/base/textos.h"

namespace vex {

namespace {

const QString kImpreso = QStringLiteral("Rutinas Impreso");
const QString kSinRegistros = QStringLiteral("No existen registros entre los límites seleccionados.");

// The answer of LimitesCod in listing mode; none when the user left.
std::optional<QString> PedirLimites() {
  // The menu's hourglass is not for the dialog.
  PunteroNormal();
  LimitesCod dialogo;
  MostrarModal(dialogo);
  return dialogo.Respuesta();
}

// The order text of the answer mapped onto the fixed columns; anything else is refused rather
// than joined into the statement.
QString ColumnaOrden(const QString& texto, std::initializer_list<std::pair<const char*, const char*>> columnas) {
  for (const auto& [clave, columna] : columnas)
    if (texto.compare(QLatin1String(clave), Qt::CaseInsensitive) == 0) return QLatin1String(columna);
  throw Error(err::LlamadaNoValida, QStringLiteral("Orden del listado no válido: ") + texto);
}

// A code range in the order the user gave it, which may run backwards: inferior is then the
// greater code and descendente is set. Only Parametros puts the limits in query order, so 20 and
// 10 are bound as 10 and 20; unswapped they would match no row.
struct Limites {
  QString inferior, superior;
  bool descendente;
  // The bound parameters of "Codigo >= ? AND Codigo <= ?".
  jet::Parametros Parametros() const {
    return descendente ? jet::Parametros{superior, inferior} : jet::Parametros{inferior, superior};
  }
};

Limites LimitesDe(const QString& respuesta) {
  // The limits take nine characters each, from 0 and from 10, and the characters at 9 and 19 are
  // skipped. The order text starts at 20 and is not kept here; the callers take it themselves with
  // mid(20).
  Limites l{Recortar(respuesta.mid(0, 9)), Recortar(respuesta.mid(10, 9)), false};
  l.descendente = jet::CompararJet(l.inferior, l.superior) > 0;
  return l;
}

}  // namespace

// ---- The taxpayer listing ----

TablaInforme DatosContribuyentes(const QString& respuesta) {
  const Limites l = LimitesDe(respuesta);
  const QString orden =
      ColumnaOrden(respuesta.mid(20), {{"Nif", "Nif"}, {"Apellido1", "Apellido1"}, {"Codigo", "Codigo"}});
  ComandoInforme& comando = deKwo().Comando(QStringLiteral("Contribuyentes"));
  comando.AbrirConSentencia(
      QStringLiteral("SELECT Contribuyentes.*, Apellido1 & ' ' & Apellido2 & ' ' & Nombre AS vNom "
                     "FROM Contribuyentes WHERE Codigo >= ? AND Codigo <= ? AND Apl2 = 1 ORDER BY ") +
          orden + (l.descendente ? QStringLiteral(" DESC") : QString()),
      l.Parametros());
  return comando.Datos();
}

Informe InformeContribuyentes() {
  Informe informe = InformeEdicion(QStringLiteral("RptContribuyentes"));
  ColorearListado(informe, 9);
  return informe;
}

void ListadoContribuyentes() {
  const QString rutina = QStringLiteral("ListadoContribuyentes()");
  const std::optional<QString> respuesta = PedirLimites();
  if (!respuesta) return;
  PunteroEspera();
  try {
    const TablaInforme datos = DatosContribuyentes(*respuesta);
    Informe informe = InformeContribuyentes();
    MostrarListado(informe, datos, rutina);
  } catch (const Error& e) {
    TratarError(kImpreso, rutina, e);
  }
  // Reached after the report and after a caught Error alike, because DatosContribuyentes leaves
  // the command open. A cancelled dialog returns earlier, before anything was opened.
  deKwo().Comando(QStringLiteral("Contribuyentes")).Cerrar();
  PunteroNormal();
}

// ---- The declaration results listing ----

void ListadoResultadoDeclaraciones(PuertoCalculo& calculo) {
  const QString rutina = QStringLiteral("ListadoResultadoDeclaraciones()");
  TablaListado tabla(rutina);
  try {
    QStringList fallidos;
    jet::Recordset resultados;
    Limites l;
    QString orden;
    // Asks again until a range gives rows: one without codes, or one whose calculation left no
    // results, shows the message and returns to the dialog. The recordset that ends the loop stays
    // open on its first row for the copy below.
    for (;;) {
      const std::optional<QString> elegidos = PedirLimites();
      if (!elegidos) return;
      const QString& respuesta = *elegidos;
      PunteroEspera();
      const QString codigos = BuscarLimites(respuesta.left(19));
      if (codigos.isEmpty()) {
        PunteroNormal();
        MsgBox(kSinRegistros, mb::Informacion, QStringLiteral("Información"));
        continue;
      }
      // The calculation has to precede the query on Resultados, or the listing would show figures
      // from before it. The codes that failed are kept so that their rows can be left out of the
      // copy and named to the user.
      fallidos = CalcularCodigos(calculo, codigos.split(u'|'), QStringLiteral("Resultado Declaraciones"));
      l = LimitesDe(respuesta);
      orden = respuesta.mid(20).toLower();
      // The copy fills a single Nombre column and no Apellido1, so an order by surname becomes one
      // by name: "Apellido1" is lowered, replaced by "nombre" and mapped to "Nombre".
      if (orden == u"apellido1") orden = QStringLiteral("nombre");
      orden = ColumnaOrden(orden, {{"nif", "Nif"}, {"nombre", "Nombre"}, {"codigo", "Codigo"}});
      const QString sql = QStringLiteral(
          "SELECT * FROM Resultados WHERE ClaveRenta >= ? AND ClaveRenta <= ? ORDER BY ClaveRenta, Persona");
      PasoListado(rutina, sql, [&] {
        resultados = BDTemporal.OpenRecordset(sql, jet::dbOpenSnapshot, 0, l.Parametros());
      });
      if (!resultados.Eof()) break;
      resultados.Close();
      PunteroNormal();
      MsgBox(kSinRegistros, mb::Informacion, QStringLiteral("Información"));
    }

    if (!tabla.Preparar()) return;
    const QSet<QString> excluidos(fallidos.begin(), fallidos.end());
    QStringList sinTributacion;
    const int numCasillas = EdicionActual().numCasillas;
    for (; !resultados.Eof(); resultados.MoveNext()) {
      const QString codigo = resultados.Field("ClaveRenta").Texto();
      const QString persona = resultados.Field("Persona").Texto();
      // RsContribuyentes is read just below, so SituarContribuyente must have succeeded for this
      // code first; failed codes are dropped before that search.
      if (excluidos.contains(Recortar(codigo)) || !SituarContribuyente(codigo)) continue;
      const QString letra = RsContribuyentes.Field("TributacionIRPF").Texto().left(1);
      if (letra != u"C" && letra != u"I") {
        if (!sinTributacion.contains(Recortar(codigo))) sinTributacion << Recortar(codigo);
        continue;
      }
      const CasillasFila cajas(resultados.Field("Cantidad").AsBytes(), numCasillas);
      // Under joint taxation the row with a blank Persona carries the declaration, so a person's
      // own row is kept only when box 235 holds an amount.
      if (letra == u"C" && !persona.trimmed().isEmpty() && cajas[235].EsCero()) continue;
      const bool conjunta = persona.trimmed().isEmpty();
      const bool hayRenta = cajas[199] == Currency(1) || cajas[199] == Currency(2);
      QString nif, nombre;
      PasoListado(rutina, QStringLiteral("MiembrosUF"), [&] { PersonaResultado(Recortar(codigo), persona, cajas, nif, nombre); });
      // Unless box 199 is 1 or 2 these amounts are written as zero, whatever their boxes hold, and
      // Tributacion stays blank.
      auto importe = [&](int casilla) { return hayRenta ? cajas[casilla] : Currency(); };
      PasoListado(rutina, QStringLiteral("ResultadosDeclaraciones"), [&] {
        jet::Recordset rs = BDTemporal.OpenRecordset(QStringLiteral("ResultadosDeclaraciones"), jet::dbOpenTable);
        rs.AddNew();
        rs.SetField("Codigo", codigo);
        rs.SetField("Nif", nif.left(9));
        rs.SetField("Nombre", nombre.left(50));
        rs.SetField("Tributacion", hayRenta ? (conjunta ? QStringLiteral("Conjunta") : QStringLiteral("Individual"))
                                            : QStringLiteral(" "));
        // Zero on the joint row; otherwise box 1209 if positive, else box 235. With 0 and 300 the
        // row gets 300, with 250 and 300 it gets 250.
        rs.SetField("Patrimonio", conjunta ? Currency() : cajas[1209] > Currency() ? cajas[1209] : cajas[235]);
        rs.SetField("CuotaIntegra", importe(43));
        rs.SetField("Renta", importe(98));
        rs.SetField("Plazo2", importe(172));
        rs.SetField("Importe1", importe(32));
        for (int i = 1; i <= 5; ++i) rs.SetField(QStringLiteral("Alfa%1").arg(i), QStringLiteral(" "));
        for (int i = 2; i <= 5; ++i) rs.SetField(QStringLiteral("Importe%1").arg(i), Currency());
        rs.Update();
        rs.Close();
      });
    }
    resultados.Close();

    Informe informe = InformeEdicion(QStringLiteral("RptResDecla"));
    informe.FijarTexto(QLatin1String(Informe::kPagina), QStringLiteral("LbEjer"),
                       QStringLiteral("Ejercicio ") + EdicionActual().Ejercicio());
    ColorearListado(informe, 9, {QStringLiteral("LbEjer")});
    AvisarCodigosFallidos(fallidos);
    // Named as the declaration files name them, instead of left out without a word.
    if (!sinTributacion.isEmpty()) {
      PunteroNormal();
      MsgBox(NotaSinTributacion(sinTributacion), mb::Informacion, QStringLiteral("Información"));
      PunteroEspera();
    }
    tabla.Mostrar(informe, QStringLiteral("select * from [ResultadosDeclaraciones] Order by ") + orden);
  } catch (const AbandonoListado&) {
  } catch (const Error& e) {
    tabla.Fallo(e);
  }
}

// ---- Menu ----

void LanzarListado(OpMenu entrada, PuertoCalculo& calculo) {
  PunteroEspera();
  switch (entrada) {
    case OpMenu::Maternidad: ListadoMaternidad(); break;
    case OpMenu::ListadoContribuyentes: ListadoContribuyentes(); break;
    case OpMenu::ResultadoDeclaraciones: ListadoResultadoDeclaraciones(calculo); break;
    case OpMenu::ImportesPendientes: ErrorListadoCantidadesPendientes(calculo); break;
    default: break;
  }
  PunteroNormal();
}

}  // namespace vex
