/*
 * Files a return in one pass. The file's bytes are read once; their decoded text gives the data to
 * confirm, while the bytes themselves go into the JSON request. The confirmation dialog receives
 * its data as one CRLF-joined text and hands back an optional: none stops the filing, while an
 * empty text goes on without an NRC. The answer travels through a file in the temporary folder,
 * and from there it is recorded in the register or, if that fails, copied to the data folder.
 * Exceptions end in the single handler of the last function.
 */
#include "agency/presentacion_directa.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "agency/kwo_json.h"
#include "agency/modelos_presentados.h"
#include "editions/edicion.h"
#include "platform/base/ansi.h"
#include "platform/base/bloqueo.h"
#include "platform/base/error.h"
#include "platform/base/informe_errores.h"
#include "platform/base/texto_es.h"
#include "platform/json/json.h"
#include "platform/net/ajustes_red.h"
#include "platform/net/https.h"
#include "platform/ui/ajuste.h"
#include "platform/ui/mensajes.h"
#include "shell/configuracion.h"
#include "shell/consultas.h"
#include "shell/ficheros.h"
#include "shell/ficheros_aeat.h"
#include "shell/form_inicializar.h"
#include "shell/globales.h"
#include "shell/internet.h"
#include "shell/sistema.h"
#include "shell/xml_texto.h"

namespace vex {

namespace {

const QString kCaption = QStringLiteral("Presentación Directa");

QString SinSaltos(QString t) {
  t.remove(u'\t');
  t.remove(u'\r');
  t.remove(u'\n');
  return t;
}

QString Importe(double v) { return FormatoNumero(v, u"#,##0.00"); }

// Only letters and digits of a text that names a file (the receipt number comes from the server).
QString ParaNombre(const QString& t) {
  // The filter drops separators, dots and spaces, so the result cannot change the folder of the
  // path it is put into: "AB-12/3" gives "AB123". A text without letters or digits gives an empty
  // one.
  QString r;
  for (const QChar c : t)
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) r += c;
  return r;
}

// What the user is told of an accepted filing: the receipt data the register keeps, those the
// answer brings.
QString AvisoPresentada(const QString& respuesta) {
  // Looks up "key=" in the answer; a blank result means that its line is left out of the message.
  const auto valor = [&respuesta](const char* clave) {
    return ValorIdRespuesta(QLatin1String(clave) + u'=', respuesta).trimmed();
  };
  QString aviso = QStringLiteral("La AEAT ha aceptado la presentación de la declaración.\n");
  const QString justificante = valor("Justificante");
  if (!justificante.isEmpty()) aviso += QStringLiteral("\nJustificante: ") + justificante;
  const QString fecha = valor("Fecha"), hora = valor("Hora");
  if (!fecha.isEmpty()) aviso += QStringLiteral("\nFecha: ") + FechaRespuesta(fecha);
  // The time shares the date's line when there is a date and starts its own line otherwise.
  if (!hora.isEmpty()) aviso += (fecha.isEmpty() ? QStringLiteral("\nHora: ") : QStringLiteral("  Hora: ")) + hora;
  const QString nrc = valor("NRCPago");
  if (!nrc.isEmpty()) aviso += QStringLiteral("\nNRC del pago: ") + nrc;
  const QString importe = valor("ImporteAIngresar");
  if (!importe.isEmpty()) aviso += QStringLiteral("\nImporte a ingresar: ") + importe;
  // When the answer brings none of the data, this removes the line break left after the first
  // sentence.
  return aviso.trimmed();
}

}  // namespace

// Both models end in the same payment codes, so the payment form and the need for an NRC are
// decided once, below, from codigoPago alone.
DatosPresentacion LeerDatosPresentacion(const QString& texto, const QString& modelo) {
  DatosPresentacion d;
  if (modelo == u"714") {
    d.declaracion = QStringLiteral("Individual");
    const qsizetype p = texto.indexOf(QStringLiteral("<T71411000>"));
    if (p >= 0) {
      // Offsets count from the "<" of the mark and hold only on text already stripped of TAB, CR
      // and LF. The 13 digits are cents: "0000000012345" gives 12345 / 100 = 123.45. A blank
      // amount leaves importe empty instead of showing zero.
      const QString cifras = texto.mid(p + 90, 13);
      if (!cifras.trimmed().isEmpty()) d.importe = Importe(Val(cifras) / 100.0);
      d.codigoPago = texto.mid(p + 103, 1) == u"2" ? QStringLiteral("I") : QStringLiteral("U");
      // Tested after the payment character because it overrides it: a zero quota is "N" even where
      // position 103 holds "2", so no NRC is asked for.
      if (texto.mid(p + 138, 1) == u"1") d.codigoPago = QStringLiteral("N");
    } else {
      d.codigoPago = QStringLiteral("U");
    }
  } else {
    d.declaracion = texto.contains(QStringLiteral("<INDV>1</INDV>")) ? QStringLiteral("Individual")
                                                                      : QStringLiteral("Conjunta");
    QString importe = ValorElementoXml(texto, QStringLiteral("RESINGDEV"));
    // The last tag present wins, so RESCOMP prevails over RESREC, and RESREC over ING_IMPORTE_PF1.
    // Presence is what counts: a tag found with a blank value still replaces the earlier amount
    // and leaves importe empty. The order of this list is therefore part of the rule.
    for (const char* tag : {"ING_IMPORTE_PF1", "RESREC", "RESCOMP"})
      if (texto.contains(u'<' + QLatin1String(tag) + u'>')) importe = ValorElementoXml(texto, QLatin1String(tag));
    if (!importe.trimmed().isEmpty()) d.importe = Importe(Val(importe));
    d.codigoPago = ValorElementoXml(texto, QStringLiteral("TIPODECLARACION")).trimmed();
  }
  const QString& c = d.codigoPago;
  // A missing code is shown as a direct debit, though codigoPago itself stays empty. Of all the
  // codes only "I" sets pideNrc, and a code not listed here is shown as it came.
  if (c.isEmpty() || c == u"U") d.formaPago = QStringLiteral("Domiciliación");
  else if (c == u"I") {
    d.formaPago = QStringLiteral("Ingreso en cuenta");
    d.pideNrc = true;
  }
  else if (c == u"N") d.formaPago = QStringLiteral("(Negativa/Resultado cero)");
  else if (c == u"D") d.formaPago = QStringLiteral("Solicitud de devolución");
  else if (c == u"R") d.formaPago = QStringLiteral("Renuncia a la devolución");
  else d.formaPago = c;
  return d;
}

QString CodificarF01(const QByteArray& fichero) {
  static const char kHex[] = "0123456789abcdef";
  QString r;
  // Six characters per byte is the upper bound, since the skipped bytes add nothing.
  r.reserve(fichero.size() * 6);
  for (const char b : fichero) {
    const auto u = static_cast<unsigned char>(b);
    if (u == 9 || u == 13 || u == 10) continue;
    r += QStringLiteral("\\u00");
    r += QChar(kHex[u >> 4]);
    r += QChar(kHex[u & 15]);
  }
  return r;
}

// The members are a list and not a map because the order of the keys has to be kept. F01 gets its
// quotes by hand: passing it through the JSON writer would escape its backslashes a second time.
QString CuerpoPresentacion(const QString& modelo, const QString& nrc, const QByteArray& fichero,
                           const QString& nif, const QString& nombre) {
  // Each value written as the writer writes texts, F01 already made of escapes.
  const QList<std::pair<const char*, QString>> miembros = {
      {"MODELO", json::TextoJson(modelo)},
      {"EJERCICIO", json::TextoJson(EdicionActual().Ejercicio())},
      {"PERIODO", json::TextoJson(QStringLiteral("0A"))},
      {"NRC", json::TextoJson(nrc)},
      {"IDI", json::TextoJson(QStringLiteral("ES"))},
      {"F01", u'"' + CodificarF01(fichero) + u'"'},
      {"FIR", json::TextoJson(QStringLiteral("FirmaBasica"))},
      {"FIRNIF", json::TextoJson(nif)},
      {"FIRNOMBRE", json::TextoJson(nombre)},
  };
  QString r = QStringLiteral("{");
  for (const auto& [clave, valor] : miembros) {
    // Only the opening brace is there before the first member, so no comma goes before it.
    if (r.size() > 1) r += u',';
    r += u'"' + QLatin1String(clave) + QStringLiteral("\":") + valor;
  }
  return r + u'}';
}

PresentacionDir::PresentacionDir(const QString& tag, QWidget* padre) : QDialog(padre), tag_(tag) {
  setObjectName(QStringLiteral("PresentacionDir"));
  setWindowTitle(kCaption);
  resize(Pixeles(7200), Pixeles(4400));
  auto* titulo = new QLabel(QStringLiteral("Se va a proceder al envío de la declaración con los siguientes datos"), this);
  titulo->setGeometry(Pixeles(240), Pixeles(180), Pixeles(6700), Pixeles(300));
  // The order of these labels is the order of the lines in tag_ and of the indices of cmp_: 3 is
  // the amount and 5 the NRC. Changing it means changing showEvent, Presentar and the list built
  // in PresentacionDirecta too.
  const char* rotulos[] = {"Ejercicio", "Modelo", "Declaración", "Importe", "Forma pago", "NRC"};
  const int anchos[] = {700, 1500, 1500, 1800, 4200, 4200};
  // "-" is refused in every field.
  auto* sinGuion = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^-]*")), this);
  for (int i = 0; i < 6; ++i) {
    auto* l = new QLabel(QString::fromUtf8(rotulos[i]), this);
    l->setGeometry(Pixeles(240), Pixeles(720 + i * 480), Pixeles(1500), Pixeles(300));
    cmp_[i] = new QLineEdit(this);
    cmp_[i]->setObjectName(QStringLiteral("Cmp_%1").arg(i));
    cmp_[i]->setGeometry(Pixeles(1800), Pixeles(690 + i * 480), Pixeles(anchos[i]), Pixeles(330));
    // A validator restrains what is typed, not what setText puts in, so the texts loaded by
    // showEvent are shown even if they hold a "-".
    cmp_[i]->setValidator(sinGuion);
    // The return's data are shown to be confirmed; only the NRC is typed.
    cmp_[i]->setReadOnly(i < 5);
    if (i == 3) cmp_[i]->setAlignment(Qt::AlignRight);
    if (i == 5) lbNrc_ = l;
  }
  auto* presentar = new QPushButton(QStringLiteral("&Presentar ..."), this);
  presentar->setObjectName(QStringLiteral("CmOp_0"));
  presentar->setGeometry(Pixeles(3600), Pixeles(3700), Pixeles(1600), Pixeles(420));
  auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  cancelar->setObjectName(QStringLiteral("CmOp_1"));
  cancelar->setGeometry(Pixeles(5400), Pixeles(3700), Pixeles(1600), Pixeles(420));
  connect(presentar, &QPushButton::clicked, this, &PresentacionDir::Presentar);
  connect(cancelar, &QPushButton::clicked, this, &PresentacionDir::reject);
  FormInicializar(*this, 0, 0, true, true);
  AjustarAnchosATextos(*this);
}

// Fills the fields on the first showing only. Qt sends this event again whenever the window is
// shown anew, and a second pass would erase the NRC already typed.
void PresentacionDir::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (activado_) return;
  activado_ = true;
  const QStringList lineas = tag_.split(QStringLiteral("\r\n"));
  // value() gives an empty text for a missing line, so a short tag_ leaves fields blank instead of
  // failing.
  for (int i = 0; i < 6; ++i) cmp_[i]->setText(lineas.value(i));
  const bool nrc = lineas.value(5) == u"?";
  // The "?" is only a signal to ask for the NRC, so it is cleared before the user sees the field.
  cmp_[5]->clear();
  cmp_[5]->setVisible(nrc);
  lbNrc_->setVisible(nrc);
  if (nrc) cmp_[5]->setFocus();
  else findChild<QPushButton*>(QStringLiteral("CmOp_0"))->setFocus();
  PunteroNormal();
}

void PresentacionDir::Presentar() {
  // isHidden() tells whether the field itself was hidden by showEvent, whatever the state of the
  // window around it.
  const bool nrc = !cmp_[5]->isHidden();
  const QString valor = cmp_[5]->text().trimmed();
  if (nrc && valor.isEmpty()) {
    MsgBox(QStringLiteral("Se ha de informar el valor del NRC."), mb::Informacion, QStringLiteral("Información"));
    cmp_[5]->setFocus();
    return;
  }
  // Without an NRC the optional holds an empty text, which the caller must tell apart from no
  // value at all.
  respuesta_ = nrc ? valor : QString();
  accept();
}

// The Cancel button, Esc and closing the window all come through here, so each leaves no answer
// and the caller sends nothing.
void PresentacionDir::reject() {
  respuesta_.reset();
  QDialog::reject();
}

// Checks, confirms, sends and records, in that order. Nothing is posted before the user confirms,
// and the register is written only after a filing reported as correct.
void PresentacionDirecta(QWidget* padre, const QString& lineaSeleccionada, const QString& fichero,
                         const QString& modelo, const CertificadoPresentacion& certificado) {
  try {
    const bool pruebas =
        LeerIni(FicheroIniGeneral, QLatin1String(net::kSeccionAeat), QLatin1String(kClavePresentacionPruebas)) == u"S";
    if (!pruebas && !ComprobarVersionWindows(10)) return;
    const net::AjustesRed red = net::LeerAjustesRed(RutaIni(FicheroIniGeneral));
    if (!HayConexionInternet(QStringLiteral("https://") + red.direccionConexion + u'/')) {
      MsgBox(QStringLiteral("Para acceder a esta opción el ordenador ha de estar conectado a Internet."),
             mb::Informacion, QStringLiteral("Información"));
      return;
    }
    PunteroEspera();
    QFile f(fichero);
    QByteArray contenido;
    if (f.open(QIODevice::ReadOnly)) contenido = f.readAll();
    // The decoded text serves only to read the data shown; the request is built from contenido, so
    // F01 carries the file's own bytes.
    const DatosPresentacion d = LeerDatosPresentacion(SinSaltos(DesdeAnsi(contenido)), modelo);

    // Joined with CRLF because showEvent splits on it. SinSaltos has already taken line breaks out
    // of the file's text, so a value read from it cannot shift the lines after it.
    const QStringList lineas = {EdicionActual().Ejercicio(), modelo,       d.declaracion,
                                d.importe,                   d.formaPago, d.pideNrc ? QStringLiteral("?") : QString()};
    PresentacionDir confirmacion(lineas.join(QStringLiteral("\r\n")), padre);
    PunteroNormal();
    MostrarModal(confirmacion);
    if (!confirmacion.Respuesta()) return;
    const QString nrc = *confirmacion.Respuesta();

    const QString cuerpo =
        CuerpoPresentacion(modelo, nrc, contenido, certificado.nif.trimmed(), certificado.titular.trimmed());
    if (pruebas) MsgBox(QStringLiteral("Pruebas"));
    const QString direccion =
        net::DireccionHttps(pruebas ? red.hostPruebas : red.hostPresentacion, QLatin1String(kRutaPresentacionDirecta))
            .toString();

    const QString respuesta = DirectorioTemporal() + QLatin1String(kFicheroRespuestaJSON);
    kwo::ParametrosKwo p;
    p.transporte = QStringLiteral("HTTP");
    p.utf8 = modelo == u"100" ? QStringLiteral("SI") : QStringLiteral("NO");
    p.certificado = certificado.linea.trimmed();
    p.direccion = direccion;
    p.fichero = respuesta;
    p.cuerpo = cuerpo;
    PunteroEspera();
    kwo::KwoJSON ventana(padre);
    ventana.Fijar(kwo::TextoParametros(p), certificado.fichero);
    const bool presentada = ventana.Ejecutar();
    PunteroNormal();

    // The register needs all three: a filing reported as correct, an answer file that can be
    // reached and at least one byte in it.
    if (!presentada || !FicheroAccesible(respuesta) || QFileInfo(respuesta).size() < 1) return;
    const QString texto = LeerFicheroCompleto(respuesta);
    const QString codigo = lineaSeleccionada.left(13).trimmed();
    if (GuardarModeloPresentado(codigo, modelo, QStringLiteral("0A"), texto)) {
      MsgBox(AvisoPresentada(texto), mb::Informacion, QStringLiteral("Información"));
      return;
    }
    // The answer file is the only copy of the receipt data and the next filing overwrites it.
    const QString copia = RutaDatos + QStringLiteral("RespuestaJSON_") + ParaNombre(codigo) + u'_' +
                          ParaNombre(ValorIdRespuesta(QStringLiteral("Justificante="), texto)) + QStringLiteral(".Kwo");
    // Synced, being the only copy.
    const bool copiada = [&] {
      QFile f(respuesta);
      if (!f.open(QIODevice::ReadOnly)) return false;
      try {
        ReemplazarFichero(copia, f.readAll(), Durabilidad::Disco);
        return true;
      } catch (const Error&) {
        return false;
      }
    }();
    MsgBox(QStringLiteral("La declaración se ha presentado, pero no se ha podido anotar en los modelos presentados.\n") +
               (copiada ? QStringLiteral("La respuesta de la AEAT se ha guardado en el fichero:\n\n") + copia
                        : QStringLiteral("La respuesta de la AEAT está en el fichero:\n\n") + respuesta),
           mb::Exclamacion, QStringLiteral("Información"));
  } catch (const std::exception& ex) {
    // The exception may arrive while the wait pointer is on, so it is restored before the error is
    // shown.
    PunteroNormal();
    TratarError(kCaption, QStringLiteral("Presentacion_Directa()"), ErrorDesde(ex));
  }
}

}  // namespace vex
