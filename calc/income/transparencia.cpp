#include "calc/income/transparencia.h"

#include <optional>

#include "calc/core/estado_calculo.h"
#include "calc/core/fila.h"
#include "calc/income/bloques.h"
#include "calc/income/comun.h"
#include "editions/casillas.h"

namespace vex {

namespace {

using namespace ingresos;

const QString kRutina = QStringLiteral("Procedimiento de Transparencia Fiscal");

struct FilaTransparencia {
  Currency porcentaje, rentasPositivas, impuestosAnalogos, dobleInternacional, derechosImagen, dobleImagen,
      acuentaDerechos, valorLiquidativo, valorAdquisicion, patrimonio, contador;
  Currency agrupacion[6];  // BaseImponible .. Retencion
  QString perceptor, clase;
  int periodo = 0;

  FilaTransparencia(const FilaDatos& f) {
    const auto I = [&](const Campo& c) { return ImporteCampo(f, c); };
    porcentaje = I("PorcentajeParticipacion"_campo), rentasPositivas = I("RentasPositivas"_campo);
    impuestosAnalogos = I("ImpuestosAnalogos"_campo), dobleInternacional = I("DobleInternacional"_campo);
    derechosImagen = I("ImporteDerechosImagen"_campo), dobleImagen = I("DobleDerechosImagen"_campo);
    acuentaDerechos = I("AcuentaDerechos"_campo), valorLiquidativo = I("ValorLiquidativo"_campo);
    valorAdquisicion = I("ValorAdquisicion"_campo), patrimonio = I("ImportePatrimonio"_campo), contador = I("Contador"_campo);
    static const ListaCampos campos{"BaseImponible", "InversionEmpresarial", "CreacionEmpleo",
                                    "CeutaMelilla",  "Internacional",        "Retencion"};
    for (int j = 0; j < 6; ++j) agrupacion[j] = I(campos[std::size_t(j)]);
    perceptor = Perceptor(f, "Perceptor"_campo);
    clase = TextoCampo(f, "ClaseActivoPatrimonio"_campo).left(2);
    periodo = DigitoInicial(f, "PeriodoImpositivo"_campo);
  }
};

struct Patrimonio {
  const char* clase;
  int casilla;
};
constexpr Patrimonio kPatrimonio[] = {
    {"F1", casilla::PAT_DEUDA_PUBLICA},      {"F2", casilla::PAT_VALORES_F2},
    {"G1", casilla::PAT_ACCIONES_COTIZADAS}, {"G2", casilla::PAT_ACCIONES_NO_COTIZADAS},
    {"G3", casilla::PAT_VALORES_G3},         {"G4", casilla::PAT_VALORES_G4}};

void Calcular(EstadoCalculo& e, const FilaTransparencia& r, int columna, double proporcion) {
  auto C = [&](int b, int col) -> Currency& { return e.Casillas(b, col); };
  const double s = ConPorcentaje(proporcion, r.porcentaje);
  const auto X = [&](Currency v) { return Escalar(s, v); };
  const QString& p = r.perceptor;
  const int codigo = Individual(e, columna) || p == u'D' ? 1
                     : p == u'C'                                                  ? 2
                     : (p[0].isDigit() ? p[0].digitValue() : 0) + 2;

  const Currency positivas = X(r.rentasPositivas), analogos = X(r.impuestosAnalogos);
  const Currency imagen = X(r.derechosImagen), dobleImagen = X(r.dobleImagen), acuenta = X(r.acuentaDerechos);
  const Currency liquidativo = X(r.valorLiquidativo), adquisicion = X(r.valorAdquisicion);
  Currency agrupacion[6];
  for (int j = 0; j < 6; ++j) agrupacion[j] = X(r.agrupacion[j]);
  const bool conAgrupacion = !agrupacion[0].EsCero() || !agrupacion[5].EsCero();
  const bool internacional = !positivas.EsCero() || !analogos.EsCero();
  const bool conImagen = !imagen.EsCero() || !acuenta.EsCero();

  // Whatever can fail comes before the first box changes.
  int k = 0;
  if (internacional || conImagen || conAgrupacion) k = SlotPerceptor(e, columna, p);
  int bloque = columna;
  if (conAgrupacion && !C(casilla::AGRUPACION_PERCEPTOR, columna).EsCero()) {
    PedirHoja(e, columna, kBloqueAgrupacion);
    bloque = Casillas::kColumnaTrabajo;
  }
  const auto perceptor = [&](Currency v) {
    ActividadesDePerceptor& a = e.ActividadesPerceptor(k, columna);
    a.RendimientoNetoPerceptor += v;
    a.RendimientoActividadDeduccion += v;
  };

  C(casilla::MARCA_ANUALIDADES, columna) = 1;
  if (internacional) {
    C(casilla::IMPUESTOS_ANALOGOS_PERCEPTOR, columna) = codigo;
    C(casilla::IMPUESTOS_ANALOGOS_CONTADOR, columna) = r.contador;
    C(casilla::IMPUESTOS_ANALOGOS_PERIODO, columna) = r.periodo;
    const Currency neto = positivas - analogos;
    C(casilla::RES_TFI, columna) += neto;
    C(casilla::IMPUESTOS_ANALOGOS_NETO, columna) += neto;
    perceptor(neto);
    C(casilla::RES_DED_INTERNACIONAL, columna) += X(r.dobleInternacional);
  }
  if (conImagen) {
    C(casilla::RES_DERECHOS_IMAGEN_TFI, columna) += imagen;
    C(casilla::RES_DED_DERECHOS_IMAGEN, columna) += dobleImagen;
    C(casilla::RES_RET_DERECHOS_IMAGEN, columna) += acuenta;
    C(casilla::RET_TRANSPARENCIA, columna) += acuenta;
    C(casilla::CONTADOR_DERECHOS_IMAGEN, columna) = r.contador;
    perceptor(imagen);
  }
  if (!liquidativo.EsCero() || !adquisicion.EsCero()) {
    C(casilla::PARAISO_PERCEPTOR, columna) = codigo;
    C(casilla::PARAISO_CONTADOR, columna) = r.contador;
    const Currency renta = liquidativo - adquisicion;
    C(casilla::RES_DERECHOS_IMAGEN, columna) += renta;
    C(casilla::PARAISO_RENTA, columna) += renta;
  }
  if (conAgrupacion) {
    C(casilla::AGRUPACION_PERCEPTOR, bloque) = codigo;
    C(casilla::AGRUPACION_CONTADOR, bloque) = r.contador;
    C(casilla::AGRUPACION_PERIODO, bloque) = r.periodo;
    for (int j = 0; j < 6; ++j) C(casilla::AGRUPACION_ENTRADA_1 + j, bloque) += agrupacion[j];
    C(casilla::RES_AIE, columna) += agrupacion[0];
    perceptor(agrupacion[0]);
    C(casilla::RES_RET_ART11_2, columna) += agrupacion[5];
  }
  const Currency valor = X(r.patrimonio);
  for (const Patrimonio& w : kPatrimonio)
    if (r.clase == QLatin1String(w.clase)) {
      C(w.casilla, columna) += valor;
      C(casilla::PAT_BIENES_NO_EXENTOS, columna) += valor;
    }
}

}  // namespace

void CalculoTransparenciaFiscal(EstadoCalculo& e, const FilaDatos& fila, int columna, double proporcion) {
  std::optional<FilaTransparencia> r;
  if (!Paso(e, kRutina, [&] { r.emplace(fila); })) return;
  Paso(e, kRutina, [&] { Calcular(e, *r, columna, proporcion); });
}

}  // namespace vex
