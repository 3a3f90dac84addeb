/*
 * Builds the dialogs that move taxpayer codes in and out of the register, change or duplicate
 * them, and collect notes, while the checking and the transfers themselves are done by functions
 * called from here. In the exchange window the two folder fields are copied into one shared
 * exchange state, which is checked before the codes are chosen and then handed to the transfer.
 * The pickers fill their list when first shown and keep an optional answer that stays unset unless
 * the user accepts. Each opener therefore sets its inputs before showing a dialog and reads the
 * answer after it closes.
 */
#include "transfer/ventanas_codigos.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include "entry/engine/campos.h"
#include "entry/engine/edicion_campo.h"
#include "entry/register/exportar_codigo.h"
#include "platform/base/informe_errores.h"
#include "platform/base/textos.h"
#include "platform/ui/ajuste.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "results/limites_cod.h"
#include "shell/colores.h"
#include "shell/configuracion.h"
#include "shell/consultas.h"
#include "shell/etiqueta_pulsable.h"
#include "shell/ficheros.h"
#include "shell/form_inicializar.h"
#include "shell/globales.h"
#include "shell/procesos.h"
#include "shell/selec_dir.h"
#include "transfer/exportar.h"
#include "transfer/importar.h"

namespace vex {
namespace {

const QString kInformacion = QStringLiteral("Información");

// Qt gives the main Enter key and the keypad one different codes, so both are tested.
bool Intro(int tecla) { return tecla == Qt::Key_Return || tecla == Qt::Key_Enter; }
// Ctrl must come without Alt or Shift, so Ctrl+Shift+B is not taken for Ctrl+B. Other flags, such
// as the keypad one, are ignored.
bool Control(Qt::KeyboardModifiers m) { return (m & Qt::ControlModifier) && !(m & (Qt::AltModifier | Qt::ShiftModifier)); }

// The focus frame 15 twips outside the field.
void Enmarcar(Shape& marco, QWidget& campo) {
  // At least one pixel, because at a low resolution 15 twips can round down to nothing and the
  // frame would vanish behind the field.
  const int m = std::max(1, Pixeles(15));
  marco.setGeometry(campo.geometry().adjusted(-m, -m, m, m));
  marco.show();
  // The frame's rectangle covers the whole field, so the field has to be raised after it. In the
  // opposite order the frame would lie over the text instead of showing only as a rim.
  marco.raise();
  campo.raise();
}

// A blank folder comes back untouched: adding the slash would turn an empty field into "/", the
// root. "/home/u" becomes "/home/u/", and "/home/u/" stays as it is.
QString ConBarra(const QString& carpeta) {
  return carpeta.trimmed().isEmpty() || carpeta.endsWith(u'/') ? carpeta : carpeta + u'/';
}

QPushButton* Boton(QWidget* padre, int indice, const QString& texto, const QRect& twips) {
  auto* b = new QPushButton(texto, padre);
  b->setObjectName(QStringLiteral("CmOp_%1").arg(indice));
  b->setGeometry(Pixeles(twips.x()), Pixeles(twips.y()), Pixeles(twips.width()), Pixeles(twips.height()));
  return b;
}

QLabel* Etiqueta(QWidget* padre, const QString& nombre, const QString& texto, const QRect& twips) {
  auto* l = new QLabel(texto, padre);
  l->setObjectName(nombre);
  l->setGeometry(Pixeles(twips.x()), Pixeles(twips.y()), Pixeles(twips.width()), Pixeles(twips.height()));
  return l;
}

}  // namespace

QString CarpetaIntercambio() {
  const QString c = LeerIni(FicheroIniGeneral, QStringLiteral("General"), QStringLiteral("CarpetaIntercambio"));
  return c.isEmpty() ? QDir::homePath() + QStringLiteral("/KWO/") : ConBarraFinal(c);
}

// ---- TraspasarCodigos ----

TraspasarCodigos::TraspasarCodigos(char modo, QWidget* padre) : QDialog(padre) {
  setObjectName(QStringLiteral("TraspasarCodigos"));
  setWindowTitle(QStringLiteral("Seleccionar ..."));
  setFixedSize(Pixeles(7200), Pixeles(3900));
  x_.modo = modo;
  // Both callbacks read lbTras_ when they are called, not when they are stored. The label is
  // created further down, so nothing may report progress through x_ before the constructor has got
  // that far.
  x_.progreso = [this](const QString& t) { lbTras_->setText(t); };
  x_.repintar = [this] { lbTras_->repaint(); };
  shCmp_ = new Shape(this);
  shCmp_->setObjectName(QStringLiteral("ShCmp"));
  // The frame is a sibling of the fields and icons around it, so clicks must pass through it to
  // them.
  shCmp_->setAttribute(Qt::WA_TransparentForMouseEvents);
  shCmp_->hide();
  Etiqueta(this, QStringLiteral("LbCmp_2"), QStringLiteral("Directorios"), {240, 180, 3000, 250});
  for (int i = 0; i < 2; ++i) {
    Etiqueta(this, QStringLiteral("LbCmp_%1").arg(i), i == 0 ? QStringLiteral("Origen") : QStringLiteral("Destino"),
             {360, 560 + 600 * i, 900, 300});
    cmp_[std::size_t(i)] = new QLineEdit(this);
    Cmp(i)->setObjectName(QStringLiteral("Cmp_%1").arg(i));
    Cmp(i)->setGeometry(Pixeles(1320), Pixeles(540 + 600 * i), Pixeles(5100), Pixeles(320));
    Cmp(i)->installEventFilter(this);
  }
  auto* imagen = new EtiquetaPulsable(this);
  imagen->setObjectName(QStringLiteral("Image1"));
  imagen->setPixmap(style()->standardIcon(QStyle::SP_DirOpenIcon).pixmap(Pixeles(300), Pixeles(300)));
  imagen->setGeometry(Pixeles(6540), Pixeles(840), Pixeles(330), Pixeles(330));
  imagen->setCursor(Qt::PointingHandCursor);
  // Clicking the icon acts on the field that last had the focus. foco_ keeps that index after the
  // focus has gone, and starts at 0, the origin.
  imagen->alPulsar = [this] { SeleccionarDirectorio(foco_); };
  imagen_ = imagen;
  aviso_ = new QCheckBox(QStringLiteral("&Avisar si el código ya existe"), this);
  aviso_->setObjectName(QStringLiteral("ChAviso"));
  aviso_->setGeometry(Pixeles(1320), Pixeles(1860), Pixeles(4500), Pixeles(300));
  lbTras_ = Etiqueta(this, QStringLiteral("LbTras"), {}, {360, 2400, 6400, 300});
  cmOp_[1] = Boton(this, 1, QStringLiteral("S&eleccionar..."), {3900, 3180, 1500, 420});
  cmOp_[0] = Boton(this, 0, QStringLiteral("&Salir"), {5520, 3180, 1500, 420});
  connect(CmOp(1), &QPushButton::clicked, this, [this] { Seleccionar(); });
  connect(CmOp(0), &QPushButton::clicked, this, &QDialog::reject);
  FormInicializar(*this, 0, 0, true, true);
  AjustarAnchosATextos(*this);
  PunteroNormal();
  for (QWidget* w : std::initializer_list<QWidget*>{lbTras_, aviso_, Cmp(0), Cmp(1)}) FijarColorTexto(*w, ColorTexto);
}

// A window can be shown more than once, so activado_ limits the setup to the first time and later
// showings keep the folders the user has typed. The two modes mirror each other: importing goes
// from the exchange folder to the data folder, exporting the other way, and the focus goes to
// whichever field holds the exchange folder.
void TraspasarCodigos::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (activado_) return;
  activado_ = true;
  const bool importar = x_.modo == 'I';
  setWindowTitle(importar ? QStringLiteral("Importar Códigos ") : QStringLiteral("Exportar Códigos "));
  // Paths keep their case: this platform's file names tell cases apart.
  Cmp(0)->setText(importar ? CarpetaIntercambio() : RutaDatos);
  Cmp(1)->setText(importar ? RutaDatos : CarpetaIntercambio());
  CmOp(1)->setText(QStringLiteral("Sele&ccionar..."));
  Cmp(importar ? 0 : 1)->setFocus();
}

// Watches both folder fields. Getting the focus records the index in foco_, moves the frame and
// changes the icon's tooltip; returning true for a key keeps it from the field.
bool TraspasarCodigos::eventFilter(QObject* o, QEvent* e) {
  for (int i = 0; i < 2; ++i) {
    if (o != Cmp(i)) continue;
    if (e->type() == QEvent::FocusIn) {
      foco_ = i;
      Enmarcar(*shCmp_, *Cmp(i));
      SeleccionarTexto(*Cmp(i));
      imagen_->setToolTip(i == 0 ? QStringLiteral(" Ctrl+B  Buscar directorio Origen ")
                                 : QStringLiteral(" Ctrl+B  Buscar directorio Destino "));
    } else if (e->type() == QEvent::FocusOut) {
      shCmp_->hide();
    } else if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      int tecla = k->key();
      if (tecla == Qt::Key_B && Control(k->modifiers())) {
        SeleccionarDirectorio(foco_);
        return true;
      }
      // Tab is left to Qt's own focus chain. F12 means nothing to a line edit, so it travels on to
      // the dialog, where keyPressEvent starts the viewer.
      if (tecla == Qt::Key_Tab || tecla == Qt::Key_Backtab || tecla == Qt::Key_F12) return false;
      TeclaMoverFoco(*this, tecla, k->modifiers());
      // A key set to 0 counts as used up. Enter is stopped as well, tested on the event's own key
      // because tecla may have changed by now; otherwise it would reach the dialog and press its
      // default button.
      return tecla == 0 || Intro(k->key());
    }
  }
  return QDialog::eventFilter(o, e);
}

void TraspasarCodigos::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F12 && x_.modo == 'I') {
    const QString visor = LeerIni(FicheroIniGeneral, QStringLiteral("General"), QStringLiteral("VisorExportacion"));
    if (!visor.isEmpty() && ExisteFichero(visor)) EjecutarPrograma(visor, {}, false);
    return;
  }
  QDialog::keyPressEvent(e);
}

// Lets the user browse for the folder of one field, starting from its present text or from "/"
// when that is blank. An empty choice leaves the field as it was, and the focus returns to it
// either way.
void TraspasarCodigos::SeleccionarDirectorio(int campo) {
  PunteroEspera();
  SelecDir s(this);
  s.Inicio = Cmp(campo)->text().trimmed().isEmpty() ? QStringLiteral("/") : Cmp(campo)->text();
  MostrarModal(s);
  PunteroNormal();
  if (!s.Elegida().isEmpty()) Cmp(campo)->setText(s.Elegida());
  Cmp(campo)->setFocus();
}

// Copies the window into x_, so it has to run before Validaciones and UnidadPreparada, which work
// on that state. The folders are written back to the fields first, so the user sees the same text
// that is used. Only the export trims the surrounding blanks.
void TraspasarCodigos::Carpetas(bool recortar) {
  for (int i = 0; i < 2; ++i) {
    const QString t = recortar ? Cmp(i)->text().trimmed() : Cmp(i)->text();
    Cmp(i)->setText(ConBarra(t));
  }
  x_.origen = Cmp(0)->text();
  x_.destino = Cmp(1)->text();
  x_.avisarSiExiste = aviso_->isChecked();
}

void TraspasarCodigos::Seleccionar() {
  // Exporting needs taxpayers in the register, while importing can start from an empty one. The
  // pointer is restored here because both branches have early returns.
  if (x_.modo == 'I')
    Importar();
  else if (HayContribuyentes())
    Exportar();
  PunteroNormal();
}

void TraspasarCodigos::Importar() {
  Carpetas(false);
  // The drive is looked at only once the validations pass, and both come before the picker, so
  // nobody chooses codes for a transfer that cannot start.
  if (!Validaciones(x_) || !UnidadPreparada(x_, x_.destino)) return;
  PunteroEspera();
  SelecCodigosASCII picker(this);
  // The picker reads its folder when it is first shown, so origen must be set between the
  // construction and MostrarModal.
  picker.origen = x_.origen;
  MostrarModal(picker);
  PunteroNormal();
  // Handles the pending paint events, so that the closed picker disappears from the screen before
  // the transfer begins.
  QApplication::processEvents();
  // Leaving the picker gives no answer, which becomes an empty string here; the transfer is
  // skipped and the window is simply put back in order.
  const QString codigos = picker.Respuesta().value_or(QString());
  if (!codigos.isEmpty()) {
    // The button stays disabled for the length of the transfer so that a second one cannot be
    // started from it.
    CmOp(1)->setEnabled(false);
    aviso_->hide();
    TraspasoAscMdb(x_, codigos);
    CmOp(1)->setEnabled(true);
  }
  aviso_->show();
  Cmp(0)->setFocus();
  lbTras_->clear();
}

void TraspasarCodigos::Exportar() {
  Carpetas(true);
  if (!Validaciones(x_) || !UnidadPreparada(x_, x_.destino)) return;
  LimitesCod limites(this);
  limites.ModoSoloCodigos();
  MostrarModal(limites);
  // Leaving the limits window ends the export here. Nothing has been hidden or disabled yet, so
  // there is nothing to restore.
  if (!limites.Respuesta()) return;
  const QString codigos = BuscarLimites(*limites.Respuesta());
  if (codigos.isEmpty()) {
    MsgBox(QStringLiteral("No existen códigos entre los límites seleccionados."), mb::Informacion, kInformacion);
  } else {
    CmOp(1)->setEnabled(false);
    aviso_->hide();
    // Hiding the check box does not change its state, so it can still be read here.
    TraspasoMdbAsc(x_, codigos, x_.destino, aviso_->isChecked() ? 1 : 0, true);
    CmOp(1)->setEnabled(true);
  }
  aviso_->show();
  Cmp(1)->setFocus();
  lbTras_->clear();
}

// ---- the file pickers ----

SelectorFicheros::SelectorFicheros(const QString& nombre, const QString& titulo, int ancho, QWidget* padre)
    : QDialog(padre) {
  setObjectName(nombre);
  setWindowTitle(titulo);
  setFixedSize(Pixeles(ancho), Pixeles(5700));
  Etiqueta(this, QStringLiteral("Lb_0"), QStringLiteral("Lista de códigos que se importarán"), {240, 120, 6000, 250});
  lista_ = new QListWidget(this);
  lista_->setObjectName(QStringLiteral("LsLimites"));
  lista_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // The entries are laid out in text columns, which line up only in a fixed-width font.
  lista_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  lista_->setGeometry(Pixeles(240), Pixeles(420), Pixeles(ancho - 480), Pixeles(4300));
  lista_->installEventFilter(this);
  Etiqueta(this, QStringLiteral("Lb_1"), QStringLiteral("Número de códigos"), {240, 4900, 1800, 300});
  numero_ = Etiqueta(this, QStringLiteral("LbNumCod"), {}, {2100, 4900, 1000, 300});
  // The buttons are placed from the right edge so both picker widths can share this code. With a
  // width of 6600 they start at 1680, 3300 and 4860, and the last one ends at 6360, 240 twips from
  // the edge.
  cmOp_[2] = Boton(this, 2, QStringLiteral("&Eliminar"), {ancho - 4920, 4860, 1500, 420});
  cmOp_[1] = Boton(this, 1, QStringLiteral("&Aceptar"), {ancho - 3300, 4860, 1500, 420});
  cmOp_[0] = Boton(this, 0, QStringLiteral("&Salir"), {ancho - 1740, 4860, 1500, 420});
  connect(CmOp(0), &QPushButton::clicked, this, &QDialog::reject);
  connect(CmOp(1), &QPushButton::clicked, this, [this] {
    // The answer is taken before the dialog closes, since the opener reads it afterwards. The
    // other ways out never set it, and this is how the opener tells leaving from accepting an
    // empty choice.
    respuesta_ = Aceptar();
    accept();
  });
  connect(CmOp(2), &QPushButton::clicked, this, [this] { Eliminar(); });
  CmOp(1)->setEnabled(false);
  CmOp(2)->setEnabled(false);
  FormInicializar(*this, 0, 0, true, true);
  AjustarAnchosATextos(*this);
}

// Has to be called after every change to the list. An empty list shows a blank count rather than 0
// and leaves only "&Salir" usable.
void SelectorFicheros::Contar() {
  const int n = lista_->count();
  numero_->setText(n == 0 ? QString() : QString::number(n));
  CmOp(1)->setEnabled(n > 0);
  CmOp(2)->setEnabled(n > 0);
  lista_->setEnabled(n > 0);
}

void SelectorFicheros::Vacia(const QString& titulo) {
  // Cargar calls this before Activar has restored the pointer, so it is done here or the message
  // would appear under the wait pointer.
  PunteroNormal();
  MsgBox(QStringLiteral("En la partición origen:\n\n") + origen +
             QStringLiteral("\n\nno se ha encontrado ningún código para traspasar ."),
         mb::Informacion, titulo);
}

bool SelectorFicheros::Activar() {
  // Only the first call loads and reports the outcome; later ones return true without looking at
  // the list. The flag is set before Cargar, so a showing that arrives while it runs does not load
  // a second time.
  if (activado_) return true;
  activado_ = true;
  const bool hay = Cargar();
  PunteroNormal();
  if (!hay) return false;
  Contar();
  // NoUpdate moves the current row without touching the selection. A plain setCurrentRow would
  // leave just the first row selected and undo the selectAll of SelecCodigosEx, whose answer is
  // built from the selection.
  lista_->setCurrentRow(0, QItemSelectionModel::NoUpdate);
  lista_->setFocus();
  return true;
}

void SelectorFicheros::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The closing waits for the event loop: a reject made inside the show event can come before the
  // modal loop has started, which would then have nothing to end it. Activar may already have been
  // called by the opener, and then nothing is loaded here.
  if (!activado_ && !Activar()) QTimer::singleShot(0, this, &QDialog::reject);
}

bool SelectorFicheros::eventFilter(QObject* o, QEvent* e) {
  if (o == lista_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
    Eliminar();
    return true;
  }
  return QDialog::eventFilter(o, e);
}

SelecCodigosASCII::SelecCodigosASCII(QWidget* padre)
    : SelectorFicheros(QStringLiteral("SelecCodigosASCII"), QStringLiteral("Seleccionar Códigos"), 6600, padre) {
  FijarColorTexto(*lista_, ColorTexto);
}

bool SelecCodigosASCII::Cargar() {
  std::vector<FicheroCodigo> ficheros;
  // Each attempt replaces the whole vector and the list is filled only after success, so a retry
  // cannot leave entries twice. On failure the picker closes without the message that no codes
  // were found.
  const auto fallo = EjecutarReintentando(objectName(), QStringLiteral("CargarCodigosASC%()"),
                                          [&] { ficheros = CargarCodigosASC(origen, EdicionActual()); });
  if (fallo) return false;
  for (const FicheroCodigo& f : ficheros) {
    lista_->addItem(f.Entrada());
    // Shows the count at entries 1, 21, 41 and so on. The event loop does not run during the
    // filling, so the label is repainted directly; Contar puts the final number later.
    if ((lista_->count() - 1) % 20 == 0) {
      numero_->setText(QString::number(lista_->count()));
      numero_->repaint();
    }
  }
  if (lista_->count() == 0) {
    Vacia(QStringLiteral("Traspaso de Códigos"));
    return false;
  }
  return true;
}

QString SelecCodigosASCII::Aceptar() {
  QStringList entradas;
  for (int i = 0; i < lista_->count(); ++i) entradas << lista_->item(i)->text();
  return CodigosDeEntradas(entradas);
}

void SelecCodigosASCII::Eliminar() {
  // Deleting an item also takes it out of the list. The loop is sound because selectedItems()
  // returns its own list of pointers, which the deletions do not alter.
  for (QListWidgetItem* item : lista_->selectedItems()) delete item;
  if (lista_->count() > 0) {
    // Keeps the row within the list: with no current row, -1, it becomes 0, and it can never pass
    // the last entry. This also selects the row, so pressing Delete again removes the next entry.
    lista_->setCurrentRow(std::min(lista_->currentRow() < 0 ? 0 : lista_->currentRow(), lista_->count() - 1));
    lista_->setFocus();
  }
  Contar();
}

// Ctrl+Shift+F12 opens the text of the current entry's export file, built as origen + code +
// ".KWO", which is why origen must end in a slash. The file is shown only for editions after 2019
// and when it exists, but the key is used up in either case. Other keys go to the base filter,
// which handles Delete.
bool SelecCodigosASCII::eventFilter(QObject* o, QEvent* e) {
  if (o == lista_ && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_F12 && k->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) && lista_->currentItem()) {
      const QString codigo = CodigosDeEntradas({lista_->currentItem()->text()});
      const QString ruta = origen + codigo + QStringLiteral(".KWO");
      if (EdicionActual().ejercicio > 2019 && QFileInfo(ruta).isFile()) MostrarFicheroTexto(ruta);
      return true;
    }
  }
  return SelectorFicheros::eventFilter(o, e);
}

SelecCodigosEx::SelecCodigosEx(QWidget* padre)
    : SelectorFicheros(QStringLiteral("SelecCodigosEx"), QStringLiteral("Seleccionar Códigos Externos"), 13200, padre) {
  Etiqueta(this, QStringLiteral("Lb_2"), QStringLiteral("DECLARANTE"), {2400, 120, 2000, 250});
  Etiqueta(this, QStringLiteral("Lb_3"), QStringLiteral("CÓNYUGE"), {6600, 120, 2000, 250});
  Etiqueta(this, QStringLiteral("Lb_4"), QStringLiteral("Tipo de Renta: Ind-Individual / Con-Conjunta"),
           {240, 5300, 6000, 250});
}

bool SelecCodigosEx::Cargar() {
  const auto fallo = EjecutarReintentando(objectName(), QStringLiteral("CargarFicherosExternos%()"), [&] {
    // This time the list is filled inside the attempt itself, so it must be emptied first or a
    // retry would repeat the entries added before the failure.
    lista_->clear();
    for (const QFileInfo& f : QDir(origen).entryInfoList(QDir::Files | QDir::Readable, QDir::Name)) {
      // The directory filter lets through links that point to files, so they are dropped here.
      if (f.isHidden() || f.isSymLink()) continue;
      std::array<QString, 5> datos;
      if (!EsFicheroExterno(f.absoluteFilePath(), EdicionActual(), datos)) continue;
      lista_->addItem(EntradaExterna(datos, f.fileName()));
      if (lista_->count() % 20 == 0) {
        numero_->setText(QString::number(lista_->count()));
        numero_->repaint();
      }
    }
  });
  if (fallo) return false;
  if (lista_->count() == 0) {
    Vacia(QStringLiteral("Traspaso de Códigos Externos"));
    return false;
  }
  // Aceptar returns only what is selected, so starting with everything selected makes an untouched
  // list mean all the files.
  lista_->selectAll();
  return true;
}

QString SelecCodigosEx::Aceptar() {
  QStringList nombres;
  // The file name is read back out of the visible text: the first 94 characters are the data
  // columns and the name starts at index 94. This offset has to change together with the layout
  // that EntradaExterna produces, or the names come out cut or with column text in front.
  for (int i = 0; i < lista_->count(); ++i)
    if (lista_->item(i)->isSelected()) nombres << Recortar(lista_->item(i)->text().mid(94));
  return nombres.join(u'|');
}

void SelecCodigosEx::Eliminar() {
  // Removes just the current entry, however many are selected. With no current entry the pointer
  // is null and the delete does nothing.
  delete lista_->currentItem();
  Contar();
}

// ---- CambiarDuplicarCodigo ----

CambiarDuplicarCodigo::CambiarDuplicarCodigo(char modo, const QString& codigo, QWidget* padre)
    : SelectorCodigo(QStringLiteral("CambiarDuplicarCodigo"), QString(), QStringLiteral("&Salir"), padre),
      preset_(codigo) {
  c_.modo = modo;
  setWindowTitle(modo == 'C' ? QStringLiteral("Cambiar de Código") : QStringLiteral("Duplicar un Código"));
  CrearCampo(0, QRect(110, 14, 110, 22), QStringLiteral("Código Actual"))->setMaxLength(9);
  CrearCampo(1, QRect(110, 44, 110, 22), QStringLiteral("Código Nuevo"))->setMaxLength(9);
  lbMsg_ = new QLabel(this);
  lbMsg_->setObjectName(QStringLiteral("LbMsg"));
  lbMsg_->setGeometry(12, 76, 336, 20);
  // Repainting at once makes each step visible even while the operation keeps the event loop from
  // running.
  c_.progreso = [this](const QString& t) {
    lbMsg_->setText(t);
    lbMsg_->repaint();
  };
  Ajustar(360, 104);
  // The window stays open after an operation: "&Aceptar" runs it without closing.
  disconnect(CmOp(1), nullptr, this, nullptr);
  connect(CmOp(1), &QPushButton::clicked, this, [this] { Aceptar(); });
  FormInicializar(*this, 0, 0, true, true);
  AjustarAnchosATextos(*this);
  for (int i : {0, 1}) FijarColorTexto(*Cmp(i), ColorTexto);
  FijarColorTexto(*lbMsg_, ColorTexto);
}

// A preset code is fixed for the life of the window: its field is disabled, so only the new code
// can be typed. Without one both fields stay editable.
void CambiarDuplicarCodigo::AlActivar() {
  if (!preset_.isEmpty()) {
    FijarTexto(*Cmp(0), preset_);
    Cmp(0)->setEnabled(false);
    Cmp(1)->setFocus();
  }
  PunteroNormal();
}

// The search serves two fields, so it works on the one that Cmp_GotFocus recorded last.
QLineEdit* CambiarDuplicarCodigo::CampoBusqueda() const { return Cmp(campoBusqueda_); }
QString CambiarDuplicarCodigo::CodigoBusqueda() const { return Recortar(CampoBusqueda()->text()); }

void CambiarDuplicarCodigo::Cmp_GotFocus(int i) {
  SelectorCodigo::Cmp_GotFocus(i);
  QLineEdit* c = Cmp(i);
  // There are only fields 0 and 1; an index without a field leaves campoBusqueda_ unchanged, so it
  // always refers to an existing one.
  if (!c) return;
  campoBusqueda_ = i;
  if (c->isEnabled())
    MostrarBusquedaJunto(*ImBrw(), *c);
  else
    ImBrw()->hide();
}

bool CambiarDuplicarCodigo::Cmp_KeyDown(int i, int tecla, Qt::KeyboardModifiers estado) {
  // Enter runs the operation only from the new code; in the current code it goes to TeclaMoverFoco
  // like the other keys.
  if (Intro(tecla) && i == 1) {
    Aceptar();
    return true;
  }
  TeclaMoverFoco(*this, tecla, estado);
  return true;
}

bool CambiarDuplicarCodigo::Aceptar() {
  // Works on copies, which the validation may rewrite. They go back into the fields even when it
  // refuses them, so the screen shows the codes exactly as they were judged. valido starts as
  // false, so a validation that could not be completed also stops the operation.
  QString actual = Cmp(0)->text(), nuevo = Cmp(1)->text();
  // The checks read the register: a lock is offered for retry, any other failure is reported.
  bool valido = false;
  EjecutarReintentando(
      objectName(), QStringLiteral("ValidarCambioCodigo%()"), [&] { valido = ValidarCambioCodigo(c_, actual, nuevo); },
      QStringLiteral("Contribuyentes"));
  FijarTexto(*Cmp(0), actual);
  FijarTexto(*Cmp(1), nuevo);
  bool hecho = false;
  if (valido && CambiarDuplicar(c_, actual, nuevo)) {
    hecho = true;
    MsgBox(QStringLiteral("El proceso ha finalizado correctamente."), mb::Informacion, kInformacion);
  }
  (Cmp(0)->isEnabled() ? Cmp(0) : Cmp(1))->setFocus();
  return hecho;
}

// ---- Notas ----

Notas::Notas(ModoNotas modo, const QString& codigo, QWidget* padre) : QDialog(padre), modo_(modo) {
  setObjectName(QStringLiteral("Notas"));
  const bool expo = modo == ModoNotas::Exportar;
  setWindowTitle(expo ? QStringLiteral("Exportar los datos del Contribuyente - ") + codigo
                      : codigo + QStringLiteral(" - Anotar"));
  setFixedSize(Pixeles(7800), Pixeles(expo ? 7500 : 6600));
  shCmp_ = new Shape(this);
  shCmp_->setObjectName(QStringLiteral("ShCmp"));
  shCmp_->setAttribute(Qt::WA_TransparentForMouseEvents);
  shCmp_->hide();
  Etiqueta(this, QStringLiteral("Lb_0"),
           expo ? QStringLiteral("Informe las incidencias o el motivo de la exportación") : QStringLiteral("Anotaciones"),
           {240, 120, 7200, 250});
  texto_ = new QPlainTextEdit(this);
  texto_->setObjectName(QStringLiteral("Cmp_0"));
  texto_->setGeometry(Pixeles(240), Pixeles(420), Pixeles(7320), Pixeles(expo ? 5000 : 5300));
  texto_->installEventFilter(this);
  if (expo) {
    QFont f(QStringLiteral("Courier New"), 9);
    f.setStyleHint(QFont::Monospace);
    texto_->setFont(f);
  }
  Etiqueta(this, QStringLiteral("Lb_4"), QStringLiteral("Contacto:"), {240, 5520, 1200, 250})->setVisible(expo);
  // The rows are created in the order person, telephone, e-mail, which Qt follows by default for
  // Tab, while the numbers 3, 1, 2 stay as the identity used by Cmp(i). They are created in both
  // modes and merely hidden for "Anotar", so Cmp(1) to Cmp(3) are never null.
  const struct {
    int indice;
    const char* etiqueta;
    int x, ancho;
  } contactos[] = {{3, "&Persona", 240, 2400}, {1, "&Teléfono", 2760, 1800}, {2, "&Email", 4680, 2880}};
  for (const auto& c : contactos) {
    QLabel* l = Etiqueta(this, QStringLiteral("Lb_%1").arg(c.indice), QString::fromUtf8(c.etiqueta), {c.x, 5800, c.ancho, 250});
    auto* campo = new QLineEdit(this);
    campo->setObjectName(QStringLiteral("Cmp_%1").arg(c.indice));
    campo->setGeometry(Pixeles(c.x), Pixeles(6060), Pixeles(c.ancho), Pixeles(320));
    campo->installEventFilter(this);
    l->setBuddy(campo);
    l->setVisible(expo);
    campo->setVisible(expo);
    // Numbers start at 1 because 0 is the large text box: the person, 3, is stored in cmp_[2].
    cmp_[std::size_t(c.indice - 1)] = campo;
  }
  // Follows the window's height so the margin under the buttons is equal: 6780 + 420 leaves 300 of
  // 7500, and 5880 + 420 leaves 300 of 6600.
  const int y = expo ? 6780 : 5880;
  cmOp_[1] = Boton(this, 1, QStringLiteral("&Aceptar"), {4500, y, 1500, 420});
  cmOp_[0] = Boton(this, 0, QStringLiteral("&Salir"), {6060, y, 1500, 420});
  connect(CmOp(1), &QPushButton::clicked, this, [this] { Aceptar(); });
  connect(CmOp(0), &QPushButton::clicked, this, &QDialog::reject);
  FormInicializar(*this, 0, 0, true, true);
  AjustarAnchosATextos(*this);
  TransparenciaVentana(this, 255);
  FijarColorTexto(*texto_, ColorTexto);
  for (QLineEdit* c : cmp_) FijarColorTexto(*c, ColorTexto);
  PunteroNormal();
}

// Notes are accepted as they stand, even empty, which still counts as an answer. Contact data is
// checked first; if a field is refused the dialog stays open, the answer stays unset and false is
// returned.
bool Notas::Aceptar() {
  if (modo_ == ModoNotas::Anotar) {
    respuesta_ = texto_->toPlainText();
    accept();
    return true;
  }
  // The members are filled in the order person, telephone, e-mail, text, hence the field numbers
  // 3, 1, 2.
  ContactoExportacion c{Cmp(3)->text(), Cmp(1)->text(), Cmp(2)->text(), texto_->toPlainText()};
  const auto [campo, mensaje] = ComprobarContacto(c, EdicionActual());
  texto_->setPlainText(c.notas);
  Cmp(3)->setText(c.persona);
  // A negative number means nothing was refused. Otherwise 0 is the text box and 1 to 3 are the
  // contact fields: 2 puts the focus on the e-mail.
  if (campo >= 0) {
    MsgBox(mensaje, mb::Informacion, QStringLiteral("Exportar un código"));
    if (campo == 0)
      texto_->setFocus();
    else
      Cmp(campo)->setFocus();
    return false;
  }
  respuesta_ = RespuestaContacto(c);
  accept();
  return true;
}

void Notas::keyPressEvent(QKeyEvent* e) {
  // Serves the moments when a button has the focus. In the text fields Ctrl+A would select
  // everything, so eventFilter catches it before they do.
  if (e->key() == Qt::Key_A && Control(e->modifiers())) {
    Aceptar();
    return;
  }
  if (e->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  QDialog::keyPressEvent(e);
}

bool Notas::eventFilter(QObject* o, QEvent* e) {
  auto* w = qobject_cast<QWidget*>(o);
  if (w && w->window() == this) {
    if (e->type() == QEvent::FocusIn) {
      Enmarcar(*shCmp_, *w);
      if (auto* l = qobject_cast<QLineEdit*>(w)) SeleccionarTexto(*l);
      if (w == texto_) texto_->selectAll();
    } else if (e->type() == QEvent::FocusOut) {
      shCmp_->hide();
    } else if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_A && Control(k->modifiers())) {
        Aceptar();
        return true;
      }
      if (k->key() == Qt::Key_Escape) {
        reject();
        return true;
      }
      // Only the one-line fields get the key handling below; in the large text box Enter must
      // still start a new line.
      if (auto* l = qobject_cast<QLineEdit*>(w)) {
        int tecla = k->key();
        if (tecla == Qt::Key_Tab || tecla == Qt::Key_Backtab) return false;
        TeclaMoverFoco(*this, tecla, k->modifiers());
        if (tecla == 0 || Intro(k->key())) return true;
        int caracter = CaracterDeTecla(*k);
        if (caracter > 0) {
          FiltrarTeclaCampo(*l, caracter);
          // The filter sets the character to 0 to refuse it, and the key then never reaches the
          // field. Keys that give no character, such as the arrows, skip this step.
          return caracter == 0;
        }
      }
    }
  }
  return QDialog::eventFilter(o, e);
}

bool EditarNota(const QString& codigo, QString& nota) {
  Notas n(ModoNotas::Anotar, codigo);
  n.Texto()->setPlainText(nota);
  MostrarModal(n);
  // Leaving the dialog keeps nota untouched. Accepting an emptied box is a real answer and clears
  // the note.
  if (!n.Respuesta()) return false;
  nota = *n.Respuesta();
  return true;
}

std::optional<QString> PedirContactoExportacion(const QString& codigo) {
  Notas n(ModoNotas::Exportar, codigo);
  MostrarModal(n);
  return n.Respuesta();
}

// The support export's file of the code: no question before replacing it, no closing message.
static bool FicheroExportacionSoporte(const QString& codigo, const QString& carpeta) {
  // Uses an exchange state of its own, apart from that of any open exchange window. The folder
  // goes both into the state and as an argument.
  Intercambio x;
  x.modo = 'E';
  x.destino = carpeta;
  return TraspasoMdbAsc(x, codigo, carpeta, 0, false);
}

void DuplicarCodigoDesdeMenu(const QString& codigo) {
  if (!HayContribuyentes()) return;
  CambiarDuplicarCodigo f('D', codigo);
  MostrarModal(f);
}

void ExportarCodigoSoporte(QWidget& formulario, const QString& codigo) {
  // The export sends nothing for an empty answer, which is what leaving gives it.
  ExportarCodigo(formulario, codigo,
                 {&FicheroExportacionSoporte,
                  [](const QString& c) { return PedirContactoExportacion(c).value_or(QString()); }});
}

}  // namespace vex
