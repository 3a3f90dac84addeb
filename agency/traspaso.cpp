#include "agency/traspaso.h"

#include "platform/base/error.h"
#include "platform/base/informe_errores.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/configuracion.h"
#include "shell/consultas.h"
#include "shell/globales.h"

namespace vex {

namespace {

const QString kFormulario = QStringLiteral("DatosFiscales");
const QString kNoAeat = QStringLiteral("Nz(AEAT, 0) = 0");

bool HolderEnPerceptor1(const QString& tabla) {
  for (const char* t : {"Capital Inmobiliario", "Capital Mobiliario", "Deducciones Cuota", "Ganancias Patrimoniales",
                        "Importes Pendientes", "Autonomicas09", "Autonomicas01"})
    if (tabla == QLatin1String(t)) return true;
  return false;
}

// Upper-cased, trimmed, one blank between words: names typed by hand and the agency's agree.
QString NombreNormalizado(const jet::Recordset& rs) {
  return NombreCompleto(rs).toUpper().simplified();
}

// The hand-entered members within the scope that a proposal replaces: the same NIF, or
// without a NIF the same names.
void BorrarMiembrosSustituidos(const QString& codigo, const QString& ambito, jet::Database& detalleDF) {
  jet::Recordset propuestas = detalleDF.OpenRecordset(QStringLiteral("SELECT * FROM [MiembrosUF]"), jet::dbOpenSnapshot);
  QStringList nifs, nombres;
  for (; !propuestas.Eof(); propuestas.MoveNext()) {
    const QString nif = propuestas[QStringLiteral("Nif")].Texto().trimmed();
    if (nif.isEmpty()) nombres << NombreNormalizado(propuestas);
    else nifs << nif.toUpper();
  }
  propuestas.Close();
  if (nifs.isEmpty() && nombres.isEmpty()) return;
  jet::Recordset propios = BDRenta.OpenRecordset(
      "SELECT Contador, Nif, Apellido1, Apellido2, Nombre FROM [MiembrosUF] WHERE Codigo = ? AND " + kNoAeat + ambito,
      jet::dbOpenSnapshot, 0, {codigo});
  QList<long> borrar;
  for (; !propios.Eof(); propios.MoveNext()) {
    const QString nif = propios[QStringLiteral("Nif")].Texto().trimmed().toUpper();
    if ((!nif.isEmpty() && nifs.contains(nif)) || (nif.isEmpty() && nombres.contains(NombreNormalizado(propios))))
      borrar << long(propios[QStringLiteral("Contador")].AsLong());
  }
  propios.Close();
  for (long c : borrar)
    BDRenta.Execute(QStringLiteral("DELETE FROM [MiembrosUF] WHERE Codigo = ? AND Contador = ?"), {codigo, c});
}

// The rows an earlier import brought for one holder ("D" or "C").
void BorrarAnteriores(const QString& codigo, const QString& tabla, QChar titular, bool descendientes,
                      jet::Database& detalleDF) {
  const QString base = "DELETE FROM [" + tabla + "] WHERE Codigo = ?";
  if (tabla == u"Cotizaciones") {
    BDRenta.Execute(base, {codigo});
    return;
  }
  if (HolderEnPerceptor1(tabla)) {
    BDRenta.Execute(base + " AND AEAT <> 0 AND Left(Perceptor1, 1) = ?", {codigo, QString(titular)});
    return;
  }
  if (tabla == u"MiembrosUF" && titular == u'D') {
    const QString ambito = descendientes ? QString() : QStringLiteral(" AND Parentesco <> 'Hijo/a'");
    BDRenta.Execute(base + " AND AEAT <> 0" + ambito, {codigo});
    BorrarMiembrosSustituidos(codigo, ambito, detalleDF);
    return;
  }
  if (titular == u'D') BDRenta.Execute(base + " AND AEAT <> 0 AND Left(Perceptor, 1) = 'D'", {codigo});
  else BDRenta.Execute(base + " AND AEAT <> 0 AND (Left(Perceptor, 1) = 'C' OR Left(Perceptor, 1) = '.')", {codigo});
}

void CopiarFilas(const QString& tabla, jet::Database& origen, jet::Database& destino, const QString& indice) {
  jet::Recordset de = origen.OpenRecordset(tabla, jet::dbOpenTable);
  jet::Recordset a = destino.OpenRecordset(tabla, jet::dbOpenTable);
  if (!indice.isEmpty()) a.SetIndex(indice);
  const bool aeat = a.Fields().IndexOf(QStringLiteral("AEAT")) >= 0;
  const bool calcular = a.Fields().IndexOf(QStringLiteral("Calcular")) >= 0;
  for (; !de.Eof(); de.MoveNext()) {
    a.AddNew();
    TraspasoCampos(de, a);
    if (aeat) a.SetField(QStringLiteral("AEAT"), 1);
    if (calcular && tabla != u"Contribuyentes") a.SetField(QStringLiteral("Calcular"), QStringLiteral("Sí"));
    a.Update();
  }
  a.Close();
  de.Close();
}

// The hand-entered rows of the code no longer take part in the calculation.
void ActivarSoloRegAEAT(const QString& codigo) {
  const jet::TableDefs tablas = BDRenta.TableDefs();
  for (const TablaTraspaso& t : FicherosTraspaso()) {
    const QString tabla = QString::fromUtf8(t.tabla);
    if (tabla == u"Contribuyentes" || tablas.IndexOf(tabla) < 0) continue;
    const jet::TableDef& td = tablas[tabla];
    if (!ExisteCampo(td, QStringLiteral("Calcular")) || !ExisteCampo(td, QStringLiteral("AEAT"))) continue;
    BDRenta.Execute("UPDATE [" + tabla + "] SET Calcular = 'No' WHERE Codigo = ? AND " + kNoAeat, {codigo});
  }
}

}  // namespace

void TraspasoCampos(const jet::Recordset& origen, jet::Recordset& destino) {
  for (const jet::Field& f : origen.Fields()) {
    if (f.Name().toUpper() == u"CONTADOR") continue;
    const jet::Valor v = origen[f.Name()];
    if (v.EsNulo() || destino.Fields().IndexOf(f.Name()) < 0) continue;
    destino.SetField(f.Name(), v);
  }
}

QString NombreIndicePrimario(const jet::TableDef& tabla) {
  for (const jet::Index& i : tabla.Indexes())
    if (i.Primary()) return i.Name();
  return {};
}

bool TraspasarDatosFiscales(const EstadoImportacion& estado, const QStringList& ficheros, bool soloAeat,
                            jet::Database& detalleDF, jet::Database& generalDF) {
  PunteroEspera();
  // The whole transfer is one transaction; a retry (a table locked by another user) runs it
  // again from the start.
  const std::optional<int> fallo = EjecutarReintentando(kFormulario, QStringLiteral("DF_Traspasar()"), [&] {
    try {
      jet::Transaccion transaccion(EspacioBD());
      if (estado.codigoNuevo) CopiarFilas(QStringLiteral("Contribuyentes"), generalDF, BDGeneral, QStringLiteral("Principal"));
      const jet::TableDefs tablas = BDRenta.TableDefs();
      for (const QString& nombre : ficheros) {
        // Only the fixed list's names reach a statement.
        QString tabla;
        for (const TablaTraspaso& t : FicherosTraspaso())
          if (nombre.toUpper() == QString::fromUtf8(t.tabla).toUpper()) tabla = QString::fromUtf8(t.tabla);
        if (tabla.isEmpty() || tabla == u"Contribuyentes") continue;
        if (!estado.refDeclarante.trimmed().isEmpty())
          BorrarAnteriores(estado.codigo, tabla, u'D', estado.descendientesImportados, detalleDF);
        if (!estado.refConyuge.trimmed().isEmpty())
          BorrarAnteriores(estado.codigo, tabla, u'C', estado.descendientesImportados, detalleDF);
        const int i = tablas.IndexOf(tabla);
        if (i < 0) throw Error(jet::err::TablaNoEncontrada, tabla);
        CopiarFilas(tabla, detalleDF, BDRenta, NombreIndicePrimario(tablas[i]));
      }
      // A new code's rows need its register row, which only the proposals can bring.
      if (estado.codigoNuevo && !SituarContribuyente(estado.codigo))
        throw Error(err::LlamadaNoValida, "Los datos fiscales no traen la identificación del declarante del código " +
                                              estado.codigo + ".");
      if (SituarContribuyente(estado.codigo)) {
        RsContribuyentes.Edit();
        RsContribuyentes.SetField(QStringLiteral("AEAT"), 1);
        RsContribuyentes.Update();
      }
      if (soloAeat) ActivarSoloRegAEAT(estado.codigo);
      transaccion.Confirmar();
    } catch (...) {
      try {
        if (RsContribuyentes.IsOpen() && RsContribuyentes.EditMode() != jet::dbEditNone) RsContribuyentes.CancelUpdate();
      } catch (const std::exception&) {
      }
      PunteroNormal();
      throw;
    }
  });
  PunteroNormal();
  return !fallo;
}

QString MensajeFinTraspaso(const EstadoImportacion& estado, bool hecho) {
  if (!hecho) return QStringLiteral("No se ha realizado el traspaso de registros de la AEAT.");
  QString avisos;
  if (estado.viviendaTraspasada)
    avisos += QStringLiteral(
        "\n- Se ha traspasado información de la vivienda habitual. Recuerde informar la fecha de compra si procede.");
  if (estado.hijoGuarderiaAnadido)
    avisos += QStringLiteral("\n- Se ha traspasado información de gastos guardería del hijo '") +
              estado.nombreHijoGuarderia +
              QStringLiteral("'. Este hijo no existía como descendiente y se ha añadido. Revise su información.");
  if (estado.conyugeNoCasado)
    avisos += QStringLiteral(
        "\n- Se intenta traspasar los datos fiscales de un cónyuge pero en la AEAT no consta que el declarante esté "
        "casado. Revise esta información.");
  if (!avisos.isEmpty()) avisos = QStringLiteral("\n\nATENCION:\n") + avisos;
  return QStringLiteral("Final del proceso de traspasar registros de la AEAT.") + avisos + u'\n';
}

}  // namespace vex
