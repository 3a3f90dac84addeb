#include <QRegularExpression>
#include <gtest/gtest.h>

#include "calc/core/estado_calculo.h"
#include "calc/core/ley.h"
#include "editions/edicion.h"
#include "platform/base/error.h"

namespace vex {
namespace {

TEST(Ley, TheRunStateHoldsItsEditionsFiguresResolved) {
  EstadoCalculo e(EdicionFy2022());
  EXPECT_EQ(&e.Ley(), LeyDeEjercicio(2022));
  EXPECT_EQ(e.Ley().trabajo.reduccionMaxima, Currency(5565));
  EXPECT_EQ(e.Ley().trabajo.reduccionCoeficiente, 1.5);
  EXPECT_EQ(e.MinimoExentoPatrimonio, Currency(700000));
}

TEST(Ley, AnEditionWithoutFiguresRaisesError5WhenTheyAreRead) {
  EstadoCalculo e(EdicionFy2019());
  try {
    (void)e.Ley();
    ADD_FAILURE();
  } catch (const Error& x) {
    EXPECT_EQ(x.numero(), err::LlamadaNoValida);
    EXPECT_TRUE(x.descripcion().contains("2019"));
  }
}

TEST(Ley, EveryFigureOfEachFileIsUsed) {
  for (int ejercicio : {2021, 2022}) {
    const TablaParametros* t = ParametrosDeEjercicio(ejercicio);
    ASSERT_NE(t, nullptr) << ejercicio;
    (void)t->Resueltos<Ley>();
    // What the core leaves are the figures of the communities' own deductions, which the
    // regional module reads (tests/calc/regional checks that it reads them all).
    static const QRegularExpression autonomica(QStringLiteral("^c\\d\\d\\."));
    for (const QString& n : t->NoLeidos()) EXPECT_TRUE(autonomica.match(n).hasMatch()) << ejercicio << " " << n.toStdString();
  }
}

// A small file: the state's minimums and two communities that change some of them.
TablaParametros Minimos(const char* propias) {
  return TablaParametros::Leer(QByteArray("nombre;valor;significado;fuente\n"
                                          "minimo.contribuyente;5550;m;f\nminimo.contribuyente.mas_65;1150;m;f\n"
                                          "minimo.contribuyente.mas_75;1400;m;f\nminimo.descendiente.1;2400;m;f\n"
                                          "minimo.descendiente.2;2700;m;f\nminimo.descendiente.3;4000;m;f\n"
                                          "minimo.descendiente.4;4500;m;f\nminimo.descendiente.menor_3;2800;m;f\n"
                                          "minimo.ascendiente;1150;m;f\nminimo.ascendiente.mas_75;1400;m;f\n"
                                          "minimo.discapacidad;3000;m;f\nminimo.discapacidad.65;9000;m;f\n"
                                          "minimo.discapacidad.asistencia;3000;m;f\n") +
                                   propias,
                               "p.csv");
}

TEST(Ley, ACommunitysMinimumsFallBackOnTheStatesFigureByFigure) {
  const TablaParametros t = Minimos(
      "c04.minimo.contribuyente.desde_65;6105;m;f\nc04.minimo.contribuyente.mas_65;1265;m;f\n"
      "c12.minimo.contribuyente;5777.55;m;f\nc12.minimo.contribuyente.mas_65;1197.15;m;f\n"
      "c12.minimo.contribuyente.mas_75;1457.40;m;f\nc12.minimo.descendiente.3;4400;m;f\n"
      "c12.minimo.ascendiente;1197.15;m;f\nc12.minimo.miembro_propia;5550;m;f\n");
  const LeyMinimos estado = LeyMinimos::Resolver(t, "minimo.", nullptr);
  EXPECT_EQ(estado.edad75, Currency(2550));  // the increases of 65 and 75 together
  EXPECT_EQ(estado.ascendiente75, Currency(2550));
  EXPECT_EQ(estado.contribuyente65, Currency(5550));
  EXPECT_EQ(estado.contribuyenteMiembro, Currency(5550));

  const LeyMinimos baleares = LeyMinimos::Resolver(t, "c04.minimo.", &estado);
  EXPECT_EQ(baleares.contribuyente, Currency(5550));
  EXPECT_EQ(baleares.contribuyente65, Currency(6105));
  EXPECT_EQ(baleares.edad65, Currency(1265));
  EXPECT_EQ(baleares.edad75, Currency(1265 + 1400));  // the state's increase of 75 over its own of 65
  EXPECT_EQ(baleares.ascendiente75, Currency(2550));

  const LeyMinimos madrid = LeyMinimos::Resolver(t, "c12.minimo.", &estado);
  EXPECT_EQ(madrid.contribuyente, Currency::DesdeCentimos(577755));
  EXPECT_EQ(madrid.contribuyente65, Currency::DesdeCentimos(577755));
  EXPECT_EQ(madrid.edad75, Currency::DesdeCentimos(265455));
  EXPECT_EQ(madrid.descendiente[1], Currency(2700));
  EXPECT_EQ(madrid.descendiente[2], Currency(4400));
  EXPECT_EQ(madrid.ascendiente75, Currency::DesdeCentimos(119715 + 140000));
  EXPECT_EQ(madrid.contribuyenteMiembro, Currency(5550));
  EXPECT_EQ(madrid.discapacidadGrave, Currency(9000));

  // The state's figures must all be there.
  const TablaParametros incompleta = TablaParametros::Leer(
      "nombre;valor;significado;fuente\nminimo.contribuyente;5550;m;f\n", "p.csv");
  EXPECT_THROW(LeyMinimos::Resolver(incompleta, "minimo.", nullptr), Error);
}

TEST(Ley, TheEditionsDifferWhereTheLawOfTheirYearsDoes) {
  const Ley& l22 = *LeyDeEjercicio(2022);
  const Ley& l21 = *LeyDeEjercicio(2021);
  struct Caso {
    int comunidad;
    bool periodoValencia;
    Currency contribuyente22, contribuyente21;
  } casos[] = {
      {1, false, 5790, 5550}, {11, false, 5789, 5550}, {12, false, Currency::DesdeCentimos(577755), 5550},
      {17, false, 6105, 5550}, {17, true, 5550, 5550},  {9, false, 5550, 5550},
      {25, false, 5550, 5550},  // a code outside the table has the state's
  };
  for (const Caso& k : casos) {
    EXPECT_EQ(l22.MinimosAutonomicos(k.comunidad, k.periodoValencia).contribuyente, k.contribuyente22) << k.comunidad;
    EXPECT_EQ(l21.MinimosAutonomicos(k.comunidad, k.periodoValencia).contribuyente, k.contribuyente21) << k.comunidad;
  }
  EXPECT_EQ(l22.MinimosAutonomicos(12, false).descendiente[0], Currency::DesdeCentimos(249840));
  EXPECT_EQ(l21.MinimosAutonomicos(12, false).descendiente[0], Currency(2400));
  EXPECT_EQ(l21.MinimosAutonomicos(12, false).descendiente[2], Currency(4400));
  EXPECT_EQ(l22.actividades.inicioMaximo, Currency(20000));
  EXPECT_FALSE(l21.actividades.inicioMaximo.has_value());
  EXPECT_EQ(l22.familiaAutonomica.canariasMonoparental, Currency(120));
  EXPECT_EQ(l21.familiaAutonomica.canariasMonoparental, Currency(100));
  // Canarias raised its disabled-child birth amounts by a fifth from 2022.
  EXPECT_EQ(l22.familiaAutonomica.canariasNacimientoDiscapacidad[0], Currency(480));
  EXPECT_EQ(l22.familiaAutonomica.canariasNacimientoDiscapacidad[1], Currency(960));
  EXPECT_EQ(l21.familiaAutonomica.canariasNacimientoDiscapacidad[0], Currency(400));
  EXPECT_EQ(l21.familiaAutonomica.canariasNacimientoDiscapacidad[1], Currency(800));
}

TEST(Ley, TheWealthTaxFiguresAreExact) {
  const LeyPatrimonio& p = LeyDeEjercicio(2022)->patrimonio;
  EXPECT_EQ(p.limiteReduccion, 0.8);
  EXPECT_EQ(p.cuotaMinima, 0.2);  // not 1 - 0.8 in binary
  EXPECT_EQ(p.bonificacion[12], 1.0);
  EXPECT_EQ(p.bonificacion[11], 0.25);
  EXPECT_EQ(p.bonificacion[9], 0.0);
  EXPECT_EQ(LeyDeEjercicio(2022)->familia.guarderiaMes, 1000.0 / 12);
}

// A small file: the state scale of three brackets, the general regional one of two, a community
// whose top bracket is stated apart and that has a short-period scale, and wealth-tax scales.
TEST(Ley, TheScalesAreReadBracketByBracketHighestFirst) {
  const TablaParametros t = TablaParametros::Leer(
      "nombre;valor;significado;fuente\n"
      "escala.estatal.1.tipo;9.5%;m;f\nescala.estatal.2.desde;12450;>= m;f\nescala.estatal.2.cuota;1182.75;m;f\n"
      "escala.estatal.2.tipo;12%;m;f\nescala.estatal.3.desde;20200;>= m;f\nescala.estatal.3.cuota;2112.75;m;f\n"
      "escala.estatal.3.tipo;18.22%;m;f\n"
      "escala.autonomica.1.tipo;10%;m;f\nescala.autonomica.2.desde;1000;>= m;f\nescala.autonomica.2.cuota;100;m;f\n"
      "escala.autonomica.2.tipo;20%;m;f\n"
      "c13.escala.1.tipo;9.6%;m;f\nc13.escala.2.desde;60000;> m;f\nc13.escala.2.cuota;8716.67;m;f\n"
      "c13.escala.2.tipo;22.7%;m;f\nc13.anterior.escala.1.tipo;11%;m;f\n"
      "patrimonio.escala.1.tipo;0.2%;m;f\npatrimonio.escala.2.desde;167129.45;>= m;f\n"
      "patrimonio.escala.2.cuota;334.26;m;f\npatrimonio.escala.2.tipo;0.945%;m;f\n"
      "c09.patrimonio.escala.1.tipo;0.21%;m;f\n",
      "p.csv");
  const std::optional<EscalasEjercicio> e = LeerEscalas(t);
  ASSERT_TRUE(e.has_value());
  // Highest first, rates in per cent, and the row of zeros after the bracket from 0.
  ASSERT_EQ(e->estatal.size(), 4u);
  EXPECT_EQ(e->estatal[0].limite, Currency(20200));
  EXPECT_EQ(e->estatal[0].cuota, Currency::DesdeCentimos(211275));
  EXPECT_EQ(e->estatal[0].tipo, Currency::DesdeCentimos(1822));
  EXPECT_EQ(e->estatal[1].limite, Currency(12450));
  EXPECT_EQ(e->estatal[1].tipo, Currency(12));
  EXPECT_EQ(e->estatal[2].limite, Currency());
  EXPECT_EQ(e->estatal[2].cuota, Currency());
  EXPECT_EQ(e->estatal[2].tipo, Currency::DesdeCentimos(950));
  EXPECT_EQ(e->estatal[2].desde, Comparacion::MayorOIgual);
  EXPECT_EQ(e->estatal[3].tipo, Currency());
  ASSERT_EQ(e->autonomicaGeneral.size(), 3u);
  EXPECT_EQ(e->autonomicaGeneral[0].cuota, Currency(100));
  // The community's own scale, its bracket compared as its row's meaning says.
  ASSERT_EQ(e->autonomicas.size(), 1u);
  EXPECT_EQ(e->autonomicas[0].comunidad, 13);
  ASSERT_EQ(e->autonomicas[0].tramos.size(), 3u);
  EXPECT_EQ(e->autonomicas[0].tramos[0].desde, Comparacion::Mayor);
  EXPECT_EQ(e->autonomicas[0].tramos[0].tipo, Currency::DesdeCentimos(2270));
  ASSERT_EQ(e->autonomicas[0].tramosPeriodoCorto.size(), 2u);
  EXPECT_EQ(e->autonomicas[0].tramosPeriodoCorto[0].tipo, Currency(11));
  // The wealth-tax scales: fractions and amounts exact in double precision, no row of zeros.
  ASSERT_EQ(e->patrimonioEstatal.size(), 2u);
  EXPECT_EQ(e->patrimonioEstatal[0].limite, 167129.45);
  EXPECT_EQ(e->patrimonioEstatal[0].cuota, 334.26);
  EXPECT_EQ(e->patrimonioEstatal[0].tipo, 0.00945);
  EXPECT_EQ(e->patrimonioEstatal[1].tipo, 0.002);
  ASSERT_EQ(e->patrimonios.size(), 1u);
  EXPECT_EQ(e->patrimonios[0].comunidad, 9);
  EXPECT_EQ(e->patrimonios[0].tramos[0].tipo, 0.0021);

  // A file without scales gives none; one with the state's but not the others' is an error.
  EXPECT_FALSE(LeerEscalas(TablaParametros::Leer("nombre;valor;significado;fuente\nx;1;m;f\n", "p.csv")).has_value());
  try {
    (void)LeerEscalas(TablaParametros::Leer("nombre;valor;significado;fuente\nescala.estatal.1.tipo;9.5%;m;f\n", "p.csv"));
    ADD_FAILURE();
  } catch (const Error& x) {
    EXPECT_EQ(x.numero(), err::LlamadaNoValida);
  }
  // A bracket above the first needs its limit with its comparison.
  EXPECT_THROW(LeerEscalas(TablaParametros::Leer(
                   "nombre;valor;significado;fuente\nescala.estatal.1.tipo;9.5%;m;f\nescala.estatal.2.desde;12450;m;f\n"
                   "escala.estatal.2.cuota;1182.75;m;f\nescala.estatal.2.tipo;12%;m;f\nescala.autonomica.1.tipo;10%;m;f\n"
                   "patrimonio.escala.1.tipo;0.2%;m;f\n",
                   "p.csv")),
               Error);
}

// The 2022 file gives the scales; the 2021 file has none, nor has an edition without a file.
TEST(Ley, OnlyTheEditionsWhoseFileGivesThemHaveScales) {
  ASSERT_NE(EscalasDeEjercicio(2022), nullptr);
  EXPECT_EQ(EscalasDeEjercicio(2022), &*LeyDeEjercicio(2022)->escalas);
  EXPECT_EQ(EscalasDeEjercicio(2021), nullptr);
  EXPECT_EQ(EscalasDeEjercicio(2019), nullptr);
  EXPECT_EQ(EstadoCalculo(EdicionFy2022()).Escalas, EscalasDeEjercicio(2022));
  EXPECT_EQ(EstadoCalculo(EdicionFy2021()).Escalas, nullptr);
}

}  // namespace
}  // namespace vex
