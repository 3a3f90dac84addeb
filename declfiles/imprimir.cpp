/*
 * Runs the print dialog: it calculates the codes when first shown, takes a folder and a date, and
 * on acceptance generates the declaration files and passes them on for validation. Activar has to
 * come before Aceptar, which works on the codes it copied and the calculation it left in the
 * service object. DeclaracionesDelPrograma is that service for the running program; it owns the
 * calculation and lends the generation run a pointer to it. Both entry functions end in Mostrar
 * and differ in whether a taxpayer form goes along.
 */
#include "declfiles/imprimir.h"

#include <QDate>
#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "calc/calculo_completo.h"
#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/rentas.h"
#include "declfiles/entrada_limites.h"
#include "declfiles/modelo100.h"
#include "declfiles/modelo714.h"
#include "entry/engine/edicion_campo.h"
#include "platform/base/error.h"
#include "platform/base/sin_puerto.h"
#include "platform/base/texto_es.h"
#include "platform/base/textos.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/configuracion.h"
#include "shell/errores.h"
#include "shell/etiqueta_pulsable.h"
#include "shell/form_inicializar.h"
#include "shell/globales.h"
#include "shell/nif_banco.h"
#include "shell/procesos.h"
#include "shell/selec_dir.h"

namespace vex {

// Default for a service object that supplies no writers: with none set, a due row the run goes
// ahead with ends among the failed codes. The object is static so that the returned reference
// stays valid.
const ServiciosGeneracion& PuertoDeclaraciones::Generacion() const {
  static const ServiciosGeneracion ninguno;
  return ninguno;
}

// Turns the run's two parallel lists into code and stem pairs, for files of either model.
// "|7|9_@_|S1|S2" gives "7,S1|9,S2|": both halves start with a bar, so index 0 is an empty stem
// and is skipped. The result is empty when the marker is missing or no stem is left.
QString HayPatrimonios(const QString& resultado) {
  const qsizetype marca = resultado.indexOf(QLatin1String("_@_"));
  if (marca < 0) return {};
  const QStringList claves = resultado.left(marca).split(u'|');
  const QStringList stems = resultado.mid(marca + 3).split(u'|');
  QString r;
  for (qsizetype i = 0; i < claves.size() && i < stems.size(); ++i)
    if (!stems[i].trimmed().isEmpty()) r += claves[i] + u',' + stems[i].trimmed() + u'|';
  return r;
}

namespace {

// What the declarations of the batch would carry wrong and the agency refuses: one
// "=> code: finding" line each (the declarant's NIF, those of the family members computed).
QString HallazgosDeclaraciones(const QString& codigos) {
  QString lineas;
  auto linea = [&](const QString& codigo, const QString& hallazgo) {
    lineas += QStringLiteral("=> ") + codigo + QStringLiteral(": ") + hallazgo + u'\n';
  };
  for (const QString& k : codigos.split(u'|', Qt::SkipEmptyParts)) {
    const QString codigo = Recortar(k);
    try {
      jet::Recordset rs = BDGeneral.OpenRecordset(QStringLiteral("SELECT Nif FROM Contribuyentes WHERE Codigo = ?"),
                                                  jet::dbOpenSnapshot, 0, {codigo});
      // A code without a taxpayer row, or whose row cannot be read, is passed over with its family
      // members too; the check only warns and must not stop the batch.
      if (rs.Eof()) continue;
      const QString nif = Recortar(rs.Field(QStringLiteral("Nif")).Texto());
      if (nif.isEmpty()) linea(codigo, QStringLiteral("Se ha de informar el Nif del declarante."));
      else if (!NifCorrecto(nif)) linea(codigo, QStringLiteral("El NIF del declarante (") + nif + QStringLiteral(") es incorrecto."));
    } catch (const std::exception&) {
      continue;
    }
    try {
      jet::Recordset rs = BDRenta.OpenRecordset(
          QStringLiteral("SELECT Nif, Nombre FROM MiembrosUF WHERE Codigo = ? AND Calcular = 'Sí' ORDER BY Contador"),
          jet::dbOpenSnapshot, 0, {codigo});
      for (; !rs.Eof(); rs.MoveNext()) {
        const QString nif = Recortar(rs.Field(QStringLiteral("Nif")).Texto());
        // Unlike the declarant, a member without a NIF is not reported, just one whose NIF is
        // wrong.
        if (!nif.isEmpty() && !NifCorrecto(nif))
          linea(codigo, QStringLiteral("El NIF de ") + Recortar(rs.Field(QStringLiteral("Nombre")).Texto()) +
                            QStringLiteral(" (") + nif + QStringLiteral(") es incorrecto."));
      }
    } catch (const std::exception&) {
      // Without the family table there are no members to check.
    }
  }
  return lineas;
}

}  // namespace

// Without services its calculation fails.
Imprimir::Imprimir(QWidget* parent) : Imprimir(SinPuerto<PuertoDeclaraciones>(), nullptr, parent) {}

// Builds the controls and fills in the defaults; the calculation waits for the first show, because
// the caller sets Codigos after construction. The index of a button is its role (0 cancel, 1
// accept, 2 validate), while the loop that adds them gives the order on screen: 1, 0, 2.
Imprimir::Imprimir(PuertoDeclaraciones& servicios, EntradaAbierta* entrada, QWidget* parent)
    : QDialog(parent), servicios_(servicios), entrada_(entrada) {
  setObjectName(QStringLiteral("Imprimir"));
  setWindowTitle(QStringLiteral("Tipo de Impresión"));
  auto* rejilla = new QGridLayout(this);
  auto* carpeta = new QLabel(QStringLiteral("Carpeta de envio de las declaraciones"), this);
  carpeta->setObjectName(QStringLiteral("Label1_1"));
  auto* fecha = new QLabel(QStringLiteral("Fecha"), this);
  fecha->setObjectName(QStringLiteral("Label1_0"));
  for (int i = 0; i < 2; ++i) {
    cmp_[i] = new QLineEdit(this);
    cmp_[i]->setObjectName(QStringLiteral("Cmp_%1").arg(i));
    // The filter draws the focus frame and handles the movement keys for both fields.
    cmp_[i]->installEventFilter(this);
  }
  image1_ = new EtiquetaPulsable(QStringLiteral("..."), this);
  image1_->setObjectName(QStringLiteral("Image1"));
  image1_->alPulsar = [this] { ElegirCarpeta(); };
  shCmp_ = new QFrame(this);
  shCmp_->setObjectName(QStringLiteral("ShCmp"));
  shCmp_->setFrameShape(QFrame::Box);
  // The frame is raised over the focused field, so it has to let mouse clicks through to it.
  shCmp_->setAttribute(Qt::WA_TransparentForMouseEvents);
  shCmp_->hide();
  rejilla->addWidget(carpeta, 0, 0, 1, 2);
  rejilla->addWidget(cmp_[0], 1, 0);
  rejilla->addWidget(image1_, 1, 1);
  rejilla->addWidget(fecha, 2, 0, 1, 2);
  rejilla->addWidget(cmp_[1], 3, 0);
  const char* const textos[3] = {"&Cancelar", "&Aceptar", "&Validar Patrimonio"};
  auto* ops = new QHBoxLayout;
  for (int i : {1, 0, 2}) {
    cmOp_[i] = new QPushButton(QString::fromUtf8(textos[i]), this);
    cmOp_[i]->setObjectName(QStringLiteral("CmOp_%1").arg(i));
    cmOp_[i]->setAutoDefault(false);
    ops->addWidget(cmOp_[i]);
  }
  rejilla->addLayout(ops, 4, 0, 1, 2);
  connect(cmOp_[1], &QPushButton::clicked, this, [this] { Aceptar(); });
  connect(cmOp_[0], &QPushButton::clicked, this, [this] { reject(); });
  connect(cmOp_[2], &QPushButton::clicked, this, [this] { ValidarPatrimonio(); });

  FormInicializar(*this, 0, 0, true, true);
  // The folder as the user last gave it, or the office's own, made on Aceptar after its question.
  cmp_[0]->setText(CarpetaDeclaraciones());
  cmp_[1]->setText(FormatoFecha(QDate::currentDate(), u"dd/MM/yyyy"));
  // Stays disabled until Aceptar has files to validate.
  cmOp_[2]->setEnabled(false);
}

void Imprimir::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A failed calculation closes the dialog. The rejection is queued so that it runs from the event
  // loop and not in the middle of the show event.
  if (primera_ && !Activar()) QTimer::singleShot(0, this, [this] { reject(); });
}

bool Imprimir::Activar() {
  if (!primera_) return true;
  // Cleared before the repaint and the calculation, so that another show event arriving meanwhile
  // does not start a second calculation.
  primera_ = false;
  repaint();
  // Working copy for the rest of the dialog's life; changing Codigos after the first show has no
  // effect.
  codigos_ = Codigos;
  PunteroEspera();
  const bool ok = servicios_.CalcularRentas(codigos_);
  PunteroNormal();
  return ok;
}

// Checks the folder, offers to create it and remembers it for the next time. False means Aceptar
// must stop; the pointer may then still be the waiting one, so the caller resets it.
bool Imprimir::ValidarCarpetaEnvio() {
  if (Recortar(cmp_[0]->text()).isEmpty()) {
    PunteroNormal();
    MsgBox(QStringLiteral("Se ha de informar el directorio."), mb::Informacion, QStringLiteral("Información"));
    return false;
  }
  // The file path is made by joining folder, stem and extension directly, so without the final "/"
  // the folder name would run into the file name.
  if (!cmp_[0]->text().endsWith(u'/')) cmp_[0]->setText(cmp_[0]->text() + u'/');
  const QString carpeta = cmp_[0]->text();
  try {
    const bool existe = QDir(carpeta).exists();
    if (!existe) {
      PunteroNormal();
      if (MsgBox(QStringLiteral("El nuevo directorio no existe. ¿Desea crearlo ahora?"), mb::SiNo + mb::Pregunta,
                 QStringLiteral("Información")) != rb::Si) {
        cmp_[0]->setFocus();
        return false;
      }
      PunteroEspera();
    }
    if (!existe && !CrearDirectorio(carpeta)) return false;
    // Reached when the folder was there or has just been created, so a refused or failed folder is
    // not stored.
    GrabarIni(FicheroIniGeneral, QStringLiteral("General"), QStringLiteral("PathInternet"), carpeta);
    return true;
  } catch (const Error& error) {
    TratarError(windowTitle(), QStringLiteral("CrearCarpetaEnvio"), error, carpeta);
    return false;
  }
}

// Goes from the cheap checks to the work: date, folder, NIF findings, generation, validation. Any
// of the first three can send the user back to the open dialog; once generation has started the
// dialog closes with accept(), even if some codes failed.
void Imprimir::Aceptar() {
  PunteroEspera();
  const std::optional<QDate> fecha = FechaDesdeTexto(Recortar(cmp_[1]->text()));
  if (!fecha || !fecha->isValid()) {
    PunteroNormal();
    MsgBox(QStringLiteral("La fecha de la declaración es incorrecta"), mb::Informacion, QStringLiteral("Información"));
    cmp_[1]->setFocus();
    return;
  }
  const QString textoFecha = cmp_[1]->text();
  if (!ValidarCarpetaEnvio()) {
    PunteroNormal();
    return;
  }
  if (const QString hallazgos = HallazgosDeclaraciones(codigos_); !hallazgos.isEmpty()) {
    PunteroNormal();
    // The second button is the default, so a plain Enter does not generate files with findings
    // pending. The folder has already been created and stored by now, even if the answer is no.
    if (MsgBox(QStringLiteral("Verificar los siguientes datos:\n\n") + hallazgos +
                   QStringLiteral("\n¿Desea generar los ficheros de todos modos?"),
               mb::SiNo | mb::Pregunta | mb::SegundoBoton, QStringLiteral("Validaciones")) != rb::Si)
      return;
    PunteroEspera();
  }
  // Null until a calculation has been made; all the codes then count as failed.
  Calculo* calculo = servicios_.TablasCalculo();
  ResultadoGeneracion r;
  if (calculo)
    r = GenerarFicherosDeclaraciones(*calculo, servicios_.Generacion(), codigos_, 1, 2, Recortar(cmp_[0]->text()),
                                     textoFecha, entrada_);
  else
    r.fallidos = codigos_.split(u'|', Qt::SkipEmptyParts);
  fallidos_ = r.fallidos;
  // Drops the pairs of an earlier run, so that validation cannot be given files this run did not
  // write.
  pares_.clear();
  if (!fallidos_.isEmpty()) {
    PunteroNormal();
    QStringList codigos;
    for (const QString& k : fallidos_) codigos << Recortar(k);
    MsgBox(QStringLiteral("No se han podido generar todos los ficheros de los códigos:\n") + codigos.join(QStringLiteral(", ")),
           mb::Exclamacion, QStringLiteral("Información"));
    PunteroEspera();
  }
  if (!r.resultado.isEmpty()) {
    pares_ = HayPatrimonios(r.resultado);
    if (!pares_.isEmpty()) {
      // Validation starts by itself after a successful generation; the button repeats it for the
      // same pairs.
      cmOp_[2]->setEnabled(true);
      ValidarPatrimonio();
    }
  }
  PunteroNormal();
  accept();
}

void Imprimir::ValidarPatrimonio() {
  if (pares_.isEmpty()) return;
  PunteroEspera();
  servicios_.ValidarPat(Recortar(cmp_[0]->text()), pares_, entrada_);
  PunteroNormal();
}

// Shared by the "..." label and Ctrl+B. The browser starts at the folder in the field, or at the
// temporary one when the field is blank, and leaving it without a choice keeps the text.
void Imprimir::ElegirCarpeta() {
  if (!image1_->isVisible()) return;
  PunteroEspera();
  SelecDir selector;
  selector.Inicio = Recortar(cmp_[0]->text()).isEmpty() ? DirectorioTemporal() : cmp_[0]->text();
  PunteroNormal();
  MostrarModal(selector);
  if (!selector.Elegida().isEmpty()) cmp_[0]->setText(selector.Elegida());
  cmp_[0]->setFocus();
}

void Imprimir::ConfigurarImpresora() {
  // The printer's set-up names no job of its own; cancelling it changes nothing.
  try {
    MostrarDialogoImpresora(QString(), this, QStringLiteral("ConfigurarImpresora"));
  } catch (const Error& e) {
    if (e.numero() != err::ImpresionCancelada) throw;
  }
}

void Imprimir::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_B && e->modifiers() == Qt::ControlModifier) return ElegirCarpeta();
  if (e->key() == Qt::Key_P && e->modifiers() == Qt::ControlModifier) return ConfigurarImpresora();
  // Only a plain F1 opens the help; with a modifier it goes on to QDialog.
  if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
    AbrirAyuda();
    return;
  }
  QDialog::keyPressEvent(e);
}

bool Imprimir::eventFilter(QObject* o, QEvent* e) {
  auto* campo = qobject_cast<QLineEdit*>(o);
  if (campo && (campo == cmp_[0] || campo == cmp_[1])) {
    if (e->type() == QEvent::FocusIn) {
      SeleccionarTexto(*campo);
      // One pixel larger on each side: a field at (10, 20) of 100 by 24 gets a frame at (9, 19) of
      // 102 by 26.
      shCmp_->setGeometry(campo->geometry().adjusted(-1, -1, 1, 1));
      shCmp_->raise();
      shCmp_->show();
    } else if (e->type() == QEvent::FocusOut) {
      shCmp_->hide();
    } else if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      // The keypad's Enter is treated as the main Return key.
      const int pulsada = k->key() == Qt::Key_Enter ? int(Qt::Key_Return) : k->key();
      if (pulsada == Qt::Key_Return || pulsada == Qt::Key_Up || pulsada == Qt::Key_F1) {
        int tecla = pulsada;
        // May change tecla; a 0 afterwards means the key has been used up and must not go on to
        // the field.
        TeclaMoverFoco(*this, tecla, k->modifiers());
        // Enter never reaches the field.
        if (tecla == 0 || pulsada == Qt::Key_Return) return true;
      }
    }
  }
  return QDialog::eventFilter(o, e);
}

namespace {

void Mostrar(const QString& codigos, EntradaAbierta* entrada, PuertoDeclaraciones& servicios) {
  Imprimir dialogo(servicios, entrada);
  // Has to be set before the dialog is shown, since the first show copies it and calculates at
  // once.
  dialogo.Codigos = codigos;
  MostrarModal(dialogo);
}

}  // namespace

void ImprimirDesdeEntradaDatos(const QString& codigo, PuertoDeclaraciones& servicios, EntradaAbierta* entrada) {
  Mostrar(codigo, entrada, servicios);
}

void ImprimirDesdeMenu(const QString& codigos, PuertoDeclaraciones& servicios) { Mostrar(codigos, nullptr, servicios); }

// The calculation the print dialog runs when it opens and whose tables and last state the
// writers read; made afresh for every dialog over the program's databases as they are then.
struct DeclaracionesDelPrograma::CalculoActual {
  // Declared before calculo, which is built from it; members are initialised in this order and
  // destroyed in reverse.
  EstadoCalculo estado;
  Calculo calculo{CalculoPrograma(estado, BDGeneral, BDRenta, BDLegal, BDTemporal)};
};

DeclaracionesDelPrograma::DeclaracionesDelPrograma() {
  // The callback keeps this object's address, so the object must stay in place for as long as
  // generacion_ is used.
  generacion_.Recalcular = [this](const QString& codigo) { return Recalcular(codigo); };
  InstalarModelo100(generacion_);
  InstalarModelo714(generacion_);
}

// Defined here, where CalculoActual is a complete type, as the unique_ptr needs that to delete it.
DeclaracionesDelPrograma::~DeclaracionesDelPrograma() = default;

// Runs the calculation on the current object and creates one only if there is none. The generation
// run calls this for each code while holding a reference to that same calculation, so replacing
// the object here would leave the run with a dangling reference.
bool DeclaracionesDelPrograma::Recalcular(const QString& codigo) {
  if (!actual_) actual_ = std::make_unique<CalculoActual>();
  bool ok = true;
  // The vex:: prefix is needed because the member function of the same name hides the free one.
  vex::CalcularRentas(actual_->calculo, codigo, ok, QString());
  return ok;
}

bool DeclaracionesDelPrograma::CalcularRentas(const QString& codigos) {
  // Discards the previous calculation, so the new one is built over the databases as they are now;
  // a pointer obtained earlier from TablasCalculo is no longer valid. The whole bar-separated list
  // then goes through in one call.
  actual_.reset();
  return Recalcular(codigos);
}

// The object keeps ownership; callers must not delete the result.
Calculo* DeclaracionesDelPrograma::TablasCalculo() { return actual_ ? &actual_->calculo : nullptr; }

}  // namespace vex
