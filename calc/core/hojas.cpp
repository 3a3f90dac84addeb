#include "calc/core/hojas.h"

#include <array>
#include <vector>

#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/resultados.h"
#include "calc/core/tablas.h"
#include "editions/casillas.h"
#include "platform/base/informe_errores.h"

namespace vex {

namespace {

struct ClaseHoja {
  int clase, contador, desde, hasta;  // a range of 0..0 comes from boxes 1 and 2 of column 7
};

// Kind 11 (the second insurance block of movable capital) carries boxes 1916 to 1918, the ones
// the movable-capital fold copies into the work column.
constexpr ClaseHoja kClases[] = {
    {9, casilla::HOJAS_TRABAJO, casilla::TRAB_DINERARIAS, casilla::TRAB_FILA_3},
    {10, casilla::HOJAS_CLASE_10, casilla::CM_INGRESOS, casilla::CM_GASTOS_ASISTENCIA_TECNICA},
    {11, casilla::HOJAS_CLASE_11, casilla::CM_SEGUROS_BLOQUE_2, casilla::CM_SEGUROS_BLOQUE_2_FIN},
    {12, casilla::HOJAS_CLASE_12, casilla::CM_REDUCCIONES_GENERAL, casilla::CM_GENERAL_NETO},
    {13, casilla::HOJAS_INMUEBLES, 0, 0},
    {14, casilla::HOJAS_ACTIVIDADES_DIRECTAS, 0, 0},
    {15, casilla::HOJAS_MODULOS, 0, 0},
    {16, casilla::HOJAS_AGRARIAS, 0, 0},
    {17, casilla::HOJAS_ATRIBUCION, 0, 0},
    {18, casilla::HOJAS_AGRUPACIONES, 0, 0},
    {24, casilla::HOJAS_CLASE_24, 0, 0},
    {25, casilla::HOJAS_CLASE_25, 0, 0},
    {26, casilla::HOJAS_CLASE_26, 0, 0},
    {27, casilla::HOJAS_CLASE_27, 0, 0},
    {28, casilla::HOJAS_CLASE_28, 0, 0},
    {29, casilla::HOJAS_CLASE_29, 0, 0},
    {30, casilla::HOJAS_CLASE_30, 0, 0},
    {31, casilla::HOJAS_CLASE_31, 0, 0},
    {32, casilla::HOJAS_CLASE_32, 0, 0},
    {33, casilla::HOJAS_CLASE_33, 0, 0},
    {141, casilla::HOJAS_DESCENDIENTE_DISCAPACIDAD, 0, 0},
    {142, casilla::HOJAS_ASCENDIENTE_DISCAPACIDAD, 0, 0},
    {143, casilla::HOJAS_CLASE_143, 0, 0},
    {169, casilla::HOJAS_CLASE_169, 0, 0},
    {171, casilla::HOJAS_CLASE_171, 0, 0},
    {173, casilla::HOJAS_CLASE_173, 0, 0},
    {174, casilla::ANEXO_PLA_MARCA, 0, 0},
    {178, casilla::ANEXO_PLS_MARCA, 0, 0},
    {179, casilla::ANEXO_PLM_MARCA, 0, 0},
    {181, casilla::ANEXO_PLB_MARCA, 0, 0},
    {183, casilla::ANEXO_PLP_MARCA, 0, 0},
    {185, casilla::ANEXO_PLD_MARCA, 0, 0},
    {186, casilla::MARCA_COMPENSACION_BASES_HOJA, 0, 0},
    {187, casilla::HOJAS_EFICIENCIA, 0, 0},
    {188, casilla::HOJA_AYUDAS_CONTADOR, 0, 0},
};

const ClaseHoja* Clase(int clase) {
  for (const auto& c : kClases)
    if (c.clase == clase) return &c;
  return nullptr;
}

int Entero(Currency c) { return int(c.Diezmilesimas() / Currency::kEscala); }

// The names of the pair columns, made once: a sheet row names up to a hundred pairs. Index
// kParesHoja + 1 names a column the table does not have, as the 101st pair's did.
struct NombresPares {
  NombresPares() {
    for (int n = 1; n <= kParesHoja + 1; ++n) {
      casilla[std::size_t(n)] = QStringLiteral("Casilla%1").arg(n);
      cantidad[std::size_t(n)] = QStringLiteral("Cantidad%1").arg(n);
    }
  }
  std::array<QString, kParesHoja + 2> casilla, cantidad;
};

const NombresPares& Pares() {
  static const NombresPares nombres;
  return nombres;
}

}  // namespace

namespace {

using Hojas = TablasDelContribuyente::ResultadosEnSuSitio::Hojas;

// The columns a sheet row sets, in the order the positions of Hojas list them.
enum { kClave, kPersona, kCampo1, kCampo2, kPrimerPar };

Hojas* HojasEnSuSitio(Calculo& c, const QString& codigo) {
  TablasDelContribuyente* t = c.tablasDelContribuyente;
  if (!t || !t->resultados || !t->resultados->hojas || t->resultados->codigo != codigo) return nullptr;
  return &*t->resultados->hojas;
}

// The positions in the stored row of the columns a sheet row sets (-1 for one it lacks).
std::vector<int> Posiciones(const std::vector<QString>& columnas) {
  const auto posicion = [&](const QString& nombre) {
    for (std::size_t i = 0; i < columnas.size(); ++i)
      if (columnas[i].compare(nombre, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
  };
  std::vector<int> posiciones = {posicion(QStringLiteral("ClaveRenta")), posicion(QStringLiteral("Persona")),
                                 posicion(QStringLiteral("Campo1")), posicion(QStringLiteral("Campo2"))};
  const NombresPares& nombres = Pares();
  for (int n = 1; n <= kParesHoja; ++n) {
    posiciones.push_back(posicion(nombres.casilla[std::size_t(n)]));
    posiciones.push_back(posicion(nombres.cantidad[std::size_t(n)]));
  }
  return posiciones;
}

// The stored rows from the first that differs on (by their counter) go, and the pass adds its
// own from there on; rows added since, which count above every stored one, stay.
void Cambiadas(Calculo& c, Hojas& h, const QString& codigo) {
  if (h.iguales < h.filas.size())
    c.BDTemporal.Execute(
        QStringLiteral("DELETE * FROM [OtrosResultados] WHERE ClaveRenta = ? AND Contador >= ? AND Contador <= ?"),
        {codigo, static_cast<long long>(h.contadores[h.iguales]), static_cast<long long>(h.contadores.back())});
  h.cambiadas = true;
}

}  // namespace

bool LeerHojasEnSuSitio(Calculo& c, const QString& codigo) {
  TablasDelContribuyente* t = c.tablasDelContribuyente;
  if (!t || !t->resultados || t->resultados->codigo != codigo) return false;
  std::vector<QString> nombres;
  std::vector<std::vector<jet::Valor>> filas;
  if (!t->hojas || !t->hojas->Tomar(c.BDTemporal, codigo, nombres, filas)) {
    jet::Recordset rs = c.BDTemporal.OpenRecordset(
        QStringLiteral("SELECT * FROM [OtrosResultados] WHERE ClaveRenta = ? ORDER BY Contador"), jet::dbOpenSnapshot, 0,
        {codigo});
    const jet::Fields& campos = rs.Fields();
    const int n = campos.Count();
    for (int i = 0; i < n; ++i) nombres.push_back(campos[i].Name());
    for (; !rs.Eof(); rs.MoveNext()) {
      std::vector<jet::Valor> fila;
      fila.reserve(std::size_t(n));
      for (int i = 0; i < n; ++i) fila.push_back(rs.Field(i));
      filas.push_back(std::move(fila));
    }
  }
  // The table's columns are the same for every key: their positions are looked up once.
  thread_local std::vector<QString> de;
  thread_local std::vector<int> posiciones;
  thread_local int contador = -1;
  if (de != nombres) {
    de = nombres;
    contador = -1;
    for (std::size_t i = 0; i < de.size(); ++i)
      if (de[i].compare(QLatin1String("Contador"), Qt::CaseInsensitive) == 0) contador = int(i);
    posiciones = Posiciones(de);
  }
  if (contador < 0) return false;
  Hojas h;
  h.posiciones = posiciones;
  for (std::vector<jet::Valor>& fila : filas) {
    h.contadores.push_back(fila[std::size_t(contador)].AsLong());
    fila[std::size_t(contador)] = jet::Valor();  // not compared
    h.filas.push_back(std::move(fila));
  }
  t->resultados->hojas = std::move(h);
  return true;
}

void QuitarHojasNoEscritas(Calculo& c) {
  TablasDelContribuyente* t = c.tablasDelContribuyente;
  if (!t || !t->resultados || !t->resultados->hojas) return;
  Hojas& h = *t->resultados->hojas;
  if (!h.cambiadas) Cambiadas(c, h, t->resultados->codigo);
  t->resultados->hojas.reset();
}

int ContadorHoja(int clase) {
  const ClaseHoja* c = Clase(clase);
  return c ? c->contador : 0;
}

namespace {

// Whether the sheet about to be stored is the stored row: the same values in the same columns,
// every other column Null. A sheet of more pairs than the row holds is never one.
bool ComoLaGuardada(EstadoCalculo& e, const Hojas& h, const std::vector<jet::Valor>& guardada, const QString& codigo,
                    int columna, int numero, int desde, int hasta) {
  const std::vector<int>& pos = h.posiciones;
  const Casillas& cajas = e.Casillas;  // only read: no block is marked written
  std::vector<char> puestas(guardada.size(), 0);
  const auto igual = [&](int k, const jet::Valor& v) {
    const int i = pos[std::size_t(k)];
    if (i < 0) return false;
    puestas[std::size_t(i)] = 1;
    return guardada[std::size_t(i)] == v;
  };
  if (!igual(kClave, codigo) || !igual(kPersona, CodigoPersona(e.PersonaColumna(columna))) ||
      !igual(kCampo1, Entero(cajas(casilla::HOJA_CAMPO1, columna))) || !igual(kCampo2, numero))
    return false;
  int par = 0;
  const bool iguales = cajas.RecorrerEscritas(desde, hasta, Casillas::kColumnaTrabajo, [&](int b, Currency v) {
    if (v.EsCero()) return true;
    if (++par > kParesHoja) return false;
    const int k = kPrimerPar + 2 * (par - 1);
    return igual(k, b) && igual(k + 1, v);
  });
  if (!iguales) return false;
  for (std::size_t i = 0; i < guardada.size(); ++i)
    if (!puestas[i] && !guardada[i].EsNulo()) return false;
  return true;
}

}  // namespace

bool GrabarHojaAuxiliar(Calculo& c, int columna, const QString& codigo, const QString&) {
  if (!PasadaGuardaResultados(c)) return true;
  auto& e = c.e;
  const Casillas& cajas = e.Casillas;  // only read: no block is marked written
  auto& rs = c.RsOtrosResultados;
  const auto paso = [&] {
    int desde = Entero(cajas(casilla::HOJA_DESDE, Casillas::kColumnaTrabajo));
    int hasta = Entero(cajas(casilla::HOJA_HASTA, Casillas::kColumnaTrabajo));
    const ClaseHoja* clase = Clase(Entero(cajas(casilla::HOJA_CLASE, columna)));
    if (clase && clase->desde > 0) {
      desde = clase->desde;
      hasta = clase->hasta;
    }
    // The kinds' counter boxes are the newest edition's layout: an earlier edition's array may
    // end before them, and its sheet then goes without a number.
    const int numero =
        clase && clase->contador < cajas.NumCasillas() ? Entero(cajas(clase->contador, columna)) : 0;
    if (Hojas* h = HojasEnSuSitio(c, codigo); h && !h->cambiadas) {
      if (h->iguales < h->filas.size() && ComoLaGuardada(e, *h, h->filas[h->iguales], codigo, columna, numero, desde, hasta)) {
        ++h->iguales;
        return;
      }
      Cambiadas(c, *h, codigo);
    }
    rs.AddNew();
    try {
      rs.SetField(QStringLiteral("ClaveRenta"), codigo);
      rs.SetField(QStringLiteral("Persona"), CodigoPersona(e.PersonaColumna(columna)));
      rs.SetField(QStringLiteral("Campo1"), Entero(cajas(casilla::HOJA_CAMPO1, columna)));
      rs.SetField(QStringLiteral("Campo2"), numero);
      int par = 0;
      const NombresPares& nombres = Pares();
      cajas.RecorrerEscritas(desde, hasta, Casillas::kColumnaTrabajo, [&](int b, Currency v) {
        if (v.EsCero()) return true;
        ++par;  // a 101st pair names a column the table does not have (3265)
        rs.SetField(nombres.casilla[std::size_t(par)], b);
        rs.SetField(nombres.cantidad[std::size_t(par)], v);
        return true;
      });
      rs.Update();
    } catch (...) {
      rs.CancelUpdate();
      throw;
    }
  };
  return !EjecutarReintentando({}, QStringLiteral("Grabando Hojas Auxiliares de Renta"), paso);
}

}  // namespace vex
