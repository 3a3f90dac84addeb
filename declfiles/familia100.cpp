/*
 * Works out the text of one item about a family member of the declaration, from the row of a
 * calculation table and the boxes. The item's ValorComparado is the class that picks the rule;
 * class 1 seeks the member's row, and the other classes read the table where it stands, so a
 * member's class 1 item has to run before them. The items on transferred and advance amounts
 * compare the row's NIFs with the two of the block. The caller's source and box numbers are held
 * by reference and may come back changed.
 */
#include "declfiles/familia100.h"

#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "declfiles/codigos_item100.h"
#include "declfiles/plantillas.h"
#include "platform/base/error.h"
#include "platform/base/texto_es.h"
#include "platform/jet/dao.h"

namespace vex {

// The letter is relative to whose declaration it is: "D" gives "B" in the declarant's and "C" in
// the spouse's, and "C" the reverse. With a convivencia above 1 the pair becomes "D" and "E", so
// "D" with 2 in the spouse's declaration gives "E". Anything else stays "A".
QString LetraParentesco100(QString p, bool conyugeComputa, bool declaracionConyuge, int convivencia,
                           bool otraFiliacion) {
  // Has to come before the cut and the clearing below: a lone "." counts as "D" when the spouse is
  // not computed, and otherwise ends as "A".
  if (!conyugeComputa && p == QLatin1String(".")) p = "D";
  p = p.left(1);
  if (p == QLatin1String(".")) p.clear();
  QString letra = "A";
  if (p == QLatin1String("D")) {
    letra = declaracionConyuge ? "C" : "B";
    if (convivencia > 1) letra = declaracionConyuge ? "E" : "D";
  } else if (p == QLatin1String("C")) {
    letra = declaracionConyuge ? "B" : "C";
    if (convivencia > 1) letra = declaracionConyuge ? "D" : "E";
  }
  // Comes last because it overrides whatever letter was chosen above.
  if (otraFiliacion) letra = "D";
  return letra;
}

namespace {

QString Plano(double x) { return TextoNumeroPlano100(Currency::DesdeDouble(x)); }

// Lives for one evaluation. It owns nothing: the item, its template entry and the caller's two
// numbers are references that must outlive it.
class CampoMiembro {
 public:
  CampoMiembro(Item100& it, int& fuente, int& casilla) : it_(it), p_(it.P()), fuente_(fuente), casilla_(casilla) {}

  QString Evaluar();

 private:
  // Looks the table up by fuente_ at each call, so a change of fuente_ redirects the field reads
  // that follow.
  jet::Recordset& Rs() const { return it_.Tabla(fuente_); }
  QString Campo(const QString& c) const { return CampoTexto100(Rs(), c); }
  QString Valor6() const { return Campo(p_.Campo); }
  int Convivencia() const { return int(Val(Campo("Convivencia").trimmed())); }
  // Text that is no amount counts as zero here, unlike class 25 of Evaluar, which raises an error
  // for it.
  Currency Importe(const QString& c) const {
    return ImporteDesdeTexto(Campo(c).trimmed()).value_or(Currency());
  }
  // The separating blanks are put in even when a part is empty, so a missing Apellido2 leaves two
  // blanks in a row.
  QString Nombre(bool recortar) const {
    const auto t = [&](const char* c) { return recortar ? Campo(c).trimmed() : Campo(c); };
    return t("Apellido1") + " " + t("Apellido2") + " " + t("Nombre");
  }
  QString Transferencia(int clase) const;
  QString Anticipo20() const;
  QString Anticipo21(bool sinCesion) const;

  Item100& it_;
  PlantillaItem& p_;
  int& fuente_;
  int& casilla_;
};

// Classes go in pairs, an even one giving the mark "1" and the next one a NIF. In 12 to 15 a
// filled Nif1Cedente decides alone and NifBeneficiario counts only without it; in 16 to 19 the
// precedence is reversed. With no cedente and a beneficiary equal to the block's spouse NIF, 12
// gives "1" and 13 that NIF.
QString CampoMiembro::Transferencia(int clase) const {
  const EstadoCalculo& e = it_.Estado();
  const QString b = Campo("NifBeneficiario").trimmed(), t = Campo("Nif1Cedente").trimmed();
  const QString& n1 = it_.e.nifDeclaranteBloque;
  const QString& n2 = it_.e.nifConyugeBloque;
  const QString& nifConyuge = e.NifConyuge;
  const bool casado = e.EstadoCivilDeclarante.left(1) == QLatin1String("C");
  switch (clase) {
    case 12:
      if (t.isEmpty()) return !b.isEmpty() && (b == n2 || nifConyuge.isEmpty()) ? "1" : "";
      return t == n1 ? "1" : "";
    case 13:
      if (t.isEmpty()) return !b.isEmpty() && (b == n2 || nifConyuge.isEmpty()) ? b : "";
      return t == n1 ? nifConyuge : "";
    case 14:
      if (!t.isEmpty()) return (t == n2 || nifConyuge.isEmpty()) && casado ? "1" : "";
      return !b.isEmpty() && b == n1 ? "1" : "";
    case 15:
      if (!t.isEmpty()) return t == n2 && !n2.isEmpty() ? e.NifDeclarante : "";
      return !b.isEmpty() && b == n1 ? b : "";
    case 16:
      if (!b.isEmpty()) return b == n1 && !n1.isEmpty() ? "1" : "";
      return !t.isEmpty() && (t == n2 || n2.isEmpty()) ? "1" : "";
    case 17:
      if (!b.isEmpty()) return b == n1 ? (n2.isEmpty() ? t : n2) : "";
      return !t.isEmpty() && (t == n2 || n2.isEmpty()) ? t : "";
    case 18:
      if (!b.isEmpty()) return b == n2 && !n2.isEmpty() ? "1" : "";
      return !t.isEmpty() && t == n1 ? "1" : "";
    case 19:
      if (!b.isEmpty()) return b == n2 && !n2.isEmpty() ? n1 : "";
      return !t.isEmpty() && t == n1 ? t : "";
  }
  return {};
}

// The amount stays zero unless both NIFs are blank or one matches its test. A match sets the
// divisor to 1, which keeps the amount whole; otherwise it is shared by convivencia and then, with
// a spouse and a perceptor other than "C" or "D", halved: 1200 with convivencia 2 gives 600, then
// 300.
QString CampoMiembro::Anticipo20() const {
  const EstadoCalculo& e = it_.Estado();
  const QString b = Campo("NifBeneficiario").trimmed(), t = Campo("Nif1Cedente").trimmed();
  const QString& n1 = it_.e.nifDeclaranteBloque;
  const QString& n2 = it_.e.nifConyugeBloque;
  const Currency anticipo = Importe("ImporteAnticipado");
  const QString perceptor = Campo("Perceptor").left(1);
  double importe = 0;
  int divisor = 0;
  if (anticipo > Currency()) {
    if (b.isEmpty() && t.isEmpty()) importe = anticipo.ADouble();
    divisor = 2;
    if (!b.isEmpty() && b == n1) {
      importe = anticipo.ADouble();
      divisor = 1;
    }
    const QString ec = e.EstadoCivilDeclarante.left(1);
    if (!t.isEmpty() && (t == n2 || (n2.isEmpty() && (ec == QLatin1String("P") || ec == QLatin1String("S") ||
                                                      ec == QLatin1String("D"))))) {
      importe = anticipo.ADouble();
      divisor = 1;
    }
    if (divisor != 1 && Convivencia() > 0) importe /= Convivencia();
    if (it_.Conjunta() && perceptor == QLatin1String("C")) importe = 0;
    if (perceptor != QLatin1String("C") && perceptor != QLatin1String("D") && e.HayConyuge) importe /= divisor;
  }
  return Plano(importe);
}

// Unlike Anticipo20, convivencia divides here even when a NIF matched. sinCesion only changes
// whether perceptor "D" escapes the divisor: for persona "B" in an individual declaration, 1200
// with no NIFs and no convivencia gives 600 without it and 1200 with it.
QString CampoMiembro::Anticipo21(bool sinCesion) const {
  const EstadoCalculo& e = it_.Estado();
  const Currency anticipo = Importe("ImporteAnticipado");
  if (!e.HayConyuge || anticipo <= Currency()) return "0";
  const QString b = Campo("NifBeneficiario").trimmed(), t = Campo("Nif1Cedente").trimmed();
  const QString& n1 = it_.e.nifDeclaranteBloque;
  const QString& n2 = it_.e.nifConyugeBloque;
  const QString perceptor = Campo("Perceptor").left(1);
  const QString persona = it_.Persona().left(1);
  const bool conjunta = it_.Conjunta();
  double importe = 0;
  int divisor = 2;
  if (b.isEmpty() && t.isEmpty()) {
    importe = anticipo.ADouble();
    // The perceptor is the very person being declared ("D" with "A", "C" with "B"), so nothing is
    // left to attribute.
    if ((perceptor == QLatin1String("D") && persona == QLatin1String("A")) ||
        (perceptor == QLatin1String("C") && persona == QLatin1String("B"))) {
      divisor = 1;
      importe = 0;
    }
  }
  if (!b.isEmpty() && b == n2 && (persona == QLatin1String("A") || conjunta || e.CompensaConyuges)) {
    importe = anticipo.ADouble();
    divisor = 1;
  }
  if (!t.isEmpty() && t == n1 && (persona == QLatin1String("B") || conjunta)) {
    importe = anticipo.ADouble();
    divisor = 1;
  }
  if (Convivencia() > 0) importe /= Convivencia();
  if (conjunta && perceptor == QLatin1String("D")) importe = 0;
  const bool divide = sinCesion ? perceptor != QLatin1String("D") && perceptor != QLatin1String("C")
                                : perceptor != QLatin1String("C");
  if (divide) importe /= divisor;
  return Plano(importe);
}

QString CampoMiembro::Evaluar() {
  const EstadoCalculo& e = it_.Estado();
  // The value 999 in box 2008 stands for a row found by ClaveRenta alone in table 0. The source is
  // switched before any field is read, whatever the class.
  const bool delContribuyente = casilla_ == 2008 && it_.Casilla(2008) == Currency(999);
  if (delContribuyente) fuente_ = 0;
  const QString clase = p_.ValorComparado;
  // Text that is not a number gives 0, which matches no range below and falls to the plain field
  // at the end.
  const int n = clase.toInt();
  const Currency caja2033 = it_.Casilla(2033), caja2039 = it_.Casilla(2039);

  if (clase == QLatin1String("1")) {
    jet::Recordset& rs = Rs();
    if (delContribuyente) it_.Buscar(fuente_, {it_.ClaveRenta()});
    else it_.Buscar(fuente_, {it_.ClaveRenta(), jet::Valor(static_cast<long long>(Entero100(it_.Casilla(casilla_))))});
    // A failed seek also zeroes the item's own box, so later readers of that box find no member.
    if (rs.NoMatch()) {
      it_.PonerCasilla(p_.Casilla, Currency());
      return {};
    }
    if (it_.e.pagina == 122) return Campo("Nombre").trimmed() + " " + Campo("Apellido1").trimmed().left(1);
    return p_.Campo == QLatin1String("ApeNombre") ? Nombre(false) : Valor6();
  }
  if (clase == QLatin1String("3") || clase == QLatin1String("11")) {
    const int convivencia = Convivencia();
    // The caller's box number is replaced by the convivencia count, even when the text returned is
    // empty.
    casilla_ = convivencia;
    const QString letra = LetraParentesco100(Valor6(), it_.e.conyugeComputa != 0, it_.DeConyuge(), convivencia,
                                             Campo("OtrasFiliaciones").left(1) == QLatin1String("3"));
    if (clase == QLatin1String("3")) return letra;
    // Class 11 needs a disability value of at least 1. It then gives the convivencia count or,
    // when that is 0, "2" for letter "A" and "1" for the others.
    if (Val(Campo("Discapacidad").trimmed()) < 1) return {};
    if (convivencia > 0) return QString::number(convivencia);
    return letra == QLatin1String("A") ? "2" : "1";
  }
  if (clase == QLatin1String("4")) {
    const QString v = Valor6().trimmed();
    return v.isEmpty() ? v : FechaBarras100(v);
  }
  if (clase == QLatin1String("5"))
    return ClaseDiscapacidad100(Valor6(), Campo("AyudaTercerasPersonas") == QString::fromUtf8("Sí"));
  if (clase == QLatin1String("6")) {
    const QString v = Valor6().left(1);
    return v == QLatin1String(".") ? QString() : v;
  }
  if (clase == QLatin1String("7")) {
    // The leading "0" lets a blank field read as 0. The caller's box number becomes 0 too, while
    // the text stays empty.
    casilla_ = int(Val(QString("0" + Valor6())));
    return casilla_ > 0 ? QString::number(casilla_) : QString();
  }
  if (clase == QLatin1String("8")) {
    const QString v = Valor6().left(1);
    if (v == QLatin1String("D")) return it_.DeConyuge() ? "C" : "D";
    if (v == QLatin1String("C")) return it_.DeConyuge() ? "D" : "C";
    return {};
  }
  if (clase == QLatin1String("9")) return !p_.Campo.isEmpty() ? Valor6().trimmed() : Nombre(true);
  if (clase == QLatin1String("10"))
    return Valor6().trimmed().isEmpty() && !Campo("ApeNomOtroPadre").trimmed().isEmpty() ? "1" : "";
  if (n >= 12 && n <= 19) return caja2033 > Currency() ? Transferencia(n) : QString();
  if (n == 20) return caja2033 > Currency() ? Anticipo20() : QString();
  if (n == 21) {
    // Box 2033 takes precedence; compensation between spouses is looked at only when that box is
    // not positive.
    if (caja2033 > Currency()) return Anticipo21(false);
    if (e.CompensaConyuges) return Anticipo21(true);
    return {};
  }
  if (n >= 22 && n <= 24) {
    if (caja2039 <= Currency()) return {};
    if (n == 22) return Valor6().trimmed().isEmpty() ? "" : "1";
    if (n == 24) return {};
    // Only numeric items are shared out: 900 with convivencia 2 gives 450, while other kinds give
    // the field as it stands.
    if (p_.TipoValor == QLatin1String("N") && Convivencia() > 0) return Plano(Importe(p_.Campo) / double(Convivencia()));
    return Valor6().trimmed();
  }
  if (n == 25) {
    // A blank or unreadable amount raises error 13 instead of passing for zero. The limit is
    // strict: exactly 8000 gives no mark.
    const std::optional<Currency> x = ImporteDesdeTexto(Valor6().trimmed());
    if (!x) throw Error(13, DescripcionError(13));
    return *x > Currency(8000) ? "1" : "";
  }
  return p_.Campo == QLatin1String("ApeNombre") ? Nombre(true) : Valor6().trimmed();
}

}  // namespace

QString FormatoCampoMiembro(Item100& it, int& fuente, int& casilla) { return CampoMiembro(it, fuente, casilla).Evaluar(); }

}  // namespace vex
