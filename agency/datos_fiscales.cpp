#include "agency/datos_fiscales.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include "agency/traspaso.h"
#include "entry/engine/pantalla_mnt.h"
#include "entry/engine/entrada_abierta.h"
#include "platform/base/ansi.h"
#include "platform/base/bloqueo.h"
#include "platform/base/error.h"
#include "platform/base/informe_errores.h"
#include "platform/process/lanzador.h"
#include "platform/ui/ajuste.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/configuracion.h"
#include "shell/consultas.h"
#include "shell/crear_datos.h"
#include "shell/form_inicializar.h"
#include "shell/globales.h"
#include "shell/menu_principal.h"
#include "shell/sistema.h"

namespace vex {

namespace {

const QString kFormulario = QStringLiteral("DatosFiscales");
const QString kSeccion = QStringLiteral("DatosFiscales");

QString Ajuste(const QString& clave) { return LeerIni(FicheroIniGeneral, kSeccion, clave); }

QString Titulo(const QString& titular) {
  return QStringLiteral("Datos fiscales del ") + (titular == u"D" ? QStringLiteral("Declarante") : QStringLiteral("Cónyuge"));
}

}  // namespace

void AjustarVentanaDF(QDialog& ventana) {
  FormInicializar(ventana, 0, 0, true, true);
  AjustarAnchosATextos(ventana);
  const QRect r = ventana.childrenRect();
  ventana.setFixedSize(std::max(ventana.width(), r.right() + 13), std::max(ventana.height(), r.bottom() + 13));
}

DatosFiscales::DatosFiscales(const TitularesNuevos& nuevos, QWidget* padre) : DatosFiscales(CampoFicha(), padre) {
  nuevos_ = nuevos;
}

DatosFiscales::DatosFiscales(EntradaAbierta& entrada, QWidget* padre)
    : DatosFiscales(CampoFicha([&entrada](int campo) { return entrada.Campo(campo); }), padre) {
  entrada_ = &entrada;
}

DatosFiscales::DatosFiscales(CampoFicha ficha, QWidget* padre) : QDialog(padre), ficha_(std::move(ficha)) {
  setObjectName(kFormulario);
  setWindowTitle(QStringLiteral(" .: Importación de Datos Fiscales"));
  setFixedSize(780, 500);
  const std::pair<const char*, int> cabeceras[] = {{"Titular", 10}, {"Tipo de Rendimiento", 70}, {"Entidad / Descripción", 370}};
  for (const auto& [texto, x] : cabeceras) {
    auto* l = new QLabel(QString::fromUtf8(texto), this);
    l->setGeometry(x, 8, 290, 20);
  }
  lsDF_ = new QListWidget(this);
  lsDF_->setObjectName(QStringLiteral("LsDF"));
  lsDF_->setGeometry(10, 30, 760, 300);
  lsDF_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lsDF_->installEventFilter(this);
  auto* lbFich = new QLabel(QStringLiteral("Ficheros con registros para traspasar"), this);
  lbFich->setGeometry(10, 338, 300, 20);
  lsFichDF_ = new QListWidget(this);
  lsFichDF_->setObjectName(QStringLiteral("LsFichDF"));
  lsFichDF_->setGeometry(10, 360, 300, 90);
  chSoloAeat_ = new QCheckBox(QStringLiteral("Sólo actúan los registros importados de la AEAT"), this);
  chSoloAeat_->setObjectName(QStringLiteral("cChSoloAeat"));
  chSoloAeat_->setGeometry(330, 360, 440, 24);
  const char* textos[] = {"&Traspasar", "Ver datos...", "&Salir"};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QPushButton(QString::fromUtf8(textos[i]), this);
    b->setObjectName(QStringLiteral("cCmOp_%1").arg(i));
    b->setGeometry(450 + 108 * i, 460, 100, 28);
    b->setEnabled(false);
    connect(b, &QPushButton::clicked, this, [this, i] { CmOp_Click(i); });
    cmOp_[size_t(i)] = b;
  }
  lbMsg_ = new QLabel(this);
  lbMsg_->setObjectName(QStringLiteral("LbMsg"));
  lbMsg_->setGeometry(10, 462, 430, 24);
  lbMsg_->hide();
  AjustarVentanaDF(*this);
  PrepararBases();
}

DatosFiscales::~DatosFiscales() {
  detalleDF_.Close();
  generalDF_.Close();
}

bool DatosFiscales::PrepararBases() {
  const QString nombreGeneral = NombreBDGeneral.left(NombreBDGeneral.lastIndexOf(u'.'));
  const std::pair<QString, QString> bases[] = {
      {CarpetaEdicion() + u'_' + IdAplicacion + QStringLiteral(".MDB"), DirectorioTemporal() + IdAplicacion + QStringLiteral("DF.MDB")},
      {CarpetaEdicion() + u'_' + NombreBDGeneral, DirectorioTemporal() + nombreGeneral + QStringLiteral("DF.MDB")}};
  for (int i = 0; i < 2; ++i) {
    const auto& [plantilla, destino] = bases[i];
    try {
      if (QFileInfo::exists(destino) && !QFile::remove(destino)) throw Error(err::PermisoDenegado, destino);
      CopiarPlantillaBD(plantilla, destino, true);
      (i == 0 ? detalleDF_ : generalDF_) = EspacioBD().OpenDatabase(destino, false, false, ConexionBD());
    } catch (const std::exception&) {
      // Told on activation, which then closes the window: no wait for a copy that never comes.
      errorBases_ = QStringLiteral("No se ha podido preparar la base de datos de trabajo ") + destino + u'.';
      return false;
    }
  }
  return true;
}

void DatosFiscales::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  if (evento->spontaneous() || activado_) return;
  // Once the window is up, so that the work can close it.
  activacionPendiente_ = true;
  QTimer::singleShot(0, this, [this] {
    if (activacionPendiente_) Form_Activate();
  });
}

void DatosFiscales::Mensaje(const QString& texto) { MsgBox(texto, mb::Informacion, QStringLiteral("Información")); }

void DatosFiscales::Cerrar() { done(QDialog::Rejected); }

void DatosFiscales::done(int resultado) {
  cerrada_ = true;
  detalleDF_.Close();
  generalDF_.Close();
  GrabarIni(FicheroIniGeneral, kSeccion, QStringLiteral("Visible"), QString());
  QDialog::done(resultado);
}

QString DatosFiscales::Fichero(const QString& titular) const {
  return DirectorioTemporal() + estado_.codigo + u'_' + titular + QStringLiteral(".KWO");
}

void DatosFiscales::Form_Activate() {
  activacionPendiente_ = false;
  if (activado_) return;
  activado_ = true;
  if (!errorBases_.isEmpty()) {
    PunteroNormal();
    Mensaje(errorBases_);
    Cerrar();
    return;
  }
  lbMsg_->show();
  // Without the browser engine (0) the readers still work; only an engine too old stops them.
  if (const int version = VersionIE(); version > 0 && version <= 10) {
    AvisoVersionIE(version);
    Cerrar();
    return;
  }
  QString refDeclarante, refConyuge;
  if (nuevos_) {
    estado_.codigo = nuevos_->codigo.trimmed();
    nifDeclarante_ = nuevos_->nifDeclarante.trimmed();
    refDeclarante = nuevos_->refDeclarante.trimmed();
    nifConyuge_ = nuevos_->nifConyuge.trimmed();
    refConyuge = nuevos_->refConyuge.trimmed();
    estado_.codigoNuevo = true;
    estado_.hayConyuge = !nifConyuge_.isEmpty() && !refConyuge.isEmpty();
  } else {
    const auto campo = [&](int i) { return ficha_ ? ficha_(i) : QString(); };
    estado_.codigoNuevo = false;
    estado_.codigo = campo(0);
    nifDeclarante_ = campo(19).trimmed();
    apellidoDeclarante_ = campo(1).trimmed();
    refDeclarante = campo(67).trimmed();
    estado_.declaranteCasado = campo(30) == u"Casado";
    refConyuge = campo(68).trimmed();
    if (!refConyuge.isEmpty()) {
      QString apellido2, nombre, sexo;
      estado_.hayConyuge = ExisteConyuge(estado_.codigo, nifConyuge_, apellidoConyuge_, apellido2, nombre,
                                         estado_.validezConyuge, sexo);
      nifConyuge_ = nifConyuge_.trimmed();
      apellidoConyuge_ = apellidoConyuge_.trimmed();
    }
  }
  estado_.nifDeclarante = nifDeclarante_;
  for (const char* t : {"D", "C"}) QFile::remove(Fichero(QLatin1String(t)));

  // Only a holder whose data were read has his earlier imported rows replaced.
  if (!nifDeclarante_.isEmpty() && !refDeclarante.isEmpty()) {
    if (!Leer(nifDeclarante_, apellidoDeclarante_, refDeclarante, QStringLiteral("D"))) {
      Cerrar();
      return;
    }
    estado_.refDeclarante = refDeclarante;
  }
  if (estado_.hayConyuge) {
    if (nifConyuge_.isEmpty() || refConyuge.isEmpty()) {
      PunteroNormal();
      MsgBox(QStringLiteral("Para realizar el traspaso de los datos fiscales desde la AEAT se han de informar\n"
                            "el NIF y el número de Referencia."),
             mb::Informacion, QStringLiteral("Falta información en el Cónyuge"));
      Cerrar();
      return;
    }
    if (!Leer(nifConyuge_, apellidoConyuge_, refConyuge, QStringLiteral("C"))) {
      Cerrar();
      return;
    }
    estado_.refConyuge = refConyuge;
  }

  repaint();
  PunteroEspera();
  lbMsg_->setText(QStringLiteral("Traspasando..."));
  lbMsg_->repaint();
  lsDF_->clear();
  try {
    lectura_ = CargarRegistrosDF(DirectorioTemporal(), estado_.codigo, estado_.codigoNuevo);
  } catch (const std::exception& e) {
    PunteroNormal();
    TratarError(kFormulario, QStringLiteral("DF_Cargar()"), ErrorDesde(e));
    lectura_ = {};
  }
  PunteroNormal();
  if (lectura_.registros.empty()) {
    lbMsg_->clear();
    lbMsg_->hide();
    chSoloAeat_->setEnabled(false);
    lsFichDF_->setEnabled(false);
    Mensaje(QStringLiteral("No existen registros para poder realizar el traspaso de datos fiscales desde la AEAT."));
    Cerrar();
    return;
  }

  const QFontMetrics medida = lsDF_->fontMetrics();
  InterpretacionDF interpretacion(estado_, lectura_, detalleDF_, generalDF_,
                                  [medida](const QString& t) { return medida.horizontalAdvance(t); });
  completa_ = interpretacion.Presentar();
  for (const QString& linea : interpretacion.Lineas()) {
    auto* item = new QListWidgetItem(QString(linea).replace(u'\t', QStringLiteral("  ")), lsDF_);
    item->setData(Qt::UserRole, linea);
  }
  lsFichDF_->addItems(interpretacion.Ficheros());
  if (!completa_) {
    // A partial set is never carried over as if it were whole.
    new QListWidgetItem(QStringLiteral("*** La interpretación de los datos fiscales no se ha completado: "
                                       "no se pueden traspasar los registros. ***"),
                        lsDF_);
  }
  for (QPushButton* b : cmOp_) b->setEnabled(true);
  cmOp_[0]->setEnabled(completa_);
  lbMsg_->clear();
  lbMsg_->hide();
}

bool DatosFiscales::Leer(const QString& nif, const QString& apellido, const QString& referencia, const QString& titular) {
  const bool visor = Ajuste(QStringLiteral("Lector")).trimmed().compare(u"Zandrel", Qt::CaseInsensitive) == 0;
  return visor ? DF_CurvaneWV2(estado_.codigo, nif, apellido, referencia, titular, DirectorioTemporal())
               : DF_Curvane(estado_.codigo, nif, apellido, referencia, titular, DirectorioTemporal());
}

bool DatosFiscales::LeerConLector(const QString& rutina, const QString& nif, const QString& referencia,
                                  const QString& titular, const std::function<bool()>& lector) {
  const QString titulo = Titulo(titular);
  if (nif.trimmed().isEmpty() || referencia.trimmed().isEmpty()) {
    PunteroNormal();
    MsgBox(QStringLiteral("Han de estar informados el NIF y el número de referencia\n"
                          "del borrador para poder acceder a los datos fiscales."),
           mb::Informacion, titulo);
    return false;
  }
  bool leido = false;
  PunteroEspera();
  lbMsg_->setText(titulo + QStringLiteral(". Iniciando la lectura ..."));
  lbMsg_->show();
  lbMsg_->repaint();
  try {
    leido = lector();
  } catch (const std::exception& e) {
    PunteroNormal();
    TratarError(kFormulario, rutina, ErrorDesde(e));
  }
  PunteroNormal();
  lbMsg_->clear();
  lbMsg_->hide();
  return leido;
}

bool DatosFiscales::DF_Curvane(const QString& codigo, const QString& nif, const QString& apellido,
                               const QString& referencia, const QString& titular, const QString& carpeta) {
  const QString nombre = QStringLiteral("Nubo") + "2023" + ".Exe";
  const QString programa = BuscarPrograma(RutaAplicacion, nombre);
  if (programa.isEmpty()) {
    AvisoFaltaPrograma(RutaAplicacion + nombre);
    return false;
  }
  return LeerConLector(QStringLiteral("DF_Curvane%()"), nif, referencia, titular, [&] {
    bool numero = false;
    const QString tipo = Ajuste(QStringLiteral("TipoAcceso")).trimmed();
    tipo.toInt(&numero);
    const QString fichero = carpeta + codigo + u'_' + titular + QStringLiteral(".KWO");
    ItemsNubo items{QStringLiteral("2022"), nif, apellido, referencia, fichero, Ajuste(QStringLiteral("Visible")),
                    titular == u"D" ? QStringLiteral("S") : QStringLiteral("N"), numero ? tipo : QStringLiteral("0"),
                    QString(), titular};
    items.conForzar = true;
    std::unique_ptr<Proceso> p = IniciarNubo(programa, items);
    if (!p) throw Error(err::FicheroNoEncontrado, DescripcionError(err::FicheroNoEncontrado), programa);
    p->Esperar(0, false);
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly) || f.size() == 0) return false;
    if (!DesdeAnsi(f.readAll()).contains(QStringLiteral("no ha ratificado su domicilio"))) return true;
    PunteroNormal();
    Mensaje(QStringLiteral("El ") + (titular == u"D" ? QStringLiteral("Contribuyente") : QStringLiteral("Cónyuge")) +
            QStringLiteral(" no ha ratificado su domicilio fiscal."));
    return false;
  });
}

bool DatosFiscales::DF_CurvaneWV2(const QString& codigo, const QString& nif, const QString&, const QString& referencia,
                                  const QString& titular, const QString& carpeta) {
  return LeerConLector(QStringLiteral("DF_CurvaneWV2%()"), nif, referencia, titular, [&] {
    const QString fichero = carpeta + codigo + u'_' + titular + QStringLiteral(".KWO");
    return LanzarVisorDatosFiscales(
        2, {{"/N=", nif}, {"/R=", referencia}, {"/F=", fichero}, {"/V=", QString()}, {"/C=", titular}});
  });
}

QStringList DatosFiscales::LineasDF() const {
  QStringList l;
  for (int i = 0; i < lsDF_->count(); ++i) {
    const QVariant v = lsDF_->item(i)->data(Qt::UserRole);
    if (v.isValid()) l << v.toString();
  }
  return l;
}

void DatosFiscales::CmOp_Click(int indice) {
  switch (indice) {
    case 0: {
      QStringList ficheros;
      for (int i = 0; i < lsFichDF_->count(); ++i) ficheros << lsFichDF_->item(i)->text();
      const bool hecho = completa_ && TraspasarDatosFiscales(estado_, ficheros, chSoloAeat_->isChecked(), detalleDF_, generalDF_);
      if (hecho && !estado_.codigo.trimmed().isEmpty())
        GrabarIni(FicheroIniGeneral, QStringLiteral("General"), QStringLiteral("UltimoCodigoKWO"), estado_.codigo.trimmed());
      Mensaje(MensajeFinTraspaso(estado_, hecho));
      if (hecho && !nuevos_)
        if (entrada_) PresentaHayReg(estado_.codigo, entrada_->Formulario());
      Cerrar();
      break;
    }
    case 1:
      OpVerDatosFiscales();
      break;
    case 2:
      Cerrar();
      break;
    default:
      break;
  }
}

void DatosFiscales::OpVerDatosFiscales() {
  auto contenido = [](const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? DesdeAnsi(f.readAll()) : QString();
  };
  QString texto;
  if (QFileInfo::exists(Fichero(QStringLiteral("D"))))
    texto = QStringLiteral("- DATOS FISCALES DEL DECLARANTE:\r\n\r\n") + contenido(Fichero(QStringLiteral("D")));
  if (QFileInfo::exists(Fichero(QStringLiteral("C"))))
    texto = QStringLiteral("\r\n\r\n") + texto + QStringLiteral("- DATOS FISCALES DEL CONYUGE:\r\n\r\n") +
            contenido(Fichero(QStringLiteral("C")));
  if (texto.trimmed().isEmpty()) return;
  texto += QStringLiteral("\r\n\r\n%% FIN de FICHERO %%\r\n");
  const QString ruta = DirectorioTemporal() + QStringLiteral("__Datos fiscales del código ") + estado_.codigo;
  try {
    ReemplazarFichero(ruta, AAnsi(texto));
  } catch (const Error& e) {
    TratarError(kFormulario, QStringLiteral("OpVerDatosFiscales()"), Error(e.numero(), DescripcionError(e.numero()), ruta));
    return;
  }
  Lanzador().MostrarTexto(QStringLiteral("NOTEPAD"), ruta);
}

bool DatosFiscales::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == lsDF_ && evento->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(evento);
    if (k->key() == Qt::Key_F12 && (k->modifiers() & Qt::ControlModifier) && (k->modifiers() & Qt::ShiftModifier)) {
      for (const char* t : {"D", "C"})
        if (QFileInfo::exists(Fichero(QLatin1String(t)))) Lanzador().MostrarTexto(QStringLiteral("NOTEPAD"), Fichero(QLatin1String(t)));
      return true;
    }
  }
  return QDialog::eventFilter(objeto, evento);
}

}  // namespace vex
