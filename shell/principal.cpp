/*
 * Builds the main window, a five-column menu of clickable labels with popup menus, and runs the
 * program's start-up and shutdown. The real work is done by the callbacks in acciones_. Estado
 * judges from them and from VEX.INI whether an entry can be used, and that judgement both greys
 * the entries and guards the clicks. Start-up runs once through Form_Activate and ArrancarDatos
 * while pendienteArranque_ is set. Closing passes through closeEvent to Form_Unload, which closes
 * the databases before it starts another application or an update. Raising pendienteArranque_
 * again is how the code closes the window without asking.
 */
#include "shell/principal.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>

#include "editions/edicion.h"
#include "platform/base/error.h"
#include "platform/base/texto_es.h"
#include "platform/process/lanzador.h"
#include "platform/ui/ajuste.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/actualizacion.h"
#include "shell/aviso_version.h"
#include "shell/colores.h"
#include "shell/colores_ventana.h"
#include "shell/configuracion.h"
#include "shell/dialogos_principal.h"
#include "shell/errores.h"
#include "shell/etiqueta_pulsable.h"
#include "shell/form_inicializar.h"
#include "shell/globales.h"
#include "shell/menu_iconos.h"
#include "shell/menu_principal.h"
#include "shell/procesos.h"

namespace vex {

namespace {

const QString kInformacion = QStringLiteral("Información");

// Geometry of the menu, in twips.
constexpr int kColumna0 = 500, kAnchoColumna = 2900, kFilaTitulos = 1500, kFila0 = 1950, kAltoFila = 330;

// Set by the constructor and cleared by the destructor, so VentanaPrincipal() gives null while no
// main window exists.
Principal* gPrincipal = nullptr;

// Paints the Christmas tree at a fixed 24x24 pixels, a green triangle over a brown trunk; the rest
// stays transparent so the window's colour shows through.
QPixmap Abeto() {
  QPixmap p(24, 24);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(0, 128, 0));
  g.drawPolygon(QPolygon({QPoint(12, 1), QPoint(22, 19), QPoint(2, 19)}));
  g.setBrush(QColor(120, 70, 20));
  g.drawRect(10, 19, 4, 4);
  return p;
}

// An entry's bullet, painted rather than typed: a font without the bullet glyph would show an
// empty box beside every entry.
QPixmap Vineta(const QColor& color) {
  const int lado = Pixeles(150);
  QPixmap p(lado, lado);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(Qt::NoPen);
  g.setBrush(color);
  // The dot takes half the side and is centred: with a side of 10 pixels it is 5 wide and starts
  // at 2.5.
  const qreal d = lado * 0.5;
  g.drawEllipse(QRectF((lado - d) / 2, (lado - d) / 2, d, d));
  return p;
}

// Runs one start-up step under the activation's rule: a denied permission (70) is passed over,
// any other error is reported and stops start-up.
bool Paso(const QString& ventana, const std::function<bool()>& paso) {
  // A step that returns false also stops start-up, but without a message here. After a denied
  // permission the result is true although the step was cut short, so the caller must not take
  // true as proof that the step did its work. Exceptions of other types pass through.
  try {
    return paso();
  } catch (const Error& e) {
    if (e.numero() == err::PermisoDenegado) return true;
    TratarError(ventana, QStringLiteral("Form_Activate()"), e);
    return false;
  }
}

// The callback receives the window title as well as the program, which a plain start cannot use;
// without the callback the program is simply run and the title is dropped.
void Lanzar(const AccionesPrincipal& g, const QString& titulo, const QString& programa,
            const QStringList& argumentos) {
  if (g.ActivarOLanzar) g.ActivarOLanzar(titulo, programa, argumentos);
  else EjecutarPrograma(programa, argumentos, false);
}

}  // namespace

// Compares dates as text, which works because yyyyMMdd has a fixed width. Both limits are
// excluded: for campaign 2007 the season runs from 20071217 to 20080105.
bool TemporadaNavidad(const QDate& hoy, int campana) {
  const QString t = hoy.toString(QStringLiteral("yyyyMMdd"));
  return t > QString::number(campana) + QStringLiteral("1216") && t < QString::number(campana + 1) + QStringLiteral("0106");
}

Principal* VentanaPrincipal() { return gPrincipal; }

// Order matters here: the theme is read before anything is painted, the menu is built before its
// labels are filled, and the entries' states are set at the end. The databases are not opened here
// but later, in Form_Activate.
Principal::Principal(AccionesPrincipal acciones, const QString& lineaComandos, QWidget* parent)
    : QMainWindow(parent), acciones_(std::move(acciones)), lineaComandos_(lineaComandos.trimmed()) {
  gPrincipal = this;
  const Edicion& ed = EdicionActual();
  setObjectName(QStringLiteral("Principal"));
  // Initialise.
  FicheroIniGeneral = QStringLiteral("VEX.INI");
  TemaColor = RetornaColorAPL();
  AsignaColorAPL(TemaColor);
  setFixedSize(Pixeles(15060), Pixeles(10800));
  auto* centro = new QWidget(this);
  // Without tracking, Qt sends move events just while a button is held, and mouseMoveEvent could
  // not take the bold off an entry when the pointer leaves it.
  centro->setMouseTracking(true);
  setMouseTracking(true);
  setCentralWidget(centro);
  ConstruirMenu();
  FormInicializar(*this, 0, 0, false, false);

  const QString titulo = QString::fromUtf8(kTituloPrograma) + u' ' + ed.Ejercicio();
  setWindowTitle(titulo);
  FijarTituloAplicacion(titulo);
  lbEjercicio_->setText(ed.Ejercicio());
  AsignarRestoColores();
  lbVer_->setText(QStringLiteral("Versión ") + ed.Version());
  lbPathDatos_->clear();
  lbFecha_->setText(FechaLarga(QDate::currentDate()));

  // The entries of this group take their captions at run time; one whose caption comes back empty
  // is hidden together with its bullet.
  for (const OpcionMenu& o : OpcionesMenu()) {
    if (o.grupo != GrupoMenu::AccederA) continue;
    EtiquetaPulsable* lb = LbOp(o.opcion);
    lb->setText(TituloOtraAplicacion(o.opcion));
    // The tooltip is more than a hint: Form_Unload reads it back as the window title when it
    // launches the chosen application.
    if (o.opcion != OpMenu::WebSoporte && o.opcion != OpMenu::CorreoSoporte)
      lb->setToolTip(VentanaOtraAplicacion(o.opcion));
    MostrarOpcion(o.opcion, !lb->text().isEmpty());
  }

  const bool navidad = TemporadaNavidad(QDate::currentDate(), ed.campana);
  imNav_->setVisible(navidad);
  imNav_->setToolTip(QStringLiteral("¡Felices fiestas y próspero año nuevo!"));
  imTema_->setVisible(!navidad);
  // The entries' captions whole in the font the desktop gives them.
  AjustarAnchosATextos(*centro);
  // The fitting above may leave the contents wider than the window. The window then grows to
  // match, up to the width of kPantallaMinima, and its height stays as it was.
  if (centro->width() > width()) setFixedSize(std::min(centro->width(), kPantallaMinima.width()), height());

  // The limit is in twips, not pixels: at 15 twips per pixel, 8000 is about 533 pixels, so a
  // screen 480 high (7200) gets the message and one 600 high (9000) does not.
  if (const QScreen* s = QGuiApplication::primaryScreen(); s && Twips(s->geometry().height()) < 8000)
    MsgBox(QStringLiteral("Para trabajar con este programa la resolución ") +
               QStringLiteral("de la pantalla de su monitor ha de ser de 1024x768 píxeles. ") +
               QStringLiteral("Utilice la opción de 'Configuración' del apartado ") +
               QStringLiteral("'Propiedades de la Pantalla'."),
           mb::Informacion, kInformacion);
  MenuIconos().FijarAcciones(acciones_.MenuOjo);

  // Load.
  FormInicializar(*this, 0, 0, false, false);
  // The notice stays up until the first click on a usable entry, when LbOp_Click hides it.
  if (AvisoVersionDebido()) {
    lbVerAuto_->setText(TextoAvisoVersion());
    MsgVerAuto(true);
  }
  // A first pass, so that nothing unusable looks enabled before the data are open; ArrancarDatos
  // repeats it afterwards.
  ActualizarOpciones();
  // Key presses go to whichever control has the focus, so the function keys are caught at
  // application level and eventFilter picks out those of this window. Qt removes the filter when
  // the window is destroyed.
  qApp->installEventFilter(this);
}

// The comparison keeps an older window's destruction from clearing the pointer to a newer one.
Principal::~Principal() {
  if (gPrincipal == this) gPrincipal = nullptr;
}

// Positions and sizes are given in twips and turned into pixels by Pixeles. Must run once, before
// any method that touches the labels or the menus, since it creates them.
void Principal::ConstruirMenu() {
  QWidget* c = centralWidget();
  // The labels are children of the central widget, which destroys them; the pointers kept in the
  // members do not own them.
  auto etiqueta = [c](const QString& nombre, const QString& texto, int x, int y, int ancho, int alto) {
    auto* lb = new EtiquetaPulsable(texto, c);
    lb->setObjectName(nombre);
    lb->setGeometry(Pixeles(x), Pixeles(y), Pixeles(ancho), Pixeles(alto));
    // Mouse tracking is not inherited from the parent widget, so the labels need it set one by
    // one.
    lb->setMouseTracking(true);
    return lb;
  };
  imApli_ = etiqueta(QStringLiteral("ImApli"), {}, 240, 150, 600, 600);
  imNom_ = etiqueta(QStringLiteral("ImNom"), {}, 960, 150, 600, 600);
  lbEjercicio_ = etiqueta(QStringLiteral("LbEjercicio"), {}, 13000, 300, 1300, 450);
  lbEjercicio_->setAlignment(Qt::AlignCenter);
  FijarColorFondo(*lbEjercicio_, QColor(1, 28, 75));
  imNav_ = etiqueta(QStringLiteral("ImNav"), {}, 12200, 240, 400, 400);
  imNav_->setPixmap(Abeto());
  // Shares its corner with the tree of imNav_; the constructor shows one or the other according to
  // the season.
  imTema_ = etiqueta(QStringLiteral("ImTema"), {}, 12200, 240, 600, 600);
  // Five strips of 2 pixels stacked without gaps form one band 10 pixels high; AsignarRestoColores
  // gives them their colours.
  for (int i = 0; i < 5; ++i) {
    auto* l = new QFrame(c);
    l->setObjectName(QStringLiteral("LineaSup_%1").arg(i));
    l->setGeometry(0, Pixeles(900) + i * 2, width(), 2);
    lineaSup_[i] = l;
  }
  lineaInf_ = new QFrame(c);
  lineaInf_->setObjectName(QStringLiteral("LineaInf"));
  lineaInf_->setGeometry(0, Pixeles(9700), width(), 2);

  // Column 3, for instance, starts at 500 + 3 * 2900 = 9200 twips, and its title is 2800 wide,
  // which leaves a gap of 100 before the next.
  for (int gr = 0; gr < 5; ++gr) {
    auto* t = etiqueta(QStringLiteral("LbTit_%1").arg(gr), QString::fromUtf8(kTitulosMenu[gr]),
                       kColumna0 + gr * kAnchoColumna, kFilaTitulos, kAnchoColumna - 100, 400);
    QFont f = t->font();
    f.setBold(true);
    t->setFont(f);
    lbTit_.push_back(t);
  }
  // Rows already used in each column. An entry that is skipped does not advance its counter, so
  // the column closes up: the third entry placed lies at 1950 + 2 * 330 = 2610 twips.
  int filas[5] = {};
  for (const OpcionMenu& o : OpcionesMenu()) {
    // What counts is the presence of the key: an edition that registers an entry with an empty
    // function still gets the label, which Estado then disables.
    if (o.accion == AccionMenu::Edicion && !acciones_.Entradas.count(o.opcion)) continue;
    const int grupo = int(o.grupo);
    const int x = kColumna0 + grupo * kAnchoColumna, y = kFila0 + filas[grupo]++ * kAltoFila;
    lbPunto_.push_back(etiqueta(QStringLiteral("LbPunto_%1").arg(lbPunto_.size()), {}, x, y, 150, 300));
    lbPunto_.back()->setAlignment(Qt::AlignCenter);
    EtiquetaPulsable* lb = etiqueta(QStringLiteral("LbOp_%1").arg(int(o.opcion)), QString::fromUtf8(o.titulo), x + 180,
                                    y, kAnchoColumna - 300, 300);
    // The handlers outlive the loop, so they capture a copy of the option and not the loop's
    // reference.
    const OpMenu opcion = o.opcion;
    lb->alPulsar = [this, opcion] { LbOp_Click(opcion); };
    lb->alPasar = [this, opcion] { Seleccionar(opcion); };
    lb->setCursor(Qt::PointingHandCursor);
    // The bullet's buddy is its entry: they are shown and hidden together.
    lbPunto_.back()->setBuddy(lb);
    lbOp_[opcion] = lb;
  }

  lbVerAuto_ = etiqueta(QStringLiteral("LbVerAuto"), {}, 500, 8900, 14000, 600);
  lbVerAuto_->setWordWrap(true);
  lbVerAuto_->hide();
  lbVer_ = etiqueta(QStringLiteral("LbVer"), {}, 500, 9900, 1800, 300);
  lbPathDatos_ = etiqueta(QStringLiteral("LbPathDatos"), {}, 2500, 9900, 7500, 300);
  lbPathDatos_->alPulsar = [this] { CambiarDirectorioDatos(); };
  lbFecha_ = etiqueta(QStringLiteral("LbFecha"), {}, 10200, 9900, 4300, 300);
  lbFecha_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  imAyuda_ = etiqueta(QStringLiteral("ImAyuda"), {}, 14300, 10200, 400, 400);
  imAyuda_->alPulsar = [] { AbrirAyuda(); };

  mnCod_ = new QMenu(this);
  mnCod_->setToolTipsVisible(true);
  mnCod_->setObjectName(QStringLiteral("MnCod"));
  for (const ItemMenu<ItemCodigos>& i : ItemsCodigos()) {
    QAction* a = mnCod_->addAction(QString::fromUtf8(i.titulo));
    // The number after the underscore is the item's identity: ActualizarMenu finds the action
    // again by this name, so the two must keep the same format.
    a->setObjectName(QStringLiteral("MnCod_%1").arg(int(i.item)));
    connect(a, &QAction::triggered, this, [this, item = i.item] { MnCod_Click(item); });
  }
  mnBD_ = new QMenu(this);
  mnBD_->setToolTipsVisible(true);
  mnBD_->setObjectName(QStringLiteral("MnBD"));
  for (const ItemMenu<ItemUtilidadesBD>& i : ItemsUtilidadesBD()) {
    // The backup in pieces and its restore are an edition's own.
    if ((i.item == ItemUtilidadesBD::CopiaSeguridad && !acciones_.CopiaSeguridad) ||
        (i.item == ItemUtilidadesBD::RestaurarCopia && !acciones_.RestaurarCopia))
      continue;
    QAction* a = mnBD_->addAction(QString::fromUtf8(i.titulo));
    a->setObjectName(QStringLiteral("MnBD_%1").arg(int(i.item)));
    connect(a, &QAction::triggered, this, [this, item = i.item] { MnBD_Click(item); });
  }
  mnDatosFiscales_ = new QMenu(this);
  mnDatosFiscales_->setToolTipsVisible(true);
  mnDatosFiscales_->setObjectName(QStringLiteral("MnDatosFiscales"));
  for (auto [item, texto] :
       {std::pair{0, "Ver los datos Fiscales del Contribuyente"}, {1, "Ver los datos Fiscales del Cónyuge"}}) {
    QAction* a = mnDatosFiscales_->addAction(QString::fromUtf8(texto));
    a->setObjectName(QStringLiteral("MnDatosFiscales_%1").arg(item));
    // The callback is looked up at the moment of the click, and an item without one does nothing.
    // The capture is written "item = item" because a structured binding cannot be captured by its
    // plain name before C++20.
    connect(a, &QAction::triggered, this, [this, item = item] {
      if (auto it = acciones_.MnDatosFiscales.find(item); it != acciones_.MnDatosFiscales.end() && it->second)
        it->second();
    });
  }
  // The items are judged again each time one of these menus opens, so their state does not depend
  // on the last general refresh.
  for (QMenu* m : {mnCod_, mnBD_, mnDatosFiscales_})
    connect(m, &QMenu::aboutToShow, this, [this, m] { ActualizarMenu(*m); });
  mnExes_ = new QMenu(this);
  mnExes_->setObjectName(QStringLiteral("MnExes"));
  // Five reusable slots, hidden until BuscarExesAnteriores fills them with a title and a path; the
  // list can therefore show five earlier programs at most.
  for (int i = 0; i < 5; ++i) {
    QAction* a = mnExes_->addAction(QString());
    a->setObjectName(QStringLiteral("MnExes_%1").arg(i));
    a->setVisible(false);
    connect(a, &QAction::triggered, this, [this, i] { MnExes_Click(i); });
  }
}

// Null for an option that got no label, such as an entry the edition did not register; callers
// have to allow for it.
EtiquetaPulsable* Principal::LbOp(OpMenu opcion) const {
  auto it = lbOp_.find(opcion);
  return it == lbOp_.end() ? nullptr : it->second;
}

QLabel* Principal::LbPathDatos() const { return lbPathDatos_; }

void Principal::MostrarPathDatos() { lbPathDatos_->setText(QStringLiteral("Directorio de Datos en  ") + RutaDatos); }

// Does nothing for an option without a label. The bullet is found through the buddy set when the
// menu was built.
void Principal::MostrarOpcion(OpMenu opcion, bool visible) {
  EtiquetaPulsable* lb = LbOp(opcion);
  if (!lb) return;
  lb->setVisible(visible);
  for (QLabel* punto : lbPunto_)
    if (punto->buddy() == lb) punto->setVisible(visible);
}

// Asks the edition afresh at each call, because taxpayers may be added or removed while the
// program runs. Without a callback the answer is no.
bool Principal::HayContribuyentes() const {
  return acciones_.HayContribuyentes && acciones_.HayContribuyentes();
}

namespace {

const EstadoOpcion kAbierta{true, {}};
const EstadoOpcion kSinVentana{false, kFuncionNoDisponible};

// The entries that wait for settings: each key, and what it names in the reason.
struct AjusteOpcion {
  OpMenu opcion;
  const char* seccion;
  const char* clave;
  const char* que;
};
// An option may need several keys: updating has two rows, both must be set, and the first one
// missing in this order supplies the reason shown.
constexpr AjusteOpcion kAjustesOpcion[] = {
    {OpMenu::EdicionCartas, "Aplicaciones", "ProgramaCartas", "el programa de edición de cartas de la oficina"},
    {OpMenu::EtiquetasPostales, "Aplicaciones", "ProgramaEtiquetas", "el programa de etiquetas postales de la oficina"},
    {OpMenu::ActualizarVersion, "Actualizaciones", "Servidor", "el servidor de las actualizaciones"},
    {OpMenu::ActualizarVersion, "Actualizaciones", "Paquete", "el paquete de las actualizaciones"},
    {OpMenu::WebSoporte, "Aplicaciones", "Web", "la dirección de la página web"},
    {OpMenu::CorreoSoporte, "General", "EmailSoporte", "la dirección de correo del soporte"},
};

// A menu item or entry enabled or disabled, its tooltip the reason while it is disabled; a tip
// of its own (an other application's window title) is left alone.
template <typename Control>
void Disponer(Control& c, const EstadoOpcion& e) {
  // The control remembers in this property the reason last given to it. A tooltip is cleared when
  // it still equals that reason, which tells this function's own text from a tip set elsewhere.
  static constexpr char kMotivo[] = "MotivoDeshabilitada";
  c.setEnabled(e.habilitada);
  const QString antes = c.property(kMotivo).toString();
  const QString ahora = e.habilitada ? QString() : e.motivo;
  if (!antes.isEmpty() && c.toolTip() == antes) c.setToolTip({});
  if (!ahora.isEmpty()) c.setToolTip(ahora);
  c.setProperty(kMotivo, ahora);
}

}  // namespace

// Checks run from general to particular: an option not in the table, then the taxpayer callback,
// then the settings, then the option's own callback. The first failure decides the reason shown.
// It tests that HayContribuyentes exists, not what it answers; LbOp_Click asks that.
EstadoOpcion Principal::Estado(OpMenu opcion) const {
  const AccionesPrincipal& g = acciones_;
  const OpcionMenu* o = BuscarOpcion(opcion);
  if (!o) return {false, {}};
  if (o->contribuyentes && !g.HayContribuyentes) return kSinVentana;
  for (const AjusteOpcion& a : kAjustesOpcion) {
    const QString seccion = QString::fromLatin1(a.seccion), clave = QString::fromLatin1(a.clave);
    // With "Servidor" set and "Paquete" empty, updating is refused with the text that names
    // "Paquete" in section [Actualizaciones]. The file is read at each call, so a setting written
    // meanwhile counts at the next refresh.
    if (a.opcion == opcion && LeerIni(FicheroIniGeneral, seccion, clave).isEmpty())
      return {false, QStringLiteral("Falta en VEX.INI ") + QString::fromUtf8(a.que) + QStringLiteral(" (clave \"") + clave +
                         QStringLiteral("\" de la sección [") + seccion + QStringLiteral("]).")};
  }
  const auto hay = [](bool b) { return b ? kAbierta : kSinVentana; };
  switch (o->accion) {
    // Entries of this kind are carried out without an edition's callback, so there is nothing
    // further to check.
    case AccionMenu::Ventana: return kAbierta;
    case AccionMenu::Programa:
    case AccionMenu::Edicion: {
      auto it = g.Entradas.find(opcion);
      return hay(it != g.Entradas.end() && it->second);
    }
    // These entries depend on particular callbacks, which the switch below tests one option at a
    // time.
    case AccionMenu::Pasos: break;
  }
  switch (opcion) {
    case OpMenu::EntradaDatos: return hay(bool(g.EntradaDatos));
    // Both are needed because LlamarOpcion first asks for the codes with one and then prints them
    // with the other.
    case OpMenu::Modelos100y714: return hay(g.EntradaLimites && g.Imprimir);
    case OpMenu::GestionCodigos: return hay(!g.MnCod.empty());
    // One utility is enough to open the menu; the items inside are judged separately.
    case OpMenu::UtilidadesBD: return hay(g.BuscarValor || g.AnalizarBaseDatos || g.CopiaSeguridad || g.RestaurarCopia);
    case OpMenu::CambiarDirectorio: return hay(g.CambiarDir && g.ReabrirTrasCambiarDir);
    case OpMenu::TraspasoDatos: {
      if (!g.TraspasoEjer) return kSinVentana;
      // Looked for every time: an earlier edition may have made its office since.
      const QString anterior = QStringLiteral("KWO") + EdicionActual().SufijoAnterior() + QStringLiteral(".MDB");
      if (!BuscarFichero(RutaDatos, anterior).isEmpty()) return kAbierta;
      return {false, QStringLiteral("No se encuentra en el directorio de datos ") + RutaDatos +
                         QStringLiteral(" la base de datos del ejercicio anterior, ") + anterior + u'.'};
    }
    default: return kSinVentana;
  }
}

bool Principal::OpcionDisponible(OpMenu opcion) const { return Estado(opcion).habilitada; }

// Brings labels and popup menus into line with the present callbacks, settings and files. Safe to
// repeat, since Disponer replaces its own earlier reason.
void Principal::ActualizarOpciones() {
  for (auto& [opcion, lb] : lbOp_) Disponer(*lb, Estado(opcion));
  ActualizarMenu(*mnCod_);
  ActualizarMenu(*mnBD_);
  ActualizarMenu(*mnDatosFiscales_);
}

void Principal::ActualizarMenu(QMenu& menu) {
  const AccionesPrincipal& g = acciones_;
  const auto estado = [&](bool hay, bool contribuyentes) {
    if (!hay || (contribuyentes && !g.HayContribuyentes)) return kSinVentana;
    return kAbierta;
  };
  // Rebuilds the object name given in ConstruirMenu, for instance "MnCod_" and the item's number.
  // Gives null when the menu has no such item.
  const auto accion = [&menu](auto item) {
    return menu.findChild<QAction*>(menu.objectName() + u'_' + QString::number(int(item)), Qt::FindDirectChildrenOnly);
  };
  if (&menu == mnCod_) {
    for (const ItemMenu<ItemCodigos>& i : ItemsCodigos())
      if (QAction* a = accion(i.item)) Disponer(*a, estado(g.MnCod.count(i.item), i.contribuyentes));
  }
  if (&menu == mnBD_) {
    for (const ItemMenu<ItemUtilidadesBD>& i : ItemsUtilidadesBD()) {
      QAction* a = accion(i.item);
      if (!a) continue;
      // Just these two need judging: the backup and the restore are left out of the menu when
      // their callback is missing.
      if (i.item == ItemUtilidadesBD::BuscarValor) Disponer(*a, estado(bool(g.BuscarValor), i.contribuyentes));
      if (i.item == ItemUtilidadesBD::Analizar) Disponer(*a, estado(bool(g.AnalizarBaseDatos), i.contribuyentes));
    }
  }
  if (&menu == mnDatosFiscales_) {
    for (QAction* a : menu.actions()) {
      // The person's number is read back from the name: "MnDatosFiscales_1" gives 1, the key used
      // in the callbacks' map.
      const int persona = a->objectName().section(u'_', 1).toInt();
      Disponer(*a, estado(g.MnDatosFiscales.count(persona), false));
    }
  }
}

void Principal::ActualizarTraspaso() { ActualizarOpciones(); }

void Principal::LbOp_Click(OpMenu opcion) {
  // Checked again at the click, as a setting or file may have changed since the label was last
  // refreshed. It also guarantees that BuscarOpcion below finds the option, because Estado refuses
  // those it does not know.
  if (!OpcionDisponible(opcion)) return;
  const OpcionMenu* o = BuscarOpcion(opcion);
  MsgVerAuto(false);
  PunteroEspera();
  // Here the question is whether there are taxpayers now, not whether the callback exists. With
  // none, the click ends without a message.
  if (o->contribuyentes && !HayContribuyentes()) {
    PunteroNormal();
    return;
  }
  if (o->accion == AccionMenu::Programa || o->accion == AccionMenu::Edicion) {
    // Estado has already required this key with a callable function, so at() finds it.
    acciones_.Entradas.at(opcion)();
    PunteroNormal();
    return;
  }
  switch (opcion) {
    case OpMenu::EntradaDatos: LlamarOpcion(QStringLiteral("E")); break;
    case OpMenu::Modelos100y714: LlamarOpcion(QStringLiteral("I")); break;
    case OpMenu::CambiarColor: CambiarColorApli(); break;
    case OpMenu::GestionCodigos:
      // popup() returns at once and leaves the menu open, so the wait cursor must go before the
      // menu appears.
      PunteroNormal();
      mnCod_->popup(QCursor::pos());
      break;
    case OpMenu::EdicionCartas:
      AplicacionOficina(AjusteAplicaciones(QStringLiteral("ProgramaCartas")),
                        AjusteAplicaciones(QStringLiteral("VentanaCartas")));
      break;
    case OpMenu::EtiquetasPostales:
      AplicacionOficina(AjusteAplicaciones(QStringLiteral("ProgramaEtiquetas")),
                        AjusteAplicaciones(QStringLiteral("VentanaEtiquetas")));
      break;
    case OpMenu::UtilidadesBD:
      PunteroNormal();
      mnBD_->popup(QCursor::pos());
      break;
    case OpMenu::ManualAyuda: AbrirAyuda(); break;
    case OpMenu::Aplicacion100: case OpMenu::Aplicacion101: case OpMenu::Aplicacion102: case OpMenu::Aplicacion103:
      OtraAplicacionClick(opcion);
      break;
    case OpMenu::CambiarDirectorio: CambiarDirectorioDatos(); break;
    case OpMenu::TraspasoDatos: AbrirTraspasoEjercicio(); break;
    case OpMenu::EjerciciosAnteriores: BuscarExesAnteriores(); break;
    case OpMenu::ActualizarVersion:
      // The empty name means that Form_Unload starts no updater itself; it just leaves
      // "EjecutarEXE" written in the settings.
      if (ActualizarAutomatica(this)) ActualizarVersion({});
      break;
    case OpMenu::WebSoporte: AbrirEnlace(AjusteAplicaciones(QStringLiteral("Web"))); break;
    case OpMenu::CorreoSoporte:
      AbrirCorreo(LeerIni(FicheroIniGeneral, QStringLiteral("General"), QStringLiteral("EmailSoporte")));
      break;
    default: break;
  }
  PunteroNormal();
}

// "E" opens data entry, at a given section if there is one; "I" asks for the codes and prints
// them. When the dialog gives no value or an empty text, nothing is printed.
void Principal::LlamarOpcion(const QString& operacion, std::optional<int> seccion) {
  const AccionesPrincipal& g = acciones_;
  PunteroEspera();
  if (operacion == QLatin1String("E")) {
    if (g.EntradaDatos) g.EntradaDatos(seccion);
  } else if (operacion == QLatin1String("I") && g.EntradaLimites && g.Imprimir) {
    if (const std::optional<QString> codigos = g.EntradaLimites(); codigos && !codigos->isEmpty()) g.Imprimir(*codigos);
  }
  PunteroNormal();
}

// Understands "ED" followed by a number: "ED 5" opens data entry at section 5. "ED" alone, or with
// something that is not a number, is ignored, and lower case does not match.
void Principal::ProcesarLineaComandos() {
  try {
    if (!lineaComandos_.startsWith(QLatin1String("ED"))) return;
    bool ok = false;
    const int seccion = lineaComandos_.mid(2).trimmed().toInt(&ok);
    if (ok) LlamarOpcion(QStringLiteral("E"), seccion);
  } catch (...) {
    // The command line never stops the program.
  }
}

// Repeats the availability check because the F2 key arrives here without passing through
// LbOp_Click.
void Principal::AbrirTraspasoEjercicio() {
  if (!OpcionDisponible(OpMenu::TraspasoDatos)) return;
  PunteroEspera();
  acciones_.TraspasoEjer();
  PunteroNormal();
}

void Principal::CambiarDirectorioDatos() {
  if (!OpcionDisponible(OpMenu::CambiarDirectorio)) return;
  PunteroEspera();
  acciones_.CambiarDir();
  PunteroNormal();
  // What decides is whether the databases could be opened again, not what the folder dialog
  // returned. Without open data the program cannot go on, so the window closes.
  if (acciones_.ReabrirTrasCambiarDir()) MostrarPathDatos();
  else CerrarSinPreguntar();
}

// True just when a folder was really chosen. Answering No leaves the databases as they are; after
// a Yes they are closed before the folder is asked for, and cancelling the folder does not open
// them again.
bool Principal::PedirNuevoDirectorioDatos() {
  if (MsgBox(QStringLiteral("¿Desea seleccionar un nuevo directorio de datos para poder trabajar?"),
             mb::SiNo | mb::Pregunta, kInformacion) == rb::No)
    return false;
  const AccionesPrincipal& g = acciones_;
  if (g.CerrarBDs) g.CerrarBDs();
  if (!g.CambiarDir) return false;
  const std::optional<QString> carpeta = g.CambiarDir();
  return carpeta && !carpeta->isEmpty();
}

void Principal::BuscarExesAnteriores() {
  QString carpeta = LeerIni(FicheroIniGeneral, QStringLiteral("General"), QStringLiteral("PathAplicacion"));
  // Without the application's path in the settings there is nowhere to look, and the method ends
  // silently.
  if (carpeta.isEmpty()) return;
  // Below the running edition's campaign, whatever the clock says: past its campaign year the
  // clock's would list this program itself.
  const auto exes = ExesAnteriores(ConBarraFinal(carpeta), EdicionActual().campana);
  // Slots without a program are emptied as well as hidden, so no path from an earlier search stays
  // behind.
  const auto items = mnExes_->actions();
  for (int i = 0; i < items.size(); ++i) {
    const bool hay = i < int(exes.size());
    items[i]->setText(hay ? exes[i].titulo : QString());
    items[i]->setData(hay ? exes[i].ruta : QString());
    items[i]->setVisible(hay);
  }
  PunteroNormal();
  if (exes.empty()) MsgBox(QStringLiteral("No existen programas de ejercicios anteriores."), mb::OK, kInformacion);
  else mnExes_->popup(QCursor::pos());
}

void Principal::MnExes_Click(int item) {
  const auto items = mnExes_->actions();
  // Hidden slots hold no program, so they are refused as firmly as an index out of range.
  if (item < 0 || item >= items.size() || !items[item]->isVisible()) return;
  Lanzar(acciones_, items[item]->text(), items[item]->data().toString(), {});
}

void Principal::MnCod_Click(ItemCodigos item) {
  const AccionesPrincipal& g = acciones_;
  auto it = g.MnCod.find(item);
  if (it == g.MnCod.end() || !it->second) return;
  for (const ItemMenu<ItemCodigos>& i : ItemsCodigos())
    if (i.item == item && i.contribuyentes && !HayContribuyentes()) return;
  it->second();
}

// The search for a value works on the open databases and needs taxpayers; the other three go
// through reabrir, which needs none.
void Principal::MnBD_Click(ItemUtilidadesBD item) {
  const AccionesPrincipal& g = acciones_;
  if (item == ItemUtilidadesBD::BuscarValor && g.BuscarValor && HayContribuyentes()) g.BuscarValor();
  // Each of these closes the databases and opens them again: false when they could not be.
  auto reabrir = [this](const std::function<bool()>& paso) {
    if (!paso) return;
    if (paso()) MostrarPathDatos();
    else CerrarSinPreguntar();
  };
  if (item == ItemUtilidadesBD::Analizar) reabrir(g.AnalizarBaseDatos);
  if (item == ItemUtilidadesBD::CopiaSeguridad) reabrir(g.CopiaSeguridad);
  if (item == ItemUtilidadesBD::RestaurarCopia) reabrir(g.RestaurarCopia);
}

// Does not launch anything itself: it notes the choice and closes this window, and Form_Unload
// starts the other program once the databases are closed. The choice must be stored first, because
// close() runs the unloading before it returns.
void Principal::OtraAplicacionClick(OpMenu opcion) {
  const QString programa =
      BuscarPrograma(RutaAplicacion, ProgramaOtraAplicacion(opcion) + EdicionActual().Campana() + QStringLiteral(".EXE"));
  // The first test covers an option with no program name, for which the search would be for the
  // campaign and ".EXE" alone.
  if (!ProgramaOtraAplicacion(opcion).isEmpty() && !programa.isEmpty()) {
    otraAplicacion_ = opcion;
    CerrarSinPreguntar();
    return;
  }
  PunteroNormal();
  MsgBox(QStringLiteral("El aplicativo no se encuentra disponible hasta la publicación de los modelos oficiales."),
         mb::OK, kInformacion);
}

// The office's letter and label applications share the taxpayer register: they get the general
// database and this system's number among them.
void Principal::AplicacionOficina(const QString& programa, const QString& ventana) {
  QString ruta = BuscarPrograma(RutaAplicacion, programa);
  // When the search finds nothing, the launch is still tried with the name in the application's
  // own folder.
  if (ruta.isEmpty()) ruta = RutaAplicacion + programa;
  Lanzar(acciones_, ventana, ruta, {RutaDatos + NombreBDGeneral + QStringLiteral(",2")});
}

void Principal::CambiarColorApli() {
  Colores c(this);
  MostrarModal(c);
  // The dialog's result is read back from the stored theme. If it is unchanged, nothing is
  // repainted.
  const int tema = RetornaColorAPL();
  if (tema == TemaColor) return;
  TemaColor = tema;
  AsignaColorAPL(TemaColor);
  FormInicializar(*this, 0, 0, false, false);
  AsignarRestoColores();
}

// Applies the theme to what FormInicializar does not cover. Both callers run AsignaColorAPL first;
// called earlier, this would paint with the previous theme's colours.
void Principal::AsignarRestoColores() {
  MenuConIconos& m = MenuIconos();
  // Keeps the two low bits, so the index into the pictures is always 0 to 3; a theme of 5 would
  // use picture 1.
  const int t = TemaColor & 3;
  imApli_->setPixmap(m.ImApli[t]);
  imNom_->setPixmap(m.ImNom[t]);
  imTema_->setPixmap(m.ImPregunta2[t]);
  imAyuda_->setPixmap(m.ImPregunta[t]);
  for (QLabel* l : lbTit_) FijarColorTexto(*l, ColorTitulo);
  const QPixmap vineta = Vineta(ColorTitulo);
  for (QLabel* l : lbPunto_) {
    FijarColorTexto(*l, ColorTitulo);
    l->setPixmap(vineta);
  }
  FijarColorTexto(*lbEjercicio_, ColorBlanco);
  const QColor sup[5] = {ColorTema5, ColorTema4, ColorTema2, ColorTitulo, ColorResalte};
  for (int i = 0; i < 5; ++i) FijarColorFondo(*lineaSup_[i], sup[i]);
  FijarColorFondo(*lineaInf_, ColorTema3);
  update();
}

// Puts one entry in bold and the rest in normal type; without a value none is bold. Labels already
// right are skipped, which spares a font change at every mouse movement.
void Principal::Seleccionar(std::optional<OpMenu> opcion) {
  for (auto& [o, lb] : lbOp_) {
    const bool negrita = o == opcion;
    if (lb->font().bold() == negrita) continue;
    QFont f = lb->font();
    f.setBold(negrita);
    lb->setFont(f);
  }
}

void Principal::ColorNormal() { Seleccionar(std::nullopt); }

void Principal::MsgVerAuto(bool mostrar) { lbVerAuto_->setVisible(mostrar); }

void Principal::mouseMoveEvent(QMouseEvent* evento) {
  ColorNormal();
  QMainWindow::mouseMoveEvent(evento);
}

void Principal::paintEvent(QPaintEvent* evento) {
  QMainWindow::paintEvent(evento);
  QPainter g(this);
  Puntas(g);
}

// Draws the lines and the band under the heading, from 1700 twips to the right edge. The painter
// must already be active on this window.
void Principal::Puntas(QPainter& g) {
  const int x0 = Pixeles(1700), x1 = width();
  g.setPen(QColor(99, 104, 154));
  g.drawLine(x0, Pixeles(1140), x1, Pixeles(1140));
  g.fillRect(QRect(QPoint(x0, Pixeles(1160)), QPoint(x1, Pixeles(1205))), QColor(160, 173, 214));
  g.setPen(QColor(200, 208, 232));
  g.drawLine(x0, Pixeles(1220), x1, Pixeles(1220));
  g.drawLine(x0, Pixeles(1240), x1, Pixeles(1240));
}

void Principal::changeEvent(QEvent* evento) {
  QMainWindow::changeEvent(evento);
  if (evento->type() != QEvent::ActivationChange || !isActiveWindow()) return;
  // Queued so that start-up, which may open modal windows, does not run inside the event's own
  // delivery. If ArrancarPrograma has run it meanwhile, the lowered flag makes this call return at
  // once.
  if (pendienteArranque_) QMetaObject::invokeMethod(this, [this] { Form_Activate(); }, Qt::QueuedConnection);
  // Back from another window or program: what the entries need may have changed meanwhile
  // (an earlier edition has made its office, a setting has been written).
  else if (!descargado_) ActualizarOpciones();
}

void Principal::Form_Activate() {
  if (!pendienteArranque_ || descargado_) return;
  // Lowered before any window can appear: closing a message box activates this window again, and
  // start-up would otherwise be run a second time.
  pendienteArranque_ = false;
  if (TituloAplicacion() != windowTitle())
    MsgBox(QStringLiteral("No coincide el Título de la aplicación con el Principal.Caption"), mb::OK,
           QStringLiteral("Información Interna"));
  if (!ArrancarDatos()) CerrarSinPreguntar();
}

// False makes Form_Activate close the window. The command line comes last because it may open data
// entry, which needs the data in place.
bool Principal::ArrancarDatos() {
  const QString ventana = windowTitle();
  const AccionesPrincipal& g = acciones_;
  if (g.ArranqueDatos) {
    bool abiertas = false;
    // The callback's answer is used twice: false stops start-up, and true shows the data path.
    // When a denied permission is passed over, abiertas stays false and no path is shown.
    if (!Paso(ventana, [&] { return abiertas = g.ArranqueDatos(*this); })) return false;
    if (abiertas) MostrarPathDatos();
  }
  if (!Paso(ventana, [&] {
        const QString manual =
            BuscarFichero(RutaAplicacion + EdicionActual().Campana() + u'/', QStringLiteral("Manual.Pdf"));
        // The agency manual is offered just when its file is found in the campaign's folder.
        MostrarOpcion(OpMenu::ManualAgencia, !manual.isEmpty());
        return true;
      }))
    return false;
  ActualizarOpciones();
  ProcesarLineaComandos();
  return true;
}

// Keys typed in dialogs or other windows are left alone, because their window() is not this one. A
// key that is handled goes no further, so the focused control does not receive it.
bool Principal::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::KeyPress && objeto->isWidgetType() &&
      static_cast<QWidget*>(objeto)->window() == this) {
    auto* k = static_cast<QKeyEvent*>(evento);
    if (Form_KeyDown(k->key(), k->modifiers())) return true;
  }
  return QMainWindow::eventFilter(objeto, evento);
}

// Returns whether the key was used. Shift+F2 and Shift+F3 are passed on to the control, and Escape
// goes through close(), so the user is asked before leaving.
bool Principal::Form_KeyDown(int tecla, Qt::KeyboardModifiers mods) {
  const bool shift = mods & Qt::ShiftModifier;
  switch (tecla) {
    case Qt::Key_F1: AbrirAyuda(); return true;
    case Qt::Key_F2:
      if (shift) return false;
      AbrirTraspasoEjercicio();
      return true;
    case Qt::Key_F3:
      if (shift) return false;
      CambiarDirectorioDatos();
      return true;
    case Qt::Key_Escape: close(); return true;
    default: return false;
  }
}

void Principal::CerrarSinPreguntar() {
  // closeEvent asks its question just while this flag is down. Form_Activate does not start again
  // because unloading sets descargado_.
  pendienteArranque_ = true;
  close();
}

// Leaves the path of this program in "EjecutarEXE" and closes. The pending flag is raised before
// closing because Form_Unload, which runs within that call, would otherwise erase the key.
void Principal::ActualizarVersion(const QString& programa) {
  actualizacionPendiente_ = true;
  programaActualizacion_ = programa.trimmed();
  GrabarIni(FicheroIniGeneral, QStringLiteral("Actualizaciones"), QStringLiteral("EjecutarEXE"),
            RutaAplicacion + QStringLiteral("Kwo") + EdicionActual().Campana() + QStringLiteral(".Exe"));
  CerrarSinPreguntar();
}

void Principal::closeEvent(QCloseEvent* evento) {
  // A second close after unloading passes through, since Qt's close events start out accepted, and
  // Form_Unload is not repeated.
  if (descargado_) return;
  if (!pendienteArranque_) {
    VexSalir salir(this);
    MostrarModal(salir);
    if (salir.DijoNo()) {
      evento->ignore();
      return;
    }
  }
  Form_Unload();
  evento->accept();
}

// The blocks that close the databases and launch the other application catch their own exceptions,
// so a failure in one does not keep the next from running. The flag goes up first, so that an
// activation or another close during the unloading does nothing.
void Principal::Form_Unload() {
  descargado_ = true;
  try {
    if (acciones_.CerrarBDs) acciones_.CerrarBDs();
  } catch (...) {
  }
  try {
    if (acciones_.CerrarBDTemporal) acciones_.CerrarBDTemporal();
  } catch (...) {
  }
  try {
    if (otraAplicacion_) {
      PunteroEspera();
      // Searched again with the same name as in OtraAplicacionClick; if the file is no longer
      // found, the launch is tried in the application's folder.
      const QString stem = ProgramaOtraAplicacion(*otraAplicacion_) + EdicionActual().Campana() + QStringLiteral(".EXE");
      QString programa = BuscarPrograma(RutaAplicacion, stem);
      if (programa.isEmpty()) programa = RutaAplicacion + stem;
      Lanzar(acciones_, LbOp(*otraAplicacion_)->toolTip(), programa, {});
      PunteroNormal();
    }
  } catch (...) {
    PunteroNormal();
  }
  // An ordinary exit empties "EjecutarEXE". With an update pending the key stays, unless the
  // updater was named and could not be started, which Iniciar reports with 0.
  if (!actualizacionPendiente_)
    GrabarIni(FicheroIniGeneral, QStringLiteral("Actualizaciones"), QStringLiteral("EjecutarEXE"), QString());
  else if (!programaActualizacion_.isEmpty() && Lanzador().Iniciar(programaActualizacion_, {}) == 0) {
    // Nothing will update and start the program again: the user is told, and no update stays
    // pending.
    GrabarIni(FicheroIniGeneral, QStringLiteral("Actualizaciones"), QStringLiteral("EjecutarEXE"), QString());
    MsgBox(QStringLiteral("No se ha podido iniciar el programa de actualización ") + programaActualizacion_ +
               QStringLiteral("."),
           mb::Critico, QStringLiteral("Información"));
  }
  DescargarMenuConIconos();
}

// Calls the activation directly and does not wait for the system to activate the window. If
// start-up fails, the window returned is already closed and unloaded. The caller owns it and must
// keep it alive while the program runs.
std::unique_ptr<Principal> ArrancarPrograma(AccionesPrincipal acciones, const QString& lineaComandos) {
  auto w = std::make_unique<Principal>(std::move(acciones), lineaComandos);
  w->show();
  w->Form_Activate();
  return w;
}

}  // namespace vex
