#include "calc/core/contribuyente.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDate>
#include <map>
#include <utility>
#include <vector>

#include "calc/core/hojas.h"
#include "calc/core/liquidacion.h"
#include "calc/core/rentas.h"
#include "calc/core/resultados.h"
#include "editions/casillas.h"
#include "platform/base/informe_errores.h"
#include "tests/calc/core/detalle.h"
#include "tests/support/nucleo/guion_errores.h"

namespace vex::prueba {
namespace {

// Taxpayers of a register computed whole by the run, with the real taxpayer reading and
// liquidation; the work-income reader is a small stand-in that puts the row's Ingresos into
// box 3 of every column.
class Contribuyentes : public BaseDetalle {
 protected:
  void SetUp() override {
    BaseDetalle::SetUp();
    c.RsMiembrosUF = jet::Recordset();
    c.RsResultados = jet::Recordset();
    c.RsOtrosResultados = jet::Recordset();
    for (const char* col : {"Sexo", "TributaPatrimonio", "NormativaEstatal"})
      c.BDRenta.Execute(QString("ALTER TABLE MiembrosUF ADD COLUMN %1 TEXT(50)").arg(col));
    for (int comunidad : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 16, 17})
      Crear(QString("Autonomicas%1").arg(comunidad, 2, 10, QChar('0')),
            "Codigo TEXT(9), Calcular TEXT(2), Contador LONG");
    c.BDGeneral = ws.CreateDatabase(entorno.Raiz() + "GEN.MDB");
    QString columnas =
        "Codigo TEXT(9), NIF TEXT(9), FechaNacimiento DATETIME, PeriodoImpositivo DATETIME, Discapacidad BYTE, "
        "FechaCaducidadFamiliaNumerosa DATETIME";
    for (const char* col : {"AplicaDedConyugeDiscapa", "FraccionaPago", "ComunidadAutonoma", "TributacionIRPF",
                            "ForzarImprimirPatrimonio", "CompensacionConyuges", "TributaPatrimonio", "NormativaEstatal",
                            "MinusvaliaPsiquica", "DomiciliaPago", "Domicilia2Pago", "BancoEntidad2", "BancoOficina2",
                            "BancoDC2", "BancoCuenta2", "BancoIBAN2", "EstadoCivil", "CategoriaFamiliaNumerosa", "Sexo",
                            "AyudaTercerasPersonas"})
      columnas += QString(", %1 TEXT(50)").arg(col);
    c.BDGeneral.Execute("CREATE TABLE Contribuyentes (" + columnas + ")");
    c.BDGeneral.Execute("CREATE INDEX Principal ON Contribuyentes (Codigo) WITH PRIMARY");
    InstalarLiquidacion(c.pasos);
    c.pasos.LeerRendimientosTrabajo = [](Calculo& k, const FilaDatos& fila, const QString&, const QString&, int&) {
      for (int col = 0; col < EstadoCalculo::kColumnas && !k.e.TiposColumna(col).isEmpty(); ++col)
        k.e.Casillas(casilla::TRAB_RDTO_NETO, col) += ImporteCampo(fila, "Ingresos");
    };
  }

  // A taxpayer of the register born on 1 January of the year.
  void Registro(const QString& codigo, int ano, const QString& comunidad = "09",
                const QString& tributacion = "C-Conjunta", const QString& estadoCivil = "C-Casado") {
    c.BDGeneral.Execute(
        "INSERT INTO Contribuyentes (Codigo, NIF, FechaNacimiento, ComunidadAutonoma, TributacionIRPF, EstadoCivil, "
        "BancoEntidad2, MinusvaliaPsiquica, AyudaTercerasPersonas) VALUES (?, ?, ?, ?, ?, ?, '2100', 'No', 'No')",
        {codigo, QString("11111111H"), QDate(ano, 1, 1), comunidad, tributacion, estadoCivil});
  }
  void Cambiar(const QString& asignaciones, const jet::Parametros& valores, const QString& codigo = "000001") {
    jet::Parametros p = valores;
    p.push_back(codigo);
    c.BDGeneral.Execute("UPDATE Contribuyentes SET " + asignaciones + " WHERE Codigo = ?", p);
  }
  void Conyuge(const QString& nacimiento, const QString& fallecimiento = {}) {
    Insertar("MiembrosUF", "Codigo, Calcular, Contador, Parentesco, FechaNacimiento, FechaFallecimiento, Nif",
             "'000001', 'Sí', 2, 'Cónyuge', '" + nacimiento + "', " +
                 (fallecimiento.isEmpty() ? QString("NULL") : "'" + fallecimiento + "'") + ", '22222222J'");
  }
  void Trabajo(const QString& codigo, const QString& ingresos) {
    Insertar("Rendimientos Trabajo", "Codigo, Calcular, Contador, Perceptor, Ingresos",
             "'" + codigo + "', 'Sí', 1, 'D-Declarante', " + ingresos);
  }
  bool Calcular(const QString& codigos, const QString& modo = {}) {
    bool ok = true;
    CalcularRentas(c, codigos, ok, modo);
    return ok;
  }
  // A box of the stored row of the person.
  Currency Caja(const QString& persona, int casilla, const QString& codigo = "000001") {
    auto rs = Fila("Resultados", codigo, persona);
    if (rs.RecordCount() != 1) {
      ADD_FAILURE() << "no row " << persona.toStdString() << " of " << codigo.toStdString();
      return {};
    }
    return ImporteBloque(rs.Field("Cantidad").AsBytes(), casilla);
  }
  long Filas(const QString& tabla, const QString& codigo = "000001") {
    return Cuenta("SELECT * FROM [" + tabla + "] WHERE ClaveRenta = ?", {codigo});
  }
};

TEST_F(Contribuyentes, WorkIncomeReductionOfStoredTaxpayers) {
  Registro("000001", 1980);
  Registro("000002", 1980);
  Trabajo("000001", "13116");
  Trabajo("000002", "16825");
  ASSERT_TRUE(Calcular("000001|000002"));
  for (const char* persona : {"  ", "A "}) {
    EXPECT_EQ(Caja(persona, casilla::TRAB_RDTO_NETO), 13116_eur);
    EXPECT_EQ(Caja(persona, casilla::TRAB_REDUCCION), 5563.50_eur);
    EXPECT_EQ(Caja(persona, casilla::RES_TRAB_NETO_REDUCIDO), 5552.50_eur);
    EXPECT_EQ(Caja(persona, casilla::TRAB_REDUCCION, "000002"), 0_eur);
    EXPECT_EQ(Caja(persona, casilla::RES_TRAB_NETO_REDUCIDO, "000002"), 14825_eur);
  }
}

TEST_F(Contribuyentes, MostCommunitiesRepeatTheFirstPass) {
  int lecturas = 0;
  auto lector = c.pasos.LeerRendimientosTrabajo;
  c.pasos.LeerRendimientosTrabajo = [&](Calculo& k, const FilaDatos& f, const QString& cod, const QString& t, int& m) {
    ++lecturas;
    lector(k, f, cod, t, m);
  };
  Registro("000001", 1980, "16");
  Trabajo("000001", "1000");
  ASSERT_TRUE(Calcular("000001"));
  EXPECT_EQ(lecturas, 3);  // ordinary, preliminary and final pass
  Cambiar("ComunidadAutonoma = '09'", {});
  lecturas = 0;
  ASSERT_TRUE(Calcular("000001"));
  EXPECT_EQ(lecturas, 4);  // the ordinary pass once more
  EXPECT_EQ(Caja("A ", casilla::TRAB_RDTO_NETO), 1000_eur);
}

TEST_F(Contribuyentes, ElderlyDeclarantInCatalunyaAndInMadrid) {
  Registro("000001", e.Ejercicio - 70);
  Registro("000002", e.Ejercicio - 70, "12");
  ASSERT_TRUE(Calcular("000001|000002"));
  for (const char* persona : {"  ", "A "}) {
    EXPECT_EQ(Caja(persona, casilla::RES_MIN_CONTRIBUYENTE), 6700_eur);
    EXPECT_EQ(Caja(persona, casilla::RES_MIN_CONTRIBUYENTE_AUT), 6700_eur);
    EXPECT_EQ(Caja(persona, casilla::CONTRIBUYENTES_MINIMO), 1_eur);
    EXPECT_EQ(Caja(persona, casilla::RES_MIN_CONTRIBUYENTE_AUT, "000002"), 6974.70_eur);
  }
  EXPECT_EQ(Caja("  ", casilla::COMUNIDAD_PATRIMONIO), 9_eur);
  EXPECT_EQ(e.ComunidadDeclarante, 12);
  EXPECT_EQ(e.EdadDeclarante, 70);
}

TEST_F(Contribuyentes, ShortenedTaxPeriod) {
  struct Caso {
    const char* comunidad;
    QDate fin;
    int dias, baleares;
    bool valencia;
  } casos[] = {
      {"04", {2022, 3, 31}, 90, 2, false},  {"04", {2022, 3, 30}, 89, 1, false},
      {"17", {2022, 10, 27}, 300, 0, true}, {"17", {2022, 10, 28}, 301, 0, false},
      {"09", {2022, 3, 31}, 90, 0, false},
  };
  Registro("000001", 1980);
  for (const auto& k : casos) {
    Cambiar("ComunidadAutonoma = ?, PeriodoImpositivo = ?", {QString(k.comunidad), k.fin});
    ASSERT_TRUE(Calcular("000001"));
    SCOPED_TRACE(testing::Message() << k.comunidad << " " << k.fin.toString("dd/MM").toStdString());
    EXPECT_EQ(e.DiasPeriodo, k.dias);
    EXPECT_EQ(e.PeriodoBaleares, k.baleares);
    EXPECT_EQ(e.PeriodoValencia, k.valencia);
  }
  // A full year.
  Cambiar("PeriodoImpositivo = NULL", {});
  ASSERT_TRUE(Calcular("000001"));
  EXPECT_EQ(e.DiasPeriodo, 0);
  EXPECT_FALSE(e.PeriodoValencia);
}

TEST_F(Contribuyentes, BirthdayNotReachedWithinThePeriod) {
  Registro("000001", 1950);
  Cambiar("FechaNacimiento = ?, PeriodoImpositivo = ?", {QDate(1950, 6, 15), QDate(2022, 6, 10)});
  ASSERT_TRUE(Calcular("000001"));
  EXPECT_EQ(e.EdadDeclarante, 71);
  Cambiar("PeriodoImpositivo = ?", {QDate(2022, 6, 15)});
  ASSERT_TRUE(Calcular("000001"));
  EXPECT_EQ(e.EdadDeclarante, 72);

  // The spouse's death compares the months only.
  struct Caso {
    const char* nacimiento;
    const char* fallecimiento;
    int edad;
  } casos[] = {{"15/06/1960", "20/06/2022", 62}, {"15/06/1960", "10/06/2022", 62}, {"01/07/1960", "30/06/2022", 61}};
  for (const auto& k : casos) {
    c.BDRenta.Execute("DELETE * FROM MiembrosUF");
    Conyuge(k.nacimiento, k.fallecimiento);
    ASSERT_TRUE(Calcular("000001"));
    EXPECT_EQ(e.EdadConyuge, k.edad) << k.nacimiento << " " << k.fallecimiento;
    EXPECT_FALSE(e.HayConyuge);
  }
}

TEST_F(Contribuyentes, JointReductionOfAWidowAndOfACouple) {
  Registro("000001", 1970, "09", "C-Conjunta", "V-Viudo");
  ASSERT_TRUE(Calcular("000001"));
  EXPECT_EQ(Caja("  ", casilla::RED_TRIBUTACION_CONJUNTA), 2150_eur);
  EXPECT_EQ(Filas("Resultados"), 2);

  Cambiar("EstadoCivil = ?", {QString("C-Casado")});
  Conyuge("01/01/1972");
  ASSERT_TRUE(Calcular("000001"));
  EXPECT_EQ(Caja("  ", casilla::RED_TRIBUTACION_CONJUNTA), 3400_eur);
  EXPECT_EQ(Caja("  ", casilla::RES_MIN_CONTRIBUYENTE), 5550_eur);
  EXPECT_EQ(Caja("  ", casilla::DESCENDIENTES_MENORES_DISCAPACITADOS), 2_eur);
  EXPECT_EQ(Caja("B ", casilla::RES_MIN_CONTRIBUYENTE), 5550_eur);
  EXPECT_EQ(e.EdadConyuge, 50);
  EXPECT_EQ(e.ComunidadConyuge, 9);
  EXPECT_EQ(e.AvisoCalculo, "");
}

TEST_F(Contribuyentes, UnknownCodeFailsAndLeavesNoOldResult) {
  c.BDTemporal.Execute("INSERT INTO Resultados (ClaveRenta, Persona) VALUES ('000009', '  ')");
  c.BDTemporal.Execute(
      "INSERT INTO OtrosResultados (ClaveRenta, Persona, Campo1, Campo2) VALUES ('000009', '  ', 9, 1)");
  Registro("000001", 1980);
  GuionErrores guion;
  for (int pasada = 0; pasada < 3; ++pasada)
    guion.Informe([](const GuionErrores::Entrada& d) {
      EXPECT_EQ(Etiqueta(d, 2), "Procedimiento de lectura de Contribuyentes");
      EXPECT_EQ(Etiqueta(d, 3), "3021");
    });
  EXPECT_FALSE(Calcular("000009|000001"));
  EXPECT_EQ(Filas("Resultados", "000009"), 0);
  EXPECT_EQ(Filas("OtrosResultados", "000009"), 0);
  EXPECT_EQ(Filas("Resultados"), 2);  // the next code is still computed
  EXPECT_FALSE(guion.Pendiente());
}

TEST_F(Contribuyentes, AReadingErrorStopsTheKeyAndStillRemovesItsOldResults) {
  Registro("000001", 1980);
  c.BDTemporal.Execute("INSERT INTO Resultados (ClaveRenta, Persona) VALUES ('000001', 'A ')");
  c.BDGeneral.Execute("ALTER TABLE Contribuyentes DROP COLUMN ComunidadAutonoma");
  GuionErrores guion;
  for (int pasada = 0; pasada < 3; ++pasada)
    guion.Informe([](const GuionErrores::Entrada& d) {
      EXPECT_EQ(Etiqueta(d, 2), "Procedimiento de lectura de Contribuyentes");
      EXPECT_EQ(Etiqueta(d, 3), "3265");
    });
  EXPECT_FALSE(Calcular("000001"));
  EXPECT_EQ(Filas("Resultados"), 0);
  EXPECT_EQ(e.RespuestaError, te::Otro);
}

TEST_F(Contribuyentes, TaxpayersThatAreNotComputed) {
  Registro("000001", 1980, "09", ".");
  ASSERT_TRUE(Calcular("000001"));
  EXPECT_EQ(Filas("Resultados"), 2);  // interactively, the joint and the individual column

  // A batch run computes only chosen taxations, and nobody is computed without a birth date;
  // neither is an error.
  c.BDTemporal.Execute("DELETE * FROM Resultados");
  EXPECT_TRUE(Calcular("000001", "E"));
  EXPECT_EQ(Filas("Resultados"), 0);
  Cambiar("TributacionIRPF = ?, FechaNacimiento = NULL", {QString("I-Individual")});
  EXPECT_TRUE(Calcular("000001"));
  EXPECT_EQ(Filas("Resultados"), 0);
}

TEST_F(Contribuyentes, IndividualChoiceOfTheRegister) {
  Registro("000001", 1980, "09", "I-Individual");
  Conyuge("01/01/1982");
  ASSERT_TRUE(Calcular("000001"));
  EXPECT_EQ(Filas("Resultados"), 2);
  EXPECT_EQ(Caja("A ", casilla::RES_MIN_CONTRIBUYENTE), 5550_eur);
  EXPECT_EQ(Caja("A ", casilla::DESCENDIENTES_MENORES_DISCAPACITADOS), 2_eur);
  EXPECT_EQ(Caja("B ", casilla::DESCENDIENTES_MENORES_DISCAPACITADOS), 2_eur);
  EXPECT_EQ(Caja("A ", casilla::RED_TRIBUTACION_CONJUNTA), 0_eur);
}

TEST_F(Contribuyentes, PaymentChoices) {
  struct Caso {
    const char* fracciona;
    const char* domicilia;
    const char* banco;
    int fraccion, modalidad, domiciliacion;
  } casos[] = {
      {"3-Renuncia devolución", "No", "2100", 0, 3, 2}, {"2-Si fracciona", "Sí", "2100", 2, 4, 3},
      {"2", "Sí", "", 0, 4, 1},
  };
  Registro("000001", 1980);
  for (const auto& k : casos) {
    const jet::Valor banco = *k.banco ? jet::Valor(QString(k.banco)) : jet::Valor();  // blank: no bank
    Cambiar("FraccionaPago = ?, DomiciliaPago = ?, BancoEntidad2 = ?, Domicilia2Pago = 'Sí'",
            {QString(k.fracciona), QString(k.domicilia), banco});
    c.BDRenta.Execute("DELETE * FROM MiembrosUF");
    Conyuge("01/01/1982");
    c.BDRenta.Execute("UPDATE MiembrosUF SET FraccionaPago = ?, DomiciliaPago = ?, BancoEntidad = ?",
                      {QString(k.fracciona).left(20), QString(k.domicilia), banco});
    ASSERT_TRUE(Calcular("000001"));
    const auto& p = e.DatosPago;
    SCOPED_TRACE(k.fracciona);
    EXPECT_EQ(p.FraccionaDeclarante, k.fraccion);
    EXPECT_EQ(p.ModalidadDeclarante, k.modalidad);
    EXPECT_EQ(p.DomiciliaDeclarante, k.domiciliacion);
    EXPECT_EQ(p.Domicilia2Declarante, 1);
    EXPECT_EQ(p.FraccionaConyuge, k.fraccion);
    EXPECT_EQ(p.ModalidadConyuge, k.modalidad);
    // A spouse without a bank keeps the plain domiciliation.
    EXPECT_EQ(p.DomiciliaConyuge, k.domiciliacion == 1 ? 2 : k.domiciliacion);
    EXPECT_EQ(p.Domicilia2Conyuge, 2);
  }
}

TEST_F(Contribuyentes, RegisterFieldsOfTheRun) {
  Registro("000001", 1980, "04");
  Cambiar("Discapacidad = 40, MinusvaliaPsiquica = 'Sí', CategoriaFamiliaNumerosa = 'E-Especial', Sexo = 'M-Mujer', "
          "CompensacionConyuges = 'Sí', ForzarImprimirPatrimonio = 'Sí', TributaPatrimonio = '2-Por obligación "
          "personal', NormativaEstatal = 'No', AplicaDedConyugeDiscapa = 'Sí'",
          {});
  ASSERT_TRUE(Calcular("000001"));
  EXPECT_EQ(e.DiscapacidadDeclarante, 40);
  EXPECT_TRUE(e.PsiquicaDeclarante);
  EXPECT_EQ(e.GradoFamiliaNumerosa, 2);
  EXPECT_TRUE(e.FamiliaNumerosaSinCaducidad);
  EXPECT_EQ(e.SexoDeclarante, "M");
  EXPECT_TRUE(e.CompensaConyuges);
  EXPECT_EQ(e.DatosPago.ImprimirPatrimonioDeclarante, 1);
  EXPECT_EQ(e.NifDeclarante, "11111111H");
  EXPECT_EQ(e.DedConyugeDiscapaDeclarante, "Sí");
  EXPECT_EQ(e.EstadoCivilDeclarante, "C");
  EXPECT_TRUE(e.PatrimonioColumnaDeclarante);
  EXPECT_TRUE(e.PatrimonioColumnaConyuge);
  EXPECT_EQ(Caja("A ", casilla::COMUNIDAD_PATRIMONIO), 20_eur);
  EXPECT_EQ(Caja("A ", casilla::COMUNIDAD_PATRIMONIO_ELEGIDA), 4_eur);
  EXPECT_EQ(Caja("A ", casilla::CODIGO_PATRIMONIO), 2_eur);
  EXPECT_EQ(Caja("A ", casilla::DED_DISCAPACIDAD_BALEARES_FAMILIA), 165_eur);  // psychic disability of 40 %
  EXPECT_EQ(Caja("A ", casilla::RES_MIN_DISCAPACIDAD), 3000_eur);
  EXPECT_EQ(Caja("A ", casilla::RES_MIN_DISCAPACIDAD_AUT), 3300_eur);

  Cambiar("CategoriaFamiliaNumerosa = 'G', TributaPatrimonio = '0', FechaCaducidadFamiliaNumerosa = ?",
          {QDate(2030, 6, 30)});
  ASSERT_TRUE(Calcular("000001"));
  EXPECT_FALSE(e.FamiliaNumerosaSinCaducidad);
  EXPECT_EQ(e.GradoFamiliaNumerosa, 0);  // a one-character category counts as none
  EXPECT_FALSE(e.PatrimonioColumnaDeclarante);
}

// A taxpayer's later passes take his register columns as his first pass read them, while the
// register stays on his row; once it has left the row (moved off it, or closed and opened again
// on the table's first row, another taxpayer's), the next pass seeks his row and reads it afresh.
TEST_F(Contribuyentes, ALaterPassReadsTheRegisterRowAgainOnceItWasLeft) {
  Registro("000000", 1970, "04");
  Cambiar("NIF = '00000000T'", {}, "000000");
  Registro("000001", 1980, "04");
  Trabajo("000001", "13116");
  for (const bool cerrar : {false, true}) {
    SCOPED_TRACE(cerrar ? "closed" : "moved off");
    Cambiar("NIF = '11111111H', Discapacidad = 0, FechaNacimiento = ?", {QDate(1980, 1, 1)});
    int pasadas = 0;
    std::vector<QString> nifs;
    std::vector<int> edades;
    c.pasos.LeerRendimientosTrabajo = [&](Calculo& k, const FilaDatos&, const QString&, const QString&, int&) {
      nifs.push_back(k.e.NifDeclarante);
      edades.push_back(k.e.EdadDeclarante);
      if (++pasadas != 1) return;
      Cambiar("NIF = '33333333P', Discapacidad = 40, FechaNacimiento = ?", {QDate(1950, 1, 1)});
      if (cerrar) {
        k.RsContribuyentes.Close();
      } else {
        k.RsContribuyentes.MoveLast();
        k.RsContribuyentes.MoveNext();
      }
    };
    ASSERT_TRUE(Calcular("000001"));
    ASSERT_GE(nifs.size(), 2u);
    EXPECT_EQ(nifs.front(), "11111111H");
    EXPECT_EQ(nifs.back(), "33333333P");
    EXPECT_EQ(e.DiscapacidadDeclarante, 40);
    EXPECT_EQ(edades.back() - edades.front(), 30);
  }
}

TEST_F(Contribuyentes, SpouseReading) {
  Registro("000001", 1980, "09", "C-Conjunta", "S-Soltero");
  Conyuge("01/01/1982");
  c.BDRenta.Execute("UPDATE MiembrosUF SET Discapacidad = 70, Sexo = 'H-Hombre', TributaPatrimonio = '1', "
                    "ImprimePatrimonio = 'Sí'");
  ASSERT_TRUE(Calcular("000001"));
  EXPECT_EQ(e.AvisoCalculo, "ATENCIÓN - Ha informado un conyuge cuando el estado civil es S-Soltero");
  EXPECT_EQ(e.DiscapacidadConyuge, 70);
  EXPECT_EQ(e.SexoConyuge, "H");
  EXPECT_TRUE(e.PatrimonioAlgunMiembro);
  EXPECT_FALSE(e.PatrimonioColumnaConyuge);  // only the declarant's choice opens the columns
  EXPECT_EQ(e.DatosPago.ImprimirPatrimonioConyuge, 1);
  EXPECT_EQ(Caja("  ", casilla::RES_MIN_DISCAPACIDAD), 12000_eur);
  EXPECT_EQ(Caja("B ", casilla::RES_MIN_DISCAPACIDAD), 12000_eur);
  EXPECT_EQ(Caja("A ", casilla::RES_MIN_DISCAPACIDAD), 0_eur);

  // A widow whose spouse died in the year: no warning and no spouse's row.
  Cambiar("EstadoCivil = 'V-Viudo'", {});
  c.BDRenta.Execute("UPDATE MiembrosUF SET FechaFallecimiento = '10/05/2022'");
  ASSERT_TRUE(Calcular("000001"));
  EXPECT_EQ(e.AvisoCalculo, "");
  EXPECT_FALSE(e.HayConyuge);
  EXPECT_EQ(Filas("Resultados"), 2);
  EXPECT_EQ(Caja("  ", casilla::RES_MIN_DISCAPACIDAD), 0_eur);
  EXPECT_EQ(Caja("  ", casilla::RED_TRIBUTACION_CONJUNTA), 2150_eur);
}

// A recalculation writes the stored rows over where they stand: what it leaves, value and kind
// of every column, is what a calculation over no stored rows leaves, whether its rows come out
// the same, changed or fewer, and another key's rows stay as they were.
TEST_F(Contribuyentes, ARecalculationLeavesWhatACalculationOverNoRowsStores) {
  Registro("000001", 1980);
  Registro("000002", 1975, "01", "I-Individual", "S-Soltero");
  Conyuge("01/01/1982");
  Trabajo("000001", "12000");
  const auto volcado = [&] {
    QStringList filas;
    auto rs = c.BDTemporal.OpenRecordset("SELECT * FROM Resultados ORDER BY ClaveRenta, Persona", jet::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
      QString fila;
      for (int i = 0; i < rs.Fields().Count(); ++i) {
        const jet::Valor v = rs.Field(i);
        const QString valor = v.clase() == jet::Valor::Clase::Binario
                                  ? QCryptographicHash::hash(v.AsBytes(), QCryptographicHash::Sha1).toHex()
                                  : v.Texto();
        fila += QString("%1:%2|").arg(int(v.clase())).arg(valor);
      }
      filas << fila;
    }
    return filas;
  };
  const auto sobreNada = [&] {
    c.BDTemporal.Execute("DELETE * FROM Resultados");
    EXPECT_TRUE(Calcular("000001|000002"));
    return volcado();
  };
  ASSERT_TRUE(Calcular("000001|000002"));
  const QStringList primera = volcado();
  ASSERT_EQ(primera.size(), 4);
  ASSERT_TRUE(Calcular("000001|000002"));
  EXPECT_EQ(volcado(), primera);

  c.BDRenta.Execute("UPDATE [Rendimientos Trabajo] SET Ingresos = 15000");
  ASSERT_TRUE(Calcular("000001"));
  const QStringList cambiadas = volcado();
  EXPECT_NE(cambiadas, primera);
  EXPECT_EQ(cambiadas.last(), primera.last());  // 000002's row
  EXPECT_EQ(Caja("A ", casilla::TRAB_RDTO_NETO), 15000_eur);
  EXPECT_EQ(cambiadas, sobreNada());

  // The spouse died in the year: no spouse's row, and the joint row without the spouse's image.
  Cambiar("EstadoCivil = 'V-Viudo'", {});
  c.BDRenta.Execute("UPDATE MiembrosUF SET FechaFallecimiento = '10/05/2022'");
  ASSERT_TRUE(Calcular("000001|000002"));
  const QStringList viudo = volcado();
  EXPECT_EQ(viudo.size(), 3);
  EXPECT_EQ(viudo, sobreNada());
}

TEST_F(Contribuyentes, AKeyWithoutSpouseKeepsNoDisabilityOfThePreviousKeysSpouse) {
  Registro("000001", 1980);
  Registro("000002", 1980, "01", "I-Individual", "S-Soltero");
  Conyuge("01/01/1982");
  c.BDRenta.Execute("UPDATE MiembrosUF SET Discapacidad = 70, MinusvaliaPsiquica = 'Sí'");
  ASSERT_TRUE(Calcular("000001"));
  EXPECT_EQ(e.DiscapacidadConyuge, 70);
  ASSERT_TRUE(Calcular("000002"));
  EXPECT_FALSE(e.HayConyuge);
  EXPECT_EQ(e.DiscapacidadConyuge, 0);
  EXPECT_FALSE(e.PsiquicaConyuge);
}

TEST_F(Contribuyentes, SecondDisabledSpouseDeductionBecomesASheet) {
  Registro("000001", 1980);
  Conyuge("01/01/1982");
  c.pasos.DeduccionesFamiliaContribuyente = [](Calculo& k, int col, const QString& persona, const QString&, int) {
    if (persona == "C" && col == 0) {
      k.e.Casillas(casilla::DISCAPACITADO_CONTADOR, Casillas::kColumnaTrabajo) = 999;
      k.e.Casillas(casilla::DCD_DEDUCCION, Casillas::kColumnaTrabajo) = 1200;
    }
  };
  ASSERT_TRUE(Calcular("000001"));
  auto rs = c.BDTemporal.OpenRecordset("SELECT * FROM OtrosResultados WHERE ClaveRenta = ?", jet::dbOpenSnapshot, 0,
                                       {QString("000001")});
  ASSERT_EQ(rs.RecordCount(), 1);
  EXPECT_EQ(rs.Field("Campo1").AsInt(), 143);
  EXPECT_EQ(rs.Field("Casilla1").AsInt(), 2008);
  EXPECT_EQ(rs.Field("Cantidad1").AsCurrency(), 999_eur);
  EXPECT_EQ(rs.Field("Casilla2").AsInt(), 2326);
  EXPECT_TRUE(rs.Field("Casilla3").EsNulo());
  EXPECT_EQ(Caja("  ", casilla::HOJAS_CLASE_143), 1_eur);
  EXPECT_EQ(Caja("  ", casilla::HOJA_CLASE), 0_eur);
}

// The sheets a recalculation gives again unchanged stay where they stand (their counters
// kept); once one differs, or some are added or dropped, the key's sheets end as a calculation
// over no stored sheets leaves them, in that order, and the other key's stay as they were.
TEST_F(Contribuyentes, ARecalculationLeavesUnchangedSheetsWhereTheyStand) {
  Registro("000001", 1980);
  Registro("000002", 1975, "01", "I-Individual", "S-Soltero");
  Conyuge("01/01/1982");
  // Each key's sheets of kind 13 (their range from boxes 1 and 2 of the work column): Campo1
  // and the boxes with their amounts.
  struct Hoja {
    int campo1;
    std::vector<std::pair<int, int>> cajas;
  };
  std::map<QString, std::vector<Hoja>> hojas;
  c.pasos.DeduccionesFamiliaContribuyente = [&hojas](Calculo& k, int col, const QString& persona, const QString&, int) {
    if (persona != "D" || col != 0) return;
    const QString codigo = k.RsContribuyentes.Field("Codigo").Texto();
    auto& C = k.e.Casillas;
    const int t = Casillas::kColumnaTrabajo;
    for (const Hoja& h : hojas[codigo]) {
      C(casilla::HOJA_CLASE, col) = 13;
      C(casilla::HOJA_CAMPO1, col) = h.campo1;
      C(casilla::HOJA_DESDE, t) = 2900;
      C(casilla::HOJA_HASTA, t) = 2910;
      for (const auto& [caja, importe] : h.cajas) C(caja, t) = importe;
      EXPECT_TRUE(GrabarHojaAuxiliar(k, col, codigo));
      C.PonerACero(casilla::MARCA_NUMEROSA_GENERAL_CONJUNTA_ANDALUCIA, casilla::DED_TRASLADO_LABORAL_ASTURIAS, t);
      C(casilla::HOJA_CLASE, col) = C(casilla::HOJA_CAMPO1, col) = Currency();
    }
  };
  const auto volcado = [&](bool contadores) {
    QStringList filas;
    auto rs = c.BDTemporal.OpenRecordset(
        "SELECT * FROM OtrosResultados ORDER BY ClaveRenta, Persona, Campo1, Campo2, Contador", jet::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
      QString fila;
      for (int i = 0; i < rs.Fields().Count(); ++i)
        if (contadores || rs.Fields()[i].Name() != "Contador")
          fila += QString("%1:%2|").arg(int(rs.Field(i).clase())).arg(rs.Field(i).Texto());
      filas << fila;
    }
    return filas;
  };
  const auto sobreNada = [&] {
    c.BDTemporal.Execute("DELETE * FROM OtrosResultados");
    EXPECT_TRUE(Calcular("000001|000002"));
    return volcado(false);
  };
  hojas["000001"] = {
      {1, {{casilla::MARCA_NUMEROSA_GENERAL_CONJUNTA_ANDALUCIA, 5}}},
      {2, {{casilla::MARCA_NUMEROSA_GENERAL_INDIVIDUAL_ANDALUCIA, 7}, {casilla::VIVIENDA_RURAL_ASTURIAS, 9}}},
      {1, {{casilla::MARCA_NUMEROSA_ESPECIAL_CONJUNTA_ANDALUCIA, 3}}}};
  hojas["000002"] = {{4, {{casilla::MARCA_NUMEROSA_ESPECIAL_INDIVIDUAL_ANDALUCIA, 11}}}};
  ASSERT_TRUE(Calcular("000001|000002"));
  const QStringList primera = volcado(true);
  ASSERT_EQ(primera.size(), 4);
  ASSERT_TRUE(Calcular("000001|000002"));
  EXPECT_EQ(volcado(true), primera) << "rows rewritten";

  const auto casos = std::vector<std::vector<Hoja>>{
      {{1, {{casilla::MARCA_NUMEROSA_GENERAL_CONJUNTA_ANDALUCIA, 5}}},
       {2, {{casilla::MARCA_NUMEROSA_GENERAL_INDIVIDUAL_ANDALUCIA, 7}, {casilla::VIVIENDA_RURAL_ASTURIAS, 10}}},
       {1, {{casilla::MARCA_NUMEROSA_ESPECIAL_CONJUNTA_ANDALUCIA, 3}}}},  // the middle one changed
      {{1, {{casilla::MARCA_NUMEROSA_GENERAL_CONJUNTA_ANDALUCIA, 5}}},
       {2,
        {{casilla::MARCA_NUMEROSA_GENERAL_INDIVIDUAL_ANDALUCIA, 7},
         {casilla::VIVIENDA_RURAL_ASTURIAS, 10}}}},  // the last one dropped
      {{1, {{casilla::MARCA_NUMEROSA_GENERAL_CONJUNTA_ANDALUCIA, 5}}},
       {2, {{casilla::MARCA_NUMEROSA_GENERAL_INDIVIDUAL_ANDALUCIA, 7}, {casilla::VIVIENDA_RURAL_ASTURIAS, 10}}},
       {3, {{casilla::DED_TRASLADO_LABORAL_ASTURIAS, 1}}}},  // one added
      {{1, {{casilla::MARCA_NUMEROSA_GENERAL_CONJUNTA_ANDALUCIA, 5}}},
       {2, {{casilla::MARCA_NUMEROSA_GENERAL_INDIVIDUAL_ANDALUCIA, 7}}},
       {3, {{casilla::DED_TRASLADO_LABORAL_ASTURIAS, 1}}}},  // a pair dropped
      {{2, {{casilla::MARCA_NUMEROSA_GENERAL_INDIVIDUAL_ANDALUCIA, 7}}},
       {1, {{casilla::MARCA_NUMEROSA_GENERAL_CONJUNTA_ANDALUCIA, 5}}},
       {3, {{casilla::DED_TRASLADO_LABORAL_ASTURIAS, 1}}}},  // the order changed
      {},
  };
  for (std::size_t i = 0; i < casos.size(); ++i) {
    hojas["000001"] = casos[i];
    ASSERT_TRUE(Calcular("000001|000002"));
    const QStringList despues = volcado(false);
    EXPECT_EQ(int(despues.size()), int(casos[i].size()) + 1) << i;
    EXPECT_EQ(despues, sobreNada()) << i;
    ASSERT_TRUE(Calcular("000001"));
    EXPECT_EQ(volcado(false), despues) << i;
  }
}

}  // namespace
}  // namespace vex::prueba
