// The staff and tables regularisation dialogs of the modules form. Neither touches a table:
// they read their inputs from hidden fields of the form and write the results and the inputs
// back into its fields, which the form saves with the row.
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <limits>

#include "calc/core/ley.h"
#include "editions/edicion.h"
#include "entry/engine/campos.h"
#include "entry/engine/edicion_campo.h"
#include "entry/engine/estado_mnt.h"
#include "entry/sections/modulos.h"
#include "platform/base/importes.h"
#include "platform/base/texto_es.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/colores.h"

namespace vex {

namespace {

const LeyEntradaModulos& LeyModulos() {
  static const LeyEntradaModulos vacia;
  const Ley* ley = LeyDeEjercicio(EdicionActual().ejercicio);
  return ley ? ley->entradaModulos : vacia;
}

Currency ImporteTexto(const QString& texto) {
  const QString t = texto.trimmed();
  return t.isEmpty() ? Currency() : NumeroTecleado(t).value_or(Currency());
}

Currency ImporteDe(const QLineEdit* c) { return c ? ImporteTexto(c->text()) : Currency(); }

long long EnteroDe(const QLineEdit* c) { return static_cast<long long>(std::trunc(ImporteDe(c).ADouble())); }

// An amount as plain text: no thousands grouping, a decimal comma only when it has decimals.
QString TextoPlano(Currency c) {
  QString t = FormatoNumero(c, u"0.0000");
  while (t.endsWith(u'0')) t.chop(1);
  if (t.endsWith(u',')) t.chop(1);
  return t;
}

// Cut (not rounded) to two decimals.
Currency Truncar2(double v) { return TruncarCentimos(v); }

void PonerTexto(QWidget& f, int i, const QString& t) {
  if (QLineEdit* c = Cmp(f, i)) FijarTexto(*c, t);
}

// The hidden fields of the form with a staff module's inputs: hours at 100 %, 60 %, 40 %, the
// year before's staff and the agreed hours.
constexpr int kOcultosModulo1[5] = {55, 56, 57, 58, 59};
constexpr int kOcultosModulo2[5] = {60, 61, 62, 63, 64};
// The dialog's fields for them.
constexpr int kCamposPerAsa[5] = {0, 2, 4, 6, 7};

}  // namespace

// ---- RegulaPerAsa ----

RegulaPerAsa::RegulaPerAsa(Modulos& modulos, int modo, const QString& rendimientoUnidad)
    : DialogoDetalle(QStringLiteral("RegulaPerAsa"), QStringLiteral("Regularización Personal Asalariado"), modulos,
                     false),
      modulos_(modulos),
      modo_(modo) {
  setProperty("Tag", QString::number(modo));
  // The inputs at the left under their heading, the results at the right under theirs.
  constexpr int kEtiqueta = 190, kX = 8 + kEtiqueta + 6, kAncho = 96, kFila = 28, kArriba = 32;
  constexpr int kResultados = kX + kAncho + 24, kRotuloResultado = 190;
  const struct {
    int x, ancho;
    const char* texto;
  } cabeceras[2] = {{8, kX + kAncho - 8, "Número de horas"},
                    {kResultados, kRotuloResultado + 6 + kAncho, "Resultados"}};
  for (int j = 0; j < 2; ++j) {
    auto* lb = new QLabel(QString::fromUtf8(cabeceras[j].texto), this);
    lb->setObjectName(QStringLiteral("LbCabecera_") + QString::number(j));
    lb->setGeometry(cabeceras[j].x, 8, cabeceras[j].ancho, 18);
    lb->setAlignment(Qt::AlignCenter);
    lb->setAutoFillBackground(true);
  }
  const struct {
    int campo;
    const char* rotulo;
  } campos[] = {{0, "Mayores 19 años"},
                {2, "Menores 19 años"},
                {4, "Cont.form./Apren."},
                {6, "Personal asalariado año anterior"},
                {7, "Horas según convenio"},
                {8, "Rendimiento de la unidad"}};
  int fila = 0;
  for (const auto& c : campos) {
    QLineEdit* e =
        CrearCampo(c.campo, QRect(kX, kArriba + fila * kFila, kAncho, 22), QString::fromUtf8(c.rotulo), kEtiqueta);
    e->setAlignment(Qt::AlignRight);
    ++fila;
  }
  // Kept beside the hours, with no part in the calculation.
  for (int i : {1, 3, 5}) CrearCampo(i, QRect(0, 0, kAncho, 22))->hide();
  const auto resultado = [&](const char* nombre, const char* rotulo, int f) {
    auto* cap = new QLabel(QString::fromUtf8(rotulo), this);
    cap->setObjectName(QStringLiteral("Lb") + QString::fromLatin1(nombre) + QStringLiteral("_Rotulo"));
    cap->setGeometry(kResultados, kArriba + f * kFila, kRotuloResultado, 22);
    cap->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* lb = new QLabel(QStringLiteral("0,00"), this);
    lb->setObjectName(QStringLiteral("Lb") + QString::fromLatin1(nombre));
    lb->setGeometry(kResultados + kRotuloResultado + 6, kArriba + f * kFila, kAncho, 22);
    lb->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lb->setAutoFillBackground(true);
    return lb;
  };
  lbActual_ = resultado("PerAsaAct", "Personal asalariado año actual", 1);
  lbIncentivo_ = resultado("Incen", "Incentivos al empleo", 3);
  lbRUni_ = new QLabel(rendimientoUnidad, this);
  lbRUni_->setObjectName(QStringLiteral("LbRUni"));
  lbRUni_->hide();
  for (int i = 0; i <= 8; ++i)
    if (QLineEdit* c = Cmp(i))
      connect(c, &QLineEdit::textChanged, this, [this] {
        if (!sinCalculo_) Recalcular();
      });
  Ajustar(kResultados + kRotuloResultado + 6 + kAncho + 12, kArriba + 7 * kFila);
}

void RegulaPerAsa::DefinirCampos() {
  static const char* const columnas[9] = {"HorasNormales", "", "Horas60", "", "Horas40", "", "ANumPerAnoAnterior",
                                          "HorasConvenio", "RendimientoUnidad"};
  for (int i = 0; i <= 8; ++i)
    DefinirCampo(*this, i, i, QString::fromLatin1(columnas[i]), i == 6 || i == 8 ? QStringLiteral("D1102")
                                                                                 : QStringLiteral("n07"),
                 QStringLiteral("@"));
}

Currency RegulaPerAsa::CampoPadre(int indice) const { return ImporteDe(vex::Cmp(modulos_, indice)); }

void RegulaPerAsa::AlActivar() {
  for (int j = 0; j < 2; ++j)
    if (QWidget* lb = findChild<QWidget*>(QStringLiteral("LbCabecera_") + QString::number(j))) {
      FijarColorTexto(*lb, ColorBlanco);
      FijarColorFondo(*lb, ColorTema1);
    }
  sinCalculo_ = true;
  PonerTexto(*this, 8, TextoPlano(ImporteTexto(lbRUni_->text())));
  const int* ocultos = modo_ == 3 ? kOcultosModulo2 : kOcultosModulo1;
  for (int k = 0; k < 5; ++k) PonerTexto(*this, kCamposPerAsa[k], TextoPlano(CampoPadre(ocultos[k])));
  if (const QLineEdit* c = Cmp(7); c && (c->text().trimmed().isEmpty() || c->text().trimmed() == QLatin1String("0")))
    PonerTexto(*this, 7, QString::number(LeyModulos().horasConvenio));
  sinCalculo_ = false;
  Recalcular();
}

void RegulaPerAsa::Cmp_KeyPress(int indice, int& caracter) {
  if (caracter == 13) {
    caracter = 0;
    return;
  }
  if (indice == 6 || indice == 8) {
    const QLineEdit* c = Cmp(indice);
    FiltrarTeclaDecimal(c ? c->text() : QString(), caracter);
  } else {
    FiltrarTeclaEntero(caracter);
  }
}

double RegulaPerAsa::AplicarEscala(const LeyEntradaModulos& ley, double unidades) {
  double suma = 0, desde = 0;
  for (int i = 0; i < 5; ++i) {
    const double hasta = i < 4 ? ley.escala[i].hasta : std::numeric_limits<double>::infinity();
    if (unidades > desde) suma += (std::min(unidades, hasta) - desde) * ley.escala[i].tasa;
    desde = hasta;
  }
  return suma;
}

bool RegulaPerAsa::UnidadesActuales() {
  const long long convenio = EnteroDe(Cmp(7));
  if (convenio == 0) return false;
  const LeyEntradaModulos& ley = LeyModulos();
  const Currency ponderadas = ImporteDe(Cmp(0)) + Currency::DesdeDouble(ImporteDe(Cmp(2)) * ley.pesoMenores) +
                              Currency::DesdeDouble(ImporteDe(Cmp(4)) * ley.pesoFormacion);
  actual_ = Truncar2(Currency::DesdeDouble(ponderadas.ADouble() / double(convenio)).ADouble());
  lbActual_->setText(TextoPlano(actual_));
  return true;
}

void RegulaPerAsa::RegularizacionPerAsa() {
  if (!UnidadesActuales()) return;
  const LeyEntradaModulos& ley = LeyModulos();
  anterior_ = ImporteDe(Cmp(6));
  const Currency rendimiento = ImporteDe(Cmp(8));
  const Currency incremento = actual_ - anterior_;
  if (incremento > Currency())
    incentivo_ = RedondearImporte(
        (Currency::DesdeDouble(incremento * ley.incremento) + Currency::DesdeDouble(AplicarEscala(ley, anterior_.ADouble())))
            .ADouble() *
        rendimiento.ADouble());
  else
    incentivo_ = RedondearImporte(rendimiento.ADouble() * AplicarEscala(ley, actual_.ADouble()));
  lbIncentivo_->setText(FormatoNumero(incentivo_, u"#,##0.00"));
}

void RegulaPerAsa::RegularizacionPerAsaEsp(int modulo) {
  if (!UnidadesActuales()) return;
  const LeyEntradaModulos& ley = LeyModulos();
  anterior_ = ImporteDe(Cmp(6)) + CampoPadre(modulo == 1 ? 63 : 58);
  const Currency u1 = modulo == 1 ? actual_ : CampoPadre(14);
  const Currency u2 = modulo == 2 ? actual_ : CampoPadre(15);
  const Currency total = u1 + u2;
  const Currency incremento = total - anterior_;
  const double factor = incremento > Currency() ? incremento * ley.incremento + AplicarEscala(ley, anterior_.ADouble())
                                                : AplicarEscala(ley, total.ADouble());
  // No staff at all: no incentive, and no division by zero.
  const double divisor = total == Currency() ? 1.0 : total.ADouble();
  incentivo_ = Currency::DesdeDouble(factor * u1.ADouble() / divisor * CampoPadre(21).ADouble() +
                                     factor * u2.ADouble() / divisor * CampoPadre(22).ADouble());
  lbIncentivo_->setText(FormatoNumero(incentivo_, u"#,##0.00"));
}

void RegulaPerAsa::Recalcular() {
  if (modo_ == 1) RegularizacionPerAsa();
  else RegularizacionPerAsaEsp(modo_ == 2 ? 1 : 2);
}

void RegulaPerAsa::CmOp_Click(int indice) {
  if (indice != 1) {
    DialogoDetalle::CmOp_Click(indice);
    return;
  }
  PonerTexto(modulos_, 40, FormatoNumero(incentivo_, u"#,##0.00"));
  const Currency unidades = ImporteTexto(lbActual_->text());
  PonerTexto(modulos_, modo_ == 3 ? 15 : 14, FormatoNumero(unidades, u"#,##0.00"));
  FijarTagDe(modulos_, QStringLiteral("LbVEX"), QStringLiteral("0"));
  const int* ocultos = modo_ == 3 ? kOcultosModulo2 : kOcultosModulo1;
  for (int k = 0; k < 5; ++k) {
    const QLineEdit* c = Cmp(kCamposPerAsa[k]);
    QString t = c ? c->text() : QString();
    if (k == 3 && modo_ != 3 && ImporteTexto(t) == Currency()) t = QStringLiteral("0");
    PonerTexto(modulos_, ocultos[k], t);
  }
  FijarTagDe(modulos_, QStringLiteral("LbVEX"), QStringLiteral("1"));
  // Written values are the row's changes: leaving the form must offer to save them.
  MarcarModificado(modulos_, true);
  accept();
}

// ---- RegulaMesas ----

RegulaMesas::RegulaMesas(Modulos& modulos)
    : DialogoDetalle(QStringLiteral("RegulaMesas"), QStringLiteral("MESAS"), modulos, false), modulos_(modulos) {
  constexpr int kEtiqueta = 120, kX = 8 + kEtiqueta + 6, kAncho = 70, kFila = 28;
  const char* rotulos[3] = {"Capacidad", "Número de mesas", "Número de días"};
  for (int i = 0; i < 3; ++i) {
    QLineEdit* c = CrearCampo(i, QRect(kX, 10 + i * kFila, kAncho, 22), QString::fromUtf8(rotulos[i]), kEtiqueta);
    c->setAlignment(Qt::AlignRight);
    connect(c, &QLineEdit::textChanged, this, [this] {
      if (!sinCalculo_) CalculaUni();
    });
  }
  // The units at the right of the inputs, under their caption.
  constexpr int kUnidades = kX + kAncho + 24;
  auto* cap = new QLabel(QStringLiteral("Unidades"), this);
  cap->setObjectName(QStringLiteral("LbUnidades"));
  cap->setGeometry(kUnidades, 10, 90, 22);
  cap->setAlignment(Qt::AlignCenter);
  lbUnidades_ = new QLabel(QStringLiteral("0,00"), this);
  lbUnidades_->setObjectName(QStringLiteral("LbIncen"));
  lbUnidades_->setGeometry(kUnidades, 10 + kFila, 90, 22);
  lbUnidades_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lbUnidades_->setAutoFillBackground(true);
  Ajustar(std::max(kUnidades + 90 + 12, 240), 10 + 3 * kFila);
}

void RegulaMesas::DefinirCampos() {
  static const char* const columnas[3] = {"CapacidadMesas", "NumeroMesas", "DiasMesas"};
  for (int i = 0; i < 3; ++i)
    DefinirCampo(*this, i, i, QString::fromLatin1(columnas[i]), QStringLiteral("n03"), QStringLiteral("@"));
}

void RegulaMesas::AlActivar() {
  sinCalculo_ = true;
  for (int i = 0; i < 3; ++i) PonerTexto(*this, i, QString::number(EnteroDe(vex::Cmp(modulos_, 65 + i))));
  if (Cmp(2)->text() == QLatin1String("0")) PonerTexto(*this, 2, QString::number(EnteroDe(vex::Cmp(modulos_, 68))));
  if (Cmp(2)->text() == QLatin1String("0")) PonerTexto(*this, 2, QString::number(LeyModulos().diasEjercicio));
  sinCalculo_ = false;
  CalculaUni();
}

void RegulaMesas::Cmp_KeyPress(int, int& caracter) {
  if (caracter == 13) {
    caracter = 0;
    return;
  }
  FiltrarTeclaEntero(caracter);
}

void RegulaMesas::CalculaUni() {
  const LeyEntradaModulos& ley = LeyModulos();
  const long long capacidad = EnteroDe(Cmp(0)), mesas = EnteroDe(Cmp(1)), dias = EnteroDe(Cmp(2));
  const int plazas = ley.plazasMesa > 0 ? ley.plazasMesa : 1;
  Currency unidades = Currency::DesdeDouble(double(capacidad) / plazas * double(mesas));
  if (dias > 0 && dias != ley.diasEjercicio && ley.diasEjercicio > 0) {
    // Single precision, as the declaration's figures were worked out.
    const float prorrateo = float(unidades.ADouble()) * (float(dias) / float(ley.diasEjercicio));
    unidades = Currency::DesdeDouble(std::floor(prorrateo * 100.0f) / 100.0);
  }
  lbUnidades_->setText(FormatoNumero(unidades, u"#,##0.00"));
}

QString RegulaMesas::TextoUnidades() const { return lbUnidades_->text(); }

void RegulaMesas::CmOp_Click(int indice) {
  if (indice != 1) {
    DialogoDetalle::CmOp_Click(indice);
    return;
  }
  FijarTagDe(modulos_, QStringLiteral("LbVEX"), QStringLiteral("1"));
  PonerTexto(modulos_, 17, lbUnidades_->text());
  FijarTagDe(modulos_, QStringLiteral("LbVEX"), QStringLiteral("0"));
  for (int i = 0; i < 3; ++i) {
    const QLineEdit* c = Cmp(i);
    PonerTexto(modulos_, 65 + i, c ? c->text() : QString());
  }
  FijarTagDe(modulos_, QStringLiteral("LbVEX"), QStringLiteral("1"));
  MarcarModificado(modulos_, true);
  accept();
}

}  // namespace vex
