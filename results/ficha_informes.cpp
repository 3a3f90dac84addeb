#include "results/ficha_informes.h"

#include <QFile>
#include <algorithm>
#include <cmath>

#include "editions/catalogo/catalogo.h"
#include "editions/csv.h"
#include "editions/edicion.h"
#include "platform/base/error.h"
#include "platform/jet/dao.h"
#include "platform/print/pagina_twips.h"
#include "results/informes.h"

static void IniciarRecursosFicha() { Q_INIT_RESOURCE(informes); }

namespace vex {

namespace {

// The grid of the detail band, in twips: three cells a row across the frame's width.
constexpr int kIzquierda = 150, kCelda = 3660, kCeldas = 3, kFila = 240, kAltoControl = 215, kRotulo = 1850,
              kSeparacion = 60, kAltoEncabezado = 250, kMargenBanda = 60;
constexpr long kFondoEncabezado = 15323558, kColorRotulo = 4922369, kColorAviso = 128;
const QString kFormatoImporte = QStringLiteral("#,##0.00;-#,##0.00;#");

constexpr std::array<ParteFicha, 15> kPartes = {{
    {0, "Contribuyentes", "FContribuyentes", "Contribuyentes", "Contribuyente", false},
    {1, "Unidad Familiar", "FMiembrosUF", "MiembrosUF", "Miembros de la Unidad Familiar", false},
    {2, "Rendimientos del Trabajo", "FTrabajo", "Trabajo", "Rendimientos del Trabajo", false},
    {3, "Capital Inmobiliario", "FInmobiliario", "Inmobiliario", "Capital Inmobiliario", false},
    {4, "Capital Mobiliario", "FMobiliario", "Mobiliario", "Capital Mobiliario", false},
    {5, "Actividades Directas", "FDirecta", "Directa", "Actividades Directas", false},
    {6, "Módulos Empresariales", "FModulos", "Modulos", "Módulos Empresariales", false},
    {7, "Agrícolas y Ganaderas", "FAgrarias", "Agrarias", "Agrícolas y Ganaderas", false},
    {8, "Imputaciones A.T.E. y U.T.E.", "FTransFiscal", "TransFiscal", "Imputaciones de A.T.E. y U.T.E.", false},
    {9, "Ganancias y Pérdidas", "FGanancias", "Ganancias", "Ganancias y Pérdidas", true},
    {10, "Reducciones de la Base", "FReducciones", "Reducciones", "Reducciones de la Base", false},
    {11, "Deducciones Generales", "FDedCuota", "DedCuota", "Deducciones Generales", true},
    {12, "Deducciones Autonómicas", "FDedAuto", "DedAuto", "Deducciones Autonómicas", false},
    {13, "Otros Datos del Patrimonio", "FOtrosDatos", "OtrosDatos", "Otros Datos del Patrimonio", false},
    {14, "Importes Pendientes", "FPendientes", "Pendientes", "Importes Pendientes", true},
}};

const char* const kComunidades[] = {"ANDALUCIA",   "ARAGON",      "ASTURIAS", "ILLES BALEARS",      "CANARIAS",
                                    "CANTABRIA",   "CASTILLA-LA MANCHA",      "CASTILLA Y LEON",    "CATALUNYA",
                                    "EXTREMADURA", "GALICIA",     "MADRID",   "MURCIA",             "NAVARRA",
                                    "PAIS VASCO",  "LA RIOJA",    "VALENCIA", "CEUTA",              "MELILLA"};

QString U8(const char* s) { return QString::fromUtf8(s); }

// The community of a regional report's name ("FDedAuto16" -> 16), 0 for the other reports.
int ComunidadDeInforme(const QString& nombre) {
  if (!nombre.startsWith(QLatin1String("FDedAuto"), Qt::CaseInsensitive) || nombre.size() != 10) return 0;
  bool ok = false;
  const int n = nombre.right(2).toInt(&ok);
  return ok && n >= 1 && n <= 19 ? n : 0;
}

struct Valor {
  QString columna, rotulo;  // a heading has no column
};

// The value lists of ficha.csv by report ("FDedAuto" the values every regional report starts
// with).
const QHash<QString, QList<Valor>>& ListasFicha() {
  static const QHash<QString, QList<Valor>> listas = [] {
    IniciarRecursosFicha();
    QFile f(QStringLiteral(":/ediciones/fy%1/informes/ficha.csv").arg(EdicionActual().ejercicio));
    if (!f.open(QIODevice::ReadOnly)) throw Error(err::FicheroNoEncontrado, QStringLiteral("No se encuentra ficha.csv"));
    const TablaCsv t = TablaCsv::Leer(f.readAll(), QStringLiteral("ficha.csv"));
    QHash<QString, QList<Valor>> r;
    for (qsizetype i = 0; i < t.Filas(); ++i)
      r[t.Valor(i, QStringLiteral("informe")).toLower()].push_back(
          {t.Valor(i, QStringLiteral("columna")), t.Valor(i, QStringLiteral("rotulo"))});
    return r;
  }();
  return listas;
}

// How a value prints, from its column in the edition's schema (the computed columns are texts).
struct Forma {
  int ancho;  // twips the value needs
  Qt::Alignment alineacion;
  QString formato;
};

// The columns of a table and the type codes of the catalogue's fields bound to them.
struct Esquema {
  const TablaEdicion* tabla = nullptr;
  QHash<QString, QString> tipos;  // by the column in lower case
};

Forma FormaDe(const Esquema& esquema, const QString& columna) {
  const TablaEdicion* tabla = esquema.tabla;
  static const QHash<QString, int> calculadas = {
      {QStringLiteral("vnom"), 60}, {QStringLiteral("vnomrepre"), 60}, {QStringLiteral("vpi"), 5}, {QStringLiteral("vaeat"), 2}};
  QString tipo = QStringLiteral("TEXT");
  int tamano = 20;
  if (calculadas.contains(columna.toLower())) {
    tamano = calculadas.value(columna.toLower());
  } else if (const ColumnaTabla* c = tabla ? tabla->Columna(columna) : nullptr) {
    tipo = c->tipo;
    tamano = c->tamano;
  }
  if (tipo == u"CURRENCY") return {1300, Qt::AlignRight, kFormatoImporte};
  if (tipo == u"DATETIME") return {900, Qt::AlignHCenter, QStringLiteral("dd/mm/yyyy")};
  if (tipo == u"YESNO") return {450, Qt::AlignHCenter, {}};
  if (tipo == u"MEMO") return {kCelda * kCeldas, Qt::AlignLeft, {}};
  if (tipo != u"TEXT") return {800, Qt::AlignRight, {}};
  // Yes/no answers and one-letter codes are centred: list fields keep their item's code string
  // ("D-Declarante", "Sí").
  if (esquema.tipos.value(columna.toLower()).startsWith(QLatin1String("LA")))
    return {std::clamp(tamano, 2, 20) * 80 + 100, Qt::AlignHCenter, {}};
  if (tamano <= 3) return {450, Qt::AlignHCenter, {}};
  return {std::min(tamano, 70) * 85 + 100, Qt::AlignLeft, {}};
}

ControlInforme Etiqueta(const QString& nombre, const QRect& rect, const QString& texto) {
  ControlInforme c;
  c.nombre = nombre;
  c.tipo = TipoControl::Etiqueta;
  c.rect = rect;
  c.texto = texto;
  c.fuente.fuente = QStringLiteral("Arial");
  c.fuente.puntos = 8;
  c.colorTexto = ColorDesdeWindows(kColorRotulo);
  return c;
}

// Lays the values out on the grid; the regional community's own values are named "Lb"/"Tx" +
// the community code + their number, the others "Label"/"Text" + a number across the report.
class Rejilla {
 public:
  Rejilla(SeccionInforme& banda, Esquema esquema) : banda_(banda), esquema_(std::move(esquema)) {}

  void Encabezado(const QString& texto, const QString& nombre = {}, bool aviso = false) {
    NuevaFila();
    const QRect r(kIzquierda, y_ + 10, kCelda * kCeldas - kSeparacion, kAltoEncabezado - 20);
    ControlInforme c = Etiqueta(nombre.isEmpty() ? QStringLiteral("Etiqueta%1").arg(++etiquetas_) : nombre, r, texto);
    c.fuente.negrita = true;
    if (aviso) {
      c.colorTexto = ColorDesdeWindows(kColorAviso);
      c.alineacion = Qt::AlignHCenter;
    } else {
      c.colorFondo = ColorDesdeWindows(kFondoEncabezado);
      c.fondoOpaco = true;
      c.fuente.puntos = 8.5;
    }
    banda_.controles.push_back(c);
    y_ += kAltoEncabezado;
  }

  void Valor(const QString& columna, const QString& rotulo, const QString& prefijoPropio = {}) {
    const Forma f = FormaDe(esquema_, columna);
    EstiloTexto estilo;
    estilo.fuente = QStringLiteral("Arial");
    estilo.puntos = 8;
    const int rotuloAncho = std::max(kRotulo, int(std::ceil(PaginaTwips::AnchoTexto(rotulo, estilo))) + 60);
    int celdas = 1;
    while (celdas < kCeldas && rotuloAncho + kSeparacion + f.ancho > celdas * kCelda - kSeparacion) ++celdas;
    if (celda_ + celdas > kCeldas) NuevaFila();
    const int x = kIzquierda + celda_ * kCelda;
    const int ancho = celdas * kCelda - kSeparacion;
    const int anchoRotulo = std::min(rotuloAncho, ancho - 400);
    const int anchoCampo = ancho - anchoRotulo - kSeparacion;
    ++numero_;
    const QString n = prefijoPropio.isEmpty() ? QString::number(numero_) : prefijoPropio + QString::number(++propios_).rightJustified(2, u'0');
    banda_.controles.push_back(
        Etiqueta((prefijoPropio.isEmpty() ? QStringLiteral("Label") : QStringLiteral("Lb")) + n,
                 QRect(x, y_ + 12, anchoRotulo, kAltoControl), rotulo));
    ControlInforme c;
    c.nombre = (prefijoPropio.isEmpty() ? QStringLiteral("Text") : QStringLiteral("Tx")) + n;
    c.tipo = TipoControl::Campo;
    c.rect = QRect(x + anchoRotulo + kSeparacion, y_ + 12, anchoCampo, kAltoControl);
    c.columna = columna;
    c.formato = f.formato;
    c.alineacion = f.alineacion;
    c.fuente.fuente = QStringLiteral("Arial");
    c.fuente.puntos = 8;
    c.bordeVisible = true;
    c.colorBorde = ColorDesdeWindows(15189672);
    banda_.controles.push_back(c);
    celda_ += celdas;
    if (celda_ >= kCeldas) NuevaFila();
  }

  // The band ends under a rule that parts one row's values from the next.
  void Cerrar() {
    NuevaFila();
    ControlInforme linea;
    linea.nombre = QStringLiteral("Line1");
    linea.tipo = TipoControl::Linea;
    linea.rect = QRect(kIzquierda, y_ + kMargenBanda, kCelda * kCeldas - kSeparacion, 0);
    linea.colorBorde = ColorDesdeWindows(15189672);
    linea.bordeVisible = true;
    banda_.controles.push_back(linea);
    banda_.alto = y_ + 2 * kMargenBanda;
  }

 private:
  void NuevaFila() {
    if (celda_ > 0) y_ += kFila;
    celda_ = 0;
  }

  SeccionInforme& banda_;
  const Esquema esquema_;
  // Headings are numbered from 101: the frame's own labels (Etiqueta4, Etiqueta9, Etiqueta10)
  // take colour rules of their own by name.
  int y_ = kMargenBanda, celda_ = 0, numero_ = 0, etiquetas_ = 100, propios_ = 0;
};

Esquema EsquemaDeComando(const QString& comando, int comunidad) {
  Esquema e;
  const CatalogoEdicion* cat = CatalogoEdicion::DeEjercicio(EdicionActual().ejercicio);
  if (!cat) return e;
  const ComandoInforme& c = deKwo().Comando(comando);
  e.tabla = cat->Tabla(c.Conexion() == u"ConGen" ? BaseDatos::General : BaseDatos::Detalle, c.Tabla());
  if (!e.tabla) return e;
  for (const CampoCatalogo& f : cat->Campos(e.tabla->formulario))
    if (f.comunidad <= 0 || f.comunidad == comunidad) e.tipos.insert(f.columna.toLower(), f.tipo.trimmed());
  return e;
}

Informe InformeParte(const QString& nombre, const QString& titulo, const QString& comando, int comunidad) {
  Informe informe = InformeEdicion(QStringLiteral("FMarco"));
  informe.nombre = nombre;
  informe.FijarTexto(QLatin1String(Informe::kPagina), QStringLiteral("LbTitulo"), titulo);
  if (nombre.compare(QLatin1String("FContribuyentes"), Qt::CaseInsensitive) == 0)
    if (ControlInforme* e = informe.Control(QLatin1String(Informe::kPagina), QStringLiteral("Etiqueta4")))
      e->nombre = QStringLiteral("Etiqueta10");
  SeccionInforme& banda = *informe.Seccion(QLatin1String(Informe::kDetalle));
  banda.controles.clear();
  Rejilla rejilla(banda, EsquemaDeComando(comando, comunidad));
  const auto& listas = ListasFicha();
  if (comunidad > 0) {
    for (const Valor& v : listas.value(QStringLiteral("fdedauto"))) rejilla.Valor(v.columna, v.rotulo);
    const QString nombreComunidad = NombreComunidadFicha(comunidad);
    if (ComunidadSinDeducciones(comunidad)) {
      rejilla.Encabezado(nombreComunidad + QStringLiteral(" - SIN DEDUCCIONES AUTONOMICAS"), QStringLiteral("Lb0000"), true);
    } else {
      rejilla.Encabezado(NombreEspaciado(nombreComunidad));
    }
  }
  const QString propio = comunidad > 0 ? QString::number(comunidad).rightJustified(2, u'0') : QString();
  for (const Valor& v : listas.value(nombre.toLower())) {
    if (v.columna.isEmpty()) rejilla.Encabezado(v.rotulo);
    else rejilla.Valor(v.columna, v.rotulo, propio);
  }
  rejilla.Cerrar();
  return informe;
}

}  // namespace

const std::array<ParteFicha, 15>& PartesFicha() { return kPartes; }

QStringList NombresInformesFicha() {
  QStringList r{QStringLiteral("FPortada")};
  for (const ParteFicha& p : kPartes)
    if (p.indice != 12) r << QLatin1String(p.informe);
  // The regional reports follow the parts, as the file's release lists them.
  for (int i = 1; i <= 19; ++i) r << QStringLiteral("FDedAuto") + QString::number(i).rightJustified(2, u'0');
  return r;
}

QString NombreComunidadFicha(int comunidad) {
  return comunidad >= 1 && comunidad <= 19 ? QLatin1String(kComunidades[comunidad - 1]) : QString();
}

QString NombreEspaciado(const QString& nombre) {
  QStringList palabras;
  for (const QString& p : nombre.split(u' ', Qt::SkipEmptyParts)) {
    QStringList letras;
    for (QChar c : p) letras << QString(c);
    palabras << letras.join(u' ');
  }
  return u' ' + palabras.join(QStringLiteral("   ")) + u' ';
}

bool ComunidadSinDeducciones(int comunidad) {
  return comunidad == 14 || comunidad == 15 || comunidad == 18 || comunidad == 19;
}

QString ComandoInformeFicha(const QString& nombre) {
  if (nombre.compare(QLatin1String("FPortada"), Qt::CaseInsensitive) == 0) return QStringLiteral("Contribuyentes");
  if (const int c = ComunidadDeInforme(nombre)) return QStringLiteral("DedAuto") + QString::number(c).rightJustified(2, u'0');
  for (const ParteFicha& p : kPartes)
    if (p.indice != 12 && nombre.compare(QLatin1String(p.informe), Qt::CaseInsensitive) == 0) return QLatin1String(p.comando);
  return {};
}

Informe InformeFicha(const QString& nombre) {
  const QString comando = ComandoInformeFicha(nombre);
  if (comando.isEmpty())
    throw Error(jet::err::ElementoNoEncontrado, QStringLiteral("Elemento no encontrado en esta colección: ") + nombre);
  if (nombre.compare(QLatin1String("FPortada"), Qt::CaseInsensitive) == 0) return InformeEdicion(QStringLiteral("FPortada"));
  if (const int c = ComunidadDeInforme(nombre))
    return InformeParte(QStringLiteral("FDedAuto") + QString::number(c).rightJustified(2, u'0'), U8(kPartes[12].titulo),
                        comando, c);
  for (const ParteFicha& p : kPartes)
    if (nombre.compare(QLatin1String(p.informe), Qt::CaseInsensitive) == 0)
      return InformeParte(QLatin1String(p.informe), U8(p.titulo), comando, 0);
  return {};
}

}  // namespace vex
