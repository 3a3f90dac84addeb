#include "calc/income/entidades.h"

#include <algorithm>
#include <optional>

#include "calc/core/estado_calculo.h"
#include "calc/core/fila.h"
#include "calc/income/bloques.h"
#include "calc/income/comun.h"
#include "platform/base/importes.h"

namespace vex {

namespace {

constexpr int kMarcaPropia = 357, kMarcaHoja = 9999;

// Where an entry of a kind's amounts goes: a box of the block, a box of the declaration column
// (0 none) and a box of the declaration column that takes the amount when it is positive.
struct Destino {
  int entrada, bloque, propia = 0, positiva = 0;
};

constexpr Destino kMobiliario[] = {{0, 391, 802}, {1, 360}, {2, 361}, {3, 362},
                                   {4, 363, 19, 2068}, {5, 364, 130, 2114}, {6, 365, 411}};
constexpr Destino kInmobiliario[] = {{1, 366}, {2, 369}, {3, 370, 35, 2068}, {4, 403, 680}, {5, 368}};
constexpr Destino kGanancias[] = {{0, 405, 407}, {1, 378, 413, 2068}, {2, 379, 799}, {3, 380}, {4, 381},
                                  {5, 382}, {6, 383}, {7, 384}, {8, 385}, {9, 386}, {10, 387}, {11, 388},
                                  {12, 389, 800, 2069}, {13, 390, 801}};
constexpr Destino kDirectaSimplificada[] = {{0, 404, 406}, {51, 372}, {52, 373}, {55, 374},
                                            {57, 375}, {58, 376}, {56, 377, 40, 2068}};
constexpr Destino kDirectaNormal[] = {{0, 404, 406}, {54, 371}, {52, 373}, {55, 374},
                                      {57, 375}, {58, 376}, {56, 377, 40, 2068}};
constexpr Destino kModulos[] = {{0, 404, 406}, {29, 371}, {30, 374}, {32, 375}, {31, 377, 40, 2068}};
constexpr Destino kAgrarias[] = {{126, 404, 406}, {103, 374}, {110, 377, 40, 2068}};

struct Clase {
  const char* codigo;
  int casilla392, casilla356;  // kind code and form of the activity (0: not written)
  bool criterioCaja;           // reads CriterioCobrosPagos
  const Destino* destinos;
  int n;
};

template <int N>
constexpr Clase K(const char* codigo, int c392, int c356, bool caja, const Destino (&d)[N]) {
  return {codigo, c392, c356, caja, d, N};
}

constexpr Clase kClases[] = {
    K("M", 4, 0, false, kMobiliario),       K("I", 3, 0, false, kInmobiliario),
    K("G", 9, 0, false, kGanancias),        K("DS", 6, 2, true, kDirectaSimplificada),
    K("DN", 6, 1, true, kDirectaNormal),    K("B", 7, 3, true, kModulos),
    K("A", 8, 3, true, kAgrarias),
};

const Clase& BuscarClase(const QString& codigo) {
  for (const Clase& k : kClases)
    if (codigo == QLatin1String(k.codigo)) return k;
  throw Error(err::LlamadaNoValida, DescripcionError(err::LlamadaNoValida));
}

// The share of the previous pass's activity reductions that falls on the amount: the person's
// reductions times the amount over the person's total net activity yield.
// Nothing when the amount, the reductions or the total is not above 0.
std::optional<Currency> ParteReducciones(const EstadoCalculo& e, int columna, Currency importe) {
  const QString persona = e.PersonaColumna(columna).trimmed();
  const int p = e.TiposColumna(columna) == QLatin1String("C") ? 0 : persona == QLatin1String("D") ? 1 : 2;
  const auto& ip = e.ImportesPersona(p).Importe;
  const Currency reducciones = ip(48) + ip(49) + ip(50), total = ip(47);
  if (!(importe > Currency() && reducciones > Currency() && total > Currency())) return std::nullopt;
  return RedondearImporte(reducciones.ADouble() * importe.ADouble() / total.ADouble());
}

// Item 40 of the person record numbered like the declaration column; columns without a record
// keep nothing.
void SumarImportePersona(EstadoCalculo& e, int columna, Currency importe) {
  if (columna < e.ImportesPersona.Entradas()) e.ImportesPersona(columna).Importe(40) += importe;
}

}  // namespace

namespace ingresos {

void EntidadAtribucion(EstadoCalculo& e, int& columnaBloque, int columna, const QString& perceptor,
                       const QString& nif, Currency porcentaje, const QString& clase, Matriz<Currency>& importes,
                       const QString& inicioActividad, const FilaDatos& fila) {
  auto& C = e.Casillas;
  const Clase& k = BuscarClase(clase);
  const QString noResidente = TextoCampo(fila, "IdentificacionNoResidente"_campo).trimmed();
  QString identificacion = nif.trimmed();
  if (identificacion.isEmpty()) identificacion = noResidente;
  identificacion = identificacion.toUpper();
  const Currency contador = ImporteCampo(fila, "Contador"_campo);
  const bool caja = k.criterioCaja && ingresos::Si(fila, "CriterioCobrosPagos"_campo);

  QString persona = perceptor.trimmed().isEmpty() ? QStringLiteral(".") : perceptor.trimmed().left(1);
  if (ingresos::Individual(e, columna)) persona = QStringLiteral("D");
  int codigo;
  if (persona == QLatin1String("D")) codigo = 2;
  else if (persona == QLatin1String("C")) codigo = 3;
  else if (persona == QLatin1String(".")) codigo = e.HayConyuge ? 4 : 2;
  else codigo = (persona[0].isDigit() ? persona[0].digitValue() : 0) + 3;

  // The register: the entity of this person and identification, or the first free slot.
  int s = 1;
  for (; s <= kEntidadesColumna; ++s) {
    const vex::EntidadAtribucion& r = e.EntidadesAtribucion(s, columna);
    if (r.Persona.isEmpty() || (r.Persona == persona && r.Nif == identificacion)) break;
  }
  if (s > kEntidadesColumna)
    throw Error(err::IndiceFueraDeIntervalo, QStringLiteral("No caben más de %1 entidades en régimen de atribución de rentas.").arg(kEntidadesColumna));
  vex::EntidadAtribucion& entidad = e.EntidadesAtribucion(s, columna);
  // A new entity takes the column's own block while no entity holds it, resident or not (box
  // 357 alone would not tell a non-resident entity's block, which leaves it at 0).
  bool propiaOcupada = false;
  for (int j = 1; j < s; ++j) propiaOcupada = propiaOcupada || e.EntidadesAtribucion(j, columna).Marca == kMarcaPropia;
  const bool hoja = entidad.Persona.isEmpty() ? propiaOcupada : entidad.Marca == kMarcaHoja;
  if (hoja) PedirHoja(e, columnaBloque, kBloqueEntidad);
  if (entidad.Persona.isEmpty()) {
    entidad.Persona = persona;
    entidad.Nif = identificacion;
    entidad.Marca = hoja ? kMarcaHoja : kMarcaPropia;
  }
  if (hoja) columnaBloque = Casillas::kColumnaTrabajo;
  const int b = columnaBloque;

  C(762, b) = codigo;
  C(452, b) = contador;
  C(357, b) = contador;
  if (!noResidente.isEmpty()) {
    C(358, b) = contador;
    C(357, b) = Currency();
  }
  C(359, b) = porcentaje;
  C(392, b) = k.casilla392;
  if (k.casilla356) C(356, b) = k.casilla356;
  if (caja) C(353, b) = 1;

  // The kinds' own rules, before the amounts are written.
  if (clase == QLatin1String("DS") || clase == QLatin1String("DN")) {
    if (inicioActividad == QStringLiteral("Sí") && importes(56) > Currency()) {
      const LeyActividades& ley = e.Ley().actividades;
      importes(58) = RedondearImporte(std::min(importes(56), ley.inicioMaximoPartida).ADouble() * ley.inicio);
      importes(56) -= importes(58);
    }
    if (hoja) SumarImportePersona(e, columna, importes(57));
  } else if (clase == QLatin1String("B")) {
    if (const auto parte = ParteReducciones(e, columna, importes(31))) {
      importes(32) = *parte;
      importes(31) -= *parte;
    }
  } else if (clase == QLatin1String("A")) {
    const Currency parte = ParteReducciones(e, columna, importes(110)).value_or(Currency());
    importes(110) -= parte;
    C(371, b) += importes(102) - importes(104) - importes(106);
    C(375, b) += parte;
    if (hoja) SumarImportePersona(e, columna, parte);
  } else if (clase == QLatin1String("I") && importes(6) > Currency()) {
    const int primera = int(importes(6).Diezmilesimas() / Currency::kEscala);
    for (int j = 0; j < 4; ++j) C(primera + j, b) = importes(7 + j);
    C(primera == 1059 ? 1672 : primera + 4, b) = importes(11);
    if (b == Casillas::kColumnaTrabajo) C(2, b) = kFinEntidadInmueble;
  }

  for (int d = 0; d < k.n; ++d) {
    const Destino& x = k.destinos[d];
    const Currency v = importes(x.entrada);
    C(x.bloque, b) += v;
    if (x.propia) C(x.propia, columna) += v;
    if (x.positiva && v > Currency()) C(x.positiva, columna) += v;
  }
}

}  // namespace ingresos
}  // namespace vex
