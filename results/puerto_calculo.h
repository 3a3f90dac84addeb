#pragma once
// The calculation the result windows run code by code: the result screen, the re-check of
// presented returns and the listings over recalculated results take it from whoever opens
// them, so that the wiring gives them the program's whole calculation and tests a scripted one.
#include <QString>

namespace vex {

class PuertoCalculo {
 public:
  virtual ~PuertoCalculo() = default;
  // The run of one code for the result screen: ok (true on entry) becomes false when an error
  // stopped it; aviso receives the warnings the run gathered. Without a calculation the run
  // counts as failed.
  virtual void Calcular(const QString& codigo, bool& ok, QString& aviso);
  // The run of one code in batch mode for the listings: true when it ended well. Without a
  // calculation it fails.
  virtual bool CalcularLote(const QString& codigo);
};

// The whole calculation over the program's open databases.
class CalculoDelPrograma final : public PuertoCalculo {
 public:
  void Calcular(const QString& codigo, bool& ok, QString& aviso) override;
  bool CalcularLote(const QString& codigo) override;
};

}  // namespace vex
