#include "results/formularios_selec.h"

#include <QLabel>
#include <QLineEdit>

#include "entry/engine/campos.h"
#include "entry/engine/edicion_campo.h"
#include "platform/base/textos.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/colores.h"
#include "shell/configuracion.h"
#include "shell/consultas.h"
#include "shell/form_inicializar.h"
#include "shell/globales.h"

namespace vex {

namespace {
const QString kGeneral = QStringLiteral("General");
const QString kUltimoCodigo = QStringLiteral("UltimoCodigoKWO");

bool EsIntro(int tecla) { return tecla == Qt::Key_Return || tecla == Qt::Key_Enter; }
}  // namespace

SelecCodigo::SelecCodigo(const QString& trimestre, QWidget* padre)
    : SelectorCodigo(QStringLiteral("SelecCodigo"), QStringLiteral("- Se ha de informar un Código."),
                     QStringLiteral("&Salir"), padre),
      trimestre_(trimestre) {
  QLineEdit* codigo = CrearCampo(0, QRect(86, 14, 96, 22), QStringLiteral("Código"));
  codigo->setMaxLength(9);
  ImBrw()->move(codigo->x() + codigo->width() + 4, codigo->y());
  QLineEdit* campoTrimestre = CrearCampo(1, QRect(86, 46, 30, 22), QStringLiteral("Trimestre"));
  campoTrimestre->setMaxLength(1);
  Ajustar(300, 84);
  FormInicializar(*this, 0, 0, true, true);
  for (QLineEdit* c : {codigo, campoTrimestre}) {
    FijarColorFondo(*c, ColorTema5);
    FijarColorTexto(*c, ColorTexto);
  }
}

void SelecCodigo::AlActivar() {
  FijarTexto(*Cmp(0), LeerIni(FicheroIniGeneral, kGeneral, kUltimoCodigo));
  FijarTexto(*Cmp(1), trimestre_);
  QLabel* lb = findChild<QLabel*>(QStringLiteral("Lb_1"));
  const bool anual = trimestre_ == "A";
  Cmp(1)->setVisible(!anual);
  if (lb) lb->setVisible(!anual);
  Cmp(1)->setEnabled(trimestre_ != "4");
  PunteroNormal();
}

QString SelecCodigo::CodigoBusqueda() const { return Recortar(Cmp(0)->text()); }

bool SelecCodigo::Validaciones() {
  const QString codigo = Cmp(0)->text();
  QStringList hallazgos;
  bool trimestreUltimo = false;
  if (Recortar(codigo).isEmpty()) {
    hallazgos << QStringLiteral("- Se ha de informar un Código.");
  } else {
    bool existe = false;
    try {
      existe = SituarContribuyente(Recortar(codigo));
    } catch (const std::exception&) {
    }
    if (!existe) hallazgos << QStringLiteral("- No existe el código ") + codigo + u'.';
  }
  if (trimestre_ != "A") {
    // Exactly one digit 1 to 4: the answer is read by fixed positions.
    const QString t = Recortar(Cmp(1)->text());
    if (t.size() != 1 || t[0] < u'1' || t[0] > u'4') {
      hallazgos << QStringLiteral("- El valor del trimestre ha de ser  1,2,3 ó 4.");
      trimestreUltimo = true;
    }
  }
  if (hallazgos.isEmpty()) return true;
  MsgBox(QStringLiteral("Verificar los siguientes datos:\n\n") + hallazgos.join(u'\n') + u'\n', mb::Informacion,
         QStringLiteral("Validaciones"));
  QLineEdit* foco = trimestreUltimo && Cmp(1)->isEnabled() ? Cmp(1) : Cmp(0);
  if (foco->isEnabled()) foco->setFocus();
  return false;
}

void SelecCodigo::Responder() {
  const QString codigo = Cmp(0)->text();
  const QString trimestre = trimestre_ == "A" ? QStringLiteral("A") : Recortar(Cmp(1)->text());
  Parametro = QStringLiteral("E,") + trimestre + u',' + Recortar(codigo);
  GrabarIni(FicheroIniGeneral, kGeneral, kUltimoCodigo, Recortar(codigo));
}

bool SelecCodigo::Cmp_KeyDown(int i, int tecla, Qt::KeyboardModifiers estado) {
  const bool conTrimestre = Cmp(1)->isVisible() && Cmp(1)->isEnabled();
  if (EsIntro(tecla) && (i == 1 || !conTrimestre)) {
    CmOp_Click(1);
    return true;
  }
  TeclaMoverFoco(*this, tecla, estado);
  return true;
}

}  // namespace vex
