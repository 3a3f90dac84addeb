#include "calc/regional/calculadora.h"

#include "calc/core/estado_calculo.h"
#include "calc/core/ley.h"
#include "editions/casillas.h"
#include "editions/parametros.h"
#include "platform/base/importes.h"
#include "platform/base/informe_errores.h"

namespace vex {

ColumnaAutonomica::ColumnaAutonomica(EstadoCalculo& e, int columna, const QString& tributacion)
    : e(e), columna(columna), tributacion(tributacion), base(e.Casillas(casilla::DA_BASES, columna)),
      restante(e.Casillas(casilla::CUOTA_INTEGRA_AUT, columna)) {}

Currency& ColumnaAutonomica::C(int casilla) { return e.Casillas(casilla, columna); }

Currency ColumnaAutonomica::C(int casilla) const { return e.Casillas(casilla, columna); }

Currency ColumnaAutonomica::Suma(const std::vector<int>& casillas) const {
  Currency s;
  for (int b : casillas) s += C(b);
  return s;
}

bool ColumnaAutonomica::Individual() const { return e.TiposColumna(columna) == u'S'; }

bool ColumnaAutonomica::Conjunta() const { return e.TiposColumna(columna) == u'C'; }

QString ColumnaAutonomica::Persona() const { return e.PersonaColumna(columna).trimmed(); }

LimitesRenta LimitesDe(const TablaParametros& t, const QString& nombre) {
  return {t.Importe((nombre + QStringLiteral(".individual")).toLatin1().constData()),
          t.Importe((nombre + QStringLiteral(".conjunta")).toLatin1().constData())};
}

void ColumnaAutonomica::Tasa(int casilla, double tasa) { C(casilla) = RedondearImporte(C(casilla) * tasa); }

void ColumnaAutonomica::Tope(int casilla, Currency tope) {
  if (tope < C(casilla)) C(casilla) = tope;
}

Currency ColumnaAutonomica::CuotaRestante(const std::vector<int>& restar) const {
  const Currency r = C(casilla::CUOTA_INTEGRA_AUT) - Suma(restar);
  return r < Currency() ? Currency() : r;
}

Currency ColumnaAutonomica::HuecoVivienda() const {
  const Currency h =
      e.Ley().vivienda.adquisicion.maximo - Suma({casilla::BASE_VIVIENDA_C, casilla::BASE_VIVIENDA_F,
                                                  casilla::BASE_VIVIENDA_DISCAPACITADOS_O, casilla::BASE_VIVIENDA_H});
  return h < Currency() ? Currency() : h;
}

Currency ColumnaAutonomica::DeLosConyuges(int importe) const {
  return e.ImportesPersona(1).Importe(importe) + e.ImportesPersona(2).Importe(importe);
}

void ColumnaAutonomica::AlquilerDeLosConyuges() {
  const int casillas[] = {casilla::ALQUILER_ARRENDADOR_1, casilla::ALQUILER_OTROS_ARRENDADORES, casilla::ALQUILER_TOTAL,
                          casilla::ALQUILER_DEDUCCION};
  for (int i = 0; i < 4; ++i) C(casillas[i]) = DeLosConyuges(42 + i);
}

Currency ColumnaAutonomica::DeduccionAlquiler(Currency renta, Currency umbral, Currency tope, double tasa,
                                              Currency pagado) {
  C(casilla::ALQUILER_DEDUCCION) = renta > umbral ? tope : renta;
  C(casilla::DED_ALQUILER_AUTONOMICA) = RedondearImporte(C(casilla::ALQUILER_DEDUCCION) * tasa);
  C(casilla::ALQUILER_DEDUCCION) = pagado;
  return C(casilla::DED_ALQUILER_AUTONOMICA);
}

void ColumnaAutonomica::LimitarACuota(int casilla) { C(casilla) = TomarDeCuota(C(casilla)); }

Currency ColumnaAutonomica::TomarDeCuota(Currency importe) {
  if (importe < restante) {
    restante -= importe;
    return importe;
  }
  const Currency tomado = restante;
  restante = Currency();
  return tomado;
}

namespace paso {

namespace {
PasoAutonomico Nuevo(PasoAutonomico::Tipo tipo, int casilla) {
  PasoAutonomico p;
  p.tipo = tipo;
  p.casilla = casilla;
  return p;
}
}  // namespace

PasoAutonomico Tasa(int casilla, double tasa) {
  PasoAutonomico p = Nuevo(PasoAutonomico::Tipo::Tasa, casilla);
  p.tasa = tasa;
  return p;
}
PasoAutonomico Tope(int casilla, Currency tope) {
  PasoAutonomico p = Nuevo(PasoAutonomico::Tipo::Tope, casilla);
  p.importe = tope;
  return p;
}
PasoAutonomico Copiar(int casilla, int destino) {
  PasoAutonomico p = Nuevo(PasoAutonomico::Tipo::Copiar, casilla);
  p.destino = destino;
  return p;
}
PasoAutonomico LimpiarSiCero(int casilla, std::vector<int> casillas) {
  PasoAutonomico p = Nuevo(PasoAutonomico::Tipo::LimpiarSiCero, casilla);
  p.casillas = std::move(casillas);
  return p;
}
PasoAutonomico LimpiarSiPositivo(int casilla, std::vector<int> casillas) {
  PasoAutonomico p = Nuevo(PasoAutonomico::Tipo::LimpiarSiPositivo, casilla);
  p.casillas = std::move(casillas);
  return p;
}
PasoAutonomico LimiteRenta(std::vector<int> base, LimiteLegal limite, std::vector<int> casillas) {
  PasoAutonomico p = Nuevo(PasoAutonomico::Tipo::LimiteRenta, 0);
  p.base = std::move(base);
  p.limite = limite;
  p.casillas = std::move(casillas);
  return p;
}
PasoAutonomico LimitarCuota(std::vector<int> casillas) {
  PasoAutonomico p = Nuevo(PasoAutonomico::Tipo::LimitarCuota, 0);
  p.casillas = std::move(casillas);
  return p;
}
PasoAutonomico Propio(std::function<void(ColumnaAutonomica&)> accion) {
  PasoAutonomico p = Nuevo(PasoAutonomico::Tipo::Propio, 0);
  p.propio = std::move(accion);
  return p;
}

}  // namespace paso

void Limpiar(ColumnaAutonomica& k, std::initializer_list<int> casillas) {
  for (int b : casillas) k.C(b) = Currency();
}

namespace {

void LimpiarLista(ColumnaAutonomica& k, const std::vector<int>& casillas) {
  for (int b : casillas) k.C(b) = Currency();
}

void Aplicar(ColumnaAutonomica& k, const PasoAutonomico& p) {
  using T = PasoAutonomico::Tipo;
  switch (p.tipo) {
    case T::Tasa: k.Tasa(p.casilla, p.tasa); break;
    case T::Tope: k.Tope(p.casilla, p.importe); break;
    case T::Copiar: k.C(p.destino) = k.C(p.casilla); break;
    case T::LimpiarSiCero:
      if (k.C(p.casilla).EsCero()) LimpiarLista(k, p.casillas);
      break;
    case T::LimpiarSiPositivo:
      if (k.C(p.casilla) > Currency()) LimpiarLista(k, p.casillas);
      break;
    case T::LimiteRenta:
      if (!Cumple(k, k.Suma(p.base), p.limite)) LimpiarLista(k, p.casillas);
      break;
    case T::LimitarCuota:
      for (int b : p.casillas) k.LimitarACuota(b);
      break;
    case T::Propio: p.propio(k); break;
  }
}

}  // namespace

bool EjecutarPasos(ColumnaAutonomica& k, const PasosAutonomicos& pasos, const std::optional<QString>& rutina) {
  for (const PasoAutonomico& p : pasos) {
    if (!rutina)
      Aplicar(k, p);
    else if (EjecutarReintentando({}, *rutina, [&] { Aplicar(k, p); }))
      return false;
  }
  return true;
}

}  // namespace vex
