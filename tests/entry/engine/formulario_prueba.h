#pragma once
// A section form over "Rendimientos Trabajo" of a detail database made from the edition's
// templates, the register form it reads its taxpayer from, and a lock on the database held by
// another connection until the first message box appears.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "entry/engine/entrada_abierta.h"
#include "entry/engine/formulario_mnt.h"
#include "entry/engine/registro_mnt.h"
#include "entry/engine/secciones.h"
#include "platform/jet/dao.h"
#include "tests/entry/engine/puerto_mnt_prueba.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/crear_datos.h"
#include "shell/menu_iconos.h"
#include "tests/support/bases_programa.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"
#include "tests/support/usuario.h"

namespace vex::prueba {

// The work-income form's layout: fields 0 to 25, in index order (which is the tab order).
class FormularioTrabajo : public FormularioMnt {
 public:
  explicit FormularioTrabajo(PuertoMnt& puerto, const QString& nombre = QStringLiteral("Trabajo"),
                             const QString& tabla = QStringLiteral("Rendimientos Trabajo"))
      : FormularioMnt(puerto, nombre, tabla, QStringLiteral("Rendimientos del Trabajo")) {
    for (int i = 0; i <= 25; ++i) CrearCampo(i, QRect(10 + (i / 13) * 410, 76 + (i % 13) * 30, 180, 22));
  }

  // The form's own rules and derived columns, as a test gives them (none unless given).
  QList<ReglaValidacion> reglas;
  std::function<void(jet::Recordset&, PasosGrabar&)> derivados;
  QList<ReglaValidacion> ReglasValidacion() const override { return reglas; }
  void GrabarDerivados(jet::Recordset& rs, PasosGrabar& pasos) override {
    if (derivados) derivados(rs, pasos);
  }
};

// Runs an action when each message box appears, before the script answers it.
class AccionAlMensaje {
 public:
  explicit AccionAlMensaje(std::function<void(const QString&)> accion) {
    auto s = std::make_unique<Servicio>(std::move(accion));
    servicio_ = s.get();
    servicio_->base = InstalarServicioMensajes(std::move(s));
  }
  ~AccionAlMensaje() { InstalarServicioMensajes(std::move(servicio_->base)); }

 private:
  struct Servicio : ServicioMensajes {
    explicit Servicio(std::function<void(const QString&)> a) : accion(std::move(a)) {}
    int Mensaje(const QString& t, int e, const QString& ti) override {
      if (accion) accion(t);
      return base->Mensaje(t, e, ti);
    }
    QString Entrada(const QString& t, const QString& ti, const QString& i) override { return base->Entrada(t, ti, i); }
    void Pitido() override { base->Pitido(); }
    int Modal(QDialog& f) override { return base->Modal(f); }
    std::function<void(const QString&)> accion;
    std::unique_ptr<ServicioMensajes> base;
  };
  Servicio* servicio_;
};

class BaseFormulario : public ConEntorno {
 protected:
  static constexpr const char* kCodigo = "000001";

  void SetUp() override {
    FijarEspacioBD(&ws);
    ASSERT_TRUE(AbrirBasesPrograma(entorno));
    BDGeneral.Execute("INSERT INTO Contribuyentes (Codigo, Apellido1, Apellido2, Nombre, ComunidadAutonoma, Apl2) "
                      "VALUES (?, 'GARCIA', 'LOPEZ', 'ANA', '01', 1)",
                      {kCodigo});
    RsContribuyentes.Requery();
    const char* textos[] = {kCodigo, "GARCIA", "LOPEZ", "ANA"};
    for (int i = 0; i < 4; ++i) {
      auto* c = new QLineEdit(textos[i], &entrada);
      c->setObjectName("Cmp_" + QString::number(i));
    }
    // The program's result screen, which "Calcular" asks the register form's loop for.
    puerto.resultados = true;
    // Every tab leads to a form, as in the program.
    puerto.SeccionesSustitutas();
  }
  void TearDown() override {
    formulario.reset();
    // The forms take their pictures from the hidden picture form: it must go before the application.
    DescargarMenuConIconos();
    CerrarBDs();
    FijarEspacioBD(nullptr);
  }

  // A row of the taxpayer's; its Contador.
  long Fila(const QString& entidad, double ingresos = 0, const QString& perceptor = "D-Declarante") {
    jet::Recordset rs = BDRenta.OpenRecordset("Rendimientos Trabajo", jet::dbOpenTable);
    rs.AddNew();
    rs.SetField("Codigo", kCodigo);
    rs.SetField("EntidadPagadora", entidad);
    rs.SetField("Ingresos", ingresos);
    rs.SetField("Perceptor", perceptor);
    IniCamposRegistro(rs);
    const long contador = rs.Field("Contador").AsLong();
    rs.Update();
    return contador;
  }
  // A column of the row of that Contador, as text; "<none>" without the row.
  QString Columna(long contador, const QString& columna) {
    jet::Recordset rs = BDRenta.OpenRecordset("SELECT * FROM [Rendimientos Trabajo] WHERE Contador = ?",
                                              jet::dbOpenSnapshot, 0, {contador});
    return rs.Eof() ? QString("<none>") : rs.Field(columna).Texto();
  }
  long Filas() {
    jet::Recordset rs = BDRenta.OpenRecordset("SELECT * FROM [Rendimientos Trabajo] WHERE Codigo = ?",
                                              jet::dbOpenSnapshot, 0, {kCodigo});
    return rs.RecordCount();
  }

  // Loads, shows and activates the form; its first activation runs (any box it asks must be
  // scripted by the caller).
  FormularioTrabajo& Abrir(std::unique_ptr<FormularioTrabajo> f = nullptr) {
    formulario = f ? std::move(f) : std::make_unique<FormularioTrabajo>(puerto);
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
  QWidget* Enfocado() { return QApplication::focusWidget(); }
  // Lets the posted keys run.
  static void Eventos() { QCoreApplication::processEvents(); }

  jet::Workspace ws;
  // The windows the forms are made with; a fixture of the sections gives its own forms first.
  PuertoMntPrueba puerto;
  QWidget entrada;
  // The register form open on the forms' port, as its section loop keeps it.
  EntradaAbierta abierta{puerto, entrada};
  std::unique_ptr<FormularioTrabajo> formulario;
};

}  // namespace vex::prueba
