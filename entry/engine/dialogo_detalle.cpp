#include "entry/engine/dialogo_detalle.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>

#include "entry/engine/campos.h"
#include "entry/engine/edicion_campo.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/formulario_mnt.h"
#include "entry/engine/pantalla_mnt.h"
#include "entry/engine/validacion.h"
#include "platform/base/sin_puerto.h"
#include "platform/ui/ajuste.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/colores.h"
#include "shell/form_inicializar.h"
#include "shell/nif_banco.h"

namespace vex {

namespace {

QChar LetraTipo(const QLineEdit& c) {
  const QString t = TagCampo(c);
  return t.isEmpty() ? QChar() : t.at(0);
}

}  // namespace

DialogoDetalle::DialogoDetalle(const QString& nombre, const QString& titulo, QWidget& padre, bool conAyuda)
    : QDialog(&padre), padre_(padre), conAyuda_(conAyuda) {
  setObjectName(nombre);
  setWindowTitle(titulo);
  setModal(true);
  const char* const botones[] = {"&Cancelar", "&Aceptar"};
  for (int i = 0; i < 2; ++i) {
    auto* b = new QPushButton(QString::fromUtf8(botones[i]), this);
    b->setObjectName(QStringLiteral("CmOp_") + QString::number(i));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, i] { CmOp_Click(i); });
  }
  auto* sh = new Shape(this);
  sh->setObjectName(QStringLiteral("ShCmp"));
  sh->hide();
  auto* ls = new QListWidget(this);
  ls->setObjectName(QStringLiteral("LsCmp"));
  // The field keeps the focus; the list follows its keys.
  ls->setFocusPolicy(Qt::NoFocus);
  ls->hide();
  // One click on an item chooses it.
  connect(ls, &QListWidget::itemClicked, this, [this] { ElegirDeLista(*this); });
  if (conAyuda_) {
    auto* ayuda = new QLabel(this);
    ayuda->setObjectName(QStringLiteral("LbAyuda"));
    ayuda->setWordWrap(true);
    ayuda->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* info = new QLabel(this);
    info->setObjectName(QStringLiteral("ImInfo"));
    info->hide();
  }
}

DialogoDetalle::~DialogoDetalle() = default;

QLineEdit* DialogoDetalle::CrearCampo(int indice, const QRect& g, const QString& etiqueta, int anchoEtiqueta,
                                      QWidget* contenedor) {
  QWidget* padre = contenedor ? contenedor : this;
  if (!etiqueta.isEmpty()) {
    auto* lb = new QLabel(etiqueta, padre);
    lb->setObjectName(QStringLiteral("Lb_") + QString::number(indice));
    lb->setGeometry(g.x() - anchoEtiqueta - 6, g.y(), anchoEtiqueta, g.height());
    lb->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  auto* c = new QLineEdit(padre);
  c->setObjectName(QStringLiteral("Cmp_") + QString::number(indice));
  c->setGeometry(g);
  c->installEventFilter(this);
  return c;
}

QLineEdit* DialogoDetalle::Cmp(int indice) const { return vex::Cmp(*this, indice); }

PuertoMnt& DialogoDetalle::Mnt() const {
  if (const auto* f = qobject_cast<const FormularioMnt*>(&padre_)) return f->Mnt();
  if (const auto* d = qobject_cast<const DialogoDetalle*>(&padre_)) return d->Mnt();
  return SinPuerto<PuertoMnt>();
}

QPushButton* DialogoDetalle::CmOp(int indice) const {
  return qobject_cast<QPushButton*>(ControlDe(*this, QStringLiteral("CmOp"), indice));
}
QLabel* DialogoDetalle::Etiqueta(int indice) const {
  return qobject_cast<QLabel*>(ControlDe(*this, QStringLiteral("Lb"), indice));
}

void DialogoDetalle::AnadirBoton(const QString& titulo, std::function<void()> accion) {
  accionTercera_ = std::move(accion);
  auto* b = new QPushButton(titulo, this);
  b->setObjectName(QStringLiteral("CmOp_2"));
  b->setAutoDefault(false);
  connect(b, &QPushButton::clicked, this, [this] { CmOp_Click(2); });
}

void DialogoDetalle::Ajustar(int ancho, int alto) {
  int y = 8;
  for (QLineEdit* c : CamposFormulario(*this)) {
    if (c->isHidden()) continue;
    y = std::max(y, c->mapTo(this, QPoint(0, c->height())).y());
  }
  y += 10;
  if (auto* ayuda = ControlDe(*this, QStringLiteral("LbAyuda"))) {
    ayuda->setGeometry(8, y, ancho - 16, 36);
    if (auto* info = ControlDe(*this, QStringLiteral("ImInfo"))) info->setGeometry(8, y, 18, 18);
    y += 42;
  }
  // Aceptar at the right, Cancelar before it, the third button at the left.
  if (QPushButton* b = CmOp(1)) b->setGeometry(ancho - 108, y, 100, 26);
  if (QPushButton* b = CmOp(0)) b->setGeometry(ancho - 214, y, 100, 26);
  if (QPushButton* b = CmOp(2)) b->setGeometry(8, y, 120, 26);
  resize(ancho, std::max(alto, y + 36));
}

void DialogoDetalle::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  Form_Activate();
}

void DialogoDetalle::Form_Activate() {
  if (!primeraActivacion_) return;
  primeraActivacion_ = false;
  DefinirCampos();
  FormInicializar(*this, 0, 0, true, true);
  if (conAyuda_) IniAyudaPantalla(*this);
  CopiarDesdePadre();
  AlActivar();
  AjustarAnchosATextos(*this);
  PunteroNormal();
}

void DialogoDetalle::CopiarDesdePadre() {
  for (const Copia& k : copias_) {
    QLineEdit* propio = Cmp(k.campo);
    const QLineEdit* origen = vex::Cmp(padre_, k.campoPadre);
    if (propio && origen) FijarTexto(*propio, origen->text());
  }
}

void DialogoDetalle::CopiarAlPadre() {
  for (const Copia& k : copias_) CopiarAlPadre(k.campo, k.campoPadre);
}

void DialogoDetalle::CopiarAlPadre(int campo, int campoPadre) {
  const QLineEdit* propio = Cmp(campo);
  QLineEdit* destino = vex::Cmp(padre_, campoPadre);
  if (!propio || !destino) return;
  // A text that is no date never goes into a date field: the parent would fail to store it.
  if (LetraTipo(*propio) == QLatin1Char('F') && !propio->text().trimmed().isEmpty() && !FechaValida(propio->text()))
    return;
  FijarTexto(*destino, propio->text());
}

bool DialogoDetalle::Validaciones() {
  Validacion v(*this, 0);
  const bool cuentan = Comprobar(v);
  if (!cuentan || v.Mensaje().isEmpty()) return true;
  PunteroNormal();
  MsgBox(QStringLiteral("Verificar los siguientes datos:\n\n") + v.Mensaje(), mb::OK | mb::Informacion,
         QStringLiteral("Validaciones"));
  if (QLineEdit* c = Cmp(v.PrimerFallo()); c && c->isEnabled() && c->isVisible()) c->setFocus();
  return false;
}

void DialogoDetalle::CmOp_Click(int indice) {
  switch (indice) {
    case 0: reject(); break;
    case 1:
      if (!Validaciones()) return;
      CopiarAlPadre();
      TotalesPadre();
      MarcarModificado(padre_, true);
      accept();
      break;
    case 2:
      if (accionTercera_) accionTercera_();
      break;
    default: break;
  }
}

void DialogoDetalle::Cmp_GotFocus(int indice) {
  QLineEdit* c = Cmp(indice);
  if (!c) return;
  RecordarTextoAlEntrar(*c);
  SeleccionarTexto(*c);
  auto* ls = qobject_cast<QListWidget*>(ControlDe(*this, QStringLiteral("LsCmp")));
  if (ls) DesplegarLista(*ls, *c);
  if (conAyuda_)
    if (auto* ayuda = qobject_cast<QLabel*>(ControlDe(*this, QStringLiteral("LbAyuda"))))
      ayuda->setText(AyudaCampo(*this, QString::number(indice)));
  if (QWidget* sh = ControlDe(*this, QStringLiteral("ShCmp"))) {
    const int m = Pixeles(15);
    sh->setGeometry(c->geometry().adjusted(-m, -m, m, m));
    sh->show();
    sh->raise();
  }
}

void DialogoDetalle::Cmp_LostFocus(int indice) {
  if (QLineEdit* c = Cmp(indice)) {
    if (nif_.contains(indice)) ComprobarNifCampo(*c, true);
    AceptarNumeroAlSalir(*c);
    AplicarFormatoCmp(*c, true);
    AvisarFechaAlSalir(*this, *c);
  }
  if (QWidget* sh = ControlDe(*this, QStringLiteral("ShCmp"))) sh->hide();
}

void DialogoDetalle::Cmp_KeyDown(int indice, int& tecla, Qt::KeyboardModifiers estado) {
  QLineEdit* c = Cmp(indice);
  if (!c) return;
  if (tecla == Qt::Key_F4) {
    const QChar t = LetraTipo(*c);
    const VentanaCalculadora calculadora = [this](const QString& inicial) { return Mnt().Calculadora(inicial); };
    if (t == QLatin1Char('n') || t == QLatin1Char('N')) AbrirCalculadora(*c, false, calculadora);
    else if (t == QLatin1Char('D') || t == QLatin1Char('S')) AbrirCalculadora(*c, true, calculadora);
    tecla = 0;
    return;
  }
  if (tecla == Qt::Key_Escape) {
    tecla = 0;
    reject();
    return;
  }
  if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && nif_.contains(indice)) ComprobarNifCampo(*c, false);
  TeclaMoverFoco(*this, tecla, estado);
}

void DialogoDetalle::Cmp_KeyPress(int indice, int& caracter) {
  if (QLineEdit* c = Cmp(indice)) FiltrarTeclaCampo(*c, caracter);
}

bool DialogoDetalle::eventFilter(QObject* objeto, QEvent* evento) {
  if (auto* campo = qobject_cast<QLineEdit*>(objeto)) {
    const int i = IndiceCampo(*campo);
    if (i >= 0) return FiltrarCampo(*campo, i, evento);
  }
  return QDialog::eventFilter(objeto, evento);
}

bool DialogoDetalle::FiltrarCampo(QLineEdit& campo, int i, QEvent* evento) {
  switch (evento->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
      const Qt::FocusReason razon = static_cast<QFocusEvent*>(evento)->reason();
      // Another window taking the focus or giving it back is no move between fields.
      if (razon == Qt::ActiveWindowFocusReason || razon == Qt::PopupFocusReason) return false;
      static_cast<QObject&>(campo).event(evento);
      if (evento->type() == QEvent::FocusIn) {
        QPointer<QLineEdit> vivo(&campo);
        Cmp_GotFocus(i);
        if (vivo && vivo->hasFocus()) SeleccionarAlEntrar(campo, razon);
      } else {
        Cmp_LostFocus(i);
      }
      return true;
    }
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(evento);
      if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) return false;
      QPointer<QLineEdit> vivo(&campo);
      if (TeclaEnLista(*this, campo, *k)) return true;
      int tecla = k->key();
      Cmp_KeyDown(i, tecla, k->modifiers());
      if (tecla == 0 || !vivo || !isVisible()) return true;
      int caracter = CaracterDeTecla(*k);
      if (caracter >= 0) {
        const int tecleado = caracter;
        Cmp_KeyPress(i, caracter);
        if (caracter == 0) return true;
        if (caracter != tecleado) {
          campo.insert(QString(QChar(caracter)));
          return true;
        }
      }
      static_cast<QObject&>(campo).event(evento);
      return true;
    }
    case QEvent::MouseButtonPress: ClicEnCampo(campo, *static_cast<QMouseEvent*>(evento)); return false;
    default: return false;
  }
}

void DialogoDetalle::keyPressEvent(QKeyEvent* evento) {
  // Esc closes as "&Cancelar"; Enter is the fields' business, never a default button's.
  if (evento->key() == Qt::Key_Escape) reject();
  evento->accept();
}

int MostrarDetalle(DialogoDetalle& dialogo, QLineEdit* resaltado) {
  PunteroEspera();
  QColor antes;
  if (resaltado) {
    antes = ColorFondoDe(*resaltado);
    FijarColorFondo(*resaltado, ColorCampoMarcado);
  }
  const int r = MostrarModal(dialogo);
  if (resaltado) FijarColorFondo(*resaltado, antes);
  PunteroNormal();
  return r;
}

}  // namespace vex
