// The maternity deduction of a child under 4 with its nursery increase, and the family
// deductions for a disabled descendant or ascendant: the first member fills the column's own
// boxes, every further one becomes an auxiliary sheet row.
#include <algorithm>

#include "calc/core/calculo.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/ley.h"
#include "calc/core/miembros.h"
#include "calc/core/nif_numero.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"

namespace vex::familia {

namespace {

constexpr int kT = 7;  // the work column

// A joint column accepts every child. In an individual one the first letter of AplicaMaternidad
// must match the column's person, so a blank gives the child to neither.
bool AplicaMaternidad(const Calculo& c, const Miembro& m, const EnColumna& k) {
  if (k.conjunta) return true;
  const QString aplica = m.Texto("AplicaMaternidad");
  return (k.persona == QLatin1String("D") && aplica.startsWith(u'D')) ||
         (k.persona == QLatin1String("C") && aplica.startsWith(u'C'));
}

int Menor(int a, int b) { return std::min(a, b); }

// Names the member by what is filled in: name and surname, otherwise the NIF, otherwise a general
// phrase. The outer trim removes the joining space when one of the two names is missing.
QString AvisoSinFechaInicio(const Miembro& m) {
  const QString nif = m.Texto("Nif").trimmed();
  QString quien = (m.Texto("Nombre").trimmed() + u' ' + m.Texto("Apellido1").trimmed()).trimmed();
  if (quien.isEmpty()) quien = nif.isEmpty() ? QStringLiteral("un miembro") : nif;
  QString aviso = QStringLiteral("ATENCIÓN - No se aplica la deducción por ") +
                  (m.Descendiente() ? QStringLiteral("descendiente") : QStringLiteral("ascendiente")) +
                  QStringLiteral(" con discapacidad de ") + quien +
                  QStringLiteral(": falta la \"Fecha inicio\" en los datos adicionales de la discapacidad.");
  if (nif.isEmpty()) aviso += QStringLiteral(" Para rellenarlos es obligatorio tener el NIF informado.");
  return aviso;
}

}  // namespace

// Works out the nursery increase first and the maternity amount second; they are independent, so
// the first can be added even when the second leaves for lack of data. The second pass is skipped
// because the boxes accumulate.
void DeduccionMaternidad(Calculo& c, const Miembro& m, EnColumna& k) {
  if (m.segundaPasada || m.edad >= 4 || !AplicaMaternidad(c, m, k)) return;
  const int i = k.col;
  const bool adoptado = m.Lleno("FechaAdopcion");
  const int mesNacimiento = m.Mes("FechaNacimiento");
  // For an adopted child the adoption month replaces the birth month in the maternity count, but
  // not in the nursery one.
  const int mesAlta = adoptado ? m.Mes("FechaAdopcion") : mesNacimiento;

  int mesesGuarderia = 0;
  const Currency gastos = m.Importe("GuarderiasMaternidad");
  const int mesesG = m.Entero("MesesGuarderia");
  if (gastos > Currency() && mesesG >= 1 && mesesG <= 12) {
    // The birth month counts: a child born in September has 13 - 9 = 4 months, so 6 entered months
    // become 4.
    mesesGuarderia = m.edad == 0 ? Menor(13 - mesNacimiento, mesesG) : mesesG;
    const LeyFamilia& ley = c.e.Ley().familia;
    if (m.edad == 3) mesesGuarderia = Menor(mesesGuarderia, ley.guarderiaMesesUltimo);
    const Currency importe = std::min(RedondearImporte(mesesGuarderia * ley.guarderiaMes), gastos);
    const Currency fijada = m.Importe("DeduccionGuarderia");
    // An amount entered by hand replaces the calculated one, which is held to the spending.
    C(c, casilla::RES_DED_GUARDERIA, i) += fijada > Currency() ? fijada : importe;
  }

  const Currency importe = m.Importe("ImporteMaternidad");
  const Currency anticipo = m.Importe("AnticipoMaternidad");
  const int meses = m.Entero("MesesMaternidad");
  if (!(importe > Currency() || anticipo > Currency() || meses > 0)) return;
  // Only the first child with months fills the box. The spouse's box is then raised to the same
  // figure if it is lower.
  if (C(c, casilla::MESES_FAMILIA, i).EsCero()) C(c, casilla::MESES_FAMILIA, i) = Menor(meses, 12);
  if (c.e.HayConyuge && C(c, casilla::MESES_FAMILIA_CONYUGE, i) < C(c, casilla::MESES_FAMILIA, i))
    C(c, casilla::MESES_FAMILIA_CONYUGE, i) = C(c, casilla::MESES_FAMILIA, i);
  const Currency mes = c.e.Ley().familia.maternidadMes;
  // An entered amount wins over the months, whatever the age.
  const auto deducir = [&](int n) { C(c, casilla::RES_DED_MATERNIDAD, i) += importe > Currency() ? importe : mes * n; };
  if (m.edad == 0) {
    // The month of birth or adoption counts: October leaves 3 months.
    deducir(Menor(13 - mesAlta, meses));
    C(c, casilla::MARCA_MATERNIDAD_HIJO, i) = 1;
  } else if (m.edad == 3) {
    // At age 3 only the months before that of birth or adoption count: April leaves 3 and January
    // none.
    deducir(Menor(mesAlta - 1, meses));
    C(c, casilla::MARCA_MATERNIDAD_HIJO, i) = 2;
  } else {
    deducir(meses);
  }
  C(c, casilla::RES_DED_MATERNIDAD_ANTICIPO, i) += anticipo;
}

// Settles who holds the right and with what share, then picks the boxes, then works out months and
// amount. Later sources override earlier ones: full year, start date, end date, entered amount,
// forced amount.
void DeduccionFamiliar(Calculo& c, const Miembro& m, EnColumna& k) {
  if (m.segundaPasada) return;
  // The months run from the start date, which the dialog records: without it the deduction is
  // not guessed, the result says what is missing.
  if (!m.Lleno("FechaInicioDiscapacidad")) {
    // The warning is given from a disability of 33 upwards; below that the member is passed over
    // in silence.
    if (m.discapacidad > 32) Avisar(c.e, AvisoSinFechaInicio(m));
    return;
  }
  const EstadoCalculo& e = c.e;
  const int i = k.col;
  const int Y = e.Ejercicio;
  const bool descendiente = m.Descendiente();
  const bool declarante = k.persona == QLatin1String("D"), conyuge = k.persona == QLatin1String("C");
  const QString nifD = e.NifDeclarante.trimmed(), nifC = e.NifConyuge.trimmed();
  const QString p = m.perceptor.trimmed();

  // A member with an end date uses a share of its own, parteDeduccion.
  double parte = (m.Lleno("FechaFinDiscapacidad") ? k.parteDeduccion : k.parte).ADouble();
  QString cedente1 = m.Texto("Nif1Cedente").trimmed();
  QString cedente2 = descendiente ? QString() : m.Texto("Nif2Cedente").trimmed();
  QString cedente3 = descendiente ? QString() : m.Texto("Nif3Cedente").trimmed();
  QString beneficiario = m.Texto("NifBeneficiario").trimmed();

  if (!cedente1.isEmpty()) {
    if (declarante) {
      // With a transferor, the declarant's column goes on only if one of these ties holds;
      // otherwise the member is left out of it.
      if (!(cedente1 == nifD || cedente1 == nifC || p == QLatin1String("D") ||
            e.EstadoCivilDeclarante == QLatin1String("P") || nifC.isEmpty()))
        return;
      // The declarant is the one giving the right away, so the spouse becomes the beneficiary and
      // the block below sets this column's share to 0. The spouse's branch mirrors this.
      if (cedente1 == nifD) {
        cedente1.clear();
        beneficiario = nifC;
      }
    } else if (conyuge) {
      if (!(cedente1 == nifD || cedente1 == nifC || p == QLatin1String("C") || nifD.isEmpty())) return;
      if (cedente1 == nifC) {
        cedente1.clear();
        beneficiario = nifD;
      }
    }
    // Provisional: a transfer gives the whole deduction, unless the beneficiary check below takes
    // it away.
    parte = 1;
  }
  if (!beneficiario.isEmpty()) {
    if (k.conjunta) {
      // Within a joint column a transfer between the spouses changes nothing, so the share is
      // whole and the NIF is dropped. An outside beneficiary leaves 0, which does not end the
      // routine: the member's boxes are still written.
      parte = beneficiario == nifD || beneficiario == nifC ? 1 : 0;
      if (parte == 1) beneficiario.clear();
    } else if (declarante) {
      parte = beneficiario == nifD ? 1 : 0;
      if (parte == 1 && !nifC.isEmpty()) cedente1 = nifC;
    } else if (conyuge) {
      parte = beneficiario == nifC ? 1 : 0;
      if (parte == 1 && !nifD.isEmpty()) cedente1 = nifD;
    }
  }

  // Forced amounts are read only for a blank perceptor with a spouse. A positive one replaces the
  // deduction, a negative one counts as an advance, and one above 9999 leaves the member out of
  // the column.
  Currency forzado;
  if (p.isEmpty() && e.HayConyuge) {
    if (declarante) forzado = m.Importe("ForzarDedDeclarante");
    if (conyuge) forzado = m.Importe("ForzarDedConyuge");
  }
  if (forzado > Currency(9999)) return;

  const int primera =
      descendiente ? casilla::DED_DESCENDIENTE_DISCAPACIDAD_CONTADOR : casilla::DED_ASCENDIENTE_DISCAPACIDAD_CONTADOR;
  const int ultima =
      descendiente ? casilla::DDD_IMPORTE_ANTICIPADO : casilla::DAD_IMPORTE_ANTICIPADO;
  const int total = descendiente ? casilla::RES_DED_DESC_DISCAPACIDAD : casilla::RES_DED_ASC_DISCAPACIDAD;
  int destino = i;
  // A non-zero counter means an earlier member has the column's own boxes. This one is then
  // written to the work column, with a sheet request naming the range of boxes to store.
  if (!C(c, primera, i).EsCero()) {
    C(c, descendiente ? casilla::HOJAS_DESCENDIENTE_DISCAPACIDAD : casilla::HOJAS_ASCENDIENTE_DISCAPACIDAD, i) += 1;
    C(c, casilla::HOJA_CLASE, i) = C(c, casilla::HOJA_CAMPO1, i) = descendiente ? 141 : 142;
    C(c, casilla::HOJA_DESDE, kT) = primera;
    C(c, casilla::HOJA_HASTA, kT) = ultima;
    destino = kT;
  }

  // An entered convivencia comes first. Otherwise one perceptor or no spouse gives 1, and a shared
  // member gives 2.
  const int clase = m.convivencia > 0 ? m.convivencia
                    : (p == QLatin1String("D") || p == QLatin1String("C") || !e.HayConyuge) ? 1
                                                                                             : 2;
  C(c, primera, destino) = m.contador;
  C(c, primera + 1, destino) = clase;
  const bool nifs = m.tributacion != QLatin1String("C");
  const auto nif = [&](int casilla, const QString& t) {
    // Empty NIFs leave the box as it was, and members taxed as "C" write none.
    if (nifs && !t.isEmpty()) C(c, casilla, destino) = NifANumero(t);
  };
  int importeCasilla;
  if (descendiente) {
    nif(casilla::DED_DESCENDIENTE_DISCAPACIDAD_NIF_CEDENTE, cedente1);
    nif(casilla::DED_DESCENDIENTE_DISCAPACIDAD_NIF_BENEFICIARIO, beneficiario);
    importeCasilla = casilla::DDD_DEDUCCION;
  } else {
    // For ascendants, classes 2 and 3 replace the share worked out above. The value 0.3333 is also
    // the sign for an exact third further down, so both places must keep the same number.
    if (clase == 2) parte = 0.5;
    if (clase == 3) parte = 0.3333;
    C(c, casilla::DED_ASCENDIENTE_DISCAPACIDAD_CEDE, destino) = cedente1.isEmpty() ? 2 : 1;
    nif(casilla::DED_ASCENDIENTE_DISCAPACIDAD_NIF_CEDENTE_1, cedente1);
    nif(casilla::DED_ASCENDIENTE_DISCAPACIDAD_NIF_CEDENTE_2, cedente2);
    nif(casilla::DED_ASCENDIENTE_DISCAPACIDAD_NIF_CEDENTE_3, cedente3);
    nif(casilla::DED_ASCENDIENTE_DISCAPACIDAD_NIF_BENEFICIARIO, beneficiario);
    importeCasilla = casilla::DAD_DEDUCCION;
  }

  const LeyFamilia& ley = e.Ley().familia;
  const double mes = ley.discapacidadMes.ADouble();
  // A third is the year's third exactly, not its share of 0.3333.
  Currency importe = parte == 0.3333 ? Currency::DesdeDouble(ley.discapacidad.ADouble() / 3)
                                     : RedondearImporte(ley.discapacidad * parte);
  int meses = 12;
  if (m.Anio("FechaInicioDiscapacidad") == Y) {
    // The starting month counts: March gives 10 months.
    meses = 13 - m.Mes("FechaInicioDiscapacidad");
    importe = RedondearImporte(mes * meses * parte);
  }
  if (m.Lleno("FechaFinDiscapacidad") && m.Anio("FechaFinDiscapacidad") == Y) {
    // The final month does not count: October gives 9.
    meses = m.Mes("FechaFinDiscapacidad") - 1;
    importe = RedondearImporte(mes * meses * parte);
  }
  const Currency anticipado = m.Importe("ImporteAnticipado");
  // An advance clears the calculated amount, but an entered or forced one can still set it again
  // below.
  if (anticipado > Currency()) importe = Currency();
  const Currency fijado = m.Importe("ImporteDeduccion");
  if (fijado > Currency()) {
    importe = RedondearImporte(fijado * parte);
    // Months are derived from the amount only if the dates have not shortened the year. With 100 a
    // month, 650 gives 6, as the fraction is cut.
    if (meses == 12) meses = int(fijado.ADouble() / mes);
  }
  if (forzado > Currency()) {
    importe = forzado;
    meses = int(importe.ADouble() / mes);
  }

  C(c, importeCasilla, destino) = importe;
  // The total stays in the member's column even when the detail went to the work column.
  C(c, total, i) += importe;
  if (anticipado > Currency()) {
    const Currency a = RedondearImporte(anticipado * parte);
    // The advance box must directly follow the deduction box, and likewise for the totals.
    C(c, importeCasilla + 1, destino) = a;
    C(c, total + 1, i) += a;
  }
  if (forzado < Currency()) {
    // The sign only marks it as an advance: -150 is stored as 150, and the deduction keeps the
    // amount found above.
    C(c, importeCasilla + 1, destino) = -forzado;
    C(c, total + 1, i) += -forzado;
  }
  // Keeps the highest number of months among the members instead of adding them up.
  if (C(c, casilla::MESES_FAMILIA, i) < Currency(meses)) C(c, casilla::MESES_FAMILIA, i) = meses;
  if (e.HayConyuge && C(c, casilla::MESES_FAMILIA_CONYUGE, i) < Currency(meses))
    C(c, casilla::MESES_FAMILIA_CONYUGE, i) = meses;
}

}  // namespace vex::familia
