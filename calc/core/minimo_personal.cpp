#include "calc/core/minimo_personal.h"

#include "calc/core/calculo.h"
#include "calc/core/comunidades.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/ley.h"
#include "calc/core/liquidacion.h"
#include "editions/casillas.h"

namespace vex {

namespace {

const QString kRutina = QStringLiteral("Procedimiento de P_contribuyentes");

// The minimum components of one column, computed afresh for each.
struct Componentes {
  Currency personalEstatal, personalRegional;
  Currency edadEstatal, edadRegional;
  Currency discapacidadEstatal, discapacidadRegional;
  Currency asistenciaEstatal, asistenciaRegional;
};

class Minimos {
 public:
  Minimos(Calculo& c, QString& tributacion, const PersonaContribuyente& p)
      : c_(c),
        e_(c.e),
        trib_(tributacion),
        p_(p),
        ley_(c.e.Ley()),
        est_(ley_.minimos),
        reg_(ley_.MinimosAutonomicos(p.comunidad, c.e.PeriodoValencia)) {}

  bool Ejecutar() {
    if (!Paso([&] { Columnas(); })) return false;
    if (!Paso([&] { Edad(); })) return false;
    for (int i = 0; i < EstadoCalculo::kColumnas && !e_.TiposColumna(i).isEmpty(); ++i) {
      i_ = i;
      bool sigue = false;
      if (!Paso([&] { sigue = Columna(); })) return false;
      if (sigue && !Paso([&] { Familia(); })) return false;
    }
    return true;
  }

 private:
  Currency& C(int b) { return e_.Casillas(b, i_); }
  bool Paso(RefFuncion<void()> paso) { return PasoCalculo(e_, kRutina, paso); }

  bool Declarante() const { return p_.persona == QLatin1String("D"); }
  bool Conyuge() const { return p_.persona == QLatin1String("C"); }
  bool Ayuda() const { return p_.ayuda == QStringLiteral("Sí"); }
  bool SinConyugeSoltero() const {
    const QString& ec = e_.EstadoCivilDeclarante;
    return !e_.HayConyuge && (ec == QLatin1String("S") || ec == QLatin1String("V") || ec == QLatin1String("D"));
  }
  int Grado() const { return p_.discapacidad; }

  void Columnas() {
    auto& e = e_;
    const auto perceptor = [&](int slot, int col) {
      e.Perceptores(slot, col) = p_.persona;
      e.DiscapacidadPerceptor(slot, col) = p_.discapacidad;
    };
    if (trib_ == QLatin1String(" ") || trib_ == QLatin1String("C")) {
      e.TiposColumna(0) = QStringLiteral("C");
      e.PersonaColumna(0) = QStringLiteral(" ");
      e.TiposColumna(1) = QStringLiteral("S");
      e.PersonaColumna(1) = QStringLiteral("D");
      for (int col = 0; col <= 1; ++col) {
        e.Perceptores(1, col) = QStringLiteral("D");
        e.DiscapacidadPerceptor(1, col) = p_.discapacidad;
      }
      e.NumeroColumnas = 2;
    } else if (trib_ == QLatin1String("I") || trib_ == QLatin1String("s")) {
      const int n = e.NumeroColumnas;
      e.TiposColumna(n) = QStringLiteral("S");
      e.PersonaColumna(n) = p_.persona;
      perceptor(1, n);
      if (trib_ == QLatin1String("I")) {
        e.Casillas(casilla::DESCENDIENTES_MENORES_DISCAPACITADOS, n) += 1;
        if (e.HayConyuge) e.Casillas(casilla::DESCENDIENTES_MENORES_DISCAPACITADOS, n) += 1;
      }
      // The spouse is a perceptor of the joint column and of the declarant's.
      if (e.TiposColumna(0) == QLatin1String("C") && Conyuge())
        for (int col = 0; col <= 1; ++col) perceptor(2, col);
      ++e.NumeroColumnas;
      if (trib_ == QLatin1String("s")) trib_ = QStringLiteral("I");
    }
  }

  void Edad() {
    edad_ = e_.Ejercicio - p_.anoNacimiento - (p_.CumpleanosNoAlcanzado == QLatin1String("X") ? 1 : 0);
    (Declarante() ? e_.EdadDeclarante : e_.EdadConyuge) = edad_;
  }

  // The age increases, where a path takes them.
  void IncrementosEdad() {
    if (edad_ <= 64) return;
    k_.edadEstatal = edad_ > 74 ? est_.edad75 : est_.edad65;
    k_.edadRegional = edad_ > 74 ? reg_.edad75 : reg_.edad65;
  }

  // True when the column is joint or the person's own, so that the family deductions follow.
  bool Columna() {
    k_ = {};
    k_.personalEstatal = est_.contribuyente;
    k_.personalRegional = edad_ > 64 ? reg_.contribuyente65 : reg_.contribuyente;
    if (Grado() > 32 && Grado() <= 64) {
      if (Ayuda()) {
        k_.asistenciaEstatal = est_.asistencia;
        k_.asistenciaRegional = reg_.asistencia;
      }
      k_.discapacidadEstatal = est_.discapacidad;
      k_.discapacidadRegional = reg_.discapacidad;
    } else if (Grado() > 64) {
      k_.asistenciaEstatal = est_.asistencia;
      k_.asistenciaRegional = reg_.asistencia;
      k_.discapacidadEstatal = est_.discapacidadGrave;
      k_.discapacidadRegional = reg_.discapacidadGrave;
    }
    const bool conjunta = e_.TiposColumna(i_) == QLatin1String("C");
    if (conjunta) {
      C(casilla::COMUNIDAD_PATRIMONIO) = p_.comunidad;
      Conjunta();
    } else {
      if (Declarante() && e_.ConyugeNoContribuye == QLatin1String("0")) C(casilla::CONYUGE_NO_RESIDENTE) = 1;
      Individual();
    }
    if (!conjunta && !Propia()) return false;
    Minimo(conjunta);
    return true;
  }

  bool Propia() const { return e_.PersonaColumna(i_) == p_.persona; }

  void Conjunta() {
    const QString& ec = e_.EstadoCivilDeclarante;
    C(casilla::RED_TRIBUTACION_CONJUNTA) = ley_.conjunta.matrimonio;
    if (SinConyugeSoltero()) C(casilla::RED_TRIBUTACION_CONJUNTA) = ley_.conjunta.monoparental;
    if (!e_.HayConyuge && ec == QLatin1String("P")) C(casilla::RED_TRIBUTACION_CONJUNTA) = 0;
    // A spouse who died in the year only counts in the family.
    if (!e_.HayConyuge && Conyuge()) return;
    if (edad_ > 64) {
      C(casilla::CONTRIBUYENTES_MINIMO) += 1;
      IncrementosEdad();
      if (edad_ > 74 && Grado() < 65) {
        C(casilla::DED_MAYORES_75_MANCHA) += ley_.familiaAutonomica.mayor75;
        C(casilla::MARCA_MAYORES_75_MANCHA) = 1;
      }
    }
    if (Grado() > 64) {
      C(casilla::DISCAPACITADOS_GRAVES) += 1;
      C(casilla::CONTRIBUYENTES_DISCAPACIDAD_GRAVE) += 1;
      C(casilla::MARCA_DISCAPACIDAD_VIUDO) = 1;
    }
    if (Grado() > 32) {
      ImportesBaleares();
      C(casilla::DED_DISCAPACIDAD_ANDALUCIA) += 1;
      C(casilla::DESCENDIENTES_DISCAPACITADOS) += 1;
    }
    if (Grado() > 32 && edad_ > 64) C(casilla::MAYORES_DISCAPACITADOS) += 1;
    if (Grado() > 64 && edad_ > 64 && Ayuda()) C(casilla::CONTRIBUYENTES_AYUDA_TERCERAS_PERSONAS) += 1;
    if (e_.ConyugeNoContribuye == QLatin1String("0")) C(casilla::CONYUGE_NO_RESIDENTE) = 1;
  }

  void Individual() {
    if (edad_ > 64) {
      if (Declarante() && !e_.HayConyuge && e_.EstadoCivilDeclarante == QLatin1String("V"))
        C(casilla::MARCA_DISCAPACIDAD_VIUDO) = 2;
      IncrementosEdad();
      if (Propia()) {
        C(casilla::CONTRIBUYENTES_MINIMO) += 1;
        if (edad_ > 74 && Grado() < 65) {
          C(casilla::DED_MAYORES_75_MANCHA) += ley_.familiaAutonomica.mayor75;
          C(casilla::MARCA_MAYORES_75_MANCHA) = 1;
        }
      }
    }
    if (!Propia()) return;
    if (Grado() > 64) {
      C(casilla::DISCAPACITADOS_GRAVES) += 1;
      C(casilla::CONTRIBUYENTES_DISCAPACIDAD_GRAVE) += 1;
      C(casilla::MARCA_DISCAPACIDAD_VIUDO) = 1;
    }
    if (Grado() > 32 && edad_ > 64) {
      C(casilla::MAYORES_DISCAPACITADOS) += 1;
      if (Grado() > 64 && Ayuda()) C(casilla::CONTRIBUYENTES_AYUDA_TERCERAS_PERSONAS) += 1;
    }
    if (Grado() > 32) {
      ImportesBaleares();
      C(casilla::DED_DISCAPACIDAD_ANDALUCIA) += 1;
      C(casilla::DESCENDIENTES_DISCAPACITADOS) += 1;
      if (const int casilla = ReglasDeComunidad(p_.comunidad).casillaPsiquica)
        C(casilla) = p_.psiquica == QStringLiteral("Sí") ? 2 : 1;
    }
    Patrimonio();
  }

  // The residence of the column for the wealth tax.
  void Patrimonio() {
    const QString& codigo = p_.codigoPatrimonio;
    const int numero = codigo.size() == 1 && codigo[0].isDigit() ? codigo[0].digitValue() : 0;
    const bool estatal = p_.normativaEstatal == QStringLiteral("Sí");
    C(casilla::COMUNIDAD_PATRIMONIO) = p_.comunidad;
    C(casilla::CODIGO_PATRIMONIO) = numero;
    if (numero <= 0) return;
    C(casilla::COMUNIDAD_PATRIMONIO_ELEGIDA) = p_.comunidad;
    if (numero == 1 || numero == 2) {
      C(casilla::COMUNIDAD_PATRIMONIO) = numero == 1 ? 0 : 20;
      if (estatal) C(casilla::COMUNIDAD_PATRIMONIO_ELEGIDA) = 99;
    } else {
      C(casilla::COMUNIDAD_PATRIMONIO_ELEGIDA) = 99;
      if (p_.normativaEstatal == QLatin1String("No")) {
        C(casilla::MARCA_SIN_COMUNIDAD) = 1;
        C(casilla::COMUNIDAD_PATRIMONIO_ELEGIDA) = 0;
      }
    }
  }

  // The disabled-person amounts of the Balearic rules, kept for every community.
  void ImportesBaleares() {
    const LeyFamiliaAutonomica& f = ley_.familiaAutonomica;
    const bool anterior = e_.PeriodoBaleares > 0;
    const bool grave = Grado() > 64 || (Grado() > 32 && p_.psiquica == QStringLiteral("Sí"));
    if (!grave) {
      C(casilla::DED_DISCAPACIDAD_BALEARES_FAMILIA) +=
          anterior ? f.balearesDiscapacidadAnterior : f.balearesDiscapacidad;
      C(casilla::DISCAPACITADOS_FISICOS_BALEARES) += 1;
      if (e_.TiposColumna(0) == QLatin1String("C")) C(casilla::DISCAPACITADOS_CONJUNTA_BALEARES) += 1;
      return;
    }
    C(casilla::DED_DISCAPACIDAD_BALEARES_FAMILIA) +=
        anterior ? f.balearesDiscapacidadGraveAnterior : f.balearesDiscapacidadGrave;
    C(casilla::DISCAPACITADOS_CONTADOR_BALEARES) += 1;
    if (e_.Ejercicio >= 2022 && e_.TributacionDeclarante.startsWith(u'C')) {
      if (i_ >= 1 && ((Declarante() && e_.DiscapacidadDeclarante > 64) || (Conyuge() && e_.DiscapacidadConyuge > 64)))
        C(casilla::DISCAPACITADOS_PSIQUICOS_BALEARES) += 1;
    } else if ((i_ >= 1 && e_.TiposColumna(i_ - 1) == QLatin1String("C")) ||
               (i_ >= 2 && e_.TiposColumna(i_ - 2) == QLatin1String("C"))) {
      C(casilla::DISCAPACITADOS_PSIQUICOS_BALEARES) += 1;
    }
  }

  // The person's minimums into the column.
  void Minimo(bool conjunta) {
    if (conjunta) C(casilla::DESCENDIENTES_MENORES_DISCAPACITADOS) += 1;
    if (SinConyugeSoltero()) {
      C(casilla::DED_MONOPARENTAL_ANDALUCIA) = ley_.familiaAutonomica.monoparental;
      C(casilla::DED_MONOPARENTAL_CANARIAS) = ley_.familiaAutonomica.canariasMonoparental;
      if (Conyuge()) k_ = {};  // the spouse then adds nothing to the minimums
    }
    if (C(casilla::RES_MIN_CONTRIBUYENTE).EsCero()) C(casilla::RES_MIN_CONTRIBUYENTE) += k_.personalEstatal;
    if (C(casilla::RES_MIN_CONTRIBUYENTE_AUT) < k_.personalRegional)
      C(casilla::RES_MIN_CONTRIBUYENTE_AUT) = k_.personalRegional;
    C(casilla::RES_MIN_CONTRIBUYENTE) += k_.edadEstatal;
    C(casilla::RES_MIN_CONTRIBUYENTE_AUT) += k_.edadRegional;
    C(casilla::RES_MIN_DISCAPACIDAD) += k_.discapacidadEstatal + k_.asistenciaEstatal;
    C(casilla::RES_MIN_DISCAPACIDAD_AUT) += k_.discapacidadRegional + k_.asistenciaRegional;
    Currency& propio = C(Declarante() ? casilla::DED_DISCAPACIDAD_LEON : casilla::DISCAPACITADOS_CONYUGE_LEON);
    const LeyFamiliaAutonomica& f = ley_.familiaAutonomica;
    if (edad_ > 69) C(casilla::DED_MAYORES_70_ARAGON) += f.mayor70;
    if (edad_ > 64) {
      if (Grado() > 64)
        propio += f.mayor65Discapacidad65;
      else if (Grado() > 32)
        propio += f.discapacidadPersona;
      C(casilla::MARCA_FAMILIAR_DISCAPACITADO_LEON) = 1;
    } else if (Grado() > 64) {
      propio += f.discapacidadPersona;
      C(casilla::MARCA_FAMILIAR_DISCAPACITADO_LEON) = 1;
    }
  }

  void Familia() {
    if (c_.pasos.DeduccionesFamiliaContribuyente)
      c_.pasos.DeduccionesFamiliaContribuyente(c_, i_, p_.persona, trib_, p_.comunidad);
    if (Declarante() && e_.ResidenteUEConyuge == QStringLiteral("Sí")) C(casilla::MARCA_CONYUGE_UE) = 1;
  }

  Calculo& c_;
  EstadoCalculo& e_;
  QString& trib_;
  const PersonaContribuyente& p_;
  const Ley& ley_;
  const LeyMinimos& est_;
  const LeyMinimos& reg_;
  Componentes k_;
  int edad_ = 0;
  int i_ = 0;
};

}  // namespace

bool P_contribuyentes(Calculo& c, QString& tributacion, const PersonaContribuyente& p) {
  return Minimos(c, tributacion, p).Ejecutar();
}

}  // namespace vex
