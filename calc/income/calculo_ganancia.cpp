#include "calc/income/calculo_ganancia.h"

#include <algorithm>
#include <functional>

#include "calc/core/fila.h"
#include "calc/core/ley.h"
#include "calc/income/comun.h"
#include "calc/income/ganancias.h"
#include "editions/coeficientes.h"
#include "platform/base/error.h"
#include "platform/base/importes.h"
#include "platform/base/informe_errores.h"
#include "platform/base/texto_es.h"

namespace vex {

namespace {

const QString kRutina = QStringLiteral("Procedimiento de Ganancias/Pérdidas Patrimoniales");

// The report explains the update of transfers of the edition's year and of the thirteen before.
constexpr int kAntiguedadExplicada = 13;
// A yearly rate times the years that reaches this much reduces the whole gain: the printed rates
// are cut to four decimals (9 × 0.1111, 4 × 0.25 and 7 × 0.1428).
constexpr double kReduccionEntera = 0.9944;

// What the first character of the class sets: the kind picks the yearly rate, the group the
// template of shares ("A"), the mark the special rules ('*' private, 'X' assigned to an
// activity, 'T' a taxi licence); some classes never take the update ("ActualizaValor" as "No").
struct ClaseInforme {
  char16_t codigo;
  char16_t tipo;
  char16_t grupo;
  char16_t marca;
  bool leeActualiza;
};

constexpr ClaseInforme kClases[] = {
    {u'1', u'A', u'A', u'*', true}, {u'2', u'I', u'2', u'*', true},  {u'3', u'G', u'A', u'*', true},
    {u'4', u'G', u'4', u'*', true}, {u'5', u'I', u'5', u'X', true},  {u'6', u'G', u'6', u'T', true},
    {u'7', u'I', u'7', u'X', true}, {u'8', u'G', u'8', u'X', true},  {u'9', u'I', u'9', u'*', true},
    {u'B', u'I', u'B', u'*', false}, {u'C', u'G', u'C', u'*', true}, {u'D', u'A', u'A', u'*', true},
    {u'E', u'G', u'E', u'*', false},
    // The change of residence abroad taxes shares (the exit tax): listed shares, as the return
    // takes them, not real estate by their letter.
    {u'H', u'A', u'A', u'*', true}, {u'I', u'A', u'A', u'*', true},
};
// The mergers' special regime: no gain to explain.
constexpr char16_t kSinInforme = u'A';

ClaseInforme ClaseDe(char16_t codigo) {
  for (const ClaseInforme& c : kClases)
    if (c.codigo == codigo) return c;
  return {codigo, codigo, codigo, u'*', true};
}

// A text right-aligned in a width; a longer one keeps its last characters.
QString Alineado(const QString& t, int ancho) {
  return t.size() >= ancho ? t.right(ancho) : QString(ancho - t.size(), u' ') + t;
}
QString Importe13(Currency x) { return Alineado(FormatoImporte(x), 13); }
QString Simple(Currency x) { return FormatoImporte(x); }
QString Dias6(int n) { return Alineado(QString::number(n), 6); }
QString Porcentaje6(double f) { return Alineado(FormatoNumero(f * 100, u"#,##0.00"), 6); }

QString FechaTexto(int yyyymmdd) {
  return FormatoFecha(QDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100), u"dd/mm/yyyy");
}

Currency Max0(Currency v) { return std::max(v, Currency()); }
Currency Redondear(double v) { return RedondearImporte(v); }

class Explicacion {
 public:
  Explicacion(const FilaDatos& f, const QString& titulo, int ejercicio, const Ley& ley,
              const CoeficientesGanancias& tablas)
      : f_(f), ejercicio_(ejercicio), ley_(ley.ganancias), li_(ley.informeGanancia), tablas_(tablas) {
    t_.valores[10] = titulo;
  }

  TextosGanancia Ejecutar() {
    // Each step ends the report by returning false; a failing one ends it too unless retried.
    const std::function<bool()> pasos[] = {
        [this] { return Clasificar(); }, [this] { return Importes(); },  [this] { return Fechas(); },
        [this] { return Actualizar(); }, [this] { return Ganancia(); },  [this] { return Reduccion(); },
        [this] { return Final(); },
    };
    for (const auto& paso : pasos) {
      bool seguir = false;
      if (EjecutarReintentando(QString(), kRutina, [&] { seguir = paso(); }) || !seguir) break;
    }
    return t_;
  }

 private:
  QString& V(int i) { return t_.valores[std::size_t(i)]; }
  QString Texto(const Campo& campo) const { return TextoCampo(f_, campo); }
  Currency Importe(const Campo& campo) const {
    return ingresos::Escalar(parte_, ImporteCampo(f_, campo));
  }

  bool Clasificar() {
    const Currency porcentaje = ImporteCampo(f_, "PorcentajeParticipacion"_campo);
    parte_ = porcentaje > Currency() ? porcentaje / 100.0 : 1.0;
    const QString clase = Texto("Clase"_campo).trimmed();
    clase_ = ClaseDe(clase.isEmpty() ? u'\0' : clase[0].unicode());
    actualiza_ = clase_.leeActualiza ? Texto("ActualizaValor"_campo) : QStringLiteral("No");
    return clase_.codigo != kSinInforme;
  }

  bool Importes() {
    VA_ = Importe("ValorAdquisicion"_campo), VT_ = Importe("ValorTransmision"_campo);
    CR_ = Importe("ComprometidoReinvertir"_campo), VR_ = Importe("ValorReinversion"_campo);
    IC_ = Importe("ImporteCobrado"_campo), PC_ = Importe("PendienteCobro"_campo), IE_ = Importe("IncrementoExento"_campo);
    AP_ = Importe("AmortizacionPendiente"_campo), P5_ = Importe("Patrimonio2005"_campo);
    // A prize is no transmission.
    return !(Importe("PremioMetalico"_campo) > Currency() || Importe("Valoracion"_campo) > Currency() ||
             Importe("IngresoCuenta"_campo) > Currency());
  }

  bool Fechas() {
    const auto a = ingresos::FechaNumero(f_, "FechaAdquisicion"_campo);
    const auto t = ingresos::FechaNumero(f_, "FechaTransmision"_campo);
    if (!a || !t) return false;
    A_ = *a, T_ = *t;
    exencion_ = Texto("Exencion50"_campo) == QLatin1String("No") && A_ >= ley_.vivienda2012Desde &&
                A_ <= ley_.vivienda2012Hasta;
    TY_ = T_ / 10000;
    N_ = ganancias::AnosTenencia(A_, T_);
    return true;
  }

  bool Actualizar() {
    VAact_ = VA_;
    R_ = N_;
    const int anoA = A_ / 10000;
    // The coefficient counts only for real estate that takes the update, so only then is it
    // looked up: the tables lack some transfer years.
    const bool cuenta = clase_.tipo == u'I' && actualiza_ != QLatin1String("No");
    const auto actualizar = [this, cuenta](const TablaCoeficientes& tabla, int transmision, int adquisicion) {
      if (cuenta) VAact_ = Redondear(VA_ * ganancias::Coeficiente(tabla, transmision, adquisicion).ADouble());
    };
    const int antiguedad = ejercicio_ - TY_;
    if (antiguedad >= 0 && antiguedad <= kAntiguedadExplicada && N_ > 1) {
      if (clase_.marca == u'X') {
        if (TY_ <= li_.coeficientesHasta) actualizar(tablas_.afectos, TY_, anoA);
      } else if (TY_ <= li_.coeficientesHasta) {
        actualizar(tablas_.noAfectos, TY_, A_ == li_.dia1994 ? anoA + 1 : anoA);
      }
    } else if (TY_ == 1996 && clase_.marca == u'X') {
      // The table of assets assigned to an activity starts with the transfers of 1996.
      actualizar(tablas_.afectos, TY_, anoA);
    }
    // A transmission after 1996 counts the years of the reduction to the end of 1996, however
    // old it is: an older one than the update explains would otherwise reduce the gain of an
    // asset bought after 1996.
    if (clase_.marca != u'X' && T_ > ley_.anosHasta) R_ = ganancias::AnosTenencia(A_, ley_.anosHasta);
    return true;
  }

  bool Ganancia() {
    G_ = VT_ - VAact_;
    const QString metodo = Texto("MetodoIntegracion"_campo);
    if (clase_.marca != u'*' && (metodo.startsWith(u'1') || metodo.startsWith(u'2'))) return false;
    const bool actuales = TY_ >= li_.tiposDesde;
    switch (clase_.tipo) {
      case u'G': p_ = actuales ? ley_.otros : ley_.otrosAnterior; break;
      case u'A':
      case u'K': p_ = actuales ? ley_.acciones : ley_.accionesAnterior; break;
      case u'I': p_ = actuales ? ley_.inmuebles : ley_.inmueblesAnterior; break;
      default: p_ = 0;
    }
    V(0) = QString::number(ejercicio_);
    V(1) = Texto("Descripcion"_campo);
    V(2) = Texto("Clase"_campo);
    V(3) = FechaTexto(A_);
    V(4) = Importe13(ImporteCampo(f_, "ValorAdquisicion"_campo));
    V(5) = FechaTexto(T_);
    V(6) = Importe13(ImporteCampo(f_, "ValorTransmision"_campo));
    return true;
  }

  bool Reduccion() {
    const bool reducible = G_ > Currency() && R_ > ley_.anosExentos && clase_.marca == u'*';
    if (!reducible) {
      t_.plantilla = QStringLiteral("InfCalGP1");
      resultado_ = G_;
      V(9) = G_ > Currency() ? QStringLiteral("Ganancia patrimonial de ") + Importe13(G_)
                             : QStringLiteral("Pérdida patrimonial de ") + Importe13(-G_);
      if (G_ > Currency()) V(25) = Importe13(G_);
      return true;
    }
    V(9) = QStringLiteral("Ganancia patrimonial de ") + Importe13(G_);
    if (Texto("NoReduccion"_campo) == QLatin1String("No") || N_ < 2) {
      resultado_ = G_;
      return true;
    }
    const int K = R_ - ley_.anosExentos;
    V(12) = Porcentaje6(p_);
    double tasa = p_ * K;
    if (tasa >= kReduccionEntera) tasa = 1;
    V(11) = QString::number(K);
    V(13) = Porcentaje6(tasa) + QStringLiteral(" %");
    if (clase_.grupo == u'A') {
      Acciones(tasa);
      return true;
    }
    return Tramos(tasa);
  }

  // Shares and funds: the part up to their wealth-tax value of 2005 is the reduced one.
  void Acciones(double tasa) {
    t_.plantilla = QStringLiteral("InfCalGP2");
    V(27) = Importe13(P5_);
    if (VT_ < P5_ || T_ < ley_.fechaTransitoria) {
      const Currency reducible = G_;
      if (reducible < Currency()) tasa = 0;
      const Currency reduccion = Redondear(tasa * reducible);
      resultado_ = RedondearImporte(reducible - reduccion);
      V(14) = Importe13(reducible);
      V(15) = Importe13(reduccion);
      V(16) = Importe13(reducible - reduccion);
      V(26) = Importe13(resultado_);
      return;
    }
    const Currency reducible = Max0(P5_ - VAact_);
    const Currency resto = G_ - reducible;
    const Currency reduccion = Redondear(tasa * reducible);
    resultado_ = RedondearImporte(reducible - reduccion) + resto;
    V(18) = Importe13(VAact_);
    V(19) = Importe13(reducible);
    V(20) = Importe13(reduccion);
    V(21) = Importe13(reducible - reduccion);
    V(22) = Importe13(G_);
    V(23) = Importe13(reducible);
    V(24) = Importe13(resto);
    V(25) = Importe13(resultado_);
    V(26) = Importe13(resultado_);
  }

  // Other elements: the gain is split by the days held before and after 20-01-2006; above the
  // transmission limit the part before is cut in proportion and the steps after end here.
  bool Tramos(double tasa) {
    const bool limitada = VT_ > ley_.limiteTransmisiones;
    t_.plantilla = limitada ? QStringLiteral("InfCalGP4") : QStringLiteral("InfCalGP3");
    const int dia = ley_.fechaTransitoria;
    int antes = ganancias::Dias(A_, dia);
    int total = ganancias::Dias(A_, T_);
    bool conTotal = true, conDespues = true;
    if (total < 1) total = 1, conTotal = limitada;
    int despues = ganancias::Dias(dia, T_);
    if (despues < 0) despues = 0, antes = total, conDespues = false;
    if (conTotal) V(27) = Dias6(total);
    if (conDespues) V(29) = Dias6(despues);
    V(28) = Dias6(antes);
    Currency resto = Redondear(G_.ADouble() * despues / total);
    Currency reducible = Redondear(G_.ADouble() * antes / total);
    if (reducible < Currency()) tasa = 0;
    if (!limitada) {
      const Currency reduccion = Redondear(tasa * reducible);
      resultado_ = RedondearImporte(reducible - reduccion) + resto;
      V(14) = Importe13(reducible);
      V(15) = Importe13(reduccion);
      V(16) = Importe13(reducible - reduccion);
      V(24) = Importe13(resto);
      V(25) = Importe13(resultado_);
      return true;
    }
    const Currency limite = ley_.limiteTransmisiones;
    const Currency limitado = Redondear(reducible.ADouble() * limite.ADouble() / VT_.ADouble());
    V(7) = FormatoNumero(limite, u"#,##0") + QStringLiteral(" x (") + Simple(reducible) + QStringLiteral(" / ") +
           Simple(VT_) + QStringLiteral(") = ") + Simple(limitado);
    V(14) = Simple(G_) + QStringLiteral(" x ( ") + QString::number(antes) + QStringLiteral(" / ") +
            QString::number(total) + QStringLiteral(" ) = ") + Simple(reducible);
    V(15) = Simple(limitado);
    resto += reducible - limitado;
    reducible = limitado;
    const Currency reduccion = Redondear(tasa * reducible);
    V(16) = Simple(reduccion);
    V(24) = Simple(G_);
    resultado_ = RedondearImporte(reducible - reduccion) + resto;
    V(26) = Simple(resultado_);
    return false;
  }

  bool Final() {
    Currency resultado = resultado_;
    if (clase_.marca == u'T' && actualiza_ == QStringLiteral("Sí")) {
      const Currency fraccion = BuscarPorcentajeAnos(tablas_, N_ - 1);
      if (resultado > Currency()) resultado -= Redondear(fraccion.ADouble() * resultado.ADouble());
    }
    if (clase_.tipo == u'I' && exencion_ && resultado > Currency()) {
      resultado = Currency::DesdeDouble(resultado.ADouble() * (1 - ley_.exencionVivienda2012));
      V(31) = V(25) = Importe13(resultado);
    }
    const Currency base = Max0(VT_ - AP_);
    Currency exento;
    if (base > Currency())
      exento = Currency::DesdeDouble(RedondearImporte(CR_ + VR_).ADouble() * resultado.ADouble() / base.ADouble());
    if (resultado < Currency()) exento = Currency();
    if (resultado > Currency() && resultado < exento) exento = resultado;
    if (clase_.marca != u'*') exento = Currency();
    const Currency reinvertido = resultado - exento;
    // An instalment sale imputes the share collected this year, none when nothing was: as the
    // return does.
    Currency imputado = reinvertido;
    const Currency precio = IC_ + PC_;
    if (precio > Currency())
      imputado = Redondear((reinvertido - IE_).ADouble() / precio.ADouble() * IC_.ADouble());
    V(26) = Importe13(imputado);
    return true;
  }

  const FilaDatos& f_;
  const int ejercicio_;
  const LeyGanancias& ley_;
  const LeyInformeGanancia& li_;
  const CoeficientesGanancias& tablas_;
  TextosGanancia t_;

  double parte_ = 1;
  ClaseInforme clase_{};
  QString actualiza_;
  Currency VA_, VT_, CR_, VR_, IC_, PC_, IE_, AP_, P5_;
  int A_ = 0, T_ = 0, TY_ = 0, N_ = 0, R_ = 0;
  bool exencion_ = false;
  Currency VAact_, G_, resultado_;
  double p_ = 0;
};

}  // namespace

TextosGanancia CGanancia(const FilaDatos& fila, const QString& titulo, int ejercicio) {
  const Ley* ley = nullptr;
  const CoeficientesGanancias* tablas = nullptr;
  const auto fallo = EjecutarReintentando(QString(), kRutina, [&] {
    ley = LeyDeEjercicio(ejercicio);
    tablas = CoeficientesDeEjercicio(ejercicio);
    if (!ley || !tablas)
      throw Error(err::LlamadaNoValida,
                  QStringLiteral("La edición de %1 no tiene las cifras de las ganancias patrimoniales.").arg(ejercicio));
  });
  if (fallo) {
    TextosGanancia vacio;
    vacio.valores[10] = titulo;
    return vacio;
  }
  return Explicacion(fila, titulo, ejercicio, *ley, *tablas).Ejecutar();
}

}  // namespace vex
