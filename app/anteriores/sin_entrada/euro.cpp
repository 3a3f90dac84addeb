/*
 * Converts amounts between the two currencies with integer arithmetic and drives a dialog that
 * does so as the user types. Just one of the two fields is enabled at a time, and that state
 * decides the direction: a change in the enabled field converts into the disabled one, whose own
 * change signal is ignored. Op_Click switches the direction and resets both texts; the event
 * filter screens keys before they reach a field. The table of notes and coins is worked out once,
 * from the rate given to the constructor.
 */
#include "app/anteriores/sin_entrada/euro.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "calc/core/ley.h"
#include "entry/engine/edicion_campo.h"
#include "platform/base/error.h"
#include "platform/base/texto_es.h"
#include "platform/ui/mensajes.h"
#include "shell/form_inicializar.h"

namespace vex {

// Tries the year itself and then the next five, so for 2001 the last one tried is 2006; when none
// has parameters it throws, as there is nothing to refer to.
const Ley& LeyEdicionAnterior(int ejercicio) {
  // Editions come one a year; a few years on is as far as a later one can be.
  for (int a = ejercicio; a <= ejercicio + 5; ++a)
    if (const Ley* l = LeyDeEjercicio(a)) return *l;
  throw Error(err::LlamadaNoValida, QStringLiteral("No hay parámetros de la ley para el ejercicio %1").arg(ejercicio));
}

namespace {
using Ancho = __int128;

// n / d rounded half away from zero (d > 0).
std::int64_t DividirRedondeando(Ancho n, Ancho d) {
  // Works on the magnitude and puts the sign back, which sends halves away from zero: 5 / 2 gives
  // (10 + 2) / 4 = 3, and -5 / 2 gives -3.
  const Ancho q = (2 * (n < 0 ? -n : n) + d) / (2 * d);
  return std::int64_t(n < 0 ? -q : q);
}
}  // namespace

Currency EurosAPesetas(Currency euros, Currency pesetasPorEuro) {
  // In hundred-millionths of a peseta; the whole part of x + 0.5 is floor(x + 0.5).
  constexpr Ancho kEscala2 = Ancho(Currency::kEscala) * Currency::kEscala;
  // The product of two 64-bit amounts may not fit in 64 bits, hence the wide type. At a rate of
  // 166.386, 5 euros are 831.93 pesetas; with the half added, 832.43, whose whole part is 832.
  const Ancho x = Ancho(euros.Diezmilesimas()) * pesetasPorEuro.Diezmilesimas() + kEscala2 / 2;
  Ancho entero = x / kEscala2;
  // Division truncates towards zero, so a negative x with a remainder goes down one more to reach
  // the floor: -1.7 pesetas makes x -1.2, cut to -1 and lowered to -2.
  if (x % kEscala2 != 0 && x < 0) --entero;
  return Currency::DesdeUnidades(std::int64_t(entero));
}

Currency PesetasAEuros(Currency pesetas, Currency pesetasPorEuro) {
  // Both amounts carry the same scale, which cancels out, and the factor 100 leaves cents: 1000
  // pesetas at 166.386 are 6.0101 euros, so 601 cents. The rate is the divisor and must be above
  // zero.
  return Currency::DesdeCentimos(DividirRedondeando(Ancho(pesetas.Diezmilesimas()) * 100, pesetasPorEuro.Diezmilesimas()));
}

namespace {
QLabel* Rotulo(QWidget* padre, const QString& texto, const QRect& g, Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* lb = new QLabel(texto, padre);
  lb->setGeometry(g);
  lb->setAlignment(a);
  return lb;
}
}  // namespace

Euro::Euro(Currency pesetasPorEuro, QWidget* parent) : QDialog(parent), cambio_(pesetasPorEuro) {
  setObjectName(QStringLiteral("Euro"));
  setWindowTitle(QStringLiteral("Conversiones Pesetas-Euros"));
  const char* const opciones[] = {"Pesetas", "Euros"};
  for (int i = 0; i < 2; ++i) {
    op_[i] = new QRadioButton(QString::fromUtf8(opciones[i]), this);
    op_[i]->setObjectName(QStringLiteral("Op_") + QString::number(i));
    op_[i]->setGeometry(12, 12 + 30 * i, 80, 22);
    connect(op_[i], &QRadioButton::clicked, this, [this, i] { Op_Click(i); });
    cmp_[i] = new QLineEdit(this);
    cmp_[i]->setObjectName(QStringLiteral("Cmp_") + QString::number(i));
    cmp_[i]->setGeometry(100, 12 + 30 * i, 150, 22);
    cmp_[i]->setAlignment(Qt::AlignRight);
    cmp_[i]->installEventFilter(this);
    connect(cmp_[i], &QLineEdit::textChanged, this, [this, i] { Cmp_Change(i); });
  }
  // Fourteen digits of pesetas and twelve of euros stay inside the currency range once converted.
  cmp_[0]->setMaxLength(14);
  cmp_[1]->setMaxLength(16);
  // The peseta value of each note and coin.
  const int euros[] = {500, 200, 100, 50, 20, 10, 5, 2, 1};
  const int centimos[] = {50, 20, 10, 5, 2, 1};
  int y = 84;
  Rotulo(this, QStringLiteral("Euros"), QRect(12, y, 80, 20));
  Rotulo(this, QStringLiteral("Céntimos de €"), QRect(200, y, 120, 20));
  for (int k = 0; k < 9; ++k) {
    const int fila = y + 22 * (k + 1);
    const Currency pta = EurosAPesetas(Currency(euros[k]), cambio_);
    Rotulo(this, QString::number(euros[k]) + QStringLiteral(" € = ") + FormatoNumero(pta, u"#,##0") + QStringLiteral(" pta"),
           QRect(12, fila, 170, 20))
        ->setObjectName(QStringLiteral("LbEuro_") + QString::number(k));
    if (k < 6) {
      const Currency ptaCent = EurosAPesetas(Currency::DesdeCentimos(centimos[k]), cambio_);
      Rotulo(this, QString::number(centimos[k]) + QStringLiteral(" = ") + FormatoNumero(ptaCent, u"#,##0") + QStringLiteral(" pta"),
             QRect(200, fila, 140, 20))
          ->setObjectName(QStringLiteral("LbCentimo_") + QString::number(k));
    }
  }
  // Ten rows of 22, the headings and nine denominations, and a gap of 8.
  y += 22 * 10 + 8;
  auto* nota = Rotulo(this,
                      QStringLiteral("NOTA: Los valores han sido convertidos a pesetas siguiendo las normas de redondeo y "
                                     "teniendo en cuenta el cambio establecido de 1 euro = ") +
                          FormatoNumero(cambio_, u"#,##0.000") + QStringLiteral(" ptas."),
                      QRect(12, y, 340, 48));
  nota->setObjectName(QStringLiteral("LbNota"));
  nota->setWordWrap(true);
  salir_ = new QPushButton(QStringLiteral("&Salir"), this);
  salir_->setObjectName(QStringLiteral("Command1"));
  salir_->setGeometry(260, y + 56, 90, 26);
  salir_->setAutoDefault(false);
  connect(salir_, &QPushButton::clicked, this, &QDialog::accept);
  setFixedSize(362, y + 92);
  FormInicializar(*this, 0, 0, true, true);
}

void Euro::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (activado_) return;
  activado_ = true;
  op_[0]->setChecked(true);
  // setChecked does not emit clicked, so the handler is called by hand to fill and enable the
  // fields.
  Op_Click(0);
}

void Euro::Op_Click(int indice) {
  op_[indice]->setChecked(true);
  // Both texts are the program's: with both fields disabled neither converts.
  cmp_[0]->setEnabled(false);
  cmp_[1]->setEnabled(false);
  cmp_[0]->setText(QStringLiteral("0"));
  cmp_[1]->setText(QStringLiteral("0,00"));
  // Enabled only once both texts are set; from here on this is the field whose changes convert.
  cmp_[indice]->setEnabled(true);
  cmp_[indice]->setFocus();
  SeleccionarTexto(*cmp_[indice]);
}

void Euro::Cmp_Change(int indice) {
  // The setText below fires this handler for the other field, which is disabled and stops here;
  // without the test the two would keep rewriting each other and the user's typing.
  if (!cmp_[indice]->isEnabled()) return;
  Currency valor;
  try {
    // A text that yields no amount counts as zero, and so does one that throws, since valor keeps
    // its initial value.
    valor = ImporteDesdeTexto(cmp_[indice]->text().trimmed()).value_or(Currency());
  } catch (const Error&) {
    // Beyond the currency's range the field's length does not reach: nothing to convert.
  }
  if (indice == 0)
    cmp_[1]->setText(FormatoNumero(PesetasAEuros(valor, cambio_), u"#,##0.00"));
  else
    cmp_[0]->setText(FormatoNumero(EurosAPesetas(valor, cambio_), u"#,##0"));
}

bool Euro::eventFilter(QObject* objeto, QEvent* evento) {
  for (int i = 0; i < 2; ++i) {
    if (objeto != cmp_[i]) continue;
    if (evento->type() == QEvent::FocusIn) {
      SeleccionarAlEntrar(*cmp_[i], static_cast<QFocusEvent*>(evento)->reason());
    } else if (evento->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(evento);
      // Keys that bring no printable character, such as the arrows, go on to the field unfiltered.
      if (k->text().isEmpty() || k->text().at(0) < u' ') return false;
      int caracter = k->text().at(0).unicode();
      if (i == 0)
        FiltrarTeclaEntero(caracter);
      else
        FiltrarTeclaImporte(*cmp_[i], caracter);
      // The filters answer through caracter: 0 drops the key, and a different character is
      // inserted in its place, over any selection, with the original key swallowed.
      if (caracter == 0) return true;
      if (caracter != k->text().at(0).unicode()) {
        cmp_[i]->insert(QString(QChar(caracter)));
        return true;
      }
    }
  }
  return QDialog::eventFilter(objeto, evento);
}

}  // namespace vex
