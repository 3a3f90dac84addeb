// The property form: its catalogue, the carry-forward of interest and repairs, the totals of
// the details, the depreciation, the field dependencies, the linked property and the checks.
#include "entry/sections/inmobiliario.h"

#include <QLabel>

#include "editions/catalogo/catalogo.h"
#include "entry/engine/busqueda.h"
#include "entry/engine/campos.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/listas.h"
#include "entry/engine/registro_mnt.h"
#include "entry/engine/validacion.h"
#include "platform/base/texto_es.h"
#include "platform/ui/controles.h"
#include "tests/entry/sections/seccion_prueba.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

const char kVA[] = "Vivienda arrendada (60% reducción)";
const char kLA[] = "Local / Vivienda arrendada sin reducción";

TEST(ArrastreInteresesReparaciones, AppliesTheOldestYearsFirstUpToTheRent) {
  struct Caso {
    const char* nombre;
    Currency ingresos, gastos;
    std::array<Currency, 4> pendientes;
    std::array<Currency, 4> aplicado;
    std::array<Currency, 3> resto;
    Currency futuro;
  };
  const Caso casos[] = {
      {"the worked example", 1000, 800, {200, 0, 600, 400}, {200, 0, 600, 200}, {0, 0, 200}, 800},
      {"no rent", 0, 800, {200, 0, 600, 400}, {0, 0, 0, 0}, {0, 600, 400}, 800},
      {"rent equal to the oldest", 200, 800, {200, 50, 600, 400}, {200, 0, 0, 0}, {50, 600, 400}, 800},
      {"rent above everything", 5000, 800, {200, 50, 600, 400}, {200, 50, 600, 400}, {0, 0, 0}, 0},
      {"this year's expenses partly covered", 1000, 800, {0, 0, 0, 700}, {0, 0, 0, 700}, {0, 0, 0}, 500},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const Arrastre a = CalcularArrastre(c.ingresos, c.gastos, c.pendientes);
    EXPECT_EQ(a.aplicado, c.aplicado);
    EXPECT_EQ(a.resto, c.resto);
    EXPECT_EQ(a.pendienteEjercicio, c.futuro);
  }
}

TEST(AmortizacionDeAccesorio, FollowsItsOwnRule) {
  DatosAccesorio d;
  d.catastral = 20000;
  d.construccion = 12000;
  d.adquisicion = 30000;
  d.gastos = 2000;
  d.mejorasAnteriores = 1000;
  // (30000 + 2000) x 0.6 + 1000 = 20200; 3 % = 606.
  ResultadoAmortizacion r = AmortizacionAccesorio(d, 0.03, 2022);
  EXPECT_EQ(r.base, Currency(20200));
  EXPECT_EQ(r.normal, Currency(606));
  d.dias = 73;  // a fifth of the year
  EXPECT_EQ(AmortizacionAccesorio(d, 0.03, 2022).normal, Currency::DesdeDouble(121.2));
  d.dias = 400;  // more than a year counts as none
  EXPECT_EQ(AmortizacionAccesorio(d, 0.03, 2022).normal, Currency(606));
  // The building's cadastral value above the cost is the base, the depreciation still capped.
  d = DatosAccesorio{};
  d.construccion = 100000;
  d.mejorasEjercicio = 1000;
  r = AmortizacionAccesorio(d, 0.03, 2022);
  EXPECT_EQ(r.base, Currency(100000));
  EXPECT_EQ(r.normal, Currency(1000));
  d.especial = 1;
  r = AmortizacionAccesorio(d, 0.03, 2022);
  EXPECT_EQ(r.base, Currency());
  EXPECT_EQ(r.normal, Currency());
}

// The property form whose detail dialogs a test may stand in for: the function given, when there
// is one, opens in their place.
class InmobiliarioAbierto : public Inmobiliario {
 public:
  using Detalle = std::function<void(int indice, Inmobiliario& formulario)>;
  InmobiliarioAbierto(PuertoMnt& mnt, PuertoInmobiliario* puerto, const Detalle& detalle)
      : Inmobiliario(mnt, puerto), detalle_(detalle) {}

 protected:
  void AbrirDetalle(int indice) override {
    if (detalle_) detalle_(indice, *this);
    else Inmobiliario::AbrirDetalle(indice);
  }

 private:
  const Detalle& detalle_;
};

class FormularioInmuebles : public prueba::BaseSeccion {
 protected:
  // An edition's additions as a test sets them: the COVID expenses while gastosCovid is set.
  struct Adiciones : PuertoInmobiliario {
    std::function<void(Inmobiliario&)> gastosCovid;
    bool GastosCovidDisponible() const override { return bool(gastosCovid); }
    void GastosCovid(Inmobiliario& f) override {
      if (gastosCovid) gastosCovid(f);
    }
  };
  void SetUp() override {
    BaseSeccion::SetUp();
    adicionesInmobiliario = &adiciones;
    puerto.secciones[2] = [this](PuertoMnt& p) { return std::make_unique<InmobiliarioAbierto>(p, &adiciones, detalle); };
  }
  Adiciones adiciones;
  // The detail dialogs' stand-in; none, the form's own dialogs.
  InmobiliarioAbierto::Detalle detalle;
  Inmobiliario& ConFila(const std::vector<std::pair<QString, QString>>& columnas = {}) {
    jet::Recordset rs = BDRenta.OpenRecordset("Capital Inmobiliario", jet::dbOpenTable);
    rs.AddNew();
    rs.SetField("Codigo", kCodigo);
    IniCamposRegistro(rs);
    for (const auto& c : columnas) rs.SetField(c.first, c.second);
    rs.Update();
    return static_cast<Inmobiliario&>(AbrirSeccion(2));
  }
  void Poner(std::initializer_list<std::pair<int, const char*>> textos) {
    for (const auto& [campo, texto] : textos) FijarTexto(C(campo), QString::fromUtf8(texto));
  }
  QString T(int i) { return C(i).text(); }
};

TEST_F(FormularioInmuebles, EveryFieldOfTheCatalogueBoundAndNoOther) {
  Inmobiliario& f = ConFila();
  EXPECT_EQ(f.windowTitle(), "Rendimientos del Capital Inmobiliario - Registros (1)");
  const QList<CampoCatalogo>& filas = CatalogoActual()->Campos("Inmobiliario");
  ASSERT_EQ(filas.size(), 199);
  ASSERT_EQ(CamposFormulario(f).size(), 199);
  for (const CampoCatalogo& fila : filas) {
    ASSERT_NE(f.Cmp(fila.indice), nullptr) << fila.indice;
    EXPECT_EQ(DataFieldCampo(*f.Cmp(fila.indice)), fila.columna);
  }
  EXPECT_EQ(f.Cmp(64), nullptr);
  EXPECT_EQ(f.Cmp(67), nullptr);
  EXPECT_TRUE(f.property("KeyPreview").toBool());
  EXPECT_TRUE(f.property("AutoRedraw").toBool());
  // Shown fields lie within the form; the dialogs' fields are there, hidden.
  for (int i : {0, 3, 18, 22, 33, 46, 61, 140})
    EXPECT_TRUE(f.rect().contains(C(i).geometry())) << i << " " << C(i).geometry().x() << "," << C(i).geometry().y() << " " << C(i).geometry().width() << "x" << C(i).geometry().height() << " in " << f.width() << "x" << f.height();
  for (int i : {62, 73, 102, 135, 200}) EXPECT_FALSE(C(i).isVisibleTo(&f)) << i;
}

// What a save derives of the row: which value its calculation uses, and the repair total into
// its detail.
TEST_F(FormularioInmuebles, TheColumnsASaveDerives) {
  const struct {
    const char* adquisicion;
    const char* comprobado;
    const char* catastral;
    const char* tipo;
    const char* reparacion;
    const char* primera;
    const char* utilizado;
    const char* primeraDespues;
  } casos[] = {
      {"100", "100", "50", "VH-Vivienda habitual", "0", "0", "V", "0"},
      {"200", "100", "50", "VH-Vivienda habitual", "0", "0", "P", "0"},
      {"100", "300", "50", "VH-Vivienda habitual", "0", "0", "A", "0"},
      {"100", "300", "500", "VH-Vivienda habitual", "0", "0", "V", "0"},
      {"900", "300", "50", "SO-Solar o finca en construcción", "300", "0", "C", "300"},
      {"0", "0", "0", "VH-Vivienda habitual", "300", "25", "V", "25"},
      {"0", "0", "0", "  ", "-5", "0", "V", "0"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE((c.adquisicion + QString("/") + c.comprobado + "/" + c.catastral + " " + c.tipo).toStdString());
    BDRenta.Execute("DELETE * FROM [Capital Inmobiliario]");
    BDRenta.Execute(
        "INSERT INTO [Capital Inmobiliario] (Codigo, ValorAdquisicion, ValorComprobado, ValorCatastral, TipoInmueble, "
        "GastosReparacion, GastosReparacionImporte1) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {kCodigo, c.adquisicion, c.comprobado, c.catastral, c.tipo, c.reparacion, c.primera});
    auto& f = static_cast<Inmobiliario&>(AbrirSeccion(2));
    PasosGrabar pasos({});
    f.Rs().Edit();
    f.GrabarDerivados(f.Rs(), pasos);
    f.Rs().Update();
    jet::Recordset rs = BDRenta.OpenRecordset("Capital Inmobiliario", jet::dbOpenTable);
    EXPECT_EQ(rs.Field("ValorUtilizado").Texto(), c.utilizado);
    EXPECT_EQ(rs.Field("GastosReparacionImporte1").Texto(), c.primeraDespues);
    seccion.reset();
  }
}

TEST_F(FormularioInmuebles, TheCovidExpensesOfAnEditionThatHasThem) {
  EXPECT_EQ(ConFila().Cmp(201), nullptr) << "this edition has none";
  seccion.reset();
  std::vector<QWidget*> abiertos;
  adiciones.gastosCovid = [&abiertos](Inmobiliario& f) { abiertos.push_back(&f); };
  BDRenta.Execute("DELETE FROM [Capital Inmobiliario]");
  Inmobiliario& f = ConFila();
  ASSERT_NE(f.Cmp(201), nullptr);
  ASSERT_NE(f.Cmp(202), nullptr);
  EXPECT_TRUE(C(201).isVisibleTo(&f));
  EXPECT_TRUE(f.rect().contains(C(201).geometry()));
  EXPECT_FALSE(C(202).isVisibleTo(&f)) << "the NIF is edited in the dialog only";
  const auto* rotulo = f.findChild<QLabel*>("LbCampo_201");
  ASSERT_NE(rotulo, nullptr);
  EXPECT_EQ(rotulo->text(), "Gastos COVID");
  for (int otro : {0, 3, 18, 31, 55})
    EXPECT_FALSE(C(otro).geometry().intersects(C(201).geometry())) << otro;
  Pulsar("ImCovid");
  adiciones.gastosCovid = nullptr;
  EXPECT_EQ(abiertos, std::vector<QWidget*>{&f});
}

TEST_F(FormularioInmuebles, ListsAndKeysOfTheCatalogue) {
  ConFila();
  const QString tipo = TagCampo(C(3)).mid(5);
  EXPECT_TRUE(tipo.startsWith("****15")) << tipo.toStdString();
  EXPECT_EQ(CodigoDeLista(tipo, "Vivienda habitual"), "VH-Vivienda habitual");
  for (int i : {5, 6}) {
    const QStringList partes = TagCampo(C(i)).mid(11).split('|');
    ASSERT_GE(partes.size(), 2) << i;
    EXPECT_EQ(partes[1], ".") << "the blank item first: " << i;
  }
  C(9).setFocus();
  QTest::keyClicks(&C(9), "19a7,55");
  EXPECT_EQ(T(9), "1975");
}

// A share of the whole, 100 %, is taken by the percentage fields; nothing above it.
TEST_F(FormularioInmuebles, APercentageTakesTheWholeAndNothingAboveIt) {
  const struct {
    int campo;
    const char* tecleado;
    const char* queda;  // shown once left
    const char* aviso;  // the refusal, none when taken
  } casos[] = {
      {4, "100", "100,00", nullptr},
      {4, "100,00", "100,00", nullptr},
      {4, "99,99", "99,99", nullptr},
      {4, "100.01", "12,00", "El valor 100.01 excede del máximo admitido en este campo (100,00)."},
      {4, "100,01", "12,00", "El valor 100,01 excede del máximo admitido en este campo (100,00)."},
      {4, "150", "12,00", "El valor 150 excede del máximo admitido en este campo (100,00)."},
      {35, "100", "100,00", nullptr},
      {35, "101", "12,00", "El valor 101 excede del máximo admitido en este campo (100,00)."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.campo) + " " + c.tecleado);
    Inmobiliario& f = ConFila({{"PorcentajeParticipacion", "12"}, {"PorcentajePatrimonio", "12"}});
    // A row that passes the checks.
    Poner({{0, "MAYOR 1"}, {29, "Inmueble con ref.catastral en Navarra"}, {8, "Propietario"}});
    C(c.campo).setFocus();
    C(c.campo).selectAll();
    QTest::keyClicks(&C(c.campo), c.tecleado);
    {
      prueba::Guion g;
      if (c.aviso) g.Mensaje(QString::fromUtf8(c.aviso) + "\nSe mantiene el valor anterior.");
      QTest::keyClick(&C(c.campo), Qt::Key_Tab);
      EXPECT_FALSE(g.Pendiente());
    }
    EXPECT_EQ(T(c.campo), c.queda);
    ASSERT_TRUE(RegGrabar(f, f.Rs()));
    const QString columna = c.campo == 4 ? "PorcentajeParticipacion" : "PorcentajePatrimonio";
    EXPECT_EQ(FormatoNumero(f.Rs().Field(columna).AsCurrency(), u"#,##0.00"), c.queda);
    seccion.reset();
    BDRenta.Execute("DELETE FROM [Capital Inmobiliario]");
  }
}

TEST_F(FormularioInmuebles, TheCarryForwardFollowsTheRentAndExpenses) {
  ConFila();
  Poner({{18, "1.000,00"}, {21, "300"}, {33, "500"}, {31, "200"}, {16, "0"}, {7, "600"}, {41, "400"}});
  const std::pair<int, const char*> esperados[] = {{45, "200,00"}, {44, "0,00"}, {43, "600,00"}, {42, "200,00"},
                                                   {49, "0,00"},   {48, "0,00"}, {47, "200,00"}, {46, "800,00"}};
  for (const auto& [campo, texto] : esperados) EXPECT_EQ(T(campo), texto) << campo;
  FijarTexto(C(18), "");
  for (int i : {45, 44, 43, 42}) EXPECT_EQ(T(i), "0,00") << i;
  EXPECT_EQ(T(49), "0,00");
  EXPECT_EQ(T(48), "600,00");
  EXPECT_EQ(T(47), "400,00");
  EXPECT_EQ(T(46), "800,00");
}

TEST_F(FormularioInmuebles, ShowingARowRecomputesNothing) {
  ConFila({{"IngresoIntegro", "1000"}, {"Intereses", "300"}, {"Pendiente2021", "400"}, {"Aplicado2021", "7"},
           {"PendienteEjercicio", "9"}, {"Amortizacion", "55"}});
  EXPECT_EQ(T(42), "7,00");
  EXPECT_EQ(T(46), "9,00");
  EXPECT_EQ(T(22), "0,00") << "the total of its parts, shown again";
  EXPECT_EQ(T(42), "7,00") << "the new total does not work the carry-forward out";
  FijarTexto(C(19), "10");  // a field the carry-forward listens to
  EXPECT_EQ(T(42), "400,00");
  EXPECT_EQ(T(46), "0,00");
}

TEST_F(FormularioInmuebles, TotalsOfTheDetails) {
  Inmobiliario& f = ConFila();
  Poner({{73, "100"}, {74, "200,5"}, {78, "1000"}});
  f.Total_GastosReparacion();
  EXPECT_EQ(T(33), "1.300,50");
  Poner({{18, "1000"}});
  EXPECT_EQ(T(46), "300,50") << "a new repair total works the carry-forward out";
  const struct {
    const char* clase;
    int total, detalle;
  } otros[] = {{"P", 40, 81}, {"C", 50, 87}, {"J", 51, 93}};
  for (const auto& o : otros) {
    FijarTexto(C(o.detalle), "12,34");
    f.Total_Otros(o.clase);
    EXPECT_EQ(T(o.total), "12,34") << o.clase;
  }
  FijarTexto(C(82), "abc");
  f.Total_Otros("P");
  EXPECT_EQ(T(40), "12,34") << "an unreadable amount keeps the total";
  Poner({{102, "100"}, {103, ""}, {101, "10"}, {114, ""}, {157, "1"}, {158, ""}, {183, ""}, {184, "0,5"}});
  FijarTexto(C(46), "");
  f.Total_Amortizacion();
  EXPECT_EQ(T(22), "111,50");
  EXPECT_EQ(T(103), "0");
  EXPECT_EQ(T(46), "300,50") << "a new depreciation total works the carry-forward out";
}

TEST_F(FormularioInmuebles, DepreciationOfTheProperty) {
  Inmobiliario& f = ConFila();
  Poner({{3, kVA}, {11, "100000"}, {98, "10000"}, {12, "50000"}, {15, "30000"}, {99, "5000"}, {60, "365"}});
  EXPECT_EQ(f.Amortizacion(10), Currency(2130));
  EXPECT_EQ(T(135), "71.000,00");
  EXPECT_EQ(T(102), "2.130,00");
  FijarTexto(C(60), "182");
  f.Amortizacion(10);
  EXPECT_EQ(T(102), "1.062,08");
  // An improvement of the year counts from its date; the full year keeps the earlier ones.
  Poner({{60, "365"}, {100, "10000"}, {115, "01-07-2022"}, {117, "10000"}});
  EXPECT_EQ(f.Amortizacion(10), Currency(2130));
  EXPECT_EQ(T(135), "81.000,00");
  EXPECT_EQ(T(102), "2.281,23");
  // The return works the same figure out of the same row's boxes (share 1).
  DatosAmortizacion d;
  d.dias = 365;
  d.catastral = 50000;
  d.construccion = 30000;
  d.adquisicion = 100000;
  d.gastos = 10000;
  d.mejorasAnteriores = 5000;
  d.mejorasEjercicio = 10000;
  d.mejoras[0] = {10000, QDate(2022, 7, 1)};
  EXPECT_EQ(FormatoNumero(AmortizacionPropiedad(d, 0.03, 2022, 1).Total(), u"#,##0.00"), "2.281,23");
  // The assessed value does not enter the building's share.
  FijarTexto(C(14), "90000");
  f.Amortizacion(10);
  EXPECT_EQ(T(102), "2.281,23");
  // The building's cadastral value above its cost: the base, the depreciation capped at the cost.
  Poner({{11, ""}, {98, ""}, {12, ""}, {14, ""}, {15, "100000"}, {99, ""}, {100, "1000"}, {115, ""}, {117, ""}});
  f.Amortizacion(10);
  EXPECT_EQ(T(135), "100.000,00");
  EXPECT_EQ(T(102), "1.000,00");
}

TEST_F(FormularioInmuebles, DepreciationOfAccessoryItemsAndOfTypesThatDoNotDepreciate) {
  Inmobiliario& f = ConFila();
  Poner({{3, kLA}, {108, "20000"}, {109, "12000"}, {110, "30000"}, {111, "2000"}, {112, "1000"}});
  EXPECT_EQ(f.Amortizacion(23), Currency(606));
  EXPECT_EQ(T(136), "20.200,00");
  EXPECT_EQ(T(101), "606,00");
  FijarTexto(C(114), "50");
  EXPECT_EQ(f.Amortizacion(23), Currency());
  EXPECT_EQ(T(101), "0,00");
  EXPECT_EQ(T(136), "0");
  EXPECT_EQ(f.Amortizacion(11), Currency()) << "no such item";
  // An empty type changes nothing; a home writes "0" into every base and depreciation.
  FijarTexto(C(3), "");
  Poner({{135, "5"}, {157, "7"}});
  f.Amortizacion(10);
  EXPECT_EQ(T(135), "5");
  FijarTexto(C(3), "Vivienda habitual");
  EXPECT_EQ(f.Amortizacion(10), Currency());
  for (int i : {135, 102, 136, 101, 156, 157, 182, 183}) EXPECT_EQ(T(i), "0") << i;
}

TEST_F(FormularioInmuebles, AnAttributionLocksTheSecondHolder) {
  ConFila();
  Poner({{6, "Cónyuge"}, {52, "B12345674"}});
  EXPECT_TRUE(C(6).isEnabled());
  FijarTexto(C(53), "25");
  EXPECT_FALSE(C(6).isEnabled());
  EXPECT_FALSE(Control("Lb_24").isEnabled());
  EXPECT_EQ(T(6), " ");
  FijarTexto(C(52), "");
  EXPECT_TRUE(C(6).isEnabled());
  EXPECT_TRUE(Control("Lb_24").isEnabled());
  EXPECT_EQ(T(6), " ") << "the old holder is not restored";
}

TEST_F(FormularioInmuebles, AnAccessoryItemNamesItsPropertyAndHasNoExpenses) {
  ConFila({{"InmuebleAccesorio", "Sí"}, {"ReferenciaCatastralAccesorio", "REF1"}});
  EXPECT_TRUE(C(61).isEnabled()) << "shown as stored";
  EXPECT_TRUE(Control("Im_0").isVisible());
  EXPECT_EQ(T(61), "REF1");
  std::vector<int> abiertos;
  detalle = [&abiertos](int i, Inmobiliario&) { abiertos.push_back(i); };
  for (int i = 0; i < 6; ++i) {
    prueba::Guion g;
    g.Mensaje("En un inmueble accesorio los gastos se deben informar en el inmueble principal.");
    Pulsar("ImSel_" + QString::number(i));
    EXPECT_FALSE(g.Pendiente()) << i;
  }
  EXPECT_TRUE(abiertos.empty());
  FijarTexto(C(34), "No");
  EXPECT_EQ(T(61), " ");
  EXPECT_FALSE(C(61).isEnabled());
  EXPECT_FALSE(Control("Lb_60").isEnabled());
  EXPECT_FALSE(Control("Im_0").isVisible());
  // Not an accessory: each picture opens its dialog with its field highlighted meanwhile.
  QColor durante;
  detalle = [&](int i, Inmobiliario& f) {
    abiertos.push_back(i);
    durante = ColorFondoDe(*f.Cmp(33));
  };
  const QColor antes = ColorFondoDe(C(33));
  Pulsar("ImSel_1");
  EXPECT_EQ(abiertos, std::vector<int>{1});
  EXPECT_NE(durante, antes);
  EXPECT_EQ(ColorFondoDe(C(33)), antes);
}

TEST_F(FormularioInmuebles, TheDepreciationPictureWarnsOnTypesThatAreNotLet) {
  ConFila();
  int abierto = 0;
  detalle = [&](int i, Inmobiliario&) { abierto += i == 3; };
  FijarTexto(C(3), "Vivienda habitual");
  {
    prueba::Guion g;
    g.Mensaje("ATENCIÓN!!!. La amortización solo se debe informar en inmuebles arrendados.");
    Pulsar("ImSel_3");
    EXPECT_FALSE(g.Pendiente());
  }
  EXPECT_EQ(abierto, 1) << "the dialog opens all the same";
  FijarTexto(C(3), kVA);
  prueba::Guion g;
  Pulsar("ImSel_3");
  EXPECT_TRUE(g.Vistas().empty());
  EXPECT_EQ(abierto, 2);
}

TEST_F(FormularioInmuebles, TheLinkedPropertyComesFromTheSearch) {
  FilaEn("Capital Inmobiliario", "ReferenciaCatastral", "REFPRINCIPAL");
  BDRenta.Execute("UPDATE [Capital Inmobiliario] SET TipoInmueble = 'VA-Vivienda arrendada (60% reducción)'");
  ConFila({{"InmuebleAccesorio", "Sí"}, {"ReferenciaCatastral", "REFGARAJE"},
           {"TipoInmueble", "LA-Local / Vivienda arrendada sin reducción"}});
  QString titulo;
  QStringList filas;
  puerto.buscar = [&](const Busqueda& b, jet::Recordset& rs) {
    titulo = b.titulo;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) filas << rs.Field("ReferenciaCatastral").AsString().trimmed();
    rs.MoveFirst();
    return ClaveBusqueda("InmobiliarioAcN", rs);
  };
  Pulsar("Im_0");
  EXPECT_EQ(titulo, "Búsqueda de Inmuebles vinculados");
  EXPECT_EQ(filas, QStringList{"REFPRINCIPAL"}) << "the let rows that are no accessory items";
  EXPECT_EQ(T(61), "REFPRINCIPAL");
}

class ReglasFormularioInmuebles : public FormularioInmuebles {
 protected:
  struct Caso {
    const char* nombre;
    std::vector<std::pair<int, const char*>> textos;
    QStringList hallazgos;
    int foco;
  };
  void Comprobar(const Caso& c) {
    SCOPED_TRACE(c.nombre);
    Inmobiliario& f = ConFila();
    // A row that passes: an address, a situation without a reference, an owner.
    Poner({{0, "MAYOR 1"}, {29, "Inmueble con ref.catastral en Navarra"}, {8, "Propietario"}});
    for (const auto& [campo, texto] : c.textos) FijarTexto(C(campo), QString::fromUtf8(texto));
    prueba::Guion g;
    if (!c.hallazgos.isEmpty()) g.Mensaje("Verificar los siguientes datos:\n\n=> " + c.hallazgos.join("\n=> ") + "\n");
    C(0).setFocus();
    EXPECT_EQ(RegValidar(f, 0), c.hallazgos.isEmpty());
    EXPECT_FALSE(g.Pendiente());
    if (!c.hallazgos.isEmpty()) EXPECT_EQ(Enfocado(), &C(c.foco));
    seccion.reset();
    BDRenta.Execute("DELETE FROM [Capital Inmobiliario]");
  }
};

TEST_F(ReglasFormularioInmuebles, TheChecksOfTheRow) {
  const QString ingresos = "En inmuebles arrendados debe informar algun importe de ingresos / gastos.";
  const Caso casos[] = {
      {"situation 3 without a reference passes", {}, {}, 0},
      {"no address", {{0, ""}}, {"Informar el domicilio."}, 0},
      {"no situation", {{29, ""}}, {"Informar la situación del inmueble."}, 29},
      {"situation 1 without a reference",
       {{29, "Inmueble con ref.catastral en España excepto P.Vasco o Navarra"}},
       {"Informar la referencia catastral."},
       17},
      {"a reference without its value", {{17, "REF"}}, {"Si existe referencia catastral debe informar su valor."}, 12},
      {"a reference without its value, leased", {{17, "REF"}, {8, "Arrendamiento"}}, {}, 0},
      {"repair details that do not add up",
       {{33, "900"}, {73, "600"}, {78, "400"}},
       {"Los gastos de Reparación (900,00) no coinciden con la suma de la Información adicional (1.000,00)."},
       33},
      {"repair details summing to 0", {{33, "900"}}, {}, 0},
      {"other details",
       {{40, "1"}, {81, "2"}, {50, "3"}, {88, "4"}, {51, "1.234,5"}, {91, "5"}},
       {"El importe de los Servicios Personales (1,00) no coincide con la suma de la Información adicional (2,00).",
        "Los gastos de Formalización del contrato (3,00) no coinciden con la suma de la Información adicional (4,00).",
        "Los gastos en Defensa Jurídica (1.234,50) no coinciden con la suma de la Información adicional (5,00)."},
       40},
      {"a let dwelling without contract and amounts",
       {{3, kVA}, {27, "12345678Z"}},
       {"Debe informar la fecha de contrato si el inmueble tiene derecho a la reducción del 60%.", ingresos},
       57},
      {"a let dwelling without the tenant",
       {{3, kVA}, {57, "01-01-2020"}, {18, "100"}},
       {"Para este tipo de inmueble debe informar el NIF del arrendatario"},
       27},
      {"premises with contract and tenant",
       {{3, kLA}, {57, "01-01-2020"}, {27, "12345678Z"}, {18, "100"}},
       {"No se debe informar la fecha de contrato cuando el inmueble no tiene derecho a la reducción del 60%.",
        "No se debe informar el NIF del arrendatario cuando el inmueble no tiene derecho a la reducción del 60%."},
       57},
      {"another property with income",
       {{3, "Otros inmuebles"}, {21, "5"}},
       {"En inmuebles NO arrendados no se debe informar ingresos / gastos."},
       18},
      {"an accessory item with a tenant",
       {{3, kVA}, {34, "Sí"}, {62, "12345678Z"}},
       {"Si el inmueble es accesorio no se debe informar el NIF del arrendatario"},
       27},
      {"a separated spouse's home without NIF",
       {{3, "Viv. residen hij./cónyuge en caso de separación"}},
       {"Para este tipo de inmueble debe informar el NIF del cónyuge"},
       27},
      {"withholdings and NIF of an attribution without a share",
       {{55, "10"}, {52, "B12345674"}, {54, "5"}},
       {"Los retenciones se deben informar en el apartado de Inmuebles arrendados.",
        "Solo se debe informar NIF si existe % de participación.",
        "Falta informar el % de participación en la tribución de rentas."},
       55},
      {"depreciation without acquisition value",
       {{3, kLA}, {18, "100"}, {22, "50"}},
       {"Falta informar el valor de adquisición si existen gastos de amortización."},
       11},
      {"depreciation of an inherited property", {{3, kLA}, {18, "100"}, {22, "50"}, {94, "Lucrativa"}}, {}, 0},
      {"an attribution of 100",
       {{53, "100"}, {52, "B12345674"}, {5, "Declarante"}},
       {"El porcentaje de participación en atribución de rentas ha de ser inferior a 100%."},
       53},
      {"an attribution without entity, holder, with rent and share",
       {{53, "50"}, {18, "10"}, {19, "1"}, {4, "50"}},
       {"En atribución de rentas se ha de informar el NIF de la entidad.",
        "En atribución de rentas se ha de informar un titular.",
        "Los ingresos se deben informar en el apartado atribución de rentas.",
        "Los retenciones se deben informar en el apartado atribución de rentas.",
        "En atribución de rentas no se debe informar % de renta."},
       52},
      {"a usufruct of a property assigned to an activity",
       {{3, "Afecto actividades económicas"}, {8, "Usufructuario"}, {53, "5"}, {52, "B12345674"}},
       {"Debe informar la descripción del bien para patrimonio", "Debe informar el % usufructo. ",
        "En inmuebles afectos actividades se debe informar un solo titular del bien.",
        "Si es un inmueble afecto no debe informar rendimientos de atribucion de rentas.",
        "En inmuebles afectos actividades se debe informar el contribuyente que realiza la actividad.",
        "En atribución de rentas se ha de informar un titular."},
       138},
  };
  for (const Caso& c : casos) Comprobar(c);
}

TEST_F(ReglasFormularioInmuebles, EmptyAmountsTheChecksReadBecomeZero) {
  Inmobiliario& f = ConFila();
  Poner({{0, "MAYOR 1"}, {29, "Inmueble con ref.catastral en Navarra"}, {8, "Propietario"}, {12, ""}, {54, ""}});
  EXPECT_TRUE(RegValidar(f, 0));
  EXPECT_EQ(T(12).trimmed(), "0");
  EXPECT_EQ(T(54).trimmed(), "0");
}

}  // namespace
}  // namespace vex
