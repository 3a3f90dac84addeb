#include "entry/engine/campos.h"

#include <QDialog>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include "editions/catalogo/catalogo.h"
#include "editions/edicion.h"
#include "platform/base/error.h"
#include "platform/jet/dao.h"
#include "platform/ui/controles.h"
#include "shell/colores.h"
#include "tests/support/entorno.h"
#include "tests/support/guion.h"

namespace vex {
namespace {

const CatalogoEdicion& Cat() { return *CatalogoEdicion::DeEjercicio(2022); }

QString Lista(const char* nombre, int filas = 4) {
  return QStringLiteral("****%1").arg(filas, 2, 10, QLatin1Char('0')) + Cat().ItemsLista(QString::fromUtf8(nombre));
}

// A form with fields Cmp_0 .. Cmp_n-1.
struct Formulario {
  QWidget w;
  explicit Formulario(int n = 12) {
    for (int i = 0; i < n; ++i) {
      auto* e = new QLineEdit(&w);
      e->setObjectName(QStringLiteral("Cmp_%1").arg(i));
    }
  }
  QLineEdit& operator[](int i) { return *Cmp(w, i); }
};

TEST(DefinirCampo, SetsBindingColoursAndLength) {
  Formulario f;
  f[5].setMaxLength(7);
  const struct {
    int indice;
    const char* tipo;
    int longitud;
  } casos[] = {
      {0, "A09  ", 9}, {1, "M99  ", 32767}, {2, "F10  ", 10}, {3, "F05  ", 5},  {4, "N05  ", 5},
      {6, "n04  ", 4}, {7, "D1102", 18},    {8, "S0202", 6},  {9, "LA1  ", 32767},
      {5, "X1234", 7},  // a letter the engine does not know keeps the length
  };
  for (const auto& c : casos) {
    DefinirCampo(f.w, 100 + c.indice, c.indice, QStringLiteral("Col%1").arg(c.indice), QString::fromUtf8(c.tipo),
                 QStringLiteral("@"));
    const QLineEdit& e = f[c.indice];
    EXPECT_EQ(e.maxLength(), c.longitud) << c.tipo;
    EXPECT_EQ(LongitudCampo(e), c.longitud == 32767 ? 0 : c.longitud) << c.tipo;
    EXPECT_EQ(TagCampo(e), QString::fromUtf8(c.tipo) + "@");
    EXPECT_EQ(DataFieldCampo(e), QStringLiteral("Col%1").arg(c.indice));
    EXPECT_EQ(e.property(kPropAyuda).toInt(), 100 + c.indice);
    EXPECT_EQ(ColorTextoDe(e), QColor(Qt::black));
    EXPECT_EQ(ColorFondoDe(e), ColorTema5);
  }
  DefinirCampo(f.w, 1, 40, "Nada", "A09  ", "@");  // no such field: nothing happens
  EXPECT_EQ(Cmp(f.w, 40), nullptr);
}

TEST(FijarTexto, LimitIsForTypingOnly) {
  Formulario f;
  DefinirCampo(f.w, 1, 1, "Importe", "D0302", "@");
  ASSERT_EQ(f[1].maxLength(), 7);
  CampoFormatear(f[1], Currency(123456));  // more digits than the type: shown whole
  EXPECT_EQ(f[1].text(), "123.456,00");
  AplicarFormatoCmp(f[1], false);
  EXPECT_EQ(f[1].text(), "123456,00");
  f[1].setText("1,5");
  AplicarFormatoCmp(f[1], true);
  EXPECT_EQ(f[1].text(), "1,50");
  EXPECT_EQ(f[1].maxLength(), 7);
}

TEST(Campos, FieldsByIndexSkipOtherWidgetsAndGaps) {
  QWidget w;
  for (const char* n : {"Cmp_7", "Cmp_2", "Cmp_x", "Otro", "Cmp_10"}) (new QLineEdit(&w))->setObjectName(n);
  QStringList nombres;
  for (QLineEdit* e : CamposFormulario(w)) nombres << e->objectName();
  EXPECT_EQ(nombres, (QStringList{"Cmp_2", "Cmp_7", "Cmp_10"}));
  EXPECT_EQ(IndiceCampo(*Cmp(w, 10)), 10);
  EXPECT_EQ(Cmp(w, 3), nullptr);
}

TEST(CerosDecimales, FromTheDecimalsDigits) {
  EXPECT_EQ(CerosDecimales("D1102"), "00");
  EXPECT_EQ(CerosDecimales("D0204****05a|b"), "0000");
  EXPECT_EQ(CerosDecimales("D1100"), "");
  EXPECT_EQ(CerosDecimales("A09  "), "");
}

TEST(FechaInsertarGuiones, Digits) {
  const std::pair<const char*, const char*> casos[] = {
      {"512", "05-12"},       {"3112", "31-12"},         {"10522", "01-05-22"},     {"311222", "31-12-22"},
      {"1052022", "01-05-2022"}, {"31122022", "31-12-2022"}, {"99999999", "99-99-9999"}, {"12", "12"},
      {"123456789", "123456789"}, {"1/1/22", "1/1/22"},    {" 01-05-2022 ", "01-05-2022"}, {"", ""},
      {"31a2", "31a2"},       {"  ", ""},
  };
  for (const auto& [entrada, salida] : casos) EXPECT_EQ(FechaInsertarGuiones(entrada), salida) << entrada;
}

TEST(Listas, DecodeAndEncode) {
  const QString per = Lista("PERCEPTOR1");
  ASSERT_TRUE(per.startsWith("****04Declarante|D-Declarante|"));
  EXPECT_EQ(TextoDeLista(per, "D-Declarante", 1), "Declarante");
  EXPECT_EQ(TextoDeLista(per, "D", 1), "Declarante");
  EXPECT_EQ(TextoDeLista(per, "C-Cónyuge", 1), "Cónyuge");
  EXPECT_EQ(TextoDeLista(per, "X", 1), "");
  EXPECT_EQ(TextoDeLista("", "D", 1), "");
  EXPECT_EQ(CodigoDeLista(per, "Cónyuge"), "C-Cónyuge");
  EXPECT_EQ(CodigoDeLista(per, "  Hijo 1 "), "1-Hijo");
  EXPECT_EQ(CodigoDeLista(per, "Nadie"), "");
  EXPECT_EQ(CodigoDeLista("", "Cónyuge"), "");
  EXPECT_EQ(CodigoDeLista("@", "Cónyuge"), "");
  // A blank first item: an empty field stores its code.
  EXPECT_EQ(CodigoDeLista(Lista("PERCEPTOR"), ""), ".");
  EXPECT_EQ(CodigoDeLista(Lista("SEXO2"), ""), " ");
  // Two-character codes compare two characters.
  const QString tipoin = Lista("TIPOIN");
  EXPECT_EQ(CodigoDeLista(tipoin, "Vivienda habitual"), "VH-Vivienda habitual");
  EXPECT_EQ(TextoDeLista(tipoin, "VA", 2), "Vivienda arrendada (60% reducción)");
  EXPECT_EQ(TextoDeLista(tipoin, "VA", 1), "Vivienda habitual");
  EXPECT_EQ(CodigoDeLista(Lista("CLASEMO"), "Rentas exentas (base general)"), "7-Rentas exentas (base general");
}

class ConTabla : public prueba::ConEntorno {
 protected:
  ConTabla() {
    db = ws.CreateDatabase(entorno.Raiz() + "t.mdb");
    db.Execute("CREATE TABLE T (Codigo TEXT(9), Importe CURRENCY, Fecha DATETIME, Perceptor TEXT(40), "
               "Anio SHORT, Nota TEXT(50), Clave SHORT)");
    db.Execute("INSERT INTO T (Codigo, Importe, Fecha, Perceptor, Anio, Nota, Clave) VALUES "
               "('1', 1234.5, #05/01/2022#, 'D', 2022, 'hola', 2)");
    db.Execute("INSERT INTO T (Codigo) VALUES ('2')");
  }
  jet::Recordset Fila(const char* codigo) {
    return db.OpenRecordset("SELECT * FROM T WHERE Codigo = ?", jet::dbOpenDynaset, 0, {QString::fromUtf8(codigo)});
  }
  // Stores the field into row 1 and reads the column back.
  jet::Valor Guardar(QLineEdit& campo, const char* codigo = "1") {
    jet::Recordset rs = Fila(codigo);
    rs.Edit();
    bool avisar = true;
    CampoToFichero(campo, rs, avisar);
    rs.Update();
    EXPECT_TRUE(avisar);
    return Fila(codigo).Field(DataFieldCampo(campo));
  }
  jet::Workspace ws;
  jet::Database db;
  Formulario f;
};

TEST_F(ConTabla, AmountShowsEditsAndStores) {
  DefinirCampo(f.w, 1, 1, "Importe", "D1102", "@");
  QLineEdit& c = f[1];
  ASSERT_TRUE(CampoDesdeRegistro(c, Fila("1")));
  EXPECT_EQ(c.text(), "1.234,50");
  AplicarFormatoCmp(c, false);
  EXPECT_EQ(c.text(), "1234,50");
  AplicarFormatoCmp(c, true);
  EXPECT_EQ(c.text(), "1.234,50");
  EXPECT_EQ(Guardar(c).AsCurrency(), Currency::DesdeCentimos(123450));
  c.setText("-7,125");
  EXPECT_EQ(Guardar(c).AsCurrency(), Currency::DesdeDiezmilesimas(-71250));

  // Null shows 0, then 0,00 while editing; an emptied field shows 0,00 and stores 0.
  ASSERT_TRUE(CampoDesdeRegistro(c, Fila("2")));
  EXPECT_EQ(c.text(), "0");
  AplicarFormatoCmp(c, false);
  EXPECT_EQ(c.text(), "0,00");
  c.clear();
  AplicarFormatoCmp(c, true);
  EXPECT_EQ(c.text(), "0,00");
  c.setText("  ");
  EXPECT_EQ(Guardar(c, "2").AsCurrency(), Currency());
}

TEST_F(ConTabla, NumberFormatsByLetter) {
  const struct {
    const char* tipo;
    jet::Valor valor;
    const char* presentado, *editado;
  } casos[] = {
      {"N05  ", Currency(1234567), "1.234.567", "1234567"},
      {"N05  ", jet::Valor(jet::Null), "0", "0"},
      {"D0204", 2.5, "2,5000", "2,5000"},
      {"S1102", Currency::DesdeCentimos(-100050), "-1.000,50", "-1000,50"},
      {"D1102", jet::Valor("1234,5"), "1.234,50", "1234,50"},
      // Plain numbers are never grouped.
      {"n04  ", 2022, "2022", "2022"},
      {"n04  ", Currency(12345), "12345", "12345"},
      {"n04  ", jet::Valor(jet::Null), "0", "0"},
      {"n04  ", jet::Valor("12abc"), "12", "12"},
  };
  for (const auto& c : casos) {
    DefinirCampo(f.w, 2, 2, "Importe", QString::fromUtf8(c.tipo), "@");
    CampoFormatear(f[2], c.valor);
    EXPECT_EQ(f[2].text(), QString::fromUtf8(c.presentado)) << c.tipo << ' ' << c.presentado;
    AplicarFormatoCmp(f[2], false);
    EXPECT_EQ(f[2].text(), QString::fromUtf8(c.editado)) << c.tipo << ' ' << c.presentado;
  }
  // An integer field emptied by the user becomes 0; an integer column's "n" field stores like N.
  DefinirCampo(f.w, 2, 2, "Anio", "N05  ", "@");
  f[2].clear();
  AplicarFormatoCmp(f[2], true);
  EXPECT_EQ(f[2].text(), "0");
  DefinirCampo(f.w, 2, 2, "Anio", "n05  ", "@");
  f[2].setText("1.999");
  EXPECT_EQ(Guardar(f[2]).AsLong(), 1999);
  f[2].clear();
  EXPECT_EQ(Guardar(f[2]).AsLong(), 0);
}

TEST_F(ConTabla, DatesShowAndStore) {
  DefinirCampo(f.w, 3, 3, "Fecha", "F10  ", "@");
  QLineEdit& c = f[3];
  ASSERT_TRUE(CampoDesdeRegistro(c, Fila("1")));
  EXPECT_EQ(c.text(), "01-05-2022");
  ASSERT_TRUE(CampoDesdeRegistro(c, Fila("2")));
  EXPECT_EQ(c.text(), "");
  c.setText("3112022");
  AplicarFormatoCmp(c, false);
  EXPECT_EQ(c.text(), "03-11-2022");
  EXPECT_EQ(Guardar(c).AsDate(), QDate(2022, 11, 3));
  c.setText("1/1/22");
  AplicarFormatoCmp(c, true);
  EXPECT_EQ(c.text(), "1/1/22");
  c.setText(" ");
  EXPECT_TRUE(Guardar(c).EsNulo());
  CampoFormatear(c, jet::Valor("5/1/2022"));
  EXPECT_EQ(c.text(), "05-01-2022");

  // The tax period: a day and month of the fiscal year, shown and edited as "dd-mm".
  DefinirCampo(f.w, 8, 8, "Fecha", "F05  ", "@");
  QLineEdit& p = f[8];
  p.setText("3006");
  AplicarFormatoCmp(p, true);
  EXPECT_EQ(p.text(), "30-06");
  EXPECT_EQ(Guardar(p).AsDate(), QDate(EdicionActual().ejercicio, 6, 30));
  ASSERT_TRUE(CampoDesdeRegistro(p, Fila("1")));
  EXPECT_EQ(p.text(), "30-06");
}

TEST_F(ConTabla, ListFieldShowsTextStoresCodeString) {
  DefinirCampo(f.w, 4, 4, "Perceptor", "LA1  ", Lista("PERCEPTOR"));
  QLineEdit& c = f[4];
  ASSERT_TRUE(CampoDesdeRegistro(c, Fila("1")));  // a bare "D" in the column
  EXPECT_EQ(c.text(), "Declarante");
  c.setText("Cónyuge");
  EXPECT_EQ(Guardar(c).Texto(), "C-Cónyuge");
  ASSERT_TRUE(CampoDesdeRegistro(c, Fila("1")));
  EXPECT_EQ(c.text(), "Cónyuge");
  c.clear();
  EXPECT_EQ(Guardar(c).Texto(), ".");
  ASSERT_TRUE(CampoDesdeRegistro(c, Fila("1")));
  EXPECT_EQ(c.text(), " ");

  // Numeric codes store "0" & code as a number; no match stores 0.
  DefinirCampo(f.w, 5, 5, "Clave", "LN1  ", Lista("PAGOFRAC"));
  ASSERT_TRUE(CampoDesdeRegistro(f[5], Fila("1")));
  EXPECT_EQ(f[5].text(), "Si fracciona");
  f[5].setText("Renuncia devolución");
  EXPECT_EQ(Guardar(f[5]).AsLong(), 3);
  f[5].setText("otra cosa");
  EXPECT_EQ(Guardar(f[5]).AsLong(), 0);
}

TEST_F(ConTabla, TextFieldsAndMissingColumns) {
  DefinirCampo(f.w, 6, 6, "Nota", "A40  ", "@");
  ASSERT_TRUE(CampoDesdeRegistro(f[6], Fila("1")));
  EXPECT_EQ(f[6].text(), "hola");
  f[6].setText("adiós");
  EXPECT_EQ(Guardar(f[6]).Texto(), "adiós");
  // The column refuses zero-length texts: an emptied field leaves it Null.
  f[6].clear();
  EXPECT_TRUE(Guardar(f[6]).EsNulo());

  // A column the record lacks is neither shown nor stored, and nothing is reported.
  prueba::Guion guion;
  DefinirCampo(f.w, 7, 7, "NoExiste", "D1102", "@");
  f[7].setText("12");
  EXPECT_FALSE(CampoDesdeRegistro(f[7], Fila("1")));
  EXPECT_EQ(f[7].text(), "12");
  jet::Recordset rs = Fila("1");
  rs.Edit();
  bool avisar = true;
  CampoToFichero(f[7], rs, avisar);
  rs.CancelUpdate();
  EXPECT_TRUE(avisar);
  EXPECT_TRUE(guion.Vistas().empty());
}

TEST(CampoFormatear, UnknownLetterLeavesTheField) {
  Formulario f;
  DefinirCampo(f.w, 1, 1, "X", "Z01  ", "@");
  f[1].setText("sin tocar");
  CampoFormatear(f[1], jet::Valor(5));
  AplicarFormatoCmp(f[1], true);
  EXPECT_EQ(f[1].text(), "sin tocar");
}

TEST(CodigoEstadoDeclaracion, FromElement28) {
  Formulario f(30);
  DefinirCampo(f.w, 28, 28, "EstadoDeclaracionIRPF", "LA1  ", Lista("ESTADO", 3));
  f[28].setText("Listada");
  EXPECT_EQ(CodigoEstadoDeclaracion(f.w), "2-Listada");
  QWidget vacio;
  EXPECT_EQ(CodigoEstadoDeclaracion(vacio), "");
}

}  // namespace
}  // namespace vex

namespace vex {
namespace {

TEST(EscribirColumna, MissingColumnsPassRetriesRepeat) {
  prueba::Guion guion;
  int veces = 0;
  EXPECT_TRUE(EscribirColumna("R", "C", [&] { ++veces; throw Error(jet::err::ElementoNoEncontrado, {}); }));
  EXPECT_TRUE(EscribirColumna("R", "C", [&] { ++veces; throw Error(jet::err::CampoNoEncontrado, {}); }));
  EXPECT_EQ(veces, 2);
  // A lock the user retries: the same statement again.
  guion.MensajeQueContiene("bloqueado", rb::Reintentar);
  veces = 0;
  EXPECT_TRUE(EscribirColumna("R", "C", [&] {
    if (++veces == 1) throw Error(3260, "bloqueado");
  }));
  EXPECT_EQ(veces, 2);
  // The writer's own errors.
  bool visto = false;
  EXPECT_TRUE(EscribirColumna(
      "R", "C", [] { throw Error(3197, {}); }, [&](const Error& e) { return visto = e.numero() == 3197; }));
  EXPECT_TRUE(visto);
  EXPECT_FALSE(guion.Pendiente());
}

TEST_F(ConTabla, AnAmountThatIsNoNumberIsReported) {
  prueba::Guion guion;
  QString rutina, fichero;
  guion.Formulario("PresentarError", [&](QDialog& d) {
    for (QObject* o : d.findChildren<QObject*>()) {
      if (o->objectName() == "LbMsg_2") rutina = o->property("text").toString();
      if (o->objectName() == "LbMsg_4") fichero = o->property("text").toString();
    }
  });
  DefinirCampo(f.w, 1, 1, "Importe", "D1102", "@");
  f[1].setText("12x");
  EXPECT_EQ(Guardar(f[1]).AsCurrency(), Currency::DesdeCentimos(123450)) << "the column keeps its value";
  EXPECT_EQ(rutina, "CampoToFichero");
  EXPECT_TRUE(fichero.startsWith("Fichero: Importe")) << fichero.toStdString();
}

}  // namespace
}  // namespace vex
