#include "entry/engine/edicion_campo.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <optional>

#include "editions/edicion.h"
#include "entry/engine/ayuda_campos.h"
#include "entry/engine/campos.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/registro_mnt.h"
#include "entry/engine/secciones.h"
#include "entry/engine/validacion.h"
#include "platform/base/texto_es.h"
#include "platform/base/textos.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/colores.h"
#include "shell/configuracion.h"
#include "shell/ficheros_aeat.h"
#include "shell/globales.h"
#include "shell/nif_banco.h"
#include "shell/procesos.h"

namespace vex {

int CaracterDeTecla(const QKeyEvent& k) {
  switch (k.key()) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    default: break;
  }
  // Ctrl with a letter is that letter's control character, whatever text the event carries.
  const Qt::KeyboardModifiers m = k.modifiers() & (Qt::ControlModifier | Qt::AltModifier);
  if (m == Qt::ControlModifier && k.key() >= Qt::Key_A && k.key() <= Qt::Key_Z) return k.key() - Qt::Key_A + 1;
  const QString t = k.text();
  return t.isEmpty() ? -1 : t.at(0).unicode();
}

namespace {

constexpr int kRetroceso = 8, kIntro = 13, kEscape = 27;

QString TipoDe(const QLineEdit& campo) { return campo.property("Tag").toString(); }
QChar LetraDe(const QLineEdit& campo) {
  const QString t = TipoDe(campo);
  return t.isEmpty() ? QChar() : t.at(0);
}

bool EsDigito(int c) { return c >= '0' && c <= '9'; }
// Ctrl+V, Ctrl+C, Ctrl+Z and the like reach the field as control characters.
bool EsControl(int c) { return c > 0 && c < 32 && c != kRetroceso && c != kIntro && c != kEscape; }

constexpr char kPropTextoAlEntrar[] = "TextoAlEntrar";

bool EsCampoNumerico(QChar letra) {
  return letra == QLatin1Char('N') || letra == QLatin1Char('n') || letra == QLatin1Char('D') ||
         letra == QLatin1Char('S');
}

// A refused key of a number field is said on the form's help line.
void AvisarSoloCifras(QLineEdit& campo) {
  Beep();
  if (auto* ayuda = qobject_cast<QLabel*>(ControlDe(*campo.window(), QStringLiteral("LbAyuda"))))
    ayuda->setText(QStringLiteral("       Este campo sólo admite cifras."));
}
bool PasaSiempre(int c) { return c == kRetroceso || c == kEscape || EsDigito(c); }

QListWidget* Lista(const QWidget& f) { return qobject_cast<QListWidget*>(ControlDe(f, QStringLiteral("LsCmp"))); }

// The field a shown list serves (its Tag), in the list's window.
QLineEdit* CampoDeLista(const QListWidget& ls) {
  bool ok = false;
  const int i = ls.property("Tag").toString().toInt(&ok);
  return ok ? vex::Cmp(*ls.window(), i) : nullptr;
}

// Keeps a field's list with its field: it closes as the focus leaves the field (to any control
// but a window or menu that comes and goes), at a press anywhere in the window but on the list
// and its field, and when the program writes the field's text (another record shown); a press on
// the field while its list is closed opens it again. It watches the application's events for as
// long as the list lives. A click on an item chooses it and closes the list: the second click of
// a double click there must not reach the control that lay under the list.
// The marked option into the list's field, as Enter takes it (defined below).
void TomarAlSalir(QListWidget& ls);

class CierreLista : public QObject {
 public:
  static CierreLista& Vigilar(QListWidget& lista) {
    static constexpr char kNombre[] = "CierreLista";
    if (auto* c = lista.findChild<CierreLista*>(QString::fromLatin1(kNombre), Qt::FindDirectChildrenOnly)) return *c;
    auto* cierre = new CierreLista(lista);
    cierre->setObjectName(QString::fromLatin1(kNombre));
    qApp->installEventFilter(cierre);
    return *cierre;
  }

  void Servir(QLineEdit& campo) {
    if (campo_ == &campo) return;
    QObject::disconnect(texto_);
    campo_ = &campo;
    texto_ = QObject::connect(&campo, &QLineEdit::textChanged, this, [this] {
      if (lista_.isVisible() && CampoDeLista(lista_) == campo_) lista_.hide();
    });
  }

  std::function<void(int)> alElegir;
  // The user moved in the list since it opened: only then is its marked option a choice.
  bool movida = false;

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    const QEvent::Type tipo = evento->type();
    // Caught as the window gets it, before a control under the pointer takes the focus.
    if (EsPulsacion(tipo) && objeto->isWindowType() && objeto == lista_.window()->windowHandle())
      return SegundoClic(*static_cast<QMouseEvent*>(evento));
    if (!objeto->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(objeto);
    QLineEdit* campo = lista_.isVisible() ? CampoDeLista(lista_) : campo_.data();
    const bool enCampo = campo && (w == campo || campo->isAncestorOf(w));
    if (!lista_.isVisible()) {
      if (tipo == QEvent::MouseButtonPress && enCampo && campo->hasFocus() && campo->isEnabled() &&
          !campo->isReadOnly() && w->window() == lista_.window())
        DesplegarLista(lista_, *campo);
      return false;
    }
    const bool enLista = w == &lista_ || lista_.isAncestorOf(w);
    if (tipo == QEvent::MouseButtonRelease && enLista) {
      // Where and when a click that may choose an item ends.
      suelta_ = static_cast<QMouseEvent*>(evento)->timestamp();
      zona_ = QRect(lista_.mapToGlobal(QPoint(0, 0)), lista_.size());
    }
    if (tipo == QEvent::FocusOut && enCampo) {
      const Qt::FocusReason razon = static_cast<QFocusEvent*>(evento)->reason();
      // Tab after moving in the list takes its marked option as Enter does, before the field's
      // own leaving compares its value: an initial typed and tabbed past is what was chosen.
      if ((razon == Qt::TabFocusReason || razon == Qt::BacktabFocusReason) && movida && w == campo)
        TomarAlSalir(lista_);
      if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason) lista_.hide();
      return false;
    }
    if (tipo == QEvent::MouseButtonPress && !enLista && !enCampo && w->window() == lista_.window()) lista_.hide();
    return false;
  }

 private:
  explicit CierreLista(QListWidget& lista) : QObject(&lista), lista_(lista) {}

  static bool EsPulsacion(QEvent::Type t) {
    return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick;
  }

  // The press, double click and release of a click that follows, within the double-click
  // time, one on the list that closed it, where the list was.
  bool SegundoClic(const QMouseEvent& m) {
    if (tragando_) {
      if (m.type() == QEvent::MouseButtonRelease) tragando_ = false;
      return true;
    }
    if (m.type() == QEvent::MouseButtonRelease || !suelta_) return false;
    const bool segundo = !lista_.isVisible() && m.timestamp() - *suelta_ < ulong(QApplication::doubleClickInterval()) &&
                         zona_.contains(m.globalPosition().toPoint());
    suelta_.reset();
    tragando_ = segundo;
    return segundo;
  }

  QListWidget& lista_;
  QPointer<QLineEdit> campo_;
  QMetaObject::Connection texto_;
  std::optional<ulong> suelta_;
  QRect zona_;
  bool tragando_ = false;
};

// The click that gives a field the focus ends with the field's whole text selected, so that a
// paste or a typed key replaces it: the press places the caret, and a hand that moves while
// the button is down drags a selection of part of the text (and where the window system hands
// the press over after the focus, the press comes last). A drag longer than the drag distance
// is a selection of the user's and stays. The next press, a key or leaving ends the watch.
class SeleccionTrasClic : public QObject {
 public:
  static void Vigilar(QLineEdit& campo) {
    static constexpr char kNombre[] = "SeleccionTrasClic";
    delete campo.findChild<SeleccionTrasClic*>(QString::fromLatin1(kNombre), Qt::FindDirectChildrenOnly);
    auto* s = new SeleccionTrasClic(campo);
    s->setObjectName(QString::fromLatin1(kNombre));
    campo.installEventFilter(s);
  }

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (objeto != &campo_) return false;
    switch (evento->type()) {
      case QEvent::MouseButtonPress: {
        if (pulsado_) break;
        pulsado_ = true;
        inicio_ = static_cast<QMouseEvent*>(evento)->globalPosition().toPoint();
        return false;
      }
      case QEvent::MouseMove: {
        // The hand's own movement: the field may have moved under it as the focus scrolled it
        // into view.
        const auto* m = static_cast<QMouseEvent*>(evento);
        if (pulsado_ && (m->globalPosition().toPoint() - inicio_).manhattanLength() >= QApplication::startDragDistance())
          arrastre_ = true;
        return false;
      }
      case QEvent::MouseButtonRelease: {
        // The field's own handling of the release first: it may copy or place the caret.
        static_cast<QObject&>(campo_).event(evento);
        if (!arrastre_ && campo_.hasFocus()) SeleccionarTexto(campo_);
        Terminar();
        return true;
      }
      case QEvent::KeyPress:
      case QEvent::FocusOut:
      case QEvent::MouseButtonDblClick: break;
      default: return false;
    }
    Terminar();
    return false;
  }

 private:
  explicit SeleccionTrasClic(QLineEdit& campo) : QObject(&campo), campo_(campo) {}
  void Terminar() {
    campo_.removeEventFilter(this);
    deleteLater();
  }

  QLineEdit& campo_;
  QPoint inicio_;
  bool pulsado_ = false;
  bool arrastre_ = false;
};

// A field's geometry in the coordinates of another control's parent.
QRect GeometriaEn(const QWidget& campo, const QWidget& otro) {
  const QWidget* padre = otro.parentWidget();
  const QPoint p = padre ? padre->mapFromGlobal(campo.mapToGlobal(QPoint(0, 0))) : campo.mapToGlobal(QPoint(0, 0));
  return QRect(p, campo.size());
}

bool ConModificador(Qt::KeyboardModifiers estado) {
  return estado & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

void Cerrar(QWidget& f) {
  if (auto* d = qobject_cast<QDialog*>(&f)) d->done(QDialog::Rejected);
  else f.hide();
}

QString FicheroAyuda() {
  if (!FicheroIniAplicacion.isEmpty()) return FicheroIniAplicacion;
  const Edicion& ed = EdicionActual();
  return RutaAplicacion + ed.Campana() + QStringLiteral("/KWO") + ed.Sufijo() + QStringLiteral(".INI");
}

}  // namespace

void SeleccionarTexto(QLineEdit& campo) { campo.setSelection(0, campo.text().size()); }

void SeleccionarAlEntrar(QLineEdit& campo, Qt::FocusReason razon) {
  SeleccionarTexto(campo);
  if (razon != Qt::MouseFocusReason) return;
  // The button still down: the rest of the click is yet to come.
  if (QGuiApplication::mouseButtons() != Qt::NoButton) SeleccionTrasClic::Vigilar(campo);
  QTimer::singleShot(0, &campo, [c = QPointer<QLineEdit>(&campo)] {
    if (c && c->hasFocus()) SeleccionarTexto(*c);
  });
}

void ClicEnCampo(QLineEdit& campo, const QMouseEvent& m) {
  if (m.button() != Qt::LeftButton || !campo.hasFocus() || campo.isReadOnly() || campo.text().isEmpty() ||
      !campo.text().trimmed().isEmpty())
    return;
  SeleccionTrasClic::Vigilar(campo);
}

void ComprobarNifCampo(QLineEdit& campo, bool alSalir) {
  static constexpr char kComprobado[] = "NifComprobado";
  if (campo.isReadOnly()) return;
  const QVariant hecho = campo.property(kComprobado);
  if (alSalir && hecho.isValid() && hecho.toString() == campo.text()) return;
  QString nif = campo.text();
  FijarTexto(campo, ComprobarLetraDNI(nif));
  campo.setProperty(kComprobado, campo.text());
}

void AvisarFechaAlSalir(QWidget& f, QLineEdit& campo) {
  const QString tag = TipoDe(campo);
  const QString t = Recortar(campo.text());
  if (campo.isReadOnly() || !tag.startsWith(QLatin1Char('F')) || t.isEmpty()) return;
  const bool diaMes = tag.startsWith(QLatin1String("F05"));
  if (FechaValida(diaMes ? t + u'-' + QString::number(EdicionActual().ejercicio) : t)) return;
  PunteroNormal();
  Validacion v(f, 0);
  MsgBox(MsgFechaIncorrecta(v.Rotulo(IndiceCampo(campo))), mb::Exclamacion, QStringLiteral("Información"));
}

void RecordarTextoAlEntrar(QLineEdit& campo) { campo.setProperty(kPropTextoAlEntrar, campo.text()); }

bool CambiadoDesdeEntrar(const QLineEdit& campo) {
  return Recortar(campo.text()) != Recortar(campo.property(kPropTextoAlEntrar).toString());
}

bool AceptarNumeroAlSalir(QLineEdit& campo) {
  const QString tag = TipoDe(campo);
  const QChar l = LetraDe(campo);
  if (campo.isReadOnly() || (l != QLatin1Char('N') && l != QLatin1Char('D') && l != QLatin1Char('S'))) return true;
  if (Recortar(campo.text()).isEmpty()) return true;
  const QString motivo = MotivoNumeroNoValido(tag, campo.text());
  if (motivo.isEmpty()) return true;
  FijarTexto(campo, campo.property(kPropTextoAlEntrar).toString());
  PunteroNormal();
  MsgBox(motivo + QStringLiteral("\nSe mantiene el valor anterior."), mb::Exclamacion, QStringLiteral("Información"));
  return false;
}

bool CampoSaltar(QWidget& f, int i) {
  const QString n = f.objectName();
  const bool salta = (n == QLatin1String("Modulos") && ((i >= 7 && i <= 13) || (i >= 21 && i <= 34))) ||
                     (n == QLatin1String("Inmobiliario") && i >= 42 && i <= 49);
  if (salta) EnviarTecla(f, true);
  return salta;
}

void EnviarTecla(QWidget& ventana, bool adelante) {
  QWidget* destino = ventana.window();
  QCoreApplication::postEvent(destino, new QKeyEvent(QEvent::KeyPress, adelante ? Qt::Key_Tab : Qt::Key_Backtab,
                                                     adelante ? Qt::NoModifier : Qt::ShiftModifier));
  // With Shift held the posted key runs before the modifier is released.
  if (!adelante) QCoreApplication::processEvents();
}

void CampoEntrar(QWidget& f, int i) {
  if (CampoSaltar(f, i)) return;
  QLineEdit* c = vex::Cmp(f, i);
  if (!c) return;
  AplicarFormatoCmp(*c, false);
  RecordarTextoAlEntrar(*c);
  SeleccionarTexto(*c);
  if (QListWidget* ls = Lista(f)) DesplegarLista(*ls, *c);
  if (auto* ayuda = qobject_cast<QLabel*>(ControlDe(f, QStringLiteral("LbAyuda"))))
    ayuda->setText(AyudaCampo(f, QString::number(i)));
  else
    AyudaCampo(f, QString::number(i));
  FijarTagDe(f, QStringLiteral("LbMov_0"), QString::number(i));
  if (!RegistroModificado(f)) FijarTagDe(f, QStringLiteral("LbOp_0"), c->text());
  if (QWidget* sh = ControlDe(f, QStringLiteral("ShCmp"))) {
    const QRect g = GeometriaEn(*c, *sh);
    const int m = Pixeles(15);
    sh->setGeometry(g.adjusted(-m, -m, m, m));
    sh->show();
    sh->raise();
  }
  if (QWidget* op = ControlDe(f, QStringLiteral("ShOp"))) op->hide();
}

void CampoSalir(QWidget& f, int i) {
  QLineEdit* c = vex::Cmp(f, i);
  if (!c) return;
  AceptarNumeroAlSalir(*c);
  if (!RegistroModificado(f) && c->text() != TagDe(f, QStringLiteral("LbOp_0"))) MarcarModificado(f, true);
  AplicarFormatoCmp(*c, true);
  AvisarFechaAlSalir(f, *c);
  if (LetraDe(*c) == QLatin1Char('A')) {
    const QString limpio = NormalizarTexto(c->text());
    if (limpio != c->text()) FijarTexto(*c, limpio);
  }
  // Left, it shows the start of its text.
  c->setCursorPosition(0);
  if (QWidget* sh = ControlDe(f, QStringLiteral("ShCmp"))) sh->hide();
  if (ColorFondoDe(*c) == ColorTema2) FijarColorFondo(*c, ColorTema5);
}

void CampoTecla(QWidget& f, int i, int& tecla, Qt::KeyboardModifiers estado, jet::Recordset& rs,
                const VentanaCalculadora& calculadora) {
  if (tecla == 0) return;
  QLineEdit* c = vex::Cmp(f, i);
  if (tecla == Qt::Key_F4 && c) {
    const QChar t = LetraDe(*c);
    if (t == QLatin1Char('n') || t == QLatin1Char('N')) AbrirCalculadora(*c, false, calculadora);
    else if (t == QLatin1Char('D') || t == QLatin1Char('S')) AbrirCalculadora(*c, true, calculadora);
  }
  if (tecla == Qt::Key_Escape && !(estado & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
    if (!GrabarAntesDeSalir(f, rs)) {
      Cerrar(f);
      return;
    }
  }
  TeclaMoverFoco(f, tecla, estado);
}

void TeclaMoverFoco(QWidget& f, int& tecla, Qt::KeyboardModifiers estado) {
  if (ConModificador(estado)) return;
  if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Down) {
    EnviarTecla(f, true);
    tecla = 0;
  } else if (tecla == Qt::Key_Up) {
    EnviarTecla(f, false);
    tecla = 0;
  } else if (tecla == Qt::Key_F1) {
    AbrirAyuda();
  }
}

void FiltrarTeclaEntero(int& c) {
  if (!PasaSiempre(c)) c = 0;
}

void FiltrarTeclaDecimal(const QString& texto, int& c) {
  if (PasaSiempre(c)) return;
  if (c == ',' && !texto.isEmpty() && !texto.contains(QLatin1Char(','))) return;
  c = 0;
}

void FiltrarTeclaImporte(QLineEdit& campo, int& c) {
  if (PasaSiempre(c)) return;
  const QString texto = campo.text();
  if (c == ',' || c == '.') {
    const int coma = texto.indexOf(QLatin1Char(','));
    // Before the decimal comma a point groups thousands, as Spanish amounts are written.
    if (c == '.' && coma < 0 && !texto.isEmpty()) return;
    c = ',';
    if (coma < 0) {
      if (texto.isEmpty()) {
        c = 0;
        FijarTexto(campo, QStringLiteral("0,") + CerosDecimales(TipoDe(campo)));
      }
    } else {
      c = 0;
      campo.setCursorPosition(coma + 1);
    }
    return;
  }
  if (c == '-') {
    c = 0;
    const int p = campo.cursorPosition();
    if (texto.contains(QLatin1Char('-'))) {
      FijarTexto(campo, texto.mid(1));
      if (p > 0) campo.setCursorPosition(p - 1);
    } else if (!texto.isEmpty()) {
      FijarTexto(campo, QLatin1Char('-') + texto);
      campo.setCursorPosition(p + 1);
    }
    return;
  }
  c = 0;
}

void FiltrarTeclaSigno(QLineEdit& campo, int& c) {
  if (PasaSiempre(c)) return;
  const QString texto = campo.text();
  if (c == '-') {
    if (texto.contains(QLatin1Char('-'))) {
      FijarTexto(campo, ReemplazarTexto(texto, QStringLiteral("-"), QString()));
      c = 0;
    } else if (!texto.isEmpty()) {
      campo.setCursorPosition(0);
    } else {
      c = 0;
    }
    return;
  }
  if (c == ',' && !texto.isEmpty() && !texto.contains(QLatin1Char(','))) return;
  c = 0;
}

void FiltrarTeclaCampo(QLineEdit& campo, int& c, const QString& tipo) {
  const QString t = tipo.isEmpty() ? TipoDe(campo) : tipo;
  const QChar letra = t.isEmpty() ? QChar() : t.at(0);
  const int tecleado = c;
  if (letra == QLatin1Char('L')) c = 0;
  else if (EsControl(c)) return;
  else if (letra == QLatin1Char('N') || letra == QLatin1Char('n')) FiltrarTeclaEntero(c);
  else if (letra == QLatin1Char('D')) FiltrarTeclaImporte(campo, c);
  if (c == kIntro) c = 0;
  if (c == 0 && tecleado >= 32 && EsCampoNumerico(letra) && !QChar(tecleado).isDigit()) {
    const bool signoOComa = letra == QLatin1Char('D') && QStringLiteral(",.-").contains(QChar(tecleado));
    if (!signoOComa) AvisarSoloCifras(campo);
  }
}

void DesplegarLista(QListWidget& ls, QLineEdit& campo, MargenLista margen) {
  if (ls.isVisible()) ls.hide();
  const QString espec = TipoDe(campo).mid(5);
  if (espec.isEmpty() || espec.startsWith(QLatin1Char('@'))) return;
  ls.clear();
  ls.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QStringList partes;
  TrocearTexto(espec.mid(6), QLatin1Char('|'), partes);
  for (int k = 0; k < partes.size(); k += 2) ls.addItem(partes[k]);
  const QRect g = GeometriaEn(campo, ls);
  const QWidget* padre = ls.parentWidget();
  // Its rows are as tall as the desktop's font makes them: the row count its list text gives, not
  // its twips, says how many show.
  const int filas = std::max(1, std::min(espec.mid(4, 2).toInt(), int(ls.count())));
  const int alto = filas * (ls.count() > 0 ? ls.sizeHintForRow(0) : ls.fontMetrics().height()) + 2 * ls.frameWidth();
  int izquierda = g.x() - Pixeles(margen.izquierda);
  int ancho;
  if (!espec.startsWith(QLatin1Char('*'))) {
    ancho = Pixeles(espec.left(4).toInt());
    const QWidget* ventana = campo.window();
    if (izquierda + ancho >= ventana->width()) izquierda = izquierda + g.width() - ancho + Pixeles(15);
  } else {
    ancho = g.width() + Pixeles(margen.ancho);
  }
  // Wide enough for its longest item, within the window it is drawn in.
  int necesario = ls.sizeHintForColumn(0) + 2 * ls.frameWidth();
  if (ls.count() > filas) necesario += ls.verticalScrollBar()->sizeHint().width();
  if (necesario > ancho) {
    const int limite = padre ? padre->width() : necesario;
    ancho = std::min(necesario, limite);
    if (padre) izquierda = std::clamp(izquierda, 0, std::max(0, limite - ancho));
  }
  // Under the field; over it when below there is no room above the form's help line.
  int arriba = g.bottom() + 1 + Pixeles(15);
  int abajo = padre ? padre->height() : arriba + alto;
  if (const QWidget* ayuda = padre ? padre->findChild<QWidget*>(QStringLiteral("LbAyuda"), Qt::FindDirectChildrenOnly)
                                   : nullptr;
      ayuda && ayuda->y() > g.bottom())
    abajo = ayuda->y();
  if (arriba + alto > abajo && g.top() - Pixeles(15) - alto >= 0) arriba = g.top() - Pixeles(15) - alto;
  ls.setGeometry(izquierda, arriba, ancho, alto);
  // The field's option is marked; an empty field marks none, so that the first Down reaches
  // the first option.
  int fila = IndiceEnLista(ls, campo.text());
  if (fila < 0 && !campo.text().trimmed().isEmpty()) fila = 0;
  ls.setCurrentRow(fila);
  ls.setProperty("Tag", QString::number(IndiceCampo(campo)));
  CierreLista& cierre = CierreLista::Vigilar(ls);
  cierre.Servir(campo);
  cierre.movida = false;
  ls.show();
  ls.raise();
}

namespace {

// The selected item into the list's field, the record marked changed, the list closed; the
// field, or nothing when the list serves none.
QLineEdit* TomarDeLista(QWidget& f, QListWidget& ls) {
  MarcarModificado(f, true);
  QLineEdit* c = vex::Cmp(f, ls.property("Tag").toInt());
  if (!c) return nullptr;
  if (const QListWidgetItem* item = ls.currentItem()) FijarTexto(*c, item->text());
  ls.hide();
  return c;
}

void Avisar(QListWidget& ls, const QLineEdit& c) {
  if (const auto& alElegir = CierreLista::Vigilar(ls).alElegir) alElegir(IndiceCampo(c));
}

void TomarAlSalir(QListWidget& ls) {
  if (QLineEdit* c = TomarDeLista(*ls.window(), ls)) Avisar(ls, *c);
}

}  // namespace

namespace {

// A letter as the list compares initials: case and accents aside.
QChar Inicial(QChar c) { return QString(c).normalized(QString::NormalizationForm_D).at(0).toCaseFolded(); }

// Selects the next item after the selected one, round the list, that begins with the letter.
void IrAInicial(QListWidget& ls, QChar letra) {
  const QChar buscada = Inicial(letra);
  const int n = ls.count();
  for (int k = 1; k <= n; ++k) {
    const int fila = (std::max(-1, ls.currentRow()) + k) % n;
    if (const QString t = ls.item(fila)->text(); !t.isEmpty() && Inicial(t.at(0)) == buscada) {
      ls.setCurrentRow(fila);
      return;
    }
  }
}

}  // namespace

bool TeclaEnLista(QWidget& f, QLineEdit& campo, const QKeyEvent& k) {
  QListWidget* ls = Lista(f);
  if (!ls || campo.isReadOnly() || LetraDe(campo) != QLatin1Char('L')) return false;
  if (k.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const bool abierta = ls->isVisible() && CampoDeLista(*ls) == &campo;
  const int tecla = k.key();
  const bool mayusculas = k.modifiers() & Qt::ShiftModifier;
  const QString texto = k.text();
  const bool letra = !texto.isEmpty() && texto.at(0).isPrint();
  if (!abierta) {
    // Closed, Down or a letter opens it; a field without a list has none to open.
    if ((tecla != Qt::Key_Down || mayusculas) && !letra) return false;
    DesplegarLista(*ls, campo);
    if (!ls->isVisible()) return false;
    if (letra) {
      IrAInicial(*ls, texto.at(0));
      CierreLista::Vigilar(*ls).movida = true;
    }
    return true;
  }
  if (letra) {
    IrAInicial(*ls, texto.at(0));
    CierreLista::Vigilar(*ls).movida = true;
    return true;
  }
  if (mayusculas) return false;
  const int ultima = ls->count() - 1, pagina = std::max(1, ls->viewport()->height() / std::max(1, ls->sizeHintForRow(0)));
  const int fila = ls->currentRow();
  int nueva = fila;
  switch (tecla) {
    case Qt::Key_Down: nueva = fila + 1; break;
    case Qt::Key_Up: nueva = fila - 1; break;
    case Qt::Key_PageDown: nueva = fila + pagina; break;
    case Qt::Key_PageUp: nueva = fila - pagina; break;
    case Qt::Key_Home: nueva = 0; break;
    case Qt::Key_End: nueva = ultima; break;
    case Qt::Key_Escape:
      ls->hide();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // A choice is taken; either way the key goes on as Enter goes, to the next field, and a
      // field passed through with Enter stays as it was.
      if (CierreLista::Vigilar(*ls).movida)
        if (QLineEdit* c = TomarDeLista(f, *ls)) Avisar(*ls, *c);
      return false;
    default: return false;
  }
  if (ultima >= 0) ls->setCurrentRow(std::clamp(nueva, 0, ultima));
  CierreLista::Vigilar(*ls).movida = true;
  return true;
}

void ElegirDeLista(QWidget& f) {
  QListWidget* ls = Lista(f);
  if (!ls) {
    MarcarModificado(f, true);
    return;
  }
  QLineEdit* c = TomarDeLista(f, *ls);
  if (!c) return;
  c->setFocus();
  Avisar(*ls, *c);
  // Chosen: on to the next field, which opens its own list.
  EnviarTecla(*ls, true);
}

void AlElegirDeLista(QListWidget& lista, std::function<void(int campo)> accion) {
  CierreLista::Vigilar(lista).alElegir = std::move(accion);
}

int IndiceEnLista(const QListWidget& ls, const QString& texto) {
  for (int k = 0; k < ls.count(); ++k)
    if (ls.item(k)->text() == texto) return k;
  return -1;
}

int BuscarEnLista(const QListWidget& ls, const QString& texto) {
  const QString buscado = texto.trimmed().toUpper();
  for (int k = 0; k < ls.count(); ++k)
    if (ls.item(k)->text().trimmed().toUpper() == buscado) return k;
  return -1;
}

void MoverMarcoAContenedor(QWidget& f, int i) {
  QLineEdit* c = vex::Cmp(f, i);
  if (!c) return;
  QWidget* contenedor = c->parentWidget();
  for (const char* n : {"ShCmp", "LsCmp"})
    if (QWidget* w = ControlDe(f, QString::fromLatin1(n)); w && w->parentWidget() != contenedor) {
      const bool visible = w->isVisible();
      w->setParent(contenedor);
      w->setVisible(visible);
    }
}

QString AyudaCampo(QWidget& f, const QString& indice) {
  QString texto = LeerIni(FicheroAyuda(), f.objectName(), indice);
  // A field the help file does not describe shows its caption and what it accepts.
  if (texto.isEmpty()) texto = AyudaSinTextoPropio(FicheroAyuda(), f, indice.toInt());
  QWidget* info = ControlDe(f, QStringLiteral("ImInfo"));
  if (texto.isEmpty()) {
    if (info) info->hide();
    return {};
  }
  texto.replace(QLatin1Char('|'), QLatin1Char('\n'));
  if (info) {
    info->show();
    info->raise();
  }
  return QStringLiteral("       ") + texto;
}

void AbrirCalculadora(QLineEdit& campo, bool negativos, const VentanaCalculadora& calculadora) {
  if (campo.isReadOnly() || !calculadora) return;
  const QString inicial = EsNumerico(campo.text()) ? campo.text() : QStringLiteral("0");
  const QColor fondo = ColorFondoDe(campo);
  FijarColorFondo(campo, ColorTema1);
  const std::optional<QString> respuesta = calculadora(inicial);
  FijarColorFondo(campo, fondo);
  if (!respuesta) return;
  if (negativos || NumeroDesdeTexto(*respuesta).value_or(0) >= 0) {
    FijarTexto(campo, *respuesta);
  } else {
    MsgBox(QStringLiteral("Este campo no acepta números negativos."), mb::Informacion, QStringLiteral("Información"));
  }
}

void PonerMunicipio(QWidget& formulario, const QString& destino, const QString& municipio) {
  if (municipio.isEmpty()) return;
  const QStringList partes = municipio.split(QLatin1Char(';'));
  const bool entrada = destino == QLatin1String("ENT");
  if (entrada || destino == QLatin1String("FAM")) {
    const int indices[2][3] = {{26, 13, 14}, {23, 22, 24}};
    for (int k = 0; k < 3; ++k)
      if (QLineEdit* c = vex::Cmp(formulario, indices[entrada ? 0 : 1][k])) FijarTexto(*c, partes.value(k));
  }
}

}  // namespace vex
