/*
 * Tests the fixed-width wealth-tax file by writing it from stored rows and cutting it back into
 * page records. Most tests store a taxpayer and a row, call Escribir714, and pass the text through
 * Leer714, whose Fichero714 gives each page by number and each field by position. One test checks
 * the settings of the fiscal years without writing a file, and the last goes through the whole run
 * with a scripted answer. Amounts are compared as zero-filled digits, so a field that shifts by
 * one character fails.
 */
#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "declfiles/imprimir.h"
#include "declfiles/lineas_patrimonio.h"
#include "declfiles/modelo714.h"
#include "entry/engine/entrada_abierta.h"
#include "entry/engine/formulario_mnt.h"
#include "platform/base/ansi.h"
#include "shell/configuracion.h"
#include "shell/globales.h"
#include "tests/declfiles/modelo714_prueba.h"
#include "tests/support/guion.h"

namespace vex::prueba {
namespace {

// One page record read back from the file.
struct Registro714 {
  int pagina = 0;
  QString texto;
  // Indexes 11 and 12 are positions 12 and 13, right after the 11-character opening tag. A main
  // page has a blank and its number of continuation pages there.
  bool Continuacion() const { return texto.mid(11, 2) == "C0"; }
  // Positions from 1, as the layout gives them.
  QString En(int posicion, int longitud) const { return texto.mid(posicion - 1, longitud); }
};

// The opening block, the page records by the edition's lengths, the closing tag; a fault fails.
struct Fichero714 {
  QString apertura, cierre;
  std::vector<Registro714> registros;
  // Finds the record with index n, from 0, among those of page p. n goes down only when the page
  // matches, because && stops before it otherwise, so Pagina(4, 1) is the second record of page 4.
  // The result is null when there is none, and it stays valid while the file object lives and
  // registros is unchanged.
  const Registro714* Pagina(int p, int n = 0) const& {
    for (const Registro714& r : registros)
      if (r.pagina == p && n-- == 0) return &r;
    return nullptr;
  }
  // A page of a file read back into a temporary would point into freed memory.
  const Registro714* Pagina(int p, int n = 0) const&& = delete;
  QList<int> Paginas() const {
    QList<int> l;
    for (const Registro714& r : registros) l << r.pagina;
    return l;
  }
};

// Uses the 2022 lengths, indexed by page number, so it reads files of that edition only. What is
// left after the last record becomes cierre, so leftover text also shows up in a check of the
// closing tag.
Fichero714 Leer714(const QString& texto) {
  const EdicionFichero714& ed = *EdicionFichero714De(2022);
  Fichero714 f;
  // The 328 characters are 17 of opening tag, 5 of the AUX tag, 300 of content and 6 of its
  // closing tag.
  f.apertura = texto.left(328);
  int i = 328;
  // The closing tag has a slash after the bracket, so it does not match and the loop ends there.
  while (i < texto.size() && texto.mid(i, 5) == "<T714") {
    const int p = texto.mid(i + 5, 2).toInt();
    EXPECT_TRUE(p >= 1 && p <= 11) << texto.mid(i, 11).toStdString();
    // EXPECT_TRUE does not leave the function, so the break keeps a wrong number, such as the 0 of
    // a failed toInt, from being used as an index.
    if (p < 1 || p > 11) break;
    const int largo = ed.longitudes[std::size_t(p)];
    const QString r = texto.mid(i, largo);
    const QString pp = QString("%1").arg(p, 2, 10, QChar('0'));
    EXPECT_TRUE(r.endsWith("</T714" + pp + "000>")) << p;
    f.registros.push_back({p, r});
    i += largo;
  }
  f.cierre = texto.mid(i);
  return f;
}

class Modelo714 : public BaseModelo714 {};

TEST_F(Modelo714, ADeclarantsFileHoldsTheOpeningBlockTheAlwaysWrittenPagesAndTheClosingTag) {
  Contribuyente("C1", "12345678Z");
  FilaColumnas("C1", "A ", {{"Cantidad", {{136, 1}, {235, Currency::DesdeCentimos(123456)}, {1210, 2}}}});
  ASSERT_EQ(Escribir714("C1", "A "), "12345678Z1");
  const QString texto = Texto("12345678Z1");
  EXPECT_FALSE(texto.contains('\r'));
  EXPECT_FALSE(texto.contains('\n'));
  const Fichero714 f = Leer714(texto);
  EXPECT_EQ(f.apertura, "<T714020220A0000><AUX>" + QString(30, ' ') + "E" + QString(47, ' ') + "B00000000" +
                            QString(213, ' ') + "</AUX>");
  EXPECT_EQ(f.cierre, "</T714020220A0000>");
  // Pages of assets without data are left out.
  EXPECT_EQ(f.Paginas(), (QList<int>{1, 9, 10, 11}));
  const Registro714* p1 = f.Pagina(1);
  ASSERT_TRUE(p1);
  EXPECT_EQ(p1->texto.size(), 1100);
  EXPECT_TRUE(p1->texto.startsWith("<T71401000> "));
  EXPECT_TRUE(p1->texto.endsWith("</T71401000>"));
  // What the declaration-files window reads back: the name after the first NIF, the quota.
  const int nif = texto.indexOf("12345678Z");
  EXPECT_EQ(texto.mid(nif + 9, 80), QString("A B C").leftJustified(80, ' '));
  const Registro714* p11 = f.Pagina(11);
  ASSERT_TRUE(p11);
  // The 1234.56 of box 235 is written in cents and filled with zeros to 13 digits.
  EXPECT_EQ(p11->En(91, 13), "0000000123456");
}

// What the direct filing reads of page 11: the quota, the payment form ("2" a payment at the
// bank) and "1" at 139 for a return with nothing to pay.
TEST_F(Modelo714, PageElevenHoldsTheQuotaThePaymentFormAndTheZeroResultMark) {
  // forma is stored in box 1210 and comes out unchanged at position 104. The mark at 139 is 1 just
  // for the zero quota: five cents already give 0.
  Contribuyente("C1", "12345678Z");
  struct Caso {
    Currency cuota;
    int forma;
    const char *importe, *pago, *cero;
  } casos[] = {
      {Currency::DesdeCentimos(123456), 2, "0000000123456", "2", "0"},
      {Currency::DesdeCentimos(5), 3, "0000000000005", "3", "0"},
      {Currency(), 0, "0000000000000", "0", "1"},
  };
  for (const Caso& k : casos) {
    // Each case stores a row under the same key, so the previous one has to go first.
    c.BDTemporal.Execute("DELETE FROM Resultados");
    FilaColumnas("C1", "A ", {{"Cantidad", {{136, 1}, {235, k.cuota}, {1210, k.forma}}}});
    ASSERT_TRUE(Escribir714("C1", "A "));
    // The file read back outlives the page record pointing into it.
    const Fichero714 f = Leer714(Texto("12345678Z1"));
    const Registro714* p11 = f.Pagina(11);
    ASSERT_TRUE(p11);
    EXPECT_EQ(p11->En(91, 13), k.importe) << k.importe;
    EXPECT_EQ(p11->En(104, 1), k.pago) << k.importe;
    EXPECT_EQ(p11->En(139, 1), k.cero) << k.importe;
  }
}

// The earlier editions' files: their tags, the lengths that differ, the detail width and the
// page-8 mask, which only 2022 has.
TEST(EdicionesFichero714, EachFiscalYearHasItsOwnSettings) {
  struct Caso {
    int ejercicio, pagina2, pagina5, pagina6, pagina9, ancho;
    bool mascara;
  } casos[] = {
      {2022, 1500, 3100, 1600, 600, 180, true},
      {2021, 1500, 3300, 1600, 600, 180, false},
      {2020, 1800, 3000, 1300, 714, 150, false},
      {2019, 1800, 3000, 1500, 714, 150, false},
  };
  // Pages 1 and 11 have the same length in all four editions and are checked against constants;
  // the table lists pages whose length varies.
  for (const Caso& k : casos) {
    const EdicionFichero714* ed = EdicionFichero714De(k.ejercicio);
    ASSERT_TRUE(ed) << k.ejercicio;
    const QString anio = QString::number(k.ejercicio);
    EXPECT_EQ(ed->apertura, "<T7140" + anio + "0A0000>");
    EXPECT_EQ(ed->cierre, "</T7140" + anio + "0A0000>");
    EXPECT_EQ(ed->longitudes[1], 1100);
    EXPECT_EQ(ed->longitudes[2], k.pagina2);
    EXPECT_EQ(ed->longitudes[5], k.pagina5);
    EXPECT_EQ(ed->longitudes[6], k.pagina6);
    EXPECT_EQ(ed->longitudes[9], k.pagina9);
    EXPECT_EQ(ed->longitudes[11], 451);
    EXPECT_EQ(ed->anchoDetalle, k.ancho);
    EXPECT_EQ(ed->mascaraZ, k.mascara);
    EXPECT_EQ(BloqueApertura714(*ed, "2", "B00000000").size(), 328) << k.ejercicio;
    EXPECT_EQ(LineasDetalleEnBlanco(ed->anchoDetalle)[72].size(), k.ancho);
  }
  // A year without settings gives null, not those of the nearest edition.
  EXPECT_EQ(EdicionFichero714De(2018), nullptr);
}

// Values 1, 2 and 3 select C, G and V; an unknown or empty value falls back to E.
TEST_F(Modelo714, TheLanguageLetterAndTheDevelopersIdComeFromTheSettings) {
  Contribuyente("C1", "12345678Z");
  FilaColumnas("C1", "A ", {{"Cantidad", {{136, 1}}}});
  const std::pair<const char*, QChar> casos[] = {{"1", 'C'}, {"2", 'G'}, {"3", 'V'}, {"7", 'E'}, {"", 'E'}};
  for (const auto& [valor, letra] : casos) {
    GrabarIni(FicheroIniGeneral, "General", "LenguajePDF", valor);
    ASSERT_TRUE(Escribir714("C1", "A "));
    // Index 52 follows the 17-character tag, the 5 of the AUX tag and 30 blanks.
    EXPECT_EQ(Texto("12345678Z1").at(52), letra) << valor;
  }
  // The unset case has to be checked before the setting is stored below. The stored value has a
  // blank at each end, and the file must hold just its nine characters.
  ASSERT_TRUE(Escribir714("C1", "A "));
  EXPECT_EQ(Texto("12345678Z1").mid(100, 9), "B00000000") << "unset";
  GrabarIni(FicheroIniGeneral, "Proveedor", "NifDesarrollador", " A11111111 ");
  ASSERT_TRUE(Escribir714("C1", "A "));
  EXPECT_EQ(Texto("12345678Z1").mid(100, 9), "A11111111");
}

// Each file shows 600, half of the 1200 in SaldoMedio and not of the 1000 in Saldo3112. Each
// person's row has the same 600 in box 204.
TEST_F(Modelo714, ADepositHeldByBothSpousesIsHalfItsValueInEachSpousesFile) {
  Contribuyente("C1", "12345678Z");
  Domicilio("C1", "Calle", "Casado");
  Conyuge("C1", "87654321X");
  Cuenta("C1", 1, 1000, 1200, "DC");
  FilaColumnas("C1", "A ", {{"Cantidad", {{136, 1}, {204, 600}}}});
  FilaColumnas("C1", "B ", {{"Cantidad", {{136, 1}, {204, 600}}}});
  for (const char* persona : {"A ", "B "}) {
    const std::optional<QString> stem = Escribir714("C1", persona);
    ASSERT_TRUE(stem) << persona;
    const Fichero714 f = Leer714(Texto(*stem));
    const Registro714* p4 = f.Pagina(4);
    ASSERT_TRUE(p4) << persona;
    EXPECT_EQ(p4->En(13, 1), "0");
    // The group's first row: the account and its value.
    EXPECT_EQ(p4->En(23, 24), QString("ES1").leftJustified(24, ' '));
    // 600.00 is 60000 cents. A table row takes 37 characters, 24 for the account and 13 for the
    // value, so the next one starts at 60.
    EXPECT_EQ(p4->En(47, 13), "0000000060000");
    // The next row is empty: a blank amount of 13 is zeros.
    EXPECT_EQ(p4->En(60, 24).trimmed(), "");
    EXPECT_EQ(p4->En(84, 13), "0000000000000");
    // The NIF stands before the tables.
    EXPECT_EQ(p4->En(14, 9), QString(persona) == "A " ? "12345678Z" : "87654321X");
    EXPECT_EQ(f.Pagina(4, 1), nullptr);
  }
  EXPECT_TRUE(Texto("87654321X1").contains("D E, F"));
}

// Page 4 with a numeric field outside the group and one text field.
const char* kPagina4 =
    "[Página 4]\n"
    "NIF=1;;0;;A;;Nif;;;;;;14;9;;;;\n"
    "Cuentas=1;2;0;;A;;NumeroCuenta;;1;1;;F10;23;24;;8;;\n"
    "Cuentas valor=1;26;0;;N;;Saldo3112;13;1;0;;X;;13;;8;;\n"
    "Total=1;;18;;N;204;;13;;;;;400;13;;;;\n"
    "Marca=1;;0;;A;;Nif;;;;;;420;9;;;;\n"
    "\n"
    "[Página 11]\n"
    "NIF=1;;0;;A;;Nif;;;;;;14;9;;;;\n";

// The layout above fits 8 accounts on a page. 25 accounts leave 17 after the main page, which take
// three continuations of 8, 8 and 1; 24 leave 16, which take exactly two; 8 need none.
TEST_F(Modelo714, LongTablesContinueOnPagesRightAfterTheirMainPage) {
  Contribuyente("C1", "12345678Z");
  struct Caso {
    int cuentas;
    int paginas;
  } casos[] = {{8 + 17, 3}, {8 + 16, 2}, {8, 0}};
  for (const Caso& caso : casos) {
    // The counter starts at 1 in each case, so accounts from the previous case would mix with the
    // new ones and change the page count.
    c.BDRenta.Execute("DELETE FROM [Capital Mobiliario]");
    c.BDTemporal.Execute("DELETE FROM Resultados");
    for (int i = 1; i <= caso.cuentas; ++i) Cuenta("C1", i, 100, 0);
    FilaColumnas("C1", "A ", {{"Cantidad", {{136, 1}, {204, 100 * caso.cuentas}}}});
    ASSERT_TRUE(Escribir714("C1", "A ", kPagina4));
    const Fichero714 f = Leer714(Texto("12345678Z1"));
    QList<int> esperadas{1, 4};
    // Continuations are expected straight after the main page 4 and before page 9, not at the end
    // of the file.
    for (int i = 0; i < caso.paginas; ++i) esperadas << 4;
    esperadas << 9 << 10 << 11;
    EXPECT_EQ(f.Paginas(), esperadas) << caso.cuentas;
    const Registro714* p = f.Pagina(4);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->En(12, 2), " " + QString::number(caso.paginas));
    // The total covers all the accounts, not just those on the main page: 25 of 100.00 give 250000
    // cents.
    EXPECT_EQ(p->En(400, 13), QString("%1").arg(caso.cuentas * 10000, 13, 10, QChar('0')));
    for (int i = 1; i <= caso.paginas; ++i) {
      const Registro714* k = f.Pagina(4, i);
      ASSERT_TRUE(k);
      EXPECT_TRUE(k->Continuacion());
      // Outside the groups: a numeric field holds zeros, a text field its value or blanks.
      EXPECT_EQ(k->En(400, 13), QString(13, '0'));
      EXPECT_EQ(k->En(420, 9), QString(9, ' '));
      // Continuation i starts after i full pages, so the first opens with ES9, the second with
      // ES17 and the third with ES25.
      EXPECT_EQ(k->En(23, 24), QString("ES%1").arg(8 * i + 1).leftJustified(24, ' '));
      EXPECT_EQ(k->En(47, 13), "0000000010000");
    }
  }
}

TEST_F(Modelo714, ABlankTotalOfPageEightIsTwentyFourZeros) {
  Contribuyente("C1", "12345678Z");
  c.BDRenta.Execute("CREATE TABLE [Datos Patrimoniales] (Codigo TEXT(9), Contador LONG, Apartado TEXT(60), "
                    "Calcular TEXT(2), ValorPatrimonial CURRENCY, Descripcion TEXT(40), Perceptor1 TEXT(20), "
                    "Perceptor2 TEXT(20), PorcentajeParticipacion CURRENCY)");
  c.BDRenta.Execute("INSERT INTO [Datos Patrimoniales] VALUES ('C1', 1, 'O - Seguros', 'Sí', 1234.5, 'Seguro', 'D', "
                    "'.', 0)");
  FilaColumnas("C1", "A ", {{"Cantidad", {{136, 1}, {215, 1234}}}});
  ASSERT_TRUE(Escribir714("C1", "A "));
  const Fichero714 f = Leer714(Texto("12345678Z1"));
  const Registro714* p8 = f.Pagina(8);
  ASSERT_TRUE(p8);
  // The description is stored as Seguro and written in capitals.
  EXPECT_EQ(p8->En(23, 30), QString("SEGURO").leftJustified(30, ' '));
  // 1234.5 comes out as eleven zeros, the digits 12345 and eight zeros, 24 characters in all.
  EXPECT_EQ(p8->En(53, 24), "000000000001234500000000");
  // A row of this table takes 54 characters, 30 of text and 24 of amount, so this is the amount of
  // the empty second row.
  EXPECT_EQ(p8->En(53 + 54, 24), QString(24, '0'));
}

TEST_F(Modelo714, TheOpenTaxpayerFormShowsTheFileAsListedAndTheStoredStateStays) {
  Contribuyente("C1", "12345678Z");
  FilaColumnas("C1", "A ", {{"Cantidad", {{136, 1}}}});
  QWidget formulario;
  // The line edit is a child of formulario, which deletes it.
  auto* estado = new QLineEdit(&formulario);
  estado->setObjectName("Cmp_28");
  estado->setText("1-Pendiente");
  PuertoMnt puerto;
  EntradaAbierta abierta(puerto, formulario);
  ASSERT_TRUE(Escribir714("C1", "A "));
  EXPECT_EQ(estado->text(), "1-Pendiente") << "a run from the main menu marks no form";
  // Escribir714 passes desde on to the writer, so from here on the same call has an open form to
  // mark.
  desde = &abierta;
  ASSERT_TRUE(Escribir714("C1", "A "));
  EXPECT_EQ(estado->text(), "2-Listada");
  // Only the text on the form changes; the state in the taxpayer's database row is still 1.
  EXPECT_EQ(Estado("C1"), "1");
}

// Both result rows exist, so the seek succeeds, but MiembrosUF has no matching spouse or child.
// The writer has to return nothing and leave the folder without files.
TEST_F(Modelo714, AMissingPersonWritesNoFile) {
  Contribuyente("C1", "12345678Z");
  FilaColumnas("C1", "B ", {{"Cantidad", {{136, 1}}}});
  FilaColumnas("C1", "H1", {{"Cantidad", {{136, 1}, {1000, 4}}}});
  EXPECT_EQ(Escribir714("C1", "B "), std::nullopt);
  EXPECT_EQ(Escribir714("C1", "H1"), std::nullopt);
  EXPECT_TRUE(QDir(carpeta).entryList(QDir::Files).isEmpty());
}

TEST_F(Modelo714, TheRunListsTheWealthTaxFileOfADueRow) {
  // The program's services carry the writer, and the writer the file's codes: nothing is
  // installed first.
  DeclaracionesDelPrograma declaraciones;
  ASSERT_TRUE(declaraciones.Generacion().GenerarFichero714);
  s.GenerarFichero714 = declaraciones.Generacion().GenerarFichero714;
  Contribuyente("C1", "12345678Z");
  FilaColumnas("C1", "A ", {{"Cantidad", {{136, 1}}}});
  Guion guion;
  // The answer has to be scripted before Generar, which asks this question during the run.
  guion.Mensaje("¿Desea generar el fichero de patrimonio del declarante?.", rb::Si);
  const ResultadoGeneracion r = Generar("C1");
  ASSERT_EQ(r.ficheros.size(), 1u);
  EXPECT_EQ(r.ficheros[0].second, "12345678Z1");
  EXPECT_TRUE(Texto("12345678Z1").endsWith("</T714020220A0000>"));
  // The zero-result mark is a special code's value (E016): a writer without its codes leaves it blank.
  const Fichero714 f = Leer714(Texto("12345678Z1"));
  ASSERT_TRUE(f.Pagina(11));
  EXPECT_EQ(f.Pagina(11)->En(139, 1), "1");
}

}  // namespace
}  // namespace vex::prueba
