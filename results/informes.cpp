#include "results/informes.h"

#include "editions/edicion.h"
#include "entry/engine/pantalla_mnt.h"
#include "platform/base/error.h"
#include "platform/base/texto_es.h"
#include "platform/print/vista_informe.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/colores.h"
#include "shell/errores.h"
#include "shell/presentar_error.h"

static void IniciarRecursosInformes() { Q_INIT_RESOURCE(informes); }

namespace vex {

namespace {

const QString kConGen = QStringLiteral("ConGen"), kConKwo = QStringLiteral("ConKwo"), kConTmp = QStringLiteral("ConTmp");

// The value of a record set's field as a report prints it.
ValorInforme ValorDe(const jet::Valor& v) {
  using C = jet::Valor::Clase;
  switch (v.clase()) {
    case C::Nulo:
    case C::Binario: return {};
    case C::Booleano:
    case C::Entero:
    case C::Doble: return v.AsDouble();
    case C::Moneda: return v.AsCurrency();
    case C::Fecha: return v.AsDateTime();
    case C::Texto: return v.AsString();
  }
  return {};
}

QString TextoDe(const jet::Recordset& rs, int indice) {
  return indice >= 0 ? rs.Field(indice).Texto() : QString();
}

}  // namespace

// ---- Commands ----

ComandoInforme::ComandoInforme(QString nombre, QString conexion, QString tabla, QStringList calculadas)
    : nombre_(std::move(nombre)), conexion_(std::move(conexion)), tabla_(std::move(tabla)), calculadas_(std::move(calculadas)) {}

jet::Database& ComandoInforme::Base() const {
  if (conexion_ == kConGen) return BDGeneral;
  if (conexion_ == kConKwo) return BDRenta;
  return BDTemporal;
}

void ComandoInforme::Abrir(const QString& codigo) {
  if (PorCodigo())
    AbrirConSentencia(QStringLiteral("SELECT * FROM [") + tabla_ + QStringLiteral("] WHERE Codigo = ?"), {codigo});
  else
    AbrirConSentencia(QStringLiteral("SELECT * FROM [") + tabla_ + QStringLiteral("]"));
}

void ComandoInforme::AbrirConSentencia(const QString& sql, const jet::Parametros& parametros) {
  Cerrar();
  rs_ = Base().OpenRecordset(sql, jet::dbOpenSnapshot, 0, parametros);
}

void ComandoInforme::Cerrar() {
  if (rs_.IsOpen()) rs_.Close();
  rs_ = jet::Recordset();
}

TablaInforme ComandoInforme::Datos() {
  QStringList columnas;
  const jet::Fields& campos = rs_.Fields();
  for (const jet::Field& f : campos) columnas << f.Name();
  QStringList faltan;
  for (const QString& c : calculadas_)
    if (campos.IndexOf(c) < 0) faltan << c;
  TablaInforme t(columnas + faltan);
  const auto indice = [&](const char* n) { return campos.IndexOf(QLatin1String(n)); };
  const int aeat = indice("AEAT"), ap1 = indice("Apellido1"), ap2 = indice("Apellido2"), nombre = indice("Nombre"),
            rap1 = indice("RepresentanteApellido1"), rap2 = indice("RepresentanteApellido2"),
            rnombre = indice("RepresentanteNombre"), periodo = indice("PeriodoImpositivo");
  if (rs_.RecordCount() > 0) rs_.MoveFirst();
  for (; !rs_.Eof(); rs_.MoveNext()) {
    const int fila = t.NuevaFila();
    for (int i = 0; i < campos.Count(); ++i) t.Fijar(fila, i, ValorDe(rs_.Field(i)));
    for (const QString& c : faltan) {
      QString v;
      if (c == u"vAEAT") {
        v = aeat >= 0 && !rs_.Field(aeat).EsNulo() && rs_.Field(aeat).AsLong() == 1 ? QStringLiteral("Sí")
                                                                                     : QStringLiteral("No");
      } else if (c == u"vNom") {
        v = TextoDe(rs_, ap1) + u' ' + TextoDe(rs_, ap2) + QStringLiteral(", ") + TextoDe(rs_, nombre);
      } else if (c == u"vNomRepre") {
        v = TextoDe(rs_, rap1) + u' ' + TextoDe(rs_, rap2) + QStringLiteral(", ") + TextoDe(rs_, rnombre);
      } else if (c == u"vPI") {
        if (periodo >= 0 && !rs_.Field(periodo).EsNulo()) v = FormatoFecha(rs_.Field(periodo).AsDate(), u"dd-mm");
      }
      t.Fijar(fila, c, v);
    }
  }
  return t;
}

EntornoInformes::EntornoInformes() {
  const QStringList aeat{QStringLiteral("vAEAT")};
  comandos_.emplace_back(QStringLiteral("Contribuyentes"), kConGen, QStringLiteral("Contribuyentes"),
                         QStringList{QStringLiteral("vNom"), QStringLiteral("vNomRepre"), QStringLiteral("vPI")});
  comandos_.emplace_back(QStringLiteral("MiembrosUF"), kConKwo, QStringLiteral("MiembrosUF"),
                         QStringList{QStringLiteral("vNom")});
  const std::pair<const char*, const char*> conAeat[] = {
      {"Trabajo", "Rendimientos Trabajo"},
      {"Inmobiliario", "Capital Inmobiliario"},
      {"Mobiliario", "Capital Mobiliario"},
      {"Directa", "Actividades Directas"},
      {"Modulos", "Actividades Estimacion Objetiva"},
      {"Agrarias", "Actividades Agrarias"},
      {"TransFiscal", "Transparencia Fiscal"},
      {"Ganancias", "Ganancias Patrimoniales"},
      {"Reducciones", "Reducciones Base"},
      {"DedCuota", "Deducciones Cuota"},
  };
  for (const auto& [nombre, tabla] : conAeat)
    comandos_.emplace_back(QLatin1String(nombre), kConKwo, QString::fromUtf8(tabla), aeat);
  comandos_.emplace_back(QStringLiteral("OtrosDatos"), kConKwo, QStringLiteral("Datos Patrimoniales"), QStringList());
  comandos_.emplace_back(QStringLiteral("Pendientes"), kConKwo, QStringLiteral("Importes Pendientes"), QStringList());
  for (int i = 1; i <= 19; ++i) {
    const QString n = QString::number(i).rightJustified(2, u'0');
    comandos_.emplace_back(QStringLiteral("DedAuto") + n, kConKwo, QStringLiteral("Autonomicas") + n, QStringList());
  }
  comandos_.emplace_back(QStringLiteral("ResDecla"), kConTmp, QStringLiteral("ResultadosDeclaraciones"), QStringList());
}

ComandoInforme& EntornoInformes::Comando(const QString& nombre) {
  for (ComandoInforme& c : comandos_)
    if (c.Nombre().compare(nombre, Qt::CaseInsensitive) == 0) return c;
  throw Error(jet::err::ElementoNoEncontrado, QStringLiteral("Elemento no encontrado en esta colección: ") + nombre);
}

void EntornoInformes::CerrarTodos() {
  for (ComandoInforme& c : comandos_) {
    try {
      c.Cerrar();
    } catch (const std::exception&) {
    }
  }
}

EntornoInformes& deKwo() {
  static EntornoInformes entorno;
  return entorno;
}

// ---- Definitions ----

Informe InformeEdicion(const QString& nombre) {
  IniciarRecursosInformes();
  return CargarInforme(QStringLiteral(":/ediciones/fy%1/informes/%2.rpt").arg(EdicionActual().ejercicio).arg(nombre));
}

// ---- Colours ----

QColor ColorTituloInforme() { return ColorResalte; }

void FormatearInforme(Informe& informe, const QString& codigo) {
  const QString lb = QStringLiteral("lb") + codigo.toLower(), tx = QStringLiteral("tx") + codigo.toLower();
  const QColor blanco = Qt::white, negro = Qt::black;
  if (ControlInforme* t = informe.Control(QLatin1String(Informe::kPagina), QStringLiteral("LbTitulo")))
    t->colorTexto = ColorTituloInforme();
  for (SeccionInforme& s : informe.secciones)
    for (ControlInforme& c : s.controles) {
      const QString p = c.nombre.left(4).toLower();
      if (p == u"lbti") continue;
      if (p == u"form") {
        c.colorBorde = c.colorFondo = ColorTema2;
        c.fondoOpaco = true;
        c.bordeVisible = false;
      } else if (p == u"lbco") {
        c.colorTexto = negro;
        c.colorFondo = ColorTema2;
        c.fondoOpaco = true;
      } else if (p == u"labe" || p == u"etiq" || p == u"lbem" || p == lb) {
        c.fuente.cursiva = false;
        c.colorTexto = c.colorTexto == blanco ? negro : ColorTema3;
        if (ColorAWindows(c.colorFondo) == 15323558 && c.nombre.compare(QLatin1String("etiqueta4"), Qt::CaseInsensitive) != 0) {
          c.colorFondo = c.colorBorde = ColorTema4;
          c.colorTexto = negro;
        }
      } else if (p == u"text" || p == tx) {
        c.colorTexto = negro;
        c.colorBorde = ColorTema5;
        c.colorFondo = blanco;
      }
    }
  if (ControlInforme* e = informe.Control(QLatin1String(Informe::kPagina), QStringLiteral("Etiqueta10")))
    e->colorTexto = ColorTema1;
}

void ColorearListado(Informe& informe, int encabezados, const QStringList& segundoColor) {
  const QString pagina = QLatin1String(Informe::kPagina);
  if (ControlInforme* t = informe.Control(pagina, QStringLiteral("LbTitulo"))) t->colorTexto = ColorTituloInforme();
  for (int i = 0; i < encabezados; ++i)
    if (ControlInforme* l = informe.Control(pagina, QStringLiteral("Label") + QString::number(i)))
      l->colorTexto = ColorTituloInforme();
  for (const QString& n : segundoColor)
    if (ControlInforme* l = informe.Control(pagina, n)) l->colorTexto = ColorTema2;
  if (ControlInforme* f = informe.Control(pagina, QStringLiteral("Forma4"))) {
    f->colorFondo = ColorTema5;
    f->fondoOpaco = true;
  }
  if (ControlInforme* f = informe.Control(pagina, QStringLiteral("Forma5"))) {
    f->colorBorde = ColorTituloInforme();
    f->bordeVisible = true;
  }
  if (ControlInforme* f = informe.Control(QLatin1String(Informe::kPiePagina), QStringLiteral("Forma1"))) {
    f->colorFondo = ColorTema2;
    f->fondoOpaco = true;
  }
}

void AgregarFormatosExportacion(Informe& informe) {
  informe.formatos.clear();
  // The export writes the page in Windows-1252 (ExportarHtml): the head says so, or a spreadsheet
  // or browser reads the accented letters in a code page of its own choosing.
  informe.formatos.push_back({QStringLiteral("RptXls"), FormatoExportacion::Html,
                              QStringLiteral("Documento Excel (*.xls)"), QStringLiteral("*.XLS"),
                              QStringLiteral("<HTML>\r\n<HEAD>\r\n"
                                             "<META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\r\n"
                                             "<TITLE>") +
                                  QLatin1String(kClaveTituloPlantilla) + QStringLiteral("</TITLE>\r\n</HEAD>\r\n<BODY>\r\n") +
                                  QLatin1String(kClaveCuerpoPlantilla) + QStringLiteral("\r\n</BODY>\r\n</HTML>")});
  informe.formatos.push_back({QStringLiteral("RptDoc"), FormatoExportacion::Texto,
                              QStringLiteral("Documento Word (*.doc)"), QStringLiteral("*.DOC"), QString()});
}

// ---- Showing ----

void MostrarListado(Informe& informe, const DatosInforme& datos, const QString& rutina) {
  if (const ControlInforme* t = informe.Control(QLatin1String(Informe::kPagina), QStringLiteral("LbTitulo")))
    informe.caption = informe.tag = t->texto;
  informe.FijarTexto(QLatin1String(Informe::kPiePagina), QStringLiteral("LbEmpresa"), NombreDespacho());
  AgregarFormatosExportacion(informe);
  VistaInforme vista(informe, datos);
  vista.AlFallar = [rutina](const Error& e) { TratarError(QStringLiteral("Rutinas Impreso"), rutina, e); };
  AjustarFormInforme(vista, 0, 0, false);
  PunteroNormal();
  MostrarModal(vista);
}

}  // namespace vex
