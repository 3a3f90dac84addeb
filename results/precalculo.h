#pragma once
// The result screen of one taxpayer: it runs the calculation of its code, reads the
// stored declaration columns back and shows them on three pages (page 0 the income-tax return
// of a declaration, page 1 the wealth-tax return of a person, page 2 the comparison with the
// previous fiscal year), and jumps to the section forms, recalculating on return.
//
// Controls keep their names: the lists "Cb_0" .. "Cb_2" (labels "LbRenta", "LbPatri",
// "LbCompara"), the frame "PcWin" with the pages "Pc_0" .. "Pc_2", the scroll bar "Vs", the
// buttons "CmOp_0" (Salir) .. "CmOp_4" (Ir a ...), "LbCod", "LbNom", the title band "Sh", the
// hidden currency options "Option1_0" and "Option1_1", the popup menu "MnOpMnt" with its items
// "MnMnt_0" .. "MnMnt_11" and the activities submenu's "MnAct_0" .. "MnAct_2". Page 0 holds the
// section titles "LbMnt_0" .. "LbMnt_11", the captions "LbCmp_<i>" and the amounts "LbImp_0" ..
// "LbImp_127"; page 1 the captions "LbCmpP_<i>" and the amounts "LbImpP_0" .. "LbImpP_58";
// page 2 the captions "LbCom_0" .. "LbCom_19", the amounts "LbCompI_0" .. "LbCompI_39", "LbTipo"
// and the year headings "LbEjer_0", "LbEjer_1".
#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "platform/base/currency.h"
#include "platform/jet/dao.h"
#include "results/puerto_calculo.h"

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace vex {

class CasillasFila;
class PuertoMnt;

class Precalculo;

// What "&Imprimir" and "&Resumen" open, windows built over the screen; a button whose window is
// not available stays disabled. The base class offers neither.
class PuertoResultados {
 public:
  virtual ~PuertoResultados() = default;
  // Whether Imprimir prints.
  virtual bool ImprimirDisponible() const { return false; }
  // Printing of the shown page (0, 1 or 2).
  virtual void Imprimir(Precalculo& pantalla, int pagina) {}
  // Whether Resumen shows the summary.
  virtual bool ResumenDisponible() const { return false; }
  // The joint-versus-individual summary, shown modally with its list: true when the adviser's
  // choice was stored, and the result screen closes as well.
  virtual bool Resumen(Precalculo& pantalla, const QString& lista) { return false; }
};

// One slot of the declaration records.
struct ImportesDeclaracion {
  static constexpr int kImportes = 208;
  QString nombrePatrimonio;  // shown with the wealth page
  QString nombreRenta;       // shown with the income-tax and comparison pages
  // 0-127 the income-tax page, 128-147 the previous year's figures, 149-207 the wealth page.
  std::array<Currency, kImportes> importes{};
  std::array<Currency, 335> autonomicos{};
};

class Precalculo : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kSlots = 8;
  static constexpr int kImportesResumen = 18, kImportesComparacion = 40;

  // codigo: the taxpayer's; calculo: the run of the code (PuertoCalculo::Calcular), started on
  // the first activation and after every section jump; ventanas: what "&Imprimir" and "&Resumen"
  // open; secciones: the data-entry forms' port, whose section forms the jumps open. All must
  // outlive the screen. Without them every run fails, both buttons stay disabled and no jump
  // opens a form.
  Precalculo(const QString& codigo, PuertoCalculo& calculo, PuertoResultados& ventanas, PuertoMnt& secciones,
             QWidget* padre = nullptr);
  explicit Precalculo(const QString& codigo = {}, QWidget* padre = nullptr);
  ~Precalculo() override;

  // The first activation (run by the first showing; later calls do nothing).
  void Form_Activate();
  bool Descargado() const { return descargado_; }

  QString Codigo() const { return codigo_; }
  // The data-entry forms' port it was built with, on which the taxpayer form is open.
  PuertoMnt& Secciones() const { return secciones_; }
  int PaginaActual() const { return paginaActual_; }
  int PaginaAutonomica() const { return paginaAutonomica_; }
  bool HayEjercicioAnterior() const { return bdAnteriorEncontrada_; }
  const ImportesDeclaracion& Declaracion(int slot) const { return declaraciones_.at(std::size_t(slot)); }
  const std::array<Currency, kImportesComparacion>& Comparacion(int slot) const {
    return comparacion_.at(std::size_t(slot));
  }

  // The wheel on pages 0 and 1: "BAJAR" one large step down, "SUBIR" one up.
  Q_INVOKABLE void MoverData(const QString& direccion, int pagina);

  // Loading of the stored results of the code (emptied when it has none).
  void CargaImportes(QString& codigo);
  void CargaImpPat(int slot);
  void CargaImpCompa(int slot);
  void CargaImportesAnt(const QString& codigo, const QString& persona, int slot);
  void CargaImpComparacionEjer(int slot);
  // The amounts of a slot into the page's labels; moneda "E" euros, anything else pesetas.
  void LlenarLabelRenta(int slot, const QString& moneda);
  void LlenarLabelPatri(int slot, const QString& moneda);
  void LlenarLabelComparacion(int slot, const QString& moneda);

  void MostrarPagina(int pagina);
  void PresentarComparacion();
  // A section jump by item number (titles 0 to 11, 12 and 13, activities 30 to 32).
  void IrAPantalla(int item);
  void CmOp_Click(int indice);
  // Escape and the title bar's close leave as "&Salir" does.
  void reject() override;
  void Cb_Click(int lista);
  // The summary list of slots 0 to 5.
  QString ListaResumen() const;

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void showEvent(QShowEvent* evento) override;
  void done(int resultado) override;

 private:
  void CrearControles();
  void CrearPaginaRenta();
  void CrearPaginaPatrimonio();
  void CrearPaginaComparacion();
  void CrearMenu();
  void AplicarColores();
  void AbrirEjercicioAnterior();
  bool Calcular();
  void PrepararListas();
  void VaciarListas();
  void SeleccionarPrimero(int lista);
  void FijarValorScroll(int valor);
  void TeclaEnPagina(int tecla);
  void MenuEnRaton(const QPoint& global);
  void FilaResultados(const jet::Recordset& rs, const QString& codigo, int& n, int& m, int& c);
  void CargaImpRenta(int slot);
  void CargaAutonomicas(int slot);

  PuertoCalculo& calculo_;
  PuertoResultados& ventanas_;
  PuertoMnt& secciones_;
  QString codigo_;
  QString avisoCalculo_;  // the warnings of the last run
  bool primeraActivacion_ = true;
  bool listaPreparada_ = true;
  bool descargado_ = false;
  int paginaActual_ = 0;
  int paginaAutonomica_ = 0;
  std::array<ImportesDeclaracion, kSlots> declaraciones_;
  std::array<std::array<Currency, kImportesResumen>, kSlots> resumen_{};
  std::array<std::array<Currency, kImportesComparacion>, kSlots> comparacion_{};
  // The boxes of the row being loaded.
  std::unique_ptr<CasillasFila> casillas_;
  jet::Database bdAnterior_;
  bool bdAnteriorEncontrada_ = false;

  std::array<QComboBox*, 3> cb_{};
  std::array<QLabel*, 3> lbLista_{};
  QWidget* pcWin_ = nullptr;
  std::array<QWidget*, 3> pc_{};
  QScrollBar* vs_ = nullptr;
  std::array<QPushButton*, 5> cmOp_{};
  std::array<QRadioButton*, 2> option1_{};
  QLabel* lbCod_ = nullptr;
  QLabel* lbNom_ = nullptr;
  QWidget* sh_ = nullptr;
  std::array<QLabel*, 128> lbImp_{};
  std::array<QLabel*, 59> lbImpP_{};
  std::array<QLabel*, kImportesComparacion> lbCompI_{};
  std::array<QLabel*, 12> lbMnt_{};
  QLabel* lbTipo_ = nullptr;
  std::array<QLabel*, 2> lbEjer_{};
  QMenu* mnOpMnt_ = nullptr;
  QMenu* mnAct_ = nullptr;
};

// The result screen of the code, modally: section 99 of the data-entry forms ("Calcular" of the
// taxpayer form and of the section forms reaches it through the taxpayer form's port). Its run
// is calculo's (the wiring gives the whole calculation); its "&Imprimir" and "&Resumen" are
// ventanas' (VentanasResultados prints the pages and opens the summary); the section forms of
// its jumps are secciones' (the taxpayer form's forms' port).
void AbrirPrecalculo(const QString& codigo, PuertoCalculo& calculo, PuertoResultados& ventanas, PuertoMnt& secciones);

}  // namespace vex
