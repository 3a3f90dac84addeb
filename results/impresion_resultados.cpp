#include "results/impresion_resultados.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QRectF>
#include <vector>

#include "entry/engine/formulario_mnt.h"
#include "entry/engine/secciones.h"
#include "platform/base/texto_es.h"
#include "platform/print/composicion.h"
#include "platform/print/pagina_twips.h"
#include "platform/ui/mensajes.h"
#include "results/precalculo.h"
#include "results/resumen.h"
#include "shell/impresion.h"
#include "shell/presentar_error.h"

namespace vex {

namespace {

const QString kArial = QStringLiteral("Arial");
constexpr double kAlturaMarco = 300;
// What stays free between the page and the footer's rule.
constexpr double kHolguraMarco = 60;

// The labels of a page named prefix + a number, in the order they were created (their tab
// order); labels the page hides are not on it.
std::vector<const QLabel*> Etiquetas(const QWidget& pagina, QLatin1String prefijo) {
  std::vector<const QLabel*> r;
  for (const QObject* o : pagina.children()) {
    const auto* l = qobject_cast<const QLabel*>(o);
    if (!l || l->isHidden()) continue;
    const QString nombre = l->objectName();
    if (!nombre.startsWith(prefijo)) continue;
    bool numero = false;
    nombre.mid(prefijo.size()).toInt(&numero);
    if (numero) r.push_back(l);
  }
  return r;
}

void ComponerCabecera(Composicion& c, const Precalculo& pantalla, int pagina, double x0, double y0,
                      const QString& codigo, const QString& nombre) {
  c.Texto(x0 + 200, y0, pantalla.windowTitle(), {kArial, 12});
  c.Texto(x0 + 200, y0 + 370, QStringLiteral("Código:  ") + codigo + QStringLiteral("   ") + nombre, {kArial, 10});
  // The tax of the printed page: the income tax's taxation from its list; a wealth-tax return
  // is always a person's own.
  QString impuesto = QStringLiteral("Patrimonio INDIVIDUAL");
  if (pagina == 0) {
    const auto* renta = pantalla.findChild<const QComboBox*>(QStringLiteral("Cb_0"));
    const QString texto = renta ? renta->currentText() : QString();
    impuesto = QStringLiteral("Renta ") +
               (texto.toUpper() == QLatin1String("CONJUNTA") ? texto : QStringLiteral("INDIVIDUAL"));
  }
  c.Texto(x0 + 7600, y0 + 370, impuesto, {kArial, 9});
}

// Every amount that is not blank, underlined, then every caption in its own font at 8 points
// within its label's width.
void ComponerPagina(Composicion& c, const QWidget& pagina, QLatin1String importes,
                    std::initializer_list<QLatin1String> rotulos, double x0, double y0) {
  for (const QLabel* l : Etiquetas(pagina, importes)) {
    if (l->text().trimmed().isEmpty()) continue;
    const QRectF g = GeometriaTwips(*l);
    ComponerImporte(c, *l, x0 + g.left(), y0 + g.top(), true, false);
    c.Linea(x0 + g.left(), y0 + g.bottom(), x0 + g.right(), y0 + g.bottom());
  }
  for (QLatin1String prefijo : rotulos)
    for (const QLabel* l : Etiquetas(pagina, prefijo)) {
      const QRectF g = GeometriaTwips(*l);
      c.Texto(x0 + g.left(), y0 + g.top(), l->text(),
              EstiloQueCabe(l->text(), {l->font().family(), 8, l->font().bold()}, g.width()));
    }
}

}  // namespace

QRectF GeometriaTwips(const QWidget& control) {
  const QRect g = control.geometry();
  return QRectF(Twips(g.x()), Twips(g.y()), Twips(g.width()), Twips(g.height()));
}

EstiloTexto EstiloQueCabe(const QString& texto, EstiloTexto estilo, double ancho) {
  for (int i = 0; i < 8; ++i) {
    const double medido = PaginaTwips::AnchoTexto(texto, estilo);
    if (medido <= ancho || medido <= 0 || ancho <= 0) break;
    // Widths follow the size but for the rounding of the glyphs' advances: a step below.
    estilo.puntos *= ancho / medido * 0.995;
  }
  return estilo;
}

void ComponerImporte(Composicion& c, const QLabel& etiqueta, double x, double y, bool negrita, bool cursiva) {
  // As the screen shows it: right-aligned in its own label, so that it never reaches the
  // caption that follows; an amount wider than the label is printed whole in a smaller size.
  const double ancho = GeometriaTwips(etiqueta).width();
  const EstiloTexto estilo = EstiloQueCabe(etiqueta.text(), {QStringLiteral("Courier New"), 8, negrita, cursiva}, ancho);
  c.TextoDerecha(x + ancho, y, etiqueta.text(), estilo);
}

void ImprimirMarco(PaginaTwips& p) {
  p.FijarEscala(1);
  p.FijarEstilo({kArial, 8});
  const int y = qRound(p.AltoImprimible() - kAlturaMarco);
  p.Linea(200, y, p.AnchoImprimible() - 200, y);
  p.Texto(400, y + 50, FechaLarga(QDate::currentDate()));
  p.TextoDerecha(p.AnchoImprimible() - 400, y + 50, NombreDespacho());
}

void ImprimirConMarco(const Composicion& c, PaginaTwips& p) {
  p.FijarGrosor(1);
  p.FijarColor(Qt::black);
  p.FijarEscala(c.EscalaParaCaber(p.AnchoImprimible(), p.AltoImprimible() - kAlturaMarco - kHolguraMarco));
  c.Dibujar(p);
  ImprimirMarco(p);
}

void ImprimirLiquidacion(Precalculo& pantalla) {
  const int pagina = pantalla.PaginaActual() == 1 ? 1 : 0;
  ImprimirConDialogo(&pantalla, pantalla.objectName(), QStringLiteral("ImprimirLiquidacion()"), [&](PaginaTwips& p) {
    const QString codigo = pantalla.Codigo().trimmed();
    const auto* lista = pantalla.findChild<const QComboBox*>(QStringLiteral("Cb_") + QString::number(pagina));
    const int pos = lista ? lista->currentIndex() : -1;
    QString nombre;
    if (pos >= 0 && pos < Precalculo::kSlots)
      nombre = pagina == 0 ? pantalla.Declaracion(pos).nombreRenta : pantalla.Declaracion(pos).nombrePatrimonio;
    Composicion c;
    ComponerCabecera(c, pantalla, pagina, 200, 0, codigo, nombre);
    if (const auto* pg = pantalla.findChild<const QWidget*>(QStringLiteral("Pc_") + QString::number(pagina))) {
      if (pagina == 0)
        ComponerPagina(c, *pg, QLatin1String("LbImp_"), {QLatin1String("LbCmp_"), QLatin1String("LbMnt_")}, 200, 600);
      else
        ComponerPagina(c, *pg, QLatin1String("LbImpP_"), {QLatin1String("LbCmpP_")}, 200, 800);
    }
    ImprimirConMarco(c, p);
  });
}

void ImprimirResultados(Precalculo& pantalla, int pagina) {
  if (pagina == 2) {
    ImprimirPantalla(pantalla, QStringLiteral(" "), QString(), 1);
  } else {
    ImprimirLiquidacion(pantalla);
  }
}

void VentanasResultados::Imprimir(Precalculo& pantalla, int pagina) { ImprimirResultados(pantalla, pagina); }

bool VentanasResultados::Resumen(Precalculo& pantalla, const QString& lista) {
  vex::Resumen ventana(pantalla.Secciones().Entrada(), &pantalla);
  ventana.FijarLista(lista);
  MostrarModal(ventana);
  return ventana.Elegida();
}

}  // namespace vex
