#include "platform/certs/certificados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <mutex>
#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace vex::certs {

namespace {

struct LiberarP12 { void operator()(PKCS12* p) const { PKCS12_free(p); } };
struct LiberarX509 { void operator()(X509* x) const { X509_free(x); } };
struct LiberarClave { void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); } };
struct LiberarBio { void operator()(BIO* b) const { BIO_free(b); } };
struct LiberarSafes { void operator()(STACK_OF(PKCS7)* s) const { sk_PKCS7_pop_free(s, PKCS7_free); } };
struct LiberarBolsas {
  void operator()(STACK_OF(PKCS12_SAFEBAG)* s) const { sk_PKCS12_SAFEBAG_pop_free(s, PKCS12_SAFEBAG_free); }
};
struct LiberarCadena { void operator()(STACK_OF(X509)* s) const { sk_X509_pop_free(s, X509_free); } };
using P12 = std::unique_ptr<PKCS12, LiberarP12>;
using X509Ptr = std::unique_ptr<X509, LiberarX509>;
using ClavePtr = std::unique_ptr<EVP_PKEY, LiberarClave>;
using BioPtr = std::unique_ptr<BIO, LiberarBio>;

// Files made by older programs encrypt with RC2 or RC4, which live in OpenSSL's legacy
// provider; the default provider stays available beside it.
void CargarProveedores() {
  static std::once_flag una;
  std::call_once(una, [] {
    OSSL_PROVIDER_try_load(nullptr, "legacy", 1);
    ERR_clear_error();
  });
}

QByteArray LeerFichero(const QString& ruta) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

P12 LeerP12(const QByteArray& bytes) {
  BioPtr bio(BIO_new_mem_buf(bytes.constData(), int(bytes.size())));
  P12 p12(bio ? d2i_PKCS12_bio(bio.get(), nullptr) : nullptr);
  ERR_clear_error();
  return p12;
}

QString NombreComun(X509* x) {
  X509_NAME* sujeto = X509_get_subject_name(x);
  const int i = sujeto ? X509_NAME_get_index_by_NID(sujeto, NID_commonName, -1) : -1;
  if (i < 0) return {};
  unsigned char* utf8 = nullptr;
  const int n = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(sujeto, i)));
  if (n < 0) return {};
  QString nombre = QString::fromUtf8(reinterpret_cast<const char*>(utf8), n);
  OPENSSL_free(utf8);
  const qsizetype nul = nombre.indexOf(QChar(0));
  if (nul >= 0) nombre.truncate(nul);
  return nombre;
}

QByteArray Der(X509* x) {
  unsigned char* p = nullptr;
  const int n = i2d_X509(x, &p);
  if (n <= 0) return {};
  QByteArray der(reinterpret_cast<const char*>(p), n);
  OPENSSL_free(p);
  return der;
}

QByteArray Pem(X509* x) {
  BioPtr bio(BIO_new(BIO_s_mem()));
  PEM_write_bio_X509(bio.get(), x);
  char* datos = nullptr;
  const long n = BIO_get_mem_data(bio.get(), &datos);
  return QByteArray(datos, int(n));
}

bool EsAutoridad(X509* x) { return X509_check_ca(x) != 0; }

QByteArray IdClave(const PKCS12_SAFEBAG* bolsa) {
  const ASN1_TYPE* t = PKCS12_SAFEBAG_get0_attr(bolsa, NID_localKeyID);
  if (!t || t->type != V_ASN1_OCTET_STRING) return {};
  const ASN1_OCTET_STRING* s = t->value.octet_string;
  return QByteArray(reinterpret_cast<const char*>(ASN1_STRING_get0_data(s)), ASN1_STRING_length(s));
}

// What a PKCS#12 file shows without its password.
struct Contenido {
  std::vector<std::pair<X509Ptr, QByteArray>> certificados;  // with their key ids
  QSet<QByteArray> idsClaves;
  bool hayClaves = false;
  bool hayCifrado = false;  // a part that could not be read
};

void LeerBolsas(const STACK_OF(PKCS12_SAFEBAG)* bolsas, Contenido& c) {
  for (int i = 0; i < sk_PKCS12_SAFEBAG_num(bolsas); ++i) {
    const PKCS12_SAFEBAG* b = sk_PKCS12_SAFEBAG_value(bolsas, i);
    switch (PKCS12_SAFEBAG_get_nid(b)) {
      case NID_certBag:
        if (PKCS12_SAFEBAG_get_bag_nid(b) == NID_x509Certificate)
          if (X509* x = PKCS12_SAFEBAG_get1_cert(b)) c.certificados.emplace_back(X509Ptr(x), IdClave(b));
        break;
      case NID_keyBag:
      case NID_pkcs8ShroudedKeyBag: {
        c.hayClaves = true;
        const QByteArray id = IdClave(b);
        if (!id.isEmpty()) c.idsClaves.insert(id);
        break;
      }
      case NID_safeContentsBag:
        LeerBolsas(PKCS12_SAFEBAG_get0_safes(b), c);
        break;
      default:
        break;
    }
  }
}

Contenido LeerSinClave(PKCS12* p12) {
  Contenido c;
  // A file protected by an empty password is read with it; any other password is not known here.
  std::optional<const char*> vacia;
  if (!PKCS12_mac_present(p12)) {
    vacia = "";
  } else if (PKCS12_verify_mac(p12, "", 0)) {
    vacia = "";
  } else if (PKCS12_verify_mac(p12, nullptr, 0)) {
    vacia = nullptr;
  }
  ERR_clear_error();
  std::unique_ptr<STACK_OF(PKCS7), LiberarSafes> partes(PKCS12_unpack_authsafes(p12));
  for (int i = 0; partes && i < sk_PKCS7_num(partes.get()); ++i) {
    PKCS7* p7 = sk_PKCS7_value(partes.get(), i);
    std::unique_ptr<STACK_OF(PKCS12_SAFEBAG), LiberarBolsas> bolsas;
    switch (OBJ_obj2nid(p7->type)) {
      case NID_pkcs7_data:
        bolsas.reset(PKCS12_unpack_p7data(p7));
        break;
      case NID_pkcs7_encrypted:
        if (vacia) bolsas.reset(PKCS12_unpack_p7encdata(p7, *vacia, 0));
        break;
      default:
        break;
    }
    ERR_clear_error();
    if (bolsas) LeerBolsas(bolsas.get(), c);
    else c.hayCifrado = true;
  }
  return c;
}

// The certificates that belong to a private key of the file: by the key id they share, else
// (the key out of sight) those that are no authority's.
std::vector<X509Ptr> Personales(Contenido& c) {
  std::vector<X509Ptr> r;
  for (auto& [x, id] : c.certificados)
    if (!id.isEmpty() && c.idsClaves.contains(id)) r.push_back(std::move(x));
  if (r.empty() && (c.hayClaves || c.hayCifrado))
    for (auto& [x, id] : c.certificados)
      if (!EsAutoridad(x.get())) r.push_back(std::move(x));
  return r;
}

// The certificates of a public file, PEM (one or more) or DER.
std::vector<X509Ptr> LeerPublico(const QByteArray& bytes) {
  std::vector<X509Ptr> r;
  BioPtr bio(BIO_new_mem_buf(bytes.constData(), int(bytes.size())));
  while (X509* x = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) r.emplace_back(x);
  if (r.empty()) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    if (X509* x = d2i_X509(nullptr, &p, long(bytes.size()))) r.emplace_back(x);
  }
  ERR_clear_error();
  return r;
}

// The companion of a PKCS#12 file: a file of the same name with a public certificate's
// extension, in the same folder.
QString Companero(const QString& fichero) {
  const QFileInfo fi(fichero);
  const QStringList extensiones{QStringLiteral("crt"), QStringLiteral("pem"), QStringLiteral("cer")};
  for (const QFileInfo& otro : fi.dir().entryInfoList(QDir::Files | QDir::Readable, QDir::Name)) {
    if (otro.completeBaseName() == fi.completeBaseName() &&
        extensiones.contains(otro.suffix(), Qt::CaseInsensitive))
      return otro.filePath();
  }
  return {};
}

// The companion's personal certificates: those that are no authority's, else the first.
std::vector<X509Ptr> CertificadosCompanero(const QString& ruta) {
  std::vector<X509Ptr> todos = LeerPublico(LeerFichero(ruta));
  std::vector<X509Ptr> r;
  for (auto& x : todos)
    if (!EsAutoridad(x.get())) r.push_back(std::move(x));
  if (r.empty() && !todos.empty()) r.push_back(std::move(todos.front()));
  return r;
}

// What the list offers for a PKCS#12 file: its personal certificates as the file shows them
// without a password or, where it keeps them encrypted, its companion's.
std::vector<X509Ptr> Ofrecidos(const QString& fichero, PKCS12* p12) {
  Contenido contenido = LeerSinClave(p12);
  std::vector<X509Ptr> propios = Personales(contenido);
  if (propios.empty() && contenido.hayCifrado) {
    const QString companero = Companero(fichero);
    if (!companero.isEmpty()) return CertificadosCompanero(companero);
  }
  return propios;
}

bool EsPkcs12(const QFileInfo& fi) {
  return fi.suffix().compare(u"p12", Qt::CaseInsensitive) == 0 ||
         fi.suffix().compare(u"pfx", Qt::CaseInsensitive) == 0;
}

void Fallo(QString* motivo, const QString& texto) {
  ERR_clear_error();
  if (motivo) *motivo = texto;
}

}  // namespace

std::vector<Certificado> Listar(const QString& carpeta) {
  CargarProveedores();
  std::vector<Certificado> lista;
  QSet<QByteArray> vistos;
  const auto anadir = [&](X509* x, const QString& fichero) {
    const QString nombre = NombreComun(x);
    const QByteArray der = Der(x);
    if (nombre.isEmpty() || der.isEmpty() || vistos.contains(der)) return;
    vistos.insert(der);
    lista.push_back({nombre, fichero, der});
  };
  const QDir dir(carpeta);
  if (carpeta.isEmpty() || !dir.exists()) return lista;
  for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name)) {
    if (!EsPkcs12(fi)) continue;
    const P12 p12 = LeerP12(LeerFichero(fi.filePath()));
    if (!p12) continue;
    for (const auto& x : Ofrecidos(fi.filePath(), p12.get())) anadir(x.get(), fi.filePath());
  }
  return lista;
}

std::optional<Identidad> Abrir(const QString& fichero, const QString& clave, QString* motivo) {
  CargarProveedores();
  const P12 p12 = LeerP12(LeerFichero(fichero));
  if (!p12) {
    Fallo(motivo, QStringLiteral("No se ha podido leer el certificado ") + fichero + u'.');
    return std::nullopt;
  }
  QByteArray pass = clave.toUtf8();
  EVP_PKEY* k = nullptr;
  X509* c = nullptr;
  STACK_OF(X509)* ca = nullptr;
  const bool macOk = !PKCS12_mac_present(p12.get()) || PKCS12_verify_mac(p12.get(), pass.constData(), -1) ||
                     (pass.isEmpty() && PKCS12_verify_mac(p12.get(), nullptr, 0));
  const bool ok = macOk && PKCS12_parse(p12.get(), pass.constData(), &k, &c, &ca);
  OPENSSL_cleanse(pass.data(), size_t(pass.size()));
  ClavePtr claveP(k);
  X509Ptr cert(c);
  std::unique_ptr<STACK_OF(X509), LiberarCadena> cadena(ca);
  if (!macOk) {
    Fallo(motivo, QStringLiteral("La contraseña del certificado no es correcta."));
    return std::nullopt;
  }
  if (!ok || !claveP || !cert || X509_check_private_key(cert.get(), claveP.get()) != 1) {
    Fallo(motivo, QStringLiteral("El fichero ") + fichero + QStringLiteral(" no contiene un certificado con su clave privada."));
    return std::nullopt;
  }
  // The certificate must be the one the list offered for this file.
  const std::vector<X509Ptr> ofrecidos = Ofrecidos(fichero, p12.get());
  const QByteArray der = Der(cert.get());
  if (!ofrecidos.empty() &&
      std::none_of(ofrecidos.begin(), ofrecidos.end(), [&](const X509Ptr& x) { return Der(x.get()) == der; })) {
    Fallo(motivo, QStringLiteral("El certificado que se ofrecía para ") + fichero +
                      QStringLiteral(" no es el que el fichero contiene."));
    return std::nullopt;
  }
  Identidad id;
  id.nombre = NombreComun(cert.get());
  id.certificado = Pem(cert.get());
  {
    BioPtr bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_PrivateKey(bio.get(), claveP.get(), nullptr, nullptr, 0, nullptr, nullptr);
    char* datos = nullptr;
    const long n = BIO_get_mem_data(bio.get(), &datos);
    id.clave = QByteArray(datos, int(n));
    OPENSSL_cleanse(datos, size_t(n));
  }
  for (int i = 0; cadena && i < sk_X509_num(cadena.get()); ++i) id.cadena << Pem(sk_X509_value(cadena.get(), i));
  ERR_clear_error();
  return id;
}

}  // namespace vex::certs
