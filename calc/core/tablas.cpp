#include "calc/core/tablas.h"

#include <QDateTime>
#include <QMutex>
#include <algorithm>
#include <cstring>
#include <deque>
#include <type_traits>

#include "calc/core/calculo.h"
#include "platform/jet/cotejo.h"
#include "platform/jet/errores_jet.h"

namespace vex {

bool TieneFilaActual(const jet::Recordset& rs) {
  return rs.IsOpen() && !rs.NoMatch() && !rs.Eof() && !rs.Bof();
}

jet::Valor ColumnaDe(const jet::Recordset& rs, const char* nombre) {
  // A literal serves the tables of a few record sets (the register's and the family's share
  // most names): a place for each of the last two column lists it was asked of.
  struct Recordada {
    QByteArray texto;  // the literal as it was, to check the address still holds it
    QString nombre;
    struct Sitio {
      const jet::Fields* campos = nullptr;
      int posicion = -1;
    } sitios[2];
    int siguiente = 0;
  };
  thread_local QHash<const char*, Recordada> recordadas;  // by the text's address, checked
  Recordada& r = recordadas[nombre];
  if (r.texto.isNull() || std::strcmp(r.texto.constData(), nombre) != 0) r = {QByteArray(nombre), QString::fromLatin1(nombre), {}, 0};
  const jet::Fields& campos = rs.Fields();
  Recordada::Sitio* sitio = nullptr;
  for (Recordada::Sitio& s : r.sitios)
    if (s.campos == &campos) sitio = &s;
  if (!sitio) {
    sitio = &r.sitios[r.siguiente];
    r.siguiente = (r.siguiente + 1) % 2;
    *sitio = {&campos, -1};
  }
  // The list at that address may be another record set's: the name is checked at every use.
  const int p = sitio->posicion;
  const bool sigue = p >= 0 && p < campos.Count() &&
                     (campos[p].Name() == r.nombre || jet::CompararJet(campos[p].Name(), r.nombre) == 0);
  if (!sigue) {
    sitio->posicion = campos.IndexOf(r.nombre);
    if (sitio->posicion < 0) return rs.Field(r.nombre);  // raises as the record set does
  }
  return rs.Field(sitio->posicion);
}

bool SituarConyuge(Calculo& c, const QString& codigo) {
  if (!c.RsMiembrosUF.IsOpen()) return false;
  TablasDelContribuyente* t = c.tablasDelContribuyente;
  if (t && t->conyugeDe == codigo) return t->hayConyuge;
  if (t) {
    t->conyugeDe.reset();
    t->columnasConyuge.clear();
  }
  c.RsMiembrosUF.Seek(QStringLiteral("="), {codigo, QStringLiteral("Cónyuge")});
  const bool hay = !c.RsMiembrosUF.NoMatch();
  if (t) {
    t->conyugeDe = codigo;
    t->hayConyuge = hay;
  }
  return hay;
}

jet::Valor ColumnaConyuge(Calculo& c, const char* nombre) {
  TablasDelContribuyente* t = c.tablasDelContribuyente;
  if (!t || !t->conyugeDe || !t->hayConyuge) return ColumnaDe(c.RsMiembrosUF, nombre);
  if (const auto it = t->columnasConyuge.constFind(nombre);
      it != t->columnasConyuge.constEnd() && std::strcmp(it->nombre.constData(), nombre) == 0)
    return it->valor;
  jet::Valor v = ColumnaDe(c.RsMiembrosUF, nombre);
  t->columnasConyuge.insert(nombre, {QByteArray(nombre), v});
  return v;
}

namespace {

QVariant Variante(const jet::Valor& v) {
  using C = jet::Valor::Clase;
  switch (v.clase()) {
    case C::Nulo: return {};
    case C::Booleano: return v.AsBool();
    case C::Entero: return QVariant::fromValue<qlonglong>(v.AsLong());
    case C::Doble: return v.AsDouble();
    case C::Moneda: return QVariant::fromValue(v.AsCurrency());
    case C::Fecha: return v.AsDateTime();
    case C::Texto: return v.AsString();
    case C::Binario: return v.AsBytes();
  }
  return {};
}

}  // namespace

QVariant FilaRecordset::Valor(const QString& campo) const { return Variante(rs_.Field(campo)); }

namespace {

bool MismoNombre(const QString& a, const QString& b) {
  return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

}  // namespace

std::shared_ptr<const FilasLeidas::Columnas> FilasLeidas::ColumnasDe(const jet::Fields& campos) {
  // A run meets a few tens of lists; a program that keeps meeting new ones keeps the latest.
  constexpr std::size_t kListas = 64;
  static QMutex mutex;
  static std::deque<std::shared_ptr<const Columnas>> listas;
  static std::uint64_t numeradas = 0;
  const int n = campos.Count();
  QMutexLocker bloqueo(&mutex);
  for (const auto& l : listas) {
    if (int(l->nombres.size()) != n) continue;
    int i = 0;
    while (i < n && MismoNombre(l->nombres[std::size_t(i)], campos[i].Name())) ++i;
    if (i == n) return l;
  }
  auto columnas = std::make_shared<Columnas>();
  columnas->numero = ++numeradas;
  columnas->nombres.reserve(std::size_t(n));
  columnas->posicion.reserve(n);
  columnas->pedidas.reset(new std::atomic<bool>[std::size_t(n)]{});
  for (int i = 0; i < n; ++i) {
    const QString& nombre = campos[i].Name();
    columnas->nombres.push_back(nombre);
    if (!columnas->posicion.contains(nombre)) columnas->posicion.insert(nombre, i);  // the first of two alike names
  }
  if (listas.size() >= kListas) listas.pop_front();
  listas.push_back(columnas);
  return columnas;
}

FilasLeidas::FilasLeidas(jet::Recordset& rs) {
  // Most of a taxpayer's tables have no rows for him: their columns are never asked for.
  if (rs.Eof()) return;
  const std::shared_ptr<const Columnas> columnas = ColumnasDe(rs.Fields());
  for (; !rs.Eof(); rs.MoveNext()) filas_.push_back(LeerFila(columnas, rs));
}

// The rows keep the database's kinds as the calculation names them.
#define VEX_MISMA_CLASE(c) int(ClaseValor::c) == int(jet::Valor::Clase::c)
static_assert(VEX_MISMA_CLASE(Nulo) && VEX_MISMA_CLASE(Booleano) && VEX_MISMA_CLASE(Entero) && VEX_MISMA_CLASE(Doble) &&
              VEX_MISMA_CLASE(Moneda) && VEX_MISMA_CLASE(Fecha) && VEX_MISMA_CLASE(Texto) && VEX_MISMA_CLASE(Binario));
#undef VEX_MISMA_CLASE

FilasLeidas::Leida FilasLeidas::LeerFila(const std::shared_ptr<const Columnas>& columnas, const jet::Recordset& rs) {
  const std::size_t n = columnas->nombres.size();
  std::vector<QVariant> valores;
  std::vector<ClaseValor> clases;
  valores.reserve(n);
  clases.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const jet::Valor v = rs.Field(int(i));
    clases.push_back(ClaseValor(int(v.clase())));
    valores.push_back(Variante(v));
  }
  return Leida(columnas, std::move(valores), std::move(clases));
}

bool FilasLeidas::PorCodigo(jet::Recordset& rs, const QString& codigo, const std::shared_ptr<Seleccion>& seleccion,
                            std::vector<std::pair<QString, std::shared_ptr<const FilasLeidas>>>& tramos,
                            const std::function<bool(const QString&)>& quiere, int ajenas) {
  if (rs.Eof()) return true;
  const std::shared_ptr<const Columnas> columnas = ColumnasDe(rs.Fields());
  const int k = columnas->Posicion(codigo);
  std::shared_ptr<FilasLeidas> tramo;
  bool primera = true, suyas = false;
  QString suyo;
  for (; !rs.Eof(); rs.MoveNext()) {
    const QString deFila = Variante(rs.Field(k)).toString();
    if (primera || jet::CompararJet(deFila, suyo) != 0) {
      primera = false;
      suyo = deFila;
      suyas = quiere(suyo);
      if (suyas) {
        tramo.reset(new FilasLeidas);
        tramos.emplace_back(suyo, tramo);
      }
    }
    if (!suyas) {
      if (ajenas >= 0 && --ajenas < 0) return false;
      continue;
    }
    Leida fila = LeerFila(columnas, rs);
    fila.seleccion_ = seleccion;
    fila.Situar();
    tramo->filas_.push_back(std::move(fila));
  }
  return true;
}

ConsultaPorCodigo::ConsultaPorCodigo(QString seleccion, QString condicion, QString orden)
    : seleccion_(std::move(seleccion)), condicion_(std::move(condicion)), orden_(std::move(orden)) {
  const QString claves = orden_.isEmpty() ? QStringLiteral("Contador") : orden_ + QStringLiteral(", Contador");
  una_ = seleccion_ + QStringLiteral(" WHERE Codigo = ?") + condicion_ + QStringLiteral(" ORDER BY ") + claves;
  clave_ = {una_, qHash(una_)};
}

QString ConsultaPorCodigo::TablaEntera() const {
  static const QString todo = QStringLiteral("SELECT * FROM [");
  if (!seleccion_.startsWith(todo) || !seleccion_.endsWith(u']') || seleccion_.indexOf(u']') != seleccion_.size() - 1)
    return {};
  return seleccion_.mid(todo.size() - 1);
}

QString ConsultaPorCodigo::DeCodigos(int n, const QString& columnas) const {
  QString lista;
  lista.reserve(3 * n);
  for (int i = 0; i < n; ++i) lista += i ? QStringLiteral(", ?") : QStringLiteral("?");
  return PorCodigos(QStringLiteral(" WHERE Codigo IN (") + lista + QStringLiteral(")"), columnas);
}

QString ConsultaPorCodigo::EntreCodigos(const QString& columnas) const {
  return PorCodigos(QStringLiteral(" WHERE Codigo >= ? AND Codigo <= ?"), columnas);
}

QString ConsultaPorCodigo::PorCodigos(const QString& codigos, const QString& columnas) const {
  return (columnas.isEmpty() ? seleccion_ : columnas) + codigos + condicion_ + QStringLiteral(" ORDER BY Codigo, ") +
         (orden_.isEmpty() ? QString() : orden_ + QStringLiteral(", ")) + QStringLiteral("Contador");
}

LecturaEnGrupos::LecturaEnGrupos(const QStringList& codigos)
    : codigos_(codigos),
      porGrupo_(codigos.size() >= kCodigosPorGrupo        ? kCodigosPorGrupo
                : codigos.size() >= kCodigosPorGrupoCorto ? kCodigosPorGrupoCorto
                                                          : 0),
      vacias_(std::make_shared<const FilasLeidas>()) {
  for (int i = 0; i < codigos_.size(); ++i)
    if (!posicion_.contains(codigos_[i])) posicion_.insert(codigos_[i], i);
}

std::pair<int, int> LecturaEnGrupos::Extremos(int inicio, int fin) {
  if (const auto it = extremos_.constFind(inicio); it != extremos_.constEnd()) return *it;
  int menor = inicio, mayor = inicio;
  for (int j = inicio + 1; j < fin; ++j) {
    if (jet::CompararJet(codigos_[j], codigos_[menor]) < 0) menor = j;
    if (jet::CompararJet(codigos_[j], codigos_[mayor]) > 0) mayor = j;
  }
  return *extremos_.insert(inicio, {menor, mayor});
}

std::shared_ptr<const FilasLeidas> LecturaEnGrupos::Filas(jet::Database& db, const ConsultaPorCodigo& consulta,
                                                          const QString& codigo) {
  const auto p = posicion_.constFind(codigo);
  if (porGrupo_ == 0 || p == posicion_.constEnd()) return nullptr;
  const int i = *p;
  Grupo& grupo = grupos_[consulta.Clave()];
  if (i < grupo.inicio || i >= grupo.fin) {
    // Kept only once read whole, so that a failed reading is tried again rather than taken for
    // a group without rows.
    Grupo leido;
    leido.inicio = i;
    leido.fin = int(std::min<qsizetype>(i + porGrupo_, codigos_.size()));
    leido.seleccion = grupo.seleccion;
    if (!leido.seleccion) {
      if (const QString tabla = consulta.TablaEntera(); !tabla.isEmpty()) {
        // The table's columns in this database, from a statement without rows.
        auto s = std::make_shared<FilasLeidas::Seleccion>();
        s->db = db;
        s->tabla = tabla;
        jet::Recordset columnas =
            db.OpenRecordset(QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE 1 = 0"), jet::dbOpenSnapshot);
        s->todas = FilasLeidas::ColumnasDe(columnas.Fields());
        columnas.Close();
        // The keys a row is read again by, which every input table has; a table without them
        // is read whole.
        for (const QString& clave : {QStringLiteral("Codigo"), QStringLiteral("Contador")}) {
          const int k = s->todas->Buscar(clave);
          if (k < 0) {
            s.reset();
            break;
          }
          s->todas->Pedir(k);
        }
        leido.seleccion = s;
      }
    }
    // Every column until a reader has asked for one besides the keys; then those asked for.
    leido.columnas = grupo.columnas;
    if (const FilasLeidas::Seleccion* s = leido.seleccion.get(); s && s->todas->cuantasPedidas > 2) {
      const int pedidas = s->todas->cuantasPedidas;
      if (pedidas != grupo.pedidas) {
        QString columnas = QStringLiteral("SELECT ");
        bool primera = true;
        for (std::size_t j = 0; j < s->todas->nombres.size(); ++j) {
          if (!s->todas->pedidas[j].load(std::memory_order_relaxed)) continue;
          columnas += (primera ? QStringLiteral("[") : QStringLiteral(", [")) + s->todas->nombres[j] + u']';
          primera = false;
        }
        leido.columnas = columnas + QStringLiteral(" FROM ") + s->tabla;
      }
      leido.pedidas = pedidas;
    }
    // The codes' rows: those between the group's first and last code under the collation, one
    // seek for the lot, while the run's codes come in the register's order; the list of the
    // group's codes once a reading between them met more rows of other codes than it may pass
    // over (a run of scattered codes, or of codes out of order), for the rest of the run.
    // Either gives each code's rows in the same order.
    const auto [menor, mayor] = Extremos(i, leido.fin);
    const auto delGrupo = [&](const QString& suyo, const auto& tomar) {
      // The rows' code spelt as the run's (the register's codes are unique under the collation);
      // else every code of the group the collation takes for it, as "Codigo = ?" would.
      if (const auto k = posicion_.constFind(suyo); k != posicion_.constEnd() && *k >= i && *k < leido.fin) {
        tomar(suyo);
        return;
      }
      for (int j = i; j < leido.fin; ++j)
        if (jet::CompararJet(codigos_[j], suyo) == 0) tomar(codigos_[j]);
    };
    for (;;) {
      std::vector<jet::Valor> parametros;
      QString sql;
      if (porLista_) {
        parametros.reserve(std::size_t(porGrupo_));
        for (int j = 0; j < porGrupo_; ++j) parametros.emplace_back(codigos_[std::min(i + j, leido.fin - 1)]);
        sql = consulta.DeCodigos(porGrupo_, leido.columnas);
      } else {
        parametros = {codigos_[menor], codigos_[mayor]};
        sql = consulta.EntreCodigos(leido.columnas);
      }
      jet::Recordset rs = db.OpenRecordset(sql, jet::dbOpenSnapshot, 0, parametros);
      const auto quiere = [&](const QString& suyo) {
        bool es = false;
        delGrupo(suyo, [&](const QString&) { es = true; });
        return es;
      };
      std::vector<std::pair<QString, std::shared_ptr<const FilasLeidas>>> tramos;
      const bool entera = FilasLeidas::PorCodigo(rs, QStringLiteral("Codigo"), leido.seleccion, tramos, quiere,
                                                 porLista_ ? -1 : kFilasAjenas);
      rs.Close();
      if (!entera) {
        porLista_ = true;
        continue;
      }
      for (const auto& [suyo, filas] : tramos) delGrupo(suyo, [&](const QString& k) { leido.filas.insert(k, filas); });
      break;
    }
    grupo = std::move(leido);
  }
  return grupo.filas.value(codigo, vacias_);
}

HojasAdelantadas::HojasAdelantadas(const QStringList& codigos) {
  // Only a run whose keys are all different under the collation reads ahead: a key met twice
  // would find rows the run itself has rewritten since.
  std::vector<QString> orden(codigos.begin(), codigos.end());
  std::sort(orden.begin(), orden.end(), [](const QString& a, const QString& b) { return jet::CompararJet(a, b) < 0; });
  for (std::size_t i = 1; i < orden.size(); ++i)
    if (jet::CompararJet(orden[i - 1], orden[i]) == 0) return;
  codigos_ = codigos;
  for (int i = 0; i < codigos_.size(); ++i) posicion_.insert(codigos_[i], i);
}

bool HojasAdelantadas::Tomar(jet::Database& db, const QString& codigo, std::vector<QString>& columnas,
                             std::vector<std::vector<jet::Valor>>& filas) {
  const auto p = posicion_.constFind(codigo);
  if (codigos_.size() < 2 || p == posicion_.constEnd() || tomadas_.contains(codigo)) return false;
  auto it = filas_.find(codigo);
  if (it == filas_.end() && !solas_.contains(codigo)) {
    Leer(db, *p, codigo);
    it = filas_.find(codigo);
  }
  if (it == filas_.end()) return false;
  filas = std::move(*it);
  filas_.erase(it);
  columnas = columnas_;
  tomadas_.insert(codigo, true);
  return true;
}

bool HojasAdelantadas::Sentencias(jet::Database& db) {
  // The table's columns in this database, from a statement without rows.
  jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM [OtrosResultados] WHERE 1 = 0"), jet::dbOpenSnapshot);
  const jet::Fields& campos = rs.Fields();
  QStringList leidas, resto;
  std::vector<QString> nombres;
  const auto leida = [](const QString& nombre) {
    for (const char* clave : {"ClaveRenta", "Persona", "Campo1", "Campo2", "Contador"})
      if (nombre.compare(QLatin1String(clave), Qt::CaseInsensitive) == 0) return true;
    for (const char* par : {"Casilla", "Cantidad"}) {
      const qsizetype n = qsizetype(std::strlen(par));
      if (nombre.size() <= n || !nombre.startsWith(QLatin1String(par), Qt::CaseInsensitive)) continue;
      bool ok = false;
      const int k = nombre.mid(n).toInt(&ok);
      if (ok && k >= 1 && k <= kParesLeidos && nombre.mid(n) == QString::number(k)) return true;
    }
    return false;
  };
  bool clave = false, contador = false;
  for (int i = 0; i < campos.Count(); ++i) {
    const QString& nombre = campos[i].Name();
    const QString columna = u'[' + nombre + u']';
    if (!leida(nombre)) {
      resto << columna + QStringLiteral(" Is Null");
      continue;
    }
    leidas << columna;
    nombres.push_back(nombre);
    clave = clave || nombre.compare(QLatin1String("ClaveRenta"), Qt::CaseInsensitive) == 0;
    contador = contador || nombre.compare(QLatin1String("Contador"), Qt::CaseInsensitive) == 0;
  }
  rs.Close();
  if (!clave || !contador) return false;  // not the table the sheets are kept in: each key reads its own
  columnas_ = std::move(nombres);
  QString lista;
  for (int i = 0; i < kClavesPorLectura; ++i) lista += i ? QStringLiteral(", ?") : QStringLiteral("?");
  const QString donde = QStringLiteral(" FROM [OtrosResultados] WHERE ClaveRenta IN (") + lista + u')';
  sqlLeidas_ = QStringLiteral("SELECT ") + leidas.join(QStringLiteral(", ")) + donde +
               QStringLiteral(" ORDER BY ClaveRenta, Contador");
  sqlPersonas_ = QStringLiteral("SELECT [ClaveRenta], [Persona] FROM [Resultados] WHERE ClaveRenta IN (") + lista + u')';
  // The rows with a value in a column not read, as a condition the engine leaves at the first
  // such value of a row.
  if (!resto.isEmpty())
    sqlOtras_ = QStringLiteral("SELECT [ClaveRenta]") + donde + QStringLiteral(" AND NOT (") +
                resto.join(QStringLiteral(" And ")) + u')';
  return true;
}

void HojasAdelantadas::Leer(jet::Database& db, int desde, const QString& codigo) {
  if (!preparada_) {
    preparada_ = true;
    valida_ = Sentencias(db);
  }
  if (!valida_) return;
  // The keys of the run from this one on that it has not taken yet: their stored rows are as
  // the runs before left them.
  QStringList claves{codigo};
  for (int i = desde + 1; i < codigos_.size() && claves.size() < kClavesPorLectura; ++i)
    if (!tomadas_.contains(codigos_[i]) && !solas_.contains(codigos_[i])) claves << codigos_[i];
  // One statement of a hundred keys for every reading (a short one repeats its last key).
  std::vector<jet::Valor> parametros;
  parametros.reserve(std::size_t(kClavesPorLectura));
  for (int j = 0; j < kClavesPorLectura; ++j) parametros.emplace_back(claves[std::min<qsizetype>(j, claves.size() - 1)]);
  QHash<QString, std::vector<std::vector<jet::Valor>>> leidas;
  for (const QString& k : claves) leidas.insert(k, {});
  // The key of the reading a row's key is: as the run spells it, else the one the collation
  // takes for it, as "ClaveRenta = ?" would.
  const auto deLaLectura = [](auto& porClave, const QString& clave) {
    auto k = porClave.find(clave);
    for (auto j = porClave.begin(); k == porClave.end() && j != porClave.end(); ++j)
      if (jet::CompararJet(j.key(), clave) == 0) k = j;
    return k;
  };
  const auto suya = [&](const QString& clave) { return deLaLectura(leidas, clave); };
  // A key with a value in a column left out (more pairs than are read ahead, or another
  // writer's) is not read ahead: it reads its rows whole, alone.
  if (!sqlOtras_.isEmpty()) {
    jet::Recordset otras = db.OpenRecordset(sqlOtras_, jet::dbOpenSnapshot, 0, parametros);
    for (; !otras.Eof(); otras.MoveNext())
      if (auto k = suya(otras.Field(0).Texto()); k != leidas.end()) {
        solas_.insert(k.key(), true);
        leidas.erase(k);
      }
    otras.Close();
  }
  jet::Recordset rs = db.OpenRecordset(sqlLeidas_, jet::dbOpenSnapshot, 0, parametros);
  const int n = int(columnas_.size());
  int clave = 0;
  while (columnas_[std::size_t(clave)].compare(QLatin1String("ClaveRenta"), Qt::CaseInsensitive) != 0) ++clave;
  for (; !rs.Eof(); rs.MoveNext()) {
    std::vector<jet::Valor> fila;
    fila.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) fila.push_back(rs.Field(i));
    if (auto k = suya(fila[std::size_t(clave)].Texto()); k != leidas.end()) k->push_back(std::move(fila));
  }
  rs.Close();
  // The persons of their result rows, which the final pass would otherwise learn only by
  // deleting those it did not write.
  QHash<QString, QStringList> personas;
  for (const QString& k : claves)
    if (!personasTomadas_.contains(k)) personas.insert(k, {});
  jet::Recordset resultados = db.OpenRecordset(sqlPersonas_, jet::dbOpenSnapshot, 0, parametros);
  for (; !resultados.Eof(); resultados.MoveNext()) {
    if (auto k = deLaLectura(personas, resultados.Field(0).Texto()); k != personas.end())
      k->push_back(resultados.Field(1).Texto());
  }
  resultados.Close();
  filas_ = std::move(leidas);
  personas_ = std::move(personas);
}

std::optional<QStringList> HojasAdelantadas::TomarPersonas(const QString& codigo) {
  const auto it = personas_.find(codigo);
  if (it == personas_.end() || personasTomadas_.contains(codigo)) return std::nullopt;
  QStringList personas = std::move(*it);
  personas_.erase(it);
  personasTomadas_.insert(codigo, true);
  return personas;
}

std::shared_ptr<const FilasLeidas> FilasDeLaEjecucion(Calculo& c, const ConsultaPorCodigo& consulta,
                                                      const QString& codigo) {
  TablasDelContribuyente* memoria = c.tablasDelContribuyente;
  if (!memoria) return nullptr;
  if (memoria->codigoConsultas != codigo) {
    memoria->consultas.clear();
    memoria->codigoConsultas = codigo;
  }
  const QString& sql = consulta.DeUnCodigo();
  if (const auto it = memoria->consultas.constFind(consulta.Clave()); it != memoria->consultas.constEnd()) return *it;
  std::shared_ptr<const FilasLeidas> filas;
  if (memoria->grupos) filas = memoria->grupos->Filas(c.BDRenta, consulta, codigo);
  if (!filas) {
    // Read once from start to end: a snapshot reads each row with the query, where a dynaset
    // would read the keys and then every row again by its key.
    jet::Recordset rs = c.BDRenta.OpenRecordset(sql, jet::dbOpenSnapshot, 0, {codigo});
    filas = std::make_shared<const FilasLeidas>(rs);
    rs.Close();
  }
  memoria->consultas.insert(consulta.Clave(), filas);
  return filas;
}

int FilasLeidas::Columnas::Buscar(const QString& campo) const {
  if (const auto it = posicion.constFind(campo); it != posicion.constEnd()) return *it;
  for (std::size_t i = 0; i < nombres.size(); ++i)
    if (jet::CompararJet(nombres[i], campo) == 0) return int(i);
  return -1;
}

int FilasLeidas::Columnas::Buscar(const Campo& campo) const {
  int i = campo.PosicionEn(numero);
  if (i < 0) {
    i = Buscar(campo.Nombre());
    campo.Recordar(numero, i);
  }
  return i;
}

int FilasLeidas::Columnas::Posicion(const QString& campo) const {
  const int i = Buscar(campo);
  if (i < 0) throw jet::ErrorJet(jet::err::ElementoNoEncontrado);
  return i;
}

int FilasLeidas::Columnas::Posicion(const Campo& campo) const {
  const int i = Buscar(campo);
  if (i < 0) throw jet::ErrorJet(jet::err::ElementoNoEncontrado);
  return i;
}

void FilasLeidas::Columnas::Pedir(int i) const {
  std::atomic<bool>& p = pedidas[std::size_t(i)];
  if (!p.load(std::memory_order_relaxed) && !p.exchange(true)) ++cuantasPedidas;
}

template <class K>
const FilasLeidas::Leida& FilasLeidas::Leida::Donde(const K& campo, std::size_t& i) const {
  if constexpr (std::is_same_v<K, Campo>) {
    // A key's remembered place in these columns, as readers find most of theirs.
    if (const int p = campo.PosicionEn(columnas_->numero); p >= 0) {
      if (seleccion_ && columnas_ == seleccion_->todas) seleccion_->todas->Pedir(p);
      i = std::size_t(p);
      return *this;
    }
  }
  const int aqui = columnas_->Buscar(campo);
  if (!seleccion_) {
    if (aqui < 0) throw jet::ErrorJet(jet::err::ElementoNoEncontrado);
    i = std::size_t(aqui);
    return *this;
  }
  Seleccion& s = *seleccion_;
  if (columnas_ == s.todas) {  // a row of every column tells what is asked for
    if (aqui < 0) throw jet::ErrorJet(jet::err::ElementoNoEncontrado);
    s.todas->Pedir(aqui);
    i = std::size_t(aqui);
    return *this;
  }
  if (aqui >= 0) {
    i = std::size_t(aqui);
    return *this;
  }
  const int enTodas = s.todas->Buscar(campo);
  if (enTodas < 0) throw jet::ErrorJet(jet::err::ElementoNoEncontrado);
  s.todas->Pedir(enTodas);
  const Leida& completa = Completa();
  i = std::size_t(completa.columnas_->Posicion(campo));
  return completa;
}

void FilasLeidas::Leida::Situar() {
  const bool marca = seleccion_ && columnas_ == seleccion_->todas;
  sitio_ = {columnas_->numero, valores_.data(), clases_.data(), marca ? columnas_->pedidas.get() : nullptr};
}

const FilasLeidas::Leida& FilasLeidas::Leida::Completa() const {
  if (completa_) return *completa_;
  const auto clave = [&](const Campo& campo) -> jet::Valor {
    const std::size_t k = std::size_t(columnas_->Posicion(campo));
    using C = ClaseValor;
    switch (clases_[k]) {
      case C::Entero: return qlonglong(valores_[k].toLongLong());
      case C::Texto: return valores_[k].toString();
      default: throw jet::ErrorJet(jet::err::SinRegistroActivo);
    }
  };
  const std::vector<jet::Valor> parametros{clave("Codigo"_campo), clave("Contador"_campo)};
  jet::Recordset rs = seleccion_->db.OpenRecordset(
      QStringLiteral("SELECT * FROM ") + seleccion_->tabla + QStringLiteral(" WHERE Codigo = ? AND Contador = ?"),
      jet::dbOpenSnapshot, 0, parametros);
  if (rs.Eof()) throw jet::ErrorJet(jet::err::SinRegistroActivo);
  completa_ = std::make_shared<const Leida>(LeerFila(ColumnasDe(rs.Fields()), rs));
  rs.Close();
  return *completa_;
}

QVariant FilasLeidas::Leida::ValorDe(const Campo& campo) const {
  std::size_t i = 0;
  return Donde(campo, i).valores_[i];
}

const QVariant* FilasLeidas::Leida::Guardado(const Campo& campo) const {
  std::size_t i = 0;
  return &Donde(campo, i).valores_[i];
}

bool FilasLeidas::Leida::ImporteGuardado(const Campo& campo, Currency& importe) const {
  std::size_t i = 0;
  const Leida& fila = Donde(campo, i);
  switch (fila.clases_[i]) {
    case ClaseValor::Nulo: importe = {}; return true;
    case ClaseValor::Moneda: importe = *static_cast<const Currency*>(fila.valores_[i].constData()); return true;
    default: return false;
  }
}

QVariant FilasLeidas::Leida::Valor(const QString& campo) const {
  std::size_t i = 0;
  return Donde(campo, i).valores_[i];
}

}  // namespace vex
