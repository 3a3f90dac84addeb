#pragma once
// The field catalogue of an edition and the schema of its databases, read from the edition's
// data files compiled into the program: which column each data-entry control shows and how it
// is edited, the value lists behind list fields, and the tables (columns, types, indexes) of the
// general, detail and legal databases.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace vex {

// One bound field of a data-entry form.
struct CampoCatalogo {
  int indice = 0;       // control index in the form's Cmp array
  int ayuda = 0;        // help number kept on the control
  QString columna;      // bound column (DataField)
  QString tipo;         // type code, five characters, blank-padded
  QString lista;        // value-list name, empty for a field without list
  int filas = 0;        // rows the drop-down list shows
  int comunidad = -1;   // regional-deductions form: 0 every community, else its code; -1 elsewhere
  QString significado;  // what the field holds
};

enum class BaseDatos { General, Detalle, Legal };

struct ColumnaTabla {
  QString nombre;
  QString tipo;         // Jet type word: COUNTER, SHORT, BYTE, LONG, CURRENCY, YESNO, DATETIME, TEXT, ...
  int tamano = 0;       // characters of a TEXT column
  bool requerida = false;
  QString origen;       // why the column is there
  // The type as a CREATE TABLE writes it ("TEXT(9)", "CURRENCY").
  QString TipoSql() const;
};

struct IndiceEdicion {
  QString nombre;
  QStringList columnas;
  bool primario = false;
  bool unico = false;
};

struct TablaEdicion {
  BaseDatos base = BaseDatos::Detalle;
  QString nombre;
  QString formulario;   // form whose catalogue gives columns, empty for none
  int comunidad = 0;    // regional table: its community code
  QList<ColumnaTabla> columnas;
  QList<IndiceEdicion> indices;
  // The column of that name (compared without regard to case), or none.
  const ColumnaTabla* Columna(const QString& nombre) const;
};

// A row that the edition brings into one of its legal tables, from the table's data file
// "filas_<table>.csv": the value of each column the file gives (as written there), and the
// legal source that the file names beside it.
struct FilaLegal {
  QString tabla;
  QStringList columnas, valores;
  QString fuente;
};

class CatalogoEdicion {
 public:
  // The catalogue of the edition of a fiscal year (2019 to 2022), or none when this build
  // carries no data for it.
  static const CatalogoEdicion* DeEjercicio(int ejercicio);

  // Forms in catalogue order.
  const QStringList& Formularios() const { return formularios_; }
  // The fields of a form by control index, compared exactly; empty for a form the catalogue
  // does not know.
  const QList<CampoCatalogo>& Campos(const QString& formulario) const;
  // "@" for a field without list; else "****", the two-digit row count and the list's items.
  QString EspecificacionLista(const CampoCatalogo& campo) const;

  // The items of a value list (display text and code string alternating, "|"-separated); the
  // name is compared upper-cased. An unknown name shows "No se han encontrado los elementos de
  // la lista " and the upper-cased name, and gives an empty text.
  QString ListaValores(const QString& nombre) const;
  // The same without the message; an unknown name gives an empty text.
  QString ItemsLista(const QString& nombre) const;
  bool ExisteLista(const QString& nombre) const;
  const QStringList& NombresListas() const { return nombresListas_; }

  // Every table of the general, detail and legal databases, in the order they are created.
  const QList<TablaEdicion>& Tablas() const { return tablas_; }
  const TablaEdicion* Tabla(BaseDatos base, const QString& nombre) const;
  // The rows of the legal tables that have a data file, table by table in file order.
  const QList<FilaLegal>& FilasLegales() const { return filasLegales_; }

  // What was wrong in the data files (nothing in a sound build).
  const QStringList& Errores() const { return errores_; }

  // Reads the data files of a resource folder (":/ediciones/fy2022/").
  static CatalogoEdicion Cargar(const QString& carpeta);
  // An earlier edition: the files of the newest edition's folder with the differences that the
  // edition's folder gives ("dif_catalogo.csv", "dif_listas.csv", "dif_tablas.csv", ...), its
  // year-bound columns moved back by the years it lies behind the newest one. The newest
  // edition's legal rows are not its own, so it has none.
  static CatalogoEdicion Cargar(const QString& carpeta, const QString& diferencias, int anosAtras);

 private:
  void CargarCatalogo(const QString& carpeta);
  void CargarListas(const QString& carpeta);
  void CargarTablas(const QString& carpeta);
  void CargarFilasLegales(const QString& carpeta);
  ColumnaTabla ColumnaDeCampo(const CampoCatalogo& campo) const;

  QStringList formularios_;
  QHash<QString, QList<CampoCatalogo>> campos_;
  QStringList nombresListas_;
  QHash<QString, QString> listas_;
  QList<TablaEdicion> tablas_;
  QList<FilaLegal> filasLegales_;
  QStringList errores_;
  QString diferencias_;  // folder of an earlier edition's differences, empty for the newest
  int anosAtras_ = 0;
};

// Jet SQL that creates the empty tables and indexes of one database of the edition, one
// statement per entry, in a fixed order.
QStringList SentenciasEsquema(const CatalogoEdicion& catalogo, BaseDatos base);
// The same statements as one text, one per line.
QString TextoEsquema(const CatalogoEdicion& catalogo, BaseDatos base);

}  // namespace vex
