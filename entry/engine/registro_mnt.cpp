#include "entry/engine/registro_mnt.h"

#include <QApplication>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "entry/engine/campos.h"
#include "entry/engine/estado_mnt.h"
#include "entry/engine/entrada_abierta.h"
#include "entry/engine/formulario_mnt.h"
#include "entry/engine/validacion.h"
#include "platform/jet/dao.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/errores.h"

namespace vex {

namespace {

const QString kModulo = QStringLiteral("Rutinas de Mantenimiento");

// Thrown by a step whose failure was not retried: the save is abandoned.
struct Abandono {};

bool Ignorable(int numero) {
  return numero == err::LlamadaNoValida || numero == 340 || numero == jet::err::CampoNoEncontrado ||
         numero == jet::err::ElementoNoEncontrado || numero == jet::err::LongitudCero;
}

// The form's own work after a row has been written into its fields; errors ignored.
void MostrarExtras(QWidget& f, jet::Recordset& rs) {
  auto* m = qobject_cast<FormularioMnt*>(&f);
  if (!m) return;
  try {
    m->MostrarExtra(rs);
  } catch (const std::exception&) {
  }
}

// The row as the form last read it (shown, or stored by a save): its bookmark and every
// column's value, nothing where a column could not be read. A save compares it with the row as
// it is stored when the save runs.
struct FilaLeida {
  QByteArray marcador;
  QStringList columnas;
  std::vector<std::optional<jet::Valor>> valores;
};

}  // namespace
}  // namespace vex

Q_DECLARE_METATYPE(std::shared_ptr<const vex::FilaLeida>)

namespace vex {
namespace {

constexpr char kPropFilaLeida[] = "FilaLeida";

// The current row's values as they are read now; nothing without a current row.
std::shared_ptr<const FilaLeida> LeerFila(const jet::Recordset& rs) {
  auto fila = std::make_shared<FilaLeida>();
  try {
    fila->marcador = rs.Bookmark();
    const jet::Fields& campos = rs.Fields();
    for (int i = 0; i < campos.Count(); ++i) {
      fila->columnas << campos[i].Name();
      try {
        fila->valores.emplace_back(rs.Field(i));
      } catch (const std::exception&) {
        fila->valores.emplace_back(std::nullopt);
      }
    }
  } catch (const std::exception&) {
    return nullptr;
  }
  return fila;
}

void RecordarFila(QWidget& f, const jet::Recordset& rs) {
  f.setProperty(kPropFilaLeida, QVariant::fromValue(LeerFila(rs)));
}

// The row the form read, when it is the record set's current row.
std::shared_ptr<const FilaLeida> FilaLeidaDe(const QWidget& f, const jet::Recordset& rs) {
  const auto fila = f.property(kPropFilaLeida).value<std::shared_ptr<const FilaLeida>>();
  if (!fila) return nullptr;
  try {
    const jet::Fields& campos = rs.Fields();
    if (fila->columnas.size() != campos.Count() || fila->marcador != rs.Bookmark()) return nullptr;
    for (int i = 0; i < campos.Count(); ++i)
      if (fila->columnas[i] != campos[i].Name()) return nullptr;
  } catch (const std::exception&) {
    return nullptr;
  }
  return fila;
}

// Reads the current row again, as it is stored now. Without a row read by the form, a row that
// cannot be read is left as it was; with one, true when the row is gone: deleted, or another
// row (another code or counter) in its place.
bool ReleerFila(jet::Recordset& rs, const FilaLeida* leida) {
  try {
    rs.SetBookmark(rs.Bookmark());
  } catch (const std::exception& e) {
    if (!leida) return false;
    const int n = ErrorDesde(e).numero();
    if (n == jet::err::MarcadorNoValido || n == jet::err::RegistroEliminado) return true;
    throw;
  }
  if (!leida) return false;
  for (const char* clave : {"Codigo", "Contador"}) {
    const int i = rs.Fields().IndexOf(QString::fromLatin1(clave));
    if (i >= 0 && leida->valores[size_t(i)] && !(rs.Field(i) == *leida->valores[size_t(i)])) return true;
  }
  return false;
}

// What a save does with a field.
enum class Destino {
  Grabar,  // changed by the user, left as read over a column nobody changed since (written back
           // as shown, a list field's whole code string for instance), or not known: written
  Dejar,   // left as read over a column another program changed since: not written
  Choque,  // changed by the user, and its column by another program to another value
};

// A field's destination; ahora: the stored value's display text when it is left and shows
// otherwise than the field.
Destino DestinoCampo(const QLineEdit& c, const jet::Recordset& rs, const FilaLeida* leida, std::optional<QString>& ahora) {
  const QString columna = DataFieldCampo(c);
  const int i = columna.isEmpty() ? -1 : rs.Fields().IndexOf(columna);
  if (!leida || i < 0 || !leida->valores[size_t(i)]) return Destino::Grabar;
  const QString tag = TagCampo(c);
  const jet::Valor& antes = *leida->valores[size_t(i)];
  const jet::Valor guardado = rs.Field(i);
  const QString mostrado = TextoFormateado(tag, c.text(), true);
  const QString leido = TextoFormateado(tag, TextoPresentado(tag, antes), true);
  if (mostrado == leido) {
    if (guardado == antes) return Destino::Grabar;
    const QString t = TextoPresentado(tag, guardado);
    if (TextoFormateado(tag, t, true) != leido) ahora = t;
    return Destino::Dejar;
  }
  if (guardado == antes || TextoFormateado(tag, TextoPresentado(tag, guardado), true) == mostrado) return Destino::Grabar;
  return Destino::Choque;
}

// How the record is named to the user: the taxpayer on the register form, else the form's
// caption (without its record count) and the taxpayer's code.
QString NombreRegistro(const QWidget& f) {
  QString codigo;
  if (const auto fila = f.property(kPropFilaLeida).value<std::shared_ptr<const FilaLeida>>()) {
    const qsizetype i = fila->columnas.indexOf(QStringLiteral("Codigo"));
    if (i >= 0 && fila->valores[size_t(i)]) codigo = fila->valores[size_t(i)]->Texto().trimmed();
  }
  if (codigo.isEmpty())
    if (const PuertoMnt* puerto = PuertoDeVentana(f)) codigo = CodigoEntrada(*puerto).trimmed();
  if (f.objectName() == QLatin1String("EntradaDatos")) return QStringLiteral("el contribuyente ") + codigo;
  QString titulo = f.windowTitle();
  for (const QString& corte : {QStringLiteral(" - Registros"), QStringLiteral(" (")})
    if (const qsizetype p = titulo.indexOf(corte); p >= 0) titulo.truncate(p);
  titulo = titulo.trimmed();
  return (titulo.isEmpty() ? QStringLiteral("el registro") : QStringLiteral("el registro de ") + titulo) +
         QStringLiteral(" del contribuyente ") + codigo;
}

bool ColumnaNumerica(int tipo) {
  return tipo == jet::dbBoolean || tipo == jet::dbByte || tipo == jet::dbInteger || tipo == jet::dbLong ||
         tipo == jet::dbCurrency || tipo == jet::dbSingle || tipo == jet::dbDouble;
}

// The row's update. The tables' text columns refuse zero-length texts, which the engine checks
// when the row is written, not when a column is assigned: a list field whose text matches no
// item, for instance, stores an empty code. Such a column gets the single blank that the
// neutral values give text columns, rather than the whole row being lost.
void Actualizar(jet::Recordset& rs) {
  try {
    rs.Update();
    return;
  } catch (const std::exception& e) {
    if (ErrorDesde(e).numero() != jet::err::LongitudCero) throw;
  }
  const jet::Fields& campos = rs.Fields();
  for (int i = 0; i < campos.Count(); ++i) {
    const int tipo = campos[i].Type();
    if (tipo != jet::dbText && tipo != jet::dbMemo) continue;
    const jet::Valor v = rs.Field(i);
    if (!v.EsNulo() && v.Texto().isEmpty()) rs.SetField(i, QStringLiteral(" "));
  }
  rs.Update();
}

}  // namespace

void PasosGrabar::Paso(const std::function<void()>& sentencia) {
  for (;;) {
    int r;
    try {
      sentencia();
      return;
    } catch (const std::exception& e) {
      const Error error = ErrorDesde(e);
      if (Ignorable(error.numero())) return;
      r = TratarError(kModulo, QStringLiteral("RegGrabar%()"), error, tabla_);
    }
    if (r != te::Reintentar) throw Abandono{};
  }
}

void PasosGrabar::Asignar(jet::Recordset& rs, const QString& columna, const jet::Valor& valor) {
  Paso([&] { rs.SetField(columna, valor); });
}

QString TablaDeFormulario(const QWidget& formulario) {
  return formulario.objectName() == QLatin1String("EntradaDatos") ? QStringLiteral("Contribuyentes") : QString();
}

void RegMostrar(QWidget& f, jet::Recordset& rs) {
  FijarTagDe(f, QStringLiteral("LbVEX"), QStringLiteral("0"));
  const jet::Fields* campos = nullptr;
  try {
    campos = &rs.Fields();
  } catch (const std::exception&) {
  }
  for (int i = 0; campos && i <= kUltimoCmp; ++i) {
    QLineEdit* c = vex::Cmp(f, i);
    if (!c) continue;
    const QString columna = c->property("DataField").toString();
    const int posicion = campos->IndexOf(columna);
    if (columna.isEmpty() || posicion < 0) continue;
    try {
      const jet::Valor valor = rs.Field(columna);
      CampoFormatear(*c, valor);
    } catch (const std::exception& e) {
      // What the column holds is not known (the row read has no value for it): the field is
      // stored as it is.
      const int n = ErrorDesde(e).numero();
      if (n != jet::err::CambioSimultaneo && n != 440) continue;
      const int tipo = (*campos)[posicion].Type();
      if (ColumnaNumerica(tipo)) FijarTexto(*c, QStringLiteral("0"));
      else if (tipo == jet::dbText || tipo == jet::dbMemo) FijarTexto(*c, QStringLiteral(" "));
    }
  }
  FijarTagDe(f, QStringLiteral("LbVEX"), QStringLiteral("1"));
  RecordarFila(f, rs);
  if (QWidget* aeat = ControlDe(f, QStringLiteral("LbManAeat"))) {
    bool importado = false;
    try {
      const jet::Valor v = rs.Field(QStringLiteral("AEAT"));
      importado = !v.EsNulo() && v.AsDouble() != 0;
    } catch (const std::exception&) {
    }
    aeat->setVisible(importado);
  }
  MostrarExtras(f, rs);
}

bool RegGrabar(QWidget& f, jet::Recordset& rs) {
  if (!rs.IsOpen() || rs.RecordCount() == 0) return true;
  if (!RegValidar(f, 0)) return false;
  PunteroEspera();
  jet::Workspace& ws = EspacioBD();
  PasosGrabar pasos(TablaDeFormulario(f));
  const std::shared_ptr<const FilaLeida> leida = FilaLeidaDe(f, rs);
  bool enTransaccion = false;
  // Why the row is not written: another program changed what the user changed, or deleted it.
  std::optional<EstadoFila> ajena;
  // Fields another program wrote meanwhile, and the stored value they show once saved.
  std::vector<std::pair<QLineEdit*, QString>> masNuevos;
  // A derived column given back what is stored now: the form's extras show the row again.
  bool restaurada = false;
  auto deshacer = [&] {
    try {
      if (rs.EditMode() != jet::dbEditNone) rs.CancelUpdate();
    } catch (const std::exception&) {
    }
    try {
      if (enTransaccion) ws.Rollback();
    } catch (const std::exception&) {
    }
    enTransaccion = false;
    PunteroNormal();
  };
  try {
    pasos.Paso([&] {
      ws.BeginTrans();
      enTransaccion = true;
    });
    pasos.Paso([&] {
      if (ReleerFila(rs, leida.get())) ajena = EstadoFila::Eliminada;
    });
    // The fields to write, and the columns that some field shows, decided before anything is
    // written.
    std::vector<QLineEdit*> aGrabar;
    std::vector<bool> deCampo;
    pasos.Paso([&] { deCampo.assign(size_t(rs.Fields().Count()), false); });
    for (int i = 0; i <= kUltimoCmp && !ajena; ++i)
      if (QLineEdit* c = vex::Cmp(f, i)) pasos.Paso([&] {
          const int columna = DataFieldCampo(*c).isEmpty() ? -1 : rs.Fields().IndexOf(DataFieldCampo(*c));
          if (columna >= 0 && size_t(columna) < deCampo.size()) deCampo[size_t(columna)] = true;
          std::optional<QString> ahora;
          switch (DestinoCampo(*c, rs, leida.get(), ahora)) {
            case Destino::Grabar: aGrabar.push_back(c); break;
            case Destino::Dejar:
              if (ahora) masNuevos.emplace_back(c, *ahora);
              break;
            case Destino::Choque: ajena = EstadoFila::Cambiada; break;
          }
        });
    if (ajena) {
      deshacer();
      AvisarFilaAjena(f, *ajena, false);
      return false;
    }
    const std::shared_ptr<const FilaLeida> guardada = leida ? LeerFila(rs) : nullptr;
    pasos.Paso([&] { rs.Edit(); });
    bool aviso = true;
    for (QLineEdit* c : aGrabar) pasos.Paso([&] { CampoToFichero(*c, rs, aviso); });
    if (auto* m = qobject_cast<FormularioMnt*>(&f)) m->GrabarDerivados(rs, pasos);
    // A column no field shows that the save would write as it was read keeps what another
    // program stored in it since (a check box of the register's applications, for instance).
    if (leida && guardada)
      for (size_t i = 0; i < deCampo.size() && i < leida->valores.size(); ++i) {
        const std::optional<jet::Valor>& antes = leida->valores[i];
        const std::optional<jet::Valor>& ahora = guardada->valores[i];
        if (deCampo[i] || !antes || !ahora || *ahora == *antes) continue;
        pasos.Paso([&] {
          if (rs.Field(int(i)) == *antes) {
            rs.SetField(int(i), *ahora);
            restaurada = true;
          }
        });
      }
    pasos.Paso([&] { IniCamposEdicion(rs); });
    pasos.Paso([&] { Actualizar(rs); });
    pasos.Paso([&] {
      ws.CommitTrans();
      enTransaccion = false;
    });
  } catch (const Abandono&) {
    deshacer();
    return false;
  }
  MarcarModificado(f, false);
  f.setProperty(kPropRegistroGrabado, true);
  f.setProperty(kPropFilaNueva, QVariant());
  if (!masNuevos.empty()) FijarTagDe(f, QStringLiteral("LbVEX"), QStringLiteral("0"));
  for (const auto& [c, ahora] : masNuevos) {
    FijarTexto(*c, ahora);
    if (c->hasFocus()) {
      // Being edited: its edit format, and the value that leaving it unchanged finds.
      AplicarFormatoCmp(*c, false);
      FijarTagDe(f, QStringLiteral("LbOp_0"), c->text());
    }
  }
  if (!masNuevos.empty()) FijarTagDe(f, QStringLiteral("LbVEX"), QStringLiteral("1"));
  RecordarFila(f, rs);
  if (restaurada) MostrarExtras(f, rs);
  EnfocarUltimoCampo(f);
  PunteroNormal();
  return true;
}

EstadoFila EstadoFilaLeida(QWidget& f, jet::Recordset& rs) {
  const std::shared_ptr<const FilaLeida> leida = FilaLeidaDe(f, rs);
  if (!leida) return EstadoFila::Igual;
  if (ReleerFila(rs, leida.get())) return EstadoFila::Eliminada;
  for (size_t i = 0; i < leida->valores.size(); ++i)
    if (leida->valores[i] && !(rs.Field(int(i)) == *leida->valores[i])) return EstadoFila::Cambiada;
  return EstadoFila::Igual;
}

void AvisarFilaAjena(QWidget& f, EstadoFila estado, bool eliminar) {
  if (estado == EstadoFila::Igual) return;
  const QString registro = NombreRegistro(f);
  const QString despues = QStringLiteral(" después de que se leyera en esta pantalla.");
  PunteroNormal();
  if (eliminar && estado == EstadoFila::Eliminada) {
    MsgBox(QStringLiteral("Otro usuario ya había eliminado ") + registro + QLatin1Char('.'), mb::Informacion,
           QStringLiteral("Eliminar"));
  } else if (eliminar) {
    MsgBox(QStringLiteral("Otro usuario ha modificado ") + registro + despues +
               QStringLiteral("\n\nNo se ha eliminado: se muestran sus datos actuales."),
           mb::Exclamacion, QStringLiteral("Eliminar"));
  } else {
    QString texto = (estado == EstadoFila::Eliminada ? QStringLiteral("Otro usuario ha eliminado ")
                                                     : QStringLiteral("Otro usuario ha modificado ")) +
                    registro + despues + QStringLiteral("\n\nNo se ha grabado nada: sus cambios siguen en pantalla.");
    if (estado == EstadoFila::Cambiada)
      texto += QStringLiteral("\nPara ver los datos actuales salga sin grabar y vuelva a entrar.");
    MsgBox(texto, mb::Exclamacion, QStringLiteral("Grabar"));
  }
}

void RegMostrarGuardado(QWidget& f, jet::Recordset& rs) {
  try {
    if (!rs.IsOpen() || rs.RecordCount() == 0 || RegistroModificado(f)) return;
  } catch (const std::exception&) {
    return;
  }
  ReleerFila(rs, nullptr);
  RegMostrar(f, rs);
  // The focused field is being edited: its edit format, and the value it is left unchanged at.
  if (auto* c = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      c && IndiceCampo(*c) >= 0 && c->window() == f.window()) {
    AplicarFormatoCmp(*c, false);
    FijarTagDe(f, QStringLiteral("LbOp_0"), c->text());
  }
}

bool GrabarAntesDeSalir(QWidget& f, jet::Recordset& rs) {
  PunteroNormal();
  if (!rs.IsOpen() || rs.RecordCount() == 0 || !RegistroModificado(f)) return false;
  switch (MsgBox(QStringLiteral("¿ Grabar antes de Salir ?"), mb::SiNoCancelar | mb::Pregunta, QStringLiteral("Salir"))) {
    case rb::Si: return !RegGrabar(f, rs);
    case rb::No:
      QuitarFilaNueva(f, rs);
      return false;
    default: return true;
  }
}

void RecordarFilaNueva(QWidget& f, const jet::Recordset& rs) {
  try {
    f.setProperty(kPropFilaNueva, qlonglong(rs.Field(QStringLiteral("Contador")).AsLong()));
  } catch (const std::exception&) {
    // A table without a counter cannot tell its new row from the others: it is kept.
    f.setProperty(kPropFilaNueva, QVariant());
  }
}

void QuitarFilaNueva(QWidget& f, jet::Recordset& rs) {
  const QVariant nueva = f.property(kPropFilaNueva);
  f.setProperty(kPropFilaNueva, QVariant());
  if (!nueva.isValid()) return;
  try {
    if (!rs.IsOpen() || rs.RecordCount() == 0 || rs.Field(QStringLiteral("Contador")).AsLong() != nueva.toLongLong())
      return;
    jet::Transaccion transaccion(EspacioBD());
    rs.Delete();
    transaccion.Confirmar();
  } catch (const std::exception& e) {
    TratarError(kModulo, QStringLiteral("QuitarFilaNueva"), ErrorDesde(e));
  }
}

}  // namespace vex
