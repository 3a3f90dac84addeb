#pragma once
// The asset tables of pages 2 to 8 of the wealth-tax file: the assets of a group's class read
// from the taxpayer's input tables, each valued for the declaration's person and written as one
// detail line; those past the rows the page gives the group go to the group's continuation
// lines, which PaginarLineas lays out on continuation pages.
#include <QHash>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <vector>

#include "platform/base/currency.h"

namespace vex {

struct LeyInmobiliario;
class TablaPlantilla;

// The person's share of an asset: 1, 0.5 or 0. persona is the row's two-character Persona;
// perceptores the first characters of Perceptor1 and Perceptor2 ("D", "C", a member's digit,
// "." nobody).
double ParteTitularidad(const QString& persona, const QString& perceptores, int conyugeComputa);

// The share of a life usufruct in whole points at that age (the law's maximum, one point less
// for every year past its age, never below its minimum).
int PorcentajeUsufructo(const LeyInmobiliario& ley, int edad);
// What a usufructuary ("U") or a bare owner ("N") keeps of the value; any other holder the
// whole value.
Currency ValorConUsufructo(Currency valor, QChar titula, int nacimiento, int ejercicio, const LeyInmobiliario& ley);

// Where the assets of a class come from.
enum class OrigenActivos { Inmobiliario, Mobiliario, Patrimoniales };

// One asset class of the pages: its block on the page, the blocks of the page when it starts
// one (0 otherwise), the assets it lists (main rows and continuation lines) and its sources in
// order.
struct ClaseActivos {
  QString codigo;
  int bloque = 0;
  int bloquesPagina = 0;
  int total = 0;
  bool continuacionFija = false;  // a fixed continuation capacity of `total` lines
  std::vector<OrigenActivos> origenes;
  // Whether a row of that source belongs to the class.
  std::function<bool(OrigenActivos, const QHash<QString, QVariant>&)> admite;
};
// The class of a code "F0".."F30"; nothing for an unknown code.
const ClaseActivos* BuscarClaseActivos(const QString& codigo);

inline constexpr int kLineasDetalle = 72;
inline constexpr int kAnchoLineaDetalle = 180;
inline constexpr int kAnchoContinuacion = 190;
inline constexpr int kLineasBloque = 200;
inline constexpr int kLineasPaginaContinuacion = 70;
// Position 13 of a page record holds one digit.
inline constexpr int kPaginasContinuacion = 9;

// The continuation lines and counters of a page's blocks 1..5.
struct BloquesPagina {
  struct Bloque {
    int almacenadas = 0;  // continuation lines stored
    int filasPagina = 0;  // rows the page gives the group
    int primeraLinea = 0; // first detail line of the group
    int capacidad = 0;    // continuation lines the block may hold
    std::vector<QString> lineas;  // 1..almacenadas used
  };
  int bloques = 0;
  std::array<Bloque, 6> bloque{};
  void Limpiar(int numero);
};

// Lines 1..72 of the edition's width (element 0 unused).
using LineasDetalle = std::vector<QString>;
LineasDetalle LineasDetalleEnBlanco(int ancho = kAnchoLineaDetalle);

// The rows of one source for the code, in Contador order, under their table's column names.
using FilasActivos = std::function<std::vector<QHash<QString, QVariant>>(OrigenActivos, const QString& codigo)>;

struct ContextoLineas {
  QString codigo;   // ClaveRenta
  QString persona;  // Persona of the result row
  int conyugeComputa = 0;
  int ejercicio = 0;
  const LeyInmobiliario& ley;
  FilasActivos filas;
};

// The detail lines of the group of items primero..ultimo of the page.
void LineasPatrimonio(const TablaPlantilla& plantilla, int pagina, int primero, int ultimo, LineasDetalle& lineas,
                      BloquesPagina& bloques, const ContextoLineas& contexto);

// The continuation pages: lines 1..70 by pages (element 0 of both unused); at least one page.
std::vector<std::vector<QString>> PaginarLineas(const BloquesPagina& bloques);
// The continuation pages the page needs: the most any of its blocks needs.
int PaginasContinuacion(const BloquesPagina& bloques);

}  // namespace vex
