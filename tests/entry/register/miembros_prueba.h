#pragma once
// The family-member form over databases made from the edition's templates, opened directly
// under a stand-in register form, open on the forms' port, that carries the fields the form
// reads of it:
// the code and names (0 to 3), the community (29), the civil status (30) and the sex (55).
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "entry/engine/campos.h"
#include "entry/engine/entrada_abierta.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/secciones.h"
#include "entry/register/entrada_datos.h"
#include "entry/register/miembros_uf.h"
#include "platform/jet/dao.h"
#include "shell/bases_datos.h"
#include "shell/crear_datos.h"
#include "shell/menu_iconos.h"
#include "tests/entry/engine/puerto_mnt_prueba.h"
#include "tests/support/bases_programa.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"
#include "entry/engine/valores_nuevo.h"

namespace vex::prueba {

// The family form's windows as a test sets them: an empty one opens nothing.
class PuertoMiembrosFalso : public PuertoMiembrosUF {
 public:
  using Forma = std::function<void(QWidget& formulario, const QString& tag)>;
  Forma tipoDeVia, tipoPais, cotizacionesMat, cotizacionesGuar;
  std::function<std::optional<QString>(const QString& argumento)> tipoMuni;
  std::function<void(MiembrosUF& formulario)> cotizaciones;
  std::function<void(QWidget& dialogo)> abrirCotizaciones;
  std::function<void(const QString& numero)> marcarTelefono;

  void AbrirCotizaciones(QWidget& d) override {
    if (abrirCotizaciones) abrirCotizaciones(d);
  }
  void TipoDeVia(QWidget& f, const QString& tag) override {
    if (tipoDeVia) tipoDeVia(f, tag);
  }
  std::optional<QString> TipoMuni(QWidget&, const QString& argumento) override {
    return tipoMuni ? tipoMuni(argumento) : std::nullopt;
  }
  void TipoPais(QWidget& f, const QString& tag) override {
    if (tipoPais) tipoPais(f, tag);
  }
  void CotizacionesMat(QWidget& f, const QString& tag) override {
    if (cotizacionesMat) cotizacionesMat(f, tag);
  }
  void CotizacionesGuar(QWidget& f, const QString& tag) override {
    if (cotizacionesGuar) cotizacionesGuar(f, tag);
  }
  bool CotizacionesMiembroDisponible() const override { return bool(cotizaciones); }
  void CotizacionesMiembro(MiembrosUF& f) override {
    if (cotizaciones) cotizaciones(f);
  }
  void MarcarTelefono(const QString& numero) override {
    if (marcarTelefono) marcarTelefono(numero);
  }
};

class BaseMiembros : public ConEntorno {
 protected:
  static constexpr const char* kCodigo = "000001";

  void SetUp() override {
    FijarEspacioBD(&ws);
    ASSERT_TRUE(AbrirBasesPrograma(entorno));
    BDGeneral.Execute("INSERT INTO Contribuyentes (Codigo, Apellido1, Apellido2, Nombre, ComunidadAutonoma, Apl2) "
                      "VALUES (?, 'GARCIA', 'LOPEZ', 'ANA', '01', 1)",
                      {kCodigo});
    RsContribuyentes.Requery();
    const std::map<int, QString> textos = {{0, kCodigo}, {1, "GARCIA"},  {2, "LOPEZ"},
                                           {3, "ANA"},   {29, "01"},     {30, "Casado"},
                                           {55, "Mujer"}};
    for (const auto& [i, t] : textos) {
      auto* c = new QLineEdit(t, &entrada);
      c->setObjectName("Cmp_" + QString::number(i));
    }
  }
  // The windows the form is made with: the test's fake unless a fixture hands the real ones.
  virtual PuertoMiembrosUF& Puerto() { return falso; }
  void TearDown() override {
    formulario.reset();
    DescargarMenuConIconos();
    CerrarBDs();
    FijarEspacioBD(nullptr);
  }

  void Registro(int i, const QString& texto) { vex::Cmp(entrada, i)->setText(texto); }

  // A member of the taxpayer's with a new row's defaults and the given columns; its Contador.
  long Miembro(const QString& parentesco, const std::map<QString, jet::Valor>& columnas = {}) {
    jet::Recordset rs = BDRenta.OpenRecordset("MiembrosUF", jet::dbOpenTable);
    rs.AddNew();
    rs.SetField("Codigo", kCodigo);
    IniCamposRegistro(rs);
    IniValoresRegNuevo("MiembrosUF", rs);
    rs.SetField("Parentesco", parentesco);
    rs.SetField("Nif", "12345678Z");
    rs.SetField("Apellido1", "GARCIA");
    rs.SetField("Nombre", parentesco.toUpper());
    rs.SetField("FechaNacimiento", QDate(1980, 5, 1));
    for (const auto& [columna, valor] : columnas) rs.SetField(columna, valor);
    const long contador = rs.Field("Contador").AsLong();
    rs.Update();
    return contador;
  }
  QString Columna(long contador, const QString& columna) {
    jet::Recordset rs = BDRenta.OpenRecordset("SELECT * FROM MiembrosUF WHERE Contador = ?", jet::dbOpenSnapshot, 0,
                                              {contador});
    return rs.Eof() ? QString("<none>") : rs.Field(columna).Texto();
  }

  // Loads, shows and activates the form on the row of that Contador (0: the first).
  MiembrosUF& Abrir(long contador = 0) {
    formulario = std::make_unique<MiembrosUF>(Puerto(), formularios);
    if (contador) formulario->FijarContadorInicial(QString::number(contador));
    formulario->Cargar();
    formulario->show();
    QApplication::setActiveWindow(formulario.get());
    formulario->Form_Activate();
    return *formulario;
  }
  QLineEdit& Campo(int i) {
    QLineEdit* c = formulario->Cmp(i);
    EXPECT_NE(c, nullptr) << i;
    return *c;
  }
  QWidget* Control(const QString& nombre) { return ControlDe(*formulario, nombre); }
  bool Modificado() { return RegistroModificado(*formulario); }

  // A key pressed in a field, as the user types it.
  static void Tecla(QWidget& w, int tecla, const QString& texto = {}, Qt::KeyboardModifiers estado = Qt::NoModifier) {
    QKeyEvent k(QEvent::KeyPress, tecla, estado, texto);
    QApplication::sendEvent(&w, &k);
  }

  PuertoMiembrosFalso falso;
  // The windows of every data-entry form the family form is made with.
  PuertoMntPrueba formularios;
  jet::Workspace ws;
  QWidget entrada;
  EntradaAbierta abierta{formularios, entrada};
  std::unique_ptr<MiembrosUF> formulario;
};

}  // namespace vex::prueba
