// Pension contributions, loans, donations and the regional record; every code string the import
// writes is an item of its column's value list.
#include "agency/registros_df.h"

#include "editions/catalogo/catalogo.h"
#include "tests/agency/interpretacion_prueba.h"

namespace vex {
namespace {

using prueba::Importe13;
using prueba::LineaDF;
using Deducciones = prueba::ConInterpretacion;

QString Pp(const QString& clave, long long aportacion, long long empresa, const QString& nif = {}) {
  return LineaDF({{1, "2PP"}, {18, "PLAN DE PENSIONES DE LA EMPRESA UNO"}, {58, clave}, {61, Importe13(aportacion)},
                  {74, Importe13(empresa)}, {87, nif}});
}

TEST_F(Deducciones, PensionContributionsGoToWorkIncomeOrToTheReductionsByKey) {
  struct Caso {
    QString clave;
    long long aportacion, empresa;
    QString nif;
    const char *tabla, *entidad, *columna;
    Currency importe;
  } casos[] = {
      {"L00", 30000, 0, "", "Rendimientos Trabajo", "EntidadSeguros", "ContribucionesSeguros", Currency(300)},
      {"C03", 100, 20000, "", "Rendimientos Trabajo", "EntidadDecision", "DecisionTrabajador", Currency(200)},
      {"G01", 100, 0, "", "Rendimientos Trabajo", "EntidadPlanPension", "PlanesPensionEmpresarial", Currency(1)},
      {"C99", 0, 700, "", "Rendimientos Trabajo", "EntidadPlanPension", "PlanesPensionEmpresarial", Currency(7)},
      {"A02", 50000, 0, "", "Reducciones Base", "DescripcionEntidad", "AportacionPersonalEmpresa", Currency(500)},
      {"A02", 50000, 0, "12345678Z", "Reducciones Base", "DescripcionEntidad", "AportacionMinusvalido", Currency(500)},
      {"A01", 40000, 99900, "", "Reducciones Base", "DescripcionEntidad", "AportacionPersonal", Currency(400)},
  };
  QStringList lineas;
  for (const Caso& c : casos) lineas << Pp(c.clave, c.aportacion, c.empresa, c.nif);
  // Nothing to contribute: no row of either kind.
  lineas << Pp("L00", 0, 0) << Pp("A01", 0, 500) << Pp("J02", -100, 0);
  ASSERT_TRUE(Interpretar(lineas));
  std::map<QString, std::vector<prueba::FilaDF>> filas = {{"Rendimientos Trabajo", Filas("Rendimientos Trabajo")},
                                                         {"Reducciones Base", Filas("Reducciones Base")}};
  ASSERT_EQ(filas["Rendimientos Trabajo"].size(), 4u);
  ASSERT_EQ(filas["Reducciones Base"].size(), 3u);
  std::map<QString, size_t> siguiente;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.clave.toStdString() + " " + c.nif.toStdString());
    const prueba::FilaDF& f = filas[c.tabla][siguiente[c.tabla]++];
    EXPECT_EQ(f.Texto("Perceptor"), kTitularDeclarante);
    EXPECT_EQ(f.Importe(c.columna), c.importe);
    const bool trabajo = QString(c.tabla) == "Rendimientos Trabajo";
    EXPECT_EQ(f.Texto(c.entidad), trabajo ? "PLAN DE PENSIONES DE LA EMPRESA UNO" : "PLAN DE PENSIONES DE LA EMPRES");
    if (trabajo) EXPECT_EQ(f.Texto("EntidadPagadora"), "PLAN DE PENSIONES DE LA EMPRESA UNO");
    if (!trabajo) EXPECT_EQ(f.Texto("NifMinusvalido"), c.nif);
  }
  EXPECT_EQ(interpretacion->Lineas().size(), 7);
  EXPECT_EQ(interpretacion->Lineas()[0],
            Linea('D', "Trabajo: aportación empresarial a planes pensión", "PLAN DE PENSIONES DE LA EMPRESA UNO"));
  EXPECT_EQ(interpretacion->Lineas()[4],
            Linea('D', "Reducciones base general: aportación a planes pensión", "PLAN DE PENSIONES DE LA EMPRESA UNO"));
  EXPECT_EQ(interpretacion->Ficheros(), QStringList({"Rendimientos Trabajo", "Reducciones Base"}));
}

QString Dn(const QString& descripcion, const QString& porcentaje, const QString& anterior = {}) {
  return LineaDF({{1, "2DN"}, {18, descripcion}, {67, Importe13(15000)}, {80, porcentaje}, {85, anterior}});
}

TEST_F(Deducciones, LoansDonationsAndTheCatalanRecord) {
  const QString phd = LineaDF({{1, "2PHD"}, {18, "BANCO HIPOTECARIO"}, {58, "PRESTAMO 1"}, {88, Importe13(100000)},
                               {101, Importe13(20000)}, {114, Importe13(5000)}});
  const QString cc = LineaDF({{1, "2CC"}, {9, "G08000000"}, {18, "OMNIUM"}, {68, "1001"}, {72, "0000003000"}});
  const QString ccOtro = LineaDF({{1, "2CC"}, {18, "OTRA"}, {68, "1002"}, {72, "0000003000"}});
  ASSERT_TRUE(Interpretar({Dn("PARTIDO POLITICO", "01000", "1"), Dn("partido politico", "00000"), Dn("FUNDACION", "00000"),
                           Dn("ONG", "03500"), phd, cc, ccOtro}));
  const auto filas = Filas("Deducciones Cuota");
  ASSERT_EQ(filas.size(), 5u);
  const char* clases[] = {"B-Donaciones a fundaciones(10%)", "P-Cuotas afiliación partidos politicos",
                          "D-Donaciones a entidades Ley 49/2002", "D-Donaciones a entidades Ley 49/2002"};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(filas[i].Texto("ClaseDeduccion"), clases[i]);
    EXPECT_EQ(filas[i].Importe("ImporteGasto"), Currency(150));
    EXPECT_EQ(filas[i].Texto("DonacionesEjerAnterior"), i == 0 ? "Sí" : "No");
    EXPECT_EQ(filas[i].Texto("Perceptor2"), ".");
  }
  EXPECT_EQ(filas[4].Texto("ClaseDeduccion"), "E-Vivienda habitual");
  EXPECT_EQ(filas[4].Texto("IdentificacionPrestamo"), "PRESTAMO 1");
  EXPECT_EQ(filas[4].Importe("Capital"), Currency(1050));
  EXPECT_EQ(filas[4].Importe("Intereses"), Currency(200));
  EXPECT_TRUE(estado.viviendaTraspasada);
  const auto catalanas = Filas("Autonomicas09");
  ASSERT_EQ(catalanas.size(), 1u);
  EXPECT_EQ(catalanas[0].Texto("NIF"), "G08000000");
  EXPECT_EQ(catalanas[0].Texto("Descripcion"), "OMNIUM");
  EXPECT_EQ(catalanas[0].Importe("DonacionLenguaCatalana"), Currency(30));
  EXPECT_EQ(interpretacion->Lineas().size(), 6);
  EXPECT_EQ(interpretacion->Lineas()[4], Linea('D', "Préstamos y créditos", "BANCO HIPOTECARIO"));
  EXPECT_EQ(interpretacion->Lineas()[5], Linea('D', "Deducción autonómica: fomento de la lengua catalana", "OMNIUM"));
  EXPECT_EQ(interpretacion->Ficheros(), QStringList({"Deducciones Cuota", "Autonomicas09"}));
}

TEST_F(Deducciones, WithoutALoanNoResidenceNotice) {
  ASSERT_TRUE(Interpretar({Dn("ONG", "00000")}));
  EXPECT_FALSE(estado.viviendaTraspasada);
}

// The codes of the list, from its items (display text and code alternating).
QStringList Codigos(const QString& items) {
  const QStringList partes = items.split(u'|');
  QStringList codigos;
  for (int i = 1; i < partes.size(); i += 2) codigos << partes[i];
  return codigos;
}

TEST_F(Deducciones, EveryCodeWrittenIsAnItemOfItsList) {
  QStringList lineas;
  for (const char* c : {"A01", "A07", "B01", "B04", "C01", "C02", "C03", "C04", "C05", "C06", "C13", "GAS", "Z99"})
    for (const char* t : {"2REA", "2REG"}) lineas << LineaDF({{1, t}, {18, "E"}, {107, c}, {111, "000000000000100"}});
  for (const char* t : {"2CB", "2LT", "2SG", "2RI"}) lineas << LineaDF({{1, t}, {18, "E"}});
  lineas << LineaDF({{1, "2TV"}, {135, "000000000100"}});
  for (const char* clase : {"UR", "RU"})
    for (const char* uso : {"H", "A", "O", "X"})
      for (const char* derecho : {"NP", "US", ""})
        for (const char* sitio : {"1", "2", "3", "4"})
          lineas << LineaDF({{1, "2UR"}, {9, "REF"}, {88, clase}, {90, "M"}, {119, derecho}, {121, "05000"},
                             {129, uso}, {131, sitio}});
  lineas << LineaDF({{1, "2AR"}, {9, "NIF"}, {58, "REF"}, {79, Importe13(100)}});
  for (const char* u : {"N", "U", ""})
    lineas << LineaDF({{1, "2EAB"}, {9, QString("B%1").arg(u)}, {58, "0500000"}, {78, "00000000100"}, {90, "1"}, {111, u}})
           << LineaDF({{1, "2EAB"}, {9, "B0"}, {58, "0500000"}, {90, "9"}, {111, u}});
  lineas << LineaDF({{1, "2EAE"}, {9, "B9"}, {65, "02"}});
  lineas << LineaDF({{1, "2FIE"}, {124, "000000000000100"}}) << LineaDF({{1, "2FIC"}, {156, "000000000000100"}});
  lineas << LineaDF({{1, "2DS"}, {123, "A"}}) << "2DS" << "2TVD" << "2RTB" << "2AY";
  for (const char* c : {"L00", "C03", "G01", "A02", "A01"}) lineas << Pp(c, 100, 0) << Pp(c, 100, 0, "NIF");
  lineas << Dn("PARTIDO POLITICO", "01000") << Dn("PARTIDO POLITICO", "00000") << Dn("X", "00000") << "2PHD";
  lineas << LineaDF({{1, "2CC"}, {68, "1001"}});
  ASSERT_TRUE(Interpretar(lineas, lineas));
  const CatalogoEdicion* catalogo = CatalogoEdicion::DeEjercicio(2022);
  ASSERT_NE(catalogo, nullptr);
  int vistos = 0;
  for (int indice : {1, 4, 5, 6, 8, 9, 12}) {
    const TablaTraspaso& t = FicherosTraspaso()[size_t(indice)];
    const auto filas = Filas(QString::fromUtf8(t.tabla));
    ASSERT_FALSE(filas.empty()) << t.tabla;
    // What a new row of the form holds before the import writes into it is the form's concern.
    const prueba::FilaDF nueva = Nueva(QString::fromUtf8(t.tabla), QString::fromUtf8(t.formulario));
    for (const CampoCatalogo& campo : catalogo->Campos(QString::fromUtf8(t.formulario))) {
      if (campo.lista.isEmpty()) continue;
      const QStringList codigos = Codigos(catalogo->ListaValores(campo.lista));
      for (const prueba::FilaDF& f : filas) {
        if (!f.columnas.count(campo.columna.toUpper())) continue;
        const QString valor = f.Texto(campo.columna);
        if (valor.isEmpty() || valor == nueva.Texto(campo.columna)) continue;
        ++vistos;
        EXPECT_TRUE(codigos.contains(valor)) << t.tabla << "." << campo.columna.toStdString() << " = "
                                             << valor.toStdString() << " is not an item of " << campo.lista.toStdString();
      }
    }
  }
  EXPECT_GT(vistos, 500);
}

}  // namespace
}  // namespace vex
