#pragma once
// The model-100 codes of the sections that repeat per record: economic activities and their
// headings, objective-estimation modules, work-income records and capital-gains records.
#include <QString>

namespace vex {

class Item100;
struct ValorCodigo;

// E008, E010, E011, E026, E061, E064, E066, E067, E068, E078; nothing for another code.
bool EvaluarCodigoActividad100(Item100& it, ValorCodigo& r);

// The number of an objective-estimation module by its exact name; empty when it has none.
QString NumeroModulo(const QString& nombre);
// The heading of an activity as E008 "Epi" prints it.
QString EpigrafeActividad100(const QString& epigrafe);

}  // namespace vex
