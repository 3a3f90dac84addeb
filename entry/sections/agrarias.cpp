/*
 * Runs the form for agricultural, livestock and forestry activities: it keeps the product grid
 * consistent while the user types and derives the declaration's columns when a row is saved.
 * LineasProducto() is the shared table that ties a product to its income, index and yield fields.
 * Edits arrive through Cmp_Change(), which recalculates one line's yield or, for field 4, switches
 * lines on and off; while the LbVEX tag is "0" it does neither. Saving goes through
 * GrabarDerivados() to a Derivacion object, which reads the row's columns, not the form's fields,
 * and writes flags and splits back into the same row.
 */
#include "entry/sections/agrarias.h"

#include <QLabel>
#include <QLineEdit>
#include <optional>
#include <set>
#include <vector>

#include "calc/core/ley.h"
#include "editions/edicion.h"
#include "entry/engine/campos.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/validacion.h"
#include "platform/base/importes.h"
#include "platform/base/texto_es.h"
#include "platform/jet/dao.h"

namespace vex {

// The field numbers are not contiguous: incomes run from 23 to 39 and from 81 to 83, indices from
// 40 to 56 and from 84 to 86, yields from 57 to 73 and from 87 to 89, and product 16 has 90, 91
// and 92. ReglasAgrarias() and Cmp_Change() repeat such ranges as literals, so a line added here
// has to be reflected there too.
const LineaProducto (&LineasProducto())[21] {
  static const LineaProducto l[21] = {
      {1, "1", 23, 40, 57},          {2, "2 propias", 24, 41, 58},  {2, "2 arrendadas", 25, 42, 59},
      {3, "3", 26, 43, 60},          {4, "4", 27, 44, 61},          {5, "5", 28, 45, 62},
      {6, "6 propias", 29, 46, 63},  {6, "6 arrendadas", 30, 47, 64}, {7, "7", 31, 48, 65},
      {8, "8", 32, 49, 66},          {9, "9 propias", 33, 50, 67},  {9, "9 arrendadas", 34, 51, 68},
      {10, "10", 35, 52, 69},        {11, "11", 36, 53, 70},        {12, "12 propias", 37, 54, 71},
      {12, "12 arrendadas", 38, 55, 72}, {13, "13 propias", 39, 56, 73}, {13, "13 arrendadas", 81, 84, 87},
      {14, "14", 82, 85, 88},        {15, "15", 83, 86, 89},        {16, "16", 90, 91, 92},
  };
  return l;
}

namespace {

// The kinds of activity as field 4 shows them, with the products each may have.
struct ClaveProductos {
  // Compared whole with the text of field 4, so it must match character for character, down to the
  // missing space in "cría,guarda". It has no number in front, whereas Derivacion compares the
  // stored ClaveActividad with a prefix such as "3-".
  const char* texto;
  // Product numbers, not grid lines: 2 stands for both its own-land and its leased-land line.
  std::set<int> productos;
};

const std::vector<ClaveProductos>& Claves() {
  static const std::vector<ClaveProductos> c = {
      {"Agrícola o ganadera susceptible de estar incluida en R.E.A.G.P.",
       {1, 2, 3, 5, 6, 7, 9, 10, 12, 13, 14, 15, 16}},
      {"Actividad forestal susceptible de estar incluida en el R.E.A.G.P.", {4, 8, 11, 15}},
      {"Ganadería independiente", {1, 3, 5, 7, 10}},
      {"Servicios de cría,guarda y engorde de ganado", {16}},
      {"Otros servicios y actividades excluidas del R.E.A.G.P.", {14, 15, 16}},
      {"Otros trabajos actividad forestal excluidos del R.E.A.G.P.", {14, 15}},
      {"Cedente en las actividades agrícolas en régimen de aparcería", {1, 2, 3, 5, 6, 7, 9, 10, 12, 13}},
      {"Cedente en las actividades forestales en régimen de aparcería", {4, 8, 11}},
      {"Transformación productos naturales", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
  };
  return c;
}

// An amount field as the user left it: empty or unreadable counts 0.
Currency ImporteCampo(const QLineEdit* c) {
  // A null field counts 0 too, so the result of Cmp() can be passed in unchecked.
  const QString t = c ? c->text().trimmed() : QString();
  return t.isEmpty() ? Currency() : NumeroTecleado(t).value_or(Currency());
}

// Two columns of data fields at the left, the product grid at the right.
constexpr int kIzquierda = 8, kRotulo = 136, kCampo = 70, kColumna = 212, kPaso = 22;
// The grid's rows are closer: the 21 lines end above the help line.
constexpr int kGrid = 436, kRotuloGrid = 134, kCampoGrid = 84, kPasoGrid = 18, kAltoGrid = 17, kCabecera = 14;

// Builds the checks as small functions that read fields by number and put the failure on a field.
// The later ones hang on the participation in field 5: above zero it calls for an identifier and
// an attributed yield, otherwise 93 and 94 must be zero.
QList<ReglaValidacion> ReglasAgrarias() {
  QList<ReglaValidacion> reglas = {
      [](Validacion& v) {
        if (v.Vacio(1)) v.Fallo(1, QStringLiteral("Informar una descripción."));
      },
      [](Validacion& v) { v.TopePorcentaje(5); }};
  // The loop variable is captured by value because the rule runs after the loop has ended; a
  // reference would dangle.
  for (int i : {9, 13, 11, 15}) reglas << [i](Validacion& v) { v.TopeCoeficiente(i); };
  // 40 to 56 are the indices of the first 17 grid lines; 84 to 86 below belong to the leased line
  // of product 13 and to products 14 and 15.
  for (int i = 40; i <= 56; ++i) reglas << [i](Validacion& v) { v.TopeIndice(i); };
  for (int i = 84; i <= 86; ++i) reglas << [i](Validacion& v) { v.TopeIndice(i); };
  reglas << [](Validacion& v) {
    // Either identifier is enough, the NIF in 0 or the non-resident id in 96.
    if (v.Importe(5) > Currency() && v.Vacio(0) && v.Vacio(96))
      v.Fallo(5, QStringLiteral("Debe informar el NIF o el ID No residente de la atribución de rentas"));
  } << [](Validacion& v) {
    // Zero alone is refused, so a negative attributed yield passes.
    if (v.Importe(5) > Currency() && v.Importe(93) == Currency())
      v.Fallo(93, QStringLiteral("Debe informar el Rdto. neto de la atribución de rentas"));
  } << [](Validacion& v) {
    // The sum is tested, so an amount in just one of the two fails, and the message goes to 21
    // even when the amount is in 22.
    if (v.Importe(5) > Currency() && v.Importe(21) + v.Importe(22) > Currency())
      v.Fallo(21, QStringLiteral("Los ingresos a cuenta se deben informar en el apartado de Atribuciones de rentas"));
  } << [](Validacion& v) {
    if (v.Importe(5) <= Currency() && v.Importe(93) != Currency())
      v.Fallo(93, QStringLiteral("El Rdto. neto no puede estar informado porque no existe % Participación"));
  } << [](Validacion& v) {
    if (v.Importe(5) <= Currency() && v.Importe(94) != Currency())
      v.Fallo(94, QStringLiteral("Las retenciones no pueden estar informadas porque no existe % Participación"));
  };
  return reglas;
}

}  // namespace

// Lays the form out from tables: two columns of captioned fields at the left, then one grid row
// for each entry of LineasProducto(). A caption is named LbCampo_ plus its field number; a grid
// row has a single caption, which takes the number of the income field.
Agrarias::Agrarias(PuertoMnt& puerto, QWidget* padre)
    : FormularioSeccionMnt(puerto, 6, QStringLiteral(" Actividad Agraria-Ganadera en Estimación Objetiva "), padre) {
  // Not "showing a record" from the start, before the table is opened.
  FijarTagDe(*this, QStringLiteral("LbVEX"), QStringLiteral("1"));
  const CampoRotulado columnas[2][18] = {
      {{1, "Descripción"},
       {2, "Perceptor"},
       {0, "NIF de la entidad"},
       {96, "Id. no residente"},
       {5, "% de participación"},
       {93, "Rdto. neto atribuido"},
       {94, "Retenciones atribuidas"},
       {95, "Pagos fracc. atribuidos"},
       {3, "Domicilio"},
       {4, "Clave de actividad"},
       {6, "Cobros y pagos"},
       {7, "Agricultor joven"},
       {8, "Reducción general"},
       {10, "Actividad ecológica"},
       {12, "Actividad forestal"},
       {16, "Pequeña empresa"},
       {97, "Solo subvenciones (PAC)"},
       {74, "Calcular"}},
      {{9, "Índ. medios ajenos"},
       {11, "Índ. tierras arrendadas"},
       {13, "Índ. personal asalariado"},
       {15, "Índ. piensos adquiridos"},
       {14, "%Tierras de regadío"},
       {17, "Amortiz. tierras propias"},
       {18, "Amortiz. arrendadas"},
       {19, "Amortiz. ganaderas"},
       {75, "Gasóleo t. propias"},
       {76, "Gasóleo arrendadas"},
       {77, "Gasóleo ganaderas"},
       {78, "Fertilizantes t. propias"},
       {79, "Fertilizantes arrend."},
       {80, "Fertilizantes ganaderas"},
       {20, "Gastos extraordinarios"},
       {21, "Pagos fraccionados"},
       {22, "Retención"},
       {-1, nullptr}}};
  for (int k = 0; k < 2; ++k)
    for (int fila = 0; fila < 18; ++fila) {
      const CampoRotulado& c = columnas[k][fila];
      // The second column has 17 fields; the entry with -1 fills its 18th slot and must not become
      // a control.
      if (c.campo < 0) continue;
      // The column step of 212 is caption 136, gap 4, field 70 and 2 to spare, so the second
      // column starts at x = 220.
      const int x = kIzquierda + k * kColumna, y = kArriba + fila * kPaso;
      auto* rotulo = new QLabel(QString::fromUtf8(c.rotulo), this);
      rotulo->setObjectName(QStringLiteral("LbCampo_") + QString::number(c.campo));
      rotulo->setGeometry(x, y, kRotulo, kAltoCampo);
      rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      rotulo->setBuddy(CrearCampo(c.campo, QRect(x + kRotulo + 4, y, kCampo, kAltoCampo)));
    }
  const char* cabeceras[3] = {"Ingresos", "Índice", "Rendimiento"};
  for (int j = 0; j < 3; ++j) {
    auto* cab = new QLabel(QString::fromUtf8(cabeceras[j]), this);
    cab->setObjectName(QStringLiteral("LbGrid_") + QString::number(j));
    cab->setGeometry(kGrid + kRotuloGrid + 4 + j * (kCampoGrid + 2), kArriba - 2, kCampoGrid, kCabecera);
    cab->setAlignment(Qt::AlignCenter);
  }
  int fila = 0;
  for (const LineaProducto& l : LineasProducto()) {
    // The first row sits under the headers and the others follow every 18 pixels, so the 21st
    // starts 360 below the first.
    const int y = kArriba - 2 + kCabecera + fila * kPasoGrid;
    auto* rotulo = new QLabel(QStringLiteral("Producto ") + QString::fromUtf8(l.rotulo), this);
    rotulo->setObjectName(QStringLiteral("LbCampo_") + QString::number(l.ingreso));
    rotulo->setGeometry(kGrid, y, kRotuloGrid, kAltoGrid);
    rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const int campos[3] = {l.ingreso, l.indice, l.rendimiento};
    for (int j = 0; j < 3; ++j) {
      QLineEdit* c = CrearCampo(campos[j], QRect(kGrid + kRotuloGrid + 4 + j * (kCampoGrid + 2), y, kCampoGrid, kAltoGrid));
      if (j == 0) rotulo->setBuddy(c);
    }
    ++fila;
  }
  // The diesel and fertiliser splits are loaded and saved with the row, never edited.
  for (int i = 98; i <= 117; ++i) CrearCampo(i, QRect(0, 0, kCampo, kAltoCampo))->hide();
  CamposNif({0});
}

// Finds the line that owns the field and rewrites its yield as income times index: 1.000 with an
// index of 0,26 gives 260,00, and an empty operand gives 0. For product 16 a change to the yield
// itself also counts, so a figure typed there is replaced by the product. A field number outside
// the grid changes nothing.
void Agrarias::CalRdtoModulo(int indice) {
  for (const LineaProducto& l : LineasProducto()) {
    const bool dieciseis = l.producto == 16;
    if (indice != l.ingreso && indice != l.indice && !(dieciseis && indice == l.rendimiento)) continue;
    QLineEdit* rendimiento = Cmp(l.rendimiento);
    if (!rendimiento) return;
    const double producto = ImporteCampo(Cmp(l.ingreso)).ADouble() * ImporteCampo(Cmp(l.indice)).ADouble();
    FijarTexto(*rendimiento, FormatoNumero(Currency::DesdeDouble(producto), u"#,##0.00"));
    return;
  }
}

void Agrarias::Cmp_Change(int indice) {
  FormularioSeccionMnt::Cmp_Change(indice);
  // LineasDeClave() sets "0" while it fills fields itself. Without this return, the incomes it
  // zeroes would set off a recalculation in the middle of the fill.
  if (TagDe(*this, QStringLiteral("LbVEX")) == QLatin1String("0")) return;
  // The ranges below cover the grid's incomes and indices, plus the three fields of product 16.
  // The yields 57 to 73 and 87 to 89 are outside them, so a yield typed there is kept until its
  // income or index changes or its line is disabled.
  if (indice == 4) LineasDeClave();
  else if ((indice >= 23 && indice <= 56) || (indice >= 81 && indice <= 86) || (indice >= 90 && indice <= 92))
    CalRdtoModulo(indice);
}

// Applies the product set of the kind shown in field 4 to the three fields of the 21 lines. With
// "Servicios de cría,guarda y engorde de ganado", product 16 stays enabled and the other 20 lines
// are disabled, with incomes and yields at 0,00. Choosing another kind later enables lines again
// but does not bring back the zeroed amounts.
void Agrarias::LineasDeClave() {
  const QLineEdit* clave = Cmp(4);
  const QString texto = clave ? clave->text() : QString();
  const ClaveProductos* kind = nullptr;
  for (const ClaveProductos& c : Claves())
    if (texto == QString::fromUtf8(c.texto)) kind = &c;
  // Any other text (an empty kind) leaves the lines as they are.
  if (!kind) return;
  // Stops recalculation during the writes below. The tag ends at "1" whatever it was before, and a
  // return added in between would leave the form without recalculation.
  FijarTagDe(*this, QStringLiteral("LbVEX"), QStringLiteral("0"));
  for (const LineaProducto& l : LineasProducto()) {
    const bool activa = kind->productos.count(l.producto) > 0;
    for (int i : {l.ingreso, l.indice, l.rendimiento})
      if (QLineEdit* c = Cmp(i)) {
        c->setEnabled(activa);
        // A disabled line keeps its index.
        if (!activa && i != l.indice) FijarTexto(*c, QStringLiteral("0,00"));
      }
  }
  FijarTagDe(*this, QStringLiteral("LbVEX"), QStringLiteral("1"));
}

// Calls LineasDeClave() directly, not through Cmp_Change(), so the lines are set whatever the
// LbVEX tag says. Nothing here runs if the base presentation fails.
bool Agrarias::PrimeraPresentacion() {
  if (!FormularioSeccionMnt::PrimeraPresentacion()) return false;
  LineasDeClave();
  if (QLineEdit* c = Cmp(2); c && c->isEnabled()) c->setFocus();
  return true;
}

// ---- Derived columns ----

namespace {

// Derives the columns of one row. It holds references to the law's figures, the recordset and the
// save steps, so it must not outlive them. Split columns are zeroed before they are filled;
// otherwise saving an edited row again could leave amounts from the previous save.
class Derivacion {
 public:
  Derivacion(const LeyDerivadosAgrarios& ley, jet::Recordset& rs, PasosGrabar& pasos)
      : f_(ley), rs_(rs), pasos_(pasos) {}

  void Ejecutar() {
    // Has to come first: the other steps use the irrigation share, the ecological mark and the
    // kind it stores.
    Leer();
    Banderas();
    for (int n = 1; n <= 16; ++n) Producto(n);
    Gastos();
  }

 private:
  // A null column gives an empty result, which keeps "not entered" apart from an entered 0; Cero()
  // drops that difference.
  std::optional<Currency> Num(const QString& c) {
    std::optional<Currency> v;
    pasos_.Paso([&] {
      const jet::Valor x = rs_.Field(c);
      if (!x.EsNulo()) v = x.AsCurrency();
    });
    return v;
  }
  Currency Cero(const QString& c) { return Num(c).value_or(Currency()); }
  bool Positivo(const QString& c) {
    const auto v = Num(c);
    return v && *v > Currency();
  }
  // An empty value equals nothing, not even zero, and the comparison is exact: an index has to be
  // the very figure in the law's table.
  static bool Igual(const std::optional<Currency>& v, Currency c) { return v && *v == c; }
  QString Texto(const QString& c) {
    QString t;
    pasos_.Paso([&] { t = rs_.Field(c).Texto().trimmed(); });
    return t;
  }
  void Poner(const QString& c, const jet::Valor& v) { pasos_.Asignar(rs_, c, v); }
  // q times the amount, to cents.
  Currency Regadio(Currency importe) const { return RedondearImporte(q_.ADouble() * importe.ADouble()); }

  void Leer() {
    regadio_ = Num(QStringLiteral("PorCultivoEnergia"));
    // q is kept to four decimals (33,33 % is 0,3333).
    if (regadio_) q_ = Currency::DesdeDouble(regadio_->ADouble() / 100);
    ecologica_ = Texto(QStringLiteral("ActividadEcologica")) == QStringLiteral("Sí");
    clave_ = Texto(QStringLiteral("ClaveActividad"));
  }
  bool ConRegadio() const { return regadio_ && *regadio_ > Currency(); }

  void Banderas() {
    // A positive value becomes 1; null, zero or negative is left as stored.
    if (Positivo(QStringLiteral("ASOLOPAC"))) Poner(QStringLiteral("ASOLOPAC"), 1);
    QString medios = Positivo(QStringLiteral("ProduccionAjenos")) ? "SI" : "NO";
    QString piensos = Positivo(QStringLiteral("PiensosAdquiridos")) ? "SI" : "NO";
    Currency personal;
    const auto indicePersonal = Num(QStringLiteral("PersonalAsalariado"));
    // Without a positive staff index the amount stays 0. Otherwise it is the income of the 21
    // lines together times the rate paired with that index, or personalOtra when no entry matches:
    // 40.000 at a rate of 0,1 would give 4.000,00.
    if (indicePersonal && *indicePersonal > Currency()) {
      Currency ingresos;
      for (const LineaProducto& l : LineasProducto()) ingresos += Cero(ColumnaIngreso(l));
      double tasa = f_.personalOtra;
      for (const auto& t : f_.personal)
        if (Igual(indicePersonal, t.indice)) tasa = t.tasa;
      personal = RedondearImporte(ingresos.ADouble() * tasa);
    }
    QString regadio = ConRegadio() ? "SI" : "NO";
    QString forestal = Texto(QStringLiteral("ActividadForestal")) == QStringLiteral("Sí") ? "SI" : "";
    // From here the flags are adjusted to the kind, and empty and "NO" are different results: kind
    // 1 empties the forestry flag, while kind 2 turns an empty one into "NO".
    if (clave_.startsWith(u'1')) forestal.clear();
    if (clave_ == QStringLiteral("3-Ganadería independiente")) {
      medios.clear();
      regadio.clear();
    }
    QString prioritaria = Texto(QStringLiteral("AgricultoresJovenes")) == QStringLiteral("Sí") ? "SI" : "";
    if (clave_ == QStringLiteral("2-Actividad forestal susceptible de estar incluida en el R.E.A.G.P.")) {
      medios.clear();
      piensos.clear();
      regadio.clear();
      if (forestal.isEmpty()) forestal = "NO";
      if (prioritaria.isEmpty()) prioritaria = "NO";
    }
    // Unlike kind 2, these kinds leave the forestry flag as it was worked out, "SI" or empty.
    if (clave_ == QStringLiteral("4-Servicios de cría,guarda y engorde de ganado") ||
        clave_ == QStringLiteral("5-Otros servicios y actividades excluidas del R.E.A.G.P.") ||
        clave_ == QStringLiteral("6-Otros trabajos actividad forestal excluidos del R.E.A.G.P.")) {
      medios.clear();
      piensos.clear();
      regadio.clear();
      if (prioritaria.isEmpty()) prioritaria = "NO";
    }
    Poner(QStringLiteral("AMediosProdAjenos"), medios);
    Poner(QStringLiteral("APiensosTerceros"), piensos);
    Poner(QStringLiteral("APerAsalariado"), personal);
    Poner(QStringLiteral("AEcologica"), QString(ecologica_ ? "SI" : ""));
    Poner(QStringLiteral("ACultivosRegadio"), regadio);
    Poner(QStringLiteral("AActividadForestal"), forestal);
    Poner(QStringLiteral("AActPrioritaria"), prioritaria);
  }

  // The entered columns of a line: "P" + product + "_Ingreso" (+ "Propias" / "Arrendadas").
  static QString Sufijo(const LineaProducto& l) {
    // The caption decides the column name: "2 propias" leads to P2_IngresoPropias and "1" to
    // P1_Ingreso. Rewording a caption in LineasProducto() would change the column that is read.
    const QString r = QString::fromLatin1(l.rotulo);
    return r.endsWith(QLatin1String("propias")) ? QStringLiteral("Propias")
           : r.endsWith(QLatin1String("arrendadas")) ? QStringLiteral("Arrendadas")
                                                      : QString();
  }
  static QString ColumnaIngreso(const LineaProducto& l) {
    return QStringLiteral("P%1_Ingreso").arg(l.producto) + Sufijo(l);
  }

  // Spreads a product's income, index and yield over output columns of three shapes: extensive or
  // intensive for 1 and 3, own or leased land for 2, 6, 9, 12 and 13, and a single set for the
  // rest. The zeroing comes before the income test, so a line without income ends with zeros.
  void Producto(int n) {
    const QString p = QStringLiteral("P%1").arg(n);
    if (n == 1 || n == 3) {
      for (const char* tipo : {"Extensiva", "Intensiva"})
        for (const char* parte : {"Normal", "Indice", "Ecologicas"}) Poner(p + tipo + parte, Currency());
      const auto ingreso = Num(p + "_Ingreso");
      if (!(ingreso && *ingreso > Currency())) return;
      const auto indice = Num(p + "_Indice");
      // Product 3 is intensive whatever its index; product 1 is so when its index equals the law's
      // intensive figure. A null index on product 1 counts as extensive.
      const QString tipo = n == 3 || Igual(indice, f_.intensiva) ? "Intensiva" : "Extensiva";
      Poner(p + tipo + "Normal", *ingreso);
      Poner(p + tipo + "Indice", indice.value_or(Currency()));
      if (ecologica_) Poner(p + tipo + "Ecologicas", Cero(p + "_Rendimiento"));
      return;
    }
    if (n == 2 || n == 6 || n == 9 || n == 12 || n == 13) {
      for (const char* tierra : {"Propias", "Arrendadas"}) {
        const QString d = p + "T" + tierra;
        for (const char* parte : {"Normal", "Ind", "Ecologicas", "Regadio"}) Poner(d + parte, Currency());
        const auto ingreso = Num(p + "_Ingreso" + tierra);
        // Moves on to the other kind of land instead of returning, because leased land may have
        // income when own land has none.
        if (!(ingreso && *ingreso > Currency())) continue;
        const Currency rendimiento = Cero(p + "_Rendimiento" + tierra);
        Poner(d + "Normal", *ingreso);
        Poner(d + "Ind", Cero(p + "_Indice" + tierra));
        if (ecologica_) Poner(d + "Ecologicas", rendimiento);
        if (ConRegadio()) {
          // With 25 % irrigated and a yield of 1.000,00, Regadio gets 250,00 and, for an
          // ecological activity, Ecologicas is rewritten from 1.000,00 to 750,00. Subtracting the
          // rounded part keeps the sum equal to the yield.
          const Currency r = Regadio(rendimiento);
          Poner(d + "Regadio", r);
          if (ecologica_) Poner(d + "Ecologicas", rendimiento - r);
        }
      }
      return;
    }
    // Products 4, 5, 7, 8, 10, 11, 14, 15 and 16 end here, whatever the column name suggests.
    for (const char* parte : {"Normal", "Indice", "Ecologicas"}) Poner(p + "Forestal" + parte, Currency());
    const auto ingreso = Num(p + "_Ingreso");
    if (!(ingreso && *ingreso > Currency())) return;
    Poner(p + "ForestalNormal", *ingreso);
    Poner(p + "ForestalIndice", Cero(p + "_Indice"));
    if (ecologica_) Poner(p + "ForestalEcologicas", Cero(p + "_Rendimiento"));
  }

  void Gastos() {
    // Land: input, irrigated, ecological and normal columns.
    static const char* const tierras[][4] = {
        {"AmortizacionTierrasPropias", "AmorTPropiasRega", "AmorTPropiasEco", "AmorTPropiasNormal"},
        {"AmortizacionArrendadas", "AmorTArreRega", "AmorTArreEco", "AmorTArreNormal"},
        {"GasoleoTierrasPropias", "GasoilTPropiasRega", "GasoilTPropiasEco", "GasoilTPropiasNormal"},
        {"GasoleoArrendadas", "GasoilTArreRega", "GasoilTArreEco", "GasoilTArreNormal"},
        {"PlasticosTierrasPropias", "FertiliTPropiasRega", "FertiliTPropiasEco", "FertiliTPropiasNormal"},
        {"PlasticosArrendadas", "FertiliTArreRega", "FertiliTArreEco", "FertiliTArreNormal"},
    };
    for (const auto& t : tierras) {
      for (int j = 1; j <= 3; ++j) Poner(QString::fromLatin1(t[j]), Currency());
      const auto importe = Num(QString::fromLatin1(t[0]));
      if (!(importe && *importe > Currency())) continue;
      Currency regado;
      if (ConRegadio()) {
        regado = Regadio(*importe);
        Poner(QString::fromLatin1(t[1]), regado);
      }
      // 1.000,00 at 33,33 % leaves 333,30 as irrigated and 666,70 here. Without irrigation regado
      // is 0 and the whole amount goes into this column.
      Poner(QString::fromLatin1(ecologica_ ? t[2] : t[3]), *importe - regado);
    }
    // Livestock: input, ecological, by the feed index, otherwise, and a column only cleared.
    static const char* const ganado[][5] = {
        {"AmortizacionGanaderas", "AmorGanEcoPorcino", "AmorGanNoEcoOtras", "AmorGanNoEcoPorcino", "AmorGanEcoOtras"},
        {"GasoleoGanaderas", "GasoilGanEcoPorcino", "GasoilGanNoEcoOtras", "GasoilGanNoEcoPorcino",
         "GasoilGanEcoOtras"},
        {"PlasticosGanaderas", "FertiliGanEcoPorcino", "FertiliGanNoEcoOtras", "FertiliGanNoEcoPorcino",
         "FertiliGanEcoOtras"},
    };
    const bool porPiensos = Igual(Num(QStringLiteral("PiensosAdquiridos")), f_.piensos);
    for (const auto& g : ganado) {
      for (int j = 1; j <= 4; ++j) Poner(QString::fromLatin1(g[j]), Currency());
      const auto importe = Num(QString::fromLatin1(g[0]));
      if (!(importe && *importe > Currency())) continue;
      // The amount is not split: it goes whole into one column, and the ecological mark takes
      // precedence over the feed index.
      Poner(QString::fromLatin1(ecologica_ ? g[1] : porPiensos ? g[2] : g[3]), *importe);
    }
  }

  const LeyDerivadosAgrarios& f_;
  jet::Recordset& rs_;
  PasosGrabar& pasos_;
  std::optional<Currency> regadio_;
  Currency q_;
  bool ecologica_ = false;
  QString clave_;
};

}  // namespace

// Works from the row alone and does not consult the form, so what was typed must already be in the
// recordset.
void DerivadosAgrarias(QWidget&, jet::Recordset& rs, PasosGrabar& pasos) {
  // An edition without the year's figures derives nothing.
  if (const Ley* ley = LeyDeEjercicio(EdicionActual().ejercicio)) Derivacion(ley->derivadosAgrarios, rs, pasos).Ejecutar();
}

QList<ReglaValidacion> Agrarias::ReglasValidacion() const { return ReglasAgrarias(); }

void Agrarias::GrabarDerivados(jet::Recordset& rs, PasosGrabar& pasos) { DerivadosAgrarias(*this, rs, pasos); }

// Takes the path of a change in field 4, so that the enabled lines match the kind of the record on
// display.
void Agrarias::MostrarExtra(jet::Recordset&) { Cmp_Change(4); }

}  // namespace vex
