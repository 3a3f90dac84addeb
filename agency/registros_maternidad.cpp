// Monthly contributions ("CTP" lines of the holders) into the one Cotizaciones row of the code.
#include "agency/registros_df.h"

namespace vex {

namespace {

constexpr int kCotizaciones = 14;
const QString kClaseCotizaciones = QStringLiteral("Cotizaciones");

QString Mes(int k) { return QString::number(k + 1).rightJustified(2, u'0'); }

}  // namespace

Currency ImporteCtp(InterpretacionDF& d, const QString& ctp, int mes) {
  return d.AeatNum(TrozoDF(ctp, 9 + 10 * mes, 9), QStringLiteral("D"));
}

bool SituarCotizacionesDF(InterpretacionDF& d) {
  jet::Recordset& rs = d.Tabla(kCotizaciones);
  if (rs.EditMode() != jet::dbEditNone) rs.CancelUpdate();
  rs.Seek(QStringLiteral("="), {d.Estado().codigo});
  if (!rs.NoMatch()) {
    rs.Edit();
    return false;
  }
  d.NuevaFila(kCotizaciones);
  d.Poner(kCotizaciones, QStringLiteral("MesesCompletosDec"), QString());
  d.Poner(kCotizaciones, QStringLiteral("MesesCompletosCon"), QString());
  d.IniCampos(kCotizaciones);
  return true;
}

void GrabarCotizacionesDF(InterpretacionDF& d, const RegistroDF& r, bool nueva) {
  d.Grabar(kCotizaciones);
  if (nueva) d.AnadirLinea(r, kClaseCotizaciones, kCotizaciones);
}

void CotizacionesDF(InterpretacionDF& d, const RegistroDF& r) {
  const bool nueva = SituarCotizacionesDF(d);
  const bool declarante = r.Letra() == u'D';
  const QString s = declarante ? QStringLiteral("Dec") : QStringLiteral("Con");
  d.Poner(kCotizaciones, declarante ? QStringLiteral("NifDeclarante") : QStringLiteral("NifConyuge"),
          declarante ? d.nifDeclaranteDF : d.nifConyugeDF);
  d.Poner(kCotizaciones, "MesesCompletos" + s, QStringLiteral("No"));
  const QString& ctp = declarante ? d.Lectura().ctpDeclarante : d.Lectura().ctpConyuge;
  if (!ctp.isEmpty()) {
    for (int k = 0; k < 12; ++k) {
      const Currency importe = ImporteCtp(d, ctp, k);
      d.Poner(kCotizaciones, "Importe" + s + Mes(k), importe);
      d.Poner(kCotizaciones, "EjerAct" + s + Mes(k), importe.EsCero() ? 0 : 1);
      if (!importe.EsCero()) d.Poner(kCotizaciones, "EjerActCompletos" + s, QStringLiteral("No"));
    }
  }
  GrabarCotizacionesDF(d, r, nueva);
}

}  // namespace vex
