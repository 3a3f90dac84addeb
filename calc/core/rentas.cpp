/*
 * Runs the calculation for a list of taxpayer codes, taking each through several passes of
 * CalcularDeclaracion that differ only in the flags and tables left in the shared EstadoCalculo.
 * The run tables are opened first, each code is calculated inside its own transaction nested in a
 * group, and the tables are closed at the end unless a LecturaDeLaLista on the thread keeps them
 * open. Steps go through Paso, which either repeats a failed one or ends the run, so a false
 * result travels up to CalcularRentas, which then stops.
 */
#include "calc/core/rentas.h"

#include <optional>

#include "calc/core/calculo.h"
#include "calc/core/declaracion.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/resultados.h"
#include "calc/core/tablas.h"
#include "platform/base/importes.h"
#include "platform/base/informe_errores.h"

namespace vex {

namespace {

// A group of taxpayers is committed once it holds this many of them or has lasted this long,
// so that a stopped or crashed run loses at most a moment of work.
constexpr int kContribuyentesPorGrupo = 200;
constexpr int kMsPorGrupo = 500;

const QString kRutinaTablas = QStringLiteral("Procedimiento Abrir o Cerrar Tablas");

// One object serves the whole list: Codigo is called once per taxpayer, while hojas_ and the
// grouped reading last from one to the next. It keeps references to modo and grupos, so both must
// outlive it.
class Ejecucion {
 public:
  Ejecucion(Calculo& c, const QString& modo, LecturaEnGrupos& grupos, const QStringList& codigos)
      : c_(c), e_(c.e), modo_(modo), grupos_(grupos), hojas_(codigos) {}

  // False when an error stopped the run.
  bool Codigo(const QString& texto) {
    codigo_ = texto;
    TablasDelContribuyente tablas;
    tablas.grupos = &grupos_;
    tablas.hojas = &hojas_;
    c_.tablasDelContribuyente = &tablas;
    // Until PasadaFinal is set, PasadaGuardaResultados answers false, so the earlier passes leave
    // the result tables alone.
    c_.resultadosSoloPasadaFinal = true;
    // Runs on every way out, early returns included, so the calculation never keeps a pointer to
    // the local tablas.
    const struct Soltar {
      Calculo& c;
      ~Soltar() {
        c.tablasDelContribuyente = nullptr;
        c.resultadosSoloPasadaFinal = false;
      }
    } soltar{c_};
    if (!Paso([&] { ReiniciarCodigo(); })) return false;
    bool prueba = false;
    if (!Paso([&] { prueba = HayActividadesReducibles(); })) return false;
    if (prueba) {
      // Both trial modes run in full before DecidirReduccion compares them. With one or two calls
      // per ordinary pass, a taxpayer with trials needs 5 to 8 calls of CalcularDeclaracion, and
      // one without needs 3 or 4, retries aside.
      for (int modo = 1; modo <= 2; ++modo) {
        if (!Paso([&] { e_.ModoPrueba = modo; })) return false;
        if (!PasadaOrdinaria()) return false;
      }
      if (!Paso([&] { DecidirReduccion(); })) return false;
    }
    if (!Paso([&] { DeduccionesCuota(); })) return false;
    // Emptied again here so that limits accumulated by the trial passes do not count in the real
    // ones.
    if (!Paso([&] { e_.LimitesAcumulados.Vaciar(); })) return false;
    if (!PasadaOrdinaria()) return false;
    if (!Paso([&] {
          ReiniciarPasada();
          e_.MarcaViviendaDeclarante = e_.MarcaViviendaConyuge = 99;
          e_.MarcaDeduccionDeclarante = e_.MarcaDeduccionConyuge = 0;
          e_.PasadaPreliminar = 1;
        }))
      return false;
    if (!Declaracion()) return false;
    // ReiniciarPasada is not called between the preliminary pass and the final one, so the amounts
    // per person that the first leaves are there for the second.
    if (!Paso([&] {
          e_.PasadaPreliminar = 0;
          e_.AvisoCalculo.clear();
          e_.PasadaFinal = true;
        }))
      return false;
    return Declaracion() && Paso([&] { QuitarResultadosNoEscritos(c_); });
  }

  // A retry runs the whole step again from its start, so a step must bear being repeated after
  // stopping halfway. Any answer other than Reintentar ends the run, and exceptions that are not
  // Error pass through.
  bool Paso(RefFuncion<void()> paso) {
    for (;;) {
      try {
        paso();
        return true;
      } catch (const Error& error) {
        e_.RespuestaError = TratarError({}, QStringLiteral("Procedimiento Inicial Cálculo de Rentas"), error);
        if (e_.RespuestaError != te::Reintentar) return false;
      }
    }
  }

 private:
  bool Declaracion() {
    QString codigo = codigo_;
    return Paso([&] { CalcularDeclaracion(c_, codigo, modo_); });
  }

  // Clears what must last through all the passes of one taxpayer but not reach the next;
  // ReiniciarPasada clears what lasts a single pass.
  void ReiniciarCodigo() {
    e_.ReduccionActividadPerceptor.Vaciar();
    e_.IngresosPrueba.Vaciar();
    e_.GastosPrueba.Vaciar();
    e_.ResultadoPrueba.Vaciar();
    e_.CasillasPreliminares.Vaciar();
    e_.LimitesAcumulados.Vaciar();
    e_.Casilla2805Persona.Vaciar();
    e_.ModoPrueba = 0;
    e_.PasadaPreliminar = 0;
  }

  // One matching row is enough to make the trial passes worthwhile; its contents are not read.
  bool HayActividadesReducibles() {
    jet::Recordset rs = c_.BDRenta.OpenRecordset(
        QStringLiteral("SELECT PorcentajeParticipacion FROM [Actividades Directas] WHERE Codigo = ? AND "
                       "Calcular = 'Sí' AND RedGeneral Like 'S*'"),
        jet::dbOpenSnapshot, 0, {codigo_.trimmed()});
    return !rs.Eof();
  }

  void DecidirReduccion() {
    for (int col = 0; col <= 6; ++col)
      for (int s = 1; s < EstadoCalculo::kPerceptores && !e_.Perceptores(s, col).isEmpty(); ++s) {
        // The first index is the trial mode: the mark needs income in mode 2 and a result strictly
        // lower there than in mode 1, so a tie gives no mark.
        if (!e_.IngresosPrueba(2, s, col).EsCero() && e_.ResultadoPrueba(1, 1, col) > e_.ResultadoPrueba(2, 1, col)) {
          e_.ReduccionActividadPerceptor(s, col) = QStringLiteral("S");
          // Expenses over the legal share of income withdraw the mark just given. If gastosMaximos
          // were 0.30, income of 10,000 would keep it with expenses of 3,000 and lose it with
          // 3,001.
          if (e_.GastosPrueba(2, s, col) > RedondearImporte(e_.IngresosPrueba(2, s, col) * e_.Ley().actividades.gastosMaximos))
            e_.ReduccionActividadPerceptor(s, col).clear();
        }
      }
    e_.ModoPrueba = 0;
  }

  // Leaves "X" only when there are matching rows and none has a positive amount in either column.
  // No rows, or a single positive amount, leave it empty; a null counts as zero.
  void DeduccionesCuota() {
    e_.DeduccionCuotaPendiente.clear();
    jet::Recordset rs = c_.BDRenta.OpenRecordset(
        QStringLiteral("SELECT CuotaLiquidaUnidadFamiliar, CuotaLiquidaConjunta FROM [Deducciones Cuota] WHERE "
                       "Codigo = ? AND ClaseDeduccion Like 'X*' AND Calcular = 'Sí'"),
        jet::dbOpenSnapshot, 0, {codigo_.trimmed()});
    if (rs.Eof()) return;
    e_.DeduccionCuotaPendiente = QStringLiteral("X");
    const auto importe = [&](const char* campo) {
      const jet::Valor v = rs.Field(QString::fromLatin1(campo));
      return v.EsNulo() ? Currency() : v.AsCurrency();
    };
    for (; !rs.Eof(); rs.MoveNext())
      if (importe("CuotaLiquidaConjunta") > Currency() || importe("CuotaLiquidaUnidadFamiliar") > Currency()) {
        e_.DeduccionCuotaPendiente.clear();
        return;
      }
  }

  void ReiniciarPasada() {
    e_.ImportesIndividuales.Vaciar();
    for (int p = 1; p <= 2; ++p) {
      auto& i = e_.ImportesIndividuales(p);
      i.Casilla132 = i.Casilla695 = i.Casilla125 = 999999;
    }
    e_.ImportesPersona.Vaciar();
    e_.AvisoCalculo.clear();
    e_.RepetirPasada = e_.RepetirPasadaLiquidacion = false;
    e_.RepetirPasadaColumnas = 0;
    e_.PasadaFinal = false;
  }

  // Repeats at most once: the flags are not looked at after the second call. The repeat starts
  // without ReiniciarPasada, so it sees the flags and amounts the first call left.
  bool PasadaOrdinaria() {
    if (!Paso([&] { ReiniciarPasada(); })) return false;
    if (!Declaracion()) return false;
    if (e_.RepetirPasadaColumnas > 0 || e_.RepetirPasada || e_.RepetirPasadaLiquidacion) return Declaracion();
    return true;
  }

  Calculo& c_;
  EstadoCalculo& e_;
  const QString& modo_;
  LecturaEnGrupos& grupos_;
  HojasAdelantadas hojas_;
  QString codigo_;
};

// Opens one run table with its index.
bool Abrir(jet::Recordset& rs, jet::Database& db, const QString& tabla, const QString& indice, int opciones) {
  // EjecutarReintentando answers true when the error was not retried, hence the negation. Opening
  // and choosing the index are one step, so a retry does both again.
  return !EjecutarReintentando({}, kRutinaTablas, [&] {
    rs = db.OpenRecordset(tabla, jet::dbOpenTable, opciones);
    rs.SetIndex(indice);
  }, tabla);
}

bool Cerrar(jet::Recordset& rs, const QString& tabla) {
  return !EjecutarReintentando({}, kRutinaTablas, [&] {
    if (rs.IsOpen()) rs.Close();
    rs = jet::Recordset();
  }, tabla);
}

}  // namespace

namespace {
// Per thread, so a list affects only calculations made on the thread that created it, and must be
// destroyed there, in reverse order of creation.
thread_local LecturaDeLaLista* listaActiva = nullptr;
}  // namespace

LecturaDeLaLista::LecturaDeLaLista(const QStringList& codigos) : anterior_(listaActiva) {
  QStringList lista;
  for (const QString& codigo : codigos)
    if (!codigo.trimmed().isEmpty()) lista << codigo.trimmed();
  grupos_ = std::make_unique<LecturaEnGrupos>(lista);
  // Set last, so that if building the groups throws, the previous list remains the active one.
  listaActiva = this;
}

LecturaDeLaLista::~LecturaDeLaLista() {
  listaActiva = anterior_;
  if (abiertas_) AbrirCerrarTablas(*abiertas_, QStringLiteral("Cerrar"));
}

bool PasadaGuardaResultados(const Calculo& c) {
  return !c.sinGuardar && (!c.resultadosSoloPasadaFinal || c.e.PasadaFinal);
}

bool AbrirCerrarTablas(Calculo& c, const QString& accion) {
  if (accion == QLatin1String("Abrir"))
    return Abrir(c.RsMiembrosUF, c.BDRenta, QStringLiteral("MiembrosUF"), QStringLiteral("CodigoPar"), 0) &&
           Abrir(c.RsResultados, c.BDTemporal, QStringLiteral("Resultados"), QStringLiteral("Principal"), 0) &&
           Abrir(c.RsOtrosResultados, c.BDTemporal, QStringLiteral("OtrosResultados"), QStringLiteral("Principal"), 0) &&
           Abrir(c.RsLegalRenta, c.BDLegal, QStringLiteral("LegalRenta"), QStringLiteral("Principal"), jet::dbReadOnly);
  return Cerrar(c.RsMiembrosUF, QStringLiteral("MiembrosUF")) && Cerrar(c.RsResultados, QStringLiteral("Resultados")) &&
         Cerrar(c.RsOtrosResultados, QStringLiteral("OtrosResultados")) &&
         Cerrar(c.RsLegalRenta, QStringLiteral("LegalRenta"));
}

void CalcularRentas(Calculo& c, const QString& codigos, bool& ok, const QString& modo) {
  const InformeEnCurso informe(c.errores);
  auto& e = c.e;
  QStringList lista;
  for (const QString& codigo : codigos.split(QLatin1Char('|')))
    if (!codigo.trimmed().isEmpty()) lista << codigo.trimmed();
  // One code of a list calculated one by one reads with the list's next codes, and finds the
  // run tables as the list's previous code left them, open.
  LecturaDeLaLista* const deLaLista =
      lista.size() == 1 && listaActiva && listaActiva->grupos_->Contiene(lista[0]) ? listaActiva : nullptr;
  // The list's abiertas_ pointer is not proof enough: detener closes tables without clearing it,
  // so their real state is checked too.
  const auto abiertas = [&c] {
    return c.RsMiembrosUF.IsOpen() && c.RsResultados.IsOpen() && c.RsOtrosResultados.IsOpen() && c.RsLegalRenta.IsOpen();
  };
  if (!(deLaLista && deLaLista->abiertas_ == &c && abiertas())) {
    // Another calculation's tables the list kept are closed: it keeps one's.
    if (deLaLista && deLaLista->abiertas_ && deLaLista->abiertas_ != &c) {
      AbrirCerrarTablas(*deLaLista->abiertas_, QStringLiteral("Cerrar"));
      deLaLista->abiertas_ = nullptr;
    }
    if (!AbrirCerrarTablas(c, QStringLiteral("Abrir"))) {
      ok = false;
      return;
    }
    if (deLaLista) deLaLista->abiertas_ = &c;
  }
  LecturaEnGrupos propia(lista);
  LecturaEnGrupos& grupos = deLaLista ? *deLaLista->grupos_ : propia;
  Ejecucion run(c, modo, grupos, lista);
  // Errors on closing are swallowed so that one failing table does not keep the others from being
  // closed.
  const auto detener = [&] {
    for (jet::Recordset* rs : {&c.RsMiembrosUF, &c.RsResultados, &c.RsOtrosResultados}) {
      try {
        if (rs->IsOpen()) rs->Close();
      } catch (const Error&) {
      }
      *rs = jet::Recordset();
    }
    ok = false;
  };
  if (!run.Paso([&] {
        e.CalculoCorrecto = true;
        if (c.pasos.CargarCoeficientes) c.pasos.CargarCoeficientes(c);
      })) {
    detener();
    return;
  }
  // Taxpayers are committed in groups, since each commit costs a flush of the disk that alone
  // would hold the run far below the calculation's own pace. Within its group each taxpayer's
  // deletion and storage of results is a transaction of its own (a savepoint), so a failed
  // taxpayer is undone alone, the ones before him stay, and a crash leaves every taxpayer with
  // his old results or his new ones, whole.
  jet::GrupoTransacciones grupo(c.BDTemporal, kContribuyentesPorGrupo, kMsPorGrupo);
  const auto confirmarGrupo = [&] { grupo.Confirmar(); };
  for (const QString& codigo : lista) {
    if (!run.Paso([&] { grupo.Abrir(); })) {
      detener();
      return;
    }
    // Optional so that it can be created inside a retried step and ended before the group is.
    std::optional<jet::Transaccion> t;
    if (!run.Paso([&] { t.emplace(c.BDTemporal); }) || !run.Codigo(codigo) || !run.Paso([&] { t->Confirmar(); })) {
      // The unconfirmed transaction must be undone before the group is confirmed, or the group
      // would be committed with the failed taxpayer's work still pending inside it.
      t.reset();
      run.Paso(confirmarGrupo);
      detener();
      return;
    }
    if (!run.Paso([&] { grupo.Contar(); })) {
      detener();
      return;
    }
  }
  // Confirms the last, partly filled group: 450 codes that never reach the time limit leave 50 for
  // this point.
  if (!run.Paso(confirmarGrupo)) {
    detener();
    return;
  }
  if (!(deLaLista && deLaLista->abiertas_ == &c) && !AbrirCerrarTablas(c, QStringLiteral("Cerrar"))) {
    ok = false;
    return;
  }
  // A run without driver errors can still end false, if a pass cleared CalculoCorrecto for any
  // code of the list.
  ok = e.CalculoCorrecto;
  e.Casillas.Recrear(2, 2);
}

}  // namespace vex
