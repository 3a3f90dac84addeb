#include "calc/core/tablas_calculo.h"

#include "calc/core/calculo.h"
#include "platform/base/informe_errores.h"

namespace vex {

bool AbrirTablasCalculo(Calculo& c) {
  struct Entrada {
    int entrada;
    jet::Database* base;
    const char* tabla;
    bool soloLectura;
    const char* indice;
  };
  const Entrada entradas[] = {
      {0, &c.BDGeneral, "Contribuyentes", false, "Principal"},
      {1, &c.BDRenta, "MiembrosUF", true, "CodigoPar"},
      {2, &c.BDRenta, "MiembrosUF", true, "Principal"},
      {14, &c.BDRenta, "Rendimientos Trabajo", true, "Principal"},
      {3, &c.BDRenta, "Capital Inmobiliario", true, "Principal"},
      {4, &c.BDRenta, "Capital Mobiliario", true, "Principal"},
      {5, &c.BDRenta, "Transparencia Fiscal", true, "Principal"},
      {6, &c.BDRenta, "Actividades Directas", true, "Principal"},
      {7, &c.BDRenta, "Actividades Estimacion Objetiva", true, "Principal"},
      {8, &c.BDRenta, "Actividades Agrarias", true, "Principal"},
      {9, &c.BDRenta, "Ganancias Patrimoniales", true, "Principal"},
      {10, &c.BDRenta, "Deducciones Cuota", true, "Principal"},
      {11, &c.BDRenta, "Datos Patrimoniales", true, "Principal"},
      {12, &c.BDRenta, "Reducciones Base", true, "Principal"},
      {13, &c.BDRenta, "Importes Pendientes", true, "Principal"},
      {18, &c.BDTemporal, "Resultados", true, "Principal"},
      {20, &c.BDLegal, "LegalRenta", true, "Principal"},
      {21, &c.BDTemporal, "OtrosResultados", false, "Principal"},
  };
  c.TablasCalculo = {};
  for (const auto& k : entradas) {
    const QString tabla = QString::fromLatin1(k.tabla);
    jet::Recordset& rs = c.TablasCalculo[std::size_t(k.entrada)];
    if (EjecutarReintentando({}, QStringLiteral("Rutina Abrir Tablas "), [&] {
          if (!rs.IsOpen()) rs = k.base->OpenRecordset(tabla, jet::dbOpenTable, k.soloLectura ? jet::dbReadOnly : 0);
          rs.SetIndex(QString::fromLatin1(k.indice));
        }))
      return false;
  }
  return true;
}

}  // namespace vex
