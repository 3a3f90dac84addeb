// The windows that write a taxpayer's rows in one transaction over both databases, on a disk
// that fills up at the commit: the error report names the full disk and the routine, the rows
// stay as they were, the window goes on and a later try, with room again, does the work.
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

#include "platform/jet/errores_jet.h"
#include "shell/bases_datos.h"
#include "shell/consultas.h"
#include "shell/globales.h"
#include "tests/support/disco_lleno.h"
#include "tests/support/guion.h"
#include "tests/support/pulsar.h"
#include "tests/transfer/anterior.h"
#include "tests/transfer/contribuyente_prueba.h"
#include "transfer/ventana_traspaso.h"
#include "transfer/ventanas_codigos.h"
#include "tests/transfer/mensajes_prueba.h"

namespace vex {
namespace {

const QString kAnterior = QStringLiteral("000001");

// The disk is filled before the fixture's workspace opens its connection, so that every write of
// the program's databases goes through it.
class VentanasDiscoLleno : public prueba::DiscoLleno, public prueba::ConBasesIntercambio {
 protected:
  void SetUp() override {
    prueba::ConBasesIntercambio::SetUp();
    // Last year's office for the year transfer: one taxpayer of this application.
    Traspaso t;
    prueba::Anterior anterior;
    ASSERT_TRUE(anterior.Abrir(ws, t));
    t.generalAnterior.Execute(
        "INSERT INTO Contribuyentes (Codigo, Nif, Apellido1, Nombre, Apl2, TributacionIRPF, CambioDomicilio) "
        "VALUES (?, '000001Z', 'GARCIA', 'ANA', 1, 'I-Individual', 'Si')",
        {kAnterior});
    t.rentaAnterior.Execute("INSERT INTO MiembrosUF (Codigo, Nombre, Apellido1) VALUES (?, 'ANA', 'GARCIA')",
                            {kAnterior});
    anterior.Cerrar(t);
    QFile::remove(RutaDatos + QString::fromLatin1(ReglasTraspasoFy2022().temporalAnterior));
  }
  void TearDown() override {
    Vaciar();
    prueba::ConBasesIntercambio::TearDown();
  }
  // The journal a commit across the two databases writes before anything else.
  void LlenarAlConfirmar() {
    Llenar([](const std::string&, int flags) { return (flags & SQLITE_OPEN_SUPER_JOURNAL) != 0; });
  }
};

struct Informe {
  QString modulo, rutina, numero, descripcion;
};

Informe Leer(QDialog& f) {
  const auto l = [&](int i) { return f.findChild<QLabel*>(QStringLiteral("LbMsg_%1").arg(i))->text(); };
  return {l(1), l(2), l(3), l(4)};
}

TEST_F(VentanasDiscoLleno, AFailingDatabaseIsReportedAndTheWindowGoesOn) {
  struct Caso {
    const char* nombre;
    QString codigo;  // the code whose rows the operation copies (none: nothing is written)
    std::function<void()> preparar;
    std::function<std::unique_ptr<QDialog>()> abrir;
    std::function<QPushButton*(QDialog&)> boton;  // the button that runs the operation
    std::function<void()> estropear, arreglar;
    Informe esperado;
    std::function<void(prueba::Guion&)> tras;   // the boxes that follow the report
    std::function<void(prueba::Guion&)> exito;  // the boxes of a run that goes through
    std::function<bool()> hecho;                // the operation's rows are there
  };
  const QString lleno = "Fichero: " + RutaDatos + "\nDisco lleno";
  const auto llenar = [this] { LlenarAlConfirmar(); };
  const auto vaciar = [this] { Vaciar(); };
  const auto cambio = [](char modo, const QString& actual, const QString& nuevo) {
    return [=]() -> std::unique_ptr<QDialog> {
      auto f = std::make_unique<CambiarDuplicarCodigo>(modo, QString());
      f->Estado().espacioLibre = [](const QString&) { return 1e9; };
      f->show();
      f->Cmp(0)->setText(actual);
      f->Cmp(1)->setText(nuevo);
      return f;
    };
  };
  const auto botonCambio = [](QDialog& d) { return static_cast<CambiarDuplicarCodigo&>(d).CmOp(1); };
  const auto fin = [](prueba::Guion& g) { g.Mensaje(kFin); };
  const QString finalTraspaso = "El traspaso de datos del ejercicio anterior ha finalizado.\n"
                                "Contribuyentes traspasados: %1\nFilas copiadas: %1";
  const Caso casos[] = {
      {"duplicate on a full disk", "X", [] { prueba::AltaContribuyente("X", 2); }, cambio('D', "X", "Y"), botonCambio,
       llenar, vaciar, {"CambiarDuplicarCodigo", "CambiarDuplicar%()", "61", lleno}, {}, fin,
       [] { return SituarContribuyente("Y"); }},
      {"change on a full disk", "P", [] { prueba::AltaContribuyente("P", 2); }, cambio('C', "P", "Q"), botonCambio,
       llenar, vaciar, {"CambiarDuplicarCodigo", "CambiarDuplicar%()", "61", lleno}, {}, fin,
       [] { return SituarContribuyente("Q") && !SituarContribuyente("P"); }},
      {"year transfer on a full disk", kAnterior, {},
       [] {
         auto v = std::make_unique<TraspasoEjer>();
         v->show();
         v->Form_Activate();
         v->Cmp(0)->setText("");
         v->Cmp(1)->setText("ZZZZZZZZZ");
         return std::unique_ptr<QDialog>(std::move(v));
       },
       [](QDialog& d) { return static_cast<TraspasoEjer&>(d).CmOp(0); }, llenar, vaciar,
       {"TraspasoEjer", "TraspasarFicheros()", "61", lleno},
       [&](prueba::Guion& g) { g.Mensaje(finalTraspaso.arg(0) + "\n\nNo se han podido traspasar:\n" + kAnterior); },
       [&](prueba::Guion& g) { g.Mensaje(finalTraspaso.arg(1) + " (1 tabla)"); },
       [] { return SituarContribuyente(kAnterior); }},
      // The export asks the register whether it has anyone before anything else.
      {"export with the register closed underneath", {}, {},
       [this] {
         auto f = std::make_unique<TraspasarCodigos>('E');
         f->Estado().espacioLibre = [](const QString&) { return 1e9; };
         f->show();
         f->Cmp(1)->setText(carpeta);
         return std::unique_ptr<QDialog>(std::move(f));
       },
       [](QDialog& d) { return static_cast<TraspasarCodigos&>(d).CmOp(1); }, [] { RsContribuyentes.Close(); },
       [] {
         RsContribuyentes = BDGeneral.OpenRecordset("Contribuyentes", jet::dbOpenTable);
         RsContribuyentes.SetIndex("Principal");
       },
       {"Rutinas de Mantenimiento", "HayContribuyentes%()", "3420",
        "Fichero: Contribuyentes\n" + jet::ErrorJet(jet::err::ObjetoNoValido).descripcion()},
       {}, [](prueba::Guion& g) { g.Formulario("LimitesCod", {}); }, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    if (c.preparar) c.preparar();
    const auto antes = prueba::FilasContribuyente(c.codigo);
    std::unique_ptr<QDialog> ventana = c.abrir();
    QPushButton* boton = c.boton(*ventana);
    c.estropear();
    {
      prueba::Guion g;
      Informe visto;
      g.Formulario("PresentarError", [&](QDialog& f) { visto = Leer(f); });
      if (c.tras) c.tras(g);
      prueba::Pulsar(*boton);
      EXPECT_FALSE(g.Pendiente());
      EXPECT_EQ(visto.modulo, c.esperado.modulo);
      EXPECT_EQ(visto.rutina, c.esperado.rutina);
      EXPECT_EQ(visto.numero, c.esperado.numero);
      EXPECT_EQ(visto.descripcion, c.esperado.descripcion);
    }
    EXPECT_EQ(prueba::FilasContribuyente(c.codigo), antes) << "nothing was written";
    if (c.hecho) {
      EXPECT_FALSE(c.hecho()) << "the transaction was rolled back";
    }
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_TRUE(boton->isEnabled());
    // Once the database is sound again the same window does it.
    c.arreglar();
    {
      prueba::Guion g;
      c.exito(g);
      prueba::Pulsar(*boton);
      EXPECT_FALSE(g.Pendiente());
    }
    if (c.hecho) {
      EXPECT_TRUE(c.hecho());
    }
  }
}

}  // namespace
}  // namespace vex
