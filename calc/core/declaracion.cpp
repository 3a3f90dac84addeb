#include "calc/core/declaracion.h"

#include <initializer_list>

#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/hojas.h"
#include "calc/core/tablas.h"
#include "editions/casillas.h"
#include "platform/base/informe_errores.h"

namespace vex {

namespace {

constexpr int kTiposNoCoinciden = 3464;
constexpr int kTablaNoEncontrada = 3078;
constexpr int kT = Casillas::kColumnaTrabajo;

// The columns of the members the first member pass reads; the second pass reads them without
// the NIFs of transferors and beneficiaries and the amounts of the deduction (and without the name,
// which only the deduction's warning uses). The code splits the
// rows a run reads for a group of taxpayers.
QString CamposMiembros(bool primeraPasada) {
  QString campos = QStringLiteral(
      "Codigo, RiesgoDespoblamiento, FechaNacimiento, MinusvaliaPsiquica, Nif, RentasAnuales, PresentaPatrimonio, Contador, "
      "Year(FechaNacimiento) AS [AñoNacimiento], Discapacidad, Perceptor, Convivencia, ImprimePatrimonio, ");
  if (primeraPasada) campos += QStringLiteral("OtrasFiliaciones, ImporteMaternidad, ");
  campos += QStringLiteral(
      "Parentesco, ComunidadAutonoma, ImprimeRenta, FraccionaPago, BancoEntidad, FechaFallecimiento, FechaAdopcion, "
      "AyudaTercerasPersonas, DomiciliaPago, Domicilia2Pago, NifOtroPadre, ApeNomOtroPadre, ForzarDedDeclarante, "
      "ForzarDedConyuge, ");
  if (primeraPasada)
    campos += QStringLiteral(
        "Nif1Cedente, Nif2Cedente, Nif3Cedente, NifBeneficiario, ImporteDeduccion, ImporteAnticipado, "
        "FechaInicioDiscapacidad, FechaFinDiscapacidad, Guarderias, MaterialEscolar, ResidenteUE, Nombre, "
        "Apellido1, ");
  campos += QStringLiteral(
      "MesesGuarderia, MesesMaternidad, AnticipoMaternidad, GuarderiasMaternidad, AplicaMaternidad, DeduccionGuarderia");
  return campos;
}

const QString kCalcular = QStringLiteral(" AND Calcular = 'Sí'");
const QString kMiembros = QStringLiteral(
    " AND Left(Parentesco, 1) <> 'C' AND (RentasAnuales < 8001 OR ImprimeRenta <> '.')");

QString Todo(const QString& tabla) { return QStringLiteral("SELECT * FROM [") + tabla + QStringLiteral("]"); }

// The first characters of a class column among the given ones.
QString Clases(std::initializer_list<const char*> clases) {
  QString lista;
  for (const char* k : clases) lista += (lista.isEmpty() ? QStringLiteral("'") : QStringLiteral(", '")) + k + "'";
  return QStringLiteral(" AND Left(ClaseActivoRenta, 1) IN (") + lista + QStringLiteral(")");
}

ConsultaPorCodigo Miembros(bool primeraPasada, const QString& orden) {
  return {QStringLiteral("SELECT ") + CamposMiembros(primeraPasada) + QStringLiteral(" FROM [MiembrosUF]"),
          kCalcular + kMiembros, orden};
}

// The queries of the pass's tables, made once: table j of the list, the community's regional
// table (none for a code outside 1 to 20), the members' second pass and the pending limits.
struct Consultas {
  std::vector<ConsultaPorCodigo> tablas{
      Miembros(true, QStringLiteral("Year(FechaNacimiento)")),
      {Todo(QStringLiteral("Rendimientos Trabajo")), kCalcular, QStringLiteral("Perceptor DESC, Ingresos DESC")},
      {Todo(QStringLiteral("Capital Mobiliario")), kCalcular + Clases({"1", "A", "F", "3", "4", "8", "6", "G", "H", "7", "9"})},
      {Todo(QStringLiteral("Capital Mobiliario")), kCalcular + Clases({"B", "C", "D", "E", "5"})},
      {Todo(QStringLiteral("Capital Inmobiliario")), kCalcular, QStringLiteral("Perceptor1 DESC")},
      {Todo(QStringLiteral("Transparencia Fiscal")), kCalcular},
      {Todo(QStringLiteral("Actividades Agrarias")), kCalcular},
      {Todo(QStringLiteral("Actividades Directas")), kCalcular},
      {Todo(QStringLiteral("Actividades Estimacion Objetiva")), kCalcular},
      {Todo(QStringLiteral("Ganancias Patrimoniales")), kCalcular, QStringLiteral("ValorReinversion DESC")},
      {Todo(QStringLiteral("Reducciones Base")), kCalcular},
      {Todo(QStringLiteral("Importes Pendientes")), kCalcular},
      {Todo(QStringLiteral("Datos Patrimoniales")), kCalcular},
      {Todo(QString()), QString()},  // the regional table, below
      {Todo(QStringLiteral("Deducciones Cuota")), kCalcular},
  };
  std::vector<ConsultaPorCodigo> autonomicas = [] {
    std::vector<ConsultaPorCodigo> v;
    for (int com = 1; com <= 20; ++com) v.push_back({Todo(TablaAutonomica(com)), kCalcular});
    return v;
  }();
  ConsultaPorCodigo segundaMenores = Miembros(false, QStringLiteral("Year(FechaNacimiento) DESC"));
  ConsultaPorCodigo segunda = Miembros(false, QStringLiteral("Discapacidad DESC, Year(FechaNacimiento) DESC"));
  ConsultaPorCodigo limites{
      QStringLiteral("SELECT Codigo, Perceptor1, ValorDT9Aplicado, ValorVitaliciasAplicado FROM [Importes Pendientes]"),
      kCalcular + QStringLiteral(" AND Ejercicio >= 2015 AND (ValorDT9Aplicado > 0 OR ValorVitaliciasAplicado > 0)")};
};

const Consultas& LasConsultas() {
  static const Consultas consultas;
  return consultas;
}

int Entero(const jet::Valor& v) {
  if (v.EsNulo()) return 0;
  if (v.EsNumerico()) return int(v.AsLong());
  int n = 0;
  for (QChar ch : v.AsString().trimmed()) {
    if (ch < u'0' || ch > u'9' || n > 99999) break;
    n = n * 10 + (ch.unicode() - u'0');
  }
  return n;
}

class Pasada {
 public:
  Pasada(Calculo& c, QString& codigo, const QString& modo) : c_(c), e_(c.e), codigo_(codigo), modo_(modo) {}

  void Ejecutar() {
    codigo_ = codigo_.trimmed();
    if (codigo_.isEmpty()) return;
    if (!Paso([&] { Limites(); })) return;
    if (!Paso([&] { Reiniciar(); })) return;
    bool seguir = true;
    if (!Paso([&] { seguir = Conyuge(); }) || !seguir) return;
    if (!Paso([&] {
          if (c_.pasos.LeerContribuyente) c_.pasos.LeerContribuyente(c_, tributacion_, codigo_, modo_);
        }))
      return;
    if (codigo_.isEmpty()) return;
    if ((e_.HayConyuge || e_.ConyugeRegistrado) && c_.pasos.LeerConyuge &&
        !Paso([&] { c_.pasos.LeerConyuge(c_, tributacion_, codigo_); }))
      return;
    for (int j = 0; j <= 14; ++j) {
      if (!Tabla(j)) return;
      if (j == 0 && !e_.HayConyuge && !SegundaPasadaMiembros()) return;
    }
    if (c_.pasos.AcumularImportes) Paso([&] { c_.pasos.AcumularImportes(c_, codigo_, tributacion_, modo_); });
  }

 private:
  Currency& C(int b, int col) { return e_.Casillas(b, col); }

  // A step of the pass; an error that is not retried ends the pass.
  bool Paso(RefFuncion<void()> paso) {
    for (;;) {
      try {
        paso();
        return true;
      } catch (const Error& error) {
        if (modo_ == QLatin1String("E") && error.numero() == kTiposNoCoinciden) break;
        e_.RespuestaError = TratarError({}, QStringLiteral("Rutina Principal "), error,
                                        QStringLiteral("Revisar si existen registros en blanco (Sin información)"));
        if (e_.RespuestaError != te::Reintentar) break;
      }
    }
    if (rs_.IsOpen()) rs_.Close();
    e_.CalculoCorrecto = false;
    return false;
  }

  void Limites() {
    const auto& ley = e_.Ley().ganancias;
    for (int p = 1; p <= 2; ++p) {
      e_.LimitesAcumulados(p, 1) = e_.LimitesAcumulados(p, 2) = ley.limiteVitalicias;
      e_.LimitesAcumulados(p, 4) = e_.LimitesAcumulados(p, 5) = ley.limiteTransmisiones;
    }
    const ConsultaPorCodigo& consulta = LasConsultas().limites;
    std::shared_ptr<const FilasLeidas> filas = Leidas(consulta);
    if (!filas) {
      jet::Recordset rs = c_.BDRenta.OpenRecordset(consulta.DeUnCodigo(), jet::dbOpenSnapshot, 0, {codigo_});
      filas = std::make_shared<const FilasLeidas>(rs);
    }
    for (int i = 0; i < filas->Cuantas(); ++i) {
      const FilaDatos& fila = filas->Fila(i);
      const QString perceptor = TextoCampo(fila, "Perceptor1"_campo);
      const int p = perceptor.startsWith(u'D') ? 1 : perceptor.startsWith(u'C') ? 2 : 0;
      if (p == 0) continue;
      const Currency dt9 = ImporteCampo(fila, "ValorDT9Aplicado"_campo);
      const Currency vit = ImporteCampo(fila, "ValorVitaliciasAplicado"_campo);
      const auto restar = [&](int m, Currency v) {
        Currency& l = e_.LimitesAcumulados(p, m);
        l -= v;
        if (l < Currency()) l = Currency();
      };
      restar(4, dt9);
      restar(5, dt9);
      restar(1, vit);
      restar(2, vit);
    }
  }

  void Reiniciar() {
    e_.HayMenores = 0;
    for (int p = 1; p <= 4; ++p)
      for (int m = 13; m <= 23; ++m) e_.ImportesPersona(p).Importe(m) = Currency();
    e_.EntidadesAtribucion.Vaciar();
    InicializarMatrices(e_);
    tributacion_ = QStringLiteral(" ");
    e_.HijosMismaFecha = false;
    e_.FechaUltimoNacimiento.clear();
    e_.HayConyuge = e_.ConyugeRegistrado = true;
    e_.NifConyuge.clear();
    e_.ConyugeNoContribuye.clear();
  }

  // False when the key must not be computed.
  bool Conyuge() {
    const bool hay = SituarConyuge(c_, codigo_);
    e_.DedConyugeDiscapaConyuge.clear();
    e_.ResidenteUEConyuge.clear();
    if (!hay || ColumnaConyuge(c_, "Calcular").Texto() == QLatin1String("No")) {
      if (c_.pasos.HijosSinConyuge) c_.pasos.HijosSinConyuge(c_, tributacion_, codigo_);
      e_.HayConyuge = e_.ConyugeRegistrado = false;
      return true;
    }
    if (ColumnaConyuge(c_, "FechaNacimiento").Texto().left(2) == QLatin1String("00")) {
      codigo_.clear();
      return false;
    }
    const QString nif = ColumnaConyuge(c_, "NIF").Texto().trimmed();
    if (!nif.isEmpty()) {
      e_.NifConyuge = nif;
      e_.DiscapacidadConyuge = Entero(ColumnaConyuge(c_, "Discapacidad"));
    }
    if (ColumnaConyuge(c_, "ConyugeNoContribuyente").Texto() == QStringLiteral("Sí"))
      e_.ConyugeNoContribuye = QStringLiteral("0");
    e_.DedConyugeDiscapaConyuge = ColumnaConyuge(c_, "AplicaDedConyugeDiscapa").Texto();
    e_.ResidenteUEConyuge = ColumnaConyuge(c_, "RESIDENTEUE").Texto();
    if (!ColumnaConyuge(c_, "FechaFallecimiento").Texto().trimmed().isEmpty()) e_.HayConyuge = false;
    return true;
  }

  // The query and the reader of table j; no query when the table cannot be named.
  std::pair<const ConsultaPorCodigo*, PasosCalculo::Lector*> Consulta(int j) {
    auto& p = c_.pasos;
    const Consultas& q = LasConsultas();
    PasosCalculo::Lector* const lectores[] = {
        &p.LeerOtrosMiembros,        &p.LeerRendimientosTrabajo,       &p.LeerCapitalMobiliario,
        &p.LeerCapitalMobiliario,    &p.LeerCapitalInmobiliario,       &p.LeerTransparenciaFiscal,
        &p.LeerActividadesAgrarias,  &p.LeerActividadesDirectas,       &p.LeerActividadesModulos,
        &p.LeerGananciasPatrimoniales, &p.LeerReduccionesBase,         &p.LeerImportesPendientes,
        &p.LeerDatosPatrimoniales,   &p.RepartirDeduccionesAutonomicas, &p.LeerDeduccionesCuota};
    if (j != 13) return {&q.tablas[std::size_t(j)], lectores[j]};
    const int com = e_.ComunidadDeclarante;
    return {com >= 1 && com <= 20 ? &q.autonomicas[std::size_t(com - 1)] : nullptr, lectores[j]};
  }

  bool Tabla(int j) {
    int marca = 0;
    const auto [consulta, lector] = Consulta(j);
    std::shared_ptr<const FilasLeidas> leidas;
    if (!Paso([&, consulta = consulta] {
          if (!consulta)
            throw Error(kTablaNoEncontrada, QStringLiteral("No se encuentra la tabla de deducciones autonómicas."));
          leidas = Leidas(*consulta);
          if (!leidas) rs_ = c_.BDRenta.OpenRecordset(consulta->DeUnCodigo(), jet::dbOpenDynaset, 0, {codigo_});
        }))
      return false;
    if (!(leidas ? RecorrerLeidas(*lector, *leidas, marca) : Recorrer(*lector, marca))) return false;
    if (marca >= 1) {
      const bool bien = j == 1 ? Paso([&] { PlegarTrabajo(); })
                        : j == 2 ? Paso([&] { AnexosMobiliario(); })
                        : j == 3 ? Paso([&] { PlegarSegundaClase(); })
                                 : true;
      if (!bien) return false;
    }
    return Paso([&] {
      if (rs_.IsOpen()) rs_.Close();
    });
  }

  // The rows of the code's query in a run; nothing outside one, which walks the record set.
  std::shared_ptr<const FilasLeidas> Leidas(const ConsultaPorCodigo& consulta) {
    return FilasDeLaEjecucion(c_, consulta, codigo_);
  }

  // Hands every row read before to the reader.
  bool RecorrerLeidas(const PasosCalculo::Lector& lector, const FilasLeidas& filas, int& marca) {
    if (!lector) return true;
    // What a row's step needs, held by one reference so that the step is made without an allocation.
    struct Fila {
      const PasosCalculo::Lector& lector;
      const FilaDatos* fila;
      int& marca;
    } f{lector, nullptr, marca};
    for (int i = 0; i < filas.Cuantas(); ++i) {
      f.fila = &filas.Fila(i);
      if (!Paso([this, &f] { f.lector(c_, *f.fila, codigo_, tributacion_, f.marca); })) return false;
    }
    return true;
  }

  // Hands every row of the open record set to the reader.
  bool Recorrer(const PasosCalculo::Lector& lector, int& marca) {
    if (!lector) return true;
    FilaRecordset fila(rs_);
    bool fin = false;
    if (!Paso([&] { fin = rs_.Eof(); })) return false;
    while (!fin) {
      if (!Paso([&] { lector(c_, fila, codigo_, tributacion_, marca); })) return false;
      if (!Paso([&] {
            rs_.MoveNext();
            fin = rs_.Eof();
          }))
        return false;
    }
    return true;
  }

  bool SegundaPasadaMiembros() {
    int marca = 0;
    std::shared_ptr<const FilasLeidas> leidas;
    if (!Paso([&] {
          const ConsultaPorCodigo& consulta =
              e_.HayMenores == 1 ? LasConsultas().segundaMenores : LasConsultas().segunda;
          bool hay = false;
          leidas = Leidas(consulta);
          if (leidas) {
            hay = leidas->Cuantas() > 0;
          } else {
            rs_ = c_.BDRenta.OpenRecordset(consulta.DeUnCodigo(), jet::dbOpenDynaset, 0, {codigo_});
            hay = !rs_.Eof();
          }
          if (hay)
            for (int col = 0; col <= 1; ++col)
              C(casilla::DESCENDIENTES_COMPUTADOS, col) = C(casilla::ORDEN_DESCENDIENTE, col) = Currency();
        }))
      return false;
    if (leidas) return RecorrerLeidas(c_.pasos.LeerOtroMiembro, *leidas, marca);
    if (!Recorrer(c_.pasos.LeerOtroMiembro, marca)) return false;
    return Paso([&] { rs_.Close(); });
  }

  void Hoja(int columna) { GrabarHojaAuxiliar(c_, columna, codigo_, QStringLiteral("N")); }

  // The work income that the reader kept in the scratch columns, folded into the joint column
  // or written as annex sheets of kind 9.
  void PlegarTrabajo() {
    const Currency cero;
    if (e_.TiposColumna(0) == QLatin1String("C")) {
      C(casilla::TRAB_RDTO_NETO, 0) = cero;
      for (int b = casilla::TRAB_TOTAL_DINERARIAS; b <= casilla::TRAB_CONTRIB_PROMOTOR; ++b) C(b, 0) = cero;
      for (int col : {0, 4, 5, 6}) {
        C(casilla::TRAB_RDTO_NETO, 0) += C(casilla::TRAB_NETO_PREVIO, col);
        C(casilla::TRAB_TOTAL_DINERARIAS, 0) += C(casilla::TRAB_DINERARIAS, col) +
                                                C(casilla::TRAB_PATRIMONIO_PROTEGIDO, col) +
                                                C(casilla::TRAB_CONTRIB_SEGUROS, col);
        C(casilla::TRAB_TOTAL_ESPECIE, 0) += C(casilla::TRAB_ESPECIE, col);
        C(casilla::TRAB_GASTOS, 0) += C(casilla::TRAB_SEGURIDAD_SOCIAL, col) + C(casilla::TRAB_CUOTAS_SINDICALES, col) +
                                      C(casilla::TRAB_COLEGIOS_PROFESIONALES, col) +
                                      C(casilla::TRAB_DEFENSA_JURIDICA, col);
        C(casilla::TRAB_RED_IRREGULARES, 0) += C(casilla::TRAB_RED_IRREGULAR, col);
        C(casilla::TRAB_CONTRIB_PROMOTOR, 0) +=
            C(casilla::TRAB_PLANES_EMPRESARIALES, col) + C(casilla::TRAB_DECISION_TRABAJADOR, col);
      }
    }
    if (C(casilla::TRAB_BLOQUE, 0) > cero && !C(casilla::TRAB_NETO_PREVIO, 0).EsCero()) {
      for (int col = 4; col <= 6; ++col)
        if (C(casilla::TRAB_BLOQUE, col) > cero) C(casilla::HOJAS_TRABAJO, 0) += 1;
      if (C(casilla::TRAB_NIVEL_DISCAPACIDAD, 4) > C(casilla::TRAB_NIVEL_DISCAPACIDAD, 0))
        C(casilla::TRAB_NIVEL_DISCAPACIDAD, 0) = C(casilla::TRAB_NIVEL_DISCAPACIDAD, 4);
    } else if (C(casilla::TRAB_BLOQUE, 4) > cero && !C(casilla::TRAB_NETO_PREVIO, 4).EsCero()) {
      for (int b : {casilla::TRAB_BLOQUE,
                    casilla::TRAB_DINERARIAS,
                    casilla::TRAB_ESPECIE_VALORACION,
                    casilla::TRAB_ESPECIE_INGRESO_CUENTA,
                    casilla::TRAB_ESPECIE_REPERCUTIDO,
                    casilla::TRAB_ESPECIE,
                    casilla::TRAB_PLANES_EMPRESARIALES,
                    casilla::TRAB_DECISION_TRABAJADOR,
                    casilla::TRAB_CONTRIB_SEGUROS,
                    casilla::TRAB_PATRIMONIO_PROTEGIDO,
                    casilla::TRAB_RED_IRREGULAR,
                    casilla::TRAB_INGRESOS,
                    casilla::TRAB_SEGURIDAD_SOCIAL,
                    casilla::TRAB_CUOTAS_SINDICALES,
                    casilla::TRAB_COLEGIOS_PROFESIONALES,
                    casilla::TRAB_DEFENSA_JURIDICA,
                    casilla::TRAB_NETO_PREVIO,
                    casilla::TRAB_MARCA_DERECHOS_AUTOR,
                    casilla::TRAB_NIVEL_DISCAPACIDAD,
                    casilla::TRAB_FILA_1,
                    casilla::TRAB_FILA_2,
                    casilla::TRAB_FILA_3})
        C(b, 0) = C(b, 4);
      e_.Casillas.PonerACero(casilla::TRAB_DINERARIAS, casilla::TRAB_FILA_3, 4);
      for (int col = 5; col <= 6; ++col)
        if (C(casilla::TRAB_BLOQUE, col) > cero) C(casilla::HOJAS_TRABAJO, 0) += 1;
    }
    if (C(casilla::TRAB_BLOQUE, 0) > cero && C(casilla::TRAB_NETO_PREVIO, 0).EsCero())
      C(casilla::TRAB_BLOQUE, 0) = C(casilla::TRAB_BLOQUE, 4) = cero;
    if (C(casilla::HOJAS_TRABAJO, 0) > cero) {
      C(casilla::HOJAS_TRABAJO, 0) = cero;
      for (int col = 4; col <= kT; ++col) {
        if (!(C(casilla::TRAB_BLOQUE, col) > cero)) continue;
        if (col != kT) e_.Casillas.CopiarCasillas(casilla::TRAB_DINERARIAS, casilla::TRAB_FILA_3, col, kT);
        C(casilla::HOJA_CLASE, 0) = C(casilla::HOJA_CAMPO1, 0) = 9;
        C(casilla::HOJAS_TRABAJO, 0) += 1;
        Hoja(0);
        e_.Casillas.PonerACero(casilla::TRAB_DINERARIAS, casilla::TRAB_FILA_3, col);
        e_.Casillas.PonerACero(casilla::TRAB_DINERARIAS, casilla::TRAB_FILA_3, kT);
        C(casilla::HOJA_CLASE, 0) = cero;
      }
    }
  }

  // Further movable-capital items as sheets of kind 10 of the joint column, and every column's
  // second insurance block as a sheet of kind 11. The whole stored range is folded, so that the
  // spouse's class boxes reach the sheet, and the work column is cleared after each sheet.
  void AnexosMobiliario() {
    const Currency cero;
    for (int col = 4; col <= 6; ++col) {
      if (!(C(casilla::MARCA_BLOQUE_CM_AHORRO, col) > cero)) continue;
      C(casilla::HOJAS_CLASE_10, 0) += 1;
      e_.Casillas.CopiarCasillas(casilla::CM_INGRESOS, casilla::CM_GASTOS_ASISTENCIA_TECNICA, col, kT);
      C(casilla::HOJA_CLASE, 0) = C(casilla::HOJA_CAMPO1, 0) = 10;
      Hoja(0);
      e_.Casillas.PonerACero(casilla::CM_INGRESOS, casilla::CM_GASTOS_ASISTENCIA_TECNICA, col);
      e_.Casillas.PonerACero(casilla::CM_INGRESOS, casilla::CM_GASTOS_ASISTENCIA_TECNICA, kT);
      C(casilla::HOJA_CLASE, 0) = cero;
    }
    for (int col = 0; col <= 6; ++col) {
      if (!(C(casilla::HOJAS_CLASE_11, col) > cero)) continue;
      e_.Casillas.CopiarCasillas(casilla::CM_SEGUROS_BLOQUE_2, casilla::CM_SEGUROS_BLOQUE_2_FIN, col, kT);
      C(casilla::HOJA_CLASE, col) = C(casilla::HOJA_CAMPO1, col) = 11;
      Hoja(col);
      e_.Casillas.PonerACero(casilla::CM_SEGUROS_BLOQUE_2, casilla::CM_SEGUROS_BLOQUE_2_FIN, col);
      e_.Casillas.PonerACero(casilla::CM_SEGUROS_BLOQUE_2, casilla::CM_SEGUROS_BLOQUE_2_FIN, kT);
      C(casilla::HOJA_CLASE, col) = C(casilla::HOJA_CAMPO1, col) = cero;
    }
  }

  void PlegarSegundaClase() {
    const Currency cero;
    if (e_.TiposColumna(0) == QLatin1String("C")) {
      C(casilla::RES_CM_GASTOS_REDUCCIONES, 0) = C(casilla::RES_CM_INGRESOS, 0) = cero;
      for (int col : {0, 4, 5, 6}) {
        C(casilla::RES_CM_INGRESOS, 0) += C(casilla::CM_GENERAL_INGRESOS, col);
        C(casilla::RES_CM_GASTOS_REDUCCIONES, 0) += C(casilla::CM_REDUCCIONES_GENERAL, col);
      }
      if (C(casilla::MARCA_BLOQUE_CM_GENERAL, 0).EsCero() && C(casilla::MARCA_BLOQUE_CM_GENERAL, 4) > cero) {
        for (int b :
             {casilla::MARCA_BLOQUE_CM_GENERAL, casilla::CM_ARRENDAMIENTO_MUEBLES, casilla::CM_ASISTENCIA_TECNICA,
              casilla::CM_PROPIEDAD_INTELECTUAL, casilla::CM_PROPIEDAD_INDUSTRIAL, casilla::CM_OTROS_GENERAL,
              casilla::CM_GENERAL_INGRESOS, casilla::CM_GASTOS_GENERAL, casilla::CM_GENERAL_NETO,
              casilla::CM_REDUCCIONES_GENERAL, casilla::CM_GENERAL_NETO_REDUCIDO, casilla::MARCA_DERECHOS_AUTOR})
          C(b, 0) = C(b, 4);
        for (int b : {casilla::MARCA_BLOQUE_CM_GENERAL, casilla::CM_GASTOS_GENERAL, casilla::CM_GENERAL_NETO_REDUCIDO,
                      casilla::MARCA_DERECHOS_AUTOR})
          C(b, 4) = cero;
        e_.Casillas.PonerACero(casilla::CM_ARRENDAMIENTO_MUEBLES, casilla::CM_GENERAL_NETO, 4);
      }
    }
    for (int col = 4; col <= 6; ++col) {
      if (!(C(casilla::MARCA_BLOQUE_CM_GENERAL, col) > cero)) continue;
      C(casilla::HOJAS_CLASE_12, 0) += 1;
      e_.Casillas.CopiarCasillas(casilla::CM_REDUCCIONES_GENERAL, casilla::CM_GENERAL_NETO, col, kT);
      C(casilla::HOJA_CLASE, 0) = C(casilla::HOJA_CAMPO1, 0) = 12;
      Hoja(0);
      e_.Casillas.PonerACero(casilla::MARCA_BLOQUE_CM_AHORRO, casilla::CM_GENERAL_NETO, col);
      e_.Casillas.PonerACero(casilla::CM_REDUCCIONES_GENERAL, casilla::CM_GENERAL_NETO, kT);
      C(casilla::HOJA_CLASE, 0) = cero;
    }
  }

  Calculo& c_;
  EstadoCalculo& e_;
  QString& codigo_;
  const QString& modo_;
  QString tributacion_ = QStringLiteral(" ");
  jet::Recordset rs_;
};

}  // namespace

QString TablaAutonomica(int comunidad) {
  // Every community code of the register has its table, also those whose rows load nothing.
  if (comunidad < 1 || comunidad > 20) return {};
  return QStringLiteral("Autonomicas%1").arg(comunidad, 2, 10, QLatin1Char('0'));
}

void CalcularDeclaracion(Calculo& c, QString& codigo, const QString& modo) { Pasada(c, codigo, modo).Ejecutar(); }

}  // namespace vex
