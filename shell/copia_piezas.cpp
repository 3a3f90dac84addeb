#include "shell/copia_piezas.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QStyle>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>

#include "platform/base/bloqueo.h"
#include "platform/base/error.h"
#include "platform/base/informe_errores.h"
#include "platform/base/texto_es.h"
#include "platform/jet/cotejo.h"
#include "platform/jet/dao.h"
#include "platform/ui/mensajes.h"
#include "shell/bases_datos.h"
#include "shell/configuracion.h"
#include "shell/etiqueta_pulsable.h"
#include "shell/ficheros.h"
#include "shell/form_inicializar.h"
#include "shell/globales.h"
#include "shell/selec_dir.h"

namespace vex {

namespace {

const QString kInformacion = QStringLiteral("Información");
const QString kMarcaTemporal = QStringLiteral(".vextmp-");
const QString kGeneracion = QStringLiteral("Generacion=");
const QString kSha256 = QStringLiteral("SHA256:");

QString DosCifras(qsizetype n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
QString TresCifras(int n) { return QStringLiteral(".%1").arg(n, 3, 10, QLatin1Char('0')); }

QString TextoSistema(int e) { return QString::fromLocal8Bit(std::strerror(e)); }

// A folder's entries reach the disk (a rename is only durable once its folder is). File systems
// that cannot flush a folder are left as they are.
void SincronizarCarpeta(const QString& carpeta) {
  const int fd = ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Renames over the target at once. Raises vex::Error (75).
void Mover(const QString& de, const QString& a) {
  if (::rename(QFile::encodeName(de).constData(), QFile::encodeName(a).constData()) != 0)
    throw Error(err::ErrorAccesoRuta, TextoSistema(errno) + QStringLiteral(": ") + a, de);
  static int renombrados = 0;
  if (TrasRenombrarPrueba) TrasRenombrarPrueba(++renombrados);
}

// A folder of the backup or the restore, its owner's only. Raises vex::Error.
void CrearCarpeta(const QString& carpeta) { CrearCarpetaPrivada(carpeta); }

bool Existe(const QString& ruta) { return QFileInfo::exists(ruta); }

// A file written under a hidden temporary name beside its target and, once whole and on disk,
// renamed over it: a stop at any moment leaves the target as it was or whole. The temporary
// of a stopped run stays until QuitarTemporales passes over its folder. The file is its owner's
// only: the pieces are the office's databases.
class Escritura {
 public:
  explicit Escritura(QString destino) : destino_(std::move(destino)), suma_(QCryptographicHash::Sha256) {
    const QFileInfo fi(destino_);
    QByteArray plantilla = QFile::encodeName(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + kMarcaTemporal + "XXXXXX");
    fd_ = ::mkostemp(plantilla.data(), O_CLOEXEC);
    if (fd_ < 0) throw Error(err::ErrorAccesoRuta, TextoSistema(errno), destino_);
    temporal_ = plantilla;
  }
  ~Escritura() {
    if (fd_ >= 0) ::close(fd_);
    if (!temporal_.isEmpty()) ::unlink(temporal_.constData());
  }
  Escritura(const Escritura&) = delete;
  Escritura& operator=(const Escritura&) = delete;

  void Escribir(const QByteArray& datos) {
    for (qsizetype hecho = 0; hecho < datos.size();) {
      const ssize_t n = ::write(fd_, datos.constData() + hecho, size_t(datos.size() - hecho));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw Error(errno == ENOSPC ? err::DiscoLleno : err::ErrorEntradaSalida, TextoSistema(errno), destino_);
      hecho += n;
    }
    suma_.addData(datos);
  }
  // The SHA-256 (hex) of what was written.
  QByteArray Confirmar() {
    // mkostemp made it 0600; nothing widens it.
    const bool escrito = ::fsync(fd_) == 0;
    const int e = errno;
    ::close(fd_);
    fd_ = -1;
    if (!escrito) throw Error(e == ENOSPC ? err::DiscoLleno : err::ErrorEntradaSalida, TextoSistema(e), destino_);
    Mover(QFile::decodeName(temporal_), destino_);
    temporal_.clear();
    SincronizarCarpeta(QFileInfo(destino_).absolutePath());
    return suma_.result().toHex();
  }

 private:
  QString destino_;
  QByteArray temporal_;
  int fd_ = -1;
  QCryptographicHash suma_;
};

// Copies a file through an Escritura; the SHA-256 (hex) of the bytes copied. Raises vex::Error.
QByteArray Copiar(const QString& origen, const QString& destino) {
  QFile in(origen);
  if (!in.open(QIODevice::ReadOnly)) throw Error(err::FicheroNoEncontrado, in.errorString(), origen);
  Escritura out(destino);
  QByteArray b;
  while (!(b = in.read(1 << 20)).isEmpty()) out.Escribir(b);
  if (in.error() != QFileDevice::NoError) throw Error(err::ErrorEntradaSalida, in.errorString(), origen);
  return out.Confirmar();
}

// Removes the temporaries stopped runs left in the folder.
void QuitarTemporales(const QString& carpeta) {
  static const QRegularExpression kTemporal(QStringLiteral("^\\..+\\.vextmp-[A-Za-z0-9]{6}$"));
  for (const QString& n : QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System))
    if (kTemporal.match(n).hasMatch()) QFile::remove(carpeta + n);
}

// Runs the step; an error goes to the common report and the step runs again on Retry. True
// when it ran through.
bool Paso(const QDialog& d, const char* rutina, const std::function<void()>& paso) {
  return !EjecutarReintentando(d.objectName(), QString::fromLatin1(rutina), paso).has_value();
}

QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto, int x, int y, int w, int h) {
  auto* l = new QLabel(texto, padre);
  l->setObjectName(QString::fromLatin1(nombre));
  l->setGeometry(Pixeles(x), Pixeles(y), Pixeles(w), Pixeles(h));
  l->setWordWrap(true);
  return l;
}

QPushButton* Boton(QDialog* padre, const char* nombre, const QString& texto, int x) {
  auto* b = new QPushButton(texto, padre);
  b->setObjectName(QString::fromLatin1(nombre));
  b->setGeometry(Pixeles(x), Pixeles(3300), Pixeles(1500), Pixeles(420));
  return b;
}

void Imagen(QDialog* padre, const char* nombre, int y, std::function<void()> accion) {
  auto* im = new EtiquetaPulsable(padre);
  im->setObjectName(QString::fromLatin1(nombre));
  im->setPixmap(padre->style()->standardIcon(QStyle::SP_DirOpenIcon).pixmap(Pixeles(300), Pixeles(300)));
  im->setGeometry(Pixeles(6900), Pixeles(y), Pixeles(330), Pixeles(330));
  im->setCursor(Qt::PointingHandCursor);
  im->alPulsar = std::move(accion);
}

QString Aviso(const char* quien) {
  return QStringLiteral("¡¡ Aviso  IMPORTANTE !!\nPara ejecutar este proceso se aconseja que nadie esté trabajando "
                        "con las aplicaciones de VEX (sólo el usuario encargado de %1 las copias).")
      .arg(QString::fromUtf8(quien));
}

// The folder chooser's answer, or the folder as it was.
QString ElegirCarpeta(QWidget* padre, const QString& actual) {
  PunteroEspera();
  SelecDir s(padre);
  s.Inicio = QStringLiteral("/");
  MostrarModal(s);
  PunteroNormal();
  const QString elegida = s.Elegida();
  return elegida.isEmpty() ? actual : ConBarraFinal(elegida);
}

bool TipoAceptado(int tipo) { return tipo == 2 || tipo == 3; }

const QString kNoUnidadPropia = QStringLiteral(
    "ha de ser una unidad propia de este equipo.\nNo se permiten unidades compartidas, ni de red, ni unidades\n"
    "de CD ó DVD.");

// The index as read, every name checked.
struct Indice {
  QString origen;
  std::vector<std::pair<int, QString>> ficheros;  // piece count, database name
  std::vector<std::pair<int, QString>> piezas;    // diskette, piece name
  QString generacion;                             // empty: a backup made without checksums
  std::map<QString, QByteArray> sumas;            // SHA-256 (hex, lower case) by piece or database
  QString rechazado;                              // the first name refused
  bool danado = false;                            // its checksum lines are not whole
};

// A name from the index: one of the edition's databases (without regard to case), or such a
// name + "." + three digits. Nothing with a separator or a ".." gets through.
std::optional<QString> BaseDe(const QString& nombre, bool pieza) {
  const QStringList bases = BasesDeDatosCopia();
  for (const QString& b : bases) {
    if (!pieza && nombre.compare(b, Qt::CaseInsensitive) == 0) return b;
    if (pieza && nombre.size() == b.size() + 4 && nombre.startsWith(b, Qt::CaseInsensitive) &&
        nombre[b.size()] == u'.' && nombre.right(3).toInt() > 0 &&
        std::all_of(nombre.end() - 3, nombre.end(), [](QChar c) { return c.isDigit(); }))
      return b;
  }
  return std::nullopt;
}

Indice LeerIndice(const QString& ruta) {
  Indice ix;
  QStringList lineas = LeerFicheroCompleto(ruta).split(u'\n');
  for (QString& l : lineas)
    if (l.endsWith(u'\r')) l.chop(1);
  while (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
  ix.origen = lineas.value(0);
  static const QRegularExpression kEntrada(QStringLiteral("^(\\d+)(.*)$"));
  for (const QString& e : lineas.value(2).split(u'|', Qt::SkipEmptyParts)) {
    const auto m = kEntrada.match(e);
    const QString nombre = m.hasMatch() ? m.captured(2) : e;
    if (!m.hasMatch() || m.captured(1).toInt() <= 0 || !BaseDe(nombre, false)) {
      ix.rechazado = nombre;
      return ix;
    }
    ix.ficheros.emplace_back(m.captured(1).toInt(), nombre);
  }
  // The piece lines, up to the generation or the first checksum.
  qsizetype i = 3;
  for (; i < lineas.size() && !lineas[i].startsWith(kGeneracion) && !lineas[i].startsWith(kSha256); ++i) {
    const QString& l = lineas[i];
    const qsizetype igual = l.indexOf(u'=');
    const QString nombre = l.mid(igual + 1);
    bool ok = false;
    const int disco = l.left(igual).toInt(&ok);
    if (igual <= 0 || !ok || disco <= 0 || !BaseDe(nombre, true)) {
      ix.rechazado = nombre;
      return ix;
    }
    ix.piezas.emplace_back(disco, nombre);
  }
  // An index cut short (empty, without its file list) or naming no file restores nothing: it is
  // no backup.
  if (ix.ficheros.empty() || ix.piezas.empty()) {
    ix.danado = true;
    return ix;
  }
  // The generation and the checksums, each naming a file of this backup once.
  std::set<QString> nombres;
  for (const auto& f : ix.ficheros) nombres.insert(f.second);
  for (const auto& p : ix.piezas) nombres.insert(p.second);
  static const QRegularExpression kGen(QStringLiteral("^Generacion=([0-9A-Fa-f]{32})$"));
  static const QRegularExpression kSuma(QStringLiteral("^SHA256:(.+)=([0-9A-Fa-f]{64})$"));
  bool conSumas = false;
  for (; i < lineas.size(); ++i) {
    const QString& l = lineas[i];
    if (l.isEmpty() || !l[0].isLetter()) {
      ix.danado = true;  // a piece line after the checksums
    } else if (const auto g = kGen.match(l); g.hasMatch()) {
      ix.danado = ix.danado || !ix.generacion.isEmpty();
      ix.generacion = g.captured(1).toLower();
    } else if (const auto s = kSuma.match(l); s.hasMatch()) {
      conSumas = true;
      const QString nombre = s.captured(1);
      ix.danado = ix.danado || !nombres.count(nombre) || ix.sumas.count(nombre);
      ix.sumas[nombre] = s.captured(2).toLower().toLatin1();
    } else if (l.startsWith(kGeneracion) || l.startsWith(kSha256)) {
      ix.danado = true;  // a key of ours with a value that is not one
    }
    // Any other key is a later addition: passed over.
  }
  if (!ix.generacion.isEmpty() || conSumas)
    ix.danado = ix.danado || ix.generacion.isEmpty() || ix.sumas.size() != nombres.size();
  return ix;
}

// The file of that name in the folder, matched without regard to case, or the name as given.
QString EnCarpeta(const QString& carpeta, const QString& nombre) {
  if (QFileInfo::exists(carpeta + nombre)) return carpeta + nombre;
  for (const QString& h : QDir(carpeta).entryList(QDir::Files))
    if (h.compare(nombre, Qt::CaseInsensitive) == 0) return carpeta + h;
  return carpeta + nombre;
}

QString NuevaGeneracion() {
  QString g;
  for (int i = 0; i < 4; ++i) g += QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
  return g;
}

// The first line of SQLite's own check of the file, read on a connection of its own with the
// engine's collation, which every index over text uses.
QString IntegridadSqlite(const QString& ruta) {
  sqlite3* db = nullptr;
  QString r = QStringLiteral("no se puede leer");
  if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_create_collation(db, jet::kCotejo, SQLITE_UTF8, nullptr,
                             [](void*, int na, const void* a, int nb, const void* b) {
                               return jet::CompararJetUtf8(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
                             });
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK) {
      const int rc = sqlite3_step(st);
      r = rc == SQLITE_ROW ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))
                           : QString::fromUtf8(sqlite3_errmsg(db));
    } else {
      r = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(st);
  }
  sqlite3_close_v2(db);
  return r;
}

}  // namespace

std::vector<qint64> TamanosPiezas(qint64 longitud, int kb) {
  const qint64 limite = qint64(kb) * 1024;
  if (longitud < limite) return {longitud};
  // A piece holds n blocks while (n + 1) blocks stay within the piece size.
  const qint64 porPieza = std::max<qint64>(1, limite / kBloqueCopia - 1);
  const qint64 enteros = longitud / kBloqueCopia, resto = longitud % kBloqueCopia;
  std::vector<qint64> t;
  for (qint64 hechos = 0; hechos < enteros; hechos += porPieza)
    t.push_back(std::min(porPieza, enteros - hechos) * kBloqueCopia);
  if (resto > 0) {
    if (t.back() / kBloqueCopia < porPieza) t.back() += resto;
    else t.push_back(resto);
  }
  return t;
}

QString NombreIndiceCopia() { return IdAplicacion.left(3) + QStringLiteral("Seg.Vex"); }

QStringList BasesDeDatosCopia() {
  return {QFileInfo(RutaBDGeneral()).fileName(), QFileInfo(RutaBDRenta()).fileName()};
}

QString UnidadExtraible() {
  const QString ajuste = LeerIni(FicheroIniGeneral, QStringLiteral("General"), QStringLiteral("UnidadExtraible"));
  if (!ajuste.trimmed().isEmpty()) return ConBarraFinal(ajuste.trimmed());
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
    if (v.isValid() && v.isReady() && !v.isReadOnly() && TipoUnidadSegunSistema(v.fileSystemType()) == 2)
      return ConBarraFinal(v.rootPath());
  return QStringLiteral("/media/");
}

QString DefectoBaseDatos(const QString& ruta) {
  try {
    // Opened as the program opens its databases: the engine reads the schema at once.
    jet::Workspace ws;
    ws.OpenDatabase(ruta, false, true, ConexionBD()).Close();
  } catch (const std::exception& e) {
    return QStringLiteral("no se abre como base de datos (") + ErrorDesde(e).descripcion() + u')';
  }
  const QString integridad = IntegridadSqlite(ruta);
  if (integridad != QLatin1String("ok"))
    return QStringLiteral("no supera la comprobación de integridad (") + integridad + u')';
  return {};
}

// ---- Putting the restored databases in place ----

namespace {

struct EntradaDiario {
  QString nombre;  // as in the data folder
  bool existia;    // the data folder had it before the restore
};

QString Restauradas(const QString& t) { return t + QStringLiteral("restauradas/"); }
QString Anteriores(const QString& t) { return t + QStringLiteral("anteriores/"); }
QString Diario(const QString& t) { return t + QStringLiteral("diario"); }
const QString kJournal = QStringLiteral("-journal");

// The journal's entries; only the edition's databases, each once.
std::vector<EntradaDiario> LeerDiario(const QString& ruta) {
  std::vector<EntradaDiario> r;
  for (QString l : LeerFicheroCompleto(ruta).split(u'\n')) {
    if (l.endsWith(u'\r')) l.chop(1);
    if (l.size() < 3 || l[1] != u'|' || (l[0] != u'S' && l[0] != u'N')) continue;
    const QString nombre = l.mid(2);
    const bool repetido = std::any_of(r.begin(), r.end(), [&](const EntradaDiario& e) { return e.nombre == nombre; });
    if (BaseDe(nombre, false) && !repetido) r.push_back({nombre, l[0] == u'S'});
  }
  return r;
}

// Moves a database with the journal SQLite may have left beside it: toward the old set the
// journal goes first, back to the data folder after the file, so that no restored file ever
// stands beside the old one's journal.
void MoverAAnteriores(const QString& actual, const QString& anterior) {
  if (Existe(actual + kJournal)) Mover(actual + kJournal, anterior + kJournal);
  Mover(actual, anterior);
}
void DevolverAnterior(const QString& anterior, const QString& actual) {
  if (Existe(anterior)) Mover(anterior, actual);
  if (Existe(anterior + kJournal)) Mover(anterior + kJournal, actual + kJournal);
}

// The restored databases, verified in the working folder, put in place as one set.
struct Restaurada {
  QString unida;   // the joined file
  QString nombre;  // its name in the data folder
  QByteArray suma;
};

void Colocar(const QString& carpeta, const std::vector<Restaurada>& bases) {
  TerminarRestauracion(carpeta);
  const QString t = CarpetaRestauracion(carpeta);
  for (const QString& d : {Restauradas(t), Anteriores(t)}) CrearCarpeta(d);
  QStringList diario;
  for (const Restaurada& b : bases) {
    const QString copia = Restauradas(t) + b.nombre;
    // The restored database is its owner's only, as every file the program writes there.
    if (Copiar(b.unida, copia) != b.suma)
      throw Error(err::ErrorEntradaSalida, QStringLiteral("La base de datos reconstruida ha cambiado"), b.unida);
    diario << QString(Existe(carpeta + b.nombre) ? u'S' : u'N') + u'|' + b.nombre;
  }
  {
    Escritura e(Diario(t));
    e.Escribir((diario.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    e.Confirmar();
  }
  if (TerminarRestauracion(carpeta) != FinRestauracion::Terminada)
    throw Error(err::ErrorAccesoRuta, QStringLiteral("Las bases de datos restauradas no se han podido colocar"), carpeta);
}

}  // namespace

QString CarpetaRestauracion(const QString& carpetaDatos) {
  return carpetaDatos + u'.' + IdAplicacion + QStringLiteral("Restaurar/");
}

FinRestauracion TerminarRestauracion(const QString& carpetaDatos) {
  const QString t = CarpetaRestauracion(carpetaDatos);
  if (!QFileInfo(t).isDir()) return FinRestauracion::Ninguna;
  FinRestauracion fin = FinRestauracion::Ninguna;
  if (Existe(Diario(t))) {
    const std::vector<EntradaDiario> entradas = LeerDiario(Diario(t));
    const auto restaurada = [&](const EntradaDiario& e) { return Restauradas(t) + e.nombre; };
    const auto anterior = [&](const EntradaDiario& e) { return Anteriores(t) + e.nombre; };
    const auto actual = [&](const EntradaDiario& e) { return carpetaDatos + e.nombre; };
    // In place: its restored copy has gone to the data folder, the old one (if any) is kept.
    const auto colocada = [&](const EntradaDiario& e) {
      return !Existe(restaurada(e)) && Existe(actual(e)) && (!e.existia || Existe(anterior(e)));
    };
    const bool perdida = std::any_of(entradas.begin(), entradas.end(),
                                     [&](const EntradaDiario& e) { return !Existe(restaurada(e)) && !colocada(e); });
    if (entradas.empty()) {
      // A journal that names none of the edition's databases moves nothing.
    } else if (!perdida) {
      CrearCarpeta(Anteriores(t));
      for (const EntradaDiario& e : entradas) {
        if (!Existe(restaurada(e))) continue;
        if (Existe(actual(e)) && !Existe(anterior(e))) MoverAAnteriores(actual(e), anterior(e));
        Mover(restaurada(e), actual(e));
      }
      fin = FinRestauracion::Terminada;
    } else {
      for (const EntradaDiario& e : entradas) {
        if (Existe(anterior(e)) || Existe(anterior(e) + kJournal)) DevolverAnterior(anterior(e), actual(e));
        else if (!e.existia && colocada(e)) QFile::remove(actual(e));
      }
      fin = FinRestauracion::Deshecha;
    }
    SincronizarCarpeta(carpetaDatos);
    if (!QFile::remove(Diario(t))) throw Error(err::ErrorAccesoRuta, QStringLiteral("No se puede borrar"), Diario(t));
    SincronizarCarpeta(t);
  }
  // The old set, or what a restore stopped before its journal left.
  QDir(t).removeRecursively();
  return fin;
}

// ---- Putting a backup in place in its folder ----

namespace {

QString NotaCopia(const QString& carpetaDatos) { return carpetaDatos + u'.' + IdAplicacion + QStringLiteral("Copia"); }

// What a run stopped while it wrote the note left in the data folder.
void QuitarTemporalesNota(const QString& carpetaDatos) {
  const QString prefijo = u'.' + QFileInfo(NotaCopia(carpetaDatos)).fileName() + kMarcaTemporal;
  for (const QString& n : QDir(carpetaDatos).entryList({prefijo + u'*'}, QDir::Files | QDir::Hidden | QDir::System))
    QFile::remove(carpetaDatos + n);
}

// Pieces of the edition's databases that the folder's index does not name: what a backup of
// fewer pieces stopped before it removed them left.
void QuitarPiezasAjenas(const QString& carpeta) {
  const Indice ix = LeerIndice(carpeta + NombreIndiceCopia());
  if (!ix.rechazado.isNull() || ix.danado) return;
  std::set<QString> nombradas;
  for (const auto& p : ix.piezas) nombradas.insert(p.second);
  for (const QString& n : QDir(carpeta).entryList(QDir::Files))
    if (BaseDe(n, true) && !nombradas.count(n)) QFile::remove(carpeta + n);
}

// The pieces of the prepared backup go under their own names, then its index takes the old
// one's name in one rename: until then the old index, whose checksums refuse any piece of the
// new backup, names the old backup, and what the prepared folder still holds finishes the new
// one. Pieces of the edition's databases the new index does not name go, and the folder.
void PonerEnSitio(const QString& carpeta, const QString& preparada) {
  const QString nombreIndice = NombreIndiceCopia();
  const Indice ix = LeerIndice(preparada + nombreIndice);
  if (!ix.rechazado.isNull() || ix.danado) {
    // Not a backup this program prepared whole: the old one stays.
    QDir(preparada).removeRecursively();
    return;
  }
  for (const auto& p : ix.piezas)
    if (Existe(preparada + p.second)) Mover(preparada + p.second, carpeta + p.second);
  SincronizarCarpeta(carpeta);
  Mover(preparada + nombreIndice, carpeta + nombreIndice);
  SincronizarCarpeta(carpeta);
  QDir(preparada).removeRecursively();
}

}  // namespace

bool TerminarCopia(const QString& carpeta) {
  const QString nombreIndice = NombreIndiceCopia();
  const QRegularExpression preparadas(QStringLiteral("^\\.") + QRegularExpression::escape(nombreIndice) +
                                      QStringLiteral("\\.[0-9a-f]{32}$"));
  bool hecho = false;
  for (const QString& d : QDir(carpeta).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
    if (!preparadas.match(d).hasMatch()) continue;
    const QString preparada = carpeta + d + u'/';
    // Its index comes last: without it the preparation was stopped, and the old backup stands.
    if (Existe(preparada + nombreIndice)) PonerEnSitio(carpeta, preparada);
    else QDir(preparada).removeRecursively();
    hecho = true;
  }
  // After the index's rename the folder is left without it: the pieces the new index does not
  // name may still be there.
  if (hecho) QuitarPiezasAjenas(carpeta);
  return hecho;
}

void TerminarCopiaPendiente(const QString& carpetaDatos) {
  const QString nota = NotaCopia(carpetaDatos);
  QuitarTemporalesNota(carpetaDatos);
  if (!Existe(nota)) return;
  QFile f(nota);
  const QString carpeta =
      f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).section(u'\r', 0, 0).trimmed() : QString();
  try {
    // A folder that is not there (a disk taken out) is finished by the restore that reads it.
    if (!carpeta.isEmpty() && QFileInfo(carpeta).isDir()) {
      // Stopped after its folder went, the run may not have removed the pieces it replaced.
      if (!TerminarCopia(ConBarraFinal(carpeta))) QuitarPiezasAjenas(ConBarraFinal(carpeta));
    }
    QFile::remove(nota);
  } catch (const Error&) {
    // Tried again at the next start; the restore finishes it too.
  }
}

bool AbrirCopiaPiezas(bool restaurar) {
  PunteroEspera();
  CerrarBDs();
  if (restaurar) {
    FicheroJuntar d;
    MostrarModal(d);
    // A restore that could not finish putting the databases in place is finished here or
    // undone; when neither can be done the databases stay closed.
    if (EjecutarReintentando(d.objectName(), QStringLiteral("OpUnir()"), [] { TerminarRestauracion(RutaDatos); })) {
      PunteroNormal();
      return false;
    }
  } else {
    FicheroSeparar d;
    MostrarModal(d);
  }
  const bool abiertas = AbrirBDs() == -1;
  PunteroNormal();
  return abiertas;
}

// ---- Backup ----

FicheroSeparar::FicheroSeparar(QWidget* parent, DiscosCopia discos) : QDialog(parent), discos_(std::move(discos)) {
  setObjectName(QStringLiteral("FicheroSeparar"));
  setWindowTitle(QStringLiteral("Copia de Seguridad"));
  setFixedSize(Pixeles(7500), Pixeles(4000));
  Etiqueta(this, "LbAviso", Aviso("hacer"), 240, 120, 7000, 900);
  Etiqueta(this, "LbTitOri", QStringLiteral("Origen de los datos"), 240, 1150, 6500, 250);
  lbOri_ = Etiqueta(this, "LbOri", RutaDatos, 240, 1420, 6500, 300);
  Etiqueta(this, "LbTitDes", QStringLiteral("Destino de la copia"), 240, 1900, 6500, 250);
  lbDes_ = Etiqueta(this, "LbDes", UnidadExtraible(), 240, 2170, 6500, 300);
  Imagen(this, "Im_1", 2120, [this] { BuscarDestinoCopia(); });
  lbFich_ = Etiqueta(this, "LbFich", {}, 240, 2700, 7000, 300);
  auto* salir = Boton(this, "CmOp_0", QStringLiteral("&Salir"), 4100);
  connect(salir, &QPushButton::clicked, this, &QDialog::reject);
  inicio_ = Boton(this, "CmOp_1", QStringLiteral("&Inicio"), 5760);
  connect(inicio_, &QPushButton::clicked, this, [this] { OpSeparar(); });
  FormInicializar(*this, 0, 0, true, true);
}

QString FicheroSeparar::Origen() const { return lbOri_->text(); }
QString FicheroSeparar::Destino() const { return lbDes_->text(); }
void FicheroSeparar::FijarDestino(const QString& carpeta) { lbDes_->setText(ConBarraFinal(carpeta)); }
void FicheroSeparar::BuscarDestinoCopia() { lbDes_->setText(ElegirCarpeta(this, lbDes_->text())); }

void FicheroSeparar::Separar(int kb, const QString& ruta) {
  lbFich_->clear();
  if (kb < 32) {
    MsgBox(QStringLiteral("El tamaño ha de ser mayor que 32 Kbytes."), mb::Informacion, kInformacion);
    return;
  }
  if (FicheroEnUso(ruta) != 0) return;
  const QFileInfo fi(ruta);
  if (!fi.exists()) return;
  const QString nombre = fi.fileName(), temporal = DirectorioTemporal();
  const std::vector<qint64> tamanos = TamanosPiezas(fi.size(), kb);
  const std::size_t primera = piezas_.size();
  QByteArray sumaBase;
  const bool bien = Paso(*this, "FicheroSeparar()", [&] {
    piezas_.resize(primera);
    sumasPiezas_.resize(primera);
    QFile in(ruta);
    if (!in.open(QIODevice::ReadOnly)) throw Error(err::FicheroNoEncontrado, in.errorString(), ruta);
    QCryptographicHash total(QCryptographicHash::Sha256);
    for (std::size_t i = 0; i < tamanos.size(); ++i) {
      const QString pieza = nombre + TresCifras(int(i + 1));
      piezas_.push_back(pieza);
      lbFich_->setText(QStringLiteral("Generando ") + pieza);
      Escritura out(temporal + pieza);
      for (qint64 quedan = tamanos[i]; quedan > 0;) {
        QCoreApplication::processEvents();
        const QByteArray b = in.read(std::min(quedan, kBloqueCopia));
        if (b.isEmpty()) throw Error(err::ErrorEntradaSalida, in.errorString(), ruta);
        out.Escribir(b);
        total.addData(b);
        quedan -= b.size();
      }
      sumasPiezas_.push_back(out.Confirmar());
    }
    sumaBase = total.result().toHex();
  });
  if (!bien) {
    piezas_.resize(primera);
    sumasPiezas_.resize(primera);
    return;
  }
  listaFicheros_ += u'|' + DosCifras(qsizetype(tamanos.size())) + nombre;
  sumasBases_.emplace_back(nombre, sumaBase);
}

bool FicheroSeparar::CopiarEnCarpeta(const QString& destino, const QString& indice, const QString& generacion) {
  const QString temporal = DirectorioTemporal(), nombreIndice = NombreIndiceCopia();
  // What stopped runs left: a backup that was being put in place is finished first, then the
  // temporaries go.
  if (!Paso(*this, "OpSeparar()", [&] { TerminarCopia(destino); })) return false;
  QuitarTemporales(destino);

  // A note in the data folder names the destination before anything is prepared there, so that
  // the next start finishes or removes what this run leaves if it stops.
  const QString nota = NotaCopia(Origen());
  const QString preparada = destino + u'.' + nombreIndice + u'.' + generacion + u'/';
  bool bien = Paso(*this, "OpSeparar()", [&] {
    QuitarTemporalesNota(Origen());
    Escritura e(nota);
    e.Escribir(destino.toUtf8() + "\r\n");
    e.Confirmar();
    CrearCarpeta(preparada);
  });
  // Every piece, and the index last, prepared beside the earlier backup, which stays whole.
  for (std::size_t n = 0; bien && n < piezas_.size(); ++n) {
    const QString& pieza = piezas_[n];
    lbFich_->setText(QStringLiteral("Copiando ") + pieza);
    PunteroEspera();
    bien = Paso(*this, "OpSeparar()", [&] {
      if (Copiar(temporal + pieza, preparada + pieza) != sumasPiezas_[n])
        throw Error(err::ErrorEntradaSalida, QStringLiteral("La pieza ha cambiado desde que se hizo"), temporal + pieza);
    });
    PunteroNormal();
  }
  bien = bien && Paso(*this, "OpSeparar()", [&] {
    Copiar(indice, preparada + nombreIndice);
    TerminarCopia(destino);
  });
  if (!bien) QDir(preparada).removeRecursively();
  QFile::remove(nota);
  return bien;
}

void FicheroSeparar::OpSeparar() {
  const QString origen = Origen(), destino = Destino();
  if (!QFileInfo::exists(EnCarpeta(origen, BasesDeDatosCopia().at(0)))) {
    MsgBox(QStringLiteral("La partición Origen de los datos es incorrecta o no existen las\n"
                          "bases de datos para realizar Copias de Seguridad."),
           mb::Informacion, kInformacion);
    return;
  }
  const int tipo = discos_.tipoUnidad(destino);
  if (!TipoAceptado(tipo)) {
    MsgBox(QStringLiteral("La partición Destino ") + kNoUnidadPropia, mb::Informacion, kInformacion);
    return;
  }
  const bool extraible = tipo == 2;
  piezas_.clear();
  sumasPiezas_.clear();
  sumasBases_.clear();
  const QString temporal = DirectorioTemporal(), indice = temporal + NombreIndiceCopia();
  QFile::remove(indice);
  QuitarTemporales(temporal);
  lbFich_->clear();
  inicio_->setEnabled(false);
  PunteroEspera();
  listaFicheros_.clear();
  for (const QString& base : {RutaBDGeneral(), RutaBDRenta()}) Separar(kKbPiezaCopia, EnCarpeta(origen, QFileInfo(base).fileName()));
  PunteroNormal();
  inicio_->setEnabled(true);
  lbFich_->clear();
  if (piezas_.empty()) return;

  const QDateTime ahora = QDateTime::currentDateTime();
  const QString generacion = NuevaGeneracion();
  QStringList lineas{origen, FechaLarga(ahora.date()) + QStringLiteral(" a las ") +
                                 FormatoFechaHora(ahora, u"hh:nn:ss"),
                     listaFicheros_.mid(1)};
  for (std::size_t i = 0; i < piezas_.size(); ++i) lineas << DosCifras(qsizetype(i + 1)) + u'=' + piezas_[i];
  lineas << kGeneracion + generacion;
  for (std::size_t i = 0; i < piezas_.size(); ++i) lineas << kSha256 + piezas_[i] + u'=' + sumasPiezas_[i];
  for (const auto& [nombre, suma] : sumasBases_) lineas << kSha256 + nombre + u'=' + suma;
  if (!Paso(*this, "OpSeparar()", [&] { GrabarFicheroTexto(indice, lineas.join(QStringLiteral("\r\n"))); })) return;

  if (!extraible) {
    if (!CopiarEnCarpeta(destino, indice, generacion)) return;
    lbFich_->clear();
    MsgBox(QStringLiteral("El proceso de Copia de Seguridad ha finalizado."), mb::Informacion, kInformacion);
    return;
  }
  if (MsgBox(QStringLiteral("Prepare %1 disquetes vacios para guardar las copias.").arg(piezas_.size()),
             mb::OKCancelar | mb::Informacion, kInformacion) != rb::Aceptar)
    return;
  for (std::size_t n = 1; n <= piezas_.size(); ++n) {
    const QString& pieza = piezas_[n - 1];
    // The room a disk needs: this piece, and the index beside the first.
    const qint64 hace = QFileInfo(temporal + pieza).size() + (n == 1 ? QFileInfo(indice).size() : 0);
    for (;;) {
      if (MsgBox(QStringLiteral("Inserte el disquete %1 en la unidad ").arg(n) + destino,
                 mb::OKCancelar | mb::Informacion, kInformacion) != rb::Aceptar)
        return;
      if (!DisquetePreparado(destino)) continue;
      QuitarTemporales(destino);
      if (discos_.espacioLibre(destino) < double(hace)) {
        MsgBox(QStringLiteral("Falta espacio en el disquete para hacer la Copia de Seguridad."), mb::Informacion,
               kInformacion);
        continue;
      }
      break;
    }
    const bool bien = Paso(*this, "OpSeparar()", [&] {
      if (n == 1) Copiar(indice, destino + NombreIndiceCopia());
      lbFich_->setText(QStringLiteral("Copiando ") + pieza);
      PunteroEspera();
      if (Copiar(temporal + pieza, destino + pieza) != sumasPiezas_[n - 1])
        throw Error(err::ErrorEntradaSalida, QStringLiteral("La pieza ha cambiado desde que se hizo"), temporal + pieza);
      PunteroNormal();
    });
    PunteroNormal();
    if (!bien) return;
  }
  lbFich_->clear();
  MsgBox(QStringLiteral("El proceso de Copia de Seguridad ha finalizado."), mb::Informacion, kInformacion);
}

// ---- Restore ----

namespace {

void NoReconstruida(const QString& base, const QString& motivo) {
  MsgBox(QStringLiteral("No se ha podido reconstruir la base de datos ") + base +
             QStringLiteral(" con las piezas de la copia: ") + motivo + QStringLiteral(".\n\nNo se ha restaurado nada."),
         mb::Exclamacion, kInformacion);
}

}  // namespace

FicheroJuntar::FicheroJuntar(QWidget* parent, DiscosCopia discos) : QDialog(parent), discos_(std::move(discos)) {
  setObjectName(QStringLiteral("FicheroJuntar"));
  setWindowTitle(QStringLiteral("Restaurar Copia de Seguridad"));
  setFixedSize(Pixeles(7500), Pixeles(4000));
  Etiqueta(this, "LbAviso", Aviso("restaurar"), 240, 120, 7000, 900);
  Etiqueta(this, "LbTitOri", QStringLiteral("Origen de la copia"), 240, 1150, 6500, 250);
  lbOri_ = Etiqueta(this, "LbOri", UnidadExtraible(), 240, 1420, 6500, 300);
  Imagen(this, "Im_0", 1370, [this] { BuscarOrigenCopia(); });
  Etiqueta(this, "LbTitDes", QStringLiteral("Destino de los datos"), 240, 1900, 6500, 250);
  lbDes_ = Etiqueta(this, "LbDes", RutaDatos, 240, 2170, 6500, 300);
  chCopia_ = new QCheckBox(QStringLiteral("Guardar una copia de las bases de datos existentes."), this);
  chCopia_->setObjectName(QStringLiteral("ChCopia"));
  chCopia_->setGeometry(Pixeles(240), Pixeles(2550), Pixeles(7000), Pixeles(300));
  lbFich_ = Etiqueta(this, "LbFich", {}, 240, 2900, 7000, 300);
  auto* salir = Boton(this, "CmOp_0", QStringLiteral("&Salir"), 4100);
  connect(salir, &QPushButton::clicked, this, &QDialog::reject);
  inicio_ = Boton(this, "CmOp_1", QStringLiteral("&Inicio"), 5760);
  connect(inicio_, &QPushButton::clicked, this, [this] { OpUnir(); });
  FormInicializar(*this, 0, 0, true, true);
}

QString FicheroJuntar::Origen() const { return lbOri_->text(); }
QString FicheroJuntar::Destino() const { return lbDes_->text(); }
void FicheroJuntar::FijarOrigen(const QString& carpeta) { lbOri_->setText(ConBarraFinal(carpeta)); }
void FicheroJuntar::GuardarCopia(bool guardar) { chCopia_->setChecked(guardar); }
void FicheroJuntar::BuscarOrigenCopia() { lbOri_->setText(ElegirCarpeta(this, lbOri_->text())); }

std::optional<QByteArray> FicheroJuntar::Unir(int piezas, const QString& nombre) {
  if (piezas <= 0 || nombre.isEmpty()) return std::nullopt;
  const QString temporal = DirectorioTemporal(), salida = temporal + nombre;
  PunteroEspera();
  lbFich_->setText(QStringLiteral("Restaurando ") + nombre);
  // A file joined by an earlier run never stands in for this one, nor a journal SQLite left
  // beside it for the new one.
  QFile::remove(salida);
  QFile::remove(salida + kJournal);
  qint64 esperado = 0, escrito = 0;
  QByteArray suma;
  const bool bien = Paso(*this, "FicheroUnir()", [&] {
    esperado = escrito = 0;
    Escritura out(salida);
    for (int i = 1; i <= piezas; ++i) {
      const QString ruta = salida + TresCifras(i);
      QFile in(ruta);
      if (!in.open(QIODevice::ReadOnly)) throw Error(err::FicheroNoEncontrado, in.errorString(), ruta);
      esperado += in.size();
      // Whole blocks of every piece; the last piece's final partial block too.
      qint64 quedan = (in.size() / kBloqueCopia) * kBloqueCopia + (i == piezas ? in.size() % kBloqueCopia : 0);
      while (quedan > 0) {
        QCoreApplication::processEvents();
        const QByteArray b = in.read(std::min(quedan, kBloqueCopia));
        if (b.isEmpty()) throw Error(err::ErrorEntradaSalida, in.errorString(), ruta);
        out.Escribir(b);
        escrito += b.size();
        quedan -= b.size();
      }
    }
    suma = out.Confirmar();
  });
  PunteroNormal();
  if (bien && escrito == esperado) return suma;
  QFile::remove(salida);
  return std::nullopt;
}

void FicheroJuntar::OpUnir() {
  const QString origen = Origen(), destino = Destino(), temporal = DirectorioTemporal();
  const int tipo = discos_.tipoUnidad(origen);
  if (!TipoAceptado(tipo)) {
    MsgBox(QStringLiteral("La partición origen ") + kNoUnidadPropia, mb::Informacion, kInformacion);
    return;
  }
  const bool extraible = tipo == 2;
  const QString nombreIndice = NombreIndiceCopia();
  // A backup stopped while it was put in place in the folder is finished first: the folder then
  // holds it whole.
  if (!extraible && !Paso(*this, "OpUnir()", [&] { TerminarCopia(origen); })) return;
  if (!extraible && !QFileInfo::exists(origen + nombreIndice)) {
    MsgBox(QStringLiteral("En la partición origen no se encuentra la copia de seguridad."), mb::Informacion,
           kInformacion);
    return;
  }
  while (extraible) {
    if (MsgBox(QStringLiteral("Inserte el disquete 1 en la unidad ") + origen, mb::OKCancelar | mb::Informacion,
               kInformacion) != rb::Aceptar)
      return;
    if (!DisquetePreparado(origen)) continue;
    if (!QFileInfo::exists(origen + nombreIndice)) {
      MsgBox(QStringLiteral("En este disquete no se encuentra el fichero de control \n"
                            "para restaurar las copias de seguridad."),
             mb::Informacion, kInformacion);
      continue;
    }
    break;
  }
  QuitarTemporales(temporal);
  const QString indice = temporal + nombreIndice;
  // The working copies of the pieces and of the joined databases go whatever the end: they are
  // the office's databases whole.
  QStringList trabajo{indice};
  const auto limpiar = qScopeGuard([&] {
    for (const QString& f : std::as_const(trabajo)) QFile::remove(f);
  });
  if (!Paso(*this, "OpUnir()", [&] { Copiar(origen + nombreIndice, indice); })) return;
  const Indice ix = LeerIndice(indice);
  for (const auto& f : ix.ficheros) trabajo << temporal + f.second << temporal + f.second + kJournal;
  for (const auto& p : ix.piezas) trabajo << temporal + p.second;
  // The index comes from removable media: only the edition's databases and their pieces.
  if (!ix.rechazado.isNull()) {
    MsgBox(QStringLiteral("El fichero de control de la copia de seguridad nombra un fichero que no es una base de "
                          "datos de esta aplicación:\n\n") +
               ix.rechazado + QStringLiteral("\n\nNo se ha restaurado nada."),
           mb::Exclamacion, kInformacion);
    return;
  }
  if (ix.danado) {
    MsgBox(QStringLiteral("El fichero de control de la copia de seguridad está incompleto o dañado.\n\n"
                          "No se ha restaurado nada."),
           mb::Exclamacion, kInformacion);
    return;
  }
  if (ix.origen.toUpper() != destino.toUpper() &&
      MsgBox(QStringLiteral("Se intentan restaurar los datos en una partición diferente de la que se hizo la copia.\n\n"
                            "La copia de los datos era de  ") +
                 ix.origen + QStringLiteral("\n\ny se intenta restaurar en  ") + destino +
                 QStringLiteral("\n\n¿Continuar?"),
             mb::SiNo | mb::Pregunta, kInformacion) != rb::Si)
    return;

  for (const auto& pieza : ix.piezas) {
    // Named, not bound: a lambda below takes the name.
    const auto n = pieza.first;
    const QString& nombre = pieza.second;
    // Until the piece that this backup made is in: a diskette of another backup is asked for again.
    for (;;) {
      while (extraible && n > 1) {
        if (MsgBox(QStringLiteral("Inserte el disquete %1 en la unidad ").arg(n) + origen,
                   mb::OKCancelar | mb::Informacion, kInformacion) != rb::Aceptar)
          return;
        if (!DisquetePreparado(origen)) continue;
        if (!QFileInfo::exists(origen + nombre)) {
          MsgBox(QStringLiteral("No existe el fichero ") + origen + nombre + QStringLiteral(" en el disquete %1").arg(n),
                 mb::Informacion, kInformacion);
          continue;
        }
        break;
      }
      if (!QFileInfo::exists(origen + nombre)) {
        MsgBox(QStringLiteral("No existe el fichero ") + origen + nombre, mb::Informacion, kInformacion);
        return;
      }
      lbFich_->setText(QStringLiteral("Copiando ") + nombre);
      PunteroEspera();
      QByteArray suma;
      const bool bien = Paso(*this, "OpUnir()", [&] { suma = Copiar(origen + nombre, temporal + nombre); });
      PunteroNormal();
      if (!bien) return;
      const auto esperada = ix.sumas.find(nombre);
      if (esperada == ix.sumas.end() || esperada->second == suma) break;
      if (extraible && n > 1) {
        MsgBox(QStringLiteral("El fichero ") + origen + nombre + QStringLiteral(" del disquete %1").arg(n) +
                   QStringLiteral(" no pertenece a esta copia de seguridad."),
               mb::Informacion, kInformacion);
        continue;
      }
      NoReconstruida(nombre.chopped(4), QStringLiteral("la pieza ") + nombre +
                                            QStringLiteral(" no pertenece a esta copia o está dañada"));
      return;
    }
  }
  lbFich_->clear();
  inicio_->setEnabled(false);
  // Every piece a file list names must have come in this run, and every database joined from
  // them must be the one copied and whole, before anything in the data folder changes.
  std::set<QString> traidas;
  for (const auto& pz : ix.piezas) traidas.insert(pz.second);
  std::vector<Restaurada> unidas;
  for (const auto& [cuenta, nombre] : ix.ficheros) {
    bool completas = true;
    for (int i = 1; i <= cuenta; ++i) completas = completas && traidas.count(nombre + TresCifras(i));
    const std::optional<QByteArray> suma = completas ? Unir(cuenta, nombre) : std::nullopt;
    QString motivo;
    if (!completas) motivo = QStringLiteral("la copia no tiene todas sus piezas");
    else if (!suma) motivo = QStringLiteral("sus piezas no tienen la longitud que deben");
    else if (const auto e = ix.sumas.find(nombre); e != ix.sumas.end() && e->second != *suma)
      motivo = QStringLiteral("no es la base de datos que se copió");
    else motivo = DefectoBaseDatos(temporal + nombre);
    if (!motivo.isEmpty()) {
      inicio_->setEnabled(true);
      lbFich_->clear();
      NoReconstruida(nombre, motivo);
      return;
    }
    unidas.push_back({temporal + nombre, QFileInfo(EnCarpeta(destino, nombre)).fileName(), *suma});
  }
  inicio_->setEnabled(true);
  lbFich_->clear();

  // The databases go in as one set or not at all: one another user holds (and the user gave up
  // waiting for) would leave the register of one office beside the details of another.
  for (const Restaurada& u : unidas) {
    if (FicheroEnUso(destino + u.nombre) == 0) continue;
    MsgBox(QStringLiteral("La base de datos ") + destino + u.nombre +
               QStringLiteral(" está siendo utilizada por otro usuario.\n\nNo se ha restaurado nada."),
           mb::Informacion, kInformacion);
    return;
  }
  if (chCopia_->isChecked()) {
    // Kept with the data, in its backup folder: the temporary folder is emptied at boot.
    const QString sello = FormatoFechaHora(QDateTime::currentDateTime(), u"yyyymmddhhnnss");
    const QString guarda = destino + QStringLiteral("Seguridad/");
    QStringList guardadas;
    for (const Restaurada& u : unidas) {
      const QString actual = destino + u.nombre;
      if (!QFileInfo::exists(actual) || FicheroEnUso(actual) != 0) continue;
      const QString copia = u.nombre + u'.' + sello;
      if (Paso(*this, "OpUnir()", [&] {
            CrearCarpeta(guarda);
            Copiar(actual, guarda + copia);
          }))
        guardadas << copia;
    }
    if (!guardadas.isEmpty())
      MsgBox(QStringLiteral("Las bases de datos que existían en destino antes de\nrestaurar la copia se han guardado "
                            "en:\n\n") +
                 guarda + QStringLiteral("\n\ncon los siguientes nombres:\n") + u'\n' + guardadas.join(u'\n'),
             mb::Informacion, QStringLiteral("Copia de Seguridad"));
  }
  PunteroEspera();
  const bool colocadas = !unidas.empty() && Paso(*this, "OpUnir()", [&] { Colocar(destino, unidas); });
  PunteroNormal();
  if (!colocadas) return;
  MsgBox(QStringLiteral("El proceso de Restaurar la Copia de Seguridad ha finalizado."), mb::Informacion,
         QStringLiteral("Unión de Ficheros"));
}

}  // namespace vex
