/*
 * Runs a calculator that works from left to right, without precedence, on the text of its readout.
 * Clicks and keys end in the same handlers, since a key presses its button, and each handler
 * rewrites the readout and records the kind of the last entry. That kind decides whether the next
 * digit continues a number or starts one, and whether an operator counts a new operand. The
 * operand count, the first operand and the pending operator carry a calculation from one operator
 * to the next. Accepting works out what is pending before the readout becomes the answer.
 */
#include "entry/register/calculadora.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "shell/form_inicializar.h"
#include "platform/base/texto_es.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/colores.h"

namespace vex {

namespace {

// The position is the index Operator_Click receives and the number in the button's name, which
// Tecla also uses, so the order must not change.
const QString kOperadores[] = {QStringLiteral("/"), QStringLiteral("+"), QStringLiteral("x"), QStringLiteral("-"),
                               QStringLiteral("=")};

// The readout's number text: up to 15 significant digits with the decimal comma, as the
// Spanish convention writes a number without a pattern.
QString TextoNumero(double v) {
  // Zero is answered apart, so a negative zero does not show a sign. Results carry no closing
  // comma: 1234.5 gives "1234,5", while a typed 15 reads "15,".
  if (v == 0) return QStringLiteral("0");
  QString s = QString::number(v, 'g', 15);
  s.replace(u'.', u',');
  s.replace(u'e', u'E');
  return s;
}

}  // namespace

Calculadora::Calculadora(const QString& inicial, QWidget* padre) : QDialog(padre), inicial_(inicial) {
  setObjectName(QStringLiteral("Calculadora"));
  setWindowTitle(QStringLiteral("Calculadora"));
  auto* rejilla = new QGridLayout(this);
  rejilla->setSpacing(6);
  readout_ = new QLabel(this);
  readout_->setObjectName(QStringLiteral("Readout"));
  readout_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  readout_->setFrameShape(QFrame::Box);
  readout_->setMinimumHeight(30);
  readout_->setAutoFillBackground(true);
  rejilla->addWidget(readout_, 0, 0, 1, 5);
  // Each button passes its key presses through eventFilter, and none becomes the dialog's
  // automatic default button, so Enter cannot press one by itself.
  auto boton = [this, rejilla](const QString& nombre, const QString& texto, int fila, int columna, int ancho,
                               std::function<void()> accion) {
    auto* b = new QPushButton(texto, this);
    b->setObjectName(nombre);
    b->setAutoDefault(false);
    b->setMinimumSize(44, 32);
    b->installEventFilter(this);
    connect(b, &QPushButton::clicked, this, std::move(accion));
    rejilla->addWidget(b, fila, columna, 1, ancho);
  };
  // Digits 7 8 9 / 4 5 6 / 1 2 3 / 0 as on a keypad, the operators on the right.
  for (int d = 1; d <= 9; ++d)
    boton(QStringLiteral("Number_%1").arg(d), QString::number(d), 1 + (9 - d) / 3, (d - 1) % 3, 1,
          [this, d] { Number_Click(d); });
  boton(QStringLiteral("Number_0"), QStringLiteral("0"), 4, 0, 1, [this] { Number_Click(0); });
  boton(QStringLiteral("PDecimal"), QStringLiteral("."), 4, 1, 1, [this] { PDecimal_Click(); });
  boton(QStringLiteral("Percent"), QStringLiteral("%"), 4, 2, 1, [this] { Percent_Click(); });
  for (int o = 0; o < 4; ++o)
    boton(QStringLiteral("Operator_%1").arg(o), kOperadores[o], 1 + o, 3, 1, [this, o] { Operator_Click(o); });
  boton(QStringLiteral("Cancel"), QStringLiteral("C"), 1, 4, 1, [this] { Cancel_Click(); });
  boton(QStringLiteral("CancelEntry"), QStringLiteral("CE"), 2, 4, 1, [this] { CancelEntry_Click(); });
  boton(QStringLiteral("Importar"), QStringLiteral("V"), 3, 4, 1, [this] { Importar_Click(); });
  boton(QStringLiteral("Operator_4"), kOperadores[4], 4, 4, 1, [this] { Operator_Click(4); });
  boton(QStringLiteral("CmOp_0"), QStringLiteral("Aceptar"), 5, 0, 3, [this] { CmOp_Click(0); });
  boton(QStringLiteral("CmOp_1"), QStringLiteral("Cancelar"), 5, 3, 2, [this] { CmOp_Click(1); });
  if (!EsNumerico(inicial_)) {
    Boton(QStringLiteral("Importar"))->setEnabled(false);
    Boton(QStringLiteral("CmOp_0"))->setEnabled(false);
  }
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  FijarColorTexto(*readout_, ColorTexto);
  FijarColorFondo(*readout_, ColorTema5);
  Inicio();
}

QString Calculadora::Readout() const { return readout_->text(); }
QPushButton* Calculadora::Boton(const QString& nombre) const { return findChild<QPushButton*>(nombre); }
void Calculadora::FijarReadout(const QString& texto) { readout_->setText(texto); }

// A text that cannot be read as a number counts as 0.
double Calculadora::Numero(const Valor& v) {
  if (const double* d = std::get_if<double>(&v)) return *d;
  return NumeroDesdeTexto(std::get<QString>(v)).value_or(0);
}

// Resets the entry state but not the two operands. With the count at 0 the first operand is set
// from the readout before a typed calculation reads it.
void Calculadora::Inicio() {
  modoDecimal_ = false;
  numOperaciones_ = 0;
  ultimaEntrada_ = Entrada::Ninguna;
  operadorPendiente_ = QStringLiteral(" ");
  FijarReadout(QStringLiteral("0,"));
  adjustSize();
  FormInicializar(*this, 0, 0, true, true);
}

// A digit after anything but a digit or comma starts a new number. Typing 1, 2, the point and 5
// shows "1,", "12,", "12," and "12,5": whole digits go in before the comma, decimals at the end.
void Calculadora::Number_Click(int d) {
  if (ultimaEntrada_ != Entrada::Numero) {
    FijarReadout(QStringLiteral(","));
    modoDecimal_ = false;
  }
  QString t = Readout();
  if (modoDecimal_) {
    t += QString::number(d);
  } else {
    const qsizetype coma = t.indexOf(u',');
    t = t.left(coma) + QString::number(d) + t.mid(coma);
  }
  // The leading minus was lost when the readout was restarted, so it is put back with the first
  // digit: "-0," becomes "-5,". The entry is a number from then on, so this happens once.
  if (ultimaEntrada_ == Entrada::Negativo) t.prepend(u'-');
  FijarReadout(t);
  ultimaEntrada_ = Entrada::Numero;
}

// While a number is being typed its text already holds the comma, so only the mode changes and a
// second press has no effect.
void Calculadora::PDecimal_Click() {
  if (ultimaEntrada_ == Entrada::Negativo) FijarReadout(QStringLiteral("-0,"));
  else if (ultimaEntrada_ != Entrada::Numero) FijarReadout(QStringLiteral("0,"));
  modoDecimal_ = true;
  ultimaEntrada_ = Entrada::Numero;
}

// numOperaciones_ is the number of operands held. For 12 + 3 =, the "+" raises it to 1 and keeps
// "12,"; the "=" raises it to 2, adds, shows "15" and goes back to 1. An operator pressed straight
// after another adds no operand and only replaces the pending one.
void Calculadora::Operator_Click(int o) {
  const QString& op = kOperadores[std::clamp(o, 0, 4)];
  const QString copia = Readout();
  // Past two operands (a percent, then a number typed) the new number is the second operand.
  if (ultimaEntrada_ == Entrada::Numero) numOperaciones_ = std::min(numOperaciones_ + 1, 2);
  switch (numOperaciones_) {
    case 0:
      // A minus before any number is a sign, not a subtraction. A second minus changes nothing.
      if (op == QLatin1String("-") && ultimaEntrada_ != Entrada::Negativo) {
        FijarReadout(u'-' + Readout());
        ultimaEntrada_ = Entrada::Negativo;
      }
      break;
    case 1: acumulador_ = Readout(); break;
    default: {
      operando_ = copia;
      const double a = Numero(acumulador_), b = Numero(operando_);
      std::optional<Valor> r;
      if (operadorPendiente_ == QLatin1String("+")) r = a + b;
      else if (operadorPendiente_ == QLatin1String("-")) r = a - b;
      else if (QStringList{"x", "X", "*", "%"}.contains(operadorPendiente_)) r = a * b;
      else if (operadorPendiente_ == QLatin1String("/")) {
        // No result is set here, so the first operand stays and returns to the readout.
        if (b == 0)
          MsgBox(QStringLiteral("No se puede dividir por cero."), mb::Exclamacion, windowTitle());
        else
          r = a / b;
      } else if (operadorPendiente_ == QLatin1String("=")) {
        // After "=" a newly typed number replaces the former result instead of being combined with
        // it.
        r = operando_;
      }
      // An overflow is an arithmetic failure: ignored, the operand kept.
      if (r && (!std::holds_alternative<double>(*r) || std::isfinite(std::get<double>(*r)))) acumulador_ = *r;
      // An operand still held as text is shown just as typed; a computed result goes through
      // TextoNumero.
      if (const QString* t = std::get_if<QString>(&acumulador_)) FijarReadout(*t);
      else FijarReadout(TextoNumero(std::get<double>(acumulador_)));
      // The result is the first operand of the next operation, which allows chains such as 2 + 3 +
      // 4.
      numOperaciones_ = 1;
      break;
    }
  }
  // After a leading minus the state must stay, or the next digit would lose its sign.
  if (ultimaEntrada_ != Entrada::Negativo) {
    ultimaEntrada_ = Entrada::Operador;
    operadorPendiente_ = op;
  }
}

// Divides the readout by 100 and takes the place of the pending operator, and the next operator
// then multiplies: 200 x 10 % shows "0,1", and "=" gives 20.
void Calculadora::Percent_Click() {
  FijarReadout(TextoNumero(Numero(Readout()) / 100));
  ultimaEntrada_ = Entrada::Porcentaje;
  operadorPendiente_ = QStringLiteral("%");
  numOperaciones_ = std::min(numOperaciones_ + 1, 2);
  modoDecimal_ = true;
}

void Calculadora::Cancel_Click() {
  FijarReadout(QStringLiteral("0,"));
  acumulador_ = 0.0;
  operando_ = 0.0;
  Inicio();
}

// Only the number on show is dropped; the first operand and the pending operator stay for the next
// one typed.
void Calculadora::CancelEntry_Click() {
  FijarReadout(QStringLiteral("0,"));
  modoDecimal_ = false;
  ultimaEntrada_ = Entrada::BorradaEntrada;
}

void Calculadora::Importar_Click() {
  if (!Boton(QStringLiteral("Importar"))->isEnabled()) return;
  // The start value rounded to a whole number (halves away from zero), the comma after it.
  const auto entero = std::llround(NumeroDesdeTexto(inicial_).value_or(0));
  // "12,60" gives "13,". A start value that rounds to 0 gives just ",", the text Number_Click
  // starts from, so digits typed next do not follow a zero. After "13," a 5 makes "135,".
  FijarReadout((entero == 0 ? QString() : QString::number(entero)) + u',');
  modoDecimal_ = false;
  ultimaEntrada_ = Entrada::Numero;
}

// The "=" comes first so that 12 + 3 accepted without it answers "15". A single typed number keeps
// its closing comma, as in "12,". The enabled test also covers calls that do not come from the
// button.
void Calculadora::CmOp_Click(int i) {
  if (i == 0) {
    if (!Boton(QStringLiteral("CmOp_0"))->isEnabled()) return;
    Operator_Click(4);
    respuesta_ = Readout();
    accept();
  } else {
    respuesta_.reset();
    reject();
  }
}

// True means the key is used up, even when its button is disabled. Escape and keys without a
// single character return false and keep their usual Qt effect.
bool Calculadora::Tecla(QKeyEvent& k) {
  QString nombre;
  if (k.key() == Qt::Key_Insert) {
    nombre = QStringLiteral("CmOp_0");
  } else {
    const QString t = k.text();
    if (t.size() != 1) return false;
    const QChar c = t[0];
    if (c >= u'0' && c <= u'9') nombre = QStringLiteral("Number_") + c;
    else if (c == u'+') nombre = QStringLiteral("Operator_1");
    else if (c == u'-') nombre = QStringLiteral("Operator_3");
    else if (c == u'*' || c == u'x' || c == u'X') nombre = QStringLiteral("Operator_2");
    else if (c == u'/') nombre = QStringLiteral("Operator_0");
    else if (c == u'=' || c == u'i' || c == u'I') nombre = QStringLiteral("Operator_4");
    else if (c == u'.') nombre = QStringLiteral("PDecimal");
    else if (c == u'%' || c == u'p' || c == u'P') nombre = QStringLiteral("Percent");
    else if (c == u'c' || c == u'C') nombre = QStringLiteral("Cancel");
    else if (c == u'e' || c == u'E') nombre = QStringLiteral("CancelEntry");
    else if (c == u'v' || c == u'V') nombre = QStringLiteral("Importar");
    else if (c.isPrint() || c == u'\r') return true;  // typed characters without a button do nothing
    else return false;
  }
  // Going through the button keeps keyboard and mouse alike, with the same focus, handler and
  // disabled state.
  QPushButton* b = Boton(nombre);
  if (b && b->isEnabled()) {
    b->setFocus();
    b->click();
  }
  return true;
}

// The focused button would otherwise get the key first, and the space bar would press it; Tecla
// swallows the space.
bool Calculadora::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::KeyPress && qobject_cast<QPushButton*>(o) && Tecla(*static_cast<QKeyEvent*>(e)))
    return true;
  return QDialog::eventFilter(o, e);
}

void Calculadora::keyPressEvent(QKeyEvent* e) {
  if (Tecla(*e)) return;
  QDialog::keyPressEvent(e);
}

std::optional<QString> MostrarCalculadora(const QString& inicial) {
  Calculadora c(inicial, QApplication::activeWindow());
  MostrarModal(c);
  return c.Respuesta();
}

}  // namespace vex
