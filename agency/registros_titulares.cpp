// The taxpayer and the family members: the register row of a new code ("TI00001", "DOM",
// "DG", "DI", "FA", "FN"), the spouse ("TI" of another key, its "DI"), the descendants ("DE")
// and the ascendants ("AS"); and the copy of the registered spouse before the second pass.
#include "agency/registros_df.h"

#include "agency/traspaso.h"
#include "calc/core/ley.h"
#include "editions/edicion.h"
#include "shell/bases_datos.h"
#include "shell/consultas.h"
#include "shell/ficheros_aeat.h"

namespace vex {

namespace {

constexpr int kMiembros = 11;
constexpr int kContribuyentes = kTablaContribuyentes;
const QString kClaseContribuyente = QStringLiteral("Datos del titular: Contribuyente");
const QString kClaseConyuge = QStringLiteral("Datos del titular: Cónyuge");
const QString kClaseDescendiente = QStringLiteral("Descendiente");
const QString kClaseAscendiente = QStringLiteral("Ascendiente");
const QString kConyuge = QStringLiteral("Cónyuge");

const LeyImportacion& Importacion() { return LeyDeEjercicio(EdicionActual().ejercicio)->importacion; }

// The agency's disability keys: the degree (severe or not) and the help of a third person.
struct Discapacidad {
  const char* clave;
  bool severa;
  bool ayuda;
};
constexpr Discapacidad kDiscapacidades[] = {{"1", false, false}, {"2", false, true}, {"3", true, false}};

struct Iglesia {
  const char* clave;
  const char* valor;
};
constexpr Iglesia kIglesias[] = {
    {"10", "1-Colabora con Iglesia"}, {"01", "2-Otros fines sociales"}, {"11", "3-Colabora con ambas"}};

QString IglesiaDe(const QString& clave) {
  for (const Iglesia& i : kIglesias)
    if (clave == QLatin1String(i.clave)) return QString::fromUtf8(i.valor);
  return QStringLiteral("0-No colabora");
}

int Ejercicio() { return EdicionActual().ejercicio; }

// Alive in the fiscal year: no death date, or one after the year.
bool VivoEnEjercicio(const QString& fallecimiento) {
  const QString f = fallecimiento.trimmed();
  return f.isEmpty() || f == u"00000000" || f.left(4).toInt() > Ejercicio();
}

// A row that had no degree takes the key's; one that had, only the help of a third person.
void PonerDiscapacidad(InterpretacionDF& d, int tabla, const QString& clave) {
  jet::Recordset& rs = d.Tabla(tabla);
  const jet::Valor actual = rs[QStringLiteral("Discapacidad")];
  const bool sinGrado = actual.EsNulo() || actual.AsLong() <= 0;
  if (!sinGrado) {
    if (clave == u"2") d.Poner(tabla, QStringLiteral("AyudaTercerasPersonas"), QStringLiteral("Sí"));
    return;
  }
  int grado = 0;
  bool ayuda = false;
  for (const Discapacidad& x : kDiscapacidades)
    if (clave == QLatin1String(x.clave))
      grado = x.severa ? Importacion().discapacidadSevera : Importacion().discapacidad, ayuda = x.ayuda;
  d.Poner(tabla, QStringLiteral("Discapacidad"), grado);
  d.Poner(tabla, QStringLiteral("AyudaTercerasPersonas"), ayuda ? QStringLiteral("Sí") : QStringLiteral("No"));
}

// The three name columns: surnames cut to 20 characters and the name to 15, but the register's
// first surname, which is stored whole.
void PonerNombre(InterpretacionDF& d, int tabla, const QString& completo, bool normalizar) {
  QString a1, a2, n;
  SepararApellidosNombre(completo, a1, a2, n);
  if (normalizar) {
    a1 = NormalizarTexto(a1);
    a2 = NormalizarTexto(a2);
    n = NormalizarTexto(n);
  }
  d.Poner(tabla, QStringLiteral("Apellido1"), tabla == kContribuyentes ? a1.trimmed() : a1.left(20).trimmed());
  d.Poner(tabla, QStringLiteral("Apellido2"), a2.left(20).trimmed());
  d.Poner(tabla, QStringLiteral("Nombre"), n.left(15).trimmed());
}

void PonerFecha(InterpretacionDF& d, int tabla, const QString& columna, const RegistroDF& r, int p) {
  if (const std::optional<QString> f = d.Fecha(r, p, 8)) d.Poner(tabla, columna, *f);
}

QString SexoDe(const QString& t) { return t == u"M" ? QStringLiteral("M-Mujer") : QStringLiteral("H-Hombre"); }

// The bank account of a "TI" record into the five columns ending in the suffix.
void PonerCuenta(InterpretacionDF& d, int tabla, const RegistroDF& r, const QString& sufijo) {
  const QString c = d.Texto(r, 111, 34);
  d.Poner(tabla, "BancoIBAN" + sufijo, c.mid(0, 4).trimmed());
  d.Poner(tabla, "BancoEntidad" + sufijo, c.mid(4, 4).trimmed());
  d.Poner(tabla, "BancoOficina" + sufijo, c.mid(8, 4).trimmed());
  d.Poner(tabla, "BancoDC" + sufijo, c.mid(12, 2).trimmed());
  d.Poner(tabla, "BancoCuenta" + sufijo, c.mid(14, 10).trimmed());
}

// The person fields of a "TI" record; its NIF.
QString PonerPersona(InterpretacionDF& d, int tabla, const RegistroDF& r) {
  const QString nif = TrozoDF(r.linea, 20, 9);
  d.Poner(tabla, QStringLiteral("NIF"), nif);
  PonerNombre(d, tabla, d.Texto(r, 29, 60), false);
  PonerDiscapacidad(d, tabla, d.Texto(r, 89, 1));
  PonerFecha(d, tabla, QStringLiteral("FechaNacimiento"), r, 91);
  d.Poner(tabla, QStringLiteral("Sexo"), SexoDe(d.Texto(r, 99, 1)));
  d.Poner(tabla, QStringLiteral("ComunidadAutonoma"), TrozoDF(r.linea, 109, 2));
  d.Poner(tabla, QStringLiteral("Iglesia"), IglesiaDe(TrozoDF(r.linea, 190, 2)));
  return nif;
}

// The register row of the code, created with the values of a new taxpayer when missing; true
// when it was created.
bool SituarContribuyenteDF(InterpretacionDF& d) {
  jet::Recordset& rs = d.Tabla(kContribuyentes);
  if (rs.EditMode() != jet::dbEditNone) rs.CancelUpdate();
  const EstadoImportacion& e = d.Estado();
  rs.Seek(QStringLiteral("="), {e.codigo});
  if (!rs.NoMatch()) {
    rs.Edit();
    return false;
  }
  rs.AddNew();
  const std::pair<const char*, const char*> valores[] = {
      {"EstadoCivil", "S-Soltero"},        {"EstadoDeclaracionIRPF", "0-Sin Listar"},
      {"Iglesia", "0-No colabora"},        {"Siglas", "CL"},
      {"TipoVia", "CALLE"},                {"TributacionIRPF", "."},
      {"RegimenEconomico", "."},           {"FraccionaPago", "0-No fracciona"},
      {"ForzarImprimirPatrimonio", "Sí"},  {"CompensacionConyuges", "No"},
      {"RepresentanteSiglas", "CL"},       {"Sexo", "H-Hombre"},
      {"Solicitud", "."},                  {"HojaRectificacion", "No"},
      {"CambioDomicilio", "No"},           {"AyudaTercerasPersonas", "No"},
      {"DomiciliaPago", "No"},             {"Domicilia2Pago", "No"},
      {"Nacionalidad", "0-No consta"},     {"CategoriaFamiliaNumerosa", "."},
      {"TributaPatrimonio", "0"},          {"NormativaEstatal", "No"},
      {"PermanenteNIF", "No"}};
  d.Poner(kContribuyentes, QStringLiteral("Codigo"), e.codigo);
  for (const auto& [columna, valor] : valores) d.Poner(kContribuyentes, QString::fromUtf8(columna), QString::fromUtf8(valor));
  d.Poner(kContribuyentes, QStringLiteral("Apl2"), 1);
  d.Poner(kContribuyentes, QStringLiteral("BorradorDeclarante"), e.refDeclarante);
  d.Poner(kContribuyentes, QStringLiteral("BorradorConyuge"), e.refConyuge);
  return true;
}

// Saved; a created row gets its list line, described by the declarant's name.
void GrabarContribuyente(InterpretacionDF& d, const RegistroDF& r, bool creado) {
  d.IniCampos(kContribuyentes);
  d.Grabar(kContribuyentes);
  if (!creado) return;
  RegistroDF linea = r;
  linea.descripcion = d.Lectura().nombreTitular;
  d.AnadirLinea(linea, kClaseContribuyente, kContribuyentes);
}

void TiDeclarante(InterpretacionDF& d, const RegistroDF& r) {
  const bool creado = SituarContribuyenteDF(d);
  PonerCuenta(d, kContribuyentes, r, QStringLiteral("2"));
  d.nifDeclaranteDF = PonerPersona(d, kContribuyentes, r);
  GrabarContribuyente(d, r, creado);
}

void TiConyuge(InterpretacionDF& d, const RegistroDF& r) {
  if (!VivoEnEjercicio(TrozoDF(r.linea, 101, 8))) return;
  d.NuevaFila(kMiembros);
  d.contadorConyugeDF = long(d.Tabla(kMiembros)[QStringLiteral("Contador")].AsLong());
  d.Poner(kMiembros, QStringLiteral("Parentesco"), kConyuge);
  PonerCuenta(d, kMiembros, r, QString());
  d.Poner(kMiembros, QStringLiteral("FechaValidezNIF"), d.Estado().validezConyuge);
  d.nifConyugeDF = PonerPersona(d, kMiembros, r);
  PonerFecha(d, kMiembros, QStringLiteral("FechaFallecimiento"), r, 101);
  d.IniCampos(kMiembros);
  d.Grabar(kMiembros);
  d.AnadirLinea(r, kClaseConyuge, kMiembros);
}

void Ti(InterpretacionDF& d, const RegistroDF& r) {
  if (TrozoDF(r.linea, 4, 5) == u"00001") TiDeclarante(d, r);
  else TiConyuge(d, r);
}

void Dom(InterpretacionDF& d, const RegistroDF& r) {
  const bool creado = SituarContribuyenteDF(d);
  if (d.Texto(r, 10, 2) == u"20") {
    struct Campo {
      int p, n;
      const char* columna;
      bool ultimos2;
    };
    static const Campo campos[] = {{12, 5, "TipoVia", false},       {22, 40, "Domicilio", false},
                                   {97, 3, "TipoNumeracion", false}, {100, 5, "Numero", false},
                                   {105, 3, "Calificador", false},   {108, 3, "bloque", false},
                                   {111, 3, "Portal", false},        {114, 3, "Escalera", true},
                                   {117, 3, "Piso", true},           {120, 3, "Puerta", true},
                                   {123, 25, "OtrosDatosHabitual", false}, {163, 30, "Municipio", false},
                                   {193, 5, "CodigoPostal", false},  {198, 5, "CodigoPoblacion", false},
                                   {203, 30, "Poblacion", false},    {235, 20, "Provincia", false}};
    for (const Campo& c : campos) {
      const QString t = d.Texto(r, c.p, c.n);
      d.Poner(kContribuyentes, QString::fromUtf8(c.columna), c.ultimos2 ? t.right(2) : t);
    }
  } else {
    d.Poner(kContribuyentes, QStringLiteral("Email"), d.Texto(r, 132, 50));
    d.Poner(kContribuyentes, QStringLiteral("PaisResidencia"), d.Texto(r, 302, 2));
  }
  GrabarContribuyente(d, r, creado);
}

void Dg(InterpretacionDF& d, const RegistroDF& r) {
  const bool creado = SituarContribuyenteDF(d);
  const QString clave = d.Texto(r, 9, 1);
  const QString estado = clave == u"2"   ? QStringLiteral("C-Casado")
                         : clave == u"3" ? QStringLiteral("V-Viudo")
                         : clave == u"4" ? QStringLiteral("D-Divorciado")
                                         : QStringLiteral("S-Soltero");
  d.Poner(kContribuyentes, QStringLiteral("EstadoCivil"), estado);
  d.Estado().declaranteCasado = clave == u"2";
  GrabarContribuyente(d, r, creado);
}

void Di(InterpretacionDF& d, const RegistroDF& r) {
  const int grado = d.Pequeno(r, 58, 3);
  if (r.Letra() != u'D') {
    if (d.contadorConyugeDF == 0 || !d.EditarFila(kMiembros, d.contadorConyugeDF)) return;
    d.Poner(kMiembros, QStringLiteral("Discapacidad"), grado);
    d.IniCampos(kMiembros);
    d.Grabar(kMiembros);
    return;
  }
  const bool creado = SituarContribuyenteDF(d);
  d.Poner(kContribuyentes, QStringLiteral("Discapacidad"), grado);
  GrabarContribuyente(d, r, creado);
}

void Fa(InterpretacionDF& d, const RegistroDF& r) {
  const bool creado = SituarContribuyenteDF(d);
  d.Poner(kContribuyentes, QStringLiteral("CategoriaFamiliaNumerosa"),
          d.Texto(r, 58, 1) == u"E" ? QStringLiteral("E-Especial") : QStringLiteral("G-General"));
  d.Poner(kContribuyentes, QStringLiteral("NumeroFamiliaNumerosa"), d.Texto(r, 59, 30));
  GrabarContribuyente(d, r, creado);
}

// Twelve periods of the title: the fiscal year's start, the end when it falls in the year, the
// first category, the advances and the number of ascendants.
void Fn(InterpretacionDF& d, const RegistroDF& r) {
  if (d.Estado().codigoNuevo) {
    const bool creado = SituarContribuyenteDF(d);
    jet::Recordset& rs = d.Tabla(kContribuyentes);
    if (const QString cedente = d.Texto(r, 10, 9); !cedente.isEmpty())
      d.Poner(kContribuyentes, QStringLiteral("Nif1Cedente"), cedente);
    d.Poner(kContribuyentes, QStringLiteral("NumeroFamiliaNumerosa"), d.Texto(r, 37, 30));
    const QString anio = QString::number(Ejercicio());
    for (int k = 0; k < 12; ++k) {
      const int b = 31 * k;
      if (const std::optional<QString> inicio = d.Fecha(r, 77 + b, 8); inicio && inicio->right(4) == anio)
        d.Poner(kContribuyentes, QStringLiteral("FechaInicioFamiliaNumerosa"), *inicio);
      if (const std::optional<QString> fin = d.Fecha(r, 85 + b, 8))
        d.Poner(kContribuyentes, QStringLiteral("FechaCaducidadFamiliaNumerosa"), fin->right(4) == anio ? *fin : QString());
      if (rs[QStringLiteral("CategoriaFamiliaNumerosa")].Texto() == u".") {
        if (const QString c = d.Texto(r, 93 + b, 1); !c.isEmpty())
          d.Poner(kContribuyentes, QStringLiteral("CategoriaFamiliaNumerosa"),
                  c == u"E" ? QStringLiteral("E-Especial") : QStringLiteral("G-General"));
      }
      d.Sumar(kContribuyentes, QStringLiteral("ImporteAnticipado"), d.Importe(r, 94 + b, 8));
      if (const int n = d.Pequeno(r, 102 + b, 3); n > 0) d.Poner(kContribuyentes, QStringLiteral("NumeroAscendientes"), n);
    }
    d.Sumar(kContribuyentes, QStringLiteral("ImporteAnticipado"), d.Importe(r, 449, 8));
    GrabarContribuyente(d, r, creado);
  }
  CotizacionesDF(d, r);
}

QString Perceptor(const QString& t) {
  if (t == u"B" || t == u"D") return kTitularDeclarante;
  if (t == u"C" || t == u"E") return kTitularConyuge;
  return QStringLiteral(".");
}

QString OtrasFiliaciones(const QString& t) {
  static const char* const valores[] = {"1-Por razón de tutela o acogimiento", "2-Hijo incapacitado mayor de edad",
                                        "3-Hijo sin mediar matrimonio(pareja de hecho)",
                                        "4-Hijo primer declarante otras circuns."};
  const int i = t.size() == 1 ? t[0].digitValue() : -1;
  return i >= 1 && i <= 4 ? QString::fromUtf8(valores[i - 1]) : QStringLiteral(".");
}

void De(InterpretacionDF& d, const RegistroDF& r) {
  if (!VivoEnEjercicio(TrozoDF(r.linea, 121, 8))) return;
  d.NuevaFila(kMiembros);
  d.Poner(kMiembros, QStringLiteral("Parentesco"), QStringLiteral("Hijo/a"));
  d.Poner(kMiembros, QStringLiteral("NIF"), d.Texto(r, 21, 9));
  PonerNombre(d, kMiembros, d.Texto(r, 30, 60), true);
  PonerDiscapacidad(d, kMiembros, d.Texto(r, 90, 1));
  PonerFecha(d, kMiembros, QStringLiteral("FechaNacimiento"), r, 92);
  PonerFecha(d, kMiembros, QStringLiteral("FechaAdopcion"), r, 100);
  d.Poner(kMiembros, QStringLiteral("Perceptor"), Perceptor(d.Texto(r, 116, 1)));
  d.Poner(kMiembros, QStringLiteral("OtrasFiliaciones"), OtrasFiliaciones(d.Texto(r, 117, 1)));
  PonerFecha(d, kMiembros, QStringLiteral("FechaFallecimiento"), r, 121);
  d.Poner(kMiembros, QStringLiteral("Sexo"), SexoDe(d.Texto(r, 155, 1)));
  d.Poner(kMiembros, QStringLiteral("Iglesia"), IglesiaDe(TrozoDF(r.linea, 156, 2)));
  d.Poner(kMiembros, QStringLiteral("NifOtroPadre"), d.Texto(r, 169, 9));
  d.Poner(kMiembros, QStringLiteral("ApeNomOtroPadre"), d.Texto(r, 178, 60));
  const QString otro = d.Texto(r, 239, 1);
  d.Poner(kMiembros, QStringLiteral("SexoOtroProgenitor"),
          otro == u"M" ? QStringLiteral("M-Mujer") : otro == u"H" ? QStringLiteral("H-Hombre") : QStringLiteral(" "));
  d.IniCampos(kMiembros);
  d.Grabar(kMiembros);
  d.AnadirLinea(r, kClaseDescendiente, kMiembros);
  d.Estado().descendientesImportados = true;
}

void As(InterpretacionDF& d, const RegistroDF& r) {
  if (!VivoEnEjercicio(TrozoDF(r.linea, 101, 8))) return;
  d.NuevaFila(kMiembros);
  d.Poner(kMiembros, QStringLiteral("Parentesco"), QStringLiteral("Padre"));
  d.Poner(kMiembros, QStringLiteral("NIF"), TrozoDF(r.linea, 20, 9));
  PonerNombre(d, kMiembros, d.Texto(r, 29, 60), false);
  PonerDiscapacidad(d, kMiembros, d.Texto(r, 89, 1));
  PonerFecha(d, kMiembros, QStringLiteral("FechaNacimiento"), r, 91);
  d.Poner(kMiembros, QStringLiteral("Perceptor"), d.Texto(r, 99, 1) == u"C" ? kTitularConyuge : kTitularDeclarante);
  d.Poner(kMiembros, QStringLiteral("Convivencia"), d.Pequeno(r, 100, 1));
  PonerFecha(d, kMiembros, QStringLiteral("FechaFallecimiento"), r, 101);
  d.IniCampos(kMiembros);
  d.Grabar(kMiembros);
  d.AnadirLinea(r, kClaseAscendiente, kMiembros);
}

}  // namespace

long CopiarConyugeRegistrado(InterpretacionDF& d) {
  const QString codigo = d.Estado().codigo;
  const QString sql = QStringLiteral("SELECT * FROM [MiembrosUF] WHERE Codigo = ? AND Parentesco = ?");
  jet::Recordset& scratch = d.Tabla(kMiembros);
  if (scratch.RecordCount() > 0)
    for (scratch.MoveFirst(); !scratch.Eof(); scratch.MoveNext())
      if (scratch[QStringLiteral("Codigo")].Texto() == codigo && scratch[QStringLiteral("Parentesco")].Texto() == kConyuge)
        return 0;
  jet::Recordset registrado = BDRenta.OpenRecordset(sql, jet::dbOpenSnapshot, 0, {codigo, kConyuge});
  if (registrado.Eof()) return 0;
  scratch.AddNew();
  TraspasoCampos(registrado, scratch);
  scratch.SetField(QStringLiteral("AEAT"), 1);
  scratch.SetField(QStringLiteral("Calcular"), QStringLiteral("Sí"));
  d.IniCampos(kMiembros);
  const long contador = d.Grabar(kMiembros);
  d.AnadirFichero(kMiembros);
  return contador;
}

std::vector<TipoDF> TiposTitulares() {
  return {{QStringLiteral("TI"), kClaseContribuyente, false, Ti},
          {QStringLiteral("DOM"), kClaseContribuyente, false, Dom},
          {QStringLiteral("DG"), kClaseContribuyente, false, Dg},
          {QStringLiteral("DI"), kClaseContribuyente, false, Di},
          {QStringLiteral("FA"), kClaseContribuyente, false, Fa},
          {QStringLiteral("FN"), kClaseContribuyente, false, Fn},
          {QStringLiteral("DE"), kClaseDescendiente, false, De},
          {QStringLiteral("AS"), kClaseAscendiente, false, As}};
}

}  // namespace vex
