#include "app/anteriores/cotizaciones_miembros.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "app/puerto_miembros.h"
#include "editions/edicion.h"
#include "entry/register/cotizaciones.h"
#include "entry/register/mas_datos.h"
#include "tests/entry/register/miembros_prueba.h"

namespace vex {
namespace {

class CotizacionesFamilia : public prueba::BaseMiembros {
 protected:
  void SetUp() override {
    prueba::BaseMiembros::SetUp();
    falso.abrirCotizaciones = [this](QWidget& padre) {
      ++abiertas;
      EXPECT_EQ(&padre, formulario.get());
    };
  }
  int abiertas = 0;
};

TEST_F(CotizacionesFamilia, SoloConConyugeOHijosSeAbre) {
  const struct {
    const char *parentesco, *filiacion;
    bool abre;
    const char* mensaje;  // none: the form opens without a box
  } casos[] = {
      {"Madre", "", false, "El campo Filiación debe estar informado"},  // not saved: nothing opens
      {"Madre", "Natural", false, "No se permite informar Cotizaciones porque no existe"},
      {"Cónyuge", "", true, nullptr},
      {"Hijo/a", "", true, nullptr},
  };
  for (const auto& c : casos) {
    BDRenta.Execute("DELETE FROM MiembrosUF");
    Abrir(Miembro(QString::fromUtf8(c.parentesco)));
    Campo(8).setText(QString::fromUtf8(c.filiacion));
    abiertas = 0;
    prueba::Guion guion;
    if (c.mensaje) guion.MensajeQueContiene(QString::fromUtf8(c.mensaje));
    CotizacionesMiembros(*formulario, falso);
    EXPECT_EQ(abiertas, c.abre ? 1 : 0) << c.parentesco;
    EXPECT_FALSE(guion.Pendiente()) << c.parentesco;
  }
}

// The family form as the programs make it: the button only in the edition that has it, and
// behind it the register's contributions form of both persons.
class CotizacionesPrograma : public prueba::BaseMiembros {
 protected:
  void SetUp() override {
    prueba::BaseMiembros::SetUp();
    (new QLineEdit("11111111H", &entrada))->setObjectName("Cmp_19");
  }
  PuertoMiembrosUF& Puerto() override { return programa; }
  VentanasEdicion ventanas;
  PuertoMiembrosPrograma programa{ventanas};
};

TEST_F(CotizacionesPrograma, SoloLaEdicionQueLoTieneMuestraElBoton) {
  Abrir(Miembro("Cónyuge"));
  EXPECT_EQ(Control("LbCot"), nullptr);
  ventanas.cotizacionesMiembros = true;
  Abrir(Miembro("Cónyuge"));
  auto* lb = qobject_cast<QLabel*>(Control("LbCot"));
  ASSERT_NE(lb, nullptr);
  prueba::Guion guion;
  guion.Formulario("Cotizaciones", [](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Cotizaciones");
    static_cast<Cotizaciones&>(d).CmOp_Click(0);
  });
  QTest::mouseClick(lb, Qt::LeftButton);
  EXPECT_FALSE(guion.Pendiente());
}

}  // namespace
}  // namespace vex
