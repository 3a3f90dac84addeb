/*
 * Brings the Contribuyentes table of the general database up to the present set of columns and
 * sets starting values in both databases for the oldest versions. The first showing of the window
 * starts the run: both databases are opened, the column blocks that apply to Version are added,
 * the value updates follow, and the databases are closed before the dialog accepts. Version must
 * therefore be set before the window is shown. Each step writes its progress into the text box as
 * it goes.
 */
#include "shell/actualizar.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <vector>

#include "platform/base/error.h"
#include "platform/base/informe_errores.h"
#include "platform/jet/dao.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/colores.h"
#include "shell/form_inicializar.h"
#include "shell/reformatear.h"

namespace vex {

namespace {

const QString kVentana = QStringLiteral("Componentes");

// Columns that are added together. A block applies when Version <= hasta, so the lower the
// version, the more blocks it collects.
struct Bloque {
  int hasta;  // the block applies to versions up to this one
  std::vector<CampoDef> campos;
};

// Only text columns carry a size; the other types go through De, which leaves it at 0.
CampoDef Texto(const char* nombre, int tamano) { return {QString::fromUtf8(nombre), jet::dbText, tamano}; }
CampoDef De(const char* nombre, int tipo) { return {QString::fromUtf8(nombre), tipo, 0}; }

// The register's columns by the version that lacked them.
std::vector<Bloque> Bloques() {
  // Each block is tested on its own: version 5 gets those marked 1 << 30, 6 and 5 and skips 4 and
  // 1, while version 0 gets all five.
  std::vector<Bloque> b;
  // 1 << 30 stands for "no upper bound", so this pair is tried whatever version the opener sets.
  b.push_back({1 << 30, {Texto("CambioDomicilio", 2), De("CodigoPaisResidencia", jet::dbInteger)}});
  b.push_back({6, {Texto("CompensacionConyuges", 2), Texto("TributacionIRPF", 15), Texto("EstadoDeclaracionIRPF", 15)}});
  b.push_back({5, {De("NotasFac", jet::dbMemo)}});
  b.push_back({4,
               {Texto("NombreEnvio", 50), Texto("DireccionEnvio", 50), Texto("PoblacionEnvio", 50),
                Texto("ProvinciaEnvio", 50), Texto("CodigoPostalEnvio", 5), De("PorcentajeRetencion", jet::dbCurrency),
                De("PorcentajeIva", jet::dbCurrency), De("PorcentajeDescuento", jet::dbCurrency),
                De("BancoAsesorRemesa", jet::dbByte), Texto("CodigoSeleccion1", 2), Texto("CodigoSeleccion2", 2),
                Texto("CodigoSeleccion3", 2), Texto("CodigoSeleccion4", 2), Texto("CodigoSeleccion5", 2)}});
  b.push_back({1,
               {De("AñoNacimiento", jet::dbInteger), De("Discapacidad", jet::dbByte), Texto("ComunidadAutonoma", 2),
                Texto("Tributacion", 15), De("PeriodoImpositivo", jet::dbDate), Texto("FraccionaPago", 50),
                Texto("EstadoCivil", 25), Texto("RegimenEconomico", 15), Texto("ForzarImprimirPatrimonio", 2),
                Texto("EstadoDeclaracion", 15), Texto("Iglesia", 50), Texto("RepresentanteNif", 9),
                Texto("RepresentanteApellido1", 20), Texto("RepresentanteApellido2", 20),
                Texto("RepresentanteNombre", 20), Texto("RepresentanteSiglas", 2), Texto("RepresentanteDomicilio", 40),
                Texto("RepresentanteNumero", 4), Texto("RepresentanteEscalera", 2), Texto("RepresentantePiso", 2),
                Texto("RepresentantePuerta", 2), Texto("RepresentanteCodigoPostal", 5),
                Texto("RepresentanteCodigoPoblacion", 5), Texto("RepresentantePoblacion", 40),
                Texto("RepresentanteProvincia", 40), Texto("RepresentanteTelefono", 15)}});
  return b;
}

}  // namespace

Actualizar::Actualizar(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Actualizar"));
  setWindowTitle(kVentana);
  setFixedSize(Pixeles(7200), Pixeles(5400));

  auto* marco = new Shape(this);
  marco->setObjectName(QStringLiteral("Shape1"));
  marco->setGeometry(Pixeles(120), Pixeles(120), width() - Pixeles(240), Pixeles(4400));
  marco->FijarColorBorde(ColorTexto);
  CrearEtiqueta(this, QStringLiteral("Lb_0"), QStringLiteral("Actualizando ..."),
                QRect(Pixeles(300), Pixeles(250), Pixeles(6000), Pixeles(300)));
  cmpAct_ = new QPlainTextEdit(this);
  cmpAct_->setObjectName(QStringLiteral("CmpAct"));
  cmpAct_->setGeometry(Pixeles(300), Pixeles(600), Pixeles(6600), Pixeles(3800));
  cmpAct_->setReadOnly(true);
  continuar_ = new QPushButton(QStringLiteral("&Continuar"), this);
  continuar_->setObjectName(QStringLiteral("CmOp_0"));
  continuar_->setGeometry(Pixeles(5200), Pixeles(4700), Pixeles(1700), Pixeles(450));
  continuar_->hide();
  connect(continuar_, &QPushButton::clicked, this, &QDialog::accept);

  FormInicializar(*this, 0, 0, false, false);
  FijarColorTexto(*cmpAct_, ColorTexto);
}

void Actualizar::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  // The flag keeps a second showing of the same dialog from running the update again.
  if (activado_) return;
  activado_ = true;
  // The zero delay puts the run after the current show event, so that accept() is not called from
  // inside showEvent.
  QTimer::singleShot(0, this, [this] {
    OpActualizar();
    accept();
  });
}

void Actualizar::Imprimir(int nivel, const QString& texto) {
  // Text is inserted at the cursor, which a click in the box can have moved; going to the end
  // first keeps the lines in order.
  cmpAct_->moveCursor(QTextCursor::End);
  // Level 1 with "Contribuyentes" gives five blanks, "• " and the name; level 0 gives the bare
  // text.
  cmpAct_->insertPlainText(QString(5 * nivel, u' ') + (nivel == 1 ? QStringLiteral("• ") : QString()) + texto + u'\n');
  // Painted at once, because OpActualizar holds the event loop until it ends.
  cmpAct_->repaint();
}

QString Actualizar::Progreso() const { return cmpAct_->toPlainText(); }

// Tries again for as long as TratarError answers te::Reintentar; false means that the opening was
// given up and the error already told.
bool Actualizar::AbrirBD(jet::Database& db, const QString& ruta) {
  for (;;) {
    try {
      db = EspacioBD().OpenDatabase(ruta, true, false, ConexionBD());
      return true;
    } catch (const std::exception& e) {
      if (TratarError(kVentana, QStringLiteral("AbrirBD%()"), ErrorDesde(e), ruta) != te::Reintentar) return false;
    }
  }
}

void Actualizar::OpActualizar() {
  PunteroEspera();
  jet::Database general, renta;
  // Shared by both ways out. Each Close has its own try, so a failure on one database, opened or
  // not, does not keep the other from being closed or the pointer from being restored.
  const auto cerrar = [&general, &renta] {
    for (jet::Database* db : {&general, &renta}) {
      try {
        db->Close();
      } catch (const std::exception&) {
      }
    }
    PunteroNormal();
  };
  // Both databases are required whatever the version, although only the updates for versions up to
  // 3 touch the second. If the first fails, the second is not tried.
  if (!AbrirBD(general, RutaBDGeneral()) || !AbrirBD(renta, RutaBDRenta())) {
    cerrar();
    return;
  }
  ContextoRutinas ctx{kVentana, true, [this](int nivel, const QString& texto) { Imprimir(nivel, texto); }, true};
  const QString contribuyentes = QStringLiteral("Contribuyentes");
  try {
    // The columns come before the updates because these name some of them: for versions 0 and 1,
    // AñoNacimiento and ForzarImprimirPatrimonio come from the last block.
    Imprimir(0, QStringLiteral("AÑADIR CAMPOS"));
    for (const Bloque& b : Bloques()) {
      if (Version > b.hasta) continue;
      Imprimir(1, contribuyentes);
      CampoAñadir(general, contribuyentes, b.campos, ctx);
      IniCamposFichero(general, contribuyentes);
    }
    if (Version <= 2) {
      // The two conditions exclude each other: a year of 0 sets Apl1, 1950 sets Apl2, and a null
      // year meets neither.
      CampoActualizar0(general, QStringLiteral("UPDATE DISTINCTROW [Contribuyentes] SET Apl1 = 1 WHERE AñoNacimiento=0;"), ctx);
      CampoActualizar0(general, QStringLiteral("UPDATE DISTINCTROW [Contribuyentes] SET Apl2 = 1 WHERE AñoNacimiento<>0;"), ctx);
    }
    if (Version <= 3) {
      PermitirCadenasVacias(general, contribuyentes);
      // Without a WHERE, this and the next update overwrite the value in every row.
      CampoActualizar0(general, QStringLiteral("UPDATE DISTINCTROW [Contribuyentes] SET ForzarImprimirPatrimonio = 'Sí';"), ctx);
      CampoActualizar0(renta, QStringLiteral("UPDATE DISTINCTROW [MiembrosUF] SET ImprimePatrimonio = 'Sí';"), ctx);
    }
  } catch (const std::exception& e) {
    // An exception that arrives here ends the remaining steps; the answer is not used for a retry,
    // and the databases are still closed below.
    TratarError(kVentana, QStringLiteral("OpActualizar()"), ErrorDesde(e), contribuyentes);
  }
  cerrar();
}

}  // namespace vex
