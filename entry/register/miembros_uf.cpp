#include "entry/register/miembros_uf.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVariant>

#include "editions/edicion.h"
#include "entry/engine/campos.h"
#include "entry/engine/edicion_campo.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/entrada_abierta.h"
#include "entry/engine/registro_mnt.h"
#include "entry/engine/secciones.h"
#include "entry/engine/validacion.h"
#include "entry/register/entrada_datos.h"
#include "entry/register/mas_datos.h"
#include "entry/register/selectores.h"
#include "platform/base/texto_es.h"
#include "platform/jet/dao.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/consultas.h"
#include "shell/errores.h"
#include "shell/menu_iconos.h"
#include "shell/colores.h"
#include "shell/nif_banco.h"

namespace vex {

namespace {

const QString kInformacion = QStringLiteral("Información");

// A picture that answers a click.
class Imagen : public QLabel {
 public:
  Imagen(const QString& nombre, QWidget* padre, std::function<void()> alPulsar)
      : QLabel(padre), alPulsar_(std::move(alPulsar)) {
    setObjectName(nombre);
    setCursor(Qt::PointingHandCursor);
  }
  void AlPasar(std::function<void()> alPasar) {
    alPasar_ = std::move(alPasar);
    setMouseTracking(bool(alPasar_));
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && alPulsar_) alPulsar_();
    QLabel::mouseReleaseEvent(e);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (alPasar_) alPasar_();
    QLabel::mouseMoveEvent(e);
  }

 private:
  std::function<void()> alPulsar_, alPasar_;
};

// Captions of the fields, by index.
const char* const kTitulos[98] = {
    "NIF", "1er apellido", "2º apellido", "Nombre", "Parentesco", "F. nacimiento", "Discapacidad %",
    "Convivencia", "Filiación", "Otra filiación", "Teléfono", "Entidad", "Oficina", "D.C.", "Cuenta", "Tipo vía",
    "Domicilio", "Número", "Escalera", "Piso", "Puerta", "C. postal", "Población", "Cód. municipio", "Provincia",
    "Domicilia 2º pago", "Renta propia", "Fracciona pago", "Imprime patrim.", "Iglesia", "Calcular",
    "Cambio domicilio", "Ayuda 3ª persona", "F. adopción", nullptr, "Sexo", "Validez NIF", "Material escolar",
    "F. fallecimiento", "Otros datos dom.", "Domicilia pago", "Presenta patrim.", "Móvil", "Guarderías",
    "Residente UE", "Municipio", nullptr, nullptr, nullptr, nullptr, "País extranjero", nullptr, nullptr,
    "Riesgo despobl.", "País UE", "Tributa patrim.", "Tipo numeración", "Bloque", "Portal", "Calificador",
    "Discap. psíquica", "Periodo impositivo", "NIF otro padre", "Otro progenitor", "IBAN", "Inicio discapac.",
    "Fin discapac.", "NIF cedente 1", "NIF cedente 2", "NIF cedente 3", "NIF beneficiario", "Ded. discapacidad",
    "Ded. anticipada", "Forzar declarante", "Forzar cónyuge", "NIF permanente", "Mes inicio matrim.",
    "Mes final matrim.", "Aplica ded. cónyuge", "Sexo otro progen.", "Normativa estatal", "Ded. por otro",
    "No contribuyente", "NIF guardería", "Guardería ene", "Guardería feb", "Guardería mar", "Guardería abr",
    "Guardería may", "Guardería jun", "Guardería jul", "Guardería ago", "Guardería sep", "Guardería oct",
    "Guardería nov", "Guardería dic", nullptr, "Gastos aplicados"};

// The labels that follow the relationship, with the field each one heads.
const struct {
  int etiqueta, campo;
  const char* titulo;
} kEtiquetasParentesco[] = {
    {30, 34, "Rentas anuales"}, {41, 46, "Nº meses"},        {43, 47, "Nº meses"},
    {45, 48, "Anticipado"},     {46, 49, "Guarderías"},      {64, 51, "Ded. maternidad"},
    {65, 52, "Aplica deducción al"}, {69, 96, "Ded. guarderías"},
};

// The maternity and nursery fields that only a child has, with the value they get otherwise.
const struct {
  int etiqueta, campo;
  const char* valor;
} kSoloHijos[] = {{45, 48, "0,00"}, {43, 47, "0"},           {46, 49, "0,00"}, {41, 46, "0"},
                  {64, 51, "0,00"}, {65, 52, "Declarante"}, {69, 96, "0,00"}};

constexpr int kFilas = 20, kAnchoColumna = 166, kAltoFila = 18, kArriba = 94;

QString Texto(const QWidget& f, int i) {
  const QLineEdit* c = Cmp(f, i);
  return c ? c->text() : QString();
}

void Escribir(QWidget& f, int i, const QString& texto) {
  if (QLineEdit* c = Cmp(f, i)) FijarTexto(*c, texto);
}

void Habilitar(QWidget& f, const QString& control, bool si) {
  if (QWidget* w = ControlDe(f, control)) w->setEnabled(si);
}

void Enfocar(QWidget& f, int i) {
  if (QLineEdit* c = Cmp(f, i); c && c->isEnabled()) c->setFocus();
}


std::optional<QDate> FechaDe(const QString& texto) {
  return texto.trimmed().isEmpty() ? std::nullopt : FechaDesdeTexto(texto.trimmed());
}

// A non-empty text that is no date, tested as it stands.
void FechaSinReescribir(Validacion& v, int i) {
  if (!v.Vacio(i) && !FechaValida(v.Texto(i))) v.Fallo(i, MsgFechaIncorrecta(v.Rotulo(i)));
}

QList<ReglaValidacion> Reglas() {
  const Currency cero;
  return {
      [](Validacion& v) {
        for (const auto& [i, quien] : {std::pair{0, "del miembro"}, std::pair{62, "del otro progenitor"}})
          if (!v.Vacio(i) && !NifCorrecto(v.Texto(i)))
            v.Fallo(i, QStringLiteral("El NIF ") + QString::fromLatin1(quien) + QStringLiteral(" (") + v.Recortado(i) +
                           QStringLiteral(") es incorrecto."));
      },
      [](Validacion& v) {
        if (v.Vacio(1)) v.Fallo(1, QStringLiteral("Se ha de informar el primer apellido."));
      },
      [](Validacion& v) {
        if (v.Vacio(3)) v.Fallo(3, QStringLiteral("Se ha de informar el nombre."));
      },
      [](Validacion& v) {
        if (!v.Vacio(5) && !FechaValida(v.Texto(5))) v.Fallo(5, MsgFechaIncorrecta(v.Rotulo(5)));
        else if (v.Vacio(5) && v.Vacio(33)) v.Fallo(5, QStringLiteral("Se ha de informar la fecha de nacimiento."));
      },
      [](Validacion& v) { FechaSinReescribir(v, 38); },
      [](Validacion& v) { FechaSinReescribir(v, 33); },
      [cero](Validacion& v) {
        if (v.Importe(43) > cero && v.Importe(46) > Currency(12))
          v.Fallo(46, QStringLiteral("El nùmero de meses no puede ser mayor de 12."));
      },
      [](Validacion& v) {
        if (!v.Vacio(62) && v.Entero(7) < 2)
          v.Fallo(7, QStringLiteral("Debe indicar el número de personas que conviven con el hijo ya que ha informado "
                                    "datos en el otro progenitor."));
      },
      [](Validacion& v) {
        const QString estadoCivil = CampoEntrada(v.Formulario(), 30).trimmed();
        if (estadoCivil == QStringLiteral("Pareja de hecho") &&
            v.Recortado(9) != QStringLiteral("Hijo sin mediar matrimonio(pareja de hecho)") && v.Vacio(8))
          v.Fallo(9, QStringLiteral("Si el estado civil es pareja de echo el campo otra filiación a de ser 'hijo sin "
                                    "mediar matrimonio'."));
      },
      [](Validacion& v) {
        if (!v.Vacio(63) && v.Vacio(79)) v.Fallo(79, QStringLiteral("Debe informar el sexo del otro progenitor"));
      },
      [](Validacion& v) {
        const auto nacimiento = FechaDe(v.Texto(5));
        if (v.Recortado(9) == QStringLiteral("Hijo incapacitado mayor de edad") && nacimiento &&
            EdicionActual().ejercicio - nacimiento->year() < 18)
          v.Fallo(9, QStringLiteral("El hijo informado no es mayor de edad."));
      },
      [cero](Validacion& v) {
        const auto referencia = FechaDe(v.Vacio(33) ? v.Texto(5) : v.Texto(33));
        if (v.Importe(51) > cero && referencia && EdicionActual().campana - referencia->year() > 4)
          v.Fallo(51, QStringLiteral("Si el hijo es mayor de 4 años no se puede aplicar la deducción por "
                                     "Maternidad/Guarderías."));
      },
      [](Validacion& v) { v.ComprobarTipoVia(15); },
      [](Validacion& v) {
        if (!v.Vacio(56)) v.ComprobarTipoNumeracion(56, false);
      },
      [](Validacion& v) { v.ComprobarPeriodoImpositivo(61); },
      [](Validacion& v) {
        const QString p = v.Recortado(4).toUpper();
        if ((p == QStringLiteral("PADRE") || p == QStringLiteral("MADRE")) && v.Vacio(8))
          v.Fallo(8, QStringLiteral("El campo Filiación debe estar informado sí el parentesto es Padre o Madre."));
      },
      [](Validacion& v) { v.OrdenarCuentaBancaria(11, 12, 13, 14, 64); },
      [](Validacion& v) {
        const auto nacimiento = FechaDe(v.Texto(5));
        if (v.CodigoLista(26).trimmed().left(1) != QStringLiteral(".") && nacimiento &&
            EdicionActual().ejercicio - nacimiento->year() > 17 && v.Entero(6) < 33)
          v.Fallo(6, 5,
                  QStringLiteral("El hijo es mayor de edad y no puede realizar la renta en esta unidad familiar. Debe "
                                 "tratarlo como otro contribuyente."));
      },
      [](Validacion& v) {
        if (v.Vacio(63) && !v.Vacio(79)) v.Fallo(79, QStringLiteral("El sexo no debe estar informado"));
      },
      // Not a refusal: a changed member about to be stored whose degree gives the family
      // deduction, which the calculation counts from the start date of the disability dialog.
      [](Validacion& v) {
        if (!v.Mensaje().isEmpty() || !RegistroModificado(v.Formulario()) || v.Entero(6) < 33 || !v.Vacio(65))
          return;
        const QString parentesco = v.Recortado(4);
        if (parentesco == QStringLiteral("Cónyuge")) return;
        const bool descendiente =
            parentesco.startsWith(u'H') || parentesco.startsWith(u'N') || parentesco.startsWith(u'O');
        QString texto = QStringLiteral("Para que se calcule la deducción por ") +
                        (descendiente ? QStringLiteral("descendiente") : QStringLiteral("ascendiente")) +
                        QStringLiteral(" con discapacidad de ") + (v.Recortado(3) + u' ' + v.Recortado(1)).trimmed() +
                        QStringLiteral(" informe la \"Fecha inicio\" en los datos adicionales de la discapacidad.");
        if (v.Vacio(0)) texto += QStringLiteral("\nPara rellenarlos es obligatorio tener el NIF informado.");
        MsgBox(texto, mb::Informacion, kInformacion);
      },
  };
}

}  // namespace

MiembrosUF::MiembrosUF(PuertoMiembrosUF& puerto, PuertoMnt& mnt)
    : FormularioMnt(mnt, QStringLiteral("MiembrosUF"), QStringLiteral("MiembrosUF"),
                    QStringLiteral("Miembros de la Unidad Familiar")),
      puerto_(puerto) {
  FijarIndiceSeccion(QStringLiteral("0"));
  // In the order the members were entered: the NIF's index would put a child without one first.
  FijarOrden(QStringLiteral("Contador"));
  CrearDisposicion();
  comunidad_ = CampoEntrada(Mnt(), 29);
  // The nursery expenses are a deduction of community 07 only.
  if (QWidget* im = ControlDe(*this, QStringLiteral("ImSel2"), 0)) im->setVisible(comunidad_ == QStringLiteral("07"));
}

void MiembrosUF::CrearDisposicion() {
  auto sitio = [](int i) {
    return QPoint(8 + (i / kFilas) * kAnchoColumna, kArriba + (i % kFilas) * kAltoFila);
  };
  QFont pequena = font();
  pequena.setPointSize(7);
  auto etiqueta = [&](const QString& nombre, const QString& titulo, const QPoint& p) {
    auto* lb = new QLabel(titulo, this);
    lb->setObjectName(nombre);
    lb->setFont(pequena);
    lb->setGeometry(p.x(), p.y(), 70, kAltoFila - 2);
    return lb;
  };
  for (int i = 0; i < 98; ++i) {
    const QPoint p = sitio(i);
    CrearCampo(i, QRect(p.x() + 72, p.y(), 72, kAltoFila - 2));
    if (kTitulos[i]) etiqueta(QStringLiteral("LbCampo_") + QString::number(i), QString::fromUtf8(kTitulos[i]), p);
  }
  for (const auto& e : kEtiquetasParentesco)
    etiqueta(QStringLiteral("Lb_") + QString::number(e.etiqueta), QString::fromUtf8(e.titulo), sitio(e.campo));
  auto* grupo = new QLabel(QStringLiteral("Deducción Maternidad/Guarderías"), this);
  grupo->setObjectName(QStringLiteral("Lb_42"));
  grupo->setGeometry(8 + 2 * kAnchoColumna, kArriba - 18, 2 * kAnchoColumna, 16);

  const MenuConIconos& iconos = MenuIconos();
  const int tema = std::clamp(TemaColor, 0, 3);
  auto imagen = [&](const QString& nombre, const QPixmap& dibujo, int junto, std::function<void()> accion) {
    auto* im = new Imagen(nombre, this, std::move(accion));
    im->setPixmap(dibujo);
    im->setScaledContents(true);
    if (junto >= 0) {
      const QRect g = Cmp(junto)->geometry();
      im->setGeometry(g.right() + 3, g.y(), kAltoFila - 2, kAltoFila - 2);
    } else {
      im->setGeometry(0, 0, kAltoFila - 2, kAltoFila - 2);
    }
    return im;
  };
  CamposConSelector({15, 22, 23, 54}, {15, 22, 23});
  CamposNif({0, 62});
  imagen(QStringLiteral("ImSel"), iconos.ImMasDatos[tema], 6, [this] { ImSel_Click(); })
      ->setToolTip(QStringLiteral(" Datos adicionales de la discapacidad "));
  Imagen* cot = imagen(QStringLiteral("ImCot"), iconos.ImMasDatos[tema], 51, [this] { ImCot_Click(); });
  cot->setToolTip(QStringLiteral(" Deducción por maternidad "));
  if (puerto_.CotizacionesMiembroDisponible()) {
    cot->setToolTip(QStringLiteral(" Cotizaciones "));
    cot->AlPasar([this] { ImCot_MouseMove(); });
    // Its caption on the group heading's line, clear of the heading's text.
    auto* lb = new Imagen(QStringLiteral("LbCot"), this, [this] { ImCot_Click(); });
    lb->setText(QStringLiteral("Cotizaciones"));
    lb->setGeometry(8 + 3 * kAnchoColumna + 60, kArriba - 18, 90, 16);
  }
  imagen(QStringLiteral("ImGuar"), iconos.ImMasDatos[tema], 49, [this] { ImGuar_Click(); })
      ->setToolTip(QStringLiteral(" Incremento por gastos de guardería "));
  imagen(QStringLiteral("ImSel2_0"), iconos.ImMasDatos[tema], 43, [this] { ImSel2_Click(0); })
      ->setToolTip(QStringLiteral(" Gastos en guarderías "));
}

void MiembrosUF::Cmp_Change(int indice) {
  if (indice != 4) return;
  const QString inicial = Texto(*this, 4).left(1).toUpper();
  const bool conyuge = inicial == QStringLiteral("C");
  Habilitar(*this, QStringLiteral("Lb_30"), !conyuge);
  if (QLineEdit* rentas = Cmp(34)) {
    rentas->setEnabled(!conyuge);
    if (conyuge) FijarTexto(*rentas, QStringLiteral("0,00"));
  }
  const bool hijo = inicial == QStringLiteral("H");
  Habilitar(*this, QStringLiteral("Lb_42"), hijo);
  for (const auto& k : kSoloHijos) {
    Habilitar(*this, QStringLiteral("Lb_") + QString::number(k.etiqueta), hijo);
    if (QLineEdit* c = Cmp(k.campo)) {
      c->setEnabled(hijo);
      if (!hijo) FijarTexto(*c, QString::fromUtf8(k.valor));
    }
  }
  // The contributions button is for every member; the maternity picture for a child only.
  const bool cotizaciones = puerto_.CotizacionesMiembroDisponible();
  for (const char* im : {"ImCot", "ImGuar"})
    if (QWidget* w = ControlDe(*this, QString::fromLatin1(im)); w && !(cotizaciones && w->objectName() == QLatin1String("ImCot")))
      w->setVisible(hijo);
}

void MiembrosUF::Cmp_LostFocus(int indice) {
  FormularioMnt::Cmp_LostFocus(indice);
  if (QLineEdit* c = Cmp(indice); c && indice == 23) MunicipioTecleado(*c, QStringLiteral("FAM"));
}

void MiembrosUF::Cmp_KeyPress(int indice, int& caracter) {
  constexpr int kIntro = 13;
  if (indice == 43 && comunidad_ == QStringLiteral("07")) {
    if (caracter != kIntro) {
      caracter = 0;
      ImSel2_Click(0);
    }
    return;
  }
  // The nursery months and expenses come from the nursery deduction form only.
  if (indice == 46 || indice == 49) {
    if (caracter != kIntro) {
      caracter = 0;
      ImGuar_Click();
    }
    return;
  }
  FormularioMnt::Cmp_KeyPress(indice, caracter);
}

void MiembrosUF::ImBrw_Click() {
  const QWidget* brw = ControlDe(*this, QStringLiteral("ImBrw"));
  if (!brw) return;
  const int indice = brw->property("Tag").toString().toInt();
  PunteroEspera();
  switch (indice) {
    case 15: puerto_.TipoDeVia(*this, QStringLiteral("UF")); break;
    case 22:
    case 23:
      if (const auto municipio = puerto_.TipoMuni(*this, Texto(*this, indice)))
        PonerMunicipio(*this, QStringLiteral("FAM"), *municipio);
      break;
    case 54: puerto_.TipoPais(*this, QStringLiteral("UE")); break;
    default: break;
  }
  PunteroNormal();
}

void MiembrosUF::ImSel_Click() {
  if (Texto(*this, 0).trimmed().isEmpty()) {
    MsgBox(QStringLiteral("Para rellenar los datos adicionales es obligatorio tener el NIF informado."),
           mb::Informacion, kInformacion);
    Enfocar(*this, 0);
    return;
  }
  if (Texto(*this, 4) == QStringLiteral("Cónyuge")) {
    MasDatosGradoMinConyuge d(*this, QStringLiteral("Otros"), puerto_);
    MostrarDetalle(d);
    return;
  }
  MasDatosGradoMin d(*this);
  MostrarDetalle(d, Cmp(6));
  Enfocar(*this, 6);
}

void MiembrosUF::ImSel2_Click(int indice) {
  if (indice != 0) return;
  MasDatosUF_Guarderias d(*this);
  MostrarDetalle(d, Cmp(43));
  Enfocar(*this, 43);
}

bool MiembrosUF::ConyugeParaDeduccion() {
  if (!Texto(*this, 52).startsWith(QLatin1Char('C'))) return true;
  QString nif, apellido1, apellido2, nombre, validez, sexo;
  if (ExisteConyuge(CodigoContribuyente(), nif, apellido1, apellido2, nombre, validez, sexo)) return true;
  MsgBox(QStringLiteral("No existe Cónyuge pada poder aplicar esta deducción."), mb::Informacion, kInformacion);
  return false;
}

bool MiembrosUF::ExisteConyugeHijos() {
  bool hay = false;
  const std::optional<int> r = EjecutarReintentando(
      windowTitle(), QStringLiteral("ExisteConyugeHijos%()"),
      [&] {
        jet::Recordset rs = BDRenta.OpenRecordset(
            QStringLiteral("SELECT Contador FROM MiembrosUF WHERE Codigo = ? AND (Parentesco = ? OR Parentesco = ?)"),
            jet::dbOpenSnapshot, 0, {CodigoContribuyente(), QStringLiteral("Cónyuge"), QStringLiteral("Hijo/a")});
        hay = !rs.Eof();
      },
      QStringLiteral("MiembrosUF"));
  return !r && hay;
}

// Saves the member and opens the contribution form of the deduction for who applies it.
void MiembrosUF::AbrirContribucion(Contribucion forma, const QString& deduccion) {
  if (!RegGrabar(*this, Rs())) return;
  if (!ExisteConyugeHijos()) {
    MsgBox(QStringLiteral("No se permite informar Cotizaciones porque no existe ningún miembro de\n"
                          "la Unidad Familiar que su parentesco sea 'Cónyuge' o 'Hijo/a'."),
           mb::Informacion, kInformacion);
    return;
  }
  const QString quien = Texto(*this, 52);
  if (quien.trimmed().isEmpty()) {
    MsgBox(QStringLiteral("Se ha de informar a quién se le aplica la deducción por ") + deduccion + u'.',
           mb::Informacion, kInformacion);
    Enfocar(*this, 52);
    return;
  }
  PunteroEspera();
  (puerto_.*forma)(*this, quien);
  PunteroNormal();
}

void MiembrosUF::Cmp_KeyDown(int indice, int& tecla, Qt::KeyboardModifiers estado) {
  if (tecla == Qt::Key_F4 && indice == 10) puerto_.MarcarTelefono(Texto(*this, 10));
  FormularioMnt::Cmp_KeyDown(indice, tecla, estado);
}

void MiembrosUF::ImCot_MouseMove() {
  if (QWidget* im = ControlDe(*this, QStringLiteral("ImCot"))) SituarShOp(*im);
}

void MiembrosUF::ImCot_Click() {
  if (puerto_.CotizacionesMiembroDisponible()) {
    puerto_.CotizacionesMiembro(*this);
    return;
  }
  const QLineEdit* deduccion = Cmp(51);
  if (!deduccion || !deduccion->isEnabled()) return;
  if (!ConyugeParaDeduccion()) return;
  AbrirContribucion(&PuertoMiembrosUF::CotizacionesMat, QStringLiteral("maternidad"));
}

void MiembrosUF::ImGuar_Click() {
  const QLineEdit* guarderias = Cmp(49);
  if (!guarderias || !guarderias->isEnabled()) return;
  if (!ConyugeParaDeduccion()) return;
  const QString adopcion = Texto(*this, 33).trimmed();
  const QString fecha = adopcion.isEmpty() ? Texto(*this, 5).trimmed() : adopcion;
  if (const auto d = FechaDe(fecha); d && EdicionActual().campana - d->year() > 4) {
    MsgBox(QStringLiteral("Si el hijo es mayor de 4 años no se puede aplicar esta deducción."), mb::Informacion,
           kInformacion);
    Enfocar(*this, 5);
    Escribir(*this, 46, QStringLiteral("0"));
    Escribir(*this, 49, QStringLiteral("0"));
    return;
  }
  AbrirContribucion(&PuertoMiembrosUF::CotizacionesGuar, QStringLiteral("guarderías"));
}

void QuienAplicaMaternidad(QWidget& f) {
  if (Texto(f, 4).left(1).toUpper() != QStringLiteral("H") || !Texto(f, 52).trimmed().isEmpty()) return;
  const QString declarante = CampoEntrada(f, 55);
  QString conyuge;
  {
    QString nif, apellido1, apellido2, nombre, validez, sexo;
    if (ExisteConyuge(CampoEntrada(f, 0), nif, apellido1, apellido2, nombre, validez, sexo)) conyuge = sexo.mid(2);
  }
  auto mujer = [](const QString& s) { return s.left(1).toUpper() == QStringLiteral("M"); };
  if (declarante == conyuge || mujer(declarante)) Escribir(f, 52, QStringLiteral("Declarante"));
  else if (mujer(conyuge)) Escribir(f, 52, QStringLiteral("Cónyuge"));
}

QList<ReglaValidacion> MiembrosUF::ReglasValidacion() const { return Reglas(); }

void MiembrosUF::MostrarExtra(jet::Recordset&) { QuienAplicaMaternidad(*this); }

void MasDatosEntradaDatos(QWidget& entrada, PuertoMiembrosUF& puerto, const QString& dialogo, const QString& origen) {
  if (dialogo == QLatin1String("MasDatosFamiliaNum")) {
    MasDatosFamiliaNum d(entrada, puerto);
    MostrarDetalle(d);
  } else if (dialogo == QLatin1String("MasDatosGradoMinConyuge")) {
    MasDatosGradoMinConyuge d(entrada, origen, puerto);
    MostrarDetalle(d);
  }
}

}  // namespace vex
