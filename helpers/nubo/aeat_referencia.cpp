#include "helpers/nubo/aeat_referencia.h"

#include <QCryptographicHash>
#include <limits>

#include "editions/edicion.h"
#include "platform/base/ansi.h"
#include "platform/base/error.h"
#include "platform/base/textos.h"
#include "platform/net/https.h"
#include "platform/ui/mensajes.h"

namespace vex::nubo {

namespace {

// The answer's positions were 16-bit numbers: a tag found beyond them could not be taken.
constexpr qsizetype kPosicionMaxima = 32767;

// The text between the first abre and the first cierra; nothing when abre is absent.
std::optional<QString> Entre(const QString& t, QStringView abre, QStringView cierra) {
  const qsizetype p = t.indexOf(abre);
  if (p < 0) return std::nullopt;
  const qsizetype inicio = p + abre.size();
  if (inicio + 1 > kPosicionMaxima) throw Error(err::Desbordamiento, DescripcionError(err::Desbordamiento));
  const qsizetype q = t.indexOf(cierra);
  if (q + 1 > kPosicionMaxima) throw Error(err::Desbordamiento, DescripcionError(err::Desbordamiento));
  if (q < inicio) throw Error(err::LlamadaNoValida, DescripcionError(err::LlamadaNoValida));
  return t.mid(inicio, q - inicio);
}

// A whole number between blanks; 0 for anything else.
qint16 Codigo(const QString& texto) {
  const QString t = Recortar(texto);
  qsizetype i = (t.startsWith(u'-') || t.startsWith(u'+')) ? 1 : 0;
  if (i >= t.size()) return 0;
  for (qsizetype j = i; j < t.size(); ++j)
    if (!t[j].isDigit() || t[j].unicode() > 127) return 0;
  bool ok = false;
  const qlonglong v = t.toLongLong(&ok);
  if (!ok || v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max())
    throw Error(err::Desbordamiento, DescripcionError(err::Desbordamiento));
  return qint16(v);
}

}  // namespace

QString RutaDescarga() {
  return QStringLiteral("/wlpl/DFPA-D182/SvDesDF%1Pei").arg(EdicionActual().ejercicio % 100, 2, 10, QChar(u'0'));
}

QString ConsultaDescarga(const QString& nif, const QString& pdp) {
  QString valor;
  for (const char c : AAnsi(nif)) {
    const auto b = static_cast<unsigned char>(c);
    if (b > 0x20 && b < 0x7F && b != '&' && b != '=' && b != '#' && b != '%' && b != '+')
      valor += QChar(b);
    else
      valor += QStringLiteral("%%1").arg(b, 2, 16, QChar(u'0')).toUpper();
  }
  return QStringLiteral("nif=") + valor + QStringLiteral("&pdp=") + pdp;
}

QString CreateSHA512HashString(const QString& texto) {
  return QString::fromLatin1(QCryptographicHash::hash(AAnsi(texto), QCryptographicHash::Sha512).toHex());
}

QByteArray CuerpoReferencia(const QString& nif, const QString& referencia) {
  return CuerpoReferenciaComoEsta(nif, referencia.toUpper());
}

QByteArray CuerpoReferenciaComoEsta(const QString& nif, const QString& referencia) {
  const QString digesto = CreateSHA512HashString(referencia).toUpper();
  return AAnsi(QStringLiteral("nif=") + CodificarUrl(nif.toUpper()) + QStringLiteral("&refRenta=") +
               CodificarUrl(digesto) + QStringLiteral("&IDIOMA=") + CodificarUrl(QStringLiteral("I")));
}

bool HayErroresDLL(const QString& respuesta, qint16& codigo, QString& descripcion) {
  codigo = 0;
  descripcion.clear();
  if (respuesta.isEmpty()) return true;
  const QString t = respuesta.toLower();
  if (t.contains(u"<status>0</status>")) return false;
  try {
    if (const auto c = Entre(t, u"<codigo>", u"</codigo>")) codigo = Codigo(*c);
    if (auto d = Entre(t, u"<descripcion>", u"</descripcion>")) {
      if (!d->isEmpty()) (*d)[0] = (*d)[0].toUpper();
      descripcion = *d;
    }
  } catch (const Error& e) {
    MsgBox(e.descripcion(), mb::Informacion, QStringLiteral("Error = ") + QString::number(e.numero()));
  }
  return true;
}

void MsgBoxError(int codigo, const QString& descripcion, const QString& titulo) {
  PunteroNormal();
  QString texto = QStringLiteral(
      "Se ha detectado un error al acceder a la página web o en los datos informados.\n"
      "Verifique si el Nif o el Nº de Referencia son los correctos.");
  if (codigo > 0)
    texto += QStringLiteral("\n\nError:  ") + QString::number(codigo) + QStringLiteral(" - ") + descripcion + u'\n';
  MsgBox(texto, mb::Informacion, titulo);
}

QString PostInfoDLL(net::SesionHttps& sesion, const QString& host, const QString& ruta, const QByteArray& cuerpo) {
  net::Peticion p;
  p.metodo = "POST";
  p.direccion = net::DireccionHttps(host, ruta);
  p.cabeceras = {{"Content-Type", "application/x-www-form-urlencoded"}};
  p.cuerpo = cuerpo;
  p.agente = "MyBrowser";
  p.trozo = 4096;
  const net::Respuesta r = sesion.Enviar(p);
  return r.recibida ? Recortar(DesdeAnsi(r.cuerpo)) : QString();
}

QByteArray DescargarUrl(net::SesionHttps& sesion, const QString& host, const QString& ruta, const QString& consulta) {
  PunteroEspera();
  net::Peticion p;
  p.direccion = net::DireccionHttps(host, ruta, consulta);
  p.agente = "Nubo" + EdicionActual().Campana().toLatin1();
  p.trozo = 65536;
  QByteArray texto;
  const char* paso = nullptr;
  if (!p.direccion.isValid()) {
    paso = "Información (InternetOpen)";
  } else {
    const net::Respuesta r = sesion.Enviar(p);
    if (r.recibida) texto = r.cuerpo;
    else if (!r.cancelada) paso = "Información (InternetOpenUrl)";
  }
  if (paso) {
    PunteroNormal();
    MsgBox(QStringLiteral("No se puede acceder a la conexión de Internet."), mb::Informacion, QString::fromUtf8(paso));
  }
  qsizetype i = 0, j = texto.size();
  while (i < j && texto[i] == ' ') ++i;
  while (j > i && texto[j - 1] == ' ') --j;
  PunteroNormal();
  return texto.mid(i, j - i);
}

}  // namespace vex::nubo
