/*
 * Shows an official form one sheet at a time, as a picture with the values painted over it, and
 * edits the current field through one of two line edits laid on top. Form_Activate asks for the
 * taxpayer and Cargar loads the form into imp_; PresentarHoja then draws sheet hoja_ and opens its
 * first accessible field. Typing goes from AlTeclear to CambiarValorCampo, then to recalculation
 * and repainting. The methods share hoja_ (from 1), campo_ (slot being edited, -1 for none) and
 * cambiado_ (0 nothing to save, -1 unsaved changes, 99 close without asking). Tables are opened in
 * the constructor and closed in the destructor.
 */
#include "results/formularios_pan.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "entry/engine/edicion_campo.h"
#include "entry/register/selec_codigo.h"
#include "platform/base/informe_errores.h"
#include "platform/base/sin_puerto.h"
#include "platform/base/texto_es.h"
#include "platform/base/textos.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "results/formularios_imprimir.h"
#include "results/formularios_selec.h"
#include "shell/colores.h"
#include "shell/consultas.h"
#include "shell/globales.h"
#include "shell/procesos.h"
#include "editions/edicion.h"

namespace vex {

namespace {

// BuscarCampo treats this as an exclusive bound, so a search from the end of the sheet starts at
// kUltimoSlot - 1.
constexpr int kUltimoSlot = kSlotsHoja - 1;
// Size of the sheet area until a picture is loaded; PresentarJPG then resizes it to the picture.
constexpr int kAnchoHoja = 8985, kAltoHoja = 20700;  // twips

bool EsIntro(int tecla) { return tecla == Qt::Key_Return || tecla == Qt::Key_Enter; }

QString Titular(const QString& tipo) {
  if (tipo == "D") return QStringLiteral("Declarante");
  if (tipo == "C") return QStringLiteral("Conyuge");
  return QStringLiteral("Hijo ") + tipo;
}

// Red is for negative values of types N and P; a negative D, n or X is still drawn in blue.
QColor ColorCampo(const CampoImpreso& c) {
  return (c.TipoCampo == "N" || c.TipoCampo == "P") && c.ValorNume < 0 ? QColor(Qt::red) : QColor(Qt::blue);
}

// Group scans and the bank account show their value; the other operations keep the box's text.
bool OperacionConValor(const QString& op) {
  static const QStringList l{"099", "002", "020", "021", "022", "023", "024",
                             "025", "026", "027", "028", "029", "030"};
  return l.contains(op);
}

}  // namespace

// The sheet area: the picture with the values drawn over it, kept between repaints.
class HojaImpreso : public QWidget {
 public:
  HojaImpreso(ImpresosPan& v, QWidget* padre) : QWidget(padre), v_(v) {
    setObjectName(QStringLiteral("PcFondo"));
    setFocusPolicy(Qt::ClickFocus);
  }
  QImage lienzo;
  QImage fondo;

 protected:
  // The canvas is null while a sheet has no picture, which leaves a plain white area.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!lienzo.isNull()) p.drawImage(0, 0, lienzo);
  }
  void mouseReleaseEvent(QMouseEvent* e) override { v_.ClickCampoHoja(e->button(), e->modifiers(), e->pos()); }
  // The sheet area takes focus when clicked, so it hands it on to the open box; otherwise typing
  // would go nowhere.
  void focusInEvent(QFocusEvent*) override {
    if (QLineEdit* c = v_.CajaVisible()) c->setFocus();
  }

 private:
  ImpresosPan& v_;
};

// Without printing or import both entries stay disabled.
ImpresosPan::ImpresosPan(QWidget* padre) : ImpresosPan(SinPuerto<PuertoFormularios>(), padre) {}

// The widgets are built once here and refilled later for each form loaded. Distribuir needs the
// menu, both panels, the scroll bar and the code label, so it is called after the last of them is
// created.
ImpresosPan::ImpresosPan(PuertoFormularios& acciones, QWidget* padre) : QDialog(padre), acciones_(acciones) {
  setObjectName(QStringLiteral("ImpresosPan"));
  setWindowTitle(QStringLiteral("PresentarGuia1"));
  const int ancho = Pixeles(kAnchoHoja) + 60, alto = 700;
  // The window is still hidden, so Qt holds the resize event back until it is shown. Delivered
  // now, it would reach Distribuir before the child widgets exist.
  resize(ancho, alto);

  menu_ = new QMenuBar(this);
  // Distribuir places the bar by hand inside the dialog, so it must not move to a system-wide menu
  // bar.
  menu_->setNativeMenuBar(false);
  mImpreso_ = menu_->addMenu(QStringLiteral("&Impreso"));
  // Entry i sits at hojas_[i - 1]. CargarMenu later gives it its text and hides those beyond the
  // form's last sheet.
  for (int i = 1; i <= 17; ++i) {
    QAction* a = mImpreso_->addAction(QStringLiteral("Hoja %1").arg(i));
    a->setObjectName(QStringLiteral("MImpreso_%1").arg(i));
    connect(a, &QAction::triggered, this, [this, i] {
      if (i == hoja_) {
        Beep();
        return;
      }
      hoja_ = i;
      PresentarHoja(hoja_);
    });
    hojas_.push_back(a);
  }
  sepImpreso_ = mImpreso_->addSeparator();
  connect(mImpreso_->addAction(QStringLiteral("&Cambio de Código")), &QAction::triggered, this,
          [this] { OpCambioCodigo(); });
  mHoja_ = menu_->addMenu(QStringLiteral("&Hoja"));
  // The text after the tab is only shown in the shortcut column and registers no shortcut. The
  // keys themselves arrive through eventFilter, which calls the same GestionDeHojas.
  const std::pair<const char*, int> movimientos[] = {
      {"&Primera\tF5", Qt::Key_F5}, {"&Anterior\tF6", Qt::Key_F6}, {"&Siguiente\tF7", Qt::Key_F7}, {"&Ultima\tF8", Qt::Key_F8}};
  for (const auto& m : movimientos) {
    const int tecla = m.second;
    QAction* a = mHoja_->addAction(QString::fromUtf8(m.first));
    connect(a, &QAction::triggered, this, [this, tecla] { GestionDeHojas(tecla); });
    movimientos_.push_back(a);
  }
  sepHoja_ = mHoja_->addSeparator();
  connect(mHoja_->addAction(QStringLiteral("Inicializar &Campos")), &QAction::triggered, this, [this] { OpIniCampos(); });
  connect(menu_->addAction(QStringLiteral("&Grabar")), &QAction::triggered, this, [this] { OpAceptar(); });
  QAction* imprimir = menu_->addAction(QStringLiteral("I&mprimir"));
  connect(imprimir, &QAction::triggered, this, [this] {
    if (acciones_.ImprimirDisponible()) acciones_.Imprimir(*this);
  });
  imprimir->setEnabled(acciones_.ImprimirDisponible());
  connect(menu_->addAction(QStringLiteral("&Eliminar")), &QAction::triggered, this, [this] { OpEliminar(); });
  QAction* importar = menu_->addAction(QStringLiteral("Imp&ortar"));
  connect(importar, &QAction::triggered, this, [this] {
    if (acciones_.ImportarDisponible()) acciones_.Importar(*this);
  });
  importar->setEnabled(acciones_.ImportarDisponible());
  mAyuda_ = menu_->addMenu(QStringLiteral("&Ayuda"));
  for (int i = 0; i <= 6; ++i) {
    QAction* a = mAyuda_->addAction(QString());
    a->setVisible(false);
    // The path is read from the Tag property at the moment of the click, so CargarMenuAyuda can
    // give the entry another file without connecting it again.
    connect(a, &QAction::triggered, this, [a] { AbrirEnlace(a->property("Tag").toString()); });
    ayudas_.push_back(a);
  }
  mAyuda_->menuAction()->setVisible(false);
  connect(menu_->addAction(QStringLiteral("&Salir")), &QAction::triggered, this, [this] { close(); });
  pcWin_ = new QWidget(this);
  pcWin_->setObjectName(QStringLiteral("PcWin"));
  pcWin_->setFocusPolicy(Qt::ClickFocus);
  pcWin_->installEventFilter(this);
  vs_ = new QScrollBar(Qt::Vertical, this);
  vs_->setObjectName(QStringLiteral("Vs"));
  pcFondo_ = new HojaImpreso(*this, pcWin_);
  pcMsg_ = new QLabel(this);
  pcMsg_->setObjectName(QStringLiteral("PcMsg"));
  pcMsg_->setAutoFillBackground(true);
  lbCod_ = new QLabel(pcMsg_);
  lbCod_->setObjectName(QStringLiteral("LbCod"));
  Distribuir();
  pcFondo_->setGeometry(0, 0, Pixeles(kAnchoHoja), Pixeles(kAltoHoja));
  // Scrolling moves the whole sheet up by v pixels and keeps its horizontal place.
  // AjustarDesplazamiento relies on this move happening inside setValue.
  connect(vs_, &QScrollBar::valueChanged, this, [this](int v) { pcFondo_->move(pcFondo_->x(), -v); });
  vs_->installEventFilter(this);
  // Box 0 serves the right-aligned types and box 1 the text types, as CajaDeTipo decides. Being
  // children of the sheet, they scroll along with it.
  for (int i : {0, 1}) {
    auto* c = new QLineEdit(pcFondo_);
    c->setObjectName(QStringLiteral("Cmp_%1").arg(i));
    c->setFrame(false);
    c->hide();
    c->installEventFilter(this);
    // textChanged also fires when the program sets the text, so AlTeclear checks guardia_[i] to
    // tell that from typing.
    connect(c, &QLineEdit::textChanged, this, [this, i] { AlTeclear(i); });
  }

  // Loading.
  lbCod_->clear();
  pcWin_->hide();
  vs_->hide();
  // The constructor has no way to refuse the window, so a failure is kept in tablasAbiertas_ and
  // Form_Activate closes it on first showing.
  tablasAbiertas_ = AbrirTablas(imp_);
  if (tablasAbiertas_) {
    imp_.ventana = objectName();
    FijarColorFondo(*pcMsg_, ColorTema5);
    FijarColorTexto(*pcMsg_, ColorTexto);
  }
}

ImpresosPan::~ImpresosPan() { CerrarTablas(imp_); }

QLineEdit* ImpresosPan::Cmp(int i) const { return findChild<QLineEdit*>(QStringLiteral("Cmp_%1").arg(i)); }
QWidget* ImpresosPan::PcFondo() const { return pcFondo_; }
const QImage& ImpresosPan::Lienzo() const { return pcFondo_->lienzo; }

// Finds a menu entry by its texts joined with "/", ampersands included and without the part after
// a tab. "&Hoja/&Primera" first matches the menu "&Hoja", then searches its entries, where
// "&Primera\tF5" is cut to "&Primera". The first match wins, and a part that is not found gives
// nullptr.
QAction* ImpresosPan::Accion(const QString& ruta) const {
  const QStringList partes = ruta.split('/');
  QList<QAction*> acciones = menu_->actions();
  QAction* hallada = nullptr;
  for (const QString& p : partes) {
    hallada = nullptr;
    for (QAction* a : acciones)
      if (a->text().section('\t', 0, 0) == p) {
        hallada = a;
        break;
      }
    if (!hallada) return nullptr;
    if (hallada->menu()) acciones = hallada->menu()->actions();
  }
  return hallada;
}

// Stacks menu, sheet window and a 24-pixel message line, with the scroll bar to the right of the
// sheet window. The lower limits keep sizes from reaching zero or below in a very small window.
void ImpresosPan::Distribuir() {
  const int ancho = width(), alto = height();
  const int altoMenu = menu_->sizeHint().height(), altoMsg = 24;
  menu_->setGeometry(0, 0, ancho, altoMenu);
  const int anchoVs = vs_->sizeHint().width();
  pcWin_->setGeometry(0, altoMenu, std::max(1, ancho - anchoVs - Pixeles(130)), std::max(1, alto - altoMenu - altoMsg));
  vs_->setGeometry(pcWin_->width(), altoMenu, anchoVs, pcWin_->height());
  pcMsg_->setGeometry(0, alto - altoMsg, ancho, altoMsg);
  lbCod_->setGeometry(std::max(0, ancho - Pixeles(500) - 120), 0, 120, altoMsg);
}

void ImpresosPan::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  Distribuir();
  // Without a picture there is no scroll range to recompute. The final move also centres the sheet
  // again, which a change in the scroll bar alone would not do.
  if (!pcFondo_->fondo.isNull()) {
    const int diferencia = pcFondo_->height() - pcWin_->height();
    vs_->setMaximum(std::max(0, diferencia));
    if (diferencia > 0) {
      vs_->setPageStep(diferencia / 5);
      vs_->setSingleStep((diferencia + 30) / 20);
    }
    pcFondo_->move(std::max(0, (pcWin_->width() - pcFondo_->width()) / 2), -vs_->value());
  }
}

// RutaAplicacion is joined as it stands, so it has to end in a separator.
QString ImpresosPan::CarpetaEdicion() const { return RutaAplicacion + EdicionActual().Campana() + "/"; }

void ImpresosPan::CerrarSinPreguntas() {
  // closeEvent accepts 99 at once, so neither the saving nor the leaving question appears. The
  // pointer is restored because callers may have left it on the hourglass.
  cambiado_ = 99;
  PunteroNormal();
  close();
}

void ImpresosPan::showEvent(QShowEvent* e) {
  // Runs each time the window is shown, but Form_Activate does its work on the first one alone.
  QDialog::showEvent(e);
  Form_Activate();
}

// Splits the selector's answer by position: character 0 is the owner, 2 the type and 4 to 12 the
// code. "1 A 00123" gives "1", "A" and "00123". An empty answer returns false and leaves imp_ as
// it was. The type is also kept as the Tag of lbCod_, which PresentarValorCampo reads for "D=T"
// fields.
bool ImpresosPan::TomarParametro() {
  if (Parametro.isEmpty()) return false;
  imp_.propietario = Parametro.left(1);
  imp_.tipo = Parametro.mid(2, 1);
  imp_.codigo = Parametro.mid(4, 9).trimmed();
  lbCod_->setText(QStringLiteral("Código  ") + imp_.codigo);
  lbCod_->setProperty("Tag", imp_.tipo);
  pcMsg_->setProperty("Tag", imp_.propietario);
  return true;
}

void ImpresosPan::Form_Activate() {
  if (!primeraActivacion_) return;
  primeraActivacion_ = false;
  if (!tablasAbiertas_) return CerrarSinPreguntas();
  // Parametro arrives holding the window title and is reused below for the selector's answer, so
  // the title must be taken before it is cleared.
  setWindowTitle(Parametro);
  imp_.clase = clase_;
  imp_.modelo = modelo_;
  // DibujarCampo draws with the sheet's font, so the sheet and both boxes must change together for
  // typed and painted text to match.
  if (imp_.modelo == "108" || imp_.modelo == "104") {
    QFont f = font();
    f.setPointSize(8);
    for (QWidget* w : {static_cast<QWidget*>(Cmp(0)), static_cast<QWidget*>(Cmp(1)), static_cast<QWidget*>(pcFondo_)})
      w->setFont(f);
  }
  // The type is not known until a taxpayer is chosen, so the first picture, shown behind the
  // selector, goes by the class: "A" for class A and "1" for the rest.
  const QString letra = clase_ == QLatin1String("A") ? "A" : "1";
  const QString portada = CarpetaEdicion() + imp_.ClaveModelo() + letra + "01.JPG";
  if (QFileInfo::exists(portada)) PresentarJPG(portada);
  Parametro.clear();
  if (imp_.modelo == "102") {
    Parametro = ElegirSocio();
  } else {
    SelecCodigo d(letra == "A" ? "A" : "");
    MostrarModal(d);
    Parametro = d.Parametro;
  }
  if (!TomarParametro()) return CerrarSinPreguntas();
  PunteroEspera();
  if (!SituarContribuyente(imp_.codigo)) return CerrarSinPreguntas();
  static const QStringList modelos{"108", "105", "102", "184"};
  // Checked before Cargar, so a model outside the list is announced and closed without loading its
  // form.
  if (!modelos.contains(imp_.modelo)) {
    PunteroNormal();
    MsgBox(QStringLiteral("En esta versión no está disponible la impresión de los modelos en euros."),
           mb::Informacion, QStringLiteral("Información"));
    return CerrarSinPreguntas();
  }
  if (!Cargar()) return CerrarSinPreguntas();
  PunteroNormal();
}

// Also used when changing taxpayer. CargarMenu needs the loaded form for its number of sheets, and
// hoja_ must be back at 1 before drawing because the new form may have fewer sheets.
bool ImpresosPan::Cargar() {
  if (!CargarImpreso(imp_)) return false;
  CargarMenu();
  hoja_ = 1;
  campo_ = -1;
  PresentarHoja(hoja_);
  PunteroNormal();
  return true;
}

void ImpresosPan::CargarMenu() {
  ultimaHoja_ = imp_.Hojas();
  static const char* const comunidades[] = {
      "Andalucia",  "Aragón",    "Principado de Asturias", "Illes Balears", "Canarias",
      "Cantabria",  "Castilla-La Mancha", "Castilla y León", "Catalunya",  "Extremadura",
      "Galicia",    "Madrid",    "Región de Murcia",       "La Rioja",      "Valencia"};
  static const char* const entidades[] = {"Datos identificativos", "Rentas de la entidad (I)",
                                          "Rentas de la entidad (II)", "Relación socios (I).",
                                          "Relación socios (II).", "Relación socios (III).",
                                          "Relación socios (IV)."};
  // Model 105 names sheets 1 to 15 by region, 16 for Ceuta y Melilla and 17 for residents abroad.
  // Model 184 has seven names; a later sheet gets an empty text and therefore no entry.
  for (int i = 1; i <= 17; ++i) {
    QAction* a = hojas_[i - 1];
    QString texto;
    if (imp_.modelo == "105") {
      texto = i <= 15 ? QStringLiteral("Comunidad Autónoma de : ") + QString::fromUtf8(comunidades[i - 1])
              : i == 16 ? QStringLiteral("Ciudades Autónomas de Ceuta y Melilla")
                        : QStringLiteral("Residentes en el extranjero");
    } else if (imp_.modelo == "184") {
      texto = i <= 7 ? QString::fromUtf8(entidades[i - 1]) : QString();
    } else {
      texto = QStringLiteral("Hoja %1").arg(i);
    }
    a->setText(texto);
    a->setVisible(i <= ultimaHoja_ && !texto.isEmpty());
  }
  // Models 105 and 184 show the movement entries even with a single sheet; GestionDeHojas then
  // ignores them.
  const bool varias = ultimaHoja_ > 1 || imp_.modelo == "105" || imp_.modelo == "184";
  for (QAction* a : movimientos_) a->setVisible(varias);
  sepHoja_->setVisible(varias);
  sepImpreso_->setVisible(varias);
  CargarMenuAyuda();
}

// Offers the help files of this model found in the edition's folder. "AYU10802_Plazos.pdf" gives
// model "108" (characters 3 to 5) and number 02 (6 and 7), so it fills ayudas_[1]; the text from
// character 9 up to the first dot, "Plazos", names the entry. When two files share a number, the
// later one listed stays.
void ImpresosPan::CargarMenuAyuda() {
  // All entries are hidden first because this runs again on every load.
  for (QAction* a : ayudas_) a->setVisible(false);
  mAyuda_->menuAction()->setVisible(false);
  const QDir dir(CarpetaEdicion());
  for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
    const QString nombre = f.fileName().toUpper();
    if (!nombre.startsWith("AYU") || !(nombre.endsWith("PDF") || nombre.endsWith("HTM"))) continue;
    if (nombre.mid(3, 3) != imp_.modelo) continue;
    bool ok = false;
    const int n = nombre.mid(6, 2).toInt(&ok);
    // The range matches the seven entries made in the constructor; anything else would index
    // outside ayudas_.
    if (!ok || n < 1 || n > 7) continue;
    QAction* a = ayudas_[n - 1];
    const QString propio = f.fileName();
    a->setText(propio.mid(9).section('.', 0, 0));
    a->setProperty("Tag", f.absoluteFilePath());
    a->setVisible(true);
    mAyuda_->menuAction()->setVisible(true);
  }
}

void ImpresosPan::PresentarJPG(const QString& fichero) {
  pcFondo_->fondo = QImage(fichero);
  // A picture that fails to load leaves the sheet area at its previous size.
  if (!pcFondo_->fondo.isNull()) pcFondo_->resize(pcFondo_->fondo.size());
  const int diferencia = pcFondo_->height() - pcWin_->height();
  // The range is the part of the sheet that does not fit. With 500 pixels left over, a page step
  // is 100 and a single step (500 + 30) / 20 = 26.
  if (diferencia > 0) {
    vs_->setMaximum(diferencia);
    vs_->setPageStep(diferencia / 5);
    vs_->setSingleStep((diferencia + 30) / 20);
  } else {
    vs_->setMaximum(0);
  }
  const QScreen* pantalla = QGuiApplication::primaryScreen();
  const int x = pantalla && Twips(pantalla->size().height()) > 8000
                    ? std::max(0, (pcWin_->width() - pcFondo_->width()) / 2)
                    : 0;
  // If the bar is already at 0, setValue emits nothing and the sheet would not move, hence the
  // explicit move, which also sets the horizontal place.
  vs_->setValue(0);
  pcFondo_->move(x, 0);
  vs_->setEnabled(true);
  pcFondo_->show();
  vs_->setVisible(diferencia > 0);
  pcWin_->show();
}

void ImpresosPan::InformarError(const QString& rutina, const std::exception& e) {
  PunteroNormal();
  TratarError(objectName(), rutina, ErrorDesde(e));
}

// hoja has to be the same as hoja_, because drawing and field search work from the member. The
// file looked for is made of folder, model key, type and two-digit sheet number.
void ImpresosPan::PresentarHoja(int hoja) {
  PunteroEspera();
  try {
    // The old canvas and boxes go first, so a sheet without a picture or a failure halfway does
    // not show values of the previous one.
    pcFondo_->lienzo = QImage();
    for (int i : {0, 1}) Cmp(i)->hide();
    QString titulo = windowTitle();
    // The family member is added while the title has no comma, that is, before the first sheet
    // number. "Modelo 108" with type "1" becomes "Modelo 108 - U.Familiar Hijo 1, hoja 1"; for
    // sheet 2 the text from the comma on is cut and ", hoja 2" added.
    if (imp_.tipo != "A" && !titulo.contains(',')) titulo += QStringLiteral(" - U.Familiar ") + Titular(imp_.tipo);
    const int coma = titulo.indexOf(',');
    if (coma >= 0) titulo = titulo.left(coma);
    setWindowTitle(titulo + QStringLiteral(", hoja %1").arg(hoja));

    const QString dos = QStringLiteral("%1").arg(hoja, 2, 10, QChar('0'));
    QString fichero = CarpetaEdicion() + imp_.ClaveModelo() + imp_.tipo + dos + ".JPG";
    // Types other than "A" and "1" may share the pictures of type "1".
    if (imp_.tipo != "A" && imp_.tipo != "1" && !QFileInfo::exists(fichero))
      fichero = CarpetaEdicion() + imp_.ClaveModelo() + "1" + dos + ".JPG";
    if (QFileInfo::exists(fichero)) {
      // While this is set, PresentarValorCampo may fetch "C=" fields from the taxpayer's record
      // again. The catch also clears it, so an error does not leave that mode on.
      imp_.presentando = true;
      PresentarJPG(fichero);
      DibujarHoja();
      campo_ = CampoSiguiente(0);
      imp_.presentando = false;
    } else {
      // The notice is given once per window; later sheets without a picture just appear blank.
      if (avisoHoja_) {
        avisoHoja_ = false;
        PunteroNormal();
        MsgBox(QStringLiteral("No se ha encontrado la hoja ") + dos + QStringLiteral(" del modelo ") +
                   imp_.ClaveModelo() + imp_.tipo + ".",
               mb::Informacion, QStringLiteral("Información"));
        vs_->hide();
      }
      pcFondo_->fondo = QImage();
      pcFondo_->setGeometry(0, 0, pcWin_->width(), pcWin_->height());
      pcWin_->show();
      // With no field and no box, keys and typing have nothing to act on.
      campo_ = -1;
      pcFondo_->update();
    }
  } catch (const std::exception& e) {
    imp_.presentando = false;
    InformarError(QStringLiteral("PresentarHoja()"), e);
  }
  PunteroNormal();
}

void ImpresosPan::DibujarHoja() {
  QImage& l = pcFondo_->lienzo;
  // Each drawing starts from a fresh copy of the picture, so no trace of former values remains.
  // RGB32 keeps the red and blue even when the picture is greyscale.
  l = pcFondo_->fondo.isNull() ? QImage(pcFondo_->size(), QImage::Format_RGB32)
                               : pcFondo_->fondo.convertToFormat(QImage::Format_RGB32);
  if (pcFondo_->fondo.isNull()) l.fill(Qt::white);
  const int n = imp_.SlotsHoja(hoja_);
  for (int s = 0; s < n; ++s) DibujarCampo(s);
  pcFondo_->update();
}

void ImpresosPan::DibujarCampo(int slot) {
  QImage& l = pcFondo_->lienzo;
  if (l.isNull()) return;
  const CampoImpreso& c = imp_.Campo(hoja_, slot);
  QPainter p(&l);
  // The white box wipes the former value and reaches 15 twips above and to the right of the field.
  // A field at (1500, 3000), 900 wide and 240 high, is cleared from (1500, 2985) to (2415, 3240).
  const QRect caja(QPoint(Pixeles(c.PCurrX), Pixeles(c.PCurrY - 15)),
                   QPoint(Pixeles(c.PCurrX + c.PAncho + 15), Pixeles(c.PCurrY + c.PAlto)));
  p.fillRect(caja, Qt::white);
  p.setFont(pcFondo_->font());
  p.setPen(ColorCampo(c));
  const QString texto = FormatearValorCampo(c);
  if (texto.isEmpty()) return;
  const QFontMetrics fm(p.font());
  const int y = Pixeles(c.PCurrY) + fm.ascent();
  static const QStringList numericos{"P", "N", "D", "n", "X"};
  // Numeric types end at the field's right edge and types A and F start at its left edge. Any
  // other type is wiped and nothing is drawn.
  if (numericos.contains(c.TipoCampo))
    p.drawText(Pixeles(c.PCurrX + c.PAncho) - fm.horizontalAdvance(texto), y, texto);
  else if (c.TipoCampo == "A" || c.TipoCampo == "F")
    p.drawText(Pixeles(c.PCurrX), y, texto);
  pcFondo_->update(caja);
}

int ImpresosPan::CajaDeTipo(const QString& tipo) const { return tipo == "A" || tipo == "F" ? 1 : 0; }

QLineEdit* ImpresosPan::CajaVisible() const {
  for (int i : {0, 1})
    if (Cmp(i)->isVisibleTo(pcFondo_)) return Cmp(i);
  return nullptr;
}

// Opens the box over a field of the current sheet. The prefix of the field's formula decides the
// text: none shows the value, "E=" an operation, "C=" data from the record, "D=" a default or a
// mark. It does not set campo_: the caller does.
void ImpresosPan::PresentarValorCampo(int slot) {
  CampoImpreso& c = imp_.Campo(hoja_, slot);
  const int i = CajaDeTipo(c.TipoCampo);
  QLineEdit* caja = Cmp(i);
  caja->setMaxLength(std::max(1, c.NumCar));
  // Filling the box must not count as typing: with the guard up, AlTeclear would mark the form as
  // changed and write this text into the field campo_ still points to.
  guardia_[i] = false;
  const QString valor = FormatearValorCampo(c);
  const QString f = imp_.Formula(c);
  try {
    if (f.isEmpty()) {
      if (c.TipoCampo == "N" || c.TipoCampo == "P")
        caja->setText(FormatoNumero(c.ValorNume, u"0.00"));
      else
        caja->setText(valor);
    } else if (f.startsWith("E=")) {
      if (OperacionConValor(f.mid(2, 3))) caja->setText(valor);
    } else if (f.startsWith("C=")) {
      const QString espec = f.mid(2);
      // The record is read while a sheet is being presented, and then just for empty values or a
      // specification with "|". At other times what the adviser typed is kept.
      if (imp_.presentando && (valor.isEmpty() || espec.contains('|')))
        caja->setText(ValorRegistroCampo(imp_, c.NumCar, espec));
      else
        caja->setText(valor);
    } else if (f.startsWith("D=")) {
      const QString cuerpo = f.mid(2);
      const QChar k = cuerpo.isEmpty() ? QChar() : cuerpo[0];
      if (k == 'T') caja->setText(lbCod_->property("Tag").toString());
      else if (k == 'M') caja->setText(valor.isEmpty() ? NombreMes(QDate::currentDate().month()) : valor);
      else if (k == 'D') caja->setText(valor.isEmpty() ? QString::number(QDate::currentDate().day()) : valor);
      else if (k == 'X') caja->setText(MarcaCondicion(imp_, cuerpo.mid(1)));
      else if (k == '%') caja->setText(FormatoNumero(ValorPorcentajeCampo(imp_, cuerpo, c.TipoCampo), u"#"));
      else caja->setText(valor.isEmpty() ? cuerpo : valor);
    }
  } catch (const std::exception& e) {
    InformarError(QStringLiteral("PresentarValorCampo()"), e);
  }
  // Reached after an error too, since the catch does not leave the method. Without it the box
  // would stop reacting to typing.
  guardia_[i] = true;
  caja->setGeometry(Pixeles(c.PCurrX + 15), Pixeles(c.PCurrY), std::max(8, Pixeles(c.PAncho)),
                    std::max(8, Pixeles(c.PAlto)));
  caja->setAlignment(i == 0 ? Qt::AlignRight : Qt::AlignLeft);
  caja->selectAll();
  caja->show();
  // At most one box stays visible, which CajaVisible depends on.
  Cmp(1 - i)->hide();
  pcMsg_->setText(c.IndAyuda >= 0 ? QStringLiteral("        ") + imp_.AyudasImpreso.value(c.IndAyuda) : QString());
  pcFondo_->update();
  if (caja->isVisible()) caja->setFocus();
}

// Writes to field campo_, whatever the text's origin, so it must be called before campo_ moves to
// another field. An empty numeric text is stored as 0.
void ImpresosPan::CambiarValorCampo(const QString& texto) {
  if (campo_ < 0) return;
  CampoImpreso& c = imp_.Campo(hoja_, campo_);
  // Part of a number being typed ("-", "1,") counts as what it reads so far.
  static const QStringList numericos{"P", "N", "D", "n", "X"};
  if (numericos.contains(c.TipoCampo)) {
    const QString t = texto.trimmed();
    c.ValorNume = t.isEmpty() ? 0 : ImporteDesdeTexto(t).value_or(Currency::DesdeDouble(Val(t))).ADouble();
  } else {
    AsignarValorCampo(c, texto);
  }
  DibujarCampo(campo_);
}

// Runs on every change of a box's text. The value is stored before recalculating because the
// formulas that depend on it read it from imp_.
void ImpresosPan::AlTeclear(int i) {
  QLineEdit* caja = Cmp(i);
  if (!guardia_[i] || !caja->isVisibleTo(pcFondo_) || campo_ < 0) return;
  cambiado_ = -1;
  try {
    CambiarValorCampo(caja->text());
    RecalcularCampos(imp_, hoja_, campo_, [this](int, int s) { DibujarCampo(s); });
    // The same record data can appear in several fields, so it is copied to them. A specification
    // with "+" combines several data and is not copied.
    const QString espec = EspecRegistroCampo(imp_, imp_.Campo(hoja_, campo_));
    if (!espec.isEmpty() && !espec.contains('+')) PropagarDatoRegistro(espec, caja->text());
  } catch (const std::exception& e) {
    InformarError(QStringLiteral("Cmp_Change()"), e);
  }
}

// Looks through every sheet for fields with exactly the same formula. Only the stored values
// change here; the canvas takes them up the next time those fields are drawn.
void ImpresosPan::PropagarDatoRegistro(const QString& especificacion, const QString& texto) {
  for (int h = 1; h <= imp_.Hojas(); ++h) {
    const int n = imp_.SlotsHoja(h);
    for (int s = 0; s < n; ++s) {
      CampoImpreso& c = imp_.Campo(h, s);
      if (imp_.Formula(c) == "C=" + especificacion) AsignarValorCampo(c, texto);
    }
  }
}

int ImpresosPan::CampoSiguiente(int slot, bool vuelta) { return BuscarCampo(slot, 1, vuelta); }
int ImpresosPan::CampoAnterior(int slot, bool vuelta) { return BuscarCampo(slot, -1, vuelta); }

// The search starts at slot itself, so callers pass campo_ + 1 or campo_ - 1 to leave the current
// field. It opens the first field that has a type and is accessible, and returns its slot.
int ImpresosPan::BuscarCampo(int slot, int paso, bool vuelta) {
  for (int s = slot; s >= 0 && s < kUltimoSlot; s += paso) {
    const CampoImpreso& c = imp_.Campo(hoja_, s);
    if (!c.TipoCampo.isEmpty() && c.Accesible) {
      PresentarValorCampo(s);
      return s;
    }
  }
  // Second pass with nothing found: the sheet has no accessible field. Stopping here also ends the
  // recursion.
  if (vuelta) return -1;
  // Past the end the search turns back once, the sheet going to that end.
  Beep();
  // From the last accessible slot, say 40, Enter searches from 41, finds nothing, beeps and comes
  // back from the end to 40, so the adviser stays on the same field.
  const int r = BuscarCampo(paso > 0 ? kUltimoSlot - 1 : 0, -paso, true);
  if (vs_->isVisible()) vs_->setValue(paso > 0 ? vs_->maximum() : 0);
  return r;
}

void ImpresosPan::AjustarDesplazamiento() {
  QLineEdit* caja = CajaVisible();
  if (!vs_->isVisible() || !caja) return;
  // Each setValue moves the sheet, so the position of the box's lower edge is measured again in
  // every turn. Scrolling stops once it lies between 250 twips and 100 short of the window's
  // height, or the bar reaches its end. The limit on turns prevents an endless swing between both
  // conditions.
  for (int vueltas = 0; vueltas < 1000; ++vueltas) {
    const int fondo = Twips(pcFondo_->y() + caja->y() + caja->height());
    if (fondo < 250 && vs_->value() > 0) {
      vs_->setValue(std::max(0, vs_->value() - vs_->singleStep()));
    } else if (fondo + 100 > Twips(pcWin_->height()) && vs_->value() < vs_->maximum()) {
      vs_->setValue(std::min(vs_->maximum(), vs_->value() + vs_->singleStep()));
    } else {
      break;
    }
  }
}

void ImpresosPan::GestionDeHojas(int tecla) {
  if (ultimaHoja_ <= 1) return;
  int nueva = hoja_;
  // eventFilter sends all navigation keys here first, so those that do not change sheet fall out
  // through default.
  switch (tecla) {
    case Qt::Key_F5: nueva = 1; break;
    case Qt::Key_F6:
      if (hoja_ == 1) return Beep();
      nueva = hoja_ - 1;
      break;
    case Qt::Key_F7:
      if (hoja_ == ultimaHoja_) return Beep();
      nueva = hoja_ + 1;
      break;
    case Qt::Key_F8: nueva = ultimaHoja_; break;
    default: return;
  }
  if (nueva == hoja_) return;
  hoja_ = nueva;
  PresentarHoja(hoja_);
}

void ImpresosPan::NavegarCamposTeclado(int tecla, Qt::KeyboardModifiers estado) {
  QLineEdit* caja = CajaVisible();
  if (!caja) return;
  const bool ctrl = estado & Qt::ControlModifier;
  static const int guardan[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_PageUp, Qt::Key_PageDown,
                                Qt::Key_End,    Qt::Key_Home,  Qt::Key_Up,     Qt::Key_Down};
  // These keys can leave the field, so its text is stored first, while campo_ still points to it.
  if (std::find(std::begin(guardan), std::end(guardan), tecla) != std::end(guardan)) {
    try {
      CambiarValorCampo(caja->text());
    } catch (const std::exception& e) {
      InformarError(QStringLiteral("NavegarCamposTeclado()"), e);
    }
  }
  if (EsIntro(tecla) || tecla == Qt::Key_Down) {
    campo_ = CampoSiguiente(campo_ + 1);
    AjustarDesplazamiento();
  } else if (tecla == Qt::Key_Up) {
    campo_ = CampoAnterior(campo_ - 1);
    AjustarDesplazamiento();
  } else if (tecla == Qt::Key_PageUp) {
    // Page keys scroll one single step and keep the field. The sheet's y is minus the scroll
    // value: at 100 with a step of 26, Page Up gives -100 + 26 = -74 and the bar goes to 74, while
    // Page Down gives 26 + 100 = 126, limited to the maximum.
    const int suma = pcFondo_->y() + vs_->singleStep();
    vs_->setValue(suma < 0 ? std::abs(suma) : 0);
  } else if (tecla == Qt::Key_PageDown) {
    const int dif = vs_->singleStep() - pcFondo_->y();
    vs_->setValue(dif < vs_->maximum() ? dif : vs_->maximum());
  } else if (tecla == Qt::Key_End && ctrl) {
    campo_ = CampoAnterior(kUltimoSlot - 1);
    if (vs_->isVisible()) vs_->setValue(vs_->maximum());
  } else if (tecla == Qt::Key_Home && ctrl) {
    campo_ = CampoSiguiente(0);
    vs_->setValue(0);
  } else if (tecla == Qt::Key_F1) {
    AbrirAyuda();
  } else if (tecla == Qt::Key_F4 && campo_ >= 0) {
    const QString tipo = imp_.Campo(hoja_, campo_).TipoCampo;
    if (tipo == "P" || tipo == "N")
      AbrirCalculadora(*caja, tipo == "N", [this](const QString& inicial) { return acciones_.Calculadora(inicial); });
  }
}

void ImpresosPan::ClickCampoHoja(Qt::MouseButton boton, Qt::KeyboardModifiers estado, QPoint pixel) {
  if (boton != Qt::LeftButton || (estado & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) return;
  if (hoja_ < 1 || hoja_ > imp_.Hojas()) return;
  const int x = Twips(pixel.x()), y = Twips(pixel.y());
  const int n = imp_.SlotsHoja(hoja_);
  for (int s = 0; s < n; ++s) {
    const CampoImpreso& c = imp_.Campo(hoja_, s);
    if (x < c.PCurrX || x > c.PCurrX + c.PAncho || y < c.PCurrY || y > c.PCurrY + c.PAlto) continue;
    // The search goes on after the beep because an accessible field may overlap this one.
    if (!c.Accesible) {
      Beep();
      continue;
    }
    // Must come before campo_ changes; otherwise the text of the old box would be stored in the
    // field just clicked.
    if (QLineEdit* caja = CajaVisible()) CambiarValorCampo(caja->text());
    campo_ = s;
    PresentarValorCampo(s);
    return;
  }
}

bool ImpresosPan::eventFilter(QObject* o, QEvent* e) {
  if ((o == pcWin_ && e->type() == QEvent::FocusIn) ||
      (o == vs_ && e->type() == QEvent::KeyPress &&
       (EsIntro(static_cast<QKeyEvent*>(e)->key()) || static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape))) {
    if (QLineEdit* c = CajaVisible()) c->setFocus();
    // Enter and Escape on the scroll bar are consumed, so they do not reach the dialog. The focus
    // event is let through.
    return e->type() == QEvent::KeyPress;
  }
  auto* caja = qobject_cast<QLineEdit*>(o);
  if (!caja || (caja != Cmp(0) && caja != Cmp(1)) || e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
  auto* k = static_cast<QKeyEvent*>(e);
  const int tecla = k->key();
  static const int navegacion[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_End,
                                   Qt::Key_Home,   Qt::Key_Up,    Qt::Key_Down,   Qt::Key_F1,       Qt::Key_F4,
                                   Qt::Key_F5,     Qt::Key_F6,    Qt::Key_F7,     Qt::Key_F8};
  if (std::find(std::begin(navegacion), std::end(navegacion), tecla) != std::end(navegacion)) {
    GestionDeHojas(tecla);
    // A change of sheet may have closed this box or opened the other one, in which case the key
    // has already done its work.
    if (CajaVisible() == caja) NavegarCamposTeclado(tecla, k->modifiers());
    return true;
  }
  int caracter = CaracterDeTecla(*k);
  // Keys that produce no character, such as the arrows left and right, go on to the box.
  if (caracter <= 0) return false;
  const QString tipo = campo_ >= 0 ? imp_.Campo(hoja_, campo_).TipoCampo.left(1) : caja->property("Tag").toString();
  // The filters receive the character by reference, and a 0 left in it means that the key is
  // refused and consumed below. Type L refuses every character.
  if (tipo == "n") FiltrarTeclaEntero(caracter);
  else if (tipo == "N") FiltrarTeclaImporte(*caja, caracter);
  else if (tipo == "P" || tipo == "D" || tipo == "X") FiltrarTeclaDecimal(caja->text(), caracter);
  else if (tipo == "L") caracter = 0;
  return caracter == 0;
}

bool ImpresosPan::OpAceptar() {
  // The qualified name reaches the free function; unqualified, the name would find this same
  // member. The change mark is cleared only when saving succeeds.
  if (!vex::OpAceptar(imp_)) return false;
  cambiado_ = 0;
  return true;
}

void ImpresosPan::OpEliminar() {
  const QString que = imp_.tipo != "A" ? QStringLiteral(" trimestre?") : QStringLiteral(" modelo?");
  if (MsgBox(QStringLiteral("¿Eliminar los datos de este") + que, mb::SiNo | mb::Pregunta | mb::SegundoBoton,
             QStringLiteral("Eliminar")) != rb::Si)
    return;
  const auto r = EjecutarReintentando(objectName(), QStringLiteral("OpEliminar()"),
                                      [&] { EliminarLiquidacion(imp_); }, QStringLiteral("Liquidaciones"));
  // Any result here keeps the window open, with its values and change mark untouched.
  if (r) return;
  // The deleted form is not written back by the closing question.
  cambiado_ = 0;
  close();
}

void ImpresosPan::OpCambioCodigo() {
  // The question comes before choosing because OpAceptar saves what imp_ holds, and loading
  // another taxpayer replaces it.
  if (cambiado_ == -1 &&
      MsgBox(QStringLiteral("¿Grabar los cambios realizados?"), mb::SiNo | mb::Pregunta,
             QStringLiteral("Cambio de Código")) == rb::Si)
    OpAceptar();
  Parametro.clear();
  if (imp_.modelo == "102" || imp_.modelo == "108") {
    Parametro = ElegirSocio();
  } else {
    SelecCodigo d(clase_ == QLatin1String("A") ? "A" : "1");
    MostrarModal(d);
    Parametro = d.Parametro;
  }
  // Leaving the selector without a choice keeps the current form and its change mark.
  if (Parametro.isEmpty()) return;
  TomarParametro();
  PunteroEspera();
  // The mark belonged to the former taxpayer; left at -1, closing would offer to save a form
  // nobody has touched.
  cambiado_ = 0;
  if (!SituarContribuyente(imp_.codigo) || !Cargar()) return CerrarSinPreguntas();
  PunteroNormal();
}

void ImpresosPan::OpIniCampos() {
  if (hoja_ < 1 || hoja_ > imp_.Hojas()) return;
  if (MsgBox(QStringLiteral("¿Inicializar los campos de esta hoja?"), mb::SiNo | mb::Pregunta | mb::SegundoBoton,
             QStringLiteral("Inicializar")) != rb::Si)
    return;
  cambiado_ = -1;
  try {
    const int n = imp_.SlotsHoja(hoja_);
    for (int s = 0; s < n; ++s) ValorInicialCampo(imp_, imp_.Campo(hoja_, s), false);
    // Recalculation starts at the first slot of the next sheet: from sheet 2 of 4 it begins at
    // sheet 3. On the last sheet there is nothing further to recalculate.
    if (hoja_ < imp_.Hojas()) RecalcularCampos(imp_, hoja_ + 1, 0);
  } catch (const std::exception& e) {
    InformarError(QStringLiteral("OpIniCampos()"), e);
  }
  DibujarHoja();
  campo_ = CampoSiguiente(0);
  AjustarDesplazamiento();
}

void ImpresosPan::ValoresCambiados() {
  // For code outside the window that has written values into the form: closing will now ask to
  // save, and the sheet is redrawn before the first field is opened.
  cambiado_ = -1;
  DibujarHoja();
  campo_ = CampoSiguiente(0);
  AjustarDesplazamiento();
}

void ImpresosPan::closeEvent(QCloseEvent* e) {
  // Unsaved changes bring the saving question, and either answer closes. With nothing to save, the
  // adviser is asked whether to leave, with No as the default button, and that answer can keep the
  // window open.
  if (cambiado_ == 99) {
    e->accept();
  } else if (cambiado_ == -1) {
    if (MsgBox(QStringLiteral("¿Grabar los cambios realizados?"), mb::SiNo | mb::Pregunta, QStringLiteral("Salir")) ==
        rb::Si)
      OpAceptar();
    e->accept();
  } else if (MsgBox(QStringLiteral("¿Salir del modelo?"), mb::SiNo | mb::Pregunta | mb::SegundoBoton,
                    QStringLiteral("Salir")) == rb::Si) {
    e->accept();
  } else {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

// Escape would reject the dialog past the closing's questions and drop what was typed.
void ImpresosPan::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QDialog::keyPressEvent(e);
}

// ---- Opening ----

void AbrirImpresosPan(const QString& modelo, PuertoFormularios& acciones) {
  ImpresosPan v(acciones);
  // Form_Activate takes this text as the window title and reads the class and model at the first
  // showing, so both must be set before the window is shown.
  v.Parametro = QStringLiteral("Modelo ") + modelo;
  v.FijarImpreso(QStringLiteral("T"), modelo);
  MostrarModal(v);
}

}  // namespace vex
