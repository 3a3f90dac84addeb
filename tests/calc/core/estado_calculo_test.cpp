#include "calc/core/estado_calculo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "calc/core/reparto.h"
#include "calc/core/tarifas.h"
#include "editions/edicion.h"
#include "tests/calc/core/comun.h"

namespace vex {
namespace {

using namespace prueba;

TEST(Casillas, SizedByTheEdition) {
  EstadoCalculo e;
  EXPECT_EQ(e.Casillas.NumCasillas(), 3301);
  EXPECT_EQ(e.Casillas.NumColumnas(), 8);
  EstadoCalculo anterior(EdicionFy2019());
  EXPECT_EQ(anterior.Casillas.NumCasillas(), 2501);
  EXPECT_EQ(anterior.Ejercicio, 2019);
}

TEST(Casillas, OutsideTheArrayIsError9) {
  EstadoCalculo e;
  e.Casillas(3300, 7) = 1_eur;
  for (auto [b, c] : {std::pair{3301, 0}, {-1, 0}, {1, 8}, {1, -1}}) {
    try {
      e.Casillas(b, c) = 1_eur;
      ADD_FAILURE() << b << "," << c;
    } catch (const Error& err) {
      EXPECT_EQ(err.numero(), err::IndiceFueraDeIntervalo);
    }
  }
  EXPECT_THROW(e.TiposColumna(10), Error);
  EXPECT_THROW(e.Perceptores(8, 0), Error);
  EXPECT_THROW(e.ImportesPersona(1).Importe(57), Error);
  // The short arrays held in an entry check their indexes as the others do.
  auto& a = e.AportacionesPerceptor(1, 0);
  a.AportacionMinusvalido(2) = 1_eur;
  a.ContadorMinusvalido(0) = 1;
  EXPECT_THROW(a.AportacionMinusvalido(3), Error);
  EXPECT_THROW(a.ContadorMinusvalido(-1), Error);
  EXPECT_THROW((void)std::as_const(a).AportacionPatrimonioProtegido(3), Error);
}

// Each array reaches its own boxes and marks however it came to be: a copy, a move, either
// assignment, a re-creation at another size. A moved-from array is empty.
TEST(Casillas, CopiesAndMovesReachTheirOwnBoxes) {
  Casillas a(40, 2);
  a(3, 1) = 1_eur;
  Casillas b = a;
  b(3, 1) = 2_eur;
  b(39, 0) = 5_eur;
  EXPECT_EQ(std::as_const(a)(3, 1), 1_eur);
  EXPECT_EQ(std::as_const(a)(39, 0), 0_eur);
  Casillas c = std::move(b);
  EXPECT_EQ(b.NumCasillas(), 0);
  EXPECT_THROW(b(0, 0), Error);
  c(4, 0) = 3_eur;
  EXPECT_EQ(std::as_const(c)(3, 1), 2_eur);
  a = c;
  a(3, 1) = 4_eur;
  EXPECT_EQ(std::as_const(c)(3, 1), 2_eur);
  EXPECT_EQ(std::as_const(a)(4, 0), 3_eur);
  Casillas d(3, 1);
  d = std::move(a);
  d(5, 1) = 6_eur;
  EXPECT_EQ(std::as_const(d)(3, 1), 4_eur);
  EXPECT_EQ(std::as_const(c)(5, 1), 0_eur);
  const Casillas& mismo = d;
  d = mismo;
  EXPECT_EQ(std::as_const(d)(5, 1), 6_eur);
  // The marks are the copy's own too: clearing one leaves the other's boxes.
  c.Recrear(40, 2);
  EXPECT_EQ(std::as_const(d)(39, 0), 5_eur);
  d.Recrear(100, 3);
  d(99, 2) = 7_eur;
  EXPECT_EQ(std::as_const(d)(99, 2), 7_eur);
  EXPECT_EQ(std::as_const(d)(3, 1), 0_eur);
  EXPECT_THROW(Casillas(10, Casillas::kColumnas + 1), Error);
}

// The walk over a range's written boxes stops when asked, and a range past the array raises
// error 9: at once for its first box, after the boxes within for its last.
TEST(Casillas, AWalkOverWrittenBoxesStopsWhereAReadingWould) {
  Casillas c(40, 2);
  c(3, 1) = 1_eur;
  c(20, 1) = 2_eur;
  c(39, 1) = 3_eur;
  std::vector<int> vistas;
  const auto anotar = [&](int box, Currency v) {
    if (!v.EsCero()) vistas.push_back(box);
    return box < 20;
  };
  EXPECT_FALSE(c.RecorrerEscritas(0, 39, 1, anotar));
  EXPECT_EQ(vistas, (std::vector<int>{3, 20}));
  vistas.clear();
  EXPECT_TRUE(c.RecorrerEscritas(21, 39, 0, anotar));
  EXPECT_TRUE(vistas.empty());
  EXPECT_THROW(c.RecorrerEscritas(30, 45, 1, [&](int box, Currency) { vistas.push_back(box); return true; }), Error);
  EXPECT_EQ(vistas.size(), 10u);  // boxes 30 to 39, all in written blocks, were walked first
  vistas.clear();
  EXPECT_THROW(c.RecorrerEscritas(-1, 5, 1, anotar), Error);
  EXPECT_THROW(c.RecorrerEscritas(40, 41, 1, anotar), Error);
  EXPECT_THROW(c.RecorrerEscritas(0, 5, 2, anotar), Error);
  EXPECT_TRUE(vistas.empty());
  EXPECT_TRUE(c.RecorrerEscritas(5, 4, 9, anotar));  // an empty range reads nothing
}

TEST(Casillas, RangesCopiedAndCleared) {
  Casillas c(3301, 8);
  for (int b = 1; b <= 2121; ++b) c(b, 4) = Currency(b);
  c(2122, 4) = 1_eur;
  c.CopiarCasillas(1, 2121, 4, 7);
  EXPECT_EQ(c(1, 7), 1_eur);
  EXPECT_EQ(c(2121, 7), 2121_eur);
  EXPECT_EQ(c(2122, 7), 0_eur);
  c.PonerACero(1, 2121, 4);
  EXPECT_EQ(c(2121, 4), 0_eur);
  EXPECT_EQ(c(2122, 4), 1_eur);
  EXPECT_EQ(c(2121, 7), 2121_eur);
  EXPECT_THROW(c.CopiarCasillas(3000, 3301, 4, 7), Error);
  EXPECT_EQ(c(3000, 7), 0_eur) << "a range that does not fit copies nothing";
  c.Recrear(2, 2);
  EXPECT_EQ(c.NumCasillas(), 2);
  EXPECT_THROW(c(2, 0), Error);
}

TEST(Casillas, RecreatedAtTheSameSizeEveryBoxIsZeroAgain) {
  Casillas c(3301, 8);
  // Each way a column is written: a box, a copied range, a whole column given back, and a copy
  // of the array that goes on being written.
  c(5, 1) = 1_eur;
  c(3300, 2) = 2_eur;
  c(10, 3) = 3_eur;
  c.CopiarCasillas(10, 10, 3, 6);
  std::vector<Currency> columna(3301, 4_eur);
  c.PonerColumna(7, columna);
  EXPECT_EQ(c.Columna(7), columna);
  Casillas copia = c;
  copia(1, 0) = 5_eur;
  for (Casillas* k : {&c, &copia}) {
    k->Recrear(3301, 8);
    EXPECT_EQ(k->NumCasillas(), 3301);
    for (int col = 0; col < 8; ++col)
      for (int b = 0; b < 3301; ++b) ASSERT_EQ(std::as_const(*k)(b, col), 0_eur) << b << " " << col;
  }
  EXPECT_THROW(c.PonerColumna(1, std::vector<Currency>(5)), Error);
}

// An array of boxes beside a plain vector of them, the random draws of a long mix of operations,
// and the ones both tests of the array take alike.
struct CasillasYModelo {
  CasillasYModelo(int casillas, int columnas, unsigned semilla)
      : n(casillas), cols(columnas), c(casillas, columnas), modelo(std::size_t(casillas) * std::size_t(columnas)),
        azar(semilla) {}
  Currency& En(int b, int col) { return modelo[std::size_t(col) * std::size_t(n) + std::size_t(b)]; }
  int Hasta(int m) { return int(azar() % unsigned(m)); }
  // A step's column, other column and range (a <= b).
  void Sortear() {
    col = Hasta(cols);
    otra = Hasta(cols);
    a = Hasta(n);
    b = Hasta(n);
    if (a > b) std::swap(a, b);
  }
  // Operations 0 and 1 write a box, 2 copies the range to the other column, 3 clears it; false
  // for any other.
  bool Escribir(int operacion, int paso) {
    switch (operacion) {
      case 0:
      case 1:
        c(a, col) = En(a, col) = Currency(paso + 1);
        return true;
      case 2:
        c.CopiarCasillas(a, b, col, otra);
        for (int k = a; k <= b; ++k) En(k, otra) = En(k, col);
        return true;
      case 3:
        c.PonerACero(a, b, col);
        for (int k = a; k <= b; ++k) En(k, col) = Currency();
        return true;
      default:
        return false;
    }
  }
  void Recrear() {
    c.Recrear(n, cols);
    std::fill(modelo.begin(), modelo.end(), Currency());
  }
  // Every box of the array against the vector, every fiftieth step and the last; and the boxes
  // not 0 of the step's range, as the walk over the written blocks finds them.
  void Comprobar(int paso, int ultimo) {
    std::vector<int> vistas, esperadas;
    c.RecorrerEscritas(a, b, col, [&](int box, Currency v) {
      if (!v.EsCero()) vistas.push_back(box);
      return true;
    });
    for (int box = a; box <= b; ++box)
      if (!En(box, col).EsCero()) esperadas.push_back(box);
    ASSERT_EQ(vistas, esperadas) << n << " " << paso;
    if (paso % 50 != 0 && paso != ultimo) return;
    for (int k = 0; k < cols; ++k)
      for (int box = 0; box < n; ++box)
        ASSERT_EQ(std::as_const(c)(box, k), En(box, k)) << n << " " << paso << " " << box << " " << k;
  }

  const int n, cols;
  Casillas c;
  std::vector<Currency> modelo;
  std::mt19937 azar;
  int col = 0, otra = 0, a = 0, b = 0;
};

// The array against a plain vector of every box under a long mix of writes, copies, clearings,
// column copies put back and re-creations, ranges falling on and across 16-box blocks.
TEST(Casillas, EveryOperationMatchesAPlainArray) {
  for (const int n : {3301, 150, 17, 16}) {
    CasillasYModelo m(n, 3, unsigned(n));
    struct Copia {
      int columna;
      Casillas::CopiaColumna copia;
      std::vector<Currency> cajas;
    };
    std::vector<Copia> copias;
    for (int paso = 0; paso < 3000; ++paso) {
      m.Sortear();
      const int operacion = m.Hasta(7);
      if (!m.Escribir(operacion, paso)) {
        if (operacion == 4) {
          copias.push_back({m.col, m.c.CopiarColumna(m.col), m.c.Columna(m.col)});
        } else if (operacion == 5) {
          if (!copias.empty()) {
            const Copia& k = copias[std::size_t(m.Hasta(int(copias.size())))];
            m.c.Restaurar(k.copia);
            std::copy(k.cajas.begin(), k.cajas.end(), m.modelo.begin() + std::ptrdiff_t(k.columna) * n);
          }
        } else if (m.Hasta(20) == 0) {
          m.Recrear();
          copias.clear();
        } else {
          (void)std::as_const(m.c)(m.a, m.col);  // a read marks nothing
        }
      }
      ASSERT_NO_FATAL_FAILURE(m.Comprobar(paso, 2999));
    }
  }
}

// Nested diaries against plain copies of the whole array taken as each began: however the array
// is written meanwhile (boxes, copied and cleared ranges, whole columns, a re-creation at the
// same size), putting back the innermost gives what it began with, as often as it is asked.
TEST(Casillas, ADiaryPutsBackWhatItBeganWith) {
  for (const int n : {3301, 150, 17}) {
    CasillasYModelo m(n, 3, unsigned(n) + 7);
    std::vector<std::pair<std::unique_ptr<Casillas::Diario>, std::vector<Currency>>> diarios;
    for (int paso = 0; paso < 3000; ++paso) {
      m.Sortear();
      const int operacion = m.Hasta(9);
      if (!m.Escribir(operacion, paso)) {
        if (operacion == 4) {
          if (m.col != m.otra) {
            m.c.PonerColumna(m.otra, m.c.Columna(m.col));
            for (int k = 0; k < n; ++k) m.En(k, m.otra) = m.En(k, m.col);
          }
        } else if (operacion == 5) {
          if (diarios.size() < 3) diarios.emplace_back(std::make_unique<Casillas::Diario>(m.c), m.modelo);
        } else if (operacion == 6) {
          if (!diarios.empty()) {
            diarios.back().first->Restaurar();
            m.modelo = diarios.back().second;
          }
        } else if (operacion == 7) {
          if (!diarios.empty() && m.Hasta(2) == 0) diarios.pop_back();
        } else if (m.Hasta(30) == 0) {
          m.Recrear();
        }
      }
      ASSERT_NO_FATAL_FAILURE(m.Comprobar(paso, 2999));
    }
    while (!diarios.empty()) diarios.pop_back();
  }
  // A diary outlives a re-creation at another size only to refuse putting the boxes back; the
  // array it leaves keeps no diary, nor does a copy taken meanwhile.
  Casillas c(40, 2);
  {
    Casillas::Diario d(c);
    c(3, 1) = 1_eur;
    Casillas copia = c;
    copia(4, 1) = 2_eur;
    c.Recrear(41, 2);
    EXPECT_THROW(d.Restaurar(), Error);
  }
  c(3, 1) = 5_eur;
  EXPECT_EQ(c(3, 1), 5_eur);
}

// The same of an array of texts: entries written, emptied, assigned whole, nested diaries; one
// that grew cannot be put back.
TEST(Matriz, ADiaryPutsBackWhatItBeganWith) {
  constexpr int kFilas = 40, kCols = 3;
  Matriz<QString, 2> m(kFilas, kCols);
  std::vector<QString> modelo(std::size_t(kFilas) * kCols);
  auto en = [&](int f, int col) -> QString& { return modelo[std::size_t(col) * kFilas + std::size_t(f)]; };
  std::mt19937 azar(81);
  auto hasta = [&](int k) { return int(azar() % unsigned(k)); };
  std::vector<std::pair<std::unique_ptr<Matriz<QString, 2>::Diario>, std::vector<QString>>> diarios;
  for (int paso = 0; paso < 3000; ++paso) {
    const int f = hasta(kFilas), col = hasta(kCols);
    switch (hasta(8)) {
      case 0:
      case 1:
        m(f, col) = en(f, col) = QString::number(paso);
        break;
      case 2:
        if (hasta(10) == 0) {
          m.Vaciar();
          std::fill(modelo.begin(), modelo.end(), QString());
        }
        break;
      case 3:
        if (hasta(5) == 0) {
          Matriz<QString, 2> copia = m;
          copia(f, col) = "copia";
          m = copia;
          en(f, col) = "copia";
        }
        break;
      case 4:
        if (diarios.size() < 3) diarios.emplace_back(std::make_unique<Matriz<QString, 2>::Diario>(m), modelo);
        break;
      case 5:
        if (!diarios.empty()) {
          diarios.back().first->Restaurar();
          modelo = diarios.back().second;
        }
        break;
      case 6:
        if (!diarios.empty() && hasta(2) == 0) diarios.pop_back();
        break;
      default:
        (void)std::as_const(m)(f, col).isEmpty();
    }
    if (paso % 25 == 0 || paso == 2999) {
      for (int c = 0; c < kCols; ++c)
        for (int k = 0; k < kFilas; ++k) ASSERT_EQ(std::as_const(m)(k, c), en(k, c)) << paso << " " << k << " " << c;
    }
  }
  while (!diarios.empty()) diarios.pop_back();
  // Emptied after a diary put its entries back, none is left behind.
  {
    Matriz<QString, 2>::Diario d(m);
    m.Vaciar();
    d.Restaurar();
  }
  m.Vaciar();
  for (int c = 0; c < kCols; ++c)
    for (int k = 0; k < kFilas; ++k) ASSERT_TRUE(std::as_const(m)(k, c).isEmpty());
  Matriz<int> crece(4);
  Matriz<int>::Diario d(crece);
  crece(1) = 3;
  crece.Crecer(8);
  EXPECT_THROW(d.Restaurar(), Error);
}

TEST(Casillas, ACopyOfAColumnFitsOnlyAnArrayOfItsSize) {
  Casillas c(40, 2);
  c(39, 1) = 1_eur;
  const auto copia = c.CopiarColumna(1);
  c(39, 1) = 2_eur;
  c(3, 1) = 3_eur;
  c.Restaurar(copia);
  EXPECT_EQ(c(39, 1), 1_eur);
  EXPECT_EQ(c(3, 1), 0_eur);
  EXPECT_THROW(c.CopiarColumna(2), Error);
  c.Recrear(41, 2);
  EXPECT_THROW(c.Restaurar(copia), Error);
}

TEST(Matriz, GrowingKeepsEveryEntry) {
  Matriz<int, 3> m(3, 2, 2);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 2; ++k) m(i, j, k) = 100 * i + 10 * j + k;
  m.Crecer(5);
  EXPECT_EQ(m.Entradas(), 5);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 2; ++k) EXPECT_EQ(m(i, j, k), 100 * i + 10 * j + k);
  EXPECT_EQ(m(4, 1, 1), 0);
  EXPECT_THROW(m(5, 0, 0), Error);
}

// Emptying assigns only the entries written since, so every entry must read empty afterwards
// whatever was written, copied or grown before, rows past the 64th included.
TEST(Matriz, EmptiedEveryEntryReadsEmptyAgain) {
  for (const auto& [filas, columnas] : {std::pair{31, 8}, {3, 70}, {1, 1}, {90, 2}}) {
    Matriz<QString, 2> m(filas, columnas);
    std::vector<QString> modelo(std::size_t(filas) * std::size_t(columnas));
    int n = filas;
    std::mt19937 azar(unsigned(filas * 100 + columnas));
    auto hasta = [&](int k) { return int(azar() % unsigned(k)); };
    for (int paso = 0; paso < 2000; ++paso) {
      const int i = hasta(n), j = hasta(columnas);
      switch (hasta(6)) {
        case 0:
        case 1:
          m(i, j) = modelo[std::size_t(j) * std::size_t(n) + std::size_t(i)] = QString::number(paso);
          break;
        case 2:
          (void)m(i, j).isEmpty();
          break;
        case 3:
          if (hasta(10) == 0) {
            m.Crecer(n + 3);
            std::vector<QString> mayor(std::size_t(n + 3) * std::size_t(columnas));
            for (int c = 0; c < columnas; ++c)
              for (int f = 0; f < n; ++f)
                mayor[std::size_t(c) * std::size_t(n + 3) + std::size_t(f)] = modelo[std::size_t(c) * std::size_t(n) + std::size_t(f)];
            modelo = std::move(mayor);
            n += 3;
          }
          break;
        case 4:
          if (hasta(5) == 0) {
            Matriz<QString, 2> copia = m;
            copia(i, j) = "copia";
            m = copia;
            modelo[std::size_t(j) * std::size_t(n) + std::size_t(i)] = "copia";
          }
          break;
        default:
          if (hasta(8) == 0) {
            m.Vaciar();
            std::fill(modelo.begin(), modelo.end(), QString());
          }
      }
      if (paso % 25 == 0 || paso == 1999) {
        const auto& k = std::as_const(m);
        ASSERT_EQ(k.Entradas(), n);
        for (int c = 0; c < columnas; ++c)
          for (int f = 0; f < n; ++f)
            ASSERT_EQ(k(f, c), modelo[std::size_t(c) * std::size_t(n) + std::size_t(f)]) << filas << " " << paso << " " << f << " " << c;
      }
    }
  }
  Matriz<int, 3> tres(2, 5, 14);  // 70 rows
  tres(1, 4, 13) = 7;
  tres(0, 0, 0) = 8;
  tres.Vaciar();
  EXPECT_EQ(std::as_const(tres)(1, 4, 13), 0);
  EXPECT_EQ(std::as_const(tres)(0, 0, 0), 0);
}

TEST(InicializarMatrices, ASecondDeclarationStartsFromZero) {
  EstadoCalculo e;
  ColumnasFamilia(e);
  e.Casillas(61, 1) = 5550_eur;
  e.NifColumna(3) = "12345678Z";
  e.Perceptores(1, 0) = "D";
  e.DiscapacidadPerceptor(1, 0) = 33;
  e.TrabajoPerceptor(1, 0).TrabajoNeto = 1_eur;
  e.AportacionesPerceptor(1, 0).AportacionMinusvalido(1) = 1_eur;
  e.ActividadesPerceptor(1, 0).RendimientoNetoPerceptor = 1_eur;
  AcumularPartida(e, 0, 1_eur, "I", "*", "D");
  for (int k = 1; k <= 40; ++k) AnadirPartida(e, 0, 1_eur, "*", "D");
  e.CodigosImporte(1, 0).Codigo = "D";
  e.FilasDeduccion(1, 0).Codigo = "A";
  e.FilasInversion(1, 0).TipoInversion = "IT";
  e.PendientesEjercicio[4](1, 0).Marca = "*";
  e.MiembrosDeclaracion(1).Codigo = "2";
  e.PatrimonioAlgunMiembro = e.PatrimonioColumnaDeclarante = e.PatrimonioColumnaConyuge = true;
  e.Casillas.Recrear(2, 2);  // as the run leaves it

  InicializarMatrices(e);

  EXPECT_EQ(e.Casillas.NumCasillas(), 3301);
  EXPECT_EQ(e.Casillas(61, 1), 0_eur);
  for (int c = 0; c < 10; ++c) EXPECT_TRUE(e.TiposColumna(c).isEmpty()) << c;
  EXPECT_TRUE(e.PersonaColumna(1).isEmpty());
  EXPECT_TRUE(e.NifColumna(3).isEmpty());
  EXPECT_TRUE(e.Perceptores(1, 0).isEmpty());
  EXPECT_EQ(e.DiscapacidadPerceptor(1, 0), 0);
  EXPECT_EQ(e.TrabajoPerceptor(1, 0).TrabajoNeto, 0_eur);
  EXPECT_EQ(e.AportacionesPerceptor(1, 0).AportacionMinusvalido(1), 0_eur);
  EXPECT_EQ(e.ActividadesPerceptor(1, 0).RendimientoNetoPerceptor, 0_eur);
  EXPECT_TRUE(e.PartidasColumna(1, 0).Codigo.isEmpty());
  EXPECT_EQ(e.ListaPartidas.Entradas(), 31);
  EXPECT_TRUE(e.ListaPartidas(1, 0).Marca.isEmpty());
  EXPECT_TRUE(e.CodigosImporte(1, 0).Codigo.isEmpty());
  EXPECT_TRUE(e.FilasDeduccion(1, 0).Codigo.isEmpty());
  EXPECT_EQ(e.FilasDeduccion.Entradas(), 91);
  EXPECT_TRUE(e.FilasInversion(1, 0).TipoInversion.isEmpty());
  EXPECT_EQ(e.FilasInversion.Entradas(), 81);
  EXPECT_TRUE(e.PendientesEjercicio[4](1, 0).Marca.isEmpty());
  EXPECT_EQ(e.PendientesEjercicio[0].Entradas(), 6);
  EXPECT_TRUE(e.MiembrosDeclaracion(1).Codigo.isEmpty());
  EXPECT_FALSE(e.PatrimonioAlgunMiembro || e.PatrimonioColumnaDeclarante || e.PatrimonioColumnaConyuge);
}

TEST(InicializarMatrices, LeavesTheRunStateAndTheScales) {
  EstadoCalculo e;
  CargarTarifas(e, 9, 9_eur);
  e.ImportesPersona(1).Importe(47) = 10_eur;
  e.LimitesAcumulados(1, 1) = 240000_eur;
  e.ImportesIndividuales(1).Casilla132 = 999999_eur;
  e.IngresosPrueba(2, 1, 0) = 5_eur;
  e.ReduccionActividadPerceptor(1, 0) = "S";
  e.AvisoCalculo = "aviso";
  e.RepetirPasadaColumnas = 1;
  e.HayConyuge = true;
  e.ComunidadDeclarante = 9;

  InicializarMatrices(e);

  EXPECT_EQ(e.ImportesPersona(1).Importe(47), 10_eur);
  EXPECT_EQ(e.LimitesAcumulados(1, 1), 240000_eur);
  EXPECT_EQ(e.ImportesIndividuales(1).Casilla132, 999999_eur);
  EXPECT_EQ(e.IngresosPrueba(2, 1, 0), 5_eur);
  EXPECT_EQ(e.ReduccionActividadPerceptor(1, 0), "S");
  EXPECT_EQ(e.AvisoCalculo, "aviso");
  EXPECT_EQ(e.RepetirPasadaColumnas, 1);
  EXPECT_TRUE(e.HayConyuge);
  EXPECT_EQ(e.ComunidadDeclarante, 9);
  EXPECT_DOUBLE_EQ(e.EscalaPatrimonio(9).tipo, 0.0021);
  EXPECT_EQ(e.EscalaAutonomica(1).limite, 175000_eur);
}

TEST(EstadoCalculo, TwoRunsShareNothing) {
  EstadoCalculo a, b;
  a.Casillas(3, 0) = 1_eur;
  a.AvisoCalculo = "a";
  a.PeriodoValencia = true;
  EXPECT_EQ(b.Casillas(3, 0), 0_eur);
  EXPECT_TRUE(b.AvisoCalculo.isEmpty());
  EXPECT_FALSE(b.PeriodoValencia);
}

}  // namespace
}  // namespace vex
