#include "declfiles/mensuales100.h"

#include <QDate>
#include <array>
#include <cmath>

#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "declfiles/codigos_item100.h"
#include "declfiles/plantillas.h"
#include "platform/base/texto_es.h"
#include "platform/jet/dao.h"
#include "platform/ui/mensajes.h"
#include "shell/ficheros_aeat.h"

namespace vex {

namespace {

// The month's two digits, built once: the monthly codes ask for them on every item.
QString Mes(int m) {
  static const QStringList meses = [] {
    QStringList r;
    for (int i = 0; i <= 12; ++i) r << QString("%1").arg(i, 2, 10, QLatin1Char('0'));
    return r;
  }();
  return m >= 0 && m <= 12 ? meses[m] : QString("%1").arg(m, 2, 10, QLatin1Char('0'));
}

// The twelve texts antes + month + despues (index 1 to 12), built once for each code's placeholders
// and fields: every file asks for them.
using TextosMeses = std::array<QString, 13>;
TextosMeses DeLosMeses(const char* antes, const char* despues) {
  TextosMeses r;
  for (int i = 1; i <= 12; ++i) r[std::size_t(i)] = QString::fromLatin1(antes) + Mes(i) + QString::fromLatin1(despues);
  return r;
}

std::optional<QDate> FechaCampo(const jet::Recordset& rs, const QString& campo) {
  return FechaDesdeTexto(CampoTexto100(rs, campo).trimmed());
}

qint64 EnteroPar(double x) { return qint64(std::nearbyint(x)); }  // half to even (default rounding mode)

bool SiNo(const QString& t) { return t == QString::fromUtf8("Sí") || t == QLatin1String("No"); }

// Marked months that hold nothing in the contributions list count there as one month.
void Contar(const ListaMeses& lista, MesesFamilia& cotizacion) {
  for (int i = 1; i <= 12; ++i)
    if (lista[i] && cotizacion[i].EsCero()) cotizacion[i] = Currency(1);
}

QString CampoNumero(const QString& texto, const PlantillaItem& p) {
  return CampoFicheroAEAT(ValorCampo(texto), p.TipoValor, p.Longitud, 0);
}

}  // namespace

QStringList ClavesPropias100(const QString& codigo) {
  // Asked for every item of the layout in every file: the lists are built once.
  const auto meses = [](const QString& antes, const QString& despues) {
    QStringList r;
    for (int i = 1; i <= 12; ++i) r << antes + Mes(i) + despues;
    return r;
  };
  if (codigo.size() != 4 || !codigo.startsWith(u'E')) return {};
  if (codigo == QLatin1String("E072")) {
    static const QStringList claves = QStringList{QStringLiteral("GUARDERIA")} + meses("G", {});
    return claves;
  }
  if (codigo == QLatin1String("E073")) {
    static const QStringList claves =
        QStringList{QStringLiteral("MATER")} + meses("MA", {}) + QStringList{QStringLiteral("0630")};
    return claves;
  }
  if (codigo == QLatin1String("E028")) {
    static const QStringList claves = QStringList{QStringLiteral("COTIZADEC")} + meses({}, "D") +
                                      QStringList{QStringLiteral("COTIZACON")} + meses({}, "C");
    return claves;
  }
  if (codigo == QLatin1String("E075")) {
    static const QStringList claves = meses("EXCE", {});
    return claves;
  }
  return {};
}

void MarcarMesesDesde(ListaMeses& lista, int desde, double n) {
  for (int i = qMax(1, desde); i <= 12 && n >= 1; ++i, n -= 1) lista[i] = true;
}

void MarcarMesesDeduccion(ListaMeses& lista, Currency caja, bool haciaAtras) {
  double n = qMin(caja.ADouble() / 100, 12.0);
  if (haciaAtras && n != 12) {
    for (int i = 12; i >= 1 && n > 0; --i, n -= 1) lista[i] = true;
  } else {
    const qint64 meses = EnteroPar(n);
    for (int i = 1; i <= meses && i <= 12; ++i) lista[i] = true;
  }
}

void EvaluarE072(Item100& it) {
  const PlantillaItem& p = it.P();
  const EstadoCalculo& e = it.Estado();
  const int ejercicio = e.Ejercicio;
  const Currency caja5 = it.Casilla(p.Casilla);
  const Currency cero;
  MesesFamilia& cotizacion = it.e.mesesCotizacion;
  MesesFamilia& maternidad = it.e.mesesMaternidad;
  jet::Recordset& rs = it.Tabla(p.Fuente);

  // Nursery.
  Currency m;
  int edad = 0;
  ListaMeses lista{};
  if (caja5 > cero) {
    if (!it.Buscar(p.Fuente, caja5)) MsgBox("error impresion guarderias", mb::OK);
    if (TieneRegistro100(rs)) {
      m = ImporteDesdeTexto(CampoTexto100(rs, "GuarderiasMaternidad").trimmed()).value_or(Currency());
      if (const auto f = FechaCampo(rs, "FechaNacimiento")) edad = ejercicio - f->year();
      static const TextosMeses campos = DeLosMeses("MesGuarderia", "");
      for (int i = 1; i <= 12; ++i) lista[i] = Val(CampoTexto100(rs, campos[std::size_t(i)])) != 0;
    }
  }
  if (!((it.Casilla(1552) > cero && caja5 > cero) || (it.Casilla(1101) > cero && (m > cero || edad < 4)))) m = Currency();
  if (m > cero) {
    it.MarcarUsado();
    it.Reemplazar("#GUARDERIA#", CampoNumero(TextoNumeroPlano100(m), p));
  } else {
    it.Reemplazar("#GUARDERIA#", {});
  }
  static const TextosMeses guarderia = DeLosMeses("#G", "#");
  for (int i = 1; i <= 12; ++i) it.Reemplazar(guarderia[std::size_t(i)], lista[i] ? "1" : "");

  // Maternity months.
  lista = {};
  if (caja5 > cero && TieneRegistro100(rs)) {
    double n = Val(CampoTexto100(rs, "MesesMaternidad").trimmed());
    const std::optional<QDate> nacimiento = FechaCampo(rs, "FechaNacimiento");
    const std::optional<QDate> adopcion = FechaCampo(rs, "FechaAdopcion");
    const std::optional<QDate> origen = adopcion ? adopcion : nacimiento;
    edad = origen ? ejercicio - origen->year() : ejercicio;
    const QString quien = CampoTexto100(rs, "AplicaMaternidad").left(1);
    if (edad == 0) {
      double limite = double(EnteroPar(it.Casilla(496).ADouble() / 100));
      if (it.Casilla(1101) > cero && it.Casilla(496).EsCero() && it.CasillaOtro(496) > cero)
        limite = double(EnteroPar(it.CasillaOtro(496).ADouble() / 100));
      n = qMin(n, limite);
      MarcarMesesDesde(lista, nacimiento ? nacimiento->month() : 1, n);
    } else {
      MarcarMesesDesde(lista, 1, n);
    }
    for (int i = 1; i <= 12; ++i)
      if (lista[i]) {
        if (cotizacion[i].EsCero()) cotizacion[i] = Currency(1);
        if (maternidad[i].EsCero()) maternidad[i] = Currency(1);
      }
    if (edad <= 3) {
      // The mother's contributions record: her own by sex and NIF, or the one the child names.
      const CotizacionesPersona& cot = it.e.cotizaciones;
      int r = 0;
      if (((e.SexoDeclarante.left(1) == QLatin1String("M") && cot[1].Nif == e.NifDeclarante) ||
           quien == QLatin1String("D")) &&
          SiNo(cot[1].EjerActCompletos))
        r = 1;
      if (((e.SexoConyuge.left(1) == QLatin1String("M") && cot[2].Nif == e.NifConyuge) || quien == QLatin1String("C")) &&
          SiNo(cot[2].EjerActCompletos))
        r = 2;
      if (r > 0) {
        maternidad = MesesFamilia{};
        for (int i = 1; i <= 12; ++i)
          if (cot[std::size_t(r)].EjerAct[std::size_t(i)]) maternidad[i] = Currency(1);
        if (cot[std::size_t(r)].EjerActCompletos == QString::fromUtf8("Sí")) maternidad[13] = Currency(1);
      }
    }
  }

  // Large family, on the same list.
  if (it.Casilla(2056) > cero) {
    const jet::Recordset& contribuyente = it.Tabla(0);
    if (const auto inicio = FechaCampo(contribuyente, "FechaInicioFamiliaNumerosa"))
      for (int i = inicio->month(); i <= 12; ++i) lista[i] = true;
    if (const auto fin = FechaCampo(contribuyente, "FechaCaducidadFamiliaNumerosa"))
      for (int i = 1; i < fin->month(); ++i) lista[i] = true;
    Contar(lista, cotizacion);
  }

  // The deduction boxes.
  for (const int caja : {2012, 2037, 2046}) {
    if (it.Casilla(caja) <= cero) continue;
    MarcarMesesDeduccion(lista, it.Casilla(caja), it.Casilla(2800) == Currency(1));
    Contar(lista, cotizacion);
  }
}

void EvaluarE073(Item100& it) {
  const PlantillaItem& p = it.P();
  const MesesFamilia& maternidad = it.e.mesesMaternidad;
  static const TextosMeses claves = DeLosMeses("#MA", "#");
  it.MarcarUsado();
  if (it.Casilla(p.Casilla) > Currency() || it.Casilla(1552) > Currency()) {
    int meses = 0;
    for (int i = 1; i <= 12; ++i)
      if (maternidad[i] > Currency()) ++meses;
    const bool todo = meses == 12 || maternidad[13] == Currency(1);
    it.Reemplazar("#MATER#", todo ? "1" : "");
    for (int i = 1; i <= 12; ++i)
      it.Reemplazar(claves[std::size_t(i)], !todo && maternidad[i] > Currency() ? "1" : "");
  } else {
    it.Reemplazar("#MATER#", {});
    for (int i = 1; i <= 12; ++i) it.Reemplazar(claves[std::size_t(i)], {});
  }
  const Currency c630 = it.Casilla(630);
  it.Reemplazar("#0630#", c630 > Currency() ? CampoNumero(TextoNumeroPlano100(c630), p) : QString());
}

namespace {

// The months of one person: "100" for a counted month, the amount, or nothing.
QString MesCotizado(Currency x) {
  if (x == Currency(1)) return "100";
  if (x > Currency()) return CampoFicheroAEAT(ValorCampo(TextoNumeroPlano100(x)), "N", 13, 0);
  return {};
}

}  // namespace

void EvaluarE028(Item100& it) {
  const EstadoCalculo& e = it.Estado();
  const CotizacionesPersona& cot = it.e.cotizaciones;
  MesesFamilia& cotizacion = it.e.mesesCotizacion;
  const QString& clave = it.e.clavePersona;
  const Currency cero;
  static const TextosMeses mesesDeclarante = DeLosMeses("#", "D#"), mesesConyuge = DeLosMeses("#", "C#");
  it.MarcarUsado();

  Currency a, b, fa;
  if (it.Conjunta() || it.Casilla(1101) > cero) {
    if (clave == QLatin1String("A")) {
      a = it.CasillaOtro(2006), b = it.Casilla(2007), fa = it.CasillaOtro(2800);
    } else {
      a = it.Casilla(2006), b = it.CasillaOtro(2007), fa = it.Casilla(2800);
    }
    if (it.Casilla(1101) > cero || e.HayConyuge) {
      if (it.Casilla(2006) > cero) a = b = it.Casilla(2006);
      if (it.Casilla(2007) > cero) a = b = it.Casilla(2007);
      if (it.Casilla(2800) > cero) fa = it.Casilla(2800);
    }
  } else {
    a = it.Casilla(2006), b = it.Casilla(2007), fa = it.Casilla(2800);
    if (clave == QLatin1String("B")) std::swap(a, b);
  }

  // The person's own record, by the NIF the last calculation kept.
  int r = 0;
  const bool declarante = clave == QLatin1String("A") || clave == QLatin1String(" ");
  if (declarante || clave == QLatin1String("B")) {
    const QString& nif = declarante ? e.NifDeclarante : e.NifConyuge;
    int hallado = 0;
    if (!nif.isEmpty() && cot[1].Nif == nif) hallado = 1;
    if (!nif.isEmpty() && cot[2].Nif == nif) hallado = 2;
    if (hallado > 0 && SiNo(cot[std::size_t(hallado)].MesesCompletos)) r = declarante ? 1 : 2;
  }

  const auto tomar = [&](int registro) {
    cotizacion = MesesFamilia{};
    for (int i = 1; i <= 12; ++i) cotizacion[i] = cot[std::size_t(registro)].Importes[std::size_t(i)];
  };
  // Declarant.
  if (r > 0) {
    tomar(r);
    a = Currency(1), fa = Currency(1);
    if (cot[std::size_t(r)].MesesCompletos == QString::fromUtf8("Sí")) a = Currency(12);
  }
  if (a > cero) {
    it.Reemplazar("#COTIZADEC#", a == Currency(12) ? "1" : "");
    for (int i = 1; i <= 12; ++i) {
      const QString& marca = mesesDeclarante[std::size_t(i)];
      if (fa > cero && a != Currency(12)) it.Reemplazar(marca, MesCotizado(cotizacion[i]));
      else it.Reemplazar(marca, a != Currency(12) && Currency(i) <= a ? "100" : "");
    }
  } else {
    if (a.EsCero()) it.Reemplazar("#COTIZADEC#", {});
    for (int i = 1; i <= 12; ++i) it.Reemplazar(mesesDeclarante[std::size_t(i)], {});
  }
  // Spouse.
  if (r > 0) {
    r = 3 - r;
    tomar(r);
    b = cot[std::size_t(r)].MesesCompletos == QString::fromUtf8("Sí") ? Currency(12) : Currency(1);
  }
  if (b > cero) {
    it.Reemplazar("#COTIZACON#", b == Currency(12) ? "1" : "");
    for (int i = 1; i <= 12; ++i)
      it.Reemplazar(mesesConyuge[std::size_t(i)], b != Currency(12) ? MesCotizado(cotizacion[i]) : QString());
  } else {
    if (b.EsCero()) it.Reemplazar("#COTIZACON#", {});
    for (int i = 1; i <= 12; ++i) it.Reemplazar(mesesConyuge[std::size_t(i)], {});
  }
}

void EvaluarE075(Item100& it) {
  const PlantillaItem& p = it.P();
  const EstadoCalculo& e = it.Estado();
  const Currency cero;
  ListaMeses lista{};
  qint64 m = 0;
  const bool compensa = e.CompensaConyuges && it.CasillaOtro(1553) > cero;
  if (it.Casilla(p.Casilla) > cero || compensa) {
    const jet::Recordset& contribuyente = it.Tabla(0);
    qint64 n;
    if (compensa) {
      n = Entero100(Currency::DesdeDouble(it.CasillaOtro(p.Casilla).ADouble() / 50));
      if (it.Casilla(1645).EsCero())
        it.PonerCasilla(1645, ImporteDesdeTexto(CampoTexto100(contribuyente, "HijosExcedenFamNum").trimmed())
                                  .value_or(Currency()));
    } else {
      n = Entero100(Currency::DesdeDouble(it.Casilla(p.Casilla).ADouble() / 50));
    }
    m = Entero100(it.Casilla(1645));
    it.MarcarUsado();
    const std::optional<QDate> inicio = FechaDesdeTexto(CampoTexto100(contribuyente, "FechaInicioFamiliaNumerosa").trimmed());
    const std::optional<QDate> fin =
        FechaDesdeTexto(CampoTexto100(contribuyente, "FechaCaducidadFamiliaNumerosa").trimmed());
    const int desde = inicio ? inicio->month() : 1;
    const int hasta = fin ? fin->month() - 1 : 12;
    for (int i = desde; i <= hasta && n > 0; ++i) {
      if (inicio && fin && it.e.mesesMaternidad[i] <= cero) continue;
      lista[i] = true;
      --n;
    }
  }
  static const TextosMeses claves = DeLosMeses("#EXCE", "#");
  for (int i = 1; i <= 12; ++i) it.Reemplazar(claves[std::size_t(i)], lista[i] ? QString::number(m) : QString());
}

}  // namespace vex
