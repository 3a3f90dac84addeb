#include "entry/sections/intereses_demora.h"

#include <cmath>
#include <map>

#include "platform/base/texto_es.h"

namespace vex {

namespace {

// Before this day the interest of undue deductions does not run.
const QDate kPrimerDia(1995, 7, 23);

int DiasDelAno(int ano) { return QDate(ano - 1, 12, 31).daysTo(QDate(ano, 12, 31)); }

double CuatroDecimales(double d) { return std::round(d * 10000.0) / 10000.0; }

}  // namespace

const std::vector<float>& TiposInteresDemora(int campana) {
  // Single precision, as the tables were published to the program.
  static const std::map<int, std::vector<float>> tablas = {
      {2023, {0.04375f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f, 0.07f}},
      {2020, {0.04375f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f, 0.07f}},
      {2022, {0.0375f, 0.0375f, 0.0375f, 0.0375f, 0.0375f, 0.0375f, 0.04375f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f,
              0.05f, 0.07f}},
      {2021, {0.0375f, 0.0375f, 0.0375f, 0.0375f, 0.0375f, 0.0375f, 0.04375f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f,
              0.05f, 0.07f}},
  };
  static const std::vector<float> ninguna;
  const auto it = tablas.find(campana);
  return it == tablas.end() ? ninguna : it->second;
}

QString FechaLaborable(const QString& texto) {
  std::optional<QDate> f = FechaDesdeTexto(texto.trimmed());
  if (!f || !f->isValid()) return {};
  while (f->dayOfWeek() >= Qt::Saturday) *f = f->addDays(1);
  return f->toString(QStringLiteral("dd-MM-yyyy"));
}

QString FechasEjercicio(int campana, int opcion) {
  const auto ano = [campana](int i) { return QString::number(campana - 6 + i); };
  switch (opcion) {
    case 0:
    case 1:
    case 2:
    case 4: return FechaLaborable(QStringLiteral("30-06-") + ano(opcion + 1));
    case 3: return FechaLaborable(QStringLiteral("01-07-") + ano(4));
    case 5: return FechaLaborable(QStringLiteral("30-06-") + QString::number(campana));
    default: return {};
  }
}

InteresDemora CalcularInteresDemora(int campana, Currency importe, QDate inicio, QDate fin, bool ingresar) {
  InteresDemora r;
  if (!inicio.isValid() || !fin.isValid()) return r;
  if (ingresar) inicio = inicio.addDays(1);
  if (inicio < kPrimerDia) inicio = kPrimerDia;
  const int extra = ingresar ? 1 : 0;
  r.dias = int(inicio.daysTo(fin)) + extra;
  const std::vector<float>& tipos = TiposInteresDemora(campana);
  const auto tipo = [&tipos](int k) -> double { return k >= 0 && k < int(tipos.size()) ? double(tipos[k]) : 0.0; };
  const double cantidad = importe.ADouble();
  const int anoCampana = DiasDelAno(campana);
  const int saltos = fin.year() - inicio.year();
  double total = 0;
  if (saltos <= 0) {
    total = CuatroDecimales(cantidad * tipo(0) * double(inicio.daysTo(fin)) / anoCampana);
  } else {
    const int diasFin = int(QDate(fin.year(), 1, 1).daysTo(fin)) + 1;
    const int diasInicio = int(inicio.daysTo(QDate(inicio.year(), 12, 31))) + extra;
    total += CuatroDecimales(cantidad * tipo(0) * diasFin / anoCampana);
    for (int k = 1; k < saltos; ++k) total += CuatroDecimales(cantidad * tipo(k));
    total += CuatroDecimales(cantidad * tipo(saltos) * diasInicio / DiasDelAno(campana - saltos));
  }
  r.interes = Currency::DesdeDouble(total);
  return r;
}

}  // namespace vex
