// The depreciation dialog of the property form and its improvements dialog.
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

#include "editions/edicion.h"
#include "entry/engine/busqueda.h"
#include "entry/engine/campos.h"
#include "entry/engine/edicion_campo.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/validacion.h"
#include "entry/sections/inmobiliario.h"
#include "entry/sections/inmobiliario_detalle.h"
#include "platform/base/textos.h"
#include "platform/base/texto_es.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/colores.h"
#include "shell/globales.h"
#include "shell/menu_iconos.h"

namespace vex {

namespace {

constexpr char kAmbas[] = "Ambas";

// The property's block: dialog field, form field.
constexpr int kPropiedad[12][2] = {{0, 94}, {1, 95}, {2, 96},  {3, 12},  {4, 15},   {5, 11},
                                   {6, 98}, {7, 99}, {8, 100}, {9, 135}, {10, 102}, {11, 103}};
constexpr int kMejorasPropiedad = 25, kMejorasPropiedadFormulario = 115;
// What Enter in the property's block writes into the form (the dates of the first two
// improvements and their amounts drive the prorating).
constexpr int kIntroPropiedad[12][2] = {{0, 94},   {3, 12},   {4, 15},   {5, 11},   {6, 98},  {7, 99},
                                        {8, 100},  {27, 117}, {25, 115}, {30, 120}, {28, 118}, {11, 103}};

// An accessory item's block. The dialog's fields from its type of acquisition on: +0 type,
// +1 acquisition date, +2 transmission date, +3 days let, +4 cadastral value, +5 of the
// building, +6 acquisition amount, +7 expenses, +8 earlier improvements, +9 this year's,
// +10 base, +11 normal depreciation (the item number of the calculation), +12 special.
struct Accesorio {
  int ident[5];            // situation, cadastral reference, address, % rent, % usufruct
  int identFormulario[5];
  int tipo, tipoFormulario;  // the form's fields follow the dialog's up to this year's improvements
  int baseFormulario, normalFormulario, especialFormulario;
  int mejoras, mejorasFormulario;  // the ten improvement fields
  int item() const { return tipo + 11; }
};
constexpr Accesorio kAccesorios[3] = {
    {{46, 47, 48, 101, 102}, {139, 141, 142, 195, 196}, 12, 104, 136, 101, 114, 35, 125},
    {{49, 50, 51, 103, 104}, {143, 144, 145, 197, 198}, 52, 146, 156, 157, 158, 65, 159},
    {{75, 76, 77, 105, 106}, {169, 170, 171, 199, 200}, 78, 172, 182, 183, 184, 91, 185},
};

Currency Importe(const QLineEdit* c) {
  if (!c) return {};
  const QString t = c->text().trimmed();
  return t.isEmpty() ? Currency() : NumeroTecleado(t).value_or(Currency());
}

bool Lee(const QLineEdit* c, const char* texto) { return c && c->text().trimmed() == QString::fromUtf8(texto); }

void Poner(QLineEdit* c, const QString& texto) {
  if (c) FijarTexto(*c, texto);
}

// A text of the form shown as an amount in the dialog.
void PonerImporte(QLineEdit* c, const QLineEdit* origen) { Poner(c, FormatoImporte(Importe(origen))); }

int Ejercicio() { return EdicionActual().ejercicio; }

// The date checks of the dialogs: 0 an empty field, 1 a date, -1 no date (its line added).
int ComprobarFecha(Validacion& v, int i, const QString& nombre) {
  if (v.Vacio(i)) return 0;
  if (FechaValida(v.Texto(i))) return 1;
  v.Fallo(i, -1, MsgFechaIncorrecta(nombre));
  return -1;
}

bool DeOtroEjercicio(const Validacion& v, int i) {
  const std::optional<QDate> f = FechaDesdeTexto(v.Recortado(i));
  return f && f->year() != Ejercicio();
}

}  // namespace

MasDatosInmAmortizacion::MasDatosInmAmortizacion(Inmobiliario& inmobiliario)
    : DialogoDetalle(QStringLiteral("MasDatosInm_Amortizacion"), QStringLiteral("Amortización de inmuebles"),
                     inmobiliario) {
  const QString ano = QString::number(Ejercicio());
  const QString mejorasAno = QStringLiteral("Importe de las mejoras realizadas en ") + ano;
  constexpr int kAlto = 21, kPaso = 24, kRotulo = 285, kCampo = 110;
  const MenuConIconos& iconos = MenuIconos();
  const QPixmap masDatos = iconos.ImMasDatos[std::clamp(TemaColor, 0, 3)];
  const auto imagen = [this, &masDatos](int indice, QWidget* padre, const QRect& g) {
    auto* b = new QToolButton(padre);
    b->setObjectName(QStringLiteral("ImSel_") + QString::number(indice));
    b->setIcon(masDatos);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(QStringLiteral("Mejoras del ejercicio"));
    b->setGeometry(g.right() + 3, g.y() + 1, 18, 18);
    connect(b, &QToolButton::clicked, this, [this, indice] { ImSel_Click(indice); });
  };

  // The property: three columns of four rows.
  const char* const rotulos[12] = {"Tipo de adquisición",
                                   "Fecha de adquisición",
                                   "Fecha de transmisión",
                                   "Valor catastral",
                                   "Valor catastral de la construcción",
                                   "Importe de adquisición",
                                   "Gastos y tributos inherentes a la adquisición",
                                   "Mejoras de ejercicios anteriores",
                                   nullptr,
                                   "Base de la amortización",
                                   "Amortización del inmueble y la mejora",
                                   "Amortización en casos especiales"};
  constexpr int kColumna = kRotulo + kCampo + 38;
  for (int i = 0; i < 12; ++i) {
    const QRect g(8 + kRotulo + 6 + (i / 4) * kColumna, 10 + (i % 4) * kPaso, kCampo, kAlto);
    CrearCampo(i, g, rotulos[i] ? QString::fromUtf8(rotulos[i]) : mejorasAno, kRotulo);
    if (i == 8) imagen(0, this, g);
  }
  for (int i = 0; i < 10; ++i) CrearCampo(kMejorasPropiedad + i, QRect(0, 0, kCampo, kAlto))->hide();
  auto* linea1 = new QFrame(this);
  linea1->setObjectName(QStringLiteral("Line1"));
  linea1->setFrameShape(QFrame::HLine);
  linea1->setGeometry(8, 10 + 4 * kPaso + 2, 3 * kColumna - 30, 3);
  FijarColorTexto(*linea1, ColorTexto);

  // The accessory items side by side, each in its box.
  const char* const rotulosIdent[5] = {"Situación", "Ref. Cat.", "Dirección", "% Renta", "% Usufructo"};
  const char* const rotulosBloque[12] = {"Tipo de adquisición",
                                         "Fecha de adquisición",
                                         "Fecha de transmisión",
                                         "Número de días de arrendamiento",
                                         "Valor catastral",
                                         "Valor catastral de la construcción",
                                         "Importe de adquisición",
                                         "Gastos y tributos inherentes a la adquisición",
                                         "Mejoras de ejercicios anteriores",
                                         nullptr,
                                         "Base de la amortización",
                                         "Amortización del inmueble"};
  constexpr int kAnchoCaja = 430, kRotuloAcc = 285, kCampoAcc = 105, kRotuloIdent = 76;
  int arribaCajas = 10 + 4 * kPaso + 12;
  // The edition's selector comes with the form the dialog is opened over.
  PuertoInmobiliario* const puerto = inmobiliario.Puerto();
  QComboBox* cbIn = nullptr;
  if (puerto && puerto->SelectorAccesoriosDisponible()) {
    cbIn = new QComboBox(this);
    cbIn->setObjectName(QStringLiteral("CbIn"));
    cbIn->setGeometry(8, arribaCajas, 160, 24);
    arribaCajas += 30;
  }
  int abajoCajas = 0;
  for (int k = 0; k < 3; ++k) {
    const Accesorio& a = kAccesorios[k];
    auto* caja = new QFrame(this);
    caja->setObjectName(QStringLiteral("PcIn") + QString::number(k));
    caja->setFrameShape(QFrame::NoFrame);
    const QString n = QString::number(k + 1);
    auto* importar = new QPushButton(QStringLiteral("Pulsar para importar del inmueble accesorio  -  &") + n +
                                         QStringLiteral("       >>"),
                                     caja);
    importar->setObjectName(QStringLiteral("CmImAcc_") + QString::number(k));
    importar->setAutoDefault(false);
    importar->setFocusPolicy(Qt::NoFocus);
    importar->setGeometry(0, 0, kAnchoCaja - 20, 24);
    connect(importar, &QPushButton::clicked, this, [this, k] { CmImAcc_Click(k); });
    int y = 30;
    // Filled by the import only: never focused.
    for (int j = 0; j < 5; ++j) {
      const int ancho = j < 3 ? kAnchoCaja - kRotuloIdent - 18 : 70;
      QLineEdit* c = CrearCampo(a.ident[j], QRect(kRotuloIdent + 6, y, ancho, kAlto), QString::fromUtf8(rotulosIdent[j]),
                                kRotuloIdent, caja);
      c->setFocusPolicy(Qt::NoFocus);
      c->setReadOnly(true);
      y += kPaso;
    }
    for (int j = 0; j <= 12; ++j) {
      const QRect g(kRotuloAcc + 6, y, kCampoAcc, kAlto);
      const QString rotulo = j == 9    ? mejorasAno
                             : j == 12 ? QStringLiteral("Amortización en casos especiales")
                                       : QString::fromUtf8(rotulosBloque[j]);
      CrearCampo(a.tipo + j, g, rotulo, kRotuloAcc, caja);
      if (j == 9) imagen(k + 1, caja, g);
      y += kPaso;
    }
    for (int j = 0; j < 10; ++j) CrearCampo(a.mejoras + j, QRect(0, 0, kCampoAcc, kAlto), {}, 0, caja)->hide();
    caja->setGeometry(8 + k * kAnchoCaja, arribaCajas, kAnchoCaja - 8, y);
    abajoCajas = arribaCajas + y;
  }
  auto* linea2 = new QFrame(this);
  linea2->setObjectName(QStringLiteral("Line2"));
  linea2->setFrameShape(QFrame::HLine);
  linea2->setGeometry(8, abajoCajas + 2, 3 * kAnchoCaja - 16, 3);
  FijarColorTexto(*linea2, ColorTexto);
  Ajustar(3 * kAnchoCaja + 8, abajoCajas + 10);
  if (cbIn) puerto->SelectorAccesorios(*this, *cbIn);
  // A kind of acquisition chosen decides which acquisition data there are.
  if (auto* ls = findChild<QListWidget*>(QStringLiteral("LsCmp"))) AlElegirDeLista(*ls, [this](int) { LsCmp_LostFocus(); });
}

Inmobiliario& MasDatosInmAmortizacion::Formulario() const { return static_cast<Inmobiliario&>(Padre()); }

bool MasDatosInmAmortizacion::Usufructuario() const { return Lee(Formulario().Cmp(8), "Usufructuario"); }

void MasDatosInmAmortizacion::DefinirCampos() {
  for (const auto& p : kPropiedad) DefinirComoInmobiliario(*this, p[0], p[1]);
  for (int i = 0; i < 10; ++i) DefinirComoInmobiliario(*this, kMejorasPropiedad + i, kMejorasPropiedadFormulario + i);
  for (const Accesorio& a : kAccesorios) {
    // The situation is shown as its text here.
    DefinirComoInmobiliario(*this, a.ident[0], a.identFormulario[0], QStringLiteral("A99"));
    for (int j = 1; j < 5; ++j) DefinirComoInmobiliario(*this, a.ident[j], a.identFormulario[j]);
    for (int j = 0; j < 10; ++j) DefinirComoInmobiliario(*this, a.tipo + j, a.tipoFormulario + j);
    DefinirComoInmobiliario(*this, a.tipo + 10, a.baseFormulario);
    DefinirComoInmobiliario(*this, a.tipo + 11, a.normalFormulario);
    DefinirComoInmobiliario(*this, a.tipo + 12, a.especialFormulario);
    for (int j = 0; j < 10; ++j) DefinirComoInmobiliario(*this, a.mejoras + j, a.mejorasFormulario + j);
  }
}

void MasDatosInmAmortizacion::SoloEspecial() {
  Poner(Cmp(1), QString());
  Poner(Cmp(2), QString());
  for (int i = 6; i <= 9; ++i) Poner(Cmp(i), QStringLiteral("0"));
  for (int i = 1; i <= 8; ++i)
    if (QLineEdit* c = Cmp(i)) c->setEnabled(false);
}

void MasDatosInmAmortizacion::AlActivar() {
  Inmobiliario& f = Formulario();
  const auto copia = [this, &f](int campo, int campoFormulario) {
    QLineEdit* origen = f.Cmp(campoFormulario);
    if (origen) Poner(Cmp(campo), origen->text());
    if (origen && !antes_.contains(campoFormulario)) antes_.insert(campoFormulario, origen->text());
  };
  copia(3, 12);
  copia(4, 15);
  copia(5, 11);
  diasInmueble_ = int(Importe(f.Cmp(60)).ADouble());
  if (!Usufructuario() && !Lee(f.Cmp(94), kAmbas)) {
    for (int i : {0, 1, 2, 6, 7, 8, 9}) copia(i, kPropiedad[i][1]);
    for (int i = 0; i < 10; ++i) copia(kMejorasPropiedad + i, kMejorasPropiedadFormulario + i);
  } else {
    copia(0, 94);
    SoloEspecial();
    if (QLineEdit* c = Cmp(11)) c->setFocus();
  }
  copia(10, 102);
  copia(11, 103);
  if (Importe(Cmp(4)) < Currency()) Poner(Cmp(4), QStringLiteral("0"));
  for (const Accesorio& a : kAccesorios) {
    for (int j = 0; j < 5; ++j) copia(a.ident[j], a.identFormulario[j]);
    for (int j = 0; j < 10; ++j) copia(a.tipo + j, a.tipoFormulario + j);
    copia(a.tipo + 10, a.baseFormulario);
    copia(a.tipo + 11, a.normalFormulario);
    copia(a.tipo + 12, a.especialFormulario);
    for (int j = 0; j < 10; ++j) copia(a.mejoras + j, a.mejorasFormulario + j);
  }
  // What Enter may write and a cancel gives back: every mirrored field of the form.
  for (const auto& p : kPropiedad)
    if (QLineEdit* c = f.Cmp(p[1]); c && !antes_.contains(p[1])) antes_.insert(p[1], c->text());
  for (int i = 0; i < 10; ++i)
    if (QLineEdit* c = f.Cmp(kMejorasPropiedadFormulario + i)) antes_.insert(kMejorasPropiedadFormulario + i, c->text());
  modificadoAntes_ = RegistroModificado(f);
  for (int b = 0; b < 4; ++b) calculados_[b] = Datos(b);
}

void MasDatosInmAmortizacion::reject() {
  Inmobiliario& f = Formulario();
  for (auto it = antes_.cbegin(); it != antes_.cend(); ++it)
    if (QLineEdit* c = f.Cmp(it.key()); c && c->text() != it.value()) FijarTexto(*c, it.value());
  if (!antes_.isEmpty()) MarcarModificado(f, modificadoAntes_);
  antes_.clear();
  DialogoDetalle::reject();
}

void MasDatosInmAmortizacion::Cmp_GotFocus(int indice) {
  for (const Accesorio& a : kAccesorios)
    if (std::find(std::begin(a.ident), std::end(a.ident), indice) != std::end(a.ident)) {
      if (QLineEdit* c = Cmp(a.tipo)) c->setFocus();
      return;
    }
  MoverMarcoAContenedor(*this, indice);
  DialogoDetalle::Cmp_GotFocus(indice);
}

void MasDatosInmAmortizacion::Cmp_KeyDown(int indice, int& tecla, Qt::KeyboardModifiers estado) {
  if (tecla == Qt::Key_F4 || tecla == Qt::Key_Escape) {
    DialogoDetalle::Cmp_KeyDown(indice, tecla, estado);
    return;
  }
  QLineEdit* c = Cmp(indice);
  if (!c) return;
  // Down in a list field is its list's (TeclaEnLista); in the others it is Enter.
  if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Down) Intro(indice);
  TeclaMoverFoco(*this, tecla, estado);
}

void MasDatosInmAmortizacion::Intro(int indice) {
  QLineEdit* c = Cmp(indice);
  if (!c) return;
  CeroSiVacio(indice);
  if (indice == 11) {
    if (Importe(c) > Currency()) Poner(Cmp(10), QStringLiteral("0,00"));
  } else if (indice <= 8) {
    IntroPropiedad();
  } else {
    for (int k = 0; k < 3; ++k) {
      const Accesorio& a = kAccesorios[k];
      if (indice == a.tipo + 12) {
        if (Importe(c) > Currency()) Poner(Cmp(a.item()), QStringLiteral("0,00"));
      } else if (indice >= a.tipo + 3 && indice <= a.tipo + 9) {
        IntroAccesorio(k);
      }
    }
  }
}

void MasDatosInmAmortizacion::CeroSiVacio(int indice) {
  QLineEdit* c = Cmp(indice);
  if (!c || !c->text().trimmed().isEmpty()) return;
  bool cero = indice == 11 || (indice >= 3 && indice <= 8);
  for (const Accesorio& a : kAccesorios) cero = cero || (indice >= a.tipo + 3 && indice <= a.tipo + 9);
  if (cero) FijarTexto(*c, QStringLiteral("0"));
}

int MasDatosInmAmortizacion::BloqueDe(int indice) {
  if (indice >= 0 && indice <= 11) return 0;
  if (indice >= kMejorasPropiedad && indice < kMejorasPropiedad + 10) return 0;
  for (int k = 0; k < 3; ++k) {
    const Accesorio& a = kAccesorios[k];
    if ((indice >= a.tipo && indice <= a.tipo + 12) || (indice >= a.mejoras && indice < a.mejoras + 10) ||
        std::find(std::begin(a.ident), std::end(a.ident), indice) != std::end(a.ident))
      return k + 1;
  }
  return -1;
}

QStringList MasDatosInmAmortizacion::Datos(int bloque) const {
  QList<int> campos;
  if (bloque == 0) {
    for (const auto& p : kIntroPropiedad) campos << p[0];
  } else if (bloque >= 1 && bloque <= 3) {
    const Accesorio& a = kAccesorios[bloque - 1];
    for (int j = 3; j <= 9; ++j) campos << a.tipo + j;
    campos << a.tipo + 12;
  }
  QStringList datos;
  for (int i : campos) {
    const QLineEdit* c = Cmp(i);
    const QString texto = c ? c->text().trimmed() : QString();
    // An amount is its value: the format of leaving the field and an empty 0 change nothing.
    const QString tipo = c ? TagCampo(*c) : QString();
    const bool importe = !tipo.isEmpty() && QStringLiteral("DSNn").contains(tipo.at(0));
    datos << (importe ? QString::number(Importe(c).ADouble(), 'f', 4) : texto);
  }
  return datos;
}

bool MasDatosInmAmortizacion::Pendiente(int bloque) const {
  if (bloque < 0 || bloque > 3 || Usufructuario()) return false;
  if (bloque == 0 && Cmp(1) && !Cmp(1)->isEnabled()) return false;
  return Datos(bloque) != calculados_[bloque];
}

void MasDatosInmAmortizacion::Calcular(int bloque) {
  if (bloque == 0) {
    IntroPropiedad();
    if (Importe(Cmp(11)) > Currency()) Poner(Cmp(10), QStringLiteral("0,00"));
  } else if (bloque >= 1 && bloque <= 3) {
    IntroAccesorio(bloque - 1);
  }
}

void MasDatosInmAmortizacion::Cmp_LostFocus(int indice) {
  DialogoDetalle::Cmp_LostFocus(indice);
  const int bloque = BloqueDe(indice);
  if (!Pendiente(bloque)) return;
  CeroSiVacio(indice);
  Calcular(bloque);
}

void MasDatosInmAmortizacion::CmOp_Click(int indice) {
  if (indice == 1)
    for (int b = 0; b < 4; ++b)
      if (Pendiente(b)) Calcular(b);
  DialogoDetalle::CmOp_Click(indice);
}

void MasDatosInmAmortizacion::IntroPropiedad() {
  Inmobiliario& f = Formulario();
  for (const auto& p : kIntroPropiedad) {
    CopiarAlPadre(p[0], p[1]);
    if (p[0] == 4 && Cmp(4) && Cmp(4)->text().trimmed().isEmpty()) Poner(Cmp(4), QStringLiteral("0"));
  }
  f.Amortizacion(10);
  PonerImporte(Cmp(10), f.Cmp(102));
  PonerImporte(Cmp(9), f.Cmp(135));
  calculados_[0] = Datos(0);
}

void MasDatosInmAmortizacion::IntroAccesorio(int k) {
  Inmobiliario& f = Formulario();
  const Accesorio& a = kAccesorios[k];
  for (int j = 0; j < 3; ++j) CopiarAlPadre(a.ident[j], a.identFormulario[j]);
  CopiarAlPadre(a.tipo, a.tipoFormulario);
  for (int j = 3; j <= 9; ++j) CopiarAlPadre(a.tipo + j, a.tipoFormulario + j);
  CopiarAlPadre(a.tipo + 12, a.especialFormulario);
  const Currency normal = f.Amortizacion(a.item());
  Poner(Cmp(a.item()), FormatoImporte(normal));
  PonerImporte(Cmp(a.tipo + 10), f.Cmp(a.baseFormulario));
  calculados_[k + 1] = Datos(k + 1);
}

void MasDatosInmAmortizacion::LsCmp_LostFocus() {
  PunteroNormal();
  const QWidget* ls = ControlDe(*this, QStringLiteral("LsCmp"));
  const int servido = ls ? ls->property("Tag").toString().toInt() : -1;
  if (servido == 46 || servido == 49 || servido == 75) return;
  if (!Lee(Cmp(0), kAmbas) && !Usufructuario()) {
    for (int i = 1; i <= 8; ++i)
      if (QLineEdit* c = Cmp(i)) c->setEnabled(true);
    return;
  }
  Inmobiliario& f = Formulario();
  SoloEspecial();
  if (f.Cmp(103)) Poner(Cmp(11), f.Cmp(103)->text());
  if (f.Cmp(114)) Poner(Cmp(24), f.Cmp(114)->text());
  Poner(Cmp(10), QStringLiteral("0"));
  if (QLineEdit* c = Cmp(10)) c->setFocus();
}

bool MasDatosInmAmortizacion::Comprobar(Validacion& v) {
  // An usufructuary enters only the special depreciation, which is not checked.
  if (Usufructuario()) return false;
  const QString ano = QString::number(Ejercicio());
  if (v.Importe(3) > Currency() && v.Importe(4) == Currency())
    v.Fallo(4, -1, QStringLiteral("Debe informar el valor catastral de la construcción."));
  if (!Lee(Cmp(0), kAmbas)) {
    const int adquisicion = ComprobarFecha(v, 1, QStringLiteral("Fecha adquisición del inmueble."));
    if (adquisicion == 1 && v.Importe(5) == Currency())
      v.Fallo(5, -1, QStringLiteral("Se ha de informar el importe de adquisición."));
    else if (adquisicion == 0 && v.Importe(5) > Currency())
      v.Fallo(1, -1, QStringLiteral("Se ha de informar la fecha de adquisición."));
  }
  if (ComprobarFecha(v, 2, QStringLiteral("Fecha transmisión del inmueble.")) == 1 && DeOtroEjercicio(v, 2))
    v.Fallo(2, -1, QStringLiteral("La fecha de transmisión ha de ser del ejercicio ") + ano);
  for (int k = 0; k < 3; ++k) {
    const Accesorio& a = kAccesorios[k];
    const QString n = QString::number(k + 1);
    const QString deAccesorio = QStringLiteral(" del inmueble accesorio ") + n;
    const int fecha = a.tipo + 1, transmision = a.tipo + 2, dias = a.tipo + 3, importe = a.tipo + 6;
    // Item 1 is checked once it has a cadastral value, item 2 unless acquired both ways, item 3 always.
    const bool comprobar = k == 0 ? v.Importe(a.tipo + 4) > Currency() : k == 1 ? !Lee(Cmp(a.tipo), kAmbas) : true;
    if (comprobar) {
      const int adquisicion = ComprobarFecha(v, fecha, QStringLiteral("Fecha adquisición") + deAccesorio + ".");
      if (adquisicion == 1 && v.Importe(importe) == Currency())
        v.Fallo(importe, -1,
                QStringLiteral("Se ha de informar el importe de adquisición") + deAccesorio +
                    (k == 0 ? QStringLiteral(" si hay fecha de adquisición informada.") : QStringLiteral(".")));
      else if (adquisicion == 0 && v.Importe(importe) > Currency())
        v.Fallo(fecha, -1, QStringLiteral("Se ha de informar la fecha de adquisición") + deAccesorio + ".");
    }
    if (ComprobarFecha(v, transmision, QStringLiteral("Fecha transmisión") + deAccesorio + ".") == 1 &&
        DeOtroEjercicio(v, transmision))
      v.Fallo(transmision, -1, QStringLiteral("La fecha de transmisión ") + n + QStringLiteral(" ha de ser del ejercicio ") + ano);
    if (v.Entero(dias) > diasInmueble_)
      v.Fallo(dias, -1,
              QStringLiteral("Los días de arrendamiento") + deAccesorio +
                  QStringLiteral(" no pueden superar a los del inmueble arrendado."));
  }
  return true;
}

void MasDatosInmAmortizacion::CopiarAlPadre() {
  Inmobiliario& f = Formulario();
  if (Usufructuario()) {
    CopiarAlPadre(11, 103);
    for (const Accesorio& a : kAccesorios) {
      CopiarAlPadre(a.tipo + 12, a.especialFormulario);
      for (int j = 0; j < 5; ++j) CopiarAlPadre(a.ident[j], a.identFormulario[j]);
    }
    CopiarAlPadre(0, 94);
    for (int i : {102, 101, 157, 183}) Poner(f.Cmp(i), QStringLiteral("0"));
    return;
  }
  for (const auto& p : kPropiedad) CopiarAlPadre(p[0], p[1]);
  for (int i = 0; i < 10; ++i) CopiarAlPadre(kMejorasPropiedad + i, kMejorasPropiedadFormulario + i);
  for (const Accesorio& a : kAccesorios) {
    // An item without any depreciation or building value is no item: its identification goes.
    const bool vacio = Importe(Cmp(a.item())) == Currency() && Importe(Cmp(a.tipo + 12)) == Currency() &&
                       Importe(Cmp(a.tipo + 5)) == Currency();
    for (int j = 0; j < 3; ++j) {
      if (vacio) Poner(f.Cmp(a.identFormulario[j]), QString());
      else CopiarAlPadre(a.ident[j], a.identFormulario[j]);
    }
    for (int j = 3; j < 5; ++j) CopiarAlPadre(a.ident[j], a.identFormulario[j]);
    for (int j = 0; j < 10; ++j) CopiarAlPadre(a.tipo + j, a.tipoFormulario + j);
    CopiarAlPadre(a.tipo + 10, a.baseFormulario);
    for (int j = 0; j < 10; ++j) CopiarAlPadre(a.mejoras + j, a.mejorasFormulario + j);
    CopiarAlPadre(a.item(), a.normalFormulario);
    CopiarAlPadre(a.tipo + 12, a.especialFormulario);
  }
}

void MasDatosInmAmortizacion::TotalesPadre() { Formulario().Total_Amortizacion(); }

void MasDatosInmAmortizacion::ImSel_Click(int indice) {
  if (indice < 0 || indice > 3) return;
  const int total = indice == 0 ? 8 : kAccesorios[indice - 1].tipo + 9;
  QLineEdit* campo = Cmp(total);
  if (!campo || (indice == 0 && !campo->isEnabled())) return;
  {
    MasDatosInmMejoras mejoras(*this, indice == 0 ? QStringLiteral("I") : QStringLiteral("A"),
                               indice == 0 ? QString() : QString::number(indice));
    MostrarDetalle(mejoras, campo);
  }
  if (campo->isEnabled()) campo->setFocus();
  if (indice == 0) IntroPropiedad();
  else IntroAccesorio(indice - 1);
}

void MasDatosInmAmortizacion::CmImAcc_Click(int indice) {
  if (indice < 0 || indice > 2) return;
  const QString respuesta =
      RegBuscar(Formulario().VentanaDeBusqueda(), QStringLiteral("InmobiliarioAc"), Formulario().CodigoContribuyente(), {}, {}, {});
  QStringList partes;
  if (respuesta.isEmpty() || TrocearTexto(respuesta, QLatin1Char('|'), partes) == 0) return;
  while (partes.size() < 8) partes << QString();
  const Accesorio& a = kAccesorios[indice];
  for (int j = 0; j < 5; ++j) {
    QLineEdit* c = Cmp(a.ident[j]);
    Poner(c, partes[j]);
    if (c && j >= 3) AplicarFormatoCmp(*c, true);
  }
  const int importes[3] = {a.tipo + 6, a.tipo + 4, a.tipo + 5};
  for (int j = 0; j < 3; ++j) Poner(Cmp(importes[j]), FormatoNumero(NumeroTecleado(partes[5 + j]).value_or(Currency()), u"#,##0.00"));
  if (QLineEdit* dias = Cmp(a.tipo + 3); dias && dias->text().trimmed().isEmpty()) Poner(dias, QStringLiteral("0"));
  IntroAccesorio(indice);
  if (QLineEdit* c = Cmp(a.tipo)) c->setFocus();
}

namespace {

struct BloqueMejoras {
  int primero, total;
};

BloqueMejoras Bloque(const QString& tag, const QString& elemento) {
  if (tag == QLatin1String("A")) {
    const int k = elemento.trimmed().toInt();
    if (k >= 1 && k <= 3) return {kAccesorios[k - 1].mejoras, kAccesorios[k - 1].tipo + 9};
  }
  return {kMejorasPropiedad, 8};
}

}  // namespace

MasDatosInmMejoras::MasDatosInmMejoras(MasDatosInmAmortizacion& amortizacion, const QString& tag, const QString& elemento)
    : DialogoDetalle(QStringLiteral("MasDatosInm_AmortizacionM"), QStringLiteral("Mejoras en el inmueble"), amortizacion) {
  setProperty("Tag", tag);
  setProperty("Elemento", elemento);
  const BloqueMejoras b = Bloque(tag, elemento);
  total_ = b.total;
  auto* rotulo = new QLabel(b.primero == kMejorasPropiedad
                                ? QStringLiteral("Mejoras realizadas en el inmueble")
                                : QStringLiteral("Mejoras realizadas en el inmueble accesorio ") + elemento.trimmed(),
                            this);
  rotulo->setObjectName(QStringLiteral("LbBloque"));
  QFont negrita = rotulo->font();
  negrita.setBold(true);
  rotulo->setFont(negrita);
  rotulo->setGeometry(8, 8, 400, 22);
  constexpr int kAlto = 22, kFila = 28, kArriba = 62, xFecha = 100, xNif = 206, xImporte = 328;
  const struct {
    const char* texto;
    int x, ancho;
  } cabeceras[3] = {{"Fecha ", xFecha, 96}, {"NIF", xNif, 110}, {"Importe", xImporte, 120}};
  for (int j = 0; j < 3; ++j) {
    auto* lb = new QLabel(QString::fromUtf8(cabeceras[j].texto), this);
    lb->setObjectName(QStringLiteral("LbCabecera_") + QString::number(j));
    lb->setGeometry(cabeceras[j].x, kArriba - 24, cabeceras[j].ancho, kAlto);
  }
  for (int m = 0; m < 3; ++m) {
    const int y = kArriba + m * kFila;
    CrearCampo(3 * m, QRect(xFecha, y, 96, kAlto), QStringLiteral("Mejora ") + QString::number(m + 1), xFecha - 14);
    CrearCampo(3 * m + 1, QRect(xNif, y, 110, kAlto));
    CrearCampo(3 * m + 2, QRect(xImporte, y, 120, kAlto));
  }
  CrearCampo(9, QRect(xImporte, kArriba + 3 * kFila, 120, kAlto), QStringLiteral("Resto importes ......"), xImporte - 14);
  for (int i = 0; i < 10; ++i) Copiar(i, b.primero + i);
  CamposNif({1, 4, 7});
  Ajustar(xImporte + 120 + 16, kArriba + 4 * kFila + 6);
}

void MasDatosInmMejoras::DefinirCampos() {
  for (int i = 0; i < 10; ++i) DefinirComoInmobiliario(*this, i, kMejorasPropiedadFormulario + i);
}

bool MasDatosInmMejoras::Comprobar(Validacion& v) {
  const QString ano = QStringLiteral("La mejora ha de ser del ejercicio ") + QString::number(Ejercicio());
  const auto nombre = [](int n) {
    return QStringLiteral("Fecha de la realización de la mejora (") + QString::number(n) + QStringLiteral(")");
  };
  const int primera = ComprobarFecha(v, 0, nombre(1));
  if (primera == 1 && DeOtroEjercicio(v, 0)) v.Fallo(0, -1, ano);
  if (primera == 0 && v.Importe(2) > Currency()) v.Fallo(0, -1, QStringLiteral("Es obligatorio informar la fecha de la mejora."));
  if (ComprobarFecha(v, 3, nombre(2)) == 1 && DeOtroEjercicio(v, 3)) v.Fallo(3, -1, ano);
  // The third improvement only needs to be a date.
  ComprobarFecha(v, 6, nombre(3));
  return true;
}

void MasDatosInmMejoras::TotalesPadre() {
  QLineEdit* total = vex::Cmp(Padre(), total_);
  if (!total) return;
  Currency suma;
  for (int i : {2, 5, 8, 9}) suma += Importe(Cmp(i));
  FijarTexto(*total, FormatoImporte(suma));
  AplicarFormatoCmp(*total, true);
}

}  // namespace vex
