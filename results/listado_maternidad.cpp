/*
 * Lists the family members born, or if adopted, adopted, from a chosen year on, grouped under
 * their taxpayer. The dialog returns the code range and the year as one comma-joined text, which
 * ListadoMaternidad splits again. It reads the members in code order and writes a heading row at
 * each change of code, then one row per member, into the scratch table that the report prints.
 * That order matters: the grouping compares each code only with the one before it.
 */
#include "results/listado_maternidad.h"

#include <QLineEdit>

#include "entry/engine/campos.h"
#include "entry/engine/edicion_campo.h"
#include "platform/base/error.h"
#include "platform/base/texto_es.h"
#include "platform/base/textos.h"
#include "platform/jet/dao.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "results/informes.h"
#include "results/limites_cod.h"
#include "results/listado_comun.h"
#include "shell/bases_datos.h"
#include "shell/colores.h"
#include "shell/consultas.h"
#include "shell/form_inicializar.h"
#include "shell/globales.h"

namespace vex {

namespace {

constexpr int kAncho = 400;
// The first year the dialog offers.
const QString kAnoInicial = QStringLiteral("2014");
const QString kRutina = QStringLiteral("ListadoMaternidad()");

bool EsIntro(int tecla) { return tecla == Qt::Key_Return || tecla == Qt::Key_Enter; }

// Trimmed surnames and name as "Apellido1 Apellido2, Nombre", cut or blank-padded to 50.
QString NombreLinea(const jet::Recordset& rs) {
  return (rs.Field("Apellido1").Texto().trimmed() + u' ' + rs.Field("Apellido2").Texto().trimmed() +
          QStringLiteral(", ") + rs.Field("Nombre").Texto().trimmed())
      .leftJustified(50, u' ', true);
}

// A date as the forms show it; empty for none.
QString Fecha(const jet::Valor& v, const QDate& sinFecha) {
  if (v.EsNulo() || v.AsDate() == sinFecha) return {};
  return FormatoFecha(v.AsDate(), u"dd-mm-yyyy");
}

// A text column of the scratch table, which takes no empty text.
QString Columna(const QString& texto) { return texto.isEmpty() ? QStringLiteral(" ") : texto; }

void Linea(jet::Recordset& lineas, const QString& codigo, const QString& alfa1, const QString& nombre,
           const QStringList& alfas) {
  lineas.AddNew();
  lineas.SetField("Codigo", codigo);
  lineas.SetField("Alfa1", Columna(alfa1));
  lineas.SetField("Nombre", Columna(nombre));
  // The list fills Alfa2 to Alfa5 in order. It may be shorter: value() gives an empty text past
  // its end, which Columna turns into a blank.
  for (int i = 0; i < 4; ++i) lineas.SetField(QStringLiteral("Alfa%1").arg(i + 2), Columna(alfas.value(i)));
  lineas.Update();
}

}  // namespace

// ---- The dialog ----

LimitesMat::LimitesMat(QWidget* padre)
    : SelectorCodigo(QStringLiteral("LimitesMat"), QString(), QStringLiteral("&Salir"), padre) {
  setWindowTitle(QStringLiteral("Seleccionar Contribuyentes ..."));
  CrearCampo(0, QRect(230, 14, 110, 22), QStringLiteral("Desde"));
  CrearCampo(1, QRect(230, 44, 110, 22), QStringLiteral("Hasta"));
  CrearCampo(2, QRect(230, 74, 60, 22), QStringLiteral("Año de nacimiento inicio búsqueda"));
  DefinirCampo(*this, 0, 0, QStringLiteral("Lim1"), QStringLiteral("A09  "), QStringLiteral("@"));
  DefinirCampo(*this, 0, 1, QStringLiteral("Lim2"), QStringLiteral("A09  "), QStringLiteral("@"));
  DefinirCampo(*this, 0, 2, QStringLiteral("AñoNacimiento"), QStringLiteral("n04  "), QStringLiteral("@"));
  Ajustar(kAncho, 110);
  FormInicializar(*this, 0, 0, true, true);
}

void LimitesMat::AlActivar() {
  FijarTexto(*Cmp(0), QString());
  // Each activation puts back the starting values, so a range typed earlier is not kept. With this
  // upper limit, filling in only the lower one leaves the range open towards the end.
  FijarTexto(*Cmp(1), QStringLiteral("ZZZZZZZZZ"));
  FijarTexto(*Cmp(2), kAnoInicial);
  for (int i : {0, 1, 2}) {
    FijarColorFondo(*Cmp(i), ColorTema5);
    FijarColorTexto(*Cmp(i), ColorTexto);
  }
}

QLineEdit* LimitesMat::CampoBusqueda() const { return Cmp(campoBusqueda_); }

QString LimitesMat::CodigoBusqueda() const { return Recortar(CampoBusqueda()->text()); }

void LimitesMat::Cmp_GotFocus(int i) {
  SelectorCodigo::Cmp_GotFocus(i);
  QLineEdit* c = Cmp(i);
  // The year is no code to look up, so the picture is hidden. campoBusqueda_ keeps the last limit
  // field, and the search never writes into the year.
  if (i == 2 || !c) {
    ImBrw()->hide();
    return;
  }
  campoBusqueda_ = i;
  MostrarBusquedaJunto(*ImBrw(), *c);
}

bool LimitesMat::Cmp_KeyDown(int i, int tecla, Qt::KeyboardModifiers estado) {
  if (EsIntro(tecla) && i == 2) {
    CmOp_Click(1);
    return true;
  }
  // After the copy the key still goes on to TeclaMoverFoco, as it does when the upper limit was
  // already filled in.
  if (EsIntro(tecla) && i == 0 && Recortar(Cmp(1)->text()).isEmpty()) FijarTexto(*Cmp(1), Recortar(Cmp(0)->text()));
  TeclaMoverFoco(*this, tecla, estado);
  return true;
}

bool LimitesMat::Cmp_KeyPress(int i, int caracter) {
  int c = caracter;
  FiltrarTeclaCampo(*Cmp(i), c);
  // An unchanged character is left to the field's own handling. A changed one is inserted here and
  // the key reported as handled, so the typed character does not appear as well; 0 means that
  // nothing is inserted.
  if (c == caracter) return false;
  if (c != 0) Cmp(i)->insert(QString(QChar(c)));
  return true;
}

bool LimitesMat::Validaciones() {
  // Both checks run before the message, so the user sees all the findings at once. Val gives 0 for
  // an empty year, which is refused like a typed 0.
  QString hallazgos;
  if (Recortar(Cmp(0)->text()).isEmpty() && Recortar(Cmp(1)->text()).isEmpty())
    hallazgos += QStringLiteral("- Se ha de informar algún límite.\n");
  if (Val(Cmp(2)->text()) == 0) hallazgos += QStringLiteral("- Se ha de informar el año de nacimiento.\n");
  if (hallazgos.isEmpty()) return true;
  MsgBox(QStringLiteral("Verificar los siguientes datos:\n\n") + hallazgos, mb::Informacion,
         QStringLiteral("Validaciones"));
  Cmp(0)->setFocus();
  return false;
}

void LimitesMat::Responder() {
  // The year goes last and unpadded; the reader splits this text at the commas, not by position.
  respuesta_ = LimiteRelleno(Cmp(0)->text()) + u',' + LimiteRelleno(Cmp(1)->text()) + u',' + Cmp(2)->text();
}

// Only the first letter counts, and an empty text or any letter but D and C falls to "Ambos".
QString FiliacionMaternidad(const QString& perceptor) {
  if (perceptor.startsWith(u'D')) return QStringLiteral("Declarante");
  if (perceptor.startsWith(u'C')) return QStringLiteral("Conyuge");
  return QStringLiteral("Ambos");
}

// ---- The listing ----

void ListadoMaternidad() {
  PunteroNormal();
  QString respuesta;
  {
    // The block destroys the dialog before the search starts; only its answer is kept, empty when
    // the dialog was left.
    LimitesMat dialogo;
    MostrarModal(dialogo);
    respuesta = dialogo.Respuesta().value_or(QString());
  }
  if (respuesta.isEmpty()) return;
  const QString inferior = Recortar(respuesta.section(u',', 0, 0));
  const QString superior = Recortar(respuesta.section(u',', 1, 1));
  const QString ano = respuesta.section(u',', 2);
  const int desde = int(Val(ano));
  PunteroEspera();

  // Declared outside the try block, so that the handlers can still use it and its clean-up runs
  // after them, on the early return too.
  TablaListado tabla(kRutina);
  try {
    if (!tabla.Preparar()) return;
    // A date of day 0 is no date.
    const QDate sinFecha(1899, 12, 30);
    // The query lets through every adopted member whatever the birth year, because the adoption
    // year is checked in the loop. For 2014 it takes births after 2013 plus all adoptions.
    jet::Recordset miembros = BDRenta.OpenRecordset(
        QStringLiteral("SELECT Codigo, Nif, Apellido1, Apellido2, Nombre, FechaAdopcion, FechaNacimiento, "
                       "Left(Perceptor, 1) AS Filiacion FROM MiembrosUF "
                       "WHERE Codigo >= ? AND Codigo <= ? AND FechaNacimiento Is Not Null AND FechaNacimiento <> ? "
                       "AND (Year(FechaNacimiento) > ? OR (FechaAdopcion Is Not Null AND FechaAdopcion <> ?)) "
                       "ORDER BY Codigo, Contador"),
        jet::dbOpenSnapshot, 0, {inferior, superior, sinFecha, desde - 1, sinFecha});
    if (miembros.Eof()) {
      miembros.Close();
      PunteroNormal();
      MsgBox(QStringLiteral("No existen registros entre los límites seleccionados."), mb::Informacion,
             QStringLiteral("Información"));
    } else {
      jet::Recordset lineas = BDTemporal.OpenRecordset(QStringLiteral("ResultadosDeclaraciones"), jet::dbOpenTable);
      QString anterior;
      bool primero = true;
      for (; !miembros.Eof(); miembros.MoveNext()) {
        const QString adopcion = Fecha(miembros.Field("FechaAdopcion"), sinFecha);
        // An adoption date decides in place of the birth date. With 2014 chosen, a child born in
        // 2010 is listed if adopted in 2015 and skipped if adopted in 2013.
        if (!adopcion.isEmpty() && miembros.Field("FechaAdopcion").AsDate().year() < desde) continue;
        const QString codigo = miembros.Field("Codigo").Texto();
        // primero makes the first listed member open a group even if its code is empty, like the
        // initial value of anterior.
        if (primero || codigo != anterior) {
          // The heading needs the taxpayer's own record; when it is not found the heading is left
          // out, but the members are still listed.
          if (SituarContribuyente(codigo)) {
            const auto& c = RsContribuyentes;
            Linea(lineas, codigo, codigo, NombreLinea(c),
                  {(c.Field("Domicilio").Texto().trimmed() + u' ' + c.Field("Numero").Texto().trimmed() +
                    QStringLiteral("   ") + c.Field("Poblacion").Texto().trimmed())
                       .leftJustified(50, u' ', true)});
          }
          // Remembered even when the taxpayer was not found, so the lookup is not repeated for
          // each further member of that code.
          anterior = codigo;
          primero = false;
        }
        // Member rows leave Alfa1 and Alfa2 blank, the columns where the heading row has the code
        // and the address.
        Linea(lineas, codigo, QString(), NombreLinea(miembros),
              {QString(), FiliacionMaternidad(miembros.Field("Filiacion").Texto()),
               Fecha(miembros.Field("FechaNacimiento"), sinFecha), adopcion});
      }
      // Both record sets are closed before the report opens its own over the same scratch table.
      lineas.Close();
      miembros.Close();

      Informe informe = InformeEdicion(QStringLiteral("RptRevisionMaternidad"));
      informe.FijarTexto(QLatin1String(Informe::kPagina), QStringLiteral("LbEjercicio"),
                         QStringLiteral(" A partir de ") + ano);
      ColorearListado(informe, 6);
      // Linea does not set Contador, so the order within a code, heading first, rests on the value
      // the table gives each new row.
      tabla.Mostrar(informe, QStringLiteral("select * from [ResultadosDeclaraciones] order by Codigo, Contador"));
    }
  } catch (const AbandonoListado&) {
  } catch (const Error& e) {
    // Only errors not yet reported get here; an abandoned step was reported by PasoListado and is
    // caught above without a second message.
    tabla.Fallo(e);
  }
}

}  // namespace vex
