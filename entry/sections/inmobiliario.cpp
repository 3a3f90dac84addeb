#include "entry/sections/inmobiliario.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <optional>

#include "calc/core/ley.h"
#include "editions/edicion.h"
#include "entry/engine/busqueda.h"
#include "entry/engine/campos.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/registro_mnt.h"
#include "entry/engine/validacion.h"
#include "entry/sections/inmobiliario_detalle.h"
#include "entry/sections/mobiliario_patrimonio.h"
#include "platform/base/importes.h"
#include "platform/base/texto_es.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/colores.h"
#include "shell/configuracion.h"
#include "shell/globales.h"
#include "shell/menu_iconos.h"
#include "shell/procesos.h"

namespace vex {

namespace {

constexpr char kNombre[] = "Inmobiliario";
constexpr char kSi[] = "Sí";

// Four columns of seventeen rows, closer than the frame's rows so that they fit above the bars.
constexpr int kIzquierda = 6, kPaso = 23, kAltoCampoInm = 21, kImagen = 18;
struct Columna {
  int x, rotulo, campo;
};
constexpr Columna kColumnas[4] = {{kIzquierda, 104, 104}, {222, 112, 78}, {438, 116, 80}, {660, 96, 80}};

// Carry-forward fields, oldest year first.
constexpr int kPendientes[4] = {31, 16, 7, 41};
constexpr int kAplicados[4] = {45, 44, 43, 42};
constexpr int kRestos[3] = {49, 48, 47};
constexpr int kPendienteEjercicio = 46;

// The fields the detail dialogs edit: they live hidden on the form so that the engine shows
// and stores them with the row.
bool EditadoEnDialogo(int i) { return i >= 62 && i != 97 && i != 137 && i != 138 && i != 140; }

// The form field that stands for each detail dialog, by picture index.
constexpr int kCampoDeDialogo[6] = {27, 33, 40, 22, 50, 51};

// The let types, whose depreciation is asked for.
constexpr const char* kTiposArrendados[4] = {"Local / Vivienda arrendada sin reducción",
                                             "Vivienda arrendada (60% reducción)", "Inmueble rústico arrendado",
                                             "Vivienda rústica arrendada (60% reducción)"};
// The codes of the types that depreciate.
constexpr const char* kCodigosAmortizables[5] = {"AF", "LA", "RA", "VA", "RB"};

// The fields of a depreciation block: the property (item 10) and the three accessory items.
struct Bloque {
  int item, adquisicion, gastos, catastral, construccion, anteriores, ejercicio, dias, especial, base, normal;
};
constexpr Bloque kBloques[4] = {{10, 11, 98, 12, 15, 99, 100, 60, -1, 135, 102},
                                {23, 110, 111, 108, 109, 112, 113, 107, 114, 136, 101},
                                {63, 152, 153, 150, 151, 154, 155, 149, 158, 156, 157},
                                {89, 178, 179, 176, 177, 180, 181, 175, 184, 182, 183}};
// The depreciation parts that make field 22.
constexpr int kPartesAmortizacion[8] = {102, 103, 101, 114, 157, 158, 183, 184};

double TipoAmortizacion() {
  const Ley* ley = LeyDeEjercicio(EdicionActual().ejercicio);
  return ley ? ley->amortizacion.tipo : 0;
}

QString Formato(Currency c) { return FormatoNumero(c, u"#,##0.00"); }

}  // namespace

Arrastre CalcularArrastre(Currency ingresos, Currency gastos, const std::array<Currency, 4>& pendientes) {
  Arrastre a;
  Currency L = ingresos;
  for (std::size_t k = 0; k < 4; ++k) {
    const Currency p = pendientes[k];
    if (L < p) {
      a.aplicado[k] = L;
      if (k > 0) a.resto[k - 1] = p - L;
      L = Currency();
    } else {
      a.aplicado[k] = p;
      L -= p;
    }
  }
  if (L < gastos) a.pendienteEjercicio = gastos - L;
  return a;
}

ResultadoAmortizacion AmortizacionAccesorio(const DatosAccesorio& d, double tipo, int ejercicio) {
  ResultadoAmortizacion r;
  if (d.especial > Currency()) return r;
  const Currency M = d.mejorasAnteriores + d.mejorasEjercicio;
  double proporcion = 0;
  if (d.catastral > Currency())
    proporcion = double(EscalarDecimal(d.construccion / d.catastral, 4, Redondeo::MitadAlejandoDeCero)) / 10000;
  const Currency D = RedondearImporte((d.adquisicion + d.gastos) * proporcion) + M;
  r.base = D < d.construccion ? d.construccion : D;
  r.normal = RedondearImporte(r.base * tipo);
  const int diasAno = QDate(ejercicio, 1, 1).daysInYear();
  const int dias = d.dias > diasAno ? 0 : d.dias;
  if (dias > 0) r.normal = RedondearImporte(double(dias) / diasAno * r.normal.ADouble());
  r.normal = std::min(r.normal, D);
  return r;
}

Inmobiliario::Inmobiliario(PuertoMnt& mnt, PuertoInmobiliario* puerto, QWidget* padre)
    : FormularioSeccionMnt(mnt, 2, QStringLiteral("Rendimientos del Capital Inmobiliario"), padre), puerto_(puerto) {
  // Not "showing a record" from the start, before the table is opened.
  FijarTagDe(*this, QStringLiteral("LbVEX"), QStringLiteral("1"));
  const int ano = EdicionActual().ejercicio;
  const auto anterior = [ano](const char* texto, int atras) {
    return QString::fromUtf8(texto) + QString::number(ano - atras);
  };
  struct Fila {
    int campo;
    QString rotulo;
  };
  const QList<Fila> columnas[4] = {
      {{0, "Domicilio"},
       {1, "Municipio"},
       {2, "Provincia"},
       {29, "Situación"},
       {17, "Ref. catastral"},
       {3, "Tipo de inmueble"},
       {8, "Titular"},
       {5, "Perceptor"},
       {6, "2º Titular"},
       {4, "% participación"},
       {38, "% usufructo"},
       {9, "Año nacimiento"},
       {10, "Días de uso"},
       {32, "% de uso"},
       {34, "Accesorio"},
       {61, "Ref. vinculado"},
       {13, "Catastro revisado"}},
      {{12, "Valor catastral"},
       {15, "V. cat. construcción"},
       {11, "Valor adquisición"},
       {14, "Valor comprobado"},
       {60, "Días arrendado"},
       {57, "Fecha contrato"},
       {27, "NIF arrendatario"},
       {37, "Id. no residente"},
       {25, "Reducción"},
       {26, "Calcular"},
       {97, "Calcula renta"},
       {36, "Calcula patrimonio"},
       {35, "% patrimonio"},
       {56, "Valor utilizado"},
       {137, "Epígrafe I.A.E."},
       {138, "Descripción bien"},
       {140, "Titular actividad"}},
      {{18, "Ingresos íntegros"},
       {19, "Retención"},
       {30, "Red. arrendamiento"},
       {21, "Intereses"},
       {33, "Reparación"},
       {20, "I.B.I."},
       {28, "Comunidad"},
       {58, "Suministros"},
       {59, "Seguros"},
       {23, "Otros gastos"},
       {24, "Dudoso cobro"},
       {40, "Serv. personales"},
       {50, "Formaliz. contrato"},
       {51, "Defensa jurídica"},
       {22, "Amortización"},
       {39, "Amort. muebles"}},
      {{31, anterior("Pendiente ", 4)},
       {45, anterior("Aplicado ", 4)},
       {16, anterior("Pendiente ", 3)},
       {44, anterior("Aplicado ", 3)},
       {49, anterior("Resto ", 3)},
       {7, anterior("Pendiente ", 2)},
       {43, anterior("Aplicado ", 2)},
       {48, anterior("Resto ", 2)},
       {41, anterior("Pendiente ", 1)},
       {42, anterior("Aplicado ", 1)},
       {47, anterior("Resto ", 1)},
       {kPendienteEjercicio, "Pendiente futuro"},
       {52, "NIF entidad"},
       {53, "% atribución"},
       {54, "Neto atribución"},
       {55, "Ret. atribución"}},
  };
  for (int k = 0; k < 4; ++k) {
    const Columna& c = kColumnas[k];
    int y = kArriba;
    for (const Fila& f : columnas[k]) {
      auto* rotulo = new QLabel(f.rotulo, this);
      rotulo->setObjectName(QStringLiteral("LbCampo_") + QString::number(f.campo));
      rotulo->setGeometry(c.x, y, c.rotulo, kAltoCampoInm);
      rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      rotulo->setBuddy(CrearCampo(f.campo, QRect(c.x + c.rotulo + 4, y, c.campo, kAltoCampoInm)));
      y += kPaso;
    }
  }
  for (int i = 0; i <= 200; ++i)
    if (EditadoEnDialogo(i) && i != 64 && i != 67) CrearCampo(i, QRect(0, 0, 80, kAltoCampoInm))->hide();
  // The captions the dependencies lock with their fields.
  if (auto* r = findChild<QLabel*>(QStringLiteral("LbCampo_6"))) r->setObjectName(QStringLiteral("Lb_24"));
  if (auto* r = findChild<QLabel*>(QStringLiteral("LbCampo_61"))) r->setObjectName(QStringLiteral("Lb_60"));
  CamposNif({27, 52});

  const MenuConIconos& iconos = MenuIconos();
  const int tema = std::clamp(TemaColor, 0, 3);
  const auto imagen = [this](const QString& nombre, const QPixmap& pixmap, const QRect& g, const QString& ayuda) {
    auto* b = new QToolButton(this);
    b->setObjectName(nombre);
    b->setIcon(pixmap);
    b->setAutoRaise(true);
    b->setToolTip(ayuda);
    b->setGeometry(g);
    return b;
  };
  const QString ayudas[6] = {QStringLiteral("Más arrendatarios"),  QStringLiteral("Gastos de reparación"),
                             QStringLiteral("Servicios personales"), QStringLiteral("Amortización"),
                             QStringLiteral("Formalización del contrato"), QStringLiteral("Defensa jurídica")};
  for (int i = 0; i < 6; ++i) {
    const QRect g = Cmp(kCampoDeDialogo[i])->geometry();
    auto* b = imagen(QStringLiteral("ImSel_") + QString::number(i), iconos.ImMasDatos[tema],
                     QRect(g.right() + 2, g.y() + 1, kImagen, kImagen), ayudas[i]);
    connect(b, &QToolButton::clicked, this, [this, i] { ImSel_Click(i); });
  }
  const QRect g61 = Cmp(61)->geometry();
  connect(imagen(QStringLiteral("Im_0"), iconos.ImBuscar[tema], QRect(g61.right() + 2, g61.y() + 1, kImagen, kImagen),
                 QStringLiteral("Búsqueda de Inmuebles vinculados")),
          &QToolButton::clicked, this, [this] { Im_Click(); });
  const QRect g17 = Cmp(17)->geometry();
  connect(imagen(QStringLiteral("ImRegula_0"), iconos.ImInfo[tema], QRect(g17.right() + 2, g17.y() + 1, kImagen, kImagen),
                 QStringLiteral("Sede electrónica del Catastro")),
          &QToolButton::clicked, this, [this] { ImRegula_Click(); });
  if (puerto_ && puerto_->GastosCovidDisponible()) {
    const Columna& c = kColumnas[3];
    const int y = kArriba + 16 * kPaso;
    auto* rotulo = new QLabel(QStringLiteral("Gastos COVID"), this);
    rotulo->setObjectName(QStringLiteral("LbCampo_201"));
    rotulo->setGeometry(c.x, y, c.rotulo, kAltoCampoInm);
    rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QLineEdit* importe = CrearCampo(201, QRect(c.x + c.rotulo + 4, y, c.campo, kAltoCampoInm));
    rotulo->setBuddy(importe);
    CrearCampo(202, QRect(0, 0, 80, kAltoCampoInm))->hide();
    const QRect g = importe->geometry();
    connect(imagen(QStringLiteral("ImCovid"), iconos.ImMasDatos[tema],
                   QRect(g.right() + 2, g.y() + 1, kImagen, kImagen), QStringLiteral("Gastos COVID")),
            &QToolButton::clicked, this, [this] { puerto_->GastosCovid(*this); });
  }
  auto* verGrabar = new QLabel(this);
  verGrabar->setObjectName(QStringLiteral("LbVerGrabar"));
  verGrabar->setGeometry(kColumnas[2].x, kArriba + 16 * kPaso, 300, kAltoCampoInm);
  FijarColorTexto(*verGrabar, ColorTexto);
}

void Inmobiliario::changeEvent(QEvent* evento) {
  if (evento->type() == QEvent::ActivationChange && isActiveWindow())
    FijarTagDe(*this, QStringLiteral("LbVEX"), QStringLiteral("1"));
  FormularioSeccionMnt::changeEvent(evento);
}

Currency Inmobiliario::Importe(int campo) const {
  const QLineEdit* c = Cmp(campo);
  if (!c) return {};
  const QString t = c->text().trimmed();
  if (t.isEmpty()) return {};
  return NumeroTecleado(t).value_or(Currency());
}

void Inmobiliario::Escribir(int campo, Currency importe) {
  if (QLineEdit* c = Cmp(campo)) FijarTexto(*c, Formato(importe));
}

void Inmobiliario::Cmp_Change(int indice) {
  FormularioSeccionMnt::Cmp_Change(indice);
  if (TagDe(*this, QStringLiteral("LbVEX")) == QLatin1String("0")) return;
  if (indice == 7 || indice == 16 || (indice >= 18 && indice <= 24) || indice == 31 || indice == 33 || indice == 41)
    CalculoPendiente();
  else if (indice == 52 || indice == 53)
    SegundoTitular();
  else if (indice == 34)
    Accesorio();
}

void Inmobiliario::SegundoTitular() { SegundoTitularAtribucion(*this, 53, 52); }

// Only an accessory item names the property it belongs to.
void Inmobiliario::Accesorio() {
  QLineEdit* accesorio = Cmp(34);
  QLineEdit* vinculado = Cmp(61);
  if (!accesorio || !vinculado) return;
  const bool es = accesorio->text() == QString::fromUtf8(kSi);
  if (!es) FijarTexto(*vinculado, QStringLiteral(" "));
  vinculado->setEnabled(es);
  if (QWidget* rotulo = ControlDe(*this, QStringLiteral("Lb_60"))) rotulo->setEnabled(es);
  if (QWidget* buscar = ControlDe(*this, QStringLiteral("Im_0"))) buscar->setVisible(es);
}

void Inmobiliario::ImSel_Click(int indice) {
  if (Cmp(34) && Cmp(34)->text().trimmed() == QString::fromUtf8(kSi)) {
    MsgBox(QStringLiteral("En un inmueble accesorio los gastos se deben informar en el inmueble principal."),
           mb::Informacion, QStringLiteral("Información"));
    return;
  }
  if (indice < 0 || indice >= 6) return;
  if (indice == 3) {
    const QString tipo = Cmp(3) ? Cmp(3)->text().trimmed() : QString();
    const bool arrendado = std::any_of(std::begin(kTiposArrendados), std::end(kTiposArrendados),
                                       [&tipo](const char* t) { return tipo == QString::fromUtf8(t); });
    if (!arrendado)
      MsgBox(QStringLiteral("ATENCIÓN!!!. La amortización solo se debe informar en inmuebles arrendados."),
             mb::Informacion, QStringLiteral("Información"));
  }
  QLineEdit* campo = Cmp(kCampoDeDialogo[indice]);
  if (!campo) return;
  PunteroEspera();
  const QColor fondo = ColorFondoDe(*campo);
  FijarColorFondo(*campo, ColorCampoMarcado);
  AbrirDetalle(indice);
  PunteroNormal();
  FijarColorFondo(*campo, fondo);
  if (campo->isEnabled()) campo->setFocus();
}

void Inmobiliario::Im_Click() {
  const QString referencia = RegBuscar(VentanaDeBusqueda(), QStringLiteral("InmobiliarioAcN"), CodigoContribuyente(), {}, {}, {});
  if (!referencia.isEmpty())
    if (QLineEdit* c = Cmp(61)) FijarTexto(*c, referencia);
}

void Inmobiliario::ImRegula_Click() {
  const QString web = LeerIni(FicheroIniGeneral, QStringLiteral("General"), QStringLiteral("WebCatastro")).trimmed();
  if (!web.isEmpty()) AbrirEnlace(web);
}

void Inmobiliario::CalculoPendiente() {
  std::array<Currency, 4> pendientes;
  for (std::size_t k = 0; k < 4; ++k) pendientes[k] = Importe(kPendientes[k]);
  const Arrastre a = CalcularArrastre(Importe(18), Importe(21) + Importe(33), pendientes);
  for (std::size_t k = 0; k < 4; ++k) Escribir(kAplicados[k], a.aplicado[k]);
  for (std::size_t k = 0; k < 3; ++k) Escribir(kRestos[k], a.resto[k]);
  Escribir(kPendienteEjercicio, a.pendienteEjercicio);
}

namespace {

// The sum of the fields, none when one of them cannot be read (the total then keeps its text).
std::optional<Currency> Suma(const FormularioMnt& f, std::initializer_list<int> campos) {
  Currency s;
  for (int i : campos) {
    const QLineEdit* c = f.Cmp(i);
    if (!c) return std::nullopt;
    const QString t = c->text().trimmed();
    if (t.isEmpty()) continue;
    const auto v = NumeroTecleado(t);
    if (!v) return std::nullopt;
    s += *v;
  }
  return s;
}

void Totalizar(FormularioMnt& f, int total, std::initializer_list<int> campos) {
  QLineEdit* c = f.Cmp(total);
  if (!c) return;
  if (const auto s = Suma(f, campos)) FijarTexto(*c, Formato(*s));
  AplicarFormatoCmp(*c, true);
}

}  // namespace

void Inmobiliario::Total_GastosReparacion() { Totalizar(*this, 33, {73, 74, 75, 76, 77, 78}); }

void Inmobiliario::Total_Otros(const QString& clase) {
  if (clase == QLatin1String("P")) Totalizar(*this, 40, {81, 82, 83});
  else if (clase == QLatin1String("C")) Totalizar(*this, 50, {86, 87, 88});
  else if (clase == QLatin1String("J")) Totalizar(*this, 51, {91, 92, 93});
}

void Inmobiliario::Total_Amortizacion() {
  for (int i : kPartesAmortizacion)
    if (QLineEdit* c = Cmp(i); c && c->text().trimmed().isEmpty()) FijarTexto(*c, QStringLiteral("0"));
  Totalizar(*this, 22, {102, 103, 101, 114, 157, 158, 183, 184});
}

Currency Inmobiliario::Amortizacion(int item) {
  const Bloque* b = std::find_if(std::begin(kBloques), std::end(kBloques), [item](const Bloque& x) { return x.item == item; });
  if (b == std::end(kBloques) || !Cmp(3)) return {};
  const QString texto = Cmp(3)->text();
  if (texto.size() <= 1) return {};
  const QString codigo = CodigoDeLista(TagCampo(*Cmp(3)).mid(5), texto).left(2);
  if (std::none_of(std::begin(kCodigosAmortizables), std::end(kCodigosAmortizables),
                   [&codigo](const char* c) { return codigo == QLatin1String(c); })) {
    for (const Bloque& x : kBloques)
      for (int i : {x.base, x.normal})
        if (QLineEdit* c = Cmp(i)) FijarTexto(*c, QStringLiteral("0"));
    return {};
  }
  const int ejercicio = EdicionActual().ejercicio;
  const double tipo = TipoAmortizacion();
  const int dias = int(Importe(b->dias).ADouble());
  if (item == 10) {
    DatosAmortizacion d;
    d.dias = dias;
    d.catastral = Importe(12);
    d.construccion = Importe(15);
    d.adquisicion = Importe(11);
    d.gastos = Importe(98);
    d.mejorasAnteriores = Importe(99);
    d.mejorasEjercicio = Importe(100);
    const int mejoras[2][2] = {{115, 117}, {118, 120}};
    for (int n = 0; n < 2; ++n) {
      d.mejoras[n].importe = Importe(mejoras[n][1]);
      if (const QLineEdit* f = Cmp(mejoras[n][0])) d.mejoras[n].fecha = FechaDesdeTexto(f->text().trimmed());
    }
    const ResultadoAmortizacion r = AmortizacionPropiedad(d, tipo, ejercicio, 1);
    Escribir(b->base, r.base);
    Escribir(b->normal, r.Total());
    return r.normal;
  }
  DatosAccesorio d;
  d.dias = dias;
  d.catastral = Importe(b->catastral);
  d.construccion = Importe(b->construccion);
  d.adquisicion = Importe(b->adquisicion);
  d.gastos = Importe(b->gastos);
  d.mejorasAnteriores = Importe(b->anteriores);
  d.mejorasEjercicio = Importe(b->ejercicio);
  d.especial = Importe(b->especial);
  const ResultadoAmortizacion r = AmortizacionAccesorio(d, tipo, ejercicio);
  if (d.especial > Currency()) {
    if (QLineEdit* c = Cmp(b->normal)) FijarTexto(*c, QStringLiteral("0,00"));
    if (QLineEdit* c = Cmp(b->base)) FijarTexto(*c, QStringLiteral("0"));
    return {};
  }
  Escribir(b->base, r.base);
  Escribir(b->normal, r.normal);
  return r.normal;
}

namespace {

// The property's type: the first two characters of its list code.
QString Tipo(const Validacion& v) { return v.CodigoLista(3).left(2); }
bool EsTipo(const Validacion& v, std::initializer_list<const char*> tipos) {
  const QString t = Tipo(v);
  return std::any_of(tipos.begin(), tipos.end(), [&t](const char* x) { return t == QLatin1String(x); });
}
bool Es(const Validacion& v, int i, const char* texto) { return v.Recortado(i) == QString::fromUtf8(texto); }

// A total against the sum of its details, when the details sum to anything.
ReglaValidacion Detalle(int total, std::initializer_list<int> detalles, const char* inicio, const char* medio) {
  const std::vector<int> campos(detalles);
  const QString a = QString::fromUtf8(inicio), b = QString::fromUtf8(medio);
  return [total, campos, a, b](Validacion& v) {
    Currency suma;
    for (int i : campos) suma += v.Importe(i);
    if (suma == Currency() || v.Importe(total) == suma) return;
    v.Fallo(total, a + Formato(v.Importe(total)) + b + Formato(suma) + QStringLiteral(")."));
  };
}

QList<ReglaValidacion> ReglasInmobiliario() {
  const QString atribucionIngresos = QStringLiteral("En inmuebles arrendados debe informar algun importe de ingresos / gastos.");
  return QList<ReglaValidacion>(
      {[](Validacion& v) {
         if (v.Vacio(0)) v.Fallo(0, QStringLiteral("Informar el domicilio."));
       },
       [](Validacion& v) { v.TopePorcentaje(4); },
       [](Validacion& v) {
         if (!Es(v, 8, "Usufructuario") || !EsTipo(v, {"AA", "AI"})) return;
         if (v.Vacio(138)) v.Fallo(138, QStringLiteral("Debe informar la descripción del bien para patrimonio"));
         if (v.Importe(38) == Currency()) v.Fallo(38, QStringLiteral("Debe informar el % usufructo. "));
       },
       [](Validacion& v) {
         if (!EsTipo(v, {"AA", "AI"})) return;
         const QString afecto = QStringLiteral("Si es un inmueble afecto no debe informar rendimientos de atribucion de rentas.");
         if (v.Vacio(5)) v.Fallo(5, QStringLiteral("En inmuebles afectos actividades se debe informar un solo titular del bien."));
         if (v.Importe(54) != Currency()) v.Fallo(54, afecto);
         if (v.Importe(53) > Currency()) v.Fallo(53, afecto);
         if (v.Vacio(140))
           v.Fallo(140, QStringLiteral("En inmuebles afectos actividades se debe informar el contribuyente que realiza la actividad."));
       },
       // An attribution of income through an entity.
       [](Validacion& v) {
         if (v.Importe(53) <= Currency()) return;
         if (v.Vacio(52) && v.Vacio(37))
           v.Fallo(52, QStringLiteral("En atribución de rentas se ha de informar el NIF de la entidad."));
         if (v.Vacio(5)) v.Fallo(5, QStringLiteral("En atribución de rentas se ha de informar un titular."));
         if (v.Importe(18) > Currency())
           v.Fallo(18, QStringLiteral("Los ingresos se deben informar en el apartado atribución de rentas."));
         if (v.Importe(19) > Currency())
           v.Fallo(19, QStringLiteral("Los retenciones se deben informar en el apartado atribución de rentas."));
         if (v.Importe(4) > Currency())
           v.Fallo(4, QStringLiteral("En atribución de rentas no se debe informar % de renta."));
         if (v.Importe(53) > Currency::DesdeDouble(99.99))
           v.Fallo(53, QStringLiteral("El porcentaje de participación en atribución de rentas ha de ser inferior a 100%."));
       },
       // Income of the property itself.
       [atribucionIngresos](Validacion& v) {
         if (v.Importe(53) > Currency()) return;
         const bool accesorio = Es(v, 34, kSi);
         if (v.Importe(55) > Currency())
           v.Fallo(55, QStringLiteral("Los retenciones se deben informar en el apartado de Inmuebles arrendados."));
         if (!v.Vacio(52)) v.Fallo(52, QStringLiteral("Solo se debe informar NIF si existe % de participación."));
         if (v.Vacio(27) && v.Vacio(37) && !accesorio) {
           if (EsTipo(v, {"VS"})) v.Fallo(27, QStringLiteral("Para este tipo de inmueble debe informar el NIF del cónyuge"));
           else if (EsTipo(v, {"VA", "RB", "AF"}))
             v.Fallo(27, QStringLiteral("Para este tipo de inmueble debe informar el NIF del arrendatario"));
         }
         if (v.Vacio(54)) v.Escribir(54, QStringLiteral("0"));
         if (v.Importe(54) != Currency())
           v.Fallo(53, 53, QStringLiteral("Falta informar el % de participación en la tribución de rentas."));
         if (accesorio && (!v.Vacio(27) || !v.Vacio(62) || !v.Vacio(65)))
           v.Fallo(27, QStringLiteral("Si el inmueble es accesorio no se debe informar el NIF del arrendatario"));
         if (!accesorio) {
           Currency total;
           for (int i : {18, 21, 59, 33, 22, 41, 7, 54})
             if (!v.Vacio(i)) total += v.Importe(i);
           if (EsTipo(v, {"AF", "VA", "RB"})) {
             if (v.Vacio(57))
               v.Fallo(57, QStringLiteral("Debe informar la fecha de contrato si el inmueble tiene derecho a la reducción del 60%."));
             if (total == Currency()) v.Fallo(18, atribucionIngresos);
           } else if (EsTipo(v, {"LA"})) {
             if (!v.Vacio(57))
               v.Fallo(57, QStringLiteral("No se debe informar la fecha de contrato cuando el inmueble no tiene derecho a la reducción del 60%."));
             if (!v.Vacio(27))
               v.Fallo(27, QStringLiteral("No se debe informar el NIF del arrendatario cuando el inmueble no tiene derecho a la reducción del 60%."));
             if (total == Currency()) v.Fallo(18, atribucionIngresos);
           } else if (EsTipo(v, {"OV"}) && total != Currency()) {
             v.Fallo(18, QStringLiteral("En inmuebles NO arrendados no se debe informar ingresos / gastos."));
           }
         }
         if (!Es(v, 8, "Usufructuario") && !Es(v, 94, "Lucrativa") && v.Importe(22) != Currency() &&
             v.Importe(11) == Currency())
           v.Fallo(11, QStringLiteral("Falta informar el valor de adquisición si existen gastos de amortización."));
       },
       [](Validacion& v) {
         if (v.Vacio(29)) {
           v.Fallo(29, QStringLiteral("Informar la situación del inmueble."));
           return;
         }
         const QString codigo = v.CodigoLista(29);
         const QChar situacion = codigo.isEmpty() ? QChar() : codigo.at(0);
         if ((situacion == u'1' || situacion == u'2') && v.Vacio(17))
           v.Fallo(17, QStringLiteral("Informar la referencia catastral."));
         if (v.Vacio(12)) v.Escribir(12, QStringLiteral("0"));
         if (!Es(v, 8, "Arrendamiento") && !Es(v, 8, "Otras") && !v.Vacio(17) && v.Importe(12) == Currency())
           v.Fallo(12, QStringLiteral("Si existe referencia catastral debe informar su valor."));
       },
       Detalle(33, {73, 74, 75, 76, 77, 78}, "Los gastos de Reparación (",
               ") no coinciden con la suma de la Información adicional ("),
       Detalle(40, {81, 82, 83}, "El importe de los Servicios Personales (",
               ") no coincide con la suma de la Información adicional ("),
       Detalle(50, {86, 87, 88}, "Los gastos de Formalización del contrato (",
               ") no coinciden con la suma de la Información adicional ("),
       Detalle(51, {91, 92, 93}, "Los gastos en Defensa Jurídica (",
               ") no coinciden con la suma de la Información adicional (")});
}

}  // namespace

QList<ReglaValidacion> Inmobiliario::ReglasValidacion() const { return ReglasInmobiliario(); }

// Which value of the property the calculation uses, and the repair total as the first entry of
// its detail while the detail is empty. A comparison with a Null column counts as false.
void Inmobiliario::GrabarDerivados(jet::Recordset& rs, PasosGrabar& pasos) {
  auto importe = [&rs](const char* columna) -> std::optional<Currency> {
    const jet::Valor v = rs.Field(QString::fromLatin1(columna));
    if (v.EsNulo()) return std::nullopt;
    return v.AsCurrency();
  };
  auto mayor = [](std::optional<Currency> a, std::optional<Currency> b) { return a && b && *a > *b; };
  pasos.Asignar(rs, QStringLiteral("ValorUtilizado"), QStringLiteral("V"));
  pasos.Paso([&] {
    const auto adq = importe("ValorAdquisicion"), comp = importe("ValorComprobado"), cat = importe("ValorCatastral");
    if (mayor(adq, comp) && mayor(adq, cat)) rs.SetField(QStringLiteral("ValorUtilizado"), QStringLiteral("P"));
  });
  pasos.Paso([&] {
    const auto adq = importe("ValorAdquisicion"), comp = importe("ValorComprobado"), cat = importe("ValorCatastral");
    if (mayor(comp, cat) && mayor(comp, adq)) rs.SetField(QStringLiteral("ValorUtilizado"), QStringLiteral("A"));
  });
  pasos.Paso([&] {
    const QString tipo = rs.Field(QStringLiteral("TipoInmueble")).Texto().trimmed();
    if (!tipo.isEmpty() && tipo.left(2) == QLatin1String("SO"))
      rs.SetField(QStringLiteral("ValorUtilizado"), QStringLiteral("C"));
  });
  pasos.Paso([&] {
    const auto total = importe("GastosReparacion"), primero = importe("GastosReparacionImporte1");
    if (total && *total > Currency() && primero && *primero == Currency())
      rs.SetField(QStringLiteral("GastosReparacionImporte1"), *total);
  });
}

void Inmobiliario::MostrarExtra(jet::Recordset&) {
  Cmp_Change(34);
  Cmp_Change(3);
  // The stored total is shown again, not a reason to work the carry-forward out anew.
  FijarTagDe(*this, QStringLiteral("LbVEX"), QStringLiteral("0"));
  Total_Amortizacion();
  FijarTagDe(*this, QStringLiteral("LbVEX"), QStringLiteral("1"));
}

}  // namespace vex
