#include "entry/sections/intereses_demora.h"

#include <cmath>
#include <map>

#include "platform/base/texto_es.h"

namespace vex {

namespace {

// Before this day the interest of undue deductions does not run.
const QDate kPrimerDia(1995, 7, 23);

int DiasDelAno(int ano) { return QDate(ano - 1, 12, 31).daysTo(QDate(ano, 12, 31)); }

double CuatroDecimales(double d) { return std::round(d * 10000.0) / 10000.0; }

}  // namespace

const std::vector<float>& TiposInteresDemora(int campana) {
  // Single precision, as the tables were published to the program.
  static const std::map<int, std::vector<float>> tablas = {
      {2023, {0.04375f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f, 0.07f}},
      {2020, {0.04375f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f, 0.07f}},
      {2022, {0.0375f, 0.0375f, 0.0375f, 0.0375f, 0.0375f, 0.0375f, 0.04375f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f,
              0.05f, 0.07f}},
      {2021, {0.0375f, 0.0375f, 0.0375f, 0.0375f, 0.0375f, 0.0375f, 0.04375f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f,
              0.05f, 0.07f}},
  };
  static const std::vector<float> ninguna;
  const auto it = tablas.find(campana);
  return it == tablas.end() ? ninguna : it->second;
}

QString FechaLaborable(const QString& texto) {
  std::optional<QDate> f = FechaDesdeTexto(texto.trimmed());
  if (!f || !f->isValid()) return {};
  while (f->dayOfWeek() >= Qt::Saturday) *f = f->addDays(1);
  return f->toString(QStringLiteral("dd-MM-yyyy"));
}

QString FechasEjercicio(int campana, int opcion) {
  const auto ano = [campana](int i) { return QString::number(campana - 6 + i); };
  switch (opcion) {
    case 0:
    case 1:
    case 2:
    case 4: return FechaLaborable(QStringLiteral("30-06-") + ano(opcion + 1));
    case 3: return FechaLaborable(QStringLiteral("01-07-") + ano(4));
    case 5: return FechaLaborable(QStringLiteral("30-06-") + QString::number(campana));
    default: return {};
  }
}

InteresDemora CalcularInteresDemora(int campana, Currency importe, QDate inicio, QDate fin, bool ingresar) {
  InteresDemora r;
  if (!inicio.isValid() || !fin.isValid()) return r;
  if (ingresar) inicio = inicio.addDays(1);
  if (inicio < kPrimerDia) inicio = kPrimerDia;
  const int extra = ingresar ? 1 : 0;
  r.dias = int(inicio.daysTo(fin)) + extra;
  const std::vector<float>& tipos = TiposInteresDemora(campana);
  const auto tipo = [&tipos](int k) -> double { return k >= 0 && k < int(tipos.size()) ? double(tipos[k]) : 0.0; };
  const double cantidad = importe.ADouble();
  const int anoCampana = DiasDelAno(campana);
  const int saltos = fin.year() - inicio.year();
  double total = 0;
  if (saltos <= 0) {
    total = CuatroDecimales(cantidad * tipo(0) * double(inicio.daysTo(fin)) / anoCampana);
  } else {
    const int diasFin = int(QDate(fin.year(), 1, 1).daysTo(fin)) + 1;
    const int diasInicio = int(inicio.daysTo(QDate(inicio.year(), 12, 31))) + extra;
    total += CuatroDecimales(cantidad * tipo(0) * diasFin / anoCampana);
    for (int k = 1; k < saltos; ++k) total += CuatroDecimales(cantidad * tipo(k));
    total += CuatroDecimales(cantidad * tipo(saltos) * diasInicio / DiasDelAno(campana - saltos));
  }
  r.interes = Currency::DesdeDouble(total);
  return r;
}

}  // namespace vex

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "editions/edicion.h"
#include "entry/engine/campos.h"
#include "entry/engine/edicion_campo.h"
#include "entry/engine/estado_mnt.h"
#include "platform/ui/mensajes.h"

namespace vex {

namespace {

const QString kInformacion = QStringLiteral("Información");
constexpr int kFin = 0;
// Per row: the two amounts, the start date and the two interests.
constexpr int kFilas[2][5] = {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}};

bool EsFecha(int i) { return i == 0 || i == 3 || i == 8; }
int FilaDe(int campo) { return campo >= 6 ? 1 : 0; }

Currency Importe(const QLineEdit* c) {
  return c ? ImporteDesdeTexto(QStringLiteral("0") + c->text().trimmed()).value_or(Currency()) : Currency();
}

void Info(const QString& texto) { MsgBox(texto, mb::Informacion, kInformacion); }

}  // namespace

CalculadoraInteresesDemora::CalculadoraInteresesDemora(QWidget& pendientes, int ejercicio)
    : QDialog(&pendientes), pendientes_(pendientes), campana_(EdicionActual().campana) {
  setObjectName(QStringLiteral("InteresesDemora"));
  setWindowTitle(QStringLiteral("Calculadora de intereses de demora"));
  auto etiqueta = [this](const QString& texto, const QRect& g, const QString& nombre = {}) {
    auto* l = new QLabel(texto, this);
    if (!nombre.isEmpty()) l->setObjectName(nombre);
    l->setGeometry(g);
    return l;
  };
  auto campo = [this](int i, const QRect& g) {
    auto* c = new QLineEdit(this);
    c->setObjectName(QStringLiteral("cTxCmp_") + QString::number(i));
    c->setGeometry(g);
    c->installEventFilter(this);
    return c;
  };
  etiqueta(QStringLiteral("Ejercicio"), QRect(10, 10, 70, 22));
  for (int i = 0; i < 6; ++i) {
    auto* op = new QRadioButton(QString::number(campana_ - 6 + i), this);
    op->setObjectName(QStringLiteral("cOpEjer_") + QString::number(i));
    op->setGeometry(80 + i * 66, 10, 64, 22);
  }
  etiqueta(QString::number(ejercicio), QRect(480, 10, 50, 22), QStringLiteral("LbEjer"))->hide();
  etiqueta(QStringLiteral("Fecha final"), QRect(10, 40, 70, 22));
  campo(kFin, QRect(80, 40, 90, 22));
  const int xs[] = {10, 110, 210, 320, 420, 480, 580};
  etiqueta(QStringLiteral("Deducciones indebidas"), QRect(xs[0], 74, 200, 18));
  etiqueta(QStringLiteral("Intereses de demora"), QRect(xs[5], 74, 200, 18));
  etiqueta(QStringLiteral("Tramo estatal"), QRect(xs[0], 92, 96, 18));
  etiqueta(QStringLiteral("T. autonómico"), QRect(xs[1], 92, 96, 18));
  etiqueta(QStringLiteral("Tipo"), QRect(xs[2], 92, 100, 18));
  etiqueta(QStringLiteral("Fecha inicial"), QRect(xs[3], 92, 96, 18));
  etiqueta(QStringLiteral("Días"), QRect(xs[4], 92, 56, 18));
  etiqueta(QStringLiteral("Tramo estatal"), QRect(xs[5], 92, 96, 18));
  etiqueta(QStringLiteral("T. autonómico"), QRect(xs[6], 92, 96, 18));
  for (int fila = 0; fila < 2; ++fila) {
    const int y = 114 + fila * 28;
    const int* f = kFilas[fila];
    campo(f[0], QRect(xs[0], y, 94, 22))->setText(QStringLiteral("0,00"));
    campo(f[1], QRect(xs[1], y, 94, 22))->setText(QStringLiteral("0,00"));
    auto* tipo = new QComboBox(this);
    tipo->setObjectName(QStringLiteral("cCbTipo_") + QString::number(fila));
    tipo->addItems({QStringLiteral("Ingresar"), QStringLiteral("Devolver")});
    tipo->setGeometry(xs[2], y, 100, 22);
    tipo->installEventFilter(this);
    connect(tipo, qOverload<int>(&QComboBox::activated), this, [this, fila] { cCbTipo_Click(fila); });
    campo(f[2], QRect(xs[3], y, 94, 22));
    etiqueta(QString(), QRect(xs[4], y, 56, 22), QStringLiteral("cLbDias_") + QString::number(fila));
    campo(f[3], QRect(xs[5], y, 94, 22))->setText(QStringLiteral("0,00"));
    campo(f[4], QRect(xs[6], y, 94, 22))->setText(QStringLiteral("0,00"));
  }
  const char* botones[] = {"&Aplicar", nullptr, "&Salir"};
  for (int i : {0, 2}) {
    auto* b = new QPushButton(QString::fromLatin1(botones[i]), this);
    b->setObjectName(QStringLiteral("cCmOp_") + QString::number(i));
    b->setGeometry(i == 0 ? 470 : 580, 180, 100, 26);
    connect(b, &QPushButton::clicked, this, [this, i] { cCmOp_Click(i); });
  }
  setFixedSize(690, 216);
}

QLineEdit* CalculadoraInteresesDemora::cTxCmp(int i) const {
  return findChild<QLineEdit*>(QStringLiteral("cTxCmp_") + QString::number(i));
}
QComboBox* CalculadoraInteresesDemora::cCbTipo(int fila) const {
  return findChild<QComboBox*>(QStringLiteral("cCbTipo_") + QString::number(fila));
}
QLabel* CalculadoraInteresesDemora::cLbDias(int fila) const {
  return findChild<QLabel*>(QStringLiteral("cLbDias_") + QString::number(fila));
}

QString CalculadoraInteresesDemora::FechaOpcion() const { return FechasEjercicio(campana_, opcion_); }

void CalculadoraInteresesDemora::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  Form_Activate();
}

void CalculadoraInteresesDemora::Form_Activate() {
  if (activada_) return;
  activada_ = true;
  const auto* ejer = findChild<QLabel*>(QStringLiteral("LbEjer"));
  opcion_ = 5;
  for (int i = 0; i < 6; ++i)
    if (ejer && ejer->text() == QString::number(campana_ - 6 + i)) opcion_ = i;
  if (auto* op = findChild<QRadioButton*>(QStringLiteral("cOpEjer_") + QString::number(opcion_))) op->setChecked(true);
  // Both rows start as "Ingresar", whose start date is the year's and not typed.
  for (int fila = 0; fila < 2; ++fila) {
    QLineEdit* inicio = cTxCmp(kFilas[fila][2]);
    inicio->setText(FechaOpcion());
    inicio->setEnabled(false);
  }
  cTxCmp(kFin)->setFocus();
  PunteroNormal();
}

bool CalculadoraInteresesDemora::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(evento);
    if (qobject_cast<QComboBox*>(objeto) && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter ||
                                             k->key() == Qt::Key_Up)) {
      focusNextPrevChild(k->key() != Qt::Key_Up);
      return true;
    }
    if (qobject_cast<QLineEdit*>(objeto)) {
      int tecla = k->key();
      TeclaMoverFoco(*this, tecla, k->modifiers());
      if (tecla == 0 || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) return true;
      const int i = objeto->objectName().mid(7).toInt();
      if (!EsFecha(i) && !k->text().isEmpty() && k->text().at(0).isPrint()) {
        int caracter = k->text().at(0).unicode();
        FiltrarTeclaDecimal(static_cast<QLineEdit*>(objeto)->text(), caracter);
        if (caracter == 0) return true;
      }
    }
  } else if (evento->type() == QEvent::FocusIn) {
    if (auto* c = qobject_cast<QLineEdit*>(objeto)) c->selectAll();
  } else if (evento->type() == QEvent::FocusOut) {
    if (qobject_cast<QLineEdit*>(objeto)) cTxCmp_LostFocus(objeto->objectName().mid(7).toInt());
  }
  return QDialog::eventFilter(objeto, evento);
}

void CalculadoraInteresesDemora::cTxCmp_LostFocus(int i) {
  QLineEdit* c = cTxCmp(i);
  if (!c) return;
  if (EsFecha(i)) {
    c->setText(FechaInsertarGuiones(c->text()));
  } else {
    c->setText(FormatoImporte(Importe(c)));
  }
  const bool fecha = FechaDesdeTexto(c->text().trimmed()).has_value();
  if (i == kFin) {
    if (fecha && CalculaUnInteres(1)) {
      CalculaUnInteres(2);
      CalculaUnInteres(6);
      CalculaUnInteres(7);
    }
  } else if (i == 3 || i == 8) {
    const int fila = FilaDe(i);
    if (fecha && ValidarFechaInicio(fila) && CalculaUnInteres(kFilas[fila][0])) CalculaUnInteres(kFilas[fila][1]);
  } else if (i == 1 || i == 2 || i == 6 || i == 7) {
    CalculaUnInteres(i);
  }
}

bool CalculadoraInteresesDemora::ValidarFechaInicio(int fila) {
  if (cCbTipo(fila)->currentIndex() != 1) return true;
  const std::optional<QDate> inicio = FechaDesdeTexto(cTxCmp(kFilas[fila][2])->text().trimmed());
  if (inicio && *inicio < QDate(2010, 5, 23)) {
    Info(QStringLiteral("La Fecha inicial no puede ser inferior a '23-05-2010'."));
    return false;
  }
  return true;
}

void CalculadoraInteresesDemora::cCbTipo_Click(int fila) {
  if (cTxCmp(kFin)->text().trimmed().isEmpty()) return;
  const int* f = kFilas[fila];
  QLineEdit* inicio = cTxCmp(f[2]);
  if (cCbTipo(fila)->currentIndex() == 1) {
    inicio->clear();
    inicio->setEnabled(true);
    cTxCmp(f[3])->setText(QStringLiteral("0,00"));
    cTxCmp(f[4])->setText(QStringLiteral("0,00"));
  } else {
    inicio->setText(FechaOpcion());
    inicio->setEnabled(false);
  }
  CalculaUnInteres(f[0]);
  CalculaUnInteres(f[1]);
}

bool CalculadoraInteresesDemora::CalculaUnInteres(int campo) {
  const int fila = FilaDe(campo);
  QLineEdit* inicioCmp = cTxCmp(kFilas[fila][2]);
  QLineEdit* fin = cTxCmp(kFin);
  QLineEdit* resultado = cTxCmp(campo + 3);
  const bool ingresar = cCbTipo(fila)->currentIndex() != 1;
  const QString textoFin = fin->text().trimmed(), textoInicio = inicioCmp->text().trimmed();
  if (textoFin.isEmpty()) return false;
  const std::optional<QDate> inicio = FechaDesdeTexto(textoInicio);
  if (!textoInicio.isEmpty() && !inicio) {
    Info(QStringLiteral("La fecha de inicio no es correcta."));
    return false;
  }
  const auto limpiarFin = [this, fin] {
    fin->clear();
    cLbDias(0)->clear();
    cLbDias(1)->clear();
  };
  const std::optional<QDate> hasta = FechaDesdeTexto(textoFin);
  if (!hasta) {
    Info(QStringLiteral("La fecha final no es correcta."));
    limpiarFin();
    return false;
  }
  const QString primero = FechaLaborable(QStringLiteral("07-04-") + QString::number(campana_));
  const QString ultimo = QStringLiteral("31-12-") + QString::number(campana_);
  if (*hasta < *FechaDesdeTexto(primero) || *hasta > *FechaDesdeTexto(ultimo)) {
    Info(QStringLiteral("La fecha final debe estar comprendida entre ") + primero + QStringLiteral(" y ") + ultimo);
    limpiarFin();
    resultado->setText(QStringLiteral("0,00"));
    fin->setFocus();
    return false;
  }
  if (inicio) {
    const auto rechazar = [&](const QString& desde, int ano) {
      Info(QStringLiteral("La fecha de inicio debe estar comprendida entre ") + desde + QStringLiteral(" y 31-12-") +
           QString::number(ano));
      inicioCmp->clear();
      resultado->setText(QStringLiteral("0,00"));
      inicioCmp->setFocus();
      return false;
    };
    const std::optional<QDate> desde = FechaDesdeTexto(FechaOpcion());
    if (!inicioCmp->isEnabled() && desde && *inicio < *desde) return rechazar(FechaOpcion(), campana_ - 1);
    if (*inicio > QDate(campana_, 12, 31)) return rechazar(FechaOpcion(), campana_);
  } else {
    return false;
  }
  const InteresDemora r = CalcularInteresDemora(campana_, Importe(cTxCmp(campo)), *inicio, *hasta, ingresar);
  cLbDias(fila)->setText(FormatoImporte(Currency(r.dias)).section(QLatin1Char(','), 0, 0));
  resultado->setText(FormatoImporte(r.interes));
  return true;
}

void CalculadoraInteresesDemora::cCmOp_Click(int indice) {
  if (indice != 0) {
    reject();
    return;
  }
  if (cTxCmp(3)->text().trimmed().isEmpty() || cTxCmp(8)->text().trimmed().isEmpty()) {
    Info(QStringLiteral("Se ha de informar la fecha de inicio."));
    return;
  }
  if (cTxCmp(kFin)->text().trimmed().isEmpty()) {
    Info(QStringLiteral("Se ha de informar la fecha final."));
    return;
  }
  Currency intereses, importes;
  for (const int* f : kFilas) {
    intereses = intereses + Importe(cTxCmp(f[3])) + Importe(cTxCmp(f[4]));
    importes = importes + Importe(cTxCmp(f[0])) + Importe(cTxCmp(f[1]));
  }
  // Eleven integer digits, as the fields they go to.
  const Currency tope = Currency::DesdeUnidades(100000000000LL);
  if (intereses >= tope || importes >= tope) {
    MsgBox(QStringLiteral("El valor numérico para este campo es demasiado grande."), mb::Exclamacion, kInformacion);
    return;
  }
  if (QLineEdit* c = vex::Cmp(pendientes_, 10)) FijarTexto(*c, FormatoImporte(intereses));
  if (QLineEdit* c = vex::Cmp(pendientes_, 9)) FijarTexto(*c, FormatoImporte(importes));
  // Left clean, leaving the row would silently drop the interest just worked out.
  MarcarModificado(pendientes_, true);
  accept();
}

}  // namespace vex
