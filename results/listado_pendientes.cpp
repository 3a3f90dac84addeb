/*
 * Recalculates the taxpayers' returns and lists the amounts that their stored boxes leave pending
 * for later years. ErrorListadoCantidadesPendientes runs the calculation, then walks the rows of
 * Resultados and, for each accepted row, its sheets in OtrosResultados. Both sources reach
 * Pendientes::Declaracion as a function from box number to amount, so the same list of items from
 * PartidasPendientes is tested on each. The lines go to a scratch table that the report prints at
 * the end. The owner's name comes from the shared RsContribuyentes, which must stand on the row's
 * code before Declaracion is called.
 */
#include "results/listado_pendientes.h"

#include <QHash>
#include <QSet>
#include <functional>

#include "calc/core/estado_calculo.h"
#include "calc/core/ley.h"
#include "calc/core/resultados.h"
#include "editions/edicion.h"
#include "platform/base/error.h"
#include "platform/base/informe_errores.h"
#include "platform/jet/dao.h"
#include "platform/ui/mensajes.h"
#include "results/informes.h"
#include "results/limites_cod.h"
#include "results/listado_comun.h"
#include "shell/bases_datos.h"
#include "shell/consultas.h"

namespace vex {

namespace {

struct Categoria {
  const char* texto;
  // Oldest year first. The position alone decides the year in the label, so a box inserted or
  // moved here relabels its neighbours.
  std::vector<int> casillas;  // by year, the last one the fiscal year's own
  int casillaTitular;
};

// Pending amounts by category, with the rests of the earlier years first.
const Categoria kCategorias[] = {
    {"Importe capital inmobiliario pendiente ", {2136, 2139, 2142, 2129}, 2131},
    {"Perdidas patrimoniales base general pendiente ", {2149, 2152, 2155, 2143}, 2144},
    {"Perdidas patrimoniales base ahorro pendiente ", {2162, 2165, 2168, 2156}, 2157},
    {"Rdtos. negativos capital mobiliario pendiente ", {2175, 2178, 2181, 2169}, 2170},
    {"Plan pensión reg. general pendiente del ", {2188, 2191, 2194, 2197, 2198}, 2183},
    {"Plan pensión discapacitados del ", {2220, 2223, 2226, 2229, 2230}, 2215},
    {"Plan pensión a favor discapacitados ", {2238, 2241, 2244, 2247, 2248}, 2232},
    {"Plan pensión patrimonio protegidos ", {2256, 2259, 2262, 2263}, 2250},
    {"Plan pensión deportistas del ", {2270, 2273, 2276, 2279, 2280}, 2265},
    {"Base liquidable general negativa del ", {2287, 2290, 2293, 2281}, 2282},
};
// Oldest year first, although the numbers are not ascending: for fiscal year 2014, 1874 is 2012,
// 1787 is 2013 and 1788 is 2014.
const std::vector<int> kFamiliaresAutonomicas = {1874, 1787, 1788};

const QString kRutina = QStringLiteral("ErrorListadoCantidadesPendientes()");
const QString kResultados = QStringLiteral("Resultados");
const QString kOtrosResultados = QStringLiteral("OtrosResultados");
const QString kLineas = QStringLiteral("ResultadosDeclaraciones");
// A sheet record holds its boxes as the fields Casilla1/Cantidad1 up to Casilla100/Cantidad100.
constexpr int kParesHoja = 100;

// The lines of one listing run.
class Pendientes {
 public:
  // Keeps a reference to lineas: the caller must leave that record set open for as long as
  // declarations are added.
  Pendientes(std::vector<PartidaPendiente> partidas, jet::Recordset& lineas)
      : partidas_(std::move(partidas)), lineas_(lineas) {}

  // Called once for the declaration's box image and once more for each of its sheets, so one item
  // can give several lines for the same declaration.
  void Declaracion(const QString& codigo, const QString& persona, bool conjunta,
                   const std::function<Currency(int)>& caja) {
    for (const PartidaPendiente& p : partidas_) {
      const Currency importe = caja(p.casilla);
      // Zero and negative amounts give no line. With a limit of 1000, a box still at 1000 is
      // untouched and is skipped, while 600 is listed as the room left; a limit of 0 switches that
      // second test off.
      if (importe <= Currency() || (!p.limite.EsCero() && importe == p.limite)) continue;
      Linea(codigo, Titular(p, persona, conjunta, caja), p.etiqueta, importe);
    }
  }

 private:
  // In an individual declaration the row's person owns each item, whatever its titular says. In a
  // joint one with titular Casilla, an owner box of 3 gives "B " and so the spouse's name.
  static QString Titular(const PartidaPendiente& p, const QString& persona, bool conjunta,
                         const std::function<Currency(int)>& caja) {
    if (!conjunta) return persona;
    switch (p.titular) {
      // The owner box is read through the same caja as the amount, so a sheet's amount goes to the
      // owner named on that sheet.
      case TitularPendiente::Casilla: return PersonaTitular(caja(p.casillaTitular));
      case TitularPendiente::Fila: return persona;
      case TitularPendiente::Conyuge: return PersonaTitular(3);
      case TitularPendiente::Conjunta: return PersonaTitular(10);
    }
    return persona;
  }

  QString Nombre(const QString& codigo, const QString& titular) {
    const QString t = titular.trimmed();
    // A blank owner, the joint declaration as a whole, is printed under the declarant's name, as
    // "A" is.
    if (t.isEmpty() || t == u"A")
      return RsContribuyentes.Field("Apellido1").Texto() + u' ' + RsContribuyentes.Field("Apellido2").Texto() +
             u' ' + RsContribuyentes.Field("Nombre").Texto();
    // Anything but blank, "A" or "B" counts as a child, numbered by its last character: "H2" gives
    // "HIJO 2".
    if (t != u"B") return QStringLiteral("HIJO ") + titular.right(1);
    // The spouse is looked up once per code. A spouse who was not found is kept too, as a single
    // blank, so the search is not repeated.
    if (auto it = conyuges_.constFind(codigo); it != conyuges_.cend()) return *it;
    QString nombre = QStringLiteral(" ");
    PasoListado(kRutina, QStringLiteral("MiembrosUF"), [&] {
      jet::Recordset m = BDRenta.OpenRecordset(QStringLiteral("MiembrosUF"), jet::dbOpenTable);
      m.SetIndex(QStringLiteral("CodigoPar"));
      m.Seek(QStringLiteral("="), {codigo.trimmed(), QStringLiteral("Cónyuge")});
      if (!m.NoMatch())
        nombre = m.Field("Apellido1").Texto().trimmed() + u' ' + m.Field("Apellido2").Texto().trimmed() + u' ' +
                 m.Field("Nombre").Texto().trimmed();
      m.Close();
    });
    conyuges_.insert(codigo, nombre);
    return nombre;
  }

  // Texts are cut to 50 characters and an empty name becomes a blank. The columns this listing
  // does not use get 0 or a blank, so that none of those named here stays unset.
  void Linea(const QString& codigo, const QString& titular, const QString& etiqueta, const Currency& importe) {
    const QString nombre = Nombre(codigo, titular).left(50);
    PasoListado(kRutina, kLineas, [&] {
      lineas_.AddNew();
      lineas_.SetField("Codigo", codigo);
      lineas_.SetField("Nombre", nombre.isEmpty() ? QStringLiteral(" ") : nombre);
      lineas_.SetField("Alfa1", etiqueta.left(50));
      lineas_.SetField("Importe1", importe);
      for (const char* c : {"Importe2", "Importe3", "Importe4", "Importe5", "Renta", "Plazo2", "Patrimonio",
                            "CuotaIntegra"})
        lineas_.SetField(QLatin1String(c), Currency());
      for (const char* c : {"Nif", "Tributacion", "Alfa2", "Alfa3", "Alfa4", "Alfa5"})
        lineas_.SetField(QLatin1String(c), QStringLiteral(" "));
      lineas_.Update();
    });
  }

  std::vector<PartidaPendiente> partidas_;
  jet::Recordset& lineas_;
  QHash<QString, QString> conyuges_;
};

// A sheet's pairs of box and amount as a box array: every other box 0.
std::vector<Currency> CasillasHoja(const jet::Recordset& hoja, int numCasillas) {
  std::vector<Currency> cajas(static_cast<std::size_t>(numCasillas));
  for (int n = 1; n <= kParesHoja; ++n) {
    const jet::Valor casilla = hoja.Field(QStringLiteral("Casilla%1").arg(n));
    const std::int64_t b = casilla.EsNulo() ? 0 : casilla.AsLong();
    // The pairs are filled from the first on: a null box number, or one below 1, ends the sheet
    // and later pairs are not read.
    if (b < 1) break;
    const jet::Valor cantidad = hoja.Field(QStringLiteral("Cantidad%1").arg(n));
    // A box number beyond the edition's range is dropped, since it would write outside the array.
    // If a box appears twice, the later pair wins.
    if (b < numCasillas) cajas[std::size_t(b)] = cantidad.EsNulo() ? Currency() : cantidad.AsCurrency();
  }
  return cajas;
}

}  // namespace

std::vector<PartidaPendiente> PartidasPendientes(int ejercicio, const LeyGanancias& ley) {
  std::vector<PartidaPendiente> r;
  // Adds one item per box, counting years back from the fiscal year. With 2014 and the four boxes
  // 2136, 2139, 2142, 2129, the labels end in 2011, 2012, 2013 and 2014; a single box takes 2014
  // itself.
  const auto anos = [&](const char* texto, const std::vector<int>& casillas, TitularPendiente titular,
                        int casillaTitular, const Currency& limite) {
    const int n = int(casillas.size());
    for (int i = 0; i < n; ++i)
      r.push_back({QString::fromUtf8(texto) + QString::number(ejercicio - (n - 1 - i)), casillas[std::size_t(i)],
                   titular, casillaTitular, limite});
  };
  for (const Categoria& c : kCategorias) anos(c.texto, c.casillas, TitularPendiente::Casilla, c.casillaTitular, {});
  // These four start from a limit and not from 0, so the limit goes with the item to tell an
  // untouched box from a used one.
  anos("Remanente coef. abatimiento declarante del ", {2060}, TitularPendiente::Fila, 0, ley.limiteTransmisiones);
  anos("Remanente coef. abatimiento conyuge del ", {2061}, TitularPendiente::Conyuge, 0, ley.limiteTransmisiones);
  anos("Remanente rentas vitalicias declarante del ", {2062}, TitularPendiente::Fila, 0, ley.limiteVitalicias);
  anos("Remanente rentas vitalicias conyuge del ", {2063}, TitularPendiente::Conyuge, 0, ley.limiteVitalicias);
  anos("Ded. autonómicas familiares pendientes del ", kFamiliaresAutonomicas, TitularPendiente::Conjunta, 0, {});
  return r;
}

QString PersonaTitular(const Currency& codigo) {
  if (codigo == Currency(2)) return QStringLiteral("A ");
  if (codigo == Currency(3)) return QStringLiteral("B ");
  if (codigo == Currency(5)) return QStringLiteral("H2");
  if (codigo == Currency(10)) return QStringLiteral("  ");
  return QStringLiteral("H1");
}

void ErrorListadoCantidadesPendientes(PuertoCalculo& calculo) {
  // Declared outside the try because the handler below reports through it.
  TablaListado tabla(kRutina);
  PunteroEspera();
  try {
    const EstadoCalculo estado;
    Informe informe = InformeEdicion(QStringLiteral("RptPendientes"));
    const QString codigos = BuscarLimites(LimiteRelleno(QString()) + u',' + LimiteRelleno(QStringLiteral("ZZZZZZZZZ")));
    // An empty code list must not reach split, which would turn it into one empty code to
    // calculate.
    const QStringList fallidos =
        codigos.isEmpty() ? QStringList()
                          : CalcularCodigos(calculo, codigos.split(u'|'), QStringLiteral("Importes pendientes de compensar"));
    AvisarCodigosFallidos(fallidos);
    jet::Recordset resultados;
    PasoListado(kRutina, kResultados, [&] {
      resultados = BDTemporal.OpenRecordset(QStringLiteral("Select * from [Resultados] order by ClaveRenta,Persona"),
                                            jet::dbOpenSnapshot);
    });
    // Tested before the scratch table is prepared, so with no results the message is all that
    // happens.
    if (resultados.Eof()) {
      resultados.Close();
      PunteroNormal();
      MsgBox(QStringLiteral("No existen importes pendientes de compensar."), mb::Informacion,
             QStringLiteral("Información"));
      return;
    }
    if (!tabla.Preparar()) return;
    jet::Recordset lineas;
    PasoListado(kRutina, kLineas, [&] { lineas = BDTemporal.OpenRecordset(kLineas, jet::dbOpenTable); });
    Pendientes pendientes(PartidasPendientes(EdicionActual().ejercicio, estado.Ley().ganancias), lineas);
    const QSet<QString> excluidos(fallidos.begin(), fallidos.end());
    const int numCasillas = EdicionActual().numCasillas;
    for (; !resultados.Eof(); resultados.MoveNext()) {
      const QString codigo = resultados.Field("ClaveRenta").Texto();
      const QString persona = resultados.Field("Persona").Texto();
      // SituarContribuyente also places RsContribuyentes for the declaration type read next and
      // for the names in the lines.
      if (excluidos.contains(codigo.trimmed()) || !SituarContribuyente(codigo)) continue;
      const QString letra = RsContribuyentes.Field("TributacionIRPF").Texto().left(1);
      const bool propia = !persona.trimmed().isEmpty();
      // A joint return ("C") takes its blank-person row, an individual one ("I") its rows with a
      // person. With rows "  ", "A " and "B ", "C" uses the first and "I" the other two; without
      // this test the same amounts could be listed under both forms.
      if (!((letra == u"C" && !propia) || (letra == u"I" && propia))) continue;
      const bool conjunta = letra == u"C";
      const CasillasFila cajas = CasillasDe(resultados.Field("Cantidad"));
      pendientes.Declaracion(codigo, persona, conjunta, [&](int b) { return cajas[b]; });
      jet::Recordset hojas;
      PasoListado(kRutina, kOtrosResultados, [&] {
        hojas = BDTemporal.OpenRecordset(
            QStringLiteral("Select * from [OtrosResultados] where ClaveRenta = ? and Persona = ? "
                           "order by Campo1, Campo2, Contador"),
            jet::dbOpenSnapshot, 0, {codigo, persona});
      });
      for (; !hojas.Eof(); hojas.MoveNext()) {
        const std::vector<Currency> hoja = CasillasHoja(hojas, numCasillas);
        pendientes.Declaracion(codigo, persona, conjunta, [&](int b) {
          // The item list is fixed while the array has the edition's size, so a box outside it
          // reads as 0.
          return b >= 0 && b < numCasillas ? hoja[std::size_t(b)] : Currency();
        });
      }
      hojas.Close();
    }
    resultados.Close();
    lineas.Close();

    informe.FijarTexto(QLatin1String(Informe::kPagina), QStringLiteral("LbEjer"),
                       QStringLiteral("Ejercicio ") + EdicionActual().Ejercicio());
    ColorearListado(informe, 4, {QStringLiteral("LbEjer")});
    tabla.Mostrar(informe, QStringLiteral("Select * from [ResultadosDeclaraciones] order by Contador"));
  } catch (const AbandonoListado&) {
  } catch (const Error& e) {
    tabla.Fallo(e);
  }
}

}  // namespace vex
