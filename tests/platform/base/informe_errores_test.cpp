#include "platform/base/informe_errores.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vex {
namespace {

TEST(ClaseError, Classes) {
  for (int n : {3000, 3006, 3008, 3009, 3045, 3185, 3186, 3187, 3188, 3189, 3197, 3260, 3261, 3262, 3356})
    EXPECT_EQ(ClaseError(n), 1) << n;
  for (int n : {3049, 3051, 3343}) EXPECT_EQ(ClaseError(n), 2) << n;
  EXPECT_EQ(ClaseError(11), 11);
  EXPECT_EQ(ClaseError(3265), 3265);
}

TEST(RegistroErrores, KeepsEveryErrorAndAnswersByItsClass) {
  RegistroErrores r;
  EXPECT_EQ(r.Tratar("M", "AbrirBDs%()", Error(3260, "bloqueado"), QString("Contribuyentes")), te::Cancelado);
  EXPECT_EQ(r.Tratar("M", "R()", Error(3343, "formato"), std::nullopt), te::Defectuosa);
  EXPECT_EQ(r.Tratar({}, "R()", Error(err::DivisionPorCero, "División por cero"), std::nullopt), te::Otro);
  ASSERT_EQ(r.Entradas().size(), 3u);
  EXPECT_EQ(r.Entradas()[0].modulo, "M");
  EXPECT_EQ(r.Entradas()[0].rutina, "AbrirBDs%()");
  EXPECT_EQ(r.Entradas()[0].numero, 3260);
  EXPECT_EQ(r.Entradas()[0].descripcion, "bloqueado");
  EXPECT_EQ(r.Entradas()[0].fichero, QString("Contribuyentes"));
  EXPECT_EQ(r.Entradas()[1].fichero, std::nullopt);
  EXPECT_EQ(r.Entradas()[2].numero, 11);
}

// Answers a lock with a retry a given number of times, then cancels it.
class Reintentos : public InformeErrores {
 public:
  explicit Reintentos(int veces) : veces_(veces) {}
  int Tratar(const QString&, const QString& rutina, const Error&, const std::optional<QString>&) override {
    rutinas.push_back(rutina);
    return veces_-- > 0 ? te::Reintentar : te::Cancelado;
  }
  std::vector<QString> rutinas;

 private:
  int veces_;
};

TEST(InformeEnCurso, ErrorsGoToTheInnermostReportUntilItEnds) {
  RegistroErrores exterior, interior;
  {
    const InformeEnCurso a(&exterior);
    TratarError({}, "uno", Error(5, {}));
    {
      const InformeEnCurso b(&interior);
      TratarError({}, "dos", Error(5, {}));
      const InformeEnCurso ninguno(nullptr);  // no report of its own: the current one stays
      TratarError({}, "tres", Error(5, {}));
    }
    TratarError({}, "cuatro", Error(5, {}));
  }
  ASSERT_EQ(exterior.Entradas().size(), 2u);
  EXPECT_EQ(exterior.Entradas()[0].rutina, "uno");
  EXPECT_EQ(exterior.Entradas()[1].rutina, "cuatro");
  ASSERT_EQ(interior.Entradas().size(), 2u);
  EXPECT_EQ(interior.Entradas()[0].rutina, "dos");
  EXPECT_EQ(interior.Entradas()[1].rutina, "tres");
}

TEST(EjecutarReintentando, RunsAgainWhileTheReportSaysRetry) {
  Reintentos informe(2);
  const InformeEnCurso en(&informe);
  int veces = 0;
  EXPECT_EQ(EjecutarReintentando("M", "R%()", [&] {
              ++veces;
              throw Error(3260, {});
            }),
            te::Cancelado);
  EXPECT_EQ(veces, 3);
  EXPECT_EQ(informe.rutinas.size(), 3u);

  // Any exception reaches the report as the program's error; a statement that runs through
  // reports nothing.
  RegistroErrores registro;
  const InformeEnCurso otro(&registro);
  EXPECT_EQ(EjecutarReintentando("M", "R%()", [] { throw std::out_of_range("x"); }, QString("T")), te::Otro);
  EXPECT_EQ(EjecutarReintentando("M", "R%()", [] {}), std::nullopt);
  ASSERT_EQ(registro.Entradas().size(), 1u);
  EXPECT_EQ(registro.Entradas()[0].fichero, QString("T"));
}

}  // namespace
}  // namespace vex
