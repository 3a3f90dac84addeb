#include "entry/register/mas_datos.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editions/edicion.h"
#include "entry/engine/campos.h"
#include "entry/engine/listas.h"
#include "entry/engine/validacion.h"
#include "platform/base/texto_es.h"

namespace vex {

namespace {

constexpr int kAlto = 22, kPaso = 26;
const Currency kTopeDiscapacidad(1200);

struct DefCampo {
  int indice;
  const char* columna;
  const char* tipo;  // five characters
  const char* titulo;
};

// Fields in rows from the top, in columns of filas rows each; the field's width follows its type.
void Colocar(DialogoDetalle& d, const std::function<QLineEdit*(int, const QRect&, const QString&)>& crear,
             std::initializer_list<DefCampo> campos, int filas, int anchoColumna) {
  int k = 0;
  for (const DefCampo& c : campos) {
    const int columna = k / filas, fila = k % filas;
    const QString tipo = QString::fromLatin1(c.tipo);
    const int ancho = tipo.startsWith(QLatin1Char('A')) && tipo.mid(1, 2).toInt() > 12 ? 200
                      : tipo.startsWith(QLatin1Char('L'))                                ? 70
                      : tipo.startsWith(QLatin1Char('n'))                                ? 40
                                                                                         : 100;
    crear(c.indice, QRect(8 + 186 + columna * anchoColumna, 10 + fila * kPaso, ancho, kAlto),
          QString::fromUtf8(c.titulo));
    ++k;
  }
}

void Definir(QWidget& d, std::initializer_list<DefCampo> campos, const QString& lista = {}) {
  for (const DefCampo& c : campos) {
    const QString tipo = QString::fromLatin1(c.tipo);
    const QString espec = tipo.startsWith(QLatin1Char('L')) ? QStringLiteral("****02") + lista : QStringLiteral("@");
    DefinirCampo(d, c.indice, c.indice, QString::fromLatin1(c.columna), tipo, espec);
  }
}

std::optional<QDate> Fecha(const Validacion& v, int i) {
  return v.Vacio(i) ? std::nullopt : FechaDesdeTexto(v.Recortado(i));
}

// A non-empty text that is not a date: the date finding with the field's name.
bool FechaIncorrecta(Validacion& v, int i, const QString& nombre) {
  if (v.Vacio(i) || FechaValida(v.Texto(i))) return false;
  v.Fallo(i, -1, MsgFechaIncorrecta(nombre));
  return true;
}

void Habilitar(QLineEdit* c, QLabel* etiqueta, bool si) {
  if (c) c->setEnabled(si);
  if (etiqueta) etiqueta->setEnabled(si);
}

// ---- MasDatosFamiliaNum ----

const std::initializer_list<DefCampo> kFamiliaNum = {
    {0, "NumeroFamiliaNumerosa", "A30  ", "Nº de título"},
    {1, "FechaInicioFamiliaNumerosa", "F10  ", "Fecha de inicio"},
    {2, "FechaCaducidadFamiliaNumerosa", "F10  ", "Fecha de caducidad"},
    {3, "NumeroAscendientes", "n02  ", "Nº de ascendientes"},
    {4, "Nif1Cedente", "A09  ", "NIF cedente 1"},
    {5, "Nif2Cedente", "A09  ", "NIF cedente 2"},
    {6, "Nif3Cedente", "A09  ", "NIF cedente 3"},
    {7, "NifBeneficiario", "A09  ", "NIF beneficiario"},
    {8, "ImporteDeduccion", "D1102", "Importe deducción"},
    {9, "ImporteAnticipado", "D1102", "Importe anticipado"},
    {10, "ForzarDeclarante", "D1102", "Forzar declarante"},
    {11, "ForzarConyuge", "D1102", "Forzar cónyuge"},
    {12, "ExcesoHijosFamiliaNumerosa", "D1102", "Exceso de hijos"},
    {13, "ForzarDeclaranteAnticipado", "D1102", "Forzar anticipado decl."},
    {14, "ForzarConyugeAnticipado", "D1102", "Forzar anticipado cóny."},
    {15, "HijosExcedenFam", "n02  ", "Hijos que exceden"},
};

// ---- MasDatosGradoMin ----

const std::initializer_list<DefCampo> kGradoMin = {
    {0, "FechaInicioDiscapacidad", "F10  ", "Fecha inicio"},
    {1, "FechaFinDiscapacidad", "F10  ", "Fecha fin"},
    {2, "Nif1Cedente", "A09  ", "NIF 1"},
    {3, "Nif2Cedente", "A09  ", "NIF 2"},
    {4, "Nif3Cedente", "A09  ", "NIF 3"},
    {5, "NifBeneficiario", "A09  ", "NIF beneficiario"},
    {6, "ImporteDeduccion", "D1102", "Importe deducción"},
    {7, "ImporteAnticipado", "D1102", "Importe anticipado"},
    {8, "ForzarDedDecla", "D1102", "Forzar declarante"},
    {9, "ForzarDedConyu", "D1102", "Forzar cónyuge"},
};

// ---- MasDatosGradoMinConyuge ----

const std::initializer_list<DefCampo> kGradoMinConyuge = {
    {0, "FechaInicioDiscapacidad", "F10  ", "Fecha inicio discapacidad"},
    {1, "FechaFinDiscapacidad", "F10  ", "Fecha fin discapacidad"},
    {2, "MesInicioMatrimonio", "n02  ", "Mes inicio matrimonio"},
    {3, "MesFinalMatrimonio", "n02  ", "Mes final matrimonio"},
    {4, "ImporteDeduccion", "D1102", "Importe deducción"},
    {5, "ImporteAnticipado", "D1102", "Importe anticipado"},
    {6, "AplicaDeduccion", "LA2  ", "Aplica la deducción"},
    {7, "AplicaDedConyu", "LA2  ", "La aplica otra persona"},
};

// ---- MasDatosUF_Guarderias ----

const std::initializer_list<DefCampo> kGuarderias = {
    {0, "NIF1", "A09  ", "NIF de la guardería"},
    {1, "Gastos1", "D1102", "Gastos"},
};

}  // namespace

MasDatosFamiliaNum::MasDatosFamiliaNum(QWidget& entradaDatos, PuertoCotizaciones& cotizaciones)
    : DialogoDetalle(QStringLiteral("MasDatosFamiliaNum"), QStringLiteral("Datos adicionales para Familia Numerosa"),
                     entradaDatos) {
  Colocar(*this, [this](int i, const QRect& g, const QString& t) { return CrearCampo(i, g, t); }, kFamiliaNum, 8, 380);
  const int padre[] = {70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 81, 82, 85, 93, 94, 44};
  for (int i = 0; i < 16; ++i) Copiar(i, padre[i]);
  CamposNif({4, 5, 6, 7});
  AnadirBoton(QStringLiteral("Cotizaciones ..."), [this, &cotizaciones] { cotizaciones.AbrirCotizaciones(*this); });
  Ajustar(760, 0);
}

void MasDatosFamiliaNum::DefinirCampos() { Definir(*this, kFamiliaNum); }

bool MasDatosFamiliaNum::Comprobar(Validacion& v) {
  const int ejercicio = EdicionActual().ejercicio;
  const QString ano = QString::number(ejercicio);
  if (v.Vacio(0)) v.Fallo(0, -1, QStringLiteral("Se ha de informar el Número de Familia Numerosa."));
  const struct {
    int campo;
    const char* nombre;
    const char* hallazgo;
  } fechas[] = {{1, "Fecha inicio de Familia Numerosa", "El año de la Fecha de inicio debe ser "},
                {2, "Fecha caducidad de Familia Numerosa", "El año de la Fecha de caducidad debe ser "}};
  for (const auto& f : fechas) {
    if (FechaIncorrecta(v, f.campo, QString::fromUtf8(f.nombre))) continue;
    if (const auto d = Fecha(v, f.campo); d && d->year() != ejercicio)
      v.Fallo(f.campo, -1, QString::fromUtf8(f.hallazgo) + ano);
  }
  const auto inicio = Fecha(v, 1), fin = Fecha(v, 2);
  if (inicio && fin && *inicio > *fin)
    v.Fallo(1, -1, QStringLiteral("La fecha inicio de Familia Numerosa debe ser inferior a la fecha caducidad."));
  if (v.Entero(3) == 0 && !v.Vacio(0))
    v.Fallo(3, -1, QStringLiteral("Se ha de informar el Número de ascendientes (generalmente son 2) "));
  return true;
}

MasDatosGradoMin::MasDatosGradoMin(QWidget& miembros)
    : DialogoDetalle(QStringLiteral("MasDatosGradoMin"),
                     QStringLiteral("Datos adicionales para el grado de minusvalía hijos / ascendientes"), miembros) {
  Colocar(*this, [this](int i, const QRect& g, const QString& t) { return CrearCampo(i, g, t); }, kGradoMin, 6, 300);
  for (int i = 0; i < 10; ++i) Copiar(i, 65 + i);
  CamposNif({2, 3, 4, 5});
  Ajustar(640, 0);
}

void MasDatosGradoMin::DefinirCampos() { Definir(*this, kGradoMin); }

void MasDatosGradoMin::AlActivar() {
  const QLineEdit* parentesco = vex::Cmp(Padre(), 4);
  if (!parentesco || parentesco->text() != QStringLiteral("Hijo/a")) {
    Habilitar(Cmp(8), nullptr, false);
    Habilitar(Cmp(9), nullptr, false);
    return;
  }
  // A child's deduction is ceded by one person only.
  for (int i : {3, 4}) {
    if (QLineEdit* c = Cmp(i)) FijarTexto(*c, QString());
    Habilitar(Cmp(i), Etiqueta(i), false);
  }
}

bool MasDatosGradoMin::Comprobar(Validacion& v) {
  FechaIncorrecta(v, 0, QStringLiteral("Fecha inicio de discapacidad"));
  FechaIncorrecta(v, 1, QStringLiteral("Fecha fin de discapacidad"));
  const auto inicio = Fecha(v, 0), fin = Fecha(v, 1);
  if (inicio && fin && *inicio > *fin)
    v.Fallo(0, -1, QStringLiteral("La fecha inicio de discapacidad a de ser inferior a la fecha fin."));
  if (v.Importe(6) > kTopeDiscapacidad)
    v.Fallo(6, -1, QStringLiteral("El importe de la deducción no puede superar 1.200 euros."));
  if (v.Importe(7) > kTopeDiscapacidad)
    v.Fallo(7, -1, QStringLiteral("El importe del abono anticipado no puede superar 1.200 euros."));
  for (int i : {8, 9})
    if (v.Vacio(i)) v.Escribir(i, QStringLiteral("0"));
  return true;
}

MasDatosGradoMinConyuge::MasDatosGradoMinConyuge(QWidget& padre, const QString& origen,
                                                 PuertoCotizaciones& cotizaciones)
    : DialogoDetalle(QStringLiteral("MasDatosGradoMinConyuge"),
                     QStringLiteral("Datos adicionales para el grado de minusvalía del Cónyuge"), padre),
      origen_(origen) {
  Colocar(*this, [this](int i, const QRect& g, const QString& t) { return CrearCampo(i, g, t); }, kGradoMinConyuge, 8,
          300);
  const bool miembro = origen == QStringLiteral("Otros");
  const int enMiembros[] = {65, 66, 76, 77, 71, 72, 78, 81};
  const int enEntrada[] = {91, 92, 87, 88, 89, 90, 86, 96};
  for (int i = 0; i < 8; ++i) Copiar(i, miembro ? enMiembros[i] : enEntrada[i]);
  AnadirBoton(QStringLiteral("Cotizaciones ..."), [this, &cotizaciones] { cotizaciones.AbrirCotizaciones(*this); });
  Ajustar(420, 0);
}

void MasDatosGradoMinConyuge::DefinirCampos() { Definir(*this, kGradoMinConyuge, ListaValores(QStringLiteral("SINO"))); }

bool MasDatosGradoMinConyuge::Comprobar(Validacion& v) {
  if (v.Vacio(0)) v.Fallo(0, -1, QStringLiteral("Se ha de informar una fecha inicio de discapacidad."));
  else FechaIncorrecta(v, 0, QStringLiteral("Fecha inicio de discapacidad"));
  FechaIncorrecta(v, 1, QStringLiteral("Fecha fin de discapacidad"));
  const auto inicio = Fecha(v, 0), fin = Fecha(v, 1);
  if (inicio && fin && *inicio > *fin)
    v.Fallo(0, -1, QStringLiteral("La fecha inicio de discapacidad a de ser inferior a la fecha fin."));
  const long long primero = v.Entero(2), ultimo = v.Entero(3);
  if (primero > 12) v.Fallo(2, -1, QStringLiteral("Mes inicio vigencia del matrimonio incorrecto."));
  if (ultimo > 12) v.Fallo(3, -1, QStringLiteral("Mes final vigencia del matrimonio incorrecto."));
  if (ultimo > 0 && ultimo < primero)
    v.Fallo(2, -1, QStringLiteral("El mes final de vigencia del matrimonio no puede ser anterior al mes inicio."));
  if (v.Importe(4) > kTopeDiscapacidad)
    v.Fallo(4, -1, QStringLiteral("El importe de la deducción no puede superar 1.200 euros."));
  if (v.Importe(5) > kTopeDiscapacidad)
    v.Fallo(5, -1, QStringLiteral("El importe del abono anticipado no puede superar 1.200 euros."));
  if (primero > 0 && ultimo == 0)
    v.Fallo(3, -1, QStringLiteral("Si ha informado el primer mes de vigencia también debe informar el último mes"));
  if (primero == 0 && ultimo > 0)
    v.Fallo(2, -1,
            QStringLiteral("Si ha informado mes de finalización también debe informar el primer mes de vigencia"));
  // The deduction not applied: nothing of it matters.
  return v.Recortado(6) != QStringLiteral("No");
}

MasDatosUF_Guarderias::MasDatosUF_Guarderias(QWidget& miembros)
    : DialogoDetalle(QStringLiteral("MasDatosUF_Guarderias"), QStringLiteral("Gastos en guarderías"), miembros, false) {
  Colocar(*this, [this](int i, const QRect& g, const QString& t) { return CrearCampo(i, g, t); }, kGuarderias, 2, 300);
  Copiar(0, 83);
  Copiar(1, 43);
  CamposNif({0});
  Ajustar(340, 0);
}

void MasDatosUF_Guarderias::DefinirCampos() { Definir(*this, kGuarderias); }

bool MasDatosUF_Guarderias::Comprobar(Validacion& v) {
  if (!v.Vacio(0) && v.Importe(1) == Currency()) v.Fallo(1, -1, QStringLiteral("Se ha de informar el Importe del gasto."));
  if (v.Vacio(0) && v.Importe(1) != Currency()) v.Fallo(0, -1, QStringLiteral("Se ha de informar el NIF."));
  return true;
}

}  // namespace vex
