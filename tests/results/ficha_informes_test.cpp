// The reports of the taxpayer file: the frame every part shares, the values each part prints in
// reading order beside their captions, the grid they are laid out on, the regional parts and
// their colours, and the columns they name against the program's databases.
#include <gtest/gtest.h>

#include <QPrinter>

#include "platform/base/error.h"
#include "platform/print/impresora.h"
#include "platform/print/informe.h"
#include "results/ficha_informes.h"
#include "results/informes.h"
#include "shell/bases_datos.h"
#include "shell/colores.h"
#include "tests/support/bases_programa.h"
#include "tests/support/entorno.h"

namespace vex::prueba {
namespace {

const SeccionInforme& Detalle(const Informe& i) { return *i.Seccion(QLatin1String(Informe::kDetalle)); }

std::vector<const ControlInforme*> Campos(const Informe& i) {
  std::vector<const ControlInforme*> r;
  for (const ControlInforme& c : Detalle(i).controles)
    if (c.tipo == TipoControl::Campo) r.push_back(&c);
  return r;
}

QStringList Columnas(const Informe& i) {
  QStringList r;
  for (const ControlInforme* c : Campos(i)) r << c->columna;
  return r;
}

// The caption of a value: the label on its line whose right edge is nearest left of it.
QString RotuloDe(const Informe& i, const QString& columna) {
  const ControlInforme* campo = nullptr;
  for (const ControlInforme* c : Campos(i))
    if (c->columna == columna) campo = c;
  if (!campo) return "<no value>";
  const ControlInforme* mejor = nullptr;
  for (const ControlInforme& c : Detalle(i).controles)
    if (c.tipo == TipoControl::Etiqueta && c.rect.top() == campo->rect.top() && c.rect.right() < campo->rect.left() &&
        (!mejor || c.rect.right() > mejor->rect.right()))
      mejor = &c;
  return mejor ? mejor->texto : "<no caption>";
}

TEST(InformesFicha, ThirtyFourReportsTheCoverFirst) {
  const QStringList nombres = NombresInformesFicha();
  ASSERT_EQ(nombres.size(), 34);
  EXPECT_EQ(nombres.front(), "FPortada");
  EXPECT_EQ(nombres[1], "FContribuyentes");
  EXPECT_EQ(nombres[14], "FPendientes");
  EXPECT_EQ(nombres.back(), "FDedAuto19");
  const std::pair<const char*, const char*> comandos[] = {
      {"FPortada", "Contribuyentes"}, {"FContribuyentes", "Contribuyentes"}, {"FTransFiscal", "TransFiscal"},
      {"FGanancias", "Ganancias"},    {"fdedauto07", "DedAuto07"},           {"FDedAuto20", ""},
      {"FDedAuto", ""},               {"RptContribuyentes", ""}};
  for (const auto& [informe, comando] : comandos) EXPECT_EQ(ComandoInformeFicha(informe), comando) << informe;
  EXPECT_THROW(InformeFicha("FDedAuto00"), Error);
  EXPECT_THROW(InformeFicha("FNinguno"), Error);
}

TEST(InformesFicha, EveryPartHasTheFrameTheCodeSets) {
  for (const QString& nombre : NombresInformesFicha().mid(1)) {
    const Informe inf = InformeFicha(nombre);
    SCOPED_TRACE(nombre.toStdString());
    EXPECT_EQ(inf.nombre, nombre);
    Informe copia = inf;
    const char* banner = nombre == "FContribuyentes" ? "Etiqueta10" : "Etiqueta4";
    const ControlInforme* b = copia.Control("Pagina", banner);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->texto, "Listado Ficha Contribuyentes - KWO");
    for (const char* c : {"LbTitulo", "Forma4", "LbCodigo"}) EXPECT_NE(copia.Control("Pagina", c), nullptr) << c;
    for (const char* c : {"Forma1", "Etiqueta9", "LbEmpresa"}) EXPECT_NE(copia.Control("PiePagina", c), nullptr) << c;
    EXPECT_EQ(copia.Control("PiePagina", "Etiqueta9")->texto, "%D");
    EXPECT_EQ(copia.Control("PiePagina", "LbEmpresa")->alineacion, Qt::AlignRight);
    // Banner above the title, the title above the rule, the rule above the code line.
    const int y4 = b->rect.top(), yt = copia.Control("Pagina", "LbTitulo")->rect.top(),
              yr = copia.Control("Pagina", "Forma4")->rect.top(), yc = copia.Control("Pagina", "LbCodigo")->rect.top();
    EXPECT_LT(y4, yt);
    EXPECT_LT(yt, yr);
    EXPECT_LT(yr, yc);
  }
}

TEST(InformesFicha, TitlesAndValueCountsInReadingOrder) {
  struct Caso {
    const char* informe;
    const char* titulo;
    int valores;
    const char* primero;
    const char* ultimo;
  } casos[] = {
      {"FContribuyentes", "Contribuyente", 54, "Nif", "Notas"},
      {"FMiembrosUF", "Miembros de la Unidad Familiar", 74, "Nif", "ImporteAnticipado"},
      {"FTrabajo", "Rendimientos del Trabajo", 27, "Perceptor", "PatrimonioProtegido"},
      {"FInmobiliario", "Capital Inmobiliario", 110, "Perceptor1", "ImporteMejora1RestoAcce"},
      {"FMobiliario", "Capital Mobiliario", 35, "Perceptor1", "ReduccionSeguro"},
      {"FDirecta", "Actividades Directas", 59, "TipoActividad", "PagosFraccionadosAtri"},
      {"FModulos", "Módulos Empresariales", 55, "Perceptor", "PagosFraccionadosAtri"},
      {"FAgrarias", "Agrícolas y Ganaderas", 98, "Perceptor", "FertiliGanNoEcoPorcino"},
      {"FTransFiscal", "Imputaciones de A.T.E. y U.T.E.", 24, "Perceptor", "DobleInternacional"},
      {"FGanancias", "Ganancias y Pérdidas", 65, "Perceptor1", "ImporteCobrar4"},
      {"FReducciones", "Reducciones de la Base", 19, "Perceptor", "NifOtroProgenitor"},
      {"FDedCuota", "Deducciones Generales", 57, "Perceptor1", "ExcesoEjerAnterior"},
      {"FOtrosDatos", "Otros Datos del Patrimonio", 25, "Perceptor1", "SituacionClave"},
      {"FPendientes", "Importes Pendientes", 57, "Perceptor1", "ImporteSustitutiva"},
      {"FDedAuto01", "Deducciones Autonómicas", 5 + 13, "Perceptor1", "AplicaMonoParentalAndalucia"},
      {"FDedAuto14", "Deducciones Autonómicas", 5, "Perceptor1", "Calcular"},
      {"FDedAuto16", "Deducciones Autonómicas", 5 + 23, "Perceptor1", "FamiliaresCOVIDRioja"},
      {"FDedAuto17", "Deducciones Autonómicas", 5 + 37, "Perceptor1", "AbonoCulturalValencia"},
  };
  for (const Caso& c : casos) {
    Informe inf = InformeFicha(c.informe);
    SCOPED_TRACE(c.informe);
    EXPECT_EQ(inf.Control("Pagina", "LbTitulo")->texto, QString::fromUtf8(c.titulo));
    const QStringList columnas = Columnas(inf);
    ASSERT_EQ(columnas.size(), c.valores);
    EXPECT_EQ(columnas.front(), c.primero);
    EXPECT_EQ(columnas.back(), c.ultimo);
  }
  // The regional parts start with the same five values.
  for (const char* n : {"FDedAuto05", "FDedAuto15", "FDedAuto19"})
    EXPECT_EQ(Columnas(InformeFicha(n)).mid(0, 5),
              QStringList({"Perceptor1", "Perceptor2", "Nif", "Descripcion", "Calcular"}))
        << n;
}

TEST(InformesFicha, CaptionsThatNameTheirValueOtherwiseThanItsColumn) {
  const std::tuple<const char*, const char*, const char*> casos[] = {
      {"FContribuyentes", "Poblacion", "Municipio"},
      {"FContribuyentes", "Municipio", "Población"},
      {"FMiembrosUF", "Poblacion", "Municipio"},
      {"FContribuyentes", "Discapacidad", "Grado minusvalía"},
      {"FContribuyentes", "TributacionIRPF", "Renta"},
      {"FContribuyentes", "vNom", "Apellidos y nombre"},
      {"FContribuyentes", "vNomRepre", "Apellidos y nombre"},
      {"FContribuyentes", "vPI", "Periodo"},
      {"FMiembrosUF", "vNom", "Nombre"},
      {"FMiembrosUF", "Perceptor", "Filiación"},
      {"FTrabajo", "Perceptor", "Titular"},
      {"FTrabajo", "vAEAT", "AEAT"},
      {"FTrabajo", "ClasesPasivas", "Red. discapacidad"},
      {"FMobiliario", "Perceptor1", "1r. Titular"},
      {"FMobiliario", "Perceptor2", "2º Titular"},
      {"FInmobiliario", "PorcentajeParticipacion", "% Renta"},
      {"FInmobiliario", "IBI", "Tributos"},
      {"FInmobiliario", "RedArrendamiento100", "Forzar reducción 60%"},
      {"FMobiliario", "GastosAdministracion", "Custodia"},
      {"FMobiliario", "RetencionEspecie", "Ingreso a cuenta"},
      {"FDirecta", "Modalidad", "Régimen"},
      {"FModulos", "NumDiasAct", "Días ejercicio actividad"},
      {"FGanancias", "Descripcion", "Entidad"},
      {"FGanancias", "Exencion50", "Transmisión vivienda con parentesco"},
      {"FTransFiscal", "PeriodoImpositivo", "Criterio I.Temporal"},
      {"FTransFiscal", "Retencion", "Ingresos a cuenta"},
      {"FPendientes", "ImporteSustitutiva", "Resultado anterior declaración"},
      {"FDedAuto09", "Perceptor1", "1r.Titular"},
      {"FDedAuto09", "Perceptor2", "2º Titular"},
      {"FDedAuto09", "Nif", "N.I.F."},
      {"FDedAuto09", "Descripcion", "Descripción"},
      {"FDedAuto09", "Calcular", "Cálculo"},
  };
  for (const auto& [informe, columna, rotulo] : casos)
    EXPECT_EQ(RotuloDe(InformeFicha(informe), columna), QString::fromUtf8(rotulo)) << informe << " " << columna;
}

TEST(InformesFicha, TheGroupHeadingsStandOverTheirValues) {
  const std::tuple<const char*, const char*, const char*> casos[] = {
      {"FContribuyentes", "Dirección", "TipoVia"},
      {"FContribuyentes", "Datos administrativos", "BancoIBAN2"},
      {"FContribuyentes", "Otros datos", "Telefono"},
      {"FContribuyentes", "Datos del representante", "RepresentanteNif"},
      {"FContribuyentes", "Notas", "Notas"},
      {"FTrabajo", "Retribuciones en especie", "ConceptoEspecie"},
  };
  for (const auto& [informe, encabezado, primera] : casos) {
    const Informe inf = InformeFicha(informe);
    const ControlInforme* e = nullptr;
    for (const ControlInforme& c : Detalle(inf).controles)
      if (c.tipo == TipoControl::Etiqueta && c.texto == QString::fromUtf8(encabezado) && c.fuente.negrita) e = &c;
    ASSERT_NE(e, nullptr) << encabezado;
    // Every value above the heading comes before its first value in reading order, every
    // value below after it.
    const QStringList columnas = Columnas(inf);
    const auto campos = Campos(inf);
    const int primero = int(columnas.indexOf(primera));
    for (int k = 0; k < int(campos.size()); ++k) {
      if (k < primero) EXPECT_LT(campos[k]->rect.top(), e->rect.top()) << encabezado << " " << columnas[k].toStdString();
      else EXPECT_GT(campos[k]->rect.top(), e->rect.top()) << encabezado << " " << columnas[k].toStdString();
    }
  }
}

TEST(InformesFicha, AmountsRightYesNoAndOneLetterCentredTextsLeft) {
  const std::tuple<const char*, const char*, Qt::Alignment, const char*> casos[] = {
      {"FTrabajo", "Ingresos", Qt::AlignRight, "#,##0.00;-#,##0.00;#"},
      {"FTrabajo", "Retencion", Qt::AlignRight, "#,##0.00;-#,##0.00;#"},
      {"FTrabajo", "Perceptor", Qt::AlignHCenter, ""},
      {"FTrabajo", "Calcular", Qt::AlignHCenter, ""},
      {"FTrabajo", "vAEAT", Qt::AlignHCenter, ""},
      {"FTrabajo", "EntidadPagadora", Qt::AlignLeft, ""},
      {"FContribuyentes", "FechaNacimiento", Qt::AlignHCenter, "dd/mm/yyyy"},
      {"FContribuyentes", "vNom", Qt::AlignLeft, ""},
      {"FDedAuto16", "HijosRioja", Qt::AlignRight, "#,##0.00;-#,##0.00;#"},
  };
  for (const auto& [informe, columna, alineacion, formato] : casos) {
    const Informe inf = InformeFicha(informe);
    for (const ControlInforme* c : Campos(inf))
      if (c->columna == columna) {
        EXPECT_EQ(c->alineacion, alineacion) << informe << " " << columna;
        EXPECT_EQ(c->formato, formato) << informe << " " << columna;
      }
  }
}

TEST(InformesFicha, TheGridKeepsEveryControlApartWithinTheWidthAndTheBandOnOnePage) {
  ImpresoraPrograma().setPageSize(QPageSize(QPageSize::A4));
  ImpresoraPrograma().setPageOrientation(QPageLayout::Portrait);
  const QSizeF hoja = ImprimibleTwips(ImpresoraPrograma());
  for (const QString& nombre : NombresInformesFicha().mid(1)) {
    SCOPED_TRACE(nombre.toStdString());
    const Informe inf = InformeFicha(nombre);
    const SeccionInforme& d = Detalle(inf);
    QStringList nombres;
    for (std::size_t a = 0; a < d.controles.size(); ++a) {
      const ControlInforme& c = d.controles[a];
      nombres << c.nombre.toLower();
      EXPECT_GE(c.rect.left(), 0) << c.nombre.toStdString();
      EXPECT_LE(c.rect.right(), inf.ancho) << c.nombre.toStdString();
      EXPECT_LE(c.rect.bottom(), d.alto) << c.nombre.toStdString();
      for (std::size_t b = a + 1; b < d.controles.size(); ++b)
        EXPECT_FALSE(c.rect.intersects(d.controles[b].rect)) << c.nombre.toStdString() << " " << d.controles[b].nombre.toStdString();
    }
    nombres.removeDuplicates();
    EXPECT_EQ(nombres.size(), qsizetype(d.controles.size())) << "names are unique";
    // A caption fits its label in the report's font.
    for (const ControlInforme& c : d.controles)
      if (c.tipo == TipoControl::Etiqueta && !c.fuente.negrita)
        EXPECT_LE(PaginaTwips::AnchoTexto(c.texto, c.fuente), c.rect.width()) << c.texto.toStdString();
    // One row is one page: no band is taller than the sheet holds, none is shrunk.
    TablaInforme una;
    una.NuevaFila();
    const Maquetacion m(inf, una, hoja);
    EXPECT_EQ(m.Paginas(), 1);
    EXPECT_DOUBLE_EQ(m.Escala(), 1.0);
  }
}

TEST(InformesFicha, RegionalPartsNameTheirOwnValuesByTheCommunityCode) {
  const Informe rioja = InformeFicha("FDedAuto16");
  QStringList propios;
  for (const ControlInforme& c : Detalle(rioja).controles)
    if (c.nombre.startsWith("Lb16") || c.nombre.startsWith("Tx16")) propios << c.nombre;
  EXPECT_EQ(propios.size(), 2 * 23);
  EXPECT_TRUE(propios.contains("Lb1601"));
  EXPECT_TRUE(propios.contains("Tx1601"));
  EXPECT_TRUE(propios.contains("Tx1623"));
  // The caption of each own value is its Lb twin.
  for (const ControlInforme* c : Campos(rioja))
    if (c->nombre.startsWith("Tx16")) {
      Informe copia = rioja;
      const ControlInforme* lb = copia.Control("Detalle", "Lb16" + c->nombre.mid(4));
      ASSERT_NE(lb, nullptr) << c->nombre.toStdString();
      EXPECT_EQ(lb->texto, RotuloDe(rioja, c->columna));
    }
  bool cabecera = false;
  for (const ControlInforme& c : Detalle(rioja).controles) cabecera = cabecera || c.texto == " L A   R I O J A ";
  EXPECT_TRUE(cabecera);

  const std::pair<int, const char*> avisos[] = {{14, "NAVARRA - SIN DEDUCCIONES AUTONOMICAS"},
                                                {15, "PAIS VASCO - SIN DEDUCCIONES AUTONOMICAS"},
                                                {18, "CEUTA - SIN DEDUCCIONES AUTONOMICAS"},
                                                {19, "MELILLA - SIN DEDUCCIONES AUTONOMICAS"}};
  for (const auto& [comunidad, aviso] : avisos) {
    Informe inf = InformeFicha(QString("FDedAuto%1").arg(comunidad));
    const ControlInforme* lb = inf.Control("Detalle", "Lb0000");
    ASSERT_NE(lb, nullptr) << comunidad;
    EXPECT_EQ(lb->texto, aviso);
  }
}

TEST(InformesFicha, CommunityNamesSpacedInCapitals) {
  const std::pair<int, const char*> casos[] = {{1, " A N D A L U C I A "},
                                               {8, " C A S T I L L A   Y   L E O N "},
                                               {16, " L A   R I O J A "},
                                               {19, " M E L I L L A "}};
  for (const auto& [c, espaciado] : casos) EXPECT_EQ(NombreEspaciado(NombreComunidadFicha(c)), espaciado) << c;
  for (int c : {0, 20, -1}) EXPECT_TRUE(NombreComunidadFicha(c).isEmpty()) << c;
  for (int c = 1; c <= 19; ++c) EXPECT_EQ(ComunidadSinDeducciones(c), c == 14 || c == 15 || c == 18 || c == 19) << c;
}

TEST(InformesFicha, TheColourRulesReachTheCommunitysOwnControlsOnly) {
  AsignaColorAPL(0);
  const long c3 = 4922369, c5 = 16052192;
  Informe rioja = InformeFicha("FDedAuto16");
  FormatearInforme(rioja, "16");
  EXPECT_EQ(ColorAWindows(rioja.Control("Detalle", "Lb1601")->colorTexto), c3);
  EXPECT_EQ(ColorAWindows(rioja.Control("Detalle", "Tx1601")->colorBorde), c5);
  EXPECT_EQ(ColorAWindows(rioja.Control("Detalle", "Text1")->colorBorde), c5);
  Informe sinRecolorear = InformeFicha("FDedAuto16");
  FormatearInforme(sinRecolorear, "##");
  EXPECT_NE(ColorAWindows(sinRecolorear.Control("Detalle", "Tx1601")->colorBorde), c5);
  // Every heading of a part takes the band colour, whatever its number.
  for (const char* n : {"FContribuyentes", "FInmobiliario", "FDedAuto16"}) {
    Informe inf = InformeFicha(n);
    FormatearInforme(inf, QString(n).endsWith("16") ? "16" : "##");
    int encabezados = 0;
    for (const ControlInforme& c : Detalle(inf).controles)
      if (c.tipo == TipoControl::Etiqueta && c.fuente.negrita) {
        ++encabezados;
        EXPECT_EQ(ColorAWindows(c.colorFondo), 15189672) << n << " " << c.texto.toStdString();
      }
    EXPECT_GE(encabezados, 1) << n;
  }
  Informe ceuta = InformeFicha("FDedAuto18");
  const QColor antes = ceuta.Control("Detalle", "Lb0000")->colorTexto;
  FormatearInforme(ceuta, "18");
  EXPECT_EQ(ceuta.Control("Detalle", "Lb0000")->colorTexto, antes);
  AsignaColorAPL(1);
}

TEST(InformesFicha, TheCoverHoldsItsTextsInTheReportHeader) {
  Informe p = InformeFicha("FPortada");
  for (const char* c : {"Forma1", "Forma2", "LbApli", "LbNombre", "LbCodigo", "LbEmpresa"})
    EXPECT_NE(p.Control("Informe", c), nullptr) << c;
  bool titulo = false;
  for (const ControlInforme& c : p.Seccion("Informe")->controles) titulo = titulo || c.texto == "FICHA del CONTRIBUYENTE ";
  EXPECT_TRUE(titulo);
  EXPECT_EQ(p.Control("PiePagina", "LbFecha")->texto, "VEX Profesionales     %D");
  // From top to bottom.
  EXPECT_LT(p.Control("Informe", "Forma2")->rect.top(), p.Control("Informe", "LbApli")->rect.top());
  EXPECT_LT(p.Control("Informe", "LbApli")->rect.top(), p.Control("Informe", "LbNombre")->rect.top());
  EXPECT_LT(p.Control("Informe", "LbNombre")->rect.top(), p.Control("Informe", "LbCodigo")->rect.top());
  EXPECT_LT(p.Control("Informe", "LbCodigo")->rect.top(), p.Control("Informe", "LbEmpresa")->rect.top());
}

class ColumnasFicha : public ConEntorno {
 protected:
  void SetUp() override {
    FijarEspacioBD(&ws);
    ASSERT_TRUE(AbrirBasesPrograma(entorno));
  }
  void TearDown() override {
    deKwo().CerrarTodos();
    CerrarBDs();
    FijarEspacioBD(nullptr);
  }
  jet::Workspace ws;
};

TEST_F(ColumnasFicha, EveryColumnAReportNamesIsInItsCommandsTable) {
  for (const QString& nombre : NombresInformesFicha().mid(1)) {
    ComandoInforme& c = deKwo().Comando(ComandoInformeFicha(nombre));
    c.Abrir("NADIE");
    const TablaInforme t = c.Datos();
    QStringList conocidas;
    for (const QString& col : t.Columnas()) conocidas << col.toLower();
    for (const QString& col : Columnas(InformeFicha(nombre)))
      EXPECT_TRUE(conocidas.contains(col.toLower())) << nombre.toStdString() << " " << col.toStdString();
    c.Cerrar();
  }
}

}  // namespace
}  // namespace vex::prueba
