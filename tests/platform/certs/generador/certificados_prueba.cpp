#include "tests/platform/certs/generador/certificados_prueba.h"

#include <memory>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>
#include <stdexcept>

namespace vex::prueba {

namespace {

struct Libera {
  void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
  void operator()(X509* p) const { X509_free(p); }
  void operator()(PKCS12* p) const { PKCS12_free(p); }
  void operator()(BIO* p) const { BIO_free(p); }
  void operator()(STACK_OF(X509)* p) const { sk_X509_free(p); }
};
template <typename T>
using Ptr = std::unique_ptr<T, Libera>;

void Exigir(bool ok, const char* que) {
  if (!ok) throw std::runtime_error(std::string("OpenSSL: ") + que);
}

Ptr<X509> Emitir(EVP_PKEY* clave, const QString& nombre, X509* emisor, EVP_PKEY* claveEmisor, bool autoridad) {
  Ptr<X509> x(X509_new());
  Exigir(x && X509_set_version(x.get(), 2), "X509_new");
  unsigned char serie[8];
  RAND_bytes(serie, sizeof serie);
  serie[0] &= 0x7f;
  ASN1_INTEGER* s = ASN1_INTEGER_new();
  BIGNUM* bn = BN_bin2bn(serie, sizeof serie, nullptr);
  BN_to_ASN1_INTEGER(bn, s);
  X509_set_serialNumber(x.get(), s);
  BN_free(bn);
  ASN1_INTEGER_free(s);
  X509_gmtime_adj(X509_getm_notBefore(x.get()), -86400);
  X509_gmtime_adj(X509_getm_notAfter(x.get()), 365L * 86400);
  X509_set_pubkey(x.get(), clave);
  const QByteArray cn = nombre.toUtf8();
  X509_NAME* sujeto = X509_get_subject_name(x.get());
  X509_NAME_add_entry_by_txt(sujeto, "C", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("ES"), -1, -1, 0);
  Exigir(X509_NAME_add_entry_by_txt(sujeto, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn.constData()),
                                    int(cn.size()), -1, 0),
         "CN");
  X509_set_issuer_name(x.get(), emisor ? X509_get_subject_name(emisor) : sujeto);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, emisor ? emisor : x.get(), x.get(), nullptr, nullptr, 0);
  X509_EXTENSION* ext =
      X509V3_EXT_conf_nid(nullptr, &ctx, NID_basic_constraints, autoridad ? "critical,CA:TRUE" : "CA:FALSE");
  Exigir(ext, "basicConstraints");
  X509_add_ext(x.get(), ext, -1);
  X509_EXTENSION_free(ext);
  Exigir(X509_sign(x.get(), claveEmisor ? claveEmisor : clave, EVP_sha256()) > 0, "X509_sign");
  return x;
}

}  // namespace

CertificadoPrueba CrearPkcs12(const QString& nombreComun, const QString& clave, CifradoCertificados cifrado,
                              bool conClave) {
  if (cifrado == CifradoCertificados::Legado) OSSL_PROVIDER_try_load(nullptr, "legacy", 1);
  Ptr<EVP_PKEY> claveAc(EVP_EC_gen("P-256"));
  Ptr<EVP_PKEY> claveUsuario(EVP_EC_gen("P-256"));
  Exigir(claveAc && claveUsuario, "EVP_EC_gen");
  Ptr<X509> ac = Emitir(claveAc.get(), QStringLiteral("Autoridad de Pruebas"), nullptr, nullptr, true);
  Ptr<X509> usuario = Emitir(claveUsuario.get(), nombreComun, ac.get(), claveAc.get(), false);

  Ptr<STACK_OF(X509)> cadena(sk_X509_new_null());
  sk_X509_push(cadena.get(), ac.get());
  int nidCert = 0, nidClave = 0;
  switch (cifrado) {
    case CifradoCertificados::Ninguno: nidCert = -1; break;
    case CifradoCertificados::Aes: nidCert = NID_aes_256_cbc; nidClave = NID_aes_256_cbc; break;
    case CifradoCertificados::Legado:
      nidCert = NID_pbe_WithSHA1And40BitRC2_CBC;
      nidClave = NID_pbe_WithSHA1And3_Key_TripleDES_CBC;
      break;
  }
  const QByteArray pass = clave.toUtf8();
  Ptr<PKCS12> p12(PKCS12_create(pass.constData(), "prueba", conClave ? claveUsuario.get() : nullptr, usuario.get(),
                                cadena.get(), nidClave, nidCert, 0, 0, 0));
  Exigir(p12 != nullptr, "PKCS12_create");

  CertificadoPrueba r;
  unsigned char* p = nullptr;
  int n = i2d_PKCS12(p12.get(), &p);
  r.pkcs12 = QByteArray(reinterpret_cast<const char*>(p), n);
  OPENSSL_free(p);
  p = nullptr;
  n = i2d_X509(usuario.get(), &p);
  r.der = QByteArray(reinterpret_cast<const char*>(p), n);
  OPENSSL_free(p);
  Ptr<BIO> bio(BIO_new(BIO_s_mem()));
  PEM_write_bio_X509(bio.get(), usuario.get());
  char* datos = nullptr;
  const long m = BIO_get_mem_data(bio.get(), &datos);
  r.pem = QByteArray(datos, int(m));
  return r;
}

}  // namespace vex::prueba
