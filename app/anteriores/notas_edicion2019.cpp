#include "app/anteriores/notas_edicion2019.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>

#include "app/anteriores/barras_imagen.h"
#include "entry/engine/pantalla_mnt.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/etiqueta_pulsable.h"
#include "shell/form_inicializar.h"

namespace vex {

namespace {

constexpr int kAncho = 8400, kAlto = 5400, kLado = 570;

QRect Twips(int x, int y, int w, int h) { return QRect(Pixeles(x), Pixeles(y), Pixeles(w), Pixeles(h)); }

}  // namespace

NotasEdicion2019::NotasEdicion2019(const QString& nota, const EntradaAbierta* entrada, QWidget* padre)
    : QDialog(padre), nota_(nota), entrada_(entrada) {
  setObjectName(QStringLiteral("Notas"));
  setWindowTitle(QStringLiteral("Notas"));
  setFixedSize(Pixeles(kAncho), Pixeles(kAlto));
  // The shape first: it lies behind the label.
  shCod_ = new Shape(this);
  shCod_->setObjectName(QStringLiteral("ShCod"));
  lbCodigo_ = new QLabel(this);
  lbCodigo_->setObjectName(QStringLiteral("LbCodigo"));
  lbCodigo_->setGeometry(Twips(240, 300, 7800, 300));
  lbCodigo_->setAutoFillBackground(true);
  cmp_ = new QPlainTextEdit(this);
  cmp_->setObjectName(QStringLiteral("Cmp_0"));
  cmp_->setGeometry(Twips(240, 840, kAncho - 480, kAlto - kAltoBanda - 840 - 180));
  cmp_->installEventFilter(this);
  // The pictures on the band's black, save left of exit.
  const int arriba = kAlto - kAltoBanda + (kAltoBanda - kLado) / 2;
  for (int i : {0, 1}) {
    auto* im = new QLabel(this);
    im->setObjectName(QStringLiteral("ImOp_%1").arg(i));
    im->move(Pixeles(kAncho - 240 - kLado - i * (kLado + 120)), Pixeles(arriba));
    auto* lb = new EtiquetaPulsable(i == 0 ? QStringLiteral("Salir") : QStringLiteral("Aceptar"), this);
    lb->setObjectName(QStringLiteral("LbOp_%1").arg(i));
    lb->alPulsar = [this, i] { LbOp_Click(i); };
  }

  // Load.
  FormInicializar(*this, 0, 0, true, true);
  lbCodigo_->clear();
  DibujarBarraNotas();
  const QRect g = lbCodigo_->geometry();
  shCod_->setGeometry(g.x() + Pixeles(100), g.y() - Pixeles(60), g.width(), g.height() + Pixeles(120));
  lbCodigo_->setFont(QFont(QStringLiteral("Arial"), 10));
  FijarColorTexto(*lbCodigo_, Qt::black);
  FijarColorFondo(*lbCodigo_, QColor(240, 170, 49));
  shCod_->FijarFondoOpaco(true);
  shCod_->FijarColorFondo(QColor(255, 212, 155));
  shCod_->FijarColorBorde(QColor(252, 238, 213));
}

void NotasEdicion2019::DibujarBarraNotas() {
  const QPixmap dibujos[] = {ImagenOperacion(0), ImagenOperacion(2)};
  for (int i : {0, 1}) {
    auto* im = findChild<QLabel*>(QStringLiteral("ImOp_%1").arg(i));
    auto* lb = findChild<QLabel*>(QStringLiteral("LbOp_%1").arg(i));
    im->setPixmap(dibujos[i]);
    im->resize(dibujos[i].size());
    lb->setGeometry(im->x(), im->y(), Pixeles(kLado), Pixeles(kLado));
    lb->clear();
    lb->setCursor(Qt::WhatsThisCursor);
    lb->raise();
  }
  update();
}

void NotasEdicion2019::paintEvent(QPaintEvent* e) {
  QDialog::paintEvent(e);
  QPainter g(this);
  const int arriba = height() - Pixeles(kAltoBanda);
  // Line i at x = 100 + i twips in grey 255 - i; where several fall in one pixel column the last
  // one drawn is what shows.
  for (int i = 0; i <= 255; ++i) {
    const int x = Pixeles(kInicioDegradado + i);
    g.setPen(QColor(255 - i, 255 - i, 255 - i));
    g.drawLine(x, arriba, x, height() - 1);
  }
  const int negro = Pixeles(kInicioNegro);
  g.fillRect(QRect(negro, arriba, width() - negro, height() - arriba), Qt::black);
}

void NotasEdicion2019::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Once per showing: a later activation (after a message, or from another program) keeps
  // what the user has typed.
  lbCodigo_->setText(TituloContribuyente(entrada_));
  cmp_->setPlainText(nota_);
}

QString NotasEdicion2019::Texto() const { return cmp_->toPlainText(); }

void NotasEdicion2019::LbOp_Click(int indice) {
  if (indice == 1) {
    nota_ = Texto();
    accept();
  } else if (indice == 0) {
    reject();
  }
}

namespace {
bool EsCtrlA(const QKeyEvent& k) {
  return k.key() == Qt::Key_A && (k.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}
}  // namespace

void NotasEdicion2019::keyPressEvent(QKeyEvent* e) {
  // Esc cancels (the dialog's own), Ctrl+A accepts.
  if (EsCtrlA(*e)) {
    LbOp_Click(1);
    return;
  }
  QDialog::keyPressEvent(e);
}

bool NotasEdicion2019::eventFilter(QObject* o, QEvent* e) {
  // Ctrl+A accepts also in the text, where it would select everything.
  if (o == cmp_ && (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress)) {
    if (EsCtrlA(*static_cast<QKeyEvent*>(e))) {
      e->accept();
      if (e->type() == QEvent::KeyPress) LbOp_Click(1);
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

bool EditarNotaEdicion2019(QString& nota, const EntradaAbierta* entrada) {
  NotasEdicion2019 d(nota, entrada);
  MostrarModal(d);
  if (d.result() != QDialog::Accepted) return false;
  nota = d.Texto();
  return true;
}

}  // namespace vex
