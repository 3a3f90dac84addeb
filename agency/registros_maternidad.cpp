// Monthly contributions ("CTP" lines of the holders) into the one Cotizaciones row of the code;
// the maternity advances ("DM") and nursery expenses ("ZDM") of the young children; the
// advances of family deductions paid to a person ("COD").
#include "agency/registros_df.h"

#include <QDateTime>

#include "calc/core/ley.h"
#include "editions/edicion.h"
#include "shell/consultas.h"
#include "shell/ficheros_aeat.h"

namespace vex {

namespace {

constexpr int kMiembros = 11;
constexpr int kCotizaciones = 14;
const QString kClaseCotizaciones = QStringLiteral("Cotizaciones");
const QString kClaseDescendiente = QStringLiteral("Descendiente");
const QString kClaseConyuge = QStringLiteral("Datos del titular: Cónyuge");
const QString kClaseAjeno = QStringLiteral("Abonos anticipados de otra persona");
const LeyImportacion& Importacion() { return LeyDeEjercicio(EdicionActual().ejercicio)->importacion; }

QString Mes(int k) { return QString::number(k + 1).rightJustified(2, u'0'); }

const QString& LineaCtp(InterpretacionDF& d, const RegistroDF& r) {
  return r.Letra() == u'D' ? d.Lectura().ctpDeclarante : d.Lectura().ctpConyuge;
}

// The code's scratch members: Contador and the row's values the callers read.
struct Miembro {
  long contador;
  int anioNacimiento;  // 0 without a date
  Currency anticipo;
  int meses;
  QString clave;  // surnames and name joined, upper-cased
  QString parentesco;
};

std::vector<Miembro> MiembrosDF(InterpretacionDF& d) {
  std::vector<Miembro> v;
  jet::Recordset& rs = d.Tabla(kMiembros);
  if (rs.EditMode() != jet::dbEditNone) rs.CancelUpdate();
  if (rs.RecordCount() == 0) return v;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    if (rs[QStringLiteral("Codigo")].Texto() != d.Estado().codigo) continue;
    const jet::Valor f = rs[QStringLiteral("FechaNacimiento")], a = rs[QStringLiteral("AnticipoMaternidad")],
                     m = rs[QStringLiteral("MesesMaternidad")];
    v.push_back({long(rs[QStringLiteral("Contador")].AsLong()), f.EsNulo() ? 0 : f.AsDateTime().date().year(),
                 a.EsNulo() ? Currency() : a.AsCurrency(), m.EsNulo() ? 0 : int(m.AsLong()),
                 (rs[QStringLiteral("Apellido1")].Texto().trimmed() + rs[QStringLiteral("Apellido2")].Texto().trimmed() +
                  rs[QStringLiteral("Nombre")].Texto().trimmed())
                     .toUpper(),
                 rs[QStringLiteral("Parentesco")].Texto()});
  }
  return v;
}

// Born in the fiscal year or up to the law's years before it.
bool Pequeno(const Miembro& m) {
  const int edad = EdicionActual().ejercicio - m.anioNacimiento;
  return m.anioNacimiento > 0 && edad >= 0 && edad <= Importacion().maternidadEdad;
}

// The first member of the code whose names make the key; 0 when none.
long BuscarHijo(InterpretacionDF& d, const QString& clave) {
  for (const Miembro& m : MiembrosDF(d))
    if (m.clave == clave) return m.contador;
  return 0;
}

// The total in equal shares of cents; the cents that do not divide go one each to the first.
std::vector<Currency> Partes(Currency total, int n) {
  const std::int64_t centimos = total.Diezmilesimas() / 100, base = centimos / n, resto = centimos % n;
  std::vector<Currency> v;
  for (int i = 0; i < n; ++i) v.push_back(Currency::DesdeCentimos(base + (i < resto ? 1 : 0)));
  return v;
}

void Dm(InterpretacionDF& d, const RegistroDF& r) {
  Currency total;
  int meses = 0;
  for (int k = 0; k < 12; ++k) {
    const Currency importe = d.Importe(r, 9 + 8 * k, 8);
    total += importe;
    meses += importe >= Importacion().maternidadMes;
  }
  const QString& ctp = LineaCtp(d, r);
  if (total.EsCero()) {
    meses = 0;
    if (!ctp.isEmpty())
      for (int k = 0; k < 12; ++k) meses += ImporteCtp(d, ctp, k) >= Importacion().maternidadMes;
  }
  if (!total.EsCero() || !ctp.isEmpty()) CotizacionesDF(d, r);
  if (meses <= 0 && total <= Currency()) return;
  // The shares go to exactly the children counted; a later record with every young child
  // served adds its total to all of them.
  std::vector<Miembro> pequenos;
  for (const Miembro& m : MiembrosDF(d))
    if (Pequeno(m)) pequenos.push_back(m);
  std::vector<Miembro> sinAnticipo;
  for (const Miembro& m : pequenos)
    if (m.anticipo.EsCero()) sinAnticipo.push_back(m);
  const bool anadir = sinAnticipo.empty();
  const std::vector<Miembro>& destino = anadir ? pequenos : sinAnticipo;
  if (destino.empty()) return;
  const std::vector<Currency> partes = Partes(total, int(destino.size()));
  for (size_t i = 0; i < destino.size(); ++i) {
    if (!d.EditarFila(kMiembros, destino[i].contador)) continue;
    d.Poner(kMiembros, QStringLiteral("MesesMaternidad"), anadir ? std::max(meses, destino[i].meses) : meses);
    d.Poner(kMiembros, QStringLiteral("AnticipoMaternidad"), anadir ? destino[i].anticipo + partes[i] : partes[i]);
    d.Grabar(kMiembros);
  }
  d.AnadirLinea(r, kClaseDescendiente, kMiembros);
}

void PonerGuarderia(InterpretacionDF& d, Currency neto, const std::array<int, 12>& marcas, int meses) {
  d.Poner(kMiembros, QStringLiteral("GuarderiasMaternidad"), neto);
  d.Poner(kMiembros, QStringLiteral("MesesGuarderia"), meses);
  for (int k = 0; k < 12; ++k) d.Poner(kMiembros, "MesGuarderia" + Mes(k), marcas[size_t(k)]);
}

void Zdm(InterpretacionDF& d, const RegistroDF& r) {
  const Currency neto = d.Importe(r, 127, 8) - d.Importe(r, 135, 8) - d.Importe(r, 143, 13);
  std::array<int, 12> marcas{};
  int meses = 0;
  if (const QString& ctp = LineaCtp(d, r); !ctp.isEmpty())
    for (int k = 0; k < 12; ++k)
      if (d.Texto(r, 115 + k, 1).toUpper() == u"S" && ImporteCtp(d, ctp, k) > Currency()) marcas[size_t(k)] = 1, ++meses;
  const QString completo = d.Texto(r, 67, 40);
  QString a1, a2, n;
  SepararApellidosNombre(completo, a1, a2, n);
  a1 = NormalizarTexto(a1);
  a2 = NormalizarTexto(a2);
  n = NormalizarTexto(n);
  const QString clave = (a1.trimmed() + a2.trimmed() + n.trimmed()).toUpper();
  if (const long contador = BuscarHijo(d, clave); contador != 0) {
    if (d.EditarFila(kMiembros, contador)) {
      PonerGuarderia(d, neto, marcas, meses);
      d.Grabar(kMiembros);
      d.AnadirLinea(r, kClaseDescendiente, kMiembros);
    }
  } else {
    d.NuevaFila(kMiembros);
    d.Estado().hijoGuarderiaAnadido = true;
    d.Estado().nombreHijoGuarderia = completo;
    d.Poner(kMiembros, QStringLiteral("Parentesco"), QStringLiteral("Hijo/a"));
    d.Poner(kMiembros, QStringLiteral("NIF"), d.Texto(r, 58, 9));
    d.Poner(kMiembros, QStringLiteral("Apellido1"), NormalizarTexto(a1).left(20).trimmed());
    d.Poner(kMiembros, QStringLiteral("Apellido2"), NormalizarTexto(a2).left(20).trimmed());
    d.Poner(kMiembros, QStringLiteral("Nombre"), NormalizarTexto(n).left(15).trimmed());
    if (const std::optional<QString> f = d.Fecha(r, 107, 8)) d.Poner(kMiembros, QStringLiteral("FechaNacimiento"), *f);
    d.Poner(kMiembros, QStringLiteral("Perceptor"), kTitularDeclarante);
    PonerGuarderia(d, neto, marcas, meses);
    d.IniCampos(kMiembros);
    d.Grabar(kMiembros);
    d.AnadirLinea(r, kClaseDescendiente, kMiembros);
  }
  if (!d.Lectura().ctpDeclarante.isEmpty() || !d.Lectura().ctpConyuge.isEmpty()) CotizacionesDF(d, r);
}

// The code's contributions row with the holder's NIF and not complete months; the holder's
// column suffix ("Dec" or "Con"); true when the row was started now.
bool CotizacionesDelTitular(InterpretacionDF& d, const RegistroDF& r, QString& sufijo) {
  const bool nueva = SituarCotizacionesDF(d);
  const bool declarante = r.Letra() == u'D';
  sufijo = declarante ? QStringLiteral("Dec") : QStringLiteral("Con");
  d.Poner(kCotizaciones, declarante ? QStringLiteral("NifDeclarante") : QStringLiteral("NifConyuge"),
          declarante ? d.nifDeclaranteDF : d.nifConyugeDF);
  d.Poner(kCotizaciones, "MesesCompletos" + sufijo, QStringLiteral("No"));
  return nueva;
}

// The spouse's row an advance reaches: the proposed one, one copied before, or the registered
// one copied now (with its list line).
void SituarConyugeCod(InterpretacionDF& d, const RegistroDF& r) {
  if (d.contadorConyugeDF != 0) return;
  for (const Miembro& m : MiembrosDF(d))
    if (m.parentesco == u"Cónyuge") {
      d.contadorConyugeDF = m.contador;
      return;
    }
  if (const long copiado = CopiarConyugeRegistrado(d); copiado != 0) {
    d.contadorConyugeDF = copiado;
    RegistroDF linea = r;
    linea.descripcion = QStringLiteral("ABONOS ANTICIPADOS CÓNYUGE (COD)");
    d.AnadirLinea(linea, kClaseConyuge, kMiembros);
  }
}

void Cod(InterpretacionDF& d, const RegistroDF& r) {
  const QString nif = TrozoDF(r.linea, 9, 9);
  bool conyuge = false;
  if (nif == d.nifDeclaranteDF) {
  } else if (nif == d.nifConyugeDF) {
    conyuge = true;
  } else if (d.nifConyugeDF.trimmed().isEmpty()) {
    // No spouse NIF known yet: the record stands for the spouse.
    d.nifConyugeDF = nif;
    conyuge = true;
    SituarConyugeCod(d, r);
  } else {
    // Somebody else's: shown, written nowhere.
    d.AnadirLinea(r, kClaseAjeno, -1);
    return;
  }
  std::array<Currency, 12> importes{};
  Currency total;
  for (int k = 0; k < 12; ++k) total += importes[size_t(k)] = d.Importe(r, 77 + 24 * k, 8);
  bool cotizaciones = false;
  if (total.EsCero()) {
    if (const QString& ctp = LineaCtp(d, r); !ctp.isEmpty()) {
      cotizaciones = true;
      for (int k = 0; k < 12; ++k) total += importes[size_t(k)] = ImporteCtp(d, ctp, k);
    }
  }
  if (total.EsCero()) return;
  if (cotizaciones) {
    QString s;
    const bool nueva = CotizacionesDelTitular(d, r, s);
    for (int k = 0; k < 12; ++k) d.Poner(kCotizaciones, "Importe" + s + Mes(k), importes[size_t(k)]);
    RegistroDF linea = r;
    linea.descripcion = QStringLiteral("DEDUCCION ASCENDIENTES SEPARADOS (COD)");
    GrabarCotizacionesDF(d, linea, nueva);
    return;
  }
  if (!conyuge || d.contadorConyugeDF == 0 || !d.EditarFila(kMiembros, d.contadorConyugeDF)) return;
  if (const std::optional<QString> f = d.Fecha(r, 61, 8)) d.Poner(kMiembros, QStringLiteral("FechaInicioDiscapacidad"), *f);
  d.Poner(kMiembros, QStringLiteral("ImporteAnticipado"), total);
  d.Grabar(kMiembros);
}

}  // namespace

Currency ImporteCtp(InterpretacionDF& d, const QString& ctp, int mes) {
  return d.AeatNum(TrozoDF(ctp, 9 + 10 * mes, 9), QStringLiteral("D"));
}

bool SituarCotizacionesDF(InterpretacionDF& d) {
  jet::Recordset& rs = d.Tabla(kCotizaciones);
  if (rs.EditMode() != jet::dbEditNone) rs.CancelUpdate();
  rs.Seek(QStringLiteral("="), {d.Estado().codigo});
  if (!rs.NoMatch()) {
    rs.Edit();
    return false;
  }
  d.NuevaFila(kCotizaciones);
  d.Poner(kCotizaciones, QStringLiteral("MesesCompletosDec"), QString());
  d.Poner(kCotizaciones, QStringLiteral("MesesCompletosCon"), QString());
  d.IniCampos(kCotizaciones);
  return true;
}

void GrabarCotizacionesDF(InterpretacionDF& d, const RegistroDF& r, bool nueva) {
  d.Grabar(kCotizaciones);
  if (nueva) d.AnadirLinea(r, kClaseCotizaciones, kCotizaciones);
}

void CotizacionesDF(InterpretacionDF& d, const RegistroDF& r) {
  QString s;
  const bool nueva = CotizacionesDelTitular(d, r, s);
  const QString& ctp = LineaCtp(d, r);
  if (!ctp.isEmpty()) {
    for (int k = 0; k < 12; ++k) {
      const Currency importe = ImporteCtp(d, ctp, k);
      d.Poner(kCotizaciones, "Importe" + s + Mes(k), importe);
      d.Poner(kCotizaciones, "EjerAct" + s + Mes(k), importe.EsCero() ? 0 : 1);
      if (!importe.EsCero()) d.Poner(kCotizaciones, "EjerActCompletos" + s, QStringLiteral("No"));
    }
  }
  GrabarCotizacionesDF(d, r, nueva);
}

std::vector<TipoDF> TiposMaternidad() {
  return {{QStringLiteral("DM"), kClaseDescendiente, false, Dm},
          {QStringLiteral("ZDM"), kClaseDescendiente, false, Zdm},
          {QStringLiteral("COD"), kClaseCotizaciones, false, Cod}};
}

}  // namespace vex
