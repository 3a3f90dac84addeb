// The official forms' field table and formulas.
#include "tests/results/formularios_base.h"

namespace vex::prueba {
namespace {

class Formularios : public BaseFormularios {};

TEST_F(Formularios, AHolderWithoutLayoutOfItsOwnUsesTypeOneAndSavesEveryField) {
  Pos("1", 1, 0, 5, "N");
  Pos("1", 1, 1, 3, "A", "C=Apellido1+@ +Apellido2+@, +Nombre");
  Pos("1", 1, 2, 7, "N", "F=+01005");
  Pos("1", 2, 0, 1, "N");
  Pos("1", 2, 1, 2, "A", "D=T");
  ASSERT_TRUE(Abrir("C"));
  ASSERT_EQ(imp.Hojas(), 2);
  EXPECT_EQ(imp.SlotsHoja(1), 3);
  EXPECT_EQ(imp.SlotsHoja(2), 2);
  EXPECT_EQ(imp.TabDeIndice[0][3], 1);
  EXPECT_EQ(imp.IndiceDeTab[0][2], 7);
  EXPECT_EQ(imp.AyudasImpreso.size(), 5);
  EXPECT_EQ(F("02002").ValorAlfa, "C");  // the chosen type, not the layout's
  EXPECT_EQ(F("01003").ValorAlfa, "GARCIA LOPEZ, JUAN");

  F("01005").ValorNume = 1234.5;
  RecalcularCampos(imp, 1, 0);
  EXPECT_DOUBLE_EQ(F("01007").ValorNume, 1234.5);
  ASSERT_TRUE(OpAceptar(imp));
  EXPECT_EQ(Filas("Codigo = 'ET1' AND Modelo = '102E' AND Tipo = 'C'"), 5);
  EXPECT_EQ(Filas("1 = 1"), 5);
  EXPECT_EQ(Filas("Hoja = 2 AND IndexCampo = 1 AND ValorNume = 0 AND TipoCampo = 'N'"), 1);

  // Saving again replaces the rows; a field added to the layout later shows its initial value.
  ASSERT_TRUE(OpAceptar(imp));
  EXPECT_EQ(Filas("1 = 1"), 5);
  BDGeneral.Execute("UPDATE Contribuyentes SET Apellido1 = 'PEREZ' WHERE Codigo = 'T1'");
  RsContribuyentes.Requery();
  ASSERT_TRUE(SituarContribuyente("T1"));
  Pos("1", 2, 2, 9, "A", "C=Apellido1");
  ASSERT_TRUE(Abrir("C"));
  EXPECT_DOUBLE_EQ(F("01005").ValorNume, 1234.5);
  EXPECT_DOUBLE_EQ(F("01007").ValorNume, 1234.5);
  EXPECT_EQ(F("01003").ValorAlfa, "GARCIA LOPEZ, JUAN");  // saved, not read again
  EXPECT_EQ(F("02009").ValorAlfa, "PEREZ");

  // Another holder of the same taxpayer has nothing saved.
  EXPECT_TRUE(HayValores(imp, "ET1", "102E", "C", 2));
  EXPECT_FALSE(HayValores(imp, "ET1", "102E", "1", 1));
  ASSERT_TRUE(Abrir("1"));
  EXPECT_DOUBLE_EQ(F("01005").ValorNume, 0);
}

TEST_F(Formularios, ALayoutWithoutRowsOrOutOfBoundsFailsToLoad) {
  guion.Mensaje("No hay posiciones para el modelo 102E");
  EXPECT_FALSE(Abrir("1"));

  struct Caso {
    int hoja, tab, indice;
  } casos[] = {{26, 0, 1}, {0, 0, 1}, {1, 200, 1}, {1, 0, 201}};
  for (const Caso& c : casos) {
    legal.Execute("DELETE FROM Posiciones");
    Pos("1", c.hoja, c.tab, c.indice, "N");
    RegistroErrores registro;
    {
      InformeEnCurso enCurso(&registro);
      EXPECT_FALSE(Abrir("1")) << c.hoja << " " << c.tab << " " << c.indice;
    }
    ASSERT_EQ(registro.Entradas().size(), 1u);
    EXPECT_EQ(registro.Entradas()[0].rutina, "CargarImpreso%()");
    EXPECT_TRUE(registro.Entradas()[0].descripcion.contains(
        QString("modelo 102E: hoja %1, campo %2").arg(c.hoja).arg(c.indice)))
        << registro.Entradas()[0].descripcion.toStdString();
    EXPECT_EQ(imp.Hojas(), 0);
  }
}

TEST_F(Formularios, TheHolderIdentityComesFromTheFamilyMembers) {
  for (const char* fila : {"'T1', 'C', '22222222J', 'RUIZ', 'SANZ', 'ANA', NULL",
                           "'T1', 'H', '33333333P', 'GARCIA', 'RUIZ', 'LUIS', '1'",
                           "'T2', 'C', '44444444A', 'OTRO', 'OTRO', 'OTRA', NULL"})
    BDRenta.Execute(QString("INSERT INTO MiembrosUF (Codigo, Parentesco, Nif, Apellido1, Apellido2, Nombre, "
                            "ImprimeRenta) VALUES (%1)").arg(fila));
  Pos("1", 1, 0, 0, "A", "C=Nif");
  Pos("1", 1, 1, 1, "A", "C=Apellido1+@ +Apellido2+@, +Nombre");
  Pos("1", 1, 2, 2, "A", "C=Apellido2+@ +Nombre");
  struct Caso {
    QString tipo, nif, nombre, otro;
  } casos[] = {
      {"C", "22222222J", "RUIZ SANZ ANA", "LOPEZ JUAN"},
      {"1", "33333333P", "GARCIA RUIZ LUIS", "LOPEZ JUAN"},
      {"D", "11111111H", "GARCIA LOPEZ, JUAN", "LOPEZ JUAN"},
      {"2", "11111111H", "GARCIA LOPEZ, JUAN", "LOPEZ JUAN"},  // no child filing as 2
  };
  for (const Caso& c : casos) {
    ASSERT_TRUE(Abrir(c.tipo));
    EXPECT_EQ(F("01000").ValorAlfa, c.nif) << c.tipo.toStdString();
    EXPECT_EQ(F("01001").ValorAlfa, c.nombre) << c.tipo.toStdString();
    EXPECT_EQ(F("01002").ValorAlfa, c.otro) << c.tipo.toStdString();
    // Initialising a sheet reads the register only.
    ValorInicialCampo(imp, F("01000"), false);
    EXPECT_EQ(F("01000").ValorAlfa, "11111111H");
  }
}

TEST_F(Formularios, FieldTypesStoreAndShowTheirValues) {
  struct Caso {
    QString tipo, entrada, mostrado;
    double nume;
    QString alfa;
  } casos[] = {
      {"N", "-1.234,5", "-1.234,50", -1234.5, ""}, {"N", " ", "", 0, ""},
      {"P", "12,345", "12,35", 12.345, ""},       {"D", "", "0,00", 0, ""},
      {"X", "0,12346", "0,1235", 0.1235, ""},      {"X", "0", "", 0, ""},
      {"n", "3", "3", 3, ""},                      {"A", " ab ", "ab", 0, " ab "},
      {"F", "5-3-2023", "05-03-2023", 0, "5-3-2023"}, {"F", "sin fecha", "sin fecha", 0, "sin fecha"},
      {"L", "7", "", 0, ""},                       {"Z", "7", "", 0, ""},
  };
  for (const Caso& c : casos) {
    CampoImpreso f;
    f.TipoCampo = c.tipo;
    AsignarValorCampo(f, c.entrada);
    EXPECT_DOUBLE_EQ(f.ValorNume, c.nume) << c.tipo.toStdString() << " " << c.entrada.toStdString();
    EXPECT_EQ(f.ValorAlfa, c.alfa) << c.tipo.toStdString();
    EXPECT_EQ(FormatearValorCampo(f), c.mostrado) << c.tipo.toStdString() << " " << c.entrada.toStdString();
  }
  CampoImpreso n;
  n.TipoCampo = "N";
  EXPECT_THROW(AsignarValorCampo(n, "12a"), Error);
}

TEST_F(Formularios, ExpressionsAddSubtractAndClipNegatives) {
  Definir({{1, 10, "N"}, {1, 11, "N"}, {1, 12, "N"}, {1, 13, "D"}, {2, 3, "N"}, {2, 4, "N"}});
  F("01010").ValorNume = 100.004;
  F("01011").ValorNume = 50;
  F("01012").ValorNume = 30;
  F("01013").ValorNume = 1.005;
  F("02003").ValorNume = 10;
  F("02004").ValorNume = 25;
  struct Caso {
    const char* expresion;
    double valor;
  } casos[] = {
      {"+01010+01011-01012", 120.0},  // rounded to cents
      {"N+02003-02004", 0},           {"+02003-02004", -15},
      {"N-01010", 0},                 {"+01011*02003%01012", 150},
      {"+01010-01011?01012", 50.0},   // an unknown operator is skipped
      {"+01011+01013", 51.005},       // a "D" field last: not rounded
  };
  for (const Caso& c : casos) EXPECT_DOUBLE_EQ(EvaluarExpresion(imp, c.expresion), c.valor) << c.expresion;
  EXPECT_THROW(EvaluarExpresion(imp, "+09003"), Error);
  EXPECT_THROW(EvaluarExpresion(imp, "+01099"), Error);
}

TEST_F(Formularios, OperationsCountCopyLockAndScan) {
  Definir({{1, 1, "N"}, {1, 2, "N"}, {1, 3, "N"}, {1, 4, "N"}, {1, 5, "N"}, {1, 6, "N"}, {1, 7, "N"},
           {1, 8, "N"}, {1, 9, "N"}});
  F("01002").ValorNume = 4;
  F("01004").ValorNume = -1;
  EXPECT_DOUBLE_EQ(EvaluarFormula(imp, "005,01001,01002,01003,01004,01005"), 2);

  F("01001").ValorNume = 7;
  EXPECT_DOUBLE_EQ(EvaluarFormula(imp, "010,01001,01003,01005"), 0);
  EXPECT_DOUBLE_EQ(F("01003").ValorNume, 7);
  EXPECT_DOUBLE_EQ(F("01005").ValorNume, 7);

  // 003: editable while the others are 0; locked with the expression's value otherwise.
  Definir({{1, 1, "N"}, {1, 2, "N"}, {1, 3, "N"}, {1, 4, "N"}});
  F("01001").ValorNume = 12;
  EXPECT_DOUBLE_EQ(EvaluarFormula(imp, "003,01001,01002,01003|F=+01002+01003+01004"), 12);
  EXPECT_TRUE(F("01001").Accesible);
  F("01003").ValorNume = 5;
  F("01004").ValorNume = 1;
  EXPECT_DOUBLE_EQ(EvaluarFormula(imp, "003,01001,01002,01003|F=+01002+01003+01004"), 6);
  EXPECT_FALSE(F("01001").Accesible);
  EXPECT_DOUBLE_EQ(EvaluarFormula(imp, "003,01001,01002,01003"), 12);
  F("01003").ValorNume = 0;
  EXPECT_DOUBLE_EQ(EvaluarFormula(imp, "003,01001,01002,01003|F=+01004"), 12);
  EXPECT_TRUE(F("01001").Accesible);

  EXPECT_DOUBLE_EQ(EvaluarFormula(imp, "999,01001"), 0);
  F("01002").ValorNume = 3;
  EXPECT_DOUBLE_EQ(EvaluarFormula(imp, "001,01003,01002,01004"), 2);  // no rate: A - B
  F("01001").ValorNume = 50;
  EXPECT_DOUBLE_EQ(EvaluarFormula(imp, "001,01001,01004,01002"), -1);  // (1 - 3) * 50 / 100
}

TEST_F(Formularios, GroupScansSumTheGroupsOfTheirKeys) {
  std::vector<Def> defs;
  for (int i = 1; i <= 12; ++i) defs.push_back({1, i, "N"});
  Definir(defs);
  const auto valores = [&](std::vector<double> v) {
    for (int i = 0; i < int(v.size()); ++i) imp.Campo(1, i).ValorNume = v[i];
  };
  const QString lista3 = ",01001,01002,01003,01004,01005,01006,01007,01008,01009";
  const QString lista4 = lista3 + ",01010,01011,01012";
  struct Caso {
    const char* op;
    std::vector<double> valores;
    const QString* lista;
    double suma;
  } casos[] = {
      // key, amount, rate: 30 with rate 10 %, a 99 skipped, 31 without rate.
      {"002", {30, 200, 10, 99, 31, 50, 0, 0, 0}, &lista3, 70},
      {"020", {30, 200, 10, 10, 40, 50, 11, 5, 0}, &lista3, 9},  // 30 is no key of 020; 10 in a rate place is
      {"023", {20, 21, 0, 0, 0, 0, 0, 0, 0}, &lista3, 21},        // a key in an amount position counts as amount
      {"025", {0, 40, 30, 0, 0, 0, 0, 0, 0}, &lista3, 30},        // the scan moves by one: 40 starts there
      {"029", {0, 0, 0, 0, 0, 0, 0, 60, 5}, &lista3, 0},          // the group would run past the end
      {"027", {51, 1, 0, 50, 2, 0, 0, 0, 0}, &lista3, 3},
      {"021", {10, 100, 50, 10, 11, 1, 1, 0, 0, 0, 0, 0}, &lista4, 17},  // (100+50)*10% + (1+1)
      {"030", {0, 60, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0}, &lista4, 5},
      {"022", {31, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}, &lista4, 3},
  };
  for (const Caso& c : casos) {
    valores(c.valores);
    EXPECT_DOUBLE_EQ(EvaluarFormula(imp, c.op + *c.lista), c.suma) << c.op;
  }
}

TEST_F(Formularios, TheScaleGivesTheBracketOfTheBase) {
  Definir({{1, 1, "N"}, {1, 2, "N"}, {1, 3, "N"}, {1, 4, "D"}, {1, 5, "N"}});
  legal.Execute("INSERT INTO Escalas (Modelo, Indice, Base, Cuota, Porcentaje) VALUES "
                "('214E', 1, 0, 0, 10), ('214E', 2, 1000, 100, 20), ('214E', 3, 5000, 900, 30)");
  EscalaGraCargar(imp.EscalaImpreso, "214E");
  ASSERT_EQ(imp.EscalaImpreso.size(), 4u);
  struct Caso {
    double base, tramo, cuota, resto, tipo, cuotaResto;
  } casos[] = {
      {1000, 1000, 100, 0, 20, 0},   {1500.5, 1000, 100, 500.5, 20, 100.1},
      {999.99, 0, 0, 999.99, 10, 100},  {9000, 5000, 900, 4000, 30, 1200},
      {-50, 0, 0, -50, 0, 0},
  };
  for (const Caso& c : casos) {
    for (int i = 1; i <= 5; ++i) imp.Campo(1, i - 1).ValorNume = 77;
    F("01001").ValorNume = c.base;
    EXPECT_DOUBLE_EQ(EvaluarFormula(imp, "004,01001,01002,01003,01004,01005"), c.tramo) << c.base;
    EXPECT_DOUBLE_EQ(F("01002").ValorNume, c.cuota) << c.base;
    EXPECT_DOUBLE_EQ(F("01003").ValorNume, c.resto) << c.base;
    EXPECT_DOUBLE_EQ(F("01004").ValorNume, c.tipo) << c.base;
    EXPECT_DOUBLE_EQ(F("01005").ValorNume, c.cuotaResto) << c.base;
  }
  EscalaGraCargar(imp.EscalaImpreso, "999E");
  ASSERT_EQ(imp.EscalaImpreso.size(), 1u);
  Currency b = 7, q = 7, t = 7;
  BuscarEscala(imp.EscalaImpreso, Currency(100), b, q, t);
  EXPECT_EQ(b, Currency());
  EXPECT_EQ(t, Currency());
}

TEST_F(Formularios, DatesConditionsAndRegisterValues) {
  Definir({{1, 1, "A", "D=E2"}, {1, 2, "A", "D=ES"}, {1, 3, "A", "D=E0"}, {1, 4, "A", "D=T"},
           {1, 5, "N", "D=1.250,5"}, {1, 6, "A", "C=Apellido1+@ +Apellido2+@, +Nombre"},
           {1, 7, "A", "C=Nif|01005P"}, {1, 8, "A", "C=Nif|01009P"}, {1, 9, "N"},
           {1, 10, "A", "D=XS01005P|01009N"}, {1, 11, "A", "C=Apellido1", 3}, {1, 12, "N", "D=%01005N0,1"},
           {1, 13, "N", "D=%01009N10"}, {1, 14, "A", "D=hola"}});
  F("01009").ValorNume = -3;
  for (int s = 0; s < imp.SlotsHoja(1); ++s)
    if (imp.Campo(1, s).IndCalculo >= 0) ValorInicialCampo(imp, imp.Campo(1, s), true);
  const QString c = EdicionActual().Campana();
  EXPECT_EQ(F("01001").ValorAlfa, QString("%1  %2  %3  %4").arg(c[0]).arg(c[1]).arg(c[2]).arg(c[3]));
  EXPECT_EQ(F("01002").ValorAlfa, QString::number(QDate::currentDate().year()));
  EXPECT_EQ(F("01003").ValorAlfa, c);
  EXPECT_EQ(F("01004").ValorAlfa, "D");
  EXPECT_DOUBLE_EQ(F("01005").ValorNume, 1250.5);
  EXPECT_EQ(F("01006").ValorAlfa, "GARCIA LOPEZ, JUAN");
  EXPECT_EQ(F("01007").ValorAlfa, "11111111H");
  EXPECT_EQ(F("01008").ValorAlfa, "");  // the condition fails
  EXPECT_EQ(F("01010").ValorAlfa, "S");
  EXPECT_EQ(F("01011").ValorAlfa, "GAR");
  EXPECT_DOUBLE_EQ(F("01012").ValorNume, 125.05);
  EXPECT_DOUBLE_EQ(F("01013").ValorNume, 0);
  EXPECT_EQ(F("01014").ValorAlfa, "hola");

  struct Caso {
    const char* condicion;
    const char* marca;
  } casos[] = {
      {"X01005P", "X"}, {"X01005N", " "}, {"X01009N", "X"}, {"X01009D", "X"}, {"X010090", " "},
      {"X01006X", "X"}, {"X01006B", " "}, {"X01008B", "X"}, {"X01005P|01009P", " "}, {"X01005Q", " "},
  };
  for (const Caso& k : casos) EXPECT_EQ(MarcaCondicion(imp, k.condicion), k.marca) << k.condicion;

  // Initialising a sheet leaves the condition marks and percentages at 0.
  ValorInicialCampo(imp, F("01010"), false);
  EXPECT_EQ(F("01010").ValorAlfa, "");
  ValorInicialCampo(imp, F("01012"), false);
  EXPECT_DOUBLE_EQ(F("01012").ValorNume, 0);
  EXPECT_EQ(EspecRegistroCampo(imp, F("01007")), "Nif|01005P");
  EXPECT_EQ(EspecRegistroCampo(imp, F("01005")), "");
}

TEST_F(Formularios, BankAccountTexts) {
  Definir({{1, 1, "A"}, {1, 2, "A"}, {1, 3, "N"}});
  F("01001").ValorAlfa = "ES12 3456";
  F("01003").ValorNume = 1;
  EXPECT_EQ(ValorCuentaBancaria(imp, "000,01001"), "ES12 3456");
  EXPECT_EQ(ValorCuentaBancaria(imp, "099,01003P,01001"), "ES12 3456");
  EXPECT_EQ(ValorCuentaBancaria(imp, "099,01003P,01002"), "");
  imp.presentando = true;
  EXPECT_EQ(ValorCuentaBancaria(imp, "099,01003P,01002"), "2100 0001 22 0123456789");
  EXPECT_EQ(ValorCuentaBancaria(imp, "099,01003N,01001"), "");
  EXPECT_EQ(ValorCuentaBancaria(imp, "098,01001"), "");
}

TEST_F(Formularios, RecalculationFollowsSheetAndTabOrderAndStopsAtALayoutError) {
  Definir({{1, 1, "N"}, {1, 2, "N", "F=+01001+02001"}, {1, 3, "N", "E=010,01001,02002"}, {1, 4, "A", "C=Nombre"},
           {2, 1, "N", "F=+01001"}, {2, 2, "N"}, {2, 3, "N", "F=+09001"}, {2, 4, "N", "F=+01001"}});
  F("01001").ValorNume = 8;
  F("01004").ValorAlfa = "YA";
  std::vector<std::pair<int, int>> dibujados;
  EXPECT_THROW(RecalcularCampos(imp, 1, 1, [&](int h, int s) { dibujados.emplace_back(h, s); }), Error);
  // 01002 saw the old value of 02001 (after it); 02001 was computed on its own sheet.
  EXPECT_DOUBLE_EQ(F("01002").ValorNume, 8);
  EXPECT_DOUBLE_EQ(F("02002").ValorNume, 8);
  EXPECT_DOUBLE_EQ(F("01003").ValorNume, 0);
  EXPECT_EQ(F("01004").ValorAlfa, "YA");  // a register field with a value keeps it
  EXPECT_DOUBLE_EQ(F("02001").ValorNume, 8);
  EXPECT_DOUBLE_EQ(F("02004").ValorNume, 0);  // after the error: not reached
  EXPECT_EQ(dibujados, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {1, 3}}));

  // A literal that is not a number in a numeric field.
  Definir({{1, 1, "N", "D=abc"}});
  EXPECT_THROW(ValorInicialCampo(imp, F("01001"), true), Error);
}

}  // namespace
}  // namespace vex::prueba
