#pragma once
// Each community as one descriptor, all of them in one table (comunidades.cpp): how its rows of
// regional deductions are loaded and which regional calculators it runs, the boxes it clears and
// totals, and the rules of its minimums and family items that differ from the others. Its
// figures are the edition's parameters (cNN.* in editions/fyNNNN/parametros.csv).
//
// The regional module brings each community's loading rules and calculation steps
// (`BloquesAutonomicos`, calc/regional/bloques.h) and registers them against the descriptor.
#include <vector>

namespace vex {

struct BloquesAutonomicos;

// The loader that reads the community's rows of regional deductions.
enum class LectorAutonomico { Resto, Autonomicas, Aragon, Asturias };
// The final regional calculator that the liquidation calls for the community.
enum class CalculadoraAutonomica { Autonomicas, Andalucia, AragonAsturiasCanarias };

struct DescriptorComunidad {
  int codigo = 0;
  const char* nombre = "";

  // ---- regional deductions ----
  LectorAutonomico lector = LectorAutonomico::Resto;
  CalculadoraAutonomica calculadora = CalculadoraAutonomica::Autonomicas;
  bool previas = false;      // runs the early regional calculator, before the dwelling deduction
  std::vector<int> limpieza;  // its clearing group: boxes the other communities' calculators clear
  int total = 0;              // its total of regional deductions
  std::vector<int> sumandos;  // the boxes that total adds

  // ---- the liquidation's passes ----
  bool repitePrimeraPasada = false;  // the first pass of a key is always repeated
  bool guardaBaseConjunta = false;   // the joint column records its base and minimum for the next pass
  bool leePrimeraPasada = false;     // the per-person record of the first pass is kept for the next

  // ---- minimums and family items ----
  // Its disability and assistance amounts hold for every member, not only for the taxpayer.
  bool discapacidadPropiaMiembros = false;
};

// Every community with a descriptor, in the order in which the clearing groups are cleared.
const std::vector<DescriptorComunidad>& Comunidades();
// The community's descriptor, or null for a code without one (the foral communities, 0, 18 to 20).
const DescriptorComunidad* DescriptorDeComunidad(int codigo);

// The regional module's rules and steps of a community; null while none are registered.
const BloquesAutonomicos* BloquesDeComunidad(int codigo);
// Registers them; the regional module does it once for every community it brings.
void RegistrarBloquesAutonomicos(int codigo, const BloquesAutonomicos* bloques);

}  // namespace vex
