// The load of the holders' files into the record list: each line typed, described and sorted
// out as the agency's format has it. It stands on the base layer alone, so that the fuzz
// target of outside input can take it.
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "agency/registros_df.h"
#include "platform/base/ansi.h"
#include "platform/base/error.h"

namespace vex {

namespace {

bool EnLista(const QString& t, std::initializer_list<const char*> lista) {
  for (const char* c : lista)
    if (t == QLatin1String(c)) return true;
  return false;
}

QString Descripcion(const QString& tipo, const QString& l) {
  auto recorte = [&](int p, int n) { return TrozoDF(l, p, n).trimmed(); };
  if (tipo == u"DM") return QStringLiteral("MATERNIDAD/ANTICIPOS");
  if (tipo == u"ZD1" || tipo == u"ZD2") return QStringLiteral("AMPLIACIÓN MATERNIDAD");
  if (tipo == u"ZDM") return QStringLiteral("GASTOS DE GUARDERÍA - ") + recorte(67, 40);
  if (tipo == u"UR") return recorte(9, 20) + QStringLiteral(" - ") + recorte(68, 20);
  if (tipo == u"FID") return QStringLiteral("VALOR TRANSMISIÓN QUE APLICA D.T.9ª");
  if (tipo == u"ERT") return QStringLiteral("Regularización ERTEs");
  if (tipo == u"TI" || tipo == u"AS") return recorte(29, 60);
  if (tipo == u"DE") return recorte(30, 60);
  return recorte(18, 40);
}

void Unir(QString& destino, const QString& linea) { destino = destino.isEmpty() ? linea : destino + u'|' + linea; }

}  // namespace

QString TrozoDF(const QString& linea, int p, int n) {
  if (p < 1 || n <= 0 || p > linea.size()) return {};
  return linea.mid(p - 1, n);
}

bool LeerLineaDF(const QString& linea, const QString& titular, bool codigoNuevo, LecturaDF& lectura) {
  QString l = linea.trimmed();
  if (l.isEmpty()) return false;
  if (const QString t = TrozoDF(l, 2, 3).toUpper(); t == u"DD1" || t == u"DD2") l.replace(1, 2, QStringLiteral("ZD"));
  const QString t3 = TrozoDF(l, 2, 3).toUpper(), t2 = TrozoDF(l, 2, 2).toUpper();
  if (EnLista(t3, {"RTC", "EAA", "EAC", "EAD", "EAF", "PHI", "CPA", "PHM", "CLP", "DNP", "TVA", "IAP", "VHR", "PDL",
                   "PDX", "RTN", "CNR", "AMI", "GPP", "PUE", "RUE", "RPT", "TVB"}) ||
      EnLista(t2, {"AG", "IP", "CD", "SB", "PF", "AD", "DD", "FM", "SC", "NO", "MO", "EV", "AA", "CU"}))
    l[0] = u'+';
  // The identity and domicile of a taxpayer who exists already stay as the office keeps them.
  if (!codigoNuevo && (TrozoDF(l, 2, 7).toUpper() == u"TI00001" || t3 == u"DOM" || EnLista(t2, {"DG", "FA", "DI"})))
    l[0] = u'+';
  if (l[0] != u'2' && l[0] != u'3') return false;

  RegistroDF r;
  r.linea = l;
  r.titular = titular;
  QString t = t2;
  if (EnLista(t, {"RT", "RE", "FI", "PH", "DO", "PD", "EA", "ER", "CO", "ZD"})) t = t3;
  if (t3 == u"TVD") t = QStringLiteral("ZTV");
  if (t3 == u"DMG") t = QStringLiteral("ZDM");
  r.tipo = t;
  r.descripcion = Descripcion(t, l);
  if (t == u"TI" && TrozoDF(l, 2, 7).toUpper() == u"TI00001") lectura.nombreTitular = r.descripcion;

  const bool declarante = titular.startsWith(u'D');
  if (t3 == u"CTP") {
    QString& ctp = declarante ? lectura.ctpDeclarante : lectura.ctpConyuge;
    if (ctp.isEmpty()) ctp = l;
  }
  if (t2 == u"AR" && !TrozoDF(l, 58, 20).trimmed().isEmpty()) Unir(declarante ? lectura.arDeclarante : lectura.arConyuge, l);
  if (t2 == u"AT" && !TrozoDF(l, 59, 25).trimmed().isEmpty()) Unir(declarante ? lectura.atDeclarante : lectura.atConyuge, l);
  lectura.registros.push_back(std::move(r));
  return true;
}

QString RatornaFecha(const QString& texto) { return texto.mid(6, 2) + u'-' + texto.mid(4, 2) + u'-' + texto.left(4); }

LecturaDF CargarRegistrosDF(const QString& carpeta, const QString& codigo, bool codigoNuevo) {
  LecturaDF lectura;
  static const QRegularExpression finLinea(QStringLiteral("\r\n|\r|\n"));
  for (const auto& [titular, sufijo] : {std::pair{kTitularDeclarante, "_D.KWO"}, std::pair{kTitularConyuge, "_C.KWO"}}) {
    const QString ruta = carpeta + codigo + QLatin1String(sufijo);
    if (!QFileInfo::exists(ruta)) continue;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) throw Error(err::ErrorEntradaSalida, DescripcionError(err::ErrorEntradaSalida), ruta);
    const QString texto = DesdeAnsi(f.readAll());
    for (const QString& linea : texto.split(finLinea)) LeerLineaDF(linea, titular, codigoNuevo, lectura);
  }
  return lectura;
}

}  // namespace vex
