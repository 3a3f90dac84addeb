#include "platform/process/lanzador.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace vex {

namespace {

// xdg-email hands the message to the mail program and returns; a mail program started afresh
// may keep it until the user closes it, and then the message is already in front of the user.
constexpr int kEsperaCorreoMs = 10000;

int CodigoXdgEmail(int salida) {
  switch (salida) {
    case 0: return mapi::Exito;
    case 1: return mapi::ParametroIncorrecto;   // syntax error
    case 2: return mapi::AdjuntoNoEncontrado;   // a file does not exist
    case 3: return mapi::SinLibreria;           // a required tool was not found
    case 5: return mapi::FalloAperturaAdjunto;  // no permission to read a file
    default: return mapi::Fallo;                // the action failed
  }
}

class LanzadorEscritorio : public ServicioLanzador {
 public:
  qint64 Iniciar(const QString& programa, const QStringList& argumentos) override {
    qint64 pid = 0;
    return QProcess::startDetached(programa, argumentos, {}, &pid) ? pid : 0;
  }

  qint64 MostrarTexto(const QString&, const QString& ruta) override { return Iniciar(QStringLiteral("xdg-open"), {ruta}); }

  bool Abrir(const QUrl& direccion) override { return QDesktopServices::openUrl(direccion); }

  int Correo(const MensajeCorreo& m) override {
    for (const QString& a : m.adjuntos)
      if (!QFileInfo(a).isFile()) return mapi::AdjuntoNoEncontrado;
    QStringList args;
    for (const Destinatario& d : m.destinatarios) {
      if (d.clase == mapi::Copia) args << QStringLiteral("--cc");
      else if (d.clase == mapi::CopiaOculta) args << QStringLiteral("--bcc");
      args << d.direccion;
    }
    // Options after the plain recipients: xdg-email takes them anywhere.
    if (!m.asunto.isEmpty()) args << QStringLiteral("--subject") << m.asunto;
    if (!m.cuerpo.isEmpty()) args << QStringLiteral("--body") << m.cuerpo;
    for (const QString& a : m.adjuntos) args << QStringLiteral("--attach") << a;

    auto* p = new QProcess;
    p->setStandardInputFile(QProcess::nullDevice());
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    p->start(QStringLiteral("xdg-email"), args);
    if (!p->waitForStarted(-1)) {
      delete p;
      return mapi::SinLibreria;
    }
    QEventLoop bucle;
    QObject::connect(p, &QProcess::finished, &bucle, &QEventLoop::quit);
    QTimer::singleShot(kEsperaCorreoMs, &bucle, &QEventLoop::quit);
    if (p->state() != QProcess::NotRunning) bucle.exec(QEventLoop::ExcludeUserInputEvents);
    if (p->state() != QProcess::NotRunning) {
      QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
      return mapi::Exito;
    }
    const int codigo = p->exitStatus() == QProcess::NormalExit ? CodigoXdgEmail(p->exitCode()) : mapi::Fallo;
    delete p;
    return codigo;
  }
};

std::unique_ptr<ServicioLanzador>& Actual() {
  static std::unique_ptr<ServicioLanzador> s = std::make_unique<LanzadorEscritorio>();
  return s;
}

}  // namespace

std::unique_ptr<ServicioLanzador> InstalarLanzador(std::unique_ptr<ServicioLanzador> s) {
  if (!s) s = std::make_unique<LanzadorEscritorio>();
  std::swap(Actual(), s);
  return s;
}

ServicioLanzador& Lanzador() { return *Actual(); }

QUrl DireccionMailto(const MensajeCorreo& m) {
  // Every value fully percent-encoded: "&", "=", "+" and line breaks reach the message as typed.
  QStringList para, campos;
  const auto campo = [&campos](const char* clave, const QString& valor) {
    campos << QString::fromLatin1(clave) + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(valor));
  };
  for (const Destinatario& d : m.destinatarios) {
    if (d.clase == mapi::Copia) campo("cc", d.direccion);
    else if (d.clase == mapi::CopiaOculta) campo("bcc", d.direccion);
    else para << d.direccion;
  }
  if (!m.asunto.isEmpty()) campo("subject", m.asunto);
  if (!m.cuerpo.isEmpty()) campo("body", m.cuerpo);
  for (const QString& a : m.adjuntos) campo("attachment", QUrl::fromLocalFile(a).toString(QUrl::FullyEncoded));
  QUrl u;
  u.setScheme(QStringLiteral("mailto"));
  u.setPath(para.join(u','), QUrl::DecodedMode);
  if (!campos.isEmpty()) u.setQuery(campos.join(u'&'), QUrl::StrictMode);
  return u;
}

}  // namespace vex
