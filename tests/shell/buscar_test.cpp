// The value search over both databases: the hit lines and their separators, the values as text,
// the refused and unfound values, and the view of a hit from the database it came from.
#include "shell/buscar.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "platform/jet/dao.h"
#include "shell/bases_datos.h"
#include "shell/utilidades_bd.h"
#include "tests/support/bases_programa.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

const QString kInformacion = "Información";

class BuscarValor : public prueba::ConEntorno {
 protected:
  void SetUp() override {
    FijarEspacioBD(&ws);
    ASSERT_TRUE(prueba::AbrirBasesPrograma(entorno));
    const char* alta = "INSERT INTO Contribuyentes (Codigo, Apellido1, Apellido2, Nombre, ComunidadAutonoma, Apl2) "
                       "VALUES (?, ?, 'LOPEZ', 'ANA', '01', 1)";
    BDGeneral.Execute(alta, {"000001", "Castañeda"});
    BDGeneral.Execute(alta, {"000002", "PEREZ"});
    BDGeneral.Execute(alta, {"000003", "castañeda"});
  }
  void TearDown() override {
    CerrarBDs();
    FijarEspacioBD(nullptr);
  }
  // Opens the window as the menu does; accion works on it while it is shown.
  void Abrir(prueba::Guion& g, std::function<void(Buscar&)> accion) {
    g.Formulario("Buscar", [accion](QDialog& d) { accion(static_cast<Buscar&>(d)); });
    BuscarUnValor();
  }
  static void Buscar_(Buscar& w, const QString& valor) {
    w.findChild<QLineEdit*>("Cmp_0")->setText(valor);
    w.findChild<QPushButton*>("CmOp_1")->click();
  }
  static QStringList Lineas(Buscar& w) {
    QStringList l;
    auto* ls = w.findChild<QListWidget*>("LsRes");
    for (int i = 0; i < ls->count(); ++i) l << ls->item(i)->text();
    return l;
  }
  jet::Workspace ws;
};

TEST_F(BuscarValor, HitsOfEachTableAreFollowedByASeparatorWithoutRegardToCase) {
  BDRenta.Execute("INSERT INTO Representantes (Nif, Apellido1) VALUES ('12345678Z', 'CASTAÑEDA')");
  prueba::Guion g;
  Abrir(g, [&](Buscar& w) {
    EXPECT_TRUE(w.findChild<QPushButton*>("CmOp_2")->isHidden()) << "nothing to view yet";
    Buscar_(w, "  cAstañEda ");
    const QStringList l = Lineas(w);
    ASSERT_EQ(l.size(), 5) << l.join("\n").toStdString();
    EXPECT_TRUE(l[0].startsWith(QString("Contribuyentes").leftJustified(25) + "000001|"));
    EXPECT_TRUE(l[0].contains("|Castañeda|LOPEZ|ANA|"));
    EXPECT_TRUE(l[1].startsWith(QString("Contribuyentes").leftJustified(25) + "000003|"));
    EXPECT_EQ(l[2], "-");
    EXPECT_TRUE(l[3].startsWith(QString("Representantes").leftJustified(25) + "12345678Z|CASTAÑEDA|"));
    EXPECT_TRUE(l[3].endsWith("|"));
    EXPECT_EQ(l[4], "-");
    auto* ver = w.findChild<QPushButton*>("CmOp_2");
    EXPECT_FALSE(ver->isHidden());
    EXPECT_TRUE(ver->isEnabled());
    EXPECT_EQ(w.findChild<QListWidget*>("LsRes")->currentRow(), 0);
    EXPECT_TRUE(w.findChild<QLabel*>("LbTabla")->text().isEmpty());
  });
  EXPECT_FALSE(g.Pendiente());
}

// Capitals as the full case mapping gives them, also where a letter's capital lies outside
// Latin-1 or is two letters, beside rows of Latin-1 letters only.
TEST_F(BuscarValor, EveryLetterIsFoundByItsCapitals) {
  BDRenta.Execute("INSERT INTO Representantes (Nif, Apellido1) VALUES ('1', 'Straße')");
  BDRenta.Execute("INSERT INTO Representantes (Nif, Apellido1) VALUES ('2', 'Kırmızı')");
  BDRenta.Execute("INSERT INTO Representantes (Nif, Apellido1) VALUES ('3', 'þórdís Ñúñez')");
  BDRenta.Execute("INSERT INTO Representantes (Nif, Apellido1) VALUES ('4', 'ÿves')");
  const auto nifs = [](const QStringList& lineas) {
    QStringList r;
    for (const QString& l : lineas)
      if (l != "-") r << l.mid(25).section(u'|', 0, 0);
    return r;
  };
  const std::pair<const char*, QStringList> casos[] = {
      {"strasse", {"1"}},      {"KIRMIZI", {"2"}}, {"ÞÓRDÍS ñúñez", {"3"}}, {"dís ñ", {"3"}},
      {"Ÿves", {"4"}},         {"ıRM", {"2"}},
  };
  for (const auto& [valor, esperados] : casos) {
    prueba::Guion g;
    Abrir(g, [&](Buscar& w) {
      Buscar_(w, QString::fromUtf8(valor));
      EXPECT_EQ(nifs(Lineas(w)), esperados) << valor;
    });
  }
}

TEST_F(BuscarValor, ValuesAreWrittenTheSpanishWayAndLongTableNamesAreCut) {
  const QString tabla = "UnaTablaDeNombreMuyLargoDe30Ch";
  ASSERT_EQ(tabla.size(), 30);
  BDRenta.Execute("CREATE TABLE [" + tabla + "] (A TEXT(10), N SHORT, I CURRENCY, D DOUBLE, F DATETIME, V TEXT(5))");
  BDRenta.Execute("INSERT INTO [" + tabla + "] VALUES ('xyzzy', 3, 1234.5, 0.25, #12/31/2022#, Null)");
  // A table never searched and a single hit, which no separator follows.
  BDRenta.Execute("INSERT INTO CodigosTraspasados (Codigo) VALUES ('xyzzy')");
  prueba::Guion g;
  Abrir(g, [&](Buscar& w) {
    Buscar_(w, "XYZZY");
    EXPECT_EQ(Lineas(w), QStringList{tabla.left(25) + "xyzzy|3|1234,5|0,25|31/12/2022||"});
  });
}

// Each column type as the search reads it, and the row found by a part of each value's text
// (the office's own tables may hold some of these texts too: only this table's lines count).
TEST_F(BuscarValor, EveryColumnTypeIsSearchedInItsText) {
  BDRenta.Execute("CREATE TABLE Tipos (A TEXT(20), B YESNO, O BYTE, L LONG, I CURRENCY, S SINGLE, F DATETIME, "
                  "H DATETIME, M MEMO, V TEXT(5))");
  BDRenta.Execute("INSERT INTO Tipos VALUES ('Begoña Ibáñez', True, 200, -70000, -12.3456, 1.5, "
                  "#2022-12-31 13:05:09#, #7:30:00#, 'línea uno ÑANDÚ', Null)");
  BDRenta.Execute("INSERT INTO Tipos VALUES ('otra', False, 0, 1, 0, 0, #1/2/1850#, Null, Null, Null)");
  const QString primera = QString("Tipos").leftJustified(25) +
                          "Begoña Ibáñez|Verdadero|200|-70000|-12,3456|1,5|31/12/2022 13:05:09|7:30:00|línea uno ÑANDÚ||";
  const QString segunda = QString("Tipos").leftJustified(25) + "otra|Falso|0|1|0|0|02/01/1850||||";
  const std::pair<const char*, QStringList> casos[] = {
      {"begoña ibáñez|verdadero", {primera}},
      {"-70000|-12,3456|1,5|", {primera}},
      {"2022 13:05:09|7:30", {primera}},
      {"ñandú||", {primera}},
      {"|falso|0|1|0|0|02/01/1850||||", {segunda}},
      {"|0|", {segunda}},
  };
  for (const auto& [valor, esperadas] : casos) {
    prueba::Guion g;
    Abrir(g, [&](Buscar& w) {
      Buscar_(w, QString::fromUtf8(valor));
      QStringList l;
      for (const QString& linea : Lineas(w))
        if (linea.startsWith("Tipos ")) l << linea;
      EXPECT_EQ(l, esperadas) << valor << "\n" << l.join(u'\n').toStdString();
    });
  }
}

TEST_F(BuscarValor, AnEmptyValueSearchesNothingAndAMissingOneIsTold) {
  prueba::Guion g;
  Abrir(g, [&](Buscar& w) {
    Buscar_(w, "PEREZ");
    const QStringList antes = Lineas(w);
    ASSERT_EQ(antes.size(), 1);
    g.Mensaje("Se ha de informar el valor que se desea buscar.", rb::Aceptar);
    Buscar_(w, "   ");
    EXPECT_EQ(Lineas(w), antes) << "the previous list is kept";
    g.Mensaje("El valor a buscar no se ha encontrado.", rb::Aceptar);
    Buscar_(w, "NADIE SE LLAMA ASI");
    EXPECT_TRUE(Lineas(w).isEmpty());
  });
  EXPECT_FALSE(g.Pendiente());
  for (const prueba::CajaVista& c : g.Vistas())
    if (c.estilo != -2) {
      EXPECT_EQ(c.titulo, kInformacion);
    }
}

TEST_F(BuscarValor, TheViewOfAHitListsItsColumnsFromTheDatabaseItCameFrom) {
  // A general-database table other than Contribuyentes, which the detail database lacks.
  BDGeneral.Execute("CREATE TABLE Notas (Clave TEXT(5), Texto TEXT(40))");
  BDGeneral.Execute("INSERT INTO Notas VALUES ('N1', 'llamar a Ruiz')");
  prueba::Guion g;
  Abrir(g, [&](Buscar& w) {
    Buscar_(w, "ruiz");
    auto* ls = w.findChild<QListWidget*>("LsRes");
    ASSERT_EQ(Lineas(w).size(), 1);
    auto* vista = w.findChild<QPlainTextEdit*>("CmpVer");
    EXPECT_TRUE(vista->isHidden());
    QTest::keyClick(ls, Qt::Key_Return);
    ASSERT_FALSE(vista->isHidden());
    EXPECT_EQ(vista->toPlainText(), "FICHERO: Notas\n\nNombre del Campo         Contenido\n" + QString(60, '-') + "\n" +
                                        QString("Clave").leftJustified(25) + "N1\n" +
                                        QString("Texto").leftJustified(25) + "llamar a Ruiz\n");
    EXPECT_EQ(vista->textCursor().selectedText(), "Ruiz") << "the value found is selected";
    QTest::keyClick(vista, Qt::Key_Escape);
    EXPECT_TRUE(vista->isHidden());
    EXPECT_TRUE(w.isVisible()) << "Esc in the view only hides it";
  });
  EXPECT_FALSE(g.Pendiente());
}

}  // namespace
}  // namespace vex
