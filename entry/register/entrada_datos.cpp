/*
 * Builds and drives the taxpayer entry form: it lays out numbered text fields from a caption
 * table, keeps its own cursor on the register and moves, saves, creates, deletes and searches rows
 * through the maintenance frame. Clicks on the picture labels go to LbMov_Click and LbOp_Click,
 * which normally save the current row before they move or hand its code to the port. A typed new
 * code passes through a waiting state, entrandoCodigo_, and its row is deleted again when it is
 * left without being saved. Form_Unload closes the cursors, then writes the last code and the
 * recent list to the INI file.
 */
#include "entry/register/entrada_datos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVariant>

#include "editions/edicion.h"
#include "entry/engine/busqueda.h"
#include "entry/engine/campos.h"
#include "entry/engine/edicion_campo.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/pantalla_mnt.h"
#include "entry/engine/registro_mnt.h"
#include "entry/engine/secciones.h"
#include "entry/engine/validacion.h"
#include "entry/register/selectores.h"
#include "platform/base/texto_es.h"
#include "platform/base/textos.h"
#include "platform/jet/dao.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/colores.h"
#include "shell/configuracion.h"
#include "shell/consultas.h"
#include "shell/errores.h"
#include "shell/ficheros.h"
#include "shell/globales.h"
#include "shell/nif_banco.h"
#include "shell/procesos.h"

namespace vex {

namespace {

const QString kNombre = QStringLiteral("EntradaDatos");

// A picture or label that answers a click.
class Pulsable : public QLabel {
 public:
  // The object name is what ControlDe later looks up, so the "ImOp_3" pattern of prefix,
  // underscore and index has to be kept. Besides its look, the constructor only marks the label as
  // no part of the blank sheet.
  Pulsable(const QString& nombre, const QString& texto, const QRect& g, QWidget* padre) : QLabel(texto, padre) {
    setObjectName(nombre);
    setGeometry(g);
    // A picture or button: no part of the form's blank sheet.
    setProperty(kPropQueEs, kFueraDeToma);
    setAlignment(Qt::AlignCenter);
  }
  // May stay empty: the click is then ignored.
  std::function<void()> alPulsar;

 protected:
  // Acts on release, not on press, and only with the pointer still over the label, so dragging off
  // it cancels the click.
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && alPulsar) alPulsar();
    QLabel::mouseReleaseEvent(e);
  }
};

// The captions of the shown fields, in the order they are laid out (which is the tab order).
struct Rotulo {
  // Field number: it names both the caption ("LbCmp_19") and the text field, and is the number the
  // rest of the form passes to Cmp and Texto.
  int indice;
  const char* texto;
};
// The position in this table fixes the place on screen: entry k goes to column k % 3 and row k /
// 3. "NIF" is k = 3, so column 0, row 1. Inserting an entry shifts all the later ones, while their
// field numbers stay the same.
constexpr Rotulo kRotulos[] = {
    {1, "Primer apellido"},     {2, "Segundo apellido"},   {3, "Nombre"},
    {19, "NIF"},                {83, "Validez NIF"},       {84, "NIF permanente"},
    {27, "Fecha nacimiento"},   {55, "Sexo"},              {30, "Estado civil"},
    {21, "Discapacidad"},       {25, "Minusvalía psíquica"}, {58, "Ayuda 3ª persona"},
    {61, "Familia numerosa"},   {4, "Teléfono"},           {63, "Móvil"},
    {5, "E-mail"},              {6, "Tipo de vía"},        {7, "Domicilio"},
    {64, "Tipo numeración"},    {8, "Número"},             {65, "Calificador"},
    {66, "Bloque"},             {57, "Portal"},            {9, "Escalera"},
    {10, "Piso"},               {11, "Puerta"},            {59, "Otros datos"},
    {12, "Código postal"},      {26, "Cód. municipio"},    {13, "Población"},
    {42, "Municipio"},          {14, "Provincia"},         {29, "Comunidad"},
    {69, "Cambio domicilio"},   {43, "País (extranjero)"}, {46, "País residencia UE"},
    {16, "Cód. Administración"}, {17, "Administración"},   {18, "Delegación"},
    {31, "Tributación"},        {32, "Periodo impositivo"}, {28, "Estado declaración"},
    {37, "Régimen económico"},  {36, "Iglesia"},           {56, "Solicitud"},
    {35, "Compensación cónyuges"}, {33, "Fracciona pago"}, {60, "Domicilia pago"},
    {95, "Domicilia 2º pago"},  {53, "IBAN"},              {15, "Entidad"},
    {22, "Oficina"},            {23, "D.C."},              {24, "Cuenta"},
    {49, "Tributa patrimonio"}, {34, "Imprimir patrimonio"}, {80, "Normativa estatal"},
    {38, "NIF representante"},  {41, "Repr. primer apellido"}, {40, "Repr. segundo apellido"},
    {39, "Repr. nombre"},       {52, "Repr. teléfono"},    {67, "Ref. declarante"},
    {68, "Ref. cónyuge"},
};
// Written by the family detail dialogs, never typed.
constexpr int kOcultos[] = {44, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 81, 82, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 96};
// Fields with a picker; Ctrl+L opens it on all of them but 46.
constexpr int kConSelector[] = {38, 6, 26, 13, 16, 29, 46};
constexpr int kConCtrlL[] = {38, 6, 26, 13, 16, 29};

// The array's length is deduced, so the field lists above can grow without a count to update.
template <size_t N>
bool En(const int (&lista)[N], int i) {
  return std::find(std::begin(lista), std::end(lista), i) != std::end(lista);
}

// For steps whose failure must not stop what follows, such as closing a table or reading a row
// count. Whatever the statement did before it threw stays done, and the error is not reported.
void SinErrores(const std::function<void()>& sentencia) {
  try {
    sentencia();
  } catch (const std::exception&) {
  }
}

// The recent list is kept per first three characters of IdAplicacion: applications that share them
// share the list.
QString SeccionUltimos() { return QStringLiteral("UltimosCodigos") + IdAplicacion.left(3); }

// Compares only Shift, Control and Alt, so the keypad flag does not matter, while Ctrl+Shift+U is
// not taken for Ctrl+U.
bool SoloControl(Qt::KeyboardModifiers m) {
  return (m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ControlModifier;
}

}  // namespace

// Gives an empty name for a code that is not two characters long or is not in the table. The table
// is kept in statics shared by all forms and read again only when its path changes, for instance
// with another campaign; a file edited under the same path is not reread.
QString NombreAutonomia(const QString& codigo) {
  // Lines "cc name": code in columns 1-2, a separator, the name from column 4.
  const QString c = Recortar(codigo);
  if (c.size() != 2) return {};
  const QString ruta = RutaAplicacion + EdicionActual().Campana() + QStringLiteral("/AUTONOMIAS.TAB");
  static QString leida;
  static QHash<QString, QString> nombres;
  if (ruta != leida) {
    // The path is noted before the file is read, so a file that yields no lines is not tried again
    // on each lookup.
    leida = ruta;
    nombres.clear();
    // A line "07 Abcd" gives the key "07" from its first two characters and the name "Abcd" from
    // index 3 on. Lines of three characters or fewer once trimmed are skipped, and a repeated code
    // keeps its last name.
    for (const QString& linea : LeerFicheroCompleto(ruta).split(u'\n'))
      if (linea.trimmed().size() > 3) nombres.insert(linea.left(2), linea.mid(3).trimmed());
  }
  return nombres.value(c);
}

// The controls are built first and the recent codes then loaded from the INI file; no taxpayer row
// is read at this point.
EntradaDatos::EntradaDatos(PuertoEntradaDatos& puerto, QWidget* padre)
    : FormularioMnt(puerto.Mnt(), kNombre, QStringLiteral("Contribuyentes"), QStringLiteral("Entrada de Datos"), padre),
      puerto_(puerto),
      abierta_(puerto.Mnt(), *this) {
  CrearControlesEntrada();
  CargarUltimosCodigos();
}

// Covers a form destroyed without passing through done(); after done() the call returns at once
// because descargado_ is set.
EntradaDatos::~EntradaDatos() { Form_Unload(); }

QList<ReglaValidacion> EntradaDatos::ReglasValidacion() const { return ReglasEntradaDatos(); }

namespace {
// Null when there is no such box or it is not a button; the callers skip that number.
QAbstractButton* Aplicacion(QWidget& f, int i) {
  return qobject_cast<QAbstractButton*>(ControlDe(f, QStringLiteral("ChInterviene"), i));
}
}  // namespace

// Stores the five boxes in Apl1 to Apl5 as 1 or 0. They are no numbered fields, so they need this
// step of their own in the save; a missing box leaves its column untouched.
void EntradaDatos::GrabarDerivados(jet::Recordset& rs, PasosGrabar& pasos) {
  for (int i = 1; i <= 5; ++i) {
    const QAbstractButton* ch = Aplicacion(*this, i);
    if (!ch) continue;
    pasos.Asignar(rs, QStringLiteral("Apl") + QString::number(i), ch->isChecked() ? 1 : 0);
  }
}

// The loading side of GrabarDerivados: copies the code into its label and ticks the boxes whose
// column holds 1. Null or any other number leaves a box clear.
void EntradaDatos::MostrarExtra(jet::Recordset& rs) {
  if (auto* lb = qobject_cast<QLabel*>(ControlDe(*this, QStringLiteral("LbCodigo"))))
    if (const QLineEdit* c = Cmp(0)) lb->setText(c->text());
  for (int i = 1; i <= 5; ++i)
    if (QAbstractButton* ch = Aplicacion(*this, i)) {
      // Tried box by box, so a column that cannot be read leaves its own box as it was and the
      // others are still loaded.
      try {
        const jet::Valor v = rs.Field(QStringLiteral("Apl") + QString::number(i));
        ch->setChecked(!v.EsNulo() && v.AsLong() == 1);
      } catch (const std::exception&) {
      }
    }
  PresentaHayReg(rs.Field(QStringLiteral("Codigo")).Texto(), *this);
}

// Expects the frame's own controls to exist already: those found by name are moved or relabelled,
// and missing ones are created. The order inside matters too, since later steps look up fields
// created by earlier ones.
void EntradaDatos::CrearControlesEntrada() {
  // The bars of the frame hold nine operations here.
  static const char* const operaciones[] = {"SALIR",    "Eliminar", "Grabar", "Nuevo", "Resumen",
                                            "Calcular", " V.Previa ", "Anotar", "Exportar"};
  // The five move buttons end at 8 + 4 * 60 + 58 = 306, which leaves the operations bar free to
  // start at 312.
  for (int i = 0; i < 5; ++i)
    for (const char* n : {"ImMov", "LbMov"})
      if (QWidget* c = ControlDe(*this, QString::fromLatin1(n), i)) c->setGeometry(8 + i * 60, 524, 58, 44);
  // The ninth button starts at 312 + 8 * 58 = 776 and ends at 832, level with the right edge of
  // the scrolling panel (8 + 824).
  for (int i = 0; i < 9; ++i) {
    const QRect g(312 + i * 58, 524, 56, 44);
    for (const char* n : {"ImOp", "LbOp"}) {
      QWidget* c = ControlDe(*this, QString::fromLatin1(n), i);
      // Only buttons created here get a click handler; those of the frame keep the one they have.
      // The index is captured by value, because the loop variable is gone by the time of the
      // click.
      if (!c) {
        auto* p = new Pulsable(QString::fromLatin1(n) + QLatin1Char('_') + QString::number(i), {}, g, this);
        p->alPulsar = [this, i] { LbOp_Click(i); };
        c = p;
      }
      c->setGeometry(g);
      // Captions go on the "LbOp" labels alone; the "ImOp" pictures share the same rectangle.
      if (auto* lb = qobject_cast<QLabel*>(c); lb && n[0] == 'L') lb->setText(QString::fromLatin1(operaciones[i]));
    }
  }

  // The taxpayer is shown by its code label and its own fields, not by a title.
  if (QWidget* cod = ControlDe(*this, QStringLiteral("LbCod"))) cod->hide();
  if (QWidget* ejercicio = ControlDe(*this, QStringLiteral("LbVEX"))) ejercicio->resize(170, 22);
  auto* titulo = new QLabel(QStringLiteral(" Contribuyente "), this);
  titulo->setObjectName(QStringLiteral("LbTitulo_0"));
  titulo->setGeometry(8, 72, 100, 22);
  auto* rotulo = new QLabel(QStringLiteral("Código"), this);
  rotulo->setObjectName(QStringLiteral("LbCmp_0"));
  rotulo->setGeometry(112, 72, 50, 22);
  // Field 0 and the label LbCodigo occupy the same rectangle. MostrarCodigo shows one and hides
  // the other: the field while a code is typed, the label for a row on screen.
  CrearCampo(0, QRect(164, 72, 110, 22));
  auto* codigo = new QLabel(this);
  codigo->setObjectName(QStringLiteral("LbCodigo"));
  codigo->setGeometry(164, 72, 110, 22);
  codigo->hide();
  auto* buscar = new Pulsable(QStringLiteral("Im_0"), QStringLiteral("?"), QRect(278, 72, 22, 22), this);
  buscar->alPulsar = [this] { BuscarUnCodigo(); };
  for (int i = 1; i <= 5; ++i) {
    auto* ch = new QCheckBox(QString::number(i), this);
    ch->setObjectName(QStringLiteral("ChInterviene_") + QString::number(i));
    ch->setGeometry(540 + (i - 1) * 40, 72, 38, 22);
    // The filter brings the boxes' focus and key events to eventFilter, which reads the box number
    // back from the object name.
    ch->installEventFilter(this);
  }
  auto* imprimir = new Pulsable(QStringLiteral("ImImprimir"), QStringLiteral("Imprimir"), QRect(560, 46, 70, 22), this);
  imprimir->alPulsar = [this] { ImImprimir_Click(); };
  auto* general = new Pulsable(QStringLiteral("ImVistaGen"), QStringLiteral("V.General"), QRect(634, 46, 70, 22), this);
  general->alPulsar = [this] { ImVistaGen_Click(); };
  auto* manual = new Pulsable(QStringLiteral("ImAeat"), QStringLiteral("Manual"), QRect(708, 46, 60, 22), this);
  manual->alPulsar = [] { AbrirManual(99); };
  auto* exportar = new QWidget(this);
  exportar->setObjectName(QStringLiteral("PcExportar"));
  exportar->setGeometry(300, 250, 240, 60);
  auto* msg = new QLabel(QStringLiteral("Exportando ..."), exportar);
  msg->setObjectName(QStringLiteral("LbMsg"));
  msg->setGeometry(0, 0, 240, 60);
  msg->setAlignment(Qt::AlignCenter);
  msg->setProperty(kPropQueEs, kFueraDeToma);
  exportar->hide();

  // The fields, three columns of caption and field in a scrolling panel.
  auto* area = new QScrollArea(this);
  area->setObjectName(QStringLiteral("PcDatos"));
  area->setGeometry(8, 100, 824, 370);
  area->setFrameShape(QFrame::NoFrame);
  // The fields take the focus, never the panel that scrolls them.
  area->setFocusPolicy(Qt::NoFocus);
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("PcCampos"));
  // Rounds up to whole rows: 64 captions give (64 + 2) / 3 = 22 rows, so the panel is 8 + 22 * 26
  // = 580 high inside a view of 370 and has to scroll.
  const int filas = (int(std::size(kRotulos)) + 2) / 3;
  panel->resize(800, 8 + filas * 26);
  // Columns start at 4, 272 and 540. A field of the third one spans 660 to 776, and the 22 wide
  // picker button placed 2 after it ends at 800, exactly the panel's width.
  for (int k = 0; k < int(std::size(kRotulos)); ++k) {
    const int columna = k % 3, fila = k / 3;
    const int x = 4 + columna * 268, y = 4 + fila * 26;
    auto* lb = new QLabel(QString::fromUtf8(kRotulos[k].texto), panel);
    lb->setObjectName(QStringLiteral("LbCmp_") + QString::number(kRotulos[k].indice));
    lb->setGeometry(x, y, 118, 22);
    CrearCampo(kRotulos[k].indice, QRect(x + 120, y, 116, 22), panel);
  }
  // The community's code is two digits: its name shows beside it.
  if (QLineEdit* c = vex::Cmp(*panel, 29)) {
    // The field shrinks from 116 to 30 and the name starts 34 from its left edge, so both together
    // fit the original 116 until the longest name asks for more.
    const QRect g = c->geometry();
    c->setGeometry(g.x(), g.y(), 30, g.height());
    auto* nombre = new QLabel(panel);
    nombre->setObjectName(QStringLiteral("LbNombreAutonomia"));
    nombre->setGeometry(g.x() + 34, g.y(), g.width() - 34, g.height());
    // Room for the longest name, which the fitting of the captions then makes for.
    QString largo;
    // Tries the codes "01" to "20", padded to two digits because NombreAutonomia refuses any other
    // length. Codes not in the table give an empty name and never win.
    for (int k = 1; k <= 20; ++k)
      if (const QString n = NombreAutonomia(QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'))); n.size() > largo.size()) largo = n;
    nombre->setMinimumWidth(std::max(nombre->width(), nombre->fontMetrics().horizontalAdvance(largo) + 2));
    nombre->resize(nombre->minimumWidth(), nombre->height());
  }
  // Field 20, the note, is edited through the note dialog. Hidden fields have no box on the
  // form's blank sheet.
  for (int i : kOcultos) CrearCampo(i, QRect(0, 0, 10, 10), panel)->hide();
  CrearCampo(20, QRect(0, 0, 10, 10), panel)->hide();
  // Tests isHidden(), not isVisible(): the panel is not on screen yet, so isVisible() would be
  // false for every field. The loop has to come after the hide() calls above.
  for (QLineEdit* c : panel->findChildren<QLineEdit*>())
    if (c->isHidden()) c->setProperty(kPropQueEs, kFueraDeToma);
  // The scroll area takes ownership of the panel, which was created without a parent.
  area->setWidget(panel);
  // One picker button serves all the fields that have a picker: Cmp_GotFocus moves it beside the
  // focused field and stores the field's number in its "Tag", which ImBrw_Click reads.
  auto* brw = new Pulsable(QStringLiteral("ImBrw"), QStringLiteral("..."), QRect(0, 0, 22, 22), panel);
  brw->hide();
  brw->alPulsar = [this] { ImBrw_Click(); };
  auto* sel = new Pulsable(QStringLiteral("ImSel"), QStringLiteral("+"), QRect(0, 0, 20, 22), panel);
  sel->alPulsar = [this] { ImSel_Click(); };
  auto* sel2 = new Pulsable(QStringLiteral("ImSel2"), QStringLiteral("+"), QRect(0, 0, 20, 22), panel);
  sel2->alPulsar = [this] { ImSel2_Click(); };
  // These two buttons stay fixed beside fields 61 and 21. Neither field is in kConSelector, so the
  // moving picker button never lands on them.
  for (auto [boton, campo] : {std::pair{sel, 61}, std::pair{sel2, 21}})
    if (QLineEdit* c = Cmp(campo)) boton->move(c->x() + c->width() + 2, c->y());
}

// A field number with no control reads as an empty text, so callers need no null test of their
// own.
QString EntradaDatos::Texto(int i) const {
  const QLineEdit* c = Cmp(i);
  return c ? c->text() : QString();
}

QString EntradaDatos::Codigo() const { return Recortar(Texto(0)); }


// Visibility is asked relative to the form: a field counts even while the form is not on screen
// yet, but one that was hidden, or is disabled, does not take the focus.
void EntradaDatos::EnfocarCampo(int i) {
  if (QLineEdit* c = Cmp(i); c && c->isEnabled() && c->isVisibleTo(this)) c->setFocus();
}

// Swaps the label and the field of the code. The label takes a copy of the field's text at this
// moment and does not follow later changes.
void EntradaDatos::MostrarCodigo(bool mostrar) {
  if (auto* lb = qobject_cast<QLabel*>(ControlDe(*this, QStringLiteral("LbCodigo")))) {
    lb->setText(mostrar ? Texto(0) : QString());
    lb->setVisible(mostrar);
  }
  if (QLineEdit* c = Cmp(0)) c->setVisible(!mostrar);
}

// The clone has a current row of its own, so moving through the form does not move
// RsContribuyentes. Both recordsets get their index here because the later Seek calls work on it.
// Choosing to retry opens both again; any other answer gives false.
bool EntradaDatos::AbrirTablas() {
  QString tabla = QStringLiteral("Contribuyentes");
  for (;;) {
    int r;
    try {
      // Set again on each pass, so that after a failure on the second table a retry names the
      // right one in its error message.
      tabla = QStringLiteral("Contribuyentes");
      Rs() = RsContribuyentes.Clone();
      Rs().SetIndex(QStringLiteral("Principal"));
      tabla = QStringLiteral("Representantes");
      representantes_ = BDRenta.OpenRecordset(QStringLiteral("Representantes"), jet::dbOpenTable);
      representantes_.SetIndex(QStringLiteral("Principal"));
      return true;
    } catch (const std::exception& e) {
      r = TratarError(objectName(), QStringLiteral("AbrirTablas%()"), ErrorDesde(e), tabla);
    }
    if (r != te::Reintentar) return false;
  }
}

// False means there is nothing to show. When a new code is being typed the focus is not moved to
// the last field, as the other fields are disabled while the code is awaited.
bool EntradaDatos::PrimeraPresentacion() {
  update();
  if (!ComprobarHayRegistros()) return false;
  if (!entrandoCodigo_) EnfocarUltimoCampo(*this);
  ReabrirPantalla();
  PunteroNormal();
  return true;
}

// Puts the form on a row, or offers to create the first one when the register is empty. False
// comes back only when the user declines, and the callers then give up or close. A count that
// fails stays 0 and is handled like an empty register.
bool EntradaDatos::ComprobarHayRegistros() {
  jet::Recordset& rs = Rs();
  long filas = 0;
  SinErrores([&] { filas = rs.RecordCount(); });
  entrandoCodigo_ = false;
  if (filas == 0) {
    PunteroNormal();
    if (MsgBox(QStringLiteral("No existen registros. ¿Crear un registro ahora?"), mb::SiNo | mb::Pregunta,
               QStringLiteral("Nuevo")) != rb::Si)
      return false;
    // Goes through the operation's click, so it respects the same enabled test as the button.
    LbOp_Click(3);
    return true;
  }
  // If the last code cannot be located the form still opens on whatever row the cursor has. The
  // modified mark is cleared after RegMostrar, because filling the fields is no edit by the user.
  SinErrores([this] { SituarUltimoCodigo(); });
  RegMostrar(*this, rs);
  MarcarModificado(*this, false);
  HabilitarCampos(*this, true);
  HabilitarOperaciones(*this, true);
  MostrarCodigo(true);
  return true;
}

// Returns to the taxpayer that was open when the form was last closed. With no stored code, or one
// no longer in the register, it goes to the first row; after a failed Seek there is no current row
// to rely on.
void EntradaDatos::SituarUltimoCodigo() {
  jet::Recordset& rs = Rs();
  const QString ultimo = LeerIni(FicheroIniGeneral, QStringLiteral("General"), QStringLiteral("UltimoCodigoKWO"));
  if (!ultimo.isEmpty()) {
    rs.Seek(QStringLiteral("="), {ultimo});
    if (!rs.NoMatch()) return;
  }
  rs.MoveFirst();
}

// Null is not zero: a row whose Apl2 was never filled in is not skipped by the move buttons.
bool EntradaDatos::Apl2Cero(const jet::Recordset& rs) const {
  const jet::Valor v = rs.Field(QStringLiteral("Apl2"));
  return !v.EsNulo() && v.AsLong() == 0;
}

// Moves the cursor without showing the row: 0 first, 1 previous, 2 search, 3 next, 4 last.
// Previous and next pass over rows whose Apl2 is 0: with A = 1, B = 0, C = 1, next from A stops at
// C. First, last and search do not look at Apl2.
void EntradaDatos::RegSituarM(int indice, jet::Recordset& rs, const QString& texto) {
  try {
    switch (indice) {
      case 0: rs.MoveFirst(); break;
      case 4: rs.MoveLast(); break;
      case 1:
        for (;;) {
          rs.MovePrevious();
          if (rs.Bof()) {
            // Running off the start comes back to the first row, whatever its Apl2, so a current
            // row remains. The count is tested because MoveFirst fails on an empty table.
            if (rs.RecordCount() > 0) rs.MoveFirst();
            break;
          }
          if (!Apl2Cero(rs)) break;
        }
        break;
      case 3:
        for (;;) {
          rs.MoveNext();
          if (rs.Eof()) {
            if (rs.RecordCount() > 0) rs.MoveLast();
            break;
          }
          if (!Apl2Cero(rs)) break;
        }
        break;
      case 2: RegSituarBusqueda(VentanaDeBusqueda(), rs, texto); break;
      default: break;
    }
  } catch (const std::exception& e) {
    TratarError(objectName(), QStringLiteral("RegSituarM()"), ErrorDesde(e));
  }
}

// The representative is written only after the taxpayer's row was accepted, and its own failure
// does not change the result: true means the register row is stored.
bool EntradaDatos::RegGrabarM() {
  if (!RegGrabar(*this, Rs())) return false;
  GrabarRepresentante();
  return true;
}

// True for a row created under codigoNuevo_ whose code has been accepted and which was not saved
// since. Such a row is already in the table, which is why leaving it needs a deletion.
bool EntradaDatos::NuevoSinGrabar() const {
  return !codigoNuevo_.isEmpty() && !entrandoCodigo_ && !property(kPropRegistroGrabado).toBool();
}

// Also requires that nothing was changed, in which case the move and search commands skip the save
// instead of asking for the mandatory data.
bool EntradaDatos::DejarNuevoSinGrabar() const { return NuevoSinGrabar() && !RegistroModificado(*this); }

// To be called after the cursor has moved: it deletes the new row only if the current row has
// another code, ignoring case. A move that ended on the same row, such as "last" from the last
// one, keeps it. A code that cannot be read counts as another one.
void EntradaDatos::QuitarNuevoSiSeDejo() {
  if (!NuevoSinGrabar()) return;
  QString actual;
  try {
    actual = Recortar(Rs().Field(QStringLiteral("Codigo")).Texto());
  } catch (const std::exception&) {
  }
  if (actual.compare(codigoNuevo_, Qt::CaseInsensitive) != 0) QuitarNuevo();
}

void EntradaDatos::QuitarNuevo() {
  const QString codigo = codigoNuevo_;
  // Cleared before the deletion, with the code kept in a local: from here on the form no longer
  // regards the row as new, even if the deletion fails and is not retried.
  codigoNuevo_.clear();
  for (;;) {
    int r;
    try {
      BDGeneral.Execute(QStringLiteral("DELETE FROM [Contribuyentes] WHERE Codigo = ?"), {codigo});
      return;
    } catch (const std::exception& e) {
      r = TratarError(objectName(), QStringLiteral("QuitarNuevo()"), ErrorDesde(e), QStringLiteral("Contribuyentes"));
    }
    if (r != te::Reintentar) return;
  }
}

// Save, move, drop the abandoned new row, show: the new row can be judged as left only once the
// cursor stands elsewhere, and the screen is filled last. If the save is refused the form stays
// where it is.
void EntradaDatos::LbMov_Click(int indice) {
  const QWidget* lb = ControlDe(*this, QStringLiteral("LbMov"), indice);
  if (!lb || !lb->isEnabled()) return;
  PunteroEspera();
  // A new taxpayer left as it was created is not saved (its checks would refuse it), and goes.
  const bool dejarNuevo = DejarNuevoSinGrabar();
  if (dejarNuevo || RegGrabarM()) {
    RegSituarM(indice, Rs(), objectName() + QLatin1Char('T'));
    QuitarNuevoSiSeDejo();
    RegMostrar(*this, Rs());
    EnfocarUltimoCampo(*this);
  }
  PunteroNormal();
}

// Extends the frame's own refresh with what the port offers now. LbOp_Click calls it before each
// operation, so a service that appears or disappears while the form is open is taken into account.
void EntradaDatos::ActualizarDisponibles() {
  FormularioMnt::ActualizarDisponibles();
  const PuertoEntradaDatos& p = puerto_;
  if (QWidget* lb = ControlDe(*this, QStringLiteral("LbMnt"), 14)) MarcarNoDisponible(*lb, !p.RefBorradorDisponible());
  OperacionDisponible(4, p.ResumenDatosDisponible());
  OperacionDisponible(5, p.PrecalculoDisponible());
  OperacionDisponible(7, p.NotasDisponible());
  OperacionDisponible(8, p.ExportarCodigoDisponible());
  for (const auto& [nombre, hay] :
       {std::pair{"ImImprimir", p.ImprimirDisponible()}, std::pair{"ImVistaGen", p.VistaGeneralDisponible()}})
    if (QWidget* c = ControlDe(*this, QString::fromLatin1(nombre))) MarcarNoDisponible(*c, !hay);
  // Field 38 is exempt: its picker searches the Representantes table directly and does not need
  // the port's selector.
  if (QWidget* brw = ControlDe(*this, QStringLiteral("ImBrw")))
    MarcarNoDisponible(*brw, brw->property("Tag").toInt() != 38 && !p.SelectorDisponible());
}

// Availability is refreshed before the enabled test, so the test does not rest on an old state.
// Operations that use the stored row save it first and stop if the save is refused.
void EntradaDatos::LbOp_Click(int indice) {
  ActualizarDisponibles();
  const QWidget* lb = ControlDe(*this, QStringLiteral("LbOp"), indice);
  if (!lb || !lb->isEnabled()) return;
  PunteroEspera();
  switch (indice) {
    case 0:
      // GrabarAntesDeSalir returning true means the form must stay open. The focus then goes to
      // the code if its field is showing, which is the case while a new code is typed, and to
      // field 1 otherwise.
      if (!GrabarAntesDeSalir(*this, Rs())) {
        Descargar();
      } else if (QLineEdit* c = Cmp(0); c && c->isVisibleTo(this)) {
        c->setFocus();
      } else {
        EnfocarCampo(1);
      }
      break;
    case 1:
      // False closes the form.
      if (!RegEliminarM()) Descargar();
      break;
    case 2:
      // The recent list changes only in memory here; GrabarUltimosCodigos writes it to the INI
      // file before a search and on closing.
      if (RegGrabarM()) {
        MensajeActualizando();
        ActualizarUltimosCodigos();
      }
      break;
    case 3: OpNuevo(); break;
    case 4:
      if (RegGrabarM() && puerto_.ResumenDatosDisponible()) puerto_.ResumenDatos(Codigo());
      break;
    case 5:
      if (RegGrabarM()) OpCalcular();
      break;
    case 6:
      if (RegGrabarM()) ImVista_Click();
      break;
    // Needs no save first: the note goes into field 20 and is stored with the record later.
    case 7: OpAnotar(Texto(0)); break;
    case 8:
      if (RegGrabarM() && puerto_.ExportarCodigoDisponible()) puerto_.ExportarCodigo(*this, Codigo());
      break;
    default: break;
  }
  PunteroNormal();
}

// Follows the enabled state of the search button even when reached by Ctrl+U or from the menu. An
// untouched new taxpayer is not saved; any other row must be stored before the search window
// opens. An empty answer leaves the current row alone.
void EntradaDatos::BuscarUnCodigo() {
  const QWidget* lb = ControlDe(*this, QStringLiteral("LbMov"), 2);
  if (!lb || !lb->isEnabled() || (!DejarNuevoSinGrabar() && !RegGrabarM())) return;
  PunteroEspera();
  GrabarUltimosCodigos();
  const QString codigo = Recortar(puerto_.SelecUnCodigo());
  if (!codigo.isEmpty()) {
    jet::Recordset& rs = Rs();
    try {
      // A Seek without a match leaves no current row, so the position is noted first and restored
      // when the chosen code is not there.
      const QByteArray antes = rs.Bookmark();
      rs.Seek(QStringLiteral("="), {codigo});
      if (rs.NoMatch()) rs.SetBookmark(antes);
      QuitarNuevoSiSeDejo();
      RegMostrar(*this, rs);
    } catch (const std::exception& e) {
      TratarError(objectName(), QStringLiteral("BuscarUnCodigo()"), ErrorDesde(e));
    }
  }
  EnfocarUltimoCampo(*this);
  PunteroNormal();
}

// Does nothing unless the frame offers the preview and the code can be located in the register.
void EntradaDatos::OpVistaPrevia() {
  const QString codigo = Codigo();
  if (!Mnt().VistaPreviaDisponible() || !SituarContribuyente(codigo)) return;
  PunteroEspera();
  Mnt().VistaPrevia(QStringLiteral("-1"), codigo);
  PunteroNormal();
  // -1 stands for no pending section. Any other value is a section to open now that the preview
  // has returned.
  if (SeccionPendiente() != -1) LlamarPantalla1();
}

// Stores the row with RegGrabar alone, so the representative's data are not written here. The
// Contribuyentes table is attached to BDRenta first if it is not yet; when that fails the view is
// not opened.
void EntradaDatos::ImVistaGen_Click() {
  if (!HayContribuyentes() || !RegGrabar(*this, Rs())) return;
  try {
    if (!FicheroAtachado(QStringLiteral("Contribuyentes"), RutaBDGeneral(), BDRenta))
      AtacharFichero(QStringLiteral("Contribuyentes"), {}, RutaBDGeneral(), BDRenta);
  } catch (const std::exception& e) {
    TratarError(objectName(), QStringLiteral("ImVistaGen_Click()"), ErrorDesde(e), QStringLiteral("Contribuyentes"));
    return;
  }
  PunteroEspera();
  const QString respuesta = puerto_.VistaGeneralDisponible() ? puerto_.VistaGeneral(Codigo()) : QString();
  if (!respuesta.isEmpty()) {
    // The answer has three parts, section, code and a number: "7,A12,3" shows taxpayer A12 and
    // then opens section 7 with "3". With "E" in the first place only the taxpayer is shown.
    // Missing parts read as empty.
    const QStringList partes = respuesta.split(QLatin1Char(','));
    jet::Recordset& rs = Rs();
    try {
      const QByteArray antes = rs.Bookmark();
      rs.Seek(QStringLiteral("="), {Recortar(partes.value(1))});
      if (rs.NoMatch()) rs.SetBookmark(antes);
      RegMostrar(*this, rs);
    } catch (const std::exception& e) {
      TratarError(objectName(), QStringLiteral("ImVistaGen_Click()"), ErrorDesde(e));
    }
    if (Recortar(partes.value(0)) != QLatin1String("E")) {
      abierta_.PedirSeccion(Recortar(partes.value(0)).toInt(), QString::number(Val(partes.value(2)), 'f', 0));
      LlamarPantalla1();
      return;
    }
  }
  EnfocarUltimoCampo(*this);
  PunteroNormal();
}

// Returns the warning to show, or an empty text when marital status and family agree. A spouse is
// a stored family row whose Parentesco starts with "C", whose Calcular is "Sí" and which has no
// date of death; one such row is enough.
QString EntradaDatos::ExisteConyugeParen() {
  const QString sql = QStringLiteral(
      "SELECT Parentesco, Calcular, FechaFallecimiento FROM [MiembrosUF] WHERE Codigo = ?");
  bool conyuge = false;
  for (;;) {
    int r;
    try {
      const jet::Recordset rs = BDRenta.OpenRecordset(sql, jet::dbOpenSnapshot, 0, {Codigo()});
      jet::Recordset filas = rs;
      for (; !filas.Eof(); filas.MoveNext()) {
        const QString parentesco = filas.Field(QStringLiteral("Parentesco")).Texto();
        const QString calcular = Recortar(filas.Field(QStringLiteral("Calcular")).Texto());
        const jet::Valor fallecimiento = filas.Field(QStringLiteral("FechaFallecimiento"));
        if (parentesco.startsWith(QLatin1Char('C')) && calcular == QStringLiteral("Sí") &&
            (fallecimiento.EsNulo() || Recortar(fallecimiento.Texto()).isEmpty())) {
          conyuge = true;
          break;
        }
      }
      break;
    } catch (const std::exception& e) {
      // If the query is given up without a retry, the check goes on as if there were no spouse, so
      // status "C" gets its warning.
      r = TratarError(objectName(), QStringLiteral("ExisteConyugeParen$()"), ErrorDesde(e), sql);
    }
    if (r != te::Reintentar) break;
  }
  // Read from the field, so a change not saved yet is what gets checked. Only the first letter
  // counts: "C" needs a spouse, "D", "S" and "V" must have none, and an empty or different text
  // raises no warning.
  const QString estadoCivil = Texto(30);
  switch (estadoCivil.isEmpty() ? 0 : estadoCivil.at(0).unicode()) {
    case 'C':
      if (!conyuge) return QStringLiteral("Verificar - El estado civil es casado y no existe conyuge");
      break;
    case 'D':
      if (conyuge) return QStringLiteral("Verificar - El estado civil es Divorciado y tiene conyuge informado.");
      break;
    case 'S':
      if (conyuge) return QStringLiteral("Verificar - El estado civil es Soltero y tiene conyuge informado.");
      break;
    case 'V':
      if (conyuge) return QStringLiteral("Verificar - El estado civil es Viudo y tiene conyuge informado.");
      break;
    default: break;
  }
  return {};
}

// Validation and the spouse check come before the save, so a declaration refused by either is
// neither stored nor printed.
void EntradaDatos::ImImprimir_Click() {
  if (!RegValidar(*this, 1)) return;
  const QString aviso = ExisteConyugeParen();
  if (!aviso.isEmpty()) {
    MsgBox(aviso, mb::Informacion, QStringLiteral("Información"));
    return;
  }
  if (!RegGrabarM()) return;
  if (!puerto_.ImprimirDisponible()) return;
  puerto_.Imprimir(Codigo());
  // The dialog and the windows it opens write the register (the declaration's state). A
  // wealth-tax file marks the declaration listed on this form only, for the user's next save:
  // the stored row shown again keeps that mark.
  const QString estado = Cmp(28)->text();
  // Overwrites the fields from the stored row, which is why the state was copied out of field 28
  // beforehand.
  RegMostrarGuardado(*this, Rs());
  if (estado == QLatin1String("2-Listada") && CodigoEstadoDeclaracion(*this) != estado) Cmp(28)->setText(estado);
}

// Paints the field as marked while its detail dialog is in use, and gives back its previous
// colour, not a fixed one, when MasDatos returns.
void EntradaDatos::AbrirDetalle(int campo, const QString& dialogo, const QString& tag) {
  QLineEdit* c = Cmp(campo);
  if (!c) return;
  PunteroEspera();
  const QColor antes = ColorFondoDe(*c);
  FijarColorFondo(*c, ColorCampoMarcado);
  puerto_.MasDatos(*this, dialogo, tag);
  FijarColorFondo(*c, antes);
  PunteroNormal();
  EnfocarCampo(campo);
}

// Field 61 has to hold a category before its details can be opened; otherwise the user gets a
// message and is taken to that field.
void EntradaDatos::ImSel_Click() {
  if (!Recortar(Texto(61)).isEmpty()) {
    AbrirDetalle(61, QStringLiteral("MasDatosFamiliaNum"), {});
    return;
  }
  MsgBox(QStringLiteral("Para informar datos adicionales se ha de informar una categoría de Familia Numerosa."),
         mb::Informacion, QStringLiteral("Información"));
  EnfocarCampo(61);
}

// Unlike ImSel_Click, it opens the dialog whatever field 21 holds.
void EntradaDatos::ImSel2_Click() {
  AbrirDetalle(21, QStringLiteral("MasDatosGradoMinConyuge"), QStringLiteral("Declarante"));
}

// The note is passed by reference and comes back edited. It is copied to field 20 only if the
// dialog was accepted and the text really changed, so merely looking at a note does not mark the
// record as modified. A blank code opens nothing.
void EntradaDatos::OpAnotar(const QString& codigo) {
  if (!Recortar(codigo).isEmpty() && puerto_.NotasDisponible()) {
    PunteroEspera();
    QString nota = Texto(20);
    if (puerto_.Notas(Recortar(codigo), nota) && nota != Texto(20)) {
      if (QLineEdit* c = Cmp(20)) FijarTexto(*c, nota);
      // The note is stored with the record: leaving it unsaved must ask.
      MarcarModificado(*this, true);
    }
  }
  EnfocarUltimoCampo(*this);
  PunteroNormal();
}

// ---- Representative ----

void EntradaDatos::PresentarRepre(const QString& nif, bool mantenerTecleado) {
  // With mantenerTecleado, a surname already in field 41 blocks the lookup so that typed data are
  // not overwritten: Enter in field 38 asks for this, the picker does not. A NIF not in the table
  // leaves the four fields as they are, whereas a null column of a found row clears its field.
  if (mantenerTecleado && !Recortar(Texto(41)).isEmpty()) return;
  try {
    representantes_.Seek(QStringLiteral("="), {Recortar(nif)});
    if (representantes_.NoMatch()) return;
    const std::pair<int, const char*> columnas[] = {
        {41, "Apellido1"}, {40, "Apellido2"}, {39, "Nombre"}, {52, "Telefono"}};
    for (const auto& [i, columna] : columnas) {
      const jet::Valor v = representantes_.Field(QString::fromLatin1(columna));
      if (QLineEdit* c = Cmp(i)) FijarTexto(*c, v.EsNulo() ? QString() : v.Texto());
    }
  } catch (const std::exception& e) {
    TratarError(objectName(), QStringLiteral("PresentarRepre()"), ErrorDesde(e), QStringLiteral("Representantes"));
  }
}

// Adds the representative under its NIF or updates the existing row, so one representative's name
// and phone are shared by all the taxpayers that cite it. Without a NIF nothing is written.
void EntradaDatos::GrabarRepresentante() {
  const QString nif = Recortar(Texto(38));
  if (nif.isEmpty()) return;
  // The register row is stored already: a representative that cannot be written is reported
  // (with retry) and left as it was.
  for (;;) {
    int r;
    try {
      representantes_.Seek(QStringLiteral("="), {nif});
      if (representantes_.NoMatch()) {
        representantes_.AddNew();
        representantes_.SetField(QStringLiteral("Nif"), nif);
      } else {
        representantes_.Edit();
      }
      const std::pair<const char*, int> columnas[] = {
          {"Apellido1", 41}, {"Apellido2", 40}, {"Nombre", 39}, {"Telefono", 52}};
      for (const auto& [columna, i] : columnas) {
        // An empty text becomes the blank of the neutral values: the columns refuse empty texts.
        const QString t = Texto(i);
        representantes_.SetField(QString::fromLatin1(columna), t.isEmpty() ? jet::Valor(jet::Null) : jet::Valor(t));
      }
      IniCamposEdicion(representantes_);
      representantes_.Update();
      return;
    } catch (const std::exception& e) {
      // The half-made addition or edit is cancelled before asking, since a retry starts over with
      // Seek and AddNew or Edit. An error in the cancelling itself is ignored so that the original
      // one gets reported.
      SinErrores([this] {
        if (representantes_.EditMode() != jet::dbEditNone) representantes_.CancelUpdate();
      });
      r = TratarError(objectName(), QStringLiteral("GrabarRepresentante()"), ErrorDesde(e),
                      QStringLiteral("Representantes"));
    }
    if (r != te::Reintentar) return;
  }
}

// ---- Recent taxpayers ----

QString EntradaDatos::EntradaReciente() const {
  // With the three names empty only the comma is left, and the name part is dropped.
  QString nombres = Recortar(Texto(1)) + QLatin1Char(' ') + Recortar(Texto(2)) + QStringLiteral(", ") +
                    Recortar(Texto(3));
  if (Recortar(nombres) == QLatin1String(",")) nombres.clear();
  // The code is padded to nine characters so that ActualizarUltimosCodigos can cut it out again
  // with left(9): "A12" becomes "A12" and six blanks, then one more blank and the names.
  return Codigo().leftJustified(9, QLatin1Char(' ')) + QLatin1Char(' ') + nombres;
}

// An empty key leaves its slot untouched.
void EntradaDatos::CargarUltimosCodigos() {
  for (int i = 0; i <= 4; ++i) {
    const QString v = LeerIni(FicheroIniGeneral, SeccionUltimos(), QString::number(i));
    if (!v.isEmpty()) ultimos_[i] = v;
  }
}

// Moves the current taxpayer to the front without duplicating it. Saving C in A B C D E gives C A
// B D E; saving F gives F A B C D, and E falls out. The front entry is built anew, so a corrected
// name replaces the old one.
void EntradaDatos::ActualizarUltimosCodigos() {
  const QString codigo = Codigo();
  int p = -1;
  for (int i = 0; i <= 4 && p < 0; ++i)
    if (Recortar(ultimos_[i].left(9)) == codigo) p = i;
  for (int j = p < 0 ? 4 : p; j > 0; --j) ultimos_[j] = ultimos_[j - 1];
  ultimos_[0] = EntradaReciente();
}

// The list fills from the front, so the first blank entry ends it. Keys of later positions are not
// erased.
void EntradaDatos::GrabarUltimosCodigos() {
  for (int i = 0; i <= 4; ++i) {
    if (Recortar(ultimos_[i]).isEmpty()) break;
    GrabarIni(FicheroIniGeneral, SeccionUltimos(), QString::number(i), ultimos_[i]);
  }
}

// ---- Fields ----

void EntradaDatos::Cmp_GotFocus(int indice) {
  // Scrolled into view first: its list opens where the field then is.
  if (auto* area = findChild<QScrollArea*>(QStringLiteral("PcDatos")); area && Cmp(indice))
    area->ensureWidgetVisible(Cmp(indice));
  CampoEntrar(*this, indice);
  QWidget* brw = ControlDe(*this, QStringLiteral("ImBrw"));
  if (!brw) return;
  QLineEdit* c = Cmp(indice);
  // The picker button follows the focus. Its geometry is relative to its parent, so it must share
  // the field's parent before it is placed; reparenting hides a widget, hence the show()
  // afterwards.
  if (c && En(kConSelector, indice)) {
    if (brw->parentWidget() != c->parentWidget()) brw->setParent(c->parentWidget());
    brw->setGeometry(c->x() + c->width() + 2, c->y() - 1, brw->width(), c->height() + 2);
    brw->setProperty("Tag", indice);
    MarcarNoDisponible(*brw, indice != 38 && !puerto_.SelectorDisponible());
    brw->show();
    brw->raise();
  } else {
    brw->hide();
  }
}

// The NIF checks of fields 19 and 38 are left out while a new code is being typed, because those
// fields then still belong to the previous row.
void EntradaDatos::Cmp_LostFocus(int indice) {
  if (QLineEdit* c = Cmp(indice); c && (indice == 19 || indice == 38) && !entrandoCodigo_) ComprobarNifCampo(*c, true);
  // Taken before CampoSalir, which may set the mark, so that leaving the code field can put back
  // the earlier state.
  const bool modificado = RegistroModificado(*this);
  CampoSalir(*this, indice);
  if (QLineEdit* c = Cmp(indice); c && indice == 26) MunicipioTecleado(*c, QStringLiteral("ENT"));
  // A code being typed is no change of the row that stays current meanwhile, nor, once
  // accepted, of the new row, which holds it already.
  if (entrandoCodigo_) MarcarModificado(*this, false);
  else if (indice == 0) MarcarModificado(*this, modificado);
}

// The key is passed by reference, and setting it to 0 tells the caller that it was used. The tests
// run from the form's shortcuts to the field's own keys, and what remains goes to the focus
// movement at the end.
void EntradaDatos::Cmp_KeyDown(int i, int& tecla, Qt::KeyboardModifiers estado) {
  if (tecla == 0) return;
  if (tecla == Qt::Key_U && SoloControl(estado)) {
    tecla = 0;
    BuscarUnCodigo();
    return;
  }
  if (tecla == Qt::Key_L && SoloControl(estado) && En(kConCtrlL, i)) {
    tecla = 0;
    // ImBrw_Click acts on the field in "Tag", so the number is set first and the shortcut works
    // even if the button is not showing.
    if (QWidget* brw = ControlDe(*this, QStringLiteral("ImBrw"))) brw->setProperty("Tag", i);
    ImBrw_Click();
    return;
  }
  QLineEdit* c = Cmp(i);
  // Swallows Delete in fields whose tag starts with "L", so the key cannot erase part of their
  // text.
  if (tecla == Qt::Key_Delete && c && TagCampo(*c).startsWith(QLatin1Char('L'))) {
    tecla = 0;
    return;
  }
  const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
  if (enter && !(estado & Qt::ShiftModifier)) {
    // Enter in the code field accepts the code and ends here. In the two NIF fields the key is not
    // cleared, so after the check it still moves the focus.
    if (i == 0) {
      tecla = 0;
      AceptarCodigo();
      return;
    }
    if ((i == 19 || i == 38) && c) {
      ComprobarNifCampo(*c, false);
      if (i == 38) PresentarRepre(c->text(), true);
    }
  }
  if (tecla == Qt::Key_F4) {
    if (i == 4) puerto_.MarcarTelefono(Texto(4));
    else if (i == 5) AbrirCorreo(Texto(5));
  }
  // In the code field Escape abandons the typing: ComprobarHayRegistros leaves the waiting state
  // and shows a stored row, or the form closes if it gives false. Elsewhere it leaves the form as
  // SALIR does, saving first if needed.
  if (tecla == Qt::Key_Escape && !(estado & Qt::ShiftModifier)) {
    tecla = 0;
    if (i == 0) {
      if (!ComprobarHayRegistros()) Descargar();
    } else if (!GrabarAntesDeSalir(*this, Rs())) {
      Descargar();
    }
    return;
  }
  // From the code field there is nowhere to move to, as the other fields are disabled while a code
  // is awaited.
  if (i != 0) TeclaMoverFoco(*this, tecla, estado);
}

// Keeps the community's name in step with field 29, also when a row is loaded. While only one
// digit is typed the name is empty.
void EntradaDatos::Cmp_Change(int indice) {
  if (indice != 29) return;
  if (auto* nombre = findChild<QLabel*>(QStringLiteral("LbNombreAutonomia"))) nombre->setText(NombreAutonomia(Texto(29)));
}

void EntradaDatos::Cmp_KeyPress(int i, int& caracter) {
  if (i != 0) {
    FormularioMnt::Cmp_KeyPress(i, caracter);
    return;
  }
  // The code takes unaccented letters, the digits 0 to 9, Ç, Ñ and the hyphen, plus backspace (8),
  // Enter (13) and Escape (27); a blank or "á" becomes 0 and is dropped. The limit of 128 is
  // needed because isDigit() also accepts digits of other scripts.
  const QChar ch(caracter);
  const bool letra = (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')) || (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'));
  const bool propio = QStringLiteral("ÇÑçñ-").contains(ch);
  if (!(ch.isDigit() && caracter < 128) && !letra && !propio && caracter != 8 && caracter != 13 && caracter != 27)
    caracter = 0;
}

// Serves both the button and Ctrl+L; the field comes from "Tag", not from the focus.
void EntradaDatos::ImBrw_Click() {
  const QWidget* brw = ControlDe(*this, QStringLiteral("ImBrw"));
  if (!brw || NoDisponible(*brw)) return;
  const int i = brw->property("Tag").toInt();
  const bool selector = puerto_.SelectorDisponible();
  switch (i) {
    case 38: {
      const QString nif = RegBuscar(VentanaDeBusqueda(), QStringLiteral("Representantes"), {}, {}, {}, {});
      if (nif.isEmpty()) return;
      if (QLineEdit* c = Cmp(38)) FijarTexto(*c, nif);
      // A representative picked from the list replaces whatever names were typed, hence false.
      PresentarRepre(nif, false);
      break;
    }
    case 6:
    case 16:
    case 29:
    case 46:
      if (selector) {
        PunteroEspera();
        const QString nombre = i == 6    ? QStringLiteral("TipoDeVia")
                               : i == 16 ? QStringLiteral("TipoADMON")
                               : i == 29 ? QStringLiteral("TipoAUTONOMIA")
                                         : QStringLiteral("TipoPAIS");
        puerto_.Selector(*this, nombre, i == 46 ? QStringLiteral("U") : QStringLiteral("D"));
        PunteroNormal();
      }
      break;
    case 26:
    case 13:
      if (selector) {
        PunteroEspera();
        // The municipality picker also receives what was already typed in the code or town field.
        puerto_.Selector(*this, QStringLiteral("TipoMUNI"), Texto(i));
        PunteroNormal();
      }
      break;
    default: break;
  }
}

// True means the event is consumed. The first part matters only while a new code is awaited; the
// second handles the five check boxes, and everything else goes to the frame.
bool EntradaDatos::eventFilter(QObject* objeto, QEvent* evento) {
  // Waiting for the new code, every other field is disabled: Tab out of the code, or a click on
  // one of them, takes the code as Enter does and goes on there; Shift+Tab stays in the code.
  if (entrandoCodigo_)
    if (auto* campo = qobject_cast<QLineEdit*>(objeto); campo && IndiceCampo(*campo) >= 0) {
      const int i = IndiceCampo(*campo);
      if (evento->type() == QEvent::KeyPress && i == 0) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Backtab) return true;
        if (tecla == Qt::Key_Tab) {
          AceptarCodigo();
          return true;
        }
      } else if (evento->type() == QEvent::MouseButtonPress && i != 0 && !campo->isEnabled() &&
                 static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        // Accepting the code runs a good deal of code, so the field is held by a guarded pointer
        // and tested again: it takes the focus only if it still exists and has become enabled.
        QPointer<QLineEdit> pulsado(campo);
        if (AceptarCodigo() && pulsado && pulsado->isEnabled() && pulsado->isVisibleTo(this))
          pulsado->setFocus(Qt::MouseFocusReason);
        return true;
      }
    }
  auto* ch = qobject_cast<QCheckBox*>(objeto);
  if (!ch || !ch->objectName().startsWith(QLatin1String("ChInterviene_"))) return FormularioMnt::eventFilter(objeto, evento);
  // "ChInterviene_" is 13 characters long, so "ChInterviene_4" gives 4.
  const int indice = ch->objectName().mid(13).toInt();
  // The value list and the picker button belong to the text field that had the focus, and would
  // otherwise stay beside it.
  if (evento->type() == QEvent::FocusIn) {
    for (const char* n : {"LsCmp", "ImBrw"})
      if (QWidget* c = ControlDe(*this, QString::fromLatin1(n)); c && c->isVisible()) c->hide();
  } else if (evento->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(evento);
    int tecla = k->key();
    // Left to Qt's normal tab order.
    if (tecla == Qt::Key_Tab || tecla == Qt::Key_Backtab) return false;
    // Enter on box 4 jumps straight to the NIF, field 19, passing over box 5.
    if (indice == 4 && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
      EnfocarCampo(19);
      return true;
    }
    TeclaMoverFoco(*this, tecla, k->modifiers());
    if (tecla == 0) return true;
  }
  return FormularioMnt::eventFilter(objeto, evento);
}

// Catches Ctrl+U when the focused control leaves the key unhandled, such as a check box; text
// fields deal with it in Cmp_KeyDown.
void EntradaDatos::keyPressEvent(QKeyEvent* evento) {
  FormularioMnt::keyPressEvent(evento);
  if (evento->key() == Qt::Key_U && SoloControl(evento->modifiers())) BuscarUnCodigo();
}

// Runs once, whether it comes from done() or from the destructor. Each recordset is closed in its
// own guarded step, so a failure in one does not keep the other open.
void EntradaDatos::Form_Unload() {
  if (descargado_) return;
  descargado_ = true;
  SinErrores([this] {
    if (Rs().IsOpen()) Rs().Close();
  });
  SinErrores([this] {
    if (representantes_.IsOpen()) representantes_.Close();
  });
  QString ultimo = Codigo();
  if (NuevoSinGrabar()) {
    // Closed unsaved (or left as created): the new taxpayer is no row of the register.
    QuitarNuevo();
    // The row of the unsaved code has just been deleted, so the code that was current before it is
    // remembered for the next opening.
    ultimo = codigoAntesNuevo_;
  }
  // A blank code leaves the remembered one as it was.
  if (!ultimo.isEmpty())
    GrabarIni(FicheroIniGeneral, QStringLiteral("General"), QStringLiteral("UltimoCodigoKWO"), ultimo);
  GrabarUltimosCodigos();
}

// The tables are closed only after the frame has finished the dialog, while the form object may
// live on until its owner destroys it.
void EntradaDatos::done(int resultado) {
  FormularioMnt::done(resultado);
  Form_Unload();
}

// ---- Opening ----

void AbrirEntradaDatos(PuertoEntradaDatos& puerto, std::optional<int> seccion) {
  // The form lives on the stack for as long as the modal dialog lasts. A requested section is
  // noted after loading and before showing.
  EntradaDatos f(puerto);
  f.Cargar();
  if (seccion) f.FijarSeccionPendiente(*seccion);
  MostrarModal(f);
}

namespace {
// The taxpayer form whose views popup is open: the popup shows these items to it alone.
EntradaDatos* ConMenu() { return qobject_cast<EntradaDatos*>(FormularioDelMenu()); }
}  // namespace

void VistaPreviaEntradaAbierta() {
  // ConMenu gives null when the popup belongs to a form of another kind, and the command then does
  // nothing; the same holds for the two functions below.
  if (EntradaDatos* e = ConMenu()) e->OpVistaPrevia();
}
void VistaGeneralEntradaAbierta() {
  if (EntradaDatos* e = ConMenu()) e->ImVistaGen_Click();
}
void BuscarCodigoEntradaAbierta() {
  if (EntradaDatos* e = ConMenu()) e->BuscarUnCodigo();
}

}  // namespace vex
