#include "results/pre_cal_ded_auto.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <algorithm>

#include "platform/base/texto_es.h"
#include "platform/ui/ajuste.h"
#include "platform/ui/mensajes.h"
#include "results/tablas.h"
#include "shell/colores.h"
#include "shell/form_inicializar.h"

namespace vex {

using namespace resultados;

namespace {

constexpr int kAncho = 760, kFila = 17, kXExterior = 660, kXInterior = 565, kAnchoImporte = 90;
// Caption labels are numbered after the amounts; the page titles after them.
constexpr int kPrimerTitulo = 335;
// Room a window manager takes over a dialog: its title bar and border.
constexpr int kMarcoVentana = 40;

QLabel* Etiqueta(QWidget* padre, int indice, const QString& texto, const QRect& r) {
  auto* l = new QLabel(texto, padre);
  l->setObjectName(QStringLiteral("Lb_") + QString::number(indice));
  l->setGeometry(r);
  return l;
}

// A caption followed by a run of dots that reaches its right edge: the text is the caption alone,
// so that what the caption says is what can be measured, and the dots only fill.
class Guia : public QLabel {
 public:
  Guia(const QString& texto, QWidget* padre) : QLabel(texto, padre) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRect r = contentsRect();
    const QFontMetrics fm(font());
    const QString t = text() + QLatin1Char(' ');
    const int punto = fm.horizontalAdvance(QLatin1Char('.'));
    const int puntos = punto > 0 ? std::max(0, (r.width() - fm.horizontalAdvance(t)) / punto) : 0;
    p.setPen(palette().color(foregroundRole()));
    p.drawText(r, int(Qt::AlignLeft | Qt::AlignVCenter), t + QString(puntos, QLatin1Char('.')));
  }
};

// A page whose longest whole-line caption does not fit in the font shown grows by what it lacks:
// those captions, the right halves, the title and the block headings widen, and the amount
// columns move right together, so that they stay aligned.
void EnsancharPagina(QWidget& pg) {
  constexpr int kXTexto = 10, kAnchoTexto = kXInterior - 16;
  int falta = 0;
  for (QLabel* g : pg.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (!dynamic_cast<Guia*>(g) || g->x() != kXTexto || g->width() != kAnchoTexto) continue;
    const int necesario = AnchoNecesario(*g) + QFontMetrics(g->font()).horizontalAdvance(QStringLiteral(" ..."));
    falta = std::max(falta, necesario - g->width());
  }
  if (falta <= 0) return;
  for (QWidget* w : pg.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (w->x() >= kXTexto + kAnchoTexto) {
      w->move(w->x() + falta, w->y());
    } else if (dynamic_cast<Guia*>(w) ? w->width() == kAnchoTexto || w->x() > kXTexto : w->width() > kAnchoTexto) {
      w->resize(w->width() + falta, w->height());
    }
  }
  pg.resize(pg.width() + falta, pg.height());
}

void Colores(QWidget* w, const QColor& texto, const QColor& fondo) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, texto);
  p.setColor(QPalette::Window, fondo);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

}  // namespace

PreCalDedAuto::PreCalDedAuto(int pagina, QWidget* padre) : QDialog(padre), pagina_(pagina) {
  setObjectName(QStringLiteral("PreCalDedAuto"));
  setWindowTitle(QStringLiteral("Deducciones Autonómicas"));
  const auto lineas = LineasAutonomicas();
  for (const ComunidadAutonomica& ca : ComunidadesAutonomicas()) {
    auto* pg = new QFrame(this);
    pg->setObjectName(QStringLiteral("Pc_") + QString::number(ca.pagina));
    pg->setFrameShape(QFrame::Box);
    pc_[std::size_t(ca.pagina)] = pg;
    QLabel* titulo = Etiqueta(pg, kPrimerTitulo + ca.pagina, QString::fromUtf8(ca.titulo), QRect(6, 6, kAncho - 12, 20));
    titulo->setAlignment(Qt::AlignCenter);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    Colores(titulo, ColorBlanco, ColorTema1);
    int y = 32;
    for (int i = ca.primero; i <= ca.ultimo; ++i) {
      const LineaAutonomica& l = lineas[std::size_t(i)];
      if (*l.bloque) {
        auto* b = new QLabel(QString::fromUtf8(l.bloque), pg);
        b->setObjectName(QStringLiteral("LbBloque_") + QString::number(i));
        b->setGeometry(10, y, kAncho - 20, kFila);
        y += kFila + 1;
      }
      if (l.mismaLinea) y -= kFila + 1;
      int x = 10, anchoTexto = kXInterior - 16;
      int xImporte = l.posicion == kAutInterior ? kXInterior : kXExterior;
      if (l.posicion == kAutMitadIzquierda) {
        anchoTexto = 230, xImporte = 245;
      } else if (l.posicion == kAutMitadDerecha) {
        x = 345, anchoTexto = 210, xImporte = kXExterior;
      } else if (l.mismaLinea) {
        anchoTexto = 0;
      }
      if (anchoTexto > 0 && *l.texto) {
        auto* g = new Guia(QString::fromUtf8(l.texto), pg);
        g->setObjectName(QStringLiteral("Lb_") + QString::number(i));
        g->setGeometry(x, y, anchoTexto, kFila - 1);
      }
      auto* c = new QLabel(pg);
      c->setObjectName(QStringLiteral("Cmp_") + QString::number(i));
      c->setGeometry(xImporte, y, kAnchoImporte, kFila - 1);
      c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      c->setFrameShape(QFrame::Panel);
      c->setFrameShadow(QFrame::Sunken);
      Colores(c, ColorTexto, ColorTema5);
      cmp_[std::size_t(i)] = c;
      y += kFila + 1;
    }
    pg->resize(kAncho, y + 8);
    pg->hide();
  }
  // The longest pages are taller than a small screen: the page shows in a frame that scrolls.
  marco_ = new QScrollArea(this);
  marco_->setObjectName(QStringLiteral("PcMarco"));
  marco_->setFrameShape(QFrame::NoFrame);
  marco_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  marco_->hide();
  salir_ = new QPushButton(QStringLiteral("&Salir"), this);
  salir_->setObjectName(QStringLiteral("CmOp"));
  salir_->resize(90, 26);
  connect(salir_, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  FormInicializar(*this, 0, 0, true, true);
  for (QWidget* pg : pc_) EnsancharPagina(*pg);
}

void PreCalDedAuto::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Form_Activate();
}

void PreCalDedAuto::Form_Activate() {
  if (!primera_) return;
  primera_ = false;
  int p = pagina_;
  if (p < 0 || p >= int(pc_.size())) p = 0;
  QWidget* pg = pc_[std::size_t(p)];
  const QSize pagina = pg->size();
  marco_->setWidget(pg);
  pg->show();
  // The window as designed, unless that is taller than the screen (the smallest the program
  // supports at most): then the frame takes the height left and scrolls.
  const int resto = Pixeles(150) + Pixeles(100) + salir_->height() + Pixeles(750);
  QRect libre(QPoint(), kPantallaMinima);
  if (const QScreen* s = screen()) libre = libre.intersected(s->availableGeometry());
  int altoMarco = pagina.height();
  int anchoMarco = pagina.width();
  const bool desplaza = resto + altoMarco + kMarcoVentana > libre.height();
  if (desplaza) {
    altoMarco = std::max(libre.height() - kMarcoVentana - resto, 100);
    anchoMarco += marco_->verticalScrollBar()->sizeHint().width();
  }
  marco_->setVerticalScrollBarPolicy(desplaza ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  marco_->setGeometry(Pixeles(130), Pixeles(150), anchoMarco, altoMarco);
  marco_->show();
  const int ancho = anchoMarco + Pixeles(360);
  salir_->move((ancho - salir_->width()) / 2, marco_->y() + marco_->height() + Pixeles(100));
  const int alto = salir_->y() + salir_->height() + Pixeles(750);
  resize(ancho, alto);
  if (const QScreen* s = screen(); s && Twips(s->geometry().height()) > 8000)
    move((s->geometry().width() - ancho) / 2, (s->geometry().height() - alto) / 2);
  MantenerEnPantalla(*this);
  PunteroNormal();
}

}  // namespace vex
