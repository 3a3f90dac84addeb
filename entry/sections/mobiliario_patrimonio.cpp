#include "entry/sections/mobiliario_patrimonio.h"

#include <QLabel>
#include <QLineEdit>

#include "entry/engine/campos.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/registro_mnt.h"
#include "entry/engine/validacion.h"
#include "platform/ui/mensajes.h"

namespace vex {

namespace {

// Three columns of twelve rows on the movable-capital form, two on the wealth-data form.
constexpr int kRotulo3 = 150, kCampo3 = 110, kColumna3 = 280;
constexpr int kIzquierda = 8, kDerecha = 424, kRotulo2 = 236, kCampo2 = 160;
constexpr int kPais = 34;

// The wealth-tax keys and income classes of the movable-capital rules.
constexpr char kCuentas[] = "E -CC.CC.,de ahorro,a plazo,...";
constexpr char kF1[] = "F1-Deuda pública,oblig.,bonos (negociados)";
constexpr char kF2[] = "F2-Cert.depósito,pagarés,oblig.,bonos (NO neg.)";
constexpr char kG1[] = "G1-Acciones y part.,fondos inver.(negociados)";
constexpr char kG2[] = "G2-Acciones y part.,fondos ent. jurídicas (neg.)";
constexpr char kG3[] = "G3-Acciones y part.,fondos inv. (NO neg.)";
constexpr char kG4[] = "G4-Acciones y part.,fondos ent. jur. (NO neg.)";
constexpr char kExentasGeneral[] = "Rentas exentas (base general)";
constexpr char kExentasAhorro[] = "Rentas exentas (base ahorro)";
constexpr char kSegurosVida[] = "Seguros de vida o invalidez";
constexpr char kUsufructuario[] = "Usufructuario";
constexpr char kNudoPropietario[] = "Nudo propietario";
// The wealth-data sections and the situation of the other-wealth rules.
constexpr char kAccionesNegociadas[] = "Acciones exentas negociadas";
constexpr char kAccionesNoNegociadas[] = "Acciones exentas no negociadas";
constexpr char kInmueblesAfectos[] = "Inmuebles afectos actividades";
constexpr char kRentasVitalicias[] = "Rentas temporales o vitalicias";
constexpr char kSeguros[] = "Seguros de vida";
constexpr char kMonedas[] = "Monedas virtuales";
constexpr char kDeudas[] = "Deudas";
constexpr char kSinReferencia[] = "Inmueble sin referencia catastral";

bool Es(const Validacion& v, int i, const char* texto) { return v.Recortado(i) == QString::fromUtf8(texto); }

const QString kIndicarEntidad = QStringLiteral("Indicar el nombre de la entidad.");

// The number of securities of a wealth-tax key, and for the keys of legal entities the issuer.
struct ClaveTitulos {
  const char* clave;
  const char* titulos;
  const char* emisora;
  const char* isin;
};

const ClaveTitulos kClavesTitulos[] = {
    {kF1, "Debe informar el número de titulos para el tipo F1 - Deuda pública (Patrimonio)", nullptr, nullptr},
    {kF2, "Debe informar el número de titulos para el tipo F2 - Cert. depósito.(Patrimonio)", nullptr, nullptr},
    {kG1, "Debe informar el número de titulos para el tipo G1 - Acciones y participaciones (Patrimonio)", nullptr,
     nullptr},
    {kG2, "Debe informar el número de titulos para el tipo G2 - Acciones y participaciones (Patrimonio)",
     "Debe informar el NIF/NIE de la entidad emisora para el tipo G2 - Acciones y participaciones (Patrimonio)",
     "Debe informar el ISIN de la entidad emisora para el tipo G2 - Acciones y participaciones (Patrimonio)"},
    {kG3, "Debe informar el número de titulos para el tipo G3 - Acciones y participaciones (Patrimonio)", nullptr,
     nullptr},
    {kG4, "Debe informar el número de titulos para el tipo G4 - Acciones y participaciones (Patrimonio)",
     "Debe informar el NIF/NIE de la entidad emisora para el tipo G4 - Acciones y participaciones (Patrimonio)",
     nullptr},
};

QList<ReglaValidacion> ReglasMobiliario() {
  QList<ReglaValidacion> reglas = {
      [](Validacion& v) {
        if (v.Vacio(0)) v.Fallo(0, kIndicarEntidad);
      },
      [](Validacion& v) {
        v.TopePorcentaje(2);
        v.TopePorcentaje(7);
      },
      [](Validacion& v) {
        if (v.Importe(2) > Currency() && !v.Vacio(27) && v.Vacio(5))
          v.Fallo(5, QStringLiteral("En atribución de rentas se ha de informar un titular."));
      },
      [](Validacion& v) {
        if (!Es(v, 3, kExentasGeneral) && !Es(v, 3, kExentasAhorro)) return;
        if (!v.Vacio(5) && !v.Vacio(6))
          v.Fallo(6, QStringLiteral("En rentas exentas solo se debe informar un perceptor"));
        if (v.Vacio(5) && v.Vacio(6)) v.Fallo(5, QStringLiteral("En rentas exentas se debe informar un perceptor"));
      }};
  for (const ClaveTitulos& c : kClavesTitulos)
    reglas << [&c](Validacion& v) {
      if (!Es(v, 4, c.clave)) return;
      if (v.Importe(10) == Currency()) v.Fallo(10, QString::fromUtf8(c.titulos));
      if (c.emisora && v.Vacio(32)) v.Fallo(32, QString::fromUtf8(c.emisora));
      if (c.isin && v.Vacio(25)) v.Fallo(25, QString::fromUtf8(c.isin));
    };
  reglas << [](Validacion& v) {
    if (Es(v, 3, kSegurosVida) && v.Vacio(5))
      v.Fallo(5, QStringLiteral("En seguros de vida se ha de informar un titular."));
  } << [](Validacion& v) {
    if ((Es(v, 8, kUsufructuario) || Es(v, 8, kNudoPropietario)) && v.Importe(9) == Currency())
      v.Fallo(9, QStringLiteral("Si es un usufructo o nudo propietario debe informar el año de nacimiento. "));
  } << [](Validacion& v) { v.OrdenarCuentaTexto(25); } << [](Validacion& v) {
    const bool cuentas = Es(v, 4, kCuentas);
    const Currency saldos = v.Importe(21) + v.Importe(22), valores = v.Importe(23) + v.Importe(24);
    if (cuentas && saldos + valores != Currency() && v.Vacio(25))
      v.Fallo(25, QStringLiteral("Debe informar el numero de cuenta corriente."));
    if (!cuentas && saldos > Currency())
      v.Fallo(4, QStringLiteral("Si ha informado saldo a 31-12 o saldo medio debe seleccionar la clave de patrimonio "
                                "'CC.CC.,de ahorro,a plazo,...'  "));
    if (cuentas && valores > Currency())
      v.Fallo(4, QStringLiteral("Si ha informado valor nominal o valor medio la clave de patrimonio seleccionada no "
                                "puede ser 'CC.CC.,de ahorro,a plazo,...'  "));
  };
  return reglas;
}

QList<ReglaValidacion> ReglasOtrosDatos() {
  const QString titulos = QStringLiteral("Para este apartado de patrimonio debe informar el número de titulos.");
  const QString nif = QStringLiteral("Para este apartado de patrimonio debe informar el NIF/NIE.");
  const QString situacion = QStringLiteral("Debe informar la situación de la referencia catastral.");
  return QList<ReglaValidacion>(
      {[](Validacion& v) {
         if (v.Vacio(0)) v.Fallo(0, QStringLiteral("Informar la descripción."));
       },
       [](Validacion& v) {
         v.TopePorcentaje(2);
         v.TopePorcentaje(15);
       },
       [titulos, nif](Validacion& v) {
         if (!Es(v, 1, kAccionesNegociadas)) return;
         if (v.Importe(19) == Currency()) v.Fallo(19, titulos);
         if (v.Vacio(18)) v.Fallo(18, QStringLiteral("Para este apartado de patrimonio debe informar el código ISIN."));
         if (v.Vacio(32)) v.Fallo(32, nif);
       },
       [titulos, nif](Validacion& v) {
         if (!Es(v, 1, kAccionesNoNegociadas)) return;
         if (v.Importe(19) == Currency()) v.Fallo(19, titulos);
         if (v.Vacio(32)) v.Fallo(32, nif);
       },
       [situacion](Validacion& v) {
         if (!Es(v, 1, kInmueblesAfectos) && !v.Vacio(10) && v.Vacio(21)) v.Fallo(21, situacion);
       },
       [situacion](Validacion& v) {
         if (!Es(v, 1, kInmueblesAfectos)) return;
         if (v.Vacio(10) && !Es(v, 21, kSinReferencia))
           v.Fallo(10, QStringLiteral("Debe informar la referencia catastral."));
         if (v.Vacio(21)) v.Fallo(21, situacion);
       },
       [](Validacion& v) {
         if (Es(v, 1, kRentasVitalicias) && v.Importe(12) == Currency())
           v.Fallo(12, QStringLiteral("Debe informar el importe la anualidad."));
       },
       [](Validacion& v) {
         if (Es(v, 1, kSeguros) && v.Vacio(16)) v.Fallo(16, QStringLiteral("Debe informar el tipo de valor utilizado."));
       },
       [](Validacion& v) {
         if (Es(v, 1, kMonedas) && v.Importe(19) == Currency())
           v.Fallo(19, QStringLiteral("Para este apartado de patrimonio debe informar el número de unidades."));
       },
       [nif](Validacion& v) {
         if (Es(v, 1, kDeudas) && v.Vacio(32)) v.Fallo(32, nif);
       }});
}

}  // namespace

const std::vector<TextoComparado>& TextosComparados() {
  static const std::vector<TextoComparado> textos = {
      {"CLAVEMO", kCuentas},           {"CLAVEMO", kF1},
      {"CLAVEMO", kF2},                {"CLAVEMO", kG1},
      {"CLAVEMO", kG2},                {"CLAVEMO", kG3},
      {"CLAVEMO", kG4},                {"CLASEMO", kExentasGeneral},
      {"CLASEMO", kExentasAhorro},     {"CLASEMO", kSegurosVida},
      {"TITULARMO", kUsufructuario},   {"TITULARMO", kNudoPropietario},
      {"OTROSDATOSPAT", kAccionesNegociadas}, {"OTROSDATOSPAT", kAccionesNoNegociadas},
      {"OTROSDATOSPAT", kInmueblesAfectos},   {"OTROSDATOSPAT", kRentasVitalicias},
      {"OTROSDATOSPAT", kSeguros},     {"OTROSDATOSPAT", kMonedas},
      {"OTROSDATOSPAT", kDeudas},      {"SITUACIONCLAVE", kSinReferencia},
  };
  return textos;
}

SeccionConPais::SeccionConPais(PuertoMnt& puerto, int indice, const QString& titulo, const QString& modoPais,
                               QWidget* padre)
    : FormularioSeccionMnt(puerto, indice, titulo, padre), modoPais_(modoPais) {}

void SeccionConPais::ImBrw_Click() {
  if (TagDe(*this, QStringLiteral("ImBrw")) != QString::number(kPais)) return;
  PunteroEspera();
  Mnt().Selector(*this, QStringLiteral("TipoPAIS"), modoPais_, {});
  PunteroNormal();
}

Mobiliario::Mobiliario(PuertoMnt& puerto, QWidget* padre)
    : SeccionConPais(puerto, 3, QStringLiteral("Rendimientos del Capital Mobiliario"), QStringLiteral("M"), padre) {
  // Not "showing a record" from the start, before the table is opened.
  FijarTagDe(*this, QStringLiteral("LbVEX"), QStringLiteral("1"));
  ColumnaCampos(kIzquierda, kArriba, kRotulo3, kCampo3,
                {{0, "Entidad"},
                 {27, "NIF de la entidad"},
                 {29, "Id. no residente"},
                 {3, "Clase de rendimiento"},
                 {5, "Perceptor"},
                 {6, "2º Titular"},
                 {2, "% de participación"},
                 {8, "Titular"},
                 {9, "Año de nacimiento"},
                 {31, "% de usufructo"},
                 {11, "Ingresos íntegros"},
                 {12, "Retención"}});
  ColumnaCampos(kIzquierda + kColumna3, kArriba, kRotulo3, kCampo3,
                {{28, "Retención no practicada"},
                 {14, "Rdto. en especie"},
                 {15, "Ingreso a cuenta"},
                 {16, "Gastos de administración"},
                 {17, "Otros gastos"},
                 {19, "Reducción irregulares"},
                 {20, "Reducción D.T. 4ª"},
                 {1, "Capital D.T. 4ª (año)"},
                 {13, "Capital D.T. 4ª (anteriores)"},
                 {30, "Derechos de autor"},
                 {26, "Calcular"},
                 {kPais, "Código País", 50}});
  ColumnaCampos(kIzquierda + 2 * kColumna3, kArriba, kRotulo3, kCampo3,
                {{4, "Clave de patrimonio"},
                 {7, "% de patrimonio"},
                 {10, "Número de títulos"},
                 {18, "Deuda pública"},
                 {21, "Saldo a 31-12"},
                 {22, "Saldo medio"},
                 {23, "Valor nominal"},
                 {24, "Valor medio"},
                 {25, "Cuenta / ISIN"},
                 {32, "NIF entidad emisora"},
                 {33, "NIF de otro país"}});
  // The second holder's caption is the one the holder rule locks with the field.
  if (auto* rotulo = findChild<QLabel*>(QStringLiteral("LbCampo_6"))) rotulo->setObjectName(QStringLiteral("Lb_24"));
  CamposConSelector({kPais}, {kPais}, 45);
}

void Mobiliario::Cmp_Change(int indice) {
  SeccionConPais::Cmp_Change(indice);
  if (TagDe(*this, QStringLiteral("LbVEX")) == QLatin1String("0")) return;
  if (indice == 2 || indice == 27) SegundoTitular();
}

void Mobiliario::SegundoTitular() { SegundoTitularAtribucion(*this, 2, 27); }

void SegundoTitularAtribucion(FormularioMnt& f, int porcentaje, int nif) {
  QLineEdit* parte = f.Cmp(porcentaje);
  QLineEdit* entidad = f.Cmp(nif);
  QLineEdit* segundo = f.Cmp(6);
  if (!parte || !entidad || !segundo) return;
  const Currency valor = NumeroTecleado(QStringLiteral("0") + parte->text().trimmed()).value_or(Currency());
  const bool bloquear = valor > Currency() && !entidad->text().trimmed().isEmpty();
  if (bloquear) FijarTexto(*segundo, QStringLiteral(" "));
  segundo->setEnabled(!bloquear);
  if (QWidget* rotulo = ControlDe(f, QStringLiteral("Lb_24"))) rotulo->setEnabled(!bloquear);
}

OtrosDatos::OtrosDatos(PuertoMnt& puerto, QWidget* padre)
    : SeccionConPais(puerto, 12, QStringLiteral("Otros Datos del Patrimonio"), QStringLiteral("O"), padre) {
  ColumnaCampos(kIzquierda, kArriba, kRotulo2, kCampo2,
                {{0, "Descripción"},
                 {1, "Apartado del patrimonio"},
                 {3, "Perceptor"},
                 {4, "2º Titular"},
                 {2, "% de participación"},
                 {17, "Titular"},
                 {14, "% individual"},
                 {15, "% familiar"},
                 {5, "Valor patrimonial"},
                 {16, "Valor utilizado"},
                 {13, "Calcular"},
                 {kPais, "Código País", 50}});
  ColumnaCampos(kDerecha, kArriba, kRotulo2, kCampo2,
                {{6, "Epígrafe I.A.E."},
                 {7, "Descripción del bien"},
                 {8, "Clave (rústico / urbano)"},
                 {9, "Domicilio"},
                 {10, "Referencia catastral"},
                 {21, "Situación del inmueble"},
                 {11, "Clase de renta"},
                 {12, "Importe de la renta"},
                 {18, "Código ISIN"},
                 {19, "Número de títulos / unidades"},
                 {32, "NIF entidad emisora"},
                 {33, "NIF de otro país"},
                 {20, "Matrícula"}});
  CamposConSelector({kPais}, {kPais}, 45);
}

QList<ReglaValidacion> Mobiliario::ReglasValidacion() const { return ReglasMobiliario(); }

void Mobiliario::MostrarExtra(jet::Recordset&) { Cmp_Change(2); }

QList<ReglaValidacion> OtrosDatos::ReglasValidacion() const { return ReglasOtrosDatos(); }

}  // namespace vex
