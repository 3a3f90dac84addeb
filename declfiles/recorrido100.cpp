/*
 * Walks a range of template pages for one block of a model-100 file and decides which XML elements
 * the block gets. For each item, Regla puts the element and its wrapper tags into numbered lines
 * of the page, and then GeneradorImpresion100 runs on that item. After a page with a counter, the
 * next auxiliary sheet is read into the block's boxes, and Restaurar later brings the block's own
 * boxes back from the calculation row. The instance number i_, the counters and the sheet mark
 * carry over from page to page, so the pages must be walked in ascending order.
 */
#include "declfiles/recorrido100.h"

#include <array>
#include <map>
#include <utility>

#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "declfiles/evaluacion100.h"
#include "declfiles/generacion.h"
#include "declfiles/hojas_auxiliares.h"
#include "declfiles/plantillas.h"
#include "platform/base/textos.h"
#include "shell/xml_texto.h"

namespace vex {

namespace {

const QString kNL = QStringLiteral("\r\n");
QString T(int n) { return QString(n, u'\t'); }

// The counter box of each repeatable page.
constexpr std::pair<int, int> kContadores[] = {
    {9, 79},     {10, 196},   {11, 1642},  {12, 197},   {13, 1104},  {14, 1102},  {15, 900},   {16, 901},
    {17, 1115},  {24, 1114},  {25, 1921},  {26, 2128},  {27, 3081},  {28, 1194},  {29, 3126},  {30, 732},
    {31, 2324},  {32, 1003},  {33, 1333},  {141, 2058}, {142, 2059}, {143, 2325}, {169, 2320}, {171, 2321},
    {173, 2322}, {174, 2182}, {178, 2199}, {179, 2214}, {181, 2231}, {183, 2249}, {185, 2264}, {186, 2323},
    {187, 3227}, {188, 2876}};
constexpr int kPaginasContador = 189;  // past the last page with a counter

struct Grupo {
  const char* elemento;
  int casilla;  // stop when 0
  const char* envoltorio;
  int fin;      // line of the wrapper's end tag
};
// Pages whose element is an instance and whose group has its own wrapper.
const std::map<int, Grupo>& Grupos() {
  static const std::map<int, Grupo> m = {
      {13, {"Inmueble", 2331, "Inmuebles", 199}},
      {14, {"ActividadEstDirecta", 260, "RegEstimaDirecta", 99}},
      {15, {"ActividadEstObj", 991, "RegEstimaObj", 99}},
      {16, {"ActividadAgr", 990, "RegEstimaObjAgricola", 99}},
      {24, {"Fondo", 1976, "GPFondos", 199}},
      {25, {"EntidadAccion", 1880, "GPAcciones", 199}},
      {26, {"EntidadDerecho", 2087, "GPDerechos", 199}},
      {27, {"ElementoCriptomoneda", 3040, "GPOtrosCriptomonedas", 199}},
      {28, {"ElementoInmueble", 1009, "GPOtrosInmuebles", 199}},
      {29, {"ElementoPatrimonial", 3097, "GPOtrosElementos", 199}},
      {33, {"G4RE", 1305, "GCambioResidenciaExt", 99}}};
  return m;
}

// One element without a wrapper of its own. An empty box list means that the element is taken
// whatever the boxes hold.
struct Sencilla {
  const char* elemento;
  std::vector<int> casillas;  // stop when all are 0 (none: no condition)
};
const std::map<int, Sencilla>& Sencillas() {
  static const std::map<int, Sencilla> m = {
      {5, {"AsignacionTributaria", {}}}, {6, {"Representante", {}}}, {7, {"Complementaria", {}}},
      {8, {"SolicitudRectificacion", {}}}, {20, {"REDerechosImagen", {500}}},
      {21, {"REInstituInversionColectiva", {661}}}, {22, {"GPPremios", {794, 798, 667}}}, {23, {"DT9", {1815}}},
      {30, {"GPOtrasGanancias", {1591}}}, {31, {"GPOtrasGananciasEjerAnt", {1065, 1067}}},
      {32, {"GPReinversion", {1001}}}, {34, {"RegimenEspecial", {565}}}, {64, {"Gravamenes", {}}},
      {65, {"CuotaAutoliquidacion", {}}}, {66, {"Retenciones", {}}}, {67, {"CuotaDiferencial", {}}},
      {75, {"AnexoA", {}}}, {147, {"AnexoARes", {}}}, {163, {"DatosAdicionalesAnexoB", {}}}};
  return m;
}

// A community number of 0 also selects the wrapper of the results part in the method Autonomica.
// Page 127, for example, is written when box 1487 is not 0 or when community 12 applies under
// letter "C".
struct Autonomica {
  const char* elemento;
  std::vector<int> casillas;  // present when any is not 0
  int comunidad;              // 0 in the results part
};
const std::map<int, Autonomica>& Autonomicas() {
  static const std::map<int, Autonomica> m = {
      {116, {"Andalucia", {434}, 1}}, {117, {"Aragon", {1527}, 2}}, {118, {"Asturias", {443, 2914}, 3}},
      {119, {"IBaleares", {1479}, 4}}, {120, {"Canarias", {1174}, 5}}, {121, {"Cantabria", {1597}, 6}},
      {122, {"CastillaLaMancha", {152}, 7}},
      {124, {"Catalunya", {1145}, 9}}, {125, {"Extremadura", {1111}, 10}}, {126, {"Galicia", {1241}, 11}},
      {127, {"Madrid", {1487}, 12}}, {128, {"Murcia", {1490}, 13}}, {129, {"LaRioja", {1448}, 16}},
      {130, {"CValenciana", {1491}, 17}}, {148, {"AndaluciaRes", {434}, 0}}, {149, {"AragonRes", {1527}, 0}},
      {150, {"AsturiasRes", {443, 2914}, 0}}, {151, {"IBalearesRes", {1479}, 0}},
      {152, {"CanariasRes", {1174}, 0}}, {153, {"CantabriaRes", {1597}, 0}},
      {154, {"CastillaLaManchaRes", {152}, 0}},
      {155, {"CastillaYLeonRes", {1481, 1874, 1787, 1788, 1871, 1783, 1800}, 0}},
      {156, {"CatalunyaRes", {1145}, 0}}, {157, {"ExtremaduraRes", {1111}, 0}}, {158, {"GaliciaRes", {1241}, 0}},
      {159, {"MadridRes", {1487}, 0}}, {160, {"MurciaRes", {1490}, 0}}, {161, {"LaRiojaRes", {1448}, 0}},
      {162, {"CValencianaRes", {1491, 2975, 2978}, 0}}};
  return m;
}

// The instance pages of the results group (one wrapper for pages 165 to 188).
const std::map<int, std::pair<const char*, int>>& AnexoC() {
  // Each pair holds the element and the box that must not be 0 for it. Pages 165 and 167 share the
  // wrapper but have a rule of their own in Regla.
  static const std::map<int, std::pair<const char*, int>> m = {
      {169, {"SaldosNegGyPGeneralRes", 2144}},
      {171, {"SaldosNegGyPAhorroRes", 2157}},
      {173, {"RdtosCMNegativosRes", 2170}},
      {174, {"ExcesosSistemasPrevisionSocialRTRes", 2183}},
      {178, {"ExcesoSegurosColectivosDependenciaRes", 2200}},
      {179, {"ExcesosSistemasPrevisionSocialPersonasDiscPropiasRes", 2215}},
      {181, {"ExcesosSistemasPrevisionSocialPersonasDiscParientesRes", 2232}},
      {183, {"ExcesosPatrimProtegidosRes", 2250}},
      {185, {"ExcesosDeportistasRes", 2265}},
      {186, {"BaseLiqNegRes", 2282}},
      {187, {"ExcesosEficienciaEnergeticaRes", 3223}},
      {188, {"GanPerCuartas", 2877}}};
  return m;
}

// One walk for one block. It keeps references to the file, the block and the settings, so all
// three must outlive it, and it changes the caller's block (its boxes and its number) as it goes.
class Recorrido {
 public:
  Recorrido(Fichero100& f, Bloque100& b, const Recorrido100& r) : f_(f), b_(b), r_(r) {
    jet::Recordset& rs = f_.c.TablasCalculo[18];
    // The person is padded to two characters. A blank one means a joint return, and a closed
    // recordset reads as blank too.
    persona_ = rs.IsOpen() ? rs.Field(QStringLiteral("Persona")).Texto().leftJustified(2, u' ', true)
                           : QStringLiteral("  ");
    conjunta_ = Recortar(persona_).isEmpty();
  }

  void Ejecutar() {
    for (int pagina = r_.desde; pagina <= r_.hasta; ++pagina) {
      // A template with fewer pages than the range ends the walk here; asking the table for a
      // further page would raise error 9.
      if (pagina > PlantillaImpresion.Paginas()) break;
      if (pagina == 1) {
        const bool sin = !f_.c.e.MarcaDeduccionX.isEmpty() || r_.tipoTributacion == 2 || Box(1101) > Currency();
        // The placeholder is filled, or emptied, before the first page's items run. SeccionesCon
        // hands the files of a run that share the value the same buffer, so the elements cut from
        // it can be shared too.
        f_.plantilla = SeccionesCon(f_.plantilla, QStringLiteral("#INDIVI#"),
                                    sin ? QString() : QString::number(r_.tipoTributacion));
      }
      // Page 2 is left out without a spouse and for a person whose key starts with "H".
      if (pagina == 2 && (!f_.c.e.HayConyuge || Recortar(persona_).startsWith(u'H'))) continue;
      // The counters are loaded from the boxes only while no instance has been numbered. Loading
      // them later would undo the decrements below and walk instances again.
      if (i_ == 0)
        for (const auto& [p, caja] : kContadores) contadores_[std::size_t(p)] = ContadorDe(p, caja);
      for (int n = 0; n < TablaPlantilla::kItems; ++n) {
        if (std::as_const(PlantillaImpresion).Item(n, pagina).Linea == 0 || GeneracionAbortada) break;
        // The rule comes first, since it sets the item's line and puts the element there before
        // the generator runs. Even the item that stops the page still goes through the generator.
        const bool parar = Regla(pagina, n);
        GeneradorImpresion100(f_, b_, pagina, n);
        if (parar) break;
      }
      if (GeneracionAbortada) return;
      // "C" means that the boxes hold those of a sheet read after the previous page, so the
      // block's own come back before the next page is judged.
      if (encontrada_ == QLatin1String("C")) Restaurar(pagina);
      encontrada_ = QStringLiteral(" ");
      // Leer can move pagina so that a page is walked again for the next sheet; leida keeps the
      // page just walked for the checks that follow.
      const int leida = pagina;
      if (int* c = Contador(pagina); c && *c >= 1) {
        QString quien = b_.clavePersona, titular;
        // On pages 14 to 16 of a joint return the sheets are looked up under the blank key, and
        // the block's person goes along as the holder. Otherwise the block's person is the key and
        // "A " the holder.
        if (pagina >= 14 && pagina <= 16) {
          quien = conjunta_ ? QStringLiteral("  ") : b_.clavePersona;
          titular = conjunta_ ? b_.clavePersona : QStringLiteral("A ");
        } else if (pagina == 17) {
          // Page 17 uses the blank key only when familiaCompleta is 0 as well.
          const bool comun = conjunta_ && r_.familiaCompleta == 0;
          quien = comun ? QStringLiteral("  ") : b_.clavePersona;
          titular = comun ? b_.clavePersona : QStringLiteral("A ");
        }
        if (f_.hojas)
          f_.hojas->Leer(pagina, b_.casillas, encontrada_, quien, titular, conjunta_, r_.estadoCivil);
        // The count falls even when there are no sheets or none was found.
        --*c;
        // Pages 30 to 32 take the line given by the layout, not one numbered by i_, so they do not
        // advance it.
        if (leida < 30 || leida > 32) ++i_;
        // Sheets read but none taken for this block: the next page must not be walked over them.
        if (encontrada_ == QLatin1String("C") && pagina == leida) {
          Restaurar(leida);
          encontrada_ = QStringLiteral(" ");
        }
      }
      // These tags carry an extra 6 in the template: "<HIJOVA66>" becomes "<HIJOVA6>", and its
      // closing tag likewise. This waits until the page's items have run, so it works on the
      // finished line.
      if (leida == 130 && Box(2738) > Currency()) {
        QString& l = Linea(130, 1);
        for (const char* nombre : {"HIJOVA6", "MESESVA6", "COTVA6", "DEDVA6"}) {
          const QString n = QString::fromLatin1(nombre);
          l.replace(u'<' + n + u'6' + u'>', u'<' + n + u'>');
          l.replace(QStringLiteral("</") + n + u'6' + u'>', QStringLiteral("</") + n + u'>');
        }
      }
    }
  }

 private:
  // Reads the block's current boxes. After a sheet has been read, the same number can give that
  // sheet's value, until Restaurar runs.
  Currency Box(int n) const { return Casilla100(b_.casillas, n); }
  QString& Linea(int pagina, int linea) { return f_.lineas.Linea(pagina, b_.bloque, linea); }
  void Usar(int pagina) { f_.lineas.MarcarUsada(pagina, b_.bloque); }
  QString Elemento(const char* nombre) const { return f_.Elemento(QString::fromLatin1(nombre)); }
  bool Vacia(int pagina, int linea) const { return f_.lineas.LineaVacia(pagina, b_.bloque, linea); }
  // The element into the line when the line is still empty; made only then.
  template <typename Texto>
  void Tomar(int pagina, int linea, Texto&& texto) {
    // Several items share one line. Only the first may place the element; placing it again would
    // wipe what the generator has written there since.
    if (Vacia(pagina, linea)) Linea(pagina, linea) = texto();
  }
  bool Alguna(const std::vector<int>& cajas) const {
    for (int n : cajas)
      if (!Box(n).EsCero()) return true;
    return false;
  }
  int ContadorDe(int pagina, int caja) const {
    const long long n = Box(caja).Diezmilesimas() / Currency::kEscala;
    return int(pagina == 13 ? std::min<long long>(n, 90) : n);
  }

  // The item's line for instance i of a repeated section.
  PlantillaItem& Instancia(int pagina, int n) {
    PlantillaItem& it = PlantillaImpresion.Item(n, pagina);
    it.Linea = std::int16_t(1 + i_);
    return it;
  }

  void AbrirRegimenesEspeciales() {
    if (!Vacia(17, 0)) return;
    i_ = 0;
    Usar(17);
    Linea(17, 0) = T(3) + QStringLiteral("<RegimenesEspeciales>") + kNL;
    Usar(21);
    Linea(21, 99) = T(3) + QStringLiteral("</RegimenesEspeciales>");
  }

  void AbrirAnexoC(int pagina) {
    for (int p = 165; p <= pagina; ++p)
      if (!Vacia(p, 0)) return;
    Linea(pagina, 0) = T(3) + QStringLiteral("<AnexoCRes>");
    Usar(pagina);
    Linea(189, 0) = T(3) + QStringLiteral("</AnexoCRes>");
    Usar(189);
    // Pages 165 and 167 are not instances, so only from 169 on does opening the wrapper restart
    // the numbering.
    if (pagina >= 169) i_ = 0;
  }

  bool TitularDeLaInstancia(int caja, int base) const {
    // An individual return or a complete family takes every instance.
    if (!conjunta_ || r_.familiaCompleta == 1) return true;
    const QString& p = b_.clavePersona;
    // The box holds the holder's code, counted from base: with base 1, A is 1, B 2, H1 3 and H2 4;
    // page 17 passes base 2, so there B is 3.
    const int codigo = p == QLatin1String("A")    ? base
                       : p == QLatin1String("B")  ? base + 1
                       : p == QLatin1String("H1") ? base + 2
                       : p == QLatin1String("H2") ? base + 3
                                                  : -1;
    return Box(caja) == Currency(codigo);
  }

  // The page's rule for item n; true stops the page after this item.
  bool Regla(int pagina, int n) {
    // The writable Item is needed because several rules change the item's line.
    PlantillaItem& it = PlantillaImpresion.Item(n, pagina);
    const int gobierno = it.CasillaAux;
    // The number is changed in the caller's block and is not set back at the end of the page, so
    // the pages after it go on in block 1.
    if (pagina >= 5 && pagina <= 8) b_.bloque = 1;
    if (pagina == 9) {
      if (r_.lineaApertura && !r_.lineaApertura->isEmpty()) {
        b_.bloque = 1;
        // The opening line is written once: clearing the text it points to keeps a later walk
        // given the same text from writing it again.
        Linea(9, 0) = *r_.lineaApertura;
        Usar(9);
        r_.lineaApertura->clear();
      }
      return false;
    }
    if (pagina >= 10 && pagina <= 12) {
      // The item's auxiliary box decides for the whole page: 0 stops it.
      if (Box(gobierno).EsCero()) return true;
      // Whichever of the three pages has data first opens the wrapper on page 10 and closes it on
      // page 12. Both pages are marked used, so that neither tag appears without the other.
      if (Vacia(10, 0)) {
        Linea(10, 0) = T(3) + QStringLiteral("<RdtoCapitalMobiliario>");
        Usar(10);
        Linea(12, 10) = T(3) + QStringLiteral("</RdtoCapitalMobiliario>");
        Usar(12);
      }
      static const char* const nombres[] = {"RdtoCapitalMobiliarioAhorro", "RdtoCapitalMobiliarioDT4",
                                            "RdtoCapitalMobiliarioGeneral"};
      Tomar(pagina, it.Linea, [&] { return Elemento(nombres[pagina - 10]); });
      Usar(pagina);
      return false;
    }
    if (const auto g = Grupos().find(pagina); g != Grupos().end()) {
      if (Box(g->second.casilla).EsCero()) return true;
      // An instance of another holder returns false: it places no element, but the page's
      // remaining items are still walked.
      if (pagina >= 15 && pagina <= 16 && !TitularDeLaInstancia(pagina == 15 ? 517 : 905, 1)) return false;
      if (pagina == 14 && !TitularDeLaInstancia(260, 1)) return false;
      if (Vacia(pagina, 0)) {
        const QString env = QString::fromLatin1(g->second.envoltorio);
        Linea(pagina, 0) = T(3) + u'<' + env + u'>';
        Linea(pagina, g->second.fin) = T(3) + QStringLiteral("</") + env + u'>';
        if (pagina == 14 && Box(1629) > Currency()) Linea(14, 98) = T(3) + QStringLiteral("<E1REQ_RED1>1</E1REQ_RED1>");
        i_ = 0;
      }
      // Instancia runs for each item, even when the line is already taken, because every item of
      // the instance has to be moved to that line.
      Tomar(pagina, Instancia(pagina, n).Linea, [&] { return Elemento(g->second.elemento); });
      Usar(pagina);
      return false;
    }
    if (pagina == 17) {
      if (Box(359).EsCero()) return true;
      if (!TitularDeLaInstancia(762, 2)) return false;
      if (Vacia(17, 0)) {
        Linea(17, 0) = T(3) + QStringLiteral("<RegimenesEspeciales>") + kNL + T(4) + QStringLiteral("<REAtRentas>");
        Linea(17, 99) = T(4) + QStringLiteral("</REAtRentas>");
        Linea(21, 99) = T(3) + QStringLiteral("</RegimenesEspeciales>");
        Usar(21);
        i_ = 0;
      }
      Tomar(17, Instancia(17, n).Linea, [&] { return Elemento("ENTIDADAR"); });
      Usar(17);
      return false;
    }
    if (pagina == 18 || pagina == 19) {
      if (Box(pagina == 18 ? 631 : 1419).EsCero()) return true;
      AbrirRegimenesEspeciales();
      if (Vacia(pagina, 0)) {
        const QString env = pagina == 18 ? QStringLiteral("REAgrupInteresEconomico") : QStringLiteral("RETrFiscalInter");
        Linea(pagina, 0) = T(4) + u'<' + env + u'>';
        Linea(pagina, 99) = T(4) + QStringLiteral("</") + env + u'>';
      }
      Tomar(pagina, Instancia(pagina, n).Linea, [&] { return Elemento(pagina == 18 ? "ENTIDADAIE" : "ENTIDADTFI"); });
      Usar(pagina);
      return false;
    }
    if (const auto s = Sencillas().find(pagina); s != Sencillas().end()) {
      const bool condicion = !s->second.casillas.empty();
      if (condicion && !Alguna(s->second.casillas)) return true;
      if (pagina == 20 || pagina == 21) AbrirRegimenesEspeciales();
      Tomar(pagina, it.Linea, [&] { return Elemento(s->second.elemento); });
      // Only a page whose boxes were checked is marked used here; an element without a condition
      // does not mark its page.
      if (condicion) Usar(pagina);
      return false;
    }
    if (pagina == 60) {
      // The item's auxiliary box names the element. Items with another box, or with an empty one,
      // place nothing, but the page goes on.
      const char* nombre = gobierno == 2144 ? "BaseImponibleGeneral"
                           : gobierno == 2157 ? "HSALDO41"
                           : gobierno == 2170 ? "HSALDO51"
                                              : nullptr;
      if (!nombre || Box(gobierno).EsCero()) return false;
      Usar(60);
      if (Vacia(60, 0)) {
        Linea(60, 0) = T(3) + QStringLiteral("<BaseImponible>");
        Linea(60, 10) = T(3) + QStringLiteral("</BaseImponible>");
      }
      if (gobierno != 2144 && Vacia(60, 5)) {
        Linea(60, 5) = T(4) + QStringLiteral("<BaseImponibleAhorro>");
        Linea(60, 9) = T(4) + QStringLiteral("</BaseImponibleAhorro>");
      }
      Tomar(60, it.Linea, [&] { return Elemento(nombre); });
      return false;
    }
    if (pagina == 61) {
      if (!(Box(604) > Currency() || Box(1513) > Currency() || Box(1630) > Currency() || Box(1179) > Currency() ||
            Box(757) > Currency()))
        return true;
      QString e = Elemento("RedBaseImponible");
      // With box 1180 filled, the element numbered 2 loses its number and goes out under the plain
      // name.
      if (!Box(1180).EsCero()) {
        e.replace(QStringLiteral("<RedPensionesCompensatoriasAlimentos2>"), QStringLiteral("<RedPensionesCompensatoriasAlimentos>"));
        e.replace(QStringLiteral("</RedPensionesCompensatoriasAlimentos2>"), QStringLiteral("</RedPensionesCompensatoriasAlimentos>"));
      }
      Tomar(61, it.Linea, [&] { return e; });
      Usar(61);
      return false;
    }
    if (pagina == 62) {
      // Each item has its own auxiliary box here, so one without a value does not stop the others.
      if (Box(gobierno) > Currency()) {
        Tomar(62, it.Linea, [&] { return Elemento("BaseLiquidable"); });
        Usar(62);
      }
      return false;
    }
    if (pagina == 63) {
      Tomar(63, it.Linea, [&] { return Elemento("DatosAdicionales"); });
      Linea(63, 5) = T(4) + QStringLiteral("<CalculoImpuesto>");
      Usar(63);
      return false;
    }
    if (pagina == 68) {
      Tomar(68, it.Linea, [&] { return Elemento("ObligacionDeclarar") + u'\n' + Elemento("CotizacionesTIT") + u'\n' +
                                     Elemento("CotizacionesConyuge"); });
      return false;
    }
    if (pagina == 123) {
      // Page 123 is not in the table of Autonomicas; any one of these ten boxes is enough for it.
      const bool hay = Alguna({1481, 1871, 1783, 1800, 1440, 153, 1872, 1874, 1787, 1788});
      return Autonomica(123, it, "CastillaYLeon", hay, 8);
    }
    if (const auto a = Autonomicas().find(pagina); a != Autonomicas().end()) {
      return Autonomica(pagina, it, a->second.elemento, Alguna(a->second.casillas), a->second.comunidad);
    }
    if (pagina == 140 || pagina == 145 || pagina == 146) {
      // The content is cut for the page's first item only: the results part's items are many, and
      // each later one finds its line taken.
      if (Vacia(pagina, it.Linea)) {
        const char* nombre = pagina == 140 ? "Resultados1" : pagina == 145 ? "RestoRes" : "Resto84";
        const QString n = QString::fromLatin1(nombre);
        QString e = Elemento(nombre);
        // The named element only serves to cut its content out of the template. Its own tags go,
        // the opening one together with the line end and three tabs after it, and what lies
        // between them stays.
        e.remove(u'<' + n + u'>' + kNL + T(3));
        e.remove(QStringLiteral("</") + n + u'>');
        Linea(pagina, it.Linea) = e;
      }
      if (pagina == 145) {
        Linea(145, 5) = T(4) + QStringLiteral("</CalculoImpuestoRes>");
        Usar(145);
      }
      return false;
    }
    if (pagina >= 141 && pagina <= 143) {
      const int caja = pagina == 141 ? 2033 : pagina == 142 ? 2039 : 2008;
      if (Box(caja) > Currency()) {
        it.Linea = std::int16_t(it.Linea + i_);
        static const char* const nombres[] = {"DeducDescendienteDiscRes", "DeducAscendienteDiscRes",
                                              "DeducConyugeDiscRes"};
        Tomar(pagina, it.Linea, [&] { return Elemento(nombres[pagina - 141]); });
        Usar(pagina);
      }
      return false;
    }
    if (pagina == 144) {
      // The two boxes count together: the element needs a positive sum.
      if (Box(2048) + Box(2049) > Currency()) {
        Tomar(144, it.Linea, [&] { return Elemento("DeducFamiliaNumerosaRes"); });
        Usar(144);
      }
      return false;
    }
    if (pagina == 165 || pagina == 167) {
      if (Box(pagina == 165 ? 1152 : 1236).EsCero()) return true;
      AbrirAnexoC(pagina);
      const QString nombre = pagina == 165 ? QStringLiteral("ExencionNuevasEmpresasRes") : QStringLiteral("ExencionRentasVitaliciasRes");
      QString e = f_.Elemento(nombre);
      // A second block with data is cut from the element whose name ends in 1 and renamed.
      // ExencionNuevasEmpresasRes1 thus follows the first as another ExencionNuevasEmpresasRes,
      // both in the same line.
      if (!Box(pagina == 165 ? 2756 : 2762).EsCero()) {
        QString segundo = f_.Elemento(nombre + u'1');
        segundo.replace(u'<' + nombre + QStringLiteral("1>"), u'<' + nombre + u'>');
        segundo.replace(QStringLiteral("</") + nombre + QStringLiteral("1>"), QStringLiteral("</") + nombre + u'>');
        e += kNL + segundo;
      }
      Tomar(pagina, it.Linea, [&] { return e; });
      Usar(pagina);
      return false;
    }
    if (const auto a = AnexoC().find(pagina); a != AnexoC().end()) {
      if (Box(a->second.second).EsCero()) return true;
      AbrirAnexoC(pagina);
      Tomar(pagina, Instancia(pagina, n).Linea, [&] { return Elemento(a->second.first); });
      Usar(pagina);
      return false;
    }
    if (pagina == 189) {
      Tomar(189, it.Linea, [&] { return Elemento("IngresoDevolucionRes"); });
      Linea(189, 2) = T(2) + QStringLiteral("</Resultados>");
      Linea(189, 3) = T(1) + QStringLiteral("</DatosEconomicos>");
      Usar(189);
      return false;
    }
    if (pagina == 190) {
      // With box 562 positive and box 1101 not, the element is left out and the page stops after
      // its first item, but the closing tag of the document is still written.
      const bool sinElemento = !(Box(1101) > Currency()) && Box(562) > Currency();
      if (!sinElemento) Tomar(190, it.Linea, [&] { return Elemento("DatosIngresoDevolucion"); });
      Linea(190, 2) = QStringLiteral("</Declaracion>");
      // The document's last line is written whatever the page's values.
      Usar(190);
      return sinElemento;
    }
    // A page without a rule places nothing and is walked to its last item.
    return false;
  }

  bool Autonomica(int pagina, PlantillaItem& it, const char* elemento, bool hay, int comunidad) {
    const bool res = comunidad == 0;
    // A community chosen under letter "C" gets its element even with all its boxes at 0; this
    // never holds in the results part.
    const bool eleccion = !res && r_.letraTributacion == QLatin1String("C") && r_.comunidad == comunidad;
    if (!hay && !eleccion) return true;
    const QString nombre = res ? QStringLiteral("DeduccionAutonomicaRes") : QStringLiteral("DeduccionAutonomica");
    // The opening tag shares the line with the element, so the closing tag needs only one line
    // after it: 3 in the results part, 2 elsewhere.
    Tomar(pagina, it.Linea, [&] { return T(3) + u'<' + nombre + u'>' + kNL + Elemento(elemento); });
    Usar(pagina);
    Linea(pagina, res ? 3 : 2) = T(3) + QStringLiteral("</") + nombre + u'>';
    return false;
  }

  // Reads the block's boxes again from the calculation row and drops those of the sheet. The
  // conditions run in order and the last that holds names the column: in a joint return with a
  // spouse, block 2 on page 30 reads Cantidad3 and block 3 CantidadH1. With the row closed, the
  // boxes stay as they are.
  void Restaurar(int pagina) {
    jet::Recordset& rs = f_.c.TablasCalculo[18];
    if (!rs.IsOpen()) return;
    // Without a rule of its own an image comes back from the row's own column.
    QString columna = QStringLiteral("Cantidad");
    const bool hay = f_.c.e.HayConyuge;
    const QString p = Recortar(persona_);
    const int bloque = b_.bloque;
    if (r_.compensacion && pagina < 78 && hay && (p == QLatin1String("A") || p == QLatin1String("B"))) {
      if (bloque == 1) columna = QStringLiteral("Cantidad");
      if (bloque == 2) columna = QStringLiteral("Cantidad2");
    }
    // Pages 14 to 16 are excepted, so in a joint return blocks 1 and 2 read Cantidad there.
    if (pagina < 78 && hay && conjunta_ && !(pagina >= 14 && pagina <= 16)) {
      if (bloque == 1) columna = QStringLiteral("Cantidad2");
      if (bloque == 2) columna = QStringLiteral("Cantidad3");
    }
    if (pagina < 78 && hay && conjunta_) {
      if (bloque == 3) columna = QStringLiteral("CantidadH1");
      if (bloque == 4) columna = QStringLiteral("CantidadH2");
    }
    // These two need no spouse and also go by the person's key, so a child's column is found when
    // its block has another number.
    if (pagina < 78 && conjunta_ && (bloque == 3 || b_.clavePersona == QLatin1String("H1"))) columna = QStringLiteral("CantidadH1");
    if (pagina < 78 && conjunta_ && (bloque == 4 || b_.clavePersona == QLatin1String("H2"))) columna = QStringLiteral("CantidadH2");
    b_.casillas = CasillasDesdeBloque(rs.Field(columna).AsBytes());
  }

  Fichero100& f_;
  Bloque100& b_;
  const Recorrido100& r_;
  QString persona_;
  bool conjunta_ = false;
  // Instances numbered so far in the current repeated section; it goes back to 0 when a new
  // wrapper is opened.
  int i_ = 0;
  // "C" while the boxes are those of a sheet, a blank otherwise.
  QString encontrada_ = QStringLiteral(" ");
  // The count of instances left of each page with a counter; nothing for the other pages. Every
  // count is set at the first page walked, before any is read.
  int* Contador(int pagina) {
    // Marks the pages in kContadores once, so that a count of 0 can be told from a page without a
    // counter. Pages 189 and 190 lie past the array and get nothing.
    static const std::array<bool, kPaginasContador> tiene = [] {
      std::array<bool, kPaginasContador> a{};
      for (const auto& [p, caja] : kContadores) a[std::size_t(p)] = true;
      return a;
    }();
    if (pagina < 0 || pagina >= kPaginasContador || !tiene[std::size_t(pagina)]) return nullptr;
    return &contadores_[std::size_t(pagina)];
  }
  std::array<int, kPaginasContador> contadores_{};
};

}  // namespace

// Each call makes a new walk, so the instance number, the counters and the sheet mark start
// afresh.
void SeleccionarSeccionesXml(Fichero100& f, Bloque100& b, const Recorrido100& r) { Recorrido(f, b, r).Ejecutar(); }

}  // namespace vex
