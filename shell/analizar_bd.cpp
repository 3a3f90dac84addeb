/*
 * Compares each of the user's two databases with its template, adds what is missing and lists the
 * differences, then repairs and compacts both files. OpAnalizar drives the run: AbrirBD fills
 * bases_, CompararMDBs works on each pair, CerrarBasesAnalisis lets the files go, and only then
 * does RepararCompactarBD take each path. The result list on screen is also the source of the
 * report, so whatever must reach the file has to pass through Linea, while Mensaje shows only
 * passing progress. Errors go through TratarError, and most steps are repeated while it answers
 * te::Reintentar.
 */
#include "shell/analizar_bd.h"

#include <QCoreApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <algorithm>

#include "platform/base/ansi.h"
#include "platform/base/error.h"
#include "platform/base/informe_errores.h"
#include "platform/base/texto_es.h"
#include "platform/ui/controles.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/colores.h"
#include "shell/configuracion.h"
#include "shell/crear_datos.h"
#include "shell/form_inicializar.h"
#include "shell/globales.h"
#include "shell/procesos.h"
#include "shell/reformatear.h"
#include "shell/reparar_bd.h"

namespace vex {

namespace {

const QString kVentana = QStringLiteral("AnalizarBD");
const QString kInformacion = QStringLiteral("Información");

// The progress callback is left empty, since CompararMDBs reports through Linea and Mensaje
// itself.
ContextoRutinas Contexto() { return {kVentana, true, {}, false}; }

QString Entre(const QString& nombre) { return u'[' + nombre + u']'; }

// The first difference between the template's indexes of a table and the user's; empty when
// they agree. Each index compared is shown through mensaje.
QString HallazgoIndices(const jet::TableDef& plantilla, const jet::TableDef& usuario, const QString& tabla,
                        const std::function<void(const QString&)>& mensaje) {
  const jet::Indexes& t = plantilla.Indexes();
  const jet::Indexes& u = usuario.Indexes();
  // The count goes first. Once it agrees, an index that only the user has shows up below as one of
  // the template's that is missing.
  if (t.Count() != u.Count())
    return QStringLiteral("La tabla '") + tabla + QStringLiteral("' del usuario tiene ") + QString::number(u.Count()) +
           QStringLiteral(" índice(s) y ha de tener ") + QString::number(t.Count()) + u'.';
  for (const jet::Index& ti : t) {
    mensaje(tabla + QStringLiteral(" - ") + ti.Name());
    // Indexes are paired by name, not by position, so a different order in the user's table is no
    // finding.
    const int k = IndiceIndice(usuario, ti.Name());
    if (k < 0)
      return QStringLiteral("El índice '") + ti.Name() + QStringLiteral("' no existe en la tabla '") + tabla +
             QStringLiteral("' del usuario.");
    const jet::Index& ui = u[k];
    // The field lists are compared as whole strings without regard to case; the same fields in
    // another order therefore count as a difference.
    if (ui.Fields().compare(ti.Fields(), Qt::CaseInsensitive) != 0)
      return QStringLiteral("Los campos que componen el índice '") + ti.Name() + QStringLiteral("' de la tabla '") +
             tabla + QStringLiteral("' del usuario son '") + ui.Fields() + QStringLiteral("' y estos deben de ser '") +
             ti.Fields() + QStringLiteral("'.");
    // The text stops before the closing quote of the table name, which each of the endings below
    // supplies.
    const QString tipo = QStringLiteral("El tipo de índice '") + ui.Name() + QStringLiteral("' de la tabla '") + tabla;
    if (ui.Primary() != ti.Primary())
      return tipo + (ti.Primary() ? QStringLiteral("' del usuario ha de ser 'Primary'.")
                                  : QStringLiteral("' del usuario no ha de ser 'Primary'."));
    if (ui.Unique() != ti.Unique())
      return tipo + (ti.Unique() ? QStringLiteral("' del usuario ha de ser 'Unique'.")
                                 : QStringLiteral("' del usuario no ha de ser 'Unique'."));
  }
  return {};
}

}  // namespace

// The reader of free space is kept for RepararCompactarBD, so a caller can pass another one in
// place of the real disk's.
AnalizarBD::AnalizarBD(QWidget* parent, LectorEspacioLibre espacioLibre)
    : QDialog(parent), espacioLibre_(std::move(espacioLibre)) {
  setObjectName(QStringLiteral("AnalizarBD"));
  setWindowTitle(QStringLiteral("Analizar"));
  setFixedSize(Pixeles(9600), Pixeles(6600));

  auto* marco = new Shape(this);
  marco->setObjectName(QStringLiteral("Shape1"));
  marco->setGeometry(Pixeles(120), Pixeles(120), width() - Pixeles(240), Pixeles(5600));
  marco->FijarColorBorde(ColorTexto);

  CrearEtiqueta(this, QStringLiteral("Lb_0"), QStringLiteral("Resultados del Análisis"),
                QRect(Pixeles(300), Pixeles(250), Pixeles(6000), Pixeles(300)));
  lsRes_ = new QListWidget(this);
  lsRes_->setObjectName(QStringLiteral("LsRes"));
  lsRes_->setGeometry(Pixeles(300), Pixeles(580), Pixeles(9000), Pixeles(4600));
  lbMsg_ = CrearEtiqueta(this, QStringLiteral("LbMsg"), QStringLiteral("Pulse INICIO para analizar las bases de datos"),
                         QRect(Pixeles(300), Pixeles(5300), Pixeles(9000), Pixeles(300)));

  guardar_ = new QPushButton(QStringLiteral("&Guardar ..."), this);
  guardar_->setObjectName(QStringLiteral("CmOp_2"));
  guardar_->setGeometry(Pixeles(3900), Pixeles(5900), Pixeles(1700), Pixeles(450));
  inicio_ = new QPushButton(QStringLiteral("&Inicio"), this);
  inicio_->setObjectName(QStringLiteral("CmOp_1"));
  inicio_->setGeometry(Pixeles(5750), Pixeles(5900), Pixeles(1700), Pixeles(450));
  salir_ = new QPushButton(QStringLiteral("&Salir"), this);
  salir_->setObjectName(QStringLiteral("CmOp_0"));
  salir_->setGeometry(Pixeles(7600), Pixeles(5900), Pixeles(1700), Pixeles(450));
  // Push buttons in a QDialog are auto-default, so without this Enter could press one of them, for
  // instance while the list has the focus.
  for (QPushButton* b : {guardar_, inicio_, salir_}) b->setAutoDefault(false);
  connect(guardar_, &QPushButton::clicked, this, &AnalizarBD::OpGuardarAnalisis);
  connect(inicio_, &QPushButton::clicked, this, [this] { OpAnalizar(true); });
  connect(salir_, &QPushButton::clicked, this, &QDialog::reject);

  FormInicializar(*this, 0, 0, false, false);
  FijarColorTexto(*lsRes_, ColorTexto);
}

// Covers a window destroyed without passing through done(); closing twice does no harm, as the
// slots are reset each time.
AnalizarBD::~AnalizarBD() { CerrarBasesAnalisis(); }

void AnalizarBD::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  if (activado_) return;
  activado_ = true;
  // SinAvisos is read here, so it must be set before the first showing. The unattended run is
  // deferred until the show event has ended, because it finishes by closing the dialog.
  if (SinAvisos)
    QTimer::singleShot(0, this, [this] { OpAnalizar(false); });
  else
    Aviso();
}

// F1 stops here; other keys must reach QDialog, which among other things closes the window on
// Escape.
void AnalizarBD::keyPressEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_F1) {
    AbrirAyuda();
    return;
  }
  QDialog::keyPressEvent(evento);
}

// accept(), reject() and the closing of the window all come through here, so the databases and the
// pointer are restored whichever way the dialog ends.
void AnalizarBD::done(int resultado) {
  CerrarBasesAnalisis();
  PunteroNormal();
  QDialog::done(resultado);
}

void AnalizarBD::Aviso() {
  MsgBox(QStringLiteral("\nIMPORTANTE !!!\n\n1. Para ejecutar sin problemas esta opción de menú se aconseja que nadie "
                        "esté utilizando las bases de datos de la aplicación. De esta forma se evitarán posibles "
                        "bloqueos y errores en la compartición de datos.\n\n2. Este proceso analizará las bases de "
                        "datos de la aplicación y revisará todos sus componentes: tablas, campos e índices.\n\n"),
         mb::Exclamacion, kInformacion);
}

bool AnalizarBD::ListasCoinciden(const QStringList& a, const QStringList& b, int cuenta) {
  // b is cut at its first empty entry. With a = {"uno", "dos"} and b = {"DOS", "", "uno"}, only
  // "DOS" is left: cuenta 2 gives true through "dos", and cuenta 1 gives false, as "uno" lies
  // beyond the cut.
  const qsizetype vacia = b.indexOf(QString());
  const QStringList validas = vacia < 0 ? b : b.mid(0, vacia);
  // The smaller of the two bounds keeps a cuenta larger than the list from reading past its end.
  for (qsizetype i = 0; i < std::min<qsizetype>(cuenta, a.size()); ++i)
    if (!a[i].isEmpty() && validas.contains(a[i], Qt::CaseInsensitive)) return true;
  return false;
}

QString AnalizarBD::RutaAnalisis() { return DirectorioTemporal() + QStringLiteral("ANALISIS.TXT"); }

void AnalizarBD::Linea(const QString& texto) {
  lsRes_->addItem(texto);
  // Selecting the new row makes the list scroll along with the run.
  lsRes_->setCurrentRow(lsRes_->count() - 1);
}

void AnalizarBD::Mensaje(const QString& texto) {
  lbMsg_->setText(texto);
  // The window is repainted as the run goes on; what the user types waits for the end.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Can be called at any time and more than once. A failing Close is passed over so that the
// remaining databases are still closed, and each slot goes back to an empty Database.
void AnalizarBD::CerrarBasesAnalisis() {
  for (jet::Database& db : bases_) {
    try {
      db.Close();
    } catch (const std::exception&) {
    }
    db = jet::Database();
  }
}

bool AnalizarBD::AbrirBD() {
  const QString plantillas = CarpetaEdicion() + u'_';
  // The order fixes the meaning of the indexes in bases_: OpAnalizar pairs 1 with 0 and 3 with 2,
  // template first.
  const struct {
    QString ruta;
    bool plantilla;
  } ficheros[4] = {{RutaBDGeneral(), false},
                   {plantillas + NombreBDGeneral, true},
                   {RutaBDRenta(), false},
                   {plantillas + IdAplicacion + QStringLiteral(".MDB"), true}};
  for (int i = 0; i < 4; ++i) {
    for (;;) {
      try {
        // The templates have no password and are never changed.
        bases_[size_t(i)] = ficheros[i].plantilla
                                ? EspacioBD().OpenDatabase(ficheros[i].ruta, false, true)
                                : EspacioBD().OpenDatabase(ficheros[i].ruta, true, false, ConexionBD());
        break;
      } catch (const std::exception& e) {
        if (TratarError(kVentana, QStringLiteral("AbrirBD%()"), ErrorDesde(e), ficheros[i].ruta) != te::Reintentar) {
          // Databases already opened in earlier turns are closed too, so a false result leaves
          // none of the four held.
          CerrarBasesAnalisis();
          return false;
        }
      }
    }
  }
  return true;
}

// Adds the bare column with the template's type, attributes and size; indexes are left to the
// comparison that follows the fields. False comes back only after the error was told and no retry
// was chosen.
bool AnalizarBD::AñadirCampo(jet::Database& usuario, const QString& tabla, const jet::Field& campo) {
  const QString sql = QStringLiteral("ALTER TABLE ") + Entre(tabla) + QStringLiteral(" ADD COLUMN ") + Entre(campo.Name()) +
                      u' ' + NombreTipoCampo(campo.Type(), campo.Attributes(), campo.Size()) + u';';
  for (;;) {
    try {
      usuario.Execute(sql);
      return true;
    } catch (const std::exception& e) {
      if (TratarError(kVentana, QStringLiteral("AñadirCampo%()"), ErrorDesde(e), tabla) != te::Reintentar) return false;
    }
  }
}

// The result counts findings, whether mended or not, and OpAnalizar takes anything above 0 as a
// reason to write the report. Only what the template has is looked for, so extra tables or fields
// of the user's are not mentioned.
int AnalizarBD::CompararMDBs(const jet::Database& plantilla, jet::Database& usuario) {
  int cuenta = 0;
  // The path as built: the file system tells cases apart.
  Linea(QStringLiteral("Base de Datos: ") + usuario.Name());
  Linea(QString());
  // A damaged page is no part of the definitions: SQLite's check finds it, and the repair that
  // follows the comparison rebuilds the file from what reads.
  Mensaje(QStringLiteral("Comprobando ... ") + usuario.Name());
  if (const QString dano = usuario.Integridad(false); !dano.isEmpty()) {
    Linea(QStringLiteral("- La base de datos está dañada (") + dano +
          QStringLiteral("): se reconstruirá con todo lo que se pueda leer."));
    ++cuenta;
  }
  const ContextoRutinas ctx = Contexto();
  jet::TableDefs plantillas;
  for (;;) {
    try {
      plantillas = plantilla.TableDefs();
      break;
    } catch (const std::exception& e) {
      // Giving up counts as one more finding, which keeps an unfinished comparison from passing
      // for a clean one.
      if (TratarError(kVentana, QStringLiteral("CompararMDBs%()"), ErrorDesde(e), plantilla.Name()) != te::Reintentar)
        return cuenta + 1;
    }
  }
  for (const jet::TableDef& t : plantillas) {
    // In DAO a table with attributes set is a system, hidden or linked one, for example; only
    // ordinary tables are compared.
    if (t.Attributes() != 0) continue;
    const QString tabla = t.Name();
    for (;;) {
      // Count and list length before this table, so that a retry can take back what the failed
      // attempt added to either.
      const int antes = cuenta;
      const int lineas = lsRes_->count();
      try {
        const int k = IndiceTabla(usuario, tabla);
        if (k < 0) {
          Linea(AñadirFichero(usuario, t, ctx, false)
                    ? QStringLiteral("- Se ha añadido la tabla '") + tabla + QStringLiteral("'.")
                    : QStringLiteral("- No existe la tabla '") + tabla + QStringLiteral("' y NO se ha podido añadir."));
          ++cuenta;
          // The table has just been made from the template or could not be made, so its fields and
          // indexes are not compared; the next table follows.
          break;
        }
        const QString nombreUsuario = usuario.TableDefs()[k].Name();
        for (const jet::Field& c : t.Fields()) {
          Mensaje(tabla + QStringLiteral(" - ") + c.Name());
          // Read again for each field, because AñadirCampo may have altered the table in the turn
          // before. It is held in a local so that the field reference taken below stays valid.
          const jet::TableDef u = usuario.TableDefs()[k];
          const int j = IndiceCampo(u, c.Name());
          if (j < 0) {
            Linea(AñadirCampo(usuario, nombreUsuario, c)
                      ? QStringLiteral("- Se ha añadido el campo '") + c.Name() + QStringLiteral("' en la tabla '") +
                            tabla + QStringLiteral("'.")
                      : QStringLiteral("- No existe el campo '") + c.Name() + QStringLiteral("' en la tabla '") + tabla +
                            QStringLiteral("' y NO se ha podido añadir."));
            ++cuenta;
            continue;
          }
          const jet::Field& f = u.Fields()[j];
          // A wrong type or size is only listed, not changed. The size is looked at just for text
          // fields whose type agrees: 40 where the template has 50 gives "tamaño=40" and one
          // finding.
          if (f.Type() != c.Type()) {
            Linea(QStringLiteral("- El tipo del campo '") + c.Name() + QStringLiteral("' de la tabla '") + tabla +
                  QStringLiteral("' NO es el correcto (tipo=") + QString::number(f.Type()) + QStringLiteral(")."));
            ++cuenta;
          } else if (c.Type() == jet::dbText && f.Size() != c.Size()) {
            Linea(QStringLiteral("- El tamaño del campo '") + c.Name() + QStringLiteral("' de la tabla '") + tabla +
                  QStringLiteral("' NO es el correcto (tamaño=") + QString::number(f.Size()) + QStringLiteral(")."));
            ++cuenta;
          }
        }
        // Checked after the fields, since an index can only be restored once the columns it is
        // made of exist.
        const QString hallazgo = HallazgoIndices(t, usuario.TableDefs()[k], tabla, [this](const QString& m) { Mensaje(m); });
        if (!hallazgo.isEmpty()) {
          Linea(QStringLiteral("- ") + hallazgo);
          // HallazgoIndices stops at the first difference, but AñadirIndices receives the whole
          // template table; the table adds one finding however many indexes differ.
          Linea(AñadirIndices(usuario, t, ctx)
                    ? QStringLiteral("- Se han restaurado los índices de la tabla '") + tabla + QStringLiteral("'.")
                    : QStringLiteral("- NO se han podido restaurar los índices de la tabla '") + tabla +
                          QStringLiteral("'."));
          ++cuenta;
        }
        break;
      } catch (const std::exception& e) {
        const int respuesta = TratarError(kVentana, QStringLiteral("CompararMDBs%()"), ErrorDesde(e), tabla);
        if (respuesta != te::Reintentar) return cuenta + 1;
        // The table is compared again from the start.
        cuenta = antes;
        while (lsRes_->count() > lineas) delete lsRes_->takeItem(lsRes_->count() - 1);
      }
    }
  }
  // The line appears only when the count is still 0 after all the tables; a comparison given up
  // has returned before this point.
  if (cuenta == 0) Linea(QStringLiteral("- No se ha detectado ninguna anomalía en esta base de datos."));
  Linea(QString());
  return cuenta;
}

QString AnalizarBD::RepararCompactarBD(const QString& ruta, const QString& conexion) {
  QString unidad;
  // Lack of room is told in a message and gives an empty text, the same as a sound database, so
  // OpAnalizar goes on to the next file without counting a finding.
  if (!EspacioParaCompactar(ruta, &unidad, espacioLibre_)) {
    lbMsg_->clear();
    PunteroNormal();
    MsgBox(QStringLiteral("En la unidad '") + unidad +
               QStringLiteral("' no hay espacio suficiente para realizar los procesos de reparación y compactación de "
                              "las bases de datos. Estos dos procesos no se realizarán."),
           mb::OK, kInformacion);
    return {};
  }
  Mensaje(QStringLiteral("Reparando ... ") + ruta);
  // The callback changes the progress line from repairing to compacting while RepararCompactar is
  // still at work.
  return TextoReparacion(
      ruta, RepararCompactar(ruta, conexion, [this, &ruta] { Mensaje(QStringLiteral("Compactando ... ") + ruta); }));
}

void AnalizarBD::OpAnalizar(bool mensajeFinal) {
  PunteroEspera();
  // The window stays open when the databases cannot be opened, with the button still enabled for
  // another try.
  if (!AbrirBD()) {
    PunteroNormal();
    return;
  }
  inicio_->setEnabled(false);
  lbMsg_->clear();
  lsRes_->clear();
  guardar_->hide();
  // Both comparisons finish before any repair, because the second step needs the files closed.
  const int general = CompararMDBs(bases_[1], bases_[0]);
  const int renta = CompararMDBs(bases_[3], bases_[2]);
  bool limpio = general <= 0 && renta <= 0;
  // The user's databases were opened exclusively; they must be let go before the repair and
  // compaction can work on the files.
  CerrarBasesAnalisis();
  QStringList reparaciones;
  for (const QString& ruta : {RutaBDGeneral(), RutaBDRenta()}) {
    for (;;) {
      try {
        // What a rebuild could not bring back goes into the list, and so into the report.
        const QString reparacion = RepararCompactarBD(ruta, ConexionBD());
        if (!reparacion.isEmpty()) {
          // Blank lines are dropped and a dash is put before the others, unless they start with
          // "-" or "/": "a", an empty line and "- b" become "- a" and "- b".
          for (const QString& l : reparacion.split(u'\n'))
            if (!l.isEmpty()) Linea(l.startsWith(u'-') || l.startsWith(u'/') ? l : QStringLiteral("- ") + l);
          Linea(QString());
          reparaciones << reparacion;
          // A repair with something to tell makes the run count as one with findings even if both
          // comparisons gave 0, so the report is written.
          limpio = false;
        }
        break;
      } catch (const std::exception& e) {
        // Giving up on a repair ends the run without final message, report or closing; the list
        // stays on screen and the button is enabled again.
        if (TratarError(kVentana, QStringLiteral("OpAnalizar()"), ErrorDesde(e), ruta) != te::Reintentar) {
          lbMsg_->clear();
          PunteroNormal();
          inicio_->setEnabled(true);
          return;
        }
      }
    }
  }
  lbMsg_->clear();
  PunteroNormal();
  inicio_->setEnabled(true);
  if (lsRes_->count() > 0) lsRes_->setCurrentRow(0);
  lsRes_->setFocus();
  if (mensajeFinal)
    MsgBox(QStringLiteral("Final del análisis.") + (reparaciones.isEmpty() ? QString() : "\n\n" + reparaciones.join("\n\n")),
           mb::OK, limpio ? kInformacion : QStringLiteral("Observación"));
  // The report is written before accept() closes the window, as it is made from the rows of the
  // list.
  if (!limpio) OpGuardarAnalisis();
  accept();
}

void AnalizarBD::OpGuardarAnalisis() {
  lsRes_->setFocus();
  const QString ruta = RutaAnalisis();
  // The 44 dashes are as long as the heading they underline.
  QStringList lineas = {QStringLiteral("Fichero: ") + ruta,
                        QStringLiteral("Fecha:   ") + FormatoFecha(QDate::currentDate(), u"dd-mm-yyyy"),
                        QStringLiteral(" "),
                        QStringLiteral(" "),
                        QStringLiteral("RESULTADO DEL ANALISIS DE LAS BASES DE DATOS"),
                        QString(44, u'-'),
                        QStringLiteral(" ")};
  for (int i = 0; i < lsRes_->count(); ++i) lineas << lsRes_->item(i)->text();
  for (;;) {
    // Written whole under a temporary name and then renamed over the report.
    QSaveFile f(ruta);
    // The conditions run in order, so nothing is written to a file that did not open and nothing
    // is committed after a failed write. Without a commit, QSaveFile leaves an earlier report as
    // it was.
    if (f.open(QIODevice::WriteOnly) && f.write(AAnsi(lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))) >= 0 &&
        f.commit())
      return;
    // Whichever of the three steps failed, it is told as a path access error; a retry starts over
    // with a new QSaveFile.
    if (TratarError(kVentana, QStringLiteral("OpGuardarAnalisis()"), Error(err::ErrorAccesoRuta, {}, ruta), ruta) !=
        te::Reintentar)
      return;
  }
}

}  // namespace vex
