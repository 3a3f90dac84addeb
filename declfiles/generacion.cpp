#include "declfiles/generacion.h"

#include <QFile>
#include <cstring>
#include <optional>
#include <vector>

#include "calc/core/calculo.h"
#include "calc/core/declaracion.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/rentas.h"
#include "calc/core/tablas_calculo.h"
#include "declfiles/plantillas.h"
#include "editions/edicion.h"
#include "platform/base/error.h"
#include "platform/base/informe_errores.h"
#include "platform/base/textos.h"
#include "platform/ui/mensajes.h"
#include "shell/globales.h"

namespace vex {

namespace {

constexpr int kRegistro = 0, kResultados = 18, kAutonomica = 19;

QString Pregunta(const QString& persona, bool generar, bool modelo714) {
  const QString p = persona;
  const QString x = p.right(1);
  if (!generar) {
    if (p == QLatin1String("  ")) return QStringLiteral("¿Desea listar la renta conjunta?.");
    if (p == QLatin1String("A ")) return QStringLiteral("¿Desea listar la renta individual del declarante?.");
    if (p == QLatin1String("B ")) return QStringLiteral("¿Desea listar la renta individual del cónyuge?.");
    return QStringLiteral("¿Desea listar la renta individual del hijo ") + x;
  }
  if (modelo714) {
    if (p == QLatin1String("A ")) return QStringLiteral("¿Desea generar el fichero de patrimonio del declarante?.");
    if (p == QLatin1String("B ")) return QStringLiteral("¿Desea generar el fichero de patrimonio del cónyuge?.");
    return QStringLiteral("¿Desea generar el fichero de patrimonio del hijo ") + x;
  }
  if (p == QLatin1String("  ")) return QStringLiteral("¿Desea generar el fichero de renta conjunta?.");
  if (p == QLatin1String("A ")) return QStringLiteral("¿Desea generar el fichero de renta individual del declarante?.");
  if (p == QLatin1String("B ")) return QStringLiteral("¿Desea generar el fichero de renta individual del cónyuge?.");
  return QStringLiteral("¿Desea generar el fichero de renta individual del hijo ") + x;
}

Currency Casilla(const std::vector<Currency>& casillas, int n) {
  return n >= 0 && n < int(casillas.size()) ? casillas[std::size_t(n)] : Currency();
}

bool EsUno(const std::vector<Currency>& cas, int n) { return Casilla(cas, n) == Currency(1); }

// The boxes where a person's wealth shows: the assets that are not exempt, the exempt main home,
// the exempt business assets and holdings, the exempt wealth that counts for the rate, the debts.
constexpr int kCasillasPatrimonio[] = {218, 243, 247, 248, 110, 1616, 219};

bool ConPatrimonio(const std::vector<Currency>& cas) {
  for (int n : kCasillasPatrimonio)
    if (!Casilla(cas, n).EsCero()) return true;
  return false;
}

// Stands the results on the first row of the code; false when the code has none.
bool SituarResultados(jet::Recordset& rs, const QString& codigo) {
  rs.Seek(QStringLiteral(">="), {codigo, QString()});
  return !rs.NoMatch() && !rs.Eof() && Recortar(rs.Field(QStringLiteral("ClaveRenta")).Texto()) == codigo;
}

class Ejecucion {
 public:
  Ejecucion(Calculo& c, const ServiciosGeneracion& s, int modo, int opcion714, const QString& carpeta,
            const QString& fecha, EntradaAbierta* entrada)
      : c_(c), s_(s), modo_(modo), opcion714_(opcion714), carpeta_(carpeta), fecha_(fecha), entrada_(entrada) {}

  ResultadoGeneracion Ejecutar(const QString& codigos) {
    // Every file of the run lays out from templates and a schema read once.
    PlantillasDeLaEjecucion plantillas;
    EsquemaDeLaEjecucion esquema;
    FormatoImporteFicheros = QStringLiteral("0.00;-0.00;#;#");
    QStringList lista;
    TrocearTexto(codigos, u'|', lista);
    QStringList validos;
    for (const QString& k : lista)
      if (!Recortar(k).isEmpty()) validos << Recortar(k);
    unico_ = validos.size() == 1;
    // Tables that do not open (the opening has told why) leave every code without its files.
    if (s_.AbrirTablas ? s_.AbrirTablas(c_) : AbrirTablasCalculo(c_))
      Codigos(validos);
    else
      r_.fallidos = validos;
    for (jet::Recordset& rs : c_.TablasCalculo) CerrarSinError(rs);
    if (!r_.ficheros.empty()) {
      QString claves, stems;
      for (const auto& [clave, stem] : r_.ficheros) {
        claves += u'|' + clave;
        stems += u'|' + stem;
      }
      r_.resultado = claves + QStringLiteral("_@_") + stems;
    }
    return std::move(r_);
  }

 private:
  static void CerrarSinError(jet::Recordset& rs) {
    try {
      if (rs.IsOpen()) rs.Close();
    } catch (const Error&) {
    }
    rs = jet::Recordset();
  }

  void Fallo(const QString& codigo) {
    if (!r_.fallidos.contains(codigo)) r_.fallidos << codigo;
  }

  // Each code's calculation confirms its results on its own, a flush of the disk each; over many
  // codes they are confirmed in groups, as the calculation run does. A group that cannot be
  // opened leaves each calculation to confirm itself; one that cannot be confirmed is reported
  // and rolled back (the files written stay: they were laid out from the calculations made).
  void Codigos(const QStringList& codigos) {
    // Each code's calculation reads its input tables with the next codes' (the run writes none).
    const LecturaDeLaLista lectura(codigos);
    std::optional<jet::GrupoTransacciones> grupo;
    if (s_.Recalcular && codigos.size() > 1 && c_.BDTemporal.IsOpen()) grupo.emplace(c_.BDTemporal);
    const auto agrupar = [&](void (jet::GrupoTransacciones::*paso)()) {
      if (grupo && EjecutarReintentando({}, QStringLiteral("GenerarFicherosDeclaraciones"), [&] { ((*grupo).*paso)(); }))
        grupo.reset();
    };
    for (const QString& codigo : codigos) {
      agrupar(&jet::GrupoTransacciones::Abrir);
      Codigo(codigo);
      agrupar(&jet::GrupoTransacciones::Contar);
    }
    agrupar(&jet::GrupoTransacciones::Confirmar);
  }

  // One code: calculated afresh, then its rows for model 100 and, generating, for model 714.
  // A code that cannot be handled is reported and the run goes on with the next one.
  void Codigo(const QString& codigo) {
    if (s_.Recalcular && !s_.Recalcular(codigo)) return Fallo(codigo);
    QString comunidad;
    try {
      if (!SituarResultados(c_.TablasCalculo[kResultados], codigo)) return Fallo(codigo);
      jet::Recordset& registro = c_.TablasCalculo[kRegistro];
      registro.SetIndex(QStringLiteral("Principal"));
      registro.Seek(QStringLiteral("="), {codigo});
      if (registro.NoMatch()) return Fallo(codigo);
      comunidad = Recortar(registro.Field(QStringLiteral("ComunidadAutonoma")).Texto());
    } catch (const Error&) {
      return Fallo(codigo);
    }
    if (comunidad.isEmpty()) return Fallo(codigo);
    // The results stand on the code's first row for the first model (the register's seek leaves
    // them where they are); each row read holds every result image, so none is read twice. The
    // walk for model 100 notes the rows due for model 714 (the result images decide it, and no
    // writer changes them): the second walk seeks only those, unless the first stopped short.
    std::optional<std::vector<QString>> debidas714;
    if (modo_ == 1) debidas714.emplace();
    if (!Modelo(codigo, comunidad, false, true, debidas714 ? &*debidas714 : nullptr)) debidas714.reset();
    if (modo_ != 1) return;
    if (!debidas714) Modelo(codigo, comunidad, true, false, nullptr);
    else if (!debidas714->empty()) Modelo(codigo, comunidad, true, false, nullptr, &*debidas714);
  }

  // The code's rows for one model, from its first row (situada: the record set stands on it),
  // or only the rows of those persons (solo); false when the walk stopped short.
  bool Modelo(const QString& codigo, const QString& comunidad, bool es714, bool situada,
              std::vector<QString>* debidas714, const std::vector<QString>* solo = nullptr) {
    jet::Recordset& regional = c_.TablasCalculo[kAutonomica];
    try {
      const QString tabla = TablaAutonomica(comunidad.toInt());
      if (tabla.isEmpty()) throw Error(err::LlamadaNoValida, DescripcionError(err::LlamadaNoValida));
      regional = c_.BDRenta.OpenRecordset(tabla, jet::dbOpenTable, jet::dbReadOnly);
      regional.SetIndex(QStringLiteral("Principal"));
    } catch (const Error&) {
      // The writers never read the regional table; a missing one is no reason to stop.
      regional = jet::Recordset();
    }
    bool entera = true;
    try {
      jet::Recordset& rs = c_.TablasCalculo[kResultados];
      if (solo) {
        for (const QString& persona : *solo) {
          rs.Seek(QStringLiteral("="), {codigo, persona});
          if (!rs.NoMatch()) Fila(codigo, persona, es714, nullptr);
        }
      } else {
        bool hay = situada || SituarResultados(rs, codigo);
        while (hay) {
          const QString persona = rs.Field(QStringLiteral("Persona")).Texto().leftJustified(2, u' ', true);
          Fila(codigo, persona, es714, debidas714);
          // The writer may have moved the record set: on to the row after this one's key (the
          // key is unique, so that is the row after it).
          rs.Seek(QStringLiteral(">"), {codigo, persona});
          hay = !rs.NoMatch() && !rs.Eof() && Recortar(rs.Field(QStringLiteral("ClaveRenta")).Texto()) == codigo;
        }
      }
    } catch (const Error&) {
      Fallo(codigo);
      entera = false;
    }
    CerrarSinError(regional);
    return entera;
  }

  void Fila(const QString& codigo, const QString& persona, bool es714, std::vector<QString>* debidas714) {
    jet::Recordset& rs = c_.TablasCalculo[kResultados];
    std::vector<Currency> casillas = CasillasDesdeBloque(rs.Field(QStringLiteral("Cantidad")).AsBytes());
    const bool conjunta = Recortar(persona).isEmpty();
    // A joint return has no wealth-tax file of its own: each spouse files model 714 alone. Box
    // 136 is forced for every taxpayer who keeps "Forzar impresión patrimonio": over several
    // codes, where nobody is asked, a person without any wealth gets no file; for one code the
    // question lets the user force it.
    const bool debida714 = EsUno(casillas, 136) && !conjunta && (unico_ || ConPatrimonio(casillas));
    if (debidas714 && debida714) debidas714->push_back(persona);
    bool debida;
    if (!es714) {
      const Currency b199 = Casilla(casillas, 199);
      debida = (b199 == Currency(1) || b199 == Currency(2)) && EsUno(casillas, 135);
      if (conjunta && !c_.e.MarcaDeduccionX.isEmpty()) debida = false;
    } else {
      debida = debida714;
    }
    if (debida && unico_)
      debida = MsgBox(Pregunta(persona, modo_ == 1, es714), mb::SiNo + mb::Pregunta, QStringLiteral("Información")) ==
               rb::Si;
    if (!debida) return;

    const QString nombre = es714 ? QStringLiteral("714_pdf") : QStringLiteral("100_Mat");
    const int paginas = es714 ? 12 : 190;
    const QString ruta = RutaAplicacion + EdicionActual().Campana() + u'/' + nombre;
    r_.modelo = es714 ? QStringLiteral("714") : QStringLiteral("100");
    try {
      // A file laid out from a missing or broken template would be incomplete: none is written.
      if (!CargarPlantillaImpresion(ruta, paginas, r_.modelo)) return Fallo(codigo);
    } catch (const Error&) {
      return Fallo(codigo);
    }
    const auto& escritor = es714 ? s_.GenerarFichero714 : s_.GenerarXMLRenta;
    if (!escritor) return Fallo(codigo);
    std::vector<Currency> casillas2(casillas.size());
    DeclaracionDebida d{c_, casillas, casillas2, fecha_, carpeta_, ruta, paginas, opcion714_, entrada_};
    std::optional<QString> stem;
    try {
      stem = escritor(d);
    } catch (const Error&) {
      stem.reset();
    }
    const QString extension = es714 ? QStringLiteral(".714") : QStringLiteral(".xml");
    const std::optional<QString> fichero = stem ? RutaDeclaracion(carpeta_, *stem, extension) : std::nullopt;
    if (!fichero || !QFile::exists(*fichero)) return Fallo(codigo);
    r_.ficheros.emplace_back(codigo, *stem);
  }

  Calculo& c_;
  const ServiciosGeneracion& s_;
  int modo_, opcion714_;
  QString carpeta_, fecha_;
  EntradaAbierta* entrada_;
  bool unico_ = false;
  ResultadoGeneracion r_;
};

}  // namespace

std::vector<Currency> CasillasDesdeBloque(const QByteArray& bloque) {
  std::vector<Currency> r(std::max<std::size_t>(std::size_t(EdicionActual().numCasillas), std::size_t(bloque.size()) / 8));
  for (std::size_t i = 0; i < std::size_t(bloque.size()) / 8; ++i) {
    std::int64_t v;
    std::memcpy(&v, bloque.constData() + i * 8, 8);
    r[i] = Currency::DesdeDiezmilesimas(v);
  }
  return r;
}

namespace {
EsquemaDeLaEjecucion* esquemaActivo = nullptr;
}

EsquemaDeLaEjecucion::EsquemaDeLaEjecucion() : anterior_(esquemaActivo) { esquemaActivo = this; }
EsquemaDeLaEjecucion::~EsquemaDeLaEjecucion() { esquemaActivo = anterior_; }

bool HayTablaEnGeneracion(const jet::Database& db, const QString& tabla) {
  if (!db.IsOpen()) return false;
  if (!esquemaActivo) return db.TableDefs().IndexOf(tabla) >= 0;
  const auto clave = std::make_pair(db.Name(), tabla);
  const auto vista = esquemaActivo->vistas_.find(clave);
  if (vista != esquemaActivo->vistas_.end()) return vista->second;
  const bool hay = db.TableDefs().IndexOf(tabla) >= 0;
  esquemaActivo->vistas_.emplace(clave, hay);
  return hay;
}

std::optional<QString> RutaDeclaracion(const QString& carpeta, const QString& stem, const QString& extension) {
  if (Recortar(stem).isEmpty() || stem.contains(u'/') || stem.contains(u'\\') || stem.contains(QLatin1String("..")))
    return std::nullopt;
  return carpeta + stem + extension;
}

ResultadoGeneracion GenerarFicherosDeclaraciones(Calculo& c, const ServiciosGeneracion& s, const QString& codigos,
                                                 int modo, int opcion714, const QString& carpeta,
                                                 const QString& fecha, EntradaAbierta* entrada) {
  return Ejecucion(c, s, modo, opcion714, carpeta, fecha, entrada).Ejecutar(codigos);
}

}  // namespace vex
