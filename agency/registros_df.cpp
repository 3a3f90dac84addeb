#include "agency/registros_df.h"

#include <QRegularExpression>

#include "entry/engine/valores_nuevo.h"
#include "platform/base/error.h"
#include "platform/base/informe_errores.h"
#include "platform/ui/mensajes.h"
#include "agency/traspaso.h"

namespace vex {

namespace {

const QString kFormulario = QStringLiteral("DatosFiscales");

bool EnLista(const QString& t, std::initializer_list<const char*> lista) {
  for (const char* c : lista)
    if (t == QLatin1String(c)) return true;
  return false;
}

}  // namespace

const std::array<TablaTraspaso, kTablasTraspaso>& FicherosTraspaso() {
  static const std::array<TablaTraspaso, kTablasTraspaso> t = {{{"Actividades Agrarias", "Agrarias"},
                                                                {"Deducciones Cuota", "DedCuota"},
                                                                {"Actividades Directas", "Directa"},
                                                                {"Actividades Estimacion Objetiva", "Modulos"},
                                                                {"Ganancias Patrimoniales", "IncrePat"},
                                                                {"Capital Inmobiliario", "Inmobiliario"},
                                                                {"Capital Mobiliario", "Mobiliario"},
                                                                {"Importes Pendientes", "Pendientes"},
                                                                {"Reducciones Base", "Reducciones"},
                                                                {"Rendimientos Trabajo", "Trabajo"},
                                                                {"Contribuyentes", ""},
                                                                {"MiembrosUF", "MiembrosUF"},
                                                                {"Autonomicas09", "DedAuto"},
                                                                {"Autonomicas01", "DedAuto"},
                                                                {"Cotizaciones", ""}}};
  return t;
}

int NumeroFichero(const QString& tipo) {
  struct Entrada {
    int indice;
    std::initializer_list<const char*> tipos;
  };
  static const Entrada mapa[] = {
      {-1, {"AG", "AT", "AR", "CT", "CTP"}},
      {1, {"DN", "PHD"}},
      {2, {"RTC", "PF"}},
      {3, {"MO"}},
      {4, {"FIE", "FIC", "RTB", "EV", "DS", "TVD", "ZTV", "AY"}},
      {5, {"UR", "EAB", "EAE"}},
      {6, {"CB", "LT", "REA", "REG", "RI", "SG", "TV"}},
      {7, {"DMG", "FID", "ZD1", "ZD2", "CU", "PDB", "PDC", "PDD", "PDE", "PDF", "PDG", "PDH", "PDI", "PDJ", "PDK"}},
      {8, {"PP"}},
      {9, {"RTA", "RTD", "ERT"}},
      {10, {"DOM", "DG", "DI", "TI", "FA", "FN"}},
      {11, {"DE", "AS", "ZDM", "DM"}},
      {12, {"CC"}},
      {14, {"COD"}},
  };
  for (const Entrada& e : mapa)
    if (EnLista(tipo, e.tipos)) return e.indice;
  return 0;
}

int IndiceFicheroDF(const QStringList& lista, const QString& nombre) {
  const QString buscado = nombre.toUpper();
  for (int i = 0; i < lista.size(); ++i)
    if (lista[i].toUpper() == buscado) return i;
  return -1;
}

QString CortarString(const QString& texto, int twips, const std::function<int(const QString&)>& anchoPixeles) {
  if (texto.trimmed().isEmpty()) return texto;
  const int ancho = Pixeles(twips);
  QString t = texto;
  while (!t.isEmpty() && anchoPixeles(t) > ancho) t.chop(1);
  while (anchoPixeles(t) < ancho) t += u' ';
  return t;
}

const std::vector<TipoDF>& TiposDF() {
  static const std::vector<TipoDF> tipos = [] {
    std::vector<TipoDF> v;
    for (auto familia : {&TiposTrabajo, &TiposTitulares, &TiposMaternidad, &TiposPendientes, &TiposMobiliario,
                         &TiposGanancias, &TiposInmuebles, &TiposDeducciones})
      for (TipoDF& t : familia()) v.push_back(std::move(t));
    return v;
  }();
  return tipos;
}

InterpretacionDF::InterpretacionDF(EstadoImportacion& estado, const LecturaDF& lectura, jet::Database& detalle,
                                   jet::Database& general, std::function<int(const QString&)> anchoPixeles)
    : estado_(estado), lectura_(lectura), detalle_(detalle), general_(general), ancho_(std::move(anchoPixeles)) {}

bool InterpretacionDF::Presentar() {
  PunteroEspera();
  try {
    for (int i = 0; i < kTablasTraspaso; ++i) {
      jet::Database& db = i == kTablaContribuyentes ? general_ : detalle_;
      const QString tabla = QString::fromUtf8(FicherosTraspaso()[size_t(i)].tabla);
      tablas_[size_t(i)] = db.OpenRecordset(tabla, jet::dbOpenTable);
      tablas_[size_t(i)].SetIndex(i == kTablaContribuyentes ? QStringLiteral("Principal")
                                                             : NombreIndicePrimario(db.TableDefs()[tabla]));
    }
    contadorTrabajo = {};
    contadorResto = contadorClaveC = contadorConyugeDF = 0;
    // A code that exists sends no "TI00001": its declarant is the one the window holds.
    nifDeclaranteDF = estado_.nifDeclarante;
    nifConyugeDF.clear();
    estado_.descendientesImportados = false;
    Pasada(true);
    if (estado_.hayConyuge) CopiarConyugeRegistrado(*this);
    Pasada(false);
  } catch (const std::exception& e) {
    CerrarTablas();
    claveRegistro_.clear();
    PunteroNormal();
    TratarError(kFormulario, QStringLiteral("DF_Presentar()"), ErrorDesde(e));
    return false;
  }
  PunteroNormal();
  CerrarTablas();
  claveRegistro_.clear();
  // The spouse's row comes from the identity records: only where they are interpreted does the
  // lack of one say that the agency does not know the declarant as married.
  bool identidad = false;
  for (const TipoDF& t : TiposDF()) identidad = identidad || t.tipo == u"TI";
  estado_.conyugeNoCasado = identidad && estado_.hayConyuge && contadorConyugeDF == 0;
  return true;
}

void InterpretacionDF::Pasada(bool primera) {
  for (const RegistroDF& r : lectura_.registros) {
    if (r.tipo.trimmed().isEmpty()) break;
    const QChar clase = r.linea.isEmpty() ? QChar() : r.linea[0];
    if (primera ? clase != u'3' : clase != u'1' && clase != u'2') continue;
    claveRegistro_ = TrozoDF(r.linea, 2, 7);
    const int indice = NumeroFichero(r.tipo);
    if (indice < 1) continue;
    const TipoDF* tipo = nullptr;
    for (const TipoDF& t : TiposDF())
      if (t.tipo == r.tipo) tipo = &t;
    if (!tipo) continue;
    if (tipo->filaDelMarco) NuevaFila(indice);
    tipo->interpretar(*this, r);
    if (tipo->filaDelMarco) {
      IniCampos(indice);
      Grabar(indice);
      AnadirLinea(r, tipo->clase, indice);
    }
  }
}

void InterpretacionDF::CerrarTablas() {
  for (jet::Recordset& rs : tablas_) {
    try {
      if (rs.IsOpen()) {
        if (rs.EditMode() != jet::dbEditNone) rs.CancelUpdate();
        rs.Close();
      }
    } catch (const std::exception&) {
    }
  }
}

Currency InterpretacionDF::AeatNum(const QString& texto, const QString& clase) {
  QString t = texto.toUpper().trimmed();
  if (t.isEmpty()) t = QStringLiteral("0");
  const bool negativo = t.contains(u'-');
  t.replace(u'-', u'0');
  t.replace(u'N', u'-');
  static const QRegularExpression numero(QStringLiteral("^[-+]?(\\d+\\.?\\d*|\\.\\d+)$"));
  if (!numero.match(t).hasMatch()) {
    MsgBox(QStringLiteral("Registro  ") + claveRegistro_ + QStringLiteral("\n\nEl valor '") + t +
               QStringLiteral("' no es numérico."),
           mb::Informacion, QStringLiteral("Información"));
    return {};
  }
  double v = t.toDouble();
  if (negativo) v = -v;
  return Currency::DesdeDouble(clase == u"D" ? v / 100.0 : v);
}

int InterpretacionDF::Pequeno(const RegistroDF& r, int p, int n) const {
  return (QStringLiteral("0") + Texto(r, p, n)).toInt();
}

std::optional<QString> InterpretacionDF::Fecha(const RegistroDF& r, int p, int n) const {
  const QString t = Texto(r, p, n);
  if (t.isEmpty() || t == u"00000000") return std::nullopt;
  return RatornaFecha(t);
}

jet::Recordset& InterpretacionDF::Tabla(int indice) { return tablas_.at(size_t(indice)); }

void InterpretacionDF::NuevaFila(int indice) {
  jet::Recordset& rs = Tabla(indice);
  if (rs.EditMode() != jet::dbEditNone) rs.CancelUpdate();
  rs.AddNew();
  rs.SetField(QStringLiteral("Codigo"), estado_.codigo);
  if (const QString form = QString::fromUtf8(FicherosTraspaso()[size_t(indice)].formulario); !form.isEmpty())
    IniValoresRegNuevo(form, rs);
}

bool InterpretacionDF::EditarFila(int indice, long contador) {
  jet::Recordset& rs = Tabla(indice);
  if (rs.EditMode() != jet::dbEditNone) rs.CancelUpdate();
  rs.Seek(QStringLiteral("="), {estado_.codigo, contador});
  if (rs.NoMatch()) return false;
  rs.Edit();
  return true;
}

void InterpretacionDF::Poner(int indice, const QString& columna, const jet::Valor& valor) {
  jet::Recordset& rs = Tabla(indice);
  const bool vacio = valor.clase() == jet::Valor::Clase::Texto && valor.AsString().isEmpty();
  rs.SetField(columna, vacio && !rs.Fields()[columna].AllowZeroLength() ? jet::Valor(jet::Null) : valor);
}

void InterpretacionDF::Sumar(int indice, const QString& columna, Currency importe) {
  jet::Recordset& rs = Tabla(indice);
  const jet::Valor v = rs[columna];
  rs.SetField(columna, (v.EsNulo() ? Currency() : v.AsCurrency()) + importe);
}

void InterpretacionDF::IniCampos(int indice) {
  jet::Recordset& rs = Tabla(indice);
  for (const jet::Field& f : rs.Fields()) {
    if (f.Name().startsWith(QStringLiteral("S_"), Qt::CaseInsensitive) || (f.Attributes() & jet::dbAutoIncrField)) continue;
    if (!rs[f.Name()].EsNulo()) continue;
    switch (f.Type()) {
      case jet::dbBoolean: case jet::dbByte: case jet::dbInteger: case jet::dbLong:
      case jet::dbCurrency: case jet::dbSingle: case jet::dbDouble:
        rs.SetField(f.Name(), 0);
        break;
      case jet::dbText: case jet::dbMemo:
        if (f.AllowZeroLength()) rs.SetField(f.Name(), QString());
        break;
      default:
        break;
    }
  }
}

long InterpretacionDF::Grabar(int indice) {
  jet::Recordset& rs = Tabla(indice);
  const long contador = rs.Fields().IndexOf(QStringLiteral("Contador")) >= 0 ? long(rs[QStringLiteral("Contador")].AsLong()) : 0;
  rs.Update();
  return contador;
}

void InterpretacionDF::AnadirLinea(const RegistroDF& r, const QString& clase, int indiceTabla) {
  lineas_ << QStringLiteral("       ") + r.Letra() + u'\t' + CortarString(clase, 4500, ancho_) + u'\t' + r.descripcion;
  if (indiceTabla >= 0) AnadirFichero(indiceTabla);
}

void InterpretacionDF::AnadirFichero(int indiceTabla) {
  const QString tabla = QString::fromUtf8(FicherosTraspaso()[size_t(indiceTabla)].tabla);
  if (IndiceFicheroDF(ficheros_, tabla) < 0) ficheros_ << tabla;
}

}  // namespace vex
