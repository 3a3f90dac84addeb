/*
 * Lays out the capital-gains form in four columns, checks its row and leaves some amounts to two
 * dialogs instead of typing. A key on a subsidy field or on the amount pending collection opens
 * the matching dialog, which copies form fields, several of them hidden. The pending total is then
 * summed again from its hidden parts. The five subsidy fields share one set of hidden year, total
 * and rest, so a record may hold only one subsidy; both AbrirSubvencion and a validation rule keep
 * to that. Field changes also decide whether the second holder can be edited, except while the
 * LbVEX tag is "0".
 */
#include "entry/sections/increpat.h"

#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <vector>

#include "editions/edicion.h"
#include "entry/engine/campos.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/registro_mnt.h"
#include "entry/engine/validacion.h"
#include "entry/sections/informe_ganancia.h"
#include "platform/base/texto_es.h"
#include "platform/ui/ajuste.h"
#include "platform/ui/mensajes.h"
#include "shell/colores.h"
#include "shell/crear_datos.h"
#include "shell/etiqueta_pulsable.h"
#include "shell/menu_iconos.h"
#include "shell/procesos.h"

namespace vex {

namespace {

// Four columns; a caption too long for its column takes two lines (and two rows).
constexpr int kPaso = 20, kAltoLinea = 19;
// Leaves room for the last column, which ends at 858 + 166 + 6 + 80 = 1110.
constexpr int kAnchoFormulario = 1160;

// One line of a column: a group heading (campo < 0) or a field with its caption.
struct Linea {
  // Below zero for a heading, which has no field and takes its label number from a separate list.
  int campo;
  const char* texto;
};

// One column of the layout in pixels: left edge, caption width and field width, with six more
// pixels between the two. The list only refers to entries written in the constructor's local
// table, so a Columna must not outlive that table.
struct Columna {
  int x, rotulo, campo;
  std::initializer_list<Linea> lineas;
};

// Compared with trimmed field text, so the accent and the capital matter.
const QString kSi = QStringLiteral("Sí");

EtiquetaPulsable* NuevaPulsable(const QString& nombre, const QString& texto, QWidget* padre,
                                std::function<void()> alPulsar) {
  auto* l = new EtiquetaPulsable(texto, padre);
  l->setObjectName(nombre);
  l->alPulsar = std::move(alPulsar);
  return l;
}

Currency ImporteDe(const QLineEdit* c) {
  if (!c) return Currency();
  // The leading zero turns a blank field into "0" and leaves a plain number unchanged in value:
  // "125" is read as "0125". Text that still cannot be read counts as zero, like a missing field.
  return NumeroTecleado(QStringLiteral("0") + c->text().trimmed()).value_or(Currency());
}

// toInt reads in base ten, so the added zero does no harm: "2022" becomes "02022" and gives 2022.
// Blank or non-numeric text gives 0, which the callers take as no year.
int AnoDe(const QLineEdit* c) { return c ? (QStringLiteral("0") + c->text().trimmed()).toInt() : 0; }

int Ejercicio() { return EdicionActual().ejercicio; }

// The subsidy each field holds, as the dialog names it.
QString TipoSubvencion(int campo) {
  switch (campo) {
    case 6: return QStringLiteral("Ayudas al Patrimonio Histórico");
    case 11: return QStringLiteral("Subvenciones por adquisición de vivienda");
    case 45: return QStringLiteral("Subvenciones vivienda protección oficial");
    case 48: return QStringLiteral("Otras ayudas públicas");
    case 61: return QStringLiteral("Ayudas a jóvenes agricultores");
    default: return {};
  }
}

bool EsSubvencion(int indice) {
  return std::find(std::begin(IncrePat::kSubvenciones), std::end(IncrePat::kSubvenciones), indice) !=
         std::end(IncrePat::kSubvenciones);
}

// The first character of the list code of a list field.
QChar Clave(const Validacion& v, int i) {
  // A field without a code gives a null character, which equals none of the codes the rules
  // compare, so those rules simply do not apply.
  const QString c = v.CodigoLista(i);
  return c.isEmpty() ? QChar() : c.at(0);
}

// The year of a valid date, 0 for an empty or invalid one.
int AnoFecha(const Validacion& v, int i) {
  const QString t = v.Recortado(i);
  if (t.isEmpty() || !FechaValida(t)) return 0;
  const std::optional<QDate> f = FechaDesdeTexto(t);
  return f ? f->year() : 0;
}

QList<ReglaValidacion> ReglasIncrePat() {
  // The rules are kept after this function returns, so those that use this text capture it by
  // value.
  const QString negativos = QStringLiteral("No se permiten importes negativos en este campo. ");
  return QList<ReglaValidacion>(
      {[](Validacion& v) {
         if (v.Vacio(0)) v.Fallo(0, QStringLiteral("Indicar el nombre de la entidad."));
       },
       [](Validacion& v) { v.TopePorcentaje(4); },
       [](Validacion& v) { v.ComprobarFecha(8); },
       [](Validacion& v) { v.ComprobarFecha(9); },
       [](Validacion& v) {
         // The same condition under which SegundoTitular locks the second holder, which leaves
         // field 2 as the place for a holder.
         if (v.Importe(4) > Currency() && v.Recortado(28) == kSi && v.Vacio(2))
           v.Fallo(2, QStringLiteral("En atribución de rentas se ha de informar un titular."));
       },
       [](Validacion& v) {
         // This rule and the next tie the cadastral reference to its situation from both sides.
         // Situations 1 and 2 require a reference, and any reference requires a situation; another
         // situation may stand without a reference.
         const QChar s = Clave(v, 31);
         if ((s == u'1' || s == u'2') && v.Vacio(30)) {
           v.Fallo(30, QStringLiteral("Informar la referencia catastral."));
           v.Terminar();
         }
       },
       [](Validacion& v) {
         if (!v.Vacio(30) && v.Vacio(31)) {
           v.Fallo(31, QStringLiteral("Debe informar la situación de la referencia catastral."));
           v.Terminar();
         }
       },
       [](Validacion& v) {
         const int ano = AnoFecha(v, 8);
         // Applies to class 1 with the reduction requested and an acquisition dated up to 1994:
         // 1990 requires an amount in field 33, 1995 does not. The lower limit of 1 keeps out the
         // 0 that AnoFecha returns for a missing or invalid date.
         if (v.Recortado(32) == kSi && v.Importe(33) == Currency() && Clave(v, 1) == u'1' && ano >= 1 && ano <= 1994)
           v.Fallo(33, QStringLiteral("Si quiere aplicar la reducción DT9 debe informar el valor de las acciones en "
                                      "el IP de 2005."));
       },
       [](Validacion& v) {
         const QChar c = Clave(v, 1);
         if ((c == u'2' || c == u'5') && v.Vacio(31))
           v.Fallo(31, QStringLiteral("En bienes inmuebles debe informar la situación de la referencia catastral."));
       },
       [](Validacion& v) {
         const QChar c = Clave(v, 1);
         if ((c == u'2' || c == u'V') && (v.Vacio(9) || v.Vacio(8)))
           v.Fallo(9, QStringLiteral("Las fechas de adquisición y transmisisón deben estar informadas."));
       },
       [](Validacion& v) {
         if (v.Importe(12) > Currency() && Clave(v, 1) == u'1')
           v.Fallo(12, QStringLiteral("En acciones cotizadas no se han de informar retenciones."));
       },
       [](Validacion& v) {
         // Searches the text for a minus sign and not the amount for a negative value, so even
         // "-0" is refused.
         if (v.Texto(34).contains(u'-'))
           v.Fallo(34, QStringLiteral("No se permiten importes negativos en este campo. Se deben informar en el campo "
                                      " 'Otras pérdidas'  "));
       },
       [negativos](Validacion& v) {
         if (v.Texto(36).contains(u'-')) v.Fallo(36, negativos);
       },
       [negativos](Validacion& v) {
         if (v.Texto(44).contains(u'-')) v.Fallo(44, negativos);
       },
       [](Validacion& v) {
         // Counts the subsidies above zero and remembers the first in the order of kSubvenciones,
         // which is the one marked when a second turns up. A single subsidy passes whatever its
         // field.
         int primero = -1, cuantos = 0;
         for (int i : IncrePat::kSubvenciones)
           if (v.Importe(i) > Currency()) {
             if (primero < 0) primero = i;
             ++cuantos;
           }
         if (cuantos > 1) v.Fallo(primero, QStringLiteral("Sólo puede estar informado un importe de Subvenciones/Ayuda."));
       },
       [](Validacion& v) {
         // Leaves at once for the other kinds of transfer. For L, the two amounts are tested
         // separately, so both can be reported.
         if (Clave(v, 62) != u'L') return;
         if (v.Importe(15) > Currency())
           v.Fallo(15, QStringLiteral("Si la transmisión es Lucrativa no se permite importe en el valor comprometido a "
                                      "reinvertir. "));
         if (v.Importe(10) > Currency())
           v.Fallo(10, QStringLiteral("Si la transmisión es Lucrativa no se permite importe en el valor de "
                                      "reinversión. "));
       },
       [](Validacion& v) {
         // The two amounts together may not exceed the transfer value less the outstanding loan.
         // With 200000 and 50000 the limit is 150000: 100000 + 50000 passes, 100000 + 60000 fails.
         // When neither amount is above zero the rule is skipped, so a loan larger than the
         // transfer value raises nothing by itself.
         const Currency comprometido = v.Importe(10), reinversion = v.Importe(15);
         if ((comprometido > Currency() || reinversion > Currency()) &&
             comprometido + reinversion > v.Importe(14) - v.Importe(27))
           v.FalloLiteral(10, 10,
                          QStringLiteral("La suma del importe reinvertido a efectos de la exención por reinversión en "
                                         "vivienda habitual no puede exceder de la diferencia entre el valor de "
                                         "transmisión y el préstamo pendiente de amortizar."));
       }});
}

}  // namespace

// Lists the codes that the rules above compare through Clave, under the name of their list: class,
// situation and kind of transfer. A comparison with a new code there needs its entry here. The
// vector is static, so the reference returned stays valid.
const std::vector<CodigoComparado>& CodigosComparadosIncrePat() {
  static const std::vector<CodigoComparado> codigos = {
      {"CLASEPAT", "1"},       {"CLASEPAT", "2"},       {"CLASEPAT", "5"},
      {"CLASEPAT", "V"},       {"SITUACIONCLAVE", "1"}, {"SITUACIONCLAVE", "2"},
      {"TIPOADQUISICIONP", "L"},
  };
  return codigos;
}

// Takes over the report function given by the caller; it may be empty, in which case the report
// label does nothing.
IncrePat::IncrePat(PuertoMnt& puerto, Informe alInforme, QWidget* padre)
    : FormularioSeccionMnt(puerto, 8, QStringLiteral("Ganancias y Pérdidas Patrimoniales"), padre),
      informe_(std::move(alInforme)) {
  // Not "showing a record" from the start, before the table is opened.
  FijarTagDe(*this, QStringLiteral("LbVEX"), QStringLiteral("1"));
  resize(kAnchoFormulario, height());
  auto* titulo = new QLabel(QStringLiteral("Ganancias y Pérdidas Patrimoniales"), this);
  titulo->setObjectName(QStringLiteral("Lb_0"));
  titulo->setGeometry(800, 46, 330, 22);
  titulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  const Columna columnas[] = {
      {8, 152, 94,
       {{-1, "Elemento o activo patrimonial"},
        {0, "Entidad"},
        {60, "NIF"},
        {41, "Id. No Residente"},
        {1, "Clase"},
        {62, "Tipo transmisión"},
        {2, "1r. Titular"},
        {3, "2º Titular"},
        {4, "% Participación"},
        {28, "Atribución de rentas"},
        {26, "Interviene en cálculo"},
        {17, "Aplicar pérdidas"},
        {39, "Imputación temporal"},
        {8, "Fecha adquisición"},
        {9, "Fecha transmisión"},
        {13, "Valor adquisición"},
        {14, "Valor transmisión"},
        {12, "Retención"},
        {27, "Amortización pendiente"}}},
      {262, 206, 92,
       {{29, "Nº de operaciones"},
        {21, "Incremento exento"},
        {16, "Forzar base del ahorro"},
        {67, "Moneda virtual (tipo contraprestación)"},
        {40, "Transmisión vivienda con parentesco"},
        {30, "Referencia catastral"},
        {31, "Situación"},
        {49, "Referencia catastral accesorio 1º"},
        {50, "Referencia catastral accesorio 2º"},
        {32, "Aplica reducción DT 9º"},
        {33, "Acc.Patrimoniales 2005"},
        {-1, "Premios en juegos, concursos y demás"},
        {42, "Clase"},
        {22, "Premios en metálico"},
        {23, "Premios en especie"},
        {24, "Ingresos a cuenta"},
        {25, "Ingreso repercutido"},
        {43, "Pérdida derivada juego"}}},
      {574, 186, 84,
       {{-1, "Operaciones a plazo / Rentas vitalicias / Reinversión entidades nueva creación"},
        {18, "Años cobro"},
        {19, "Importe cobrado"},
        {20, "Importe pendiente de cobro"},
        {5, "Imp. comprometido reinvertir rentas vitalicias en 2023"},
        {7, "Retención comprometida reinvertir renta vital. 2023"},
        {37, "Importe reinvertido en rentas vitalicias en 2022"},
        {46, "Importe reinvertido en entidades de nueva creación"},
        {47, "Imp. comprometido reinvertir entidades nueva creación"},
        {10, "Valor reinversión"},
        {15, "Comprometido reinvertir"}}},
      {858, 166, 80,
       {{-1, "Subvenciones / Ayudas / Otras ganancias"},
        {11, "Subvenciones adq. vivienda"},
        {45, "Subven. viv. protección oficial"},
        {6, "Ayudas Patrimonio Histórico"},
        {48, "Otras ayudas públicas"},
        {61, "Ayudas jóvenes agricultores"},
        {38, "Ayudas públicas alquiler"},
        {35, "Forestales"},
        {66, "Bono cultural joven"},
        {68, "Ayuda 200 euros"},
        {34, "Otras ganancias (B.General)"},
        {36, "Otras pérdidas"},
        {44, "Otras ganancias (B.Ahorro)"}}},
  };
  // The headings' labels in the order they are laid out.
  int grupo = 0;
  // One number for each heading in columnas, taken in turn through grupo. A heading added to the
  // table needs a number at the same position here, or the index would run past the end.
  const int encabezados[] = {9, 25, 20, 42};
  for (const Columna& k : columnas) {
    int y = kArriba;
    for (const Linea& l : k.lineas) {
      const QString texto = QString::fromUtf8(l.texto);
      if (l.campo < 0) {
        auto* cabecera = new QLabel(texto, this);
        cabecera->setObjectName(QStringLiteral("Lb_") + QString::number(encabezados[grupo++]));
        QFont negrita = cabecera->font();
        negrita.setBold(true);
        cabecera->setFont(negrita);
        cabecera->setWordWrap(true);
        const int ancho = k.rotulo + 6 + k.campo;
        // A heading spans caption and field. In the first column that is 152 + 6 + 94 = 252
        // pixels, so a text wider than 248 takes two rows and pushes the rest down by 40 instead
        // of 20.
        const int filas = QFontMetrics(negrita).horizontalAdvance(texto) + 4 > ancho ? 2 : 1;
        cabecera->setGeometry(k.x, y, ancho, filas * kPaso - 1);
        y += filas * kPaso;
        continue;
      }
      auto* rotulo = new QLabel(texto, this);
      rotulo->setObjectName(QStringLiteral("LbCampo_") + QString::number(l.campo));
      rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // Measured with the label's real font against the caption width alone, so the number of rows
      // a column takes depends on the font in use.
      const bool doble = QFontMetrics(rotulo->font()).horizontalAdvance(texto) + 4 > k.rotulo;
      rotulo->setWordWrap(doble);
      rotulo->setGeometry(k.x, y, k.rotulo, doble ? 2 * kPaso - 1 : kAltoLinea);
      // Beside a two-line caption, 39 pixels high, the 19-pixel field moves down by 10 and so sits
      // at its middle.
      QLineEdit* campo = CrearCampo(l.campo, QRect(k.x + k.rotulo + 6, y + (doble ? kPaso / 2 : 0), k.campo, kAltoLinea));
      rotulo->setBuddy(campo);
      y += doble ? 2 * kPaso : kPaso;
    }
  }
  // Filled by the dialogs only: the years and amounts to collect, the subsidy's year, total and rest.
  for (int i = 51; i <= 59; ++i) CrearCampo(i, QRect(0, 0, 90, kAltoLinea))->hide();
  // Hidden, but real fields of the form: the dialogs copy them by number, so they have to exist
  // before one opens.
  for (int i = 63; i <= 65; ++i) CrearCampo(i, QRect(0, 0, 90, kAltoLinea))->hide();

  CamposConSelector({6, 11, 45, 48, 61});
  const MenuConIconos& iconos = MenuIconos();
  const QPixmap masDatos = iconos.ImMasDatos[std::clamp(TemaColor, 0, 3)];
  // The picture belongs to the frame, so it is looked up by name and left alone if it is absent or
  // no label.
  if (auto* brw = qobject_cast<QLabel*>(ControlDe(*this, QStringLiteral("ImBrw")))) {
    brw->setPixmap(masDatos);
    // A picture that did not load would give the label no size; 20 by 20 keeps it clickable.
    brw->resize(masDatos.isNull() ? QSize(20, 20) : masDatos.size());
  }
  for (int i = 0; i < 2; ++i) {
    auto* sel = NuevaPulsable(QStringLiteral("ImSel_") + QString::number(i), QString(), this,
                              [this, i] { ImSel_Click(i); });
    sel->setPixmap(masDatos);
    sel->setScaledContents(true);
    sel->setCursor(Qt::PointingHandCursor);
    if (i == 0) {
      sel->setToolTip(QStringLiteral(" Información valores patrimoniales 2005 ... "));
      // Reads the finished layout, so this has to come after the fields are placed.
      const QRect g = Cmp(33)->geometry();
      sel->setGeometry(g.right() + 4, g.y(), kAltoLinea, kAltoLinea);
    } else {
      const QRect g = Cmp(kPendienteCobro)->geometry();
      sel->setGeometry(g.right() + 4, g.y(), kAltoLinea, kAltoLinea);
    }
  }
  auto* informe =
      NuevaPulsable(QStringLiteral("ImCalculo"), QStringLiteral("Informe"), this, [this] { ImCalculo_Click(); });
  informe->setCursor(Qt::PointingHandCursor);
  // Under the reinvestment group, whose column has rows to spare.
  {
    const QRect g = Cmp(15)->geometry();
    informe->setGeometry(g.x(), g.y() + 2 * kPaso, g.width(), kAltoLinea);
  }
  informe->raise();
}

bool IncrePat::PrimeraPresentacion() {
  // raise lifts the label above the siblings that exist at that moment; doing it again here covers
  // those added after the constructor.
  if (QWidget* informe = ControlDe(*this, QStringLiteral("ImCalculo"))) informe->raise();
  MantenerEnPantalla(*this);
  return FormularioSeccionMnt::PrimeraPresentacion();
}

void IncrePat::Cmp_KeyPress(int indice, int& caracter) {
  // The amounts of these fields come from the dialogs; the key that opens one is dropped.
  if (caracter != 13 && (EsSubvencion(indice) || indice == kPendienteCobro)) {
    // Zeroed before the dialog opens, so the key is not typed into the field as well. Enter does
    // not come this way and keeps its usual effect in the base class.
    caracter = 0;
    if (indice == kPendienteCobro) ImSel_Click(1);
    else AbrirSubvencion(indice);
    return;
  }
  FormularioSeccionMnt::Cmp_KeyPress(indice, caracter);
}

void IncrePat::Cmp_Change(int indice) {
  FormularioSeccionMnt::Cmp_Change(indice);
  // Only this form's own reaction is held back by the tag; the base class has already handled the
  // change.
  if (TagDe(*this, QStringLiteral("LbVEX")) == QLatin1String("0")) return;
  // The two fields that SegundoTitular reads; no other change can alter its outcome.
  if (indice == 4 || indice == 28) SegundoTitular();
}

// Locks the second holder when the percentage is above zero and the attribution field says "Sí",
// for example 50 and "Sí", and unlocks it otherwise. Locking clears the field, and a later
// unlocking does not bring the old holder back.
void IncrePat::SegundoTitular() {
  QLineEdit* segundo = Cmp(3);
  if (!segundo) return;
  const bool bloquear = ImporteDe(Cmp(4)) > Currency() && Cmp(28) && Cmp(28)->text().trimmed() == kSi;
  // A single space, which counts as blank wherever the text is trimmed.
  if (bloquear) FijarTexto(*segundo, QStringLiteral(" "));
  segundo->setEnabled(!bloquear);
  if (QWidget* rotulo = ControlDe(*this, QStringLiteral("LbCampo_3"))) rotulo->setEnabled(!bloquear);
}

// Tells whether the dialog for this field may open: either the field already holds an amount, or
// none of the subsidies does. With 3000 in field 11, asking for 11 gives true, so it can be
// edited, and asking for 48 gives false.
bool IncrePat::NingunImporteInformado(int indice) const {
  if (ImporteDe(Cmp(indice)) != Currency()) return true;
  Currency suma;
  for (int i : kSubvenciones) suma += ImporteDe(Cmp(i));
  return suma == Currency();
}

// A missing or non-numeric tag becomes 0, which AbrirSubvencion ignores.
void IncrePat::ImBrw_Click() { AbrirSubvencion(TagDe(*this, QStringLiteral("ImBrw")).toInt()); }

void IncrePat::AbrirSubvencion(int indice) {
  if (indice == 0 || !EsSubvencion(indice)) return;
  if (!NingunImporteInformado(indice)) {
    MsgBox(QStringLiteral("Ya existe una subvención o ayuda. Para informar otra 'Subvención/Ayuda'\nse ha de hacer en "
                          "un nuevo registro."),
           mb::Informacion, QStringLiteral("Información"));
    return;
  }
  QLineEdit* campo = Cmp(indice);
  MasDatosGPSubvenciones dialogo(*this, indice);
  MostrarDetalle(dialogo, campo);
  // The field may have been disabled in the meantime, and a disabled field cannot take the focus.
  if (campo && campo->isEnabled()) campo->setFocus();
}

void IncrePat::ImSel_Click(int indice) {
  if (indice == 0) {
    // A document of the edition folder that this system does not install: nothing without it.
    const QString documento = CarpetaEdicion() + QStringLiteral("Acciones2005.pdf");
    if (QFile::exists(documento)) AbrirEnlace(documento);
    return;
  }
  // Any index but 0 leads here, to the amounts pending collection.
  QLineEdit* campo = Cmp(kPendienteCobro);
  MasDatosGPPendientes dialogo(*this);
  MostrarDetalle(dialogo, campo);
  if (campo && campo->isEnabled()) campo->setFocus();
}

void IncrePat::ImCalculo_Click() {
  if (informe_) informe_(*this);
}

// Sums hidden fields 55 to 59, the four yearly amounts and the rest; the years in 51 to 54 stay
// out. Unlike the totals of Directa, a part that cannot be read counts as zero and does not stop
// the sum.
void IncrePat::Total_PendienteCobro() {
  QLineEdit* total = Cmp(kPendienteCobro);
  if (!total) return;
  Currency suma;
  for (int i = 55; i <= 59; ++i) suma += ImporteDe(Cmp(i));
  FijarTexto(*total, FormatoImporte(suma));
  AplicarFormatoCmp(*total, true);
}

MasDatosGPSubvenciones::MasDatosGPSubvenciones(QWidget& increPat, int campo)
    : DialogoDetalle(QStringLiteral("MasDatosGP_Subvenciones"), QStringLiteral("Subvenciones / Ayudas"), increPat) {
  // The dialog keeps the number of the subsidy field it was opened for as its tag.
  setProperty("Tag", QString::number(campo));
  auto* tipo = new QLabel(TipoSubvencion(campo), this);
  tipo->setObjectName(QStringLiteral("LbTipo"));
  tipo->setGeometry(8, 10, 360, 22);
  QFont negrita = tipo->font();
  negrita.setBold(true);
  tipo->setFont(negrita);
  const char* const rotulos[4] = {"Año ayuda publica", "Importe total ayuda", "Importe aplicar",
                                  "Importe pendiente ayuda"};
  constexpr int kEtiqueta = 200, kFila = 28;
  for (int i = 0; i < 4; ++i)
    CrearCampo(i, QRect(8 + kEtiqueta + 6, 42 + i * kFila, i == 0 ? 50 : 110, 22), QString::fromUtf8(rotulos[i]),
               kEtiqueta);
  // The copy in runs in this order: the year first, then the amount applied, the total and the rest.
  Copiar(0, 63);
  // Only this copy depends on the subsidy chosen; the other three use the same hidden fields for
  // all of them.
  Copiar(2, campo);
  Copiar(1, 64);
  Copiar(3, 65);
  Ajustar(380, 42 + 4 * kFila + 6);
}

void MasDatosGPSubvenciones::DefinirCampos() {
  DefinirCampo(*this, 0, 0, QStringLiteral("AñoAyudaPublica"), QStringLiteral("n04"), QStringLiteral("@"));
  DefinirCampo(*this, 1, 1, QStringLiteral("ImporteTotalAyuda"), QStringLiteral("D1102"), QStringLiteral("@"));
  // The column has the same general name for every subsidy, since the dialog does not vary its
  // definitions with the field.
  DefinirCampo(*this, 2, 2, QStringLiteral("Importe"), QStringLiteral("D1102"), QStringLiteral("@"));
  DefinirCampo(*this, 3, 3, QStringLiteral("ImportePendienteAyuda"), QStringLiteral("D1102"), QStringLiteral("@"));
}

void MasDatosGPSubvenciones::AlActivar() {
  // A blank or zero year becomes the current exercise. This comes first because AsignarValores
  // works out the rest only for that year.
  if (AnoDe(Cmp(0)) == 0) FijarTexto(*Cmp(0), QString::number(Ejercicio()));
  // Only the total and the amount applied set off a recalculation. A new year or a rest typed by
  // hand does not.
  for (int i : {1, 2})
    connect(Cmp(i), &QLineEdit::textChanged, this, [this] {
      if (reaccionar_) AsignarValores();
    });
  reaccionar_ = true;
  AsignarValores();
}

// Fills in what follows from the amounts: blanks become zero, a missing total takes the amount
// applied, and the rest is their difference. A record opened with 500 applied and no total
// therefore shows a total of 500 and, in the current exercise, a rest of 0.
void MasDatosGPSubvenciones::AsignarValores() {
  // Its own writes are no changes to react to.
  const bool antes = reaccionar_;
  // Without this, each text written below would raise textChanged and enter this method again.
  reaccionar_ = false;
  QLineEdit *total = Cmp(1), *aplicar = Cmp(2), *pendiente = Cmp(3);
  if (total->text().trimmed().isEmpty()) FijarTexto(*total, QStringLiteral("0"));
  if (ImporteDe(total) <= Currency()) FijarTexto(*total, aplicar->text());
  if (aplicar->text().trimmed().isEmpty()) FijarTexto(*aplicar, QStringLiteral("0"));
  // For an aid of an earlier year the rest is left as it stands.
  if (AnoDe(Cmp(0)) == Ejercicio()) {
    // A total of 1000 with 400 applied leaves 600; with 1200 applied the rest stops at 0 and does
    // not go negative.
    const Currency resto = std::max(Currency(), ImporteDe(total) - ImporteDe(aplicar));
    FijarTexto(*pendiente, FormatoImporte(resto));
    AplicarFormatoCmp(*pendiente, true);
  }
  // Puts back the earlier value and not simply true, so a call made before the reactions are
  // switched on leaves them off.
  reaccionar_ = antes;
}

bool MasDatosGPSubvenciones::Comprobar(Validacion& v) {
  // The amounts are completed with zeros first, so the comparisons below have a number in each
  // field.
  for (int i : {1, 2, 3})
    if (v.Vacio(i)) v.Escribir(i, QStringLiteral("0"));
  const int y = Ejercicio();
  const int ano = AnoDe(Cmp(0));
  // The year must be the exercise or one of the three before it: for 2022, from 2019 to 2022. A
  // missing year gets a message of its own.
  if (ano == 0) {
    v.Fallo(0, -1, QStringLiteral("Se ha de informar el año de la ayuda."));
  } else if (ano < y - 3 || ano > y) {
    QString anos;
    // Writes out the permitted years, newest first; for 2022 the text ends in "2022, 2021, 2020 ó
    // 2019".
    for (int k = 0; k < 4; ++k)
      anos += (k == 0 ? QString() : k == 3 ? QStringLiteral(" ó ") : QStringLiteral(", ")) + QString::number(y - k);
    v.Fallo(0, -1, QStringLiteral("El año de la ayuda tiene que ser ") + anos);
  }
  const Currency total = v.Importe(1), aplicar = v.Importe(2), pendiente = v.Importe(3);
  if (aplicar > total) v.Fallo(2, -1, QStringLiteral("El importe Aplicar no puede de ser mayor que el Total."));
  // With a total of 1000, 400 applied and 600 pending are accepted, while 400 and 700 are not. A
  // sum below the total is accepted too.
  if (aplicar + pendiente > total)
    v.Fallo(1, -1, QStringLiteral("La suma del importe Aplicar y el Pendiente no puede de ser mayor que el Total."));
  // No amounts means no subsidy. The year is set to zero because AlActivar will have filled it in,
  // and it would otherwise stay behind alone.
  if (total == Currency() && aplicar == Currency() && pendiente == Currency()) {
    v.Escribir(0, QStringLiteral("0"));
    return false;
  }
  return true;
}

// Four rows of a year and an amount, then an amount for whatever falls later. Fields 0 to 3 are
// the years, 4 to 7 the amounts of the same rows, and 8 the rest.
MasDatosGPPendientes::MasDatosGPPendientes(QWidget& increPat)
    : DialogoDetalle(QStringLiteral("MasDatosGP_Pendientes"), QStringLiteral("Importes pendientes de cobro"), increPat) {
  constexpr int kFila = 28, kEtiqueta = 60;
  for (int i = 0; i < 4; ++i) {
    const int y = 10 + i * kFila;
    CrearCampo(i, QRect(8 + kEtiqueta + 6, y, 50, 22), QStringLiteral("Año"), kEtiqueta);
    CrearCampo(i + 4, QRect(300, y, 110, 22), QStringLiteral("Importe a cobrar"), 160);
  }
  CrearCampo(8, QRect(300, 10 + 4 * kFila, 110, 22), QStringLiteral("Resto importe"), 160);
  // The form's hidden fields follow the same order, so years go to 51 to 54, amounts to 55 to 58
  // and the rest to 59. Total_PendienteCobro relies on this arrangement.
  for (int i = 0; i <= 8; ++i) Copiar(i, 51 + i);
  Ajustar(420, 10 + 5 * kFila + 6);
}

void MasDatosGPPendientes::DefinirCampos() {
  // Columns are numbered from 1 and fields from 0: the third row is fields 2 and 6, with columns
  // ending in 3.
  for (int i = 0; i < 4; ++i) {
    DefinirCampo(*this, i, i, QStringLiteral("AñoCobrar") + QString::number(i + 1), QStringLiteral("n04"),
                 QStringLiteral("@"));
    DefinirCampo(*this, i + 4, i + 4, QStringLiteral("ImporteCobrar") + QString::number(i + 1), QStringLiteral("D1102"),
                 QStringLiteral("@"));
  }
  DefinirCampo(*this, 8, 8, QStringLiteral("RestoImporteCobrar"), QStringLiteral("D1102"), QStringLiteral("@"));
}

bool MasDatosGPPendientes::Comprobar(Validacion& v) {
  const int y = Ejercicio();
  for (int i = 0; i < 4; ++i) {
    const int ano = AnoDe(Cmp(i));
    // Collections must fall after the exercise: for 2022, 2023 is accepted and 2022 is not. A
    // blank year is let through here and left to the next loop.
    if (ano > 0 && ano <= y)
      v.Fallo(i, -1, QStringLiteral("El año %1 informado ha de ser mayor que %2").arg(i + 1).arg(y));
  }
  // An amount needs its year, so field 6 above zero requires field 2. A year without an amount
  // passes, and the rest in field 8 needs none.
  for (int i = 0; i < 4; ++i)
    if (AnoDe(Cmp(i)) == 0 && v.Importe(i + 4) > Currency())
      v.Fallo(i, -1, QStringLiteral("Se ha de informar el año del importe a cobrar %1").arg(i + 1));
  return true;
}

void MasDatosGPPendientes::TotalesPadre() {
  // The constructor takes any widget as parent, so the type is checked at run time; with another
  // kind of parent there is no total to refresh.
  if (auto* f = qobject_cast<IncrePat*>(&Padre())) f->Total_PendienteCobro();
}

QList<ReglaValidacion> IncrePat::ReglasValidacion() const { return ReglasIncrePat(); }

void IncrePat::MostrarExtra(jet::Recordset&) {
  // Acts as if the percentage had changed, so the second holder is locked or freed for the record
  // on display. One call is enough, as SegundoTitular reads field 28 as well, and the LbVEX tag is
  // respected here too.
  Cmp_Change(4);
  Total_PendienteCobro();
}

}  // namespace vex
