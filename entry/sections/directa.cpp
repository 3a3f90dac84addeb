/*
 * Builds the direct-estimation form from one table of captions and drives its three detail dialogs
 * from another, the one Dialogo returns. Both the form and MasDatosDirecta read that second table,
 * so an entry there makes the hidden form field, the dialog field and its column together. A key
 * on a total or a click on its picture goes through ImSel_Click to the dialog, and the dialog's
 * TotalesPadre calls back one of the Total_ methods to refresh the sum. The validation rules then
 * read the same fields, totals included, and split on whether the participation percentage in
 * field 2 is above zero.
 */
#include "entry/sections/directa.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>
#include <functional>
#include <optional>

#include "entry/engine/campos.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/registro_mnt.h"
#include "entry/engine/validacion.h"
#include "platform/base/texto_es.h"
#include "platform/ui/mensajes.h"
#include "shell/colores.h"
#include "shell/menu_iconos.h"

namespace vex {

namespace {

// Three columns; rows closer than the frame's so that the 46 shown fields fit.
constexpr int kIzquierda = 8, kRotulo = 168, kCampo = 96, kColumna = 278, kPaso = 25;

// A dialog's field, the form's field it copies, its column and caption.
struct Detalle {
  int campoPadre;
  const char* columna;
  const char* rotulo;
};

// One detail dialog: its object name, its title, the form field that shows its sum, and its
// details. The order of campos matters, because a detail's position there becomes its field index
// inside the dialog.
struct DefDialogo {
  const char* nombre;
  const char* titulo;
  int total;
  std::vector<Detalle> campos;
};

// 0 other staff expenses, 1 other income, 2 other expenses: the order of ImSel.
const DefDialogo& Dialogo(int cual) {
  // Built once and kept for the life of the program, so the returned reference and the character
  // pointers in it stay valid.
  static const DefDialogo d[3] = {
      {"MasDatosAD_GastosPersonal",
       "Otros gastos de personal",
       Directa::kTotalPersonal,
       {{52, "Indemnizaciones", "Indemnizaciones"},
        {53, "Dietas", "Dietas y asignaciones de viajes"},
        {54, "AportacionesPrevisionSocial", "Aportaciones previsión social"},
        {55, "OtrosGastosPersonal", "Otros gastos"}}},
      {"MasDatosAD_OtrosIngresos",
       "Otros ingresos",
       Directa::kTotalIngresos,
       {{47, "IngresosFinancieros", "Ingresos financieros"},
        {48, "SubvencionesCorrientes", "Subvenciones corrientes"},
        {49, "SubvencionesCapital", "Subvenciones de capital"},
        {50, "IVADevengado", "IVA devengado"},
        {51, "VariacionExistenciasIncremento", "Variación de existencias"},
        {56, "OtrosIngresos", "Otros ingresos"}}},
      {"MasDatosAD_OtrosGastos",
       "Otros gastos",
       Directa::kTotalGastos,
       {{69, "IVASoportado", "IVA soportado"},
        {70, "TributosDeducibles", "Otros tributos"},
        {71, "ConvenioColaboracion", "Convenios de colaboración"},
        {72, "GastosActividades", "Gastos en actividades"},
        {73, "OtrosGastos", "Otros conceptos"}}},
  };
  // An index outside the table takes the nearest entry instead of reading past it: 5 gives the
  // third dialog, -1 the first.
  return d[std::clamp(cual, 0, 2)];
}

// Compared with the whole trimmed text of field 0, so these must match the wording of the list
// exactly, accents included. TipoActividad, in contrast, looks at three characters only.
constexpr char kAgricola[] = "B01-Actividad agrícola";
constexpr char kPesquera[] = "B05-Actividad pesquera, excepto bateas";

// The signed sum of the listed amounts; an empty list gives zero.
Currency Suma(const Validacion& v, std::initializer_list<int> campos) {
  Currency s;
  for (int i : campos) s += v.Importe(i);
  return s;
}

// Except for the description and the percentage cap, the rules fall into two groups. With a
// percentage above zero the row is an attribution of income, which needs an entity and a yield and
// takes no income or expenses of its own; otherwise the attributed amounts must be absent. A field
// added to the form has to be placed in the right group.
QList<ReglaValidacion> ReglasDirecta() {
  return QList<ReglaValidacion>(
      {[](Validacion& v) {
         if (v.Vacio(7)) v.Fallo(7, QStringLiteral("Informar la descripción de la actividad"));
       },
       [](Validacion& v) { v.TopePorcentaje(2, Currency::DesdeDouble(99.99)); },
       [](Validacion& v) {
         // Either identifier is enough: with 25 % the rule fails only when both 6 and 39 are
         // blank, and then points at 6.
         if (v.Importe(2) > Currency() && v.Vacio(6) && v.Vacio(39))
           v.Fallo(6, QStringLiteral("Debe informar el NIF o el ID No residente de la atribución de rentas"));
       },
       [](Validacion& v) {
         // The counterpart of the later rule on field 5: 50 % with no yield fails here, and a
         // yield of 1200 with no percentage fails there. A negative yield counts as given, since
         // only zero is refused.
         if (v.Importe(2) > Currency() && v.Importe(5) == Currency())
           v.Fallo(5, QStringLiteral("Debe informar el Rdto. neto de la atribución de rentas"));
       },
       [](Validacion& v) {
         // Other income enters through its displayed total, not through the detail fields, so the
         // total has to be up to date when the rules run.
         if (v.Importe(2) > Currency() && Suma(v, {10, Directa::kTotalIngresos, 12}) != Currency())
           v.Fallo(10, QStringLiteral("Si es una atribución de rentas no se deben informar los ingresos integros"));
       },
       [](Validacion& v) {
         // The withholdings on rented premises (18) are no expense.
         if (v.Importe(2) > Currency() &&
             Suma(v, {29, 30, 40, 41, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24, 25, 26}) != Currency())
           v.Fallo(13, QStringLiteral("Si es una atribución de rentas no se deben informar gastos"));
       },
       [](Validacion& v) {
         if (v.Importe(2) > Currency() && Suma(v, {27, 28}) > Currency())
           v.Fallo(27, QStringLiteral("Los ingresos a cuenta se deben informar en el apartado de Atribuciones de "
                                      "rentas"));
       },
       [](Validacion& v) {
         if (v.Importe(2) <= Currency() && v.Importe(5) != Currency())
           v.Fallo(5, QStringLiteral("El Rdto. neto no puede estar informado porque no existe % Participación"));
       },
       [](Validacion& v) {
         if (v.Importe(2) <= Currency() && v.Importe(35) != Currency())
           v.Fallo(35, QStringLiteral("Las retenciones no pueden estar informadas porque no existe % Participación"));
       },
       [](Validacion& v) {
         if (v.Importe(2) <= Currency() && v.Importe(43) != Currency())
           v.Fallo(43, QStringLiteral("Los pagos fraccionados no pueden estar informadas porque no existe % "
                                      "Participación"));
       },
       [](Validacion& v) {
         // Needs all three conditions: no percentage, one of the two exact activity texts, and a
         // heading that is filled in. Under an attribution of income the heading is not questioned
         // here.
         const QString tipo = v.Recortado(0);
         if (v.Importe(2) <= Currency() &&
             (tipo == QString::fromUtf8(kAgricola) || tipo == QString::fromUtf8(kPesquera)) && !v.Vacio(3))
           v.Fallo(3, QStringLiteral("Para este tipo de actividad no se ha de informar el epigrafe."));
       }});
}

}  // namespace

Directa::Directa(PuertoMnt& puerto, QWidget* padre)
    : FormularioSeccionMnt(puerto, 4, QStringLiteral("Actividades en Estimación Directa"), padre) {
  // One row of the table is one row on screen, sixteen to a column. Fields are created down the
  // first column, then the second, then the third; the entries with -1 only fill up the shorter
  // last column.
  const CampoRotulado columnas[3][16] = {
      {{0, "Tipo de actividad"},
       {1, "Perceptor"},
       {2, "% de participación"},
       {6, "NIF de la entidad"},
       {39, "Id. no residente"},
       {5, "Rdto. neto atribuido"},
       {35, "Retenciones atribuidas"},
       {43, "Pagos fracc. atribuidos"},
       {3, "Epígrafe"},
       {7, "Descripción"},
       {8, "Domicilio"},
       {4, "Modalidad"},
       {9, "Criterio de cobros y pagos"},
       {38, "Inicio de actividad"},
       {42, "Derechos de autor"},
       {31, "Calcular"}},
      {{10, "Ingresos de explotación"},
       {kTotalIngresos, "Otros ingresos"},
       {12, "Autoconsumo"},
       {37, "Transmisión de elementos"},
       {13, "Consumos de explotación"},
       {14, "Manutención"},
       {15, "Otros servicios exteriores"},
       {16, "Disminución de existencias"},
       {17, "Arrendamientos"},
       {18, "Retenciones arrendamientos"},
       {19, "Otros consumos"},
       {20, "Reparación y conservación"},
       {21, "Gastos financieros"},
       {22, "Sueldos y salarios"},
       {kTotalPersonal, "Otros gastos de personal"},
       {25, "Seguridad Social empresa"}},
      {{26, "Seguridad Social titular"},
       {23, "Suministros varios"},
       {57, "Suministros (luz, agua...)"},
       {24, "Provisiones"},
       {29, "Servicios profesionales"},
       {30, "Amortización inmaterial"},
       {58, "Amortización material"},
       {40, "Primas de seguros"},
       {41, "Pérdidas por insolvencias"},
       {kTotalGastos, "Otros gastos"},
       {33, "Reducción general"},
       {34, "Reducción irregulares"},
       {27, "Pagos fraccionados"},
       {28, "Retenciones"},
       {-1, nullptr},
       {-1, nullptr}}};
  for (int k = 0; k < 3; ++k)
    for (int fila = 0; fila < 16; ++fila) {
      const CampoRotulado& c = columnas[k][fila];
      if (c.campo < 0) continue;
      // For the third row of the second column, k = 1 and fila = 2 give x = 8 + 278 = 286 and y =
      // 78 + 2 * 25 = 128. The caption is 144 wide and ends at 430, and the field starts at 436,
      // leaving six pixels between them.
      const int x = kIzquierda + k * kColumna, y = kArriba + fila * kPaso;
      auto* rotulo = new QLabel(QString::fromUtf8(c.rotulo), this);
      rotulo->setObjectName(QStringLiteral("LbCampo_") + QString::number(c.campo));
      rotulo->setGeometry(x, y, kRotulo - 24, kAltoCampo);
      rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      rotulo->setBuddy(CrearCampo(c.campo, QRect(x + kRotulo - 18, y, kCampo, kAltoCampo)));
    }
  // The details behind the totals are fields of the form too, edited only through their dialogs.
  for (int cual = 0; cual < 3; ++cual)
    for (const Detalle& d : Dialogo(cual).campos) CrearCampo(d.campoPadre, QRect(0, 0, kCampo, kAltoCampo))->hide();
  // The pictures that open the dialogs, beside their totals.
  const MenuConIconos& iconos = MenuIconos();
  // TemaColor indexes an array of pictures, so it is held to 0 to 3 first.
  const int tema = std::clamp(TemaColor, 0, 3);
  for (int cual = 0; cual < 3; ++cual) {
    // The totals must have been created and placed by now, because their geometry is used without
    // a null check.
    QLineEdit* total = Cmp(Dialogo(cual).total);
    // The index is captured by value: the click comes long after this loop variable is gone.
    auto* sel = CrearPulsable(QStringLiteral("ImSel_") + QString::number(cual), QString(), this, [this, cual] { ImSel_Click(cual); });
    sel->setPixmap(iconos.ImMasDatos[tema]);
    sel->setScaledContents(true);
    // The picture fits in the gap between columns. In the second column the field ends at 531, the
    // picture takes 535 to 556, and the third column begins at 564.
    sel->setGeometry(total->geometry().right() + 4, total->y(), kAltoCampo, kAltoCampo);
    sel->setToolTip(QString::fromUtf8(Dialogo(cual).titulo));
  }
  CamposNif({6});
  // ImBrw_Click answers only when the tag of the picture names this same field 3, so the two
  // numbers have to change together.
  CamposConSelector({3}, {3});
}

// Only the first three characters count, in either case: "a03-..." gives 1. Empty text and codes
// not listed, such as those starting with B, give 0. The results do not follow the order of the
// codes, as A05 gives 2 and A04 gives 3.
int Directa::TipoActividad(const QString& texto) {
  const QString t = texto.left(3).toUpper();
  if (t == QLatin1String("A01")) return 6;
  if (t == QLatin1String("A02")) return 7;
  if (t == QLatin1String("A03")) return 1;
  if (t == QLatin1String("A05")) return 2;
  if (t == QLatin1String("A04")) return 3;
  return 0;
}

// Adds up the details as they stand in the fields and writes the result into the total. A blank or
// absent detail counts as nothing, so 100, blank and 50 give 150, and a form with no details shows
// a formatted zero.
void Directa::Total(int total, std::initializer_list<int> detalle) {
  QLineEdit* campo = Cmp(total);
  if (!campo) return;
  Currency suma;
  for (int i : detalle) {
    const QLineEdit* c = Cmp(i);
    const QString texto = c ? c->text().trimmed() : QString();
    if (texto.isEmpty()) continue;
    const std::optional<Currency> v = NumeroTecleado(texto);
    // A detail that cannot be read leaves the total as it was.
    if (!v) return;
    suma += *v;
  }
  FijarTexto(*campo, FormatoNumero(suma, u"#,##0.00"));
}

// These three lists must name the same fields as the matching entries of Dialogo; a detail present
// there but not here would be edited and never summed.
void Directa::Total_OtrosIngresos() { Total(kTotalIngresos, {47, 48, 49, 50, 51, 56}); }
void Directa::Total_OtrosGastos() { Total(kTotalGastos, {69, 70, 71, 72, 73}); }
void Directa::Total_OtrosGastosPersonal() { Total(kTotalPersonal, {52, 53, 54, 55}); }

void Directa::Cmp_KeyPress(int indice, int& caracter) {
  // Gives the dialog number behind a total, or -1 for an ordinary field, which keeps the typing
  // rules of the base class.
  const int cual = indice == kTotalPersonal ? 0 : indice == kTotalIngresos ? 1 : indice == kTotalGastos ? 2 : -1;
  if (cual < 0) {
    FormularioSeccionMnt::Cmp_KeyPress(indice, caracter);
    return;
  }
  // A total takes no typing: any key but Enter (which has moved on already) opens its detail.
  const bool intro = caracter == 13, tabulador = caracter == 9;
  // The character is passed by reference, so zero tells the caller that the key was consumed.
  // Which key it was has to be noted before this. Tab is consumed as well, but like Enter it opens
  // no dialog.
  caracter = 0;
  if (!intro && !tabulador) ImSel_Click(cual);
}

void Directa::ImBrw_Click() {
  // The picture carries in its tag the number of the field it serves; for another field there is
  // nothing to pick here.
  if (TagDe(*this, QStringLiteral("ImBrw")) != QLatin1String("3")) return;
  PunteroEspera();
  const QLineEdit* tipo = Cmp(0);
  // The activity kind in field 0 decides which headings are offered. If that field is missing or
  // holds another kind, the picker gets family "0".
  const QString familia = QString::number(TipoActividad(tipo ? tipo->text() : QString()));
  Mnt().Selector(*this, QStringLiteral("TipoEPIGRAFE"), QStringLiteral("Directa"), familia);
  PunteroNormal();
}

void Directa::ImSel_Click(int indice) {
  QLineEdit* total = Cmp(Dialogo(indice).total);
  {
    // The inner block ends the dialog's life before the focus goes back to the total.
    MasDatosDirecta dialogo(*this, indice);
    MostrarDetalle(dialogo, total);
  }
  if (total && total->isEnabled()) total->setFocus();
}

// Field i of the dialog stands for the i-th detail of its entry: in the other-income dialog, field
// 0 copies form field 47 and field 5 copies 56. Each field is created before Copiar refers to it.
MasDatosDirecta::MasDatosDirecta(Directa& directa, int cual)
    : DialogoDetalle(QString::fromLatin1(Dialogo(cual).nombre), QString::fromUtf8(Dialogo(cual).titulo), directa),
      cual_(cual) {
  constexpr int kAlto = 22, kFila = 28, kEtiqueta = 220;
  int i = 0;
  for (const Detalle& d : Dialogo(cual).campos) {
    CrearCampo(i, QRect(8 + kEtiqueta + 6, 10 + i * kFila, 110, kAlto), QString::fromUtf8(d.rotulo), kEtiqueta);
    Copiar(i, d.campoPadre);
    ++i;
  }
  // The size follows the number of details: four of them give a width of 234 + 110 + 12 = 356 and
  // a height of 10 + 4 * 28 + 6 = 128.
  Ajustar(8 + kEtiqueta + 6 + 110 + 12, 10 + i * kFila + 6);
}

// Walks the same list in the same order as the constructor, so that each index is tied to the
// column of the detail it shows.
void MasDatosDirecta::DefinirCampos() {
  int i = 0;
  for (const Detalle& d : Dialogo(cual_).campos) {
    DefinirCampo(*this, i, i, QString::fromLatin1(d.columna), QStringLiteral("D1102"), QStringLiteral("@"));
    ++i;
  }
}

void MasDatosDirecta::TotalesPadre() {
  // The static_cast holds because the constructor accepts no parent but a Directa.
  auto& d = static_cast<Directa&>(Padre());
  if (cual_ == 0) d.Total_OtrosGastosPersonal();
  else if (cual_ == 1) d.Total_OtrosIngresos();
  else d.Total_OtrosGastos();
}

QList<ReglaValidacion> Directa::ReglasValidacion() const { return ReglasDirecta(); }

// Works from the form's fields and ignores the recordset, so the hidden details must already hold
// the record being shown.
void Directa::MostrarExtra(jet::Recordset&) {
  Total_OtrosIngresos();
  Total_OtrosGastos();
  Total_OtrosGastosPersonal();
}

}  // namespace vex
