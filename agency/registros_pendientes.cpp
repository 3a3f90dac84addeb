// Amounts earlier years left pending, fund transfers under the ninth transitional provision and
// the maternity extension of the two previous years, as rows of Importes Pendientes. The years
// are the edition's: they move with its fiscal year.
#include "agency/registros_df.h"

#include "editions/edicion.h"

namespace vex {

namespace {

constexpr int kPendientes = 7;

int Ejercicio() { return EdicionActual().ejercicio; }

// A run of amount fields of 13 characters, one a year.
struct Pendiente {
  const char* tipo;
  const char* clase;
  const char* columna;
  int posicion;
  int campos;
  int anteriores;  // the first year is the fiscal year less these
  bool nif;        // the disabled person's NIF at 9
};
constexpr Pendiente kPendientesTabla[] = {
    {"PDB", "Pérdidas pendientes de compensar (base general)", "PerdidasInferior", 9, 4, 4, false},
    {"PDC", "Pérdidas pendientes de compensar (base del ahorro)", "PerdidasSuperior", 9, 4, 4, false},
    {"PDD", "Rdtos. mobiliario pdtes. compensar (base ahorro)", "MobiliarioResto", 9, 4, 4, false},
    {"PDK", "Bases liquidables generales negativas", "BasesNegativa", 9, 4, 4, false},
    {"PDE", "Exceso aportaciones al sistema de previsión social", "PlanPension", 9, 5, 5, false},
    {"PDF", "Exceso de contribuciones a seguros colectivos", "PlanPensionDependencia", 9, 5, 5, false},
    {"PDG", "Exceso de aportaciones a p.pensión minusválidos", "PlanPensionMinusvalidos", 9, 5, 5, false},
    {"PDJ", "Exceso de aportaciones a mutualidad de deportistas", "PlanPensionDeportistas", 9, 5, 5, false},
    {"PDH", "Exceso de aportaciones por parientes o tutores", "PlanPensionParientes", 18, 5, 4, true},
    {"PDI", "Exceso de aportaciones a patrimonios protegidos", "PlanPensionPatrimonioProtegido", 18, 4, 5, true},
};

// Year, holder and the clause columns of a row being made.
void Comunes(InterpretacionDF& d, const RegistroDF& r, int anio) {
  d.Poner(kPendientes, QStringLiteral("Ejercicio"), anio);
  d.Poner(kPendientes, QStringLiteral("Perceptor1"), r.titular);
  d.Poner(kPendientes, QStringLiteral("ClausulaSueloGeneral"), QStringLiteral("No"));
  d.Poner(kPendientes, QStringLiteral("ClausulaSueloAutonomica"), QStringLiteral("No"));
}

// One row per year with an amount; one list line for the record, even with none.
void Pendientes(InterpretacionDF& d, const RegistroDF& r, const Pendiente& p) {
  const QString clase = QString::fromUtf8(p.clase);
  for (int i = 0; i < p.campos; ++i) {
    const Currency importe = d.Importe(r, p.posicion + 13 * i, 13);
    if (importe.EsCero()) continue;
    d.NuevaFila(kPendientes);
    Comunes(d, r, Ejercicio() - p.anteriores + i);
    d.Poner(kPendientes, QString::fromUtf8(p.columna), importe);
    d.Poner(kPendientes, QStringLiteral("Descripcion"), clase);
    if (p.nif) d.Poner(kPendientes, QStringLiteral("NifMinusvalidos"), TrozoDF(r.linea, 9, 9));
    d.IniCampos(kPendientes);
    d.Grabar(kPendientes);
  }
  RegistroDF linea = r;
  linea.descripcion = clase.toUpper();
  d.AnadirLinea(linea, clase, kPendientes);
}

void Fid(InterpretacionDF& d, const RegistroDF& r) {
  Comunes(d, r, Ejercicio());
  d.Poner(kPendientes, QStringLiteral("Descripcion"), QStringLiteral("Fondo de inversión"));
  d.Poner(kPendientes, QStringLiteral("ValorDT9Aplicado"), d.Importe(r, 9, 15));
}

// The maternity extension of a previous year: the year columns named by it.
void Ampliacion(InterpretacionDF& d, const RegistroDF& r, int anio) {
  const QString a = QString::number(anio);
  Comunes(d, r, anio);
  d.Poner(kPendientes, QStringLiteral("Descripcion"), TrozoDF(r.linea, 18, 40));
  d.Poner(kPendientes, "Maternidad" + a, d.Importe(r, 58, 8));
  d.Poner(kPendientes, "Guarderias" + a, d.Importe(r, 68, 8));
  d.Poner(kPendientes, "HijosMaternidad" + a, 1);
}

}  // namespace

std::vector<TipoDF> TiposPendientes() {
  std::vector<TipoDF> v;
  for (const Pendiente& p : kPendientesTabla)
    v.push_back({QString::fromLatin1(p.tipo), QString::fromUtf8(p.clase), false,
                 [&p](InterpretacionDF& d, const RegistroDF& r) { Pendientes(d, r, p); }});
  v.push_back({QStringLiteral("FID"), QStringLiteral("Fondos de inversión (Transmisión D.T.9ª)"), true, Fid});
  for (const auto& [tipo, anteriores] : {std::pair{"ZD1", 2}, std::pair{"ZD2", 1}}) {
    const int anio = Ejercicio() - anteriores;
    v.push_back({QString::fromLatin1(tipo), QStringLiteral("Ampliación Maternidad por gastos guardería ") + QString::number(anio),
                 true, [anio](InterpretacionDF& d, const RegistroDF& r) { Ampliacion(d, r, anio); }});
  }
  return v;
}

}  // namespace vex
