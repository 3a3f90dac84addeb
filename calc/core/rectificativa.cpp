// The result of an amended declaration: the difference with the first declaration's result and
// the account that receives or pays it.
#include <algorithm>

#include "calc/core/calculo.h"
#include "calc/core/deducciones_cuota.h"
#include "calc/core/estado_calculo.h"
#include "editions/casillas.h"
#include "platform/base/texto_es.h"

namespace vex {

namespace {

const QString kMayorQueInicial = QStringLiteral(
    "No se puede realizar la declaración rectificativa porque el importe de la declaración actual es mayor que la "
    "inicial.");
const QString kDevolucionMenor = QStringLiteral(
    "No se puede realizar la declaración rectificativa porque el importe de la devolución actual es menor que la "
    "inicial.");

QString Aviso(const QString& texto) { return QStringLiteral("\n") + texto + QStringLiteral("\n"); }

// An account as its columns are named in one of the two tables.
struct Cuenta {
  // Not owned: it points at a recordset of Calculo, and the two accounts built from it live only
  // as long as one call of ResultadoRectificativa.
  const jet::Recordset* rs = nullptr;
  const char *entidad, *oficina, *dc, *cuenta, *iban;
};

// Trimmed, so a column that holds only blanks counts as empty, both when an account is chosen and
// when its parts are copied.
QString Texto(const jet::Recordset& rs, const char* campo) { return rs.Field(QString::fromLatin1(campo)).Texto().trimmed(); }

}  // namespace

// Works out RES_REGULARIZACION_2 first and looks for an account only when that difference is not
// zero. With a taxation that starts with C, only column 0 is handled. A notice does not stop the
// calculation.
void ResultadoRectificativa(Calculo& c, int columna, const QString& tributacion) {
  EstadoCalculo& e = c.e;
  if (tributacion.startsWith(u'C') && columna != 0) return;
  const auto C = [&](int b) -> Currency& { return e.Casillas(b, columna); };
  const Currency cero;

  if (C(casilla::RES_ANTERIOR_INGRESO_2) > cero && C(casilla::RES_ANTERIOR_INGRESO_2) < C(casilla::RES_RESULTADO))
    e.AvisoCalculo = Aviso(kMayorQueInicial);
  // The earlier refund is held as a positive amount, so it is compared with the size of the
  // result: 500 refunded before and -300 now sets the notice. It replaces the one above when both
  // conditions hold.
  if (C(casilla::RES_ANTERIOR_DEVOLUCION_2) > cero &&
      C(casilla::RES_ANTERIOR_DEVOLUCION_2) > std::max(C(casilla::RES_RESULTADO), -C(casilla::RES_RESULTADO)))
    e.AvisoCalculo = Aviso(kDevolucionMenor);

  // Stands only when neither earlier amount is positive; otherwise one of the two assignments
  // below overwrites it.
  C(casilla::RES_REGULARIZACION_2) =
      C(casilla::RES_RESULTADO) - (C(casilla::RES_ANTERIOR_INGRESO_2) + C(casilla::RES_ANTERIOR_DEVOLUCION_2));
  if (C(casilla::RES_ANTERIOR_INGRESO_2) > cero)
    C(casilla::RES_REGULARIZACION_2) = C(casilla::RES_RESULTADO) - C(casilla::RES_ANTERIOR_INGRESO_2);
  // Comes last, so it decides when both amounts are positive. A result of -800 after a refund of
  // 500 gives -300.
  if (C(casilla::RES_ANTERIOR_DEVOLUCION_2) > cero)
    C(casilla::RES_REGULARIZACION_2) = C(casilla::RES_RESULTADO) + C(casilla::RES_ANTERIOR_DEVOLUCION_2);
  if (C(casilla::RES_REGULARIZACION_2).EsCero()) return;

  const Cuenta segunda{&c.RsContribuyentes, "BancoEntidad2", "BancoOficina2", "BancoDC2", "BancoCuenta2", "BancoIBAN2"};
  const Cuenta conyuge{&c.RsMiembrosUF, "BancoEntidad", "BancoOficina", "BancoDC", "BancoCuenta", "BancoIBAN"};
  const auto tiene = [](const Cuenta& k) { return !Texto(*k.rs, k.entidad).isEmpty(); };
  const Cuenta* elegida = nullptr;
  if (e.PersonaColumna(columna) == QLatin1String("C")) {
    // The spouse's column tries the RsMiembrosUF account first and the second account after it.
    if (tiene(conyuge)) elegida = &conyuge;
    else if (tiene(segunda)) elegida = &segunda;
  } else if (tiene(segunda)) {
    elegida = &segunda;
  } else if (e.HayConyuge) {
    // Taken without looking at its entity, as blank parts are skipped below.
    elegida = &conyuge;
  }
  if (!elegida) return;

  const std::pair<const char*, int> partes[] = {{elegida->entidad, casilla::RECTIFICATIVA_BANCO_ENTIDAD},
                                                {elegida->oficina, casilla::RECTIFICATIVA_BANCO_OFICINA},
                                                {elegida->dc, casilla::RECTIFICATIVA_BANCO_DC},
                                                {elegida->cuenta, casilla::RECTIFICATIVA_BANCO_CUENTA}};
  for (const auto& [campo, casilla] : partes) {
    const QString t = Texto(*elegida->rs, campo);
    // The box holds a number, so 0049 is stored as 49; a blank part leaves the box as it was.
    if (!t.isEmpty()) C(casilla) = Currency::DesdeDouble(Val(QStringLiteral("0") + t));
  }
  const QString iban = Texto(*elegida->rs, elegida->iban);
  // Only a text of exactly four characters is used, and of it the last two: ES91 stores 91.
  if (iban.size() == 4) C(casilla::IBAN_DIGITOS_RECTIFICATIVA) = Currency::DesdeDouble(Val(iban.right(2)));
}

}  // namespace vex
