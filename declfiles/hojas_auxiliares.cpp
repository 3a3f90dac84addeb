/*
 * Loads one code's stored detail sheets into memory and hands them to a declaration writer call by
 * call. DelCodigo copies the rows of OtrosResultados into a list, the constructor pads and sorts
 * it, and Leer finds person and kind by binary search, fills the box image and erases what it
 * used. On a joint return the activity kinds 14 to 17 are shared out by the owner code held in one
 * box. The table is opened read-only, so erasing touches the copy alone.
 */
#include "declfiles/hojas_auxiliares.h"

#include <algorithm>
#include <tuple>

#include "calc/core/calculo.h"
#include "declfiles/generacion.h"
#include "platform/base/error.h"
#include "platform/base/textos.h"

namespace vex {

namespace {

constexpr int kPares = 100;

// Sort key of both the constructor and the search in Leer; if the two orders differed, lower_bound
// would miss sheets.
auto Orden(const HojaAuxiliar& h) { return std::make_tuple(h.persona, h.clase, h.ocurrencia, h.contador); }

// Whether a joint return's activity sheet belongs to the block being written.
bool DelTitular(const HojaAuxiliar& h, int clase, const QString& titular, const QString& estadoCivil) {
  // The box holding the owner code depends on the kind. When the sheet lacks it, valor stays 0,
  // which matches nobody.
  const int caja = clase == 14 ? 260 : clase == 15 ? 517 : clase == 16 ? 905 : 762;
  Currency valor;
  for (const auto& [n, importe] : h.pares)
    if (n == caja) valor = importe;
  const QString t = Recortar(titular);
  // Kind 17 numbers its owners one higher: 2, 3 and 4 for A, B and H1, where the other kinds use
  // 1, 2 and 3.
  if (clase == 17) {
    if (t == QLatin1String("A")) return valor == Currency(2);
    if (t == QLatin1String("B")) return valor == Currency(3);
    if (t == QLatin1String("H1")) return valor == Currency(4);
    return false;
  }
  // Code 1 also matches an empty titular, and under civil status P whoever the titular is.
  if (valor == Currency(1)) return titular == QLatin1String("A") || t.isEmpty() || estadoCivil == QLatin1String("P");
  if (valor == Currency(2)) return titular == QLatin1String("B");
  if (valor == Currency(3)) return titular == QLatin1String("H1");
  return false;
}

}  // namespace

HojasAuxiliares::HojasAuxiliares(std::vector<HojaAuxiliar> hojas) : hojas_(std::move(hojas)) {
  // Pads or cuts to two characters, so that the person compares equal to the padded key Leer
  // builds.
  for (HojaAuxiliar& h : hojas_) h.persona = h.persona.leftJustified(2, u' ', true);
  std::stable_sort(hojas_.begin(), hojas_.end(), [](const auto& a, const auto& b) { return Orden(a) < Orden(b); });
}

HojasAuxiliares HojasAuxiliares::DelCodigo(Calculo& c, const QString& codigo) {
  std::vector<HojaAuxiliar> hojas;
  if (!HayTablaEnGeneracion(c.BDTemporal, QStringLiteral("OtrosResultados"))) return {};
  jet::Recordset rs = c.BDTemporal.OpenRecordset(QStringLiteral("OtrosResultados"), jet::dbOpenTable, jet::dbReadOnly);
  rs.SetIndex(QStringLiteral("Principal"));
  rs.Seek(QStringLiteral(">="), {codigo});
  while (!rs.NoMatch() && !rs.Eof() && Recortar(rs.Field(QStringLiteral("ClaveRenta")).Texto()) == codigo) {
    HojaAuxiliar h;
    h.persona = rs.Field(QStringLiteral("Persona")).Texto();
    h.clase = int(rs.Field(QStringLiteral("Campo1")).EsNulo() ? 0 : rs.Field(QStringLiteral("Campo1")).AsLong());
    h.ocurrencia = int(rs.Field(QStringLiteral("Campo2")).EsNulo() ? 0 : rs.Field(QStringLiteral("Campo2")).AsLong());
    h.contador = long(rs.Field(QStringLiteral("Contador")).AsLong());
    for (int n = 1; n <= kPares; ++n) {
      const jet::Valor caja = rs.Field(QStringLiteral("Casilla%1").arg(n));
      const int numero = caja.EsNulo() ? 0 : int(caja.AsLong());
      // The first null or zero box number ends the row's pairs.
      if (numero < 1) break;
      const jet::Valor importe = rs.Field(QStringLiteral("Cantidad%1").arg(n));
      h.pares.emplace_back(numero, importe.EsNulo() ? Currency() : importe.AsCurrency());
    }
    hojas.push_back(std::move(h));
    rs.MoveNext();
  }
  rs.Close();
  return HojasAuxiliares(std::move(hojas));
}

void HojasAuxiliares::Leer(int& clase, std::vector<Currency>& casillas, QString& encontrada, const QString& persona,
                           const QString& titular, bool filaConjunta, const QString& estadoCivil) {
  encontrada = QStringLiteral(" ");
  const QString quien = Recortar(persona);
  // The first sheet of that person and kind (the stored person has two characters).
  const HojaAuxiliar clave{quien.leftJustified(2, u' ', true), clase, 0, 0, {}};
  auto it = std::lower_bound(hojas_.begin(), hojas_.end(), clave,
                             [](const auto& a, const auto& b) { return Orden(a) < Orden(b); });
  const bool actividad = clase >= 14 && clase <= 17;
  const bool repartida = actividad && quien.isEmpty();
  bool tomada = false;
  int elegida = 0;
  while (it != hojas_.end()) {
    if (Recortar(it->persona) != quien || it->clase != clase) break;
    // The first sheet met fixes the occurrence; further sheets with the same one are used up in
    // this call, each replacing the image before it.
    if (elegida == 0) elegida = it->ocurrencia;
    if (it->ocurrencia != elegida) break;
    encontrada = QStringLiteral("C");
    std::fill(casillas.begin(), casillas.end(), Currency());
    for (const auto& [n, importe] : it->pares)
      if (n >= 0 && n < int(casillas.size())) casillas[std::size_t(n)] = importe;
    if (repartida) {
      if (DelTitular(*it, clase, titular, estadoCivil)) {
        it = hojas_.erase(it);
        // Ends the loop at the next sheet, unless its occurrence is 99 too.
        elegida = 99;
        tomada = true;
      } else {
        // Another person's sheet stays for that person's block.
        elegida = 0;
        ++it;
      }
      continue;
    }
    it = hojas_.erase(it);
  }
  // The code's sheets ran out with none of this block's person: the kind stays.
  if (it == hojas_.end() && actividad && filaConjunta && !tomada) return;
  if (encontrada == QLatin1String("C")) --clase;
}

}  // namespace vex
