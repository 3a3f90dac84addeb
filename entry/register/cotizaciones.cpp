/*
 * Edits the twelve monthly contributions and activity months of a taxpayer and spouse, in one
 * joint form or in one-person variants that also work out a child's maternity or nursery
 * deduction. The constructor builds both halves and opens the table; PresentarCot then finds or
 * adds the row of the code and loads it. While it loads, presentado_ keeps the field changes
 * quiet; later changes apply the answers' rules and recompute through Totales, which each variant
 * replaces. Accepting validates, stores the row, and in the variants returns the results to the
 * family form. All forms work on the same row, so an amount typed in one appears in the others.
 */
#include "entry/register/cotizaciones.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "calc/core/deducciones_cuota.h"
#include "calc/core/ley.h"
#include "editions/edicion.h"
#include "entry/engine/campos.h"
#include "entry/engine/edicion_campo.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/entrada_abierta.h"
#include "entry/engine/listas.h"
#include "entry/engine/secciones.h"
#include "entry/register/mas_datos.h"
#include "entry/register/miembros_uf.h"
#include "entry/register/selectores.h"
#include "platform/base/error.h"
#include "platform/base/informe_errores.h"
#include "platform/base/texto_es.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/colores.h"
#include "shell/consultas.h"

namespace vex {

namespace {

const QString kTabla = QStringLiteral("Cotizaciones");
const QString kSi = QStringLiteral("Sí");
// Compared letter by letter with the answer fields. "No" is the answer that opens the monthly
// amounts or boxes; an empty answer keeps them closed just as "Sí" does.
const QString kNo = QStringLiteral("No");
const char* const kMeses[12] = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                                "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};

// Geometry of one person's half, in pixels from its left edge.
constexpr int kAncho = 420, kAlto = 22, kFila = 24;
constexpr int kXImporte = 96, kXActividad = 214, kXGuarderia = 300;

// Month 3 gives "03", the ending of columns such as "ImporteDec03".
QString DosCifras(int mes) { return QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')); }

// A form or field that does not exist reads as an empty text, which ImporteCotizacion counts as
// zero.
QString Texto(const QWidget* f, int i) {
  const QLineEdit* c = f ? vex::Cmp(*f, i) : nullptr;
  return c ? c->text() : QString();
}

}  // namespace

// The result is indexed by month number, 1 to 12. For a birth in May 2020: 2020 gives May to
// December, 2021 and 2022 the whole year, and 2023 January to April, or January to September for
// the nursery. Without a date no month counts.
MesesAnio MesesElegibles(const std::optional<QDate>& fecha, int ejercicio, bool guarderia) {
  MesesAnio r{};
  if (!fecha) return r;
  const int anios = ejercicio - fecha->year(), mes = fecha->month();
  // The range starts out empty, so a year before the birth or past the third one leaves all months
  // false. A January birth also gives none in the third year, except for the nursery.
  int desde = 1, hasta = 0;
  if (anios == 0)
    desde = mes, hasta = 12;
  else if (anios == 1 || anios == 2)
    hasta = 12;
  // The third year: the months before the third birthday; the nursery increase
  // also covers the school year's start (to September).
  else if (anios == 3)
    hasta = guarderia ? std::max(9, mes - 1) : mes - 1;
  for (int m = desde; m <= hasta; ++m) r[std::size_t(m)] = true;
  return r;
}

// The zero in front lets an amount typed as ",50" be read as 0,50. A text that is still not a
// number counts as zero.
Currency ImporteCotizacion(const QString& texto) {
  if (texto.trimmed().isEmpty()) return {};
  return ImporteDesdeTexto(QString(QStringLiteral("0") + texto).trimmed()).value_or(Currency());
}

// ---- The shared form ----

const Cotizaciones::Persona& Cotizaciones::De(QChar letra) {
  // The field numbers of each person: the declarant's amounts run from 2 to 13 and the spouse's
  // from 16 to 27, with the activity answer, name and nursery expenses from 28 on. A letter other
  // than C gets the declarant, so callers that must refuse others test the letter first.
  static const Persona declarante{u'D', 0, 1, 2, 28, 30, 32, "Dec"};
  static const Persona conyuge{u'C', 14, 15, 16, 29, 31, 33, "Con"};
  return letra == u'C' ? conyuge : declarante;
}

Cotizaciones::Cotizaciones(QWidget& padre)
    : Cotizaciones(QStringLiteral("Cotizaciones"), QStringLiteral("Cotizaciones"), padre, {}, Variante::Ambos) {}

Cotizaciones::Cotizaciones(const QString& nombre, const QString& titulo, QWidget& padre, const QString& quien,
                           Variante variante)
    : DialogoDetalle(nombre, titulo, padre, false), quien_(quien), variante_(variante) {
  // Only the first letter of the text says whose half is meant. An empty text gives a null letter:
  // no half is shown and the totals stay at zero.
  if (variante_ != Variante::Ambos) letra_ = quien_.isEmpty() ? QChar() : quien_.at(0).toUpper();
  codigo_ = CodigoEntrada(Mnt());
  Construir();
  // False when the table or its index could not be opened; Abrir then does not show the form.
  abierta_ = AbrirTablas();
}

Cotizaciones::~Cotizaciones() = default;

QCheckBox* Cotizaciones::Actividad(QChar persona, int mes) const {
  return findChild<QCheckBox*>(QStringLiteral("cChEA") + De(persona).sufijo + u'_' + QString::number(mes));
}
// Null in the forms other than the nursery one, as they have no such boxes.
QCheckBox* Cotizaciones::Guarderia(QChar persona, int mes) const {
  return findChild<QCheckBox*>(QStringLiteral("cChMG") + De(persona).sufijo + u'_' + QString::number(mes));
}
QLabel* Cotizaciones::Total(const QString& nombre) const { return findChild<QLabel*>(nombre); }

// Both halves are built in every variant, because the row is read and stored for both persons. In
// the one-person forms they lie on top of each other and PresentarCot shows only one.
void Cotizaciones::Construir() {
  const bool ambos = variante_ == Variante::Ambos;
  ConstruirMitad(De(u'D'), 0);
  ConstruirMitad(De(u'C'), ambos ? kAncho : 0);
  const bool guarderia = variante_ == Variante::Guarderia;
  // The first free line under the halves: twelve month rows and the total make 13 rows of 24, so y
  // is 10 + 150 + 312 + 12 = 484, or 534 with the nursery's extra 50.
  int y = 10 + 150 + (guarderia ? 50 : 0) + 13 * kFila + 12;
  const int ancho = ambos ? 2 * kAncho : kAncho;
  if (!ambos) {
    const char* titulo = guarderia ? "Total deducción por guarderías" : "Total deducción por maternidad";
    CrearEtiqueta(this, QStringLiteral("LbTotalVariante"), QString::fromUtf8(titulo), QRect(12, y, 200, kAlto));
    QLabel* total = CrearEtiqueta(this, guarderia ? QStringLiteral("LbTotGuar") : QStringLiteral("LbTotMat"),
                                  QStringLiteral("0,00"), QRect(kXImporte + 120, y, 100, kAlto), true,
                                  Qt::AlignRight | Qt::AlignVCenter);
    total->setFrameShape(QFrame::Panel);
    total->setAutoFillBackground(true);
    y += kFila + 8;
  }
  if (QPushButton* b = CmOp(1)) b->setGeometry(ancho - 112, y, 100, 26);
  if (QPushButton* b = CmOp(0)) b->setGeometry(ancho - 218, y, 100, 26);
  // The filter lets eventFilter close the open value list when a button takes the focus.
  for (int i = 0; i < 2; ++i)
    if (QPushButton* b = CmOp(i)) b->installEventFilter(this);
  resize(ancho, y + 36);
}

// One person's controls in tab order: NIF and name, the contributions answer,
// the twelve amounts, the activity answer and the activity boxes (the nursery
// expenses first and the nursery boxes last in the nursery form).
void Cotizaciones::ConstruirMitad(const Persona& p, int x) {
  // Every control of the half has to be added to this list, since PresentarCot hides and shows the
  // halves through it. One left out would stay visible over the other person's.
  QList<QWidget*>& mitad = mitades_[p.letra == u'C' ? 1 : 0];
  const QString n = QString::number(p.letra == u'C' ? 1 : 0);
  const bool guarderia = variante_ == Variante::Guarderia;
  auto* marco = new Shape(this);
  marco->setObjectName((variante_ == Variante::Ambos ? QStringLiteral("Shape1_") : QStringLiteral("cFr_")) + n);
  const int yMeses = 10 + 150 + (guarderia ? 50 : 0);
  marco->setGeometry(x + 4, 4, kAncho - 8, yMeses + 13 * kFila);
  mitad << marco;
  auto etiqueta = [&](const QString& nombre, const char* texto, const QRect& g, bool negrita = false) {
    QLabel* lb = CrearEtiqueta(this, nombre, QString::fromUtf8(texto), g, negrita);
    mitad << lb;
    return lb;
  };
  auto campo = [&](int i, const QRect& g) {
    QLineEdit* c = CrearCampo(i, g);
    mitad << c;
    return c;
  };
  auto casilla = [&](const QString& nombre, const QRect& g) {
    auto* ch = new QCheckBox(this);
    ch->setObjectName(nombre);
    ch->setGeometry(g);
    ch->installEventFilter(this);
    mitad << ch;
    return ch;
  };
  const QString sufijo = QString::fromLatin1(p.sufijo);
  // The captions of the spouse's half are Lb_1 and Lb_18 .. Lb_33, as the
  // classic form named them.
  int lbConyuge = 18;
  // The spouse's number grows with each call, so the order of the calls fixes the names: in the
  // joint form the NIF caption is Lb_18 and the question Lb_19. SinConyuge finds the captions by
  // these numbers.
  auto nombreLb = [&](const char* propio) {
    return p.letra == u'C' ? QStringLiteral("Lb_") + QString::number(lbConyuge++)
                           : QString::fromLatin1(propio) + sufijo;
  };
  etiqueta(p.letra == u'C' ? QStringLiteral("Lb_1") : QStringLiteral("Lb_0"),
           p.letra == u'C' ? "Cónyuge" : "Declarante", QRect(x + 12, 10, 200, kAlto), true);
  etiqueta(nombreLb("LbNif"), "NIF", QRect(x + 12, 38, 40, kAlto));
  campo(p.nif, QRect(x + 56, 38, 96, kAlto));
  campo(p.nombre, QRect(x + 158, 38, kAncho - 174, kAlto));
  if (guarderia) {
    etiqueta(nombreLb("LbGastos"), "Importe guarderías", QRect(x + 12, 142, 150, kAlto));
    campo(p.gastos, QRect(x + 166, 142, 100, kAlto));
  }
  QLabel* pregunta = etiqueta(nombreLb("LbPregunta"),
                              "Si el importe de las cotizaciones son superiores a 100 euros "
                              "en todos los meses marque SI  .....",
                              QRect(x + 12, 66, kAncho - 90, 40));
  pregunta->setWordWrap(true);
  campo(p.respuesta, QRect(x + kAncho - 72, 72, 56, kAlto));
  etiqueta(nombreLb("LbActividad"), "Todos los meses del año ha ejercido actividad",
           QRect(x + 12, 112, kAncho - 90, kAlto));
  etiqueta(nombreLb("LbImportes"), "Importe", QRect(x + kXImporte, yMeses - 24, 100, kAlto));
  etiqueta(nombreLb("LbMesesAct"), "Actividad", QRect(x + kXActividad - 20, yMeses - 24, 80, kAlto));
  if (guarderia) {
    QLabel* lb = etiqueta(nombreLb("LbMesesGuar"), "Marcar los meses que ha estado en la guardería",
                          QRect(x + kXGuarderia - 20, yMeses - 70, 120, 44));
    lb->setWordWrap(true);
  }
  for (int m = 1; m <= 12; ++m) {
    const int y = yMeses + (m - 1) * kFila;
    etiqueta(p.letra == u'C' ? QStringLiteral("LbMesC_") + QString::number(m)
                             : QStringLiteral("LbMesD_") + QString::number(m),
             kMeses[m - 1], QRect(x + 12, y, 80, kAlto));
    // The twelve amounts have consecutive numbers: the spouse's March is field 16 + 2 = 18.
    campo(p.importe + m - 1, QRect(x + kXImporte, y, 100, kAlto));
  }
  etiqueta(nombreLb("LbTotal"), "Total", QRect(x + 12, yMeses + 12 * kFila, 80, kAlto));
  QLabel* total =
      CrearEtiqueta(this, p.letra == u'C' ? QStringLiteral("LbTotC") : QStringLiteral("LbTotD"), QStringLiteral("0,00"),
                    QRect(x + kXImporte, yMeses + 12 * kFila, 100, kAlto), false, Qt::AlignRight | Qt::AlignVCenter);
  total->setFrameShape(QFrame::Panel);
  total->setAutoFillBackground(true);
  mitad << total;
  campo(p.actividad, QRect(x + kAncho - 72, 112, 56, kAlto));
  for (int m = 1; m <= 12; ++m)
    casilla(QStringLiteral("cChEA") + sufijo + u'_' + QString::number(m),
            QRect(x + kXActividad, yMeses + (m - 1) * kFila, 22, kAlto));
  if (guarderia)
    for (int m = 1; m <= 12; ++m)
      casilla(QStringLiteral("cChMG") + sufijo + u'_' + QString::number(m),
              QRect(x + kXGuarderia, yMeses + (m - 1) * kFila, 22, kAlto));
  // The search covers the whole dialog, so the second half's pass meets the first half's fields
  // again. The property keeps them from being connected twice, which would run Cmp_Change twice
  // for one change.
  for (QLineEdit* c : findChildren<QLineEdit*>())
    if (const int i = IndiceCampo(*c); i >= 0 && !c->property("conectado").toBool()) {
      c->setProperty("conectado", true);
      connect(c, &QLineEdit::textChanged, this, [this, i] { Cmp_Change(i); });
    }
  // Unlike Cmp_Change, these connections do not look at presentado_, so a box that changes while
  // the row is loading already recomputes the totals.
  for (int m = 1; m <= 12; ++m) {
    const QChar letra = p.letra;
    if (QCheckBox* ch = Actividad(letra, m)) connect(ch, &QCheckBox::toggled, this, [this, letra] { Totales(letra); });
    if (QCheckBox* ch = Guarderia(letra, m)) connect(ch, &QCheckBox::toggled, this, [this, letra] { Totales(letra); });
  }
}

// Ties each field number to its column, whose name is built from the person's ending and the
// month, as in "ImporteCon07". The nursery expenses are defined only in the nursery form, the one
// that has those fields.
void Cotizaciones::DefinirCampos() {
  const QString respuesta = QStringLiteral("****03||") + ListaValores(QStringLiteral("SINO"));
  const QString sinLista = QStringLiteral("@");
  for (QChar letra : {QChar(u'D'), QChar(u'C')}) {
    const Persona& p = De(letra);
    const QString s = QString::fromLatin1(p.sufijo);
    DefinirCampo(*this, p.nif, p.nif, letra == u'C' ? QStringLiteral("NifConyuge") : QStringLiteral("NifDeclarante"),
                 QStringLiteral("A09  "), sinLista);
    DefinirCampo(*this, p.respuesta, p.respuesta, QStringLiteral("MesesCompletos") + s, QStringLiteral("LA2  "),
                 respuesta);
    for (int m = 1; m <= 12; ++m)
      DefinirCampo(*this, p.importe + m - 1, p.importe + m - 1, QStringLiteral("Importe") + s + DosCifras(m),
                   QStringLiteral("D1102"), sinLista);
    DefinirCampo(*this, p.actividad, p.actividad, QStringLiteral("EjerActCompletos") + s, QStringLiteral("LA2  "),
                 respuesta);
    DefinirCampo(*this, p.nombre, p.nombre, letra == u'C' ? QStringLiteral("NombreC") : QStringLiteral("NombreD"),
                 QStringLiteral("A99  "), sinLista);
    if (variante_ == Variante::Guarderia)
      DefinirCampo(*this, p.gastos, p.gastos, QStringLiteral("Guarderias") + s, QStringLiteral("D1102"), sinLista);
  }
  // Each form has only some of these labels; the others are skipped.
  for (const char* nombre : {"LbTotD", "LbTotC", "LbTotMat", "LbTotGuar"})
    if (QLabel* lb = Total(QString::fromLatin1(nombre))) {
      FijarColorFondo(*lb, ColorTema5);
      FijarColorTexto(*lb, ColorTexto);
    }
}

// The call returns a failure, so a true value means the step did not succeed. The table type and
// the index are both needed by the Seek calls in SituarFila and Grabar, and the index can only be
// set once the table is open.
bool Cotizaciones::AbrirTablas() {
  const QString rutina = QStringLiteral("AbrirTablas%()");
  if (EjecutarReintentando(
          objectName(), rutina, [this] { rs_ = BDRenta.OpenRecordset(kTabla, jet::dbOpenTable); }, kTabla))
    return false;
  return !EjecutarReintentando(
      objectName(), rutina, [this] { rs_.SetIndex(QStringLiteral("Principal")); }, kTabla);
}

// The code's row, added with the defaults of a new row when there is none (it
// stays even when the form is left without storing).
bool Cotizaciones::SituarFila(const QString& nifDeclarante, const QString& nifConyuge) {
  const auto fallo = EjecutarReintentando(
      objectName(), QStringLiteral("PresentarCot()"),
      [&] {
        // On a retry the row may still be in edit from the failed attempt; that edit is dropped
        // before searching again.
        if (rs_.EditMode() != jet::dbEditNone) rs_.CancelUpdate();
        rs_.Seek(QStringLiteral("="), {codigo_});
        if (!rs_.NoMatch()) return;
        rs_.AddNew();
        rs_.SetField(QStringLiteral("Codigo"), codigo_);
        // The defaults go in before the NIFs and the answers, so the values set below prevail.
        IniCamposEdicion(rs_);
        // Empty texts are Null: the columns hold no text of length zero.
        const auto texto = [](const QString& t) { return t.isEmpty() ? jet::Valor() : jet::Valor(t); };
        rs_.SetField(QStringLiteral("NifDeclarante"), texto(nifDeclarante));
        rs_.SetField(QStringLiteral("MesesCompletosDec"), jet::Valor());
        rs_.SetField(QStringLiteral("NifConyuge"), texto(nifConyuge));
        rs_.SetField(QStringLiteral("MesesCompletosCon"), jet::Valor());
        rs_.Update();
        // After adding a row DAO does not move to it, so it has to be searched for to become the
        // current one.
        rs_.Seek(QStringLiteral("="), {codigo_});
      },
      kTabla);
  // No half-made edit is left on the record set, which the form keeps open.
  if (fallo && rs_.EditMode() != jet::dbEditNone) rs_.CancelUpdate();
  return !fallo && !rs_.NoMatch();
}

// Loads in a fixed order: choose the visible half, take what the family form provides, find the
// row, read both persons, then apply the rules of their answers. The rules come last because they
// clear amounts and boxes the answers do not allow.
void Cotizaciones::PresentarCot() {
  // Switched off so that filling the fields does not run Cmp_Change for each one.
  presentado_ = false;
  const auto ficha = [this](int i) { return CampoEntrada(Mnt(), i); };
  const QString nifDeclarante = ficha(19);
  QString nif, apellido1, apellido2, nombre, validez, sexo;
  hayConyuge_ = ExisteConyuge(codigo_, nif, apellido1, apellido2, nombre, validez, sexo);
  if (!hayConyuge_) nif.clear();

  const bool ambos = variante_ == Variante::Ambos;
  // A letter other than D or C leaves both halves hidden.
  if (!ambos) {
    for (QList<QWidget*>& mitad : mitades_)
      for (QWidget* w : mitad) w->hide();
    if (letra_ == u'D' || letra_ == u'C') {
      setWindowTitle(windowTitle() + (letra_ == u'D' ? QStringLiteral(" - DECLARANTE") : QStringLiteral(" - CÓNYUGE")));
      for (QWidget* w : mitades_[letra_ == u'C' ? 1 : 0]) w->show();
    }
    AntesDeLeer();
  }

  if (SituarFila(nifDeclarante, nif)) {
    // The NIFs and names come from the taxpayer's data and not from the row, so a NIF corrected
    // there replaces the stored one on accepting. The names are only shown, since Grabar stops at
    // field 29.
    FijarTexto(*Cmp(0), nifDeclarante);
    FijarTexto(*Cmp(30), ficha(1) + u' ' + ficha(2) + QStringLiteral(", ") + ficha(3));
    FijarTexto(*Cmp(14), nif);
    // In the joint form without a spouse the name stays empty instead of showing a bare comma.
    if (hayConyuge_ || !ambos) FijarTexto(*Cmp(31), apellido1 + u' ' + apellido2 + QStringLiteral(", ") + nombre);
    LeerPersona(De(u'D'));
    LeerPersona(De(u'C'));
    ReglasPersona(De(u'D'));
    ReglasPersona(De(u'C'));
    if (ambos && !hayConyuge_) SinConyuge();
  }
  presentado_ = true;
  // The changes made while loading were ignored, so a variant works out its total once here. The
  // joint form has already done so through ReglasPersona.
  if (!ambos) {
    Totales(letra_);
    if (letra_ == u'D' || letra_ == u'C') {
      const Persona& p = De(letra_);
      if (QLineEdit* c = Cmp(variante_ == Variante::Guarderia ? p.gastos : p.respuesta)) c->setFocus();
    }
  }
  PunteroNormal();
}

// Reads one person's two answers, amounts and activity boxes from the current row; SituarFila must
// have found it. The zero put before a box's value makes an empty text read as 0, an unticked box.
void Cotizaciones::LeerPersona(const Persona& p) {
  const QString s = QString::fromLatin1(p.sufijo);
  for (int i : {p.respuesta, p.actividad})
    if (QLineEdit* c = Cmp(i)) CampoDesdeRegistro(*c, rs_);
  for (int m = 1; m <= 12; ++m) {
    if (QLineEdit* c = Cmp(p.importe + m - 1)) CampoDesdeRegistro(*c, rs_);
    if (QCheckBox* ch = Actividad(p.letra, m))
      ch->setChecked(Val(QStringLiteral("0") + rs_.Field(QStringLiteral("EjerAct") + s + DosCifras(m)).Texto()) != 0);
  }
}

// The person's fields follow the answers: the boxes only for "No" activity, the
// amounts only for "No" contributions (otherwise "0,00").
void Cotizaciones::ReglasPersona(const Persona& p) {
  // Applied in every form, to the hidden person too. The joint form adds up the amounts only for
  // "No"; with any other answer RespuestaImportes has already put "0,00" in the total.
  RespuestaActividad(p);
  const bool importes = Respuesta(p.respuesta, kNo);
  RespuestaImportes(p);
  if (importes && variante_ == Variante::Ambos) Totales(p.letra);
}

// Here si is true when the answer is "No". Any other answer, an empty one included, disables the
// twelve amounts and overwrites them with "0,00"; going back to "No" does not bring them back.
void Cotizaciones::RespuestaImportes(const Persona& p) {
  const bool si = Respuesta(p.respuesta, kNo);
  // The former value is kept and restored because this also runs during loading, when it is false.
  // Without the switch, clearing twelve amounts would add up the total twelve times.
  const bool antes = presentado_;
  presentado_ = false;
  for (int m = 0; m < 12; ++m)
    if (QLineEdit* c = Cmp(p.importe + m)) {
      c->setEnabled(si);
      if (!si) FijarTexto(*c, QStringLiteral("0,00"));
    }
  QLabel* total = Total(p.letra == u'C' ? QStringLiteral("LbTotC") : QStringLiteral("LbTotD"));
  if (total) {
    total->setEnabled(si);
    if (!si) total->setText(QStringLiteral("0,00"));
  }
  presentado_ = antes;
}

// Unticking a box emits its signal, so the totals follow by themselves. The ticks are lost, not
// remembered, when the answer leaves "No".
void Cotizaciones::RespuestaActividad(const Persona& p) {
  const bool si = Respuesta(p.actividad, kNo);
  for (int m = 1; m <= 12; ++m)
    if (QCheckBox* ch = Actividad(p.letra, m)) {
      ch->setEnabled(si);
      if (!si) ch->setChecked(false);
    }
}

// Without a spouse his half stays unavailable; his amounts still follow his
// answer.
void Cotizaciones::SinConyuge() {
  // Works on names and numbers: captions Lb_1, Lb_18 to Lb_33 and the months' are disabled, while
  // the declarant's Lb_0 falls outside that range.
  const Persona& p = De(u'C');
  for (QLabel* lb : findChildren<QLabel*>()) {
    const QString n = lb->objectName();
    if (n == QLatin1String("Lb_1") ||
        (n.startsWith(QLatin1String("Lb_")) && n.mid(3).toInt() >= 18 && n.mid(3).toInt() <= 33) ||
        n.startsWith(QLatin1String("LbMesC_")))
      lb->setEnabled(false);
  }
  for (int i : {p.nif, p.respuesta, p.actividad, p.nombre})
    if (QLineEdit* c = Cmp(i)) c->setEnabled(false);
  // Covers fields 14 to 27: the NIF, the answer and the twelve amounts. Only the colour changes
  // here; whether the amounts are enabled was decided by RespuestaImportes.
  for (int i = p.nif; i <= p.importe + 11; ++i)
    if (QLineEdit* c = Cmp(i)) FijarColorFondo(*c, ColorGris);
  for (int i : {p.actividad, p.nombre})
    if (QLineEdit* c = Cmp(i)) FijarColorFondo(*c, ColorGris);
  if (QLabel* total = Total(QStringLiteral("LbTotC"))) FijarColorFondo(*total, ColorGris);
  for (int m = 1; m <= 12; ++m)
    if (QCheckBox* ch = Actividad(u'C', m)) {
      ch->setEnabled(false);
      ch->setChecked(false);
    }
  if (auto* marco = findChild<Shape*>(QStringLiteral("Shape1_1"))) marco->FijarColorBorde(QColor(192, 192, 192));
}

// Sorts the change by field number. In the joint form a new answer needs no new sum, as the
// amounts are at zero either way: just cleared, or still cleared from before. In the variants the
// answer itself changes the deduction, so they recompute.
void Cotizaciones::Cmp_Change(int indice) {
  if (!presentado_) return;
  const Persona& d = De(u'D');
  const Persona& c = De(u'C');
  const bool variante = variante_ != Variante::Ambos;
  if (indice == d.respuesta || indice == c.respuesta) {
    const Persona& p = indice == d.respuesta ? d : c;
    RespuestaImportes(p);
    if (variante) Totales(p.letra);
  } else if (indice >= d.importe && indice < d.importe + 12) {
    Totales(u'D');
  } else if (indice >= c.importe && indice < c.importe + 12) {
    Totales(u'C');
  } else if (indice == d.actividad || indice == c.actividad) {
    const Persona& p = indice == d.actividad ? d : c;
    RespuestaActividad(p);
    if (variante) Totales(p.letra);
  } else if (variante_ == Variante::Guarderia && (indice == d.gastos || indice == c.gastos)) {
    Totales(indice == d.gastos ? u'D' : u'C');
  }
}

// The joint form's total: all twelve months, whatever the activity. An unreadable amount adds
// zero.
void Cotizaciones::Totales(QChar persona) {
  if (persona != u'D' && persona != u'C') return;
  const Persona& p = De(persona);
  Currency total;
  for (int m = 0; m < 12; ++m) total += ImporteCotizacion(Texto(this, p.importe + m));
  Mostrar(Total(persona == u'C' ? QStringLiteral("LbTotC") : QStringLiteral("LbTotD")), total);
}

// Stores both persons' data, the hidden half's included, in the row that SituarFila left in the
// table. True only when the update succeeded.
bool Cotizaciones::Grabar() {
  const auto fallo = EjecutarReintentando(
      objectName(), QStringLiteral("CmOp_Click()"),
      [this] {
        if (rs_.EditMode() != jet::dbEditNone) rs_.CancelUpdate();
        rs_.Seek(QStringLiteral("="), {codigo_});
        // The row existed when the form was loaded. If it has gone since, the save fails with
        // 3021, DAO's "no current record", instead of editing another row.
        if (rs_.NoMatch()) throw Error(3021, DescripcionError(3021));
        rs_.Edit();
        bool avisar = true;
        // Stops at 29: the names (30, 31) and the nursery expenses (32, 33) are not written here.
        // The expenses return to the family form through DevolverAlPadre.
        for (int i = 0; i <= 29; ++i)
          if (const QLineEdit* c = Cmp(i)) CampoToFichero(*c, rs_, avisar);
        for (QChar letra : {QChar(u'D'), QChar(u'C')})
          for (int m = 1; m <= 12; ++m) {
            const QCheckBox* ch = Actividad(letra, m);
            rs_.SetField(QStringLiteral("EjerAct") + De(letra).sufijo + DosCifras(m), ch && ch->isChecked() ? 1 : 0);
          }
        rs_.Update();
      },
      kTabla);
  if (fallo && rs_.EditMode() != jet::dbEditNone) rs_.CancelUpdate();
  return !fallo;
}

void Cotizaciones::CmOp_Click(int indice) {
  if (indice != 1) {
    DialogoDetalle::CmOp_Click(indice);
    return;
  }
  // A failed check or save leaves the form open and the family form untouched; the results are
  // handed over only after the row has been stored.
  if (!Validaciones() || !Grabar()) return;
  if (variante_ != Variante::Ambos) {
    DevolverAlPadre();
    // The child's row must be stored with what came back: leaving the family
    // form asks.
    MarcarModificado(Padre(), true);
  }
  accept();
}

bool Cotizaciones::eventFilter(QObject* objeto, QEvent* evento) {
  auto* ch = qobject_cast<QCheckBox*>(objeto);
  auto* boton = qobject_cast<QPushButton*>(objeto);
  // The fields' value list would otherwise stay open over the form when the focus goes to a box or
  // a button.
  if ((ch || boton) && evento->type() == QEvent::FocusIn)
    if (QWidget* ls = findChild<QListWidget*>(QStringLiteral("LsCmp"))) ls->hide();
  if (ch && evento->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(evento);
    int tecla = k->key();
    // Space and Tab keep their Qt meaning: tick the box and move the focus. Other keys go to
    // TeclaCasilla, and a key it changed or set to 0 is used up here.
    if (tecla != Qt::Key_Space && tecla != Qt::Key_Tab && tecla != Qt::Key_Backtab) {
      TeclaCasilla(*ch, tecla, k->modifiers());
      return tecla == 0 || tecla != k->key();
    }
  }
  return DialogoDetalle::eventFilter(objeto, evento);
}

// Enter on a December box goes on to the spouse's question or to "&Aceptar";
// never to a hidden or disabled control (then it stays).
void Cotizaciones::TeclaCasilla(QCheckBox& casilla, int& tecla, Qt::KeyboardModifiers estado) {
  const bool intro = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
  if (intro && casilla.objectName().endsWith(QLatin1String("_12"))) {
    QWidget* destino = CmOp(1);
    // Field 15 is the spouse's contributions answer, the first one to fill in on the other half of
    // the joint form.
    if (casilla.objectName() == QLatin1String("cChEADec_12") && variante_ == Variante::Ambos) destino = Cmp(15);
    if (destino && destino->isEnabled() && destino->isVisible()) destino->setFocus();
    tecla = 0;
    return;
  }
  TeclaMoverFoco(*this, tecla, estado);
}

// The date in the family form's field 33, the adoption, takes precedence over the one in field 5.
// With both empty, or a text that is not a date, there is none and no month is eligible.
std::optional<QDate> Cotizaciones::FechaHijo() const {
  const QString adopcion = TextoPadre(33).trimmed();
  const QString fecha = adopcion.isEmpty() ? TextoPadre(5).trimmed() : adopcion;
  return fecha.isEmpty() ? std::nullopt : FechaDesdeTexto(fecha);
}

int Cotizaciones::Ejercicio() const { return EdicionActual().ejercicio; }

// A year without a law gives zero, and so no maternity deduction.
Currency Cotizaciones::MesMaternidad() const {
  const Ley* ley = LeyDeEjercicio(Ejercicio());
  return ley ? ley->familia.maternidadMes : Currency();
}

QString Cotizaciones::TextoPadre(int campo) const { return Texto(&Padre(), campo); }

void Cotizaciones::EscribirPadre(int campo, const QString& texto) const {
  if (QLineEdit* c = vex::Cmp(Padre(), campo)) FijarTexto(*c, texto);
}

// The comparison is exact, so a half-typed answer is neither "Sí" nor "No".
bool Cotizaciones::Respuesta(int campo, const QString& texto) const { return Texto(this, campo) == texto; }

void Cotizaciones::Mostrar(QLabel* etiqueta, Currency importe) const {
  if (etiqueta) etiqueta->setText(FormatoNumero(importe, u"#,##0.00"));
}

// ---- Maternity ----

CotizacionesMat::CotizacionesMat(QWidget& miembros, const QString& quien)
    : Cotizaciones(QStringLiteral("CotizacionesMat"), QStringLiteral("Cotizaciones Maternidad"), miembros, quien,
                   Variante::Maternidad) {}

// The contributions of the months the child counts; each month with activity
// counts a month's deduction, up to those contributions (a year's deduction
// with contributions above the monthly amount every month).
void CotizacionesMat::Totales(QChar persona) {
  // With no valid person the result is set to zero explicitly, so DevolverAlPadre returns "0,00"
  // and 0 months rather than old values.
  if (Letra() != u'D' && Letra() != u'C') {
    meses_ = 0;
    Mostrar(Total(QStringLiteral("LbTotMat")), Currency());
    return;
  }
  if (persona != Letra()) return;  // the hidden person's boxes, set while loading
  const Persona& p = De(persona);
  const MesesAnio elegibles = MesesElegibles(FechaHijo(), Ejercicio(), false);
  const bool todoElAnio = Respuesta(p.actividad, QStringLiteral("Sí"));
  Currency total;
  int meses = 0;
  for (int m = 1; m <= 12; ++m) {
    // Amounts typed in months the child does not count are left out of the total shown and of the
    // limit; the nursery form adds all twelve.
    if (!elegibles[std::size_t(m)]) continue;
    total += ImporteCotizacion(Cmp(p.importe + m - 1)->text());
    const QCheckBox* ch = Actividad(persona, m);
    if (todoElAnio || (ch && ch->isChecked())) ++meses;
  }
  Mostrar(Total(persona == u'C' ? QStringLiteral("LbTotC") : QStringLiteral("LbTotD")), total);
  const Currency mes = MesMaternidad();
  // "Sí" has cleared the amounts, so their sum would limit the deduction to zero; twelve monthly
  // amounts stand in for it. With a monthly amount of 100, eight active months and 80 paid in
  // each, the deduction is the lesser of 800 and 640, so 640.
  const Currency tope = Respuesta(p.respuesta, QStringLiteral("Sí")) ? mes * 12 : total;
  meses_ = meses;
  Mostrar(Total(QStringLiteral("LbTotMat")), std::min(mes * meses, tope));
}

// Returns the deduction as shown to field 51 and the number of months counted to field 47. Both
// come from the last Totales.
void CotizacionesMat::DevolverAlPadre() {
  const QLabel* total = Total(QStringLiteral("LbTotMat"));
  EscribirPadre(51, total ? total->text() : QString());
  EscribirPadre(47, QString::number(meses_));
}

// ---- Nursery ----

CotizacionesGuar::CotizacionesGuar(QWidget& miembros, const QString& quien)
    : Cotizaciones(QStringLiteral("CotizacionesGuar"), QStringLiteral("Deducción por Guarderías"), miembros, quien,
                   Variante::Guarderia) {}

// The child's expenses and nursery months from the family form; in the year of
// the birth the months before it cannot be nursery months.
void CotizacionesGuar::AntesDeLeer() {
  // Runs before the row is read, so the visible person's expenses and nursery months come from the
  // family form and not from the contributions row.
  const QChar letra = Letra();
  if (letra != u'D' && letra != u'C') return;
  const Persona& p = De(letra);
  if (QLineEdit* c = Cmp(p.gastos)) FijarTexto(*c, TextoPadre(49));
  // The family form keeps the twelve nursery months in fields 84 to 95, so January is 83 + 1. An
  // empty field counts as not ticked.
  for (int m = 1; m <= 12; ++m)
    if (QCheckBox* ch = Guarderia(letra, m)) ch->setChecked(Val(QStringLiteral("0") + TextoPadre(83 + m)) != 0);
  const std::optional<QDate> fecha = FechaHijo();
  // For a child of May, January to April are unticked and locked, even if the family form had them
  // marked; May itself stays open. An adoption date, when there is one, takes the place of the
  // birth.
  if (fecha && fecha->year() == Ejercicio())
    for (int m = 1; m < fecha->month(); ++m)
      if (QCheckBox* ch = Guarderia(letra, m)) {
        ch->setChecked(false);
        ch->setEnabled(false);
      }
}

void CotizacionesGuar::Totales(QChar persona) {
  QLabel* incremento = Total(QStringLiteral("LbTotGuar"));
  if (Letra() != u'D' && Letra() != u'C') {
    meses_ = 0;
    Mostrar(incremento, Currency());
    return;
  }
  if (persona != Letra()) return;
  const Persona& p = De(persona);
  const MesesAnio elegibles = MesesElegibles(FechaHijo(), Ejercicio(), true);
  const bool cotizaTodo = Respuesta(p.respuesta, QStringLiteral("Sí"));
  const bool todoElAnio = Respuesta(p.actividad, QStringLiteral("Sí"));
  const Currency mes = MesMaternidad();
  // Thirteen places so that the month number is the index; place 0 stays at zero.
  std::array<int, 13> guarderia{}, alta{}, menor{};
  std::array<Currency, 13> cotizaciones{};
  Currency total;
  int meses = 0;
  for (int m = 1; m <= 12; ++m) {
    const std::size_t i = std::size_t(m);
    const Currency importe = ImporteCotizacion(Cmp(p.importe + m - 1)->text());
    total += importe;
    // With "Sí" the amount fields hold zeros, so the monthly deduction amount stands in as each
    // month's contribution.
    cotizaciones[i] = cotizaTodo ? mes : importe;
    const QCheckBox* act = Actividad(persona, m);
    alta[i] = todoElAnio || (act && act->isChecked()) ? 1 : 0;
    const QCheckBox* gu = Guarderia(persona, m);
    // A ticked month counts only if the child's age allows it. With a birth in May three years
    // before, a tick in October is not counted, because the range ends in September.
    guarderia[i] = gu && gu->isChecked() && elegibles[i] ? 1 : 0;
    menor[i] = elegibles[i] ? 1 : 0;
    meses += guarderia[i];
  }
  Mostrar(Total(persona == u'C' ? QStringLiteral("LbTotC") : QStringLiteral("LbTotD")), total);
  meses_ = meses;
  const Currency gasto = ImporteCotizacion(Cmp(p.gastos)->text());
  // The monthly data go to the shared calculation together with the expenses and the number of
  // nursery months counted above.
  Mostrar(incremento, IncrementoGuarderia(gasto, guarderia, alta, cotizaciones, meses, menor));
}

void CotizacionesGuar::DevolverAlPadre() {
  const QLabel* incremento = Total(QStringLiteral("LbTotGuar"));
  EscribirPadre(96, incremento ? incremento->text() : QString());
  // Field 46 receives the months counted, while fields 84 to 95 below receive the boxes as ticked,
  // so a ticked month outside the age range returns as "1" without being counted.
  EscribirPadre(46, QString::number(meses_));
  const QChar letra = Letra();
  // Without a valid person only the zero total and zero months go back; the family form's boxes
  // and expenses stay as they were.
  if (letra != u'D' && letra != u'C') return;
  for (int m = 1; m <= 12; ++m) {
    const QCheckBox* ch = Guarderia(letra, m);
    EscribirPadre(83 + m, ch && ch->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  }
  EscribirPadre(49, Cmp(De(letra).gastos)->text());
}

// ---- Wiring ----

namespace {

// A form whose table did not open is never shown. The pointer goes back to normal in both cases.
template <class Forma>
void Abrir(Forma& f) {
  if (f.Abierta()) MostrarModal(f);
  PunteroNormal();
}

}  // namespace

void PuertoMiembrosRegistro::AbrirCotizaciones(QWidget& dialogo) {
  vex::Cotizaciones f(dialogo);
  Abrir(f);
}

void PuertoMiembrosRegistro::TipoDeVia(QWidget& formulario, const QString& modo) {
  AbrirSelector(QStringLiteral("TipoDeVia"), &formulario, modo);
}

std::optional<QString> PuertoMiembrosRegistro::TipoMuni(QWidget& formulario, const QString& argumento) {
  // Over the active window, as the family form's picker always opened.
  return AbrirSelector(QStringLiteral("TipoMUNI"), QApplication::activeWindow(), {}, argumento);
}

void PuertoMiembrosRegistro::TipoPais(QWidget& formulario, const QString& modo) {
  AbrirSelector(QStringLiteral("TipoPAIS"), &formulario, modo);
}

void PuertoMiembrosRegistro::CotizacionesMat(QWidget& formulario, const QString& quien) {
  // The qualified name is needed because inside this method the plain name means the method
  // itself. The form lives only for this call, and its results are in the family form by the time
  // it ends.
  vex::CotizacionesMat f(formulario, quien);
  Abrir(f);
}

void PuertoMiembrosRegistro::CotizacionesGuar(QWidget& formulario, const QString& quien) {
  vex::CotizacionesGuar f(formulario, quien);
  Abrir(f);
}

}  // namespace vex
