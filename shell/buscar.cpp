#include "shell/buscar.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <array>
#include <vector>

#include "shell/form_inicializar.h"
#include "platform/base/error.h"
#include "platform/base/informe_errores.h"
#include "platform/jet/dao.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/colores.h"
#include "shell/procesos.h"

namespace vex {

namespace {

const QString kInformacion = QStringLiteral("Información");
const QString kSeparador = QStringLiteral("-");
constexpr int kAnchoNombre = 25;

// texto.toUpper().contains(valor), without making the upper-case text for a text of Latin-1
// characters whose capitals are single Latin-1 characters (nearly every row): those are
// compared one by one through a table. Any other character takes the full case mapping.
bool ContieneEnMayusculas(const QString& texto, const QString& valor) {
  static const std::array<char16_t, 256> mayuscula = [] {
    std::array<char16_t, 256> t{};
    for (int c = 0; c < 256; ++c) t[std::size_t(c)] = QChar(char16_t(c)).toUpper().unicode();
    return t;
  }();
  const char16_t* p = reinterpret_cast<const char16_t*>(texto.utf16());
  const qsizetype n = texto.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = p[i];
    // µ, ß and ÿ have capitals outside Latin-1 (ß two of them).
    if (c >= 256 || c == 0xB5 || c == 0xDF || c == 0xFF) return texto.toUpper().contains(valor);
  }
  const qsizetype m = valor.size();
  if (m == 0) return true;
  const char16_t* v = reinterpret_cast<const char16_t*>(valor.utf16());
  for (qsizetype i = 0; i + m <= n; ++i) {
    qsizetype j = 0;
    while (j < m && mayuscula[p[i + j]] == v[j]) ++j;
    if (j == m) return true;
  }
  return false;
}

}  // namespace

QString LineaHallazgo(const QString& tabla, const QString& texto) {
  return tabla.leftJustified(kAnchoNombre, u' ', true) + texto;
}

Buscar::Buscar(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Buscar"));
  setWindowTitle(QStringLiteral("Buscar ..."));
  setFixedSize(Pixeles(9600), Pixeles(6900));

  auto* marco = new Shape(this);
  marco->setObjectName(QStringLiteral("Shape1"));
  marco->setGeometry(Pixeles(120), Pixeles(120), width() - Pixeles(240), Pixeles(5900));

  CrearEtiqueta(this, QStringLiteral("Lb_0"), QStringLiteral("Información que se desea buscar:"),
                QRect(Pixeles(300), Pixeles(250), Pixeles(5000), Pixeles(300)));
  cmp_ = new QLineEdit(this);
  cmp_->setObjectName(QStringLiteral("Cmp_0"));
  cmp_->setGeometry(Pixeles(300), Pixeles(580), Pixeles(9000), Pixeles(330));
  cmp_->installEventFilter(this);
  connect(cmp_, &QLineEdit::returnPressed, this, &Buscar::OpBuscarValores);

  CrearEtiqueta(this, QStringLiteral("Lb_1"), QStringLiteral("Valores encontrados"),
                QRect(Pixeles(300), Pixeles(1050), Pixeles(5000), Pixeles(300)));
  lsRes_ = new QListWidget(this);
  lsRes_->setObjectName(QStringLiteral("LsRes"));
  lsRes_->setGeometry(Pixeles(300), Pixeles(1380), Pixeles(9000), Pixeles(4200));
  lsRes_->setFont(QFont(QStringLiteral("Monospace")));
  lsRes_->installEventFilter(this);
  connect(lsRes_, &QListWidget::itemDoubleClicked, this, [this] { VerRegistro(); });

  // The record view lies over the list, with its place and size.
  cmpVer_ = new QPlainTextEdit(this);
  cmpVer_->setObjectName(QStringLiteral("CmpVer"));
  cmpVer_->setGeometry(lsRes_->geometry());
  cmpVer_->setReadOnly(true);
  cmpVer_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  cmpVer_->setFont(lsRes_->font());
  cmpVer_->setLineWrapMode(QPlainTextEdit::NoWrap);
  cmpVer_->installEventFilter(this);
  cmpVer_->hide();
  cmpVer_->raise();

  lbTabla_ = new QLabel(this);
  lbTabla_->setObjectName(QStringLiteral("LbTabla"));
  lbTabla_->setGeometry(Pixeles(300), Pixeles(5650), Pixeles(9000), Pixeles(300));

  ver_ = new QPushButton(QStringLiteral("&Ver ..."), this);
  ver_->setObjectName(QStringLiteral("CmOp_2"));
  ver_->setGeometry(Pixeles(3900), Pixeles(6200), Pixeles(1700), Pixeles(450));
  buscar_ = new QPushButton(QStringLiteral("&Buscar"), this);
  buscar_->setObjectName(QStringLiteral("CmOp_1"));
  buscar_->setGeometry(Pixeles(5750), Pixeles(6200), Pixeles(1700), Pixeles(450));
  salir_ = new QPushButton(QStringLiteral("&Salir"), this);
  salir_->setObjectName(QStringLiteral("CmOp_0"));
  salir_->setGeometry(Pixeles(7600), Pixeles(6200), Pixeles(1700), Pixeles(450));
  for (QPushButton* b : {ver_, buscar_, salir_}) b->setAutoDefault(false);
  ver_->hide();
  connect(ver_, &QPushButton::clicked, this, &Buscar::VerRegistro);
  connect(buscar_, &QPushButton::clicked, this, &Buscar::OpBuscarValores);
  connect(salir_, &QPushButton::clicked, this, &QDialog::reject);

  FormInicializar(*this, 0, 0, false, false);
  FijarColorFondo(*cmp_, ColorCampoMarcado);
  FijarColorTexto(*cmp_, ColorTexto);
  FijarColorFondo(*cmpVer_, ColorCampoMarcado);
  FijarColorTexto(*cmpVer_, ColorTexto);
  FijarColorTexto(*lsRes_, ColorTexto);
  cmp_->setFocus();
  PunteroNormal();
}

void Buscar::keyPressEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_F1) {
    AbrirAyuda();
    return;
  }
  QDialog::keyPressEvent(evento);
}

bool Buscar::eventFilter(QObject* objeto, QEvent* evento) {
  const auto tecla = [evento] {
    return evento->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(evento)->key() : 0;
  };
  if (objeto == cmp_ && evento->type() == QEvent::FocusIn) ver_->setEnabled(false);
  if (objeto == lsRes_ && (tecla() == Qt::Key_Return || tecla() == Qt::Key_Enter)) {
    VerRegistro();
    return true;
  }
  if (objeto == cmpVer_) {
    switch (evento->type()) {
      case QEvent::FocusIn:
        lbTabla_->setText(QStringLiteral("Pulse la tecla Esc para volver a la lista de valores encontrados."));
        ver_->setEnabled(false);
        break;
      case QEvent::FocusOut: OcultarVista(); break;
      case QEvent::KeyPress:
        if (tecla() == Qt::Key_Escape) {
          lsRes_->setFocus();
          OcultarVista();
          return true;
        }
        break;
      default: break;
    }
  }
  return QDialog::eventFilter(objeto, evento);
}

void Buscar::OcultarVista() {
  if (cmpVer_->isHidden()) return;
  cmpVer_->hide();
  ver_->setEnabled(true);
  lbTabla_->clear();
}

bool Buscar::FicheroAceptado(const QString& tabla) {
  return tabla != QLatin1String("MSysQueries2") && tabla != QLatin1String("CodigosTraspasados");
}

void Buscar::Añadir(const QString& linea, Hallazgo h) {
  lsRes_->addItem(linea);
  hallazgos_.push_back(std::move(h));
  lsRes_->setCurrentRow(lsRes_->count() - 1);
  lsRes_->repaint();
}

void Buscar::OpBuscarValores() {
  const QString valor = cmp_->text().trimmed();
  if (valor.isEmpty()) {
    MsgBox(QStringLiteral("Se ha de informar el valor que se desea buscar."), mb::OK, kInformacion);
    cmp_->setFocus();
    return;
  }
  valor_ = valor;
  lbTabla_->clear();
  lsRes_->clear();
  hallazgos_.clear();
  const QString mayusculas = valor.toUpper();
  BuscarValor(BDGeneral, mayusculas);
  BuscarValor(BDRenta, mayusculas);
  lbTabla_->clear();
  if (lsRes_->count() > 0) {
    ver_->show();
    ver_->setEnabled(true);
    lsRes_->setCurrentRow(0);
    lsRes_->setFocus();
  } else {
    MsgBox(QStringLiteral("El valor a buscar no se ha encontrado."), mb::OK, kInformacion);
    cmp_->setFocus();
  }
}

void Buscar::BuscarValor(jet::Database& db, const QString& valor) {
  if (!db.IsOpen()) return;
  PunteroEspera();
  jet::TableDefs defs;
  try {
    defs = db.TableDefs();
  } catch (const std::exception& e) {
    TratarError(QStringLiteral("Buscar"), QStringLiteral("BuscarValor()"), ErrorDesde(e), db.Name());
    PunteroNormal();
    return;
  }
  for (const jet::TableDef& t : defs) {
    if (t.Attributes() != 0 || !FicheroAceptado(t.Name())) continue;
    lbTabla_->setText(QStringLiteral("Buscando en fichero ...  ") + t.Name());
    lbTabla_->repaint();
    const size_t antes = hallazgos_.size();
    for (;;) {
      try {
        // One statement read through, each row's values as their texts in one line: neither a
        // copy of the rows nor their typed values are made, and a dynaset would read each row
        // again by itself, taking the file's lock every time.
        db.LeerComoTexto(QStringLiteral("Select * From [") + t.Name() + u']', u'|',
                         [&](const QString& texto, const std::vector<qsizetype>& finales) {
                           if (ContieneEnMayusculas(texto, valor)) {
                             QStringList valores;
                             valores.reserve(qsizetype(finales.size()));
                             qsizetype desde = 0;
                             for (qsizetype fin : finales) {
                               valores << texto.mid(desde, fin - desde);
                               desde = fin + 1;
                             }
                             Añadir(LineaHallazgo(t.Name(), texto), {&db, t.Name(), valores});
                           }
                           return true;
                         });
        break;
      } catch (const std::exception& e) {
        // A repeat reads the table again from its first record: its hits so far go.
        while (hallazgos_.size() > antes) {
          delete lsRes_->takeItem(lsRes_->count() - 1);
          hallazgos_.pop_back();
        }
        if (TratarError(QStringLiteral("Buscar"), QStringLiteral("BuscarValor()"), ErrorDesde(e), t.Name()) !=
            te::Reintentar) {
          PunteroNormal();
          return;
        }
      }
    }
    if (lsRes_->count() > 1 && lsRes_->item(lsRes_->count() - 1)->text() != kSeparador) Añadir(kSeparador, {});
  }
  PunteroNormal();
}

void Buscar::VerRegistro() {
  if (ver_->isHidden()) return;
  const int fila = lsRes_->currentRow();
  if (fila < 0 || fila >= int(hallazgos_.size()) || !hallazgos_[fila].base) return;
  const Hallazgo& h = hallazgos_[fila];
  QStringList nombres;
  try {
    const jet::TableDefs defs = h.base->TableDefs();
    const int i = defs.IndexOf(h.tabla);
    if (i >= 0)
      for (const jet::Field& f : defs[i].Fields()) nombres << f.Name();
  } catch (const std::exception&) {
    // The view still shows the values, without the columns' names.
  }
  QString texto = QStringLiteral("FICHERO: ") + h.tabla + u'\n' + u'\n' +
                  QStringLiteral("Nombre del Campo         Contenido") + u'\n' + QString(60, u'-') + u'\n';
  for (int i = 0; i < h.valores.size(); ++i)
    texto += (i < nombres.size() ? nombres[i] : QString()).leftJustified(kAnchoNombre, u' ', true) + h.valores[i] + u'\n';
  cmpVer_->setPlainText(texto);
  QTextCursor c = cmpVer_->document()->find(valor_);
  if (c.isNull()) {
    c = cmpVer_->textCursor();
    c.movePosition(QTextCursor::Start);
  }
  cmpVer_->setTextCursor(c);
  cmpVer_->show();
  cmpVer_->raise();
  cmpVer_->setFocus();
}

}  // namespace vex
