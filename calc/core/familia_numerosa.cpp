// The large-family and the disabled-spouse deductions of the declarant and the spouse in a column
// that is the joint one or the person's own. Errors reach the caller's report.
#include <algorithm>
#include <cmath>

#include "calc/core/calculo.h"
#include "calc/core/comunidades.h"
#include "calc/core/estado_calculo.h"
#include "calc/core/ley.h"
#include "calc/core/miembros.h"
#include "calc/core/nif_numero.h"
#include "calc/core/tablas.h"
#include "editions/casillas.h"
#include "platform/base/importes.h"

namespace vex {

namespace {

using familia::C;
using familia::Miembro;

constexpr int kT = Casillas::kColumnaTrabajo;

Miembro Fila(const FilaDatos& fila) {
  Miembro r;
  r.fila = &fila;
  return r;
}

void FamiliaNumerosa(Calculo& c, int col, const Miembro& reg, const QString& tributacion, int comunidad) {
  EstadoCalculo& e = c.e;
  if (e.GradoFamiliaNumerosa <= 0 || reg.Texto("NumeroFamiliaNumerosa").trimmed().isEmpty()) return;
  const int Y = e.Ejercicio;
  const bool especial = e.GradoFamiliaNumerosa == 2;
  const bool conjunta = e.TiposColumna(col) == QLatin1String("C");
  const QString persona = e.PersonaColumna(col).trimmed();
  const bool deD = !conjunta && persona == QLatin1String("D"), deC = !conjunta && persona == QLatin1String("C");
  const QString nifD = e.NifDeclarante.trimmed(), nifC = e.NifConyuge.trimmed();
  const auto esConyuge = [&](const QString& n) { return !n.isEmpty() && (n == nifD || n == nifC); };

  QString cedente = reg.Texto("Nif1Cedente").trimmed();
  QString beneficiario = reg.Texto("NifBeneficiario").trimmed();
  double parte = 1;
  if (cedente.isEmpty() && beneficiario.isEmpty()) {
    parte = !nifC.isEmpty() && !conjunta ? 0.5 : 1;
  } else if (!cedente.isEmpty()) {
    if (deD && cedente == nifD) {
      cedente.clear();
      beneficiario = nifC;
    } else if (deC && cedente == nifC) {
      cedente.clear();
      beneficiario = nifD;
    }
  }
  if (!beneficiario.isEmpty()) {
    if (conjunta) {
      parte = esConyuge(beneficiario) ? 1 : 0;
      if (parte == 1) beneficiario.clear();
    } else {
      const QString& propio = deD ? nifD : nifC;
      const QString& otro = deD ? nifC : nifD;
      if (beneficiario == propio) {
        beneficiario.clear();
        parte = 1;
        if (cedente.isEmpty() || esConyuge(cedente)) cedente = otro;
      } else {
        cedente.clear();
        parte = 0;
      }
    }
  }

  C(c, especial ? casilla::DFN_ESPECIAL : casilla::DFN_GENERAL, col) = 1;
  C(c, casilla::MARCA_FAMILIA_NUMEROSA, col) = 1;
  const Currency ascendientes = reg.Importe("NumeroAscendientes");
  C(c, casilla::DFN_ASCENDIENTES, col) = ascendientes;
  const int marcas = ReglasDeComunidad(comunidad).casillaFamiliaNumerosa;
  if (marcas && ascendientes == Currency(1)) C(c, marcas, col) = 3;

  int meses = 0, cuenta = -1;
  if (reg.Lleno("FechaCaducidadFamiliaNumerosa") && reg.Anio("FechaCaducidadFamiliaNumerosa") <= Y) {
    if (marcas) C(c, marcas, col) = 4;
    C(c, casilla::MARCA_TITULO_CADUCADO, col) = 1;
    if (reg.Anio("FechaCaducidadFamiliaNumerosa") == Y) {
      meses = cuenta = reg.Mes("FechaCaducidadFamiliaNumerosa") - 1;
      C(c, casilla::MARCA_MATERNIDAD_HIJO, col) = 2;
    }
  }
  if (reg.Lleno("FechaInicioFamiliaNumerosa") && reg.Anio("FechaInicioFamiliaNumerosa") == Y) {
    // The month boxes take the months the title covers, as the amount does.
    meses = cuenta = 13 - reg.Mes("FechaInicioFamiliaNumerosa");
    C(c, casilla::MARCA_MATERNIDAD_HIJO, col) = 1;
  } else {
    C(c, casilla::MARCA_TITULO_NO_INICIADO, col) = 1;
  }

  if (!cedente.isEmpty()) {
    C(c, casilla::FAMILIA_NUMEROSA_CEDE, col) = 1;
    C(c, casilla::FAMILIA_NUMEROSA_NIF_CEDENTE_1, col) = NifANumero(cedente);
  }
  const QString cedente2 = reg.Texto("Nif2Cedente").trimmed(), cedente3 = reg.Texto("Nif3Cedente").trimmed();
  if (!cedente2.isEmpty()) C(c, casilla::FAMILIA_NUMEROSA_NIF_CEDENTE_2, col) = NifANumero(cedente2);
  if (!cedente3.isEmpty()) C(c, casilla::FAMILIA_NUMEROSA_NIF_CEDENTE_3, col) = NifANumero(cedente3);
  if (!beneficiario.isEmpty()) C(c, casilla::FAMILIA_NUMEROSA_NIF_BENEFICIARIO, col) = NifANumero(beneficiario);

  const LeyFamilia& ley = e.Ley().familia;
  const double mes = (especial ? ley.numerosaEspecialMes : ley.numerosaMes).ADouble();
  Currency anual = especial ? ley.numerosaEspecial : ley.numerosa;
  Currency importe = RedondearImporte(anual * parte);
  if (meses > 0) importe = RedondearImporte(mes * meses * parte);
  const Currency anticipado = reg.Importe("ImporteAnticipado");
  if (anticipado > Currency()) importe = Currency();
  const Currency fijado = reg.Importe("ImporteDeduccion");
  if (fijado > Currency()) {
    anual = fijado;
    importe = RedondearImporte(parte * fijado);
  }

  Currency exceso;
  const Currency excesoFila = reg.Importe("ExcesoFamiliaNumerosa");
  if (excesoFila > Currency() && parte > 0) {
    C(c, casilla::MESES_EXCESO_FAMILIA_NUMEROSA, col) = excesoFila;
    C(c, casilla::HIJOS_EXCEDEN_FAMILIA_NUMEROSA, col) = reg.Importe("HijosExcedenFamNum");
    exceso = RedondearImporte(parte * excesoFila);
  }

  const Currency fD = reg.Importe("ForzarDedDeclarante"), aD = reg.Importe("ForzarDedAnticipadaDeclarante");
  const Currency fC = reg.Importe("ForzarDedConyuge"), aC = reg.Importe("ForzarDedAnticipadaConyuge");
  const Currency forzado = deC ? fC : fD, forzadoAnticipo = deC ? aC : aD, otroAnticipo = deC ? aD : aC;
  const bool algunForzado = fD + aD + fC + aC > Currency();
  if (forzado + forzadoAnticipo > Currency() || algunForzado) {
    if (forzado >= Currency(9999)) {
      C(c, casilla::MARCA_TITULO_NO_INICIADO, col) = C(c, casilla::DFN_GENERAL, col) =
          C(c, casilla::DFN_ESPECIAL, col) = Currency();
    } else {
      C(c, casilla::DFN_DEDUCCION, col) = C(c, casilla::RES_DED_FAMILIA_NUMEROSA, col) = forzado + exceso;
      C(c, casilla::DFN_IMPORTE_ANTICIPADO, col) = C(c, casilla::RES_DED_FAMILIA_NUMEROSA_ANTICIPO, col) =
          forzadoAnticipo;
    }
  } else {
    C(c, casilla::DFN_DEDUCCION, col) = C(c, casilla::RES_DED_FAMILIA_NUMEROSA, col) = importe + exceso;
  }

  if (anticipado > Currency() && (forzado + forzadoAnticipo).EsCero())
    C(c, casilla::DFN_IMPORTE_ANTICIPADO, col) = C(c, casilla::RES_DED_FAMILIA_NUMEROSA_ANTICIPO, col) =
        RedondearImporte(parte * anticipado);
  if (fD > Currency() || aD > Currency() || fC > Currency() || aC > Currency() || anticipado > Currency()) {
    if (C(c, casilla::DFN_IMPORTE_ANTICIPADO, col) > Currency()) {
      C(c, casilla::DFN_IMPORTE_ANTICIPADO_COPIA, col) = C(c, casilla::DFN_IMPORTE_ANTICIPADO, col);
      if (!(parte == 1 || (tributacion != QLatin1String("C") && !e.CompensaConyuges)))
        C(c, casilla::DFN_ANTICIPO_OTRO, col) = C(c, casilla::DFN_IMPORTE_ANTICIPADO, col);
    } else {
      C(c, casilla::DFN_ANTICIPO_OTRO, col) = anticipado;
    }
    if (otroAnticipo > Currency()) C(c, casilla::DFN_ANTICIPO_OTRO, col) = otroAnticipo;
  }

  if (cuenta < 0) {
    cuenta = int(std::nearbyint(anual.ADouble() / mes));
    if (ascendientes > Currency(1) && !e.HayConyuge) {
      cuenta = std::min(cuenta * 2, 12);
      C(c, casilla::MARCA_MATERNIDAD_HIJO, col) = 1;
    }
  }
  if (C(c, casilla::MESES_FAMILIA, col) < Currency(cuenta)) C(c, casilla::MESES_FAMILIA, col) = cuenta;
  if (e.HayConyuge) {
    C(c, casilla::MARCA_MATERNIDAD_HIJO_CONYUGE, col) = C(c, casilla::MARCA_MATERNIDAD_HIJO, col);
    if (C(c, casilla::MESES_FAMILIA_CONYUGE, col) < Currency(cuenta))
      C(c, casilla::MESES_FAMILIA_CONYUGE, col) = cuenta;
  }
}

void ConyugeDiscapacitado(Calculo& c, int col, const QString& persona, const Miembro& reg) {
  EstadoCalculo& e = c.e;
  const int Y = e.Ejercicio;
  const bool declarante = persona == QLatin1String("D");
  FilaRecordset filaConyuge(c.RsMiembrosUF);
  const bool hayFila = TieneFilaActual(c.RsMiembrosUF);
  const Miembro cony = Fila(filaConyuge);
  // The disabled person's row: the spouse's for the declarant, the register's for the spouse.
  if (declarante && !hayFila) return;
  const Miembro& otro = declarante ? cony : reg;

  const bool fin = (!declarante || e.HayConyuge) && otro.Lleno("FechaFinDiscapacidad");
  const int discapacidad = declarante ? e.DiscapacidadConyuge : e.DiscapacidadDeclarante;
  const QString aplica = declarante ? e.DedConyugeDiscapaConyuge : e.DedConyugeDiscapaDeclarante;
  if (!((discapacidad > 32 || fin) && aplica == QStringLiteral("Sí"))) return;
  Currency importe = otro.Importe(declarante ? "ImporteDeduccion" : "ImporteDeduccionDiscapa");
  Currency anticipo = otro.Importe(declarante ? "ImporteAnticipado" : "ImporteAnticipadoDiscapa");
  const LeyFamilia& ley = e.Ley().familia;
  if (discapacidad > 32 && !ley.rentasConyugeDiscapacitado.Cumple(e.ImportesPersona(declarante ? 2 : 1).Importe(31))) {
    importe = -99999;
    if (anticipo.EsCero()) return;
  }
  const Currency mes = ley.discapacidadMes;
  Currency limite = ley.discapacidad;
  bool terminada = false;
  if (fin) {
    const int anio = otro.Anio("FechaFinDiscapacidad");
    if (anio < Y) return;
    if (anio == Y) {
      limite = mes * (otro.Mes("FechaFinDiscapacidad") - 1);
      terminada = true;
    }
  }

  const int destino = C(c, casilla::DISCAPACITADO_CONTADOR, col).EsCero() ? col : kT;
  C(c, casilla::DISCAPACITADO_CONTADOR, destino) = declarante ? cony.Importe("Contador") : Currency(999);
  if (declarante) C(c, casilla::CONYUGE_DISCAPACIDAD_CONTADOR, destino) = cony.Importe("Contador");
  if (otro.Si("ConyugeDisOtroDeduccion")) C(c, casilla::MARCA_CONYUGE_DISCAPACIDAD_OTRO, destino) = 1;
  C(c, casilla::MARCA_MATERNIDAD_HIJO, destino) = reg.Lleno("PeriodoImpositivo") || terminada ? 2 : 1;

  anticipo = std::min(anticipo, limite);
  importe = std::min(importe, limite);
  Currency anual = importe > Currency() || anticipo > Currency() ? importe : limite;
  const int primero = otro.Entero("MesInicioMatrimonio"), ultimo = otro.Entero("MesFinalMatrimonio");
  if (anual == ley.discapacidad) {
    if (primero > 0 && ultimo > 0) anual = mes * (ultimo - primero + 1);
    else if (primero > 0) anual = mes * (13 - primero);
    else if (ultimo > 0) anual = mes * ultimo;
  }
  C(c, casilla::DCD_TODO_PERIODO, destino) = 1;
  if (primero > 0) {
    C(c, casilla::DCD_PRIMER_MES, destino) = primero;
    C(c, casilla::DCD_TODO_PERIODO, destino) = Currency();
  }
  if (ultimo > 0) {
    C(c, casilla::DCD_ULTIMO_MES, destino) = ultimo;
    C(c, casilla::DCD_TODO_PERIODO, destino) = Currency();
  }
  int cuenta = 0;
  if (anual > Currency()) {
    C(c, casilla::DCD_DEDUCCION, destino) += anual;
    C(c, casilla::RES_DED_CONY_DISCAPACIDAD, col) += anual;
    cuenta = int(std::lround(anual.ADouble() / mes.ADouble()));
  }
  C(c, casilla::DCD_IMPORTE_ANTICIPADO, destino) += anticipo;
  C(c, casilla::RES_DED_CONY_DISCAPACIDAD_ANTICIPO, col) += anticipo;
  if (C(c, casilla::MESES_FAMILIA, col) < Currency(cuenta)) C(c, casilla::MESES_FAMILIA, col) = cuenta;
  if (e.HayConyuge && C(c, casilla::MESES_FAMILIA_CONYUGE, col) < Currency(cuenta))
    C(c, casilla::MESES_FAMILIA_CONYUGE, col) = cuenta;
}

}  // namespace

void DeduccionesFamiliaContribuyente(Calculo& c, int columna, const QString& persona, const QString& tributacion,
                                     int comunidad) {
  FilaRecordset filaRegistro(c.RsContribuyentes);
  const Miembro reg = Fila(filaRegistro);
  FamiliaNumerosa(c, columna, reg, tributacion, comunidad);
  ConyugeDiscapacitado(c, columna, persona, reg);
}

}  // namespace vex
