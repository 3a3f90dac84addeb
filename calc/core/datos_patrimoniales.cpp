// The wealth items that no income table carries, shared among the declaration columns.
#include <initializer_list>

#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/fila.h"
#include "calc/core/patrimonio.h"
#include "calc/core/reparto.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"
#include "platform/base/informe_errores.h"

namespace vex {

namespace {

// The boxes of a section; 218, the assets that are not exempt, only for the sections that count
// in the net wealth.
struct Apartado {
  const char* codigo;
  std::initializer_list<int> casillas;
};

constexpr int kNoExentos = casilla::PAT_BIENES_NO_EXENTOS;

const Apartado kApartados[] = {
    {"C1", {casilla::PAT_INMUEBLES_AFECTOS, casilla::PAT_USUFRUCTO_AFECTOS, kNoExentos}},
    {"C2", {casilla::PAT_INMUEBLES_AFECTOS, casilla::PAT_INMUEBLES_AFECTOS_PLENO, kNoExentos}},
    {"D", {casilla::PAT_ITEM_D}},
    {"H1", {casilla::PAT_ITEM_H1}},
    {"H2", {casilla::PAT_ITEM_H2}},
    {"I", {casilla::PAT_SEGUROS_VIDA, kNoExentos}},
    {"J", {casilla::PAT_JOYAS, kNoExentos}},
    {"K", {casilla::PAT_ARTE, kNoExentos}},
    {"L", {casilla::PAT_OTROS_BIENES, kNoExentos}},
    {"M", {casilla::PAT_USUFRUCTO, kNoExentos}},
    {"N", {casilla::PAT_ITEM_N, kNoExentos}},
    {"O", {casilla::PAT_ITEM_O, kNoExentos}},
    {"P", {casilla::PAT_OPCIONES_CONTRACTUALES, kNoExentos}},
    {"Q", {casilla::PAT_ITEM_Q, kNoExentos}},
    {"VI", {casilla::PAT_ITEM_VI, kNoExentos}},
    {"DE", {casilla::PAT_DEUDAS}},
    {"IM", {casilla::PAT_IMPUESTO_EXTRANJERO}},
    {"BC", {casilla::PAT_BIENES_CEUTA}},
    {"BE", {casilla::PAT_BIENES_EXTRANJERO}},
    {"BO", {casilla::PAT_BIENES_PROTEGIDOS}},
    {"BF", {casilla::PAT_BONIFICACION_BIENES}},
    {"BR", {casilla::PAT_BONIFICACION_BIENES}},
    {"DG", {casilla::PAT_BIENES_BONIFICADOS_2}},
    {"PE", {casilla::PAT_BASE_CONJUNTA}},
};

const Apartado* ApartadoDe(const QString& texto) {
  const QString codigo = texto.left(2).trimmed();
  for (const Apartado& a : kApartados)
    if (codigo == QLatin1String(a.codigo)) return &a;
  return nullptr;
}

}  // namespace

void LeerDatosPatrimoniales(Calculo& c, const FilaDatos& fila, const QString&, const QString&, int&) {
  const QString p1 = TextoCampo(fila, QStringLiteral("Perceptor1")).left(1);
  const QString p2 = TextoCampo(fila, QStringLiteral("Perceptor2")).left(1);
  for (int i = 0; i < EstadoCalculo::kColumnas && !c.e.TiposColumna(i).isEmpty(); ++i) {
    const double proporcion = ProporcionPerceptor(c.e, p1, p2, i);
    if (proporcion > 0) CalculoOtrosDatosPatrimonio(c, fila, i, proporcion);
  }
}

void CalculoOtrosDatosPatrimonio(Calculo& c, const FilaDatos& fila, int columna, double proporcion) {
  // Each statement on its own: a retry must not add a box twice.
  const auto paso = [](RefFuncion<void()> sentencia) {
    return !EjecutarReintentando({}, QStringLiteral("Otros Datos del Patrimonio"), sentencia);
  };
  Currency valor;
  if (!paso([&] { valor = RedondearImporte(ImporteCampo(fila, QStringLiteral("ValorPatrimonial")) * proporcion); }))
    return;
  if (!paso([&] {
        const Currency porcentaje = ImporteCampo(fila, QStringLiteral("PorcentajeParticipacion"));
        if (porcentaje > Currency()) valor = RedondearImporte(valor * (porcentaje / 100.0));
      }))
    return;
  const Apartado* apartado = nullptr;
  if (!paso([&] { apartado = ApartadoDe(TextoCampo(fila, QStringLiteral("Apartado"))); }) || !apartado) return;
  // No debt for an exempt asset is deductible, and of one for a partly exempt asset only the
  // proportional part (Ley 19/1991, art. 25.3): a debt that names a main home of the column by
  // its cadastral reference counts by the share of the home above the exempt amount.
  if (QLatin1String(apartado->codigo) == QLatin1String("DE") &&
      !paso([&] {
        const auto& viviendas = c.e.ViviendasPatrimonio[std::size_t(columna)];
        if (viviendas.isEmpty()) return;
        const auto v = viviendas.constFind(TextoCampo(fila, QStringLiteral("ReferenciaCatastral")).trimmed());
        if (v != viviendas.cend() && v->valor > Currency())
          valor = RedondearImporte(valor.ADouble() * v->noExenta.ADouble() / v->valor.ADouble());
      }))
    return;
  for (int casilla : apartado->casillas)
    if (!paso([&] { c.e.Casillas(casilla, columna) += valor; })) return;
}

}  // namespace vex
