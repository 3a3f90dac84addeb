/*
 * Works out what the other members of the family unit add to the boxes of the declaration columns.
 * LeerOtrosMiembros takes one member row, may open a column for that member's own return, records
 * the payment data and then runs the member through the columns in use. LeerOtroMiembro goes over
 * a row again to hand out place boxes and to count descendants. Both fill a Miembro through
 * TomarMiembro, which keeps a pointer to the row, so the row must outlive it. Columns are walked
 * from 0 up to the first blank type, so they must be filled without gaps, and the work on a column
 * runs under PasoColumna so that it can be retried.
 */
#include "calc/core/miembros.h"

#include <QDateTime>
#include <functional>
#include <optional>

#include "calc/core/calculo.h"
#include "calc/core/comunidades.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/fila.h"
#include "calc/core/hojas.h"
#include "calc/core/nif_numero.h"
#include "editions/casillas.h"
#include "platform/base/informe_errores.h"
#include "platform/base/texto_es.h"

namespace vex {

namespace familia {

namespace {

const QString kRutinaMiembros = QStringLiteral("Procedimiento de Miembros Unidad Familiar");
const QString kSinHueco =
    QStringLiteral("ATENCIÓN - Hay más miembros de la unidad familiar de los que caben en la declaración.");
const QString kSinColumna =
    QStringLiteral("ATENCIÓN - No quedan columnas libres para la declaración propia de otro miembro.");

// Tries the variant's own date types first, then text through FechaDesdeTexto and last as ISO.
// Null, blank or unreadable values give no date, which Anio and Mes turn into 0.
std::optional<QDate> FechaDe(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
  if (v.metaType().id() == QMetaType::QDate) return v.toDate();
  const QString t = v.toString().trimmed();
  if (t.isEmpty()) return std::nullopt;
  if (auto f = FechaDesdeTexto(t)) return f;
  const QDateTime iso = QDateTime::fromString(t, Qt::ISODate);
  if (iso.isValid()) return iso.date();
  return std::nullopt;
}

// Amounts and numbers are cut to their whole part. Text is read by its leading digits alone, so
// "33%" gives 33 and "abc" or "-5" gives 0.
int EnteroDe(const QVariant& v) {
  if (v.isNull()) return 0;
  if (v.metaType() == QMetaType::fromType<Currency>()) return int(v.value<Currency>().ADouble());
  bool ok = false;
  const double d = v.toDouble(&ok);
  if (ok && v.metaType().id() != QMetaType::QString) return int(d);
  int n = 0;
  for (QChar ch : v.toString().trimmed()) {
    // The limit stops reading after six significant digits, before n can overflow: "1234567" gives
    // 123456.
    if (ch < u'0' || ch > u'9' || n > 99999) break;
    n = n * 10 + (ch.unicode() - u'0');
  }
  return n;
}

}  // namespace

void Avisar(EstadoCalculo& e, const QString& aviso) {
  // The same notice can come from several members, columns or retries and is kept once. The test
  // looks for the text anywhere, so a notice contained in a longer one already there is also left
  // out.
  if (e.AvisoCalculo.contains(aviso)) return;
  if (!e.AvisoCalculo.isEmpty()) e.AvisoCalculo += u'\n';
  e.AvisoCalculo += aviso;
}

// A case-sensitive test on the first letter. MiembroEnColumna starts from class H for these
// members and from class P for the rest, an empty kinship included.
bool Miembro::Descendiente() const {
  return parentesco.startsWith(u'H') || parentesco.startsWith(u'N') || parentesco.startsWith(u'O');
}
QString Miembro::Texto(const char* campo) const { return TextoCampo(*fila, QString::fromUtf8(campo)); }
Currency Miembro::Importe(const char* campo) const { return ImporteCampo(*fila, QString::fromUtf8(campo)); }
int Miembro::Entero(const char* campo) const { return EnteroDe(fila->Valor(QString::fromUtf8(campo))); }
// 0 stands for a missing or unreadable date, so it matches no real tax year when the callers
// compare the year of death.
int Miembro::Anio(const char* campo) const {
  const auto f = FechaDe(fila->Valor(QString::fromUtf8(campo)));
  return f ? f->year() : 0;
}
int Miembro::Mes(const char* campo) const {
  const auto f = FechaDe(fila->Valor(QString::fromUtf8(campo)));
  return f ? f->month() : 0;
}

Currency& C(Calculo& c, int casilla, int columna) { return c.e.Casillas(casilla, columna); }

void AsignarHuecoDescendiente(Calculo& c, const Miembro& m, int columna) {
  // With no disability above 32, age 24 still gets a place and 25 does not; with a disability of
  // 33 the age is not looked at.
  if (m.discapacidad <= 32 && m.edad > 24) return;
  for (int b : {casilla::HUECO_DESCENDIENTE_1, casilla::HUECO_DESCENDIENTE_2, casilla::HUECO_DESCENDIENTE_3,
                casilla::HUECO_DESCENDIENTE_4, casilla::HUECO_DESCENDIENTE_5, casilla::HUECO_DESCENDIENTE_6,
                casilla::HUECO_DESCENDIENTE_7, casilla::HUECO_DESCENDIENTE_8, casilla::HUECO_DESCENDIENTE_9,
                casilla::HUECO_DESCENDIENTE_10, casilla::HUECO_DESCENDIENTE_11}) {
    Currency& hueco = C(c, b, columna);
    // A box is free while it holds 0, so contador must not be 0 to hold a place. An earlier
    // placing of the same member is not searched for; a retry relies on PasoColumna having put the
    // boxes back.
    if (hueco.EsCero()) {
      hueco = m.contador;
      return;
    }
  }
  // The last place box keeps its member: one that does not fit is reported, not written over.
  Avisar(c.e, kSinHueco);
}

void AsignarHuecoAscendiente(Calculo& c, const Miembro& m, int columna, const QString& perceptor) {
  const QString p = perceptor.trimmed();
  // A blank recipient is accepted in whatever column is given, a named one only in the column of
  // that person. Unlike for descendants, age and disability are not tested here.
  if (!p.isEmpty() && p != c.e.PersonaColumna(columna).trimmed()) return;
  for (int b : {casilla::HUECO_ASCENDIENTE_1, casilla::HUECO_ASCENDIENTE_2, casilla::HUECO_ASCENDIENTE_3,
                casilla::HUECO_ASCENDIENTE_4}) {
    Currency& hueco = C(c, b, columna);
    if (hueco.EsCero()) {
      hueco = m.contador;
      return;
    }
  }
  Avisar(c.e, kSinHueco);
}

namespace {

// The limit is tested first, so that a walk over eight filled columns ends without reading index
// 8.
bool Columna(const EstadoCalculo& e, int i) { return i < 8 && !e.TiposColumna(i).isEmpty(); }

void NifMenor(Calculo& c, const Miembro& m) {
  const QString nif = m.Texto("Nif").trimmed();
  if (nif.isEmpty()) return;
  // The numbers go to column 0 whichever column is being worked on. Once the first three boxes are
  // taken, the fourth is written without testing it, so it holds the last number.
  for (int b : {casilla::NIF_MENOR_1, casilla::NIF_MENOR_2, casilla::NIF_MENOR_3, casilla::NIF_MENOR_4})
    if (b == casilla::NIF_MENOR_4 || C(c, b, 0).EsCero()) {
      C(c, b, 0) = NifANumero(nif);
      return;
    }
}

// A step of one member in one column: an error is reported; a retry runs the column again from
// the boxes it started with, any other answer ends the member.
bool PasoColumna(Calculo& c, RefFuncion<void()> paso) {
  // Most steps add to boxes, so running one again without this copy would count the member twice.
  // Only the boxes and HayMenores are put back; notices stay, and Avisar does not repeat them.
  const Casillas antes = c.e.Casillas;
  const int menores = c.e.HayMenores;
  for (;;) {
    try {
      paso();
      return true;
    } catch (const Error& error) {
      c.e.RespuestaError = TratarError({}, kRutinaMiembros, error, QString());
      if (c.e.RespuestaError != te::Reintentar) return false;
      c.e.Casillas = antes;
      c.e.HayMenores = menores;
    }
  }
}

// Under 4 by the age that the boxes 1142 and 1789 use.
void MenoresDeCuatro(Calculo& c, const Miembro& m, const EnColumna& k) {
  // The two boxes use different ages. For tax year 2023, a child born in 2015 and adopted in 2022
  // has edad 1 and edadNacimiento 8, so only this first box goes up. A half share adds 0.5 here,
  // while the box by birth goes up by a full 1.
  if (m.edad < 4)
    C(c, casilla::DESCENDIENTES_MENORES_4, k.col) += k.mitad ? Currency::DesdeDiezmilesimas(5000) : Currency(1);
  if (m.edadNacimiento < 4 && !m.Texto("OtrasFiliaciones").startsWith(u'1'))
    C(c, casilla::DESCENDIENTES_MENORES_4_NACIMIENTO, k.col) += 1;
}

void BloqueDescendiente(Calculo& c, const Miembro& m, EnColumna& k) {
  DeduccionMaternidad(c, m, k);
  BloqueDescendienteAutonomico(c, m, k);
}

void MiembroEnColumna(Calculo& c, Miembro& m, int i, const QString& perceptorOriginal) {
  EstadoCalculo& e = c.e;
  EnColumna k;
  k.col = i;
  k.persona = e.PersonaColumna(i).trimmed();
  k.conjunta = e.TiposColumna(i) == QLatin1String("C");
  // Set again for each column and each retry, because a numbered column replaces the recipient
  // with "W".
  m.perceptor = perceptorOriginal;
  k.clase = m.Descendiente() ? u'H' : u'P';
  k.comunidad = e.ComunidadDeclarante;
  const bool columnaMiembro = !k.persona.isEmpty() && k.persona.at(0).isDigit();
  // "W" is neither blank nor equal to a person that starts with a digit, so in a numbered column
  // the member has no whole or half share unless the column is his own.
  if (columnaMiembro) m.perceptor = QStringLiteral("W");
  if (k.comunidad == 0) C(c, casilla::MARCA_SIN_OBLIGACION_PERSONAL, i) = 1;
  const LeyFamilia& fam = e.Ley().familia;
  // Class X skips the descendant and ascendant blocks and the family deduction, while the steps
  // after those blocks still run. It arises only outside a joint column, from income above what is
  // accepted for a member or, for one with a return of his own, for a declaration.
  if (!k.conjunta && (!fam.rentasMiembro.Cumple(m.rentas) || (!fam.rentasDeclaracion.Cumple(m.rentas) && m.numeroRenta > 0)))
    k.clase = u'X';
  const QString p = m.perceptor.trimmed();
  k.propia = columnaMiembro && m.numeroRenta > 0 && k.persona == QString::number(m.numeroRenta);
  if (k.conjunta) {
    k.entero = true;
  } else {
    // With recipient "1" the member is whole in the column of person "1" and has no share in that
    // of "2". With a blank recipient and a spouse, both columns take half; without a spouse the
    // column takes the whole. Equality comes first, so a blank person with a blank recipient is
    // also whole.
    k.entero = k.persona == p || (p.isEmpty() && !e.HayConyuge) || k.propia;
    k.mitad = !k.entero && p.isEmpty() && e.HayConyuge;
  }
  k.parte = k.entero ? Currency(1) : k.mitad ? Currency::DesdeDiezmilesimas(5000) : Currency();
  const bool sinNada = m.discapacidad < 33 && m.edad > 24;

  if (k.clase == u'H' && k.conjunta) {
    if (!sinNada) {
      if (m.Si("ResidenteUE")) C(c, casilla::MARCA_DESCENDIENTE_UE, i) = 1;
      if (m.edad < 18) e.HayMenores = 1;
      if (m.discapacidad > 32 || m.edad < 18) C(c, casilla::DESCENDIENTES_MENORES_DISCAPACITADOS, i) += 1;
      if (m.rentas.EsCero()) C(c, casilla::DED_VIUDOS_EXTREMADURA, i) = 99999;
      // Narrower than the count of minors or disabled above: a disability of 40 at age 20 enters
      // that one but not this one.
      if (m.discapacidad > 32 && (m.edad <= 17 || m.discapacidad == 99)) {
        C(c, casilla::DESCENDIENTES_DISCAPACITADOS, i) += 1;
        if (m.parentesco == QStringLiteral("Hijo/a") && !m.fallecido) C(c, casilla::DED_DISCAPACIDAD_ANDALUCIA, i) += 1;
      }
      C(c, casilla::DESCENDIENTES_CON_MINIMO, i) += 1;
      // The last argument is the share in halves: 2 for the whole, as in a joint column, and 1 for
      // a half in the separate columns below.
      MinimoDescendiente(c, m, i, e.ComunidadDeclarante, 2);
      if (e.HayConyuge && m.edad < 18 && m.rentas > Currency()) NifMenor(c, m);
      k.parte = 1;
      BloqueDescendiente(c, m, k);
      MenoresDeCuatro(c, m, k);
    }
  } else if (k.clase == u'H') {
    if (k.entero || k.mitad) {
      k.parte = k.entero ? Currency(1) : Currency::DesdeDiezmilesimas(5000);
      MenoresDeCuatro(c, m, k);
      BloqueDescendiente(c, m, k);
    } else if (ReglasDeComunidad(k.comunidad).descendienteFueraColumna) {
      // Some communities need their block run even for a descendant with no share in this column;
      // k.parte is 0 in this call.
      BloqueDescendiente(c, m, k);
    }
    if (!sinNada) {
      if (m.rentas.EsCero()) C(c, casilla::DED_VIUDOS_EXTREMADURA, i) = 99999;
      if (k.entero || k.mitad) {
        if (m.Si("ResidenteUE")) C(c, casilla::MARCA_DESCENDIENTE_UE, i) = 1;
        MinimoDescendiente(c, m, i, k.comunidad, k.entero ? 2 : 1);
        C(c, casilla::DESCENDIENTES_CON_MINIMO, i) += 1;
        if (m.discapacidad >= 65) C(c, casilla::PESO_DISCAPACITADOS_GRAVES, i) += k.entero ? 2 : 1;
      } else if (e.CompensaConyuges && k.persona != QLatin1String("1") && k.persona != QLatin1String("2")) {
        // A descendant without a share here still takes a place box when the spouses' results are
        // offset, but not in the columns of persons "1" and "2".
        AsignarHuecoDescendiente(c, m, i);
      }
    }
    if ((k.persona == p || (p.isEmpty() && e.HayConyuge)) && (m.discapacidad >= 33 || m.edad <= 17))
      C(c, casilla::DESCENDIENTES_MENORES_DISCAPACITADOS, i) += 1;
  } else if (k.clase == u'P' && (m.edad > 64 || m.discapacidad > 32)) {
    MinimoAscendiente(c, m, k);
  }

  // MinimoPropio is for the member's own numbered column, while the "W" set above keeps
  // MinimoDiscapacidad out of numbered columns.
  if (k.propia) MinimoPropio(c, m, k);
  if (m.perceptor != QLatin1String("W") && m.discapacidad > 32) MinimoDiscapacidad(c, m, k);
  if (k.conjunta || k.entero || k.mitad)
    if (const ItemMiembro item = ReglasDeComunidad(k.comunidad).miembro) item(c, m, k);
  if (k.conjunta) PesosConjunta(c, m, k);
  RepartoYTotales(c, m, k);
  // The income test is not redundant with class X: a joint column never sets X, so there it alone
  // keeps out a member with too much income.
  if (e.Ley().familia.rentasMiembro.Cumple(m.rentas) && (k.entero || k.mitad) && k.clase != u'X') DeduccionFamiliar(c, m, k);

  if (C(c, casilla::HOJA_CLASE, i) > Currency()) {
    // A joint declaration stores the sheet from the column with a blank person, the others from
    // columns with a person. The work range and the class are cleared even when nothing is stored,
    // so that the next column or member does not inherit them.
    const bool grabar = m.tributacion == QLatin1String("C") ? k.persona.isEmpty() : !k.persona.isEmpty();
    if (grabar) GrabarHojaAuxiliar(c, i, m.codigo, QStringLiteral("N"));
    const int desde = int(C(c, casilla::HOJA_DESDE, Casillas::kColumnaTrabajo).ADouble());
    const int hasta = int(C(c, casilla::HOJA_HASTA, Casillas::kColumnaTrabajo).ADouble());
    if (desde > 0 && hasta >= desde) e.Casillas.PonerACero(desde, hasta, Casillas::kColumnaTrabajo);
    C(c, casilla::HOJA_CLASE, i) = Currency();
  }
}

void MiembrosUnidadFamiliar(Calculo& c, Miembro& m) {
  const QString perceptor = m.perceptor;
  // An error that is not retried leaves the remaining columns without this member; what earlier
  // columns received stays.
  for (int i = 0; Columna(c.e, i); ++i)
    if (!PasoColumna(c, [&] { MiembroEnColumna(c, m, i, perceptor); })) break;
  m.perceptor = perceptor;
}

void ContarDescendiente(Calculo& c, const Miembro& m, int columna) {
  // The counts rise even when no place box is left, so they can exceed the number of places.
  // Callers check age and disability first.
  AsignarHuecoDescendiente(c, m, columna);
  C(c, casilla::ORDEN_DESCENDIENTE, columna) += 1;
  C(c, casilla::DESCENDIENTES_COMPUTADOS, columna) += 1;
}

void ProcesarMiembroUnidadFamiliar(Calculo& c, Miembro& m) {
  EstadoCalculo& e = c.e;
  const QString p = m.perceptor.trimmed();
  for (int i = 0; Columna(e, i); ++i) {
    const bool seguir = PasoColumna(c, [&] {
      if (!m.Descendiente()) return;
      const QString persona = e.PersonaColumna(i).trimmed();
      const bool cuenta = m.discapacidad > 32 || m.edad < 25;
      if (e.TiposColumna(i) == QLatin1String("C")) {
        if (!cuenta) return;
        ContarDescendiente(c, m, i);
        if (m.rentas > Currency() && (m.discapacidad > 32 || m.edad < 18)) NifMenor(c, m);
        return;
      }
      if (!persona.isEmpty() && persona.at(0).isDigit()) return;
      // Whole counts, not shares: a descendant with a blank recipient adds 1 in the column of each
      // spouse. Numbered columns were left out above.
      if (cuenta && (persona == p || p.isEmpty())) ContarDescendiente(c, m, i);
    });
    if (!seguir) break;
  }
}

// The part of the member row common to both passes; false when the member is not taken.
bool TomarMiembro(Calculo& c, Miembro& m, const FilaDatos& fila, bool segunda) {
  const int Y = c.e.Ejercicio;
  m.fila = &fila;
  m.segundaPasada = segunda;
  const QString anio = TextoCampo(fila, QStringLiteral("AñoNacimiento")).trimmed();
  // Without a birth year no age can be worked out, so the row is refused before the other fields
  // are filled.
  if (anio.isEmpty()) return false;
  const QString imprime = m.Texto("ImprimeRenta");
  m.numeroRenta = !imprime.isEmpty() && imprime.at(0).isDigit() ? imprime.at(0).digitValue() : 0;
  m.parentesco = m.Texto("Parentesco");
  m.discapacidad = m.Entero("Discapacidad");
  m.convivencia = m.Entero("Convivencia");
  m.rentas = m.Importe("RentasAnuales");
  m.contador = m.Importe("Contador");
  // Ages are differences of years, whatever the month: someone born in December 1999 is 24 for tax
  // year 2023. An adoption date replaces the birth year in edad, which then counts years since
  // adoption.
  m.edadNacimiento = Y - anio.toInt();
  m.edad = m.Lleno("FechaAdopcion") ? Y - m.Anio("FechaAdopcion") : m.edadNacimiento;
  m.fallecido = false;
  const QString perceptor = m.Texto("Perceptor");
  // Blank or a leading dot becomes one space, which trims to empty and is then read as no
  // particular recipient.
  m.perceptor = perceptor.isEmpty() || perceptor.startsWith(u'.') ? QStringLiteral(" ") : perceptor.left(1);
  return true;
}

}  // namespace

}  // namespace familia

using familia::Miembro;

void LeerOtrosMiembros(Calculo& c, const FilaDatos& fila, const QString& codigo, const QString& tributacion, int&) {
  EstadoCalculo& e = c.e;
  Miembro m;
  m.codigo = codigo;
  m.tributacion = tributacion;
  if (!familia::TomarMiembro(c, m, fila, false)) return;

  if (m.EsHijo() && m.edad == 0) {
    const QString fecha = m.Lleno("FechaAdopcion") ? m.Texto("FechaAdopcion") : m.Texto("FechaNacimiento");
    // Compared as text with the last child of age 0 only. It comes before the death test, so a
    // newborn who died is also compared.
    if (!e.FechaUltimoNacimiento.isEmpty() && fecha == e.FechaUltimoNacimiento) e.HijosMismaFecha = true;
    e.FechaUltimoNacimiento = fecha;
  }
  if (m.Lleno("FechaFallecimiento")) {
    // A member who died in another year contributes nothing; one who died in the tax year goes on
    // with the mark set.
    if (m.Anio("FechaFallecimiento") != e.Ejercicio) return;
    m.fallecido = true;
  }

  if (m.numeroRenta >= 1 && m.numeroRenta <= 8) {
    const QString numero = QString::number(m.numeroRenta);
    // Entry 0 is left alone. When no entry is blank the number is not recorded here, and the
    // search for a column goes on regardless.
    for (int s = 1; s < EstadoCalculo::kPerceptores; ++s)
      if (e.Perceptores(s, 0).isEmpty()) {
        e.Perceptores(s, 0) = numero;
        e.DiscapacidadPerceptor(s, 0) = m.discapacidad;
        break;
      }
    // Column 7 is the work column: a member's return takes one of the columns before it.
    int col = 0;
    while (col < Casillas::kColumnaTrabajo && !e.TiposColumna(col).isEmpty()) ++col;
    if (col < Casillas::kColumnaTrabajo) {
      // A non-blank type is what makes the column visible to the walk at the end, so the member is
      // also processed in his own column.
      e.TiposColumna(col) = QStringLiteral("S");
      e.PersonaColumna(col) = numero;
      e.NifColumna(col) = m.Texto("Nif").trimmed().toUpper();
      e.Perceptores(1, col) = numero;
      e.DiscapacidadPerceptor(1, col) = m.discapacidad;
      familia::C(c, casilla::MIEMBRO_CONTADOR, col) = m.contador;
      if (m.Si("ImprimePatrimonio")) familia::C(c, casilla::MARCA_PATRIMONIO, col) = 1;
      const QString comunidad = m.Texto("ComunidadAutonoma").trimmed();
      if (!comunidad.isEmpty())
        familia::C(c, casilla::COMUNIDAD_PATRIMONIO, col) = familia::EnteroDe(QStringLiteral("0") + comunidad);
    } else {
      familia::Avisar(e, familia::kSinColumna);
    }
  }

  // The member's payment data: the first entry without a member code; the list grows rather
  // than overwrite the last member who has a return of his own.
  int k = 1;
  while (k < e.MiembrosDeclaracion.Entradas() && !e.MiembrosDeclaracion(k).Codigo.isEmpty()) ++k;
  if (k >= e.MiembrosDeclaracion.Entradas()) e.MiembrosDeclaracion.Crecer(k + 1);
  // Taken after Crecer, which replaces the storage; a reference from before would dangle.
  MiembroDeclaracion& d = e.MiembrosDeclaracion(k);
  // A member without a return leaves the code empty, so the entry still counts as free and the
  // next member writes over it.
  d.Codigo = m.numeroRenta > 0 ? QString::number(m.numeroRenta) : QString();
  d.Discapacidad = m.discapacidad;
  const QString fracciona = m.Texto("FraccionaPago").trimmed();
  d.Fracciona = fracciona.isEmpty() || !fracciona.at(0).isDigit() ? 0 : fracciona.at(0).digitValue();
  // The order decides: 2 by default, 3 when direct debit is asked for, and 1 whenever the bank is
  // blank, even if direct debit was asked for.
  d.Domicilia = 2;
  if (m.Si("DomiciliaPago")) d.Domicilia = 3;
  if (m.Texto("BancoEntidad").trimmed().isEmpty()) d.Domicilia = 1;
  d.Domicilia2 = m.Si("Domicilia2Pago") ? 1 : 2;

  familia::MiembrosUnidadFamiliar(c, m);
}

void LeerOtroMiembro(Calculo& c, const FilaDatos& fila, const QString& codigo, const QString& tributacion, int&) {
  Miembro m;
  m.codigo = codigo;
  m.tributacion = tributacion;
  if (!familia::TomarMiembro(c, m, fila, true)) return;
  if (m.Lleno("FechaFallecimiento")) {
    // Stricter than the first reading: of the members who died in the tax year, only descendants
    // go on.
    if (m.Anio("FechaFallecimiento") != c.e.Ejercicio || !m.Descendiente()) return;
    m.fallecido = true;
  }
  familia::ProcesarMiembroUnidadFamiliar(c, m);
}

void InstalarMiembros(PasosCalculo& pasos) {
  pasos.LeerOtrosMiembros = LeerOtrosMiembros;
  pasos.LeerOtroMiembro = LeerOtroMiembro;
  pasos.HijosSinConyuge = HijosSinConyuge;
  pasos.DeduccionesFamiliaContribuyente = DeduccionesFamiliaContribuyente;
}

}  // namespace vex
