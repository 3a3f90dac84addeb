#include "editions/catalogo/catalogo.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <functional>

#include "editions/csv.h"
#include "platform/ui/mensajes.h"

// The edition's data are a resource of this static library; the linker keeps them only when
// something refers to their initialiser.
static void IniciarRecursosFy2022() { Q_INIT_RESOURCE(fy2022); }
static void IniciarRecursosAnteriores() {
  Q_INIT_RESOURCE(fy2021);
  Q_INIT_RESOURCE(fy2020);
  Q_INIT_RESOURCE(fy2019);
}

namespace vex {

namespace {

constexpr int kUltimoIndice = 330;  // the last control index that the engine visits

TablaCsv LeerCsv(const QString& carpeta, const QString& fichero, QStringList& errores) {
  QFile f(carpeta + fichero);
  QByteArray datos;
  if (f.open(QIODevice::ReadOnly)) datos = f.readAll();
  TablaCsv t = TablaCsv::Leer(datos, fichero);
  errores << t.Errores();
  return t;
}

// The rows of one data file of the edition, each field by column name. An earlier edition's rows
// are the newest edition's file with the differences its own folder gives in "dif_<file>": a row
// whose "cambio" is "falta" takes out the rows it names (a blank key field names every value, a
// key field "a-b" every number from a to b); a row "pone" changes the fields it gives of the row
// with its key, or adds it. Takings-out go first, so a list or form can be given anew.
class FilasDatos {
 public:
  struct Opciones {
    QStringList clave;              // the key columns, outermost first
    bool claveExterna = true;       // a row added needs its outer key (a form, a table) to exist
    // A field whose change takes others with it: when a difference gives the first and none of
    // the others, those are emptied (a new type code without list drops the old list).
    QList<QPair<QString, QStringList>> arrastra;
  };

  FilasDatos(const QString& carpeta, const QString& fichero, const QStringList& columnas, QStringList& errores) {
    const TablaCsv t = LeerCsv(carpeta, fichero, errores);
    for (qsizetype i = 0; i < t.Filas(); ++i) filas_ << Fila(t, i, columnas, fichero);
  }

  void Aplicar(const QString& carpeta, const QString& fichero, const QStringList& columnas, const Opciones& op,
               QStringList& errores);

  // Renames the column that each row names (its "columna" field).
  void CambiarColumna(const std::function<QString(const QString&)>& f) {
    for (Registro& r : filas_)
      if (r.valores.contains(QStringLiteral("columna"))) r.valores["columna"] = f(r.valores.value("columna"));
  }

  qsizetype Filas() const { return filas_.size(); }
  QString Valor(qsizetype i, const QString& columna) const { return filas_[i].valores.value(columna); }
  // File and line of a row, for messages.
  QString Donde(qsizetype i) const { return filas_[i].donde; }

 private:
  struct Registro {
    QHash<QString, QString> valores;
    QString donde;
  };
  static Registro Fila(const TablaCsv& t, qsizetype i, const QStringList& columnas, const QString& fichero) {
    Registro r;
    for (const QString& c : columnas) r.valores.insert(c, t.Valor(i, c));
    r.donde = QStringLiteral("%1, line %2").arg(fichero).arg(t.Linea(i));
    return r;
  }
  // Whether a key field of a difference names a value: equal, blank (any) or a range "a-b".
  static bool Nombra(const QString& dif, const QString& valor) {
    if (dif.isEmpty() || dif == valor) return true;
    const qsizetype guion = dif.indexOf(u'-');
    if (guion <= 0) return false;
    bool ok1 = false, ok2 = false, ok3 = false;
    const int a = dif.left(guion).toInt(&ok1), b = dif.mid(guion + 1).toInt(&ok2), v = valor.toInt(&ok3);
    return ok1 && ok2 && ok3 && a <= v && v <= b;
  }
  static bool Nombra(const Registro& dif, const Registro& fila, const QStringList& clave) {
    for (const QString& k : clave)
      if (!Nombra(dif.valores.value(k), fila.valores.value(k))) return false;
    return true;
  }

  QList<Registro> filas_;
};

void FilasDatos::Aplicar(const QString& carpeta, const QString& fichero, const QStringList& columnas,
                         const Opciones& op, QStringList& errores) {
  const QString nombre = QStringLiteral("dif_") + fichero;
  if (!QFile::exists(carpeta + nombre)) return;
  const TablaCsv t = LeerCsv(carpeta, nombre, errores);
  const QString ruta = QDir(carpeta).dirName() + u'/' + nombre;
  const QList<Registro> originales = filas_;
  QList<Registro> pone;
  for (qsizetype i = 0; i < t.Filas(); ++i) {
    Registro d = Fila(t, i, columnas, ruta);
    const QString cambio = t.Valor(i, QStringLiteral("cambio"));
    if (cambio == QLatin1String("pone")) {
      pone << d;
      continue;
    }
    if (cambio != QLatin1String("falta")) {
      errores << d.donde + QStringLiteral(": change is neither falta nor pone");
      continue;
    }
    const qsizetype antes = filas_.size();
    filas_.removeIf([&](const Registro& r) { return Nombra(d, r, op.clave); });
    if (filas_.size() == antes) errores << d.donde + QStringLiteral(": takes out no row of ") + fichero;
  }
  for (const Registro& d : std::as_const(pone)) {
    bool completa = true;
    for (const QString& k : op.clave) completa = completa && !d.valores.value(k).isEmpty();
    if (!completa) {
      errores << d.donde + QStringLiteral(": incomplete key");
      continue;
    }
    auto it = std::find_if(filas_.begin(), filas_.end(), [&](const Registro& r) {
      for (const QString& k : op.clave)
        if (r.valores.value(k) != d.valores.value(k)) return false;
      return true;
    });
    if (it == filas_.end()) {
      if (op.claveExterna) {
        const QString& k0 = op.clave.first();
        const bool existe = std::any_of(originales.begin(), originales.end(),
                                        [&](const Registro& r) { return r.valores.value(k0) == d.valores.value(k0); });
        if (!existe) {
          errores << d.donde + QStringLiteral(": unknown ") + k0 + u' ' + d.valores.value(k0);
          continue;
        }
      }
      filas_ << d;
      continue;
    }
    for (const auto& [campo, otros] : op.arrastra) {
      if (d.valores.value(campo).isEmpty() || d.valores.value(campo) == it->valores.value(campo)) continue;
      bool alguno = false;
      for (const QString& o : otros) alguno = alguno || !d.valores.value(o).isEmpty();
      if (!alguno)
        for (const QString& o : otros) it->valores[o].clear();
    }
    for (auto v = d.valores.cbegin(); v != d.valores.cend(); ++v)
      if (!v.value().isEmpty()) it->valores[v.key()] = v.value();
    it->donde = d.donde;
  }
}

// The columns that carry the years before the fiscal year (pending, applied and remaining
// amounts) name the newest edition's years; an edition n years older names each n years earlier.
QString ColumnaDelEjercicio(const QString& columna, int anosAtras) {
  static const QRegularExpression re(
      QStringLiteral("^(Pendiente|Aplicado|Resto|HijosMaternidad|Maternidad|Guarderias)(20\\d\\d)$"));
  const QRegularExpressionMatch m = re.match(columna);
  if (anosAtras == 0 || !m.hasMatch()) return columna;
  return m.captured(1) + QString::number(m.captured(2).toInt() - anosAtras);
}

// A data file of the edition, with the differences of an earlier edition's folder when given.
FilasDatos LeerDatos(const QString& carpeta, const QString& diferencias, const QString& fichero,
                     const QStringList& columnas, const FilasDatos::Opciones& op, int anosAtras,
                     QStringList& errores) {
  FilasDatos f(carpeta, fichero, columnas, errores);
  if (anosAtras != 0) f.CambiarColumna([anosAtras](const QString& c) { return ColumnaDelEjercicio(c, anosAtras); });
  if (!diferencias.isEmpty()) f.Aplicar(diferencias, fichero, columnas, op, errores);
  return f;
}

bool LeerEntero(const QString& texto, int& valor) {
  bool ok = false;
  valor = texto.toInt(&ok);
  return ok;
}

// A type code as the catalogue writes it: A nn, M nn, F10, F05, N nn, n nn, D iidd, S iidd, L t k.
bool TipoBienFormado(const QString& tipo) {
  static const QRegularExpression re(QStringLiteral("^(?:[AMNn]\\d\\d|F(?:10|05)|[DS]\\d{4}|L[AN]\\d)$"));
  return re.match(tipo).hasMatch();
}

const QStringList kTiposJet = {"COUNTER", "SHORT",  "BYTE",   "LONG",       "CURRENCY", "YESNO",
                               "DATETIME", "TEXT", "MEMO",   "LONGBINARY", "DOUBLE",   "SINGLE"};

bool SoloDigitos(const QString& s) {
  if (s.isEmpty()) return false;
  for (QChar c : s)
    if (!c.isDigit()) return false;
  return true;
}

QString NombreBase(BaseDatos b) {
  switch (b) {
    case BaseDatos::General: return QStringLiteral("general");
    case BaseDatos::Detalle: return QStringLiteral("detalle");
    case BaseDatos::Legal: return QStringLiteral("legal");
  }
  return {};
}

bool BaseDeNombre(const QString& s, BaseDatos& b) {
  for (BaseDatos x : {BaseDatos::General, BaseDatos::Detalle, BaseDatos::Legal})
    if (s == NombreBase(x)) {
      b = x;
      return true;
    }
  return false;
}

bool Iguales(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

QString ColumnaTabla::TipoSql() const {
  return tipo == QLatin1String("TEXT") ? QStringLiteral("TEXT(%1)").arg(tamano) : tipo;
}

const ColumnaTabla* TablaEdicion::Columna(const QString& n) const {
  for (const ColumnaTabla& c : columnas)
    if (Iguales(c.nombre, n)) return &c;
  return nullptr;
}

const CatalogoEdicion* CatalogoEdicion::DeEjercicio(int ejercicio) {
  static const CatalogoEdicion nueva = [] {
    IniciarRecursosFy2022();
    return Cargar(QStringLiteral(":/ediciones/fy2022/"));
  }();
  if (ejercicio == 2022) return &nueva;
  // The earlier editions: the newest rows with each one's differences.
  static const CatalogoEdicion anteriores[] = {
      [] {
        IniciarRecursosFy2022();
        IniciarRecursosAnteriores();
        return Cargar(QStringLiteral(":/ediciones/fy2022/"), QStringLiteral(":/ediciones/fy2021/"), 1);
      }(),
      Cargar(QStringLiteral(":/ediciones/fy2022/"), QStringLiteral(":/ediciones/fy2020/"), 2),
      Cargar(QStringLiteral(":/ediciones/fy2022/"), QStringLiteral(":/ediciones/fy2019/"), 3)};
  if (ejercicio >= 2019 && ejercicio <= 2021) return &anteriores[2021 - ejercicio];
  return nullptr;
}

CatalogoEdicion CatalogoEdicion::Cargar(const QString& carpeta) { return Cargar(carpeta, {}, 0); }

CatalogoEdicion CatalogoEdicion::Cargar(const QString& carpeta, const QString& diferencias, int anosAtras) {
  CatalogoEdicion c;
  c.diferencias_ = diferencias;
  c.anosAtras_ = anosAtras;
  c.CargarListas(carpeta);
  c.CargarCatalogo(carpeta);
  c.CargarTablas(carpeta);
  // The legal rows are the newest edition's figures: an earlier edition brings none of them.
  if (diferencias.isEmpty()) c.CargarFilasLegales(carpeta);
  return c;
}

void CatalogoEdicion::CargarListas(const QString& carpeta) {
  const FilasDatos t = LeerDatos(carpeta, diferencias_, QStringLiteral("listas.csv"), {"lista", "orden", "texto", "codigo", "incluye"},
                            {{"lista", "orden"}, false, {}}, anosAtras_, errores_);
  // Items of each list as written, an included list standing as one entry to be resolved.
  struct Entrada {
    QString texto, codigo, incluye;
  };
  QHash<QString, QList<Entrada>> crudas;
  for (qsizetype i = 0; i < t.Filas(); ++i) {
    const QString nombre = t.Valor(i, "lista");
    int orden = 0;
    if (nombre.isEmpty() || nombre != nombre.toUpper() || !LeerEntero(t.Valor(i, "orden"), orden)) {
      errores_ << t.Donde(i) + QStringLiteral(": bad list name or order");
      continue;
    }
    if (!crudas.contains(nombre)) nombresListas_ << nombre;
    QList<Entrada>& l = crudas[nombre];
    if (orden != l.size() + 1)
      errores_ << t.Donde(i) + QStringLiteral(": item %1 of %2 out of order").arg(orden).arg(nombre);
    l.append({t.Valor(i, "texto"), t.Valor(i, "codigo"), t.Valor(i, "incluye")});
  }
  // Resolve inclusions depth first; a list that includes itself is reported, not followed.
  QSet<QString> enCurso;
  std::function<QStringList(const QString&)> items = [&](const QString& nombre) -> QStringList {
    QStringList r;
    if (enCurso.contains(nombre)) {
      errores_ << QStringLiteral("listas.csv: list %1 includes itself").arg(nombre);
      return r;
    }
    enCurso.insert(nombre);
    for (const Entrada& e : crudas.value(nombre)) {
      if (e.incluye.isEmpty()) {
        r << e.texto << e.codigo;
      } else if (!crudas.contains(e.incluye)) {
        errores_ << QStringLiteral("listas.csv: %1 includes unknown list %2").arg(nombre, e.incluye);
      } else {
        r << items(e.incluye);
      }
    }
    enCurso.remove(nombre);
    return r;
  };
  for (const QString& n : std::as_const(nombresListas_)) listas_.insert(n, items(n).join(u'|'));
}

void CatalogoEdicion::CargarCatalogo(const QString& carpeta) {
  const FilasDatos t =
      LeerDatos(carpeta, diferencias_, QStringLiteral("catalogo.csv"),
           {"formulario", "indice", "ayuda", "columna", "tipo", "lista", "filas", "comunidad", "significado"},
           {{"formulario", "indice"}, true, {{"columna", {"significado"}}, {"tipo", {"lista", "filas"}}}}, anosAtras_, errores_);
  for (qsizetype i = 0; i < t.Filas(); ++i) {
    const QString form = t.Valor(i, "formulario");
    const QString donde = t.Donde(i);
    CampoCatalogo c;
    const QString tipo = t.Valor(i, "tipo");
    if (form.isEmpty() || !LeerEntero(t.Valor(i, "indice"), c.indice) || !LeerEntero(t.Valor(i, "ayuda"), c.ayuda) ||
        c.indice < 0 || c.indice > kUltimoIndice) {
      errores_ << donde + QStringLiteral(": bad form or index");
      continue;
    }
    if (!TipoBienFormado(tipo)) errores_ << donde + QStringLiteral(": bad type code ") + tipo;
    c.tipo = tipo.leftJustified(5, u' ', true);
    c.columna = t.Valor(i, "columna");
    c.lista = t.Valor(i, "lista");
    c.significado = t.Valor(i, "significado");
    if (c.columna.isEmpty() || c.columna.contains(u']')) errores_ << donde + QStringLiteral(": bad column name");
    const bool esLista = tipo.startsWith(u'L');
    if (esLista != !c.lista.isEmpty()) errores_ << donde + QStringLiteral(": list and type code disagree");
    if (!c.lista.isEmpty()) {
      if (!ExisteLista(c.lista)) errores_ << donde + QStringLiteral(": unknown list ") + c.lista;
      if (!LeerEntero(t.Valor(i, "filas"), c.filas) || c.filas < 1 || c.filas > 99)
        errores_ << donde + QStringLiteral(": bad row count");
    }
    const QString com = t.Valor(i, "comunidad");
    if (!com.isEmpty() && !LeerEntero(com, c.comunidad)) errores_ << donde + QStringLiteral(": bad community");
    if (!campos_.contains(form)) formularios_ << form;
    QList<CampoCatalogo>& l = campos_[form];
    for (const CampoCatalogo& o : std::as_const(l))
      if (o.indice == c.indice) errores_ << donde + QStringLiteral(": index %1 defined twice").arg(c.indice);
    l.append(c);
  }
  for (QList<CampoCatalogo>& l : campos_)
    std::stable_sort(l.begin(), l.end(), [](const CampoCatalogo& a, const CampoCatalogo& b) { return a.indice < b.indice; });
}

const QList<CampoCatalogo>& CatalogoEdicion::Campos(const QString& formulario) const {
  static const QList<CampoCatalogo> ninguno;
  const auto it = campos_.constFind(formulario);
  return it == campos_.cend() ? ninguno : *it;
}

QString CatalogoEdicion::EspecificacionLista(const CampoCatalogo& campo) const {
  if (campo.lista.isEmpty()) return QStringLiteral("@");
  return QStringLiteral("****") + QStringLiteral("%1").arg(campo.filas, 2, 10, QLatin1Char('0')) + ListaValores(campo.lista);
}

QString CatalogoEdicion::ItemsLista(const QString& nombre) const { return listas_.value(nombre.toUpper()); }

bool CatalogoEdicion::ExisteLista(const QString& nombre) const { return listas_.contains(nombre.toUpper()); }

QString CatalogoEdicion::ListaValores(const QString& nombre) const {
  const QString n = nombre.toUpper();
  const auto it = listas_.constFind(n);
  if (it != listas_.cend()) return *it;
  MsgBox(QStringLiteral("No se han encontrado los elementos de la lista ") + n, mb::Informacion,
         QStringLiteral("Información"));
  return {};
}

ColumnaTabla CatalogoEdicion::ColumnaDeCampo(const CampoCatalogo& campo) const {
  ColumnaTabla c;
  c.nombre = campo.columna;
  c.origen = QStringLiteral("catalogue field %1").arg(campo.indice);
  const QChar letra = campo.tipo.at(0);
  const int digitos = campo.tipo.mid(1, 2).toInt();
  if (letra == u'A') {
    c.tipo = QStringLiteral("TEXT");
    c.tamano = digitos;
  } else if (letra == u'M') {
    c.tipo = QStringLiteral("MEMO");
  } else if (letra == u'F') {
    c.tipo = QStringLiteral("DATETIME");
  } else if (letra == u'n' || letra == u'N') {
    c.tipo = digitos <= 4 ? QStringLiteral("SHORT") : QStringLiteral("LONG");
  } else if (letra == u'D' || letra == u'S') {
    c.tipo = QStringLiteral("CURRENCY");
  } else if (campo.tipo.startsWith(QLatin1String("LN"))) {
    c.tipo = QStringLiteral("SHORT");
  } else {
    // A list column keeps the chosen item's whole code string: wide enough for the longest one,
    // rounded up to five characters (two-character yes/no answers stay at two).
    c.tipo = QStringLiteral("TEXT");
    const QStringList items = ItemsLista(campo.lista).split(u'|');
    int largo = 0;
    for (qsizetype k = 1; k < items.size(); k += 2) largo = std::max<int>(largo, int(items[k].size()));
    if (items.size() < 2) largo = 50;
    c.tamano = std::clamp(largo <= 5 ? largo : (largo + 4) / 5 * 5, 1, 255);
  }
  return c;
}

void CatalogoEdicion::CargarTablas(const QString& carpeta) {
  const FilasDatos tt =
      LeerDatos(carpeta, diferencias_, QStringLiteral("tablas.csv"), {"base", "tabla", "formulario", "comunidad"}, {{"base", "tabla"}, true, {}}, anosAtras_, errores_);
  const FilasDatos tc = LeerDatos(carpeta, diferencias_, QStringLiteral("columnas.csv"),
                             {"tabla", "columna", "tipo", "tamano", "requerida", "origen"}, {{"tabla", "columna"}, true, {}}, anosAtras_, errores_);
  const FilasDatos ti = LeerDatos(carpeta, diferencias_, QStringLiteral("indices.csv"), {"tabla", "indice", "columnas", "primario", "unico"},
                             {{"tabla", "indice"}, true, {}}, anosAtras_, errores_);

  // Columns and indexes named by the files, by table name.
  QHash<QString, QList<ColumnaTabla>> extras;
  for (qsizetype i = 0; i < tc.Filas(); ++i) {
    ColumnaTabla c;
    c.nombre = tc.Valor(i, "columna");
    c.tipo = tc.Valor(i, "tipo");
    c.requerida = tc.Valor(i, "requerida") == QLatin1String("S");
    c.origen = tc.Valor(i, "origen");
    const QString tam = tc.Valor(i, "tamano");
    const QString donde = tc.Donde(i);
    if (c.nombre.isEmpty() || c.nombre.contains(u']')) errores_ << donde + QStringLiteral(": bad column name");
    if (!kTiposJet.contains(c.tipo)) errores_ << donde + QStringLiteral(": unknown type ") + c.tipo;
    if (c.tipo == QLatin1String("TEXT")) {
      if (!LeerEntero(tam, c.tamano) || c.tamano < 1 || c.tamano > 255) errores_ << donde + QStringLiteral(": bad text size");
    } else if (!tam.isEmpty()) {
      errores_ << donde + QStringLiteral(": size given for a ") + c.tipo + QStringLiteral(" column");
    }
    extras[tc.Valor(i, "tabla")].append(c);
  }
  QHash<QString, QList<IndiceEdicion>> indices;
  for (qsizetype i = 0; i < ti.Filas(); ++i) {
    IndiceEdicion x;
    x.nombre = ti.Valor(i, "indice");
    x.columnas = ti.Valor(i, "columnas").split(u',', Qt::SkipEmptyParts);
    x.primario = ti.Valor(i, "primario") == QLatin1String("S");
    x.unico = x.primario || ti.Valor(i, "unico") == QLatin1String("S");
    if (x.nombre.isEmpty() || x.columnas.isEmpty())
      errores_ << ti.Donde(i) + QStringLiteral(": bad index");
    indices[ti.Valor(i, "tabla")].append(x);
  }

  QSet<QString> usadas;
  for (qsizetype i = 0; i < tt.Filas(); ++i) {
    TablaEdicion t;
    const QString donde = tt.Donde(i);
    t.nombre = tt.Valor(i, "tabla");
    t.formulario = tt.Valor(i, "formulario");
    const QString com = tt.Valor(i, "comunidad");
    if (!BaseDeNombre(tt.Valor(i, "base"), t.base) || t.nombre.isEmpty() || t.nombre.contains(u']') ||
        (!com.isEmpty() && !LeerEntero(com, t.comunidad))) {
      errores_ << donde + QStringLiteral(": bad table");
      continue;
    }
    if (Tabla(t.base, t.nombre)) errores_ << donde + QStringLiteral(": table defined twice");
    if (!t.formulario.isEmpty() && !campos_.contains(t.formulario))
      errores_ << donde + QStringLiteral(": unknown form ") + t.formulario;
    usadas.insert(t.nombre);
    t.indices = indices.value(t.nombre);
    const QList<ColumnaTabla> propias = extras.value(t.nombre);

    // The catalogue fields that are columns of this table: digit-only names are the forms' own
    // totals, and a regional table takes the common fields and its community's.
    QList<CampoCatalogo> campos;
    for (const CampoCatalogo& f : Campos(t.formulario)) {
      if (SoloDigitos(f.columna)) continue;
      if (f.comunidad > 0 && f.comunidad != t.comunidad) continue;
      campos << f;
    }
    auto agregar = [&](const QString& nombre) {
      if (t.Columna(nombre)) return true;
      for (const ColumnaTabla& c : propias)
        if (Iguales(c.nombre, nombre)) {
          t.columnas << c;
          return true;
        }
      for (const CampoCatalogo& f : campos)
        if (Iguales(f.columna, nombre)) {
          t.columnas << ColumnaDeCampo(f);
          return true;
        }
      return false;
    };
    // Key columns first, then the catalogue's in control order, then the others as listed.
    for (const IndiceEdicion& x : std::as_const(t.indices))
      if (x.primario)
        for (const QString& n : x.columnas)
          if (!agregar(n)) errores_ << donde + QStringLiteral(": key column %1 of %2 missing").arg(n, t.nombre);
    for (const CampoCatalogo& f : std::as_const(campos)) agregar(f.columna);
    for (const ColumnaTabla& c : propias) agregar(c.nombre);
    for (const IndiceEdicion& x : std::as_const(t.indices))
      for (const QString& n : x.columnas)
        if (!t.Columna(n)) errores_ << donde + QStringLiteral(": index %1 of %2 names no column %3").arg(x.nombre, t.nombre, n);
    tablas_ << t;
  }
  for (auto it = extras.cbegin(); it != extras.cend(); ++it)
    if (!usadas.contains(it.key())) errores_ << QStringLiteral("columnas.csv: unknown table ") + it.key();
  for (auto it = indices.cbegin(); it != indices.cend(); ++it)
    if (!usadas.contains(it.key())) errores_ << QStringLiteral("indices.csv: unknown table ") + it.key();
}

void CatalogoEdicion::CargarFilasLegales(const QString& carpeta) {
  for (const TablaEdicion& t : std::as_const(tablas_)) {
    if (t.base != BaseDatos::Legal) continue;
    const QString fichero = QStringLiteral("filas_") + t.nombre + QStringLiteral(".csv");
    if (!QFile::exists(carpeta + fichero)) continue;
    const TablaCsv f = LeerCsv(carpeta, fichero, errores_);
    if (!f.TieneColumna(QStringLiteral("fuente"))) errores_ << fichero + QStringLiteral(": no column fuente");
    for (qsizetype i = 0; i < f.Filas(); ++i) {
      FilaLegal r;
      r.tabla = t.nombre;
      r.fuente = f.Valor(i, QStringLiteral("fuente"));
      for (const ColumnaTabla& c : t.columnas)
        if (f.TieneColumna(c.nombre)) {
          r.columnas << c.nombre;
          r.valores << f.Valor(i, c.nombre);
        } else if (c.requerida) {
          errores_ << fichero + QStringLiteral(": no column ") + c.nombre;
        }
      if (r.fuente.isEmpty()) errores_ << fichero + QStringLiteral(", line %1: no source").arg(f.Linea(i));
      filasLegales_ << r;
    }
  }
}

const TablaEdicion* CatalogoEdicion::Tabla(BaseDatos base, const QString& nombre) const {
  for (const TablaEdicion& t : tablas_)
    if (t.base == base && Iguales(t.nombre, nombre)) return &t;
  return nullptr;
}

}  // namespace vex
