/*
 * Shows the regional deductions of the taxpayer's autonomous community, with a frame of fields and
 * a table chosen by the community's code. The constructor builds the frames from Marcos() and
 * leaves them hidden. AbrirTablas() works in two passes: the first turns the code into autonomia_
 * and a table name, and the second, once PrimeraPresentacion() has set abrirTabla_, opens that
 * table. SelecionAutonomia() then shows the frame that goes with autonomia_ and places the panel
 * and the note around it. Focus on the frames' fields is handled here, because the browse button
 * has to move into the frame.
 */
#include "entry/sections/dedauto.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <algorithm>
#include <map>
#include <vector>

#include "editions/catalogo/catalogo.h"
#include "entry/engine/campos.h"
#include "entry/engine/edicion_campo.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/entrada_abierta.h"
#include "entry/engine/listas.h"
#include "platform/base/textos.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/colores.h"

namespace vex {

namespace {

// The common fields take two rows under the taxpayer title; the community frames are below them.
constexpr int kEntreFilas = 26, kMarcoArriba = 130;
// Inside a frame: the caption line, then columns of at most kFilasMarco rows.
constexpr int kFilasMarco = 14, kFilaMarco = 22, kAltoCampoMarco = 20, kTituloMarco = 20, kMargenMarco = 8, kPieMarco = 6,
              kEntreColumnas = 14;

struct MarcoComunidad {
  // Also the end of the frame's object name, FrAuto_ plus this number, by which Marco() finds it
  // again.
  int comunidad;
  const char* titulo;
  // The length decides the number of columns: up to 14 fields make one, 15 to 28 make two.
  std::vector<CampoRotulado> campos;
};

// The frames, by community, each with its fields in the order they show (columns downwards).
// Captions with "**" are counts the calculation works out from the family data when they are
// left empty: a typed count forces its own.
const std::vector<MarcoComunidad>& Marcos() {
  // The frames exist side by side in one form and their fields are found by number, so a number
  // must not be used twice, even where captions coincide: "Adopción internacional" is 47 in
  // Andalucía, 94 in Aragón and 83 in Asturias. Codes 14, 15, 18 and 19 have no entry, since
  // SelecionAutonomia() gives them the empty frame FrAuto_0.
  static const std::vector<MarcoComunidad> m = {
      {1,
       " A N D A L U C I A ",
       {{47, "Adopción internacional"},
        {74, "Donaciones ecológicas"},
        {76, "Alquiler vivienda jóvenes"},
        {77, "Vivienda jóvenes/protegida"},
        {162, "Vivienda protegida"},
        {78, "Inversión en acciones"},
        {79, "Nº de hijos"},
        {236, "Familia monoparental"},
        {141, "Ascend./descend. discapac."},
        {207, "Cónyuge discapacitado"},
        {132, "Asistencia discapacitados"},
        {143, "Ayuda doméstica (S.S.)"},
        {142, "Cuenta cotización S.S."}}},
      {2,
       " A R A G O N ",
       {{36, "** Hijos (3º y siguientes)"},
        {94, "Adopción internacional"},
        {41, "** Cuidado personas depend."},
        {180, "Hijo municipio < 10.000 h."},
        {175, "Libros de texto"},
        {176, "Becas y ayudas recibidas"},
        {177, "Hijos con libros de texto"},
        {119, "Donaciones ecológicas"},
        {137, "Vivienda víct. terrorismo"},
        {192, "Vivienda en núcleo rural"},
        {149, "Arrendamiento social"},
        {174, "Alquiler tras dación pago"},
        {163, "Acciones mercado altern."},
        {191, "Acciones nuevas entidades"},
        {181, "Inversión economía social"}}},
      {3,
       " P R I N C I P A D O   DE  A S T U R I A S ",
       {{48, "Alquiler vivienda (rural)"},
        {63, "Alquiler vivienda (urbana)"},
        {64, "Donación fincas rústicas"},
        {67, "Vivienda protegida"},
        {264, "Viv. protegida pend. 2021"},
        {68, "Viv. familiar discapacit."},
        {72, "Viv. contrib. discapacit."},
        {245, "Vivienda zona rural"},
        {70, "Acogimiento mayores 65"},
        {153, "Días de acogimiento"},
        {83, "Adopción internacional"},
        {145, "Hijos parto/adop. múltiple"},
        {211, "Familia monoparental"},
        {164, "Gestión forestal sostenible"},
        {270, "Inicio actividad rural"},
        {271, "Transporte público rural"},
        {272, "Hijos 2º o más (rural)"},
        {284, "Vehículo eléctrico"},
        {291, "Matrícula del vehículo"}}},
      {4,
       " I L L E S   B A L E A R S ",
       {{29, "** Discapacidad 33% a 65%"},
        {122, "** Discap. 65% o psíquica"},
        {133, "Hijos con idiomas"},
        {43, "Idiomas extraescolares"},
        {233, "Hijos estudios fuera isla"},
        {259, "Descend. acogidos < 6 años"},
        {260, "Días de acogimiento"},
        {42, "Mejora de la vivienda"},
        {194, "Alquiler (discapacidad)"},
        {235, "Alquiler por traslado"},
        {234, "Seguro impago alquiler"},
        {292, "Intereses del ejercicio"},
        {293, "Intereses ejerc. anterior"},
        {193, "Acciones nuevas entidades"},
        {212, "Donaciones investigación"},
        {213, "Mecenazgo cultural/cient."},
        {214, "Mecenazgo deportivo"},
        {215, "Donaciones lengua catalana"},
        {258, "Donac. tercer sector"},
        {240, "Subvenciones emergencias"}}},
      {5,
       " C A N A R I A S ",
       {{102, "Contribuyente"},
        {100, "Nº de hijos"},
        {101, "Nº de orden"},
        {104, "Discapacitados"},
        {103, "Familia monoparental"},
        {150, "Perceptor prestación paro"},
        {49, "Traslado entre islas"},
        {93, "Hijos estudios fuera isla"},
        {229, "Gastos de estudios"},
        {230, "Días acogimiento menores"},
        {232, "Gastos de enfermedad"},
        {61, "Alquiler vivienda habitual"},
        {237, "Alquiler tras dación pago"},
        {239, "Seguro de crédito alquiler"},
        {231, "Rehabilitación energética"},
        {62, "Gastos inmuebles protegidos"},
        {144, "Referencia catastral"},
        {99, "Donación metálico 1ª viv."},
        {65, "Donaciones ecológicas"},
        {66, "Donac. patrimonio histórico"},
        {156, "Donac. entidades culturales"},
        {226, "Donac. entes locales/univ."},
        {227, "Donac. entidades sin lucro"},
        {228, "Primera donación"},
        {51, "Nº de donatarios"},
        {52, "% de la donación"}}},
      {6,
       " C A N T A B R I A ",
       {{73, "Alquiler vivienda habitual"},
        {105, "Nº de familiares"},
        {120, "Acogimiento de menores"},
        {265, "Familia monoparental"},
        {199, "Gastos de enfermedad"},
        {106, "Obras de mejora vivienda"},
        {201, "Obras mejora pend. 2020-21"},
        {121, "Donaciones a fundaciones"},
        {166, "Acciones nuevas entidades"}}},
      {7,
       " C A S T I L L A   -   L A   M A N C H A ",
       {{31, "Hijos nacidos o adoptados"},
        {290, "Familia monoparental"},
        {30, "Enseñanza de idiomas"},
        {69, "Hijos matriculados"},
        {59, "Becas y ayudas recibidas"},
        {115, "Contribuyentes discapacit."},
        {116, "Ascend./descend. discapac."},
        {128, "Ascendientes"},
        {71, "Menores acogidos"},
        {138, "Mayores 65 acogidos"},
        {287, "Tipo de alquiler"},
        {139, "Alquiler < 36 años (15%)"},
        {146, "Alquiler < 36 años (20%)"},
        {160, "Otros alquileres vivienda"},
        {288, "Residencia zona rural"},
        {289, "Vivienda en zona rural"},
        {302, "Intereses 1ª vivienda"},
        {303, "Compensación inflación"},
        {307, "Año traslado residencia"},
        {50, "Aportaciones al Fondo CLM"},
        {196, "Donaciones investigación"}}},
      {8,
       " C A S T I L L A   y   L E Ó N ",
       {{3, "Familia numerosa"},
        {4, "Hijos nacidos o adoptados"},
        {35, "Nº de orden del hijo"},
        {171, "Hijos de parto múltiple"},
        {168, "Hijos con discapacidad"},
        {206, "Parto múltiple 2020-2021"},
        {170, "Adopción nacional"},
        {107, "Adopción internacional"},
        {80, "Cuidado de hijos menores"},
        {188, "Empleada de hogar"},
        {173, "Cuotas S.S. empleada hogar"},
        {95, "Residencia pública"},
        {205, "Ded. familiares pend. 2019"},
        {167, "Ded. familiares pend. 2020"},
        {216, "Ded. familiares pend. 2021"},
        {169, "Municipio < 5.000 hab."},
        {108, "Vivienda jóvenes rural"},
        {203, "Vivienda nueva construcción"},
        {204, "Fecha proyecto"},
        {123, "Alquiler jóvenes rural"},
        {124, "Alquiler jóvenes"},
        {28, "Rehabilitación p. alquiler"},
        {154, "Inst. ambientales/adapt."},
        {5, "Donac. fundaciones/patrim."},
        {6, "Inversión patrimonio cult."},
        {125, "Fomento emprendimiento"},
        {126, "Fomento investigación"},
        {269, "Movilidad sostenible"},
        {285, "Matrícula (movilidad)"}}},
      {9,
       " C A T A L U N Y A ",
       {{33, "Hijos nacidos o adoptados"},
        {96, "Contribuyente viudo"},
        {32, "Más de un pagador"},
        {81, "Alquiler vivienda habitual"},
        {140, "Rehabilitación vivienda"},
        {82, "Préstamos estudios doctor."},
        {19, "Donaciones lengua catalana"},
        {147, "Donac. investigación cient."},
        {148, "Donac. medio ambiente"},
        {155, "Acciones nuevas entidades"},
        {200, "Acciones entidades univ."}}},
      {10,
       " E X T R E M A D U R A ",
       {{53, "Vivienda jóvenes"},
        {218, "Vivienda jóvenes < 3.000 h."},
        {294, "Vivienda en zona rural"},
        {295, "Municipio < 3.000 hab."},
        {296, "Intereses vivienda jóvenes"},
        {208, "Alquiler vivienda habitual"},
        {197, "Alquiler vivienda rural"},
        {110, "Menores acogidos"},
        {117, "Días de acogimiento"},
        {179, "Hijos de parto múltiple"},
        {187, "Cuidado hijos hasta 14 años"},
        {114, "Familiares discapacitados"},
        {54, "Participaciones sociedades"}}},
      {11,
       " G A L I C I A ",
       {{8, "Hijos nacidos en el ejerc."},
        {57, "Nº de orden del hijo"},
        {58, "Hijos nacidos 2020 y 2021"},
        {130, "Su nº de orden"},
        {10, "Parto múltiple"},
        {209, "Municipio < 5.000 hab."},
        {9, "Cuidado hijos hasta 3 años"},
        {184, "Menores acogidos"},
        {185, "Días de acogimiento"},
        {111, "Ayuda terceras personas"},
        {86, "Alquiler vivienda jóvenes"},
        {112, "Nuevas tecnologías hogar"},
        {172, "Proyectos aldeas modelo"},
        {242, "Rehabilitación cascos hist."},
        {273, "Eficiencia energética"},
        {274, "Honorarios certificado"},
        {220, "Inst. de climatización"},
        {221, "Código de instalación"},
        {238, "Nº de certificado"},
        {134, "Creación nuevas empresas"},
        {182, "Acciones nuevas entidades"},
        {183, "Acciones cotizadas"},
        {243, "Empresas agrarias"},
        {219, "Donaciones investigación"},
        {244, "Ayudas incendios 2017"},
        {255, "Ayudas explosión Tui"},
        {275, "Deportistas alto nivel"}}},
      {12,
       " M A D R I D ",
       {{15, "Hijos nacidos en el ejerc."},
        {92, "Hijos nacidos 2020 y 2021"},
        {87, "Parto múltiple"},
        {84, "Adopción internacional"},
        {16, "Acogimiento de menores"},
        {46, "Acogim. mayores/discapac."},
        {257, "Cuidado hijos < 3 años"},
        {56, "Gastos educativos"},
        {186, "Tipo de gasto educativo"},
        {85, "Alquiler vivienda jóvenes"},
        {241, "Parado o cargas familiares"},
        {17, "Ingresos reducidos"},
        {158, "Autoempleo < 35 años"},
        {157, "Acciones nuevas entidades"},
        {159, "Acciones cotizadas (MAB)"},
        {256, "Donativos fund./clubes"}}},
      {13,
       " R E G I O N   DE  M U R C I A ",
       {{266, "Hijos nacidos en el ejerc."},
        {267, "Nº de orden del hijo"},
        {165, "Material escolar y libros"},
        {195, "Cuotas S.S. conciliación"},
        {276, "Cuenta cotización S.S."},
        {298, "Días trabajados (mujer)"},
        {18, "Vivienda jóvenes"},
        {297, "Alquiler vivienda habitual"},
        {37, "Energías renovables"},
        {38, "Ejercicio"},
        {135, "Dispositivos ahorro agua"},
        {20, "Donac. patrimonio histórico"},
        {88, "Donac. investig. biosanit."},
        {55, "Acciones mercado altern."},
        {198, "Acciones nuevas entidades"}}},
      {16,
       " L A   R I O J A ",
       {{39, "Nº de hijos"},
        {131, "Nº de orden"},
        {40, "Parto múltiple"},
        {306, "Meses hijos 0 a 3 años"},
        {75, "Escuelas infantiles (rural)"},
        {262, "Escuelas infantiles (resto)"},
        {223, "Días acogimiento menores"},
        {278, "Cuidado familiares COVID"},
        {11, "Vivienda jóvenes"},
        {253, "Inversión vivienda jóvenes"},
        {12, "2ª vivienda medio rural"},
        {202, "Vivienda pequeños munic."},
        {152, "Código de municipio"},
        {151, "Rehabilitación vivienda"},
        {189, "Rehab. viv. discapacitados"},
        {277, "Alquiler < 36 años"},
        {248, "Viviendas alquiladas jóv."},
        {249, "Internet jóvenes"},
        {250, "Porcentaje incrementado"},
        {251, "Luz y gas jóvenes emancip."},
        {252, "Tipo de gasto suministro"},
        {246, "Vehículos eléctricos"},
        {247, "Bicicletas eléctricas"},
        {190, "Bicicletas nuevas"},
        {304, "Donac. patrimonio histórico"},
        {305, "Donac. empresas culturales"}}},
      {17,
       " C O M U N I T A T   V A L E N C I A N A ",
       {{25, "Hijos nacidos en el ejerc."},
        {129, "Hijos nacidos 2020 y 2021"},
        {60, "Nacim./adop. múltiple"},
        {161, "Dos o más descendientes"},
        {217, "Fam. numerosa/monoparental"},
        {113, "Hijos en guardería"},
        {44, "Guardería y primer ciclo"},
        {263, "Días guardería (< 365)"},
        {109, "Hijos material escolar"},
        {97, "Días en paro (máx. 365)"},
        {136, "Conciliación trabajo/fam."},
        {281, "Meses de cotización"},
        {21, "Contribuyentes discapacit."},
        {127, "Ascendientes"},
        {301, "Tratamientos fertilidad"},
        {22, "1ª vivienda jóvenes"},
        {91, "1ª viv. discapacitados"},
        {23, "Ayudas adquisición viv."},
        {26, "Intereses del ejercicio"},
        {299, "Intereses ejerc. anterior"},
        {300, "Fecha del préstamo"},
        {45, "Alquiler vivienda habitual"},
        {282, "Días arrendados"},
        {89, "Alquiler por actividad"},
        {283, "Días arrendados actividad"},
        {225, "Rentas bajo precio ref."},
        {222, "Riesgo despoblamiento"},
        {210, "Obras mejora 2014 y 2015"},
        {224, "Obras mejora del período"},
        {7, "Energías renovables"},
        {118, "Instalación en vivienda"},
        {261, "Año inversión renovables"},
        {280, "Precio vehículo nuevo"},
        {286, "Tipo de vehículo nuevo"},
        {268, "Abono cultural"},
        {279, "Ayudas trabajadores ERTE"},
        {13, "Donación bienes culturales"},
        {14, "Donac. conservación patr."},
        {27, "Otras donaciones"},
        {24, "Donaciones ecológicas"},
        {98, "Donac. lengua valenciana"},
        {254, "Donaciones/comodatos otros"}}},
  };
  return m;
}

// The width a field of that type code needs (pixels).
int AnchoPorTipo(const QString& tipo) {
  // An empty type code gives a null letter and n = 0, so it ends in the default branch with 60
  // pixels.
  const QChar letra = tipo.isEmpty() ? QChar() : tipo.at(0);
  // Reads up to two characters after the letter. If they are not a number, toInt() gives 0 and the
  // branches that use n return their smallest width.
  const int n = tipo.mid(1, 2).toInt();
  switch (letra.toLatin1()) {
    case 'D':
    case 'S': return n >= 5 ? 86 : 44;
    case 'n':
    // Eight pixels per unit of n plus a fixed 20: n = 8 gives 84.
    case 'N': return 20 + 8 * n;
    case 'L': return tipo.startsWith(QLatin1String("LA2")) ? 44 : 110;
    case 'F': return 84;
    // n = 10 gives 82; n = 3 would give 33 and is raised to 60; n = 30 would give 222 and is cut
    // to 160.
    default: return std::clamp(12 + 7 * n, 60, 160);
  }
}

// The width of each field of the form: by its type, a list field as wide as its longest item.
std::map<int, int> AnchosDedAuto(const QFontMetrics& fm) {
  // Keyed by field number. Without a current catalogue it stays empty, and the constructor falls
  // back on its default width.
  std::map<int, int> anchos;
  const CatalogoEdicion* c = CatalogoActual();
  if (!c) return anchos;
  for (const CampoCatalogo& fila : c->Campos(QStringLiteral("DedAuto"))) {
    int ancho = AnchoPorTipo(fila.tipo);
    if (!fila.lista.isEmpty()) {
      const QStringList partes = ListaValores(fila.lista).split(QLatin1Char('|'));
      // The list arrives as parts separated by "|", and the step of 2 measures those at even
      // positions: in "A|1|B|2" they are A and B. The type's width remains the minimum, and a text
      // adds 16 pixels to its own length.
      for (int k = 0; k < partes.size(); k += 2) ancho = std::max(ancho, fm.horizontalAdvance(partes[k]) + 16);
    }
    anchos[fila.indice] = ancho;
  }
  return anchos;
}

// A community code of the register's taxpayer form that names a table: 1 to 20 in two digits;
// empty for anything else.
QString ComunidadDeTabla(const QString& texto) {
  const QString t = Recortar(texto);
  bool ok = false;
  const int n = t.toInt(&ok);
  // The digit test is needed because toInt() accepts a sign: "+7" converts to 7 but is turned away
  // here, as are "0", "21" and "7a".
  if (t.isEmpty() || !ok || n < 1 || n > 20 || !std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }))
    return {};
  // "9" and "09" both give "09", so the table name does not depend on how the code was typed.
  return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

}  // namespace

// Creates the controls of the communities in Marcos() once, so that choosing one later comes down
// to showing its frame. Field widths are worked out before the frames, because the size of a frame
// is the sum of its columns.
DedAuto::DedAuto(PuertoMnt& puerto, QWidget* padre) : FormularioSeccionMnt(puerto, 11, QStringLiteral("Deducciones Autonómicas"), padre) {
  // The common fields, in their tab order.
  const int kFila2 = kArriba + kEntreFilas;
  // Two rows of three fields, listed along the first row and then along the second. Each entry
  // carries its own caption and field widths, since the description needs 300 pixels and the
  // "Calcular" field 44.
  const struct {
    int x, y, anchoRotulo;
    CampoRotulado campo;
    int anchoCampo;
  } comunes[] = {{8, kArriba, 90, {0, "Descripción"}, 300},   {410, kArriba, 90, {1, "1r. Titular"}, 110},
                 {618, kArriba, 100, {2, "2º Titular"}, 110}, {8, kFila2, 90, {34, "Calcular"}, 44},
                 {410, kFila2, 90, {90, "NIF"}, 110},          {618, kFila2, 100, {178, "Id. No Residente"}, 110}};
  for (const auto& c : comunes) ColumnaCampos(c.x, c.y, c.anchoRotulo, c.anchoCampo, {c.campo});

  // The panel behind the frame. It has no geometry yet: SelecionAutonomia() gives it one when the
  // frame's final size is known.
  auto* fondo = new Shape(this);
  fondo->setObjectName(QStringLiteral("ShAuto"));
  fondo->FijarFondoOpaco(true);
  fondo->hide();

  // Shared by the four communities that have a title but no fields; the title is set when one of
  // them is shown.
  auto* vacio = new QGroupBox(this);
  vacio->setObjectName(QStringLiteral("FrAuto_0"));
  vacio->setGeometry(0, kMarcoArriba, 420, 60);
  vacio->hide();

  const std::map<int, int> anchos = AnchosDedAuto(QFontMetrics(font()));
  // A field the catalogue does not list gets the width of an empty type code, 60 pixels.
  auto anchoDe = [&anchos](int campo) {
    const auto a = anchos.find(campo);
    return a == anchos.end() ? AnchoPorTipo(QString()) : a->second;
  };
  for (const MarcoComunidad& m : Marcos()) {
    auto* marco = new QGroupBox(QString::fromUtf8(m.titulo), this);
    marco->setObjectName(QStringLiteral("FrAuto_") + QString::number(m.comunidad));
    marco->move(0, kMarcoArriba);
    marco->hide();
    const int n = int(m.campos.size());
    // Both divisions round up. Aragón has 15 fields, which gives 2 columns and then 8 rows, so the
    // columns hold 8 and 7 instead of 14 and 1. The Comunitat Valenciana has 42, which gives 3
    // columns of 14.
    const int columnas = (n + kFilasMarco - 1) / kFilasMarco;
    const int filas = (n + columnas - 1) / columnas;
    // Captions are measured with the frame's font because they are its children and inherit it.
    const QFontMetrics fm(marco->font());
    const CampoRotulado* campos = m.campos.data();
    int x = kMargenMarco;
    for (int col = 0; col < columnas; ++col) {
      // The minimum stops the last column at the final field when the column is not full: with 15
      // fields in rows of 8, it runs from 8 to 14.
      const int desde = col * filas, hasta = std::min(n, desde + filas);
      // A first pass finds the widest caption and field of the column. The second needs both
      // before it places anything, so that the fields line up and the next column starts clear of
      // this one.
      int anchoRotulo = 0, anchoCampo = 0;
      for (int k = desde; k < hasta; ++k) {
        anchoRotulo = std::max(anchoRotulo, fm.horizontalAdvance(QString::fromUtf8(campos[k].rotulo)) + 8);
        anchoCampo = std::max(anchoCampo, anchoDe(campos[k].campo));
      }
      for (int k = desde; k < hasta; ++k) {
        const int y = kTituloMarco + (k - desde) * kFilaMarco;
        auto* rotulo = new QLabel(QString::fromUtf8(campos[k].rotulo), marco);
        rotulo->setObjectName(QStringLiteral("LbCampo_") + QString::number(campos[k].campo));
        rotulo->setGeometry(x, y, anchoRotulo, kAltoCampoMarco);
        rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The field is a child of the frame: its coordinates are relative to the frame, and hiding
        // or showing the frame takes the field along.
        rotulo->setBuddy(
            CrearCampo(campos[k].campo, QRect(x + anchoRotulo + 4, y, anchoDe(campos[k].campo), kAltoCampoMarco), marco));
      }
      x += anchoRotulo + 4 + anchoCampo + kEntreColumnas;
    }
    // After the loop x is one column gap too far, so the gap is taken off and the margin added.
    // The last row likewise counts its field height of 20, not the row step of 22: with 13 rows
    // the height is 20 + 286 - 2 + 6 = 310.
    marco->resize(x - kEntreColumnas + kMargenMarco, kTituloMarco + filas * kFilaMarco - (kFilaMarco - kAltoCampoMarco) + kPieMarco);
  }

  auto* nota = new QLabel(
      QStringLiteral("NOTA: Los campos con ** se pueden  \"Forzar\"  aunque el programa los calcule automáticamente."),
      this);
  nota->setObjectName(QStringLiteral("Lb_106"));
  nota->adjustSize();
  nota->hide();

  // 152 is the municipality code in the La Rioja frame. Cmp_GotFocus() and ImBrw_Click() repeat
  // the number, so the three places have to change together.
  CamposConSelector({152}, {152});
  CamposNif({90});
}

// Gives null when no frame has that number, as with 20, so the result has to be tested before use
// with an arbitrary code.
QGroupBox* DedAuto::Marco(int comunidad) const {
  return findChild<QGroupBox*>(QStringLiteral("FrAuto_") + QString::number(comunidad));
}

// Does two jobs, told apart by abrirTabla_. While it is false nothing is opened: the community
// code is read and a table name is set, such as Autonomicas09 for a "9". When it is true the base
// class does the opening, and the name must have been set by an earlier pass.
bool DedAuto::AbrirTablas() {
  if (abrirTabla_) return FormularioSeccionMnt::AbrirTablas();
  // Only a code from 1 to 20 names a community's table: anything else is no community.
  const QString comunidad = ComunidadDeTabla(CampoEntrada(Mnt(), 29));
  if (comunidad.isEmpty()) {
    // Restored before the message box, so that the user does not have to answer it under a wait
    // pointer.
    PunteroNormal();
    MsgBox(QStringLiteral("No se ha seleccionado ninguna Autonomía en la pantalla del Contribuyente."), mb::Informacion,
           QStringLiteral("Información"));
    // The refusal comes before any assignment, so autonomia_ and the table name keep their earlier
    // values.
    return false;
  }
  autonomia_ = comunidad;
  FijarTabla(QStringLiteral("Autonomicas") + autonomia_);
  if (auto* fondo = qobject_cast<Shape*>(ControlDe(*this, QStringLiteral("ShAuto")))) fondo->FijarColorFondo(ColorTema5);
  return true;
}

// The pass of AbrirTablas() that picks the community must have run before this. The flag is set
// before the call, or the table would be chosen again instead of opened. The frame is selected
// last, so a failure in either step returns without showing one.
bool DedAuto::PrimeraPresentacion() {
  abrirTabla_ = true;
  if (!AbrirTablas()) return false;
  if (!FormularioSeccionMnt::PrimeraPresentacion()) return false;
  SelecionAutonomia();
  return true;
}

void DedAuto::SelecionAutonomia() {
  // Leading zeros do no harm, as the text is read as decimal: "09" gives 9.
  const int n = autonomia_.toInt();
  static const std::map<int, const char*> sinMarco = {{14, " N A V A R R A "},
                                                      {15, " P A I S   V A S C O "},
                                                      {18, " C I U D A D   DE   C E U T A "},
                                                      {19, " C I U D A D   DE   M E L I L L A "}};
  QGroupBox* marco = nullptr;
  // Looked up before the kPrimeraSinMarco limit, so a code in this table gets the titled empty
  // frame even if it lies at or above the limit.
  if (const auto s = sinMarco.find(n); s != sinMarco.end()) {
    marco = Marco(0);
    marco->setTitle(QString::fromUtf8(s->second));
  } else if (n >= kPrimeraSinMarco) {
    // Leaves before anything is shown, so a code of this group has no frame, no panel and no note.
    return;
  } else {
    marco = Marco(n);
  }
  if (!marco) return;
  // Fitting the form to its texts widens whatever spans across a widened caption: the frame
  // takes back the size its fields need.
  const QRect contenido = marco->childrenRect();
  // QRect::right() and bottom() give the last pixel inside, so the + 1 turns them into a width and
  // height from the frame's corner. FrAuto_0 has no fields to measure and keeps its size.
  if (!contenido.isEmpty())
    marco->resize(contenido.right() + 1 + kMargenMarco, contenido.bottom() + 1 + kPieMarco);
  // Centring uses the width just set, so it has to follow the resize; the panel and the note are
  // placed from the result, in that order.
  marco->move((width() - marco->width()) / 2, marco->y());
  QWidget* fondo = ControlDe(*this, QStringLiteral("ShAuto"));
  // In the units Pixeles() converts, the panel reaches 120 beyond the frame on the left and 140 on
  // the right, and it starts 110 below the frame's top and ends 140 below its bottom.
  fondo->setGeometry(marco->x() - Pixeles(120), marco->y() + Pixeles(110), marco->width() + Pixeles(260),
                     marco->height() + Pixeles(30));
  FijarColorTexto(*marco, ColorTema1);
  fondo->show();
  // The panel is opaque and overlaps the frame, so it goes to the bottom of the stacking order and
  // the frame to the top; the other way round it would cover the fields.
  fondo->lower();
  marco->show();
  marco->raise();
  QWidget* nota = ControlDe(*this, QStringLiteral("Lb_106"));
  // Communities 2 and 4 are the ones with "**" captions in Marcos(). Marking a caption of another
  // community needs its number added here, or the note that explains the mark stays hidden.
  nota->setVisible(n == 2 || n == 4);
  // At its designed place unless its text would pass the form's edge there.
  nota->move(std::min(Pixeles(5400), width() - nota->width() - kMargenMarco), fondo->y() + fondo->height());
}

// Fields 0, 1, 2, 34 and 90 keep the base class's handling. The others go through CampoGotFocus()
// and then settle the browse button, which is shown for 152 and hidden for the rest.
void DedAuto::Cmp_GotFocus(int indice) {
  switch (indice) {
    case 0:
    case 1:
    case 2:
    case 34:
    case 90: FormularioSeccionMnt::Cmp_GotFocus(indice); return;
    default: break;
  }
  CampoGotFocus(indice);
  QWidget* boton = ControlDe(*this, QStringLiteral("ImBrw"));
  if (!boton) return;
  QLineEdit* c = Cmp(indice);
  if (indice != 152 || !c) {
    boton->hide();
    return;
  }
  // Geometry is relative to the parent, so the button must share the field's parent before it can
  // be placed beside it. Qt hides a widget when its parent changes, which makes the show() below
  // necessary.
  if (boton->parentWidget() != c->parentWidget()) boton->setParent(c->parentWidget());
  boton->setGeometry(c->x() + c->width() + Pixeles(30), c->y(), boton->width(), c->height());
  // ImBrw_Click() checks this tag to learn whether the button is serving field 152.
  boton->setProperty("Tag", QStringLiteral("152"));
  boton->show();
  boton->raise();
}

// Prepares a field on entry: its text, the drop-down list, the help line and the tags that record
// where the focus is. The list, the help label and the tags are looked up by control name; if the
// list or the label is not found, that step is skipped.
void DedAuto::CampoGotFocus(int indice) {
  QLineEdit* c = Cmp(indice);
  if (!c) return;
  // Comes first because it may rewrite the text: the text remembered and the selection made next
  // must be those of the field as the user will edit it.
  AplicarFormatoCmp(*c, false);
  RecordarTextoAlEntrar(*c);
  SeleccionarTexto(*c);
  if (auto* lista = qobject_cast<QListWidget*>(ControlDe(*this, QStringLiteral("LsCmp")))) PresentarLista(*lista, *c);
  const QString ayuda = AyudaCampo(*this, QString::number(indice));
  if (auto* lb = qobject_cast<QLabel*>(ControlDe(*this, QStringLiteral("LbAyuda")))) lb->setText(ayuda);
  FijarTagDe(*this, QStringLiteral("LbMov_0"), QString::number(indice));
  // The entry text is stored while the record is unmodified. Once it has changes, the text stored
  // earlier is left alone.
  if (!RegistroModificado(*this)) FijarTagDe(*this, QStringLiteral("LbOp_0"), c->text());
}

void DedAuto::PresentarLista(QListWidget& lista, QLineEdit& campo) {
  // At the field's left edge, and a list as wide as the field only 15 twips wider.
  DesplegarLista(lista, campo, {0, 15});
}

void DedAuto::ImBrw_Click() {
  // A click while the tag names another field is ignored, so the municipality list is not opened
  // on behalf of a field it does not belong to.
  if (TagDe(*this, QStringLiteral("ImBrw")) != QLatin1String("152")) return;
  PunteroEspera();
  // The selector receives the form, its object name in capitals and the text now in 152. The wait
  // pointer is set before the call and taken off when it returns.
  Mnt().Selector(*this, QStringLiteral("TipoMUNI_Rioja"), objectName().toUpper(), Cmp(152)->text());
  PunteroNormal();
}

}  // namespace vex
