#pragma once
// The calculation the result windows run code by code: the result screen, the re-check of
// presented returns and the listings over recalculated results take it from whoever opens
// them, so that the wiring gives them the program's whole calculation and tests a scripted one.
#include <QString>

namespace vex {

// How a run of one code ended.
struct ResultadoCalculo {
  bool ok = false;  // false when an error stopped it
  QString aviso;    // the warnings it gathered
};

class PuertoCalculo {
 public:
  virtual ~PuertoCalculo() = default;
  // The run of one code for the result screen. Without a calculation the run counts as failed.
  virtual ResultadoCalculo Calcular(const QString& codigo);
  // The run of one code in batch mode for the listings: true when it ended well. Without a
  // calculation it fails.
  virtual bool CalcularLote(const QString& codigo);
};

// The whole calculation over the program's open databases.
class CalculoDelPrograma final : public PuertoCalculo {
 public:
  ResultadoCalculo Calcular(const QString& codigo) override;
  bool CalcularLote(const QString& codigo) override;
};

}  // namespace vex
