#include "shell/copia_piezas.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStorageInfo>
#include <QStyle>
#include <algorithm>
#include <optional>
#include <set>

#include "platform/base/error.h"
#include "platform/base/informe_errores.h"
#include "platform/base/texto_es.h"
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

int Tipo(const QString& carpeta) { return TipoUnidadCopiaPrueba ? TipoUnidadCopiaPrueba(carpeta) : TipoUnidad(carpeta); }

QString DosCifras(qsizetype n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Copies a file, written under a temporary name beside the target and renamed once complete, so
// a failure leaves the target as it was. Raises vex::Error.
void CopiarFichero(const QString& origen, const QString& destino) {
  QFile in(origen);
  if (!in.open(QIODevice::ReadOnly)) throw Error(err::FicheroNoEncontrado, in.errorString(), origen);
  QSaveFile out(destino);
  if (!out.open(QIODevice::WriteOnly)) throw Error(err::ErrorAccesoRuta, out.errorString(), destino);
  QByteArray b;
  while (!(b = in.read(1 << 20)).isEmpty())
    if (out.write(b) != b.size()) throw Error(err::DiscoLleno, out.errorString(), destino);
  if (!out.commit()) throw Error(err::DiscoLleno, out.errorString(), destino);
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
  s.Tag = QStringLiteral("/");
  MostrarModal(s);
  PunteroNormal();
  QString elegida = FormResult;
  FormResult.clear();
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
  QString rechazado;                              // the first name refused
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
  for (qsizetype i = 3; i < lineas.size(); ++i) {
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
  if (ix.ficheros.empty()) ix.rechazado = lineas.value(2);
  return ix;
}

// The file of that name in the folder, matched without regard to case, or the name as given.
QString EnCarpeta(const QString& carpeta, const QString& nombre) {
  if (QFileInfo::exists(carpeta + nombre)) return carpeta + nombre;
  for (const QString& h : QDir(carpeta).entryList(QDir::Files))
    if (h.compare(nombre, Qt::CaseInsensitive) == 0) return carpeta + h;
  return carpeta + nombre;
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

bool AbrirCopiaPiezas(bool restaurar) {
  PunteroEspera();
  CerrarBDs();
  if (restaurar) {
    FicheroJuntar d;
    MostrarModal(d);
  } else {
    FicheroSeparar d;
    MostrarModal(d);
  }
  const bool abiertas = AbrirBDs() == -1;
  PunteroNormal();
  return abiertas;
}

// ---- Backup ----

FicheroSeparar::FicheroSeparar(QWidget* parent) : QDialog(parent) {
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
  const bool bien = Paso(*this, "FicheroSeparar()", [&] {
    piezas_.resize(primera);
    QFile in(ruta);
    if (!in.open(QIODevice::ReadOnly)) throw Error(err::FicheroNoEncontrado, in.errorString(), ruta);
    for (std::size_t i = 0; i < tamanos.size(); ++i) {
      const QString pieza = nombre + QStringLiteral(".%1").arg(i + 1, 3, 10, QLatin1Char('0'));
      piezas_.push_back(pieza);
      lbFich_->setText(QStringLiteral("Generando ") + pieza);
      QSaveFile out(temporal + pieza);
      if (!out.open(QIODevice::WriteOnly)) throw Error(err::ErrorAccesoRuta, out.errorString(), temporal + pieza);
      for (qint64 quedan = tamanos[i]; quedan > 0;) {
        QCoreApplication::processEvents();
        const QByteArray b = in.read(std::min(quedan, kBloqueCopia));
        if (b.isEmpty() || out.write(b) != b.size()) throw Error(err::ErrorEntradaSalida, out.errorString(), ruta);
        quedan -= b.size();
      }
      if (!out.commit()) throw Error(err::DiscoLleno, out.errorString(), temporal + pieza);
    }
  });
  if (!bien) {
    piezas_.resize(primera);
    return;
  }
  listaFicheros_ += u'|' + DosCifras(qsizetype(tamanos.size())) + nombre;
}

void FicheroSeparar::OpSeparar() {
  const QString origen = Origen(), destino = Destino();
  if (!QFileInfo::exists(EnCarpeta(origen, BasesDeDatosCopia().at(0)))) {
    MsgBox(QStringLiteral("La partición Origen de los datos es incorrecta o no existen las\n"
                          "bases de datos para realizar Copias de Seguridad."),
           mb::Informacion, kInformacion);
    return;
  }
  const int tipo = Tipo(destino);
  if (!TipoAceptado(tipo)) {
    MsgBox(QStringLiteral("La partición Destino ") + kNoUnidadPropia, mb::Informacion, kInformacion);
    return;
  }
  const bool extraible = tipo == 2;
  piezas_.clear();
  const QString temporal = DirectorioTemporal(), indice = temporal + NombreIndiceCopia();
  QFile::remove(indice);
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
  QStringList lineas{origen, FechaLarga(ahora.date()) + QStringLiteral(" a las ") +
                                 FormatoFechaHora(ahora, u"hh:nn:ss"),
                     listaFicheros_.mid(1)};
  for (std::size_t i = 0; i < piezas_.size(); ++i) lineas << DosCifras(qsizetype(i + 1)) + u'=' + piezas_[i];
  if (!Paso(*this, "OpSeparar()", [&] { GrabarFicheroTexto(indice, lineas.join(QStringLiteral("\r\n"))); })) return;

  if (extraible &&
      MsgBox(QStringLiteral("Prepare %1 disquetes vacios para guardar las copias.").arg(piezas_.size()),
             mb::OKCancelar | mb::Informacion, kInformacion) != rb::Aceptar)
    return;
  for (std::size_t n = 1; n <= piezas_.size(); ++n) {
    const QString& pieza = piezas_[n - 1];
    // The room a disk needs: this piece, and the index beside the first.
    const qint64 hace = QFileInfo(temporal + pieza).size() + (n == 1 ? QFileInfo(indice).size() : 0);
    while (extraible) {
      if (MsgBox(QStringLiteral("Inserte el disquete %1 en la unidad ").arg(n) + destino,
                 mb::OKCancelar | mb::Informacion, kInformacion) != rb::Aceptar)
        return;
      if (!DisquetePreparado(destino)) continue;
      if (EspacioLibreEnDisco(destino) < double(hace)) {
        MsgBox(QStringLiteral("Falta espacio en el disquete para hacer la Copia de Seguridad."), mb::Informacion,
               kInformacion);
        continue;
      }
      break;
    }
    const bool bien = Paso(*this, "OpSeparar()", [&] {
      if (n == 1) CopiarFichero(indice, destino + NombreIndiceCopia());
      lbFich_->setText(QStringLiteral("Copiando ") + pieza);
      PunteroEspera();
      CopiarFichero(temporal + pieza, destino + pieza);
      PunteroNormal();
    });
    PunteroNormal();
    if (!bien) return;
  }
  lbFich_->clear();
  MsgBox(QStringLiteral("El proceso de Copia de Seguridad ha finalizado."), mb::Informacion, kInformacion);
}

// ---- Restore ----

FicheroJuntar::FicheroJuntar(QWidget* parent) : QDialog(parent) {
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

bool FicheroJuntar::Unir(int piezas, const QString& nombre) {
  if (piezas <= 0 || nombre.isEmpty()) return false;
  const QString temporal = DirectorioTemporal(), salida = temporal + nombre;
  PunteroEspera();
  lbFich_->setText(QStringLiteral("Restaurando ") + nombre);
  // A file joined by an earlier run never stands in for this one.
  QFile::remove(salida);
  qint64 esperado = 0;
  const bool bien = Paso(*this, "FicheroUnir()", [&] {
    esperado = 0;
    QSaveFile out(salida);
    if (!out.open(QIODevice::WriteOnly)) throw Error(err::ErrorAccesoRuta, out.errorString(), salida);
    for (int i = 1; i <= piezas; ++i) {
      const QString ruta = salida + QStringLiteral(".%1").arg(i, 3, 10, QLatin1Char('0'));
      QFile in(ruta);
      if (!in.open(QIODevice::ReadOnly)) throw Error(err::FicheroNoEncontrado, in.errorString(), ruta);
      esperado += in.size();
      // Whole blocks of every piece; the last piece's final partial block too.
      qint64 quedan = (in.size() / kBloqueCopia) * kBloqueCopia + (i == piezas ? in.size() % kBloqueCopia : 0);
      while (quedan > 0) {
        QCoreApplication::processEvents();
        const QByteArray b = in.read(std::min(quedan, kBloqueCopia));
        if (b.isEmpty() || out.write(b) != b.size()) throw Error(err::ErrorEntradaSalida, out.errorString(), ruta);
        quedan -= b.size();
      }
    }
    if (!out.commit()) throw Error(err::DiscoLleno, out.errorString(), salida);
  });
  PunteroNormal();
  if (bien && QFileInfo(salida).size() == esperado) return true;
  QFile::remove(salida);
  return false;
}

void FicheroJuntar::OpUnir() {
  const QString origen = Origen(), destino = Destino(), temporal = DirectorioTemporal();
  const int tipo = Tipo(origen);
  if (!TipoAceptado(tipo)) {
    MsgBox(QStringLiteral("La partición origen ") + kNoUnidadPropia, mb::Informacion, kInformacion);
    return;
  }
  const bool extraible = tipo == 2;
  const QString nombreIndice = NombreIndiceCopia();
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
  const QString indice = temporal + nombreIndice;
  if (!Paso(*this, "OpUnir()", [&] { CopiarFichero(origen + nombreIndice, indice); })) return;
  const Indice ix = LeerIndice(indice);
  // The index comes from removable media: only the edition's databases and their pieces.
  if (!ix.rechazado.isNull()) {
    MsgBox(QStringLiteral("El fichero de control de la copia de seguridad nombra un fichero que no es una base de "
                          "datos de esta aplicación:\n\n") +
               ix.rechazado + QStringLiteral("\n\nNo se ha restaurado nada."),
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

  for (const auto& [disco, pieza] : ix.piezas) {
    const int n = disco;
    const QString nombre = pieza;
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
    const bool bien = Paso(*this, "OpUnir()", [&] { CopiarFichero(origen + nombre, temporal + nombre); });
    PunteroNormal();
    if (!bien) return;
  }
  lbFich_->clear();
  inicio_->setEnabled(false);
  // Every piece a file list names must have come in this run, or the file is not joined.
  std::set<QString> traidas;
  for (const auto& pz : ix.piezas) traidas.insert(pz.second);
  std::vector<QString> unidos;
  QString fallido;
  for (const auto& [cuenta, nombre] : ix.ficheros) {
    bool completas = true;
    for (int i = 1; i <= cuenta; ++i)
      completas = completas && traidas.count(nombre + QStringLiteral(".%1").arg(i, 3, 10, QLatin1Char('0')));
    if (completas && Unir(cuenta, nombre)) unidos.push_back(nombre);
    else if (fallido.isEmpty()) fallido = nombre;
  }
  inicio_->setEnabled(true);
  lbFich_->clear();
  if (!fallido.isEmpty()) {
    MsgBox(QStringLiteral("No se ha podido reconstruir la base de datos ") + fallido +
               QStringLiteral(" con las piezas de la copia.\n\nNo se ha restaurado nada."),
           mb::Exclamacion, kInformacion);
    return;
  }

  if (chCopia_->isChecked()) {
    const QString sello = FormatoFechaHora(QDateTime::currentDateTime(), u"yyyymmddhhnnss");
    QStringList guardadas;
    for (const QString& nombre : unidos) {
      const QString actual = EnCarpeta(destino, nombre);
      if (!QFileInfo::exists(actual) || FicheroEnUso(actual) != 0) continue;
      const QString copia = QFileInfo(actual).fileName() + u'.' + sello;
      if (Paso(*this, "OpUnir()", [&] { CopiarFichero(actual, temporal + copia); })) guardadas << copia;
    }
    if (!guardadas.isEmpty())
      MsgBox(QStringLiteral("Las bases de datos que existían en destino antes de\nrestaurar la copia se han guardado "
                            "en:\n\n") +
                 temporal + QStringLiteral("\n\ncon los siguientes nombres:\n") + u'\n' + guardadas.join(u'\n'),
             mb::Informacion, QStringLiteral("Copia de Seguridad"));
  }
  PunteroEspera();
  for (const QString& nombre : unidos) {
    const QString actual = EnCarpeta(destino, nombre);
    if (FicheroEnUso(actual) != 0) continue;
    Paso(*this, "OpUnir()", [&] { CopiarFichero(temporal + nombre, actual); });
  }
  PunteroNormal();
  MsgBox(QStringLiteral("El proceso de Restaurar la Copia de Seguridad ha finalizado."), mb::Informacion,
         QStringLiteral("Unión de Ficheros"));
}

}  // namespace vex
