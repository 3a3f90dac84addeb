#include "results/ficha.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "entry/engine/busqueda.h"
#include "entry/engine/pantalla_mnt.h"
#include "entry/engine/secciones.h"
#include "entry/register/brw_mnt.h"
#include "platform/base/error.h"
#include "platform/base/informe_errores.h"
#include "platform/jet/dao.h"
#include "platform/print/impresora.h"
#include "platform/print/vista_informe.h"
#include "platform/ui/ajuste.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "results/ficha_informes.h"
#include "results/informes.h"
#include "shell/bases_datos.h"
#include "shell/colores.h"
#include "shell/consultas.h"
#include "shell/form_inicializar.h"
#include "shell/presentar_error.h"
#include "shell/principal.h"
#include "shell/procesos.h"

namespace vex {

namespace {

const QString kImpreso = QStringLiteral("Rutinas Impreso");
const QString kRutina = QStringLiteral("ListarSubFicha()");
const QString kInformacion = QStringLiteral("Información");

std::map<QString, Informe>& Abiertos() {
  static std::map<QString, Informe> informes;
  return informes;
}

// A failed statement was reported and not retried.
struct Abandono {};

void Paso(const std::function<void()>& sentencia) {
  if (EjecutarReintentando(kImpreso, kRutina, sentencia)) throw Abandono{};
}

QString CaptionDe(Informe& informe) {
  const ControlInforme* t = informe.Control(QLatin1String(Informe::kPagina), QStringLiteral("LbTitulo"));
  return QStringLiteral("Ficha - ") + (t ? t->texto : QString());
}

QString TituloVentanaPrincipal() {
  const Principal* p = VentanaPrincipal();
  return p ? p->windowTitle() : TituloAplicacion();
}

// The community code as the regional reports need it: two digits from 01 to 19.
bool ComunidadValida(const QString& comunidad) {
  if (comunidad.size() != 2 || !comunidad.at(0).isDigit() || !comunidad.at(1).isDigit()) return false;
  const int n = comunidad.toInt();
  return n >= 1 && n <= 19;
}

}  // namespace

// ---- The window ----

Ficha::Ficha(QWidget* padre) : QDialog(padre) {
  setObjectName(QStringLiteral("Ficha"));
  setWindowTitle(QStringLiteral("Listado de la Ficha"));
  setModal(true);
  lbCod_ = new QLabel(this);
  lbCod_->setObjectName(QStringLiteral("LbCod"));
  lbCod_->setGeometry(12, 12, 456, 24);
  lbCod_->setAutoFillBackground(true);
  auto* titulo = new QLabel(QStringLiteral("Selección de apartados :"), this);
  titulo->setObjectName(QStringLiteral("Label1"));
  titulo->setGeometry(12, 46, 300, 20);
  const auto& partes = PartesFicha();
  for (const ParteFicha& p : partes) {
    auto* c = new QCheckBox(QString::fromUtf8(p.casilla), this);
    c->setObjectName(QStringLiteral("ChOp_%1").arg(p.indice));
    // Two columns: the income parts on the left, the reductions, deductions and wealth on the right.
    const int columna = p.indice < 8 ? 0 : 1;
    const int fila = p.indice < 8 ? p.indice : p.indice - 8;
    c->setGeometry(24 + 228 * columna, 72 + 24 * fila, 220, 22);
  }
  portada_ = new QCheckBox(QStringLiteral("&Portada de Presentación"), this);
  portada_->setObjectName(QStringLiteral("OpPortada"));
  portada_->setGeometry(24 + 228, 72 + 24 * 7, 220, 22);
  const char* const botones[] = {"&Salir", "&Imprimir"};
  for (int i = 0; i < 2; ++i) {
    auto* b = new QPushButton(QString::fromUtf8(botones[i]), this);
    b->setObjectName(QStringLiteral("CmOp_%1").arg(i));
    b->setGeometry(i == 0 ? 364 : 256, 282, 100, 28);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, i] { CmOp_Click(i); });
  }
  resize(480, 322);
  FormInicializar(*this, 0, 0, true, true);
  QFont f(QStringLiteral("Arial"));
  f.setPointSize(11);
  lbCod_->setFont(f);
  FijarColorTexto(*lbCod_, Qt::white);
  FijarColorFondo(*lbCod_, ColorTema1);
  for (int i = 0; i < 15; ++i) FijarColorTexto(*ChOp(i), ColorTema3);
  FijarColorTexto(*portada_, ColorTema3);
  AjustarAnchosATextos(*this);
}

void Ficha::FijarContribuyente(const QString& codigo, const QString& nombre) {
  codigo_ = codigo;
  nombre_ = nombre;
}

QCheckBox* Ficha::ChOp(int i) const { return findChild<QCheckBox*>(QStringLiteral("ChOp_%1").arg(i)); }
QPushButton* Ficha::CmOp(int i) const { return findChild<QPushButton*>(QStringLiteral("CmOp_%1").arg(i)); }

void Ficha::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (activada_) return;
  activada_ = true;
  lbCod_->setText(QStringLiteral("Código  ") + Codigo() + QStringLiteral("  "));
}

void Ficha::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    CmOp_Click(0);
    return;
  }
  if (e->key() == Qt::Key_F1) {
    AbrirAyuda();
    return;
  }
  QDialog::keyPressEvent(e);
}

void Ficha::done(int resultado) {
  QDialog::done(resultado);
  LiberarInformesFicha();
}

void Ficha::CmOp_Click(int indice) {
  if (indice == 0) reject();
  else if (indice == 1) OpImprimir();
}

void Ficha::OpImprimir() {
  bool alguno = false;
  for (int i = 0; i < 15; ++i) alguno = alguno || ChOp(i)->isChecked();
  if (!alguno) {
    MsgBox(QStringLiteral("No hay seleccionado ningún apartado."), mb::Informacion, kInformacion);
    return;
  }
  try {
    MostrarDialogoImpresora(windowTitle(), this);
  } catch (const Error& e) {
    if (e.numero() != err::ImpresionCancelada) TratarError(kImpreso, QStringLiteral("OpImprimir()"), e);
    return;
  }
  PunteroEspera();
  repaint();
  const QString codigo = Codigo(), nombre = Nombre();
  const bool situado = SituarContribuyente(codigo);
  QStringList fallidas;
  if (portada_->isChecked()) {
    try {
      ComandoInforme& c = deKwo().Comando(QStringLiteral("Contribuyentes"));
      c.Abrir(codigo);
      Informe portada = InformeFicha(QStringLiteral("FPortada"));
      const QString cabecera = QLatin1String(Informe::kCabecera);
      portada.FijarTexto(cabecera, QStringLiteral("LbApli"), TituloVentanaPrincipal());
      portada.FijarTexto(cabecera, QStringLiteral("LbEmpresa"), NombreDespacho());
      portada.FijarTexto(cabecera, QStringLiteral("LbCodigo"), QStringLiteral("Código  ") + codigo);
      portada.FijarTexto(cabecera, QStringLiteral("LbNombre"), nombre);
      portada.caption = portada.tag = QStringLiteral("Ficha - Portada");
      const TablaInforme datos = c.Datos();
      ImprimirInforme(portada, datos, false, this);
      Abiertos()[portada.nombre] = portada;
    } catch (const std::exception&) {
      // The cover is the window's own statement: a failure is named at the end, the parts go on.
      fallidas << QStringLiteral("Portada");
    }
    EsperarSegundos(SegundosEntreApartados);
  }
  int impresas = 0;
  for (const ParteFicha& p : PartesFicha()) {
    if (!ChOp(p.indice)->isChecked()) continue;
    QString comunidad = QStringLiteral("00");
    if (situado) {
      try {
        comunidad = (QStringLiteral("00") + RsContribuyentes.Field("ComunidadAutonoma").Texto().trimmed()).right(2);
      } catch (const std::exception&) {
      }
    }
    const SalidaParte s = ListarSubFicha(p.indice, codigo, codigo + QStringLiteral(" - ") + nombre, false, false, comunidad);
    if (s == SalidaParte::Impresa) ++impresas;
    else if (s == SalidaParte::Fallida) fallidas << QString::fromUtf8(p.casilla);
    EsperarSegundos(SegundosEntreApartados);
  }
  PunteroNormal();
  QString texto = impresas > 0 ? QStringLiteral("Listado de la Ficha Contribuyentes enviado a la impresora.\nProceso finalizado.")
                               : QStringLiteral("No se ha impreso ningún apartado de la ficha.");
  if (!fallidas.isEmpty())
    texto += QStringLiteral("\n\nNo se han podido imprimir los apartados: ") + fallidas.join(QStringLiteral(", ")) + u'.';
  MsgBox(texto, mb::Informacion, kInformacion);
}

// ---- One part ----

SalidaParte ListarSubFicha(int indice, const QString& codigo, const QString& lineaCodigo, bool conDialogo,
                           bool enPantalla, const QString& comunidad) {
  // On screen the part is a section form's card, the one use of the file's reports then: they go
  // as it ends, however it ends.
  struct AlAcabar {
    bool liberar;
    ~AlAcabar() {
      if (liberar) LiberarInformesFicha();
    }
  } alAcabar{enPantalla};
  if (indice < 0 || indice > 14) return SalidaParte::Omitida;
  const ParteFicha& parte = PartesFicha()[std::size_t(indice)];
  QString nombre = QLatin1String(parte.informe), clave = QStringLiteral("##");
  if (indice == 12) {
    CerrarInformesAutonomicas();
    if (!ComunidadValida(comunidad)) return SalidaParte::Omitida;
    nombre += comunidad;
    clave = comunidad;
  }
  try {
    Informe informe;
    Paso([&] {
      informe = InformeFicha(nombre);
      FormatearInforme(informe, clave);
    });
    ComandoInforme& comando = deKwo().Comando(ComandoInformeFicha(nombre));
    TablaInforme datos;
    Paso([&] {
      comando.Abrir(codigo);
      datos = comando.Datos();
    });
    if (parte.soloConFilas && datos.Filas() == 0) return SalidaParte::Omitida;
    const QString pagina = QLatin1String(Informe::kPagina);
    informe.FijarTexto(pagina, QStringLiteral("LbCodigo"),
                       QStringLiteral("Código  ") + (indice == 0 ? codigo : lineaCodigo));
    informe.FijarTexto(QLatin1String(Informe::kPiePagina), QStringLiteral("LbEmpresa"), NombreDespacho());
    informe.caption = informe.tag = CaptionDe(informe);
    if (enPantalla) {
      AgregarFormatosExportacion(informe);
      Abiertos()[informe.nombre] = informe;
      VistaInforme vista(Abiertos()[informe.nombre], datos);
      vista.AlFallar = [](const Error& e) { TratarError(kImpreso, kRutina, e); };
      AjustarFormInforme(vista, 0, 0, false);
      PunteroNormal();
      MostrarModal(vista);
      return SalidaParte::Impresa;
    }
    bool cancelada = false;
    Paso([&] {
      try {
        ImprimirInforme(informe, datos, conDialogo);
      } catch (const Error& e) {
        if (e.numero() != err::ImpresionCancelada) throw;
        cancelada = true;
      }
    });
    if (cancelada) return SalidaParte::Omitida;
    Abiertos()[informe.nombre] = informe;
    return SalidaParte::Impresa;
  } catch (const Abandono&) {
  } catch (const Error& e) {
    TratarError(kImpreso, kRutina, e);
  }
  LiberarInformesFicha();
  return SalidaParte::Fallida;
}

// ---- Release ----

const std::map<QString, Informe>& InformesFichaAbiertos() { return Abiertos(); }

void CerrarInformesAutonomicas() {
  for (int i = 1; i <= 19; ++i) {
    try {
      deKwo().Comando(QStringLiteral("DedAuto") + QString::number(i).rightJustified(2, u'0')).Cerrar();
    } catch (const std::exception&) {
    }
  }
}

void LiberarInformesFicha() {
  Abiertos().clear();
  deKwo().CerrarTodos();
}

// ---- Entry 9 and the card operations ----

void MostrarFicha(const QString& codigo, const QString& nombre) {
  Ficha ficha;
  ficha.FijarContribuyente(codigo, nombre);
  PunteroNormal();
  MostrarModal(ficha);
}

void OpFichaContribuyentes() {
  PunteroEspera();
  AbrirFichas(RegBuscar(MostrarBrwMnt, QStringLiteral("EntradaDatos"), QString(), QString(), QString(), QString()));
  PunteroNormal();
}

void AbrirFichas(const QString& respuesta) {
  for (const QString& parte : respuesta.split(u'|', Qt::SkipEmptyParts)) {
    const QString codigo = parte.trimmed();
    if (codigo.isEmpty() || !SituarContribuyente(codigo)) continue;
    const QString nombre = RsContribuyentes.Field("Apellido1").Texto() + u' ' + RsContribuyentes.Field("Apellido2").Texto() +
                           u' ' + RsContribuyentes.Field("Nombre").Texto();
    MostrarFicha(codigo, nombre);
  }
}

}  // namespace vex
