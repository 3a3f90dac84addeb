#pragma once
// A test office for the taxpayer form: the databases made from the edition's templates, the
// edition's street types and communities, and three taxpayers of the register: A and C of this application, B
// of another one only, each complete enough to pass the register's checks.
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "entry/engine/campos.h"
#include "entry/register/entrada_datos.h"
#include "platform/jet/dao.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/crear_datos.h"
#include "shell/menu_iconos.h"
#include "shell/principal.h"
#include "tests/entry/register/puerto_entrada_prueba.h"
#include "tests/support/bases_programa.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"

namespace vex::prueba {

class BaseEntrada : public ConEntorno {
 protected:
  static constexpr const char* kA = "A0001";
  static constexpr const char* kB = "B0001";
  static constexpr const char* kC = "C0001";

  void SetUp() override {
    FijarEspacioBD(&ws);
    ASSERT_TRUE(AbrirBasesPrograma(entorno, {"TIPOVIA.TAB", "AUTONOMIAS.TAB"}));
    Contribuyente(kA, "GARCIA", 1);
    Contribuyente(kB, "PEREZ", 0);
    Contribuyente(kC, "RUIZ", 1);
    RsContribuyentes.Requery();
  }
  void TearDown() override {
    formulario.reset();
    DescargarMenuConIconos();
    CerrarBDs();
    FijarEspacioBD(nullptr);
  }

  // A register row that passes the register's checks.
  static void Contribuyente(const QString& codigo, const QString& apellido, int apl2, int apl1 = 0) {
    jet::Recordset rs = BDGeneral.OpenRecordset("Contribuyentes", jet::dbOpenTable);
    rs.AddNew();
    rs.SetField("Codigo", codigo);
    rs.SetField("Nif", "12345678Z");
    rs.SetField("Apellido1", apellido);
    rs.SetField("Apellido2", "LOPEZ");
    rs.SetField("Nombre", "ANA");
    rs.SetField("EstadoCivil", "S-Soltero");
    rs.SetField("FechaNacimiento", QDate(1980, 5, 1));
    rs.SetField("TipoVia", "CALLE");
    rs.SetField("Domicilio", "MAYOR");
    rs.SetField("TipoNumeracion", "NUM");
    rs.SetField("ComunidadAutonoma", "01");
    rs.SetField("TributacionIRPF", "I-Individual");
    rs.SetField("Apl1", apl1);
    rs.SetField("Apl2", apl2);
    IniCamposRegistro(rs);
    rs.Update();
  }
  // A row of a per-taxpayer table for the code, every other column neutral.
  static void Fila(const QString& tabla, const QString& codigo, const QString& columna = {}, const jet::Valor& valor = {}) {
    jet::Recordset rs = BDRenta.OpenRecordset(tabla, jet::dbOpenTable);
    rs.AddNew();
    rs.SetField("Codigo", codigo);
    if (!columna.isEmpty()) rs.SetField(columna, valor);
    IniCamposRegistro(rs);
    rs.Update();
  }
  static long Filas(jet::Database& db, const QString& tabla, const QString& codigo) {
    return db.OpenRecordset("SELECT Codigo FROM [" + tabla + "] WHERE Codigo = ?", jet::dbOpenSnapshot, 0, {codigo})
        .RecordCount();
  }
  static QString Columna(const QString& codigo, const QString& columna) {
    jet::Recordset rs = BDGeneral.OpenRecordset("SELECT * FROM Contribuyentes WHERE Codigo = ?", jet::dbOpenSnapshot,
                                                0, {codigo});
    return rs.Eof() ? QString("<none>") : rs.Field(columna).Texto();
  }

  // Loads, shows and activates the form (any box its first activation asks must be scripted).
  EntradaDatos& Abrir(std::optional<int> seccion = std::nullopt) {
    formulario = std::make_unique<EntradaDatos>(puerto);
    formulario->Cargar();
    if (seccion) formulario->FijarSeccionPendiente(*seccion);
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
  // Types the text key by key, letters outside ASCII too.
  static void Teclear(QWidget& w, const QString& texto) {
    for (const QChar ch : texto) {
      if (ch.unicode() < 128) {
        QTest::keyClick(&w, char(ch.unicode()));
      } else {
        QTest::sendKeyEvent(QTest::Press, &w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, &w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
      }
    }
  }
  QString Mostrado() const { return formulario->Cmp(0)->text(); }
  bool Habilitado(const char* control) const {
    const QWidget* w = formulario->findChild<QWidget*>(control);
    return w && w->isEnabled();
  }

  jet::Workspace ws;
  // The windows the form opens, none unless a test scripts them.
  PuertoEntradaPrueba puerto;
  std::unique_ptr<EntradaDatos> formulario;
};

}  // namespace vex::prueba
