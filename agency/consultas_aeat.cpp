#include "agency/consultas_aeat.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "editions/edicion.h"
#include "entry/engine/busqueda.h"
#include "entry/engine/campos.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/validacion.h"
#include "entry/register/brw_mnt.h"
#include "platform/base/error.h"
#include "platform/base/informe_errores.h"
#include "platform/base/textos.h"
#include "platform/jet/dao.h"
#include "platform/net/ajustes_red.h"
#include "platform/net/https.h"
#include "platform/ui/ajuste.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/colores.h"
#include "shell/configuracion.h"
#include "shell/consultas.h"
#include "shell/etiqueta_pulsable.h"
#include "shell/form_inicializar.h"
#include "shell/globales.h"
#include "shell/sistema.h"

namespace vex {

namespace {

bool Es(const QString& actual, const char* modo) { return actual == QLatin1String(modo); }

void Apagar(QWidget& w, bool apagado) {
  w.setEnabled(!apagado);
  if (auto* c = qobject_cast<QLineEdit*>(&w)) FijarColorFondo(*c, apagado ? ColorGris : ColorTema5);
}

}  // namespace

ConsultasAEAT::ConsultasAEAT(QWidget* padre)
    : VentanaTitularesAEAT(QStringLiteral("ConsultasAEAT"), QStringLiteral("Consultas AEAT"),
                           {Campos{0, 1, 2, 3, 8, -1, -1}, Campos{4, 5, 6, 7, 9, -1, -1}}, padre) {
  imBuscar_ = new EtiquetaPulsable(QStringLiteral("Buscar...."), this);
  imBuscar_->setObjectName(QStringLiteral("ImBuscar"));
  imBuscar_->setGeometry(12, 14, 120, 22);
  imBuscar_->setCursor(Qt::PointingHandCursor);
  imBuscar_->alPulsar = [this] { ImBuscar_Click(); };
  CrearTitulares(46);
  CrearPie(46 + 8 * 28 + 20, 790);
  const QString sinLista = QStringLiteral("@");
  DefinirCampo(*this, 0, 8, QStringLiteral("FechavalidezD"), QStringLiteral("F10  "), sinLista);
  DefinirCampo(*this, 0, 9, QStringLiteral("FechavalidezC"), QStringLiteral("F10  "), sinLista);
  FormInicializar(*this, 0, 0, true, true);
  for (int i : {2, 3, 4, 6, 7, 8, 9}) {
    FijarColorFondo(Cmp(i), ColorFondoDe(Cmp(0)));
    FijarColorTexto(Cmp(i), ColorTextoDe(Cmp(0)));
  }
}

void ConsultasAEAT::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  Form_Activate();
}

void ConsultasAEAT::Form_Activate() {
  if (!primeraActivacion_) return;
  primeraActivacion_ = false;
  if (!titulo_.isEmpty()) setWindowTitle(titulo_);
  const net::AjustesRed red = net::LeerAjustesRed(RutaIni(FicheroIniGeneral));
  paginaReferencia_ =
      net::DireccionHttps(red.hostEstaticas, QStringLiteral("/static_files/common/dep/aplicaciones/dare/html/dabjObtRef.html"))
          .toString();
  if (Es(modo_, "D")) {
    FijarDireccion(net::DireccionHttps(red.hostEstado, QStringLiteral("/wlpl/DASR-CORE/AccesoDR2022RVlt")).toString());
    for (int i : {8, 9, 3, 7}) Apagar(Cmp(i), true);
    for (int i : {3, 7})
      if (QWidget* lb = ControlDe(*this, QStringLiteral("LbCmp"), i)) lb->setEnabled(false);
    for (int h = 0; h < 2; ++h) {
      permanente_[size_t(h)]->setEnabled(false);
      noPresento_[size_t(h)]->setEnabled(false);
    }
  } else {
    FijarDireccion(paginaReferencia_);
  }
  AjustarAnchosATextos(*this);
  PunteroNormal();
}

void ConsultasAEAT::ImBuscar_Click() {
  const QString respuesta = RegBuscar(MostrarBrwMnt, QStringLiteral("EntradaDatos"), {}, {}, {}, {});
  const QString codigo = Recortar(respuesta.section(u'|', 0, 0));
  if (codigo.isEmpty() || !SituarContribuyente(codigo)) return;
  try {
    const jet::Recordset& rs = RsContribuyentes;
    const bool fechas = Es(modo_, "B") || Es(modo_, "D");
    FijarTexto(Cmp(0), rs.Field(QStringLiteral("NIF")).Texto());
    FijarTexto(Cmp(1), rs.Field(QStringLiteral("Apellido1")).Texto());
    FijarTexto(Cmp(2), rs.Field(QStringLiteral("BorradorDeclarante")).Texto());
    if (fechas) {
      CampoFormatear(Cmp(8), rs.Field(QStringLiteral("FechaValidezNIF")));
      permanente_[0]->setChecked(rs.Field(QStringLiteral("PermanenteNIF")).Texto() == QStringLiteral("Sí"));
    }
    const QString tributacion = rs.Field(QStringLiteral("TributacionIRPF")).Texto();
    const QString conyugeRef = rs.Field(QStringLiteral("BorradorConyuge")).Texto();
    QString nif, apellido, fecha, permanente, cuenta;
    DatosConyuge(codigo, nif, apellido, fecha, permanente, cuenta);
    FijarTexto(Cmp(4), nif);
    FijarTexto(Cmp(5), apellido);
    FijarTexto(Cmp(6), conyugeRef);
    if (fechas) {
      CampoFormatear(Cmp(9), jet::Valor(fecha));
      permanente_[1]->setChecked(permanente == QStringLiteral("Sí"));
    }
    const Casillas32 importes =
        Es(modo_, "D") ? LeerCasillas32(BDTemporal, EdicionActual().numCasillas, codigo,
                                       tributacion.isEmpty() ? QChar() : tributacion.at(0))
                      : CasillasAnteriores32(codigo);
    MostrarImporte(3, importes.declarante);
    MostrarImporte(7, importes.conyuge);
  } catch (const std::exception& e) {
    TratarError(windowTitle(), QStringLiteral("Busca valores calculo()"), ErrorDesde(e));
  }
}

bool ConsultasAEAT::Validaciones(int h) {
  Validacion v(*this, 0);
  ComprobarNif(v, h, Es(modo_, "B"));
  return MostrarHallazgos(v);
}

void ConsultasAEAT::CmOp_Click(int h) {
  if (!Validaciones(h)) return;
  if (Es(modo_, "B") || Es(modo_, "F") || Es(modo_, "D")) OpBorradorCertificado(h);
}

void ConsultasAEAT::OpBorradorCertificado(int h) {
  const Campos& k = campos_[size_t(h)];
  const QString nif = Recortar(Cmp(k.nif).text()).toUpper();
  const QString referencia = Recortar(Cmp(k.referencia).text()).toUpper();
  try {
    PunteroEspera();
    const bool iniciado = LanzarVisorDatosFiscales(
        4, {{"/C=", h == 0 ? QStringLiteral("D") : QStringLiteral("C")}, {"/N=", nif}, {"/R=", referencia}});
    PunteroNormal();
    if (iniciado && !Es(modo_, "B") && referencia.isEmpty()) ModoReferencia();
  } catch (const std::exception& e) {
    PunteroNormal();
    TratarError(windowTitle(), QStringLiteral("OpBorradorCertificado()"), ErrorDesde(e));
  }
}

void ConsultasAEAT::ModoReferencia() {
  modo_ = QStringLiteral("B");
  FijarDireccion(paginaReferencia_);
  // The reference mode checks the validity dates: they can be given from now on.
  for (int h = 0; h < 2; ++h) {
    Apagar(Cmp(campos_[size_t(h)].fecha), false);
    permanente_[size_t(h)]->setEnabled(true);
  }
}

void AbrirEstadoDeclaracion() {
  // Without the browser engine (version 0) the outside viewer works as well.
  if (const int version = VersionIE(); version > 0 && version <= 10) {
    AvisoVersionIE(version);
    return;
  }
  ConsultasAEAT ventana;
  ventana.FijarTitulo(QStringLiteral("Estado de la declaración"));
  ventana.FijarModo(QStringLiteral("D"));
  MostrarModal(ventana);
}

}  // namespace vex
