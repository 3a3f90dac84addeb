#include "declfiles/modelo100.h"

#include <QFile>
#include <algorithm>
#include <QRegularExpression>
#include <QHash>
#include <memory>
#include <optional>
#include <utility>

#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "declfiles/evaluacion100.h"
#include "declfiles/generacion.h"
#include "declfiles/hojas_auxiliares.h"
#include "declfiles/marcadores100.h"
#include "declfiles/modelo714.h"
#include "declfiles/mensuales100.h"
#include "declfiles/plantillas.h"
#include "declfiles/recorrido100.h"
#include "editions/edicion.h"
#include "platform/base/error.h"
#include "platform/base/texto_es.h"
#include "platform/base/textos.h"
#include "platform/ui/mensajes.h"
#include "shell/configuracion.h"
#include "shell/errores.h"
#include "shell/ficheros.h"
#include "shell/ficheros_aeat.h"
#include "shell/globales.h"
#include "shell/xml_texto.h"

namespace vex {

namespace {

const QString kNL = QStringLiteral("\r\n");
QString T(int n) { return QString(n, u'\t'); }

// The pages of a block's bases and tax calculation (BaseImponible to the end of CalculoImpuesto).
constexpr int kPrimeraPaginaCalculo = 60, kUltimaPaginaCalculo = 74;

QString Atributo(const QString& nombre, const QString& valor) {
  return u' ' + nombre + QStringLiteral("=\"") + EscaparXml(valor) + u'"';
}

// The record's columns under their own names.
RegistroPersona Registro(const jet::Recordset& rs) {
  RegistroPersona r;
  r.existe = true;
  const jet::Fields& campos = rs.Fields();
  r.campos.reserve(campos.Count() + 16);  // and the few the layouts add
  for (int i = 0; i < campos.Count(); ++i) {
    const jet::Valor v = rs.Field(i);
    r.campos.insert(campos[i].Name(), v.EsNulo() ? QVariant() : QVariant(v.AsString()));
  }
  return r;
}

// The register on the code's row. The run seeks it for each code after the code's calculation,
// and each file of the code after that reads it or marks it listed (the record set reads the
// row again after writing it): while it stands there, it is not sought again.
bool SituarRegistro(jet::Recordset& rs, const QString& codigo) {
  static const QString principal = QStringLiteral("Principal"), clave = QStringLiteral("Codigo");
  if (rs.IsOpen() && rs.Index() == principal && !rs.NoMatch() && !rs.Eof() && !rs.Bof() &&
      rs.Fields().IndexOf(clave) >= 0 && Recortar(rs.Field(clave).Texto()) == codigo)
    return true;
  rs.SetIndex(principal);
  rs.Seek(QStringLiteral("="), {codigo});
  return !rs.NoMatch();
}

// Layouts: 'C' the taxpayer, 'S' / 'T' (S2) the spouse, 'M' a member.
RegistroPersona Persona(const jet::Recordset& rs, char forma) {
  RegistroPersona r = Registro(rs);
  auto t = [&](const char* campo) { return Recortar(r.Texto(QString::fromLatin1(campo))); };
  r.campos.insert(QStringLiteral("CodigoProvincia"), r.Texto(QStringLiteral("CodigoPostal")).left(2));
  const QString separador = forma == 'T' ? QStringLiteral(", ") : QStringLiteral(" ");
  r.campos.insert(QStringLiteral("ApeNombre"), r.Texto(QStringLiteral("Apellido1")) + u' ' +
                                                   r.Texto(QStringLiteral("Apellido2")) + separador +
                                                   r.Texto(QStringLiteral("Nombre")));
  const char* const banco[] = {"IBAN", "Entidad", "Oficina", "DC", "Cuenta"};
  QString cuenta;
  for (const char* b : banco) {
    const QString propio = QStringLiteral("Banco") + QString::fromLatin1(b);
    const QString nombre = propio + u'2';
    if (forma != 'C') r.campos.insert(nombre, r.campos.value(propio));
    cuenta += Recortar(r.Texto(nombre));
  }
  r.campos.insert(QStringLiteral("CuentaBancaria"), cuenta);
  if (forma == 'C') {
    r.campos.insert(QStringLiteral("RepresentanteApeNombre"), t("RepresentanteApellido1") + u' ' +
                                                                  t("RepresentanteApellido2") + u' ' +
                                                                  t("RepresentanteNombre"));
  } else {
    r.campos.insert(QStringLiteral("RepresentanteNif"), QString());
    r.campos.insert(QStringLiteral("RepresentanteApeNombre"), QString());
    r.campos.insert(QStringLiteral("EMail"), QString());
  }
  if (forma == 'M') r.campos.insert(QStringLiteral("EstadoCivil"), QStringLiteral("S"));
  return r;
}

// The keys the layout's items name, which a placeholder may hold: each item's box in four
// digits, its element key, its field and its code's own keys.
class ClavesNombradas {
 public:
  explicit ClavesNombradas(const TablaPlantilla& plantilla);
  bool Tiene(const QString& clave) const { return base_->cuenta.value(clave) + cambio_.value(clave) > 0; }

 private:
  // What an item names.
  struct Nombres {
    std::int16_t casilla = 0;
    QString clave, campo, codigo;
    explicit Nombres(const PlantillaItem& it)
        : casilla(it.Casilla), clave(it.ClaveXml), campo(it.Campo), codigo(it.CodigoEspecial) {}
    bool operator==(const PlantillaItem& it) const {
      return casilla == it.Casilla && clave == it.ClaveXml && campo == it.Campo && codigo == it.CodigoEspecial;
    }
  };
  // The items of a table as they stood once, page by page, and how many of them name each key.
  struct Base {
    std::uint64_t origen = 0;
    std::vector<int> porPagina;  // items of each page, up to the first without a line
    std::vector<Nombres> items;
    QHash<QString, int> cuenta;
  };
  static void Contar(QHash<QString, int>& cuenta, const Nombres& n, int veces);
  static std::shared_ptr<const Base> Leer(const TablaPlantilla& plantilla);

  std::shared_ptr<const Base> base_;
  QHash<QString, int> cambio_;  // the counts of the items that differ from the base
};

void ClavesNombradas::Contar(QHash<QString, int>& cuenta, const Nombres& n, int veces) {
  cuenta[(QStringLiteral("0000") + QString::number(n.casilla)).right(4)] += veces;
  if (!n.clave.isEmpty()) cuenta[n.clave] += veces;
  if (!n.campo.isEmpty()) cuenta[n.campo] += veces;
  for (const QString& k : ClavesPropias100(n.codigo)) cuenta[k] += veces;
}

std::shared_ptr<const ClavesNombradas::Base> ClavesNombradas::Leer(const TablaPlantilla& plantilla) {
  auto b = std::make_shared<Base>();
  b->origen = plantilla.Origen();
  b->porPagina.assign(std::size_t(plantilla.Paginas() + 1), 0);
  for (int p = 1; p <= plantilla.Paginas(); ++p)
    for (int n = 0; n < TablaPlantilla::kItems; ++n) {
      const PlantillaItem& it = plantilla.Item(n, p);
      if (it.Linea == 0) break;
      ++b->porPagina[std::size_t(p)];
      b->items.emplace_back(it);
      Contar(b->cuenta, b->items.back(), 1);
    }
  return b;
}

ClavesNombradas::ClavesNombradas(const TablaPlantilla& plantilla) {
  // A run's layout is the same for every file but for the items its walk changed (an activity
  // code names its field as its key or drops its key): its counts are taken once, at its first
  // file, and each file counts again only the items that differ from them.
  static std::shared_ptr<const Base> delRun;
  const std::uint64_t origen = plantilla.Origen();
  if (origen == 0) {
    base_ = Leer(plantilla);
    return;
  }
  if (!delRun || delRun->origen != origen) delRun = Leer(plantilla);
  base_ = delRun;
  bool igual = int(base_->porPagina.size()) == plantilla.Paginas() + 1;
  std::size_t k = 0;
  for (int p = 1; igual && p <= plantilla.Paginas(); ++p) {
    int n = 0;
    for (; n < TablaPlantilla::kItems; ++n) {
      const PlantillaItem& it = plantilla.Item(n, p);
      if (it.Linea == 0 || n >= base_->porPagina[std::size_t(p)]) break;
      const Nombres& antes = base_->items[k++];
      if (antes == it) continue;
      Contar(cambio_, antes, -1);
      Contar(cambio_, Nombres(it), 1);
    }
    igual = n == base_->porPagina[std::size_t(p)] &&
            (n == TablaPlantilla::kItems || plantilla.Item(n, p).Linea == 0);
  }
  // Items gained or lost on a page: counted afresh.
  if (!igual) {
    base_ = Leer(plantilla);
    cambio_.clear();
  }
}

class Escritor {
 public:
  Escritor(DeclaracionDebida& d, const TablaCodigos100& codigos) : d_(d), c_(d.c), f_(d.c, codigos) {}

  std::optional<QString> Ejecutar() {
    // An error report answered "repeat" writes the file again from its start: every step reads
    // its own copy of what it works on, so nothing of the failed attempt remains.
    for (int intento = 0;; ++intento) {
      std::optional<QString> ruta;
      bool grabando = false;
      try {
        GeneracionAbortada = false;
        if (intento > 0) Recargar();
        if (!Personas()) return std::nullopt;
        ruta = RutaDeclaracion(d_.carpeta.isEmpty() ? ConBarraFinal(DirectorioTemporal()) : d_.carpeta, stem_,
                               QStringLiteral(".xml"));
        if (!ruta) return std::nullopt;
        Construir();
        if (GeneracionAbortada) {
          // A file stopped part-way is no declaration: it is not left behind nor listed.
          QFile::remove(*ruta);
          return std::nullopt;
        }
        etapa_ = QStringLiteral("bbbbb");
        grabando = true;
        Grabar(*ruta, Texto());
        grabando = false;
        MarcarListada();
        MarcarFormularioListado(d_.entrada);
        return stem_;
      } catch (const Error& error) {
        // A file that could not be written is still the old one, whole (and one another
        // program holds is not taken from it); the old one of a run that failed before is not
        // left to pass for this run's.
        if (ruta && !grabando) QFile::remove(*ruta);
        if (error.numero() == err::ErrorAccesoRuta) {
          MsgBox(QStringLiteral("\nEl fichero no se puede generar porque tiene abierto un explorador de internet que "
                                "impide su proceso\n\nCierre dichos exploradores y pulse <Aceptar> para continuar la "
                                "presentación de la declaración."),
                 mb::Informacion, QStringLiteral("Información"));
        } else if (error.numero() != err::NumeroDeFicheroIncorrecto &&
                   TratarError(QString(), QStringLiteral("Generando XML Impresión pagina: %1,0").arg(paginaEscrita_),
                               error, etapa_) == te::Reintentar) {
          continue;
        }
        return std::nullopt;
      }
    }
  }

 private:
  jet::Recordset& Fila() { return c_.TablasCalculo[18]; }
  std::vector<Currency> Columna(const char* nombre) {
    return CasillasDesdeBloque(Fila().Field(QString::fromLatin1(nombre)).AsBytes());
  }
  QString CampoFila(const char* nombre) { return Fila().Field(QString::fromLatin1(nombre)).Texto(); }

  // The persons of the file and their records; false when one of them is missing.
  bool Personas() {
    persona_ = CampoFila("Persona").leftJustified(2, u' ', true);
    f_.conyugeComputa = 0;
    marcarListada_ = false;
    codigo_ = Recortar(CampoFila("ClaveRenta"));
    jet::Recordset& contribuyentes = c_.TablasCalculo[0];
    if (!SituarRegistro(contribuyentes, codigo_)) return false;
    auto campo = [&](const char* n) {
      return contribuyentes.Fields().IndexOf(QString::fromLatin1(n)) >= 0
                 ? contribuyentes.Field(QString::fromLatin1(n)).Texto()
                 : QString();
    };
    comunidad_ = int(Val(campo("ComunidadAutonoma")));
    letra_ = Recortar(campo("TributacionIRPF")).left(1);
    estadoCivil_ = Recortar(campo("EstadoCivil")).left(1);
    const QString nifContribuyente = Recortar(campo("Nif"));
    const RegistroPersona titular = Persona(contribuyentes, 'C');

    const bool hayMiembros = HayTablaEnGeneracion(c_.BDRenta, QStringLiteral("MiembrosUF"));
    jet::Recordset miembros;
    if (hayMiembros) miembros = c_.BDRenta.OpenRecordset(QStringLiteral("MiembrosUF"), jet::dbOpenTable, jet::dbReadOnly);
    // The spouse's row is sought once while the member rows are not moved otherwise.
    std::optional<bool> enConyuge;
    auto conyuge = [&]() -> bool {
      if (!hayMiembros) return false;
      if (!enConyuge) {
        miembros.SetIndex(QStringLiteral("CodigoPar"));
        miembros.Seek(QStringLiteral("="), {codigo_, QStringLiteral("Cónyuge")});
        enConyuge = !miembros.NoMatch();
      }
      return *enConyuge;
    };
    const QString p = Recortar(persona_);
    if (p.isEmpty() || p == QLatin1String("A")) {
      etapa_ = QStringLiteral("Uno");
      nif_ = nifContribuyente;
      f_.registros = {titular, RegistroPersona()};
      etapa_ = QStringLiteral("Dos");
      if (conyuge()) {
        f_.conyugeComputa = 1;
        otroNif_ = Recortar(miembros.Field(QStringLiteral("Nif")).Texto());
        const bool fuera = !estadoCivil_.startsWith(u'C') && Recortar(miembros.Field(QStringLiteral("FechaFallecimiento")).Texto()).isEmpty();
        if (Recortar(miembros.Field(QStringLiteral("Calcular")).Texto()) == QLatin1String("No")) f_.conyugeComputa = 0;
        if (!fuera) f_.registros[1] = Persona(miembros, 'S');
      }
      marcarListada_ = true;
    } else if (p == QLatin1String("B")) {
      etapa_ = QStringLiteral("Tres");
      if (!conyuge()) return false;
      nif_ = Recortar(miembros.Field(QStringLiteral("Nif")).Texto());
      otroNif_ = nifContribuyente;
      f_.conyugeComputa = 1;
      etapa_ = QStringLiteral("Cuatro");
      f_.registros = {Persona(miembros, 'T'), titular};
    } else {
      if (!hayMiembros) return false;
      enConyuge.reset();
      miembros.SetIndex(QStringLiteral("Principal"));
      const Currency contador = Casilla100(d_.casillas, 1000);
      miembros.Seek(QStringLiteral("="), {codigo_, contador.Diezmilesimas() / Currency::kEscala});
      if (miembros.NoMatch()) return false;
      nif_ = Recortar(miembros.Field(QStringLiteral("Nif")).Texto());
      f_.registros = {Persona(miembros, 'M')};
    }
    if (hayMiembros && conyuge()) nifConyugeMiembros_ = Recortar(miembros.Field(QStringLiteral("Nif")).Texto());
    etapa_ = QStringLiteral("Cinco");
    stem_ = nif_ + u'0';
    return true;
  }

  void Cotizaciones() {
    if (!HayTablaEnGeneracion(c_.BDRenta, QStringLiteral("Cotizaciones"))) return;
    jet::Recordset rs =
        c_.BDRenta.OpenRecordset(QStringLiteral("SELECT * FROM Cotizaciones WHERE Codigo = ?"), jet::dbOpenDynaset,
                                 jet::dbReadOnly, {codigo_});
    if (rs.Eof()) return;
    const char* lados[3][5] = {{}, {"NifDeclarante", "MesesCompletosDec", "ImporteDec", "EjerActDec", "EjerActCompletosDec"},
                               {"NifConyuge", "MesesCompletosCon", "ImporteCon", "EjerActCon", "EjerActCompletosCon"}};
    auto texto = [&](const QString& n) { return rs.Fields().IndexOf(n) >= 0 ? rs.Field(n).Texto() : QString(); };
    for (int k = 1; k <= 2; ++k) {
      CotizacionPersona& cp = f_.cotizaciones[std::size_t(k)];
      cp.Nif = texto(QString::fromLatin1(lados[k][0]));
      cp.MesesCompletos = texto(QString::fromLatin1(lados[k][1]));
      cp.EjerActCompletos = texto(QString::fromLatin1(lados[k][4]));
      for (int m = 1; m <= 12; ++m) {
        const QString mes = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
        const QString imp = QString::fromLatin1(lados[k][2]) + mes, act = QString::fromLatin1(lados[k][3]) + mes;
        if (rs.Fields().IndexOf(imp) >= 0 && !rs.Field(imp).EsNulo()) cp.Importes[std::size_t(m)] = rs.Field(imp).AsCurrency();
        if (rs.Fields().IndexOf(act) >= 0 && !rs.Field(act).EsNulo())
          cp.EjerAct[std::size_t(m)] = std::uint8_t(rs.Field(act).AsLong());
      }
    }
  }

  QString& Linea(int pagina, int bloque, int linea) { return f_.lineas.Linea(pagina, bloque, linea); }
  void Poner(int pagina, int bloque, int linea, const QString& texto) {
    Linea(pagina, bloque, linea) = texto;
    f_.lineas.MarcarUsada(pagina, bloque);
  }
  QString TomaDatos(const QString& titular, const QString& nif) const {
    return T(2) + QStringLiteral("<TomaDatosAmpliada") + Atributo(QStringLiteral("codigoCA"), cc_) +
           Atributo(QStringLiteral("titular"), titular) + Atributo(QStringLiteral("nif"), nif) + u'>';
  }
  // The opening of a further person block, and its end of the tax calculation when the block
  // has one.
  void AbrirPersona(int bloque, const QString& titular, const QString& nif, bool conCalculo = true) {
    Poner(9, bloque, 0, kNL + TomaDatos(titular, nif));
    if (conCalculo) Poner(74, bloque, 0, T(4) + QStringLiteral("</CalculoImpuesto>"));
  }
  void Cerrar(int bloque, const QString& texto) { Poner(139, bloque, 0, kNL + T(2) + QStringLiteral("</TomaDatosAmpliada>") + texto); }

  void Recargar() {
    if (!CargarPlantillaImpresion(d_.plantilla, d_.paginas, QStringLiteral("100")))
      throw Error(err::FicheroNoEncontrado, DescripcionError(err::FicheroNoEncontrado));
  }

  void Caminar(int bloque, int desde, int hasta, const QString& clave, std::vector<Currency> principal,
               std::vector<Currency> otro, const QString& titular) {
    if (GeneracionAbortada) return;
    Bloque100 b{bloque, clave, nif_, otroNif_, titular, std::move(principal), std::move(otro)};
    recorrido_.desde = desde;
    recorrido_.hasta = hasta;
    SeleccionarSeccionesXml(f_, b, recorrido_);
    ultimoOtro_ = b.casillasOtro;
  }

  // The person code and second image of the choice rule.
  void Eleccion(QString& clave, std::vector<Currency>& otro, std::vector<Currency> inicial) {
    const QString p = Recortar(persona_);
    otro = std::move(inicial);
    if (c_.e.HayConyuge || c_.e.ConyugeRegistrado) {
      if (p == QLatin1String("A") || p == QLatin1String("B")) {
        clave = p;
        otro = Columna("Cantidad2");
      } else {
        clave = p;  // a member's own code, or no code for the joint return
      }
    } else {
      clave = p.startsWith(u'H') ? p : QStringLiteral("A");
      otro = Columna("Cantidad");
    }
  }

  void Construir() {
    // The row stays where the run put it while the file is walked, and the items alone move the
    // calculation tables.
    f_.personaFila = persona_;
    f_.claveRenta = CampoFila("ClaveRenta");
    f_.busquedas.emplace();
    f_.lineas.Limpiar();
    f_.cotizaciones = {};
    Cotizaciones();
    f_.mesesCotizacion = {};
    f_.mesesMaternidad = {};
    etapa_ = QStringLiteral("Seis");
    const QString lenguaje = LeerIni(FicheroIniGeneral, QStringLiteral("General"), QStringLiteral("LenguajePDF"));
    const QString idioma = lenguaje == QLatin1String("1")   ? QStringLiteral("C")
                           : lenguaje == QLatin1String("2") ? QStringLiteral("G")
                           : lenguaje == QLatin1String("3") ? QStringLiteral("V")
                                                            : QStringLiteral("E");
    f_.plantilla = LeerPlantillaSecciones(RutaAplicacion + EdicionActual().Campana() + QStringLiteral("/Renta") +
                                       EdicionActual().Campana().right(2) + QStringLiteral(".XML"));
    hojas_ = HojasAuxiliares::DelCodigo(c_, codigo_);
    f_.hojas = &hojas_;

    const bool conjunta = Recortar(persona_).isEmpty();
    const int tipo = conjunta ? 2 : 1;
    cc_ = QStringLiteral("%1").arg(comunidad_, 2, 10, QLatin1Char('0'));
    QString aux = f_.Elemento(QStringLiteral("Aux"));
    aux.replace(QStringLiteral("#IDIOMA#"), idioma);
    aux.replace(QStringLiteral("#VERSION#"), QStringLiteral("1.00"));
    aux.replace(QStringLiteral("#EMPRESA#"), EscaparXml(NifDesarrollador()));
    Poner(0, 1, 1,
          QStringLiteral("<?xml") + Atributo(QStringLiteral("version"), QStringLiteral("1.0")) +
              Atributo(QStringLiteral("encoding"), QStringLiteral("ISO-8859-1")) +
              Atributo(QStringLiteral("standalone"), QStringLiteral("yes")) + QStringLiteral("?>") + kNL +
              QStringLiteral("<Declaracion") + Atributo(QStringLiteral("modelo"), QStringLiteral("100")) +
              Atributo(QStringLiteral("ejercicio"), EdicionActual().Ejercicio()) +
              Atributo(QStringLiteral("periodo"), QStringLiteral("0A")) +
              Atributo(QStringLiteral("versionxsd"), QStringLiteral("1.00")) + u'>' + kNL + aux + kNL + T(1) +
              QStringLiteral("<DatosIdentificativos>") + kNL);
    Poner(5, 1, 0, T(1) + QStringLiteral("</DatosIdentificativos>") + kNL);

    apertura_ = T(1) + QStringLiteral("<DatosEconomicos") + Atributo(QStringLiteral("codigoCADeclaracion"), cc_) +
                Atributo(QStringLiteral("TIPOTRIBUTACION"), QString::number(tipo)) + u'>' + kNL +
                TomaDatos(QStringLiteral("2"), stem_.left(9).toUpper());
    Poner(74, 1, 0, T(4) + QStringLiteral("</CalculoImpuesto>"));
    recorrido_ = Recorrido100{};
    recorrido_.tipoTributacion = tipo;
    recorrido_.comunidad = comunidad_;
    recorrido_.lineaApertura = &apertura_;
    recorrido_.letraTributacion = letra_;
    recorrido_.estadoCivil = estadoCivil_;

    const std::vector<Currency> cantidad = d_.casillas;
    const bool familia = (c_.e.HayConyuge && conjunta) || !Recortar(CampoFila("NifHijo1")).isEmpty();
    compensacion_ = !familia && (Casilla100(cantidad, 1101) > Currency() || !c_.e.MarcaDeduccionX.isEmpty());
    if (familia) Familia(cantidad);
    else if (compensacion_) Compensacion(cantidad);
    else Individual(cantidad);
  }

  void Individual(const std::vector<Currency>& cantidad) {
    etapa_ = QStringLiteral("wwww");
    Cerrar(1, kNL + T(2) + QStringLiteral("<Resultados>"));
    QString clave;
    std::vector<Currency> otro;
    Eleccion(clave, otro, cantidad);
    if (Recortar(persona_).isEmpty()) {
      clave = QStringLiteral(" ");
      recorrido_.familiaCompleta = 1;
    }
    Caminar(1, 1, 190, clave, cantidad, otro, QStringLiteral("2"));
  }

  void Compensacion(const std::vector<Currency>& cantidad) {
    etapa_ = QStringLiteral("compensa");
    recorrido_.compensacion = true;
    QString clave;
    std::vector<Currency> otro;
    Eleccion(clave, otro, cantidad);
    AbrirPersona(2, QStringLiteral("3"), otroNif_);
    Cerrar(1, QString());
    Cerrar(2, kNL + T(2) + (c_.e.MarcaDeduccionX.isEmpty() ? QStringLiteral("<ZCOMPE>1</ZCOMPE>") : QString()) + kNL +
                  T(2) + QStringLiteral("<Resultados>"));
    Caminar(1, 1, 139, clave, cantidad, otro, QStringLiteral("2"));
    Recargar();
    const QString otroConyuge = clave != QLatin1String("A") ? QStringLiteral("A") : QStringLiteral("B");
    Caminar(2, 9, 139, otroConyuge, Columna("Cantidad2"), cantidad, QStringLiteral("3"));
    Eleccion(clave, otro, Columna("Cantidad2"));
    Caminar(2, 140, 190, clave, cantidad, otro, QStringLiteral("3"));
  }

  void Familia(const std::vector<Currency>& cantidad) {
    const bool conyuge = c_.e.HayConyuge;
    const QString hijo1 = Recortar(CampoFila("NumHijo1")), hijo2 = Recortar(CampoFila("NumHijo2"));
    const QString nifHijo1 = Recortar(CampoFila("NifHijo1")), nifHijo2 = Recortar(CampoFila("NifHijo2"));
    const bool miembro1 = !nifHijo1.isEmpty(), miembro2 = !nifHijo2.isEmpty();
    const std::vector<Currency> c2 = Columna("Cantidad2");
    const std::vector<Currency> otroA = conyuge ? Columna("Cantidad3") : c2;
    const QString a = QStringLiteral("A");
    // Each person's block carries his own income, from his own column; the bases and the tax
    // calculation are the joint unit's, once, in the first block (the results part has them
    // again): an individual return's quotas would contradict the joint return of the same file.
    const auto persona = [&](int bloque, int desde, const QString& clave, const std::vector<Currency>& propia,
                             const std::vector<Currency>& otro, const QString& titular) {
      Caminar(bloque, desde, kPrimeraPaginaCalculo - 1, clave, propia, otro, titular);
      if (bloque == 1)
        Caminar(1, kPrimeraPaginaCalculo, kUltimaPaginaCalculo, QStringLiteral(" "), cantidad, cantidad, titular);
      Caminar(bloque, kUltimaPaginaCalculo + 1, 139, clave, propia, otro, titular);
    };
    etapa_ = QStringLiteral("1111");
    Caminar(1, 1, 8, QString(), cantidad, d_.casillas2, QStringLiteral("2"));
    if (conyuge) AbrirPersona(2, QStringLiteral("3"), nifConyugeMiembros_, false);
    const QString resultados = kNL + T(2) + QStringLiteral("<Resultados>");
    Cerrar(1, QString());
    etapa_ = QStringLiteral("22222");
    Caminar(1, 9, 13, a, c2, otroA, QStringLiteral("2"));
    Caminar(1, 14, 17, a, cantidad, otroA, QStringLiteral("2"));
    etapa_ = QStringLiteral("3333");
    persona(1, 18, a, c2, otroA, QStringLiteral("2"));
    int bloque = 1;
    if (conyuge) {
      bloque = 2;
      Cerrar(2, miembro1 ? kNL + T(2) : resultados);
      Recargar();
      const std::vector<Currency> c3 = Columna("Cantidad3");
      const QString b = QStringLiteral("B");
      etapa_ = QStringLiteral("4444");
      Caminar(2, 9, 13, b, c3, c2, QStringLiteral("3"));
      etapa_ = QStringLiteral("5555");
      Caminar(2, 14, 17, b, cantidad, c2, QStringLiteral("3"));
      etapa_ = QStringLiteral("6666");
      persona(2, 18, b, c3, c2, QStringLiteral("3"));
    }
    auto miembro = [&](const QString& clave, const QString& nif, const char* columna, const QString& titular,
                       bool sigue) {
      ++bloque;
      AbrirPersona(bloque, titular, nif, false);
      Cerrar(bloque, sigue ? QString() : resultados);
      Recargar();
      const std::vector<Currency> propia = Columna(columna);
      etapa_ = QStringLiteral("7777");
      Caminar(bloque, 9, 16, clave, propia, propia, titular);
      etapa_ = QStringLiteral("8888");
      Caminar(bloque, 17, 17, clave, cantidad, propia, titular);
      etapa_ = QStringLiteral("99999");
      persona(bloque, 18, clave, propia, propia, titular);
      titularFinal_ = titular;
    };
    titularFinal_ = conyuge ? QStringLiteral("3") : QStringLiteral("2");
    if (!conyuge) ultimoOtro_ = otroA;
    if (miembro1) miembro(hijo1, nifHijo1, "CantidadH1", QStringLiteral("4"), miembro2);
    if (miembro2) {
      miembro(hijo2, nifHijo2, "CantidadH2", QStringLiteral("5"), false);
      Recargar();
    }
    etapa_ = QStringLiteral("aaaa");
    Caminar(bloque + 1, 140, 190, QStringLiteral(" "), cantidad, ultimoOtro_, titularFinal_);
  }

  QString Texto() {
    const ClavesNombradas claves(PlantillaImpresion);  // read only: nothing to restore
    const ClaveNombrada100 nombrada = [&claves](const QString& k) { return claves.Tiene(k); };
    QString texto;
    for (int bloque = 1; bloque <= 5; ++bloque)
      for (int pagina = 0; pagina <= 190; ++pagina) {
        if (!f_.lineas.Usada(pagina, bloque)) continue;
        paginaEscrita_ = pagina;
        for (const LineaDeclaracion& linea : std::as_const(f_.lineas).Lineas(pagina, bloque)) {
          if (linea.Vacia()) continue;
          const QString l = linea.Copia();
          if (Recortar(l).isEmpty()) continue;
          texto += LineaLimpia100(l, nombrada) + kNL;
        }
      }
    texto = QuitarElementosVacios(QuitarLineasVacias(texto));
    if (!c_.e.MarcaDeduccionX.isEmpty() || Recortar(persona_).isEmpty() || compensacion_) {
      const QString orden = QStringLiteral("<G2OORDEN>99</G2OORDEN>");
      int n = 0;
      for (qsizetype p = texto.indexOf(orden); p >= 0; p = texto.indexOf(orden, p))
        texto.replace(p, orden.size(), QStringLiteral("<G2OORDEN>%1</G2OORDEN>").arg(++n));
    }
    return texto;
  }

  // One byte per character in ISO-8859-1: a character outside it is folded as the agency's
  // texts are (the file's characters then have the same bytes in Windows-1252).
  static void Grabar(const QString& ruta, const QString& texto) {
    // Mostly every character already has its byte: the text is written as it is.
    if (std::all_of(texto.cbegin(), texto.cend(), [](QChar ch) {
          const char16_t u = ch.unicode();
          return u <= 0x7F || (u >= 0xA0 && u <= 0xFF);
        }))
      return GrabarFicheroBinario(ruta, texto);
    QString latino;
    latino.reserve(texto.size());
    for (QChar ch : texto) {
      const char16_t u = ch.unicode();
      if (u <= 0x7F || u >= 0xA0) {
        if (u <= 0xFF) {
          latino += ch;
          continue;
        }
      }
      const QString plegado = NormalizarTexto(QString(ch));
      const bool uno = plegado.size() == 1 && (plegado[0].unicode() <= 0x7F ||
                                               (plegado[0].unicode() >= 0xA0 && plegado[0].unicode() <= 0xFF));
      latino += uno ? plegado[0] : QChar(u' ');
    }
    GrabarFicheroBinario(ruta, latino);
  }

  void MarcarListada() {
    if (!marcarListada_) return;
    jet::Recordset& rs = c_.TablasCalculo[0];
    if (!SituarRegistro(rs, codigo_)) return;
    rs.Edit();
    rs.SetField(QStringLiteral("EstadoDeclaracionIRPF"), QStringLiteral("2-Listada"));
    rs.Update();
  }

  DeclaracionDebida& d_;
  Calculo& c_;
  Fichero100 f_;
  HojasAuxiliares hojas_;
  Recorrido100 recorrido_;
  QString persona_, codigo_, letra_, estadoCivil_, nif_, otroNif_, nifConyugeMiembros_, stem_, cc_, apertura_;
  QString etapa_, titularFinal_ = QStringLiteral("2");
  std::vector<Currency> ultimoOtro_;
  int comunidad_ = 0, paginaEscrita_ = 0;
  bool marcarListada_ = false, compensacion_ = false;
};

}  // namespace

QString NifDesarrollador() {
  const QString nif = LeerIni(FicheroIniGeneral, QStringLiteral("Proveedor"), QStringLiteral("NifDesarrollador")).trimmed();
  return nif.isEmpty() ? QStringLiteral("B00000000") : nif;
}

std::optional<QString> GenerarXMLRenta(DeclaracionDebida& d, const TablaCodigos100& codigos) {
  return Escritor(d, codigos).Ejecutar();
}

void InstalarModelo100(ServiciosGeneracion& s, const TablaCodigos100& codigos) {
  s.GenerarXMLRenta = [&codigos](DeclaracionDebida& d) { return GenerarXMLRenta(d, codigos); };
}

}  // namespace vex
