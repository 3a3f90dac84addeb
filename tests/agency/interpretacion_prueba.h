#pragma once
// The interpretation of record lines over scratch databases, and the rows it proposed read back
// column by column.
#include <map>
#include <memory>

#include "entry/engine/valores_nuevo.h"
#include "tests/agency/importacion_prueba.h"

namespace vex::prueba {

// A proposed row: its columns by name.
struct FilaDF {
  std::map<QString, jet::Valor> columnas;
  const jet::Valor& Valor(const QString& c) const {
    static const jet::Valor nulo;
    const auto i = columnas.find(c.toUpper());
    EXPECT_NE(i, columnas.end()) << "no column " << c.toStdString();
    return i == columnas.end() ? nulo : i->second;
  }
  QString Texto(const QString& c) const { return Valor(c).Texto(); }
  Currency Importe(const QString& c) const { return Valor(c).EsNulo() ? Currency() : Valor(c).AsCurrency(); }
  QDate Fecha(const QString& c) const { return Valor(c).EsNulo() ? QDate() : Valor(c).AsDate(); }
  double Numero(const QString& c) const { return Valor(c).EsNulo() ? 0.0 : Valor(c).AsDouble(); }
};

class ConInterpretacion : public ConBases {
 protected:
  void SetUp() override {
    ConBases::SetUp();
    AbrirBorradores();
    estado.codigo = "T1";
  }
  // Interprets the lines (declarant's, then spouse's); whether it went through.
  bool Interpretar(const QStringList& declarante, const QStringList& conyuge = {}) {
    lectura = {};
    for (const QString& l : declarante) LeerLineaDF(l, kTitularDeclarante, false, lectura);
    for (const QString& l : conyuge) LeerLineaDF(l, kTitularConyuge, false, lectura);
    interpretacion = std::make_unique<InterpretacionDF>(estado, lectura, detalle, general,
                                                        [](const QString& t) { return int(t.size()) * 10; });
    return interpretacion->Presentar();
  }
  // The code's rows of a scratch table in the order they were made.
  std::vector<FilaDF> Filas(const QString& tabla) {
    std::vector<FilaDF> filas;
    jet::Recordset rs = detalle.OpenRecordset("SELECT * FROM [" + tabla + "] ORDER BY Contador", jet::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
      FilaDF f;
      for (const jet::Field& c : rs.Fields()) f.columnas[c.Name().toUpper()] = rs[c.Name()];
      EXPECT_EQ(f.Texto("Codigo"), "T1");
      filas.push_back(std::move(f));
    }
    return filas;
  }
  // What a new row of the table holds from its form's defaults, before anything is written.
  FilaDF Nueva(const QString& tabla, const QString& formulario) {
    jet::Recordset rs = detalle.OpenRecordset(tabla, jet::dbOpenTable);
    rs.AddNew();
    IniValoresRegNuevo(formulario, rs);
    FilaDF f;
    for (const jet::Field& c : rs.Fields()) f.columnas[c.Name().toUpper()] = rs[c.Name()];
    rs.CancelUpdate();
    return f;
  }
  // A list line, with the kind text as wide as 4500 twips at 10 pixels a character.
  static QString Linea(QChar titular, const QString& clase, const QString& descripcion) {
    return "       " + QString(titular) + "\t" + clase.leftJustified(30, u' ', true) + "\t" + descripcion;
  }

  EstadoImportacion estado;
  LecturaDF lectura;
  std::unique_ptr<InterpretacionDF> interpretacion;
};

}  // namespace vex::prueba
