#include "results/presenta_inf.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QTimer>

#include "platform/base/ansi.h"
#include "platform/print/pagina_twips.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/colores.h"
#include "shell/crear_datos.h"
#include "shell/ficheros.h"
#include "shell/form_inicializar.h"
#include "shell/impresion.h"
#include "shell/procesos.h"

namespace vex {

namespace {

const QString kSangria = QStringLiteral("     ");

QRect RectTwips(int x, int y, int ancho, int alto) { return QRect(Pixeles(x), Pixeles(y), Pixeles(ancho), Pixeles(alto)); }

}  // namespace

PresentaInf::PresentaInf(const QString& titulo, const QString& fichero, QWidget* padre)
    : QDialog(padre), titulo_(titulo), fichero_(fichero) {
  setObjectName(QStringLiteral("PresentaInf"));
  setWindowTitle(QStringLiteral("Presentar Información"));
  setFixedSize(Pixeles(10500), Pixeles(7350));
  shape_ = new Shape(this);
  shape_->setObjectName(QStringLiteral("Shape1_1"));
  shape_->setGeometry(RectTwips(120, 120, 10260, 6300));
  cmp_ = new QPlainTextEdit(this);
  cmp_->setObjectName(QStringLiteral("Cmp_0"));
  cmp_->setGeometry(RectTwips(180, 180, 10140, 6180));
  cmp_->setReadOnly(true);
  cmp_->setLineWrapMode(QPlainTextEdit::NoWrap);
  const char* const textos[3] = {"&Cancelar", "&Imprimir", "&Ayuda"};
  const int izquierdas[3] = {6300, 7650, 9000};
  for (int i = 0; i < 3; ++i) {
    cm_[i] = new QPushButton(QString::fromUtf8(textos[i]), this);
    cm_[i]->setObjectName(QStringLiteral("Cm_") + QString::number(i));
    cm_[i]->setGeometry(RectTwips(izquierdas[i], 6600, 1300, 450));
    cm_[i]->setAutoDefault(false);
    connect(cm_[i], &QPushButton::clicked, this, [this, i] { Cm_Click(i); });
  }
  cmp_->clear();
  FormInicializar(*this, 0, 0, true, true);
  FijarColorTexto(*cmp_, ColorTexto);
  FijarColorFondo(*cmp_, ColorTema5);
}

void PresentaInf::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  if (evento->spontaneous()) return;
  // Once the window is up, so that a missing file can close it.
  activacionPendiente_ = true;
  QTimer::singleShot(0, this, [this] {
    if (activacionPendiente_) Form_Activate();
  });
}

void PresentaInf::Form_Activate() {
  activacionPendiente_ = false;
  const QString& ruta = fichero_;
  setWindowTitle(titulo_);
  repaint();
  PunteroNormal();
  if (!ExisteFichero(ruta)) {
    MsgBox(QStringLiteral("No existe el fichero: ") + QStringLiteral("\n\n") + ruta, mb::Informacion,
           QStringLiteral("Información"));
    done(QDialog::Rejected);
    return;
  }
  CargarInf();
}

void PresentaInf::CargarInf() {
  QFile f(fichero_);
  QString texto;
  if (f.open(QIODevice::ReadOnly)) {
    QStringList lineas = DesdeAnsi(f.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // The end of the last line is no line of its own.
    if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
    for (const QString& l : lineas) texto += kSangria + l + u'\n';
  }
  cmp_->setPlainText(texto);
}

void PresentaInf::ImprimirInf() {
  const QString titulo = windowTitle();
  ImprimirConDialogo(this, titulo, QStringLiteral("ImprimirInf()"), [&](PaginaTwips& p) {
    p.FijarEstilo({QStringLiteral("Arial"), 11, true});
    p.Imprimir();
    p.Imprimir(titulo + kSangria);
    p.Imprimir();
    p.Imprimir();
    p.FijarEstilo({QStringLiteral("Arial"), 9});
    QStringList lineas = cmp_->toPlainText().split(u'\n');
    if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
    for (const QString& l : lineas) p.Imprimir(l);
  });
}

void PresentaInf::Cm_Click(int indice) {
  switch (indice) {
    case 0: done(QDialog::Rejected); break;
    case 1: ImprimirInf(); break;
    case 2: AbrirEnlace(CarpetaEdicion() + QStringLiteral("100Pos.pdf")); break;
    default: break;
  }
}

}  // namespace vex
