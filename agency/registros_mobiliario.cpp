// Movable-capital income: one row of "Capital Mobiliario" per entity and product.
#include "agency/registros_df.h"
#include "calc/core/ley.h"
#include "editions/edicion.h"
#include "platform/base/importes.h"

namespace vex {

namespace {

constexpr int kMobiliario = 6;
const QString kClaseAhorro = QStringLiteral("Rdtos. del mobiliario (ahorro)");
const QString kOtrosActivos = QStringLiteral("4-Transmisión o amortización de otros activos financieros");
const QString kIntereses = QStringLiteral("1-Intereses de cuentas y depósitos");
const QString kDividendos = QStringLiteral("F-Dividendos y demás rdtos. por la partipación en fondos propios");
const QString kOtrosGeneral = QStringLiteral("5-Otros rendimientos del capital mobiliario (B. General)");
const QString kOtrosAhorro = QStringLiteral("6-Otros rendimientos del capital mobiliario (B. Ahorro)");

void Comunes(InterpretacionDF& d, const RegistroDF& r, const QString& clase) {
  d.Poner(kMobiliario, QStringLiteral("Perceptor1"), r.titular);
  d.Poner(kMobiliario, QStringLiteral("Perceptor2"), QStringLiteral("."));
  d.Poner(kMobiliario, QStringLiteral("Entidad"), d.Texto(r, 18, 39));
  d.Poner(kMobiliario, QStringLiteral("ClaseActivoRenta"), clase);
  d.Poner(kMobiliario, QStringLiteral("Titular"), QStringLiteral("P-Propietario"));
}

void Cerrar(InterpretacionDF& d, const RegistroDF& r) {
  d.IniCampos(kMobiliario);
  d.Grabar(kMobiliario);
  d.AnadirLinea(r, kClaseAhorro, kMobiliario);
}

// Amount fields of a type: (position, length, column).
struct Campo {
  int p, n;
  const char* columna;
};

InterpreteDF Importes(QString clase, std::vector<Campo> campos) {
  return [clase = std::move(clase), campos = std::move(campos)](InterpretacionDF& d, const RegistroDF& r) {
    Comunes(d, r, clase);
    for (const Campo& c : campos) d.Poner(kMobiliario, QLatin1String(c.columna), d.Importe(r, c.p, c.n));
  };
}

void Cuenta(InterpretacionDF& d, const RegistroDF& r) {
  Importes(kIntereses, {{72, 13, "IngresosIntegros"}, {85, 13, "Retencion"}, {98, 13, "RdtoEspecie"},
                        {111, 13, "RetencionEspecie"}})(d, r);
  d.Poner(kMobiliario, QStringLiteral("NumeroCuenta"), d.Texto(r, 58, 10));
}

}  // namespace

QString ClaseRendimientoDF(const QString& tipo, const QString& clave) {
  struct Clase {
    std::initializer_list<const char*> claves;
    const QString& clase;
  };
  static const QString kBonificados = QStringLiteral("A-Intereses de activos financieros bonificados");
  static const QString kIntelectual = QStringLiteral("D-Rdtos. p. intelectual (contribuyente no es el autor) (B. General)");
  static const QString kIndustrial = QStringLiteral("E-Rdtos. p. industrial no afecta a act. económica (B. General)");
  static const QString kAsistencia = QStringLiteral("C-Rdtos. prestación asistencia técnica (B. General)");
  static const QString kMuebles = QStringLiteral("B-Rdtos. de arrendamiento de bienes muebles (B. General)");
  static const QString kSeguros = QStringLiteral("8-Seguros de vida o invalidez");
  static const Clase tabla[] = {
      {{"A01", "A02", "A03", "A04", "A05", "A06", "GAS"}, kDividendos},
      {{"A07", "B02"}, kOtrosActivos},
      {{"B01", "B03", "B05", "B06"}, kIntereses},
      {{"B04"}, kBonificados},
      {{"C01"}, kIntelectual},
      {{"C02"}, kIndustrial},
      {{"C03"}, kAsistencia},
      {{"C04", "C07"}, kMuebles},
      {{"C05"}, kSeguros},
      {{"C06", "C12", "D01", "D02", "D03", "D04", "D05", "D06"}, kOtrosGeneral},
      {{"C13"}, kOtrosAhorro},
  };
  for (const Clase& c : tabla)
    for (const char* k : c.claves)
      if (clave == QLatin1String(k)) return c.clase;
  // The code is what the calculation reads: the list's own item of code 6.
  return tipo == u"REA" ? kOtrosAhorro : kOtrosGeneral;
}

namespace {

void Rendimiento(InterpretacionDF& d, const RegistroDF& leido) {
  RegistroDF r = leido;
  const QString clave = d.Texto(r, 107, 3);
  if (clave == u"GAS") {
    if (r.linea.size() < 55) r.linea = r.linea.leftJustified(55, u' ');
    r.linea.replace(38, 17, QStringLiteral("GASTOS DEDUCIBLES"));
    r.descripcion = d.Texto(r, 18, 39);
  }
  d.NuevaFila(kMobiliario);
  Comunes(d, r, ClaseRendimientoDF(r.tipo, clave));
  const Currency ingresos = d.Importe(r, 111, 15), retencion = d.Importe(r, 126, 13);
  d.Poner(kMobiliario, QStringLiteral("IngresosIntegros"), ingresos);
  d.Poner(kMobiliario, QStringLiteral("Retencion"), retencion);
  d.Poner(kMobiliario, r.tipo == u"REA" ? QStringLiteral("GastosAdministracion") : QStringLiteral("ImporteReduccion"),
          d.Importe(r, 139, 13));
  if (clave == u"B04")
    d.Poner(kMobiliario, QStringLiteral("RetencionNoPracticada"),
            RedondearImporte(ingresos * LeyDeEjercicio(EdicionActual().ejercicio)->importacion.retencionBonificados) - retencion);
  Cerrar(d, r);
}

// A transfer of securities without income is no row.
void Valores(InterpretacionDF& d, const RegistroDF& r) {
  const Currency ingresos = d.Importe(r, 135, 12);
  if (ingresos.EsCero()) return;
  d.NuevaFila(kMobiliario);
  Comunes(d, r, kOtrosActivos);
  d.Poner(kMobiliario, QStringLiteral("IngresosIntegros"), ingresos);
  for (const char* c : {"Retencion", "GastosAdministracion", "ImporteReduccion"}) d.Poner(kMobiliario, QLatin1String(c), Currency());
  Cerrar(d, r);
}

}  // namespace

std::vector<TipoDF> TiposMobiliario() {
  return {{QStringLiteral("CB"), QStringLiteral("Rdtos. cuentas bancarias"), true, Cuenta},
          {QStringLiteral("LT"), QStringLiteral("Letras del Tesoro"), true,
           Importes(QStringLiteral("3-Transmisión o amortización de Letras del Tesoro"), {{107, 15, "IngresosIntegros"}})},
          {QStringLiteral("SG"), QStringLiteral("Rdtos. de operaciones de seguros"), true,
           Importes(QStringLiteral("8-Seguros de vida o invalidez"),
                    {{59, 13, "IngresosIntegros"}, {72, 13, "Retencion"}, {85, 13, "ReduccionSeguro"}})},
          {QStringLiteral("RI"), QStringLiteral("Rdtos. implícitos de capital mobiliario"), true,
           Importes(kOtrosActivos, {{108, 13, "IngresosIntegros"}, {121, 13, "Retencion"}})},
          {QStringLiteral("REA"), kClaseAhorro, false, Rendimiento},
          {QStringLiteral("REG"), kClaseAhorro, false, Rendimiento},
          {QStringLiteral("TV"), kClaseAhorro, false, Valores}};
}

}  // namespace vex
