#include "shell/menu_iconos.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <memory>
#include <utility>

#include "platform/ui/controles.h"
#include "shell/colores.h"
#include "shell/procesos.h"

namespace vex {

namespace {

constexpr int kIndices[] = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90};

// The pictures are drawn here: a rounded tile in the theme's colour with a sign on it.
QPixmap Dibujo(const QColor& fondo, const QColor& tinta, const QString& signo, int lado) {
  QPixmap p(lado, lado);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(Qt::NoPen);
  g.setBrush(fondo);
  g.drawRoundedRect(QRectF(0.5, 0.5, lado - 1, lado - 1), lado / 5.0, lado / 5.0);
  g.setPen(tinta);
  QFont f = g.font();
  f.setBold(true);
  f.setPixelSize(lado * 2 / 3);
  g.setFont(f);
  g.drawText(QRect(0, 0, lado, lado), Qt::AlignCenter, signo);
  return p;
}

MenuConIconos::Serie SerieDe(const QString& signo, int lado, int colorFondo) {
  MenuConIconos::Serie s;
  for (int t = 0; t < 4; ++t) s[t] = Dibujo(ColorDeTema(t, colorFondo), Qt::white, signo, lado);
  return s;
}

std::unique_ptr<MenuConIconos>& Cargado() {
  static std::unique_ptr<MenuConIconos> m;
  return m;
}

}  // namespace

MenuConIconos::MenuConIconos(Acciones acciones) : acciones_(std::move(acciones)) {
  setObjectName(QStringLiteral("MenuConIconos"));
  ImApli = SerieDe(QStringLiteral("V"), 32, 1);
  ImNom = SerieDe(QStringLiteral("R"), 32, 3);
  ImBuscar = SerieDe(QStringLiteral("?"), 16, 1);
  ImBuscar2 = SerieDe(QStringLiteral("?"), 16, 3);
  ImInfo = SerieDe(QStringLiteral("i"), 16, 1);
  ImMasDatos = SerieDe(QStringLiteral("+"), 16, 1);
  ImPregunta = SerieDe(QStringLiteral("?"), 16, 1);
  ImPregunta2 = SerieDe(QStringLiteral("?"), 24, 1);
  ImPorcen = SerieDe(QStringLiteral("%"), 16, 1);
  ImImprimir = SerieDe(QStringLiteral("P"), 16, 1);
  BotonDebajo = SerieDe(QString(), 16, 2);
  VerDatosFis = Dibujo(QColor(1, 28, 75), Qt::white, QStringLiteral("D"), 16);
  ImporDatosFis = Dibujo(QColor(1, 28, 75), Qt::white, QStringLiteral("A"), 16);
  RegAEAT = Dibujo(QColor(1, 28, 75), Qt::white, QStringLiteral("R"), 16);
  static const char* const signos[12] = {"", "V", "P", "M", "A", "S", "C", "=", "D", "X", "G", "?"};
  for (int i = 0; i < 12; ++i) Imagen[i] = Dibujo(QColor(99, 104, 154), Qt::white, QString::fromLatin1(signos[i]), 16);

  mnuOjo_ = new QMenu(this);
  mnuOjo_->setToolTipsVisible(true);
  mnuOjo_->setObjectName(QStringLiteral("MnuOjo"));
  static const char* const textos[10] = {"  Vista Previa ", "  Vista General", "-", "  Manual de la A.E.A.T.",
                                         "  Manual de Ayuda", "-", "  Calculadora", "  Seleccionar un código",
                                         "-", "  Duplicar el Código"};
  for (int p = 0; p < 10; ++p) {
    const int indice = kIndices[p];
    QAction* a = textos[p][0] == '-' ? mnuOjo_->addSeparator() : mnuOjo_->addAction(QString::fromUtf8(textos[p]));
    a->setObjectName(QStringLiteral("MnOp_%1").arg(indice));
    if (!a->isSeparator()) QObject::connect(a, &QAction::triggered, this, [this, indice] { MnOp_Click(indice); });
  }
  const std::pair<int, int> iconos[] = {{0, 1}, {1, 10}, {3, 2}, {4, 11}, {6, 6}, {7, 5}, {9, 8}};
  for (auto [posicion, imagen] : iconos) MenuPonerIcono(*mnuOjo_, posicion, Imagen[imagen]);

  temporizador_ = new QTimer(this);
  temporizador_->setSingleShot(true);
  temporizador_->setInterval(1);
  QObject::connect(temporizador_, &QTimer::timeout, this, [this] { EjecutarPendiente(); });
}

MenuConIconos::~MenuConIconos() = default;

void MenuConIconos::FijarAcciones(Acciones acciones) { acciones_ = std::move(acciones); }

QAction* MenuConIconos::MnOp(int indice) const {
  const auto acciones = mnuOjo_->actions();
  for (int p = 0; p < 10 && p < acciones.size(); ++p)
    if (kIndices[p] == indice) return acciones[p];
  return nullptr;
}

void MenuConIconos::MnOp_Click(int indice) {
  const Acciones& g = acciones_;
  switch (indice) {
    case 0: OpVistaPrevia(); break;
    case 10: Diferir(QStringLiteral("VG")); break;
    case 30: if (g.abrirManual) g.abrirManual(); break;
    case 40: AbrirAyuda(); break;
    case 60: if (g.calculadora) g.calculadora(); break;
    case 70: if (g.buscarUnCodigo) g.buscarUnCodigo(); break;
    case 90:
      if (g.duplicarCodigo && g.hayContribuyentes && g.hayContribuyentes()) g.duplicarCodigo(CodDec);
      break;
    default: break;
  }
}

void MenuConIconos::OpVistaPrevia() {
  static const QStringList secciones = {
      QStringLiteral("MiembrosUF"), QStringLiteral("Trabajo"),     QStringLiteral("Inmobiliario"),
      QStringLiteral("Mobiliario"), QStringLiteral("Modulos"),     QStringLiteral("Directa"),
      QStringLiteral("Agrarias"),   QStringLiteral("IncrePat"),    QStringLiteral("Reducciones"),
      QStringLiteral("TransFis"),   QStringLiteral("DedCuota"),    QStringLiteral("DedAuto"),
      QStringLiteral("OtrosDatos"), QStringLiteral("Pendientes")};
  if (FrmName == QLatin1String("EntradaDatos")) Diferir(QStringLiteral("VP"));
  else if (secciones.contains(FrmName) && acciones_.vistaPreviaSeccion) acciones_.vistaPreviaSeccion(FrmName);
}

// The popup must have closed before the form's own action runs.
void MenuConIconos::Diferir(const QString& accion) {
  accion_ = accion;
  temporizador_->start();
}

void MenuConIconos::EjecutarPendiente() {
  temporizador_->stop();
  const QString accion = accion_;
  accion_.clear();
  const Acciones& g = acciones_;
  if (accion == QLatin1String("VP") && g.vistaPreviaEntrada) g.vistaPreviaEntrada();
  else if (accion == QLatin1String("VG") && g.vistaGeneralEntrada) g.vistaGeneralEntrada();
}

MenuConIconos& MenuIconos() {
  auto& m = Cargado();
  if (!m) m = std::make_unique<MenuConIconos>();
  return *m;
}

void DescargarMenuConIconos() { Cargado().reset(); }

void MenuPonerIcono(QMenu& menu, int posicion, const QPixmap& imagen, const QPixmap& marcado) {
  const auto acciones = menu.actions();
  if (posicion < 0 || posicion >= acciones.size()) return;
  QIcon icono(imagen);
  if (!marcado.isNull()) icono.addPixmap(marcado, QIcon::Normal, QIcon::On);
  acciones[posicion]->setIcon(icono);
}

void PrepararMenuVista(const QString& formulario, const QString& codigo) {
  MenuConIconos& m = MenuIconos();
  m.CodDec = codigo;
  m.FrmName = formulario;
  const bool entrada = formulario == QLatin1String("EntradaDatos");
  for (int i : {10, 70, 80, 90}) m.MnOp(i)->setVisible(entrada);
  const MenuConIconos::Acciones& g = m.AccionesMenu();
  const bool previa = entrada ? bool(g.vistaPreviaEntrada) : bool(g.vistaPreviaSeccion);
  // An item whose window this version lacks says so.
  auto disponer = [&](int item, bool hay, bool habilitado) {
    QAction* a = m.MnOp(item);
    a->setEnabled(hay && habilitado);
    a->setToolTip(hay ? QString() : kFuncionNoDisponible);
  };
  disponer(0, previa, true);
  disponer(10, bool(g.vistaGeneralEntrada), true);
  disponer(30, bool(g.abrirManual), true);
  disponer(60, bool(g.calculadora), true);
  disponer(70, bool(g.buscarUnCodigo), true);
  disponer(90, bool(g.duplicarCodigo), bool(g.hayContribuyentes));
  if (entrada) {
    MenuPonerIcono(*m.MnuOjo(), 0, m.Imagen[10]);
    MenuPonerIcono(*m.MnuOjo(), 7, m.Imagen[5]);
    MenuPonerIcono(*m.MnuOjo(), 9, m.Imagen[8]);
  }
}

}  // namespace vex
