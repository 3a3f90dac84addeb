#pragma once
// The contribution forms: the taxpayer's social-security contributions of the
// fiscal year, month by month, and the months of activity, the declarant's and
// the spouse's, in the one row of Cotizaciones of the code. Cotizaciones shows
// both persons side by side. Its two variants show only the person who applies
// a child's maternity deduction (who: "D..." or "C...") over the family form,
// which stays loaded underneath: CotizacionesMat previews the deduction and
// CotizacionesGuar its nursery increase, and "&Aceptar" hands them back to the
// child's fields.
//
// The fields are the dialog frame's (entry/engine/dialogo_detalle.h), typed by
// DefinirCampo: 0 and 14 the NIFs, 1 and 15 the contributions answers, 2..13
// and 16..27 the amounts, 28 and 29 the activity answers, 30 and 31 the names
// shown, 32 and 33 the nursery expenses (nursery form only). The month boxes
// are "cChEADec_<m>"/"cChEACon_<m>" (activity) and
// "cChMGDec_<m>"/"cChMGCon_<m>" (nursery), the totals "LbTotD", "LbTotC",
// "LbTotMat", "LbTotGuar".
#include <QString>
#include <array>
#include <optional>

#include "entry/engine/dialogo_detalle.h"
#include "entry/register/miembros_uf.h"
#include "platform/base/currency.h"
#include "platform/jet/dao.h"

class QCheckBox;
class QDate;
class QLabel;

namespace vex {

// Months 1..12 of the fiscal year in which a child born or adopted on that date
// counts: from the month of the date in that year, every month in the two years
// after, and in the third year the months before the date's month (nursery: at
// least January to September). No date, none.
using MesesAnio = std::array<bool, 13>;
MesesAnio MesesElegibles(const std::optional<QDate>& fecha, int ejercicio, bool guarderia);

// An amount as the forms count it: an empty text 0, any other the amount of "0"
// + the text (0 when that is no amount).
Currency ImporteCotizacion(const QString& texto);

class Cotizaciones : public DialogoDetalle {
  Q_OBJECT
 public:
  // Both persons; padre is the dialog that opens it. The code, the declarant's
  // NIF and name are the register form's.
  explicit Cotizaciones(QWidget& padre);
  ~Cotizaciones() override;

  // Whether the table opened; a form whose table did not open is not shown.
  bool Abierta() const { return abierta_; }
  // Who applies the child's deduction (the family form's field 52), as the variants are opened.
  const QString& Quien() const { return quien_; }
  // The person's month box (persona 'D' or 'C'), activity or nursery.
  QCheckBox* Actividad(QChar persona, int mes) const;
  QCheckBox* Guarderia(QChar persona, int mes) const;
  QLabel* Total(const QString& nombre) const;

  // "&Aceptar" stores the row (and the variants hand back their preview); a
  // store that fails leaves the form open.
  void CmOp_Click(int indice) override;
  // The person's total and, in the variants, the preview.
  virtual void Totales(QChar persona);

 protected:
  enum class Variante { Ambos, Maternidad, Guarderia };
  Cotizaciones(const QString& nombre, const QString& titulo, QWidget& padre, const QString& quien, Variante variante);

  struct Persona {
    QChar letra;
    int nif, respuesta, importe, actividad, nombre, gastos;
    const char* sufijo;  // of the columns: "Dec", "Con"
  };
  static const Persona& De(QChar letra);

  void DefinirCampos() override;
  void AlActivar() override { PresentarCot(); }
  bool Comprobar(Validacion&) override { return true; }
  bool eventFilter(QObject* objeto, QEvent* evento) override;

  // The person shown in a variant ('D', 'C' or none).
  QChar Letra() const { return letra_; }
  Variante Tipo() const { return variante_; }
  // The child's date in the family form: the adoption date when given, else the
  // birth date.
  std::optional<QDate> FechaHijo() const;
  int Ejercicio() const;
  Currency MesMaternidad() const;
  QString TextoPadre(int campo) const;
  void EscribirPadre(int campo, const QString& texto) const;
  bool Respuesta(int campo, const QString& texto) const;
  void Mostrar(QLabel* etiqueta, Currency importe) const;

  // What the variants add to the loading and to "&Aceptar".
  virtual void AntesDeLeer() {}
  virtual void DevolverAlPadre() {}

 private:
  void Construir();
  void ConstruirMitad(const Persona& p, int x);
  void PresentarCot();
  bool AbrirTablas();
  bool SituarFila(const QString& nifDeclarante, const QString& nifConyuge);
  void LeerPersona(const Persona& p);
  void ReglasPersona(const Persona& p);
  void SinConyuge();
  bool Grabar();
  void Cmp_Change(int indice);
  void RespuestaImportes(const Persona& p);
  void RespuestaActividad(const Persona& p);
  void TeclaCasilla(QCheckBox& casilla, int& tecla, Qt::KeyboardModifiers estado);

  QString quien_;
  Variante variante_;
  QChar letra_;
  QString codigo_;
  jet::Recordset rs_;
  bool abierta_ = false;
  bool presentado_ = false;  // off while the row is put on screen: changes are not handled
  bool hayConyuge_ = false;
  std::array<QList<QWidget*>, 2> mitades_;
};

class CotizacionesMat : public Cotizaciones {
  Q_OBJECT
 public:
  // Over the family form shown on a child; quien: who applies the maternity
  // deduction.
  CotizacionesMat(QWidget& miembros, const QString& quien);

  void Totales(QChar persona) override;
  int MesesQueCuentan() const { return meses_; }

 protected:
  void DevolverAlPadre() override;

 private:
  int meses_ = 0;
};

class CotizacionesGuar : public Cotizaciones {
  Q_OBJECT
 public:
  CotizacionesGuar(QWidget& miembros, const QString& quien);

  void Totales(QChar persona) override;
  int MesesGuarderia() const { return meses_; }

 protected:
  void AntesDeLeer() override;
  void DevolverAlPadre() override;

 private:
  int meses_ = 0;
};

// The register's windows of the family form and of its detail dialogs: the street-type,
// municipality and country pickers (selectores.h) and these contribution forms. The
// contributions button of an edition whose form has one is the program's to add.
class PuertoMiembrosRegistro : public PuertoMiembrosUF {
 public:
  void AbrirCotizaciones(QWidget& dialogo) override;
  void TipoDeVia(QWidget& formulario, const QString& modo) override;
  std::optional<QString> TipoMuni(QWidget& formulario, const QString& argumento) override;
  void TipoPais(QWidget& formulario, const QString& modo) override;
  void CotizacionesMat(QWidget& formulario, const QString& quien) override;
  void CotizacionesGuar(QWidget& formulario, const QString& quien) override;
};

}  // namespace vex
