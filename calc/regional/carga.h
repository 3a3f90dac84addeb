#pragma once
// The loading of one row of the community's table into one declaration column: the row's
// context with the steps that several communities share, and the rules a community's block is
// written in. A block is an ordered list of rules; each rule reads one field (or a few) of the
// row and writes boxes of the column, and a rule of its own covers what only one community does.
#include <QString>
#include <functional>
#include <vector>

#include "editions/casillas.h"
#include "platform/base/currency.h"

namespace vex {

struct EstadoCalculo;
class FilaDatos;

// The five boxes of an investee-entity group: the first slot's counter and amount, the second
// slot's counter and amount, the group total.
struct GrupoEntidad {
  int contador1, importe1, contador2, importe2, total;
};
inline constexpr GrupoEntidad kEntidadesA{casilla::ENTIDADES_A_CONTADOR_1, casilla::ENTIDADES_A_IMPORTE_1,
                                          casilla::ENTIDADES_A_CONTADOR_2, casilla::ENTIDADES_A_IMPORTE_2,
                                          casilla::ENTIDADES_A_TOTAL};
inline constexpr GrupoEntidad kEntidadesB{casilla::ENTIDADES_B_CONTADOR_1, casilla::ENTIDADES_B_IMPORTE_1,
                                          casilla::ENTIDADES_B_CONTADOR_2, casilla::ENTIDADES_B_IMPORTE_2,
                                          casilla::ENTIDADES_B_TOTAL};

// What sets the two loaders apart.
struct VarianteCarga {
  // The box whose being 0 marks the first rental: 1994 for one loader, 713 for the other.
  int casillaPrimerAlquiler = casilla::CONTADOR_ARRENDADOR_1_B;
  // AnotarEntidad adds the value to the community's deduction box too.
  bool entidadEnDeduccion = true;
  // In this community a person also counts as young when older than 65 or disabled 33 % or more.
  int comunidadMayores = 1;
};
inline constexpr VarianteCarga kCargaResto{casilla::CONTADOR_ARRENDADOR_1_B, true, 1};
inline constexpr VarianteCarga kCargaAutonomicas{casilla::CONTADOR_ARRENDADOR_1, false, 0};

// The amount per child by birth order: each step holds from its order on, the first one also
// for any order below it; `contador` is the box that counts the step's children (0: none).
struct TramoOrden {
  int desde = 0;
  Currency importe;
  int contador = 0;
};
using EscalaOrden = std::vector<TramoOrden>;
const TramoOrden& TramoDeOrden(const EscalaOrden& escala, int orden);

// The whole part of a number kept as an amount (a count, an order, days).
inline int Entero(Currency c) { return int(c.Diezmilesimas() / Currency::kEscala); }

// Whose the row is for the blocks that share an amount between declarant and spouse.
enum class Titulares { Declarante, Conyuge, Ambos };

// The young-owner test of a column: the whole amount, half of it (the joint column where one
// spouse alone is young) or nothing.
enum class Joven { Todo, Mitad, Nada };

// One row being loaded into one column.
class CargaFila {
 public:
  CargaFila(EstadoCalculo& e, int columna, const FilaDatos& fila, double parte, int comunidad,
            const QString& tributacion, const VarianteCarga& variante)
      : e(e), columna(columna), fila(fila), parte(parte), comunidad(comunidad), tributacion(tributacion),
        variante_(variante) {}

  Currency& C(int casilla);
  Currency Importe(const QString& campo) const;
  QString Texto(const QString& campo) const;
  bool Es(const QString& campo, const QString& valor) const { return Texto(campo) == valor; }
  // The row's share of an amount, rounded to cents.
  Currency Parte(Currency importe) const;
  Currency ParteDe(const QString& campo) const { return Parte(Importe(campo)); }
  // The trimmed person of the column: empty for the joint column.
  QString Persona() const;
  bool Conjunta() const;

  // The row's owners without "." (nobody named counts as both); the declarant alone when no
  // spouse counts.
  Titulares TitularesFila() const;
  // The first characters of the row's two owners ("D.", "DC", ".."), a blank owner read as ".".
  QString Duenos() const;
  // The spouse's age for the age tests: 0 when no spouse counts; in Extremadura and Valencia 88
  // for a spouse whose age is 0.
  int EdadConyugePrueba() const;
  // The part of the column's persons under the age limit: 0, 0.5 or 1.
  double ProporcionJovenes(int limite) const;
  // The young test with persons of `edadMaxima` or younger; without a spouse every column is the
  // declarant's.
  Joven PruebaJoven(int edadMaxima) const;
  // One rental of the habitual dwelling: deduction slots, annex slots and the rental total.
  void AnotarArrendamiento(Currency importe);
  // A rent of the habitual dwelling added to the community's deduction box, marked in box 2552
  // (the first) or 2562 (a later one), and recorded as a rental.
  void AnotarAlquilerMarcado(int casillaDeduccion, Currency importe);
  // One rental that reaches the annex of landlords only.
  void AnotarArrendamientoAnexo(Currency importe);
  // An investment in an entity; the deduction box is 0 where the caller adds to it itself.
  void AnotarEntidad(int casillaDeduccion, const GrupoEntidad& grupo, Currency valor);
  // A rental linked to a transfer in payment of debt: the row's counter (1900), a foreign
  // landlord's mark (1901) and the rental total (1902).
  void AnotarDacionEnPago(Currency importe);
  // In the joint column with a spouse, an amount of the row added to item `importe` of the
  // owners' person records (half to each when both own it). False in any other column.
  bool SumarAPersonas(int importe, Currency valor);

  EstadoCalculo& e;
  const int columna;
  const FilaDatos& fila;
  double parte;  // a block may lower it for the rest of the row
  const int comunidad;
  const QString tributacion;
  bool terminada = false;  // a rule ended the row

 private:
  void Arrendamiento(Currency importe, bool deduccion);
  const VarianteCarga& variante_;
};

// A rule of a block. Unless said otherwise a rule acts only when its field is above 0.
struct ReglaCarga {
  enum class Tipo {
    SumarParte,   // box += share of (field × factor)
    SumarEntero,  // box += field, without share or rounding
    SumarExacta,  // box += share × field, kept to four decimals (counts of persons)
    FijarParte,   // box = share of the field
    Fijar,        // box = valor
    MarcaParte,   // box = the row's share (the number stored as an amount)
    FijarValor,   // box = the field, unchanged
    Contador,     // box = the row's counter, through which the declaration file finds the row
    MarcaSi,      // the field equals texto: box = valor
    Alquiler,     // rent of young tenants: deduction box and rental slots, or the annex only
    Entidad,      // AnotarEntidad with the share of the field
    JovenTitular, // the field is "Sí" and the row's owner is young: box += valor, without share
    PorTitulares, // the rules of the row's owners: declarant, spouse or both
    HijosOrden,   // children from the order in campoOrden on: box += share of their amounts by
                  // `escala` (added over the rows, as every per-child amount), each order's count
                  // box += share, casillaMarca = share
    SumaPersonas, // SumarAPersonas(importePersona, share of the field): an item gathered within a
                  // pass, which the router clears at the table's first row
    Fin,          // ends the row
    Propia,       // what one community alone does
  };
  Tipo tipo = Tipo::Propia;
  QString campo;
  int casilla = 0;
  double factor = 1;
  Currency valor;
  QString texto;
  // Alquiler: the age limit, and the limit and mark box that a "Sí" in campoAmpliado gives.
  int limite = 0, limiteAmpliado = 0, casillaAmpliado = 0;
  QString campoAmpliado;
  const GrupoEntidad* grupo = nullptr;
  QString campoOrden;  // HijosOrden
  EscalaOrden escala;
  int casillaMarca = 0;
  int importePersona = 0;  // SumaPersonas
  std::vector<int> importesPersona;  // Propia: the person items the rule gathers within a pass
  std::function<void(CargaFila&)> propia;
  std::vector<ReglaCarga> declarante, conyuge, ambos;  // PorTitulares
};

namespace regla {
ReglaCarga SumarParte(const QString& campo, int casilla, double factor = 1);
ReglaCarga SumarEntero(const QString& campo, int casilla);
ReglaCarga SumarExacta(const QString& campo, int casilla);
ReglaCarga FijarParte(const QString& campo, int casilla);
// When the field is above 0.
ReglaCarga Fijar(const QString& campo, int casilla, Currency valor);
ReglaCarga MarcaSi(const QString& campo, const QString& texto, int casilla, Currency valor);
ReglaCarga MarcaParte(const QString& campo, int casilla);
ReglaCarga FijarValor(const QString& campo, int casilla);
ReglaCarga Contador(const QString& campo, int casilla);
ReglaCarga Alquiler(const QString& campo, int casillaDeduccion, int limite, const QString& campoAmpliado = {},
                    int limiteAmpliado = 0, int casillaAmpliado = 0);
ReglaCarga Entidad(const QString& campo, int casillaDeduccion, const GrupoEntidad& grupo);
ReglaCarga JovenTitular(const QString& campo, int limite, int casilla, Currency valor);
ReglaCarga PorTitulares(std::vector<ReglaCarga> declarante, std::vector<ReglaCarga> conyuge,
                        std::vector<ReglaCarga> ambos);
ReglaCarga HijosOrden(const QString& campoHijos, const QString& campoOrden, EscalaOrden escala, int casilla,
                      int casillaMarca);
ReglaCarga SumaPersonas(const QString& campo, int importePersona);
// Ends the row when the field equals texto.
ReglaCarga FinSi(const QString& campo, const QString& texto);
ReglaCarga Propia(std::function<void(CargaFila&)> accion);
// A rule of its own that adds to the given person items, cleared like SumaPersonas'.
ReglaCarga PropiaPersonas(std::function<void(CargaFila&)> accion, std::vector<int> importes);
}  // namespace regla

using ReglasCarga = std::vector<ReglaCarga>;

// The person items that the rules gather within a pass (SumaPersonas, PropiaPersonas).
std::vector<int> ImportesPersonaDelPase(const ReglasCarga& reglas);

// How a loader reports an error of a rule.
struct AvisoCarga {
  QString rutina;          // the routine text of the error report
  bool callado = false;    // end the row without a report
};

// Runs the rules in order. An error of a rule goes to the report (99 runs the rule again); any
// other answer ends the row for this column, keeping what was written.
void CargarReglas(CargaFila& carga, const ReglasCarga& reglas, const AvisoCarga& aviso);

}  // namespace vex
