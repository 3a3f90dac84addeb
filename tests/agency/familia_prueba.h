#pragma once
// What the tests of the family records share: the record lines of persons and an interpretation
// over the scratch copies of the templates.
#include <memory>

#include "agency/registros_df.h"
#include "tests/agency/interpretacion_prueba.h"

namespace vex::prueba {

// A "TI" record: key "00001" is the declarant.
inline QString LineaTi(const QString& clave, const QString& nif, const QString& nombre, const QString& discapacidad = {},
                const QString& fallecimiento = {}, const std::vector<std::pair<int, QString>>& otros = {}) {
  std::vector<std::pair<int, QString>> t = {{1, "2TI" + clave}, {20, nif}, {29, nombre}, {89, discapacidad},
                                            {91, "19800115"},   {99, "M"}, {101, fallecimiento}, {109, "13"},
                                            {111, "ES211234567812345678901234"}, {190, "10"}};
  t.insert(t.end(), otros.begin(), otros.end());
  return LineaDF(t);
}

inline QString LineaDe(const QString& nif, const QString& nombre, const QString& nacimiento, const QString& fallecimiento = {},
                const std::vector<std::pair<int, QString>>& otros = {}) {
  std::vector<std::pair<int, QString>> t = {{1, "2DE00001"}, {21, nif}, {30, nombre}, {92, nacimiento},
                                            {121, fallecimiento}, {239, " "}};
  t.insert(t.end(), otros.begin(), otros.end());
  return LineaDF(t);
}

// An amount field of 8 characters (cents).
inline QString Importe8(long long centimos) { return QString::number(centimos).rightJustified(8, u'0'); }

class Familia : public ConInterpretacion {
 protected:
  // As the base's, with a narrow measure that leaves the kind texts whole.
  bool Interpretar(const QStringList& declarante, const QStringList& conyuge = {}) {
    lectura = {};
    for (const QString& l : declarante) LeerLineaDF(l, kTitularDeclarante, estado.codigoNuevo, lectura);
    for (const QString& l : conyuge) LeerLineaDF(l, kTitularConyuge, estado.codigoNuevo, lectura);
    interpretacion = std::make_unique<InterpretacionDF>(estado, lectura, detalle, general,
                                                        [](const QString& t) { return int(t.size()); });
    return interpretacion->Presentar();
  }
  // The scratch rows a query gives.
  jet::Recordset Consulta(const QString& sql) { return detalle.OpenRecordset(sql, jet::dbOpenSnapshot); }
  jet::Recordset Miembros(const QString& parentesco) {
    return detalle.OpenRecordset("SELECT * FROM MiembrosUF WHERE Parentesco = ? ORDER BY Contador", jet::dbOpenSnapshot, 0,
                                 {parentesco});
  }
  jet::Recordset Contribuyente() {
    return general.OpenRecordset("SELECT * FROM Contribuyentes WHERE Codigo = 'T1'", jet::dbOpenSnapshot);
  }
  // The kinds of the list lines.
  QStringList Clases() const {
    QStringList c;
    for (const QString& l : interpretacion->Lineas()) c << l.section(u'\t', 1, 1).trimmed() + ": " + l.section(u'\t', 2);
    return c;
  }
};

}  // namespace vex::prueba
