/*
 * Turns the value of one page item into the form its PostProceso code asks for.
 * AplicarPostProceso100 picks the branch by that code, takes its input from v, the item's two
 * boxes or the record behind p.Fuente, and leaves the result in v. Some branches leave v alone and
 * change the template item instead (TipoValor, ReglaVacio); such a change stays in the table until
 * the template is next loaded.
 */
#include "declfiles/postproceso100.h"

#include <QDate>

#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "declfiles/codigos_item100.h"
#include "declfiles/plantillas.h"
#include "platform/base/importes.h"
#include "platform/base/texto_es.h"
#include "platform/jet/dao.h"
#include "shell/ficheros_aeat.h"

namespace vex {

// Only the first letter counts: a text starting with "V" gives "3", and any letter without a case
// of its own gives "4".
QString CodigoEstadoCivil100(const QString& estado, bool deMiembro) {
  if (deMiembro) return "1";
  const QString c = estado.isEmpty() ? QString("S") : estado.left(1);
  if (c == QLatin1String("C")) return "2";
  if (c == QLatin1String("S") || c == QLatin1String("P")) return "1";
  if (c == QLatin1String("V")) return "3";
  return "4";
}

QString DiasHastaFinEjercicio100(const QString& fecha, int ejercicio) {
  // A text that is no date, the empty one included, comes back as it was. For 2023, 1 January
  // gives 365 and 31 December gives 365 - 364 = 1; a date before the year gives more than 365.
  const std::optional<QDate> f = FechaDesdeTexto(fecha.trimmed());
  if (!f) return fecha;
  return QString::number(365 - QDate(ejercicio, 1, 1).daysTo(*f));
}

namespace {

// The share of an amount that the record's perceptors and participation leave to this column.
QString Cuota(Item100& it, const QString& v) {
  const PlantillaItem& p = it.P();
  const jet::Recordset& rs = it.Tabla(p.Fuente);
  // One letter from each perceptor makes a pair, and the pairs "..", "DC" and "CD" halve the
  // amount.
  const QString perceptores =
      CampoTexto100(rs, "Perceptor1").left(1) + CampoTexto100(rs, "Perceptor2").left(1);
  double factor =
      perceptores == QLatin1String("..") || perceptores == QLatin1String("DC") || perceptores == QLatin1String("CD")
          ? 0.5
          : 1;
  // Without a spouse there is nobody to halve with, whatever the pair says.
  if (!it.Estado().HayConyuge) factor = 1;
  const std::optional<Currency> porcentaje = ImporteDesdeTexto(CampoTexto100(rs, "PorcentajeParticipacion"));
  // The participation multiplies the half: 50 percent of a shared item is 50 * 0.5 = 25, so the
  // factor is 0.25. An empty or zero percentage leaves the factor as it was.
  if (porcentaje && *porcentaje > Currency()) factor = RedondearImporte(*porcentaje * factor).ADouble() / 100;
  if (p.Campo == QLatin1String("Pendiente2017")) return v;
  // The amount is read again from the record, so the text already in v has no part in the result;
  // without a record it is 0.
  const Currency campo = TieneRegistro100(rs) ? rs.Field(p.Campo).AsCurrency() : Currency();
  return TextoNumeroPlano100(RedondearImporte(factor * campo));
}

}  // namespace

// The codes exclude one another. One without a branch leaves v unchanged and returns true, so the
// evaluation goes on with the plain value.
bool AplicarPostProceso100(Item100& it, QString& v) {
  PlantillaItem& p = it.P();
  const QString& cod = p.PostProceso;
  const auto es = [&](const char* c) { return EsCodigo100(cod, c); };
  // Named after the columns of the item line: LlenarItem fills Casilla from column 5 and
  // CasillaAux from column 9.
  const Currency caja5 = it.Casilla(p.Casilla), caja9 = it.Casilla(p.CasillaAux);
  const Currency cero;

  if (es("B001")) {
    v = CodigoEstadoCivil100(v, it.DeMiembro());
  } else if (es("B002")) {
    v = it.Conjunta() ? "2" : "1";
  } else if (es("B003")) {
    p.TipoValor = "A";
    const jet::Recordset& rs = it.Tabla(p.Fuente);
    bool si = false;
    if (TieneRegistro100(rs)) {
      const jet::Valor x = rs.Field(p.Campo);
      // A field that is not Boolean counts as set only when its text is exactly "-1".
      si = x.clase() == jet::Valor::Clase::Booleano ? x.AsBool() : x.Texto() == QLatin1String("-1");
    }
    v = si ? "X" : " ";
  } else if (es("B004")) {
    const RegistroPersona* r = it.Registro(p.Fuente);
    const auto texto = [&](const char* c) { return r ? r->Texto(c) : QString(); };
    QString nombre = texto("Nombre");
    while (nombre.startsWith(QLatin1Char(' '))) nombre.remove(0, 1);
    // The name always takes 30 + 15 = 45 characters: shorter parts are padded and longer ones cut.
    // Without a record it is 45 blanks.
    v = (texto("Apellido1") + " " + texto("Apellido2")).leftJustified(30, QLatin1Char(' '), true) +
        nombre.leftJustified(15, QLatin1Char(' '), true);
  } else if (es("B006")) {
    v = v == QLatin1String("X") ? "6" : "7";
  } else if (es("B009")) {
    const QString t = CampoTexto100(it.Tabla(p.Fuente), p.Campo).trimmed();
    const std::optional<QDate> f = FechaDesdeTexto(t);
    v = t.isEmpty() ? QString() : f ? FormatoFecha(*f, u"ddmmyy") : t;
  } else if (es("B011")) {
    if (v.trimmed().isEmpty() || v == QLatin1String("0")) return false;
  } else if (es("B012")) {
    if (caja5 <= cero) v = "0";
    else v = !it.e.textoLateral.isEmpty() ? it.e.textoLateral : it.e.codigoTitular;
  } else if (es("B013")) {
    // Outside a joint return any positive box marks the first place. In a joint one the box says
    // who: 1 the first, 2 the second, 3 both.
    if (!it.Conjunta() && caja5 > cero) v = "X ";
    else if (caja5 == Currency(1)) v = "X ";
    else if (caja5 == Currency(2)) v = " X";
    else if (caja5 == Currency(3)) v = "XX";
    else v = " ";
  } else if (es("B014")) {
    v = caja5 > cero ? TextoNumeroPlano100(caja5).trimmed() : QString();
  } else if (es("B015")) {
    // The auxiliary box wins when both are positive.
    v = caja9 > cero ? "2" : caja5 > cero ? "1" : "";
  } else if (es("B017")) {
    const QString c = CampoTexto100(it.Tabla(p.Fuente), p.Campo).left(1);
    v = c == QLatin1String("G") ? "5" : c == QLatin1String("S") ? "6" : "7";
    if (it.DeMiembro() || it.e.conyugeComputa == 0) return false;
  } else if (es("B018")) {
    v = "0";
    if (!it.CasillaOtro(p.Casilla).EsCero() || !it.CasillaOtro(p.CasillaAux).EsCero()) {
      static const int cajas[] = {2035, 2036, 2045, 2055};
      // ValorComparado picks one of the four boxes by its single digit: "3" reads box 2045. Any
      // other text leaves the "0".
      const int n = p.ValorComparado.toInt();
      if (p.ValorComparado.size() == 1 && n >= 1 && n <= 4 && !it.CasillaOtro(cajas[n - 1]).EsCero()) v = "1";
    }
  } else if (es("B019")) {
    const bool nombraCaja = p.TipoValor == QLatin1String("A") || !p.CodigoEspecial.isEmpty();
    if (nombraCaja && caja5 > cero) v = Cuota(it, v);
  } else if (es("B020")) {
    v = ImporteCompacto(TextoNumeroPlano100(it.CasillaOtro(p.Casilla)));
  } else if (es("B021")) {
    v = it.CasillaOtro(p.Casilla).EsCero() ? QString("0") : TextoImporte100(it.CasillaOtro(p.Casilla));
  } else if (es("B022")) {
    if (!v.isEmpty()) {
      // A date in v becomes days. Only with v empty does the auxiliary box matter, and then the
      // days come from box 2368, except for DIASMEJ2, which stays empty.
      v = DiasHastaFinEjercicio100(v, it.Estado().Ejercicio);
    } else if (caja9 > cero) {
      v = TextoNumeroPlano100(it.Casilla(2368));
      if (p.ClaveXml == QLatin1String("DIASMEJ2")) v.clear();
    }
  } else if (es("B023")) {
    if (it.Casilla(1101) > cero && (caja5 > cero || caja9 > cero)) p.ReglaVacio = "1";
  } else if (es("B024")) {
    if (!caja9.EsCero()) p.ReglaVacio = "X";
  } else if (es("B025")) {
    v = caja5 > cero ? "NO" : "SI";
  } else if (es("B026")) {
    if (!v.trimmed().isEmpty() && v.trimmed() != QLatin1String(".")) v = "1";
    if (!it.Conjunta()) v.clear();
  } else if (es("B027")) {
    if (it.Casilla(2421) > cero || it.Casilla(2424) > cero) v.clear();
  } else if (es("B029")) {
    if (!caja5.EsCero()) {
      // The box is formatted with the item's own type, so TipoValor may change only afterwards.
      // One character gets a leading zero: "5" becomes "05".
      v = CampoFicheroAEAT(caja5, p.TipoValor, p.Longitud, 0);
      if (v.size() < 2) v = "0" + v;
      p.TipoValor = "A";
    }
  } else if (es("B030")) {
    if (caja5 > cero) {
      // 2 and 10 both give "2" and 3 gives "3"; the rest are lowered by two, so 7 gives "5".
      if (caja5 == Currency(2) || caja5 == Currency(10)) v = "2";
      else if (caja5 == Currency(3)) v = "3";
      else v = QString::number(Entero100(caja5 - Currency(2)));
    }
  }
  return true;
}

}  // namespace vex
