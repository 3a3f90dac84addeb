#include "shell/errores.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <stdexcept>

#include "editions/edicion.h"
#include "shell/globales.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

TEST(TratarError, LockedTableOffersRetry) {
  prueba::Guion guion;
  guion.Mensaje("Contribuyentes bloqueado(a) en estos momentos.", rb::Reintentar)
      .Mensaje("Contribuyentes bloqueado(a) en estos momentos.", rb::Cancelar);
  EXPECT_EQ(TratarError("Rutinas Generales", "AbrirBDs%()", Error(3260, "bloqueado"), QString("Contribuyentes")), 99);
  EXPECT_EQ(TratarError("Rutinas Generales", "AbrirBDs%()", Error(3260, "bloqueado"), QString("Contribuyentes")), 1);
  ASSERT_EQ(guion.Vistas().size(), 2u);
  EXPECT_EQ(guion.Vistas()[0].titulo, "Información");
  EXPECT_EQ(guion.Vistas()[0].estilo, mb::ReintentarCancelar | mb::Pregunta);
}

TEST(TratarError, DamagedDatabaseWithoutFileNamesFichero) {
  prueba::Guion guion;
  guion.MensajeQueContiene("Fichero está defectuosa o el formato de la base de datos es incorrecto.\n\nSalga de");
  EXPECT_EQ(TratarError("Rutinas Generales", "AbrirBDs%()", Error(3343, "formato")), 2);
}

// The way out is the program's own repair, which start-up offers.
TEST(TratarError, DamagedDatabaseSendsToTheProgramsRepair) {
  prueba::Guion guion;
  guion.Mensaje("GEN23.MDB está defectuosa o el formato de la base de datos es incorrecto.\n\n"
                "Salga de esta aplicación y vuelva a abrirla: al arrancar le ofrecerá reparar la base de datos. "
                "Si el problema persiste anote este error y contacte con VEX.");
  EXPECT_EQ(TratarError("Rutinas Generales", "AbrirBDs%()", Error(3049, "dañada"), QString("GEN23.MDB")), 2);
  EXPECT_EQ(guion.Vistas().at(0).estilo, mb::Informacion);
}

QString Etiqueta(QDialog& f, int i) {
  auto* l = f.findChild<QLabel*>(QString("LbMsg_%1").arg(i));
  return l ? l->text() : QString("<no LbMsg_%1>").arg(i);
}

TEST(TratarError, OtherErrorsOpenTheReportWindow) {
  prueba::Guion guion;
  QStringList vistos;
  guion.Formulario("PresentarError", [&](QDialog& f) {
    for (int i = 0; i < 5; ++i) vistos << Etiqueta(f, i);
  });
  EXPECT_EQ(TratarError("Rutinas Generales", "EspacioLibreEnDisco#()", Error(err::DivisionPorCero, {})), te::Otro);
  const QString id = IdAplicacion.isEmpty() ? EdicionActual().IdAplicacion() : IdAplicacion;
  EXPECT_EQ(vistos, (QStringList{id + " - Versión " + EdicionActual().Version(), "Rutinas Generales",
                                 "EspacioLibreEnDisco#()", "11", "División por cero"}));
  EXPECT_EQ(guion.Vistas().back().titulo, "Información - Llame al teléfono");
}

TEST(TratarError, TheFileGoesBeforeTheDescription) {
  prueba::Guion guion;
  QString descripcion;
  guion.Formulario("PresentarError", [&](QDialog& f) { descripcion = Etiqueta(f, 4); });
  EXPECT_EQ(TratarError("Detalle", "AtacharFichero()", Error(3265, "Elemento no encontrado"), QString("DETA23.MDB")), 0);
  EXPECT_EQ(descripcion, "Fichero: DETA23.MDB\nElemento no encontrado");
}

TEST(EjecutarReintentando, RepeatsWhileTheUserRetries) {
  prueba::Guion guion;
  guion.Mensaje("Contribuyentes bloqueado(a) en estos momentos.", rb::Reintentar)
      .Mensaje("Contribuyentes bloqueado(a) en estos momentos.", rb::Reintentar);
  int veces = 0;
  const auto r = EjecutarReintentando("Rutinas Generales", "AbrirBDs%()", [&] {
    if (++veces < 3) throw Error(3260, "bloqueado");
  }, QString("Contribuyentes"));
  EXPECT_FALSE(r.has_value());
  EXPECT_EQ(veces, 3);
}

TEST(EjecutarReintentando, GivesTheFinalAnswer) {
  prueba::Guion guion;
  guion.Mensaje("Fichero bloqueado(a) en estos momentos.", rb::Cancelar)
      .MensajeQueContiene("Fichero está defectuosa")
      .Formulario("PresentarError", {});
  int veces = 0;
  EXPECT_EQ(EjecutarReintentando("M", "R%()", [&] { ++veces; throw Error(3006, {}); }), te::Cancelado);
  EXPECT_EQ(EjecutarReintentando("M", "R%()", [&] { ++veces; throw Error(3049, {}); }), te::Defectuosa);
  // Any exception is reported as the program's error.
  EXPECT_EQ(EjecutarReintentando("M", "R%()", [&] { ++veces; throw std::out_of_range("x"); }), te::Otro);
  EXPECT_EQ(veces, 3);
  EXPECT_EQ(EjecutarReintentando("M", "R%()", [] {}), std::nullopt);
}

}  // namespace
}  // namespace vex
