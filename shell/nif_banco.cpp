#include "shell/nif_banco.h"

#include <algorithm>
#include <array>

#include "platform/base/error.h"
#include "platform/base/texto_es.h"
#include "platform/base/textos.h"
#include "platform/ui/mensajes.h"
#include "shell/errores.h"

namespace vex {

namespace {

const QString kInformacion = QStringLiteral("Información");
constexpr char16_t kLetrasDni[] = u"TRWAGMYFPDXBNJZSQVHLCKE";
constexpr std::array<int, 8> kPesosEntidad = {4, 8, 5, 10, 9, 7, 3, 6};
constexpr std::array<int, 10> kPesosCuenta = {1, 2, 4, 8, 5, 10, 9, 7, 3, 6};

bool EmpiezaPorOchoDigitos(QStringView s) {
  return s.size() >= 8 && std::all_of(s.begin(), s.begin() + 8, [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// One control digit of the account; a character that is no digit is a type mismatch.
template <std::size_t N>
int DigitoControl(QStringView digitos, const std::array<int, N>& pesos) {
  int suma = 0;
  for (std::size_t i = 0; i < N; ++i) {
    const QChar c = digitos[qsizetype(i)];
    if (c < u'0' || c > u'9') throw Error(err::TiposNoCoinciden, {});
    suma += (c.unicode() - u'0') * pesos[i];
  }
  const int resto = suma % 11;
  return resto <= 1 ? resto : 11 - resto;
}

// Completed with "0" on the right and cut to n characters.
QString AjustarA(const QString& s, int n) { return s.leftJustified(n, u'0', true); }

}  // namespace

QString ComprobarLetraDNI(QString& nif) {
  nif = Recortar(nif).toUpper();
  // Longer texts are not cut to a DNI: they stay as typed, so that the validation flags them.
  if (nif.size() > 9 || !EmpiezaPorOchoDigitos(nif)) return nif;
  const QChar correcta(kLetrasDni[nif.left(8).toInt() % 23]);
  QChar letra = correcta;
  if (nif.size() == 9 && nif[8] != correcta) {
    Beep();
    const int r = MsgBox(QStringLiteral("El dígito de control  '") + nif[8] +
                             QStringLiteral("'  de este Dni es erróneo, el correcto es  '") + correcta +
                             QStringLiteral("'. ¿Desea cambiarlo?"),
                         mb::SiNo | mb::Informacion, kInformacion);
    if (r == rb::No) letra = nif[8];
  }
  nif = nif.left(8) + letra;
  return nif;
}

bool NifCorrecto(const QString& texto) {
  const QString nif = Recortar(texto).toUpper();
  if (nif.size() != 9) return false;
  auto digitos = [&](qsizetype desde, qsizetype n) {
    return std::all_of(nif.begin() + desde, nif.begin() + desde + n, [](QChar c) { return c >= u'0' && c <= u'9'; });
  };
  const QChar primera = nif.at(0), ultima = nif.at(8);
  if (digitos(0, 8)) return ultima == QChar(kLetrasDni[nif.left(8).toInt() % 23]);
  if (!digitos(1, 7)) return false;
  const int numero = nif.mid(1, 7).toInt();
  if (const int nie = QStringLiteral("XYZ").indexOf(primera); nie >= 0)
    return ultima == QChar(kLetrasDni[(nie * 10000000 + numero) % 23]);
  if (QStringLiteral("KLM").contains(primera)) return ultima == QChar(kLetrasDni[numero % 23]);
  if (!QStringLiteral("ABCDEFGHJNPQRSUVW").contains(primera)) return false;
  int suma = 0;
  for (int i = 0; i < 7; ++i) {
    const int d = nif.at(1 + i).unicode() - u'0';
    suma += i % 2 == 0 ? (2 * d) / 10 + (2 * d) % 10 : d;
  }
  const int control = (10 - suma % 10) % 10;
  return ultima == QChar(u'0' + control) || ultima == QChar(u"JABCDEFGHI"[control]);
}

QString ValidarDCBanco(const QString& banco, const QString& oficina, const QString& digitos, const QString& cuenta,
                       bool preguntar) {
  try {
    const QString b = Recortar(banco), o = Recortar(oficina), c = Recortar(cuenta);
    for (const QString* s : {&b, &o, &c})
      if (s->isEmpty() || !EsNumerico(*s)) return digitos;
    const QString calculados = QString::number(DigitoControl(AjustarA(b, 4) + AjustarA(o, 4), kPesosEntidad)) +
                               QString::number(DigitoControl(AjustarA(c, 10), kPesosCuenta));
    if (Recortar(digitos).isEmpty() || digitos == calculados) return calculados;
    if (!preguntar) return QStringLiteral("**");
    PunteroNormal();
    const int r = MsgBox("El dígito de control " + digitos + QStringLiteral(" de la cuenta bancaria no es correcto.") +
                             QStringLiteral("\n¿Desea reemplazarlo por ") + calculados + "?",
                         mb::SiNo | mb::Informacion, kInformacion);
    return r == rb::Si ? calculados : digitos;
  } catch (const std::exception& ex) {
    const Error e = ErrorDesde(ex);
    if (e.numero() == err::TiposNoCoinciden)
      MsgBox(QStringLiteral("La cuenta corriente ha de ser numérica."), mb::Informacion, kInformacion);
    else
      TratarError(QStringLiteral("Rutinas Generales"), QStringLiteral("ValidarDCBanco$()"), e);
    // The callers store the answer as the control digits: the given ones are kept.
    return digitos;
  }
}

QString CorregirDCCuenta(const QString& cuenta) {
  QString t = Recortar(cuenta);
  if (t.size() != 20) return cuenta;
  const QString dc = ValidarDCBanco(t.mid(0, 4), t.mid(4, 4), t.mid(8, 2), t.mid(10, 10), true);
  // Written over positions 9 and 10 as far as the answer reaches.
  const qsizetype n = std::min<qsizetype>(2, dc.size());
  t.replace(8, n, dc.left(n));
  return t;
}

QString NifConPunto(const QString& nif) {
  return nif.size() == 9 ? nif.left(8) + u'.' + nif.right(1) : nif;
}

QString NifSinPunto(const QString& nif) {
  const QString t = Recortar(nif);
  return t.contains(u'.') ? t.left(8) + t.mid(9) : t;
}

}  // namespace vex
