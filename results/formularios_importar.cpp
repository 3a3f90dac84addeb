#include "results/formularios_importar.h"

#include "platform/base/error.h"
#include "platform/base/informe_errores.h"
#include "platform/jet/dao.h"
#include "platform/ui/mensajes.h"
#include "results/formularios_pan.h"
#include "results/listado_comun.h"
#include "results/tablas.h"
#include "shell/bases_datos.h"
#include "shell/consultas.h"

namespace vex {

namespace {

const QString kModulo = QStringLiteral("Rutinas Impreso");
const QString kRutina = QStringLiteral("ICargarValImportar()");

void SinImportes() {
  PunteroNormal();
  MsgBox(QStringLiteral("No existen importes a traspasar."), mb::Informacion, QStringLiteral("Información"));
}

QString Nombre(const jet::Recordset& rs) {
  return rs.Field("Apellido1").Texto() + u' ' + rs.Field("Apellido2").Texto() + u' ' + rs.Field("Nombre").Texto();
}

// The five parts of an account joined by single blanks; empty when it has no entity.
QString Cuenta(const jet::Recordset& rs, const QString& sufijo) {
  if (rs.Field("BancoEntidad" + sufijo).Texto().trimmed().isEmpty()) return {};
  QStringList partes;
  for (const char* p : {"BancoIBAN", "BancoEntidad", "BancoOficina", "BancoDC", "BancoCuenta"})
    partes << rs.Field(QString::fromLatin1(p) + sufijo).Texto().trimmed();
  return partes.join(u' ');
}

void Escribir(Impreso& imp, int campo, const QString& texto) {
  AsignarValorCampo(imp.Referencia(QStringLiteral("01%1").arg(campo, 3, 10, QChar('0'))), texto);
}

enum class Caso { Conjunta, Declarante, Conyuge, Otro };

}  // namespace

bool ICargarValImportar(Impreso& imp, const QString& codigo, const QString& tipo, const QString& modelo) {
  if (modelo != "102") {
    MsgBox(QStringLiteral("No existen datos para realizar la importación"), mb::Informacion,
           QStringLiteral("Importación"));
    return false;
  }
  const QString tributacion = RsContribuyentes.Field("TributacionIRPF").Texto().left(1).toUpper();
  Caso caso = Caso::Otro;
  QString persona = QStringLiteral("  ");
  if (tributacion == "C") {
    caso = Caso::Conjunta;
  } else if (tributacion == "I") {
    if (tipo == "D") {
      caso = Caso::Declarante;
      persona = QStringLiteral("A ");
    } else if (tipo == "C") {
      caso = Caso::Conyuge;
      persona = QStringLiteral("B ");
    } else if (tipo.size() == 1 && tipo[0] >= u'1' && tipo[0] <= u'9') {
      persona = QStringLiteral("H") + tipo;
    }
  } else {
    SinImportes();
    return false;
  }

  if (caso != Caso::Otro) {
    QString nif, nombre;
    QString cuenta = Cuenta(RsContribuyentes, QStringLiteral("2"));
    bool conConyuge = false;
    const auto r = EjecutarReintentando(
        kModulo, kRutina,
        [&] {
          conConyuge = false;
          jet::Recordset rs = BDRenta.OpenRecordset("SELECT * FROM MiembrosUF WHERE Codigo = ?", jet::dbOpenSnapshot,
                                                    0, {codigo});
          // Every spouse row in turn: the last one's values stay.
          for (; !rs.Eof(); rs.MoveNext()) {
            if (!rs.Field("Parentesco").Texto().startsWith(u'C')) continue;
            conConyuge = true;
            nif = rs.Field("NIF").Texto();
            nombre = Nombre(rs);
            const QString propia = Cuenta(rs, {});
            if (caso == Caso::Conyuge && !propia.isEmpty()) cuenta = propia;
          }
        },
        QStringLiteral("MiembrosUF"));
    if (r) return false;
    if (caso == Caso::Conyuge) {
      if (conConyuge) {
        Escribir(imp, 1, nif);
        Escribir(imp, 2, nombre);
      }
      Escribir(imp, 3, RsContribuyentes.Field("NIF").Texto());
      Escribir(imp, 4, Nombre(RsContribuyentes));
    } else if (conConyuge) {
      Escribir(imp, 3, nif);
      Escribir(imp, 4, nombre);
    }
    if (!cuenta.isEmpty() && (caso != Caso::Conjunta || conConyuge)) Escribir(imp, 11, cuenta);
  }

  bool hay = false;
  CasillasFila cajas;
  const auto r = EjecutarReintentando(
      kModulo, kRutina,
      [&] {
        jet::Recordset rs = BDTemporal.OpenRecordset(
            "SELECT * FROM [Resultados] WHERE ClaveRenta = ? AND Persona = ? ORDER BY ClaveRenta, Persona",
            jet::dbOpenSnapshot, 0, {codigo, persona});
        hay = !rs.Eof();
        if (hay) cajas = CasillasDe(rs.Field("Cantidad"));
      },
      QStringLiteral("Resultados"));
  PunteroNormal();
  if (r) return false;
  if (!hay) {
    SinImportes();
    return false;
  }
  if (cajas[172].ADouble() == 0 && cajas[785].ADouble() == 2)
    imp.Referencia("01005").ValorNume = cajas[90].ADouble();
  return true;
}

void OpImportar(ImpresosPan& v) {
  Impreso& imp = v.Form();
  if (imp.modelo != "102" && imp.modelo != "104") {
    MsgBox(QStringLiteral("No existen datos para realizar la importación"), mb::Informacion,
           QStringLiteral("Importación"));
    return;
  }
  if (MsgBox(QStringLiteral("Con la importación se inicializarán todos los campos. ¿Continuar?"),
             mb::SiNo | mb::Pregunta, QStringLiteral("Importar Datos")) != rb::Si)
    return;
  try {
    for (auto& hoja : imp.CamposImpreso)
      for (CampoImpreso& c : hoja) {
        c.ValorNume = 0;
        if (imp.modelo != "102") c.ValorAlfa.clear();
      }
    if (SituarContribuyente(imp.codigo.trimmed())) ICargarValImportar(imp, imp.codigo.trimmed(), imp.tipo, imp.modelo);
    if (imp.modelo == "102") RecalcularCampos(imp, 1, 0);
  } catch (const std::exception& e) {
    PunteroNormal();
    TratarError(v.objectName(), QStringLiteral("OpImportar()"), ErrorDesde(e));
  }
  v.ValoresCambiados();
}

}  // namespace vex
