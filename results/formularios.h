#pragma once
// The official forms on screen without their window: the field table of the open form, loaded
// from the layout rows of the legal database (Posiciones) with the taxpayer's saved values
// (Liquidaciones of the detail database) or the fields' initial values, and saved back.
// Fields are named by sheet (1 upward) and tab slot; the stable field number of a sheet
// (IndexCampo) maps to its slot through TabDeIndice.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/base/currency.h"
#include "platform/jet/dao.h"

namespace vex {

// Bounds of a form's layout: sheets, field slots of a sheet (tab 0..199 used, 200 spare) and
// texts (formulas, help texts).
inline constexpr int kMaxHojasImpreso = 25;
inline constexpr int kSlotsHoja = 201;
inline constexpr int kMaxTextosImpreso = 501;

struct CampoImpreso {
  QString TipoCampo;  // "N", "P", "D", "X", "n", "A", "F", "L"; empty: no field
  double ValorNume = 0;
  QString ValorAlfa;
  int NumCar = 0;
  bool Accesible = false;
  int IndCalculo = -1;
  int PCurrX = 0, PCurrY = 0, PAncho = 0, PAlto = 0;  // twips over the sheet picture
  int IndAyuda = -1;
};

struct FilaEscala {
  Currency Base, Cuota, Porcentaje;
};

// The open form: one at a time, shared by the window and the printing routines.
struct Impreso {
  QString modelo;             // "102", "108" ...
  QString clase = "T";        // the window's form class: "A" annual, else typed
  QString tipo;               // quarter, holder or "A"
  QString codigo;             // taxpayer code
  QString propietario = "E";  // owner letter prefixed to the code in Liquidaciones
  QString ventana;            // name the error report is given

  // [hoja - 1][slot]; TabDeIndice [hoja - 1][IndexCampo] -> slot; IndiceDeTab the reverse.
  std::vector<std::vector<CampoImpreso>> CamposImpreso;
  std::vector<std::vector<int>> TabDeIndice, IndiceDeTab;
  QStringList CalculosImpreso, AyudasImpreso;
  std::vector<FilaEscala> EscalaImpreso;
  // A sheet is being presented: the bank-account rule reads the register then.
  bool presentando = false;

  jet::Recordset RsLiquidaciones, RsPosiciones;

  QString ClaveModelo() const { return modelo + "E"; }
  QString ClaveCodigo() const { return propietario + codigo; }
  int Hojas() const { return int(CamposImpreso.size()); }
  CampoImpreso& Campo(int hoja, int slot) { return CamposImpreso[hoja - 1][slot]; }
  const CampoImpreso& Campo(int hoja, int slot) const { return CamposImpreso[hoja - 1][slot]; }
  // The slot of the field named by a reference "ssfff" (two digits of sheet, three of field):
  // a sheet or field the form lacks is an error of the layout data (raised).
  CampoImpreso& Referencia(const QString& ref);
  // The formula of the field, empty for none.
  QString Formula(const CampoImpreso& c) const;
  // The slots of a sheet in use (up to the first without a type letter, at most 200).
  int SlotsHoja(int hoja) const;
  void Vaciar();
};

// The error of the layout data, naming model, sheet and field.
[[noreturn]] void ErrorPosiciones(const Impreso& imp, int hoja, int campo, const QString& motivo = {});

void AsignarValorCampo(CampoImpreso& c, const QString& valor);
QString FormatearValorCampo(const CampoImpreso& c);

// Opens Liquidaciones (detail) and Posiciones (legal) as table record sets on "Principal".
bool AbrirTablas(Impreso& imp);
void CerrarTablas(Impreso& imp);
// RsContribuyentes must stand on the taxpayer.
bool CargarImpreso(Impreso& imp);
bool HayValores(Impreso& imp, const QString& codigo, const QString& modelo, const QString& tipo, int hoja);
// Replaces the saved rows of the form in one transaction; false after a failure (reported).
bool OpAceptar(Impreso& imp);
// Deletes the saved rows of the form; errors are raised.
void EliminarLiquidacion(const Impreso& imp);

// ---- Formulas ----

double EvaluarFormula(Impreso& imp, const QString& texto);
double EvaluarExpresion(Impreso& imp, const QString& expresion);
QString ValorRegistroCampo(Impreso& imp, int longitud, const QString& especificacion);
QString MarcaCondicion(Impreso& imp, const QString& condicion);
Currency ValorPorcentajeCampo(Impreso& imp, const QString& especificacion, const QString& tipoDestino);
QString ValorCuentaBancaria(Impreso& imp, const QString& texto);
QString AnoImpreso(QChar c);
QString EspecRegistroCampo(const Impreso& imp, const CampoImpreso& c);

void EscalaGraCargar(std::vector<FilaEscala>& escala, const QString& clave);
void BuscarEscala(const std::vector<FilaEscala>& escala, Currency base, Currency& baseTramo, Currency& cuota,
                  Currency& porcentaje);

// The initial value of a field into it (kinds "C" and "D"; others zero and empty). cargando:
// a form being loaded (family members for the holder's identity, every "D" kind); else a sheet
// being initialised (register only, "D=X" and "D=%" left at 0).
void ValorInicialCampo(Impreso& imp, CampoImpreso& c, bool cargando);

// Recomputes the fields with formulas in sheet and tab order from (hoja, slot); dibujar, when
// given, is called for every field of the start sheet computed. Layout errors are raised.
void RecalcularCampos(Impreso& imp, int hoja, int slot, const std::function<void(int hoja, int slot)>& dibujar = {});

}  // namespace vex
