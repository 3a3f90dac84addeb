#include "agency/validar_pat.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "agency/validar_pat_aeat.h"
#include "agency/validar_pat_lista.h"
#include "agency/validar_pat_peticion.h"
#include "editions/edicion.h"
#include "entry/engine/campos.h"
#include "entry/engine/edicion_campo.h"
#include "platform/base/error.h"
#include "platform/base/informe_errores.h"
#include "platform/base/sin_puerto.h"
#include "platform/base/textos.h"
#include "platform/net/ajustes_red.h"
#include "platform/net/https.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/colores.h"
#include "shell/configuracion.h"
#include "shell/consultas.h"
#include "shell/etiqueta_pulsable.h"
#include "shell/ficheros.h"
#include "shell/form_inicializar.h"
#include "shell/globales.h"
#include "shell/procesos.h"

namespace vex {

namespace {

const QString kSeccion = QStringLiteral("General");
const QString kClaveIdioma = QStringLiteral("LenguajePDF");
const QString kClaveRuta = QStringLiteral("PresentarDecla");
const QString kInformacion = QStringLiteral("Información");
const QString kSinRespuesta = QStringLiteral("No se ha obtenido respuesta del servicio de validación de la AEAT.");
const QString kNoEnviada = QStringLiteral("La declaración no se ha enviado.");
const QString kPdfAbierto = QStringLiteral("No se puede visualizar el PDF porque ya tiene abierto uno anteriormente.  ");
const QString kRutinasGenerales = QStringLiteral("Rutinas Generales");

constexpr int kColumnaFichero = 60;  // the file name starts at column 61 of a line

// "1" to "3" the item of that index, anything else the first.
int IndiceAjuste(const QString& valor) {
  if (valor == u"1") return 1;
  if (valor == u"2") return 2;
  if (valor == u"3") return 3;
  return 0;
}

QString Idioma() { return CodigoIdioma(LeerIni(FicheroIniGeneral, kSeccion, kClaveIdioma)); }

net::AjustesRed Red() { return net::LeerAjustesRed(RutaIni(FicheroIniGeneral)); }

QString DosCifras(int ejercicio) { return QString::number(ejercicio % 100).rightJustified(2, u'0'); }

QString DireccionPresentacion(const QString& ruta, const QString& consulta = {}) {
  return net::DireccionHttps(Red().hostPresentacion, ruta, consulta).toString();
}

// The answer of the validation service to the body; empty when none came.
QByteArray Validacion(const QString& cuerpo) {
  PunteroEspera();
  const QByteArray r = PostInfoDLL(Red().hostValidacion, QString::fromLatin1(kRutaServicioValidacion), cuerpo);
  PunteroNormal();
  return r;
}

// Writes and opens the answer file. Error 70 (the earlier file is still held) is told.
void MostrarRespuesta(const QString& nombre, const QByteArray& respuesta) {
  try {
    AbrirEnlace(GrabarRespuesta(nombre, respuesta));
  } catch (const Error& e) {
    PunteroNormal();
    if (e.numero() != err::PermisoDenegado) throw;
    MsgBox(kPdfAbierto, mb::OK, kInformacion);
  }
}

}  // namespace

// Without a filing the "Directa" route does nothing.
ValidarPat::ValidarPat(QWidget* padre) : ValidarPat(SinPuerto<PuertoValidarPat>(), nullptr, padre) {}

ValidarPat::ValidarPat(PuertoValidarPat& puerto, EntradaAbierta* entrada, QWidget* padre)
    : QDialog(padre), puerto_(puerto), entrada_(entrada) {
  setObjectName(QStringLiteral("ValidarPat"));
  setWindowTitle(QStringLiteral("Ficheros Telemáticos "));
  setFixedSize(Pixeles(10800), Pixeles(6900));
  const auto etiqueta = [this](const QString& nombre, const QString& texto, int x, int y, int ancho) {
    return CrearEtiqueta(this, nombre, texto, QRect(Pixeles(x), Pixeles(y), Pixeles(ancho), Pixeles(250)));
  };

  etiqueta(QStringLiteral("LbCarpeta"), QStringLiteral("Carpeta de las declaraciones"), 120, 120, 3000);
  cmp_[2] = new QLineEdit(this);
  cmp_[2]->setGeometry(Pixeles(120), Pixeles(400), Pixeles(9900), Pixeles(300));
  cmp_[2]->setReadOnly(true);
  img1_ = new EtiquetaPulsable(QStringLiteral("..."), this);
  img1_->setObjectName(QStringLiteral("Img_1"));
  img1_->setToolTip(QStringLiteral("Abrir la carpeta de las declaraciones"));
  img1_->setGeometry(Pixeles(10140), Pixeles(400), Pixeles(480), Pixeles(300));
  img1_->setCursor(Qt::PointingHandCursor);
  img1_->alPulsar = [this] { Img1_Click(); };

  lista_ = new QListWidget(this);
  lista_->setObjectName(QStringLiteral("List1"));
  lista_->setGeometry(Pixeles(120), Pixeles(820), Pixeles(10500), Pixeles(2200));
  lista_->setFont(QFont(QStringLiteral("Courier New"), 9));
  lista_->installEventFilter(this);
  connect(lista_, &QListWidget::itemDoubleClicked, this, [this] { ValidarPatrimonio(Enviar); });

  etiqueta(QStringLiteral("LbModelo"), QStringLiteral("Seleccionar el idioma"), 120, 3140, 2600);
  cbModelo_ = new QComboBox(this);
  cbModelo_->setObjectName(QStringLiteral("CbModelo"));
  cbModelo_->addItems({QStringLiteral("Castellano"), QStringLiteral("Català"), QStringLiteral("Galego"),
                       QStringLiteral("Valencià")});
  cbModelo_->setGeometry(Pixeles(120), Pixeles(3420), Pixeles(2600), Pixeles(300));
  cbModelo_->installEventFilter(this);
  connect(cbModelo_, &QComboBox::activated, this, [this] { lista_->setFocus(); });
  etiqueta(QStringLiteral("LbPresentar"), QStringLiteral("Tipo de presentación"), 2900, 3140, 2600);
  cbPresentar_ = new QComboBox(this);
  cbPresentar_->setObjectName(QStringLiteral("CbPresentar"));
  cbPresentar_->addItems({QStringLiteral("Referencia"), QStringLiteral("Certificado"), QStringLiteral("Por Lotes"),
                          QStringLiteral("Directa")});
  cbPresentar_->setGeometry(Pixeles(2900), Pixeles(3420), Pixeles(2600), Pixeles(300));
  cbPresentar_->installEventFilter(this);
  connect(cbPresentar_, &QComboBox::currentIndexChanged, this, [this] { CbPresentar_Click(); });
  connect(cbPresentar_, &QComboBox::activated, this, [this] { lista_->setFocus(); });

  bloqueCertificado_ << etiqueta(QStringLiteral("LbCertificado"), QStringLiteral("Datos del certificado"), 120, 3860, 4000);
  bloqueCertificado_ << etiqueta(QStringLiteral("LbCmp_0"), QStringLiteral("NIF"), 120, 4160, 1500);
  bloqueCertificado_ << etiqueta(QStringLiteral("LbCmp_1"), QStringLiteral("Razón Social / Apellidos y nombre"), 1800,
                                 4160, 5000);
  bloqueCertificado_ << etiqueta(QStringLiteral("LbCmp_3"), QStringLiteral("Titular del certificado electrónico"), 120,
                                 4820, 5000);
  const QRect sitios[4] = {{120, 4420, 1500, 300}, {1800, 4420, 8800, 300}, {}, {120, 5080, 9900, 300}};
  for (int i = 0; i < 4; ++i) {
    if (i != 2) {
      cmp_[i] = new QLineEdit(this);
      cmp_[i]->setGeometry(Pixeles(sitios[i].x()), Pixeles(sitios[i].y()), Pixeles(sitios[i].width()),
                           Pixeles(sitios[i].height()));
      bloqueCertificado_ << cmp_[i];
    }
    cmp_[i]->setObjectName(QStringLiteral("Cmp_%1").arg(i));
    cmp_[i]->installEventFilter(this);
  }
  // A line typed by hand is no longer the chosen certificate's: its file goes.
  connect(cmp_[3], &QLineEdit::textEdited, this, [this] { ficheroCertificado_.clear(); });
  imSel_ = new EtiquetaPulsable(QStringLiteral("..."), this);
  imSel_->setObjectName(QStringLiteral("ImSel_0"));
  imSel_->setToolTip(QStringLiteral("Seleccionar el certificado electrónico"));
  imSel_->setGeometry(Pixeles(10140), Pixeles(5080), Pixeles(480), Pixeles(300));
  imSel_->setCursor(Qt::PointingHandCursor);
  imSel_->alPulsar = [this] { ImSel_Click(); };
  notas_ << imSel_;
  QLabel* nota = etiqueta(QStringLiteral("LbNota"), QStringLiteral("NOTA:  Es obligatorio informar el NIF y la R.Social / Nombre"),
                          120, 5480, 8000);
  FijarColorTexto(*nota, Qt::red);
  notas_ << nota;

  const char* const textos[4] = {"&Salir", "&Enviar AEAT", "&Validar declaración", "&Imprimir borrador"};
  const int xs[4] = {9120, 6180, 3240, 120};
  for (int i = 0; i < 4; ++i) {
    cmOp_[i] = new QPushButton(QString::fromUtf8(textos[i]), this);
    cmOp_[i]->setObjectName(QStringLiteral("CmOp_%1").arg(i));
    cmOp_[i]->setGeometry(Pixeles(xs[i]), Pixeles(6060), Pixeles(i == 0 ? 1500 : 2800), Pixeles(420));
    cmOp_[i]->setAutoDefault(false);
    connect(cmOp_[i], &QPushButton::clicked, this, [this, i] { CmOp_Click(i); });
  }

  marco_ = new Shape(this);
  marco_->setObjectName(QStringLiteral("ShCmp"));
  marco_->hide();

  const QString sinLista = QStringLiteral("@");
  DefinirCampo(*this, 0, 0, QStringLiteral("NIF"), QStringLiteral("A09  "), sinLista);
  DefinirCampo(*this, 0, 1, QStringLiteral("Nombre"), QStringLiteral("A99  "), sinLista);
  DefinirCampo(*this, 0, 3, QStringLiteral("Certificado"), QStringLiteral("A99  "), sinLista);
  DefinirCampo(*this, 0, 2, QStringLiteral("Carpeta"), QStringLiteral("A99  "), sinLista);
  FormInicializar(*this, 0, 0, true, true);
  FijarColorTexto(*lista_, ColorTexto);
}

QLineEdit& ValidarPat::Cmp(int i) const {
  if (i < 0 || i > 3) throw Error(err::IndiceFueraDeIntervalo, QStringLiteral("Cmp(%1)").arg(i));
  return *cmp_[i];
}

void ValidarPat::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Activar();
}

void ValidarPat::Activar() {
  if (!primera_) return;
  primera_ = false;
  FijarTexto(*cmp_[2], Carpeta);
  lista_->clear();
  lista_->addItems(LineasFicheros(Carpeta, Pares));
  PunteroNormal();
  if (lista_->count() > 0) lista_->setCurrentRow(0);
  cmOp_[1]->setEnabled(lista_->count() > 0);

  cbModelo_->setCurrentIndex(IndiceAjuste(LeerIni(FicheroIniGeneral, kSeccion, kClaveIdioma)));
  const CertificadoPresentacion c = LeerCertificadoPresentacion();
  FijarTexto(*cmp_[0], c.nif);
  FijarTexto(*cmp_[1], c.titular);
  FijarTexto(*cmp_[3], c.linea);
  ficheroCertificado_ = c.fichero;
  {
    // The block follows the route also when the index read back is the one already shown.
    const QSignalBlocker sinAviso(cbPresentar_);
    cbPresentar_->setCurrentIndex(IndiceAjuste(LeerIni(FicheroIniGeneral, kSeccion, kClaveRuta)));
  }
  CbPresentar_Click();
}

void ValidarPat::CbPresentar_Click() {
  const int ruta = cbPresentar_->currentIndex();
  const bool conCertificado = ruta == Certificado || ruta == Directa;
  for (QWidget* w : bloqueCertificado_) w->setEnabled(conCertificado);
  for (QWidget* w : notas_) w->setVisible(conCertificado);
  lista_->setFocus();
}

void ValidarPat::GrabarAjustes() {
  GrabarIni(FicheroIniGeneral, kSeccion, kClaveIdioma, QString::number(cbModelo_->currentIndex()));
  GrabarIni(FicheroIniGeneral, kSeccion, kClaveRuta, QString::number(cbPresentar_->currentIndex()));
  GrabarCertificadoPresentacion({cmp_[0]->text(), cmp_[1]->text(), cmp_[3]->text(), ficheroCertificado_});
}

void ValidarPat::CmOp_Click(int i) {
  GrabarAjustes();
  switch (i) {
    case 0: reject(); break;
    case 1: ValidarPatrimonio(Enviar); break;
    case 2: ValidarPatrimonio(Validar); break;
    case 3: ValidarPatrimonio(Borrador); break;
    default: break;
  }
}

void ValidarPat::ValidarPatrimonio(int modo) {
  if (modo == Enviar && cbPresentar_->currentIndex() == PorLotes) {
    AbrirEnlace(DireccionPresentacion(QStringLiteral("/wlpl/OVPT-NTGV/RealizarPresentacionLotes"),
                                      QStringLiteral("mod=100&ejercicio=-1")));
    return;
  }
  const QListWidgetItem* linea = lista_->currentItem();
  if (!linea) return;
  const QString fichero = linea->text().mid(kColumnaFichero);
  ConectarAEAT(ConBarraFinal(Carpeta) + fichero, modo, fichero);
}

void ValidarPat::ConectarAEAT(const QString& ruta, int modo, const QString& fichero) {
  const QString nif = fichero.left(9).toUpper();
  const bool modelo100 = fichero.right(3).toUpper() == u"XML";
  const QString modelo = modelo100 ? QStringLiteral("100") : QStringLiteral("714");
  const QString codigo = Recortar(lista_->currentItem()->text().left(13));
  try {
    if (modo == Enviar && !ValidacionModelos(modelo, ruta)) return;
    if (modo != Enviar) {
      ValidacionAEAT(modelo100, ruta, modo == Validar, Idioma());
      return;
    }
    const int ejercicio = EdicionActual().ejercicio;
    switch (cbPresentar_->currentIndex()) {
      case Referencia: ConectarConReferencia(modelo100, nif, codigo); break;
      case Certificado:
        AbrirEnlace(modelo100 ? DireccionPresentacion(QStringLiteral("/wlpl/PARE-RW%1/EDFI/index.zul").arg(DosCifras(ejercicio)))
                              : DireccionPresentacion(QStringLiteral("/wlpl/PAMW-M714/E%1/EXTE/index.zul").arg(ejercicio),
                                                      QStringLiteral("EDFI")));
        break;
      case Directa:
        puerto_.PresentacionDirecta(this, codigo, ruta, modelo,
                                    {cmp_[0]->text(), cmp_[1]->text(), cmp_[3]->text(), ficheroCertificado_});
        break;
      default: break;
    }
  } catch (const std::exception& e) {
    PunteroNormal();
    TratarError(objectName(), QStringLiteral("ConectarAEAT()"), ErrorDesde(e));
  }
  PunteroNormal();
}

bool ValidarPat::ValidacionModelos(const QString& modelo, const QString& ruta) {
  // The silent check takes the TABs out of either model's file.
  QString texto = LeerFicheroCompleto(ruta);
  texto.remove(u'\t');
  const QByteArray r =
      Validacion(CuerpoValidacion(modelo == u"100", EdicionActual().ejercicio, texto, QStringLiteral("ES"), false));
  switch (ClaseDeRespuesta(r)) {
    case ClaseRespuesta::Pdf: return true;
    case ClaseRespuesta::Ninguna:
      MsgBox(kSinRespuesta + QStringLiteral("\n\n") + kNoEnviada, mb::OK, kInformacion);
      return false;
    case ClaseRespuesta::Errores: break;
  }
  try {
    MostrarRespuesta(QStringLiteral("Errores.htm"), r);
  } catch (const std::exception& e) {
    PunteroNormal();
    TratarError(kRutinasGenerales, QStringLiteral("ValidacionModelos()"), ErrorDesde(e));
  }
  return false;
}

void ValidarPat::ValidacionAEAT(bool modelo100, const QString& ruta, bool validar, const QString& idioma) {
  const QByteArray r =
      Validacion(CuerpoValidacion(modelo100, EdicionActual().ejercicio, LeerFicheroCompleto(ruta), idioma, !validar));
  const ClaseRespuesta clase = ClaseDeRespuesta(r);
  if (clase == ClaseRespuesta::Ninguna) {
    MsgBox(kSinRespuesta, mb::OK, kInformacion);
    return;
  }
  const QString nombre = clase == ClaseRespuesta::Errores ? QStringLiteral("Errores.htm")
                         : modelo100                      ? QStringLiteral("Renta.pdf")
                                                          : QStringLiteral("Patrimonio.pdf");
  try {
    MostrarRespuesta(nombre, r);
  } catch (const std::exception& e) {
    PunteroNormal();
    TratarError(kRutinasGenerales, QStringLiteral("ValidacionAEAT()"), ErrorDesde(e));
  }
}

void ValidarPat::ConectarConReferencia(bool modelo100, const QString& nif, const QString& codigo) {
  const ReferenciaTitular t = entrada_ ? RetornaNumRef(*entrada_, nif) : RetornaNumRefSQL(codigo, nif);
  try {
    PunteroEspera();
    if (modelo100)
      LanzarVisorDatosFiscales(0, {{"/N=", nif}, {"/D=", FechaOSoporteParaVisor(t.fecha)}, {"/R=", t.referencia}});
    else
      LanzarVisorDatosFiscales(6, {{"/N=", nif}, {"/R=", t.referencia}});
    PunteroNormal();
  } catch (const std::exception& e) {
    PunteroNormal();
    TratarError(windowTitle(),
                modelo100 ? QStringLiteral("ConectarAEAT_ConReferenciaXML_WV()") : QStringLiteral("ConectarAEAT_ConReferencia714_WV()"),
                ErrorDesde(e));
  }
}

void ValidarPat::ImSel_Click() {
  const std::optional<CertificadoPresentacion> c = ElegirCertificado(this);
  if (!c) return;
  FijarTexto(*cmp_[0], c->nif);
  FijarTexto(*cmp_[1], c->titular);
  FijarTexto(*cmp_[3], c->linea);
  ficheroCertificado_ = c->fichero;
}

void ValidarPat::Img1_Click() { AbrirEnlace(ConBarraFinal(Carpeta)); }

void ValidarPat::Enmarcar(QWidget& control) {
  const int m = Pixeles(15);
  marco_->setGeometry(control.geometry().adjusted(-m - 1, -m - 1, m + 1, m + 1));
  marco_->show();
  marco_->stackUnder(&control);
}

bool ValidarPat::eventFilter(QObject* objeto, QEvent* e) {
  if (objeto == lista_) {
    if (e->type() == QEvent::KeyPress) {
      const int tecla = static_cast<QKeyEvent*>(e)->key();
      if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        ValidarPatrimonio(Enviar);
        return true;
      }
    }
    return QDialog::eventFilter(objeto, e);
  }
  if (objeto == cbModelo_ || objeto == cbPresentar_) {
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_Escape) {
        reject();
        return true;
      }
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        int tecla = Qt::Key_Return;
        TeclaMoverFoco(*this, tecla, k->modifiers());
        return true;
      }
    }
    return QDialog::eventFilter(objeto, e);
  }
  auto* campo = qobject_cast<QLineEdit*>(objeto);
  if (!campo) return QDialog::eventFilter(objeto, e);
  switch (e->type()) {
    case QEvent::FocusIn: Enmarcar(*campo); break;
    case QEvent::FocusOut: marco_->hide(); break;
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(e);
      int tecla = k->key() == Qt::Key_Enter ? int(Qt::Key_Return) : k->key();
      if (tecla == Qt::Key_Escape) {
        reject();
        return true;
      }
      if (tecla == Qt::Key_Return && campo == cmp_[0]) ComprobarNifCampo(*campo, false);
      const bool intro = tecla == Qt::Key_Return;
      if (intro || tecla == Qt::Key_Up || tecla == Qt::Key_Down) {
        TeclaMoverFoco(*this, tecla, k->modifiers());
        // The Enter itself never reaches the field.
        if (tecla == 0 || intro) return true;
      }
      break;
    }
    default: break;
  }
  return QDialog::eventFilter(objeto, e);
}

void MostrarValidarPat(const QString& carpeta, const QString& pares, PuertoValidarPat& puerto,
                       EntradaAbierta* entrada) {
  ValidarPat ventana(puerto, entrada);
  ventana.Carpeta = carpeta;
  ventana.Pares = pares;
  MostrarModal(ventana);
}

}  // namespace vex
