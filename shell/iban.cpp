#include "shell/iban.h"

#include <algorithm>
#include <iterator>

#include "platform/jet/dao.h"
#include "shell/errores.h"

namespace vex {

namespace {

// Length of the IBAN of the countries of the payments area; the account is that minus the
// country code and the check digits.
struct LongitudIBAN {
  char pais[3];
  int longitud;
};
constexpr LongitudIBAN kLongitudes[] = {
    {"AD", 24}, {"AT", 20}, {"BE", 16}, {"BG", 22}, {"CH", 21}, {"CY", 28}, {"CZ", 24}, {"DE", 22},
    {"DK", 18}, {"EE", 20}, {"ES", 24}, {"FI", 18}, {"FR", 27}, {"GB", 22}, {"GI", 23}, {"GR", 27},
    {"HR", 21}, {"HU", 28}, {"IE", 22}, {"IS", 26}, {"IT", 27}, {"LI", 21}, {"LT", 20}, {"LU", 20},
    {"LV", 21}, {"MC", 27}, {"MT", 31}, {"NL", 18}, {"NO", 15}, {"PL", 28}, {"PT", 25}, {"RO", 24},
    {"SE", 24}, {"SI", 19}, {"SK", 24}, {"SM", 27}, {"VA", 22},
};

int DigitosCuenta(const QString& pais) {
  const auto* e = std::find_if(std::begin(kLongitudes), std::end(kLongitudes),
                               [&](const LongitudIBAN& l) { return pais == QLatin1StringView(l.pais); });
  return e == std::end(kLongitudes) ? 0 : e->longitud - 4;
}

}  // namespace

QString PaisIBANANumeros(const QString& pais) {
  if (pais.size() != 2) return {};
  QString r;
  for (QChar c : pais) {
    const char16_t u = c.unicode();
    if (u >= u'a' && u <= u'z') r += QString::number(u - u'a' + 10);
    else if (u >= u'A' && u <= u'Z') r += QString::number(u - u'A' + 10);
    else return {};
  }
  return r + QStringLiteral("00");
}

QString ValidarIBAN(const QString& pais, const QString& cuenta) {
  const QString digitosPais = PaisIBANANumeros(pais);
  if (digitosPais.isEmpty()) return {};
  const QString codigo = pais.toUpper();
  QString numero = cuenta;
  numero.remove(u' ');
  const int longitud = DigitosCuenta(codigo);
  if (longitud == 0 || numero.size() != longitud) return {};
  if (!std::all_of(numero.begin(), numero.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) return {};
  int resto = 0;
  for (QChar c : numero + digitosPais) resto = (resto * 10 + (c.unicode() - u'0')) % 97;
  return codigo + QString::number(98 - resto).rightJustified(2, u'0');
}

void CalcularIBAN(jet::Recordset& rs) {
  const QString modulo = QStringLiteral("Rutinas de Protección"), rutina = QStringLiteral("CalcularIBAN()");
  auto paso = [&](const std::function<void()>& sentencia) {
    if (!EjecutarReintentando(modulo, rutina, sentencia)) return true;
    // A row left half-edited would be saved by the next move of whoever holds the record set.
    try {
      if (rs.EditMode() != jet::dbEditNone) rs.CancelUpdate();
    } catch (...) {
    }
    return false;
  };
  bool vacio = true;
  if (!paso([&] { vacio = rs.RecordCount() == 0; }) || vacio) return;
  if (!paso([&] { rs.MoveFirst(); })) return;
  for (;;) {
    bool fin = false;
    if (!paso([&] { fin = rs.Eof(); })) return;
    if (fin) break;
    if (!paso([&] {
          if (rs.EditMode() != jet::dbEditNone) rs.CancelUpdate();
          rs.Edit();
          const QString cuenta = rs.Field(QStringLiteral("BancoEntidad")).Texto().trimmed() +
                                 rs.Field(QStringLiteral("BancoOficina")).Texto().trimmed() +
                                 rs.Field(QStringLiteral("BancoDC")).Texto().trimmed() +
                                 rs.Field(QStringLiteral("BancoCuenta")).Texto().trimmed();
          const QString iban = ValidarIBAN(QStringLiteral("ES"), cuenta);
          rs.SetField(QStringLiteral("BancoIBAN"), iban.isEmpty() ? QStringLiteral(" ") : iban);
          rs.Update();
        }))
      return;
    if (!paso([&] { rs.MoveNext(); })) return;
  }
  paso([&] { rs.MoveFirst(); });
}

}  // namespace vex
