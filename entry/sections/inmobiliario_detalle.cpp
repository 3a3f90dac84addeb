/*
 * Builds the expense and tenant dialogs of the property form and opens the one that belongs to a
 * picture index. The expense dialog serves four kinds through one table, which gives the supplier
 * count and the first form field; dialog field i stands for form field first + i. Constructors lay
 * out the fields and pair them with the form's, while DefinirCampos takes each definition from the
 * form's catalogue entry, so both must use the same mapping. The expense dialog also checks that
 * NIF and amount come together and has the form redo its totals.
 */
#include "entry/sections/inmobiliario_detalle.h"

#include <QLabel>
#include <QLineEdit>

#include "editions/catalogo/catalogo.h"
#include "entry/engine/campos.h"
#include "entry/engine/listas.h"
#include "entry/engine/validacion.h"
#include "entry/sections/inmobiliario.h"

namespace vex {

namespace {

// With n suppliers a dialog numbers its fields 0 to n-1 for the NIFs, n to 2n-1 for the amounts
// and 2n for the rest, and the form must hold them in that order. "R" therefore takes 68 to 78,
// "P" 79 to 83, "C" 84 to 88 and "J" 89 to 93, so one more supplier in a row would run into the
// next kind's fields.
struct ClaseGasto {
  const char* clase;
  const char* titulo;
  int proveedores;
  int primerCampo;  // the form's field of the first supplier's NIF
};
// "R" is the repairs dialog; any other tag shows the designed caption over the personal services.
constexpr ClaseGasto kClases[4] = {{"R", "Gastos de reparación y conservación", 5, 68},
                                   {"P", "Gastos por servicios personales", 2, 79},
                                   {"C", "Gastos de formalización del contrato ", 2, 84},
                                   {"J", "Gastos de defensa jurídica", 2, 89}};

// Exact, case-sensitive match; an unknown tag gives null, which callers must test for.
const ClaseGasto* Clase(const QString& clase) {
  for (const ClaseGasto& c : kClases)
    if (clase == QLatin1String(c.clase)) return &c;
  return nullptr;
}

// Indexed by supplier, so no row of kClases may have more than five.
const char* const kOrdinales[5] = {"primer", "segundo", "tercer", "cuarto", "quinto"};

// A row pitch of 28 leaves 6 pixels between fields 22 high.
constexpr int kAlto = 22, kFila = 28, kArriba = 34;

QLabel* Cabecera(QWidget& padre, const QString& nombre, const QString& texto, int x, int ancho) {
  auto* lb = new QLabel(texto, &padre);
  lb->setObjectName(nombre);
  lb->setGeometry(x, 8, ancho, kAlto);
  return lb;
}

}  // namespace

// Uses the first catalogue entry with that index. Without a catalogue or a matching entry the
// field is left undefined, with no error. Types are padded with blanks to five characters; a
// longer one is kept whole.
void DefinirComoInmobiliario(QWidget& dialogo, int campo, int campoFormulario, const QString& tipo) {
  const CatalogoEdicion* catalogo = CatalogoActual();
  if (!catalogo) return;
  for (const CampoCatalogo& c : catalogo->Campos(QStringLiteral("Inmobiliario"))) {
    if (c.indice != campoFormulario) continue;
    if (!tipo.isEmpty()) {
      DefinirCampo(dialogo, campo, campo, c.columna, tipo.leftJustified(5, u' '), QStringLiteral("@"));
      return;
    }
    const QString especificacion =
        c.lista.isEmpty() ? QStringLiteral("@") : EspecificacionListaValores(c.lista, c.filas);
    DefinirCampo(dialogo, campo, campo, c.columna, c.tipo.leftJustified(5, u' '), especificacion);
    return;
  }
}

MasDatosInmGastos::MasDatosInmGastos(Inmobiliario& inmobiliario, const QString& clase)
    : DialogoDetalle(clase == QLatin1String("R") ? QStringLiteral("MasDatosInm_Reparacion")
                                                 : QStringLiteral("MasDatosInm_Otros"),
                     clase == QLatin1String("R") ? QStringLiteral("Gastos de reparación y conservación")
                                                 : QStringLiteral("Otros gastos"),
                     inmobiliario),
      clase_(clase) {
  setProperty("Tag", clase);
  const ClaseGasto* c = Clase(clase);
  // An unknown tag still gets the layout for two suppliers.
  proveedores_ = c ? c->proveedores : 2;
  constexpr int kNif = 110, kImporte = 120, xNif = 150, xImporte = xNif + kNif + 12;
  Cabecera(*this, QStringLiteral("LbNif"), QStringLiteral("NIF del gasto"), xNif, kNif);
  Cabecera(*this, QStringLiteral("LbImporte"), QStringLiteral("Importe del gasto"), xImporte, kImporte);
  for (int k = 0; k < proveedores_; ++k) {
    const int y = kArriba + k * kFila;
    CrearCampo(k, QRect(xNif, y, kNif, kAlto), QString::number(k + 1) + QStringLiteral("º"), 40);
    CrearCampo(proveedores_ + k, QRect(xImporte, y, kImporte, kAlto));
  }
  // The rest follows both columns: with five suppliers it is field 10, which for "R" is form field
  // 78.
  const int resto = 2 * proveedores_;
  CrearCampo(resto, QRect(xImporte, kArriba + proveedores_ * kFila, kImporte, kAlto),
             QStringLiteral("Resto gastos ......."), xImporte - 14);
  // An unknown tag edits nothing of the form.
  if (c)
    for (int i = 0; i <= resto; ++i) Copiar(i, c->primerCampo + i);
  QList<int> nifs;
  for (int k = 0; k < proveedores_; ++k) nifs << k;
  CamposNif(nifs);
  Ajustar(xImporte + kImporte + 16, kArriba + (proveedores_ + 1) * kFila + 6);
}

// An unknown tag borrows the definitions of "P", although nothing is copied for it.
void MasDatosInmGastos::DefinirCampos() {
  const ClaseGasto* c = Clase(clase_);
  const int primero = c ? c->primerCampo : kClases[1].primerCampo;
  for (int i = 0; i <= 2 * proveedores_; ++i) DefinirComoInmobiliario(*this, i, primero + i);
}

void MasDatosInmGastos::AlActivar() {
  if (const ClaseGasto* c = Clase(clase_); c && clase_ != QLatin1String("R")) setWindowTitle(QString::fromUtf8(c->titulo));
}

// Pairs NIF k with amount n + k: in "R" the third supplier is fields 2 and 7. An amount of zero
// counts as missing, a wholly empty pair passes and the rest is not checked. Faults are reported
// through v; the result is true even then.
bool MasDatosInmGastos::Comprobar(Validacion& v) {
  for (int k = 0; k < proveedores_; ++k) {
    const int nif = k, importe = proveedores_ + k;
    const QString ordinal = QString::fromLatin1(kOrdinales[k]);
    if (!v.Vacio(nif) && v.Importe(importe) == Currency())
      v.Fallo(importe, -1, QStringLiteral("Se ha de informar el ") + ordinal + QStringLiteral(" Importe del gasto."));
    else if (v.Vacio(nif) && v.Importe(importe) != Currency())
      v.Fallo(nif, -1, QStringLiteral("Se ha de informar el ") + ordinal + QStringLiteral(" NIF del gasto."));
  }
  return true;
}

// The cast holds because the constructor accepts only an Inmobiliario as parent form.
void MasDatosInmGastos::TotalesPadre() {
  auto& f = static_cast<Inmobiliario&>(Padre());
  if (clase_ == QLatin1String("R")) f.Total_GastosReparacion();
  else f.Total_Otros(clase_);
}

MasDatosInmArrendatarios::MasDatosInmArrendatarios(Inmobiliario& inmobiliario)
    : DialogoDetalle(QStringLiteral("MasDatosInm_Arrendatarios"), QStringLiteral("Más arrendatarios"), inmobiliario) {
  constexpr int kNif = 110, kId = 180, xNif = 130, xId = xNif + kNif + 12;
  Cabecera(*this, QStringLiteral("LbNif"), QStringLiteral("NIF "), xNif, kNif);
  Cabecera(*this, QStringLiteral("LbId"), QStringLiteral("Id. No Residente "), xId, kId);
  // Dialog index 2 is unused, which keeps a constant distance of 62 to the form: 0 and 1 are 62
  // and 63, 3 and 4 are 65 and 66. DefinirCampos relies on it.
  const struct {
    int nif, id, nifFormulario;
    const char* rotulo;
  } filas[2] = {{0, 1, 62, "2º arrendatario"}, {3, 4, 65, "3º arrendatario"}};
  for (int k = 0; k < 2; ++k) {
    const int y = kArriba + k * kFila;
    CrearCampo(filas[k].nif, QRect(xNif, y, kNif, kAlto), QString::fromUtf8(filas[k].rotulo), xNif - 14);
    CrearCampo(filas[k].id, QRect(xId, y, kId, kAlto));
    Copiar(filas[k].nif, filas[k].nifFormulario);
    Copiar(filas[k].id, filas[k].nifFormulario + 1);
  }
  CamposNif({0, 3});
  Ajustar(xId + kId + 16, kArriba + 2 * kFila + 6);
}

void MasDatosInmArrendatarios::DefinirCampos() {
  for (int i : {0, 1}) DefinirComoInmobiliario(*this, i, 62 + i);
  for (int i : {3, 4}) DefinirComoInmobiliario(*this, i, 62 + i);
}

void Inmobiliario::AbrirDetalle(int indice) {
  // The null entries are the indices with dialogs of their own, handled before the table is read.
  // An index outside 0 to 5 opens nothing.
  static constexpr const char* kGastos[6] = {nullptr, "R", "P", nullptr, "C", "J"};
  if (indice == 0) {
    MasDatosInmArrendatarios d(*this);
    MostrarDetalle(d);
  } else if (indice == 3) {
    MasDatosInmAmortizacion d(*this);
    MostrarDetalle(d);
  } else if (indice > 0 && indice < 6) {
    MasDatosInmGastos d(*this, QString::fromLatin1(kGastos[indice]));
    MostrarDetalle(d);
  }
}

}  // namespace vex
