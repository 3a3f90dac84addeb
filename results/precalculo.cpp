/*
 * Shows one code's tax results on three pages, income tax, wealth tax and a comparison with the
 * year before, and lets the user jump to a data section and return to recalculated figures. The
 * constructor builds the controls; the calculation waits for the first activation. CargaImportes
 * then reads the result rows into numbered slots, and an entry's position in its list is the slot
 * the page draws. The boxes of the row being read are shared through casillas_, which the loading
 * methods sum. After a jump the same calculating, loading, selecting and drawing runs again.
 */
#include "results/precalculo.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "calc/core/ley.h"
#include "editions/edicion.h"
#include "entry/engine/entrada_abierta.h"
#include "entry/engine/formulario_mnt.h"
#include "entry/engine/rueda.h"
#include "entry/engine/secciones.h"
#include "platform/base/sin_puerto.h"
#include "platform/base/texto_es.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "results/pre_cal_ded_auto.h"
#include "results/tablas.h"
#include "shell/bases_datos.h"
#include "shell/colores.h"
#include "shell/configuracion.h"
#include "shell/errores.h"
#include "shell/etiqueta_pulsable.h"
#include "shell/ficheros.h"

namespace vex {

using namespace resultados;

namespace {

const QString kVentana = QStringLiteral("Precalculo");
const QString kPatron = QStringLiteral("#,##0.00;-#,##0.00;#");

// Design sizes of the pages, in twips.
constexpr int kAnchoPagina[3] = {11100, 11145, 11145};
// For the first two pages these heights are minimums: each page is resized at the end of its
// construction if its lines reach further down.
constexpr int kAltoPagina[3] = {15500, 15000, 8895};

// The data-entry section of a jump item; -1 none.
int SeccionDeItem(int item) {
  // Numbers below 30 come from the heading labels and the jump menu, 30 to 32 from the submenu of
  // activities. Item 3 gives -1 because it opens that submenu instead. Items may share a section:
  // 5 and 8 both lead to section 8, 1 and 11 to section 2.
  switch (item) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    case 4: return 7;
    case 5: return 8;
    case 6: return 0;
    case 7: return 9;
    case 8: return 8;
    case 9: return 10;
    case 10: return 11;
    case 11: return 2;
    case 12: return 3;
    case 13: return 12;
    case 30: return 4;
    case 31: return 5;
    case 32: return 6;
    default: return -1;
  }
}

QString Ejercicio() { return EdicionActual().Ejercicio(); }
QString EjercicioAnterior() { return QString::number(EdicionActual().ejercicio - 1); }

// An amount as the pages show it: euros "#,##0.00;-#,##0.00;#"; pesetas at the edition's
// conversion rate, rounded, "#,###", with a final "01" or "99" made "00" (none without the rate).
QString TextoImporte(Currency importe, const QString& moneda) {
  if (moneda == QLatin1String("E")) return FormatoNumero(importe, kPatron);
  const Ley* ley = LeyDeEjercicio(EdicionActual().ejercicio);
  if (!ley) return QString();
  // Adding 0.5 and taking the floor rounds halves upwards, for negative amounts too: 2.5 becomes 3
  // and -2.5 becomes -2.
  const double pesetas = std::floor(importe.ADouble() * ley->euro.pesetasPorEuro.ADouble() + 0.5);
  QString t = FormatoNumero(pesetas, u"#,###");
  if (t.endsWith(QLatin1String("01")) || t.endsWith(QLatin1String("99"))) t = t.left(t.size() - 2) + "00";
  return t;
}

// The name on the taxpayer form open on the port.
QString NombreDeclarante(const PuertoMnt& secciones) {
  return CampoEntrada(secciones, 1) + QStringLiteral("  ") + CampoEntrada(secciones, 2) + QStringLiteral("  ") +
         CampoEntrada(secciones, 3);
}

// A step of the loading; false when it failed and was not retried (already reported).
bool Paso(const QString& rutina, const std::function<void()>& sentencia) {
  // The helper's result is true for a step given up, hence the negation; callers can read Paso as
  // "the step was done".
  return !EjecutarReintentando(kVentana, rutina, sentencia);
}

QLabel* Importe(QWidget* padre, const QString& nombre, const QRect& r, bool negrita = false) {
  QLabel* l = CrearEtiqueta(padre, nombre, QString(), r, negrita, Qt::AlignRight | Qt::AlignVCenter);
  l->setFrameShape(QFrame::Panel);
  l->setFrameShadow(QFrame::Sunken);
  l->setAutoFillBackground(true);
  return l;
}

// Sets the text colour in both palette roles so that it serves labels and buttons alike. Without a
// valid fondo, the default, the background is left as it was.
void Colorear(QWidget* w, const QColor& texto, const QColor& fondo = QColor()) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, texto);
  p.setColor(QPalette::ButtonText, texto);
  if (fondo.isValid()) {
    p.setColor(QPalette::Window, fondo);
    p.setColor(QPalette::Button, fondo);
    w->setAutoFillBackground(true);
  }
  w->setPalette(p);
}

}  // namespace

// ---- Set-up ----

// Without a calculation every run fails; without printing or the summary their buttons stay
// disabled.
Precalculo::Precalculo(const QString& codigo, QWidget* padre)
    : Precalculo(codigo, SinPuerto<PuertoCalculo>(), SinPuerto<PuertoResultados>(), SinPuerto<PuertoMnt>(), padre) {}

// The order matters: the pages must exist before the wheel is attached to them, and AplicarColores
// finds the labels by name, so it comes after all of them are created. The ports are held for the
// window's life and must outlive it. No calculation happens here; Form_Activate does it.
Precalculo::Precalculo(const QString& codigo, PuertoCalculo& calculo, PuertoResultados& ventanas,
                       PuertoMnt& secciones, QWidget* padre)
    : QDialog(padre), calculo_(calculo), ventanas_(ventanas), secciones_(secciones), codigo_(codigo) {
  setObjectName(kVentana);
  primeraActivacion_ = true;
  listaPreparada_ = true;
  setWindowTitle(QStringLiteral("LIQUIDACION  -  Ejercicio ") + Ejercicio());
  CrearControles();
  AbrirEjercicioAnterior();
  RuedaRatonActivar(*pc_[0]);
  RuedaRatonActivar(*pc_[1]);
  AplicarColores();
}

// The wheel is detached while the pages still exist. An Error from closing the database is
// swallowed, because an exception that leaves a destructor ends the program.
Precalculo::~Precalculo() {
  if (pc_[0]) RuedaRatonDesactivar(*pc_[0]);
  if (pc_[1]) RuedaRatonDesactivar(*pc_[1]);
  if (bdAnterior_.IsOpen()) {
    try {
      bdAnterior_.Close();
    } catch (const Error&) {
    }
  }
}

void Precalculo::CrearControles() {
  const QSize pantalla = screen() ? screen()->geometry().size() : QSize(1024, 768);
  const int ancho = Pixeles(kAnchoPagina[0] + 30) + 60;
  // The height follows the screen but never drops under 300 pixels; whatever part of a page does
  // not fit is reached with the scroll bar.
  const int alto = std::max(pantalla.height() - Pixeles(500), 300);
  setGeometry((pantalla.width() - ancho) / 2, Pixeles(30), ancho, alto);
  setFixedSize(ancho, alto);

  sh_ = new QFrame(this);
  sh_->setObjectName(QStringLiteral("Sh"));
  sh_->setGeometry(-1, -1, ancho + 1, Pixeles(475));

  // Lists under their labels, then the buttons, along the title band.
  const char* nombresLista[3] = {"LbRenta", "LbPatri", "LbCompara"};
  const char* textosLista[3] = {"Renta", "Patrimonio", "Comparación"};
  for (int k = 0; k < 3; ++k) {
    lbLista_[k] = CrearEtiqueta(this, nombresLista[k], textosLista[k], QRect(8 + k * 110, 1, 100, 12));
    cb_[k] = new QComboBox(this);
    cb_[k]->setObjectName(QStringLiteral("Cb_") + QString::number(k));
    cb_[k]->setGeometry(8 + k * 110, 13, 100, 18);
    cb_[k]->installEventFilter(this);
    // A choice of the user's, by mouse or keys (the arrows' moves are swallowed, see eventFilter).
    connect(cb_[k], &QComboBox::activated, this, [this, k](int) { Cb_Click(k); });
  }
  struct Boton {
    int indice;
    const char* texto;
  } botones[] = {{4, "Ir a ..."}, {2, "&Resumen"}, {1, "&Imprimir"}, {3, "&Autonómicas"}, {0, "&Salir"}};
  int x = 350;
  // The table is in order of appearance from left to right, while indice is the button's number in
  // cmOp_ and in CmOp_Click. A button can be moved along the band without touching either.
  for (const Boton& b : botones) {
    auto* p = new QPushButton(QString::fromUtf8(b.texto), this);
    p->setObjectName(QStringLiteral("CmOp_") + QString::number(b.indice));
    p->setGeometry(x, 4, 84, 24);
    x += 87;
    const int i = b.indice;
    connect(p, &QPushButton::clicked, this, [this, i] { CmOp_Click(i); });
    cmOp_[std::size_t(i)] = p;
  }
  // Both are asked of the port once, here; CmOp_Click asks again before it runs the action.
  cmOp_[1]->setEnabled(ventanas_.ImprimirDisponible());
  cmOp_[2]->setEnabled(ventanas_.ResumenDisponible());

  pcWin_ = new QFrame(this);
  pcWin_->setObjectName(QStringLiteral("PcWin"));
  pcWin_->setGeometry(Pixeles(150), Pixeles(500), Pixeles(kAnchoPagina[0] + 30), alto - Pixeles(1300));
  CrearPaginaRenta();
  CrearPaginaPatrimonio();
  CrearPaginaComparacion();
  // The pages lie on top of each other in pcWin_ and one is shown at a time. They take the
  // keyboard focus themselves, as the event filter turns their key presses into scrolling.
  for (QWidget* p : pc_) {
    p->move(0, 0);
    p->hide();
    p->setFocusPolicy(Qt::StrongFocus);
    p->installEventFilter(this);
  }

  vs_ = new QScrollBar(Qt::Vertical, this);
  vs_->setObjectName(QStringLiteral("Vs"));
  vs_->setGeometry(pcWin_->x() + pcWin_->width() + 2, pcWin_->y(), 16, pcWin_->height());
  vs_->installEventFilter(this);
  // The page stands at minus the bar's value, which is why TeclaEnPagina and MoverData can read
  // the scroll position back from the page's y.
  connect(vs_, &QScrollBar::valueChanged, this, [this](int v) {
    if (QWidget* p = pc_[std::size_t(paginaActual_)]) p->move(p->x(), -v);
  });

  const int abajo = pcWin_->y() + pcWin_->height() + 1;
  lbCod_ = CrearEtiqueta(this, QStringLiteral("LbCod"), QString(), QRect(pcWin_->x(), abajo, 130, 16));
  lbNom_ = CrearEtiqueta(this, QStringLiteral("LbNom"), QString(), QRect(lbCod_->x() + lbCod_->width() + 1, abajo, 500, 16));
  const char* opciones[2] = {"EUROS", " PESETAS"};
  for (int k = 0; k < 2; ++k) {
    option1_[k] = new QRadioButton(QString::fromLatin1(opciones[k]), this);
    option1_[k]->setObjectName(QStringLiteral("Option1_") + QString::number(k));
    option1_[k]->setGeometry(500 + k * 90, lbCod_->y() + 1, 85, 16);
    option1_[k]->hide();
  }
  option1_[0]->setChecked(true);
  CrearMenu();
}

void Precalculo::CrearPaginaRenta() {
  auto* pg = new QWidget(pcWin_);
  pg->setObjectName(QStringLiteral("Pc_0"));
  pg->resize(Pixeles(kAnchoPagina[0]), Pixeles(kAltoPagina[0]));
  QFont letra = pg->font();
  letra.setPointSizeF(7.5);
  pg->setFont(letra);
  pc_[0] = pg;

  // Lines stand in sixths of the width: thirds take two, halves three, the whole width six. An
  // amount's label holds the largest printed amount and ends a gap before the caption that
  // follows it.
  constexpr int x0 = 6, sexto = 120, fila = 18, ancho = PixelesImporte(kCaracteresImporte), hueco = 6;
  // A half line's caption, then its state and regional amounts.
  constexpr int anchoMitad = 3 * sexto - 2 - ancho - 6 - ancho - hueco;
  // Rows already used in each of the six columns of the current section. Lines go into the first
  // row free across all the columns they cover, so left, middle and right lines can come in any
  // order.
  std::array<int, 6> ocupadas{};
  int y = 4, cmp = 0;
  auto caption = [&](const QString& texto, const QRect& r, bool negrita) {
    QLabel* l = CrearEtiqueta(pg, QStringLiteral("LbCmp_") + QString::number(cmp++), texto, r, negrita);
    l->installEventFilter(this);
    return l;
  };
  auto importe = [&](int k, const QRect& r, bool negrita) {
    lbImp_[std::size_t(k)] = Importe(pg, QStringLiteral("LbImp_") + QString::number(k), r, negrita);
    lbImp_[std::size_t(k)]->installEventFilter(this);
  };
  // Ends a section: moves y past its deepest column and starts counting afresh. With three rows in
  // the fullest column it advances 3 * 18 + 8 = 62 pixels. It also runs after the last section, so
  // that the page's height includes it.
  auto cerrar = [&] {
    y += (*std::max_element(ocupadas.begin(), ocupadas.end())) * fila + 8;
    ocupadas.fill(0);
  };
  // A section without middle lines stands in two columns, left and right halves.
  const auto lineas = LineasRenta();
  std::vector<bool> dosColumnas(lineas.size(), false);
  // Each pass takes one section, from its heading line at i to the line before the next heading at
  // fin, and marks all its lines alike. A single kCentro line is enough to keep the section in
  // thirds.
  for (std::size_t i = 0; i < lineas.size();) {
    std::size_t fin = i + 1;
    while (fin < lineas.size() && !lineas[fin].seccion) ++fin;
    bool centro = false;
    for (std::size_t j = i; j < fin; ++j) centro = centro || lineas[j].zona == kCentro;
    for (std::size_t j = i; j < fin; ++j) dosColumnas[j] = !centro;
    i = fin;
  }
  int tituloY = 0;
  bool abierta = false;
  for (std::size_t n = 0; n < lineas.size(); ++n) {
    const LineaRenta& l = lineas[n];
    if (l.seccion) {
      if (abierta) cerrar();
      abierta = true;
      tituloY = y;
      const SeccionRenta* s = SeccionRentaDe(l.seccion);
      const QString titulo = QString::fromUtf8(l.seccion);
      if (s && s->lbMnt >= 0) {
        auto* t = new EtiquetaPulsable(titulo, pg);
        t->setObjectName(QStringLiteral("LbMnt_") + QString::number(s->lbMnt));
        t->setGeometry(x0, y, 3 * sexto, fila);
        QFont f = t->font();
        f.setBold(true);
        t->setFont(f);
        t->setToolTip(QStringLiteral(" Modificar los Datos "));
        t->setCursor(Qt::PointingHandCursor);
        const int i = s->lbMnt;
        // mnAct_ is looked up at the click, not now: CrearMenu makes the submenu after the pages.
        // The index is captured by value because s and l do not outlive the loop.
        t->alPulsar = [this, i] {
          if (i == 3) {
            mnAct_->popup(QCursor::pos());
          } else {
            IrAPantalla(i);
          }
        };
        lbMnt_[std::size_t(i)] = t;
      } else {
        caption(titulo, QRect(x0, y, 3 * sexto, fila), true);
      }
      // Column headings on the title's line, over the amounts they name.
      const bool completa = l.zona == kCompleta;
      if (s && s->cabecera)
        caption(QString::fromUtf8(s->cabecera), QRect(x0 + (completa ? 2 * sexto + 30 : anchoMitad), y, 2 * sexto, fila), true);
      if (s && s->cabeceraDerecha)
        caption(QString::fromUtf8(s->cabeceraDerecha), QRect(x0 + 3 * sexto + anchoMitad, y, 2 * sexto, fila), true);
      y += fila + 2;
    }
    const QString texto = QString::fromUtf8(l.texto);
    const bool negrita = NegritaRenta(texto);
    // An amount for the heading itself: it goes on the heading's line, at tituloY, and takes no
    // row, so the lines that follow start where they would without it.
    if (l.zona == kTitulo) {
      importe(l.importes[0], QRect(x0 + anchoMitad + 2 + ancho + 6, tituloY, ancho, fila - 2), false);
      continue;
    }
    int desde = 0, cuantos = 2;
    switch (l.zona) {
      case kIzquierda: desde = 0, cuantos = dosColumnas[n] ? 3 : 2; break;
      case kCentro: desde = 2; break;
      case kDerecha: desde = dosColumnas[n] ? 3 : 4, cuantos = dosColumnas[n] ? 3 : 2; break;
      case kMitadIzquierda: desde = 0, cuantos = 3; break;
      case kMitadDerecha: desde = 3, cuantos = 3; break;
      default: desde = 0, cuantos = 6; break;
    }
    int r = 0;
    // The row is the highest count among the columns covered, and all of them are then raised past
    // it. If columns 0 and 1 have one row used and column 2 none, a left half goes to row 1 and
    // leaves the three at 2.
    for (int s = desde; s < desde + cuantos; ++s) r = std::max(r, ocupadas[std::size_t(s)]);
    for (int s = desde; s < desde + cuantos; ++s) ocupadas[std::size_t(s)] = r + 1;
    const int x = x0 + desde * sexto, yy = y + r * fila;
    const bool mitad = l.zona == kMitadIzquierda || l.zona == kMitadDerecha;
    // A half line always reserves room for two amounts, so that its columns line up with other
    // halves. A single amount elsewhere is pushed to the right end of its span: over two sixths,
    // with amounts 90 wide, the caption gets 240 - 90 - 2 - 6 = 142. Several amounts on another
    // line start after a caption of 266.
    const int anchoTexto = mitad ? anchoMitad : l.NumImportes() == 1 ? cuantos * sexto - ancho - 2 - hueco : 2 * sexto + 26;
    QLabel* c = caption(texto, QRect(x, yy, anchoTexto, fila - 2), negrita);
    for (int j = 0; j < l.NumImportes(); ++j)
      importe(l.importes[std::size_t(j)], QRect(x + anchoTexto + 2 + j * (ancho + 6), yy, ancho, fila - 2),
              negrita && texto == QLatin1String(kResultadoDeclaracion));
    // The mark is read by AplicarColores, which gives this caption the highlight colour instead of
    // the usual one.
    if (texto == QString::fromUtf8(kResultadoDeclaracion)) c->setProperty("Resalte", true);
  }
  cerrar();
  pg->resize(pg->width(), std::max(pg->height(), y + 6));
  // The two amounts without a line.
  for (int k : {33, 99}) {
    // They are created although hidden because LlenarLabelRenta writes a text into each label from
    // 0 to kImportesRenta - 1 without checking that it exists.
    importe(k, QRect(0, 0, ancho, fila), false);
    lbImp_[std::size_t(k)]->hide();
  }
}

void Precalculo::CrearPaginaPatrimonio() {
  auto* pg = new QWidget(pcWin_);
  pg->setObjectName(QStringLiteral("Pc_1"));
  pg->resize(Pixeles(kAnchoPagina[1]), Pixeles(kAltoPagina[1]));
  QFont letra = pg->font();
  letra.setPointSizeF(7.5);
  pg->setFont(letra);
  pc_[1] = pg;
  constexpr int x0 = 6, fila = 17, exterior = 640, interior = 545, ancho = 90, estrecho = 50;
  static_assert(ancho >= PixelesImporte(kCaracteresImporte) && estrecho >= PixelesImporte(CaracteresPatrimonio(50)));
  int y = 4, cmp = 0;
  auto caption = [&](const QString& texto, const QRect& r, bool negrita) {
    QLabel* l = CrearEtiqueta(pg, QStringLiteral("LbCmpP_") + QString::number(cmp++), texto, r, negrita);
    l->installEventFilter(this);
    return l;
  };
  auto importe = [&](int k, const QRect& r, bool negrita) {
    lbImpP_[std::size_t(k)] = Importe(pg, QStringLiteral("LbImpP_") + QString::number(k), r, negrita);
    lbImpP_[std::size_t(k)]->installEventFilter(this);
  };
  for (const LineaPatrimonio& l : LineasPatrimonio()) {
    if (l.seccion) {
      y += 6;
      caption(QString::fromUtf8(l.seccion), QRect(x0, y, 620, fila), true);
      // An empty first text marks a heading that carries its own amount, so no caption line
      // follows and the loop moves on.
      if (!*l.textos[0]) {  // the amount stands on the heading's line
        importe(l.etiquetas[0], QRect(exterior, y, ancho, fila - 1), true);
        y += fila + 2;
        continue;
      }
      y += fila + 2;
    }
    switch (l.columna) {
      case kEscala: {
        caption(QString::fromUtf8(l.textos[0]), QRect(x0 + 20, y, 90, fila - 1), l.negrita);
        importe(l.etiquetas[0], QRect(115, y, ancho, fila - 1), false);
        int x = 115 + ancho + 5;
        // A scale line chains up to three amounts with short texts between them; a label of -1
        // ends it early. The last amount jumps to the inner column at 545 unless it is label 50,
        // the narrow one. With a text of up to three characters, label 50 starts at 210 + 25 = 235
        // and the next text at 290.
        for (int j = 1; j < 3 && l.etiquetas[std::size_t(j)] >= 0; ++j) {
          const QString entre = QString::fromUtf8(l.textos[std::size_t(j)]);
          const int anchoEntre = entre.size() > 3 ? 150 : 20;
          caption(entre, QRect(x, y, anchoEntre, fila - 1), false);
          x += anchoEntre + 5;
          const int k = l.etiquetas[std::size_t(j)];
          // The test on j comes first and keeps j + 1 from being read past the third label.
          const bool ultima = j == 2 || l.etiquetas[std::size_t(j + 1)] < 0;
          if (k == 50) {
            importe(k, QRect(x, y, estrecho, fila - 1), false);
            x += estrecho + 5;
          } else {
            importe(k, QRect(ultima ? interior : x, y, ancho, fila - 1), false);
          }
        }
        break;
      }
      case kCorta:
        caption(QString::fromUtf8(l.textos[0]), QRect(x0 + 10, y, 520, fila - 1), l.negrita);
        // Keeps the right edge of the outer column: 640 + 90 - 50 = 680, and 50 wide it ends at
        // 730 like the wide amounts.
        importe(l.etiquetas[0], QRect(exterior + ancho - estrecho, y, estrecho, fila - 1), l.negrita);
        break;
      default:
        caption(QString::fromUtf8(l.textos[0]), QRect(x0 + 10, y, interior - x0 - 16, fila - 1), l.negrita);
        importe(l.etiquetas[0], QRect(l.columna == kInterior ? interior : exterior, y, ancho, fila - 1), l.negrita);
        break;
    }
    y += fila + 1;
  }
  pg->resize(pg->width(), std::max(pg->height(), y + 6));
}

void Precalculo::CrearPaginaComparacion() {
  auto* pg = new QWidget(pcWin_);
  pg->setObjectName(QStringLiteral("Pc_2"));
  pg->resize(Pixeles(kAnchoPagina[2]), Pixeles(kAltoPagina[2]));
  pc_[2] = pg;
  constexpr int fila = 22;
  CrearEtiqueta(pg, QStringLiteral("LbTitulo"), QStringLiteral("COMPARACION  DE  EJERCICIOS"), QRect(200, 8, 340, 22), true,
           Qt::AlignCenter);
  lbTipo_ = CrearEtiqueta(pg, QStringLiteral("LbTipo"), QStringLiteral("C O N J U N T A"), QRect(380, 40, 300, 18), true,
                     Qt::AlignCenter);
  CrearEtiqueta(pg, QStringLiteral("LbConceptos"), QStringLiteral("C O N C E P T O S"), QRect(40, 64, 300, 18), true);
  for (int k = 0; k < 2; ++k)
    lbEjer_[std::size_t(k)] = CrearEtiqueta(pg, QStringLiteral("LbEjer_") + QString::number(k), QString(),
                                       QRect(400 + k * 150, 64, 120, 18), true, Qt::AlignCenter);
  int r = 0;
  for (const FilaComparacion& f : FilasComparacion()) {
    const bool negrita = r == 6 || r == 19;
    const int y = 90 + r * fila;
    CrearEtiqueta(pg, QStringLiteral("LbCom_") + QString::number(r), QString::fromUtf8(f.texto), QRect(40, y, 340, fila - 3),
             negrita);
    // The array holds both years: row r of the current one at r and of the previous one at 20 + r,
    // the same layout as comparacion_. Row 3 is therefore drawn from 3 and 23. More than twenty
    // rows would make the two halves overlap.
    lbCompI_[std::size_t(r)] = Importe(pg, QStringLiteral("LbCompI_") + QString::number(r), QRect(400, y, 120, fila - 3),
                                       negrita);
    lbCompI_[std::size_t(20 + r)] = Importe(pg, QStringLiteral("LbCompI_") + QString::number(20 + r),
                                            QRect(550, y, 120, fila - 3), negrita);
    ++r;
  }
}

void Precalculo::CrearMenu() {
  mnOpMnt_ = new QMenu(QStringLiteral("Llamada al Mnt"), this);
  mnOpMnt_->setObjectName(QStringLiteral("MnOpMnt"));
  // The entries are created without text; Form_Activate copies it from the section headings of the
  // first page. Entry 3 is a submenu whose three choices are sent as 30, 31 and 32, the numbers
  // SeccionDeItem maps to sections 4, 5 and 6.
  for (int i = 0; i < 12; ++i) {
    if (i == 3) {
      mnAct_ = mnOpMnt_->addMenu(QStringLiteral("act"));
      mnAct_->setObjectName(QStringLiteral("MnMnt_3"));
      const char* actividades[3] = {"Empresarial Directa", "Módulos Empresariales", "Agrícolas - Ganaderas"};
      for (int j = 0; j < 3; ++j) {
        QAction* a = mnAct_->addAction(QString::fromUtf8(actividades[j]));
        a->setObjectName(QStringLiteral("MnAct_") + QString::number(j));
        connect(a, &QAction::triggered, this, [this, j] { IrAPantalla(30 + j); });
      }
      continue;
    }
    QAction* a = mnOpMnt_->addAction(QString());
    a->setObjectName(QStringLiteral("MnMnt_") + QString::number(i));
    connect(a, &QAction::triggered, this, [this, i] { IrAPantalla(i); });
  }
}

void Precalculo::AplicarColores() {
  for (QPushButton* b : cmOp_) Colorear(b, ColorTexto, ColorTema5);
  Colorear(sh_, ColorBlanco, ColorTema1);
  for (QLabel* l : {lbCod_, lbNom_}) Colorear(l, ColorTema3);
  for (QLabel* l : lbLista_) Colorear(l, ColorBlanco);
  // Labels are chosen by the start of their object name, so a renamed label loses its colours.
  // "LbCmp" and "LbImp" also take in the wealth page's "LbCmpP_" and "LbImpP_"; the underscore in
  // "LbCom_" keeps the comparison amounts, "LbCompI_", out of the caption colours.
  for (QLabel* l : findChildren<QLabel*>()) {
    const QString n = l->objectName();
    if (n.startsWith(QLatin1String("LbCmp")) || n.startsWith(QLatin1String("LbMnt")) ||
        n.startsWith(QLatin1String("LbCom_")))
      Colorear(l, l->property("Resalte").toBool() ? ColorResalte : ColorTema3);
    else if (n.startsWith(QLatin1String("LbImp")) || n.startsWith(QLatin1String("LbCompI")))
      Colorear(l, ColorTexto, ColorTema5);
  }
  // Must follow the loop, which has just given this amount and those of rows 6 and 19 the ordinary
  // colours.
  if (QLabel* l = lbImp_[121]) Colorear(l, ColorResalte, ColorCampoMarcado);
  for (int r : {6, 19})
    for (int k : {r, 20 + r}) Colorear(lbCompI_[std::size_t(k)], ColorResalte, ColorCampoMarcado);
}

// The previous year is optional. With no file, or one that could not be opened, the flag stays
// false, Form_Activate disables the comparison list and CargaImportesAnt returns at once.
void Precalculo::AbrirEjercicioAnterior() {
  const QString ruta = RutaBDTemporalAnterior();
  if (!ExisteFichero(ruta)) return;
  if (Paso(QStringLiteral("Form_Load"), [&] { bdAnterior_ = AbrirBDAnterior(ruta); }))
    bdAnteriorEncontrada_ = true;
}

void Precalculo::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Put off until control is back in the event loop, so that the calculation, and the done call if
  // it fails, do not run inside the show event. Form_Activate clears the flag, and later shows
  // start nothing.
  if (primeraActivacion_) QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

// "&Salir", Escape, a choice in the summary and a failed run all end here, so the flag is set on
// each of these ways out.
void Precalculo::done(int resultado) {
  descargado_ = true;
  QDialog::done(resultado);
}

// ---- The run and the lists ----

bool Precalculo::Calcular() {
  const ResultadoCalculo r = calculo_.Calcular(codigo_);
  avisoCalculo_ = r.aviso;
  return r.ok;
}

// Runs once. The calculation comes first since everything after it reads its rows; a failure
// closes the window with Rejected before anything is loaded. Then the slots and lists are filled,
// the first entries selected and the first page drawn. The calculation's notice waits until the
// figures are on view.
void Precalculo::Form_Activate() {
  if (!primeraActivacion_) return;
  primeraActivacion_ = false;
  pcWin_->setFocus();
  update();
  if (!Calcular()) {
    PunteroNormal();
    done(QDialog::Rejected);
    return;
  }
  const QString aviso = avisoCalculo_;
  if (!bdAnteriorEncontrada_) {
    lbLista_[2]->setEnabled(false);
    cb_[2]->setEnabled(false);
  }
  CargaImportes(codigo_);
  PrepararListas();
  // The menu takes the headings' own wording, so both ways into a section read the same. Entry 11
  // has its text set here and is hidden, and entry 3 is the submenu, found through mnAct_ and not
  // as an action.
  for (int i = 0; i < 12; ++i) {
    QAction* a = mnOpMnt_->findChild<QAction*>(QStringLiteral("MnMnt_") + QString::number(i));
    if (i == 3) {
      mnAct_->setTitle(lbMnt_[3]->text());
    } else if (i == 11) {
      if (a) {
        a->setText(QStringLiteral("· OTROS DATOS DEL PATRIMONIO"));
        a->setVisible(false);
      }
    } else if (a) {
      a->setText(lbMnt_[std::size_t(i)]->text());
    }
  }
  MostrarPagina(0);
  listaPreparada_ = true;
  if (!aviso.isEmpty()) MsgBox(aviso, mb::Informacion, QStringLiteral("Aviso"));
  PunteroNormal();
}

void Precalculo::VaciarListas() {
  for (QComboBox* cb : cb_) {
    // Blocked so that emptying a list is not taken for a choice.
    const QSignalBlocker bloqueo(cb);
    cb->clear();
  }
}

// Selecting an entry from the program raises no choice of the user's, so nothing is drawn and
// the next choice is shown.
void Precalculo::SeleccionarPrimero(int lista) {
  QComboBox* cb = cb_[std::size_t(lista)];
  const QSignalBlocker bloqueo(cb);
  cb->setCurrentIndex(0);
}

// Expects the lists as CargaImportes left them. An empty list is disabled together with its label
// and keeps position -1, which the drawing methods take as nothing to show.
void Precalculo::PrepararListas() {
  for (int k = 0; k < 3; ++k) {
    if (cb_[std::size_t(k)]->count() == 0) {
      cb_[std::size_t(k)]->setEnabled(false);
      lbLista_[std::size_t(k)]->setEnabled(false);
    } else {
      SeleccionarPrimero(k);
    }
  }
}

// Swallows the one choice that follows an arrow key. Down on a list clears listaPreparada_, the
// change arrives here, sets it again and draws nothing; Enter then shows the entry through
// eventFilter. Mouse choices find the flag set and draw at once.
void Precalculo::Cb_Click(int lista) {
  if (!listaPreparada_) {
    listaPreparada_ = true;
    return;
  }
  if (lista == 2) {
    PresentarComparacion();
  } else {
    MostrarPagina(lista);
  }
}

// ---- Pages ----

void Precalculo::MostrarPagina(int pagina) {
  // Set before anything touches the scroll bar, as its slot and FijarValorScroll move whichever
  // page this names.
  paginaActual_ = pagina;
  if (option1_[1]->isChecked()) option1_[0]->setChecked(true);
  QWidget* pg = pc_[std::size_t(pagina)];
  pg->move(0, 0);
  pg->show();
  pg->setFocus();
  // Position -1, from an empty list, is let through: the fill methods ignore it, and nombre stays
  // empty.
  const int pos = cb_[std::size_t(pagina)]->currentIndex();
  QString nombre;
  if (pagina == 0) {
    setWindowTitle(QStringLiteral("LIQUIDACION de I.R.P.F. -  Ejercicio ") + Ejercicio());
    pc_[1]->hide();
    pc_[2]->hide();
    LlenarLabelRenta(pos, QStringLiteral("E"));
    if (pos >= 0) nombre = declaraciones_[std::size_t(pos)].nombreRenta;
  } else {
    setWindowTitle(QStringLiteral("LIQUIDACION de PATRIMONIO  -  Ejercicio ") + Ejercicio());
    pc_[0]->hide();
    pc_[2]->hide();
    LlenarLabelPatri(pos, QStringLiteral("E"));
    if (pos >= 0) nombre = declaraciones_[std::size_t(pos)].nombrePatrimonio;
  }
  lbNom_->setText(QStringLiteral("   ") + nombre);
  lbCod_->setText(QStringLiteral(" Código: ") + codigo_);
  // The part of the page that does not fit is the bar's range. A page of 1000 in a window of 600
  // gives 400, with page steps of 80 and single steps of 402 / 20 = 20; a page that fits gives 0
  // and cannot move.
  const int r = std::max(pg->height() - pcWin_->height(), 0);
  vs_->setMaximum(r);
  vs_->setPageStep(r / 5);
  vs_->setSingleStep((r + 2) / 20);
  update();
  vs_->setEnabled(true);
  FijarValorScroll(0);
  pg->lower();
}

// The third page has its own method because it needs two years in its headings and no scrolling:
// the bar is disabled and the page put back at the top. The name comes from the income-tax slot,
// as this list gets its entries together with the first one.
void Precalculo::PresentarComparacion() {
  paginaActual_ = 2;
  if (option1_[1]->isChecked()) option1_[0]->setChecked(true);
  QWidget* pg = pc_[2];
  pg->move(0, 0);
  pg->show();
  pg->setFocus();
  setWindowTitle(QStringLiteral("COMPARACION de EJERCICIOS  ") + Ejercicio() + QStringLiteral(" - ") +
                 EjercicioAnterior());
  pc_[0]->hide();
  pc_[1]->hide();
  const int p = cb_[2]->currentIndex();
  LlenarLabelComparacion(p, QStringLiteral("E"));
  lbTipo_->setText(cb_[2]->currentText());
  lbEjer_[0]->setText(Ejercicio());
  lbEjer_[1]->setText(EjercicioAnterior());
  lbNom_->setText(QStringLiteral("   ") + (p >= 0 ? declaraciones_[std::size_t(p)].nombreRenta : QString()));
  lbCod_->setText(QStringLiteral(" Código: ") + codigo_);
  vs_->setEnabled(false);
  FijarValorScroll(0);
  pg->lower();
}

// Every scroll made by the program goes through here. QScrollBar emits valueChanged only for a
// different value, so a newly shown page asked to go to 0 with the bar already at 0 has to be
// moved directly.
void Precalculo::FijarValorScroll(int valor) {
  if (vs_->value() == valor) {
    // The page follows the value even when it does not change.
    if (QWidget* p = pc_[std::size_t(paginaActual_)]) p->move(p->x(), -valor);
  }
  vs_->setValue(valor);
}

void Precalculo::LlenarLabelRenta(int slot, const QString& moneda) {
  if (slot < 0 || slot >= kSlots) return;
  for (int k = 0; k < kImportesRenta; ++k)
    lbImp_[std::size_t(k)]->setText(TextoImporte(declaraciones_[std::size_t(slot)].importes[std::size_t(k)], moneda));
}

void Precalculo::LlenarLabelPatri(int slot, const QString& moneda) {
  if (slot < 0 || slot >= kSlots) return;
  const auto& a = declaraciones_[std::size_t(slot)].importes;
  for (int k = 0; k < kEtiquetasPatrimonio; ++k) {
    // The wealth figures follow the others in the same array, label k at 149 + k, as CargaImpPat
    // stored them. Labels 50 and 51 have formats of their own and are not converted to the chosen
    // currency.
    const Currency v = a[std::size_t(149 + k)];
    QString t;
    if (k == 50) {
      // The scale's rate with every decimal the law gives it (Cataluña's 0,945 %).
      t = FormatoNumero(v, u"0.00##");
    } else if (k == 51) {
      t = FormatoNumero(v, v.EsCero() ? u"#,###.##" : u"0.00");
    } else {
      t = TextoImporte(v, moneda);
    }
    lbImpP_[std::size_t(k)]->setText(t);
  }
}

void Precalculo::LlenarLabelComparacion(int slot, const QString& moneda) {
  if (slot < 0 || slot >= kSlots) return;
  for (int i = 0; i < kImportesComparacion; ++i)
    lbCompI_[std::size_t(i)]->setText(TextoImporte(comparacion_[std::size_t(slot)][std::size_t(i)], moneda));
}

// ---- Scrolling ----

void Precalculo::TeclaEnPagina(int tecla) {
  const int t = pc_[std::size_t(paginaActual_)]->y();
  const int s = vs_->singleStep(), max = vs_->maximum();
  switch (tecla) {
    case Qt::Key_PageUp:
    case Qt::Key_Up: FijarValorScroll(s + t < 0 ? std::abs(s + t) : 0); break;
    case Qt::Key_Home: FijarValorScroll(0); break;
    case Qt::Key_PageDown:
    case Qt::Key_Down: FijarValorScroll(max > std::abs(s - t) ? s - t : max); break;
    case Qt::Key_End: FijarValorScroll(max); break;
    default: break;
  }
}

// Moves by whole page steps in the direction named, for the two pages that scroll; others are
// ignored. With a step of 80 and the page at -160, BAJAR goes to 240 and SUBIR to 80. Any other
// word does nothing.
void Precalculo::MoverData(const QString& direccion, int pagina) {
  if (pagina < 0 || pagina > 1) return;
  const int t = pc_[std::size_t(pagina)]->y();
  const int l = vs_->pageStep(), max = vs_->maximum();
  if (direccion == QLatin1String("BAJAR")) {
    FijarValorScroll(max > std::abs(l - t) ? l - t : max);
  } else if (direccion == QLatin1String("SUBIR")) {
    FijarValorScroll(l + t < 0 ? std::abs(l + t) : 0);
  }
}

void Precalculo::MenuEnRaton(const QPoint& global) { mnOpMnt_->popup(global); }

// Gathers the input of the lists, the bar, the pages and their labels. Returning true consumes the
// event, false lets the control have it. On a list Enter draws the current entry, and the arrows
// pass through after clearing listaPreparada_ so that Cb_Click ignores the move.
bool Precalculo::eventFilter(QObject* objeto, QEvent* evento) {
  const QEvent::Type tipo = evento->type();
  for (int k = 0; k < 3; ++k) {
    if (objeto != cb_[std::size_t(k)] || tipo != QEvent::KeyPress) continue;
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
      listaPreparada_ = true;
      if (k == 2) {
        PresentarComparacion();
      } else {
        MostrarPagina(k);
      }
      return true;
    }
    if (tecla == Qt::Key_Up || tecla == Qt::Key_Down) listaPreparada_ = false;
    return false;
  }
  if (objeto == vs_ && tipo == QEvent::FocusIn) {
    // The bar never keeps the focus: it goes back to the page, whose key handling does the
    // scrolling.
    pc_[std::size_t(paginaActual_)]->setFocus();
    return false;
  }
  for (QWidget* p : pc_) {
    if (objeto != p || tipo != QEvent::KeyPress) continue;
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    // Tab and Escape are the window's: the keyboard moves on to its controls, or leaves.
    if (tecla == Qt::Key_Tab || tecla == Qt::Key_Backtab || tecla == Qt::Key_Escape) return false;
    TeclaEnPagina(tecla);
    return true;
  }
  if (tipo == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(evento)->button() == Qt::RightButton) {
    auto* w = qobject_cast<QWidget*>(objeto);
    // Labels on the first two pages are included because they have this filter too, so a right
    // click on a figure opens the menu as one on the bare page does. The section headings are left
    // out by name.
    const bool enPagina = w && (w == pc_[0] || w == pc_[1] || w == pc_[2] || w->parentWidget() == pc_[0] ||
                                w->parentWidget() == pc_[1]);
    if (enPagina && !w->objectName().startsWith(QLatin1String("LbMnt"))) {
      MenuEnRaton(static_cast<QMouseEvent*>(evento)->globalPosition().toPoint());
      return true;
    }
  }
  return QDialog::eventFilter(objeto, evento);
}

// ---- Buttons and jumps ----

// Escape and the title bar leave as "&Salir" does; a failed run ends with Rejected by itself.
void Precalculo::reject() { CmOp_Click(0); }

void Precalculo::CmOp_Click(int indice) {
  // Gives the keyboard back to the page, so that the scrolling keys work again after a button was
  // pressed.
  pc_[std::size_t(paginaActual_)]->setFocus();
  switch (indice) {
    case 0: done(QDialog::Accepted); break;
    case 1:
      if (ventanas_.ImprimirDisponible()) ventanas_.Imprimir(*this, paginaActual_);
      break;
    case 2:
      if (ventanas_.ResumenDisponible()) {
        PunteroEspera();
        const bool elegida = ventanas_.Resumen(*this, ListaResumen());
        PunteroNormal();
        if (elegida) done(QDialog::Accepted);
      }
      break;
    case 3: {
      // The regional amounts belong to income-tax slots. The first and third lists share those
      // positions, but on the wealth page a position counts another series and would pick the
      // wrong declaration.
      if (paginaActual_ == 1) break;
      PunteroEspera();
      PreCalDedAuto ventana(paginaAutonomica_, this);
      const int pos = cb_[std::size_t(paginaActual_)]->currentIndex();
      if (pos >= 0 && pos < kSlots)
        for (int i = 0; i < kImportesAutonomicos; ++i)
          ventana.Cmp(i)->setText(FormatoNumero(declaraciones_[std::size_t(pos)].autonomicos[std::size_t(i)], kPatron));
      MostrarModal(ventana);
      PunteroNormal();
      break;
    }
    case 4: mnOpMnt_->popup(cmOp_[4]->mapToGlobal(QPoint(0, cmOp_[4]->height() + 1))); break;
    default: break;
  }
}

// An item without a section, or a section for which the port gives no form, leaves the screen and
// its figures as they are. Otherwise the form runs modally and everything is calculated and loaded
// again, whether or not the user changed anything.
void Precalculo::IrAPantalla(int item) {
  const int seccion = SeccionDeItem(item);
  if (seccion < 0) return;
  PunteroEspera();
  {
    // f is owned here and destroyed at the end of the block, so the form is gone before the
    // recalculation begins.
    std::unique_ptr<FormularioMnt> f = secciones_.FormularioSeccion(seccion);
    if (!f) {
      PunteroNormal();
      return;
    }
    if (QWidget* pestana = f->findChild<QWidget*>(QStringLiteral("LbMnt_") + QString::number(seccion)))
      Colorear(pestana, ColorResalte);
    f->FijarIndiceSeccion(QString::number(seccion));
    f->FijarDesde(QStringLiteral("PC"));
    f->FijarContadorInicial(QString());
    MostrarModal(*f);
  }
  PunteroNormal();
  VaciarListas();
  // Figures that the recalculation could not renew must not stay on show as current ones: a
  // failed run closes the screen and control goes back to the section loop.
  if (!Calcular()) {
    done(QDialog::Rejected);
    return;
  }
  CargaImportes(codigo_);
  PrepararListas();
  if (option1_[1]->isChecked()) option1_[0]->setChecked(true);
  MostrarPagina(0);
  listaPreparada_ = true;
}

// Builds one string for the summary window: six persons, each with kImportesResumen fields closed
// by a bar. Empty persons still write their fields, so a field's place never depends on who is
// present. An amount written "12.5" goes in as "12,5|". The last field is a word: 1 gives
// "Ordinaria", a larger value "Simplificada", zero nothing.
QString Precalculo::ListaResumen() const {
  QString lista;
  for (int s = 0; s < 6; ++s) {
    const auto& r = resumen_[std::size_t(s)];
    for (int k = 0; k < kImportesResumen - 1; ++k)
      lista += r[std::size_t(k)].TextoC().replace(QLatin1Char('.'), QLatin1Char(',')) + QLatin1Char('|');
    const Currency tipo = r[kImportesResumen - 1];
    if (tipo == Currency(1)) {
      lista += QStringLiteral("Ordinaria");
    } else if (tipo > Currency()) {
      lista += QStringLiteral("Simplificada");
    }
    lista += QLatin1Char('|');
  }
  return lista;
}

// ---- Loading ----

void Precalculo::CargaImportes(QString& codigo) {
  // All slots are cleared first, so no figure of an earlier calculation survives if a read below
  // fails or fewer rows come back. The regional button is enabled again here because
  // CargaAutonomicas may have disabled it in the previous load.
  for (auto& d : declaraciones_) d = ImportesDeclaracion();
  for (auto& r : resumen_) r.fill(Currency());
  for (auto& r : comparacion_) r.fill(Currency());
  casillas_ = std::make_unique<CasillasFila>();
  cmOp_[3]->setEnabled(true);
  VaciarListas();

  const QString rutina = QStringLiteral("Presentacion Calculos ");
  jet::Recordset rs;
  if (!Paso(rutina, [&] {
        rs = BDTemporal.OpenRecordset(QStringLiteral("Select * from [Resultados] where ClaveRenta=? order by persona"),
                                      jet::dbOpenDynaset, 0, {codigo});
      }))
    return;
  // n and m are the last slots used for income tax and wealth tax, -1 for none. c is the last
  // summary slot: 0 to 2 are reserved for the joint return, the taxpayer and the spouse, so the
  // first child gets 3.
  int n = -1, m = -1, c = 2;
  if (rs.Eof()) {
    // codigo refers to the caller's own member, so a code without results is also blanked in the
    // label under the page.
    codigo.clear();
  } else {
    if (!Paso(rutina, [&] {
          rs.MoveLast();
          rs.MoveFirst();
        }))
      return;
    while (!rs.Eof()) {
      // A retry reads the row again from where it started.
      const int n0 = n, m0 = m, c0 = c;
      std::array<int, 3> cuentas{};
      // The lists are part of what a retry must undo: entries added by the failed attempt are
      // removed down to these counts, or the row would appear twice and shift the positions away
      // from their slots.
      for (int k = 0; k < 3; ++k) cuentas[std::size_t(k)] = cb_[std::size_t(k)]->count();
      const bool leida = Paso(rutina, [&] {
        n = n0, m = m0, c = c0;
        for (int k = 0; k < 3; ++k)
          while (cb_[std::size_t(k)]->count() > cuentas[std::size_t(k)])
            cb_[std::size_t(k)]->removeItem(cb_[std::size_t(k)]->count() - 1);
        FilaResultados(rs, codigo, n, m, c);
      });
      if (!leida || !Paso(rutina, [&] { rs.MoveNext(); })) return;
    }
  }
  Paso(rutina, [&] { rs.Close(); });
  // Drops the last row's boxes, so that nothing outside the loading can take them for current
  // ones.
  casillas_ = std::make_unique<CasillasFila>();
}

// Places one row by its Persona: two blanks for the joint return, "A " the taxpayer, "B " the
// spouse, anything else a child. Income tax and wealth tax count their slots apart: after a joint
// row in income slot 0, the taxpayer gets income slot 1 but wealth slot 0, so one slot can hold
// figures of two persons in separate parts of its array.
void Precalculo::FilaResultados(const jet::Recordset& rs, const QString& codigo, int& n, int& m, int& c) {
  const QString persona = rs.Field(QStringLiteral("Persona")).Texto();
  casillas_ = std::make_unique<CasillasFila>(rs.Field(QStringLiteral("Cantidad")).AsBytes(),
                                             EdicionActual().numCasillas);
  const CasillasFila& b = *casillas_;
  const bool renta = b[199] > Currency();
  if (renta) {
    if (n + 1 >= kSlots) return;  // no slot left for it
    ++n;
    CargaImpRenta(n);
    CargaAutonomicas(n);
  }
  auto anadirRenta = [&](const QString& texto) {
    // Both lists get each income-tax entry together, which keeps their positions equal to the slot
    // n.
    cb_[0]->addItem(texto);
    cb_[2]->addItem(texto);
  };
  auto anadirPatrimonio = [&](const QString& texto, const QString& nombre) {
    // With the slots used up the person is left out of the list as well, so no entry can point
    // past the array.
    if (m + 1 >= kSlots) return;
    ++m;
    declaraciones_[std::size_t(m)].nombrePatrimonio = nombre;
    cb_[1]->addItem(texto);
    CargaImpPat(m);
  };
  // Surnames and name of the first matching member row.
  auto nombreMiembro = [&](const QString& sql, const jet::Parametros& p, bool& hay) {
    jet::Recordset mi = BDRenta.OpenRecordset(sql, jet::dbOpenSnapshot, 0, p);
    hay = !mi.Eof();
    if (!hay) return QString();
    return mi.Field(QStringLiteral("Apellido1")).Texto() + QStringLiteral(" ") +
           mi.Field(QStringLiteral("Apellido2")).Texto() + QStringLiteral("  ") +
           mi.Field(QStringLiteral("Nombre")).Texto();
  };

  if (persona == QLatin1String("  ")) {
    if (!renta) return;
    anadirRenta(QStringLiteral("Conjunta"));
    declaraciones_[std::size_t(n)].nombreRenta = NombreDeclarante(secciones_);
    CargaImpCompa(0);
    // The order of these two is fixed: CargaImportesAnt puts last year's figures in the slot, and
    // CargaImpComparacionEjer copies them from there. Swapped, the second column would show zeros.
    CargaImportesAnt(codigo, persona, n);
    CargaImpComparacionEjer(n);
  } else if (persona == QLatin1String("A ")) {
    const QString nombre = NombreDeclarante(secciones_);
    if (renta) {
      anadirRenta(QStringLiteral("Declarante"));
      declaraciones_[std::size_t(n)].nombreRenta = nombre;
      CargaImpCompa(1);
      CargaImportesAnt(codigo, persona, n);
      CargaImpComparacionEjer(n);
    }
    anadirPatrimonio(QStringLiteral("Declarante"), nombre);
  } else if (persona == QLatin1String("B ")) {
    bool hay = false;
    const QString nombre = nombreMiembro(
        QStringLiteral("Select Apellido1, Apellido2, Nombre from MiembrosUF where Codigo=? and Left(Parentesco, 1)='C'"),
        {codigo}, hay);
    if (renta) {
      anadirRenta(QStringLiteral("Cónyuge"));
      declaraciones_[std::size_t(n)].nombreRenta = nombre;
      CargaImpCompa(2);
      CargaImportesAnt(codigo, persona, n);
      CargaImpComparacionEjer(n);
    }
    anadirPatrimonio(QStringLiteral("Cónyuge"), nombre);
  } else {
    bool hay = false;
    const QString nombre = nombreMiembro(
        QStringLiteral("Select Apellido1, Apellido2, Nombre from MiembrosUF where Contador=?"),
        {qint64(b[1000].ADouble())}, hay);
    if (!hay) {
      // A row without its member adds no entry; its slot is given back so that list positions
      // keep naming the slots they show.
      if (renta) declaraciones_[std::size_t(n--)] = ImportesDeclaracion();
      return;
    }
    const QString texto = QStringLiteral("Hijo ") + persona.right(1);
    if (renta) {
      anadirRenta(texto);
      declaraciones_[std::size_t(n)].nombreRenta = nombre;
      // Children beyond the last summary slot are left out of the summary only; their page and
      // list entry are already in place.
      if (c + 1 < kSlots) {
        ++c;
        CargaImpCompa(c);
      }
      CargaImpComparacionEjer(n);
    }
    anadirPatrimonio(texto, nombre);
  }
}

void Precalculo::CargaImpRenta(int slot) {
  auto& a = declaraciones_[std::size_t(slot)].importes;
  for (const LineaRenta& l : LineasRenta())
    for (int j = 0; j < l.NumImportes(); ++j)
      a[std::size_t(l.importes[std::size_t(j)])] = casillas_->Suma(l.formulas[std::size_t(j)]);
}

void Precalculo::CargaAutonomicas(int slot) {
  // Pads the code to two digits: "9" becomes "009" and then "09", and an empty field gives "00". A
  // code that matches no community disables the regional button.
  const QString comunidad = (QStringLiteral("00") + CampoEntrada(secciones_, 29)).right(2);
  const ComunidadAutonomica* ca = ComunidadDeCodigo(comunidad);
  if (!ca) {
    cmOp_[3]->setEnabled(false);
    paginaAutonomica_ = 0;
    return;
  }
  const auto lineas = LineasAutonomicas();
  auto& a = declaraciones_[std::size_t(slot)].autonomicos;
  // The index of a line is also the number of its amount label in the regional window, so
  // CmOp_Click copies them one to one.
  for (int i = ca->primero; i <= ca->ultimo; ++i) a[std::size_t(i)] = casillas_->Suma(lineas[std::size_t(i)].cajas);
  paginaAutonomica_ = ca->pagina;
}

// Works on the wealth slot m, whose income-tax figures may belong to someone else, so it writes
// only from 149 on.
void Precalculo::CargaImpPat(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  auto& a = declaraciones_[std::size_t(slot)].importes;
  const CasillasFila& b = *casillas_;
  for (int k = 0; k < kEtiquetasPatrimonio; ++k) a[std::size_t(149 + k)] = b.Suma(CajasPatrimonio(k));
  // Without an income-tax return of the person's own, the family's first return gives the
  // income-tax bases of the quota limit.
  if (b[199].EsCero()) {
    // Index 185 is wealth label 185 - 149 = 36. It relies on the rows arriving ordered by Persona,
    // which puts the joint return in slot 0 before the persons; while no income-tax row has been
    // read the sum is zero.
    const auto& primera = declaraciones_[0].importes;
    a[185] = primera[37] + primera[66];
  }
}

// These slots go by person and not by order of arrival, so ListaResumen finds the spouse at 2 even
// when there is no joint row.
void Precalculo::CargaImpCompa(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  const auto cajas = CajasResumen();
  for (int k = 0; k < kImportesResumen; ++k)
    resumen_[std::size_t(slot)][std::size_t(k)] = casillas_->Suma(cajas[std::size_t(k)]);
}

// Needs CargaImpRenta to have run for the same slot. A row takes an amount already loaded, less a
// second one if it names it, or else sums its own boxes. Row 3 goes to r[3], and its previous-year
// value, kept at 128 + 3 = 131, to r[23].
void Precalculo::CargaImpComparacionEjer(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  const auto& a = declaraciones_[std::size_t(slot)].importes;
  auto& r = comparacion_[std::size_t(slot)];
  int fila = 0;
  for (const FilaComparacion& f : FilasComparacion()) {
    Currency v;
    if (f.importeRenta >= 0) {
      v = a[std::size_t(f.importeRenta)];
      if (f.importeRentaResta >= 0) v -= a[std::size_t(f.importeRentaResta)];
    } else {
      v = casillas_->Suma(f.cajas);
    }
    r[std::size_t(fila)] = v;
    r[std::size_t(20 + fila)] = a[std::size_t(128 + fila)];
    ++fila;
  }
}

void Precalculo::CargaImportesAnt(const QString& codigo, const QString& persona, int slot) {
  if (!bdAnterior_.IsOpen() || slot < 0 || slot >= kSlots) return;
  // Last year's image is read with that year's own number of boxes, not with the current
  // edition's.
  const int numCasillas = NumCasillasAnterior();
  const QString rutina = QStringLiteral("Cargar cálculos del ejercicio anterior");
  jet::Recordset rs;
  if (!Paso(rutina, [&] {
        rs = bdAnterior_.OpenRecordset(QStringLiteral("Select * from [Resultados] where ClaveRenta=? order by persona"),
                                       jet::dbOpenDynaset, 0, {codigo});
      }))
    return;
  QByteArray imagen;
  bool hallada = false;
  if (!Paso(rutina, [&] {
        for (; !rs.Eof(); rs.MoveNext()) {
          if (rs.Field(QStringLiteral("Persona")).Texto() == persona) {
            // Copied out while the record is current, so the boxes can be decoded after the loop.
            // Persona is compared whole, blanks included, as FilaResultados does.
            imagen = rs.Field(QStringLiteral("Cantidad")).AsBytes();
            hallada = true;
            break;
          }
        }
      }))
    return;
  if (hallada) {
    const CasillasFila b(imagen, numCasillas);
    // Without an income-tax result last year the slot keeps the zeros set by CargaImportes.
    if (b[199] > Currency()) {
      auto& a = declaraciones_[std::size_t(slot)].importes;
      int fila = 0;
      for (const FilaComparacion& f : FilasComparacion()) a[std::size_t(128 + fila++)] = b.Suma(f.cajasAnterior);
    }
  }
  Paso(rutina, [&] { rs.Close(); });
}

void AbrirPrecalculo(const QString& codigo, PuertoCalculo& calculo, PuertoResultados& ventanas,
                     PuertoMnt& secciones) {
  // The window lives on this stack frame, and MostrarModal returns when the user leaves it, so the
  // ports need only last for this call.
  Precalculo ventana(codigo.trimmed(), calculo, ventanas, secciones);
  MostrarModal(ventana);
}

}  // namespace vex
