#include "shell/reformatear.h"

#include <QStringList>
#include <functional>

#include "platform/base/error.h"
#include "platform/jet/dao.h"
#include "shell/bases_datos.h"
#include "shell/errores.h"

namespace vex {

namespace {

const QString kModulo = QStringLiteral("Rutinas Generales");

enum class Resultado { Hecho, Fallo, Duplicado };

// Runs the statement, repeating it while the error report answers so; a column defined twice
// is passed back unreported, as the callers end quietly on it.
Resultado Ejecutar(jet::Database& db, const QString& sql, const QString& rutina, const QString& fichero) {
  for (;;) {
    try {
      db.Execute(sql);
      return Resultado::Hecho;
    } catch (const std::exception& e) {
      const Error error = ErrorDesde(e);
      if (error.numero() == jet::err::CampoDefinidoDosVeces) return Resultado::Duplicado;
      if (TratarError(kModulo, rutina, error, fichero) != te::Reintentar) return Resultado::Fallo;
    }
  }
}

QString Entre(const QString& nombre) { return u'[' + nombre + u']'; }

// The table's current definition; an empty one when there is no such table.
jet::TableDef Definicion(const jet::Database& db, const QString& tabla) {
  jet::TableDefs defs = db.TableDefs();
  const int i = defs.IndexOf(tabla);
  return i < 0 ? jet::TableDef() : std::move(defs)[i];
}

QString Asignaciones(const QStringList& l) { return l.join(u','); }

}  // namespace

bool ReformatearBD() { return true; }

void ReformatearDbApl() {
  // Adds the columns and fills the Nulls of every row.
  const auto añadir = [](const QString& tabla, const std::vector<CampoDef>& campos) {
    jet::TableDefs defs = BDRenta.TableDefs();
    jet::TableDef& t = defs[tabla];
    for (const CampoDef& c : campos) AñadirUnCampo(t, c.nombre, c.tipo, c.tamano);
    IniCamposFichero(BDRenta, tabla);
  };
  const auto falta = [](const QString& tabla, const QString& campo) {
    return !ExisteCampo(BDRenta.TableDefs()[tabla], campo);
  };

  if (falta(QStringLiteral("Reducciones Base"), QStringLiteral("AportacionPersonalEmpresa")))
    añadir(QStringLiteral("Reducciones Base"), {{QStringLiteral("AportacionPersonalEmpresa"), jet::dbCurrency, 0}});
  if (falta(QStringLiteral("Autonomicas16"), QStringLiteral("DonacionPHistoricoRioja")))
    añadir(QStringLiteral("Autonomicas16"), {{QStringLiteral("DonacionPHistoricoRioja"), jet::dbCurrency, 0},
                                            {QStringLiteral("DonacionECulturalesRioja"), jet::dbCurrency, 0}});
  if (falta(QStringLiteral("Autonomicas16"), QStringLiteral("MesesHijos03AnosRioja")))
    añadir(QStringLiteral("Autonomicas16"), {{QStringLiteral("MesesHijos03AnosRioja"), jet::dbCurrency, 0}});
  if (falta(QStringLiteral("MiembrosUF"), QStringLiteral("PerceptorGastos"))) {
    añadir(QStringLiteral("MiembrosUF"), {{QStringLiteral("PerceptorGastos"), jet::dbText, 15}});
    BDRenta.Execute(QStringLiteral("update distinctrow [MiembrosUF] set PerceptorGastos='.';"));
  }
}

bool CampoAñadir(jet::Database& db, const QString& tabla, const std::vector<CampoDef>& campos) {
  const QString rutina = QStringLiteral("CampoAñadir()");
  const jet::TableDef antes = Definicion(db, tabla);
  for (const CampoDef& c : campos) {
    if (c.nombre.isEmpty() || ExisteCampo(antes, c.nombre)) continue;
    // A long column is always a plain one here: a copy of a counter must not count again.
    QString sql = QStringLiteral("ALTER TABLE ") + Entre(tabla) + QStringLiteral(" ADD COLUMN ") + Entre(c.nombre) +
                  u' ' + TipoCampoSQL(c.tipo, jet::dbFixedField);
    if (c.tipo == jet::dbText) sql += QStringLiteral("(%1)").arg(c.tamano);
    sql += u';';
    if (Ejecutar(db, sql, rutina, c.nombre + QStringLiteral("  en  ") + tabla) != Resultado::Hecho) return false;
  }
  jet::TableDefs defs = db.TableDefs();
  const int i = defs.IndexOf(tabla);
  if (i < 0) return true;
  jet::Fields& f = defs[i].Fields();
  for (const CampoDef& c : campos) {
    if (c.nombre.isEmpty() || (c.tipo != jet::dbText && c.tipo != jet::dbMemo)) continue;
    const int k = f.IndexOf(c.nombre);
    if (k < 0) continue;
    try {
      f[k].SetAllowZeroLength(true);
    } catch (const std::exception& e) {
      TratarError(kModulo, rutina, ErrorDesde(e), c.nombre + QStringLiteral("  en  ") + tabla);
      return false;
    }
  }
  return true;
}

bool CampoEliminar(jet::Database& db, const QString& tabla, const std::vector<QString>& nombres) {
  const jet::TableDef t = Definicion(db, tabla);
  for (const QString& n : nombres) {
    if (n.isEmpty() || !ExisteCampo(t, n)) continue;
    const QString sql = QStringLiteral("ALTER TABLE ") + Entre(tabla) + QStringLiteral(" DROP COLUMN ") + Entre(n) + u';';
    if (Ejecutar(db, sql, QStringLiteral("CampoEliminar()"), n + QStringLiteral("  de  ") + tabla) != Resultado::Hecho)
      return false;
  }
  return true;
}

bool CampoCambiarTipo(jet::Database& db, const QString& tabla, const std::vector<CampoDef>& campos) {
  const jet::TableDef t = Definicion(db, tabla);
  std::vector<CampoDef> temporales;
  std::vector<QString> viejos;
  std::vector<CampoRenombre> vuelta;
  QStringList asignaciones;
  for (const CampoDef& c : campos) {
    // Only a column that exists has values to keep.
    if (c.nombre.isEmpty() || !ExisteCampo(t, c.nombre)) continue;
    const QString temporal = c.nombre + QStringLiteral("_@");
    temporales.push_back({temporal, c.tipo, c.tamano});
    viejos.push_back(c.nombre);
    vuelta.push_back({temporal, c.nombre});
    asignaciones << Entre(temporal) + u'=' + Entre(c.nombre);
  }
  if (temporales.empty()) return true;
  if (!CampoAñadir(db, tabla, temporales)) return false;
  const QString sql = QStringLiteral("UPDATE ") + Entre(tabla) + QStringLiteral(" SET ") + Asignaciones(asignaciones) + u';';
  if (Ejecutar(db, sql, QStringLiteral("CampoCambiarTipo()"), QString()) != Resultado::Hecho) return false;
  if (!CampoEliminar(db, tabla, viejos)) return false;
  return CampoRenombrar(db, tabla, vuelta);
}

bool CampoRenombrar(jet::Database& db, const QString& tabla, const std::vector<CampoRenombre>& pares) {
  const jet::TableDef t = Definicion(db, tabla);
  std::vector<CampoDef> nuevos;
  std::vector<QString> copiados;
  QStringList asignaciones;
  for (const CampoRenombre& p : pares) {
    if (p.antiguo.isEmpty() || p.nuevo.isEmpty() || !ExisteCampo(t, p.antiguo) || ExisteCampo(t, p.nuevo)) continue;
    const jet::Field& viejo = t.Fields()[p.antiguo];
    nuevos.push_back({p.nuevo, viejo.Type(), viejo.Type() == jet::dbText ? viejo.Size() : 0});
    copiados.push_back(p.antiguo);
    asignaciones << Entre(p.nuevo) + u'=' + Entre(p.antiguo);
  }
  if (nuevos.empty()) return true;
  if (!CampoAñadir(db, tabla, nuevos)) return false;
  const QString sql = QStringLiteral("UPDATE ") + Entre(tabla) + QStringLiteral(" SET ") + Asignaciones(asignaciones) + u';';
  if (Ejecutar(db, sql, QStringLiteral("CampoRenombrar()"), tabla) != Resultado::Hecho) return false;
  return CampoEliminar(db, tabla, copiados);
}

}  // namespace vex
