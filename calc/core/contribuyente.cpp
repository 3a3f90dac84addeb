#include "calc/core/contribuyente.h"

#include <QDate>
#include <optional>
#include <vector>

#include "calc/core/calculo.h"
#include "calc/core/comunidades.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/hojas.h"
#include "calc/core/ley.h"
#include "calc/core/liquidacion.h"
#include "calc/core/minimo_personal.h"
#include "calc/core/tablas.h"
#include "editions/casillas.h"
#include "platform/jet/errores_jet.h"

namespace vex {

namespace {

const QString kRutina = QStringLiteral("Procedimiento de lectura de Contribuyentes");
constexpr int kT = Casillas::kColumnaTrabajo;

QString Texto(const jet::Recordset& rs, const char* campo) { return ColumnaDe(rs, campo).Texto(); }
bool Vacio(const QString& texto) { return texto.trimmed().isEmpty(); }

// The whole number at the start of a column ("09" is 9), 0 when there is none.
int Entero(const jet::Valor& v) {
  if (v.EsNulo()) return 0;
  if (v.EsNumerico()) return int(v.AsLong());
  int n = 0;
  for (QChar ch : v.AsString().trimmed()) {
    if (!ch.isDigit() || n > 99999) break;
    n = n * 10 + ch.digitValue();
  }
  return n;
}

struct Fecha {
  int dia = 0, mes = 0, ano = 0;
};

// A date column, kept as a date or as its text (day, month and, where it has one, year).
Fecha LeerFecha(const jet::Valor& v) {
  if (v.clase() != jet::Valor::Clase::Texto) {
    const QDate d = v.AsDate();
    return {d.day(), d.month(), d.year()};
  }
  QString t = v.AsString().trimmed();
  t.replace(u'-', u'/').replace(u'.', u'/');
  const QStringList partes = t.split(u'/');
  Fecha f;
  bool ok[3] = {false, false, true};
  if (partes.size() == 2 || partes.size() == 3) {
    f.dia = partes[0].toInt(&ok[0]);
    f.mes = partes[1].toInt(&ok[1]);
    if (partes.size() == 3) f.ano = partes[2].toInt(&ok[2]);
  }
  if (!ok[0] || !ok[1] || !ok[2] || f.mes < 1 || f.mes > 12 || f.dia < 1 || f.dia > 31)
    throw Error(err::TiposNoCoinciden, DescripcionError(err::TiposNoCoinciden));
  return f;
}

// The instalment code and the payment mode of a FraccionaPago value.
void Fraccionamiento(const QString& valor, int& fracciona, int& modalidad) {
  fracciona = 0;
  if (valor.size() <= 1) return;
  fracciona = valor[0].isDigit() ? valor[0].digitValue() : 0;
  if (fracciona == 3) {
    modalidad = 3;
    fracciona = 0;
  }
}

// The wealth-tax choice of a row from its TributaPatrimonio column (and its NormativaEstatal,
// read only when that is not blank): the state-rules marker and the code; true when the person
// files the wealth tax.
template <class Estatal>
bool Patrimonio(const QString& tributa, Estatal&& normativaEstatal, QString& normativa, QString& codigo) {
  normativa = QStringLiteral("Sí");
  codigo = QStringLiteral("0");
  if (Vacio(tributa)) return false;
  normativa = normativaEstatal();
  codigo = tributa.left(1);
  return codigo == QLatin1String("1") || codigo == QLatin1String("2") || codigo == QLatin1String("4");
}

// The register's columns the reading takes, each read from the row once per taxpayer.
enum Columna {
  kTributacionIRPF,
  kFechaNacimiento,
  kNIF,
  kAplicaDedConyugeDiscapa,
  kFraccionaPago,
  kComunidadAutonoma,
  kForzarImprimirPatrimonio,
  kCompensacionConyuges,
  kPeriodoImpositivo,
  kTributaPatrimonio,
  kNormativaEstatal,
  kDiscapacidad,
  kMinusvaliaPsiquica,
  kDomiciliaPago,
  kDomicilia2Pago,
  kBancoEntidad2,
  kEstadoCivil,
  kCategoriaFamiliaNumerosa,
  kFechaCaducidadFamiliaNumerosa,
  kSexo,
  kAyudaTercerasPersonas,
  kColumnasRegistro,
  kHayCaducidadFamiliaNumerosa = kColumnasRegistro,  // whether the register has that column
};
constexpr const char* kNombresRegistro[kColumnasRegistro] = {
    "TributacionIRPF",  "FechaNacimiento", "NIF",          "AplicaDedConyugeDiscapa",  "FraccionaPago",
    "ComunidadAutonoma", "ForzarImprimirPatrimonio", "CompensacionConyuges", "PeriodoImpositivo",
    "TributaPatrimonio", "NormativaEstatal", "Discapacidad", "MinusvaliaPsiquica", "DomiciliaPago",
    "Domicilia2Pago",   "BancoEntidad2",   "EstadoCivil",  "CategoriaFamiliaNumerosa", "FechaCaducidadFamiliaNumerosa",
    "Sexo",             "AyudaTercerasPersonas"};

}  // namespace

// What a taxpayer's passes take of his register row: each column as the row gave it, and the
// birth date and the end of the period read from them, once.
struct RegistroLeido {
  std::vector<std::optional<jet::Valor>> columnas;
  std::optional<Fecha> nacimiento, fin;
  void Soltar() {
    columnas.clear();
    nacimiento.reset();
    fin.reset();
  }
};

namespace {

class Lectura {
 public:
  Lectura(Calculo& c, QString& tributacion, QString& codigo, const QString& modo)
      : c_(c), e_(c.e), rs_(c.RsContribuyentes), trib_(tributacion), codigo_(codigo), modo_(modo) {
    TablasDelContribuyente* t = c_.tablasDelContribuyente;
    if (t && !t->registro) t->registro = std::make_shared<RegistroLeido>();
    registro_ = t ? t->registro.get() : &propio_;
  }

  void Ejecutar() {
    bool sigue = true;
    if (!Paso([&] { Situar(); }) || !Paso([&] { sigue = SeCalcula(); })) return Abandonar();
    if (!sigue) {
      codigo_.clear();
      return;
    }
    if (!Paso([&] { Datos(); }) || !Paso([&] { BorrarResultados(); }) || !Paso([&] { Periodo(); }) ||
        !Paso([&] { Persona(); }))
      return Abandonar();
    // The joint choice is left open while quota-dependent deductions wait for the quota.
    QString abierta = QStringLiteral(" ");
    QString& modo = e_.DeduccionCuotaPendiente.isEmpty() ? trib_ : abierta;
    if (!P_contribuyentes(c_, modo, persona_)) Abandonar();
  }

 private:
  bool Paso(const std::function<void()>& paso) { return PasoCalculo(e_, kRutina, paso); }

  void Situar() {
    e_.NumeroColumnas = 0;
    TablasDelContribuyente* t = c_.tablasDelContribuyente;
    if (!rs_.IsOpen()) {
      rs_ = c_.BDGeneral.OpenRecordset(QStringLiteral("Contribuyentes"), jet::dbOpenTable);
      if (t) t->contribuyente.reset();  // it stands on the table's first row, whoever's it is
    }
    // A run's later passes find the row where its first one left it.
    if (t && t->contribuyente == codigo_ && TieneFilaActual(rs_)) return;
    // Another row: nothing read of the one before holds.
    registro_->Soltar();
    if (t) t->contribuyente.reset();
    // Setting the index moves to the first row, which the seek then leaves: only when another
    // index is set.
    if (rs_.Index().compare(QLatin1String("Principal"), Qt::CaseInsensitive) != 0) rs_.SetIndex(QStringLiteral("Principal"));
    rs_.Seek(QStringLiteral("="), {codigo_});
    if (rs_.NoMatch()) throw jet::ErrorJet(jet::err::SinRegistroActivo);
    if (t) t->contribuyente = codigo_;
  }

  // A column of the row the reading stands on, as rs.Field gives it: the passes after a
  // taxpayer's first find it as the first read it (the record set keeps the row it stands on,
  // and the run writes no register row).
  const jet::Valor& Col(Columna k) {
    std::optional<jet::Valor>& v = Tomada(k);
    if (!v) v = ColumnaDe(rs_, kNombresRegistro[k]);
    return *v;
  }
  QString Texto(Columna k) { return Col(k).Texto(); }
  bool HayCaducidadFamiliaNumerosa() {
    std::optional<jet::Valor>& v = Tomada(kHayCaducidadFamiliaNumerosa);
    if (!v) v = jet::Valor(rs_.Fields().IndexOf(QStringLiteral("FechaCaducidadFamiliaNumerosa")) >= 0);
    return v->AsBool();
  }
  std::optional<jet::Valor>& Tomada(int k) {
    if (registro_->columnas.empty()) registro_->columnas.resize(kColumnasRegistro + 1);
    return registro_->columnas[std::size_t(k)];
  }
  // A date column of the row, read once: a column that is no date raises each time.
  const Fecha& FechaDe(Columna k, std::optional<Fecha>& leida) {
    if (!leida) leida = LeerFecha(Col(k));
    return *leida;
  }
  bool Si(Columna k) { return Texto(k) == QStringLiteral("Sí"); }

  // False when the key is not computed: a batch run computes only taxpayers whose taxation
  // has been chosen, and nobody is computed without a birth date.
  bool SeCalcula() {
    const QString eleccion = Texto(kTributacionIRPF).left(1);
    if (modo_ == QLatin1String("E") && (Vacio(eleccion) || eleccion == QLatin1String("."))) return false;
    const QString nacimiento = Texto(kFechaNacimiento);
    return !Vacio(nacimiento) && !nacimiento.startsWith(QLatin1String("00"));
  }

  void Datos() {
    auto& pago = e_.DatosPago;
    e_.NifDeclarante = Texto(kNIF);
    e_.DedConyugeDiscapaDeclarante = Texto(kAplicaDedConyugeDiscapa);
    pago.ModalidadDeclarante = 4;
    Fraccionamiento(Texto(kFraccionaPago), pago.FraccionaDeclarante, pago.ModalidadDeclarante);
    e_.ComunidadConyuge = 0;
    e_.ComunidadDeclarante = Entero(Col(kComunidadAutonoma));
    e_.TributacionDeclarante = Texto(kTributacionIRPF);
    const QString eleccion = e_.TributacionDeclarante.left(1);
    if (!Vacio(eleccion) && eleccion != QLatin1String(".")) trib_ = eleccion;
  }

  // The key's results of any earlier run go before anything is computed. A run that stores
  // only its final pass has that pass write its result rows and sheets over the old ones, and
  // remove the ones it did not write when it ends.
  void BorrarResultados() {
    if (!PasadaGuardaResultados(c_)) return;
    if (TablasDelContribuyente* t = c_.tablasDelContribuyente; t && c_.resultadosSoloPasadaFinal) {
      t->resultados = TablasDelContribuyente::ResultadosEnSuSitio{codigo_, {}, {}};
      if (LeerHojasEnSuSitio(c_, codigo_)) return;
    } else {
      c_.BDTemporal.Execute(QStringLiteral("DELETE * FROM [Resultados] WHERE ClaveRenta = ?"), {codigo_});
    }
    c_.BDTemporal.Execute(QStringLiteral("DELETE * FROM [OtrosResultados] WHERE ClaveRenta = ?"), {codigo_});
  }

  void Periodo() {
    e_.DatosPago.ImprimirPatrimonioDeclarante = Si(kForzarImprimirPatrimonio) ? 1 : 0;
    e_.EdadConyuge = 0;
    // Only a spouse's row sets them: a key without one must not keep the previous key's.
    e_.DiscapacidadConyuge = 0;
    e_.PsiquicaConyuge = false;
    e_.CompensaConyuges = Si(kCompensacionConyuges);
    e_.DiasPeriodo = 0;
    e_.PeriodoValencia = false;
    e_.PeriodoBaleares = 0;
    nacimiento_ = FechaDe(kFechaNacimiento, registro_->nacimiento);
    if (Vacio(Texto(kPeriodoImpositivo))) return;
    // The end of the declarant's tax period: the date of death.
    const Fecha fin = FechaDe(kPeriodoImpositivo, registro_->fin);
    const int ejercicio = e_.Ejercicio;
    const bool soloMeses = ejercicio <= 2019;
    if (nacimiento_.mes > fin.mes || (!soloMeses && nacimiento_.mes == fin.mes && nacimiento_.dia > fin.dia))
      persona_.CumpleanosNoAlcanzado = QStringLiteral("X");
    if (soloMeses) {
      e_.PeriodoValencia = fin.mes < 7 || (fin.mes == 7 && fin.dia < 25);
      return;
    }
    const QDate final(ejercicio, fin.mes, fin.dia);
    if (!final.isValid()) throw Error(err::TiposNoCoinciden, DescripcionError(err::TiposNoCoinciden));
    e_.DiasPeriodo = final.dayOfYear();
    // The communities whose act changed the figures during the year (an edition without figures
    // has no changes).
    const int com = e_.ComunidadDeclarante;
    const DescriptorComunidad& d = ReglasDeComunidad(com);
    const Ley* ley = LeyDeEjercicio(ejercicio);
    if (!d.periodoAnterior || !ley || com < 0 || com >= kComunidadesLey) return;
    const FechaCambio& cambio = ley->cambios[std::size_t(com)];
    if (cambio.mes) d.periodoAnterior(e_, cambio.Antes(fin.mes, fin.dia));
  }

  void Persona() {
    auto& pago = e_.DatosPago;
    if (Patrimonio(Texto(kTributaPatrimonio), [&] { return Texto(kNormativaEstatal); }, persona_.normativaEstatal,
                   persona_.codigoPatrimonio))
      e_.PatrimonioColumnaDeclarante = e_.PatrimonioColumnaConyuge = e_.PatrimonioAlgunMiembro = true;
    e_.DiscapacidadDeclarante = Entero(Col(kDiscapacidad));
    e_.PsiquicaDeclarante = Si(kMinusvaliaPsiquica);
    pago.DomiciliaDeclarante = Si(kDomiciliaPago) ? 3 : 2;
    pago.Domicilia2Declarante = Si(kDomicilia2Pago) ? 1 : 2;
    if (Vacio(Texto(kBancoEntidad2))) pago.DomiciliaDeclarante = 1;
    e_.EstadoCivilDeclarante = Texto(kEstadoCivil).left(1);
    const QString categoria = Texto(kCategoriaFamiliaNumerosa);
    e_.GradoFamiliaNumerosa = 0;
    if (categoria.size() > 1) e_.GradoFamiliaNumerosa = categoria[0] == u'G' ? 1 : categoria[0] == u'E' ? 2 : 0;
    // Galicia's large-family deduction reads it in the calculator, which sees only the run state.
    e_.FamiliaNumerosaSinCaducidad = HayCaducidadFamiliaNumerosa() && Vacio(Texto(kFechaCaducidadFamiliaNumerosa));
    e_.SexoDeclarante = Texto(kSexo).trimmed().left(1);
    persona_.persona = QStringLiteral("D");
    persona_.anoNacimiento = nacimiento_.ano;
    persona_.discapacidad = e_.DiscapacidadDeclarante;
    persona_.ayuda = Texto(kAyudaTercerasPersonas);
    persona_.comunidad = e_.ComunidadDeclarante;
    persona_.psiquica = Texto(kMinusvaliaPsiquica);
  }

  // A key that could not be read is not computed, and none of its earlier results stays.
  void Abandonar() {
    Paso([&] { BorrarResultados(); });
    e_.CalculoCorrecto = false;
    codigo_.clear();
  }

  Calculo& c_;
  EstadoCalculo& e_;
  jet::Recordset& rs_;
  QString& trib_;
  QString& codigo_;
  const QString& modo_;
  Fecha nacimiento_;
  PersonaContribuyente persona_;
  RegistroLeido* registro_;  // the run's, else propio_
  RegistroLeido propio_;
};

}  // namespace

void LeerContribuyente(Calculo& c, QString& tributacion, QString& codigo, const QString& modo) {
  Lectura(c, tributacion, codigo, modo).Ejecutar();
}

void LeerConyuge(Calculo& c, QString& tributacion, const QString& codigo) {
  auto& e = c.e;
  auto& pago = e.DatosPago;
  if (!SituarConyuge(c, codigo)) throw jet::ErrorJet(jet::err::SinRegistroActivo);
  // The spouse row's columns, as a taxpayer's first pass read them.
  const auto columna = [&](const char* nombre) { return ColumnaConyuge(c, nombre); };
  const auto texto = [&](const char* nombre) { return columna(nombre).Texto(); };
  const auto si = [&](const char* nombre) { return texto(nombre) == QStringLiteral("Sí"); };
  PersonaContribuyente p;
  const Fecha nacimiento = LeerFecha(columna("FechaNacimiento"));
  const QString fallecimiento = texto("FechaFallecimiento");
  const bool fallecido = !Vacio(fallecimiento);
  if (fallecido) {
    e.HayConyuge = false;
    if (nacimiento.mes > LeerFecha(columna("FechaFallecimiento")).mes)
      p.CumpleanosNoAlcanzado = QStringLiteral("X");
  }
  pago.ModalidadConyuge = 4;
  e.ComunidadConyuge = e.ComunidadDeclarante;
  pago.DomiciliaConyuge = si("DomiciliaPago") ? 3 : 2;
  if (Vacio(texto("BancoEntidad"))) pago.DomiciliaConyuge = 2;
  pago.Domicilia2Conyuge = si("Domicilia2Pago") ? 1 : 2;
  pago.ImprimirPatrimonioConyuge = si("ImprimePatrimonio") ? 1 : 0;
  Fraccionamiento(texto("FraccionaPago"), pago.FraccionaConyuge, pago.ModalidadConyuge);
  if (Patrimonio(texto("TributaPatrimonio"), [&] { return texto("NormativaEstatal"); }, p.normativaEstatal,
                 p.codigoPatrimonio))
    e.PatrimonioAlgunMiembro = true;
  e.DiscapacidadConyuge = Entero(columna("Discapacidad"));
  e.PsiquicaConyuge = si("MinusvaliaPsiquica");
  const QString estadoCivil =
      TieneFilaActual(c.RsContribuyentes) ? Texto(c.RsContribuyentes, "EstadoCivil") : QString();
  if (!Vacio(estadoCivil) && QStringLiteral("DSV").contains(estadoCivil[0]))
    e.AvisoCalculo =
        fallecido ? QString()
                  : QStringLiteral("ATENCIÓN - Ha informado un conyuge cuando el estado civil es ") + estadoCivil;
  e.SexoConyuge = texto("Sexo").trimmed().left(1);
  p.persona = QStringLiteral("C");
  p.anoNacimiento = nacimiento.ano;
  p.discapacidad = e.DiscapacidadConyuge;
  p.ayuda = texto("AyudaTercerasPersonas");
  p.comunidad = e.ComunidadConyuge;
  p.psiquica = texto("MinusvaliaPsiquica");
  // The spouse always adds an individual column; the caller's choice is kept.
  QString individual = QStringLiteral("I");
  if (!P_contribuyentes(c, individual, p)) {
    e.CalculoCorrecto = false;
    return;
  }
  (void)tributacion;
  // Both spouses disabled and applying: the second one's deduction went to the work column and
  // becomes a sheet of its own.
  if (e.Casillas(casilla::DISCAPACITADO_CONTADOR, kT).EsCero()) return;
  e.Casillas(casilla::HOJAS_CLASE_143, 0) = 1;
  e.Casillas(casilla::HOJA_CLASE, 0) = e.Casillas(casilla::HOJA_CAMPO1, 0) = 143;
  e.Casillas(casilla::HOJA_DESDE, kT) = casilla::MARCA_CONYUGE_DISCAPACIDAD_OTRO;
  e.Casillas(casilla::HOJA_HASTA, kT) = casilla::DCD_IMPORTE_ANTICIPADO;
  if (!GrabarHojaAuxiliar(c, 0, codigo)) e.CalculoCorrecto = false;
  e.Casillas.PonerACero(casilla::MARCA_CONYUGE_DISCAPACIDAD_OTRO, casilla::DCD_IMPORTE_ANTICIPADO, kT);
  e.Casillas(casilla::HOJA_CLASE, 0) = Currency();
}

}  // namespace vex
