// Pension contributions (the employer's into work income, the rest as base reductions), the
// habitual residence's loans, donations and the Catalan-language donation.
#include "agency/registros_df.h"

namespace vex {

namespace {

constexpr int kDeducciones = 1;
constexpr int kReducciones = 8;
constexpr int kTrabajo = 9;
constexpr int kAutonomicas09 = 12;

bool Es(const QString& t, std::initializer_list<const char*> lista) {
  for (const char* c : lista)
    if (t == QLatin1String(c)) return true;
  return false;
}

void Pp(InterpretacionDF& d, const RegistroDF& r) {
  const QString clave = TrozoDF(r.linea, 58, 3);
  const QChar primera = clave.isEmpty() ? QChar() : clave[0];
  const Currency aportacion = d.Importe(r, 61, 13);
  if (primera == u'C' || primera == u'L' || Es(clave, {"G01", "G02", "J02", "J03"})) {
    const Currency empresa = d.Importe(r, 74, 13);
    const Currency importe = empresa.EsCero() ? aportacion : empresa;
    if (importe <= Currency()) return;
    const char *entidad = "EntidadPlanPension", *columna = "PlanesPensionEmpresarial";
    if (Es(clave, {"C03", "G02", "J02", "L03"})) {
      entidad = "EntidadDecision";
      columna = "DecisionTrabajador";
    } else if (clave == u"L00") {
      entidad = "EntidadSeguros";
      columna = "ContribucionesSeguros";
    }
    const QString nombre = d.Texto(r, 18, 40);
    d.NuevaFila(kTrabajo);
    d.Poner(kTrabajo, QStringLiteral("Perceptor"), r.titular);
    d.Poner(kTrabajo, QStringLiteral("EntidadPagadora"), nombre);
    d.Poner(kTrabajo, QLatin1String(entidad), nombre);
    d.Poner(kTrabajo, QLatin1String(columna), importe);
    d.IniCampos(kTrabajo);
    d.Grabar(kTrabajo);
    d.AnadirLinea(r, QStringLiteral("Trabajo: aportación empresarial a planes pensión"), kTrabajo);
    return;
  }
  if (aportacion <= Currency()) return;
  d.NuevaFila(kReducciones);
  d.Poner(kReducciones, QStringLiteral("Perceptor"), r.titular);
  d.Poner(kReducciones, QStringLiteral("DescripcionEntidad"), d.Texto(r, 18, 30));
  if (const QString nif = d.Texto(r, 87, 9); !nif.isEmpty()) {
    d.Poner(kReducciones, QStringLiteral("NifMinusvalido"), nif);
    d.Poner(kReducciones, QStringLiteral("AportacionMinusvalido"), aportacion);
  } else {
    d.Poner(kReducciones, clave == u"A02" ? QStringLiteral("AportacionPersonalEmpresa") : QStringLiteral("AportacionPersonal"),
            aportacion);
  }
  d.IniCampos(kReducciones);
  d.Grabar(kReducciones);
  d.AnadirLinea(r, QStringLiteral("Reducciones base general: aportación a planes pensión"), kReducciones);
}

void Comunes(InterpretacionDF& d, const RegistroDF& r) {
  d.Poner(kDeducciones, QStringLiteral("Perceptor1"), r.titular);
  d.Poner(kDeducciones, QStringLiteral("Perceptor2"), QStringLiteral("."));
  d.Poner(kDeducciones, QStringLiteral("Descripcion"), d.Texto(r, 18, 40));
}

void Phd(InterpretacionDF& d, const RegistroDF& r) {
  Comunes(d, r);
  d.Poner(kDeducciones, QStringLiteral("ClaseDeduccion"), QStringLiteral("E-Vivienda habitual"));
  d.Poner(kDeducciones, QStringLiteral("IdentificacionPrestamo"), d.Texto(r, 58, 20));
  d.Poner(kDeducciones, QStringLiteral("Capital"), d.Importe(r, 88, 13) + d.Importe(r, 114, 13));
  d.Poner(kDeducciones, QStringLiteral("Intereses"), d.Importe(r, 101, 13));
  d.Estado().viviendaTraspasada = true;
}

void Dn(InterpretacionDF& d, const RegistroDF& r) {
  Comunes(d, r);
  QString clase = QStringLiteral("D-Donaciones a entidades Ley 49/2002");
  if (d.Importe(r, 80, 5) == Currency(10))
    clase = QStringLiteral("B-Donaciones a fundaciones(10%)");
  else if (d.Texto(r, 18, 40).toUpper() == u"PARTIDO POLITICO")
    clase = QStringLiteral("P-Cuotas afiliación partidos politicos");
  d.Poner(kDeducciones, QStringLiteral("ClaseDeduccion"), clase);
  d.Poner(kDeducciones, QStringLiteral("ImporteGasto"), d.Importe(r, 67, 13));
  d.Poner(kDeducciones, QStringLiteral("DonacionesEjerAnterior"),
          TrozoDF(r.linea, 85, 1) == u"1" ? QStringLiteral("Sí") : QStringLiteral("No"));
}

void Cc(InterpretacionDF& d, const RegistroDF& r) {
  if (TrozoDF(r.linea, 68, 4) != u"1001") return;
  d.NuevaFila(kAutonomicas09);
  d.Poner(kAutonomicas09, QStringLiteral("Perceptor1"), r.titular);
  d.Poner(kAutonomicas09, QStringLiteral("Perceptor2"), QStringLiteral("."));
  d.Poner(kAutonomicas09, QStringLiteral("NIF"), TrozoDF(r.linea, 9, 9));
  d.Poner(kAutonomicas09, QStringLiteral("Descripcion"), d.Texto(r, 18, 50));
  d.Poner(kAutonomicas09, QStringLiteral("DonacionLenguaCatalana"), d.Importe(r, 72, 10));
  d.IniCampos(kAutonomicas09);
  d.Grabar(kAutonomicas09);
  d.AnadirLinea(r, QStringLiteral("Deducción autonómica: fomento de la lengua catalana"), kAutonomicas09);
}

}  // namespace

std::vector<TipoDF> TiposDeducciones() {
  return {{QStringLiteral("PP"), QString(), false, Pp},
          {QStringLiteral("PHD"), QStringLiteral("Préstamos y créditos"), true, Phd},
          {QStringLiteral("DN"), QStringLiteral("Donaciones y aportaciones"), true, Dn},
          {QStringLiteral("CC"), QStringLiteral("Deducción autonómica: fomento de la lengua catalana"), false, Cc}};
}

}  // namespace vex
