#pragma once
// The listings of the main menu over the program's databases: taxpayers, family members,
// stored result rows and sheets written by the test, a scripted batch calculation, and the
// preview's "&Imprimir" into a PDF file read back, with the scratch table as the report saw it.
#include <QPushButton>
#include <QTest>

#include "results/informes.h"
#include "results/listados.h"
#include "platform/print/impresora.h"
#include "shell/bases_datos.h"
#include "shell/configuracion.h"
#include "tests/results/comun.h"
#include "tests/support/pdf.h"

namespace vex::prueba {


class BaseListados : public BaseResultados {
 protected:
  void SetUp() override {
    BaseResultados::SetUp();
    BDGeneral.Execute("DELETE * FROM Contribuyentes");
    GrabarIni("VEX.INI", "General", "NombreDespacho", kDespacho);
    calculo.lote = [this](const QString& codigo) {
      calculados << codigo;
      return !fallan.contains(codigo);
    };
  }
  void TearDown() override {
    ImprimirEnPdf(QString());
    deKwo().CerrarTodos();
    BaseResultados::TearDown();
  }
  void Contribuyente(const QString& codigo, const QString& apellido1, const QString& apellido2, const QString& nombre,
                     const QString& nif, int apl2 = 1, const QString& tributacion = "Individual") {
    BDGeneral.Execute(
        "INSERT INTO Contribuyentes (Codigo, Apellido1, Apellido2, Nombre, Nif, Domicilio, Poblacion, Apl2, "
        "TributacionIRPF) VALUES (?, ?, ?, ?, ?, 'MAYOR', 'SORIA', ?, ?)",
        {codigo, apellido1, apellido2, nombre, nif, apl2, tributacion});
    RsContribuyentes.Requery();
  }
  void Resultado(const QString& codigo, const QString& persona, const Cajas& cajas, const QString& tabla = "Resultados") {
    jet::Recordset rs = BDTemporal.OpenRecordset(tabla, jet::dbOpenTable);
    rs.AddNew();
    rs.SetField("ClaveRenta", codigo);
    rs.SetField("Persona", persona);
    rs.SetField("Cantidad", Imagen(cajas));
    rs.Update();
  }
  // A sheet row of OtrosResultados with its pairs of box and amount in order.
  void Hoja(const QString& codigo, const QString& persona, const std::vector<std::pair<int, Currency>>& pares) {
    jet::Recordset rs = BDTemporal.OpenRecordset("OtrosResultados", jet::dbOpenTable);
    rs.AddNew();
    rs.SetField("ClaveRenta", codigo);
    rs.SetField("Persona", persona);
    rs.SetField("Campo1", 1);
    rs.SetField("Campo2", 1);
    for (std::size_t n = 0; n < pares.size(); ++n) {
      rs.SetField(QString("Casilla%1").arg(n + 1), pares[n].first);
      rs.SetField(QString("Cantidad%1").arg(n + 1), pares[n].second);
    }
    rs.Update();
  }
  long Familiar(const QString& codigo, const QString& parentesco, const QString& nif, const QString& apellido1,
                const QString& apellido2, const QString& nombre) {
    return Miembro(parentesco, apellido1, apellido2, nombre, codigo, nif);
  }
  // The preview's "&Imprimir" into a PDF file, read back; the scratch table is read while the
  // report is open.
  void Imprimir(Guion& g, const QString& nombre, DocumentoPdf& d) {
    const QString ruta = entorno.Temporal() + nombre;
    ImprimirEnPdf(ruta);
    g.Formulario("VistaInforme", [&, ruta](QDialog& v) {
      caption = v.windowTitle();
      QTest::mouseClick(v.findChild<QPushButton*>("CmImprimir"), Qt::LeftButton);
      if (ExisteTabla(BDTemporal, "ResultadosDeclaraciones")) {
        jet::Recordset rs =
            BDTemporal.OpenRecordset("SELECT * FROM ResultadosDeclaraciones ORDER BY Contador", jet::dbOpenSnapshot);
        filasResDecla = rs.RecordCount();
        filas.clear();
        for (; !rs.Eof(); rs.MoveNext()) {
          QStringList f;
          for (const char* c : {"Codigo", "Nif", "Nombre", "Alfa1", "Alfa2", "Alfa3", "Alfa4", "Alfa5", "Importe1",
                                "Importe2"})
            f << rs.Field(c).Texto();
          filas << f.join('|');
        }
      }
      d = LeerPdf(ruta);
    });
    g.Formulario("DialogoImpresora", [](QDialog& p) { p.accept(); });
  }
  // The detail lines of a listing's text: those holding one of the codes.
  static QStringList LineasCon(const QString& texto, const QStringList& codigos) {
    QStringList r;
    for (const QString& l : texto.split('\n'))
      for (const QString& c : codigos)
        if (Compactar(l).trimmed().startsWith(c + " ")) r << Compactar(l).trimmed();
    return r;
  }
  // The rows of the scratch table (0 when the listing did not make it).
  long FilasResultadosDeclaraciones() {
    if (!ExisteTabla(BDTemporal, "ResultadosDeclaraciones")) return 0;
    return BDTemporal.OpenRecordset("ResultadosDeclaraciones", jet::dbOpenSnapshot).RecordCount();
  }

  QStringList calculados;
  QStringList fallan;
  QString caption;
  long filasResDecla = -1;
  // Codigo|Nif|Nombre|Alfa1..Alfa5|Importe1|Importe2 of each row, in the order written.
  QStringList filas;
};

}  // namespace vex::prueba
