#pragma once
// What the tests of the reference-number request and the status query share: taxpayers and
// spouses in the program's databases, the previous edition's general and temporary databases,
// stored columns with a box 32, and the stand-in viewer that writes down its argument.
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <map>
#include <optional>

#include "calc/core/resultados.h"
#include "entry/engine/campos.h"
#include "platform/jet/dao.h"
#include "shell/bases_datos.h"
#include "shell/crear_datos.h"
#include "shell/ficheros.h"
#include "shell/procesos.h"
#include "tests/agency/importacion_prueba.h"

namespace vex::prueba {

class Solicitudes : public ConBases {
 protected:
  void SetUp() override {
    ConBases::SetUp();
    ASSERT_TRUE(AbrirBDTemp(RutaBDTemporal(), BDTemporal));
    ASSERT_TRUE(CrearResultados(BDTemporal));
    visor = ProgramaQueAnota(RutaAplicacion + "Zandrel2023.Exe");
  }
  void TearDown() override {
    anteriorGeneral.Close();
    anteriorTemporal.Close();
    BDTemporal.Close();
    ConBases::TearDown();
  }

  struct Titular {
    QString nif;
    std::optional<QDate> fecha;
    QString cuenta;
    QString permanente = "No";
  };
  void Contribuyente(const QString& codigo, const Titular& t, const QString& tributacion = "I-Individual",
                     const QString& refDeclarante = {}, const QString& refConyuge = {}) {
    jet::Recordset rs = BDGeneral.OpenRecordset("Contribuyentes", jet::dbOpenTable);
    rs.AddNew();
    rs.SetField("Codigo", codigo);
    IniCamposRegistro(rs);
    rs.SetField("NIF", t.nif);
    rs.SetField("Apellido1", "GARCIA");
    rs.SetField("Apl2", 1);  // a code of this application, which the search lists
    rs.SetField("TributacionIRPF", tributacion);
    rs.SetField("BancoCuenta2", t.cuenta.isEmpty() ? QString(" ") : t.cuenta);
    rs.SetField("PermanenteNIF", t.permanente);
    if (t.fecha) rs.SetField("FechaValidezNIF", *t.fecha);
    if (!refDeclarante.isEmpty()) rs.SetField("BorradorDeclarante", refDeclarante);
    if (!refConyuge.isEmpty()) rs.SetField("BorradorConyuge", refConyuge);
    rs.Update();
    RsContribuyentes.Requery();
  }
  void Conyuge(const QString& codigo, const Titular& t, const QString& parentesco = "Cónyuge") {
    jet::Recordset rs = BDRenta.OpenRecordset("MiembrosUF", jet::dbOpenTable);
    rs.AddNew();
    rs.SetField("Codigo", codigo);
    rs.SetField("Parentesco", parentesco);
    IniCamposRegistro(rs);
    rs.SetField("Nif", t.nif);
    rs.SetField("Apellido1", "LOPEZ");
    rs.SetField("BancoCuenta", t.cuenta.isEmpty() ? QString(" ") : t.cuenta);
    rs.SetField("PermanenteNIF", t.permanente);
    if (t.fecha) rs.SetField("FechaValidezNIF", *t.fecha);
    rs.Update();
  }
  static QDate FechaDe(const jet::Valor& v) { return v.EsNulo() ? QDate() : v.AsDate(); }
  QDate FechaRegistro(const QString& codigo) {
    return FechaDe(BDGeneral.OpenRecordset("SELECT FechaValidezNIF FROM Contribuyentes WHERE Codigo = ?",
                                           jet::dbOpenSnapshot, 0, {codigo})
                       .Field("FechaValidezNIF"));
  }
  QDate FechaConyuge(const QString& codigo, const QString& parentesco = "Cónyuge") {
    return FechaDe(BDRenta.OpenRecordset("SELECT FechaValidezNIF FROM MiembrosUF WHERE Codigo = ? AND Parentesco = ?",
                                         jet::dbOpenSnapshot, 0, {codigo, parentesco})
                       .Field("FechaValidezNIF"));
  }

  // A column image of n boxes with box 32 holding the cents.
  static QByteArray Imagen(long long centimos32, int n) {
    QByteArray b(n * 8, '\0');
    const quint64 v = quint64(centimos32 * 100);
    for (int k = 0; k < 8; ++k) b[32 * 8 + k] = char((v >> (8 * k)) & 0xFF);
    return b;
  }
  // A result row; a null image leaves Cantidad Null.
  static void Fila(jet::Database& db, const QString& codigo, const QString& persona, const std::optional<QByteArray>& imagen) {
    jet::Recordset rs = db.OpenRecordset("Resultados", jet::dbOpenTable);
    rs.AddNew();
    rs.SetField("ClaveRenta", codigo);
    rs.SetField("Persona", persona);
    if (imagen) rs.SetField("Cantidad", *imagen);
    rs.Update();
  }
  // The previous edition's databases: its general one (from this edition's template) with the
  // codes and their taxation, its temporary one with its result table; either may be left out.
  void Anterior(const std::map<QString, QString>& tributaciones, bool conGeneral = true, bool conTemporal = true) {
    if (conGeneral) {
      CopiarPlantillaBD(entorno.Edicion() + "_GEN23.MDB", RutaBDGeneralAnterior(), true);
      anteriorGeneral = ws.OpenDatabase(RutaBDGeneralAnterior(), false, false, ConexionBD());
      for (const auto& [codigo, tributacion] : tributaciones)
        anteriorGeneral.Execute("INSERT INTO Contribuyentes (Codigo, NIF, TributacionIRPF) VALUES (?, ?, ?)",
                                {codigo, "00000000T", tributacion});
    }
    if (conTemporal) {
      ws.CreateDatabase(RutaBDTemporalAnterior()).Close();
      anteriorTemporal = ws.OpenDatabase(RutaBDTemporalAnterior(), false, false, ConexionBD());
      ASSERT_TRUE(CrearResultados(anteriorTemporal));
    }
  }

  static void Tecla(QWidget& w, int tecla) {
    QKeyEvent k(QEvent::KeyPress, tecla, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &k);
  }
  // The viewer's argument once it has run; the file is removed for the next start.
  QByteArray Enviado() {
    const QByteArray r = Recibido(visor);
    QFile::remove(visor + ".args");
    return r;
  }
  // Nothing was started (the stand-in writes its file at once).
  bool NadaIniciado() {
    EsperarSegundos(0.3);
    return !QFileInfo::exists(visor + ".args");
  }

  QString visor;
  jet::Database anteriorGeneral, anteriorTemporal;
  const QString falta = "No se encuentra en la partición de programas el fichero " + RutaAplicacion +
                        "Zandrel2023.Exe\n\nIntente reinstalar la aplicación o contacte con VEX Revazazadez.";
};

}  // namespace vex::prueba
