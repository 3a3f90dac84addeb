// Real estate and income attribution: a row of "Capital Inmobiliario" per property, with the
// rents of the lines that name its cadastral reference, and per attributing entity.
#include "agency/registros_df.h"

#include "platform/base/informe_errores.h"

namespace vex {

namespace {

constexpr int kInmobiliario = 5;
const QString kArrendada = QStringLiteral("LA-Local / Vivienda arrendada sin reducción");
const QString kAtribucion = QStringLiteral("Atribución de Rendimientos/Retenciones");

QString Situacion(const QString& clave) {
  if (clave == u"1") return QStringLiteral("1-Inmueble con ref.catastral en España excepto P.Vasco o Navarra");
  if (clave == u"2") return QStringLiteral("2-Inmueble con ref.catastral en País Vasco");
  if (clave == u"3") return QStringLiteral("3-Inmueble con ref.catastral en Navarra");
  return QStringLiteral("4-Inmueble sin referencia catastral");
}

QString Titular(const QString& clave) {
  if (clave == u"N") return QStringLiteral("N-Nudo propietario");
  if (clave == u"U") return QStringLiteral("U-Usufructuario");
  return QStringLiteral("P-Propietario");
}

QString TipoInmueble(bool rustico, const QString& uso, bool solar) {
  if (uso == u"H") return rustico ? QStringLiteral("RU-Inmueble rústico") : QStringLiteral("VH-Vivienda habitual");
  if (uso == u"A")
    return rustico ? QStringLiteral("RB-Vivienda rústica arrendada (60% reducción)")
                   : QStringLiteral("VA-Vivienda arrendada (60% reducción)");
  if (rustico && uso == u"O") return QStringLiteral("RN-Inmueble rústico (No Exento)");
  return solar ? QStringLiteral("SO-Solar o finca en construcción") : QStringLiteral("OV-Otros inmuebles");
}

// The completing lines of the holder that name the reference, as records of the holder.
std::vector<RegistroDF> Lineas(const QString& unidas, const RegistroDF& r, int p, int n, const QString& referencia) {
  std::vector<RegistroDF> v;
  if (unidas.isEmpty()) return v;
  for (const QString& l : unidas.split(u'|'))
    if (TrozoDF(l, p, n).trimmed().toUpper() == referencia) v.push_back({r.titular, TrozoDF(l, 2, 2), {}, l});
  return v;
}

// An amount of the lines of a part owner as the whole property's.
Currency Entera(Currency importe, Currency cuota) {
  return cuota > Currency() ? Currency::DesdeDouble(importe.ADouble() * 100.0 / cuota.ADouble()) : importe;
}

void Ur(InterpretacionDF& d, const RegistroDF& r) {
  const Currency cuota = d.Importe(r, 121, 5);
  if (cuota != Currency(100))
    for (const char* c : {"PorcentajeParticipacion", "PorcentajePatrimonio"}) d.Poner(kInmobiliario, QLatin1String(c), cuota.ADouble());
  d.Poner(kInmobiliario, QStringLiteral("Perceptor1"), r.titular);
  d.Poner(kInmobiliario, QStringLiteral("Perceptor2"), QStringLiteral("."));
  QString domicilio = d.Texto(r, 31, 25);
  const bool rustico = d.Texto(r, 88, 2) == u"RU";
  const QString uso = d.Texto(r, 129, 1);
  if (rustico && uso == u"O" && domicilio.isEmpty()) domicilio = QStringLiteral("SIN DOMICILIO");
  d.Poner(kInmobiliario, QStringLiteral("Domicilio"), domicilio);
  d.Poner(kInmobiliario, QStringLiteral("Municipio"), d.Texto(r, 68, 20));
  d.Poner(kInmobiliario, QStringLiteral("TipoInmueble"), TipoInmueble(rustico, uso, d.Texto(r, 90, 1) == u"M"));
  const QString derecho = d.Texto(r, 119, 2).toUpper();
  d.Poner(kInmobiliario, QStringLiteral("Titular"), Titular(derecho == u"NP" ? "N" : derecho == u"US" ? "U" : ""));
  const QString referencia = TrozoDF(r.linea, 9, 20);
  d.Poner(kInmobiliario, QStringLiteral("ReferenciaCatastral"), referencia);
  d.Poner(kInmobiliario, QStringLiteral("ValorCatastral"), d.Importe(r, 92, 13));
  d.Poner(kInmobiliario, QStringLiteral("ValorCatastralConstruccionAmor"), d.Importe(r, 105, 13));
  d.Poner(kInmobiliario, QStringLiteral("ValorUtilizado"), QStringLiteral("V"));
  const Currency dias = d.Entero(r, 126, 3);
  d.Poner(kInmobiliario, QStringLiteral("DiasUsoInmueble"), dias > Currency(364) ? 0 : int(dias.ADouble()));
  d.Poner(kInmobiliario, QStringLiteral("SituacionClave"), Situacion(d.Texto(r, 131, 1)));
  d.Poner(kInmobiliario, QStringLiteral("CatastroRevisado"),
          d.Texto(r, 118, 1).toUpper() == u"S" ? QStringLiteral("Sí") : QStringLiteral("No"));

  const QString buscada = referencia.trimmed().toUpper();
  if (buscada.isEmpty()) return;
  const bool declarante = r.Letra() == u'D';
  jet::Recordset& rs = d.Tabla(kInmobiliario);
  // Each kind of line brings the holder's share of its rents: raised to the whole property's.
  Currency renta, retencion;
  for (const RegistroDF& ar : Lineas(declarante ? d.Lectura().arDeclarante : d.Lectura().arConyuge, r, 58, 20, buscada)) {
    for (const char* c : {"NIF", "Nif2", "Nif3"})
      if (rs[QLatin1String(c)].Texto().trimmed().isEmpty()) {
        d.Poner(kInmobiliario, QLatin1String(c), TrozoDF(ar.linea, 9, 9));
        break;
      }
    d.Poner(kInmobiliario, QStringLiteral("TipoInmueble"), kArrendada);
    renta += d.Importe(ar, 79, 13);
    retencion += d.Importe(ar, 92, 13);
  }
  d.Sumar(kInmobiliario, QStringLiteral("IngresoIntegro"), Entera(renta, cuota));
  d.Sumar(kInmobiliario, QStringLiteral("Retencion"), Entera(retencion, cuota));
  renta = {};
  for (const RegistroDF& at : Lineas(declarante ? d.Lectura().atDeclarante : d.Lectura().atConyuge, r, 59, 25, buscada)) {
    d.Poner(kInmobiliario, QStringLiteral("TipoInmueble"), kArrendada);
    renta += d.Importe(at, 189, 14);
    d.Poner(kInmobiliario, QStringLiteral("DiasArrendamiento"), d.Pequeno(at, 203, 3));
  }
  d.Sumar(kInmobiliario, QStringLiteral("IngresoIntegro"), Entera(renta, cuota));
}

// The row an earlier attribution of the entity made for the same holder; 0 when none.
long BuscarInmoAtri(InterpretacionDF& d, const QString& nif, const QString& titular) {
  long contador = 0;
  EjecutarReintentando(
      QStringLiteral("DatosFiscales"), QStringLiteral("BuscarInmoAtri&()"),
      [&] {
        contador = 0;
        jet::Recordset rs = d.Detalle().OpenRecordset(
            QStringLiteral("Select Contador from [Capital Inmobiliario] Where Codigo=? and ucase(NifAtribucion)=? "
                           "and Perceptor1=? order by Contador"),
            jet::dbOpenSnapshot, 0, {d.Estado().codigo, nif, titular});
        if (!rs.Eof()) contador = long(rs[QStringLiteral("Contador")].AsLong());
      },
      QStringLiteral("Capital Inmobiliario"));
  return contador;
}

void Atribucion(InterpretacionDF& d, const RegistroDF& r) {
  const bool eae = r.tipo == u"EAE";
  if (eae && d.Texto(r, 65, 2) != u"02") return;
  const QString nif = TrozoDF(r.linea, 9, 9);
  const long encontrada = eae ? BuscarInmoAtri(d, nif.toUpper(), r.titular) : 0;
  if (!encontrada || !d.EditarFila(kInmobiliario, encontrada)) d.NuevaFila(kInmobiliario);
  const bool nueva = d.Tabla(kInmobiliario).EditMode() == jet::dbEditAdd;
  d.Poner(kInmobiliario, QStringLiteral("Perceptor1"), r.titular);
  d.Poner(kInmobiliario, QStringLiteral("NifAtribucion"), nif);
  d.Poner(kInmobiliario, QStringLiteral("Domicilio"), d.Texto(r, 18, 40));
  const double porcentaje = d.Importe(r, 58, 7).ADouble() / 100.0;
  if (porcentaje != 100.0)
    for (const char* c : {"PorcentajeAtribucion", "PorcentajePatrimonio"}) d.Poner(kInmobiliario, QLatin1String(c), porcentaje);
  if (eae) {
    if (d.Tabla(kInmobiliario)[QStringLiteral("TipoInmueble")].Texto().isEmpty())
      d.Poner(kInmobiliario, QStringLiteral("TipoInmueble"), kArrendada);
    d.Poner(kInmobiliario, QStringLiteral("RetencionesAtribucion"), d.Importe(r, 67, 12));
  } else {
    const Currency reduccion = d.Importe(r, 78, 11);
    d.Poner(kInmobiliario, QStringLiteral("TipoInmueble"),
            reduccion.EsCero() ? kArrendada : QStringLiteral("VA-Vivienda arrendada (60% reducción)"));
    d.Poner(kInmobiliario, QStringLiteral("NetoAtribucion"), d.Importe(r, 65, 13));
    d.Poner(kInmobiliario, QStringLiteral("RedArrendamiento100"), reduccion);
    d.Poner(kInmobiliario, QStringLiteral("SituacionClave"), Situacion(d.Texto(r, 90, 1)));
    d.Poner(kInmobiliario, QStringLiteral("ReferenciaCatastral"), TrozoDF(r.linea, 91, 20));
    d.Poner(kInmobiliario, QStringLiteral("Titular"), Titular(d.Texto(r, 111, 1).toUpper()));
  }
  d.IniCampos(kInmobiliario);
  d.Grabar(kInmobiliario);
  if (nueva) d.AnadirLinea(r, kAtribucion, kInmobiliario);
}

}  // namespace

std::vector<TipoDF> TiposInmuebles() {
  return {{QStringLiteral("UR"), QStringLiteral("Información catastral de inmuebles"), true, Ur},
          {QStringLiteral("EAB"), kAtribucion, false, Atribucion},
          {QStringLiteral("EAE"), kAtribucion, false, Atribucion}};
}

}  // namespace vex
