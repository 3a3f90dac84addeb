// The application of the pension reductions against the base and the per-year annexes of
// their excesses.
#include <algorithm>
#include <array>
#include <optional>
#include <type_traits>
#include <utility>

#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/ley.h"
#include "calc/core/hojas.h"
#include "calc/core/reducciones.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"
#include "platform/base/informe_errores.h"

namespace vex::pensiones {

namespace {

constexpr int kT = Casillas::kColumnaTrabajo;
const QString kRutinaCalcula = QStringLiteral("Calcula pensiones");

// The annex block of a kind: the marker box of the column, the person code, the row counter
// (0 for none), the first year box, the sheet range, this year's excess (0 for none), the sheet
// kind. The protected-estate block starts a year later.
struct BloqueAnexo {
  const char* clase;
  int marcador, codigo, contador, primerAnio, desde, hasta, exceso, hoja;
  bool unAnioMenos;
};

constexpr BloqueAnexo kBloques[] = {
    {"PLA", casilla::ANEXO_PLA_MARCA, casilla::ANEXO_PLA_CODIGO, 0, casilla::ANEXO_PLA_ANIO1_PENDIENTE,
     casilla::ANEXO_PLA_CODIGO, casilla::ANEXO_PLA_EXCESO, casilla::ANEXO_PLA_EXCESO, 174, false},
    {"PLS", casilla::ANEXO_PLS_MARCA, casilla::ANEXO_PLS_CODIGO, 0, casilla::ANEXO_PLS_PRIMER_ANIO,
     casilla::ANEXO_PLS_CODIGO, casilla::ANEXO_PLM_MARCA, 0, 178, false},
    {"PLM", casilla::ANEXO_PLM_MARCA, casilla::ANEXO_PLM_CODIGO, 0, casilla::ANEXO_PLM_PRIMER_ANIO,
     casilla::ANEXO_PLM_MARCA, casilla::ANEXO_PLM_EXCESO, casilla::ANEXO_PLM_EXCESO, 179, false},
    {"PLB", casilla::ANEXO_PLB_MARCA, casilla::ANEXO_PLB_CODIGO, casilla::ANEXO_PLB_CONTADOR,
     casilla::ANEXO_PLB_PRIMER_ANIO, casilla::ANEXO_PLB_MARCA, casilla::ANEXO_PLB_EXCESO, casilla::ANEXO_PLB_EXCESO,
     181, false},
    {"PLP", casilla::ANEXO_PLP_MARCA, casilla::ANEXO_PLP_CODIGO, casilla::ANEXO_PLP_CONTADOR,
     casilla::ANEXO_PLP_PRIMER_ANIO, casilla::ANEXO_PLP_CODIGO, casilla::ANEXO_PLP_EXCESO, casilla::ANEXO_PLP_EXCESO,
     183, true},
    {"PLD", casilla::ANEXO_PLD_MARCA, casilla::ANEXO_PLD_CODIGO, 0, casilla::ANEXO_PLD_PRIMER_ANIO,
     casilla::ANEXO_PLD_CODIGO, casilla::ANEXO_PLD_EXCESO, casilla::ANEXO_PLD_EXCESO, 185, false},
};

// The block of a kind; this year's "PLMA" and "PLPA" share the blocks of "PLM" and "PLP".
int IndiceBloque(const QString& clase) {
  const QString base = clase == QLatin1String("PLMA") ? QStringLiteral("PLM")
                       : clase == QLatin1String("PLPA") ? QStringLiteral("PLP")
                                                         : clase;
  for (int i = 0; i < int(std::size(kBloques)); ++i)
    if (base == QLatin1String(kBloques[i].clase)) return i;
  return -1;
}

// The first box of origin year i (1 = the oldest) and whether the year has a box for what is left.
int CasillaAnio(const BloqueAnexo& b, int i, bool& conResto) {
  const int primero = b.unAnioMenos ? 2 : 1;  // the years that share the first, two-box slot
  conResto = i > primero;
  return conResto ? b.primerAnio + 2 + 3 * (i - primero - 1) : b.primerAnio;
}

// The boxes of a block for one perceptor: the column's own, or the work column when the
// column's block already holds another person's annex (the marker box then says so and the
// block is stored as a sheet once the perceptor is done).
class Bloque {
 public:
  Bloque(Perceptor& p, int indice, int codigo) : p_(p), b_(kBloques[indice]), indice_(indice) {
    const Currency actual = p.c.e.Casillas(b_.codigo, p.columna);
    desviado_ = p.desviados[std::size_t(indice)] || (!actual.EsCero() && actual != Currency(codigo));
  }
  const BloqueAnexo& Def() const { return b_; }
  Currency& operator()(int casilla) {
    if (desviado_ && !p_.desviados[std::size_t(indice_)]) {
      p_.desviados[std::size_t(indice_)] = true;
      p_.c.e.Casillas(b_.marcador, p_.columna) = 1;
    }
    return p_.c.e.Casillas(casilla, desviado_ ? kT : p_.columna);
  }

 private:
  Perceptor& p_;
  const BloqueAnexo& b_;
  int indice_;
  bool desviado_ = false;
};

}  // namespace

QString Perceptor::Codigo() const { return c.e.Perceptores(slot, columna); }

int Perceptor::CodigoPersona() const {
  const auto& e = c.e;
  const bool conjunta = e.PersonaColumna(columna).trimmed().isEmpty() &&
                        (tributacion == u'C' || tributacion == u' ' || tributacion.isEmpty());
  if (!conjunta) return 2;
  const QString p = Codigo();
  if (p == u'C') return 3;
  if (p == u'1') return 4;
  if (p == u'2') return 5;
  return 2;
}

namespace {

// What a pension step may change: boxes, its perceptors' contributions and work figures, entries
// of the pending lists and the persons' amounts. A retry starts again from what the diaries kept
// of each entry as the step first reached it; copying all of it beforehand, for a retry that
// seldom comes, cost more than the step itself.
class Instantanea {
 public:
  explicit Instantanea(EstadoCalculo& e)
      : cajas_(e.Casillas), personas_(e.ImportesPersona), aportaciones_(e.AportacionesPerceptor),
        perceptores_(e.TrabajoPerceptor) {
    for (std::size_t i = 0; i < pendientes_.size(); ++i) pendientes_[i].emplace(e.PendientesEjercicio[i]);
  }

  void Restaurar() {
    cajas_.Restaurar();
    personas_.Restaurar();
    aportaciones_.Restaurar();
    perceptores_.Restaurar();
    for (auto& p : pendientes_) p->Restaurar();
  }

 private:
  Casillas::Diario cajas_;
  decltype(EstadoCalculo::ImportesPersona)::Diario personas_;
  decltype(EstadoCalculo::AportacionesPerceptor)::Diario aportaciones_;
  decltype(EstadoCalculo::TrabajoPerceptor)::Diario perceptores_;
  // One diary for each pending list, in place: a diary can be neither copied nor moved.
  std::array<std::optional<std::remove_reference_t<decltype(EstadoCalculo::PendientesEjercicio[0])>::Diario>,
             EstadoCalculo::kListasPendientes>
      pendientes_;
};

}  // namespace

bool Intentar(Calculo& c, int columna, const QString& rutina, RefFuncion<void()> paso) {
  auto& e = c.e;
  Instantanea antes(e);
  bool primera = true;
  const auto respuesta = EjecutarReintentando(
      {}, rutina,
      [&] {
        if (!primera) antes.Restaurar();
        primera = false;
        paso();
      },
      QStringLiteral("Pensiones"));
  if (respuesta) e.RespuestaError = *respuesta;
  return !respuesta;
}

void CalculaPensiones(Perceptor& p, std::array<Currency, 8>& lineas, Currency& total, const QString& clase,
                      int casillaPendiente) {
  const auto lineasAntes = lineas;
  const Currency totalAntes = total, baseAntes = p.base;
  const auto desviadosAntes = p.desviados;
  Intentar(p.c, p.columna, kRutinaCalcula, [&] {
    lineas = lineasAntes;
    total = totalAntes;
    p.base = baseAntes;
    p.desviados = desviadosAntes;
    auto& e = p.c.e;
    auto C = [&](int b) -> Currency& { return e.Casillas(b, p.columna); };
    const Currency cero;
    const int codigo = p.CodigoPersona();
    C(casilla::MARCA_ANEXO_PLANES) = codigo;
    const int indice = IndiceBloque(clase);
    Bloque bloque(p, indice, codigo);
    const BloqueAnexo& b = bloque.Def();
    const QString perceptor = p.Codigo();

    for (int i = 1; i <= EstadoCalculo::kListasPendientes; ++i) {
      const auto& lista = std::as_const(e.PendientesEjercicio[std::size_t(i - 1)]);
      for (int n = 1; n < lista.Entradas(0) && lista(n, p.columna).Marca == u'*'; ++n) {
        const RegistroPendiente& r = lista(n, p.columna);
        if (r.Miembro != perceptor || r.Clase != clase || !(r.ImporteOrigen > cero)) continue;
        C(casillaPendiente) += r.ImporteOrigen;
        Currency& linea = lineas[std::size_t(i)];
        linea = std::min(linea, p.base);
        p.base -= linea;
        bool conResto = false;
        const int casilla = CasillaAnio(b, i, conResto);
        bloque(b.codigo) = codigo;
        bloque(casilla) = r.ImporteOrigen;
        bloque(casilla + 1) = linea;
        if (conResto) bloque(casilla + 2) = r.ImporteOrigen - linea;
        total -= linea;
      }
    }
    for (int i = 1; i <= 6; ++i) C(casilla::RES_RED_PREVISION) += lineas[std::size_t(i)];

    if (clase == QLatin1String("PLA")) {
      // This year's amount uses the base too, also when it fits whole.
      lineas[6] = std::min(lineas[6], p.base);
      p.base -= lineas[6];
      if (lineas[7] > cero && total != lineas[6]) {
        bloque(b.codigo) = codigo;
        bloque(b.exceso) = lineas[7] - lineas[6];
      }
    } else {
      const Currency seguros = e.TrabajoPerceptor(p.slot, p.columna).ContribucionesSeguros;
      C(casilla::RES_RED_PREVISION) += seguros;
      if (seguros > cero) C(casilla::CONTRIB_SEGUROS_DEPENDENCIA) += seguros;
    }
  });
}

void AplicarPlanesMinusvalidos(Perceptor& p, Currency& x, int casillaReduccion, const QString& clase, int fila) {
  auto& e = p.c.e;
  auto C = [&](int b) -> Currency& { return e.Casillas(b, p.columna); };
  const Currency cero;
  Currency& reduccion = C(casillaReduccion);
  const Currency hueco = std::max(cero, e.Ley().pensiones.discapacidad - reduccion);
  const bool conAnexo = IndiceBloque(clase) >= 0 && clase != QLatin1String("PLA") && clase != QLatin1String("PLS");

  if (x < p.base) {
    p.agotada = false;
    const Currency aplicado = std::min(x, hueco);
    Currency anexo = aplicado;
    if (conAnexo) AplicarPendientesPlanes(p, fila, anexo, clase);
    reduccion += aplicado;
    p.base -= aplicado;
    x -= aplicado;
    return;
  }

  // The base does not take the whole amount.
  const Currency base = p.base;
  const auto& previo = std::as_const(e.ImportesPersona)(0);  // the joint column's figures of the earlier pass
  Currency registrado = base;
  bool ajustado = false;
  if (e.TiposColumna(p.columna) == u'C' && previo.Importe(32) > cero && base > cero &&
      clase != QLatin1String("PLP")) {
    ajustado = true;
    if (p.agotada ||
        (!(C(casilla::PLANES_DISCAPACITADO_PREVIO_1) > cero) && !(C(casilla::PLANES_DISCAPACITADO_PREVIO_2) > cero)))
      registrado = x - RedondearImporte(x * (previo.Importe(33) / previo.Importe(32)));
    else if (clase == QLatin1String("PLMA"))
      registrado = x - (previo.Importe(33) - C(casilla::PLANES_DISCAPACITADO_PREVIO_1) -
                        C(casilla::PLANES_DISCAPACITADO_PREVIO_2));
    else
      registrado = x;
  }
  const Currency aplicado = std::min(base, hueco);
  if (conAnexo) {
    Currency anexo = registrado;
    AplicarPendientesPlanes(p, fila, anexo, clase);
  }
  reduccion += aplicado;
  p.base = cero;
  if (ajustado)
    x = registrado > cero ? registrado : registrado - aplicado;
  else
    x -= aplicado;
}

void AplicarPendientesPlanes(Perceptor& p, int fila, Currency& importe, const QString& clase, Currency exceso) {
  auto& e = p.c.e;
  auto C = [&](int b) -> Currency& { return e.Casillas(b, p.columna); };
  const Currency cero;
  const int indice = IndiceBloque(clase);
  if (indice < 0) return;
  const int codigo = int(C(fila).Diezmilesimas() / Currency::kEscala);
  Bloque bloque(p, indice, codigo);
  const BloqueAnexo& b = bloque.Def();
  const QString perceptor = p.Codigo();

  for (int i = 1; i <= EstadoCalculo::kListasPendientes; ++i) {
    const auto& lista = std::as_const(e.PendientesEjercicio[std::size_t(i - 1)]);
    for (int n = 1; n < lista.Entradas(0) && lista(n, p.columna).Marca == u'*'; ++n) {
      const RegistroPendiente& r = lista(n, p.columna);
      if (r.Miembro != perceptor || r.Clase != clase || !p.escritos.insert({clase, i}).second) continue;
      bloque(b.codigo) = codigo;
      if (clase == QLatin1String("PLP") && i == EstadoCalculo::kListasPendientes)
        bloque(b.contador) = e.AportacionesPerceptor(p.slot, p.columna).ContadorMinusvalido(1);
      bool conResto = false;
      const int casilla = CasillaAnio(b, i, conResto);
      bloque(casilla) = r.ImporteOrigen;
      Currency aplicado, resto = r.ImporteOrigen;
      if ((!p.base.EsCero() && !importe.EsCero()) || i == 1) {
        aplicado = std::min(importe, r.ImporteOrigen);
        resto = r.ImporteOrigen - aplicado;
        importe -= aplicado;
      }
      bloque(casilla + 1) = aplicado;
      if (conResto) bloque(casilla + 2) = resto;
    }
  }

  if (!(exceso > cero) || codigo == 0 || b.exceso == 0 || clase == QLatin1String("PLP")) return;
  bloque(b.codigo) = codigo;
  if (b.contador > 0) bloque(b.contador) = C(fila + 1);
  bloque(b.exceso) = exceso;
}

void GrabarAnexosDesviados(Perceptor& p) {
  auto& e = p.c.e;
  const bool conjunta = e.PersonaColumna(p.columna).trimmed().isEmpty();
  const bool grabar = conjunta ? (p.tributacion == u'C' || p.tributacion == u' ' ||
                                  p.tributacion.isEmpty())
                               : p.tributacion != u'C';
  for (int i = 0; i < int(std::size(kBloques)); ++i) {
    if (!p.desviados[std::size_t(i)]) continue;
    const BloqueAnexo& b = kBloques[i];
    e.Casillas(casilla::HOJA_CLASE, p.columna) = e.Casillas(casilla::HOJA_CAMPO1, p.columna) = b.hoja;
    e.Casillas(casilla::HOJA_DESDE, kT) = b.desde;
    e.Casillas(casilla::HOJA_HASTA, kT) = b.hasta;
    if (grabar) GrabarHojaAuxiliar(p.c, p.columna, p.codigo, QStringLiteral("N"));
    e.Casillas.PonerACero(b.desde, b.hasta, kT);
    e.Casillas(casilla::HOJA_DESDE, kT) = e.Casillas(casilla::HOJA_HASTA, kT) = Currency();
    e.Casillas(casilla::HOJA_CLASE, p.columna) = Currency();
    p.desviados[std::size_t(i)] = false;
  }
}

}  // namespace vex::pensiones
