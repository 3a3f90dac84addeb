#pragma once
// The section forms opened as the register form's section loop opens them: from the forms' port,
// with their section index, the row to show first and where they were opened from, over the
// databases and stand-in register form of the engine's form fixture.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <memory>

#include "entry/engine/formulario_mnt.h"
#include "entry/engine/secciones.h"
#include "entry/engine/validacion.h"
#include "entry/register/selectores.h"
#include "entry/sections/secciones_entrada.h"
#include "entry/sections/secciones_simples.h"
#include "tests/entry/engine/formulario_prueba.h"
#include "tests/support/guion.h"

namespace vex::prueba {

class BaseSeccion : public BaseFormulario {
 protected:
  void SetUp() override {
    BaseFormulario::SetUp();
    // The sections' own forms, as the program makes them; the property form with the fixture's
    // additions of the moment.
    for (int i = 1; i <= 13; ++i)
      puerto.secciones[i] = [this, i](PuertoMnt& p) { return CrearSeccionEntrada(i, p, adicionesInmobiliario); };
  }
  void TearDown() override {
    seccion.reset();
    BaseFormulario::TearDown();
  }

  // The register's list pickers, as the program's forms open them.
  void ConSelectoresDelRegistro() {
    puerto.selector = [](QWidget& f, const QString& selector, const QString& tag, const QString& argumento) {
      AbrirSelector(selector, &f, tag, argumento);
    };
  }

  // What the loop does: takes the request off the register form, then opens the form.
  FormularioMnt& AbrirSeccion(int indice, const QString& tag = {}, const QString& desde = "ED") {
    abierta.PedirSeccion(-1, QString());
    seccion = puerto.FormularioSeccion(indice);
    EXPECT_NE(seccion, nullptr) << indice;
    seccion->FijarIndiceSeccion(QString::number(indice));
    seccion->FijarContadorInicial(tag);
    seccion->FijarDesde(desde);
    seccion->show();
    QApplication::setActiveWindow(seccion.get());
    seccion->Form_Activate();
    return *seccion;
  }
  QLineEdit& C(int i) {
    QLineEdit* c = seccion->Cmp(i);
    EXPECT_NE(c, nullptr) << i;
    return *c;
  }
  QWidget& Control(const QString& nombre) {
    QWidget* w = seccion->findChild<QWidget*>(nombre);
    EXPECT_NE(w, nullptr) << nombre.toStdString();
    return *w;
  }
  // A click on a tab, a bar label or a picture, as the mouse gives it.
  void Pulsar(const QString& control, Qt::MouseButton boton = Qt::LeftButton) {
    QTest::mouseClick(&Control(control), boton);
  }
  // Whether the mouse passing over the control draws the hover frame.
  bool EnmarcaAlPasar(const QString& control) {
    Control("ShOp").hide();
    Pasar(control);
    return Control("ShOp").isVisible();
  }
  // Whether the mouse passing over the control takes the hover frame away.
  bool QuitaMarcoAlPasar(const QString& control) {
    Control("ShOp").show();
    Pasar(control);
    return !Control("ShOp").isVisible();
  }
  void Pasar(const QString& control) {
    QWidget& c = Control(control);
    QMouseEvent e(QEvent::MouseMove, QPointF(3, 3), c.mapToGlobal(QPointF(3, 3)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(&c, &e);
  }
  // A row of the taxpayer's in a section table; its Contador.
  long FilaEn(const QString& tabla, const QString& columna, const QString& valor) {
    jet::Recordset rs = BDRenta.OpenRecordset(tabla, jet::dbOpenTable);
    rs.AddNew();
    rs.SetField("Codigo", kCodigo);
    rs.SetField(columna, valor);
    IniCamposRegistro(rs);
    const long contador = rs.Field("Contador").AsLong();
    rs.Update();
    return contador;
  }

  // Checks the row shown for saving, from field `desde`: the findings expected in the box, in
  // order (none: it passes), and the field that then has the focus.
  void ComprobarReglas(const QStringList& hallazgos, int foco, int desde = 0) {
    Guion g;
    if (!hallazgos.isEmpty()) g.Mensaje("Verificar los siguientes datos:\n\n=> " + hallazgos.join("\n=> ") + "\n");
    C(desde).setFocus();
    EXPECT_EQ(RegValidar(*seccion, 0), hallazgos.isEmpty());
    EXPECT_FALSE(g.Pendiente());
    if (!hallazgos.isEmpty()) {
      EXPECT_EQ(QApplication::focusWidget(), &C(foco));
    }
  }

  std::unique_ptr<FormularioMnt> seccion;
  // What an edition adds to the property form the port makes (none: the common form).
  PuertoInmobiliario* adicionesInmobiliario = nullptr;
};

}  // namespace vex::prueba
