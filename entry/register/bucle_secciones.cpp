// The section loop of the taxpayer form: the forms of a return are opened one at a time, each
// leaving in the taxpayer form the request for the next one before it closes; the tabs of the
// taxpayer form, "Calcular" and the agency tab.
#include <QLabel>
#include <QLineEdit>

#include "entry/engine/busqueda.h"
#include "entry/engine/campos.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/pantalla_mnt.h"
#include "entry/engine/registro_mnt.h"
#include "entry/engine/secciones.h"
#include "entry/register/entrada_datos.h"
#include "platform/base/textos.h"
#include "platform/jet/dao.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/colores.h"
#include "shell/consultas.h"
#include "shell/errores.h"

namespace vex {

namespace {

// The tab of the opened form's own section, drawn as the active one.
void PestanaActiva(FormularioMnt& f, int indice) {
  // Both lookups may find nothing: a form without that tab label or that folder shape keeps its
  // colours and no error is raised.
  if (QWidget* lb = ControlDe(f, QStringLiteral("LbMnt"), indice)) FijarColorTexto(*lb, ColorTexto);
  if (auto* carpeta = qobject_cast<Shape*>(ControlDe(f, QStringLiteral("Carpeta"), indice))) {
    carpeta->FijarColorFondo(ColorTema5);
    carpeta->FijarColorBorde(ColorTema1);
  }
}

}  // namespace

// Runs until no section is pending. With 3 pending, the first pass opens form 3; if that form
// leaves 5 behind, the second pass opens 5; if it leaves nothing, the second pass reads -1, calls
// PresentaHayReg for the code in field 0 and returns.
void EntradaDatos::LlamarPantalla1() {
  for (;;) {
    PunteroEspera();
    const int seccion = SeccionPendiente();
    const QString codigo = Recortar(Cmp(0) ? Cmp(0)->text() : QString());
    if (seccion == -1) {
      PresentaHayReg(codigo, *this);
      return;
    }
    // The request is used up before the form opens. Otherwise a form that closes without asking
    // for another would be opened again without end.
    FijarSeccionPendiente(-1);
    try {
      // 99 is the request OpCalcular leaves. When the precalculation is not available the pass
      // does nothing and the next one finds -1.
      if (seccion == 99) {
        if (puerto_.PrecalculoDisponible()) {
          PunteroNormal();
          puerto_.Precalculo(codigo);
        }
      } else if (std::unique_ptr<FormularioMnt> f = Mnt().FormularioSeccion(seccion)) {
        PestanaActiva(*f, seccion);
        f->FijarIndiceSeccion(QString::number(seccion));
        f->FijarDesde(QStringLiteral("ED"));
        f->FijarContadorInicial(ContadorPendiente());
        PunteroNormal();
        MostrarModal(*f);
      }
    } catch (const std::exception& e) {
      // Any answer but a retry leaves at once, without PresentaHayReg. A retry puts the section
      // back, over whatever the failed form had requested.
      if (TratarError(objectName(), QStringLiteral("LlamarPantalla1()"), ErrorDesde(e), QString()) != te::Reintentar)
        return;
      // The same request once more.
      FijarSeccionPendiente(seccion);
    }
  }
}

void EntradaDatos::OpCalcular() {
  FijarSeccionPendiente(99);
  LlamarPantalla1();
}

// Nothing happens without a row or a pending section, and an error on the way is dropped.
void EntradaDatos::ReabrirPantalla() {
  try {
    if (Rs().RecordCount() > 0 && SeccionPendiente() != -1) LlamarPantalla1();
  } catch (const std::exception&) {
  }
}

// The left button opens the section with an empty counter, the right one first lets the user
// choose a record of it, and other buttons do nothing. The tabs are refreshed first so that the
// enabled test sees their present state.
void EntradaDatos::LbMnt_MouseDown(int indice, Qt::MouseButton boton) {
  ActualizarDisponibles();
  const QWidget* lb = ControlDe(*this, QStringLiteral("LbMnt"), indice);
  if (!lb || !lb->isEnabled()) return;
  QString contador;
  if (boton == Qt::LeftButton) {
    // With the left button tab 14 never enters the section loop: the record is stored and
    // OpRefBorrador runs in its place.
    if (indice == 14) {
      if (Rs().RecordCount() > 0 && RegGrabarM()) OpRefBorrador();
      return;
    }
  } else if (boton == Qt::RightButton) {
    QString codigo;
    try {
      codigo = Rs().Field(QStringLiteral("Codigo")).Texto();
    } catch (const std::exception&) {
      return;
    }
    contador = BuscarEnSeccion(VentanaDeBusqueda(), indice, codigo);
    if (contador.isEmpty()) return;
    update();
  } else {
    return;
  }
  PunteroEspera();
  // The section opens only once the taxpayer's record has been stored; a refused RegGrabarM leaves
  // no request behind.
  if (Rs().RecordCount() > 0 && RegGrabarM()) {
    ActualizarUltimosCodigos();
    abierta_.PedirSeccion(indice, contador);
    LlamarPantalla1();
  }
  PunteroNormal();
}

// The answer has three states: none leaves both reference fields untouched, false only writes the
// references back, and true also goes on to the data transfer. The record is stored after each of
// them.
void EntradaDatos::OpRefBorrador() {
  if (!puerto_.RefBorradorDisponible()) return;
  const QString codigo = Recortar(Cmp(0) ? Cmp(0)->text() : QString());
  QString nif, apellido1, apellido2, nombre, validez, sexo;
  const bool conConyuge = ExisteConyuge(codigo, nif, apellido1, apellido2, nombre, validez, sexo);
  QLineEdit* declarante = Cmp(67);
  QLineEdit* conyuge = Cmp(68);
  if (!declarante || !conyuge) return;
  if (!conConyuge) FijarTexto(*conyuge, QString());
  QString refDeclarante = declarante->text(), refConyuge = conyuge->text();
  const std::optional<bool> respuesta = puerto_.RefBorrador(refDeclarante, refConyuge, conConyuge);
  if (respuesta) {
    FijarTexto(*declarante, Recortar(refDeclarante));
    FijarTexto(*conyuge, Recortar(refConyuge));
  }
  if (respuesta && *respuesta) {
    // Reads the mark from the table on each call: once to decide whether to ask before repeating,
    // and again after the transfer to show or hide the label. A Null, an unknown code or an error
    // counts as not transferred.
    auto aeat = [&]() -> bool {
      try {
        if (!SituarContribuyente(codigo)) return false;
        const jet::Valor v = RsContribuyentes.Field(QStringLiteral("AEAT"));
        return !v.EsNulo() && v.AsDouble() != 0;
      } catch (const std::exception&) {
        return false;
      }
    };
    bool importar = !aeat();
    if (!importar)
      importar = MsgBox(QStringLiteral("Ya se ha realizado un traspaso de datos desde la AEAT.\n¿Desea repetir el proceso?"),
                        mb::SiNo | mb::Pregunta | mb::SegundoBoton, QStringLiteral("Traspaso AEAT")) == rb::Si;
    if (importar) {
      PunteroEspera();
      puerto_.DatosFiscales();
      PunteroNormal();
    }
    if (QWidget* marca = ControlDe(*this, QStringLiteral("LbManAeat"))) marca->setVisible(aeat());
  }
  RegGrabar(*this, Rs());
}

}  // namespace vex
