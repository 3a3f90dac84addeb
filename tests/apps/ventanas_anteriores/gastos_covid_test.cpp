/*
 * Drives the COVID expenses dialog over a small form that carries the few fields it needs. The
 * dialog takes its NIF and amount from that form when it is built; accepting validates them,
 * writes them back and marks the form as changed, while cancelling leaves the form alone. The
 * tests press CmOp(1) to accept and CmOp(0) to cancel. Messages and modal windows are queued in a
 * Guion before the action that raises them, and Pendiente() afterwards tells whether one never
 * came. The last two tests go through AbrirGastosCovid, which first refuses accessory properties.
 */
#include "app/anteriores/gastos_covid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "entry/engine/estado_mnt.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

const QString kVerificar = QStringLiteral("Verificar los siguientes datos:\n\n");

// What the dialog needs of the property form: its fields 34, 201 and 202 and its changed mark.
class InmuebleSuplente : public QWidget {
 public:
  InmuebleSuplente() {
    for (int i : {MasDatosInmCovid::kCampoAccesorio, MasDatosInmCovid::kCampoImporte, MasDatosInmCovid::kCampoNif}) {
      auto* c = new QLineEdit(this);
      c->setObjectName(QStringLiteral("Cmp_") + QString::number(i));
    }
    // This must stay the sole label here: the findChild below has no name to search by, so with a
    // second label it could rename the wrong one.
    new QLabel(this);
    findChild<QLabel*>()->setObjectName(QStringLiteral("LbOp_1"));
  }
  // Returns null for a number other than the three created above, and the callers dereference the
  // result unchecked.
  QLineEdit* Campo(int i) const { return findChild<QLineEdit*>(QStringLiteral("Cmp_") + QString::number(i)); }
};

class GastosCovid : public prueba::ConEntorno {
 protected:
  void SetUp() override {
    // Both values are valid together, so a dialog accepted without edits passes validation.
    padre.Campo(MasDatosInmCovid::kCampoNif)->setText(QStringLiteral("12345678Z"));
    padre.Campo(MasDatosInmCovid::kCampoImporte)->setText(QStringLiteral("150,00"));
  }
  InmuebleSuplente padre;
};

TEST_F(GastosCovid, CopiaLosCamposDelInmuebleAlAbrir) {
  MasDatosInmCovid d(padre);
  d.show();
  EXPECT_EQ(d.Cmp(0)->text(), QStringLiteral("12345678Z"));
  EXPECT_EQ(d.Cmp(1)->text(), QStringLiteral("150,00"));
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Gastos COVID"));
}

TEST_F(GastosCovid, ValidacionesDeNifEImporte) {
  // An amount of "0,00" counts as none: with a NIF it is refused, without one the pair is accepted
  // as no expenses. A NIF of blanks counts as missing. The refused cases must come first, because
  // their check expects the form to keep "150,00", which an accepted case overwrites.
  const struct {
    const char *nif, *importe;
    const char* hallazgo;  // none: accepted
    // Index of the Cmp that must get the focus after a refusal; -1 where the dialog closes.
    int foco;
  } casos[] = {
      {"12345678Z", "0,00", "=> Se ha de informar el Importe del gasto.\n", 1},
      {"12345678Z", "", "=> Se ha de informar el Importe del gasto.\n", 1},
      {"  ", "25,50", "=> Se ha de informar el NIF del arrendatario.\n", 0},
      {"", "", nullptr, -1},
      {"", "0,00", nullptr, -1},
      {"12345678Z", "25,50", nullptr, -1},
  };
  for (const auto& c : casos) {
    // The form is shared by all rounds, so the mark left by an accepted one is cleared here.
    MarcarModificado(padre, false);
    MasDatosInmCovid d(padre);
    d.show();
    d.Cmp(0)->setText(QString::fromUtf8(c.nif));
    d.Cmp(1)->setText(QString::fromUtf8(c.importe));
    prueba::Guion guion;
    if (c.hallazgo) guion.Mensaje(kVerificar + QString::fromUtf8(c.hallazgo), rb::Aceptar);
    d.CmOp(1)->click();
    EXPECT_FALSE(guion.Pendiente()) << c.nif << "|" << c.importe;
    EXPECT_EQ(guion.Vistas().size(), c.hallazgo ? 1u : 0u) << c.nif << "|" << c.importe;
    EXPECT_EQ(RegistroModificado(padre), !c.hallazgo) << c.nif << "|" << c.importe;
    if (c.hallazgo) {
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(d.focusWidget(), d.Cmp(c.foco)) << c.nif << "|" << c.importe;
      EXPECT_EQ(padre.Campo(MasDatosInmCovid::kCampoImporte)->text(), QStringLiteral("150,00"));
    } else {
      EXPECT_FALSE(d.isVisible());
      // The dialog is hidden but still alive, so its fields can be compared with the form's.
      EXPECT_EQ(padre.Campo(MasDatosInmCovid::kCampoNif)->text(), d.Cmp(0)->text());
      EXPECT_EQ(padre.Campo(MasDatosInmCovid::kCampoImporte)->text(), d.Cmp(1)->text());
    }
  }
}

TEST_F(GastosCovid, AceptarSinCambiosMarcaElInmuebleYCancelarNoCopia) {
  {
    // The block destroys the cancelled dialog, and the second one below starts again from the
    // form's "150,00".
    MasDatosInmCovid d(padre);
    d.show();
    d.Cmp(1)->setText(QStringLiteral("99,00"));
    d.CmOp(0)->click();
  }
  EXPECT_EQ(padre.Campo(MasDatosInmCovid::kCampoImporte)->text(), QStringLiteral("150,00"));
  EXPECT_FALSE(RegistroModificado(padre));
  MasDatosInmCovid d(padre);
  d.show();
  // Nothing was edited, yet the form is marked: the mark follows the acceptance, not a difference
  // in the values.
  d.CmOp(1)->click();
  EXPECT_TRUE(RegistroModificado(padre));
  EXPECT_EQ(padre.Campo(MasDatosInmCovid::kCampoNif)->text(), QStringLiteral("12345678Z"));
}

TEST_F(GastosCovid, InmuebleAccesorioNoAbreElDialogo) {
  padre.Campo(MasDatosInmCovid::kCampoAccesorio)->setText(QStringLiteral("Sí"));
  prueba::Guion guion;
  guion.Mensaje(QStringLiteral("En un inmueble accesorio los gastos se deben informar en el inmueble principal."));
  AbrirGastosCovid(padre);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_EQ(guion.Vistas().size(), 1u);
}

TEST_F(GastosCovid, AbrirMuestraElDialogoYDevuelveLoAceptado) {
  prueba::Guion guion;
  // The steps run while AbrirGastosCovid has the dialog open, so they are queued before the call.
  // Two empty fields are a valid pair, and accepting them clears the form's NIF.
  guion.Formulario(QStringLiteral("MasDatosInm_Covid"), [](QDialog& d) {
    auto& covid = static_cast<MasDatosInmCovid&>(d);
    covid.Cmp(0)->setText(QString());
    covid.Cmp(1)->setText(QString());
    covid.CmOp(1)->click();
  });
  AbrirGastosCovid(padre);
  EXPECT_FALSE(guion.Pendiente());
  EXPECT_TRUE(padre.Campo(MasDatosInmCovid::kCampoNif)->text().isEmpty());
  EXPECT_TRUE(RegistroModificado(padre));
}

}  // namespace
}  // namespace vex
