/*
 * Recalculates presented returns and lists the compared items whose amount differs from the stored
 * earlier results. CmOp_Click starts OpInicio, which walks the earlier rows by code and person,
 * recalculates at the first usable row of a code and then compares each of its rows with the new
 * one in Resultados. CasillasRevision says which boxes are compared and in what order. The
 * differences go to a scratch table, printed when the walk is over. The calculation may move the
 * shared RsContribuyentes, so it is placed again after each run, before names are read.
 */
#include "results/listado_revision.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "calc/core/resultados.h"
#include "editions/edicion.h"
#include "platform/base/error.h"
#include "platform/jet/dao.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "results/informes.h"
#include "results/listado_comun.h"
#include "results/precalculo.h"
#include "shell/bases_datos.h"
#include "shell/consultas.h"
#include "shell/form_inicializar.h"

namespace vex {

namespace {

const QString kRutina = QStringLiteral("ErrorListadoRevisionRentas()");
const QString kLineas = QStringLiteral("ResultadosDeclaraciones");

// The code's state once its return has been produced.
bool Presentada(const QString& estado) { return estado.startsWith(u'2'); }

}  // namespace

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid. A suma of 0 means no second box, which is why box 0 cannot serve as one.
const std::vector<CasillaRevision>& CasillasRevision() {
  static const std::vector<CasillaRevision> casillas = {
      {5, 0, "Rendimientos del trabajo"},
      {12, 0, "Rendimientos capital mobiliario de Base General"},
      {13, 0, "Rendimientos capital mobiliario Base del Ahorro"},
      {6, 0, "Capital inmobiliario (imputación de rentas)"},
      {8, 0, "Capital inmobiliario (arrendadas)"},
      {17, 0, "Rendimientos de actividades en estimación directa"},
      {22, 0, "Rendimientos de actividades en modulos"},
      {121, 0, "Rendimientos de actividades agricolas, ganaderas"},
      {19, 0, "Atribución de rentas (mobiliario base general)"},
      {130, 0, "Atribución de rentas (mobiliario base ahorro)"},
      {35, 0, "Atribución de rentas (inmobiliario)"},
      {40, 0, "Atribución de rentas (actividades)"},
      {800, 0, "Atribución de rentas (ganancias patrimoniales)"},
      {791, 0, "Fondos de inversión (Ganancias)"},
      {792, 0, "Fondos de inversión (Pérdidas)"},
      {1919, 0, "Acciones negociadas (ganancias)"},
      {1920, 0, "Acciones negociadas (pérdidas)"},
      {1082, 0, "Transmision elementos patrimoniales (pérdidas)"},
      {1063, 0, "Transmision elementos patrimoniales (ganancias)"},
      {1064, 0, "Transmisiones patrimoniales bienes afectos"},
      {682, 0, "Planes de pensiones"},
      {683, 0, "Planes de pensiones favor del conyuge"},
      {684, 0, "Planes de pensiones minusvalidos"},
      {116, 0, "Planes de pensiones patrimonios protegidos"},
      {69, 1183, "Deducción por inversión en vivienda habitual"},
      {503, 0, "Deducción por alquiler de la vivienda habitual"},
      {835, 78, "Donativos a entidades Ley 49/2002"},
      {832, 833, "Donativos a fundaciones"},
      {72, 0, "Deducción inversiones interes cultural"},
      {82, 0, "Deducción rentas en Ceuta/Melilla"},
      {188, 0, "Deducciones autonómicas"},
      {85, 0, "Doble imposición internacional"},
      {97, 0, "Pagos a cuenta"},
      {496, 630, "Deducción por maternidad"},
      {2037, 2038, "Deducción por descendientes discapacitados"},
      {2046, 2047, "Deducción por ascendientes discapacitados"},
      {2056, 2057, "Deducción por familia numerosa"},
  };
  return casillas;
}

// calculo is kept by reference and must outlive the window. The labels, list and buttons are
// children of the dialog, which deletes them.
RevisionRentas::RevisionRentas(PuertoCalculo& calculo, QWidget* padre) : QDialog(padre), calculo_(calculo) {
  setObjectName(QStringLiteral("RevisionRentas"));
  setWindowTitle(QStringLiteral("Comprobación de declaraciones de renta presentadas"));
  const int ancho = 560;
  lbMsg_ = new QLabel(QStringLiteral("Pulse INICIO para comprobar si existen declaraciones de renta ya presentadas "
                                     "cuyo cálculo se ha visto modificado por la presente versión."),
                      this);
  lbMsg_->setObjectName(QStringLiteral("LbMsg"));
  lbMsg_->setWordWrap(true);
  lbMsg_->setGeometry(12, 12, ancho - 24, 44);
  auto* lb = new QLabel(QStringLiteral("Resultados del Análisis"), this);
  lb->setObjectName(QStringLiteral("Lb"));
  lb->setGeometry(12, 64, ancho - 24, 20);
  lsRes_ = new QListWidget(this);
  lsRes_->setObjectName(QStringLiteral("LsRes"));
  lsRes_->setGeometry(12, 86, ancho - 24, 160);
  const char* const textos[] = {"&Salir", "&Inicio", "&Guardar ..."};
  // Created in the order shown on screen, Inicio, Guardar, Salir, which is also Qt's default tab
  // order. With a width of 560 their left edges fall at 224, 332 and 440.
  for (int i : {1, 2, 0}) {
    auto* b = new QPushButton(QString::fromUtf8(textos[i]), this);
    b->setObjectName(QStringLiteral("CmOp_%1").arg(i));
    const int orden = i == 1 ? 0 : i == 2 ? 1 : 2;
    b->setGeometry(ancho - 12 - (3 - orden) * 108, 258, 100, 28);
    connect(b, &QPushButton::clicked, this, [this, i] { CmOp_Click(i); });
  }
  setFixedSize(ancho, 298);
  FormInicializar(*this, 0, 0, true, true);
}

// Finds the button by the object name given in the constructor, so the two must match; an index
// without a button gives null.
QPushButton* RevisionRentas::CmOp(int i) const { return findChild<QPushButton*>(QStringLiteral("CmOp_%1").arg(i)); }

// Salir and Inicio are disabled first, so that neither can be pressed while the re-check runs. An
// index other than 1 goes straight to accept().
void RevisionRentas::CmOp_Click(int i) {
  CmOp(0)->setEnabled(false);
  CmOp(1)->setEnabled(false);
  if (i == 1) OpInicio();
  accept();
}

void RevisionRentas::OpInicio() {
  PunteroEspera();
  // Outside the try, since the handler at the end reports through it.
  TablaListado tabla(kRutina);
  try {
    // The query below runs in BDTemporal but joins Contribuyentes, which belongs to BDGeneral; the
    // table is attached there unless it already is.
    if (!FicheroAtachado(QStringLiteral("Contribuyentes"), BDGeneral.Name(), BDTemporal))
      AtacharFichero(QStringLiteral("Contribuyentes"), QString(), BDGeneral.Name(), BDTemporal);
    const QString copia = QLatin1Char('[') + NombreResultadosVersion() + QLatin1Char(']');
    // The join keeps the rows whose taxpayer's state begins with "2". The order by code and person
    // is needed as well: the loop recalculates when the code changes, so scattered rows of one
    // code would be calculated repeatedly.
    const QString sql = QStringLiteral("SELECT ") + copia + QStringLiteral(".ClaveRenta, ") + copia +
                        QStringLiteral(".Persona, ") + copia + QStringLiteral(".Cantidad FROM ") + copia +
                        QStringLiteral(" INNER JOIN Contribuyentes ON (") + copia +
                        QStringLiteral(".ClaveRenta = Contribuyentes.Codigo and "
                                       "left(Contribuyentes.EstadoDeclaracionIRPF,1)='2') order by ") +
                        copia + QStringLiteral(".ClaveRenta, ") + copia + QStringLiteral(".Persona");
    jet::Recordset anteriores;
    PasoListado(kRutina, sql, [&] { anteriores = BDTemporal.OpenRecordset(sql, jet::dbOpenSnapshot); });
    if (anteriores.Eof()) {
      anteriores.Close();
      PunteroNormal();
      MsgBox(QStringLiteral("No existen ninguna declaración de renta con incidencias."), mb::Informacion,
             QStringLiteral("Información"));
      return;
    }
    // Comes before the loop, so a refusal here ends the run with nothing recalculated.
    if (!tabla.Preparar()) return;
    jet::Recordset lineas;
    PasoListado(kRutina, kLineas, [&] { lineas = BDTemporal.OpenRecordset(kLineas, jet::dbOpenTable); });
    lbMsg_->move(Pixeles(2000), lbMsg_->y());
    lbMsg_->adjustSize();

    // Writes one line; a null pointer leaves its field out. This is how follow-up lines omit the
    // tax number and name, and message lines omit the amounts.
    const auto linea = [&](const QString& codigo, const QString* nif, const QString* nombre, const QString& texto,
                           const Currency* anterior, const Currency* nuevo) {
      PasoListado(kRutina, kLineas, [&] {
        lineas.AddNew();
        lineas.SetField("Codigo", codigo);
        if (nif) lineas.SetField("Nif", nif->left(9));
        if (nombre) lineas.SetField("Nombre", nombre->left(50));
        lineas.SetField("Alfa1", texto);
        if (anterior) lineas.SetField("Importe1", *anterior);
        if (nuevo) lineas.SetField("Importe2", *nuevo);
        lineas.Update();
      });
    };
    QString ultimo;
    // calculado tells the first code from the initial empty ultimo. recalculada holds the outcome
    // for the current code across its rows, and incidencias records whether any line has been
    // written.
    bool calculado = false, recalculada = false, incidencias = false;
    for (; !anteriores.Eof(); anteriores.MoveNext()) {
      const jet::Valor cantidad = anteriores.Field("Cantidad");
      // Skipped before the code is examined, so a row without boxes does not trigger a
      // calculation; the code's next row with boxes does.
      if (cantidad.EsNulo()) continue;
      const QString codigo = anteriores.Field("ClaveRenta").Texto();
      const QString persona = anteriores.Field("Persona").Texto();
      const bool nuevoCodigo = !calculado || codigo != ultimo;
      bool existe = true;
      if (nuevoCodigo) {
        existe = SituarContribuyente(codigo);
        lbMsg_->setText(QStringLiteral("Analizando código de renta : ") + codigo);
        lbMsg_->adjustSize();
        // The loop does not return to the event loop between codes, so the label is painted at
        // once to show progress.
        repaint();
      }
      // ultimo is still the previous code here, so each row of a code that is not found or not
      // presented is looked up again.
      if (!existe || !Presentada(RsContribuyentes.Field("EstadoDeclaracionIRPF").Texto())) continue;
      if (nuevoCodigo) {
        ultimo = codigo;
        calculado = true;
        bool ok = false;
        // A standard exception counts as a failure of this code alone and the walk goes on with
        // the next.
        try {
          ok = calculo_.Calcular(codigo.trimmed()).ok;
        } catch (const std::exception&) {
        }
        recalculada = ok;
        // The run has its own record sets; the shared one is placed again for the names.
        SituarContribuyente(codigo);
        // A failed code gets its one line here, under the declarant "A ", at the row that started
        // the calculation. Its other rows then stop at the recalculada test.
        if (!ok) {
          incidencias = true;
          QString nif, nombre;
          PasoListado(kRutina, QStringLiteral("MiembrosUF"),
                      [&] { PersonaResultado(codigo, QStringLiteral("A "), {}, nif, nombre); });
          linea(codigo, &nif, &nombre, QStringLiteral("No se ha podido recalcular la declaración."), nullptr, nullptr);
        }
      }
      if (!recalculada) continue;
      const CasillasFila antes = CasillasDe(cantidad);
      // A row takes part when box 199 is positive both in the old image and in the new one;
      // otherwise its items are not compared.
      if (antes[199] <= Currency()) continue;
      jet::Recordset actual;
      PasoListado(kRutina, QStringLiteral("Resultados"), [&] {
        actual = BDTemporal.OpenRecordset(
            QStringLiteral("SELECT Cantidad FROM Resultados WHERE ClaveRenta = ? AND Persona = ?"),
            jet::dbOpenSnapshot, 0, {codigo, persona});
      });
      // The new calculation may have left no row for this code and person, and then there is
      // nothing to compare.
      if (actual.Eof()) continue;
      const CasillasFila ahora = CasillasDe(actual.Field("Cantidad"));
      actual.Close();
      if (ahora[199] <= Currency()) continue;
      bool primera = true;
      for (const CasillaRevision& c : CasillasRevision()) {
        // The two boxes are compared as a sum. If 69 and 1183 go from 300 and 200 to 250 and 250,
        // both sums are 500 and no line appears; at 300 and 260 the line shows 500 and 560.
        const Currency viejo = antes[c.casilla] + (c.suma ? antes[c.suma] : Currency());
        const Currency nuevo = ahora[c.casilla] + (c.suma ? ahora[c.suma] : Currency());
        if (viejo == nuevo) continue;
        incidencias = true;
        const QString descripcion = QString::fromUtf8(c.descripcion);
        // The person is looked up at the row's first difference, and that line alone carries the
        // tax number and name. Three changed items give one full line and two with just the code,
        // text and amounts.
        if (primera) {
          QString nif, nombre;
          PasoListado(kRutina, QStringLiteral("MiembrosUF"),
                      [&] { PersonaResultado(codigo.trimmed(), persona, antes, nif, nombre); });
          linea(codigo, &nif, &nombre, descripcion, &viejo, &nuevo);
          primera = false;
        } else {
          linea(codigo, nullptr, nullptr, descripcion, &viejo, &nuevo);
        }
      }
    }
    anteriores.Close();
    // Keeps the report from being empty. A failed calculation also sets incidencias, so this line
    // cannot appear beside one.
    if (!incidencias)
      linea(QStringLiteral(" "), nullptr, nullptr, QStringLiteral("Todas las declaraciones presentadas son correctas."),
            nullptr, nullptr);
    // Closed before the report reads the same table.
    lineas.Close();

    Informe informe = InformeEdicion(QStringLiteral("RptRevisionRentas"));
    informe.FijarTexto(QLatin1String(Informe::kPagina), QStringLiteral("LbEjercicio"),
                       QStringLiteral("Ejercicio ") + EdicionActual().Ejercicio());
    ColorearListado(informe, 5);
    tabla.Mostrar(informe, QStringLiteral("select * from [ResultadosDeclaraciones] order by codigo, contador"));
  } catch (const AbandonoListado&) {
  } catch (const Error& e) {
    tabla.Fallo(e);
  }
}

}  // namespace vex
