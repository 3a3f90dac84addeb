#include "tests/support/proveedor_simulado.h"

#include <QFile>
#include <QTemporaryDir>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <zip.h>

#include "shell/configuracion.h"
#include "shell/globales.h"
#include "tests/support/nucleo/carpetas.h"

namespace vex::prueba {

struct ProveedorSimulado::Clave {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> k{EVP_EC_gen("P-256"), &EVP_PKEY_free};
};

ProveedorSimulado::ProveedorSimulado(const QString& campana, const QString& prefijo)
    : campana_(campana),
      prefijo_(prefijo),
      ca_(std::make_unique<CaPrueba>()),
      servidor_(std::make_unique<ServidorHttpsPrueba>(ca_->EmitirServidor())),
      clave_(std::make_unique<Clave>()) {}

ProveedorSimulado::~ProveedorSimulado() = default;

QByteArray ProveedorSimulado::Ruta(const QString& fichero) const {
  return ("/version/" + campana_ + "/" + fichero).toUtf8();
}

void ProveedorSimulado::ApuntarAjustes(const QString& carpeta) const {
  ca_->Guardar(carpeta + "ca_proveedor.pem");
  Carpetas::Escribir(carpeta + "clave_proveedor.pem", ClavePublica());
  GrabarIni(FicheroIniGeneral, "Proveedor", "HostWeb", Host());
  GrabarIni(FicheroIniGeneral, "Red", "CAConfianza", carpeta + "ca_proveedor.pem");
  GrabarIni(FicheroIniGeneral, "Actualizaciones", "ClavePublica", carpeta + "clave_proveedor.pem");
}

QByteArray ProveedorSimulado::ClavePublica() const {
  std::unique_ptr<BIO, decltype(&BIO_free)> b(BIO_new(BIO_s_mem()), &BIO_free);
  PEM_write_bio_PUBKEY(b.get(), clave_->k.get());
  char* d = nullptr;
  const long n = BIO_get_mem_data(b.get(), &d);
  return QByteArray(d, int(n));
}

QByteArray ProveedorSimulado::Firmar(const QByteArray& datos) const {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> c(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  size_t n = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(datos.constData());
  EVP_DigestSignInit(c.get(), nullptr, EVP_sha256(), nullptr, clave_->k.get());
  EVP_DigestSign(c.get(), nullptr, &n, p, size_t(datos.size()));
  QByteArray f(int(n), '\0');
  EVP_DigestSign(c.get(), reinterpret_cast<unsigned char*>(f.data()), &n, p, size_t(datos.size()));
  f.resize(int(n));
  return f;
}

void ProveedorSimulado::Servir(const QString& fichero, int estado, const QByteArray& cuerpo, bool sinFin) {
  servidor_->Responder("GET", Ruta(fichero), [estado, cuerpo, sinFin](const PeticionRecibida&) {
    RespuestaSimulada r{estado, {}, cuerpo};
    r.sinFin = sinFin;
    return r;
  });
}

void ProveedorSimulado::PaginaVersion(const QByteArray& texto) { Servir("vex" + prefijo_ + ".txt", 200, texto); }
void ProveedorSimulado::PaginaVersionSinRespuesta() { Servir("vex" + prefijo_ + ".txt", 200, {}, true); }

void ProveedorSimulado::Programa(const QByteArray& datos, std::optional<QByteArray> firma) {
  const QString exe = "vex" + prefijo_ + ".exe";
  Servir(exe, 200, datos);
  const QByteArray f = firma.value_or(Firmar(datos));
  Servir(exe + ".sig", f.isEmpty() ? 404 : 200, f);
}

void ProveedorSimulado::ProgramaPaginaError() {
  Servir("vex" + prefijo_ + ".exe", 200,
         "<html><head><title>No encontrado</title></head><body>No existe la p&aacute;gina</body></html>");
}

void ProveedorSimulado::Zip(const QByteArray& zip) { Servir("vex" + prefijo_ + ".zip", 200, zip); }

QByteArray ProveedorSimulado::CrearZip(const QList<QPair<QByteArray, QByteArray>>& entradas) {
  QTemporaryDir dir;
  const QByteArray ruta = QFile::encodeName(dir.path() + "/a.zip");
  int error = 0;
  zip_t* z = zip_open(ruta.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!z) return {};
  for (const auto& e : entradas) {
    // The buffers stay alive until zip_close has written them.
    zip_source_t* s = zip_source_buffer(z, e.second.constData(), zip_uint64_t(e.second.size()), 0);
    if (!s || zip_file_add(z, e.first.constData(), s, ZIP_FL_ENC_UTF_8) < 0) zip_source_free(s);
  }
  if (zip_close(z) != 0) {
    zip_discard(z);
    return {};
  }
  return Carpetas::Leer(dir.path() + "/a.zip");
}

}  // namespace vex::prueba
