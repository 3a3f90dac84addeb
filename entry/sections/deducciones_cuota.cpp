/*
 * Builds the entry form for general deductions, checks its records and reshapes it to suit the
 * class held in field 4. The constructor lays out the header fields, a stack of hidden panels
 * sharing one place, and two year fields that float above them. A change in field 4 goes through
 * Cmp_Change to CambioDeClase, which hides the panels, shows the one for the code's first letter
 * if it has one, and locks or resets fields that do not apply. The first presentation then settles
 * two fields that depend on the taxpayer's community. The checks compare the class text, while the
 * layout uses its code, so both must stay in step.
 */
#include "entry/sections/deducciones_cuota.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include "entry/engine/campos.h"
#include "entry/engine/edicion_campo.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/entrada_abierta.h"
#include "entry/engine/validacion.h"
#include "entry/sections/dedauto.h"
#include "platform/ui/mensajes.h"

namespace vex {

namespace {

// Header columns on the form; the panels share one place under them (twips / 15).
constexpr int kIzquierda = 8, kDerecha = 424, kRotulo = 170, kCampo = 230;
// Integer division drops the fraction: 4100 / 15 gives 273.
constexpr int kPanelX = 2700 / 15, kPanelY = 4100 / 15, kPanelAncho = 640;
// The lower height is 186 and the taller one 266. With rows 24 apart from 22, row 5 starts at 142
// and fits the lower frame, while rows 6 to 9 (166 to 238) need the taller one.
constexpr int kPanelAlto = 2800 / 15, kPanelAltoV = 4000 / 15;
// Inside a panel: a heading line, then rows in two columns.
constexpr int kFilaPanel = 24, kPrimeraFila = 22, kColA = 8, kColB = 324, kRotuloPanel = 170, kCampoPanel = 130;

// These must equal the text of field 4 character for character, accents and abbreviations
// included. A changed wording would silently switch off the rules that test for it.
constexpr char kVivienda[] = "Vivienda habitual";
constexpr char kAlquiler[] = "Alquiler vivienda habitual";
constexpr char kResidentesUE[] = "Deducción residentes en la Unión Europea";
constexpr char kRehabilitacion[] = "Rehabilitación/Ampliación viv.habitual";

// One cell of a panel: a caption and, unless campo is -1, the field to its right. A caption with
// its own name can be found later by CambioDeClase, which hides it, rewords it or measures from
// it.
struct EnPanel {
  int campo;  // -1: a caption alone, named by rotulo's object name
  int columna;
  int fila;
  const char* rotulo;
  const char* nombre = nullptr;  // the caption's own name instead of "LbCampo_<campo>"
  int anchoRotulo = kRotuloPanel;
};

QLabel* NuevoRotulo(QWidget* padre, const QString& nombre, const QString& texto, const QRect& g) {
  auto* r = new QLabel(texto, padre);
  r->setObjectName(nombre);
  r->setGeometry(g);
  return r;
}

// The constants hold UTF-8 bytes, so they are converted as such; a Latin-1 conversion would spoil
// the accented ones and the comparison would fail.
bool Es(const Validacion& v, int i, const char* texto) { return v.Recortado(i) == QString::fromUtf8(texto); }

// A date of ten characters the parser accepts, as yyyymmdd; 0 when it is not one.
int FechaNumero(const QString& t) {
  // The length is tested first because the slices below rely on fixed positions for day, month and
  // year.
  if (t.size() != 10 || !FechaValida(t)) return 0;
  // Year, month and day in that order make plain integer comparison chronological: "31-12-2012"
  // becomes 20121231, and dividing by 10000 gives back 2012.
  return (t.mid(6, 4) + t.mid(3, 2) + t.left(2)).toInt();
}

// Reports at most one failure for the field, in the order empty, not a date, later than tope. The
// limit is a yyyymmdd number like those of FechaNumero.
void FechaRehabilitacion(Validacion& v, int i, const char* vacia, int tope, const char* posterior) {
  const QString t = v.Recortado(i);
  if (t.isEmpty())
    v.Fallo(i, QString::fromUtf8(vacia));
  else if (!FechaNumero(t))
    v.Fallo(i, MsgFechaIncorrecta(v.Rotulo(i)));
  else if (FechaNumero(t) > tope)
    v.Fallo(i, QString::fromUtf8(posterior));
}

// Each entry is an independent check on the record. Those tied to one class return at once when
// field 4 holds another text, so they can sit in the same list as the general ones.
QList<ReglaValidacion> ReglasDedCuota() {
  return QList<ReglaValidacion>(
      {[](Validacion& v) {
         if (v.Vacio(0)) v.Fallo(0, QStringLiteral("Informar la descripción."));
       },
       [](Validacion& v) { v.TopePorcentaje(3); },
       [](Validacion& v) {
         if (v.Vacio(4)) v.Fallo(4, QStringLiteral("Informar la clase de deducción."));
       },
       [](Validacion& v) {
         // Applies to the main-home class only. The trimmed date is written back before the test,
         // so a field of blanks ends up empty and is reported as missing.
         if (!Es(v, 4, kVivienda)) return;
         v.Escribir(8, v.Recortado(8));
         if (v.Vacio(8)) v.Fallo(8, QStringLiteral("Se debe informar la fecha de compra de la vivienda."));
         if (v.Vacio(28)) v.Fallo(28, QStringLiteral("Se debe informar el identificador del prestamo hipotecario."));
       },
       [](Validacion& v) {
         if (!v.Vacio(29)) v.OrdenarNif(29);
       },
       [](Validacion& v) {
         // Either identifier is enough for a rental: the failure needs both the landlord's NIF and
         // the non-resident identifier to be empty.
         if (Es(v, 4, kAlquiler) && v.Vacio(29) && v.Vacio(33))
           v.Fallo(29, QStringLiteral("Si ha informado alquiler vivienda habitual debe informar ela NIF del arrendador"));
       },
       [](Validacion& v) { v.TopePorcentaje(20); },
       [](Validacion& v) {
         // Runs for every class, unlike the purchase-date check above, which is why an empty date
         // is accepted here.
         const QString t = v.Recortado(8);
         v.Escribir(8, t);
         if (t.isEmpty()) return;
         const int fecha = FechaNumero(t);
         // A zero from FechaNumero means no valid date. The division leaves the year, so 18991231
         // gives 1899 and is rejected, while 19000101 passes.
         if (!fecha || fecha / 10000 < 1900) {
           v.Fallo(8, MsgFechaIncorrecta(v.Rotulo(8)));
           return;
         }
         // A notice only: the record still passes.
         if (fecha / 10000 > 2012)
           MsgBox(QStringLiteral("Para tener derecho a la deducción por vivienda esta debe haber sido adquirida antes "
                                 "del 1-1-2013.\r"),
                  mb::Informacion, QStringLiteral("Aviso importante"));
       },
       [](Validacion& v) {
         // This class takes one holder and no percentage: field 1 must be filled, field 2 empty
         // and field 3 not above zero.
         if (!Es(v, 4, kResidentesUE)) return;
         if (v.Importe(3) > Currency())
           v.Fallo(3, QStringLiteral("Para esta deducción no se debe informar porcentaje de renta."));
         if (v.Vacio(1)) v.Fallo(1, QStringLiteral("Para esta deducción se debe informar un titular."));
         if (!v.Vacio(2)) v.Fallo(2, QStringLiteral("Para esta deducción solo se permite informar un titular"));
       },
       [](Validacion& v) {
         v.ComprobarFecha(10);
         v.ComprobarFecha(13);
       },
       [](Validacion& v) {
         // The order of the two dates is compared only when both parse, since a zero from
         // FechaNumero would make the comparison meaningless. A missing or malformed date has
         // already had its own message.
         if (!Es(v, 4, kRehabilitacion)) return;
         FechaRehabilitacion(v, 58, "Se ha de informar la fecha de inicio de la rehabilitación.", 20121231,
                             "La fecha de inicio de la rehabilitación ha de ser inferior al 31-12-2012.");
         FechaRehabilitacion(v, 59, "Se ha de informar la fecha final de la rehabilitación.", 20151231,
                             "La fecha final de la rehabilitación ha de ser inferior al 31-12-2015.");
         const int inicio = FechaNumero(v.Recortado(58)), fin = FechaNumero(v.Recortado(59));
         if (inicio && fin && inicio > fin)
           v.Fallo(58, -1,
                   QStringLiteral("La fecha de inicio de la rehabilitación debe ser inferior a la fecha final."));
         // An empty amount is turned into zero first, so it falls into the last branch and gets
         // the message for a missing amount; a negative one gets its own.
         if (v.Vacio(32)) v.Escribir(32, QStringLiteral("0,00"));
         if (v.Importe(32) < Currency())
           v.Fallo(32, QStringLiteral("El importe de la rehabilitación a de ser positivo."));
         else if (v.Importe(32) == Currency())
           v.Fallo(32, QStringLiteral("Se ha de informar el importe de la rehabilitación."));
       }});
}

}  // namespace

// The order matters: the header fields must exist before the community pair is renamed and hidden,
// and the panels before AdaptarPictures looks them up by name.
DedCuota::DedCuota(PuertoMnt& puerto, QWidget* padre)
    : FormularioSeccionMnt(puerto, 10, QStringLiteral("Deducciones Generales de la Cuota"), padre) {
  ColumnaCampos(kIzquierda, kArriba, kRotulo, kCampo,
                {{0, "Descripción"},
                 {1, "Perceptor"},
                 {2, "2º Titular"},
                 {3, "% de participación"},
                 {4, "Clase de deducción"},
                 {5, "Importe"}});
  ColumnaCampos(kDerecha, kArriba, kRotulo, kCampo,
                {{29, "NIF del arrendador"},
                 {33, "Id. no residente"},
                 {30, "Parado", 60},
                 {31, "Ejercicio", 60},
                 {26, "Calcular", 60},
                 {36, "Donaciones años anteriores", 60}});
  // The community fields keep the captions the layout names them by.
  for (const auto& [campo, nombre] : {std::pair{30, "Lb_31"}, std::pair{31, "Lb_32"}}) {
    if (QLabel* r = findChild<QLabel*>(QStringLiteral("LbCampo_") + QString::number(campo))) {
      // After this the two captions no longer answer to "LbCampo_30" and "LbCampo_31";
      // CamposComunidad finds them by the new names.
      r->setObjectName(QString::fromLatin1(nombre));
      r->hide();
    }
    Cmp(campo)->hide();
  }

  const char* titulos[kPaneles] = {"Inversión vivienda habitual",
                                   "Inversiones empresariales del ejercicio",
                                   "Obras",
                                   "Doble imposición internacional",
                                   "Informar unicamente si desea forzar la deducción",
                                   "Reserva para Inversiones en Canarias",
                                   "Rehabilitación / Ampliación de la vivienda habitual"};
  // The position in this array is the panel number used by CambioDeClase and must match the
  // heading at the same position above. Moving an entry means changing the mostrarPanel and
  // colocar calls too.
  const std::initializer_list<EnPanel> contenidos[kPaneles] = {
      {{6, 0, 0, "Capital"},
       {7, 0, 1, "Intereses"},
       {8, 0, 2, "Fecha de compra"},
       {14, 1, 0, "% del préstamo"},
       {16, 1, 1, "Deducción Valencia"},
       {28, 1, 2, "Id. del préstamo"}},
      {{18, 0, 0, "Tipo de inversión"},
       {20, 0, 1, "% de deducción"},
       {21, 0, 2, "Importe inversión"},
       {23, 0, 3, "Deducción"},
       {24, 0, 4, "Deducción aplicada"},
       {25, 0, 5, "Pendiente", "Lb_23"},
       {-1, 1, 2, "Año de dotación", "Lb_47", 100},
       {-1, 1, 5, "Ejercicio", "Lb_21", 60}},
      {{9, 0, 0, "Situación"},
       {34, 0, 1, "Referencia catastral"},
       {35, 0, 2, "Importe de las obras"},
       {10, 0, 3, "Fecha certificado antes"},
       {13, 0, 4, "Fecha certificado después"},
       {11, 0, 5, "NIF (1)"},
       {-1, 1, 0, "Demanda energética:", "Lb_67"},
       {27, 1, 1, "Antes"},
       {15, 1, 2, "Después"},
       {56, 1, 3, "Letra antes", "Lb_69"},
       {57, 1, 4, "Letra después", "Lb_70"},
       {12, 1, 5, "NIF (2)"},
       {-1, 0, 6, "Deducción aplicada en el ejercicio anterior", "Lb_74", 300},
       {60, 1, 6, "Tributación", "Lb_33"},
       {61, 0, 7, "Base", "Lb_75"},
       {63, 0, 8, "Excesos procedentes del ejercicio anterior", "Lb_78", 300},
       {62, 0, 9, "¿Los cónyuges han sido titulares de la misma declaración conjunta?", "Lb_76", 470}},
      {{37, 0, 0, "Impuesto extranjero (gral.)"},
       {38, 0, 1, "Rendimiento (general)"},
       {55, 0, 2, "Tipo (general)"},
       {39, 1, 0, "Impuesto extranjero (ahorro)"},
       {40, 1, 1, "Rendimiento (ahorro)"},
       {47, 1, 2, "Tipo (ahorro)"}},
      {{41, 0, 0, "Cuota IRNR otros miembros"},
       {42, 0, 1, "Cuota líquida unidad fam."},
       {43, 0, 2, "Cuota líquida conjunta"},
       {44, 1, 0, "Parte estatal"},
       {45, 1, 1, "Parte autonómica"}},
      {{48, 0, 0, "Rdtos. netos"},
       {49, 0, 1, "Dotación"},
       {50, 0, 2, "Inversiones A y B"},
       {51, 0, 3, "Inversiones C y D"},
       {-1, 0, 4, "Ejercicio inversión", "Lb_59"},
       {52, 1, 0, "Pendiente de invertir"},
       {53, 1, 1, "Anticipadas A y B"},
       {54, 1, 2, "Anticipadas C y D"},
       {-1, 1, 4, "Ejercicio dotación", "Lb_54", 110}},
      {{58, 0, 0, "Fecha de inicio"},
       {59, 0, 1, "Fecha final"},
       {17, 1, 0, "Contribuyente minusválido"},
       {32, 1, 1, "Importe"}}};
  for (int i = 0; i < kPaneles; ++i) {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PcClase_") + QString::number(i));
    // Panel 2 is created at the taller size because the V class uses its lower rows; its frame
    // starts at the common height and is resized when the class changes.
    panel->resize(kPanelAncho, i == 2 ? kPanelAltoV : kPanelAlto);
    auto* marco = new QFrame(panel);
    marco->setObjectName(QStringLiteral("Shape1_") + QString::number(i));
    marco->setFrameShape(QFrame::Box);
    marco->setGeometry(0, 0, kPanelAncho, kPanelAlto);
    NuevoRotulo(panel, QStringLiteral("LbTitulo_") + QString::number(i), QString::fromUtf8(titulos[i]),
                QRect(kColA, 2, kPanelAncho - 2 * kColA, 18));
    for (const EnPanel& e : contenidos[i]) {
      // For example, column 1, row 2 puts the caption at x 324, y 70, and a field with the default
      // caption width at x 500, ending at 630 inside the 640 of the panel.
      const int x = e.columna ? kColB : kColA, y = kPrimeraFila + e.fila * kFilaPanel;
      const QString nombre = e.nombre ? QString::fromLatin1(e.nombre) : QStringLiteral("LbCampo_") + QString::number(e.campo);
      QLabel* r = NuevoRotulo(panel, nombre, QString::fromUtf8(e.rotulo), QRect(x, y, e.anchoRotulo, kAltoCampo));
      if (e.campo < 0) continue;
      r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      r->setBuddy(CrearCampo(e.campo, QRect(x + e.anchoRotulo + 6, y, kCampoPanel, kAltoCampo), panel));
    }
  }
  // The two year fields belong to no panel: the class places them over panel 1 or 5.
  for (int campo : {22, 46}) CrearCampo(campo, QRect(0, 0, 50, kAltoCampo))->hide();
  AdaptarPictures(true);
  CamposNif({29});
  SinManejadoresImagenes(false, true, true);
}

QWidget* DedCuota::Panel(int i) const { return ControlDe(*this, QStringLiteral("PcClase_") + QString::number(i)); }

QLabel* DedCuota::Rotulo(const QString& nombre) const { return findChild<QLabel*>(nombre); }

// Hides every panel, so the caller can show one without knowing which was visible. With recolocar
// it also moves them all to their shared corner, which the constructor needs once.
void DedCuota::AdaptarPictures(bool recolocar) {
  for (int i = 0; i < kPaneles; ++i) {
    QWidget* panel = Panel(i);
    if (!panel) continue;
    panel->hide();
    if (!recolocar) continue;
    panel->move(kPanelX, kPanelY);
    if (QWidget* marco = ControlDe(*this, QStringLiteral("Shape1_") + QString::number(i))) marco->move(0, 0);
  }
}

void DedCuota::Cmp_GotFocus(int indice) {
  MoverMarcoAContenedor(*this, indice);
  FormularioSeccionMnt::Cmp_GotFocus(indice);
}

// The base handler runs first for every field; only the class field goes on to rearrange the form.
void DedCuota::Cmp_Change(int indice) {
  FormularioSeccionMnt::Cmp_Change(indice);
  if (indice == 4) CambioDeClase();
}

void DedCuota::Mostrar(int campo, bool visible) {
  if (QLineEdit* c = Cmp(campo)) c->setVisible(visible);
}

// Locking also sets the amount to zero, so an earlier figure does not stay behind. Unlocking
// leaves the text as it is and does not bring the old amount back.
void DedCuota::Bloquear5(bool bloquear) {
  QLineEdit* c = Cmp(5);
  if (!c) return;
  if (bloquear) FijarTexto(*c, QStringLiteral("0,00"));
  c->setEnabled(!bloquear);
}

// Hiding alone keeps the years' text; aCero also resets both to "0". The caller must make sure
// fields 22 and 46 exist, as CambioDeClase does on entry.
void DedCuota::OcultarAnios(bool aCero) {
  for (int campo : {22, 46}) {
    Mostrar(campo, false);
    if (aCero) FijarTexto(*Cmp(campo), QStringLiteral("0"));
  }
}

void DedCuota::CambioDeClase() {
  QLineEdit* clase = Cmp(4);
  // The branches below use fields 22 and 46 without further tests, so nothing is done until they
  // and the class field exist.
  if (!clase || !Cmp(22) || !Cmp(46)) return;
  AdaptarPictures(false);
  // The list is taken from the field's tag after its first five characters, and the displayed text
  // is looked up in it. An empty code gives a null letter, which matches no named case and ends in
  // the last branch, with panel 1.
  const QString codigo = CodigoDeLista(TagCampo(*clase).mid(5), clase->text());
  const QChar letra = codigo.isEmpty() ? QChar() : codigo.at(0);
  auto mostrarPanel = [this](int i) {
    if (QWidget* p = Panel(i)) {
      p->show();
      p->raise();
    }
  };
  // A field placed over a panel: the panel's corner plus the frame's plus the offset inside it.
  auto colocar = [this](int campo, int panel, int x, int y) {
    // The year fields are positioned in the form's coordinates, not the panel's. For class K,
    // field 22 goes to 180 + 184 = 364 across and 273 + 119 = 392 down. Raising it keeps it above
    // the panel, so colocar must follow mostrarPanel.
    QWidget* p = Panel(panel);
    QWidget* marco = ControlDe(*this, QStringLiteral("Shape1_") + QString::number(panel));
    QLineEdit* c = Cmp(campo);
    c->move(p->x() + marco->x() + x, p->y() + marco->y() + y);
    c->show();
    c->raise();
  };
  // Links neighbours in pairs: {36, 58, 59} sets 36 to 58, then 58 to 59. The saved pointer refers
  // into the list, which lives until the call ends.
  auto orden = [this](std::initializer_list<int> campos) {
    const int* anterior = nullptr;
    for (const int& campo : campos) {
      if (anterior) setTabOrder(Cmp(*anterior), Cmp(campo));
      anterior = &campo;
    }
  };
  const QString letras = QStringLiteral("YAHPBRDZULSC");
  // Three classes share panel 2. O shows no energy letters and clears them; Q shows the letters; V
  // shows them along with the extra rows about the previous year.
  if (letra == 'O' || letra == 'Q' || letra == 'V') {
    mostrarPanel(2);
    Bloquear5(true);
    OcultarAnios(true);
    QWidget* marco = ControlDe(*this, QStringLiteral("Shape1_2"));
    marco->resize(marco->width(), letra == 'V' ? kPanelAltoV : kPanelAlto);
    const bool letrasEnergia = letra != 'O';
    Rotulo(QStringLiteral("Lb_67"))
        ->setText(letrasEnergia ? QStringLiteral("Consumo de energía:") : QStringLiteral("Demanda energética:"));
    for (const char* r : {"Lb_69", "Lb_70"}) Rotulo(QString::fromLatin1(r))->setVisible(letrasEnergia);
    for (int campo : {56, 57}) {
      Mostrar(campo, letrasEnergia);
      if (!letrasEnergia) FijarTexto(*Cmp(campo), QString());
    }
    const bool conjunta = letra == 'V';
    for (const char* r : {"Lb_74", "Lb_75", "Lb_33", "Lb_76", "Lb_78"}) Rotulo(QString::fromLatin1(r))->setVisible(conjunta);
    for (int campo : {60, 61, 62, 63}) Mostrar(campo, conjunta);
    // Outside V these hidden fields go back to neutral values, so switching from V to O or Q
    // leaves no figures in fields that can no longer be seen.
    if (!conjunta) {
      FijarTexto(*Cmp(61), QStringLiteral("0,00"));
      FijarTexto(*Cmp(63), QStringLiteral("0,00"));
      FijarTexto(*Cmp(60), QStringLiteral("."));
      FijarTexto(*Cmp(62), QStringLiteral("Sí"));
    }
  } else if (letra == '.') {
    Bloquear5(false);
    OcultarAnios(true);
  } else if (letra == 'E' || letra == 'F' || letra == 'G' || letra == 'I') {
    mostrarPanel(0);
    Bloquear5(false);
    OcultarAnios(true);
  } else if (letra == 'T') {
    mostrarPanel(3);
    Bloquear5(false);
    OcultarAnios(true);
  } else if (letra == 'X') {
    mostrarPanel(4);
    Bloquear5(true);
    OcultarAnios(true);
  } else if (letra == 'W') {
    mostrarPanel(6);
    Bloquear5(true);
    // Unlike most branches that hide the years, this one keeps their text.
    OcultarAnios(false);
    orden({36, 58, 59, 17, 32});
  } else if (letra == 'K') {
    // Both year fields are shown here and keep their values, so OcultarAnios is not called. Their
    // places are measured from captions and a field of the panel, and follow them if the layout
    // changes.
    mostrarPanel(5);
    Bloquear5(true);
    QLabel* anioInversion = Rotulo(QStringLiteral("Lb_59"));
    QLabel* anioDotacion = Rotulo(QStringLiteral("Lb_54"));
    colocar(22, 5, Cmp(50)->x(), anioInversion->y() + 1);
    colocar(46, 5, anioDotacion->x() + anioDotacion->width() + 4, anioInversion->y() + 1);
    orden({36, 22, 48, 49, 46});
  } else if (!letra.isNull() && letras.contains(letra)) {
    // These letters have no panel: the header alone serves them, the amount stays open and the
    // years are hidden with their text intact.
    Bloquear5(false);
    OcultarAnios(false);
  } else {
    // Catches every letter not named above as well as an empty code, so a new class code lands on
    // the business-investment panel unless it gets a branch or joins letras.
    mostrarPanel(1);
    Bloquear5(false);
    QLabel* anioDotacion = Rotulo(QStringLiteral("Lb_47"));
    QLabel* ejercicio = Rotulo(QStringLiteral("Lb_21"));
    colocar(46, 1, anioDotacion->x() + anioDotacion->width() + 8, Cmp(21)->y());
    colocar(22, 1, ejercicio->x() + ejercicio->width() + 7, Rotulo(QStringLiteral("Lb_23"))->y());
    orden({21, 46, 22, 23, 24, 25});
  }
  // Double taxation takes no landlord, non-resident identifier or earlier donations, so those are
  // reset and disabled. Any other class enables them again, but the cleared text does not return.
  const bool dobleImposicion = letra == 'T';
  if (dobleImposicion) {
    FijarTexto(*Cmp(36), QStringLiteral("No"));
    FijarTexto(*Cmp(29), QString());
    FijarTexto(*Cmp(33), QString());
  }
  for (int campo : {36, 29, 33}) Cmp(campo)->setEnabled(!dobleImposicion);
}

bool DedCuota::PrimeraPresentacion() {
  // The community fields are settled only after the base presentation has succeeded; a failure is
  // passed on unchanged.
  if (!FormularioSeccionMnt::PrimeraPresentacion()) return false;
  CamposComunidad();
  return true;
}

// Decided once per opening, from the community of the taxpayer form.
void DedCuota::CamposComunidad() {
  // Padding makes a one-digit code comparable with the table below: "9" becomes "09". An empty one
  // becomes "00", which matches neither entry, so both fields stay hidden.
  const QString comunidad = CampoEntrada(Mnt(), 29).trimmed().rightJustified(2, '0');
  const struct {
    const char* comunidad;
    int campo;
    const char* rotulo;
    const char* otro;
  } campos[] = {{"09", 30, "Lb_31", "No"}, {"13", 31, "Lb_32", "0"}};
  // Field 30 belongs to community 09 and field 31 to 13. For any other community the field is
  // hidden and overwritten with its neutral value, "No" or "0".
  for (const auto& c : campos) {
    const bool suya = comunidad == QLatin1String(c.comunidad);
    Mostrar(c.campo, suya);
    if (QLabel* r = Rotulo(QString::fromLatin1(c.rotulo))) r->setVisible(suya);
    if (!suya) FijarTexto(*Cmp(c.campo), QString::fromLatin1(c.otro));
  }
}

QList<ReglaValidacion> DedCuota::ReglasValidacion() const { return ReglasDedCuota(); }

}  // namespace vex
