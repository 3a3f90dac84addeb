#include "app/anteriores/barras_imagen.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <array>

#include "entry/engine/estado_mnt.h"
#include "entry/engine/formulario_mnt.h"
#include "entry/engine/secciones.h"
#include "platform/ui/mensajes.h"
#include "shell/colores.h"
#include "shell/etiqueta_pulsable.h"
#include "shell/menu_iconos.h"

namespace vex {

namespace {

constexpr int kLado = 570;         // twips, picture and label
constexpr int kSobreFondo = 620;   // twips from the form's bottom to the pictures' top

enum class Dibujo { Primero, Anterior, Buscar, Siguiente, Ultimo, Salir, Eliminar, Grabar, Nuevo, Ficha, Calcular,
                    VistaPrevia, Ninguno };

void Triangulo(QPainter& g, double x, double y, double lado, bool izquierda) {
  const QPolygonF p = izquierda
                          ? QPolygonF({QPointF(x + lado, y), QPointF(x, y + lado / 2), QPointF(x + lado, y + lado)})
                          : QPolygonF({QPointF(x, y), QPointF(x + lado, y + lado / 2), QPointF(x, y + lado)});
  g.drawPolygon(p);
}

void Lupa(QPainter& g, double cx, double cy, double r) {
  g.setBrush(Qt::NoBrush);
  g.drawEllipse(QPointF(cx, cy), r, r);
  g.drawLine(QPointF(cx + r * 0.7, cy + r * 0.7), QPointF(cx + r * 1.8, cy + r * 1.8));
}

// One button picture: a rounded square in the theme's colour (grey when disabled) with its sign
// in white. Drawn each time, so that a change of theme shows in the next form.
QPixmap Boton(Dibujo d) {
  const int lado = Pixeles(kLado);
  QImage im(lado, lado, QImage::Format_ARGB32_Premultiplied);
  im.fill(Qt::transparent);
  QPainter g(&im);
  g.setRenderHint(QPainter::Antialiasing);
  const QColor base = d == Dibujo::Ninguno ? QColor(200, 200, 200) : ColorTema1;
  QLinearGradient degradado(0, 0, 0, lado);
  degradado.setColorAt(0, base.lighter(140));
  degradado.setColorAt(1, base.darker(120));
  g.setPen(QPen(base.darker(160), 1));
  g.setBrush(degradado);
  g.drawRoundedRect(QRectF(1.5, 1.5, lado - 3, lado - 3), 6, 6);
  g.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  g.setBrush(Qt::white);
  const double m = lado * 0.28, t = lado - 2 * m;  // the sign's square
  switch (d) {
    case Dibujo::Primero:
      g.drawLine(QPointF(m, m), QPointF(m, m + t));
      Triangulo(g, m + 4, m, t - 4, true);
      break;
    case Dibujo::Anterior: Triangulo(g, m, m, t, true); break;
    case Dibujo::Buscar: Lupa(g, m + t * 0.4, m + t * 0.4, t * 0.35); break;
    case Dibujo::Siguiente: Triangulo(g, m, m, t, false); break;
    case Dibujo::Ultimo:
      Triangulo(g, m, m, t - 4, false);
      g.drawLine(QPointF(m + t, m), QPointF(m + t, m + t));
      break;
    case Dibujo::Salir:
      g.drawLine(QPointF(m, m), QPointF(m + t, m + t));
      g.drawLine(QPointF(m + t, m), QPointF(m, m + t));
      break;
    case Dibujo::Eliminar: g.drawLine(QPointF(m, m + t / 2), QPointF(m + t, m + t / 2)); break;
    case Dibujo::Grabar:
      g.setBrush(Qt::NoBrush);
      g.drawRect(QRectF(m, m, t, t));
      g.setBrush(Qt::white);
      g.drawRect(QRectF(m + t * 0.25, m, t * 0.5, t * 0.3));
      break;
    case Dibujo::Nuevo:
      g.drawLine(QPointF(m, m + t / 2), QPointF(m + t, m + t / 2));
      g.drawLine(QPointF(m + t / 2, m), QPointF(m + t / 2, m + t));
      break;
    case Dibujo::Ficha:
      g.setBrush(Qt::NoBrush);
      g.drawRect(QRectF(m, m, t, t));
      g.drawLine(QPointF(m + 3, m + t / 3), QPointF(m + t - 3, m + t / 3));
      g.drawLine(QPointF(m + 3, m + 2 * t / 3), QPointF(m + t - 3, m + 2 * t / 3));
      break;
    case Dibujo::Calcular:
      g.drawLine(QPointF(m, m + t * 0.35), QPointF(m + t, m + t * 0.35));
      g.drawLine(QPointF(m, m + t * 0.65), QPointF(m + t, m + t * 0.65));
      break;
    case Dibujo::VistaPrevia:
      g.setBrush(Qt::NoBrush);
      g.drawRect(QRectF(m, m, t * 0.7, t));
      Lupa(g, m + t * 0.6, m + t * 0.55, t * 0.22);
      break;
    case Dibujo::Ninguno: break;
  }
  g.end();
  return QPixmap::fromImage(im);
}

QLabel* Etiqueta(const QWidget& f, const char* nombre, int i) {
  return qobject_cast<QLabel*>(ControlDe(f, QString::fromLatin1(nombre), i));
}

// One picture with its label over it; false when the form has no such picture.
bool Colocar(QWidget& f, const char* imagen, const char* etiqueta, int i, const QPixmap& dibujo) {
  QLabel* im = Etiqueta(f, imagen, i);
  if (!im) return false;
  im->setScaledContents(false);
  im->setPixmap(dibujo);
  // A picture box that is not stretched takes its picture's size.
  im->setGeometry(im->x(), f.height() - Pixeles(kSobreFondo), dibujo.width(), dibujo.height());
  if (QLabel* lb = Etiqueta(f, etiqueta, i)) {
    lb->setGeometry(im->x(), im->y(), Pixeles(kLado), Pixeles(kLado));
    lb->clear();
    lb->setCursor(Qt::WhatsThisCursor);
    lb->raise();
  }
  return true;
}

struct FormularioBusqueda {
  const char* formulario;
  bool unica;     // a single picture "Im" instead of an array
  bool cualquiera;  // every picture of the array searches
};
constexpr FormularioBusqueda kBusqueda[] = {
    {"MiembrosUF", false, false}, {"Trabajo", false, true},    {"Mobiliario", false, false},
    {"Directa", false, false},    {"Modulos", true, false},    {"Agrarias", true, false},
    {"IncrePat", false, false},   {"Reducciones", false, false}, {"DedCuota", false, false},
    {"DedAuto", false, false},    {"OtrosDatos", false, false}, {"Pendientes", false, false},
};

const FormularioBusqueda* BusquedaDe(const QWidget& f) {
  for (const FormularioBusqueda& b : kBusqueda)
    if (f.objectName() == QLatin1String(b.formulario)) return &b;
  return nullptr;
}

}  // namespace

QPixmap ImagenMovimiento(int i) {
  static constexpr Dibujo kMov[] = {Dibujo::Primero, Dibujo::Anterior, Dibujo::Buscar, Dibujo::Siguiente, Dibujo::Ultimo};
  return Boton(kMov[std::clamp(i, 0, 4)]);
}

QPixmap ImagenOperacion(int i) {
  static constexpr Dibujo kOp[] = {Dibujo::Salir, Dibujo::Eliminar, Dibujo::Grabar,     Dibujo::Nuevo,
                                   Dibujo::Ficha, Dibujo::Calcular, Dibujo::VistaPrevia};
  return Boton(kOp[std::clamp(i, 0, 6)]);
}

QPixmap ImagenDesactivada() { return Boton(Dibujo::Ninguno); }

void ColocarBotonesImagen(QWidget& f) {
  for (int i = 0; i <= 4; ++i) Colocar(f, "ImMov", "LbMov", i, ImagenMovimiento(i));
  for (int i = 0; i <= 6; ++i)
    if (!Colocar(f, "ImOp", "LbOp", i, ImagenOperacion(i))) break;
}

void DesactivarBotonesImagen(QWidget& f) {
  const QPixmap desactivada = ImagenDesactivada();
  for (int i = 0; i <= 4; ++i)
    if (QLabel* im = Etiqueta(f, "ImMov", i)) im->setPixmap(desactivada);
  for (int i : {1, 2, 4, 5, 6})
    if (QLabel* im = Etiqueta(f, "ImOp", i)) im->setPixmap(desactivada);
}

void ColocarImagenBusqueda(QWidget& f) {
  const FormularioBusqueda* b = BusquedaDe(f);
  if (!b) return;
  const QString nombre = b->unica ? QStringLiteral("Im") : QStringLiteral("Im_0");
  if (ControlDe(f, nombre)) return;
  auto* im = new EtiquetaPulsable(&f);
  im->setObjectName(nombre);
  im->setPixmap(MenuIconos().ImBuscar[std::clamp(TemaColor, 0, 3)]);
  im->setScaledContents(true);
  const QSize lado = im->pixmap().isNull() ? QSize(20, 20) : im->pixmap().size();
  // Left of the views picture, on the line of the taxpayer's title.
  const QWidget* vista = ControlDe(f, QStringLiteral("ImVista"));
  const QPoint sitio = vista ? QPoint(vista->x() - lado.width() - Pixeles(60), vista->y()) : QPoint(0, 0);
  im->setGeometry(QRect(sitio, lado));
  im->setCursor(Qt::WhatsThisCursor);
  im->setToolTip(QStringLiteral(" Buscar "));
  const int indice = b->unica ? -1 : 0;
  QWidget* formulario = &f;
  im->alPulsar = [formulario, indice] { Im_Click(*formulario, indice); };
  im->show();
  im->raise();
}

void PonerBarrasImagen(QWidget& f) {
  ColocarBotonesImagen(f);
  ColocarImagenBusqueda(f);
}

void HabilitarBarrasImagen(QWidget& f, bool habilitar) {
  if (habilitar)
    ColocarBotonesImagen(f);
  else
    DesactivarBotonesImagen(f);
}

void Im_Click(QWidget& f, int indice) {
  const FormularioBusqueda* b = BusquedaDe(f);
  auto* mnt = qobject_cast<FormularioMnt*>(&f);
  if (!b || !mnt) return;
  const bool actua = b->unica ? indice == -1 : (b->cualquiera ? indice >= 0 : indice == 0);
  if (actua) mnt->LbMov_Click(2);
}

}  // namespace vex
