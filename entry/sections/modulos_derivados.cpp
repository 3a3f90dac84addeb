// The declaration columns a saved row of the modules form derives from what was entered: the
// staff hours by whether the staff grew, each module's units and days by its definition, the
// season's days, and the activity flags and corrector-index codes.
#include <cmath>
#include <optional>

#include "calc/core/ley.h"
#include "editions/edicion.h"
#include "entry/sections/modulos.h"
#include "platform/base/importes.h"
#include "platform/jet/dao.h"
#include "shell/consultas.h"

namespace vex {

Currency AnualizarUnidades(Currency valor, int base, Currency unidades, int dias, int diasEjercicio) {
  if (dias <= 0 || base <= 0) return valor;
  const Currency centimo = Currency::DesdeCentimos(1);
  Currency y = RedondearImporte(double(diasEjercicio) * valor.ADouble() / double(dias)) - centimo - centimo;
  // Bounded: with more days than the year's, or units of more than two decimals, no candidate may
  // give the units back exactly; the first one that reaches them is kept.
  constexpr int kPasosMaximos = 1000;
  for (int paso = 0; paso < kPasosMaximos; ++paso) {
    y += centimo;
    const float r = float(double(dias) * y.ADouble() / double(base));
    const Currency obtenidas = Currency::DesdeDouble(std::floor(r * 100.0f) / 100.0);
    if (obtenidas >= unidades) break;
  }
  return RedondearImporte(y);
}

namespace {

// The headings with their own staff rule (two staff modules).
bool EpigrafePersonal(int h) { return h == 6441 || h == 6442 || h == 6443 || h == 6446; }

Currency C2(double v) { return Currency::DesdeDouble(v); }

// One special-index rule: the headings it serves, the index compared exactly, and the codes it
// sets (-1 leaves a code as it is).
struct IndiceEspecial {
  int epigrafes[2];
  double indice;
  int municipio, vehiculos, tracto;
  bool anulaEspecial;
};

const IndiceEspecial kEspeciales[] = {
    {{6954, 6954}, 1, 1, -1, -1, false},     {{6954, 6954}, 0.95, 2, -1, -1, false},
    {{6954, 6954}, 0.8, 3, -1, -1, false},   {{65941, 65941}, 1, 1, -1, -1, false},
    {{7212, 7212}, 1, 1, -1, -1, false},     {{7212, 7212}, 0.9, 2, -1, -1, false},
    {{7212, 7212}, 0.85, 3, -1, -1, false},  {{7212, 7212}, 0.8, 4, -1, -1, false},
    {{7212, 7212}, 0.75, 5, -1, -1, false},  {{7211, 7213}, 0.8, -1, 1, -1, false},
    {{722, 757}, 0.9, -1, 2, 1, false},      {{722, 757}, 0.75, -1, 1, 1, false},
    {{722, 757}, 0.8, -1, 1, -1, false},     {{0, 0}, 1, 7, -1, -1, true},
    {{0, 0}, 0.95, 4, -1, -1, false},        {{0, 0}, 0.9, 3, -1, -1, false},
    {{0, 0}, 0.85, 2, -1, -1, false},        {{0, 0}, 0.75, 1, -1, -1, false},
};

// A small-business index and the code it gives.
struct IndicePequena {
  double indice;
  int municipio;
};
const IndicePequena kPequena6954[] = {{0.7, 5}, {0.75, 4}, {0.8, 1}};
const IndicePequena kPequenaOtros[] = {{0.7, 1}, {0.75, 2}, {0.8, 3}};

class Derivacion {
 public:
  Derivacion(const LeyEntradaModulos& ley, int ejercicio, jet::Recordset& rs, PasosGrabar& pasos)
      : ley_(ley), ejercicio_(ejercicio), rs_(rs), pasos_(pasos) {}

  void Ejecutar() {
    pasos_.Paso([&] { SituarContribuyente(rs_.Field(QStringLiteral("Codigo")).Texto()); });
    const QString e = Texto(QStringLiteral("Epigrafe"));
    bool ok = false;
    epigrafe_ = e.toInt(&ok);
    if (!ok) epigrafe_ = -1;
    Personal();
    Modulo3();
    Modulo4();
    Modulo5();
    for (int m : {6, 7}) ModuloSimple(m);
    Temporada();
    Indices();
  }

 private:
  // The working values of one module's conversion.
  struct Conversion {
    Currency U, D, H, C, K, P, M, T;
  };

  Currency Num(const QString& c) {
    Currency v;
    pasos_.Paso([&] {
      const jet::Valor x = rs_.Field(c);
      if (!x.EsNulo()) v = x.AsCurrency();
    });
    return v;
  }
  QString Texto(const QString& c) {
    QString t;
    pasos_.Paso([&] {
      const jet::Valor x = rs_.Field(c);
      if (!x.EsNulo()) t = x.Texto().trimmed();
    });
    return t;
  }
  void Poner(const QString& c, const jet::Valor& v) { pasos_.Asignar(rs_, c, v); }
  void Ceros(std::initializer_list<const char*> columnas) {
    for (const char* c : columnas) Poner(QString::fromLatin1(c), Currency());
  }
  static QString Mod(const char* prefijo, int modulo) { return QString::fromLatin1(prefijo) + QString::number(modulo); }

  // The staff of modules 1 and 2 and the staff-increase flag.
  void Personal() {
    Ceros({"IHorasNorMod1", "IHoras60Mod1", "IHoras40Mod1", "IHorasConvenioMod1", "AHorasNorMod1", "AHoras60Mod1",
           "AHoras40Mod1", "AHorasConvenioMod1", "AHorasAnoAnteriorMod1", "AHorasConvenioAntMod1"});
    dias_ = Num(QStringLiteral("NumDiasAct"));
    if (dias_ == Currency()) {
      dias_ = Currency(ley_.diasEjercicio);
      Poner(QStringLiteral("NumDiasAct"), ley_.diasEjercicio);
    }
    bool crece = false;
    const Currency convenio1 = Num(QStringLiteral("HorasConvenioMod1"));
    if (Num(QStringLiteral("ANumPerAnoAnteriorMod1")) < Num(QStringLiteral("NumeroUnidades1"))) {
      Horas(1, "A");
      const Currency anterior = C2(convenio1 * Num(QStringLiteral("ANumPerAnoAnteriorMod1")).ADouble());
      Poner(QStringLiteral("AHorasAnoAnteriorMod1"), anterior);
      if (anterior > Currency()) Poner(QStringLiteral("AHorasConvenioAntMod1"), convenio1);
      crece = true;
    } else {
      Horas(1, "I");
    }
    Ceros({"IHorasNorMod2", "IHoras60Mod2", "IHoras40Mod2", "IHorasConvenioMod2", "AHorasNorMod2", "AHoras60Mod2",
           "AHoras40Mod2", "AHorasConvenioMod2", "AHorasAnoAnteriorMod2", "UnidadesMod2", "UnidadesMod22"});
    const Currency unidades2 = Num(QStringLiteral("NumeroUnidades2"));
    if (EpigrafePersonal(epigrafe_)) {
      const Currency anterior2 = Num(QStringLiteral("ANumPerAnoAnteriorMod2"));
      if (crece || anterior2 < unidades2) {
        Horas(2, "A");
        Poner(QStringLiteral("AHorasAnoAnteriorMod2"),
              C2(Num(QStringLiteral("HorasConvenioMod2")) * anterior2.ADouble()));
        crece = true;
      } else {
        Horas(2, "I");
      }
    } else if (unidades2 > Currency()) {
      const Currency convenio = convenio1 == Currency() ? Currency(ley_.horasConvenio) : convenio1;
      if (Texto(QStringLiteral("Definicion2")) == QLatin1String("PERSONAL NO ASALARIADO"))
        Poner(QStringLiteral("UnidadesMod22"), C2(double(ley_.horasNoAsalariado) * unidades2.ADouble()));
      else
        Poner(QStringLiteral("UnidadesMod2"), C2(convenio * unidades2.ADouble()));
    }
    Poner(QStringLiteral("IncrePerAsa"), QString(crece ? "SI" : "NO"));
  }

  // The four hours of a staff module into its "A" (grown) or "I" columns.
  void Horas(int modulo, const char* clase) {
    const QString m = QStringLiteral("Mod") + QString::number(modulo), k = QString::fromLatin1(clase);
    Poner(k + "HorasNor" + m, Num("HorasNormales" + m));
    Poner(k + "Horas60" + m, Num("Horas60" + m));
    Poner(k + "Horas40" + m, Num("Horas40" + m));
    Poner(k + "HorasConvenio" + m, Num("HorasConvenio" + m));
  }

  void Convertir(int modulo, Conversion& v) {
    const QString s = Texto(Mod("Definicion", modulo));
    v.U = Num(Mod("NumeroUnidades", modulo));
    if (s == QLatin1String("CONSUMO ENERG. ELECTRICA")) {
      v.K = v.U * ley_.unidadConsumo;
      v.C = v.U * ley_.unidadConsumo;
      v.U = Currency();
    } else if (s == QLatin1String("DISTANCIA RECORRIDA")) {
      v.C = v.U * ley_.unidadDistancia;
      v.U = Currency();
    } else if (s == QLatin1String("PERSONAL NO ASALARIADO")) {
      v.H = v.U * ley_.horasNoAsalariado;
      v.U = Currency();
    } else if (s == QLatin1String("MESAS")) {
      v.M = Num(QStringLiteral("NumeroMesas"));
      v.P = Num(QStringLiteral("CapacidadMesas"));
      v.T = Num(QStringLiteral("DiasMesas"));
      v.U = Currency();
    } else if (s == QLatin1String("SUPERFICIE DEL HORNO")) {
      v.U = AnualizarUnidades(v.U * ley_.unidadHorno, ley_.diasEjercicio * ley_.unidadHorno, v.U, Dias(),
                              ley_.diasEjercicio);
      v.D = dias_;
    } else if (Dias() == ley_.diasEjercicio) {
      v.D = dias_;
    } else {
      v.U = AnualizarUnidades(v.U, ley_.diasEjercicio, v.U, Dias(), ley_.diasEjercicio);
      v.D = dias_;
    }
  }
  int Dias() const { return int(std::trunc(dias_.ADouble())); }

  void Modulo3() {
    Ceros({"UnidadesMod3", "DiasMod3", "HorasMod3", "ConsumosMod3"});
    if (!(Num(QStringLiteral("NumeroUnidades3")) > Currency())) return;
    Conversion v;
    Convertir(3, v);
    const QString d = Texto(QStringLiteral("Definicion3"));
    if (epigrafe_ == 0 || d == QLatin1String("NUMERO DE  ASIENTOS") || d == QLatin1String("NUMERO DE ASIENTOS") ||
        d == QLatin1String("NUMERO DE PLAZAS")) {
      Poner(QStringLiteral("PlazasMod3"), v.U);
      Poner(QStringLiteral("Dias2Mod3"), v.D);
    } else {
      Poner(QStringLiteral("UnidadesMod3"), v.U);
      Poner(QStringLiteral("DiasMod3"), v.D);
      Poner(QStringLiteral("PlazasMod3"), Currency());
      Poner(QStringLiteral("Dias2Mod3"), Currency());
    }
    Poner(QStringLiteral("HorasMod3"), v.H);
    Poner(QStringLiteral("ConsumosMod3"), v.C);
  }

  void Modulo4() {
    Ceros({"UnidadesMod4", "DiasMod4", "CapacidadMod4", "MesasMod4", "NumDiasMod4", "KmMod4"});
    if (!(Num(QStringLiteral("NumeroUnidades4")) > Currency())) return;
    Conversion v;
    Convertir(4, v);
    Poner(QStringLiteral("UnidadesMod4"), v.U);
    Poner(QStringLiteral("DiasMod4"), v.D);
    Poner(QStringLiteral("CapacidadMod4"), v.P);
    Poner(QStringLiteral("MesasMod4"), v.M);
    Poner(QStringLiteral("NumDiasMod4"), v.T);
    Poner(QStringLiteral("KmMod4"), v.K);
  }

  void Modulo5() {
    Ceros({"UnidadesMod5", "DiasMod5", "CapacidadMod5"});
    if (!(Num(QStringLiteral("NumeroUnidades5")) > Currency())) return;
    Conversion v;
    Convertir(5, v);
    Poner(QStringLiteral("UnidadesMod5"), v.U);
    Poner(QStringLiteral("DiasMod5"), v.D);
    Poner(QStringLiteral("CapacidadMod5"), v.K);
  }

  void ModuloSimple(int m) {
    Poner(Mod("UnidadesMod", m), Currency());
    Poner(Mod("DiasMod", m), Currency());
    if (!(Num(Mod("NumeroUnidades", m)) > Currency())) return;
    Conversion v;
    Convertir(m, v);
    Poner(Mod("UnidadesMod", m), v.U);
    Poner(Mod("DiasMod", m), v.D);
  }

  void Temporada() {
    Poner(QStringLiteral("DiasTemporada"), Currency());
    const Currency t = Num(QStringLiteral("Temporada"));
    if (!(t > Currency())) return;
    // A seasonal activity stores no days: the next save starts again from the whole year.
    Poner(QStringLiteral("NumDiasAct"), 0);
    int dias = ley_.temporadaOtra;
    for (const auto& b : ley_.temporada)
      if (t == b.indice) dias = b.dias;
    Poner(QStringLiteral("DiasTemporada"), Currency(dias));
  }

  void Indices() {
    const Currency cero;
    Poner(QStringLiteral("UnSoloLocal"), QStringLiteral("NO"));
    Poner(QStringLiteral("CapacidadCarga"), QString());
    int asalariadas = Num(QStringLiteral("NumeroUnidades1")) > cero ? 1 : 0;
    if (EpigrafePersonal(epigrafe_) && Num(QStringLiteral("NumeroUnidades2")) > cero) asalariadas = 1;
    Poner(QStringLiteral("NumPerAsalariadas"), asalariadas);
    Poner(QStringLiteral("Lorca"), Num(QStringLiteral("ImporteLorca")) > cero ? 1 : 0);
    const QString inicio = Texto(QStringLiteral("InicioActividad"));
    const int ano = inicio.startsWith(u'1') ? ejercicio_ : inicio.startsWith(u'2') ? ejercicio_ - 1 : 0;
    Poner(QStringLiteral("AnoInicioAct"), ano);

    int municipio = 0, vehiculos = 0, tracto = 0;
    Currency especial = Num(QStringLiteral("Especial"));
    const Currency pequena = Num(QStringLiteral("PequeñaDimension"));
    if (especial > cero) {
      for (const IndiceEspecial& r : kEspeciales) {
        if (epigrafe_ != r.epigrafes[0] && epigrafe_ != r.epigrafes[1]) continue;
        if (especial != C2(r.indice)) continue;
        if (r.municipio >= 0) municipio = r.municipio;
        if (r.vehiculos >= 0) vehiculos = r.vehiculos;
        if (r.tracto >= 0) tracto = r.tracto;
        if (r.anulaEspecial) {
          especial = cero;
          Poner(QStringLiteral("Especial"), cero);
        }
        break;
      }
    } else {
      if (epigrafe_ == 7211 || epigrafe_ == 722 || epigrafe_ == 757 || epigrafe_ == 7213) vehiculos = 2;
      if (epigrafe_ == 65941 || epigrafe_ == 7212) {
        const Currency inversion = Num(QStringLiteral("IncentivosInversion"));
        Currency netos;
        for (int m = 1; m <= 7; ++m) netos += Num(Mod("NetoModulo", m));
        if (!(inversion > cero) || netos > inversion) {
          especial = Currency(1);
          Poner(QStringLiteral("Especial"), especial);
          municipio = 1;
        }
      }
      if (epigrafe_ == 0) municipio = 7;
    }
    if (pequena > cero) {
      Poner(QStringLiteral("UnSoloLocal"), QStringLiteral("SI"));
      if (epigrafe_ == 6954) {
        for (const IndicePequena& p : kPequena6954)
          if (pequena == C2(p.indice)) municipio = p.municipio;
      } else if (epigrafe_ == 65941) {
        municipio = especial == Currency(1) ? 1 : 2;
      } else {
        municipio = 2;
        for (const IndicePequena& p : kPequenaOtros)
          if (pequena == C2(p.indice)) municipio = p.municipio;
      }
      if (epigrafe_ == 65941 && municipio != 1) {
        if (pequena == C2(0.75)) municipio = 4;
        else if (pequena == C2(0.7)) municipio = 5;
        else if (pequena == C2(0.8)) municipio = especial == C2(0.95) ? 2 : 3;
        else municipio = 2;
      }
    }
    if (municipio == 0) municipio = 2;
    Poner(QStringLiteral("MunicipioHabitantes"), municipio);
    Poner(QStringLiteral("NumVehiculosAfectos"), vehiculos);
    Poner(QStringLiteral("TractoCamiones"), tracto);
  }

  const LeyEntradaModulos& ley_;
  int ejercicio_;
  jet::Recordset& rs_;
  PasosGrabar& pasos_;
  int epigrafe_ = -1;
  Currency dias_;
};

}  // namespace

void DerivadosModulos(QWidget&, jet::Recordset& rs, PasosGrabar& pasos) {
  // An edition without the year's figures derives nothing.
  const int ejercicio = EdicionActual().ejercicio;
  if (const Ley* ley = LeyDeEjercicio(ejercicio)) Derivacion(ley->entradaModulos, ejercicio, rs, pasos).Ejecutar();
}

}  // namespace vex
