#include "agency/validar_pat_aeat.h"

#include <QLineEdit>

#include "entry/engine/campos.h"
#include "entry/engine/entrada_abierta.h"
#include "platform/base/bloqueo.h"
#include "platform/base/error.h"
#include "platform/base/texto_es.h"
#include "platform/base/textos.h"
#include "platform/jet/dao.h"
#include "platform/net/ajustes_red.h"
#include "platform/net/https.h"
#include "shell/bases_datos.h"
#include "shell/configuracion.h"
#include "shell/globales.h"

namespace vex {

namespace {

const QString kConyuge = QStringLiteral("Cónyuge");

// Register form fields read for the reference.
constexpr int kCampoCodigo = 0, kCampoNif = 19, kCampoBorradorDeclarante = 67, kCampoBorradorConyuge = 68,
              kCampoFechaValidez = 83;

QString CampoFicha(const QWidget& ficha, int indice) {
  const QLineEdit* c = vex::Cmp(ficha, indice);
  return c ? c->text() : QString();
}

// A stored validity date as the register shows it; any other value as its text.
QString TextoFecha(const jet::Valor& v) {
  if (v.clase() == jet::Valor::Clase::Fecha) return FormatoFecha(v.AsDate(), u"dd-mm-yyyy");
  return Recortar(v.Texto());
}

bool MismoNif(const QString& a, const QString& b) { return Recortar(a).compare(Recortar(b), Qt::CaseInsensitive) == 0; }

// The spouse rows of a code (any code when empty): code, NIF and validity date.
struct FilaConyuge {
  QString codigo, nif, fecha;
};
std::vector<FilaConyuge> Conyuges(const QString& codigo) {
  const QString sql = QStringLiteral("SELECT Codigo, Nif, FechaValidezNIF FROM MiembrosUF WHERE Parentesco = ?") +
                      (codigo.isEmpty() ? QString() : QStringLiteral(" AND Codigo = ?"));
  jet::Parametros valores{kConyuge};
  if (!codigo.isEmpty()) valores.push_back(codigo);
  jet::Recordset rs = BDRenta.OpenRecordset(sql, jet::dbOpenSnapshot, 0, valores);
  std::vector<FilaConyuge> filas;
  for (; !rs.Eof(); rs.MoveNext())
    filas.push_back({Recortar(rs.Field(QStringLiteral("Codigo")).Texto()), rs.Field(QStringLiteral("Nif")).Texto(),
                     TextoFecha(rs.Field(QStringLiteral("FechaValidezNIF")))});
  return filas;
}

}  // namespace

QByteArray PostInfoDLL(const QString& host, const QString& ruta, const QString& cuerpo) {
  const net::AjustesRed red = net::LeerAjustesRed(RutaIni(FicheroIniGeneral));
  net::OpcionesHttps opciones;
  opciones.ficheroCA = red.ficheroCA;
  net::SesionHttps sesion(opciones);
  net::Peticion p;
  p.metodo = "POST";
  p.direccion = net::DireccionHttps(host, ruta);
  p.cabeceras = {{"Content-Type", "application/x-www-form-urlencoded"}};
  p.cuerpo = cuerpo.toLatin1();
  p.agente = "MyBrowser";
  p.trozo = 4096;
  const net::Respuesta r = sesion.Enviar(p);
  // The session gives a transfer that failed or was cut short as nothing received.
  return r.recibida ? r.cuerpo : QByteArray();
}

ClaseRespuesta ClaseDeRespuesta(const QByteArray& respuesta) {
  qsizetype i = 0;
  while (i < respuesta.size() && respuesta[i] == ' ') ++i;
  if (i == respuesta.size()) return ClaseRespuesta::Ninguna;
  return respuesta.mid(i, 4) == "%PDF" ? ClaseRespuesta::Pdf : ClaseRespuesta::Errores;
}

QString GrabarRespuesta(const QString& nombre, const QByteArray& respuesta) {
  const QString ruta = DirectorioTemporal() + nombre;
  // A viewer of the program's that still has the earlier answer open holds its lock (70); a
  // file that cannot be written otherwise is no viewer's lock and goes to the error report.
  // Not synced: the agency answers again when asked again.
  try {
    ReemplazarFichero(ruta, respuesta, Durabilidad::Proceso);
  } catch (const Error& e) {
    throw Error(e.numero(), DescripcionError(e.numero()), ruta);
  }
  return ruta;
}

ReferenciaTitular RetornaNumRef(const EntradaAbierta& entrada, const QString& nif) {
  ReferenciaTitular r;
  const QWidget* ficha = &entrada.Formulario();
  if (MismoNif(nif, CampoFicha(*ficha, kCampoNif))) {
    r.referencia = Recortar(CampoFicha(*ficha, kCampoBorradorDeclarante));
    r.fecha = Recortar(CampoFicha(*ficha, kCampoFechaValidez));
    return r;
  }
  for (const FilaConyuge& c : Conyuges(Recortar(CampoFicha(*ficha, kCampoCodigo)))) {
    if (!MismoNif(nif, c.nif)) continue;
    r.referencia = Recortar(CampoFicha(*ficha, kCampoBorradorConyuge));
    r.fecha = c.fecha;
    break;
  }
  return r;
}

ReferenciaTitular RetornaNumRefSQL(const QString& codigo, const QString& nif) {
  ReferenciaTitular r;
  const auto contribuyente = [](const QString& k) {
    return BDGeneral.OpenRecordset(
        QStringLiteral("SELECT BorradorDeclarante, BorradorConyuge, FechaValidezNIF, NIF FROM Contribuyentes WHERE Codigo = ?"),
        jet::dbOpenSnapshot, 0, {k});
  };
  jet::Recordset rs = contribuyente(codigo);
  if (!rs.Eof()) {
    if (MismoNif(nif, rs.Field(QStringLiteral("NIF")).Texto())) {
      r.referencia = Recortar(rs.Field(QStringLiteral("BorradorDeclarante")).Texto());
      r.fecha = TextoFecha(rs.Field(QStringLiteral("FechaValidezNIF")));
    } else {
      r.referencia = Recortar(rs.Field(QStringLiteral("BorradorConyuge")).Texto());
      const std::vector<FilaConyuge> conyuges = Conyuges(codigo);
      if (!conyuges.empty()) r.fecha = conyuges.front().fecha;
    }
    return r;
  }
  for (const FilaConyuge& c : Conyuges({})) {
    if (!MismoNif(nif, c.nif)) continue;
    r.fecha = c.fecha;
    jet::Recordset titular = contribuyente(c.codigo);
    if (!titular.Eof()) r.referencia = Recortar(titular.Field(QStringLiteral("BorradorConyuge")).Texto());
    break;
  }
  return r;
}

QString FechaOSoporteParaVisor(const QString& texto) {
  const QString t = Recortar(texto);
  const std::optional<QDate> f = FechaDesdeTexto(t);
  return f && f->isValid() ? FormatoFecha(*f, u"yyyy-mm-dd") : t;
}

}  // namespace vex
