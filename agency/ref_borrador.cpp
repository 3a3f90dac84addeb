/*
 * Collects the reference numbers of a taxpayer and spouse and leads to the viewer or the import of
 * their fiscal data. A shared base builds the fields and filters their events: each key goes first
 * to the window's own handling, then to F1, then to the focus keys. One window works over an open
 * taxpayer form and returns its decision to the caller, which copies the references back. The
 * other has no form behind it, so it validates what was typed and launches the import itself.
 * Holder index 0 is the taxpayer and 1 the spouse throughout.
 */
#include "agency/ref_borrador.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "entry/engine/busqueda.h"
#include "entry/engine/campos.h"
#include "entry/engine/edicion_campo.h"
#include "entry/engine/entrada_abierta.h"
#include "entry/register/brw_mnt.h"
#include "entry/register/entrada_datos.h"
#include "platform/base/error.h"
#include "platform/base/informe_errores.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/configuracion.h"
#include "shell/consultas.h"
#include "shell/globales.h"
#include "shell/nif_banco.h"

namespace vex {

namespace {

const QString kInformacion = QStringLiteral("Información");

QLabel* Etiqueta(QWidget& padre, const QString& texto, int x, int y, int ancho) {
  auto* l = new QLabel(texto, &padre);
  l->setGeometry(x, y, ancho, 22);
  return l;
}

QPushButton* Boton(QWidget& padre, const QString& nombre, const QString& texto, int x, int y, int ancho) {
  auto* b = new QPushButton(texto, &padre);
  b->setObjectName(nombre);
  b->setGeometry(x, y, ancho, 26);
  return b;
}

// Only ever writes "S": an unchecked box leaves the setting as it was.
void PedirVisible(const QCheckBox& ver) {
  if (ver.isChecked()) GrabarIni(FicheroIniGeneral, QStringLiteral("DatosFiscales"), QStringLiteral("Visible"), QStringLiteral("S"));
}

}  // namespace

// The fields start as null pointers, and each derived constructor must create them all with
// NuevoCampo before anything uses cmp_.
VentanaReferencias::VentanaReferencias(const QString& nombre, const QString& titulo, int campos, QWidget* padre)
    : QDialog(padre), cmp_(size_t(campos), nullptr) {
  setObjectName(nombre);
  setWindowTitle(titulo);
  resalte_ = new Shape(this);
  resalte_->setObjectName(QStringLiteral("ShCmp"));
  resalte_->hide();
}

// The event filter installed here is what gives a field its highlight, F1 and focus keys; a
// QLineEdit created any other way would have none of them.
QLineEdit* VentanaReferencias::NuevoCampo(int indice, int x, int y, int ancho) {
  auto* c = new QLineEdit(this);
  c->setObjectName(QStringLiteral("Cmp_%1").arg(indice));
  c->setGeometry(x, y, ancho, 22);
  c->installEventFilter(this);
  cmp_.at(size_t(indice)) = c;
  return c;
}

// The index is captured by value and reaches the derived window's CmRat_Click. There is room for
// two holders, and at() throws for any other index.
void VentanaReferencias::NuevoRatificar(int indice, int x, int y) {
  QPushButton* b = Boton(*this, QStringLiteral("CmRat_%1").arg(indice), QStringLiteral("Ratificar"), x, y, 80);
  b->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
  connect(b, &QPushButton::clicked, this, [this, indice] { CmRat_Click(indice); });
  cmRat_.at(size_t(indice)) = b;
}

// The box starts hidden and F1 in a field reveals it. Both derived constructors must call this,
// since the F1 handling and PedirVisible use chVer_ without testing it.
void VentanaReferencias::NuevoVisualizar(int x, int y) {
  chVer_ = new QCheckBox(QStringLiteral("Visualizar la importación de los datos fiscales"), this);
  chVer_->setObjectName(QStringLiteral("chVer"));
  chVer_->setGeometry(x, y, 360, 22);
  chVer_->hide();
}

bool VentanaReferencias::TeclaPropia(int, QKeyEvent&) { return false; }

// Returning true consumes the event, so the field never sees that key. Focus events are only
// observed and go on to the field, which still needs them for its own cursor.
bool VentanaReferencias::eventFilter(QObject* objeto, QEvent* evento) {
  for (int i = 0; i < int(cmp_.size()); ++i) {
    QLineEdit* c = cmp_[size_t(i)];
    if (objeto != c) continue;
    switch (evento->type()) {
      case QEvent::KeyPress: {
        auto& k = *static_cast<QKeyEvent*>(evento);
        if (TeclaPropia(i, k)) return true;
        // F1 shows the box when hidden and hides it, unchecked, when shown.
        if (k.key() == Qt::Key_F1) {
          // isHidden() reads the box's own state. It is unchecked on hiding so that a box the user
          // can't see does not make PedirVisible write the setting.
          if (chVer_->isHidden()) {
            chVer_->show();
          } else {
            chVer_->setChecked(false);
            chVer_->hide();
          }
          return true;
        }
        int tecla = k.key();
        // The key is passed as a variable because 0 afterwards means that it was used to move the
        // focus; any other value lets the field handle the key as usual.
        TeclaMoverFoco(*this, tecla, k.modifiers());
        if (tecla == 0) return true;
        break;
      }
      case QEvent::FocusIn:
        SeleccionarTexto(*c);
        // One pixel more on each side: a field at 200, 16 of 160 by 22 gets a highlight at 199, 15
        // of 162 by 24. It has to stay under the field, or it would cover the text.
        resalte_->setGeometry(c->geometry().adjusted(-1, -1, 1, 1));
        resalte_->show();
        resalte_->stackUnder(c);
        break;
      case QEvent::FocusOut:
        resalte_->hide();
        break;
      default:
        break;
    }
  }
  return QDialog::eventFilter(objeto, evento);
}


RefBorrador::RefBorrador(const QString& declarante, const QString& conyuge, bool conConyuge, CampoFicha ficha,
                         QWidget* padre)
    : VentanaReferencias(QStringLiteral("RefBorrador"), QStringLiteral("Importar datos fiscales de la AEAT"), 2, padre),
      ficha_(std::move(ficha)) {
  setFixedSize(470, 170);
  QLabel* etiquetas[2] = {Etiqueta(*this, QStringLiteral("Referencia del Contribuyente"), 12, 16, 180),
                          Etiqueta(*this, QStringLiteral("Referencia del Cónyuge"), 12, 48, 180)};
  for (int i = 0; i < 2; ++i) {
    NuevoCampo(i, 200, 16 + 32 * i, 160);
    NuevoRatificar(i, 372, 14 + 32 * i);
  }
  cmp_[0]->setText(declarante);
  cmp_[1]->setText(conyuge);
  // Disabling does not clear the spouse's text: Conyuge() still returns it, and it still counts
  // for enabling "Importar...".
  if (!conConyuge) {
    for (QWidget* w : {static_cast<QWidget*>(etiquetas[1]), static_cast<QWidget*>(cmp_[1]), static_cast<QWidget*>(cmRat_[1])})
      w->setEnabled(false);
  }
  NuevoVisualizar(12, 84);
  const char* textos[] = {"&Salir", "&Aceptar", "Importar..."};
  const int x[] = {360, 250, 140};
  for (int i = 0; i < 3; ++i) {
    cmOp_[size_t(i)] = Boton(*this, QStringLiteral("CmOp_%1").arg(i), QString::fromUtf8(textos[i]), x[i], 126, 100);
    connect(cmOp_[size_t(i)], &QPushButton::clicked, this, [this, i] { CmOp_Click(i); });
  }
  // "Importar..." needs at least one reference that is not blank.
  const auto disponible = [this] {
    cmOp_[2]->setEnabled(!cmp_[0]->text().trimmed().isEmpty() || !cmp_[1]->text().trimmed().isEmpty());
  };
  for (QLineEdit* c : cmp_) connect(c, &QLineEdit::textChanged, this, disponible);
  // The texts were set before the signals were connected, so the button's first state has to be
  // worked out here.
  disponible();
  AjustarVentanaDF(*this);
}

QString RefBorrador::Declarante() const { return cmp_[0]->text().trimmed(); }
QString RefBorrador::Conyuge() const { return cmp_[1]->text().trimmed(); }

// Every button closes with accept(), so the dialog's result code says nothing about the choice;
// callers must read Respuesta(). Button 0 leaves it empty, 1 gives false and 2 gives true.
void RefBorrador::CmOp_Click(int indice) {
  if (indice == 0) {
    respuesta_.reset();
  } else {
    respuesta_ = indice == 2;
    if (indice == 2) PedirVisible(*chVer_);
  }
  accept();
}

// The text in the window only decides whether to go on. An empty ficha_ reads as empty fields.
void RefBorrador::CmRat_Click(int indice) {
  if (cmp_[size_t(indice)]->text().trimmed().isEmpty()) {
    MsgBox(QStringLiteral("Se ha de informar el número de referencia."), mb::Informacion, kInformacion);
    if (cmp_[size_t(indice)]->isEnabled()) cmp_[size_t(indice)]->setFocus();
    return;
  }
  const auto campo = [&](int i) { return ficha_ ? ficha_(i) : QString(); };
  // The references stored in the taxpayer form, not the texts being edited here.
  if (indice == 0) {
    AbrirVisorDatosFiscales(campo(19), campo(1), campo(67), QStringLiteral("D"));
    return;
  }
  // DatosConyuge fills all five from form field 0, but the viewer takes only the NIF and the first
  // surname; the reference comes from form field 68. If the lookup throws, the viewer is not
  // opened.
  QString nif, apellido1, fecha, permanente, cuenta;
  try {
    DatosConyuge(campo(0), nif, apellido1, fecha, permanente, cuenta);
  } catch (const std::exception& e) {
    TratarError(QStringLiteral("RefBorrador"), QStringLiteral("CmRat_Click()"), ErrorDesde(e));
    return;
  }
  AbrirVisorDatosFiscales(nif, apellido1, campo(68), QStringLiteral("C"));
}

RefBorrador2::RefBorrador2(QWidget* padre)
    : VentanaReferencias(QStringLiteral("RefBorrador2"), QStringLiteral("Importar datos fiscales de la AEAT "), 7, padre) {
  setFixedSize(560, 300);
  Etiqueta(*this, QStringLiteral("Código declaración"), 12, 14, 140);
  NuevoCampo(0, 160, 14, 110);
  auto* imSel = Boton(*this, QStringLiteral("ImSel"), QStringLiteral("..."), 276, 12, 30);
  imSel->setToolTip(QStringLiteral("Ver los códigos existentes ..."));
  connect(imSel, &QPushButton::clicked, this,
          [] { RegBuscar(MostrarBrwMnt, QStringLiteral("EntradaDatos"), {}, {}, {}, {}); });
  const char* grupos[] = {"Datos del declarante", "Datos del cónyuge"};
  for (int g = 0; g < 2; ++g) {
    const int x = 12 + 274 * g;
    Etiqueta(*this, QString::fromUtf8(grupos[g]), x, 50, 250)->setStyleSheet(QStringLiteral("font-weight: bold"));
    const char* nombres[] = {"NIF", "1ª Apellido", "Nº de referencia"};
    for (int k = 0; k < 3; ++k) {
      Etiqueta(*this, QString::fromUtf8(nombres[k]), x, 78 + 30 * k, 110);
      // Field 0 is the code, 1 to 3 are the taxpayer's NIF, surname and reference, and 4 to 6 the
      // spouse's: g = 1 and k = 2 give 1 + 3 + 2 = 6. Comprobar, CmOp_Click, CmRat_Click and
      // TeclaPropia rely on these numbers.
      NuevoCampo(1 + 3 * g + k, x + 112, 78 + 30 * k, 140);
    }
    NuevoRatificar(g, x + 172, 172);
  }
  auto* aviso = Etiqueta(*this, QStringLiteral("AVISO: Sólo se importará la información si el código no existe en la base de datos."),
                         12, 206, 536);
  aviso->setWordWrap(true);
  NuevoVisualizar(12, 232);
  const char* textos[] = {"&Salir", "Importar..."};
  for (int i = 0; i < 2; ++i) {
    cmOp_[size_t(i)] = Boton(*this, QStringLiteral("CmOp_%1").arg(i), QString::fromUtf8(textos[i]), 448 - 110 * i, 262, 100);
    connect(cmOp_[size_t(i)], &QPushButton::clicked, this, [this, i] { CmOp_Click(i); });
  }
  AjustarVentanaDF(*this);
}

// The pointer goes back to normal before the message, and the focus moves only after it is closed.
// A negative field leaves the focus where it was.
void RefBorrador2::Informar(const QString& texto, int campo) {
  PunteroNormal();
  MsgBox(texto, mb::Informacion, kInformacion);
  if (campo >= 0) cmp_[size_t(campo)]->setFocus();
}

// True only when the import may start. It stops at the first failure, which has then already been
// shown, so the caller adds no message.
bool RefBorrador2::Comprobar() {
  const auto t = [this](int i) { return cmp_[size_t(i)]->text().trimmed(); };
  const QString codigo = t(0);
  bool existe = false;
  try {
    // An empty code skips the database search and is reported by the first rule below.
    existe = !codigo.isEmpty() && SituarContribuyente(codigo);
  } catch (const std::exception& e) {
    TratarError(QStringLiteral("RefBorrador2"), QStringLiteral("CmOp_Click()"), ErrorDesde(e));
    return false;
  }
  if (existe) {
    Informar(QStringLiteral("\nEl código de declaración '") + codigo + QStringLiteral("'  ya existe en la base de datos.\n\n") +
                 QStringLiteral("Si desea utilizar este código debe realizar la importación de los datos fiscales desde la "
                                "'Entrada de datos' con la opción 'AEAT Importar'.\n\n") +
                 QStringLiteral("Si desea comprobar los códigos que ya existen en la base de datos utilice el botón de ayuda "
                                "'Ver los códigos existentes ...'\n\n"),
             -1);
    return false;
  }
  // These are taken from trimmed texts, so a field with only spaces counts as empty.
  const bool nifD = !t(1).isEmpty(), refD = !t(3).isEmpty(), nifC = !t(4).isEmpty(), refC = !t(6).isEmpty();
  const struct {
    bool falla;
    const char* texto;
    int campo;
  } reglas[] = {
      {codigo.isEmpty(), "Se ha de informar un código de declaración.", 0},
      {!nifD && !refD && !nifC && !refC, "Se ha de informar algún NIF y número de referencia.", 1},
      {!nifD && refD, "Se ha de informar el NIF del declarante.", 1},
      {nifD && !refD, "Se ha de informar el número de referencia del declarante.", 3},
      {!nifD && !refD, "Se ha de informar el NIF y el número de referencia del declarante.", 1},
      {!nifC && refC, "Se ha de informar el NIF del cónyuge.", 4},
      {nifC && !refC, "Se ha de informar el número de referencia del cónyuge.", 6},
  };
  // The order matters, because the first rule that fails gives the message and the focus. With
  // only the spouse's data filled in, the second rule passes and the fifth one fails: the
  // taxpayer's pair is required, the spouse's is optional but must be complete.
  for (const auto& r : reglas) {
    if (r.falla) {
      Informar(QString::fromUtf8(r.texto), r.campo);
      return false;
    }
  }
  return true;
}

// After an import the window stays open; only button 0 closes it.
void RefBorrador2::CmOp_Click(int indice) {
  if (indice == 0) {
    reject();
    return;
  }
  if (!Comprobar()) return;
  // Written before the import window is created, and only once the data have passed the checks.
  PedirVisible(*chVer_);
  PunteroEspera();
  const auto texto = [this](int i) { return cmp_[size_t(i)]->text(); };
  // The texts go as typed, without the trimming that Comprobar applies. Fields 2 and 5, the
  // surnames, are not handed over.
  DatosFiscales importacion(TitularesNuevos{texto(0), texto(1), texto(3), texto(4), texto(6)}, this);
  MostrarModal(importacion);
  PunteroNormal();
}

// Unlike RefBorrador, this window has no stored form to read, so the viewer gets the trimmed texts
// of its fields, with "*" in the place of the surname. The NIF is tested first, so it is the one
// asked for when both are blank.
void RefBorrador2::CmRat_Click(int indice) {
  const int nif = indice == 0 ? 1 : 4, referencia = indice == 0 ? 3 : 6;
  const QString quien = indice == 0 ? QStringLiteral("declarante") : QStringLiteral("cónyuge");
  if (cmp_[size_t(nif)]->text().trimmed().isEmpty()) {
    Informar(QStringLiteral("Se ha de informar el NIF del ") + quien + u'.', nif);
  } else if (cmp_[size_t(referencia)]->text().trimmed().isEmpty()) {
    Informar(QStringLiteral("Se ha de informar el número de referencia del ") + quien + u'.', referencia);
  } else {
    AbrirVisorDatosFiscales(cmp_[size_t(nif)]->text().trimmed(), QStringLiteral("*"),
                            cmp_[size_t(referencia)]->text().trimmed(), indice == 0 ? QStringLiteral("D") : QStringLiteral("C"));
  }
  PunteroNormal();
}

bool RefBorrador2::TeclaPropia(int campo, QKeyEvent& k) {
  if (k.key() == Qt::Key_Escape) {
    reject();
    return true;
  }
  // Either Enter key, without Shift, in one of the two NIF fields replaces the text with what
  // ComprobarLetraDNI returns. The function then returns false on purpose, so the same key still
  // goes through the common focus handling.
  if ((campo == 1 || campo == 4) && (k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter) &&
      !(k.modifiers() & Qt::ShiftModifier)) {
    QString nif = cmp_[size_t(campo)]->text();
    cmp_[size_t(campo)]->setText(ComprobarLetraDNI(nif));
  }
  return false;
}

// The two references are both input and output: they fill the window and are overwritten when the
// user accepts or imports. Leaving keeps the caller's texts untouched.
std::optional<bool> RefBorradorEntradaDatos(QString& declarante, QString& conyuge, bool conConyuge,
                                            EntradaAbierta* entrada) {
  const CampoFicha ficha = [entrada](int campo) { return entrada ? entrada->Campo(campo) : QString(); };
  RefBorrador ventana(declarante, conyuge, conConyuge, ficha);
  MostrarModal(ventana);
  // This tests whether there is an answer, not its value: a plain accept holds false and must
  // still copy the references back.
  if (ventana.Respuesta()) {
    declarante = ventana.Declarante();
    conyuge = ventana.Conyuge();
  }
  return ventana.Respuesta();
}

// With no form open the import window still appears, reading every form field as empty.
void DatosFiscalesEntradaDatos(EntradaAbierta* entrada) {
  if (entrada) {
    DatosFiscales ventana(*entrada);
    MostrarModal(ventana);
  } else {
    DatosFiscales ventana{CampoFicha([](int) { return QString(); })};
    MostrarModal(ventana);
  }
}

}  // namespace vex
