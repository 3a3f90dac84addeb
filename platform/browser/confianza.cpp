#include "platform/browser/confianza.h"

#include <QHostAddress>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <memory>

namespace vex::browser {

namespace {

struct LiberarX509 {
  void operator()(X509* x) const { X509_free(x); }
};
using X509Ptr = std::unique_ptr<X509, LiberarX509>;

X509Ptr DesdeDer(const QByteArray& der) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
  return X509Ptr(d2i_X509(nullptr, &p, der.size()));
}

}  // namespace

bool CadenaDeConfianza(const QList<QSslCertificate>& cadena, const QString& ficheroCA, const QString& host) {
  if (cadena.isEmpty() || ficheroCA.isEmpty() || host.isEmpty()) return false;
  const QList<QSslCertificate> cas = QSslCertificate::fromPath(ficheroCA, QSsl::Pem);
  if (cas.isEmpty()) return false;

  std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> almacen(X509_STORE_new(), &X509_STORE_free);
  std::vector<X509Ptr> guardados;
  for (const QSslCertificate& ca : cas) {
    X509Ptr x = DesdeDer(ca.toDer());
    if (!x || X509_STORE_add_cert(almacen.get(), x.get()) != 1) return false;
    guardados.push_back(std::move(x));
  }
  X509Ptr hoja = DesdeDer(cadena.first().toDer());
  if (!hoja) return false;
  std::unique_ptr<STACK_OF(X509), void (*)(STACK_OF(X509)*)> intermedios(
      sk_X509_new_null(), [](STACK_OF(X509)* s) { sk_X509_pop_free(s, X509_free); });
  for (qsizetype i = 1; i < cadena.size(); ++i) {
    X509Ptr x = DesdeDer(cadena[i].toDer());
    if (!x || !sk_X509_push(intermedios.get(), x.get())) return false;
    x.release();
  }

  std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> ctx(X509_STORE_CTX_new(), &X509_STORE_CTX_free);
  if (!ctx || X509_STORE_CTX_init(ctx.get(), almacen.get(), hoja.get(), intermedios.get()) != 1) return false;
  X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(ctx.get());
  X509_VERIFY_PARAM_set_purpose(param, X509_PURPOSE_SSL_SERVER);
  const QByteArray nombre = host.toUtf8();
  const int ok = QHostAddress(host).isNull() ? X509_VERIFY_PARAM_set1_host(param, nombre.constData(), nombre.size())
                                              : X509_VERIFY_PARAM_set1_ip_asc(param, nombre.constData());
  if (ok != 1) return false;
  return X509_verify_cert(ctx.get()) == 1;
}

}  // namespace vex::browser
