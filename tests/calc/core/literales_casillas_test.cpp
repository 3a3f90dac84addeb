/*
 * Holds the calculation's sources to writing boxes by name, and checks the reader that finds the
 * numbers left in them. One test walks the real tree and expects no literal; another gives
 * LiteralesDeCasillas short snippets paired with the lines and boxes it must report; the last
 * builds a small tree on disk with one literal in it. The two tree tests share
 * LiteralesDelCalculo, so the last shows that the walk behind the first one's empty result can
 * find a literal.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include "tests/calc/core/literales_casillas.h"

namespace vex {
namespace {

using prueba::CoberturaLiterales;
using prueba::LiteralDeCasilla;
using prueba::LiteralesDeCasillas;

// The box literals of the .cpp and .h files under raiz/calc, by path from raiz.
QList<LiteralDeCasilla> LiteralesDelCalculo(const QString& raiz, CoberturaLiterales* cobertura, int* archivos,
                                            qsizetype* nombres) {
  // raiz must end in a slash, since "calc" is appended to it as it stands. archivos and nombres
  // are added to and not reset, so the caller starts them at 0; cobertura may be null.
  QList<LiteralDeCasilla> todos;
  QDirIterator it(raiz + QStringLiteral("calc"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile f(it.next());
    if (!f.open(QIODevice::ReadOnly)) {
      ADD_FAILURE() << f.fileName().toStdString() << ": " << f.errorString().toStdString();
      continue;
    }
    const QString texto = QString::fromUtf8(f.readAll());
    todos += LiteralesDeCasillas(QDir(raiz).relativeFilePath(f.fileName()), texto, cobertura);
    ++*archivos;
    *nombres += texto.count(QLatin1String("casilla::"));
  }
  return todos;
}

std::string Lista(const QList<LiteralDeCasilla>& l) {
  QStringList s;
  for (const LiteralDeCasilla& x : l) s << QStringLiteral("%1:%2: box %3").arg(x.archivo).arg(x.linea).arg(x.valor);
  return s.join(u'\n').toStdString();
}

// The calculation names its boxes; and the reading met every accessor, list and record it
// knows, so that a renamed one cannot leave its literals unread.
TEST(LiteralesDeCasillas, TheCalculationWritesNoBoxAsANumber) {
  CoberturaLiterales cobertura;
  int archivos = 0;
  qsizetype nombres = 0;
  const QList<LiteralDeCasilla> literales =
      LiteralesDelCalculo(QStringLiteral(VEX_FUENTES_RAIZ), &cobertura, &archivos, &nombres);
  EXPECT_TRUE(literales.isEmpty()) << "box numbers without their name (editions/fy2022/casillas.csv):\n"
                                   << Lista(literales);
  // An empty list also comes from a walk that finds no files, so these floors on files and on uses
  // of casilla:: are what give the check above its meaning.
  EXPECT_GT(archivos, 100);
  EXPECT_GT(nombres, 5000);
  using namespace prueba::literales;
  // For an accessor N with 2 arguments the key in vistos is N/2, and for a list given to N at
  // index 0 it is N{0}. A key never met reads as 0 from value() and fails.
  for (const Accesor& a : Accesores())
    EXPECT_GT(cobertura.vistos.value(QStringLiteral("%1/%2").arg(QLatin1String(a.nombre)).arg(a.argumentos)), 0)
        << "no call of the accessor " << a.nombre << " with " << a.argumentos << " arguments";
  for (const auto& [funcion, ix] : Listas())
    EXPECT_GT(cobertura.vistos.value(QStringLiteral("%1{%2}").arg(QLatin1String(funcion)).arg(ix)), 0)
        << "no list of boxes given to " << funcion;
  for (const auto& r : Registros())
    EXPECT_GT(cobertura.vistos.value(QLatin1String(r.first)), 0) << "no table of the record " << r.first;
  for (const QString& v : VariablesLista()) EXPECT_GT(cobertura.vistos.value(v), 0) << v.toStdString();
}

struct Caso {
  const char* codigo;
  std::vector<std::pair<int, int>> esperados;  // line, box
  // The path is part of the input: sumar(1, 1) yields nothing under deducciones_cuota.cpp, while
  // sumar(797, r.perdidas) under pendientes.cpp yields 797.
  const char* archivo = "calc/core/x.cpp";
};

// Where a literal stands for a box it is found, on its line; elsewhere it is not.
TEST(LiteralesDeCasillas, ALiteralWhereABoxGoesIsFoundOnItsLine) {
  // The position decides, not the number: C(c, 1552, i) gives its second argument and C(3, 0) its
  // first, the 0 being a column. A number that starts a sum counts, as in 2905 + j, while an
  // offset after a name, as in b + 3, does not. A parameter or variable used as a box makes the
  // numbers compared with it boxes, hence 554, 839 and 1216. Comments, strings and macro lines
  // give nothing.
  const Caso casos[] = {
      {"k.C(48) = cero;", {{1, 48}}},
      {"k.Tope(casilla::DED_DONATIVOS, k.C(1472));", {{1, 1472}}},
      {"C(c, 1552, i) += v;\nC(3, 0) = cero;", {{1, 1552}, {2, 3}}},
      {"x = k[a ? 12 : casilla::B] + k[b + 3];", {{1, 12}}},
      {"k.C(casilla::A) =\n    k.C(2905 + j) * 2;", {{2, 2905}}},
      {"x = C0(49) + Cd(5000) + C(casilla::A, 4) + C(n + 1);", {{1, 49}}},
      {"for (int b : {casilla::A, 1435, 0}) k[b] = cero;", {{1, 1435}}},
      {"Limpiar(k, {2538});\nLimpiar(k, {b, c});", {{1, 2538}}},
      {"for (int p : {1, 2}) t += Importe(p);\nfor (int p = 1; p <= 2; ++p) t += Importe(p);", {}},
      {"constexpr ClaseHoja kClases[] = {\n  {9, casilla::A, 0, 0},\n  {10, 196, 10, 589}};",
       {{3, 196}, {3, 10}, {3, 589}}},
      {"const int t[][2] = {{casilla::A, casilla::B},\n {1868, 1869}};", {{2, 1868}, {2, 1869}}},
      {"int casillaResto = 1935;\nif (p.casilla == 1829) return;\nconst int kCasillasLinea = 13;",
       {{1, 1935}, {2, 1829}}},
      {"C(casilla::HOJA_HASTA, kT) = 1550;", {{1, 1550}}},
      {"void F(int q) {\n  if (q == 554) C(q) = cero;\n}", {{2, 554}}},
      {"int G(int b) {\n  C(b);\n  switch (b) {\n    case 839: return 1;\n    case casilla::A: return 2;\n  }\n}",
       {{4, 839}}},
      {"void H() {\n  int b = casilla::A;\n  while (b <= 1216 && C(b).EsCero()) ++b;\n}", {{3, 1216}}},
      {"// C(48) in a comment\nconst char* s = \"C(48)\"; /* k[12] */\n#define X C(12)", {}},
      {"sumar(1, 1);", {}, "calc/core/deducciones_cuota.cpp"},
      {"sumar(797, r.perdidas);", {{1, 797}}, "calc/core/pendientes.cpp"},
      {"Currency& C(int casilla, int columna);", {}},
      {"void E(int p) {\n  C(p + 4) = x;\n  if (p == 1059) y = 1;\n}", {{3, 1059}}},
      {"void E(int p) {\n  C(p + 4) = x;\n  C(p == 1059 ? casilla::A : p + 1) = y;\n}", {{3, 1059}}},
      {"Copiar(casilla::A, 1600),\nCopiar(casilla::A, casilla::B),", {{1, 1600}}},
  };
  for (const Caso& c : casos) {
    std::vector<std::pair<int, int>> hallados;
    for (const LiteralDeCasilla& l : LiteralesDeCasillas(QLatin1String(c.archivo), QString::fromUtf8(c.codigo)))
      hallados.push_back({l.linea, l.valor});
    std::sort(hallados.begin(), hallados.end());
    std::vector<std::pair<int, int>> esperados = c.esperados;
    std::sort(esperados.begin(), esperados.end());
    EXPECT_EQ(hallados, esperados) << c.codigo;
  }
}

// A file of the calculation with a literal in it fails the reading of the tree, by its path.
TEST(LiteralesDeCasillas, AFileOfTheTreeWithALiteralIsNamed) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString raiz = dir.path() + u'/';
  ASSERT_TRUE(QDir().mkpath(raiz + QStringLiteral("calc/regional")));
  QFile f(raiz + QStringLiteral("calc/regional/ejemplo.cpp"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("namespace vex {\n\nvoid Ejemplo(ColumnaAutonomica& k) { k.C(casilla::A) = k.C(1337); }\n\n}\n");
  f.close();
  // The same call in a .txt file must be passed over, as the walk's filters take *.cpp and *.h;
  // archivos stays at 1.
  QFile otro(raiz + QStringLiteral("calc/notas.txt"));
  ASSERT_TRUE(otro.open(QIODevice::WriteOnly));
  otro.write("k.C(1337)\n");
  otro.close();
  int archivos = 0;
  qsizetype nombres = 0;
  const QList<LiteralDeCasilla> l = LiteralesDelCalculo(raiz, nullptr, &archivos, &nombres);
  EXPECT_EQ(archivos, 1);
  EXPECT_EQ(Lista(l), "calc/regional/ejemplo.cpp:3: box 1337");
}

}  // namespace
}  // namespace vex
