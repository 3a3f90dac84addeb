#include "results/pre_cal_ded_auto.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include "platform/base/texto_es.h"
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

QLabel* Etiqueta(QWidget* padre, int indice, const QString& texto, const QRect& r) {
  auto* l = new QLabel(texto, padre);
  l->setObjectName(QStringLiteral("Lb_") + QString::number(indice));
  l->setGeometry(r);
  return l;
}

void Colores(QWidget* w, const QColor& texto, const QColor& fondo) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, texto);
  p.setColor(QPalette::Window, fondo);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

}  // namespace

PreCalDedAuto::PreCalDedAuto(QWidget* padre) : QDialog(padre) {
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
      if (anchoTexto > 0 && *l.texto)
        Etiqueta(pg, i, QString::fromUtf8(l.texto) + QLatin1Char(' ') + QString(200, QLatin1Char('.')),
                 QRect(x, y, anchoTexto, kFila - 1));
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
  salir_ = new QPushButton(QStringLiteral("&Salir"), this);
  salir_->setObjectName(QStringLiteral("CmOp"));
  salir_->resize(90, 26);
  connect(salir_, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  FormInicializar(*this, 0, 0, true, true);
}

void PreCalDedAuto::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Form_Activate();
}

void PreCalDedAuto::Form_Activate() {
  if (!primera_) return;
  primera_ = false;
  int p = int(Val(QString(QStringLiteral("0") + tag_)));
  if (p < 0 || p >= int(pc_.size())) p = 0;
  QWidget* pg = pc_[std::size_t(p)];
  pg->move(Pixeles(130), Pixeles(150));
  pg->show();
  const int ancho = pg->width() + Pixeles(360);
  salir_->move((ancho - salir_->width()) / 2, pg->y() + pg->height() + Pixeles(100));
  const int alto = salir_->y() + salir_->height() + Pixeles(750);
  resize(ancho, alto);
  if (const QScreen* s = screen(); s && Twips(s->geometry().height()) > 8000)
    move((s->geometry().width() - ancho) / 2, (s->geometry().height() - alto) / 2);
  PunteroNormal();
}

}  // namespace vex
