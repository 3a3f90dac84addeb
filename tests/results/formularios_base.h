#pragma once
// Official forms over synthetic layouts (test data, not the agency's models) written into the
// test's own legal database, with taxpayer T1 in the register.
#include <QDate>
#include <gtest/gtest.h>

#include "editions/edicion.h"
#include "platform/base/informe_errores.h"
#include "platform/jet/dao.h"
#include "results/formularios.h"
#include "shell/bases_datos.h"
#include "shell/consultas.h"
#include "tests/support/bases_programa.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"

namespace vex::prueba {

// A field of a synthetic form: sheet, field number, type and formula; its tab slot is its
// place among the fields of its sheet.
struct Def {
  int hoja;
  int indice;
  QString tipo;
  QString formula = {};
  int numCar = 40;
};

class BaseFormularios : public ConEntorno {
 protected:
  void SetUp() override {
    FijarEspacioBD(&ws);
    ASSERT_TRUE(AbrirBasesPrograma(entorno));
    legal = ws.OpenDatabase(entorno.Edicion() + "_LEGAL23.MDB");
    BDGeneral.Execute(
        "INSERT INTO Contribuyentes (Codigo, Nif, Apellido1, Apellido2, Nombre, BancoEntidad2, BancoOficina2, "
        "BancoDC2, BancoCuenta2) VALUES ('T1', '11111111H', 'GARCIA', 'LOPEZ', 'JUAN', '2100', '0001', '22', "
        "'0123456789')");
    RsContribuyentes.Requery();
    ASSERT_TRUE(SituarContribuyente("T1"));
  }
  void TearDown() override {
    CerrarTablas(imp);
    legal = jet::Database();
    CerrarBDs();
    FijarEspacioBD(nullptr);
  }

  // A layout row (model 102E unless another is given); the fields of a sheet stand one under
  // another by tab order (or at the top given), 1500 twips wide and 300 high.
  void Pos(const QString& tipo, int hoja, int tab, int indice, const QString& tipoCampo,
           const QString& calculo = {}, bool accesible = true, const QString& modelo = "102E", int arriba = -1) {
    legal.Execute(
        "INSERT INTO Posiciones (Modelo, Tipo, Hoja, TabCampo, IndexCampo, TipoCampo, NumCar, Accesible, PCurrX, "
        "PCurrY, PAncho, PAlto, Calculo, Ayuda) VALUES (?, ?, ?, ?, ?, ?, 40, ?, 600, ?, 1500, 300, ?, ?)",
        {modelo, tipo, hoja, tab, indice, tipoCampo, accesible, arriba >= 0 ? arriba : 600 + (tab % 60) * 450,
         calculo.isEmpty() ? jet::Valor() : jet::Valor(calculo), QString("Ayuda %1").arg(indice)});
  }
  bool Abrir(const QString& tipo) {
    CerrarTablas(imp);
    imp.modelo = "102";
    imp.tipo = tipo;
    imp.codigo = "T1";
    imp.ventana = "Impresos";
    return AbrirTablas(imp) && CargarImpreso(imp);
  }
  // The same form built in memory, for the formulas.
  void Definir(const std::vector<Def>& defs) {
    imp = Impreso();
    imp.modelo = "102";
    imp.tipo = "D";
    imp.codigo = "T1";
    int hojas = 0;
    for (const Def& d : defs) hojas = std::max(hojas, d.hoja);
    imp.CamposImpreso.assign(hojas, std::vector<CampoImpreso>(kSlotsHoja));
    imp.TabDeIndice.assign(hojas, std::vector<int>(kSlotsHoja, -1));
    imp.IndiceDeTab.assign(hojas, std::vector<int>(kSlotsHoja, -1));
    std::vector<int> siguiente(hojas, 0);
    for (const Def& d : defs) {
      const int slot = siguiente[d.hoja - 1]++;
      CampoImpreso& c = imp.Campo(d.hoja, slot);
      c.TipoCampo = d.tipo;
      c.NumCar = d.numCar;
      c.Accesible = true;
      if (!d.formula.isEmpty()) {
        c.IndCalculo = int(imp.CalculosImpreso.size());
        imp.CalculosImpreso << d.formula;
      }
      imp.TabDeIndice[d.hoja - 1][d.indice] = slot;
      imp.IndiceDeTab[d.hoja - 1][slot] = d.indice;
    }
  }
  CampoImpreso& F(const QString& ref) { return imp.Referencia(ref); }
  long Filas(const QString& donde) {
    jet::Recordset rs = BDRenta.OpenRecordset("SELECT COUNT(*) AS n FROM Liquidaciones WHERE " + donde,
                                              jet::dbOpenSnapshot);
    return long(rs.Field("n").AsLong());
  }

  jet::Workspace ws;
  jet::Database legal;
  Guion guion;
  Impreso imp;
};

}  // namespace vex::prueba
