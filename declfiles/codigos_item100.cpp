/*
 * Computes the text of a model-100 page item whose value comes from a special code.
 * CodigosModelo100 maps each code to Especial or PostProceso; Especial wraps the evaluation in an
 * Item100, and Evaluacion::Evaluar tries the codes in turn until one matches. The ValorCodigo that
 * comes back either puts its text in e.valor for the output steps or ends the item with its line
 * untouched. Codes that read a table row usually seek first and then read the same recordset, so
 * that order matters. The evaluation object is shared and changed on the way: textoLateral, the
 * boxes and the item itself can be written here.
 */
#include "declfiles/codigos_item100.h"

#include <cmath>

#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "declfiles/actividades100.h"
#include "declfiles/familia100.h"
#include "declfiles/mensuales100.h"
#include "declfiles/plantillas.h"
#include "declfiles/postproceso100.h"
#include "platform/base/error.h"
#include "platform/base/texto_es.h"
#include "shell/ficheros_aeat.h"

namespace vex {

// ---- The evaluation as the codes see it ----

const EstadoCalculo& Item100::Estado() const { return e.c.e; }

// An index outside the boxes is ignored without an error. E006 uses this to zero a box whose
// record was not found.
void Item100::PonerCasilla(int n, Currency v) const {
  if (n >= 0 && n < int(e.casillas.size())) e.casillas[std::size_t(n)] = v;
}

// The key handed in with the evaluation wins. Otherwise it is read from the current row of entry
// 18, and is empty when that entry has no current record.
QString Item100::ClaveRenta() const {
  return e.claveRenta ? *e.claveRenta : CampoTexto100(e.c.TablasCalculo[18], "ClaveRenta");
}

// A bad index raises error 9, while Registro answers nullptr. The catch in CampoTexto100 does not
// cover it, because the table argument is evaluated before that function is entered.
jet::Recordset& Item100::Tabla(int k) const {
  if (k < 0 || k >= int(e.c.TablasCalculo.size())) throw Error(9, DescripcionError(9));
  return e.c.TablasCalculo[std::size_t(k)];
}

// The pointer leads into e.registros and is not a copy. Callers must test it, since an entry that
// exists in the list but holds no record also gives nullptr.
const RegistroPersona* Item100::Registro(int k) const {
  if (k < 0 || k >= int(e.registros.size()) || !e.registros[std::size_t(k)].existe) return nullptr;
  return &e.registros[std::size_t(k)];
}

QString& Item100::LineaN(int n) const { return e.lineas.Linea(e.pagina, e.bloque, n); }
QString& Item100::Linea() const { return LineaN(e.item.Linea); }
void Item100::MarcarUsado() const { e.lineas.MarcarUsada(e.pagina, e.bloque); }
void Item100::Reemplazar(const QString& marca, const QString& valor) const {
  e.lineas.LineaDe(e.pagina, e.bloque, e.item.Linea).Reemplazar(marca, valor);
}

// The key order is ClaveRenta first, then the counter rounded to a whole number.
bool Item100::Buscar(int entrada, Currency contador) const {
  return Buscar(entrada, {ClaveRenta(), jet::Valor(static_cast<long long>(Entero100(contador)))});
}

// Both paths work on the recordset that Tabla returns. Callers read their fields from it right
// afterwards, and E006 tests its NoMatch instead of the result, so the row and that flag must be
// current on return.
bool Item100::Buscar(int entrada, const jet::Parametros& claves) const {
  jet::Recordset& rs = Tabla(entrada);
  if (e.busquedas) return e.busquedas->Buscar(rs, entrada, claves);
  rs.Seek("=", claves);
  return !rs.NoMatch();
}

// ---- Shared texts ----

qint64 Entero100(Currency x) {
  // The remainder decides the rounding, and a tie goes to the even neighbour: 2.5 gives q = 2 with
  // half left over and stays 2, while 3.5 gives q = 3 and goes up to 4.
  const std::int64_t d = x.Diezmilesimas();
  std::int64_t q = d / Currency::kEscala, r = d % Currency::kEscala;
  // C++ division truncates towards zero, so a negative amount leaves a negative remainder. This
  // turns the pair into floor and positive remainder: -2.5 becomes q = -3 and one half, and the
  // tie rule then gives -2.
  if (r < 0) { r += Currency::kEscala; --q; }
  if (r * 2 > Currency::kEscala || (r * 2 == Currency::kEscala && (q % 2 != 0))) ++q;
  return q;
}

QString FechaBarras100(const QString& texto) {
  const std::optional<QDate> f = FechaDesdeTexto(texto.trimmed());
  return f ? FormatoFecha(*f, u"dd/mm/yyyy") : texto;
}

// NoMatch is part of the test so that a failed seek reads as no record, whatever row the recordset
// stands on.
bool TieneRegistro100(const jet::Recordset& rs) {
  return rs.IsOpen() && !rs.NoMatch() && !rs.Eof() && !rs.Bof();
}

// An Error raised while reading the field becomes empty text, so a caller cannot tell a missing
// column from a field without value. CampoPlano100 is the reader that lets such an error through.
QString CampoTexto100(const jet::Recordset& rs, const QString& campo) {
  if (!TieneRegistro100(rs) || campo.isEmpty()) return {};
  try {
    return rs.Field(campo).Texto();
  } catch (const Error&) {
    return {};
  }
}

// Without a current record this overload returns empty text, whereas the RegistroPersona overload
// raises error 94. Errors from Field are not caught here.
QString CampoPlano100(const jet::Recordset& rs, const QString& campo) {
  if (!TieneRegistro100(rs)) return {};
  const jet::Valor x = rs.Field(campo);
  if (x.EsNulo()) return {};
  return x.AsString();
}

QString CampoPlano100(const RegistroPersona& r, const QString& campo) {
  const auto x = r.campos.constFind(campo);
  if (!r.existe || x == r.campos.constEnd()) throw Error(94, DescripcionError(94));
  if (x->isNull()) return {};
  return x->toString();
}

namespace {

// Zeros go in front before cutting from the right, so short numbers are filled and long ones lose
// their leading digits: with n = 4, "49" gives "0049" and "12345" gives "2345".
QString Ultimos(Currency caja, int n) {
  return (QString(n, QLatin1Char('0')) + TextoNumeroPlano100(caja)).right(n);
}

bool Positivo(Currency x) { return x > Currency(); }

}  // namespace

// The result has 24 characters. Boxes 7, 49, 1, 30 and 123 give ES07, 0049, 0001, 30 and
// 0000000123 joined together.
QString CodigoCuenta100(Currency control, Currency entidad, Currency oficina, Currency dc, Currency cuenta) {
  return "ES" + Ultimos(control, 2) + Ultimos(entidad, 4) + Ultimos(oficina, 4) + Ultimos(dc, 2) + Ultimos(cuenta, 10);
}

// The digits are cut by position, with no check that they form a date: 20240315 gives "15", "03"
// and "2024", that is 15/03/2024.
QString FechaDeCasilla100(Currency caja) {
  if (!Positivo(caja)) return {};
  const QString t = TextoNumeroPlano100(caja);
  return t.right(2) + "/" + t.mid(4, 2) + "/" + t.left(4);
}

// Two-digit degrees sort as text just as they do as numbers: "33" gives 1, or 2 with help, and
// "65" gives 3. The "99" test has to stand before the final return, which would otherwise give 3.
QString ClaseDiscapacidad100(const QString& grado, bool ayudaTerceras) {
  const QString g = grado.trimmed();
  if (g.size() < 2 || g <= QLatin1String("32")) return "0";
  if (g <= QLatin1String("64")) return ayudaTerceras ? "2" : "1";
  if (g == QLatin1String("99")) return "4";
  return "3";
}

namespace {

// Lives for one evaluation and holds references only. p_ is the caller's own item, so a write to
// it, as E074 does, is seen by the steps that follow.
class Evaluacion {
 public:
  explicit Evaluacion(Item100& it) : it_(it), p_(it.P()) {}

  ValorCodigo Evaluar();

 private:
  Currency Caja(int n) const { return it_.Casilla(n); }
  Currency Otra(int n) const { return it_.CasillaOtro(n); }
  Currency Caja5() const { return Caja(p_.Casilla); }
  Currency Caja9() const { return Caja(p_.CasillaAux); }
  int K() const { return p_.Fuente; }
  jet::Recordset& TC(int k) const { return it_.Tabla(k); }
  QString CampoRP(int k, const QString& campo) const {
    const RegistroPersona* r = it_.Registro(k);
    return r ? r->Texto(campo) : QString();
  }
  // Fallback to the partner: an empty value of the own record takes the other spouse's.
  void Respaldo(QString& v, const QString& campo) const {
    // Applies just to items that read record 0, with record 1 as the partner. Blank text counts as
    // empty, and v ends up empty if record 1 is not there.
    if (it_.e.conyugeComputa == 1 && K() == 0 && v.trimmed().isEmpty()) v = CampoRP(1, campo);
  }
  // Leaves entry K() on the record whose counter is the item's box. Code that reads TC(K()) for
  // that record must call this first.
  bool Lookup() { return it_.Buscar(K(), Caja5()); }
  // An empty value that still goes through the output steps. Fin differs in that the line is not
  // touched at all, so the two are not interchangeable.
  ValorCodigo Cola() const { return ValorCodigo::Con({}); }
  ValorCodigo Titular(QString v);
  ValorCodigo E012();
  ValorCodigo E015();
  ValorCodigo E016();
  ValorCodigo E021();
  ValorCodigo E023();
  ValorCodigo E029();
  ValorCodigo E059();
  // Takes the first non-zero of boxes 171, 251 and 90, unless box 169 is filled, which forces 171
  // even at zero. With 171 = 0, 251 = 0 and 90 = 150 the result is 150; with 169 = 1 as well it is
  // 0.
  Currency ReglaM() const {
    Currency m = Caja(171);
    if (m.EsCero()) m = Caja(251);
    if (m.EsCero()) m = Caja(90);
    if (!Caja(169).EsCero()) m = Caja(171);
    return m;
  }

  Item100& it_;
  PlantillaItem& p_;
};

// Works on the first character alone, and any persona other than blank counts as "D". The number
// left in textoLateral is 2 for "D", 3 for "C" and the digit plus 3 for a child, so "1" gives 4.
// The returned text is the same for each child; just textoLateral tells them apart.
ValorCodigo Evaluacion::Titular(QString v) {
  it_.e.textoLateral.clear();
  v = v.left(1);
  if (!it_.Conjunta()) v = "D";
  if (v == QLatin1String("D")) {
    it_.e.textoLateral = "2";
    return ValorCodigo::Con("DECLARANTE");
  }
  if (v == QLatin1String("C")) {
    it_.e.textoLateral = "3";
    return ValorCodigo::Con("CONYUGE");
  }
  it_.e.textoLateral = QString::number(qint64(Val(QString("0" + v))) + 3);
  return ValorCodigo::Con("HIJO ");
}

// A box not above zero gives an empty value, while a positive box without a record ends the item.
// After the seek, each page adds its own fallbacks for an empty field.
ValorCodigo Evaluacion::E012() {
  if (!Positivo(Caja5())) return Cola();
  if (!Lookup()) return ValorCodigo::Fin();
  const jet::Recordset& rs = TC(K());
  const QString campo = p_.Campo.trimmed();
  QString v = CampoTexto100(rs, campo).trimmed();
  if (campo.startsWith(QLatin1String("Fecha")) && !v.isEmpty()) v = FechaBarras100(v);
  const auto noResidente = [&](const QString& sufijo) { return CampoTexto100(rs, "IdentificacionNoResidente" + sufijo); };
  if (it_.e.pagina == 13) {
    // Items of length 9 are left empty here, so they do not receive the non-resident
    // identification.
    if (v.isEmpty() && p_.Longitud != 9) {
      if (campo == QLatin1String("Nif")) v = noResidente({});
      else if (campo == QLatin1String("Nif2")) v = noResidente("2");
      else if (campo == QLatin1String("Nif3")) v = noResidente("3");
    }
    if (v == QLatin1String("0") && p_.CasillaAux > 0) v = TextoNumeroPlano100(Caja9());
    if (campo == QLatin1String("Domicilio")) {
      // The three parts are joined before cutting, so the limit of 65 characters applies to the
      // whole address and a long street can push the province out.
      v += " " + CampoTexto100(rs, "Municipio").trimmed() + " " + CampoTexto100(rs, "Provincia").trimmed();
      if (v.size() >= 66) v = v.left(65);
    }
    if (p_.ClaveXml == QLatin1String("NUMACCESO")) {
      static const struct { const char* campo; int a, b; } accesos[] = {
          {"Direccion1Acce", 2411, 2412}, {"Direccion2Acce", 2432, 2433}, {"Direccion3Acce", 2446, 2447}};
      // The field value is replaced by a count from 0 to 3. An access counts once if it has an
      // address or either of its boxes is positive: an address in the first and box 2446 filled
      // for the third give "2".
      int n = 0;
      for (const auto& a : accesos)
        if (!CampoTexto100(rs, a.campo).trimmed().isEmpty() || Positivo(Caja(a.a)) || Positivo(Caja(a.b))) ++n;
      v = QString::number(n);
    }
  } else if (it_.e.pagina == 19) {
    if (v.isEmpty() && campo == QLatin1String("NifAnualidad")) v = noResidente({});
  } else if (it_.e.pagina == 61) {
    if (v.isEmpty() && campo == QLatin1String("NifAnualidad") &&
        (Caja(820) == Currency(1) || Caja(803) == Currency(1)) && !p_.ClaveXml.trimmed().isEmpty())
      v = noResidente({});
  } else if (it_.e.pagina == 86 || it_.e.pagina == 122 || it_.e.pagina == 163) {
    if (v.isEmpty() && campo == QLatin1String("nif")) v = CampoTexto100(rs, "NifPaisResidencia");
  }
  // A lone dot stands for an empty field. It is cleared after the page rules, so a dot keeps their
  // fallbacks for empty values from applying.
  if (v == QLatin1String(".")) v.clear();
  return ValorCodigo::Con(v);
}

// Here p_.Casilla is not a box but picks one of ten variants. Variants 1 to 3 need box 160
// different from 1 and variants 4 to 8 need it equal to 1; both groups also need 171 not negative
// and ReglaM above zero. Variant 9 gives the amount with the opposite sign, and 10 a field for a
// negative box 90.
ValorCodigo Evaluacion::E015() {
  const int sub = p_.Casilla;
  QString v;
  // Sources in order: the item's own record, the partner's through Respaldo, and last
  // textoLateral.
  const auto conCampo = [&] {
    if (p_.Campo.isEmpty()) return;
    v = CampoRP(K(), p_.Campo).trimmed();
    Respaldo(v, p_.Campo);
    if (v.isEmpty()) v = it_.e.textoLateral;
  };
  // For a member, textoLateral is filled before conCampo can fall back on it. The plain read
  // raises error 94 if the record lacks the field, whichever variant is asked for.
  if (it_.DeMiembro() && !p_.Campo.isEmpty()) {
    if (const RegistroPersona* r = it_.Registro(K())) it_.e.textoLateral = CampoPlano100(*r, p_.Campo);
  }
  if (sub >= 1 && sub <= 3) {
    if (Caja(160) == Currency(1) || Caja(171) < Currency() || !Positivo(ReglaM())) return Cola();
    conCampo();
    // This clearing shows in variant 2 alone, because variants 1 and 3 overwrite v just below.
    if (Caja(254) == Currency(2)) v.clear();
    if (sub == 1) v = Caja(254) == Currency(3) ? "SI" : "NO";
    // Unlike ReglaM, this choice does not look at box 251.
    if (sub == 3) {
      Currency m = Caja(171);
      if (m.EsCero()) m = Caja(90);
      if (!Caja(169).EsCero()) m = Caja(171);
      v = TextoImporte100(m).trimmed();
    }
    return ValorCodigo::Con(v);
  }
  if (sub >= 4 && sub <= 8) {
    if (Caja(160) != Currency(1) || Caja(171) < Currency() || !Positivo(ReglaM())) return Cola();
    conCampo();
    if (sub == 6) v = Caja(785) == Currency(1) ? "SI" : "NO";
    // Variants 7 and 8 exclude each other: 7 keeps its text when box 254 is 3, and 8 when it is
    // not 3 and box 785 is 1.
    if (sub == 7 && Caja(254) != Currency(3)) v.clear();
    if (sub == 8 && (Caja(254) == Currency(3) || Caja(785) != Currency(1))) v.clear();
    if (sub == 4) v = TextoImporte100(ReglaM()).trimmed();
    if (sub == 5) v = TextoImporte100(Caja(172)).trimmed();
    return ValorCodigo::Con(v);
  }
  // The sign is turned and negative results are raised to zero: 171 = -200 gives 200, and 171 =
  // 200 gives 0. Box 99 stands in when 171 is zero, unless box 169 is filled.
  if (sub == 9) {
    Currency m = -Caja(171);
    if (m.EsCero()) m = Caja(99);
    if (!Caja(169).EsCero()) m = -Caja(171);
    if (m < Currency()) m = Currency();
    return ValorCodigo::Con(TextoImporte100(m).trimmed());
  }
  if (sub == 10) {
    if (Caja(90) < Currency() && Caja(171).EsCero() && Caja(253) != Currency(3)) {
      v = CampoRP(K(), p_.Campo).trimmed();
      Respaldo(v, p_.Campo);
      if (v.isEmpty()) v = it_.e.textoLateral;
    }
    return ValorCodigo::Con(v);
  }
  return Cola();
}

ValorCodigo Evaluacion::E016() {
  QString v;
  const Currency caja = Caja5();
  if (!Positivo(caja)) {
    if (p_.CasillaAux >= 1 && Positivo(Caja9()) && p_.Longitud != 3) v = "NO";
    return ValorCodigo::Con(v);
  }
  // CasillaAux serves here as the number to compare with, not as a box. With CasillaAux 1,
  // ValorComparado "X" and length 2, a box at 1 gives "SI" and a box at 2 gives "NO". Length 3
  // gives "1" or empty, and other lengths "1" or "2". Values above 3 count as a match.
  if (caja == Currency(p_.CasillaAux) || caja > Currency(3)) v = p_.ValorComparado;
  if (v == QLatin1String("X")) v = p_.Longitud == 2 ? "SI" : "1";
  else v = p_.Longitud == 2 ? "NO" : p_.Longitud == 3 ? "" : "2";
  if (caja == Currency(3) && (p_.Casilla == 2385 || p_.Casilla == 2399 || p_.Casilla == 2420 || p_.Casilla == 2434))
    v = "1";
  if (p_.ClaveXml == QLatin1String("ARREFAM")) {
    if (v == QLatin1String("1")) v = "SI";
    else if (v.isEmpty()) v = "NO";
  }
  return ValorCodigo::Con(v);
}

ValorCodigo Evaluacion::E021() {
  const QString campo = p_.Campo;
  QString v;
  // For a member, records other than 0 are skipped, so the value comes from the table entry
  // further down.
  if (!(it_.DeMiembro() && K() != 0)) v = CampoRP(K(), campo);
  Respaldo(v, campo);
  if (campo == QLatin1String("Iglesia")) {
    v = v.left(1);
    // "3" is accepted by each item of this field, whatever value the item compares with.
    if (v != p_.ValorComparado && v != QLatin1String("3")) return Cola();
    v = p_.TextoSiIgual;
  }
  if (v.isEmpty() || v == QLatin1String("0")) v = CampoTexto100(TC(K()), campo);
  if (campo.startsWith(QLatin1String("Telefono")) || campo.startsWith(QLatin1String("Movil")))
    v = CampoFicheroAEAT2(v, "T", p_.Longitud, 0);
  return ValorCodigo::Con(v);
}

ValorCodigo Evaluacion::E023() {
  const QString campo = p_.Campo;
  QString v;
  if (campo == QLatin1String("ComunidadAutonoma")) {
    v = CampoRP(K(), campo);
    if (!p_.TextoSiIgual.isEmpty()) return ValorCodigo::Con(v == p_.ValorComparado ? "1" : "0");
  } else {
    v = CampoPlano100(TC(K()), campo);
    // Longer texts are cut to their first letter. Those of one character or none become "S".
    v = v.size() > 1 ? v.left(1) : QString("S");
  }
  if (it_.DeMiembro()) {
    const RegistroPersona* rs = it_.Registro(K());
    // A member without a record, or an item for this field, leaves the line untouched. For other
    // fields a non-blank value of the record overrides the one read above.
    if (!rs || campo == QLatin1String("RegimenEconomico")) return ValorCodigo::Fin();
    const QString propio = rs->Texto(campo);
    if (!propio.trimmed().isEmpty()) v = propio;
    Respaldo(v, campo);
  }
  if (it_.Persona().startsWith(QLatin1Char('B')) && campo == QLatin1String("EstadoCivil") &&
      !CampoTexto100(TC(1), "PeriodoImpositivo").trimmed().isEmpty())
    v = "C";
  // EstadoCivil is returned as its own code, so the replacement text does not apply to it.
  if (v == p_.ValorComparado && campo != QLatin1String("EstadoCivil")) v = p_.TextoSiIgual;
  return ValorCodigo::Con(v);
}

ValorCodigo Evaluacion::E029() {
  const QString campo = p_.Campo;
  QString v;
  if (p_.TipoValor == QLatin1String("N") || p_.TipoValor == QLatin1String("X")) v = "0";
  const RegistroPersona* rp = it_.Registro(K());
  if (!rp) return ValorCodigo::Con(v);
  v = rp->Texto(campo);
  // Looks for a substitute when the value is blank or "0" and the item has no auxiliary box.
  // Record 1 falls back to record 0; another record falls back to the next one if the list reaches
  // that far, so 0 takes 1. Otherwise, for a member, the calculation table is read.
  if (p_.CasillaAux == 0 && (v.trimmed().isEmpty() || v.trimmed() == QLatin1String("0"))) {
    if (K() == 1) {
      v = CampoRP(0, campo);
    } else if (int(it_.e.registros.size()) > K() + 1) {
      v = CampoRP(K() + 1, campo);
    } else if (it_.DeMiembro()) {
      const jet::Recordset& tc = TC(K());
      if (campo == QLatin1String("CodigoProvincia")) {
        // The province is taken from the front of the postal code: "28013" gives "28".
        v = CampoTexto100(tc, "CodigoPostal");
        if (v.size() >= 3) v = v.left(2);
      } else if (campo == QLatin1String("Nacionalidad1")) {
        v = CampoTexto100(tc, "Nacionalidad").left(1);
        if (v.isEmpty()) v = "0";
      } else {
        v = CampoTexto100(tc, campo);
      }
    }
  }
  if (campo == QLatin1String("Nacionalidad1") && v.trimmed().isEmpty()) v = Caja(137) == Currency(1) ? "1" : "0";
  if (!p_.TextoSiIgual.isEmpty()) {
    if (campo == QLatin1String("Sexo")) {
      if (v.trimmed().isEmpty()) v = "H";
      return ValorCodigo::Con(v.left(1));
    }
    if (campo == QLatin1String("Solicitud") && !v.isEmpty())
      return ValorCodigo::Con(v.left(1) == QLatin1String("2") && p_.ValorComparado == QLatin1String("2") ? "1" : "0");
    // Two steps turn the match into a flag: a match yields TextoSiIgual, and the flag is "1" just
    // when that text is "X".
    v = v == p_.ValorComparado ? p_.TextoSiIgual : QString();
    v = v == QLatin1String("X") ? "1" : "0";
  }
  if (campo.startsWith(QLatin1String("Telefono")) || campo.startsWith(QLatin1String("Movil")))
    v = CampoFicheroAEAT2(v, "T", p_.Longitud, 0);
  if (campo == QLatin1String("Discapacidad")) {
    const QString g = v.trimmed();
    // Degrees up to 32 become "0" at any length. Above that, length 1 gets the class, and other
    // lengths keep the degree itself.
    if (g.size() < 2 || g <= QLatin1String("32")) v = "0";
    else if (p_.Longitud == 1)
      v = ClaseDiscapacidad100(g, rp->Texto("AyudaTercerasPersonas") == QString::fromUtf8("Sí"));
  }
  return ValorCodigo::Con(v);
}

ValorCodigo Evaluacion::E059() {
  QString v = "0";
  if (!Caja5().EsCero() || !Caja9().EsCero()) {
    if (p_.Longitud == 2) v = "NO";
    if (it_.Conjunta() && (p_.ClaveXml == QLatin1String("CEDEDED") || p_.ClaveXml == QLatin1String("CEDE2"))) v.clear();
    // ValorComparado "1" to "6" picks the box by position, so "3" tests box 2045. Text that is not
    // a number converts to 0 and is ruled out by n >= 1.
    static const int cajas[] = {2035, 2036, 2045, 2055, 2042, 2052};
    const int n = p_.ValorComparado.toInt();
    if (p_.ValorComparado.size() == 1 && n >= 1 && n <= 6 && !Caja(cajas[n - 1]).EsCero()) v = "1";
  }
  if (p_.Longitud == 2 && v == QLatin1String("1")) v = "SI";
  // This clearing comes last, so in a joint return these two keys end up empty. The pair cleared
  // earlier can still receive "1" from its box.
  if (it_.Conjunta() && (p_.ClaveXml == QLatin1String("CEDIDO1") || p_.ClaveXml == QLatin1String("CEDIDO2"))) v.clear();
  return ValorCodigo::Con(v);
}

ValorCodigo Evaluacion::Evaluar() {
  const QString& cod = p_.CodigoEspecial;
  const int ejercicio = it_.Estado().Ejercicio;
  const auto es = [&](const char* c) { return EsCodigo100(cod, c); };

  {
    // The activity codes get the first try, and a match there ends the search. The four evaluators
    // after it return Fin, so the common output steps do not run for them.
    ValorCodigo r;
    if (EvaluarCodigoActividad100(it_, r)) return r;
  }
  if (es("E072")) { EvaluarE072(it_); return ValorCodigo::Fin(); }
  if (es("E073")) { EvaluarE073(it_); return ValorCodigo::Fin(); }
  if (es("E028")) { EvaluarE028(it_); return ValorCodigo::Fin(); }
  if (es("E075")) { EvaluarE075(it_); return ValorCodigo::Fin(); }

  if (es("E000")) {
    // Casilla is a repeat count here: 3 gives three blanks for kind "A" and "000" for other kinds.
    // A negative count gives empty text.
    const QChar c = p_.TipoValor == QLatin1String("A") ? QLatin1Char(' ') : QLatin1Char('0');
    return ValorCodigo::Con(QString(qMax(0, int(p_.Casilla)), c));
  }
  if (es("E001")) {
    const QString persona = it_.Persona();
    const bool conyuge = persona.startsWith(QLatin1Char('B'));
    QString v = CampoTexto100(TC(conyuge ? 1 : K()), p_.Campo);
    if (it_.Conjunta() || v.isEmpty()) return ValorCodigo::Con("0");
    if (it_.DeMiembro()) return ValorCodigo::Con(v);
    // Declarant and spouse keep day and month but take the year of the calculation: 15/03/1980 in
    // 2023 gives 15/03/2023. Text that is not a date stays as it is.
    if (persona.startsWith(QLatin1Char('A')) || conyuge) {
      if (const std::optional<QDate> f = FechaDesdeTexto(v.trimmed()))
        v = FormatoFecha(*f, u"dd/mm") + "/" + QString::number(ejercicio);
    }
    return ValorCodigo::Con(v);
  }
  if (es("E005")) {
    if (!Positivo(Caja5())) return Cola();
    if (!Lookup()) return ValorCodigo::Fin();
    return Titular(CampoTexto100(TC(K()), p_.Campo));
  }
  if (es("E006")) {
    if (!Positivo(Caja5())) return Cola();
    jet::Recordset& rs = TC(K());
    if (p_.ValorComparado.isEmpty()) {
      Lookup();
    } else {
      it_.Buscar(K(), {it_.ClaveRenta(), p_.ValorComparado, jet::Valor(static_cast<long long>(Entero100(Caja5())))});
    }
    if (rs.NoMatch()) {
      // The box points to no record, so it is zeroed and later reads of it through Casilla find
      // nothing to look up.
      it_.PonerCasilla(p_.Casilla, Currency());
      return Cola();
    }
    return Titular(CampoTexto100(rs, p_.Campo));
  }
  if (es("E007")) {
    const QString v = CampoRP(K(), p_.Campo).trimmed();
    if (v == QLatin1String(",")) return ValorCodigo::Fin();
    return ValorCodigo::Con(v);
  }
  if (es("E009")) {
    const Currency b = Caja5();
    if (!Positivo(b)) return Cola();
    const qint64 n = Entero100(b);
    // Rejects fractions that rounding would hide: 2.5 rounds to 2, which differs from the box, so
    // the value is empty.
    if (b != Currency(int(n))) return Cola();
    switch (n) {
      case 2: return ValorCodigo::Con("DECLARANTE");
      case 3: return ValorCodigo::Con("CONYUGE");
      case 4: case 5: return ValorCodigo::Con("HIJO");
      case 10: return ValorCodigo::Con("COMUN");
      default: return Cola();
    }
  }
  if (es("E012")) return E012();
  if (es("E014")) {
    if (!Positivo(Caja5())) return Cola();
    if (!Lookup()) return ValorCodigo::Fin();
    const jet::Recordset& rs = TC(K());
    return ValorCodigo::Con(it_.e.pagina == 34 ? CampoTexto100(rs, "NifPaisResidencia")
                                             : CampoTexto100(rs, p_.Campo).trimmed());
  }
  if (es("E015")) return E015();
  if (es("E016")) return E016();
  if (es("E018")) {
    QString v;
    if (p_.Casilla == 90) {
      // A positive box 171 decides first, and then the sign of box 90. The letter is refined
      // afterwards: 171 = 0 and 90 = -50 give "D", which becomes "R" if box 253 is 3.
      if (Positivo(Caja(171))) v = "I";
      else v = Positivo(Caja(90)) ? "I" : Caja(90).EsCero() ? "N" : "D";
      if (v == QLatin1String("I") && Caja(254) == Currency(3)) v = "U";
      if (v == QLatin1String("D") && Caja(253) == Currency(3)) v = "R";
    } else {
      v = Positivo(Caja5()) ? (Caja(1210) == Currency(3) ? "U" : "I") : "N";
    }
    return ValorCodigo::Con(v);
  }
  if (es("E019"))
    return ValorCodigo::Con((it_.Conjunta() && p_.Casilla == 2) || (!it_.Conjunta() && p_.Casilla == 1) ? "X" : "");
  if (es("E020")) {
    if (!Positivo(Caja5())) return Cola();
    int fuente = K(), casilla = p_.Casilla;
    return ValorCodigo::Con(FormatoCampoMiembro(it_, fuente, casilla));
  }
  if (es("E021")) return E021();
  if (es("E022")) return ValorCodigo::Con(Positivo(Caja5()) ? "1" : "0");
  if (es("E023")) return E023();
  if (es("E024")) {
    const Currency b = Caja(1210);
    if (b == Currency(0) || b == Currency(1) || b == Currency(2)) return Cola();
    QString v;
    // Entries above 1 are read from the calculation tables. Entries 0 and 1 are read from the
    // person records, where the partner's value can fill in.
    if (K() > 1) {
      v = CampoTexto100(TC(K()), p_.Campo);
    } else {
      if (!it_.Registro(K())) return ValorCodigo::Fin();
      v = CampoRP(K(), p_.Campo);
      Respaldo(v, p_.Campo);
    }
    if (v.isEmpty()) return ValorCodigo::Fin();
    return ValorCodigo::Con(v);
  }
  if (es("E025")) return ValorCodigo::Con(QString::number(ejercicio) + "0A");
  if (es("E027")) {
    Currency m = Caja5() + Caja9();
    // For kind "D" the sum is scaled before formatting: 12.34 becomes 1234.
    if (p_.TipoValor == QLatin1String("D")) m = m * 100;
    return ValorCodigo::Con(TextoImporte100(m));
  }
  if (es("E029")) return E029();
  if (es("E030")) {
    const Currency m = Caja9() - Caja5();
    if (m.EsCero()) return ValorCodigo::Fin();
    return ValorCodigo::Con(TextoImporte100(m));
  }
  if (es("E031")) {
    const QString persona = it_.Persona();
    if (!persona.startsWith(QLatin1Char('A')) && !persona.startsWith(QLatin1Char('B'))) return Cola();
    const jet::Recordset& rs = TC(K());
    QString v = CampoTexto100(rs, p_.Campo).trimmed();
    // Casilla selects the form of the answer: 1 flags a "0" or "00" value with a country of
    // residence present, 2 gives the country code with ES blanked, 3 flags ES, and others return
    // the text as read.
    switch (p_.Casilla) {
      case 1:
        return ValorCodigo::Con(!CampoTexto100(rs, "PaisResidencia").trimmed().isEmpty() &&
                                        (v == QLatin1String("0") || v == QLatin1String("00"))
                                    ? "1" : "0");
      case 2:
        v = v.toUpper();
        if (v == QLatin1String("ES")) v.clear();
        return ValorCodigo::Con(v);
      case 3: return ValorCodigo::Con(v.toUpper() == QLatin1String("ES") ? "1" : "0");
      default: return ValorCodigo::Con(v);
    }
  }
  if (es("E032")) {
    if (Caja(90) < Currency() && Caja(253) == Currency(3)) return Cola();
    if (Caja(90).EsCero() && Caja(1793).EsCero()) return Cola();
    const RegistroPersona* rp = it_.Registro(K());
    QString v = rp ? CampoPlano100(*rp, p_.Campo).trimmed() : QString();
    if (v.isEmpty() && Caja(90) < Currency()) v = CampoPlano100(TC(K()), p_.Campo);
    return ValorCodigo::Con(v);
  }
  if (es("E033")) return ValorCodigo::Con(TextoImporte100(!Caja9().EsCero() ? Caja9() : Caja5()));
  if (es("E050")) {
    if (p_.Ancho > 0) return Cola();
    QString v = ImporteCompacto(TextoNumeroPlano100(Caja5()));
    if (it_.Conjunta() && (p_.ClaveXml == QLatin1String("NIFCEDE1") || p_.ClaveXml == QLatin1String("NIFBENE"))) v.clear();
    return ValorCodigo::Con(v);
  }
  if (es("E053")) return ValorCodigo::Con(Positivo(Caja5()) ? p_.ValorComparado : QString());
  if (es("E054")) {
    const std::optional<Currency> n = ImporteDesdeTexto(p_.ValorComparado.trimmed());
    return ValorCodigo::Con(n && Caja5() == *n ? "1" : "");
  }
  if (es("E056")) {
    const Currency b = Caja(1035);
    return ValorCodigo::Con(b == Currency(2) ? "O" : Positivo(b) ? "I" : "");
  }
  if (es("E057")) {
    if (!Positivo(Caja5())) return Cola();
    // The table to seek in comes from the auxiliary box, not from the item, so a number outside
    // the tables raises error 9 in Tabla.
    const int t = int(Entero100(Caja9()));
    if (!it_.Buscar(t, Caja5())) return ValorCodigo::Fin();
    const jet::Recordset& rs = TC(t);
    QString v = CampoTexto100(rs, "Nif").trimmed();
    if (v.isEmpty() && Caja9() == Currency(3)) v = CampoTexto100(rs, "NifAtribucion").trimmed();
    if (v.isEmpty()) v = CampoTexto100(rs, "IdentificacionNoResidente");
    return ValorCodigo::Con(v);
  }
  if (es("E058")) {
    // One positive box of the first two is enough here, while E580 insists on its own box.
    if (!Positivo(Caja5()) && !Positivo(Caja(1793))) return Cola();
    return ValorCodigo::Con(CodigoCuenta100(Caja5(), Caja(1793), Caja(1794), Caja(1795), Caja(1796)));
  }
  if (es("E580")) {
    if (!Positivo(Caja5())) return Cola();
    return ValorCodigo::Con(CodigoCuenta100(Caja5(), Caja(1853), Caja(1854), Caja(1855), Caja(1858)));
  }
  if (es("E059")) return E059();
  if (es("E060"))
    return ValorCodigo::Con(!Caja5().EsCero() || !Caja9().EsCero() ? CampoTexto100(TC(0), p_.Campo) : QString());
  if (es("E063")) {
    if (!Positivo(Caja5())) return Cola();
    return ValorCodigo::Con(Caja5() == Currency(1) ? "SI" : "NO");
  }
  if (es("E065")) {
    QString v;
    if (Positivo(Caja5())) {
      if (!Lookup()) return ValorCodigo::Fin();
      const jet::Recordset& rs = TC(K());
      v = CampoTexto100(rs, p_.Campo).trimmed();
      if (v.isEmpty() && it_.e.pagina == 85) v = CampoTexto100(rs, "IdentificacionNoResidente");
      if (v.isEmpty() && it_.e.pagina == 34) v = CampoTexto100(rs, "NifPaisResidencia");
      // With auxiliary value 2 the result is a presence flag, "0" also when the box is not
      // positive. A failed seek still ends the item before this point.
      if (p_.CasillaAux == 2) v = v.trimmed().isEmpty() ? "0" : "1";
    } else if (p_.CasillaAux == 2) {
      v = "0";
    }
    return ValorCodigo::Con(v);
  }
  if (es("E069")) {
    QString v;
    if (Positivo(Caja5()) && Caja9().EsCero()) {
      const QString& k = p_.ClaveXml;
      const int pg = it_.e.pagina;
      if ((pg == 28 && k == QLatin1String("NOPERAPLI") && Caja(1549).EsCero()) ||
          (pg == 28 && k == QLatin1String("NOPERAPLIA") && Caja(1549) == Currency(2)) ||
          (pg == 27 && k == QLatin1String("NOPERAPLIA")) || pg == 29 || (pg == 24 && k == QLatin1String("NOPERDI")))
        v = "1";
    }
    return ValorCodigo::Con(v);
  }
  if (es("E070")) {
    QString v;
    if (Positivo(Caja5())) {
      if (p_.CasillaAux == 1) v = "SI";
      else if (p_.CasillaAux == 2) v = "NO";
      // The "NO" answer survives just in a joint return whose calculation has a spouse; "SI" is
      // not restricted.
      if (v == QLatin1String("NO") && (!it_.Conjunta() || !it_.Estado().HayConyuge)) v.clear();
    }
    return ValorCodigo::Con(v);
  }
  if (es("E071")) {
    QString v;
    static const struct { int caja; const char* campo; } accesos[] = {
        {2402, "Direccion1Acce"}, {2423, "Direccion2Acce"}, {2437, "Direccion3Acce"}};
    // There is no seek here: the address comes from the row entry 3 already stands on.
    if (Positivo(Caja(2335)))
      for (const auto& a : accesos)
        if (p_.Casilla == a.caja && !CampoTexto100(TC(3), a.campo).trimmed().isEmpty())
          v = Caja5() == Caja9() ? "SI" : "NO";
    return ValorCodigo::Con(v);
  }
  if (es("E074")) {
    QString v = "0";
    // PostProceso is read as a box number here. A value in either box formats the main one and
    // also changes the item's ReglaVacio.
    if (!Caja5().EsCero() || !Caja(p_.PostProceso.toInt()).EsCero()) {
      v = CampoFicheroAEAT(TextoNumeroPlano100(Caja5()), p_.TipoValor, p_.Longitud, 0);
      p_.ReglaVacio = "X";
    }
    return ValorCodigo::Con(v);
  }
  if (es("E076")) {
    QString v;
    if (Positivo(Caja5()) && Positivo(Caja9())) v = CampoFicheroAEAT(TextoNumeroPlano100(Caja9()), p_.TipoValor, p_.Longitud, 0);
    return ValorCodigo::Con(v);
  }
  if (es("E077")) return ValorCodigo::Con(Caja5() == Currency(1) ? "I" : Caja5() == Currency(2) ? "D" : "");
  if (es("Fech")) return ValorCodigo::Con(FechaDeCasilla100(Caja5()));
  return ValorCodigo::Fin();
}

}  // namespace

ValorCodigo EvaluarCodigoEspecial100(Item100& it) { return Evaluacion(it).Evaluar(); }

namespace {

// When the code ends the item, e.valor stays as it was. Otherwise the kind and width to put back
// are kept in the evaluation, since the output steps run after this returns.
PasoCodigo100 Especial(EvaluacionItem100& e) {
  Item100 it(e);
  ValorCodigo r = EvaluarCodigoEspecial100(it);
  if (!r.salida) return PasoCodigo100::SinTocarLinea;
  e.valor = r.v;
  if (r.restaurar) {
    e.restaurarTipo = true;
    e.tipoGuardado = r.restaurar->first;
    e.anchoGuardado = std::int16_t(r.restaurar->second);
  }
  return PasoCodigo100::Salida;
}

PasoCodigo100 PostProceso(EvaluacionItem100& e) {
  Item100 it(e);
  return AplicarPostProceso100(it, e.valor) ? PasoCodigo100::Salida : PasoCodigo100::SinTocarLinea;
}

}  // namespace

// Built once, on the first call, and shared afterwards. A new code needs an entry here and a
// branch that handles it; an entry that no branch matches ends at the last Fin of Evaluar.
const TablaCodigos100& CodigosModelo100() {
  static const TablaCodigos100 tabla = [] {
    TablaCodigos100 t;
    for (const char* c :
         {"E000", "E001", "E005", "E006", "E007", "E008", "E009", "E010", "E011", "E012", "E014", "E015", "E016",
          "E018", "E019", "E020", "E021", "E022", "E023", "E024", "E025", "E026", "E027", "E028", "E029", "E030",
          "E031", "E032", "E033", "E050", "E053", "E054", "E056", "E057", "E058", "E580", "E059", "E060", "E061",
          "E063", "E064", "E065", "E066", "E067", "E068", "E069", "E070", "E071", "E072", "E073", "E074", "E075",
          "E076", "E077", "E078", "Fech"})
      t.especiales[QString::fromLatin1(c)] = Especial;
    // The number is filled to three digits, so 7 registers "B007"; the keys run from B001 to B030.
    for (int n = 1; n <= 30; ++n) t.postproceso[QString("B%1").arg(n, 3, 10, QLatin1Char('0'))] = PostProceso;
    return t;
  }();
  return tabla;
}

}  // namespace vex
