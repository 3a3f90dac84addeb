// Gains, prizes and public aid: rows of "Ganancias Patrimoniales". A fund record gives a row for
// its gain and another for its loss.
#include "agency/registros_df.h"

namespace vex {

namespace {

constexpr int kGanancias = 4;
const QString kFondos = QStringLiteral("3-Fondos/Sociedades de inversión");
const QString kDerechos = QStringLiteral("K-Transmisión derechos de suscripción");
const QString kOtros = QStringLiteral("E-Otros elementos patrimoniales");
const QString kFondosCon = QStringLiteral("Fondos de inversión con retención");
const QString kFondosSin = QStringLiteral("Fondos de inversión sin retención");

void Comunes(InterpretacionDF& d, const RegistroDF& r, const QString& clase, bool perceptor2) {
  d.Poner(kGanancias, QStringLiteral("Perceptor1"), r.titular);
  if (perceptor2) d.Poner(kGanancias, QStringLiteral("Perceptor2"), QStringLiteral("."));
  d.Poner(kGanancias, QStringLiteral("NIF"), TrozoDF(r.linea, 9, 9));
  d.Poner(kGanancias, QStringLiteral("Descripcion"), d.Texto(r, 18, 25));
  d.Poner(kGanancias, QStringLiteral("Clase"), clase);
}

void Cerrar(InterpretacionDF& d, const RegistroDF& r, const QString& claseLinea) {
  d.IniCampos(kGanancias);
  d.Grabar(kGanancias);
  d.AnadirLinea(r, claseLinea, kGanancias);
}

// Positions of a fund record.
struct Fondo {
  int ganancia, perdida, retencion, transmision, adquisicion;  // retencion 0: none
  bool adquisicionDePerdida;  // a loss row without acquisition value takes loss + transfer value
  const QString& clase;
};

void Fondos(InterpretacionDF& d, const RegistroDF& r, const Fondo& f) {
  Currency retencion = f.retencion ? d.Importe(r, f.retencion, 13) : Currency();
  for (const bool perdida : {false, true}) {
    const Currency importe = d.Importe(r, perdida ? f.perdida : f.ganancia, 15);
    if (importe <= Currency()) continue;
    d.NuevaFila(kGanancias);
    Comunes(d, r, kFondos, true);
    if (f.retencion) d.Poner(kGanancias, QStringLiteral("RetencionFondos"), retencion);
    const Currency transmision = d.Importe(r, f.transmision, 13);
    Currency adquisicion = d.Importe(r, f.adquisicion, 13);
    if (perdida && f.adquisicionDePerdida && adquisicion.EsCero()) adquisicion = importe + transmision;
    d.Poner(kGanancias, QStringLiteral("ValorTransmision"), transmision);
    d.Poner(kGanancias, QStringLiteral("ValorAdquisicion"), adquisicion);
    Cerrar(d, r, f.clase);
    retencion = Currency();
  }
}

void Fie(InterpretacionDF& d, const RegistroDF& r) { Fondos(d, r, {124, 139, 154, 168, 181, false, kFondosCon}); }
void Fic(InterpretacionDF& d, const RegistroDF& r) { Fondos(d, r, {141, 156, 0, 171, 184, true, kFondosSin}); }

void Fecha(InterpretacionDF& d, const RegistroDF& r, int p, const char* columna) {
  if (const auto f = d.Fecha(r, p, 8)) d.Poner(kGanancias, QLatin1String(columna), *f);
}

// Subscription rights sold with withholding; "A" at 123 brings the acquisition values.
void Ds(InterpretacionDF& d, const RegistroDF& r) {
  Comunes(d, r, kDerechos, false);
  Fecha(d, r, 107, "FechaAdquisicion");
  Fecha(d, r, 115, "FechaTransmision");
  d.Poner(kGanancias, QStringLiteral("ValorTransmision"), d.Importe(r, 167, 13) - d.Importe(r, 180, 13));
  d.Poner(kGanancias, QStringLiteral("RetencionFondos"), d.Importe(r, 154, 13));
  if (d.Texto(r, 123, 1) != u"A") {
    d.Poner(kGanancias, QStringLiteral("NoReduccion"), QStringLiteral("No"));
    return;
  }
  d.Poner(kGanancias, QStringLiteral("NoReduccion"), QStringLiteral("Sí"));
  d.Poner(kGanancias, QStringLiteral("ValorAdquisicion"), d.Importe(r, 193, 13));
  d.Poner(kGanancias, QStringLiteral("Patrimonio2005"), d.Importe(r, 206, 13));
}

void Ztv(InterpretacionDF& d, const RegistroDF& r) {
  Comunes(d, r, kDerechos, false);
  Fecha(d, r, 107, "FechaTransmision");
  d.Poner(kGanancias, QStringLiteral("ValorTransmision"), d.Importe(r, 120, 15));
}

void Rtb(InterpretacionDF& d, const RegistroDF& r) {
  Comunes(d, r, kOtros, true);
  d.Poner(kGanancias, QStringLiteral("PremioMetalico"), d.Importe(r, 60, 13));
  d.Poner(kGanancias, QStringLiteral("IngresoCuenta"), d.Importe(r, 73, 13) + d.Importe(r, 112, 13));
  d.Poner(kGanancias, QStringLiteral("Valoracion"), d.Importe(r, 86, 13));
  d.Poner(kGanancias, QStringLiteral("IngresoRepercutido"), d.Importe(r, 125, 13));
}

void Ay(InterpretacionDF& d, const RegistroDF& r) {
  Comunes(d, r, kOtros, true);
  d.Poner(kGanancias, QStringLiteral("AyudasPublicas"), d.Importe(r, 58, 10));
  static const std::pair<const char*, const char*> fijos[] = {
      {"ActualizaValor", "Sí"}, {"MetodoIntegracion", "."}, {"AtribucionRentas", "No"}, {"AplicaPerdidas", "Sí"},
      {"NoReduccion", "Sí"},    {"SituacionClave", "."},    {"ImputacionTemporal", "No"}, {"Exencion50", "No"},
      {"Calcular", "Sí"},       {"TipoPremio", "1-Obtenidos sin fines publicitarios"},    {"TipoOperacion", "O-Onerosa"}};
  for (const auto& [columna, valor] : fijos) d.Poner(kGanancias, QLatin1String(columna), QString::fromUtf8(valor));
}

}  // namespace

std::vector<TipoDF> TiposGanancias() {
  return {{QStringLiteral("FIE"), kFondosCon, false, Fie},
          {QStringLiteral("FIC"), kFondosSin, false, Fic},
          {QStringLiteral("DS"), QStringLiteral("Venta de derechos de suscripción (con retención)"), true, Ds},
          {QStringLiteral("ZTV"), QStringLiteral("Venta de derechos de suscripción (sin retención)"), true, Ztv},
          {QStringLiteral("RTB"), QStringLiteral("Premios (ganancias/pérdidas patimoniales)"), true, Rtb},
          {QStringLiteral("AY"), QStringLiteral("Ayuda a personas físicas"), true, Ay}};
}

}  // namespace vex
