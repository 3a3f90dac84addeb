/*
 * Asks for a range of taxpayer codes and turns such a range into a list of codes. Responder packs
 * both fields at a fixed width, and BuscarLimites cuts the limits out again by position, from the
 * two ends of the text. It therefore needs a text that ends with the upper limit, as in codes-only
 * mode; listing mode adds the order column after it. ModoSoloCodigos must run before the dialog is
 * activated, because AlActivar chooses the starting upper limit by the mode.
 */
#include "results/limites_cod.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "entry/engine/campos.h"
#include "entry/engine/edicion_campo.h"
#include "platform/base/textos.h"
#include "platform/jet/cotejo.h"
#include "platform/jet/dao.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/colores.h"
#include "shell/errores.h"
#include "shell/form_inicializar.h"

namespace vex {

namespace {

constexpr int kAncho = 330;
const char* const kOrden[] = {"Nif", "Apellido1", "Codigo"};

bool EsIntro(int tecla) { return tecla == Qt::Key_Return || tecla == Qt::Key_Enter; }

}  // namespace

// "123" gets six blanks and a 12-character text loses its last three, so the comma is at position
// 9 whatever was typed.
QString LimiteRelleno(const QString& limite) { return limite.left(9).leftJustified(9, u' '); }

LimitesCod::LimitesCod(QWidget* padre)
    : SelectorCodigo(QStringLiteral("LimitesCod"), QString(), QStringLiteral("&Salir"), padre) {
  setWindowTitle(QStringLiteral("Seleccionar Contribuyentes ..."));
  CrearCampo(0, QRect(70, 14, 110, 22), QStringLiteral("Desde"));
  CrearCampo(1, QRect(70, 44, 110, 22), QStringLiteral("Hasta"));
  marco_ = new QGroupBox(QStringLiteral("Clasificado por :"), this);
  marco_->setObjectName(QStringLiteral("Fr_0"));
  marco_->setGeometry(12, 76, kAncho - 24, 96);
  const char* const opciones[] = {"N.I.F.", "Apellidos y nombre", "Código"};
  for (int i = 0; i < 3; ++i) {
    auto* op = new QRadioButton(QString::fromUtf8(opciones[i]), marco_);
    op->setObjectName(QStringLiteral("Op_%1").arg(i));
    op->setGeometry(12, 20 + 24 * i, kAncho - 60, 22);
  }
  Op(2)->setChecked(true);
  Ajustar(kAncho, marco_->y() + marco_->height() + 10);
  FormInicializar(*this, 0, 0, true, true);
}

QRadioButton* LimitesCod::Op(int i) const { return findChild<QRadioButton*>(QStringLiteral("Op_%1").arg(i)); }

void LimitesCod::ModoSoloCodigos() {
  soloCodigos_ = true;
  marco_->hide();
  const int alto = Pixeles(2650);
  const int arriba = alto - 28 - 12;
  // The buttons go 14 pixels below the second field, but no lower than 40 pixels above the new
  // bottom edge, so they stay inside the shortened window.
  for (int i : {0, 1}) CmOp(i)->move(CmOp(i)->x(), std::min(arriba, Cmp(1)->y() + Cmp(1)->height() + 14));
  setFixedSize(width(), alto);
}

void LimitesCod::AlActivar() {
  FijarTexto(*Cmp(0), QString());
  // In listing mode an untouched upper limit leaves the range open towards the end; in codes-only
  // mode the blank lets Enter in the first field copy its code.
  FijarTexto(*Cmp(1), SoloCodigos() ? QString() : QStringLiteral("ZZZZZZZZZ"));
  for (int i : {0, 1}) {
    FijarColorFondo(*Cmp(i), ColorTema5);
    FijarColorTexto(*Cmp(i), ColorTexto);
  }
  for (int i = 0; i < 3; ++i) FijarColorTexto(*Op(i), ColorTexto);
}

QLineEdit* LimitesCod::CampoBusqueda() const { return Cmp(campoBusqueda_); }

QString LimitesCod::CodigoBusqueda() const { return Recortar(CampoBusqueda()->text()); }

void LimitesCod::Cmp_GotFocus(int i) {
  SelectorCodigo::Cmp_GotFocus(i);
  QLineEdit* c = Cmp(i);
  // A missing or disabled field leaves campoBusqueda_ on the field that had it before.
  if (!c || !c->isEnabled()) return;
  campoBusqueda_ = i;
  MostrarBusquedaJunto(*ImBrw(), *c);
}

void MostrarBusquedaJunto(QWidget& imagen, const QLineEdit& campo) {
  imagen.move(campo.x() + campo.width() + Pixeles(45), campo.y() - Pixeles(15));
  imagen.show();
  imagen.raise();
}

bool LimitesCod::Cmp_KeyDown(int i, int tecla, Qt::KeyboardModifiers estado) {
  if (EsIntro(tecla) && i == 1) {
    CmOp_Click(1);
    return true;
  }
  if (EsIntro(tecla) && i == 0) {
    // Typing 123 and Enter gives the range 123 to 123, a single code; an upper limit already
    // filled in is kept.
    if (Recortar(Cmp(1)->text()).isEmpty()) FijarTexto(*Cmp(1), Recortar(Cmp(0)->text()));
    EnviarTecla(*this, true);
    return true;
  }
  TeclaMoverFoco(*this, tecla, estado);
  return true;
}

bool LimitesCod::Validaciones() {
  if (!Recortar(Cmp(0)->text()).isEmpty() || !Recortar(Cmp(1)->text()).isEmpty()) return true;
  MsgBox(QStringLiteral("Verificar los siguientes datos:\n\n- Se ha de informar algún límite.\n"), mb::Informacion,
         QStringLiteral("Validaciones"));
  Cmp(0)->setFocus();
  return false;
}

void LimitesCod::Responder() {
  QString r = LimiteRelleno(Cmp(0)->text()) + u',' + LimiteRelleno(Cmp(1)->text());
  if (!SoloCodigos()) {
    // The order falls back to "Codigo" if no option is checked.
    int orden = 2;
    for (int i = 0; i < 3; ++i)
      if (Op(i)->isChecked()) orden = i;
    r += u',' + QLatin1String(kOrden[orden]);
  }
  respuesta_ = r;
}

QString BuscarLimites(const QString& limites) {
  PunteroEspera();
  const QString inferior = Recortar(limites.left(9));
  const QString superior = Recortar(limites.right(9));
  // With "200" as lower and "100" as upper limit the comparison is positive: the query gets the
  // bounds swapped, 100 to 200, and DESC returns 200 first. Without the swap no code could meet
  // both conditions.
  const bool descendente = jet::CompararJet(inferior, superior) > 0;
  const QString sql = QStringLiteral(
                          "SELECT Codigo FROM Contribuyentes WHERE Codigo >= ? AND Codigo <= ? AND Apl2 = 1 "
                          "ORDER BY Codigo") +
                      (descendente ? QStringLiteral(" DESC") : QString());
  QStringList codigos;
  const auto fallo = EjecutarReintentando(
      QString(), QStringLiteral("BuscarLimites$()"),
      [&] {
        // A retry runs this block again from the start; codes read before the failure would
        // otherwise appear twice.
        codigos.clear();
        jet::Recordset rs = BDGeneral.OpenRecordset(
            sql, jet::dbOpenSnapshot, 0, {descendente ? superior : inferior, descendente ? inferior : superior});
        for (; !rs.Eof(); rs.MoveNext()) codigos << rs.Field("Codigo").Texto();
        rs.Close();
      },
      QStringLiteral("Contribuyentes"));
  PunteroNormal();
  return fallo ? QString() : codigos.join(u'|');
}

}  // namespace vex
