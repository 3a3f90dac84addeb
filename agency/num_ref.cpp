/*
 * Builds a two-column dialog, declarant and spouse, that gathers identity data and hands it to an
 * external viewer program. The base class supplies the controls, the keyboard and focus handling
 * and the shared checks; NumRefAEAT decides which fields exist and what a send does. Choosing a
 * code positions the shared recordset RsContribuyentes, and BuscarValoresCalculo fills the fields
 * from it, from the spouse's data and from the previous edition's databases. A send button then
 * runs Validaciones, starts the viewer and stores the validity date. Derived constructors must
 * create the fields and holder columns before anything looks them up by index.
 */
#include "agency/num_ref.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>

#include "calc/core/resultados.h"
#include "entry/engine/busqueda.h"
#include "entry/engine/campos.h"
#include "entry/engine/edicion_campo.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/validacion.h"
#include "entry/register/brw_mnt.h"
#include "platform/base/error.h"
#include "platform/base/informe_errores.h"
#include "platform/base/texto_es.h"
#include "platform/base/textos.h"
#include "platform/jet/dao.h"
#include "platform/net/ajustes_red.h"
#include "platform/net/https.h"
#include "platform/ui/ajuste.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/colores.h"
#include "shell/configuracion.h"
#include "shell/consultas.h"
#include "shell/etiqueta_pulsable.h"
#include "shell/ficheros.h"
#include "shell/form_inicializar.h"
#include "shell/globales.h"
#include "shell/menu_iconos.h"
#include "shell/procesos.h"

namespace vex {

namespace {

// Serves both as the caption of the spouse's column and as the Parentesco value that GrabarFecha
// matches in MiembrosUF, so rewording the caption here would also stop that update from finding
// its row.
const QString kConyuge = QStringLiteral("Cónyuge");
constexpr int kAnchoEtiqueta = 150;
constexpr int kColumna = 390;  // the spouse's column starts this far right of the declarant's
constexpr int kFila = 28;

QString Quien(int titular) { return titular == 0 ? QStringLiteral("declarante") : QStringLiteral("cónyuge"); }

// Qt reports the main Enter key and the keypad one under different codes; both have to count.
bool EsIntro(int tecla) { return tecla == Qt::Key_Return || tecla == Qt::Key_Enter; }

// An empty text is refused too, which is what makes the IBAN digits compulsory in Validaciones.
bool SoloCifras(const QString& texto) {
  if (texto.isEmpty()) return false;
  for (QChar c : texto)
    if (!c.isDigit()) return false;
  return true;
}

// Trimming comes first so that trailing blanks do not take up places among the five. An account
// shorter than five characters comes back whole.
QString Ultimos5(const QString& cuenta) { return Recortar(cuenta).right(5); }

}  // namespace

// Each read opens and closes its own recordset, so an individual taxation opens the table twice.
// With "C" the spouse's amount keeps its initial value, as the joint column goes entirely to the
// declarant.
Casillas32 LeerCasillas32(jet::Database& temporal, int numCasillas, const QString& codigo, QChar tributacion) {
  const auto leer = [&](const QString& persona) {
    // Seek works only on a table-type recordset with a current index, hence dbOpenTable and
    // SetIndex before it.
    jet::Recordset rs = temporal.OpenRecordset(QStringLiteral("Resultados"), jet::dbOpenTable);
    rs.SetIndex(QStringLiteral("Principal"));
    rs.Seek(QStringLiteral("="), {codigo, persona});
    Currency v;
    if (!rs.NoMatch()) v = CasillasFila(rs.Field(QStringLiteral("Cantidad")), numCasillas)[32];
    rs.Close();
    return v;
  };
  Casillas32 r;
  const QChar t = tributacion.toUpper();
  if (t == u'C') {
    // The person part of the key is two characters wide, padded with blanks: two blanks for the
    // joint column, a letter and a blank for the individual ones. A key without the padding would
    // be a different value.
    r.declarante = leer(QStringLiteral("  "));
  } else if (t == u'I') {
    r.declarante = leer(QStringLiteral("A "));
    r.conyuge = leer(QStringLiteral("B "));
  }
  return r;
}

Casillas32 CasillasAnteriores32(const QString& codigo) {
  const QString rutaGeneral = RutaBDGeneralAnterior(), rutaTemporal = RutaBDTemporalAnterior();
  // Having no previous edition is a normal case, so this returns zero amounts before trying to
  // open anything; an error while opening files that do exist still goes up to the caller.
  if (!ExisteFichero(rutaGeneral) || !ExisteFichero(rutaTemporal)) return {};
  jet::Database general = AbrirBDAnterior(rutaGeneral);
  jet::Database temporal = AbrirBDAnterior(rutaTemporal);
  jet::Recordset rs = general.OpenRecordset(QStringLiteral("Contribuyentes"), jet::dbOpenTable);
  rs.SetIndex(QStringLiteral("Principal"));
  rs.Seek(QStringLiteral("="), {codigo});
  const QString tributacion = rs.NoMatch() ? QString() : rs.Field(QStringLiteral("TributacionIRPF")).Texto();
  rs.Close();
  Casillas32 r;
  // The emptiness test covers both a code that was not found and a blank taxation, and it has to
  // come before at(0), which needs at least one character.
  if (!tributacion.isEmpty()) r = LeerCasillas32(temporal, NumCasillasAnterior(), codigo, tributacion.at(0));
  temporal.Close();
  general.Close();
  return r;
}

// Expects Spanish notation, where the dot only groups thousands. The dots must go before the comma
// is converted: "1.234,56" becomes "1234,56" and then "1234.56", while the opposite order would
// strip the new decimal point and give "123456". A text already written as "12.5" would come out
// as "125".
QString ImporteParaVisor(const QString& texto) {
  QString t = Recortar(texto);
  t.remove(u'.');
  return t.replace(u',', u'.');
}

QString FechaParaVisor(const QString& texto) {
  const auto f = FechaDesdeTexto(Recortar(texto));
  return f ? FormatoFecha(*f, u"yyyy-mm-dd") : QString();
}

// ---- What both windows share ----

VentanaTitularesAEAT::VentanaTitularesAEAT(const QString& nombre, const QString& titulo,
                                           const std::array<Campos, 2>& campos, QWidget* padre)
    : QDialog(padre), campos_(campos) {
  setObjectName(nombre);
  setWindowTitle(titulo);
  resalte_ = new Shape(this);
  resalte_->setObjectName(QStringLiteral("ShCmp"));
  resalte_->hide();
}

// Throws instead of returning null, so callers can use the reference directly. The -1 that marks
// an absent field in Campos must not be passed here. The lookup is written vex::Cmp because this
// member hides the free function of the same name.
QLineEdit& VentanaTitularesAEAT::Cmp(int i) const {
  QLineEdit* c = vex::Cmp(*this, i);
  if (!c) throw Error(err::IndiceFueraDeIntervalo, QStringLiteral("Cmp(%1)").arg(i));
  return *c;
}

QLabel& VentanaTitularesAEAT::LbWeb() const { return *lbWeb_; }

// The index is recorded only in the object names, "Cmp_n" for the field and "LbCmp_n" for its
// caption, so those names are part of how the window works. The event filter installed here is
// what brings the field's focus and key events to eventFilter; a field created any other way would
// miss them.
QLineEdit* VentanaTitularesAEAT::NuevoCampo(int indice, const QString& etiqueta, int x, int y, int ancho) {
  auto* lb = new QLabel(etiqueta, this);
  lb->setObjectName(QStringLiteral("LbCmp_%1").arg(indice));
  lb->setGeometry(x, y, kAnchoEtiqueta, 22);
  auto* c = new QLineEdit(this);
  c->setObjectName(QStringLiteral("Cmp_%1").arg(indice));
  c->setGeometry(x + kAnchoEtiqueta + 5, y, ancho, 22);
  c->installEventFilter(this);
  return c;
}

// Lays out one column per holder, moving y down only for fields that exist, so absent ones leave
// no gap. For NumRefAEAT, with the top at 52, the NIF row falls at 80, the date at 108, the
// support number at 136, the amount at 164, the digits at 192, the check box at 220 and the button
// at 252.
void VentanaTitularesAEAT::CrearTitulares(int arriba) {
  for (int h = 0; h < 2; ++h) {
    const Campos& k = campos_[size_t(h)];
    const int x = 12 + kColumna * h;
    auto* titulo = new QLabel(h == 0 ? QStringLiteral("Declarante") : kConyuge, this);
    titulo->setObjectName(QStringLiteral("LbTitular_%1").arg(h));
    titulo->setGeometry(x, arriba, 200, 22);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold"));
    int y = arriba + kFila;
    const auto fila = [&](int indice, const char* etiqueta, int ancho) {
      // The cast gives both returns of the lambda the same type, which its deduced return type
      // requires.
      if (indice < 0) return static_cast<QLineEdit*>(nullptr);
      QLineEdit* c = NuevoCampo(indice, QString::fromUtf8(etiqueta), x, y, ancho);
      y += kFila;
      return c;
    };
    fila(k.nif, "N I F", 110);
    fila(k.apellido, "Primer apellido", 150);
    fila(k.referencia, "Referencia", 110);
    if (QLineEdit* fecha = fila(k.fecha, "Fecha de validez", 90)) {
      auto* ch = new QCheckBox(QStringLiteral("Permanente"), this);
      ch->setObjectName(QStringLiteral("ChOpPermanente_%1").arg(h));
      ch->setGeometry(fecha->geometry().right() + 8, fecha->y(), 100, 22);
      ch->installEventFilter(this);
      // AcoplarPermanente reads this entry and looks up the date field, so both must exist before
      // the call. In a window without a date field the entry stays null, and ChOpPermanente must
      // not be used there.
      permanente_[size_t(h)] = ch;
      AcoplarPermanente(h);
    }
    fila(k.soporte, "Nº de soporte del NIE", 100);
    fila(k.importe, "Casilla 505 ", 110);
    fila(k.digitos, "Últimos dígitos IBAN", 60);
    auto* ch = new QCheckBox(QStringLiteral("No presentó declaración"), this);
    ch->setObjectName(QStringLiteral("ChOp_%1").arg(h));
    ch->setGeometry(x, y, 220, 22);
    ch->installEventFilter(this);
    noPresento_[size_t(h)] = ch;
    y += kFila + 4;
    auto* b = new QPushButton(h == 0 ? QStringLiteral("&DECLARANTE") : QStringLiteral("&CÓNYUGE"), this);
    b->setObjectName(QStringLiteral("CmOp_%1").arg(h));
    b->setGeometry(x, y, 120, 26);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one; here Enter is meant to move between fields.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, h] { CmOp_Click(h); });
    cmOp_[size_t(h)] = b;
    auto* enviar = new QLabel(QStringLiteral("Enviar >>"), this);
    enviar->setObjectName(QStringLiteral("LbEnviar_%1").arg(h));
    enviar->setGeometry(x + 128, y + 2, 90, 22);
  }
}

void VentanaTitularesAEAT::CrearPie(int arriba, int ancho) {
  lbWeb_ = new EtiquetaPulsable(this);
  lbWeb_->setObjectName(QStringLiteral("LbWeb"));
  lbWeb_->setGeometry(12, arriba, ancho - 150, 22);
  lbWeb_->setCursor(Qt::PointingHandCursor);
  lbWeb_->alPulsar = [this] { LbWeb_Click(); };
  image1_ = new EtiquetaPulsable(QStringLiteral("Agencia Tributaria"), this);
  image1_->setObjectName(QStringLiteral("Image1"));
  image1_->setGeometry(ancho - 130, arriba - 4, 120, 30);
  image1_->setAlignment(Qt::AlignCenter);
  image1_->setStyleSheet(QStringLiteral("font-weight: bold; border: 1px solid"));
  image1_->setCursor(Qt::PointingHandCursor);
  image1_->alPulsar = [this] { Image1_Click(); };
  resize(ancho, arriba + 40);
}

// Keeps the bare address apart from the caption, because LbWeb_Click offers it as the starting
// text and must not include the "Modificar dirección" prefix. CrearPie has to have run, since it
// creates the label.
void VentanaTitularesAEAT::FijarDireccion(const QString& direccion) {
  direccion_ = direccion;
  lbWeb_->setText(QStringLiteral("Modificar dirección:  ") + direccion);
}

void VentanaTitularesAEAT::LbWeb_Click() {
  const QString nueva =
      InputBox(QStringLiteral("Escriba la nueva dirección web para acceder a ver ... \n\n\"") + windowTitle() + u'"',
               windowTitle(), direccion_);
  if (!Recortar(nueva).isEmpty()) FijarDireccion(Recortar(nueva));
}

void VentanaTitularesAEAT::Image1_Click() {
  const net::AjustesRed red = net::LeerAjustesRed(RutaIni(FicheroIniGeneral));
  AbrirEnlace(net::DireccionHttps(red.paginaInicio, QStringLiteral("/")).toString());
}

// The two signals keep the box and the date mutually exclusive. Ticking the box empties the date,
// while unticking it leaves the date alone. In the other direction textEdited is used rather than
// textChanged: it answers to editing by the user and not to setText, so loading a date from the
// register does not count as typing one.
void VentanaTitularesAEAT::AcoplarPermanente(int titular) {
  QCheckBox* ch = permanente_[size_t(titular)];
  QLineEdit* fecha = &Cmp(campos_[size_t(titular)].fecha);
  connect(ch, &QCheckBox::toggled, this, [fecha](bool marcado) {
    if (marcado) FijarTexto(*fecha, QString());
  });
  connect(fecha, &QLineEdit::textEdited, this, [ch] { ch->setChecked(false); });
}

void VentanaTitularesAEAT::MostrarImporte(int indice, Currency importe) { FijarTexto(Cmp(indice), FormatoImporte(importe)); }

// A missing NIF is reported alone, without going on to the date. When the date is asked for, a
// filled one must be valid, and an empty one passes only if "Permanente" is ticked. Asking for it
// requires a window that has both the date field and its box.
void VentanaTitularesAEAT::ComprobarNif(Validacion& v, int h, bool fecha) const {
  const Campos& k = campos_[size_t(h)];
  const QString nif = Recortar(Cmp(k.nif).text());
  if (nif.isEmpty()) {
    v.Fallo(k.nif, -1, QStringLiteral("Se ha de informar el NIF del ") + Quien(h) + u'.');
    return;
  }
  if (!fecha) return;
  const QString texto = Recortar(Cmp(k.fecha).text());
  if (!texto.isEmpty()) {
    if (!FechaValida(texto))
      v.Fallo(k.fecha, -1, MsgFechaIncorrecta(QStringLiteral("Fecha validez del NIF del ") + Quien(h)));
  } else if (!permanente_[size_t(h)]->isChecked()) {
    v.Fallo(k.fecha, -1, QStringLiteral("Se ha de informar la Fecha validez del NIF del ") + Quien(h) + u'.');
  }
}

bool VentanaTitularesAEAT::MostrarHallazgos(const Validacion& v) {
  if (v.Mensaje().isEmpty()) return true;
  PunteroNormal();
  MsgBox(QStringLiteral("Verificar los siguientes datos:\n\n") + v.Mensaje(), mb::OK | mb::Informacion,
         QStringLiteral("Validaciones"));
  // The first failing field may be disabled, as the spouse's are when there is none; focus then
  // stays where it was.
  if (QLineEdit* c = vex::Cmp(*this, v.PrimerFallo()); c && c->isEnabled()) c->setFocus();
  return false;
}

// The highlight is a sibling of the field, so both geometries share the dialog's coordinates. It
// extends m + 1 pixels beyond the field on each side and is stacked under it, so it shows as a
// frame instead of covering the text.
void VentanaTitularesAEAT::EntrarCampo(int indice) {
  QLineEdit& c = Cmp(indice);
  RecordarTextoAlEntrar(c);
  const int m = Pixeles(15);
  resalte_->setGeometry(c.geometry().adjusted(-m - 1, -m - 1, m + 1, m + 1));
  resalte_->show();
  resalte_->stackUnder(&c);
}

// Returning true means the key is consumed and eventFilter stops there. Overrides should pass on
// the keys they do not handle, or Escape would no longer close the window from a field.
bool VentanaTitularesAEAT::TeclaCampo(int, int tecla) {
  if (tecla != Qt::Key_Escape) return false;
  reject();
  return true;
}

// Handles the check boxes first, where Enter moves on and Escape closes, and then the numbered
// fields. Returning true keeps an event from the widget, and false lets Qt deliver it as usual.
bool VentanaTitularesAEAT::eventFilter(QObject* objeto, QEvent* evento) {
  if (qobject_cast<QCheckBox*>(objeto)) {
    if (evento->type() == QEvent::KeyPress) {
      const int tecla = static_cast<QKeyEvent*>(evento)->key();
      if (EsIntro(tecla)) {
        focusNextChild();
        return true;
      }
      if (tecla == Qt::Key_Escape) {
        reject();
        return true;
      }
    }
    return QDialog::eventFilter(objeto, evento);
  }
  auto* campo = qobject_cast<QLineEdit*>(objeto);
  const int i = campo ? IndiceCampo(*campo) : -1;
  if (i < 0) return QDialog::eventFilter(objeto, evento);
  switch (evento->type()) {
    case QEvent::FocusIn: {
      const Qt::FocusReason razon = static_cast<QFocusEvent*>(evento)->reason();
      // Another window giving the focus back is no move between fields.
      if (razon == Qt::ActiveWindowFocusReason || razon == Qt::PopupFocusReason) return false;
      // The field handles its own focus event first, so that what follows acts on a field already
      // in its focused state. Calling event() directly does not go through the event filters
      // again, so there is no recursion, and the final return true prevents a second delivery.
      static_cast<QObject&>(*campo).event(evento);
      QPointer<QLineEdit> vivo(campo);
      EntrarCampo(i);
      // EntrarCampo is virtual and may change the window's state, so the selection is made only if
      // the field still exists and still has the focus.
      if (vivo && vivo->hasFocus()) SeleccionarAlEntrar(*campo, razon);
      return true;
    }
    case QEvent::FocusOut: {
      const Qt::FocusReason razon = static_cast<QFocusEvent*>(evento)->reason();
      // Going to another window or opening a popup does not count as leaving the field: its text
      // is not reformatted and the highlight stays on.
      if (razon == Qt::ActiveWindowFocusReason || razon == Qt::PopupFocusReason) return false;
      static_cast<QObject&>(*campo).event(evento);
      AceptarNumeroAlSalir(*campo);
      AplicarFormatoCmp(*campo, true);
      resalte_->hide();
      return true;
    }
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(evento);
      if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) return false;
      // The window's own keys come before general focus movement; otherwise Enter in the code
      // field could move on without loading the taxpayer.
      if (TeclaCampo(i, k->key())) return true;
      int tecla = k->key();
      // Takes the key by reference and sets it to 0 when it has dealt with it, so a 0 afterwards
      // ends the handling.
      TeclaMoverFoco(*this, tecla, k->modifiers());
      if (tecla == 0) return true;
      int caracter = CaracterDeTecla(*k);
      if (caracter >= 0) {
        const int tecleado = caracter;
        // The filter may change the character: 0 means it is rejected, and a different value
        // replaces what was typed and is inserted by hand, since the original event still carries
        // the old character. An unchanged character goes on to the line edit as normal input.
        FiltrarTeclaCampo(*campo, caracter);
        if (caracter == 0) return true;
        if (caracter != tecleado) {
          campo->insert(QString(QChar(caracter)));
          return true;
        }
      }
      return false;
    }
    default: return QDialog::eventFilter(objeto, evento);
  }
}

// ---- NumRefAEAT ----

namespace {
constexpr int kCodigo = 10;
}

// The Campos values are positional: NIF, surname, reference, amount, date, support number, digits.
// The declarant's {0, -1, -1, 3, 8, 13, 11} therefore puts the amount in field 3 and the date in
// field 8, with no surname or reference row. The indices must agree with the DefinirCampo calls
// below and with the lists in ActivarCampos and BuscarValoresCalculo.
NumRefAEAT::NumRefAEAT(QWidget* padre)
    : VentanaTitularesAEAT(QStringLiteral("NumRefAEAT"), QStringLiteral("Solicitar Número de Referencia"),
                           {Campos{0, -1, -1, 3, 8, 13, 11}, Campos{4, -1, -1, 7, 9, 14, 12}}, padre) {
  NuevoCampo(kCodigo, QStringLiteral("Código declaración"), 12, 14, 100);
  imBuscar_ = new EtiquetaPulsable(this);
  imBuscar_->setObjectName(QStringLiteral("ImBuscar"));
  imBuscar_->setGeometry(12 + kAnchoEtiqueta + 112, 15, 20, 20);
  // The clamp keeps the theme number within 0 to 3 before it is used as an index.
  imBuscar_->setPixmap(MenuIconos().ImBuscar[size_t(std::clamp(TemaColor, 0, 3))]);
  imBuscar_->setToolTip(QStringLiteral("Buscar...."));
  imBuscar_->setCursor(Qt::PointingHandCursor);
  imBuscar_->alPulsar = [this] { ImBuscar_Click(); };
  CrearTitulares(52);
  // The footer starts at 52 + 9 * 28 + 20 = 324, below the send buttons, which end at 278. The
  // window comes out 2 * 390 + 10 = 790 wide and 364 high.
  CrearPie(52 + 9 * kFila + 20, 2 * kColumna + 10);
  const QString sinLista = QStringLiteral("@");
  DefinirCampo(*this, 0, 8, QStringLiteral("FechavalidezD"), QStringLiteral("F10  "), sinLista);
  DefinirCampo(*this, 0, 9, QStringLiteral("FechavalidezC"), QStringLiteral("F10  "), sinLista);
  DefinirCampo(*this, 0, 13, QStringLiteral("SoporteD"), QStringLiteral("A09  "), sinLista);
  DefinirCampo(*this, 0, 14, QStringLiteral("SoporteC"), QStringLiteral("A09  "), sinLista);
  DefinirCampo(*this, 0, 3, QStringLiteral("CasillaD"), QStringLiteral("D1102"), sinLista);
  DefinirCampo(*this, 0, 7, QStringLiteral("CasillaC"), QStringLiteral("D1102"), sinLista);
  DefinirCampo(*this, 0, 11, QStringLiteral("DigitosD"), QStringLiteral("n05  "), sinLista);
  DefinirCampo(*this, 0, 12, QStringLiteral("DigitosC"), QStringLiteral("n05  "), sinLista);
  FormInicializar(*this, 0, 0, true, true);
  // Comes last because it reaches every holder field, box and button; the window opens with only
  // the code field and its search ready for use.
  ActivarCampos(false);
}

void NumRefAEAT::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  Form_Activate();
}

void NumRefAEAT::Form_Activate() {
  if (!primeraActivacion_) return;
  // Cleared before the work, so that being shown again does not repeat it and overwrite an address
  // the user has changed with LbWeb_Click.
  primeraActivacion_ = false;
  const net::AjustesRed red = net::LeerAjustesRed(RutaIni(FicheroIniGeneral));
  FijarDireccion(
      net::DireccionHttps(red.hostNumReferencia, QStringLiteral("/wlpl/DABJ-REN0/DistribuidorReferenciaServlet")).toString());
  AjustarAnchosATextos(*this);
  PunteroNormal();
}

// Disabling also empties the texts and unticks the boxes, while enabling leaves the contents
// alone. The code field, 10, is deliberately absent from the list: EntrarCampo calls this while
// that field is receiving the focus, and it must stay usable and keep its text.
void NumRefAEAT::ActivarCampos(bool activar) {
  for (int i : {0, 8, 3, 11, 13, 4, 9, 7, 12, 14}) {
    Cmp(i).setEnabled(activar);
    if (QWidget* lb = ControlDe(*this, QStringLiteral("LbCmp"), i)) lb->setEnabled(activar);
    if (!activar) FijarTexto(Cmp(i), QString());
  }
  for (int h = 0; h < 2; ++h) {
    for (QWidget* w : {static_cast<QWidget*>(cmOp_[size_t(h)]), static_cast<QWidget*>(permanente_[size_t(h)]),
                       static_cast<QWidget*>(noPresento_[size_t(h)])})
      w->setEnabled(activar);
    if (!activar) {
      permanente_[size_t(h)]->setChecked(false);
      noPresento_[size_t(h)]->setChecked(false);
    }
  }
}

// RsContribuyentes must already stand on the wanted row, so callers go through SituarContribuyente
// first. Everything is enabled at the start and then narrowed down to suit the kind of each
// holder's NIF and whether there is a spouse. An error is reported here and ends the load without
// moving the focus.
void NumRefAEAT::BuscarValoresCalculo() {
  try {
    ActivarCampos(true);
    const jet::Recordset& rs = RsContribuyentes;
    const QString codigo = Recortar(rs.Field(QStringLiteral("Codigo")).Texto());
    const QString nif = rs.Field(QStringLiteral("NIF")).Texto();
    // The first character decides which proof the holder gives. "12345678Z" starts with a digit,
    // so the validity date is enabled and the support number is emptied and disabled; "X1234567L"
    // gets the reverse. An empty NIF is treated like one that starts with a letter.
    const auto nifOnie = [this](int h, const QString& nif) {
      const Campos& k = campos_[size_t(h)];
      const bool esNif = !nif.isEmpty() && nif.at(0).isDigit();
      QLineEdit& apagado = Cmp(esNif ? k.soporte : k.fecha);
      FijarTexto(apagado, QString());
      apagado.setEnabled(false);
      Cmp(esNif ? k.fecha : k.soporte).setEnabled(true);
    };
    FijarTexto(Cmp(0), nif);
    CampoFormatear(Cmp(8), rs.Field(QStringLiteral("FechaValidezNIF")));
    FijarTexto(Cmp(11), Ultimos5(rs.Field(QStringLiteral("BancoCuenta2")).Texto()));
    nifOnie(0, nif);
    QString nifC, apellido, fecha, permanente, cuenta;
    DatosConyuge(codigo, nifC, apellido, fecha, permanente, cuenta);
    // A blank NIF from DatosConyuge is taken to mean that there is no spouse, so that column's
    // fields and send button are disabled.
    if (Recortar(nifC).isEmpty()) {
      for (int i : {4, 9, 7, 12, 14}) Cmp(i).setEnabled(false);
      cmOp_[1]->setEnabled(false);
      noPresento_[1]->setEnabled(false);
    } else {
      FijarTexto(Cmp(4), nifC);
      CampoFormatear(Cmp(9), jet::Valor(fecha));
      FijarTexto(Cmp(12), Ultimos5(cuenta));
      nifOnie(1, nifC);
    }
    const Casillas32 anteriores = CasillasAnteriores32(codigo);
    MostrarImporte(3, anteriores.declarante);
    MostrarImporte(7, anteriores.conyuge);
  } catch (const std::exception& e) {
    TratarError(windowTitle(), QStringLiteral("Busca valores calculo()"), ErrorDesde(e));
    return;
  }
  // nifOnie has left just one of these two fields enabled for the declarant, so the focus goes to
  // the one that can be filled in.
  QLineEdit& foco = Cmp(Cmp(8).isEnabled() ? 8 : 13);
  foco.setFocus();
}

// The validity date is required only when the NIF starts with a digit; otherwise the support
// number is. Findings are gathered in v and shown together at the end, so the user sees them all
// in one box. The support number is rewritten in upper case in the field itself, even if another
// check fails.
bool NumRefAEAT::Validaciones(int h) {
  Validacion v(*this, 0);
  const Campos& k = campos_[size_t(h)];
  const QString nif = Recortar(Cmp(k.nif).text());
  ComprobarNif(v, h, !nif.isEmpty() && nif.at(0).isDigit());
  if (!nif.isEmpty() && !nif.at(0).isDigit()) {
    const QString soporte = Recortar(Cmp(k.soporte).text());
    if (soporte.isEmpty())
      v.Fallo(k.soporte, -1, QStringLiteral("Se ha de informar el número de soporte del NIE del ") + Quien(h) + u'.');
    else
      FijarTexto(Cmp(k.soporte), soporte.toUpper());
  }
  if (!SoloCifras(Recortar(Cmp(k.digitos).text())))
    v.Fallo(k.digitos, -1, QStringLiteral("Los últimos digitos del IBAN del ") + Quien(h) + QStringLiteral(" han de ser numéricos."));
  return MostrarHallazgos(v);
}

void NumRefAEAT::OpBorradorCertificado(int h) {
  const Campos& k = campos_[size_t(h)];
  const QString nif = Recortar(Cmp(k.nif).text()).toUpper();
  const bool esNif = !nif.isEmpty() && nif.at(0).isDigit();
  const QString fecha = Recortar(Cmp(k.fecha).text());
  // One argument carries either proof: the date turned round, "31-12-2030" as "2030-12-31", or the
  // support number in upper case. After Validaciones has passed, an empty date here means a
  // permanent NIF, since invalid dates were refused there.
  const QString dato = esNif ? FechaParaVisor(fecha) : Recortar(Cmp(k.soporte).text()).toUpper();
  try {
    PunteroEspera();
    const bool iniciado = LanzarVisorDatosFiscales(3, {{"/C=", h == 0 ? QStringLiteral("D") : QStringLiteral("C")},
                                                       {"/N=", nif},
                                                       {"/D=", dato},
                                                       {"/X=", ImporteParaVisor(Cmp(k.importe).text())},
                                                       {"/I=", Recortar(Cmp(k.digitos).text()).toUpper()}});
    PunteroNormal();
    // With a NIE the argument was a support number, so there is no date to keep. The store runs
    // inside the same try, so a database error is also reported here, by which time the viewer has
    // already started.
    if (iniciado && esNif) GrabarFecha(h, fecha);
  } catch (const std::exception& e) {
    PunteroNormal();
    TratarError(windowTitle(), QStringLiteral("OpBorradorCertificado()"), ErrorDesde(e));
  }
}

void NumRefAEAT::GrabarFecha(int h, const QString& texto) {
  // An empty text (a permanent NIF) leaves the date the register holds.
  const auto fecha = FechaDesdeTexto(texto);
  if (!fecha) return;
  const QString codigo = Recortar(Cmp(kCodigo).text());
  if (h == 0) {
    // The recordset is shared by the whole program, so it is positioned again on this window's
    // code before editing, to avoid writing the date to another taxpayer's row.
    if (!SituarContribuyente(codigo)) return;
    RsContribuyentes.Edit();
    RsContribuyentes.SetField(QStringLiteral("FechaValidezNIF"), *fecha);
    RsContribuyentes.Update();
  } else {
    // The values fill the question marks in order: date, code, relationship.
    BDRenta.Execute(QStringLiteral("UPDATE [MiembrosUF] SET FechaValidezNIF = ? WHERE Codigo = ? AND Parentesco = ?"),
                    {*fecha, codigo, kConyuge});
  }
}

void NumRefAEAT::CmOp_Click(int h) {
  if (!Validaciones(h)) return;
  OpBorradorCertificado(h);
  const QString codigo = Recortar(Cmp(kCodigo).text());
  // Reached whether or not the viewer started, because OpBorradorCertificado returns no result and
  // reports its errors itself; only a failed validation prevents the code from being remembered.
  if (!codigo.isEmpty()) GrabarIni(FicheroIniGeneral, QStringLiteral("General"), QStringLiteral("UltimoCodigoKWO"), codigo);
}

// The search answers with the chosen row's texts joined by "|", the code first, so "A12|..." gives
// "A12". An empty answer leaves the window as it was.
void NumRefAEAT::ImBuscar_Click() {
  const QString respuesta = RegBuscar(MostrarBrwMnt, QStringLiteral("EntradaDatos"), Cmp(kCodigo).text(), {}, {}, {});
  if (respuesta.isEmpty()) return;
  const QString codigo = Recortar(respuesta.section(u'|', 0, 0));
  FijarTexto(Cmp(kCodigo), codigo);
  if (SituarContribuyente(codigo)) BuscarValoresCalculo();
}

// Entering the code field discards the loaded taxpayer, so one person's data cannot be sent or
// stored under a code typed afterwards. Coming back from another window does not reach this point,
// as eventFilter returns earlier for that focus reason, and the data is kept.
void NumRefAEAT::EntrarCampo(int indice) {
  VentanaTitularesAEAT::EntrarCampo(indice);
  if (indice == kCodigo) ActivarCampos(false);
}

// Enter in the code field loads the taxpayer and is always consumed, even when the code does not
// exist, so the focus does not move on to fields that are still disabled.
bool NumRefAEAT::TeclaCampo(int indice, int tecla) {
  if (indice != kCodigo || !EsIntro(tecla)) return VentanaTitularesAEAT::TeclaCampo(indice, tecla);
  if (SituarContribuyente(Recortar(Cmp(kCodigo).text())))
    BuscarValoresCalculo();
  else
    MsgBox(QStringLiteral("El código de declaración no existe."), mb::Informacion, QStringLiteral("Información"));
  return true;
}

}  // namespace vex
