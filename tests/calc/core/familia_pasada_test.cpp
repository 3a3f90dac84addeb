// The member readers as a pass drives them: over the test's detail database and over the
// edition's own detail template, with the children's taxation of a declarant without a spouse.
#include <QFile>
#include <gtest/gtest.h>

#include "calc/core/declaracion.h"
#include "calc/core/miembros.h"
#include "editions/casillas.h"
#include "tests/calc/core/detalle.h"

namespace vex::prueba {
namespace {

class PasadaFamilia : public BaseDetalle {
 protected:
  void SetUp() override {
    BaseDetalle::SetUp();
    InstalarMiembros(c.pasos);
    // The taxpayer reading: the columns of the fixture; the taxation the children allowed is
    // written down.
    c.pasos.LeerContribuyente = [this](Calculo& k, QString& trib, QString&, const QString&) {
      recibida = trib;
      trib = tributacion;
      k.e.ComunidadDeclarante = comunidad;
      for (int i = 0; i < int(columnas.size()); ++i) {
        k.e.TiposColumna(i) = columnas[i].first;
        k.e.PersonaColumna(i) = columnas[i].second;
      }
    };
  }
  // A member of code 000001 born on 1 January of the year.
  void Fila(int contador, const QString& parentesco, int anio, const QString& mas = {}, const QString& valores = {},
            const QString& codigo = "000001") {
    Insertar("MiembrosUF", "Codigo, Calcular, Contador, Parentesco, FechaNacimiento, RentasAnuales, Perceptor" + mas,
             QString("'%1', 'Sí', %2, '%3', '01/01/%4', 0, '.'").arg(codigo).arg(contador).arg(parentesco).arg(anio) +
                 valores);
  }
  void Calcular() {
    e.CalculoCorrecto = true;
    QString codigo = "000001";
    CalcularDeclaracion(c, codigo, {});
    ASSERT_TRUE(e.CalculoCorrecto);
  }
  QString Hijos(const QString& codigo = "000001") {
    QString t = "?";
    HijosSinConyuge(c, t, codigo);
    return t;
  }
  Currency B(int casilla, int columna) { return e.Casillas(casilla, columna); }

  QString recibida;
};

TEST_F(PasadaFamilia, MemberWithAReturnOfHisOwnGetsHisColumn) {
  Miembro(1, "Cónyuge");
  Insertar("MiembrosUF", "Codigo, Calcular, Contador, Parentesco, FechaNacimiento, RentasAnuales, Perceptor, ImprimeRenta",
           "'000001', 'Sí', 2, 'Hijo/a', '01/01/2000', 5000, '.', '3'");
  Fila(3, "Hijo/a", 2010);
  Calcular();
  ASSERT_EQ(e.TiposColumna(3), "S");
  EXPECT_EQ(e.PersonaColumna(3), "3");
  EXPECT_TRUE(e.TiposColumna(4).isEmpty());
  EXPECT_EQ(B(casilla::MIEMBRO_CONTADOR, 3), 2_eur);
  EXPECT_EQ(B(casilla::RES_MIN_CONTRIBUYENTE, 3), 5550_eur);
  EXPECT_EQ(e.MiembrosDeclaracion(1).Codigo, "3");
  // Both children count in the joint column, the younger one shared in the spouses' columns.
  EXPECT_EQ(B(casilla::DESCENDIENTES_CON_MINIMO, 0), 2_eur);
  EXPECT_EQ(B(casilla::RES_MIN_DESCENDIENTES, 0), 2400_eur + 2700_eur);
  EXPECT_EQ(B(casilla::RES_MIN_DESCENDIENTES, 1), 1200_eur);
  EXPECT_EQ(B(casilla::RES_MIN_DESCENDIENTES, 2), 1200_eur);
  EXPECT_EQ(B(casilla::HUECO_DESCENDIENTE_1, 0), 2_eur);
  EXPECT_EQ(B(casilla::HUECO_DESCENDIENTE_2, 0), 3_eur);
  EXPECT_EQ(B(casilla::HUECO_DESCENDIENTE_1, 1), 3_eur);
}

TEST_F(PasadaFamilia, WithoutASpouseTheSecondPassPlacesTheChildren) {
  columnas = {{"C", " "}, {"S", "D"}};
  Fila(2, "Hijo/a", 2010);
  Fila(3, "Hijo/a", 2015);
  Fila(4, "Hijo/a", 1990, ", Discapacidad", ", 40");
  Fila(5, "Padre", 1940, ", FechaFallecimiento", ", '01/02/2022'");
  Calcular();
  EXPECT_EQ(recibida, " ");  // a minor allows the single-parent unit
  EXPECT_EQ(e.HayMenores, 1);
  // The second pass, youngest first, counts and places every descendant again.
  for (int col : {0, 1}) {
    EXPECT_EQ(B(casilla::HUECO_DESCENDIENTE_1, col), 3_eur) << col;
    EXPECT_EQ(B(casilla::HUECO_DESCENDIENTE_2, col), 2_eur) << col;
    EXPECT_EQ(B(casilla::HUECO_DESCENDIENTE_3, col), 4_eur) << col;
    EXPECT_EQ(B(casilla::HUECO_DESCENDIENTE_4, col), 0_eur) << col;
    EXPECT_EQ(B(casilla::DESCENDIENTES_COMPUTADOS, col), 3_eur) << col;
    EXPECT_EQ(B(casilla::ORDEN_DESCENDIENTE, col), 3_eur) << col;
  }
  // The first pass gave the minimums in birth order: 2400, 2700, 4000.
  EXPECT_EQ(B(casilla::RES_MIN_DESCENDIENTES, 0), 2400_eur + 2700_eur + 4000_eur);
  // The father who died in the year has his minimum; the second pass does not place him.
  EXPECT_EQ(B(casilla::RES_MIN_ASCENDIENTES, 0), 1150_eur);
  EXPECT_EQ(B(casilla::HUECO_ASCENDIENTE_1, 0), 5_eur);
}

TEST_F(PasadaFamilia, ChildrenOfADeclarantWithoutASpouse) {
  EXPECT_EQ(Hijos(), "I");
  Fila(2, "Hijo/a", 2002);  // 20
  Fila(3, "Hijo/a", 1992);  // 30
  Fila(4, "Padre", 1940);
  EXPECT_EQ(Hijos(), "s");
  // A minor stops the walk wherever he stands.
  Fila(5, "Hijo/a", 2012);
  EXPECT_EQ(Hijos(), " ");

  struct Caso {
    const char* nombre;
    const char* nacimiento;  // the SQL values of the row
    int discapacidad, rentas;
    const char* imprime;
    const char* calcular;
    const char* fallecimiento;
    const char* esperada;
  } casos[] = {
      {"of age with 32 %", "'01/01/2000'", 32, 0, "'.'", "'Sí'", "NULL", " "},
      {"of age with 31 %", "'01/01/2000'", 31, 0, "'.'", "'Sí'", "NULL", "s"},
      {"no birth date", "NULL", 0, 0, "'.'", "'Sí'", "NULL", " "},
      {"high income without a return", "'01/01/2000'", 0, 9000, "'.'", "'Sí'", "NULL", "I"},
      {"high income with a return", "'01/01/2000'", 0, 9000, "'1'", "'Sí'", "NULL", "s"},
      {"not to be calculated", "'01/01/2015'", 0, 0, "'.'", "'No'", "NULL", "I"},
      {"a minor who died before the year", "'01/01/2015'", 0, 0, "'.'", "'Sí'", "'01/01/2020'", "I"},
      {"a minor who died in the year", "'01/01/2015'", 0, 0, "'.'", "'Sí'", "'01/01/2022'", " "},
  };
  for (const Caso& k : casos) {
    c.BDRenta.Execute("DELETE FROM MiembrosUF WHERE Codigo = '000002'");
    Insertar("MiembrosUF",
             "Codigo, Contador, Parentesco, FechaNacimiento, Discapacidad, RentasAnuales, ImprimeRenta, Calcular, "
             "FechaFallecimiento",
             QString("'000002', 9, 'Hijo/a', %1, %2, %3, %4, %5, %6")
                 .arg(k.nacimiento).arg(k.discapacidad).arg(k.rentas).arg(k.imprime, k.calcular, k.fallecimiento));
    e.DeduccionCuotaPendiente = "X";
    EXPECT_EQ(Hijos("000002"), k.esperada) << k.nombre;
    EXPECT_TRUE(e.DeduccionCuotaPendiente.isEmpty());
  }
}

// The edition's own detail template: the readers' columns exist and keep their types.
class PlantillaFamilia : public PasadaFamilia {
 protected:
  void SetUp() override {
    PasadaFamilia::SetUp();
    c.RsMiembrosUF.Close();
    DetalleEdicion();
    // The other tables' readers are not this test's.
    for (PasosCalculo::Lector* l : {&c.pasos.LeerRendimientosTrabajo, &c.pasos.LeerCapitalMobiliario,
                                    &c.pasos.LeerCapitalInmobiliario, &c.pasos.LeerTransparenciaFiscal,
                                    &c.pasos.LeerActividadesAgrarias, &c.pasos.LeerActividadesDirectas,
                                    &c.pasos.LeerActividadesModulos, &c.pasos.LeerGananciasPatrimoniales,
                                    &c.pasos.LeerReduccionesBase, &c.pasos.LeerImportesPendientes,
                                    &c.pasos.LeerDatosPatrimoniales, &c.pasos.RepartirDeduccionesAutonomicas,
                                    &c.pasos.LeerDeduccionesCuota})
      *l = nullptr;
  }
  void Persona(const QString& parentesco, const QDate& nacimiento, Currency rentas, const QString& columnas = {},
               const jet::Parametros& valores = {}) {
    jet::Parametros p = {QString("000001"), QString("Sí"), parentesco, nacimiento, rentas};
    p.insert(p.end(), valores.begin(), valores.end());
    QString marcas;
    for (std::size_t i = 0; i < valores.size(); ++i) marcas += ", ?";
    c.BDRenta.Execute("INSERT INTO MiembrosUF (Codigo, Calcular, Parentesco, FechaNacimiento, RentasAnuales" +
                          columnas + ") VALUES (?, ?, ?, ?, ?" + marcas + ")",
                      p);
  }
};

TEST_F(PlantillaFamilia, MembersOfTheEditionSchema) {
  comunidad = 12;
  Persona("Cónyuge", QDate(1980, 3, 3), 0_eur);
  Persona("Hijo/a", QDate(2000, 6, 1), 5000_eur, ", ImprimeRenta, Perceptor, Discapacidad",
          {QString("2-Hijo"), QString("."), 70});
  Persona("Hijo/a", QDate(2022, 5, 20), 0_eur, ", MesesMaternidad, AplicaMaternidad, Perceptor, Convivencia",
          {8, QString("D-Declarante"), QString("D-Declarante"), 0});
  Persona("Madre", QDate(1942, 2, 2), 0_eur, ", Perceptor", {QString("C-Cónyuge")});
  Calcular();
  ASSERT_EQ(e.TiposColumna(3), "S");
  EXPECT_EQ(e.PersonaColumna(3), "2");
  EXPECT_EQ(B(casilla::RES_MIN_DISCAPACIDAD, 3), 12000_eur);
  EXPECT_EQ(B(casilla::RES_MIN_DISCAPACIDAD_AUT, 3), 12492_eur);
  // The newborn is the second descendant in birth order: 2700 + 2800 in the joint column.
  EXPECT_EQ(B(casilla::RES_MIN_DESCENDIENTES, 0), 2400_eur + 2700_eur + 2800_eur);
  EXPECT_EQ(B(casilla::RES_DED_MATERNIDAD, 0), 800_eur);
  EXPECT_EQ(B(casilla::RES_DED_MATERNIDAD, 1), 800_eur);
  EXPECT_EQ(B(casilla::NACIMIENTOS_AUT, 0), 1_eur);
  EXPECT_EQ(B(casilla::RES_MIN_ASCENDIENTES, 2), 2550_eur);
  EXPECT_EQ(B(casilla::RES_MIN_ASCENDIENTES_AUT, 2), 2654.55_eur);
  EXPECT_EQ(B(casilla::RES_MIN_ASCENDIENTES, 1), 0_eur);
}

}  // namespace
}  // namespace vex::prueba
