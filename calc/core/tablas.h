#pragma once
// Small pieces the steps of a pass share over the run's record sets.
#include <QHash>
#include <QStringList>
#include <QString>
#include <QVariant>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "calc/core/fila.h"
#include "platform/jet/dao.h"

namespace vex {

struct Calculo;
struct RegistroLeido;  // calc/core/contribuyente.cpp

// Box and amount pairs of an auxiliary sheet row.
inline constexpr int kParesHoja = 100;

// The record set is open and stands on a row.
bool TieneFilaActual(const jet::Recordset& rs);

// A column of the current row of a table's record set, by a literal name, as rs.Field(name)
// gives it: the place it was found at is remembered and checked again on every use (a table
// has no two columns of one name), so that a reader of the same table's row pass after pass
// does not search its columns each time.
jet::Valor ColumnaDe(const jet::Recordset& rs, const char* nombre);

// Positions RsMiembrosUF on the code's spouse row; False when there is none.
bool SituarConyuge(Calculo& c, const QString& codigo);
// A column of the spouse row RsMiembrosUF stands on, by a literal name, as ColumnaDe gives it:
// a run's later passes of a taxpayer take it as his first pass read it.
jet::Valor ColumnaConyuge(Calculo& c, const char* nombre);

// The current row of a record set, as the readers take it.
class FilaRecordset : public FilaDatos {
 public:
  explicit FilaRecordset(const jet::Recordset& rs) : rs_(rs) {}
  QVariant Valor(const QString& campo) const override;

 private:
  const jet::Recordset& rs_;
};

// The rows of a record set from where it stands to its end, every column read, so that they can
// be handed to the readers again without the database. A row answers as the record set's current
// row would: the same values, and error 3265 for a column it lacks.
class FilasLeidas {
 public:
  FilasLeidas() = default;  // no rows
  explicit FilasLeidas(jet::Recordset& rs);
  int Cuantas() const { return int(filas_.size()); }
  const FilaDatos& Fila(int i) const { return filas_[std::size_t(i)]; }

  struct Columnas;
  // A table a run reads in groups and its columns, with the readers' marks on those they ask
  // for (kept with the list of columns, so for every run over the same columns). Once some are
  // marked the groups read only those (most tables have some 200 columns, of which a row's
  // readers ask for a few tens); a row asked for a column the table has and the reading left out
  // reads itself whole again by its key (Codigo, Contador), and the column is read from then on.
  struct Seleccion {
    jet::Database db;
    QString tabla;  // "[name]"
    std::shared_ptr<const Columnas> todas;
  };

  // The rows of a record set ordered by its column `codigo` first, from where it stands to its
  // end, split into the runs of rows whose codes compare equal, each with its first row's code,
  // into `tramos`: those of the codes `quiere` takes; the others are passed over, and after
  // `ajenas` of their rows (none: -1) the reading stops and gives false.
  // With a selection the rows tell it the columns asked for, or read themselves whole.
  static bool PorCodigo(jet::Recordset& rs, const QString& codigo, const std::shared_ptr<Seleccion>& seleccion,
                        std::vector<std::pair<QString, std::shared_ptr<const FilasLeidas>>>& tramos,
                        const std::function<bool(const QString&)>& quiere, int ajenas);

  struct Columnas {
    std::uint64_t numero = 0;  // which list a key's remembered position belongs to; never reused
    std::vector<QString> nombres;
    QHash<QString, int> posicion;  // by the name as spelt; other spellings are looked up by the collation
    int Posicion(const QString& campo) const;
    int Posicion(const Campo& campo) const;
    // The same, -1 for a column the list lacks.
    int Buscar(const QString& campo) const;
    int Buscar(const Campo& campo) const;
    // The columns some reader asked for in a row of these columns read in groups.
    std::unique_ptr<std::atomic<bool>[]> pedidas;
    mutable std::atomic<int> cuantasPedidas{0};
    void Pedir(int i) const;
  };
  // The list of these columns, the same object for every reading of the same columns (each
  // taxpayer's rows of a table), so that a key finds its remembered position for all of them.
  static std::shared_ptr<const Columnas> ColumnasDe(const jet::Fields& campos);

 private:
  class Leida : public FilaDatos {
   public:
    Leida(std::shared_ptr<const Columnas> columnas, std::vector<QVariant> valores, std::vector<ClaseValor> clases)
        : columnas_(std::move(columnas)), valores_(std::move(valores)), clases_(std::move(clases)) {
      Situar();
    }
    // Its place points into its own values: moved along with them, never copied.
    Leida(const Leida&) = delete;
    Leida& operator=(const Leida&) = delete;
    Leida(Leida&&) noexcept = default;
    Leida& operator=(Leida&&) noexcept = default;
    QVariant Valor(const QString& campo) const override;
    QVariant ValorDe(const Campo& campo) const override;
    const QVariant* Guardado(const Campo& campo) const override;
    bool ImporteGuardado(const Campo& campo, Currency& importe) const override;

   private:
    friend class FilasLeidas;
    // The row that holds the column (this one or, for a column its reading left out, the whole
    // row read again) and the column's place in it; error 3265 for a column the table lacks.
    template <class K>
    const Leida& Donde(const K& campo, std::size_t& i) const;
    const Leida& Completa() const;
    // Its values in place for the readers; in a row of every column read in groups, only those
    // of the columns already marked (the first asking of one is told to the run).
    void Situar();
    std::shared_ptr<const Columnas> columnas_;
    std::vector<QVariant> valores_;
    std::vector<ClaseValor> clases_;  // the database's kind of each value
    std::shared_ptr<Seleccion> seleccion_;   // the run's, when it reads the table in groups
    mutable std::shared_ptr<const Leida> completa_;
  };
  // A row's values as the readers keep them, with their kinds.
  static Leida LeerFila(const std::shared_ptr<const Columnas>& columnas, const jet::Recordset& rs);
  std::vector<Leida> filas_;
};

// A query's text as a key of the run's readings, its hash worked out once with the query: the
// texts run to a few thousand characters, and every pass asks for each table's rows by them.
struct ClaveConsulta {
  QString texto;
  std::size_t hash = 0;
  bool operator==(const ClaveConsulta& otra) const {
    return hash == otra.hash && (texto.constData() == otra.texto.constData() || texto == otra.texto);
  }
};
inline std::size_t qHash(const ClaveConsulta& clave, std::size_t semilla = 0) { return clave.hash ^ semilla; }

// A query of an input table by the taxpayer's code. Every input table's primary key is (Codigo,
// Contador), so its rows ordered by the query's keys and then by Contador come in one order
// whether they are read for one code or, in a run, for a group of codes at once.
class ConsultaPorCodigo {
 public:
  // `seleccion` is "SELECT … FROM [table]", `condicion` what follows the code's condition (from
  // " AND …", or empty), `orden` the keys before Contador (or empty).
  ConsultaPorCodigo(QString seleccion, QString condicion, QString orden = {});
  // One code's rows: its one parameter is the code.
  const QString& DeUnCodigo() const { return una_; }
  const ClaveConsulta& Clave() const { return clave_; }
  // The rows of n codes, ordered by code first: its parameters are the codes. `columnas` is
  // another selection from the same table ("SELECT … FROM [table]").
  QString DeCodigos(int n, const QString& columnas = {}) const;
  // The same of the codes between its two parameters under the collation, both included.
  QString EntreCodigos(const QString& columnas = {}) const;
  // The table ("[name]") when the query selects its every column ("SELECT * FROM [name]").
  QString TablaEntera() const;

 private:
  QString PorCodigos(const QString& codigos, const QString& columnas) const;
  QString seleccion_, condicion_, orden_, una_;
  ClaveConsulta clave_;  // of una_
};

// A run's reading of the input tables for a group of taxpayers at a time, in the order of the
// run: each query is one statement for the next taxpayers instead of one for each (the
// openings were the heaviest part of a run).
class LecturaEnGrupos {
 public:
  // The codes of a group: a run of at least a hundred codes reads them a hundred at a time, a
  // run of ten to 99 ten at a time, a shorter one each code alone. Every statement of a size is
  // one statement (a short group repeats its last code), translated and prepared once.
  static constexpr int kCodigosPorGrupo = 100;
  static constexpr int kCodigosPorGrupoCorto = 10;
  // A group's rows are read between its first and last code while those hold no more than
  // this many rows of other codes (the run's codes then come in the register's order); past
  // them every group of the run is read by the list of its codes.
  static constexpr int kFilasAjenas = 4 * kCodigosPorGrupo;
  // The run's codes, in its order.
  explicit LecturaEnGrupos(const QStringList& codigos);
  // The query's rows for the code, read with those of the codes that follow it in the run unless
  // its group was read already; none for a code that is not the run's, or when the run's codes
  // are read alone.
  std::shared_ptr<const FilasLeidas> Filas(jet::Database& db, const ConsultaPorCodigo& consulta, const QString& codigo);
  bool Contiene(const QString& codigo) const { return posicion_.contains(codigo); }

 private:
  struct Grupo {
    int inicio = -1, fin = -1;  // the codes [inicio, fin) of the run it holds
    QHash<QString, std::shared_ptr<const FilasLeidas>> filas;  // by the run's code; none without rows
    std::shared_ptr<FilasLeidas::Seleccion> seleccion;  // of a query of every column of its table
    QString columnas;  // "SELECT … FROM [table]" of the group's columns, made when they change
    int pedidas = -1;  // how many columns were marked when it was made
  };
  // The run's codes of a group that have the lowest and the highest one under the collation.
  std::pair<int, int> Extremos(int inicio, int fin);
  QStringList codigos_;
  int porGrupo_ = 0;              // none when the codes are read alone
  bool porLista_ = false;         // the groups are read by the lists of their codes
  QHash<int, std::pair<int, int>> extremos_;  // by the group's first code
  QHash<QString, int> posicion_;  // where each code first comes in the run
  QHash<ClaveConsulta, Grupo> grupos_;  // by the query's text for one code
  std::shared_ptr<const FilasLeidas> vacias_;
};

// The stored auxiliary sheets of a run's keys, read a hundred keys at a time in the run's order:
// opening the table for each key cost far more than its few rows. A key's rows are taken once,
// by its final pass, and only while nothing of the run has written them since they were read
// (the run writes a key's sheets only in its own final pass); a key met again in the run reads
// its own, as does a run of one key.
//
// A reading takes the keys' columns, Persona, Campo1, Campo2, Contador and the first
// kParesLeidos pairs, and of the table's other columns only whether all of them are Null (a
// sheet row is some 205 columns, of which most hold a few pairs): a key with a row that has a
// value in one of those is not read ahead, and reads its rows whole alone.
class HojasAdelantadas {
 public:
  static constexpr int kClavesPorLectura = 100;
  static constexpr int kParesLeidos = 16;
  explicit HojasAdelantadas(const QStringList& codigos);
  // The key's stored rows in their counter order, each with the columns named by columnas, every
  // column of the table left out Null; false when they are not read ahead, and the caller reads
  // them alone.
  bool Tomar(jet::Database& db, const QString& codigo, std::vector<QString>& columnas,
             std::vector<std::vector<jet::Valor>>& filas);
  // The persons of the key's stored Resultados rows, read with its sheets (each spelt as stored);
  // none when they were not read ahead. Taken once, by the key's final pass when it ends.
  std::optional<QStringList> TomarPersonas(const QString& codigo);

 private:
  void Leer(jet::Database& db, int desde, const QString& codigo);
  // The statements of a reading and columnas_ the columns they read; false for a table without
  // the keys.
  bool Sentencias(jet::Database& db);
  QStringList codigos_;
  QHash<QString, int> posicion_;  // where each code first comes in the run
  QHash<QString, bool> tomadas_;  // keys whose sheets the run has taken
  QHash<QString, bool> solas_;    // keys with a value in a column not read ahead
  QHash<QString, std::vector<std::vector<jet::Valor>>> filas_;  // read ahead, not taken yet
  QHash<QString, QStringList> personas_;  // read ahead, not taken yet
  QHash<QString, bool> personasTomadas_;
  std::vector<QString> columnas_;
  bool preparada_ = false, valida_ = false;
  QString sqlLeidas_;  // the keys' rows, the columns read
  QString sqlOtras_;   // the keys of rows with a value in another column (empty: there are none)
  QString sqlPersonas_;  // the keys and persons of their Resultados rows
};

// The rows of the code's query as a run reads them: once for all the taxpayer's passes, with the
// next taxpayers' when the run reads in groups. None outside a run (its readers open the query).
std::shared_ptr<const FilasLeidas> FilasDeLaEjecucion(Calculo& c, const ConsultaPorCodigo& consulta,
                                                      const QString& codigo);

// The input tables of the taxpayer being computed, each query read once for all his passes: the
// passes read the same rows, and opening every table again for each of them was the heaviest
// part of a run. Only a run over taxpayers sets it (none of its steps writes those tables).
struct TablasDelContribuyente {
  QHash<ClaveConsulta, std::shared_ptr<const FilasLeidas>> consultas;  // by the query's text for one code
  QString codigoConsultas;  // the code they were read for
  LecturaEnGrupos* grupos = nullptr;  // the run's, when it reads its taxpayers in groups
  HojasAdelantadas* hojas = nullptr;  // the run's stored sheets read ahead, when it has several keys
  // The code whose spouse row RsMiembrosUF was sought for, and whether it stands on it: nothing
  // else moves that record set, so the passes after the first need not seek it again.
  std::optional<QString> conyugeDe;
  bool hayConyuge = false;
  // The columns of that row the passes have taken (ColumnaConyuge), by the literal's address.
  struct ColumnaTomada {
    QByteArray nombre;  // the literal as it was, to check the address still holds it
    jet::Valor valor;
  };
  QHash<const char*, ColumnaTomada> columnasConyuge;
  // The code RsContribuyentes was sought for by this taxpayer's first pass, which the later
  // ones find it standing on (the run writes no register row).
  std::optional<QString> contribuyente;
  // What the taxpayer reading has taken of that row (its columns as the row gave them, and the
  // dates read from them); let go when the record set is sought again.
  std::shared_ptr<RegistroLeido> registro;
  // The final pass writes the key's stored result rows over where they stand rather than
  // deleting them first: a row the calculation gives again unchanged then costs no write.
  // Set when the pass would have deleted them; the persons it has written since, and the key's
  // other rows go when the pass ends (QuitarResultadosNoEscritos).
  struct ResultadosEnSuSitio {
    QString codigo;
    QStringList personas;
    // The key's auxiliary sheets as stored, in the order they were written (by their counter),
    // each row's values by column. The pass's sheets that come out as the stored ones, from
    // the first on, are left where they stand (hojasIguales); at the first that differs the
    // stored ones from there on go and the pass adds its own, so the rows end in the order a
    // deletion and new storage gives them. Those the pass did not write again go when it ends.
    struct Hojas {
      std::vector<int> posiciones;  // of the columns a sheet row sets, in the stored row (-1: none)
      std::vector<std::vector<jet::Valor>> filas;
      std::vector<std::int64_t> contadores;
      std::size_t iguales = 0;
      bool cambiadas = false;
    };
    std::optional<Hojas> hojas;  // none when they were deleted instead
  };
  std::optional<ResultadosEnSuSitio> resultados;
};

}  // namespace vex
