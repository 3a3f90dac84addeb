/*
 * Runs a modal data-entry form over the rows that one table holds for the open taxpayer. Cargar
 * has to run before the first showing: it opens the recordset and connects the fields, and the
 * first activation closes a form that was not loaded or could not open its table. From then on the
 * events of the "Cmp_n" fields pass through eventFilter to the Cmp_ handlers, while bars, tabs and
 * shortcut keys end in RegMover, RegOperacion and IrASeccion. Moves and jumps save the shown row
 * first, and a jump is left as a request with the taxpayer form.
 */
#include "entry/engine/formulario_mnt.h"

#include "entry/engine/entrada_abierta.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "entry/engine/busqueda.h"
#include "entry/engine/catalogo_campos.h"
#include "entry/engine/dialogo_detalle.h"
#include "entry/engine/edicion_campo.h"
#include "entry/engine/entrada_abierta.h"
#include "entry/engine/campos.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/pantalla_mnt.h"
#include "entry/engine/registro_mnt.h"
#include "entry/engine/secciones.h"
#include "entry/engine/valores_nuevo.h"
#include "platform/base/texto_es.h"
#include "platform/ui/ajuste.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/colores.h"
#include "shell/consultas.h"
#include "shell/errores.h"
#include "shell/menu_iconos.h"
#include "shell/nif_banco.h"
#include "shell/procesos.h"

namespace vex {

namespace {

// A picture that takes the clicks.
class ImagenPulsable : public QLabel {
 public:
  ImagenPulsable(QWidget* padre, std::function<void()> alPulsar) : QLabel(padre), alPulsar_(std::move(alPulsar)) {}

 protected:
  // Acts on the release and just when the button goes up inside the picture, so dragging off it
  // calls the click back.
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && alPulsar_) alPulsar_();
    QLabel::mouseReleaseEvent(e);
  }

 private:
  std::function<void()> alPulsar_;
};

}  // namespace

namespace {

const QString kModulo = QStringLiteral("Rutinas de Mantenimiento");

// The labels and pictures of the bars and tabs: a click, a press with its button and the
// mouse passing over.
class EtiquetaMnt : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> alPulsar;
  std::function<void(Qt::MouseButton)> alPresionar;
  // Without setMouseTracking on the label, Qt reports moves just while a button is held down.
  std::function<void()> alPasar;

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (alPresionar) alPresionar(e->button());
    QLabel::mousePressEvent(e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && alPulsar) alPulsar();
    QLabel::mouseReleaseEvent(e);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (alPasar) alPasar();
    QLabel::mouseMoveEvent(e);
  }
};

// The position is the operation number that RegOperacion switches on (0 leave, 1 delete, 2 save, 3
// new), so the order of the two must stay the same.
const char* const kOperaciones[] = {"SALIR", "Eliminar", "Grabar", "Nuevo", "Ficha", "Calcular", " V.Previa "};
// In the order of RegSituar's movement numbers: 0 first, 1 previous, 2 search, 3 next, 4 last.
const char* const kMovimientos[] = {"Primero", "Anterior", "Buscar", "Siguiente", "Ultimo"};

bool EsAgrarias(const QWidget& f) { return f.objectName() == QLatin1String("Agrarias"); }

void Enfocar(QWidget* c) {
  if (c && c->isEnabled()) c->setFocus();
}

// A failing statement of an operation that ignores its errors.
void SinErrores(const std::function<void()>& sentencia) {
  // What the statement did before it threw stays done; just the rest of it is skipped.
  try {
    sentencia();
  } catch (const std::exception&) {
  }
}

// The section form whose popup of views is open, for the popup's preview item.
QPointer<FormularioMnt>& FormularioConMenu() {
  // The QPointer turns null when the form is destroyed, so a popup item chosen late finds no form
  // instead of a dead one.
  static QPointer<FormularioMnt> f;
  return f;
}

}  // namespace

// No table is opened here. Cargar does that later and connects the fields that exist by then, so a
// form's fields must be created before it.
FormularioMnt::FormularioMnt(PuertoMnt& puerto, const QString& nombre, const QString& tabla, const QString& titulo,
                             QWidget* padre)
    : QDialog(padre), mnt_(puerto), tabla_(tabla) {
  setObjectName(nombre);
  setWindowTitle(titulo);
  setModal(true);
  resize(Pixeles(kAncho), Pixeles(kAlto));
  CrearControles();
}

// An exception that escaped from a destructor would end the program, so a failing Close is
// swallowed.
FormularioMnt::~FormularioMnt() {
  SinErrores([this] {
    if (rs_.IsOpen()) rs_.Close();
  });
}

// The other methods find these controls by object name, so a renamed control would silently drop
// out of their work. Siblings created later lie over earlier ones, which is why each tab's label
// comes after its shape.
void FormularioMnt::CrearControles() {
  auto etiqueta = [this](const QString& nombre, const QRect& g, const QString& texto = {}) {
    auto* l = new EtiquetaMnt(texto, this);
    l->setObjectName(nombre);
    l->setGeometry(g);
    // The tabs, bars, title and help line are no part of a blank sheet of the form.
    l->setProperty(kPropQueEs, kFueraDeToma);
    l->setAlignment(Qt::AlignCenter);
    return l;
  };
  for (int i = 0; i <= 14; ++i) {
    auto* carpeta = new Shape(this);
    carpeta->setObjectName(QStringLiteral("Carpeta_") + QString::number(i));
    // Tabs are 54 wide at a step of 55, which leaves one pixel between them: tab 0 starts at 8 and
    // tab 14 at 8 + 14 * 55 = 778.
    carpeta->setGeometry(8 + i * 55, 4, 54, 36);
    carpeta->FijarFondoOpaco(true);
    carpeta->FijarForma(Shape::Forma::RectanguloRedondeado);
    auto* lb = etiqueta(QStringLiteral("LbMnt_") + QString::number(i), carpeta->geometry());
    lb->setWordWrap(true);
    QFont fuente = lb->font();
    fuente.setPointSize(7);
    lb->setFont(fuente);
    // The button goes along because IrASeccion opens a section at once with the left one and
    // searches in it first with the right one.
    lb->alPresionar = [this, i](Qt::MouseButton b) { LbMnt_MouseDown(i, b); };
  }
  etiqueta(QStringLiteral("LbCod"), QRect(150, 46, 640, 22))->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  etiqueta(QStringLiteral("LbVEX"), QRect(10, 48, 130, 18))->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  auto* aeat = etiqueta(QStringLiteral("LbManAeat"), QRect(600, 43, 22, 22));
  aeat->hide();
  aeat->alPulsar = [this] { AbrirManual(IndiceSeccion().toInt()); };
  auto* vista = etiqueta(QStringLiteral("ImVista"), QRect(806, 46, 24, 20), QStringLiteral("..."));
  vista->alPulsar = [this] { ImVista_Click(); };
  // Hidden storage rather than a display: its text says where the form was opened from, and Desde
  // reads it. The value "PC" blocks the tabs and the calculation.
  auto* desde = etiqueta(QStringLiteral("LbDesde"), QRect(0, 0, 20, 10));
  desde->hide();

  auto* ayuda = etiqueta(QStringLiteral("LbAyuda"), QRect(8, 476, 824, 38));
  ayuda->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  ayuda->setWordWrap(true);
  etiqueta(QStringLiteral("ImInfo"), QRect(8, 473, 18, 18))->hide();

  auto* shOp = new Shape(this);
  shOp->setObjectName(QStringLiteral("ShOp"));
  shOp->hide();
  ayuda->setMouseTracking(true);
  // Passing over the help line takes away the hover frame that SituarShOp put around a bar
  // picture.
  ayuda->alPasar = [shOp] { shOp->hide(); };
  for (int i = 0; i < 5; ++i) {
    const QRect g(8 + i * 66, 524, 62, 44);
    auto* im = etiqueta(QStringLiteral("ImMov_") + QString::number(i), g);
    im->setMouseTracking(true);
    im->alPulsar = [this, i] { LbMov_Click(i); };
    im->alPasar = [this, im] { SituarShOp(*im); };
    auto* lb = etiqueta(QStringLiteral("LbMov_") + QString::number(i), g, QString::fromLatin1(kMovimientos[i]));
    lb->alPulsar = [this, i] { LbMov_Click(i); };
  }
  for (int i = 0; i < 7; ++i) {
    // The move bar ends at 8 + 4 * 66 + 62 = 334, so this one, starting at 370, stays clear of it.
    const QRect g(370 + i * 66, 524, 62, 44);
    auto* im = etiqueta(QStringLiteral("ImOp_") + QString::number(i), g);
    im->setMouseTracking(true);
    im->alPulsar = [this, i] { LbOp_Click(i); };
    im->alPasar = [this, im] { SituarShOp(*im); };
    auto* lb = etiqueta(QStringLiteral("LbOp_") + QString::number(i), g, QString::fromLatin1(kOperaciones[i]));
    lb->alPulsar = [this, i] { LbOp_Click(i); };
  }

  auto* sh = new Shape(this);
  sh->setObjectName(QStringLiteral("ShCmp"));
  sh->hide();
  auto* ls = new QListWidget(this);
  ls->setObjectName(QStringLiteral("LsCmp"));
  // The field keeps the focus; the list follows its keys.
  ls->setFocusPolicy(Qt::NoFocus);
  ls->hide();
  // One click on an item chooses it.
  connect(ls, &QListWidget::itemClicked, this, [this] { ElegirDeLista(*this); });
}

// The frame gets the control's own geometry plus a margin, without mapping coordinates, so the
// control must be a direct child of the form, as the frame is.
void FormularioMnt::SituarShOp(QWidget& control) {
  if (QWidget* op = ControlDe(*this, QStringLiteral("ShOp"))) {
    const int m = Pixeles(15);
    op->setGeometry(control.geometry().adjusted(-m, -m, m, m));
    op->show();
    op->raise();
  }
}

// The object name carries the index under which the field is found afterwards. Inside a container
// the geometry counts from the container's corner, and the parent owns the field.
QLineEdit* FormularioMnt::CrearCampo(int indice, const QRect& geometria, QWidget* contenedor) {
  auto* c = new QLineEdit(contenedor ? contenedor : this);
  c->setObjectName(QStringLiteral("Cmp_") + QString::number(indice));
  c->setGeometry(geometria);
  return c;
}

QLineEdit* FormularioMnt::Cmp(int indice) const { return vex::Cmp(*this, indice); }

QString FormularioMnt::Desde() const {
  const auto* l = qobject_cast<QLabel*>(ControlDe(*this, QStringLiteral("LbDesde")));
  return l ? l->text() : QString();
}

void FormularioMnt::FijarDesde(const QString& desde) {
  if (auto* l = qobject_cast<QLabel*>(ControlDe(*this, QStringLiteral("LbDesde")))) l->setText(desde);
}

// Must run once per field: a second connect would call Cmp_Change twice for each change of text. A
// line edit whose name gives no index keeps Qt's plain behaviour.
void FormularioMnt::ConectarCampos() {
  for (QLineEdit* c : findChildren<QLineEdit*>()) {
    const int i = IndiceCampo(*c);
    if (i < 0) continue;
    c->installEventFilter(this);
    connect(c, &QLineEdit::textChanged, this, [this, i] { Cmp_Change(i); });
  }
}

void FormularioMnt::Cargar() {
  if (cargado_) return;
  // Set before the opening is tried, so a second call does nothing even when the first one failed.
  cargado_ = true;
  // AbrirTablas binds this code as its query parameter, so it has to be read first.
  codigo_ = CodigoEntrada(mnt_);
  if (!AbrirTablas()) {
    aperturaFallida_ = true;
    return;
  }
  IniPantallaMnt(*this);
  CatalogoCampos(*this);
  // Connected after the screen and the catalogue are set up, so that texts written by those two
  // steps do not arrive in Cmp_Change.
  ConectarCampos();
  ActualizarDisponibles();
  AjustarAnchosATextos(*this);
}

VentanaBusqueda FormularioMnt::VentanaDeBusqueda() const {
  // The lambda holds the port and not the form, so it stays usable after the form has gone, for as
  // long as the port lives.
  PuertoMnt& mnt = mnt_;
  return [&mnt](const Busqueda& busqueda, jet::Recordset& filas) { return mnt.Buscar(busqueda, filas); };
}

void FormularioMnt::OperacionDisponible(int indice, bool disponible) {
  for (const char* n : {"LbOp", "ImOp"})
    if (QWidget* c = ControlDe(*this, QString::fromLatin1(n), indice)) MarcarNoDisponible(*c, !disponible);
}

// Runs again at the start of RegOperacion and IrASeccion, so that their checks meet the port's
// present answers and not those from loading. Tab 14 is asked about separately because it opens a
// menu, not a section.
void FormularioMnt::ActualizarDisponibles() {
  for (int i = 0; i <= 13; ++i)
    if (QWidget* lb = ControlDe(*this, QStringLiteral("LbMnt"), i)) MarcarNoDisponible(*lb, !mnt_.SeccionDisponible(i));
  if (QWidget* lb = ControlDe(*this, QStringLiteral("LbMnt"), 14))
    MarcarNoDisponible(*lb, !mnt_.MenuDatosFiscalesDisponible());
  OperacionDisponible(4, mnt_.FichaDisponible());
  OperacionDisponible(5, mnt_.ResultadosDisponible());
}

bool FormularioMnt::AbrirTablas() {
  // A parameter can stand for a value but not for a name, so the table and the order are joined
  // into the text; orden_ must be a ready list of columns.
  QString sql = QStringLiteral("Select * from [") + tabla_ + QStringLiteral("] where Codigo = ?");
  if (!orden_.isEmpty()) sql += QStringLiteral(" order by ") + orden_;
  const std::optional<int> r = EjecutarReintentando(
      objectName(), QStringLiteral("AbrirTablas%()"),
      [&] {
        rs_ = BDRenta.OpenRecordset(sql, jet::dbOpenDynaset, 0, {codigo_});
        if (rs_.RecordCount() > 0) {
          // A DAO dynaset counts just the rows visited so far. Going to the last one makes
          // RecordCount complete, and MoveFirst returns to the start.
          rs_.MoveLast();
          rs_.MoveFirst();
        }
      },
      tabla_);
  // A value in r means that the opening was given up, so no value is the success.
  return !r;
}

void FormularioMnt::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A form widened to its texts and centred over its parent can reach past the screen's edge.
  MantenerEnPantalla(*this);
  // The activation may ask a question or close the form, so it waits for the event loop instead of
  // running inside the show event.
  if (primeraActivacion_) QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void FormularioMnt::Form_Activate() {
  if (!primeraActivacion_) return;
  // Cleared before the first row is shown, because FiltrarCampo ignores focus changes while it is
  // set. It also stops a second queued activation.
  primeraActivacion_ = false;
  if (!aperturaFallida_ && cargado_) {
    if (PrimeraPresentacion()) {
      // The field that has the focus now gets it as the activation ends.
      if (QWidget* foco = focusWidget(); foco && IndiceCampo(*foco) >= 0 && campoConFoco_ != IndiceCampo(*foco)) {
        // When showing the row has already sent this field through FiltrarCampo, campoConFoco_
        // holds its index and the entering is not run twice.
        campoConFoco_ = IndiceCampo(*foco);
        Cmp_GotFocus(campoConFoco_);
      }
      return;
    }
  }
  // Reached when the form was not loaded, its table did not open, or the user declined to create a
  // first record.
  Descargar();
}

bool FormularioMnt::PrimeraPresentacion() {
  setWindowTitle(windowTitle() + QStringLiteral(" - Registros"));
  update();
  if (auto* cod = qobject_cast<QLabel*>(ControlDe(*this, QStringLiteral("LbCod")))) cod->setText(TituloContribuyente(mnt_.Entrada()));
  if (!ActivarPantallaMnt()) return false;
  // Comes after the row has been shown or added, so that the HabilitarCampos call in RegNuevoD
  // lies behind it.
  BloquearDesdePrecalculo(*this);
  PunteroNormal();
  return true;
}

// Shows the starting row, or offers to create one when the table has none for this code. False
// means the offer was declined, and Form_Activate then closes the form.
bool FormularioMnt::ActivarPantallaMnt() {
  SinErrores([this] { TituloConRegistros(*this, rs_); });
  if (rs_.RecordCount() == 0) {
    if (QWidget* aeat = ControlDe(*this, QStringLiteral("LbManAeat"))) aeat->hide();
    PunteroNormal();
    if (MsgBox(QStringLiteral("No existen registros. ¿Crear un registro ahora?"), mb::SiNo | mb::Pregunta,
               QStringLiteral("Nuevo")) != rb::Si)
      return false;
    // Takes the same way as the New button, so RegOperacion's check of the button applies here
    // too.
    LbOp_Click(3);
    if (EsAgrarias(*this)) {
      CampoEntrar(*this, 1);
      Enfocar(Cmp(1));
    } else if (objectName() == QLatin1String("Modulos")) {
      Cmp_GotFocus(0);
    }
  } else {
    // When the requested Contador is not among the taxpayer's rows, the first row is shown
    // instead. An error in the search is ignored, and the row the recordset stands on is shown.
    if (!contadorInicial_.isEmpty()) {
      SinErrores([this] {
        rs_.FindFirst(QStringLiteral("Codigo = ? AND Contador = ?"),
                      {rs_.Field(QStringLiteral("Codigo")), jet::Valor(Val(contadorInicial_))});
        if (rs_.NoMatch()) rs_.MoveFirst();
      });
    }
    RegMostrar(*this, rs_);
    Enfocar(Cmp(EsAgrarias(*this) ? 1 : 0));
  }
  SinErrores([this] { PresentaHayReg(rs_.Field(QStringLiteral("Codigo")).Texto(), *this); });
  return true;
}

bool FormularioMnt::RegNuevoD() {
  PunteroEspera();
  // Without rows there is nothing shown to save. A refused save stops here, before AddNew would
  // leave the row whose values are still in the fields.
  if (rs_.RecordCount() > 0 && !RegGrabar(*this, rs_)) {
    PunteroNormal();
    return false;
  }
  const QString tabla = TablaDeFormulario(*this);
  // A column the table lacks is passed over; another failure may be retried.
  auto paso = [&](const std::function<void()>& sentencia) {
    return SentenciaRegistro(kModulo, QStringLiteral("RegNuevoD"), tabla, sentencia);
  };
  // The order is fixed: AddNew starts the row, the code and the starting values fill it, Update
  // writes it and MoveLast goes to it. The && chain stops at the first step that gives false.
  const bool creado = paso([&] { rs_.AddNew(); }) &&
                      paso([&] { rs_.SetField(QStringLiteral("Codigo"), codigo_); }) &&
                      paso([&] { IniCamposEdicion(rs_); }) && paso([&] { IniValoresRegNuevo(objectName(), rs_); }) &&
                      paso([&] { rs_.Update(); }) && paso([&] { rs_.MoveLast(); });
  if (!creado) {
    SinErrores([this] {
      // A step that failed between AddNew and Update leaves an unfinished row pending; it is
      // dropped so that later work on the recordset does not meet it.
      if (rs_.EditMode() != jet::dbEditNone) rs_.CancelUpdate();
    });
    PunteroNormal();
    return false;
  }
  RecordarFilaNueva(*this, rs_);
  SinErrores([this] { TituloConRegistros(*this, rs_); });
  HabilitarCampos(*this, true);
  RegMostrar(*this, rs_);
  HabilitarOperaciones(*this, true);
  // Set after RegMostrar, so the new row counts as changed before the user has typed anything.
  MarcarModificado(*this, true);
  Enfocar(Cmp(EsAgrarias(*this) ? 2 : 0));
  PunteroNormal();
  return true;
}

// False makes RegOperacion close the form: no rows are left, or the deletion failed. Declining the
// question, or finding the row changed by another program, gives true and the form stays open.
bool FormularioMnt::RegEliminar() {
  if (MsgBox(QStringLiteral("¿Eliminar el registro?"), mb::SiNo | mb::Pregunta, QStringLiteral("Eliminar")) != rb::Si) {
    EnfocarUltimoCampo(*this);
    return true;
  }
  try {
    // Only the row as it was read goes: one another program changed since is shown as it is
    // now instead, and one it deleted (or put another row in the place of) deletes nothing.
    EstadoFila estado;
    {
      // The comparison and the deletion share one transaction. The inner block ends it before
      // AvisarFilaAjena, so it is not held open while the user is being told.
      jet::Transaccion transaccion(EspacioBD());
      estado = EstadoFilaLeida(*this, rs_);
      if (estado == EstadoFila::Igual) {
        rs_.Delete();
        transaccion.Confirmar();
      }
    }
    AvisarFilaAjena(*this, estado, true);
    if (estado == EstadoFila::Cambiada) {
      RegMostrar(*this, rs_);
      // The fields have just been filled again from the table, so they hold nothing unsaved.
      MarcarModificado(*this, false);
      EnfocarUltimoCampo(*this);
      return true;
    }
    // The rows the table holds now.
    if (estado == EstadoFila::Eliminada) rs_.Requery();
    TituloConRegistros(*this, rs_);
    if (rs_.RecordCount() == 0) {
      LimpiarCampos(*this);
      PunteroNormal();
      MsgBox(QStringLiteral("Se han eliminado todos los registros."), mb::Informacion, QStringLiteral("Información"));
      return false;
    }
    // The deleted row is still the current position, so movement 3 goes to the row after it, or to
    // the last one when it stood at the end. After Requery no such step is needed.
    if (estado == EstadoFila::Igual) RegSituar(3, rs_, objectName(), {});
    RegMostrar(*this, rs_);
    Enfocar(Cmp(EsAgrarias(*this) ? 2 : 0));
    return true;
  } catch (const std::exception& e) {
    TratarError(kModulo, QStringLiteral("RegEliminar%()"), ErrorDesde(e));
    return false;
  }
}

// Steps past either end are pulled back: with three rows, next on the third reaches Eof and
// MoveLast returns to the third. The RecordCount tests keep an empty recordset from being moved
// again. Errors are reported here, so callers carry on with whatever row is current.
void RegSituar(int movimiento, jet::Recordset& rs, const QString& texto, const VentanaBusqueda& ventana) {
  try {
    switch (movimiento) {
      case 0: rs.MoveFirst(); break;
      case 1:
        rs.MovePrevious();
        if (rs.Bof() && rs.RecordCount() > 0) rs.MoveFirst();
        break;
      case 2: RegSituarBusqueda(ventana, rs, texto); break;
      case 3:
        rs.MoveNext();
        if (rs.Eof() && rs.RecordCount() > 0) rs.MoveLast();
        break;
      case 4: rs.MoveLast(); break;
      default: break;
    }
  } catch (const std::exception& e) {
    TratarError(kModulo, QStringLiteral("RegSituar()"), ErrorDesde(e));
  }
}

void FormularioMnt::RegMover(int movimiento) {
  const QWidget* lb = ControlDe(*this, QStringLiteral("LbMov"), movimiento);
  // The shortcut keys arrive here without a click on the label, so its state has to be tested in
  // code.
  if (!lb || !lb->isEnabled()) return;
  PunteroEspera();
  // Saving works on the current row, so it must come before the move. When it is refused the
  // recordset stays put and the typed values remain in the fields.
  if (RegGrabar(*this, rs_)) {
    RegSituar(movimiento, rs_, objectName(), VentanaDeBusqueda());
    RegMostrar(*this, rs_);
    EnfocarUltimoCampo(*this, true);
  }
  PunteroNormal();
}

void FormularioMnt::RegOperacion(int operacion) {
  ActualizarDisponibles();
  const QWidget* lb = ControlDe(*this, QStringLiteral("LbOp"), operacion);
  // An operation whose label is hidden or disabled on this form is refused to the shortcut keys as
  // well.
  if (!lb || !lb->isEnabled() || lb->isHidden()) return;
  switch (operacion) {
    case 0:
      // True from GrabarAntesDeSalir means that the form has to stay open, as in closeEvent.
      if (!GrabarAntesDeSalir(*this, rs_)) Descargar();
      break;
    case 1:
      if (!RegEliminar()) Descargar();
      break;
    case 2:
      if (RegGrabar(*this, rs_)) MensajeActualizando();
      break;
    case 3: RegNuevoD(); break;
    case 4:
      if (RegGrabar(*this, rs_)) {
        const auto* cod = qobject_cast<QLabel*>(ControlDe(*this, QStringLiteral("LbCod")));
        RegFicha(codigo_, cod ? cod->text() : QString());
      }
      break;
    case 5:
      if (RegGrabar(*this, rs_)) RegCalcular();
      break;
    case 6:
      if (RegGrabar(*this, rs_)) ImVista_Click();
      break;
    default: break;
  }
}

void FormularioMnt::RegCalcular() {
  if (Desde() == QLatin1String("PC")) return;
  Descargar();
  // Descargar ends the dialog but this object still exists, so the port can be used here. Section
  // 99 is the result screen, which needs no starting row.
  PedirSeccion(mnt_, 99, QString());
}

void FormularioMnt::RegVistaPrevia() {
  if (!RegGrabar(*this, rs_) || !mnt_.VistaPreviaDisponible()) return;
  const QPoint antes = pos();
  // Hiding a dialog ends its exec loop, so it is moved far off the screen while the preview is up.
  move(x(), Pixeles(-20000));
  PunteroEspera();
  mnt_.VistaPrevia(IndiceSeccion(), CodigoEntrada(mnt_));
  // A section requested during the preview makes this form give way to it; with none pending it
  // returns to its former place.
  if (SeccionPendiente(mnt_) == -1) move(antes);
  else Descargar();
  PunteroNormal();
}

void FormularioMnt::RegFicha(const QString& codigo, const QString& titulo) {
  const QString c = codigo.trimmed();
  if (c.isEmpty()) return;
  if (objectName() == QLatin1String("EntradaDatos")) {
    auto texto = [this](int i) { return Cmp(i) ? Cmp(i)->text() : QString(); };
    // Fields "GARCIA", "LOPEZ" and "ANA" give the title "GARCIA LOPEZ, ANA".
    mnt_.Ficha(c, texto(1) + QLatin1Char(' ') + texto(2) + QStringLiteral(", ") + texto(3));
  } else if (const Seccion* s = SeccionDeFormulario(objectName())) {
    // Pads the region to two digits: "9" becomes "009" and then "09", while "13" becomes "0013"
    // and then "13". Other forms pass an empty region.
    const QString region = objectName() == QLatin1String("DedAuto")
                               ? (QStringLiteral("00") + property("Autonomia").toString()).right(2)
                               : QString();
    mnt_.ListarSubFicha(s->parteFicha, c, titulo, region);
  }
  EnfocarUltimoCampo(*this);
  PunteroNormal();
}

// The key is not consumed here: TeclaEnCampo goes on with it afterwards unless the form was
// closed. F5 to F8 act whatever modifiers are held.
void FormularioMnt::TeclasRapidas(int tecla, Qt::KeyboardModifiers estado) {
  switch (tecla) {
    case Qt::Key_F5: LbMov_Click(0); return;
    case Qt::Key_F6: LbMov_Click(1); return;
    case Qt::Key_F7: LbMov_Click(3); return;
    case Qt::Key_F8: LbMov_Click(4); return;
    default: break;
  }
  // The letters need Ctrl alone, so Ctrl+Shift+G does not save. Flags outside the mask, such as
  // the keypad's, make no difference.
  if ((estado & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != Qt::ControlModifier) return;
  switch (tecla) {
    case Qt::Key_B: LbMov_Click(2); break;
    case Qt::Key_E: LbOp_Click(1); break;
    case Qt::Key_F: LbOp_Click(4); break;
    case Qt::Key_G: LbOp_Click(2); break;
    case Qt::Key_K: LbOp_Click(5); break;
    case Qt::Key_N: LbOp_Click(3); break;
    case Qt::Key_A: LbOp_Click(7); break;
    default: break;
  }
}

// Leaves this form for another section. Clicks on the tab of the section already shown, and tabs
// of a form opened from "PC", do nothing.
void FormularioMnt::IrASeccion(int pestana, Qt::MouseButton boton) {
  ActualizarDisponibles();
  const QWidget* lb = ControlDe(*this, QStringLiteral("LbMnt"), pestana);
  if (Desde() == QLatin1String("PC") || !lb || !lb->isEnabled() || IndiceSeccion().toInt() == pestana) return;
  QString contador;
  if (boton == Qt::LeftButton) {
    if (pestana == 14) {
      // Just a menu opens, so the form stays and the shown row is not saved.
      mnt_.MenuDatosFiscales();
      return;
    }
  } else if (boton == Qt::RightButton) {
    // Starts with the taxpayer form's code, which remains in use when the recordset is closed or
    // reading its field fails.
    QString codigo = CodigoEntrada(mnt_);
    SinErrores([&] {
      if (rs_.IsOpen()) codigo = rs_.Field(QStringLiteral("Codigo")).Texto();
    });
    contador = BuscarEnSeccion(VentanaDeBusqueda(), pestana, codigo);
    if (contador.isEmpty()) return;
    update();
  } else {
    return;
  }
  // Saved after the search, so that giving up the search leaves the row as it was. A refused save
  // cancels the jump.
  if (!RegGrabar(*this, rs_)) return;
  Descargar();
  // The Contador is empty after a left click; after a right click it names the row chosen in the
  // search.
  PedirSeccion(mnt_, pestana, contador);
}

// Returns when the notice has been up for 0.4 seconds and is gone again. The help line paints no
// background during that time and gets it back at the end.
void FormularioMnt::MensajeActualizando() {
  auto* ayuda = ControlDe(*this, QStringLiteral("LbAyuda"));
  if (ayuda) ayuda->setAutoFillBackground(false);
  const QWidget* im = ControlDe(*this, QStringLiteral("ImOp"), 2);
  auto* aviso = new QLabel(QStringLiteral("Actualizando ..."), this);
  aviso->setObjectName(QStringLiteral("Actualizando"));
  FijarColorTexto(*aviso, ColorTema3);
  if (im) aviso->move(im->x() + Pixeles(30), im->y() - Pixeles(300));
  aviso->adjustSize();
  aviso->show();
  EsperarSegundos(0.4);
  delete aviso;
  if (ayuda) ayuda->setAutoFillBackground(true);
}

void FormularioMnt::Descargar() { done(QDialog::Rejected); }

void FormularioMnt::done(int resultado) {
  // Set before the base call, so whatever the closing sets off already finds the form marked.
  // closeEvent then does not ask about saving again, and TeclaEnCampo drops the key it was
  // handling. QDialog's accept and reject come through here too.
  descargado_ = true;
  QDialog::done(resultado);
}

void FormularioMnt::LbOp_Click(int indice) { RegOperacion(indice); }
void FormularioMnt::LbMov_Click(int indice) { RegMover(indice); }
void FormularioMnt::LbMnt_MouseDown(int indice, Qt::MouseButton boton) { IrASeccion(indice, boton); }
// Can be called more than once: the fields add up, the last separation holds for them all, and the
// form keeps a single button, which Cmp_GotFocus moves from field to field.
void FormularioMnt::CamposConSelector(std::initializer_list<int> campos, std::initializer_list<int> conCtrlL,
                                      int separacion) {
  camposSelector_.insert(campos);
  camposCtrlL_.insert(conCtrlL);
  separacionSelector_ = separacion;
  if (ControlDe(*this, QStringLiteral("ImBrw"))) return;
  auto* boton = new ImagenPulsable(this, [this] { ImBrw_Click(); });
  boton->setObjectName(QStringLiteral("ImBrw"));
  // The theme number is held within 0 to 3, so a value of 7 would take picture 3.
  boton->setPixmap(MenuIconos().ImBuscar[std::clamp(TemaColor, 0, 3)]);
  boton->setScaledContents(true);
  // Without a picture the button still gets a size, so there is something to click.
  boton->resize(boton->pixmap().isNull() ? QSize(20, 20) : boton->pixmap().size());
  boton->setCursor(Qt::PointingHandCursor);
  boton->hide();
}

void FormularioMnt::Cmp_GotFocus(int indice) {
  CampoEntrar(*this, indice);
  QWidget* boton = ControlDe(*this, QStringLiteral("ImBrw"));
  if (!boton || camposSelector_.empty()) return;
  const QLineEdit* c = Cmp(indice);
  if (!c || !camposSelector_.count(indice)) {
    boton->hide();
    return;
  }
  // Beside the field, in the field's own container.
  if (boton->parentWidget() != c->parentWidget()) boton->setParent(c->parentWidget());
  const QRect g = c->geometry();
  // In Qt right() is the last pixel inside the rectangle: a field at 100 that is 80 wide gives
  // 179, so the button starts at 180 plus the separation.
  boton->setGeometry(g.right() + 1 + Pixeles(separacionSelector_), g.top() - Pixeles(15), boton->width(),
                     g.height() + Pixeles(30));
  boton->setProperty("Tag", QString::number(indice));
  // setParent hides a widget, so the button must be shown again even if it was visible beside the
  // previous field.
  boton->show();
  boton->raise();
}

void FormularioMnt::Cmp_LostFocus(int indice) {
  // The check may correct the text, so it comes before CampoSalir, which then works with the
  // corrected one.
  if (camposNif_.count(indice))
    if (QLineEdit* c = Cmp(indice)) ComprobarNifCampo(*c, true);
  CampoSalir(*this, indice);
}

// Setting tecla to 0 tells TeclaEnCampo that the key is used up and must not reach the field.
void FormularioMnt::Cmp_KeyDown(int indice, int& tecla, Qt::KeyboardModifiers estado) {
  const Qt::KeyboardModifiers mods = estado & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (tecla == Qt::Key_L && mods == Qt::ControlModifier && camposCtrlL_.count(indice)) {
    tecla = 0;
    ImBrw_Click();
    return;
  }
  const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
  // Checked before CampoTecla can move the focus on. The check made on leaving then does not ask
  // again about the same text.
  if (enter && !mods && camposNif_.count(indice))
    if (QLineEdit* c = Cmp(indice)) ComprobarNifCampo(*c, false);
  CampoTecla(*this, indice, tecla, estado, rs_,
             [this](const QString& inicial) { return mnt_.Calculadora(inicial); });
}
void FormularioMnt::Cmp_KeyPress(int indice, int& caracter) {
  if (QLineEdit* c = Cmp(indice)) FiltrarTeclaCampo(*c, caracter);
}

void FormularioMnt::ImVista_Click() {
  // The popup's "  Vista Previa " is the preview of the form that opened it.
  FormularioConMenu() = this;
  PrepararMenuVista(objectName(), CodigoEntrada(mnt_));
  const QWidget* vista = ControlDe(*this, QStringLiteral("ImVista"));
  // popup returns at once; the choice comes later through VistaPreviaSeccionConMenu, which finds
  // the form by the pointer kept above.
  MenuIconos().MnuOjo()->popup(mapToGlobal(vista ? vista->geometry().bottomLeft() : QPoint()));
}

void FormularioMnt::OpVistaPrevia() { RegVistaPrevia(); }

void VistaPreviaSeccionConMenu(const QString& formulario) {
  // Does nothing when the form has been destroyed meanwhile or when the name belongs to another
  // form.
  if (FormularioMnt* f = FormularioConMenu(); f && f->objectName() == formulario) f->OpVistaPrevia();
}

bool FormularioMnt::eventFilter(QObject* objeto, QEvent* evento) {
  if (auto* campo = qobject_cast<QLineEdit*>(objeto)) {
    const int i = IndiceCampo(*campo);
    if (i >= 0) return FiltrarCampo(*campo, i, evento);
  }
  return QDialog::eventFilter(objeto, evento);
}

// Returning true keeps the event from the field, so the branches that do so have already passed it
// on themselves or dropped it on purpose.
bool FormularioMnt::FiltrarCampo(QLineEdit& campo, int i, QEvent* evento) {
  QObject& objeto = campo;
  switch (evento->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
      // Another window taking or giving back the focus is no move between fields.
      // Another window taking the focus or giving it back is no move between fields; the focus
      // a form's first showing gives its first field is handled by the first activation.
      const bool entra = evento->type() == QEvent::FocusIn;
      const Qt::FocusReason razon = static_cast<QFocusEvent*>(evento)->reason();
      const bool ventana = razon == Qt::ActiveWindowFocusReason || razon == Qt::PopupFocusReason;
      // With field 3 focused, switching to another program leaves campoConFoco_ at 3, and the
      // return to field 3 is ignored as well. If the window comes back with a different field
      // focused, that one is entered normally.
      if (primeraActivacion_ || (ventana && (!entra || campoConFoco_ == i))) return false;
      // The field reacts first, so the handlers below have the last word on caret and selection. A
      // direct call to event does not pass through this filter again.
      objeto.event(evento);
      if (entra) {
        campoConFoco_ = i;
        QPointer<QLineEdit> vivo(&campo);
        Cmp_GotFocus(i);
        // Entering can send the focus on or close the form, so the text is selected just when the
        // field still exists and kept the focus.
        if (vivo && vivo->hasFocus()) SeleccionarAlEntrar(campo, razon);
      } else {
        // Cleared before the handler runs, so a focus that returns to this field meanwhile counts
        // as a new entry.
        campoConFoco_ = -1;
        Cmp_LostFocus(i);
      }
      return true;
    }
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(evento);
      // Tab stays with Qt's own focus chain; the change of field then arrives here as focus
      // events.
      if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) return false;
      TeclaEnCampo(campo, i, *k);
      // Handled here: the key goes no further up, the form has seen it already.
      evento->accept();
      return true;
    }
    case QEvent::MouseButtonPress: ClicEnCampo(campo, *static_cast<QMouseEvent*>(evento)); return false;
    default: return false;
  }
}

// Passes a key through its stages in order: the form's shortcuts, the open list, the key-down, the
// character filter and at last the field itself. Each stage can use the key up, and since the
// earlier ones can close the form, the field is checked again before it is touched.
void FormularioMnt::TeclaEnCampo(QLineEdit& campo, int i, QKeyEvent& k) {
  int tecla = k.key();
  const Qt::KeyboardModifiers estado = k.modifiers();
  // The form sees every key before its field does.
  QPointer<QLineEdit> vivo(&campo);
  TeclasRapidas(tecla, estado);
  if (!vivo || descargado_ || TeclaEnLista(*this, campo, k)) return;
  Cmp_KeyDown(i, tecla, estado);
  if (tecla == 0 || !vivo || descargado_) return;
  int caracter = CaracterDeTecla(k);
  // Keys without a character, such as the arrows, skip the filter and go straight to the field.
  if (caracter >= 0) {
    const int tecleado = caracter;
    Cmp_KeyPress(i, caracter);
    if (caracter == 0) return;
    if (caracter != tecleado) {
      // The filter put another character in place of the typed one. If "." came back as ",", the
      // comma is inserted over any selection and the original key never reaches the field.
      campo.insert(QString(QChar(caracter)));
      return;
    }
  }
  // Called directly, because sending the key through the application would bring it back into this
  // filter.
  static_cast<QObject&>(campo).event(&k);
}

void FormularioMnt::keyPressEvent(QKeyEvent* evento) {
  // Esc and Enter are the fields' business, never the dialog's default buttons.
  TeclasRapidas(evento->key(), evento->modifiers());
  evento->accept();
}

void FormularioMnt::closeEvent(QCloseEvent* evento) {
  // After Descargar the matter of saving is settled, so the question is asked just when the window
  // is closed in another way, such as by its title bar.
  if (!descargado_ && GrabarAntesDeSalir(*this, rs_)) {
    evento->ignore();
    return;
  }
  QDialog::closeEvent(evento);
}

FormularioMnt* FormularioDelMenu() { return FormularioConMenu(); }

// Other kinds of window give null, which CampoEntrada turns into an empty text.
const PuertoMnt* PuertoDeVentana(const QWidget& ventana) {
  if (const auto* f = qobject_cast<const FormularioMnt*>(&ventana)) return &f->Mnt();
  if (const auto* d = qobject_cast<const DialogoDetalle*>(&ventana)) return &d->Mnt();
  return nullptr;
}

}  // namespace vex
