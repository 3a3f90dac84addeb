#include "entry/sections/pendientes.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>

#include "editions/edicion.h"
#include "entry/engine/campos.h"
#include "entry/engine/edicion_campo.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/registro_mnt.h"
#include "entry/engine/validacion.h"
#include "entry/sections/intereses_demora.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/colores.h"
#include "shell/menu_iconos.h"

namespace vex {

const int kCamposMasDatosPendientes[8] = {19, 5, 23, 15, 25, 26, 29, 30};

namespace {

// Three columns of twelve rows, closer than the frame's rows so that the reasons fit below.
constexpr int kIzquierda = 8, kRotulo = 156, kCampo = 90, kColumna = 276, kPaso = 25;
constexpr int kMotivos = 17;

const char* const kCaptionsMotivos[kMotivos] = {
    "107 - La AEAT no devolvió la declaración anterior",
    "108 - Por atrasos trabajo",
    "109 - Por devolución cláusula suelo",
    "110 - No contribuyente por cambio de residencia",
    "111 - Por traslado de residencia a otro estado U.E.",
    "112 - G/P. cambio residencia (95 bis)",
    "113 - Socio traslada residencia  art. 80.4 o 81.3",
    "114 - Cambio de residencia a otra Comunidad",
    "115 - Derechos consolidados",
    "116 - Bienes o derechos a patrimonios protegidos",
    "117 - No poder aplicar exención en vivienda habitual",
    "118 - No poder aplicar exención en rentas vitalicias",
    "119 - Acciones entregadas a los trabajadores",
    "120 - Pérdida indemnización por despido o cese",
    "121 - Valores que impidan computar la pérdida patrimonial",
    "122 - Por supuestos distintos de los anteriores",
    "123 - Complementaria de Patrimonio",
};

struct CampoDialogo {
  int indice;
  const char* columna;
  const char* rotulo;
};

const CampoDialogo kDialogo[8] = {
    {0, "PlanPensionParientes", "Planes pensión a favor de parientes"},
    {1, "PlanPensionMinusvalidos", "Planes pensión minusválido"},
    {2, "PlanPensionPatrimonioProtegido", "Planes pensión patrimonio protegido"},
    {3, "PlanPensionDeportistas", "Planes pensión deportistas"},
    {4, "DedAscendientesSeparados", "Deducción ascendentes con 2 hijos"},
    {5, "AbonoAscendientesSeparados", "Anticipo ascendentes con 2 hijos"},
    {6, "RegularizacionDescendiente", "Importe descendientes"},
    {7, "RegularizacionAscendiente", "Importe ascendientes"},
};

bool Marcada(const QWidget& f, int i) {
  const auto* ch = qobject_cast<const QAbstractButton*>(ControlDe(f, QStringLiteral("ChComple"), i));
  return ch && ch->isChecked();
}

bool AlgunaMarcada(const QWidget& f) {
  for (int i = 0; i < kMotivos; ++i)
    if (Marcada(f, i)) return true;
  return false;
}

// An empty amount reads "0,00" from now on; a negative one fails.
void Positivo(Validacion& v, int i, const char* hallazgo) {
  if (v.Vacio(i)) v.Escribir(i, QStringLiteral("0,00"));
  if (v.Importe(i) < Currency()) v.Fallo(i, QString::fromUtf8(hallazgo));
}

// A supplementary income-tax return: an amount to pay or to refund, or the refund not made.
bool Complementaria(const Validacion& v) {
  return v.Importe(12) > Currency() || v.Importe(13) > Currency() || Marcada(v.Formulario(), 0);
}

QList<ReglaValidacion> ReglasPendientes() {
  return QList<ReglaValidacion>(
      {[](Validacion& v) {
         if (v.Vacio(0)) v.Fallo(0, QStringLiteral("Informar la descripción."));
       },
       [](Validacion& v) {
         if (v.Vacio(2) || v.Recortado(2) == QLatin1String("0"))
           v.Fallo(2, QStringLiteral("Informar el ejercicio."));
       },
       [](Validacion& v) { Positivo(v, 12, "El valor a ingresar a de ser positivo."); },
       [](Validacion& v) { Positivo(v, 13, "El valor a devolver a de ser positivo."); },
       [](Validacion& v) { Positivo(v, 28, "El importe del patrimonio a de ser positivo."); },
       [](Validacion& v) {
         if (Complementaria(v) && !AlgunaMarcada(v.Formulario()))
           v.Fallo(12, QStringLiteral("Debe marcar el motivo por el cual ha de presentar una declaración "
                                      "complementaria de renta."));
       },
       [](Validacion& v) {
         if (Complementaria(v) && AlgunaMarcada(v.Formulario()) && v.Importe(33) != Currency())
           v.Fallo(33, QStringLiteral("Si ha marcado declaración complementaria no debe informar el importe de la "
                                      "declaración rectificativa."));
       },
       [](Validacion& v) {
         if (Complementaria(v) && AlgunaMarcada(v.Formulario()) && !v.Vacio(11))
           v.Fallo(11, QStringLiteral("Si ha marcado declaración complementaria no debe informar el numero de "
                                      "justificante."));
       },
       [](Validacion& v) {
         if (Complementaria(v) && v.Importe(13) == Currency() && Marcada(v.Formulario(), 0))
           v.Fallo(13, QStringLiteral("Debe informar la devolución de la declaración anterior que todavía no ha "
                                      "sido efectuada."));
       },
       [](Validacion& v) {
         if (!Complementaria(v) && v.Importe(28) > Currency() && !Marcada(v.Formulario(), 16))
           v.Fallo(28, QStringLiteral("Debe marcar que es una declaración complementaria de patrimonio."));
       },
       [](Validacion& v) {
         if (Complementaria(v)) return;
         if (v.Vacio(33)) v.Escribir(33, QStringLiteral("0,00"));
         if (v.Vacio(11) && v.Importe(33) != Currency())
           v.Fallo(11, QStringLiteral("Debe infomar el número de justificante de la autoliquidación cuya "
                                      "rectificación se solicita"));
       }});
}

}  // namespace

Pendientes::Pendientes(PuertoMnt& puerto, QWidget* padre)
    : FormularioSeccionMnt(puerto, 13, QStringLiteral("Importes a Compensar de Ejercicios Anteriores"), padre) {
  // The columns hold every field the dialog does not: the catalogue binds them all.
  const CampoRotulado columnas[3][12] = {
      {{0, "Descripción"},
       {1, "Perceptor"},
       {2, "Ejercicio"},
       {14, "Calcular"},
       {37, "Obligado a declarar"},
       {6, "Base liquidable negativa"},
       {7, "Pérdidas base general"},
       {8, "Pérdidas base ahorro"},
       {24, "Pérdidas ahorro preferentes"},
       {3, "Pérdidas capital mobiliario"},
       {18, "Pérdidas mob. preferentes"},
       {4, "Exceso planes de pensiones"}},
      {{27, "Planes pensión dependencia"},
       {38, "Planes pensión promotor"},
       {22, "NIF minusválido"},
       {9, "Deducciones indebidas generales"},
       {10, "Intereses de demora generales"},
       {16, "Deducciones indebidas autonóm."},
       {17, "Intereses de demora autonóm."},
       {34, "Cláusula suelo estatal"},
       {35, "Cláusula suelo autonómica"},
       {31, "Valor D.T. 9ª aplicado"},
       {32, "Valor rentas vitalicias"},
       {12, "Complementaria: a ingresar"}},
      {{13, "Complementaria: a devolver"},
       {28, "Complementaria patrimonio"},
       {11, "Justificante rectificativa"},
       {33, "Importe rectificativa"},
       {39, "Hijos maternidad 2020"},
       {40, "Maternidad 2020"},
       {41, "Guarderías 2020"},
       {42, "Hijos maternidad 2021"},
       {43, "Maternidad 2021"},
       {44, "Guarderías 2021"},
       {-1, nullptr},
       {-1, nullptr}}};
  for (int k = 0; k < 3; ++k)
    for (int fila = 0; fila < 12; ++fila) {
      const CampoRotulado& c = columnas[k][fila];
      if (c.campo < 0) continue;
      const int x = kIzquierda + k * kColumna, y = kArriba + fila * kPaso;
      auto* rotulo = CrearPulsable(QStringLiteral("LbCampo_") + QString::number(c.campo), QString::fromUtf8(c.rotulo),
                                  this, [this, c] { Lb_Click(c.campo); });
      rotulo->setGeometry(x, y, kRotulo, kAltoCampo);
      rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      rotulo->setBuddy(CrearCampo(c.campo, QRect(x + kRotulo + 6, y, kCampo, kAltoCampo)));
    }
  // The dialog's amounts are fields of the form too, edited only through the dialog.
  for (int i : kCamposMasDatosPendientes) CrearCampo(i, QRect(0, 0, kCampo, kAltoCampo))->hide();
  CamposNif({22});

  const MenuConIconos& iconos = MenuIconos();
  const int tema = std::clamp(TemaColor, 0, 3);
  const int x3 = kIzquierda + 2 * kColumna, y10 = kArriba + 10 * kPaso;
  auto* masImportes = CrearPulsable(QStringLiteral("Lb_32"), QStringLiteral("Más importes a compensar"), this,
                                   [this] { Lb_Click(32); });
  masImportes->setGeometry(x3, y10, kRotulo, kAltoCampo);
  masImportes->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* sel = CrearPulsable(QStringLiteral("ImSel"), QString(), this, [this] { ImSel_Click(); });
  sel->setPixmap(iconos.ImMasDatos[tema]);
  sel->setScaledContents(true);
  sel->setGeometry(x3 + kRotulo + 6, y10, kAltoCampo, kAltoCampo);
  // The calculator's pictures beside the interest (10) and the undue deductions (9).
  const int demora[2] = {10, 9};
  for (int i = 0; i < 2; ++i) {
    const int campo = demora[i];
    auto* im = CrearPulsable(QStringLiteral("ImDemora_") + QString::number(i), QString(), this,
                            [this, campo] { LlamarInteresesDemora(campo); });
    im->setPixmap(iconos.ImPorcen[tema]);
    im->setScaledContents(true);
    im->setToolTip(QStringLiteral(" Calculadora de intereses de demora "));
    const QRect g = Cmp(campo)->geometry();
    im->setGeometry(g.right() + 3, g.y() + 2, 18, 18);
  }
  auto* hay = new QLabel(QStringLiteral("(existen importes)"), this);
  hay->setObjectName(QStringLiteral("LbHayImportes"));
  hay->setGeometry(x3 + kRotulo + 6, y10 + kPaso, 120, kAltoCampo);
  hay->hide();

  // The reasons of a supplementary return, in two columns under the fields.
  auto* marco = new QScrollArea(this);
  marco->setObjectName(QStringLiteral("MarcoComplementaria"));
  const int arribaMotivos = kArriba + 12 * kPaso + 4;
  marco->setGeometry(kIzquierda, arribaMotivos, 824, 470 - arribaMotivos);
  marco->setFrameShape(QFrame::NoFrame);
  auto* motivos = new QWidget;
  constexpr int kFilaMotivo = 21, kAnchoMotivo = 400;
  const int filas = (kMotivos + 1) / 2;
  motivos->resize(2 * kAnchoMotivo + 4, filas * kFilaMotivo);
  for (int i = 0; i < kMotivos; ++i) {
    auto* ch = new QCheckBox(QString::fromUtf8(kCaptionsMotivos[i]), motivos);
    ch->setObjectName(QStringLiteral("ChComple_") + QString::number(i));
    ch->setGeometry((i / filas) * kAnchoMotivo, (i % filas) * kFilaMotivo, kAnchoMotivo, kFilaMotivo);
    FijarColorTexto(*ch, ColorTexto);
    ch->installEventFilter(this);
  }
  marco->setWidget(motivos);
}

bool Pendientes::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto->objectName().startsWith(QLatin1String("ChComple_"))) {
    if (evento->type() == QEvent::FocusIn) {
      if (QWidget* ls = ControlDe(*this, QStringLiteral("LsCmp"))) ls->hide();
      if (QWidget* info = ControlDe(*this, QStringLiteral("ImInfo"))) info->hide();
      if (auto* ayuda = qobject_cast<QLabel*>(ControlDe(*this, QStringLiteral("LbAyuda")))) ayuda->clear();
    } else if (evento->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(evento);
      int tecla = k->key();
      ChComple_KeyDown(tecla, k->modifiers());
      if (tecla == 0) return true;
    }
    return false;
  }
  return FormularioSeccionMnt::eventFilter(objeto, evento);
}

void Pendientes::ChComple_KeyDown(int& tecla, Qt::KeyboardModifiers estado) {
  if (tecla == Qt::Key_Escape) {
    tecla = 0;
    if (!GrabarAntesDeSalir(*this, Rs())) done(QDialog::Rejected);
    return;
  }
  TeclaMoverFoco(*this, tecla, estado);
}

void Pendientes::MarcaDe_HayMasImportes() {
  bool hay = false;
  for (int i : kCamposMasDatosPendientes)
    if (const QLineEdit* c = Cmp(i))
      hay = hay || NumeroTecleado(QStringLiteral("0") + c->text().trimmed()).value_or(Currency()) != Currency();
  if (QWidget* lb = ControlDe(*this, QStringLiteral("LbHayImportes"))) lb->setVisible(hay);
}

void Pendientes::ImSel_Click() {
  PunteroEspera();
  MasDatosPendientes dialogo(*this);
  MostrarDetalle(dialogo);
  PunteroNormal();
  MarcaDe_HayMasImportes();
}

void Pendientes::Lb_Click(int) { ImSel_Click(); }

void Pendientes::LlamarInteresesDemora(int campo) {
  QLineEdit* c = Cmp(campo);
  QLineEdit* ejercicio = Cmp(2);
  if (!c || !ejercicio) return;
  const int ano = (QStringLiteral("0") + ejercicio->text().trimmed()).toInt();
  // The five fiscal years before the edition's.
  const int ultimo = EdicionActual().ejercicio - 1, primero = ultimo - 4;
  if (ano < primero || ano > ultimo) {
    MsgBox(QStringLiteral("El ejercicio para calcular los intereses ha de estar entre el ") + QString::number(primero) +
               QStringLiteral(" y el ") + QString::number(ultimo) + QStringLiteral("."),
           mb::Informacion, QStringLiteral("Información"));
    if (ejercicio->isEnabled()) ejercicio->setFocus();
    return;
  }
  PunteroEspera();
  const QColor antes = ColorFondoDe(*c);
  FijarColorFondo(*c, ColorCampoMarcado);
  CalculadoraInteresesDemora calculadora(*this, ano);
  MostrarModal(calculadora);
  FijarColorFondo(*c, antes);
  c->setFocus();
  PunteroNormal();
}

MasDatosPendientes::MasDatosPendientes(QWidget& pendientes)
    : DialogoDetalle(QStringLiteral("MasDatosPendientes"), QStringLiteral("Datos adicionales de importes a compensar"),
                     pendientes) {
  constexpr int kAlto = 22, kFila = 28, kEtiqueta = 240;
  for (const CampoDialogo& c : kDialogo) {
    // The regularisations stand apart, under their group's caption.
    const int y = 10 + c.indice * kFila + (c.indice >= 6 ? kFila : 0);
    CrearCampo(c.indice, QRect(8 + kEtiqueta + 6, y, 110, kAlto), QString::fromUtf8(c.rotulo), kEtiqueta);
    Copiar(c.indice, kCamposMasDatosPendientes[c.indice]);
  }
  auto* grupo = new QLabel(QStringLiteral("Regularizaciones descendientes/ascendientes sin derecho a mínímos"), this);
  grupo->setObjectName(QStringLiteral("LbGrupo"));
  grupo->setGeometry(8, 10 + 6 * kFila, 400, kAlto);
  Ajustar(420, 10 + 9 * kFila + 6);
}

void MasDatosPendientes::DefinirCampos() {
  for (const CampoDialogo& c : kDialogo)
    DefinirCampo(*this, c.indice, c.indice, QString::fromLatin1(c.columna), QStringLiteral("D1102"), QStringLiteral("@"));
}

QList<ReglaValidacion> Pendientes::ReglasValidacion() const { return ReglasPendientes(); }

namespace {

// Reasons for a supplementary return, one check box each.
QString ColumnaComplementaria(int i) {
  return i == 16 ? QStringLiteral("IComplementariaPatrimonio") : QStringLiteral("ComplementariaC") + QString::number(107 + i);
}

// A reason's check box, nothing for one the form lacks.
QAbstractButton* Motivo(QWidget& f, int i) {
  return qobject_cast<QAbstractButton*>(ControlDe(f, QStringLiteral("ChComple"), i));
}

}  // namespace

void Pendientes::GrabarDerivados(jet::Recordset& rs, PasosGrabar& pasos) {
  for (int i = 0; i <= 16; ++i) {
    const QAbstractButton* ch = Motivo(*this, i);
    pasos.Asignar(rs, ColumnaComplementaria(i), ch && ch->isChecked() ? QStringLiteral("Sí") : QStringLiteral("No"));
  }
}

void Pendientes::MostrarExtra(jet::Recordset& rs) {
  for (int i = 0; i <= 16; ++i)
    if (QAbstractButton* ch = Motivo(*this, i)) {
      try {
        ch->setChecked(rs.Field(ColumnaComplementaria(i)).Texto() == QStringLiteral("Sí"));
      } catch (const std::exception&) {
      }
    }
  MarcaDe_HayMasImportes();
}

}  // namespace vex
