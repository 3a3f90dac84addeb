#pragma once
// An input row as the calculation reads it: a column's value by the column's name, compared
// without regard to case as the databases compare names. The run's record sets hand their
// current row over this way; tests build rows in memory.
#include <QDate>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>

#include "platform/base/currency.h"

namespace vex {

// A column's name as a reader asks rows for it, with the positions it was found at in the
// column lists it met: a row that knows its list then answers a key without looking the name up
// again. A reader keeps its keys for the life of the program ("Perceptor"_campo, CamposNumerados);
// a key made from a text on the spot works alike, only without the remembered positions.
class Campo {
 public:
  Campo(QString nombre) : nombre_(std::move(nombre)) {}  // NOLINT: a name is a key
  Campo(QLatin1String nombre) : nombre_(nombre) {}       // NOLINT
  Campo(const char* nombre) : nombre_(QString::fromUtf8(nombre)) {}  // NOLINT
  Campo(const Campo& otro) : nombre_(otro.nombre_) {}
  Campo& operator=(const Campo&) = delete;
  const QString& Nombre() const { return nombre_; }

  // The position remembered for the column list numbered `lista` (never 0), or -1.
  int PosicionEn(std::uint64_t lista) const {
    const std::uint64_t v = posiciones_[lista % kRecuerdos].load(std::memory_order_relaxed);
    return v >> kBitsPosicion == lista ? int(v & kMascaraPosicion) : -1;
  }
  void Recordar(std::uint64_t lista, int posicion) const {
    if (posicion >= 0 && std::uint64_t(posicion) <= kMascaraPosicion)
      posiciones_[lista % kRecuerdos].store(lista << kBitsPosicion | std::uint64_t(posicion), std::memory_order_relaxed);
  }

 private:
  // A key serves a few tables (the owners' columns are in most of them): one remembered position
  // for each of the last lists by their number's remainder.
  static constexpr std::size_t kRecuerdos = 4;
  static constexpr int kBitsPosicion = 16;
  static constexpr std::uint64_t kMascaraPosicion = (std::uint64_t(1) << kBitsPosicion) - 1;
  QString nombre_;
  mutable std::array<std::atomic<std::uint64_t>, kRecuerdos> posiciones_{};
};

namespace campo_detalle {
template <std::size_t N>
struct Literal {
  char texto[N];
  constexpr Literal(const char (&s)[N]) {  // NOLINT: the literal itself
    for (std::size_t i = 0; i < N; ++i) texto[i] = s[i];
  }
};
}  // namespace campo_detalle

// The program's one key for a column named by a literal (UTF-8): "Perceptor1"_campo.
template <campo_detalle::Literal L>
const Campo& operator""_campo() {
  static const Campo campo(QString::fromUtf8(L.texto, qsizetype(sizeof(L.texto) - 1)));
  return campo;
}

// The keys of a family of columns told apart by a number ("Aplicado2021", "Nif3"), from a
// pattern with %1 where the number goes; each made once, the first time it is asked for.
class CamposNumerados {
 public:
  explicit CamposNumerados(const char* patron) : patron_(QString::fromUtf8(patron)) {}
  const Campo& operator[](int n) const;

 private:
  QString patron_;
  mutable QMutex mutex_;
  mutable std::map<int, std::unique_ptr<const Campo>> campos_;
  // The keys of the first numbers and of the years ("Aplicado2021"), once made, found without
  // the lock (readers ask for them per row).
  static constexpr int kRapidos = 128, kPrimerAno = 1990, kAnos = 128;
  std::atomic<const Campo*>* Rapido(int n) const {
    if (n >= 0 && n < kRapidos) return &rapidos_[std::size_t(n)];
    if (n >= kPrimerAno && n < kPrimerAno + kAnos) return &rapidos_[std::size_t(kRapidos + n - kPrimerAno)];
    return nullptr;
  }
  mutable std::array<std::atomic<const Campo*>, kRapidos + kAnos> rapidos_{};
};

// The keys of a fixed list of columns (the expense columns of an activity, ...), made once.
class ListaCampos {
 public:
  explicit ListaCampos(std::initializer_list<const char*> nombres);
  template <std::size_t N>
  explicit ListaCampos(const char* const (&nombres)[N]) {
    for (const char* n : nombres) campos_.emplace_back(QString::fromUtf8(n));
  }
  explicit ListaCampos(const QStringList& nombres);
  const Campo& operator[](std::size_t i) const { return campos_[i]; }
  std::size_t size() const { return campos_.size(); }

 private:
  std::deque<Campo> campos_;  // never moved: a key's remembered positions stay where they are
};

// The kind of a value as the database kept it (the database layer's kinds, in their order).
enum class ClaseValor : std::uint8_t { Nulo, Booleano, Entero, Doble, Moneda, Fecha, Texto, Binario };

class FilaDatos {
 public:
  virtual ~FilaDatos() = default;
  // The value of a key whose position in the row's column list is remembered, where the row
  // keeps its values in place and nothing needs telling of what is asked (the readers ask for
  // a few thousand values a taxpayer); none otherwise, and the caller asks the row.
  const QVariant* EnSuSitio(const Campo& campo, ClaseValor* clase = nullptr) const {
    if (!sitio_.lista) return nullptr;
    const int p = campo.PosicionEn(sitio_.lista);
    if (p < 0 || (sitio_.pedidas && !sitio_.pedidas[p].load(std::memory_order_relaxed))) return nullptr;
    if (clase) *clase = sitio_.clases[p];
    return sitio_.valores + p;
  }
  // The column's value, null for a null column; a column the row lacks raises error 3265.
  virtual QVariant Valor(const QString& campo) const = 0;
  // The same by a key; a row over a known column list finds the key's position once per list.
  virtual QVariant ValorDe(const Campo& campo) const { return Valor(campo.Nombre()); }
  // The value the row keeps for the key, to be read in place; none when the row keeps no values
  // (its readers then take ValorDe). A column the row lacks raises error 3265 here too.
  virtual const QVariant* Guardado(const Campo& campo) const { return nullptr; }
  // The column as an amount where the row tells it without a look at the variant (a currency or a
  // Null column as the database gave it); false when the caller must read the value.
  virtual bool ImporteGuardado(const Campo& campo, Currency& importe) const { return false; }

 protected:
  // Set by a row whose values stand in one array in the order of a numbered column list.
  struct Sitio {
    std::uint64_t lista = 0;  // the list's number; 0: none
    const QVariant* valores = nullptr;
    const ClaseValor* clases = nullptr;  // each value's kind
    // The list's marks of the columns asked for, where the row must tell a column's first
    // asking: an unmarked column is asked of the row.
    const std::atomic<bool>* pedidas = nullptr;
  };
  Sitio sitio_;
};

// Hands the column's value to `leer`, read in place where the row keeps it.
template <class F>
auto LeerCampo(const FilaDatos& fila, const Campo& campo, F&& leer) {
  if (const QVariant* v = fila.EnSuSitio(campo)) return leer(*v);
  if (const QVariant* v = fila.Guardado(campo)) return leer(*v);
  return leer(fila.ValorDe(campo));
}

// The column as text; a null column gives the empty text.
QString TextoCampo(const FilaDatos& fila, const Campo& campo);
// The column's text is empty or only spaces (as TextoCampo(...).trimmed().isEmpty()), told without
// writing a date or a number out as text.
bool EnBlanco(const FilaDatos& fila, const Campo& campo);
// The column as an amount; a null column gives 0, a text that is no amount raises error 13.
Currency ImporteDeValor(const QVariant& valor);
Currency ImporteCampoDeLaFila(const FilaDatos& fila, const Campo& campo);
inline Currency ImporteCampo(const FilaDatos& fila, const Campo& campo) {
  // Most amounts are currency or Null, read in place.
  ClaseValor clase;
  if (const QVariant* v = fila.EnSuSitio(campo, &clase)) {
    if (clase == ClaseValor::Moneda) return *static_cast<const Currency*>(v->constData());
    if (clase == ClaseValor::Nulo) return {};
    return ImporteDeValor(*v);
  }
  return ImporteCampoDeLaFila(fila, campo);
}
// The column as a date; none for a null or blank column, a text that is no date raises error 13.
std::optional<QDate> FechaCampo(const FilaDatos& fila, const Campo& campo);

// A row held in memory.
class FilaMemoria : public FilaDatos {
 public:
  FilaMemoria& Poner(const QString& campo, const QVariant& valor);
  QVariant Valor(const QString& campo) const override;

 private:
  QHash<QString, QVariant> valores_;
};

}  // namespace vex
