#include "entry/register/selec_codigo.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "entry/engine/busqueda.h"
#include "entry/engine/campos.h"
#include "entry/engine/catalogo_campos.h"
#include "entry/engine/edicion_campo.h"
#include "entry/engine/estado_mnt.h"
#include "entry/register/brw_mnt.h"
#include "platform/base/textos.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/colores.h"
#include "shell/configuracion.h"
#include "shell/consultas.h"
#include "shell/etiqueta_pulsable.h"
#include "shell/form_inicializar.h"
#include "shell/globales.h"
#include "shell/menu_iconos.h"

namespace vex {

namespace {

const QString kTitulo = QStringLiteral("Seleccionar ...");
const QString kGeneral = QStringLiteral("General");
const QString kUltimoCodigo = QStringLiteral("UltimoCodigoKWO");

QString SeccionRecientes() { return QStringLiteral("UltimosCodigos") + IdAplicacion.left(3); }

bool SoloControl(Qt::KeyboardModifiers m) {
  return (m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ControlModifier;
}

bool EsIntro(int tecla) { return tecla == Qt::Key_Return || tecla == Qt::Key_Enter; }

}  // namespace

// ---- Common ----

SelectorCodigo::SelectorCodigo(const QString& nombre, const QString& vacio, const QString& salir, QWidget* padre)
    : QDialog(padre), vacio_(vacio) {
  setObjectName(nombre);
  setWindowTitle(kTitulo);
  shCmp_ = new Shape(this);
  shCmp_->setObjectName(QStringLiteral("ShCmp"));
  shCmp_->setAttribute(Qt::WA_TransparentForMouseEvents);
  shCmp_->hide();
  auto* brw = new EtiquetaPulsable(this);
  brw->setObjectName(QStringLiteral("ImBrw"));
  brw->setPixmap(MenuIconos().ImBuscar[std::clamp(TemaColor, 0, 3)]);
  brw->setAlignment(Qt::AlignCenter);
  brw->setToolTip(QStringLiteral(" Buscar un código "));
  brw->alPulsar = [this] { ImBrw_Click(); };
  brw->resize(22, 22);
  imBrw_ = brw;
  // Created after the fields by Ajustar, so that they follow them in the tab order.
  for (int i : {1, 0}) {
    auto* b = new QPushButton(i == 1 ? QStringLiteral("&Aceptar") : salir, this);
    b->setObjectName(QStringLiteral("CmOp_%1").arg(i));
    b->hide();
    connect(b, &QPushButton::clicked, this, [this, i] { CmOp_Click(i); });
  }
}

QLineEdit* SelectorCodigo::Cmp(int i) const { return findChild<QLineEdit*>(QStringLiteral("Cmp_%1").arg(i)); }
QPushButton* SelectorCodigo::CmOp(int i) const { return findChild<QPushButton*>(QStringLiteral("CmOp_%1").arg(i)); }

QLineEdit* SelectorCodigo::CrearCampo(int i, const QRect& g, const QString& etiqueta) {
  auto* lb = new QLabel(etiqueta, this);
  lb->setObjectName(QStringLiteral("Lb_%1").arg(i));
  lb->setGeometry(12, g.y(), g.x() - 16, g.height());
  auto* c = new QLineEdit(this);
  c->setObjectName(QStringLiteral("Cmp_%1").arg(i));
  c->setGeometry(g);
  c->installEventFilter(this);
  return c;
}

void SelectorCodigo::Ajustar(int ancho, int arriba) {
  QPushButton* aceptar = CmOp(1);
  QPushButton* salir = CmOp(0);
  const int w = 96, h = 28;
  aceptar->setGeometry(ancho - 2 * w - 20, arriba, w, h);
  salir->setGeometry(ancho - w - 12, arriba, w, h);
  QWidget* ultimo = nullptr;
  for (int i = 0; QLineEdit* c = Cmp(i); ++i) ultimo = c;
  if (ultimo) {
    setTabOrder(ultimo, aceptar);
    setTabOrder(aceptar, salir);
  }
  aceptar->show();
  salir->show();
  setFixedSize(ancho, arriba + h + 12);
}

void SelectorCodigo::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Form_Activate();
}

void SelectorCodigo::Form_Activate() {
  if (!primeraActivacion_) return;
  primeraActivacion_ = false;
  AlActivar();
  if (QLineEdit* c = Cmp(0); c && c->isEnabled()) c->setFocus();
}

void SelectorCodigo::CmOp_Click(int i) {
  if (i == 0) {
    reject();
    return;
  }
  if (!Validaciones()) return;
  Responder();
  accept();
}

bool SelectorCodigo::Validaciones() {
  QLineEdit* c = Cmp(0);
  const QString codigo = c ? c->text() : QString();
  QString hallazgo;
  if (Recortar(codigo).isEmpty()) {
    hallazgo = vacio_;
  } else {
    bool existe = false;
    try {
      existe = SituarContribuyente(Recortar(codigo));
    } catch (const std::exception&) {
    }
    if (!existe) hallazgo = QStringLiteral("- No existe el código ") + codigo + u'.';
  }
  if (hallazgo.isEmpty()) return true;
  MsgBox(QStringLiteral("Verificar los siguientes datos:\n\n") + hallazgo + u'\n', mb::Informacion,
         QStringLiteral("Validaciones"));
  if (c && c->isEnabled()) c->setFocus();
  return false;
}

void SelectorCodigo::ImBrw_Click() {
  QLineEdit* c = CampoBusqueda();
  if (!c || !HayContribuyentes()) return;
  const QString codigo = RegBuscar(MostrarBrwMnt, QStringLiteral("EntradaDatos"), CodigoBusqueda(), {}, {}, {});
  if (!codigo.isEmpty()) FijarTexto(*c, codigo);
  if (c->isEnabled()) c->setFocus();
}

void SelectorCodigo::Cmp_GotFocus(int i) {
  CampoEntrar(*this, i);
  // After the click that gave the focus, which would place the cursor.
  if (QLineEdit* c = Cmp(i)) QTimer::singleShot(0, c, [c] { c->selectAll(); });
}

bool SelectorCodigo::FiltrarCampo(QLineEdit& campo, int i, QEvent* e) {
  switch (e->type()) {
    case QEvent::FocusIn: Cmp_GotFocus(i); return false;
    case QEvent::FocusOut: shCmp_->hide(); return false;
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(e);
      int tecla = k->key();
      if (tecla == Qt::Key_Tab || tecla == Qt::Key_Backtab) return false;
      if (TeclaEnLista(*this, campo, *k)) return true;
      if (tecla == Qt::Key_Escape) {
        reject();
        return true;
      }
      if (&campo == CampoBusqueda() && tecla == Qt::Key_L && SoloControl(k->modifiers())) {
        ImBrw_Click();
        return true;
      }
      if (EsIntro(tecla) || tecla == Qt::Key_Down) return Cmp_KeyDown(i, tecla, k->modifiers()) || EsIntro(tecla);
      if (tecla == Qt::Key_Up || tecla == Qt::Key_F1) {
        TeclaMoverFoco(*this, tecla, k->modifiers());
        return tecla == 0;
      }
      if (const int caracter = CaracterDeTecla(*k); caracter > 0) return Cmp_KeyPress(i, caracter);
      return false;
    }
    default: return false;
  }
}

bool SelectorCodigo::eventFilter(QObject* o, QEvent* e) {
  if (auto* c = qobject_cast<QLineEdit*>(o)) {
    const int i = IndiceCampo(*c);
    if (i >= 0 && c->window() == this) return FiltrarCampo(*c, i, e);
  }
  return QDialog::eventFilter(o, e);
}

void SelectorCodigo::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  QDialog::keyPressEvent(e);
}

// ---- SelecUnCodigo ----

SelecUnCodigo::SelecUnCodigo(QWidget* padre)
    : SelectorCodigo(QStringLiteral("SelecUnCodigo"), QStringLiteral("- Se ha de informar un Código."),
                     QStringLiteral("&Cancelar"), padre) {
  const int ancho = 360;
  QLineEdit* codigo = CrearCampo(0, QRect(76, 14, 96, 22), QStringLiteral("Código"));
  codigo->setMaxLength(9);
  ImBrw()->move(codigo->x() + codigo->width() + 4, codigo->y());
  auto* lb = new QLabel(QStringLiteral("Ultimos códigos utilizados:"), this);
  lb->setObjectName(QStringLiteral("Lb_1"));
  lb->setGeometry(12, 46, ancho - 24, 20);
  lista_ = new QListWidget(this);
  lista_->setObjectName(QStringLiteral("LsUltim"));
  lista_->setFocusPolicy(Qt::ClickFocus);
  lista_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  lista_->setGeometry(12, 68, ancho - 24, 5 * 18 + 8);
  lista_->installEventFilter(this);
  connect(lista_, &QListWidget::currentRowChanged, this, [this](int fila) {
    if (fila < 0) return;
    if (QLineEdit* c = Cmp(0)) FijarTexto(*c, Recortar(lista_->item(fila)->text().left(9)));
  });
  connect(lista_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (QLineEdit* c = Cmp(0)) FijarTexto(*c, Recortar(item->text().left(9)));
  });
  connect(lista_, &QListWidget::itemDoubleClicked, this, [this] {
    if (!lista_->selectedItems().isEmpty()) CmOp_Click(1);
  });
  Ajustar(ancho, lista_->y() + lista_->height() + 12);

  // Loading.
  FormInicializar(*this, 0, 0, true, true);
  CargarCodigosRecientes();
  FijarColorFondo(*codigo, ColorTema5);
  FijarColorTexto(*codigo, ColorTexto);
  FijarColorFondo(*lista_, ColorTema5);
  FijarColorTexto(*lista_, ColorTexto);
}

void SelecUnCodigo::CargarCodigosRecientes() {
  lista_->clear();
  for (int i = 0; i <= 4; ++i) {
    const QString v = LeerIni(FicheroIniGeneral, SeccionRecientes(), QString::number(i));
    if (!v.isEmpty()) lista_->addItem(v);
  }
  lista_->setEnabled(lista_->count() > 0);
  if (lista_->count() > 0) {
    lista_->setCurrentRow(0);
    lista_->clearSelection();
  }
}

void SelecUnCodigo::AlActivar() {
  if (lista_->count() == 0) return;
  if (lista_->selectedItems().isEmpty()) lista_->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
  if (QLineEdit* c = Cmp(0); c && !lista_->selectedItems().isEmpty())
    FijarTexto(*c, Recortar(lista_->selectedItems().front()->text().left(9)));
}

QString SelecUnCodigo::CodigoBusqueda() const { return Cmp(0) ? Recortar(Cmp(0)->text()) : QString(); }

void SelecUnCodigo::Responder() { respuesta_ = Cmp(0)->text(); }

bool SelecUnCodigo::Cmp_KeyDown(int, int tecla, Qt::KeyboardModifiers) {
  if (EsIntro(tecla)) {
    CmOp_Click(1);
    return true;
  }
  if (tecla == Qt::Key_Down && lista_->isVisible() && lista_->isEnabled()) lista_->setFocus();
  return true;
}

bool SelecUnCodigo::eventFilter(QObject* o, QEvent* e) {
  if (o == lista_ && e->type() == QEvent::KeyPress) {
    const int tecla = static_cast<QKeyEvent*>(e)->key();
    if (EsIntro(tecla)) {
      if (!lista_->selectedItems().isEmpty()) CmOp_Click(1);
      return true;
    }
    if (tecla == Qt::Key_Escape) {
      Cmp(0)->setFocus();
      return true;
    }
  }
  return SelectorCodigo::eventFilter(o, e);
}

// ---- SelecSocio ----

SelecSocio::SelecSocio(QWidget* padre)
    : SelectorCodigo(QStringLiteral("SelecSocio"), QStringLiteral("- Se ha de informar un código."),
                     QStringLiteral("&Salir"), padre) {
  const int ancho = 320;
  CrearCampo(0, QRect(86, 14, 96, 22), QStringLiteral("Código"));
  CrearCampo(1, QRect(86, 46, 120, 22), QStringLiteral("Titular"));
  ImBrw()->hide();
  lista_ = new QListWidget(this);
  lista_->setObjectName(QStringLiteral("LsCmp"));
  // The holder field keeps the focus; its list follows its keys (TeclaEnLista).
  lista_->setFocusPolicy(Qt::NoFocus);
  lista_->hide();
  // One click on a holder chooses it.
  connect(lista_, &QListWidget::itemClicked, this, [this] { ElegirLinea(); });
  // The holder's list drops below its field: the buttons go under it.
  Ajustar(ancho, 140);
  for (int i : {0, 1}) CmOp(i)->installEventFilter(this);

  // Loading.
  CatalogoCampos(*this);
  FormInicializar(*this, 0, 0, true, true);
}

void SelecSocio::AlActivar() {
  FijarTexto(*Cmp(0), LeerIni(FicheroIniGeneral, kGeneral, kUltimoCodigo));
  FijarTexto(*Cmp(1), QStringLiteral("Declarante"));
}

void SelecSocio::Cmp_GotFocus(int i) {
  SelectorCodigo::Cmp_GotFocus(i);
  QLineEdit* c = Cmp(i);
  if (i == 0 && c && c->isEnabled()) {
    ImBrw()->move(c->x() + c->width() + Pixeles(45), c->y() - Pixeles(15));
    ImBrw()->show();
    ImBrw()->raise();
  } else {
    ImBrw()->hide();
  }
}

bool SelecSocio::Cmp_KeyDown(int i, int tecla, Qt::KeyboardModifiers) {
  if (EsIntro(tecla)) {
    if (i == 1) lista_->hide();
    EnviarTecla(*this, true);
    return true;
  }
  return true;
}

bool SelecSocio::Cmp_KeyPress(int i, int caracter) {
  QLineEdit* c = Cmp(i);
  if (!c) return false;
  FiltrarTeclaCampo(*c, caracter);
  return caracter == 0;
}

void SelecSocio::ElegirLinea() {
  QListWidgetItem* item = lista_->currentItem();
  QLineEdit* c = Cmp(lista_->property("Tag").toInt());
  if (!c) return;
  if (item) FijarTexto(*c, item->text());
  c->setFocus();
  lista_->hide();
  EnviarTecla(*this, true);
}

bool SelecSocio::eventFilter(QObject* o, QEvent* e) {
  if ((o == CmOp(0) || o == CmOp(1)) && e->type() == QEvent::FocusIn) lista_->hide();
  return SelectorCodigo::eventFilter(o, e);
}

void SelecSocio::Responder() {
  const QString codigo = Cmp(0)->text();
  const QString titular = Cmp(1)->text();
  const QString letra = titular.startsWith(u'H') ? titular.right(1) : titular.left(1);
  respuesta_ = QStringLiteral("E,") + letra + u',' + codigo;
  GrabarIni(FicheroIniGeneral, kGeneral, kUltimoCodigo, Recortar(codigo));
}

// ---- Opening ----

QString ElegirUnCodigo() {
  SelecUnCodigo d;
  MostrarModal(d);
  return d.Respuesta();
}

QString ElegirSocio() {
  SelecSocio d;
  d.setProperty("Tag", QStringLiteral("1"));
  MostrarModal(d);
  return d.Respuesta();
}

}  // namespace vex
