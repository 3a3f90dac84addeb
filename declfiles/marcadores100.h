#pragma once
// The last tidying of each line of the model-100 document before it is written: a placeholder
// no evaluation filled leaves no element behind (its element goes as an empty value's would),
// and the empty elements go too. A placeholder whose key no item of the layout names is a
// template fault (error 5, with the placeholder).
#include <QString>
#include <functional>
#include <optional>

namespace vex {

// Whether an item of the layout names the key (a placeholder without its "#").
using ClaveNombrada100 = std::function<bool(const QString&)>;

// Every placeholder of the line taken out, in the order they stand, and with it the elements of
// its name left empty.
QString SinMarcadores100(QString linea, const ClaveNombrada100& nombrada);
// The empty elements of the line removed, the innermost first.
QString SinVacios100(QString linea);

// The same as SinVacios100(SinMarcadores100(linea)) in one pass, for a line in the form of the
// section template's elements: one tag or one leaf ("<name>value</name>") on each of its lines
// after its TABs. Nothing for a line in any other form.
std::optional<QString> SinHojasVacias100(const QString& linea, const ClaveNombrada100& nombrada);

// The line tidied: in one pass when its form allows, otherwise step by step.
QString LineaLimpia100(const QString& linea, const ClaveNombrada100& nombrada);

}  // namespace vex
