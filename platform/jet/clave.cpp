// The database password: a database created with one keeps, in a table of its own that no
// table list shows, a random salt and the PBKDF2-SHA256 of the password; never the password.
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "platform/jet/motor.h"

namespace vex::jet::detail {

namespace {
constexpr int kIteraciones = 120000;
constexpr int kLongitud = 32;

QByteArray Derivar(const QString& contrasena, const QByteArray& sal, int iteraciones) {
  const QByteArray p = contrasena.toUtf8();
  QByteArray r(kLongitud, '\0');
  if (PKCS5_PBKDF2_HMAC(p.constData(), int(p.size()), reinterpret_cast<const unsigned char*>(sal.constData()),
                        int(sal.size()), iteraciones, EVP_sha256(), kLongitud,
                        reinterpret_cast<unsigned char*>(r.data())) != 1)
    throw ErrorJet(err::ArgumentoNoValido);
  return r;
}
}  // namespace

Verificador CrearVerificador(const QString& contrasena) {
  Verificador v;
  v.sal = QByteArray(16, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(v.sal.data()), int(v.sal.size())) != 1)
    throw ErrorJet(err::ArgumentoNoValido);
  v.iteraciones = kIteraciones;
  v.clave = Derivar(contrasena, v.sal, v.iteraciones);
  return v;
}

bool Verificar(const QString& contrasena, const Verificador& v) {
  if (v.iteraciones < 1 || v.clave.size() != kLongitud) return false;
  const QByteArray d = Derivar(contrasena, v.sal, v.iteraciones);
  return CRYPTO_memcmp(d.constData(), v.clave.constData(), kLongitud) == 0;
}

QString ContrasenaDe(const QString& conexion) {
  for (const QString& parte : conexion.split(';')) {
    const int igual = parte.indexOf('=');
    if (igual > 0 && parte.left(igual).trimmed().compare(QLatin1StringView("pwd"), Qt::CaseInsensitive) == 0)
      return parte.mid(igual + 1);
  }
  return {};
}

}  // namespace vex::jet::detail
