#pragma once
// One model-100 item evaluated against tables of the test's own database: the current
// Resultados row, detail tables keyed by (Codigo, Contador), the boxes of the block and its
// line, through the evaluation the writer uses.
#include <gtest/gtest.h>

#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "declfiles/codigos100.h"
#include "declfiles/codigos_item100.h"
#include "declfiles/evaluacion100.h"
#include "declfiles/plantillas.h"
#include "platform/jet/dao.h"
#include "tests/support/entorno.h"

// Texts in the failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace vex::prueba {

class Codigos100 : public ConEntorno {
 protected:
  Codigos100() : f(c) {
    bd = ws.CreateDatabase(entorno.Raiz() + "TABLAS.MDB");
    bd.Execute("CREATE TABLE Resultados (ClaveRenta TEXT(9), Persona TEXT(2))");
    bd.Execute("CREATE INDEX Principal ON Resultados (ClaveRenta, Persona) WITH PRIMARY");
    Persona("A ");
    b.casillas.assign(3301, Currency());
    b.casillasOtro.assign(3301, Currency());
    PlantillaImpresion.Limpiar(190);
    GeneracionAbortada = false;
  }

  // The current Resultados row of the code C1.
  void Persona(const QString& persona) {
    bd.Execute("DELETE FROM Resultados");
    bd.Execute("INSERT INTO Resultados (ClaveRenta, Persona) VALUES ('C1', ?)", {persona});
    c.TablasCalculo[18] = bd.OpenRecordset("Resultados", jet::dbOpenTable);
    c.TablasCalculo[18].SetIndex("Principal");
    c.TablasCalculo[18].Seek("=", {QString("C1"), persona});
  }

  // A detail table in entry k: Codigo, Contador and the given columns ("Nombre TEXT(30), ...").
  void Tabla(int k, const QString& nombre, const QString& columnas, const QString& clave = "Codigo, Contador") {
    bd.Execute("CREATE TABLE [" + nombre + "] (Codigo TEXT(9), Contador LONG, " + columnas + ")");
    bd.Execute("CREATE INDEX Principal ON [" + nombre + "] (" + clave + ") WITH PRIMARY");
    Abrir(k, nombre);
  }
  void Abrir(int k, const QString& nombre) {
    c.TablasCalculo[std::size_t(k)] = bd.OpenRecordset(nombre, jet::dbOpenTable);
    c.TablasCalculo[std::size_t(k)].SetIndex("Principal");
  }

  // The item of page p, index 0, from its columns (as a layout line writes them).
  PlantillaItem& Item(const QString& columnas, int p = 9, int i = 0) {
    pagina = p;
    const QStringList k = columnas.split(';');
    PlantillaItem& it = PlantillaImpresion.Item(i, p);
    const auto n = [&](int j) { return std::int16_t(j < k.size() ? k[j].toInt() : 0); };
    const auto t = [&](int j) { return j < k.size() ? k[j] : QString(); };
    it = PlantillaItem();
    it.Linea = n(0), it.Fuente = n(2), it.CodigoEspecial = t(3), it.TipoValor = t(4), it.Casilla = n(5);
    it.Campo = t(6), it.Ancho = n(7), it.CasillaAux = n(9), it.TextoSiIgual = t(10), it.ValorComparado = t(11);
    it.Longitud = n(13), it.PostProceso = t(14), it.ClaveXml = t(16), it.ReglaVacio = t(17).trimmed();
    return it;
  }

  // The line of the item, written before the evaluation and read after it.
  QString& Linea(int n = 1, int p = 0) { return f.lineas.Linea(p ? p : pagina, b.bloque, n); }

  // The whole evaluation of item i of the page, the line holding texto first; the line after.
  QString Evaluar(const QString& texto, int i = 0) {
    const int n = PlantillaImpresion.Item(i, pagina).Linea;
    Linea(n) = texto;
    GeneradorImpresion100(f, b, pagina, i);
    EXPECT_FALSE(GeneracionAbortada);
    return Linea(n);
  }

  // The code's own value, without the output steps.
  ValorCodigo Valor(int i = 0) {
    EvaluacionItem100 e{c, pagina, i, PlantillaImpresion.Item(i, pagina), f.registros, b.casillas, b.casillasOtro,
                        f.conyugeComputa, f.plantilla, b.bloque, f.lineas, b.clavePersona, b.nifDeclarante,
                        b.nifConyuge, b.codigoTitular, PersonaFila(), f.cotizaciones, f.mesesCotizacion,
                        f.mesesMaternidad, {}, {}, false, {}, 0};
    Item100 it(e);
    return EvaluarCodigoEspecial100(it);
  }
  QString PersonaFila() { return c.TablasCalculo[18].Field("Persona").Texto().leftJustified(2, u' ', true); }

  void Caja(int n, Currency v) { b.casillas[std::size_t(n)] = v; }

  jet::Workspace ws;
  jet::Database bd;
  EstadoCalculo e;
  Calculo c{e};
  Fichero100 f;
  Bloque100 b;
  int pagina = 9;
};

}  // namespace vex::prueba
