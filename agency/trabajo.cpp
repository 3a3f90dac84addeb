// Work income: at most five rows per holder; the records beyond the fifth are added into the
// fifth row, which then stands for the rest of the records.
#include "agency/registros_df.h"

namespace vex {

namespace {

constexpr int kTrabajo = 9;
constexpr int kFilasPorTitular = 5;
const QString kClase = QStringLiteral("Rendimientos del trabajo");

int& Contador(InterpretacionDF& d, const RegistroDF& r) { return d.contadorTrabajo[r.Letra() == u'D' ? 0 : 1]; }

// A new row for the first five records of the holder, else the rest row; false when that is gone.
bool FilaTrabajo(InterpretacionDF& d, const RegistroDF& r, int n) {
  if (n <= kFilasPorTitular) {
    d.NuevaFila(kTrabajo);
    d.contadorResto = long(d.Tabla(kTrabajo)[QStringLiteral("Contador")].AsLong());
  } else if (!d.EditarFila(kTrabajo, d.contadorResto)) {
    return false;
  }
  d.Poner(kTrabajo, QStringLiteral("Perceptor"), r.titular);
  d.Poner(kTrabajo, QStringLiteral("EntidadPagadora"),
              n <= kFilasPorTitular ? d.Texto(r, 18, 40) : QStringLiteral("RESTO DE REGISTROS (TRABAJO)"));
  return true;
}

// Saved with its list line for the first five, silently into the rest row after them.
void GrabarTrabajo(InterpretacionDF& d, const RegistroDF& r, int n) {
  jet::Recordset& rs = d.Tabla(kTrabajo);
  if (n <= kFilasPorTitular) {
    d.IniCampos(kTrabajo);
    if (rs.Fields().IndexOf(QStringLiteral("comentario")) >= 0) rs.SetField(QStringLiteral("comentario"), QStringLiteral(" "));
    d.Grabar(kTrabajo);
    d.AnadirLinea(r, kClase, kTrabajo);
  } else {
    d.Grabar(kTrabajo);
  }
}

void Rta(InterpretacionDF& d, const RegistroDF& r) {
  const int n = ++Contador(d, r);
  if (!FilaTrabajo(d, r, n)) return;
  jet::Recordset& rs = d.Tabla(kTrabajo);
  if (d.Texto(r, 58, 2) == u"C" && d.contadorClaveC == 0) d.contadorClaveC = long(rs[QStringLiteral("Contador")].AsLong());
  d.Sumar(kTrabajo, QStringLiteral("Ingresos"), d.Importe(r, 60, 13) + d.Importe(r, 164, 13));
  d.Sumar(kTrabajo, QStringLiteral("Retencion"), d.Importe(r, 73, 13) + d.Importe(r, 177, 13));
  d.Sumar(kTrabajo, QStringLiteral("SeguridadSocial"), d.Importe(r, 138, 13));
  d.Sumar(kTrabajo, QStringLiteral("Reduccion"), d.Importe(r, 151, 13));
  d.Poner(kTrabajo, QStringLiteral("MovilidadGeografica"),
              n > kFilasPorTitular || d.Texto(r, 242, 1) == u"0" ? QStringLiteral("No") : QStringLiteral("Sí"));
  d.Poner(kTrabajo, QStringLiteral("ConceptoEspecie"),
          n <= kFilasPorTitular ? d.Texto(r, 18, 40) : QStringLiteral("RESTO DE REGISTROS (ESPECIE)"));
  d.Sumar(kTrabajo, QStringLiteral("Valoracion"), d.Importe(r, 99, 13) + d.Importe(r, 203, 13));
  d.Sumar(kTrabajo, QStringLiteral("IngresoCuenta"), d.Importe(r, 112, 13) + d.Importe(r, 216, 13));
  d.Sumar(kTrabajo, QStringLiteral("IngresoRepercutido"), d.Importe(r, 125, 13) + d.Importe(r, 229, 13));
  if (rs[QStringLiteral("Valoracion")].AsCurrency().EsCero() && rs[QStringLiteral("IngresoCuenta")].AsCurrency().EsCero())
    d.Poner(kTrabajo, QStringLiteral("ConceptoEspecie"), QString());
  GrabarTrabajo(d, r, n);
}

// Only key "L27", and only when it carries a withholding or contributions.
void Rtd(InterpretacionDF& d, const RegistroDF& r) {
  if (d.Texto(r, 58, 3) != u"L27") return;
  int& contador = Contador(d, r);
  const int n = ++contador;
  const long resto = d.contadorResto;
  if (!FilaTrabajo(d, r, n)) {
    --contador;
    return;
  }
  jet::Recordset& rs = d.Tabla(kTrabajo);
  d.Sumar(kTrabajo, QStringLiteral("Retencion"), d.Importe(r, 74, 13));
  d.Sumar(kTrabajo, QStringLiteral("SeguridadSocial"), d.Importe(r, 87, 13));
  if (!rs[QStringLiteral("Retencion")].AsCurrency().EsCero() || !rs[QStringLiteral("SeguridadSocial")].AsCurrency().EsCero()) {
    GrabarTrabajo(d, r, n);
    return;
  }
  rs.CancelUpdate();
  d.contadorResto = resto;
  --contador;
}

// The adjustment of a furlough scheme lowers the income of the first key-"C" row.
void Ert(InterpretacionDF& d, const RegistroDF& r) {
  if (d.contadorClaveC == 0 || !d.EditarFila(kTrabajo, d.contadorClaveC)) return;
  d.Sumar(kTrabajo, QStringLiteral("Ingresos"), -d.Importe(r, 58, 13));
  d.Grabar(kTrabajo);
}

}  // namespace

std::vector<TipoDF> TiposTrabajo() {
  return {{QStringLiteral("RTA"), kClase, false, Rta},
          {QStringLiteral("RTD"), kClase, false, Rtd},
          {QStringLiteral("ERT"), QString(), false, Ert}};
}

}  // namespace vex
