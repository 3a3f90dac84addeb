#include "results/vista_previa.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "entry/engine/busqueda.h"
#include "entry/engine/entrada_abierta.h"
#include "entry/engine/pantalla_mnt.h"
#include "entry/engine/secciones.h"
#include "entry/register/brw_mnt.h"
#include "platform/base/error.h"
#include "platform/base/informe_errores.h"
#include "platform/jet/dao.h"
#include "platform/jet/errores_jet.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/colores.h"
#include "shell/consultas.h"
#include "shell/form_inicializar.h"

namespace vex {

namespace {

constexpr int kAnchoDescripcion = 150;
constexpr int kLineasVisibles = 9;
constexpr int kTwipsLinea = 195;

QRect RectTwips(int x, int y, int ancho, int alto) { return QRect(Pixeles(x), Pixeles(y), Pixeles(ancho), Pixeles(alto)); }

// Each section's query: the counter, the description and the calculation flag of its records.
// Section 11's table is the taxpayer's community's; nothing when it has none that names one.
QString Consulta(int seccion, const QString& codigo) {
  if (seccion == 0)
    return QStringLiteral("Select Contador,(Apellido1 & ' ' & Apellido2 & ', ' & Nombre) AS NombreMiembro,Calcular "
                          "from [MiembrosUF] where Codigo=? order by Contador");
  const char* const descripciones[] = {"",
                                       "EntidadPagadora",
                                       "Domicilio",
                                       "Entidad",
                                       "DescripcionActividad",
                                       "DescripcionActividad",
                                       "DescripcionActividad",
                                       "PrimeraCesionaria",
                                       "Descripcion",
                                       "DescripcionEntidad",
                                       "Descripcion",
                                       "Descripcion",
                                       "Descripcion",
                                       "Descripcion"};
  const QString tabla = TablaDeSeccion(seccion, codigo);
  if (tabla.isEmpty()) return {};
  return QStringLiteral("Select Contador,") + QString::fromLatin1(descripciones[seccion]) +
         QStringLiteral(",Calcular from [") + tabla + QStringLiteral("] where Codigo=? order by Contador");
}

QString ComunidadGuardada(const QString& codigo) {
  return SituarContribuyente(codigo) ? RsContribuyentes.Field(QStringLiteral("ComunidadAutonoma")).Texto() : QString();
}

}  // namespace

QString VistaPrevia::LineaLista(const QString& calcular, const QString& descripcion, const QString& contador) {
  const QString marca = calcular.trimmed().compare(QLatin1String("No"), Qt::CaseInsensitive) == 0
                            ? QStringLiteral("× ")
                            : QStringLiteral("   ");
  const QString d = descripcion.isEmpty() ? QStringLiteral("<< en blanco >>") : descripcion;
  return marca + (d + QString(kAnchoDescripcion, QLatin1Char(' '))).left(kAnchoDescripcion) + contador.trimmed();
}

int VistaPrevia::AltoLista(int lineas) { return std::min(lineas, kLineasVisibles) * kTwipsLinea + 30; }

VistaPrevia::VistaPrevia(const QString& codigo, EntradaAbierta* entrada, QWidget* padre)
    : QDialog(padre), entrada_(entrada), codigo_(codigo) {
  setObjectName(QStringLiteral("VistaPrevia"));
  setWindowTitle(QStringLiteral("Vista Previa"));
  setFixedSize(Pixeles(19800), Pixeles(10800));

  auto* marco = new Shape(this);
  marco->setObjectName(QStringLiteral("Sh_0"));
  marco->setGeometry(RectTwips(120, 90, 19560, 480));
  auto* contribuyente = new QLabel(QStringLiteral("Contribuyente"), this);
  contribuyente->setObjectName(QStringLiteral("Label1_0"));
  contribuyente->setGeometry(RectTwips(240, 180, 1500, 300));
  for (int i = 0; i < 2; ++i) {
    cmp_[i] = new QLabel(this);
    cmp_[i]->setObjectName(QStringLiteral("LbCmp_") + QString::number(i));
    cmp_[i]->setAutoFillBackground(true);
  }
  cmp_[0]->setGeometry(RectTwips(1800, 150, 1500, 330));
  cmp_[1]->setGeometry(RectTwips(3420, 150, 9000, 330));
  auto* linea = new QLabel(this);
  linea->setObjectName(QStringLiteral("Ln_0"));
  linea->setGeometry(RectTwips(120, 660, 19560, 30));
  linea->setAutoFillBackground(true);

  auto* zona = new QScrollArea(this);
  zona->setObjectName(QStringLiteral("Sh_1"));
  zona->setGeometry(RectTwips(120, 780, 19560, 8700));
  zona->setWidgetResizable(true);
  auto* contenido = new QWidget;
  contenido->setObjectName(QStringLiteral("Sh_2"));
  auto* columnas = new QHBoxLayout(contenido);
  QVBoxLayout* columna[2] = {new QVBoxLayout, new QVBoxLayout};
  QFont fuenteLista(QStringLiteral("Courier New"), 8);
  fuenteLista.setStyleHint(QFont::Monospace);
  for (int i = 0; i < 14; ++i) {
    QVBoxLayout* c = columna[i / 7];
    lb_[std::size_t(i)] = new QLabel(contenido);
    QLabel* lb = lb_[std::size_t(i)];
    lb->setObjectName(QStringLiteral("Lb_") + QString::number(i));
    lb->setCursor(Qt::PointingHandCursor);
    lb->installEventFilter(this);
    ls_[std::size_t(i)] = new QListWidget(contenido);
    QListWidget* ls = ls_[std::size_t(i)];
    ls->setObjectName(QStringLiteral("Ls_") + QString::number(i));
    ls->setFont(fuenteLista);
    ls->setUniformItemSizes(true);
    // The counter lies past the description's 150 characters, out of sight, as the line's key.
    ls->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ls->setTextElideMode(Qt::ElideNone);
    ls->installEventFilter(this);
    ls->hide();
    connect(ls, &QListWidget::itemClicked, this, [this, i] { Ls_Click(i); });
    connect(ls, &QListWidget::itemDoubleClicked, this, [this, i] { Ls_DblClick(i); });
    c->addWidget(lb);
    c->addWidget(ls);
  }
  for (QVBoxLayout* c : columna) {
    c->addStretch(1);
    columnas->addLayout(c, 1);
  }
  zona->setWidget(contenido);

  msg_ = new QLabel(this);
  msg_->setObjectName(QStringLiteral("LbMsg"));
  msg_->setGeometry(RectTwips(120, 9600, 17400, 900));
  msg_->setWordWrap(true);
  msg_->setAutoFillBackground(true);
  salir_ = new QPushButton(QStringLiteral("&Salir"), this);
  salir_->setObjectName(QStringLiteral("CmOp_0"));
  salir_->setGeometry(RectTwips(17760, 9780, 1800, 500));
  salir_->setAutoDefault(false);
  connect(salir_, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  aux_ = new QLineEdit(this);
  aux_->setObjectName(QStringLiteral("CmpAux"));
  aux_->setGeometry(RectTwips(0, -2000, 600, 300));

  FormInicializar(*this, 0, 0, true, true);
  for (int i = 0; i < 14; ++i) {
    FijarColorTexto(*Lb(i), ColorTexto);
    FijarColorTexto(*Ls(i), ColorTexto);
    FijarColorFondo(*Ls(i), ColorTema5);
  }
  marco->FijarColorFondo(ColorTema5);
  FijarColorFondo(*contenido, ColorTema5);
  for (QLabel* l : {cmp_[0], cmp_[1], msg_}) {
    FijarColorFondo(*l, ColorTema1);
    FijarColorTexto(*l, ColorBlanco);
  }
  FijarColorFondo(*linea, ColorTema1);
}

void VistaPrevia::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  if (evento->spontaneous() || !primeraActivacion_) return;
  // Once the window is up, so that the progress shows while the sections fill.
  QTimer::singleShot(0, this, [this] {
    if (primeraActivacion_) Form_Activate();
  });
}

void VistaPrevia::Form_Activate() {
  if (!primeraActivacion_) return;
  primeraActivacion_ = false;
  const QString& codigo = codigo_;
  if (SituarContribuyente(codigo)) {
    cmp_[0]->setText(codigo);
    cmp_[1]->setText(RsContribuyentes.Field(QStringLiteral("Apellido1")).Texto() + QLatin1Char(' ') +
                     RsContribuyentes.Field(QStringLiteral("Apellido2")).Texto() + QStringLiteral(", ") +
                     RsContribuyentes.Field(QStringLiteral("Nombre")).Texto());
    PresentaRegistros();
  }
  if (entrada_) entrada_->FijarSeccionPendiente(-1);
}

void VistaPrevia::PresentaRegistros() {
  PunteroEspera();
  for (int i = 0; i <= 13; ++i) PresentaReg(i, true);
  msg_->setText(QStringLiteral("  Una X significa que el registro No interviene en el cálculo.") +
                QString(45, QLatin1Char(' ')) + QLatin1Char('|') +
                QStringLiteral("  Seleccione con el ratón la cabecera de los rendimientos para acceder a más información."));
  PunteroNormal();
}

void VistaPrevia::PresentaReg(int seccion, bool inicializar) {
  if (seccion < 0 || seccion > 13) return;
  QLabel* lb = Lb(seccion);
  QListWidget* ls = Ls(seccion);
  if (inicializar) {
    ls->hide();
    ls->clear();
    // The captions of the register form's tabs, as it shows them.
    const QLabel* pestana =
        entrada_ ? entrada_->Formulario().findChild<QLabel*>(QStringLiteral("LbMnt_") + QString::number(seccion)) : nullptr;
    lb->setText(pestana ? pestana->text() : TituloPestana(seccion));
    lb->setToolTip(QStringLiteral(" Más información ... "));
    lb->setEnabled(false);
    msg_->setText(lb->text());
    msg_->repaint();
  }
  PunteroEspera();
  jet::Recordset rs;
  try {
    const QString sql = Consulta(seccion, codigo_);
    // Only a community code from 01 to 20 names a regional table.
    if (sql.isEmpty())
      throw jet::ErrorJet(jet::err::TablaNoEncontrada, QStringLiteral("Autonomicas") + ComunidadGuardada(codigo_));
    rs = BDRenta.OpenRecordset(sql, jet::dbOpenSnapshot, 0, {codigo_});
    if (!rs.Eof()) {
      lb->setEnabled(true);
      FijarColorTexto(*lb, ColorTexto);
      for (; !rs.Eof(); rs.MoveNext()) {
        const QString contador = rs.Field(0).Texto();
        auto* item = new QListWidgetItem(LineaLista(rs.Field(2).Texto(), rs.Field(1).Texto(), contador), ls);
        item->setData(Qt::UserRole, contador.trimmed());
        item->setSizeHint(QSize(0, Pixeles(kTwipsLinea)));
      }
    }
    if (ls->count() > 0) {
      ls->setFixedHeight(Pixeles(AltoLista(ls->count())));
      ls->setCurrentRow(0, QItemSelectionModel::NoUpdate);
      ls->show();
    }
    rs.Close();
  } catch (const std::exception& e) {
    if (rs.IsOpen()) rs.Close();
    TratarError(objectName(), QStringLiteral("PresentaReg()"), ErrorDesde(e));
  }
  PunteroNormal();
}

void VistaPrevia::Ls_Click(int lista) {
  const QListWidgetItem* item = Ls(lista)->currentItem();
  if (item) msg_->setText(item->text().left(kAnchoDescripcion - 1).trimmed());
}

void VistaPrevia::Ls_DblClick(int lista) {
  deseleccionar_ = false;
  // The choice closes the window: it runs once the list's own event has finished.
  aux_->setFocus();
  QTimer::singleShot(0, this, [this, lista] { ElegirRegistro(lista); });
}

void VistaPrevia::ElegirRegistro(int lista) {
  if (lista < 0 || lista > 13) return;
  const QListWidgetItem* item = Ls(lista)->currentItem();
  const QString contador = item ? item->data(Qt::UserRole).toString() : QString();
  if (contador.isEmpty()) return;
  if (entrada_) entrada_->PedirSeccion(lista, contador);
  done(QDialog::Accepted);
}

void VistaPrevia::Lb_Click(int seccion) {
  if (seccion < 0 || seccion > 13 || !Lb(seccion)->isEnabled()) return;
  const QString contador = BuscarEnSeccion(MostrarBrwMnt, seccion, codigo_);
  if (contador.isEmpty()) return;
  if (entrada_) entrada_->PedirSeccion(seccion, contador);
  done(QDialog::Accepted);
}

bool VistaPrevia::eventFilter(QObject* objeto, QEvent* evento) {
  for (int i = 0; i < 14; ++i) {
    if (objeto == Lb(i) && evento->type() == QEvent::MouseButtonRelease) {
      Lb_Click(i);
      return true;
    }
    if (objeto != Ls(i)) continue;
    if (evento->type() == QEvent::KeyRelease) {
      const int tecla = static_cast<QKeyEvent*>(evento)->key();
      if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) Ls_DblClick(i);
    } else if (evento->type() == QEvent::FocusOut && deseleccionar_) {
      Ls(i)->clearSelection();
    }
  }
  return QDialog::eventFilter(objeto, evento);
}

void MostrarVistaPrevia(const QString& codigo, EntradaAbierta* entrada) {
  VistaPrevia ventana(codigo, entrada);
  MostrarModal(ventana);
}

}  // namespace vex
